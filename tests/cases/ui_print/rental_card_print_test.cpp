// The rental case card printed (Qv_SO_S05_P01): the text-layout page and the own-format page with
// their templates, the single run from the card's "ID_印刷", the list run over a stand-in case list,
// CreatePDF, and the faults of the driver (a missing store, empty jobs, the card as the list's buffer).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <cmath>
#include <map>

#include "cases/case_state.h"
#include "cases/rental_cases.h"
#include "cases/store_cards.h"
#include "cases/ui/Qv_SO_S05.h"
#include "cases/ui/Qv_SO_S05_P01.h"
#include "cases/ui/Qv_SO_S05_P02.h"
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
#include "support/source_data.h"
#include "support/temp_dir.h"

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
        auto& f = core::folders();
        f.ValuationRootFolder = dir.str();
        f.ProgramFolder = dir.file("program");
        f.RootFolder = dir.file("program");
        f.MasterFolder = dir.file("MST");
        f.CaseMasterFolder = dir.file("MST_KAN");
        f.UnifiedCodeFolder = dir.file("CODE");
        f.SentenceMasterFolder = dir.file("BUN");
        for (const char* d : {"0007", "program", "MST", "MST_KAN", "CODE", "BUN"}) fs::create_directories(dir.path() / d);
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
        MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
        MduPrint_V7::EndTemplatePage(page, 2);
        MduPrint_V7::EndPrintJob(2, 1, 1);
        keepPdf(pdf);
        return out;
    }
    static void keepPdf(const std::string& pdf) {
        if (const char* keep = std::getenv("MEROVIN_FORM_PDFS"); keep && *keep) {
            fs::create_directories(keep);
            fs::copy_file(pdf, fs::path(keep) / fs::path(pdf).filename(), fs::copy_options::overwrite_existing);
        }
    }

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
    dlg.PRN_01_3(false, true, page);
    std::map<std::string, std::string> v;
    for (int i = 0; i < page->itemCount(); ++i) v[page->item(i).name] = page->item(i).text;
    reached.insert(page->itemsReached().begin(), page->itemsReached().end());
    const report::TextCmd* rents = nullptr;
    for (const auto& c : page->image().commands)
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

TEST_F(RentalPrint, CardPrintsItsCaseToPreviewAndPdfAndTheDialogKeepsItsOptions) {
    card->Disp(nullptr, nullptr, 0);
    storeCase("A", 1, "ビル1");
    EXPECT_TRUE(card->SSActiveToolBars1.toolEnabled("ID_印刷"));
    std::string label, done;
    ui.onModal("Qv_SO_S05_P01", [&](forms::Form& f) {
        auto& d = static_cast<Qv_SO_S05_P01&>(f);
        label = d.Label1.caption();
        // The design state: circled layout asked for but not built; the map not printed; A4.
        EXPECT_FALSE(d.SSCheck12.enabled());
        EXPECT_TRUE(d.SSOption1[3].value());
        EXPECT_TRUE(d.SSOptPaperSize[0].value());
        EXPECT_FALSE(d.SSOptPaperSize[1].enabled());
        EXPECT_EQ(d.imNumber2[0].value(), 2);
        d.SSOption3[0].setValue(true);  // the own format as well
        d.SSCheck2.setValue(1);
        d.CSCmdBtn1[2].click();         // プレビュー
    });
    card->SSActiveToolBars1.run("ID_印刷");
    EXPECT_EQ(label.rfind("A－1 　(", 0), 0u) << label;
    ASSERT_EQ(previews, 1);
    ASSERT_EQ(previewPages.size(), 2u);
    EXPECT_TRUE(has(texts(previewPages[0]), "ビル1"));
    EXPECT_TRUE(has(texts(previewPages[0]), "100,000"));
    EXPECT_TRUE(has(texts(previewPages[1]), "ビル1"));
    EXPECT_EQ(KELMAR::ReadKelmarIni("Qv_SO_S05_P01", "SSCheck2"), "-1");
    EXPECT_EQ(KELMAR::ReadKelmarIni("Qv_SO_S05_P01", "SSCheck12"), "-1");  // kept as stored

    // PDF: the duplex tick goes and stays gone.
    const std::string pdf = dir.file("card.pdf");
    ui.onModal("Qv_SO_S05_P01", [&](forms::Form& f) {
        auto& d = static_cast<Qv_SO_S05_P01&>(f);
        EXPECT_EQ(d.SSCheck2.value(), 1);
        ui.answerFileDialog(pdf);
        ui.answerMsgBox("ＰＤＦファイルを作成しました", forms::vbNo);
        d.CSCmdBtn1[3].click();
    });
    card->SSActiveToolBars1.run("ID_印刷");
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(pdfPages(pdf), 1);  // the own format starts on 印刷しない each time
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
    dlg.PRN_MAIN2(false);
    EXPECT_EQ(previews, 0);
    EXPECT_NE(dlg.Text1.caption(), "印刷終了しました！");
    EXPECT_FALSE(MduPrint_V7::ReportControlLoaded());
    // Neither page chosen: no job either.
    fs::create_directories(dir.file("0007"));
    Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, inFile("SO_S05.MDB"));
    dlg.SSOption1[1].setValue(true);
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
    dlg.PrintMode = 1;
    dlg.PRN_MAIN(false);
    ASSERT_EQ(previews, 1);  // one job for the run
    ASSERT_EQ(previewPages.size(), 4u);
    EXPECT_TRUE(has(texts(previewPages[0]), "ビル3"));
    EXPECT_TRUE(has(texts(previewPages[1]), "ビル3"));
    EXPECT_TRUE(has(texts(previewPages[2]), "ビル1"));
    EXPECT_EQ(dlg.Text1.caption(), "印刷終了しました！");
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
        if (const char* keep = std::getenv("MEROVIN_FORM_PDFS"); keep && *keep) {
            dlg.PrintMode = 2;
            MduPrint_V7::printGlobals().PdfOutputPath = std::string(keep) + "/MST_S5_4-run.pdf";
            ui.answerMsgBox("ＰＤＦファイルを作成しました", forms::vbNo);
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
        dlg.PRN_MAIN(0);
        EXPECT_FALSE(MduPrint_V7::ReportControlLoaded());
        EXPECT_EQ(dlg.pagesPrinted(), 0);
        for (int r = 1; r <= 17; ++r) EXPECT_EQ(g.GetText(1, r), "1") << r;
        EXPECT_NE(dlg.Text1.caption(), "印刷終了しました！");
        dlg.Unload();
    }
    EXPECT_TRUE(ui.pending().empty());
}

}  // namespace
