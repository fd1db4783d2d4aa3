/*
 * Helper functions that screens share for grids and single fields: row checks and their warnings,
 * tick columns, clipboard commands, marking by colour and scrolling. They keep no state between
 * calls; what must last, such as the anchor row of a range of ticks, belongs to the caller.
 * Several of them move the grid's current column, row or block and do not put it back, so code
 * that addresses cells that way must set its position again afterwards. Tick columns are read and
 * written as the texts "1" and "0" throughout.
 */
#include "core/grid/kelmar_controls.h"

#include "core/base/general.h"
#include "platform/forms/forms.h"

namespace KELMAR {
namespace {

// Three bytes long in UTF-8, hence the steps of 3 in the trimming code.
const std::string kFullSpace = "\xE3\x80\x80";

// Half-width and full-width spaces may alternate at the end, so both are tried again after each
// cut. Tabs and line breaks stay.
std::string rtrim(std::string s) {
    while (true) {
        if (!s.empty() && s.back() == ' ') s.pop_back();
        else if (s.size() >= 3 && s.compare(s.size() - 3, 3, kFullSpace) == 0) s.resize(s.size() - 3);
        else return s;
    }
}

// Text that does not parse as a number counts as 0, just like an empty cell.
double val(const std::string& s) { return forms::NumberFormat::parse(TrimBlanks(s)).value_or(0.0); }

}  // namespace

std::string TrimBlanks(const std::string& text) {
    std::string s = rtrim(text);
    std::size_t p = 0;
    // p moves only over characters that matched, so it never passes the end of s. At the end
    // itself, compare sees an empty piece and the loop stops.
    while (true) {
        if (p < s.size() && s[p] == ' ') ++p;
        else if (s.compare(p, 3, kFullSpace) == 0) p += 3;
        else break;
    }
    return s.substr(p);
}

long CountVisibleRows(forms::Grid& grid) {
    long n = 0;
    // The grid's current column is left at 1 after the call.
    grid.setCol(1);
    for (int r = 1; r <= grid.MaxRows(); ++r)
        if (!grid.rowHidden(r)) ++n;
    return n;
}

// Column 4 can be filled only while column 3 says その他. Any other kind locks and greys the cell and
// empties it, so changing the kind away and back loses the text. This keeps the row within what
// CheckCorrectionRows accepts.
void ToggleOtherDetailCell(forms::Grid& grid, long row) {
    int r = static_cast<int>(row);
    bool other = TrimBlanks(grid.GetText(3, r)) == "その他";
    grid.setCellProp(4, r, forms::CellProp::Lock, other ? 0L : 1L);
    grid.setCellProp(4, r, forms::CellProp::BackColor, other ? 0xFFFFFFL : 0xE0E0E0L);
    if (!other) grid.SetText(4, r, "");
}

// Returns the message for the first faulty row from the top, or an empty string when there is
// none.
std::string CheckCorrectionRows(forms::Grid& grid) {
    for (int r = 1; r <= grid.DataRowCnt(); ++r) {
        std::string condition = grid.GetText(1, r), code = grid.GetText(2, r), kind = TrimBlanks(grid.GetText(3, r));
        std::string content = grid.GetText(4, r), number = grid.GetText(5, r);
        // An unused row is passed over. A code or number of "0" counts as unused, and a kind in
        // column 3 does not by itself make the row used.
        if (condition.empty() && val(code) == 0 && val(number) == 0 && content.empty()) continue;
        // The order of the tests decides the message: a row lacking both condition and code is
        // reported for its condition.
        if (condition.empty()) return "【補正の内容】で、条件が入っていない行があります。";
        if (code.empty()) return "【補正の内容】で、コードが入っていない行があります。";
        if (kind != "その他" && !content.empty())
            return "【補正の内容】で、その他以外で[その他を選択した時の内容]が入っている行があります。";
        if (kind == "その他" && content.empty())
            return "【補正の内容】で、その他で[その他を選択した時の内容]が入っていない行があります。";
    }
    return {};
}

// Hides the panel as well as showing it, so calling this again after a change also clears a
// warning that no longer applies.
void ShowCorrectionRowWarning(forms::Grid& grid, forms::Panel& panel) {
    std::string message = CheckCorrectionRows(grid);
    if (message.empty()) {
        panel.setVisible(false);
        return;
    }
    panel.setCaption(message);
    panel.setMarqueeStyle(0);
    panel.setVisible(true);
}

void ShowOtherContentWarning(forms::Panel& panel, const std::string& content, const std::string& kind1,
                             const std::string& kind2, const std::string& kind3) {
    // Hidden first, so the early return below leaves no old warning standing.
    panel.setVisible(false);
    // One content field serves three kinds, and a single その他 among them is enough. With kinds "A",
    // "その他" and "" and no content, the first message appears.
    bool anyOther = TrimBlanks(kind1) == "その他" || TrimBlanks(kind2) == "その他" || TrimBlanks(kind3) == "その他";
    std::string message;
    if (content.empty() && anyOther) message = "※その他で[その他の内容]が入っていません。";
    else if (!content.empty() && !anyOther) message = "※その他以外で[その他の内容]が入っています。";
    if (message.empty()) return;
    panel.setCaption(message);
    panel.setVisible(true);
}

// Paints the state as it is now; a later change of the button's value needs another call.
void PaintToggleButton(forms::Button& button) {
    if (button.value()) {
        button.setForeColor(0xFFFFFF);
        button.setBackColor(0xC0);
    } else {
        button.setForeColor(0x800000);
        button.setBackColor(0x8000000F);
    }
}

// Null entries are skipped, so the list may have gaps.
void PaintToggleButtons(const std::vector<forms::Button*>& buttons) {
    for (forms::Button* b : buttons)
        if (b) PaintToggleButton(*b);
}

// Cuts each entry to its first byteLength bytes in Shift-JIS, where a full-width character takes
// two, and compares without trailing blanks. With byteLength 4 the entry "AB  101" becomes "AB"
// and matches the name "AB ". The name itself is not cut, so one longer than byteLength finds
// nothing. The first match wins.
void SelectListByBytePrefix(forms::ListControl& list, const std::string& name, long byteLength) {
    std::string wanted = rtrim(name);
    for (int i = 0; i < list.ListCount(); ++i)
        if (rtrim(QvGlobal::MidSjisBytes(list.List(i), 1, byteLength)) == wanted) {
            list.setListIndex(i);
            return;
        }
    // No match clears the selection, so the previous choice does not remain.
    list.setListIndex(-1);
}

// Mode 1 ticks the column, 2 clears it and 3 inverts it; any other mode only refreshes the grid.
void SetCheckColumn(forms::Grid& grid, int mode, long col) {
    if (mode == 1 || mode == 2) {
        grid.setCol(static_cast<int>(col));
        // Row -1 addresses the whole column, so one setValue reaches every row.
        grid.setRow(-1);
        grid.setValue(mode == 1 ? "1" : "0");
    } else if (mode == 3) {
        // Inverting depends on each cell's own value, so it goes row by row. Anything but "1",
        // also an empty cell, becomes "1".
        for (int r = 1; r <= grid.MaxRows(); ++r)
            grid.SetText(static_cast<int>(col), r, grid.GetText(static_cast<int>(col), r) == "1" ? "0" : "1");
    }
    grid.Refresh();
}

// Hidden rows are counted too, unlike in CountVisibleRows.
long CountCheckedRows(forms::Grid& grid, long col) {
    long n = 0;
    for (int r = 1; r <= grid.MaxRows(); ++r)
        if (grid.GetText(static_cast<int>(col), r) == "1") ++n;
    return n;
}

// perCell asks each cell for its type and so suits columns that mix check boxes with other cells.
// Otherwise the type is asked once for the whole column.
void ApplyCheckPictures(forms::Grid& grid, bool perCell) {
    for (int c = 1; c <= grid.MaxCols(); ++c) {
        if (perCell) {
            for (int r = 1; r <= grid.MaxRows(); ++r)
                if (grid.cellType(c, r) == forms::CellTypeCheckBox) {
                    grid.setCellProp(c, r, forms::CellProp::CheckPictureOff, std::string("BMP_CHECK_OFF"));
                    grid.setCellProp(c, r, forms::CellProp::CheckPictureOn, std::string("BMP_CHECK_ON"));
                }
        } else {
            grid.setCol(c);
            grid.setRow(-1);
            if (grid.CellType() == forms::CellTypeCheckBox) {
                grid.setTypeCheckPicture(0, "BMP_CHECK_OFF");
                grid.setTypeCheckPicture(1, "BMP_CHECK_ON");
            }
        }
    }
}

// Works on the cell or column the grid currently points at, so the caller sets Col and Row first.
// The result is always true.
bool SetCheckPictures(forms::Grid& grid) {
    grid.setTypeCheckPicture(0, "BMP_CHECK_OFF");
    grid.setTypeCheckPicture(1, "BMP_CHECK_ON");
    return true;
}

// Fractions are cut off: 12.9 becomes 12.
void SetScrollPosition(forms::ScrollPanel& panel, double vPosition, double hPosition) {
    panel.setVPosition(static_cast<int>(vPosition));
    panel.setHPosition(static_cast<int>(hPosition));
}

namespace {

// Block chosen for copy and paste: whole rows or whole columns widened to the sheet.
void selectedBlock(forms::Grid& g, int& c1, int& r1, int& c2, int& r2) {
    // A -1 at either end means the selection spans the sheet in that direction. Columns 2 to 3
    // chosen as a whole thus become columns 2 to 3, rows 1 to MaxRows.
    if (g.SelBlockCol() == -1 || g.SelBlockCol2() == -1) c1 = 1, c2 = g.MaxCols();
    else c1 = g.SelBlockCol(), c2 = g.SelBlockCol2();
    if (g.SelBlockRow() == -1 || g.SelBlockRow2() == -1) r1 = 1, r2 = g.MaxRows();
    else r1 = g.SelBlockRow(), r2 = g.SelBlockRow2();
    // Comes last because it overrides the values above: without a selection the block is the
    // active cell.
    if (!g.hasSelection()) c1 = c2 = g.ActiveCol(), r1 = r2 = g.ActiveRow();
}

}  // namespace

// x is the caller's own pointer and is set to null once the command is done.
void CopySelection(forms::Control*& x) {
    if (!x) return;
    if (x->kind() == forms::ControlKind::Grid) {
        auto& g = static_cast<forms::Grid&>(*x);
        // While a cell is being edited, only the text marked in its editor is copied, not the
        // cell.
        if (g.EditMode()) {
            g.setCol(g.ActiveCol());
            g.setRow(g.ActiveRow());
            forms::ui().setClipboardText(g.editSelText());
        } else {
            int c1, r1, c2, r2;
            selectedBlock(g, c1, r1, c2, r2);
            g.setCol(c1), g.setCol2(c2), g.setRow(r1), g.setRow2(r2);
            g.setBlockMode(true);
            g.Action(forms::ActionSelectBlock);
            g.Action(forms::ActionClipboardCopy);
            g.setBlockMode(false);
        }
    } else {
        // Cleared first, so copying from a control that is neither grid nor text box leaves the
        // clipboard empty.
        forms::ui().clearClipboard();
        if (x->kind() == forms::ControlKind::TextBox)
            forms::ui().setClipboardText(static_cast<forms::TextBox*>(x)->selText());
    }
    x = nullptr;
}

void CutSelection(forms::Control*& x) {
    if (!x) return;
    if (x->kind() == forms::ControlKind::TextBox) {
        auto* t = static_cast<forms::TextBox*>(x);
        // The text must reach the clipboard before the next line deletes it. Controls other than
        // text boxes are left unchanged, though x is still cleared.
        forms::ui().setClipboardText(t->selText());
        t->setSelText("");
    }
    x = nullptr;
}

void PasteSelection(forms::Control*& x) {
    if (!x) return;
    // This way out leaves x set, unlike the normal end and the error path, which both clear it.
    if (!forms::ui().clipboardHasText()) {
        forms::MsgBox("データの型が一致しません！", forms::vbExclamation);
        return;
    }
    std::string clip = forms::ui().clipboardText();
    // What the user pastes is the user's own, in the field it goes into.
    const forms::UsersChoice pasted(x);
    try {
        if (x->kind() == forms::ControlKind::Grid) {
            auto& g = static_cast<forms::Grid&>(*x);
            if (g.EditMode()) {
                g.setCol(g.ActiveCol());
                g.setRow(g.ActiveRow());
                g.setEditSelText(clip);
            } else {
                int c1, r1, c2, r2;
                selectedBlock(g, c1, r1, c2, r2);
                g.setCol(c1), g.setCol2(c2), g.setRow(r1), g.setRow2(r2);
                g.Action(forms::ActionSelectBlock);
                g.Action(forms::ActionClipboardPaste);
            }
        } else if (x->kind() == forms::ControlKind::TextBox) {
            static_cast<forms::TextBox*>(x)->setSelText(clip);
        } else if (x->kind() == forms::ControlKind::NumberBox) {
            static_cast<forms::NumberBox*>(x)->type(clip);
        } else if (x->kind() == forms::ControlKind::ComboBox) {
            static_cast<forms::ComboBox*>(x)->setText(clip);
        }
        // Other controls have no selection to paste into: nothing happens, as before.
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(forms::errorNumber(e), e.what());
    }
    x = nullptr;
}

// A number box has a separate colour for negative values, so it is set to match; otherwise a
// negative number would not show the read-only colour.
void SetControlReadOnly(forms::Control& control, bool readOnly) {
    control.setLocked(readOnly);
    control.setForeColor(readOnly ? 0xC00000 : 0);
    if (control.kind() == forms::ControlKind::NumberBox)
        static_cast<forms::NumberBox&>(control).setNegativeColor(control.foreColor());
}

void ShowCaseGone(forms::Control& box, bool gone, const std::string& master) {
    static const std::string kTail = "にありません。";
    const std::string& tip = box.toolTip();
    // The tooltip itself is the mark: head and tail are recognised whatever master name stands
    // between them. A field with a tooltip of its own therefore keeps its colour and tip when gone
    // is false. The size test keeps the subtraction from running below zero.
    const bool marked = tip.size() >= kTail.size() && tip.rfind("この事例は", 0) == 0 &&
                        tip.compare(tip.size() - kTail.size(), kTail.size(), kTail) == 0;
    if (gone) {
        box.setForeColor(0x0000FF);
        box.setToolTip("この事例は" + master + kTail);
    } else if (marked) {
        box.setForeColor(forms::kDefaultColor);
        box.setToolTip("");
    }
}

namespace {

// Looks only in the layout of the control's direct parent; without one the answer is false.
bool inLayoutRow(const forms::Control& x) {
    const forms::Layout* layout = x.form().findLayout(x.parent());
    if (!layout) return false;
    for (const forms::LayoutRow& row : layout->rows)
        for (const forms::LayoutItem& item : row.items)
            if (item.control == &x) return true;
    return false;
}

}  // namespace

// c and r matter only for a grid, where the cell is brought into view instead of the whole
// control.
void ScrollControlIntoView(forms::ScrollPanel& p, forms::Control* x, long c, long r) {
    if (!x) return;
    // Where a field of a layout row stands is known to the view only: the view scrolls when it
    // is out of sight, never under the pointer that just clicked it.
    if (x->kind() != forms::ControlKind::Grid && inLayoutRow(*x)) {
        p.KeepInView(*x);
        return;
    }
    long left = 0, top = 0;
    for (const forms::Control* k = x; k && k != &p; k = k->parent()) {
        left += k->geometry().left;
        top += k->geometry().top;
    }
    // Our controls keep their place in the scrolled area (they do not move as it scrolls), so
    // the sum of the offsets already is the position in the scrolled area.
    long right, bottom;
    if (x->kind() == forms::ControlKind::Grid) {
        // Without a valid cell there is no target, so the panel stays where it is.
        if (c < 1 || r < 1) return;
        int cx, cy, w, h;
        static_cast<forms::Grid*>(x)->GetCellPos(static_cast<int>(c), static_cast<int>(r), cx, cy, w, h);
        left += cx;
        top += cy;
        right = left + w;
        bottom = top + h;
    } else {
        right = left + x->geometry().width;
        bottom = top + x->geometry().height;
    }
    long width = p.geometry().width - 340, height = p.geometry().height - 340;
    bool set = false;
    long h = p.HPosition(), v = p.VPosition();
    // Scrolls just far enough. With a width of 4660, position 0 and a field from 5000 to 6000, the
    // new position is 6000 - 4660 = 1340. If the view already stands beyond that value, the field
    // lies to the left and its left edge is used. The vertical part works the same way.
    if (h > left || h + width < right) {
        long np = right - width;
        if (h > np) np = left;
        p.setHPosition(static_cast<int>(np));
        set = set || np != 0;
    }
    if (v > top || v + height < bottom) {
        long np = bottom - height;
        if (v > np) np = top;
        p.setVPosition(static_cast<int>(np));
        set = set || np != 0;
    }
    if (set) p.Refresh();
}

// Reaches only the number boxes the form has at the time of the call.
void DisableNumberSpins(forms::Form& form) {
    for (forms::Control* c : form.controls())
        if (c->kind() == forms::ControlKind::NumberBox) static_cast<forms::NumberBox*>(c)->setSpinEnabled(false);
}

// A plain click in column 1 sets the anchor, and a Shift click further down ticks everything from
// there. With anchor 3 and a Shift click on row 6, rows 3 to 5 get "1" and row 6 is handled apart.
// The anchor then stays, so another Shift click starts from row 3 again.
void ShiftClickTicks(forms::Grid& grid, int& anchorRow, int col, int row) {
    if (col != 1 || row < 1 || row > grid.MaxRows()) return;
    if (!forms::ShiftPressed()) {
        anchorRow = row;
        return;
    }
    // Without an anchor, or with a click above it, no row is changed. Together with the check
    // against MaxRows this keeps the loop inside the grid.
    if (anchorRow < 1 || row < anchorRow) return;
    for (int r = anchorRow; r < row; ++r) grid.SetText(1, r, "1");
    // The clicked row's own tick comes from the click itself, right after this event.
    grid.SetText(1, row, grid.clickToggles(1, row) ? "0" : "1");
}

}  // namespace KELMAR
