// KAN_OPT_002_SET: the income-approach figures ("収益還元法適用数値検討"): per land class the
// admissible figures of the direct method in three grids, kept in the class's settings file
// (income_check_settings.h), and the check of income cases against them with its check list.
//
// The check reads the direct-method income cases of "Qv_SO_S01.MDB" (直接法１ by its key, 直接法２
// through GetPageValue, the standard floor's row through Sou_jirei::FindKijunkaiRow); opened from
// the main menu the window offers the settings only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace core {
class ClaSpread;
class ClsIME;
}  // namespace core

class KAN_OPT_002_SET : public forms::Form {
public:
    forms::Toolbar ssToolBars{*this, "ssToolBars"};
    forms::ComboBox Combo1{*this, "Combo1"};
    forms::ControlArray<forms::Button> SSCommand1{*this, "SSCommand1"};  // the two tabs
    forms::ControlArray<forms::Panel> SSPanel1{*this, "SSPanel1"};       // their panels
    forms::ScrollPanel SSScroll1{*this, "SSScroll1"};                    // the three setting grids
    forms::ControlArray<forms::Grid> vaSpread1{*this, "vaSpread1"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ListBox List1{*this, "List1"};  // region pick list of grid 0
    forms::Grid vaSpread2{*this, "vaSpread2"};  // the check list
    forms::TextBox Text1{*this, "Text1"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::Panel PanFoot{*this, "PanFoot"};
    forms::Button CsCmdOK{*this, "CsCmdOK"};
    forms::Button CsCmdCancel{*this, "CsCmdCancel"};

    KAN_OPT_002_SET();
    ~KAN_OPT_002_SET() override;

    // Shows the window modally for the caller with the class of its short word preselected; 1 when
    // closed with 閉じる or 戻る after a successful save, 2 otherwise.
    int Disp(forms::Form* caller, const std::string& shortClass);
    const std::string& selectedClass() const { return class_; }

    // Saving and loading the settings of the selected class (default folder: the valuation file's).
    bool Setting_Save(const std::string& folder = {});
    bool Setting_Validate();
    bool Setting_Load(const std::string& folder = {});
    // The class change of Combo1.
    void ChangeClass();
    // Enter in a setting grid: the next input cell, across the grids.
    void Next_Input_Cell(int grid);
    // The tab buttons (0 settings, 1 check).
    void ShowTab(int index);
    void ToolCommand(const std::string& id);

    // The check run.
    void Check_Start();
    void Check_Msg_IN(const std::string& message);
    void Check_Case(const std::string& name, double number);
    bool Range_Check(const std::string& settingsFile, const std::string& item, double value, double prefecture,
                     double municipality);
    bool Check_Stopped();
    // Prints the check list (preview).
    void PrintCheckList();
    // Prints a picture of the window (preview); nothing when no picture could be taken.
    void PrintWindowPicture();

private:
    void buildGrids();
    void buildLayout();
    void buildToolbar();
    void formLoad();
    void formUnload();
    void cellEntered(int grid, int col, int row);
    void pickRegion();
    std::string defaultFolder() const;
    bool lastInputCell(int grid, int col, int row) const;
    void moveToInput(int grid, int col, int row);
    void markRowsOfCaller(forms::Form& caller);

    forms::Form* caller_ = nullptr;
    std::string class_;
    int result_ = 2;
    bool stop_ = false;
    bool running_ = false;
    bool changingClass_ = false;
    int pickTarget_ = 0;
    std::unique_ptr<core::ClaSpread> spd_[3];
    std::unique_ptr<core::ClsIME> ime_;  // the input method of grid 0
};
