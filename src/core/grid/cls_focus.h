// clsFocus: Enter moves the focus through a form's fields in tab order, walking the visible
// cells of a grid first when asked. ClsIME: switches the input method of one window on or off.
#pragma once

#include <vector>

namespace forms {
class Control;
class Form;
}  // namespace forms

namespace core {

class clsFocus {
public:
    clsFocus() = default;
    ~clsFocus();
    clsFocus(const clsFocus&) = delete;
    clsFocus& operator=(const clsFocus&) = delete;

    // Collects the form's text, number, combo, check, option boxes and grids with TabStop,
    // each at its place in the form's tab order.
    void SetControls(forms::Form& form);
    void ClearControl();
    void FirstControls();
    void LastControls();
    // Where Enter would lead from x, without moving; nullptr when nowhere.
    forms::Control* GetNextControl(forms::Control* x, bool blnSpread);
    // Moves on from x (normally the form's active control). A grid with blnSpread walks its
    // visible cells first; a multi-line text box keeps Enter unless GoMultiLine.
    void NextControls(forms::Control* x, bool blnSpread, bool GoMultiLine = false);
    // Moves back from x; errors reach the caller.
    void PrevControls(forms::Control* x, bool blnSpread);
    forms::Control* CurrentControl() const;
    void CurrentControl(forms::Control* vNewValue);

    int upperBound() const { return static_cast<int>(list_.size()) - 1; }

private:
    bool focusable(int i, bool needVisible) const;
    int slotOf(const forms::Control* x) const;
    static void setFocus(forms::Control* c);
    std::vector<forms::Control*> list_;
    int current_ = -1;
    forms::Form* owner_ = nullptr;
};

// The input-method switch of one window (a grid or a field). Number grids switch it off when
// they get the focus.
class ClsIME {
public:
    ClsIME() = default;
    ~ClsIME() { ReleaseContext(); }
    ClsIME(const ClsIME&) = delete;
    ClsIME& operator=(const ClsIME&) = delete;

    bool SetContext(forms::Control& window);
    bool ReleaseContext();
    // True opens the input method, false closes it; false after ReleaseContext.
    bool SetIMEMode(bool bStatus);

private:
    forms::Control* window_ = nullptr;
    bool released_ = true;
};

}  // namespace core
