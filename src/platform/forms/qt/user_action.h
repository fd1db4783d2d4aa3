// A user's action handed from a widget to its control (a click, a key, a cell typed or chosen):
// one the control refuses because it went out of reach meanwhile (disabled or hidden by what the
// screen did, a cell the sheet no longer has, a list item gone) does nothing, as a click on a
// greyed control does. Nothing thrown crosses the toolkit's event handling, which cannot carry it:
// a handler's own error is shown at the form's event boundary before it gets here.
#pragma once

#include <exception>

namespace forms::qt {

// True when the action was taken.
template <class F>
bool userAction(F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace forms::qt
