/*
 * Drives the golf-course report: a configuration table describes its pages and check questions, a
 * marking rule decides which pages may be ticked, and PrintColumn sends a ticked column to its
 * page printer. The marking methods all ask HasPageNumber, which reads the page-number list that
 * NumberPages fills; with the option box off that list doesn't matter. Most page printers pass a
 * template and its reader methods to printPage, which leaves the shared page handling to the base
 * screen.
 */
#include "print/factory_golf/SO_PRN_05.h"

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/settings.h"
#include "print/checks/page_checks.h"
#include "print/checks/page_status.h"
#include "store/navigation.h"
#include "store/page_values.h"

namespace {

// These captions head the 13 check questions below: 4 under the first, 2 under the second and 7
// under the third. A question added or removed also changes the 13 given in checkSheets.
constexpr const char* kG11Basic = "様式Ｇ－１－１\n「１　鑑定評価額\nの基本的事項」欄";
constexpr const char* kG11Values = "様式Ｇ－１－１\n「２　鑑定評価額等」欄";
constexpr const char* kG12 = "様式Ｇ－１－２\n「３　標準価格及び鑑定評価額\nの決定の理由の要旨」欄";

// The lambda fills in the two lists that follow the braces and then hands over the finished
// object, so the static can be const and is built only once.
const print::SeriesReportConfig& golfConfig() {
    static const print::SeriesReportConfig config = [] {
        print::SeriesReportConfig c{
            "SO_PRN_05",
            "評価書（ゴルフ場用地等）印刷",
            "  ゴルフ場用地等一覧",
            "ゴルフ場用地等",
            5,
            99,
            12,
            {{7, "G-1-1", "G-1-1", "表紙", " 【Ｇ-１-１】 "},
             {8, "G-1-2", "G-1-2", "標準公基鑑定", " 【Ｇ-１-２】 "},
             {9, "G-2-1", "G-2-1", "積算価格", " 【Ｇ-２-１】 "},
             {10, "G-2-2", "G-2-2", "比準・収益", " 【Ｇ-２-２】 "},
             {11, "G-3", "G-3", "標準地調書", " 【Ｇ-３】 "},
             // The check list's column tools keep the ids "ID_G-5全てﾁｪｯｸOn" / "Off".
             {12, "G-4", "G-5", "ﾁｪｯｸｼｰﾄ", " 【Ｇ-４】 "}},
            {"G-1-1", "G-2-1", "G-2-2", "G-2-3", "G-3", "AG-2", "G-4"},
            12,
            "AG-4　公示価格・基準地価格カード",
            {
                {kG11Basic, "「不動産鑑定業者の所在地」、「不動産鑑定業者の名称」\n及び「電話番号」欄の入力があるか。", "ある", "ない"},
                {kG11Basic, "「発行年月日」が、「１(9)実地調査日」より\n後の日付になっているか。", "なっている", "なっていない"},
                {kG11Basic, "「発行年月日」が、「１(8)鑑定評価日」より\n後の日付になっているか。", "なっている", "なっていない"},
                {kG11Basic, "「１(10)実地調査を行った不動産鑑定士」及び\n「１(10)実地調査を行った範囲」欄の入力があるか。", "ある", "ない"},
                {kG11Values, "「２(4)鑑定評価額」の「総額」欄は、様式Ｇ－１－２\nの「３(6)対象標準地の鑑定評価額の決定の理由」\nの「鑑定評価額」欄と一致しているか｡", "一致", "不一致"},
                {kG11Values, "「２(4)鑑定評価額」の「１㎡当たり価格」欄は、様式\nＧ－１－２の「３(6)対象標準地の鑑定評価額の決\n定の理由」の「単価」欄と一致しているか｡", "一致", "不一致"},
                {kG12, "「３(1)①　積算価格」の表示があるか又は様式\nＧ－２－１の「４(1)-5　積算価格を求めること\nができなかった理由」の入力があるか｡", "ある", "ない"},
                {kG12, "「３(1)②　比準価格」の表示があるか又は様式\nＧ－２－２の「４(2)カ　比準価格を求めること\nができなかった理由」の入力があるか｡", "ある", "ない"},
                {kG12, "「３(1)③　収益価格」の表示があるか又は様式\nG－２－２「４(3)⑧　収益価格を求めることが\nできなかった理由」の入力があるか。", "ある", "ない"},
                {kG12, "「３(3)標準価格」の入力があるか。", "ある", "ない"},
                {kG12, "「３(4)⑥公示価格等規（比）準額」の入力があるか。", "ある", "ない"},
                {kG12, "「３(6)鑑定評価額(単価)」の入力があるか。", "ある", "ない"},
                {kG12, "「３(7)地価変動率」の入力があるか。", "ある", "ない"},
            },
            {},
            13,
            9,
            forms::rgb(0, 0, 192),
            "(G-2-3)評価額の計算式を印字する",
            "(G-3)①番号～⑤区分を印刷しない",
            false,
            {{"SO_32", 1}, {"SO_33", 2}, {"SO_34", 3}, {"SO_35", 4}, {"SO_36", 5}, {"SO_37", 6}, {"SO_38", 7}, {"SO_39", 8},
             {"SO_H5", 9}},
            11,
            "G-3",
            "SO_H5",
            SO_KEISAN::CheckLandsGolf,
        };
        c.checkSheets = {{"Qv_G-4", 1, 13}};
        // The two cover figures both come from SO_38. The total is formatted without decimals, the
        // unit price with up to one.
        c.coverFigures = {{"SO_38", "鑑定評価額-総額", 7, "#,###"}, {"SO_38", "鑑定評価額-単価", 8, "#,###.#"}};
        return c;
    }();
    return config;
}

}  // namespace

SO_PRN_05::SO_PRN_05() : SeriesReportScreen(golfConfig()) {}

// The page-number cell of the land is looked up by its 標準地番号, so the rule never reads another
// land's numbers even where the two lists stand in another order.
bool SO_PRN_05::HasPageNumber(int col, int row) const {
    // With the option off every cell may be marked. This answer comes before the range tests, so
    // callers have to limit the column themselves, as the three marking methods do.
    if (!SSCheck1.checked()) return true;
    if (col <= 6 || row <= 0) return false;
    if (col > vaSpread2.MaxCols() || row > vaSpread1.MaxRows()) return false;
    const std::string number = vaSpread1.GetText(kColNumber, row);
    // The same row is tried first, then the whole list. If row 3 holds land 12 but row 3 of the
    // number list holds land 14 and row 5 land 12, the search ends with 5.
    int numbered = 0;
    if (row <= vaSpread2.MaxRows() && vaSpread2.GetText(kColNumber, row) == number) numbered = row;
    for (int y = 1; numbered == 0 && y <= vaSpread2.MaxRows(); ++y)
        if (vaSpread2.GetText(kColNumber, y) == number) numbered = y;
    // A land that isn't in the number list has no page numbers, so none of its pages may be marked
    // while the option is on.
    if (numbered == 0) return false;
    return QvGlobal::LeadingNumber(vaSpread2.GetText(col, numbered)) != 0;
}

// Only ever sets a mark. A page without a number keeps its present cell value, unlike in
// SetColumnMarks, which writes "0" there.
void SO_PRN_05::SetDefaultMark(int col, int row) {
    if (col < kColFirstPage || col > LastPageColumn()) return;
    if (HasPageNumber(col, row)) vaSpread1.SetText(col, row, "1");
}

void SO_PRN_05::SetColumnMarks(int col, bool on, int row) {
    if (col < kColFirstPage || col > LastPageColumn()) return;
    // Row 0 stands for the whole column: the loop then runs from 1 to the last row, while row 4
    // gives 4 to 4.
    const int first = row == 0 ? 1 : row, last = row == 0 ? vaSpread1.MaxRows() : row;
    for (int y = first; y <= last; ++y) vaSpread1.SetText(col, y, on && HasPageNumber(col, y) ? "1" : "0");
}

// Only the on and off columns act, and they rewrite all page cells of the row. Switching on also
// clears the pages that have no number, so the row ends up showing exactly the pages allowed.
void SO_PRN_05::vaSpread1_Click(int col, int row) {
    if (row < 1 || row > vaSpread1.MaxRows()) return;
    if (col == kColOn || col == kColOff)
        for (int c = kColFirstPage; c <= LastPageColumn(); ++c)
            vaSpread1.SetText(c, row, col == kColOn && HasPageNumber(c, row) ? "1" : "0");
}

// The counter belongs to the caller and runs on after this row. Starting from 10, column 7 gets 11
// and column 8 gets 12.
void SO_PRN_05::NumberPages(int row, int, bool numberCards, int& counter) {
    for (int c = 7; c <= vaSpread2.MaxCols(); ++c) {
        // A skipped card column is blanked and uses up no number, so the next column continues
        // without a gap.
        if (c == config().publicCardColumn && !numberCards) {
            vaSpread2.SetText(c, row, "");
            continue;
        }
        vaSpread2.SetText(c, row, std::to_string(++counter));
    }
}

void SO_PRN_05::CheckLand(const std::string& number) { SO_KEISAN::CheckReportGolf(this, number); }

// The status lives in a shared array that is set for one land at a time. It must be set before it
// is read, and returning it by value keeps the answer intact when the next land is processed.
std::array<std::int16_t, 27> SO_PRN_05::PageStatusOf(const std::string& number) {
    SO_KEISAN::SetPageStatusGolf(number);
    return SO_KEISAN::PageStatusGolf;
}

void SO_PRN_05::NavigateSeries(int seiriNumber, const std::string& number, forms::Form* caller) {
    SOU_SOUZO::NavigateGolfSeries(seiriNumber, number, caller);
}

// The cases repeat the column numbers of the configuration; a column without a case prints nothing
// and adds 0 pages.
int SO_PRN_05::PrintColumn(int col, int, const std::string& number, int duplex) {
    switch (col) {
    case 7: return PRN_G_1_1(number, duplex, true);
    case 8: return PRN_G_1_2(number, duplex, true);
    case 9: return PRN_G_2_1(number, duplex, true);
    case 10: return PRN_G_2_2(number, duplex, true);
    case 11: return PRN_G_3("ゴルフ場", number, duplex, true);
    case 12: return PRN_G_4(number, duplex, true);
    default: return 0;
    }
}

int SO_PRN_05::PRN_G_1_1(const std::string& number, int duplex, bool) {
    return printPage("Qv_G-1-1", "Ｇ-1-1", number, duplex, &SO_PRN_05::GET_SO_01, &SO_PRN_05::GET_SO_02);
}

// This page draws on six readers. SO_32 also feeds G-2-1, and SO_34 and SO_35 feed G-2-2, so a
// change in one of those readers affects two printed pages.
int SO_PRN_05::PRN_G_1_2(const std::string& number, int duplex, bool) {
    return printPage("Qv_G-1-2", "Ｇ-1-2", number, duplex,
                     &SO_PRN_05::GET_SO_32, &SO_PRN_05::GET_SO_34, &SO_PRN_05::GET_SO_35, &SO_PRN_05::GET_SO_36,
                     &SO_PRN_05::GET_SO_37, &SO_PRN_05::GET_SO_38);
}

int SO_PRN_05::PRN_G_2_1(const std::string& number, int duplex, bool) {
    return printPage("Qv_G-2-1", "Ｇ-2-1", number, duplex, &SO_PRN_05::GET_SO_32);
}

int SO_PRN_05::PRN_G_2_2(const std::string& number, int duplex, bool) {
    return printPage("Qv_G-2-2", "Ｇ-2-2", number, duplex, &SO_PRN_05::GET_SO_34, &SO_PRN_05::GET_SO_35);
}

// The kind controls only the content: for a word other than "ゴルフ場" the page is still printed, with
// just the land number in its heading. If the page can't be opened, nothing is written and the
// answer is 0.
int SO_PRN_05::PRN_G_3(const std::string& kind, const std::string& number, int duplex, bool) {
    if (!openPage("Qv_G-3", "Ｇ-3", duplex)) return 0;
    put("ヘッダ標準地番号", number);
    if (kind == "ゴルフ場") GET_SO_H5("Qv_G-3", number);
    return endPage(number);
}

int SO_PRN_05::PRN_G_4(const std::string& number, int duplex, bool) {
    return printCheckList(config().checkSheets, number, duplex);
}
