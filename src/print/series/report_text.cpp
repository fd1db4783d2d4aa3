/*
 * Turns page figures into the texts that go on paper or into workbook cells, and fills the
 * published-price block with them. The small formatters are the base; figureOf adds whether a 0
 * was typed, and figureText and priceText use that to choose between a printed 0 and a blank.
 * PutPublishedPriceBlock reads one of two sets of value numbers from the page and sends its items
 * through the put callback, reporting to the optional callbacks along the way.
 */
#include "print/series/report_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/common/kelmar_era.h"
#include "platform/text/decimal_text.h"
#include "store/file_settings_store.h"
#include "core/common/print_v7_number.h"
#include "core/db/kelmar_db.h"
#include "output/print_v7_text.h"
#include "store/page_entries.h"
#include "store/page_values.h"
#include "store/store_helpers.h"

namespace print::reportText {

std::string FN(double v, const char* pattern) { return PRINT_V7::FormatNumber(v, std::string_view(pattern)); }
std::string F(double v, const char* pattern) { return PRINT_V7::FormatPattern(v, pattern); }
std::string priceText(double v, bool workbook) { return v == 0 && !workbook ? std::string() : F(v, "#,##0"); }
std::string signedText(double v, const char* pattern) { return PRINT_V7::FormatSignedNumber(v, 1, pattern); }

std::string TimeRateText(double v, bool workbook) {
    // A workbook's rates are figures; a rate of 0 beside its line's text reads "0.0%" there too, as
    // on paper, and the workbook import takes it back as 0.
    return workbook && v != 0 ? decimalText(v / 100) : signedText(v, "0.0") + "%";
}

// Fifteen significant digits hide binary residue: 0.1 + 0.2 gives "0.3". The test for 0 also keeps
// a negative zero from reading "-0".
std::string decimalText(double v) {
    if (v == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// strtod stops at the first character it cannot read, so "+1,234.5%" gives 1234.5 and an empty
// text 0.
double readBack(const std::string& text) {
    std::string s;
    for (char c : text)
        if (c != ',' && c != '+') s += c;
    return std::strtod(s.c_str(), nullptr);
}

// A text of spaces only has no last character to find and is erased whole. Only the ASCII space
// counts; a full-width one stays.
std::string rtrim(std::string s) {
    const auto e = s.find_last_not_of(' ');
    s.erase(e == std::string::npos ? 0 : e + 1);
    return s;
}

std::string trim(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    return rtrim(std::move(s));
}

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

std::string plain(double v, int decimals) {
    return text::FixedDecimals(v, decimals);
}

std::string leaseholdRatioText(const store::PageValues& pv, std::string_view page, double value) {
    // A ratio the page worked out is no entry of the user's and prints all the same: only a 0 asks
    // whether it was typed.
    const Figure f = figureOf(pv, page, 1, value);
    if (f.value == 0 && !f.entered) return {};
    return SOU_SOUZO::FormatOneDecimal(f.value);
}

// The typed state is asked for only when the value is 0, so entered stays false for a nonzero
// figure even if the user typed it. Use it to tell a typed 0 from an empty box, not to find typed
// figures.
Figure figureOf(const store::PageValues& pv, std::string_view page, double group, double value) {
    const store::ValueKey key{group, value};
    const double v = pv.number(key);
    return {v, v == 0 && store::EnteredBox(page, pv, store::BoxKey::number(key))};
}

std::string zeroText(const char* pattern) {
    const std::string p(pattern);
    const auto point = p.find('.');
    const std::size_t decimals = point == std::string::npos ? 0 : std::count(p.begin() + static_cast<long>(point), p.end(), '0');
    return decimals == 0 ? std::string("0") : "0." + std::string(decimals, '0');
}

// A typed 0 takes the workbook's way, since both want the 0 shown instead of a blank.
std::string priceText(const Figure& f, bool workbook) { return priceText(f.value, workbook || f.entered); }

std::string figureText(const Figure& f, const char* pattern) {
    // "/.0" (PRINT_V7.FormatNumberBlankDot): a factor of 0 prints "／", which says it, typed or not.
    if (std::string_view(pattern) == "/.0") return PRINT_V7::FormatNumberBlankDot(f.value, "/.0");
    if (f.value == 0) return f.entered ? zeroText(pattern) : std::string();
    return FN(f.value, pattern);
}

}  // namespace print::reportText

namespace print {

using namespace reportText;

std::string FactorNameOf(const char* breakdown, int line) {
    return std::string(breakdown) + "の内訳（" + std::to_string(line) + "行目）の要因名";
}

void PutPublishedPriceBlock(const store::PageValues& pv, std::string_view page, bool workbook, bool changeFromText,
                            const PutItem& put, const std::function<void(const std::string& item, bool entered)>& noteFigure,
                            const std::function<void()>& regionalFont,
                            const std::function<void(const std::string& what)>& blankName) {
    // A figure printed without its factor's name says nothing of what it corrects.
    auto nameOf = [&](const std::string& name, double v, const char* breakdown, int line) {
        if (blankName && v != 0 && blank(name)) blankName(FactorNameOf(breakdown, line));
    };
    auto num = [&](double v) { return pv.number({1, v}); };
    auto str = [&](double v) { return pv.text({1, v}); };
    auto figure = [&](double v) { return figureOf(pv, page, 1, v); };
    auto putFigure = [&](const std::string& item, double v, const char* pattern) {
        put(item, figureText(figure(v), pattern));
        if (noteFigure) noteFigure(item, figure(v).entered);
    };
    // The first point wins when both are filled: figure 29 is looked at only if 4 is 0 and was not
    // typed. With neither, the whole block is left out and only the changes at the end can print.
    const int kind = num(4) != 0 || figure(4).entered ? 1 : num(29) != 0 || figure(29).entered ? 2 : 0;
    if (kind != 0) {
        const bool k1 = kind == 1;
        auto trim = [](std::string s) {
            s.erase(0, s.find_first_not_of(' '));
            const auto e = s.find_last_not_of(' ');
            s.erase(e == std::string::npos ? 0 : e + 1);
            return s;
        };
        // Texts and figures are numbered apart: 2 through str is the 地域名, 2 through num goes into
        // 公番号1.
        put("地域名", trim(str(k1 ? 2 : 20)));
        if (k1) {
            put("公番号1", PRINT_V7::FormatCountOrForest(num(2)));
            put("公番号2", FN(num(3), "#"));
        } else {
            put("基番号1", PRINT_V7::FormatNumberOrForest(num(27)));
            put("基番号2", FN(num(28), "#"));
        }
        if (KELMAR::GetSet01Value(38) == 1) put("公示等和暦", str(k1 ? 37 : 38));
        put("公示等年", KELMAR::FormatEraYear(static_cast<std::int32_t>(std::lround(num(k1 ? 51 : 53))), "##"));
        put("公示等月", FN(num(k1 ? 52 : 54), "##"));
        putFigure("公示価格等", k1 ? 4 : 29, "#,###");
        putFigure("時点修正", k1 ? 5 : 30, "/.0");
        putFigure("標準化補正", k1 ? 6 : 31, "/.0");
        putFigure("地域要因", k1 ? 7 : 32, "/.0");
        put("規比準価格", priceText(figure(k1 ? 8 : 33), workbook));
        if (noteFigure) noteFigure("規比準価格", figure(k1 ? 8 : 33).entered);
        // Each of the page's five lines of every breakdown prints on the form's line of the same number.
        for (int i = 1; i <= 5; ++i) {
            const std::string n = std::to_string(i);
            const std::string t = str(k1 ? i + 2 : i + 20);
            const double v = num(k1 ? i + 8 : i + 33);
            put("時点内訳" + n, t);
            // A name with a figure of 0 still prints its 0; with both empty the item is not put at
            // all.
            if (!t.empty() || v != 0) put("時点格差" + n, TimeRateText(v, workbook));
            nameOf(t, v, "時点修正", i);
            const std::string st = str(k1 ? i + 7 : i + 25);
            const double sv = num(k1 ? i + 13 : i + 38);
            put("標準内訳" + n, st);
            if (!st.empty() || sv != 0) put("標準格差" + n, signedText(sv, "0.0"));
            nameOf(st, sv, "標準化補正", i);
            const std::string rt = str(k1 ? i + 12 : i + 30);
            const double rv = num(k1 ? i + 18 : i + 43);
            put("地域内訳" + n, rt);
            if (!k1 && !workbook && regionalFont) regionalFont();
            if (!rt.empty() || rv != 0) put("地域格差" + n, signedText(rv, "0.0"));
            nameOf(rt, rv, "地域要因", i);
        }
    }
    auto change = [&](const char* item, double v) {
        const std::string printed = signedText(v, "0.0");
        // With changeFromText the rounded print is what counts: 2.34 prints "+2.3" and gives
        // 0.023, where the stored value gives 0.0234. A 0 goes out as the printed text in a
        // workbook too.
        if (workbook && v != 0) put(item, decimalText((changeFromText ? readBack(printed) : v) / 100));
        else put(item, printed);
    };
    // A rate nobody typed prints blank, a typed 0 as 0.0.
    if (const auto first = store::StoredFigure(pv, {1, 25})) change("地価変動上期", *first);
    if (const auto second = store::StoredFigure(pv, {1, 50})) change("地価変動下期", *second);
}

}  // namespace print
