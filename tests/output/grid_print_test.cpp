// A grid printed as a sheet: headers, visible columns only, the shown texts, and pages as the rows
// need them.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/context.h"
#include "core/common/file_settings.h"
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

std::vector<std::string> texts(const report::PageImage& page) {
    std::vector<std::string> out;
    for (const auto& c : page.commands)
        if (const auto* t = std::get_if<report::TextCmd>(&c)) out.push_back(t->text);
    return out;
}

bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

}  // namespace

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
    grid.setColHiddenAt(2, true);
    for (int r = 1; r <= 45; ++r) {
        grid.SetText(1, r, "L-" + std::to_string(r));
        grid.SetText(2, r, "secret");
    }

    std::vector<std::vector<std::string>> pages;
    int orientation = -1;
    MduPrint_V7::SetPreviewWindow([&](report::PreviewDocument& pv, int) {
        orientation = pv.orientation;
        for (int p = 1; p <= pv.pageCount(); ++p) pages.push_back(texts(pv.page(p)));
    });
    output::GridPrintOptions o;
    o.header = "価 格 一 覧 表";
    const int count = output::PrintGridSheet(grid, o, 1);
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
    EXPECT_FALSE(has(pages[0], "L-45"));
    MduPrint_V7::ResetPrintEngine();
    core::resetContext();
}
