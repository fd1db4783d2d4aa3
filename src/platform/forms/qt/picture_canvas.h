// A picture on screen: its image (as a label shows it) with what the program drew on it through
// the picture's drawing methods painted over it, in the picture's user scale.
#pragma once

#include <QLabel>

#include "platform/forms/controls.h"

class QPainter;

namespace forms::qt {

// Paints the strokes of a picture onto a surface of `size` pixels (the picture's user scale
// stretched over it).
void paintPictureStrokes(QPainter& p, const Picture& picture, QSize size);

class PictureCanvas : public QLabel {
public:
    PictureCanvas(const Picture& picture, QWidget* parent);
    void forget() { picture_ = nullptr; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    const Picture* picture_;
};

}  // namespace forms::qt
