// A user at the keyboard and the mouse, for the on-screen entry tests: keys go to whatever holds
// the focus (through the active window), clicks to whatever stands at that point of the screen,
// and the program's real message boxes are answered as they come up, their texts kept. Nothing is
// sent to a widget a test names, so a key lost after a pick, a message or a click is seen lost.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <string>
#include <vector>

#include "support_qt/on_screen.h"

namespace on_screen {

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
    // A click at a point of the screen: it lands on whatever stands there. Returns that widget.
    QWidget* clickAt(QPoint global, Qt::MouseButton button = Qt::LeftButton) {
        QWidget* w = QApplication::widgetAt(global);
        if (w) QTest::mouseClick(w, button, Qt::NoModifier, w->mapFromGlobal(global));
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
        QWidget* aimed = QApplication::widgetAt(global);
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
    QWidget* doubleClickAt(QPoint global) {
        QWidget* w = QApplication::widgetAt(global);
        if (w) QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, w->mapFromGlobal(global));
        settle();
        return w;
    }
};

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
    std::vector<std::string> prompts;

private:
    void answerOpenBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == answered_) return;
        answered_ = box;
        prompts.push_back(box->text().toStdString());
        QAbstractButton* press = box->defaultButton();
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
    }
    QTimer timer_;
    QPointer<QMessageBox> answered_;
    std::vector<QString> answers_;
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
