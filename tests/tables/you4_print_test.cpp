// The print of regional-factor formats: 40 grid rows a page on the zone's two templates, the run over
// the ticked list rows, and the templates themselves (items, positions, the PDF).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/base/context.h"
#include "output/form_kit.h"
#include "output/print_engine.h"
#include "support_print/layout_guard.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "support/check_list.h"
#include "support/source_data.h"
#include "support/temp_dir.h"
#include "tables/SO_YOU_0.h"
#include "tables/SO_YOU_4.h"
#include "tables/SO_YOU_P01.h"
#include "tables/you4_layout.h"
#include "tables/you4_store.h"

namespace fs = std::filesystem;

namespace {

class You4PrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        tables::resetYou4State();
        MduPrint_V7::ResetPrintEngine();
        fs::create_directories(dir.path() / "program");
        fs::copy(sourceDataFolder() / "Cor_V8", dir.path() / "program" / "Cor_V8", fs::copy_options::recursive);
        core::folders().ProgramFolder = (dir.path() / "program").string();
        core::openFile().CurrentFileFolder = dir.str() + "/";
        MduPrint_V7::SetPreviewWindow([this](report::PreviewDocument& pv, int) {
            for (int p = 1; p <= pv.pageCount(); ++p) {
                previewed.push_back(pv.page(p));
                std::vector<std::string> texts;
                for (const auto& c : pv.page(p).commands)
                    if (const auto* t = std::get_if<report::TextCmd>(&c)) texts.push_back(t->text);
                pages.push_back(std::move(texts));
            }
        });
        // Every stored row from 3 on names its own row, so a page shows which rows it holds.
        for (const char* zone : {"住宅地", "商業地", "工業地", "大規模工場用地", "ゴルフ場"}) {
            const auto& lay = tables::You4Layout(T_sisan::GetYotoNo(zone));
            T_sisan::You4Format f;
            f.zone = zone;
            f.name = "標準";
            f.rowCount = lay.rows;
            for (int r = 3; r <= lay.rows; ++r) f.rows[r] = {"比" + std::to_string(r), "マトリクス", lay.row(r).item, "", "", "", 0};
            T_sisan::WriteYou4Format(T_sisan::You4Path(), f);
        }
        editor.Load();
        tables::you4State().ListCallerForm = &editor;
    }
    void TearDown() override {
        MduPrint_V7::SetPreviewWindow(nullptr);
        MduPrint_V7::ResetPrintEngine();
        tables::resetYou4State();
        core::resetContext();
    }
    static bool has(const std::vector<std::string>& texts, const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    }
    // Prints the formats of the zones given; answers the templates used.
    // `check`: the run as the dialog's command starts it (the preview), its print check first
    // (answered as a user who goes on, its lines kept there); else the print routine alone.
    std::vector<std::string> print(std::set<std::string> zones, int kind, bool printIt = true,
                                   testsupport::CheckList* check = nullptr) {
        SO_YOU_0 list;
        list.Load();
        list.DATA_LOAD(true);
        for (int r = 1; r <= list.vaSpread1.MaxRows(); ++r)
            list.vaSpread1.SetText(1, r, zones.count(list.vaSpread1.GetText(2, r)) ? "1" : "0");
        SO_YOU_P01 dialog(list);
        dialog.Load();
        if (!printIt) dialog.Option1[1].setValue(true);
        if (check) {
            testsupport::answerCheckList(ui, *check, dialog.name());
            dialog.CSCmdBtn1[kind].click();
        } else {
            layout_guard::PrintRoutineAlone alone;
            dialog.PRN_MAIN(kind);
        }
        EXPECT_EQ(dialog.Text1.text(), kind == 1 ? "プレビューを表示しました。" : "印刷終了しました！");
        for (int r = 1; r <= list.vaSpread1.MaxRows(); ++r) EXPECT_EQ(list.vaSpread1.GetText(1, r), "0");
        auto used = dialog.TemplatesUsed;
        dialog.Unload();
        list.Unload();
        return used;
    }
    testing_support::TempDir dir;
    forms::HeadlessUi ui;
    SO_YOU_4 editor;
    std::vector<std::vector<std::string>> pages;
    std::vector<report::PageImage> previewed;
};

TEST_F(You4PrintTest, FortyRowsAPageOnTheZonesTemplates) {
    EXPECT_EQ(print({"住宅地"}, 1), (std::vector<std::string>{"SO_YOU_4-11.crf", "SO_YOU_4-12.crf"}));
    ASSERT_EQ(pages.size(), 2u);
    // Rows 3-42 on the first page, 43-72 on the second; separators print their 条件格差.
    EXPECT_TRUE(has(pages[0], "比3"));
    EXPECT_TRUE(has(pages[0], "比42"));
    EXPECT_FALSE(has(pages[0], "比43"));
    EXPECT_TRUE(has(pages[1], "比43"));
    EXPECT_TRUE(has(pages[1], "比72"));
    EXPECT_TRUE(has(pages[0], "条件格差"));
    EXPECT_TRUE(has(pages[0], "住宅地"));
    EXPECT_TRUE(has(pages[1], "標準"));
    pages.clear();
    // 工業地: 77 lines, 37 of them on the second page; ゴルフ場 takes zone digit 6.
    EXPECT_EQ(print({"工業地", "ゴルフ場"}, 1),
              (std::vector<std::string>{"SO_YOU_4-31.crf", "SO_YOU_4-32.crf", "SO_YOU_4-61.crf", "SO_YOU_4-62.crf"}));
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_TRUE(has(pages[1], "比79")) << pages[1].size();
    pages.clear();
    // 印刷しない: the run unticks and ends, and no page is printed.
    EXPECT_TRUE(print({"住宅地"}, 1, false).empty());
    EXPECT_TRUE(pages.empty());
}

TEST_F(You4PrintTest, TemplatesCarryTheSixListsAndPrintToPdf) {
    const std::set<std::string> listed{"項目", "比準項目", "比準方法", "標宅項目", "取引項目", "公基項目"};
    for (int zone : {1, 2, 3, 4, 6})
        for (int page : {1, 2}) {
            const std::string crf = "SO_YOU_4-" + std::to_string(zone) + std::to_string(page) + ".crf";
            SCOPED_TRACE(crf);
            const auto items = form_kit::kitItems(MduPrint_V7::TemplatePath(crf));
            std::set<std::string> names;
            for (const auto& k : items) {
                names.insert(k.name);
                EXPECT_EQ(k.kind, "list");
                EXPECT_EQ(k.lines, 40);
            }
            form_kit::expectItemCoverage(MduPrint_V7::TemplatePath(crf), listed, listed);
        }
    form_kit::expectPositions("SO_YOU_4-11.crf", dir.file("positions.pdf"));

    const std::string pdf = (form_kit::keptPdfFolder(dir.path()) / "you4_print.pdf").string();
    MduPrint_V7::ResetPrintEngine();
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    ui.answerMsgBox("ＰＤＦファイルを作成しました", forms::vbNo);
    EXPECT_EQ(print({"住宅地"}, 2), (std::vector<std::string>{"SO_YOU_4-11.crf", "SO_YOU_4-12.crf"}));
    ASSERT_TRUE(fs::exists(pdf));
    const std::string text = form_kit::run({"pdftotext", "-layout", pdf, "-"});
    EXPECT_GT(fs::file_size(pdf), 10000u) << text;
    EXPECT_NE(text.find("比42"), std::string::npos);
    EXPECT_NE(text.find("条件格差"), std::string::npos);

    // Every zone's two templates to a PDF of their own (each page through the kit's layout check).
    const std::string all = (form_kit::keptPdfFolder(dir.path()) / "you4_every_zone.pdf").string();
    MduPrint_V7::ResetPrintEngine();
    MduPrint_V7::printGlobals().PdfOutputPath = all;
    ui.answerMsgBox("ＰＤＦファイルを作成しました", forms::vbNo);
    const auto used = print({"住宅地", "商業地", "工業地", "大規模工場用地", "ゴルフ場"}, 2);
    for (int zone : {1, 2, 3, 4, 6})
        for (int page : {1, 2}) {
            const std::string crf = "SO_YOU_4-" + std::to_string(zone) + std::to_string(page) + ".crf";
            EXPECT_NE(std::find(used.begin(), used.end(), crf), used.end()) << crf;
        }
    EXPECT_NE(form_kit::run({"pdftotext", "-layout", all, "-"}).find("大規模工場用地"), std::string::npos);
}

// Every zone's formats with each row at its longest: a linked item at the longest word of its list
// and 比準方法 at "マトリクス"; an item name typed on a free row and 比準項目 at the 100 characters
// their fields take (a list line of the form shows 62 readably): every page passes the layout
// check, and the print check names those printed narrower than a reader reads before output.
TEST_F(You4PrintTest, EveryZoneWithTheLongestItemsOfItsRows) {
    layout_guard::AtTheirLongest atLongest;
    for (const char* zone : {"住宅地", "商業地", "工業地", "大規模工場用地", "ゴルフ場"}) {
        const int index = T_sisan::GetYotoNo(zone);
        const auto& lay = tables::You4Layout(index);
        T_sisan::You4Format f;
        f.zone = zone;
        f.name = "標準";
        f.rowCount = lay.rows;
        for (int r = 3; r <= lay.rows; ++r) {
            const auto& row = lay.row(r);
            if (row.kind != tables::You4RowKind::Fixed && row.kind != tables::You4RowKind::Free) continue;
            auto longestOf = [&](int column) {
                std::string longest;
                if (row.group >= 0 && row.group <= 3)
                    for (const auto& w : tables::You4LinkedList(index, column, row.group))
                        if (w.size() > longest.size()) longest = w;
                return longest;
            };
            f.rows[r] = {form_kit::fullWidth(100, "比"), "マトリクス",
                         row.kind == tables::You4RowKind::Free ? form_kit::fullWidth(100, "項") : row.item, longestOf(5),
                         longestOf(6), longestOf(7), 1};
        }
        T_sisan::WriteYou4Format(T_sisan::You4Path(), f);
    }
    testsupport::CheckList check;
    print({"住宅地", "商業地", "工業地", "大規模工場用地", "ゴルフ場"}, 1, true, &check);
    EXPECT_EQ(check.shown, 1);
    for (const char* what : {"比準表項目名", "項目"})
        EXPECT_TRUE(form_kit::namesTooNarrow(check.lines, "要因項目設定", what)) << what << check.listed();
    form_kit::keepPages(previewed, "you4_longest.pdf");
}

}  // namespace
