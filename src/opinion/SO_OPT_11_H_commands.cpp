// The comparison sheet's commands: the tool bar, the buttons and check boxes of the body, the
// button cells and edits of the factor grid, following a land between the two grids and the
// editors of the comparison tables.
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "maps/map_windows.h"
#include "opinion/SO_OPT_11_H.h"
#include "opinion/worksheet_columns.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "store/store_helpers.h"
#include "tables/SO_HJN_1.h"
#include "tables/SO_YOUTOHJN.h"
#include "tables/SO_YOU_4.h"
#include "tables/hjn_rounding.h"
#include "tables/hjn_state.h"
#include "tables/you4_store.h"

void SO_OPT_11_H::ToolCommand(const std::string& id) {
    if (id == "ID_戻る") {
        close();
    } else if (id == "ID_カーソルの動き") {
        if (auto f = forms::createForm("SO_Cursol")) {
            f->Show(true);
            SOU_SOUZO::ApplyEnterDirection("地域格差", "ｶｰｿﾙ移動", grid());
        }
    } else if (id == "ID_全クリア") {
        if (forms::MsgBox("全ての内容をクリアしても良いですか？", forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
        // The principal goes first; clearing it looks up and totals every child again, and each
        // child is then emptied in turn.
        ClearLandColumn(5);
        for (int b : childBlocks(0)) ClearLandColumn(b);
    } else if (id == "ID_クリア") {
        // In the heading columns the block is 0; the question then shows an empty name and
        // ClearLandColumn returns without a change.
        const int b = BlockStartColumn(grid().ActiveCol());
        const std::string header = b > 0 ? grid().GetText(b, 0) : std::string();
        if (forms::MsgBox("[" + header + "]の内容をクリアします。\r\nよろしいですか？",
                          forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2) == forms::vbCancel)
            return;
        ClearLandColumn(b);
    } else if (id == "ID_比準表表示") {
        DISP_HJN();
    } else if (id == "ID_一括比準格差複写") {
        CopyHijunToKakusa(0, true);
    } else if (id == "ID_一括主要内容複写") {
        CopyMainContents(0);
    } else if (id == "ID_最寄り検索") {
        NearestSearch();
    }
}

// The button cells sit in the two top rows of a child's block: row 2 of the content column copies
// the principal's contents, row 1 clears the adopted column or fills it from the table column. The
// principal's block has none.
void SO_OPT_11_H::factorButton(int c, int r) {
    const int b = BlockStartColumn(c);
    if (b <= 5) return;
    if (r == 2 && c == b) CopyMainContents(c);
    else if (r == 1 && c == b + 2) CopyHijunToKakusa(b, true);
    else if (r == 1 && c == b + 1) ClearKakusa(b);
}

// An edit of an adopted figure needs new totals alone, and a child's content also a new lookup of
// that row. Principal content in column 5 is one side of every comparison, so it renews the row
// for every child. The lookup comes first: both totals read what it writes when automatic copying
// is on. Edits in a table column start nothing.
void SO_OPT_11_H::factorCellChanged(int c, int r) {
    const int b = BlockStartColumn(c);
    if (b == 0 || r < 1) return;
    if (c == b + 1 && b > 5) {
        RecalcLand(c);
    } else if (c == 5) {
        for (int blk : childBlocks(0)) {
            Get_Kakusa(blk + 1, r);
            SumHijunKakusa(blk);
            RecalcLand(blk);
        }
    } else if (c == b && b > 5) {
        Get_Kakusa(c, r);
        SumHijunKakusa(c);
        RecalcLand(c);
    }
}

void SO_OPT_11_H::check1Click() {
    if (Check1[0].checked()) {
        Command1[4].setEnabled(false);
        // No question is asked here, as ticking the box is the consent. The copy also recalculates
        // each child; the bulk copy button stays disabled while the box is ticked.
        CopyHijunToKakusa(0, false);
        LockCopiedKakusa(true);
    } else {
        Command1[4].setEnabled(true);
        LockCopiedKakusa(false);
    }
}

void SO_OPT_11_H::check2Click() {
    if (isLoading()) return;
    // Switching on needs no separate lock call, since RecalcLand reaches LockEnvironmentRows
    // through the back-solve. Switching off only unlocks: the solved figures stay and count as
    // typed ones from then on.
    if (Check2[0].checked()) RecalcLand(0);
    else LockEnvironmentRows(0);
}

void SO_OPT_11_H::FollowLandColumn(int r) { grid().setActiveCell(ContentColumn(r), grid().ActiveRow()); }

void SO_OPT_11_H::FollowLandRow(int c) {
    const int land = LandRowOfColumn(BlockStartColumn(c));
    // A column that belongs to no land gives 0 and leaves the top grid's cursor where it is.
    if (land != 0) vaSpread1.setActiveCell(vaSpread1.ActiveCol(), land);
}

// Expects the first column of a block, not just a column inside it. For the principal it empties
// column 5 alone, for a child all three columns.
void SO_OPT_11_H::ClearLandColumn(int c) {
    if (c < 5) return;
    auto& g = grid();
    {
        Loading quiet(*this);
        const int last = c == 5 ? 5 : c + 2;
        for (int r = 3; r <= g.MaxRows(); ++r)
            for (int x = c; x <= last && x <= g.MaxCols(); ++x) g.SetText(x, r, "");
    }
    // Empty principal content changes every child's comparison, so all are looked up again. A
    // cleared child is not looked up: its table column stays blank, its table totals come to 0 and
    // column 14 to 100.
    if (c == 5) {
        for (int b : childBlocks(0)) {
            Get_Kakusa(b);
            SumHijunKakusa(b);
            RecalcLand(b);
        }
    } else {
        SumHijunKakusa(c);
        RecalcLand(c);
    }
}

void SO_OPT_11_H::CopyMainContents(int col) {
    if (HijunName().empty() && YotoName().empty()) {
        forms::MsgBox("比準表・用途区域が選択されていません！", forms::vbExclamation);
        return;
    }
    if (CountExpertItems() == 0) {
        forms::MsgBox("精通者比準項目が設定されていません！", forms::vbExclamation);
        return;
    }
    // Row 1 of the top grid is the principal, so a single row means there is no child to copy to.
    if (vaSpread1.MaxRows() <= 1) {
        forms::MsgBox("子の標準地がありません！", forms::vbExclamation);
        return;
    }
    if (forms::MsgBox("主要標準地の内容を子の内容に複写しても良いですか？",
                      forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbOK)
        return;
    auto& g = grid();
    for (int b : childBlocks(col)) {
        {
            Loading quiet(*this);
            // Hidden rows and total rows keep what they hold; only visible factor rows take the
            // principal's content.
            for (int r = 3; r <= g.MaxRows(); ++r)
                if (!g.rowHidden(r) && RowKind(r) == 0) g.SetText(b, r, g.GetText(5, r));
        }
        // Many rows have changed at once, so the child's whole column is looked up, then totalled.
        Get_Kakusa(b);
        SumHijunKakusa(b);
        RecalcLand(b);
    }
    forms::MsgBox("完了しました！", forms::vbExclamation);
}

void SO_OPT_11_H::OpenFactorItems() {
    // The sheet is loaded again after the editor closes, so typed entries are saved first. If the
    // save fails the editor does not open and the entries stay in the grid.
    if (!SaveAllLands()) return;
    auto& key = tables::you4State().CurrentYou4Key;
    key.zone.clear();
    key.name.clear();
    SO_YOU_4::Disp(YotoName(), HijunName());
    LoadSheet(false);
}

void SO_OPT_11_H::ChangeComparisonTable() {
    SO_YOUTOHJN2 dialog;
    dialog.Load();
    if (!dialog.Disp(YotoName(), HijunName())) {
        dialog.Unload();
        return;
    }
    // The chosen names are read out before the dialog is unloaded.
    const std::string name = dialog.HijunName(), use = dialog.YotoName();
    dialog.Unload();
    // What was typed under the old table is kept before the sheet is rebuilt under the new one.
    if (!SaveAllLands()) return;
    setHijunName(name);
    setYotoName(use);
    LoadSheet(false);
    CheckExpertItems();
}

void SO_OPT_11_H::DISP_HJN() {
    auto& g = grid();
    const int c = g.ActiveCol(), r = g.ActiveRow();
    if (r < 3) return;
    const std::string condition = T_sisan::GetJoukenOfRow(g, r), item = g.GetText(3, r);
    const std::string use = tables::you4State().CurrentYou4Key.zone;
    if (use.empty() || HijunName().empty() || condition.empty() || item.empty()) return;
    auto& key = tables::hjnState().CurrentHjnKey;
    key.zone = use;
    key.setName = HijunName();
    key.condition = condition;
    key.item = item;
    key.conditionNumber = T_sisan::GetJoukenNo(condition);
    std::string first, second;
    // From column 8 on the cursor is in a child's block, and the editor gets the principal's and
    // that child's content to show. In the columns before it both stay empty.
    if (c > 7) {
        first = g.GetText(5, r);
        second = g.GetText(BlockStartColumn(c), r);
    }
    SO_HJN_1::Disp(this, first, second, "", "");
    Hosei_ComboSet(r);
}

void SO_OPT_11_H::UpdateTableTools() {
    const bool named = !HijunName().empty();
    SSActiveToolBars1.setToolVisible("ID_比準表表示", named);
    SSActiveToolBars1.setToolVisible("ID_一括比準格差複写", named);
    if (Command1.exists(1)) Command1[1].setEnabled(named);
}

void SO_OPT_11_H::UpdateNearestTool(int c, int r) {
    auto& t = SSActiveToolBars1;
    auto& g = grid();
    // Hidden first, so each early return below leaves the tool hidden. It is shown for a named
    // factor row under 交通条件, and enabled only if the land's content cell is not locked.
    t.setToolVisible("ID_最寄り検索", false);
    if (!(c > 4 && c < g.MaxCols() - 1 && r > 2)) return;
    const std::string item = g.GetText(2, r);
    if (T_sisan::GetJoukenOfRow(g, r) != "交通条件" || item.empty() || item == "条件格差") return;
    t.setToolVisible("ID_最寄り検索", true);
    // The search runs in the map's nearest-facility window; until that exists the tool stays disabled.
    t.setToolEnabled("ID_最寄り検索",
                     frmPointMap1::Available() && g.cellLong(BlockStartColumn(c), r, forms::CellProp::Lock) == 0);
}

void SO_OPT_11_H::NearestSearch() {
    auto& g = grid();
    const int c = g.ActiveCol(), r = g.ActiveRow();
    if (!(c > 4 && c < g.MaxCols() - 1 && r > 2)) return;
    const std::string condition = T_sisan::GetJoukenOfRow(g, r), item = g.GetText(2, r);
    if (condition.empty() || item.empty() || !frmPointMap1::Available()) return;
    const std::string kind = SOU_SOUZO::ClassifyDestination(item);
    const int land = LandRowOfColumn(c);
    if (land == 0) return;
    const int b = BlockStartColumn(c);
    // The result goes into the land's content cell even when the cursor stands in one of its
    // differential columns.
    const bool taken = frmPointMap1::ShowNearestSearch(kind, topNumber(land, 23), topNumber(land, 25), vaSpread1.GetText(4, land),
                                                       topNumber(land, 21), topNumber(land, 22), 2);
    if (taken) {
        // The cell's alignment decides what it takes: the distance where it is aligned as a
        // number, the facility's name otherwise.
        const bool numeric = g.cellLong(b, r, forms::CellProp::HAlign) == 1;
        g.SetText(b, r, numeric ? opinion::NumberText(frmPointMap1::SelectDKyori()) : frmPointMap1::SelectName());
        // Called directly so that the new content goes through the same lookup and totals as a
        // typed one.
        factorCellChanged(b, r);
    }
    UpdateNearestTool(taken ? b : 0, r);
}
