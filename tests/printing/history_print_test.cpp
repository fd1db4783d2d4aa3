// The history wizard's list printed to the print server's default queue: one A4 landscape page with
// the heading, the date and the ten adopted cases with their browsing records.
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "exchange/pubformat/ui/KAN_WizPub03.h"
#include "output/print_engine.h"
#include "platform/report/devices.h"
#include "pubformat/history_fixture.h"
#include "support/print_choice.h"
#include "support/source_data.h"

namespace fs = std::filesystem;
using exchange::pubformat::ui::KAN_WizPub03;

namespace {

// Returns what the command wrote to standard output. Its exit status is not looked at, so a failed
// command shows only through the text that is missing from the result.
std::string commandText(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

}  // namespace

// Adds nothing to the fixture; it gives the print test a suite name of its own.
class HistoryPrint : public history_test::HistoryTest {};

TEST_F(HistoryPrint, TheListGoesToTheQueueOnOnePageWithItsHeadingAndRows) {
    std::error_code ec;
    fs::path root = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "print-server";
    if (const char* server = std::getenv("MEROVIN_PRINT_SERVER"); server && *server) root = server;
    ASSERT_TRUE(fs::exists(root)) << "no print server folder " << root << ": run through ctest";
    if (fs::exists(root / "skip")) GTEST_SKIP() << "no print server";
    testing_support::TempDir client;
    setenv("CUPS_SERVER", (root / "run/cups.sock").c_str(), 1);
    setenv("CUPS_SERVERROOT", client.str().c_str(), 1);
    // Copied into a string because the setenv that follows may invalidate the pointer getenv
    // returned. The copy is put back at the end of the test.
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", client.str().c_str(), 1);
    MduPrint_V7::ResetPrintEngine();
    fs::copy(sourceDataFolder() / "Cor_V8", fs::path(core::folders().ProgramFolder) / "Cor_V8", fs::copy_options::recursive);

    // The answers and the modal handler are set up before the wizard is shown, since they are used
    // while its calls are still running.
    ui.answerMsgBox("閲覧者が00012:鈴木一郎 様以外なので", forms::vbOK);
    ui.onModal("KAN_WizPub03", [&](forms::Form& f) {
        auto& w = static_cast<KAN_WizPub03&>(f);
        // A failed ASSERT here leaves only this handler, not the test: nothing is printed then,
        // and the test goes on to the job check below.
        ASSERT_EQ(w.vaSpread1.MaxRows(), 10);
        // 印刷 offers the printer, the preview and a PDF file: the printer is chosen.
        testsupport::choosePrint(ui, 0, "表示されている内容を印刷します。よろしいですか？");
        w.cmdPrintSpd.click();
        // Checked before the wizard is cancelled: nothing prepared for the print may be left over
        // at this point.
        EXPECT_TRUE(ui.pending().empty());
        w.CmdCancel.click();
    });
    {
        // The handler above presses the buttons while this wizard is shown, so the job number can
        // be read once the block is left.
        KAN_WizPub03 wizard;
        wizard.Load();
        wizard.Disp();
    }
    // The number ties the PDF to this print, as the out folder may hold documents of other jobs.
    const int job = report::lastPrintJob();
    ASSERT_GT(job, 0);
    const std::string suffix = "-job_" + std::to_string(job) + ".pdf";
    fs::path pdf;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // Polls until the server has delivered the file or 120 seconds have passed; the steady clock
    // keeps the limit independent of changes to the system time.
    while (pdf.empty() && std::chrono::steady_clock::now() < until) {
        for (const auto& e : fs::directory_iterator(root / "out")) {
            const std::string name = e.path().filename().string();
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) pdf = e.path();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    ASSERT_FALSE(pdf.empty()) << "job " << job << " produced no PDF";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::string info = commandText("pdfinfo '" + pdf.string() + "'");
    // The heading and all ten rows must fit on a single sheet.
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    // The words of the page (its digits come out of the text layer piecemeal).
    std::string text;
    // Blanks and line ends are dropped because the extraction can split a word between them, so
    // the expected words below must contain neither. Removing these bytes leaves the Japanese text
    // whole, as no multibyte UTF-8 character contains an ASCII byte.
    for (char ch : commandText("pdftotext -raw -enc UTF-8 '" + pdf.string() + "' - 2>/dev/null"))
        if (ch != ' ' && ch != '\n') text += ch;
    for (const char* expected : {"ウィザード－", "履歴情報", "閲覧ログ", "発行番号", "調査区分", "閲覧者", "鈴木一郎", "佐藤", "名だけ", "C-芝浦",
                                 "ゴルフ"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // The pages as pictures for a look (kept beside the build when asked).
    if (const char* keep = std::getenv("MEROVIN_KEEP_PRINTS"); keep && *keep)
        commandText("pdftoppm -r 70 -png '" + pdf.string() + "' '" + std::string(keep) + "/history_list'");
    // HOME still names the temporary client folder, which is deleted when the test returns; later
    // tests in the process need the former value.
    setenv("HOME", oldHome.c_str(), 1);
    MduPrint_V7::ResetPrintEngine();
}
