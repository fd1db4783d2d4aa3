// What the report series' direct-method pages differ in: the adopted direct-method case of the
// valuation file's Qv_SO_S01.MDB goes onto a building and gross-income page, an expenses and
// land-income page and a leasehold page, read by one reader (SeriesReportScreen::PutDirectMethodCase)
// over a series' row of this table.
#pragma once

#include <memory>
#include <string>

namespace cases {
struct FlatCase;
}

namespace print {

struct DirectMethodSeries {
    // The templates of the building and gross-income page, the expenses and land-income page and the
    // leasehold page ("Qv_S-2-3", "Qv_S-2-4", "Qv_S-4-2").
    const char* incomePage;
    const char* expensePage;
    const char* leaseholdPage;
    // The adopted case; null when the file or the case is missing.
    std::shared_ptr<const cases::FlatCase> (*readCase)(const std::string& caseName, double caseNumber);
    // The zoning box lists 地域地区２ too, in the smaller pitch when all four of its lines are filled.
    bool secondDistrict;
    // The land's area, frontage and depth go into a kind-2 workbook only (else into any kind but 1).
    bool areaInKind2BookOnly;
    // In a workbook the totals row's effective rate is a fraction as the floor rows' are (else the
    // printed figure, of the fraction in a kind-2 workbook only).
    bool totalsRateAsRows;
    // The annual rent prints a zero as "0" (else leaves it empty).
    bool annualRentZeroShown;
    // The pattern of the maintenance cost's rate.
    const char* upkeepRatePattern;
    // A zero equipment share stays the text "0" in a kind-2 workbook (else goes as the number).
    bool equipmentZeroAsText;
    // The building frame's part of the repayment rate leaves a zero empty and keeps it as text in a
    // kind-2 workbook (else prints "0" and puts it as a fraction).
    bool framePartZeroEmpty;
    // The design-fee rate goes into a kind-2 workbook divided by 100 twice, as the workbook import
    // reads it back (else once, as in a kind-1 workbook).
    bool designFeeTwiceInKind2Book;
};

// The case of Qv_SO_S01.MDB read from the file; null when the file or the case is missing.
std::shared_ptr<const cases::FlatCase> ReadDirectMethodCase(const std::string& caseName, double caseNumber);

}  // namespace print
