// The graph window, the table list and the name dialogs of the comparison tables.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/base/context.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "support/temp_dir.h"
#include "tables/SO_HJN_0.h"
#include "tables/SO_HJN_1.h"
#include "tables/SO_HJN_G.h"
#include "tables/SO_YOUTOHJN.h"
#include "tables/hjn_store.h"

namespace {

// Drives the table editor and the windows it opens without a screen, with tables stored in a
// temporary folder. A button click that opens a modal window runs the handler registered with
// onModal, which plays the user and then closes the window, so handlers and message answers must
// be queued before the click they serve. After the click returns, the tests look at what the
// window left in the editor or in the store. The context and the table state are shared by the
// whole process, so the fixture resets both around each test.
class HjnScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        tables::resetHjnState();
        // The folders are set before ed.Load(), so that whatever the form reads while loading
        // already points at the temporary folder.
        auto& o = core::openFile();
        o.CurrentFileFolder = dir.str() + "/";
        o.BaseDataFolder = dir.str() + "/Kihon/";
        ed.Load();
    }
    void TearDown() override {
        if (ed.isLoaded()) {
            // The current key is emptied first, so that the unloading form finds no table in
            // force; the shared state is reset only once the form is gone.
            tables::hjnState().CurrentHjnKey = {};
            ed.Unload();
        }
        tables::resetHjnState();
        core::resetContext();
    }
    // Stores a table of n grades titled g1 to gn. Grades count from 1 but the titles vector from
    // 0, so grade 4 sits in titles[3].
    void put(const tables::HjnKey& key, int n) {
        T_sisan::HjnTable t;
        t.key = key;
        t.resize(n);
        for (int i = 1; i <= n; ++i) t.titles[i - 1] = "g" + std::to_string(i);
        T_sisan::WriteHjnTable(T_sisan::HjnPath(), t);
    }
    // The x of the yellow dots (the graph's points), in drawing order.
    static std::vector<double> dots(const forms::Picture& p) {
        // Only circles count as points; lines and texts among the strokes are skipped. dotYs
        // filters the same way, so equal indexes in the two lists belong to the same point.
        std::vector<double> xs;
        for (const auto& s : p.strokes())
            if (s.kind == forms::PictureStroke::Circle) xs.push_back(s.x1);
        return xs;
    }
    static std::vector<double> dotYs(const forms::Picture& p) {
        std::vector<double> ys;
        for (const auto& s : p.strokes())
            if (s.kind == forms::PictureStroke::Circle) ys.push_back(s.y1);
        return ys;
    }
    testing_support::TempDir dir;
    forms::HeadlessUi ui;
    SO_HJN_1 ed;
};

TEST_F(HjnScreensTest, GraphStepsAcrossTheTitlesAndUpTheDifferentials) {
    // Selects the numeric category type, without which the window shows a message instead of a
    // graph.
    ed.Option2[2].click();
    const char* titles[] = {"10", "20", "30", "40"};
    const char* diffs[] = {"0", "2", "4", "6"};
    for (int i = 0; i < 4; ++i) {
        ed.SS1.SetText(1, i + 1, titles[i]);
        ed.SS1.SetText(2, i + 1, diffs[i]);
    }
    ui.onModal("SO_HJN_G", [&](forms::Form& f) {
        auto& g = static_cast<SO_HJN_G&>(f);
        EXPECT_EQ(g.caption(), "グラフ");
        const auto xs = dots(g.Pic1);
        ASSERT_EQ(xs.size(), 3u);
        // The points span x from 1500 to 21000. Three of them make two steps of 19500 / 2 = 9750;
        // with the box ticked a fourth joins and the steps shrink to 19500 / 3 = 6500.
        EXPECT_DOUBLE_EQ(xs[0], 1500);
        EXPECT_DOUBLE_EQ(xs[1], 11250);
        EXPECT_DOUBLE_EQ(xs[2], 21000);
        const auto ys = dotYs(g.Pic1);
        // A larger differential lies higher, at a smaller y. The height of 10000 is shared by two
        // steps here and by three once all four points show, which gives 3333.33.
        EXPECT_DOUBLE_EQ(ys[0] - ys[1], 5000);
        g.Chk1.mouseClick();
        ASSERT_TRUE(g.Chk1.checked());
        const auto all = dots(g.Pic1);
        ASSERT_EQ(all.size(), 4u);
        EXPECT_DOUBLE_EQ(all[1], 8000);
        EXPECT_DOUBLE_EQ(all[2], 14500);
        EXPECT_DOUBLE_EQ(all[3], 21000);
        EXPECT_NEAR(dotYs(g.Pic1)[0] - dotYs(g.Pic1)[1], 3333.33, 0.01);
        // The labels: 格, 差 and the category along the bottom.
        int texts = 0;
        for (const auto& s : g.Pic1.strokes())
            if (s.kind == forms::PictureStroke::Text && (s.text == "格" || s.text == "カ テ ゴ リ ー")) ++texts;
        EXPECT_EQ(texts, 2);
        // Ticked off by the keys (Space on the box) as by the mouse: the graph follows the tick.
        // Before, only a mouse button released over the box drew it again.
        g.Chk1.focus();
        g.Chk1.pressKey(forms::vbKeySpace);
        ASSERT_FALSE(g.Chk1.checked());
        EXPECT_EQ(dots(g.Pic1).size(), 3u);
        // Closing the window ends the modal call, and only then does the click that opened it
        // return.
        g.Unload();
    });
    ed.Command1[2].click();

    // No spread in the differentials: nothing drawn, nothing divided by zero.
    for (int i = 1; i <= 4; ++i) ed.SS1.SetText(2, i, "3");
    ui.onModal("SO_HJN_G", [&](forms::Form& f) {
        auto& g = static_cast<SO_HJN_G&>(f);
        EXPECT_TRUE(g.Pic1.strokes().empty());
        g.Unload();
    });
    ed.Command1[2].click();
    // Nor in the titles.
    for (int i = 1; i <= 4; ++i) {
        // The differentials get a spread again, 1 to 4, so that the equal titles alone are what
        // keeps the graph empty.
        ed.SS1.SetText(1, i, "10");
        ed.SS1.SetText(2, i, std::to_string(i));
    }
    ui.onModal("SO_HJN_G", [&](forms::Form& f) {
        EXPECT_TRUE(static_cast<SO_HJN_G&>(f).Pic1.strokes().empty());
        f.Unload();
    });
    ed.Command1[2].click();

    // Text titles: the message, and the window closes itself.
    ed.Option2[1].click();
    ui.answerMsgBox("カテゴリータイプが数値のものだけ表示します。", forms::vbOK);
    // The handler does nothing because this window closes without the user's help.
    ui.onModal("SO_HJN_G", [](forms::Form&) {});
    ed.Command1[2].click();
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(HjnScreensTest, ListFiltersOpensDeletesAndTicksRanges) {
    // The key holds zone, set name, condition and item, then the zone number and the condition
    // number; the latter is the condition's place in the fixed list, such as 3 for 環境条件 and 5 for
    // 画地条件.
    put({"住宅地", "標準", "街路条件", "道路幅員", 1, 1}, 3);
    put({"住宅地", "標準", "街路条件", "車道", 1, 1}, 2);
    put({"住宅地", "標準", "環境条件", "規模", 1, 3}, 2);
    put({"住宅地", "標準", "画地条件", "規模", 1, 5}, 2);
    put({"商業地", "標準", "街路条件", "道路幅員", 2, 1}, 2);
    put({"住宅地", "独'自", "街路条件", "道路幅員", 1, 1}, 4);
    ed.ImText1[0].setText("住宅地");
    ed.ImText1[3].setText("標準");
    ed.ImText1[1].setText("街路条件");
    ed.ImText1[2].setText("道路幅員");
    ui.onModal("SO_HJN_0", [&](forms::Form& f) {
        auto& l = static_cast<SO_HJN_0&>(f);
        EXPECT_EQ(l.caption(), "データ一覧 [" + dir.str() + "/]");
        // Zone, set and condition narrow the list, but the item does not: 車道 is listed too, and
        // 道路幅員 only decides which row is active.
        ASSERT_EQ(l.vaSpread1.MaxRows(), 2);
        EXPECT_EQ(l.vaSpread1.GetText(5, l.vaSpread1.ActiveRow()), "道路幅員");
        EXPECT_EQ(l.vaSpread1.ActiveCol(), 1);
        // 全表示, then the set with a quote through 抽出.
        l.Command1[4].click();
        EXPECT_EQ(l.vaSpread1.MaxRows(), 6);
        l.Combo1.setText("独'自");
        l.Command1[2].click();
        ASSERT_EQ(l.vaSpread1.MaxRows(), 1);
        l.vaSpread1.dblClickCell(2, 1);
    });
    ed.CSCmdBtn1[0].click();
    EXPECT_EQ(ed.ImText1[3].text(), "独'自");
    // This is the only table with four grades, so g4 in row 4 shows that the double-clicked one
    // was loaded.
    EXPECT_EQ(ed.SS1.GetText(1, 4), "g4");

    // Shift-click ticks a range; deleting 環境条件 規模 leaves 画地条件 規模.
    ui.onModal("SO_HJN_0", [&](forms::Form& f) {
        auto& l = static_cast<SO_HJN_0&>(f);
        l.Command1[4].click();
        forms::Grid& g = l.vaSpread1;
        int env = 0;
        // The row is searched by its condition in column 4, so the test does not depend on the
        // sort order.
        for (int r = 1; r <= g.MaxRows(); ++r)
            if (g.GetText(4, r) == "環境条件") env = r;
        ASSERT_GT(env, 0);
        g.clickCell(1, env);
        EXPECT_EQ(g.GetText(1, env), "1");
        ui.setShift(true);
        g.clickCell(1, env);  // the anchor itself: its tick stays
        ui.setShift(false);
        EXPECT_EQ(g.GetText(1, env), "1");
        ui.answerMsgBox("印欄にチェックの入っているデータ削除しても良いですか？", forms::vbYes);
        l.Command1[7].click();
        EXPECT_EQ(g.MaxRows(), 5);
        l.Command1[3].click();
    });
    ed.CSCmdBtn1[0].click();
    EXPECT_FALSE(T_sisan::ReadHjnTable(T_sisan::HjnPath(), {"住宅地", "標準", "環境条件", "規模"}));
    // The key is given without its two numbers and the table is still found, so the four names
    // alone identify it.
    EXPECT_TRUE(T_sisan::ReadHjnTable(T_sisan::HjnPath(), {"住宅地", "標準", "画地条件", "規模"}));
    EXPECT_EQ(ed.ImText1[0].text(), "");
    // The editor is back at its first options, although the table it showed before, 独'自, was not
    // the one deleted.
    EXPECT_EQ(ed.categoryIndex(), 1);
    EXPECT_EQ(ed.digitsIndex(), 1);
    EXPECT_EQ(ed.roundingIndex(), 1);
    EXPECT_EQ(ed.SS1.GetText(1, 1), "");

    // Rows 3..8 by a plain click on 3 and a shift-click on 8.
    for (int i = 0; i < 6; ++i) put({"工業地", "標準", "街路条件", "項目" + std::to_string(i), 3, 1}, 1);
    ui.onModal("SO_HJN_0", [&](forms::Form& f) {
        auto& l = static_cast<SO_HJN_0&>(f);
        forms::Grid& g = l.vaSpread1;
        ASSERT_GE(g.MaxRows(), 8);
        g.clickCell(1, 3);
        ui.setShift(true);
        g.clickCell(1, 8);
        ui.setShift(false);
        // Five tables were left and six were added, so rows lie on both sides of the range; those
        // outside it must read 0.
        for (int r = 1; r <= g.MaxRows(); ++r) EXPECT_EQ(g.GetText(1, r), r >= 3 && r <= 8 ? "1" : "0") << r;
        l.Command1[3].click();
    });
    ed.CSCmdBtn1[0].click();
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(HjnScreensTest, NameDialogsAskBeforeTheyAnswer) {
    put({"住宅地", "独自", "街路条件", "道路幅員", 1, 1}, 1);
    put({"商業地", "標準", "街路条件", "道路幅員", 1, 1}, 1);
    put({"商業地", "標準", "街路条件", "車道", 1, 1}, 1);
    {
        SO_YOUTOHJN d;
        d.Load();
        ui.onModal("SO_YOUTOHJN", [&](forms::Form&) {
            EXPECT_EQ(d.ImText1[1].text(), "");
            ASSERT_TRUE(d.List1.visible());
            ASSERT_EQ(d.List1.ListCount(), 2);  // each name once, sorted
            // Cancel to the question keeps the dialog; OK returns with the empty name.
            ui.answerMsgBox("システム設定の採用比準表に戻します。", forms::vbCancel);
            // The answer is matched to the question by its text, and the dialog must survive the
            // refusal so that the second click can ask again.
            d.Command1[0].click();
            EXPECT_TRUE(d.isVisible());
            ui.answerMsgBox("システム設定の採用比準表に戻します。", forms::vbOK);
            d.Command1[0].click();
        });
        // Disp blocks until the dialog is answered: true means accepted, false cancelled. The
        // chosen name is read afterwards, before Unload.
        EXPECT_TRUE(d.Disp(""));
        EXPECT_EQ(d.HijunName(), "");
        d.Unload();
    }
    {
        SO_YOUTOHJN d;
        d.Load();
        ui.onModal("SO_YOUTOHJN", [&](forms::Form&) {
            EXPECT_EQ(d.ImText1[1].text(), "独自");
            ui.answerMsgBox("現在の宅地の採用比準表を\r\n\r\n独自\r\n\r\nに設定します。よろしいですか？", forms::vbNo);
            d.Command1[0].click();
            EXPECT_EQ(d.ImText1[1].text(), "独自");
            // After the refused question the second button abandons the dialog, which makes Disp
            // return false.
            d.Command1[1].click();
        });
        EXPECT_FALSE(d.Disp("独自"));
        d.Unload();
    }
    {
        SO_YOUTOHJN2 d;
        d.Load();
        ui.onModal("SO_YOUTOHJN2", [&](forms::Form&) {
            EXPECT_EQ(d.YotoName(), "商業地");
            ui.answerMsgBox("用途区域または比準表名が指定されていません！", forms::vbOK);
            d.Command1[2].click();
            EXPECT_EQ(d.YotoName(), "");
            EXPECT_EQ(d.HijunName(), "");
            EXPECT_TRUE(d.isVisible());
            // Focusing the zone field fills the list with zones, and a double-click then puts the
            // chosen entry into that field. List indexes start at 0, so index 1 is the second
            // entry.
            d.ImText1[0].focus();
            EXPECT_EQ(d.List1.ListCount(), 3);
            d.List1.setListIndex(1);
            d.List1.dblClick();
            EXPECT_EQ(d.YotoName(), "商業地");
            d.setHijunName("標準");
            ui.answerMsgBox("用途区域：商業地\r\n\r\n採用比準表：標準", forms::vbYes);
            d.Command1[0].click();
        });
        EXPECT_TRUE(d.Disp("商業地", ""));
        EXPECT_EQ(d.HijunName(), "標準");
        d.Unload();
    }
    EXPECT_TRUE(ui.pending().empty());
}

}  // namespace
