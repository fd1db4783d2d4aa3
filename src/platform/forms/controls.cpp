/*
 * Carries out what code, typing, pasting and clicks do to a form's boxes, buttons, lists, drawing
 * areas and containers. The main setters compare a new value with the held one, record whether it
 * is the user's own, tell the view and fire the handler; typing and pasting must first pass the
 * lock, character, length and check tests. A text or number box keeps a refused entry apart from
 * the value the screen knows and reports it through noteHeldTyping, so the screen hears only of
 * entries that were taken. Boxes that share an EntryWhole call partTaken after an accepted entry,
 * which lets the other parts retry what they hold. The lists share one index logic, and the combo
 * box ties its text to it through listIndexChanged and listCleared.
 */
#include "platform/forms/controls.h"

#include <stdexcept>

#include <algorithm>
#include <cmath>

#include "platform/forms/backend.h"
#include "platform/forms/form.h"
#include "platform/text/cp932.h"
#include "platform/text/utf8.h"
#include "platform/forms/message_box.h"

namespace forms {
namespace {

// The typing limit of a number box without a range or integer digits of its own.
constexpr double kNoLimit = 1e15;

// Character positions <-> byte offsets of a UTF-8 text.
std::size_t byteOffset(const std::string& s, int chars) {
    // Steps over whole characters, so an offset never falls inside one; a zero or negative count
    // gives 0. In "aあb" position 2 is byte 4, one byte for "a" and three for "あ".
    std::size_t pos = 0;
    for (int i = 0; i < chars && pos < s.size(); ++i) pos += text::utf8CharLength(s, pos);
    return pos;
}

// selStart_ and selLength_ are counts of this kind, not bytes; byteOffset turns them into offsets
// before any substr.
int charCount(const std::string& s) {
    int n = 0;
    for (std::size_t pos = 0; pos < s.size(); pos += text::utf8CharLength(s, pos)) ++n;
    return n;
}


// Never returns, so callers use the index straight after their range check without an else branch.
[[noreturn]] void badIndex(const Control& c, int i) {
    throw NumberedError(381, c.displayName() + ": リストのインデックス " + std::to_string(i) + " は範囲外です。");
}

}  // namespace

// ---------------------------------------------------------------- TextBox

TextBox::TextBox(Form& form, std::string name, int index) : Control(form, ControlKind::TextBox, std::move(name), index) {}

// Takes a text from code whole, whatever the limit; only the user's entries are held to it. Change
// fires when the result differs from entered_, the last text the screen was told of.
void TextBox::setText(std::string t) {
    // A screen setting again the text it was told of (working itself out as the focus moves to
    // another part of a date) leaves a text held for the date as typed.
    if (holdsForTheWhole() && t == entered_) {
        // False says that nothing changed: the mark of who set the value stays, unless a
        // UsersChoice makes it the user's now.
        noteValueSet(false);
        return;
    }
    // The text as it stood, a refused one included. With "12x" refused by the box's own check over
    // an entered "12", setting "12" counts as a changed value here, yet no Change fires because
    // entered_ is "12" already.
    const std::string before = text_;
    // In place of a refused text, of which the screen was never told.
    if (refused_) {
        releaseRefused();
        putText(entered_);
    }
    // Both sizes are kept because takesLength lets later typing go up to the size code gave, even
    // beyond maxLength_. They must be measured before t is moved away below.
    givenBytes_ = text::sjisLength(t);
    givenChars_ = static_cast<std::size_t>(charCount(t));
    putText(std::move(t));
    noteValueSet(text_ != before);
    // beyondTold_ holds the overlong text already reported, so setting it again does not report it
    // twice. A text within the limit clears it, and the long one coming back later is reported
    // afresh.
    if (!holdsBeyondLimit()) beyondTold_.clear();
    else if (text_ != beyondTold_) form().noteHeldBeyond(*this);
    if (text_ != entered_) {
        // Set before the handler runs, so a handler that sets the same text again does not fire
        // Change a second time.
        entered_ = text_;
        fireChange();
    }
}

// Swaps the shown text and fires no event; Change is left to setText and checkTyped. The selection
// is cut to fit: start 5 and length 3 in a new text of 6 characters become start 5 and length 1.
void TextBox::putText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    int n = charCount(text_);
    selStart_ = std::min(selStart_, n);
    selLength_ = std::min(selLength_, n - selStart_);
    notify(Prop::Value);
}

// A text fits when it is within maxLength_ (0 or less means no limit), or when it is no larger
// than what code last set, in bytes and in characters both. With a limit of 10 and 14 half-width
// characters set by code, the user may go down to 13 or put in another 14, but not reach 15.
bool TextBox::takesLength(const std::string& t) const {
    if (maxLength_ <= 0 || textLength(t, unit_) <= static_cast<std::size_t>(maxLength_)) return true;
    return text::sjisLength(t) <= givenBytes_ && static_cast<std::size_t>(charCount(t)) <= givenChars_;
}

bool TextBox::holdsBeyondLimit() const {
    return maxLength_ > 0 && textLength(text_, unit_) > static_cast<std::size_t>(maxLength_);
}

std::string TextBox::heldBeyondWords() const { return heldBeyondLength(text_, maxLength_, unit_); }

// Finds how many characters of `put` fit between head and tail and returns that beginning of it.
// The answer is empty when not even one fits; whether head and tail alone would fit is not tested.
std::string TextBox::longestTaken(const std::string& head, const std::string& put, const std::string& tail) const {
    // Taking more of it never makes a text the box takes from one it does not.
    int lo = 0, hi = charCount(put);
    // Halves the range each time; rounding mid up makes lo = mid always advance, without which the
    // loop could stand still. With 4 characters and room for 2: mid 2 fits, mid 3 does not, and lo
    // and hi meet at 2.
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (takesLength(head + put.substr(0, byteOffset(put, mid)) + tail)) lo = mid;
        else hi = mid - 1;
    }
    return put.substr(0, byteOffset(put, lo));
}

// Leaves a text already held as it is, even when it is longer than the new limit; the limit counts
// from the next entry.
void TextBox::setMaxLength(int length, LengthUnit unit) {
    maxLength_ = length;
    unit_ = unit;
    notify(Prop::State);
}

// Both arguments are brought inside the text: with 5 characters, start 3 and length 10 select the
// last 2.
void TextBox::setSelection(int start, int length) {
    int n = charCount(text_);
    selStart_ = std::clamp(start, 0, n);
    selLength_ = std::clamp(length, 0, n - selStart_);
}

std::string TextBox::selText() const {
    std::size_t b = byteOffset(text_, selStart_);
    std::size_t e = byteOffset(text_, selStart_ + selLength_);
    return text_.substr(b, e - b);
}

// Converts one character at a time so that the message can name the one CP932 lacks. ASCII passes
// without conversion. The first such character ends the check, and callers then take nothing of
// the text.
bool TextBox::refusedOutsideCp932(const std::string& t) {
    for (const std::string& c : text::utf8::chars(t)) {
        if (static_cast<unsigned char>(c[0]) < 0x80) continue;
        try {
            text::toCp932Strict(c);
        } catch (const text::EncodingError&) {
            MsgBox("「" + c + "」は入力できない文字です。", vbExclamation);
            notify(Prop::Value);  // the view takes the kept text back
            return true;
        }
    }
    return false;
}

// Puts `t` in place of the selection, or at the caret when nothing is selected. A result that is
// too long is refused whole, where paste takes as much as fits.
void TextBox::setSelText(const std::string& t) {
    if (refusedOutsideCp932(t)) return;
    std::size_t b = byteOffset(text_, selStart_);
    std::size_t e = byteOffset(text_, selStart_ + selLength_);
    std::string head = text_.substr(0, b), tail = text_.substr(e);
    if (typedFilter_) {
        // The box's own form of what would stand there, within its limit as a whole.
        const std::string whole = typedFilter_(head + t + tail);
        if (!takesLength(whole)) {
            refuseBeyondLimit();
            return;
        }
        putText(whole);
        checkTyped();
        // The filter may have changed any part of the text, so the old caret has no sure place in
        // it and goes to the end.
        selStart_ = charCount(text_);
        selLength_ = 0;
        return;
    }
    if (!takesLength(head + t + tail)) {
        refuseBeyondLimit();
        return;
    }
    int caret = selStart_ + charCount(t);
    putText(head + t + tail);
    checkTyped();
    selStart_ = caret;
    selLength_ = 0;
}

// `typed` is the box's whole new content, not an insertion at the caret. True means that it now
// stands in the box; a check may still have refused it, and it is then held for correction.
bool TextBox::type(const std::string& typed) {
    requireUsable("type into");
    if (!hasFocus()) {
        // Asked before the focus moves: another control holding a refused text keeps the focus,
        // and nothing is typed here.
        if (!focusMayComeHere()) return false;
        takeFocus();
    }
    if (locked()) return false;
    const std::string t = typedFilter_ ? typedFilter_(typed) : typed;
    if (refusedOutsideCp932(t)) return false;
    if (!takesLength(t)) {
        refuseBeyondLimit();
        return false;
    }
    putText(t);
    checkTyped();
    selStart_ = charCount(text_);
    selLength_ = 0;
    return true;
}

// The box's own check speaks first, so a text wrong in itself is never taken for one that only
// waits for another part of the whole.
std::string TextBox::typedTextProblem(const std::string& text) const {
    if (check_)
        if (std::string problem = check_(text); !problem.empty()) return problem;
    return wholeCheck_ ? wholeCheck_(text) : std::string();
}

// Settles the state after the user has changed text_. forWhole_ is raised only when the whole
// alone refuses the text, not when the box's own check does. noteHeldTyping is called only as the
// refusal begins or ends, so the form is not told the same state twice.
void TextBox::checkTyped() {
    const bool own = check_ && !check_(text_).empty();
    const bool refuse = own || (wholeCheck_ && !wholeCheck_(text_).empty());
    forWhole_ = refuse && !own;
    if (refuse != refused_) {
        refused_ = refuse;
        noteHeldTyping(refuse);
    }
    // What the user typed or pasted and the box took is the user's own.
    if (!refuse) setTypedOrChosen(true);
    // The screen hears of a text the box takes, never of one it refuses.
    if (refuse || text_ == entered_) return;
    // entered_ must be up to date before Change fires, for a handler may set the text again and is
    // compared with it. partTaken comes last, when the screen has already dealt with this part.
    entered_ = text_;
    typed_ = true;
    fireChange();
    partTaken();
}

// Lowers the mark only. text_ still holds the refused text until the caller puts another in its
// place.
void TextBox::releaseRefused() {
    forWhole_ = false;
    if (!refused_) return;
    refused_ = false;
    noteHeldTyping(false);
}

// Goes through checkTyped so that the text is accepted as if typed now: the mark falls, Change
// fires, and the other parts get their turn.
void TextBox::retakeForTheWhole() {
    if (holdsForTheWhole() && typedTextProblem(text_).empty()) checkTyped();
}

// Checks the text again first, for the reason may have gone since, as when another part of the
// whole was put right. The text is then taken without a message and the answer is false.
bool TextBox::insistOnHeldTyping() {
    if (!refused_) return false;
    const std::string problem = typedTextProblem(text_);
    if (problem.empty()) {
        checkTyped();
        return false;
    }
    if (!hasFocus()) takeFocus();
    noteTypingTold();
    MsgBox(problem, vbExclamation);
    // The view selects the text again for correction.
    setSelection(0, charCount(text_));
    notify(Prop::Value);
    return true;
}

// Goes back to entered_. The screen never heard of the refused text, so no Change is needed.
bool TextBox::giveUpHeldTyping() {
    if (!refused_) return false;
    releaseRefused();
    putText(entered_);
    setSelection(0, charCount(text_));
    notify(Prop::Value);
    return true;
}

std::string TextBox::mostItHolds() const { return mostTextHolds(maxLength_, unit_); }

// Each refusal puts the view back, but the message is shown only while limitTold_ is down, so
// further keys at the limit do not bring it up again.
void TextBox::refuseBeyondLimit() {
    notify(Prop::Value);  // the view takes the kept text back
    if (limitTold_) return;
    limitTold_ = true;
    // A text from code that is over the limit already gets its own wording: it stays whole but
    // cannot be made longer.
    if (textLength(text_, unit_) > static_cast<std::size_t>(maxLength_))
        MsgBox("この欄に入るのは" + mostItHolds() + "までです。\r\nそれを超えて持っている文は欠けずにそのまま残しますが、それより長くする入力は受け付けません。",
               vbExclamation);
    else
        MsgBox("この欄に入力できるのは" + mostItHolds() + "までです。\r\nそれを超える入力は受け付けません。", vbExclamation);
}

namespace {

// A paste into a one-line box: each line break (CR LF, CR or LF) and tab becomes a space, as the
// box holds one line; the line end after the last line copied (a cell of a sheet) is none of the
// text. Counts what it changed.
struct OneLine {
    std::string text;
    int breaks = 0, tabs = 0;
};
// "a\r\nb\tc\r\n" becomes "a b c" with one break and one tab counted: line ends at the tail are
// dropped uncounted, and CR LF counts once. Going byte by byte is right for UTF-8, as no byte of a
// longer character equals CR, LF or tab.
OneLine ontoOneLine(std::string t) {
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
    OneLine out;
    out.text.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
            ++out.breaks;
            out.text += ' ';
        } else if (c == '\t') {
            ++out.tabs;
            out.text += ' ';
        } else {
            out.text += c;
        }
    }
    return out;
}

}  // namespace

// Takes as much as fits and tells the user what was left out. The answer says whether the text
// changed, not whether all of the paste went in.
bool TextBox::paste(const std::string& given) {
    requireUsable("paste into");
    if (!hasFocus()) {
        if (!focusMayComeHere()) return false;
        takeFocus();
    }
    // One character outside CP932 refuses the paste whole, before anything is cut or replaced.
    if (locked() || refusedOutsideCp932(given)) return false;
    OneLine line;
    if (multiLine_) line.text = given;
    else line = ontoOneLine(given);
    const std::string& pasted = line.text;
    const std::size_t b = byteOffset(text_, selStart_), e = byteOffset(text_, selStart_ + selLength_);
    const std::string head = text_.substr(0, b), tail = text_.substr(e);
    std::string whole = typedFilter_ ? typedFilter_(head + pasted + tail) : head + pasted + tail;
    std::string left;  // what did not fit
    int caret = charCount(head + pasted);
    // Without a filter only the pasted piece is shortened and the text behind the caret is kept:
    // with a limit of 5, "ab" before the caret and "z" behind it, pasting "1234" gives "ab12z" and
    // leaves "34" out. A filtered text can no longer be split into these pieces, so it is cut at
    // its end.
    if (!takesLength(whole)) {
        if (typedFilter_) {
            const std::string kept = longestTaken("", whole, "");
            left = whole.substr(kept.size());
            whole = kept;
            caret = charCount(kept);
        } else {
            const std::string in = longestTaken(head, pasted, tail);
            left = pasted.substr(in.size());
            whole = head + in + tail;
            caret = charCount(head + in);
        }
    }
    // Compared before putText replaces text_ and before a Change handler can alter it again.
    const bool changed = whole != text_;
    putText(whole);
    checkTyped();
    // A Change handler run by checkTyped may have put in a shorter text, so the caret is kept
    // within what stands there now.
    selStart_ = std::min(caret, charCount(text_));
    selLength_ = 0;
    // putText says nothing when the text stays the same, so the view is told here in either case.
    notify(Prop::Value);
    // What the paste changed is said, once for the paste: the line breaks and tabs the one line
    // took as spaces, and what did not fit.
    std::string said;
    if (line.breaks || line.tabs) {
        std::string what;
        if (line.breaks) what = "改行（" + std::to_string(line.breaks) + "か所）";
        if (line.tabs) what += (what.empty() ? "" : "と") + std::string("タブ（") + std::to_string(line.tabs) + "か所）";
        said = "貼り付けた文字の" + what + "は、1行の欄には入らないため空白にしました。";
    }
    if (!left.empty()) {
        // The part left out, its beginning when it is long.
        const std::vector<std::string> chars = text::utf8::chars(left);
        std::string shown;
        // Of 25 characters left out, the first 20 are quoted with "…" behind them; the count given
        // is still 25.
        for (std::size_t i = 0; i < chars.size() && i < 20; ++i) shown += chars[i];
        if (chars.size() > 20) shown += "…";
        // What stopped it: the box's length, or a text held beyond it, which it never lengthens.
        const bool beyond = holdsBeyondLimit();
        said += (said.empty() ? "" : "\r\n") +
                (beyond ? "この欄に入るのは" + mostItHolds() + "までです。欄に入る長さを超えて持っている文は、それより長くはできません。"
                        : "この欄に入力できるのは" + mostItHolds() + "までです。") +
                "\r\n貼り付けた文字のうち、入りきらない「" + shown + "」（" + std::to_string(chars.size()) + "文字）は入力されていません。";
    }
    if (!said.empty()) MsgBox(said, vbExclamation);
    return changed;
}

// Starting afresh at each entry lets takeTypingForCommand act only on what was typed since the
// focus came.
void TextBox::enterAction() {
    typed_ = false;
    if (selectsOnEntry()) setSelection(0, charCount(text_));
}

// Fires LostFocus without moving the focus. A refused text is not passed on this way;
// insistOnHeldTyping deals with it.
bool TextBox::takeTypingForCommand() {
    if (!typed_ || refused_ || !hasFocus()) return false;
    // As a number box is: left as Tab leaves it, then as entered afresh.
    fire(onLostFocus);
    // Lowered so that a second command without new typing does not fire LostFocus again.
    typed_ = false;
    return true;
}

void TextBox::handleKey(int keyCode, int shift, int keyAscii) {
    // Enter in a multi-line box makes a new line; it does not move on.
    if (keyAscii == vbKeyReturn && multiLine_) return;
    Control::handleKey(keyCode, shift, keyAscii);
}

// ---------------------------------------------------------------- NumberBox

namespace {

// A flag raised while it lives.
struct Raised {
    explicit Raised(bool& f) : flag(f) { flag = true; }
    // Runs also when a handler called meanwhile throws, so the flag cannot stay up by accident.
    ~Raised() { flag = false; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;
    bool& flag;
};

}  // namespace

NumberBox::NumberBox(Form& form, std::string name, int index)
    : Control(form, ControlKind::NumberBox, std::move(name), index) {
    setImeMode(ImeMode::Disable);
}

// Rounds a figure already held to the new format without firing Change. An empty box stays empty,
// and an unrounded one keeps its full value.
void NumberBox::setFormat(const std::string& pattern) {
    format_ = NumberFormat(pattern);
    if (value_ && !unrounded_) value_ = format_.round(*value_);
    notify(Prop::Value);
}

// A range set for the box wins over the digits of its format; a format that gives no largest
// figure leaves kNoLimit.
double NumberBox::maxValue() const {
    if (rangeSet_) return max_;
    return format_.largest() > 0 ? format_.largest() : kNoLimit;
}

// The counterpart of maxValue, raised to 0 where the box takes nothing negative: a range from -50
// then starts at 0, while one from 5 still starts at 5.
double NumberBox::minValue() const {
    const double least = rangeSet_ ? min_ : format_.largest() > 0 ? -format_.largest() : -kNoLimit;
    return takesNothingBelowZero() ? std::max(0.0, least) : least;
}

// A setting made for the box decides. Otherwise the words beside it on the form do, and they are
// asked for at each call because no answer is stored.
bool NumberBox::takesNothingBelowZero() const {
    if (neverBelowZero_) return *neverBelowZero_;
    const std::optional<FigureWords> words = form().wordsBeside(*this);
    return words && NeverBelowZero(*words);
}

void NumberBox::setRange(double min, double max) {
    min_ = min;
    max_ = max;
    rangeSet_ = true;
}

void NumberBox::setValue(double v) { setValue(std::optional<double>(v)); }

// Null is an empty box; an infinite or NaN figure becomes 0. Rounding comes before the comparison,
// so figures that round alike count as the same: with two decimals, 1.004 set over 1.00 fires no
// Change.
void NumberBox::setValue(std::optional<double> v) {
    if (v) {
        if (!std::isfinite(*v)) v = 0.0;
        if (!unrounded_) v = format_.round(*v);
        if (*v == 0) v = 0.0;  // no negative zero
    }
    // A value set (from code or by a pick) takes the place of a typed text the box held; the
    // value it holds set again (the screen working itself out as the focus moves to another part
    // of a date) leaves a text held for the date as typed.
    if (holdsForTheWhole() && v == value_) {
        noteValueSet(false);
        return;
    }
    const bool dropped = releaseHeld();
    if (v == value_) {
        noteValueSet(false);
        // The figure is the same, but the view may still show the dropped text and has to go back
        // to it.
        if (dropped) notify(Prop::Value);
        return;
    }
    // fromTyping_ is up while takeTyped sets the value, so the user's own entry is not taken for a
    // replacement. The mark falls at the first value from code, so one typed figure is reported at
    // most once. saying_ silences the report for replaceTyped, which tells the user itself, and
    // for echo.
    if (!fromTyping_ && typedFigure_) {
        typedFigure_ = false;
        // Not the field being typed in or picked into, nor one filled with another record; a box
        // turned grey as the screen works it out held the user's figure all the same.
        const bool other = !form().isShowingRecord() && !hasFocus() &&
                           !Form::servedByToolWindow(*this);
        if (other && !saying_) {
            const std::string was = text();
            before_ = value_;
            value_ = v;
            noteSilentReplacement(displayName() + ": '" + was + "' -> '" + text() + "'");
        }
    }
    before_ = value_;
    value_ = v;
    noteValueSet(true);
    notify(Prop::Value);
    fireChange();
}

// The old figure counts as the user's when typedFigure_ is up, or when it is not zero and differs
// from what the rule gave before. If the rule gave 100, the box holds 120 and the rule now gives
// 110, the user is told; had the box held 100, nothing would be said.
void NumberBox::replaceTyped(std::optional<double> v,
                             const std::function<std::string(const std::string& was, const std::string& now)>& say,
                             std::optional<double> ruleGaveBefore) {
    const bool typed = typedFigure_ || (ruleGaveBefore && value_ && *value_ != 0 &&
                                        *value_ != (unrounded_ ? *ruleGaveBefore : format_.round(*ruleGaveBefore)));
    // Both this and `typed` must be read before setValue, which replaces the value and lowers
    // typedFigure_.
    const std::string was = text();
    {
        Raised saying(saying_);
        setValue(v);
    }
    // Compares the texts, not the figures, so a change the format does not show goes unmentioned.
    if (typed && text() != was && !form().isShowingRecord()) MsgBox(say(was, text()), vbInformation);
}

void NumberBox::replaceTyped(std::optional<double> v, const std::string& caption, const std::string& from,
                             std::optional<double> ruleGaveBefore) {
    replaceTyped(
        v, [&](const std::string& was, const std::string& now) { return replacedTypedMessage(caption, was, from, now); },
        ruleGaveBefore);
}

std::string replacedTypedMessage(const std::string& caption, const std::string& was, const std::string& from,
                                 const std::string& now) {
    return caption + "に入力された " + was + " を、" + from + " " + now + " に置き換えました。";
}

// Takes over the other box's figure together with its marks. They are put on after setValue, which
// treats the figure as one from code and would undo them.
void NumberBox::echo(const NumberBox& shownAlso) {
    const bool typed = shownAlso.typedFigure_;
    {
        Raised saying(saying_);
        setValue(shownAlso.nullableValue());
    }
    typedFigure_ = typed;
    setTypedOrChosen(shownAlso.typedOrChosen());
}

std::string NumberBox::text() const {
    if (!value_) return {};
    // A 0 the user typed shows as typed; one nobody typed (a box cleared, a row of an earlier
    // version) shows as the empty box it stands for.
    if (zeroEmpty_ && *value_ == 0 && !typedOrChosen()) return {};
    return format_.format(*value_);
}

bool NumberBox::type(const std::string& t) {
    requireUsable("type into");
    if (!hasFocus()) {
        if (!focusMayComeHere()) return false;
        takeFocus();
    }
    return takeTyped(t);
}

// Shared by type and paste, with three outcomes: a blank text clears the box, a refused one goes
// into held_ and leaves value_ alone, and a good figure goes through setValue. The answer is false
// for a refused text although the box keeps it, unlike TextBox::type.
bool NumberBox::takeTyped(const std::string& t) {
    if (locked()) return false;
    // What the box held for correction gives way to what is typed now.
    const bool dropped = releaseHeld();
    if (t.find_first_not_of(" \t") == std::string::npos) {
        // Blanking a box that is empty already does not count as typing, but typing counted
        // earlier stays counted.
        typed_ = typed_ || value_.has_value();
        {
            Raised typing(fromTyping_);
            const UsersWrite users(*this);
            if (dropped && !value_) notify(Prop::Value);
            clear();
        }
        typedFigure_ = true;
        partTaken();
        return true;
    }
    if (!typedTextProblem(t).empty()) {
        held_ = t;
        // Refused for what the parts of its whole make together: told as the parts are left.
        forWhole_ = partProblem(t).empty();
        noteHeldTyping(true);
        notify(Prop::Value);
        if (!forWhole_) tellHeld();
        return false;
    }
    const std::optional<double> before = value_;
    {
        // The two guards do different work: fromTyping_ keeps setValue from reporting a silent
        // replacement, and UsersWrite makes the value the user's own.
        Raised typing(fromTyping_);
        const UsersWrite users(*this);
        // The dereference relies on typedTextProblem having refused whatever parse cannot read.
        setValue(*NumberFormat::parse(t));
    }
    // The held text was released above, so setValue sees nothing dropped and keeps quiet about an
    // equal value. Without this the view would go on showing the refused text.
    if (dropped && value_ == before) notify(Prop::Value);
    typed_ = typed_ || value_ != before;
    typedFigure_ = true;
    partTaken();
    return true;
}

// The whole's check is asked last, and only about a readable figure; a blank text is no matter for
// it.
std::string NumberBox::typedTextProblem(const std::string& t) const {
    if (std::string problem = partProblem(t); !problem.empty()) return problem;
    if (wholeCheck_ && t.find_first_not_of(" \t") != std::string::npos)
        if (const auto n = NumberFormat::parse(t)) return wholeCheck_(*n);
    return {};
}

// The box's general range is tested at the end even when check_ passes the figure, so a check can
// narrow the range but not widen it.
std::string NumberBox::partProblem(const std::string& t) const {
    if (check_) {
        // Not a figure or too many decimals first; then the check's limits, narrower than the range.
        if (std::string p = typedFigureProblem(t, format_.decimals(), 0, 0, format_.separators()); !p.empty()) return p;
        if (const auto n = NumberFormat::parse(t))
            if (std::string p = check_(*n); !p.empty()) return p;
    }
    return typedFigureProblem(t, format_.decimals(), minValue(), maxValue(), format_.separators());
}

// Typed characters beep each time but are explained once; a refused paste is explained each time.
void NumberBox::refuseCharacters(const std::string& text, bool pasted) {
    if (!pasted) {
        Beep();
        if (lettersTold_) return;
        lettersTold_ = true;
    }
    MsgBox(refusedCharactersMessage(text, pasted), vbExclamation);
}

// A paste replaces the whole figure, not the selection. When pastedFigure finds no figure in the
// text, the value and any held text stay as they were.
bool NumberBox::paste(const std::string& text) {
    requireUsable("paste into");
    if (!hasFocus()) {
        if (!focusMayComeHere()) return false;
        takeFocus();
    }
    if (locked() || text.empty()) return false;
    const std::optional<std::string> figure = pastedFigure(text);
    if (!figure) {
        refuseCharacters(text, true);
        return false;
    }
    return takeTyped(*figure);
}

// The answer tells the caller that a text was dropped, for then the view must be told even if the
// value stays the same.
bool NumberBox::releaseHeld() {
    forWhole_ = false;
    if (!held_) return false;
    held_.reset();
    noteHeldTyping(false);
    return true;
}

void NumberBox::retakeForTheWhole() {
    if (!holdsForTheWhole() || !typedTextProblem(*held_).empty()) return;
    // Copied because releaseHeld empties held_, and released so that the form's note of held
    // typing ends before the text is tried again.
    const std::string typed = *held_;
    releaseHeld();
    takeTyped(typed);
}

void NumberBox::tellHeld() {
    if (!held_) return;
    noteTypingTold();
    MsgBox(typedTextProblem(*held_), vbExclamation);
    // The view selects the text again for correction.
    notify(Prop::Value);
}

bool NumberBox::insistOnHeldTyping() {
    if (!held_) return false;
    // The parts of its whole have come to make what the whole takes meanwhile.
    if (typedTextProblem(*held_).empty()) {
        const std::string typed = *held_;
        releaseHeld();
        // Once the text is taken there is nothing left to insist on, hence the negation.
        return !takeTyped(typed);
    }
    if (!hasFocus()) takeFocus();
    tellHeld();
    return true;
}

// value_ never took the refused text, so only the view needs to go back.
bool NumberBox::giveUpHeldTyping() {
    if (!releaseHeld()) return false;
    notify(Prop::Value);
    return true;
}

bool NumberBox::takeTypingForCommand() {
    if (!typed_ || held_ || !hasFocus()) return false;
    // As Tab leaves it (the screen's handler reads typedSinceEntered), then as entered afresh: the
    // box left later by the keys works out nothing again from the same figure.
    fire(onLostFocus);
    typed_ = false;
    return true;
}

void NumberBox::handleKey(int keyCode, int shift, int keyAscii) { Control::handleKey(keyCode, shift, keyAscii); }

// ---------------------------------------------------------------- CheckBox, OptionButton, Button

CheckBox::CheckBox(Form& form, std::string name, int index)
    : Control(form, ControlKind::CheckBox, std::move(name), index) {}

// A changed value from code fires Click, as a user's click does. clickAction fires nothing itself,
// because the click that calls it fires onClick afterwards.
void CheckBox::setValue(int v) {
    if (v == value_) {
        noteValueSet(false);
        return;
    }
    value_ = v;
    noteValueSet(true);
    notify(Prop::Value);
    fire(onClick);
}

void CheckBox::clickAction() {
    if (locked()) return;
    // Any value but 1 goes to 1, so a box set to 2 becomes checked at the next click.
    value_ = value_ == 1 ? 0 : 1;
    setTypedOrChosen(true);
    notify(Prop::Value);
}

OptionButton::OptionButton(Form& form, std::string name, int index)
    : Control(form, ControlKind::OptionButton, std::move(name), index) {}

void OptionButton::setValue(bool on) {
    if (on == value_) {
        noteValueSet(false);
        return;
    }
    // Switching off leaves the group with nothing chosen and fires no Click.
    if (!on) {
        value_ = false;
        noteValueSet(true);
        notify(Prop::Value);
        return;
    }
    if (!locked()) {
        select();
        noteValueSet(true);
    }
    fire(onClick);
}

void OptionButton::clickAction() {
    if (locked()) return;
    select();
    setTypedOrChosen(true);
}

// A group is the option buttons with the same parent. The others are switched off through value_
// directly, since going through setValue would take them as set on their own; their handlers are
// not called.
void OptionButton::select() {
    for (Control* c : formControls()) {
        if (c == this || c->kind() != ControlKind::OptionButton || c->parent() != parent()) continue;
        auto* o = static_cast<OptionButton*>(c);
        if (o->value_) {
            o->value_ = false;
            o->noteValueSet(true);
            o->notify(Prop::Value);
        }
    }
    value_ = true;
    notify(Prop::Value);
}

Label::Label(Form& form, std::string name, int index) : Control(form, ControlKind::Label, std::move(name), index) {
    setTabStop(false);
}

Button::Button(Form& form, std::string name, int index) : Control(form, ControlKind::Button, std::move(name), index) {}

// Setting the state from code fires no Click, unlike a check box.
void Button::setValue(bool on) {
    if (value_ == on) return;
    value_ = on;
    notify(Prop::Value);
}

void Button::clickAction() {
    if (twoState_) {
        value_ = !value_;
        notify(Prop::Value);
    }
}

// ---------------------------------------------------------------- containers

Panel::Panel(Form& form, std::string name, int index) : Control(form, ControlKind::Panel, std::move(name), index) {
    setTabStop(false);
}
Frame::Frame(Form& form, std::string name, int index) : Control(form, ControlKind::Frame, std::move(name), index) {
    setTabStop(false);
}
Picture::Picture(Form& form, std::string name, int index)
    : Control(form, ControlKind::Picture, std::move(name), index) {
    setTabStop(false);
}

// Removes the strokes and the picture and takes the pen back to the top-left corner. The scale,
// draw width and draw style stay.
void Picture::Cls() {
    strokes_.clear();
    currentX_ = scaled_ ? scaleLeft_ : 0;
    currentY_ = scaled_ ? scaleTop_ : 0;
    setPicture({});
}

// Only an empty scale is refused. bottom may be less than top, which makes y grow upwards and
// ScaleHeight negative. Strokes kept already are not converted.
void Picture::Scale(double left, double top, double right, double bottom) {
    if (right == left || bottom == top) throw std::invalid_argument("Picture::Scale: an empty scale");
    scaled_ = true;
    scaleLeft_ = left;
    scaleTop_ = top;
    scaleRight_ = right;
    scaleBottom_ = bottom;
    currentX_ = left;
    currentY_ = top;
    notify(Prop::Value);
}

double Picture::ScaleWidth() const { return scaled_ ? scaleRight_ - scaleLeft_ : geometry().width; }
double Picture::ScaleHeight() const { return scaled_ ? scaleBottom_ - scaleTop_ : geometry().height; }

// On a scale from 100 at the top to 0 at the bottom over 2000 twips this is -0.05, so Print still
// moves down. Before the control has a height the answer is 1, which avoids dividing by zero.
double Picture::unitsPerTwipY() const {
    if (!scaled_) return 1;
    int h = geometry().height;
    return h > 0 ? ScaleHeight() / h : 1;
}

void Picture::Line(double x1, double y1, double x2, double y2, Color color) {
    PictureStroke s;
    s.kind = PictureStroke::Segment;
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    // The default colour is settled as the stroke is made, so a later change of foreColor does not
    // recolour it.
    s.color = color == kDefaultColor ? foreColor() : color;
    s.width = drawWidth_;
    s.style = drawStyle_;
    strokes_.push_back(std::move(s));
    // The pen stays at the line's end, and a Print that follows starts there.
    currentX_ = x2;
    currentY_ = y2;
    notify(Prop::Value);
}

void Picture::Circle(double x, double y, double radius, Color color) {
    PictureStroke s;
    s.kind = PictureStroke::Circle;
    s.x1 = x;
    s.y1 = y;
    s.radius = radius;
    s.color = color == kDefaultColor ? foreColor() : color;
    s.width = drawWidth_;
    s.style = drawStyle_;
    strokes_.push_back(std::move(s));
    currentX_ = x;
    currentY_ = y;
    notify(Prop::Value);
}

// Writes at the pen's position, then moves it to the left edge one line down, so calls in a row
// make lines of text. The font is copied into the stroke and later font changes leave it alone; an
// unset size counts as 9 points.
void Picture::Print(const std::string& text) {
    PictureStroke s;
    s.kind = PictureStroke::Text;
    s.x1 = currentX_;
    s.y1 = currentY_;
    s.color = foreColor();
    s.text = text;
    s.fontName = fontName();
    s.fontSize = fontSize() > 0 ? fontSize() : 9;
    s.fontBold = fontBold();
    // A line is the font's size and a fifth (points to twips: 20 each).
    double lineTwips = s.fontSize * 20 * 1.2;
    strokes_.push_back(std::move(s));
    currentX_ = scaled_ ? scaleLeft_ : 0;
    // At 9 points a line is 9 * 20 * 1.2 = 216 twips; with 100 units over 2000 twips the pen moves
    // down 10.8 units.
    currentY_ += lineTwips * unitsPerTwipY();
    notify(Prop::Value);
}

void Picture::PrintAt(double x, double y, const std::string& text) {
    currentX_ = x;
    currentY_ = y;
    Print(text);
}

ScrollPanel::ScrollPanel(Form& form, std::string name, int index)
    : Control(form, ControlKind::ScrollPanel, std::move(name), index) {
    setTabStop(false);
}

// A negative position becomes 0; no upper limit is applied here.
void ScrollPanel::setHPosition(int twips) {
    h_ = std::max(0, twips);
    notify(Prop::Value);
}

void ScrollPanel::setVPosition(int twips) {
    v_ = std::max(0, twips);
    notify(Prop::Value);
}

Splitter::Splitter(Form& form, std::string name, int index)
    : Control(form, ControlKind::Splitter, std::move(name), index) {
    setTabStop(false);
}

// panes_ and sizes_ grow together, so one index serves both. The splitter keeps a plain pointer,
// and the pane must live as long as it is used here.
void Splitter::addPane(Control& pane, int sizeTwips) {
    pane.setParent(this);
    panes_.push_back(&pane);
    sizes_.push_back(sizeTwips);
    notify(Prop::Layout);
}

void Splitter::setPaneSize(int pane, int twips) {
    // An index outside the panes, a negative one included, throws std::out_of_range.
    sizes_.at(pane) = twips;
    notify(Prop::Layout);
}

void Splitter::setPaneVisible(int pane, bool on) { panes_.at(pane)->setVisible(on); }

Tabs::Tabs(Form& form, std::string name, int index) : Control(form, ControlKind::Tabs, std::move(name), index) {}

// A tab without a page still gets its null entry, which keeps captions_ and pages_ in step. The
// current tab does not change.
void Tabs::addTab(std::string caption, Control* page) {
    if (page) page->setParent(this);
    captions_.push_back(std::move(caption));
    pages_.push_back(page);
    notify(Prop::Items);
}

void Tabs::setCurrent(int i) {
    if (i < 0 || i >= count()) badIndex(*this, i);
    if (i == current_) return;
    current_ = i;
    notify(Prop::Value);
    fire(onClick);
}

ProgressMeter::ProgressMeter(Form& form, std::string name, int index)
    : Control(form, ControlKind::ProgressMeter, std::move(name), index) {
    setTabStop(false);
}

// min must not be above max, as std::clamp requires. A value of 80 under a new range of 0 to 50
// becomes 50, and the view is told.
void ProgressMeter::setRange(double min, double max) {
    min_ = min;
    max_ = max;
    value_ = std::clamp(value_, min_, max_);
    notify(Prop::Value);
}

void ProgressMeter::setValue(double v) {
    value_ = std::clamp(v, min_, max_);
    notify(Prop::Value);
}

Timer::Timer(Form& form, std::string name, int index) : Control(form, ControlKind::Timer, std::move(name), index) {
    setTabStop(false);
    setVisible(false);
}

// Measures no time itself: each call is one tick, passed on only while the timer is enabled and
// has an interval above 0.
void Timer::tick() {
    if (enabled() && interval_ > 0) fire(onTimer);
}

// ---------------------------------------------------------------- lists

const std::string& ListControl::List(int i) const {
    if (i < 0 || i >= ListCount()) badIndex(*this, i);
    return items_[i].text;
}

long ListControl::ItemData(int i) const {
    if (i < 0 || i >= ListCount()) badIndex(*this, i);
    return items_[i].itemData;
}

void ListControl::setItemData(int i, long data) {
    if (i < 0 || i >= ListCount()) badIndex(*this, i);
    items_[i].itemData = data;
}

void ListControl::AddItem(std::string t, int at) { AddItem(std::move(t), 0, at); }

// A position outside the list, -1 included, appends. An insertion at or before the chosen line
// moves the index along, so the same item stays chosen without a Click: index 2 with an insertion
// at 1 becomes 3.
void ListControl::AddItem(std::string t, long itemData, int at) {
    ListItem item{std::move(t), itemData, false};
    if (at < 0 || at >= ListCount()) {
        items_.push_back(std::move(item));
    } else {
        items_.insert(items_.begin() + at, std::move(item));
        if (listIndex_ >= at) ++listIndex_;
    }
    notify(Prop::Items);
}

// Removing the chosen line leaves none chosen; removing one before it moves the index down, from 3
// to 2, with the same item chosen. Neither fires Click.
void ListControl::RemoveItem(int i) {
    if (i < 0 || i >= ListCount()) badIndex(*this, i);
    items_.erase(items_.begin() + i);
    if (listIndex_ == i) {
        listIndex_ = -1;
        listIndexChanged();
    } else if (listIndex_ > i) {
        --listIndex_;
    }
    notify(Prop::Items);
}

void ListControl::Clear() {
    items_.clear();
    bool had = listIndex_ != -1;
    listIndex_ = -1;
    noteValueSet(had);
    if (had) listIndexChanged();
    // Runs even when no line was chosen, because a combo box may hold a text that belongs to no
    // line.
    listCleared();
    notify(Prop::Items);
}

// -1 means no line. A change fires Click also when code makes it, and listIndexChanged comes first
// so that the handler finds a combo box's text already matching the line.
void ListControl::setListIndex(int i) {
    if (i < -1 || i >= ListCount()) badIndex(*this, i);
    if (i == listIndex_) {
        noteValueSet(false);
        return;
    }
    listIndex_ = i;
    noteValueSet(true);
    listIndexChanged();
    notify(Prop::Value);
    fire(onClick);
}

// Of equal lines the first is found; findItemData does the same with equal data.
int ListControl::findText(const std::string& t) const {
    for (int i = 0; i < ListCount(); ++i)
        if (items_[i].text == t) return i;
    return -1;
}

int ListControl::findItemData(long data) const {
    for (int i = 0; i < ListCount(); ++i)
        if (items_[i].itemData == data) return i;
    return -1;
}

// UsersWrite makes the line set here the user's own. Choosing the line that is chosen already
// fires no Click; clickItem covers that case.
void ListControl::choose(int i) {
    requireUsable("choose in");
    if (!hasFocus()) setFocus();
    if (locked()) return;
    const UsersWrite users(*this);
    setListIndex(i);
}

// A click on the line already chosen still fires Click and makes the value the user's own, which
// setListIndex would not do for an unchanged index.
void ListControl::clickItem(int i) {
    if (i != listIndex_) {
        choose(i);
        return;
    }
    requireUsable("click in");
    if (!hasFocus()) setFocus();
    if (locked()) return;
    setTypedOrChosen(true);
    fire(onClick);
}

// Moves the chosen line without a Click and without touching whose value it is.
void ListControl::markLine(int i) {
    if (i < -1 || i >= ListCount()) badIndex(*this, i);
    if (i == listIndex_) return;
    listIndex_ = i;
    listIndexChanged();
    notify(Prop::Value);
}

void ListControl::choose(const std::string& t) {
    int i = findText(t);
    if (i < 0) throw UserActionError(displayName() + " has no item \"" + t + "\"");
    choose(i);
}

ComboBox::ComboBox(Form& form, std::string name, int index)
    : ListControl(form, ControlKind::ComboBox, std::move(name), index) {}

// An index of -1 empties the text, so a text that is to stand without a line must be set after the
// index.
void ComboBox::listIndexChanged() {
    closeUp();  // a choice closes the drop-down list
    std::string t = listIndex_ >= 0 ? items_[listIndex_].text : std::string();
    if (t != text_) {
        text_ = std::move(t);
        notify(Prop::Value);
    }
}

// With style_ 2 a text found in the list becomes the chosen line, with its Click; another is held
// with index -1 and no Change. In the other styles any text is taken, the index follows when the
// text is a line, and Change fires.
void ComboBox::setText(std::string t) {
    if (style_ == 2) {
        int i = findText(t);
        if (i >= 0) {
            setListIndex(i);
            return;
        }
        // Must come before the text is stored, because setListIndex(-1) empties text_ through
        // listIndexChanged.
        if (listIndex_ != -1) setListIndex(-1);
        // A value the list does not offer (a stored choice of a list changed since) is held as it
        // is, shown and read back, until the user chooses a line.
        noteValueSet(t != text_);
        if (t != text_) {
            text_ = std::move(t);
            notify(Prop::Value);
        }
        if (text_.empty()) beyondTold_.clear();
        else if (text_ != beyondTold_) form().noteHeldBeyond(*this);
        return;
    }
    // Taken whole, as a text box takes a text from code: typing may then shorten it, never lengthen it.
    given_ = t;
    if (t == text_) {
        noteValueSet(false);
        return;
    }
    text_ = std::move(t);
    listIndex_ = findText(text_);
    noteValueSet(true);
    if (heldBeyondWords().empty()) beyondTold_.clear();
    else if (text_ != beyondTold_) form().noteHeldBeyond(*this);
    notify(Prop::Value);
    fireChange();
}

// With style_ 2 the list is searched as well, for it may have been filled after the text was set:
// the index is still -1 then, but the value is on the list.
std::string ComboBox::heldBeyondWords() const {
    if (style_ != 2) return heldBeyondLength(text_, maxLength_, unit_);
    return listIndex_ < 0 && !text_.empty() && findText(text_) < 0 ? "「" + text_ + "」（一覧にない値です）" : std::string();
}

// Drops a text held without a line, which listIndexChanged does not reach when the index was -1
// already. In the other styles the text does not depend on the list and stays.
void ComboBox::listCleared() {
    if (style_ != 2 || text_.empty()) return;
    text_.clear();
    notify(Prop::Value);
}

// With style_ 2 only a line of the list is taken, and any other text changes nothing. In the other
// styles false means that the text was cut, though what remained was set.
bool ComboBox::type(const std::string& t) {
    requireUsable("type into");
    if (!hasFocus()) setFocus();
    if (locked()) return false;
    const UsersWrite users(*this);
    if (style_ == 2) {
        int i = findText(t);
        if (i < 0) return false;
        setListIndex(i);
        return true;
    }
    // A text no larger than the one code gave, in bytes and characters both, is taken uncut. With
    // a limit of 5 and 8 half-width characters given, 7 typed stay 7, while 9 are cut to 5.
    const bool asGiven = text::sjisLength(t) <= text::sjisLength(given_) && charCount(t) <= charCount(given_);
    std::string cut = asGiven ? t : cutToLength(t, maxLength_, unit_);
    // setText puts the typed text into given_. What code gave is saved and put back, or each
    // shortening would lower what may be typed next.
    const std::string given = std::move(given_);
    setText(cut);
    given_ = given;
    return cut == t;
}

ListBox::ListBox(Form& form, std::string name, int index)
    : ListControl(form, ControlKind::ListBox, std::move(name), index) {}

bool ListBox::Selected(int i) const {
    if (i < 0 || i >= ListCount()) badIndex(*this, i);
    return multi_ ? items_[i].selected : listIndex_ == i;
}

// With multiple selection each item has its own mark; listIndex_ stays and no Click fires.
// Otherwise the selection is listIndex_ itself, and switching off a line that is not chosen does
// nothing.
void ListBox::setSelected(int i, bool on) {
    if (i < 0 || i >= ListCount()) badIndex(*this, i);
    if (!multi_) {
        if (on) setListIndex(i);
        else if (listIndex_ == i) setListIndex(-1);
        return;
    }
    items_[i].selected = on;
    notify(Prop::Value);
}

}  // namespace forms
