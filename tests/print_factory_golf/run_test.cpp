// The print runs of both report screens: the order of pages and blank backs in the submission format,
// one PDF or one per land (names kept in the folder), the roads from the pages' print tools, a second
// command during a run, and one workbook per land (".xls" with its password, read back).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "core/base/context.h"
#include "output/form_kit.h"
#include "output/frm_msg_list.h"
#include "output/frm_output_pdf.h"
#include "output/mdu_output.h"
#include "output/print_rehearsal.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/xlsx/office.h"
#include "platform/xlsx/xlsx.h"
#include "print_factory_golf/report_data.h"
#include "support/replace_faults.h"
#include "support/temp_dir.h"
#include "sheets/SO_17.h"
#include "sheets/SO_34.h"
#include "sheets/golf_sheets.h"
#include "sheets/large_factory_sheets.h"

namespace {

using fg_testing::ReportData;
namespace fs = std::filesystem;

int pdfPages(const std::string& pdf) {
    const std::string info = form_kit::run({"pdfinfo", pdf});
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

class ReportRuns : public ReportData {
protected:
    // The check's findings are shown after each run.
    void findings() {
        ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    }
    // Which land each preview page belongs to ("" for a blank page).
    std::vector<std::string> pageLands(const std::vector<std::string>& lands) const {
        std::vector<std::string> out;
        for (const auto& text : previewPages) {
            std::string land;
            for (const auto& l : lands)
                if (text.find(l) != std::string::npos) land = l;
            out.push_back(land);
        }
        return out;
    }
};

// Duplex preview: A's three pages, a blank back, B's two pages; no blank after the last land.
TEST_F(ReportRuns, SubmissionFormatPutsEveryLandOnAFront) {
    addLand(1, "大工場-A", 4, 1);
    addLand(2, "大工場-B", 4, 1);
    auto& s = factory();
    s.SSCheck10.setChecked(true);
    for (int c : {7, 8, 9}) s.vaSpread1.SetText(c, 1, "1");
    for (int c : {7, 8}) s.vaSpread1.SetText(c, 2, "1");
    findings();
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(pageLands({"大工場-A", "大工場-B"}),
              (std::vector<std::string>{"大工場-A", "大工場-A", "大工場-A", "", "大工場-B", "大工場-B"}));
    EXPECT_TRUE(s.Marked(7, 1));  // a preview keeps the marks
    EXPECT_EQ(s.Text1.caption(), "");
    // F-5 counts its two pages: A's F-1-1 and F-5 make three, so B starts after a blank back.
    s.CSCmdBtn1[3].click();
    for (int c : {7, 19}) s.vaSpread1.SetText(c, 1, "1");
    s.vaSpread1.SetText(7, 2, "1");
    findings();
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(pageLands({"大工場-A", "大工場-B"}), (std::vector<std::string>{"大工場-A", "大工場-A", "", "", "大工場-B"}));
    s.SSActiveToolBars1.run("ID_戻る");

    // Golf: G-1-1 for two lands gives page, blank, page; G-3 and G-4 for one land no blank.
    addLand(3, "ゴルフ-1", 6, 1);
    addLand(4, "ゴルフ-2", 6, 1);
    auto& g = golf();
    g.SSCheck10.setChecked(true);
    g.SSActiveToolBars1.run("ID_G-1-1全てﾁｪｯｸOn");
    findings();
    g.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(pageLands({"ゴルフ-1", "ゴルフ-2"}), (std::vector<std::string>{"ゴルフ-1", "", "ゴルフ-2"}));
    g.CSCmdBtn1[3].click();
    for (int c : {11, 12}) g.vaSpread1.SetText(c, 1, "1");
    g.vaSpread1.SetText(11, 2, "1");
    findings();
    g.SSActiveToolBars1.run("ID_プレビュー");
    // G-4 is one page: the first land's two pages need no blank back.
    EXPECT_EQ(pageLands({"ゴルフ-1", "ゴルフ-2"}), (std::vector<std::string>{"ゴルフ-1", "ゴルフ-1", "ゴルフ-2"}));
}

// A check list whose land left the registry after the list was loaded prints none. F-5 counts its two
// pages all the same (A's F-1-1 and F-5 make three: B after a blank back); any other page counts the
// pages it printed, so the golf land's G-1-1 with a G-4 that printed none is one page, and B comes
// after a blank back too.
TEST_F(ReportRuns, ACheckListThatPrintsNoneKeepsTheLandsCount) {
    addLand(1, "大工場-A", 4, 1);
    addLand(2, "大工場-B", 4, 1);
    addLand(3, "ゴルフ-1", 6, 1);
    addLand(4, "ゴルフ-2", 6, 1);
    auto drop = [](const char* land) {
        dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
        db.execute("DELETE FROM 主テーブル WHERE 標準地番号 = ?", {std::string(land)});
    };
    auto& s = factory();
    s.SSCheck10.setChecked(true);
    const int a = rowOf(s, "大工場-A"), b = rowOf(s, "大工場-B");
    for (int c : {7, 19}) s.vaSpread1.SetText(c, a, "1");
    s.vaSpread1.SetText(7, b, "1");
    drop("大工場-A");
    findings();
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(pageLands({"大工場-A", "大工場-B"}), (std::vector<std::string>{"大工場-A", "", "大工場-B"}));
    s.SSActiveToolBars1.run("ID_戻る");

    auto& g = golf();
    g.SSCheck10.setChecked(true);
    const int g1 = rowOf(g, "ゴルフ-1"), g2 = rowOf(g, "ゴルフ-2");
    for (int c : {7, 12}) g.vaSpread1.SetText(c, g1, "1");
    g.vaSpread1.SetText(7, g2, "1");
    drop("ゴルフ-1");
    findings();
    g.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(pageLands({"ゴルフ-1", "ゴルフ-2"}), (std::vector<std::string>{"ゴルフ-1", "", "ゴルフ-2"}));
}

// A page adopting cases of a master the file does not have prints with the cases' items empty and
// leaves the master uncreated.
TEST_F(ReportRuns, ThePagesReadTheCaseMastersAndNeverCreateThem) {
    addLand(1, "大工場-A", 4, 1);
    addLand(2, "ゴルフ-1", 6, 1);
    store::PageValues sales;
    sales.texts[{1, 1}] = std::string("T1");
    sales.numbers[{1, 1}] = 1;
    sales.numbers[{1, 12}] = 52000;
    save("SO_17", "大工場-A", sales);
    save("SO_34", "ゴルフ-1", sales);
    auto& s = factory();
    s.vaSpread1.SetText(9, 1, "1");  // F-2-1
    findings();
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(previews, 1);
    s.SSActiveToolBars1.run("ID_戻る");
    auto& g = golf();
    g.vaSpread1.SetText(10, 1, "1");  // G-2-2
    findings();
    g.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(previews, 2);
    EXPECT_FALSE(fs::exists(folder() + "/SO_T02.MDB"));
    EXPECT_FALSE(fs::exists(folder() + "/SO_T03.MDB"));
}

// The check's list names what would print blank: F-3 of a land without a survey sheet, and the
// 所在 of an adopted case whose card has no 印刷用所在地; the pages print all the same.
TEST_F(ReportRuns, ABlankSurveySheetAndPrintLocationAreListed) {
    addLand(1, "大工場-A", 4, 1);
    addLand(2, "大工場-B", 4, 1);
    factorySurvey("大工場-A", "市道", "なし", "なし", "標準", "対象");
    factoryCase("T1", 1, 1);  // its 所在 never entered
    store::PageValues sales;
    sales.texts[{1, 1}] = std::string("T1");
    sales.numbers[{1, 1}] = 1;
    save("SO_17", "大工場-A", sales);
    auto& s = factory();
    const int a = rowOf(s, "大工場-A"), b = rowOf(s, "大工場-B");
    for (int r : {a, b}) s.vaSpread1.SetText(13, r, "1");  // F-3
    s.vaSpread1.SetText(9, a, "1");                         // F-2-1
    std::vector<std::string> listed;
    auto collect = [&] {
        ui.onModal("frmMsgList", [&](forms::Form& f) {
            auto& l = static_cast<frmMsgList&>(f);
            for (int r = 1; r <= l.SSErr_Mess.MaxRows(); ++r) listed.push_back(l.SSErr_Mess.GetText(1, r));
            f.Hide();
        });
    };
    collect();
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(previewPages.size(), 3u);
    auto has = [&](const std::string& line) { return std::find(listed.begin(), listed.end(), line) != listed.end(); };
    EXPECT_TRUE(has("[大工場-B] の標準宅地調書が入力されていません（F-3は空欄で印刷されます）。確認して下さい！"));
    EXPECT_FALSE(has("[大工場-A] の標準宅地調書が入力されていません（F-3は空欄で印刷されます）。確認して下さい！"));
    EXPECT_TRUE(has("[大工場-A] で採用している、T1－1の事例の印刷用所在地が入力されていません（所在が空欄で印刷されます）。確認して下さい！"));
    s.SSActiveToolBars1.run("ID_戻る");

    // The golf series the same way for G-3.
    addLand(3, "ゴルフ-1", 6, 1);
    auto& g = golf();
    g.vaSpread1.SetText(11, rowOf(g, "ゴルフ-1"), "1");
    listed.clear();
    collect();
    g.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_TRUE(has("[ゴルフ-1] の標準宅地調書が入力されていません（G-3は空欄で印刷されます）。確認して下さい！"));
}

// A PDF file that cannot be written fails the run: said, and not reported as finished.
TEST_F(ReportRuns, APdfThatCannotBeWrittenFailsTheRun) {
    addLand(1, "大工場-A", 4, 1);
    const std::string notAFolder = dir.file("ファイル");
    { std::ofstream(notAFolder) << "x"; }
    auto& s = factory();
    s.vaSpread1.SetText(7, 1, "1");
    s.PrintMode = 2;
    s.pu_iPdfKbn = 1;
    s.pu_sPdfFolderPath = notAFolder;
    findings();
    ui.answerMsgBox("印刷できませんでした。", forms::vbOK);
    EXPECT_FALSE(s.PRN_MAIN(false));
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_NE(s.Text1.caption(), "印刷終了しました！");
}

// The PDF of yesterday stays until the new one replaces it whole: a run refused at any step of
// putting the new file in place (the folder turning read-only there) keeps the old file byte for
// byte and says the run failed; a run that goes through replaces it.
TEST_F(ReportRuns, AnOldPdfStaysUntilTheNewOneStandsWhole) {
    addLand(1, "大工場-A", 4, 1);
    auto& s = factory();
    const fs::path out = dir.path() / "pdf";
    fs::create_directories(out);
    const std::string old = "%PDF-1.4 yesterday's report";
    auto print = [&](const char* last) {
        s.vaSpread1.SetText(7, 1, "1");
        s.PrintMode = 2;
        s.pu_iPdfKbn = 1;
        s.pu_sPdfFolderPath = out.string();
        const bool opens = std::string(last).find("開きますか") != std::string::npos;
        // The check's list before every output; a run that fails shows none after it.
        findings();
        ui.answerMsgBox(last, opens ? forms::vbNo : forms::vbOK);
        return s.PRN_MAIN(false);
    };
    testing_support::writeFile(out / "評価書.pdf", old);
    auto ofThePdf = [&](const std::string& path) { return path.rfind(out.string() + "/", 0) == 0; };
    const int steps = testing_support::ReplacementSteps([&] { ASSERT_TRUE(print("PDFファイルを開きますか")); }, ofThePdf);
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    ASSERT_GE(steps, 2) << "the file flushed and moved in";
    EXPECT_GT(pdfPages((out / "評価書.pdf").string()), 0);
    for (int n = 1; n <= steps; ++n) {
        SCOPED_TRACE("refused at step " + std::to_string(n));
        testing_support::writeFile(out / "評価書.pdf", old);
        {
            testing_support::RefusedStep refused(n, EROFS, ofThePdf);
            EXPECT_FALSE(print("印刷できませんでした。"));
        }
        EXPECT_TRUE(ui.pending().empty());
        EXPECT_EQ(testing_support::readFile(out / "評価書.pdf"), old);
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(out)) names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"評価書.pdf"}) << "no work file";
    }
}

TEST_F(ReportRuns, NoMarkIsRefusedAndASecondCommandWaits) {
    addLand(1, "大工場-A", 4, 1);
    auto& s = factory();
    ui.answerMsgBox("印刷したい様式に印をつけて下さい。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(previews, 0);
    s.vaSpread1.SetText(7, 1, "1");
    s.vaSpread1.SetText(8, 1, "1");
    int nested = 0;
    s.onBetweenForms = [&] {
        ++nested;
        s.SSActiveToolBars1.run("ID_プレビュー");  // refused while the run is under way
        s.SSActiveToolBars1.run("ID_戻る");
    };
    findings();
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(nested, 2);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(previewPages.size(), 2u);
    EXPECT_TRUE(s.isLoaded());
}

// One file per land, named from 標準地番号 inside the chosen folder; one file for all with blank backs.
TEST_F(ReportRuns, PdfFilesOneForAllAndOnePerLand) {
    addLand(1, "大工場-A", 4, 1);
    addLand(2, "../外/1", 4, 1);
    addLand(3, "大工場-空", 4, 1);
    auto& s = factory();
    s.SSCheck10.setChecked(true);
    for (int c : {7, 8, 9}) s.vaSpread1.SetText(c, rowOf(s, "大工場-A"), "1");
    s.vaSpread1.SetText(7, rowOf(s, "../外/1"), "1");
    const fs::path out = dir.path() / "pdf";
    fs::create_directories(out);
    for (int kind : {0, 1}) {
        // The check first, then the folder: the same findings the second time, put again before the output.
        findings();
        ui.onModal("FrmOutputPdf", [&](forms::Form& f) {
            auto& d = static_cast<FrmOutputPdf&>(f);
            d.Opt[kind].setValue(true);
            d.imTxt[1].setText(out.string());
            d.Cmd[0].click();
        });
        if (kind == 0) ui.answerMsgBox("PDFの作成が完了しました。", forms::vbCancel);
        else ui.answerMsgBox("PDFファイルを開きますか", forms::vbNo);
        s.SSActiveToolBars1.run("ID_PDF出力");
    }
    EXPECT_EQ(pdfPages((out / "大工場-Aの評価書.pdf").string()), 3);
    EXPECT_EQ(pdfPages((out / "_外_1の評価書.pdf").string()), 1);
    EXPECT_FALSE(fs::exists(out / "大工場-空の評価書.pdf"));
    EXPECT_FALSE(fs::exists(dir.path() / "外"));
    EXPECT_EQ(pdfPages((out / "評価書.pdf").string()), 5);  // A's three, a blank back, the other land's one
    EXPECT_TRUE(s.Marked(7, rowOf(s, "大工場-A")));           // PDF runs keep the marks
}

// The page tools of the sheets: "ID_F-2-1印刷" previews F-2-1 of the land in hand, "ID_G-2-2印刷" G-2-2.
TEST_F(ReportRuns, DirectPrintFromThePages) {
    sheets::RegisterLargeFactorySheets();
    sheets::RegisterGolfSheets();
    factoryLandA();
    addLand(2, "大工場-B", 4, 1);
    forms::Form menu("SO_MENU1");
    auto* page = SOU_SOUZO::OpenPageFromMenu("SO_17", menu);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(static_cast<forms::Form&>(*page).isLoaded());
    auto& p = static_cast<sheets::SO_17&>(*page);
    ASSERT_EQ(p.ImText1[0].text(), "大工場-A");
    findings();
    EXPECT_TRUE(p.SSActiveToolBars1.toolEnabled("ID_F-2-1印刷"));
    EXPECT_TRUE(p.SSActiveToolBars1.toolEnabled("ID_印刷"));
    p.SSActiveToolBars1.run("ID_F-2-1印刷");
    auto* w = dynamic_cast<SO_PRN_03*>(forms::activeForm());
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(previewPages.size(), 1u);
    EXPECT_NE(previewPages[0].find("比準価格"), std::string::npos);
    EXPECT_TRUE(w->Marked(9, rowOf(*w, "大工場-A")));
    EXPECT_FALSE(w->Marked(9, rowOf(*w, "大工場-B")));
    EXPECT_TRUE(w->SSActiveToolBars1.toolVisible("ID_評価書に戻る"));
    w->SSActiveToolBars1.run("ID_評価書に戻る");
    auto* back = dynamic_cast<sheets::SO_17*>(forms::activeForm());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ImText1[0].text(), "大工場-A");
    back->SSActiveToolBars1.run("ID_戻る");

    addLand(3, "ゴルフ-1", 6, 1);
    {
        store::PageValues sales;
        sales.numbers[{1, 35}] = 51000;
        save("SO_34", "ゴルフ-1", sales);
    }
    auto* golfPage = SOU_SOUZO::OpenPageFromMenu("SO_34", menu);
    ASSERT_NE(golfPage, nullptr);
    auto& gp = static_cast<sheets::SO_34&>(*golfPage);
    previewPages.clear();
    findings();
    gp.SSActiveToolBars1.run("ID_G-2-2印刷");
    auto* gw = dynamic_cast<SO_PRN_05*>(forms::activeForm());
    ASSERT_NE(gw, nullptr);
    ASSERT_EQ(previewPages.size(), 1u);
    EXPECT_NE(previewPages[0].find("(2)　比準価格（取引事例比較法）"), std::string::npos);
    EXPECT_TRUE(gw->Marked(10, rowOf(*gw, "ゴルフ-1")));
}

// One workbook per land: "<標準地番号>.xls" with the write password, every page's sheet filled and
// read back; a workbook that cannot be saved is said once and named at the end.
TEST_F(ReportRuns, WorkbooksPerLandWithTheirPassword) {
    if (!xlsx::officeAvailable()) GTEST_SKIP() << "no spreadsheet engine";
    factoryLandA();
    factoryLandI();
    const std::string base = dir.file("原本.xlsx");
    {
        xlsx::NewWorkbook wb(base);
        for (const char* sheet : {"Ｆ-1-1", "Ｆ-1-2", "Ｆ-2-1", "Ｆ-2-2", "Ｆ-2-3", "Ｆ-2-4", "Ｆ-3", "Ｆ-4-1", "Ｆ-4-2",
                                  "Ｆ-4-3", "Ｆ-4-4", "Ｆ-4-5"}) {
            wb.addSheet(sheet);
            wb.set(sheet, "A1", std::string(sheet));
        }
        wb.save();
    }
    MduOutput::outputGlobals().ExcelOutputKind = 2;
    auto& s = factory();
    const fs::path out = dir.path() / "xls";
    fs::create_directories(out);
    s.BaseExcelPath = base;
    s.NewExcelPath = out.string();
    s.ExcelSavePass = "秘密pw";
    for (int c : {7, 10, 14, 16}) s.vaSpread1.SetText(c, rowOf(s, "大工場-A"), "1");
    for (int c : {7, 8}) s.vaSpread1.SetText(c, rowOf(s, "大工場-I"), "1");
    // A land whose workbook cannot be saved (its name is taken by a folder): said once for its two
    // pages, the workbook being written once after its last page.
    fs::create_directories(out / "大工場-I.xls");
    std::vector<std::string> listed;
    int lists = 0;
    ui.onModal("frmMsgList", [&](forms::Form& f) {
        auto& l = static_cast<frmMsgList&>(f);
        ++lists;
        for (int r = 1; r <= l.SSErr_Mess.MaxRows(); ++r) listed.push_back(l.SSErr_Mess.GetText(1, r));
        f.Hide();
    });
    ui.answerMsgBox("更新後のファイルを閉じて", forms::vbOK);
    ui.answerMsgBox("次の標準地のエクセルファイルを保存できませんでした。", forms::vbOK);
    ASSERT_TRUE(s.PRN_MAIN(true));
    // The pages' print check runs for the workbooks too, before any is written: what their cells
    // would hold blank is named by its land and form.
    EXPECT_EQ(lists, 1);
    auto has = [&](const std::string& line) { return std::find(listed.begin(), listed.end(), line) != listed.end(); };
    EXPECT_TRUE(has("[大工場-I] F-1-1の" + MduPrint_V7::NotEntered("標準価格"))) << testing::PrintToString(listed);
    EXPECT_TRUE(has("[大工場-A] F-2-2の" + MduPrint_V7::NotEntered("収益価格"))) << testing::PrintToString(listed);
    EXPECT_EQ(s.Text1.caption(), "保存できなかったエクセルファイルがあります。");
    EXPECT_NE(ui.lastMessage().find("大工場-I"), std::string::npos);
    const std::string xls = (out / "大工場-A.xls").string();
    ASSERT_TRUE(fs::exists(xls));
    EXPECT_TRUE(xlsx::workbookNeedsPassword(xls));
    auto book = xlsx::openWorkbook(xls, "秘密pw");
    ASSERT_TRUE(book);
    EXPECT_EQ(book->text("Ｆ-1-1", "C3"), "大工場-A");
    EXPECT_EQ(book->text("Ｆ-1-1", "C20"), "1,234.50");  // 地積
    EXPECT_EQ(book->text("Ｆ-2-2", "C33"), "0.65");      // 有効率 65 as a fraction
    EXPECT_EQ(book->text("Ｆ-4-3", "C5"), "0.045");      // 期待利回り 4.5
    EXPECT_FALSE(s.Marked(7, rowOf(s, "大工場-A")));      // a workbook run clears what it wrote
    for (int c : {7, 8}) EXPECT_TRUE(s.Marked(c, rowOf(s, "大工場-I"))) << c;  // and keeps what it could not save
}

}  // namespace

namespace {

// The line of a printed page that holds the text, whole ("" when none does).
std::string printedLine(const std::vector<std::string>& pages, const std::string& part) {
    for (const std::string& page : pages) {
        const auto at = page.find(part);
        if (at == std::string::npos) continue;
        const auto begin = page.rfind('\n', at);
        const auto end = page.find('\n', at);
        return page.substr(begin == std::string::npos ? 0 : begin + 1, end == std::string::npos ? std::string::npos : end - begin - 1);
    }
    return {};
}

}  // namespace

// The sentences of F-4-3 that expand a leasehold ratio (＄Ｗ) read in the workbook as on the page: the
// ratio with one decimal, as the page's 借地権割合 cell beside them holds it.
TEST_F(ReportRuns, WorkbookSentencesExpandTheRatioAsThePrintDoes) {
    if (!xlsx::officeAvailable()) GTEST_SKIP() << "no spreadsheet engine";
    factoryLandA();
    auto& s = factory();
    const int row = rowOf(s, "大工場-A");
    s.vaSpread1.SetText(16, row, "1");
    findings();
    s.SSActiveToolBars1.run("ID_プレビュー");
    const std::string standard = printedLine(previewPages, "標準価格600,000円");
    const std::string decision = printedLine(previewPages, "地積1,234.50㎡");
    ASSERT_NE(standard.find("割合"), std::string::npos) << standard;
    ASSERT_NE(decision.find("割合"), std::string::npos) << decision;

    const std::string base = dir.file("原本.xlsx");
    {
        xlsx::NewWorkbook wb(base);
        wb.addSheet("Ｆ-4-3");
        wb.set("Ｆ-4-3", "A1", std::string("Ｆ-4-3"));
        wb.save();
    }
    for (int kind : {1, 2}) {
        MduOutput::outputGlobals().ExcelOutputKind = kind;
        const fs::path out = dir.path() / ("xls" + std::to_string(kind));
        fs::create_directories(out);
        s.BaseExcelPath = base;
        s.NewExcelPath = out.string();
        s.ExcelSavePass = "";
        s.vaSpread1.SetText(16, row, "1");
        findings();
        if (kind == 2) ui.answerMsgBox("更新後のファイルを閉じて", forms::vbOK);
        ASSERT_TRUE(s.PRN_MAIN(true));
        auto book = xlsx::openWorkbook((out / "大工場-A.xls").string(), "");
        ASSERT_TRUE(book);
        EXPECT_EQ(book->text("Ｆ-4-3", "C19"), standard) << "kind " << kind;
        EXPECT_EQ(book->text("Ｆ-4-3", "C22"), decision) << "kind " << kind;
        const std::string ratio = book->text("Ｆ-4-3", "C18");
        EXPECT_NE(standard.find("割合" + ratio), std::string::npos) << ratio << " / " << standard;
    }
}
