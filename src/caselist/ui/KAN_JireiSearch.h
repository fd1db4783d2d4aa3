// KAN_JireiSearch (抽出条件設定): the modal dialog where the user states the extraction conditions
// of one case kind in the kind's condition grid (eight grids, as data in condition_grids.h) and
// chooses the extraction: 抽出開始 (SeachMode 1, the grid is copied into the caller's vaSpread2),
// 全呼出 (0) or 閉じる (Disp returns false). The conditions of each kind are kept in the open
// valuation file's "Kelmar.ini" (section KAN_JireiSearch + kind caption) and come back on the next
// opening. The caller reads vaSpread2[SpdIndex] while the dialog is still loaded, then unloads it.
//
//   KAN_JireiSearch dlg;  dlg.Load();
//   if (dlg.Disp(&window, "取引事例(一般の標準地)", dbPath, true) && dlg.SeachMode() == 1)
//       extract(dlg.vaSpread2[dlg.SpdIndex]);
//   dlg.Unload();
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace caselist::ui {

class KAN_JireiSearch : public forms::Form {
public:
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Panel SSPanel1{*this, "SSPanel1"};
    forms::ControlArray<forms::Grid> vaSpread2{*this, "vaSpread2"};
    forms::ListBox List1{*this, "List1"};
    forms::Button cmdOK{*this, "cmdOK"};

    KAN_JireiSearch();
    ~KAN_JireiSearch() override;
    // The dialog while it is shown (nullptr otherwise).
    static KAN_JireiSearch* shown();

    // Prepares the dialog for the kind and shows it modally (show false: 抽出開始 at once). True
    // unless it was closed by 閉じる or the close box.
    bool Disp(forms::Form* caller, const std::string& kind, const std::string& databasePath, bool show);
    int SeachMode() const { return searchMode_; }
    int SpdIndex = 0;

    void Disp_INI();
    // The pick list of a cell: the grid's list builder, each of them one table of rows.
    void Mst_Disp(int col, int row);
    void Mst_Disp_T01(int col, int row) { showPickList(0, col, row); }
    void Mst_Disp_T02(int col, int row) { showPickList(1, col, row); }
    void Mst_Disp_T03(int col, int row) { showPickList(2, col, row); }
    void Mst_Disp_S01(int col, int row) { showPickList(3, col, row); }
    void Mst_Disp_S05(int col, int row) { showPickList(4, col, row); }
    void Mst_Disp_Z01(int col, int row) { showPickList(5, col, row); }
    void Mst_Disp_K01(int col, int row) { showPickList(6, col, row); }
    void Mst_Disp_KO_T01(int col, int row) { showPickList(7, col, row); }
    void Jouken_Load();
    void Jouken_Save();
    void Jouken_Copy();
    void Jouken_AllClear();
    void Jouken_RowClear();
    void Set_KenCode();
    // A click on an item of the pick list.
    void List1_Click(int index);
    // Enter in the active grid: the next value cell (Algorithms of the dialog).
    void EnterWalk();
    int CurrentCellCode() const { return currentCellCode_; }
    // The settings file and section of the kind's saved conditions.
    std::string conditionFile() const;
    std::string conditionSection() const;
    int lastValueCol() const { return lastCol_; }

private:
    void showPickList(int grid, int col, int row);
    void buildGrid(int index);
    void command(const std::string& id);
    void clearCells(int firstRow, int lastRow);
    forms::Grid& active() { return vaSpread2[SpdIndex]; }

    forms::Form* caller_ = nullptr;
    std::string kind_, databasePath_;
    int searchMode_ = 1;
    bool cancelled_ = true;
    int lastCol_ = 5;
    int currentCellCode_ = 0;
    int pickLength_ = 0;
};

}  // namespace caselist::ui
