// SO_DATE (日付一括変換): which of the field-survey date, appraisal date, issue number and issue date
// the registry writes into every marked land, and their new values. The registry reads the public
// members while the dialog is hidden after Disp, then unloads it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace store::ui {

class SO_DATE : public forms::Form {
public:
    SO_DATE();

    forms::Label Label1{*this, "Label1"};
    forms::Label Label2{*this, "Label2"};
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ListBox List1{*this, "List1"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};

    // Shows the dialog modally; true when the user confirmed with "OK".
    bool Disp();

    std::int16_t JichiFlg() const { return Check1[3].value() == 1 ? 1 : 0; }
    std::int16_t KanteiFlg() const { return Check1[0].value() == 1 ? 1 : 0; }
    std::int16_t HakkoNoFlg() const { return Check1[1].value() == 1 ? 1 : 0; }
    std::int16_t HakkoFlg() const { return Check1[2].value() == 1 ? 1 : 0; }
    std::string JichiEra() const { return ImText1[0].text(); }
    std::string KanteiEra() const { return ImText1[4].text(); }
    std::string HakkoEra() const { return ImText1[6].text(); }
    std::int16_t JichiYear() const { return whole(0); }
    std::int16_t JichiMonth() const { return whole(1); }
    std::int16_t JichiDay() const { return whole(8); }
    std::int16_t KanteiYear() const { return whole(2); }
    std::int16_t KanteiMonth() const { return whole(3); }
    std::int16_t KanteiDay() const { return whole(4); }
    std::int16_t HakkoYear() const { return whole(5); }
    std::int16_t HakkoMonth() const { return whole(6); }
    std::int16_t HakkoDay() const { return whole(7); }
    std::string HakkoNo1() const { return ImText1[7].text(); }
    std::string HakkoNo2() const { return ImText1[5].text(); }

private:
    std::int16_t whole(int i) const { return static_cast<std::int16_t>(ImNumber1[i].value()); }
    void eraFocus(int field);
    void pickEra();
    void confirm();

    bool result_ = false;
    bool firstActivation_ = false;
    int eraField_ = 0;
};

}  // namespace store::ui
