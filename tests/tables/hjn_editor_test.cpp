// The comparison-table editor on the headless backend: recalculations and reversals, grades
// inserted and deleted, loading and saving through the store, 前/次, the pick lists and the
// row-title dialogs.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/base/context.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "support/temp_dir.h"
#include "tables/SO_HJN_1.h"
#include "tables/SO_HJN_2.h"
#include "tables/SO_HJN_4.h"
#include "tables/hjn_store.h"

namespace {

class HjnEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        tables::resetHjnState();
        auto& o = core::openFile();
        o.CurrentFileFolder = dir.str() + "/";
        o.BaseDataFolder = dir.str() + "/Kihon/";
        core::folders().MasterFolder = dir.str() + "/MST";
        ed.Load();
    }
    void TearDown() override {
        if (ed.isLoaded()) {
            tables::hjnState().CurrentHjnKey = {};  // nothing left to save
            ed.Unload();
        }
        tables::resetHjnState();
        core::resetContext();
    }
    std::string cell(int col, int row) { return ed.SS1.GetText(col, row); }
    std::vector<std::string> rowOf(int row, int n) {
        std::vector<std::string> out;
        for (int j = 1; j <= n; ++j) out.push_back(cell(j + 2, row));
        return out;
    }
    void grades(std::initializer_list<std::pair<const char*, const char*>> g) {
        int r = 1;
        for (auto [title, diff] : g) {
            ed.SS1.SetText(1, r, title);
            ed.SS1.SetText(2, r, diff);
            ++r;
        }
        ed.Set_Midasi(0);
    }
    void keys(const char* zone, const char* setName, const char* condition, const char* item) {
        ed.ImText1[0].setText(zone);
        ed.ImText1[3].setText(setName);
        ed.ImText1[1].setText(condition);
        ed.ImText1[2].setText(item);
    }
    testing_support::TempDir dir;
    forms::HeadlessUi ui;
    SO_HJN_1 ed;
};

using Row = std::vector<std::string>;

TEST_F(HjnEditorTest, RatioAndDifferenceMatricesAndTheirReversals) {
    grades({{"A", "0"}, {"B", "5"}, {"C", "10"}});
    ed.Command1[4].click();  // [積], 整数, 切り捨て
    EXPECT_EQ(rowOf(1, 3), (Row{"0", "5", "10"}));
    EXPECT_EQ(rowOf(2, 3), (Row{"-4", "0", "4"}));
    EXPECT_EQ(rowOf(3, 3), (Row{"-9", "-4", "0"}));
    EXPECT_EQ(ed.SS1.GetText(4, 0), "B");
    EXPECT_EQ(ed.SS1.GetText(2, 0), "格差");

    ed.Command1[5].click();  // [差]
    EXPECT_EQ(rowOf(1, 3), (Row{"0", "5", "10"}));
    EXPECT_EQ(rowOf(2, 3), (Row{"-5", "0", "5"}));
    EXPECT_EQ(rowOf(3, 3), (Row{"-10", "-5", "0"}));

    // Pattern 1: the upper triangle becomes the negated lower one; pattern 2 the other way round.
    ed.SS1.SetText(4, 1, "7");
    ed.SS1.SetText(3, 3, "-12");
    ed.Command1[1].click();
    EXPECT_EQ(cell(4, 1), "5");
    EXPECT_EQ(cell(5, 1), "12");
    ed.SS1.SetText(3, 2, "-8");
    ed.Command1[3].click();
    EXPECT_EQ(cell(3, 2), "-5");
    EXPECT_EQ(cell(3, 3), "-12");
    EXPECT_EQ(cell(3, 1), "0") << "the diagonal is not touched";

    // One decimal, half up: d = 0 and 3.
    ed.Option3[2].click();
    ed.Option4[3].click();
    T_sisan::ClearHjnEditor(true, &ed);
    grades({{"A", "0"}, {"B", "3"}});
    ed.Command1[4].click();
    EXPECT_EQ(cell(4, 1), "3.0");
    EXPECT_EQ(cell(3, 2), "-2.9");
}

TEST_F(HjnEditorTest, ARatioOverAMinusHundredGradeLeavesItsRowEmpty) {
    grades({{"A", "0"}, {"B", "-100"}, {"C", "10"}});
    ed.Command1[4].click();
    EXPECT_EQ(rowOf(2, 3), (Row{"", "", ""}));
    EXPECT_EQ(rowOf(1, 3), (Row{"0", "-100", "10"}));
    EXPECT_EQ(rowOf(3, 3), (Row{"-9", "-100", "0"}));
    for (int r = 1; r <= 3; ++r)
        for (int c = 3; c <= 5; ++c) {
            EXPECT_EQ(cell(c, r).find("inf"), std::string::npos);
            EXPECT_EQ(cell(c, r).find("nan"), std::string::npos);
        }
    // An empty grid: nothing happens, the headings stay.
    T_sisan::ClearHjnEditor(false, &ed);
    ed.SS1.SetText(5, 0, "kept");
    ed.Command1[4].click();
    EXPECT_EQ(ed.SS1.GetText(5, 0), "kept");
}

TEST_F(HjnEditorTest, GradesAreInsertedAndDeletedAsRowAndColumn) {
    grades({{"1", "0"}, {"2", "1"}, {"3", "2"}, {"4", "3"}, {"5", "4"}});
    ed.Command1[5].click();
    ed.SS1.SetText(4, 4, "");  // an empty matrix cell moves as 0
    ed.SS1.setActiveCell(1, 3);
    ui.answerMsgBox("比準表の3行目を挿入してもいいですか？", forms::vbYes);
    ed.SSActiveToolBars1.run("ID_行挿入");
    EXPECT_EQ(cell(1, 4), "3");
    EXPECT_EQ(cell(1, 6), "5");
    EXPECT_EQ(cell(1, 3), "");
    EXPECT_EQ(rowOf(3, 6), (Row{"", "", "", "", "", ""}));
    EXPECT_EQ(cell(5, 1), "") << "the new grade's column is empty";
    EXPECT_EQ(cell(6, 1), "2") << "grade 3's column moved right";
    EXPECT_EQ(cell(4, 5), "0");
    for (int r = 1; r <= 100; ++r) EXPECT_EQ(ed.SS1.GetText(r + 2, 0), cell(1, r)) << r;

    ed.SS1.setActiveCell(1, 3);
    ui.answerMsgBox("比準表の3行目を削除してもいいですか？", forms::vbYes);
    ed.SSActiveToolBars1.run("ID_行削除");
    EXPECT_EQ(cell(1, 3), "3");
    EXPECT_EQ(cell(6, 1), "3");
    EXPECT_EQ(ed.LastDataRow(), 5);
    ed.SS1.setActiveCell(1, 3);
    ui.answerMsgBox("比準表の3行目を削除してもいいですか？", forms::vbYes);
    ed.SSActiveToolBars1.run("ID_行削除");
    EXPECT_EQ(ed.LastDataRow(), 4);
    EXPECT_EQ(ed.LastDataCol(), 6);
    EXPECT_EQ(rowOf(5, 5), (Row{"", "", "", "", ""}));
    EXPECT_EQ(cell(7, 1), "");
    EXPECT_EQ(cell(1, 3), "4");
    EXPECT_EQ(cell(5, 1), "3") << "grade 4's column moved left";

    // A full table would lose its last grade: refused with a message, nothing moves.
    for (int r = 1; r <= 100; ++r) ed.SS1.SetText(1, r, std::to_string(r));
    ed.SS1.setActiveCell(1, 10);
    ui.answerMsgBox("比準表は100行までです。", forms::vbOK);
    ed.SSActiveToolBars1.run("ID_行挿入");
    EXPECT_EQ(cell(1, 100), "100");
    EXPECT_EQ(cell(1, 10), "10");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(HjnEditorTest, LoadsSavesAndStepsThroughTheStore) {
    T_sisan::CreateHjnDatabase(T_sisan::HjnPath());
    // A key that does not exist: the question names it; Yes keeps the grid for the new key.
    grades({{"A", "0"}, {"B", "5"}});
    keys("住宅地", "標準", "街路条件", "道路幅員");
    ui.answerMsgBox("'住宅地 標準 街路条件 道路幅員' の比準表は存在しません！　この比準表を編集しますか？", forms::vbYes);
    T_sisan::LoadHjn(&ed);
    EXPECT_EQ(cell(1, 2), "B");
    // Typing a new item name and saving without Enter saves under the loaded key.
    ed.ImText1[2].setText("車道");
    ed.CSCmdBtn1[3].click();
    ASSERT_TRUE(T_sisan::ReadHjnTable(T_sisan::HjnPath(), {"住宅地", "標準", "街路条件", "道路幅員"}));
    EXPECT_FALSE(T_sisan::ReadHjnTable(T_sisan::HjnPath(), {"住宅地", "標準", "街路条件", "車道"}));
    // Loading another key first saves the table on screen; No clears the grid and the options.
    ed.SS1.SetText(1, 3, "C");
    ed.Option3[3].click();
    ui.answerMsgBox("の比準表は存在しません！", forms::vbNo);
    T_sisan::LoadHjn(&ed);
    EXPECT_EQ(cell(1, 1), "");
    EXPECT_EQ(ed.digitsIndex(), 1);
    auto saved = T_sisan::ReadHjnTable(T_sisan::HjnPath(), {"住宅地", "標準", "街路条件", "道路幅員"});
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->grades(), 3) << "the edit made before the change of table was saved";
    EXPECT_EQ(saved->digits, 3);

    // A key with a quote, stepped to and from.
    keys("住宅地", "A'社", "街路条件", "道路幅員");
    ui.answerMsgBox("の比準表は存在しません！", forms::vbYes);
    T_sisan::LoadHjn(&ed);
    grades({{"x", "1"}});
    keys("住宅地", "標準", "街路条件", "道路幅員");
    T_sisan::LoadHjn(&ed);  // saves A'社, loads 標準
    EXPECT_EQ(cell(1, 3), "C");
    EXPECT_EQ(ed.digitsIndex(), 3);
    ed.CSCmdBtn1[1].click();  // 前: A'社 comes before 標準 in the list order or after it
    const std::string stepped = ed.ImText1[3].text();
    EXPECT_TRUE(stepped == "A'社" || stepped == "車道" || stepped == "標準");
    // From the first table, 前 says so and keeps the table.
    const auto all = T_sisan::ListHjnTables(T_sisan::HjnPath());
    ASSERT_GE(all.size(), 2u);
    keys(all.front().key.zone.c_str(), all.front().key.setName.c_str(), all.front().key.condition.c_str(),
         all.front().key.item.c_str());
    tables::hjnState().HjnSkipSave = 1;
    T_sisan::LoadHjn(&ed);
    tables::hjnState().HjnSkipSave = 0;
    ui.answerMsgBox("最初のデータです。", forms::vbOK);
    ed.CSCmdBtn1[1].click();
    EXPECT_EQ(ed.ImText1[3].text(), all.front().key.setName);
    // With every key field empty, 前 loads the first table.
    keys("", "", "", "");
    tables::hjnState().CurrentHjnKey = {};
    ed.CSCmdBtn1[2].click();
    EXPECT_EQ(ed.ImText1[3].text(), all.front().key.setName);
    EXPECT_TRUE(ui.pending().empty());
}

// A grade or cell the store lacks comes back empty, not as a differential of 0 nobody entered.
TEST_F(HjnEditorTest, RowsMissingFromTheStoreLeaveTheirCellsEmpty) {
    T_sisan::HjnTable t;
    t.key = {"住宅地", "標準", "街路条件", "道路幅員", 1, 1};
    t.resize(3);
    for (int i = 1; i <= 3; ++i) {
        t.titles[i - 1] = std::string(1, static_cast<char>('A' + i - 1));
        t.differentials[i - 1] = i * 2;
        for (int j = 1; j <= 3; ++j) t.setRate(i, j, (j - i) * 2);
    }
    T_sisan::WriteHjnTable(T_sisan::HjnPath(), t);
    {
        dao::Database db = dao::Database::open(T_sisan::HjnPath());
        db.execute("DELETE FROM 見出しテーブル WHERE 行番号 = 2");
        db.execute("DELETE FROM 格差テーブル WHERE 行番号 = 3 AND 列番号 = 4");
    }
    keys("住宅地", "標準", "街路条件", "道路幅員");
    T_sisan::LoadHjn(&ed);
    EXPECT_EQ(cell(1, 1), "A");
    EXPECT_EQ(cell(2, 1), "2");
    EXPECT_EQ(cell(1, 2), "");
    EXPECT_EQ(cell(2, 2), "") << "a grade the store lacks shows no differential";
    EXPECT_EQ(cell(2, 3), "6");
    EXPECT_EQ(cell(4, 3), "") << "a matrix cell the store lacks stays empty";
    EXPECT_EQ(cell(3, 3), "-4");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(HjnEditorTest, PickListsFillTheKeyFields) {
    T_sisan::CreateHjnDatabase(T_sisan::HjnPath());
    ed.ImNumber1[0].focus();
    ASSERT_TRUE(ed.List1.visible());
    ASSERT_EQ(ed.List1.ListCount(), 6);
    ed.List1.setListIndex(2);
    ed.List1.dblClick();
    EXPECT_DOUBLE_EQ(ed.ImNumber1[0].value(), 3);
    EXPECT_EQ(ed.ImText1[0].text(), "工業地");

    // Items: the built-in names of four conditions, then stored names not among them.
    ed.ImText1[0].setText("住宅地");
    T_sisan::WriteHjnTable(T_sisan::HjnPath(), [] {
        T_sisan::HjnTable t;
        t.key = {"住宅地", "標準", "画地条件", "間口"};
        t.resize(1);
        return t;
    }());
    T_sisan::WriteHjnTable(T_sisan::HjnPath(), [] {
        T_sisan::HjnTable t;
        t.key = {"住宅地", "標準", "街路条件", "道路幅員"};
        t.resize(1);
        return t;
    }());
    ed.ImText1[2].focus();
    ASSERT_EQ(ed.List1.ListCount(), 7 + 9 + 10 + 7 + 1);
    EXPECT_EQ(ed.List1.List(0), "道路幅員");
    EXPECT_EQ(ed.List1.List(33), "間口");
    // 大規模工場用地 / 行政条件: 行政上の規制・助成 before 高度制限.
    ed.ImText1[0].setText("大規模工場用地");
    ed.ImText1[1].setText("行政条件");
    ed.ImText1[3].focus();
    ed.ImText1[2].focus();
    EXPECT_EQ(ed.List1.List(6), "行政上の規制・助成");
    EXPECT_EQ(ed.List1.List(7), "高度制限");

    // Enter in 条件番号 with 3 fills 環境条件 and moves on without loading.
    ed.ImNumber1[1].focus();
    ed.ImNumber1[1].setValue(3.0);
    ed.ImNumber1[1].pressEnter();
    EXPECT_EQ(ed.ImText1[1].text(), "環境条件");
    // The pad's + is refused.
    ui.answerMsgBox("この項目は逆登録できません！", forms::vbOK);
    ed.ImNumber1[0].pressKey(107);
    // An item without a grade master shows no list when the grid's column 1 is entered.
    ed.ImText1[2].setText("道路幅員");
    ed.SS1.moveTo(2, 1);
    ed.SS1.moveTo(1, 1);
    EXPECT_FALSE(ed.List1.visible());
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(HjnEditorTest, RowTitleDialogsWriteTitlesAndHeadings) {
    struct Case {
        double start, end, step;
        std::vector<std::string> titles;
        int count;
    } cases[] = {
        {0, 0, 50, {"0", "50", "100"}, 100},
        {10, 1, -3, {"10", "7", "4", "1"}, 4},
        {5, 20, 5, {"5", "10", "15", "20"}, 4},
        {0, 0, -5, {}, 0},
    };
    ed.Option2[2].click();
    for (const Case& c : cases) {
        ui.onModal("SO_HJN_2", [&](forms::Form& f) {
            auto& d = static_cast<SO_HJN_2&>(f);
            EXPECT_FALSE(d.Option1[0].enabled());
            d.ImNumber1[0].setValue(c.start);
            d.ImNumber1[1].setValue(c.end);
            d.ImNumber1[2].setValue(c.step);
            d.Command1[0].click();
        });
        ed.Command1[0].click();
        int n = 0;
        while (n < 100 && !cell(1, n + 1).empty()) ++n;
        EXPECT_EQ(n, c.count);
        if (c.count == 100) EXPECT_EQ(cell(1, 100), "4950") << "0 to no end in steps of 50 fills every row";
        for (std::size_t i = 0; i < c.titles.size(); ++i) {
            EXPECT_EQ(cell(1, static_cast<int>(i) + 1), c.titles[i]);
            EXPECT_EQ(ed.SS1.GetText(static_cast<int>(i) + 3, 0), c.titles[i]);
        }
    }
    EXPECT_EQ(cell(1, 100), "");
    // 間隔 0 is refused and the dialog stays open.
    ui.onModal("SO_HJN_2", [&](forms::Form& f) {
        auto& d = static_cast<SO_HJN_2&>(f);
        ui.answerMsgBox("間隔は必ず入力して下さい！", forms::vbOK);
        d.Command1[0].click();
        EXPECT_TRUE(d.isLoaded());
        d.Command1[1].click();
    });
    ed.Command1[0].click();

    // 優劣３段階 over five grades: three titles, the old differentials kept.
    ed.Option2[1].click();
    grades({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}});
    ui.onModal("SO_HJN_2", [&](forms::Form& f) {
        auto& d = static_cast<SO_HJN_2&>(f);
        EXPECT_FALSE(d.ImNumber1[0].enabled());
        d.Option1[1].click();
        d.Command1[0].click();
    });
    ed.Command1[0].click();
    EXPECT_EQ(cell(1, 1), "優る");
    EXPECT_EQ(cell(1, 3), "劣る");
    EXPECT_EQ(cell(1, 4), "");
    EXPECT_EQ(cell(2, 5), "5");

    // 街路その他 has no master: SO_HJN_4 with its rows as designed; ticks become titles.
    ed.ImText1[2].setText("街路その他");
    ui.onModal("SO_HJN_4", [&](forms::Form& f) {
        auto& d = static_cast<SO_HJN_4&>(f);
        EXPECT_EQ(d.vaSpread1.MaxRows(), 150);
        d.vaSpread1.SetText(2, 2, "二");
        d.vaSpread1.SetText(2, 5, "五");
        d.vaSpread1.SetText(1, 2, "1");
        d.vaSpread1.SetText(1, 5, "1");
        ui.answerMsgBox("比準表の格差もクリアしますか？", forms::vbNo);
        d.Command1[2].click();
    });
    ed.Command1[0].click();
    EXPECT_EQ(cell(1, 1), "二");
    EXPECT_EQ(cell(1, 2), "五");
    EXPECT_EQ(cell(1, 3), "");
    EXPECT_EQ(cell(2, 4), "4") << "the differentials stay";
    EXPECT_EQ(ed.SS1.GetText(4, 0), "五");
    EXPECT_TRUE(ui.pending().empty());
}

}  // namespace
