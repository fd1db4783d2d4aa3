/*
 * Paints the document's current page, or two side by side, and repaints when the document calls
 * the callback set here. Each paint derives a scale per axis from the zoom mode, places the pages
 * and leaves their content to renderPage; the wheel only moves an offset that the next paint
 * applies.
 */
#include "platform/report/preview_surface.h"

#include <QPainter>
#include <QWheelEvent>

#include "platform/report/preview.h"
#include "platform/report/render.h"

namespace report {

PreviewSurface::PreviewSurface(std::shared_ptr<PreviewDocument> document, QWidget* parent)
    : QWidget(parent), doc_(std::move(document)) {
    setAutoFillBackground(false);
    doc_->changed = [this] { update(); };
}

// The document can outlive this widget and its callback captures this, so the callback is cleared
// here.
PreviewSurface::~PreviewSurface() { doc_->changed = nullptr; }

QSize PreviewSurface::sizeHint() const {
    // 210 x 297 mm at the screen's dots per inch, with a little room around the page.
    const double dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    // At 96 dpi this gives 817 x 1146; the 24 is paintEvent's 12-pixel margin on both sides.
    return QSize(static_cast<int>(210 / 25.4 * dpi) + 24, static_cast<int>(297 / 25.4 * dpi) + 24);
}

void PreviewSurface::wheelEvent(QWheelEvent* event) {
    scrollY_ = std::max(0.0, scrollY_ - event->angleDelta().y());
    update();
}

void PreviewSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    if (doc_->pageCount() == 0) return;
    const int margin = 12;
    const double screenUnit = logicalDpiX() / 2540.0;  // pixels per 1/100 mm at 100 %
    auto pageSize = [](const PageImage& pg) { return QSizeF(pg.setup.paperWidth(), pg.setup.paperHeight()); };
    const int first = doc_->previewPage();
    // With five pages, first 4 shows pages 4 and 5, while first 5 shows one page across the full
    // width.
    const int count = (doc_->zoomMode() == PreviewDocument::ZoomTwoPages && first < doc_->pageCount()) ? 2 : 1;
    const QSizeF size = pageSize(doc_->page(first));
    const double availW = std::max(1, width() - 2 * margin) / double(count);
    const double availH = std::max(1, height() - 2 * margin);
    double kx = screenUnit * doc_->zoom() / 100.0, ky = kx;
    switch (doc_->zoomMode()) {
    case PreviewDocument::ZoomPageWidth:
    case PreviewDocument::ZoomStretchWidth:
        kx = ky = (availW - margin) / size.width();
        break;
    case PreviewDocument::ZoomTwoPages:
    case PreviewDocument::ZoomWholePage:
        kx = ky = std::min((availW - margin) / size.width(), availH / size.height());
        break;
    case PreviewDocument::ZoomStretchPage:
        kx = (availW - margin) / size.width();
        ky = availH / size.height();
        break;
    default:
        break;
    }
    for (int i = 0; i < count; ++i) {
        const PageImage& pg = doc_->page(first + i);
        const QSizeF s = pageSize(pg);
        const double w = s.width() * kx, h = s.height() * ky;
        const double x = count == 1 ? std::max<double>(margin, (width() - w) / 2) : margin + i * (availW);
        // Only a page taller than the room scrolls, at most until its foot meets the bottom
        // margin: h 1100 in availH 600 stops at 500.
        const double y = margin - (h > availH ? std::min(scrollY_, h - availH) : 0);
        p.fillRect(QRectF(x + 4, y + 4, w, h), QColor(60, 60, 60));
        p.fillRect(QRectF(x, y, w, h), Qt::white);
        p.save();
        p.translate(x, y);
        p.setClipRect(QRectF(0, 0, w, h));
        // renderPage scales both axes by kx, so this factor brings the height to ky; it differs
        // from 1 only in ZoomStretchPage.
        p.scale(1.0, ky / kx);
        renderPage(p, pg, kx);
        p.restore();
    }
}

}  // namespace report
