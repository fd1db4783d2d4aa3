// The plain controls. Each keeps its value and behaves as the screens expect of it, in the
// model: a number box keeps only the decimals its format allows and stays in its range, a
// text box refuses what goes beyond its length (Shift-JIS bytes or characters, as the field
// counts), option buttons in one container
// exclude each other. Setting a value from code fires Change; screens silence it while they load.
#pragma once

#include <optional>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/number_format.h"
#include "platform/forms/picture_source.h"

namespace forms {

// imText / TextBox.
class TextBox : public Control {
public:
    TextBox(Form& form, std::string name, int index = -1);
    const char* typeName() const override { return plain_ ? "TextBox" : "imText"; }
    // A standard text box rather than the input control (helpers test the type name).
    void setPlain(bool on) { plain_ = on; }

    const std::string& text() const { return text_; }
    // From code: taken whole, also beyond MaxLength (a stored text is never cut as it is shown);
    // fires Change when the text changes.
    void setText(std::string text);
    // Maximum length, in Shift-JIS bytes unless the field counts characters; 0 = no limit.
    // Typing and pasting stop there, or where the text code last gave the box ends when that was
    // longer: a text held beyond the limit may be shortened and changed, never lengthened.
    int maxLength() const { return maxLength_; }
    LengthUnit lengthUnit() const { return unit_; }
    void setMaxLength(int length, LengthUnit unit = LengthUnit::Bytes);
    bool multiLine() const { return multiLine_; }
    void setMultiLine(bool on) { multiLine_ = on; notify(Prop::State); }
    // The full-width characters a line of a multi-line box holds, as the note beside it says
    // ("※１行に全角５５文字"): the box is at least as wide as such a line (0: its form's width).
    int charsPerLine() const { return lineChars_; }
    void setCharsPerLine(int n) { lineChars_ = n; notify(Prop::Layout); }
    // The input control's format text (character kinds allowed); kept for the view.
    const std::string& format() const { return format_; }
    void setFormat(std::string f) { format_ = std::move(f); }
    Align alignment() const { return align_; }
    void setAlignment(Align a) { align_ = a; notify(Prop::State); }
    bool password() const { return password_; }
    void setPassword(bool on) { password_ = on; notify(Prop::State); }

    // Selection in characters (the view reports it; copy and paste use it).
    int selStart() const { return selStart_; }
    int selLength() const { return selLength_; }
    void setSelection(int start, int length);
    std::string selText() const;
    // Replaces the selection (or inserts at the caret) as a user edit would, within MaxLength.
    void setSelText(const std::string& text);

    // A paste (Ctrl+V, the field's menu, several characters at once): goes in over the selection
    // (or at the caret) as far as MaxLength allows, and what did not fit is said, once for the
    // paste, so that nothing is cut unnoticed. A one-line box takes each line break and tab of it
    // as a space, and says so (the line end after the last line, as a sheet's cell is copied, is
    // no part of the text). What the box then refuses typed it refuses the same way. False when
    // nothing went in.
    bool paste(const std::string& text);

    // User typing: the text replaces the content as far as MaxLength allows; false when cut.
    // A character that Shift-JIS cannot hold is refused with a message and the text is kept:
    // what a box holds is stored and exchanged as Shift-JIS, where it would become "?".
    bool type(const std::string& text);

    // What a user types or pastes passes through this first (a postal code typed with its hyphen
    // kept as the seven digits the box holds); text set from code does not.
    void setTypedTextFilter(std::function<std::string(const std::string&)> filter) { typedFilter_ = std::move(filter); }

    // A one-line box entered by Enter, Tab, a click or code selects its whole content, so what
    // is typed next replaces it (on by default, as the input control's HighlightText).
    bool highlightText() const { return highlight_; }
    void setHighlightText(bool on) { highlight_ = on; }
    bool selectsOnEntry() const { return highlight_ && !multiLine_; }

    // A check that what the user types must pass as the box is left (a name of a list): the
    // message says what the box takes, empty when the text is taken. A text it refuses stays in
    // the box for correction, and Enter, Tab, another control, a command and a close wait, as for
    // a figure a number box cannot keep, until it is put right or given up with Escape (the box
    // holds again the last text it took). Change fires for what the box takes only, so the
    // screen works nothing out from a text it refuses. Text from code is not checked.
    void setEntryCheck(std::function<std::string(const std::string&)> check) { check_ = std::move(check); }
    // The check of the whole the box is a part of (Control::setWhole): what the parts make
    // together with this text, after the box's own check.
    void setWholeCheck(std::function<std::string(const std::string&)> check) { wholeCheck_ = std::move(check); }
    std::string typedTextProblem(const std::string& text) const;
    // Whether typing or pasting may leave `text` in the box: within MaxLength, or no longer, in
    // Shift-JIS bytes and in characters, than the text code last gave it.
    bool takesLength(const std::string& text) const;
    // The box holds a text longer than MaxLength, as code gave it (Form::noteHeldBeyond).
    bool holdsBeyondLimit() const;
    std::string heldBeyondWords() const override;
    void heldBeyondTold() override { beyondTold_ = text_; }
    bool holdsRefusedText() const { return refused_; }
    bool holdsForTheWhole() const override { return refused_ && forWhole_; }
    std::string heldTypingProblem() const override { return refused_ ? typedTextProblem(text_) : std::string(); }
    bool insistOnHeldTyping() override;
    bool giveUpHeldTyping() override;
    bool takeTypingForCommand() override;
    // Whether the user changed the text by typing or pasting since the box was last entered.
    bool typedSinceEntered() const { return typed_; }

private:
    void handleKey(int keyCode, int shift, int keyAscii) override;
    void enterAction() override;
    bool typed_ = false;
    // The text as it stands, told to the view; then, for what the user typed, whether the entry
    // check refuses it, and Change for a text taken.
    void putText(std::string text);
    void checkTyped();
    void releaseRefused();
    void retakeForTheWhole() override;
    std::function<std::string(const std::string&)> check_;
    std::function<std::string(const std::string&)> wholeCheck_;
    bool refused_ = false;
    bool forWhole_ = false;
    std::string entered_;  // the last text taken, which the screen was told of
    bool highlight_ = true;
    bool refusedOutsideCp932(const std::string& text);
    // Typing beyond the limit: refused whole (never stored cut), told once per box.
    void refuseBeyondLimit();
    // What the box holds at most, as the user is told it ("全角30文字（半角60文字）").
    std::string mostItHolds() const;
    // The longest beginning of `put` that the box takes between `head` and `tail`.
    std::string longestTaken(const std::string& head, const std::string& put, const std::string& tail) const;
    bool limitTold_ = false;
    // The lengths of the text code last gave the box, and the text beyond the limit last told of.
    std::size_t givenBytes_ = 0, givenChars_ = 0;
    std::string beyondTold_;
    bool plain_ = false;
    std::function<std::string(const std::string&)> typedFilter_;
    std::string text_;
    int maxLength_ = 0;
    LengthUnit unit_ = LengthUnit::Bytes;
    bool multiLine_ = false;
    int lineChars_ = 0;
    std::string format_;
    Align align_ = Align::Left;
    bool password_ = false;
    int selStart_ = 0;
    int selLength_ = 0;
};

// imNumber: an optional number shown through a display format such as "###,##0.00".
class NumberBox : public Control {
public:
    NumberBox(Form& form, std::string name, int index = -1);
    const char* typeName() const override { return "imNumber"; }

    // The value; 0 when empty.
    double value() const { return value_.value_or(0.0); }
    bool isNull() const { return !value_; }
    std::optional<double> nullableValue() const { return value_; }
    // From code: rounded to the format's decimals (half away from zero) unless the box holds
    // unrounded values, and never clamped: a computed or stored figure beyond the range is held
    // and shown as it is. Fires Change when the value changes.
    void setValue(double v);
    void setValue(std::optional<double> v);
    void clear() { setValue(std::nullopt); }

    // Display format, e.g. "###,##0.00": the decimals the box keeps and how it shows its value.
    // It is no range: a box without one of its own takes as typed only what the format's
    // integer digits hold.
    const NumberFormat& format() const { return format_; }
    void setFormat(const std::string& pattern);
    // The limits of typed values: the box's own range, else what the format's integer digits
    // hold (999.9 for "##0.0"), else +-1e15.
    double minValue() const;
    double maxValue() const;
    bool hasRange() const { return rangeSet_; }
    void setRange(double min, double max);
    // A box whose figure is never below 0 takes no figure below 0, typed or pasted, whatever its
    // range: as the words its row shows beside it say (forms::NeverBelowZero, asked as it is
    // typed into, so a caption set later counts), unless the screen says so itself (true: never
    // below 0; false: it may be, whatever its words say). What code sets is never held to it.
    bool takesNothingBelowZero() const;
    void setNeverBelowZero(std::optional<bool> on) { neverBelowZero_ = on; }
    // A box that holds what code gives it unrounded, shown through its format (a figure the
    // arithmetic carries on with whole); typing still keeps the format's decimals.
    bool holdsUnrounded() const { return unrounded_; }
    void setHoldsUnrounded(bool on) { unrounded_ = on; }
    // The text the box shows ("" when empty).
    std::string text() const;

    bool spinEnabled() const { return spin_; }
    void setSpinEnabled(bool on) { spin_ = on; notify(Prop::State); }
    Color negativeColor() const { return negativeColor_; }
    void setNegativeColor(Color c) { negativeColor_ = c; notify(Prop::State); }
    // Entered by Enter, Tab, a click or code, the box selects what it shows: typing replaces it.
    bool highlightText() const { return highlight_; }
    void setHighlightText(bool on) { highlight_ = on; }
    // Shows nothing (rather than 0) for a value of 0 that is not the user's own (typedOrChosen).
    bool zeroAsEmpty() const { return zeroEmpty_; }
    void setZeroAsEmpty(bool on) { zeroEmpty_ = on; notify(Prop::Value); }

    // User typing, then leaving the box (Enter, Tab, a click elsewhere, a command): a figure the
    // box keeps whole becomes its value and an empty text empties it. A figure it cannot keep as
    // typed (typedTextProblem) is never cut or clamped: the user is told what the box can hold,
    // the box keeps its value and holds the text for correction (heldText), and everything that
    // would leave the box waits (Form::commitEdits answers false) until the text is put right or
    // given up with Escape. False when the text was not taken. `type` focuses the box first, as
    // the user does; `takeTyped` is the view's, for a text left in a box as the focus moves.
    bool type(const std::string& text);
    bool takeTyped(const std::string& text);
    // Why a typed figure would not be kept as it stands (beyond the typing limits, more decimals
    // than the format keeps, not a number, refused by the entry check): the message that says so;
    // empty when it is taken whole.
    std::string typedTextProblem(const std::string& text) const;
    // A check a typed figure must pass besides the range (a month of a date, a day its month
    // has): the message says what the box takes, empty when the figure is taken. It speaks before
    // the range, so the box says the narrower limits. An empty box and figures from code are not
    // checked.
    void setEntryCheck(std::function<std::string(double)> check) { check_ = std::move(check); }
    // The check of the whole the box is a part of (Control::setWhole): what the parts make
    // together with this figure, after the box's own limits. A figure it alone refuses is held
    // without a word while the focus stays among the parts.
    void setWholeCheck(std::function<std::string(double)> check) { wholeCheck_ = std::move(check); }
    // Characters no figure is written with, typed or pasted (the view refuses them before they
    // reach the box, which keeps what it held): a paste is said each time, whole, as it was
    // refused; a key beeps, and the first of the box says why.
    void refuseCharacters(const std::string& text, bool pasted);
    // A paste in place of what the box shows, taken as the keys of the same figure are when the
    // box is left (pastedFigure: the blanks around it left out, full width made half); a text no
    // figure is written with is refused whole and said. False when the box does not take it.
    bool paste(const std::string& text);
    const std::optional<std::string>& heldText() const { return held_; }
    bool holdsForTheWhole() const override { return held_ && forWhole_; }
    std::string heldTypingProblem() const override { return held_ ? typedTextProblem(*held_) : std::string(); }
    bool insistOnHeldTyping() override;
    bool giveUpHeldTyping() override;
    bool takeTypingForCommand() override;
    // Whether the user changed the figure by typing since the box was last entered (a screen
    // working out what a typed figure means tells it from the figure it put there itself).
    bool typedSinceEntered() const { return typed_; }
    // Whether the box holds a figure as the user typed it: no code has set another since. Code
    // that sets another one while the box is open to typing (not grey, not the field being
    // typed in, the form not loading) replaces the user's figure: the form notes it
    // (Form::takeSilentReplacements) unless it went through replaceTyped, which says so.
    bool holdsTypedFigure() const { return typedFigure_; }
    // Sets the figure a rule of the screen works out; where it replaces a figure of the user's
    // own, the user is told after it is set: `say` gets the figure replaced and the new one, as
    // the box shows them, and gives the message (the box's caption, both figures and the rule).
    // The user's own: typed there, or (given what the rule gave before) a figure other than that
    // one, as a case stored so holds it; an empty box or 0 is nobody's.
    void replaceTyped(std::optional<double> v, const std::function<std::string(const std::string& was, const std::string& now)>& say,
                      std::optional<double> ruleGaveBefore = std::nullopt);
    // The usual message: "<caption>に入力された <was> を、<from> <now> に置き換えました。"
    // (from: "土地単価の", "分譲可能面積と造成全面積から求めた").
    void replaceTyped(std::optional<double> v, const std::string& caption, const std::string& from,
                      std::optional<double> ruleGaveBefore = std::nullopt);
    // The figure the box held before its last change (a change handler works out what a rule
    // gave from it).
    std::optional<double> valueBefore() const { return before_; }
    // The same figure shown in a second box: it takes the other's figure, typed there or not.
    void echo(const NumberBox& shownAlso);
    // The screen takes the typed figure as its own from here on (it set what the figure implies
    // elsewhere, which keeps it): working it out again replaces nothing typed.
    void takeTypedOver() { typedFigure_ = false; }

private:
    void handleKey(int keyCode, int shift, int keyAscii) override;
    void enterAction() override { typed_ = false; }
    bool typed_ = false;
    bool lettersTold_ = false;
    bool typedFigure_ = false;
    bool fromTyping_ = false;
    bool saying_ = false;
    // Lets go of a held text; true when there was one.
    bool releaseHeld();
    void tellHeld();
    void retakeForTheWhole() override;
    // What the box's own limits and check refuse of a typed text, the whole aside.
    std::string partProblem(const std::string& text) const;
    std::function<std::string(double)> wholeCheck_;
    bool forWhole_ = false;
    std::optional<double> value_;
    std::optional<double> before_;
    std::optional<std::string> held_;
    std::function<std::string(double)> check_;
    NumberFormat format_;
    double min_ = 0;
    double max_ = 0;
    bool rangeSet_ = false;
    std::optional<bool> neverBelowZero_;
    bool unrounded_ = false;
    bool spin_ = true;
    Color negativeColor_ = 0x0000FF;
    bool highlight_ = true;
    bool zeroEmpty_ = false;
};

// CheckBox / SSCheck: 0 clear, 1 ticked, 2 grey.
class CheckBox : public Control {
public:
    CheckBox(Form& form, std::string name, int index = -1);
    const char* typeName() const override { return threeD_ ? "SSCheck" : "CheckBox"; }
    // The three-dimensional check box (SSCheck) rather than the form's standard one: the case store
    // keeps the state of these with the case and leaves the standard ones to the screen.
    bool threeD() const { return threeD_; }
    void setThreeD(bool on) { threeD_ = on; }
    int value() const { return value_; }
    bool checked() const { return value_ == 1; }
    // Fires Click when the value changes, from code as well.
    void setValue(int v);
    void setChecked(bool on) { setValue(on ? 1 : 0); }

private:
    void clickAction() override;
    int value_ = 0;
    bool threeD_ = false;
};

// OptionButton / SSOption: one of a group (the options of one container) is on.
class OptionButton : public Control {
public:
    OptionButton(Form& form, std::string name, int index = -1);
    const char* typeName() const override { return "OptionButton"; }
    bool value() const { return value_; }
    // True switches the others of the container off and fires Click on this one.
    void setValue(bool on);

private:
    void clickAction() override;
    // On, the others of the container off.
    void select();
    bool value_ = false;
};

class Label : public Control {
public:
    Label(Form& form, std::string name, int index = -1);
    const char* typeName() const override { return "Label"; }
    bool canFocus() const override { return false; }
    Align alignment() const { return align_; }
    void setAlignment(Align a) { align_ = a; notify(Prop::State); }
    bool wordWrap() const { return wrap_; }
    void setWordWrap(bool on) { wrap_ = on; notify(Prop::State); }

private:
    Align align_ = Align::Left;
    bool wrap_ = false;
};

// CommandButton / SSCommand; optionally a two-state button with a Value.
class Button : public Control {
public:
    Button(Form& form, std::string name, int index = -1);
    const char* typeName() const override { return "CommandButton"; }
    // Enter anywhere on the form presses the default button; Escape the cancel button.
    bool isDefault() const { return default_; }
    void setDefault(bool on) { default_ = on; notify(Prop::State); }
    bool isCancel() const { return cancel_; }
    void setCancel(bool on) { cancel_ = on; }
    // Two-state buttons: a click flips Value before Click fires.
    bool twoState() const { return twoState_; }
    void setTwoState(bool on) { twoState_ = on; }
    bool value() const { return value_; }
    void setValue(bool on);
    // 0 transparent, 1 opaque: whether the back colour fills the button.
    int backStyle() const { return backStyle_; }
    void setBackStyle(int style) { backStyle_ = style; notify(Prop::State); }
    // The face: 4 draws it flat (no raised edge), any other value raised (hover looks switch them).
    int appearance() const { return appearance_; }
    void setAppearance(int a) { appearance_ = a; notify(Prop::State); }

private:
    void clickAction() override;
    int backStyle_ = 1;
    int appearance_ = 0;
    bool default_ = false;
    bool cancel_ = false;
    bool twoState_ = false;
    bool value_ = false;
};

// Containers: Panel (SSPanel, with caption and a message style), Frame (captioned box), Picture.
class Panel : public Control {
public:
    Panel(Form& form, std::string name, int index = -1);
    const char* typeName() const override { return "SSPanel"; }
    bool isContainer() const override { return true; }
    bool canFocus() const override { return false; }
    int marqueeStyle() const { return marquee_; }
    void setMarqueeStyle(int s) { marquee_ = s; notify(Prop::State); }
    // Draws a sunken border (message panels) or none.
    int bevel() const { return bevel_; }
    void setBevel(int b) { bevel_ = b; notify(Prop::State); }

private:
    int marquee_ = 0;
    int bevel_ = 0;
};

class Frame : public Control {
public:
    Frame(Form& form, std::string name, int index = -1);
    const char* typeName() const override { return "Frame"; }
    bool isContainer() const override { return true; }
    bool canFocus() const override { return false; }
};

// What a picture's drawing methods put on it (Line, Circle, Print), in the picture's user scale, as
// both backends draw it and tests read it.
struct PictureStroke {
    enum Kind { Segment, Circle, Text } kind = Segment;
    double x1 = 0, y1 = 0;  // Segment: start; Circle: centre; Text: top left of the text
    double x2 = 0, y2 = 0;  // Segment: end
    double radius = 0;      // Circle, in units of the horizontal scale
    Color color = 0;
    int width = 1;          // pen width in pixels (DrawWidth)
    int style = 0;          // DrawStyle: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none
    std::string text;
    std::string fontName;   // Text: the picture's font when it was printed
    double fontSize = 0;
    bool fontBold = false;
};

class Picture : public Control {
public:
    Picture(Form& form, std::string name, int index = -1);
    const char* typeName() const override { return "PictureBox"; }
    bool isContainer() const override { return true; }
    bool canFocus() const override { return false; }
    // The image file shown; empty for none.
    const std::string& imagePath() const { return path_; }
    void setImagePath(std::string path) { path_ = std::move(path); notify(Prop::Value); }
    bool stretchImage() const { return stretch_; }
    void setStretchImage(bool on) { stretch_ = on; notify(Prop::State); }
    // The picture as a source: an image file, or the file manager's icon of a path.
    PictureSource picture() const { return {path_, iconOf_}; }
    void setPicture(PictureSource p) {
        path_ = std::move(p.file);
        iconOf_ = std::move(p.iconOf);
        notify(Prop::Value);
    }
    // Clears the picture and everything drawn on it; the current point returns to the top left.
    void Cls();

    // --- drawing surface (lines, circles and text in user units) ---
    // User scale: the surface's left, top, right and bottom edges in user units (Scale (x1, y1)-(x2, y2)).
    // Until set, units are twips from the top left.
    void Scale(double left, double top, double right, double bottom);
    bool hasUserScale() const { return scaled_; }
    double ScaleLeft() const { return scaleLeft_; }
    double ScaleTop() const { return scaleTop_; }
    double ScaleWidth() const;
    double ScaleHeight() const;
    int DrawWidth() const { return drawWidth_; }
    void setDrawWidth(int pixels) { drawWidth_ = pixels < 1 ? 1 : pixels; }
    int DrawStyle() const { return drawStyle_; }
    void setDrawStyle(int style) { drawStyle_ = style; }
    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }
    void setCurrentX(double x) { currentX_ = x; }
    void setCurrentY(double y) { currentY_ = y; }
    // A line with the current DrawWidth and DrawStyle, in `color` (-1: the picture's ForeColor);
    // the current point moves to its end.
    void Line(double x1, double y1, double x2, double y2, Color color = kDefaultColor);
    // A circle around (x, y); the radius is in units of the horizontal scale.
    void Circle(double x, double y, double radius, Color color = kDefaultColor);
    // Text at the current point in the picture's font and ForeColor; the current point moves to the
    // start of the next line (one line of the font's height in user units).
    void Print(const std::string& text);
    // Text with its top left at (x, y).
    void PrintAt(double x, double y, const std::string& text);
    const std::vector<PictureStroke>& strokes() const { return strokes_; }

private:
    double unitsPerTwipY() const;
    std::vector<PictureStroke> strokes_;
    bool scaled_ = false;
    double scaleLeft_ = 0, scaleTop_ = 0, scaleRight_ = 0, scaleBottom_ = 0;
    int drawWidth_ = 1;
    int drawStyle_ = 0;
    double currentX_ = 0, currentY_ = 0;
    std::string iconOf_;
    std::string path_;
    bool stretch_ = false;
};

// ComboBox and ListBox share a list of items with item data.
struct ListItem {
    std::string text;
    long itemData = 0;
    bool selected = false;  // list boxes with several selections
};

class ListControl : public Control {
public:
    using Control::Control;
    int ListCount() const { return static_cast<int>(items_.size()); }
    const std::string& List(int i) const;
    long ItemData(int i) const;
    void setItemData(int i, long data);
    // Adds an item (at the end, or before `at`).
    void AddItem(std::string text, int at = -1);
    void AddItem(std::string text, long itemData, int at);
    void RemoveItem(int i);
    void Clear();
    const std::vector<ListItem>& items() const { return items_; }
    // -1 = nothing chosen. Changing it fires Click.
    int ListIndex() const { return listIndex_; }
    void setListIndex(int i);
    // Index of the first item with that text; -1 when none.
    int findText(const std::string& text) const;
    // Index of the first item with that item data; -1 when none.
    int findItemData(long data) const;

    // User choice: selects the item (by index or text) and fires Click.
    void choose(int i);
    void choose(const std::string& text);
    // A click on a line: chooses it; a click on the line already chosen (one marked as the list
    // opened) fires Click again, so a list that picks on a click picks that line too.
    void clickItem(int i);
    // Marks a line as the current one without choosing it (no Click): the arrow keys typed in a
    // field that a pick list serves move through the list so; Enter then picks the line marked.
    void markLine(int i);

protected:
    virtual void listIndexChanged() {}
    virtual void listCleared() {}
    std::vector<ListItem> items_;
    int listIndex_ = -1;
};

// Style 0 = editable drop-down (text may be typed), 2 = drop-down list (items only).
class ComboBox : public ListControl {
public:
    ComboBox(Form& form, std::string name, int index = -1);
    const char* typeName() const override { return "ComboBox"; }
    int style() const { return style_; }
    void setStyle(int s) { style_ = s; notify(Prop::State); }
    // The text shown: the chosen item, or what was typed into an editable combo.
    const std::string& text() const { return text_; }
    // From code: editable combos take any text (the selection follows a matching item);
    // lists select the matching item, or hold a text the list does not offer as it is (ListIndex
    // -1; Form::noteHeldBeyond) until a line is chosen or the list cleared. Fires Change when an
    // editable combo's text changes.
    void setText(std::string t);
    int maxLength() const { return maxLength_; }
    LengthUnit lengthUnit() const { return unit_; }
    void setMaxLength(int length, LengthUnit unit = LengthUnit::Bytes) {
        maxLength_ = length;
        unit_ = unit;
    }
    bool type(const std::string& t);
    std::string heldBeyondWords() const override;
    void heldBeyondTold() override { beyondTold_ = text_; }

    // The drop-down list (drop_down.cpp): opened by Alt+Down or F4 (QvGlobal.DropDownList sends
    // Alt+Down to the focused field) or from code; a selection or Escape closes it.
    bool droppedDown() const { return dropped_; }
    void dropDown();
    void closeUp();
    std::function<void()> onDropDown;

private:
    void listIndexChanged() override;
    void listCleared() override;
    void handleKey(int keyCode, int shift, int keyAscii) override;
    bool dropped_ = false;
    int style_ = 2;
    std::string text_;
    std::string given_;  // the text code last gave the box
    std::string beyondTold_;
    int maxLength_ = 0;
    LengthUnit unit_ = LengthUnit::Bytes;
};

class ListBox : public ListControl {
public:
    ListBox(Form& form, std::string name, int index = -1);
    const char* typeName() const override { return "ListBox"; }
    // 0 single, 1 or 2 several.
    int multiSelect() const { return multi_; }
    void setMultiSelect(int m) { multi_ = m; }
    bool Selected(int i) const;
    void setSelected(int i, bool on);
    std::string text() const { return listIndex_ >= 0 ? List(listIndex_) : std::string(); }

private:
    int multi_ = 0;
};

// SSScroll: a scrolling area with positions in twips; keeps a control in view on request.
class ScrollPanel : public Control {
public:
    ScrollPanel(Form& form, std::string name, int index = -1);
    const char* typeName() const override { return "SSScroll"; }
    bool isContainer() const override { return true; }
    bool canFocus() const override { return false; }
    int HPosition() const { return h_; }
    int VPosition() const { return v_; }
    void setHPosition(int twips);
    void setVPosition(int twips);
    // Size of the scrolled area in twips (0 = as the layout needs).
    int contentWidth() const { return cw_; }
    int contentHeight() const { return ch_; }
    void setContentSize(int w, int h) { cw_ = w; ch_ = h; notify(Prop::Layout); }
    void Refresh() { notify(Prop::State); }
    // Scrolls so that a control inside the panel stands at the top of the view. Where it stands is
    // known to the backend only (row layouts); VPosition follows once the backend has scrolled.
    void ScrollToControl(const Control& c) {
        scrollTarget_ = &c;
        notify(Prop::Value);
    }
    // The control waiting to be scrolled to (taken once by the backend).
    const Control* takeScrollTarget() { return std::exchange(scrollTarget_, nullptr); }
    // The jump buttons' name for ScrollToControl.
    void ScrollIntoView(Control& c) { ScrollToControl(c); }
    // Keeps a control inside the panel in view: the view scrolls only when it stands out of
    // view, by as little as shows it, and never under a pressed mouse button (the field was
    // clicked where the user sees it).
    void KeepInView(const Control& c) {
        keepTarget_ = &c;
        notify(Prop::Value);
    }
    // The control waiting to be kept in view (taken once by the backend).
    const Control* takeKeepTarget() { return std::exchange(keepTarget_, nullptr); }
    // The control waiting to be scrolled to (nullptr when none or once the view has scrolled).
    const Control* scrollTarget() const { return scrollTarget_; }
    const Control* keepTarget() const { return keepTarget_; }
    std::function<void()> onScroll;

private:
    const Control* scrollTarget_ = nullptr;
    const Control* keepTarget_ = nullptr;
    int h_ = 0;
    int v_ = 0;
    int cw_ = 0;
    int ch_ = 0;
};

// A splitter with panes (containers given by the screen), side by side or stacked.
class Splitter : public Control {
public:
    Splitter(Form& form, std::string name, int index = -1);
    const char* typeName() const override { return "SSSplitter"; }
    bool isContainer() const override { return true; }
    bool canFocus() const override { return false; }
    bool vertical() const { return vertical_; }
    void setVertical(bool on) { vertical_ = on; }
    void addPane(Control& pane, int sizeTwips = 0);
    const std::vector<Control*>& panes() const { return panes_; }
    const std::vector<int>& paneSizes() const { return sizes_; }
    void setPaneSize(int pane, int twips);
    // A hidden pane takes no room.
    void setPaneVisible(int pane, bool on);
    // A locked pane keeps its size: the user cannot drag the bar after it (splitter_panes.cpp).
    bool paneLocked(int pane) const;
    void setPaneLocked(int pane, bool on);
    // The user drags the bar after `pane` to make it `twips` wide (high when stacked); Move fires.
    void dragBar(int pane, int twips);
    // The view reports a size the user gave a pane by dragging, then fires Move.
    void noteDragged(int pane, int twips);
    std::function<void()> onMove;

private:
    std::vector<bool> locked_;
    bool vertical_ = false;
    std::vector<Control*> panes_;
    std::vector<int> sizes_;
};

// Tabs: captions; the pages are containers the screen gives.
class Tabs : public Control {
public:
    Tabs(Form& form, std::string name, int index = -1);
    const char* typeName() const override { return "SSTab"; }
    bool isContainer() const override { return true; }
    void addTab(std::string caption, Control* page = nullptr);
    int count() const { return static_cast<int>(captions_.size()); }
    const std::string& tabCaption(int i) const { return captions_.at(i); }
    Control* page(int i) const { return pages_.at(i); }
    int current() const { return current_; }
    // Fires Click when the current tab changes.
    void setCurrent(int i);

private:
    std::vector<std::string> captions_;
    std::vector<Control*> pages_;
    int current_ = 0;
};

class ProgressMeter : public Control {
public:
    ProgressMeter(Form& form, std::string name, int index = -1);
    const char* typeName() const override { return "ProgressBar"; }
    bool canFocus() const override { return false; }
    double min() const { return min_; }
    double max() const { return max_; }
    double value() const { return value_; }
    void setRange(double min, double max);
    void setValue(double v);

private:
    double min_ = 0;
    double max_ = 100;
    double value_ = 0;
};

// Timer: the backend ticks it while enabled; tests call tick().
class Timer : public Control {
public:
    Timer(Form& form, std::string name, int index = -1);
    const char* typeName() const override { return "Timer"; }
    bool canFocus() const override { return false; }
    int interval() const { return interval_; }
    void setInterval(int ms) { interval_ = ms; notify(Prop::State); }
    std::function<void()> onTimer;
    void tick();

private:
    int interval_ = 0;
};

// What the screen says when a rule of its own replaces a figure the user typed, in a box or a
// sheet's cell: "<caption>に入力された <was> を、<from> <now> に置き換えました。"
std::string replacedTypedMessage(const std::string& caption, const std::string& was, const std::string& from,
                                 const std::string& now);

}  // namespace forms
