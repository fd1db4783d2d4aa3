// The image viewer on screen: the image at the model's zoom, rulers in millimetres, the selection
// frame; a drag with the left button becomes the model's dragSelection.
#pragma once

#include <QImage>
#include <QWidget>

#include "platform/forms/image_view.h"

namespace forms::qt {

class ImageViewWidget : public QWidget {
public:
    ImageViewWidget(ImageView& view, QWidget* parent);
    void forget() { view_ = nullptr; }
    // The model changed: reload the image when its file changed, repaint.
    void refresh();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    ImageView* view_;
    std::string shownPath_;
    QImage image_;
    QPoint dragFrom_;
    bool dragging_ = false;
    std::optional<PixelRect> before_;
};

}  // namespace forms::qt
