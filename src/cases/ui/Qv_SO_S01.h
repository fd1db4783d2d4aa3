// Qv_SO_S01 (収益還元マスタ（直接法）): the card of one direct-method income record. Six panes stand in
// one scrolling body (想定建物の状況, ㎡当たりの月額支払賃料算出根拠, 総収益算出内訳, 基本利率等, 総費用算出内訳,
// 土地帰属する純収益); every change recomputes the whole card through cases::CalcChokusetsuhou. The store
// (Sou_jirei::LoadS01 / SaveS01) loads and saves it through cases::DirectMethodCard.
//
//   auto& card = Qv_SO_S01::instance();
//   card.Disp(&page, 0, 0);     // caller, from-rental flag, large-factory flag
//
// The shared state the card works with lives in the case store (cases::caseState()):
// S01KeyName / S01KeyNumber = CurrentCaseS01, S01NoSaveBeforeLoad = NoSaveBeforeLoadS01,
// ChokusetsuLoading = CardLoadingS01 (set while the store fills the card), ChokusetsuPickCodes =
// TextCodesS01; NewRecordLandNumber / NewRecordCaseNumber are the income page's IncomeNewCaseKey.
#pragma once

#include <string>

#include "caselist/KAN_JireiIchiran.h"
#include "cases/direct_method_calc.h"
#include "cases/flat_cards.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/shapes.h"
#include "platform/forms/toolbar.h"

namespace masters::ui { class frmListBox_KAN; }

class Qv_SO_S01 : public forms::Form, public cases::DirectMethodCard, public KAN_JireiIchiran::Caller {
public:
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Panel SSPanelTop{*this, "SSPanelTop"};
    forms::ControlArray<forms::Button> MenuButton{*this, "MenuButton"};
    forms::Label LabelTop{*this, "LabelTop"};
    // The list pane beside the card: PanLeft with the list Spd, the card's work in PanRight.
    forms::Splitter Spt{*this, "Spt"};
    forms::Panel PanLeft{*this, "PanLeft"};
    forms::Panel PanRight{*this, "PanRight"};
    forms::Grid Spd{*this, "Spd"};
    forms::Grid vaSpread2{*this, "vaSpread2"};  // the search conditions (hidden)
    forms::TextBox ImTxtKanriNo{*this, "ImTxtKanriNo"};
    forms::TextBox imTxtSearch{*this, "imTxtSearch"};
    forms::ControlArray<forms::Button> PanSearchDisp{*this, "PanSearchDisp"};
    forms::ScrollPanel SSScrollMain{*this, "SSScrollMain"};
    forms::ControlArray<forms::Panel> SSPanel_S01{*this, "SSPanel_S01"};
    forms::Panel fraKubun{*this, "fraKubun"};
    forms::Panel fraDaikibo{*this, "fraDaikibo"};

    forms::ControlArray<forms::TextBox> ImT_S01_1{*this, "ImT_S01_1"};
    forms::ControlArray<forms::NumberBox> ImN_S01_1{*this, "ImN_S01_1"};
    forms::ControlArray<forms::OptionButton> SSOption_S01_1{*this, "SSOption_S01_1"};
    forms::ControlArray<forms::CheckBox> SSCheck_S01_1{*this, "SSCheck_S01_1"};
    forms::ControlArray<forms::TextBox> ImT_S01_2{*this, "ImT_S01_2"};
    forms::ControlArray<forms::NumberBox> ImN_S01_2{*this, "ImN_S01_2"};
    forms::ControlArray<forms::CheckBox> SSCheck_S01_2{*this, "SSCheck_S01_2"};
    forms::Grid vaSpread_S01_3{*this, "vaSpread_S01_3"};
    forms::ControlArray<forms::TextBox> ImT_S01_3{*this, "ImT_S01_3"};
    forms::ControlArray<forms::NumberBox> ImN_S01_3{*this, "ImN_S01_3"};
    forms::ControlArray<forms::NumberBox> ImN_S01_4{*this, "ImN_S01_4"};
    forms::ControlArray<forms::TextBox> ImT_S01_5{*this, "ImT_S01_5"};
    forms::ControlArray<forms::NumberBox> ImN_S01_5{*this, "ImN_S01_5"};
    forms::ControlArray<forms::TextBox> ImT_S01_6{*this, "ImT_S01_6"};
    forms::ControlArray<forms::NumberBox> ImN_S01_6{*this, "ImN_S01_6"};
    forms::ControlArray<forms::Button> CSCmdBtn_S01_4{*this, "CSCmdBtn_S01_4"};  // 0 維持管理費, 1 公租公課
    forms::Label Label5{*this, "Label5"};
    forms::Label Label_KYouseki_S01_1{*this, "Label_KYouseki_S01_1"};
    forms::Label Kijunkai_S01_3{*this, "Kijunkai_S01_3"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::Label> lblMsg{*this, "lblMsg"};
    forms::ControlArray<forms::TextBox> ImText2{*this, "ImText2"};
    forms::Panel PanelJituChin_S01_2{*this, "PanelJituChin_S01_2"};
    forms::ControlArray<forms::Panel> SSPanel1_S01_2{*this, "SSPanel1_S01_2"};
    forms::ControlArray<forms::Panel> SSPanel1_S01_3{*this, "SSPanel1_S01_3"};
    forms::ControlArray<forms::Panel> MsgPanel_S01_1{*this, "MsgPanel_S01_1"};
    // Pane 1 (㎡当たりの月額支払賃料算出根拠): its buttons, the key release buttons and the row markers.
    forms::ControlArray<forms::Button> CSCmdBtn_S01_2{*this, "CSCmdBtn_S01_2"};
    forms::ControlArray<forms::Button> cmdClear_S01_2{*this, "cmdClear_S01_2"};
    forms::ControlArray<forms::Shape> shpJirei_S01_2{*this, "shpJirei_S01_2"};
    // Survey-sheet link and consistency checks.
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // 0 緯度, 1 経度 (linked, not stored)
    forms::ControlArray<forms::TextBox> ImTErrMsg{*this, "ImTErrMsg"};    // 0 pane 0, 3 pane 2
    forms::ControlArray<forms::Label> Label_kouhou{*this, "Label_kouhou"};
    forms::ControlArray<forms::Label> MsgPanelKanriNo{*this, "MsgPanelKanriNo"};
    // Pane 0: 0 抽出, 1 and 2 standard sentences, 7 管理呼出; pane 2: 0 行挿入, 1 行削除, 2 同上.
    forms::ControlArray<forms::Button> CSCmdBtn_S01_1{*this, "CSCmdBtn_S01_1"};
    forms::ControlArray<forms::Button> CSCmdBtn_S01_3{*this, "CSCmdBtn_S01_3"};
    // Pane 1: the map of the land and the rental cases.
    forms::Button CSCmd_MAP{*this, "CSCmd_MAP"};
    // Notes of the tax office's workbook convention (12-14), shown while it is the file's setting.
    forms::ControlArray<forms::Label> SetLabel{*this, "SetLabel"};

    Qv_SO_S01();
    ~Qv_SO_S01() override;

    // cases::DirectMethodCard
    forms::Form& cardForm() override { return *this; }
    void SetChokusetsuhouLayout() override;
    void CalcChokusetsuhou() override;

    // Opens the card on the key in cases::caseState().CurrentCaseS01 (empty: a new record; from an
    // income page the page's land, prefilled). largeFactory 1 opens the large-factory series.
    void Disp(forms::Form* caller, int fromRental, int largeFactory);
    int DaikiboKbn() const { return large_; }
    // The notes of the file's conventions: under 税務署エクセル仕様 the three workbook notes show.
    void DISP_INIT();
    // "対象地と事例の位置表示": the record saved, the map of the land and its rental cases (modal).
    void OpenMap();

    // The record of the land handed over by an income page's new-record command (key (land, 0)).
    void PrefillStandardLand(const std::string& landNumber, double caseNumber);
    // Writes the card's key into the income page of the caller (one transaction), asking first.
    void AdoptIntoIncomePage();

    // The card's values as the calculation sees them, and the results put back.
    cases::DirectMethodValues values();
    void putValues(const cases::DirectMethodValues& v);

    // Survey-sheet link: the district's sheet chosen by the land's 宅地区分, its values copied and locked.
    void LinkSurveySheetH1(const std::string& land);
    void LinkSurveySheetH2(const std::string& land);
    void LinkSurveySheetH3(const std::string& land);
    void LinkSurveySheetH4(const std::string& land);
    static void SetControlLocked(forms::Control& c, bool locked);

    // Consistency checks of the building, the breakdown and the standard floor; they only show or
    // hide panels and the two message boxes.
    void CheckS01InputRule(int caller = 0);
    bool HasKijunkaiRow(double f, double b, double paidRent);
    std::string GetKijunkaiMessages();
    void CheckKijunkaiUnitRent();
    void SyncKijunkaiMonths();
    std::string GetFloorConsistencyMessages();
    void CheckChokusetsuhouFloors();

    // The expense worksheets of pane 4 (modal), the card recomputed after each.
    void OpenMaintenanceWorksheet();
    void OpenPublicChargesSheet();

    // Pick lists: the list of a field opened when the field is entered (reopened by a double-click,
    // which first empties a coded field or registers a typed free text); taking an entry writes
    // it (and its code) and moves on.
    void OpenPickList(const std::string& array, int index);
    void PreselectDefaultEntry(const std::string& array, int index);
    void pr_fmListBox_ListEnter(const std::string& text);
    void HidePickList();
    masters::ui::frmListBox_KAN* pickList() { return pickList_; }

    // Input mechanics: where Enter goes from a field, the breakdown grid's edit rules and row commands
    // (0 行挿入, 1 行削除, 2 同上 on the active row).
    void EnterFrom(const std::string& array, int index);
    forms::Control* enterTarget(const std::string& array, int index) const;
    forms::Control* enterTargetOf(const forms::Control& from) const;
    void BreakdownCellEdited(int col, int row);
    void BreakdownRowCommand(int command);

    // The side list of the records of "Qv_SO_S01.MDB": searched by name ("0", "1") or by the
    // conditions ("2"); a row loads its record (the card's own saved first), the tool bar steps it.
    void SetupCaseList();
    void ZpfSearchReDisp(bool save, const std::string& searchKind) override;
    // 抽出: the case list window for this card's kind; the picked record comes back through
    // LoadListCase.
    void OpenCaseList();
    void LoadListCase(const std::string& name, double number) override;
    void LoadListRow(int row);
    void StepListRow(int direction);  // 1 the row above, 2 the row below
    void ShowOrHideList();
    void SetListPaneWidth(bool open);
    void PanSearchDisp_Click(int index);
    void CallByName();
    void saveListPane();

    // A tool of the tool bar, by id (also what the tests run).
    void ToolCommand(const std::string& id);
    // MenuButton(n): brings pane n to the top.
    void ShowPane(int n);

    // --- pane 1: the rental cases (Qv_SO_S01_rental.cpp) ---
    // Puts the rental case S05KeyName/S05KeyNumber into row 0-2 with its values from the store;
    // false, the row unchanged, when the case is not stored.
    bool SO_S05_GET(int row);
    void Chintai_Chk();
    void DISP_Kijyunkai();
    // "賃貸事例選択...": the rows against the selection dialog.
    void SelectRentalCases();
    bool RentalRowUnchanged(int row, const std::string& name, double number) const;
    // The row (1-3) of a pane-1 control, 0 for any other.
    int ActiveRentalRow(const forms::Control& c) const;
    void MarkRentalRow(int row);
    int selectedRentalRow() const { return rentalRow_; }
    void ClearRentalRow(int row0);
    void ReleaseRentalKey(int row);
    // "マスタ編集": closes the master for the rental card of the selected row.
    void OpenRentalCard();
    void ToggleRegionSlash(int row0);
    void ApplyEffectiveRentCandidate();
    void ApplyPaidRentCandidate();
    void AssignAverage(int button);
    void OpenYieldTable();
    void OpenDifferenceTable();
    // Closing with PageJumpTarget 6 opens the rental card instead of going back to the caller.
    int PageJumpTarget = 0;

private:
    void dispLoaded(forms::Form* caller, int fromRental, int largeFactory);
    // The card stored under the key its boxes hold; a failure is said and false returned.
    bool saveUnderTypedKey();
    void layoutCard();
    void installInputMechanics();
    // file: "SO_H1.MDB" ..; title: the sheet's own title, shown on the boxes it feeds.
    void linkSurveySheet(const char* file, int district, const char* title, const std::string& land);
    // Locks what the survey sheet feeds (sheet: the sheet's title, shown on the locked boxes) or
    // opens every box again (sheet empty).
    void applyLinkStates(const std::string& sheet);
    void formQueryUnload(bool& cancel);
    void recalcAfterEdit();
    void buildRentalPane();
    void rentalButton(int i);
    void rentalEnter(char array, int index, int& key);
    forms::Control* rentalNext(char array, int index) const;
    bool openRentalAfterClose(forms::Form* caller);
    void returnFromRental();
    int rentalRow_ = 0;

    forms::Form* caller_ = nullptr;
    std::string callerName_;
    std::string newLand_;
    int large_ = 0;
    bool calculating_ = false;
    bool editingGrid_ = false;
    masters::ui::frmListBox_KAN* pickList_ = nullptr;  // owned; made on the first list
    std::string pickArray_;
    int pickIndex_ = -1;
    int pickRow_ = 0;
};
