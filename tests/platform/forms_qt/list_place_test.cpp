// Where a pick list stands, worked out from the geometry alone: rows of boxes as a screen has
// them, on a screen of 1366x768 with a title bar of 20 and borders of 1 round the list.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/forms/qt/list_place.h"

namespace {

using forms::qt::clearPlace;
using forms::qt::ListRoom;
using forms::qt::nearestPlace;

// A screen of rows of boxes: a label column to x 200, a box of the given width per row from 207,
// one row every 28 pixels from y 270; `right` adds a second box in each row from x 620.
ListRoom rows(int boxWidth, int right = 0) {
    ListRoom r;
    r.room = QRect(0, 100, 1366, 668);
    r.frame = QMargins(1, 20, 1, 5);
    r.natural = QSize(400, 150);
    r.leastWidth = 180;
    // The note wraps to a further line of 15 below 300.
    r.leastHeight = [](int w) { return w < 300 ? 136 : 121; };
    for (int y = 270; y < 768 - 22; y += 28) {
        r.spots.emplace_back(207, y, boxWidth, 22);
        if (right > 0) r.spots.emplace_back(620, y, right, 22);
    }
    r.field = r.spots.front();
    r.spots.erase(r.spots.begin());
    return r;
}

bool clearOfAll(const ListRoom& r, const QRect& place) {
    if (place.intersects(r.field) || !r.room.contains(place)) return false;
    for (const QRect& s : r.spots)
        if (place.intersects(s)) return false;
    return true;
}

TEST(ListPlace, BesideItsRowOrPastItAtItsOwnSizeWhereTheRoomAllows) {
    // Boxes under the field: beside it, level with its top, at the list's own size and frame.
    {
        const ListRoom r = rows(100);
        const auto at = clearPlace(r);
        ASSERT_TRUE(at);
        EXPECT_EQ(*at, QRect(QPoint(307, 270), QSize(402, 175)));
    }
    // A second box in every row: past it.
    {
        const ListRoom r = rows(100, 300);
        const auto at = clearPlace(r);
        ASSERT_TRUE(at);
        EXPECT_EQ(at->topLeft(), QPoint(920, 270));
        EXPECT_TRUE(clearOfAll(r, *at));
    }
    // The last row: below it the screen's room ends; beside it, reaching up past it by as little
    // as it must.
    {
        ListRoom r = rows(100);
        r.field = r.spots.back();
        r.spots.pop_back();
        const auto at = clearPlace(r);
        ASSERT_TRUE(at);
        EXPECT_EQ(at->left(), r.field.right() + 1);
        EXPECT_EQ(at->bottom(), r.room.bottom());
        EXPECT_TRUE(clearOfAll(r, *at));
    }
}

TEST(ListPlace, NarrowerWithItsNoteWrappedShorterOrNowhereBesideItsField) {
    // Boxes to x 1206 in every row leave 159 beside them: too narrow for the list's least (the
    // label column left of them taken by something to click too).
    {
        ListRoom r = rows(1000);
        r.room.setLeft(200);
        EXPECT_FALSE(clearPlace(r));
    }
    // 250 beside them: narrower, as tall as its note wrapped takes at that width.
    {
        ListRoom r = rows(900);
        const auto at = clearPlace(r);
        ASSERT_TRUE(at);
        EXPECT_LE(at->width(), 1366 - 1107);
        EXPECT_GE(at->width() - 2, r.leastWidth);
        EXPECT_GE(at->height() - 25, r.leastHeight(at->width() - 2));
        EXPECT_TRUE(clearOfAll(r, *at));
    }
    // Little room under the field and a box beside it: shorter below, two thirds of it or its least.
    {
        ListRoom r;
        r.room = QRect(0, 100, 1366, 668);
        r.frame = QMargins(1, 20, 1, 5);
        r.natural = QSize(300, 200);
        r.leastWidth = 300;
        r.leastHeight = [](int) { return 110; };
        r.field = QRect(100, 500, 300, 22);
        r.spots = {QRect(420, 490, 946, 40), QRect(0, 690, 1366, 30), QRect(0, 400, 100, 200)};
        const auto at = clearPlace(r);
        ASSERT_TRUE(at);
        EXPECT_EQ(at->top(), 522);
        EXPECT_EQ(at->height(), 200 * 2 / 3 + 25);
        EXPECT_TRUE(clearOfAll(r, *at));
    }
}

TEST(ListPlace, TheNearestPlaceClearOfAllWhenNoneIsBesideTheField) {
    ListRoom r = rows(1000);
    r.room.setLeft(200);
    // The rows end at y 550: the room below them is free.
    r.spots.erase(std::remove_if(r.spots.begin(), r.spots.end(), [](const QRect& s) { return s.top() > 550; }), r.spots.end());
    ASSERT_FALSE(clearPlace(r));
    const auto at = nearestPlace(r);
    ASSERT_TRUE(at);
    EXPECT_TRUE(clearOfAll(r, *at));
    EXPECT_EQ(at->size(), QSize(402, 175));
    // As near the field as the grid of places allows: just below the last row.
    EXPECT_LE(at->top(), 550 + 22 + 8);
    EXPECT_LE(at->left(), 207 + 8);
    // The same window, the same place.
    EXPECT_EQ(nearestPlace(r), at);
    // A screen full of boxes has none.
    r.spots.emplace_back(0, 100, 1366, 668);
    EXPECT_FALSE(nearestPlace(r));
}

}  // namespace
