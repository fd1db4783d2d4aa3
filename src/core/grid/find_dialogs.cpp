/*
 * Builds four dialogs for work on a grid and runs the searches behind two of them. The find dialog
 * knows no grid: its button calls the owner's SearchValue, and SearchGrid then reads the choices
 * back from the dialog. The replace dialog keeps a pointer to its grid and walks one column
 * itself, from Disp until its unload. Both searches start at the active cell and make a hit the
 * active cell, so repeated calls move on without a stored position. The three modal dialogs are
 * only hidden when the user closes them, so their answers stay readable until the caller unloads
 * them.
 */
#include "core/grid/find_dialogs.h"

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/window_pos.h"
#include "core/grid/cla_spread.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/like.h"

namespace core {

namespace {

// The small modal dialogs: OK answers 1 and Cancel 2, and the close box hides like Cancel so the
// caller can still read the dialog before unloading it.
void wireOkCancel(forms::Form& form, forms::Button& ok, forms::Button& cancel, int& result) {
    // Any mode other than 0 leaves stop alone, so an unload by the caller goes through. The result
    // is not touched here either: it stays at the 2 that Disp put there before showing the form.
    form.onQueryUnload = [&form](bool& stop, int mode) {
        if (mode == 0) {
            stop = true;
            form.Hide();
        }
    };
    // The handlers keep references to form and result, so both must live as long as the buttons.
    // The dialogs pass themselves and their own result_ member.
    ok.onClick = [&form, &result] {
        result = 1;
        form.Hide();
    };
    cancel.onClick = [&form, &result] {
        result = 2;
        form.Hide();
    };
}

}  // namespace
namespace {

constexpr const char* kNotFound = "検索文字列は見付かりませんでした。";
constexpr const char* kNoText = "検索したい文字が入力されていません。";
constexpr const char* kDone = "検索が完了しました。";

}  // namespace

// ------------------------------------------------------------------ FrmFind

FrmFind::FrmFind() : Form("FrmFind", "検索") {
    setDialog(true);
    auto& text = ImTxt.add(0);
    text.setSize(3300, 330);
    text.setMaxLength(100);
    // Index 0 is the place to search and index 1 the direction. SearchArea, SearchDirect and both
    // settings methods rely on these numbers.
    auto& area = Cbo.add(0);
    auto& direction = Cbo.add(1);
    area.setSize(1800, 330);
    direction.setSize(1800, 330);
    area.setStyle(2);
    direction.setStyle(2);
    auto& exact = Chk.add(0);
    exact.setCaption("完全に一致するものを検索");
    cmdOK.setCaption("次を検索(&O)");
    cmdOK.setDefault(true);
    cmdOK.setSize(1600, 360);
    cmdCancel.setCaption("閉じる(&Q)");
    cmdCancel.setCancel(true);
    cmdCancel.setSize(1600, 360);

    row({forms::caption("検索する文字列", 1500), &text, forms::stretch(), &cmdOK});
    row({forms::caption("探す場所", 1500), &area, forms::stretch(), &cmdCancel});
    row({forms::caption("検索方向", 1500), &direction, forms::stretch()});
    row({forms::caption("", 1500), &exact, forms::stretch()});

    setSize(7050, 2300);
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        MduWnd::RestoreWindowPos(*this);
    };
    // The flag limits this to the first activation after Disp, so coming back to the dialog later
    // does not pull the focus out of another field.
    onActivate = [this] {
        if (activated_) return;
        activated_ = true;
        ImTxt[0].setFocus();
        if (owner_) owner_->DispHighlightBar();
    };
    onQueryUnload = [this](bool& cancel, int mode) {
        if (mode == 0) {  // the close box hides: the caller still reads the results
            cancel = true;
            Hide();
        }
    };
    // The settings are read from the controls and written first, while the dialog still holds its
    // values. UnloadForm comes last, and nothing of the form is used after it.
    onUnload = [this] {
        saveSettings();
        MduWnd::SaveWindowPos(*this);
        owner_ = nullptr;
        activated_ = false;
        QvGlobal::UnloadForm(this);
    };
    // The dialog stays open after a search, so the user can press again for the next hit. The 1
    // also stays: leaving by the close box after a search makes Disp return 1, while the cancel
    // button sets it back to 2.
    cmdOK.onClick = [this] {
        // Every cell contains the empty text: an empty search would only jump to the next cell.
        if (ImTxt[0].text().empty()) {
            forms::MsgBox(kNoText, forms::vbExclamation);
            ImTxt[0].setFocus();
            return;
        }
        result_ = 1;
        if (owner_) owner_->SearchValue(*this);
    };
    cmdCancel.onClick = [this] {
        result_ = 2;
        Hide();
    };
}

// The owner is kept as a plain pointer until unload and must live that long. Owner and folder are
// stored before Load and Show because the handlers and restoreSettings use them.
int FrmFind::Disp(FindCaller& obFrm, const std::string& szPath) {
    result_ = 2;
    folder_ = szPath;
    owner_ = &obFrm;
    activated_ = false;
    Load();
    {
        BlockEvents quiet(*this);
        ImTxt[0].setText("");
        for (int i : {0, 1}) {
            Cbo[i].Clear();
        }
        Chk[0].setValue(0);
        for (auto& [text, data] : QvGlobal::SearchRangeItems()) Cbo[0].AddItem(text, data, -1);
        for (auto& [text, data] : QvGlobal::SearchDirectionItems()) Cbo[1].AddItem(text, data, -1);
        // The lists must be filled by now, since saved choices are looked up among their items.
        restoreSettings();
    }
    Show(true);
    return result_;
}

std::string FrmFind::SearchString() const { return ImTxt[0].text(); }

// Answers the item data, not the list position, so the items may be reordered freely. With nothing
// selected the answer is 0, which SearchGrid takes as backwards.
int FrmFind::SearchDirect() const {
    const auto& c = Cbo[1];
    return c.ListIndex() < 0 ? 0 : static_cast<int>(c.ItemData(c.ListIndex()));
}

int FrmFind::SearchArea() const {
    const auto& c = Cbo[0];
    return c.ListIndex() < 0 ? 0 : static_cast<int>(c.ItemData(c.ListIndex()));
}

bool FrmFind::MatchJyoken() const { return Chk[0].value() == 1; }

// In the file each setting is a section and the form's name is the key. If reading throws, the
// dialog still opens, and the fields not yet reached keep the state Disp gave them.
void FrmFind::restoreSettings() {
    try {
        std::string file = QvGlobal::AddPathSeparator(folder_) + "QvSystem.ini";
        // A saved choice is found by its visible text, the fallback by its item data: 1 for down,
        // 0 for the active column.
        auto pick = [&](forms::ComboBox& box, const std::string& section, long fallback) {
            std::string saved = QvGlobal::ReadIni(section, name(), file);
            if (!saved.empty()) box.setListIndex(box.findText(saved));
            else box.setListIndex(box.findItemData(fallback));
        };
        pick(Cbo[1], "SearchDirect", 1);
        pick(Cbo[0], "SearchArea", 0);
        Chk[0].setValue(QvGlobal::LeadingNumber(QvGlobal::ReadIni("Match", name(), file)) == 1 ? 1 : 0);
    } catch (const std::exception&) {
    }
}

// Without a folder nothing is written, which also covers a form that was loaded and unloaded
// without Disp. The combo choices go out as visible text because restoreSettings searches for that
// text.
void FrmFind::saveSettings() {
    if (folder_.empty()) return;
    try {
        std::string file = QvGlobal::AddPathSeparator(folder_) + "QvSystem.ini";
        QvGlobal::WriteIni("SearchDirect", name(), file, Cbo[1].text());
        QvGlobal::WriteIni("SearchArea", name(), file, Cbo[0].text());
        QvGlobal::WriteIni("Match", name(), file, Chk[0].value() == 1 ? "1" : "0");
    } catch (const std::exception&) {
    }
}

// Walks cell by cell from the active cell. Example for the whole sheet, forward, with columns 1 to
// 3, 2 rows and the start at column 2, row 1: it tests (3,1), (1,2), (2,2), (3,2), (1,1) and stops
// on reaching (2,1) again.
bool SearchGrid(forms::Grid& g, const FrmFind& dialog, int firstCol, int lastCol, bool lastRowWrapsEarly) {
    if (lastCol <= 0) lastCol = g.MaxCols();
    int maxRows = g.MaxRows();
    if (maxRows < 1 || lastCol < firstCol) {
        forms::MsgBox(kNotFound, forms::vbExclamation);
        return false;
    }
    ClaSpread spd;
    spd.StartObject(g);
    bool forward = dialog.SearchDirect() == 1;
    bool wholeSheet = dialog.SearchArea() == 1;
    bool exact = dialog.MatchJyoken();
    std::string wanted = dialog.SearchString();
    const int startC = g.ActiveCol(), startR = g.ActiveRow();
    int c = startC, r = startR;
    // With 10 rows and lastRowWrapsEarly, row 8 leads to 9 and 9 leads to 1, so a forward walk
    // does not enter row 10. Going backwards, prevRow still leads from 1 to 10.
    auto nextRow = [&](int row) {
        if (lastRowWrapsEarly) return row + 1 >= maxRows ? 1 : row + 1;
        return row + 1 > maxRows ? 1 : row + 1;
    };
    auto prevRow = [&](int row) { return row - 1 < 1 ? maxRows : row - 1; };
    // Every cell once, plus the way back to the start.
    long limit = static_cast<long>(lastCol - firstCol + 2) * (maxRows + 2);
    // The limit ends walks that never meet the start again, such as one from an active column
    // outside firstCol..lastCol, or a forward one from the last row with lastRowWrapsEarly. For 3
    // columns and 10 rows it is 4 * 12 = 48 steps against 30 cells.
    for (long step = 0; step < limit; ++step) {
        if (wholeSheet) {
            if (forward) {
                if (++c > lastCol) c = firstCol, r = nextRow(r);
            } else if (--c < firstCol) {
                c = lastCol, r = prevRow(r);
            }
        } else {
            // Here the column stays the active one, even when it lies outside firstCol..lastCol.
            r = forward ? nextRow(r) : prevRow(r);
        }
        // This test stands before the comparison, so a text found in the active cell alone ends
        // with the not-found message.
        if (c == startC && r == startR) break;
        if (c < 1 || r < 1) continue;
        std::string v = spd.CellValue(c, r);
        // Both comparisons go byte by byte: upper and lower case differ, and so do full-width and
        // half-width forms.
        if (exact ? v == wanted : v.find(wanted) != std::string::npos) {
            spd.MoveActiveCell(c, r);
            g.setCol(c);
            g.setRow(r);
            g.Action(forms::ActionGotoCell);
            return true;
        }
    }
    forms::MsgBox(kNotFound, forms::vbExclamation);
    return false;
}

// ------------------------------------------------------------------ frmReplace

frmReplace::frmReplace() : Form("frmReplace", "置換") {
    setDialog(true);
    auto& what = Combo1.add(0);
    auto& with = Combo1.add(1);
    auto& direction = Combo1.add(2);
    what.setStyle(0);
    with.setStyle(0);
    what.setSize(3300, 330);
    with.setSize(3300, 330);
    direction.setStyle(2);
    direction.setSize(1300, 330);
    // findStep compares these texts literally. Any other value, also no choice at all, runs like
    // 全体, so a changed caption must be changed there too.
    for (const char* item : {"全体", "下へ", "上へ"}) direction.AddItem(item);
    Frame1.setCaption("詳細");
    direction.setParent(&Frame1);
    auto& pattern = Check1.add(0);
    pattern.setCaption("パターンマッチングを使用する");
    pattern.setParent(&Frame1);
    cmdNext.setCaption("次を検索(&F)");
    cmdNext.setDefault(true);
    cmdReplace.add(0).setCaption("置換(&R)");
    cmdReplace.add(1).setCaption("全て置換(&R)");
    cmdCancel.setCaption("閉じる(&C)");
    cmdCancel.setCancel(true);
    for (forms::Button* b : {&cmdNext, &cmdReplace[0], &cmdReplace[1], &cmdCancel}) b->setSize(1600, 360);

    row({forms::caption("検索する文字列：", 1700), &what, forms::stretch(), &cmdNext});
    row({forms::caption("置換後の文字列：", 1700), &with, forms::stretch(), &cmdReplace[0]});
    row({&Frame1, forms::stretch(), &cmdReplace[1]});
    row({forms::stretch(), &cmdCancel});
    row({forms::caption("検索方向：", 1100), &direction, forms::stretch()}, &Frame1);
    row({&pattern}, &Frame1);

    cmdNext.onClick = [this] { FindNext(); };
    cmdReplace.onClick([this](int i) {
        if (i == 0) ReplaceOne();
        else ReplaceAll();
    });
    cmdCancel.onClick = [this] { Unload(); };
    // Gives the grid back the edit mode that Disp switched off. With grid_ cleared, a later
    // findStep returns false instead of using the old grid.
    onUnload = [this] {
        if (grid_) grid_->setEditModePermanent(true);
        grid_ = nullptr;
    };
}

// The call returns while the dialog is still open, so the grid must stay alive until the unload
// clears grid_.
void frmReplace::Disp(forms::Form&, forms::Grid& grid, long lnCol) {
    Load();
    grid_ = &grid;
    col_ = static_cast<int>(lnCol);
    grid.setEditModePermanent(false);
    {
        BlockEvents quiet(*this);
        for (int i : {0, 1}) {
            Combo1[i].Clear();
            Combo1[i].setText("");
        }
        // Both lists offer the column's texts row by row, with repeats and blanks kept.
        for (int r = 1; r <= grid.MaxRows(); ++r) {
            std::string t = grid.GetText(col_, r);
            Combo1[0].AddItem(t);
            Combo1[1].AddItem(t);
        }
        Combo1[0].setText(grid.GetText(col_, grid.ActiveRow()));
    }
    Show(false);
}

// Without the pattern box the whole cell must equal the text; part of a cell is not enough, unlike
// the inexact search in SearchGrid.
bool frmReplace::matches(const std::string& t) const {
    const std::string& wanted = Combo1[0].text();
    if (Check1[0].value() == 1) return dao::like(t, wanted, false);
    return t == wanted;
}

// Looks for the next matching row after the active one and makes it active, which is how the
// position reaches the next call. With 5 rows and row 3 active, 全体 tests 4, 5, 1, 2, 下へ tests 4, 5
// and 上へ tests 2, 1.
bool frmReplace::findStep(bool announceEnd) {
    if (!grid_) return false;
    if (Combo1[0].text().empty()) {
        forms::MsgBox(kNoText, forms::vbExclamation);
        return false;
    }
    forms::Grid& g = *grid_;
    const int start = g.ActiveRow(), maxRows = g.MaxRows();
    const std::string direction = Combo1[2].text();
    int r = start;
    // The guard ends the walk when the starting row is not between 1 and maxRows, because the
    // wrapping walk would then never come back to it.
    for (int guard = 0; guard <= maxRows + 1; ++guard) {
        if (direction == "下へ") {
            if (++r > maxRows) break;
        } else if (direction == "上へ") {
            if (--r < 1) break;
        } else {
            if (++r > maxRows) r = 1;
            if (r == start) break;
        }
        if (matches(g.GetText(col_, r))) {
            g.setCol(col_);
            g.setRow(r);
            g.Action(forms::ActionActiveCell);
            g.Action(forms::ActionGotoCell);
            return true;
        }
    }
    if (announceEnd) forms::MsgBox(kDone, forms::vbInformation);
    return false;
}

// Steps to the next hit first and changes that row in the same call. The text is replaced only
// when the cell equals the search text, so a pattern hit that differs from the pattern is merely
// made active.
void frmReplace::ReplaceOne() {
    if (!findStep(true)) return;
    forms::Grid& g = *grid_;
    if (g.GetText(col_, g.ActiveRow()) == Combo1[0].text()) g.SetText(col_, g.ActiveRow(), Combo1[1].text());
}

void frmReplace::ReplaceAll() {
    // Each row is visited once: a replacement that still matches, or a pattern hit that is not
    // replaced, would otherwise be found again for ever in the direction 全体.
    std::set<int> visited;
    while (true) {
        // By now findStep has shown its own message, so this leaves without the one below the
        // loop. That one is for a walk stopped by a row it had already visited.
        if (!findStep(true)) return;
        forms::Grid& g = *grid_;
        int r = g.ActiveRow();
        if (!visited.insert(r).second) break;
        if (g.GetText(col_, r) == Combo1[0].text()) g.SetText(col_, r, Combo1[1].text());
    }
    forms::MsgBox(kDone, forms::vbInformation);
}

// ------------------------------------------------------------------ FrmRow

FrmRow::FrmRow() : Form("FrmRow", "行数指定") {
    setDialog(true);
    auto& count = ImNum.add(0);
    count.setFormat("####");
    // The range matches the four digits of the format.
    count.setRange(0, 9999);
    count.setSize(900, 330);
    Label1.setCaption("挿入したい行数を入力して『OK』ﾎﾞﾀﾝを押してください。『閉じる』を押した場合は何も実行しません。");
    Label1.setWordWrap(true);
    Label1.setSize(4200, 600);
    CmdOK.setCaption("OK(&O)");
    CmdOK.setDefault(true);
    CmdCancel.setCaption("閉じる(&Q)");
    CmdCancel.setCancel(true);
    for (forms::Button* b : {&CmdOK, &CmdCancel}) b->setSize(1300, 360);
    row({forms::caption("行数", 600), &count, forms::caption("行", 300), forms::stretch()});
    row({&Label1});
    row({forms::stretch(), &CmdOK, &CmdCancel});

    setSize(4900, 2200);
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        MduWnd::RestoreWindowPos(*this);
    };
    onUnload = [this] {
        MduWnd::SaveWindowPos(*this);
        QvGlobal::UnloadForm(this);
    };
    onActivate = [this] { ImNum[0].setFocus(); };
    wireOkCancel(*this, CmdOK, CmdCancel, result_);
}

// The number starts at 0 on each call, and OK accepts it unchanged. The caller must therefore
// expect a result of 1 together with an EntryRow of 0.
int FrmRow::Disp() {
    result_ = 2;
    Load();
    {
        BlockEvents quiet(*this);
        ImNum[0].setValue(0.0);
    }
    setCaption("行数指定");
    Show(true);
    return result_;
}

long FrmRow::EntryRow() const { return static_cast<long>(ImNum[0].value()); }

// ------------------------------------------------------------------ FrmSpreadCursor

FrmSpreadCursor::FrmSpreadCursor() : Form("FrmSpreadCursor", "Enter押下後のｶｰｿﾙ方向設定") {
    setDialog(true);
    Frame1.setCaption("ｶｰｿﾙの方向");
    // The order fixes the option indexes 0 to 3, which Disp and CursorDirect translate to and from
    // the direction codes.
    const char* captions[] = {"←左", "↑上", "右→", "下↓"};
    for (int i = 0; i < 4; ++i) {
        OptCur.add(i).setCaption(captions[i]);
        OptCur[i].setParent(&Frame1);
    }
    CmdOK.setCaption("OK(&O)");
    CmdOK.setDefault(true);
    CmdCancel.setCaption("ｷｬﾝｾﾙ(&C)");
    CmdCancel.setCancel(true);
    for (forms::Button* b : {&CmdOK, &CmdCancel}) b->setSize(1300, 360);
    // The four options as a cross.
    row({forms::stretch(), &OptCur[1], forms::stretch()}, &Frame1);
    row({&OptCur[0], forms::stretch(), &OptCur[2]}, &Frame1);
    row({forms::stretch(), &OptCur[3], forms::stretch()}, &Frame1);
    row({&Frame1});
    row({forms::stretch(), &CmdOK, &CmdCancel});

    setSize(4700, 2250);
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        MduWnd::RestoreWindowPos(*this);
    };
    onUnload = [this] {
        MduWnd::SaveWindowPos(*this);
        QvGlobal::UnloadForm(this);
    };
    wireOkCancel(*this, CmdOK, CmdCancel, result_);
}

int FrmSpreadCursor::Disp(int nDirect) {
    result_ = 2;
    Load();
    {
        BlockEvents quiet(*this);
        // The reverse of CursorDirect: code 5 ticks option 2 (右→), which is read back as 5. Any
        // code other than 1, 3 and 5 ticks 下↓, so an unknown 7 comes back as 2.
        int tick = nDirect == 1 ? 1 : nDirect == 3 ? 0 : nDirect == 5 ? 2 : 3;
        OptCur[tick].setValue(true);
    }
    Show(true);
    return result_;
}

// Disp always ticks one option, so 0 is the answer of a form on which none was set.
int FrmSpreadCursor::CursorDirect() const {
    if (OptCur[3].value()) return 2;
    if (OptCur[2].value()) return 5;
    if (OptCur[1].value()) return 1;
    if (OptCur[0].value()) return 3;
    return 0;
}

}  // namespace core
