// KAN_JITENCNV (時点修正率一括変換): asks, before the batch case tools recalculate the time
// adjustment of the ticked cases of one kind, for the valuation time point (era and era year, always
// 1 January) and whether to keep each case's monthly rate or use one new rate for all. It changes
// no case; the caller reads the fields after Disp answered true and unloads it. The case list's
// 時点修正率一括変換 opens it.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class KAN_JITENCNV : public forms::Form {
public:
    KAN_JITENCNV();
    ~KAN_JITENCNV() override;

    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};      // era name
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // 0 era year, 1 new rate
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};
    forms::ControlArray<forms::Label> SetLabel{*this, "SetLabel"};
    forms::ControlArray<forms::Label> Label2{*this, "Label2"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};  // 0 OK, 1 キャンセル
    forms::ListBox List1{*this, "List1"};

    // title: the case-kind label of the list ("取引事例(一般の標準地)"). True when confirmed.
    bool Disp(const std::string& title);
    // The era and era year of the open file's title page.
    void Load_Kakakujiten();

    // The question OK asks before it confirms.
    std::string QuestionText() const;
    bool result() const { return result_; }
    // The era code of ImText1(0) as text ("0" when none), kept beside the era's name the box shows.
    const std::string& EraCode() const { return eraCode_; }

private:
    void ok();

    std::string title_;
    std::string eraCode_ = "0";
    bool result_ = false;
    bool activated_ = false;
};
