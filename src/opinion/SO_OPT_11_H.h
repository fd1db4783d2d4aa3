// SO_OPT_11_H (場所的修正　比準計算): the location-correction comparison sheet of the worksheet. It
// compares every child land of one principal with the principal factor by factor: the content of
// each land, the differential the appraiser adopts (格差) and the one the comparison table gives
// (比準格差); the group totals combine into the child's location correction and second opinion
// price. Each land's entries are kept in SO_OPT_11_H.MDB; on leaving, the user may have the
// condition totals, the correction and the price written into the worksheet's columns 30-36.
//
//   SO_OPT_11_H sheet(worksheet);
//   sheet.Load();
//   if (sheet.Disp(principalNumber, landNumber)) ...;   // modal; true: the rows were written back
//   sheet.Unload();
//
// The files: SO_OPT_11_H.cpp (window, loading, saving, write-back), SO_OPT_11_H_calc.cpp (the
// lookups and totals over the factor grid), SO_OPT_11_H_commands.cpp (tools, buttons, events).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

class SO_OPT_11;
namespace core {
class ClsIME;
}
namespace opinion {
struct ComparisonLand;
}

class SO_OPT_11_H : public forms::Form {
public:
    static constexpr int kTopCols = 27;

    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Splitter Spt{*this, "Spt"};
    forms::Panel PanTop{*this, "PanTop"};
    forms::Panel PanBody{*this, "PanBody"};
    forms::Panel picBottom{*this, "picBottom"};
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::ControlArray<forms::Grid> vaSpread2{*this, "vaSpread2"};  // 1 住宅地, 2 商業地, 3 工業地
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};  // 0 一括主要内容複写, 1 地域格差比準項目, 2 比準表変更, 4 一括比準格差複写
    forms::Label lblHijunName{*this, "lblHijunName"};
    forms::Label lblTakuKubun{*this, "lblTakuKubun"};
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};  // 0 比準格差を自動複写する
    forms::ControlArray<forms::CheckBox> Check2{*this, "Check2"};  // 0 環境条件を逆算する
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};    // 5 hint, 14 note
    forms::ControlArray<forms::Label> Label2{*this, "Label2"};    // 0 status, 2 combination method

    explicit SO_OPT_11_H(SO_OPT_11& worksheet);
    ~SO_OPT_11_H() override;

    // --- form state ---
    std::string szShuHyojunNo;  // the principal
    std::string szHyojunNo;     // the land the sheet was opened for
    int ZoneGridIndex = 1;
    bool DispResult = false;
    bool Activated = false;
    bool Calculating = false;

    // Shows the sheet modally; true when the user had the results written into the worksheet.
    bool Disp(const std::string& principal, const std::string& land);
    // Everything Disp does before showing the window (a caller that shows it modeless uses this).
    void Prepare(const std::string& principal, const std::string& land);

    std::string HijunName() const;
    void setHijunName(const std::string& name);
    std::string YotoName() const;
    void setYotoName(const std::string& use);

    void DISP_INIT();
    void DATA_GET_INI();
    void DATA_PUT_INI();
    void Hosei_ComboSet(int lnSingleRow);
    void Hosei_ComboSet_SaiLoad(int lnSingleRow, int lnSingleCol);
    void DISP_HJN();

    // --- lookups and totals ---
    void Get_Kakusa(int col = 0, int row = 0);
    void SumKakusa(int col);
    void SumHijunKakusa(int col);
    void RecalcLand(int col);
    void KEISAN_KANKYOU(int row);
    double EnvironmentTarget(int row) const;
    int EnvironmentTargetRow() const;
    void ApplyEnvironmentBackSolve(int col);
    void LockEnvironmentRows(int col);
    void CopyHijunToKakusa(int col, bool ask);
    void LockCopiedKakusa(bool lock);
    void ClearKakusa(int col);
    void Keisan_Mokuhyou(int no);
    long GetJokenUtiwake(int nJireiRow, std::vector<std::string>& szJokenArray, std::vector<double>& dKakusaArray) const;

    // --- commands ---
    void ToolCommand(const std::string& id);
    void ClearLandColumn(int c);
    void CopyMainContents(int col);
    void OpenFactorItems();
    void ChangeComparisonTable();
    void UpdateTableTools();
    void UpdateNearestTool(int c, int r);
    void NearestSearch();
    void FollowLandColumn(int r);
    void FollowLandRow(int c);
    void GotoLandColumn(const std::string& number);

    // --- loading, saving, write-back ---
    void LoadSheet(bool reload);
    void LoadLandRows();
    void BuildFactorGrid();
    void ResetFactorGrid(int index);
    void SetupLandColumn(int r);
    void LoadLandColumn(int r);
    std::string LandDesignation(int r) const;
    // False (after a message) when nothing of the save was kept.
    bool SaveLand(int r);
    bool SaveAllLands();
    void WriteBackToWorksheet();
    void CheckExpertItems();
    int CountExpertItems() const;
    std::string GroupsWithoutItems() const;

    // Column arithmetic of the factor grid.
    static int ContentColumn(int r) { return 3 * r + 2; }
    static int BlockStartColumn(int c) { return c > 4 ? 5 + 3 * ((c - 5) / 3) : 0; }
    int LandRowOfColumn(int c) const;
    // 1 for rows below 3, 2 for a total row, 0 for a factor row.
    int RowKind(int row) const;
    bool HasTableItem(int row) const;

    // The factor grid of the land use in force.
    forms::Grid& grid();
    const forms::Grid& grid() const;
    SO_OPT_11& worksheet() { return ws_; }

private:
    void buildLayout();
    void buildTopGrid();
    void buildFactorGrid(int index);
    void formatBlock(forms::Grid& g, int b, bool principal);
    void firstActivation();
    void closeSequence();
    void factorCellChanged(int c, int r);
    void factorButton(int c, int r);
    void check1Click();
    void check2Click();
    void setStatus(const std::string& text);
    std::vector<int> childBlocks(int col) const;
    opinion::ComparisonLand landRecord(int r) const;
    double topNumber(int row, int col) const;
    double cellNumber(int col, int row) const;
    void setTopNumber(int row, int col, double v, bool emptyWhenZero);
    // The rows of the environment group (without its total row) and the total row of each group.
    std::vector<int> groupRows(int group) const;
    int groupTotalRow(int group) const;
    std::string storePath() const;

    SO_OPT_11& ws_;
    std::unique_ptr<core::ClsIME> ime_;
};
