// The report-sheet shell: what every input page of a report series shares. A page shows the values
// of one standard land at a time, lists the lands of its series in a left-hand pane, moves between
// lands and pages, opens pick lists, the sentence editor and case cards, and writes its values back
// to its own page database ("SO_03.MDB" ...) before it shows another land or closes.
//
// A page is a class deriving from SheetPage (the ReportSheet contract of the three series). It
// hands the shell its differences as data (SheetTraits:
// database, stored index ranges, long texts, check boxes forced off, after-load steps, font boxes,
// pick lists, Enter order, price symbols) and overrides only the hooks it needs (defaults, lock pass,
// case re-copy, arithmetic). See README.md, "Writing a page".
//
//   class SO_04 : public sheets::SheetPage {
//   public:
//       SO_04() : SheetPage(traits()) { buildLayout(); finishWindow(); }
//   protected:
//       void recalculate() override { KEISAN_SO_04_1(); }
//   };
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"
#include "store/page_values.h"
#include "store/navigation.h"
#include "store/ui/land_list_host.h"

namespace masters::ui {
class frmListBox;
}
namespace dao {
class Database;
}
namespace store {
struct LoadedPage;
}  // namespace store

namespace sheets {

// The series a page belongs to: its navigator and its page menu.
enum class Series { General, LargeFactory, Golf };

// What runs after a load, in the order the page lists them (also after a load that found no row).
enum class AfterLoad {
    CopyCases,   // copyAdoptedCases(): the adopted cases again from their databases
    Calculate,   // recalculate(): the page's arithmetic
    LockPass,    // lockPass(): adopted slots read-only
    PageMenu,    // the page tools that apply to the land (SOU_SOUZO.EnablePageMenu...)
    MapRefresh,  // RefreshMapWindow
};

// A box of the page: 'T' ImText1, 'N' ImNumber1; index -1 = nowhere.
struct BoxRef {
    char array = 'N';  // 'T' ImText1, 'N' ImNumber1, '2' ImNumber2
    int index = -1;
};

// Enter in `from` moves the focus to `to` (index -1: the focus stays).
struct EnterMove {
    BoxRef from;
    BoxRef to;
};

// A text box whose focus opens master list `list` of the pick list; a pick writes the item and
// moves the focus to `next` (the box itself when next.index is -1 and next.array is 'T').
struct PickBox {
    int box;
    int list;
    BoxRef next{'T', -1};
    bool registers = false;  // a typed text is added to the master when it is a free-text list
};

// The items a box's pick list shows instead of a master; its PickBox gives the next box and list 0.
struct FixedList {
    int box;
    std::vector<std::string> items;
    // Items read when the box gets the focus (nullopt: no list, the reader said why).
    std::function<std::optional<std::vector<std::string>>()> fill = nullptr;
    forms::Color backColor = 0x808000;
};

// A long text box with a byte limit: over it, MsgPanel(panel) says "文字数がオーバーしています。"
// (the text is kept whole).
struct LongText {
    int box;
    int panel;
    int limitBytes;
    int lineChars = 0;  // the full-width characters a line holds, as the note beside it says
};

// A long text box that the font switch resizes (twips).
struct FontBox {
    int box;
    int normalWidth, normalHeight;
    int largeWidth, largeHeight;
};

// A price-symbol tool: inserts `text` at the caret of the page's symbol boxes.
struct SymbolTool {
    const char* id;
    const char* text;
};

// A number box whose display format or range is its page's own where the page is built on another
// (the large-factory pages on the general ones): format "" keeps the format, range 0 the range.
struct NumberBoxSpec {
    const char* array;   // "ImNumber1", "ImNumber2"
    int index;
    const char* format;
    double range;        // the box takes -range to range
};

// An adopted case's key on a page: its 管理名 in ImText1(text), its 管理番号 in ImNumber1(number).
// `what` names the case on the page ("ｂ事例", "公示地"), `master` the case master that holds it.
struct AdoptedKey {
    int text;
    int number;
    std::string what;
    std::string master;
};

// Where a stored value of the page comes from: a control, or a cell of a grid (what the user typed or
// chose there goes with the value: forms::Control::typedOrChosen).
struct BoxSource {
    forms::Control* control = nullptr;
    forms::Grid* grid = nullptr;
    int col = 0, row = 0;
    bool typedOrChosen() const;
    void setTypedOrChosen(bool on) const;
};
using BoxSources = std::map<store::BoxKey, BoxSource>;

// What a save of a land writes: its values, what it tells the land's record of what was typed or
// chosen (store/page_entries.h), and whether there is anything to write at all (a land shown as
// stored and left as it was: nothing).
struct PageWrite {
    store::PageValues values;
    store::EntryUpdate entries;
    bool needed = true;
};

struct SheetTraits {
    const char* formName = "";   // "SO_03": the window, "SO_03.MDB", the Kelmar.ini section
    const char* caption = "";    // "取引事例比較法"
    Series series = Series::General;

    // Stored ranges (the upsert rule: every control of a range gets its row on every save).
    int numberFirst = 1, numberLast = 0;  // ImNumber1 under 頁番号 1 (実数テーブル)
    int checkFirst = 0, checkLast = -1;   // SSCheck1 under 頁番号 2
    std::vector<int> checksOffOnLoad;     // SSCheck1 boxes a load always leaves unticked
    int chkFirst = 0, chkLast = -1;       // Chk under 頁番号 3
    int textFirst = 1, textLast = 0;      // ImText1 under 頁番号 1 (文字テーブル)
    std::vector<int> memoTexts;           // ImText1 boxes kept in メモテーブル instead
    int hintLabels = 0;                   // Label2(0 .. n-1) emptied at the start of every load
    std::vector<AfterLoad> afterLoad;

    // Window differences.
    int leaseholdFilter = 0;              // ListLeaseholdFilter set on load
    int leaseholdFilterSlot = 0;          // when not 0: the filter is 2 when this Set01Options slot is 1, else 0
    std::vector<LongText> longTexts;
    std::vector<const char*> tabs;        // captions of cmdPage(i), one per stacked sub-page
    std::vector<FontBox> fontBoxes;       // empty: the page has no font switch
    std::vector<PickBox> pickBoxes;
    std::vector<FixedList> fixedLists;
    std::vector<EnterMove> enterMoves;    // Enter exceptions; other text boxes keep the focus,
                                          // other number boxes go to the next index
    bool enterAsTab = false;              // Enter outside a multi-line box moves on in tab order instead
    std::vector<int> symbolBoxes;         // ImText1 boxes that take price symbols
    std::vector<SymbolTool> symbols;      // the tools of "ID_価格記号挿入"
    bool clipboardTools = true;           // "ID_コピー", "ID_貼り付け"
    bool cutTool = false;                 // "ID_切り取り"
    bool mapTool = false;                 // "ID_地図表示" (and RefreshMapWindow)
    int directPrintPage = 0;              // the series' direct print ("ID_S-2-1印刷", "ID_F-2-1印刷", ...)
                                          // sets DirectPrintPage to it; 0 = no such tool
    // The survey sheets' bars: the menus "ﾌｧｲﾙ(&F)", "メニュー(&M)" (the page tools) and "ツール(&T)" (the
    // sheet adds that menu and its restore and copy tools) over one button band.
    bool surveyBars = false;
    // The Kelmar.ini section of the land list's column layout (the survey sheets keep their own).
    const char* listColumnsSection = "Hyoka";
    // Closing with the land list pane invisible writes no list width (the survey sheets); else its width, 0 then.
    bool listWidthOnlyWhenShown = false;
    // Page tools whose caption is not their id without "ID_" (id, caption): the numbers the series'
    // printed pages carry.
    std::vector<std::pair<std::string_view, std::string_view>> pageCaptions;
    // Boxes whose format or range differ from what the page's layout gives them.
    std::vector<NumberBoxSpec> numberBoxes;
    // The keys of the cases the page adopts (pages with case slots give theirs by their slots).
    std::vector<AdoptedKey> adoptedKeys;
};

class SheetPage : public forms::Form, public SOU_SOUZO::SeriesWindow, public SOU_SOUZO::LandListHost {
public:
    ~SheetPage() override;

    // --- window anatomy (names fixed on every page) ---
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Splitter Spt{*this, "Spt"};
    forms::Panel PanLeft{*this, "PanLeft"};
    forms::Panel PanRight{*this, "PanRight"};
    forms::ControlArray<forms::Button> PanSearchDisp{*this, "PanSearchDisp"};  // (2) "最新表示  "
    forms::Label Line3{*this, "Line3"};
    forms::Grid Spd{*this, "Spd"};                      // the standard-land list
    forms::Panel SSPanel1{*this, "SSPanel1"};           // header
    forms::Label LabelTop{*this, "LabelTop"};
    forms::Button cmdHyotaku{*this, "cmdHyotaku"};      // "標準宅地調書へ"
    forms::Panel SSPanelTop{*this, "SSPanelTop"};       // tab row
    forms::ControlArray<forms::Button> cmdPage{*this, "cmdPage"};
    forms::Picture ImageTop{*this, "ImageTop"};
    forms::ScrollPanel SSScrollMain{*this, "SSScrollMain"};
    forms::ControlArray<forms::Panel> sspPage{*this, "sspPage"};  // stacked sub-pages

    // --- values (index 0 of ImNumber1 / ImText1 is the header: 整理番号, 標準地番号) ---
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::CheckBox> SSCheck1{*this, "SSCheck1"};
    forms::ControlArray<forms::CheckBox> Chk{*this, "Chk"};
    forms::ControlArray<forms::NumberBox> ImNumber2{*this, "ImNumber2"};  // display copies, not stored
    forms::ControlArray<forms::Panel> MsgPanel{*this, "MsgPanel"};        // warnings under long texts
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};            // captions ((4) "整理番号")
    forms::ControlArray<forms::Label> Label2{*this, "Label2"};            // per-case hints, legends
    forms::CheckBox FontCheck{*this, "FontCheck"};                        // "フォント[大]"
    forms::Label GoneCaseLine{*this, "GoneCaseLine"};                     // names the adopted cases gone

    // --- public routines of every page ---
    // Opens the page for the land in its header (empty from the main menu). A page whose list is
    // empty closes again at once (the main menu comes back).
    void Disp(forms::Form* caller) override;
    // The header from the registry (整理番号, 標準地番号, LabelTop).
    virtual void DATA_GET_SO_02(const std::string& number);
    // Clears ImNumber1 from firstNumber and ImText1 from firstText, every check box and hint label,
    // then the page's defaults and its lock pass. (1, 1) keeps the header.
    virtual void DATA_CLA(int firstNumber, int firstText);
    // Loads the land's values (only the rows that exist; the caller clears first), then runs the
    // after-load steps. A blank number does nothing.
    void DATA_GET(const std::string& number);
    // Saves every control of the stored ranges for the land (one upsert each, one transaction).
    // A blank number does nothing. Errors reach the caller; nothing is half saved.
    void DATA_PUT(const std::string& number);
    // Refills the side list and reopens the land of the header.
    void Pus_LoadDataList() override;
    // Font switch: "1" large, anything else normal.
    void ZpfFont_Cenge(const std::string& value);
    // The item picked in the page's pick list.
    void pr_fmListBox_ListEnter(const std::string& text);
    // Moves the focus after Enter by the page's Enter table.
    void NEXT_KeyPress();
    // The tool-bar command dispatcher (RunToolCommand); also `<page>.ToolbarCommand`.
    void ToolbarCommand(const std::string& id);
    void RunToolCommand(const std::string& id) { ToolbarCommand(id); }

    // --- shell routines ---
    void InitSheetWindow();
    void ShowListPane();
    void SetListPaneWidth(bool show);
    // Shows the land of a list row; the land on show is saved first unless `saveShown` is false (a
    // run that could not store what the screen holds goes back without writing it).
    void OpenListRow(int row, bool saveShown = true);
    void StepStandardLand(const std::string& direction);  // "LOAD_BACK" / "LOAD_NEXT"
    // The list row a step lands on, or 0 after telling that the list ends there.
    int NeighbourListRow(const std::string& direction);
    // MoveInList: the same step under the name the tool commands use.
    void MoveInList(const std::string& direction) { StepStandardLand(direction); }
    // ShowStandardLandList: the list pane shown ("ID_一覧表示").
    void ShowStandardLandList();
    void ArrangeSplitter();
    void ArrangePanes();
    void SelectPageTab(int index);
    // The same routines under the names the large-factory and golf series use.
    void ScrollToSection(int index) { SelectPageTab(index); }
    void MoveToListRow(int row) { OpenListRow(row); }
    void ApplyListPaneSetting() { ShowListPane(); }
    // And under the names the golf-course pages use.
    void ZpfInitPage() { InitSheetWindow(); }
    void ZpfInitListPane() { ShowListPane(); }
    void ZpfSetListWidth(bool show) { SetListPaneWidth(show); }
    void ZpfArrangePanes() { ArrangePanes(); }
    void ZpfFitSplitter() { ArrangeSplitter(); }
    void ZpfStepList(const std::string& direction) { StepStandardLand(direction); }
    void ZpfLoadListRow(int row) { OpenListRow(row); }
    void ZpfToolCommand(const std::string& id) { ToolbarCommand(id); }
    void HidePickList();
    // The open map window (FrmMapDisp): the land is saved and the map lists and redraws it
    // (FrmMapDisp.RefreshData).
    void RefreshMapWindow();
    void ZpfHidePickList() { HidePickList(); }
    void ZpfRefreshMap() { RefreshMapWindow(); }
    // Hides the list pane ("ID_一覧非表示").
    void HideListPane();

    // Case-slot buttons (cmdOpen): hands the slot's case to the transaction card of `kind` (1 general,
    // through CardOpenCaseName / CardOpenCaseNumber, which are cases::caseState().CurrentCaseT01 ..
    // 2 large factory, 3 golf course): "先に事例を代入してください。" for an empty key; otherwise the land
    // is saved, the card shows the case with this page as its caller, SheetReturnFlag = 1 and the page
    // hides; when the card closes the page is activated again and reloads the land.
    void OpenCaseCard(int kind, const std::string& caseName, double caseNumber);
    // The sentence button: the sentence editor (SOU_BUN) on library `key` for ImText1(box), through
    // SentenceRequest (masters::sentencePick()).
    void OpenSentenceEditor(const std::string& key, int box);

    // DATA_PUT with more writes of the page inside the same transaction (rows of the page's grids
    // the save moves along with its boxes): all of it is stored or none. Errors reach the caller.
    void writePage(const std::string& number, const std::function<void(dao::Database&)>& alsoInside);
    // What a save of the screen would store (the page's results brought up to date first); with
    // `boxes`, where each value comes from.
    store::PageValues screenValues(BoxSources* boxes = nullptr);
    // What a save of the land writes of the screen (its values as changedValues gives them for the
    // land shown) and what it tells the land's record: each box the user typed or chose, and each
    // holding what looks like an entry and is none.
    PageWrite pageWrite(const std::string& number);
    // Marks a page that a tool loads unseen as its record buffer (a restore fills it and takes
    // screenValues()): unloading it saves no screen settings and runs no page navigation, so the
    // page the user has open stays in front. Call before Load.
    void UseAsRecordBuffer() { recordBuffer_ = true; }
    // What a save of the land shown writes: its screen values but the texts the page showed as it
    // loaded the land that are still as shown (they stay as stored).
    store::PageValues changedValues();
    // Saves the land shown, silently; false (after saying why) when the save failed.
    bool SaveShownLand();
    // The land whose values the controls hold ("" before the first load).
    const std::string& shownLand() const { return shownLand_; }
    // The land whose values the controls hold against the one the header names (and the list's
    // current row, while the list shows).
    std::optional<RecordOnScreen> recordOnScreen() const override;
    const SheetTraits& traits() const { return traits_; }
    int PickTarget() const { return pickTarget_; }
    bool activated() const { return activated_; }
    forms::Form* caller() const { return caller_; }
    masters::ui::frmListBox* pickList() const { return pickList_.get(); }
    // The box with the keyboard focus among ImText1 (-1 when another control has it).
    int activeTextBox() const;
    // The case whose 管理名 ImText1(textBox) holds is not in its case master (deleted since it was
    // adopted, or a key typed by hand that names no case). It keeps its key and the figures beside
    // it, which are the page's own (not locked); the page shows its key boxes red with a tooltip and
    // names it in the line under the header, and the report check names it before every output.
    bool adoptedCaseGone(int textBox) const;

protected:
    explicit SheetPage(SheetTraits traits);

    // The visible columns of the land list its pane always shows whole (0: the saved width rules).
    int listPaneColumns_ = 0;
    // The land list as last filled held no land, which its filling said (Pus_LoadDataList).
    bool listSaidEmpty_ = false;

    // Call at the end of the page's constructor: tool bar, list pane, header, tabs and the events of
    // the value arrays (the page has added its controls by then).
    void finishWindow();
    // The body row of a sub-page (what the page lays out goes into sspPage(i)).
    forms::Panel& subPage(int i) { return sspPage[i]; }
    // A figure typed into a box the page works out (a price, a net income) sets the regional
    // differential it implies, so the figure worked out again is the one typed: the differential
    // box takes it (saying which differential of the user's it replaced), and the typed figure is
    // the differential's from here on.
    void takeImpliedDifferential(forms::NumberBox& typed, forms::NumberBox& differential, double implied);

    // --- page hooks ---
    virtual void setDefaults() {}                               // DATA_CLA: the page's defaults
    virtual void lockPass() {}                                  // adopted slots read-only
    virtual void copyAdoptedCases() {}                          // after-load CopyCases
    virtual void recalculate() {}                               // the page's arithmetic
    virtual void putExtra(store::PageValues&) {}                // grids, head fields
    virtual void getExtra(const store::LoadedPage&) {}
    // A save: before it gathers the values (the page brings its results up to date, so what is
    // stored agrees with its inputs) and after its own database was written (values kept elsewhere).
    virtual void beforePut() {}
    // The values of the controls as a save takes them (no step run first); with `boxes`, where each
    // value comes from.
    store::PageValues collectValues(BoxSources* boxes = nullptr);
    // What putExtra stores, with the box it comes from (the mark of what the user typed or chose goes
    // with the value): a figure, a tick or option (1 or 0), a text or memo, a head field, a grid's
    // cell.
    void put(store::PageValues& v, store::ValueKey key, forms::NumberBox& box);
    void put(store::PageValues& v, store::ValueKey key, std::optional<double> value, forms::Control& box);
    void putText(store::PageValues& v, store::ValueKey key, forms::TextBox& box, bool memo = false);
    void putHead(store::PageValues& v, const std::string& field, const dao::Variant& value, forms::Control& box);
    void putHead(store::PageValues& v, const std::string& field, const dao::Variant& value, forms::Grid& grid, int col,
                 int row);
    void put(store::PageValues& v, store::ValueKey key, std::optional<double> value, forms::Grid& grid, int col, int row);
    // A 0 the user typed into a box of `boxes` (ImNumber1) that a load showed as 0 for an empty value:
    // put back into what a save writes, which drops it as unchanged otherwise.
    void keepTypedZeros(store::PageValues& changed, const std::vector<int>& boxes);
    virtual void afterPut(const std::string& number) {}
    // What a save of a land the page holds a row for leaves as stored, of the values changed since
    // the load (a value the page shows anew but that belongs with another one left as it was).
    virtual void holdBack(store::PageValues& changed) {}
    // DATA_GET has loaded a land and done its after-load steps.
    virtual void loaded() {}
    // A text box the user changed (after the long-text check).
    virtual void textChange(int index) {}
    virtual void textFocused(int index) {}                      // a text box took the focus (tools shown for it)
    // Enter in ImNumber1(i): the page's arithmetic for that box (the shell then calls NEXT_KeyPress).
    virtual void numberEnter(int index) { recalculate(); }
    // A page tool the shell does not know (true when handled).
    virtual bool pageCommand(const std::string& id) { return false; }
    // A click on SSCheck1(i) / Chk(i) by the user (the pick list is hidden already).
    virtual void checkClicked(int index) {}
    virtual void chkClicked(int index) {}
    // Form_Load of the page (its own dialogs, loaded hidden).
    virtual void pageLoad() {}
    // After a land was loaded at the first activation (DISP_INIT and the like).
    virtual void firstActivation() {}
    // Before the page unloads (its own dialogs).
    virtual void pageUnload() {}
    // A pick of the page's pick list while the page opened it for `target` (a list opened by a button,
    // 1000 and the like): true when the page took the line. The shell handles the text boxes' lists.
    virtual bool pageListEnter(int target, const std::string& text) { return false; }
    // The master list a PickBox opens and registers into now (a page whose list follows its state).
    virtual int pickListNumber(int box, int list) const { return list; }
    // Pages with pick lists of their own hide them here; HidePickList calls it.
    virtual void hidePageLists() {}
    // Marks the page's pick list as opened for `target` (PickTarget).
    void setPickTarget(int target) { pickTarget_ = target; }
    // The keys of the cases the page adopts.
    virtual std::vector<AdoptedKey> adoptedKeys() const { return traits_.adoptedKeys; }
    // What a copy of an adopted case from `master` found of the key (name, number): a key it does
    // not hold stays in its boxes, gone, until a copy finds it or the land changes.
    void caseLookedUp(const std::string& master, const std::string& name, double number, bool found);
    // The gone cases shown (their key boxes and the line under the header) as the boxes hold them
    // now: after every copy, clear or move of a key; every lock pass of a page ends with it.
    void showGoneCases();
    // Loads of a run over many lands whose screen is replaced at the end: the page menu and the map
    // are left as they are while it is set.
    bool quietLoads_ = false;
    // While set, DATA_GET takes the land's page from these pages read beforehand, or reads it through
    // this open database (a run over every land reads the page once instead of land by land).
    std::map<std::string, store::LoadedPage>* preloadedPages_ = nullptr;
    dao::Database* heldPageDatabase_ = nullptr;
    // Focuses a box of the page (nothing for index -1 or a missing box).
    void focusBox(const BoxRef& box);

    // A run over every land of the list (the bulk 不適用 commands): each land is loaded, `mark` sets
    // what the run changes on the screen, and all lands are written in one transaction at the end, so
    // a failure writes none of them and says so. The land shown before is shown again (unsaved after a
    // failure). True when the lands were stored.
    bool MarkEveryLand(const std::function<void()>& mark);

    // Tools the page offers; a tool without a command stays disabled.
    void setCommandAvailable(const std::string& id, bool on);

private:
    void buildToolbar();
    void buildFrame();
    void formLoad();
    void formActivate();
    void formQueryUnload(bool& cancel);
    void formUnload();
    void textGotFocus(int index);
    void textKeyDown(int index, int& key);
    void numberKeyDown(int index, int& key);
    // A figure left by Tab, a click or any other move is worked out as Enter works it out, and
    // so is the one being typed when a command runs (the forms leave its box first): screen, save
    // and print never differ.
    void numberLeft(int index);
    int enteredBox_ = -1;  // the box whose Enter has just worked it out
    void textChanged(int index);
    void registerTypedText(int index);
    void checkLongText(int index);
    void insertSymbol(const std::string& id);
    void nextFrom(const BoxRef& from);
    // Where Enter (and Tab) go from a box by the page's table; nullptr: the page says nothing.
    forms::Control* enterTarget(const forms::Control& from) const;
    // The same by the page's table alone (also where Enter moves as Tab does).
    forms::Control* orderTarget(const forms::Control& from) const;
    void stepWithoutList(bool forward);
    void leavePage(int target);
    void afterLoadSteps();
    void reapplyUnavailableTools();

    // Each box of the page as a stored record says of it: typed or chosen, or none of the user's
    // (a land without a record: as its values look).
    void showEntryMarks(const store::LoadedPage& page);
    // What the save tells the land's record of every box of the page (`full` what the screen holds).
    // What the save tells the land's record of every box of the page: `full` what the screen holds,
    // `written` what the save writes (a box it leaves keeps its stored value).
    // `held` gets what the boxes hold once the save is done.
    store::EntryUpdate entryUpdate(const store::PageValues& full, const store::PageValues& written,
                                   const BoxSources& boxes, store::PageValues& held) const;

    SheetTraits traits_;
    BoxSources* collecting_ = nullptr;
    forms::Form* caller_ = nullptr;
    int pickTarget_ = -1;
    bool activated_ = false;
    bool recordBuffer_ = false;
    bool listFilling_ = false;
    std::string shownLand_;
    // What the page showed of the stored texts of shownLand_ as it loaded it, brought up to date by
    // each save; null for a land with no row.
    std::unique_ptr<store::PageValues> asLoaded_;
    // The record of shownLand_ as stored (null: none), and its values as stored (null: no row), both
    // brought up to date by each save.
    std::unique_ptr<store::EntryRecord> loadedEntries_;
    std::unique_ptr<store::PageValues> storedValues_;
    std::unique_ptr<masters::ui::frmListBox> pickList_;
    std::vector<std::string> unavailableTools_;
    // (master, 管理名, 管理番号) of the adopted cases found gone on the land shown.
    std::set<std::tuple<std::string, std::string, double>> goneCases_;
};

}  // namespace sheets
