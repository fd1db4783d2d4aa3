// The case card print dialog: opened from the general card's "カード印刷", its panel and options, the
// sheets by the land category, options kept for the next time, the list mode over ticked rows, and the
// quiet PDF of one case.
#include "print_cases/sheet_fixture.h"

#include "core/base/settings.h"
#include "output/frm_msg_list.h"
#include "platform/forms/grid.h"
#include "print/SOU_JireiPrn.h"
#include "print/cases/SOU_JireiPrn_form.h"
#include "print/checks/page_checks.h"
#include "support_print/layout_guard.h"
#include "output/print_rehearsal.h"
#include "support/check_list.h"

namespace {

using namespace sheet_test;

constexpr const char* kKind = "取引事例(一般の標準地)";

class PrintDialog : public SheetTest {
protected:
    std::unique_ptr<print::SOU_JireiPrn> dialog(const std::string& category, const std::string& name = "A") {
        auto d = std::make_unique<print::SOU_JireiPrn>();
        d->Load();
        d->Disp(*card, kKind, t01(), false, name, 1, category, false);
        return d;
    }
    int pageCount(const std::string& pdf) {
        const std::string info = form_kit::run({"pdfinfo", pdf});
        const auto at = info.find("Pages:");
        return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
    }
};

TEST_F(PrintDialog, CardCommandPrintsTheCardsCaseWithItsSupplement) {
    EXPECT_TRUE(SOU_JireiPrn::Available("SO_T01_1"));
    EXPECT_FALSE(SOU_JireiPrn::Available(SOU_JireiPrn::CardScreen("賃貸")));  // no card, no sheets: the command stays off
    card->ImT1[0].setText("A");
    card->ImN1[0].setValue(1.0);
    card->Option1[1].setValue(true);  // 借地権等
    card->ImText1[2].setText("千代田区一番町1番1");  // the sheets name a case without its place
    card->ImText1[3].setText("住宅地（標準）");
    card->ImText1[9].setText("複合不動産");
    testsupport::CheckList checks;
    bool shown = false;
    ui.onModal("SOU_JireiPrn", [&](forms::Form& f) {
        auto& d = static_cast<print::SOU_JireiPrn&>(f);
        shown = true;
        EXPECT_EQ(d.Label2.caption(), kKind);
        EXPECT_EQ(d.CardPanelNumber, 1);
        for (int p = 1; p <= 11; ++p) EXPECT_EQ(d.SSPanel1[p].visible(), p == 1) << p;
        EXPECT_TRUE(d.Frame2.visible());
        EXPECT_EQ(d.imNumber2[0].value(), 2);  // a first run offers level 2
        // The sparse case leaves choices of its sheet unchosen: named, and gone on from.
        testsupport::answerCheckList(ui, checks, d.name());
        d.CSCmdBtn1[2].click();                // プレビュー
    });
    card->SSActiveToolBars1.run("ID_カード印刷");
    EXPECT_TRUE(shown);
    // The sheet's choices the sparse case never made print none of their marks: each is named (the
    // optional ones, the side of a circumstance and a district plan's provisions, are not), the road
    // kind among them, which marks no word (not 他) when none was entered.
    EXPECT_EQ(checks.shown, 1);
    std::vector<std::string> expected;
    for (const char* words : {"新規・移転", "買進み・売急ぎ・事情なし", "有・無", "国・県・市・私・他", "良・普通・劣", "市街化・調整・未線引・非線引・都計外",
                              "１住専・２住専・住居・近商・商業・準工業・工業・工専・田園住・１低専・２低専・１中専・２中専・１住居・２住居・準住居・指定無",
                              "防火・準防火・無"})
        expected.push_back("[A－1] " + MduPrint_V7::NotEntered("「" + std::string(words) + "」の選択"));
    // Each once, though the sheet's two pages draw the same choices.
    EXPECT_EQ(checks.lines, expected);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(hasRect(pages[0], 6605 - 400, 4300, 6605 + 400, 4750));   // 標準 marked
    EXPECT_TRUE(hasLine(pages[0], 17800, 2100, 17900, 2300));             // box 2: 借地権等
    EXPECT_EQ(text(pages[0], "標準地番号1"), nullptr);
    EXPECT_EQ(KELMAR::ReadKelmarIni("SOU_JireiPrn", "SSOption1(0)"), "1");
    EXPECT_EQ(KELMAR::ReadKelmarIni("SOU_JireiPrn", "SSOption1(3)"), "0");
    EXPECT_EQ(KELMAR::ReadKelmarIni("SOU_JireiPrn", "imNumber2(0)"), "2");
}

TEST_F(PrintDialog, SheetsFollowTheLandCategoryAndTheOptions) {
    addCase("A", 1, 1);
    struct Row {
        const char* category;
        bool first, supplement;
        std::size_t pages;
    };
    const Row rows[] = {{"更地等", true, true, 1}, {"借地権等", true, true, 2}, {"更地＋借地権等", true, true, 2},
                        {"借地権等", false, true, 1}, {"借地権等", false, false, 0}};
    for (const auto& r : rows) {
        pages.clear();
        MduPrint_V7::ResetPrintEngine();
        MduPrint_V7::SetPreviewWindow([this](report::PreviewDocument& pv, int) {
            for (int p = 1; p <= pv.pageCount(); ++p) pages.push_back(pv.page(p));
        });
        auto d = dialog(r.category);
        d->SSOption1[r.first ? 0 : 1].setValue(true);
        d->SSOption1[r.supplement ? 2 : 3].setValue(true);
        d->PrintMode = 1;
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        d->PRN_MAIN2();
        EXPECT_EQ(pages.size(), r.pages) << r.category << " " << r.first << r.supplement;
        EXPECT_EQ(d->Text1.caption(), "プレビューを表示しました。");  // a preview prints nothing
        d->Unload();
    }
}

TEST_F(PrintDialog, PdfRunWithoutPagesWritesNothingAndAsksNothing) {
    addCase("A", 1, 1);
    auto d = dialog("更地等");
    d->SSOption1[1].setValue(true);
    d->SSOption1[3].setValue(true);
    const std::string pdf = pdfPath("nothing");
    ui.answerFileDialog(pdf);
    d->CSCmdBtn1[3].click();  // PDF出力: no page, so no file and no question about opening it
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_FALSE(d->isLoaded());
}

TEST_F(PrintDialog, OptionsAndQualityComeBackTheNextTime) {
    {
        auto d = dialog("更地等");
        d->SSOption1[1].setValue(true);
        d->SSOption1[3].setValue(true);
        d->SSOption1[27].setValue(true);
        d->imNumber2[0].setValue(4.0);
        d->Unload();
    }
    auto d = dialog("更地等");
    EXPECT_TRUE(d->SSOption1[1].value());
    EXPECT_TRUE(d->SSOption1[3].value());
    EXPECT_TRUE(d->SSOption1[27].value());
    EXPECT_TRUE(d->SSOption1[4].value());
    EXPECT_EQ(d->imNumber2[0].value(), 4);
}

TEST_F(PrintDialog, QuietPdfOfOneCase) {
    addCase("A", 1, 2);
    auto d = dialog("");
    const std::string pdf = pdfPath("quiet");
    EXPECT_TRUE(d->CreatePDF(pdf, "A", 1, "借地権等"));
    EXPECT_EQ(pageCount(pdf), 2);
    EXPECT_FALSE(d->QuietEnd);
    // A case missing from the database: no file, a message row, and false.
    const std::string missing = pdfPath("missing");
    ui.onModal("frmMsgList", [](forms::Form& f) { f.Unload(); });
    EXPECT_FALSE(d->CreatePDF(missing, "Z", 9, "更地等"));
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(SO_KEISAN::CheckMessages().SSErr_Mess.MaxRows(), 1);
    EXPECT_FALSE(d->CreatePDF("", "A", 1, "更地等"));
}

TEST_F(PrintDialog, ListModePrintsTheTickedRowsInOrderIntoOnePdf) {
    addCase("A", 1, 1, {{"SO_T01_1", 7, "一件目"}});
    addCase("B", 1, 2, {{"SO_T01_1", 7, "二件目"}});
    addCase("C", 1, 1, {{"SO_T01_1", 7, "三件目"}});
    forms::Form list("KAN_JireiIchiran");
    forms::Grid grid{list, "vaSpread1"};
    grid.setMaxCols(6);
    grid.setMaxRows(5);
    const char* rows[][4] = {{"1", "C", "1", "更地等"}, {"0", "A", "1", "更地等"}, {"1", "B", "1", "借地権等"},
                             {"1", "D", "7", "更地等"}, {"1", "A", "1", "更地等"}};
    for (int r = 0; r < 5; ++r) {
        grid.SetText(1, r + 1, rows[r][0]);
        grid.SetText(2, r + 1, rows[r][1]);
        grid.SetText(3, r + 1, rows[r][2]);
        grid.SetText(6, r + 1, rows[r][3]);
    }
    auto d = std::make_unique<print::SOU_JireiPrn>();
    d->Load();
    d->setCaseList(&grid);
    d->Disp(*card, kKind, t01(), true, "", 0, "", false);
    const std::string pdf = pdfPath("list");
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    d->PrintMode = 2;
    d->QuietEnd = true;
    bool listShown = false;
    ui.onModal("frmMsgList", [&](forms::Form& f) {
        listShown = true;
        f.Unload();
    });
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    d->PRN_MAIN();
    EXPECT_TRUE(listShown);  // D-7 is missing
    EXPECT_EQ(d->CSMeter1.value(), 4);
    ASSERT_EQ(pageCount(pdf), 4);  // C, B with its supplement, A
    std::vector<std::string> order;
    for (const auto& w : form_kit::pdfWords(pdf))
        if (w.text == "一件目" || w.text == "二件目" || w.text == "三件目") order.push_back(w.text);
    EXPECT_EQ(order, (std::vector<std::string>{"三件目", "二件目", "一件目"}));
}

}  // namespace
