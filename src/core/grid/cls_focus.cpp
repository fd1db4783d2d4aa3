/*
 * Moves the input focus through a form's controls in tab order and switches the IME for a single
 * control. SetControls fills list_ with one slot per control in the form's tab sequence, and the
 * navigation methods search those slots from current_, the index they share and update. Slots may
 * be empty, so a search must test each one before using it. SetControls has to run first. ClsIME
 * is independent of this and works only between SetContext and ReleaseContext.
 */
#include "core/grid/cls_focus.h"

#include <exception>

#include "platform/forms/forms.h"

namespace core {
namespace {

bool collected(const forms::Control& c) {
    switch (c.kind()) {
    case forms::ControlKind::TextBox:
    case forms::ControlKind::NumberBox:
    case forms::ControlKind::ComboBox:
    case forms::ControlKind::CheckBox:
    case forms::ControlKind::OptionButton:
    case forms::ControlKind::Grid: return true;
    default: return false;
    }
}

}  // namespace

clsFocus::~clsFocus() {
    ClearControl();
    owner_ = nullptr;
}

// Can be called again to rebuild the list. The stored pointers are borrowed, so the controls must
// outlive the list or ClearControl must run first.
void clsFocus::SetControls(forms::Form& form) {
    current_ = -1;
    list_.clear();
    owner_ = &form;
    try {
        // Each at its place in the form's tab order: its tab index where the screen set them, else
        // the screen's reading order (the order the controls were made in would leave a box made
        // before the first field, or after a memo that keeps Enter, beyond Enter's reach).
        const std::vector<forms::Control*> order = form.tabSequence();
        // Controls of other kinds, or without a tab stop, keep nullptr here, so slot numbers still
        // match positions in the tab sequence.
        list_.assign(order.size(), nullptr);
        for (std::size_t i = 0; i < order.size(); ++i)
            if (collected(*order[i]) && order[i]->tabStop()) list_[i] = order[i];
    } catch (const std::exception&) {
    }
}

// Leaves current_ alone; the range check in CurrentControl() covers an index that outlives the
// list.
void clsFocus::ClearControl() { list_.clear(); }

int clsFocus::slotOf(const forms::Control* x) const {
    for (int i = 0; i <= upperBound(); ++i)
        if (list_[i] == x) return i;
    return -1;
}

bool clsFocus::focusable(int i, bool needVisible) const {
    if (i < 0 || i >= static_cast<int>(list_.size()) || !list_[i]) return false;
    const forms::Control* c = list_[i];
    return c->enabled() && c->tabStop() && (!needVisible || c->visibleOnForm());
}

// Swallows a failed focus change, so FirstControls, LastControls and NextControls still advance
// current_.
void clsFocus::setFocus(forms::Control* c) {
    try {
        c->setFocus();
    } catch (const std::exception&) {
    }
}

void clsFocus::FirstControls() {
    for (int i = 0; i <= upperBound(); ++i)
        if (focusable(i, false)) {
            setFocus(list_[i]);
            current_ = i;
            if (list_[i]->kind() == forms::ControlKind::Grid) static_cast<forms::Grid*>(list_[i])->setActiveCell(1, 1);
            return;
        }
}

void clsFocus::LastControls() {
    for (int i = upperBound(); i >= 0; --i)
        if (focusable(i, false)) {
            setFocus(list_[i]);
            current_ = i;
            return;
        }
}

// Only looks up the control and leaves the focus where it is, but does set current_ to the slot of
// x.
forms::Control* clsFocus::GetNextControl(forms::Control* x, bool blnSpread) {
    if (!x) return nullptr;
    if (x->kind() == forms::ControlKind::Grid && !blnSpread) return nullptr;
    current_ = slotOf(x);
    if (current_ == upperBound()) {
        for (int i = 0; i <= upperBound(); ++i)
            if (focusable(i, false)) return list_[i];
        return nullptr;
    }
    for (int i = current_ + 1; i <= upperBound(); ++i)
        if (list_[i] && list_[i]->enabled()) return list_[i];
    return nullptr;
}

void clsFocus::NextControls(forms::Control* x, bool blnSpread, bool GoMultiLine) {
    if (!x) return;
    try {
        if (x->kind() == forms::ControlKind::Grid) {
            if (!blnSpread) return;
            auto& g = static_cast<forms::Grid&>(*x);
            // Looks for the next visible cell, right along the active row and then from column 1
            // of later rows. With 5 columns and column 5 of row 2 active, the scan starts at 6,
            // finds nothing, and goes on to row 3. After the last cell, control falls through to
            // leave the grid.
            for (int r = g.ActiveRow(); r <= g.MaxRows(); ++r) {
                if (r < 1 || g.rowHidden(r)) continue;
                for (int c = (r == g.ActiveRow() ? g.ActiveCol() + 1 : 1); c <= g.MaxCols(); ++c) {
                    if (g.colHidden(c)) continue;
                    // Column and row are set first because the action applies to the cell they
                    // address.
                    g.setCol(c);
                    g.setRow(r);
                    g.Action(forms::ActionActiveCell);
                    return;
                }
            }
        }
        if (x->kind() == forms::ControlKind::TextBox && static_cast<forms::TextBox*>(x)->multiLine() && !GoMultiLine)
            return;
        current_ = slotOf(x);
        int found = -1;
        if (current_ == upperBound()) {
            for (int i = 0; i <= upperBound() && found < 0; ++i)
                if (focusable(i, true)) found = i;
        } else {
            // Searches after x, then wraps: with slots 0 to 4 and x in 2, the order is 3, 4, 0, 1.
            // An unlisted x gives -1, so the search starts at slot 0.
            for (int i = current_ + 1; i <= upperBound() && found < 0; ++i)
                if (focusable(i, true)) found = i;
            for (int i = 0; i < current_ && i <= upperBound() && found < 0; ++i)
                if (focusable(i, true)) found = i;
        }
        if (found < 0) return;
        setFocus(list_[found]);
        current_ = found;
    } catch (const std::exception&) {
    }
}

// Steps back from x, wrapping to the end only from slot 0. An unlisted x leaves current_
// unchanged, so the search starts from the last known slot. A grid is left as a whole, not cell by
// cell.
void clsFocus::PrevControls(forms::Control* x, bool blnSpread) {
    if (!x) return;
    if (x->kind() == forms::ControlKind::Grid && !blnSpread) return;
    for (int i = 0; i <= upperBound(); ++i)
        if (list_[i] == x) current_ = i;
    int found = -1;
    if (current_ > 0) {
        for (int i = current_ - 1; i >= 0 && found < 0; --i)
            if (focusable(i, false)) found = i;
    } else if (current_ == 0) {
        for (int i = upperBound(); i >= 0 && found < 0; --i)
            if (focusable(i, false)) found = i;
    }
    if (found < 0) return;
    list_[found]->setFocus();
    current_ = found;
}

forms::Control* clsFocus::CurrentControl() const {
    if (current_ < 0 || current_ > upperBound()) return nullptr;
    return list_[current_];
}

// Records the position without moving the focus; an unlisted control changes nothing.
void clsFocus::CurrentControl(forms::Control* vNewValue) {
    for (int i = 0; i <= upperBound(); ++i)
        if (list_[i] == vNewValue) {
            current_ = i;
            return;
        }
}

// ------------------------------------------------------------------ ClsIME

bool ClsIME::SetContext(forms::Control& window) {
    released_ = false;
    // Keeps only the address, so the control must live until ReleaseContext or the next
    // SetContext.
    window_ = &window;
    return true;
}

bool ClsIME::ReleaseContext() {
    if (released_) return true;
    window_ = nullptr;
    released_ = true;
    return true;
}

bool ClsIME::SetIMEMode(bool bStatus) {
    if (released_ || !window_) return false;
    // A grid has its own IME switch; other controls take a mode.
    if (window_->kind() == forms::ControlKind::Grid) static_cast<forms::Grid*>(window_)->setImeOpen(bStatus);
    else window_->setImeMode(bStatus ? forms::ImeMode::On : forms::ImeMode::Off);
    return true;
}

}  // namespace core
