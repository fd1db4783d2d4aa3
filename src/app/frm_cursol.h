// SO_Cursol: "カーソルの動き", the direction in which Enter moves in the regional-factor grids,
// kept in the valuation root's Kelmar.ini, section "地域格差", key "ｶｰｿﾙ移動" ("右" or "下").
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class SO_Cursol : public forms::Form {
public:
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};  // 0 下, 1 右
    forms::Button Command1{*this, "Command1"};                           // OK
    forms::Button Command2{*this, "Command2"};                           // キャンセル

    SO_Cursol();
    // Modal; -1 when OK was pressed (the direction is stored), 0 on cancel.
    int Disp();

    static std::string SettingsPath();
    // The stored direction: "右" or "下" (anything else reads as "下").
    static std::string StoredDirection();

private:
    int result_ = 0;
};
