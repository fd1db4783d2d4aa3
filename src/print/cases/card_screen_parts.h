// What the case-card print screens of the three series share: SO_PRN_02 (general), SO_PRN_04 (large
// factory) and SO_PRN_06 (golf course). Each screen keeps its own controls, whose names, order and
// stored keys are the screen's, and hands them here with a table of what differs between the series:
// the options kept in the program's Kelmar.ini [screen name], the per-case list of one kind's adopted
// cases and the two print runs to the preview, one PDF ("事例.pdf", or "<標準地番号>の事例.pdf" per land)
// or the printer, each land starting on a front page when duplex is on.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace print {

// One mark column of the land grid.
struct CardColumn {
    int col;
    const char* head;   // the heading of the mark column
    const char* label;  // "ID_" + label + "全てﾁｪｯｸOn" marks the column
};

// One case kind of the case tab.
struct CardKind {
    const char* kind;    // the case kind's caption
    const char* master;  // its case database
    bool cards;          // published-price cards (else transaction cases)
    const char* head;    // the heading of the mark column 11
    // The land kind a published-price kind's cards print for, where its sheet takes one.
    const char* landKind = nullptr;
};

// The land grid's columns and the case grid's columns, the same on every series' screen.
namespace card_cols {
constexpr int kColOn = 1, kColOff = 2, kColSeq = 3, kColNumber = 4, kColKind = 5, kColClass = 6, kColFirstCard = 7;
constexpr int kCaseName = 3, kCaseNumber = 4, kCaseLands = 10, kCaseFirstMark = 11, kCaseLast = 12;
}  // namespace card_cols

// The controls the shared routines work on, as the screen names them.
struct CardControls {
    forms::Form& form;
    forms::Grid& vaSpread1;
    forms::Grid& vaSpread2;
    forms::ComboBox& Combo1;
    forms::CheckBox& SSCheck10;
    forms::Frame& binding;  // the binding-side frame (Frame1), shown while duplex is on
    forms::ControlArray<forms::OptionButton>& Option1;
    forms::NumberBox& quality;  // the PDF quality (ImNumber2(0) / imNumber2(0))
    forms::Label& Text1;
    forms::ProgressMeter& CSMeter1;
};

// Every control of a case-card screen, as the screen names them, for the layout both tabs share.
struct CardScreenControls {
    forms::Form& form;
    forms::Panel& Picture3;
    forms::ControlArray<forms::Panel>& SSPanel2;
    forms::ControlArray<forms::TextBox>& ImText2;
    forms::ControlArray<forms::Button>& SSCommand1;
    forms::ControlArray<forms::Panel>& SSPanel1;
    forms::Grid& vaSpread1;
    forms::Grid& vaSpread2;
    forms::ControlArray<forms::Label>& Label1;
    forms::ComboBox& Combo1;
    forms::ControlArray<forms::Button>& CSCmdBtn1;
    forms::CheckBox& SSCheck10;
    // The binding-side frame: a screen's single Frame1 or the element Frame1(0) it makes here.
    std::function<forms::Frame&()> Frame1;
    forms::ControlArray<forms::OptionButton>& Option1;
    forms::Frame& Frame2;
    forms::ControlArray<forms::NumberBox>& quality;  // ImNumber2 / imNumber2
    forms::Panel& Picture2;
    forms::Panel& Picture1;
    forms::Label& Text1;
    forms::ProgressMeter& CSMeter1;
    forms::Toolbar& SSActiveToolBars1;
};

// What the layout's controls call in the screen.
struct CardScreenEvents {
    std::function<void(int index)> selectTab;
    std::function<void(int col, int row)> landClick, caseClick;
    std::function<void(int index)> button;  // CSCmdBtn1
    std::function<bool(int col, int row)> locked;  // a land cell that takes no mark
    std::function<void(const std::string& id)> command;  // the tool bar's
};

// How one series' screen looks where the series differ.
struct CardLook {
    int legendWidth;
    const char* bindings[2];  // the captions of Option1(0) and Option1(1)
    // The case grid's headings, column 0 on, before a kind is called (nullptr: none).
    const char* caseHeads[13];
    // The PDF quality frame shows only for the kinds whose cards carry photographs.
    bool qualityByKind;
};

// Lays out both tabs, the options and the tool bar: the land grid's mark columns and their tool-bar
// commands, the legend in rows of three.
void BuildCardScreen(const CardScreenControls& c, const std::vector<CardColumn>& columns,
                     const std::vector<const char*>& legend, int lastColumn, const CardLook& look,
                     const CardScreenEvents& on);

// What differs between the series' screens.
struct CardTable {
    const char* section;  // the Kelmar.ini section: the screen's name
    int lastColumn;       // the land grid's last mark column
    std::vector<CardKind> kinds;
    int caseLastMark;  // the case grid's mark columns run from 11 to this one
    // The icon of the request for a mark when nothing is marked.
    int noMarkIcon;
    // A run counts the pages it opens from 0 again.
    bool restartsPageCount;
    // The registry's 宅地区分 the land grid lists, and whether it shows their 評価 (Ａ / Ｉ).
    int kindMin, kindMax;
    bool showsClass;
};

// The screen's print state and its callbacks into the run.
struct CardRun {
    int printMode;  // 0 printer, 1 preview, 2 PDF
    // The land tab's PDF choice (1 one file, 0 one per land) and folder, as the screen has them when
    // the run's print check lets it go on (the folder may be asked for then).
    const short& pdfKbn;
    const std::string& pdfFolder;
    const std::function<void()>& between;  // after each printed card (tests act between cards)
    // The words after the land's number in the progress line while column col of row prints; none
    // where the column prints no card (its marks stay).
    std::function<std::optional<std::string>(int col, int row)> landStatus;
    // Prints the card of a marked cell; answers the pages it added.
    std::function<int(int col, int row, const std::string& land, int duplex, int binding)> printLand;
    // The words after the case's key in the progress line, and the printer of a marked case.
    std::function<std::string(const CardKind& kind)> caseStatus;
    std::function<void(const CardKind& kind, int row, const std::string& name, double number, const std::string& lands)>
        printCase;
    std::function<void(int duplex)> blank;  // the blank page before a land of the front side
};

const CardKind* CardKindOf(const CardTable& t, const std::string& caption);

// The screen's load (the options, the title line, the tabs), its first activation (LOAD_SO_02) and
// its unload (the options kept); the findings of an earlier run are forgotten on load.
void WireCardScreen(forms::Form& f, bool& activatedOnce, std::function<void()> load, std::function<void()> lands,
                    std::function<void()> unload);

// The case key a land's report page keeps in a slot: 文字(1, text) and 実数(1, number); with method,
// also the page's 算定方法. False when the page database or the land's row is missing.
bool CardSlotKey(const std::string& page, const std::string& land, int text, int number, std::string& name,
                 double& caseNumber, int* method = nullptr);
// 土地区分 of a transaction case in the master at path; -1 when the master or the case is missing.
int CardCaseDivision(const std::string& path, const std::string& name, double number);

// The tab buttons: the shown one in the series' colour.
void SelectCardTab(forms::ControlArray<forms::Panel>& SSPanel1, forms::ControlArray<forms::Button>& SSCommand1, int index,
                   forms::Color colour);

// The land grid (LOAD_SO_02): the registry's lands of the series' kinds whose 借地権 is set, every card
// cell unmarked, then the screen's locks over the listed numbers (row 1 first).
void LoadCardLands(const CardControls& c, const CardTable& t,
                   const std::function<void(const std::vector<std::string>& numbers)>& lock);
// A click in the land grid: On / Off mark or clear the row's cards through markCell; on a card cell,
// the screen's refusal where the cell takes no mark.
void ClickCardLand(const CardControls& c, const CardTable& t, int col, int row,
                   const std::function<void(int col, int row)>& markCell,
                   const std::function<void(int col, int row)>& refuse);
// A click in the case grid: On / Off mark or clear the row's shown, unlocked mark columns.
void ClickCardCase(const CardControls& c, int col, int row);
// CSCmdBtn1: 2 / 3 mark or clear every land, 5 / 6 the selected columns, 4 calls the case list,
// 0 / 1 clear or mark every case.
void PressCardButton(const CardControls& c, const CardTable& t, int index,
                     const std::function<void(int col, int row)>& markCell, const std::function<void()>& callCases);

// The tool bar's commands: back, the printer options and the printer run, the preview, the PDF file
// (one chosen path on the case tab, the PDF dialog's folder on the land tab) and the column commands.
struct CardCommands {
    int& printMode;
    short& pdfKbn;
    std::string& pdfFolder;
    int tab;
    const std::vector<CardColumn>& columns;
    std::function<void(const std::string& id)> again;  // the screen's own handler
    std::function<bool()> main;                         // PRN_MAIN
    std::function<void()> preview;
    std::function<void(int col, bool on)> markColumn;
};
void RunCardCommand(forms::Form& f, const std::string& id, const CardCommands& k);
// The preview run; a finished run clears the progress line.
void PreviewCards(int& printMode, forms::Label& Text1, const std::function<bool()>& main);

// The options of Kelmar.ini [section]: the keys stay as stored settings have them.
void LoadCardOptions(const CardControls& c, const CardTable& t);
void SaveCardOptions(const CardControls& c, const CardTable& t);

// The case grid's headings for a kind (a transaction kind or published-price cards).
void SetCaseHeads(forms::Grid& h, const CardKind* kind);
// The adopted cases of the kind in the case grid, with the lands adopting each: JIREI_LOAD_SAIYO of
// every series' screen, its rows (JIREI_ROW_SET) written here.
void LoadAdoptedCases(const CardControls& c, const CardTable& t, const std::string& kind);

// The print run of the shown tab (PRN_MAIN; false when refused before printing) and the case tab's
// run (PRN_MAIN2).
bool RunCardPrint(const CardControls& c, const CardTable& t, int tab, const CardRun& run);
// `replacesPdf`: the chosen PDF file is deleted first (once the print check has passed).
bool RunCaseCardPrint(const CardControls& c, const CardTable& t, const CardRun& run, bool replacesPdf = false);
// A blank landscape page (PRN_NULL): the back of a land's last sheet.
void PrintBlankCardPage(int printMode, int duplex);

// True when a land's row has a marked card cell.
bool CardRowHasMark(const CardControls& c, const CardTable& t, int row);

}  // namespace print
