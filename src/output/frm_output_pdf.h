// The PDF output dialog (FrmOutputPdf, "PDF出力条件"): one file for all ("評価書.pdf") or one per
// standard land, and the output folder. Callers read pu_iPdfKbn and pu_sPdfFolderPath afterwards.
#pragma once

#include <string>

#include "platform/forms/forms.h"

class FrmOutputPdf : public forms::Form {
public:
    FrmOutputPdf();

    forms::Frame Frame1{*this, "Frame1"};  // 出力タイプ
    forms::ControlArray<forms::OptionButton> Opt{*this, "Opt"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::Label Label2{*this, "Label2"};
    forms::ControlArray<forms::TextBox> imTxt{*this, "imTxt"};
    forms::ControlArray<forms::Button> Cmd{*this, "Cmd"};

    // 1 start output, 2 cancelled.
    int Disp(const forms::Form* caller, int mode = 0);

    short pu_iPdfKbn = 0;           // 1 one file for all, 0 one file per standard land
    std::string pu_sPdfFolderPath;
    std::string pu_sHyokainNo;

private:
    void start();
    void browse();
    int result_ = 2;
    std::string caller_;  // the print screen's name, whose own last folder is kept as well
};
