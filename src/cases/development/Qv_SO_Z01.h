// Qv_SO_Z01 (造成事例マスタ): the card of one land-development case. Five sections stand one below the
// other in one scrolling body (所在及び地番, 街路･交通･環境, 画地･行政･備考, 造成工事費の内訳, 補正の内容),
// with the three cost grids in the fourth; every edit of a figure recomputes the card through
// cases::CalcZouseiCost (development_cost.h). The case store (Sou_jirei::LoadZ01 / SaveZ01) loads and
// saves it through cases::DevelopmentCard; leaving a case or closing saves it without asking.
//
//   cases::caseState().CurrentCaseZ01 = {"造成A", 1};
//   Qv_SO_Z01::instance().Disp(&page, 0);   // caller, large-factory flag (0 general, 1 large factory)
//
// The shared state the card works with lives in the case store (cases::caseState()):
// DevelopmentCaseName / DevelopmentCaseNumber = CurrentCaseZ01, SkipCardSaveOnLoad = NoSaveBeforeLoadZ01,
// DevelopmentCardLoading = CardLoadingZ01, DevelopmentCodeValues = TextCodesZ01 (index, group),
// CaseCardBufferMode = the store's batch flag (core::session().BatchRunning); TimeAdjustmentInput is
// core::timeAdjustment().
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "caselist/KAN_JireiIchiran.h"
#include "cases/development/development_cost.h"
#include "cases/flat_cards.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/typed_cells.h"
#include "platform/forms/toolbar.h"

namespace masters::ui {
class frmListBox_KAN;
}

class Qv_SO_Z01 : public forms::Form, public cases::DevelopmentCard, public KAN_JireiIchiran::Caller {
public:
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    // Pane 0 the case list, pane 1 the card, pane 2 the drawings.
    forms::Splitter Spt{*this, "Spt"};
    forms::Panel PanLeft{*this, "PanLeft"};
    forms::Panel PanRight{*this, "PanRight"};
    // The case list pane: the list, the hidden search boxes the case list window hands over.
    forms::Grid Spd{*this, "Spd"};
    forms::Grid vaSpread2{*this, "vaSpread2"};
    forms::TextBox ImTxtKanriNo{*this, "ImTxtKanriNo"};
    forms::TextBox imTxtSearch{*this, "imTxtSearch"};
    forms::ControlArray<forms::Button> PanSearchDisp{*this, "PanSearchDisp"};
    forms::Label Line2{*this, "Line2"};
    forms::Panel SSPanelTop{*this, "SSPanelTop"};
    forms::ControlArray<forms::Button> MenuButton{*this, "MenuButton"};
    forms::Label LabelTop{*this, "LabelTop"};
    forms::ScrollPanel SSScrollMain{*this, "SSScrollMain"};
    forms::ControlArray<forms::Panel> SSPanel_Z01{*this, "SSPanel_Z01"};
    // The inner panels of the five sections.
    forms::Panel SSPanel_Z01_1{*this, "SSPanel_Z01_1"};
    forms::Panel SSPanel_Z01_2{*this, "SSPanel_Z01_2"};
    forms::Panel SSPanel_Z01_3{*this, "SSPanel_Z01_3"};
    forms::Panel SSPanel_Z01_4{*this, "SSPanel_Z01_4"};
    forms::Panel SSPanel_Z01_5{*this, "SSPanel_Z01_5"};
    forms::Panel fraKubun{*this, "fraKubun"};
    forms::Panel fraKoukai{*this, "fraKoukai"};

    forms::ControlArray<forms::TextBox> ImT_Z01_1{*this, "ImT_Z01_1"};
    forms::ControlArray<forms::NumberBox> ImN_Z01_1{*this, "ImN_Z01_1"};
    forms::ControlArray<forms::OptionButton> SSOption_Z01_1{*this, "SSOption_Z01_1"};
    forms::ControlArray<forms::TextBox> ImT_Z01_2{*this, "ImT_Z01_2"};
    forms::CheckBox SSCheck_Z01_2{*this, "SSCheck_Z01_2"};
    forms::ControlArray<forms::NumberBox> ImN_Z01_2{*this, "ImN_Z01_2"};
    forms::ControlArray<forms::TextBox> ImT_Z01_3{*this, "ImT_Z01_3"};
    forms::ControlArray<forms::NumberBox> ImN_Z01_3{*this, "ImN_Z01_3"};
    forms::ControlArray<forms::Grid> vaSpread_Z01_4{*this, "vaSpread_Z01_4"};
    forms::ControlArray<forms::TextBox> ImT_Z01_4{*this, "ImT_Z01_4"};
    forms::ControlArray<forms::NumberBox> ImN_Z01_4{*this, "ImN_Z01_4"};
    forms::ControlArray<forms::NumberBox> ImN_Z01_5{*this, "ImN_Z01_5"};

    forms::ControlArray<forms::Panel> MsgPanel_Z01_1{*this, "MsgPanel_Z01_1"};
    forms::ControlArray<forms::Panel> MsgPanel_Z01_2{*this, "MsgPanel_Z01_2"};
    forms::ControlArray<forms::Panel> MsgPanelKanriNo{*this, "MsgPanelKanriNo"};
    forms::Label SikuName_Z01_1{*this, "SikuName_Z01_1"};
    forms::Label Label_KYouseki_Z01_3{*this, "Label_KYouseki_Z01_3"};
    forms::ControlArray<forms::Label> Label_Jiten_Syuusei_Z01_5{*this, "Label_Jiten_Syuusei_Z01_5"};
    forms::ControlArray<forms::Button> CSCmdBtn_Z01_1{*this, "CSCmdBtn_Z01_1"};
    forms::ControlArray<forms::Button> CSCmdBtn2{*this, "CSCmdBtn2"};
    forms::ControlArray<forms::Button> CSCmdBtn_Z01_2{*this, "CSCmdBtn_Z01_2"};
    forms::ControlArray<forms::Button> CSCmd_T01_2{*this, "CSCmd_T01_2"};
    forms::ControlArray<forms::Button> CSCmdBtn_Z01_3{*this, "CSCmdBtn_Z01_3"};
    forms::ControlArray<forms::Button> CSCmdBtn_Z01_4{*this, "CSCmdBtn_Z01_4"};
    forms::ControlArray<forms::Button> CSCmdBtn_Z01_5{*this, "CSCmdBtn_Z01_5"};
    forms::ControlArray<forms::Button> SSCmdHjn_Z01_5{*this, "SSCmdHjn_Z01_5"};

    // The drawing pane as the store fills it (位置図, 地形図): closed by "<< 閉じる", opened by
    // "ID_図面パネル", its width and 拡大表示 kept in Kelmar.ini [Qv_SO_Z01].
    forms::Panel PanPic{*this, "PanPic"};
    forms::Button cmdClosePic{*this, "cmdClosePic"};
    forms::CheckBox chkZoom{*this, "chkZoom"};
    forms::ScrollPanel SSScrollPic{*this, "SSScrollPic"};
    forms::ControlArray<forms::Panel> sspPanel{*this, "sspPanel"};
    forms::Label J_Map1{*this, "J_Map1"};
    forms::Label J_Map2{*this, "J_Map2"};
    forms::ControlArray<forms::Picture> Pic{*this, "Pic"};
    forms::ControlArray<forms::Panel> SSPanel1{*this, "SSPanel1"};
    forms::Picture picDummy{*this, "picDummy"};

    Qv_SO_Z01();
    ~Qv_SO_Z01() override;

    // The card the program shows: the loaded one, else the store's.
    static Qv_SO_Z01& instance();

    // cases::DevelopmentCard
    forms::Form& cardForm() override { return *this; }
    void CalcZouseiCost() override;
    void CheckTotiShubetu() override;
    void lockWorkedCells() override;

    // Opens the card on cases::caseState().CurrentCaseZ01 for the caller (hidden until the card closes)
    // in the general (0) or large-factory (non-zero) series, modeless.
    void Disp(forms::Form* caller, int largeFactory);
    void zpfInit();
    void ZpfRe_Disp();
    int DaikiboKbn() const { return large_; }
    void ShozaiBunkatu(bool silent);

    // The list pane: the cases found by the search method ("0"/"1": the 管理名 in ImTxtKanriNo,
    // "2": the conditions in vaSpread2, "3", "4", "7"; empty: the method saved for 造成).
    void ZpfSearchReDisp(bool b_Save, const std::string& s_SearchIdx = {}) override;
    // The case picked in the case list window, onto the card.
    void LoadListCase(const std::string& name, double number) override;
    // CSCmdBtn_Z01_1(0): the case list window for 造成.
    void OpenCaseList();
    // CSCmdBtn_Z01_1(7): the cases of the management name on the card into the list.
    void ListCurrentName();
    // The list row's case onto the card (the card's case saved first); outside the list only the
    // active row moves.
    void SelectListRow(int row);
    // One row up (1) or down (2) in the list.
    void StepListRow(int direction);
    void UpdateListPane();
    void ShowListPane(bool open);
    bool listSearched() const { return searched_; }

    // The card's values as the arithmetic sees them, and the results put back.
    cases::DevelopmentCost costValues();
    void putCostValues(const cases::DevelopmentCost& v);

    // A tool of the tool bar, by id (what the tests run, too).
    void OnToolbarCommand(const std::string& id);
    // MenuButton(i): scrolls to section i.
    void ShowSection(int i);
    // The grid row commands CSCmdBtn_Z01_4(0..5): insert / delete in the direct, indirect, incidental grid.
    void GridRowCommand(int index);
    // "規定値読込" / "規定値保存".
    void LoadEnvironmentDefaults();
    void SaveEnvironmentDefaults();
    // The picker's callback: the picked row into the remembered field.
    void pr_fmListBox_ListEnter(const std::string& row);
    // The picker (tests answer it).
    masters::ui::frmListBox_KAN* picker() { return picker_.get(); }

    // Replaces the print dialog that "ID_印刷" shows (Qv_SO_Z01_P01, modal); empty: that dialog.
    using PrintDialog = std::function<void(Qv_SO_Z01& card)>;
    static void setPrintDialog(PrintDialog dialog);

private:
    // The cost figures the user typed, by grid.
    forms::TypedCells typedCosts_[3];
    void layoutCard();
    void formQueryUnload(bool& cancel);
    void recalcAfterEdit();
    void reloadCurrentKey();
    void emptyKey();
    void showPicker(int group, int index);
    // The code a word typed into a coded field stands for, kept as a pick of it would keep it.
    void typedWordCode(int group, int index);
    void HidePicker();
    void updateCircumstanceNote();
    void updateCorrectionWarning();
    void updateRoadWarning();
    void ShowFloorAreaRatioHint();
    double WidestRoadWidth();
    void updateMunicipalityName();
    void redrawTimeAdjustment();
    void openRateTable(int button);
    void enterKey(int group, bool number, int index, int& key);
    forms::Control* enterTarget(int group, bool number, int index) const;
    forms::Control* enterTargetOf(const forms::Control& from) const;
    void updateMapTool();
    // ShowPicturePane: a width below 0 closes the pane, 0 opens it at its default width.
    void showPicPane(int width);
    void setupListGrid();
    void saveListPane();

    forms::Form* caller_ = nullptr;
    int large_ = 0;
    bool calculating_ = false;
    bool activated_ = false;
    std::unique_ptr<masters::ui::frmListBox_KAN> picker_;
    int pickGroup_ = 0;
    int pickIndex_[5] = {-1, -1, -1, -1, -1};
    bool searched_ = false;
    bool loadingRow_ = false;
};
