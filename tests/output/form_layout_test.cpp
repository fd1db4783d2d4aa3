// The template kit's layout check on forms whose marks the print screens show one at a time: here
// every strike line and every circle of the form is shown at once, every text item written at its
// longest, and the page must still read cleanly (strikes through the middle of their questions,
// circles clear of their words, nothing over a rule or over other text).
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "form_kit.h"
#include "output/print_engine.h"
#include "platform/report/page.h"
#include "support/source_data.h"
#include "support/temp_dir.h"
#include "support_print/layout_guard.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
    testing_support::TempDir dir;
    Folder() {
        core::resetContext();
        core::resetFileSettings();
        MduPrint_V7::ResetPrintEngine();
        core::folders().ProgramFolder = dir.str();
        fs::copy(sourceDataFolder() / "Cor_V8", dir.path() / "Cor_V8", fs::copy_options::recursive);
    }
    ~Folder() { MduPrint_V7::ResetPrintEngine(); }
};

// A remark at the length its box takes, and the header's number.
std::string longText(const form_kit::KitItem& k) {
    if (k.kind == "memo") {
        std::string s;
        for (int i = 0; i < 40; ++i) s += "備考の文";
        return s;
    }
    return "住宅地-999";
}

}  // namespace

TEST(FormLayout, CheckSheetWithEveryStrikeAndCircleShown) {
    Folder folder;
    for (const char* form : {"Qv_S-5-1.crf", "Qv_S-5-2.crf"}) {
        const auto items = form_kit::kitItems(MduPrint_V7::TemplatePath(form));
        ASSERT_FALSE(items.empty()) << form;
        MduPrint_V7::printGlobals().PdfOutputPath = folder.dir.file(std::string(form) + ".pdf");
        layout_guard::Collect collect;
        auto page = form_kit::openPdfPage(form);
        int strikes = 0, circles = 0;
        for (const auto& k : items) {
            if (k.kind == "line") {
                MduPrint_V7::CrObjects(page, k.name).Visible(true);
                ++strikes;
            } else if (k.kind == "ellipse") {
                MduPrint_V7::CrObjects(page, k.name).Visible(true);
                ++circles;
            } else if (k.kind == "text" || k.kind == "memo") {
                MduPrint_V7::SetItemText(page, k.name, longText(k));
            }
        }
        MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
        MduPrint_V7::EndTemplatePage(page, 2);
        MduPrint_V7::EndPrintJob(2, 1, 1);
        EXPECT_GT(circles, 0) << form;
        if (std::string(form) == "Qv_S-5-2.crf") EXPECT_GT(strikes, 0);
        std::string found;
        for (const auto& f : collect.faults()) found += "\n  " + f;
        EXPECT_TRUE(collect.faults().empty()) << form << ":" << found;
    }
}
