/*
 * Turns a control's figure, measured in twips, into pen and brush settings and draws it with
 * QPainter. ShapeWidget fetches a fresh DrawOp from its control for each refresh and each paint,
 * so it holds no copy that could go stale. A widget outside any layout is sized around its figure
 * and paints in its container's coordinates; one in a layout stretches the figure to its own size.
 * After forget() the control pointer is null, and refreshing or painting does nothing.
 */
#include "platform/forms/qt/shape_widget.h"

#include <algorithm>

#include <QLayout>
#include <QPainter>

#include "platform/forms/qt/convert.h"

namespace forms::qt {

namespace {

Qt::PenStyle penStyle(int border) {
    switch (border) {
    case vbTransparent: return Qt::NoPen;
    case vbBSDash: return Qt::DashLine;
    case vbBSDot: return Qt::DotLine;
    case vbBSDashDot: return Qt::DashDotLine;
    case vbBSDashDotDot: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

// Any other style gives no brush, so the interior keeps whatever was painted before it.
Qt::BrushStyle brushStyle(int fill) {
    switch (fill) {
    case vbFSSolid: return Qt::SolidPattern;
    case vbHorizontalLine: return Qt::HorPattern;
    case vbVerticalLine: return Qt::VerPattern;
    case vbUpwardDiagonal: return Qt::BDiagPattern;
    case vbDownwardDiagonal: return Qt::FDiagPattern;
    case vbCross: return Qt::CrossPattern;
    case vbDiagonalCross: return Qt::DiagCrossPattern;
    default: return Qt::NoBrush;
    }
}

// Enough room around a figure for its pen.
int margin(const DrawOp& op) { return op.borderWidth / 2 + 1; }

}  // namespace

void paintDrawOp(QPainter& p, const DrawOp& op, QPoint origin) {
    p.save();
    // Smoothing is left off for plain rectangles and segments, whose edges would otherwise blur
    // across neighbouring pixels.
    p.setRenderHint(QPainter::Antialiasing, op.kind != DrawOp::Rectangle && op.kind != DrawOp::Segment);
    QPen pen(toQColor(op.borderColor));
    pen.setStyle(penStyle(op.borderStyle));
    pen.setWidth(op.borderWidth);
    p.setPen(pen);
    // 15 twips make one pixel, kept fractional: 100 twips lie 6.67 pixels from the origin.
    const QPointF a(origin.x() + op.x1 / 15.0, origin.y() + op.y1 / 15.0);
    const QPointF b(origin.x() + op.x2 / 15.0, origin.y() + op.y2 / 15.0);
    if (op.kind == DrawOp::Segment) {
        p.drawLine(a, b);
        p.restore();
        return;
    }
    QRectF box(a, b);
    // An inside-solid border stays within the box; the others centre on its edge.
    if (op.borderStyle == vbBSInsideSolid) box.adjust(op.borderWidth / 2.0, op.borderWidth / 2.0, -op.borderWidth / 2.0,
                                                    -op.borderWidth / 2.0);
    auto draw = [&] {
        if (op.kind == DrawOp::Ellipse) p.drawEllipse(box);
        else if (op.kind == DrawOp::RoundedRectangle) p.drawRoundedRect(box, op.cornerRadius / 15.0, op.cornerRadius / 15.0);
        else p.drawRect(box);
    };
    // The back colour goes down first and without a pen, so it shows through the gaps of a hatched
    // fill; the inner save and restore bring the border pen back for the second draw.
    if (op.opaque) {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(toQColor(op.backColor));
        draw();
        p.restore();
    }
    p.setBrush(QBrush(toQColor(op.fillColor), brushStyle(op.fillStyle)));
    draw();
    p.restore();
}

ShapeWidget::ShapeWidget(const Control& control, QWidget* parent) : QWidget(parent), control_(&control) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

DrawOp ShapeWidget::op() const {
    if (!control_) return {};
    // Any kind but Shape is cast to Line unchecked, so the widget must be built only for these
    // two.
    return control_->kind() == ControlKind::Shape ? static_cast<const Shape*>(control_)->drawOp()
                                                  : static_cast<const Line*>(control_)->drawOp();
}

QSize ShapeWidget::sizeHint() const {
    const Twips& g = control_ ? control_->geometry() : Twips{};
    return {std::max(px(g.width), 8), std::max(px(g.height), 3)};
}

void ShapeWidget::refresh() {
    if (!control_) return;
    const DrawOp o = op();
    const Twips& g = control_->geometry();
    const bool placed = !parentWidget() || !parentWidget()->layout() || parentWidget()->layout()->indexOf(this) < 0;
    if (placed && (g.width > 0 || g.height > 0)) {
        // Free placement: the widget covers the figure and its pen.
        const int m = margin(o);
        // A line may run in either direction, hence the minimum and the absolute difference. With
        // a border of 3 the margin is 3 / 2 + 1 = 2, so a figure 40 pixels wide gets a widget of
        // 45.
        setGeometry(px(std::min(o.x1, o.x2)) - m, px(std::min(o.y1, o.y2)) - m, px(std::abs(o.x2 - o.x1)) + 2 * m + 1,
                    px(std::abs(o.y2 - o.y1)) + 2 * m + 1);
    }
    update();
}

void ShapeWidget::paintEvent(QPaintEvent*) {
    if (!control_) return;
    QPainter p(this);
    DrawOp o = op();
    const bool placed = !parentWidget() || !parentWidget()->layout() || parentWidget()->layout()->indexOf(this) < 0;
    if (placed) {
        // Twips of the container, moved to this widget's corner.
        paintDrawOp(p, o, QPoint(-x(), -y()));
        return;
    }
    // In a layout row the figure fills the widget.
    const int m = margin(o);
    // The reverse of the sizing in refresh(): 45 pixels with a margin of 2 leave 40 for the
    // figure.
    const int w = twips(width() - 2 * m - 1), h = twips(height() - 2 * m - 1);
    if (o.kind == DrawOp::Segment) {
        // A segment here becomes a horizontal line at mid-height, whatever its own slope.
        o.x1 = 0;
        o.x2 = w;
        o.y1 = o.y2 = h / 2;
    } else {
        o.x1 = o.y1 = 0;
        o.x2 = w;
        o.y2 = h;
    }
    paintDrawOp(p, o, QPoint(m, m));
}

}  // namespace forms::qt
