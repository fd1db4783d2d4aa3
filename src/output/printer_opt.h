// The print settings dialog (PrinterOpt, "印刷設定"): paper, scale and shifts of a group of
// documents in PrinterOpt.ini, the printer that print jobs use (the user's default queue) and the
// paper bin it takes them from (kept as that queue's option, so every job of the queue uses it).
#pragma once

#include <string>

#include "platform/forms/forms.h"

class PrinterOpt : public forms::Form {
public:
    PrinterOpt();

    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::Frame Frame1{*this, "Frame1"};  // 印刷設定
    forms::ComboBox Combo1{*this, "Combo1"};  // paper
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // 0 scale, 1 X, 2 Y
    forms::Frame Frame2{*this, "Frame2"};  // 通常使うプリンター
    forms::ComboBox Combo2{*this, "Combo2"};  // printers
    forms::ComboBox Combo3{*this, "Combo3"};  // paper bins
    forms::CheckBox Chk{*this, "Chk"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};

    // Shows the dialog modally for the calling form's name; 0.
    int Disp(const std::string& formName);
    // The print settings command of a form: a dialog loaded, shown modally for the form's name and
    // unloaded.
    static void ShowFor(const std::string& formName);

    // Makes an installed printer the user's default printer (the print system's per-user default,
    // as lpoptions -d sets it). An empty name: false; an unknown one: "<name>プリンタが存在しません！"
    // and false.
    static bool SetDefaultPrinter(const std::string& printerName);

private:
    void onPrinterSelected();
    void onOk();
    std::string formName_;
};
