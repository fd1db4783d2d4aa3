/*
 * Sends faked keys and clicks to the X server over a connection of its own, then watches for them
 * to come back to the program through Qt's. An event filter on the application counts what
 * arrives, and a sending method waits until its counter reaches a total worked out beforehand, so
 * its result tells whether the program got the input. These waits run the event loop, so timers
 * and repaints go on meanwhile. One such timer drives the message box answers, which go out
 * through the same input object.
 */
#include "desktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// Xlib's names for its events stand in the way of Qt's.
#undef KeyPress
#undef KeyRelease
#undef FocusIn
#undef FocusOut

#include <cstdlib>

namespace desktop {

bool onX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

void pause(int ms) { QTest::qWait(ms); }

// Polls the root window every 50 ms over a connection opened just for this. False when no display
// opens or the time runs out; on success it returns up to 300 ms later than the manager was found.
bool waitForWindowManager(int ms) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    QElapsedTimer clock;
    clock.start();
    bool managed = false;
    while (!managed && clock.elapsed() < ms) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                               &data) == Success &&
            data) {
            // A property that is missing or of another type gives a count of 0.
            managed = count == 1;
            XFree(data);
        }
        if (!managed) QTest::qWait(50);
    }
    XCloseDisplay(d);
    // The manager takes a moment to set itself up once it says it is there.
    if (managed) QTest::qWait(300);
    return managed;
}

QRect onScreen(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// Without a display or the XTest extension display_ stays null, and the sending methods then do
// nothing or return false. The QApplication must exist by now, as the filter is installed on it.
Input::Input() {
    display_ = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (display_ && !XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
    qApp->installEventFilter(this);
}

Input::~Input() {
    qApp->removeEventFilter(this);
    if (display_) XCloseDisplay(display_);
}

bool Input::eventFilter(QObject* o, QEvent* e) {
    // Counted where the window system hands them to the program: once each, at its window.
    if (o->isWindowType()) switch (e->type()) {
        case QEvent::MouseButtonPress: ++presses_; break;
        case QEvent::MouseButtonRelease: ++releases_; break;
        case QEvent::KeyPress: ++keys_; break;
        case QEvent::KeyRelease: ++keyReleases_; break;
        case QEvent::Wheel: ++wheels_; break;
        default: break;
        }
    // False lets the event go on to its receiver: the filter counts and swallows nothing.
    return false;
}

// The counters are never reset, so callers pass totals to reach, not amounts: with 4 presses
// counted, one more click waits for 5.
bool Input::waitForInput(unsigned presses, unsigned releases, int ms) {
    return QTest::qWaitFor([&] { return presses_ >= presses && releases_ >= releases; }, ms);
}

void Input::moveTo(QPoint p) {
    if (!display_) return;
    XTestFakeMotionEvent(display_, -1, p.x(), p.y(), CurrentTime);
    // XSync sends the buffered requests and waits until the server has handled them; the short
    // wait after it lets the program take in the motion before a button follows.
    XSync(display_, False);
    QTest::qWait(5);
}

bool Input::click(QPoint p) {
    if (!display_) return false;
    moveTo(p);
    // Read after moveTo, whose wait may still count late events of earlier input, and before the
    // press is sent.
    const unsigned presses = presses_ + 1, releases = releases_ + 1;
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XSync(display_, False);
    (void)QTest::qWaitFor([&] { return presses_ >= presses; }, 300);
    // Sent even when the press never showed up in the program, or the server would go on holding
    // the button down.
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
    const bool had = waitForInput(presses, releases, 300);
    QTest::qWait(afterClick);
    return had;
}

bool Input::middleClick(QPoint p) {
    if (!display_) return false;
    moveTo(p);
    const unsigned presses = presses_ + 1, releases = releases_ + 1;
    XTestFakeButtonEvent(display_, 2, True, CurrentTime);
    XSync(display_, False);
    (void)QTest::qWaitFor([&] { return presses_ >= presses; }, 300);
    XTestFakeButtonEvent(display_, 2, False, CurrentTime);
    XSync(display_, False);
    const bool had = waitForInput(presses, releases, 300);
    QTest::qWait(afterClick);
    return had;
}

bool Input::wheel(QPoint p, int notches) {
    if (!display_) return false;
    moveTo(p);
    // Buttons 4 and 5: a notch up, a notch down.
    const unsigned button = notches < 0 ? 4 : 5;
    // Three notches up (-3) with 10 counted press button 4 three times and wait for 13. Zero
    // notches send nothing and return true.
    const unsigned wheels = wheels_ + static_cast<unsigned>(std::abs(notches));
    for (int i = 0; i < std::abs(notches); ++i) {
        XTestFakeButtonEvent(display_, button, True, CurrentTime);
        XTestFakeButtonEvent(display_, button, False, CurrentTime);
    }
    XSync(display_, False);
    const bool had = QTest::qWaitFor([&] { return wheels_ >= wheels; }, 300);
    QTest::qWait(afterKey);
    return had;
}

// Each press is held for 10 ms and gapMs runs from the first release to the second press, so the
// default puts the presses about 80 ms apart. Both go to the same point, even if the first closed
// what stood there.
bool Input::doubleClick(QPoint p, int gapMs) {
    if (!display_) return false;
    moveTo(p);
    const unsigned presses = presses_ + 2, releases = releases_ + 2;
    for (int i = 0; i < 2; ++i) {
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XSync(display_, False);
        QTest::qWait(10);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XSync(display_, False);
        if (i == 0) QTest::qWait(gapMs);
    }
    const bool had = waitForInput(presses, releases, 400);
    QTest::qWait(afterClick);
    return had;
}

bool Input::sendKey(unsigned keysym, bool shift, bool control) {
    if (!display_) return false;
    // For printable ASCII the keysym equals the character code. On a US layout 'A' (0x41) finds
    // the key whose first level is 'a', so Shift is added below. No key for the symbol means
    // false, with nothing sent.
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    if (!code) return false;
    // A character on the key's second level needs Shift held.
    if (keysym >= 0x20 && keysym < 0x7f && XkbKeycodeToKeysym(display_, code, 0, 0) != keysym) shift = true;
    const KeyCode shiftCode = XKeysymToKeycode(display_, XK_Shift_L), controlCode = XKeysymToKeycode(display_, XK_Control_L);
    // Only key presses are counted: Ctrl+A with 5 counted makes this 6 and the total waited for 7,
    // as Control arrives as a press too.
    const unsigned keys = keys_ + 1;
    if (shift) XTestFakeKeyEvent(display_, shiftCode, True, CurrentTime);
    if (control) XTestFakeKeyEvent(display_, controlCode, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    if (control) XTestFakeKeyEvent(display_, controlCode, False, CurrentTime);
    if (shift) XTestFakeKeyEvent(display_, shiftCode, False, CurrentTime);
    XSync(display_, False);
    // A modifier is a key of its own to the program.
    const unsigned wanted = keys + (shift ? 1 : 0) + (control ? 1 : 0);
    const bool had = QTest::qWaitFor([&] { return keys_ >= wanted; }, 300);
    QTest::qWait(afterKey);
    return had;
}

bool Input::key(int qtKey, bool shift, bool control) {
    unsigned sym = 0;
    switch (qtKey) {
    case Qt::Key_Return: sym = XK_Return; break;
    case Qt::Key_Tab: sym = XK_Tab; break;
    case Qt::Key_Escape: sym = XK_Escape; break;
    case Qt::Key_Down: sym = XK_Down; break;
    case Qt::Key_Up: sym = XK_Up; break;
    case Qt::Key_Left: sym = XK_Left; break;
    case Qt::Key_Right: sym = XK_Right; break;
    case Qt::Key_Home: sym = XK_Home; break;
    case Qt::Key_End: sym = XK_End; break;
    case Qt::Key_Backspace: sym = XK_BackSpace; break;
    case Qt::Key_Delete: sym = XK_Delete; break;
    case Qt::Key_F4: sym = XK_F4; break;
    case Qt::Key_Space: sym = XK_space; break;
    default:
        // Lower case on purpose: the capital's keysym would make sendKey add Shift, and Ctrl+A
        // would arrive as Ctrl+Shift+A.
        if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) sym = XK_a + (qtKey - Qt::Key_A);
        else if (qtKey >= 0x20 && qtKey < 0x7f) sym = static_cast<unsigned>(qtKey);
        break;
    }
    return sym && sendKey(sym, shift, control);
}

// Stops at the first character outside printable ASCII, but those before it have been typed by
// then: "ab" and a line end types a and b, then returns false.
bool Input::type(const QString& text) {
    bool all = true;
    for (QChar ch : text) {
        const ushort u = ch.unicode();
        if (u < 0x20 || u >= 0x7f) return false;
        // sendKey stands first so that a lost key does not keep the rest from being typed.
        all = sendKey(u, false, false) && all;
    }
    return all;
}

// Keeps a reference to the input, which must outlive this object.
Boxes::Boxes(Input& input) : input_(input) {
    timer_.setInterval(30);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { look(); });
    timer_.start();
}

// One step per tick for the box on show. tries_ is 0 before an answer, 1 after the key and 2 after
// the click; times run from first sight, so a box that ignores everything gets the key at about
// 150 ms, the click at 700 and is closed at 1500.
void Boxes::look() {
    QMessageBox* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
    if (!box) return;
    if (box != seen_) {
        seen_ = box;
        since_.start();
        tries_ = 0;
        // Recorded at first sight, before any answer, so a new prompt does not mean that the box
        // is gone.
        prompts.push_back(box->text().toStdString());
        return;
    }
    // A user reads the box first, then answers it by its key; a box the key did not reach is
    // answered by a click on its button.
    const qint64 t = since_.elapsed();
    if (tries_ == 0 && t < 150) return;
    if (tries_ == 1 && t < 700) return;
    if (tries_ == 2 && t < 1500) return;
    // The key and the click below run the event loop, where another tick would enter look() again
    // halfway; each way out from here starts the timer again.
    timer_.stop();
    if (tries_ == 0) {
        answerEnter_ = !careful;
        if (!answers.empty()) {
            answerEnter_ = answers.front();
            answers.erase(answers.begin());
        }
    }
    QAbstractButton* button = box->escapeButton();
    if (answerEnter_ || !button) button = box->defaultButton();
    if (!button && !box->buttons().isEmpty()) button = box->buttons().front();
    if (tries_ == 0 && box->isActiveWindow()) {
        input_.key(answerEnter_ || !box->escapeButton() ? Qt::Key_Return : Qt::Key_Escape);
        tries_ = 1;
    } else if (tries_ <= 1) {
        // A box that is not active yet has until 600 ms to be activated before the mouse is used.
        if (tries_ == 0 && t < 600) {
            timer_.start();
            return;
        }
        // Reached by a box that never became active and by one still open after its key. The text
        // is taken before the click, which may destroy the box.
        withoutKeys.push_back(box->text().toStdString());
        if (button) input_.click(button->mapToGlobal(button->rect().center()));
        tries_ = 2;
    } else {
        // Nothing a user does closes it: given up, so the walk goes on.
        box->done(0);
    }
    timer_.start();
}

}  // namespace desktop
