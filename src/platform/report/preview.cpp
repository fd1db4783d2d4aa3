/*
 * Keeps a document's pages as lists of numbers into one store of distinct drawing commands, and
 * draws a page out whole when it is asked for. A rendered page goes through renderPage, store and
 * keep, which finds equal commands by hash; page() goes the other way and keeps its latest results
 * in a short list. Changes to a page already drawn out must drop it from that list. Pages of an
 * unfinished run come from makeMore, which makeUpTo repeats and printRange relies on.
 */
#include "platform/report/preview.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <type_traits>
#include <variant>

namespace report {

namespace {

// Pages drawn out whole at a time: the two in view and a few the preview or a caller is reading.
constexpr std::size_t kMadePages = 8;

// One more value into a hash, mixed through (splitmix64's finaliser) so that commands a few
// hundredths of a millimetre apart fall far apart.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    std::uint64_t z = h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// The casts to 32 bits stop a negative coordinate from spreading its sign over the other half. For
// (1, 2, 3, 4) the result is 0x0003000100040002. Large values may overlap, which costs only an
// extra comparison in keep.
std::uint64_t place(int a, int b, int w, int h) {
    return (std::uint64_t(std::uint32_t(a)) << 32 | std::uint32_t(b)) ^
           (std::uint64_t(std::uint32_t(w)) << 48 | std::uint64_t(std::uint32_t(h)) << 16);
}

}  // namespace

// The seed is a value no variant index has, so texts start apart from the other kinds. Font and
// alignment are left out of the hash; keep compares them.
std::uint64_t hashOf(const TextCmd& t) {
    return mix(mix(std::variant_npos, place(t.x, t.y, t.w, t.h)), std::hash<std::string_view>{}(t.text));
}

std::uint64_t hashOf(const DrawCmd& c) {
    if (const auto* t = std::get_if<TextCmd>(&c)) return hashOf(*t);
    // Starting from the kind keeps a rectangle and an ellipse in the same box apart.
    std::uint64_t h = c.index();
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, LineCmd>) {
                h = mix(h, place(x.x1, x.y1, x.x2, x.y2));
            } else {
                h = mix(h, place(x.x, x.y, x.w, x.h));
                if constexpr (std::is_same_v<T, PictureCmd>) h = mix(h, std::hash<std::string_view>{}(x.file));
            }
        },
        c);
    return h;
}

// Gives the slot holding this hash, or the free one where the caller is to enter it. The reference
// lasts until the next call, which may move the table.
PreviewDocument::HashSlot& PreviewDocument::slotOf(std::uint64_t hash) {
    constexpr std::uint32_t kNone = ~std::uint32_t(0);
    // At least half the slots stay free, so the probing below always ends. The first call makes
    // 1024 slots; with 512 used, the next call doubles them.
    if ((hashesUsed_ + 1) * 2 > byHash_.size()) {
        std::vector<HashSlot> wider(std::max<std::size_t>(1024, byHash_.size() * 2));
        for (const HashSlot& s : byHash_) {
            if (s.last == kNone) continue;
            std::size_t i = s.hash & (wider.size() - 1);
            while (wider[i].last != kNone) i = (i + 1) & (wider.size() - 1);
            wider[i] = s;
        }
        byHash_ = std::move(wider);
    }
    const std::size_t mask = byHash_.size() - 1;
    std::size_t i = hash & mask;
    while (byHash_[i].last != kNone && byHash_[i].hash != hash) i = (i + 1) & mask;
    return byHash_[i];
}

std::uint32_t PreviewDocument::keep(DrawCmd&& command) {
    constexpr std::uint32_t kNone = ~std::uint32_t(0);
    const std::uint64_t h = hashOf(command);
    HashSlot& slot = slotOf(h);
    // Equal hashes don't prove equal commands, so the chain is walked: with commands 4 and 9 under
    // one hash, last is 9, sameHash_[9] is 4 and sameHash_[4] ends it.
    for (std::uint32_t n = slot.last; n != kNone; n = sameHash_[n])
        if (commands_[n] == command) return n;
    if (slot.last == kNone) {
        slot.hash = h;
        ++hashesUsed_;
    }
    commands_.push_back(std::move(command));
    const auto n = static_cast<std::uint32_t>(commands_.size() - 1);
    // Grows in step with commands_, as both are indexed by the same number.
    sameHash_.push_back(slot.last);
    slot.last = n;
    return n;
}

void PreviewDocument::store(StoredPage& into, PageImage&& page) {
    // A second page drawn into the same page overprints it, as on paper.
    if (into.commands.empty()) into.setup = std::move(page.setup);
    into.commands.reserve(into.commands.size() + page.commands.size());
    for (DrawCmd& c : page.commands) into.commands.push_back(keep(std::move(c)));
}

void PreviewDocument::forgetMade(int number) const {
    made_.remove_if([&](const auto& m) { return m.first == number; });
}

const PageImage& PreviewDocument::page(int number) const {
    // Number 0 wraps to a huge index, so at() throws for it too.
    const StoredPage& stored = pages_.at(static_cast<std::size_t>(number - 1));
    for (auto it = made_.begin(); it != made_.end(); ++it)
        if (it->first == number) {
            // Splicing moves the list node without copying, so references already handed out stay
            // valid.
            made_.splice(made_.begin(), made_, it);
            return made_.front().second;
        }
    PageImage whole;
    whole.setup = stored.setup;
    whole.commands.reserve(stored.commands.size());
    for (std::uint32_t n : stored.commands) whole.commands.push_back(commands_[n]);
    made_.emplace_front(number, std::move(whole));
    // The page unused for longest goes.
    if (made_.size() > kMadePages) made_.pop_back();
    return made_.front().second;
}

void PreviewDocument::startDocument() {
    pages_.assign(1, StoredPage{});
    commands_.clear();
    sameHash_.clear();
    // The slots hold numbers into commands_, so both must be emptied together.
    byHash_.clear();
    hashesUsed_ = 0;
    made_.clear();
    previewPage_ = 1;
    open_ = true;
    notify();
}

void PreviewDocument::newPage() {
    pages_.push_back(StoredPage{});
    open_ = true;
    if (pageCount() <= previewPage_ + 1) notify();
}

void PreviewDocument::renderPage(const PageImage& page) { renderPage(PageImage(page)); }

void PreviewDocument::renderPage(PageImage&& page) {
    if (pages_.empty()) pages_.push_back(StoredPage{});
    store(pages_.back(), std::move(page));
    // A copy drawn out earlier would lack the commands just added.
    forgetMade(pageCount());
    // Only the pages in view (the shown one and the one beside it) are painted again.
    if (pageCount() <= previewPage_ + 1) notify();
}

bool PreviewDocument::makeMore() {
    if (!more || making_) return false;
    making_ = true;
    // Clears the flag even when more() throws; otherwise no further pages could be made.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{making_};
    const bool again = more();
    // Cleared only after the call has returned, since the function must not be destroyed while it
    // runs.
    if (!again) more = nullptr;
    if (grown) grown();
    return true;
}

// May stop short of count: when the run ends, or when called from within makeMore.
void PreviewDocument::makeUpTo(int count) {
    while (pageCount() < count && more && makeMore()) {
    }
}

void PreviewDocument::setPreviewPage(int number) {
    // The inner max keeps the bounds in order when there are no pages; the result is then 1.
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
    // Comes before the clamping, which would otherwise cut the range to the pages made so far.
    makeUpTo(to);
    if (pages_.empty()) return;
    from = std::clamp(from, 1, pageCount());
    // A reversed range prints one page: 5 to 3 of ten gives page 5.
    to = std::clamp(to, from, pageCount());
    auto device = open();
    for (int c = 0; c < std::max(1, copies); ++c)
        for (int i = from; i <= to; ++i) device->outputPage(page(i));
    device->finish();
}

}  // namespace report
