// SO_SFKK (埼玉SFKK): five more values of a rental case for the regional association's format. Loaded
// hidden with the rental card, its controls are the buffer the case store fills and reads; shown
// modally from the card's "ID_埼玉SFKK". Its buttons and close box only hide it.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class SO_SFKK : public forms::Form {
public:
    forms::Panel SSPanelTitle{*this, "SSPanelTitle"};
    forms::Frame FraKubun{*this, "FraKubun"};
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};  // 0 公示, 1 基準
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};           // 0 カナ, 6 所在及び地番
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};     // 21 緯度, 0 経度
    forms::ControlArray<forms::CheckBox> SSCheck1{*this, "SSCheck1"};        // 0 （秘）
    forms::Button cmdOK{*this, "cmdOK"};

    SO_SFKK();
    // Shows the dialog modally: true when closed with "閉じる(&C)".
    bool Disp();

private:
    bool result_ = false;
};
