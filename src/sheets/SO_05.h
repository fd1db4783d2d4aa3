// Page 3 of the general series, 原価法 (SO_05): the cost price of the standard land from a development
// case copied from the development case master (or figures typed by hand), corrected by the regional
// factors graded in the grid 【補正の内容】, or the approach marked not applicable with its reason.
#pragma once

#include <memory>
#include <string>

#include "sheets/sheet_page.h"

namespace masters::ui {
class frmListBox_KAN;
}
namespace core {
class ClsIME;
}

namespace sheets {

// What the cost page of one series differs in: its page database, the development cases it lists
// (一般大規模区分), the rounding of its cost price and its tools. The large-factory page SO_19 is this
// page on the large-factory development cases (kind 9, column 1, no clipboard tools).
struct CostTwin {
    const char* page = "SO_05";
    Series series = Series::General;
    int developmentKind = 0;
    int priceKind = 3;
    int landColumn = 0;
    bool clipboardTools = true;
};

class SO_05 : public SheetPage {
public:
    SO_05();
    ~SO_05() override;

    forms::Frame SSFrame1{*this, "SSFrame1"};
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};  // 0 適用可能, 1 間接法 (hidden), 2 不適用
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::ControlArray<forms::Button> CSCmdBtn2{*this, "CSCmdBtn2"};
    forms::Frame frameRegion{*this, "frameRegion"};
    forms::Grid vaSpread3{*this, "vaSpread3"};
    forms::ControlArray<forms::Panel> MsgPanelYoin{*this, "MsgPanelYoin"};

    // The recalculation (boxes and grid).
    void KEISAN_SO_05_1();
    // The caption of the replacement-cost rule of the file's settings.
    void DISP_INIT();
    // The development cases of 一般大規模区分 = kind into the pick list.
    void LOAD_Qv_SO_Z01(int kind);
    // Copies the case of DevelopmentCaseName / DevelopmentCaseNumber into the page, then locks it.
    void GET_QV_SO_Z01();
    void ClearCostData();
    void LockCaseFields();
    void MarkAllLandsNotApplicable();
    void pr_fmListBox_KAN_ListEnter(const std::string& text);
    // The buttons CSCmdBtn1(0)-(4) (sentences, clear the calculation, clear the reason, pick a
    // development case, open it on its card) and CSCmdBtn2(0)-(2) (insert a row, delete a row, clear
    // the page's figures).
    void RunCostButton(int index);
    void RunGridButton(int index);
    // One-line entries under the other names of the same routines.
    void LockDevelopmentCase() { LockCaseFields(); }
    void BulkNotApplicable() { MarkAllLandsNotApplicable(); }
    void HideCaseList() { HidePickList(); }

    masters::ui::frmListBox_KAN* caseList() const { return kanList_.get(); }
    int listMode() const { return listMode_; }

protected:
    explicit SO_05(const CostTwin& twin);
    void setDefaults() override;
    void lockPass() override { LockCaseFields(); }
    void copyAdoptedCases() override;
    void recalculate() override { KEISAN_SO_05_1(); }
    void beforePut() override { KEISAN_SO_05_1(); }
    void putExtra(store::PageValues& v) override;
    void getExtra(const store::LoadedPage& page) override;
    bool pageCommand(const std::string& id) override;
    void pageLoad() override;
    void pageUnload() override;
    void hidePageLists() override { hideKanList(); }

private:
    void buildLayout();
    void setupGrid();
    void clearGrid();
    void optionClicked(int index);
    void gridLeaveCell(int newCol, int newRow);
    void shiftRows(int from, bool insert);
    void adoptCase(const std::string& line);
    void hideKanList();
    void openCaseMaster();

    CostTwin twin_;
    std::unique_ptr<masters::ui::frmListBox_KAN> kanList_;
    std::unique_ptr<core::ClsIME> ime_;
    int listMode_ = -1;  // 1000 development cases, 101 conditions, 102 item codes
    bool regionalWarning_ = false;
};

}  // namespace sheets
