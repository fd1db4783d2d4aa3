// The window of the monthly change-rate master: the region list (vaSpread1), the rate table of the
// current region (vaSpread2, one spare row below the data), the case-period panel of pick mode
// (sspJirei) and the error panel (lblErrMsg). KAN_HENDO::Disp loads it, shows it modally and
// unloads it; tests reach it through the headless backend's modal hook ("KAN_HENDO").
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace KAN_HENDO {

class Window : public forms::Form {
public:
    Window();
    ~Window() override;

    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Panel sspBody{*this, "sspBody"};
    forms::Panel sspJirei{*this, "sspJirei"};
    forms::Grid vaSpread1{*this, "vaSpread1"};  // regions
    forms::Grid vaSpread2{*this, "vaSpread2"};  // rates
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};  // 0 全On, 1 全Oｆｆ
    forms::ControlArray<forms::Button> cmdRow{*this, "cmdRow"};      // 0 行挿入, 1 行削除
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 0 事例カードへ代入
    forms::Label lblErrMsg{*this, "lblErrMsg"};

    // Sets up the mode, lists the regions, selects the initial one; the caller then shows it.
    void Prepare(int mode, const std::string& jisCode, const std::string& regionName);
    bool result() const { return result_; }

    double HendoRitu() const;
    std::string ChiikiName() const;
    long GetCheckCount() const;
    std::string GetKey(int row) const;
    std::string GetSikuNameByRow(int row) const;

    // The folder of the rate files, with its separator.
    static std::string Folder();
    // The rate file of a region row; empty when the row has no region.
    std::string RateFile(int row) const;
    // The last rate row holding data (0 when none).
    int LastDataRow() const;

    // Saving the current region; false (with the message when wanted) when refused.
    bool SaveRates(bool messages);
    // Validation of the rate table; false with the first problem in lblErrMsg.
    bool Validate();

private:
    void onTool(const std::string& id);
    void loadRegionList();
    int findRegionRow(const std::string& code, const std::string& name) const;
    void selectInitialRegion();
    void activateRegion(int row, bool fromFile = true);
    void loadRates(int row, bool fromFile);
    void updateCommandStates();
    void setRateRows(int rows);
    void addRegionRow(double pref, double city, const std::string& cityName, const std::string& name);
    void removeRegionRow(int row);

    std::string dateOf(int row, int firstCol) const;
    std::string panelDate(int first) const;
    void setDate(int row, int firstCol, const std::string& date);
    void chain(int row);
    void recompute(int row);
    void recomputeTotals();
    void insertRateRow();
    void deleteRateRow();
    void rateCellChanged(int col, int row);
    void fillNewRegionDates(const std::string& start, const std::string& end, int interval);
    void copyRateRow(int from, int to);
    void clearRateRow(int row);
    void setupRateRow(int row);

    void newRegion();
    void copyToRegion();
    void renameRegion();
    void deleteRegions();
    void leave();

    int mode_ = 0;
    std::string code_;
    std::string name_;
    bool result_ = false;
    bool activated_ = false;
    bool busy_ = false;
    bool edited_ = false;  // the rate table changed since it was loaded or saved  // the window's own moves of the region list
};

}  // namespace KAN_HENDO
