// What the three transaction case cards (SO_T01_1 general, SO_T02_1 large factory, SO_T03_1 golf
// course) share on screen: the window (tool bar, the splitter with the case list pane, the card
// body and the picture pane), the key boxes, the control arrays under which their values are
// stored, the pick lists with the tables that drive them, Enter moving by a fixed order, the life
// cycle that saves the case whenever the card leaves it, the unit prices and their rounding
// settings, the viewing-information lock and the factor grid. A card adds its layout, its tables
// and its change reactions.
//
//   SO_T01_1 card;                 // or created by name through the form registry
//   card.Load();
//   cases::caseState().CurrentCaseT01 = {"A", 1};
//   card.Disp(&menu);              // shows the case on the first activation
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "caselist/KAN_JireiIchiran.h"
#include "cases/transaction_card.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace masters::ui {
class frmListBox;
class frmListBox_KAN;
}  // namespace masters::ui

namespace core {
class ClsIME;
}

class Qv_SO_T01_SAR;

namespace cases {

struct CaseKey;

// How a pick list's item goes into its box.
enum class PickWrite {
    Item,   // the item without trailing blanks
    Bytes,  // its leading Shift-JIS bytes (the rule's width), trailing blanks removed
    Code,   // the number in its last five characters
};

// Where a pick list comes from.
enum class PickSource {
    Master,       // frmListBox list number `list`
    CodeList,     // frmListBox_KAN on `file` of the unified-code folder
    CaseMaster,   // frmListBox_KAN on `file` of the case-master folder ("%02d" takes the default prefecture)
};

// Table A of a card: a text box whose focus opens a pick list.
struct PickRule {
    int box;
    PickSource source;
    int list = 0;            // master list number
    const char* file = "";   // code or case-master file
    int kind = 0;            // list kind of frmListBox_KAN
    int width = 0;           // bytes written (PickWrite::Bytes) and the list's text width
    PickWrite write = PickWrite::Item;
};

// The two kinds of row of a card's pick table: a master list whose line is written, and a code
// list of which so many bytes are written.
namespace picks {
inline PickRule master(int box, int list) { return {box, PickSource::Master, list, "", 0, 0, PickWrite::Item}; }
inline PickRule code(int box, const char* file, int kind, int width) {
    return {box, PickSource::CodeList, 0, file, kind, width, PickWrite::Bytes};
}
}  // namespace picks

// A box of a card: 'T' ImText1, 'N' ImNumber1, 'K' the key's name box ImT1 (0 管理番号, 1 事例番号).
struct BoxRef {
    char array = 'T';
    int index = 0;
    bool operator<(const BoxRef& o) const { return array != o.array ? array < o.array : index < o.index; }
    bool operator==(const BoxRef& o) const { return array == o.array && index == o.index; }
};

// The number boxes of a card by display format (the range is what the format shows unless given),
// and its text boxes by their limit in Shift-JIS bytes (a full-width character counts two).
struct NumberFormatRow {
    const char* format;
    double min, max;
    std::vector<int> boxes;
};
struct TextLimitRow {
    int bytes;
    std::vector<int> boxes;
};

// The boxes of a card: number boxes by format and text boxes by limit (made in this order, which is
// their order on the form), the text boxes as wide as a line of the printed card or half of one, the
// number boxes the card derives (shown, not typed), the estimated prices (navy), the text boxes that
// take Japanese input, the postal code (which does not) and the captions of the land classes.
struct CardBoxes {
    std::vector<NumberFormatRow> numbers;
    std::vector<TextLimitRow> texts;
    std::vector<int> lineTexts, halfLineTexts;
    std::vector<int> derivedNumbers, navyNumbers;
    std::vector<int> japaneseTexts;
    int postalCodeText = 0;
    std::vector<const char*> landClasses;
};

// A route-page line: the box naming the destination, the message when it is empty and the suffix
// the destination takes ("駅", "停" or none).
struct RouteLine {
    int box;
    const char* missing;
    const char* suffix;
};

// A price level fed by road price ①: era, year, month (set to 1) and price boxes, and its
// time-adjustment section. era < 0: the card has no such level.
struct PriceLevelBoxes {
    int era = -1, year = 0, month = 0, price = 0, section = 0;
};

// The box numbers and files in which the cards differ.
struct CardSpec {
    int kind = 1;                        // 1 general, 2 large factory, 3 golf course
    const char* formName = "SO_T01_1";
    const char* caption = "";
    const char* supplementName = nullptr;   // the leasehold supplement, loaded with the card
    const char* sheetName = nullptr;        // the allocation-method sheet, loaded with the card
    int caseNameList = 1001;             // frmListBox list of the 管理名 values
    std::vector<std::string> sectionCaptions = {"概　要", "状　態", "土地価格", "借地権価格"};
    forms::Color chosenSectionColor = 0x800080;   // the chosen section button
    int prefectureBox = 64;              // 県ｺｰﾄﾞ, 市区町村ｺｰﾄﾞ and the municipality name
    int municipalityBox = 65;
    int municipalityNameBox = 88;
    int appraiserBox = 60;               // 評価員: focus goes here after the municipality pick
    int starBox = 0;                     // ★ 更地価格等補正
    int latitudeBox = 62, longitudeBox = 63;
    int addressBox = 59, residenceBox = 96;   // 所在, 「住居表示」
    int lotNumberBox = 94;               // 地番 (the address split)
    int lotTypeBox = 61;                 // 類型
    int coverageEffectiveBox = 45;       // 実効建蔽率 (法定 is ImNumber1(21) on every card)
    std::vector<int> otherRoadWidths = {52, 53, 54};   // the other frontage roads' widths
    int otherRoadFirstText = 77, otherRoadLastText = 85;
    int viewingFirstText = 89, viewingLastText = 93;   // 閲覧情報
    int viewingFirstNumber = 66, viewingLastNumber = 70;
    int viewingAppraiserText = 89, viewingEraText = 90;
    int viewingAppraiserCode = 70;
    std::vector<int> eraBoxes = {8, 99, 100, 101, 102, 103, 104};   // a double-click writes today's era
    int roadPriceEra = 99, roadPriceYear = 72, roadPrice = 73;      // 相続税路線価 ①
    PriceLevelBoxes landLevel{102, 78, 79, 81, 3};
    PriceLevelBoxes leaseLevel{103, 87, 88, 90, 4};
    // Changes that redo time-adjustment sections: number boxes (then the card is recomputed) and
    // text boxes (era names).
    std::map<int, std::vector<int>> numberTimeSections = {{2, {1, 2}}, {3, {1, 2}}, {4, {1, 2}}, {42, {1}}, {43, {2}},
                                                          {78, {3}}, {79, {3}}, {83, {3}}, {87, {4}}, {88, {4}}, {92, {4}}};
    std::map<int, std::vector<int>> textTimeSections = {{8, {1, 2}}, {102, {3}}, {103, {4}}};
    std::vector<RouteLine> routes;
    bool dashActsInBatch = false;        // "( － )表示にする" also acts while a tool drives the card
    bool releaseMarksSearched = true;    // "一覧開放" counts as a search of the list
    const char* environmentFile = "KankyoT01.ini";
    std::vector<int> environmentTexts = {35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45};
    int environmentNumber = 20;
    // The floor-area-ratio calculator: 実効容積率 (taken back), 道路幅員, 用途地域 (taken back), 法定容積率.
    int floorRatioBox = 23, roadWidthBox = 13, zoneBox = 47, designatedRatioBox = 22;
};

class TransactionCardScreen : public forms::Form, public cases::TransactionCard, public KAN_JireiIchiran::Caller {
public:
    ~TransactionCardScreen() override;

    // --- the window ---
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Splitter Spt{*this, "Spt"};
    forms::Panel PanLeft{*this, "PanLeft"};
    forms::Panel PanRight{*this, "PanRight"};
    forms::Panel PanPic{*this, "PanPic"};

    // The case list pane.
    forms::Grid Spd{*this, "Spd"};
    forms::Grid vaSpread2{*this, "vaSpread2"};
    forms::TextBox imTxtSearch{*this, "imTxtSearch"};
    forms::TextBox ImTxtKanriNo{*this, "ImTxtKanriNo"};
    forms::ControlArray<forms::Button> PanSearchDisp{*this, "PanSearchDisp"};
    forms::Label Line2{*this, "Line2"};  // marks the top of the list grid

    // The card pane: header, section bar and the scrolling body of four sections.
    forms::Panel SSPanel4{*this, "SSPanel4"};
    forms::Panel SSPanel3{*this, "SSPanel3"};
    forms::Panel SSPanelTop{*this, "SSPanelTop"};
    forms::ControlArray<forms::Button> MenuButton{*this, "MenuButton"};
    forms::Label LabelTop{*this, "LabelTop"};
    forms::ScrollPanel SSScrollMain{*this, "SSScrollMain"};
    forms::ControlArray<forms::Panel> SSPanelBody{*this, "SSPanelBody"};
    forms::ControlArray<forms::Panel> SSPanel2{*this, "SSPanel2"};

    // The picture pane.
    forms::ScrollPanel SSScrollPic{*this, "SSScrollPic"};
    forms::ControlArray<forms::Panel> sspPanel{*this, "sspPanel"};
    forms::ControlArray<forms::Picture> Pic{*this, "Pic"};
    forms::Label J_Map1{*this, "J_Map1"};
    forms::Label J_Map2{*this, "J_Map2"};
    forms::ControlArray<forms::Panel> SSPanel1{*this, "SSPanel1"};
    forms::CheckBox chkZoom{*this, "chkZoom"};
    forms::Button cmdClosePic{*this, "cmdClosePic"};
    forms::Picture picDummy{*this, "picDummy"};

    // The values of a case (stored by control kind, name and index).
    forms::ControlArray<forms::TextBox> ImT1{*this, "ImT1"};
    forms::ControlArray<forms::NumberBox> ImN1{*this, "ImN1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};
    forms::ControlArray<forms::CheckBox> SSCheck1{*this, "SSCheck1"};
    forms::ControlArray<forms::Grid> vaSpread1{*this, "vaSpread1"};
    forms::ControlArray<forms::Panel> MsgPanelYoin{*this, "MsgPanelYoin"};

    // Buttons, notes and groups every card has (each card adds the ones of its own layout).
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 0 抽出, 1 付表, 2 previous, 3 next
    forms::ControlArray<forms::Button> CSCmdBtn2{*this, "CSCmdBtn2"};  // 1, 2 time tables; 5 管理番号ｺﾋﾟｰ; 6 閲覧情報クリア
    forms::Picture ImageTop{*this, "ImageTop"};
    forms::Button CSCmd_Map{*this, "CSCmd_Map"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};     // 0 字・番地カット
    forms::ControlArray<forms::Button> CSCmdHai{*this, "CSCmdHai"};     // 1, 2 allocation sheet
    forms::ControlArray<forms::Button> cmdPointMap{*this, "cmdPointMap"};
    forms::ControlArray<forms::Button> CSCmd_T01_2{*this, "CSCmd_T01_2"};  // 2 規定値読込, 3 規定値保存
    forms::ControlArray<forms::Button> CSCmd_TOOL{*this, "CSCmd_TOOL"};    // 0 floor-area-ratio calculator
    forms::Label Label_KYouseki_T01_3{*this, "Label_KYouseki_T01_3"};
    forms::ControlArray<forms::Panel> MsgPanel_T01_3{*this, "MsgPanel_T01_3"};
    forms::ControlArray<forms::Panel> MsgPanel{*this, "MsgPanel"};
    forms::ControlArray<forms::Label> Label3{*this, "Label3"};
    forms::ControlArray<forms::Button> CSCmdTuki{*this, "CSCmdTuki"};
    forms::ControlArray<forms::Button> CSCmd_T01_4{*this, "CSCmd_T01_4"};  // 0 行挿入, 1 行削除, 2/3 ①複写
    forms::Label Label_Jiten_Syuusei{*this, "Label_Jiten_Syuusei"};
    forms::Label Label_Jiten_Syuusei_1{*this, "Label_Jiten_Syuusei_1"};
    forms::Label Label_Jiten_Syuusei2{*this, "Label_Jiten_Syuusei2"};
    forms::Label Label_Jiten_Syuusei2_1{*this, "Label_Jiten_Syuusei2_1"};
    forms::ControlArray<forms::Label> SetLabel{*this, "SetLabel"};
    forms::ControlArray<forms::Label> LabelNote{*this, "LabelNote"};
    // Beside the land (0) and building (1) unit prices: why the box stays empty under 「なし」.
    forms::ControlArray<forms::Label> UnitPriceNote{*this, "UnitPriceNote"};
    forms::ControlArray<forms::Frame> FrameGroup{*this, "FrameGroup"};
    forms::ControlArray<forms::Panel> PanelColumn{*this, "PanelColumn"};

    // --- the card's public routines ---
    // Disp: shows the card modeless for the caller (nullptr: none), which is shown again when the
    // card closes. The case in CurrentCaseT0n is shown on the first activation.
    void Disp(forms::Form* caller);
    // The file's "事例カード時点修正率": JitenAutoCalc, and the time adjustments grey while it works them out.
    void readTimeSetting();
    void zpfInit();
    forms::Form* CallerForm() const { return caller_; }

    // Unit prices with the stored rounding settings, or with a setting 1-4 for one computation.
    void CalcTochiTanka();
    void CalcTatemonoTanka();
    void CalcTochiTankaByMode(int setting);
    void CalcTatemonoTankaByMode(int setting);
    // The two rounding settings of "JireiOpt.ini" ("Tochi", "Tatemono").
    void ReadCalcSettings();
    // Shows a unit price's note while its setting computes none and the box is empty with its
    // amount and area entered.
    void ShowUnitPriceNotes();
    const std::string& landRoundingSetting() const { return tochiSetting_; }
    const std::string& buildingRoundingSetting() const { return tatemonoSetting_; }

    // Section i of the body: highlights its button and scrolls to it.
    void MenuButton_Click(int index);
    int CurrentPanel() const { return currentPanel_; }
    void HidePickLists();
    // PickTarget (ListTarget): the box whose pick list is open, -1 when none.
    int PickTarget() const { return pickTarget_; }

    // The case list pane.
    void SetListPaneWidth(bool show);
    void ShowListPane();
    void OpenListRow(int row);
    void StepListRow(const std::string& direction);
    void Spd_LeaveRow(int row, int newRow, bool& cancel);
    void PanSearchDisp_Click(int index);
    bool ListSearchActive() const { return listSearched_; }
    // ListSearched: the same flag under the name the card's commands use.
    bool ListSearched() const { return listSearched_; }
    // ZpfSearchReDisp: the side list filled again by the search mode (empty: the mode the case list
    // stored for the kind), sorted, and the card's case selected; bSave saves the case first. The
    // case list calls it after its searches (card_commands.cpp).
    void ZpfSearchReDisp(bool bSave, const std::string& sSearchIdx = "") override;
    // The case picked in the case list: its key into the key boxes and the case onto the card.
    void LoadListCase(const std::string& name, double number) override;
    void SortList();
    // SearchByKanriNo: the side list with the cases of the typed management name.
    void SearchByKanriNo();

    // The picture pane: show with the width (0 = the default), or hide.
    void ShowPicturePane(bool show, int widthTwips = 0);
    // LayoutPicturePanels: the two drawing panels and pictures at the plain or the zoomed size
    // (chkZoom), the pane as wide as the panels, the drawings loaded again at that size.
    void LayoutPicturePanels();

    // The viewing information: emptied, or locked / unlocked for editing.
    void ClearViewingInfo();
    void LockViewingInfo(bool locked);
    bool viewingInfoLocked() const { return viewingLocked_; }

    // AskBeforeRowDelete (AskRowDelete): whether the factor grid's row delete asks first; false
    // only while DeleteHoseiRow runs.
    bool AskBeforeRowDelete() const { return askRowDelete_; }
    bool AskRowDelete() const { return askRowDelete_; }
    // DeleteHoseiRow: removes a filled row of the factor grid without asking.
    void DeleteHoseiRow(long row) override;
    // The factor grid's row commands: insert and delete at the active row (with their questions).
    void InsertFactorRow();
    void DeleteFactorRow();

    // True when both code boxes are set; otherwise says so and answers false.
    bool CheckPrefCityCodes();
    // The map availability of the case on the card.
    bool HasMapPosition();
    // Enables the key- and position-dependent commands (ID_図面設定, ID_地図表示, CSCmd_Map).
    void updateKeyTools();
    // The calculation settings dialog SO_T01_OPT; after "OK" both unit prices with the settings read
    // again. True after "OK".
    bool OpenCalcSettings();
    // ConvertBuildingPriceExTax: the building price replaced by its price without consumption tax
    // (frmDlgTax), then the card recomputed.
    void ConvertBuildingPriceExTax();
    // The floor-area-ratio calculator KAN_TOKU on the card's road width, zone and designated ratio;
    // "OK" writes the ratio and the zone back.
    void OpenFloorAreaRatioCalculator();

    // The pick lists hand their choice here.
    void pr_fmListBox_ListEnter(const std::string& text);
    void pr_fmListBox_KAN_ListEnter(const std::string& text);
    masters::ui::frmListBox* masterList() const { return list_.get(); }
    masters::ui::frmListBox_KAN* codeList() const { return listKan_.get(); }

    // Tool bar: runs the command of a tool (the pick list is hidden first). Tools whose command
    // the card lacks stay disabled; later screens add commands with SetCommand.
    void ToolCommand(const std::string& id);
    void SetCommand(const std::string& id, std::function<void()> command);
    bool HasCommand(const std::string& id) const { return commands_.count(id) != 0; }

    // Saves the case shown under the key in CurrentCaseT0n, silently. False (after saying why)
    // when the save failed: the move that asked for it is cancelled.
    bool SaveCurrentCase();
    // Saves under the key, then loads the case of the typed key (Enter in ImN1(0)).
    void SwitchToTypedKey();

    // The floor-area-ratio candidate (Label_KYouseki_T01_3) and the building-coverage hint
    // (MsgPanel_T01_3(0)).
    void ShowFloorAreaRatioCandidate();
    void ShowCoverageCandidate();
    // CopySoroKakaku: road price ① into the land (1) or leasehold (2) price level, then recomputes
    // (a card without that level only recomputes).
    void CopySoroKakaku(int kind) override;
    // ShozaiBunkatu: the print address from the municipality, 所在 and 地番; mode -1 asks which part
    // to cut (2 the lot number, 1 the small district and the lot number).
    void ShozaiBunkatu(int mode) override;
    // The route page from the case to the destination of the card's route line, in the user's browser.
    void OpenRoutePage(int line);
    // The route page's address: the base (Kelmar.ini [Web] "RouteMap", a Google Maps address by
    // default) with the query "?hl=ja&dirflg=d&saddr=" origin "&daddr=" destination, both
    // percent-encoded as encodeURIComponent does.
    static std::string RouteUrl(const std::string& base, const std::string& origin, const std::string& destination);
    static std::string RouteBaseAddress();
    // The card is the window the user works in (values written while it is hidden or driven by a
    // tool start no time adjustment).
    bool IsActiveWindow() const;

    const CardSpec& spec() const { return spec_; }

    // cases::TransactionCard
    forms::Form& cardForm() override { return *this; }
    forms::Form* supplementForm() override { return supplement_.get(); }
    void recalculate() override;
    void pricesSet() override { recalc(); }
    void loadAllocationSheet(const std::string& databasePath) override;
    void saveAllocationSheet(const std::string& caseName, double caseNumber) override;
    void clearAllocationSheet() override;
    forms::Form* allocationForm() override { return sheet_.get(); }
    // The companion screens: the allocation sheet (first formula, or the second with totalOnly)
    // and the leasehold supplement, each shown modally over the card.
    void ShowAllocationSheet(bool totalOnly);
    void ShowSupplement();
    Qv_SO_T01_SAR* allocationSheet() const;

protected:
    explicit TransactionCardScreen(CardSpec spec);

    // The card's own tables and reactions.
    std::vector<PickRule> pickRules_;                 // table A
    std::map<BoxRef, BoxRef> enterOrder_;             // table C where Enter does not go to the next index
    std::map<int, int> registerLists_;                // table D: text box -> master list it adds to

    // Enter in a box that does more than move on (table C's steps): first recalculates (step
    // kRecalc) or clicks the card's menu button n; with `onOption` the case kind's 1st option picks
    // the first step, else the second. Tab goes where Enter goes, without the step; index -1: the
    // focus stays.
    static constexpr int kRecalc = -1;
    struct EnterStep {
        BoxRef from;
        int step = 0;
        BoxRef to;
        bool onOption = false;
        int otherStep = 0;
        BoxRef otherTo{};
    };
    std::vector<EnterStep> enterSteps_;
    // The box Enter moves to from a control (table C, the next index, the key boxes); nullptr for none.
    forms::Control* enterTarget(const forms::Control& from) const;
    // After a pick has written box `box` (item: the list's line): 事情補正, 類型 and the viewing
    // appraiser's code on every card.
    virtual void afterPick(int box, const std::string& item);
    // The 閲覧評価員 code of a name typed into its box, as a pick of that name gives it.
    void typedViewingAppraiser();
    // Around opening the pick list of a text box (the list's width, a preselected line).
    virtual void beforePickList(int box);
    virtual void afterPickListOpened(int box);
    // The notices of the tax-office Excel mode (file setting slot 61), shown or hidden by Disp.
    virtual void dispNotices(bool excelMode);
    // Double-clicks the tables leave to the card (answers true when handled): era boxes and the
    // viewing information on every card.
    virtual bool textDblClick(int box);
    virtual bool numberDblClick(int index) { return false; }
    // Change reactions, driven by the card's box numbers (CardSpec).
    virtual void textChanged(int index);
    virtual void numberChanged(int index);
    // The first box of the body (after Enter in the key boxes).
    virtual forms::Control* firstBodyBox();
    // Where Enter goes from the 事例番号: the viewing information while it is unlocked, else the body.
    forms::Control* afterCaseNumber() const;

    // Builds the common controls; the card then adds its boxes and layout.
    void buildFrame();
    // The card's ImNumber1 and ImText1 boxes from its tables, each as wide as its format or limit.
    void addBoxes(const std::vector<NumberFormatRow>& numbers, const std::vector<TextLimitRow>& texts);
    // The card's boxes from its table, with the land classes and the check box every card has.
    void buildCardBoxes(const CardBoxes& boxes);
    // The card's notes, groups and layout rows, from the one table of the three cards (card_layout.cpp).
    void buildCardLayout();
    static int textBoxWidth(int bytes);
    static int numberBoxWidth(const std::string& format);
    // Every control of a layout row that has no container yet goes into the row's container.
    void adoptLayoutChildren();
    // A row of one control taking the spare height of the container.
    void expandRow(forms::Control& c, forms::Control* container);
    // Lays out the frame around the card's body (after the card built its sections).
    void layoutFrame();
    // The card's recomputation (SO_KEISAN.CalcT0nCard on this card).
    void recalc();
    // Moves the focus by the Enter rules from the box (the pick target counts as its box).
    void moveOnFrom(const BoxRef& from);
    // A box the card fills itself passes the focus on to the next one the user types in.
    void focusBox(const BoxRef& box);
    forms::Control* boxOf(const BoxRef& box) const;
    // Opens the pick list of a text box again (after its master changed).
    void ReopenPickList(int box);
    forms::Grid& factorGrid() { return vaSpread1[0]; }
    // The current case key of this card (CurrentCaseT0n).
    CaseKey& currentCase() const;

public:
    // The case the card's values belong to against the key its key boxes show.
    std::optional<RecordOnScreen> recordOnScreen() const override;

protected:
    bool cardLoading() const;

    // Environment-condition defaults (規定値保存 / 規定値読込).
    void SaveEnvironmentDefaults();
    void LoadEnvironmentDefaults();
    // Text of the time-adjustment flag for the time adjustment calls.
    int timeWriteFlag() const;
    // Redoes the time-adjustment sections while the card is the active window, then recomputes.
    void timeAdjustment(const std::vector<int>& sections, bool recompute);
    // 類型: a site that is not vacant land or leased land carries an existing-building deduction.
    void applyLotType();
    // The route-price copy after its question (CSCmd_T01_4(3) land, (2) leasehold).
    void copyRoadPriceAsked(int button);
    // Captions and commands of the buttons every card shares (after the card added them).
    void wireCommonButtons();
    // The nearest-facility buttons' command and state, once the card added its buttons.
    void wirePointMapButtons();

private:
    void formLoad();
    void formActivate();
    bool formQueryUnload();
    void formUnload();
    void textGotFocus(int index);
    void textKeyDown(int index, int& key);
    void textDblClickDefault(int index);
    void numberGotFocus(int index);
    void numberKeyDown(int index, int& key);
    void numberDblClickDefault(int index);
    void keyTextKeyDown(int index, int& key);
    void keyNumberKeyDown(int index, int& key);
    void setupFactorGrid();
    void factorGridLeaveCell(int col, int row, int newCol, int newRow);
    void openFactorPickList(int col, int row);
    // ShiftHoseiRows: rows from `from` one down (insert) or up (delete), codes and rates of 0 as empty cells.
    void ShiftHoseiRows(int from, bool insert);
    void setupListGrid();
    void loadCase(const std::string& caseName, double caseNumber);
    void openRowCase(int row);
    void setToolAvailable(const std::string& id, bool on);
    void openCodeList(int box);
    void openPickList(const PickRule& rule);
    const PickRule* pickRuleOf(int box) const;
    void writePick(const PickRule& rule, const std::string& item);

    CardSpec spec_;
    forms::Form* caller_ = nullptr;
    int pickTarget_ = -1;
    bool askRowDelete_ = true;
    bool listSearched_ = false;
    int currentPanel_ = 0;
    bool activated_ = false;
    bool viewingLocked_ = true;
    std::string tochiSetting_, tatemonoSetting_;
    std::unique_ptr<masters::ui::frmListBox> list_;
    std::unique_ptr<masters::ui::frmListBox_KAN> listKan_;
    std::unique_ptr<core::ClsIME> ime_;
    std::unique_ptr<forms::Form> supplement_;
    std::unique_ptr<forms::Form> sheet_;
    std::map<std::string, std::function<void()>> commands_;
};

// T01CardClosing .. T03CardClosing: 0 while the card of the kind is loaded, 1 once its unload has
// begun (its leasehold supplement unloads for real only then).
struct CardClosingFlags {
    int T01CardClosing = 0;
    int T02CardClosing = 0;
    int T03CardClosing = 0;
};
CardClosingFlags& cardClosing();
int& cardClosingFlag(int kind);

}  // namespace cases
