// The general report of one land with its pages filled, a direct-method income case and a development
// case adopted: the row's "On" marks every built form, the preview shows the figures the pre-print
// check has just worked out, page by page, and the same pages go to one PDF.
#include <gtest/gtest.h>

#include <filesystem>

#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "core/common/file_settings.h"
#include "core/common/print_v7_number.h"
#include "output/form_kit.h"
#include "output/print_engine.h"
#include "platform/report/preview.h"
#include "print/general/SO_PRN_01.h"
#include "print/general/general_print.h"
#include "sheets/case_store_fixture.h"
#include "sheets/general_sheets.h"
#include "sheets/page_fixture.h"
#include "store/page_values.h"
#include "store/title_page.h"
#include "support/source_data.h"

namespace fs = std::filesystem;

namespace {

class ReportFlow : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        MduPrint_V7::ResetPrintEngine();
        fs::copy(sourceDataFolder() / "Cor_V8", dir.path() / "Cor_V8", fs::copy_options::recursive);
        sheets::RegisterGeneralSheets();
        print::RegisterGeneralPrint();
        core::fileSettings().Set01Options[13] = 1;
        core::fileSettings().Set01Options[62] = 1;
        core::fileSettings().Set01Options[36] = 1;
        MduPrint_V7::SetPreviewWindow([this](report::PreviewDocument& doc, int) {
            previewPages.clear();
            for (int p = 1; p <= doc.pageCount(); ++p) {
                std::string text;
                for (const auto& cmd : doc.page(p).commands)
                    if (const auto* t = std::get_if<report::TextCmd>(&cmd)) text += t->text + "\n";
                previewPages.push_back(text);
            }
        });
        {
            dao::Database db = SOU_SOUZO::CreateSO01Database(SOU_SOUZO::TitlePagePath());
            db.execute("INSERT INTO 主テーブル (頁番号, 名称１, 評価員名, 価格和暦) VALUES (1, '鑑定所', '鑑定　一郎', '令和')");
            db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 7)");
        }
        addLand(1, "住宅地-1", 1, 1);
        const std::pair<int, double> registry[] = {{1, 165.5}, {2, 6}, {3, 12}, {4, 20}};
        for (const auto& [k, x] : registry) putRow("SO_02", "実数テーブル", "住宅地-1", 1, k, x);

        // The adopted cases: a direct-method income case and a development case.
        case_store_testing::putDirectMaster(folder(), "A01", 3, 1, "住宅地-1",
                                            {{{1, 17}, 200}, {{1, 22}, 90}, {{3, 106}, 120}, {{3, 109}, 100},
                                             {{3, 110}, 2000}, {{4, 0}, 5}, {{4, 4}, 0.5}, {{4, 5}, 50}, {{6, 8}, 5}});
        case_store_testing::putDevelopmentCase(folder(), "Z", 1, {{"事例番号", "造-1"}, {"所在地番", "千代田区一番町１２番３"},
                                                                  {"事情の有無", "無"}},
                                               {{{5, 0}, 30000}, {{5, 16}, 60000}, {{1, 4}, 2}, {{5, 2}, 0.25}});
        store::PageValues income;
        income.head["算定方法"] = 1;
        income.texts[{1, 1}] = std::string("A01");
        income.numbers[{1, 1}] = 3;
        income.memos[{1, 3}] = std::string("直接法による収益価格を採用した。");
        save("SO_04", income);
        store::PageValues cost;
        cost.texts[{1, 1}] = std::string("Z");
        cost.numbers[{1, 1}] = 1;
        cost.numbers[{1, 18}] = 90;
        cost.numbers[{1, 26}] = 100;
        cost.memos[{1, 2}] = std::string("造成事例から積算価格を求めた。");
        save("SO_05", cost);
        store::PageValues sales;
        sales.numbers[{1, 62}] = 996000;
        save("SO_03", sales);
        store::PageValues reconciliation;
        reconciliation.numbers[{1, 1}] = 998000;
        reconciliation.memos[{1, 1}] = std::string("比準価格＄Ｊ円を中心に標準価格を＄Ｈ円と決定した。");
        save("SO_06", reconciliation);
        store::PageValues published;
        published.numbers[{1, 4}] = 1010000;
        published.texts[{1, 2}] = std::string("千代田");
        published.numbers[{1, 2}] = 5;
        published.numbers[{1, 3}] = 12;
        published.numbers[{1, 5}] = 101.0;
        published.numbers[{1, 25}] = 1.2;
        published.numbers[{1, 50}] = 0.8;
        save("SO_07", published);
        store::PageValues decision;
        decision.numbers[{1, 1}] = 3;  // 角地 +3.0
        decision.texts[{1, 1}] = std::string("角地");
        decision.memos[{1, 6}] = std::string("地積＄Ｍ㎡の標準地の鑑定評価額を決定した。");
        save("SO_08", decision);
    }
    void TearDown() override {
        MduPrint_V7::SetPreviewWindow(nullptr);
        MduPrint_V7::ResetPrintEngine();
        SheetFixture::TearDown();
    }
    void save(const std::string& name, const store::PageValues& v) {
        dao::Database db = SOU_SOUZO::CreatePageDatabase(name, SOU_SOUZO::PageDatabasePath(name));
        store::savePage(db, "住宅地-1", v);
    }
    store::PageValues stored(const std::string& name) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(name));
        return store::loadPage(db, "住宅地-1").values;
    }
    std::vector<std::string> previewPages;
};

TEST_F(ReportFlow, PreviewsTheIncomeCostAndSummaryPagesAfterTheCheck) {
    auto& s = static_cast<SO_PRN_01&>(*SOU_SOUZO::OpenWindow("SO_PRN_01"));
    s.Disp(nullptr, false);
    s.Option4Value("1");  // development cases by their case number
    ASSERT_EQ(s.vaSpread1.GetText(SO_PRN_01::kColDirect, 1), "直");
    s.vaSpread1.clickCell(SO_PRN_01::kColOn, 1);
    for (int col = 7; col <= 12; ++col) EXPECT_TRUE(s.Marked(col, 1)) << col;
    ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    s.SSActiveToolBars1.run("ID_プレビュー");
    // S-1-1, S-1-2, S-2-1, S-2-2, S-2-3, S-2-4, S-3, S-4-1 … S-4-4 and the two pages of S-5.
    ASSERT_EQ(previewPages.size(), 13u);
    const std::string &summary = previewPages[1], &incomeCost = previewPages[3], &direct1 = previewPages[4],
                      &direct2 = previewPages[5];

    // The check copied the direct-method case into the income page and priced it; both pages print
    // what it stored.
    const store::PageValues income = stored("SO_04");
    const double incomePrice = income.number({1, 22});
    ASSERT_GT(incomePrice, 0);
    auto grouped = [](double v) { return PRINT_V7::FormatPattern(v, "#,##0"); };
    EXPECT_NE(summary.find(grouped(incomePrice)), std::string::npos) << summary;
    EXPECT_NE(incomeCost.find(grouped(income.number({1, 4}))), std::string::npos) << incomeCost;  // 純収益
    EXPECT_NE(incomeCost.find("4.5"), std::string::npos);                                        // r − g
    EXPECT_NE(incomeCost.find("直接法による収益価格を採用した。"), std::string::npos);
    dao::Database cases = dao::Database::open(folder() + "/Qv_SO_S01.MDB");
    const auto c = cases::readFlatCase(cases, cases::directMethodLayout(), {"A01", 3});
    cases.close();
    ASSERT_TRUE(c);
    EXPECT_NE(direct1.find("200"), std::string::npos);   // the site of the assumed building
    EXPECT_NE(direct1.find(PRINT_V7::FormatPattern(c->value(1, 22).value_or(-1), "0.0")), std::string::npos) << direct1;
    EXPECT_NE(direct2.find(grouped(c->value(6, 0).value_or(-1))), std::string::npos) << direct2;  // gross income
    EXPECT_NE(direct2.find("住宅地-1"), std::string::npos);

    // The development case copied again into the cost page.
    const store::PageValues cost = stored("SO_05");
    EXPECT_EQ(cost.number({1, 2}), 30000);
    EXPECT_NE(incomeCost.find("造-1"), std::string::npos);
    EXPECT_NE(incomeCost.find("30,000"), std::string::npos);
    EXPECT_NE(incomeCost.find("正常"), std::string::npos);
    EXPECT_NE(incomeCost.find(grouped(cost.number({1, 19}))), std::string::npos) << incomeCost;
    EXPECT_NE(summary.find(grouped(cost.number({1, 19}))), std::string::npos);

    // The summary: prices, the published point and the appraised value worked out by the check.
    EXPECT_NE(summary.find("996,000"), std::string::npos);
    EXPECT_NE(summary.find("998,000"), std::string::npos);
    EXPECT_NE(summary.find("比準価格996,000円を中心に標準価格を998,000円と決定した。"), std::string::npos) << summary;
    EXPECT_NE(summary.find("1,010,000"), std::string::npos);
    EXPECT_NE(summary.find("千代田"), std::string::npos);
    EXPECT_NE(summary.find("地積165.50㎡"), std::string::npos);
    const store::PageValues decision = stored("SO_08");
    EXPECT_NE(summary.find(grouped(decision.number({1, 8}))), std::string::npos);
    EXPECT_NE(summary.find("+1.2"), std::string::npos);

    // The same run to one PDF, kept for looking at when asked.
    MduPrint_V7::printGlobals().PdfOutputPath = dir.file("report.pdf");
    s.PrintMode = 2;
    s.pu_iPdfKbn = 1;
    s.pu_sPdfFolderPath = dir.str();
    // The check's list, gone on with at the preview, comes again before the file is written.
    ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    ui.answerMsgBox("PDFファイルを開きますか", forms::vbNo);
    ASSERT_TRUE(s.PRN_MAIN(false));
    const std::string info = form_kit::run({"pdfinfo", dir.file("評価書.pdf")});
    const auto at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(std::atoi(info.c_str() + at + 6), 13);
    form_kit::keepPdf(dir.file("評価書.pdf"), "general_report_income.pdf");
}

}  // namespace
