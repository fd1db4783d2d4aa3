// Every message box answered at once with its careful button (No, Cancel, else OK), for the tables
// that type into every box of a screen and check what is stored, not what is said.
#pragma once

#include "platform/forms/message_box.h"

namespace testing_support {

class CarefulAnswers : public forms::MessageBoxBackend {
public:
    int show(const forms::MessageBoxRequest& r) override {
        const int buttons = r.style & 7;
        return buttons == forms::vbYesNo || buttons == forms::vbYesNoCancel ? forms::vbNo
               : buttons == forms::vbOKCancel                               ? forms::vbCancel
                                                                            : forms::vbOK;
    }
};

}  // namespace testing_support
