// FrmNo (発行番号): describes a run of report issue numbers once - part 1 (the text before "第") the
// same for every land, part 2 (between "第" and "号") a fixed text followed by a number counted from a
// start by a step in a digit format - shows three samples and keeps its last settings in the valuation
// file's own "Kelmar.ini" (section "FrmNo"). The registry gives the numbers to the marked lands.
//
// The second part is stored in at most 20 bytes: the red note warns of a longer one on the samples, and
// the registry leaves a land whose number would be longer as it was (OverMaxLength).
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace store::ui {

class FrmNo : public forms::Form {
public:
    FrmNo();

    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::Frame Frame1{*this, "Frame1"};
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};
    forms::TextBox TextPrev{*this, "TextPrev"};
    forms::Label LabelLen{*this, "LabelLen"};
    forms::Button CmdOK{*this, "CmdOK"};
    forms::Button CmdCancel{*this, "CmdCancel"};

    // Shows the dialog modally: 1 when the user confirmed with "作成(&O)", 2 otherwise.
    int Disp(forms::Form* caller);
    // The first part: the text of ImText1(0).
    std::string HakkoNo1() const;
    // The second part for the n-th land (n >= 1); sets OverMaxLength when it is longer than 20 bytes.
    std::string HakkoNo2(int n);
    bool OverMaxLength = false;
    // Refreshes the three samples (the flag is not used).
    void ZpfSetSample(int flag = 0);

    static constexpr int kMaxBytes = 20;

private:
    std::string settingsFile() const;
    void readSettings();
    void writeSettings();
    void confirm();

    int result_ = 2;
    forms::Form* caller_ = nullptr;
};

}  // namespace store::ui
