// frmDlgTax (税抜価格計算): the price without consumption tax of a tax-inclusive building price,
// 税込価格 ÷ (1 + 消費税 %), cut or rounded half up to whole yen. The dialog remembers the last rate
// and rounding in "Kelmar.ini", section "frmDlgTax" (10 % the first time).
//
//   frmDlgTax dlg;  dlg.Load();
//   if (dlg.Disp(card.ImNumber1[8].value())) card.ImNumber1[8].setValue(dlg.ZikinukiKakaku());
//   dlg.Unload();
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class frmDlgTax : public forms::Form {
public:
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // 0 税込価格, 1 消費税 %, 2 税抜価格
    forms::Frame Frame1{*this, "Frame1"};                                // 端数処理
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};  // 0 切り捨て, 1 四捨五入
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};      // 0 代入, 1 キャンセル

    frmDlgTax();

    // Shows the dialog modally for a tax-inclusive price; true when the user confirmed "代入".
    bool Disp(double dZikomiKakaku);
    // The tax-exclusive price (ImNumber1(2)).
    double ZikinukiKakaku() const { return ImNumber1[2].value(); }
    // ImNumber1(2) from the price, the rate and the rounding chosen.
    void Recalculate();

private:
    void formUnload();
    void assign();
    void cancel();

    bool result_ = false;
};
