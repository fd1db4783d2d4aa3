// A hand's gestures on the real widgets, delivered as the window system delivers a mouse's and a
// keyboard's: clicks of any button (with Shift or Ctrl), double clicks, drags, the wheel, keys,
// typing and pastes, at points of the screen, each taken by the window that stands there (a
// pop-up, a modal window, a pick list, the active window, as a desktop stacks them) and by
// whatever that window holds at the point. Each gesture is one line of text, so a run is kept in a
// file and played again exactly.
//
// The gesture fuzz (gesture_fuzz_test.cpp) makes them from a seed (`Maker`), aimed over the whole
// window in front: its empty parts, splitter handles, the strips between panes and beside
// frames, headers, scroll bars and list rows past the last; and plays them (`Run`) one per turn
// of the event loop, so a gesture that opens a message box, a dialog or a menu is followed by the
// next one inside that window, as a user's next click reaches the window in front.
#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

class QAbstractButton;
class QMessageBox;
class QWidget;
class QWindow;

namespace gestures {

struct Gesture {
    enum Kind {
        Click,        // at, button, mods
        DoubleClick,  // at
        Drag,         // at to to, left button held
        Wheel,        // at, notches (down positive)
        Key,          // key, mods, to what has the keyboard
        Type,         // text, character by character as the keyboard sends it
        Paste,        // text put on the clipboard, then Ctrl+V
        Close,        // the close box of the window in front (a form's child window or a window of its own)
        PutAway,      // the window in front put away as a user gives up on it: Escape, its close box
    };
    Kind kind = Click;
    QPoint at, to;
    Qt::MouseButton button = Qt::LeftButton;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    int key = 0;
    QString text;
    int notches = 0;
};

// The line a gesture is kept as ("click 412 230 left shift", "key Return", "type 世田谷"), and the
// gesture of a line (nullopt for a comment, a blank line or a line of no gesture).
std::string toLine(const Gesture& g);
std::optional<Gesture> fromLine(const std::string& line);

// The window a desktop puts in front: a pop-up, a modal window, the active one, else the widest
// shown window.
QWidget* frontWindow();
// The window that takes a press at a point of the screen, as a desktop stacks them.
QWidget* windowAt(QPoint global);

// Plays one gesture; returns when the window system would have delivered it (a modal loop it
// opens runs inside).
void play(const Gesture& g);

// What a hand does: every gesture, or clicks, double clicks, drags, the wheel and the close box
// alone (`Clicks`), none of them on what takes a value or runs a command that writes: a message box
// is answered by its careful button, a menu or a pop-up put away.
enum class Hand { Any, Clicks };

// Gestures made from a seed, each aimed at what the window in front holds as it is made.
class Maker {
public:
    // Whether a gesture of the clicks hand may be played where it is aimed (false: it would enter
    // a value or run a command other than one that leaves or moves); none: every one may.
    using Takes = std::function<bool(const Gesture&)>;
    explicit Maker(std::uint64_t seed, Hand hand = Hand::Any, Takes takes = {})
        : rng_(seed), hand_(hand), takes_(std::move(takes)) {}
    Gesture next();

private:
    Gesture nextClick(QWidget* front);
    // Where the mouse goes: the window in front, now and then a pick list beside it.
    QWidget* mouseTarget(QWidget* front);
    // A click, double click, drag or turn of the wheel aimed at what the window holds.
    Gesture mouseGesture(Gesture::Kind kind, QWidget* target);
    int below(int n);  // 0 .. n-1
    bool chance(int percent) { return below(100) < percent; }
    QPoint pointIn(QWidget* window);
    QString textToType();
    std::mt19937_64 rng_;
    Hand hand_;
    Takes takes_;
};

// Plays gestures one per turn of the event loop, each taken from `source` as its turn comes (so a
// made gesture is aimed at what the previous ones left in front); `journal` hears each one before
// it is played, so a run that crashes has its whole sequence kept. A gesture is no longer taken
// once `goOn` answers false or the source ends; then every modal window is put away. A run nested
// deeper than a few modal windows puts the front one away instead of going deeper.
class Run {
public:
    using Source = std::function<std::optional<Gesture>()>;
    Run(Source source, std::function<void(const Gesture&)> journal) : source_(std::move(source)), journal_(std::move(journal)) {}
    // The count of gestures played; `stuck` tells of a modal window nothing put away.
    int play(const std::function<bool()>& goOn, std::string* stuck = nullptr);
    // Advances with every gesture and every try to put a window away: a watchdog that sees it
    // stand still sees a hang.
    static std::uint64_t progress();

private:
    Source source_;
    std::function<void(const Gesture&)> journal_;
};

// The button of a message box that asks for nothing: its Escape button, a No or Cancel, the only OK.
QAbstractButton* carefulButton(QMessageBox* box);

// Puts away the modal window or pop-up in front, a step further each time it is asked again for
// the same window (Escape; a message box's careful button, a dialog's close box; hidden): false
// when none is in front.
bool putAwayFront();

}  // namespace gestures
