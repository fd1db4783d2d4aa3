// Qv_SO_S05 (収益事例マスタ（賃貸事例カード）): the rental case card. Three sections (建物の状況,
// 全体建物・立地, 補正の内容) in one scrolling body, a side list of the cases of a 管理名 and a drawing
// pane. The store (Sou_jirei::LoadS05 / SaveS05) fills and reads its control arrays through
// cases::RentalCard; its arithmetic is cases::rental::CalcS05Card on values.
//
//   auto& card = cases::ui::rentalCardScreen();   // the loaded card, or one created hidden
//   card.Disp(&menu, nullptr, 0);                   // caller, return form, large-land flag
#pragma once

#include <memory>
#include <string>

#include "caselist/KAN_JireiIchiran.h"
#include "cases/flat_cards.h"
#include "cases/ui/rental_arithmetic.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace masters::ui {
class frmListBox_KAN;
}
class SO_SFKK;

namespace cases::ui {

class Qv_SO_S05 : public forms::Form, public cases::RentalCard, public KAN_JireiIchiran::Caller {
public:
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Splitter Spt{*this, "Spt"};
    forms::Panel PanLeft{*this, "PanLeft"};
    forms::Panel PanRight{*this, "PanRight"};
    forms::Panel PanPic{*this, "PanPic"};
    // The case list pane.
    forms::Grid Spd{*this, "Spd"};
    forms::Grid vaSpread2{*this, "vaSpread2"};
    forms::TextBox ImTxtKanriNo{*this, "ImTxtKanriNo"};
    forms::TextBox imTxtSearch{*this, "imTxtSearch"};
    forms::ControlArray<forms::Button> PanSearchDisp{*this, "PanSearchDisp"};
    forms::Label Line2{*this, "Line2"};
    // The card pane.
    forms::Panel SSPanelTop{*this, "SSPanelTop"};
    forms::ControlArray<forms::Button> MenuButton{*this, "MenuButton"};
    forms::Label LabelTop{*this, "LabelTop"};
    forms::ScrollPanel SSScrollMain{*this, "SSScrollMain"};
    forms::ControlArray<forms::Panel> SSPanel_S05{*this, "SSPanel_S05"};
    forms::Panel SSPanel_S05_1{*this, "SSPanel_S05_1"};  // the fields of each section
    forms::Panel SSPanel_S05_2{*this, "SSPanel_S05_2"};
    forms::Panel SSPanel_S05_3{*this, "SSPanel_S05_3"};
    forms::Frame FraKubun{*this, "FraKubun"};
    forms::ControlArray<forms::NumberBox> ImN_S05_1{*this, "ImN_S05_1"};
    forms::ControlArray<forms::TextBox> ImT_S05_1{*this, "ImT_S05_1"};
    forms::ControlArray<forms::NumberBox> ImN_S05_2{*this, "ImN_S05_2"};
    forms::ControlArray<forms::TextBox> ImT_S05_2{*this, "ImT_S05_2"};
    forms::ControlArray<forms::NumberBox> ImN_S05_3{*this, "ImN_S05_3"};
    forms::ControlArray<forms::OptionButton> SSOption_S05_1{*this, "SSOption_S05_1"};
    forms::ControlArray<forms::Button> CSCmdBtn_S05_1{*this, "CSCmdBtn_S05_1"};
    forms::ControlArray<forms::Button> CSCmdBtn_S05_2{*this, "CSCmdBtn_S05_2"};
    forms::ControlArray<forms::Label> Label2_S05_3{*this, "Label2_S05_3"};
    forms::Label Label_Jiten_Syuusei_S05_3{*this, "Label_Jiten_Syuusei_S05_3"};
    forms::Label SikuName_S05_1{*this, "SikuName_S05_1"};
    forms::ControlArray<forms::Panel> MsgPanelKanriNo{*this, "MsgPanelKanriNo"};
    forms::ControlArray<forms::Panel> MsgPanel_S05_1{*this, "MsgPanel_S05_1"};
    forms::Panel PanelChin1_S05_1{*this, "PanelChin1_S05_1"};
    forms::Panel PanelChin2_S05_1{*this, "PanelChin2_S05_1"};
    // The drawing pane.
    forms::Button cmdClosePic{*this, "cmdClosePic"};
    forms::CheckBox chkZoom{*this, "chkZoom"};
    forms::ScrollPanel SSScrollPic{*this, "SSScrollPic"};
    forms::ControlArray<forms::Panel> sspPanel{*this, "sspPanel"};
    forms::ControlArray<forms::Picture> Pic{*this, "Pic"};
    forms::Label J_Map1{*this, "J_Map1"};
    forms::Label J_Map2{*this, "J_Map2"};
    forms::ControlArray<forms::Panel> SSPanel1{*this, "SSPanel1"};

    Qv_SO_S05();
    ~Qv_SO_S05() override;

    // cases::RentalCard
    forms::Form& cardForm() override { return *this; }
    forms::Form& extraItemsForm() override;
    void CalcS05Card() override;
    void CheckTotiShubetu() override;

    // Opens the card on the key in caseState().CurrentCaseS05 (empty: a blank card) for the caller;
    // with a return form, closing calls the caller's Disp with it.
    void Disp(forms::Form* caller, forms::Form* returnForm, int largeLand);
    void zpfInit();
    void ZpfRe_Disp();
    // The picked line of the pop-up list.
    void pr_fmListBox_ListEnter(const std::string& line);
    // The list pane: the cases found by the search method ("0"/"1": the 管理名 in ImTxtKanriNo).
    void ZpfSearchReDisp(bool save, const std::string& method = {}) override;
    // The case picked in the case list window, loaded onto the card.
    void LoadListCase(const std::string& name, double number) override;
    // 事例一覧: the case list window for this card's kind.
    void OpenCaseList();
    // The batch conversion's candidate assignment, without a question, then the recalculation.
    void SetChinKoho(const std::string& kind) override;
    // The two candidate buttons (quiet: no question).
    void AssignRentCandidate(const std::string& kind, bool quiet);
    // A tool of the tool bar, by id.
    void ToolCommand(const std::string& id);
    // MenuButton(i): section i to the top.
    void ShowSection(int i);
    void HidePickList();
    int largeLand() const { return large_; }
    // The pop-up list of the card (tests pick from it).
    masters::ui::frmListBox_KAN* pickList() { return list_.get(); }
    // The values the arithmetic sees, and the results put back.
    cases::rental::RentalNumbers numbers() const;
    void putNumbers(const cases::rental::RentalNumbers& v);

private:
    struct Ref {
        char array = 0;  // 'a' ImT_S05_1, 'b' ImN_S05_1, 'c' ImT_S05_2, 'd' ImN_S05_2, 'e' ImN_S05_3, 'm' MenuButton
        int index = 0;
    };
    void buildControls();
    void layoutCard();
    void wireEvents();
    void formLoad();
    void formActivate();
    void formQueryUnload(bool& cancel);
    void formUnload();
    forms::Control* control(const Ref& r);
    bool hidden(const Ref& r) const;
    Ref nextOf(const Ref& r) const;
    Ref targetOf(const Ref& from) const;
    forms::Control* enterTarget(const forms::Control& from) const;
    void moveOn(const Ref& from);
    void focusOn(const Ref& to);
    void gotFocus(const Ref& r);
    void openList(int group, int owner);
    void enter(const Ref& r, int& key);
    void doubleClick(const Ref& r);
    void textChanged(int group, int index);
    void numberChanged(int group, int index);
    void timeAdjust(int mode);
    bool active() const;
    void updateCorrectedRents();
    void updateKeyTools();
    void openPostalList();
    void openTimeTable();
    void openYieldTable();
    void openRentWorksheet();
    bool saveShown();
    void loadKey();
    void step(int direction);
    void clearCard();
    void deleteCase();
    void loadListRow(int row);
    void updateListPane();
    void showPicPane(int width);
    void closeToCaller();
    forms::Panel& SSPanel_S05_inner(int i) { return i == 0 ? SSPanel_S05_1 : i == 1 ? SSPanel_S05_2 : SSPanel_S05_3; }

    std::unique_ptr<SO_SFKK> sfkk_;
    std::unique_ptr<masters::ui::frmListBox_KAN> list_;
    forms::Form* caller_ = nullptr;
    forms::Form* returnForm_ = nullptr;
    int large_ = 0;
    bool firstActivation_ = true;
    int section_ = 0;
    int listGroup_ = 0;
    int owner1_ = -1, owner2_ = -1;
    bool searched_ = false;
    bool calculating_ = false;
    bool AutoTimeAdjust = false;  // the file's setting 45 is 1: the time adjustment writes its rate
    bool loadingRow_ = false;
};

// The loaded card, else one created hidden (as the case store hands it out).
Qv_SO_S05& rentalCardScreen();
// The main menu's launchers (125: the general series, 223: large factory).
void OpenRentalCardFromMenu(forms::Form* menu, int largeLand);

}  // namespace cases::ui

// The batch conversion's entry: the candidate of the kind on the store's rental card.
namespace Qv_SO_S05 {
void SetChinKoho(const std::string& kind);
}
