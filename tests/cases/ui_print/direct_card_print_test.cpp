// The direct-method card printed (Qv_SO_S01_P01): which pages a case gives and on which templates,
// the copies of card and list runs, what the use and cost pages show, and the runs that make no page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <tuple>
#include <utility>

#include "caselist/KAN_JireiIchiran.h"
#include "cases/case_state.h"
#include "cases/direct_method_cases.h"
#include "cases/store_cards.h"
#include "cases/ui/Qv_SO_S01.h"
#include "cases/ui/Qv_SO_S01_P01.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "output/form_kit.h"
#include "output/print_engine.h"
#include "output/print_settings.h"
#include "platform/forms/grid.h"
#include "platform/report/layout_check.h"
#include "platform/forms/headless.h"
#include "platform/report/layout_check.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "support/case_folders.h"
#include "support/check_list.h"
#include "support_print/print_check.h"
#include "support/source_data.h"
#include "support/temp_dir.h"

namespace {

using cases::ui::Qv_SO_S01_P01;
namespace fs = std::filesystem;

class DirectListStandIn : public forms::Form {
public:
    forms::Grid vaSpread1{*this, "vaSpread1"};
    DirectListStandIn() : Form("KAN_JireiIchiran", "事例一覧") { vaSpread1.setMaxCols(5); }
};

std::vector<std::string> directTexts(const report::PageImage& page) {
    std::vector<std::string> out;
    for (const auto& c : page.commands)
        if (const auto* t = std::get_if<report::TextCmd>(&c)) out.push_back(t->text);
    return out;
}
bool directHas(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }
const report::TextCmd* textStarting(const report::PageImage& page, const std::string& start) {
    for (const auto& c : page.commands)
        if (const auto* t = std::get_if<report::TextCmd>(&c); t && t->text.rfind(start, 0) == 0) return t;
    return nullptr;
}
// The form caption that tells the templates apart: "（様式Ｆ－２－３）" and so on.
std::string formCaption(const report::PageImage& page) {
    for (const auto& s : directTexts(page))
        if (s.rfind("（様式", 0) == 0) return s;
    return {};
}

class DirectCardPrint : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        testing_support::prepareCaseFolders(dir);
        fs::copy(sourceDataFolder() / "Cor_V8", dir.path() / "program" / "Cor_V8", fs::copy_options::recursive);
        core::openFile().CurrentFileNumber = 7;
        MduPrint_V7::ResetPrintEngine();
        MduPrint_V7::SetPreviewWindow([this](report::PreviewDocument& pv, int copies) {
            previewCopies = copies;
            for (int p = 1; p <= pv.pageCount(); ++p) pages.push_back(pv.page(p));
        });
        MduPrint_V7::SetDocumentOpener([](const std::string&) {});
        card = &ui.load<Qv_SO_S01>();
    }
    void TearDown() override {
        for (forms::Form* f : {static_cast<forms::Form*>(list), static_cast<forms::Form*>(card)})
            if (f && f->isLoaded()) {
                cases::caseState().NoSaveBeforeLoadS01 = 1;
                try {
                    f->Unload();
                } catch (...) {
                }
            }
        cases::releaseStoreCards();
        MduPrint_V7::ResetPrintEngine();
        reset();
    }
    static void reset() {
        KAN_JireiIchiran::state() = {};
        core::resetContext();
        core::resetFileSettings();
        cases::resetCaseState();
    }
    // A stored case: `large` 1 the large-factory series (Qv_F-* pages), 0 the general one (Qv_S-*).
    void storeCase(const std::string& name, double number, int landKind, int large = 1) {
        cases::caseState().CurrentCaseS01 = {};
        card->Disp(nullptr, 0, large);
        card->ImT_S01_1[0].setText(name);
        card->ImN_S01_1[0].setValue(number);
        card->ImT_S01_1[2].setText("L-" + std::to_string(int(number)));
        card->SSOption_S01_1[landKind].setValue(true);
        card->ImN_S01_1[17].setValue(200);
        card->ImN_S01_4[0].setValue(5);
        cases::caseState().CurrentCaseS01 = {name, number};
        Sou_jirei::SaveS01();
    }
    // The dialog on the card, a button pressed (2 preview, 0 printer, 3 PDF), the dialog closed.
    // `listed`: the print check list the sparse cases bring is answered as a user who goes on.
    Qv_SO_S01_P01& dialog(forms::Form* caller, bool listed = true) {
        auto& d = ui.load<Qv_SO_S01_P01>();
        d.setCallerForm(caller);
        if (listed) testsupport::answerCheckList(ui, checks, d.name());
        return d;
    }
    std::vector<std::string> forms() const {
        std::vector<std::string> out;
        for (const auto& p : pages) out.push_back(formCaption(p));
        return out;
    }

    testing_support::TempDir dir;
    forms::HeadlessUi ui;
    Qv_SO_S01* card = nullptr;
    DirectListStandIn* list = nullptr;
    testsupport::CheckList checks;
    std::vector<report::PageImage> pages;
    int previewCopies = 0;
};

TEST_F(DirectCardPrint, EachLandKindGivesItsPagesInOrderOnItsSeriesTemplates) {
    struct Case {
        int large, option;
        std::vector<std::string> forms;
    };
    const Case cases[] = {
        {1, 0, {"（様式Ｆ－２－３）", "（様式Ｆ－２－４）"}},
        {1, 1, {"（様式Ｆ－２－３）", "（様式Ｆ－２－４－２）"}},
        {1, 2, {"（様式Ｆ－２－３）", "（様式Ｆ－２－４）", "（様式Ｆ－２－４－２）"}},
        {0, 0, {"（様式Ｓ－２－３）", "（様式Ｓ－２－４）"}},
        {0, 1, {"（様式Ｓ－２－３）", "（様式Ｓ－２－４－２）"}},
        {0, 2, {"（様式Ｓ－２－３）", "（様式Ｓ－２－４）", "（様式Ｓ－２－４－２）"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.large) + "/" + std::to_string(c.option));
        storeCase("A", 1, c.option, c.large);
        pages.clear();
        auto& d = dialog(card);
        d.ImNumber1.setValue(3);
        d.CSCmdBtn1[2].click();
        EXPECT_FALSE(d.isLoaded());
        EXPECT_EQ(forms(), c.forms);
        EXPECT_EQ(previewCopies, 3) << "the preview prints one set and is told the copies";
    }
    // The general series' leasehold cost page alone.
    storeCase("B", 2, 1, 0);
    pages.clear();
    auto& d = dialog(card);
    d.SSOption1[1].setValue(true);
    d.CSCmdBtn1[2].click();
    EXPECT_EQ(forms(), std::vector<std::string>{"（様式Ｓ－２－４－２）"});

    // A general card with both land kinds to a PDF file: three A4 pages, no missing template.
    storeCase("C", 3, 2, 0);
    const std::string pdf = dir.file("general.pdf");
    auto& toPdf = dialog(card);
    ui.answerFileDialog(pdf);
    ui.answerMsgBox("ＰＤＦファイルを作成しました", forms::vbNo);
    toPdf.CSCmdBtn1[3].click();
    EXPECT_TRUE(ui.pending().empty());
    form_kit::keepPdf(pdf, "direct-card-general.pdf");
    const std::string info = form_kit::run({"pdfinfo", pdf});
    const std::size_t pagesAt = info.find("Pages:");
    ASSERT_NE(pagesAt, std::string::npos) << info;
    EXPECT_EQ(std::atoi(info.c_str() + pagesAt + 6), 3) << info;
    EXPECT_NE(info.find("595 x 842 pts"), std::string::npos) << info;
    const std::string words = form_kit::run({"pdftotext", pdf, "-"});
    std::vector<std::string> order;
    for (std::size_t at = 0; (at = words.find("（様式", at)) != std::string::npos; ++at)
        order.push_back(words.substr(at, words.find("）", at) + 3 - at));
    EXPECT_EQ(order, (std::vector<std::string>{"（様式Ｓ－２－３）", "（様式Ｓ－２－４）", "（様式Ｓ－２－４－２）"}));
}

TEST_F(DirectCardPrint, CopiesAreCollatedAndRunsWithoutPagesEndNoJob) {
    storeCase("A", 1, 0);
    storeCase("B", 2, 1);
    // A PDF of two copies of a list run: A, B, A, B.
    list = &ui.load<DirectListStandIn>();
    KAN_JireiIchiran::state().DaikiboKbn = 1;
    auto& g = list->vaSpread1;
    g.setMaxRows(3);
    const char* rows[][5] = {{"1", "A", "1", "", "更地等"}, {"0", "C", "3", "", "更地等"}, {"1", "B", "2", "", "借地権等"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c) g.SetText(c + 1, r + 1, rows[r][c]);
    const std::string pdf = dir.file("list.pdf");
    auto& d = dialog(list);
    ui.answerFileDialog(pdf);
    ui.answerMsgBox("ＰＤＦファイルを作成しました", forms::vbNo);
    d.ImNumber1.setValue(2);
    d.CSCmdBtn1[3].click();
    form_kit::keepPdf(pdf, "direct-card-list.pdf");
    const std::string info = form_kit::run({"pdftotext", pdf, "-"});
    std::vector<std::string> order;
    for (std::size_t at = 0; (at = info.find("（様式", at)) != std::string::npos; ++at)
        order.push_back(info.substr(at, info.find("）", at) + 3 - at));
    EXPECT_EQ(order, (std::vector<std::string>{"（様式Ｆ－２－３）", "（様式Ｆ－２－４）", "（様式Ｆ－２－３）", "（様式Ｆ－２－４－２）",
                                               "（様式Ｆ－２－３）", "（様式Ｆ－２－４）", "（様式Ｆ－２－３）", "（様式Ｆ－２－４－２）"}));
    EXPECT_EQ(card->ImT_S01_1[0].text(), "B") << "the user's card keeps its case";

    // Copies 0: a message, nothing printed, the dialog open.
    auto& zero = dialog(card, false);
    zero.ImNumber1.setValue(0);
    ui.answerMsgBox("印刷部数には1以上の数字を指定してください。", forms::vbOK);
    zero.CSCmdBtn1[2].click();
    EXPECT_TRUE(zero.isLoaded());
    zero.Unload();

    // Both frames on "印刷しない": no page, no preview and no empty file.
    pages.clear();
    auto& none = dialog(card, false);
    none.SSOption1[1].setValue(true);
    none.SSOption2[1].setValue(true);
    none.CSCmdBtn1[2].click();
    EXPECT_FALSE(none.isLoaded());
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(previewCopies, 0);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DirectCardPrint, UsePageShowsTheCardByItsRules) {
    for (int large : {1, 0}) {
        SCOPED_TRACE(large);
        // The report print option of the card's series.
        const char* const optionSection = large ? "SO_PRN_03" : "SO_PRN_01";
        storeCase("A", 1, 0, large);
        pages.clear();
        auto& t1 = card->ImT_S01_1;
        t1[9].setText("非線引");
        t1[10].setText("");
        t1[11].setText("その他");
        t1[12].setText("高度地区");
        t1[17].setText("準防火地域");
        t1[13].setText("防火");
        card->ImN_S01_1[10].setValue(3);
        card->ImN_S01_1[11].setValue(0);
        card->ImT_S01_3[2].setText(std::string(41, 'x'));
        auto& g = card->vaSpread_S01_3;
        g.SetText(1, 2, "1");
        g.SetText(2, 2, "一括");
        g.SetText(2, 1, "地下");
        g.SetText(5, 6, "六行目");
        g.SetText(6, 8, "300");
        auto& n2 = card->ImN_S01_2;
        forms::Form::BlockEvents quiet(*card);  // the values as they stand, without the card's own checks
        n2[12].setValue(2147);  // slot a printed
        n2[9].setValue(0);
        n2[10].setValue(95);
        card->SSCheck_S01_2[0].setValue(1);
        card->ImT_S01_2[0].setText("賃A");
        n2[0].setValue(7);
        n2[14 + 4].setValue(3000);  // slot b: no assessed rent, nothing printed
        QvGlobal::WriteIni(optionSection, "Option4", dir.file("0007") + "/Kelmar.ini", "0");
        auto& d = dialog(card);
        d.SSOption2[1].setValue(true);
        d.CSCmdBtn1[2].click();
        ASSERT_EQ(pages.size(), 1u);
        const auto& page = pages[0];
        const auto v = directTexts(page);
        const auto* zoning = textStarting(page, "非線引 \r\n高度地区\r\n準防火地域\r\n防火");
        ASSERT_NE(zoning, nullptr) << "four lines" << [&] {
            std::string all;
            for (const auto& t : v) all += "|" + t;
            return all;
        }();
        EXPECT_EQ(zoning->font.height, 230);
        const auto* loss = textStarting(page, std::string(41, 'x'));
        ASSERT_NE(loss, nullptr);
        EXPECT_EQ(loss->font.width, 270);
        EXPECT_TRUE(directHas(v, "3 F"));
        EXPECT_FALSE(directHas(v, " B")) << "no floor below ground";
        EXPECT_TRUE(directHas(v, "○ 一括"));
        EXPECT_TRUE(directHas(v, "地下"));
        EXPECT_FALSE(directHas(v, "六行目"));
        EXPECT_TRUE(directHas(v, "300.00")) << "the totals row";
        EXPECT_TRUE(directHas(v, "賃A"));
        EXPECT_TRUE(directHas(v, "2,147"));
        EXPECT_TRUE(directHas(v, "／  ")) << "建物格差修正 0";
        EXPECT_TRUE(directHas(v, "／")) << "地域要因 struck";
        EXPECT_FALSE(directHas(v, "95.0"));
        EXPECT_FALSE(directHas(v, "3,000"));

        // Option "2" (空欄) leaves out just the case numbers; a 40-byte text keeps its design.
        QvGlobal::WriteIni(optionSection, "Option4", dir.file("0007") + "/Kelmar.ini", "2");
        card->ImT_S01_3[2].setText(std::string(40, 'y'));
        card->ImT_S01_1[13].setText("無指定");
        pages.clear();
        auto& again = dialog(card);
        again.SSOption2[1].setValue(true);
        again.CSCmdBtn1[2].click();
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_FALSE(directHas(directTexts(pages[0]), "賃A"));
        EXPECT_TRUE(directHas(directTexts(pages[0]), "2,147"));
        const auto* narrow = textStarting(pages[0], std::string(40, 'y'));
        ASSERT_NE(narrow, nullptr);
        EXPECT_NE(narrow->font.width, 270);
        const auto* three = textStarting(pages[0], "非線引 \r\n高度地区\r\n準防火地域");
        ASSERT_NE(three, nullptr);
        EXPECT_NE(three->font.height, 230);
        EXPECT_EQ(formCaption(pages[0]), large ? "（様式Ｆ－２－３）" : "（様式Ｓ－２－３）");
    }
}

TEST_F(DirectCardPrint, CostPageFollowsTheFileSettingsAndStopsAtANegativeIncome) {
    for (int large : {1, 0}) {
        SCOPED_TRACE(large);
        storeCase("A", 1, 0, large);
        pages.clear();
        auto& o = core::fileSettings().Set01Options;
        o[71] = 1;
        o[73] = 1;
        o[75] = 0;
        card->ImN_S01_5[9].setValue(14);
        card->ImN_S01_4[7].setValue(0.9523);
        card->ImN_S01_4[12].setValue(0.0523);
        auto& n6 = card->ImN_S01_6;
        n6[0].setValue(1000000);
        n6[2].setValue(-5000);
        n6[3].setValue(123456);
        auto& d = dialog(card);
        d.SSOption1[1].setValue(true);
        d.CSCmdBtn1[2].click();
        ASSERT_EQ(pages.size(), 1u);
        auto v = directTexts(pages[0]);
        EXPECT_TRUE(directHas(v, "1.40"));
        EXPECT_TRUE(directHas(v, "95.230"));
        EXPECT_TRUE(directHas(v, "0.0523"));
        EXPECT_TRUE(directHas(v, "税率"));
        EXPECT_FALSE(directHas(v, "/1000"));
        EXPECT_TRUE(directHas(v, "1,000,000"));
        EXPECT_TRUE(directHas(v, "-5,000"));
        EXPECT_FALSE(directHas(v, "123,456")) << "③ negative: nothing after it";

        o[71] = 0;
        card->ImN_S01_5[9].setValue(0);
        n6[2].setValue(5000);
        n6[4].setValue(-1);
        pages.clear();
        auto& again = dialog(card);
        again.SSOption1[1].setValue(true);
        again.CSCmdBtn1[2].click();
        ASSERT_EQ(pages.size(), 1u);
        v = directTexts(pages[0]);
        EXPECT_TRUE(directHas(v, "/1000"));
        EXPECT_TRUE(directHas(v, "123,456")) << "④ with ③ not negative";
        EXPECT_TRUE(directHas(v, "-1"));
        EXPECT_EQ(formCaption(pages[0]), large ? "（様式Ｆ－２－４）" : "（様式Ｓ－２－４）");
    }
}

// A card filled as far as each of its boxes takes, printed on the three pages of both series: every
// item of the pages is drawn and stays in its cell.
TEST_F(DirectCardPrint, EveryPageWithTheLongestValuesItsBoxesTake) {
    layout_guard::AtTheirLongest atLongest;
    // The tax rate, the correction rate and the redemption rates in percent: their labels print.
    auto& o = core::fileSettings().Set01Options;
    o[71] = o[73] = o[75] = 1;
    for (int large : {1, 0}) {
        SCOPED_TRACE(large);
        storeCase("A", 1, 2, large);
        {
            forms::Form::BlockEvents quiet(*card);  // the values as set, without the card's own sums
            form_kit::fillAtTheirLongest(*card, "字", {"ImT_S01_1(0)", "ImN_S01_1(0)", "imTxtSearch", "ImTxtKanriNo"});
            // The net incomes not negative: the land's (and the leasehold's) later figures print.
            for (int i : {2, 4, 9, 13, 15, 20}) card->ImN_S01_6[i].setValue(999999999999);
            // The breakdown rows 1-5 and the totals row 8 as far as the card's store takes them.
            auto& g = card->vaSpread_S01_3;
            for (int r : {1, 2, 3, 4, 5, 8}) {
                g.SetText(1, r, r == 1 ? "1" : "0");
                if (r != 8) {
                    g.SetText(2, r, form_kit::fullWidth(2, "区"));
                    g.SetText(5, r, form_kit::fullWidth(24, "用"));
                }
                for (int c : {3, 4}) g.SetText(c, r, "-999");
                for (int c : {6, 9}) g.SetText(c, r, "-999999.99");
                for (int c : {7, 12, 13}) g.SetText(c, r, "-999.9");
                for (int c : {10, 11, 14, 15}) g.SetText(c, r, "-999999999999");
            }
        }
        const std::string pdf = dir.file("longest-" + std::to_string(large) + ".pdf");
        auto& d = dialog(card);
        ui.answerFileDialog(pdf);
        ui.answerMsgBox("ＰＤＦファイルを作成しました", forms::vbNo);
        d.Check1.setValue(1);
        d.CSCmdBtn1[3].click();
        EXPECT_TRUE(ui.pending().empty());
        form_kit::keepPdf(pdf, large ? "direct-card-longest-large.pdf" : "direct-card-longest-general.pdf");
        const std::string words = form_kit::run({"pdftotext", pdf, "-"});
        std::vector<std::string> order;
        for (std::size_t at = 0; (at = words.find("（様式", at)) != std::string::npos; ++at)
            order.push_back(words.substr(at, words.find("）", at) + 3 - at));
        const std::vector<std::string> series = large ? std::vector<std::string>{"（様式Ｆ－２－３）", "（様式Ｆ－２－４）", "（様式Ｆ－２－４－２）"}
                                                      : std::vector<std::string>{"（様式Ｓ－２－３）", "（様式Ｓ－２－４）", "（様式Ｓ－２－４－２）"};
        EXPECT_EQ(order, series);
        EXPECT_NE(words.find("999,999,999,999"), std::string::npos);
        // The rental rows' case numbers and the standard floor at the most their boxes take (the
        // rental card's number, a building's floor) print as wide as a reader reads them.
        EXPECT_EQ(card->ImN_S01_2[44].value(), 999);
        pages.clear();
        dialog(card).CSCmdBtn1[2].click();
        ASSERT_FALSE(pages.empty());
        for (const auto& page : pages)
            for (const auto& n : report::valuesBelowReadable(page))
                EXPECT_TRUE(n.item.rfind("N_事例番号_", 0) != 0 && n.item.rfind("N_基準階_", 0) != 0)
                    << n.item << " 「" << n.text << "」 at " << int(n.share * 100) << " %";
    }
}

// The direct-method card print's check is found on its pages: each box its use and cost pages write,
// left blank, is named before anything goes out (or a file is asked for), under the case.
TEST_F(DirectCardPrint, EachBoxThePagesWriteIsNamedWhenItWouldPrintBlank) {
    for (int large : {1, 0}) {
        SCOPED_TRACE(large);
        storeCase("A", 1, 2, large);
        pages.clear();
        print_check::expectEveryWrittenBlankNamed([&] {
            testsupport::CheckList checkList;
            auto& d = dialog(card, false);
            testsupport::answerCheckList(ui, checkList, d.name(), true);
            d.CSCmdBtn1[3].click();  // PDF出力, stopped at the list: no file is asked for
            if (d.isLoaded()) d.Unload();
            return checkList.lines;
        });
        EXPECT_TRUE(pages.empty());
    }
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DirectCardPrint, TemplateItemsLieInTheirCells) {
    for (const char* crf :
         {"Qv_F-2-3.crf", "Qv_F-2-4.crf", "Qv_F-2-4-2.crf", "Qv_S-2-3.crf", "Qv_S-2-4.crf", "Qv_S-2-4-2.crf"}) {
        SCOPED_TRACE(crf);
        form_kit::expectPositions(crf, dir.file(std::string(crf) + ".pdf"));
    }
}

// Every item of each template is written by some branch of its page; the general series' pages keep
// their large-factory twins' items in the same cells.
TEST_F(DirectCardPrint, EveryTemplateItemIsWrittenBySomeBranch) {
    struct Page {
        int large, landKind;
        bool usePage;
        const char* crf;
    };
    const Page pagesToCheck[] = {
        {1, 0, true, "Qv_F-2-3.crf"},  {1, 0, false, "Qv_F-2-4.crf"}, {1, 1, false, "Qv_F-2-4-2.crf"},
        {0, 0, true, "Qv_S-2-3.crf"},  {0, 0, false, "Qv_S-2-4.crf"}, {0, 1, false, "Qv_S-2-4-2.crf"},
    };
    for (const Page& p : pagesToCheck) {
        SCOPED_TRACE(p.crf);
        storeCase("A", 1, p.landKind, p.large);
        forms::Form::BlockEvents quiet(*card);  // the values as set, without the card's own sums
        // Values that open every conditional branch of the pages.
        card->ImN_S01_1[10].setValue(3);
        card->ImN_S01_1[11].setValue(1);
        auto& g = card->vaSpread_S01_3;
        for (int r = 1; r <= 5; ++r) g.SetText(2, r, "区分" + std::to_string(r));
        g.SetText(6, 8, "300");
        for (int i : {4, 9, 13, 14, 15, 20, 28, 31}) card->ImN_S01_3[i].setValue(1);
        for (int b : {0, 14, 28}) card->ImN_S01_2[b + 12].setValue(1000);
        card->ImN_S01_6[9].setValue(1);
        card->ImN_S01_6[20].setValue(1);
        auto& d = dialog(card);
        d.Check1.setValue(1);
        d.SSOption1[p.usePage ? 0 : 1].setValue(true);
        d.SSOption2[p.usePage ? 1 : 0].setValue(true);
        d.CSCmdBtn1[2].click();
        ASSERT_FALSE(pages.empty());
        pages.clear();
        const std::string path = MduPrint_V7::TemplatePath(p.crf);
        std::set<std::string> inTemplate;
        for (const auto& k : form_kit::kitItems(path)) inTemplate.insert(k.name);
        ASSERT_FALSE(inTemplate.empty());
        form_kit::expectItemCoverage(path, d.itemsWritten(), inTemplate);
    }
    for (const auto& [general, large] : {std::pair{"Qv_S-2-3.crf", "Qv_F-2-3.crf"},
                                         std::pair{"Qv_S-2-4.crf", "Qv_F-2-4.crf"},
                                         std::pair{"Qv_S-2-4-2.crf", "Qv_F-2-4-2.crf"}}) {
        SCOPED_TRACE(general);
        const auto a = form_kit::kitItems(MduPrint_V7::TemplatePath(general));
        const auto b = form_kit::kitItems(MduPrint_V7::TemplatePath(large));
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].name, b[i].name);
            EXPECT_EQ(std::tie(a[i].x, a[i].y, a[i].w, a[i].h), std::tie(b[i].x, b[i].y, b[i].w, b[i].h)) << a[i].name;
        }
    }
}

}  // namespace
