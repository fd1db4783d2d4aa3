// What the four published land-price cards (SO_K01_1 residential/commercial, SO_K02_1 industrial,
// SO_K03_1 large factory, SO_K04_1 golf course) share on screen: the window (tool bar, the splitter
// with the case list pane, the header with the key and the 公示地 / 基準地 choice, the section bar
// and the scrolling body), the value control arrays under which the case store keeps their values,
// pick lists and Enter moves driven by the card's tables, the save points that write the case
// whenever the card leaves it, the two correction totals and the estimated price, the environment
// defaults and the route page. A card adds its boxes, tables and layout as data.
//
//   SO_K01_1 card;
//   card.Load();
//   cases::caseState().CurrentCaseK01 = {"A", 1};   // the case to show, or empty for none
//   card.Disp(&menu);                                // shown modeless; the case loads on activation
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "caselist/KAN_JireiIchiran.h"
#include "cases/flat_cards.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace masters::ui {
class frmListBox;
class frmListBox_KAN;
}  // namespace masters::ui

namespace cases {

struct CaseKey;

namespace published {

// An ImText1 ('T') or ImNumber1 ('N') box of a card.
struct Box {
    char array = 'T';
    int index = 0;
    bool operator<(const Box& o) const { return array != o.array ? array < o.array : index < o.index; }
    bool operator==(const Box& o) const { return array == o.array && index == o.index; }
};

// Where Enter (or a pick) goes from a box: another box, shown after switching to `section` when that
// is not -1; `stay` keeps the focus where it is.
struct Move {
    Box to;
    int section = -1;
    bool stay = false;
};

// A text box whose focus opens a pick list: a master list of frmListBox, or frmListBox_KAN on a
// file of the unified-code folder (code) or the case-master folder.
struct PickList {
    int box = 0;
    int master = 0;             // frmListBox list number (0: frmListBox_KAN)
    const char* file = "";      // frmListBox_KAN database file
    bool codeFolder = false;    // the file lies in the unified-code folder (else the case-master folder)
    int kind = 0, width = 0;    // frmListBox_KAN list kind and item length
    forms::Color colour = 0;    // frmListBox_KAN background
    bool bytes = false;         // the pick writes its first `width` Shift-JIS bytes
};

// A nearest-facility button: the facility kind it searches and the boxes the result goes into.
struct Facility {
    int button = 0;
    const char* kind = "";
    int nameBox = -1, distanceBox = -1, unitBox = -1, lineBox = -1;
};

// A route button: the destination box, the message when it is empty and the suffix ("駅" or none).
struct Route {
    int button = 0;
    int box = 0;
    const char* missing = "";
    const char* suffix = "";
};

// The facts in which the four cards differ.
struct CardFacts {
    int kind = 1;
    const char* formName = "SO_K01_1";
    const char* caption = "";
    std::vector<std::string> sectionCaptions;
    forms::Color sectionColour = 0x800080;
    int caseNameList = 3001;
    const char* environmentFile = "KankyoK01.ini";
    std::vector<int> environmentTexts;
    int environmentNumber = 20;
    // The position frame: 緯度, 経度, 所在地, 「住居表示」, 市区町村ｺｰﾄﾞ and its name, the city list's owner code.
    int latitudeBox = 41, longitudeBox = 42, addressBox = 60, residenceBox = 61, cityBox = 43, cityNameBox = 63;
    int cityOwner = 143;
    bool dispChecksPosition = true;  // Disp sets "位置表示" by HasPosition before showing
    std::vector<Facility> facilities;
    std::vector<Route> routes;
    int firstBodyBox = 13;           // ImNumber1 box after Enter in ImN1(2)
};

class CardScreen : public forms::Form, public cases::PublishedPriceCard, public KAN_JireiIchiran::Caller {
public:
    ~CardScreen() override;

    // --- the window ---
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Splitter Spt{*this, "Spt"};
    forms::Panel PanLeft{*this, "PanLeft"};
    forms::Panel PanRight{*this, "PanRight"};

    // The case list pane.
    forms::Grid Spd{*this, "Spd"};
    forms::Grid vaSpread2{*this, "vaSpread2"};
    forms::TextBox imTxtSearch{*this, "imTxtSearch"};
    forms::TextBox ImTxtKanriNo{*this, "ImTxtKanriNo"};
    forms::ControlArray<forms::Button> PanSearchDisp{*this, "PanSearchDisp"};
    forms::Label Line3{*this, "Line3"};

    // Header, section bar and body.
    forms::Panel SSPanel1{*this, "SSPanel1"};
    forms::Panel SSPanelTop{*this, "SSPanelTop"};
    forms::ControlArray<forms::Button> MenuButton{*this, "MenuButton"};
    forms::Label LabelTop{*this, "LabelTop"};
    forms::Picture ImageTop{*this, "ImageTop"};
    forms::ScrollPanel SSScrollMain{*this, "SSScrollMain"};
    forms::ControlArray<forms::Panel> SSPanelBody{*this, "SSPanelBody"};

    // The key, the point number and the kind of point.
    forms::ControlArray<forms::TextBox> ImT1{*this, "ImT1"};
    forms::ControlArray<forms::NumberBox> ImN1{*this, "ImN1"};
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};
    forms::CheckBox SSCheck{*this, "SSCheck"};  // 確定フラグ: neither read nor stored

    // The values (stored by index) and the labels of the arithmetic.
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};   // 12: the price caption
    forms::ControlArray<forms::Label> Label2{*this, "Label2"};   // the rule words of the two totals
    forms::Label lblKakaku{*this, "lblKakaku"};

    // Buttons: 6 previous, 7 next; 0 抽出, 1 位置表示; 2 規定値読込, 3 規定値保存; facility and route buttons.
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::ControlArray<forms::Button> CSCmdBtn2{*this, "CSCmdBtn2"};
    forms::ControlArray<forms::Button> CSCmd_T01_2{*this, "CSCmd_T01_2"};
    forms::ControlArray<forms::Button> cmdPointMap{*this, "cmdPointMap"};
    forms::ControlArray<forms::Button> CmdGMap{*this, "CmdGMap"};
    forms::ControlArray<forms::Frame> FrameGroup{*this, "FrameGroup"};
    forms::ControlArray<forms::Label> LabelNote{*this, "LabelNote"};

    // --- public routines ---
    // Disp: keeps the caller (shown again when the card closes), zpfInit, shows the card modeless.
    void Disp(forms::Form* caller);
    void zpfInit();
    // Set_Label: the rule words of the two totals from the file's option slots 0-5.
    void Set_Label();
    // The card's own search into its list (the case list calls it after a run).
    void ZpfSearchReDisp(bool b_Save, const std::string& s_SearchIdx) override;
    void LoadListCase(const std::string& name, double number) override;
    void pr_fmListBox_ListEnter(const std::string& strList);
    void pr_fmListBox_KAN_ListEnter(const std::string& strList);
    forms::Form* CallerForm() const { return caller_; }

    // SO_KEISAN.CalcK0nCard on this card: the two totals and the estimated price.
    void recalculate() override;
    forms::Form& cardForm() override { return *this; }

    // --- what the commands and the tests use ---
    const CardFacts& facts() const { return facts_; }
    const std::string& kindLabel() const { return kindLabel_; }
    std::string databasePath() const;
    CaseKey& currentKey() const;
    // Saves under a key (the loaded one, or what the key boxes show); false (said why) when it failed.
    // Saved as the card is left, only what changed since the point was shown; `always`: the user's
    // own save, the card as it stands.
    bool SaveUnder(const std::string& name, double number, bool always = false);
    bool SaveCurrentKey();
    bool SaveTypedKey();
    // Loads the case of a key through Sou_jirei::LoadK0n (a case that cannot be read keeps the card).
    void LoadKey(const std::string& name, double number);
    // Clears the card including its key and forgets the loaded key.
    void ClearCardAndKey();

    void MenuButton_Click(int index);
    int CurrentPage() const { return currentPage_; }
    void HidePickers();
    int PickerOwner() const { return pickerOwner_; }
    bool HasPosition();
    void SaveKankyoDefaults();
    void LoadKankyoDefaults();
    bool CheckLatLon();
    bool CheckAreaCodes();
    static std::string EncodeUriComponent(const std::string& text);
    void PaintLandKind();
    void LayoutPanels();
    void FitSplitter();
    void OpenRoute(int button);
    void NearestFacility(int button);
    void ShowPosition();
    void StepCase(bool back);
    void OpenCaseList();

    // The list pane and the tool bar.
    void RunToolCommand(const std::string& id);
    void SetCommand(const std::string& id, std::function<void()> command);
    void StepListRow(const std::string& direction);
    void ShowListRow(int row);
    void ResetList();
    void UpdateListPane();
    void SetupListGrid();
    void SortList();
    void OpenListPane(bool open);
    void PanSearchDisp_Click(int index);

    masters::ui::frmListBox* masterList() const { return list_.get(); }
    masters::ui::frmListBox_KAN* codeList() const { return listKan_.get(); }

protected:
    friend class FactoryCardBuilder;
    friend class GolfCardBuilder;
    explicit CardScreen(CardFacts facts);

    std::vector<PickList> pickLists_;
    std::map<Box, Move> enterMoves_;        // where Enter does not go to the next index
    std::map<int, Move> pickMoves_;         // where a pick goes when not where Enter would
    std::map<int, int> learnLists_;         // text box -> master list a double-click registers into

    // The common controls; the card then adds its boxes (addNumbers / addTexts) and layout.
    void buildFrame();
    forms::NumberBox& addNumber(int index, const char* format, double min, double max);
    forms::TextBox& addText(int index, int bytes);
    void adoptLayoutChildren();
    // Enter moves: along a chain, one link (after switching to a section), or staying put.
    void chain(const std::vector<Box>& boxes);
    void link(const Box& from, const Box& to, int section = -1);
    void stay(const Box& box);
    // A master list on focus (and, with learn, the list a double-click registers into).
    void masterList(int box, int list, bool learn = false);
    // The boxes every card has: the price with its date (era, year, month), the two totals and their
    // breakdown rows with their lists; the correction section's rows into `frame`.
    void addCorrectionBoxes(int era, int year, int month);
    void layoutCorrections(forms::Control* frame, int era, int year, int month);
    // The site conditions (規模 N25, 間口 N26, 奥行 N27, 形状 T53, 接面道路 T54) and their lists.
    void addSiteBoxes();
    // The position frame "マップ情報": its boxes and rows (the two colours of its fields as given).
    void addPositionFrame(forms::Control* frame, int address, int residence, int surroundings, int cityName, int area);
    // The header with the key, the point number and the kind of point.
    void layoutHeader();
    // Lays out the frame around the sections the card built into SSPanelBody.
    void layoutFrame();
    // A double-click the card handles itself (the sentence editor of SO_K03_1); true when handled.
    virtual bool textDblClick(int index) { return false; }
    void focusBox(const Box& box);
    void moveOn(const Box& from, bool pick);
    forms::Control* boxControl(const Box& box) const;
    forms::Control* enterTarget(const forms::Control& from) const;

private:
    void formLoad();
    void formActivate();
    bool formQueryUnload();
    void formUnload();
    void textGotFocus(int index);
    void textKeyDown(int index, int& key);
    void numberGotFocus(int index);
    void numberKeyDown(int index, int& key);
    void textDblClickDefault(int index);
    void keyTextKeyDown(int index, int& key);
    void keyNumberKeyDown(int index, int& key);
    void openPickList(const PickList& p);
    void openCityList();
    void openPointNumberList();
    const PickList* pickListOf(int box) const;
    void updatePositionButton();
    void cityChanged();

    CardFacts facts_;
    std::string kindLabel_;
    forms::Form* caller_ = nullptr;
    int pickerOwner_ = -1;
    int currentPage_ = 0;
    bool activated_ = false;
    std::unique_ptr<masters::ui::frmListBox> list_;
    std::unique_ptr<masters::ui::frmListBox_KAN> listKan_;
    std::map<std::string, std::function<void()>> commands_;
};

// CurrentCardKey: the (管理名, 管理番号) of the case the card of kind 1-4 last loaded (empty: none).
CaseKey& CurrentCardKey(int kind);
// MapFeatureEnabled: the map functions are on (set at start-up).
bool MapFeatureEnabled();

// Whether the case list window serves the published land-price kinds (else "抽出" and "開く" stay
// disabled and the card's own search leaves its list as it is).
bool CaseListServesPublished();

}  // namespace published
}  // namespace cases

namespace Sou_jirei {
// GetCardFilePath: the previous ("LOAD_BACK") or next ("Load_Next") case of the card's database in
// key order, put into its key boxes (Sou_jirei::StepCardCase).
void GetCardFilePath(forms::Form& card, std::string& name, double& number, const std::string& direction);
// The commands the four cards share (group, item as the tool bar and buttons give them; the name and
// number are the key the command saves under where it saves under a given key).
void RunK01CardCommand(forms::Form& card, int group, int item, const std::string& name, double number);
void RunK02CardCommand(forms::Form& card, int group, int item, const std::string& name, double number);
void RunK03CardCommand(forms::Form& card, int group, int item, const std::string& name, double number);
void RunK04CardCommand(forms::Form& card, int group, int item, const std::string& name, double number);
}  // namespace Sou_jirei
