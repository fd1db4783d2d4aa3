// The worksheet on the headless backend: rows computed as the user types them, the breakdown and
// variation-rate dialogs, sorts and search, what SO_OPT_11.MDB keeps, and the faults the save, the
// conversion, the comparison sheet and the long loops must not have.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <random>

#include "opinion/SO_OPT_11_1.h"
#include "opinion/SO_OPT_11_dialogs.h"
#include "opinion_fixture.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/shell/trash.h"
#include "support/store_dump.h"
#include "support/fault_run.h"
#include "support/replace_faults.h"
#include "platform/shell/replacement.h"
#include "platform/shell/file_faults.h"
#include "platform/shell/safe_file.h"
#include "core/db/work_files.h"
#include "store/page_databases.h"

using namespace opinion_testing;

namespace {
class Worksheet : public WorksheetFixture {};
}  // namespace

TEST_F(Worksheet, PublishedRowTakesItsPriceAndGivesTheFirstOpinionPrice) {
    auto& s = open();
    type(2, 1, "101");
    type(18, 1, "公");
    type(19, 1, "世田谷");
    type(20, 1, "5");
    type(21, 1, "3");
    EXPECT_EQ(at(22, 1), "12.3");
    EXPECT_EQ(at(23, 1), "100.0");
    EXPECT_EQ(at(24, 1), "100.0");
    EXPECT_EQ(at(25, 1), "12.0");  // 千円単位四捨五入
    EXPECT_EQ(at(7, 1), "12.0");   // a 公示地's this-year price is its first opinion price
    EXPECT_EQ(at(69, 1), "35.60000000");
    // The site factors went to the comparison sheet's store, converted.
    dao::Database h = dao::Database::open(folder() + "/SO_OPT_11_H.MDB");
    auto rs = h.openRecordset("SELECT 内容 FROM サブテーブル WHERE 標準地番号 = '101' AND 項目名 = '区域'");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[0].toText(), "非線引区域");
    // 上３桁四捨五入: 210.5 x 100/98 x 1.023 = 219,736 yen -> 220,000.
    s.Option3[0].setValue(true);
    type(2, 2, "102");
    type(18, 2, "鑑");
    type(22, 2, "210.5");
    type(23, 2, "98");
    type(24, 2, "102.3");
    EXPECT_EQ(at(25, 2), "220.0");
    // A kind that is neither 公 nor 基 is never looked up, and "-" takes the row above's kind.
    type(2, 3, "103");
    type(18, 3, "-");
    EXPECT_EQ(at(18, 3), "鑑");
}

// 予想売買価格 under 上3桁四捨五入(千円単位): this year's 12.5 thousand yen times 1.1 is 13.75, kept as
// 14 thousand yen (not 13.8, three figures of the yen value), and 予想／本年 follows the kept price.
TEST_F(Worksheet, ExpectedSaleKeepsWholeThousandYenWithThreeFigures) {
    auto& s = open();
    s.Option7[1].setValue(true);
    s.ImNumber1[1].setValue(1.1);
    type(2, 1, "101");
    type(18, 1, "鑑");
    type(7, 1, "12.5");
    EXPECT_EQ(at(12, 1), "14.0");
    EXPECT_EQ(at(13, 1), "112.0");
    s.Option7[0].setValue(true);
    s.KEISAN(0, 1);
    EXPECT_EQ(at(12, 1), "13.8");
    EXPECT_EQ(at(13, 1), "110.4");
}

TEST_F(Worksheet, ChildRowsTakeTheirBaseAndTheLocationCorrection) {
    auto& s = open();
    method("相乗小数点1位");
    type(2, 1, "102");
    type(18, 1, "鑑");
    type(22, 1, "220");
    EXPECT_EQ(at(25, 1), "220.0");
    type(2, 2, "201");
    type(27, 2, "102");
    EXPECT_EQ(at(28, 2), "220.0");
    type(30, 2, "5");
    type(32, 2, "-3");
    type(34, 2, "2");
    EXPECT_EQ(at(35, 2), "103.9");
    EXPECT_EQ(at(36, 2), "229.0");  // 220 x 1.039 = 228.58
    method("総和整数");
    s.KEISAN(0, 2);
    EXPECT_EQ(at(35, 2), "104.0");
    // A base whose price changes passes it on.
    type(22, 1, "230");
    EXPECT_EQ(at(28, 2), "230.0");
    // Mode 3: this year's 210 over a base of 200 solves the environment back.
    s.Option4[3].setValue(true);
    method("相乗小数点1位");
    type(2, 3, "300");
    type(18, 3, "鑑");
    tick(26, 3);
    type(25, 3, "200");
    type(2, 4, "301");
    type(27, 4, "300");
    type(30, 4, "5");
    type(7, 4, "210");
    EXPECT_EQ(at(36, 4), "210.0");
    EXPECT_EQ(at(35, 4), "105.0");
    EXPECT_EQ(at(32, 4), "0.0");
}

// This year's price and the rate (columns 6, 7, 8): a rate typed with last year's price gives this
// year's by the opinion-price rounding (1 round1(round1(p x b)), 2 round0(round1(p x b)), 0
// sig3(round1(p x 1000 x b)) / 1000); typed without last year's but with this year's it gives last
// year's the other way round; and whenever both prices are there the rate is round1(c(7) / c(6) x 100),
// worked out and grey. Without them the rate is the user's and stays as typed.
TEST_F(Worksheet, ThisYearsPriceAndItsRateFollowEachOther) {
    auto& s = open();
    auto& g = s.vaSpread1;
    struct Step {
        int col;
        const char* typed;
    };
    struct Case {
        const char* what;
        int option3;
        std::vector<Step> steps;
        const char *last, *thisYear, *rate;
        bool rateTyped;  // column 8 takes typing afterwards
        const char* said = nullptr;  // the rate typed, replaced by the one the prices give
    } cases[] = {
        {"前年 100.0 に率 103.0", 1, {{6, "100"}, {8, "103"}}, "100.0", "103.0", "103.0", false},
        {"千円単位: 25 x 25 % = 6.25 -> 6", 2, {{6, "25"}, {8, "25"}}, "25.0", "6.0", "24.0", false,
         "←前年×率に入力された 25.0 を、前年意見価格と本年意見価格から求めた 24.0 に置き換えました。"},
        {"上3桁: 123.4 x 101.7 % = 125,497.8 円 -> 125,000", 0, {{6, "123.4"}, {8, "101.7"}}, "123.4", "125.0",
         "101.3", false, "101.7 を、前年意見価格と本年意見価格から求めた 101.3 に置き換えました。"},
        {"本年から前年: 103.0 / 103 %", 1, {{7, "103"}, {8, "103"}}, "100.0", "103.0", "103.0", false},
        {"本年から前年, 千円単位: 50 / 120 % = 41.7 -> 42", 2, {{7, "50"}, {8, "120"}}, "42.0", "50.0", "119.0", false,
         "120.0 を、前年意見価格と本年意見価格から求めた 119.0 に置き換えました。"},
        {"両年の価格から", 1, {{6, "200"}, {7, "205"}}, "200.0", "205.0", "102.5", false},
        {"価格なし: 率は入力のまま", 1, {{8, "104"}}, "", "", "104.0", true},
        {"前年のみ: 率から本年へ", 1, {{6, "80"}}, "80.0", "", "", true},
    };
    int row = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s.Option3[c.option3].setValue(true);
        ++row;
        type(2, row, std::to_string(500 + row));
        if (c.said) ui.answerMsgBox(c.said, forms::vbOK);
        for (const Step& st : c.steps) type(st.col, row, st.typed);
        EXPECT_TRUE(ui.pending().empty());
        EXPECT_EQ(at(6, row), c.last);
        EXPECT_EQ(at(7, row), c.thisYear);
        EXPECT_EQ(at(8, row), c.rate);
        EXPECT_EQ(g.takesEntry(8, row), c.rateTyped);
    }
    // A rate typed before the prices: the second price typed works it out again, and the screen
    // says which figure it replaced; once replaced, the rate is the prices' own.
    s.Option3[1].setValue(true);
    ++row;
    type(2, row, std::to_string(500 + row));
    type(8, row, "104");
    type(6, row, "80");
    EXPECT_EQ(at(8, row), "104.0");
    ui.answerMsgBox("←前年×率に入力された 104.0 を、前年意見価格と本年意見価格から求めた 112.5 に置き換えました。", forms::vbOK);
    type(7, row, "90");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(at(8, row), "112.5");
    type(7, row, "92");
    EXPECT_EQ(at(8, row), "115.0");
}

// A cell the row works out takes no typing and keeps its figure (a figure typed there would be
// replaced as the cell is left), and Enter passes it by; where the row gives none, or a tick keeps
// it, the cell is typed. A rate typed in ←前年×率 gives this year's price, and then shows the rate
// the two prices give.
TEST_F(Worksheet, CellsTheRowWorksOutTakeNoTyping) {
    auto& s = open();
    auto& g = s.vaSpread1;
    method("相乗小数点1位");
    appraisedBase();
    type(2, 2, "201");
    type(6, 2, "400");
    type(7, 2, "100");
    type(12, 2, "120");
    type(27, 2, "102");
    type(30, 2, "5");
    type(2, 3, "202");
    type(18, 3, "鑑");
    ASSERT_EQ(at(11, 2), "25.0");
    ASSERT_EQ(at(36, 2), "210.0");
    auto check = [&](const char* state, std::initializer_list<WorkedCell> cells) { expectWorkedCells(g, state, cells); };
    // 内訳より計算 (the default): the second half and the year of both years' prices, the ratio of
    // the expected sale price, the branch price, the comparison price, the correction and ②.
    check("内訳より計算", {{8, 2, nullptr, "25.0"},
                          {10, 2, nullptr, "25.0"},
                          {11, 2, nullptr, "25.0"},
                          {13, 2, nullptr, "120.0"},
                          {17, 2, nullptr, ""},
                          {25, 2, nullptr, ""},
                          {28, 2, nullptr, "200.0"},
                          {35, 2, nullptr, "105.0"},
                          {36, 2, nullptr, "210.0"},
                          {12, 2, "130", "130.0"},
                          {14, 2, "60", "60.0"},
                          {31, 2, "-2", "-2.0"},
                          {9, 2, "101", "101.0"},
                          // Without both years' prices the halves are typed; an appraised land
                          // without a comparison base keeps ② typed.
                          {10, 3, "102", "102.0"},
                          {11, 3, nullptr, "102.0"},
                          {36, 3, "150", "150.0"}});
    EXPECT_EQ(at(35, 2), "102.9");  // 100 x 1.05 x 0.98
    // Enter from the first half passes the rates worked out by, to the expected sale price.
    ASSERT_TRUE(g.moveTo(9, 2));
    s.zpfSSKeyPress();
    EXPECT_EQ(g.ActiveCol(), 12);
    // ②手入力 keeps ②: it is typed.
    tick(37, 2);
    check("②手入力", {{36, 2, "220", "220.0"}});
    tick(37, 2);
    // 通常入力: the correction is typed, ② worked out of it.
    s.Option4[0].setValue(true);
    s.Disp_Color();
    check("通常入力", {{35, 2, "110", "110.0"}, {36, 2, nullptr, "220.0"}});
    // 環境条件を逆計算: the environment differential is worked out.
    s.Option4[3].setValue(true);
    s.Disp_Color();
    check("環境条件を逆計算", {{32, 2, nullptr, nullptr}, {35, 2, nullptr, nullptr}});
    // A rate typed in ←前年×率 gives this year's price, to whole thousand yen: 25 x 0.25 = 6.25 -> 6;
    // the rate is then what the two prices give, round1(6 / 25 x 100) = 24.0, and it is grey while
    // both prices give it (clearing this year's price gives it back to typing).
    type(2, 4, "203");
    type(6, 4, "25");
    ui.answerMsgBox("←前年×率に入力された 25.0 を、前年意見価格と本年意見価格から求めた 24.0 に置き換えました。", forms::vbOK);
    type(8, 4, "25");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(at(7, 4), "6.0");
    EXPECT_EQ(at(8, 4), "24.0");
    EXPECT_FALSE(g.takesEntry(8, 4));
    type(7, 4, "");
    EXPECT_TRUE(g.takesEntry(8, 4));
    // A row without a land number is not worked out: it is all typed.
    check("番号なし", {{11, 5, "12", "12.0"}, {36, 5, "12", "12.0"}});
    // A paste carries the rows as copied: the halves of a row without this year's price land on a
    // row that works its second half out, and are its own then.
    g.setSelection(6, 3, 10, 3);
    s.SSActiveToolBars1.run("ID_記憶");
    ASSERT_FALSE(g.takesEntry(10, 2));
    g.setSelection(6, 2, 10, 2);
    s.SSActiveToolBars1.run("ID_貼り付け");
    EXPECT_EQ(at(7, 2), "");
    EXPECT_EQ(at(10, 2), "102.0");
    EXPECT_EQ(at(11, 2), "102.0");
    EXPECT_TRUE(g.takesEntry(10, 2));
}

TEST_F(Worksheet, RowsBasedOnEachOtherEnd) {
    auto& s = open();
    type(2, 1, "A");
    type(18, 1, "鑑");
    type(22, 1, "100");
    type(27, 1, "A");  // based on itself
    type(2, 2, "B");
    type(18, 2, "鑑");
    type(22, 2, "200");
    type(27, 2, "C");
    type(2, 3, "C");
    type(18, 3, "鑑");
    type(22, 3, "300");
    type(27, 3, "B");  // B and C name each other
    s.ReCALC();
    EXPECT_EQ(at(28, 1), "100.0");
    EXPECT_FALSE(at(28, 2).empty());
    EXPECT_FALSE(at(28, 3).empty());
}

// The recalculation starts from the cells it read last time while the grid is unchanged: a value
// or a cell type changed by code between two walks (an import, a paste) is read again.
TEST_F(Worksheet, RecalculationSeesCellsChangedBetweenWalks) {
    auto& s = open();
    method("相乗小数点1位");
    type(2, 1, "102");
    type(18, 1, "鑑");
    type(22, 1, "220");
    type(2, 2, "201");
    type(27, 2, "102");
    type(30, 2, "5");
    s.ReCALC();
    s.ReCALC();
    EXPECT_EQ(at(36, 2), "231.0");
    s.vaSpread1.SetText(22, 1, "300");  // written without an event, as the CSV import writes
    s.ReCALC();
    EXPECT_EQ(at(28, 2), "300.0");
    EXPECT_EQ(at(36, 2), "315.0");
    s.vaSpread1.SetText(32, 2, "-5");
    const long computed = s.vaSpread1.cellLong(36, 2, forms::CellProp::ForeColor);
    s.vaSpread1.setCellProp(36, 2, forms::CellProp::ForeColor, 0x123456L);  // a colour set by code
    s.ReCALC();
    EXPECT_EQ(at(35, 2), "99.8");
    EXPECT_EQ(s.vaSpread1.cellLong(36, 2, forms::CellProp::ForeColor), computed);  // the walk's colour again
    s.ReCALC();
    EXPECT_EQ(at(35, 2), "99.8");
}

// ReCALC works over plain numbers held beside the grid; a row-by-row walk through the grid's cells
// (what an edit runs) must leave every cell and colour the same, under every rounding, location mode
// and combination, on a sheet with bases missing, repeated, self-named and naming each other, ticks,
// -100 differentials and values on the rounding edges. A second walk on the result changes nothing.
TEST_F(Worksheet, TheRecalculationGivesWhatTheRowByRowArithmeticGives) {
    auto& s = open();
    auto& g = s.vaSpread1;
    struct Config {
        int option3, option4, option7;
        bool lower;
        double multiplier;
        const char* method;
    };
    const Config configs[] = {{0, 0, 0, false, 0, "相乗小数点1位"},  {1, 1, 1, true, 1.2, "相乗整数"},
                              {2, 2, 2, false, 0.95, "総和小数点1位"}, {1, 3, 0, true, 0, "総和整数"},
                              {2, 4, 1, false, 1.1, "相乗小数点1位"},  {0, 2, 2, true, 1.05, "相乗整数"},
                              {1, 3, 2, false, 1.3, "相乗小数点1位"}};
    const char* const numbers[] = {"", "", "0", "100", "98.5", "102.3", "123.45", "-100", "-1.5", "2", "99.95",
                                   "100.05", "250", "0.04", "-0.05", "1234.5", "87.65", "300"};
    const char* const kinds[] = {"", "公", "基", "鑑", "他", "鑑"};
    const int numberColumns[] = {6, 7, 9, 10, 11, 12, 16, 22, 23, 24, 25, 28, 30, 31, 32, 33, 34, 35, 36};
    const int rows = 60;
    auto fill = [&](unsigned seed) {
        std::mt19937 rnd(seed);
        auto pick = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };
        for (int r = 1; r <= rows + 5; ++r)
            for (int c = 1; c <= 74; ++c) g.SetText(c, r, "");
        for (int r = 1; r <= rows; ++r) {
            const int n = pick(10);
            g.SetText(2, r, n == 0 ? "" : n == 1 ? " N" + std::to_string(r) : "N" + std::to_string(n == 2 ? r / 2 : r));
            g.SetText(18, r, kinds[pick(6)]);
            const int b = pick(6);
            g.SetText(27, r, b == 0 ? "" : b == 1 ? "X" : "N" + std::to_string(b == 2 ? r : 1 + pick(rows)));
            for (int c : numberColumns) g.SetText(c, r, numbers[pick(static_cast<int>(std::size(numbers)))]);
            g.SetText(26, r, pick(5) == 0 ? "1" : "0");
            g.SetText(37, r, pick(5) == 0 ? "1" : "0");
        }
    };
    auto snapshot = [&] {
        std::vector<std::string> v;
        for (int r = 1; r <= rows + 2; ++r) {
            for (int c = 1; c <= 38; ++c) v.push_back(g.GetText(c, r));
            for (int c : {7, 9, 10, 11, 25, 36}) v.push_back(std::to_string(g.cellLong(c, r, forms::CellProp::ForeColor)));
            for (int c : {25, 36}) v.push_back(std::to_string(g.cellLong(c, r, forms::CellProp::BackColor)));
        }
        return v;
    };
    auto rowByRow = [&] {
        const int last = s.lastDataRow();
        for (int r = 1; r <= last; ++r) s.KEISAN(0, r);
    };
    unsigned seed = 7;
    for (const Config& k : configs) {
        s.SettingsLoading = true;
        s.Option3[k.option3].setValue(true);
        s.Option4[k.option4].setValue(true);
        s.Option7[k.option7].setValue(true);
        s.Check1[11].setValue(k.lower ? 1 : 0);
        s.ImNumber1[1].setValue(k.multiplier);
        s.Combo1[0].setText(k.method);
        s.SettingsLoading = false;
        for (int round = 0; round < 2; ++round, ++seed) {
            fill(seed);
            rowByRow();
            const auto once = snapshot();
            rowByRow();
            const auto twice = snapshot();
            fill(seed);
            s.ReCALC();
            const auto walked = snapshot();
            s.ReCALC();
            const auto walkedTwice = snapshot();
            for (std::size_t i = 0; i < once.size(); ++i) {
                ASSERT_EQ(walked[i], once[i]) << k.method << " " << k.option4 << " seed " << seed << " item " << i;
                ASSERT_EQ(walkedTwice[i], twice[i]) << k.method << " " << k.option4 << " seed " << seed << " item " << i;
            }
            // Cells written by code between walks (computed ones too, with values on the rounding
            // edges): the next walk starts from what the grid holds, as the row-by-row one does.
            std::vector<std::pair<std::pair<int, int>, std::string>> edits;
            std::mt19937 rnd(seed * 31);
            for (int e = 0; e < 12; ++e)
                edits.push_back({{numberColumns[rnd() % std::size(numberColumns)], 1 + static_cast<int>(rnd() % rows)},
                                 numbers[rnd() % std::size(numbers)]});
            auto edit = [&] {
                for (const auto& [cell, value] : edits) g.SetText(cell.first, cell.second, value);
            };
            edit();
            s.ReCALC();
            const auto walkedEdited = snapshot();
            fill(seed);
            rowByRow();
            rowByRow();
            edit();
            rowByRow();
            const auto edited = snapshot();
            for (std::size_t i = 0; i < edited.size(); ++i)
                ASSERT_EQ(walkedEdited[i], edited[i]) << k.method << " " << k.option4 << " seed " << seed << " item " << i;
        }
    }
}

TEST_F(Worksheet, MinusHundredInModeThreeLeavesTheEnvironmentEmpty) {
    auto& s = open();
    s.Option4[3].setValue(true);
    method("相乗小数点1位");
    type(2, 1, "300");
    type(18, 1, "鑑");
    type(22, 1, "200");
    type(2, 2, "301");
    type(27, 2, "300");
    type(31, 2, "-100");
    type(7, 2, "210");
    EXPECT_EQ(at(35, 2), "105.0");
    EXPECT_EQ(at(32, 2), "");
}

// The dialog totals the items by the sheet's method, a sum as it stands; the row takes the grades and
// rounds the correction by the method (総和整数: 99.5 in the dialog, 100 on the row).
TEST_F(Worksheet, BreakdownDialogCombinesItemsByTheSheetsMethod) {
    struct Case {
        const char* method;
        const char* total;
        const char* row;
    } cases[] = {{"相乗小数点1位", "99.4", "99.4"},
                 {"相乗整数", "99.0", "99.0"},
                 {"総和小数点1位", "99.5", "99.5"},
                 {"総和整数", "99.5", "100.0"}};
    auto& s = open();
    appraisedBase();
    int row = 1;
    for (const auto& c : cases) {
        ++row;
        branchOfBase(row);
        method(c.method);
        double shown = 0;
        answerBreakdownDialog(ui, "SO_OPT_11_1", shown);
        s.vaSpread1.clickCell(29, row);
        EXPECT_DOUBLE_EQ(shown, std::stod(c.total)) << c.method;
        EXPECT_EQ(at(35, row), c.row) << c.method;
        EXPECT_EQ(at(30, row), "2.5");
        EXPECT_EQ(at(32, row), "-3.0");
        EXPECT_EQ(at(39, row), "街路");
        EXPECT_EQ(at(40, row), "幅員が広い");
        EXPECT_EQ(at(41, row), "2.5");
    }
    // Cancel leaves the row as it was.
    ui.onModal("SO_OPT_11_1", [&](forms::Form& f) {
        auto& d = static_cast<SO_OPT_11_1&>(f);
        d.vaSpread2[1].typeCell(4, 1, "9");
        d.cmdCancel.click();
    });
    s.vaSpread1.clickCell(29, row);
    EXPECT_EQ(at(30, row), "2.5");
    // The class grades and the 場所的修正 are the items' while the breakdown holds any: grey then,
    // the user's to type where it holds none.
    ui.onModal("SO_OPT_11_1", [&](forms::Form& f) {
        auto& d = static_cast<SO_OPT_11_1&>(f);
        for (int box : {19, 0, 1, 2, 3, 4}) EXPECT_TRUE(d.ImNumber1[box].refusesTyping()) << box;
        for (int r : {1, 2}) {
            d.vaSpread2[1].SetText(1, r, "");
            d.vaSpread2[1].SetText(3, r, "");
        }
        for (int r : {1, 2}) d.vaSpread2[1].typeCell(4, r, "");
        for (int box : {19, 0, 1, 2, 3, 4}) EXPECT_FALSE(d.ImNumber1[box].refusesTyping()) << box;
        EXPECT_TRUE(d.ImNumber1[19].type("4"));
        d.vaSpread2[1].typeCell(3, 1, "角地");  // an item without a class or a grade gives no grade
        EXPECT_DOUBLE_EQ(d.ImNumber1[19].value(), 4);
        d.cmdCancel.click();
    });
    s.vaSpread1.clickCell(29, row);
}

// A location correction of 0, formed from the differentials or typed, corrects nothing: column 35
// shows 100 and the second opinion price is the base price.
TEST_F(Worksheet, ACorrectionOfZeroIsNoCorrection) {
    struct Case {
        int mode;
        const char* method;
        std::vector<std::pair<int, const char*>> cells;
    } cases[] = {
        {2, "相乗小数点1位", {{30, "-100"}}},
        {2, "相乗整数", {{31, "-50"}, {33, "-100"}}},
        {2, "総和小数点1位", {{30, "-60"}, {32, "-40"}}},
        {2, "総和整数", {{30, "-100"}}},
        {0, "相乗小数点1位", {{35, "0"}}},
    };
    auto& s = open();
    appraisedBase();
    int row = 1;
    for (const Case& c : cases) {
        ++row;
        s.Option4[c.mode].setValue(true);
        method(c.method);
        branchOfBase(row);
        for (const auto& [col, text] : c.cells) type(col, row, text);
        EXPECT_EQ(at(35, row), "100.0") << c.method;
        EXPECT_EQ(at(36, row), at(28, row)) << c.method;
        EXPECT_EQ(at(36, row), "200.0") << c.method;
    }
}

TEST_F(Worksheet, HalfYearRatesFromTheAnnualRate) {
    auto& s = open();
    type(2, 1, "201");
    type(6, 1, "100");
    type(7, 1, "104");
    EXPECT_EQ(at(11, 1), "104.0");
    mark(1);
    ui.answerMsgBox("現在のデータを保存しますか", forms::vbNo);
    ui.onModal("SO_OPT_11_Hendo", [](forms::Form& f) {
        auto& d = static_cast<SO_OPT_11_Hendo&>(f);
        EXPECT_EQ(d.Label1[0].caption(), "上期変動率");
        d.SSOpt[1].setValue(true);
        d.ImNumber1[0].setValue(50.0);
        d.Option3[0].setValue(true);
        d.cmdOK.click();
    });
    ui.answerMsgBox("終了しました。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_上期下期変動率代入");
    EXPECT_EQ(at(9, 1), "102.0");
    EXPECT_EQ(at(10, 1), "102.0");
    EXPECT_EQ(at(11, 1), "104.0");
}

TEST_F(Worksheet, SortsSearchAndCommandsThatNeedMarks) {
    auto& s = open();
    const char* numbers[] = {"10", "2", "10-1"};
    for (int r = 1; r <= 3; ++r) type(2, r, numbers[r - 1]);
    ui.answerMsgBox("「標準地番号（数字）順」に", forms::vbOK);
    s.SSActiveToolBars1.run("ID_標準地番号(数字)順に並替");
    EXPECT_EQ(at(2, 1), "2");
    EXPECT_EQ(s.vaSpread1.MaxRows(), 3);
    EXPECT_EQ(s.vaSpread1.MaxCols(), 74);
    ui.answerMsgBox("「標準地番号順」に", forms::vbOK);
    s.SSActiveToolBars1.run("ID_標準地番号順に並替");
    EXPECT_EQ(at(2, 1), "10");
    EXPECT_EQ(at(2, 2), "10-1");
    EXPECT_EQ(at(2, 3), "2");
    // Search from the last row wraps.
    type(27, 1, "2");
    s.vaSpread1.setActiveCell(2, 3);
    ui.onModal("SO_OPT_11_Search", [](forms::Form& f) {
        auto& d = static_cast<SO_OPT_11_Search&>(f);
        d.ImTxt.setText("2");
        d.SSOpt[1].setValue(true);
        d.cmdOK.click();
        d.cmdCancel.click();
    });
    s.SSActiveToolBars1.run("ID_主要標準地から比準する標準地へジャンプ");
    EXPECT_EQ(s.vaSpread1.ActiveRow(), 1);
    EXPECT_EQ(s.vaSpread1.ActiveCol(), 27);
    ui.answerMsgBox("『印』にﾁｪｯｸされていません。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_上期下期変動率代入");
    // 置換 opens the replace dialog over the active column, beside the sheet.
    s.vaSpread1.setActiveCell(2, 1);
    s.SSActiveToolBars1.run("ID_置換");
    bool replaceOpen = false;
    for (forms::Form* f : forms::loadedForms()) replaceOpen = replaceOpen || (f->name() == "frmReplace" && f->isVisible());
    EXPECT_TRUE(replaceOpen);
    // An id of no command changes nothing.
    s.ToolCommand("ID_評価書より読込");
    EXPECT_EQ(at(2, 3), "2");
}

TEST_F(Worksheet, StoredValuesComeBackAndZeroShowsEmpty) {
    auto& s = open();
    s.ImText1[0].setText("世田谷");
    type(2, 1, "101");
    type(4, 1, "世田谷区三軒茶屋一丁目");
    type(6, 1, "300");
    type(7, 1, "309");
    type(14, 1, "0");
    type(38, 1, "駅前の住宅地");
    EXPECT_EQ(at(8, 1), "103.0");
    auto& again = reopen();
    EXPECT_EQ(menuShown, 1);
    EXPECT_EQ(again.ImText1[0].text(), "世田谷");
    EXPECT_EQ(at(2, 1), "101");
    EXPECT_EQ(at(4, 1), "世田谷区三軒茶屋一丁目");
    EXPECT_EQ(at(7, 1), "309.0");
    EXPECT_EQ(at(8, 1), "103.0");
    EXPECT_EQ(at(14, 1), "");
    EXPECT_EQ(at(38, 1), "駅前の住宅地");
    EXPECT_EQ(again.vaSpread1.MaxRows(), 300);
}

// Opened and left without a key typed, the worksheet stores nothing: a file that never held it
// gains no head row (the box shows 300, the save would store 0), and a stored worksheet keeps its
// row count and cells as stored. A change stores the whole sheet as before.
TEST_F(Worksheet, LeftAsItCameUpItStoresNothing) {
    const std::string path = folder() + "/SO_OPT_11.MDB";
    auto heads = [&] {
        dao::Database db = dao::Database::open(path);
        return db.openRecordset("SELECT COUNT(*) FROM 主テーブル")[0].toDouble();
    };
    auto& s = open();
    EXPECT_EQ(s.ImNumber1[0].value(), 300);
    auto& again = reopen();
    EXPECT_EQ(heads(), 0);
    again.ImText1[0].setText("世田谷");
    type(2, 1, "101");
    reopen();
    {
        dao::Database db = dao::Database::open(path);
        db.execute("UPDATE 主テーブル SET 最大行 = 320");
    }
    const auto before = testing_support::dumpDatabase(path, "SO_OPT_11.MDB");
    auto& third = reopen();
    EXPECT_EQ(third.ImNumber1[0].value(), 320);
    reopen();
    EXPECT_TRUE(testing_support::storeChanges(before, testing_support::dumpDatabase(path, "SO_OPT_11.MDB")).empty());
    EXPECT_EQ(heads(), 1);
}

// The grid's layout is the user's only where the user changed it: a sheet opened and left keeps the
// saved columns (also where the file's settings could not be read and the sheet showed another
// view's), a view chosen on the sheet is kept for the next opening.
TEST_F(Worksheet, ColumnsAreKeptOnlyWhereTheUserChangedThem) {
    const std::string settings = dir.file("Kelmar.ini");
    auto columns = [&] { return QvGlobal::ReadIni("SO_OPT_11", "vaSpread1(0)_Col25", settings); };
    auto& s = open();
    s.Option8[2].setValue(true);
    s.Disp_Col();
    s.SSActiveToolBars1.run("ID_戻る");
    ASSERT_EQ(columns().substr(0, 2), "1,") << "a view the user chose hides column 25";
    const std::string kept = testing_support::readFile(settings);
    open().SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(testing_support::readFile(settings) == kept) << "opened and left";
    // The file's settings (its view among them) unreadable: a folder in the place of its Kelmar.ini.
    const std::string fileSettings = folder() + "/Kelmar.ini";
    std::filesystem::remove(fileSettings);
    std::filesystem::create_directory(fileSettings);
    open().SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(testing_support::readFile(settings) == kept) << "the columns of a view never chosen";
}

TEST_F(Worksheet, AFailedSaveKeepsTheStoredSheet) {
    auto& s = open();
    type(2, 1, "101");
    type(7, 1, "309");
    ASSERT_TRUE(s.DATA_PUT());
    // The text table goes missing under the save: the numbers deleted before it come back.
    {
        dao::Database db = dao::Database::open(folder() + "/SO_OPT_11.MDB");
        db.execute("ALTER TABLE SS文字テーブル RENAME TO 退避");
    }
    type(7, 1, "400");
    ui.answerMsgBox("保存できません", forms::vbOK);
    EXPECT_FALSE(s.DATA_PUT());
    dao::Database db = dao::Database::open(folder() + "/SO_OPT_11.MDB");
    auto rs = db.openRecordset("SELECT 値 FROM SS実数テーブル WHERE 行番号 = 1 AND 列番号 = 7");
    ASSERT_FALSE(rs.Eof());
    EXPECT_DOUBLE_EQ(rs[0].toDouble(), 309);
}

TEST_F(Worksheet, ALongTextIsRefusedNotCut) {
    auto& s = open();
    type(2, 1, "101");
    ASSERT_TRUE(s.DATA_PUT());
    std::string longText;
    for (int i = 0; i < 120; ++i) longText += "字";
    s.vaSpread1.SetText(40, 1, longText);
    ui.answerMsgBox("100文字を超えている", forms::vbOK);
    EXPECT_FALSE(s.DATA_PUT());
    EXPECT_EQ(at(40, 1), longText);
    // Closing refuses too, and the window stays with the text in it.
    ui.answerMsgBox("100文字を超えている", forms::vbOK);
    ui.answerMsgBox("入力し直さない限りそのまま保存します。", forms::vbOK);  // held whole, told once
    s.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(s.isLoaded());
    s.vaSpread1.SetText(40, 1, "");
}

TEST_F(Worksheet, OldDataConversionKeepsTheCurrentSheetInTheTrash) {
    auto& s = open();
    type(2, 1, "101");
    // The sheet's view as kept in its settings comes back with them.
    s.Option8[1].setValue(true);
    s.DATA_PUT_INI();
    ui.answerMsgBox("現在のデータを破棄します。", forms::vbYes);
    s.SSActiveToolBars1.run("ID_旧データコンバート");
    EXPECT_TRUE(s.Option8[1].value());
    EXPECT_TRUE(fs::exists(folder() + "/SO_OPT_11.MDB"));
    bool trashed = false;
    for (const auto& e : fs::directory_iterator(shell::homeTrashFolder() + "/files"))
        trashed = trashed || e.path().filename().string().rfind("SO_OPT_11", 0) == 0;
    EXPECT_TRUE(trashed);
    EXPECT_EQ(at(2, 1), "");
}

namespace {

// Every stored field of the valuation folder and what its settings files hold; the replacements'
// work folders named too, so none may stay.
std::vector<std::string> storedState(const std::string& folder) {
    dao::releaseIdleConnections();
    std::vector<std::string> lines = testing_support::dumpStore(folder);
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(".~", 0) == 0) lines.push_back("work: " + name);
        std::string u = name;
        for (auto& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (u == "KELMAR.INI" || u == "SOUZOFILE.INI") lines.push_back(name + ": " + testing_support::readFile(e.path()));
    }
    return lines;
}

std::vector<std::string> trashedSheets() {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(shell::homeTrashFolder() + "/files", ec))
        if (e.path().filename().string().rfind("SO_OPT_11", 0) == 0) out.push_back(e.path().string());
    return out;
}

}  // namespace

// 旧データコンバート with the worksheet in place, refused at each step of its replacement and killed at
// each of its writes: every stored field of the folder (the worksheet, its settings and stamps) is
// the old sheet's or the converted one's, whole; the replaced sheet is in the trash only with the
// new one in place; and what a kill left the next start finishes or undoes and says which. (The
// sheet used to go to the trash first: killed before the new one stood, the folder held neither.)
TEST_F(Worksheet, OldDataConversionReplacesTheSheetWholeOrNotAtAllAtAFailureOrAKill) {
    shell::setOwnFolder(core::folders().ProgramFolder);
    struct NoOwnFolder {
        ~NoOwnFolder() { shell::setOwnFolder(""); }
    } noOwnFolder;
    {
        auto db = SOU_SOUZO::CreateOpt04Database(folder() + "/SO_OPT_04.MDB");
        if (!db.isOpen()) db = dao::Database::open(folder() + "/SO_OPT_04.MDB");
        db.execute("INSERT INTO 主テーブル (頁番号, 署, 最大行) VALUES (1, '麹町', 2)");
        for (const auto& [row, col, text] : std::vector<std::tuple<int, int, std::string>>{{1, 2, "301"}, {1, 3, "鑑"}, {2, 2, "302"}, {2, 28, "k1"}})
            db.execute("INSERT INTO SS文字テーブル (頁番号, SS番号, 行番号, 列番号, 値) VALUES (1, 0, ?, ?, ?)", {double(row), double(col), text});
        db.execute("INSERT INTO SS実数テーブル (頁番号, SS番号, 行番号, 列番号, 値) VALUES (1, 0, 1, 10, 150)");
    }
    QvGlobal::WriteIni("SO_OPT_04", "Option4", folder() + "/Kelmar.ini", "1");
    auto& first = open();
    type(2, 1, "101");
    type(18, 1, "鑑");
    type(7, 1, "105");
    // As the command begins: the sheet and its settings saved.
    ASSERT_TRUE(first.DATA_PUT());
    first.DATA_PUT_INI();
    const fs::path kept = dir.path() / "kept";
    fs::copy(folder(), kept, fs::copy_options::recursive);
    const std::vector<std::string> before = storedState(folder());
    const std::vector<std::string> oldSheet = testing_support::dumpDatabase(folder() + "/SO_OPT_11.MDB", "SO_OPT_11.MDB");
    auto fresh = [&] {
        if (sheet && sheet->isLoaded()) {
            sheet->SkipSaveOnUnload = true;
            sheet->Unload();
        }
        dao::releaseIdleConnections();
        fs::remove_all(folder());
        fs::copy(kept, folder(), fs::copy_options::recursive);
        fs::remove_all(dir.path() / "share" / "Trash");
        shell::takeRecoveredWork();
        open();
    };
    auto convert = [&] {
        ui.answerMsgBox("現在のデータを破棄します。", forms::vbYes);
        sheet->SSActiveToolBars1.run("ID_旧データコンバート");
    };
    fresh();
    const auto whole = testing_support::RunChild(convert);
    ASSERT_EQ(whole.exitCode, 0);
    const std::vector<std::string> after = storedState(folder());
    ASSERT_NE(after, before);
    ASSERT_EQ(trashedSheets().size(), 1u);
    EXPECT_EQ(testing_support::dumpDatabase(trashedSheets()[0], "SO_OPT_11.MDB"), oldSheet) << "the sheet replaced, whole in the trash";

    // Refused at each step of the replacement (a disk turned read-only there).
    int steps = 0;
    fresh();
    shell::faults::setStepFailure([&](shell::faults::Step, const std::string&) { return ++steps, 0; });
    convert();
    shell::faults::setStepFailure(nullptr);
    ASSERT_EQ(storedState(folder()), after);
    ASSERT_GT(steps, 5);
    for (int n = 1; n <= steps; ++n) {
        SCOPED_TRACE("refused at step " + std::to_string(n));
        fresh();
        int seen = 0;
        shell::faults::setStepFailure([&](shell::faults::Step, const std::string&) { return ++seen == n ? EROFS : 0; });
        auto boxes = testing_support::RuleBoxes::install({{"現在のデータを破棄します。", forms::vbYes}});
        sheet->SSActiveToolBars1.run("ID_旧データコンバート");
        boxes->uninstall();
        shell::faults::setStepFailure(nullptr);
        // The next start: the trash that refused the sheet replaced is tried again.
        shell::recoverNotedReplacements();
        KELMAR::RemoveStaleTemporaries();
        const auto now = storedState(folder());
        if (now == before) {
            EXPECT_TRUE(trashedSheets().empty());
            EXPECT_NE(boxes->last().find("元のまま"), std::string::npos) << "the failure said, with the sheet as it was: " << boxes->last();
        } else {
            EXPECT_TRUE(now == after) << testing_support::describe(testing_support::storeChanges(after, now));
            EXPECT_EQ(boxes->prompts.size(), 1u) << boxes->last();
        }
    }

    // Killed at its writes, the next start.
    std::vector<long long> points = testing_support::KillPoints(whole.writes, 10);
    for (long long at = std::max(1LL, whole.writes - 30); at <= whole.writes; ++at) points.push_back(at);
    int finished = 0, undone = 0;
    for (long long at : points) {
        SCOPED_TRACE("killed at write " + std::to_string(at));
        fresh();
        ASSERT_TRUE(testing_support::RunChild(convert, at).killed);
        // The next start (the sheet this test holds open is the dead program's, never unloaded).
        shell::recoverNotedReplacements();
        KELMAR::RemoveStaleTemporaries();
        const auto told = shell::takeRecoveredWork();
        const auto now = storedState(folder());
        ASSERT_LE(told.size(), 1u);
        if (now == after) {
            ASSERT_EQ(told.size(), 1u) << "the converted sheet stands and the start said nothing";
            EXPECT_EQ(told[0].end, shell::RecoveredWork::End::Finished);
            ASSERT_EQ(trashedSheets().size(), 1u);
            EXPECT_EQ(testing_support::dumpDatabase(trashedSheets()[0], "SO_OPT_11.MDB"), oldSheet);
            ++finished;
        } else {
            ASSERT_TRUE(now == before) << "against the converted sheet:\n" << testing_support::describe(testing_support::storeChanges(after, now));
            EXPECT_TRUE(trashedSheets().empty());
            if (!told.empty()) {
                EXPECT_EQ(told[0].end, shell::RecoveredWork::End::Undone);
                ++undone;
            }
        }
        for (const auto& t : told) EXPECT_NE(t.what.find("旧データコンバート"), std::string::npos);
    }
    EXPECT_GT(finished, 0);
    EXPECT_GT(undone, 0);
}

TEST_F(Worksheet, ComparisonSheetNeedsAPrincipalRow) {
    auto& s = open();
    bool opened = false;
    opinion::SetComparisonSheet([&](SO_OPT_11&, const std::string&, const std::string&) { return opened = true; });
    type(2, 1, "201");
    type(27, 1, "999");
    ui.answerMsgBox("比準する主要標準地が見つかりません。", forms::vbOK);
    s.OpenHijunSheet(1);
    EXPECT_FALSE(opened);
    opinion::SetComparisonSheet(nullptr);
}

TEST_F(Worksheet, TheWindowCannotCloseUnderALongLoop) {
    auto& s = open();
    s.Option4[1].setValue(true);
    type(2, 1, "101");
    type(18, 1, "鑑");
    type(6, 1, "100");
    type(7, 1, "105");
    type(2, 2, "201");
    type(27, 2, "101");
    type(6, 2, "200");
    mark(2);
    int tries = 0;
    ui.onEvents = [&] {
        if (tries++ == 0) s.close();  // the user clicks the close box while the loop runs
    };
    ui.answerMsgBox("現在のデータを保存しますか", forms::vbNo);
    ui.answerMsgBox("終了しました。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_主要標準地の年間変動率より(子)を逆算する");
    ui.onEvents = nullptr;
    EXPECT_TRUE(s.isLoaded());
    EXPECT_EQ(at(8, 2), "105.0");
    EXPECT_EQ(at(7, 2), "210.0");
}

TEST_F(Worksheet, MarksRowsAndClipboard) {
    auto& s = open();
    for (int r = 1; r <= 4; ++r) type(2, r, "L" + std::to_string(r));
    type(4, 5, "所在だけの行");
    s.SSActiveToolBars1.run("ID_全ON");
    EXPECT_EQ(at(1, 4), "1");
    EXPECT_EQ(at(1, 5), "0");  // no land number: no mark
    // 比準ON marks only the rows with a second opinion price.
    type(18, 1, "鑑");
    type(22, 1, "200");
    type(27, 2, "L1");
    ui.answerMsgBox("比準している②意見価格", forms::vbYes);
    s.SSActiveToolBars1.run("ID_比準ON");
    EXPECT_EQ(at(1, 1), "0");
    EXPECT_EQ(at(1, 2), "1");
    // Two adjacent marked rows both go.
    s.vaSpread1.SetText(1, 3, "1");
    ui.answerMsgBox("印のついている行を削除しても良いですか？", forms::vbYes);
    s.SSActiveToolBars1.run("ID_印行削除");
    EXPECT_EQ(at(2, 1), "L1");
    EXPECT_EQ(at(2, 2), "L4");
    EXPECT_EQ(s.vaSpread1.MaxRows(), 300);
    // A one-row clipboard fills every row of the selection.
    s.vaSpread1.setSelection(38, 1, 38, 1);
    type(38, 1, "備考");
    s.SSActiveToolBars1.run("ID_記憶");
    s.vaSpread1.setSelection(38, 2, 38, 4);
    s.SSActiveToolBars1.run("ID_貼り付け");
    for (int r = 2; r <= 4; ++r) EXPECT_EQ(at(38, r), "備考") << r;
    // A row inserted before the first moves the others down.
    s.InsertRow(1);
    EXPECT_EQ(at(2, 2), "L1");
    EXPECT_EQ(s.vaSpread1.ActiveRow(), 1);
    EXPECT_EQ(s.ImNumber1[0].value(), 301);
}

TEST_F(Worksheet, ViewsColoursAndTheEnterWalk) {
    auto& s = open();
    type(2, 1, "101");
    type(18, 1, "基");
    type(19, 1, "世田谷");
    type(20, 1, "5");
    type(21, 1, "8");
    EXPECT_EQ(at(22, 1), "410.0");
    auto fore = [&](int col, int row) { return s.vaSpread1.cellLong(col, row, forms::CellProp::ForeColor); };
    EXPECT_EQ(fore(7, 1), 0xFF0000);  // blue: taken from the published price
    EXPECT_EQ(fore(9, 1), 0x0000FF);
    EXPECT_EQ(fore(10, 1), 0xFF0000);
    EXPECT_EQ(fore(11, 1), 0x0000FF);
    // A branch row, and the statement view that hides it with columns 4-17.
    type(2, 2, "101-1");
    type(3, 2, "1");
    s.Check1[6].setValue(1);
    s.Check1[0].setValue(1);
    s.Option8[1].setValue(true);
    s.Disp_Col();
    s.Disp_Row();
    EXPECT_TRUE(s.vaSpread1.rowHidden(2));
    EXPECT_FALSE(s.vaSpread1.colHidden(4));
    EXPECT_FALSE(s.vaSpread1.colHidden(6));
    EXPECT_TRUE(s.vaSpread1.colHidden(8));
    EXPECT_FALSE(s.vaSpread1.colHidden(25));
    // View 2 hides 18-38 but not 69-74.
    s.Option8[2].setValue(true);
    s.Disp_Col();
    EXPECT_TRUE(s.vaSpread1.colHidden(25));
    EXPECT_FALSE(s.vaSpread1.colHidden(72));
    // The walk: from 36 in view 0 with the place and user columns off, to column 6; from 11 past
    // the computed column 12 when the multiplier is set.
    s.Option8[0].setValue(true);
    s.Check1[6].setValue(0);
    s.Check1[0].setValue(0);
    s.vaSpread1.setActiveCell(36, 1);
    s.zpfSSKeyPress();
    EXPECT_EQ(s.vaSpread1.ActiveCol(), 6);
    s.ImNumber1[1].setValue(1.1);
    s.vaSpread1.setActiveCell(11, 1);
    s.zpfSSKeyPress();
    EXPECT_EQ(s.vaSpread1.ActiveCol(), 14);
    // Disagreement: this year's 230 against a first price of 228.
    type(2, 3, "300");
    type(18, 3, "鑑");
    tick(26, 3);
    type(25, 3, "228");
    type(7, 3, "230");
    EXPECT_EQ(s.vaSpread1.cellLong(25, 3, forms::CellProp::BackColor), 0x80FF80);
    EXPECT_NE(s.LabelComment.caption(), "");
}

TEST_F(Worksheet, PriceRefreshAndItsRefusals) {
    auto& s = open();
    type(2, 1, "101");
    type(18, 1, "公");
    type(19, 1, "目黒");
    type(20, 1, "5");
    type(21, 1, "1");
    EXPECT_EQ(at(22, 1), "350.0");
    type(22, 1, "300");
    // In mode 意見価格より計算 the refresh changes nothing and says so.
    s.Option4[1].setValue(true);
    ui.answerMsgBox("このまま、更新処理を開始しても良いですか？", forms::vbYes);
    ui.answerMsgBox("「□意見価格より計算」モード", forms::vbOK);
    s.SSActiveToolBars1.run("ID_公示地・基準地価格更新");
    EXPECT_EQ(at(22, 1), "300.0");
    s.Option4[0].setValue(true);
    ui.answerMsgBox("[本年意見価格を前年意見価格へ複写]", forms::vbYes);
    ui.answerMsgBox("②意見価格を本年意見価格へ複写しますか？", forms::vbNo);
    ui.answerMsgBox("処理は終了しました。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_公示地・基準地価格更新");
    EXPECT_EQ(at(22, 1), "350.0");
    EXPECT_EQ(at(25, 1), "350.0");
    // Without the yearly files of the price date the command stops at once.
    fs::remove(dir.path() / "KAKAKU" / "令和06地価調査.MDB");
    s.Kakaku_FileChck();
    ui.answerMsgBox("価格情報ファイルが不足しています。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_公示地・基準地価格更新");
}

TEST_F(Worksheet, SettingsDefaultsAndTheRowCount) {
    auto& s = open();
    EXPECT_TRUE(s.Option8[0].value());
    EXPECT_TRUE(s.Option3[2].value());
    EXPECT_TRUE(s.Option4[2].value());
    EXPECT_EQ(s.Combo1[0].text(), "相乗小数点1位");
    EXPECT_TRUE(s.Check1[0].checked());
    EXPECT_TRUE(s.Check1[4].checked());
    EXPECT_TRUE(s.Option2[0].value());
    for (int r = 1; r <= 150; ++r) s.vaSpread1.SetText(2, r, "L" + std::to_string(r));
    s.ImNumber1[0].setValue(100);
    ui.answerMsgBox("行以降のデータは削除されますが良いですか？", forms::vbNo);
    s.CSCmdBtn1[3].click();
    EXPECT_EQ(s.ImNumber1[0].value(), 300);
    EXPECT_EQ(at(2, 150), "L150");
    s.Option3[1].setValue(true);
    method("総和整数");
    auto& again = reopen();
    EXPECT_TRUE(again.Option3[1].value());
    EXPECT_EQ(again.Combo1[0].text(), "総和整数");
    EXPECT_EQ(again.vaSpread1.MaxRows(), 300);
}

TEST_F(Worksheet, GroupSortKindSortAndTheHelpWindow) {
    auto& s = open();
    struct R {
        const char *number, *kind, *base;
    } rows[] = {{"C2", "", "P1"}, {"P2", "基", ""}, {"C1", "", "P1"}, {"P1", "公", ""}, {"C3", "", "P2"}};
    int r = 0;
    for (const auto& x : rows) {
        ++r;
        s.vaSpread1.SetText(2, r, x.number);
        s.vaSpread1.SetText(18, r, x.kind);
        s.vaSpread1.SetText(27, r, x.base);
    }
    ui.answerMsgBox("「比準する比準標準地番号順」", forms::vbOK);
    s.SSActiveToolBars1.run("ID_比準する主要標準地番号順に並替");
    const char* grouped[] = {"P1", "C1", "C2", "P2", "C3"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(at(2, i + 1), grouped[i]) << i;
    EXPECT_EQ(s.vaSpread1.MaxCols(), 74);
    ui.answerMsgBox("「主要標準地区分」＋「標準地番号順」", forms::vbOK);
    s.SSActiveToolBars1.run("ID_主要標準地区分＋標準地番号順に並替");
    // Descending in the grid's text order: the published points first, the rows without a kind last.
    EXPECT_EQ(at(18, 1), "基");
    EXPECT_EQ(at(18, 2), "公");
    EXPECT_EQ(at(18, 3), "");
    ui.onModal("SO_OPT_11_HELP", [](forms::Form& f) {
        auto& h = static_cast<SO_OPT_11_HELP&>(f);
        EXPECT_EQ(h.Label4[0].caption(), "【ＣＳＶを取り込んだ後の操作手順】");
        EXPECT_EQ(h.Label5[3].caption(), "●全体表示");
        h.cmdOK.click();
    });
    s.SSActiveToolBars1.run("ID_作成手順");
}

// The rounding of the opinion prices chosen after rows were worked out and stored, by the keys (a
// button's Space or arrow, no mouse button released over it) as by the mouse: every row is worked
// out again at once, and the worksheet stored and opened again shows that rounding's prices.
TEST_F(Worksheet, ARoundingChosenByTheKeysWorksEveryRowOutAndIsStoredSo) {
    open().Option3[1].click();  // 小数点2位四捨五入
    type(2, 1, "102");
    type(18, 1, "鑑");
    type(22, 1, "210.5");
    type(23, 1, "98");
    type(24, 1, "102.3");
    ASSERT_EQ(at(25, 1), "219.7");
    reopen();
    ASSERT_EQ(at(25, 1), "219.7");
    // 上３桁四捨五入: 210.5 x 100/98 x 1.023 = 219,736 yen -> 220,000.
    sheet->Option3[0].focus();
    sheet->Option3[0].click();
    EXPECT_EQ(at(25, 1), "220.0");
    reopen();
    EXPECT_EQ(at(25, 1), "220.0");
    EXPECT_TRUE(sheet->Option3[0].value());
}
