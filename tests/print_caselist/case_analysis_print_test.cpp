// The case analysis table printed to a PDF (kept in MEROVIN_FORM_PDFS to be looked at): the
// heading with the kind, every item with its figures, and a refusal answered by Cancel.
#include <gtest/gtest.h>

#include "support_print/print_check.h"

#include <filesystem>
#include <string>

#include "caselist/ui/KAN_JireiBunseki.h"
#include "caselist/ui/KAN_JireiIchiran.h"
#include "caselist/ui/KAN_JireiSearch.h"
#include "cases/store_cards.h"
#include "cases/transaction_databases.h"
#include "cases/ui/card_fixture.h"
#include "output/form_kit.h"
#include "output/print_engine.h"
#include "output/print_target.h"
#include "platform/dao/database.h"
#include "platform/forms/toolbar.h"
#include "support/source_data.h"

namespace fs = std::filesystem;

using CaseAnalysisPrint = CardFileTest<SO_T01_1>;

// The screens open inside one another: 開く on the card leads to the search form, then the list,
// then the analysis table, and each handler runs while the command that opened its form is still
// waiting. An answer therefore has to be queued before the command that needs it, and the checks
// on the PDF's text come after 開く has returned.
TEST_F(CaseAnalysisPrint, TableToPdf) {
    fs::copy(sourceDataFolder() / "Cor_V8", dir.path() / "program" / "Cor_V8", fs::copy_options::recursive);
    MduPrint_V7::ResetPrintEngine();
    const std::string path = inFile("SO_T01.MDB");
    Sou_jirei::CreateT01Database(path);
    {
        // The inner block closes this connection before the card opens the same database.
        auto db = dao::Database::open(path);
        for (int i = 1; i <= 3; ++i) {
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 土地推定価格, 土地単価, 土地取引価格) VALUES ('分析', ?, 1, ?, ?, ?)",
                       {i, 1234567.0 * i, 1100000.0 * i, 1200000.0 * i});
            // The list takes its type from its pairs, so each value must be a double: a plain 18
            // would not compile beside 12.5.
            for (const auto& [c, v] : {std::pair{13, 4.0 + i}, std::pair{10, 165.25 * i}, std::pair{26, 12.5}, std::pair{27, 18.0},
                                       std::pair{5, 987654321.0 * i}, std::pair{6, 876543210.0}})
                db.execute("INSERT INTO 実数テーブル VALUES ('分析', ?, 'SO_T01_1', ?, ?)", {i, c, v});
        }
    }
    const fs::path folder = form_kit::keptPdfFolder(dir.path());
    const std::string pdf = (folder / "JireiBunseki.pdf").string();
    // The kept folder can still hold the PDF of an earlier run, which would upset both existence
    // checks below.
    fs::remove(pdf);
    ui.onModal("KAN_JireiSearch", [](forms::Form& f) { static_cast<caselist::ui::KAN_JireiSearch&>(f).SSActiveToolBars1.run("ID_戻る"); });
    ui.onModal("KAN_JireiIchiran", [&](forms::Form& f) {
        auto& w = static_cast<caselist::ui::KAN_JireiIchiran&>(f);
        w.CSCmdBtn1[1].click();
        // Column 1 is the tick, so all three cases go into the analysis.
        for (int r = 1; r <= w.vaSpread1.MaxRows(); ++r) w.vaSpread1.SetText(1, r, "1");
        ui.onModal("KAN_JireiBunseki", [&](forms::Form& a) {
            auto& b = static_cast<caselist::ui::KAN_JireiBunseki&>(a);
            // 印刷 offers the printer, the preview and a PDF file under the question; キャンセル prints nothing.
            ui.onModal("FrmPrintTarget", [](forms::Form& t) {
                auto& d = static_cast<output::FrmPrintTarget&>(t);
                EXPECT_EQ(d.Label1.caption(), "表示されている内容を印刷します。よろしいですか？");
                d.Command1[3].click();
            });
            b.SSActiveToolBars1.run("ID_印刷");
            EXPECT_FALSE(fs::exists(pdf));
            // The print target form opens anew for the second 印刷, so it needs its own answer.
            ui.onModal("FrmPrintTarget", [](forms::Form& t) { static_cast<output::FrmPrintTarget&>(t).Command1[2].click(); });
            ui.answerFileDialog(pdf);
            ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
            {
                // The file is asked for once the grid's print check has run.
                print_check::FileAfterCheck order(ui);
                b.SSActiveToolBars1.run("ID_印刷");
                EXPECT_TRUE(order.checked);
                EXPECT_TRUE(order.fileAskedAfter);
            }
            b.SSActiveToolBars1.run("ID_戻る");
        });
        w.SSActiveToolBars1.run("ID_事例分析");
        w.SSActiveToolBars1.run("ID_閉じる");
    });
    card->SSActiveToolBars1.run("ID_開く");
    ASSERT_TRUE(fs::exists(pdf));
    // The text comes out as UTF-8 to match the Japanese literals.
    const std::string text = form_kit::run({"pdftotext", "-layout", "-enc", "UTF-8", pdf, "-"});
    EXPECT_NE(text.find("事例分析 － 取引事例(一般の標準地)"), std::string::npos) << text;
    // 7,407,402 is the total 1,234,567 × (1 + 2 + 3), a figure no single case holds. 2,469,134,
    // 330.50 and 6.0 are the averages, but equally the second case's own values, so they don't
    // prove the averaging.
    for (const char* s : {"土地推定価格", "奥行", "7,407,402", "2,469,134", "330.50", "件数", "6.0"}) EXPECT_NE(text.find(s), std::string::npos) << s;
    // An answer left over would mean that a form or message expected above never appeared.
    EXPECT_TRUE(ui.pending().empty());
    MduPrint_V7::ResetPrintEngine();
    cases::releaseStoreCards();
}
