// The three report series as data: the pages of each, in page-number order, with the screen, its
// title and the id of its page tool. The page number is the number in the tool id ("ID_8.(鑑)比準価格"
// is page 8) and the value of the page-jump target that opens the page; the menu code is the value the
// main menu records when it opens the page.
#pragma once

#include <span>
#include <string_view>

namespace SOU_SOUZO {

struct SheetPage {
    int number;                // page number, from 1
    std::string_view window;   // the page's screen, also its database's name ("SO_03" -> "SO_03.MDB")
    std::string_view title;
    std::string_view toolId;   // the page tool on the pages' tool bar
    int menuCode;              // series base (100, 200, 300) + page number - 1
};

struct SheetSeries {
    std::string_view name;         // "一般の標準地", "大規模工場用地", "ゴルフ場用地等"
    std::string_view printWindow;  // the series' print window (page-jump targets 20 and 21)
    std::span<const SheetPage> pages;

    // The page of a number, or nullptr outside the series.
    const SheetPage* page(int number) const;
    // The page shown by a screen, or nullptr.
    const SheetPage* pageOfWindow(std::string_view window) const;
};

// Land kinds 1-3: 17 pages, print window SO_PRN_01.
const SheetSeries& GeneralSheetSeries();
// Land kind 4: 16 pages, print window SO_PRN_03.
const SheetSeries& LargeFactorySheetSeries();
// Land kinds 5 and 6: 9 pages, print window SO_PRN_05.
const SheetSeries& GolfSheetSeries();
// The series of a land kind (宅地区分); nullptr for any other kind.
const SheetSeries* SheetSeriesOfLandKind(int kind);

}  // namespace SOU_SOUZO
