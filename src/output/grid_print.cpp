/*
 * Draws a grid as a table on A4 pages, measured in hundredths of a millimetre. PrintGridSheet
 * either draws at once or hands the drawing to the print check, which decides whether it goes out.
 * The drawing first fixes the column widths, then the list of rows to print, then the number of
 * rows a page holds, since each page is cut from that list by position. Every page is opened and
 * ended on a blank template, and the print job is closed once after the last page.
 */
#include "output/grid_print.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "output/print_engine.h"
#include "output/print_rehearsal.h"
#include "platform/forms/grid.h"
#include "platform/report/layout_check.h"
#include "platform/report/page.h"

namespace output {

namespace {

// Hundredths of a millimetre.
constexpr long kPageLong = 29700, kPageShort = 21000;
// A twip is 1/1440 inch and an inch is 2540 hundredths of a millimetre, so the default margin of
// 1000 twips becomes 1764.
constexpr double kPerTwip = 2540.0 / 1440.0;
constexpr long kRowHeight = 520;
constexpr long kCharWidth = 190;      // one half-width character of a 9.5 pt font
constexpr int kFontSize = 300;
constexpr long kPad = 60;

long fromTwips(long twips) { return static_cast<long>(std::lround(twips * kPerTwip)); }

int gridPages(const forms::Grid& grid, const GridPrintOptions& o, int mode) {
    const long pageWidth = o.landscape ? kPageLong : kPageShort;
    const long pageHeight = o.landscape ? kPageShort : kPageLong;
    // Margins as asked, but never inside the 5 mm along the paper's edges that printers leave blank.
    auto margin = [](long twips) { return std::max<long>(report::kPrintableMargin, fromTwips(twips)); };
    const long left = margin(o.marginLeft), right = pageWidth - margin(o.marginRight);
    const long top = margin(o.marginTop), bottom = pageHeight - margin(o.marginBottom);

    // The columns shown, with their widths; scaled down together when the sheet is wider than the page.
    struct Column {
        int index;
        long width;
    };
    std::vector<Column> columns;
    // Grid column 0 holds the row numbers; it gets room for at least four characters (4 * 190 =
    // 760) however narrow the grid shows it.
    if (o.rowHeaders) columns.push_back({0, std::max<long>(4, std::lround(grid.ColWidth(0))) * kCharWidth});
    for (int c = 1; c <= grid.MaxCols(); ++c)
        if (!grid.colHidden(c)) columns.push_back({c, std::max<long>(1, std::lround(grid.ColWidth(c))) * kCharWidth});
    // A share of zero or less counts as full size, so the columns cannot vanish.
    const double share = o.scalePercent > 0 ? o.scalePercent / 100.0 : 1.0;
    long total = 0;
    for (Column& c : columns) {
        c.width = std::lround(c.width * share);
        total += c.width;
    }
    // Only shrinks, never widens. With 28671 usable and columns totalling 40000 the factor is
    // about 0.717, and a column of 1900 becomes 1362.
    const double scale = total > right - left ? double(right - left) / double(total) : 1.0;
    for (Column& c : columns) c.width = std::lround(c.width * scale);

    const int rows = grid.DataRowCnt() > 0 ? grid.MaxRows() : 0;
    int lastRow = 0;
    // Searches upwards for the last row with text in any column, hidden columns included; both
    // loops stop once lastRow is set. Empty rows above it are still printed.
    for (int r = rows; r >= 1 && lastRow == 0; --r)
        for (int c = 1; c <= grid.MaxCols() && lastRow == 0; ++c)
            if (!grid.GetText(c, r).empty()) lastRow = r;

    const long headerSpace = o.header.empty() ? 0 : 900;
    const long sheetTop = top + headerSpace;
    const long footerSpace = o.footer.empty() ? 0 : 600;
    // The column header takes one row's place on each page. On a landscape page with default
    // margins, a header and no footer, (19236 - 2664) / 520 gives 31, less one is 30 rows. At
    // least one row is kept, or the page count below would divide by zero.
    const int rowsPerPage = std::max<long>(1, (bottom - footerSpace - sheetTop) / kRowHeight - (o.colHeaders ? 1 : 0));
    // Hidden rows are dropped before paging, so they leave no gaps and do not count towards a
    // page.
    std::vector<int> printed;
    for (int r = 1; r <= lastRow; ++r)
        if (!o.skipHiddenRows || !grid.rowHidden(r)) printed.push_back(r);
    const int count = static_cast<int>(printed.size());
    // Rounds up: 61 rows at 30 a page give (61 + 29) / 30 = 3 pages. No rows still give one page.
    const int pages = std::max(1, (count + rowsPerPage - 1) / rowsPerPage);
    const std::string blank = MduPrint_V7::TemplatePath(o.landscape ? "A4白紙横.crf" : "A4白紙.crf");
    const std::string font = "ＭＳ ゴシック";

    for (int p = 0; p < pages; ++p) {
        MduPrint_V7::Page page;
        long bx = 0, by = 0;
        MduPrint_V7::OpenTemplatePage(page, blank, mode, bx, by, 0, 0, true, true, "", 0, 0);
        if (!o.header.empty()) {
            MduPrint_V7::SetPageFont(page, 400, 400, font, 1);
            MduPrint_V7::DrawTextInBox(page, left, top, right - left, 0, 2, o.header);
        }
        if (!o.headerRight.empty()) {
            MduPrint_V7::SetPageFont(page, kFontSize, kFontSize, font);
            MduPrint_V7::DrawTextInBox(page, left, top + 450, right - left, 0, 3, o.headerRight);
        }
        MduPrint_V7::SetPageFont(page, kFontSize, kFontSize, font);
        MduPrint_V7::SetPen(page, 0, 10, 0);
        const int first = p * rowsPerPage;
        const int last = std::min(count, first + rowsPerPage);
        std::vector<int> lines;
        // Row 0 is the grid's header row; put before the page's own rows, it is drawn by the same
        // loop and repeats on every page.
        if (o.colHeaders) lines.push_back(0);
        for (int i = first; i < last; ++i) lines.push_back(printed[i]);
        long y = sheetTop;
        for (int r : lines) {
            long x = left;
            for (const Column& c : columns) {
                std::string text;
                int align = 1;
                if (c.index == 0) {
                    text = r == 0 ? std::string() : std::to_string(r);
                    align = 2;
                } else {
                    text = r == 0 ? grid.GetText(c.index, 0) : grid.displayText(c.index, r);
                    const long h = grid.cellLong(c.index, r, forms::CellProp::HAlign);
                    // The grid's alignment values differ from the drawing ones: 1 in the grid
                    // becomes 3 (right), 2 stays centred, anything else becomes 1. Header cells
                    // are centred whatever the grid says.
                    align = r == 0 ? 2 : h == 1 ? 3 : h == 2 ? 2 : 1;
                    // A ticked check box prints its tick, as the sheet shows it.
                    if (r != 0 && grid.cellLong(c.index, r, forms::CellProp::CellType) == forms::CellTypeCheckBox) {
                        if (grid.GetText(c.index, r) == "1") text = "レ" + text;
                        // A tick without a caption is centred; with a caption the cell keeps its
                        // own alignment.
                        if (text == "レ") align = 2;
                    }
                }
                const bool header = r == 0 || c.index == 0;
                MduPrint_V7::SetPageFont(page, kFontSize, kFontSize, font, header ? 1 : 0);
                // In the middle of its cell; a text too long for one line takes the two the cell has room for.
                if (!text.empty()) {
                    page->setTextAlign(static_cast<report::Align>(align));
                    page->drawText(int(x + kPad), int(y), int(c.width - 2 * kPad), int(kRowHeight), text);
                }
                if (o.gridLines) page->drawRect(int(x), int(y), int(c.width), int(kRowHeight));
                x += c.width;
            }
            y += kRowHeight;
        }
        if (o.border) {
            MduPrint_V7::SetPen(page, 0, 30, 0);
            // Summed from the final column widths, so the frame meets the outer cell edges even
            // when the table is narrower than the page or rounding has shifted it.
            long width = 0;
            for (const Column& c : columns) width += c.width;
            page->drawRect(int(left), int(sheetTop), int(width), int(y - sheetTop));
        }
        if (!o.footer.empty()) {
            MduPrint_V7::SetPageFont(page, kFontSize, kFontSize, font);
            MduPrint_V7::DrawTextInBox(page, left, bottom - 400, right - left, 0, 2, o.footer);
        }
        MduPrint_V7::EndTemplatePage(page, mode);
    }
    MduPrint_V7::EndPrintJob(mode, 1, 0);
    return pages;
}

}  // namespace

int PrintGridSheet(const forms::Grid& grid, const GridPrintOptions& o, int mode) {
    if (!o.checkFirst) return gridPages(grid, o, mode);
    int pages = 0;
    const std::string document = o.jobName.empty() ? o.header : o.jobName;
    // The count is assigned, not added up, so it stays right however often the check runs the
    // drawing. It remains 0 if the drawing never runs.
    if (!MduPrint_V7::PrintAfterCheck(document, document, [&] { pages = gridPages(grid, o, mode); })) return 0;
    return pages;
}

}  // namespace output
