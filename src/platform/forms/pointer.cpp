#include "platform/forms/pointer.h"

#include "platform/forms/backend.h"
#include "platform/forms/form.h"

namespace forms {

namespace {
MousePointer& screen() {
    static MousePointer p = vbDefault;
    return p;
}
bool busyPointer(MousePointer p) { return p == vbHourglass || p == vbArrowHourglass; }
}  // namespace

MousePointer screenPointer() { return screen(); }

void setScreenPointer(MousePointer pointer) {
    if (screen() == pointer) return;
    screen() = pointer;
    ui().pointerChanged(nullptr);
}

bool isBusy(const Form* form) {
    if (busyPointer(screen())) return true;
    return form && busyPointer(form->mousePointer());
}

BusyPointer::BusyPointer() : form_(nullptr), previous_(screen()) { setScreenPointer(vbHourglass); }

BusyPointer::BusyPointer(Form& form) : form_(&form), previous_(form.mousePointer()) {
    form.setMousePointer(vbHourglass);
}

BusyPointer::~BusyPointer() {
    try {
        if (form_) form_->setMousePointer(previous_);
        else setScreenPointer(previous_);
    } catch (...) {
        // A view that fails to show the pointer must not end the program from a destructor.
    }
}

}  // namespace forms
