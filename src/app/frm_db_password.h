// FrmDbPassword: the installation's database password ("データベースのパスワード設定"), opened
// from the file list's maintenance menu. It never shows a password: it says only whether the
// installation has its own or the built-in default, takes a new one twice, and re-keys every
// protected database of the data folders all or nothing (KELMAR::ChangeDatabasePassword).
// "既定値に戻す" returns to the built-in default, which installations that never set their own share.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class FrmDbPassword : public forms::Form {
public:
    forms::Label Label1{*this, "Label1"};
    forms::Label LabelState{*this, "LabelState"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ProgressMeter Progress{*this, "Progress"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};

    FrmDbPassword();
    // Shows the dialog modally.
    void Disp();

    // The checks of a new password: the Japanese refusal, empty when it may be used.
    static std::string Refusal(const std::string& password, const std::string& confirmation);
    static constexpr int kMinLength = 8;
    static constexpr int kMaxLength = 64;

private:
    void showState();
    void change(const std::string& password);
};
