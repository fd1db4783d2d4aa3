// The choice every print command offers: the printer, the preview or a PDF file, and a missing
// printer as a note with the other two.
#include <gtest/gtest.h>

#include "output/print_settings.h"
#include "output/print_target.h"
#include "platform/forms/headless.h"
#include "support/no_printers.h"
#include "support/temp_dir.h"

namespace {

struct Seen {
    std::string question;
    bool note = false, printerButton = false;
};

// Answers the dialog with button `click`, noting what it showed.
void answer(forms::HeadlessUi& ui, int click, Seen& seen) {
    ui.onModal("FrmPrintTarget", [click, &seen](forms::Form& f) {
        auto& d = static_cast<output::FrmPrintTarget&>(f);
        seen = {d.Label1.caption(), d.LabelNoPrinter.visible(), d.Command1[0].enabled()};
        d.Command1[click].click();
    });
}

}  // namespace

TEST(PrintTarget, EachButtonIsItsModeAndAPdfAsksForItsFile) {
    forms::HeadlessUi ui;
    testing_support::TempDir dir;
    Seen seen;
    // (button, mode) without a printer question in the way.
    const std::pair<int, int> cases[] = {{1, output::kToPreview}, {3, output::kNoOutput}};
    for (const auto& [button, mode] : cases) {
        answer(ui, button, seen);
        EXPECT_EQ(output::ChoosePrintTarget("印刷しますか？"), mode) << button;
        EXPECT_EQ(seen.question, "印刷しますか？");
    }
    answer(ui, 2, seen);
    ui.answerFileDialog(dir.file("a.pdf"));
    EXPECT_EQ(output::ChoosePrintTarget("印刷しますか？", "事例分析.pdf"), output::kToPdf);
    EXPECT_EQ(MduPrint_V7::printGlobals().PdfOutputPath, dir.file("a.pdf"));
    answer(ui, 2, seen);
    ui.answerFileDialog(std::nullopt);
    EXPECT_EQ(output::ChoosePrintTarget("印刷しますか？"), output::kNoOutput);  // the file was not chosen
    EXPECT_TRUE(ui.pending().empty());
}

TEST(PrintTarget, WithoutAPrinterThePrinterButtonIsOffAndTheDialogSaysSo) {
    forms::HeadlessUi ui;
    testing_support::NoPrinters none;
    EXPECT_FALSE(output::PrinterInstalled());
    Seen seen;
    answer(ui, 1, seen);
    EXPECT_EQ(output::ChoosePrintTarget("印刷しますか？"), output::kToPreview);
    EXPECT_TRUE(seen.note);
    EXPECT_FALSE(seen.printerButton);

    // A run sent to the printer becomes the choice of the other two; other modes pass through.
    answer(ui, 1, seen);
    EXPECT_EQ(output::PrinterOrChoice(output::kToPrinter, "評価書"), output::kToPreview);
    EXPECT_EQ(seen.question, "「評価書」をプリンタに印刷できません。");
    EXPECT_TRUE(seen.note);
    EXPECT_EQ(output::PrinterOrChoice(output::kToPdf, "評価書"), output::kToPdf);
    EXPECT_TRUE(ui.pending().empty());
}
