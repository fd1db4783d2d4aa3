// The general report print screen on the headless backend: the land list and its marks, the options
// kept in the file's Kelmar.ini, and print runs of S-1-1, S-2-1 and S-4-1 to the preview, PDF files
// (read back with pdftotext) and workbooks, with the pre-print check before them.
#include <gtest/gtest.h>

#include "support_print/print_check.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "output/print_target.h"
#include "support/check_list.h"
#include "support/no_printers.h"
#include "cases/case_delete.h"
#include "cases/transaction_databases.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "output/form_kit.h"
#include "output/frm_msg_list.h"
#include "output/frm_output_pdf.h"
#include "output/mdu_output.h"
#include "output/print_engine.h"
#include "output/so_prev.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/toolbar.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "platform/xlsx/xlsx.h"
#include "print/checks/page_checks.h"
#include "print/checks/page_status.h"
#include "print/general/SO_PRN_01.h"
#include "print/general/general_print.h"
#include "sheets/SO_03.h"
#include "sheets/general_sheets.h"
#include "sheets/page_fixture.h"
#include "store/file_settings_store.h"
#include "store/page_values.h"
#include "store/title_page.h"
#include "support/source_data.h"
#include "support_print/preview_on_screen.h"

namespace fs = std::filesystem;

namespace {

struct MasterCase {
    std::string name;
    double number;
    double price;
    double situation = 100, time = 100, building = 100, standard = 100;
    double day = 15, monthlyRate = 0;
};

std::string pdfText(const std::string& pdf) { return form_kit::run({"pdftotext", "-layout", "-enc", "UTF-8", pdf, "-"}); }
int pdfPages(const std::string& pdf) {
    const std::string info = form_kit::run({"pdfinfo", pdf});
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

class PrintScreen : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        MduPrint_V7::ResetPrintEngine();
        MduOutput::outputGlobals() = MduOutput::OutputGlobals{};
        copyPrintTemplatesAndLayouts(dir.path());
        sheets::RegisterGeneralSheets();
        print::RegisterGeneralPrint();
        core::fileSettings().Set01Options[13] = 1;
        MduPrint_V7::SetPreviewWindow([this](report::PreviewDocument& doc, int) {
            previewPages.clear();
            for (int p = 1; p <= doc.pageCount(); ++p) {
                std::string text;
                for (const auto& cmd : doc.page(p).commands)
                    if (const auto* t = std::get_if<report::TextCmd>(&cmd)) text += t->text + "\n";
                previewPages.push_back(text);
            }
        });
    }
    void TearDown() override {
        MduPrint_V7::SetPreviewWindow(nullptr);
        MduPrint_V7::ResetPrintEngine();
        SheetFixture::TearDown();
    }

    std::string caseDb() const { return folder() + "/SO_T01.MDB"; }

    void titlePage() {
        dao::Database db = SOU_SOUZO::CreateSO01Database(SOU_SOUZO::TitlePagePath());
        db.execute(
            "INSERT INTO 主テーブル (頁番号, 担当部署1, 担当部署2, 所在地１, 所在地２, 名称１, 名称２, 電話番号, ＦＡＸ, 評価員名, "
            "不動産鑑定士, 価格和暦) VALUES (1, '評価部', '', '東京都千代田区', '丸の内一丁目1番1号', '丸の内不動産鑑定', "
            "'株式会社', '０３－１２３４－５６７８', '03-1234-5679', '鑑定　一郎', 2, '令和')");
        db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 7)");
    }

    // Registry values of a land: address, dates, survey texts, area.
    void registry(const std::string& land) {
        const std::pair<int, std::string> texts[] = {{1, "千代田区一番町1番2"}, {10, "千代田区"}, {2, "一番町1-2"},
                                                     {4, "令和"}, {6, "令和"}, {7, "令和"}, {5, "第１２３号"}, {9, "東鑑"},
                                                     {14, "鑑定　次郎"}, {11, "所有者　会社員"}, {12, "対象地及び近隣地域"},
                                                     {13, ""}};
        for (const auto& [v, t] : texts) putRow("SO_02", "文字テーブル", land, 1, v, t);
        const std::pair<int, double> numbers[] = {{1, 165.5}, {2, 6}, {3, 12}, {4, 20}, {5, 6}, {6, 12}, {7, 25},
                                                  {9, 6}, {10, 12}, {11, 1}};
        for (const auto& [v, x] : numbers) putRow("SO_02", "実数テーブル", land, 1, v, x);
    }

    void addCase(const MasterCase& c) {
        if (!fs::exists(caseDb())) Sou_jirei::CreateT01Database(caseDb());
        dao::Database db = dao::Database::open(caseDb());
        db.execute(
            "INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 土地区分, 所在, 取引年号, 取引年, 取引月, 土地規模, "
            "土地取引価格, 土地事情補正, 土地時点修正, 土地建付減価, 土地建付ハイホン, 土地標準化補正, 土地推定価格) "
            "VALUES (?,?,?,?,1,'千代田区一番町','令和',6,3,200,?,?,?,?,0,?,0)",
            {c.name, c.number, "取引" + c.name, c.number + 100, c.price, c.situation, c.time, c.building, c.standard});
        const std::map<int, double> card{{2, 6}, {3, 3}, {4, c.day}, {42, c.monthlyRate}, {13, 6}, {17, 850}, {21, 60},
                                         {22, 200}, {55, -2}, {56, 0}};
        for (const auto& [control, value] : card)
            db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,'SO_T01_1',?,?)",
                       {c.name, c.number, double(control), value});
        const std::map<int, std::string> texts{{8, "令和"}, {61, "更地"}, {53, "長方形"}, {63, "北"}, {15, "舗装"},
                                               {23, "一番町"}, {24, "ｍ"}, {46, "市街化区域"}, {47, "1住居"},
                                               {48, "準防火地域"}, {11, "事情なし"}};
        for (const auto& [control, value] : texts)
            db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,'SO_T01_1',?,?)",
                       {c.name, c.number, double(control), value});
    }

    void salesPage(const std::string& land, const std::vector<std::pair<std::string, double>>& adopted,
                   const std::map<int, double>& numbers = {}, const std::string& reason = {}) {
        const std::string path = SOU_SOUZO::PageDatabasePath("SO_03");
        dao::Database db = fs::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreatePageDatabase("SO_03", path);
        store::PageValues v;
        for (int i = 1; i <= static_cast<int>(adopted.size()); ++i) {
            v.texts[{1, double(3 * i - 2)}] = adopted[i - 1].first;
            v.numbers[{1, double(12 * i - 11)}] = adopted[i - 1].second;
            v.numbers[{1, double(12 * i - 10)}] = 1234.5;
            v.texts[{1, double(3 * i - 1)}] = "千代田区一番町" + std::to_string(i);
        }
        for (const auto& [k, x] : numbers) v.numbers[{1, double(k)}] = x;
        if (!reason.empty()) v.memos[{1, 16}] = reason;
        store::savePage(db, land, v);
    }

    // Lands Ａ, Ｉ, one without 評価 and one whose 借地権 was never set; five cases, one deleted.
    void standardFile() {
        titlePage();
        addLand(1, "住宅地-1", 1, 1);
        addLand(2, "住宅地-2", 1, 2);
        addLand(3, "住宅地-3", 2, 0);
        addLand(4, "住宅地-4", 1, 0);
        {
            dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
            db.execute("UPDATE 主テーブル SET 借地権 = NULL WHERE 標準地番号 = '住宅地-4'");
            db.execute("UPDATE 主テーブル SET 利害関係 = 1 WHERE 標準地番号 = '住宅地-1'");
        }
        registry("住宅地-1");
        registry("住宅地-2");
        putRow("SO_02", "文字テーブル", "住宅地-1", 1, 8, dao::Variant("関与不動産鑑定士の親族が所有"));
        addCase({"甲", 1, 1000000, 100, 102.5, 0, 105});
        addCase({"乙", 2, 100001});
        addCase({"丙", 3, 100000, 100, 97.5, 100, 100, 15, -0.25});
        addCase({"丁", 4, 100000, 100, 97.8, 100, 100, 16, -0.25});
        salesPage("住宅地-1", {{"甲", 1}}, {{11, 98}, {62, 996000}}, "ａ事例＄Ａ円を重視し、比準価格を＄Ｊ円と決定した。");
        salesPage("住宅地-2", {{"乙", 2}, {"丙", 3}, {"丁", 4}, {"戊", 5}});
        putRow("SO_06", "実数テーブル", "住宅地-1", 1, 1, 998000.0);
        putRow("SO_08", "実数テーブル", "住宅地-1", 1, 8, 1000000.0);
        // The leasehold pages' rows as the pages store them, their head rows among them.
        putHead("SO_15", "住宅地-1");
        putHead("SO_16", "住宅地-1");
        putHead("SO_10", "住宅地-2");
        putRow("SO_15", "実数テーブル", "住宅地-1", 1, 1, 600000.0);
        putRow("SO_15", "実数テーブル", "住宅地-1", 1, 2, 60.0);
        putRow("SO_16", "実数テーブル", "住宅地-1", 1, 7, 610000.0);
        putRow("SO_10", "実数テーブル", "住宅地-2", 1, 1, 500000.0);
        putRow("SO_10", "実数テーブル", "住宅地-2", 1, 2, 50.0);
    }

    SO_PRN_01& openScreen() {
        auto* w = SOU_SOUZO::OpenWindow("SO_PRN_01");
        EXPECT_NE(w, nullptr);
        auto& s = static_cast<SO_PRN_01&>(*w);
        s.Disp(nullptr, false);
        return s;
    }

    int rowOf(SO_PRN_01& s, const std::string& land) {
        for (int r = 1; r <= s.vaSpread1.MaxRows(); ++r)
            if (s.vaSpread1.GetText(SO_PRN_01::kColNumber, r) == land) return r;
        return 0;
    }

    std::vector<std::string> previewPages;
};

}  // namespace

TEST_F(PrintScreen, ListsEveryLandAndMarksTheBuiltForms) {
    standardFile();
    auto& s = openScreen();
    // A land whose 借地権 was never set is not listed, as on the report pages and the other series'
    // screens; one whose 評価 is neither Ａ nor Ｉ is, with no 評価.
    ASSERT_EQ(s.vaSpread1.MaxRows(), 3);
    ASSERT_EQ(s.vaSpread3.MaxRows(), 3);
    const int a = rowOf(s, "住宅地-1"), i = rowOf(s, "住宅地-2"), none = rowOf(s, "住宅地-3");
    ASSERT_TRUE(a && i && none);
    EXPECT_EQ(rowOf(s, "住宅地-4"), 0);
    EXPECT_EQ(s.vaSpread1.GetText(SO_PRN_01::kColClass, a), "Ａ");
    EXPECT_EQ(s.vaSpread1.GetText(SO_PRN_01::kColClass, i), "Ｉ");
    EXPECT_EQ(s.vaSpread1.GetText(SO_PRN_01::kColClass, none), "");
    EXPECT_EQ(s.vaSpread1.GetText(SO_PRN_01::kColKind, none), "商業地");
    s.CSCmdBtn1[2].click();  // 全On
    for (int col : {7, 9, 13, 14, 19}) {
        EXPECT_TRUE(s.Marked(col, a)) << col;
        EXPECT_TRUE(s.Marked(col, i)) << col;
        EXPECT_FALSE(s.Marked(col, none)) << col;
    }
    // Forms of later issues stay locked with their note, whatever is clicked.
    for (int col = 7; col <= 19; ++col) {
        if (SO_PRN_01::FormColumnBuilt(col)) continue;
        EXPECT_FALSE(s.Marked(col, a)) << col;
        EXPECT_FALSE(std::get<std::string>(s.vaSpread1.cellProp(col, a, forms::CellProp::Note)).empty());
        s.vaSpread1.clickCell(col, a);
        EXPECT_FALSE(s.Marked(col, a)) << col;
    }
    for (const char* form : {"S-1-2", "S-2-4", "S-3", "S-4-5", "S-5"})
        EXPECT_TRUE(s.SSActiveToolBars1.toolEnabled(std::string("ID_") + form + "全てﾁｪｯｸOn")) << form;
    EXPECT_TRUE(s.SSCommand1[2].enabled());
    // The leasehold forms by 評価: S-4-2 … S-4-4 for Ａ, S-4-5 for Ｉ.
    for (int col : {15, 16, 17}) EXPECT_TRUE(s.Marked(col, a)) << col;
    EXPECT_FALSE(s.Marked(18, a));
    EXPECT_TRUE(s.Marked(18, i));
    for (int col : {15, 16, 17}) EXPECT_FALSE(s.Marked(col, i)) << col;
    // Row buttons and column commands.
    s.vaSpread1.clickCell(SO_PRN_01::kColOff, a);
    EXPECT_FALSE(s.Marked(7, a));
    s.SSActiveToolBars1.run("ID_S-2-1全てﾁｪｯｸOff");
    EXPECT_FALSE(s.Marked(9, i));
    s.SSCheck8.setChecked(true);  // every form, whatever the 評価
    s.SSActiveToolBars1.run("ID_S-2-1全てﾁｪｯｸOn");
    EXPECT_TRUE(s.Marked(9, none));
    s.SSActiveToolBars1.run("ID_戻る");
    EXPECT_FALSE(s.isLoaded());
    EXPECT_EQ(menuShown, 1);
}

TEST_F(PrintScreen, OptionsAreKeptInTheFilesSettings) {
    standardFile();
    {
        auto& s = openScreen();
        EXPECT_TRUE(s.SSCheck3.checked());  // checked when never stored
        EXPECT_EQ(s.SSCheck7Value(), "1");
        s.SSCheck7Value("2");
        s.Option2Value("3");
        s.Option4Value("1");
        s.SSCheck9.setChecked(true);
        s.SSCheck10.setChecked(true);
        s.SSCheck6.setChecked(true);
        s.SSCheck3.setChecked(false);
        s.Combo1.choose("標準宅地番号順");
        s.SSActiveToolBars1.run("ID_戻る");
    }
    EXPECT_EQ(QvGlobal::ReadIni("SO_PRN_01", "SSCheck10", folder() + "/Kelmar.ini"), "-1");
    auto& s = openScreen();
    EXPECT_EQ(s.SSCheck7Value(), "2");
    EXPECT_EQ(s.Option2Value(), "3");
    EXPECT_EQ(s.Option4Value(), "1");
    EXPECT_TRUE(s.SSCheck9.checked());
    EXPECT_TRUE(s.SSCheck10.checked());
    EXPECT_FALSE(s.SSCheck3.checked());
    EXPECT_TRUE(s.SSCheck6.checked());  // kept like the other options, so it acts
    EXPECT_EQ(s.Combo1.text(), "標準宅地番号順");
}

TEST_F(PrintScreen, NoMarkIsRefused) {
    standardFile();
    auto& s = openScreen();
    ui.answerMsgBox("印刷したい様式に印をつけて下さい。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_TRUE(previewPages.empty());
}

// The road from page 1: "S-2-1印刷" opens the screen on the land in hand, marks S-2-1 of that land
// only and previews it; the check has worked the page out again and the message list names the
// deleted case.
TEST_F(PrintScreen, SalesPagePreviewFromPageOne) {
    standardFile();
    forms::Form menu("SO_MENU1");
    auto* page = SOU_SOUZO::OpenPageFromMenu("SO_03", menu);
    ASSERT_NE(page, nullptr);
    auto& p = static_cast<SO_03&>(*page);
    ASSERT_EQ(p.ImText1[0].text(), "住宅地-1");
    ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    p.SSActiveToolBars1.run("ID_S-2-1印刷");
    EXPECT_FALSE(p.isLoaded());
    auto* w = dynamic_cast<SO_PRN_01*>(forms::activeForm());
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(previewPages.size(), 1u);
    const std::string& text = previewPages[0];
    EXPECT_NE(text.find("976,190"), std::string::npos) << text;   // estimated price of case a
    EXPECT_NE(text.find("996,112"), std::string::npos);           // trial price
    EXPECT_NE(text.find("996,000"), std::string::npos);           // comparative price
    EXPECT_NE(text.find("ａ事例996,112円を重視し、比準価格を996,000円と決定した。"), std::string::npos);
    EXPECT_NE(text.find("102.5"), std::string::npos);
    EXPECT_NE(text.find("200.00"), std::string::npos);  // the area as the check took it from the master
    const int a = rowOf(*w, "住宅地-1"), i = rowOf(*w, "住宅地-2");
    EXPECT_TRUE(w->Marked(9, a));
    EXPECT_FALSE(w->Marked(9, i));
    // Back to the page it came from, on the same land.
    EXPECT_TRUE(w->SSActiveToolBars1.toolVisible("ID_評価書に戻る"));
    w->SSActiveToolBars1.run("ID_評価書に戻る");
    EXPECT_FALSE(w->isLoaded());
    auto* back = dynamic_cast<SO_03*>(forms::activeForm());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ImText1[0].text(), "住宅地-1");
    EXPECT_EQ(menuShown, 0);
}

TEST_F(PrintScreen, CheckFindingsAreShownAfterTheRun) {
    standardFile();
    auto& s = openScreen();
    s.SSActiveToolBars1.run("ID_S-2-1全てﾁｪｯｸOn");
    std::vector<std::string> listed;
    ui.onModal("frmMsgList", [&](forms::Form& f) {
        auto& l = static_cast<frmMsgList&>(f);
        for (int r = 1; r <= l.SSErr_Mess.MaxRows(); ++r) listed.push_back(l.SSErr_Mess.GetText(1, r));
        f.Hide();
    });
    s.SSActiveToolBars1.run("ID_プレビュー");
    ASSERT_EQ(previewPages.size(), 2u);
    bool deleted = false;
    for (const auto& m : listed) deleted = deleted || m.find("戊－5の事例が、取引事例マスタの中に存在しません") != std::string::npos;
    EXPECT_TRUE(deleted);
    // The recomputed prices of land Ｉ: the average over its occupied slots.
    EXPECT_NE(previewPages[1].find("100,001"), std::string::npos) << previewPages[1];
    // The time adjustments the cross-check accepted print as stored.
    EXPECT_NE(previewPages[1].find("97.5"), std::string::npos);
    EXPECT_NE(previewPages[1].find("97.8"), std::string::npos);
    EXPECT_EQ(s.Text1.caption(), "");
}

// The check's list comes before any output: an S-3 marked for a land without its survey sheet and an
// S-4-1 whose leasehold ratio stands at a 0 nobody typed (it prints blank, as S-4-5 does) are named
// while no page is filled and the PDF is not written; 中止 writes nothing and keeps the marks, going
// on writes the file.
TEST_F(PrintScreen, TheCheckListNamesWhatWouldPrintBlankBeforeThePdf) {
    standardFile();
    dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_10"))
        .execute("UPDATE 実数テーブル SET 値 = 0 WHERE 標準地番号 = '住宅地-2' AND 頁番号 = 1 AND 値番号 = 2");
    auto& s = openScreen();
    const int a = rowOf(s, "住宅地-1"), b = rowOf(s, "住宅地-2");
    for (int r : {a, b}) {
        s.vaSpread1.clickCell(13, r);  // S-3
        s.vaSpread1.clickCell(14, r);  // S-4-1
    }
    int pagesFilled = 0;
    s.onPageFilled = [&](report::Page&) { ++pagesFilled; };
    const fs::path out = dir.path() / "pdf";
    fs::create_directories(out);
    const std::string pdf = (out / "評価書.pdf").string();
    s.PrintMode = 2;
    s.pu_iPdfKbn = 1;
    s.pu_sPdfFolderPath = out.string();
    std::vector<std::string> listed;
    bool pdfThen = true;
    int filledThen = -1;
    auto answer = [&](bool stop) {
        ui.onModal("frmMsgList", [&, stop](forms::Form& f) {
            auto& l = static_cast<frmMsgList&>(f);
            listed.clear();
            for (int r = 1; r <= l.SSErr_Mess.MaxRows(); ++r) listed.push_back(l.SSErr_Mess.GetText(1, r));
            pdfThen = fs::exists(pdf);
            filledThen = pagesFilled;
            if (stop) l.cmdCancel.click();
            else f.Hide();
        });
    };
    auto has = [&](const std::string& line) { return std::find(listed.begin(), listed.end(), line) != listed.end(); };
    answer(true);
    EXPECT_FALSE(s.PRN_MAIN(false));
    EXPECT_TRUE(has("[住宅地-1] の標準宅地調書が入力されていません（S-3は空欄で印刷されます）。確認して下さい！"));
    EXPECT_TRUE(has("[住宅地-2] の標準宅地調書が入力されていません（S-3は空欄で印刷されます）。確認して下さい！"));
    EXPECT_TRUE(has("[住宅地-2] S-4-1の借地権割合・調査報告が入力されていません（空欄で印刷されます）"));
    for (const auto& l : listed) EXPECT_EQ(l.find("[住宅地-1] S-4-1の借地権割合"), std::string::npos) << l;
    EXPECT_FALSE(pdfThen);
    EXPECT_EQ(filledThen, 0);
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_TRUE(s.Marked(13, a));
    EXPECT_NE(s.Text1.caption(), "印刷終了しました！");
    answer(false);
    ui.answerMsgBox("PDFファイルを開きますか", forms::vbNo);
    EXPECT_TRUE(s.PRN_MAIN(false));
    EXPECT_FALSE(pdfThen);
    EXPECT_EQ(filledThen, 0);
    EXPECT_EQ(pdfPages(pdf), 4);
    EXPECT_EQ(s.Text1.caption(), "印刷終了しました！");
    EXPECT_TRUE(ui.pending().empty());
    s.PrintMode = 0;
}

// Every PDF output of a visit is checked before its folder is asked for: the second PDF出力 with the
// same findings brings the list again (and 中止 there asks no folder and writes nothing), as the
// first did; a preview is not put again the findings gone on with.
TEST_F(PrintScreen, EveryPdfOutputOfAVisitIsCheckedBeforeItsFolderIsAsked) {
    standardFile();
    auto& s = openScreen();
    s.vaSpread1.clickCell(13, rowOf(s, "住宅地-1"));  // S-3, without its survey sheet
    const fs::path out = dir.path() / "pdf";
    fs::create_directories(out);
    std::vector<std::string> said;  // in the order it came: "list", "folder"
    const auto goOn = [&](bool on) {
        ui.onModal("frmMsgList", [&, on](forms::Form& f) {
            said.push_back("list");
            if (on) f.Hide();
            else static_cast<frmMsgList&>(f).cmdCancel.click();
        });
    };
    const auto folder = [&] {
        ui.onModal("FrmOutputPdf", [&](forms::Form& f) {
            said.push_back("folder");
            auto& d = static_cast<FrmOutputPdf&>(f);
            d.Opt[1].setValue(true);
            d.imTxt[1].setText(out.string());
            d.Cmd[0].click();
        });
        ui.answerMsgBox("PDFファイルを開きますか", forms::vbNo);
    };
    for (int run = 0; run < 2; ++run) {
        goOn(true);
        folder();
        s.SSActiveToolBars1.run("ID_PDF出力");
        EXPECT_EQ(said, (std::vector<std::string>{"list", "folder"})) << "PDF出力 " << run + 1;
        said.clear();
        EXPECT_TRUE(ui.pending().empty());
    }
    const auto written = fs::last_write_time(out / "評価書.pdf");
    goOn(false);
    s.SSActiveToolBars1.run("ID_PDF出力");
    EXPECT_EQ(said, std::vector<std::string>{"list"});
    EXPECT_EQ(fs::last_write_time(out / "評価書.pdf"), written);
    said.clear();
    // A preview is not put the findings gone on with (before the second PDF).
    s.SSActiveToolBars1.run("ID_プレビュー");
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(said, std::vector<std::string>{});
    EXPECT_TRUE(ui.pending().empty());
}

// The summary page's memos left empty print empty boxes: each is named by what the form calls it,
// under the land and the form (the individual factors of item (5) as the market's), and so is a box
// its reader never writes for a page the land has no row on (the income price of item (1)③).
TEST_F(PrintScreen, TheSummaryPagesEmptyMemosAndAPriceOfAPageNeverFilledAreNamed) {
    standardFile();
    auto& s = openScreen();
    s.vaSpread1.clickCell(8, rowOf(s, "住宅地-1"));  // S-1-2
    testsupport::CheckList list;
    testsupport::answerCheckList(ui, list, "SO_PRN_01");
    s.SSActiveToolBars1.run("ID_プレビュー");
    for (const char* what : {"個別的要因の比較", "市場の特性", "収益価格"})
        EXPECT_NE(std::find(list.lines.begin(), list.lines.end(), "[住宅地-1] S-1-2の" + MduPrint_V7::NotEntered(what)),
                  list.lines.end())
            << what << list.listed();
    EXPECT_TRUE(ui.pending().empty());
}

// An income price nobody worked out prints blank on S-1-2 and S-2-2 and is named, before and after
// its page was merely opened and left: opening a page changes nothing the report prints.
TEST_F(PrintScreen, AnIncomePriceNeverWorkedOutPrintsBlankWhetherOrNotItsPageWasOpened) {
    standardFile();
    auto run = [&](const char* when) {
        SCOPED_TRACE(when);
        auto& s = openScreen();
        for (int c : {8, 10}) s.vaSpread1.clickCell(c, rowOf(s, "住宅地-1"));  // S-1-2, S-2-2
        std::map<std::string, std::string> printed;  // the price box of each page as it went out
        s.onPageFilled = [&](report::Page& p) {
            for (int i = 0; i < p.itemCount(); ++i)
                if (p.item(i).name == "収益価格") printed[fs::path(p.templ().path).stem().string()] = p.item(i).text;
        };
        testsupport::CheckList list;
        testsupport::answerCheckList(ui, list, "SO_PRN_01");
        previewPages.clear();
        s.SSActiveToolBars1.run("ID_プレビュー");
        for (const char* form : {"S-1-2", "S-2-2"})
            EXPECT_NE(std::find(list.lines.begin(), list.lines.end(),
                                std::string("[住宅地-1] ") + form + "の" + MduPrint_V7::NotEntered("収益価格")),
                      list.lines.end())
                << form << list.listed();
        for (const auto& l : list.lines) EXPECT_EQ(l.find("収益価格が入力されていません（0で"), std::string::npos) << l;
        EXPECT_EQ(printed.size(), 2u);
        for (const auto& [templ, text] : printed) EXPECT_EQ(text, "") << templ;
        s.onPageFilled = nullptr;
        s.SSActiveToolBars1.run("ID_戻る");
        EXPECT_TRUE(ui.pending().empty());
    };
    run("never opened");
    forms::Form menu("SO_MENU1");
    auto* page = SOU_SOUZO::OpenPageFromMenu("SO_04", menu);
    ASSERT_NE(page, nullptr);
    auto* tools = dynamic_cast<forms::Toolbar*>(page->find("SSActiveToolBars1"));
    ASSERT_NE(tools, nullptr);
    tools->run("ID_戻る");
    ASSERT_TRUE(fs::exists(SOU_SOUZO::PageDatabasePath("SO_04")));
    run("opened and left");
}

// The check sheet S-5 names before anything goes out each item it would answer "no" to or leave
// unanswered, with the item's number, the form it asks of and its words, on either of its sheets
// (item 20's 無又は不完全 among them); an item not asked in the land's leasehold mode is not named.
TEST_F(PrintScreen, TheCheckSheetNamesEachItemItWouldAnswerNoOrLeaveOpen) {
    standardFile();
    SO_PRN_01::SetPageStatusSource([](const std::string&) {
        std::array<std::int16_t, 27> a{};
        for (int n = 1; n <= 24; ++n) a[std::size_t(n)] = SO_KEISAN::kPageStatusYes;
        a[7] = SO_KEISAN::kPageStatusNo;
        a[13] = SO_KEISAN::kPageStatusNone;
        a[20] = SO_KEISAN::kPageStatusNo;
        a[22] = SO_KEISAN::kPageStatusNotRequired;
        return a;
    });
    auto& s = openScreen();
    s.vaSpread1.clickCell(19, rowOf(s, "住宅地-1"));  // S-5
    testsupport::CheckList list;
    testsupport::answerCheckList(ui, list, "SO_PRN_01");
    s.SSActiveToolBars1.run("ID_プレビュー");
    SO_PRN_01::SetPageStatusSource(nullptr);
    for (const char* line :
         {"[住宅地-1] のチェックシート項目7（様式Ｓ－１－２）：「３(1)①　比準価格」の表示があるか（答えは「ない」）。確認して下さい！",
          "[住宅地-1] のチェックシート項目13（様式Ｓ－１－２）：「３(7)地価変動率」の入力があるか（答えがありません）。確認して下さい！",
          "[住宅地-1] のチェックシート項目20（様式Ｓ－４－４）：イ､ロ､ヘ､ヌ､ルの括弧内についてすべて入力されているか（答えは"
          "「無又は不完全」）。確認して下さい！"})
        EXPECT_NE(std::find(list.lines.begin(), list.lines.end(), line), list.lines.end()) << line << list.listed();
    const auto items = std::count_if(list.lines.begin(), list.lines.end(), [](const std::string& l) {
        return l.rfind("[住宅地-1] のチェックシート項目", 0) == 0;
    });
    EXPECT_EQ(items, 3) << list.listed();
    EXPECT_TRUE(ui.pending().empty());
}

// The report's check is found on its own pages: each box the marked pages write, left blank, is
// named on the check list before anything goes out, under its land; every page of the series is
// among them, S-2-2 with its income and cost breakdowns written.
TEST_F(PrintScreen, TheCheckNamesEachBoxThePagesWriteWhenItWouldPrintBlank) {
    standardFile();
    {
        store::PageValues income;
        income.head["算定方法"] = 1;
        for (int v : {2, 3, 4, 5, 6, 8, 22, 23}) income.numbers[{1, double(v)}] = 1000000.0 + v;
        income.numbers[{1, 7}] = 0.05;
        income.numbers[{1, 21}] = 4.5;
        dao::Database db = SOU_SOUZO::CreatePageDatabase("SO_04", SOU_SOUZO::PageDatabasePath("SO_04"));
        store::savePage(db, "住宅地-1", income);
        store::PageValues cost;
        cost.texts[{1, 1}] = "造成-1";
        cost.numbers[{1, 1}] = 1;
        cost.texts[{1, 4}] = "千代田区一番町１２番３";
        for (int v = 2; v <= 28; ++v) cost.numbers[{1, double(v)}] = v == 20 || v == 26 ? 0 : 100.0 + v;
        dao::Database costDb = SOU_SOUZO::CreatePageDatabase("SO_05", SOU_SOUZO::PageDatabasePath("SO_05"));
        store::savePage(costDb, "住宅地-1", cost);
    }
    std::set<std::string> templates;
    MduPrint_V7::SetRehearsalWatcher([&](const std::vector<MduPrint_V7::RehearsedPage>& pages) {
        for (const auto& p : pages) templates.insert(MduPrint_V7::TemplateFileOf(*p.page));
    });
    auto& s = openScreen();
    s.CSCmdBtn1[2].click();  // 全On
    s.PrintMode = 2;
    s.pu_iPdfKbn = 1;
    const fs::path out = dir.path() / "pdf";
    fs::create_directories(out);
    s.pu_sPdfFolderPath = out.string();
    {
        testsupport::CheckList checkList;
        testsupport::answerCheckList(ui, checkList, "SO_PRN_01", true);
        EXPECT_FALSE(s.PRN_MAIN(false));
    }
    MduPrint_V7::SetRehearsalWatcher(nullptr);
    for (const auto& p : s.config().pages) {
        bool printed = false;
        for (const auto& t : templates) printed = printed || t.rfind(std::string("Qv_") + p.code, 0) == 0;
        EXPECT_TRUE(printed) << p.code;
    }
    print_check::expectEveryWrittenBlankNamed([&] {
        testsupport::CheckList checkList;
        testsupport::answerCheckList(ui, checkList, "SO_PRN_01", true);
        EXPECT_FALSE(s.PRN_MAIN(false));
        return checkList.lines;
    });
    EXPECT_TRUE(ui.pending().empty());
    s.PrintMode = 0;
}

// A land with nothing entered but its registry: every box each page of the series shows is named
// before anything goes out (S-2-2's breakdowns and the survey's reason among them: nobody chose a
// method that would make them not apply), a page the land has no sheet for is named whole, and no
// box is left blank without a word.
TEST_F(PrintScreen, ALandWithNothingEnteredHasEveryBoxNamed) {
    titlePage();
    addLand(1, "住宅地-1", 1, 1);
    registry("住宅地-1");
    auto& s = openScreen();
    s.SSCheck11.setChecked(true);  // the appraiser's name on the cover
    s.CSCmdBtn1[2].click();        // 全On
    testsupport::CheckList list;
    const auto unnamed = print_check::blanksLeftUnnamed([&] {
        testsupport::answerCheckList(ui, list, "SO_PRN_01", true);
        s.SSActiveToolBars1.run("ID_プレビュー");
    });
    EXPECT_EQ(unnamed, std::vector<std::string>{});
    for (const auto& [form, what] : std::vector<std::pair<std::string, std::string>>{
             {"S-1-1", "実地調査の一部を実施"}, {"S-2-2", "造成事例番号"}, {"S-2-2", "造成所在"}, {"S-2-2", "取得価格"},
             {"S-2-2", "造成工事費"}, {"S-2-2", "付帯費用"}, {"S-2-2", "有効率"}, {"S-2-2", "再調達原価"},
             {"S-2-2", "熟成度修正"}, {"S-2-2", "積算価格"}, {"S-2-2", "総収益"}, {"S-2-2", "還元利回り"},
             {"S-2-2", "収益価格総額"}, {"S-2-2", "収益価格"}})
        EXPECT_NE(std::find(list.lines.begin(), list.lines.end(), "[住宅地-1] " + form + "の" + MduPrint_V7::NotEntered(what)),
                  list.lines.end())
            << form << " " << what << list.listed();
    EXPECT_NE(std::find(list.lines.begin(), list.lines.end(),
                        "[住宅地-1] の標準宅地調書が入力されていません（S-3は空欄で印刷されます）。確認して下さい！"),
              list.lines.end());
    // The check sheet circles no 「一致」 for figures nobody entered: those items are named unanswered.
    for (int item : {5, 6, 14}) {
        const std::string start = "[住宅地-1] のチェックシート項目" + std::to_string(item) + "（";
        EXPECT_TRUE(std::any_of(list.lines.begin(), list.lines.end(), [&](const std::string& l) {
            return l.rfind(start, 0) == 0 && l.find("（答えがありません）") != std::string::npos;
        })) << item << list.listed();
    }
    // The same with the method pages holding the land's row and nothing chosen on them.
    for (const char* page : {"SO_04", "SO_05", "SO_12"}) putHead(page, "住宅地-1");
    const auto stillUnnamed = print_check::blanksLeftUnnamed([&] {
        testsupport::answerCheckList(ui, list, "SO_PRN_01", true);
        s.SSActiveToolBars1.run("ID_プレビュー");
    });
    EXPECT_EQ(stillUnnamed, std::vector<std::string>{});
    for (const auto& [form, what] : std::vector<std::pair<std::string, std::string>>{
             {"S-2-2", "造成所在"}, {"S-2-2", "総収益"}, {"S-4-2", "総収益"}, {"S-4-2", "土地残・収益価格単価"}})
        EXPECT_NE(std::find(list.lines.begin(), list.lines.end(), "[住宅地-1] " + form + "の" + MduPrint_V7::NotEntered(what)),
                  list.lines.end())
            << form << " " << what << list.listed();
    EXPECT_TRUE(ui.pending().empty());
}

// 印刷開始 with no printer installed: the choice of the preview and the PDF file at every press, the
// first of the program's run as the later ones (each test runs in a program of its own); cancelled,
// nothing runs, nothing says it printed and the marks stay; chosen, the preview runs.
TEST_F(PrintScreen, NoPrinterOffersThePreviewAndThePdf) {
    standardFile();
    auto& s = openScreen();
    s.vaSpread1.clickCell(7, rowOf(s, "住宅地-1"));
    testing_support::NoPrinters none;
    ui.onModal("FrmPrintTarget", [](forms::Form& f) { static_cast<output::FrmPrintTarget&>(f).Command1[3].click(); });
    s.SSActiveToolBars1.run("ID_印刷開始");
    EXPECT_TRUE(ui.pending().empty());  // the first press asked too
    EXPECT_TRUE(s.Marked(7, rowOf(s, "住宅地-1")));
    EXPECT_NE(s.Text1.caption(), "印刷終了しました！");
    EXPECT_TRUE(previewPages.empty());
    bool offered = false;
    ui.onModal("FrmPrintTarget", [&](forms::Form& f) {
        auto& d = static_cast<output::FrmPrintTarget&>(f);
        offered = d.LabelNoPrinter.visible() && !d.Command1[0].enabled() && d.Command1[1].enabled() && d.Command1[2].enabled();
        d.Command1[1].click();
    });
    ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    s.SSActiveToolBars1.run("ID_印刷開始");
    EXPECT_TRUE(offered);
    EXPECT_EQ(previewPages.size(), 1u);
    EXPECT_TRUE(s.Marked(7, rowOf(s, "住宅地-1")));  // a preview keeps the marks
}

// The check's list comes after a run when it holds new findings, not again after every preview with
// the same ones; a screen opened afresh shows them again.
TEST_F(PrintScreen, TheSameFindingsAreNotShownAfterEveryRun) {
    standardFile();
    auto& s = openScreen();
    s.SSActiveToolBars1.run("ID_S-2-1全てﾁｪｯｸOn");
    int shown = 0;
    auto count = [&] {
        ui.onModal("frmMsgList", [&](forms::Form& f) {
            ++shown;
            f.Hide();
        });
    };
    count();
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(shown, 1);
    // The deleted case stays on its page and is named again: the same findings, no list this time.
    count();
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(shown, 1);
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(previewPages.size(), 2u);
    s.SSActiveToolBars1.run("ID_戻る");
    auto& again = openScreen();  // opened afresh: its first run shows them
    again.SSActiveToolBars1.run("ID_S-2-1全てﾁｪｯｸOn");
    again.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(ui.pending().empty());
}

// A case adopted on page 1 and then deleted from the case list stays named on the page, which says
// it is gone, and every print screen's check names it in the list shown before anything is output;
// its column prints the page's own trial price (which stays in the page's average) and none of what
// the page copied from its card (its place, date, area, price and corrections), each box named.
TEST_F(PrintScreen, ACaseDeletedAfterItsAdoptionIsNamedBeforeTheOutput) {
    standardFile();
    addCase({"己", 6, 200000});
    salesPage("住宅地-1", {{"甲", 1}, {"己", 6}}, {{11, 98}, {62, 996000}});
    forms::Form menu("SO_MENU1");
    auto openPage = [&]() -> SO_03& {
        auto* page = SOU_SOUZO::OpenPageFromMenu("SO_03", menu);
        EXPECT_NE(page, nullptr);
        return static_cast<SO_03&>(*page);
    };
    auto& before = openPage();
    EXPECT_FALSE(before.caseGone(1));
    before.SSActiveToolBars1.run("ID_戻る");
    Sou_jirei::DeleteJirei(caseDb(), "己", 6, "取引事例(一般の標準地)");
    auto& after = openPage();
    EXPECT_EQ(after.ImText1[4].text(), "己");
    EXPECT_TRUE(after.caseGone(1));
    EXPECT_NE(after.GoneCaseLine.caption().find("ｂ事例は取引事例マスタにありません"), std::string::npos);
    EXPECT_EQ(after.ImNumber1[61].value(), 598056);   // (996,112 + 200,000) / 2
    after.SSActiveToolBars1.run("ID_戻る");

    const std::string line = "[住宅地-1] で採用している、己－6の事例が、取引事例マスタの中に存在しません。確認して下さい！";
    // The third time with dates kept by day, which the gone case's card no longer gives.
    for (int screen = 0; screen < 3; ++screen) {
        SCOPED_TRACE(screen);
        if (screen == 2) {
            const std::string path = SOU_SOUZO::SettingsPath();
            dao::Database set = fs::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreateSettingsDatabase(path);
            if (!set.hasTable("実数テーブル")) SOU_SOUZO::CreateSettingsTable(set, "実数テーブル");
            set.execute("INSERT OR REPLACE INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 60, 1)");
        }
        auto& s = openScreen();
        s.vaSpread1.clickCell(9, rowOf(s, "住宅地-1"));   // S-2-1
        previewPages.clear();
        std::map<std::string, std::string> column;  // S-2-1's items as they went out
        s.onPageFilled = [&](report::Page& p) {
            for (int i = 0; i < p.itemCount(); ++i) column[p.item(i).name] = p.item(i).text;
        };
        std::vector<std::string> listed;
        std::size_t previewedThen = 99;
        ui.onModal("frmMsgList", [&](forms::Form& f) {
            auto& l = static_cast<frmMsgList&>(f);
            for (int r = 1; r <= l.SSErr_Mess.MaxRows(); ++r) listed.push_back(l.SSErr_Mess.GetText(1, r));
            previewedThen = previewPages.size();
            f.Hide();
        });
        s.SSActiveToolBars1.run("ID_プレビュー");
        EXPECT_NE(std::find(listed.begin(), listed.end(), line), listed.end());
        EXPECT_EQ(previewedThen, 0u);
        ASSERT_EQ(previewPages.size(), 1u);
        EXPECT_EQ(column["取引試算2"], "200,000");
        // By the cards' numbers its column has none to print (the master's 事例名 and 事例番号 are
        // gone): blank, as a column whose card has none, never the key the page keeps.
        EXPECT_NE(previewPages[0].find("\n取引甲\n101\n"), std::string::npos) << previewPages[0];
        EXPECT_EQ(previewPages[0].find("\n己\n6\n"), std::string::npos) << previewPages[0];
        EXPECT_EQ(column["所在1"], "千代田区一番町");
        EXPECT_EQ(column["取引年1"], "6");
        for (const char* item : {"所在2", "取引年2", "取引月2", "取引地積2", "更地金額2", "取引事情2", "取引時点2", "取引建付2",
                                 "取引標準2", "取引推定2", "取引月率2", "事情内容2"}) {
            EXPECT_EQ(column[item], "") << item;
            if (item == std::string("事情内容2")) continue;  // the form says why it may stay blank
            EXPECT_NE(std::find(listed.begin(), listed.end(), std::string("[住宅地-1] S-2-1の") + MduPrint_V7::NotEntered(
                                    item == std::string("取引年2") || item == std::string("取引月2") ? "取引時点" :
                                    std::string(item).substr(0, std::string(item).size() - 1))),
                      listed.end())
                << item;
        }
        s.onPageFilled = nullptr;
        s.SSActiveToolBars1.run("ID_戻る");
    }
    EXPECT_TRUE(ui.pending().empty());
}

// Lines a page load left in the list are not shown as the run's findings.
TEST_F(PrintScreen, ARunStartsWithAnEmptyMessageList) {
    standardFile();
    SO_KEISAN::AddCheckMessage(SO_KEISAN::CheckMessages(), "住宅地-9", "の古い行");
    auto& s = openScreen();
    s.vaSpread1.clickCell(7, rowOf(s, "住宅地-1"));
    std::string listed;
    ui.onModal("frmMsgList", [&](forms::Form& f) {
        auto& l = static_cast<frmMsgList&>(f);
        for (int r = 1; r <= l.SSErr_Mess.MaxRows(); ++r) listed += l.SSErr_Mess.GetText(1, r) + "\n";
        f.Hide();
    });
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(previewPages.size(), 1u);
    EXPECT_EQ(listed.find("住宅地-9"), std::string::npos) << listed;
}

TEST_F(PrintScreen, CoverPagesCarryTheTitleAndRegistry) {
    standardFile();
    auto& s = openScreen();
    s.SSCheck11.setChecked(true);
    for (const char* land : {"住宅地-1", "住宅地-2"}) {
        s.vaSpread1.clickCell(7, rowOf(s, land));
        s.vaSpread1.clickCell(14, rowOf(s, land));
    }
    ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    s.SSActiveToolBars1.run("ID_プレビュー");
    ASSERT_EQ(previewPages.size(), 4u);
    const std::string& cover = previewPages[0];
    for (const char* want : {"評価部", "東京都千代田区丸の内一丁目1番1号", "丸の内不動産鑑定株式会社", "03-1234-5678",
                             "不動産鑑定士（補）", "鑑定　一郎", "東鑑", "第１２３号", "有", "関与不動産鑑定士の親族が所有",
                             "千代田区一番町1番2", "（一番町1-2）", "165.50", "998,000", "1,000,000", "鑑定　次郎"})
        EXPECT_NE(cover.find(want), std::string::npos) << want;
    EXPECT_EQ(cover.find("千代田区千代田区"), std::string::npos);  // the city is not repeated
    const std::string& leaseA = previewPages[1];
    for (const char* want : {"鑑定評価", "600,000", "60", "610,000", "165.50㎡"})
        EXPECT_NE(leaseA.find(want), std::string::npos) << want;
    const std::string& leaseI = previewPages[3];
    for (const char* want : {"調査報告", "500,000", "50"}) EXPECT_NE(leaseI.find(want), std::string::npos) << want;
    EXPECT_EQ(leaseI.find("610,000"), std::string::npos);
}

// S-1-1 prints the registry's 住居表示 in one pair of brackets, whether or not the box holds a pair of
// its own; it and S-4-1 name a blank 実地調査の一部を実施できなかった理由 unless the range says the
// survey took in the whole land.
TEST_F(PrintScreen, TheCoversPrintTheResidenceInOnePairAndNameTheSurveysReasonUnlessItWasWhole) {
    struct Case {
        const char* residence;
        const char* range;
        const char* reason;
        const char* printed;
        bool named;
    } const cases[] = {
        {"一番町1-2", "対象地及び近隣地域", "", "（一番町1-2）", true},
        {"（住居表示未実施）", "対象地及び近隣地域", "", "（住居表示未実施）", true},
        {"(住居表示未実施)", "対象地の全部", "", "（住居表示未実施）", false},
        {"一番町1-2", "対象地の一部", "建物内部は立入りできなかった。", "（一番町1-2）", false},
        {"", "敷地全体", "", "", false},
    };
    titlePage();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.residence + std::string(" / ") + c.range);
        const std::string land = "住宅地-" + std::to_string(++n);
        addLand(n, land, 1, 1);
        registry(land);
        dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
        for (const auto& [v, t] : {std::pair{2, c.residence}, std::pair{12, c.range}, std::pair{13, c.reason}})
            db.execute("UPDATE 文字テーブル SET 値 = ? WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?", {std::string(t), land, double(v)});
        auto& s = openScreen();
        s.vaSpread1.clickCell(7, rowOf(s, land));   // S-1-1
        s.vaSpread1.clickCell(14, rowOf(s, land));  // S-4-1
        std::map<std::string, std::map<std::string, std::string>> items;  // per form
        s.onPageFilled = [&](report::Page& p) {
            auto& form = items[fs::path(p.templ().path).stem().string()];
            for (int i = 0; i < p.itemCount(); ++i) form[p.item(i).name] = p.item(i).text;
        };
        testsupport::CheckList list;
        testsupport::answerCheckList(ui, list, "SO_PRN_01");
        s.SSActiveToolBars1.run("ID_プレビュー");
        s.onPageFilled = nullptr;
        for (const char* form : {"Qv_S-1-1", "Qv_S-4-1"}) {
            if (form == std::string("Qv_S-1-1")) EXPECT_EQ(items[form]["住居表示"], c.printed);
            const std::string line = "[" + land + "] " + std::string(form).substr(3) + "の" + MduPrint_V7::NotEntered("実地調査の一部を実施");
            EXPECT_EQ(std::find(list.lines.begin(), list.lines.end(), line) != list.lines.end(), c.named) << line << list.listed();
        }
        s.SSActiveToolBars1.run("ID_戻る");
    }
    EXPECT_TRUE(ui.pending().empty());
}

// A second command while a run lets events through between forms does nothing.
TEST_F(PrintScreen, SecondCommandDuringARunIsRefused) {
    standardFile();
    auto& s = openScreen();
    s.CSCmdBtn1[2].click();
    int nested = 0;
    s.onBetweenForms = [&] {
        ++nested;
        s.SSActiveToolBars1.run("ID_プレビュー");
        s.ToolCommand("ID_印刷開始");
    };
    ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    s.SSActiveToolBars1.run("ID_プレビュー");
    // Lands Ａ (S-1-1, S-1-2, S-2-1, S-2-2, S-3, S-4-1 … S-4-4, S-5) and Ｉ (S-4-5 in place of S-4-2 … S-4-4).
    EXPECT_EQ(nested, 18);
    EXPECT_EQ(previewPages.size(), 20u);
}

// The pages a preview shows from its check's rehearsal are those its output makes, command for
// command and set-up for set-up: each land's page count and its offsets on the sheet, the blank back
// after a land of odd page count where every land starts on a front page.
TEST_F(PrintScreen, ThePagesAPreviewTakesFromItsCheckAreThoseItsOutputMakes) {
    standardFile();
    auto& s = openScreen();
    ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    struct Shown {
        std::vector<report::PageImage> pages;
    };
    Shown shown;
    MduPrint_V7::SetPreviewWindow([&](report::PreviewDocument& doc, int) {
        shown.pages.clear();
        for (int p = 1; p <= doc.pageCount(); ++p) shown.pages.push_back(doc.page(p));
    });
    auto same = [](const report::PageImage& a, const report::PageImage& b) {
        const auto& x = a.setup;
        const auto& y = b.setup;
        return x.paperName == y.paperName && x.paperCode == y.paperCode && x.orientation == y.orientation &&
               x.scalePercent == y.scalePercent && x.offsetX == y.offsetX && x.offsetY == y.offsetY && x.duplex == y.duplex &&
               a.commands == b.commands;
    };
    for (bool duplex : {false, true}) {
        s.SSCheck10.setChecked(duplex);
        s.CSCmdBtn1[2].click();  // 全On
        s.SSActiveToolBars1.run("ID_プレビュー");
        const std::vector<report::PageImage> fromCheck = shown.pages;
        // A rehearsal that writes some items blank (for a test) is not the output's: the output makes
        // its pages anew, as every preview did before.
        MduPrint_V7::SetRehearsalBlanking([](const std::string&, const std::string&, const std::string&) { return false; });
        s.CSCmdBtn1[2].click();
        s.SSActiveToolBars1.run("ID_プレビュー");
        MduPrint_V7::SetRehearsalBlanking(nullptr);
        ASSERT_EQ(fromCheck.size(), duplex ? 21u : 20u) << duplex;  // the blank back after land Ａ's 11 pages
        ASSERT_EQ(shown.pages.size(), fromCheck.size()) << duplex;
        for (std::size_t n = 0; n < fromCheck.size(); ++n) EXPECT_TRUE(same(fromCheck[n], shown.pages[n])) << duplex << " page " << n + 1;
    }
}

// A preview's pages are laid out once: its check's rehearsal makes them as the output would and the
// window shows those, every land's, the same pages a whole run makes, and none is made again after the
// check; closed at once, the screen goes on.
TEST_F(PrintScreen, ThePreviewShowsThePagesItsCheckMadeAndMakesNoneAgain) {
    standardFile();
    auto& s = openScreen();
    MduPrint_V7::SetPreviewWindow(nullptr);
    bool checked = false;
    ui.onModal("frmMsgList", [&](forms::Form& f) {
        checked = true;
        f.Hide();
    });
    int atWindow = 0, atLast = 0, filled = 0, filledAfterCheck = 0;
    bool wholeAtWindow = false;
    std::string lastPage;
    s.onPageFilled = [&](report::Page&) { ++(checked ? filledAfterCheck : filled); };
    ui.onModal("SO_PREV", [&](forms::Form& f) {
        auto& p = static_cast<SO_PREV&>(f);
        atWindow = p.surface().pageCount();
        wholeAtWindow = p.surface().whole();
        p.Command1.click();
        atLast = p.surface().pageCount();
        lastPage = p.lblPage.caption() + "/" + p.lblMaxPage.caption();
        p.CSCmdBtn1[0].click();
    });
    s.CSCmdBtn1[2].click();  // 全On
    s.SSActiveToolBars1.run("ID_プレビュー");
    s.onPageFilled = nullptr;
    EXPECT_TRUE(checked);
    EXPECT_TRUE(wholeAtWindow);
    EXPECT_EQ(atWindow, 20);  // lands Ａ and Ｉ, as the whole run makes them
    EXPECT_EQ(atLast, 20);
    EXPECT_EQ(lastPage, "20/20");
    EXPECT_EQ(filled, 20) << "each page filled once, by the check's rehearsal";
    EXPECT_EQ(filledAfterCheck, 0);
    EXPECT_EQ(s.Text1.caption(), "");
    EXPECT_EQ(s.vaSpread1.MaxRows(), 3);
}

// On screen (Qt, off-screen): 全On, プレビュー, the preview window closed by its 閉じる, twice, and
// the screen goes on.
TEST_F(PrintScreen, ThePreviewWindowClosesAndTheScreenGoesOn) {
    standardFile();
    forms::qt::installQtUi();
    auto& s = openScreen();
    for (int round = 0; round < 2; ++round) {
        s.CSCmdBtn1[2].click();  // 全On
        const auto closed = preview_on_screen::runClosingPreviews([&] { s.SSActiveToolBars1.run("ID_プレビュー"); });
        EXPECT_EQ(closed.previews, 1) << round;
        EXPECT_TRUE(closed.otherWindows.empty()) << closed.otherWindows.front();
    }
    EXPECT_EQ(s.vaSpread1.MaxRows(), 3);
    s.Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One file for all lands, one per land, names that would leave the folder, and duplex padding.
TEST_F(PrintScreen, PdfFilesOneForAllAndOnePerLand) {
    standardFile();
    addLand(5, "../外/1", 1, 1);
    auto& s = openScreen();
    s.CSCmdBtn1[2].click();
    s.SSCheck10.setChecked(true);
    const fs::path out = dir.path() / "pdf";
    fs::create_directories(out);
    ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });  // the check first, then the folder
    ui.onModal("FrmOutputPdf", [&](forms::Form& f) {
        auto& d = static_cast<FrmOutputPdf&>(f);
        d.Opt[1].setValue(true);
        d.imTxt[1].setText(out.string());
        d.Cmd[0].click();
    });
    ui.answerMsgBox("PDFファイルを開きますか", forms::vbNo);
    s.SSActiveToolBars1.run("ID_PDF出力");
    const std::string one = (out / "評価書.pdf").string();
    ASSERT_TRUE(fs::exists(one));
    // Lands Ａ (eleven pages: S-1-1, S-1-2, S-2-1, S-2-2, S-3, S-4-1 … S-4-4 and S-5's two), Ｉ (nine)
    // and Ａ; duplex puts a blank page before the second and third.
    EXPECT_EQ(pdfPages(one), 33);
    const std::string text = pdfText(one);
    EXPECT_NE(text.find("996,112"), std::string::npos);
    EXPECT_TRUE(s.Marked(7, rowOf(s, "住宅地-1")));  // PDF runs keep the marks

    // One file per land, each named after its land and kept in the folder. The deleted case stays
    // named: the same findings as the first run, put again before this output.
    ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    ui.onModal("FrmOutputPdf", [&](forms::Form& f) {
        auto& d = static_cast<FrmOutputPdf&>(f);
        d.Opt[0].setValue(true);
        d.imTxt[1].setText(out.string());
        d.Cmd[0].click();
    });
    ui.answerMsgBox("PDFの作成が完了しました。", forms::vbCancel);
    s.SSActiveToolBars1.run("ID_PDF出力");
    EXPECT_EQ(pdfPages((out / "住宅地-1の評価書.pdf").string()), 11);
    EXPECT_EQ(pdfPages((out / "住宅地-2の評価書.pdf").string()), 9);
    EXPECT_TRUE(fs::exists(out / "_外_1の評価書.pdf"));
    EXPECT_FALSE(fs::exists(dir.path() / "外"));
    form_kit::keepPdf(one, "general_report.pdf");
}

// The case master is read, never created, by a print.
TEST_F(PrintScreen, PrintDoesNotCreateTheCaseMaster) {
    standardFile();
    fs::remove(caseDb());
    auto& s = openScreen();
    s.vaSpread1.clickCell(9, rowOf(s, "住宅地-1"));
    ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_FALSE(fs::exists(caseDb()));
    ASSERT_EQ(previewPages.size(), 1u);
    EXPECT_NE(previewPages[0].find("996,000"), std::string::npos);  // page values still print
}

TEST_F(PrintScreen, WorkbookPerLandThroughTheLayoutFile) {
    standardFile();
    const std::string base = dir.file("原本.xlsx");
    {
        xlsx::NewWorkbook wb(base);
        for (const char* sheet : {"S-1-1", "S-1-2", "S-2-1", "S-2-2", "S-3", "S-4-1", "S-4-2", "S-4-3", "S-4-4", "S-4-5"}) {
            wb.addSheet(sheet);
            wb.set(sheet, "A1", std::string(sheet));
        }
        wb.save();
    }
    for (int kind : {1, 2}) {
        MduOutput::outputGlobals().ExcelOutputKind = kind;
        auto& s = openScreen();
        s.CSCmdBtn1[2].click();
        const fs::path out = dir.path() / ("xls" + std::to_string(kind));
        fs::create_directories(out);
        s.BaseExcelPath = base;
        s.NewExcelPath = out.string();
        ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
        ASSERT_TRUE(s.PRN_MAIN(true));
        EXPECT_TRUE(MduOutput::FailedWrites().empty());
        auto book = xlsx::Workbook::open((out / "住宅地-1.xlsx").string());
        ASSERT_TRUE(book);
        EXPECT_EQ(book->text("S-1-1", "C3"), "住宅地-1");
        EXPECT_EQ(book->text("S-2-1", "C2"), "住宅地-1");
        EXPECT_EQ(book->text("S-4-1", "C30"), "610,000");
        EXPECT_EQ(book->text("S-4-1", "C32"), "");  // 借地権価格 only for Ｉ
        for (const char* sheet : {"S-3", "S-4-2", "S-4-3", "S-4-4"}) EXPECT_EQ(book->text(sheet, "C3"), "住宅地-1") << sheet;
        EXPECT_TRUE(fs::exists(out / "住宅地-2.xlsx"));
        EXPECT_FALSE(s.Marked(7, rowOf(s, "住宅地-1")));  // workbook runs clear what they wrote
        s.SSActiveToolBars1.run("ID_戻る");
    }
}

// The registry pages as the general series prints them: a workbook's composite dates carry the year
// as a plain number (1, where the pages print 元) and are blank where no date was entered, and a land
// the registry's head table lacks still reads 利害関係の有無 "無".
TEST_F(PrintScreen, RegistryPagesKeepTheGeneralSeriesDates) {
    standardFile();
    addLand(5, "住宅地-5", 1, 1);
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
        db.execute("UPDATE 実数テーブル SET 値 = 1 WHERE 標準地番号 = '住宅地-1' AND 頁番号 = 1 AND 値番号 IN (2, 9)");
    }
    const std::string base = dir.file("原本.xlsx");
    {
        xlsx::NewWorkbook wb(base);
        for (const char* sheet : {"S-1-1", "S-1-2", "S-2-1", "S-2-2", "S-3", "S-4-1", "S-4-2", "S-4-3", "S-4-4", "S-4-5"})
            wb.addSheet(sheet);
        wb.save();
    }
    MduOutput::outputGlobals().ExcelOutputKind = 2;
    auto& s = openScreen();
    s.CSCmdBtn1[2].click();
    const fs::path out = dir.path() / "xls";
    fs::create_directories(out);
    s.BaseExcelPath = base;
    s.NewExcelPath = out.string();
    ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    ASSERT_TRUE(s.PRN_MAIN(true));
    auto book = xlsx::Workbook::open((out / "住宅地-1.xlsx").string());
    ASSERT_TRUE(book);
    EXPECT_EQ(book->text("S-4-1", "C16"), "令和1年12月20日");  // 鑑定評価日
    EXPECT_EQ(book->text("S-4-1", "C21"), "令和1年12月1日");   // 実地調査日
    // Dates nobody entered are none: not "0年0月0日".
    auto none = xlsx::Workbook::open((out / "住宅地-5.xlsx").string());
    ASSERT_TRUE(none);
    EXPECT_EQ(none->text("S-4-1", "C16"), "");
    EXPECT_EQ(none->text("S-4-1", "C21"), "");

    std::map<std::string, std::string> items;
    s.onPageFilled = [&](report::Page& p) {
        for (int i = 0; i < p.itemCount(); ++i) items[p.item(i).name] = p.item(i).text;
    };
    putRow("SO_02", "文字テーブル", "住宅地-9", 1, 1, dao::Variant("千代田区一番町9"));
    s.PrintMode = 1;
    layout_guard::PrintRoutineAlone alone;  // the page routines, not the screen's print
    s.PRN_S_1_1("住宅地-9", 0, true);
    MduPrint_V7::EndPrintJob(1, 1, 1);
    EXPECT_EQ(items["利害関係の有無"], "無");
    EXPECT_EQ(items["所在地番"], "千代田区一番町9");
}
