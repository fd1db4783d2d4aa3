// The transaction case list on B4 to the print server's default queue: the printed rows lose their
// tick, and the document comes out on JIS B4.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "cases/case_state.h"
#include "cases/store_cards.h"
#include "cases/transaction_card.h"
#include "cases/transaction_cases.h"
#include "cases/transaction_databases.h"
#include "cases/ui/SO_T01_1.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "output/print_engine.h"
#include "platform/dao/database.h"
#include "platform/forms/grid.h"
#include "platform/forms/headless.h"
#include "platform/report/devices.h"
#include "print/caselist/SOU_JireiPrn2_form.h"
#include "support/source_data.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

// Reads the command's standard output until fread returns 0 and hands it back as raw bytes. The
// exit status from pclose is dropped and a failed popen gives an empty string, so a tool that
// fails shows up only as text the caller's expectations do not find.
std::string runText(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

}  // namespace

TEST(CaseListPrinter, B4ListToTheQueueClearsTheTicksOfThePrintedRows) {
    std::error_code ec;
    // The default folder lies beside the folder of the test binary: /b/tests/x gives
    // /b/print-server. A non-empty MEROVIN_PRINT_SERVER replaces it.
    fs::path root = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "print-server";
    if (const char* server = std::getenv("MEROVIN_PRINT_SERVER"); server && *server) root = server;
    ASSERT_TRUE(fs::exists(root)) << "no print server folder " << root << ": run through ctest";
    // A missing folder fails the test, while a folder holding a "skip" entry only skips it.
    if (fs::exists(root / "skip")) GTEST_SKIP() << "no print server";
    TempDir client, program, data;
    // libcups takes a CUPS_SERVER that begins with a slash as a socket path. The server root and
    // HOME point to an empty temporary folder so that no client settings or default printer of the
    // person running the test decide where the job goes.
    setenv("CUPS_SERVER", (root / "run/cups.sock").c_str(), 1);
    setenv("CUPS_SERVERROOT", client.str().c_str(), 1);
    setenv("HOME", client.str().c_str(), 1);
    core::resetContext();
    core::resetFileSettings();
    cases::resetCaseState();
    MduPrint_V7::ResetPrintEngine();
    core::folders().ProgramFolder = program.str();
    fs::copy(sourceDataFolder() / "Cor_V8", program.path() / "Cor_V8", fs::copy_options::recursive);
    core::folders().ValuationRootFolder = data.str();
    // File number 7 belongs to the folder "0007" under the valuation root, so the number and the
    // folder name must change together.
    core::openFile().CurrentFileNumber = 7;
    fs::create_directories(data.path() / "0007");
    const std::string folder = (data.path() / "0007").string();
    QvGlobal::WriteIni("Calc", "Tochi", folder + "/JireiOpt.ini", "0");
    QvGlobal::WriteIni("Calc", "Tatemono", folder + "/JireiOpt.ini", "0");
    Sou_jirei::CreateT01Database(folder + "/SO_T01.MDB");
    {
        // The fifteen cases share the name 印 and differ in their number, 1 to 15. The block closes
        // this connection before the list is printed.
        auto db = dao::Database::open(folder + "/SO_T01.MDB");
        for (int i = 1; i <= 15; ++i)
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 所在) VALUES ('印', ?, 1, '港区')", {double(i)});
    }
    forms::HeadlessUi ui;
    SO_T01_1& card = ui.load<SO_T01_1>();
    forms::Form list("KAN_JireiIchiran");
    forms::Grid grid(list, "vaSpread1");
    grid.setMaxCols(6);
    grid.setMaxRows(16);
    // Column 1 is the tick, 2 the case name and 3 its number. Row 16 is unticked and names case 1
    // again, so the list holds a second row for a case that is printed through row 1.
    for (int r = 1; r <= 16; ++r) {
        grid.SetText(1, r, r == 16 ? "0" : "1");
        grid.SetText(2, r, "印");
        grid.SetText(3, r, std::to_string(r == 16 ? 1 : r));
    }
    {
        print::SOU_JireiPrn2 d;
        d.Load();
        d.setCaseList(&grid);
        d.Disp(list, "取引事例(一般の標準地)", "", true, "", 0, "", false);
        d.SSOptPaperSize[1].setValue(true);
        // Registered before the click, because the message list opens while the click is still
        // running.
        ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });  // the rows' empty boxes: go on
        d.CSCmdBtn1[0].click();  // 印刷開始
        EXPECT_FALSE(d.isLoaded());
    }
    for (int r = 1; r <= 15; ++r) EXPECT_EQ(grid.GetText(1, r), "0") << r;
    EXPECT_EQ(grid.GetText(1, 16), "0");
    // A job number above 0 shows that the queue took the document; the PDF is then found by that
    // number. The leading "-job_" keeps job 1 from matching the file of job 11.
    const int job = report::lastPrintJob();
    ASSERT_GT(job, 0);
    const std::string suffix = "-job_" + std::to_string(job) + ".pdf";
    fs::path pdf;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // The server writes the file in its own time, so the folder is read again every 300 ms for up
    // to 120 seconds.
    while (pdf.empty() && std::chrono::steady_clock::now() < until) {
        for (const auto& e : fs::directory_iterator(root / "out")) {
            const std::string name = e.path().filename().string();
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                pdf = e.path();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    ASSERT_FALSE(pdf.empty()) << "job " << job << " produced no PDF";
    // The name can appear before the file is fully written, hence the pause before pdfinfo reads
    // it.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::string info = runText("pdfinfo '" + pdf.string() + "'");
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    // JIS B4 (257 x 364 mm), the landscape list turned on the paper.
    const auto at = info.find("Page size:");
    // The offsets below are counted from this position, so the test must stop here when the label
    // is absent.
    ASSERT_NE(at, std::string::npos) << info;
    // pdfinfo gives points: 257 mm / 25.4 x 72 = 728.5 and 364 mm gives 1,031.8. The 10 skips
    // "Page size:", and atof passes over the blanks after it.
    EXPECT_NEAR(std::atof(info.c_str() + at + 10), 728, 3) << info;
    EXPECT_NEAR(std::atof(info.c_str() + info.find(" x ", at) + 3), 1032, 4) << info;
    // The heading of the last ticked case shows that the list ran through to row 15.
    EXPECT_NE(runText("pdftotext -enc UTF-8 '" + pdf.string() + "' -").find("【 印 － 15 】"), std::string::npos);
    EXPECT_TRUE(ui.pending().empty());
    card.Unload();
    cases::releaseStoreCards();
    cases::releaseTransactionCards();
    MduPrint_V7::ResetPrintEngine();
    core::resetContext();
}
