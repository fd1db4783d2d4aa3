// What the report series' summary pages (S-1-2, F-1-2, G-1-2) and income and cost pages (S-2-2, F-2-2,
// G-2-2) differ in: the income price and its breakdown, the cost price with its development case, the
// reconciliation and the appraised value are each read by one reader of SeriesReportScreen over a
// series' row of this table.
#pragma once

#include <string>

namespace print {

class SeriesReportScreen;

// 実数(1, value) of a page, printed into an item.
struct PageFigure {
    const char* item;
    int value;
};

struct SummarySeries {
    // The summary page and the income and cost page ("Qv_S-1-2", "Qv_S-2-2").
    const char* summaryPage;
    const char* detailPage;

    // The income page: its price (実数), struck through on the summary page by its 算定方法 slashMethod.
    int incomePrice;
    int slashMethod;
    // The page font is the default before the income items.
    bool incomeDefaultFont;
    // The breakdown of the first method, in print order (a null item ends it).
    PageFigure breakdown[7];
    // The unpaid-income rate and amount; 0 where the page has none.
    int unpaidRate, unpaidAmount;
    int capRate, incomeTotal;
    // The capitalisation rate is a fraction in any workbook (else in a kind-2 workbook only, to three places).
    bool capRateFractionInAnyBook;
    // The reason's メモ(1, n), printed by the method reasonMethod only (0: by any method).
    int reasonMemo, reasonMethod;

    // The development case's own items on the cost page; null for a series without the cost reader.
    void (*developmentCase)(SeriesReportScreen& screen, const std::string& caseName, double caseNumber);

    // The reconciliation's standard price prints in the large font (else the default), and the default
    // font is set again for the texts after it.
    bool standardLargeFont, fontAfterStandard;

    // The appraised value: the page whose breakdown rows the 個性率 text reads ("SO_08"), the default
    // font first, and a ratio of 0 taken as 100 in the reason.
    const char* appraisalPage;
    bool appraisalDefaultFont;
    bool zeroRatioAsHundred;

    // The windows of the income, cost and reconciliation pages ("SO_04", "SO_05", "SO_06"): what the
    // user typed on them prints as typed, 0 among it.
    const char* incomeWindow;
    const char* costWindow;
    const char* standardWindow;
};

// The prices of a land's other pages that the reconciliation's and the appraised value's texts take.
struct LandPrices {
    double comparative, income, cost, standard;
    // The land's area (the appraised value's only).
    double area = 0;
};

}  // namespace print
