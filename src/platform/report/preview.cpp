#include "platform/report/preview.h"

#include <algorithm>

namespace report {

void PreviewDocument::startDocument() {
    pages_.assign(1, PageImage{});
    previewPage_ = 1;
    open_ = true;
    notify();
}

void PreviewDocument::newPage() {
    pages_.push_back(PageImage{});
    open_ = true;
    if (pageCount() <= previewPage_ + 1) notify();
}

void PreviewDocument::renderPage(const PageImage& page) {
    if (pages_.empty()) pages_.push_back(PageImage{});
    auto& target = pages_.back();
    if (target.commands.empty()) {
        target = page;
    } else {
        // A second page drawn into the same page overprints it, as on paper.
        target.commands.insert(target.commands.end(), page.commands.begin(), page.commands.end());
    }
    // Only the pages in view (the shown one and the one beside it) are painted again.
    if (pageCount() <= previewPage_ + 1) notify();
}

bool PreviewDocument::makeMore() {
    if (!more || making_) return false;
    making_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{making_};
    const bool again = more();
    if (!again) more = nullptr;
    if (grown) grown();
    return true;
}

void PreviewDocument::makeUpTo(int count) {
    while (pageCount() < count && more && makeMore()) {
    }
}

void PreviewDocument::setPreviewPage(int number) {
    previewPage_ = std::clamp(number, 1, std::max(1, pageCount()));
    notify();
}

void PreviewDocument::setZoom(int percent) {
    zoom_ = std::clamp(percent, kMinZoom, kMaxZoom);
    notify();
}

void PreviewDocument::setZoomMode(int mode) {
    if (mode < 0 || mode > 5) return;
    zoomMode_ = mode;
    notify();
}

void PreviewDocument::printRange(int from, int to, int copies,
                                 const std::function<std::unique_ptr<Device>()>& open) {
    makeUpTo(to);
    if (pages_.empty()) return;
    from = std::clamp(from, 1, pageCount());
    to = std::clamp(to, from, pageCount());
    auto device = open();
    for (int c = 0; c < std::max(1, copies); ++c)
        for (int i = from; i <= to; ++i) device->outputPage(pages_[i - 1]);
    device->finish();
}

}  // namespace report
