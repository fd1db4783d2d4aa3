// The rental case card printed (Qv_SO_S05_P01): the text-layout page and the own-format page with
// their templates, the single run from the card's "ID_印刷", the list run over a stand-in case list,
// CreatePDF, and the faults of the driver (a missing store, empty jobs, the card as the list's buffer).
#include <gtest/gtest.h>

#include "output/frm_msg_list.h"
#include "support_print/print_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include <QColor>
#include <QImage>

#include "cases/case_state.h"
#include "cases/flat_layouts.h"
#include "cases/rental_cases.h"
#include "cases/store_cards.h"
#include "cases/ui/Qv_SO_S05.h"
#include "cases/ui/Qv_SO_S05_P01.h"
#include "cases/ui/Qv_SO_S05_P02.h"
#include "cases/ui/card_fixture.h"
#include "cases/ui/rental_handover.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "output/form_kit.h"
#include "output/print_engine.h"
#include "output/print_settings.h"
#include "core/common/print_v7_number.h"
#include "platform/forms/grid.h"
#include "platform/forms/headless.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "platform/dao/database.h"
#include "store/aux_databases.h"
#include "support/case_folders.h"
#include "support/check_list.h"
#include "support/source_data.h"
#include "support/temp_dir.h"
#include "support_print/layout_guard.h"

namespace {

using cases::ui::Qv_SO_S05;
using cases::ui::Qv_SO_S05_P01;
using cases::ui::Qv_SO_S05_P02;
namespace fs = std::filesystem;

// The stand-in case list: a form with the list grid the list run reads.
class RentalListStandIn : public forms::Form {
public:
    forms::Grid vaSpread1{*this, "vaSpread1"};
    RentalListStandIn() : Form("KAN_JireiIchiran", "事例一覧") { vaSpread1.setMaxCols(3); }
};

const std::set<std::string> kTextItems = {
    "N_事例区分1", "事例区分_秘", "T_整理番号1", "N_整理番号1", "T_事例番号1", "N_事例番号1", "Line斜線事例番号",
    "Labelハイフン事例番号", "N_市区町村コード1", "T_作成者1", "T_調査年月日_平成", "N_調査年月日_年",
    "N_調査年月日_月", "N_調査年月日_日", "T_所在及び地番1", "T_住居表示", "T_ビル・アパート名", "T_土地の種別",
    "N_月額支払賃料", "N_月額支払賃料_単価", "N_保証金等", "N_保証金等_単価", "N_月額実質賃料",
    "N_月額実質賃料_単価", "N_権利金等", "N_権利金等_単価", "T_共益費との関係", "T_駐車場料金との関係", "N_共益費",
    "N_共益費_単価", "N_月額駐車場料金", "T_賃貸水準", "T_契約形態", "T_賃貸時点_平成", "N_賃貸時点_年",
    "N_賃貸時点_月", "N_賃貸時点_日", "N_契約期間", "N_運用利回り", "N_償却期間", "T_用途", "T_用途_その他",
    "T_階層1", "N_階層_1", "T_階層2", "N_階層_2", "N_契約面積", "T_方位", "T_間取り", "T_賃貸形式",
    "T_賃貸形式_その他", "T_内装", "T_内装_その他", "ＯＡフロアー", "オートロック", "ＥＶ", "T_設備等_その他", "T_事情",
    "T_事情の内容", "N_補正率", "T_全体建物_用途", "T_品等", "T_構造", "T_構造_その他", "N_階層_3", "N_階層_4",
    "N_述床面積", "T_建築時期_年号", "N_建築時期_年", "N_建築時期_月", "T_最寄り駅", "T_最寄り駅_駅名",
    "T_最寄り駅_方位", "N_最寄駅_道路距離", "T_最寄りバス停", "T_最寄りバス停_方位", "N_最寄バス停_道路距離",
    "自然環境", "周辺利用状況", "T_区域区分", "T_用途地域", "N_建蔽率_指定", "N_容積率_指定", "その他特記"};

const std::set<std::string> kOwnItems = {
    "N_事例区分1", "事例区分_秘", "整理番号", "事例番号", "市区町村ｺｰﾄﾞ", "所在及び地番", "住居表示", "ビル・アパート名",
    "調査年月日", "土地の種別", "月額支払賃料", "月額支払賃料単価", "保証金等", "保証金等単価", "月額実質賃料",
    "月額実質賃料単価", "権利金等", "権利金等単価", "共益費との関係", "共益費", "共益費単価", "駐車場料金との関係",
    "月額駐車場料金", "賃料水準", "契約形態", "賃貸時点", "契約期間", "運用利回り", "償却期間", "用途", "用途その他",
    "階層１", "階層２", "契約面積", "方位", "間取り", "賃貸形式", "賃貸形式その他", "内装", "内装その他", "ＯＡフロアー",
    "オートロック", "ＥＶ", "その他", "事情の有無", "事情の内容", "補正率", "建物用途", "品等", "構造", "階層地上",
    "階層地下", "延床面積", "建築時期", "最寄り駅路線名", "最寄り駅名", "最寄り駅方位", "最寄り駅道路距離",
    "最寄りバス停名", "最寄りバス停方位", "最寄りバス停道路距離", "日照・景観等の自然環境", "周辺の利用状況", "区域区分",
    "主たる用途地域", "指定建蔽率", "指定容積率", "その他特記事項", "備考"};

class RentalPrint : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        testing_support::prepareCaseFolders(dir);
        // The templates as the program folder holds them, some in another letter case.
        fs::copy(sourceDataFolder() / "Cor_V8", dir.path() / "program" / "Cor_V8", fs::copy_options::recursive);
        const fs::path cor = dir.path() / "program" / "Cor_V8";
        fs::rename(cor / "QvCrd_S5_1_A4T_H31KO.crf", cor / "QVCRD_S5_1_A4T_H31KO.CRF");
        core::openFile().CurrentFileNumber = 7;
        core::openFile().PriceTimeYear = 2021;
        MduPrint_V7::ResetPrintEngine();
        MduPrint_V7::SetPreviewWindow([this](report::PreviewDocument& pv, int) {
            ++previews;
            for (int p = 1; p <= pv.pageCount(); ++p) previewPages.push_back(pv.page(p));
        });
        card = &ui.load<Qv_SO_S05>();
    }
    void TearDown() override {
        for (forms::Form* f : {static_cast<forms::Form*>(list), static_cast<forms::Form*>(card)})
            if (f && f->isLoaded()) {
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
        core::resetContext();
        core::resetFileSettings();
        cases::resetCaseState();
        cases::ui::rentalHandOver() = {};
    }
    std::string inFile(const std::string& name) const { return dir.file("0007") + "/" + name; }

    // A stored case with a few distinct values.
    void storeCase(const std::string& name, double number, const std::string& building) {
        card->ImT_S05_1[0].setText(name);
        card->ImN_S05_1[0].setValue(number);
        ui.answerMsgBox("のデータは存在しません", forms::vbYes);
        card->ImN_S05_1[0].pressEnter();
        card->ImT_S05_1[10].setText(building);
        card->ImN_S05_1[10].setValue(50);
        card->ImN_S05_1[17].setValue(100000);
        card->ImN_S05_1[19].setValue(110000);
        card->SSActiveToolBars1.run("ID_保存");
    }

    // Every value of the edge-case list on the card.
    void fillEdgeCase() {
        auto& t1 = card->ImT_S05_1;
        auto& n1 = card->ImN_S05_1;
        t1[0].setText("ABC");
        n1[0].setValue(12);
        t1[2].setText("賃貸");
        n1[4].setValue(34);
        n1[2].setValue(13);
        n1[3].setValue(101);
        t1[3].setText("鑑定太郎");
        t1[5].setText("令和");
        n1[5].setValue(1);
        n1[6].setValue(5);
        n1[7].setValue(0);
        t1[8].setText("千代田一丁目1番  ");
        t1[10].setText("ビルA");
        n1[15].setValue(4.5);
        n1[25].setValue(3);
        card->ImN_S05_2[9].setValue(850);
        card->ImN_S05_2[10].setValue(1200);
        card->ImT_S05_2[4].setText("平成");
        card->ImN_S05_2[3].setValue(1);
        card->ImT_S05_2[2].setText("その他");
        card->ImT_S05_2[3].setText("木骨  ");
        card->ImT_S05_2[20].setText("備考の文");
        card->ImN_S05_3[0].setValue(2500);
        card->ImN_S05_3[1].setValue(2300);
        card->ImN_S05_3[2].setValue(100);
        card->SSOption_S05_1[4].setValue(true);
    }

    // A page of the template in PDF mode into `pdf`, filled by `fill`, its items read back.
    std::map<std::string, std::string> fillPage(const std::string& crf, const std::string& pdf,
                                                const std::function<void(MduPrint_V7::Page&)>& fill,
                                                std::set<std::string>* reached = nullptr,
                                                std::vector<std::string>* drawn = nullptr) {
        MduPrint_V7::printGlobals().PdfOutputPath = pdf;
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        auto page = form_kit::openPdfPage(crf);
        fill(page);
        std::map<std::string, std::string> out;
        for (int i = 0; i < page->itemCount(); ++i) {
            const auto& it = page->item(i);
            out[it.name] = it.visible ? it.text : "<hidden>";
        }
        if (reached) reached->insert(page->itemsReached().begin(), page->itemsReached().end());
        if (drawn)
            for (const auto& c : page->image().commands)
                if (const auto* t = std::get_if<report::TextCmd>(&c)) drawn->push_back(t->text);
        // The map pages draw their layers themselves; the other printers leave it to their caller.
        // Drawn twice, every fixed caption would print over itself.
        if (!layerDrawn(*page)) MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
        MduPrint_V7::EndTemplatePage(page, 2);
        MduPrint_V7::EndPrintJob(2, 1, 1);
        keepPdf(pdf);
        return out;
    }
    // Whether the page holds the fixed drawing of its template's first layer (its first caption).
    static bool layerDrawn(const report::Page& page) {
        const report::Layer* layer = page.templ().findLayer("レイヤ1");
        if (!layer) return false;
        for (const auto& shape : layer->shapes) {
            if (shape.kind != report::Shape::Text) continue;
            for (const auto& c : page.commands())
                if (const auto* t = std::get_if<report::TextCmd>(&c); t && t->text == shape.text && t->x == shape.x1 && t->y == shape.y1)
                    return true;
            return false;
        }
        return false;
    }
    static void keepPdf(const std::string& pdf) { form_kit::keepPdf(pdf); }

    testing_support::TempDir dir;
    forms::HeadlessUi ui;
    Qv_SO_S05* card = nullptr;
    RentalListStandIn* list = nullptr;
    int previews = 0;
    std::vector<report::PageImage> previewPages;
};

std::vector<std::string> texts(const report::PageImage& page) {
    std::vector<std::string> out;
    for (const auto& c : page.commands)
        if (const auto* t = std::get_if<report::TextCmd>(&c)) out.push_back(t->text);
    return out;
}
int pdfPages(const std::string& pdf) {
    const std::string info = form_kit::run({"pdfinfo", pdf});
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}
bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

TEST_F(RentalPrint, TextLayoutPageFillsItsItemsByTheirRules) {
    card->Disp(nullptr, nullptr, 0);
    fillEdgeCase();
    Qv_SO_S05_P01& dlg = ui.load<Qv_SO_S05_P01>();
    std::set<std::string> reached;
    const std::string crf = "QvCrd_S5_1_A4T_H31KO.crf";
    dlg.SSCheck8.setValue(1);
    dlg.SSCheck14.setValue(0);
    auto v = fillPage("QVCRD_S5_1_A4T_H31KO.CRF", dir.file("text1.pdf"),
                      [&](MduPrint_V7::Page& p) { dlg.PRN_01_1(false, true, p); }, &reached);
    EXPECT_EQ(v["N_事例区分1"], "秘");
    EXPECT_EQ(v["事例区分_秘"], "");  // shown
    EXPECT_EQ(v["T_整理番号1"], "ABC");
    EXPECT_EQ(v["N_整理番号1"], "12");
    EXPECT_EQ(v["T_事例番号1"], "賃貸");
    EXPECT_EQ(v["N_事例番号1"], "34");
    EXPECT_EQ(v["Line斜線事例番号"], "<hidden>");
    EXPECT_EQ(v["Labelハイフン事例番号"], "－");
    EXPECT_EQ(v["N_市区町村コード1"], "13101");
    EXPECT_EQ(v["N_調査年月日_年"], "元");
    EXPECT_EQ(v["N_調査年月日_日"], "");
    EXPECT_EQ(v["T_所在及び地番1"], "千代田一丁目1番");  // no prefecture master: the address alone
    EXPECT_EQ(v["N_月額支払賃料"], "");                   // 0 prints empty
    EXPECT_EQ(v["N_運用利回り"], "4.50");
    EXPECT_EQ(v["N_補正率"], "+3.0");
    EXPECT_EQ(v["N_最寄駅_道路距離"], "850 m");
    EXPECT_EQ(v["N_最寄バス停_道路距離"], "1.2 ㎞");
    EXPECT_EQ(v["N_建築時期_年"], "元　年");
    EXPECT_EQ(v["N_建築時期_月"], "");  // no month: untouched
    EXPECT_EQ(v["T_構造_その他"], "（木骨）");

    // The other branches: no numbers, Ｑ, a negative rate, no yield, only a building month.
    card->SSOption_S05_1[3].setValue(true);
    card->ImN_S05_1[25].setValue(-5);
    card->ImN_S05_1[15].setValue(0);
    card->ImN_S05_1[2].setValue(0);
    card->ImN_S05_1[3].setValue(0);
    card->ImN_S05_2[3].setValue(0);
    card->ImN_S05_2[4].setValue(7);
    card->ImT_S05_1[27].setText("宅配ボックス");
    dlg.SSCheck8.setValue(0);
    dlg.SSCheck14.setValue(1);
    v = fillPage("QVCRD_S5_1_A4T_H31KO.CRF", dir.file("text2.pdf"),
                 [&](MduPrint_V7::Page& p) { dlg.PRN_01_1(false, true, p); }, &reached);
    EXPECT_EQ(v["N_事例区分1"], "Ｑ");
    EXPECT_EQ(v["事例区分_秘"], "<hidden>");
    EXPECT_EQ(v["T_整理番号1"], "");
    EXPECT_EQ(v["N_事例番号1"], "");
    EXPECT_EQ(v["Line斜線事例番号"], "");  // the empty case-number box is struck through
    EXPECT_EQ(v["Labelハイフン事例番号"], "<hidden>");
    EXPECT_EQ(v["N_市区町村コード1"], "");
    EXPECT_EQ(v["N_補正率"], "-5.0");
    EXPECT_EQ(v["N_運用利回り"], "");
    EXPECT_EQ(v["N_建築時期_年"], "");
    EXPECT_EQ(v["N_建築時期_月"], "7　月");
    form_kit::expectItemCoverage((sourceDataFolder() / "Cor_V8" / crf).string(), reached, kTextItems);
}

// The correction block restates every factor by its pattern: a box of 0 is written as 0, never left
// out of the formula (a case without a monthly change reads "(0.00%)").
TEST_F(RentalPrint, TheCorrectionBlockWritesEveryFigureOfTheFormula) {
    card->Disp(nullptr, nullptr, 0);
    fillEdgeCase();
    Qv_SO_S05_P01& dlg = ui.load<Qv_SO_S05_P01>();
    dlg.SSCheck4.setValue(1);
    const struct {
        double effective, paid, circumstance, monthly, time, standard;
        std::vector<std::string> lines;
    } cases[] = {
        {2500, 2300, 100, 0, 100, 100, {"2,500 (2,300)", "×　100/100.0", "×　100.0/100 (0.00%)", "×　100/100.0"}},
        {0, 0, 0, 0, 0, 0, {"0 (0)", "×　100/0.0", "×　0.0/100 (0.00%)", "×　100/0.0"}},
        {123456, 0, 90, -0.25, 97.5, 102.5,
         {"123,456 (0)", "×　100/90.0", "×　97.5/100 (-0.25%)", "×　100/102.5"}},
    };
    int run = 0;
    for (const auto& c : cases) {
        const double values[] = {c.effective, c.paid, c.circumstance, c.monthly, c.time, c.standard};
        for (int i = 0; i < 6; ++i) card->ImN_S05_3[i].setValue(values[i]);
        std::vector<std::string> drawn;
        fillPage("QvCRD_S5_3_A4T_H31KO.crf", dir.file("block" + std::to_string(++run) + ".pdf"),
                 [&](MduPrint_V7::Page& p) { dlg.PRN_01_3(false, true, p); }, nullptr, &drawn);
        for (const std::string& line : c.lines) EXPECT_TRUE(has(drawn, line)) << line;
    }
}

TEST_F(RentalPrint, OwnFormatPageWithTheCorrectionBlockOrTheRemarks) {
    card->Disp(nullptr, nullptr, 0);
    fillEdgeCase();
    card->Label2_S05_3[0].setCaption("2,600");
    card->Label2_S05_3[1].setCaption("2,400");
    Qv_SO_S05_P01& dlg = ui.load<Qv_SO_S05_P01>();
    const std::string crf = "QvCRD_S5_3_A4T_H31KO.crf";
    std::set<std::string> reached;
    std::vector<std::string> drawn;
    dlg.SSCheck4.setValue(1);
    dlg.SSCheck7.setValue(0);
    MduPrint_V7::printGlobals().PdfOutputPath = dir.file("own1.pdf");
    auto page = form_kit::openPdfPage(crf);
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    dlg.PRN_01_3(false, true, page);
    std::map<std::string, std::string> v;
    for (int i = 0; i < page->itemCount(); ++i) v[page->item(i).name] = page->item(i).text;
    reached.insert(page->itemsReached().begin(), page->itemsReached().end());
    // The image is kept: `rents` points into it after the loop.
    const report::PageImage image = page->image();
    const report::TextCmd* rents = nullptr;
    for (const auto& c : image.commands)
        if (const auto* t = std::get_if<report::TextCmd>(&c)) {
            drawn.push_back(t->text);
            if (t->text == "2,500 (2,300)") rents = t;
        }
    ASSERT_NE(rents, nullptr);
    EXPECT_EQ(rents->x + rents->w, 5000);  // right-aligned to x 5000
    EXPECT_EQ(rents->align, report::Align::Right);
    EXPECT_EQ(rents->y, 26300);
    EXPECT_TRUE(has(drawn, "×　100/100.0"));
    EXPECT_TRUE(has(drawn, "＝　2,600 (2,400)"));
    EXPECT_EQ(v["備考"], "");  // the block instead of the remarks
    EXPECT_EQ(v["整理番号"], "ABC － 12");
    EXPECT_EQ(v["事例番号"], "賃貸 － 34");
    EXPECT_EQ(v["市区町村ｺｰﾄﾞ"], "13101");
    EXPECT_EQ(v["調査年月日"], "令和元年5月日");
    EXPECT_EQ(v["運用利回り"], "4.50");
    EXPECT_EQ(v["補正率"], "+3.0");
    EXPECT_EQ(v["構造"], "木骨  ");
    EXPECT_EQ(v["建築時期"], "平成元年");
    EXPECT_EQ(v["N_事例区分1"], "秘");
    MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
    MduPrint_V7::EndTemplatePage(page, 2);
    MduPrint_V7::EndPrintJob(2, 1, 1);
    keepPdf(dir.file("own1.pdf"));

    // Without the block the remarks print; without the numbers the items keep the template's text.
    dlg.SSCheck4.setValue(0);
    dlg.SSCheck7.setValue(1);
    card->ImN_S05_1[2].setValue(0);
    card->ImN_S05_1[3].setValue(0);
    card->ImN_S05_2[3].setValue(0);
    card->ImN_S05_2[4].setValue(3);
    card->ImT_S05_2[2].setText("RC");
    drawn.clear();
    v = fillPage(crf, dir.file("own2.pdf"), [&](MduPrint_V7::Page& p) { dlg.PRN_01_3(false, true, p); }, &reached,
                 &drawn);
    EXPECT_EQ(v["備考"], "備考の文");
    EXPECT_FALSE(has(drawn, "2,500 (2,300)"));
    EXPECT_EQ(v["整理番号"], "");
    EXPECT_EQ(v["事例番号"], "");
    EXPECT_EQ(v["市区町村ｺｰﾄﾞ"], "");
    EXPECT_EQ(v["建築時期"], "");  // a month without a year: untouched
    EXPECT_EQ(v["構造"], "RC");
    form_kit::expectItemCoverage((sourceDataFolder() / "Cor_V8" / crf).string(), reached, kOwnItems);
}

TEST_F(RentalPrint, TemplatesPrintEveryItemInItsCell) {
    form_kit::expectPositions("QVCRD_S5_1_A4T_H31KO.CRF", dir.file("text-positions.pdf"));
    form_kit::expectPositions("QvCRD_S5_3_A4T_H31KO.crf", dir.file("own-positions.pdf"));
}

// The rental card print's check is found on its pages: each box the card's pages write, left blank, is
// named before anything goes out, under the case.
TEST_F(RentalPrint, EachBoxTheCardPagesWriteIsNamedWhenItWouldPrintBlank) {
    card->Disp(nullptr, nullptr, 0);
    storeCase("A", 1, "ビル1");
    print_check::expectEveryWrittenBlankNamed([&] {
        testsupport::CheckList checkList;
        ui.onModal("Qv_SO_S05_P01", [&](forms::Form& f) {
            auto& d = static_cast<Qv_SO_S05_P01&>(f);
            testsupport::answerCheckList(ui, checkList, "Qv_SO_S05_P01", true);
            d.CSCmdBtn1[2].click();  // プレビュー, stopped at the list
            if (d.isLoaded()) d.Unload();
        });
        card->SSActiveToolBars1.run("ID_印刷");
        return checkList.lines;
    });
    EXPECT_TRUE(ui.pending().empty());
}

// A choice the card prints as circled words prints blank when nothing is chosen: the check names it,
// under the case, as it names a blank box; chosen, it is named no more.
TEST_F(RentalPrint, AChoiceWithNothingChosenIsNamedBeforeOutput) {
    card->Disp(nullptr, nullptr, 0);
    storeCase("A", 1, "ビル1");
    auto lines = [&] {
        testsupport::CheckList checkList;
        ui.onModal("Qv_SO_S05_P01", [&](forms::Form& f) {
            auto& d = static_cast<Qv_SO_S05_P01&>(f);
            d.SSOption1[2].click();  // the circled layout
            testsupport::answerCheckList(ui, checkList, "Qv_SO_S05_P01", true);
            d.CSCmdBtn1[2].click();  // プレビュー, stopped at the list
            if (d.isLoaded()) d.Unload();
        });
        card->SSActiveToolBars1.run("ID_印刷");
        return checkList.lines;
    };
    const std::string kind = MduPrint_V7::NotEntered("土地の種別");
    auto names = [&](const std::vector<std::string>& l) {
        return std::any_of(l.begin(), l.end(), [&](const std::string& x) { return x.find(kind) != std::string::npos; });
    };
    card->ImT_S05_1[12].setText("");
    const auto before = lines();
    EXPECT_TRUE(names(before)) << testing::PrintToString(before);
    card->ImT_S05_1[12].setText("商業地（普通）");
    const auto after = lines();
    EXPECT_FALSE(names(after)) << testing::PrintToString(after);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(RentalPrint, CardPrintsItsCaseToPreviewAndPdfAndTheDialogKeepsItsOptions) {
    card->Disp(nullptr, nullptr, 0);
    storeCase("A", 1, "ビル1");
    KELMAR::WriteKelmarIni("Map", "Copyright", "（Ｃ）地図会社 許諾第1号");
    EXPECT_TRUE(card->SSActiveToolBars1.toolEnabled("ID_印刷"));
    std::string label, done;
    ui.onModal("Qv_SO_S05_P01", [&](forms::Form& f) {
        auto& d = static_cast<Qv_SO_S05_P01&>(f);
        label = d.Label1.caption();
        // The design state: circled layout, the map printed, A4 with the combined papers offered.
        EXPECT_TRUE(d.SSCheck12.enabled());
        EXPECT_EQ(d.SSCheck12.value(), 1);
        EXPECT_TRUE(d.SSOption1[2].value());
        EXPECT_TRUE(d.SSOptPaperSize[0].value());
        EXPECT_TRUE(d.SSOptPaperSize[1].enabled());
        EXPECT_EQ(d.imNumber2[0].value(), 2);
        EXPECT_EQ(d.ImText1[0].text(), "（Ｃ）地図会社 許諾第1号");  // the map credit line by default
        d.SSOption1[3].click();         // no map page: the combined papers go
        EXPECT_FALSE(d.SSOptPaperSize[1].enabled());
        d.SSOption3[0].click();         // the own format as well
        d.SSCheck2.setValue(1);
        d.CSCmdBtn1[2].click();         // プレビュー
    });
    // The case is not filled out: what its pages print blank is named first, and the user goes on.
    ui.onModal("frmMsgList", [](forms::Form& f) { static_cast<frmMsgList&>(f).cmdGoOn.click(); });
    card->SSActiveToolBars1.run("ID_印刷");
    EXPECT_EQ(label.rfind("A－1 　(", 0), 0u) << label;
    ASSERT_EQ(previews, 1);
    ASSERT_EQ(previewPages.size(), 2u);
    EXPECT_TRUE(has(texts(previewPages[0]), "ビル1"));
    EXPECT_TRUE(has(texts(previewPages[0]), "100,000"));
    EXPECT_TRUE(has(texts(previewPages[1]), "ビル1"));
    EXPECT_EQ(KELMAR::ReadKelmarIni("Qv_SO_S05_P01", "SSCheck2"), "-1");
    EXPECT_EQ(KELMAR::ReadKelmarIni("Qv_SO_S05_P01", "SSCheck12"), "-1");

    // PDF: the duplex tick goes and stays gone.
    const std::string pdf = dir.file("card.pdf");
    ui.onModal("Qv_SO_S05_P01", [&](forms::Form& f) {
        auto& d = static_cast<Qv_SO_S05_P01&>(f);
        EXPECT_EQ(d.SSCheck2.value(), 1);
        ui.onModal("frmMsgList", [](forms::Form& l) { static_cast<frmMsgList&>(l).cmdGoOn.click(); });
        ui.answerFileDialog(pdf);
        ui.answerMsgBox("ＰＤＦファイルを作成しました", forms::vbNo);
        d.CSCmdBtn1[3].click();
    });
    card->SSActiveToolBars1.run("ID_印刷");
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(pdfPages(pdf), 2);  // card and map: the own format starts on 印刷しない each time
    EXPECT_EQ(KELMAR::ReadKelmarIni("Qv_SO_S05_P01", "SSCheck2"), "0");
    keepPdf(pdf);
    EXPECT_EQ(card->ImT_S05_1[10].text(), "ビル1");
    EXPECT_EQ(cases::caseState().NoSaveBeforeLoadS05, 0);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(RentalPrint, AMissingStorePrintsNothingAndSaysSo) {
    card->Disp(nullptr, nullptr, 0);
    fillEdgeCase();
    fs::remove(inFile("SO_S05.MDB"));
    Qv_SO_S05_P01 dlg;
    dlg.setCallerForm(card);
    dlg.Load();
    dlg.PrintMode = 1;
    ui.answerMsgBox("SO_S05.MDB）がありません", forms::vbOK);
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    dlg.PRN_MAIN2(false);
    EXPECT_EQ(previews, 0);
    EXPECT_NE(dlg.Text1.caption(), "印刷終了しました！");
    EXPECT_FALSE(MduPrint_V7::ReportControlLoaded());
    // Neither page chosen: no job either.
    fs::create_directories(dir.file("0007"));
    Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, inFile("SO_S05.MDB"));
    dlg.SSOption1[1].setValue(true);
    dlg.SSOption1[3].setValue(true);
    dlg.SSOption3[1].setValue(true);
    dlg.PRN_MAIN2(false);
    EXPECT_EQ(previews, 0);
    EXPECT_NE(dlg.Text1.caption(), "印刷終了しました！");
    // CreatePDF asks nothing; an empty path prints nothing.
    dlg.SSOption1[0].setValue(true);
    dlg.SSCheck2.setValue(1);
    EXPECT_FALSE(dlg.CreatePDF(""));
    const std::string pdf = dir.file("backup/ABC-12.PDF");
    fs::create_directories(dir.file("backup"));
    EXPECT_TRUE(dlg.CreatePDF(pdf));
    EXPECT_TRUE(fs::exists(pdf));
    EXPECT_EQ(dlg.SSCheck2.value(), 1);  // kept
    EXPECT_TRUE(ui.pending().empty());
    dlg.Unload();
}

TEST_F(RentalPrint, ListRunPrintsTheTickedCasesAndGivesTheCardBackItsOwn) {
    card->Disp(nullptr, nullptr, 0);
    storeCase("A", 1, "ビル1");
    storeCase("A", 2, "ビル2");
    storeCase("A", 3, "ビル3");
    card->ImT_S05_1[0].setText("A");
    card->ImN_S05_1[0].setValue(2);
    card->ImN_S05_1[0].pressEnter();
    ASSERT_EQ(card->ImT_S05_1[10].text(), "ビル2");
    list = &ui.load<RentalListStandIn>();
    auto& g = list->vaSpread1;
    g.setMaxRows(4);
    const char* rows[][3] = {{"1", "A", "3"}, {"0", "A", "2"}, {"1", "A", "1"}, {"0", "A", "1"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) g.SetText(c + 1, r + 1, rows[r][c]);

    Qv_SO_S05_P01 dlg;
    dlg.setCallerForm(list);
    dlg.Load();
    dlg.SSOption3[0].setValue(true);
    dlg.SSOption1[3].setValue(true);  // card and own format, no map
    dlg.PrintMode = 1;
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    dlg.PRN_MAIN(false);
    ASSERT_EQ(previews, 1);  // one job for the run
    ASSERT_EQ(previewPages.size(), 4u);
    EXPECT_TRUE(has(texts(previewPages[0]), "ビル3"));
    EXPECT_TRUE(has(texts(previewPages[1]), "ビル3"));
    EXPECT_TRUE(has(texts(previewPages[2]), "ビル1"));
    EXPECT_EQ(dlg.Text1.caption(), "プレビューを表示しました。");  // a preview prints nothing
    // The card shows its own case again, and saving it touches no other case.
    EXPECT_EQ(card->ImT_S05_1[10].text(), "ビル2");
    EXPECT_EQ(card->ImN_S05_1[0].value(), 2);
    card->SSActiveToolBars1.run("ID_保存");
    for (int n : {1, 3}) {
        card->ImT_S05_1[0].setText("A");
        card->ImN_S05_1[0].setValue(n);
        card->ImN_S05_1[0].pressEnter();
        EXPECT_EQ(card->ImT_S05_1[10].text(), "ビル" + std::to_string(n));
    }

    // Without the store every row is skipped: no job, no "finished", a message.
    previews = 0;
    previewPages.clear();
    fs::remove(inFile("SO_S05.MDB"));
    ui.answerMsgBox("SO_S05.MDB）がありません", forms::vbOK);
    dlg.PRN_MAIN(false);
    EXPECT_EQ(previews, 0);
    EXPECT_FALSE(MduPrint_V7::ReportControlLoaded());
    EXPECT_NE(dlg.Text1.caption(), "印刷終了しました！");
    // No ticked row: nothing, and nothing said.
    for (int r = 1; r <= 4; ++r) g.SetText(1, r, "0");
    dlg.PRN_MAIN(false);
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(ui.pending().empty());
    dlg.Unload();
}

// The rental case list's check is found on its pages, on A4 (values drawn by the list) and B4 (its
// template's items): each one the check names, left blank, is named before anything goes out or a
// file is asked for, under its case.
TEST_F(RentalPrint, EachValueOfTheListIsNamedWhenItWouldPrintBlank) {
    card->Disp(nullptr, nullptr, 0);
    storeCase("L", 1, "ビル1");
    card->ImN_S05_3[0].setValue(2500);
    card->ImN_S05_3[1].setValue(2300);
    card->SSActiveToolBars1.run("ID_保存");
    list = &ui.load<RentalListStandIn>();
    auto& g = list->vaSpread1;
    g.setMaxRows(2);
    for (int r = 1; r <= 2; ++r) {
        g.SetText(1, r, "1");
        g.SetText(2, r, "L");
        g.SetText(3, r, "1");
    }
    for (int paper : {0, 1}) {
        SCOPED_TRACE(paper ? "B4" : "A4");
        Qv_SO_S05_P02 dlg;
        dlg.setCallerForm(list);
        dlg.Load();
        dlg.SSOptPaperSize[paper].setValue(true);
        print_check::expectEveryWrittenBlankNamed([&] {
            testsupport::CheckList checkList;
            testsupport::answerCheckList(ui, checkList, dlg.name(), true);
            dlg.CSCmdBtn1[3].click();  // PDF出力, stopped at the list: no file is asked for
            return checkList.lines;
        });
        EXPECT_EQ(previews, 0);
        EXPECT_TRUE(dlg.isLoaded());
        dlg.Unload();
    }
    EXPECT_EQ(g.GetText(1, 1), "1");
    EXPECT_TRUE(ui.pending().empty());
}

// The list's form is drawn once on every page and in place, on both sides of a double-sided run
// too, on both papers: never with its heading off the paper (the layout check holds every page).
TEST_F(RentalPrint, TheListsFormIsDrawnOnceAndInPlaceOnEveryPage) {
    card->Disp(nullptr, nullptr, 0);
    storeCase("L", 1, "ビル1");
    list = &ui.load<RentalListStandIn>();
    auto& g = list->vaSpread1;
    g.setMaxRows(22);
    const struct {
        int paper, rows;
    } papers[] = {{0, 17}, {1, 22}};  // A4: 16 a page, B4: 21 a page
    for (const auto& paper : papers)
        for (int duplex : {0, 1}) {
            for (int r = 1; r <= 22; ++r) {
                g.SetText(1, r, r <= paper.rows ? "1" : "0");
                g.SetText(2, r, "L");
                g.SetText(3, r, "1");
            }
            previewPages.clear();
            Qv_SO_S05_P02 dlg;
            dlg.setCallerForm(list);
            dlg.Load();
            dlg.SSOptPaperSize[paper.paper].setValue(true);
            dlg.PrintMode = 1;
            layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
            dlg.PRN_MAIN(duplex);
            ASSERT_EQ(previewPages.size(), 2u) << "paper " << paper.paper << " duplex " << duplex;
            std::vector<int> tops[2];
            for (int p = 0; p < 2; ++p)
                for (const auto& c : previewPages[p].commands)
                    if (const auto* t = std::get_if<report::TextCmd>(&c); t && t->text == "収益事例（賃貸事例）一覧表")
                        tops[p].push_back(t->y);
            ASSERT_EQ(tops[0].size(), 1u) << "paper " << paper.paper << " duplex " << duplex;
            ASSERT_EQ(tops[1].size(), 1u) << "paper " << paper.paper << " duplex " << duplex;
            EXPECT_EQ(tops[1][0], tops[0][0]) << "paper " << paper.paper << " duplex " << duplex;
        }
}

TEST_F(RentalPrint, ListPrintSeventeenCasesOnA4AndB4AndTicksOnlyForPrintedCases) {
    card->Disp(nullptr, nullptr, 0);
    storeCase("L", 1, "ビル1");
    card->ImT_S05_2[2].setText("ＲＣ");
    card->ImT_S05_2[3].setText("一部Ｓ");
    card->ImN_S05_3[0].setValue(2500);
    card->ImN_S05_3[1].setValue(2300);
    card->ImN_S05_3[2].setValue(100);
    card->ImN_S05_3[4].setValue(102);
    card->ImN_S05_3[5].setValue(100);
    card->SSActiveToolBars1.run("ID_保存");
    list = &ui.load<RentalListStandIn>();
    auto& g = list->vaSpread1;
    g.setMaxRows(18);
    for (int r = 1; r <= 17; ++r) {
        g.SetText(1, r, "1");
        g.SetText(2, r, "L");
        g.SetText(3, r, "1");
    }
    g.SetText(1, 18, "0");  // a last unticked row
    {
        Qv_SO_S05_P02 dlg;
        dlg.setCallerForm(list);
        dlg.Load();
        dlg.SSOptPaperSize[0].setValue(true);
        dlg.PrintMode = 1;
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        dlg.PRN_MAIN(0);
        ASSERT_EQ(previews, 1);
        ASSERT_EQ(previewPages.size(), 2u);  // 16 + 1
        const auto p1 = texts(previewPages[0]), p2 = texts(previewPages[1]);
        EXPECT_TRUE(has(p1, "16"));
        EXPECT_TRUE(has(p2, "17"));
        EXPECT_TRUE(has(p2, "2"));            // the page number
        EXPECT_TRUE(has(p1, "ＲＣ(一部Ｓ)"));
        // The corrected rent: the paid rent per ㎡ by the card's rates (102 / 100 here).
        const double paid = card->ImN_S05_3[1].value();
        EXPECT_TRUE(has(p1, PRINT_V7::FormatNumber(std::round(paid * 1.02), "#,###"))) << paid;
        EXPECT_EQ(g.GetText(1, 1), "1");      // preview keeps the ticks
        if (const fs::path keep = form_kit::keptPdfFolder({}); !keep.empty()) {
            dlg.PrintMode = 2;
            MduPrint_V7::printGlobals().PdfOutputPath = (keep / "MST_S5_4-run.pdf").string();
            ui.answerMsgBox("ＰＤＦファイルを作成しました", forms::vbNo);
            layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
            dlg.PRN_MAIN(0);
        }
        dlg.Unload();
    }
    previews = 0;
    previewPages.clear();
    {
        Qv_SO_S05_P02 dlg;
        dlg.setCallerForm(list);
        dlg.Load();
        EXPECT_FALSE(dlg.SSOptPaperSize[1].value());  // A4 was saved
        dlg.SSOptPaperSize[1].setValue(true);
        const std::string pdf = dir.file("list-b4.pdf");
        MduPrint_V7::printGlobals().PdfOutputPath = pdf;
        dlg.PrintMode = 2;
        ui.answerMsgBox("ＰＤＦファイルを作成しました", forms::vbNo);
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        dlg.PRN_MAIN(0);
        EXPECT_EQ(dlg.pagesPrinted(), 1);
        EXPECT_EQ(pdfPages(pdf), 1);
        const std::string info = form_kit::run({"pdfinfo", pdf});
        EXPECT_NE(info.find("1032 x 729 pts"), std::string::npos) << info;  // B4 landscape
        keepPdf(pdf);
        const std::string words = form_kit::run({"pdftotext", pdf, "-"});
        EXPECT_NE(words.find("【 L － 1 】"), std::string::npos);
        dlg.Unload();
    }
    // On the printer only the printed cases lose their ticks: without the store none is printed.
    card->ImT_S05_1[0].setText("");
    fs::remove(inFile("SO_S05.MDB"));
    {
        Qv_SO_S05_P02 dlg;
        dlg.setCallerForm(list);
        dlg.Load();
        dlg.PrintMode = 0;  // the printer: nothing is sent, no tick is cleared
        ui.answerMsgBox("SO_S05.MDB）がありません", forms::vbOK);
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        dlg.PRN_MAIN(0);
        EXPECT_FALSE(MduPrint_V7::ReportControlLoaded());
        EXPECT_EQ(dlg.pagesPrinted(), 0);
        for (int r = 1; r <= 17; ++r) EXPECT_EQ(g.GetText(1, r), "1") << r;
        EXPECT_NE(dlg.Text1.caption(), "印刷終了しました！");
        dlg.Unload();
    }
    EXPECT_TRUE(ui.pending().empty());
}

// The circled layout's circles the template shows after a fill.
std::set<std::string> shownCircles(const std::map<std::string, std::string>& items, const std::string& crf) {
    std::set<std::string> out;
    for (const auto& k : form_kit::kitItems((sourceDataFolder() / "Cor_V8" / crf).string()))
        if (k.kind == "ellipse" && items.count(k.name) && items.at(k.name) != "<hidden>") out.insert(k.name);
    return out;
}

TEST_F(RentalPrint, CircledLayoutShowsTheCircleOfEachChoiceAndNothingOfTheCaseBefore) {
    card->Disp(nullptr, nullptr, 0);
    fillEdgeCase();
    auto& t1 = card->ImT_S05_1;
    auto& t2 = card->ImT_S05_2;
    auto& n1 = card->ImN_S05_1;
    const struct {
        forms::TextBox* field;
        const char* first;   // the first case
        const char* second;  // the second case, printed on the same page
    } words[] = {
        {&t1[12], "住宅地（戸建）", "住宅地（優良）"},  // an older word circles nothing
        {&t1[32], "高い", ""},
        {&t1[33], "定期借家 ", ""},
        {&t1[18], "事務所", ""},
        {&t1[13], "地下", ""},
        {&t1[14], "地上", ""},
        {&t1[20], "一棟貸し", ""},
        {&t1[21], "一部", ""},
        {&t1[34], "有", ""},
        {&t1[35], "無", ""},
        {&t1[36], "", ""},
        {&t1[28], "有", ""},
        {&t2[1], "中位", ""},
        {&t2[2], "その他", ""},
        {&t2[15], "未線引都市計画区域", "準都市計画区域"},
        {&t2[16], "田園住", ""},
    };
    for (const auto& w : words) w.field->setText(w.first);
    n1[8].setValue(1);
    n1[9].setValue(3);
    Qv_SO_S05_P01& dlg = ui.load<Qv_SO_S05_P01>();
    dlg.SSCheck8.setValue(1);
    dlg.SSCheck14.setValue(0);
    const std::string crf = "QvCRD_S5_1_A4M_H31KO.crf";
    std::set<std::string> reached;
    std::map<std::string, std::string> first, second;
    auto v = fillPage(crf, dir.file("circled.pdf"), [&](MduPrint_V7::Page& p) {
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        dlg.PRN_01_4(false, true, p);
        for (int i = 0; i < p->itemCount(); ++i)
            first[p->item(i).name] = p->item(i).visible ? p->item(i).text : "<hidden>";
        // The next case of a run on the same page: none of the circles above remains.
        for (const auto& w : words) w.field->setText(w.second);
        t2[3].setText("");
        dlg.PRN_01_4(false, true, p);
    }, &reached);
    const std::set<std::string> expected = {
        "土地の種別_戸建", "賃料水準_高い", "契約形態_定期借家", "用途_事務所", "階層_地下１", "階層_地上２",
        "賃貸形式_１棟貸し", "賃貸形式_その他", "設備等_ＯＡフロアー", "事情の有無_有", "品等_中位", "構造_その他",
        "区域区分_非線引区域", "用途地域_田園住"};
    EXPECT_EQ(shownCircles(first, crf), expected);
    EXPECT_EQ(shownCircles(v, crf), std::set<std::string>{"区域区分_準都計"});
    EXPECT_EQ(first["T_賃貸形式_その他"], "一部");
    EXPECT_EQ(first["T_構造_その他"], "木骨  ");  // unchanged
    EXPECT_EQ(first["N_階層_1"], "1");
    EXPECT_EQ(first["N_階層_2"], "3");
    EXPECT_EQ(first["N_市区町村コード1"], "13101");
    EXPECT_EQ(first["N_月額支払賃料"], "");
    EXPECT_EQ(first["N_運用利回り"], "4.50");
    EXPECT_EQ(first["N_補正率"], "+3.0");
    EXPECT_EQ(first["N_最寄駅_道路距離"], "850 m");
    EXPECT_EQ(first["N_最寄バス停_道路距離"], "1.2 ㎞");
    EXPECT_EQ(first["N_調査年月日_年"], "元");
    EXPECT_EQ(first["N_事例区分1"], "秘");
    EXPECT_EQ(first["事例区分_秘"], "");
    EXPECT_EQ(first["Line斜線事例番号"], "<hidden>");

    // The other branches: Ｑ, no numbers, the struck case-number box, every other-text circle.
    card->SSOption_S05_1[3].setValue(true);
    dlg.SSCheck8.setValue(0);
    dlg.SSCheck14.setValue(1);
    n1[2].setValue(0);
    n1[3].setValue(0);
    n1[15].setValue(0);
    t1[19].setText("診療所");
    t1[23].setText("居抜き");
    t1[27].setText("宅配ボックス");
    t2[2].setText("ＬＳ");
    t2[3].setText("一部木造");
    card->ImN_S05_2[3].setValue(0);
    card->ImN_S05_2[4].setValue(7);
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    v = fillPage(crf, dir.file("circled2.pdf"), [&](MduPrint_V7::Page& p) { dlg.PRN_01_4(false, true, p); }, &reached);
    EXPECT_EQ(v["N_事例区分1"], "Ｑ");
    EXPECT_EQ(v["事例区分_秘"], "<hidden>");
    EXPECT_EQ(v["T_整理番号1"], "");
    EXPECT_EQ(v["T_事例番号1"], "");
    EXPECT_EQ(v["Line斜線事例番号"], "");
    EXPECT_EQ(v["Labelハイフン事例番号"], "<hidden>");
    EXPECT_EQ(v["N_市区町村コード1"], "");
    EXPECT_EQ(v["N_運用利回り"], "");
    EXPECT_EQ(v["N_建築時期_月"], "7　月");
    const auto shown = shownCircles(v, crf);
    for (const char* c : {"用途_その他", "内装_その他", "設備等_その他", "構造_ＬＳ", "構造_その他"})
        EXPECT_TRUE(shown.count(c)) << c;
    EXPECT_EQ(v["T_用途_その他"], "診療所");

    std::set<std::string> listed;
    int circles = 0;
    for (const auto& k : form_kit::kitItems((sourceDataFolder() / "Cor_V8" / crf).string())) {
        listed.insert(k.name);
        circles += k.kind == "ellipse";
    }
    EXPECT_EQ(circles, 72);
    form_kit::expectItemCoverage((sourceDataFolder() / "Cor_V8" / crf).string(), reached, listed);
}

// The public-format import stores a rental case's land type as the unified code list writes it,
// some with half-width brackets: such a word circles the word the form prints with full-width ones.
TEST_F(RentalPrint, ALandTypeOfHalfWidthBracketsCirclesItsWord) {
    card->Disp(nullptr, nullptr, 0);
    fillEdgeCase();
    Qv_SO_S05_P01& dlg = ui.load<Qv_SO_S05_P01>();
    const std::string crf = "QvCRD_S5_1_A4M_H31KO.crf";
    const struct {
        const char* stored;
        const char* circle;
    } rows[] = {{"商業地(普通)", "土地の種別_普通"}, {"住宅地(高級)", "土地の種別_高級"},
                {"工業地(流通業務)", "土地の種別_流通業務"}, {"商業地（普通）", "土地の種別_普通"}};
    for (const auto& r : rows) {
        card->ImT_S05_1[12].setText(r.stored);
        const auto v = fillPage(crf, dir.file("halfwidth.pdf"), [&](MduPrint_V7::Page& p) { dlg.PRN_01_4(false, true, p); });
        const std::set<std::string> shown = shownCircles(v, crf);
        EXPECT_TRUE(shown.count(r.circle)) << r.stored;
        EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const std::string& c) { return c.rfind("土地の種別_", 0) == 0; }), 1)
            << r.stored;
    }
}

// The case's drawings in SO_MAP.MDB of the valuation file's folder.
void storeDrawings(const std::string& folder) {
    QImage image(160, 100, QImage::Format_RGB32);
    image.fill(QColor(40, 140, 90));
    ASSERT_TRUE(image.save(QString::fromStdString(folder + "/A-05.bmp"), "BMP"));
    ASSERT_TRUE(image.save(QString::fromStdString(folder + "/A-topo-06.png"), "PNG"));
    ASSERT_TRUE(image.save(QString::fromStdString(folder + "/C-topo.png"), "PNG"));
    ASSERT_TRUE(image.save(QString::fromStdString(folder + "/B-06.jpg"), "JPEG"));
    std::ofstream(folder + "/C-map.jpg") << "not an image";
    SOU_SOUZO::CreateDrawingDatabase(folder + "/SO_MAP.MDB");
    auto db = dao::Database::open(folder + "/SO_MAP.MDB");
    db.execute("INSERT INTO 図形１ (事例区分, 管理番号, 管理番号１, 管理番号２, 位置図, 地形図) VALUES "
               "('賃貸', 'A', 1, 0, 'A-05.bmp', 'A-topo-06.png'), ('賃貸', 'B', 2, 0, 'B-06.jpg', NULL), "
               "('賃貸', 'C', 3, 0, 'C-map.jpg', 'C-topo.png')");
}

struct MapFill {
    std::map<std::string, std::string> items, files;
    bool north = false, symbol = false, symbol2 = false;
    std::vector<const report::TextCmd*> drawn;
    std::vector<report::TextCmd> texts;
};

TEST_F(RentalPrint, MapPagesPlaceTheDrawingsPermitLinesAndRemarksByTheirForm) {
    card->Disp(nullptr, nullptr, 0);
    fillEdgeCase();
    storeDrawings(dir.file("0007"));
    card->ImN_S05_2[23].setValue(2500);
    card->ImN_S05_2[24].setValue(10000);
    Qv_SO_S05_P01& dlg = ui.load<Qv_SO_S05_P01>();
    dlg.ImText1[0].setText("承認番号 R1-123");
    for (auto* c : {&dlg.SSCheck3, &dlg.SSCheck11, &dlg.SSCheck20, &dlg.SSCheck8}) c->setValue(1);
    for (auto* c : {&dlg.SSCheck4, &dlg.SSCheck13, &dlg.SSCheck17}) c->setValue(0);
    std::set<std::string> reachedCo, reachedKo;
    auto print = [&](const std::string& name, double number, bool current, const std::string& pdf) {
        card->ImT_S05_1[0].setText(name);
        card->ImN_S05_1[0].setValue(number);
        MapFill out;
        const std::string crf = current ? "QvCrd_S5_2_A4T_H27CO.crf" : "QvCrd_S5_2_A4T_H27KO.crf";
        out.items = fillPage(crf, dir.file(pdf), [&](MduPrint_V7::Page& p) {
            layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
            if (current) dlg.PRN_01_5(false, true, p);
            else dlg.PRN_01_2(false, true, p);
            for (const char* o : {"位置図", "位置図1", "位置図JAREA", "地形図1", "地形図JAREA"}) {
                try {
                    out.files[o] = fs::path(MduPrint_V7::CrObjects(p, o).fileName()).filename().string();
                } catch (const std::exception&) {
                }
            }
            out.north = MduPrint_V7::CrLayers(p, "方位").VisibleAtPrint();
            out.symbol = MduPrint_V7::CrLayers(p, "図面記号").VisibleAtPrint();
            out.symbol2 = MduPrint_V7::CrLayers(p, "図面記号2").VisibleAtPrint();
            for (const auto& c : p->image().commands)
                if (const auto* t = std::get_if<report::TextCmd>(&c)) out.texts.push_back(*t);
        }, current ? &reachedCo : &reachedKo);
        return out;
    };
    const std::map<std::string, std::string> none = {{"位置図1", ""}, {"位置図JAREA", ""}, {"地形図1", ""}, {"地形図JAREA", ""}};

    // Current form, a -05 bitmap and a -06 topographic PNG.
    MapFill m = print("A", 1, true, "map-co-a.pdf");
    EXPECT_EQ(m.files["位置図1"], "A-05.bmp");
    EXPECT_EQ(m.files["地形図1"], "A-topo-06.png");
    EXPECT_EQ(m.files["地形図JAREA"], "");
    EXPECT_FALSE(m.north);
    EXPECT_TRUE(m.symbol);
    EXPECT_TRUE(m.symbol2);
    EXPECT_EQ(m.items["N2_位置図_縮尺"], "2,500");
    EXPECT_EQ(m.items["N2_地形図_縮尺"], "10,000");
    EXPECT_EQ(m.items["許諾番号"], "承認番号 R1-123");
    EXPECT_EQ(m.items["許諾番号2"], "承認番号 R1-123");
    EXPECT_EQ(m.items["N_事例区分2"], "秘");
    EXPECT_EQ(m.items["事例区分_秘2"], "");
    EXPECT_EQ(m.items["T_整理番号2"], "A");
    EXPECT_EQ(m.items["N_事例番号2"], "34");
    EXPECT_EQ(m.items["Line斜線事例番号2"], "<hidden>");
    EXPECT_EQ(m.items["N_市区町村コード2"], "13101");
    EXPECT_EQ(m.items["T_作成者2"], "鑑定太郎");
    EXPECT_EQ(m.items["T_所在及び地番2"], "千代田一丁目1番");
    EXPECT_EQ(m.items["備考"], "備考の文");

    // Current form, a -06 JPEG without a topographic map: the small object, the north arrow kept.
    m = print("B", 2, true, "map-co-b.pdf");
    EXPECT_EQ(m.files["位置図1"], "B-06.jpg");
    EXPECT_EQ(m.files["地形図1"] + m.files["地形図JAREA"], "");
    EXPECT_TRUE(m.north);
    EXPECT_EQ(m.items["許諾番号"], "承認番号 R1-123");
    EXPECT_EQ(m.items["許諾番号2"], "承認番号 R1-123");

    // The older form with the same case: the larger single object, the permit under it only.
    m = print("B", 2, false, "map-ko-b.pdf");
    EXPECT_EQ(m.files["位置図"], "B-06.jpg");
    EXPECT_EQ(m.files["位置図1"], "");
    EXPECT_EQ(m.items["許諾番号"], "承認番号 R1-123");
    EXPECT_EQ(m.items["許諾番号1"], "");
    EXPECT_EQ(m.items["許諾番号2"], "");
    EXPECT_EQ(m.items.count("N2_位置図_縮尺"), 0u);

    // The older form with both maps: the permit goes under the small location map.
    m = print("A", 1, false, "map-ko-a.pdf");
    EXPECT_EQ(m.files["位置図1"], "A-05.bmp");
    EXPECT_EQ(m.files["位置図"], "");
    EXPECT_EQ(m.items["許諾番号1"], "承認番号 R1-123");
    EXPECT_EQ(m.items["許諾番号"], "");
    EXPECT_EQ(m.items["許諾番号2"], "承認番号 R1-123");

    // A file that is no image is left out; a topographic map of another name goes into the large
    // object with its symbols hidden; without "位置図も印刷する" nothing is placed.
    m = print("C", 3, true, "map-co-c.pdf");
    EXPECT_EQ(m.files["位置図1"] + m.files["位置図JAREA"], "");
    EXPECT_EQ(m.files["地形図JAREA"], "C-topo.png");
    EXPECT_FALSE(m.symbol2);
    m = print("C", 3, false, "map-ko-c.pdf");
    EXPECT_EQ(m.items["許諾番号2"], "");  // no image in 地形図1
    dlg.SSCheck3.setValue(0);
    m = print("A", 1, true, "map-co-off.pdf");
    EXPECT_EQ(m.files["位置図1"], "");
    EXPECT_EQ(m.items["許諾番号"], "承認番号 R1-123");
    EXPECT_EQ(m.items["N2_位置図_縮尺"], "2,500");

    // Numbers, author and case number left off; the correction block instead of the remarks.
    card->SSOption_S05_1[2].setValue(true);
    card->ImN_S05_2[23].setValue(0);
    dlg.SSCheck13.setValue(1);
    dlg.SSCheck17.setValue(1);
    dlg.SSCheck8.setValue(0);
    dlg.SSCheck4.setValue(1);
    dlg.SSCheck11.setValue(0);
    m = print("A", 1, true, "map-co-block.pdf");
    EXPECT_EQ(m.items["N_事例区分2"], "");
    EXPECT_EQ(m.items["事例区分_秘2"], "<hidden>");
    EXPECT_EQ(m.items["T_整理番号2"], "");
    EXPECT_EQ(m.items["T_作成者2"], "");
    EXPECT_EQ(m.items["T_事例番号2"], "");
    EXPECT_EQ(m.items["Line斜線事例番号2"], "");
    EXPECT_EQ(m.items["Label事例番号ﾊｲﾌﾝ"], "<hidden>");
    EXPECT_EQ(m.items["N2_位置図_縮尺"], "");
    EXPECT_EQ(m.items["許諾番号"], "");
    EXPECT_EQ(m.items["備考"], "");
    // A map sheet of its own given keeps the block on it (on the map half of a combined sheet it
    // lies 20900 further right: CombinedSheetsPutCardAndMapOnOnePaper).
    auto rents = std::find_if(m.texts.begin(), m.texts.end(), [](const auto& t) { return t.text == "2,500 (2,300)"; });
    ASSERT_NE(rents, m.texts.end());
    EXPECT_EQ(rents->x + rents->w, 5000);
    // With the own-format page in the run neither the remarks nor the block are on the map page.
    dlg.SSOption3[0].setValue(true);
    m = print("B", 2, false, "map-ko-own.pdf");
    EXPECT_EQ(m.items["備考"], "");
    EXPECT_TRUE(std::none_of(m.texts.begin(), m.texts.end(), [](const auto& t) { return t.text == "2,500 (2,300)"; }));
    dlg.SSOption3[1].setValue(true);
    dlg.SSCheck4.setValue(0);
    print("A", 1, false, "map-ko-remarks.pdf");

    for (const char* crf : {"QvCrd_S5_2_A4T_H27CO.crf", "QvCrd_S5_2_A4T_H27KO.crf"}) {
        std::set<std::string> listed;
        for (const auto& k : form_kit::kitItems((sourceDataFolder() / "Cor_V8" / crf).string())) listed.insert(k.name);
        form_kit::expectItemCoverage((sourceDataFolder() / "Cor_V8" / crf).string(),
                                     std::string(crf).find("CO") != std::string::npos ? reachedCo : reachedKo, listed);
    }
}

// A template without the map page's items: each is skipped and the page is still drawn and ended.
TEST_F(RentalPrint, MapPageSkipsItemsItsTemplateLacks) {
    card->Disp(nullptr, nullptr, 0);
    fillEdgeCase();
    storeDrawings(dir.file("0007"));
    card->ImT_S05_1[0].setText("A");
    card->ImN_S05_1[0].setValue(1);
    Qv_SO_S05_P01& dlg = ui.load<Qv_SO_S05_P01>();
    for (auto* c : {&dlg.SSCheck3, &dlg.SSCheck11, &dlg.SSCheck20, &dlg.SSCheck8}) c->setValue(1);
    dlg.SSCheck4.setValue(0);
    std::vector<std::string> drawn;
    for (bool current : {true, false}) {
        EXPECT_NO_THROW(fillPage("QvCrd_S5_1_A4T_H31KO.crf", dir.file(current ? "lacking-co.pdf" : "lacking-ko.pdf"),
                                 [&](MduPrint_V7::Page& p) {
                                     layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
                                     if (current) dlg.PRN_01_5(false, true, p);
                                     else dlg.PRN_01_2(false, true, p);
                                     drawn = texts(p->image());
                                 }));
        EXPECT_TRUE(has(drawn, "収益事例カード（賃貸事例）")) << current;  // its drawing came after every item
    }
}

TEST_F(RentalPrint, NewTemplatesPrintEveryItemInItsCell) {
    form_kit::expectPositions("QvCRD_S5_1_A4M_H31KO.crf", dir.file("circled-positions.pdf"));
    form_kit::expectPositions("QvCrd_S5_2_A4T_H27CO.crf", dir.file("map-co-positions.pdf"));
    form_kit::expectPositions("QvCrd_S5_2_A4T_H27KO.crf", dir.file("map-ko-positions.pdf"));
    form_kit::expectPositions("QvCRD_S5_1_A3M_H31CO.CRF", dir.file("a3m-positions.pdf"));
    form_kit::expectPositions("QvCRD_S5_3_A3T_H31KO.CRF", dir.file("a3own-positions.pdf"));
}

// Every sheet of a rental case, its card's every box at the longest it takes: the card pages of
// both styles and both editions, the own format, both map pages, the combined sheets on A3, B4
// and A4, and the case list on A4 and B4; every page passes the layout check (values whole and readable) and is kept.
TEST_F(RentalPrint, EverySheetWithTheLongestValuesItsBoxesTake) {
    layout_guard::AtTheirLongest atLongest;
    card->Disp(nullptr, nullptr, 0);
    storeCase("A", 1, "ビル1");
    // その他特記事項 and 備考 take what the least of the sheets that print them holds: the own format's
    // A3 design on A4.
    const int notes = card->ImT_S05_2[19].maxLength(), remarks = card->ImT_S05_2[20].maxLength();
    EXPECT_EQ(notes, 2 * MduPrint_V7::ScreenChars({{"QvCRD_S5_3_A3T_H31KO.CRF", "その他特記事項"}}));
    EXPECT_EQ(remarks, 2 * MduPrint_V7::ScreenChars({{"QvCRD_S5_3_A3T_H31KO.CRF", "備考"}}));
    form_kit::fillAtTheirLongest(*card, "字", {"ImT_S05_1(0)", "ImN_S05_1(0)", "imTxtSearch", "ImTxtKanriNo"});
    // The card's text boxes hold no limit of their own: each holds what its field keeps.
    holdToTheirFields(*card, cases::rentalTextBindings(), cases::rentalLayout().caseFields);
    card->ImT_S05_1[0].setText("A");
    card->ImN_S05_1[0].setValue(1);
    card->SSOption_S05_1[4].setValue(true);
    // The construction date: its era picked from the list of eras (two characters each), the year of
    // the era and the month (their boxes take six digits; the list has the room of two beside the era).
    card->ImT_S05_2[4].setText("令和");
    card->ImN_S05_2[3].setValue(99);
    card->ImN_S05_2[4].setValue(12);
    // The rent's relation to the common-service charge and to the parking fee, picked from their
    // lists (the longest entry); the sheet of card and map on A4 has no room to print their fields'
    // 40 characters readable.
    card->ImT_S05_1[30].setText("共益費込で配分不可");
    card->ImT_S05_1[31].setText("駐車場料金込で配分可");
    {
        // Stored: the print dialog has the card read its case again after each print.
        forms::Form::BlockEvents quiet(*card);
        ASSERT_TRUE(cases::wasSaved(Sou_jirei::SaveS05()));
    }
    storeDrawings(dir.file("0007"));
    struct Run {
        int paper;
        bool circled, older, card, own;
    };
    std::vector<Run> runs;
    for (bool older : {false, true})
        for (bool circled : {false, true}) {
            runs.push_back({0, circled, older, true, true});  // card, own format and map on their own pages
            runs.push_back({2, circled, older, true, false});
            runs.push_back({3, circled, older, true, false});
        }
    for (bool older : {false, true}) runs.push_back({1, false, older, false, true});
    int n = 0;
    for (const auto& r : runs) {
        SCOPED_TRACE(n);
        Qv_SO_S05_P01 dlg;
        dlg.setCallerForm(card);
        dlg.Load();
        dlg.SSCheck12.setValue(r.circled ? 1 : 0);
        dlg.SSCheck6.setValue(r.older ? 1 : 0);
        dlg.SSCheck3.setValue(1);
        dlg.SSCheck11.setValue(1);
        dlg.SSCheck20.setValue(1);
        // The permit takes what the half-width boxes of the older map sheet hold on A4.
        EXPECT_EQ(dlg.ImText1[0].maxLength(), 2 * MduPrint_V7::ScreenChars({{"QvCRD_S5_3_A3T_H31KO.CRF", "許諾番号"}}));
        form_kit::setLongest(dlg.ImText1[0], "許");
        dlg.SSOption1[r.card ? 0 : 1].click();
        dlg.SSOption3[r.own ? 0 : 1].click();
        ASSERT_TRUE(dlg.SSOptPaperSize[r.paper].enabled());
        dlg.SSOptPaperSize[r.paper].setValue(true);
        const std::string pdf = dir.file("longest-" + std::to_string(n++) + ".pdf");
        dlg.CreatePDF(pdf);
        EXPECT_GE(pdfPages(pdf), 1);
        EXPECT_NE(form_kit::run({"pdftotext", pdf, "-"}).find(form_kit::fullWidth(20)), std::string::npos);
        keepPdf(pdf);
        dlg.Unload();
        // The card read its case again: its memos keep their limits.
        EXPECT_EQ(card->ImT_S05_2[19].maxLength(), notes);
        EXPECT_EQ(card->ImT_S05_2[20].maxLength(), remarks);
    }
    // The case lists on A4 and B4.
    list = &ui.load<RentalListStandIn>();
    // As many rows as a B4 page holds, each the case at its longest: every row of the form filled.
    auto& g = list->vaSpread1;
    g.setMaxRows(21);
    for (int r = 1; r <= 21; ++r) {
        g.SetText(1, r, "1");
        g.SetText(2, r, "A");
        g.SetText(3, r, "1");
    }
    for (int paper : {0, 1}) {
        SCOPED_TRACE(paper);
        Qv_SO_S05_P02 dlg;
        dlg.setCallerForm(list);
        dlg.Load();
        dlg.SSOptPaperSize[paper].setValue(true);
        const std::string pdf = dir.file(paper ? "longest-list-b4.pdf" : "longest-list-a4.pdf");
        MduPrint_V7::printGlobals().PdfOutputPath = pdf;
        dlg.PrintMode = 2;
        ui.answerMsgBox("ＰＤＦファイルを作成しました", forms::vbNo);
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        dlg.PRN_MAIN(0);
        EXPECT_EQ(pdfPages(pdf), paper ? 1 : 2);  // 16 rows a page on A4, 21 on B4
        keepPdf(pdf);
        dlg.Unload();
    }
    EXPECT_TRUE(ui.pending().empty());
}

// Card and map on one sheet: the A3 design of the chosen layout and form on B4, A3 or A4, the map
// half's correction block 20900 further right; every combination from the card's dialog.
TEST_F(RentalPrint, CombinedSheetsPutCardAndMapOnOnePaper) {
    card->Disp(nullptr, nullptr, 0);
    storeCase("A", 1, "ビル1");
    fillEdgeCase();
    card->ImT_S05_1[0].setText("A");
    card->ImN_S05_1[0].setValue(1);
    card->ImT_S05_1[12].setText("住宅地（戸建）");
    card->SSActiveToolBars1.run("ID_保存");  // the dialog has the card re-read its case afterwards
    storeDrawings(dir.file("0007"));
    const struct {
        int paper;
        bool circled, older, ownFormat;
        const char* size;  // pdfinfo's page size
        const char* cardWord;
    } runs[] = {
        {1, true, true, false, "1032 x 729 pts", "戸建"},
        {2, false, false, false, "1191 x 842 pts", "ビルA"},
        {3, true, false, false, "842 x 595 pts", "戸建"},
        {3, false, true, false, "842 x 595 pts", "ビルA"},
        {1, false, true, true, "1032 x 729 pts", "ビルA"},
        {2, false, false, true, "1191 x 842 pts", "ビルA"},
    };
    int n = 0;
    for (const auto& r : runs) {
        SCOPED_TRACE(n);
        Qv_SO_S05_P01 dlg;
        dlg.setCallerForm(card);
        dlg.Load();
        dlg.SSCheck12.setValue(r.circled ? 1 : 0);
        dlg.SSCheck6.setValue(r.older ? 1 : 0);
        dlg.SSCheck3.setValue(1);
        dlg.SSCheck4.setValue(1);
        if (r.ownFormat) {
            dlg.SSOption1[1].click();
            dlg.SSOption3[0].click();
        }
        ASSERT_TRUE(dlg.SSOptPaperSize[r.paper].enabled());
        dlg.SSOptPaperSize[r.paper].setValue(true);
        // The preview: one sheet, the block on the map half unless the own format carries it.
        dlg.PrintMode = 1;
        previewPages.clear();
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        dlg.PRN_MAIN2(false);
        ASSERT_EQ(previewPages.size(), 1u);
        bool blockRight = false, blockLeft = false;
        for (const auto& c : previewPages[0].commands)
            if (const auto* t = std::get_if<report::TextCmd>(&c); t && t->text == "　実質賃料(支払賃料)円/㎡") {
                blockRight |= t->x == 22900;
                blockLeft |= t->x == 2000;
            }
        EXPECT_EQ(blockRight, !r.ownFormat);
        EXPECT_EQ(blockLeft, r.ownFormat);
        int pictures = 0;
        for (const auto& c : previewPages[0].commands) pictures += std::holds_alternative<report::PictureCmd>(c);
        EXPECT_EQ(pictures, 2);
        // The sheet as a PDF of the chosen paper.
        const std::string pdf = dir.file("combined-" + std::to_string(n++) + ".pdf");
        dlg.CreatePDF(pdf);
        EXPECT_EQ(pdfPages(pdf), 1);
        EXPECT_NE(form_kit::run({"pdfinfo", pdf}).find(r.size), std::string::npos) << form_kit::run({"pdfinfo", pdf});
        const std::string words = form_kit::run({"pdftotext", pdf, "-"});
        EXPECT_NE(words.find(r.cardWord), std::string::npos);
        EXPECT_NE(words.find("【地形図】"), std::string::npos);
        keepPdf(pdf);
        dlg.Unload();
    }
    // Card, own format and map on separate pages when both card styles are printed; the map page of
    // its own has the block at the page's own place only without the own format.
    Qv_SO_S05_P01 dlg;
    dlg.setCallerForm(card);
    dlg.Load();
    EXPECT_TRUE(dlg.SSOptPaperSize[2].value());  // the paper of the last run
    dlg.SSOptPaperSize[0].setValue(true);
    dlg.SSCheck4.setValue(1);
    dlg.PrintMode = 1;
    previewPages.clear();
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    dlg.PRN_MAIN2(false);
    ASSERT_EQ(previewPages.size(), 2u);
    bool block = false;
    for (const auto& c : previewPages[1].commands)
        if (const auto* t = std::get_if<report::TextCmd>(&c); t && t->text == "　実質賃料(支払賃料)円/㎡") block = t->x == 2000;
    EXPECT_TRUE(block);
    dlg.SSOption3[0].click();
    EXPECT_TRUE(dlg.SSOptPaperSize[0].value());
    EXPECT_FALSE(dlg.SSOptPaperSize[2].enabled());
    const std::string pdf = dir.file("separate.pdf");
    dlg.CreatePDF(pdf);
    EXPECT_EQ(pdfPages(pdf), 3);
    EXPECT_NE(form_kit::run({"pdfinfo", pdf}).find("595 x 842 pts"), std::string::npos);
    keepPdf(pdf);
    dlg.Unload();
    EXPECT_EQ(KELMAR::ReadKelmarIni("Qv_SO_S05_P01", "SSOptPaperSize"), "0");
    EXPECT_TRUE(ui.pending().empty());
}

// The six combined sheets are the A4 card page on the left and the A4 map page 20900 to the right,
// item for item (the own-format sheet leaves the remarks to its card half).
TEST(RentalSheets, CombinedSheetsAreTheirTwoPagesSideBySide) {
    const fs::path cor = sourceDataFolder() / "Cor_V8";
    auto items = [&](const std::string& crf) {
        std::map<std::string, form_kit::KitItem> out;
        for (const auto& k : form_kit::kitItems((cor / crf).string())) out[k.name] = k;
        return out;
    };
    const struct {
        const char* sheet;
        const char* card;
        const char* map;
    } sheets[] = {{"QvCRD_S5_1_A3M_H31KO.CRF", "QvCRD_S5_1_A4M_H31KO.crf", "QvCrd_S5_2_A4T_H27KO.crf"},
                  {"QvCRD_S5_1_A3T_H31KO.CRF", "QvCrd_S5_1_A4T_H31KO.crf", "QvCrd_S5_2_A4T_H27KO.crf"},
                  {"QvCRD_S5_1_A3M_H31CO.CRF", "QvCRD_S5_1_A4M_H31KO.crf", "QvCrd_S5_2_A4T_H27CO.crf"},
                  {"QvCRD_S5_1_A3T_H31CO.CRF", "QvCrd_S5_1_A4T_H31KO.crf", "QvCrd_S5_2_A4T_H27CO.crf"},
                  {"QvCRD_S5_3_A3T_H31KO.CRF", "QvCRD_S5_3_A4T_H31KO.crf", "QvCrd_S5_2_A4T_H27KO.crf"},
                  {"QvCRD_S5_3_A3T_H31CO.CRF", "QvCRD_S5_3_A4T_H31KO.crf", "QvCrd_S5_2_A4T_H27CO.crf"}};
    for (const auto& s : sheets) {
        SCOPED_TRACE(s.sheet);
        const auto sheet = items(s.sheet), card = items(s.card), map = items(s.map);
        const bool own = std::string(s.card).find("S5_3") != std::string::npos;
        EXPECT_EQ(sheet.size(), card.size() + map.size() - (own ? 1 : 0));
        for (const auto& [name, k] : card) {
            ASSERT_TRUE(sheet.count(name)) << name;
            EXPECT_EQ(sheet.at(name).x, k.x) << name;
            EXPECT_EQ(sheet.at(name).y, k.y) << name;
        }
        for (const auto& [name, k] : map) {
            if (own && name == "備考") {
                EXPECT_EQ(sheet.at(name).x, card.at(name).x);  // the card half's
                continue;
            }
            ASSERT_TRUE(sheet.count(name)) << name;
            EXPECT_EQ(sheet.at(name).x, k.x + 20900) << name;
            EXPECT_EQ(sheet.at(name).y, k.y) << name;
        }
    }
}

}  // namespace

namespace {

// Every choice of the circled layouts circled by some print: each choice of the card in its turn,
// with the case number, the corrections in the remarks, both maps with their permit numbers and the
// texts of the その他 circles, on the card's own page and on the combined sheets of both editions;
// every page passes the layout check.
TEST_F(RentalPrint, EveryChoiceOfTheCircledLayoutsIsCircledInItsTurn) {
    card->Disp(nullptr, nullptr, 0);
    storeCase("A", 1, "ビル1");
    storeDrawings(dir.file("0007"));
    auto& t1 = card->ImT_S05_1;
    auto& t2 = card->ImT_S05_2;
    using Words = std::vector<std::string>;
    const std::vector<std::pair<forms::TextBox*, Words>> choices = {
        {&t1[12], {"住宅地（高級）", "住宅地（共同）", "住宅地（戸建）", "住宅地（混在）", "住宅地（農家）", "住宅地（別荘その他）",
                   "商業地（高度）", "商業地（オフィス街）", "商業地（準高度）", "商業地（普通）", "商業地（近隣）",
                   "商業地（路線）", "工業地（工場）", "工業地（家内）", "工業地（流通業務）", "その他"}},
        {&t1[32], {"標準", "高い", "安い"}},
        {&t1[33], {"普通借家", "定期借家"}},
        {&t1[18], {"居宅", "事務所", "店舗", "倉庫", "工場"}},
        {&t1[13], {"地上", "地下"}},
        {&t1[14], {"地上", "地下"}},
        {&t1[20], {"各階の部分", "フロア貸し", "一棟貸し"}},
        {&t1[22], {"標準的仕様", "スケルトン"}},
        {&t1[28], {"無", "有"}},
        {&t2[1], {"上位", "中位", "下位"}},
        {&t2[2], {"ＳＲＣ", "ＲＣ", "Ｓ", "ＬＳ", "Ｗ", "Ｂ"}},
        {&t2[15], {"市街化区域", "市街化調整区域", "非線引区域", "準都計", "都計外"}},
        {&t2[16], {"１低専", "２低専", "１中専", "２中専", "１住居", "２住居", "準住居", "近商", "商業", "工専", "工業", "準工",
                   "田園住"}},
    };
    t1[2].setText("賃貸");
    card->ImN_S05_1[4].setValue(34);
    for (int i : {19, 21, 23, 27}) t1[i].setText("その他の内容");
    t2[3].setText("木骨");
    for (int i : {34, 35, 36}) t1[i].setText("有");
    card->ImN_S05_1[25].setValue(3);  // a correction, whose content the remarks carry
    // Card and map on their own A4 pages (paper 0) and on one A3 sheet (paper 2), in the circled
    // layout, the text layout or the own format.
    auto print = [&](const std::string& name, int paper, bool circled, bool older, bool own, bool corrections = true) {
        Qv_SO_S05_P01 dlg;
        dlg.setCallerForm(card);
        dlg.Load();
        dlg.SSCheck12.setValue(circled ? 1 : 0);
        dlg.SSCheck6.setValue(older ? 1 : 0);
        for (auto* c : {&dlg.SSCheck3, &dlg.SSCheck8, &dlg.SSCheck11, &dlg.SSCheck20}) c->setValue(1);
        dlg.SSCheck4.setValue(corrections ? 1 : 0);  // the corrections, else the remarks as typed
        dlg.ImText1[0].setText("承認番号　令元情使、第１２３号");  // the maps' permit
        if (own) {
            dlg.SSOption1[1].click();
            dlg.SSOption3[0].click();
        }
        dlg.SSOptPaperSize[paper].setValue(true);
        const std::string pdf = dir.file(name + ".pdf");
        dlg.CreatePDF(pdf);
        EXPECT_GE(pdfPages(pdf), 1) << name;
        dlg.Unload();
        return pdf;
    };
    for (std::size_t round = 0; round < 16; ++round) {
        SCOPED_TRACE(round);
        for (const auto& [box, words] : choices) box->setText(words[round % words.size()]);
        {
            forms::Form::BlockEvents quiet(*card);
            ASSERT_TRUE(cases::wasSaved(Sou_jirei::SaveS05()));
        }
        for (bool older : {false, true})
            for (int paper : {0, 2}) {
                const std::string pdf = print("circled-" + std::to_string(round) + "-" + std::to_string(paper) + (older ? "-older" : ""),
                                              paper, true, older, false);
                if (round == 0) keepPdf(pdf);
            }
    }
    // The symbol drawings on the text layout and the own format.
    for (bool older : {false, true}) {
        print(std::string("symbols-text-a3") + (older ? "-older" : ""), 2, false, older, false);
        print(std::string("symbols-own-a3") + (older ? "-older" : ""), 2, false, older, true);
    }
    // The text layout and the own format with drawings that are maps of their own (not symbol
    // drawings), the remarks as typed.
    {
        QImage image(160, 100, QImage::Format_RGB32);
        image.fill(QColor(90, 90, 160));
        ASSERT_TRUE(image.save(QString::fromStdString(dir.file("0007/A-map.png")), "PNG"));
        ASSERT_TRUE(image.save(QString::fromStdString(dir.file("0007/A-topo.png")), "PNG"));
        dao::Database::open(dir.file("0007/SO_MAP.MDB"))
            .execute("UPDATE 図形１ SET 位置図 = 'A-map.png', 地形図 = 'A-topo.png' WHERE 管理番号 = 'A'");
    }
    t2[20].setText("備考の文");
    {
        forms::Form::BlockEvents quiet(*card);
        ASSERT_TRUE(cases::wasSaved(Sou_jirei::SaveS05()));
    }
    for (bool older : {false, true})
        for (bool corrections : {true, false}) {
            const std::string tail = std::string(older ? "-older" : "") + (corrections ? "" : "-remarks");
            keepPdf(print("maps-a4" + tail, 0, false, older, false, corrections));
            keepPdf(print("circled-a3" + tail, 2, true, older, false, corrections));
            keepPdf(print("text-a3" + tail, 2, false, older, false, corrections));
            keepPdf(print("own-a3" + tail, 2, false, older, true, corrections));
        }
    // A location map without a topographic one, which the older sheets print over both halves.
    dao::Database::open(dir.file("0007/SO_MAP.MDB")).execute("UPDATE 図形１ SET 地形図 = '' WHERE 管理番号 = 'A'");
    for (bool circled : {true, false}) print(std::string("location-only-a3") + (circled ? "-circled" : ""), 2, circled, true, false);
    print("location-only-own-a3", 2, false, true, true);
}

}  // namespace
