// FrmDlgScanOpt: the scanner and image-quality settings ("設定"), kept in section "スキャナ設定" of the
// program folder's Kelmar.ini (maps/scanner_settings.h). Loaded on its first use in a run and then
// only hidden, so a later opening shows the controls as they were left.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace maps::ui {

class FrmDlgScanOpt : public forms::Form {
public:
    forms::Frame FraGray{*this, "FraGray"};
    forms::ControlArray<forms::OptionButton> opt_GrayScale{*this, "opt_GrayScale"};
    forms::Frame FraQuality{*this, "FraQuality"};
    forms::NumberBox Num_Cuority{*this, "Num_Cuority"};
    forms::CheckBox Chk_Cuority{*this, "Chk_Cuority"};
    forms::Frame FraUI{*this, "FraUI"};
    forms::ControlArray<forms::OptionButton> OptUI{*this, "OptUI"};
    forms::Frame FraSize{*this, "FraSize"};
    forms::ControlArray<forms::OptionButton> opt_size{*this, "opt_size"};
    forms::Frame FraDevice{*this, "FraDevice"};
    forms::TextBox Text_Dpi{*this, "Text_Dpi"};
    forms::Frame FraPixel{*this, "FraPixel"};
    forms::ControlArray<forms::OptionButton> opt_shubetu{*this, "opt_shubetu"};
    forms::TextBox Text_Bit{*this, "Text_Bit"};
    forms::Frame FraSource{*this, "FraSource"};
    forms::ComboBox Combo1{*this, "Combo1"};
    forms::Button cmd_get{*this, "cmd_get"};
    // Kept through the dialog, not shown.
    forms::Frame FraFeed{*this, "FraFeed"};
    forms::ControlArray<forms::OptionButton> opt_kyushi{*this, "opt_kyushi"};
    forms::Frame FraUnit{*this, "FraUnit"};
    forms::ControlArray<forms::OptionButton> opt_unit{*this, "opt_unit"};
    forms::CheckBox Unit_Check{*this, "Unit_Check"};
    forms::Frame FraImage{*this, "FraImage"};
    forms::TextBox Text_Bright{*this, "Text_Bright"};
    forms::TextBox Text_Contrast{*this, "Text_Contrast"};
    forms::TextBox Text_Gamma{*this, "Text_Gamma"};
    forms::TextBox Text_Highlight{*this, "Text_Highlight"};
    forms::TextBox Text_Thres{*this, "Text_Thres"};
    forms::TextBox Text_shadow{*this, "Text_shadow"};
    forms::Frame FraMeter{*this, "FraMeter"};
    forms::ControlArray<forms::OptionButton> opt_meter{*this, "opt_meter"};
    forms::Button cmdOK{*this, "cmdOK"};
    forms::Button cmdCancel{*this, "cmdCancel"};

    FrmDlgScanOpt();

    // The dialog of this run (loaded, and read from the file, on first use).
    static FrmDlgScanOpt& open();
    // Shows the dialog modally; returns when it hides itself.
    void Disp();
    // "取得": lists the sources from the scanning layer's source text.
    void ListSources();
    // The same from a source text (the default first, then each source followed by a comma).
    void ListSourcesFrom(const std::string& text);
    void Save();

private:
    void readSettings();
};

}  // namespace maps::ui
