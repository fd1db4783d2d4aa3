// The mouse on controls and forms: presses, releases, moves, hover, pointer shape and stacking.
#include <algorithm>

#include "platform/forms/backend.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"

namespace forms {

namespace {
using MouseHandler = std::function<void(int, int, int, int)>;

void fireMouse(Form& f, const MouseHandler& h, int button, int shift, int x, int y) {
    if (h) f.dispatch([&] { h(button, shift, x, y); });
}
}  // namespace

bool Control::mouseDown(int button, int shift, int x, int y) {
    requireUsable("press a mouse button on");
    if (!focusMayComeHere()) return false;
    Form::pressedOutsideToolWindows(form_, this);
    if (!mouseOver()) mouseMove(0, shift, x, y);
    if (canFocus() && tabStop_ && button == vbLeftButton) takeFocus();
    fireMouse(*form_, onMouseDown, button, shift, x, y);
    return true;
}

void Control::mouseUp(int button, int shift, int x, int y) {
    requireUsable("release a mouse button on");
    fireMouse(*form_, onMouseUp, button, shift, x, y);
}

void Control::mouseMove(int button, int shift, int x, int y) {
    Form& f = *form_;
    if (!enabled_ || !visibleOnForm()) {
        // The pointer left whatever it was over, though this control takes no events.
        if (f.hovered_ && f.hovered_ != this) f.hovered_->mouseLeave();
        return;
    }
    if (f.hovered_ != this) {
        if (Control* old = f.hovered_) old->mouseLeave();
        f.hovered_ = this;
        fire(onMouseEnter);
    }
    fireMouse(f, onMouseMove, button, shift, x, y);
}

void Control::mouseLeave() {
    Form& f = *form_;
    if (f.hovered_ != this) return;
    f.hovered_ = nullptr;
    fire(onMouseLeave);
}

bool Control::mouseOver() const { return form_->hovered_ == this; }

void Control::mouseClick(int button, int shift, int x, int y) {
    // A click elsewhere waits while a field holds typed text it could not keep (the user is told).
    if (!focusMayComeHere()) return;
    mouseDown(button, shift, x, y);
    mouseUp(button, shift, x, y);
    if (button == vbLeftButton && enabled_ && visibleOnForm()) {
        clickAction();
        fire(onClick);
    }
}

void Control::setMousePointer(MousePointer p) {
    if (pointer_ == p) return;
    pointer_ = p;
    notify(Prop::State);
}

void Control::ZOrder(int position) {
    int lowest = 0, highest = 0;
    for (Control* c : form_->controls()) {
        if (c == this || c->parent_ != parent_) continue;
        lowest = std::min(lowest, c->z_);
        highest = std::max(highest, c->z_);
    }
    z_ = position == 0 ? highest + 1 : lowest - 1;
    notify(Prop::Layout);
}

void Form::mouseDown(int button, int shift, int x, int y) {
    pressedOutsideToolWindows(this, nullptr);
    fireMouse(*this, onMouseDown, button, shift, x, y);
}
void Form::mouseUp(int button, int shift, int x, int y) { fireMouse(*this, onMouseUp, button, shift, x, y); }

void Form::mouseMove(int button, int shift, int x, int y) {
    if (hovered_) hovered_->mouseLeave();
    fireMouse(*this, onMouseMove, button, shift, x, y);
}

void Form::setBackColor(Color c) {
    if (backColor_ == c) return;
    backColor_ = c;
    if (view_) view_->formChanged(*this);
}

void Form::setMousePointer(MousePointer p) {
    if (pointer_ == p) return;
    pointer_ = p;
    ui().pointerChanged(this);
}

}  // namespace forms
