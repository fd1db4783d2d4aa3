// KAN_WizOPT_002 (収益チェックデータ授受ウィザード): copies the income-approach check settings files
// ("KAN_OPT_002_<land use>.ini", each whole) out of the open valuation file's folder (mode 1) or
// restores them into it from another folder (mode 0). Bar-start step wizard of three steps:
// folders, the file list, ready. The editable folder of each mode is remembered per valuation file
// (its Kelmar.ini, section KAN_WizOPT_002 + mode) and the outside folder in "Drive.txt".
//
// Choices made: the source folder is narrowed (full-width to half-width, blanks removed) before the
// folder test, so the folder tested is the one copied from; the closing count counts the files
// copied (files skipped, missing or refused are not counted); a row whose copy failed keeps its tick
// and is named at the end.
#pragma once

#include <string>

#include "exchange/ui/step_wizard.h"

namespace exchange::ui {

class KAN_WizOPT_002 : public StepWizard {
public:
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};  // 0 "読込元：", 1 "複写／復元先："
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::Button> cmdBrowse{*this, "cmdBrowse"};  // "参照..."
    forms::ControlArray<forms::Button> cmdExp{*this, "cmdExp"};
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};  // 0 全印On, 1 全印Oｆｆ, 2 再表示

    KAN_WizOPT_002();
    // mode 0 restore, 1 copy; shows the wizard modally.
    void Disp(int mode);
    long GetCheckCount();
    int mode() const { return mode_; }

protected:
    bool checkLeave(int n) override { return true; }
    void leaveStep(int n) override;
    bool checkStart() override;
    void runJob() override;
    // Every ticked file skipped (kept at the overwrite question, missing from the source).
    std::string nothingDoneMessage() const override { return mode_ == 0 ? "復元したデータはありません。" : "複写したデータはありません。"; }

private:
    void InitLayout();
    void LoadFolderSettings();
    void RestoreIn();
    void CopyOut();
    // The loop both jobs share, with their texts.
    void copyTicked();
    void FillFileList();
    bool CheckInputs();
    void SaveFolderSettings();
    std::string settingsFile() const;
    std::string section() const;

    int mode_ = 1;
};

}  // namespace exchange::ui

namespace KAN_WizOPT_002 {

// True once the wizard can be shown.
bool Available();

// Shows the wizard modally: mode 1 copies the marked settings files out, 0 restores them.
void Disp(int mode);

}  // namespace KAN_WizOPT_002
