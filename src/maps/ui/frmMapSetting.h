// frmMapSetting: the map settings dialog ("Map設定"): label and distance-line styles, the cases per
// map page and the label items of each layer, kept per valuation file in its "VuRedAduriva.ini"
// (the reading rules are maps/map_settings.h). Opened modally from the map windows' ID_設定, the main
// menu's ID_MAP設定 and the case selection's "Map設定"; `blnCancel` tells the caller whether to apply.
//
//   maps::ui::frmMapSetting dlg;  dlg.Load();  dlg.Disp(owner);  if (!dlg.blnCancel) ...
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/toolbar.h"

namespace maps::ui {

class frmMapSetting : public forms::Form {
public:
    forms::Toolbar ssToolBars{*this, "ssToolBars"};
    forms::Panel PanHead{*this, "PanHead"};
    forms::ControlArray<forms::Button> CsCmdJump{*this, "CsCmdJump"};
    forms::ControlArray<forms::Panel> SSPanel3{*this, "SSPanel3"};
    forms::ControlArray<forms::Button> SSCla{*this, "SSCla"};
    forms::ScrollPanel Scr{*this, "Scr"};
    forms::ControlArray<forms::Panel> PanSettei{*this, "PanSettei"};
    forms::Frame FraLabel{*this, "FraLabel"};
    forms::ComboBox cmbLabelName{*this, "cmbLabelName"};
    forms::NumberBox imnLabelSize{*this, "imnLabelSize"};
    forms::Picture picLabelColor{*this, "picLabelColor"};
    forms::CheckBox sscLabelL{*this, "sscLabelL"};
    forms::Frame FraTaisyou{*this, "FraTaisyou"};
    forms::Frame FraTori{*this, "FraTori"};
    forms::Frame FraKouki{*this, "FraKouki"};
    forms::Frame FraChintai{*this, "FraChintai"};
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};
    forms::ControlArray<forms::CheckBox> SSCheck1{*this, "SSCheck1"};
    forms::Frame FraLine{*this, "FraLine"};
    forms::ComboBox cmbTName{*this, "cmbTName"};
    forms::NumberBox imnTSize{*this, "imnTSize"};
    forms::Picture picTColor{*this, "picTColor"};
    forms::Frame FraSen{*this, "FraSen"};
    forms::Picture picTLColor{*this, "picTLColor"};
    forms::CheckBox sscTL{*this, "sscTL"};
    forms::Frame FraCount{*this, "FraCount"};
    forms::ControlArray<forms::NumberBox> imNum{*this, "imNum"};
    forms::Frame FraOther{*this, "FraOther"};
    forms::Panel PanFoot{*this, "PanFoot"};
    forms::Button CsCmdOK{*this, "CsCmdOK"};
    forms::Button CsCmdCancel{*this, "CsCmdCancel"};

    // True after "ｷｬﾝｾﾙ(&Q)"; false after OK, ID_登録して戻る or the close box.
    bool blnCancel = false;

    frmMapSetting();

    // Clears blnCancel and shows the dialog modally; returns when it closes.
    void Disp(forms::Form* owner);
    bool LoadSettings();
    bool SaveSettings();
    // "[ 標準設定に戻す ]": asks, then resets the styles and five check boxes (nothing written).
    void RestoreStandardSettings();
    void CsCmdJump_Click(int index);

    // The settings file of the open valuation file.
    static std::string SettingsPath();

private:
    void chooseColour(forms::Picture& swatch);
    template <class F>
    void guarded(F&& f);
    bool running_ = false;
};

// Installs the dialog behind frmMapSetting::Available()/Disp() for the screens that open it.
void RegisterMapSettingDialog();

}  // namespace maps::ui
