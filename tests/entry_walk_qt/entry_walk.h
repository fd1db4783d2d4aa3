// The entry walk: on a form shown on the real widgets, every enabled, visible box, number box,
// combo and grid cell is typed into as a user types (keys to whatever holds the focus, clicks to
// whatever stands at that point of the screen, the program's real message boxes answered) and left
// in each way a user leaves it. What Enter gives is the measure: every other way must leave every
// control of every loaded form holding what Enter leaves, with the same messages said; the value
// typed lands in the control typed into and in no other; after a message, a pick or a page
// change the next key reaches the control that shows the caret.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class QAbstractItemView;
class QLineEdit;
class QRect;
class QWidget;

namespace forms {
class Button;
class Control;
class Form;
}  // namespace forms
namespace every_form {
class PutAwayModals;
}
namespace forms::qt {
class QtUi;
}
namespace on_screen {
class RealBoxes;
}

namespace entry_walk {

// Control (or cell) and what it holds, in the forms' fixed order of controls.
using Snapshot = std::vector<std::pair<std::string, std::string>>;
// What every control of every loaded form holds, pick lists aside.
Snapshot snapshot();
// The controls (and cells) whose values differ.
std::vector<std::string> differing(const Snapshot& got, const Snapshot& want);
std::string valueIn(const Snapshot& s, const std::string& key);
// The figure a text reads as.
std::optional<double> figure(const std::string& text);
bool numberCell(int type);
// The widget that takes the keys of a control's widget (an editable combo's line edit).
QWidget* typingWidget(QWidget* w);
// Shown with room of its own (not in a pane drawn to nothing).
bool hasRoom(const QWidget* w);
bool within(const QWidget* w, const QWidget* outer);
// A widget as a fault line names it: its class, its name and its window's title.
std::string describe(const QWidget* w);
// The line edit of a grid's open cell editor (an editable drop-down's too); nullptr when none is open.
QLineEdit* openCellEditor(QAbstractItemView* view);
// The form's window made the active one, as a user brings it to the front, and the controls of the
// form a user can reach there: enabled, shown and with room of their own.
std::vector<forms::Control*> frontAndReachable(const forms::qt::QtUi& ui, forms::Form& form);
// The pick list in view, if any.
forms::Form* shownPickList();
// What a box keeps of a text typed into it, and the texts a control is typed with (figures it
// keeps whole, texts of digits).
std::string keptOf(const forms::Control& c, const std::string& text);
std::vector<std::string> valuesFor(forms::Control& c, int col, int row);
// The fields (boxes, drop-downs, grids, lists, ticks and options) of the window of the field a
// pick list serves that a user could click within `place` (the list's frame on the screen), the
// list itself aside when it is one of the form's own: a list stands over none.
std::vector<std::string> controlsUnder(const forms::qt::QtUi& ui, const forms::Control& served, const QRect& place,
                                       const forms::Control* list = nullptr);

// The boxes of a date as a form lays it out: a year box captioned 年 after an era box (none for a
// western year, which a month then follows), the month box captioned 月 and the day box captioned
// 日 after it where the date has them.
struct DateGroup {
    forms::Control* era = nullptr;
    forms::Control* year = nullptr;
    forms::Control* month = nullptr;
    forms::Control* day = nullptr;
};
std::vector<DateGroup> dateGroups(const forms::Form& form);
// Whether a control is one of the date's boxes.
bool ofDate(const DateGroup& g, const forms::Control* c);
// Whether a box holds a typed text it could not keep (a part held for its date, a figure beyond
// the box's range).
bool holdsTyping(const forms::Control& c);
// The cells of a grid that make a date: (col, row) of its era, year, month and day; col 0 where
// the date has no such part.
struct DateCellGroupRef {
    std::pair<int, int> era, year, month, day;
};
std::pair<int, int> partOf(const DateCellGroupRef& g, int part);
// What makes no date, typed into a box of one: the part, the text (keys of the keyboard's own
// where `keys`), what the box's message names, whether 2 goes into the month first, and the parts
// typed first (each taken: 昭和, 64, 1 before the day 8 that 昭和 never had). What the parts make
// together is judged as the date is left: Enter goes on through its later parts until it is.
struct NoDate {
    enum Part { Era, Year, Month, Day } part;
    const char* text;
    const char* named;
    bool february = false;
    bool keys = true;
    std::vector<std::pair<Part, const char*>> first = {};
};
const std::vector<NoDate>& datesThatDoNotExist();
forms::Control* partOf(const DateGroup& g, NoDate::Part part);

const char* partName(NoDate::Part part);
// What a date box did with a text that makes no date, typed and left by Enter, the messages said
// since: whether it holds the text for correction, and what is wrong (empty when it refused the
// text saying what it takes).
struct NoDateVerdict {
    bool held = false;
    std::string fault;
};
NoDateVerdict judgeNoDate(const forms::Control& box, const NoDate& d, const std::vector<std::string>& told);
// What differs, as a fault line says it: key 'now' (was 'before'), the first few.
std::string changes(const Snapshot& after, const Snapshot& before);
// The values of the boxes the user types into (the figures a screen works out left out).
Snapshot typedValues(const Snapshot& s, const forms::Form& form);
// The controls the wheel is turned over: entry boxes, drop-downs, ticks, options, lists, grids and
// tab strips, enabled and shown.
bool takesTheWheelTrial(const forms::Control& c);
// The focus moved into the control by the model, as Enter and Tab move it, from another field
// when it is there already (a click may have left it there); false when it cannot come.
bool focusByTheKeys(forms::Form& form, forms::Control& c);
// The positions of the scrolling areas around a widget, and whether one of them can still move the
// way the wheel turns (down for notches > 0).
std::vector<int> scrollPositions(const QWidget* w);
bool canScroll(const QWidget* w, int notches);

struct Counts {
    int targets = 0;  // boxes, combos and grid cells walked
    int trials = 0;   // values typed and left
};

class Walker {
public:
    Walker(every_form::PutAwayModals& ui, on_screen::RealBoxes& boxes) : ui_(ui), boxes_(boxes) {}
    // Walks every entry control of the form as it stands; `where` names the form and its state
    // in the faults noted.
    void walk(forms::Form& form, const std::string& where);
    // What was found, one line each ("SO_02: ImNumber1(6): ...").
    std::vector<std::string> faults;
    // Boxes whose Enter has a step of its own (a key looked up, an entry checked), one line each.
    std::vector<std::string> notes;
    Counts counts;

private:
    struct Target;
    struct Result;
    struct Reference;
    enum class Way { Enter, Tab, BackTab, ClickNext, ClickBackground, Button };
    void walkTarget(forms::Form& form, const Target& t);
    // A figure the walk typed and left in a box stays there when another box is typed into,
    // unless the box has turned grey (the screen works it out now) or something was said.
    void checkTypedKept(const Target& t, const std::string& typed, const Result& got, const Snapshot& from);
    void noteTypedLeft(const Target& t, const std::vector<std::string>& values);
    void retypeEach(forms::Form& form, const std::vector<Target>& targets);
    void walkPages(forms::Form& form);
    // `keepHeld`: what the parts of a date hold for the date stays (the user goes on to another part).
    bool reach(forms::Form& form, const Target& t, bool keepHeld = false);
    Result trial(forms::Form& form, const Target& t, const std::string& text, Way way, const Reference* ref,
                 bool paste = false);
    void compare(const Target& t, const std::string& how, const Result& got, const Reference& want);
    void afterPick(forms::Form& form, const Target& t);
    void checkFocusLanding(forms::Form& form);
    // The wheel turned over every control, with the focus elsewhere and with the focus by the keys.
    void wheelTrials(forms::Form& form);
    void wheelTrial(forms::Form& form, const Target& t, const std::string& how);
    void wheelOverCellDropDowns(forms::Form& form);
    // Dates that do not exist typed into every date box and left.
    void dateTrials(forms::Form& form);
    // From the form's first field the keys alone (Enter, or Tab) come to every box that takes
    // typing, or its form says how else they come to it.
    void keysPass(forms::Form& form, bool byTab, forms::Control* opening);
    void noDateTrial(forms::Form& form, const DateGroup& g, const NoDate& d);
    // 令和, the month 4 (and the day 30), then the year 1 (令和元年4月 never was) left by Enter: the
    // month clicked takes 5 without a word, and the date 令和元年5月 is taken.
    void partPutRightTrial(forms::Form& form, const DateGroup& g);
    // The same in a grid's cells that make a date.
    void noDateCellTrial(forms::Form& form, forms::Control& grid, const DateCellGroupRef& g, const NoDate& d);
    void partPutRightCellTrial(forms::Form& form, forms::Control& grid, const DateCellGroupRef& g);
    // Types a text into a cell of a date and leaves it by Enter, what the date's parts hold kept;
    // false when the cell cannot be typed into here or its form has gone.
    bool typeIntoCell(forms::Form& form, forms::Control& grid, std::pair<int, int> cell, const char* text);
    void checkListPlace(const Target& t);
    forms::Button* commandButton(forms::Form& form) const;
    void fault(const Target& t, const std::string& what);
    void clearPickLists(forms::Form& form, bool keepHeld = false);
    std::string where_;
    bool finishByTab_ = false;  // leaving after a click on the background by Tab (Enter has a step)
    std::map<std::string, int> faultsPer_;
    std::string walkedForm_;
    std::set<std::string> walked_;  // what was walked of the form in its earlier states
    std::set<std::string> listsPlaced_;  // the fields whose list's place was checked
    struct TypedLeft {
        forms::Control* control = nullptr;
        int col = 0, row = 0;
        std::string held;  // what the box showed as the walk left it
    };
    std::map<std::string, TypedLeft> typedLeft_;
    int recordsBefore_ = 0;  // the records the forms had shown as the trial began
    std::set<std::string> showsRecords_;  // the boxes whose Enter shows another record  // the figures the walk's typing left on the form, by key
    every_form::PutAwayModals& ui_;
    on_screen::RealBoxes& boxes_;
};

}  // namespace entry_walk
