// SO_WizOpt11_OUT (Excel作成ウイザード（宅地）) and SO_WizOpt11_OUTN (Excel作成ウイザード（農地）): the
// chosen items of the ticked worksheet rows written into a copy of the tax office's workbook, into
// the row that carries the same standard-land number (its main sheet has the columns of the
// expert-opinion CSV records), and, for the residential workbook, the breakdown sheet (評定根基) of
// the Tokyo regional bureau. The workbook is opened with its password and saved under the target
// name with the same password, through the spreadsheet engine (platform/xlsx/office.h).
//
// The password is kept sealed beside the valuation folder's settings (never in Kelmar.ini in the
// clear, never on a command line). A target that is the source workbook itself has its unchanged
// copy kept as "<name>.bak" first; the engine cannot encrypt .xlsx or .xlsm, so a target of those
// kinds is refused rather than written open; a failed save leaves the target as it was; 中止 stops
// the update before the save.
#pragma once

#include <string>

#include "exchange/ui/step_wizard.h"

class SO_OPT_11;

namespace opinion_exchange {

// The workbook password the wizards start from: the installation's own (sealed in the program
// folder's "KelmarXlsKey.dat"), else the shipped one.
std::string DefaultWorkbookPassword();

class WorkbookWizard : public exchange::ui::StepWizard {
public:
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};  // 0 source, 1 target, 2 password, 3-5 sheets and まとめ名
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};  // 0, 1 参照, 2 ↓ファイル名複写, 3 全ON, 4 全OFF
    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};

    void Disp(forms::Form& worksheet);
    bool farmland() const { return farmland_; }
    // The breakdown text of a worksheet row by the chosen method (sheet 評定根基, column 9).
    std::string BreakdownText(int row) const;
    // The update itself (after the checks); false when the workbook was not written.
    bool UpdateWorkbook();

protected:
    WorkbookWizard(const std::string& name, bool farmland);
    bool checkStep(int n) override;
    void runJob() override;
    std::string doneMessage() const override { return "処理は終了しました。"; }
    std::string stoppedMessage() const override { return " 処理は中断しました。"; }

private:
    void build();
    // The box Enter moves to from ImText1(i) of the series; the box itself at its end.
    forms::Control* enterTarget(int i);
    void readSettings();
    void saveSettings();
    std::string settingsFile() const;
    std::string passwordFile() const;
    int method() const;

    bool farmland_;
    SO_OPT_11* sheet_ = nullptr;
    bool stopped_ = false;
    // The sealed password file stood there and could not be opened (sealed under another database
    // password, or damaged): it is the office's, left as it is.
    bool sealedUnreadable_ = false;
};

class SO_WizOpt11_OUT : public WorkbookWizard {
public:
    SO_WizOpt11_OUT() : WorkbookWizard("SO_WizOpt11_OUT", false) {}
};

class SO_WizOpt11_OUTN : public WorkbookWizard {
public:
    SO_WizOpt11_OUTN() : WorkbookWizard("SO_WizOpt11_OUTN", true) {}
};

}  // namespace opinion_exchange
