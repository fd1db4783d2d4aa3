// A combo box's drop-down list, opened by the keyboard or from code.
#include "platform/forms/controls.h"

namespace forms {

namespace {
constexpr int kKeyF4 = 115;
}

void ComboBox::dropDown() {
    if (dropped_ || !enabled() || !visibleOnForm() || locked()) return;
    // Set before the event fires, so an onDropDown handler that calls dropDown() again returns at
    // the check above.
    dropped_ = true;
    notify(Prop::State);
    fire(onDropDown);
}

void ComboBox::closeUp() {
    if (!dropped_) return;
    dropped_ = false;
    notify(Prop::State);
}

void ComboBox::handleKey(int keyCode, int shift, int keyAscii) {
    // Alt+Down counts with other modifiers held too; F4 counts only with none, so Alt+F4 goes on
    // to ListControl.
    if ((keyCode == vbKeyDown && (shift & vbAltMask)) || (keyCode == kKeyF4 && shift == 0)) {
        if (dropped_) closeUp();
        else dropDown();
        return;
    }
    // Enter and Escape are used up here only while the list is open.
    if (dropped_ && (keyAscii == vbKeyReturn || keyCode == vbKeyEscape)) {
        closeUp();
        return;
    }
    ListControl::handleKey(keyCode, shift, keyAscii);
}

}  // namespace forms
