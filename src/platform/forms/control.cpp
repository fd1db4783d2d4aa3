#include "platform/forms/control.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/backend.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/text/cp932.h"

namespace forms {

Color readableTextOn(Color back) {
    if (back < 0) return rgb(0, 0, 0);
    auto linear = [](long part) {
        const double c = static_cast<double>(part & 0xFF) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double l = 0.2126 * linear(back) + 0.7152 * linear(back >> 8) + 0.0722 * linear(back >> 16);
    const double onBlack = (l + 0.05) / 0.05, onWhite = 1.05 / (l + 0.05);
    return onBlack >= onWhite ? rgb(0, 0, 0) : rgb(255, 255, 255);
}

std::size_t textLength(const std::string& t, LengthUnit unit) {
    if (unit == LengthUnit::Bytes) return text::sjisLength(t);
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < t.size(); pos += text::utf8CharLength(t, pos)) ++n;
    return n;
}

std::string cutToLength(const std::string& t, int limit, LengthUnit unit) {
    if (limit <= 0) return t;
    if (unit == LengthUnit::Bytes) return text::sjisLeft(t, static_cast<std::size_t>(limit));
    std::size_t pos = 0;
    for (int i = 0; i < limit && pos < t.size(); ++i) pos += text::utf8CharLength(t, pos);
    return t.substr(0, pos);
}

std::string mostTextHolds(int maxLength, LengthUnit unit) {
    return unit == LengthUnit::Bytes ? "全角" + std::to_string(maxLength / 2) + "文字（半角" + std::to_string(maxLength) + "文字）"
                                     : std::to_string(maxLength) + "文字";
}

std::string heldBeyondLength(const std::string& t, int maxLength, LengthUnit unit) {
    const std::size_t n = textLength(t, unit);
    if (maxLength <= 0 || n <= static_cast<std::size_t>(maxLength)) return {};
    const std::string held = unit == LengthUnit::Bytes ? "全角" + std::to_string((n + 1) / 2) + "文字" : std::to_string(n) + "文字";
    return held + "（欄に入るのは" + mostTextHolds(maxLength, unit) + "まで）";
}

Control::Control(Form& form, ControlKind kind, std::string name, int index)
    : form_(&form), kind_(kind), name_(std::move(name)), index_(index) {
    serial_ = form.registerControl(*this);
    tabIndex_ = serial_;
    z_ = serial_;
}

Control::~Control() {
    if (view_) view_->detached(*this);
    form_->unregisterControl(*this);
}

std::vector<const Control*>& UsersChoice::choices() {
    static std::vector<const Control*> c;
    return c;
}

bool UsersChoice::covers(const Control& c) {
    const auto& all = choices();
    return std::any_of(all.begin(), all.end(), [&](const Control* only) { return !only || only == &c; });
}

void Control::setTypedOrChosen(bool on) {
    if (typedOrChosen_ == on) return;
    typedOrChosen_ = on;
    // A box that shows a 0 of nobody's as empty shows the user's own (NumberBox::zeroAsEmpty).
    notify(Prop::Value);
}

bool Control::choiceCovers() const { return UsersChoice::covers(*this) && !form_->isShowingRecord(); }

void Control::noteValueSet(bool changed) {
    if (valueSetIsUsers()) setTypedOrChosen(true);
    else if (changed) setTypedOrChosen(false);
}

std::string Control::displayName() const {
    return index_ < 0 ? name_ : name_ + "(" + std::to_string(index_) + ")";
}

void Control::setParent(Control* container) {
    parent_ = container;
    notify(Prop::Layout);
}

void Control::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    notify(Prop::State);
}

void Control::setVisible(bool on) {
    if (visible_ == on) return;
    visible_ = on;
    notify(Prop::State);
}

bool Control::visibleOnForm() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

void Control::setLocked(bool on) {
    if (locked_ == on) return;
    locked_ = on;
    notify(Prop::State);
}

void Control::setForeColor(Color c) {
    foreColor_ = c;
    notify(Prop::State);
}

void Control::setBackColor(Color c) {
    backColor_ = c;
    notify(Prop::State);
}

void Control::setFont(std::string name, double size, bool bold) {
    fontName_ = std::move(name);
    fontSize_ = size;
    fontBold_ = bold;
    notify(Prop::State);
}

void Control::setToolTip(std::string text) {
    toolTip_ = std::move(text);
    notify(Prop::State);
}

void Control::setCaption(std::string text) {
    if (caption_ == text) return;
    caption_ = std::move(text);
    notify(Prop::State);
}

void Control::setTabIndex(int index) {
    tabIndex_ = index;
    form_->noteTabIndexSet();
}
void Control::setTabStop(bool on) { tabStop_ = on; }

void Control::setGeometry(int left, int top, int width, int height) {
    geometry_ = {left, top, width, height};
    notify(Prop::Layout);
}

void Control::setSize(int width, int height) {
    geometry_.width = width;
    geometry_.height = height;
    notify(Prop::Layout);
}

void Control::setImeMode(ImeMode mode) {
    imeMode_ = mode;
    notify(Prop::State);
}

bool Control::refusesTyping() const {
    return locked_ && (kind_ == ControlKind::TextBox || kind_ == ControlKind::NumberBox);
}

bool Control::setFocus() {
    // A box that takes no typing, or a greyed one, passes the focus on (a hidden one takes none).
    const bool entryBox = kind_ == ControlKind::TextBox || kind_ == ControlKind::NumberBox;
    if (entryBox && (refusesTyping() || !enabled_) && canFocus() && visibleOnForm())
        if (Control* next = form_->nextTypingField(*this); next && next != this) return next->setFocus();
    return takeFocus();
}

bool Control::takeFocus() {
    if (!canFocus() || !enabled_ || !visibleOnForm()) return false;
    Form& f = *form_;
    Control* old = f.activeControl();
    if (old == this) return true;
    f.setActiveControl(this);
    enterAction();
    if (old) {
        old->notify(Prop::Focus);
        old->fire(old->onLostFocus);
        // A pick list serves the field it stands beside: the focus moving on puts it away, so it
        // never lingers over the next field (the next field's own list opens as it gets the focus).
        if (f.activeControl() == this) Form::hideToolWindowsServing(*old);
    }
    notify(Prop::Focus);
    // A LostFocus handler may have moved the focus elsewhere already.
    if (f.activeControl() == this) fire(onGotFocus);
    return true;
}

bool Control::hasFocus() const { return form_->activeControl() == this; }

void Control::noteHeldTyping(bool holds) {
    auto& held = form_->holdingTyping_;
    const auto at = std::find(held.begin(), held.end(), this);
    if (holds && at == held.end()) held.push_back(this);
    if (!holds && at != held.end()) held.erase(at);
}

void Control::noteTypingTold() { ++form_->typingTold_; }

void Control::noteSilentReplacement(std::string what) { form_->silentReplacements_.push_back(std::move(what)); }

bool Control::sameWholeAs(const Control& other) const {
    return whole_ && &other != this && whole_ == other.whole_;
}

Control* Control::partHeldFrom(const Control* to) {
    for (Control* c : form_->holdingTyping_)
        if (c != to && !(to && c->holdsForTheWhole() && c->sameWholeAs(*to))) return c;
    return nullptr;
}

bool Control::focusMayComeHere() {
    if (Control* c = partHeldFrom(this)) {
        c->insistOnHeldTyping();
        return false;
    }
    return true;
}

void Control::partTaken() {
    if (!whole_ || whole_->retaking) return;
    // Held so: the whole it is a part of keeps the parts alive, and a part taken may let another go.
    const std::shared_ptr<EntryWhole> whole = whole_;
    whole->retaking = true;
    try {
        for (bool again = true; again;) {
            again = false;
            for (Control* c : whole->parts)
                if (c != this && c->holdsForTheWhole()) {
                    c->retakeForTheWhole();
                    again = again || !c->holdsForTheWhole();
                }
        }
    } catch (...) {
        whole->retaking = false;
        throw;
    }
    whole->retaking = false;
}

bool Control::giveUpHeldParts() {
    if (!whole_) return false;
    bool any = false;
    for (Control* c : whole_->parts)
        if (c != this && c->holdsForTheWhole()) any = c->giveUpHeldTyping() || any;
    return any;
}

const std::vector<Control*>& Control::formControls() const { return form_->controls_; }

void Control::notify(Prop what) {
    if (view_) view_->changed(*this, what);
}

void Control::fire(const std::function<void()>& handler) {
    if (handler) form_->dispatch(handler);
}

void Control::fireChange() { fire(onChange); }

void Control::requireUsable(const char* action) const {
    if (!enabled_ || !visibleOnForm())
        throw UserActionError(std::string("cannot ") + action + " " + displayName() + " on " + form_->name() +
                              ": it is " + (enabled_ ? "hidden" : "disabled"));
}

void Control::focus() {
    requireUsable("focus");
    if (!focusMayComeHere()) return;
    takeFocus();
}

void Control::click() {
    requireUsable("click");
    if (kind_ == ControlKind::Button && form_->refuseDuringRun(this)) return;
    // What is still being typed elsewhere (a grid cell editor) belongs to the model before a
    // button acts on it; a text a cell cannot keep stops the click (the user was told).
    if (!form_->commitEdits(canFocus() && tabStop_ ? this : nullptr)) return;
    if (canFocus() && tabStop_) takeFocus();
    clickAction();
    fire(onClick);
}

bool Control::acceptsFileDrop() const {
    return enabled_ && visibleOnForm() && (onFilesDropped || form_->onFilesDropped);
}

bool Control::dropFiles(const std::vector<std::string>& files, int shift) {
    requireUsable("drop files on");
    if (files.empty()) return false;
    if (onFilesDropped) {
        auto handler = onFilesDropped;
        fire([&] { handler(files, shift); });
        return true;
    }
    if (form_->onFilesDropped) {
        auto handler = form_->onFilesDropped;
        fire([&] { handler(files, shift); });
        return true;
    }
    return false;
}

void Control::dblClick() {
    requireUsable("double-click");
    if (!focusMayComeHere()) return;
    // What takes no focus leaves the box being typed in no other way (a caption, a picture); a
    // double-click in the box itself is still typing there.
    if (!hasFocus() && !form_->commitEdits(canFocus() ? this : nullptr)) return;
    if (canFocus()) takeFocus();
    fire(onDblClick);
}

void Control::pressKey(int keyCode, int shift) {
    requireUsable("press a key in");
    // Escape gives up a typed text the control could not keep; Enter and Tab wait for it to be
    // put right, as does any key meant for another control.
    if (keyCode == vbKeyEscape && (giveUpHeldTyping() | giveUpHeldParts())) return;
    if (!hasFocus() && !focusMayComeHere()) return;
    if (canFocus() && !hasFocus()) takeFocus();
    const bool moving = keyCode == vbKeyReturn || keyCode == vbKeyTab;
    if (moving && !holdsForTheWhole() && insistOnHeldTyping()) return;
    // While a part of a date holds a text for the whole date, Enter and Tab go on to the next part
    // and do nothing else (what the screen does on them waits for a date it can take); a key that
    // would lead out of the date tells of the held part and gives it the focus back.
    if (moving && whole_)
        for (Control* held : whole_->parts)
            if (held->holdsForTheWhole()) {
                Control* next = form_->nextInTabOrder(*this, keyCode == vbKeyTab && (shift & vbShiftMask) != 0);
                if (next && (next == held || held->sameWholeAs(*next))) next->setFocus();
                else held->insistOnHeldTyping();
                return;
            }
    Form& f = *form_;
    // Enter in a box that takes no typing (the user clicked it to read or copy it) goes on to the
    // next one that does, whatever the screen's own Enter did not do there.
    struct PassOn {
        Control& c;
        bool on;
        ~PassOn() {
            if (!on || !c.hasFocus() || !c.refusesTyping()) return;
            if (Control* next = c.form().nextTypingField(c); next && next != &c) next->setFocus();
        }
    } passOn{*this, keyCode == vbKeyReturn && refusesTyping()};
    // Escape first puts away a pick list: the one typed into, or the one serving this field.
    if (keyCode == vbKeyEscape) {
        if (f.isToolWindow() && f.isVisible()) {
            f.Hide();
            return;
        }
        if (Form::hideToolWindowsServing(*this)) return;
    }
    // A default or cancel button takes Enter or Escape before the focused control sees it.
    // A focused button takes Enter itself; Escape always goes to the cancel button.
    if (keyCode == vbKeyEscape || (keyCode == vbKeyReturn && kind_ != ControlKind::Button)) {
        bool multiLineText = kind_ == ControlKind::TextBox && static_cast<TextBox*>(this)->multiLine();
        if (!(keyCode == vbKeyReturn && multiLineText)) {
            for (Control* c : f.controls()) {
                if (c->kind() != ControlKind::Button || !c->enabled() || !c->visibleOnForm()) continue;
                auto* b = static_cast<Button*>(c);
                if ((keyCode == vbKeyReturn && b->isDefault()) || (keyCode == vbKeyEscape && b->isCancel())) {
                    b->click();
                    return;
                }
            }
        }
    }
    int code = keyCode;
    if (f.onKeyDown) f.dispatch([&] { f.onKeyDown(code, shift); });
    if (code == 0) return;
    if (onKeyDown) form_->dispatch([&] { onKeyDown(code, shift); });
    if (code == 0) return;
    int ascii = (code == vbKeyReturn || code == vbKeyEscape || code == vbKeyBack || code == vbKeyTab ||
                 code == vbKeySpace)
                    ? code
                    : 0;
    if (ascii) {
        if (f.onKeyPress) f.dispatch([&] { f.onKeyPress(ascii); });
        if (ascii && onKeyPress) form_->dispatch([&] { onKeyPress(ascii); });
    }
    handleKey(code, shift, ascii);
    if (onKeyUp) form_->dispatch([&] { onKeyUp(code, shift); });
}

void Control::handleKey(int keyCode, int shift, int keyAscii) {
    if (kind_ == ControlKind::Button && keyAscii == vbKeyReturn) {
        clickAction();
        fire(onClick);
    } else if (keyAscii == vbKeyReturn && form_->enterMovesFocus()) {
        form_->focusNext(*this);
    } else if (keyCode == vbKeyTab) {
        form_->focusNext(*this, (shift & vbShiftMask) != 0);
    } else if (keyAscii == vbKeySpace && (kind_ == ControlKind::CheckBox || kind_ == ControlKind::Button ||
                                           kind_ == ControlKind::OptionButton)) {
        clickAction();
        fire(onClick);
    }
}

}  // namespace forms
