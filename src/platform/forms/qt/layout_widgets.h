// The widgets and sizing rules behind the layout vocabulary of form.h: fields as wide as their
// content, scrolling areas as large as what they hold (within the screen), spacing and margins
// from the style.
#pragma once

#include <QLineEdit>
#include <QScrollArea>

namespace forms {
class Control;
}

namespace forms::qt {

// A line edit whose preferred width follows its text (a path is not clipped when its dialog
// opens), within a share of the screen.
class FittingLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    QSize sizeHint() const override;
    // A box sized to its length wants that width, and gives way down to its least width when its
    // row has less room (its text scrolls inside it then).
    void setPreferredWidth(int width) { preferred_ = width; updateGeometry(); }

private:
    int preferred_ = 0;
};

// A scrolling area that prefers the size of what it holds, within the screen: a dialog built
// around one opens as large as its content, and scrolls only when the screen is smaller.
class ContentScrollArea : public QScrollArea {
public:
    explicit ContentScrollArea(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // Tab moves on without the toolkit's own scrolling (wide margins, sideways too).
    bool focusNextPrevChild(bool next) override;
    // What it holds changed its size: the window around it may follow.
    bool eventFilter(QObject* o, QEvent* e) override;
};

// The room a window may take: the available screen area less a margin for the frame.
QSize usableScreen();

// What a window manager adds around a window before it has framed it: the frame it put round the
// last window of the same kind (one the user can resize, or a dialog of fixed size), so a window
// stands where it was kept to the pixel; before any, a guess on the large side (a title bar a
// little taller than the style's, borders, a grip below), so a window placed by it stands whole on
// the screen under the usual window managers until its own frame has come.
QMargins guessedFrameMargins(bool resizable = true);
// The frame a window manager has put round a window of the program.
void noteFrameMargins(const QMargins& frame, bool resizable);

// Margins of a container's rows, from the style: the window body and group frames get the
// style's margins, a plain panel none (its rows line up with its parent's), a coloured or
// bevelled panel a small inner margin.
QMargins rowMargins(const Control* container, QWidget* host, bool borderless);

// Gives a field the width its content needs (see form.h): fixed for text boxes with a length
// and number boxes, the spare width for a text without limit or an item marked grow. `grow`
// and `expandRow` come from the row the control stands in.
void sizeToContent(Control& c, QWidget* w, bool grow, bool expandRow);

// Whether an item stretches its row by itself (an expanding field or grid).
bool takesSpareWidth(const Control& c, bool grow);

// Keeps a focused widget in view in every scrolling area around it: an area scrolls only when
// the widget is out of its view, by as little as shows it, and sideways no further than shows the
// widget's left edge (the labels on its left stay in view whenever the row fits).
void keepInView(QWidget* w);
// The same for a part of it (in its own coordinates): a grid's active cell.
void keepInView(QWidget* w, const QRect& part);

}  // namespace forms::qt
