#include "platform/forms/qt/mouse_relay.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QTableView>
#include <QWidget>

#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/qt/convert.h"
#include "platform/forms/qt/form_window.h"
#include "platform/forms/qt/user_action.h"

namespace forms::qt {

namespace {

int buttonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return vbLeftButton;
    case Qt::RightButton: return vbRightButton;
    case Qt::MiddleButton: return vbMiddleButton;
    default: return 0;
    }
}

int buttonsOf(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? vbLeftButton : 0) | (b & Qt::RightButton ? vbRightButton : 0) |
           (b & Qt::MiddleButton ? vbMiddleButton : 0);
}

int shiftOf(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? vbShiftMask : 0) | (m & Qt::ControlModifier ? vbCtrlMask : 0) |
           (m & Qt::AltModifier ? vbAltMask : 0);
}

class Relay : public QObject {
public:
    // The window is going: its FormWindow part is destroyed before its widgets are, and events
    // (a deferred delete run inside a pop-up menu's loop) must not reach it through window_.
    void detach() {
        detached_ = true;
        control_ = nullptr;
    }

    // `view` is the widget the positions are measured from (the control's), `source` the one
    // that receives the events (the same, or a viewport inside it).
    Relay(Control* control, Form* form, QWidget* view, QWidget* source, FormWindow* window)
        : QObject(source), control_(control), form_(form), view_(view), window_(window) {
        source->setMouseTracking(true);
        source->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (detached_ || !window_ || window_->form() != form_ || !view_) return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(e);
            // An event a child left unhandled travels on to its parents: only the innermost
            // control hears it, so a handler never runs twice for one move or click.
            static ulong lastStamp = 0;
            static QEvent::Type lastType = QEvent::None;
            static QPointF lastGlobal;
            if (m->timestamp() == lastStamp && e->type() == lastType && m->globalPosition() == lastGlobal) return false;
            lastStamp = m->timestamp();
            lastType = e->type();
            lastGlobal = m->globalPosition();
            const QPoint at = position(static_cast<QWidget*>(o), m->position().toPoint());
            const int x = at.x(), y = at.y(), shift = shiftOf(m->modifiers());
            bool spent = false;
            act([&] {
                if (e->type() == QEvent::MouseButtonPress) spent = !press(buttonOf(m->button()), shift, x, y);
                else if (e->type() == QEvent::MouseButtonRelease) release(buttonOf(m->button()), shift, x, y);
                else move(buttonsOf(m->buttons()), shift, x, y);
            });
            // A press that waits for a text another field holds (the user told, the keys given
            // back there) reaches nothing: no button goes down, no field takes the focus.
            if (spent) return true;
            // A list box does not select under the right button: its selection is a choice.
            if (control_ && control_->kind() == ControlKind::ListBox && m->button() == Qt::RightButton &&
                e->type() != QEvent::MouseMove)
                return true;
            break;
        }
        case QEvent::Leave:
            if (control_) act([&] { control_->mouseLeave(); });
            break;
        default: break;
        }
        return false;
    }

private:
    template <class F>
    void act(F&& f) {
        const UserActionUnderWay underWay;
        try {
            f();
        } catch (const std::exception&) {
            // A control a user cannot reach (disabled meanwhile): nothing happens.
        }
    }
    // False when the press waits for a text another field holds.
    bool press(int b, int s, int x, int y) {
        if (control_) return control_->mouseDown(b, s, x, y);
        form_->mouseDown(b, s, x, y);
        return true;
    }
    void release(int b, int s, int x, int y) {
        if (control_) control_->mouseUp(b, s, x, y);
        else form_->mouseUp(b, s, x, y);
    }
    void move(int b, int s, int x, int y) {
        if (control_) control_->mouseMove(b, s, x, y);
        else form_->mouseMove(b, s, x, y);
    }
    // The pointer in twips from the control's corner. On a grid: the point of the cell under the
    // pointer as the grid object places its cells (headers included, never scrolled), so that
    // GetCellFromScreenCoord names the cell the user sees under the pointer.
    // Mapped through the screen: the widget that heard the event need not stand inside the one
    // measured from (a press on a grid's frame reaches the grid, not its cells' viewport).
    QPoint position(QWidget* source, QPoint p) const {
        const QPoint global = source->mapToGlobal(p);
        const QPoint inView = view_->mapFromGlobal(global);
        auto* table = qobject_cast<QTableView*>(view_.data());
        if (!table || !control_ || control_->kind() != ControlKind::Grid) return {twips(inView.x()), twips(inView.y())};
        const auto& grid = static_cast<const Grid&>(*control_);
        const QPoint inViewport = table->viewport()->mapFromGlobal(global);
        int col = table->columnAt(inViewport.x()), row = table->rowAt(inViewport.y());
        // Over a header the grid's row or column 0.
        col = inViewport.x() < 0 ? 0 : col < 0 ? -1 : col + 1;
        row = inViewport.y() < 0 ? 0 : row < 0 ? -1 : row + 1;
        if (col < 0 || row < 0) return {twips(inView.x()), twips(inView.y())};
        int x = 0, y = 0, w = 0, h = 0;
        grid.GetCellPos(col, row, x, y, w, h);
        const int dx = col == 0 ? inView.x() : inViewport.x() - table->columnViewportPosition(col - 1);
        const int dy = row == 0 ? inView.y() : inViewport.y() - table->rowViewportPosition(row - 1);
        return {x + std::clamp(twips(dx), 0, std::max(0, w - 1)), y + std::clamp(twips(dy), 0, std::max(0, h - 1))};
    }
    Control* control_;
    Form* form_;
    QPointer<QWidget> view_;
    QPointer<FormWindow> window_;
    bool detached_ = false;
};

}  // namespace

void detachMouseRelays(QWidget* window) {
    if (!window) return;
    for (QObject* o : window->findChildren<QObject*>())
        if (auto* r = dynamic_cast<Relay*>(o)) r->detach();
}

void relayMouse(Control& control, QWidget* widget, FormWindow* window) {
    if (!widget) return;
    new Relay(&control, &control.form(), widget, widget, window);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) new Relay(&control, &control.form(), widget, area->viewport(), window);
}

void relayFormMouse(FormWindow* window) {
    if (window && window->form()) new Relay(nullptr, window->form(), window, window, window);
}

QCursor cursorFor(MousePointer p) {
    switch (p) {
    case vbCrosshair: return Qt::CrossCursor;
    case vbIbeam: return Qt::IBeamCursor;
    case vbSizePointer:
    case vbSizeAll: return Qt::SizeAllCursor;
    case vbSizeNESW: return Qt::SizeBDiagCursor;
    case vbSizeNS: return Qt::SizeVerCursor;
    case vbSizeNWSE: return Qt::SizeFDiagCursor;
    case vbSizeWE: return Qt::SizeHorCursor;
    case vbUpArrow: return Qt::UpArrowCursor;
    case vbHourglass: return Qt::WaitCursor;
    case vbNoDrop: return Qt::ForbiddenCursor;
    case vbArrowHourglass: return Qt::BusyCursor;
    case vbArrowQuestion: return Qt::WhatsThisCursor;
    case vbCustom: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
    }
}

void applyPointer(QWidget* widget, MousePointer p) {
    if (!widget) return;
    if (p == vbDefault) widget->unsetCursor();
    else widget->setCursor(cursorFor(p));
}

void applyStacking(const Control& control, QWidget* widget) {
    if (!widget || control.zOrder() == control.serial()) return;
    std::vector<std::pair<int, QWidget*>> order;
    FormWindow* window = nullptr;
    for (QWidget* p = widget; p && !window; p = p->parentWidget()) window = dynamic_cast<FormWindow*>(p);
    for (Control* c : control.form().controls()) {
        if (c->parent() != control.parent()) continue;
        QWidget* w = window ? window->widgetOf(c) : nullptr;
        if (w && w->parentWidget() == widget->parentWidget()) order.push_back({c->zOrder(), w});
    }
    std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [z, w] : order) w->raise();
}

}  // namespace forms::qt
