// SO_SET_01_EXP ("ファイル複写") and SO_SET_01_IMP ("ファイル復元"): the settings of the open
// valuation file written as "SO_SET01.TXT" into a chosen folder, and read back into the settings
// screen SO_SET_01 (which stores them when it saves). Opened by the settings screen's
// "ID_ファイル複写" and "ID_ファイル復元".
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class SO_SET_01;

class SettingsTransferDialog : public forms::Form {
public:
    forms::Panel SSPanelTop{*this, "SSPanelTop"};
    forms::Label lblTitle{*this, "lblTitle"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::Button cmdTool1{*this, "cmdTool1"};
    forms::Button cmdExp{*this, "cmdExp"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};
    forms::Label Text1{*this, "Text1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::Frame Frame1{*this, "Frame1"};                           // "ファイル形式" (export only)
    forms::OptionButton SSOption1{*this, "SSOption1"};              // "SO2025", shown, not read
    forms::ControlArray<forms::Panel> SSPanel1{*this, "SSPanel1"};  // "複写しています...　" while the export runs

    // The settings screen the dialog reads or fills.
    SO_SET_01* settings = nullptr;

    // Shows the dialog modally over the settings screen (the loaded one when none is given).
    void Disp(SO_SET_01* screen = nullptr);

protected:
    SettingsTransferDialog(const char* name, const char* caption, bool exporting);
    virtual void start() = 0;
    std::string folder() const;
};

class SO_SET_01_EXP : public SettingsTransferDialog {
public:
    SO_SET_01_EXP();

private:
    void start() override;
};

class SO_SET_01_IMP : public SettingsTransferDialog {
public:
    SO_SET_01_IMP();

private:
    void start() override;
};
