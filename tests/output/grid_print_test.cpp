// A grid printed as a sheet: headers, visible columns only, the shown texts, and pages as the rows
// need them.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "output/form_kit.h"
#include "output/grid_print.h"
#include "output/print_engine.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "support/source_data.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Gathers a page's texts in drawing order and skips other commands, such as lines and rectangles.
// There is one entry per drawing command, so a text broken over two commands would not be found
// whole.
std::vector<std::string> texts(const report::PageImage& page) {
    std::vector<std::string> out;
    for (const auto& c : page.commands)
        if (const auto* t = std::get_if<report::TextCmd>(&c)) out.push_back(t->text);
    return out;
}

// Compares whole strings, so a search for "L-4" does not succeed merely because "L-45" is on the
// page.
bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

}  // namespace

// The grid has 60 rows, but texts go into row 0, the headers, and rows 1 to 45. The expected two
// pages rest on those 45 rows, so changing the end of the loop can change the count.
TEST(GridPrint, PrintsTheShownColumnsOverAsManyPagesAsTheRowsNeed) {
    testing_support::TempDir dir;
    core::resetContext();
    core::resetFileSettings();
    MduPrint_V7::ResetPrintEngine();
    core::folders().ProgramFolder = dir.str();
    fs::copy(sourceDataFolder() / "Cor_V8", dir.path() / "Cor_V8", fs::copy_options::recursive);

    forms::Form form("F");
    forms::Grid grid(form, "vaSpread1");
    grid.setMaxCols(3);
    grid.setMaxRows(60);
    grid.SetText(1, 0, "番号");
    grid.SetText(2, 0, "隠し");
    grid.SetText(3, 0, "価格");
    // Column 2 has a header and values of its own, so the checks below would notice if hiding it
    // dropped just one of the two from the print.
    grid.setColHiddenAt(2, true);
    for (int r = 1; r <= 45; ++r) {
        grid.SetText(1, r, "L-" + std::to_string(r));
        grid.SetText(2, r, "secret");
    }

    std::vector<std::vector<std::string>> pages;
    int orientation = -1;
    // The document is handed over by reference for this call, so its texts are copied out here.
    // Its pages are numbered from 1, while `pages` is indexed from 0.
    MduPrint_V7::SetPreviewWindow([&](report::PreviewDocument& pv, int) {
        orientation = pv.orientation;
        for (int p = 1; p <= pv.pageCount(); ++p) pages.push_back(texts(pv.page(p)));
    });
    output::GridPrintOptions o;
    o.header = "価 格 一 覧 表";
    const int count = output::PrintGridSheet(grid, o, 1);
    // The window function refers to locals of this test, so it is taken away before they go out of
    // scope.
    MduPrint_V7::SetPreviewWindow({});

    ASSERT_EQ(static_cast<int>(pages.size()), count);
    EXPECT_EQ(count, 2);  // 45 rows on landscape A4
    EXPECT_EQ(orientation, 1);
    for (const auto& page : pages) {
        EXPECT_TRUE(has(page, "価 格 一 覧 表"));
        EXPECT_TRUE(has(page, "番号"));
        EXPECT_TRUE(has(page, "価格"));
        EXPECT_FALSE(has(page, "隠し"));
        EXPECT_FALSE(has(page, "secret"));
    }
    EXPECT_TRUE(has(pages[0], "L-1"));
    EXPECT_TRUE(has(pages[1], "L-45"));
    // With L-45 on the second page and not on the first, the rows are shown to be divided between
    // the pages, not repeated.
    EXPECT_FALSE(has(pages[0], "L-45"));
    MduPrint_V7::ResetPrintEngine();
    core::resetContext();
}

// The sheet on the landscape blank page (A4白紙横) to a PDF, with realistic values and with every
// cell at the longest its type takes (a number at the end of its range, a text at its length): every
// page passes the layout check and is kept.
TEST(GridPrint, ASheetWithRealisticAndLongestCellsToPdf) {
    testing_support::TempDir dir;
    core::resetContext();
    core::resetFileSettings();
    MduPrint_V7::ResetPrintEngine();
    core::folders().ProgramFolder = dir.str();
    fs::copy(sourceDataFolder() / "Cor_V8", dir.path() / "Cor_V8", fs::copy_options::recursive);
    forms::Form form("F");
    forms::Grid grid(form, "vaSpread1");
    grid.setMaxCols(5);
    grid.setMaxRows(30);
    const char* heads[] = {"", "標準地番号", "所在", "地積(㎡)", "価格(円/㎡)", "変動率(%)"};
    // Columns as wide as a screen shows their values: a location of 60 characters on two lines.
    const int widths[] = {0, 12, 36, 12, 12, 8};
    for (int c = 1; c <= 5; ++c) grid.SetText(c, 0, heads[c]), grid.setColWidth(c, widths[c]);
    for (int r = 1; r <= 30; ++r) {
        for (int c : {1, 2}) {
            grid.setCellProp(c, r, forms::CellProp::CellType, long(forms::CellTypeEdit));
            grid.setCellProp(c, r, forms::CellProp::MaxEditLen, c == 1 ? 20L : 60L);
            grid.setCellProp(c, r, forms::CellProp::MaxEditLenChars, 1L);
        }
        // The range and decimal places of each number column, from which its longest text follows.
        // In column 5 the low end is the longer one: -99.9 takes five characters where 99.9 takes
        // four.
        const struct {
            int col;
            double min, max;
            long places;
        } numbers[] = {{3, 0, 99999999.99, 2}, {4, 0, 999999999, 0}, {5, -99.9, 99.9, 1}};
        for (const auto& n : numbers) {
            grid.setCellProp(n.col, r, forms::CellProp::CellType, long(forms::CellTypeFloat));
            grid.setCellProp(n.col, r, forms::CellProp::FloatMin, n.min);
            grid.setCellProp(n.col, r, forms::CellProp::FloatMax, n.max);
            grid.setCellProp(n.col, r, forms::CellProp::FloatDecimalPlaces, n.places);
            grid.setCellProp(n.col, r, forms::CellProp::FloatSeparator, 1L);
        }
    }
    const fs::path keep = form_kit::keptPdfFolder(dir.path());
    // Four prints from one grid: realistic values first, then the longest, each on landscape and
    // portrait. A pass sets all 30 rows of all 5 columns again, so no text of an earlier pass is
    // left over.
    for (bool longest : {false, true})
        for (bool landscape : {true, false}) {
            // Lives for one pass of the loop, so the setting for longest cells covers the print
            // below and ends before the next pass.
            layout_guard::AtTheirLongest atLongest(longest);
            for (int r = 1; r <= 30; ++r) {
                if (longest) {
                    for (int c = 1; c <= 5; ++c) grid.SetText(c, r, form_kit::longestCell(grid, c, r));
                } else {
                    grid.SetText(1, r, "千代田-" + std::to_string(r));
                    grid.SetText(2, r, "千代田区丸の内一丁目" + std::to_string(r) + "番");
                    grid.SetText(3, r, "250.50");
                    grid.SetText(4, r, "1250000");
                    grid.SetText(5, r, "-1.5");
                }
            }
            // On A4 landscape and portrait (the print check list prints on portrait).
            output::GridPrintOptions o;
            o.header = "価 格 一 覧 表";
            o.headerRight = "令和6年1月1日";
            o.landscape = landscape;
            const std::string pdf =
                (keep / (std::string(landscape ? "A4白紙横" : "A4白紙") + (longest ? "-longest.pdf" : ".pdf"))).string();
            // Mode 2 writes to this path, so it is set before the print. The name differs in each
            // of the four passes, which keeps one PDF from replacing another.
            MduPrint_V7::printGlobals().PdfOutputPath = pdf;
            EXPECT_GE(output::PrintGridSheet(grid, o, 2), 1);
            EXPECT_TRUE(fs::exists(pdf)) << pdf;
        }
    MduPrint_V7::ResetPrintEngine();
    core::resetContext();
}
