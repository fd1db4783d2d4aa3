// KAN_JireiSelect (事例選択): the dialog a report page opens to adopt cases into its slots. The page
// loads it hidden, writes its slot keys into ImText1(i) / ImNumber1(i) (with the location in
// ImText4(i) and its slot captions in Label1(i)), calls Disp with the case kind and its condition,
// and after Disp returns with JireiSelectAccepted = 1 reads the keys back and resets the flag.
//
// Disp lays the dialog out for the kind (once, until the next 閉じる), refreshes the slots from the
// case database, opens the extraction-condition dialog and lists what it chooses, sorted by the
// saved order. A listed case goes into a slot through the right-click menu; 挿入, 削除 and ｸﾘｱ work
// on the slots; 採用 refuses duplicate slots and cases no longer in the case store. The options,
// the order and the column widths are kept per kind in QvSystem.ini and Kelmar.ini.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/popup_menu.h"

namespace caselist {
struct Adoption;
struct AdoptionPage;
}
namespace dao {
class Database;
}

namespace caselist::ui {

// 1 while the page reads the slots of an accepted selection; the page resets it to 0.
int& JireiSelectAccepted();

class KAN_JireiSelect : public forms::Form {
public:
    forms::ControlArray<forms::Panel> SSPanel2{*this, "SSPanel2"};  // (0): the slot panel
    forms::Panel sspJirei5{*this, "sspJirei5"};                       // slots ｄ and ｅ
    forms::Panel SSPanel1{*this, "SSPanel1"};                         // list and commands
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};        // 0-4 slot captions
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};    // 管理名
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // 管理番号
    forms::ControlArray<forms::TextBox> ImText2{*this, "ImText2"};    // 事例名
    forms::ControlArray<forms::NumberBox> ImNumber2{*this, "ImNumber2"};  // 事例番号
    forms::ControlArray<forms::TextBox> ImText4{*this, "ImText4"};    // 所在
    forms::ControlArray<forms::Button> cmdIns{*this, "cmdIns"};
    forms::ControlArray<forms::Button> cmdDel{*this, "cmdDel"};
    forms::ControlArray<forms::Button> cmdClear{*this, "cmdClear"};
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::Grid vaSpread2{*this, "vaSpread2"};  // the conditions of the last 抽出開始 (never shown)
    forms::ComboBox Combo1{*this, "Combo1"};
    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};
    forms::ControlArray<forms::TextBox> ImText3{*this, "ImText3"};
    forms::ListBox List1{*this, "List1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 0 呼出 1 全呼出 7 抽出条件 5 閉じる 6 採用
    forms::Label JireiCount{*this, "JireiCount"};
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};
    forms::Button MapButton{*this, "MapButton"};
    forms::ControlArray<forms::Button> SSCommand2{*this, "SSCommand2"};  // (0) Map設定
    forms::Label Label2{*this, "Label2"};
    forms::MenuItem Menu01{*this, "Menu01"};
    forms::ControlArray<forms::MenuItem> Menu01_01{*this, "Menu01_01"};

    KAN_JireiSelect();
    ~KAN_JireiSelect() override;

    // Shows the dialog modally for the page's kind and condition; returns when it is hidden.
    void Disp(forms::Form* MaeForm, const std::string& Kubun, const std::string& szWhere);
    // The page of the current opening.
    forms::Form* HyokaForm() const { return hyokaForm_; }
    void Disp_INI();
    void SetupSpd_T01() { setupSpd(1); }
    void SetupSpd_T02() { setupSpd(2); }
    void SetupSpd_T03() { setupSpd(3); }
    void SetupSpd_S05() { setupSpd(4); }
    void SaveSpdColumns();
    void LoadSpdColumns();

    void CSCmdBtn1_Click(int index);
    void Combo1_Click();
    void Check1_Click(int index);
    // Opens the condition dialog and lists what it chooses (show false: its 抽出開始 at once).
    void RunExtraction(bool showConditions);
    void RunConditionSearch() { RunExtraction(true); }
    void RefreshSlots();
    void ArrangeLayout();
    // The case of the active row into slot c (0-4): the right-click menu's entries.
    void AssignSlotFromRow(int slot);
    void Menu01_01_Click(int index) { AssignSlotFromRow((index - 1) / 2); }
    void cmdIns_Click(int slot);
    void cmdDel_Click(int slot);
    void cmdClear_Click(int slot);
    // 採用: the duplicate checks, then JireiSelectAccepted = 1 and hidden; false when refused.
    bool Accept();
    // 閉じる and the close box.
    void CloseDialog();

    // The cases of a management name (every case for an empty name) of the kind into vaSpread1.
    void KanriBangou_Kensaku(const std::string& KanriName);
    // The pick list of management names under ImText3(0).
    void KanriBangou_get(const std::string& Bangou);
    // The kind's condition extractions (the map flag adds the target's nearest station).
    void Jirei_Kensaku_T01(forms::Grid& obSh_Seek, forms::Grid& obSh_Result, int bFlgMap = 0);
    void Jirei_Kensaku_T02(forms::Grid& obSh_Seek, forms::Grid& obSh_Result, int bFlgMap = 0);
    void Jirei_Kensaku_T03(forms::Grid& obSh_Seek, forms::Grid& obSh_Result);
    void Jirei_Kensaku_S05(forms::Grid& obSh_Seek, forms::Grid& obSh_Result);
    // The older income kinds' extractions (no page opens the dialog with them yet): the list
    // window's income extraction with the page's condition.
    void Jirei_Kensaku_S01(forms::Grid& obSh_Seek, forms::Grid& obSh_Result);
    void Jirei_Kensaku_S02(forms::Grid& obSh_Seek, forms::Grid& obSh_Result);
    void Jirei_Kensaku_S04(forms::Grid& obSh_Seek, forms::Grid& obSh_Result);
    // The rows of the kinds (the row must exist).
    static void Jirei_Data_Disp_T01(dao::Database& DBF1, int y, const std::string& JIREINAME1, double JIREINAME2,
                                    forms::Grid& obSh);
    static void Jirei_Data_Disp_T02(dao::Database& DBF1, int y, const std::string& JIREINAME1, double JIREINAME2,
                                    forms::Grid& obSh);
    static void Jirei_Data_Disp_T03(dao::Database& DBF1, int y, const std::string& JIREINAME1, double JIREINAME2,
                                    forms::Grid& obSh);
    static void Jirei_Data_Disp_S05(dao::Database& DBF1, int y, const std::string& JIREINAME1, double JIREINAME2,
                                    forms::Grid& obSh);
    // The older income kinds' rows (26 columns for S01, 22 for S02 and S04); no page opens the
    // dialog with these kinds, so the dialog has no layout for them.
    static void Jirei_Data_Disp_S01(dao::Database& DBF1, int y, const std::string& JIREINAME1, double JIREINAME2,
                                    forms::Grid& obSh);
    static void Jirei_Data_Disp_S02(dao::Database& DBF1, int y, const std::string& JIREINAME1, double JIREINAME2,
                                    forms::Grid& obSh);
    static void Jirei_Data_Disp_S04(dao::Database& DBF1, int y, const std::string& JIREINAME1, double JIREINAME2,
                                    forms::Grid& obSh);

    // Marks: column 1 of the rows of the slotted cases holds the slot's caption, their text red.
    void Jirei_SelectMark();
    void Jirei_SelectColor();
    // The alternating background of a row.
    long RowBaseColor(int row) const;
    // Colouring: every row back to its alternating background, then (with Check1(3) ticked) the
    // cases other standard lands adopt on their report pages in &HFFFFEE. An empty folder is the
    // open valuation file's.
    void Jirei_SaiyoColor(const std::string& kind, forms::Grid& grid, const std::string& folder);
    void ColourRows(const std::string& kind, forms::Grid& grid, const std::string& folder) {
        Jirei_SaiyoColor(kind, grid, folder);
    }
    int SaiyoColor_T01(forms::Grid& grid, const std::string& folder);
    int SaiyoColor_T02(forms::Grid& grid, const std::string& folder);
    int SaiyoColor_T03(forms::Grid& grid, const std::string& folder);
    int SaiyoColor_S05(forms::Grid& grid, const std::string& folder);
    // The calling page's own standard land (active row of its list Spd, column 3), left out of the
    // colouring of the transaction kinds; "" when none.
    std::string SaiyoColor_ExcludeClause() const;
    // 採用呼出: the cases of the kind that report pages of the valuation file adopt for registered
    // standard lands, each once, sorted by the grid's last keys.
    void Jirei_Kensaku_SaiyoJirei(forms::Grid& obSh_Result);
    void ListAdoptedT01(forms::Grid& g) { listAdopted(g); }
    void ListAdoptedT02(forms::Grid& g) { listAdopted(g); }
    void ListAdoptedT03(forms::Grid& g) { listAdopted(g); }
    void ListAdoptedS05(forms::Grid& g) { listAdopted(g); }
    void AppendAdoptedRentals(forms::Grid& g) { listAdopted(g); }
    // The nearest station of the target land (general sales-comparison page only), or "".
    std::string Get_MoyoriEki();
    std::string GetTargetStationName() { return Get_MoyoriEki(); }
    void MapButton_Click();

    // Dialog state.
    const std::string& kind() const { return kind_; }
    const std::string& databasePath() const { return dbPath_; }
    const std::string& extraCondition() const { return szWhere_; }
    bool laidOut() const { return laidOut_; }
    int lastSlot() const;  // 4 with ｄ and ｅ shown, else 2

private:
    void setupSpd(int kind);
    void emptySlot(int slot);
    void copySlot(int from, int to);
    bool slotEmpty(int slot) const;
    void unmarkRow(const std::string& label);
    void showCount();
    void saveOptions(bool unloading);
    void applyCallerShape();
    int colourAdopted(const std::string& kind, forms::Grid& grid, const std::string& folder);
    void listAdopted(forms::Grid& grid);

    forms::Form* hyokaForm_ = nullptr;
    std::string kind_, dbPath_, szWhere_;
    std::string mainTable_, textTable_, numberTable_, memoTable_;
    int condFirstCol_ = 1, condLastCol_ = 5;
    bool laidOut_ = false;
    bool sortReady_ = false;  // Combo1 holds the order chosen for this opening
    bool shownFresh_ = false;  // Disp has just marked and coloured the rows it shows
    // While Disp lists and colours the rows, each page's slots as read (by file and page), so that
    // the colouring does not read a page the listing has just read.
    std::map<std::pair<std::string, const caselist::AdoptionPage*>, std::vector<caselist::Adoption>> slotsRead_;
    bool keepSlots_ = false;
};

}  // namespace caselist::ui
