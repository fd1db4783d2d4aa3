// A user at the keyboard and the mouse, for the on-screen entry tests: keys go to whatever holds
// the focus (through the active window), clicks to whatever stands at that point of the screen,
// and the program's real message boxes are answered as they come up, their texts kept. Nothing is
// sent to a widget a test names, so a key lost after a pick, a message or a click is seen lost.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTabBar>
#include <QToolBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <optional>
#include <string>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/qt/figure_keys.h"
#include "platform/forms/qt/form_window.h"
#include "support_qt/on_screen.h"

namespace on_screen {

// What stands at a point of the screen. The off-screen window system also finds windows that are
// hidden again (a pick list put away): a desktop's would not, and the window under it is taken.
inline QWidget* widgetAtPoint(QPoint global) {
    QWidget* w = QApplication::widgetAt(global);
    if (!w || w->window()->isVisible()) return w;
    std::vector<QWidget*> candidates;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->frameGeometry().contains(global)) candidates.push_back(top);
    // The active window first (it stands in front), then a modal or tool window over it.
    QWidget* chosen = nullptr;
    for (QWidget* top : candidates)
        if (top->isActiveWindow()) chosen = top;
    for (QWidget* top : candidates)
        if ((top->windowFlags() & Qt::WindowType_Mask) == Qt::Tool || top->isModal()) chosen = top;
    if (!chosen && !candidates.empty()) chosen = candidates.back();
    if (!chosen) return nullptr;
    QWidget* inner = chosen->childAt(chosen->mapFromGlobal(global));
    return inner ? inner : chosen;
}

// What a key typed now reaches: the focus widget, or the active window when nothing holds it.
inline QWidget* keyTarget() {
    if (QWidget* w = QApplication::focusWidget()) return w;
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    return QApplication::activeWindow();
}

class User {
public:
    // One key (Tab, Enter, BackSpace, ...), as the keyboard sends it to what holds the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        if (QWidget* w = keyTarget()) QTest::keyClick(w, key, mods);
        settle();
    }
    // Characters typed one by one, each to what holds the focus when it is typed.
    void type(const QString& text) {
        for (QChar ch : text) {
            if (QWidget* w = keyTarget()) typeText(w, QString(ch));
            settle(2);
        }
        settle();
    }
    void type(const char* text) { type(QString::fromUtf8(text)); }
    // A text put on the clipboard and pasted with Ctrl+V into what holds the focus.
    void paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        press(Qt::Key_V, Qt::ControlModifier);
    }
    // A text put on the clipboard and pasted by the 貼り付け of the edit menu a right click on a
    // widget brings up (the click lands on whatever stands at its centre). False when no menu with
    // a paste came up.
    bool pasteByMenu(const QWidget* where, const QString& text) {
        QApplication::clipboard()->setText(text);
        const QPointer<QWidget> had = QApplication::focusWidget();
        QWidget* w = widgetAtPoint(where->mapToGlobal(where->rect().center()));
        if (!w) return false;
        const QPoint local = w->rect().center();
        bool pasted = false, shown = false;
        // The menu is answered as it comes up, whether it waits in a loop of its own or not.
        auto pick = [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || shown) return;
            shown = true;
            QAction* a = forms::qt::menuPasteAction(menu);
            pasted = a && a->isEnabled();
            menu->close();
            if (pasted) a->trigger();
        };
        QTimer picker;
        QObject::connect(&picker, &QTimer::timeout, pick);
        picker.start(10);
        pressActivates(w);
        QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, local);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, local, w->mapToGlobal(local));
        QSpontaneKeyEvent::setSpontaneous(&menuEvent);
        QApplication::sendEvent(w, &menuEvent);
        pick();
        QTest::mouseRelease(w, Qt::RightButton, Qt::NoModifier, local);
        pick();
        picker.stop();
        settle(4);
        // The keys come back to the field once its window is active again, which the window system
        // tells in its own time: the user's next key waits for that, as the user does. (The
        // offscreen one may have activated the menu itself, and then leaves no window active or the
        // menu, closed, as the active one, where a desktop never activates a menu: the field's
        // window is given back its activation.)
        const QWidget* active = QApplication::activeWindow();
        if (had && !had->window()->isActiveWindow() && (!active || active->windowType() == Qt::Popup || !active->isVisible()))
            had->window()->activateWindow();
        if (had) QTest::qWaitFor([&] { return !had || (QApplication::focusWidget() == had && had->window()->isActiveWindow()); }, 5000);
        return pasted;
    }
    // A click at a point of the screen: it lands on whatever stands there. Returns that widget.
    QWidget* clickAt(QPoint global, Qt::MouseButton button = Qt::LeftButton) {
        QWidget* w = widgetAtPoint(global);
        if (w) {
            pressActivates(w);
            QTest::mouseClick(w, button, Qt::NoModifier, w->mapFromGlobal(global));
        }
        settle();
        return w;
    }
    // A click on the spot where a widget is drawn (its centre unless a point is given): whatever
    // covers that spot (a pick list, another window) takes the click instead.
    QWidget* clickOn(const QWidget* where, QPoint local = QPoint(-1, -1)) {
        if (local.x() < 0) local = where->rect().center();
        return clickAt(where->mapToGlobal(local));
    }
    // A click into a window that is not the active one, as a desktop delivers it: the window
    // manager activates the window first and passes the press on a moment later; it falls on
    // whatever stands at that point once the window has taken the activation.
    void clickIntoInactiveWindow(QPoint global) {
        QWidget* aimed = widgetAtPoint(global);
        if (!aimed) return;
        QWidget* top = aimed->window();
        top->activateWindow();
        // One turn: the activation arrives; what it sets off for later has not run yet.
        QCoreApplication::processEvents();
        if (QWindow* handle = top->windowHandle()) {
            const QPoint local = handle->mapFromGlobal(global);
            QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, local);
            QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, local);
        }
        settle();
    }
    // Scrolls every scrolling area around a widget (or a part of it) until it is in view, as a
    // user drags the scroll bars before clicking it.
    void scrollIntoView(QWidget* w, QRect part = QRect()) {
        if (!part.isValid()) part = w->rect();
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() && area->widget()->isAncestorOf(w)) {
                const QRect in(w->mapTo(area->widget(), part.topLeft()), part.size());
                area->ensureVisible(in.center().x(), in.center().y(), in.width() / 2 + 2, in.height() / 2 + 2);
            }
        settle(2);
    }
    // A click on a cell of a grid where it is drawn, scrolled into view first.
    QWidget* clickOnCell(QAbstractItemView* grid, int row, int col) {
        const QModelIndex at = grid->model()->index(row, col);
        grid->scrollTo(at);
        settle(2);
        scrollIntoView(grid->viewport(), grid->visualRect(at));
        return clickAt(grid->viewport()->mapToGlobal(grid->visualRect(at).center()));
    }
    // The wheel turned by notches (down is positive) with the pointer at a point of the screen:
    // it goes to whatever stands there and on to what holds it, as the window system's does.
    QWidget* wheelAt(QPoint global, int notches) {
        QWidget* w = widgetAtPoint(global);
        if (w) {
            QWheelEvent e(w->mapFromGlobal(global), global, QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QSpontaneKeyEvent::setSpontaneous(&e);
            QApplication::sendEvent(w, &e);
        }
        settle();
        return w;
    }
    // Ctrl+A to what holds the focus.
    void selectAll() { press(Qt::Key_A, Qt::ControlModifier); }
    QWidget* doubleClickAt(QPoint global) {
        QWidget* w = widgetAtPoint(global);
        if (w) {
            pressActivates(w);
            QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, w->mapFromGlobal(global));
            QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, w->mapFromGlobal(global));
            QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, w->mapFromGlobal(global));
        }
        settle();
        return w;
    }

private:
    // A desktop's window manager gives a window the activation as a press lands in it (a pick
    // list's window too): what the program then does with the keys is what a user meets.
    static void pressActivates(QWidget* w) {
        QWidget* window = w->window();
        if (window == QApplication::activeWindow() || QApplication::activePopupWidget() ||
            (QApplication::activeModalWidget() && QApplication::activeModalWidget() != window))
            return;
        window->activateWindow();
        settle(2);
    }
};

// A place on the window a click reaches no control that acts on it: the form's own surface, else
// a caption. Clicks there take no focus.
inline std::optional<QPoint> backgroundPoint(QWidget* window) {
    auto* fw = dynamic_cast<forms::qt::FormWindow*>(window);
    if (!fw) return std::nullopt;
    std::optional<QPoint> caption;
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    for (int y = 4; y < window->height(); y += 6)
        for (int x = 4; x < window->width(); x += 9) {
            const QPoint at = origin + QPoint(x, y);
            QWidget* w = widgetAtPoint(at);
            if (!w || (w != window && !window->isAncestorOf(w))) continue;
            bool acts = false;
            for (QWidget* p = w; p && p != window && !acts; p = p->parentWidget())
                acts = qobject_cast<QAbstractButton*>(p) || qobject_cast<QLineEdit*>(p) || qobject_cast<QComboBox*>(p) ||
                       qobject_cast<QAbstractItemView*>(p) || qobject_cast<QScrollBar*>(p) || qobject_cast<QToolBar*>(p) ||
                       qobject_cast<QMenuBar*>(p) || qobject_cast<QTabBar*>(p) || qobject_cast<QPlainTextEdit*>(p) ||
                       qobject_cast<QHeaderView*>(p);
            if (acts) continue;
            const forms::Control* c = fw->controlOf(w);
            if (!c) return at;
            const bool handled = c->onClick || c->onMouseDown || c->onMouseUp || c->onDblClick;
            if (!caption && !handled &&
                (c->kind() == forms::ControlKind::Label || c->kind() == forms::ControlKind::Frame ||
                 c->kind() == forms::ControlKind::Panel))
                caption = at;
        }
    return caption;
}

// Answers the program's real message boxes while it lives: each box that comes up is read and
// answered by the button whose text holds the next answer given (the box's default button when
// none is left), as a user would press it. The box takes the focus as on a desktop, so what the
// program does with the focus afterwards is what a user meets.
class RealBoxes {
public:
    RealBoxes() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answerOpenBox(); });
        timer_.start();
    }
    // Answers in order, matched against the buttons' texts ("OK", "はい(&Y)", "いいえ", ...).
    void answer(std::vector<QString> buttons) { answers_ = std::move(buttons); }
    // With no answer left, the careful one (the box's Escape button: Cancel, No, the only OK)
    // rather than the default button.
    void carefully(bool on = true) { careful_ = on; }
    std::vector<std::string> prompts;

private:
    void answerOpenBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The window the user works in, which a desktop activates again once a box is answered.
        if (QWidget* active = QApplication::activeWindow(); active && !qobject_cast<QMessageBox*>(active)) worked_ = active;
        if (!box || box == answered_) return;
        answered_ = box;
        // The window the box stands over is the one a desktop gives the activation back to.
        if (QWindow* over = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr)
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->windowHandle() == over && top->isVisible()) worked_ = top;
        prompts.push_back(box->text().toStdString());
        QAbstractButton* press = careful_ && box->escapeButton() ? box->escapeButton() : box->defaultButton();
        if (!answers_.empty()) {
            const QString want = answers_.front();
            answers_.erase(answers_.begin());
            for (QAbstractButton* b : box->buttons()) {
                QString caption = b->text();
                caption.remove(QLatin1Char('&'));
                if (caption.contains(QString(want).remove(QLatin1Char('&')))) press = b;
            }
        }
        if (!press && !box->buttons().isEmpty()) press = box->buttons().front();
        if (press) QTest::mouseClick(press, Qt::LeftButton);
        // As the window manager does when a box goes: the window worked in is active again.
        QTimer::singleShot(0, [worked = worked_] {
            if (!QApplication::activeWindow() && worked && worked->isVisible()) worked->activateWindow();
        });
    }
    QTimer timer_;
    QPointer<QMessageBox> answered_;
    QPointer<QWidget> worked_;
    std::vector<QString> answers_;
    bool careful_ = false;
};

// What a desktop's window manager does with the activation, which the off-screen platform leaves
// to the program: while it lives, a window that goes away while it is active (a message box
// answered, a dialog closed) hands the activation to the window that had it last and is still
// in view, as a desktop gives it back to the window under the box.
class WindowManager : public QObject {
public:
    WindowManager() { qApp->installEventFilter(this); }
    ~WindowManager() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !w->isWindow()) return false;
        if (e->type() == QEvent::WindowActivate) {
            recent_.removeAll(w);
            recent_.prepend(w);
        } else if (e->type() == QEvent::Hide) {
            QTimer::singleShot(0, this, [this] { giveBack(); });
        }
        return false;
    }

private:
    void giveBack() {
        if (QApplication::activeWindow() || QApplication::activeModalWidget()) return;
        for (const QPointer<QWidget>& w : recent_)
            if (w && w->isVisible() && w->windowType() != Qt::ToolTip) {
                w->activateWindow();
                return;
            }
    }
    QList<QPointer<QWidget>> recent_;
};

}  // namespace on_screen
