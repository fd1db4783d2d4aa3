// FrmPubChanges: the question the public-format export asks before it delivers cases some of
// whose values would come back otherwise (ExportRun::confirmChanges). Every such value is listed,
// one per line, in a list that scrolls, however many there are; はい delivers them so, いいえ (also
// Escape and the close box) does not.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace exchange::pubformat::ui {

class FrmPubChanges : public forms::Form {
public:
    forms::Label Label1{*this, "Label1"};
    forms::ListBox List1{*this, "List1"};
    forms::Label Label2{*this, "Label2"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};

    FrmPubChanges();
    // Shows the values modally; true when the user answered はい.
    bool Ask(const std::vector<std::string>& changes);

private:
    bool yes_ = false;
};

}  // namespace exchange::pubformat::ui
