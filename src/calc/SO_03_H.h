// SO_03_H (地域要因補正一覧入力): the regional-factor input of page 1 for one land. Its grid lists the
// five case slots as page 1 last saved them (case, location, estimated price) with the regional
// differential of each (column 11), the reset flag (column 12) and the trial price it gives (column
// 13); beneath it the average of the trial prices (ImNumber1(0)) and the comparative price
// (ImNumber1(1)). 反映 hands the figures to the page (Disp answers true), キャンセル leaves it as it was.
//
// This is the least the page needs until the grading of regional factors through the comparison
// tables is built: the differentials are typed here, case beside case.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

class SO_03_H : public forms::Form {
public:
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // 0 試算価格平均, 1 比準価格 (円/㎡)
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};     // 0 反映, 1 キャンセル

    SO_03_H();

    // Shows the input for the land of the page (its saved values), modally; true when the user let
    // the figures into the page. `caseRow` is the row to start on (0: the first).
    bool Disp(const std::string& pageName, const std::string& standardLandNumber, int caseRow);

    // Column 13 and the average again from columns 5 and 11 (the page's rounding of trial prices).
    void Recalculate();

private:
    bool accepted_ = false;
};
