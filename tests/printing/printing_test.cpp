// Printing to real print queues: a private print server with two PDF printers (one with paper bins
// and duplex) runs for these tests; each job comes out as a PDF whose text and pages are read back.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "cases/case_state.h"
#include "cases/development/Qv_SO_Z01.h"
#include "cases/development/Qv_SO_Z01_P01.h"
#include "cases/development/Qv_SO_Z01_P02.h"
#include "cases/development_cases.h"
#include "cases/store_cards.h"
#include "cases/ui/Qv_SO_S05.h"
#include "cases/ui/Qv_SO_S05_P01.h"
#include "cases/ui/Qv_SO_S05_P02.h"
#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "output/print_engine.h"
#include "output/print_target.h"
#include "output/printer_opt.h"
#include "platform/forms/headless.h"
#include "platform/report/devices.h"
#include "platform/report/page.h"
#include "platform/report/print_queue.h"
#include "platform/report/template.h"
#include "platform/shell/safe_file.h"
#include "support/source_data.h"
#include "support/temp_dir.h"
#include "support_print/layout_guard.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

// The server's folder; the test is skipped with the server's reason when it could not start there.
class Printing : public ::testing::Test {
protected:
    void SetUp() override {
        // <build>/print-server, beside the tests folder that holds this executable.
        std::error_code ec;
        root = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "print-server";
        if (const char* server = std::getenv("MEROVIN_PRINT_SERVER"); server && *server) root = server;
        ASSERT_TRUE(fs::exists(root)) << "no print server folder " << root
                                      << ": run through ctest, whose fixture print_server_start makes it";
        if (fs::exists(root / "skip")) {
            std::ifstream in(root / "skip");
            std::string reason;
            std::getline(in, reason);
            GTEST_SKIP() << "no print server: " << reason;
        }
        // The private server, and the user's printer choices of this test only (default queue,
        // bins) in its own options file.
        setenv("CUPS_SERVER", (root / "run/cups.sock").c_str(), 1);
        setenv("CUPS_SERVERROOT", client.str().c_str(), 1);
        setenv("HOME", client.str().c_str(), 1);
        core::resetContext();
        core::resetFileSettings();
        MduPrint_V7::ResetPrintEngine();
        core::folders().ProgramFolder = program.str();
        fs::copy(sourceDataFolder() / "Cor_V8", program.path() / "Cor_V8", fs::copy_options::recursive);
        fs::copy_file(engineSampleTemplate(), program.path() / "Cor_V8" / "engine_sample.crf");
    }
    void TearDown() override {
        MduPrint_V7::ResetPrintEngine();
        core::resetContext();
    }

    // Waits until the job is done and answers its PDF in the queue's output folder.
    fs::path waitForOutput(int job) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        const std::string suffix = "-job_" + std::to_string(job) + ".pdf";
        while (std::chrono::steady_clock::now() < until) {
            const std::string state = jobAttributes(job)["job-state"];
            for (const auto& e : fs::directory_iterator(root / "out")) {
                const std::string name = e.path().filename().string();
                if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                    (state == "completed" || state == "9"))
                    return e.path();
            }
            if (state == "aborted" || state == "canceled" || state == "8" || state == "7") {
                ADD_FAILURE() << "job " << job << " ended " << state << "; see " << (root / "log/error_log");
                return {};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        ADD_FAILURE() << "job " << job << " produced no PDF in " << (root / "out");
        return {};
    }

    // The job's attributes as the print server keeps them, as text.
    std::map<std::string, std::string> jobAttributes(int job) {
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        const std::string uri = "ipp://localhost/jobs/" + std::to_string(job);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
        std::map<std::string, std::string> out;
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        for (ipp_attribute_t* a = response ? ippFirstAttribute(response) : nullptr; a; a = ippNextAttribute(response)) {
            if (!ippGetName(a)) continue;
            char buf[1024];
            ippAttributeString(a, buf, sizeof buf);
            out[ippGetName(a)] = buf;
        }
        ippDelete(response);
        return out;
    }

    static std::string run(const std::string& command) {
        std::string out;
        if (FILE* p = popen(command.c_str(), "r")) {
            char buf[4096];
            while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
            pclose(p);
        }
        return out;
    }
    static std::string pdfText(const fs::path& pdf) { return run("pdftotext -enc UTF-8 '" + pdf.string() + "' -"); }
    static std::string pdfInfo(const fs::path& pdf) { return run("pdfinfo '" + pdf.string() + "'"); }
    // "Page size:       727 x 1029 pts" -> 727.
    static double pageWidthPoints(const std::string& info) {
        const auto at = info.find("Page size:");
        return at == std::string::npos ? 0 : std::atof(info.c_str() + at + 10);
    }

    fs::path root;
    TempDir client;
    TempDir program;
};

// One cover letter page through the print engine, as a print screen prints it.
void printCoverLetter(const std::string& paper, int duplex, const std::string& number) {
    using namespace MduPrint_V7;
    layout_guard::PrintRoutineAlone routine;  // the engine driven as a print screen's routine, without its check
    Page page;
    long bx = 0, by = 0;
    OpenTemplatePage(page, TemplatePath("engine_sample.crf"), 3, bx, by, duplex, 0, true, true, paper, 0, 0);
    SetDefaultPageFont(page);
    SetItemText(page, "Label1", "鑑定評価等送付書");
    SetItemText(page, "Label8", number);
    DrawLayer(page, "レイヤ1", 0, 0, 0);
    EndTemplatePage(page, 3);
}

}  // namespace

TEST_F(Printing, QueuesDuplexAndPaperBinsComeFromThePrintSystem) {
    const auto queues = report::installedPrinters();
    EXPECT_NE(std::find(queues.begin(), queues.end(), "MerovinPDF"), queues.end());
    EXPECT_NE(std::find(queues.begin(), queues.end(), "MerovinTrays"), queues.end());
    EXPECT_EQ(report::defaultPrinterName(), "MerovinPDF");
    EXPECT_FALSE(report::printerSupportsDuplex("MerovinPDF"));
    EXPECT_TRUE(report::printerSupportsDuplex("MerovinTrays"));
    EXPECT_FALSE(report::printerSupportsDuplex("無いプリンタ"));

    EXPECT_TRUE(report::queuePaperBins("MerovinPDF").empty());
    const auto bins = report::queuePaperBins("MerovinTrays");
    ASSERT_EQ(bins.size(), 3u);
    const std::pair<int, const char*> want[] = {{1, "上段カセット"}, {2, "下段カセット"}, {4, "手差し(トレイ)"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(bins[i].number, want[i].first);
        EXPECT_EQ(bins[i].name, want[i].second);
    }
    EXPECT_EQ(report::currentPaperBin("MerovinTrays"), 2);  // the driver's default
    EXPECT_EQ(report::currentPaperBin("MerovinPDF"), 0);
    EXPECT_TRUE(report::setQueuePaperBin("MerovinTrays", 4));
    EXPECT_EQ(report::currentPaperBin("MerovinTrays"), 4);
    EXPECT_FALSE(report::setQueuePaperBin("MerovinTrays", 3));  // no middle bin
    EXPECT_TRUE(report::setDefaultPrintQueue("MerovinTrays"));
    EXPECT_EQ(report::defaultPrinterName(), "MerovinTrays");
    EXPECT_FALSE(report::setDefaultPrintQueue("無いプリンタ"));
}

TEST_F(Printing, APrintJobReachesTheChosenQueueWithDuplexPaperAndBin) {
    // The print settings dialog chooses the queue and its bin, as a user does.
    forms::HeadlessUi ui;
    PrinterOpt dlg;
    dlg.Load();
    ui.onModal("PrinterOpt", [](forms::Form& f) {
        auto& d = static_cast<PrinterOpt&>(f);
        EXPECT_EQ(d.Combo2.text(), "MerovinPDF");  // the default queue
        EXPECT_EQ(d.Combo3.ListCount(), 0);        // the PDF printer has no bins
        EXPECT_FALSE(d.Chk.enabled());
        d.Combo2.choose("MerovinTrays");
        ASSERT_EQ(d.Combo3.ListCount(), 3);
        EXPECT_EQ(d.Combo3.text(), "下段カセット");  // the bin the queue takes now
        EXPECT_TRUE(d.Chk.enabled());
        d.Combo3.choose("手差し(トレイ)");
        d.Command1[0].click();
    });
    dlg.Disp("SO_MENU1");
    EXPECT_EQ(report::defaultPrinterName(), "MerovinTrays");
    EXPECT_EQ(report::currentPaperBin("MerovinTrays"), 4);

    // Two B4 pages printed on both sides, long edge.
    printCoverLetter("B4", 1, "第1001号");
    printCoverLetter("B4", 1, "第1002号");
    MduPrint_V7::EndPrintJob(3, 1, 0);
    const int job = report::lastPrintJob();
    ASSERT_GT(job, 0);
    const fs::path pdf = waitForOutput(job);
    ASSERT_FALSE(pdf.empty());
    auto attrs = jobAttributes(job);
    EXPECT_NE(attrs["job-printer-uri"].find("MerovinTrays"), std::string::npos);
    EXPECT_EQ(attrs["sides"], "two-sided-long-edge");
    EXPECT_EQ(attrs["InputSlot"], "Manual");
    EXPECT_NE(attrs["media"].find("jis_b4"), std::string::npos) << attrs["media"];
    const std::string text = pdfText(pdf);
    EXPECT_NE(text.find("鑑定評価等送付書"), std::string::npos) << text;
    EXPECT_NE(text.find("第1002号"), std::string::npos);
    const std::string info = pdfInfo(pdf);
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    EXPECT_NEAR(pageWidthPoints(info), 728, 3) << info;  // JIS B4: 257 mm
}

TEST_F(Printing, CopiesAndAQueueNamedByTheJob) {
    report::PrintOptions options;
    options.printerName = "MerovinPDF";
    options.documentName = "部数の試験";
    options.copies = 3;
    auto device = report::makePrinterDevice(options);
    report::PageImage page;
    page.setup.paperName = "A4";
    page.commands.push_back(report::TextCmd{2000, 2000, 10000, 800, "三部印刷します", report::Font{"ＭＳ 明朝", 400, 400},
                                            "", report::Align::Left, report::VAlign::Middle, false, false});
    device->outputPage(page);
    device->finish();
    const int job = report::lastPrintJob();
    const fs::path pdf = waitForOutput(job);
    ASSERT_FALSE(pdf.empty());
    auto attrs = jobAttributes(job);
    EXPECT_NE(attrs["job-printer-uri"].find("MerovinPDF"), std::string::npos);
    EXPECT_EQ(attrs["copies"], "3");
    EXPECT_EQ(attrs["sides"], "one-sided");
    EXPECT_EQ(attrs["job-name"], "部数の試験");
    EXPECT_NE(pdfText(pdf).find("三部印刷します"), std::string::npos);
    EXPECT_NEAR(pageWidthPoints(pdfInfo(pdf)), 595, 3);  // A4: 210 mm

    // A queue that is not installed is refused before anything is printed.
    options.printerName = "無いプリンタ";
    try {
        report::makePrinterDevice(options);
        FAIL() << "an unknown queue was taken";
    } catch (const report::DeviceError& e) {
        EXPECT_STREQ(e.what(), "プリンタ「無いプリンタ」は登録されていません。");
    }
}

// A print waits for its queue in a folder of the user's own: another user of the machine who holds
// the lock of its temporary folder (flock /tmp sleep 20) stops no print, and under the usual umask
// the spooled PDF is readable by nobody else; nothing of it lies in the shared folder itself.
TEST_F(Printing, APrintSpoolsWhereNoOtherUserCanHoldItOrReadIt) {
    TempDir tmp;
    fs::permissions(tmp.path(), fs::perms::all | fs::perms::sticky_bit);
    const char* given = std::getenv("TMPDIR");
    const std::string saved = given ? given : "";
    ::setenv("TMPDIR", tmp.str().c_str(), 1);
    const mode_t savedMask = ::umask(022);
    int held[2], go[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const int fd = ::open(tmp.str().c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        (void)!::write(held[1], "h", 1);
        char c;
        (void)!::read(go[0], &c, 1);
        ::_exit(0);
    }
    char c;
    ASSERT_EQ(::read(held[0], &c, 1), 1);

    report::PrintOptions options;
    options.printerName = "MerovinPDF";
    options.documentName = "一時ファイルの試験";
    auto device = report::makePrinterDevice(options);
    report::PageImage page;
    page.setup.paperName = "A4";
    page.commands.push_back(report::TextCmd{2000, 2000, 10000, 800, "他の利用者に見えない印刷", report::Font{"ＭＳ 明朝", 400, 400},
                                            "", report::Align::Left, report::VAlign::Middle, false, false});
    device->outputPage(page);
    EXPECT_NO_THROW(device->finish());
    // The spool, before the device lets it go.
    const std::string own = shell::privateTemporaryFolder();
    struct stat st {};
    ASSERT_EQ(::stat(own.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::size_t spooled = 0;
    for (const auto& e : fs::directory_iterator(own)) {
        if (e.path().filename().string().rfind("merovin-print-", 0) != 0) continue;
        ++spooled;
        ASSERT_EQ(::stat(e.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 077, 0u) << e.path();
    }
    EXPECT_EQ(spooled, 1u);
    for (const auto& e : fs::directory_iterator(tmp.path()))
        EXPECT_NE(e.path().filename().string().rfind("merovin-print-", 0), 0u) << "in the shared folder: " << e.path();
    const int job = report::lastPrintJob();
    device.reset();
    EXPECT_FALSE(waitForOutput(job).empty());

    (void)!::write(go[1], "g", 1);
    ::waitpid(holder, nullptr, 0);
    ::umask(savedMask);
    if (saved.empty()) ::unsetenv("TMPDIR");
    else ::setenv("TMPDIR", saved.c_str(), 1);
}

// The print queue takes every paper the forms use: A4 and B4 portrait (the sample form of the
// template kit on each) and A3 landscape, each page coming out on its own paper (a landscape page
// on paper fed portrait, as printers take it).
TEST_F(Printing, FormsComeOutOnA4B4AndA3) {
    using namespace MduPrint_V7;
    const struct { const char* crf; const char* override; const char* text; double w, h; } sheets[] = {
        {"SO_HOSEI_01-1.crf", "", "国土太郎", 595, 842},
        {"SO_HOSEI_01-1-B4.crf", "", "国土太郎", 728, 1032},
        {"A4白紙横.crf", "A3", "Ａ３横の頁", 842, 1191},  // landscape: the page turned on A3 paper
    };
    for (const auto& s : sheets) {
        SCOPED_TRACE(s.crf);
        layout_guard::PrintRoutineAlone routine;
        Page page;
        long bx = 0, by = 0;
        OpenTemplatePage(page, TemplatePath(s.crf), 3, bx, by, 0, 0, true, true, s.override, 0, 0);
        SetDefaultPageFont(page);
        if (std::string(s.crf).rfind("SO_HOSEI", 0) == 0) {
            SetItemText(page, "所有", "国土太郎");
            SetListLine(page, "項目", 0, "幅員");
        } else {
            DrawTextInBox(page, 2000, 2000, 10000, 0, 1, s.text);
        }
        DrawLayer(page, "レイヤ1", 0, 0, 0);
        EndTemplatePage(page, 3);
        EndPrintJob(3, 1, 0);
        const int job = report::lastPrintJob();
        const fs::path pdf = waitForOutput(job);
        ASSERT_FALSE(pdf.empty());
        const std::string text = pdfText(pdf);
        EXPECT_NE(text.find(s.text), std::string::npos) << text;
        const std::string info = pdfInfo(pdf);
        EXPECT_NEAR(pageWidthPoints(info), s.w, 3) << info;
        const auto at = info.find("Page size:");
        ASSERT_NE(at, std::string::npos);
        EXPECT_NEAR(std::atof(info.c_str() + info.find(" x ", at) + 3), s.h, 3) << info;
    }
}

// A printer job carries its document's name, so the queue lists it and a PDF printer names its
// file by it: the name the print command gives (the PDF name it offers, without ".pdf"), else
// the title of the document's first form.
TEST_F(Printing, AJobCarriesItsDocumentsName) {
    forms::HeadlessUi ui;
    ui.onModal("FrmPrintTarget", [](forms::Form& f) { static_cast<output::FrmPrintTarget&>(f).Command1[0].click(); });
    ASSERT_EQ(output::ChoosePrintTarget("価格一覧表を印刷しても良いですか？", "価格一覧表.pdf"), output::kToPrinter);
    printCoverLetter("A4", 0, "第1号");
    MduPrint_V7::EndPrintJob(3, 1, 0);
    int job = report::lastPrintJob();
    fs::path pdf = waitForOutput(job);
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(jobAttributes(job)["job-name"], "価格一覧表");
    EXPECT_EQ(pdf.filename().string().find("Document"), std::string::npos) << pdf;

    // The next job names nothing: its first form's title.
    printCoverLetter("A4", 0, "第2号");
    MduPrint_V7::EndPrintJob(3, 1, 0);
    job = report::lastPrintJob();
    ASSERT_FALSE(waitForOutput(job).empty());
    EXPECT_EQ(jobAttributes(job)["job-name"], "鑑定評価等送付書");
}

// The development case card through its dialog to the default queue: two copies collated (card,
// second page, map, twice); then its case list printed, whose printed rows lose their tick while the
// rows of a run without the case database keep theirs.
TEST_F(Printing, DevelopmentCardAndListPrintToTheQueue) {
    forms::HeadlessUi ui;
    TempDir data;
    core::folders().ValuationRootFolder = data.str();
    core::openFile().CurrentFileNumber = 7;
    fs::create_directories(data.path() / "0007");
    Qv_SO_Z01& card = ui.load<Qv_SO_Z01>();
    cases::caseState().CurrentCaseZ01 = {"造成A", 1};
    card.ImT_Z01_1[0].setText("造成A");
    card.ImN_Z01_1[0].setValue(1.0);
    card.ImT_Z01_1[7].setText("印刷団地");
    card.ImN_Z01_1[30].setValue(20000.0);
    Sou_jirei::SaveZ01();
    {
        Qv_SO_Z01_P01 d;
        d.Load();
        d.imNumber1.setValue(2.0);
        ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });  // the boxes left empty: go on
        d.PrintCommand(0);
    }
    int job = report::lastPrintJob();
    ASSERT_GT(job, 0);
    fs::path pdf = waitForOutput(job);
    ASSERT_FALSE(pdf.empty());
    EXPECT_NE(pdfInfo(pdf).find("Pages:           6"), std::string::npos) << pdfInfo(pdf);
    EXPECT_NE(pdfText(pdf).find("印刷団地"), std::string::npos);
    EXPECT_EQ(jobAttributes(job)["job-name"].rfind("造成事例カード", 0), 0u) << jobAttributes(job)["job-name"];

    forms::Form list("KAN_JireiIchiran");
    forms::Grid grid(list, "vaSpread1");
    grid.setMaxCols(3);
    grid.setMaxRows(2);
    for (int r = 1; r <= 2; ++r) {
        grid.SetText(1, r, "1");
        grid.SetText(2, r, "造成A");
        grid.SetText(3, r, "1");
    }
    {
        Qv_SO_Z01_P02 p;
        p.Load();
        p.setCaseList(&grid);
        ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });  // the case's empty boxes: go on
        p.PrintCommand(0);
    }
    EXPECT_EQ(grid.GetText(1, 1), "0");
    EXPECT_EQ(grid.GetText(1, 2), "0");
    job = report::lastPrintJob();
    pdf = waitForOutput(job);
    ASSERT_FALSE(pdf.empty());
    EXPECT_NE(pdfText(pdf).find("20,000"), std::string::npos);  // the raw-land price of the band

    fs::remove(data.path() / "0007" / "Qv_SO_Z01.MDB");
    grid.SetText(1, 1, "1");
    {
        Qv_SO_Z01_P02 p;
        p.Load();
        p.setCaseList(&grid);
        p.PrintCommand(0);
    }
    EXPECT_EQ(grid.GetText(1, 1), "1");  // not printed: still ticked
    cases::caseState().CurrentCaseZ01 = {};
    card.Unload();
    cases::releaseStoreCards();
    EXPECT_TRUE(ui.pending().empty());
}

// The rental case card to the default queue from its dialog: the circled card and its map on one B4
// sheet (turned on B4 paper), then the case list print, whose printed rows lose their tick.
TEST_F(Printing, RentalCardOnACombinedSheetAndTheRentalListPrintToTheQueue) {
    forms::HeadlessUi ui;
    TempDir data;
    core::folders().ValuationRootFolder = data.str();
    core::openFile().CurrentFileNumber = 7;
    fs::create_directories(data.path() / "0007");
    auto& card = ui.load<cases::ui::Qv_SO_S05>();
    card.Disp(nullptr, nullptr, 0);
    card.ImT_S05_1[0].setText("賃貸A");
    card.ImN_S05_1[0].setValue(1.0);
    ui.answerMsgBox("のデータは存在しません", forms::vbYes);
    card.ImN_S05_1[0].pressEnter();
    card.ImT_S05_1[10].setText("印刷ビル");
    card.ImT_S05_1[12].setText("住宅地（戸建）");
    card.SSActiveToolBars1.run("ID_保存");
    {
        cases::ui::Qv_SO_S05_P01 d;
        d.setCallerForm(&card);
        d.Load();
        d.SSCheck12.setValue(1);
        d.SSOptPaperSize[1].setValue(true);
        d.PrintMode = 0;
        layout_guard::PrintRoutineAlone routine;  // the dialog's page routine, driven without its check
        d.PRN_MAIN2(false);
        EXPECT_EQ(d.pagesPrinted(), 1);
        d.Unload();
    }
    int job = report::lastPrintJob();
    ASSERT_GT(job, 0);
    fs::path pdf = waitForOutput(job);
    ASSERT_FALSE(pdf.empty());
    const std::string info = pdfInfo(pdf);
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    EXPECT_NEAR(pageWidthPoints(info), 728, 3) << info;
    const std::string text = pdfText(pdf);
    EXPECT_NE(text.find("印刷ビル"), std::string::npos) << text;
    EXPECT_NE(text.find("位"), std::string::npos);

    forms::Form list("KAN_JireiIchiran");
    forms::Grid grid(list, "vaSpread1");
    grid.setMaxCols(3);
    grid.setMaxRows(2);
    const char* ticks[] = {"1", "0"};
    for (int r = 1; r <= 2; ++r) {
        grid.SetText(1, r, ticks[r - 1]);
        grid.SetText(2, r, "賃貸A");
        grid.SetText(3, r, "1");
    }
    {
        cases::ui::Qv_SO_S05_P02 p;
        p.setCallerForm(&list);
        p.Load();
        p.PrintMode = 0;
        layout_guard::PrintRoutineAlone routine;  // the list's page routine, driven without its check
        p.PRN_MAIN(0);
        p.Unload();
    }
    EXPECT_EQ(grid.GetText(1, 1), "0");  // printed: the tick goes
    job = report::lastPrintJob();
    pdf = waitForOutput(job);
    ASSERT_FALSE(pdf.empty());
    EXPECT_NE(pdfText(pdf).find("収益事例（賃貸事例）一覧表"), std::string::npos) << pdfText(pdf);
    card.Unload();
    cases::caseState().CurrentCaseS05 = {};
    cases::releaseStoreCards();
    EXPECT_TRUE(ui.pending().empty());
}
