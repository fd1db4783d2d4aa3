// FrmConnect: the question "接続確認" asked before the connection check when the previous check
// failed or was declined; and SSConnect, the notice shown while the check runs.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class FrmConnect : public forms::Form {
public:
    forms::Label Label1{*this, "Label1"};
    forms::Label Label2{*this, "Label2"};
    forms::ControlArray<forms::Button> SSCommand{*this, "SSCommand"};

    FrmConnect();
    // Shows the question modally; the answer is in intSelect (1 = check, 0 = skip).
    void Disp();
    int intSelect = 1;
};

// The notice of a running connection check, with what to do if it never ends.
class SSConnect : public forms::Form {
public:
    forms::ControlArray<forms::Label> Line{*this, "Line"};

    SSConnect();
    // The six lines in their order.
    static const char* const kLines[6];
};
