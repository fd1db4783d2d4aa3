// The base of every control: identity (form, array name, index), common properties, events
// and the user actions that the views and the tests drive. See forms.h for the whole layer.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/pointer.h"

namespace forms {

class Form;
class Control;
struct EntryWhole;

// What a control is; also the first key of a form's fixed control order.
enum class ControlKind {
    TextBox,
    NumberBox,
    CheckBox,
    OptionButton,
    ComboBox,
    ListBox,
    Button,
    Label,
    Panel,
    Frame,
    Picture,
    ScrollPanel,
    Splitter,
    Tabs,
    ProgressMeter,
    Timer,
    Toolbar,
    Grid,
    ListView,
    ImageList,
    Shape,
    Line,
    Menu,
    WebView,  // an embedded web page (platform/browser)
};

// Input-method mode of a field: what the view asks of the input method when the field has the focus.
enum class ImeMode { NoControl, On, Off, Disable };

// Horizontal alignment of a field's text.
enum class Align { Left = 0, Right = 1, Center = 2 };

// How a text limit counts: Shift-JIS bytes (the program's usual rule, a full-width character
// taking two) or characters, each as the field that stores the text counts it.
enum class LengthUnit { Bytes, Chars };
// The length of a UTF-8 text in the unit; the longest head of it within `limit` (0 = no limit),
// never splitting a character.
std::size_t textLength(const std::string& text, LengthUnit unit);
std::string cutToLength(const std::string& text, int limit, LengthUnit unit);
// What a box of that length holds at most, as the user is told it ("全角30文字（半角60文字）").
std::string mostTextHolds(int maxLength, LengthUnit unit);
// A text held beyond a box's length, as the user is told of it ("全角120文字（欄に入るのは全角100文字
// （半角200文字）まで）"); empty when it is within (or there is no limit).
std::string heldBeyondLength(const std::string& text, int maxLength, LengthUnit unit);

// Colours are BGR numbers (&HBBGGRR), as the screens' tables and the settings files give them; -1
// means the view's own default.
using Color = long;
constexpr Color kDefaultColor = -1;
// A colour from its red, green and blue parts, packed as the stored colour values are.
constexpr Color rgb(int r, int g, int b) { return r + g * 256L + b * 65536L; }
// Black or white, whichever reads better on `back` (the higher contrast of the two by relative
// luminance): the text colour of captions that keep the default colour on a coloured ground.
Color readableTextOn(Color back);

// Key codes and shift flags as the screens' KeyDown handlers test them.
enum Key : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyDelete = 46,
    vbKeyF1 = 112,
};
enum ShiftFlags : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
// Mouse buttons as MouseDown/MouseUp receive them (MouseMove: the buttons held, or-ed).
enum MouseButton : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };

// Properties a view copies from the model when told that one changed.
enum class Prop {
    Value,       // text, number, check state, selection, cell contents
    Items,       // list contents, grid shape, tool-bar entries
    State,       // enabled, visible, locked, colours, font, caption, geometry
    Focus,
    Layout,
};

// A view of one control (a widget on screen). The model calls it after each change.
class ControlView {
public:
    virtual ~ControlView() = default;
    virtual void changed(Control& control, Prop what) = 0;
    // The control is being destroyed; the view must let go of it.
    virtual void detached(Control& control) {}
};

// Geometry in twips (1/1440 inch; 15 twips = 1 pixel at 96 dpi). 0 = the layout decides.
struct Twips {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

class Control {
public:
    Control(Form& form, ControlKind kind, std::string name, int index = -1);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Form& form() const { return *form_; }
    ControlKind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    // Index in its control array; -1 for a single control.
    int index() const { return index_; }
    // "ImText1(3)" or "cmdOK": for messages and test failures.
    std::string displayName() const;
    // The control's type name ("TextBox", "imText", "imNumber", "fpSpread" ...), as helpers test it.
    virtual const char* typeName() const = 0;
    // Declaration order on the form (set when constructed).
    int serial() const { return serial_; }

    // Container: nullptr means the form itself. Option buttons group by container.
    Control* parent() const { return parent_; }
    void setParent(Control* container);
    virtual bool isContainer() const { return false; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool visible() const { return visible_; }
    void setVisible(bool on);
    // Hidden, the control keeps its room in its row (a list beside a grid that comes and goes):
    // what stands around it does not move or change size under the user's pointer.
    bool holdsPlace() const { return holdsPlace_; }
    void setHoldsPlace(bool on) {
        holdsPlace_ = on;
        notify(Prop::State);
    }
    // Visible and every container up to the form visible.
    bool visibleOnForm() const;
    // Read-only (ReadOnly / Locked in the screens' descriptions).
    bool locked() const { return locked_; }
    void setLocked(bool on);
    // An entry box that takes no typing (a locked text or number box: a figure or name the
    // screen fills itself). Tab and Enter pass it by; it is grey on screen.
    bool refusesTyping() const;

    Color foreColor() const { return foreColor_; }
    void setForeColor(Color c);
    Color backColor() const { return backColor_; }
    void setBackColor(Color c);

    const std::string& fontName() const { return fontName_; }
    double fontSize() const { return fontSize_; }
    bool fontBold() const { return fontBold_; }
    void setFont(std::string name, double size, bool bold = false);

    const std::string& toolTip() const { return toolTip_; }
    void setToolTip(std::string text);
    // Caption for captioned controls (labels, buttons, check boxes, frames, panels).
    const std::string& caption() const { return caption_; }
    void setCaption(std::string text);

    int tabIndex() const { return tabIndex_; }
    void setTabIndex(int index);
    bool tabStop() const { return tabStop_; }
    void setTabStop(bool on);
    // Whether this kind of control can take the focus at all.
    virtual bool canFocus() const { return true; }

    const Twips& geometry() const { return geometry_; }
    void setGeometry(int left, int top, int width, int height);
    void setSize(int width, int height);
    // The width and height the control has on screen, as its view last reported them (twips);
    // without a view, or before the view has laid it out, what the layout was given (geometry).
    int shownWidth() const { return shownWidth_ > 0 ? shownWidth_ : geometry_.width; }
    int shownHeight() const { return shownHeight_ > 0 ? shownHeight_ : geometry_.height; }
    // The view tells the model the size the layout gave it (no notification back).
    void noteShownSize(int widthTwips, int heightTwips) {
        shownWidth_ = widthTwips;
        shownHeight_ = heightTwips;
    }

    ImeMode imeMode() const { return imeMode_; }
    void setImeMode(ImeMode mode);

    // Focus. setFocus answers false (and moves nothing) when the control cannot take it. From
    // code onto a box that takes no typing (read-only or greyed), the focus goes on to the next
    // control that does: a screen moving the user to such a box loses no keys there.
    // takeFocus is the user's own (a click, the window coming back): the box clicked keeps it.
    bool setFocus();
    bool takeFocus();
    bool hasFocus() const;

    // Events, by the names the screens' handlers use; one handler each, set by the screen.
    std::function<void()> onClick;
    std::function<void()> onDblClick;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;
    std::function<void()> onChange;
    std::function<void(int& keyAscii)> onKeyPress;      // set keyAscii to 0 to swallow the key
    std::function<void(int& keyCode, int shift)> onKeyDown;
    std::function<void(int& keyCode, int shift)> onKeyUp;
    // Mouse events: button (vbLeftButton ...), shift (vbShiftMask ...), x and y in twips from the
    // control's top-left corner. MouseMove gets the buttons held (0 when none).
    std::function<void(int button, int shift, int x, int y)> onMouseDown;
    std::function<void(int button, int shift, int x, int y)> onMouseUp;
    std::function<void(int button, int shift, int x, int y)> onMouseMove;
    // The pointer comes over the control and leaves it again (hover looks).
    std::function<void()> onMouseEnter;
    std::function<void()> onMouseLeave;
    // Files dropped on the control from the file manager (full paths), with the shift state.
    std::function<void(const std::vector<std::string>& files, int shift)> onFilesDropped;

    // User actions: what a user does to the control. The Qt views and the tests call these.
    // Each checks that the control is enabled and visible, focuses it and fires the events.
    void click();
    void dblClick();
    // A key: KeyDown, then KeyPress for keys with a character, then KeyUp; Enter moves on.
    void pressKey(int keyCode, int shift = 0);
    void pressEnter() { pressKey(vbKeyReturn); }
    // Gives the control the focus as a mouse click or Tab would.
    void focus();
    // The mouse (mouse.cpp). Presses and releases need a usable control, as click does. A press
    // focuses the control; a move onto it first leaves the control the pointer was over, then
    // fires MouseEnter. Hover on a disabled or hidden control does nothing. A press that must
    // wait for a text another control holds (the user is told) does nothing else and answers
    // false: the click it begins is spent.
    bool mouseDown(int button, int shift = 0, int x = 0, int y = 0);
    void mouseUp(int button, int shift = 0, int x = 0, int y = 0);
    void mouseMove(int button = 0, int shift = 0, int x = 0, int y = 0);
    void mouseLeave();
    bool mouseOver() const;
    // A whole click with one button: MouseDown, MouseUp, and for the left button the click itself
    // (Click and what the control does on a click), in the order the screens' handlers rely on.
    void mouseClick(int button = vbLeftButton, int shift = 0, int x = 0, int y = 0);
    void rightClick(int shift = 0, int x = 0, int y = 0) { mouseClick(vbRightButton, shift, x, y); }
    // Files dropped from the file manager: the control's onFilesDropped, else the form's. False
    // (nothing fired) when neither takes drops.
    bool dropFiles(const std::vector<std::string>& files, int shift = 0);
    // Whether a drop here would be taken (the view shows the drop pointer only then).
    bool acceptsFileDrop() const;

    // The pointer shown over the control (vbDefault = the form's).
    MousePointer mousePointer() const { return pointer_; }
    void setMousePointer(MousePointer p);
    // Stacking among its siblings: 0 brings the control to the front, 1 sends it to the back.
    void ZOrder(int position = 0);
    // Higher is nearer the front; controls start in declaration order.
    int zOrder() const { return z_; }

    // A text the user typed that the control cannot keep as typed (a figure beyond a number box's
    // range) is held for correction, never stored cut: Enter, Tab, another control, a click, a
    // command and a close wait until it is put right. These tell the user again, with the focus
    // back on the control, and give the text up (Escape); false when the control holds none.
    virtual bool insistOnHeldTyping() { return false; }
    virtual bool giveUpHeldTyping() { return false; }
    // What keeps the held text from being taken, as the user is told it (empty when none is held).
    virtual std::string heldTypingProblem() const { return {}; }
    // A command, a close or a click on what takes no focus is about to take what the control holds
    // while it has the focus: a box typed into since it was entered is left as Tab leaves it (its
    // LostFocus fires, the screen works out what follows from the figure) and counts as entered
    // afresh, the focus staying in it. True when it was so left.
    virtual bool takeTypingForCommand() { return false; }
    // Gives the keys back to where the held text is, without a word (the user was told already):
    // the control, or a grid's held cell open again with its text.
    virtual void focusHeldTyping() { takeFocus(); }

    // A value code gave the control that it holds beyond what it takes (a text longer than its
    // box), as the user is told of it ("全角120文字（欄に入るのは全角100文字（半角200文字）まで）", "「工業」（一覧にない値です）"); empty when it holds
    // none. Told once as the form shows it (Form::noteHeldBeyond); `heldBeyondTold` marks it told.
    virtual std::string heldBeyondWords() const { return {}; }
    virtual void heldBeyondTold() {}

    // Boxes that make one value together (the era, year, month and day of a date), as parts of
    // one EntryWhole. A part holds a text refused only for what the parts make together
    // (令和1年 beside 4月30日) without a word while the focus moves among the parts, for the user
    // may put another part right first (5月1日); it is told, and waited for as any held text, as
    // the focus leaves the parts, a command runs or the window closes. Once the parts make what
    // the whole takes, every part holding such a text takes it.
    void setWhole(std::shared_ptr<EntryWhole> whole) { whole_ = std::move(whole); }
    const EntryWhole* whole() const { return whole_.get(); }
    // Another part of the whole this control is a part of.
    bool sameWholeAs(const Control& other) const;
    // Holds a typed text refused for the whole alone.
    virtual bool holdsForTheWhole() const { return false; }
    // The held part of the whole that the focus moving to `to` (nullptr: out of the form's
    // fields, a command) must wait for, or the control itself when it holds; nullptr when none.
    Control* partHeldFrom(const Control* to);

    // Whether the value the control holds is the user's own: typed or pasted into it, ticked or
    // chosen there, or handed to it as a choice the user made elsewhere (a line of a pick list, a
    // sentence, an adopted case: UsersChoice). A value code sets in its place is no longer the
    // user's; the same value set again stays so. A screen showing a stored record gives each box
    // what the record says of it.
    bool typedOrChosen() const { return typedOrChosen_; }
    void setTypedOrChosen(bool on);

    // View hook (one view at a time; nullptr when the form has no window).
    ControlView* view() const { return view_; }
    void setView(ControlView* v) { view_ = v; }

protected:
    // Every control of the form, in the order they were made (Form::controls sorts a copy).
    const std::vector<Control*>& formControls() const;
    // Tells the view; cheap when there is none.
    void notify(Prop what);
    // Runs an event handler inside the form's error boundary.
    void fire(const std::function<void()>& handler);
    void fireChange();
    // Checks that a user can act on the control; throws UserActionError otherwise.
    void requireUsable(const char* action) const;
    // The part of a key press that the control itself handles (typing, Enter moving on).
    virtual void handleKey(int keyCode, int shift, int keyAscii);
    // Default click behaviour (toggle a check box, select an option) before onClick fires.
    virtual void clickAction() {}
    // The control has just taken the focus (before GotFocus fires): an entry box selects its content.
    virtual void enterAction() {}
    // The control holds typed text it could not keep (see insistOnHeldTyping), or no longer does.
    void noteHeldTyping(bool holds);
    // The user is being told what a held text cannot be (a view that asked need not tell again).
    void noteTypingTold();
    // Code set a figure in place of one the user typed, without a word (Form::takeSilentReplacements).
    void noteSilentReplacement(std::string what);
    // Whether a user's action may take the focus here: a control of the form holding typed text
    // it could not keep keeps the focus, and the user is told again (a part of the same whole
    // holding a text for the whole alone lets it come).
    bool focusMayComeHere();
    // This part took typing: the other parts holding a text for the whole alone take it when the
    // parts now make what the whole takes.
    void partTaken();
    // Takes a text held for the whole alone when the whole now takes it.
    virtual void retakeForTheWhole() {}
    // Gives up what the other parts of the whole hold for it; true when one held.
    bool giveUpHeldParts();
    // Raised while a user's action sets the control's value (typing, a paste, a tick, a choice).
    class UsersWrite {
    public:
        explicit UsersWrite(Control& c) : c_(c), was_(c.usersWrite_) { c_.usersWrite_ = true; }
        ~UsersWrite() { c_.usersWrite_ = was_; }
        UsersWrite(const UsersWrite&) = delete;
        UsersWrite& operator=(const UsersWrite&) = delete;

    private:
        Control& c_;
        bool was_;
    };
    // The control's value was set (`changed`: to another one): by the user's action, or within a
    // UsersChoice, it is the user's own; else a changed value is no longer so.
    void noteValueSet(bool changed);
    // Whether a value set now is the user's own (a user's action sets it, or a UsersChoice lives).
    bool valueSetIsUsers() const;

private:
    bool choiceCovers() const;  // a UsersChoice living covers this control
    Form* form_;
    ControlKind kind_;
    std::string name_;
    int index_;
    int serial_ = 0;
    Control* parent_ = nullptr;
    bool enabled_ = true;
    bool visible_ = true;
    bool holdsPlace_ = false;
    bool locked_ = false;
    Color foreColor_ = kDefaultColor;
    Color backColor_ = kDefaultColor;
    std::string fontName_;
    double fontSize_ = 0;
    bool fontBold_ = false;
    std::string toolTip_;
    std::string caption_;
    int tabIndex_ = 0;
    bool tabStop_ = true;
    Twips geometry_;
    int shownWidth_ = 0, shownHeight_ = 0;
    ImeMode imeMode_ = ImeMode::NoControl;
    MousePointer pointer_ = vbDefault;
    int z_ = 0;
    ControlView* view_ = nullptr;
    std::shared_ptr<EntryWhole> whole_;
    bool typedOrChosen_ = false;
    bool usersWrite_ = false;
};

// While one lives, the values code sets into controls (or into the one control it names) are the
// user's choice (Control::typedOrChosen): the line of a pick list handed to the field it serves, a
// sentence put into its box, a command that chooses for every land. Values set while a form shows
// another record (Form::ShowingRecord) are not.
class UsersChoice {
public:
    explicit UsersChoice(const Control* only = nullptr) {
        choices().push_back(only);
        ++living_;
    }
    ~UsersChoice() {
        choices().pop_back();
        --living_;
    }
    UsersChoice(const UsersChoice&) = delete;
    UsersChoice& operator=(const UsersChoice&) = delete;
    // Whether a value set into `c` now is the user's choice.
    static bool covers(const Control& c);
    // Whether one lives at all: a value set while none does (a list filled, cell by cell) asks no more.
    static bool anyLives() noexcept { return living_ > 0; }

private:
    static std::vector<const Control*>& choices();
    inline static int living_ = 0;
};

inline bool Control::valueSetIsUsers() const { return usersWrite_ || (UsersChoice::anyLives() && choiceCovers()); }

struct EntryWhole {
    std::vector<Control*> parts;
    bool retaking = false;
};

}  // namespace forms
