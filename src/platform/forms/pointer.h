// The mouse pointer: normal or busy (the hourglass), for one form or the whole program, and the
// pointer a control shows while the mouse is over it. Long work shows the hourglass through a
// guard, so an error that leaves the routine early still puts the pointer back:
//
//   forms::BusyPointer busy;            // the whole program (Screen.MousePointer = vbHourglass)
//   forms::BusyPointer busyHere(*this); // this form only (Me.MousePointer = vbHourglass)
//
// Routines that set the pointer in one place and reset it in another (busy from Disp until the
// first activation) call setScreenPointer / Form::setMousePointer directly.
#pragma once

namespace forms {

class Form;

// Pointer shapes by the numbers the screens set.
enum MousePointer : int {
    vbDefault = 0,
    vbArrow = 1,
    vbCrosshair = 2,
    vbIbeam = 3,
    vbSizePointer = 5,
    vbSizeNESW = 6,
    vbSizeNS = 7,
    vbSizeNWSE = 8,
    vbSizeWE = 9,
    vbUpArrow = 10,
    vbHourglass = 11,
    vbNoDrop = 12,
    vbArrowHourglass = 13,
    vbArrowQuestion = 14,
    vbSizeAll = 15,
    vbCustom = 99,  // the pointing hand of links and launch buttons
};

// The program-wide pointer (it wins over every form's and control's own while not vbDefault).
MousePointer screenPointer();
void setScreenPointer(MousePointer pointer);

// True while the program or the given form shows a busy pointer (hourglass or arrow+hourglass).
bool isBusy(const Form* form = nullptr);

// Sets the hourglass for the program (or one form) and puts back what was there before when it
// goes out of scope, however the scope is left. Guards nest.
class BusyPointer {
public:
    BusyPointer();
    explicit BusyPointer(Form& form);
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    Form* form_;
    MousePointer previous_;
};

}  // namespace forms
