// The sort dialog driven headless: what the user picks, moves and flips comes back as ordered keys.
#include <gtest/gtest.h>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/filter/FrmSort.h"
#include "platform/forms/headless.h"
#include "support/temp_dir.h"

using core::FrmSort;
using core::SortKey;

namespace {

// The order is part of the tests: items added together follow it, and removed items go back to
// their place in it.
const std::vector<std::string> kItems = {"管理番号", "所在", "取引価格", "地積", "取引時点"};

std::vector<std::string> leftItems(const FrmSort& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.Lst[0].ListCount(); ++i) out.push_back(d.Lst[0].List(i));
    return out;
}

// Answers the names in list order, whatever order they were selected in.
std::vector<std::string> leftSelected(const FrmSort& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.Lst[0].ListCount(); ++i)
        if (d.Lst[0].Selected(i)) out.push_back(d.Lst[0].List(i));
    return out;
}

// Adds the names to the selection and leaves what was selected before. findText gives a single
// position per name, so a test with the same name twice selects by position instead.
void pick(FrmSort& d, std::initializer_list<const char*> names) {
    for (const char* n : names) d.Lst[0].setSelected(d.Lst[0].findText(n), true);
}

// Runs the dialog with a script and answers what Disp returned.
int run(forms::HeadlessUi& ui, FrmSort& d, const std::vector<SortKey>& current,
        std::function<void(FrmSort&)> script, const std::vector<std::string>& items = kItems) {
    // Registered before Disp because the script runs while Disp is waiting; each script has to
    // close the dialog itself.
    ui.onModal("FrmSort", [script](forms::Form& f) { script(static_cast<FrmSort&>(f)); });
    return d.Disp(items, current);
}

}  // namespace

TEST(FrmSort, OpensWithEveryItemAndNoKeys) {
    forms::HeadlessUi ui;
    auto& d = ui.load<FrmSort>();
    int answer = run(ui, d, {}, [](FrmSort& f) {
        EXPECT_EQ(f.caption(), "並び替え指定");
        EXPECT_EQ(leftItems(f), kItems);
        EXPECT_EQ(f.SortKomokuCnt(), 0);
        EXPECT_TRUE(leftSelected(f).empty());
        f.CmdOK.click();
    });
    EXPECT_EQ(answer, 1);
    // The keys can still be read after Disp has returned, because the form is only hidden. Callers
    // fetch the result this way.
    EXPECT_EQ(d.SortKomokuCnt(), 0);
}

// A saved key may name an item the screen no longer has. It is kept in its place and returned by
// OK, and since no item on the left matches it, nothing but 所在 is missing there.
TEST(FrmSort, CurrentKeysShownAndUnknownKeyHidesNothing) {
    forms::HeadlessUi ui;
    auto& d = ui.load<FrmSort>();
    run(ui, d, {{"所在", false}, {"消えた項目", true}}, [](FrmSort& f) {
        EXPECT_EQ(leftItems(f), (std::vector<std::string>{"管理番号", "取引価格", "地積", "取引時点"}));
        ASSERT_EQ(f.SortKomokuCnt(), 2);
        // Rows and keys count from 1; sub-item 1 is the direction column, and false in a SortKey
        // reads 降順.
        EXPECT_EQ(f.Lve[0].item(1).subItem(1), "降順");
        EXPECT_EQ(f.SortKomoku(2), "消えた項目");
        f.CmdOK.click();
    });
    EXPECT_EQ(d.SortKeys(), (std::vector<SortKey>{{"所在", false}, {"消えた項目", true}}));
}

TEST(FrmSort, AddingAppendsInListOrderAscendingAndSelected) {
    forms::HeadlessUi ui;
    auto& d = ui.load<FrmSort>();
    run(ui, d, {{"地積", true}}, [](FrmSort& f) {
        // Puts the list's current position on 所在, the one item not picked. After the add only one
        // item is left, so position 1 no longer exists and has to be cut back.
        f.Lst[0].setListIndex(1);
        // Picked out of order on purpose: the keys are appended in the order of the list, not of
        // the clicks.
        pick(f, {"取引時点", "管理番号", "取引価格"});
        f.CsCmd[1].click();
        EXPECT_EQ(f.SortKeys(), (std::vector<SortKey>{{"地積", true}, {"管理番号", true}, {"取引価格", true},
                                                       {"取引時点", true}}));
        // The added rows are selected and the old key in row 1 is not, so a following move or
        // direction change concerns the new ones.
        EXPECT_EQ(f.selectedKeyRows(), (std::vector<int>{2, 3, 4}));
        EXPECT_EQ(leftItems(f), (std::vector<std::string>{"所在"}));
        // the old index is beyond the shorter list: its last item is selected
        EXPECT_EQ(leftSelected(f), (std::vector<std::string>{"所在"}));
        // a double-click adds too
        f.Lst[0].dblClick();
        EXPECT_EQ(f.SortKomokuCnt(), 5);
        EXPECT_TRUE(leftItems(f).empty());
        f.CmdOK.click();
    });
    EXPECT_EQ(d.SortKomoku(5), "所在");
}

// A move swaps the selected key with its neighbour, direction included, and does nothing without a
// selection or at either end.
TEST(FrmSort, MovingSwapsNeighboursAndStopsAtTheEnds) {
    forms::HeadlessUi ui;
    auto& d = ui.load<FrmSort>();
    const std::vector<SortKey> keys = {{"所在", true}, {"地積", false}, {"取引価格", true}};
    run(ui, d, keys, [&](FrmSort& f) {
        f.CsCmd[3].click();  // nothing selected
        EXPECT_EQ(f.SortKeys(), keys);
        f.Lve[0].clickItem(1);
        f.CsCmd[3].click();  // first row up
        EXPECT_EQ(f.SortKeys(), keys);
        f.Lve[0].clickItem(3);
        f.CsCmd[4].click();  // last row down
        EXPECT_EQ(f.SortKeys(), keys);
        f.Lve[0].clickItem(2);
        f.CsCmd[4].click();
        EXPECT_EQ(f.SortKeys(), (std::vector<SortKey>{{"所在", true}, {"取引価格", true}, {"地積", false}}));
        // The selection travels with the key. That is why the two clicks on button 3 below carry
        // 地積 from row 3 over row 2 to row 1 without selecting it again.
        EXPECT_EQ(f.selectedKeyRows(), std::vector<int>{3});
        f.CsCmd[3].click();
        f.CsCmd[3].click();
        EXPECT_EQ(f.SortKeys(), (std::vector<SortKey>{{"地積", false}, {"所在", true}, {"取引価格", true}}));
        EXPECT_EQ(f.selectedKeyRows(), std::vector<int>{1});
        f.CmdOK.click();
    });
}

// Clicking a key loads its name and direction into the fields, and clicking an option writes the
// direction straight into the selected key. Loading must not count as a change: 地積 stays
// descending after the other row is clicked.
TEST(FrmSort, DirectionFollowsTheOptionsAtOnce) {
    forms::HeadlessUi ui;
    auto& d = ui.load<FrmSort>();
    run(ui, d, {{"所在", true}, {"地積", false}}, [](FrmSort& f) {
        f.Lve[0].clickItem(2);
        EXPECT_EQ(f.ImTxt[0].text(), "地積");
        EXPECT_TRUE(f.Opt[1].value());
        f.Lve[0].clickItem(1);
        EXPECT_EQ(f.ImTxt[0].text(), "所在");
        EXPECT_TRUE(f.Opt[0].value());
        // Row 1 was clicked last, so the option applies to 所在.
        f.Opt[1].click();
        EXPECT_FALSE(f.SortAsc(1));
        EXPECT_EQ(f.Lve[0].item(1).subItem(1), "降順");
        // a later add keeps the changed direction
        pick(f, {"管理番号"});
        f.CsCmd[1].click();
        EXPECT_FALSE(f.SortAsc(1));
        f.CmdOK.click();
    });
    EXPECT_EQ(d.SortKeys(), (std::vector<SortKey>{{"所在", false}, {"地積", false}, {"管理番号", true}}));
}

// Removed items return to their place in the full item list, not to the end. The keys were 取引価格
// then 管理番号, yet 管理番号 stands first on the left again.
TEST(FrmSort, RemovingPutsItemsBackInPlaceSelected) {
    forms::HeadlessUi ui;
    auto& d = ui.load<FrmSort>();
    run(ui, d, {{"取引価格", true}, {"管理番号", false}, {"地積", true}}, [](FrmSort& f) {
        f.selectKeyRows(1, 2);
        f.CsCmd[2].click();
        EXPECT_EQ(leftItems(f), (std::vector<std::string>{"管理番号", "所在", "取引価格", "取引時点"}));
        EXPECT_EQ(leftSelected(f), (std::vector<std::string>{"管理番号", "取引価格"}));
        EXPECT_EQ(f.SortKeys(), (std::vector<SortKey>{{"地積", true}}));
        // The selection was at row 1 and one key is left, so row 1 stays selected and the next
        // removal needs no click.
        EXPECT_EQ(f.selectedKeyRows(), std::vector<int>{1});  // old position, cut to the last row
        f.Lve[0].dblClickItem(1);                          // a double-click removes
        EXPECT_EQ(f.SortKomokuCnt(), 0);
        EXPECT_EQ(leftItems(f), kItems);
        f.CmdOK.click();
    });
}

TEST(FrmSort, KeysAreAReportListWithFreeMultiSelection) {
    forms::HeadlessUi ui;
    auto& d = ui.load<FrmSort>();
    const std::vector<SortKey> keys = {{"管理番号", true}, {"所在", false}, {"取引価格", true}, {"地積", true}};
    run(ui, d, keys, [](FrmSort& f) {
        auto& lv = f.Lve[0];
        EXPECT_EQ(lv.view(), forms::lvwReport);
        ASSERT_EQ(lv.columnCount(), 2);
        EXPECT_EQ(lv.column(1).text, "項目名");
        EXPECT_EQ(lv.column(1).width, 3000);
        EXPECT_EQ(lv.column(2).text, "昇順・降順");
        EXPECT_EQ(lv.column(2).width, 1000);
        // The row key is \"K\" and the position. After a removal the rows are numbered anew, as K2
        // shows further down.
        EXPECT_EQ(lv.item(3).key, "K3");
        // Ctrl picks rows apart; Shift runs from the anchor.
        lv.clickItem(1);
        // Ctrl adds row 3 and keeps row 1, so the removal below has to cope with a selection that
        // has a gap.
        lv.clickItem(3, forms::vbCtrlMask);
        EXPECT_EQ(f.selectedKeyRows(), (std::vector<int>{1, 3}));
        f.CsCmd[2].click();
        EXPECT_EQ(f.SortKeys(), (std::vector<SortKey>{{"所在", false}, {"地積", true}}));
        EXPECT_EQ(leftSelected(f), (std::vector<std::string>{"管理番号", "取引価格"}));
        EXPECT_EQ(lv.item(2).key, "K2");  // keys follow the positions
        lv.clickItem(1);
        lv.clickItem(2, forms::vbShiftMask);
        EXPECT_EQ(f.selectedKeyRows(), (std::vector<int>{1, 2}));
        // Only the first selected key moves.
        f.CsCmd[4].click();
        // Both rows were selected, but 所在 alone was moved, from row 1 to row 2, and it alone is
        // selected afterwards.
        EXPECT_EQ(f.SortKeys(), (std::vector<SortKey>{{"地積", true}, {"所在", false}}));
        EXPECT_EQ(f.selectedKeyRows(), std::vector<int>{2});
        f.CmdOK.click();
    });
}

// Equal names are told apart by position: choosing the first 所在 takes just one of them away. The
// second run opens the same form again and starts from the keys passed to it, not from those left
// by the cancelled run.
TEST(FrmSort, DuplicateNamesAndCancel) {
    forms::HeadlessUi ui;
    auto& d = ui.load<FrmSort>();
    const std::vector<std::string> items = {"所在", "地積", "所在"};
    int answer = run(
        ui, d, {},
        [](FrmSort& f) {
            // Selected by position because the name occurs twice.
            f.Lst[0].setSelected(0, true);
            f.CsCmd[1].click();
            // only the first of the two is chosen; the second stays on the left
            EXPECT_EQ(leftItems(f), (std::vector<std::string>{"地積", "所在"}));
            f.CmdCancel.click();
        },
        items);
    EXPECT_EQ(answer, 2);

    answer = run(ui, d, {}, [](FrmSort& f) {
        pick(f, {"所在"});
        f.CsCmd[1].click();
        f.close();  // the close box hides and answers cancel
    });
    EXPECT_EQ(answer, 2);
    EXPECT_FALSE(d.isVisible());
    // Hidden but still loaded, so the next Disp on the same object works and its keys stay
    // readable.
    EXPECT_TRUE(d.isLoaded());
}

TEST(FrmSort, PositionKeptUnderTheFormName) {
    testing_support::TempDir dir;
    // The folders are global, so they are reset before and after. Otherwise a later test would
    // look for its files in this temporary folder.
    core::resetContext();
    core::folders().ProgramFolder = dir.str();
    {
        forms::HeadlessUi ui;
        auto& d = ui.load<FrmSort>();
        d.setPosition(1500, 900);
        // Unloading, not hiding, writes the position to WindowPos.ini.
        d.Unload();
    }
    EXPECT_EQ(QvGlobal::ReadIni("FrmSort", "FormLeft", dir.file("WindowPos.ini")), "1500");
    {
        // A fresh ui loads a new form, so 1500 and 900 can only have come from the file.
        forms::HeadlessUi ui;
        auto& d = ui.load<FrmSort>();
        EXPECT_EQ(d.left(), 1500);
        EXPECT_EQ(d.top(), 900);
    }
    core::resetContext();
}
