// The two report print screens without printing: the land lists, the marking rules, the page numbers,
// the options kept in the file's Kelmar.ini and the check sheet's remarks.
#include <gtest/gtest.h>

#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "core/db/kelmar_db.h"
#include "output/print_engine.h"
#include "platform/forms/message_box.h"
#include "print_factory_golf/fixture.h"
#include "store/page_numbers.h"
#include "store/registry.h"

namespace {

using fg_testing::FactoryGolfFixture;

class ReportScreens : public FactoryGolfFixture {
protected:
    // Large factory: Ａ direct, Ｉ not direct, an empty 評価, a Null 借地権 (not listed), a general land.
    void factoryLands() {
        addLand(1, "大工場-A", 4, 1);
        addLand(2, "大工場-I", 4, 2);
        addLand(3, "大工場-空", 4, 0);
        addLand(4, "大工場-無", 4, 1);
        addLand(5, "住宅地-1", 1, 1);
        {
            dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
            db.execute("UPDATE 主テーブル SET 借地権 = NULL WHERE 標準地番号 = '大工場-無'");
        }
        store::PageValues direct;
        direct.head["算定方法"] = 1;
        save("SO_18", "大工場-A", direct);
        store::PageValues none;
        none.head["算定方法"] = 3;
        save("SO_18", "大工場-I", none);
    }
    void golfLands() {
        addLand(1, "見込地-1", 5, 0);
        addLand(2, "ゴルフ-1", 6, 1);
        addLand(3, "ゴルフ-2", 6, 2);
        addLand(4, "大工場-1", 4, 1);
    }
};

TEST_F(ReportScreens, TheLargeFactoryListShowsItsLandsWithTheirMarkAndMethod) {
    factoryLands();
    auto& s = factory();
    ASSERT_EQ(s.vaSpread1.MaxRows(), 3);
    EXPECT_EQ(rowOf(s, "大工場-無"), 0);  // 借地権 Null
    EXPECT_EQ(rowOf(s, "住宅地-1"), 0);
    const int a = rowOf(s, "大工場-A"), i = rowOf(s, "大工場-I");
    EXPECT_EQ(s.vaSpread1.GetText(5, a), "大工場");
    EXPECT_EQ(s.vaSpread1.GetText(6, a), "Ａ");
    EXPECT_EQ(s.vaSpread1.GetText(6, i), "Ｉ");
    EXPECT_EQ(s.vaSpread1.GetText(SO_PRN_03::kColDirect, a), "直");
    EXPECT_EQ(s.vaSpread1.GetText(SO_PRN_03::kColDirect, i), "非");
    EXPECT_EQ(s.vaSpread1.GetText(SO_PRN_03::kColDirect, rowOf(s, "大工場-空")), "");
    EXPECT_EQ(s.caption(), "評価書印刷　　大規模工場用地");
}

// "全On" by the land's 評価 and method, F-4-4 of an Ｉ land by slot 79, SSCheck8 marks everything.
TEST_F(ReportScreens, LargeFactoryDefaultMarks) {
    factoryLands();
    for (int slot79 : {0, 1}) {
        core::fileSettings().Set01Options[79] = slot79;
        auto& s = factory();
        s.CSCmdBtn1[2].click();
        const int a = rowOf(s, "大工場-A"), i = rowOf(s, "大工場-I"), e = rowOf(s, "大工場-空");
        struct Case {
            int row;
            int col;
            bool marked;
        };
        const Case cases[] = {{a, 7, true},  {a, 11, true},  {a, 12, true},  {a, 15, true},  {a, 16, true},
                              {a, 17, true}, {a, 18, false}, {a, 19, true},  {i, 7, true},   {i, 11, false},
                              {i, 15, false}, {i, 16, false}, {i, 17, slot79 == 1}, {i, 18, true}, {e, 7, false},
                              {e, 11, false}, {e, 19, false}};
        for (const auto& c : cases) EXPECT_EQ(s.Marked(c.col, c.row), c.marked) << "slot79 " << slot79 << " col " << c.col << " row " << c.row;
        s.CSCmdBtn1[3].click();
        s.SSCheck8.setChecked(true);
        s.CSCmdBtn1[2].click();
        for (int c = 7; c <= 19; ++c) EXPECT_TRUE(s.Marked(c, e)) << c;
        s.SSCheck8.setChecked(false);
        s.SSActiveToolBars1.run("ID_戻る");
    }
}

TEST_F(ReportScreens, LargeFactoryRefusalsAndColumnCommands) {
    factoryLands();
    auto& s = factory();
    const int a = rowOf(s, "大工場-A"), i = rowOf(s, "大工場-I"), e = rowOf(s, "大工場-空");
    struct Refusal {
        int row, col;
        const char* message;
    };
    const Refusal refusals[] = {{i, 11, "直接法が非適用"}, {i, 15, "評価区分が調査報告"}, {i, 17, "評価区分が調査報告"},
                                {a, 18, "評価区分が鑑定評価書"}};
    for (const auto& r : refusals) {
        ui.answerMsgBox(r.message, forms::vbOK);
        s.vaSpread1.clickCell(r.col, r.row);
        EXPECT_FALSE(s.Marked(r.col, r.row)) << r.col;
    }
    // With SSCheck8 the mark stays.
    s.SSCheck8.setChecked(true);
    s.vaSpread1.clickCell(11, i);
    EXPECT_TRUE(s.Marked(11, i));
    s.SSCheck8.setChecked(false);
    // A column switched on for one land clears it in every other row.
    s.SetColumnMarks(9, true, 0);
    EXPECT_TRUE(s.Marked(9, a));
    EXPECT_FALSE(s.Marked(9, e));  // no 評価: no default mark
    s.SetColumnMarks(9, true, i);
    EXPECT_FALSE(s.Marked(9, a));
    EXPECT_TRUE(s.Marked(9, i));
    s.SSActiveToolBars1.run("ID_F-2-1全てﾁｪｯｸOff");
    EXPECT_FALSE(s.Marked(9, i));
    // "列選択On" over columns 5-12 touches only the page columns and clears F-2-3 of a land not direct.
    s.vaSpread1.SetText(11, i, "1");
    s.vaSpread1.setSelection(5, 1, 12, 3);
    s.CSCmdBtn1[4].click();
    EXPECT_TRUE(s.Marked(8, a));
    EXPECT_FALSE(s.Marked(11, i));
    EXPECT_EQ(s.vaSpread1.GetText(5, a), "大工場");
}

TEST_F(ReportScreens, TheGolfListAndItsPageNumberRule) {
    golfLands();
    auto& s = golf();
    ASSERT_EQ(s.vaSpread1.MaxRows(), 3);
    EXPECT_EQ(s.vaSpread1.GetText(5, rowOf(s, "見込地-1")), "見込地");
    EXPECT_EQ(s.vaSpread1.GetText(5, rowOf(s, "ゴルフ-1")), "ゴルフ");
    // No 評価 on any golf list, the check-sheet list included, whatever the registry's 借地権.
    for (int r = 1; r <= s.vaSpread1.MaxRows(); ++r)
        for (auto* g : {&s.vaSpread1, &s.vaSpread2, &s.vaSpread3}) EXPECT_EQ(g->GetText(6, r), "") << r;
    // Running numbers, the card column numbered: 1-7, 8-14, 15-21; the card column "AG-2" is 12.
    EXPECT_EQ(s.vaSpread2.GetText(7, 1), "1");
    EXPECT_EQ(s.vaSpread2.GetText(13, 1), "7");
    EXPECT_EQ(s.vaSpread2.GetText(7, 2), "8");
    // The page-number rule: with SSCheck1 a page is marked only where its number cell holds one.
    s.SSCheck1.setChecked(true);
    const int g1 = rowOf(s, "ゴルフ-1");
    s.vaSpread2.SetText(10, g1, "");
    s.CSCmdBtn1[2].click();
    EXPECT_FALSE(s.Marked(10, g1));
    EXPECT_TRUE(s.Marked(9, g1));
    // The rule reads the land's own numbers even where the lists stand in another order.
    s.vaSpread2.sortRows(1, 3, {4});  // by 標準地番号: another order than the land list
    s.CSCmdBtn1[3].click();
    s.CSCmdBtn1[2].click();
    EXPECT_FALSE(s.Marked(10, g1));
    EXPECT_TRUE(s.Marked(10, rowOf(s, "ゴルフ-2")));
    // "ID_G-5全てﾁｪｯｸOn" marks the check list G-4; "ID_G-4全てﾁｪｯｸOn" does nothing.
    s.CSCmdBtn1[3].click();
    s.RunToolCommand("ID_G-4全てﾁｪｯｸOn");
    EXPECT_FALSE(s.Marked(12, g1));
    s.SSActiveToolBars1.run("ID_G-5全てﾁｪｯｸOn");
    EXPECT_TRUE(s.Marked(12, g1));
}

// Per-land numbering restarts at 1; running numbering goes on: 1-6, 7-12, 13-18 without the card column.
TEST_F(ReportScreens, PageNumbersPerLandAndRunning) {
    addLand(1, "見込地-1", 5, 0);
    addLand(2, "ゴルフ-1", 6, 1);
    addLand(3, "ゴルフ-2", 6, 2);
    auto& s = golf();
    s.SSCommand1[1].click();
    ui.answerMsgBox("頁番号を再計算します。", forms::vbNo);
    ui.answerMsgBox("頁番号を再計算しました。", forms::vbOK);
    s.CSCmdBtn1[11].click();  // 連番計算, the card column not numbered
    const char* expected[3][7] = {{"1", "2", "3", "4", "5", "", "6"},
                                  {"7", "8", "9", "10", "11", "", "12"},
                                  {"13", "14", "15", "16", "17", "", "18"}};
    for (int r = 1; r <= 3; ++r)
        for (int c = 7; c <= 13; ++c) EXPECT_EQ(s.vaSpread2.GetText(c, r), expected[r - 1][c - 7]) << r << "," << c;
    ui.answerMsgBox("頁番号を再計算します。", forms::vbYes);
    ui.answerMsgBox("頁番号を再計算しました。", forms::vbOK);
    s.CSCmdBtn1[0].click();  // 行単位番号計算
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(s.vaSpread2.GetText(7, r), "1");
    EXPECT_EQ(s.vaSpread2.GetText(12, 2), "6");

    // The large factory: Ａ skips "F-3-3(I)", Ｉ skips "F-3-1(A)", an empty 評価 gets none.
    addLand(1, "大工場-A", 4, 1);
    addLand(2, "大工場-I", 4, 2);
    addLand(3, "大工場-空", 4, 0);
    auto& f = factory();
    const int a = rowOf(f, "大工場-A"), i = rowOf(f, "大工場-I"), e = rowOf(f, "大工場-空");
    EXPECT_EQ(f.vaSpread2.GetText(12, a), "");
    EXPECT_NE(f.vaSpread2.GetText(10, a), "");
    EXPECT_EQ(f.vaSpread2.GetText(10, i), "");
    EXPECT_NE(f.vaSpread2.GetText(12, i), "");
    for (int c = 7; c <= 14; ++c) EXPECT_EQ(f.vaSpread2.GetText(c, e), "") << c;
    // Running numbers across lands: Ａ's seven pages, then Ｉ's start at 8.
    EXPECT_EQ(f.vaSpread2.GetText(14, a), "7");
    EXPECT_EQ(f.vaSpread2.GetText(7, i), "8");
}

TEST_F(ReportScreens, OptionsAreKeptInTheFilesKelmarIni) {
    addLand(1, "大工場-A", 4, 1);
    {
        auto& s = factory();
        s.SSCheck6.setChecked(true);
        s.SSCheck8.setChecked(true);
        s.Option4Value("2");
        s.SSCheck7Value("0");
        s.Option2Value("3");
        s.SSCheck3.setChecked(false);
        s.SSActiveToolBars1.run("ID_戻る");
    }
    const std::string ini = folder() + "/Kelmar.ini";
    EXPECT_EQ(QvGlobal::ReadIni("SO_PRN_03", "SSCheck8", ini), "-1");
    EXPECT_EQ(QvGlobal::ReadIni("SO_PRN_03", "Option4", ini), "2");
    EXPECT_EQ(QvGlobal::ReadIni("SO_PRN_03", "SSCheck7", ini), "0");
    auto& s = factory();
    EXPECT_FALSE(s.SSCheck6.checked());  // asked again at every opening
    EXPECT_TRUE(s.SSCheck8.checked());
    EXPECT_EQ(s.Option4Value(), "2");
    EXPECT_EQ(s.Option2Value(), "3");
    EXPECT_FALSE(s.SSCheck3.checked());
    EXPECT_GE(menuShown, 1);
}

// A print window whose lands could not be read as it opened (the registry damaged: said) shows
// none of the choices kept, and leaving it writes none of them: the file's Kelmar.ini stays as it was.
TEST_F(ReportScreens, AWindowWhoseLandsCannotBeReadKeepsTheChoicesAsTheyWere) {
    addLand(1, "大工場-A", 4, 1);
    const std::string ini = folder() + "/Kelmar.ini";
    QvGlobal::WriteIni("SO_PRN_03", "SSCheck3", ini, "0");
    QvGlobal::WriteIni("SO_PRN_03", "Option2", ini, "3");
    dao::releaseIdleConnections();
    const std::string kept = testing_support::readFile(ini);
    testing_support::damageFile(SOU_SOUZO::RegistryPath());
    ui.answerMsgBox("SO_02.MDB", forms::vbOK);
    auto& s = factory();
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(s.vaSpread1.MaxRows(), 0);
    s.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(testing_support::readFile(ini) == kept) << testing_support::readFile(ini);
}

// The remarks typed for a land are stored under that land when the active row has already moved on.
TEST_F(ReportScreens, CheckSheetRemarksStayWithTheirLand) {
    addLand(1, "大工場-A", 4, 1);
    addLand(2, "大工場-B", 4, 1);
    auto& s = factory();
    ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    s.SSCommand1[2].click();
    EXPECT_EQ(s.CheckSheetLand(), "大工場-A");
    s.vaSpread4.SetText(5, s.CheckItemRow(14), "Ａの備考");
    s.vaSpread3.setActiveCell(3, 2);  // the grid moves before it tells the screen
    s.ShowCheckSheetOf(2, false);
    EXPECT_EQ(s.CheckSheetLand(), "大工場-B");
    EXPECT_EQ(s.vaSpread4.GetText(5, s.CheckItemRow(14)), "");
    dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
    auto rs = db.openRecordset("SELECT 標準地番号, 値 FROM メモテーブル WHERE 頁番号 = 1 AND 値番号 = 14 AND 値 <> ''");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[0].toText(), "大工場-A");
    EXPECT_EQ(rs[1].toText(), "Ａの備考");
    // Item rows: 1-13, a heading at 14, 14-20 at 15-21, a heading at 22, 21-24 at 23-26.
    const std::pair<int, int> rows[] = {{13, 13}, {14, 15}, {20, 21}, {21, 23}, {24, 26}};
    for (const auto& [n, r] : rows) EXPECT_EQ(s.CheckItemRow(n), r);
    EXPECT_NE(s.vaSpread3.GetText(7, 1), "");  // the "不正数"
}


// A remark takes what its box of the check list prints readably (twice as many Shift-JIS bytes as
// full-width characters), and the check sheet refuses one character more.
TEST_F(ReportScreens, CheckSheetRemarksTakeWhatTheirBoxesPrint) {
    struct Sheet {
        const char* templ;
        int first, last;
    };
    auto expectFits = [](print::SeriesReportScreen& s, std::initializer_list<Sheet> sheets) {
        for (const Sheet& sh : sheets)
            for (int n = sh.first; n <= sh.last; ++n) {
                SCOPED_TRACE(std::string(sh.templ) + " item " + std::to_string(n));
                const int chars = MduPrint_V7::ScreenChars({{std::string(sh.templ) + ".crf", "Biko" + std::to_string(n)}});
                ASSERT_GT(chars, 0);
                std::string text;
                for (int i = 0; i < chars; ++i) text += "備";
                const int r = s.CheckItemRow(n);
                EXPECT_EQ(s.vaSpread4.typedTextProblem(5, r, text), "");
                EXPECT_NE(s.vaSpread4.typedTextProblem(5, r, text + "考"), "");
            }
    };
    addLand(1, "大工場-A", 4, 1);
    addLand(2, "ゴルフ-1", 6, 1);
    expectFits(factory(), {{"Qv_F-5-1", 1, 13}, {"Qv_F-5-2", 14, 24}});
    expectFits(golf(), {{"Qv_G-4", 1, 13}});
}

// The check sheet's "不正数" counts the "no" answers of the items it counts: large factory 1-19 (not
// 20-24), golf 1-9 (not 10-13).
TEST_F(ReportScreens, TheFailureCountLeavesOutTheUncountedItems) {
    print::SeriesReportScreen::SetPageStatusSource([](const std::string&) {
        std::array<std::int16_t, 27> a{};
        a.fill(2);
        return a;
    });
    struct Series {
        bool factorySeries;
        const char* count;
    } series[] = {{true, "19"}, {false, "9"}};
    for (const Series& x : series) {
        if (x.factorySeries) factoryLands();
        else golfLands();
        print::SeriesReportScreen& s = x.factorySeries ? static_cast<print::SeriesReportScreen&>(factory())
                                                        : static_cast<print::SeriesReportScreen&>(golf());
        s.CountCheckFailures();
        ASSERT_GE(s.vaSpread3.MaxRows(), 1);
        EXPECT_EQ(s.vaSpread3.GetText(7, 1), x.count) << (x.factorySeries ? "factory" : "golf");
        s.Unload();
    }
    print::SeriesReportScreen::SetPageStatusSource(nullptr);
}

}  // namespace
