// The allocation-method sheet printed through the print engine (a binary with a GUI application,
// which fonts and the PDF writer need).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "cases/ui/Qv_SO_T01_SAR.h"
#include "cases/ui/card_fixture.h"
#include "output/print_engine.h"
#include "output/print_settings.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "support/source_data.h"

namespace {

class AllocationPrint : public CardTest {
protected:
    Qv_SO_T01_SAR& sheet() { return *card->allocationSheet(); }
};

// Keeps the texts in the order of the page's commands; commands of other kinds are skipped.
std::vector<std::string> pageTexts(const report::PageImage& page) {
    std::vector<std::string> out;
    for (const auto& c : page.commands)
        if (const auto* t = std::get_if<report::TextCmd>(&c)) out.push_back(t->text);
    return out;
}

// Matches a whole text, not a part of one: 新築時の付帯費用割合 on the page would not pass for 付帯費用割合, so
// the two checks below stay independent.
bool hasText(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

}  // namespace

TEST_F(AllocationPrint, SheetPrintsItsGridToPreviewAndPdf) {
    // Without an overwrite option the copy throws if a file is already there, so the target must
    // be fresh.
    std::filesystem::copy(sourceDataFolder() / "Cor_V8", dir.path() / "program" / "Cor_V8",
                          std::filesystem::copy_options::recursive);
    MduPrint_V7::ResetPrintEngine();
    card->Disp(nullptr);
    card->ImNumber1[10].setValue(200);
    card->ImNumber1[28].setValue(120);
    sheet().SetFormulaKind(true);
    sheet().GET_KAN();
    forms::Grid& g = sheet().vaSpread1[0];
    // Column 3, row 9 gets bare digits; the page must show them grouped, as 105,000,000.
    g.SetText(3, 9, "105000000");
    sheet().CalcSheet();
    sheet().DATA_PUT("配分", 1);

    std::vector<std::vector<std::string>> pages;
    int orientation = -1;
    // Set before PrintSheet(1), which fills both locals through this callback. Pages count from 1
    // here, but from 0 in the vector.
    MduPrint_V7::SetPreviewWindow([&](report::PreviewDocument& pv, int) {
        orientation = pv.orientation;
        for (int p = 1; p <= pv.pageCount(); ++p) pages.push_back(pageTexts(pv.page(p)));
    });
    sheet().PrintSheet(1);
    // Stops the test here on a wrong count, since pages[0] is read below.
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(orientation, 0);  // portrait
    EXPECT_TRUE(hasText(pages[0], "●配分法【第二式】　配分－1"));
    EXPECT_TRUE(hasText(pages[0], "複合不動産の取引総額（付帯費用込・税抜）"));
    EXPECT_TRUE(hasText(pages[0], "付帯費用割合"));
    EXPECT_FALSE(hasText(pages[0], "新築時の付帯費用割合"));  // the other formula's rows are hidden
    EXPECT_TRUE(hasText(pages[0], "105,000,000"));

    const std::string pdf = dir.file("sheet.pdf");
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    // Queued ahead, because the box comes up while PrintSheet(2) runs.
    ui.answerMsgBox("ＰＤＦファイルを作成しました", forms::vbNo);
    sheet().PrintSheet(2);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
    // The variable names the target file, not a folder; unset, nothing is kept.
    if (const char* keep = std::getenv("MEROVIN_KEEP_SHEET_PDF"))
        std::filesystem::copy_file(pdf, keep, std::filesystem::copy_options::overwrite_existing);
}
