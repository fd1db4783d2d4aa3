/*
 * Filters what goes into a number field's line edit and reports what was refused. An event filter
 * notes what a key, paste or middle click is about to bring, then the validator accepts or refuses
 * the resulting text, and the inputRejected handler passes the noted input to the callback one
 * event-loop turn later. When no event explains the refusal, the handler works it out from the
 * clipboard or from the difference between the kept and refused texts.
 */
#include "platform/forms/qt/figure_keys.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTimer>

namespace forms::qt {

QString halfWidthFigure(const QString& text) {
    QString out = text;
    for (QChar& ch : out) {
        const char16_t u = ch.unicode();
        // Digits shift by their distance from full-width zero: U+FF13 is 3 above U+FF10 and
        // becomes '3'. Each replacement is one character for one, so the length never changes.
        if (u >= 0xFF10 && u <= 0xFF19) ch = QChar(char16_t(u'0' + (u - 0xFF10)));
        else if (u == 0xFF0E) ch = QLatin1Char('.');
        else if (u == 0xFF0C) ch = QLatin1Char(',');
        else if (u == 0xFF0B) ch = QLatin1Char('+');
        else if (u == 0xFF0D || u == 0x2212 || u == 0x30FC) ch = QLatin1Char('-');  // －, −, ー
    }
    return out;
}

QValidator::State FigureKeys::validate(QString& input, int&) const {
    // Every part is optional, so an empty text, "-" or "12." passes while the figure is still
    // being typed.
    static const QRegularExpression shape(QRegularExpression::anchoredPattern(QStringLiteral("[-+]?[0-9,]*(\\.[0-9]*)?")));
    // Converted in place: the cursor stays where it was, each character keeping its place.
    input = halfWidthFigure(input);
    if (shape.match(input).hasMatch()) return Acceptable;
    // Kept for the inputRejected handler, which learns from the signal only that something was
    // refused; mutable because validate is const.
    refused_ = input;
    return Invalid;
}

QString refusedPart(const QString& kept, const QString& refused) {
    qsizetype head = 0;
    while (head < kept.size() && head < refused.size() && kept[head] == refused[head]) ++head;
    qsizetype tail = 0;
    // The tail stops where the head ended, so no character counts twice: "11" against "111" gives
    // head 2, tail 0 and the part "1".
    while (tail < kept.size() - head && tail < refused.size() - head &&
           kept[kept.size() - 1 - tail] == refused[refused.size() - 1 - tail])
        ++tail;
    return refused.mid(head, refused.size() - head - tail);
}

void pasteFigure(QLineEdit* line, const QString& text) {
    const QString figure = text.trimmed();
    if (line->isReadOnly()) return;
    // Text of blanks alone goes in as it is, so the validator refuses it and the user hears of it.
    if (!figure.isEmpty() && figure != text) line->insert(figure);
    else line->insert(text);
}

QAction* menuPasteAction(QMenu* menu) {
    const QString shortcut = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    // Found by object name, or else by a label ending in a tab and the paste shortcut.
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("edit-paste") || (!shortcut.isEmpty() && a->text().endsWith(QLatin1Char('\t') + shortcut)))
            return a;
    return nullptr;
}

QMenu* figureMenu(QLineEdit* line) {
    QMenu* menu = line->createStandardContextMenu();
    if (QAction* a = menuPasteAction(menu)) {
        // The menu's own paste is cut off first, or one click would paste twice.
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        QObject::connect(a, &QAction::triggered, line, [line] { pasteFigure(line, QApplication::clipboard()->text()); });
    }
    return menu;
}

RefusedCharacters::RefusedCharacters(QLineEdit* line, FigureKeys* keys, std::function<void(const QString&, bool)> refuse,
                                     bool ownMenu)
    : QObject(line), line_(line), keys_(keys), refuse_(std::move(refuse)), ownMenu_(ownMenu) {
    line->installEventFilter(this);
    QObject::connect(line, &QLineEdit::inputRejected, this, [this] {
        // The line edit tells of the refusal before it puts back what it held: heard after it.
        const bool known = known_, pasted = pasted_;
        // Copied now, because another event may overwrite the members before the timer runs.
        const QString input = input_, refused = keys_->lastRefused();
        known_ = false;
        QTimer::singleShot(0, this, [this, known, pasted, input, refused] {
            if (known) {
                if (!input.isEmpty()) refuse_(input, pasted);
                return;
            }
            // Brought by no key (the field's menu): the clipboard's text, when it is what came in.
            const QString clip = QApplication::clipboard()->text();
            // The refused text is already half width, so the clipboard is converted before
            // comparing: "１２x" is found in "512x" as "12x". A single character is left to the
            // comparison below.
            if (clip.size() > 1 && refused.contains(halfWidthFigure(clip))) {
                refuse_(clip, true);
                return;
            }
            const QString put = refusedPart(line_->text(), refused);
            if (!put.isEmpty()) refuse_(put, put.size() > 1);
        });
    });
}

bool RefusedCharacters::eventFilter(QObject* o, QEvent* e) {
    if (o != line_) return false;
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Forgets the previous input, so a key that brings no text is not blamed for an older one.
        known_ = false;
        if (k->matches(QKeySequence::Paste)) {
            input_ = QApplication::clipboard()->text();
            pasted_ = known_ = true;
            // The blanks around a figure (a sheet's cell copied ends its line) carry nothing: the
            // figure goes in as its keys would type it.
            const QString figure = input_.trimmed();
            if (!figure.isEmpty() && figure != input_ && !line_->isReadOnly()) {
                pasteFigure(line_, input_);
                // The event stops here; passed on, the line edit would paste the untrimmed text as
                // well.
                return true;
            }
        } else if (!k->text().isEmpty() && k->text().at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            input_ = k->text();
            pasted_ = false;
            known_ = true;
        }
    } else if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease) {
        // The selection is pasted as the middle button is released, so a press only clears what
        // was noted.
        const bool middle = static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton && e->type() == QEvent::MouseButtonRelease;
        known_ = middle && QApplication::clipboard()->supportsSelection();
        if (known_) {
            input_ = QApplication::clipboard()->text(QClipboard::Selection);
            pasted_ = true;
            // As the line edit puts the selection in at the pointer, the figure without its blanks.
            const QString figure = input_.trimmed();
            if (!figure.isEmpty() && figure != input_ && !line_->isReadOnly()) {
                // Inserting replaces selected text, so the selection is dropped before the caret
                // moves to the pointer.
                line_->deselect();
                line_->setCursorPosition(line_->cursorPositionAt(static_cast<QMouseEvent*>(e)->position().toPoint()));
                pasteFigure(line_, input_);
                // A refusal during the insert has already copied the input, so nothing is left for
                // a later one to pick up.
                known_ = false;
                return true;
            }
        }
    } else if (e->type() == QEvent::ContextMenu && ownMenu_) {
        QMenu* menu = figureMenu(line_);
        menu->exec(static_cast<QContextMenuEvent*>(e)->globalPos());
        // The standard context menu belongs to whoever asked for it, so it is deleted once exec
        // returns.
        delete menu;
        return true;
    }
    return false;
}

}  // namespace forms::qt
