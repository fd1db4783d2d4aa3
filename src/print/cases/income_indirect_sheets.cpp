// The indirect-method income case sheets: AS-3-1 / AF-3-1 (front: land type, building, circumstances
// and road on the left, access, legal restrictions, shape and frontage on the right, the location
// images) and AS-3-2 / AF-3-2 (back: the rent grid, income, the amount rows and the closing block).
#include <string>
#include <vector>

#include "cases/case_kinds.h"
#include "output/print_v7_text.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "output/print_engine.h"
#include "print/cases/income_sheet_values.h"
#include "print/cases/income_sheets.h"
#include "print/cases/sheet_frame.h"
#include "platform/text/whole_number.h"

namespace SO_JRI_PRN {

namespace income {

// Prints the four indirect-method sheets by opening a CaseSheet for one case, reading numbered
// fields from its per-block tables and drawing them at fixed page coordinates. The two fronts
// share one function that switches field numbers and a few positions by sheet, while the backs
// have a function of their own per form. AS-3-2 first reads the case's division and then prints a
// page per basis, whereas AF-3-2 is a single page that fills its closing columns by that division.
// In each page function begin() must succeed before anything is read or drawn, finish() comes
// last, and a font changed for a block is set back before later text relies on it. The Print
// functions at the end are thin entry points with one common signature.
const SheetKind kAS31{"AS-3-1", "SO_S02.MDB", "収益間接マスタ", "(一般)収益事例マスタ(間接法)", 2100};
const SheetKind kAF31{"AF-3-1", "SO_S04.MDB", "収益間接マスタ", "(大規模工場用地)収益事例マスタ(間接法)", 2100};
// The back kinds carry null where the front kinds name a master table and its label.
const SheetKind kAS32{"AS-3-2", "SO_S02.MDB", nullptr, nullptr, 2100};
// Same sheet and database as kAS32, differing in the trailing false. as32Page gets this kind for
// the lease page, which follows the kAS32 page when the division is 3.
const SheetKind kAS32Lease{"AS-3-2", "SO_S02.MDB", nullptr, nullptr, 2100, false};
const SheetKind kAF32{"AF-3-2", "SO_S04.MDB", nullptr, nullptr, 2100};

// One word a field may hold and the place on the form where that word is marked.
struct IndirectMark {
    const char* value;
    long x, y, w;  // w 0: the small square
};

// The first entry whose word matches is marked and the search stops, so one call draws at most one
// mark. An empty or unlisted value draws nothing, which leaves the printed choices unmarked.
void indirectMark(CaseSheet& s, const std::string& value, const std::vector<IndirectMark>& marks) {
    for (const auto& m : marks)
        if (PRINT_V7::SameWord(value, m.value)) {
            m.w == 0 ? s.small(m.x, m.y) : s.mark(m.x, m.y, m.w);
            return;
        }
}

std::string floorsText(double above, double below) {
    if (above != 0 && below != 0) return "地上 " + plainNumber(above) + " 階　地下 " + plainNumber(below) + " 階";
    if (above != 0) return plainNumber(above) + " 階";
    if (below != 0) return "地下 " + plainNumber(below) + " 階";
    return {};
}

std::string trimBlanks(const std::string& s) {
    std::size_t a = 0, b = s.size();
    auto blankAt = [&](std::size_t i, std::size_t& len) {
        if (s[i] == ' ') return len = 1, true;
        // compare() clips the length at the end of the string, so a lone byte near the end is
        // compared as it is and cannot be read past.
        if (s.compare(i, 3, "　") == 0) return len = 3, true;
        return false;
    };
    std::size_t len = 0;
    while (a < b && blankAt(a, len)) a += len;
    while (b > a) {
        // The b >= a + 3 test below keeps the three-byte look-back from reaching before the part
        // already trimmed at the front.
        if (s[b - 1] == ' ') --b;
        else if (b >= a + 3 && s.compare(b - 3, 3, "　") == 0) b -= 3;
        else break;
    }
    // When everything was blank, a has met b and the length is 0.
    return s.substr(a, b - a);
}

// Draws the front for both forms. af picks the tables, and with them the field numbers and the
// mark positions that differ, so a change to a shared line affects both sheets. If begin() fails,
// the function returns without drawing or calling finish().
void printIndirectFront(const SheetKind& kind, bool af, const std::string& caseName, double caseNumber,
                        const std::string& standardLand, int printMode) {
    CaseSheet s(kind, SheetArgs{caseName, caseNumber, standardLand, "", printMode});
    if (!s.begin()) return;
    const char* s1 = af ? "SO_S04_1" : "SO_S02_1";
    const char* s2 = af ? "SO_S04_2" : "SO_S02_2";
    // Numbers and texts are indexed separately within a table: N1(10) is a figure printed with two
    // decimals, while T1(10) is the land type word. The same n in the two lambdas does not mean
    // the same field.
    auto N1 = [&](int n) { return s.number(s1, n); };
    auto T1 = [&](int n) { return s.text(s1, n); };
    // The second table numbers many fields differently on the two forms, so these take both
    // indexes: T2(47, 24) reads text 47 for AS-3-1 and text 24 for AF-3-1. Fields with one number
    // on both forms are read straight through s.text(s2, n).
    auto N2 = [&](int as, int afN) { return s.number(s2, af ? afN : as); };
    auto T2 = [&](int as, int afN) { return s.text(s2, af ? afN : as); };

    // A null division, or one that is no whole number, becomes 0 and ticks nothing. 1 ticks the
    // left box, 2 the right, and 3 both.
    const int division = text::wholeNumber<int>(KELMAR::NullToZero(s.mainField("土地区分")).toDouble()).value_or(0);
    // Ticks at (x, 2100)-(x + 100, 2300)-(x + 300, 2000).
    if (division == 1 || division == 3) s.tick(15400, 2000);
    if (division == 2 || division == 3) s.tick(17700, 2000);
    s.item("所在地1", KELMAR::NullToText(s.mainField("所在")).toText());

    // Left half.
    indirectMark(s, T1(10),
                 {{"住宅地（優良）", 5800, 4500, 600}, {"住宅地（標準）", 6600, 4500, 600},
                  {"住宅地（混在）", 7500, 4500, 600}, {"住宅地（農家集落）", 8600, 4500, 1100},
                  {"商業地（高度）", 5800, 5000, 600}, {"商業地（準高度）", 6700, 5000, 800},
                  {"商業地（普通）", 7700, 5000, 600}, {"商業地（近隣）", 8600, 5000, 600},
                  {"商業地（路線）", 9400, 5000, 600}, {"工業地（大工場）", 6000, 5500, 800},
                  {"工業地（中小工場）", 7300, 5500, 1100}});
    s.left(9300, 5400, T1(4), 250, 18);
    s.left(4500, 5900, T1(0), 220, 12);
    s.left(9000, 5900, T1(1), 260, 18);
    // Zero is kept off the sheet by the test here, since the pattern's fixed digits would
    // otherwise show it as 0.00. The next line does the same.
    if (N1(10) != 0) s.right(11200, 6700, plain(N1(10), "#,##0.00"));
    if (N1(11) != 0) s.right(11200, 7400, plain(N1(11), "#,##0.00"));
    s.left(4300, 8300, T1(12) + "　" + T1(13));
    // Number 12 changes its meaning with the form: it holds the floors above ground on AS-3-1 but
    // the floors below ground on AF-3-1. Passing the same pair for both would swap or lose a
    // figure.
    s.left(4300, 9100, floorsText(N1(af ? 2 : 12), N1(af ? 12 : 13)));
    s.left(4300, 9900, T1(14));
    indirectMark(s, T1(11), {{"昭和", 5550, 10800, 0}, {"平成", 6300, 10800, 0}});
    s.right(7900, 10700, eraYear(N1(8)));
    s.right(9800, 10700, plain(N1(9), "#"));
    s.right(11000, 11500, plain(N1(0), "#,###"));
    s.right(10600, 12000, plain(N1(1), "#,###"));
    indirectMark(s, T1(18), {{"事情なし", 4800, 12800, 1100}, {"買進み", 4700, 13200, 800}, {"売急ぎ", 6200, 13200, 800}});
    s.right(8000, 13100, printed(N1(af ? 3 : 14), "0.0"));
    indirectMark(s, T1(2), {{"高い", 9100, 13200, 450}, {"低い", 9900, 13200, 500}});
    s.left(5600, 13500, T1(3));
    s.left(5200, 13900, T1(5));
    s.right(10800, 14600, printed(N1(4), "0.0"));
    s.right(10800, 15000, printed(N1(5), "0.0"));
    s.right(10800, 15400, printed(N1(6), "0.0"));
    s.right(10800, 15800, printed(N1(7), "0.0"));
    indirectMark(s, T1(20), {{"有", 7750, 16300, 0}, {"無", 9650, 16300, 0}});
    // Road kind: five places on the words of "Label31", some rewritten to show the word stored; none
    // entered marks nothing.
    {
        // Indexed by the result of roadKindWord, so the order must follow its numbering and that
        // result must stay below 5. The first two places sit 50 further left on AF-3-1.
        const long places[] = {af ? 6600L : 6650L, af ? 7700L : 7750L, 8850, 9950, 11050};
        const std::string road = T1(8);
        // A null list leaves the words of the label as they are; otherwise they are replaced so
        // that the small mark below stands on the word stored.
        if (const char* list = roadKindList(road)) s.item("Label31", list);
        // A negative result means there is no word to mark and must not reach the array.
        if (const int k = roadKindWord(road); k >= 0) s.small(places[k], 16850);
    }
    s.left(6700, 17100, T1(16));
    indirectMark(s, T1(7), {{"良", 7250, 17800, 0}, {"普通", 9100, 17800, 600}, {"劣", 10900, 17800, 0}});
    s.left(6200, 18200, T1(9));
    s.left(6200, 18500, T1(15));
    s.left(6200, 18800, T1(af ? 17 : 19));

    // Right half.
    s.left(16300, 3100, s.text(s2, 8), 240, 16);
    s.left(19200, 3100, s.text(s2, 9), 230, 16);
    s.right(21500, 3500, printed(N2(2, 0), "0.#"));
    s.left(21600, 3500, s.text(s2, 0));
    s.left(18200, 3900, s.text(s2, 25));
    s.left(20400, 3900, s.text(s2, 26));
    s.left(18500, 4300, s.text(s2, 27));
    s.left(16300, 4700, s.text(s2, 28));
    s.right(21500, 4700, printed(N2(18, 1), "0.#"));
    s.left(21600, 4700, s.text(s2, 29));
    s.left(16300, 5100, s.text(s2, 15));
    s.right(21500, 5100, printed(N2(0, 2), "0.#"));
    s.left(21600, 5100, s.text(s2, 31));
    s.left(16300, 5500, s.text(s2, 32));
    s.right(21500, 5500, printed(N2(35, 3), "0.#"));
    s.left(21600, 5500, T2(55, 13));
    s.left(16300, 5900, s.text(s2, 33));
    s.left(16300, 6300, s.text(s2, 12));
    // Three independent yes/no fields: each is marked when it holds 有, so none, some or all may be
    // marked together.
    if (PRINT_V7::SameWord(s.text(s2, 21), "有")) s.mark(17000, 7200, 1200);
    if (PRINT_V7::SameWord(s.text(s2, 22), "有")) s.mark(18900, 7200, 1200);
    if (PRINT_V7::SameWord(s.text(s2, 23), "有")) s.mark(20900, 7200, 1600);
    indirectMark(s, T2(38, 14), {{"有", 16550, 7600, 0}, {"無", 21650, 7600, 0}});
    s.left(18000, 7500, T2(39, 16));
    s.left(16300, 7900, T2(40, 17));
    s.left(16900, 8300, T2(41, 18));
    s.left(19800, 8300, T2(42, 19));
    s.right(21200, 8700, printed(N2(20, 4), "#,##0.00"));
    s.left(16400, 9100, s.text(s2, 6));
    s.left(16400, 9500, s.text(s2, 7));
    s.left(16400, 9900, s.text(s2, 10));
    {
        const std::string area = T2(46, 20);
        // The label is set even for the usual list, so its words always agree with the positions
        // marked below. 準都計 has no place of its own: it replaces 都計外 as the last word and is
        // marked at the same 21200.
        s.item("Label74", "市街化・調整・非線引・都計外");
        if (PRINT_V7::SameWord(area, "準都計")) {
            s.item("Label74", "市街化・調整・非線引・準都計");
            s.mark(21200, 10700, 1100);
        } else {
            // 未線引 and 非線引 are two stored words for one printed choice, which is why they share a
            // position.
            indirectMark(s, area, {{"市街化", 17000, 10700, 1100}, {"調整", 18300, 10700, 700}, {"未線引", 19700, 10700, 1200},
                                   {"非線引", 19700, 10700, 1200}, {"都計外", 21200, 10700, 1100}});
        }
    }
    indirectMark(s, T2(47, 24),
                 {{"１住専", 16900, 11100, 900}, {"２住専", 18200, 11100, 900}, {"住居", 19400, 11100, 600},
                  {"近商", 20400, 11100, 600}, {"商業", 21400, 11100, 600}, {"準工業", 16900, 11500, 1000},
                  {"工業", 18300, 11500, 700}, {"工専", 19500, 11500, 700}, {"１低専", 16900, 11900, 1000},
                  {"２低専", 18300, 11900, 1000}, {"１中専", 19800, 11900, 1000}, {"２中専", 21200, 11900, 1000},
                  {"１住居", 16900, 12300, 1000}, {"２住居", 18300, 12300, 1000}, {"準住居", 19800, 12300, 1000},
                  {"指定無", 21200, 12300, 1000}});
    s.right(20600, 12600, plain(N2(21, 5), "#"));
    s.right(18500, 13000, plain(N2(22, 6), "#"));
    s.right(21100, 13000, plain(N2(23, 7), "#"));
    indirectMark(s, s.text(s2, 11),
                 {{"防火", af ? 17100 : 17600, 13500, 800}, {"準防火", af ? 19150 : 19400, 13500, 1400}, {"無", 20950, 13500, 0}});
    s.right(19500, 13800, printed(N2(24, 8), "0.0"));
    if (T2(49, 30) == "無") s.small(20950, 13900);
    indirectMark(s, s.text(s2, 3), {{"駐車場整備", 17500, 14300, 1600}, {"中高層階住宅専用", 19900, 14300, 2600}});
    s.left(16200, 14700, s.text(s2, 2));
    s.left(16200, 15100, s.text(s2, 5));
    s.right(21200, 15800, printed(N2(1, 9), "#,##0.00"));
    s.right(21200, 16200, printed(N2(3, 10), "0.0"));
    s.right(21200, 16600, printed(N2(4, 11), "0.0"));
    {
        // Padding blanks, half or full width, are removed before the shape is compared with the
        // words below.
        const std::string shape = trimBlanks(T2(53, 34));
        // Starts from the usual pair of words; the 袋地等 branch later replaces the second one and
        // marks it in the place where 三角地 stood.
        s.item("Label93", "整形地・三角地");
        if (PRINT_V7::SameWord(shape, "整形地")) s.mark(af ? 17500 : 17900, 17100, af ? 2000 : 1700);
        else if (PRINT_V7::SameWord(shape, "三角地")) s.mark(af ? 20300 : 20200, 17100, af ? 2000 : 1500);
        else if (PRINT_V7::SameWord(shape, "やや不整形")) {
            // The two graded shapes take two marks, one on the degree word and one on the common
            // irregular-shape word at 20400. A plain 不整形地 or 不整形 takes the second mark alone.
            s.mark(af ? 17400 : 17800, 17500, 700);
            s.mark(20400, 17500, 1500);
        } else if (PRINT_V7::SameWord(shape, "相当不整形")) {
            s.mark(af ? 18700 : 18900, 17500, 700);
            s.mark(20400, 17500, 1500);
        } else if (PRINT_V7::SameWord(shape, "不整形地") || PRINT_V7::SameWord(shape, "不整形")) {
            s.mark(20400, 17500, 1500);
        } else if (PRINT_V7::SameWord(shape, "袋地等")) {
            s.item("Label93", "整形地・袋地等");
            s.mark(20200, 17100, af ? 1700 : 1500);
        }
    }
    {
        const std::string front = s.text(s2, 4);
        // Reset to the usual wording first. 準角地 is longer than the 角地 it replaces, so its branch
        // rewrites the label and widens the mark from 800 to 1000.
        s.item("Label95", "中間・角地・（　）方路地");
        if (PRINT_V7::SameWord(front, "中間画地")) s.mark(17000, 17900, 800);
        else if (PRINT_V7::SameWord(front, "角地")) s.mark(af ? 18100 : 18200, 17900, 800);
        else if (PRINT_V7::SameWord(front, "準角地")) {
            s.item("Label95", "中間・準角地・（　）方路地");
            s.mark(18200, 17900, 1000);
        } else {
            // For these values the number of roads is written into the brackets of the label
            // instead of marking a word: 三方路地 puts 三 at 19400. The words differ from one another,
            // so at most one numeral is drawn, and an unknown or empty value draws none.
            static const std::pair<const char*, const char*> ways[] = {
                {"一方路地", "一"}, {"二方路地", "二"}, {"三方路地", "三"}, {"四方路地", "四"}};
            for (const auto& [word, numeral] : ways)
                if (PRINT_V7::SameWord(front, word)) s.left(19400, 17800, numeral);
        }
    }
    s.left(16400, 18200, T2(56, 35));
    s.left(16400, 18500, T2(57, 36));
    s.left(16400, 18800, s.text(s2, 1));
    s.finish();
}

// Zero is a missing bound. 3 and 5 give "3～5"; with one bound missing the tilde is dropped and the
// other stands alone, so 0 and 5 read the same as 5 and 0. This relies on plain() giving nothing
// for 0 under "#".
std::string rangeText(double low, double high) {
    if (low != 0 && high != 0) return plain(low, "#") + "～" + plain(high, "#");
    return plain(low, "#") + plain(high, "#");
}

// Puts the year, month and day after the leading text, leaving out any part that is 0. "平成", 12,
// 4, 0 gives "平成 12 年 4 月". Every part brings its own leading space, so with empty text the result
// starts with a blank.
std::string dateLine(const std::string& text, double y, double m, double d) {
    std::string s = text;
    const char* units[] = {" 年", " 月", " 日"};
    const double parts[] = {y, m, d};
    for (int i = 0; i < 3; ++i)
        if (parts[i] != 0) s += " " + plainNumber(parts[i]) + units[i];
    return s;
}

// Draws one AS-3-2 page. Both pages share the grid, the income lines and most amounts; leasePage
// switches the rows at 4900 and 5400, the three figures above the middle block, the struck-out
// column and the closing fields. kind and leasePage have to be passed as a matching pair.
void as32Page(const SheetKind& kind, bool leasePage, const std::string& caseName, double caseNumber,
              const std::string& standardLand, int printMode) {
    CaseSheet s(kind, SheetArgs{caseName, caseNumber, standardLand, "", printMode});
    if (!s.begin()) return;
    IncomeValues v(s);
    // The grid of "SO_S02_3".
    const char* g = "SO_S02_3";
    // This font is for the grid cells, which are drawn directly on the page; defaultFont() after
    // the loop returns to the normal one for the rest of the sheet.
    MduPrint_V7::SetPageFont(s.page(), 210, 300);
    for (int r = 1; r <= 10; ++r) {
        // Rows are 600 apart, so row 1 is at 4300 and row 10 at 9700. Two-line cells are drawn at
        // y - 150 and y + 100 around that line.
        const long y = 4300 + 600L * (r - 1);
        auto cell = [&](int c) { return v.gridNumber(g, r, c); };
        auto draw = [&](long x, long yy, const std::string& t, bool right) {
            if (t.empty()) return;
            // For right alignment the box starts at 0 and is x wide, which makes x the right edge
            // of the text. The left-aligned case starts at x with a box wide enough for any cell
            // text.
            if (right) MduPrint_V7::DrawTextInBox(s.page(), 0, yy, x, 0, 3, t);
            else MduPrint_V7::DrawTextInBox(s.page(), x, yy, 10000, 0, 1, t);
        };
        // The circle does not depend on the text: a row flagged 1 with an empty name still shows
        // it.
        draw(2400, y - 150, (cell(1) == 1 ? "○" : "") + v.gridText(g, r, 2), false);
        draw(2400, y + 100, rangeText(cell(3), cell(4)), false);
        draw(4700, y, printed(cell(5), "#,##0.00"), true);
        draw(5550, y, printed(cell(6), "##0.0"), true);
        draw(6850, y, printed(cell(7), "#,##0.00"), true);
        // Column 8 is drawn for rows 1 to 7; rows 8 to 10 leave it blank whatever the table holds.
        if (r <= 7) draw(8200, y, printed(cell(8), "#,###"), true);
        draw(10150, y, printed(cell(9), "#,###"), true);
        draw(11300, y - 150, printed(cell(10), "0.0"), true);
        draw(11300, y + 100, printed(cell(11), "0.0"), true);
        draw(13050, y, printed(cell(12), "#,###"), true);
        draw(15000, y, printed(cell(13), "#,###"), true);
    }
    s.defaultFont();
    auto N3 = [&](int n) { return s.number(g, n); };
    s.left(6100, 10400, dateLine(s.text(g, 1), N3(13), N3(14), N3(15)));
    s.left(11300, 10400, dateLine(s.text(g, 2), N3(16), N3(17), N3(18)));
    s.right(10200, 11400, printed(N3(0), "#,###"));
    s.right(14500, 11400, printed(N3(1), "#,###"));
    s.right(10200, 12600, printed(N3(2), "#,###"));
    if (!leasePage) {
        // The test keeps a percent sign from standing alone when the rate is 0. The lease page
        // prints the bare figure and needs no such test.
        if (N3(3) != 0) s.right(12100, 12600, printed(N3(3), "0.00") + "％");
    } else {
        s.right(12100, 12600, printed(N3(3), "0.00"));
    }
    s.right(14500, 12600, printed(N3(4), "#,###"));
    s.right(9200, 13400, printed(N3(5), "#"));
    s.right(13600, 13400, printed(N3(6), "0.00"));
    s.right(10200, 13900, printed(N3(7), "#,###"));
    s.right(12000, 13900, printed(N3(8), "0.0000"));
    s.right(14500, 13900, printed(N3(9), "#,###"));
    // The other income's text takes the lines of its row down to the total's line when it is long.
    s.leftWithin(6100, 14800, s.text(g, 0), 15000 - 60 - 6100, 600);
    s.right(14500, 15500, printed(N3(10), "#,###"));
    s.right(14500, 16500, printed(N3(11), "#,###"));
    s.right(13800, 17000, printed(N3(12), "#,###"));
    s.right(7700, 18500, printed(N3(20), "#,###"));
    s.right(9200, 18300, printed(N3(21), "#"));
    s.right(14500, 18600, printed(N3(22), "#,###"));

    // Amount rows of "SO_S02_5".
    const char* e = "SO_S02_5";
    auto N5 = [&](int n) { return s.number(e, n); };
    // Draws the amount, or a dash for 0, and reports which it was. Callers use the result to skip
    // the operands, so a zero row shows no leftover factors even if some are stored.
    auto amount = [&](long y, double a) {
        if (a == 0) {
            s.right(22100, y, "－");
            return false;
        }
        s.right(22100, y, plain(a, "#,##0"));
        return true;
    };
    // An operand's text, empty for 0.
    auto op = [&](double a, const char* pattern, const char* after) {
        // The sign after the operand goes away together with a zero operand, so no stray "×" or
        // "％" is left.
        return a != 0 ? printed(a, pattern) + after : std::string();
    };
    // The operands of an amount row, each right-aligned at its x and narrowed where a long figure
    // would run into the one before it (the first keeps clear of the amount).
    auto operands = [&](long y, std::initializer_list<std::pair<long, std::string>> ops) {
        // The room for an operand is the gap back to the previous x less 60. For the row at 3400
        // the first gets 25300 - 22200 - 60 = 3040 and the second 26500 - 25300 - 60 = 1140.
        long left = 22200;
        for (const auto& [x, t] : ops) {
            if (!t.empty()) s.right(x, y, t, x - left - 60);
            // Moves on even when the operand was empty, so a missing figure does not give its room
            // to the next one. The operands must therefore be listed from left to right.
            left = x;
        }
    };
    auto note = [&](long x, long y, const std::string& t) { s.left(x, y, t, 260, 36); };
    if (amount(3400, N5(2))) operands(3400, {{25300, op(N5(0), "#,###", "×")}, {26500, op(N5(1), "0.0", "％")}});
    if (amount(3900, N5(6)))
        operands(3900, {{25300, op(N5(3), "#,###", "×")},
                        {26600, op(N5(4), "#", "/100")},
                        {27900, N5(5) != 0 ? "× " + printed(N5(5), "0.0") + "％" : std::string()}});
    if (amount(4400, N5(11)))
        operands(4400, {{25300, op(N5(8), "#,###", "×")}, {26400, op(N5(9), "0.0", "%×")}, {27900, op(N5(10), "0.00", "/1000")}});
    // The rows at 4900 and 5400 trade places by basis: the first page fills 4900 with its note and
    // puts a dash at 5400, the lease page does the reverse with field 26.
    if (!leasePage) {
        amount(4900, N5(7));
        note(22600, 4900, s.text(e, 0));
        s.right(22100, 5400, "－");
    } else {
        s.right(22100, 4900, "－");
        s.right(22100, 5400, N5(26) == 0 ? "－" : plain(N5(26), "#,###"));
    }
    if (amount(5900, N5(14))) operands(5900, {{25300, op(N5(12), "#,###", "×")}, {26500, op(N5(13), "0.00", "％")}});
    amount(6400, N5(15));
    note(22700, 6400, s.text(e, 1));
    if (amount(6900, N5(18)))
        operands(6900, {{25300, op(N5(16), "#,###", "×")}, {26700, N5(17) != 0 ? "１／ " + printed(N5(17), "#,###") : std::string()}});
    if (amount(7400, N5(21))) operands(7400, {{25300, op(N5(19), "#,###", "×")}, {26500, op(N5(20), "0.00", "％")}});
    amount(7900, N5(22));
    note(22700, 7900, s.text(e, 2));

    // The middle block.
    const char* b = "SO_S02_4";
    auto N4 = [&](int n) { return s.number(b, n); };
    s.right(21500, 9400, printed(N4(0), "0.0"));
    s.right(21500, 9900, printed(N4(1), "#"));
    s.right(21500, 10400, printed(N4(2), "#"));
    s.right(21500, 10900, printed(N4(4), "0.0"));
    s.right(27600, 9400, printed(N4(5), "#"));
    s.right(27600, 9900, printed(N4(6), "#"));
    s.right(27600, 10400, printed(N4(3), "0.0"));
    s.right(27600, 10900, printed(N4(7), "0.0000"));
    s.right(21000, 11800, printed(N4(11), "#,###"));
    // The smaller row at 11900 has its own font; it must be set back before the lines below.
    s.font(250);
    s.right(23200, 11900, printed(N4(8), "#,###"));
    s.right(25400, 11900, printed(N4(9), "#,##0.00"));
    s.right(27600, 11900, printed(N4(10), "0.00"));
    s.defaultFont();
    s.right(20900, 12700, printed(N4(16), "0.0000"));
    s.right(22700, 12900, printed(N4(12), "0.0000"));
    s.right(23800, 12900, printed(N4(13), "#,###"));
    s.right(25900, 12900, printed(N4(14), "0.0000"));
    s.right(27100, 12900, printed(N4(15), "#,###"));
    s.right(22900, 13900, printed(N4(17), "#,###"));
    s.right(26300, 13900, printed(N4(18), "#,###"));
    // The lease page reads its own set of three figures, 27 to 29, in place of 23 to 25.
    s.right(23000, 8900, plain(N5(leasePage ? 27 : 23), "#,##0"));
    s.right(26500, 8900, printed(N5(leasePage ? 28 : 24), "#,###"));
    s.right(27300, 8500, printed(N5(leasePage ? 29 : 25), "0.0"));

    // The basis that does not apply is struck out; the closing column of the one that does.
    if (!leasePage) s.line(24000, 19300, 28000, 14900);
    else s.line(19900, 19300, 24000, 14900);
    const char* c = "SO_S02_6";
    auto N6 = [&](int n) { return s.number(c, n); };
    const long x = leasePage ? 27300 : 23300, x2 = leasePage ? 26800 : 22800;
    // col, leaseCol and ys are parallel: entry i names the field for each basis and the line it is
    // printed on. Insert or move entries in all three together, and keep the loop count and the
    // index tests below in step.
    const int col[] = {0, 1, 2, 3, 4, 19, 5, 7}, leaseCol[] = {24, 25, 26, 27, 28, 20, 29, 30};
    const long ys[] = {15000, 15500, 16000, 16500, 17100, 17500, 18500, 18900};
    for (int i = 0; i < 8; ++i) {
        const double value = N6(leasePage ? leaseCol[i] : col[i]);
        // Fields 4 and 28 are the entries at i = 4. When that figure is negative the loop ends
        // there: the first five lines, the negative one included, are printed and those at 17500,
        // 18500 and 18900 stay blank.
        if (i >= 5 && N6(leasePage ? 28 : 4) < 0) break;
        // Entries 5 and 7 are set 500 further left than the others, at 22800 against 23300 on the
        // first page.
        s.right(i == 5 || i == 7 ? x2 : x, ys[i], plain(value, "#,##0"));
    }
    s.finish();
}

// Decides which AS-3-2 pages a case needs. It looks the division up with its own database
// connection because the kind passed to as32Page depends on the answer. A name or a number alone
// is enough to go on; with neither there is no case to look for.
void printAS32(const std::string& caseName, double caseNumber, const std::string& standardLand, int printMode) {
    // The division is read first: a case with none of the three prints no page.
    if (caseName.empty() && caseNumber == 0) return;
    const std::string path = QvGlobal::AddPathSeparator(Sou_jirei::GetYearDataPath()) + kAS32.database;
    if (!QvGlobal::FileExists(path)) return;
    // Stays 0 when the query finds no record or the field is null, and 0 matches neither page
    // below.
    int division = 0;
    try {
        dao::Database db;
        if (!KELMAR::OpenDatabase(db, path)) return;
        // The values are bound in the order of the question marks: the name first, then the
        // number.
        auto rs = db.openRecordset("SELECT 土地区分 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {caseName, caseNumber});
        if (!rs.Eof()) division = text::wholeNumber<int>(KELMAR::NullToZero(rs[0].value()).toDouble()).value_or(0);
        // The lookup connection is closed before as32Page starts its own CaseSheet on the same
        // case.
        KELMAR::CloseDatabase(db);
    } catch (...) {
        return;  // an unreadable file prints nothing, as a missing one
    }
    // Division 3 prints two pages, this one first and the lease page after it.
    if (division == 1 || division == 3) as32Page(kAS32, false, caseName, caseNumber, standardLand, printMode);
    if (division == 2 || division == 3) as32Page(kAS32Lease, true, caseName, caseNumber, standardLand, printMode);
}

// Draws the whole AF-3-2 back on one page. Unlike AS-3-2 there is no page per basis; the division
// matters just for the closing columns at the end.
void printAF32(const std::string& caseName, double caseNumber, const std::string& standardLand, int printMode) {
    CaseSheet s(kAF32, SheetArgs{caseName, caseNumber, standardLand, "", printMode});
    if (!s.begin()) return;
    IncomeValues v(s);
    const char* g = "SO_S04_3";
    MduPrint_V7::SetPageFont(s.page(), 230, 300);
    for (int r = 1; r <= 9; ++r) {
        // Nine rows here, from 4350 for row 1 to 9150 for row 9.
        const long y = 4350 + 600L * (r - 1);
        auto cell = [&](int c) { return v.gridNumber(g, r, c); };
        auto right = [&](long x, const std::string& t) {
            if (!t.empty()) MduPrint_V7::DrawTextInBox(s.page(), 0, y, x, 0, 3, t);
        };
        const std::string range = rangeText(cell(2), cell(3));
        if (!range.empty()) MduPrint_V7::DrawTextInBox(s.page(), 2700, y, 10000, 0, 1, range);
        right(4300, printed(cell(4), "###"));
        right(5900, printed(cell(5), "#,##0.00"));
        right(7500, printed(cell(6), "#,##0.00"));
        right(9700, printed(cell(7), "#,###"));
        right(11900, printed(cell(8), "#,###"));
    }
    s.defaultFont();
    auto N3 = [&](int n) { return s.number(g, n); };
    // An operand right-aligned at x inside the gap its line's operator text leaves for it, from the end
    // of the text's part before it (in the font of the operator text), narrowed there when longer.
    auto within = [&](long x, long y, const std::string& t, long textX, const std::string& before) {
        s.right(x, y, t, x - (textX + s.widthOf(before)));
    };
    // The operator text is drawn by this code, so the whole line depends on its result: with a
    // zero result neither operators nor operands appear. The next two blocks work the same way.
    if (N3(1) != 0) {
        s.left(7000, 9700, "×  12カ月　＝");
        s.right(6800, 9700, printed(N3(0), "#,###"));
        s.right(11400, 9700, printed(N3(1), "#,###"));
    }
    if (N3(4) != 0) {
        // Both ends are measured while the default font is active, because the operator text is
        // drawn in it. Measuring after the switch to 230 below would give widths that do not fit
        // the text, and the month and rate figures would be narrowed to the wrong room.
        const long monthsFrom = 6500 + s.widthOf("×"), rateFrom = 6500 + s.widthOf("×  ヶ月× ");
        s.left(6500, 10300, "×  ヶ月× 　　＝");
        s.right(6300, 10300, printed(N3(2), "#,###"));
        s.font(230);
        s.right(7100, 10300, printed(N3(20), "#"), 7100 - monthsFrom);
        s.defaultFont();
        s.right(8750, 10300, printed(N3(3), "0.00"), 8750 - rateFrom);
        s.right(11400, 10300, printed(N3(4), "#,###"));
    }
    // Field 9 is the result of the second line here but also decides whether the line at 10900 is
    // drawn.
    if (N3(9) != 0) {
        s.right(7000, 10900, printed(N3(5), "#,###"));
        s.right(10500, 10900, printed(N3(6), "0.00"));
        s.left(7000, 11500, "×　　　　　＝");
        s.right(6800, 11500, printed(N3(7), "#,###"));
        within(8400, 11500, printed(N3(8), "0.0000"), 7000, "×");
        s.right(11400, 11500, printed(N3(9), "#,###"));
    }
    s.item("その他収入", s.text(g, 0));
    s.right(11400, 12200, printed(N3(10), "#,###"));
    s.right(13600, 13000, printed(N3(11), "#,###"));
    s.left(5800, 13900, s.text(g, 1));
    s.right(6900, 13900, printed(N3(13), "#"));
    s.right(7900, 13900, printed(N3(14), "#"));
    s.right(8900, 13900, printed(N3(15), "#"));
    s.left(10500, 13900, s.text(g, 2));
    s.right(11600, 13900, printed(N3(16), "#"));
    s.right(12600, 13900, printed(N3(17), "#"));
    s.right(13600, 13900, printed(N3(18), "#"));
    s.left(5300, 14800, s.text(g, 4));
    s.right(12900, 15700, printed(N3(19), "#,###"));
    s.item("補正理由", v.memo(g, 3));

    const char* b = "SO_S04_4";
    auto N4 = [&](int n) { return s.number(b, n); };
    s.left(10000, 16600, s.text(b, 0));
    s.right(11400, 16600, printed(N4(0), "#"));
    s.right(12400, 16600, printed(N4(1), "#"));
    s.right(13400, 16600, printed(N4(2), "#"));
    s.right(8100, 17700, printed(N4(3), "#,###"));
    s.right(12900, 17700, printed(N4(4), "#,###"));
    // Set before the operator text and kept through within(), which measures "×" in the current
    // font; the default returns for the figure at 12900. The operators on this line are drawn even
    // when its figures are 0.
    s.font(230);
    s.left(5400, 18700, "×　　　＝");
    s.right(5300, 18700, printed(N4(14), "#,###"));
    within(6200, 18700, printed(N4(15), "0.00"), 5400, "×");
    s.right(8100, 18700, printed(N4(5), "#,###"));
    s.defaultFont();
    s.right(12900, 18700, printed(N4(6), "#,###"));

    // Amount rows: "－" at 20000 for a zero amount; else the amount with " 円", the row's operator text
    // and every operand, each right-aligned at its place.
    const char* e = "SO_S04_5";
    auto N5 = [&](int n) { return s.number(e, n); };
    // An operand: right-aligned at x; `before` is the part of the row's operator text left of it, whose
    // end bounds the room it is narrowed into when longer (null: the room reaches back to the operand
    // before it, the first to the amount).
    struct Op {
        long x;
        double v;
        const char* pattern;
        // Text joined directly to the figure, such as a unit, and aligned along with it.
        const char* after;
        const char* before = nullptr;
    };
    // textFont 0 keeps the default font, and a null text draws no operators. The operands must be
    // given from left to right, since each x becomes the limit for the next operand that has no
    // `before`.
    auto row = [&](long y, double a, int textFont, long textX, const char* text, std::vector<Op> ops) {
        if (a == 0) {
            s.right(20000, y, "－");
            return;
        }
        s.right(20400, y, plain(a, "#,##0") + " 円");
        // Switched after the amount, which stays in the default font, and before the operator
        // text, so that widthOf() in the loop measures with the font the text was drawn in.
        if (textFont) s.font(textFont);
        if (text) s.left(textX, y, text);
        long left = 20500;
        for (const Op& o : ops) {
            const std::string t = plain(o.v, o.pattern) + o.after;
            // Without `before` the room is the gap to the previous x less 60: in the row at 12900
            // the first operand gets 22700 - 20500 - 60 = 2140. With it, the room runs from the
            // end of that operator part up to x, as in 24400 - (22800 + width of "×  1 ／") for the
            // row at 4500.
            s.right(o.x, y, t, o.before ? o.x - (textX + s.widthOf(o.before)) : o.x - left - 60);
            left = o.x;
        }
        if (textFont) s.defaultFont();
    };
    // A row whose explanation is free text. The text is printed even when the amount is 0 and
    // shows a dash.
    auto textRow = [&](long y, double a, const std::string& t) {
        if (a == 0) s.right(20000, y, "－");
        else s.right(20400, y, plain(a, "#,##0") + " 円");
        s.font(230);
        s.left(20700, y, t);
        s.defaultFont();
    };
    // The first three amount rows take their figures from the middle block's table through N4; the
    // rows from 6600 on read "SO_S04_5".
    row(4500, N4(7), 0, 22800, "×  1 ／ ", {{22700, N4(8), "#,###", ""}, {24400, N4(9), "#,###", "", "×  1 ／"}});
    row(5200, N4(10), 0, 22800, "×  1 ／ ", {{22700, N4(11), "#,###", ""}, {24300, N4(12), "#,###", "", "×  1 ／"}});
    row(5900, N4(13), 0, 0, nullptr, {});
    row(6600, N5(2), 0, 22800, "×　　　　％", {{22700, N5(0), "#,###", ""}, {24100, N5(1), "0.0", "", "×"}});
    row(7300, N5(5), 0, 22800, "×　　　　％", {{22700, N5(3), "#,###", ""}, {24100, N5(4), "0.0", "", "×"}});
    row(8000, N5(10), 250, 22500, "×    　％×      /1000",
        {{22400, N5(7), "#,###", ""}, {23400, N5(8), "0.0", "", "×"}, {24650, N5(9), "0.00", "", "×    　％×"}});
    // Field numbers do not follow the order of the rows: field 6 is printed below the row that
    // uses 7 to 10, and field 22 comes next. Check the index against the table when moving a row.
    textRow(8700, N5(6), s.text(e, 0));
    row(9400, N5(22), 0, 0, nullptr, {});
    row(10100, N5(13), 0, 22800, "×　　　　％", {{22700, N5(11), "#,###", ""}, {24000, N5(12), "0.00", "", "×"}});
    textRow(10800, N5(14), s.text(e, 1));
    row(11500, N5(17), 0, 22800, "×　1／", {{22700, N5(15), "#,###", ""}, {24200, N5(16), "##", "", "×　1／"}});
    textRow(12200, N5(18), s.text(e, 2));
    row(12900, N5(19), 250, 0, nullptr, {{22700, N5(20), "#,###", "円/㎡"}, {25100, N5(21), "0.0", ""}});
    row(13500, N5(23), 250, 0, nullptr, {{22700, N5(24), "#,###", "円/㎡"}, {25100, N5(25), "0.0", ""}});
    // This memo belongs to the middle block's table, not to the one the amount rows just used.
    s.item("修正理由", v.memo(b, 1));

    // The closing block by the case's division; nothing struck out.
    const int division = text::wholeNumber<int>(KELMAR::NullToZero(s.mainField("土地区分")).toDouble()).value_or(0);
    const char* c = "SO_S04_6";
    auto N6 = [&](int n) { return s.number(c, n); };
    const long ys[] = {15600, 16000, 16800, 17200, 18200, 18600};
    // Parallel to ys: entry i gives the field for the left and the right column on that line. For
    // i = 1 that is field 24 at 22700 and field 13 at 26700, both at y 16000.
    const int leftN[] = {20, 24, 19, 28, 5, 26}, rightN[] = {8, 13, 7, 27, 6, 25};
    for (int i = 0; i < 6; ++i) {
        // Every second line is set 500 further left than the one before it.
        const bool inner = i % 2 == 1;
        if (division == 1 || division == 3) s.right(inner ? 22700 : 23200, ys[i], plain(N6(leftN[i]), "#,###"));
        if (division == 2 || division == 3) s.right(inner ? 26700 : 27200, ys[i], plain(N6(rightN[i]), "#,###"));
    }
    s.finish();
}

}  // namespace income

// The form is not used here. It stays in the signature because the panel table stores the front
// and back printers as function pointers of this one type.
void PrintAS31(forms::Form*, const std::string& caseName, double caseNumber, const std::string& standardLand,
               int printMode) {
    income::printIndirectFront(income::kAS31, false, caseName, caseNumber, standardLand, printMode);
}
void PrintAF31(forms::Form*, const std::string& caseName, double caseNumber, const std::string& standardLand,
               int printMode) {
    income::printIndirectFront(income::kAF31, true, caseName, caseNumber, standardLand, printMode);
}
// Goes through the division lookup, so one call may print no page, one or two.
void PrintAS32(forms::Form*, const std::string& caseName, double caseNumber, const std::string& standardLand,
               int printMode) {
    income::printAS32(caseName, caseNumber, standardLand, printMode);
}
void PrintAF32(forms::Form*, const std::string& caseName, double caseNumber, const std::string& standardLand,
               int printMode) {
    income::printAF32(caseName, caseNumber, standardLand, printMode);
}

}  // namespace SO_JRI_PRN
