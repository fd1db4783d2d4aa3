// SO_T01_OPT (計算設定): how the transaction cards of the open valuation file round the land unit
// price (land price / land area) and the building unit price (building price / floor area). The
// choice is kept per valuation file in "JireiOpt.ini", section "Calc", keys "Tochi" and "Tatemono"
// (0 なし, 1 上3桁四捨五入, 2 上3桁切り捨て, 3 小数点第一位四捨五入, 4 小数点第一位切り捨て).
//
//   SO_T01_OPT dlg;  dlg.Load();
//   if (dlg.Disp()) card.ReadCalcSettings();   // true after "OK": the settings were written
//   dlg.Unload();
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class SO_T01_OPT : public forms::Form {
public:
    forms::Frame Frame1{*this, "Frame1"};  // 土地単価計算方式
    forms::Frame Frame2{*this, "Frame2"};  // 建物単価計算方式
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};
    forms::ControlArray<forms::OptionButton> Option2{*this, "Option2"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};  // 0 OK, 1 キャンセル

    SO_T01_OPT();

    // Loads the two settings into the options and shows the dialog modally; true after "OK".
    bool Disp();

private:
    void formLoad();
    void formUnload();
    void pressOk();
    void cancel();

    bool result_ = false;
};
