// SO_IMP_XLS (エクセル評価書取込): the two-step import of appraisal workbooks. Step 1 the folder and
// the form kind (kept in the valuation file's "ExcelImport.ini"), step 2 the list of survey sheets
// found (one row per S-3, Ｆ-3, Ｇ-3 sheet, with its 標準地番号 and a proposed 標準地区分); "開始"
// imports each ticked workbook, every workbook as a whole (a failure leaves the file as it was
// before that workbook).
#pragma once

#include <memory>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

namespace xls_import {
class WorkbookCache;
}

class SO_IMP_XLS : public forms::Form {
public:
    forms::ControlArray<forms::Panel> PanStep{*this, "PanStep"};  // 0 folder and form kind, 1 the list
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::TextBox> imTxt{*this, "imTxt"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};
    forms::Frame Frame1{*this, "Frame1"};
    forms::OptionButton Option2{*this, "Option2"};  // 【正式版】計算式無し
    forms::OptionButton Option1{*this, "Option1"};  // 【参考版】計算式入り
    forms::ControlArray<forms::Label> lblNote{*this, "lblNote"};
    forms::ControlArray<forms::Button> CmdCheck{*this, "CmdCheck"};
    forms::Grid Spd{*this, "Spd"};
    forms::Panel PanBar{*this, "PanBar"};
    forms::Button CmdCancel{*this, "CmdCancel"};
    forms::Button CmdBack{*this, "CmdBack"};
    forms::Button CmdNext{*this, "CmdNext"};
    forms::Button CmdOK{*this, "CmdOK"};
    forms::ControlArray<forms::Label> lblBar{*this, "lblBar"};

    SO_IMP_XLS();
    ~SO_IMP_XLS() override;

    // Keeps the caller, prepares the screen and shows it modally.
    void Disp(forms::Form* caller);
    // The same without showing (tests and the headless flow drive it from here).
    void InitWizard();

    void ShowStep(int n);
    int currentStep() const { return step_; }
    // The list's columns (1-based): 印, 種類, 標準地番号, 標準地区分, ファイル名, ファイルパス.
    static constexpr int kColMark = 1, kColKind = 2, kColNumber = 3, kColLandUse = 4, kColFile = 5, kColPath = 6;
    std::string cellText(int col, int row);
    void setCellText(int col, int row, const std::string& text);

    // The workbook cache of this window (conversions shared by the scan and the import).
    xls_import::WorkbookCache& cache() { return *cache_; }

    void ClearScreen();
    void LoadSettings();
    void SaveSettings();
    void SetupGrid();
    void LayoutControls();
    void SetLandUseList(int row);
    bool CheckSourceFolder();
    bool CheckExcelNotRunning();
    void ScanFolder();
    void RunImport();

private:
    void next();
    void start();
    void browse();
    void checkRows(int mode);
    std::string settingsFile() const;

    forms::Form* caller_ = nullptr;
    int step_ = 0;
    std::string lastScanned_;
    std::unique_ptr<xls_import::WorkbookCache> cache_;
};
