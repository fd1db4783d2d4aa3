// The published land-price card sheet of golf-course land (AG-2, card "SO_K04_1"): like AS-4-1 a card
// goes into the column of its kind, 公示地 left and 基準地 right 10000 further, on a page the report
// printer opened or, from the card print dialog, on its own page with the other column struck. The
// narrower columns abbreviate some words (市, 調, 上, 下), drop a few その他 lines and 工専, and print the
// environment's 規模 with its unit only when there is one.
#include <memory>
#include <string>

#include "print/cases/case_sheets.h"
#include "output/print_v7_text.h"
#include "print/cases/published_columns.h"
#include "print/cases/published_sheet_parts.h"
#include "print/cases/sheet_frame.h"
#include "platform/text/whole_number.h"

namespace SO_JRI_PRN {

namespace {

constexpr const char* kGolfPublishedCard = "SO_K04_1";
constexpr long kGolfBasePointShift = 10000;

const SheetKind kAG2{"AG-2", "SO_K04.MDB", "公基カード", nullptr, 0};

}  // namespace

void PrintAG2(forms::Form* form, std::unique_ptr<report::Page>* page, const std::string& caseName, double caseNumber,
              const std::string& standardLand, double symbol, int printMode, int duplex, bool, int duplexKind) {
    using namespace published;
    CaseSheet s(kAG2, {caseName, caseNumber, standardLand, "", printMode, 0, duplex, duplexKind});
    if (!s.find()) return;
    const int kind = text::wholeNumber<int>(s.mainField("土地区分").toDouble()).value_or(0);
    const bool ownPage = takeColumnPage(s, form, page, kind, {{2000, 19300, 12000, 2200}, {12000, 19300, 22000, 2200}});
    const long dx = kind == 2 ? kGolfBasePointShift : 0;
    const char* c = kGolfPublishedCard;
    // Items bound to a column; a card of neither kind changes none of them.
    auto columnItem = [&](const char* left, const char* right) -> const char* {
        return kind == 1 ? left : kind == 2 ? right : nullptr;
    };
    // The area and shape lists are written to the card's own column only, so the second card of a
    // page leaves the words under the first card's marks as they were.
    const char* areaItem = kind == 2 ? "Label86" : "Label28";
    const char* shapeItem = kind == 2 ? "Label110" : "Label52";

    caseSymbol(s, symbol, 27500, 1600);
    s.left(3100 + dx, 2300, pointNumber(s, kind));

    // Street.
    s.right(11300 + dx, 3300, printed(s.number(c, 13), "0.0"));
    s.markWord(dx, s.text(c, 15), {{"有", 7250, 3800, 0}, {"無", 9150, 3800, 0}});
    const std::string road = s.text(c, 16);
    static const long kRoadX[] = {6150, 7250, 8350, 9450, 10600};
    s.markRoadKind(road, kRoadX, 4200, dx);
    if (const char* roadItem = columnItem("Label25", "Label83"))
        if (const char* list = roadKindList(road)) s.item(roadItem, list);
    s.markWord(dx, s.text(c, 18), {{"良", 6700, 4600, 0}, {"普通", 8550, 4600, 600}, {"劣", 10350, 4600, 0}});
    s.left(6000 + dx, 4900, s.text(c, 19));
    s.left(6000 + dx, 5300, s.text(c, 20));

    accessRows(s, c, 6000 + dx, 11300 + dx, 11400 + dx, 5950);

    // Environment: 上水道 and 下水道 are the one-letter words 上 and 下.
    if (PRINT_V7::SameWord(s.text(c, 35), "有")) s.small(6600 + dx, 8750);
    if (PRINT_V7::SameWord(s.text(c, 36), "有")) s.small(8100 + dx, 8750);
    if (PRINT_V7::SameWord(s.text(c, 37), "有")) s.mark(9700 + dx, 8750, 600);
    s.markWord(dx, s.text(c, 38), {{"有", 6150, 9150, 0}, {"無", 11350, 9150, 0}});
    s.left(6000 + dx, 9450, s.text(c, 40));
    s.left(6500 + dx, 9850, s.text(c, 41));
    s.left(9800 + dx, 9850, s.text(c, 42));
    if (const double area = s.number(c, 20); area != 0) {
        s.right(11300 + dx, 10250, printed(area, "#,##0.00"));
        s.left(11400 + dx, 10250, "㎡");
    }
    s.left(6000 + dx, 10650, s.text(c, 12));
    s.left(6000 + dx, 11050, s.text(c, 1));

    // Administration.
    // The narrow column abbreviates the first two words to 市 and 調: small marks.
    const std::string area = s.text(c, 46);
    s.item(areaItem, areaList(area, true));
    static const long kAreaX[] = {6215, 7115, 8465, 10265}, kAreaW[] = {0, 0, 1200, 1200};
    if (const int w = areaWord(area); w >= 0)
        kAreaW[w] ? s.mark(kAreaX[w] + dx, 11800, kAreaW[w]) : s.small(kAreaX[w] + dx, 11800);
    const std::string zoning = s.text(c, 47);
    if (PRINT_V7::SameWord(zoning, "田園住"))
        if (const char* rural = columnItem("lblYotoDenen", "lblYotoDenen1")) s.show(rural, true);
    // Five rows, and no 工専 on this sheet.
    s.markWord(dx, zoning,
               {{"１住専", 6600, 12200, 1000}, {"２住専", 7950, 12200, 1000}, {"住居", 9300, 12200, 700},
                {"近商", 6600, 12600, 700},    {"商業", 7950, 12600, 700},    {"準工業", 9300, 12600, 1000},
                {"工業", 10650, 12600, 700},   {"１低専", 6600, 13000, 1000}, {"２低専", 7950, 13000, 1000},
                {"１中専", 9300, 13000, 1000}, {"２中専", 6600, 13400, 1000}, {"１住居", 7950, 13400, 1000},
                {"２住居", 9300, 13400, 1000}, {"準住居", 6600, 13800, 1000}, {"指定無", 7950, 13800, 1000},
                {"田園住", 9300, 13800, 1000}});
    s.right(11300 + dx, 14100, plain(s.number(c, 21), "#"));
    s.right(7900 + dx, 14500, plain(s.number(c, 22), "#"));
    s.right(11300 + dx, 14500, plain(s.number(c, 23), "#"));
    s.markWord(dx, s.text(c, 48), {{"防火", 7200, 15000, 700}, {"準防火", 8900, 15000, 1000}, {"無", 10550, 15000, 0}});
    s.left(6000 + dx, 15300, s.text(c, 50));

    // Plot.
    s.right(11300 + dx, 16000, printed(s.number(c, 25), "#,###"));
    s.right(11300 + dx, 16400, printed(s.number(c, 26), "0.0"));
    s.right(11300 + dx, 16800, printed(s.number(c, 27), "0.0"));
    const std::string shape = trimBlanks(s.text(c, 53));
    s.item(shapeItem, PRINT_V7::SameWord(shape, "袋地等") ? "整形地　・　袋地等　・" : "整形地　・　三角地　・");
    if (PRINT_V7::SameWord(shape, "やや不整形") || PRINT_V7::SameWord(shape, "相当不整形")) s.mark((PRINT_V7::SameWord(shape, "やや不整形") ? 6800 : 8300) + dx, 17700, 700);
    s.markWord(dx, shape,
              {{"整形地", 6605, 17300, 1100}, {"三角地", 8945, 17300, 1100}, {"袋地等", 8945, 17300, 1100},
               {"やや不整形", 10000, 17700, 1200}, {"相当不整形", 10000, 17700, 1200}, {"不整形地", 10000, 17700, 1200},
               {"不整形", 10000, 17700, 1200}});
    const std::string front = s.text(c, 54);
    if (const char* frontItem = columnItem("Label54", "Label112")) s.item(frontItem, frontageList(front));
    s.markWord(dx, front,
              {{"中間画地", 6440, 18100, 700}, {"角地", 7700, 18100, 800}, {"準角地", 7800, 18100, 1000},
               {"無道路地", 10230, 18100, 1800}});
    if (const std::string ways = frontageWays(front); !ways.empty()) s.left(9100 + dx, 18000, ways);
    s.left(6000 + dx, 18400, s.text(c, 56));
    s.left(6000 + dx, 18800, s.text(c, 57));

    handBackColumnPage(s, page, ownPage);
}

}  // namespace SO_JRI_PRN
