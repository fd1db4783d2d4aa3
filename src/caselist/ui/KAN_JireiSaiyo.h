// KAN_JireiSaiyo (事例入替): the small dialog in which the sales-comparison page chooses the two case
// slots to swap. Disp shows it modally and answers BUTTON_OK with JireiFromRow and JireiToRow (1..5)
// set, or BUTTON_CANCEL. A slot cannot be swapped with itself: OK then says so and the dialog stays.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace caselist::ui {

inline constexpr int BUTTON_OK = 1;
inline constexpr int BUTTON_CANCEL = 2;

class KAN_JireiSaiyo : public forms::Form {
public:
    forms::Frame FraFrom{*this, "FraFrom"};
    forms::Frame FraTo{*this, "FraTo"};
    forms::ControlArray<forms::OptionButton> OptFrom{*this, "OptFrom"};  // 1..5: ａ..ｅ
    forms::ControlArray<forms::OptionButton> OptTo{*this, "OptTo"};
    forms::Button cmdOK{*this, "cmdOK"};
    forms::Button cmdCancel{*this, "cmdCancel"};

    int JireiFromRow = 0;
    int JireiToRow = 0;

    KAN_JireiSaiyo();
    int Disp();

private:
    int result_ = BUTTON_CANCEL;
};

}  // namespace caselist::ui
