/*
 * Checks the fixed page tables of the three sheet series and the lookups over them. The first test
 * walks each series from start to end, tying a page's position to its number, tool id and menu
 * code, then looks the same page up again by number and by window. The second pins single pages
 * whose window can't be worked out from their number, and the choice of series by land kind.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "store/sheet_series.h"

using namespace SOU_SOUZO;

TEST(SheetSeries, PagesAreNumberedAsTheirToolsAndMenuCodes) {
    struct Case { const SheetSeries* series; std::size_t count; int menuBase; const char* print; };
    for (const Case& c : {Case{&GeneralSheetSeries(), 17, 100, "SO_PRN_01"},
                          Case{&LargeFactorySheetSeries(), 16, 200, "SO_PRN_03"},
                          Case{&GolfSheetSeries(), 9, 300, "SO_PRN_05"}}) {
        SCOPED_TRACE(std::string(c.series->name));
        EXPECT_EQ(c.series->pages.size(), c.count);
        EXPECT_EQ(c.series->printWindow, c.print);
        std::set<std::string_view> windows;
        for (std::size_t i = 0; i < c.series->pages.size(); ++i) {
            const SheetPage& p = c.series->pages[i];
            EXPECT_EQ(p.number, static_cast<int>(i) + 1);
            // The prefix is cut after the dot: page 14 takes 3 + 2 + 1 = 6 characters, "ID_14.",
            // so page 1 can't pass with the id of page 14.
            EXPECT_EQ(p.toolId.substr(0, 3 + std::to_string(p.number).size() + 1), "ID_" + std::to_string(p.number) + ".");
            // Codes run on without gaps from the base: page 16 of the series at 200 has 215.
            EXPECT_EQ(p.menuCode, c.menuBase + p.number - 1);
            // Windows must be unique within a series, or pageOfWindow could not return every page.
            EXPECT_TRUE(windows.insert(p.window).second) << p.window;
            // Addresses are compared, so both lookups must return the element in pages, not a
            // copy.
            EXPECT_EQ(c.series->page(p.number), &p);
            EXPECT_EQ(c.series->pageOfWindow(p.window), &p);
        }
        EXPECT_EQ(c.series->page(0), nullptr);
        EXPECT_EQ(c.series->page(static_cast<int>(c.count) + 1), nullptr);
        EXPECT_EQ(c.series->pageOfWindow("SO_99"), nullptr);
    }
}

TEST(SheetSeries, PagesOutOfWindowOrderAndTheLandKinds) {
    // The leasehold pages come before the survey-report page, whose window number is lower.
    struct Case { const SheetSeries& series; int number; const char* window; const char* tool; };
    for (const Case& c : {Case{GeneralSheetSeries(), 8, "SO_11", "ID_8.(鑑)比準価格"},
                          Case{GeneralSheetSeries(), 14, "SO_10", "ID_14.(調)鑑定評価によらなかった理由"},
                          Case{GeneralSheetSeries(), 17, "SO_H3", "ID_17.標準宅地調書(工業地)"},
                          Case{LargeFactorySheetSeries(), 7, "SO_23", "ID_7.５万㎡の宅地としての価格の決定"},
                          Case{LargeFactorySheetSeries(), 15, "SO_25", "ID_15.(調)鑑定評価によらなかった理由"},
                          Case{GolfSheetSeries(), 3, "SO_34", "ID_3.取引事例比較法"},
                          Case{GolfSheetSeries(), 8, "SO_39", "ID_8.土地開発計画の概要"}}) {
        const SheetPage* p = c.series.page(c.number);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->window, c.window);
        EXPECT_EQ(p->toolId, c.tool);
    }
    EXPECT_EQ(SheetSeriesOfLandKind(1), &GeneralSheetSeries());
    EXPECT_EQ(SheetSeriesOfLandKind(3), &GeneralSheetSeries());
    EXPECT_EQ(SheetSeriesOfLandKind(4), &LargeFactorySheetSeries());
    EXPECT_EQ(SheetSeriesOfLandKind(5), &GolfSheetSeries());
    EXPECT_EQ(SheetSeriesOfLandKind(6), &GolfSheetSeries());
    // Kinds outside the series give null, which a caller must test before using the result.
    EXPECT_EQ(SheetSeriesOfLandKind(0), nullptr);
    EXPECT_EQ(SheetSeriesOfLandKind(7), nullptr);
}
