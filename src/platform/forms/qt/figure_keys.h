// What a number box or a number cell takes as it is typed or pasted: the characters a figure is
// written with, wherever they stand (what the field cannot keep, a sign, decimals, a size beyond
// its range, is said when it is left, never dropped key by key). Full-width figures from the input
// method or a pasted text ("２５０．５０", "－３") are taken as the figures they are and shown half
// width; any other character is refused (the line edit's inputRejected), and the field says so:
// a paste (Ctrl+V, a middle click, the field's menu) is named whole each time, a key beeps and the
// first of the field says why (NumberBox::refuseCharacters, Grid::refuseCharacters).
#pragma once

#include <QLineEdit>
#include <QMenu>

#include <functional>
#include <QValidator>

namespace forms::qt {

class FigureKeys : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
    // The text the last refused edit would have made.
    const QString& lastRefused() const { return refused_; }

private:
    mutable QString refused_;
};

// What a refused edit would have put in: the part of `refused` between what it shares with `kept`
// at its start and at its end ("ab" of "1ab2" against "12").
QString refusedPart(const QString& kept, const QString& refused);

// Puts a pasted text into a number field: a figure with blanks around it (a sheet's cell copied
// ends its line) goes in without them, as its keys would type it; anything else as the line edit
// pastes it, through its validator.
void pasteFigure(QLineEdit* line, const QString& text);
// The line edit's own menu with its paste going through pasteFigure.
QMenu* figureMenu(QLineEdit* line);
// The paste of a line edit's own menu (the one its shortcut names), nullptr when it has none.
QAction* menuPasteAction(QMenu* menu);

// Tells a number field's refusal what its line edit refused: the key typed, or the text a paste
// (Ctrl+V, Shift+Insert, a middle click) brought, as the event that brought it says; otherwise (the
// field's menu) the part the edit would have put in. `refuse` hears it once the line edit has put
// back what it held, with whether it came at once (a paste). A figure pasted with blanks around
// it, by the keys, the middle button or the menu, goes in without them. `ownMenu`: the field
// shows the line edit's menu itself (a grid's cell editor); a box's binding shows figureMenu.
class RefusedCharacters : public QObject {
public:
    RefusedCharacters(QLineEdit* line, FigureKeys* keys, std::function<void(const QString& put, bool pasted)> refuse,
                      bool ownMenu = false);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLineEdit* line_;
    FigureKeys* keys_;
    std::function<void(const QString&, bool)> refuse_;
    QString input_;  // what the event being handled brings
    bool pasted_ = false;
    bool known_ = false;
    bool ownMenu_ = false;
};

}  // namespace forms::qt
