#include "platform/forms/qt/picture_canvas.h"

#include <QPainter>

#include <cmath>

#include "platform/forms/qt/convert.h"

namespace forms::qt {

namespace {

Qt::PenStyle strokePenStyle(int drawStyle) {
    switch (drawStyle) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

}  // namespace

void paintPictureStrokes(QPainter& p, const Picture& pic, QSize size) {
    if (pic.strokes().empty()) return;
    // User units to pixels: the scale spans the whole surface. Without a scale, units are twips.
    const double sw = pic.ScaleWidth(), sh = pic.ScaleHeight();
    const bool scaled = pic.hasUserScale() && sw != 0 && sh != 0;
    const double fx = scaled ? size.width() / sw : 1.0 / 15, fy = scaled ? size.height() / sh : 1.0 / 15;
    const double left = scaled ? pic.ScaleLeft() : 0, top = scaled ? pic.ScaleTop() : 0;
    auto at = [&](double x, double y) { return QPointF((x - left) * fx, (y - top) * fy); };
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PictureStroke& s : pic.strokes()) {
        QColor colour = toQColor(s.color);
        if (!colour.isValid()) colour = Qt::black;
        QPen pen(colour);
        pen.setWidth(s.width);
        // Broken lines are drawn only at width 1 (a wider one is solid), as the screens' drawings are designed.
        pen.setStyle(s.width > 1 && s.style >= 1 && s.style <= 4 ? Qt::SolidLine : strokePenStyle(s.style));
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Lines crisp (rules and grids stay sharp at one pixel); circles and text smooth.
        p.setRenderHint(QPainter::Antialiasing, s.kind != PictureStroke::Segment);
        switch (s.kind) {
        case PictureStroke::Segment: p.drawLine(at(s.x1, s.y1), at(s.x2, s.y2)); break;
        case PictureStroke::Circle: {
            const double r = std::abs(s.radius * fx);
            p.drawEllipse(at(s.x1, s.y1), r, r);
            break;
        }
        case PictureStroke::Text: {
            QFont f = uiFont(s.fontName, s.fontSize, s.fontBold);
            p.setFont(f);
            const QPointF tl = at(s.x1, s.y1);
            p.drawText(QPointF(tl.x(), tl.y() + QFontMetricsF(f).ascent()), qs(s.text));
            break;
        }
        }
    }
    p.restore();
}

PictureCanvas::PictureCanvas(const Picture& picture, QWidget* parent) : QLabel(parent), picture_(&picture) {
    // A picture shows its image from its top-left corner, where the program's drawing starts too.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void PictureCanvas::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    if (!picture_) return;
    QPainter p(this);
    paintPictureStrokes(p, *picture_, size());
}

}  // namespace forms::qt
