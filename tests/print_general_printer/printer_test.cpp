// The general report to a print queue of the tests' private print server: with "提出様式（一地点ごと
// に両面印刷）" each land of an odd page count ends its own document, so every land starts on the front
// of a sheet; each document comes out of the PDF queue and is read back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <unistd.h>

#include "cases/transaction_databases.h"
#include "core/common/file_settings.h"
#include "output/form_kit.h"
#include "output/print_engine.h"
#include "output/printer_opt.h"
#include "platform/report/devices.h"
#include "platform/report/print_queue.h"
#include "print/general/SO_PRN_01.h"
#include "print/general/general_print.h"
#include "sheets/page_fixture.h"
#include "store/title_page.h"
#include "support/source_data.h"

namespace fs = std::filesystem;

namespace {

class GeneralReportPrinter : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        std::error_code ec;
        root = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "print-server";
        if (const char* server = std::getenv("MEROVIN_PRINT_SERVER"); server && *server) root = server;
        if (!fs::exists(root)) GTEST_SKIP() << "no print server folder " << root << " (run through ctest)";
        if (fs::exists(root / "skip")) {
            std::ifstream in(root / "skip");
            std::string reason;
            std::getline(in, reason);
            GTEST_SKIP() << "no print server: " << reason;
        }
        SheetFixture::SetUp();
        setenv("CUPS_SERVER", (root / "run/cups.sock").c_str(), 1);
        setenv("CUPS_SERVERROOT", dir.file("cups").c_str(), 1);
        setenv("HOME", dir.str().c_str(), 1);
        fs::create_directories(dir.path() / "cups");
        MduPrint_V7::ResetPrintEngine();
        fs::copy(sourceDataFolder() / "Cor_V8", dir.path() / "Cor_V8", fs::copy_options::recursive);
        print::RegisterGeneralPrint();
    }
    void TearDown() override {
        MduPrint_V7::ResetPrintEngine();
        if (!root.empty() && fs::exists(root / "run")) SheetFixture::TearDown();
    }

    std::set<std::string> outputs() {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(root / "out")) out.insert(e.path().string());
        return out;
    }

    fs::path root;
};

}  // namespace

TEST_F(GeneralReportPrinter, EachLandIsItsOwnDuplexDocument) {
    {
        dao::Database db = SOU_SOUZO::CreateSO01Database(SOU_SOUZO::TitlePagePath());
        db.execute("INSERT INTO 主テーブル (頁番号, 担当部署1, 名称１, 価格和暦) VALUES (1, '評価部', '鑑定所', '令和')");
        db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 7)");
    }
    addLand(1, "住宅地-1", 1, 1);
    addLand(2, "住宅地-2", 1, 2);
    ASSERT_TRUE(report::setDefaultPrintQueue("MerovinTrays"));
    const auto before = outputs();
    auto* w = SOU_SOUZO::OpenWindow("SO_PRN_01");
    ASSERT_NE(w, nullptr);
    auto& s = static_cast<SO_PRN_01&>(*w);
    s.Disp(nullptr, false);
    s.SSCheck10.setChecked(true);
    s.CSCmdBtn1[2].click();
    ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    s.SSActiveToolBars1.run("ID_印刷開始");
    // Printed cells are unmarked.
    EXPECT_FALSE(s.Marked(7, 1));
    // Two documents, one per land, each of an odd page count (other tests print to the same server
    // meanwhile: ours are the documents of this report).
    std::set<std::string> ours;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < until && ours.size() < 2) {
        for (const auto& f : outputs()) {
            if (before.count(f) || ours.count(f)) continue;
            const std::string text = form_kit::run({"pdftotext", "-enc", "UTF-8", f, "-"});
            if (text.find("鑑定評価額の基本的事項") != std::string::npos &&
                form_kit::run({"pdfinfo", f}).find("Pages:") != std::string::npos)
                ours.insert(f);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    ASSERT_EQ(ours.size(), 2u);
    std::set<std::string> lands;
    std::multiset<int> pages;
    for (const auto& pdf : ours) {
        const std::string info = form_kit::run({"pdfinfo", pdf});
        const auto at = info.find("Pages:");
        pages.insert(at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6));
        const std::string text = form_kit::run({"pdftotext", "-enc", "UTF-8", pdf, "-"});
        for (const char* land : {"住宅地-1", "住宅地-2"})
            if (text.find(land) != std::string::npos) lands.insert(land);
    }
    EXPECT_EQ(lands.size(), 2u);
    // Ａ: S-1-1, S-1-2, S-2-1, S-2-2, S-3, S-4-1 … S-4-4 and S-5's two pages; Ｉ: S-4-5 in place of
    // S-4-2 … S-4-4.
    EXPECT_EQ(pages, (std::multiset<int>{9, 11}));
}

// A print queue that refuses the job: the run says it could not print, never that it finished, and the
// marks stay for the next try (they are cleared only once the pages reached the queue).
TEST_F(GeneralReportPrinter, AQueueThatRefusesTheJobKeepsTheMarks) {
    {
        dao::Database db = SOU_SOUZO::CreateSO01Database(SOU_SOUZO::TitlePagePath());
        db.execute("INSERT INTO 主テーブル (頁番号, 担当部署1, 名称１, 価格和暦) VALUES (1, '評価部', '鑑定所', '令和')");
        db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 7)");
    }
    addLand(1, "住宅地-1", 1, 1);
    // A queue of its own, so the other printing tests meanwhile keep theirs.
    const std::string queue = "MerovinRefuses" + std::to_string(::getpid());
    int st = 0;
    std::string device = form_kit::run({"lpstat", "-v", "MerovinPDF"});
    device = device.substr(device.find(": ") + 2);
    while (!device.empty() && (device.back() == '\n' || device.back() == ' ')) device.pop_back();
    const std::string said =
        form_kit::run({"lpadmin", "-p", queue, "-E", "-v", device, "-P", "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"}, &st, true);
    ASSERT_EQ(st, 0) << said;
    struct Remove {
        std::string q;
        ~Remove() { form_kit::run({"lpadmin", "-x", q}, nullptr, true); }
    } remove{queue};
    form_kit::run({"cupsreject", queue}, &st, true);
    ASSERT_EQ(st, 0) << "cupsreject";
    ASSERT_TRUE(report::setDefaultPrintQueue(queue));
    auto* w = SOU_SOUZO::OpenWindow("SO_PRN_01");
    ASSERT_NE(w, nullptr);
    auto& s = static_cast<SO_PRN_01&>(*w);
    s.Disp(nullptr, false);
    s.vaSpread1.clickCell(7, 1);  // S-1-1
    ASSERT_TRUE(s.Marked(7, 1));
    ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    ui.answerMsgBox("印刷できませんでした。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_印刷開始");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_NE(ui.lastMessage().find("印刷を受け付けませんでした"), std::string::npos) << ui.lastMessage();
    EXPECT_TRUE(s.Marked(7, 1));
    EXPECT_NE(s.Text1.caption(), "印刷終了しました！");
}

// The printer the user chose has since been removed while other queues remain, and their options
// file, or PRINTER, still names it. 印刷開始 asks whether a printer is installed and the job asks
// where its pages go: both answer the same queue, the print server's default, which the print
// settings show as chosen. The pages come out there, and only then are the marks cleared and the
// run said to be finished; never "プリンタが登録されていません" while printers are installed.
TEST_F(GeneralReportPrinter, APrinterChosenAndSinceRemovedLeavesTheDefaultQueue) {
    {
        dao::Database db = SOU_SOUZO::CreateSO01Database(SOU_SOUZO::TitlePagePath());
        db.execute("INSERT INTO 主テーブル (頁番号, 担当部署1, 名称１, 価格和暦) VALUES (1, '評価部', '鑑定所', '令和')");
        db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 7)");
    }
    addLand(1, "住宅地-7", 1, 1);
    const std::string gone = "MerovinGone" + std::to_string(::getpid());
    int st = 0;
    const std::string said = form_kit::run({"lpadmin", "-p", gone, "-E", "-v", "file:/dev/null"}, &st, true);
    ASSERT_EQ(st, 0) << said;
    struct Cleanup {
        std::string q;
        ~Cleanup() {
            form_kit::run({"lpadmin", "-x", q}, nullptr, true);
            unsetenv("PRINTER");
        }
    } cleanup{gone};
    ASSERT_TRUE(report::setDefaultPrintQueue(gone));  // as the print settings choose it
    form_kit::run({"lpadmin", "-x", gone}, &st, true);
    ASSERT_EQ(st, 0);
    for (const bool byVariable : {false, true}) {
        if (byVariable) {
            for (const char* options : {"cups/lpoptions", ".cups/lpoptions"}) fs::remove(dir.path() / options);
            setenv("PRINTER", gone.c_str(), 1);
        }
        EXPECT_EQ(report::defaultPrinterName(), "MerovinPDF") << byVariable;
        {
            PrinterOpt settings;  // the print settings show the queue the pages go to
            settings.Load();
            ui.onModal("PrinterOpt", [](forms::Form& f) {
                EXPECT_EQ(static_cast<PrinterOpt&>(f).Combo2.text(), "MerovinPDF");
                f.Hide();
            });
            settings.Disp("SO_PRN_01");
            if (settings.isLoaded()) settings.Unload();
        }
        auto* w = SOU_SOUZO::OpenWindow("SO_PRN_01");
        ASSERT_NE(w, nullptr);
        auto& s = static_cast<SO_PRN_01&>(*w);
        s.Disp(nullptr, false);
        s.vaSpread1.clickCell(7, 1);  // S-1-1
        ASSERT_TRUE(s.Marked(7, 1));
        const int before = report::lastPrintJob();
        ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
        ui.clearMessages();
        s.SSActiveToolBars1.run("ID_印刷開始");
        EXPECT_TRUE(ui.messages().empty()) << ui.lastMessage();
        const int job = report::lastPrintJob();
        ASSERT_GT(job, before) << byVariable;
        EXPECT_FALSE(s.Marked(7, 1));
        EXPECT_EQ(s.Text1.caption(), "印刷終了しました！");
        const std::string suffix = "-job_" + std::to_string(job) + ".pdf";
        std::string out;
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             out.empty() && std::chrono::steady_clock::now() < until;
             std::this_thread::sleep_for(std::chrono::milliseconds(200)))
            for (const auto& f : outputs())
                if (f.size() > suffix.size() && f.compare(f.size() - suffix.size(), suffix.size(), suffix) == 0) out = f;
        ASSERT_FALSE(out.empty()) << "job " << job << " came out of no queue";
        EXPECT_NE(form_kit::run({"pdftotext", "-enc", "UTF-8", out, "-"}).find("住宅地-7"), std::string::npos);
        s.SSActiveToolBars1.run("ID_戻る");
    }
}
