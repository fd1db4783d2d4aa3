// The pages of a preview job and the view state of the preview surface (zoom, shown page).
// Qt-free: the preview screen drives it; PreviewSurface (preview_surface.h) paints it.
#pragma once

#include <functional>
#include <vector>

#include "platform/report/devices.h"
#include "platform/report/page.h"

namespace report {

class PreviewDocument {
public:
    // Zoom modes, as the preview's zoom-mode list orders them.
    enum ZoomMode { ZoomPercent = 0, ZoomPageWidth = 1, ZoomTwoPages = 2, ZoomWholePage = 3, ZoomStretchWidth = 4,
                    ZoomStretchPage = 5 };
    static constexpr int kMinZoom = 25;
    static constexpr int kMaxZoom = 400;

    // A new document with one empty page; the previous pages are dropped.
    void startDocument();
    // One more empty page; the next rendered page goes there.
    void newPage();
    // A finished page goes into the last opened page (a page is opened when none is).
    void renderPage(const PageImage& page);
    void endDocument() { open_ = false; }
    bool documentOpen() const { return open_; }

    int pageCount() const { return int(pages_.size()); }
    const PageImage& page(int number) const { return pages_.at(number - 1); }  // 1-based

    int previewPage() const { return previewPage_; }
    void setPreviewPage(int number);  // clamped to 1..pageCount

    int zoom() const { return zoom_; }
    void setZoom(int percent);         // clamped to kMinZoom..kMaxZoom
    int zoomMode() const { return zoomMode_; }
    void setZoomMode(int mode);        // 0..5; others are ignored

    // Set by the page set-up before a page is drawn: 0 portrait, 1 landscape; paper code.
    int orientation = 0;
    int paperSize = 9;
    bool previewOn = true;

    // Prints pages from..to (1-based, clamped) through the device that `open` makes; copies of the
    // whole range are repeated. Throws DeviceError.
    void printRange(int from, int to, int copies, const std::function<std::unique_ptr<Device>()>& open) const;

    // Called after every change of pages or view, so a surface on screen can repaint.
    std::function<void()> changed;

private:
    void notify() { if (changed) changed(); }
    std::vector<PageImage> pages_;
    int previewPage_ = 1;
    int zoom_ = 100;
    int zoomMode_ = ZoomWholePage;
    bool open_ = false;
};

}  // namespace report
