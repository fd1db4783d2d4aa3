// The pages of a preview job and the view state of the preview surface (zoom, shown page).
// Qt-free: the preview screen drives it; PreviewSurface (preview_surface.h) paints it.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <utility>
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
    void renderPage(PageImage&& page);
    void endDocument() { open_ = false; }
    bool documentOpen() const { return open_; }

    // The pages made so far (a run still making its pages adds to them, see `more`).
    int pageCount() const { return int(pages_.size()); }
    // A page (1-based; std::out_of_range beyond them), as it was drawn. The reference stays valid
    // until the pages change or several other pages have been asked for.
    const PageImage& page(int number) const;

    // A run whose pages are shown before it has made them all: `more` makes the next few pages (the
    // next land's) and answers whether there are still more to make; the preview asks for them as
    // they come into view, and between the user's moves. Left unset, the document is whole.
    std::function<bool()> more;
    bool whole() const { return !more; }
    // Makes the next pages of the run; false when the document is whole (a call made while the run
    // is making pages, from the events it lets through, makes none).
    bool makeMore();
    // Makes pages until there are `count` of them (or the document is whole); the whole document.
    void makeUpTo(int count);
    void makeAll() { makeUpTo(1 << 30); }
    // While the preview is on screen the run's page set-up leaves the user's zoom alone.
    bool viewing = false;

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
    // The pages up to `to` are made first.
    void printRange(int from, int to, int copies, const std::function<std::unique_ptr<Device>()>& open);

    // Called after every change of pages or view, so a surface on screen can repaint (a page added
    // beyond those in view changes nothing on screen); `grown` after each makeMore.
    std::function<void()> changed;
    std::function<void()> grown;

private:
    void notify() { if (changed) changed(); }
    // The pages are kept as their set-up and the numbers of their drawing commands in the
    // document's store of commands, where each different command is once: a form's rules and
    // captions, alike on every page of the form, take their room once for the whole document.
    struct StoredPage {
        PageSetup setup;
        std::vector<std::uint32_t> commands;
    };
    std::uint32_t keep(DrawCmd&& command);
    void store(StoredPage& into, PageImage&& page);
    void forgetMade(int number) const;
    std::vector<StoredPage> pages_;
    std::vector<DrawCmd> commands_;
    // The last command kept of each hash (an open table, a power of two long, at most half full:
    // one block, where a node a hash would lie scattered among the pages' own room), and for each
    // command the one kept before it with its hash.
    struct HashSlot {
        std::uint64_t hash = 0;
        std::uint32_t last = ~std::uint32_t(0);  // none: the slot is free
    };
    std::vector<HashSlot> byHash_;
    std::size_t hashesUsed_ = 0;
    HashSlot& slotOf(std::uint64_t hash);
    std::vector<std::uint32_t> sameHash_;
    // The pages lately asked for, drawn out whole (page() hands out references to them).
    mutable std::list<std::pair<int, PageImage>> made_;
    bool making_ = false;
    int previewPage_ = 1;
    int zoom_ = 100;
    int zoomMode_ = ZoomWholePage;
    bool open_ = false;
};

}  // namespace report
