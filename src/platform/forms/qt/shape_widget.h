// Shapes and lines on screen: a transparent widget that paints its control's DrawOp.
#pragma once

#include <QWidget>

#include "platform/forms/shapes.h"

class QPainter;

namespace forms::qt {

// Paints a figure; `origin` is where (0, 0) twips of its container lies in the painter.
void paintDrawOp(QPainter& p, const DrawOp& op, QPoint origin);

class ShapeWidget : public QWidget {
public:
    ShapeWidget(const Control& control, QWidget* parent);
    void forget() { control_ = nullptr; }
    // Follows the control's figure: place (for figures placed in twips) and repaint.
    void refresh();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    DrawOp op() const;
    const Control* control_;
};

}  // namespace forms::qt
