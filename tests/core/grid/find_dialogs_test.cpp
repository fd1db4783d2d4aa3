/*
 * Drives the find, replace, row count and cursor direction dialogs through a headless UI. A modal
 * dialog runs the script given to onModal while Disp is still on the stack, so the script has to
 * be registered before Disp, whose return value is checked afterwards. Message boxes are likewise
 * answered in advance. The find dialog calls back the screen for a search, and SearchValue there
 * hands the grid and the dialog to SearchGrid. The replace dialog gets its grid in Disp and stays
 * open when that returns, so its tests click the buttons directly.
 */
#include <gtest/gtest.h>

#include "core/base/context.h"
#include "core/grid/find_dialogs.h"
#include "platform/forms/headless.h"
#include "platform/text/cp932.h"
#include "support/temp_dir.h"

using namespace forms;
using namespace core;

namespace {

// A screen with a grid that answers the find dialog the usual way.
class ListScreen : public Form, public FindCaller {
public:
    Grid vaSpread1{*this, "vaSpread1"};
    int highlights = 0;
    int searches = 0;
    ListScreen() : Form("SO_FILE") {
        vaSpread1.setMaxCols(2);
        vaSpread1.setMaxRows(6);
        // The empty entry 0 is padding, so that titles[r] belongs to row r. "東京" occurs in rows 1,
        // 3 and 6 but is the whole text of row 3 alone, which tells a partial match from an exact
        // one.
        const char* titles[] = {"", "東京都の案件", "大阪", "東京", "名古屋", "", "東京駅前"};
        for (int r = 1; r <= 6; ++r) vaSpread1.SetText(1, r, titles[r]);
        vaSpread1.setActiveCell(1, 1);
    }
    void SearchValue(FrmFind& d) override {
        ++searches;
        SearchGrid(vaSpread1, d);
    }
    void DispHighlightBar() override {
        ++highlights;
        vaSpread1.setEditModePermanent(false);
        vaSpread1.setEditMode(false);
    }
};

// Puts the n-th text into column 1 of row n and leaves row 1 active. A test that needs another
// start row must set it after this call.
Grid& fillColumn(Grid& g, std::initializer_list<const char*> texts) {
    g.setMaxCols(2);
    g.setMaxRows(static_cast<int>(texts.size()));
    int r = 1;
    for (const char* t : texts) g.SetText(1, r++, t);
    g.setActiveCell(1, 1);
    return g;
}

}  // namespace

TEST(FrmFind, RemembersItsSettingsInTheCallersFolder) {
    HeadlessUi ui;
    testing_support::TempDir dir;
    auto& screen = ui.load<ListScreen>();
    auto& find = ui.load<FrmFind>();
    ui.onModal("FrmFind", [](Form& w) {
        auto& d = static_cast<FrmFind&>(w);
        // The folder holds no settings yet, so these are the defaults: downwards, current column,
        // no exact match. SearchDirect gives 1 for down and 0 for up, SearchArea 0 for the column
        // and 1 for the whole sheet.
        EXPECT_EQ(d.Cbo[1].text(), "下へ");
        EXPECT_EQ(d.Cbo[0].text(), "現在の列");
        EXPECT_EQ(d.Chk[0].value(), 0);
        EXPECT_EQ(d.SearchDirect(), 1);
        EXPECT_EQ(d.SearchArea(), 0);
        d.Cbo[1].choose("上へ");
        d.Cbo[0].choose("全体");
        d.Chk[0].click();
        EXPECT_EQ(d.SearchDirect(), 0);
        EXPECT_EQ(d.SearchArea(), 1);
        EXPECT_TRUE(d.MatchJyoken());
        d.cmdCancel.click();
    });
    EXPECT_EQ(find.Disp(screen, dir.str()), 2);
    EXPECT_EQ(screen.highlights, 1);
    find.Unload();
    // Read after Unload, when the choices have to be on disk. The file is in CP932, so its bytes
    // are converted before they are compared with the literals here.
    std::string ini = text::fromCp932(testing_support::readFile(dir.path() / "QvSystem.ini"));
    EXPECT_NE(ini.find("[SearchDirect]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("FrmFind=上へ"), std::string::npos) << ini;

    ui.onModal("FrmFind", [](Form& w) {
        auto& d = static_cast<FrmFind&>(w);
        // All three choices come back although the first run ended with Cancel: that drops the
        // result, not the settings.
        EXPECT_EQ(d.Cbo[1].text(), "上へ");
        EXPECT_EQ(d.Cbo[0].text(), "全体");
        EXPECT_EQ(d.Chk[0].value(), 1);
        EXPECT_EQ(d.ImTxt[0].text(), "");
        d.close();
    });
    EXPECT_EQ(find.Disp(screen, dir.str()), 2);
}

TEST(FrmFind, EachFindNextCallsTheScreenWhichMovesToTheNextHit) {
    HeadlessUi ui;
    testing_support::TempDir dir;
    auto& screen = ui.load<ListScreen>();
    auto& find = ui.load<FrmFind>();
    ui.onModal("FrmFind", [&](Form& w) {
        auto& d = static_cast<FrmFind&>(w);
        d.ImTxt[0].type("東京");
        d.ImTxt[0].pressEnter();  // the default button
        // Row 1 is active and matches too, yet the search starts after it and lands on row 3.
        EXPECT_EQ(screen.vaSpread1.ActiveRow(), 3);
        d.cmdOK.click();
        EXPECT_EQ(screen.vaSpread1.ActiveRow(), 6);
        d.cmdOK.click();  // wraps to row 1
        EXPECT_EQ(screen.vaSpread1.ActiveRow(), 1);
        d.Chk[0].click();  // exact: only row 3
        d.cmdOK.click();
        EXPECT_EQ(screen.vaSpread1.ActiveRow(), 3);
        ui.answerMsgBox("検索文字列は見付かりませんでした。", vbOK);
        d.ImTxt[0].type("札幌");
        d.cmdOK.click();
        EXPECT_EQ(screen.vaSpread1.ActiveRow(), 3);
        d.close();  // the close box keeps the result
    });
    // 1 although the last search found nothing; the same close box gives 2 when no search was
    // made.
    EXPECT_EQ(find.Disp(screen, dir.str()), 1);
    EXPECT_EQ(screen.searches, 5);
    EXPECT_EQ(find.SearchString(), "札幌");
}

// An empty search text is refused and nothing moves; Escape closes the dialog from any control.
TEST(FrmFind, AnEmptySearchIsRefusedAndEscapeCloses) {
    HeadlessUi ui;
    testing_support::TempDir dir;
    auto& screen = ui.load<ListScreen>();
    screen.vaSpread1.setActiveCell(1, 2);
    auto& find = ui.load<FrmFind>();
    ui.onModal("FrmFind", [&](Form& w) {
        auto& d = static_cast<FrmFind&>(w);
        ui.answerMsgBox("検索したい文字が入力されていません。", vbOK);
        d.cmdOK.click();
        EXPECT_EQ(screen.vaSpread1.ActiveRow(), 2);
        EXPECT_TRUE(d.ImTxt[0].hasFocus());
        // The refusal put the focus back in the text box, so it is moved here to press Escape on a
        // different control.
        d.cmdOK.focus();
        d.cmdOK.pressKey(vbKeyEscape);
    });
    EXPECT_EQ(find.Disp(screen, dir.str()), 2);
    EXPECT_EQ(screen.searches, 0);
    EXPECT_FALSE(find.isVisible());
}

TEST(SearchGrid, WalksCellByCellBackwardsOverTheWholeSheet) {
    HeadlessUi ui;
    testing_support::TempDir dir;
    auto& screen = ui.load<ListScreen>();
    Grid& g = screen.vaSpread1;
    // A hit in column 2 tells a walk by rows from a walk by columns. Going back from column 1 of
    // row 3, the next cell is column 2 of row 2; a walk up column 1 would meet row 1 first.
    g.SetText(2, 2, "東京タワー");
    g.setActiveCell(1, 3);
    auto& find = ui.load<FrmFind>();
    ui.onModal("FrmFind", [&](Form& w) {
        auto& d = static_cast<FrmFind&>(w);
        d.Cbo[1].choose("上へ");
        d.Cbo[0].choose("全体");
        d.ImTxt[0].type("東京");
        d.cmdOK.click();
        EXPECT_EQ(std::make_pair(g.ActiveCol(), g.ActiveRow()), std::make_pair(2, 2));
        d.cmdOK.click();
        EXPECT_EQ(std::make_pair(g.ActiveCol(), g.ActiveRow()), std::make_pair(1, 1));
        d.cmdOK.click();  // back past row 1 to the last row
        EXPECT_EQ(std::make_pair(g.ActiveCol(), g.ActiveRow()), std::make_pair(1, 6));
        d.cmdCancel.click();
    });
    EXPECT_EQ(find.Disp(screen, dir.str()), 2);
}

TEST(FrmReplace, FindsInTheChosenDirectionAndReportsTheEnd) {
    HeadlessUi ui;
    Form owner("Owner");
    Grid g(owner, "vaSpread1");
    fillColumn(g, {"a", "b", "c", "x", "e", "f", "g", "h", "x", "j"});
    auto& dlg = ui.load<frmReplace>();
    // Disp takes the search text from the active cell, so this has to come first. Row 10 is also
    // the end of the downward search: its own "j" is not tested and nothing wraps, hence the
    // message.
    g.setActiveCell(1, 10);
    dlg.Disp(owner, g, 1);
    EXPECT_FALSE(g.EditModePermanent());
    EXPECT_EQ(dlg.Combo1[0].text(), "j");
    EXPECT_EQ(dlg.Combo1[0].ListCount(), 10);
    dlg.Combo1[2].choose("下へ");
    ui.answerMsgBox("検索が完了しました。", vbOK);
    dlg.cmdNext.click();
    EXPECT_EQ(g.ActiveRow(), 10);

    // 全体 from row 3: rows 4..10, then 1..2; row 3 itself is never tested.
    dlg.Combo1[2].choose("全体");
    g.setActiveCell(1, 3);
    dlg.Combo1[0].type("c");
    ui.answerMsgBox("検索が完了しました。", vbOK);
    EXPECT_FALSE(dlg.FindNext());
    dlg.Combo1[0].type("x");
    EXPECT_TRUE(dlg.FindNext());
    EXPECT_EQ(g.ActiveRow(), 4);
    EXPECT_TRUE(dlg.FindNext());
    EXPECT_EQ(g.ActiveRow(), 9);

    dlg.Combo1[0].type("");
    ui.answerMsgBox("検索したい文字が入力されていません。", vbOK);
    dlg.cmdNext.click();
    dlg.cmdCancel.click();
    EXPECT_FALSE(dlg.isLoaded());
    // Cancel also turns on again the edit mode that was off after Disp.
    EXPECT_TRUE(g.EditModePermanent());
}

TEST(FrmReplace, PatternHitsAreSelectedButOnlyEqualTextsReplaced) {
    HeadlessUi ui;
    Form owner("Owner");
    Grid g(owner, "vaSpread1");
    fillColumn(g, {"apple", "banana", "avocado", "a*", "cherry"});
    auto& dlg = ui.load<frmReplace>();
    dlg.Disp(owner, g, 1);
    dlg.Combo1[2].choose("下へ");
    dlg.Check1[0].click();
    dlg.Combo1[0].type("a*");
    dlg.Combo1[1].type("Z");
    // A click moves to the next hit first and then compares that row's text with the search text.
    // Row 3 fits the pattern but is not literally "a*", so it is only selected; the next click
    // reaches row 4, whose text is equal and is replaced.
    dlg.cmdReplace[0].click();
    EXPECT_EQ(g.ActiveRow(), 3);
    EXPECT_EQ(g.GetText(1, 3), "avocado");
    dlg.cmdReplace[0].click();  // "a*" matches itself and equals the search text
    EXPECT_EQ(g.GetText(1, 4), "Z");
}

TEST(FrmReplace, ReplaceAllDownLeavesTheStartRowAndEnds) {
    HeadlessUi ui;
    Form owner("Owner");
    Grid g(owner, "vaSpread1");
    fillColumn(g, {"x", "x", "y", "x"});
    auto& dlg = ui.load<frmReplace>();
    dlg.Disp(owner, g, 1);
    dlg.Combo1[2].choose("下へ");
    dlg.Combo1[0].type("x");
    dlg.Combo1[1].type("z");
    ui.answerMsgBox("検索が完了しました。", vbOK);
    dlg.cmdReplace[1].click();
    EXPECT_EQ(g.GetText(1, 1), "x");
    EXPECT_EQ(g.GetText(1, 2), "z");
    EXPECT_EQ(g.GetText(1, 4), "z");
    EXPECT_TRUE(ui.pending().empty());
}

TEST(FrmReplace, ReplaceAllEndsWhenTheRowsKeepMatching) {
    HeadlessUi ui;
    Form owner("Owner");
    Grid g(owner, "vaSpread1");
    fillColumn(g, {"ab", "ab", "c", "ab"});
    auto& dlg = ui.load<frmReplace>();
    dlg.Disp(owner, g, 1);
    dlg.Check1[0].click();  // pattern "a*" also matches what it leaves behind
    dlg.Combo1[0].type("a*");
    // "a*b" fits the pattern "a*" again, so repeating until no row matches would never end; the
    // run has to stop after one round.
    dlg.Combo1[1].type("a*b");
    ui.answerMsgBox("検索が完了しました。", vbOK);
    dlg.cmdReplace[1].click();  // 全体: one round, then the end
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(ui.messages().size(), 1u);

    dlg.Check1[0].click();
    dlg.Combo1[0].type("ab");
    dlg.Combo1[1].type("ab");  // the replacement is the search text itself
    ui.answerMsgBox("検索が完了しました。", vbOK);
    dlg.cmdReplace[1].click();
    EXPECT_EQ(g.GetText(1, 4), "ab");
    EXPECT_TRUE(ui.pending().empty());
}

TEST(FrmRow, OkGivesTheRowCountAndTheCloseBoxNothing) {
    HeadlessUi ui;
    auto& dlg = ui.load<FrmRow>();
    ui.onModal("FrmRow", [](Form& w) {
        auto& d = static_cast<FrmRow&>(w);
        EXPECT_EQ(d.activeControl(), &d.ImNum[0]);
        EXPECT_FALSE(d.ImNum[0].spinEnabled());
        d.ImNum[0].type("3");
        d.ImNum[0].pressEnter();
    });
    EXPECT_EQ(dlg.Disp(), 1);
    EXPECT_EQ(dlg.EntryRow(), 3);
    // The count of the first run must not survive: closed by its box, the dialog gives 0 and not
    // 3.
    ui.onModal("FrmRow", [](Form& w) { w.close(); });
    EXPECT_EQ(dlg.Disp(), 2);
    EXPECT_EQ(dlg.EntryRow(), 0);
}

TEST(FrmSpreadCursor, TicksTheDirectionAndGivesItsCode) {
    HeadlessUi ui;
    auto& dlg = ui.load<FrmSpreadCursor>();
    struct Case { int given; int ticked; int code; };
    // The button index is not the code: 3 ticks button 0 and comes back as 3. 2 and 4 share button
    // 3, so 4 comes back as 2.
    for (Case c : {Case{1, 1, 1}, Case{3, 0, 3}, Case{5, 2, 5}, Case{4, 3, 2}, Case{2, 3, 2}}) {
        ui.onModal("FrmSpreadCursor", [&](Form& w) {
            auto& d = static_cast<FrmSpreadCursor&>(w);
            EXPECT_TRUE(d.OptCur[c.ticked].value()) << c.given;
            d.CmdOK.click();
        });
        EXPECT_EQ(dlg.Disp(c.given), 1);
        EXPECT_EQ(dlg.CursorDirect(), c.code);
    }
    ui.onModal("FrmSpreadCursor", [](Form& w) {
        auto& d = static_cast<FrmSpreadCursor&>(w);
        d.OptCur[0].click();
        d.CmdCancel.click();
    });
    EXPECT_EQ(dlg.Disp(2), 2);
}

TEST(FrmRow, OpensWhereItWasLastClosed) {
    HeadlessUi ui;
    testing_support::TempDir dir;
    core::resetContext();
    core::folders().ProgramFolder = dir.str();
    {
        // This dialog is unloaded and destroyed within the block, so the second one can only take
        // its position from what was saved.
        FrmRow dlg;
        dlg.Load();
        EXPECT_TRUE(dlg.hasPosition());  // centred the first time
        dlg.notePosition(1500, 900);     // the user moved it
        dlg.Unload();
    }
    FrmRow again;
    again.Load();
    EXPECT_EQ(again.left(), 1500);
    EXPECT_EQ(again.top(), 900);
    core::resetContext();
}
