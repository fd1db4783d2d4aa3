#include "platform/forms/form.h"

#include <unordered_map>

#include <algorithm>
#include <new>

#include "platform/forms/backend.h"
#include "platform/forms/controls.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"

namespace forms {

namespace {

// How deep handlers run inside one another, over every form: 0 once the user's action is done.
int& dispatchDepth() {
    static int depth = 0;
    return depth;
}

struct Deeper {
    Deeper() { ++dispatchDepth(); }
    ~Deeper() { --dispatchDepth(); }
    Deeper(const Deeper&) = delete;
    Deeper& operator=(const Deeper&) = delete;
};

// Each shown form tells what it holds beyond its boxes once the action that loaded it is done.
void tellHeldBeyondEverywhere() {
    std::vector<FormRef> shown;
    for (Form* f : loadedForms()) shown.emplace_back(f);
    // A box told may let events through, which may unload a form further on.
    for (const FormRef& f : shown)
        if (f) f->tellHeldBeyond();
}

}  // namespace


namespace {

// The controls of a form by name, built on the first look-up after a control came or went: screens
// that fill hundreds of boxes by name find each without walking every control.
using ControlsByName = std::unordered_map<std::string, std::vector<Control*>>;
// Outlives every form, as the loaded list does (form_registry.cpp).
std::unordered_map<const Form*, ControlsByName>& controlsByName() {
    static auto* index = new std::unordered_map<const Form*, ControlsByName>();
    return *index;
}

}  // namespace

LayoutItem caption(std::string text, int widthTwips) {
    LayoutItem item;
    item.caption = std::move(text);
    item.width = widthTwips;
    return item;
}

LayoutItem stretch() {
    LayoutItem item;
    item.stretch = true;
    return item;
}

LayoutItem grow(Control& c) {
    LayoutItem item;
    item.control = &c;
    item.grow = true;
    return item;
}

bool LayoutRow::isField() const {
    if (field) return true;
    if (items.size() < 2) return false;
    const LayoutItem& label = items[0];
    const bool isLabel = (!label.control && !label.stretch) ||
                         (label.control && label.control->kind() == ControlKind::Label);
    if (!isLabel) return false;
    const Control* next = items[1].control;
    if (!next) return false;
    switch (next->kind()) {
    case ControlKind::TextBox:
    case ControlKind::NumberBox:
    case ControlKind::ComboBox:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
    case ControlKind::ListBox: return true;
    default: return false;
    }
}

Form::Form(std::string name, std::string caption) : name_(std::move(name)), caption_(std::move(caption)) {}

Form::~Form() {
    detachRefs();
    controlsByName().erase(this);
    detail::noteUnloaded(*this);
    if (loaded_) {
        try {
            ui().unloadForm(*this);
        } catch (...) {
        }
    }
}

std::shared_ptr<Form*> Form::lifeToken() {
    if (!lifeToken_) lifeToken_ = std::make_shared<Form*>(this);
    return lifeToken_;
}

void Form::detachRefs() {
    if (!lifeToken_) return;
    *lifeToken_ = nullptr;
    lifeToken_.reset();
}

void Form::setCaption(std::string text) {
    caption_ = std::move(text);
    if (view_) view_->formChanged(*this);
}

void Form::setSize(int widthTwips, int heightTwips) {
    width_ = widthTwips;
    height_ = heightTwips;
    if (view_) view_->formChanged(*this);
}

void Form::setPosition(int leftTwips, int topTwips) {
    left_ = leftTwips;
    top_ = topTwips;
    if (view_) view_->formChanged(*this);
}

void Form::setWindowState(int state) {
    windowState_ = state;
    if (view_) view_->formChanged(*this);
}

bool Form::commitEdits() { return commitEdits(nullptr); }

bool Form::commitEdits(const Control* focusTo) {
    if (committing_) return true;
    committing_ = true;
    bool taken = true;
    try {
        const int told = typingTold_;
        if (view_) taken = view_->commitEdits(*this);
        // A control still holding a text it could not keep: told now, unless the view's commit
        // has just told the user.
        if (!holdingTyping_.empty()) {
            taken = false;
            if (typingTold_ == told) holdingTyping_.front()->insistOnHeldTyping();
        }
        // What the figure being typed gives is worked out before anything takes it, as leaving
        // its box works it out; a click that moves the focus elsewhere leaves the box itself.
        const bool clickLeaves = focusTo && focusTo != active_;
        if (taken && active_ && loaded_ && !clickLeaves) active_->takeTypingForCommand();
    } catch (...) {
        committing_ = false;
        throw;
    }
    committing_ = false;
    return taken;
}

void Form::setToolWindow(bool on) {
    toolWindow_ = on;
    if (view_) view_->formChanged(*this);
}

void Form::setAnchor(const Control* field) {
    anchorName_ = field ? field->form().name() + "." + field->displayName() : std::string();
    servedForm_ = field ? &field->form() : nullptr;
    served_ = field;
    ui().anchorChanged(*this, field);
}

Control* Form::servedField() const {
    if (!served_ || !servedForm_) return nullptr;
    const auto forms = loadedForms();
    if (std::find(forms.begin(), forms.end(), servedForm_) == forms.end()) return nullptr;
    for (Control* c : servedForm_->controls_)
        if (c == served_) return c;
    return nullptr;
}

void Form::pressedOutsideToolWindows(const Form* form, const Control* control) {
    for (Form* w : loadedForms()) {
        if (w == form || !w->isToolWindow() || !w->isVisible()) continue;
        if (control && w->servedField() == control) continue;
        w->Hide();
    }
}

bool Form::hideToolWindowsServing(const Control& field) {
    bool hidden = false;
    for (Form* w : loadedForms()) {
        if (!w->isToolWindow() || !w->isVisible() || w->servedField() != &field) continue;
        w->Hide();
        hidden = true;
    }
    return hidden;
}

bool Form::servedByToolWindow(const Control& field) {
    for (Form* w : loadedForms())
        if (w->isToolWindow() && w->isVisible() && w->servedField() == &field) return true;
    return false;
}

int& Form::QuietPickLists::depth() {
    static int d = 0;
    return d;
}

void Form::Load() {
    if (loaded_) return;
    loaded_ = true;
    detail::noteLoaded(*this);
    // A form whose loading failed (said by the event boundary) holds nothing it could show or
    // keep: it goes again without its leaving handlers, which would save what it never read, and
    // the caller finds it unloaded and stays on the screen it came from.
    if (onLoad && !dispatch(onLoad)) Abandon();
}

void Form::Abandon() {
    if (loaded_) letGo();
}

void Form::letGo() {
    visible_ = false;
    loaded_ = false;
    active_ = nullptr;
    detachRefs();
    detail::noteUnloaded(*this);
    ui().unloadForm(*this);
}

void Form::Show(bool modal) {
    Load();
    if (!loaded_) return;  // unloaded by its own Load
    if (toolWindow_ && !modal && !visible_ && QuietPickLists::active()) return;
    if (toolWindow_ && anchorName_.empty()) {
        // Without an anchor a tool window serves the field being typed into.
        Form* owner = activeForm();
        servedForm_ = owner && owner != this ? owner : nullptr;
        served_ = servedForm_ ? servedForm_->activeControl() : nullptr;
    }
    visible_ = true;
    modal_ = modal;
    ui().showForm(*this, modal);
    if (modal) modal_ = false;
}

void Form::Hide() {
    if (!visible_) return;
    visible_ = false;
    ui().hideForm(*this);
}

bool Form::Unload() {
    // An unload asked for while the form unloads (its own Unload handler) is that same unload.
    if (!loaded_ || unloading_) return true;
    if (!commitEdits()) return false;
    bool cancel = false;
    // A leave that failed (a save refused, after its message) loses nothing unless the user says so.
    if (onQueryUnload && !dispatch([&] { onQueryUnload(cancel, 1); })) cancel = !CloseWithoutSaving();
    if (cancel) return false;
    if (onUnload) {
        Unloading busy(unloading_);
        dispatch(onUnload);
    }
    letGo();
    return true;
}

Form::RunGuard::RunGuard(Form& f, std::vector<const Control*> stops, std::vector<std::string> stopTools)
    : f_(f), savedStops_(std::move(f.runStops_)), savedTools_(std::move(f.runStopTools_)) {
    f_.runStops_ = std::move(stops);
    f_.runStopTools_ = std::move(stopTools);
    ++f_.running_;
}

Form::RunGuard::~RunGuard() {
    --f_.running_;
    f_.runStops_ = std::move(savedStops_);
    f_.runStopTools_ = std::move(savedTools_);
}

bool Form::refuseDuringRun(const Control* what, const std::string& tool) const {
    if (running_ == 0) return false;
    if (what && std::find(runStops_.begin(), runStops_.end(), what) != runStops_.end()) return false;
    if (!tool.empty() && std::find(runStopTools_.begin(), runStopTools_.end(), tool) != runStopTools_.end())
        return false;
    Beep();
    return true;
}

void Form::close() {
    if (running_ > 0 && onCloseDuringRun) {
        dispatch(onCloseDuringRun);
        return;
    }
    if (refuseDuringRun()) return;
    if (!commitEdits()) return;
    bool cancel = false;
    if (onQueryUnload && !dispatch([&] { onQueryUnload(cancel, 0); })) cancel = !CloseWithoutSaving();
    if (cancel || !loaded_) return;
    if (onUnload) {
        Unloading busy(unloading_);
        dispatch(onUnload);
    }
    visible_ = false;
    loaded_ = false;
    active_ = nullptr;
    detachRefs();
    detail::noteUnloaded(*this);
    ui().unloadForm(*this);
}

void Form::activate() {
    // The activation the box of a failed one gives back (no other window activated between) does
    // not run the handler again: its box would come back, over and over, at each answer.
    const bool givenBack = activationFailed_ && activeForm() == this;
    detail::noteActivated(*this);
    if (givenBack) return;
    activationFailed_ = onActivate && !dispatch(onActivate);
    if (dispatchDepth() == 0) tellHeldBeyond();
}

std::vector<Control*> Form::controls() const {
    std::vector<Control*> out = controls_;
    std::sort(out.begin(), out.end(), [](const Control* a, const Control* b) {
        if (a->kind() != b->kind()) return a->kind() < b->kind();
        if (a->name() != b->name()) return a->name() < b->name();
        return a->index() < b->index();
    });
    return out;
}


Control* Form::find(const std::string& name, int index) const {
    auto& all = controlsByName();
    auto it = all.find(this);
    if (it == all.end()) {
        it = all.emplace(this, ControlsByName{}).first;
        for (Control* c : controls_) it->second[c->name()].push_back(c);
    }
    const auto named = it->second.find(name);
    if (named == it->second.end()) return nullptr;
    for (Control* c : named->second)
        if (c->index() == index) return c;
    return nullptr;
}

namespace {

bool takesFocus(const Control* c) {
    return c->canFocus() && c->tabStop() && c->enabled() && c->visibleOnForm() && !c->refusesTyping();
}

// The controls of a container in reading order: its rows from the top, each left to right, a
// container's own controls where it stands in its row; then what it holds in no row (the pages
// of a tab strip, floating lists) in the order they were made.
void readingOrder(const Form& form, const Control* container, const std::vector<Control*>& all,
                  std::vector<Control*>& out, std::vector<const Control*>& seen) {
    auto visit = [&](Control* c) {
        if (std::find(seen.begin(), seen.end(), c) != seen.end()) return;
        seen.push_back(c);
        out.push_back(c);
        if (c->isContainer()) readingOrder(form, c, all, out, seen);
    };
    if (const Layout* layout = form.findLayout(container))
        for (const LayoutRow& row : layout->rows)
            for (const LayoutItem& item : row.items)
                if (item.control) visit(item.control);
    for (Control* c : all)
        if (c->parent() == container) visit(c);
}

}  // namespace

namespace {

// Could take the focus but for taking no typing (a read-only box the screen fills itself).
bool focusableButReadOnly(const Control* c) {
    return c->refusesTyping() && c->canFocus() && c->tabStop() && c->enabled() && c->visibleOnForm();
}

// A field the keys may go on typing into (no button, which the next Enter would press).
bool typingField(const Control* c) {
    if (!takesFocus(c)) return false;
    if (c->kind() == ControlKind::TextBox || c->kind() == ControlKind::NumberBox || c->kind() == ControlKind::ComboBox)
        return true;
    if (c->kind() != ControlKind::Grid) return false;
    const auto* g = static_cast<const Grid*>(c);
    return !g->locked() && g->OperationMode() == 0;
}

}  // namespace

std::vector<Control*> Form::tabSequence() const {
    std::vector<Control*> order;
    if (tabIndexesSet_) {
        order = controls_;
        std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
            return a->tabIndex() != b->tabIndex() ? a->tabIndex() < b->tabIndex() : a->serial() < b->serial();
        });
        return order;
    }
    std::vector<Control*> all = controls_;
    std::sort(all.begin(), all.end(), [](const Control* a, const Control* b) { return a->serial() < b->serial(); });
    std::vector<const Control*> seen;
    readingOrder(*this, nullptr, all, order, seen);
    // Controls whose container stands nowhere follow in the order they were made.
    for (Control* c : all)
        if (std::find(seen.begin(), seen.end(), c) == seen.end()) order.push_back(c);
    return order;
}

Control* Form::nextInTabOrder(const Control& from, bool backwards) const {
    const std::vector<Control*> seq = tabSequence();
    // The nearest control after `at` (or before it) in the sequence, round the end, that passes `ok`.
    const auto nearest = [&](const Control& at, bool back, auto&& ok) -> Control* {
        const auto it = std::find(seq.begin(), seq.end(), &at);
        const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(seq.size());
        if (it == seq.end()) {
            for (Control* c : seq)
                if (c != &at && ok(c)) return c;
            return nullptr;
        }
        const std::ptrdiff_t i = it - seq.begin();
        for (std::ptrdiff_t k = 1; k < n; ++k) {
            Control* c = seq[static_cast<std::size_t>(((back ? i - k : i + k) % n + n) % n)];
            if (ok(c)) return c;
        }
        return nullptr;
    };
    if (enterOrder) {
        // The screen's Enter order; a read-only or greyed box it names is passed by as focusing it
        // from code passes it by (Control::setFocus), to the field it leads on to.
        const auto enterOf = [&](const Control& c) -> Control* {
            Control* to = enterOrder(c);
            if (!to || to == &c) return nullptr;
            if (takesFocus(to)) return to;
            const bool entryBox = to->kind() == ControlKind::TextBox || to->kind() == ControlKind::NumberBox;
            if (entryBox && (to->refusesTyping() || !to->enabled()) && to->canFocus() && to->visibleOnForm())
                return nextTypingField(*to);
            if (focusableButReadOnly(to)) return nearest(*to, false, typingField);
            return nullptr;
        };
        if (!backwards) {
            if (Control* to = enterOf(from); to && to != &from) return to;
        } else {
            // The field whose Enter leads here, the nearest one before it on the form when several do.
            const auto at = std::find(seq.begin(), seq.end(), &from);
            if (at != seq.end()) {
                const std::size_t i = static_cast<std::size_t>(at - seq.begin()), n = seq.size();
                for (std::size_t k = 1; k < n; ++k)
                    if (Control* c = seq[(i + n - k) % n]; takesFocus(c) && enterOf(*c) == &from) return c;
            }
        }
    }
    return nearest(from, backwards, takesFocus);
}

Control* Form::nextTypingField(const Control& from) const {
    if (enterOrder)
        if (Control* to = enterOrder(from); to && to != &from && typingField(to)) return to;
    const std::vector<Control*> seq = tabSequence();
    const auto at = std::find(seq.begin(), seq.end(), &from);
    const std::size_t n = seq.size();
    const std::size_t i = at == seq.end() ? n - 1 : static_cast<std::size_t>(at - seq.begin());
    for (std::size_t k = 1; k <= n; ++k)
        if (Control* c = seq[(i + k) % n]; c != &from && typingField(c)) return c;
    return nullptr;
}

Control* Form::firstTypingFieldIn(const Control& container) const {
    std::vector<Control*> all = controls_, inside;
    std::sort(all.begin(), all.end(), [](const Control* a, const Control* b) { return a->serial() < b->serial(); });
    std::vector<const Control*> seen = {&container};
    readingOrder(*this, &container, all, inside, seen);
    for (Control* c : inside)
        if (typingField(c)) return c;
    return nullptr;
}

bool Form::focusNext(Control& from, bool backwards) {
    Control* to = nextInTabOrder(from, backwards);
    return to ? to->setFocus() : false;
}

int errorNumber(const std::exception& e) {
    if (auto* n = dynamic_cast<const NumberedError*>(&e)) return n->number();
    if (dynamic_cast<const CancelledError*>(&e)) return 32755;
    if (dynamic_cast<const std::out_of_range*>(&e)) return 9;
    if (dynamic_cast<const std::overflow_error*>(&e)) return 6;
    if (dynamic_cast<const std::bad_alloc*>(&e)) return 7;
    return 5;
}

void showEventError(const std::exception& e) {
    int number = errorNumber(e);
    if (number == 32755 || toldOtherwise(e)) return;  // a cancelled common dialog, or said its own way
    MsgBox("ｴﾗｰ番号：" + std::to_string(number) + " " + e.what(), vbCritical);
}

bool Form::dispatch(const std::function<void()>& handler) {
    if (blocked_ > 0 || !handler) return true;
    bool done = false;
    {
        const Deeper deeper;
        const OneUserAction action;
        try {
            handler();
            done = true;
        } catch (const UserActionError&) {
            throw;  // a test or view acting wrongly: not the screen's error
        } catch (const std::exception& e) {
            showEventError(e);
        }
    }
    if (dispatchDepth() == 0) tellHeldBeyondEverywhere();
    return done;
}

void Form::noteHeldBeyond(Control& c) {
    if (std::find(heldBeyond_.begin(), heldBeyond_.end(), &c) == heldBeyond_.end()) heldBeyond_.push_back(&c);
}

std::string Form::boxName(const Control& c) const {
    if (const std::optional<FigureWords> w = wordsBeside(c)) {
        if (!w->before.empty()) return w->before;
        if (!w->rowLabel.empty()) return w->rowLabel;
    }
    return c.displayName();
}

void Form::tellHeldBeyond() {
    if (heldBeyond_.empty() || !loaded_ || !visible_ || unloading_ || running_ > 0 || isLoading() || isShowingRecord())
        return;
    std::string lines;
    for (Control* c : std::exchange(heldBeyond_, {})) {
        const std::string words = c->heldBeyondWords();
        if (words.empty()) continue;
        lines += "\r\n・" + boxName(*c) + "：" + words;
        c->heldBeyondTold();
    }
    if (lines.empty()) return;
    const std::string note = heldBeyondNote();
    MsgBox("次の欄は、保存されている値が欄に入る範囲を超えています。値は欠けずにそのまま表示し、入力し直さない限りそのまま保存します。" +
               lines + (note.empty() ? std::string() : "\r\n\r\n" + note),
           vbInformation);
}

Layout& Form::layout(Control* container) { return layouts_[container]; }

const Layout* Form::findLayout(const Control* container) const {
    auto it = layouts_.find(container);
    return it == layouts_.end() ? nullptr : &it->second;
}

namespace {

// The text a row shows at an item: a caption's, a label's; empty for any other control.
std::string shownText(const LayoutItem& i) {
    if (!i.control) return i.caption;
    if (dynamic_cast<const Label*>(i.control)) return i.control->caption();
    return {};
}

// A caption that only joins what stands on either side of it ("－", "～", "（").
bool joiningSign(const std::string& text) {
    for (const char* s : {"－", "-", "―", "‐", "ー", "～", "~", "〜", "（", "(", "・"})
        if (text == s) return true;
    return false;
}

NeverBelowZeroRule& installedRule() {
    static NeverBelowZeroRule rule = nullptr;
    return rule;
}

}  // namespace

FigureWords WordsBeside(const LayoutRow& row, std::size_t item) {
    FigureWords w;
    if (item >= row.items.size()) return w;
    // The caption that names the figure: the nearest one before it, past the text boxes and the signs
    // that join them to it ("管理番号 [name] － [number]", "都心への距離 [place] [number] [unit]"),
    // never past another figure, whose caption is its own.
    for (std::size_t i = item; i-- > 0;) {
        const LayoutItem& it = row.items[i];
        const bool textEntry = dynamic_cast<const TextBox*>(it.control) || dynamic_cast<const ComboBox*>(it.control);
        if (it.control && !textEntry && !dynamic_cast<const Label*>(it.control)) break;
        const std::string shown = shownText(it);
        if (textEntry || (it.control && shown.empty()) || joiningSign(shown)) continue;
        if (!shown.empty()) w.before = shown;
        break;   // a caption, or a stretch that ends the row's part
    }
    if (item + 1 < row.items.size()) w.after = shownText(row.items[item + 1]);
    if (item > 0) w.rowLabel = shownText(row.items[0]);
    return w;
}

NeverBelowZeroRule setNeverBelowZeroRule(NeverBelowZeroRule rule) { return std::exchange(installedRule(), rule); }

bool NeverBelowZero(const FigureWords& words) { return installedRule() && installedRule()(words); }

std::optional<FigureWords> Form::wordsBeside(const Control& control) const {
    for (const auto& [container, layout] : layouts_)
        for (const LayoutRow& r : layout.rows)
            for (std::size_t i = 0; i < r.items.size(); ++i)
                if (r.items[i].control == &control) return WordsBeside(r, i);
    return std::nullopt;
}

void Form::row(std::initializer_list<Cell> cells, Control* container) {
    LayoutRow r;
    for (const Cell& c : cells) r.items.push_back(c.item);
    layouts_[container].rows.push_back(std::move(r));
}

void Form::row(std::vector<LayoutItem> items, Control* container, bool expand) {
    LayoutRow r;
    r.items = std::move(items);
    r.expand = expand;
    layouts_[container].rows.push_back(std::move(r));
}

void Form::field(Cell label, std::initializer_list<Cell> fields, Control* container) {
    LayoutRow r;
    r.field = true;
    r.items.push_back(label.item);
    for (const Cell& c : fields) r.items.push_back(c.item);
    layouts_[container].rows.push_back(std::move(r));
}

int Form::registerControl(Control& c) {
    controlsByName().erase(this);
    controls_.push_back(&c);
    return nextSerial_++;
}

void Form::unregisterControl(Control& c) {
    controlsByName().erase(this);
    controls_.erase(std::remove(controls_.begin(), controls_.end(), &c), controls_.end());
    holdingTyping_.erase(std::remove(holdingTyping_.begin(), holdingTyping_.end(), &c), holdingTyping_.end());
    heldBeyond_.erase(std::remove(heldBeyond_.begin(), heldBeyond_.end(), &c), heldBeyond_.end());
    if (active_ == &c) active_ = nullptr;
    if (hovered_ == &c) hovered_ = nullptr;
}

void Form::setActiveControl(Control* c) {
    active_ = c;
    ui().focusChanged(*this);
}

bool Form::dropFiles(const std::vector<std::string>& files, int shift) {
    if (files.empty() || !onFilesDropped) return false;
    auto handler = onFilesDropped;
    dispatch([&] { handler(files, shift); });
    return true;
}

}  // namespace forms
