// KAN_CHINTAI (実質賃料計算表): the monthly effective rent of one lease from its paid rent, deposits,
// key money, yield, period and area. The rental card shows it modally; "ＯＫ" writes the terms, the
// per-㎡ values and the effective rent back into the card. It stores nothing of its own.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class KAN_CHINTAI : public forms::Form {
public:
    forms::Label Label1{*this, "Label1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::Label> LabelFormula{*this, "LabelFormula"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 0 ＯＫ, 2 キャンセル

    KAN_CHINTAI();
    // The card the worksheet reads and writes (else the loaded "Qv_SO_S05").
    void setCard(forms::Form* card) { card_ = card; }
    void DATA_CLA();
    void KEISAN();
    void OK();

private:
    void formActivate();
    forms::Form* card();
    forms::Form* card_ = nullptr;
    int activated_ = 0;
};
