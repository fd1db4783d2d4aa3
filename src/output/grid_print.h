// A grid printed as a sheet (the spreadsheet control's own print): a page header, the column and
// row headers, the cells as the grid shows them (a ticked check box as "レ") and the grid lines, on A4 pages through the print
// engine. Hidden columns are left out; the columns are scaled to the page width when they do not
// fit, and rows run on over as many pages as they need.
//
//   output::GridPrintOptions o;
//   o.jobName = "価格一覧表";
//   o.header = "価 格 一 覧 表";
//   output::PrintGridSheet(vaSpread1, o, 1);   // 1 preview, 2 PDF, else the printer
#pragma once

#include <string>

namespace forms {
class Grid;
}

namespace output {

struct GridPrintOptions {
    std::string jobName;
    std::string header;          // centred above the sheet on every page
    std::string headerRight;     // beside the header at the right margin (a date); empty for none
    std::string footer;          // centred below it; empty for none
    bool border = true;          // a frame around the sheet
    bool colHeaders = true;
    bool rowHeaders = true;
    bool gridLines = true;
    bool landscape = true;
    int scalePercent = 100;      // the sheet's columns at this share of their width (at most the page)
    bool skipHiddenRows = true;  // rows the grid hides are not printed
    // Margins in twips (top, bottom, left, right); none is taken narrower than the 5 mm printers leave blank.
    long marginTop = 1000, marginBottom = 1000, marginLeft = 300, marginRight = 200;
    // The print check comes first: what the cells would print too narrow to read is named, and the
    // user goes on or stops, before anything goes out. Off only for the check list's own print.
    bool checkFirst = true;
};

// Prints the rows that hold data (rows 1 to the last row with a value); answers the page count (0
// when the user stopped at the print check). A grid without data prints one page with the headers alone.
int PrintGridSheet(const forms::Grid& grid, const GridPrintOptions& options, int mode);

}  // namespace output
