// The comparison-table editor from the main menu, headless: keys through the pick lists, titles
// generated, differentials typed, the matrices recalculated and mirrored, a grade inserted and
// deleted, saved, stepped, listed, opened by double-click and deleted; the file list opens the
// base set.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/SO_FILE.h"
#include "app/SO_MENU1.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "support/temp_dir.h"
#include "tables/SO_HJN_0.h"
#include "tables/SO_HJN_1.h"
#include "tables/SO_HJN_2.h"
#include "tables/hjn_store.h"

namespace fs = std::filesystem;

namespace {

class ComparisonTableFlow : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::resetFileSettings();
        tables::resetHjnState();
        auto& f = core::folders();
        f.ProgramFolder = dir.str();
        f.RootFolder = dir.str();
        f.ValuationRootFolder = dir.str() + "/SOUZO";
        f.MasterFolder = dir.str() + "/MST";
        fs::create_directories(dir.path() / "SOUZO" / "0001");
        fs::create_directories(dir.path() / "MST");
        auto& o = core::openFile();
        o.CurrentFileNumber = 1;
        o.CurrentFileFolder = dir.str() + "/SOUZO/0001/";
        o.BaseDataFolder = dir.str() + "/SOUZO/Kihon/";
        // Test programs run side by side: the file list must not refuse to start as a second copy.
        KELMAR::WriteKelmarIni("SO_FILE", "SOCHECK", "0");
    }
    void TearDown() override {
        tables::resetHjnState();
        core::resetContext();
        core::resetFileSettings();
    }
    static int indexOf(const forms::ListBox& l, const std::string& text) {
        for (int i = 0; i < l.ListCount(); ++i)
            if (l.List(i) == text) return i;
        return -1;
    }
    static std::vector<std::string> rowOf(SO_HJN_1& e, int row, int n) {
        std::vector<std::string> out;
        for (int j = 1; j <= n; ++j) out.push_back(e.SS1.GetText(j + 2, row));
        return out;
    }
    testing_support::TempDir dir;
    forms::HeadlessUi ui;
};

using Row = std::vector<std::string>;

TEST_F(ComparisonTableFlow, FromTheMainMenuToAStoredTable) {
    // A table of another zone already stored, to step to and to delete.
    T_sisan::HjnTable other;
    other.key = {"商業地", "標準", "街路条件", "道路幅員", 2, 1};
    other.resize(2);
    other.titles = {"優る", "劣る"};
    T_sisan::WriteHjnTable(dir.str() + "/SOUZO/0001/SO_HJN.MDB", other);

    auto& menu = ui.load<SO_MENU1>();
    ASSERT_TRUE(menu.SSCommand1[2].enabled());
    ui.onModal("SO_HJN_1", [&](forms::Form& f) {
        auto& e = static_cast<SO_HJN_1&>(f);
        EXPECT_EQ(e.caption(), "比準表作成 [" + dir.str() + "/SOUZO/0001/]");
        // Keys through the pick lists: 住宅地 / 標準 / 街路条件 / 道路幅員.
        e.ImNumber1[0].focus();
        e.List1.setListIndex(indexOf(e.List1, " 1|住宅地"));
        e.List1.dblClick();
        EXPECT_EQ(e.ImText1[0].text(), "住宅地");
        EXPECT_DOUBLE_EQ(e.ImNumber1[0].value(), 1);
        ASSERT_TRUE(e.List1.visible()) << "the set names follow under 比準表名";
        e.List1.setListIndex(indexOf(e.List1, "標準"));
        e.List1.dblClick();
        EXPECT_EQ(e.ImText1[3].text(), "標準");
        e.List1.setListIndex(indexOf(e.List1, " 1|街路条件"));
        e.List1.dblClick();
        EXPECT_EQ(e.ImText1[1].text(), "街路条件");
        ASSERT_GE(indexOf(e.List1, "道路幅員"), 0);
        e.List1.setListIndex(indexOf(e.List1, "道路幅員"));
        ui.answerMsgBox("'住宅地 標準 街路条件 道路幅員' の比準表は存在しません！", forms::vbYes);
        e.List1.dblClick();
        EXPECT_EQ(e.ImText1[2].text(), "道路幅員");

        // Numeric titles 0 .. 4950 by 50, then the three-grade words.
        e.Option2[2].click();
        ui.onModal("SO_HJN_2", [](forms::Form& d) {
            auto& t = static_cast<SO_HJN_2&>(d);
            t.ImNumber1[0].setValue(0.0);
            t.ImNumber1[1].setValue(4950.0);
            t.ImNumber1[2].setValue(50.0);
            t.Command1[0].click();
        });
        e.Command1[0].click();
        EXPECT_EQ(e.SS1.GetText(1, 100), "4950");
        EXPECT_EQ(e.SS1.GetText(102, 0), "4950");
        e.Option2[1].click();
        ui.onModal("SO_HJN_2", [](forms::Form& d) {
            auto& t = static_cast<SO_HJN_2&>(d);
            t.Option1[1].click();
            t.Command1[0].click();
        });
        e.Command1[0].click();
        EXPECT_EQ(e.SS1.GetText(1, 2), "普通");
        EXPECT_EQ(e.SS1.GetText(1, 4), "");

        // Differentials typed, then the two recalculations and both reversals.
        e.SS1.typeCell(2, 1, "0");
        e.SS1.typeCell(2, 2, "5");
        e.SS1.typeCell(2, 3, "10");
        e.Command1[4].click();
        EXPECT_EQ(rowOf(e, 2, 3), (Row{"-4", "0", "4"}));
        EXPECT_EQ(rowOf(e, 3, 3), (Row{"-9", "-4", "0"}));
        e.Command1[1].click();  // 基準を対象へ: the upper triangle from the lower
        EXPECT_EQ(rowOf(e, 1, 3), (Row{"0", "4", "9"}));
        e.Command1[5].click();
        EXPECT_EQ(rowOf(e, 2, 3), (Row{"-5", "0", "5"}));
        EXPECT_EQ(rowOf(e, 3, 3), (Row{"-10", "-5", "0"}));
        e.SS1.SetText(3, 3, "-11");
        e.Command1[3].click();  // 対象を基準へ: the lower triangle from the upper
        EXPECT_EQ(e.SS1.GetText(3, 3), "-10");

        // A grade inserted at row 2 and deleted again.
        e.SS1.setActiveCell(1, 2);
        ui.answerMsgBox("比準表の2行目を挿入してもいいですか？", forms::vbYes);
        e.SSActiveToolBars1.run("ID_行挿入");
        EXPECT_EQ(e.SS1.GetText(1, 3), "普通");
        EXPECT_EQ(e.SS1.GetText(5, 0), "普通");
        ui.answerMsgBox("比準表の2行目を削除してもいいですか？", forms::vbYes);
        e.SSActiveToolBars1.run("ID_行削除");
        EXPECT_EQ(rowOf(e, 2, 3), (Row{"-5", "0", "5"}));
        e.CSCmdBtn1[3].click();  // 保存

        // 次 to the other zone's table (saving this one), 前 back, 前 again: the first.
        e.CSCmdBtn1[2].click();
        EXPECT_EQ(e.ImText1[0].text(), "商業地");
        EXPECT_EQ(e.SS1.GetText(1, 2), "劣る");
        ui.answerMsgBox("最後のデータです。", forms::vbOK);
        e.CSCmdBtn1[2].click();
        e.CSCmdBtn1[1].click();
        EXPECT_EQ(e.ImText1[0].text(), "住宅地");
        EXPECT_EQ(e.SS1.GetText(3, 2), "-5");

        // The list: all tables, the other one opened by a double-click, then deleted.
        ui.onModal("SO_HJN_0", [](forms::Form& l) {
            auto& list = static_cast<SO_HJN_0&>(l);
            list.Command1[4].click();
            ASSERT_EQ(list.vaSpread1.MaxRows(), 2);
            list.vaSpread1.dblClickCell(5, 2);
        });
        e.CSCmdBtn1[0].click();
        EXPECT_EQ(e.ImText1[0].text(), "商業地");
        ui.onModal("SO_HJN_0", [&](forms::Form& l) {
            auto& list = static_cast<SO_HJN_0&>(l);
            list.Command1[4].click();
            list.vaSpread1.clickCell(1, 2);
            ui.answerMsgBox("印欄にチェックの入っているデータ削除しても良いですか？", forms::vbYes);
            list.Command1[7].click();
            EXPECT_EQ(list.vaSpread1.MaxRows(), 1);
            list.Command1[3].click();
        });
        e.CSCmdBtn1[0].click();
        EXPECT_EQ(e.ImText1[0].text(), "") << "the editor is cleared after a delete";
        e.SSActiveToolBars1.run("ID_戻る");
    });
    menu.SSCommand1[2].click();
    EXPECT_TRUE(ui.pending().empty());

    const auto path = dir.str() + "/SOUZO/0001/SO_HJN.MDB";
    EXPECT_FALSE(T_sisan::ReadHjnTable(path, {"商業地", "標準", "街路条件", "道路幅員"}));
    auto t = T_sisan::ReadHjnTable(path, {"住宅地", "標準", "街路条件", "道路幅員"});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->grades(), 3);
    EXPECT_EQ(t->titles[2], "劣る");
    EXPECT_DOUBLE_EQ(*t->rate(3, 1), -10);
    EXPECT_EQ(t->category, 1);
    EXPECT_DOUBLE_EQ(t->key.zoneNumber, 1);
    EXPECT_DOUBLE_EQ(t->key.conditionNumber, 1);
    menu.ReturnToFileList = 0;
}

TEST_F(ComparisonTableFlow, TheFileListOpensTheBaseSet) {
    auto& list = ui.load<SO_FILE>();
    ASSERT_TRUE(list.SSActiveToolBars1.toolEnabled("ID_比準表"));
    ui.onModal("SO_HJN_1", [&](forms::Form& f) {
        auto& e = static_cast<SO_HJN_1&>(f);
        EXPECT_EQ(e.caption(), "比準表作成 [" + dir.str() + "/SOUZO/Kihon/]");
        EXPECT_EQ(core::openFile().CurrentHijunName, "標準");
        e.SSActiveToolBars1.run("ID_戻る");
    });
    list.SSActiveToolBars1.run("ID_比準表");
    EXPECT_TRUE(fs::exists(dir.path() / "SOUZO" / "Kihon" / "SO_HJN.MDB"));
}

}  // namespace
