// KAN_ATAICNV (値一括変換): the values a batch conversion of the case list sets on every ticked case
// of one kind, each with its tick: rates and the tax rate of the direct-method cases (panel 0), the
// large-factory yields (panel 1), the land division and price-level factors of the transaction
// cases (panel 2), the operating yield, the rent candidate and the disclosure class of the rental
// cases (panel 3). It changes no case; the tool reads it after Disp answered true.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class KAN_ATAICNV : public forms::Form {
public:
    KAN_ATAICNV();
    ~KAN_ATAICNV() override;

    forms::ControlArray<forms::Frame> SSPanel1{*this, "SSPanel1"};
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::OptionButton> SSOption_T01_1{*this, "SSOption_T01_1"};
    forms::ControlArray<forms::OptionButton> SSOption_S05_1{*this, "SSOption_S05_1"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};  // 0 OK, 1 キャンセル

    bool Disp(const std::string& kind);
    void SetupPanels();
    bool ValidateChoices();

    bool ticked(int i) const;
    double value(int i) const;

private:
    void ok();

    std::string kind_;
    bool result_ = false;
    bool activated_ = false;
    bool setting_ = false;  // Disp resets the boxes: their change ticks nothing
};
