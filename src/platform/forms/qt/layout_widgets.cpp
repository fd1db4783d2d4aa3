#include "platform/forms/qt/layout_widgets.h"

#include <optional>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/qt/convert.h"
#include "platform/forms/qt/grid_view.h"

namespace forms::qt {
namespace {

// Text fields: how many half-width characters a field shows at most before it takes the spare
// width instead, and at least.
constexpr int kWidestField = 64;
constexpr int kNarrowestField = 4;
constexpr int kFreeTextField = 24;

int halfWidth(const QWidget* w) { return w->fontMetrics().horizontalAdvance(QLatin1Char('0')); }

// What a line edit adds around its text (frame and text margins), as Qt computes its own hint.
int editPadding(const QLineEdit* e) {
    return std::max(8, e->QLineEdit::sizeHint().width() - 17 * e->fontMetrics().horizontalAdvance(QLatin1Char('x')));
}

bool insideScrollArea(const Control& c) {
    for (const Control* p = c.parent(); p; p = p->parent())
        if (p->kind() == ControlKind::ScrollPanel) return true;
    return false;
}

bool rowsOf(const Control& c) {
    const Layout* l = c.form().findLayout(&c);
    return l && !l->rows.empty();
}

}  // namespace

namespace {
std::optional<QMargins>& seenFrame(bool resizable) {
    static std::optional<QMargins> fixed, sizable;
    return resizable ? sizable : fixed;
}
}  // namespace

QMargins guessedFrameMargins(bool resizable) {
    if (const auto& seen = seenFrame(resizable)) return *seen;
    const int title = std::max(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight), 20);
    const QMargins guess(4, title + 4, 4, 6);
    // The other kind has the same title bar and borders; its grip below may differ.
    if (const auto& other = seenFrame(!resizable))
        return QMargins(other->left(), other->top(), other->right(), std::max(other->bottom(), guess.bottom()));
    return guess;
}

void noteFrameMargins(const QMargins& frame, bool resizable) {
    // A frame no window manager draws (a window half placed, a platform's own notion) is no model.
    const auto plausible = [](int m) { return m >= 0 && m <= 80; };
    if (plausible(frame.left()) && plausible(frame.top()) && plausible(frame.right()) && plausible(frame.bottom()))
        seenFrame(resizable) = frame;
}

QSize usableScreen() {
    QScreen* s = QGuiApplication::primaryScreen();
    const QSize room = s ? s->availableGeometry().size() : QSize(1366, 768);
    return QSize(std::max(320, room.width() - 40), std::max(240, room.height() - 60));
}

QSize FittingLineEdit::sizeHint() const {
    QSize hint = QLineEdit::sizeHint();
    if (preferred_ > 0) return QSize(preferred_, hint.height());
    const int wanted = fontMetrics().horizontalAdvance(text()) + editPadding(this) + 4;
    hint.setWidth(std::clamp(wanted, hint.width(), usableScreen().width() * 7 / 10));
    return hint;
}

ContentScrollArea::ContentScrollArea(QWidget* parent) : QScrollArea(parent) { setWidgetResizable(true); }

QSize ContentScrollArea::sizeHint() const {
    if (!widget()) return QScrollArea::sizeHint();
    const int frame = 2 * frameWidth();
    // A least size of its own (room for a list that floats over the rows) counts as well.
    QSize want = widget()->sizeHint().expandedTo(widget()->minimumSize()) + QSize(frame, frame);
    const QSize room = usableScreen();
    // A scroll bar takes room once the content is taller than the screen.
    if (want.height() > room.height()) want.rwidth() += verticalScrollBar()->sizeHint().width();
    return want.boundedTo(room);
}

QSize ContentScrollArea::minimumSizeHint() const {
    // The content scrolls rather than forcing the window larger; a field row stays readable.
    const QSize content = widget() ? widget()->minimumSizeHint() : QSize();
    return QSize(std::min(content.width(), 120), std::min(content.height(), 80)).expandedTo(QSize(60, 40));
}

QMargins rowMargins(const Control* container, QWidget* host, bool borderless) {
    QStyle* st = host->style();
    const QMargins style(st->pixelMetric(QStyle::PM_LayoutLeftMargin), st->pixelMetric(QStyle::PM_LayoutTopMargin),
                         st->pixelMetric(QStyle::PM_LayoutRightMargin), st->pixelMetric(QStyle::PM_LayoutBottomMargin));
    if (!container) return borderless ? QMargins() : style;
    switch (container->kind()) {
    case ControlKind::Frame: return style;
    case ControlKind::ScrollPanel: return style / 2;
    case ControlKind::Panel:
    case ControlKind::Picture: {
        const bool marked = container->backColor() != kDefaultColor || !container->caption().empty() ||
                            (container->kind() == ControlKind::Panel && static_cast<const Panel*>(container)->bevel());
        return marked ? style / 2 : QMargins();
    }
    default: return QMargins();
    }
}

bool takesSpareWidth(const Control& c, bool grow) {
    if (grow) return true;
    switch (c.kind()) {
    case ControlKind::TextBox: {
        auto& t = static_cast<const TextBox&>(c);
        if (c.geometry().width > 0) return false;
        if (t.multiLine() || t.maxLength() <= 0) return true;
        const int units = t.lengthUnit() == LengthUnit::Chars ? 2 * t.maxLength() : t.maxLength();
        return units > kWidestField;
    }
    case ControlKind::Grid:
    case ControlKind::ListView:
    case ControlKind::Splitter:
    case ControlKind::ScrollPanel:
    case ControlKind::Tabs: return true;
    // A centred or right-aligned caption needs the width to show its alignment.
    case ControlKind::Label: return static_cast<const Label&>(c).alignment() != Align::Left;
    default: return false;
    }
}

void sizeToContent(Control& c, QWidget* w, bool grow, bool expandRow) {
    if (!w) return;
    const Twips& g = c.geometry();
    const bool spare = takesSpareWidth(c, grow);
    switch (c.kind()) {
    case ControlKind::TextBox: {
        auto& t = static_cast<TextBox&>(c);
        auto* line = qobject_cast<QLineEdit*>(w);
        auto* fittingBox = dynamic_cast<FittingLineEdit*>(line);
        const int leastBox = kFreeTextField * halfWidth(w) + (line ? editPadding(line) : 0);
        if (g.width > 0) {
            if (spare) {
                w->setMinimumWidth(px(g.width));
            } else if (fittingBox && px(g.width) > leastBox) {
                // A long box gives way before its row runs past the window's edge.
                fittingBox->setPreferredWidth(px(g.width));
                w->setMinimumWidth(leastBox);
                w->setMaximumWidth(px(g.width));
                w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            } else {
                w->setFixedWidth(px(g.width));
            }
        } else if (line && !spare) {
            const int units = std::clamp(t.lengthUnit() == LengthUnit::Chars ? 2 * t.maxLength() : t.maxLength(),
                                         kNarrowestField, kWidestField);
            const int wanted = units * halfWidth(w) + editPadding(line);
            auto* fitting = dynamic_cast<FittingLineEdit*>(line);
            if (units > kFreeTextField && fitting) {
                // A long box gives way before its row runs past the window's edge.
                fitting->setPreferredWidth(wanted);
                w->setMinimumWidth(kFreeTextField * halfWidth(w) + editPadding(line));
                w->setMaximumWidth(wanted);
                w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            } else {
                w->setFixedWidth(wanted);
            }
        } else if (line) {
            const int units = t.maxLength() > 0 ? kWidestField : kFreeTextField;
            w->setMinimumWidth(units * halfWidth(w) + editPadding(line));
            w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        } else {
            w->setSizePolicy(QSizePolicy::Expanding, expandRow ? QSizePolicy::Expanding : QSizePolicy::Preferred);
        }
        if (auto* edit = qobject_cast<QPlainTextEdit*>(w); edit && t.charsPerLine() > 0) {
            // As wide as the line its note allows, in the box's own font, with its scroll bar.
            const int lineWidth = t.charsPerLine() * edit->fontMetrics().horizontalAdvance(QChar(0x3042)) +
                                  static_cast<int>(2 * edit->document()->documentMargin()) + 2 * edit->frameWidth() +
                                  edit->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
            if (g.width > 0 && !spare) w->setFixedWidth(std::max(px(g.width), lineWidth));
            else w->setMinimumWidth(std::max(w->minimumWidth(), lineWidth));
        }
        if (g.height > 0) {
            if (line) w->setFixedHeight(std::max(px(g.height), line->QLineEdit::sizeHint().height()));
            // A multi-line box keeps the height its form gives it unless its row takes the spare
            // height: the editor's own hint is a screenful, an empty band under a short text.
            else if (expandRow) w->setMinimumHeight(px(g.height));
            else w->setFixedHeight(std::max(px(g.height), w->fontMetrics().lineSpacing() + 8));
        }
        return;
    }
    case ControlKind::NumberBox: {
        auto* line = qobject_cast<QLineEdit*>(w);
        if (g.width > 0) {
            w->setFixedWidth(px(g.width));
        } else if (line) {
            const auto& n = static_cast<NumberBox&>(c);
            const std::size_t pattern = n.format().pattern().size();
            const int digits = pattern == 0 ? 12 : std::max(static_cast<int>(pattern), 3) + 1;
            w->setFixedWidth(digits * halfWidth(w) + editPadding(line));
        }
        if (g.height > 0 && line) w->setFixedHeight(std::max(px(g.height), line->QLineEdit::sizeHint().height()));
        return;
    }
    case ControlKind::ComboBox:
        if (auto* box = qobject_cast<QComboBox*>(w)) box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        if (g.width > 0) w->setMinimumWidth(px(g.width));
        if (spare) w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return;
    case ControlKind::Grid:
        if (auto* grid = dynamic_cast<GridView*>(w)) grid->setFitRows(!expandRow);
        // In an expanding row the grid fills its room; elsewhere it is as wide as its columns.
        if (expandRow) w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        else w->setSizePolicy(grow ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
        if (g.width > 0) w->setMinimumWidth(px(g.width));
        // A grid that fills its room scrolls its own rows: its height in the form is what the
        // window starts with, not a least height that would push the buttons below the screen.
        if (g.height > 0) w->setMinimumHeight(expandRow ? 0 : px(g.height));
        return;
    case ControlKind::ListBox:
        if (g.width > 0) w->setMinimumWidth(px(g.width));
        if (g.height > 0) w->setMinimumHeight(px(g.height));
        w->setSizePolicy(spare ? QSizePolicy::Expanding : QSizePolicy::Preferred,
                         expandRow ? QSizePolicy::Expanding : QSizePolicy::Preferred);
        return;
    case ControlKind::Label:
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
        // A fixed size from the screen's layout table is a least size here: a caption is never cut.
        if (g.width > 0) w->setMinimumWidth(px(g.width));
        if (g.height > 0) {
            if (c.kind() == ControlKind::Label) w->setMinimumHeight(px(g.height));
            else w->setFixedHeight(std::max(px(g.height), w->sizeHint().height()));
        }
        if (spare) w->setSizePolicy(QSizePolicy::Expanding, w->sizePolicy().verticalPolicy());
        return;
    default:
        // What a scrolling area holds is as large as its rows: a size the form gives such a page
        // would only add empty room to scroll through.
        if (c.isContainer() && insideScrollArea(c) && rowsOf(c)) {
            w->setMinimumSize(0, 0);
            return;
        }
        if (g.width > 0) w->setMinimumWidth(px(g.width));
        if (g.height > 0) w->setMinimumHeight(px(g.height));
        if (spare || expandRow)
            w->setSizePolicy(spare ? QSizePolicy::Expanding : w->sizePolicy().horizontalPolicy(),
                             expandRow ? QSizePolicy::Expanding : w->sizePolicy().verticalPolicy());
        return;
    }
}

bool ContentScrollArea::eventFilter(QObject* o, QEvent* e) {
    if (o == widget() && e->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(o, e);
}

bool ContentScrollArea::focusNextPrevChild(bool next) {
    if (!QWidget::focusNextPrevChild(next)) return false;
    if (QWidget* f = focusWidget()) keepInView(f);
    return true;
}

namespace {

// The least scroll value that shows [lo, hi) in a view `span` wide now at `at`; unchanged when
// it is in view already.
int scrollToShow(int at, int span, int lo, int hi, int pad) {
    if (lo >= at && hi <= at + span) return at;
    if (hi <= span) return 0;  // in view from the start: labels and all
    int want = hi + pad - span;
    return std::min(want, lo - pad);  // the widget's start stays in view
}

// Sideways: only when the start of the widget is out of view, and then no further than shows
// it. A field whose start shows keeps the labels on its left in view.
int scrollSidewaysToShow(int at, int span, int lo, int hi, int pad) {
    if (lo >= at && lo < at + span - 3 * pad) return at;
    return scrollToShow(at, span, lo, std::min(hi, lo + span / 2), pad);
}

}  // namespace

void keepInView(QWidget* w) { keepInView(w, w->rect()); }

void keepInView(QWidget* w, const QRect& part) {
    QWidget* inner = w;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(p);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(inner)) continue;
        // Where the part stands now: the areas inside this one have moved it already.
        const QRect r(w->mapTo(area->widget(), part.topLeft()), part.size());
        const QSize view = area->viewport()->size();
        QScrollBar* v = area->verticalScrollBar();
        QScrollBar* h = area->horizontalScrollBar();
        v->setValue(std::clamp(scrollToShow(v->value(), view.height(), r.top(), r.bottom() + 1, 4), 0, v->maximum()));
        h->setValue(
            std::clamp(scrollSidewaysToShow(h->value(), view.width(), r.left(), r.right() + 1, 4), 0, h->maximum()));
        inner = area;
    }
}

}  // namespace forms::qt
