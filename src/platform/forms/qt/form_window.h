// The window of one form: widgets built from the form's controls and layout, each kept in
// sync with its control both ways.
#pragma once

#include <QColor>

#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/forms/form.h"

class QBoxLayout;
class QTimer;
class QMdiSubWindow;
class QScrollArea;

namespace forms::qt {

// How many pop-up menus the screens have shown (counted by the backend): a right click that
// showed one of a control's own gets no edit menu of the toolkit's as well.
int& screenPopupsShown();

// The last mouse press of the program (noted by the backend before any widget sees it), and the
// widget of `window` it landed on while it still counts (its window has not given the activation
// to another window since): a click that brings a window back decides where its focus goes.
void notePress(QWidget* pressed);
void noteDeactivated(QWidget* window, QWidget* now);
QWidget* recentPressIn(const QWidget* window);

// A message box answered gives the window it came over its keys back: the activations the window
// system passes on before the user types or clicks again (to the frame, and back) are no new
// activation of that window's form.
void noteBoxAnswered(QWidget* window);
void noteUserInput();
bool justBackFromBox(const QWidget* window);

// The ground of an entry box that takes no typing (a figure the screen fills itself): grey rather
// than the white of a box to type in, a shade darker than the window, so it stands apart from it.
QColor lockedBoxColor();

class FormWindow : public QDialog, public FormView {
public:
    explicit FormWindow(Form& form, QWidget* parent = nullptr);
    ~FormWindow() override;
    void formChanged(Form& form) override;
    bool commitEdits(Form& form) override;
    Form* form() const { return form_; }
    // The widget that shows a control (nullptr when it has none).
    QWidget* widgetOf(const Control* c) const;
    // The control a widget (or the nearest of its parents in this window) shows; nullptr when none.
    const Control* controlOf(const QWidget* w) const;
    // Runs until the form is hidden or unloaded.
    void runModal();
    void endModal();
    // The form is unloaded: the window and its bindings let go of it and its controls.
    void forget();
    bool isToolWindow() const { return toolWindow_; }
    // The window that was active when a tool window was last shown; it gets the activation
    // back when the tool window hides.
    QPointer<QWidget> owner;
    // A tool window is being shown: an activation that the window system gives it at once
    // goes back to the owner.
    void shownQuietly();
    // Gives the keyboard focus to the control the model holds; on the window's activation not
    // when the activation came with a click on one of its fields (that field keeps it).
    void focusFromModel(bool onActivation = false);
    QMdiSubWindow* subWindow = nullptr;
    // A tool window's field: the one the form names, else the one focused when it was shown.
    void setAnchor(QWidget* field) { anchor_ = field; }
    void setShownFor(QWidget* field) { shownFor_ = field; }
    // Stands below the field or beside it over nothing the user can click (list_place.h), else
    // over no field, inside its screen, never over the field or the command bars above it; false
    // when there is no field to follow.
    bool placeBesideAnchor();
    static QRect anchorArea(QWidget* field);
    // A list of the form's own shown over its rows (a pop-up list placed by the screen) goes
    // beside the field in focus, clear of the fields round it, where its place would cover one.
    void placeFloatingList(QWidget* list);
    // A tool window as wide as its list's longest row (within the screen), never narrower than
    // the form says.
    void fitToolWindow();
    // Where a tool window's frame stands on the screen: the window manager's, once it has framed
    // it, else the frame its placement reserved round it (off screen too).
    QRect placedFrame() const;
    // The control under a point of the window (nullptr: the form's own surface).
    const Control* dropTargetAt(const QPoint& pos) const;
    // The form's background colour and pointer.
    void applyLook();
    // A window of its own (no child of the frame, no pick list, not maximised) stands whole on its
    // screen, title bar and borders included: its frame's top-left goes to `frameTopLeft`, moved in
    // as far as needed, and a window larger than the screen leaves room shrinks to it (its body
    // scrolls). Until the window manager has framed the window its frame is guessed. Without an
    // argument: where it stands now.
    void placeOnScreen(QPoint frameTopLeft);
    void placeOnScreen();
    // The frame's margins: known once the window manager has framed the window, else guessed.
    QMargins frameMargins() const;
    // The frame the window manager has put round the window, once it has: the next window of the
    // program is placed by it.
    std::optional<QMargins> noteFrame() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void changeEvent(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void applyWindowKind();
    void keepFocusAway();
    void keepClicksFromTakingFocus();
    void buildWindow();
    void placeWindow();
    void growToContent();
    void keepFramedOnScreen();
    bool hasExpandingRow() const;
    // A tool window placed before the window manager framed it is placed again by its frame.
    void refitToFrame();
    // How many fields of the served window stand under the frame its last placement asked for.
    int fieldsUnderPlace(QWidget* field) const;
    // The frame round a tool window: the window manager's once it has drawn it, else the one it
    // drew round the last list, else a guess.
    QMargins toolFrame() const;
    // Framed by a window manager (not merely given margins by the platform).
    bool framed() const;
    // Its frame (guessed until the window manager has drawn it) at `outer` on the screen.
    void standAt(const QRect& outer, const QMargins& frame);
    int leastWidth() const;
    // What stands left and right of a widget of the window (the margins of what holds it).
    int marginsAround(const QWidget* inner) const;
    // The least height at a width: its note wraps to more lines as it narrows.
    int leastHeightAt(int width) const;
    QWidget* build(Control& c, QWidget* parent);
    void fill(QWidget* host, const Control* container);
    // A row's own caption shows while one of the fields it names does.
    void followFields(QWidget* caption, const std::vector<QWidget*>& fields);
    QWidget* labelFor(const LayoutItem& item, QWidget* host);
    QBoxLayout* rowLayout(const LayoutRow& row, std::size_t first, QWidget* host);
    Form* form_;
    std::vector<std::unique_ptr<ControlView>> bindings_;
    std::map<const Control*, QWidget*> widgets_;
    QEventLoop* loop_ = nullptr;
    QScrollArea* body_ = nullptr;
    const LayoutRow* commandBar_ = nullptr;  // the last row of commands, kept in view below the body
    std::vector<const Control*> floating_;
    bool wasActive_ = false;
    bool toolWindow_ = false;
    bool fixedDialog_ = false;  // a dialog exactly as large as its content
    bool shownOnce_ = false;  // the first show refits the size to the polished content
    bool placePending_ = false;  // a placement on the screen waits for the event loop
    QElapsedTimer shownSince_;   // the first show: the window manager's frame settles after it
    QSize appliedSize_;          // the form's size last applied to the window (pixels)
    QSize autoSize_;          // the size the window was given, until it is sized otherwise
    bool refitting_ = false;
    bool activationOfShow_ = false;  // a tool window shown: its next activation is the show's
    unsigned pressesAtShow_ = 0;
    QPointer<QWidget> anchor_;
    QPointer<QWidget> shownFor_;
    QRect anchorSeen_;          // where the field (a grid's active cell) stood when last placed
    QTimer* follow_ = nullptr;  // follows the field while the window is shown
    int keptWidth_ = 0;         // a tool window's own width when it was last shown
    QSize natural_;             // a tool window's own size, before a placement narrows it
    int rowsWidth_ = 0;         // as wide as its list's longest row
    QMargins placedBy_;         // the frame its last placement counted round it
    bool placing_ = false;      // a placement resizes and moves it
    bool refitPending_ = false;  // placed again by its frame once the event loop runs
    QRect placedAt_;            // the frame its last placement asked for, on the screen
    int fieldsUnderPlace_ = 0;  // the fields it stood over as it was placed there
    // A tool window shown and not yet painted: a window manager places a window it maps before it
    // maps it, so a move until the first paint is the manager's, never the user's.
    bool mappingSinceShow_ = false;
    int replacedSinceShow_ = 0;     // placements made again since, where the frame went elsewhere
    QString keptFor_;           // the caption it had then: another list starts from its own size
};

}  // namespace forms::qt
