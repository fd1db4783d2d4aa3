/*
 * Paints the model's image, selection frame and rulers, and passes left-button clicks and drags on
 * to the model. Zoom, scroll and selection stay in the model; the widget keeps only the decoded
 * image with its path and the state of the current drag. A press records the start point and
 * selection that the later move and release work from. The model receives points in widget
 * coordinates, ruler band included.
 */
#include "platform/forms/qt/image_view_widget.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace forms::qt {

ImageViewWidget::ImageViewWidget(ImageView& view, QWidget* parent) : QWidget(parent), view_(&view) {
    setMouseTracking(false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(pal);
    refresh();
}

void ImageViewWidget::refresh() {
    if (!view_) return;
    // Compared by path alone, so repeated calls with the same path don't decode again. An empty
    // path or a failed read leaves a null image, which paintEvent skips.
    if (view_->imagePath() != shownPath_) {
        shownPath_ = view_->imagePath();
        image_ = QImage();
        if (!shownPath_.empty()) {
            QImageReader reader(QString::fromStdString(shownPath_));
            reader.setAutoTransform(false);
            image_ = reader.read();
        }
    }
    update();
}

void ImageViewWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!view_) return;
    const int band = view_->rulerBand();
    const double scale = view_->effectiveZoom() / 100;
    // Where image pixel (0, 0) lands in the widget. Scroll counts image pixels, so it is scaled:
    // band 20, scroll 100 at 50% gives 20 - 50 = -30.
    const QPointF origin(band - view_->scrollX() * scale, band - view_->scrollY() * scale);
    p.save();
    p.setClipRect(QRect(band, band, width() - band, height() - band));
    if (!image_.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, scale < 1);
        p.drawImage(QRectF(origin, QSizeF(image_.width() * scale, image_.height() * scale)), image_);
    }
    if (const auto& sel = view_->selection()) {
        QPen pen(QColor(255, 0, 0), 2, Qt::DashLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(origin.x() + sel->x * scale, origin.y() + sel->y * scale, sel->width * scale, sel->height * scale));
    }
    p.restore();
    if (band == 0) return;
    // Rulers: a tick every millimetre that is far enough apart, a longer one with its number every 10 mm.
    p.fillRect(QRect(0, 0, width(), band), QColor(240, 240, 240));
    p.fillRect(QRect(0, 0, band, height()), QColor(240, 240, 240));
    p.setPen(QColor(60, 60, 60));
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    auto ruler = [&](bool vertical) {
        const double dpi = (vertical ? view_->dpiY() : view_->dpiX()) > 0 ? (vertical ? view_->dpiY() : view_->dpiX()) : 96;
        const double pxPerMm = dpi / 25.4 * scale;
        if (pxPerMm <= 0) return;
        // 96 dpi at 100% gives about 3.78 px per mm: below 4, so ticks stand 5 mm apart.
        const int step = pxPerMm >= 4 ? 1 : pxPerMm >= 0.8 ? 5 : 10;
        const double start = view_->pixelsToMm(vertical ? view_->scrollY() : view_->scrollX(), vertical);
        const int length = vertical ? height() : width();
        // Starts at the first multiple of step not before the scroll position: start 12.3 with
        // step 5 gives 15. The loop ends only because pxPerMm is positive here.
        for (int mm = static_cast<int>(std::ceil(start / step)) * step;; mm += step) {
            const double at = band + (mm - start) * pxPerMm;
            if (at > length) break;
            const int tick = mm % 10 == 0 ? band / 2 : band / 4;
            if (vertical) p.drawLine(QPointF(band - tick, at), QPointF(band, at));
            else p.drawLine(QPointF(at, band - tick), QPointF(at, band));
            // Numbers are centimetres; when 10 mm take less than 24 px, only every 50 mm gets one.
            if (mm % 10 == 0 && (pxPerMm * 10 >= 24 || mm % 50 == 0)) {
                if (vertical) p.drawText(QPointF(1, at + 9), QString::number(mm / 10));
                else p.drawText(QPointF(at + 2, 9), QString::number(mm / 10));
            }
        }
    };
    ruler(false);
    ruler(true);
}

void ImageViewWidget::mousePressEvent(QMouseEvent* e) {
    if (!view_ || e->button() != Qt::LeftButton || !view_->enabled()) return QWidget::mousePressEvent(e);
    dragging_ = true;
    dragFrom_ = e->position().toPoint();
    before_ = view_->selection();
}

void ImageViewWidget::mouseMoveEvent(QMouseEvent* e) {
    if (!view_ || !dragging_) return QWidget::mouseMoveEvent(e);
    // Each move restarts from the frame as it was at the press, so a moved fixed frame follows the pointer.
    if (view_->fixedSelectionSize()) view_->setSelection(before_);
    const QPoint to = e->position().toPoint();
    // Exceptions must not pass through Qt's event dispatch; a failed drag ends here, and its
    // release is then neither click nor drag.
    try {
        view_->dragSelection(dragFrom_.x(), dragFrom_.y(), to.x(), to.y());
    } catch (...) {
        dragging_ = false;
    }
}

void ImageViewWidget::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint to = e->position().toPoint();
    // An offset of (2, 1) is still a click, (2, 2) a drag.
    if (dragging_ && (to - dragFrom_).manhattanLength() < 4) {
        // A click, not a drag: the frame stays as it was and the screen hears of the point.
        dragging_ = false;
        view_->setSelection(before_);
        try {
            view_->clickAt(to.x(), to.y());
        } catch (...) {
        }
        return QWidget::mouseReleaseEvent(e);
    }
    // Takes the frame to the release point; dragging_ must still be set for this.
    if (dragging_) mouseMoveEvent(e);
    dragging_ = false;
    QWidget::mouseReleaseEvent(e);
}

}  // namespace forms::qt
