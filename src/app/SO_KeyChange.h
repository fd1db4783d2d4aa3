// SO_KeyChange: the batch change of standard-land numbers ("標準地番号一括変換"). The user types a new
// number beside each current one and starts the conversion; the dialog converts every row whose
// number changes, in the target of its mode:
//   1       the whole valuation file (store::ChangeLandNumbers: all databases or none),
//   2, 8    the grid of the older worksheet SO_OPT_04 / SO_OPT_08 (in memory; the worksheet saves),
//   11, 99  the grid of SO_OPT_11 and its history database SO_OPT_11_H.MDB (one transaction).
// The number converted is the trimmed text, the same one the check compares.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

class SO_KeyChange : public forms::Form {
public:
    forms::Panel SSPanelTop{*this, "SSPanelTop"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::CheckBox Check1{*this, "Check1"};
    forms::ControlArray<forms::Button> SSCommand1{*this, "SSCommand1"};
    forms::ControlArray<forms::Panel> SSPanel1{*this, "SSPanel1"};
    forms::ControlArray<forms::Grid> vaSpread1{*this, "vaSpread1"};
    forms::Panel SSPanelButton{*this, "SSPanelButton"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};

    // Grid columns.
    enum Col { kMark = 1, kCurrent = 2, kPlace = 3, kCopy = 4, kNew = 5, kNewPlace = 6, kClear = 7 };

    SO_KeyChange();

    // Fills the dialog for the mode and shows it modally.
    void Disp(int mode);
    int mode() const { return mode_; }
    // Run when the cursor leaves a cell and after Enter; it has nothing to do.
    void Mst_Disp(int col, int row) {}
    // The grid fills the window between the header and the bottom bar (the layout rows keep it so).
    void ZpfResize();

    void LOAD_SO_02();
    void LoadFromWorksheetGrid(const std::string& sourceForm);
    void SetAllMarks(bool on);
    void ShowMarkedRowsOnly(bool on);
    // 変換開始: recomputes the marks, asks, converts in the mode's target.
    void StartConversion();
    // The rows from the active row down to `row` whose mark reads "0" get "1" (a drag over the
    // mark column).
    void MarkDraggedRows(int row);

    // The tax office's CSV (変更後の標準地番号取得, modes 11 and 99).
    void ImportTaxOfficeCsv();
    struct TaxOfficeRecord {
        std::string number;    // F_SHUYO_HYOJUNTI_BANGO
        std::string location;  // F_SHUYO_SHOZAI
    };
    // How the file is read (nullopt: it cannot be, after a message). The expert-opinion CSV reader
    // is in force; tests put their own in, an empty one puts it back.
    using TaxOfficeCsvReader = std::function<std::optional<std::vector<TaxOfficeRecord>>(const std::string& path)>;
    static void RegisterTaxOfficeCsvReader(TaxOfficeCsvReader reader);

private:
    void Henkan_SO_02();
    void Henkan_SO_OPT_04();
    void Henkan_SO_OPT_08();
    void Henkan_SO_OPT_11();
    // Modes 2 and 8: the worksheet's column 2 and, when refColumn > 0, the references in that column.
    void convertWorksheet(const std::string& formName, int refColumn);
    forms::Grid* sourceGrid(const std::string& formName) const;
    forms::Form* sourceForm(const std::string& formName) const;
    std::string trimmedNew(int row);
    void setRunning(bool on);

    int mode_ = 0;
    bool running_ = false;
    bool stop_ = false;
};
