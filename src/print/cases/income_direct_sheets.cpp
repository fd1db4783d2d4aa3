// The direct-method income case sheets: AS-2-1 / AF-2-1 (front: buildings, zoning, the floor rows, the
// income block and the rental cases or the large-factory block) and AS-2-2 / AF-2-2 (back: the
// vacant-land and leasehold halves of expenses and income value, the half that does not apply
// struck out).
#include <string>

#include "core/base/general.h"
#include "core/common/calclib.h"
#include "core/common/file_settings.h"
#include "core/db/kelmar_db.h"
#include "output/print_engine.h"
#include "output/print_v7_text.h"
#include "print/cases/income_sheet_values.h"
#include "print/cases/income_sheets.h"
#include "print/cases/sheet_frame.h"
#include "platform/text/whole_number.h"

namespace SO_JRI_PRN {

namespace income {

// Front and back of one sheet name the same database file, SO_S01.MDB for AS and SO_S03.MDB for
// AF. The SO_S01_n and SO_S03_n table keys used further down follow the same split.
const SheetKind kAS21{"AS-2-1", "SO_S01.MDB", "収益直接マスタ", nullptr, 2100};
const SheetKind kAF21{"AF-2-1", "SO_S03.MDB", "収益直接マスタ", nullptr, 2100};
const SheetKind kAS22{"AS-2-2", "SO_S01.MDB", nullptr, nullptr, 2100};
const SheetKind kAF22{"AF-2-2", "SO_S03.MDB", nullptr, nullptr, 2100};

// "RC 5F 1B": the structure word, then the floors above and below ground when not zero.
std::string structureText(const std::string& word, double above, double below) {
    std::string s = word;
    // Each count is tested by itself and brings its own leading blank, so 5 above and 0 below add
    // only " 5F" to the word.
    if (above != 0) s += " " + plainNumber(above) + "F";
    if (below != 0) s += " " + plainNumber(below) + "B";
    return s;
}

// For 市街化区域 the area name drops out and the use stands alone. With another area both are printed,
// the area first.
std::string zoningText(const std::string& area, const std::string& use) {
    return PRINT_V7::SameWord(area, "市街化区域") ? use : area + " " + use;
}

// "○駐車場1～3": the parking mark, the kind of floor and its floor range.
std::string floorRowText(bool parking, const std::string& kind, double first, double last) {
    std::string s = (parking ? "○" : "") + kind + plain(first, "#");
    // The range mark needs both ends. A row with a single floor number therefore gets no dangling
    // ～.
    if (first != 0 && last != 0) s += "～";
    return s + plain(last, "#");
}

// Draws both front sheets in one pass. The af flag picks the tables, the column indexes and the x
// positions together, because the same item often sits at a different index on AS and AF: the
// first structure word is text 7 on AS and text 2 on AF. A new or moved column has to be followed
// in both arms of each conditional.
void printDirectFront(const SheetKind& kind, bool af, forms::Form*, const std::string& caseName, double caseNumber,
                      const std::string& standardLand, int printMode) {
    CaseSheet s(kind, SheetArgs{caseName, caseNumber, standardLand, "", printMode});
    // When begin refuses, the function leaves before anything is drawn and without calling finish.
    if (!s.begin()) return;
    IncomeValues v(s);
    if (af) MduPrint_V7::SetPen(s.page(), 0, 30, 0);
    caseNameHeader(s);
    const char* s1 = af ? "SO_S03_1" : "SO_S01_1";
    const char* s2 = af ? "SO_S03_2" : "SO_S01_2";
    const char* s3 = af ? "SO_S03_3" : "SO_S01_3";
    // Numbers and texts are addressed by position, and the two series are counted apart: on AS,
    // T1(1) is the その他1 remark while N1(1) is a figure printed beside the zoning entries.
    auto N1 = [&](int n) { return s.number(s1, n); };
    auto T1 = [&](int n) { return s.text(s1, n); };
    auto N3 = [&](int n) { return s.number(s3, n); };

    // A null 土地区分 becomes 0, and so does a value that wholeNumber cannot convert. Below, 1 ticks
    // the vacant-land box, 2 the leasehold box and 3 both; 0 or another value ticks neither.
    const int division = text::wholeNumber<int>(KELMAR::NullToZero(s.mainField("土地区分")).toDouble()).value_or(0);
    const long vacantX = af ? 15000 : 15100, leaseX = af ? 17700 : 17800;
    if (division == 1 || division == 3) s.tick(vacantX, 1800);
    if (division == 2 || division == 3) s.tick(leaseX, 1800);

    // Buildings, zoning, plot and road.
    const long useX = af ? 4000 : 3900;
    const int useNarrow = af ? 180 : 200;
    s.left(useX, 3500, T1(af ? 0 : 5), useNarrow, 14);
    {
        // The most effective building's use decides the font of the main table's 用途.
        const bool narrow = QvGlobal::SjisByteLength(T1(af ? 1 : 6)) > 14;
        // A full-width character counts as two bytes in Shift_JIS, so seven of them (14 bytes)
        // keep the default font and an eighth narrows it. The length of the main table's own text
        // plays no part here.
        if (narrow) s.font(useNarrow);
        s.left(useX, 4100, KELMAR::NullToText(s.mainField("用途")).toText());
        s.defaultFont();
    }
    s.right(9700, 3500, printed(N1(6), "#,##0.00"));
    s.right(9700, 4100, printed(N1(7), "#,##0.00"));
    const long structureX = af ? 4100 : 3900;
    s.left(structureX, 4700, structureText(T1(af ? 2 : 7), N1(8), N1(9)));
    s.left(structureX, 5300, structureText(T1(af ? 3 : 8), N1(10), N1(11)));
    // The pattern has a fixed digit before the point, so the zero test is what keeps the place
    // empty for a structure without an area.
    if (N1(12) != 0) s.right(9700, 4700, plain(N1(12), "#,##0.00"));
    if (N1(13) != 0) s.right(9700, 5300, plain(N1(13), "#,##0.00"));
    s.left(11800, 3500, zoningText(T1(af ? 4 : 9), T1(af ? 5 : 10)), 250, 16);
    s.left(11800, 3800, PRINT_V7::OtherOrValue(T1(af ? 6 : 11), T1(af ? 7 : 12)), 260, 14);
    s.left(11800, 4100, PRINT_V7::BlankIfNone(dao::Variant(T1(af ? 8 : 13))));
    s.right(af ? 15700 : 15600, af ? 3900 : 3500, printed(N1(14), "#"));
    if (!af) s.right(15600, 4000, printed(N1(1), "#"));
    s.right(af ? 19000 : 18500, 3500, printed(N1(15), "#"));
    s.right(af ? 19000 : 18500, af ? 4000 : 4100, printed(N1(16), "#"));
    s.right(af ? 13400 : 13600, af ? 5100 : 4700, printed(N1(17), "#,##0.00"));
    if (!af) {
        // A font setting stays in force until defaultFont, so each change here is closed again
        // before the next item; a missing reset would carry the size into the lines that follow.
        s.font(260);
        s.right(12500, 5300, printed(N1(18), "0.0"));
        s.right(13700, 5300, printed(N1(19), "0.0"));
        s.defaultFont();
    }
    // On AF the 280 setting covers the text and both figures up to defaultFont below. AS prints
    // the same three in the default font.
    if (af) s.font(280);
    s.left(15500, 5000, T1(af ? 9 : 14));
    s.right(16800, 5300, printed(N1(af ? 18 : 20), "0.0"));
    s.right(af ? 19100 : 18400, 5300, printed(N1(af ? 19 : 21), "0.0"));
    s.defaultFont();
    s.item(af ? "その他" : "その他1", af ? v.memo(s1, 10) : T1(1));
    if (!af) {
        s.font(280);
        s.right(23600, 2900, printed(N1(22), "0.0"));
        s.defaultFont();
    }
    s.item(af ? "ﾚﾝﾀﾌﾞﾙ" : "レンタブル1", af ? v.memo(s1, 11) : T1(16));
    if (!af) s.item("最有効理由1", T1(15));

    // Floor rows of the most effective building.
    const int rows = af ? 10 : 8;
    // Rows are counted from 1 and stand 600 apart: row 1 at 7700, the last AS row (8) at 11900 and
    // the last AF row (10) at 13100. Grid columns are also counted from 1, with text and numbers
    // in one series: column 2 is the kind of floor, the others used here are numbers.
    for (int r = 1; r <= rows; ++r) {
        const long y = 7700 + 600L * (r - 1);
        auto cell = [&](int c) { return v.gridNumber(s3, r, c); };
        s.left(2000, y, floorRowText(cell(1) == 1, v.gridText(s3, r, 2), cell(3), cell(4)), 190, 7);
        s.right(af ? 4500 : 5500, y, printed(cell(5), "#,##0.00"));
        s.right(af ? 6000 : 6900, y, printed(cell(6), "##0.0"));
        s.right(af ? 7800 : 9400, y, printed(cell(7), "#,##0.00"));
        // Column 8 is printed for the first seven rows only, so row 8 on AS and rows 8 to 10 on AF
        // leave this place empty.
        if (r <= 7) s.right(af ? 11500 : 13400, y, printed(cell(8), "#,###"));
        s.right(af ? 15500 : 17300, y, printed(cell(9), "#,###"));
        if (af) {
            // The mark is joined to the figure, so a zero has to be skipped or 保 or 権 would stand
            // there alone. AS has no marks and instead stacks the two figures in one cell, 150
            // above and 100 below the row's own height.
            if (cell(10) != 0) s.right(17500, y, "保 " + printed(cell(10), "0.0"));
            if (cell(11) != 0) s.right(19400, y, "権 " + printed(cell(11), "0.0"));
        } else {
            s.right(19400, y - 150, printed(cell(10), "0.0"));
            s.right(19400, y + 100, printed(cell(11), "0.0"));
        }
        s.right(af ? 23500 : 24000, y, printed(cell(12), "#,###"));
        s.right(af ? 27500 : 27800, y, printed(cell(13), "#,###"));
    }

    // Income block.
    if (!af) {
        s.font(260);
        s.right(7300, 12800, printed(N3(0), "#,###"));
        s.right(10500, 12800, printed(N3(1), "#,###"));
        s.right(7300, 14000, printed(N3(2), "#,###"));
        // The sign is part of the printed text, so the zero test keeps a lone ％ off the sheet.
        if (N3(3) != 0) s.right(8700, 14000, printed(N3(3), "0.00") + "％");
        s.right(10500, 14000, printed(N3(4), "#,###"));
        s.right(7300, 15000, printed(N3(5), "#"));
        s.right(10400, 15000, printed(N3(6), "0.00"));
        s.right(7300, 15600, printed(N3(7), "#,###"));
        s.right(8700, 15600, printed(N3(8), "0.0000"));
        s.right(10500, 15600, printed(N3(9), "#,###"));
        s.item("その他の収入1", s.text(s3, 0));
        s.right(10500, 17100, printed(N3(10), "#,###"));
        // Column 16 is printed above column 15 here; the column order is not the order on the
        // page.
        s.right(10500, 18200, printed(N3(16), "#,###"));
        s.right(9600, 18800, printed(N3(15), "#,###"));
        s.defaultFont();
    } else {
        // Each AF line hangs on its result: column 1, 4 or 9. If the result is 0, its operands and
        // the × and ＝ text are left out too, even when the operands themselves hold values.
        if (N3(1) != 0) {
            s.left(7000, 13900, "×  　12カ月　＝");
            s.right(6800, 13900, printed(N3(0), "#,###"));
            s.right(11600, 13900, printed(N3(1), "#,###"));
        }
        if (N3(4) != 0) {
            s.left(7000, 14900, "×　　　　％　＝");
            s.right(6800, 14900, printed(N3(2), "#,###"));
            s.right(8400, 14900, printed(N3(3), "0.00"));
            s.right(11600, 14900, printed(N3(4), "#,###"));
        }
        // The two figures at 15800 belong to this calculation as well and vanish with it when
        // column 9 is 0.
        if (N3(9) != 0) {
            s.right(9000, 15800, printed(N3(5), "#"));
            s.right(12100, 15800, printed(N3(6), "0.00"));
            s.left(7000, 16600, "×　　　　　　＝");
            s.right(6800, 16600, printed(N3(7), "#,###"));
            s.right(8700, 16600, printed(N3(8), "0.0000"));
            s.right(11600, 16600, printed(N3(9), "#,###"));
        }
        s.item("その他収入", s.text(s3, 0));
        s.right(11600, 17600, printed(N3(10), "#,###"));
        s.right(11600, 18400, printed(N3(12), "#,###"));
        s.right(10800, 18800, printed(N3(13), "#,###"));
    }

    // Lower right block.
    auto N2 = [&](int n) { return s.number(s2, n); };
    if (!af) {
        // The three rental cases lie in s2 as blocks 14 columns apart, starting at 4, 18 and 32.
        // Within a block the offsets 0 to 6, 8 and 9 are printed, so the third case ends at column
        // 41 and the two closing figures follow at 42 and 43. The locations are texts in an order
        // of their own: case 1 takes text 4, case 2 text 1 and case 3 text 3.
        const int textN[] = {4, 1, 3}, base[] = {4, 18, 32};
        const long top[] = {15000, 16500, 18000};
        for (int i = 0; i < 3; ++i) {
            const int b = base[i];
            const long y0 = top[i];
            s.item("所在" + std::to_string(i + 1), s.text(s2, textN[i]));
            s.right(16200, y0, printed(N2(b), "#,###"));
            s.right(16200, y0 + 700, printed(N2(b + 1), "#,###"));
            s.font(280);
            s.right(18200, y0 + 700, printed(N2(b + 2), "0.0"));
            s.right(19200, y0 + 200, printed(N2(b + 3), "0.0"));
            s.right(20300, y0 + 700, printed(N2(b + 4), "0.0"));
            s.right(21300, y0 + 700, printed(N2(b + 5), "0.0"));
            // Columns 200, 201 and 202 hold one flag per case. A flag of 1 puts "－" in place of
            // the figure at offset 6, ending 200 further left than the figure would.
            if (N2(200 + i) == 1) s.right(22100, y0 + 700, "－");
            else s.right(22300, y0 + 700, printed(N2(b + 6), "0.0"));
            s.defaultFont();
            s.right(24300, y0, printed(N2(b + 8), "#,###"));
            s.right(24200, y0 + 700, printed(N2(b + 9), "#,###"));
        }
        s.right(27100, 15800, printed(N2(42), "#,###"));
        s.right(26900, 17100, printed(N2(43), "#,###"));
    } else {
        s.left(15200, 13900, s.text(s2, 0));
        // The four figures from left to right come from columns 4, 2, 3 and 5.
        s.right(17000, 15800, printed(N2(4), "#,###"));
        s.right(19000, 15800, printed(N2(2), "#,###"));
        s.right(21000, 15800, printed(N2(3), "#,###"));
        s.right(23000, 15800, printed(N2(5), "#,###"));
        s.right(22800, 15400, printed(N2(8), "###") + "階");
        s.right(18500, 16600, printed(N2(0), "#,###"));
        s.right(22500, 16600, printed(N2(1), "#,###"));
        s.right(27000, 15700, printed(N2(6), "#,###"));
        s.right(27000, 16600, printed(N2(7), "#,###"));
        s.item("補正内訳", v.memo(s2, 1));
    }
    s.finish();
}

// The back sheet's halves: left (更地等) and right (借地権等) positions of one value.
struct Half {
    // False selects the left half, true the right one.
    bool right;
    long at(long left, long rightPos) const { return right ? rightPos : left; }
    // Needed where the two halves keep the same item in different columns: of(22, 28) reads 22 for
    // the left half and 28 for the right one. Items read with a plain index are common to both
    // halves.
    int of(int left, int rightN) const { return right ? rightN : left; }
};

// An amount row: "－" where the amount would end when it is 0, else the amount and its operands.
void as22Expenses(CaseSheet& s, const Half& h) {
    // The expense and building rows mostly read the same columns for either half, so with both
    // halves in use the same figures appear twice. The halves part at the 5300 and 5800 rows, in
    // the totals and in the closing block, where the columns come from h.of.
    const char* e = "SO_S01_5";
    auto N = [&](int n) { return s.number(e, n); };
    // Down to the building rows, the right half is the left one moved by 10800: 8900 becomes 19700
    // and 16800 becomes 27600. The closing block is moved by 13100 instead, so a new position must
    // use the shift of its own block.
    const long amountX = h.at(8900, 19700), op1 = h.at(12700, 23500), op2 = h.at(14500, 25300),
               op3 = h.at(16800, 27600);
    auto amount = [&](long y, double v) {
        // The result tells the caller whether to print the operands. A zero amount shows only the
        // dash, without a formula beside it.
        if (v == 0) {
            s.right(amountX, y, "－");
            return false;
        }
        s.right(amountX, y, plain(v, "#,##0"));
        return true;
    };
    // Each operand right-aligned at its column, narrowed where a long figure would run into the
    // column before it.
    auto roomBefore = [&](long x) { return x == op3 ? op3 - op2 - 60 : x == op2 ? op2 - op1 - 60 : op1 - amountX - 100; };
    // The sign after the figure is part of the right-aligned text, so x is where the sign ends,
    // not the last digit. The room is 3700 at op1, 1740 at op2 (14500 - 12700 - 60) and 2240 at
    // op3 (16800 - 14500 - 60), the same in both halves. roomBefore treats an x other than op2 or
    // op3 as op1.
    auto operand = [&](long x, long y, double v, const char* pattern, const char* after) {
        if (v != 0) s.right(x, y, printed(v, pattern) + after, roomBefore(x));
    };
    if (amount(3800, N(2))) {
        operand(op1, 3800, N(0), "#,###", "　×");
        operand(op2, 3800, N(1), "0.0", "　％");
    }
    if (amount(4300, N(5))) {
        operand(op1, 4300, N(3), "#,###", "　×");
        operand(op2, 4300, N(4), "0.0", "　％");
    }
    // The only row with three operands: a base in column 7, a percentage in column 8 and a rate
    // per 1000 in column 9.
    if (amount(4800, N(10))) {
        operand(op1, 4800, N(7), "#,###", "　×");
        operand(op2, 4800, N(8), "0.0", " ％ ×");
        operand(op3, 4800, N(9), "0.00", "　／ 1000");
    }
    // Each of these two rows belongs to one half. The left prints column 6 with its text at 5300
    // and a dash at 5800; the right prints a dash at 5300 and column 27 at 5800.
    if (!h.right) {
        amount(5300, N(6));
        s.left(9700, 5300, s.text(e, 0));
        s.right(amountX, 5800, "－");
    } else {
        s.right(amountX, 5300, "－");
        s.right(amountX, 5800, N(27) == 0 ? "－" : plain(N(27), "#,###"));
    }
    if (amount(6300, N(13))) {
        operand(op1, 6300, N(11), "#,###", "　×");
        operand(op2, 6300, N(12), "0.00", " ％");
    }
    amount(6800, N(14));
    s.left(h.at(9700, 20500), 6800, s.text(e, 1));
    if (amount(7300, N(17))) {
        operand(op1, 7300, N(15), "#,###", "　×");
        // Column 16 is a divisor, shown as "１ ／ n". At 0 the fraction is left out and the base
        // stands alone.
        if (N(16) != 0) s.right(op2, 7300, " １ ／ " + printed(N(16), "#,###"), roomBefore(op2));
    }
    if (amount(7800, N(20))) {
        operand(op1, 7800, N(18), "#,###", "　×");
        operand(op2, 7800, N(19), "0.00", "　％");
    }
    amount(8300, N(21));
    s.left(h.at(9800, 20600), 8300, s.text(e, 2));
    // Totals.
    s.right(h.at(12300, 23100), 9300, plain(N(h.of(22, 28)), "#,##0"));
    s.right(h.at(16100, 26900), 9300, printed(N(h.of(23, 26)), "#,###"));
    s.right(h.at(16500, 27300), 8900, printed(N(h.of(24, 25)), "0.0"));
    // Buildings.
    const char* b = "SO_S01_4";
    auto B = [&](int n) { return s.number(b, n); };
    s.right(h.at(8900, 19700), 10200, printed(B(11), "#,###"));
    s.right(h.at(11700, 22500), 10300, printed(B(8), "#,###"));
    s.right(h.at(14100, 24900), 10300, printed(B(9), "#,##0.00"));
    s.right(h.at(16600, 27400), 10300, printed(B(10), "0.00"));
    s.right(h.at(8900, 19700), 11300, printed(B(16), "0.0000"));
    s.right(h.at(11300, 22100), 11300, printed(B(12), "0.0000"));
    s.right(h.at(12600, 23400), 11300, printed(B(13), "#,###"));
    s.right(h.at(14400, 25200), 11300, printed(B(14), "0.0000"));
    s.right(h.at(15700, 26500), 11300, printed(B(15), "#,###"));
    s.right(h.at(12300, 23100), 12300, printed(B(17), "#,###"));
    s.right(h.at(16100, 26900), 12300, printed(B(18), "#,###"));
    // Closing block.
    const char* c = "SO_S01_6";
    auto C = [&](int n) { return s.number(c, n); };
    const long total = h.at(14400, 27500);
    // The left half counts its columns up from 0 while the right half counts down from 18, so each
    // pair adds up to 18 as far as 5 and 13. After that the pattern ends (7 and 12, 8 and 21), and
    // the pairs have to be taken as written.
    s.right(total, 15200, plain(C(h.of(0, 18)), "#,##0"));
    s.right(total, 15700, plain(C(h.of(1, 17)), "#,##0"));
    s.right(total, 16200, plain(C(h.of(2, 16)), "#,##0"));
    s.right(total, 16700, plain(C(h.of(3, 15)), "#,##0"));
    const double land = C(h.of(4, 14));
    s.right(total, 17200, plain(land, "#,##0"));
    // A negative land figure is still printed, but the lines derived below it stay blank. Zero
    // goes on. The return ends this half only; the other half and the bottom rows are printed by
    // their own calls.
    if (land < 0) return;
    s.right(h.at(11200, 24300), 18000, plain(C(h.of(5, 13)), "#,##0"));
    s.right(h.at(13800, 26900), 18000, plain(C(h.of(7, 12)), "#,##0"));
    s.right(h.at(11300, 24400), 18500, plain(C(h.of(8, 21)), "0.0"));
    if (C(h.of(9, 19)) > 0) s.right(h.at(11300, 24400), 18900, plain(C(h.of(9, 19)), "#,##0"));
    s.right(h.at(13800, 26900), 18900, plain(C(h.of(10, 20)), "#,##0"));
}

// One half of the AF back sheet, with income rows above the expenses. Unlike on AS, units and ×
// signs are drawn as separate texts at fixed columns, so each must be skipped along with its
// figure. The right half lies 10700 further right, and 13100 in the closing block.
void af22Half(CaseSheet& s, const Half& h) {
    const char* e = "SO_S03_4";
    auto N = [&](int n) { return s.number(e, n); };
    const long amountX = h.at(8900, 19600), yenX = h.at(9000, 19700), op1X = h.at(11900, 22600),
               unitX = h.at(12000, 22700), timesX = h.at(13000, 23700), restX = h.at(13500, 24200);
    // Income rows.
    auto incomeAmount = [&](long y, double v) {
        // As in the AS expenses, false means that only a dash was drawn and the formula is to be
        // skipped. The unit 円 goes with a real amount only.
        if (v == 0) {
            s.right(amountX, y, "－");
            return false;
        }
        s.right(amountX, y, printed(v, "#,##0"));
        s.left(yenX, y, "円");
        return true;
    };
    auto op1 = [&](long y, double v, const char* pattern, const char* unit) {
        if (v == 0) return;
        s.right(op1X, y, printed(v, pattern));
        s.left(unitX, y, unit);
    };
    if (incomeAmount(3900, N(25))) {
        op1(3900, N(28), "#,##0", "円／㎡");
        s.right(h.at(15000, 25700), 3900, printed(N(29), "#,##0.00"));
        if (N(29) != 0) {
            s.left(timesX, 3900, "×");
            s.left(h.at(15100, 25800), 3900, "㎡");
        }
    }
    if (incomeAmount(4400, N(18))) {
        op1(4400, N(31), "#,##0", "円");
        // The fraction depends on its divisor in column 39, and the factor in column 40 appears
        // only behind it. With 3, 12 and 5 in columns 38 to 40 the text reads "3 ／ 12 × 5.0"; with
        // column 40 at 0 it stops after 12.
        if (N(39) != 0) {
            std::string t = printed(N(38), "#") + " ／ " + printed(N(39), "#");
            if (N(40) != 0) t += " × " + printed(N(40), "0.0");
            s.left(timesX, 4400, "×");
            s.left(restX, 4400, t);
        }
    }
    if (incomeAmount(5000, N(19))) {
        op1(5000, N(32), "#,##0", "円");
        if (N(34) != 0) {
            s.left(timesX, 5000, "×");
            s.left(restX, 5000, printed(N(33), "0.00") + " × 1 ／ " + printed(N(34), "#"));
        }
    }
    if (incomeAmount(5600, N(20))) {
        op1(5600, N(35), "#,##0", "円");
        if (N(37) != 0) {
            s.left(timesX, 5600, "×");
            s.left(restX, 5600, printed(N(36), "0.00") + " × 1 ／ " + printed(N(37), "#"));
        }
    }
    // The halves treat a zero here differently: the right one writes the dash through
    // incomeAmount, while the left one writes no dash and only drops the unit.
    if (!h.right) {
        s.right(amountX, 6200, printed(N(26), "#,##0"));
        if (N(26) != 0) s.left(yenX, 6200, "円");
    } else {
        incomeAmount(6200, N(26));
    }
    // Expense rows.
    auto amount = [&](long y, double v) {
        // The same contract as incomeAmount, but the figure is formatted by plain instead of
        // printed.
        if (v == 0) {
            s.right(amountX, y, "－");
            return false;
        }
        s.right(amountX, y, plain(v, "#,##0"));
        s.left(yenX, y, "円");
        return true;
    };
    auto base = [&](long y, double v) {
        if (v == 0) return;
        s.right(op1X, y, printed(v, "#,###"));
        s.left(unitX, y, "円");
    };
    auto rest = [&](long y, const std::string& t) {
        // The × belongs to the text after it, so an empty text must draw neither.
        if (t.empty()) return;
        s.left(timesX, y, "×");
        s.left(restX, y, t);
    };
    if (amount(6800, N(2))) {
        base(6800, N(0));
        if (N(1) != 0) rest(6800, printed(N(1), "0.0") + " ％");
    }
    if (amount(7400, N(5))) {
        base(7400, N(3));
        if (N(4) != 0) rest(7400, printed(N(4), "0.0") + " ％");
    }
    if (amount(7900, N(10))) {
        base(7900, N(7));
        // With 70 in column 8 and 14 in column 9 the text becomes "70.0 ％ × 14 ／ 1000". If column
        // 8 is 0 only "14 ／ 1000" remains, and rest supplies the × in front.
        std::string t;
        if (N(8) != 0) t += printed(N(8), "0.0") + " ％ × ";
        if (N(9) != 0) t += printed(N(9), "#") + " ／ 1000";
        rest(7900, t);
    }
    if (!h.right) {
        amount(8500, N(6));
        s.left(10200, 8500, s.text(e, 0));
        s.right(amountX, 9100, "－");
    } else {
        s.right(amountX, 8500, "－");
        amount(9100, N(27));
    }
    if (amount(9800, N(13))) {
        base(9800, N(11));
        if (N(12) != 0) rest(9800, printed(N(12), "0.00") + " ％");
    }
    amount(10400, N(14));
    s.left(h.at(10200, 20900), 10400, s.text(e, 1));
    if (amount(11000, N(17))) {
        base(11000, N(15));
        if (N(16) != 0) rest(11000, "１ ／ " + printed(N(16), "#,###"));
    }
    amount(11600, N(21));
    s.left(h.at(10200, 20900), 11600, s.text(e, 2));
    // The right half keeps its totals in reverse order: 22, 24 and 23 on the left answer to 43, 41
    // and 42 on the right.
    s.right(h.at(13000, 23700), 12200, plain(N(h.of(22, 43)), "#,##0"));
    s.right(h.at(16600, 27300), 12200, printed(N(h.of(24, 41)), "0.0"));
    s.right(h.at(16100, 26800), 13200, printed(N(h.of(23, 42)), "#,###"));
    // Closing block.
    const char* c = "SO_S03_5";
    auto C = [&](int n) { return s.number(c, n); };
    s.right(h.at(14300, 27400), 15400, printed(C(h.of(0, 8)), "#,###"));
    s.right(h.at(14300, 27400), 16300, printed(C(h.of(1, 7)), "#,###"));
    const double land = C(h.of(2, 6));
    s.right(h.at(11200, 24300), 17200, printed(land, "#,###"));
    s.right(h.at(14000, 27100), 17200, printed(C(h.of(22, 21)), "#,###"));
    // As on AS-2-2, a land figure below 0 ends the half here, after the 17200 row has been printed
    // in full.
    if (land < 0) return;
    s.right(h.at(14200, 27300), 18100, printed(C(h.of(3, 11)), "0.0"));
    if (C(h.of(4, 9)) > 0) s.right(h.at(11200, 24300), 18800, printed(C(h.of(4, 9)), "#,###"));
    s.right(h.at(14000, 27100), 18800, printed(C(h.of(5, 10)), "#,###"));
}

// These rows run across both halves, so they are printed once per sheet, whichever halves apply.
void as22Bottom(CaseSheet& s) {
    const char* b = "SO_S01_4";
    auto B = [&](int n) { return s.number(b, n); };
    s.right(11400, 13000, printed(B(0), "0.0"));
    s.right(11400, 13500, printed(B(1), "#"));
    s.right(11400, 14000, printed(B(2), "#"));
    s.right(19500, 13000, plain(B(4), "0.0"));
    s.right(19500, 13500, printed(B(5), "#"));
    s.right(19500, 14000, printed(B(6), "#"));
    s.right(27500, 13000, printed(B(3), "0.0"));
    // The correction rate for the non-income period: a percentage or the rate itself by the setting.
    const double rate = B(7);
    // With option 49 set to 1, a rate of 0.95 is printed as 95.00; otherwise it is printed as
    // 0.9500 and the text of Label148 is emptied.
    if (core::fileSettings().Set01Options[49] == 1) {
        s.right(27500, 13500, printed(CALCLIB::RoundByMode(rate * 100, 1, -2), "0.00"));
    } else {
        s.item("Label148", "");
        s.right(27500, 13500, printed(rate, "0.0000"));
    }
}

void printDirectBack(const SheetKind& kind, bool af, const std::string& caseName, double caseNumber,
                     const std::string& standardLand, int printMode) {
    CaseSheet s(kind, SheetArgs{caseName, caseNumber, standardLand, "", printMode});
    if (!s.begin()) return;
    // The pen is set on the page only after begin has succeeded, and here for both sheets; the
    // front sets it for AF alone.
    MduPrint_V7::SetPen(s.page(), 0, 30, 0);
    caseNameHeader(s);
    const int division = text::wholeNumber<int>(KELMAR::NullToZero(s.mainField("土地区分")).toDouble()).value_or(0);
    const long upperLow = af ? 14100 : 12700, upperHigh = af ? 3800 : 3200;
    // The strokes go through the half that does not apply: division 1 crosses out the right side
    // (x from 17300 to 28000), division 2 the left (6600 to 17300). Each half gets two strokes,
    // one through the upper rows and one through the closing block. Division 3 gets none.
    if (division == 1) {
        s.line(17300, upperLow, 28000, upperHigh);
        s.line(21100, 19300, 28000, 15100);
    } else if (division == 2) {
        s.line(6600, upperLow, 17300, upperHigh);
        s.line(8100, 19300, 14900, 15100);
    }
    // The tests mirror the strokes above, so a half is either filled or struck out for divisions 1
    // to 3. Another value gives neither strokes nor halves, though AS still prints its bottom
    // rows.
    const bool left = division == 1 || division == 3, right = division == 2 || division == 3;
    if (af) {
        if (left) af22Half(s, {false});
        if (right) af22Half(s, {true});
    } else {
        if (left) as22Expenses(s, {false});
        if (right) as22Expenses(s, {true});
        as22Bottom(s);
    }
    s.finish();
}

}  // namespace income

void PrintAS21(forms::Form* form, const std::string& caseName, double caseNumber, const std::string& standardLand,
               int printMode) {
    // The kind and the flag must agree: the kind names the database file and the flag picks the
    // table names and positions that belong to it. The same holds for the three calls below.
    income::printDirectFront(income::kAS21, false, form, caseName, caseNumber, standardLand, printMode);
}
void PrintAF21(forms::Form* form, const std::string& caseName, double caseNumber, const std::string& standardLand,
               int printMode) {
    income::printDirectFront(income::kAF21, true, form, caseName, caseNumber, standardLand, printMode);
}
void PrintAS22(forms::Form*, const std::string& caseName, double caseNumber, const std::string& standardLand,
               int printMode) {
    income::printDirectBack(income::kAS22, false, caseName, caseNumber, standardLand, printMode);
}
void PrintAF22(forms::Form*, const std::string& caseName, double caseNumber, const std::string& standardLand,
               int printMode) {
    income::printDirectBack(income::kAF22, true, caseName, caseNumber, standardLand, printMode);
}

}  // namespace SO_JRI_PRN
