// A user at a real desktop: the program runs on an X server with a window manager (on_desktop.sh
// starts both), and the keys and clicks go in through the server's XTest extension, as a
// keyboard's and a mouse's do. So the window manager places and activates the windows, pop-ups
// grab the pointer, the server times double-clicks and the keys reach the window that has the
// server's focus: nothing is handed to a widget by the test.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>

#include <string>
#include <vector>

class QMessageBox;
class QWidget;
typedef struct _XDisplay Display;

namespace desktop {

// The program is on an X server (the desktop tests skip elsewhere).
bool onX();
// Waits until a window manager manages the screen.
bool waitForWindowManager(int ms);
// Lets the program run for a while (its timers, the window manager's replies).
void pause(int ms);

class Input : public QObject {
public:
    Input();
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    void moveTo(QPoint global);
    // A click at a point of the screen; false when no window of the program had it (a window
    // manager's frame, the desktop).
    bool click(QPoint global);
    // A click of the middle button (on X, it pastes the selection into the field under it).
    bool middleClick(QPoint global);
    // The wheel turned by notches (down is positive) with the pointer at a point of the screen;
    // false when no window of the program had it.
    bool wheel(QPoint global, int notches);
    // Two clicks as a quick hand gives them.
    bool doubleClick(QPoint global, int gapMs = 70);
    // One key, with modifiers held; false when no window of the program had it.
    bool key(int qtKey, bool shift = false, bool control = false);
    // Characters of the keyboard's own (ASCII), each a key with Shift where it needs it.
    bool type(const QString& text);
    // How long the program is left to take in what it got (its posted work, the window manager's
    // answers) after each key and each click.
    int afterKey = 8;
    int afterClick = 35;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool sendKey(unsigned keysym, bool shift, bool control);
    bool waitForInput(unsigned presses, unsigned releases, int ms);
    Display* display_ = nullptr;
    unsigned presses_ = 0, releases_ = 0, keys_ = 0, keyReleases_ = 0, wheels_ = 0;
};

// Answers the program's message boxes as a user does: reads the box, then presses Enter for its
// default button, or Escape for the careful answer; a box that did not get the keyboard is
// answered by a click on the button (and noted: the keys had gone elsewhere).
class Boxes : public QObject {
public:
    explicit Boxes(Input& input);
    // With no answer given, Escape (the careful one) rather than the default button.
    bool careful = true;
    // Answers for the boxes to come, in order: true Enter (the default button), false Escape.
    std::vector<bool> answers;
    std::vector<std::string> prompts;
    // Boxes that came up without the keyboard's focus.
    std::vector<std::string> withoutKeys;

private:
    void look();
    Input& input_;
    QTimer timer_;
    QPointer<QMessageBox> seen_;
    QElapsedTimer since_;
    int tries_ = 0;
    bool answerEnter_ = false;
};

// Where a widget stands on the screen.
QRect onScreen(const QWidget* w);

}  // namespace desktop
