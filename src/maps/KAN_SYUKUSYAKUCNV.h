// KAN_SYUKUSYAKUCNV (…図面縮尺一括設定): the scales of a case's two drawings, the location map (位置図)
// and the plot map (地形図), as the denominators after "１／", each with a tick saying whether it is
// to change. It changes nothing itself; the caller reads Check1 and ImNum after Disp answered true.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class KAN_SYUKUSYAKUCNV : public forms::Form {
public:
    KAN_SYUKUSYAKUCNV();
    ~KAN_SYUKUSYAKUCNV() override;

    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};    // 0 位置図, 1 地形図
    forms::ControlArray<forms::NumberBox> ImNum{*this, "ImNum"};     // 0 位置図, 1 地形図
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};  // 0 OK, 1 キャンセル

    // division: the case's series word ("公示"); title: the case kind ("賃貸事例"), put before the caption.
    bool Disp(const std::string& division, const std::string& title);

private:
    bool result_ = false;
};
