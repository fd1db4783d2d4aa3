/*
 * Keeps the state of the figures on a form and turns it into DrawOp records. Setters bring a value
 * into its range, store it and call notify(Prop::State); Line::setPoints goes through setGeometry
 * instead. drawing() picks one container's visible figures, sorts them back to front and asks each
 * for its drawOp(). The records are built afresh on each call and hold a plain pointer to their
 * control, so they must not outlive it.
 */
#include "platform/forms/shapes.h"

#include <algorithm>
#include <cstdlib>

#include "platform/forms/form.h"

namespace forms {

Shape::Shape(Form& form, std::string name, int index) : Control(form, ControlKind::Shape, std::move(name), index) {
    setTabStop(false);
}

void Shape::setShape(int kind) {
    // A kind outside the enum goes to the nearest end (9 becomes 5, -1 becomes 0), so drawOp()
    // needs no branch for unknown kinds.
    shape_ = std::clamp(kind, 0, 5);
    notify(Prop::State);
}
void Shape::setBorderStyle(int style) {
    borderStyle_ = std::clamp(style, 0, 6);
    notify(Prop::State);
}
void Shape::setBorderWidth(int pixels) {
    borderWidth_ = std::max(1, pixels);
    notify(Prop::State);
}
void Shape::setBorderColor(Color c) {
    borderColor_ = c;
    notify(Prop::State);
}
void Shape::setFillStyle(int style) {
    fillStyle_ = std::clamp(style, 0, 7);
    notify(Prop::State);
}
void Shape::setFillColor(Color c) {
    fillColor_ = c;
    notify(Prop::State);
}
void Shape::setBackStyle(int style) {
    // Any non-zero number counts as opaque: -1 is stored as 1.
    backStyle_ = style == 0 ? 0 : 1;
    notify(Prop::State);
}

DrawOp Shape::drawOp() const {
    DrawOp op;
    op.control = this;
    const Twips& g = geometry();
    int left = g.left, top = g.top, w = g.width, h = g.height;
    const bool square = shape_ == vbShapeSquare || shape_ == vbShapeCircle || shape_ == vbShapeRoundedSquare;
    if (square) {
        const int side = std::min(w, h);
        // Half of the surplus goes to each side: a circle in a box 300 wide and 100 high at left 0
        // has side 100 and runs from 100 to 200.
        left += (w - side) / 2;
        top += (h - side) / 2;
        w = h = side;
    }
    op.kind = (shape_ == vbShapeOval || shape_ == vbShapeCircle)                            ? DrawOp::Ellipse
              : (shape_ == vbShapeRoundedRectangle || shape_ == vbShapeRoundedSquare) ? DrawOp::RoundedRectangle
                                                                                        : DrawOp::Rectangle;
    op.x1 = left;
    op.y1 = top;
    op.x2 = left + w;
    op.y2 = top + h;
    // Uses the box after squaring: 1200 by 600 gives 100, a rounded square in the same box also
    // 600 / 6 = 100.
    op.cornerRadius = op.kind == DrawOp::RoundedRectangle ? std::min(w, h) / 6 : 0;
    op.borderStyle = borderStyle_;
    op.borderWidth = borderWidth_;
    op.borderColor = borderColor_;
    op.fillStyle = fillStyle_;
    op.fillColor = fillColor_;
    op.opaque = backStyle_ == 1;
    // kDefaultColor is a marker, not a colour to paint; white replaces it here so that a backend
    // gets a real colour.
    op.backColor = backColor() == kDefaultColor ? 0xFFFFFF : backColor();
    return op;
}

Line::Line(Form& form, std::string name, int index) : Control(form, ControlKind::Line, std::move(name), index) {
    setTabStop(false);
}

void Line::setPoints(int x1, int y1, int x2, int y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    // From here on drawOp() uses the end points. The bounding box alone loses the slope:
    // (0,0)-(100,100) and (0,100)-(100,0) have the same box.
    placed_ = true;
    setGeometry(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
}
void Line::setBorderStyle(int style) {
    borderStyle_ = std::clamp(style, 0, 6);
    notify(Prop::State);
}
void Line::setBorderWidth(int pixels) {
    borderWidth_ = std::max(1, pixels);
    notify(Prop::State);
}
void Line::setBorderColor(Color c) {
    borderColor_ = c;
    notify(Prop::State);
}

DrawOp Line::drawOp() const {
    DrawOp op;
    op.kind = DrawOp::Segment;
    op.control = this;
    if (placed_) {
        op.x1 = x1_;
        op.y1 = y1_;
        op.x2 = x2_;
        op.y2 = y2_;
    } else {
        const Twips& g = geometry();
        op.x1 = g.left;
        op.x2 = g.left + g.width;
        // With top 100 and height 31 the rule lies at 115; the division drops the fraction.
        op.y1 = op.y2 = g.top + g.height / 2;
    }
    op.borderStyle = borderStyle_;
    op.borderWidth = borderWidth_;
    op.borderColor = borderColor_;
    return op;
}

std::vector<DrawOp> drawing(const Form& form, const Control* container) {
    std::vector<const Control*> figures;
    for (const Control* c : form.controls())
        if (c->parent() == container && (c->kind() == ControlKind::Shape || c->kind() == ControlKind::Line) &&
            c->visibleOnForm())
            figures.push_back(c);
    // The serial breaks ties in z-order, so overlapping figures keep one fixed order whatever
    // order controls() lists them in.
    std::stable_sort(figures.begin(), figures.end(), [](const Control* a, const Control* b) {
        return a->zOrder() != b->zOrder() ? a->zOrder() < b->zOrder() : a->serial() < b->serial();
    });
    std::vector<DrawOp> out;
    // The casts rely on the filter above, which lets in Shape and Line only; a further kind needs
    // its own branch here.
    for (const Control* c : figures)
        out.push_back(c->kind() == ControlKind::Shape ? static_cast<const Shape*>(c)->drawOp()
                                                      : static_cast<const Line*>(c)->drawOp());
    return out;
}

}  // namespace forms
