// The sheets of the published land-price cards (公示地・基準地): AS-4-1 prints a residential or
// commercial card into the column of its kind, 公示地 left and 基準地 right, on a page the report
// printer opened or, from the card print dialog, on a page of its own with the other column struck.
#include <memory>
#include <string>

#include "platform/forms/form.h"
#include "output/print_v7_text.h"
#include "print/cases/case_sheets.h"
#include "print/cases/published_columns.h"
#include "print/cases/published_sheet_parts.h"
#include "print/cases/sheet_frame.h"
#include "platform/text/whole_number.h"

namespace SO_JRI_PRN {

namespace {

constexpr const char* kResidentialCard = "SO_K01_1";
// Added to each x of a 基準地 card's column: a text at 9100 moves to 19400, beyond the 15200 where
// the two columns meet.
constexpr long kBasePointShift = 10300;

const SheetKind kAS41{"AS-4-1", "SO_K01.MDB", "公基カード", nullptr, 0};


}  // namespace

// Finds the case, takes a page, draws the card from top to bottom in its column, then ends the
// page or hands it back. Positions are written for the left column and shifted by dx; only the
// case symbol keeps one place for both kinds.
void PrintAS41(forms::Form* form, std::unique_ptr<report::Page>* page, const std::string& caseName, double caseNumber,
               const std::string& standardLand, double symbol, int printMode, int duplex, bool, int duplexKind) {
    CaseSheet s(kAS41, {caseName, caseNumber, standardLand, "", printMode, 0, duplex, duplexKind});
    // A case that is not found leaves before a page is taken, so the caller's page stays as it
    // was.
    if (!s.find()) return;
    // A 土地区分 that gives no whole number becomes 0: the card then prints at the left column's
    // positions, and no column is struck.
    const int kind = text::wholeNumber<int>(s.mainField("土地区分").toDouble()).value_or(0);
    // This must come before any drawing, since it gives the sheet its page. The answer is kept for
    // handBackColumnPage at the end, which has to treat the page the same way.
    const bool ownPage =
        published::takeColumnPage(s, form, page, kind, {{4300, 19300, 15200, 2700}, {15200, 19300, 25500, 2700}});
    const long dx = kind == 2 ? kBasePointShift : 0;
    const char* c = kResidentialCard;
    // Items bound to a column; a card of neither kind changes none of them.
    auto columnItem = [&](const char* left, const char* right) -> const char* {
        return kind == 1 ? left : kind == 2 ? right : nullptr;
    };
    // The area and shape lists belong to the card's column too, so a second card on the page
    // cannot change the words under the first card's marks.
    const char* areaItem = kind == 2 ? "Label86" : "Label112";
    // Unlike columnItem, these two fall back to the left column's labels for any kind but 2, so
    // they are never null.
    const char* shapeItem = kind == 2 ? "Label97" : "Label126";

    published::caseSymbol(s, symbol, 28000, 1100);
    s.left(6600 + dx, 2800, published::pointNumber(s, kind));

    // Street.
    s.right(14400 + dx, 3300, printed(s.number(c, 13), "0.0"));
    s.markWord(dx, s.text(c, 15), {{"有", 10350, 3700, 0}, {"無", 12250, 3700, 0}});
    const std::string road = s.text(c, 16);
    static const long kRoadX[] = {9250, 10350, 11450, 12550, 13700};
    s.markRoadKind(road, kRoadX, 4100, dx);
    // The template's road list stays unless the card has a column and roadKindList has a list for
    // this road.
    if (const char* roadItem = columnItem("Label127", "Label77"))
        if (const char* list = roadKindList(road)) s.item(roadItem, list);
    s.markWord(dx, s.text(c, 18), {{"良", 9800, 4500, 0}, {"普通", 11650, 4500, 600}, {"劣", 13450, 4500, 0}});
    s.left(9100 + dx, 4900, s.text(c, 19));
    s.left(9100 + dx, 5300, s.text(c, 20));

    // Fills the lines from 5700 down to 7700, so the environment block can start at 8100.
    published::accessRows(s, c, 9100 + dx, 14400 + dx, 14500 + dx, 5700);

    // Environment.
    static const long kSupplyX[] = {9700, 11600, 13600};
    static const long kSupplyW[] = {1200, 1200, 1600};
    // Fields 35 to 37 are independent of each other, so none, some or all three supplies can be
    // marked.
    for (int i = 0; i < 3; ++i)
        if (PRINT_V7::SameWord(s.text(c, 35 + i), "有")) s.mark(kSupplyX[i] + dx, 8100, kSupplyW[i]);
    s.markWord(dx, s.text(c, 38), {{"有", 9250, 8500, 0}, {"無", 14450, 8500, 0}});
    s.left(9100 + dx, 8900, s.text(c, 40));
    s.left(9600 + dx, 9300, s.text(c, 41));
    s.left(12900 + dx, 9300, s.text(c, 42));
    s.right(14400 + dx, 9700, printed(s.number(c, 20), "#,##0.00"));
    s.left(9100 + dx, 10100, s.text(c, 12));
    s.left(9100 + dx, 10500, s.text(c, 1));
    // The environment's last line ends on the block's rule: lifted clear of it and of the area below.
    s.left(9100 + dx, 10840, s.text(c, 0));

    // Administration.
    const std::string area = s.text(c, 46);
    // Writes the default list even for an empty value; only 準都計 then replaces it, so that the
    // fourth word reads as the value that is marked.
    s.item(areaItem, published::areaList(""));
    if (PRINT_V7::SameWord(area, "準都計")) s.item(areaItem, published::areaList(area));
    static const long kAreaX[] = {9700, 11000, 12400, 13900}, kAreaW[] = {1100, 700, 1200, 1100};
    // The word index picks both position and width. 調整 gives 1, so a 基準地 card is marked at 11000 +
    // 10300 = 21300 with width 700; -1 draws no mark.
    if (const int w = published::areaWord(area); w >= 0) s.mark(kAreaX[w] + dx, 11300, kAreaW[w]);
    const std::string zoning = s.text(c, 47);
    // 田園住 has an item of its own in each column, which is shown for such a card before its mark is
    // drawn below.
    if (PRINT_V7::SameWord(zoning, "田園住"))
        if (const char* rural = columnItem("lblYotoDenen", "lblYotoDenen1")) s.show(rural, true);
    s.markWord(dx, zoning,
                  {{"１住専", 9600, 11700, 900},  {"２住専", 10900, 11700, 900}, {"住居", 12100, 11700, 600},
                   {"近商", 13100, 11700, 600},   {"商業", 14100, 11700, 600},   {"準工業", 9600, 12100, 1000},
                   {"工業", 11000, 12100, 700},   {"工専", 12200, 12100, 700},   {"田園住", 13400, 12100, 1000},
                   {"１低専", 9600, 12500, 1000}, {"２低専", 11000, 12500, 1000}, {"１中専", 12500, 12500, 1000},
                   {"２中専", 13900, 12500, 1000}, {"１住居", 9600, 12900, 1000}, {"２住居", 11000, 12900, 1000},
                   {"準住居", 12500, 12900, 1000}, {"指定無", 13900, 12900, 1000}});
    s.right(14400 + dx, 13300, plain(s.number(c, 21), "#"));
    s.right(11600 + dx, 13700, plain(s.number(c, 22), "#"));
    s.right(14400 + dx, 13700, plain(s.number(c, 23), "#"));
    s.markWord(dx, s.text(c, 48), {{"防火", 10300, 14100, 800}, {"準防火", 12100, 14100, 1400}, {"無", 13650, 14100, 0}});
    // Fields 50, 51 and 52 go to 14500, 14900 and 15300.
    for (int i = 0; i < 3; ++i) s.left(9100 + dx, 14500 + 400 * i, s.text(c, 50 + i));

    // Plot.
    s.right(14400 + dx, 15700, printed(s.number(c, 25), "#,###"));
    s.right(14400 + dx, 16100, printed(s.number(c, 26), "0.0"));
    s.right(14400 + dx, 16500, printed(s.number(c, 27), "0.0"));
    const std::string shape = published::trimBlanks(s.text(c, 53));
    // The 三角地 wording is set first for every card. 袋地等 then replaces it, and its mark uses the
    // same place as 三角地.
    s.item(shapeItem, "整　形　地　　　・　　　三　角　地");
    if (PRINT_V7::SameWord(shape, "整形地")) s.mark(10600 + dx, 16900, 1600);
    else if (PRINT_V7::SameWord(shape, "三角地")) s.mark(12900 + dx, 16900, 1500);
    else if (PRINT_V7::SameWord(shape, "袋地等")) {
        s.item(shapeItem, "整　形　地　　　・　　　袋　地　等");
        s.mark(12900 + dx, 16900, 1500);
    } else if (PRINT_V7::SameWord(shape, "やや不整形")) {
        // The graded shapes take two marks, one for the degree and one for the shared word at
        // 13100. A plain 不整形 or 不整形地 takes only the second.
        s.mark(10500 + dx, 17300, 700);
        s.mark(13100 + dx, 17300, 1500);
    } else if (PRINT_V7::SameWord(shape, "相当不整形")) {
        s.mark(11600 + dx, 17300, 700);
        s.mark(13100 + dx, 17300, 1500);
    } else if (PRINT_V7::SameWord(shape, "不整形地") || PRINT_V7::SameWord(shape, "不整形")) {
        s.mark(13100 + dx, 17300, 1500);
    }
    const std::string front = s.text(c, 54);
    const char* frontItem = columnItem("Label125", "Label99");
    // Puts the default 角地 list in place; the 準角地 and 無道路地 branches below change it to wording that
    // holds their own word before marking it.
    if (frontItem) s.item(frontItem, published::frontageList(""));
    if (PRINT_V7::SameWord(front, "中間画地")) s.mark(9700 + dx, 17700, 800);
    else if (PRINT_V7::SameWord(front, "角地")) s.mark(10800 + dx, 17700, 800);
    else if (PRINT_V7::SameWord(front, "準角地")) {
        if (frontItem) s.item(frontItem, published::frontageList(front));
        s.mark(10900 + dx, 17700, 1000);
    } else if (PRINT_V7::SameWord(front, "無道路地")) {
        if (frontItem) s.item(frontItem, published::frontageList(front));
        s.mark(13100 + dx, 17700, 1800);
    }
    // The one- to four-way values match no branch above, so they get no mark. Instead their
    // numeral is written into the list's empty brackets: 二方路地 puts 二 at 12100, or at 22400 for a
    // 基準地.
    if (const std::string ways = published::frontageWays(front); !ways.empty()) s.left(12100 + dx, 17600, ways);
    s.left(9100 + dx, 18300, s.text(c, 56));
    s.left(9100 + dx, 18700, s.text(c, 57));

    // Has to be the last step, as an own page is ended here, while a caller's page goes back
    // through the pointer for the next card.
    published::handBackColumnPage(s, page, ownPage);
}

}  // namespace SO_JRI_PRN
