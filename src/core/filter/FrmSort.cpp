/*
 * Lets the user move items between a list of those not yet chosen and an ordered list of sort
 * keys, and hands the keys back to the caller. Three states have to agree: all_ holds the offered
 * items with a chosen mark, chosen_ the ordered keys, and the list view what the user sees.
 * Direction changes go to the list view alone, so the handlers call rebuildChosen before they edit
 * chosen_, and refresh then redraws both lists. The public getters read the list view, which keeps
 * its rows after Disp returns because the dialog is only hidden.
 */
#include "core/filter/FrmSort.h"

#include <algorithm>

#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/window_pos.h"
#include "core/grid/kelmar_controls.h"

namespace core {

namespace {
// Columns count from 1 and sub items start at the second column, so column 2 is reached as sub
// item kDirCol - 1 = 1.
constexpr int kDirCol = 2;
}  // namespace

FrmSort::FrmSort() : Form("FrmSort", "並び替え") {
    setDialog(true);
    Lst.add(0);
    Lve.add(0);
    CsCmd.addRange(1, 4);
    ImTxt.add(0);
    Opt.addRange(0, 1);

    Lst[0].setMultiSelect(2);
    forms::ListView& lv = Lve[0];
    lv.setView(forms::lvwReport);
    lv.setMultiSelect(true);
    lv.setFullRowSelect(true);
    // Keeps the selected keys visible while the focus is on the move or direction buttons.
    lv.setHideSelection(false);
    resetColumns();

    CsCmd[1].setCaption("並び替え対象　→");
    CsCmd[2].setCaption("←　並び替え対象解除");
    CsCmd[3].setCaption("▲");
    CsCmd[4].setCaption("▼");
    CsCmd[3].setToolTip("上へ");
    CsCmd[4].setToolTip("下へ");
    FraOrder.setCaption("並び替え順設定");
    FraDirection.setCaption("昇順・降順");
    FraDirection.setParent(&FraOrder);
    ImTxt[0].setParent(&FraOrder);
    ImTxt[0].setLocked(true);
    Opt[0].setCaption("昇順");
    Opt[1].setCaption("降順");
    Opt[0].setParent(&FraDirection);
    Opt[1].setParent(&FraDirection);
    CmdOK.setCaption("OK(&O)");
    CmdCancel.setCaption("閉じる(&Q)");
    CmdCancel.setCancel(true);
    CsCmd[1].setParent(&PanMove);
    CsCmd[2].setParent(&PanMove);

    layoutForm();

    CsCmd.onClick([this](int i) {
        switch (i) {
        case 1: addSelected(); break;
        case 2: removeSelected(); break;
        case 3: moveSelected(-1); break;
        case 4: moveSelected(+1); break;
        }
    });
    Lst.onDblClick([this](int) { addSelected(); });
    lv.onClick = [this] { showSelectedKey(); };
    lv.onDblClick = [this] {
        if (!selectedKeyRows().empty()) removeSelected();
    };
    Opt.onClick([this](int i) { setDirection(i == 0); });
    CmdOK.onClick = [this] {
        answer_ = 1;
        Hide();
    };
    // Cancel does not undo the edits: the key list stays as the user left it, so a caller should
    // read it only when Disp returned 1.
    CmdCancel.onClick = [this] {
        answer_ = 2;
        Hide();
    };
    onQueryUnload = [this](bool& cancel, int mode) {
        if (mode == 0) {  // the close box only hides; the answer stays as it is
            cancel = true;
            Hide();
        }
    };
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        MduWnd::RestoreWindowPos(*this);
    };
    onActivate = [this] {
        // Only the first activation moves the focus to the item list; later ones leave it where it
        // was.
        if (activated_) return;
        activated_ = true;
        QvGlobal::FocusControl(*this, Lst[0]);
    };
    onUnload = [this] {
        MduWnd::SaveWindowPos(*this);
        QvGlobal::UnloadForm(this);
    };
}

// Builds the form from rows. Rows with a parent argument fill a panel or frame, the others place
// things on the form itself; c wraps a control and t a caption so that both kinds can stand in one
// row.
void FrmSort::layoutForm() {
    using forms::LayoutItem;
    auto c = [](forms::Control& ctl) {
        LayoutItem it;
        it.control = &ctl;
        return it;
    };
    auto t = [](const char* text) {
        LayoutItem it;
        it.caption = text;
        return it;
    };
    using Items = std::vector<LayoutItem>;
    setSize(7800, 6600);
    Lst[0].setSize(2700, 3600);
    PanKeys.setSize(4500, 3600);
    Lve[0].setParent(&PanKeys);
    row(Items{t("項目"), forms::stretch(), t("並び替え項目"), forms::stretch()});
    row({CsCmd[1]}, &PanMove);
    row({CsCmd[2]}, &PanMove);
    row(Items{c(Lve[0])}, &PanKeys, true);
    row(Items{c(Lst[0]), c(PanMove), c(PanKeys)}, nullptr, true);
    row(Items{forms::stretch(), c(CsCmd[3]), c(CsCmd[4])});
    row({"項目名", ImTxt[0]}, &FraOrder);
    row({Opt[0], Opt[1]}, &FraDirection);
    row({FraDirection}, &FraOrder);
    row({FraOrder});
    row(Items{forms::stretch(), c(CmdOK), c(CmdCancel)});
}

// Marks the offered items that are already keys, fills both lists and waits for the user. With
// items A, B, C and the key B descending, the left list shows A and C and the right one B.
int FrmSort::Disp(const std::vector<std::string>& szAllTBL, const std::vector<SortKey>& current) {
    // The close box sets no answer, so without this reset it would return the 1 of an earlier OK.
    answer_ = 2;
    all_.clear();
    for (const std::string& name : szAllTBL) all_.push_back({name, false, true});
    for (const SortKey& k : current) {
        // A key that names no item is still a key; it hides nothing on the left.
        for (Item& it : all_) {
            if (it.name == k.item) {
                it.chosen = true;
                it.ascending = k.ascending;
                break;
            }
        }
    }
    chosen_ = current;
    // With both lists emptied first, refresh finds no old selection to restore and the dialog
    // opens with nothing selected.
    resetControls();
    setCaption("並び替え指定");
    refresh(After::Open, {});
    Show(true);
    return answer_;
}

void FrmSort::resetColumns() {
    forms::ListView& lv = Lve[0];
    lv.clearColumns();
    lv.addColumn("項目名", 3000);
    lv.addColumn("昇順・降順", 1000);
}

void FrmSort::resetControls() {
    BlockEvents quiet(*this);
    resetColumns();
    ImTxt[0].setText("");
    Opt[0].setValue(false);
    Opt[1].setValue(false);
    Lst[0].Clear();
    Lve[0].clear();
}

long FrmSort::SortKomokuCnt() const { return Lve[0].count(); }

// The index runs from 1 to SortKomokuCnt(); with no keys every index throws.
std::string FrmSort::SortKomoku(long i) const {
    if (i < 1 || i > SortKomokuCnt()) throw std::out_of_range("インデックスが有効範囲にありません。");
    return Lve[0].item(static_cast<int>(i)).text;
}

bool FrmSort::SortAsc(long i) const {
    if (i < 1 || i > SortKomokuCnt()) throw std::out_of_range("インデックスが有効範囲にありません。");
    // Text other than the descending one counts as ascending.
    return Lve[0].item(static_cast<int>(i)).subItem(kDirCol - 1) != kDescendingText;
}

std::vector<SortKey> FrmSort::SortKeys() const {
    std::vector<SortKey> keys;
    for (long i = 1; i <= SortKomokuCnt(); ++i) keys.push_back({SortKomoku(i), SortAsc(i)});
    return keys;
}

std::vector<int> FrmSort::selectedKeyRows() const { return Lve[0].selectedItems(); }

// Clears the old selection first, so a first below 1 just deselects. Otherwise first must be an
// existing row, while last may lie past the end: with 6 rows, 4 to 9 selects 4, 5 and 6.
void FrmSort::selectKeyRows(int first, int last) {
    forms::ListView& lv = Lve[0];
    lv.clearSelection();
    if (first < 1 || last < first) return;
    lv.setSelectedItem(first);
    for (int r = first + 1; r <= std::min(last, lv.count()); ++r) lv.setSelected(r, true);
    lv.ensureVisible(first);
}

FrmSort::Item* FrmSort::findItem(const std::string& name) {
    for (Item& it : all_)
        if (it.name == name) return &it;
    return nullptr;
}

// Has to run between a direct change in the list view and the next edit or redraw of chosen_, or
// that change is lost.
void FrmSort::rebuildChosen() {
    chosen_ = SortKeys();
}

// Redraws both lists, then sets the selection to suit the step: the new keys after an add, the
// returned items after a removal, the moved key after a move.
void FrmSort::refresh(After after, const std::vector<std::string>& names) {
    forms::ListBox& lst = Lst[0];
    forms::ListView& lv = Lve[0];
    // Old positions must be read before the lists are cleared. If the list box has no current row,
    // its first selected row is used.
    int oldLst = -1;
    if (lst.ListCount() > 0) {
        oldLst = lst.ListIndex();
        for (int i = 0; i < lst.ListCount() && oldLst < 0; ++i)
            if (lst.Selected(i)) oldLst = i;
    }
    const std::vector<int> sel = selectedKeyRows();
    const int oldLve = sel.empty() ? 0 : sel.front();

    BlockEvents quiet(*this);
    lst.Clear();
    for (const Item& it : all_)
        if (!it.chosen) lst.AddItem(it.name);
    lv.clear();
    for (size_t i = 0; i < chosen_.size(); ++i) {
        // Keys are numbered afresh as K1, K2 and so on, so they belong to the position and not to
        // the item.
        const int r = lv.add(chosen_[i].item, "K" + std::to_string(i + 1));
        lv.setSubItem(r, kDirCol - 1, chosen_[i].ascending ? kAscendingText : kDescendingText);
    }
    selectKeyRows(0, 0);

    if (oldLst < 0 && oldLve == 0) return;
    const int rows = lv.count();
    if (after == After::Add) {
        if (lst.ListCount() > 0) {
            // Selects the entry that slid into the old place, or the last one: after index 2 of
            // three items is taken, index 1 of the remaining two.
            const int i = std::min(oldLst, lst.ListCount() - 1);
            if (i >= 0) {
                lst.setSelected(i, true);
                lst.setListIndex(i);
            }
        }
        const int added = static_cast<int>(names.size());
        // New keys stand at the end: with 5 rows of which 2 are new, rows 4 and 5 are selected.
        if (added > 0) selectKeyRows(rows - added + 1, rows);
    } else {
        for (const std::string& name : names) {
            const int i = lst.findText(name);
            if (i >= 0) {
                lst.setSelected(i, true);
                lst.setListIndex(i);
            }
        }
        if (rows > 0 && oldLve > 0) {
            // Removing rows 2 and 3 of three leaves one row, so min(2, 1) selects row 1.
            const int r = std::min(oldLve, rows);
            selectKeyRows(r, r);
        }
    }
}

void FrmSort::addSelected() {
    forms::ListBox& lst = Lst[0];
    // Directions changed with the option buttons live in the list; the table follows it first.
    rebuildChosen();
    std::vector<std::string> added;
    // The list box is not changed until refresh, so its indexes hold during the loop. New keys go
    // to the end in list order and start ascending.
    for (int i = 0; i < lst.ListCount(); ++i) {
        if (!lst.Selected(i)) continue;
        const std::string name = lst.List(i);
        chosen_.push_back({name, true});
        // The first entry of that name not yet chosen: two items of one name stay apart.
        for (Item& it : all_) {
            if (it.name == name && !it.chosen) {
                it.chosen = true;
                it.ascending = true;
                break;
            }
        }
        added.push_back(name);
    }
    if (added.empty()) return;
    refresh(After::Add, added);
}

void FrmSort::removeSelected() {
    const std::vector<int> rows = selectedKeyRows();
    if (rows.empty()) return;
    rebuildChosen();
    std::vector<std::string> removed;
    // Going from the last selected row to the first keeps the remaining indexes valid while
    // entries are erased; inserting at the front keeps removed in list order.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const size_t i = static_cast<size_t>(*it - 1);
        if (i >= chosen_.size()) continue;
        removed.insert(removed.begin(), chosen_[i].item);
        if (Item* item = findItem(chosen_[i].item)) item->chosen = false;
        chosen_.erase(chosen_.begin() + static_cast<long>(i));
    }
    refresh(After::Remove, removed);
}

// Moves only the first selected key, by one place up (-1) or down (+1); at either end nothing
// happens.
void FrmSort::moveSelected(int delta) {
    const std::vector<int> rows = selectedKeyRows();
    forms::ListView& lv = Lve[0];
    const int n = lv.count();
    if (n == 0 || rows.empty()) return;
    const int r = rows.front();
    const int to = r + delta;
    if (to < 1 || to > n) return;
    // Every column changes places with the neighbour's; the keys stay with their positions.
    const forms::ListViewItem a = lv.item(r), b = lv.item(to);
    // a and b are copies, so row r can be overwritten before its old contents go to the other row.
    lv.setItemText(r, b.text);
    lv.setSubItem(r, kDirCol - 1, b.subItem(kDirCol - 1));
    lv.setItemText(to, a.text);
    lv.setSubItem(to, kDirCol - 1, a.subItem(kDirCol - 1));
    // The target row must be selected before refresh, which reads the selection to restore it
    // after the redraw.
    selectKeyRows(to, to);
    rebuildChosen();
    refresh(After::Move, {});
}

void FrmSort::showSelectedKey() {
    const int row = Lve[0].selectedItem();
    // Events are held back so that showing a key's direction is not taken for a click that would
    // set it.
    BlockEvents quiet(*this);
    if (row == 0) {
        ImTxt[0].setText("");
        return;
    }
    const forms::ListViewItem& key = Lve[0].item(row);
    ImTxt[0].setText(key.text);
    const std::string dir = key.subItem(kDirCol - 1);
    if (dir == kAscendingText) {
        Opt[0].setValue(true);
    } else if (dir == kDescendingText) {
        Opt[1].setValue(true);
    } else {
        Opt[0].setValue(false);
        Opt[1].setValue(false);
    }
}

// Changes the current key only, even when several are selected; chosen_ learns of it at the next
// rebuildChosen.
void FrmSort::setDirection(bool ascending) {
    const int row = Lve[0].selectedItem();
    if (row == 0) return;
    Lve[0].setSubItem(row, kDirCol - 1, ascending ? kAscendingText : kDescendingText);
}

}  // namespace core
