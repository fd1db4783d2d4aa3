// SO_WizFile (再評価ナビ): the re-valuation navigator that leads through preparing the open valuation
// file for a new valuation in six steps (choose the kind of preparation, delete unneeded data, the
// title page, the system settings, tidy the standard lands, done). Non-modal; the chosen kind and
// the done marks are kept per valuation file in its "SO_Navi.Ini". STEP 5 holds the standard-land
// list and its tools: complete deletion, bulk number change and the clearing of adopted cases.
//
// Choices made: a land's adopted cases are cleared in both sheet databases of its kind together
// (private copies committed as one, under the folder's tool lock), so a failure on the second sheet
// leaves the first as it was; the clearing refuses to run while a report page of those sheets is
// open, since the page would write its old values back when it closes.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

class SO_WizFile : public forms::Form {
public:
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Panel picTitle{*this, "picTitle"};
    forms::Label lblNaviTitle{*this, "lblNaviTitle"};
    forms::Panel sspLeft{*this, "sspLeft"};
    forms::ControlArray<forms::Button> cmdDone{*this, "cmdDone"};  // 0 処理済み全ON, 1 処理済み全OFF
    forms::ControlArray<forms::CheckBox> chkStep{*this, "chkStep"};
    forms::ControlArray<forms::Panel> Shape1{*this, "Shape1"};
    forms::ControlArray<forms::Label> lblStep{*this, "lblStep"};
    forms::ControlArray<forms::Label> sspStepPos{*this, "sspStepPos"};  // "Step⇒" beside each step; only the current shows
    forms::ControlArray<forms::Panel> PanWiz{*this, "PanWiz"};
    forms::ControlArray<forms::Label> lblPanelTitle{*this, "lblPanelTitle"};
    // STEP 1
    forms::Frame Frame1{*this, "Frame1"};
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};
    forms::ControlArray<forms::Label> lblNote{*this, "lblNote"};
    forms::Label lblGuide{*this, "lblGuide"};
    // STEP 2 to 4 and 6
    forms::ControlArray<forms::Button> cmdStep{*this, "cmdStep"};  // 1 一括削除..., 2 表題入力..., 3 システム設定..., 5 閉じる(&C)
    forms::ControlArray<forms::Label> lblText{*this, "lblText"};
    // STEP 5
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::ControlArray<forms::Button> cmdLand{*this, "cmdLand"};  // 0 標準地完全削除..., 1 標準地番号一括変換..., 2 採用取引事例クリア, 3 全ON, 4 全OFF
    forms::ControlArray<forms::Label> lblLand{*this, "lblLand"};
    forms::Panel PanCtl{*this, "PanCtl"};
    forms::Button CmdBack{*this, "CmdBack"};
    forms::Button CmdNext{*this, "CmdNext"};
    forms::Button CmdCancel{*this, "CmdCancel"};

    SO_WizFile();
    ~SO_WizFile() override;

    // The navigator of the program (created on first use); released when it closes.
    static SO_WizFile& open();
    static bool isOpen();

    void Disp();
    void ShowStep(int n);
    int currentStep() const { return step_; }
    bool inForce(int step) const { return inForce_[step]; }
    bool stepWindowOpened() const { return stepWindow_; }

    // STEP 5.
    void LOAD_LIST(const std::string& landNumber);
    void DEL_SO_02();
    void ClearAdoptedCases();
    // -1 when both sheet databases of the kind were cleared, 0 otherwise.
    int ClearAdoptedCasesOfLand(const std::string& landNumber, const std::string& kind);

    // The navigation file of the open valuation file.
    static std::string NaviIniPath();

private:
    void optionClicked();
    void repaintMenu();
    void readState();
    void writeState();
    void formUnload();
    int startStep() const;
    void openStepWindow(int step);

    bool inForce_[6] = {true, true, true, true, true, true};
    int step_ = 0;
    bool stepWindow_ = false;
    std::unique_ptr<forms::Form> titlePage_;
    std::unique_ptr<forms::Form> settings_;
};
