/*
 * Finds a place for a pick list by trying candidate rectangles in order of preference and taking
 * the first that lies within the room, off the field and off every spot. clearPlace draws up the
 * sizes, the widest first, and hands each to placeOfSize, which tries below the field, then its
 * right, then its left. nearestPlace drops that order and scans a grid over the room by distance
 * from the field. No state is kept between calls, and the arithmetic counts in QRect's inclusive
 * edges, where right() is left() + width() - 1.
 */
#include "platform/forms/qt/list_place.h"

#include <algorithm>
#include <cstdlib>

namespace forms::qt {

namespace {

// How much narrower each further width tried is.
constexpr int kWidthStep = 16;

// The spots that reach into the band of screen lines from `top` to `bottom`.
std::vector<QRect> inBand(const std::vector<QRect>& spots, int top, int bottom) {
    // Both ends count: for a band from 100 to 159 a spot whose bottom is 100 is kept, one that
    // ends at 99 is not.
    std::vector<QRect> out;
    for (const QRect& s : spots)
        if (s.bottom() >= top && s.top() <= bottom) out.push_back(s);
    return out;
}

void sortUnique(std::vector<int>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

std::optional<QPoint> placeOfSize(const ListRoom& r, QSize size) {
    const QRect& f = r.field;
    const int w = size.width(), h = size.height();
    auto clearOf = [&](const QRect& c, const std::vector<QRect>& spots) {
        if (!r.room.contains(c) || c.intersects(f)) return false;
        for (const QRect& s : spots)
            if (c.intersects(s)) return false;
        return true;
    };
    // Below: from under the field's start along it, the nearest first.
    {
        const int top = f.bottom() + 1;
        const std::vector<QRect> spots = inBand(r.spots, top, top + h - 1);
        // The left edges worth trying: in line with an edge of the field or the room, or touching
        // a spot on one side.
        std::vector<int> xs = {f.left(), f.right() + 1 - w, r.room.left(), r.room.right() + 1 - w};
        for (const QRect& s : spots) {
            xs.push_back(s.right() + 1);
            xs.push_back(s.left() - w);
        }
        sortUnique(xs);
        // xs is sorted already, so the stable sort gives a tie to the left: with the field at 100,
        // 80 is tried before 120.
        std::stable_sort(xs.begin(), xs.end(), [&](int a, int b) { return std::abs(a - f.left()) < std::abs(b - f.left()); });
        for (int x : xs) {
            if (x > f.right() || x + w - 1 < f.left()) continue;  // no longer under it
            if (clearOf(QRect(QPoint(x, top), size), spots)) return QPoint(x, top);
        }
    }
    // Beside: level with the field's top, else reaching up past it by as little as it must.
    const std::vector<QRect> spots = inBand(r.spots, f.bottom() + 1 - h, f.top() + h - 1);
    std::vector<int> ys = {f.top(), f.bottom() + 1 - h, r.room.top(), r.room.bottom() + 1 - h};
    for (const QRect& s : spots) {
        ys.push_back(s.bottom() + 1);
        ys.push_back(s.top() - h);
    }
    sortUnique(ys);
    std::reverse(ys.begin(), ys.end());
    ys.erase(std::remove_if(ys.begin(), ys.end(), [&](int y) { return y > f.top() || y + h - 1 < f.bottom(); }), ys.end());
    auto besideAt = [&](const std::vector<int>& xs) -> std::optional<QPoint> {
        // The first column with a free height wins: a list next to the field but pushed up goes
        // before a level one farther off.
        for (int x : xs) {
            if (x < r.room.left() || x + w - 1 > r.room.right()) continue;
            // What stands in the list's columns there.
            std::vector<QRect> column;
            for (const QRect& s : spots)
                if (s.right() >= x && s.left() <= x + w - 1) column.push_back(s);
            for (int y : ys)
                if (clearOf(QRect(QPoint(x, y), size), column)) return QPoint(x, y);
        }
        return std::nullopt;
    };
    // To its right: next to it, else past what stands beside it.
    std::vector<int> right = {f.right() + 1};
    for (const QRect& s : spots)
        if (s.right() >= f.right()) right.push_back(s.right() + 1);
    sortUnique(right);
    if (auto at = besideAt(right)) return at;
    // To its left.
    std::vector<int> left = {f.left() - w};
    for (const QRect& s : spots)
        if (s.left() <= f.left()) left.push_back(s.left() - w);
    sortUnique(left);
    std::reverse(left.begin(), left.end());
    return besideAt(left);
}

}  // namespace

std::optional<QRect> clearPlace(const ListRoom& r) {
    const int aroundW = r.frame.left() + r.frame.right(), aroundH = r.frame.top() + r.frame.bottom();
    const int widest = std::max(1, r.natural.width());
    // widest is at least 1, which keeps the bounds of the clamp in order even for an empty natural
    // size.
    const int narrowest = std::clamp(r.leastWidth, 1, widest);
    std::vector<QSize> sizes;
    // The last step is cut short so that the least width itself is tried: 100 down to 70 gives
    // 100, 84 and 70.
    for (int w = widest;; w = std::max(narrowest, w - kWidthStep)) {
        const int least = r.leastHeight ? r.leastHeight(w) : r.natural.height();
        const int tall = std::max(r.natural.height(), least);
        // A natural height of 300 with a least of 120 gives 300, 200 and 120; with a least of 250
        // the last two are equal and the repeat is dropped.
        for (int h : {tall, std::max(least, tall * 2 / 3), least}) {
            const QSize s(w + aroundW, h + aroundH);
            if (std::find(sizes.begin(), sizes.end(), s) == sizes.end()) sizes.push_back(s);
        }
        if (w == narrowest) break;
    }
    // A size is tried on all sides before the next one, so a full-sized list to the left goes
    // before a shorter one below.
    for (const QSize& s : sizes)
        if (auto at = placeOfSize(r, s)) return QRect(*at, s);
    return std::nullopt;
}

std::optional<QRect> nearestPlace(const ListRoom& r) {
    // Every place on a grid of the room, the nearest to the field first.
    constexpr int kStep = 8;
    const QRect& f = r.field;
    const int aroundW = r.frame.left() + r.frame.right(), aroundH = r.frame.top() + r.frame.bottom();
    const int least = std::clamp(r.leastWidth, 1, std::max(1, r.natural.width()));
    const QSize sizes[] = {r.natural + QSize(aroundW, aroundH),
                           QSize(least, r.leastHeight ? r.leastHeight(least) : r.natural.height()) + QSize(aroundW, aroundH)};
    for (const QSize& size : sizes) {
        struct Spot {
            long long distance;
            QPoint at;
        };
        std::vector<Spot> places;
        for (int y = r.room.top(); y + size.height() - 1 <= r.room.bottom(); y += kStep)
            for (int x = r.room.left(); x + size.width() - 1 <= r.room.right(); x += kStep) {
                const QRect c(QPoint(x, y), size);
                if (c.intersects(f)) continue;
                // The gap between the two rectangles on each axis, 0 where they overlap on it.
                // Gaps of 30 and 40 give 2500; the square orders places as the distance itself
                // would.
                const long long dx = std::max({0, c.left() - f.right(), f.left() - c.right()});
                const long long dy = std::max({0, c.top() - f.bottom(), f.top() - c.bottom()});
                places.push_back({dx * dx + dy * dy, c.topLeft()});
            }
        std::stable_sort(places.begin(), places.end(), [](const Spot& a, const Spot& b) { return a.distance < b.distance; });
        for (const Spot& p : places) {
            const QRect c(p.at, size);
            bool clear = true;
            for (const QRect& s : r.spots)
                if (c.intersects(s)) {
                    clear = false;
                    break;
                }
            if (clear) return c;
        }
    }
    return std::nullopt;
}

}  // namespace forms::qt
