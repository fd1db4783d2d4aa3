// FrmSet01MakeMsg: the note shown when the settings of an older backup are replaced by the
// land-price publication preset ("システム設定作成確認"). 1 = OK, 2 = closed otherwise.
#pragma once

#include <cstdint>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class FrmSet01MakeMsg : public forms::Form {
public:
    forms::TextBox Text1{*this, "Text1"};
    forms::Button cmdOK{*this, "cmdOK"};
    forms::Button cmdCancel{*this, "cmdCancel"};

    FrmSet01MakeMsg();

    std::int16_t Disp(forms::Form* caller);
    std::int16_t result = 2;

private:
    forms::Form* caller_ = nullptr;
};
