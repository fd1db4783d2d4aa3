// Form: a window of the program as a plain object. It works with no window at all; Show
// attaches a view through the installed backend (see forms.h).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <utility>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/figure_words.h"

namespace forms {

class FormView;
class MenuItem;

// Thrown when a test or a view acts on a control a user could not reach (disabled, hidden,
// missing from an array). Passes through the event boundary untouched.
class UserActionError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The number and description shown for an error caught at the event boundary.
void showEventError(const std::exception& e);

// Layout in code, a small vocabulary rather than pixels. A container (or the form's body) holds
// rows; a row holds captions, controls and stretches, left to right. The view places them:
// - field rows: a row that starts with its label (a caption or a Label control) followed by a
//   field (text, number, list, check or option) is a field row; the labels of neighbouring field
//   rows share one column, so the fields line up as in a form layout (`field` says so explicitly);
// - group frames (Frame) draw a captioned box around their rows, panels with a caption carry it
//   as a heading, plain panels only group (no margin of their own);
// - margins and spacing come from the platform style; the tool bar stands at the top;
// - fields take the width their content needs (a text box its length, a number box its format,
//   a path or a text without a limit the spare width); `grow` gives an item the spare width;
// - an `expand` row takes the spare height (grids, lists, scrolling areas); a grid elsewhere is
//   as tall as its rows (up to a screenful);
// - controls of a container that are in no row but have a position (pop-up lists) float above
//   the rows at that position;
// - a window larger than the screen scrolls, and the focused control is kept in view.
// Sizes come from the controls' geometry (twips) where a screen fixes them.
struct LayoutItem {
    Control* control = nullptr;  // a control, or
    std::string caption;          // a caption drawn as plain text
    int width = 0;                // fixed width in twips for a caption (0 = as the text needs)
    bool stretch = false;         // an empty space that takes what is left
    bool grow = false;            // the control takes the spare width of its row
};
struct LayoutRow {
    std::vector<LayoutItem> items;
    bool expand = false;  // the row takes the spare height (grids, lists)
    bool field = false;   // declared a field row (label, then fields)
    // A field row: declared so, or a label followed by a field.
    bool isField() const;
};
struct Layout {
    std::string title;    // section heading, empty for none
    std::vector<LayoutRow> rows;
};

// Helpers that read like the screens' layout tables: row({"管理番号", &ImT1[0], "－", &ImN1[0]}).
struct Cell {
    LayoutItem item;
    Cell(Control& c) { item.control = &c; }
    Cell(Control* c) { item.control = c; }
    Cell(const char* text) { item.caption = text; }
    Cell(std::string text) { item.caption = std::move(text); }
    Cell(LayoutItem i) : item(std::move(i)) {}
};
LayoutItem caption(std::string text, int widthTwips);
LayoutItem stretch();
LayoutItem grow(Control& c);

// The words a row shows beside its item `item` (a caption's text, a label's caption).
FigureWords WordsBeside(const LayoutRow& row, std::size_t item);

class Form {
public:
    Form(std::string name, std::string caption = {});
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return name_; }
    const std::string& caption() const { return caption_; }
    void setCaption(std::string text);

    // A form bound to one record (a land, a master, a line of a register): the record its values
    // belong to and the one its screen names (its list's current row, its header, its caption),
    // which are one whatever the user does, a refusal and a failed load included. nullopt for a
    // form bound to none.
    struct RecordOnScreen {
        std::string bound, shown;
    };
    virtual std::optional<RecordOnScreen> recordOnScreen() const { return std::nullopt; }

    // Window shape, in twips; 0 = the layout decides.
    int width() const { return width_; }
    int height() const { return height_; }
    void setSize(int widthTwips, int heightTwips);
    // Position on the screen in twips; -1 until placed (the window system decides).
    int left() const { return left_; }
    int top() const { return top_; }
    bool hasPosition() const { return left_ >= 0 && top_ >= 0; }
    void setPosition(int leftTwips, int topTwips);
    // The view reports where the user moved the window (no notification back).
    void notePosition(int leftTwips, int topTwips) { left_ = leftTwips; top_ = topTwips; }
    // The view reports the size the user gave the window and whether it is maximised (no
    // notification back), so both are kept with the window's place.
    void noteSize(int widthTwips, int heightTwips) { width_ = widthTwips; height_ = heightTwips; }
    void noteWindowState(int state) { windowState_ = state; }
    // The window keeps the size and place it opens with while its content changes (a screen that
    // shows one record of many of different widths in turn): it does not grow with a later
    // content, whose wider parts scroll or narrow there, so nothing moves under the pointer.
    bool keepsItsSize() const { return keepsSize_; }
    void setKeepsItsSize(bool on) { keepsSize_ = on; }
    // A fixed dialog (no resize, no minimise/maximise) rather than a document window.
    bool isDialog() const { return dialog_; }
    void setDialog(bool on) { dialog_ = on; }
    // A child window of the main frame (MDI child) when shown modeless.
    bool isMdiChild() const { return mdiChild_; }
    void setMdiChild(bool on) { mdiChild_ = on; }
    bool controlBox() const { return controlBox_; }
    void setControlBox(bool on) { controlBox_ = on; }
    // A window without border or title bar (the splash), centred on the screen.
    bool borderless() const { return borderless_; }
    void setBorderless(bool on) { borderless_ = on; }
    // 0 normal, 1 minimised, 2 maximised (WindowState).
    int windowState() const { return windowState_; }
    void setWindowState(int state);
    // A tool window (pop-up pick lists): shown beside its owner and above it, never activated
    // and never taking the keyboard focus, so the user goes on typing in the owner's field.
    // Showing it runs no onActivate. Set before the first Show.
    bool isToolWindow() const { return toolWindow_; }
    void setToolWindow(bool on);
    // The field (or grid) a tool window serves: on screen the window stands beside it, inside the
    // screen and off the field and the owner's command bars, and follows it when its page
    // scrolls; the position set from code only counts where no field is known. nullptr: the
    // field that has the keyboard focus when the window is shown. The view takes the control at
    // once; the form keeps only its name ("SO_T01_1.ImText1(3)").
    void setAnchor(const Control* field);
    const std::string& anchorName() const { return anchorName_; }
    // The field a shown tool window serves: its anchor, else the field that had the keyboard
    // focus when it was shown; nullptr when none (or that field is gone).
    Control* servedField() const;
    // A press of the mouse outside every shown tool window (on `form`, on `control` of it when
    // not nullptr) puts each away without a pick, unless the press is on the field it serves.
    static void pressedOutsideToolWindows(const Form* form, const Control* control);
    // Hides the shown tool windows that serve `field`; true when one was shown.
    static bool hideToolWindowsServing(const Control& field);
    // Whether a shown tool window serves `field` (a pick writes into it).
    static bool servedByToolWindow(const Control& field);
    // While one lives no tool window opens: the focus or the text arrives by a paste or by a
    // field's menu, not because the user moved to the field or asked for its list.
    class QuietPickLists {
    public:
        QuietPickLists() { ++depth(); }
        ~QuietPickLists() { --depth(); }
        QuietPickLists(const QuietPickLists&) = delete;
        QuietPickLists& operator=(const QuietPickLists&) = delete;
        static bool active() { return depth() > 0; }

    private:
        static int& depth();
    };

    // Life cycle: Load (runs onLoad once), Show (Load first when needed), Hide, Unload.
    void Load();
    // Modeless: returns at once. Modal: returns when the form is hidden or unloaded.
    void Show(bool modal = false);
    void Hide();
    // Asks onQueryUnload (mode 1 = from code); true when the form is now unloaded.
    bool Unload();
    // Unloads the form without its leaving handlers, which would save or navigate from what it never
    // showed: for a form whose opening failed (said by then) before it showed anything of its own.
    void Abandon();
    bool isLoaded() const { return loaded_; }
    // True while the form's Unload handler runs.
    bool isUnloading() const { return unloading_; }
    bool isVisible() const { return visible_; }
    bool isModal() const { return modal_; }
    // The user closes the window with the close box (mode 0).
    void close();
    // Takes what a view still holds in an open editor (a grid cell being typed) into the
    // controls. Runs before every unload, close, tool command and button click, so nothing
    // typed is lost whichever way the user leaves. False when an editor holds a text its cell
    // cannot keep as typed: the user has been told, the editor keeps it, and the close, command
    // or click that asked does not go on. The number or text box being typed in is then left as
    // Tab leaves it, the keys staying in it (Control::takeTypingForCommand): what the screen works
    // out of a figure as its box is left is worked out before the command, close or click
    // takes the figure, so what it stores or prints follows the figure.
    bool commitEdits();
    // Counts the times the user was told of typed text a control or editor could not keep: a view
    // that takes an edit and sees the count move knows the user has heard it.
    int typingTold() const { return typingTold_; }
    // The first control holding typed text it could not keep (nullptr when none): closing the
    // window waits for it.
    Control* holdingTyping() const { return holdingTyping_.empty() ? nullptr : holdingTyping_.front(); }
    // The figures the user typed that code has since set otherwise without a word, in boxes
    // still open to typing ("ImNumber1(13): '80.0' -> '60.0'", NumberBox::holdsTypedFigure),
    // since the last call. A screen greys a box it works out of others, keeps the figure typed,
    // or says which one it replaced (NumberBox::replaceTyped): the entry walk holds every form
    // to it.
    std::vector<std::string> takeSilentReplacements() { return std::exchange(silentReplacements_, {}); }

    // A control took from code a value it holds beyond what it takes (Control::heldBeyondWords: a
    // stored text longer than its box, held whole). The user is told in one message, naming each
    // such box, once the form is shown and quiet: as it is activated, or as the user's action
    // that loaded it ends, never while it loads, runs or is hidden (a card loaded to print).
    void noteHeldBeyond(Control& c);
    // The name the message gives a box: the caption before it in its row, else its row's label.
    virtual std::string boxName(const Control& c) const;
    // What the screen adds to that message (what its print makes of such a text, what to do).
    virtual std::string heldBeyondNote() const { return {}; }
    // Tells what was noted, where the form is shown and quiet (the layer calls it).
    void tellHeldBeyond();

    // The control with the focus (nullptr when none).
    Control* activeControl() const { return active_; }
    // Every control in one fixed order: kind, then name, then index.
    std::vector<Control*> controls() const;
    // Finds a control by array name and index (-1 for single controls); nullptr when none.
    Control* find(const std::string& name, int index = -1) const;

    // Enter moves on in tab order when no handler swallows it (the forms of this program do).
    bool enterMovesFocus() const { return enterMoves_; }
    void setEnterMovesFocus(bool on) { enterMoves_ = on; }
    // Moves the focus to the next control in tab order after c (visible, enabled, tab stop), or
    // to the one before it. The order is the screen's own Enter order where it gives one
    // (`enterOrder`), then the tab indexes a screen set, else the layout's reading order: row by
    // row from the top, left to right within a row, a container's rows where it stands.
    bool focusNext(Control& c, bool backwards = false);
    // The control Tab (and a default Enter) moves to from c; nullptr when none can take it. A box
    // that takes no typing is passed by (Control::refusesTyping), also where the Enter order names it.
    Control* nextInTabOrder(const Control& c, bool backwards = false) const;
    // Where the keys go when a screen moves them to c, a box that takes no typing: the field its
    // Enter order names when that takes typing, else the first one after c on the form.
    Control* nextTypingField(const Control& c) const;
    // The first field within a container (a section, a pane) that takes typing, in reading order;
    // nullptr when none.
    Control* firstTypingFieldIn(const Control& container) const;
    // The screen's Enter order: where Enter moves from a field (nullptr: the screen says nothing,
    // the layout's order holds). Tab follows it too, and a pick list never covers that field.
    // No side effects: it only answers.
    std::function<Control*(const Control& from)> enterOrder;

    // The form's own loading flag: set while it fills its controls from storage; handlers
    // test it to skip reactions. Events still fire.
    bool isLoading() const { return loading_ > 0; }
    class Loading {
    public:
        explicit Loading(Form& f) : f_(f) { ++f_.loading_; }
        ~Loading() { --f_.loading_; }
    private:
        Form& f_;
    };
    // The form shows another record (a case, a land, a slot's case, the screen emptied for a new
    // one): what the user typed for the record shown before gives way to it, no one's figure
    // replaced (NumberBox::holdsTypedFigure). Loading only keeps reactions quiet; a record loaded
    // from storage takes both.
    bool isShowingRecord() const { return showingRecord_ > 0; }
    // How many times the form began showing another record (tests tell a record shown from a
    // figure worked out).
    int recordsShown() const { return recordsShown_; }
    class ShowingRecord {
    public:
        explicit ShowingRecord(Form& f) : f_(f) {
            ++f_.showingRecord_;
            ++f_.recordsShown_;
        }
        ~ShowingRecord() { --f_.showingRecord_; }
        ShowingRecord(const ShowingRecord&) = delete;
        ShowingRecord& operator=(const ShowingRecord&) = delete;
    private:
        Form& f_;
    };
    // Both: a record loaded from storage.
    class LoadingRecord {
    public:
        explicit LoadingRecord(Form& f) : loading_(f), showing_(f) {}
    private:
        Loading loading_;
        ShowingRecord showing_;
    };
    // Blocks every event of the form while alive (for filling controls without reactions).
    bool eventsBlocked() const { return blocked_ > 0; }
    class BlockEvents {
    public:
        explicit BlockEvents(Form& f) : f_(f) { ++f_.blocked_; }
        ~BlockEvents() { --f_.blocked_; }
    private:
        Form& f_;
    };

    // A print or batch run of this form. While one is under way (and lets events through with
    // DoEvents), the form's commands are refused with a beep: button clicks, menu entries, tool-bar
    // commands and the close box. So a second run cannot start inside the first, and the form stays
    // loaded under it. Code may still call the handlers and Unload: the refusal is for the user.
    // The run's own stop button (or tool id) stays usable: name it to the guard.
    bool isRunning() const { return running_ > 0; }
    class RunGuard {
    public:
        explicit RunGuard(Form& f, std::vector<const Control*> stops = {}, std::vector<std::string> stopTools = {});
        ~RunGuard();
        RunGuard(const RunGuard&) = delete;
        RunGuard& operator=(const RunGuard&) = delete;
    private:
        Form& f_;
        std::vector<const Control*> savedStops_;
        std::vector<std::string> savedTools_;
    };
    // True, after a beep, when a command of the user must be refused because a run is under way
    // (`what` the control or `tool` the tool-bar command asked for; the run's stops pass).
    bool refuseDuringRun(const Control* what = nullptr, const std::string& tool = {}) const;

    // Runs a handler inside the event boundary: errors are shown as "ｴﾗｰ番号：" + number + " " +
    // description, a cancelled common dialog (32755) silently. Answers false when it failed.
    bool dispatch(const std::function<void()>& handler);

    // Layout: the rows of a container (nullptr = the form's own body).
    Layout& layout(Control* container = nullptr);
    const Layout* findLayout(const Control* container) const;
    void row(std::initializer_list<Cell> cells, Control* container = nullptr);
    void row(std::vector<LayoutItem> items, Control* container = nullptr, bool expand = false);
    // A field row: its label in the shared label column, then the fields.
    void field(Cell label, std::initializer_list<Cell> fields, Control* container = nullptr);
    // The words the layout shows beside a control (the first row that holds it); nullopt when no
    // row holds it.
    std::optional<FigureWords> wordsBeside(const Control& control) const;

    // Form events.
    std::function<void()> onLoad;
    std::function<void()> onActivate;
    std::function<void()> onResize;
    // cancel = true keeps the form; mode 0 = the close box, 1 = code.
    std::function<void(bool& cancel, int mode)> onQueryUnload;
    // While a run is under way (RunGuard) the close box is refused with a beep; a run that can be
    // stopped sets this, and the close box then asks it to stop instead (the form stays).
    std::function<void()> onCloseDuringRun;
    std::function<void()> onUnload;
    // Files dropped on the form (or on a control that takes no drops of its own).
    std::function<void(const std::vector<std::string>& files, int shift)> onFilesDropped;
    // Files dropped on the form's own surface; false when the form takes no drops.
    bool dropFiles(const std::vector<std::string>& files, int shift = 0);
    std::function<void(int& keyAscii)> onKeyPress;  // form-level key preview
    std::function<void(int& keyCode, int shift)> onKeyDown;
    // The mouse over the form's own surface (not over a control); x, y in twips.
    std::function<void(int button, int shift, int x, int y)> onMouseDown;
    std::function<void(int button, int shift, int x, int y)> onMouseUp;
    std::function<void(int button, int shift, int x, int y)> onMouseMove;

    // The form's background colour (&HBBGGRR; kDefaultColor = the style's own).
    Color backColor() const { return backColor_; }
    void setBackColor(Color c);
    // The pointer over this form (vbDefault = as the program's); see pointer.h for the guard.
    MousePointer mousePointer() const { return pointer_; }
    void setMousePointer(MousePointer p);

    // User actions on the form's surface (mouse.cpp). A move leaves the control the pointer was over.
    void mouseDown(int button, int shift = 0, int x = 0, int y = 0);
    void mouseUp(int button, int shift = 0, int x = 0, int y = 0);
    void mouseMove(int button = 0, int shift = 0, int x = 0, int y = 0);
    // The control the pointer is over (nullptr when none).
    Control* hoveredControl() const { return hovered_; }

    // Pops up the visible items under `menu` at the pointer (or at x, y twips of the form) and
    // waits for the choice: the chosen item's Click runs before this returns (popup_menu.cpp).
    void PopupMenu(MenuItem& menu);
    void PopupMenu(MenuItem& menu, int x, int y);

    // A window that outlives the form it serves (a modeless window kept for the whole run) holds
    // it through a FormRef, which lets go when the form unloads or is destroyed (form_ref below).
    std::shared_ptr<Form*> lifeToken();

    // Backend hooks.
    FormView* view() const { return view_; }
    void setView(FormView* v) { view_ = v; }
    // Activation from the window system (first activation runs onActivate like the others).
    void activate();

    // Internal: used by Control.
    void noteTabIndexSet() { tabIndexesSet_ = true; }
    // Every control in the order Tab reads the form without an Enter order: the tab indexes a
    // screen set, else the layout's reading order.
    std::vector<Control*> tabSequence() const;
    int registerControl(Control& c);
    void unregisterControl(Control& c);
    void setActiveControl(Control* c);

private:
    friend class Control;
    // commitEdits for a click that moves the focus to `focusTo` (nullptr: it stays): the field
    // being typed in is then left by that move itself, its LostFocus firing once.
    bool commitEdits(const Control* focusTo);
    void popupMenuAt(MenuItem& menu, bool placed, int x, int y);
    // Every FormRef taken so far lets go of the form.
    void detachRefs();
    // The form goes: hidden, its references let go, the window taken down.
    void letGo();
    std::shared_ptr<Form*> lifeToken_;
    struct Unloading {
        explicit Unloading(bool& flag) : flag_(flag) { flag_ = true; }
        ~Unloading() { flag_ = false; }
        bool& flag_;
    };
    bool unloading_ = false;
    std::string name_;
    std::string caption_;
    int width_ = 0;
    int height_ = 0;
    int left_ = -1;
    int top_ = -1;
    bool dialog_ = false;
    bool mdiChild_ = false;
    bool controlBox_ = true;
    bool borderless_ = false;
    bool keepsSize_ = false;
    int windowState_ = 0;
    bool committing_ = false;
    bool toolWindow_ = false;
    std::string anchorName_;
    const Form* servedForm_ = nullptr;
    const Control* served_ = nullptr;
    bool tabIndexesSet_ = false;
    bool loaded_ = false;
    bool visible_ = false;
    bool modal_ = false;
    bool enterMoves_ = true;
    int loading_ = 0;
    int showingRecord_ = 0;
    int recordsShown_ = 0;
    int blocked_ = 0;
    bool activationFailed_ = false;  // the last activation's handler failed (said by then)
    int running_ = 0;
    std::vector<const Control*> runStops_;
    std::vector<std::string> runStopTools_;
    int nextSerial_ = 0;
    Control* active_ = nullptr;
    // Controls holding typed text they could not keep, in the order they took it.
    std::vector<Control*> holdingTyping_;
    int typingTold_ = 0;
    std::vector<std::string> silentReplacements_;
    std::vector<Control*> heldBeyond_;
    Control* hovered_ = nullptr;
    Color backColor_ = kDefaultColor;
    MousePointer pointer_ = vbDefault;
    std::vector<Control*> controls_;
    std::map<const Control*, Layout> layouts_;
    FormView* view_ = nullptr;
};

// A form held by a window that may outlive it: get() is the form until the form unloads (however
// it closes) or is destroyed, then nullptr; a form loaded again is a new reference to take.
class FormRef {
public:
    FormRef() = default;
    FormRef(Form& form) : token_(form.lifeToken()) {}
    FormRef(Form* form) : token_(form ? form->lifeToken() : nullptr) {}
    Form* get() const { return token_ ? *token_ : nullptr; }
    Form* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { token_.reset(); }

private:
    std::shared_ptr<Form*> token_;
};

// The form's window on screen (Qt backend); the model calls it after form-level changes.
class FormView {
public:
    virtual ~FormView() = default;
    virtual void formChanged(Form& form) = 0;
    // Commits an open editor into its control (see Form::commitEdits); false when it kept a
    // text its control cannot take (after telling the user).
    virtual bool commitEdits(Form& form) { return true; }
};

// A sparse control array by the indexes the screens name: ImText1(2) .. ImText1(104) with gaps.
// Screens add the indexes they have in their layout; [] on a missing index throws.
template <class T>
class ControlArray {
public:
    ControlArray(Form& form, std::string name) : form_(form), name_(std::move(name)) {}

    T& add(int index) {
        auto& slot = items_[index];
        if (!slot) {
            slot = std::make_unique<T>(form_, name_, index);
            wire(*slot, index);
        }
        return *slot;
    }
    void addRange(int first, int last) {
        for (int i = first; i <= last; ++i) add(i);
    }
    T& operator[](int index) const {
        auto it = items_.find(index);
        if (it == items_.end())
            throw UserActionError("control " + name_ + "(" + std::to_string(index) + ") does not exist");
        return *it->second;
    }
    bool exists(int index) const { return items_.count(index) != 0; }
    int Count() const { return static_cast<int>(items_.size()); }
    int LBound() const { return items_.empty() ? 0 : items_.begin()->first; }
    int UBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }
    std::vector<int> indexes() const {
        std::vector<int> out;
        for (auto& [i, _] : items_) out.push_back(i);
        return out;
    }
    const std::string& name() const { return name_; }

    // Array handlers, called with the index of the control that fired.
    void onChange(std::function<void(int)> h) { change_ = std::move(h); rewire(); }
    void onClick(std::function<void(int)> h) { click_ = std::move(h); rewire(); }
    void onDblClick(std::function<void(int)> h) { dbl_ = std::move(h); rewire(); }
    void onGotFocus(std::function<void(int)> h) { got_ = std::move(h); rewire(); }
    void onLostFocus(std::function<void(int)> h) { lost_ = std::move(h); rewire(); }
    void onKeyPress(std::function<void(int, int&)> h) { press_ = std::move(h); rewire(); }
    void onKeyDown(std::function<void(int, int&, int)> h) { down_ = std::move(h); rewire(); }
    // Mouse handlers get the index, then button, shift, x and y.
    void onMouseDown(std::function<void(int, int, int, int, int)> h) { mdown_ = std::move(h); rewire(); }
    void onMouseUp(std::function<void(int, int, int, int, int)> h) { mup_ = std::move(h); rewire(); }
    void onMouseMove(std::function<void(int, int, int, int, int)> h) { mmove_ = std::move(h); rewire(); }
    void onMouseEnter(std::function<void(int)> h) { enter_ = std::move(h); rewire(); }
    void onMouseLeave(std::function<void(int)> h) { leave_ = std::move(h); rewire(); }

    // Iteration in index order.
    class iterator {
    public:
        using inner = typename std::map<int, std::unique_ptr<T>>::const_iterator;
        explicit iterator(inner it) : it_(it) {}
        T& operator*() const { return *it_->second; }
        T* operator->() const { return it_->second.get(); }
        iterator& operator++() { ++it_; return *this; }
        bool operator!=(const iterator& o) const { return it_ != o.it_; }
        bool operator==(const iterator& o) const { return it_ == o.it_; }
    private:
        inner it_;
    };
    iterator begin() const { return iterator(items_.begin()); }
    iterator end() const { return iterator(items_.end()); }

private:
    void wire(T& c, int i) {
        if (change_) c.onChange = [this, i] { change_(i); };
        if (click_) c.onClick = [this, i] { click_(i); };
        if (dbl_) c.onDblClick = [this, i] { dbl_(i); };
        if (got_) c.onGotFocus = [this, i] { got_(i); };
        if (lost_) c.onLostFocus = [this, i] { lost_(i); };
        if (press_) c.onKeyPress = [this, i](int& k) { press_(i, k); };
        if (down_) c.onKeyDown = [this, i](int& k, int s) { down_(i, k, s); };
        if (mdown_) c.onMouseDown = [this, i](int b, int s, int x, int y) { mdown_(i, b, s, x, y); };
        if (mup_) c.onMouseUp = [this, i](int b, int s, int x, int y) { mup_(i, b, s, x, y); };
        if (mmove_) c.onMouseMove = [this, i](int b, int s, int x, int y) { mmove_(i, b, s, x, y); };
        if (enter_) c.onMouseEnter = [this, i] { enter_(i); };
        if (leave_) c.onMouseLeave = [this, i] { leave_(i); };
    }
    void rewire() {
        for (auto& [i, c] : items_) wire(*c, i);
    }
    Form& form_;
    std::string name_;
    std::map<int, std::unique_ptr<T>> items_;
    std::function<void(int)> change_, click_, dbl_, got_, lost_;
    std::function<void(int, int&)> press_;
    std::function<void(int, int&, int)> down_;
    std::function<void(int, int, int, int, int)> mdown_, mup_, mmove_;
    std::function<void(int)> enter_, leave_;
};

}  // namespace forms
