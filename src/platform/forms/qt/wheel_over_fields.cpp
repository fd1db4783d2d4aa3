#include "platform/forms/qt/wheel_over_fields.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>

#include <cstdlib>

namespace forms::qt {

namespace {

bool turnsValue(const QWidget* w) {
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTabBar*>(w) ||
           (qobject_cast<const QAbstractSlider*>(w) && !qobject_cast<const QScrollBar*>(w));
}

// The widget whose value a wheel over `w` would turn: `w` or the one it is part of (a drop-down's
// line edit); none inside a list or grid, which scroll themselves.
QWidget* valueWidgetOf(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (turnsValue(w)) return w;
        if (w->isWindow() || qobject_cast<QAbstractScrollArea*>(w)) return nullptr;
    }
    return nullptr;
}

bool inPopup(const QWidget* w) { return (w->window()->windowFlags() & Qt::WindowType_Mask) == Qt::Popup; }

bool holdsFocus(const QWidget* w) {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == w || w->isAncestorOf(focus));
}

class WheelOverFields : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        switch (e->type()) {
        case QEvent::Polish:
            // The toolkit gives a drop-down or a spin box the focus as the wheel passes over it,
            // before anyone sees the wheel: only a click or the keys bring the focus.
            if ((w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus) w->setFocusPolicy(Qt::StrongFocus);
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A press in a pop-up (a drop-down's own list) leaves the drop-down clicked into.
            if (!inPopup(w)) clicked_ = valueWidgetOf(w);
            return false;
        case QEvent::FocusIn:
            // The focus gone elsewhere (by the keys, from code): entered again, it is not clicked into.
            if (clicked_ && w != clicked_ && !clicked_->isAncestorOf(w) && !inPopup(w)) clicked_ = nullptr;
            return false;
        case QEvent::Wheel: {
            QWidget* value = valueWidgetOf(w);
            if (!value || (value == clicked_ && holdsFocus(value))) return false;
            scrollAround(value, *static_cast<QWheelEvent*>(e));
            return true;
        }
        default: return false;
        }
    }

private:
    static void scrollAround(QWidget* value, const QWheelEvent& e) {
        const QPoint delta = e.angleDelta();
        const bool sideways = std::abs(delta.x()) > std::abs(delta.y());
        for (QWidget* p = value->parentWidget(); p; p = p->parentWidget()) {
            if (auto* area = qobject_cast<QAbstractScrollArea*>(p)) {
                QScrollBar* bar = sideways ? area->horizontalScrollBar() : area->verticalScrollBar();
                if (bar && bar->minimum() < bar->maximum()) {
                    QWheelEvent step(bar->mapFromGlobal(e.globalPosition()), e.globalPosition(), e.pixelDelta(), delta, e.buttons(),
                                     e.modifiers(), e.phase(), e.inverted(), e.source(), e.pointingDevice());
                    QCoreApplication::sendEvent(bar, &step);
                    if (step.isAccepted()) return;
                }
            }
            if (p->isWindow()) return;
        }
    }
    QPointer<QWidget> clicked_;
};

}  // namespace

void installWheelOverFields() {
    static QPointer<WheelOverFields> filter;
    if (filter || !qApp) return;
    filter = new WheelOverFields(qApp);
    qApp->installEventFilter(filter);
}

}  // namespace forms::qt
