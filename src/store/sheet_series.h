// The three report series as data: the pages of each, in page-number order, with the screen, its
// title and the id of its page tool. The page number is the number in the tool id ("ID_8.(鑑)比準価格"
// is page 8) and the value of the page-jump target that opens the page; the menu code is the value the
// main menu records when it opens the page.
#pragma once

#include <climits>
#include <span>
#include <string_view>

namespace SOU_SOUZO {

// What a page is to the leasehold mode of a land (借地権); the page menus and the land steps go by it.
enum class PageMark {
    Plain,         // every land of the series
    Annex,         // 【付表】借地権としての評価条件
    Appraisal,     // (鑑): lands valued by appraisal (借地権 1)
    SurveyReport,  // (調): lands reported by survey (借地権 2)
    SurveySheet,   // 標準宅地調書
};

struct SheetPage {
    int number;                // page number, from 1
    std::string_view window;   // the page's screen, also its database's name ("SO_03" -> "SO_03.MDB")
    std::string_view title;
    std::string_view toolId;   // the page tool on the pages' tool bar
    int menuCode;              // series base (100, 200, 300) + page number - 1
    PageMark mark = PageMark::Plain;
    int surveyKind = 0;        // survey sheets: the 宅地区分 the sheet serves (SO_H5: 5, for 5 and 6)
};

struct SheetSeries {
    std::string_view name;         // "一般の標準地", "大規模工場用地", "ゴルフ場用地等"
    std::string_view printWindow;  // the series' print window (page-jump targets 20 and 21)
    std::span<const SheetPage> pages;
    int kindMin;                   // the 宅地区分 whose lands the pages step through: kindMin..kindMax
    int kindMax;                   // (the golf-course pages take 5 and above)
    std::string_view directPrintTool;  // the tool that previews the series' own printed page (target 21)
    int directPrintPage = 0;           // DirectPrintPage that tool sets

    // The page of a number, or nullptr outside the series.
    const SheetPage* page(int number) const;
    // The page shown by a screen, or nullptr.
    const SheetPage* pageOfWindow(std::string_view window) const;
    // The survey sheet of the series that serves a land kind (宅地区分), or nullptr.
    const SheetPage* surveySheetOfKind(int kind) const;
};

// Land kinds 1-3: 17 pages, print window SO_PRN_01.
const SheetSeries& GeneralSheetSeries();
// Land kind 4: 16 pages, print window SO_PRN_03.
const SheetSeries& LargeFactorySheetSeries();
// Land kinds 5 and 6: 9 pages, print window SO_PRN_05.
const SheetSeries& GolfSheetSeries();
// The series of a land kind (宅地区分); nullptr for any other kind.
const SheetSeries* SheetSeriesOfLandKind(int kind);
// The series whose pages include the window (report pages and survey sheets); nullptr for others.
const SheetSeries* SheetSeriesOfWindow(std::string_view window);

// The lands a page or survey sheet steps through: 宅地区分 in kindMin..kindMax and a 借地権 condition.
struct LandFilter {
    int kindMin = 0;
    int kindMax = 0;
    int leasehold = -1;  // -1: every land whose 借地権 is set (not Null); 1 or 2: exactly that mode
};
// The filter of a page or survey sheet; false for any other window.
bool LandFilterOfWindow(std::string_view window, LandFilter& filter);

// The tax-office documents by the numbers their tools set (PageJumpTarget of the documents).
struct DocumentPage {
    int number;
    std::string_view window;
    std::string_view toolId;
    std::string_view title;
};
std::span<const DocumentPage> TaxOfficeDocumentPages();
const DocumentPage* TaxOfficeDocumentByNumber(int number);

}  // namespace SOU_SOUZO
