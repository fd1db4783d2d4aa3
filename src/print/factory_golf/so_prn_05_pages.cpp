// The golf-course report pages: the cost approach of SO_32 (G-1-2, G-2-1), the sales comparison of
// SO_34 and the income approach of SO_35 (G-1-2, G-2-2), and the reconciliation, published prices and
// appraised value of SO_36 … SO_38 on G-1-2.
#include <cmath>

#include "cases/time_adjustment.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/calclib.h"
#include "core/common/cls_date.h"
#include "core/common/file_settings.h"
#include "core/common/kelmar_era.h"
#include "core/db/kelmar_db.h"
#include "output/print_v7_text.h"
#include "print/SO_Bun_Prev.h"
#include "print/factory_golf/SO_PRN_05.h"
#include "print/series/case_cards.h"
#include "print/series/report_text.h"
#include "print/series/series_case_blocks.h"
#include "print/series/series_summary.h"
#include "store/file_settings_store.h"
#include "store/open_file_context.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "platform/text/whole_number.h"

namespace {

using print::reportText::blank;
using print::reportText::decimalText;
using print::reportText::F;
using print::reportText::FN;
using print::reportText::kCrLf;
using print::reportText::signedText;

// The cost page G-2-1 prints its cases' district lines by the same rules.
const print::CaseBlockSeries kGolfSalesBoxes{
    .roadKind = 67, .roadWidth = 68, .moreRoads = {{82, 44, 83}, {85, 45, 86}, {88, 46, 89}}, .moreRoadCount = 3,
    .widthOther = print::OtherMatch::Trimmed, .roadThreeLines = false, .roadKeepsSpaces = false, .roadNarrowsTrimmed = true,
    .direction = 71, .railLine = 70, .busStop = 27, .busDirection = 72, .busDistance = 0, .busPattern = "#,###.#", .busUnit = 0,
    .railLineOther = print::OtherMatch::Trimmed, .railLineKeepsSpaces = false, .distanceKeepsSpaces = false,
    .narrowsWithoutDirection = false,
    .thirdRatio = 37, .districts = {{73, 74, 38, 75, 39}, {76, 77, 40, 78, 41}}, .classMarkAlways = false,
    .suffixPrintedTrimmed = false, .heightText = [](double h) { return PRINT_V7::AppendUnit(h, "m"); },
    .areaStartsText = false, .headKeepsSpaces = false, .fireJoins = false, .legalThreeLines = false,
};

}  // namespace

// Page 3 holds a flag for each of the methods 0 to 3. With flags 1 and 2 both set, last = false
// answers 1 and last = true answers 2; with none set the answer is -1. GET_SO_32 asks for the
// first, GET_SO_36 and GET_SO_38 for the last.
int SO_PRN_05::costMethod(const store::LoadedPage& page, bool last) {
    int chosen = -1;
    for (int i = 0; i <= 3; ++i)
        if (page.values.number({3, double(i)}) == 1) {
            chosen = i;
            // Without this break the loop runs on, and a later flag replaces the earlier one.
            if (!last) break;
        }
    return chosen;
}

// G-1-2 prints the price or a slash. G-2-1 prints in turn the totals of 直接法1, up to three cases
// from the master, the works costs, and the two tables 直接法 and 間接法. Methods not chosen are printed
// as well, after their blanks have been declared intended.
void SO_PRN_05::GET_SO_32(const std::string& templateName, const std::string& number) {
    const auto lp = landPage("SO_32", number);
    if (!lp) return;
    const store::PageValues& pv = lp->values;
    auto num = [&](double v) { return pv.number({1, v}); };
    auto str = [&](double v) { return pv.text({1, v}); };
    auto figure = [&](double v) { return print::reportText::figureOf(pv, "SO_32", 1, v); };
    // Besides making the text it notes under item whether the user entered the figure. The item
    // passed must therefore be the very name the text is put under.
    auto figureText = [&](double v, const char* pattern, const std::string& item) {
        noteFigure(item, figure(v).entered);
        return print::reportText::figureText(figure(v), pattern);
    };
    if (templateName == "Qv_G-1-2") {
        // With no method chosen, -1 becomes 0, so the missing choice does not count as method 3.
        const int method = std::max(0, costMethod(*lp, false));
        // The slash stands for method 3 or a negative price. A price of 0 goes on to priceText.
        put("積算価格", method == 3 || num(93) < 0 ? std::string("／") : print::reportText::priceText(figure(93), ExcelFlag));
        noteFigure("積算価格", figure(93).entered);
        return;
    }
    if (templateName != "Qv_G-2-1") return;
    // The sections of the methods not chosen print what they hold, blank where they hold nothing:
    // the check names the blanks of the chosen method only (none where the approach does not apply).
    const int chosen = costMethod(*lp, false);
    if (chosen >= 0) {
        // Method 0 owns the cases, the works costs and 直接法1-; method 1 owns 直接法- without the
        // digit, and method 2 owns 間接法-. Method 3 differs from these three, so it passes each of
        // the tests and adds the final price.
        if (chosen != 0)
            leaveBlank({"事例番号*", "番号*", "所在*", "取引年月*", "類型*", "取引地積*", "法令*", "更地金額*", "取引事情*",
                        "取引時点*", "個別条件*", "推定価格*", "地域条件*", "取引推定*", "素地価格", "造成工事費*", "直接法1-*"});
        if (chosen != 1) leaveBlank({"直接法-*"});
        if (chosen != 2) leaveBlank({"間接法-*"});
        if (chosen == 3) leaveBlank({"積算価格", "積算価格単価"});
    }
    // A figure nobody typed that is 0 prints as dashes; one typed 0 as 0.
    auto orDashes = [&](const char* item, double v) {
        noteFigure(item, figure(v).entered);
        put(item, num(v) != 0 || figure(v).entered ? print::reportText::figureText(figure(v), "#,###") : std::string("－－－　　"));
    };
    orDashes("直接法1-素地価格", 38);
    orDashes("直接法1-造成工事費", 39);
    orDashes("直接法1-付帯費用", 40);
    orDashes("直接法1-再調達原価", 41);
    // The numbers do not run on here: this line is value 94, between 41 and 43.
    orDashes("直接法1-減価修正", 94);
    orDashes("直接法1-積算価格", 43);

    const bool eraLetter = landSet01(38) == 1;
    const bool byDay = landSet01(60) == 1;
    {
        // The case master is read when it is there; a print never creates it.
        print::CaseCardReader cards("SO_T03.MDB", "SO_T03_1");
        // A slot takes ten numbers and three texts of page 1: slot 2 has numbers 11 to 20 and
        // texts 4 to 6.
        for (int k = 1; k <= 3; ++k) {
            // A slot without a price prints nothing, but for what the user typed into it.
            bool typed = false;
            // Covers the last six numbers of the slot, 5 to 10 for slot 1 and 15 to 20 for slot 2.
            for (int j = 5; j >= 0; --j) typed = typed || figure(10 * k - j).entered;
            if (num(10 * k) == 0 && !typed) continue;
            const std::string n = std::to_string(k);
            const std::string name = str(3 * k - 2);
            const double caseNo = num(10 * k - 9);
            // Read after the skip above, so an unused slot costs no read of the master.
            const print::CaseCard card = cards.read(name, caseNo);
            auto tn = [&](int c) { return card.number(c); };
            auto ts = [&](int c) { return card.text(c); };
            putCaseNumber(n, name, caseNo, card.field("事例名"), card.field("事例番号"));
            // A case gone from its master has no card left: neither what its card gave nor what the
            // page copied from it prints, and the check names it.
            const bool gone = !card.found;
            const bool deleted = gone && cards.isOpen();  // the master is there and holds it not
            putFromCard(deleted, "所在" + n, str(3 * k - 1));
            // Era letter, year and month run together in one box, and a part that is missing is
            // left out. Letter R, year 2 and month 4 give "R 2年 4月"; without the letter the text
            // begins with a space.
            std::string when;
            double month = 0;
            if (byDay) {
                // By day, the date comes from the card's era text and three numbers. The other
                // branch uses the copy on the page, which has no day.
                const std::string date = Sou_jirei::WarekiToSeirekiText(ts(8), tn(2), tn(3), tn(4));
                if (eraLetter && !blank(date)) when = KELMAR::FormatEraDate(date, "g", 0);
                const std::string year = date.empty() ? std::string() : KELMAR::FormatEraDate(date, "e", -1);
                if (!year.empty() && year != "0" && year != "00") when += " " + year + "年";
                // The month is the number after the first slash: 2020/04/01 leaves 04/01, which
                // reads as 4.
                month = date.empty() ? 0 : QvGlobal::LeadingNumber(date.substr(date.find('/') + 1));
            } else {
                if (eraLetter && !blank(str(3 * k))) when = core::ClsDate().GetEraMark(str(3 * k));
                // A year of 0 adds nothing to the text. A value that cannot be turned into a whole
                // number falls back to 0.
                if (num(10 * k - 7) != 0)
                    when += " " + KELMAR::FormatEraYear(text::wholeNumber<std::int32_t>(num(10 * k - 7)).value_or(0), "##") + "年";
                month = num(10 * k - 6);
            }
            if (month != 0) when += " " + FN(month, "##") + "月";
            putFromCard(deleted, "取引年月" + n, when);
            putFromCard(deleted, "取引地積" + n, FN(num(10 * k - 8), "#,###.00"));
            if (!gone) {
                put("類型" + n, PRINT_V7::PreferSecond(ts(65), ts(66)));

                // 法令: the area, the ratios and the fire zone run together on the first line.
                auto narrow = [&](const std::string& line) {
                    // Width is measured in Shift-JIS bytes, where a full-width character counts
                    // two, so 14 of them still fit. The setting is made on the whole box: one long
                    // line narrows the others with it. The workbook keeps its own width.
                    if (!ExcelFlag && QvGlobal::SjisByteLength(line) > 28) object("法令" + n).ZenFontWidth(160);
                };
                std::string legal = PRINT_V7::PlanningAreaAbbrev(ts(46)) + PRINT_V7::BlankIfNone(ts(47));
                const std::string ratios = PRINT_V7::FormatNumberPair(tn(21), tn(22), tn(37), tn(23));
                if (!blank(ratios)) legal += ratios;
                const std::string fire = PRINT_V7::AbbreviateFireZone(ts(48));
                // The space is added just when something stands before the fire zone, so the line
                // does not begin with one.
                if (!blank(fire)) legal += (blank(legal) ? "" : " ") + fire;
                // Measured before the district lines are appended; later the joined text would
                // count as one long line.
                narrow(legal);
                for (int row = 0; row < 2; ++row) {
                    // Rows 0 and 1 are the two entries of districts in kGolfSalesBoxes. A blank
                    // one is skipped and leaves no empty line in the box.
                    const std::string line = print::CaseDistrictLine(kGolfSalesBoxes, card, row);
                    if (blank(line)) continue;
                    legal += (blank(legal) ? "" : kCrLf) + line;
                    narrow(line);
                }
                put("法令" + n, legal);
            }
            // The text is built before putFromCard runs, so the entered mark is noted for a
            // deleted case as well.
            putFromCard(deleted, "更地金額" + n, figureText(10 * k - 5, "#,###", "更地金額" + n));
            putFromCard(deleted, "取引事情" + n, figureText(10 * k - 4, "/.0", "取引事情" + n));
            putFromCard(deleted, "取引時点" + n, figureText(10 * k - 3, "/.0", "取引時点" + n));
            putFromCard(deleted, "個別条件" + n, figureText(10 * k - 2, "/.0", "個別条件" + n));
            // From here plain put is used without the deleted flag, unlike the four figures above.
            // The estimated prices lie outside the slot's ten numbers, at 79, 80 and 81.
            put("推定価格" + n, figureText(78 + k, "#,###", "推定価格" + n));
            put("地域条件" + n, figureText(10 * k - 1, "/.0", "地域条件" + n));
            put("取引推定" + n, figureText(10 * k, "#,###", "取引推定" + n));
        }
    }
    // Pairs of item and value number. The numbers jump between the thirties and the eighties, so
    // they cannot be derived from the position in the list.
    const std::pair<const char*, int> costs[] = {
        {"素地価格", 32}, {"造成工事費-設計費", 33}, {"造成工事費-伐採工事費", 82}, {"造成工事費-抜根処理工事費", 83},
        {"造成工事費-切盛土工事費", 34}, {"造成工事費-ティーグランド", 84}, {"造成工事費-ﾌｪｱｳｪｲ･ﾗﾌ", 85},
        {"造成工事費-バンカー", 86}, {"造成工事費-ﾊﾟｯﾃｨﾝｸﾞｸﾞﾘｰﾝ", 35}, {"造成工事費-表土採集敷均し工事費", 87},
        {"造成工事費-測量工事費", 88}, {"造成工事費-ﾍﾋﾞｰﾗﾌ整地工事費", 89}, {"造成工事費-その他1", 90}};
    for (const auto& [item, v] : costs) put(item, figureText(v, "#,###", item));
    // その他2 has a name entered by the user, text 10, and so stands apart from the list.
    put("造成工事費-その他2文字", str(10));
    put("造成工事費-その他2", figureText(91, "#,###", "造成工事費-その他2"));
    put("造成工事費", figureText(36, "#,###", "造成工事費"));

    // The letter goes before the year on paper when setting 38 asks for it and the era text is
    // filled. The space stays without a letter, and the year is rounded to the nearest whole
    // number.
    auto yearOf = [&](double eraText, double value) {
        std::string letter;
        if (eraLetter && !ExcelFlag && !blank(str(eraText))) letter = core::ClsDate().GetEraMark(str(eraText));
        return letter + " " + KELMAR::FormatEraYear(static_cast<std::int32_t>(std::lround(value)), "##");
    };
    // One printed item of the two tables below; kind tells putLine which pattern to use and
    // whether the value is an era year.
    struct Line {
        const char* item;
        int value;
        char kind;  // 'y' era year, 'm' "##", 'f' "/.0", '#' "#,###"
    };
    const Line direct[] = {{"直接法-取得価格", 44, '#'},   {"直接法-取得価格年", 48, 'y'}, {"直接法-取得価格月", 49, 'm'},
                           {"直接法-事情補正", 45, 'f'},   {"直接法-時点修正", 46, 'f'},   {"直接法-補修正後", 47, '#'},
                           {"直接法-造成工事費", 51, '#'}, {"直接法-標準化補正", 52, 'f'}, {"直接法-時点修正2", 53, 'f'},
                           {"直接法-補修正後2", 54, '#'},  {"直接法-付帯費用", 55, '#'},   {"直接法-事情補正2", 56, 'f'},
                           {"直接法-時点修正3", 57, 'f'},  {"直接法-補修正後3", 58, '#'},  {"直接法-再調達原価", 59, '#'},
                           {"直接法-積算価格", 60, '#'}};
    // Mirrors direct with its own value numbers, plus 地域格差, which the other table lacks.
    const Line indirect[] = {{"間接法-取得価格", 61, '#'},    {"間接法-取得価格年", 65, 'y'},  {"間接法-取得価格月", 66, 'm'},
                             {"間接法-事情補正", 62, 'f'},    {"間接法-時点修正", 63, 'f'},    {"間接法-補修正後", 64, '#'},
                             {"間接法-造成工事費", 68, '#'},  {"間接法-標準化補正", 69, 'f'},  {"間接法-時点修正2", 70, 'f'},
                             {"間接法-補修正後2", 71, '#'},   {"間接法-付帯費用", 72, '#'},    {"間接法-標準化補正1", 73, 'f'},
                             {"間接法-時点修正3", 74, 'f'},   {"間接法-補修正後3", 75, '#'},   {"間接法-地域格差", 76, 'f'},
                             {"間接法-再調達原価", 77, '#'},  {"間接法-積算価格", 78, '#'}};
    // A column that holds no amount, chosen or not, holds at most the factors a cleared column starts
    // with (100, or none): they print blank, as its amounts do, not as corrections someone made.
    auto cleared = [&](std::initializer_list<int> amounts) {
        // One amount other than 0 is enough to treat the column as in use.
        for (int v : amounts)
            if (num(v) != 0) return false;
        return true;
    };
    // noAmounts is worked out once per column and passed in, because a factor's own value cannot
    // tell whether its column is in use.
    auto putLine = [&](const Line& l, double eraText, bool noAmounts) {
        const double v = num(l.value);
        switch (l.kind) {
        // A year or month of 0 is no date: none of the user's.
        case 'y': put(l.item, yearOf(eraText, v)); noteFigure(l.item, false); break;
        case 'm': put(l.item, FN(v, "##")); noteFigure(l.item, false); break;
        case 'f':
            // In a cleared column a factor of 100 or 0 that nobody typed prints blank. A 95 still
            // prints, and so does a 100 the user typed.
            put(l.item, noAmounts && !figure(l.value).entered && (v == 100 || v == 0) ? std::string() : figureText(l.value, "/.0", l.item));
            // Repeated here because the blank branch does not go through figureText, which would
            // have noted it.
            noteFigure(l.item, figure(l.value).entered);
            break;
        default: put(l.item, figureText(l.value, "#,###", l.item)); break;
        }
    };
    // The amounts tested are the acquisition price, the works cost and the incidental cost of the
    // column.
    const bool directCleared = cleared({44, 51, 55}), indirectCleared = cleared({61, 68, 72});
    // Text 11 holds the era of this table's year, text 12 that of the next.
    for (const auto& l : direct) putLine(l, 11, directCleared);
    for (const auto& l : indirect) putLine(l, 12, indirectCleared);
    put("積算価格理由", pv.memo({1, 13}));
    // On this page value 92 is the price and 93 the price per unit; the branch for G-1-2 prints 93
    // under the name 積算価格.
    put("積算価格", figureText(92, "#,###", "積算価格"));
    put("積算価格単価", figureText(93, "#,###", "積算価格単価"));
}

// G-1-2 prints the price or a slash. G-2-2 prints up to three cases, eleven numbers and three
// texts a slot, then the price and the sentence that explains it from the slots' prices.
void SO_PRN_05::GET_SO_34(const std::string& templateName, const std::string& number) {
    const auto lp = landPage("SO_34", number);
    if (!lp) return;
    const store::PageValues& pv = lp->values;
    auto num = [&](double v) { return pv.number({1, v}); };
    auto str = [&](double v) { return pv.text({1, v}); };
    auto figure = [&](double v) { return print::reportText::figureOf(pv, "SO_34", 1, v); };
    auto figureText = [&](double v, const char* pattern, const std::string& item) {
        noteFigure(item, figure(v).entered);
        return print::reportText::figureText(figure(v), pattern);
    };
    if (templateName == "Qv_G-1-2") {
        // The slash needs both a price of 0 or less and a reason in memo 11. Without the reason
        // the figure goes to priceText as it is.
        put("比準価格", num(35) <= 0 && !pv.memo({1, 11}).empty() ? std::string("／") : print::reportText::priceText(figure(35), ExcelFlag));
        noteFigure("比準価格", figure(35).entered);
        return;
    }
    if (templateName != "Qv_G-2-2") return;
    // Whether the user typed into a slot of a case.
    auto slotTyped = [&](int k) {
        // Covers the last seven numbers of the slot: 5 to 11 for slot 1, 16 to 22 for slot 2.
        for (int j = 6; j >= 0; --j)
            if (figure(11 * k - j).entered) return true;
        return false;
    };
    // A price of 0 does not end the page by itself. The return below is taken when the price was
    // not typed and none of the three slots holds a typed figure.
    if (num(35) == 0) {
        put("比準価格求めることが出来ない理由", pv.memo({1, 11}));
        // No comparative price, and the reason says why: the comparison does not apply.
        if (!blank(pv.memo({1, 11}))) leaveBlank({"比準価格", "比準価格決定"});
        // What the user typed prints all the same (a 0 among it).
        if (!figure(35).entered && !slotTyped(1) && !slotTyped(2) && !slotTyped(3)) return;
    }
    // Opened after the early return, so a page without a comparison does not touch the master.
    print::CaseCardReader cards("SO_T03.MDB", "SO_T03_1");
    const bool eraLetter = landSet01(38) == 1;
    const bool byDay = landSet01(60) == 1;
    const int landKind = SOU_SOUZO::GetSeriesLandKind(number);
    // Indexed by slot, with element 0 unused. A skipped slot passes 0 to SO_34_Bun_Conv.
    double prices[4] = {0, 0, 0, 0};
    for (int k = 1; k <= 3; ++k) {
        if (num(11 * k) == 0 && !slotTyped(k)) continue;
        prices[k] = num(11 * k);
        const std::string n = std::to_string(k);
        const std::string name = str(3 * k - 2);
        const double caseNo = num(11 * k - 10);
        const print::CaseCard card = cards.read(name, caseNo);
        auto tn = [&](int c) { return card.number(c); };
        auto ts = [&](int c) { return card.text(c); };
        putCaseNumber(n, name, caseNo, card.field("事例名"), card.field("事例番号"));
        // A case gone from its master has no card left: neither what its card gave nor what the page
        // copied from it prints (never a 0 for a rate it held), and the check names it.
        const bool gone = !card.found;
        const bool deleted = gone && cards.isOpen();  // the master is there and holds it not
        putFromCard(deleted, "所在" + n, str(3 * k - 1));

        // The era letter goes before the year on the page, not into the workbook.
        const bool withLetter = !ExcelFlag && eraLetter;
        double month = 0;
        // Same choice of source as in GET_SO_32, but year and month go to two boxes here, so month
        // is carried out of the branches and printed once below.
        if (byDay) {
            const std::string date = Sou_jirei::WarekiToSeirekiText(ts(8), tn(2), tn(3), tn(4));
            // The space belongs to the prefix whenever the letter is switched on, even if the date
            // is empty and gives no letter.
            const std::string prefix = withLetter ? (date.empty() ? "" : KELMAR::FormatEraDate(date, "g", 0)) + " " : "";
            putFromCard(deleted, "取引年" + n, prefix + (date.empty() ? std::string() : KELMAR::FormatEraDate(date, "e", -1)));
            month = date.empty() ? 0 : QvGlobal::LeadingNumber(date.substr(date.find('/') + 1));
        } else {
            const std::string prefix = withLetter ? (blank(str(3 * k)) ? "" : core::ClsDate().GetEraMark(str(3 * k))) + " " : "";
            // The year is a floating-point value on the page; lround takes the nearest whole
            // number where a plain cast would cut it off.
            putFromCard(deleted, "取引年" + n, prefix + KELMAR::FormatEraYear(static_cast<std::int32_t>(std::lround(num(11 * k - 8))), "##"));
            month = num(11 * k - 7);
        }
        putFromCard(deleted, "取引月" + n, FN(month, "##"));
        if (!gone) put("類型" + n, PRINT_V7::PreferSecond(ts(65), ts(66)));

        const std::string areaOption = Option2Value();
        const double area = num(11 * k - 9);
        std::string areaText;
        // Options "1" to "4" become 0 to 3 for RoundByMode and print without decimals; another
        // option keeps two. The string test comes first, so the parse meets nothing but those
        // digits.
        if (areaOption == "1" || areaOption == "2" || areaOption == "3" || areaOption == "4")
            areaText = F(CALCLIB::RoundByMode(area, 1, static_cast<std::int16_t>(text::leadingWholeNumber<int>(areaOption).value_or(0) - 1)), "0");
        else
            areaText = FN(CALCLIB::RoundByMode(area, 1, -2), "#,##0.00");
        putFromCard(deleted, "取引地積" + n, (SSCheck9.checked() ? "約 " : "") + areaText);
        if (!gone) {
            put("形状" + n, ts(53));
            putCaseBoxes(kGolfSalesBoxes, card, n);
        }

        putFromCard(deleted, "更地金額" + n, figureText(11 * k - 6, "#,###", "更地金額" + n));
        putFromCard(deleted, "取引事情" + n, figureText(11 * k - 5, "/.0", "取引事情" + n));
        putFromCard(deleted, "取引時点" + n, figureText(11 * k - 4, "/.0", "取引時点" + n));
        putFromCard(deleted, "取引建付" + n, figureText(11 * k - 3, "/.0", "取引建付" + n));
        putFromCard(deleted, "取引標準" + n, figureText(11 * k - 2, "/.0", "取引標準" + n));
        // The estimated prices sit behind the slots, at 36, 37 and 38, after the two totals 34 and
        // 35. This figure and the next two are put without the deleted flag.
        put("取引推定" + n, figureText(35 + k, "#,###", "取引推定" + n));
        put("取引地域" + n, figureText(11 * k - 1, "/.0", "取引地域" + n));
        put("取引試算" + n, figureText(11 * k, "#,###", "取引試算" + n));
        if (!gone) {
            const std::string basic = ts(11);
            put("事情内容" + n,
                PRINT_V7::CircumstanceText(basic, ts(14), ts(13), basic == "買進み" || basic == "売急ぎ" ? "有" : "無"));
            // The monthly rate is column 36 of this master. Rounding comes before formatting and
            // depends on setting 61.
            double monthly = tn(36);
            if (core::fileSettings().Set01Options[61] == 1) monthly = CALCLIB::RoundByMode(monthly, 1, -2);
            put("取引月率" + n, signedText(monthly, "0.00"));
            const char* standard[] = {"標準-街路", "標準-交通", "標準-環境", "標準-画地", "標準-行政", "標準-他"};
            // Card columns 47 to 52, in the order of the names.
            for (int s = 0; s < 6; ++s) put(standard[s] + n, signedText(tn(47 + s), "0.0"));
        }
        const char* regional[] = {"地域-街路", "地域-交通", "地域-環境", "地域-行政", "地域-他"};
        // Grid rows in the order of regional, within the block of the land kind. The column is 3 *
        // k + 2: 5, 8 and 11.
        const int rows[] = {13, 27, 43, 57, 68};
        for (int s = 0; s < 5; ++s)
            put(regional[s] + n,
                signedText(pv.gridNumber({2, double(landKind), double(rows[s]), double(3 * k + 2)}), "0.0"));
    }
    put("比準価格", figureText(35, "#,##0", "比準価格"));
    // Comes after the loop, which fills prices, and passes totals 34 and 35 behind them.
    put("比準価格決定", SO_Bun_Prev::SO_34_Bun_Conv(pv.memo({1, 10}), prices[1], prices[2], prices[3], num(34), num(35)));
}

namespace {

// Filled by position, like a plain argument list: the names are comments and do not protect
// against a shifted entry. The income price 9 is repeated in GET_SO_36 and GET_SO_38.
// developmentCase is null, so this table offers no callback for a development case.
const print::SummarySeries kGolfSummary{
    "Qv_G-1-2", "Qv_G-2-2",
    /*incomePrice=*/9, /*slashMethod=*/2, /*incomeDefaultFont=*/false,
    {{"売上高", 1}, {"売上高1", 2}, {"総費用", 3}, {"純収益", 4}, {"建物に帰属する純収益", 5}, {"土地に帰属する純収益", 6}},
    /*unpaidRate=*/0, /*unpaidAmount=*/0, /*capRate=*/8, /*incomeTotal=*/10,
    /*capRateFractionInAnyBook=*/true, /*reasonMemo=*/1, /*reasonMethod=*/2,
    /*developmentCase=*/nullptr,
    /*standardLargeFont=*/true, /*fontAfterStandard=*/false,
    "SO_38", /*appraisalDefaultFont=*/false, /*zeroRatioAsHundred=*/false,
    "SO_35", "SO_32", "SO_36",
};

}  // namespace

// The loaded page is a temporary that lasts until the call returns; the pointer is null when the
// land has no such page.
void SO_PRN_05::GET_SO_35(const std::string& templateName, const std::string& number) {
    PutIncomePage(kGolfSummary, templateName, landPage("SO_35", number).get());
}

// Brings together the sales price, the income price, the cost price of the chosen method and the
// page's own value 1, in that order.
void SO_PRN_05::GET_SO_36(const std::string& templateName, const std::string& number) {
    if (templateName != "Qv_G-1-2") return;
    const auto lp = landPage("SO_36", number);
    if (!lp) return;
    double cost = 0;
    if (const auto c = landPage("SO_32", number)) {
        const int method = costMethod(*c, true);
        // Indexed by method: the 積算価格 of 直接法1, 直接法 and 間接法 as GET_SO_32 prints them.
        const int values[] = {43, 60, 78};
        // Method 3, no method, or no SO_32 page leaves the cost at 0.
        if (method >= 0 && method <= 2) cost = c->values.number({1, double(values[method])});
    }
    PutReconciliation(kGolfSummary, lp->values,
                      {landNumber("SO_34", number, 35), landNumber("SO_35", number, 9), cost, lp->values.number({1, 1})});
}

void SO_PRN_05::GET_SO_37(const std::string& templateName, const std::string& number) {
    const auto lp = landPage("SO_37", number);
    if (!lp || templateName != "Qv_G-1-2") return;
    // The block calls back into this screen for printing, notes, font and blank names, since it is
    // not a member itself.
    print::PutPublishedPriceBlock(
        lp->values, "SO_37", ExcelFlag, true, [this](const std::string& item, const dao::Variant& value) { put(item, value); },
        [this](const std::string& item, bool entered) { noteFigure(item, entered); },
        [this] { MduPrint_V7::SetPageFont(page_, 200, 300, ""); }, [this](const std::string& what) { nameBlank(what); });
}

void SO_PRN_05::GET_SO_38(const std::string& templateName, const std::string& number) {
    const auto lp = landPage("SO_38", number);
    if (!lp || templateName != "Qv_G-1-2") return;
    double cost = 0;
    if (const auto c = landPage("SO_32", number)) {
        const int method = costMethod(*c, true);
        // Method 3 has an entry of its own here, which keeps the index inside the array. It leads
        // to value number 0, the same one read when no method is chosen.
        const int values[] = {43, 60, 78, 0};
        cost = c->values.number({1, double(method >= 0 ? values[method] : 0)});
    }
    // The cost is worked out above because its value number depends on the method; the other four
    // come from fixed places.
    PutAppraisedValue(kGolfSummary, lp->values,
                      {landNumber("SO_34", number, 35), landNumber("SO_35", number, 9), cost,
                       landNumber("SO_36", number, 1), landNumber("SO_02", number, 1)});
}
