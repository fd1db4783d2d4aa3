// An image viewer control: an image file shown at a zoom, with rulers in millimetres along the top
// and left edges and a selection frame in image pixels that the user drags (or moves, when the
// frame has a fixed size). Everything lives in the model, so screens and tests work without a
// window; the Qt view draws it and turns mouse drags into the same calls.
//
//   forms::ImageView IkDisp1{*this, "IkDisp1"};
//   IkDisp1.setImage(path, {2000, 1000}, 200, 200);   // size and resolution from the imaging layer
//   IkDisp1.setZoom(36);  IkDisp1.setRulers(true);
//   IkDisp1.setSelection({429, 606, 1142, 788});      // image pixels
//   IkDisp1.dragSelection(10, 10, 200, 150);          // a user's drag, in view pixels
#pragma once

#include "platform/forms/backend.h"
#include "platform/forms/controls.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace forms {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect& o) const = default;
};

class ImageView : public Picture {
public:
    ImageView(Form& form, std::string name, int index = -1);
    const char* typeName() const override { return "IkDisp"; }

    // The image shown (a file the imaging layer read): its size in pixels and resolution in dpi.
    void setImage(const std::string& path, PictureSize size, double dpiX, double dpiY);
    void clearImage();
    bool hasImage() const { return size_.width > 0 && size_.height > 0; }
    PictureSize imageSize() const { return size_; }
    double dpiX() const { return dpiX_; }
    double dpiY() const { return dpiY_; }

    // Zoom in percent (1 ... 1600); fit: the zoom that shows the whole image in the view's size.
    double zoom() const { return zoom_; }
    void setZoom(double percent);
    bool fitToView() const { return fit_; }
    void setFitToView(bool on);
    // The zoom fit uses for a view of that many pixels (rulers taken off).
    double fitZoom(int viewWidth, int viewHeight) const;
    // The zoom in effect for the control's own size.
    double effectiveZoom() const;

    bool rulers() const { return rulers_; }
    void setRulers(bool on);
    // Width of a ruler band in view pixels (0 without rulers).
    int rulerBand() const { return rulers_ ? kRulerBand : 0; }
    // Millimetres of an image pixel count at the image's resolution (96 dpi when it has none).
    double pixelsToMm(double pixels, bool vertical = false) const;

    // The view's scroll position: image pixel at the view's top-left (right of and below the rulers).
    int scrollX() const { return scrollX_; }
    int scrollY() const { return scrollY_; }
    void scrollTo(int imageX, int imageY);

    // A view pixel (from the control's top-left, rulers included) as an image pixel; nullopt over a
    // ruler. Points beyond the image are given as they fall (negative or past the edges).
    std::optional<std::pair<int, int>> imagePointAt(int viewX, int viewY) const;

    // The selection frame in image pixels; it may reach past the image's edges (a crop then takes
    // white there). A fixed size keeps width and height: the user moves the frame, never sizes it.
    const std::optional<PixelRect>& selection() const { return selection_; }
    void setSelection(std::optional<PixelRect> r);
    bool fixedSelectionSize() const { return fixedSize_; }
    void setFixedSelectionSize(bool on) { fixedSize_ = on; }
    // A user's drag from one view pixel to another: draws a new frame, or with a fixed size moves
    // the frame by the drag's distance. Fires onSelectionChange.
    void dragSelection(int fromViewX, int fromViewY, int toViewX, int toViewY);

    // A user's click at a view pixel: fires onImageClick with the image pixel under it (not over a
    // ruler).
    void clickAt(int viewX, int viewY);

    std::function<void()> onSelectionChange;
    std::function<void(int imageX, int imageY)> onImageClick;

    static constexpr int kRulerBand = 20;

private:
    PictureSize size_;
    double dpiX_ = 0, dpiY_ = 0;
    double zoom_ = 100;
    bool fit_ = false;
    bool rulers_ = false;
    int scrollX_ = 0, scrollY_ = 0;
    std::optional<PixelRect> selection_;
    bool fixedSize_ = false;
};

}  // namespace forms
