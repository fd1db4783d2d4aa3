#include "platform/forms/qt/form_window.h"

#include "platform/forms/qt/user_action.h"

#include <QAbstractButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <QResizeEvent>
#include <QStyle>
#include <QScreen>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/forms/controls.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/grid.h"
#include "platform/forms/list_view.h"
#include "platform/forms/qt/convert.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/forms/qt/drop_combo.h"
#include "platform/forms/qt/figure_keys.h"
#include "platform/forms/qt/grid_view.h"
#include "platform/forms/qt/list_view_widget.h"
#include "platform/forms/qt/mouse_relay.h"
#include "platform/forms/image_view.h"
#include "platform/forms/qt/image_view_widget.h"
#include "platform/forms/qt/picture_canvas.h"
#include "platform/forms/qt/shape_widget.h"
#include "platform/forms/shapes.h"
#include "platform/forms/qt/layout_widgets.h"
#include "platform/forms/qt/list_place.h"
#include "platform/forms/toolbar.h"
#include "platform/report/preview_attach.h"
#include "platform/report/preview_surface.h"

namespace forms::qt {

int& screenPopupsShown() {
    static int shown = 0;
    return shown;
}

QColor lockedBoxColor() { return QApplication::palette().color(QPalette::Window).darker(107); }

namespace {
struct Press {
    QPointer<QWidget> widget;
    bool spent = false;  // its window has since given the activation to another
    unsigned count = 0;
};
Press& lastPress() {
    static Press p;
    return p;
}
}  // namespace

// How long after a window's activation the click that brought it back may still arrive.
constexpr int kPressAfterActivation = 300;

void notePress(QWidget* pressed) {
    lastPress().widget = pressed;
    lastPress().spent = false;
    ++lastPress().count;
}

namespace {
struct BoxAnswered {
    QPointer<QWidget> window;
    bool current = false;  // nothing typed or clicked since the answer
};
BoxAnswered& lastBox() {
    static BoxAnswered b;
    return b;
}

// The activation went to one of the program's windows in which the work goes on: a pop-up (a
// field's edit menu, a drop-down's list) or a pick list beside the window.
bool workGoesOnIn(QWidget* now) {
    if (!now) return false;
    if (now->windowType() == Qt::Popup) return true;
    auto* f = dynamic_cast<FormWindow*>(now);
    return f && f->isToolWindow();
}
}  // namespace

void noteBoxAnswered(QWidget* window) {
    lastBox().window = window;
    lastBox().current = true;
}

void noteUserInput() { lastBox().current = false; }

void noteDeactivated(QWidget* window, QWidget* now) {
    Press& p = lastPress();
    if (p.widget && window && p.widget->window() == window && now && now != window && !workGoesOnIn(now))
        p.spent = true;
}

bool justBackFromBox(const QWidget* window) {
    const BoxAnswered& b = lastBox();
    return b.current && b.window && window && (b.window == window || b.window == window->window());
}

QWidget* recentPressIn(const QWidget* window) {
    const Press& p = lastPress();
    // A click into a window that was not active reaches the window system's activation a moment
    // later, however long the machine takes: what the user clicked then is still the field to be
    // in, until the window gives the activation to another.
    if (!p.widget || p.spent) return nullptr;
    return window && (p.widget == window || window->isAncestorOf(p.widget)) ? p.widget.data() : nullptr;
}

namespace {
// A press into `window` came after the one counted `count`.
bool pressedSince(unsigned count, const QWidget* window) {
    const Press& p = lastPress();
    return p.count != count && p.widget && window && (p.widget == window || window->isAncestorOf(p.widget));
}

unsigned pressesSoFar() { return lastPress().count; }
}  // namespace

// What floats above a container's rows (a pop-up list the screen shows in the window) stands whole
// inside it: while one is shown the container is at least as large as it reaches, so the window
// grows to show it rather than cutting it off at its edge.
void roomForFloating(QWidget* host) {
    if (!host || !host->layout()) return;
    QRect reach;
    for (QObject* o : host->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w->property("merovinFloating").toBool() && !w->isHidden())
            reach |= w->geometry();
    if (reach.isEmpty()) {
        if (host->property("merovinFloatRoom").toBool()) {
            host->setProperty("merovinFloatRoom", false);
            host->setMinimumSize(0, 0);
            host->layout()->invalidate();
        }
        return;
    }
    const QSize want = host->layout()->totalMinimumSize().expandedTo(QSize(reach.right() + 1, reach.bottom() + 1));
    if (host->minimumSize() == want) return;
    host->setProperty("merovinFloatRoom", true);
    host->setMinimumSize(want);
}

namespace {

// Common part of every binding: state, focus and keys; the kind-specific part copies values.
class Binding : public QObject, public ControlView {
public:
    Binding(Control& c, QWidget* w) : c_(&c), w_(w) {
        c.setView(this);
        if (w) {
            w->installEventFilter(this);
            w->setObjectName(qs(c.displayName()));
        }
    }
    ~Binding() override {
        if (c_ && c_->view() == this) {
            c_->setView(nullptr);
            c_->noteShownSize(0, 0);  // off the screen, the control has the layout's size again
        }
    }
    void detached(Control&) override { c_ = nullptr; }
    // The window is put away (its form unloaded): the control is no longer this binding's, so a
    // window made for the form later binds it afresh, and the control may go before this one does.
    void letGo() {
        if (!c_) return;
        Control& c = *c_;
        if (c.view() == this) {
            c.setView(nullptr);
            c.noteShownSize(0, 0);
        }
        detached(c);
    }
    void changed(Control&, Prop what) override {
        if (!c_ || !w_ || syncing_) return;
        syncing_ = true;
        if (what == Prop::Value || what == Prop::Items) applyValue();
        else if (what == Prop::Focus) applyFocus();
        else applyState();
        // A floating control (a pop-up list) follows the place its screen gives it.
        if (what == Prop::Layout && w_->property("merovinFloating").toBool()) {
            const Twips& g = c_->geometry();
            w_->move(px(g.left), px(g.top));
            if (g.width > 0 && g.height > 0) w_->resize(px(g.width), px(g.height));
            w_->raise();
        }
        if ((what == Prop::Layout || what == Prop::State) && w_->property("merovinFloating").toBool()) {
            for (QWidget* p = w_->parentWidget(); p; p = p->parentWidget())
                if (auto* window = dynamic_cast<FormWindow*>(p)) {
                    window->placeFloatingList(w_);
                    break;
                }
            roomForFloating(w_->parentWidget());
        }
        syncing_ = false;
    }
    void init() {
        syncing_ = true;
        applyState();
        applyValue();
        syncing_ = false;
    }

protected:
    virtual void applyValue() {}
    virtual void applyState() {
        w_->setEnabled(c_->enabled());
        if (c_->holdsPlace() != w_->sizePolicy().retainSizeWhenHidden()) {
            QSizePolicy policy = w_->sizePolicy();
            policy.setRetainSizeWhenHidden(c_->holdsPlace());
            w_->setSizePolicy(policy);
        }
        w_->setVisible(c_->visible());
        if (!c_->toolTip().empty()) w_->setToolTip(qs(c_->toolTip()));
        QColor fore = toQColor(c_->foreColor()), back = toQColor(c_->backColor());
        // A box the screen fills itself looks it: grey, not the white of an entry, and a shade
        // darker than the window around it, so that it stands apart from the form as a box.
        if (!back.isValid() && c_->locked() && (qobject_cast<QLineEdit*>(w_) || qobject_cast<QPlainTextEdit*>(w_)))
            back = lockedBoxColor();
        if (fore.isValid() || back.isValid()) {
            // Colours of its own, over the style's for this kind of widget.
            QPalette pal = QApplication::palette(w_);
            // Text colours of the usable states only: a disabled control keeps the style's greyed
            // text, so that it never looks as if it could be used.
            auto text = [&](const QColor& c) {
                for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
                    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                        pal.setColor(g, r, c);
            };
            if (fore.isValid()) text(fore);
            if (back.isValid()) {
                pal.setColor(QPalette::Window, back);
                pal.setColor(QPalette::Base, back);
                pal.setColor(QPalette::Button, back);
                // Captions of the default colour stay readable on a dark ground.
                if (!fore.isValid()) text(toQColor(readableTextOn(c_->backColor())));
            }
            w_->setPalette(pal);
            w_->setAutoFillBackground(back.isValid());
            coloured_ = true;
        } else if (coloured_) {
            // Back to the default colours: the widget takes its parent's again (the form's colour).
            w_->setPalette(QPalette());
            w_->setAutoFillBackground(false);
            coloured_ = false;
        }
        if (!c_->fontName().empty() || c_->fontSize() > 0 || c_->fontBold())
            w_->setFont(uiFont(c_->fontName(), c_->fontSize(), c_->fontBold()));
        bool ime = c_->imeMode() != ImeMode::Off && c_->imeMode() != ImeMode::Disable;
        w_->setAttribute(Qt::WA_InputMethodEnabled, ime);
        applyPointer(w_, c_->mousePointer());
        applyStacking(*c_, w_);
    }
    void applyFocus() {
        if (!c_->hasFocus() || w_->hasFocus()) return;
        if (w_->window()->isActiveWindow()) {
            w_->setFocus();
            return;
        }
        // Moved here while another window (a pick list clicked into) has the activation: the field
        // takes the keys as its window comes back, entered as the move enters it (its content
        // selected, so what is typed next replaces it).
        movedWhileAway_ = true;
    }
    // Runs a user action on the model; the view follows the model afterwards.
    template <class F>
    void user(F&& f) {
        if (!c_ || syncing_) return;
        const UserActionUnderWay underWay;
        try {
            f();
        } catch (const std::exception&) {
            // A control a user cannot reach: nothing happens.
        }
        if (c_) init();
    }
    // The same for an action that changes nothing the widget shows (a key refused aloud): what is
    // typed and not yet taken stays in the widget.
    template <class F>
    void userLeavingTheWidget(F&& f) {
        if (!c_ || syncing_) return;
        const UserActionUnderWay underWay;
        try {
            f();
        } catch (const std::exception&) {
        }
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!c_) return false;
        const UserActionUnderWay underWay;
        if (o == w_.data() && e->type() == QEvent::Resize) {
            const QSize size = static_cast<QResizeEvent*>(e)->size();
            c_->noteShownSize(twips(size.width()), twips(size.height()));
            return false;
        }
        // A multi-line box's viewport is watched for its pop-up menu only.
        if (o != w_.data() && e->type() != QEvent::ContextMenu && e->type() != QEvent::MouseButtonPress &&
            e->type() != QEvent::MouseButtonRelease)
            return false;
        if (o != w_.data() && e->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(e)->button() != Qt::RightButton)
            return false;
        if (e->type() == QEvent::FocusIn) {
            // A window that gets the activation hands the focus to a field of its own choosing
            // (an MDI child's first field); the field the model holds takes it back.
            Control* held = c_->form().activeControl();
            // ... unless the user clicked this very field to bring the window back: the click wins.
            QWidget* clicked = recentPressIn(w_->window());
            const bool byClick = clicked && (clicked == w_ || w_->isAncestorOf(clicked));
            if (static_cast<QFocusEvent*>(e)->reason() == Qt::ActiveWindowFocusReason && held && held != c_ &&
                !byClick && held->canFocus() && held->enabled() && held->visibleOnForm()) {
                for (QWidget* p = w_->parentWidget(); p; p = p->parentWidget())
                    if (auto* window = dynamic_cast<FormWindow*>(p)) {
                        QTimer::singleShot(0, window, [window] { window->focusFromModel(true); });
                        return false;
                    }
            }
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            // A right or middle press (the field's menu, a paste from the selection) brings the
            // focus without asking for the field's pick list.
            const bool quiet = reason == Qt::MouseFocusReason &&
                               (QGuiApplication::mouseButtons() & (Qt::RightButton | Qt::MiddleButton));
            if (!c_->hasFocus()) {
                std::optional<Form::QuietPickLists> noLists;
                if (quiet) noLists.emplace();
                // A box clicked keeps the focus (a read-only one too: its text may be copied);
                // one the window system chose goes on to a box that takes typing.
                if (reason == Qt::MouseFocusReason || byClick) user([&] { c_->takeFocus(); });
                else user([&] { c_->setFocus(); });
            }
            // A click's button is known when its press arrives, after the focus.
            if (reason == Qt::MouseFocusReason) enteringByMouse_ = true;
            else if (c_) entered(byClick || selectsFor(reason) || (reason == Qt::ActiveWindowFocusReason && movedWhileAway_));
            movedWhileAway_ = false;
            // Keep the focused field in view in every scrolling area around it; a click lands on
            // a field the user sees, which must not move under the pointer. A window brought back
            // by a click gets the press a moment after its activation (the window manager passes
            // it on once the window is active): the field comes into view only when no press
            // followed, so the click lands on what the user saw there.
            if (reason == Qt::ActiveWindowFocusReason) {
                const unsigned presses = lastPress().count;
                QTimer::singleShot(kPressAfterActivation, w_, [w = w_, presses] {
                    if (w && w->hasFocus() && lastPress().count == presses) keepInView(w);
                });
            } else if (reason != Qt::MouseFocusReason) {
                keepInView(w_);
            }
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // A character typed into a box that takes none is refused aloud, never lost unseen.
            if (c_->refusesTyping() && !k->text().isEmpty() && k->text().at(0).isPrint() &&
                !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                QApplication::beep();
                return true;
            }
            if (throughPickList(*k)) return true;
            int code = 0;
            switch (k->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter: code = multiLineEnter() ? 0 : vbKeyReturn; break;
            case Qt::Key_Escape: code = vbKeyEscape; break;
            case Qt::Key_Tab: code = vbKeyTab; break;
            // Shift+Tab as a keyboard sends it: the model's Tab backwards, not the toolkit's order.
            case Qt::Key_Backtab: code = vbKeyTab; break;
            default: break;
            }
            if (!code) return false;
            int shift = (k->modifiers() & Qt::ShiftModifier || k->key() == Qt::Key_Backtab ? vbShiftMask : 0) |
                        (k->modifiers() & Qt::ControlModifier ? vbCtrlMask : 0);
            // Escape gives up a typed text the box cannot keep; Enter and Tab take what is typed
            // first, and wait while the box cannot keep it (the user told, once per key).
            if (code == vbKeyEscape && giveUp()) return true;
            const int told = c_->form().typingTold();
            if (code != vbKeyEscape && !commit() && (!c_ || c_->form().typingTold() != told)) return true;
            user([&] { c_->pressKey(code, shift); });
            return true;
        } else if (e->type() == QEvent::FocusOut) {
            if (static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason) movedWhileAway_ = false;
            left(static_cast<QFocusEvent*>(e)->reason());
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            user([&] { c_->dblClick(); });
        } else if (e->type() == QEvent::MouseButtonPress) {
            const bool left = static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
            if (!left) popupsAtPress_ = screenPopupsShown();
            if (enteringByMouse_ && o == w_.data()) {
                enteringByMouse_ = false;
                entered(left);
            }
        } else if (e->type() == QEvent::ContextMenu && static_cast<QContextMenuEvent*>(e)->reason() ==
                                                           QContextMenuEvent::Mouse) {
            // The toolkit asks for its edit menu as the button goes down; the screen's own menu
            // comes as it goes up. Which one shows is known then.
            if (!qobject_cast<QLineEdit*>(w_) && !qobject_cast<QPlainTextEdit*>(w_)) return false;
            pendingMenuAt_ = static_cast<QContextMenuEvent*>(e)->globalPos();
            menuPending_ = true;
            return true;
        } else if (e->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(e)->button() == Qt::RightButton && menuPending_) {
            menuPending_ = false;
            if (screenPopupsShown() == popupsAtPress_) {
                QPointer<QWidget> guard = w_;
                QMenu* menu = standardMenu();
                if (menu) {
                    menu->exec(pendingMenuAt_);
                    delete menu;
                }
                if (!guard) return true;
            }
        }
        return QObject::eventFilter(o, e);
    }
    virtual bool multiLineEnter() const { return false; }
    // The arrow keys and Page Up/Down typed in a one-line field that a shown pick list serves move
    // the list's marked line (the window around the field stays where it is); Enter then picks the
    // line so marked. Every other key leaves the mark to the list.
    bool throughPickList(const QKeyEvent& k) {
        if (!qobject_cast<QLineEdit*>(w_) || (k.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            marked_ = false;
            return false;
        }
        ListBox* list = listServing(*c_);
        const int key = k.key();
        const bool move = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
        if (list && move) {
            const int page = 5, last = list->ListCount() - 1, at = list->ListIndex();
            int to = key == Qt::Key_Down ? at + 1 : key == Qt::Key_Up ? at - 1 : key == Qt::Key_PageDown ? at + page : at - page;
            to = std::clamp(to, 0, last);
            user([&] { list->markLine(to); });
            marked_ = true;
            return true;
        }
        if (list && marked_ && (key == Qt::Key_Return || key == Qt::Key_Enter) && list->ListIndex() >= 0) {
            marked_ = false;
            user([&] { list->clickItem(list->ListIndex()); });
            return true;
        }
        marked_ = false;
        return false;
    }
    static ListBox* listServing(const Control& field) {
        for (Form* f : loadedForms()) {
            if (!f->isToolWindow() || !f->isVisible() || f->servedField() != &field) continue;
            for (Control* c : f->controls())
                if (c->kind() == ControlKind::ListBox && c->enabled() && c->visibleOnForm() &&
                    static_cast<ListBox*>(c)->ListCount() > 0)
                    return static_cast<ListBox*>(c);
        }
        return nullptr;
    }
    // The toolkit's edit menu of an entry box (nullptr for other widgets); the caller deletes it.
    virtual QMenu* standardMenu() const {
        if (auto* line = qobject_cast<QLineEdit*>(w_)) return line->createStandardContextMenu();
        if (auto* edit = qobject_cast<QPlainTextEdit*>(w_)) return edit->createStandardContextMenu();
        return nullptr;
    }
    // The widget took the focus: entry boxes select their content when `select`.
    virtual void entered(bool select) {}
    // Entered by Tab, Enter (the model moving the focus), code or a left click: the content is
    // selected, so typing replaces it. A right click keeps the caret for the field's own menu;
    // the window coming back keeps what was selected.
    static bool selectsFor(Qt::FocusReason reason) {
        switch (reason) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason: return true;
        default: return false;
        }
    }
    // After the press that focused the box has placed the caret.
    static void selectAllLater(QLineEdit* line) {
        QTimer::singleShot(0, line, [line] {
            if (line->hasFocus()) line->selectAll();
        });
    }

    // The focus went elsewhere.
    virtual void left(Qt::FocusReason) {}
    // Escape: gives up typed text the control cannot keep; false when there is none.
    virtual bool giveUp() { return false; }

public:
    // Takes pending typing into the model before a key acts; false when the control holds a
    // typed text it cannot keep.
    virtual bool commit() { return true; }
    // Tells the user again what a held text cannot be (a click or command elsewhere waits).
    void insist() {
        user([&] { c_->insistOnHeldTyping(); });
    }
    int told() const { return c_ ? c_->form().typingTold() : 0; }
    // The part holding typed text that a press on `target` must wait for: the box's own, or
    // another part of its date holding a text for the whole date when the press is not on a part
    // of it; nullptr when the press may go on.
    Control* heldFrom(const QWidget* target) const {
        if (!c_) return nullptr;
        const Control* to = nullptr;
        for (const QWidget* p = target; p && !to; p = p->parentWidget())
            if (auto* window = dynamic_cast<const FormWindow*>(p)) to = window->controlOf(target);
        if (to && &to->form() != &c_->form()) to = nullptr;
        return c_->partHeldFrom(to);
    }
    // The binding of an entry box's line edit that may hold typing it cannot keep (nullptr for
    // any other widget).
    static Binding* typingOf(QWidget* w) {
        if (!w) return nullptr;
        return dynamic_cast<Binding*>(w->property(kTypingBinding).value<QObject*>());
    }

protected:
    static constexpr const char* kTypingBinding = "merovinTypingBinding";
    // Presses elsewhere wait for what the box holds (HeldTypingGuard).
    void holdsTyping(QWidget* w) {
        w->setProperty(kTypingBinding, QVariant::fromValue(static_cast<QObject*>(this)));
        watchPressesWhileTyping();
    }
    static void watchPressesWhileTyping();

    Control* c_;
    QPointer<QWidget> w_;
    bool syncing_ = false;
    bool coloured_ = false;
    int popupsAtPress_ = 0;
    bool enteringByMouse_ = false;
    bool movedWhileAway_ = false;
    bool marked_ = false;  // a line of the field's pick list marked by the arrow keys
    bool menuPending_ = false;
    QPoint pendingMenuAt_;
};

class TextBinding : public Binding {
public:
    TextBinding(TextBox& t, QWidget* w) : Binding(t, w), t_(t) {
        if (auto* line = qobject_cast<QLineEdit*>(w)) {
            holdsTyping(line);
            QObject::connect(line, &QLineEdit::textEdited, this, [this, line](const QString& s) {
                // The box gone before its line edit (a form destroyed while its window still takes
                // keys): nothing of it is read.
                if (!c_) return;
                // Several characters at once (a paste, a converted word) open no pick list.
                std::optional<Form::QuietPickLists> noLists;
                if (s.size() > qs(t_.text()).size() + 1) noLists.emplace();
                const int at = takeEdit(s);
                if (c_ && line->text() != qs(t_.text())) {
                    line->setText(qs(t_.text()));
                    line->setCursorPosition(at);
                }
            });
            QObject::connect(line, &QLineEdit::selectionChanged, this, [this, line] {
                if (!c_) return;
                int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
                t_.setSelection(start, static_cast<int>(line->selectedText().size()));
            });
        } else if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
            edit->viewport()->installEventFilter(this);
            QObject::connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] {
                if (syncing_ || !c_) return;
                const QString now = edit->toPlainText();
                if (ss(now) != t_.text()) takeEdit(now);
            });
        }
    }

private:
    // Takes an edit of the widget's text into the box: several characters put in at once over a
    // part of it (a paste, a converted word) that would go beyond the box's length, or line breaks
    // and tabs, are a paste, kept as far as they fit with the rest said; anything else is typing,
    // refused whole beyond the length. Answers where the caret belongs afterwards.
    int takeEdit(const QString& now) {
        const QString was = qs(t_.text());
        qsizetype head = 0;
        while (head < was.size() && head < now.size() && was[head] == now[head]) ++head;
        qsizetype tail = 0;
        while (tail < was.size() - head && tail < now.size() - head && was[was.size() - 1 - tail] == now[now.size() - 1 - tail])
            ++tail;
        const QString put = now.mid(head, now.size() - head - tail);
        const bool beyond = !t_.takesLength(ss(now));
        // Line breaks or tabs come by a paste alone: the box's paste takes them onto its one line, and says so.
        const bool breaks = !t_.multiLine() && (put.contains(QLatin1Char('\n')) || put.contains(QLatin1Char('\r')) ||
                                                put.contains(QLatin1Char('\t')));
        if ((put.size() > 1 && beyond) || breaks) {
            user([&] {
                t_.setSelection(static_cast<int>(head), static_cast<int>(was.size() - head - tail));
                t_.paste(ss(put));
            });
            return c_ ? t_.selStart() : 0;
        }
        typing_ = true;
        user([&] {
            t_.type(ss(now));
            // Typing undone back to what the box held as it was entered (Ctrl+Z) leaves it as it was.
            if (c_ && t_.text() == undoTo_) t_.setTypedOrChosen(undoToOwn_);
        });
        typing_ = false;
        return static_cast<int>(c_ && ss(now) == t_.text() ? head + put.size() : head);
    }
    bool multiLineEnter() const override { return t_.multiLine(); }
    // What is typed is in the model already; a text its check refuses holds the box.
    bool commit() override { return !c_ || syncing_ || !t_.holdsRefusedText(); }
    // Escape gives up a text the box refused; else what was typed since the box was entered, as a
    // number box's typing is given up (a pick list serving the box is put away first, what was
    // typed kept).
    bool giveUp() override {
        if (t_.holdsRefusedText()) {
            user([&] { t_.giveUpHeldTyping(); });
            if (auto* line = qobject_cast<QLineEdit*>(w_); line && c_) line->selectAll();
            return true;
        }
        if (!qobject_cast<QLineEdit*>(w_) || t_.locked() || t_.text() == undoTo_) return false;
        for (Form* f : loadedForms())
            if (f->isToolWindow() && f->isVisible() && f->servedField() == c_) return false;
        const std::string back = undoTo_;
        const bool own = undoToOwn_;
        user([&] {
            t_.setText(back);
            // What it held then was the user's or not, as it was.
            if (c_) t_.setTypedOrChosen(own);
        });
        return false;
    }
    void entered(bool select) override {
        undoTo_ = t_.text();
        undoToOwn_ = t_.typedOrChosen();
        auto* line = qobject_cast<QLineEdit*>(w_);
        if (!line) return;
        if (t_.selectsOnEntry() && select) {
            selectAllLater(line);
        } else {
            // The model's selection is the widget's (a symbol picked from the field's menu goes in
            // at the caret, not over a selection the user never saw).
            const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
            t_.setSelection(start, static_cast<int>(line->selectedText().size()));
        }
    }
    void applyValue() override {
        // A text from code (a pick, the screen's own) is what Escape goes back to.
        if (!typing_) {
            undoTo_ = t_.text();
            undoToOwn_ = t_.typedOrChosen();
        }
        if (auto* line = qobject_cast<QLineEdit*>(w_)) {
            if (line->text() != qs(t_.text())) line->setText(qs(t_.text()));
            // A text the box refused, as the user is told, is selected for correction.
            if (t_.holdsRefusedText() && line->hasFocus() && told() != toldSeen_) selectAllLater(line);
            toldSeen_ = told();
        } else if (auto* edit = qobject_cast<QPlainTextEdit*>(w_)) {
            if (edit->toPlainText() != qs(t_.text())) edit->setPlainText(qs(t_.text()));
        }
    }
    void applyState() override {
        Binding::applyState();
        if (auto* line = qobject_cast<QLineEdit*>(w_)) {
            line->setReadOnly(t_.locked());
            // The limit is the model's, in characters or bytes: a key beyond it is refused aloud and a
            // paste says what it left out, where the line edit would drop both without a word.
            // (Set once: setting it again sets the text again, which forgets what Ctrl+Z undoes.)
            if (line->maxLength() != 32767) line->setMaxLength(32767);
            line->setEchoMode(t_.password() ? QLineEdit::Password : QLineEdit::Normal);
            line->setAlignment((t_.alignment() == Align::Right ? Qt::AlignRight
                                : t_.alignment() == Align::Center ? Qt::AlignHCenter
                                                                   : Qt::AlignLeft) |
                               Qt::AlignVCenter);
        } else if (auto* edit = qobject_cast<QPlainTextEdit*>(w_)) {
            edit->setReadOnly(t_.locked());
        }
    }
    TextBox& t_;
    std::string undoTo_;
    bool undoToOwn_ = false;  // whether what Escape or Ctrl+Z goes back to is the user's own
    bool typing_ = false;
    int toldSeen_ = 0;
};

class NumberBinding : public Binding {
public:
    NumberBinding(NumberBox& n, QLineEdit* w) : Binding(n, w), n_(n), line_(w) {
        auto* keys = new FigureKeys(w);
        w->setValidator(keys);
        w->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Number fields take no Japanese input.
        w->setInputMethodHints(Qt::ImhFormattedNumbersOnly | Qt::ImhNoPredictiveText);
        // A key or a paste that can never be a figure (letters) is refused aloud, and said.
        new RefusedCharacters(w, keys, [this](const QString& put, bool pasted) {
            if (!c_) return;
            // The figure typed so far, not yet taken, stays (12 then a letter: 12 still there).
            userLeavingTheWidget([&] { n_.refuseCharacters(ss(put), pasted); });
        });
        holdsTyping(w);
    }
    bool commit() override {
        if (!c_ || syncing_) return true;
        const std::string now = ss(line_->text());
        if (const auto& held = n_.heldText()) {
            if (now == *held) return false;
        } else if (now == n_.text()) {
            return true;
        }
        user([&] { n_.takeTyped(now); });
        return !c_ || !n_.heldText();
    }

private:
    QMenu* standardMenu() const override { return figureMenu(line_); }
    void entered(bool select) override {
        if (n_.highlightText() && select) selectAllLater(line_);
    }
    void left(Qt::FocusReason reason) override {
        // Another window coming up (a message, a menu, another program) is no leaving of the box.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
        commit();
    }
    bool giveUp() override {
        const std::string now = ss(line_->text());
        if (!n_.heldText() && (now == n_.text() || n_.typedTextProblem(now).empty())) return false;
        user([&] { n_.giveUpHeldTyping(); });
        if (!c_) return true;
        line_->setText(qs(n_.text()));
        line_->selectAll();
        return true;
    }
    void applyValue() override {
        // A typed text the box could not keep stays in view, selected for correction.
        const auto& held = n_.heldText();
        const QString shown = qs(held ? *held : n_.text());
        if (line_->text() != shown) line_->setText(shown);
        if (held) selectAllLater(line_);
    }
    void applyState() override {
        Binding::applyState();
        line_->setReadOnly(n_.locked());
        w_->setAttribute(Qt::WA_InputMethodEnabled, false);
        if (n_.value() < 0) {
            QPalette pal = line_->palette();
            QColor neg = toQColor(n_.negativeColor());
            if (neg.isValid()) pal.setColor(QPalette::Text, neg);
            line_->setPalette(pal);
        }
    }
    NumberBox& n_;
    QLineEdit* line_;
};

// Whether a press on the widget moves the keyboard focus: the first widget from it up to its
// window that takes a click's focus does (a caption, a group frame or the window's surface take
// none, and the box being typed keeps the keys).
bool pressTakesFocus(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) return true;
        if (w->isWindow()) return false;
    }
    return false;
}

// A press that takes the focus from the entry box being typed (another field, a button, another
// window) first takes the box's text; a text the box cannot keep holds the press back, so the
// focus stays in the box and the user is told. A press that takes no focus (a caption, the
// window's surface, a tool bar, whose command takes the text itself) leaves the box as it is
// being typed. Pick lists are let through: a pick replaces the text.
class HeldTypingGuard : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick) return false;
        auto* target = qobject_cast<QWidget*>(o);
        QWidget* focus = QApplication::focusWidget();
        Binding* typing = Binding::typingOf(focus);
        if (!target || !typing || target == focus || focus->isAncestorOf(target)) return false;
        if (target->window() == focus->window() && !pressTakesFocus(target)) return false;
        // A press that answers a message (or works in another modal window) is no leaving of the box.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != focus->window()) return false;
        if (auto* window = dynamic_cast<FormWindow*>(target->window()); window && window->form() &&
                                                                          window->form()->isToolWindow())
            return false;
        if ((target->window()->windowFlags() & Qt::WindowType_Mask) == Qt::Popup) return false;
        const int told = typing->told();
        typing->commit();
        Control* held = typing->heldFrom(target);
        if (!held) return false;
        if (typing->told() == told) {
            if (auto* binding = dynamic_cast<Binding*>(held->view())) binding->insist();
            else held->insistOnHeldTyping();
        }
        return true;
    }
};

void Binding::watchPressesWhileTyping() {
    static QPointer<HeldTypingGuard> guard;
    if (guard || !qApp) return;
    guard = new HeldTypingGuard;
    guard->setParent(qApp);
    qApp->installEventFilter(guard);
}

class CheckBinding : public Binding {
public:
    CheckBinding(CheckBox& c, QCheckBox* w) : Binding(c, w), c2_(c), box_(w) {
        QObject::connect(w, &QCheckBox::clicked, this, [this] { user([&] { c2_.click(); }); });
    }

private:
    void applyValue() override {
        box_->setCheckState(c2_.value() == 1 ? Qt::Checked : c2_.value() == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    }
    void applyState() override {
        Binding::applyState();
        box_->setText(qs(c2_.caption()));
    }
    CheckBox& c2_;
    QCheckBox* box_;
};

class OptionBinding : public Binding {
public:
    OptionBinding(OptionButton& o, QRadioButton* w) : Binding(o, w), o_(o), radio_(w) {
        w->setAutoExclusive(false);
        QObject::connect(w, &QRadioButton::clicked, this, [this] { user([&] { o_.click(); }); });
    }

private:
    void applyValue() override { radio_->setChecked(o_.value()); }
    void applyState() override {
        Binding::applyState();
        radio_->setText(qs(o_.caption()));
    }
    OptionButton& o_;
    QRadioButton* radio_;
};

// A word-wrapped label stands as tall as its lines at the width it is given: a caption that wraps
// onto a further line once its row has its width (a long location in a page's header, set before
// the page shows) is never clipped at its top and bottom.
class WrappedLabelHeight : public QObject {
public:
    explicit WrappedLabelHeight(QLabel* label) : QObject(label), label_(label) { label->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // A pick list sizes its wrapped note itself, at each width it tries (fitToolWindow).
        if (o == label_ && (e->type() == QEvent::Resize || e->type() == QEvent::Show) && label_->wordWrap() &&
            label_->width() > 0 && label_->window()->windowType() != Qt::Tool) {
            // The least height the label had before it wrapped is kept; what wrapping asks is added
            // while it asks it.
            if (!set_) own_ = label_->minimumHeight();
            const int lines = label_->text().isEmpty() ? 0 : label_->heightForWidth(label_->width());
            const int wanted = std::max(own_, lines);
            if (wanted > label_->height() || (set_ && wanted < label_->minimumHeight())) {
                set_ = true;
                label_->setMinimumHeight(wanted);
            }
        }
        return false;
    }

private:
    QLabel* label_;
    int own_ = 0;
    bool set_ = false;
};

class LabelBinding : public Binding {
public:
    LabelBinding(Control& c, QLabel* w) : Binding(c, w), label_(w) {
        if (c.kind() == ControlKind::Label) new WrappedLabelHeight(w);
    }

protected:
    void applyState() override {
        Binding::applyState();
        label_->setText(qs(c_->caption()));
        if (c_->kind() == ControlKind::Label) {
            auto& l = static_cast<Label&>(*c_);
            label_->setWordWrap(l.wordWrap());
            label_->setAlignment((l.alignment() == Align::Right ? Qt::AlignRight
                                  : l.alignment() == Align::Center ? Qt::AlignHCenter
                                                                    : Qt::AlignLeft) |
                                 Qt::AlignVCenter);
        }
    }

private:
    QLabel* label_;
};

// A picture: its image and what the program drew on it (PictureCanvas paints the strokes).
class PictureBinding : public LabelBinding {
public:
    PictureBinding(Picture& p, PictureCanvas* w) : LabelBinding(p, w), canvas_(w) {}
    void detached(Control& c) override {
        canvas_->forget();
        LabelBinding::detached(c);
    }

private:
    void applyState() override {
        LabelBinding::applyState();
        // A size the screen gives the picture later (another kind of case, another box size) is its
        // room from then on, as the size it had when the window was built: what the screen scales
        // to the box must not stand out of it over the controls around.
        const Twips& g = c_->geometry();
        if (g.width > 0) canvas_->setMinimumWidth(px(g.width));
        if (g.height > 0) canvas_->setMinimumHeight(px(g.height));
    }
    void applyValue() override {
        auto& p = static_cast<Picture&>(*c_);
        if (p.imagePath() != shownPath_) {
            shownPath_ = p.imagePath();
            canvas_->setPixmap(shownPath_.empty() ? QPixmap() : QPixmap(qs(shownPath_)));
        }
        canvas_->update();
    }
    PictureCanvas* canvas_;
    std::string shownPath_;
};

// An image viewer: the widget repaints from the model.
class ImageViewBinding : public Binding {
public:
    ImageViewBinding(ImageView& v, ImageViewWidget* w) : Binding(v, w), widget_(w) {}
    void detached(Control& c) override {
        widget_->forget();
        Binding::detached(c);
    }

private:
    void applyValue() override { widget_->refresh(); }
    ImageViewWidget* widget_;
};

class ButtonBinding : public Binding {
public:
    ButtonBinding(Button& b, QPushButton* w) : Binding(b, w), b_(b), push_(w) {
        QObject::connect(w, &QPushButton::clicked, this, [this] { user([&] { b_.click(); }); });
    }

private:
    void applyValue() override {
        if (b_.twoState()) push_->setChecked(b_.value());
    }
    void applyState() override {
        Binding::applyState();
        push_->setText(qs(b_.caption()));
        push_->setDefault(b_.isDefault());
        push_->setAutoDefault(false);
        push_->setCheckable(b_.twoState());
        push_->setFlat(b_.appearance() == 4);
    }
    Button& b_;
    QPushButton* push_;
};

class ComboBinding : public Binding {
public:
    ComboBinding(ComboBox& c, QComboBox* w) : Binding(c, w), c_box_(c), box_(w) {
        if (auto* drop = dynamic_cast<DropCombo*>(w))
            drop->onPopup = [this](bool open) {
                if (syncing_ || !c_) return;
                if (open) user([&] { c_box_.dropDown(); });
                else c_box_.closeUp();
            };
        QObject::connect(w, qOverload<int>(&QComboBox::activated), this, [this](int i) {
            user([&] { c_box_.choose(i); });
        });
        QObject::connect(w, &QComboBox::editTextChanged, this, [this](const QString& s) {
            if (syncing_ || !c_ || c_box_.style() == 2) return;
            user([&] { c_box_.type(ss(s)); });
        });
    }

private:
    void applyValue() override {
        const bool editable = c_box_.style() != 2;
        if (box_->isEditable() != editable) {
            box_->setEditable(editable);
            // What is typed stays as typed: the box completes nothing from its items by itself.
            if (editable) box_->setCompleter(nullptr);
        }
        QStringList items;
        for (const ListItem& i : c_box_.items()) items << qs(i.text);
        bool same = box_->count() == items.size();
        for (int i = 0; same && i < items.size(); ++i) same = box_->itemText(i) == items[i];
        if (!same) {
            box_->clear();
            box_->addItems(items);
        }
        box_->setCurrentIndex(c_box_.ListIndex());
        // A value the list does not offer, held as it came, shows where a chosen line would.
        const QString held = !editable && c_box_.ListIndex() < 0 ? qs(c_box_.text()) : QString();
        if (box_->placeholderText() != held) box_->setPlaceholderText(held);
        if (box_->isEditable() && box_->currentText() != qs(c_box_.text())) {
            box_->setEditText(qs(c_box_.text()));
            if (!box_->hasFocus() && box_->lineEdit()) box_->lineEdit()->setCursorPosition(0);
        }
    }
    void applyState() override {
        Binding::applyState();
        // The list opened or closed from code (QvGlobal.DropDownList).
        const bool open = box_->view() && box_->view()->isVisible();
        if (c_box_.droppedDown() && !open && box_->isVisible()) box_->showPopup();
        else if (!c_box_.droppedDown() && open) box_->hidePopup();
    }
    ComboBox& c_box_;
    QComboBox* box_;
};

class ListViewBinding : public Binding {
public:
    ListViewBinding(ListView& l, ListViewWidget* w) : Binding(l, w), list_(w) {}
    void detached(Control& c) override {
        list_->forget();
        Binding::detached(c);
    }

private:
    void applyValue() override { list_->sync(); }
    void applyState() override {
        Binding::applyState();
        list_->sync();
    }
    ListViewWidget* list_;
};

class ShapeBinding : public Binding {
public:
    ShapeBinding(Control& c, ShapeWidget* w) : Binding(c, w), shape_(w) {}
    void detached(Control& c) override {
        shape_->forget();
        Binding::detached(c);
    }

private:
    void applyState() override {
        Binding::applyState();
        shape_->refresh();
    }
    ShapeWidget* shape_;
};

class ListBinding : public Binding {
public:
    ListBinding(ListBox& l, QListWidget* w) : Binding(l, w), l_(l), list_(w) {
        // Only a selection picks a row. A list that gets the focus makes its first row current
        // without selecting it; taking that as a choice would fire Click on its own.
        QObject::connect(w, &QListWidget::itemSelectionChanged, this, [this] {
            if (syncing_ || !c_) return;
            const QList<QListWidgetItem*> chosen = list_->selectedItems();
            const int r = chosen.isEmpty() ? -1 : list_->row(chosen.first());
            if (r >= 0 && r != l_.ListIndex()) {
                chosenByPress_ = QGuiApplication::mouseButtons() & Qt::LeftButton;
                user([&] { l_.choose(r); });
            }
        });
        // A click on the line already chosen (marked as the list opened) chooses it again; one
        // that has just chosen its line by the press is done.
        QObject::connect(w, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            if (syncing_ || !c_ || !item) return;
            const bool done = chosenByPress_;
            chosenByPress_ = false;
            const int r = list_->row(item);
            if (!done && r == l_.ListIndex()) user([&] { l_.clickItem(r); });
        });
        // Mouse clicks land on the list's viewport, where the event filter does not look.
        QObject::connect(w, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
            user([&] { c_->dblClick(); });
        });
        // Each press starts afresh: a press that chose its line and put the list away got no
        // release on the list, and the next click on the line marked must not count as that one.
        w->viewport()->installEventFilter(new PressWatch(this, [this] { chosenByPress_ = false; }));
    }

private:
    class PressWatch : public QObject {
    public:
        PressWatch(QObject* parent, std::function<void()> pressed) : QObject(parent), pressed_(std::move(pressed)) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonPress) pressed_();
            return false;
        }

    private:
        std::function<void()> pressed_;
    };
    // A row as the list shows it: without the blanks that pad it to the master's width, which
    // would only give a list narrower than the padding a sideways scroll bar.
    static QString shown(const std::string& text) {
        QString row = qs(text);
        qsizetype end = row.size();
        while (end > 0 && (row.at(end - 1) == QLatin1Char(' ') || row.at(end - 1) == QChar(0x3000))) --end;
        row.truncate(end);
        return row;
    }
    void applyValue() override {
        bool same = list_->count() == l_.ListCount();
        for (int i = 0; same && i < list_->count(); ++i) same = list_->item(i)->text() == shown(l_.List(i));
        if (!same) {
            list_->clear();
            for (const ListItem& i : l_.items()) list_->addItem(shown(i.text));
        }
        if (l_.ListIndex() >= 0) {
            list_->setCurrentRow(l_.ListIndex());
        } else {
            list_->clearSelection();
            list_->setCurrentRow(-1);
        }
    }
    ListBox& l_;
    QListWidget* list_;
    bool chosenByPress_ = false;
};

class ScrollBinding : public Binding {
public:
    ScrollBinding(ScrollPanel& p, QScrollArea* w) : Binding(p, w), p_(p), area_(w) {
        QObject::connect(w->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
            if (!syncing_ && c_) p_.setVPosition(twips(v));
        });
        QObject::connect(w->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
            if (!syncing_ && c_) p_.setHPosition(twips(v));
        });
    }

private:
    void applyValue() override {
        if (const Control* keep = p_.takeKeepTarget()) {
            QWidget* inner = area_->widget();
            QWidget* t = inner ? inner->findChild<QWidget*>(qs(keep->displayName())) : nullptr;
            if (t && QGuiApplication::mouseButtons() == Qt::NoButton) keepInView(t);
            return;
        }
        if (const Control* target = p_.takeScrollTarget()) {
            QWidget* inner = area_->widget();
            QWidget* t = inner ? inner->findChild<QWidget*>(qs(target->displayName())) : nullptr;
            if (t) {
                if (inner->layout()) inner->layout()->activate();
                area_->verticalScrollBar()->setValue(t->mapTo(inner, QPoint(0, 0)).y());
                p_.setVPosition(twips(area_->verticalScrollBar()->value()));
            }
            return;
        }
        area_->verticalScrollBar()->setValue(px(p_.VPosition()));
        area_->horizontalScrollBar()->setValue(px(p_.HPosition()));
    }
    ScrollPanel& p_;
    QScrollArea* area_;
};

class SplitterBinding : public Binding {
public:
    SplitterBinding(Splitter& s, QSplitter* w) : Binding(s, w), s_(s), split_(w) {
        QObject::connect(w, &QSplitter::splitterMoved, this, [this](int, int index) {
            if (syncing_ || !c_ || index < 1) return;
            const QList<int> sizes = split_->sizes();
            user([&] { s_.noteDragged(index - 1, twips(sizes.value(index - 1))); });
            applied_ = modelSizes();
        });
    }

private:
    void applyState() override {
        Binding::applyState();
        const int n = static_cast<int>(s_.panes().size());
        for (int i = 0; i < n; ++i)
            // The handle after a locked pane cannot be dragged.
            if (QSplitterHandle* h = split_->handle(i + 1)) h->setEnabled(!s_.paneLocked(i));
        // Sizes set from code since the last time; a user's drag is not undone.
        const QList<int> sizes = modelSizes();
        if (sizes != applied_) {
            applied_ = sizes;
            bool given = false;
            for (int v : sizes) given = given || v > 0;
            if (given) split_->setSizes(giveNeeds(sizes));
        }
    }
    // A pane sized narrower than its content needs (pictures, fields) gets what it needs from the
    // widest pane (the page) where the page has room beyond what it wants itself.
    QList<int> giveNeeds(QList<int> sizes) const {
        const bool across = split_->orientation() == Qt::Horizontal;
        const int n = std::min<int>(sizes.size(), split_->count());
        int widest = -1, given = 0, unsized = -1;
        for (int i = 0; i < n; ++i) {
            if (!split_->widget(i)->isVisibleTo(split_)) continue;
            // A pane the screen gives no size (the card beside its pictures) takes what the sized
            // ones leave: it is the page, however narrow the others are.
            if (sizes[i] <= 0) {
                if (unsized < 0) unsized = i;
                continue;
            }
            given += sizes[i];
            if (widest < 0 || sizes[i] > sizes[widest]) widest = i;
        }
        if (unsized >= 0 && widest >= 0) {
            const int total = split_->orientation() == Qt::Horizontal ? split_->width() : split_->height();
            if (total <= 0) return sizes;
            int handles = 0;
            for (int i = 1; i < n; ++i)
                if (split_->widget(i)->isVisibleTo(split_)) handles += split_->handleWidth();
            sizes[unsized] = std::max(total - handles - given, 0);
            return sizes;
        }
        if (widest < 0) return sizes;
        int handles = 0;
        for (int i = 1; i < n; ++i)
            if (split_->widget(i)->isVisibleTo(split_)) handles += split_->handleWidth();
        const int total = (across ? split_->width() : split_->height()) > 0
                              ? (across ? split_->width() : split_->height()) - handles
                              : given;
        auto length = [&](QWidget* w, bool least) {
            const QSize s = least ? w->minimumSizeHint() : w->sizeHint();
            // Room for a scroll bar beside what the pane holds, should its rows outgrow it.
            const int bar = least ? 0 : w->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            return (across ? s.width() : s.height()) + bar;
        };
        const int keep = std::min(length(split_->widget(widest), false), total);
        std::vector<int> extra(static_cast<std::size_t>(n), 0);
        int others = 0, extras = 0;
        for (int i = 0; i < n; ++i) {
            if (i == widest || sizes[i] <= 0 || !split_->widget(i)->isVisibleTo(split_)) continue;
            // A pane of lists or grids scrolls its own rows and columns: it keeps the size it was given.
            if (split_->widget(i)->findChild<QAbstractItemView*>()) continue;
            extra[static_cast<std::size_t>(i)] = std::max(0, length(split_->widget(i), false) - sizes[i]);
            others += sizes[i];
            extras += extra[static_cast<std::size_t>(i)];
        }
        if (extras == 0) return sizes;
        const int room = std::max(0, total - others - keep);
        for (int i = 0; i < n; ++i) {
            const int e = extra[static_cast<std::size_t>(i)];
            if (e == 0) continue;
            sizes[i] += extras <= room ? e : e * room / extras;
        }
        int used = 0;
        for (int i = 0; i < n; ++i)
            if (i != widest && sizes[i] > 0 && split_->widget(i)->isVisibleTo(split_)) used += sizes[i];
        sizes[widest] = std::max(total - used, 0);
        return sizes;
    }
    QList<int> modelSizes() const {
        QList<int> out;
        for (int v : s_.paneSizes()) out << px(v);
        return out;
    }
    Splitter& s_;
    QSplitter* split_;
    QList<int> applied_;
};

class TabsBinding : public Binding {
public:
    TabsBinding(Tabs& t, QTabWidget* w) : Binding(t, w), t_(t), tabs_(w) {
        QObject::connect(w, &QTabWidget::currentChanged, this, [this](int i) {
            if (!syncing_ && c_ && i >= 0) user([&] { t_.setCurrent(i); });
        });
    }

private:
    void applyValue() override { tabs_->setCurrentIndex(t_.current()); }
    Tabs& t_;
    QTabWidget* tabs_;
};

class ProgressBinding : public Binding {
public:
    ProgressBinding(ProgressMeter& p, QProgressBar* w) : Binding(p, w), p_(p), bar_(w) { bar_->setRange(0, 1000); }

private:
    void applyValue() override {
        double span = p_.max() - p_.min();
        bar_->setValue(span > 0 ? static_cast<int>((p_.value() - p_.min()) / span * 1000) : 0);
    }
    ProgressMeter& p_;
    QProgressBar* bar_;
};

class TimerBinding : public Binding {
public:
    TimerBinding(Timer& t, QObject* owner) : Binding(t, nullptr), t_(t), timer_(new QTimer(owner)) {
        QObject::connect(timer_, &QTimer::timeout, this, [this] {
            const UserActionUnderWay underWay;
            if (c_) t_.tick();
        });
        applyTimer();
    }
    void changed(Control&, Prop) override {
        if (c_) applyTimer();
    }

private:
    void applyTimer() {
        if (t_.enabled() && t_.interval() > 0) timer_->start(t_.interval());
        else timer_->stop();
    }
    Timer& t_;
    QTimer* timer_;
};

// A band of tool buttons that takes as many rows as the window's width needs: every command stays
// in view (a tool bar would hide the ones that do not fit behind its » button).
class ToolRows : public QWidget {
public:
    explicit ToolRows(QWidget* parent) : QWidget(parent) {
        box_ = new QVBoxLayout(this);
        box_->setContentsMargins(0, 0, 0, 0);
        box_->setSpacing(0);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // The band's actions in order; nullptr stands for a separator.
    const std::vector<QAction*>& items() const { return items_; }
    void setItems(std::vector<QAction*> items) {
        items_ = std::move(items);
        laidFor_ = -1;
        laid_.clear();
        layOut(width() > 0 ? width() : 100000);
    }
    void layOut(int width) {
        if (width == laidFor_) return;
        laidFor_ = width;
        // Rows filled greedily, each as wide as its buttons, spacing and separators.
        std::vector<std::vector<QAction*>> rows(1);
        int used = kMargin;
        for (QAction* a : items_) {
            const int w = a ? (a->isVisible() ? buttonWidth(a) : 0) : kSeparator;
            if (a && used + w > width && !rows.back().empty()) {
                while (!rows.back().empty() && !rows.back().back()) rows.back().pop_back();
                rows.emplace_back();
                used = kMargin;
            }
            if (!a && rows.back().empty()) continue;  // no separator at a row's start
            rows.back().push_back(a);
            used += w;
        }
        // The same rows as before: nothing is made again (the buttons stay as they are).
        if (rows == laid_) return;
        laid_ = rows;
        while (bars_.size() < rows.size()) {
            auto* bar = new QToolBar(this);
            bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
            bar->setStyleSheet(QStringLiteral("QToolBar { border-bottom: 1px solid #a0a0a0; spacing: 2px; }"));
            box_->addWidget(bar);
            bars_.push_back(bar);
        }
        for (std::size_t i = 0; i < bars_.size(); ++i) {
            QToolBar* bar = bars_[i];
            bar->clear();
            bar->setVisible(i < rows.size());
            if (i >= rows.size()) continue;
            for (QAction* a : rows[i]) {
                if (!a) {
                    bar->addSeparator();
                    continue;
                }
                bar->addAction(a);
                // A tool with a menu opens it at once, as a menu of the band does.
                if (a->menu())
                    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a))) b->setPopupMode(QToolButton::InstantPopup);
            }
        }
    }
    // As wide as one row of every button; no narrower than the widest button.
    QSize sizeHint() const override {
        int all = kMargin;
        for (QAction* a : items_) all += a ? (a->isVisible() ? buttonWidth(a) : 0) : kSeparator;
        return {all, QWidget::sizeHint().height()};
    }
    QSize minimumSizeHint() const override {
        int widest = 0;
        for (QAction* a : items_)
            if (a && a->isVisible()) widest = std::max(widest, buttonWidth(a) + kMargin);
        return {widest, QWidget::minimumSizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        layOut(e->size().width());
    }

private:
    static constexpr int kMargin = 12, kSeparator = 10;
    int buttonWidth(QAction* a) const {
        QToolButton probe;
        probe.setToolButtonStyle(Qt::ToolButtonTextOnly);
        probe.setFont(font());
        probe.setDefaultAction(a);
        return probe.sizeHint().width() + 2;
    }
    QVBoxLayout* box_;
    std::vector<QToolBar*> bars_;
    std::vector<QAction*> items_;
    std::vector<std::vector<QAction*>> laid_;  // the rows as they stand
    int laidFor_ = -1;
};

class ToolbarBinding : public Binding {
public:
    ToolbarBinding(Toolbar& t, QWidget* w) : Binding(t, w), t_(t) {
        auto* box = new QVBoxLayout(w);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        for (const Toolbar::Band& band : t.bands()) {
            if (band.menuBar) {
                auto* bar = new QMenuBar(w);
                for (const std::string& id : band.ids)
                    if (!id.empty()) bar->addMenu(menuFor(id, bar));
                box->addWidget(bar);
            } else {
                auto* rows = new ToolRows(w);
                std::vector<QAction*> items;
                for (const std::string& id : band.ids) {
                    if (id.empty()) {
                        items.push_back(nullptr);
                        continue;
                    }
                    const Tool& tool = t.tool(id);
                    if (!tool.children.empty()) {
                        auto* a = new QAction(qs(tool.caption), rows);
                        a->setMenu(menuFor(id, rows));
                        items.push_back(a);
                    } else {
                        items.push_back(action(id));
                    }
                }
                rows->setItems(std::move(items));
                box->addWidget(rows);
                rows_.push_back(rows);
            }
        }
        refresh();
    }

private:
    QAction* action(const std::string& id) {
        auto it = actions_.find(id);
        if (it != actions_.end()) return it->second;
        const Tool& tool = t_.tool(id);
        auto* a = new QAction(qs(tool.caption), w_);
        a->setCheckable(tool.toggle);
        if (!tool.toolTip.empty()) a->setToolTip(qs(tool.toolTip));
        QObject::connect(a, &QAction::triggered, this, [this, id] {
            if (!c_) return;
            user([&] { t_.run(id); });
        });
        actions_[id] = a;
        return a;
    }
    QMenu* menuFor(const std::string& id, QWidget* parent) {
        const Tool& tool = t_.tool(id);
        auto* menu = new QMenu(qs(tool.caption), parent);
        for (const std::string& child : tool.children) {
            if (child.empty()) menu->addSeparator();
            else if (!t_.tool(child).children.empty()) menu->addMenu(menuFor(child, menu));
            else menu->addAction(action(child));
        }
        return menu;
    }
    void refresh() {
        bool moved = false;
        for (auto& [id, a] : actions_) {
            const Tool& tool = t_.tool(id);
            moved = moved || a->isVisible() != tool.visible || a->text() != qs(tool.caption);
            a->setText(qs(tool.caption));
            a->setEnabled(tool.enabled);
            a->setVisible(tool.visible);
            a->setChecked(tool.checked);
        }
        // A tool shown, hidden or renamed takes another room in the rows.
        if (moved)
            for (ToolRows* r : rows_) r->setItems(itemsOf(r));
    }
    static std::vector<QAction*> itemsOf(ToolRows* r) { return r->items(); }
    void applyValue() override { refresh(); }
    Toolbar& t_;
    std::map<std::string, QAction*> actions_;
    std::vector<ToolRows*> rows_;
};

}  // namespace

// ------------------------------------------------------------------ window

FormWindow::FormWindow(Form& form, QWidget* parent) : QDialog(parent), form_(&form) {
    setFont(uiFont());
    setWindowTitle(qs(form.caption()));
    applyWindowKind();
    setSizeGripEnabled(!form.isDialog() && !form.borderless());
    buildWindow();
    keepClicksFromTakingFocus();
    if (toolWindow_) keepFocusAway();
    placeWindow();
    // The form's place is its frame's: the inside stands below the frame's title bar. Set as the
    // inside's place (a window moved by its frame's place would stand where the frame lands, the
    // estimate added twice).
    if (form.hasPosition())
        setGeometry(QRect(QPoint(px(form.left()), px(form.top())) + QPoint(frameMargins().left(), frameMargins().top()), size()));
    applyLook();
    relayFormMouse(this);
    // Files from the file manager reach the control under the pointer, or the form.
    setAcceptDrops(true);
    form.setView(this);
}

namespace {
std::vector<std::string> droppedFiles(const QMimeData* mime) {
    std::vector<std::string> files;
    if (!mime || !mime->hasUrls()) return files;
    for (const QUrl& u : mime->urls())
        if (u.isLocalFile()) files.push_back(u.toLocalFile().toStdString());
    return files;
}
}  // namespace

const Control* FormWindow::dropTargetAt(const QPoint& pos) const {
    QWidget* under = childAt(pos);
    return under ? controlOf(under) : nullptr;
}

void FormWindow::dragEnterEvent(QDragEnterEvent* e) {
    if (form_ && !droppedFiles(e->mimeData()).empty()) {
        const Control* c = dropTargetAt(e->position().toPoint());
        if (c ? c->acceptsFileDrop() : static_cast<bool>(form_->onFilesDropped)) {
            e->acceptProposedAction();
            return;
        }
    }
    e->ignore();
}

void FormWindow::dragMoveEvent(QDragMoveEvent* e) {
    const Control* c = form_ ? dropTargetAt(e->position().toPoint()) : nullptr;
    if (form_ && (c ? c->acceptsFileDrop() : static_cast<bool>(form_->onFilesDropped))) e->acceptProposedAction();
    else e->ignore();
}

void FormWindow::dropEvent(QDropEvent* e) {
    if (!form_) return;
    const auto files = droppedFiles(e->mimeData());
    const int shift = (e->modifiers() & Qt::ShiftModifier ? vbShiftMask : 0) |
                      (e->modifiers() & Qt::ControlModifier ? vbCtrlMask : 0);
    auto* c = const_cast<Control*>(dropTargetAt(e->position().toPoint()));
    try {
        if (c ? c->dropFiles(files, shift) : form_->dropFiles(files, shift)) e->acceptProposedAction();
    } catch (const std::exception&) {
        e->ignore();
    }
}

void FormWindow::applyLook() {
    if (!form_) return;
    QPalette pal = palette();
    const QColor back = toQColor(form_->backColor());
    pal.setColor(QPalette::Window, back.isValid() ? back : QApplication::palette().color(QPalette::Window));
    // Labels, frames and check boxes of the default colour stand on the form's ground: black or
    // white, whichever reads there (fields and buttons keep their own grounds and colours).
    pal.setColor(QPalette::WindowText, back.isValid() ? toQColor(readableTextOn(form_->backColor()))
                                                      : QApplication::palette().color(QPalette::WindowText));
    setPalette(pal);
    setAutoFillBackground(back.isValid());
    applyPointer(this, form_->mousePointer());
}

namespace {

// A row of commands only: buttons (and the gaps between them), or one panel of such rows with
// its status line and progress bar.
bool commandItem(const Form& form, const LayoutItem& item, bool inPanel, bool& button) {
    if (item.stretch || (!item.control && item.caption.empty())) return true;
    if (!item.control) return inPanel;
    switch (item.control->kind()) {
    case ControlKind::Button: button = true; return true;
    case ControlKind::Label:
    case ControlKind::ProgressMeter:
    case ControlKind::TextBox: return inPanel;
    case ControlKind::Panel: {
        const Layout* inner = form.findLayout(item.control);
        if (inPanel) return !inner || inner->rows.empty();  // a status panel
        if (!inner || inner->rows.empty()) return false;
        for (const LayoutRow& r : inner->rows) {
            if (r.expand) return false;
            for (const LayoutItem& i : r.items)
                if (!commandItem(form, i, true, button)) return false;
        }
        return true;
    }
    default: return false;
    }
}

bool isCommandRow(const Form& form, const LayoutRow& row) {
    if (row.expand) return false;
    bool button = false, panel = false;
    for (const LayoutItem& item : row.items) {
        if (item.control && item.control->kind() == ControlKind::Panel) panel = true;
        if (!commandItem(form, item, false, button)) return false;
    }
    return button && (!panel || row.items.size() == 1);
}

}  // namespace

void FormWindow::keepClicksFromTakingFocus() {
    // Only controls take the keys: a click on what merely holds them (the scrolling body, a panel,
    // a page) leaves the focus in the field being typed, as a click on a caption does.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (!(w->focusPolicy() & Qt::ClickFocus)) continue;
        const Control* c = controlOf(w);
        const bool holder = !c || c->kind() == ControlKind::Panel || c->kind() == ControlKind::Frame ||
                            c->kind() == ControlKind::ScrollPanel || c->kind() == ControlKind::Splitter ||
                            c->kind() == ControlKind::Label;
        if (holder) w->setFocusPolicy(Qt::NoFocus);
    }
}

void FormWindow::buildWindow() {
    // The tool bar and menu bar stand at the top, edge to edge; the rows below them scroll when
    // the window is smaller than they need, so nothing is out of reach on a small screen. A last
    // row of commands (OK and Cancel, a wizard's Back and Next) stays in view below the rows.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    for (Control* k : form_->controls())
        if (k->parent() == nullptr && k->kind() == ControlKind::Toolbar) outer->addWidget(build(*k, this));
    const Layout* l = form_->findLayout(nullptr);
    if (toolWindow_ || form_->borderless()) {
        // Pick lists and the splash are exactly their content.
        auto* body = new QWidget(this);
        fill(body, nullptr);
        outer->addWidget(body, 1);
        return;
    }
    if (l && l->rows.size() > 1 && isCommandRow(*form_, l->rows.back())) commandBar_ = &l->rows.back();
    body_ = new ContentScrollArea(this);
    body_->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    fill(body, nullptr);
    body_->setWidget(body);
    outer->addWidget(body_, 1);
    if (commandBar_) {
        auto* bar = new QWidget(this);
        auto* column = new QVBoxLayout(bar);
        const QMargins m = rowMargins(nullptr, bar, false);
        column->setContentsMargins(m.left(), 0, m.right(), m.bottom());
        column->addLayout(rowLayout(*commandBar_, 0, bar));
        outer->addWidget(bar, 0);
    }
    if (!l || l->rows.empty()) {
        // Controls placed by position: the body is as large as the form says.
        if (form_->width() > 0) body->setMinimumSize(px(form_->width()), px(form_->height()));
    }
}

bool FormWindow::hasExpandingRow() const {
    const Layout* l = form_->findLayout(nullptr);
    if (!l) return false;
    for (const LayoutRow& row : l->rows)
        if (row.expand) return true;
    return false;
}

void FormWindow::placeWindow() {
    const QSize room = usableScreen();
    const QSize hint = sizeHint();
    const QSize formSize = form_->width() > 0 && form_->height() > 0 ? QSize(px(form_->width()), px(form_->height()))
                                                                      : QSize();
    appliedSize_ = formSize;
    if (form_->isDialog() || form_->borderless()) {
        // A dialog is as large as its content needs; one with a growing part (a grid, a list, a
        // scrolling area) also as the form says, and it can be resized.
        QSize want = hint;
        if (hasExpandingRow() && formSize.isValid()) want = want.expandedTo(formSize);
        if (form_->borderless() && formSize.isValid()) want = formSize.expandedTo(hint);
        want = want.boundedTo(room);
        if (!hasExpandingRow() && hint.width() <= room.width() && hint.height() <= room.height()) {
            setFixedSize(want);
            fixedDialog_ = !form_->borderless();
        } else {
            resize(want);
            setMinimumSize(minimumSizeHint().boundedTo(room));
        }
        return;
    }
    // At least as large as its content needs, within the screen: nothing is cut off.
    resize((formSize.isValid() ? formSize.expandedTo(hint) : hint).boundedTo(room));
}
void FormWindow::forget() {
    for (auto& v : bindings_)
        if (auto* b = dynamic_cast<Binding*>(v.get())) b->letGo();
    for (GridView* g : findChildren<GridView*>()) g->letGo();
    form_ = nullptr;
}

FormWindow::~FormWindow() {
    detachMouseRelays(this);
    endModal();
    bindings_.clear();
    if (form_) form_->setView(nullptr);
}

QWidget* FormWindow::widgetOf(const Control* c) const {
    auto it = widgets_.find(c);
    return it == widgets_.end() ? nullptr : it->second;
}

const Control* FormWindow::controlOf(const QWidget* w) const {
    for (; w && w != this; w = w->parentWidget())
        for (const auto& [control, widget] : widgets_)
            if (widget == w) return control;
    return nullptr;
}

void FormWindow::applyWindowKind() {
    toolWindow_ = form_->isToolWindow();
    Qt::WindowFlags flags = (toolWindow_ ? Qt::Tool : Qt::Window) | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (form_->controlBox()) flags |= Qt::WindowCloseButtonHint;
    if (!form_->isDialog() && !toolWindow_) flags |= Qt::WindowMinMaxButtonsHint;
    // Without this the window manager gives a dialog the buttons of a document window and it can be
    // maximised over the window it belongs to.
    if (form_->isDialog() && !toolWindow_) flags |= Qt::CustomizeWindowHint;
    // Not kept above other windows: a message of this program or of another one must never stand
    // hidden behind it.
    if (form_->borderless()) flags = Qt::SplashScreen | Qt::FramelessWindowHint;
    setWindowFlags(flags);
    setAttribute(Qt::WA_ShowWithoutActivating, toolWindow_);
}

void FormWindow::keepFocusAway() {
    // Entry boxes keep a click focus so the user can still type a filter there on purpose;
    // nothing else (lists above all) ever takes the focus from the owner's field.
    for (QWidget* w : findChildren<QWidget*>()) {
        const bool entry = qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
        w->setFocusPolicy(entry && w->focusPolicy() != Qt::NoFocus ? Qt::ClickFocus : Qt::NoFocus);
    }
}

void FormWindow::formChanged(Form& form) {
    setWindowTitle(qs(form.caption()));
    applyLook();
    if (form.isToolWindow() != toolWindow_) {
        const bool shown = isVisible();
        applyWindowKind();  // hides the window
        if (toolWindow_) keepFocusAway();
        if (shown) show();
    }
    if (toolWindow_ && form.width() > 0 && form.height() > 0) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        fitToolWindow();
    } else if (form.width() > 0 && form.height() > 0 && !form.isDialog()) {
        // Only a size the screen sets anew applies (any other change of the form, a caption, leaves
        // the window as it stands), and it keeps the window as large as its content, on the screen.
        const QSize model(px(form.width()), px(form.height()));
        if (model != appliedSize_) {
            appliedSize_ = model;
            resize(isVisible() ? model.expandedTo(sizeHint()).boundedTo(usableScreen()) : model);
            if (isVisible() && !subWindow) placeOnScreen();
        }
    }
    if (toolWindow_ && isVisible() && placeBesideAnchor()) return;
    const QPoint wanted(px(form.left()), px(form.top()));
    if (form.hasPosition() && pos() != wanted) {
        if (subWindow || toolWindow_) move(wanted);
        else placeOnScreen(wanted);
    }
}

namespace {

// The frame the window manager drew round the last tool window it framed.
std::optional<QMargins>& seenToolFrame() {
    static std::optional<QMargins> seen;
    return seen;
}

}  // namespace

std::optional<QMargins> FormWindow::noteFrame() const {
    if (!isVisible() || frameGeometry() == geometry()) return std::nullopt;
    const QMargins frame(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                         frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
    // A window of its own in its normal state: the next one is placed by its frame; a list: the
    // next list, before the window manager has framed it.
    if (!subWindow && !toolWindow_ && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        noteFrameMargins(frame, minimumSize() != maximumSize());
    if (toolWindow_ && framed()) seenToolFrame() = frame;
    return frame;
}

QMargins FormWindow::frameMargins() const {
    if (const auto frame = noteFrame()) return *frame;
    return guessedFrameMargins(minimumSize() != maximumSize());
}

void FormWindow::placeOnScreen() {
    const QMargins frame = frameMargins();
    placeOnScreen(geometry().topLeft() - QPoint(frame.left(), frame.top()));
}

void FormWindow::placeOnScreen(QPoint frameTopLeft) {
    if (!form_ || subWindow || toolWindow_ || isMaximized() || isFullScreen() || form_->borderless()) return;
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect room = s->availableGeometry();
    const QMargins frame = frameMargins();
    const QSize most(room.width() - frame.left() - frame.right(), room.height() - frame.top() - frame.bottom());
    QSize size = this->size();
    if (size.width() > most.width() || size.height() > most.height()) {
        size = size.boundedTo(most);
        if (fixedDialog_) {
            setFixedSize(size);
        } else {
            setMinimumSize(minimumSize().boundedTo(size));
            resize(size);
        }
        size = this->size();
    }
    const int outerWidth = size.width() + frame.left() + frame.right();
    const int outerHeight = size.height() + frame.top() + frame.bottom();
    const int x = std::max(room.left(), std::min(frameTopLeft.x(), room.right() + 1 - outerWidth));
    const int y = std::max(room.top(), std::min(frameTopLeft.y(), room.bottom() + 1 - outerHeight));
    const QRect inside(QPoint(x + frame.left(), y + frame.top()), size);
    if (inside != geometry()) setGeometry(inside);
}

bool FormWindow::commitEdits(Form&) {
    bool taken = true;
    for (auto& [control, w] : widgets_)
        if (auto* grid = dynamic_cast<GridView*>(w)) taken = grid->commitEdit() && taken;
    for (auto& b : bindings_)
        if (auto* binding = dynamic_cast<Binding*>(b.get())) taken = binding->commit() && taken;
    return taken;
}

void FormWindow::moveEvent(QMoveEvent* e) {
    QDialog::moveEvent(e);
    noteFrame();
    refitToFrame();
    keepFramedOnScreen();
    // Inside a child window of the frame the window's place is the child window's.
    if (form_ && isVisible() && !subWindow) form_->notePosition(twips(x()), twips(y()));
}

bool FormWindow::event(QEvent* e) {
    // What the window's own events set off (its close box, a key, its activation) is at work in it.
    const UserActionUnderWay underWay;
    // Painted: mapped by the window manager, which has placed it by then.
    if (e->type() == QEvent::Paint && mappingSinceShow_) QTimer::singleShot(0, this, [this] { mappingSinceShow_ = false; });
    // A fixed dialog whose content grows or shrinks (a list shown in it) follows its content, so
    // its buttons stay in view.
    if (e->type() == QEvent::LayoutRequest && !fixedDialog_ && shownOnce_ && !subWindow && autoSize_.isValid() &&
        size() == autoSize_ && !(form_ && form_->keepsItsSize()))
        QTimer::singleShot(0, this, [this] { growToContent(); });
    if (e->type() == QEvent::LayoutRequest && fixedDialog_ && !refitting_ && !(form_ && form_->keepsItsSize())) {
        refitting_ = true;
        QTimer::singleShot(0, this, [this] {
            refitting_ = false;
            if (!fixedDialog_) return;
            const QSize want = sizeHint().boundedTo(usableScreen());
            if (want.isValid() && want != size()) {
                setFixedSize(want);
                if (isVisible()) placeOnScreen();  // grown, it still stands whole on the screen
            }
        });
    }
    return QDialog::event(e);
}

bool FormWindow::eventFilter(QObject* o, QEvent* e) {
    if (o == subWindow && e->type() == QEvent::Move && form_ && subWindow->isVisible() && !subWindow->isMaximized())
        form_->notePosition(twips(subWindow->x()), twips(subWindow->y()));
    return QDialog::eventFilter(o, e);
}

void FormWindow::keepFramedOnScreen() {
    // Framed by the window manager at last (its frame settles over the first moments after the
    // window shows): the real title bar and borders may stand off the screen. Later moves are the
    // user's own.
    if (placePending_ || !isVisible() || subWindow || toolWindow_ || frameGeometry() == geometry()) return;
    if (!shownSince_.isValid() || shownSince_.elapsed() > 1500) return;
    placePending_ = true;
    QTimer::singleShot(0, this, [this] {
        placePending_ = false;
        placeOnScreen();
    });
}

void FormWindow::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    keepFramedOnScreen();
    // The size the user gives a document window is kept with its place (not a maximised one's).
    const bool maximised = subWindow ? subWindow->isMaximized() : isMaximized();
    if (form_ && isVisible() && !toolWindow_ && !form_->isDialog() && !form_->borderless() && !maximised &&
        !isMinimized()) {
        appliedSize_ = size();  // the window's own size is no new size from the screen
        form_->noteSize(twips(width()), twips(height()));
    }
    // A list's place depends on its size.
    if (toolWindow_ && isVisible() && !placing_) placeBesideAnchor();
}

void FormWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    noteFrame();
    if (!toolWindow_) {
        if (!shownOnce_) {
            shownSince_.start();
            // Window managers frame a window some moments after it shows, and may place it
            // themselves without telling it: it is looked at again once the frame has come.
            if (!subWindow && form_ && !form_->borderless())
                for (int ms : {150, 600})
                    QTimer::singleShot(ms, this, [this] {
                        if (isVisible() && frameGeometry() != geometry()) placeOnScreen();
                    });
        }
        if (!shownOnce_ && !subWindow && !fixedDialog_ && form_ && !form_->borderless()) {
            // Until the window is sized otherwise, it follows what its content needs.
            autoSize_ = size();
            QTimer::singleShot(0, this, [this] { growToContent(); });
        }
        shownOnce_ = true;
        return;
    }
    mappingSinceShow_ = true;
    replacedSinceShow_ = 0;
    if (!follow_) {
        follow_ = new QTimer(this);
        follow_->setInterval(100);
        connect(follow_, &QTimer::timeout, this, [this] {
            QWidget* field = anchor_ ? anchor_.data() : shownFor_.data();
            if (field && field->isVisible() && anchorArea(field) != anchorSeen_) placeBesideAnchor();
            // A field that comes under the list where it was put (laid out, shown or enabled after
            // the placement, on a busy machine some moments late) has it placed again; a list the
            // user moved stays where it is.
            else if (field && field->isVisible() && !placing_ && placedAt_.isValid() && placedFrame() == placedAt_ &&
                     fieldsUnderPlace(field) > fieldsUnderPlace_)
                placeBesideAnchor();
            refitToFrame();
        });
    }
    follow_->start();
}

void FormWindow::growToContent() {
    // Sized when made, before the style had polished the content and the grids had their rows:
    // what the content needs is known only once shown. A window it outgrows grows round its
    // centre and stays on the screen.
    if (!isVisible() || isMaximized() || subWindow || size() != autoSize_) return;
    if (layout()) layout()->activate();
    const QSize want = sizeHint().boundedTo(usableScreen());
    if (want.width() <= width() && want.height() <= height()) return;
    const QPoint centre = frameGeometry().center();
    resize(size().expandedTo(want));
    const QMargins frame = frameMargins();
    placeOnScreen(centre - QPoint((width() + frame.left() + frame.right()) / 2, (height() + frame.top() + frame.bottom()) / 2));
    autoSize_ = size();
}

void FormWindow::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    if (toolWindow_) {
        keptWidth_ = natural_.width();
        keptFor_ = form_ ? qs(form_->caption()) : QString();
    }
    if (follow_) follow_->stop();
}

// The lines a pick list shows at the least (all of a shorter list).
constexpr int kLeastLinesShown = 6;

void FormWindow::fitToolWindow() {
    if (!toolWindow_ || !form_) return;
    // A list's lines scroll, but a list stands no shorter than its lines (six of a longer one):
    // a pick made from two lines showing of six is a pick made blind.
    for (QListWidget* list : findChildren<QListWidget*>()) {
        const int row = list->count() > 0 && list->sizeHintForRow(0) > 0 ? list->sizeHintForRow(0) : fontMetrics().height();
        list->setMinimumHeight(std::clamp(list->count(), 2, kLeastLinesShown) * row + 2 * list->frameWidth());
    }
    // Its buttons are as wide as their words, no wider, where the list has to narrow to stand
    // clear of the fields round it (its note wraps then).
    for (QPushButton* b : findChildren<QPushButton*>()) {
        const int least = b->fontMetrics().horizontalAdvance(b->text()) + 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) + 4;
        b->setMinimumWidth(least);
        b->setSizePolicy(QSizePolicy::Preferred, b->sizePolicy().verticalPolicy());
    }
    if (layout()) layout()->activate();
    // A pick list takes the size its owner gives it, at least as wide as its rows and its
    // buttons, and never narrower than it was last shown as the same list: it does not change
    // under the user's eyes from one field to the next. Another list (another caption) shared
    // by the screen starts from its own size, or one wide list would widen every later one.
    // Worked out from the form and its content alone, never from the size a placement left the
    // window: the same list for the same field has the same size every time.
    QSize least = layout() ? layout()->minimumSize() : QSize(0, 0);
    rowsWidth_ = 0;
    if (keptFor_ == qs(form_->caption())) least.setWidth(std::max(least.width(), keptWidth_));
    const QSize given = form_->width() > 0 && form_->height() > 0 ? QSize(px(form_->width()), px(form_->height()))
                        : natural_.isValid()                       ? natural_
                                                                   : size();
    int wanted = given.expandedTo(least).width();
    for (QListWidget* list : findChildren<QListWidget*>()) {
        if (!list->isVisibleTo(this) || list->count() == 0) continue;
        // The longest row and what stands around the list's rows (frames, margins and a scroll
        // bar, counted even while it is hidden: it shows once the rows outgrow the list).
        const int around = marginsAround(list) + 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
        // Rows padded with blanks to the master's width (free-text masters) are as long as their
        // text: the blanks would only widen the list over the fields beside it.
        // (The list shows them without those blanks.)
        rowsWidth_ = std::max(rowsWidth_, list->sizeHintForColumn(0) + around + 4);
        wanted = std::max(wanted, rowsWidth_);
    }
    wanted = std::min(wanted, usableScreen().width());
    // A list of a few lines is as tall as its lines (four at least), not as tall as it was given:
    // it hides fewer of the fields around the one it serves. Worked out from size hints, so it
    // holds before the window is shown (a window system keeps the size a window was mapped with).
    int tall = given.expandedTo(least).height();
    if (layout())
        for (QListWidget* list : findChildren<QListWidget*>()) {
            if (!list->isVisibleTo(this) || list->count() == 0) continue;
            const int row = list->sizeHintForRow(0);
            if (row <= 0) continue;
            const int lines = std::max(4, list->count());
            const int around = std::max(0, layout()->sizeHint().height() - list->sizeHint().height());
            tall = std::min(tall, around + lines * row + 2 * list->frameWidth() + 4);
        }
    natural_ = QSize(wanted, std::max(tall, leastHeightAt(wanted)));
    resize(natural_);
}

int FormWindow::marginsAround(const QWidget* inner) const {
    // Worked out from the layouts, not from where the widgets stand now: the same at any width.
    int around = 0;
    for (const QWidget* p = inner->parentWidget(); p; p = p->parentWidget()) {
        const QMargins m = p->contentsMargins() + (p->layout() ? p->layout()->contentsMargins() : QMargins());
        around += m.left() + m.right();
        if (p == this) break;
    }
    return around;
}

int FormWindow::leastWidth() const {
    const int least = layout() ? layout()->totalMinimumSize().width() : minimumWidth();
    return std::max(least, 120);
}

int FormWindow::leastHeightAt(int w) const {
    if (!layout()) return minimumHeight();
    int least = layout()->totalMinimumSize().height();
    // A note that wraps takes one line in that least; at a narrower width it takes more.
    for (QLabel* note : findChildren<QLabel*>()) {
        if (!note->wordWrap() || !note->isVisibleTo(this) || note->text().isEmpty()) continue;
        const int room = w - marginsAround(note);
        if (room > 0) least += std::max(0, note->heightForWidth(room) - note->minimumSizeHint().height());
    }
    // Narrower than its rows, the list scrolls sideways too: its bar takes no line of the six.
    if (w < rowsWidth_)
        for (QListWidget* list : findChildren<QListWidget*>())
            if (list->isVisibleTo(this) && list->count() > 0) least += list->horizontalScrollBar()->sizeHint().height();
    return least;
}

namespace {

// The bottom of the lowest tool bar or menu bar of `window` above `line`: what a list must not cover.
int commandBarsBottom(QWidget* window, int line) {
    int bottom = std::numeric_limits<int>::min();
    for (QWidget* bar : window->findChildren<QWidget*>()) {
        if (!qobject_cast<QToolBar*>(bar) && !qobject_cast<QMenuBar*>(bar)) continue;
        if (!bar->isVisible()) continue;
        const QRect r(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        if (r.bottom() < line) bottom = std::max(bottom, r.bottom() + 1);
    }
    return bottom;
}

// The top of the scrolling body a field stands in (its visible part), or INT_MIN outside one: the
// fixed part of the window above it (the keys, the section buttons) is what the user clicks next
// as often as a field, and a list serving a field of the body stays within the body.
int scrollingBodyTop(QWidget* field) {
    for (QWidget* p = field->parentWidget(); p && p != field->window(); p = p->parentWidget())
        if (auto* body = qobject_cast<QScrollArea*>(p)) return body->viewport()->mapToGlobal(QPoint(0, 0)).y();
    return std::numeric_limits<int>::min();
}

}  // namespace

namespace {

// What of the window a list must stand clear of.
enum class Clear { Everything, AllButScrollBars, Fields };

// What a user can click in the window a list serves a field of (entry boxes, drop-downs, grids
// and lists, ticks and options, buttons, page tabs, scroll bars), as far as it is in view: a list
// stands over none of them, so no click meant for one lands on a line. Fields: what holds a value
// (no button, tab or scroll bar).
std::vector<QRect> clickableSpots(QWidget* field, Clear of, const QWidget* list = nullptr) {
    std::vector<QRect> spots;
    // The form's own window (inside the frame's child window, not the frame round it).
    QWidget* window = field->window();
    for (QWidget* p = field->parentWidget(); p; p = p->parentWidget())
        if (dynamic_cast<FormWindow*>(p)) {
            window = p;
            break;
        }
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w == field || field->isAncestorOf(w) || w->isAncestorOf(field) || !w->isVisible() || !w->isEnabled()) continue;
        if (list && (w == list || list->isAncestorOf(w))) continue;
        const bool entry = qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                           qobject_cast<QAbstractItemView*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
        const bool clickable = entry || qobject_cast<QAbstractButton*>(w) || qobject_cast<QTabBar*>(w) ||
                               (of == Clear::Everything && qobject_cast<QScrollBar*>(w));
        if (of == Clear::Fields ? !entry : !clickable) continue;
        // An editable drop-down's line, a grid's viewport: the widget around it counts.
        if (auto* parent = w->parentWidget(); parent && (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractItemView*>(parent)))
            continue;
        // Of a grid, as a field, its cells that take entry (its fixed cells hold no value to give):
        // those in view, column by column, a run of such rows as one.
        if (auto* table = qobject_cast<QTableView*>(w); table && of == Clear::Fields && table->model()) {
            QWidget* view = table->viewport();
            const QRect shown(view->mapToGlobal(QPoint(0, 0)), view->size());
            const int firstRow = table->rowAt(0), lastRow = table->rowAt(view->height() - 1);
            const int firstCol = table->columnAt(0), lastCol = table->columnAt(view->width() - 1);
            if (firstRow < 0 || firstCol < 0) continue;
            const int rows = lastRow < 0 ? table->model()->rowCount() - 1 : lastRow;
            const int cols = lastCol < 0 ? table->model()->columnCount() - 1 : lastCol;
            for (int c = firstCol; c <= cols; ++c) {
                QRect run;
                for (int row = firstRow; row <= rows + 1; ++row) {
                    const QModelIndex i = row <= rows ? table->model()->index(row, c) : QModelIndex();
                    const bool takes = i.isValid() && (table->model()->flags(i) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
                    if (takes) {
                        run |= QRect(view->mapToGlobal(table->visualRect(i).topLeft()), table->visualRect(i).size());
                    } else if (!run.isEmpty()) {
                        if (const QRect in = run & shown; !in.isEmpty()) spots.push_back(in);
                        run = QRect();
                    }
                }
            }
            continue;
        }
        QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            // Inside a scrolling area as far as its view shows (its scroll bars stand beside the view).
            if (auto* area = qobject_cast<QAbstractScrollArea*>(p); area && area->viewport()->isAncestorOf(w))
                r &= QRect(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
            if (p->isWindow()) break;
        }
        // Whole: the list's frame does not touch a box's border either.
        if (r.isValid()) spots.push_back(r);
    }
    return spots;
}

}  // namespace

int FormWindow::fieldsUnderPlace(QWidget* field) const {
    int n = 0;
    for (const QRect& spot : clickableSpots(field, Clear::Fields, this)) n += spot.intersects(placedAt_) ? 1 : 0;
    return n;
}

void FormWindow::placeFloatingList(QWidget* list) {
    // A list the screen shows in its window while a field has the focus (a pop-up list of the
    // form's own, placed by the screen where its fields stood once): it goes beside the field by
    // the same search as a pick list's, inside the part of the window in view, when the place the
    // screen gave it would have it over a field.
    if (!form_ || !list || list->isHidden() || !qobject_cast<QListWidget*>(list)) return;
    const Control* active = form_->activeControl();
    QWidget* field = active ? widgetOf(active) : nullptr;
    QWidget* host = list->parentWidget();
    if (!field || !host || field == list || !field->isVisible() || !isAncestorOf(field)) return;
    QRect room(host->mapToGlobal(QPoint(0, 0)), host->size());
    for (QWidget* p = host; p && p != this; p = p->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(p); area && area->viewport()->isAncestorOf(host))
            room &= QRect(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
    const QRect given(list->mapToGlobal(QPoint(0, 0)), list->size());
    ListRoom r;
    r.field = anchorArea(field);
    r.room = room;
    r.natural = list->size();
    r.leastWidth = list->width();
    auto* rows = static_cast<QListWidget*>(list);
    const int line = rows->count() > 0 && rows->sizeHintForRow(0) > 0 ? rows->sizeHintForRow(0) : rows->fontMetrics().height();
    const int least = std::min(list->height(), std::clamp(rows->count(), 2, kLeastLinesShown) * line + 2 * rows->frameWidth());
    r.leastHeight = [least](int) { return least; };
    auto clearOf = [&](const QRect& place, const std::vector<QRect>& spots) {
        if (place.intersects(r.field)) return false;
        for (const QRect& s : spots)
            if (place.intersects(s)) return false;
        return true;
    };
    for (Clear of : {Clear::Everything, Clear::AllButScrollBars, Clear::Fields}) {
        r.spots = clickableSpots(field, of, list);
        // Where the screen put it is as good as any place clear of the same.
        if (room.contains(given) && clearOf(given, r.spots)) return;
        std::optional<QRect> found = clearPlace(r);
        if (!found && of != Clear::AllButScrollBars) found = nearestPlace(r);
        if (found) {
            list->setGeometry(QRect(host->mapFromGlobal(found->topLeft()), found->size()));
            return;
        }
    }
}

QRect FormWindow::anchorArea(QWidget* field) {
    const QRect whole(field->mapToGlobal(QPoint(0, 0)), field->size());
    auto* grid = qobject_cast<QAbstractItemView*>(field);
    if (!grid) return whole;
    // A grid's list serves its active cell. A list opened as the grid leaves a cell is shown
    // before the grid has moved: the list follows when the active cell arrives.
    const QRect cell = grid->visualRect(grid->currentIndex());
    const QRect at = cell.isValid() ? QRect(grid->viewport()->mapToGlobal(cell.topLeft()), cell.size()) & whole : QRect();
    return at.isEmpty() ? whole : at;
}

namespace {

// Set while a placement resizes and moves the window: those are no new sizes to place anew.
class Placing {
public:
    explicit Placing(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Placing() { flag_ = was_; }
    Placing(const Placing&) = delete;
    Placing& operator=(const Placing&) = delete;

private:
    bool& flag_;
    bool was_;
};

}  // namespace

QMargins FormWindow::toolFrame() const {
    if (framed())
        if (const auto m = noteFrame()) return *m;
    if (seenToolFrame()) return *seenToolFrame();
    // Not framed yet, or by no window manager (off screen): a title bar and thin borders, so the
    // list stands where it would on a desktop.
    const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return QMargins(2, title + 2, 2, 2);
}

void FormWindow::refitToFrame() {
    // Placed before the window manager had framed it, by a frame it guessed: once the real frame
    // has come, the list is placed again by it, so where it ends up depends on the settled
    // geometry alone, not on how soon the frame came.
    if (!toolWindow_ || !isVisible() || placing_ || refitPending_ || !framed()) return;
    // A window manager may put a window it maps where it likes, over the fields the place chosen
    // kept free: until the list is first painted (the manager places a window before it maps it,
    // however late a loaded machine hears of it) it goes back to its place (a few times at most, so
    // a manager that insists wins); later moves are the user's own.
    const bool movedByManager = placedAt_.isValid() && frameGeometry().topLeft() != placedAt_.topLeft() &&
                                mappingSinceShow_ && replacedSinceShow_ < 3;
    if (toolFrame() == placedBy_ && !movedByManager) return;
    if (movedByManager) ++replacedSinceShow_;
    refitPending_ = true;
    QTimer::singleShot(0, this, [this] {
        refitPending_ = false;
        if (isVisible()) placeBesideAnchor();
    });
}

QRect FormWindow::placedFrame() const {
    if (framed()) return frameGeometry();
    return geometry().marginsAdded(toolFrame());
}

bool FormWindow::placeBesideAnchor() {
    QWidget* field = anchor_ ? anchor_.data() : shownFor_.data();
    if (!toolWindow_ || !field || !field->isVisible() || field->window() == this) return false;
    anchorSeen_ = anchorArea(field);
    struct NoteFieldsUnder {
        FormWindow& list;
        QWidget* field;
        ~NoteFieldsUnder() { list.fieldsUnderPlace_ = list.fieldsUnderPlace(field); }
    } noteFieldsUnder{*this, field};
    const QRect at = anchorSeen_;
    QScreen* screen = field->screen();
    if (!screen) return false;
    const QRect room = screen->availableGeometry();
    const QMargins frame = toolFrame();
    placedBy_ = frame;
    // Its own size every time (what a placement before gave it is no measure): the place depends
    // on the window's geometry alone.
    const Placing placing(placing_);
    if (!natural_.isValid()) natural_ = this->size();
    QSize size = natural_;
    const int top = std::max({room.top(), commandBarsBottom(field->window(), at.top()), scrollingBodyTop(field)});
    const int most = room.bottom() + 1 - top - frame.top() - frame.bottom();
    if (size.height() > most && most > 80) {
        size.setHeight(most);
        resize(size);
    }
    const int fw = size.width() + frame.left() + frame.right();
    const int fh = size.height() + frame.top() + frame.bottom();
    auto clampX = [&](int x) { return std::max(room.left(), std::min(x, room.right() + 1 - fw)); };
    auto clampY = [&](int y) { return std::max(top, std::min(y, room.bottom() + 1 - fh)); };
    // The field Enter and Tab go to next stays free, so a click meant for it never lands on a line.
    QRect next, nextWhole;
    // The fields the user has still to fill after this one, in the order Tab takes them: a list
    // that must cover something covers what is done, not what comes next (the area below an address).
    std::vector<QRect> ahead;
    if (Control* served = form_ ? form_->servedField() : nullptr)
        for (QWidget* p = field; p; p = p->parentWidget())
            if (auto* owner = dynamic_cast<FormWindow*>(p)) {
                const Form& f = served->form();
                std::vector<const Control*> order;
                for (const Control* from = served; order.size() < 60; from = order.back()) {
                    Control* to = f.nextInTabOrder(*from);
                    if (!to || to == served) break;
                    order.push_back(to);
                }
                // Where the order runs by tab indexes, the one step back to a lower index is its top
                // again: what comes after was filled before this field.
                std::vector<std::size_t> back;
                for (std::size_t i = 1; i < order.size(); ++i)
                    if (order[i]->tabIndex() < order[i - 1]->tabIndex()) back.push_back(i);
                if (back.size() == 1) order.resize(back.front());
                for (std::size_t i = 0; i < order.size(); ++i) {
                    QWidget* w = owner->widgetOf(order[i]);
                    if (w && w->isVisible() && !qobject_cast<QAbstractItemView*>(w)) {
                        const QRect whole(w->mapToGlobal(QPoint(0, 0)), w->size());
                        // A field of the same row may stand a pixel or two lower: only a real overlap counts.
                        if (i == 0) {
                            nextWhole = whole;
                            next = nextWhole.marginsRemoved(QMargins(0, 3, 0, 3));
                        }
                        ahead.push_back(whole.marginsRemoved(QMargins(0, 3, 0, 3)));
                    }
                }
                break;
            }
    // The end of the row the field stands in, as far as fields still to fill reach along it: a list
    // beside the row leaves them all free.
    int rowEnd = at.right();
    for (const QRect& a : ahead)
        if (a.top() < at.bottom() && a.bottom() > at.top()) rowEnd = std::max(rowEnd, a.right());
    auto coversAhead = [&](const QRect& r) {
        int n = 0;
        for (const QRect& a : ahead) n += r.intersects(a) ? 1 : 0;
        return n;
    };
    struct Candidate {
        bool fits;
        QPoint place;
        int height;  // of the frame: a list standing above or below the field may give up lines
        QRect area(int width) const { return QRect(place, QSize(width, height)); }
    };
    // Rather than over the fields to come, a list stands shorter above or below the field (its
    // lines scroll), keeping two thirds of its height.
    const int below = room.bottom() - at.bottom();
    const int above = at.top() - top;
    // The least height its content takes now (its lines may have come since it was last laid out).
    const int least = layout() ? layout()->totalMinimumSize().height() : minimumHeight();
    const int shortest = std::max({80, least + frame.top() + frame.bottom(), fh * 2 / 3});
    const Candidate candidates[] = {
        {below >= fh, QPoint(clampX(at.left()), at.bottom() + 1), fh},                             // below the field
        {above >= fh, QPoint(clampX(at.left()), at.top() - fh), fh},                               // above it
        {at.right() + 1 + fw <= room.right() + 1, QPoint(at.right() + 1, clampY(at.top())), fh},  // to its right
        {rowEnd + 1 + fw <= room.right() + 1, QPoint(rowEnd + 1, clampY(at.top())), fh},          // past its row
        {at.left() - fw >= room.left(), QPoint(at.left() - fw, clampY(at.top())), fh},            // to its left
        {below < fh && below >= shortest, QPoint(clampX(at.left()), at.bottom() + 1), below},      // shorter below
        {above < fh && above >= shortest, QPoint(clampX(at.left()), at.top() - above), above},     // shorter above
    };
    // First a place below the field or beside it (its row) over nothing the user can click, at the
    // list's size, else shorter (its lines scroll), else narrower as far as its rows are whole
    // (its note wraps, its buttons take the width of their words); else over the window's scroll
    // bar (the wheel scrolls it as well); else the nearest place over nothing the user can click,
    // further off, its rows whole; else with its rows cut (they scroll sideways, the end of a row -
    // a code - under its scroll bar). Only a window with no such place anywhere has the list over a
    // button, never over a field where any place leaves the fields free.
    struct Pass {
        Clear of;
        bool wholeRows;
        bool anywhere;
    };
    const Pass passes[] = {{Clear::Everything, true, false}, {Clear::AllButScrollBars, true, false},
                           {Clear::Everything, true, true},  {Clear::Everything, false, false},
                           {Clear::Fields, true, false},     {Clear::Fields, true, true},
                           {Clear::Fields, false, false}};
    for (const Pass& pass : passes) {
        ListRoom r;
        r.field = at;
        r.room = QRect(QPoint(room.left(), top), room.bottomRight());
        r.spots = clickableSpots(field, pass.of);
        r.frame = frame;
        r.natural = size;
        r.leastWidth = std::min(size.width(), pass.wholeRows ? std::max(rowsWidth_, leastWidth()) : leastWidth());
        r.leastHeight = [this](int w) { return leastHeightAt(w); };
        if (const std::optional<QRect> found = pass.anywhere ? nearestPlace(r) : clearPlace(r)) {
            standAt(*found, frame);
            return true;
        }
    }
    if (this->size() != size) resize(size);
    const Candidate* chosen = nullptr;
    bool clear = false;
    int covered = 0;
    for (const Candidate& c : candidates) {
        if (!c.fits) continue;
        if (!chosen && c.height == fh) chosen = &c;
        if (next.isEmpty() || !c.area(fw).intersects(next)) {
            // Of the places that leave the next field free, the one over the fewest fields to come.
            const int n = coversAhead(c.area(fw));
            if (!clear || n < covered) {
                chosen = &c;
                covered = n;
            }
            clear = true;
            if (n == 0) break;
        }
    }
    QPoint place = chosen ? chosen->place : QPoint(clampX(at.left()), clampY(at.bottom() + 1));
    if (chosen && chosen->height != fh) {
        const int inside = chosen->height - frame.top() - frame.bottom();
        if (minimumHeight() > inside) setMinimumHeight(inside);
        resize(size.width(), inside);
    }
    if (!clear && !next.isEmpty()) {
        // The next field stands right under the field and is too wide to pass (a code box with the
        // address below it): the list goes past the next field, below it or to its right.
        const Candidate beyond[] = {
            {nextWhole.bottom() + 1 + fh <= room.bottom() + 1, QPoint(clampX(at.left()), nextWhole.bottom() + 1)},
            {std::max(at.right(), nextWhole.right()) + 1 + fw <= room.right() + 1,
             QPoint(std::max(at.right(), nextWhole.right()) + 1, clampY(at.top()))},
        };
        for (const Candidate& c : beyond) {
            const QRect r(c.place, QSize(fw, fh));
            if (c.fits && !r.intersects(nextWhole) && !r.intersects(at)) {
                place = c.place;
                break;
            }
        }
    }
    standAt(QRect(place, this->size() + QSize(frame.left() + frame.right(), frame.top() + frame.bottom())), frame);
    return true;
}

void FormWindow::standAt(const QRect& outer, const QMargins& frame) {
    placedAt_ = outer;
    const QRect inside = outer.marginsRemoved(frame);
    if (inside.size() != size()) {
        if (minimumHeight() > inside.height()) setMinimumHeight(inside.height());
        if (minimumWidth() > inside.width()) setMinimumWidth(inside.width());
    }
    if (framed()) {
        if (inside.size() != size()) resize(inside.size());
        if (pos() != outer.topLeft()) move(outer.topLeft());
    } else if (geometry() != inside) {
        // Until the window manager has framed the window, the inside goes where the frame's
        // guessed margins leave it, or the title bar would come to stand over the field.
        setGeometry(inside);
    }
}

bool FormWindow::framed() const {
    // The off-screen platform's margins are no window manager's frame.
    return isVisible() && frameGeometry() != geometry() && QGuiApplication::platformName() != QLatin1String("offscreen");
}

namespace {
std::map<ControlKind, ControlWidgetFactory>& controlWidgetFactories() {
    static std::map<ControlKind, ControlWidgetFactory> factories;
    return factories;
}
}  // namespace

void registerControlWidget(ControlKind kind, ControlWidgetFactory factory) {
    controlWidgetFactories()[kind] = std::move(factory);
}

QWidget* FormWindow::build(Control& c, QWidget* parent) {
    if (auto it = widgets_.find(&c); it != widgets_.end()) return it->second;
    QWidget* w = nullptr;
    std::unique_ptr<Binding> b;
    switch (c.kind()) {
    case ControlKind::TextBox: {
        auto& t = static_cast<TextBox&>(c);
        if (t.multiLine()) w = new QPlainTextEdit(parent);
        else w = new FittingLineEdit(parent);
        b = std::make_unique<TextBinding>(t, w);
        break;
    }
    case ControlKind::NumberBox: {
        auto* line = new QLineEdit(parent);
        w = line;
        b = std::make_unique<NumberBinding>(static_cast<NumberBox&>(c), line);
        break;
    }
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(parent);
        w = box;
        b = std::make_unique<CheckBinding>(static_cast<CheckBox&>(c), box);
        break;
    }
    case ControlKind::OptionButton: {
        auto* radio = new QRadioButton(parent);
        w = radio;
        b = std::make_unique<OptionBinding>(static_cast<OptionButton&>(c), radio);
        break;
    }
    case ControlKind::Label: {
        auto* label = new QLabel(parent);
        w = label;
        b = std::make_unique<LabelBinding>(c, label);
        break;
    }
    case ControlKind::Button: {
        auto* push = new QPushButton(parent);
        w = push;
        b = std::make_unique<ButtonBinding>(static_cast<Button&>(c), push);
        break;
    }
    case ControlKind::ComboBox: {
        auto* box = new DropCombo(parent);
        w = box;
        b = std::make_unique<ComboBinding>(static_cast<ComboBox&>(c), box);
        break;
    }
    case ControlKind::ListBox: {
        auto* list = new QListWidget(parent);
        w = list;
        b = std::make_unique<ListBinding>(static_cast<ListBox&>(c), list);
        break;
    }
    case ControlKind::Panel:
    case ControlKind::Picture: {
        const Layout* l = form_->findLayout(&c);
        bool hasChildren = (l && !l->rows.empty());
        for (Control* k : form_->controls())
            if (k->parent() == &c) hasChildren = true;
        std::shared_ptr<report::PreviewDocument> preview =
            c.kind() == ControlKind::Picture ? report::attachedPreview(&c) : nullptr;
        if (preview) {
            // The print preview draws its pages on this picture.
            auto* surface = new report::PreviewSurface(std::move(preview), parent);
            w = surface;
            b = std::make_unique<Binding>(c, surface);
        } else if (auto* viewer = dynamic_cast<ImageView*>(&c); viewer && !hasChildren) {
            auto* widget = new ImageViewWidget(*viewer, parent);
            w = widget;
            b = std::make_unique<ImageViewBinding>(*viewer, widget);
        } else if (!hasChildren && c.kind() == ControlKind::Picture) {
            auto& p = static_cast<Picture&>(c);
            auto* canvas = new PictureCanvas(p, parent);
            canvas->setScaledContents(p.stretchImage());
            w = canvas;
            b = std::make_unique<PictureBinding>(p, canvas);
        } else if (!hasChildren) {
            auto* label = new QLabel(parent);
            if (static_cast<Panel&>(c).bevel() != 0) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            w = label;
            b = std::make_unique<LabelBinding>(c, label);
        } else {
            auto* frame = new QFrame(parent);
            fill(frame, &c);
            w = frame;
            b = std::make_unique<Binding>(c, frame);
        }
        break;
    }
    case ControlKind::Frame: {
        auto* group = new QGroupBox(qs(c.caption()), parent);
        fill(group, &c);
        w = group;
        b = std::make_unique<Binding>(c, group);
        break;
    }
    case ControlKind::ScrollPanel: {
        auto* area = new ContentScrollArea(parent);
        auto* inner = new QWidget;
        fill(inner, &c);
        area->setWidget(inner);
        w = area;
        b = std::make_unique<ScrollBinding>(static_cast<ScrollPanel&>(c), area);
        break;
    }
    case ControlKind::Splitter: {
        auto& s = static_cast<Splitter&>(c);
        auto* split = new QSplitter(s.vertical() ? Qt::Vertical : Qt::Horizontal, parent);
        QList<int> sizes;
        for (std::size_t i = 0; i < s.panes().size(); ++i) {
            split->addWidget(build(*s.panes()[i], split));
            sizes << px(s.paneSizes()[i]);
        }
        split->setSizes(sizes);
        w = split;
        b = std::make_unique<SplitterBinding>(s, split);
        break;
    }
    case ControlKind::Tabs: {
        auto& t = static_cast<Tabs&>(c);
        auto* tabs = new QTabWidget(parent);
        for (int i = 0; i < t.count(); ++i)
            tabs->addTab(t.page(i) ? build(*t.page(i), tabs) : new QWidget(tabs), qs(t.tabCaption(i)));
        w = tabs;
        b = std::make_unique<TabsBinding>(t, tabs);
        break;
    }
    case ControlKind::ProgressMeter: {
        auto* bar = new QProgressBar(parent);
        w = bar;
        b = std::make_unique<ProgressBinding>(static_cast<ProgressMeter&>(c), bar);
        break;
    }
    case ControlKind::Timer:
        bindings_.push_back(std::make_unique<TimerBinding>(static_cast<Timer&>(c), this));
        widgets_[&c] = nullptr;
        return nullptr;
    case ControlKind::Toolbar: {
        w = new QWidget(parent);
        // Tool bars and menus keep the style's colours whatever colour the form takes: each role is
        // set, so none is taken from the form.
        QPalette own = QApplication::palette(w);
        for (auto role : {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::ButtonText,
                          QPalette::Base, QPalette::Text})
            own.setColor(role, own.color(role));
        w->setPalette(own);
        w->setAutoFillBackground(true);
        b = std::make_unique<ToolbarBinding>(static_cast<Toolbar&>(c), w);
        break;
    }
    case ControlKind::Grid: {
        auto* view = new GridView(static_cast<Grid&>(c), parent);
        relayMouse(c, view, this);
        // A grid given a size keeps at least that room (in a scrolling panel it has no other).
        const Twips& size = c.geometry();
        if (size.width > 0) view->setMinimumWidth(px(size.width));
        if (size.height > 0) view->setMinimumHeight(px(size.height));
        widgets_[&c] = view;
        return view;
    }
    case ControlKind::ListView: {
        auto* list = new ListViewWidget(static_cast<ListView&>(c), parent);
        w = list;
        b = std::make_unique<ListViewBinding>(static_cast<ListView&>(c), list);
        break;
    }
    case ControlKind::Shape:
    case ControlKind::Line: {
        auto* shape = new ShapeWidget(c, parent);
        w = shape;
        b = std::make_unique<ShapeBinding>(c, shape);
        break;
    }
    case ControlKind::ImageList:
    case ControlKind::Menu:
        // No window of their own: images serve list views, menus pop up through the backend.
        widgets_[&c] = nullptr;
        return nullptr;
    case ControlKind::WebView: {
        auto it = controlWidgetFactories().find(c.kind());
        w = it != controlWidgetFactories().end() ? it->second(c, parent) : nullptr;
        if (!w) {
            auto* empty = new QLabel(parent);
            empty->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            w = empty;
        }
        b = std::make_unique<Binding>(c, w);
        break;
    }
    }
    relayMouse(c, w, this);
    // Sizes from the form's twips: the row that places a control applies them (sizeToContent);
    // panes and pages of splitters and tabs keep theirs as a least size.
    const Twips& g = c.geometry();
    if (c.isContainer()) {
        if (g.width > 0) w->setMinimumWidth(px(g.width));
        if (g.height > 0) w->setMinimumHeight(px(g.height));
    }
    b->init();
    widgets_[&c] = w;
    bindings_.push_back(std::move(b));
    return w;
}

namespace {

// Shows a caption exactly while one of the fields it names shows (or keeps its room hidden).
class CaptionOfFields : public QObject {
public:
    CaptionOfFields(QWidget* caption, std::vector<QWidget*> fields) : QObject(caption), caption_(caption) {
        for (QWidget* f : fields) {
            fields_.emplace_back(f);
            f->installEventFilter(this);
        }
        follow();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent) follow();
        return false;
    }

private:
    void follow() {
        bool shown = false;
        for (const QPointer<QWidget>& f : fields_)
            if (f && (!f->isHidden() || f->sizePolicy().retainSizeWhenHidden())) shown = true;
        caption_->setVisible(shown);
    }
    QWidget* caption_;
    std::vector<QPointer<QWidget>> fields_;
};

}  // namespace

void FormWindow::followFields(QWidget* caption, const std::vector<QWidget*>& fields) { new CaptionOfFields(caption, fields); }

QWidget* FormWindow::labelFor(const LayoutItem& item, QWidget* host) {
    if (item.control) {
        QWidget* w = build(*item.control, host);
        sizeToContent(*item.control, w, false, false);
        return w;
    }
    auto* label = new QLabel(qs(item.caption), host);
    if (item.width > 0) label->setMinimumWidth(px(item.width));
    return label;
}

QBoxLayout* FormWindow::rowLayout(const LayoutRow& row, std::size_t first, QWidget* host) {
    auto* line = new QHBoxLayout;
    bool filled = false;
    // Where the form names the item that takes the spare width, a grid beside it keeps the
    // width of its columns rather than sharing the room equally.
    const bool named = std::any_of(row.items.begin() + static_cast<std::ptrdiff_t>(first), row.items.end(),
                                   [](const LayoutItem& it) { return it.grow; });
    for (std::size_t i = first; i < row.items.size(); ++i) {
        const LayoutItem& item = row.items[i];
        if (item.stretch) {
            line->addStretch(1);
            filled = true;
        } else if (item.control) {
            QWidget* w = build(*item.control, host);
            if (!w) continue;
            // A group frame or panel alone in its row is a band across the whole width; a panel
            // of no set width whose own rows expand (the right side of a master screen) takes
            // what its fixed-width neighbours leave.
            bool band = item.control->isContainer() && row.items.size() - first == 1;
            if (!band && item.control->isContainer() && item.control->geometry().width == 0)
                if (const Layout* inner = form_->findLayout(item.control))
                    for (const LayoutRow& r : inner->rows) band = band || r.expand;
            sizeToContent(*item.control, w, item.grow || band, row.expand);
            if (item.control->holdsPlace()) {
                QSizePolicy policy = w->sizePolicy();
                policy.setRetainSizeWhenHidden(true);
                w->setSizePolicy(policy);
            }
            bool spare = takesSpareWidth(*item.control, item.grow || band);
            if (named && !item.grow && !band && item.control->kind() == ControlKind::Grid) {
                w->setSizePolicy(QSizePolicy::Maximum, w->sizePolicy().verticalPolicy());
                spare = false;
            }
            line->addWidget(w, spare ? 1 : 0);
            filled = filled || spare;
        } else {
            line->addWidget(labelFor(item, host));
        }
    }
    // Fields keep the width they need; what is left stays at the end of the row.
    if (!filled) line->addStretch(1);
    return line;
}

void FormWindow::fill(QWidget* host, const Control* container) {
    const Layout* l = form_->findLayout(container);
    std::vector<Control*> children;
    for (Control* k : form_->controls())
        if (k->parent() == container && !(container == nullptr && k->kind() == ControlKind::Toolbar))
            children.push_back(k);
    if (!l || l->rows.empty()) {
        // No layout given: the controls sit where their twips say, and the host is at least as large
        // as they reach, so none is cut off (a scrolling area scrolls to the last of them).
        QRect reach;
        for (Control* k : children) {
            QWidget* w = build(*k, host);
            if (!w) continue;
            if (auto* shape = dynamic_cast<ShapeWidget*>(w)) {
                shape->refresh();  // covers its figure and the pen around it
                continue;
            }
            const Twips& g = k->geometry();
            w->move(px(g.left), px(g.top));
            if (g.width > 0 && g.height > 0) w->resize(px(g.width), px(g.height));
            if (k->visible()) reach |= QRect(w->pos(), w->size());
        }
        if (reach.isValid())
            host->setMinimumSize(host->minimumSize().expandedTo(QSize(reach.right() + 1, reach.bottom() + 1)));
        return;
    }
    auto* column = new QVBoxLayout(host);
    // A pick list's rows and buttons reach almost to its frame: it takes as little room as it can
    // beside the field it serves.
    column->setContentsMargins(!container && toolWindow_ ? rowMargins(container, host, false) / 3
                                                         : rowMargins(container, host, form_->borderless()));
    std::string heading = l->title;
    if (heading.empty() && container && container->kind() == ControlKind::Panel) heading = container->caption();
    if (!heading.empty()) {
        auto* title = new QLabel(qs(heading), host);
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        column->addWidget(title);
    }
    bool expanding = false;
    QGridLayout* fields = nullptr;  // the field rows in a run share one label column
    int fieldRow = 0;
    // Every run of field rows in the container gets the widest label's column, so fields line up
    // across a group frame or note between two runs.
    std::vector<QGridLayout*> runs;
    std::vector<QWidget*> labels;
    // Buttons stacked one to a row (a menu of commands) share the widest one's width.
    std::vector<std::vector<const Control*>> stacks(1);
    auto loneButton = [](const LayoutRow& row) -> const Control* {
        const Control* button = nullptr;
        for (const LayoutItem& item : row.items) {
            if (item.stretch) continue;
            if (button || !item.control || item.control->kind() != ControlKind::Button) return nullptr;
            button = item.control;
        }
        return button;
    };
    for (const LayoutRow& row : l->rows) {
        // A tool bar stands at the top of the window, not in its rows; a last row of commands below them.
        if (!container && row.items.size() == 1 && row.items[0].control &&
            row.items[0].control->kind() == ControlKind::Toolbar)
            continue;
        if (!container && &row == commandBar_) continue;
        if (const Control* button = loneButton(row)) stacks.back().push_back(button);
        else if (!stacks.back().empty()) stacks.emplace_back();
        if (row.isField()) {
            if (!fields) {
                fields = new QGridLayout;
                fields->setColumnStretch(1, 1);
                fieldRow = 0;
                column->addLayout(fields, 0);
                runs.push_back(fields);
            }
            QWidget* label = labelFor(row.items[0], host);
            if (label) {
                fields->addWidget(label, fieldRow, 0, Qt::AlignLeft | Qt::AlignVCenter);
                labels.push_back(label);
            }
            fields->addLayout(rowLayout(row, 1, host), fieldRow, 1);
            // A caption of the row's own names its fields: it shows while any of them does.
            if (label && !row.items[0].control) {
                std::vector<QWidget*> named;
                for (std::size_t i = 1; i < row.items.size(); ++i)
                    if (row.items[i].control)
                        if (QWidget* w = widgetOf(row.items[i].control)) named.push_back(w);
                if (!named.empty()) followFields(label, named);
            }
            if (row.expand) fields->setRowStretch(fieldRow, 1);
            ++fieldRow;
        } else {
            fields = nullptr;
            column->addLayout(rowLayout(row, 0, host), row.expand ? 1 : 0);
        }
        expanding = expanding || row.expand;
    }
    for (const auto& stack : stacks) {
        if (stack.size() < 2) continue;
        int widest = 0;
        for (const Control* b : stack)
            if (QWidget* w = widgetOf(b)) widest = std::max(widest, w->sizeHint().width());
        for (const Control* b : stack)
            if (QWidget* w = widgetOf(b)) w->setMinimumWidth(widest);
    }
    if (runs.size() > 1) {
        int widest = 0;
        for (QWidget* label : labels) widest = std::max(widest, label->sizeHint().width());
        for (QGridLayout* run : runs) run->setColumnMinimumWidth(0, widest);
    }
    if (!expanding) column->addStretch(1);
    // Controls in no row that have a place of their own float above the rows (pop-up lists).
    for (Control* k : children) {
        if (widgets_.count(k)) continue;
        const Twips& g = k->geometry();
        if (g.left <= 0 && g.top <= 0) continue;
        QWidget* w = build(*k, host);
        if (!w) continue;
        w->move(px(g.left), px(g.top));
        if (g.width > 0 && g.height > 0) w->resize(px(g.width), px(g.height));
        w->raise();
        w->setProperty("merovinFloating", true);
        floating_.push_back(k);
    }
    roomForFloating(host);
}

void FormWindow::runModal() {
    const UserActionUnderWay underWay;
    QEventLoop loop;
    loop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    loop_ = nullptr;
}

void FormWindow::endModal() {
    if (loop_) loop_->quit();
}

void FormWindow::focusFromModel(bool onActivation) {
    if (!form_) return;
    // The window came back by a click on one of its fields: that field keeps the focus.
    if (onActivation)
        if (QWidget* clicked = recentPressIn(this); clicked && controlOf(clicked)) return;
    if (Control* c = form_->activeControl())
        if (QWidget* w = widgetOf(c)) {
            // What the control holds inside (a cell's editor open in a grid) keeps the keys.
            QWidget* now = focusWidget();
            if (now && w->isAncestorOf(now)) return;
            w->setFocus();
        }
}

void FormWindow::closeEvent(QCloseEvent* e) {
    if (!form_ || !form_->isLoaded()) return QDialog::closeEvent(e);
    e->ignore();
    Form* f = form_;
    f->close();
}

void FormWindow::reject() {
    // Escape goes through the form's cancel button (the model); the close box through closeEvent.
}

void FormWindow::mousePressEvent(QMouseEvent* e) {
    // A press on the window's own surface stays here: passed on, the child window of the frame
    // around it would take the focus from the field being typed and give it back selected. A
    // child window not yet the active one still comes to the front.
    if (subWindow && subWindow->mdiArea() && subWindow->mdiArea()->activeSubWindow() != subWindow) {
        QDialog::mousePressEvent(e);
        return;
    }
    e->accept();
}

void FormWindow::keyPressEvent(QKeyEvent* e) {
    // A pick list never takes typing: a window system that activated it anyway has the keys go to
    // the field the list serves, and the owner's window gets the activation back.
    if (toolWindow_ && owner && owner->isVisible()) {
        QPointer<QWidget> field = owner->focusWidget();
        owner->activateWindow();
        if (field) {
            QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), e->count());
            QApplication::sendEvent(field, &copy);
            e->accept();
            return;
        }
    }
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (form_)
            for (Control* c : form_->controls())
                if (c->kind() == ControlKind::Button && c->enabled() && c->visibleOnForm()) {
                    auto* b = static_cast<Button*>(c);
                    if ((e->key() == Qt::Key_Escape && b->isCancel()) ||
                        (e->key() != Qt::Key_Escape && b->isDefault())) {
                        try {
                            b->click();
                        } catch (const std::exception&) {
                        }
                        return;
                    }
                }
        return;
    }
    QDialog::keyPressEvent(e);
}

void FormWindow::shownQuietly() {
    activationOfShow_ = true;
    pressesAtShow_ = pressesSoFar();
}

namespace {

// The activation went to another of the program's windows: work in a pick list beside this one, a
// message box being answered (or the moment without any active window as it goes) and the
// toolkit's own dialogs do not count as leaving the form, which is activated again only after
// another form (or the frame) had the activation. Nor does a pop-up (a field's edit menu, a
// drop-down's list): some window systems activate it, and one that is slow to tell may do so
// only once it has closed again.
bool leftForAnotherForm(QWidget* now) {
    if (!now || workGoesOnIn(now)) return false;
    return dynamic_cast<FormWindow*>(now) || !qobject_cast<QDialog*>(now);
}

}  // namespace

void FormWindow::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && form_ && !subWindow && !toolWindow_)
        form_->noteWindowState(isMaximized() ? 2 : isMinimized() ? 1 : 0);
    if (e->type() != QEvent::ActivationChange || !form_) return;
    if (toolWindow_) {
        // Some window systems activate every window they show (the offscreen one does); the
        // owner keeps the activation then. Later, a user's click into the window may keep it.
        // The first activation after the show is the show's, however late the window system tells
        // it, unless the user pressed into the window before it came.
        if (isActiveWindow() && activationOfShow_ && !pressedSince(pressesAtShow_, this) && owner && owner->isVisible())
            owner->activateWindow();
        if (isActiveWindow()) activationOfShow_ = false;
        // A tool window is never activated in the model's sense.
        return;
    }
    if (isActiveWindow() && !wasActive_) {
        wasActive_ = true;
        if (!justBackFromBox(this)) form_->activate();
        focusFromModel(true);
    } else if (!isActiveWindow() && leftForAnotherForm(QApplication::activeWindow())) {
        wasActive_ = false;
    }
}

}  // namespace forms::qt
