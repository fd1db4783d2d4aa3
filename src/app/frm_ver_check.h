// FrmVerCheck: the update dialog "最新バージョン情報" with the message of the version file, the
// start-up notice switch and the links to the maker's home page and the download page.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class FrmVerCheck : public forms::Form {
public:
    forms::TextBox imTxt{*this, "imTxt"};
    forms::CheckBox Chk{*this, "Chk"};
    forms::ControlArray<forms::Button> Cmd{*this, "Cmd"};

    FrmVerCheck();
    // mode 0: after the start-up check; non-zero: after the dialog's check; 9: no newer version. Modal.
    void Disp(int mode);
    // Fills the text, the download button and the tick for the kept mode (Disp does it).
    void Fill();
    int mode() const { return mode_; }
    // The address the download button opens; empty when the version file names none or names
    // something that is not a web address.
    std::string DownloadAddress() const;

private:
    int mode_ = 0;
};
