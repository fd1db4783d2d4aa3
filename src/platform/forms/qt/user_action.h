// A user's action handed from a widget to its control (a click, a key, a cell typed or chosen):
// one the control refuses because it went out of reach meanwhile (disabled or hidden by what the
// screen did, a cell the sheet no longer has, a list item gone) does nothing, as a click on a
// greyed control does. Nothing thrown crosses the toolkit's event handling, which cannot carry it:
// a handler's own error is shown at the form's event boundary before it gets here.
//
// While an action is under way, a message box it brings up runs an event loop of its own, in
// which the screen may unload the very window the action came from: that window is taken down
// only once no action is under way (QtUi retires it), so the widget and its binding are still
// there when the action returns to them.
#pragma once

#include <exception>

namespace forms::qt {

// The actions under way, outermost to innermost.
int& userActionsUnderWay();

class UserActionUnderWay {
public:
    UserActionUnderWay() { ++userActionsUnderWay(); }
    ~UserActionUnderWay() { --userActionsUnderWay(); }
    UserActionUnderWay(const UserActionUnderWay&) = delete;
    UserActionUnderWay& operator=(const UserActionUnderWay&) = delete;
};

// True when the action was taken.
template <class F>
bool userAction(F&& f) {
    const UserActionUnderWay underWay;
    try {
        f();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace forms::qt
