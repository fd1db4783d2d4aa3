/*
 * Turns stored numbers and words into the wording printed on forms. Most functions stand alone and
 * return an empty string where nothing should be printed, which is how zero, null and "none"
 * values leave a blank. Stored words are mostly recognised by substring search, so where one word
 * contains another the order of the tests decides the result. AppendUnit and v7Trim are shared by
 * several of the forms below.
 */
#include "output/print_v7_text.h"

#include <cmath>

#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "output/page_setup.h"
#include "output/print_settings.h"
#include "platform/text/width.h"

namespace PRINT_V7 {

void MarkPrintRunStart() { MduPrint_V7::printGlobals().PrintPageCount = 0; }

namespace {

bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Trims spaces, tabs and full-width blanks from both ends. A full-width blank takes three bytes in
// UTF-8, so it is compared and skipped as a unit; cutting single bytes would split characters.
std::string v7Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    auto blankAt = [&](std::size_t i, std::size_t& len) {
        if (s[i] == ' ' || s[i] == '\t') { len = 1; return true; }
        if (s.compare(i, 3, "\u3000") == 0) { len = 3; return true; }
        return false;
    };
    std::size_t len = 0;
    while (b < e && blankAt(b, len)) b += len;
    while (e > b) {
        if (s[e - 1] == ' ' || s[e - 1] == '\t') { --e; continue; }
        // The length check keeps e - 3 from going below b, and so from wrapping around in unsigned
        // arithmetic.
        if (e - b >= 3 && s.compare(e - 3, 3, "\u3000") == 0) { e -= 3; continue; }
        break;
    }
    return s.substr(b, e - b);
}

// A number in its shortest plain form, as stored values print ("1.5", "1000", "-3").
std::string v7NumberText(double v) { return dao::Variant(v).toText(); }

// Non-numeric values, null among them, count as 0 rather than raising a conversion error.
double numberOf(const dao::Variant& v) { return v.isNumeric() ? v.toDouble() : 0; }

}  // namespace

bool SameWord(std::string_view value, std::string_view word) { return text::compareFolded(value, word) == 0; }

// A zero prints "0.0" only when zeroFlag is 1, otherwise nothing. Only positive values get a sign
// added here: 2.5 gives "+2.5".
std::string FormatSignedRate(double value, int zeroFlag) {
    if (value == 0) return zeroFlag == 1 ? "0.0" : "";
    if (value > 0) return "+" + FormatNumber(value, std::string_view("0.0"));
    return FormatNumber(value, std::string_view("0.0"));
}

std::string FormatSignedRateMark(double value, int zeroFlag, int markFlag) {
    if (value == 0) return zeroFlag == 1 ? "0.0" : "";
    if (value > 0) return "+" + FormatNumber(value, std::string_view("0.0"));
    // The triangle stands in for the minus sign, so the absolute value is formatted: -2.5 with
    // markFlag 0 gives "△2.5".
    return std::string(markFlag == -1 ? "▲" : "△") + FormatNumber(std::fabs(value), std::string_view("0.0"));
}

std::string FormatSignedNumber(double value, int zeroFlag, const std::string& pattern) {
    // Zero is settled first, so it never gets a "+", whatever the settings say.
    if (value == 0) return zeroFlag == 1 ? FormatPattern(value, pattern) : "";
    std::string p = pattern;
    const std::string text = FormatNumber(value, p);
    if (value > 0 && core::fileSettings().Set01Options[36] == 1) return "+" + text;
    return text;
}

std::string FormatCountOrForest(const dao::Variant& value) {
    if (value.isNumeric() && value.toDouble() == 13) return "(林)";
    return FormatNumber(numberOf(value), std::string_view("#"));
}

std::string FormatNumberOrForest(const dao::Variant& value) { return FormatCountOrForest(value); }

// A dot is written only between two neighbouring parts that are both non-zero. 1, 2, 3 gives
// "1.2.3", while 1, 0, 3 gives "1", three blanks and "3", which keeps the third part away from the
// first.
std::string FormatDottedTriple(double a, double b, double c) {
    const double parts[3] = {a, b, c};
    std::string out;
    for (int i = 0; i < 3; ++i) {
        if (parts[i] == 0) {
            out += "   ";
            continue;
        }
        if (i > 0 && parts[i - 1] != 0) out += ".";
        out += FormatNumber(parts[i], std::string_view("##"));
    }
    return out;
}

// Rounding comes before the zero tests, so an override of 0.4 counts as not given and the base
// value is used. With a 3, b 0 and overrideB 7 the result is "(3,7)"; without the override it is
// "(3,0)", since one non-zero side is enough to print the pair.
std::string FormatNumberPair(double a, double b, double overrideA, double overrideB) {
    const long oa = MduPrint_V7::RoundHalfEven(overrideA), ob = MduPrint_V7::RoundHalfEven(overrideB);
    const long x = oa != 0 ? oa : MduPrint_V7::RoundHalfEven(a);
    const long y = ob != 0 ? ob : MduPrint_V7::RoundHalfEven(b);
    if (x == 0 && y == 0) return {};
    return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

std::string FormatDistance(const dao::Variant& value) {
    if (value.isText()) return value.text();
    if (value.isEmpty() || value.isNull()) return {};
    const double v = value.toDouble();
    if (v == 0) return {};
    if (v < 1000) return v7NumberText(v) + " m";
    // 1500 gives "1.5 ㎞", and exactly 1000 already prints as "1 ㎞".
    return v7NumberText(v / 1000) + " ㎞";
}

std::string AppendUnit(const dao::Variant& value, const std::string& unit) {
    if (value.isEmpty() || value.isNull()) return {};
    // Text is tested for emptiness only, so the text "0" keeps its unit while the number 0 prints
    // nothing.
    if (value.isText()) return value.text().empty() ? std::string() : value.text() + unit;
    if (value.toDouble() == 0) return {};
    return value.toText() + unit;
}

// A bound of 0 means not given. With both, a range is printed; with low alone, a single height;
// with high alone, a range from a fixed "0.0", so high 1.5 ends in "( 0.0 ～ 1.5 m )". 等高 takes no
// heights at all and is returned untrimmed.
std::string TerrainRangeText(const std::string& text, double low, double high) {
    if (text.empty()) return {};
    const std::string t = v7Trim(text);
    if (t == "等高") return text;
    const auto f = [](double v) { return FormatNumber(v, std::string_view("0.#")); };
    if (low != 0 && high != 0) return t + " ( " + f(low) + " ～ " + f(high) + " m )";
    if (low != 0) return t + " ( " + f(low) + " m )";
    if (high != 0) return t + " ( " + "0.0" + " ～ " + f(high) + " m )";
    return t;
}

std::string ValueText(const dao::Variant& value, int) { return value.toText(); }

std::string PreferSecond(const std::string& first, const std::string& second) { return second.empty() ? first : second; }

// The detail replaces the whole text, even when the detail is empty.
std::string OtherOrValue(const std::string& text, const std::string& detail) { return has(text, "その他") ? detail : text; }

// Numbers and nulls come out blank too, as does any text with 無 somewhere in it.
std::string BlankIfNone(const dao::Variant& value) {
    if (!value.isText() || has(value.text(), "無")) return {};
    return value.text();
}

std::string BlankIfIntermediateLot(const std::string& text) { return has(text, "中間画地") ? std::string() : text; }

// Only the unpaved case is worded: text with neither 未舗装 nor 無 prints nothing.
std::string PavementText(const std::string& text) {
    if (has(text, "未舗装")) return text;
    if (has(text, "無")) return "未舗装";
    return {};
}

std::string AbbreviateFireZone(const std::string& value) {
    // 準防火 contains 防火, so it has to be tested first. 無 also comes before 防火, so a text holding
    // both prints blank.
    if (has(value, "準防火")) return "準防";
    if (has(value, "無")) return {};
    if (has(value, "防火")) return "防火";
    return {};
}

std::string FactorGroupName(const std::string& text) {
    // The list order is the priority: "自然環境" gives 環境 because it is listed before 自然. "その他" is
    // caught by 他.
    for (const char* g : {"街路", "画地", "交通", "行政", "環境", "他", "自然", "宅地"})
        if (has(text, g)) return g;
    return {};
}

std::string PlanningAreaAbbrev(const std::string& areaText) {
    struct Row { const char* longName; const char* shortName; const char* printed; };
    static const Row rows[] = {
        {"市街化区域", "市街化", ""},          {"未線引都市計画区域", "未線引", "(都)"},
        {"市街化調整区域", "調整", "｢調区｣"}, {"都市計画区域外", "都計外", "都計外"},
        {"非線引都市計画区域", "非線引", "(都)"}, {"準都市計画区域", "準都計", "準都計"},
    };
    // All long names are tried before any short one. "市街化調整区域" contains the short name 市街化 of the
    // first row, so a single pass testing both names would print blank instead of "｢調区｣".
    for (const auto& r : rows)
        if (has(areaText, r.longName)) return r.printed;
    for (const auto& r : rows)
        if (has(areaText, r.shortName)) return r.printed;
    return areaText;
}

// The overrides win in order, the first before the second. With 無 in presence, only an empty text
// or "事情なし" becomes "正常"; any other wording is kept.
std::string CircumstanceText(const std::string& text, const std::string& override1, const std::string& override2,
                             const std::string& presence) {
    if (!override1.empty()) return override1;
    if (!override2.empty()) return override2;
    if (has(presence, "無")) return (text.empty() || text == "事情なし") ? "正常" : text;
    return text;
}

// When the text holds both words, その他 with its detail wins; if that detail is empty, 限定価格 can
// still add its own.
std::string AppendOtherDetail(const std::string& text, const std::string& limitedDetail, const std::string& otherDetail) {
    if (has(text, "その他") && !otherDetail.empty()) return text + " ( " + otherDetail + " )";
    if (has(text, "限定価格") && !limitedDetail.empty()) return text + " ( " + limitedDetail + " )";
    return text;
}

// A contracting party is looked for before その他, and the whole text goes into the brackets: "売主"
// gives "契約当事者(売主)".
std::string PartyText(const std::string& text, const std::string& detail) {
    for (const char* p : {"売主", "買主", "仲介業者"})
        if (has(text, p)) return "契約当事者(" + text + ")";
    if (has(text, "その他")) return detail.empty() ? "その他" : "その他(" + detail + ")";
    return text;
}

std::string StandardLandNumberText(const dao::Variant& number, int kind) {
    if (kind == 13) return number.toText();
    std::string mark = v7Trim(core::openFile().PrefectureMark);
    if (mark.empty()) mark = "(県)";
    // Going through AppendUnit means a null or zero number prints no lone mark; 5 with the default
    // mark gives "5(県)".
    return AppendUnit(number, mark);
}

}  // namespace PRINT_V7
