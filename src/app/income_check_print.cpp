/*
 * Prints a list of text rows as a ruled table over as many landscape A4 pages as it needs, and
 * passes window pictures on to the print engine. PrintCheckList works out the page count from
 * CheckListRowsPerPage, then opens, draws and ends each page in turn, and closes the job once
 * after the last. All positions derive from the constants below, so the row count follows when one
 * of them changes.
 */
#include "app/income_check_print.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "output/print_engine.h"
#include "output/window_picture_print.h"
#include "platform/report/page.h"

namespace income_check {

namespace {

// Hundredths of a millimetre on landscape A4; the margins are the list's own (1000, 1000, 500
// and 720 twips at the top, bottom, left and right).
constexpr long kPageWidth = 29700, kPageHeight = 21000;
// A twip is 1/1440 inch, about 1.764 hundredths of a millimetre: 1000 twips give 1764, 500 give
// 882 and 720 give 1270.
constexpr long kTop = 1764, kBottom = kPageHeight - 1764, kLeft = 882, kRight = kPageWidth - 1270;
constexpr long kHeaderHeight = 700;  // the date line
constexpr long kRowHeight = 600;
constexpr long kNumberWidth = 1500;  // the row numbers
constexpr int kTextSize = 300;

std::string now() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char s[32];
    std::strftime(s, sizeof s, "%Y/%m/%d %H:%M:%S", &tm);
    return s;
}

}  // namespace

void PrintWindowPicture(const std::string& pngFile, int widthPixels, int heightPixels, int mode) {
    output::PrintWindowPicture(pngFile, widthPixels, heightPixels, mode);
}

// The height left under the date line is 19236 - 1764 - 700 = 16772, which holds 27 rows of 600;
// one is the heading, leaving 26.
int CheckListRowsPerPage() { return static_cast<int>((kBottom - kTop - kHeaderHeight) / kRowHeight) - 1; }

int PrintCheckList(const std::string& heading, const std::vector<std::string>& rows, int mode) {
    const int perPage = CheckListRowsPerPage();
    // Rounds up: 26 rows take one page, 27 take two. An empty list still gives one page with the
    // heading alone.
    const int pages = std::max<int>(1, static_cast<int>((rows.size() + perPage - 1) / perPage));
    // Taken once, so every page carries the same time even if printing runs on.
    const std::string stamp = now();
    const std::string font = "ＭＳ ゴシック";
    MduPrint_V7::printGlobals().PrintPageCount = 0;
    for (int p = 0; p < pages; ++p) {
        MduPrint_V7::Page page;
        long bx = 0, by = 0;
        MduPrint_V7::OpenTemplatePage(page, MduPrint_V7::TemplatePath("A4白紙横.crf"), mode, bx, by, 0, 0, true, true, "",
                                      0, 0);
        MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
        MduPrint_V7::SetPageFont(page, kTextSize, kTextSize, font);
        MduPrint_V7::DrawTextInBox(page, kLeft, kTop, kRight - kLeft, 0, 3, stamp);
        const long tableTop = kTop + kHeaderHeight;
        const int first = p * perPage;
        const int count = std::min<int>(perPage, static_cast<int>(rows.size()) - first);
        // The extra row is the heading. The frame ends after the last row of the page, so a short
        // last page gets a shorter table.
        const long tableBottom = tableTop + kRowHeight * (count + 1);
        MduPrint_V7::SetPen(page, 0, 20, 0);
        page->drawRect(kLeft, tableTop, kRight - kLeft, tableBottom - tableTop);
        page->drawLine(kLeft + kNumberWidth, tableTop, kLeft + kNumberWidth, tableBottom);
        // The heading row, set off by a double rule.
        MduPrint_V7::SetPageFont(page, kTextSize, kTextSize, font, 1);
        MduPrint_V7::DrawTextInBox(page, kLeft + kNumberWidth + 100, tableTop + 150, kRight - kLeft - kNumberWidth - 200, 0,
                                   1, heading);
        page->drawLine(kLeft, tableTop + kRowHeight - 40, kRight, tableTop + kRowHeight - 40);
        page->drawLine(kLeft, tableTop + kRowHeight, kRight, tableTop + kRowHeight);
        MduPrint_V7::SetPageFont(page, kTextSize, kTextSize, font);
        // Changed only after the frame and the heading rules are drawn; the lines between the rows
        // are thinner and grey.
        MduPrint_V7::SetPen(page, 0, 10, 0x808080);
        for (int i = 0; i < count; ++i) {
            const long y = tableTop + kRowHeight * (i + 1);
            // The first row already has the lower heading rule as its top edge.
            if (i > 0) page->drawLine(kLeft, y, kRight, y);
            // Numbers run on across pages: with 26 rows a page, the second page starts at 27.
            MduPrint_V7::DrawTextInBox(page, kLeft, y + 150, kNumberWidth - 100, 0, 3, std::to_string(first + i + 1));
            MduPrint_V7::DrawTextInBox(page, kLeft + kNumberWidth + 100, y + 150, kRight - kLeft - kNumberWidth - 200, 0, 1,
                                       rows[static_cast<std::size_t>(first + i)]);
        }
        MduPrint_V7::EndTemplatePage(page, mode);
    }
    MduPrint_V7::EndPrintJob(mode, 1, 0);
    return pages;
}

}  // namespace income_check
