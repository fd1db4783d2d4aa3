/*
 * Keeps the zoom, scroll position and selection frame of a shown image and converts view pixels
 * into image pixels. imagePointAt holds that conversion, built from the scroll position, the ruler
 * band and effectiveZoom; dragSelection and clickAt both go through it, so a change there shifts
 * frames and clicks alike. The zoom, ruler and scroll setters store their value before they
 * notify.
 */
#include "platform/forms/form.h"
#include "platform/forms/image_view.h"

#include <algorithm>
#include <cmath>

namespace forms {

ImageView::ImageView(Form& form, std::string name, int index) : Picture(form, std::move(name), index) {}

void ImageView::setImage(const std::string& path, PictureSize size, double dpiX, double dpiY) {
    size_ = size;
    dpiX_ = dpiX;
    dpiY_ = dpiY;
    scrollX_ = scrollY_ = 0;
    setImagePath(path);
}

void ImageView::clearImage() {
    size_ = {};
    selection_.reset();
    scrollX_ = scrollY_ = 0;
    setImagePath({});
}

void ImageView::setZoom(double percent) {
    zoom_ = std::clamp(percent, 1.0, 1600.0);
    // An explicit zoom ends fit mode; otherwise effectiveZoom would go on ignoring zoom_.
    fit_ = false;
    notify(Prop::Value);
}

void ImageView::setFitToView(bool on) {
    fit_ = on;
    notify(Prop::Value);
}

double ImageView::fitZoom(int viewWidth, int viewHeight) const {
    if (!hasImage()) return 100;
    // At least one pixel is left after the ruler band comes off. With rulers, a 420 x 320 view
    // leaves 400 x 300, so a 2000 x 1000 image fits at min(0.2, 0.3) * 100 = 20 percent.
    const double w = std::max(1, viewWidth - rulerBand()), h = std::max(1, viewHeight - rulerBand());
    return std::clamp(std::min(w / size_.width, h / size_.height) * 100, 1.0, 1600.0);
}

double ImageView::effectiveZoom() const {
    if (!fit_) return zoom_;
    return fitZoom(geometry().width / 15, geometry().height / 15);
}

void ImageView::setRulers(bool on) {
    rulers_ = on;
    notify(Prop::Value);
}

double ImageView::pixelsToMm(double pixels, bool vertical) const {
    double dpi = vertical ? dpiY_ : dpiX_;
    if (dpi <= 0) dpi = 96;
    return pixels / dpi * 25.4;
}

void ImageView::scrollTo(int imageX, int imageY) {
    // Without an image size_.width - 1 is -1; std::clamp needs an upper bound no lower than 0.
    scrollX_ = std::clamp(imageX, 0, std::max(0, size_.width - 1));
    scrollY_ = std::clamp(imageY, 0, std::max(0, size_.height - 1));
    notify(Prop::Value);
}

std::optional<std::pair<int, int>> ImageView::imagePointAt(int viewX, int viewY) const {
    const int band = rulerBand();
    if (viewX < band || viewY < band) return std::nullopt;
    const double scale = effectiveZoom() / 100;
    // At 50 percent with rulers and scrollX_ 100, view x 70 gives 100 + 50 / 0.5 = 200.
    return std::pair{scrollX_ + static_cast<int>(std::floor((viewX - band) / scale)),
                     scrollY_ + static_cast<int>(std::floor((viewY - band) / scale))};
}

void ImageView::setSelection(std::optional<PixelRect> r) {
    if (r && (r->width <= 0 || r->height <= 0)) r.reset();
    // Setting the same frame again neither redraws nor fires onSelectionChange.
    if (selection_ == r) return;
    selection_ = r;
    notify(Prop::Value);
    fire(onSelectionChange);
}

void ImageView::dragSelection(int fromViewX, int fromViewY, int toViewX, int toViewY) {
    requireUsable("drag a frame on");
    const int band = rulerBand();
    // Ends over a ruler are pulled to the band's edge, where imagePointAt would otherwise return
    // nullopt.
    auto from = imagePointAt(std::max(fromViewX, band), std::max(fromViewY, band));
    auto to = imagePointAt(std::max(toViewX, band), std::max(toViewY, band));
    if (!from || !to) return;
    // With a fixed size but no frame yet, the drag falls through and draws one.
    if (fixedSize_ && selection_) {
        PixelRect r = *selection_;
        r.x += to->first - from->first;
        r.y += to->second - from->second;
        setSelection(r);
        return;
    }
    const int x1 = std::min(from->first, to->first), x2 = std::max(from->first, to->first);
    const int y1 = std::min(from->second, to->second), y2 = std::max(from->second, to->second);
    // A drag without width or height ends up clearing the selection, because setSelection drops
    // empty frames.
    setSelection(PixelRect{x1, y1, x2 - x1, y2 - y1});
}

void ImageView::clickAt(int viewX, int viewY) {
    requireUsable("click on");
    const auto at = imagePointAt(viewX, viewY);
    if (at && onImageClick) form().dispatch([&] { onImageClick(at->first, at->second); });
}

}  // namespace forms
