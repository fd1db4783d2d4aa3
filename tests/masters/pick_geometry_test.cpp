#include <gtest/gtest.h>

#include "masters/pick_geometry.h"

using namespace masters;

TEST(PickGeometry, WidthAndHeightRules) {
    EXPECT_EQ(pickListWidth(1799), 1900);
    EXPECT_EQ(pickListWidth(1800), 1900);
    EXPECT_EQ(pickListWidth(2000), 2100);
    EXPECT_EQ(pickListHeight(2000, 400), 2500);
    EXPECT_EQ(pickListHeight(3000, 400), 3400);
}

TEST(PickGeometry, PlacesBesideTheFieldAndKeepsOnScreen) {
    const int sw = 15360, sh = 11520;
    // Below a field that has room.
    PickAnchor field{1000, 2000, 2400, 300};
    TwipsRect r = pickListRect(field, false, 0, 0, sw, sh);
    EXPECT_EQ(r.left, 1000);
    EXPECT_EQ(r.top, 2300);
    EXPECT_EQ(r.width, 2400);
    EXPECT_EQ(r.height, 3240);
    // To the right of it.
    r = pickListRect(field, true, 0, 0, sw, sh);
    EXPECT_EQ(r.left, 3400);
    EXPECT_EQ(r.top, 2000);
    // Near the bottom: 8300 + 300 exceeds 11520 - 3000, so the list goes above.
    PickAnchor low{1000, 8000, 1000, 300};
    r = pickListRect(low, false, 0, 0, sw, sh);
    EXPECT_EQ(r.top, 4760);
    EXPECT_EQ(r.width, 1900);
    // Near the right edge the list ends at the screen edge.
    PickAnchor right{14500, 1000, 1000, 300};
    r = pickListRect(right, false, 0, 0, sw, sh);
    EXPECT_EQ(r.left + r.width, sw);
    // Requested sizes replace the defaults, with the minimums kept.
    r = pickListRect(field, false, 1000, 1000, sw, sh);
    EXPECT_EQ(r.width, 1900);
    EXPECT_EQ(r.height, 2500);
}

TEST(PickGeometry, GridCellOrItsFallback) {
    const int sw = 15360, sh = 11520;
    PickAnchor grid{100, 200, 9000, 5000, true, TwipsRect{600, 300, 1200, 250}};
    TwipsRect r = pickListRect(grid, false, 0, 0, sw, sh);
    EXPECT_EQ(r.left, 700);
    EXPECT_EQ(r.top, 750);
    EXPECT_EQ(r.width, 1900);  // a narrow cell still gets the minimum width
    grid.cell.reset();
    r = pickListRect(grid, false, 0, 0, sw, sh);
    EXPECT_EQ(r.left, 100 + 3500);
    EXPECT_EQ(r.top, 200 + 510 + 500);
    // At the bottom a grid list flips above the cell.
    PickAnchor lowGrid{0, 9000, 9000, 2000, true, TwipsRect{0, 0, 2000, 300}};
    r = pickListRect(lowGrid, false, 0, 0, sw, sh);
    EXPECT_EQ(r.top, 9300 - 3240 - 300);
}

TEST(PickGeometry, CaseMasterListDifferences) {
    const int sw = 15360, sh = 11520;
    struct Case {
        PickAnchor anchor;
        bool topLeftOnly;
        int wd, hi;
        std::optional<TwipsRect> expected;
    };
    const Case cases[] = {
        // A grid cell: at least 2500 wide.
        {{100, 200, 9000, 5000, true, TwipsRect{600, 300, 1200, 250}}, false, 0, 0, TwipsRect{700, 750, 2500, 3240}},
        // A grid without a cell rectangle: no fallback, the cell counts as zeros.
        {{100, 200, 9000, 5000, true, std::nullopt}, false, 0, 0, TwipsRect{100, 200, 2500, 3240}},
        // Flipped above a grid cell by a further 200.
        {{0, 9000, 9000, 2000, true, TwipsRect{0, 0, 2000, 300}}, false, 0, 0, TwipsRect{0, 9300 - 3240 - 300 - 200, 2500, 3240}},
        // Flipped above another field by a further 80.
        {{1000, 8000, 1000, 300}, false, 0, 0, TwipsRect{1000, 8300 - 3240 - 300 - 80, 1900, 3240}},
        // Only moved: the current size (4000 x 6000) stays and decides the flip.
        {{1000, 2000, 2400, 300}, true, 0, 0, TwipsRect{1000, 2300, 4000, 6000}},
        // Left of and above the screen: not moved at all.
        {{-9000, -9000, 100, 100}, false, 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto r = caseMasterPickListRect(c.anchor, false, c.wd, c.hi, sw, sh, c.topLeftOnly, 4000, 6000);
        ASSERT_EQ(r.has_value(), c.expected.has_value());
        if (!r) continue;
        EXPECT_EQ(r->left, c.expected->left);
        EXPECT_EQ(r->top, c.expected->top);
        EXPECT_EQ(r->width, c.expected->width);
        EXPECT_EQ(r->height, c.expected->height);
    }
}
