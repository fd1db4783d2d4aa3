// The rate-file dialogs: monthly change-rate files copied out of the master and restored into it,
// and the time-adjustment table carried through "SO_JITEN.ini".
#include "calc/rate_files/rate_file_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "calc/KAN_HENDO.h"
#include "calc/KAN_HENDO_window.h"
#include "calc/SO_JITEN.h"
#include "core/base/context.h"
#include "core/base/frm_msg.h"
#include "core/common/file_settings.h"
#include "platform/forms/headless.h"
#include "platform/text/cp932.h"
#include "support/replace_faults.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary directory, which serves as program folder and valuation root at
// once. "0003" holds the master's rate files and "out" is the folder the dialogs copy to and
// restore from. Dialogs are driven through ui: the handler or answer for a form has to be
// registered before the click that opens it, and an empty ui.pending() afterwards shows that each
// expected dialog really came.
class RateFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::resetFileSettings();
        core::folders().ProgramFolder = dir.str();
        core::folders().ValuationRootFolder = dir.str();
        fs::create_directories(dir.path() / "0003");
        fs::create_directories(dir.path() / "out");
        // The number has to agree with the folder made above: valuation file 3 has its rate files
        // in "0003", zero-padded to four digits.
        core::openFile().CurrentFileNumber = 3;
    }
    // The context and the file settings are process-wide, so they are reset here as well;
    // otherwise the paths of this deleted directory would reach the next test.
    void TearDown() override {
        core::resetContext();
        core::resetFileSettings();
    }
    // The key is the region code and the region name written together: "13101住宅地" gives
    // KAN_HENDO_13101住宅地.ini, which the restore dialog later shows as "13", "101" and "住宅地" in
    // separate columns.
    void rateFile(const std::string& folder, const std::string& key, const std::string& body) {
        testing_support::writeFile(dir.file(folder + "/KAN_HENDO_" + key + ".ini"), body);
    }
    std::string readRate(const std::string& folder, const std::string& key) {
        return testing_support::readFile(dir.file(folder + "/KAN_HENDO_" + key + ".ini"));
    }

    testing_support::TempDir dir;
    forms::HeadlessUi ui;
};

}  // namespace

TEST_F(RateFilesTest, MonthlyRateFilesGoOutAndComeBack) {
    const std::string body = "[ROW00]\r\nVer=SO2021\r\nRowCount=0\r\n";
    // The endings ";a" and ";b" make the two bodies differ, so a later read can tell which file
    // was copied. Only 13102 already stands in "out", so just one of the two copies meets an
    // existing file.
    rateFile("0003", "13101住宅地", body + ";a");
    rateFile("0003", "13102商業地", body + ";b");
    rateFile("out", "13102商業地", "old");
    // Nothing in this handler runs until KAN_HENDO::Disp opens the window below. The handlers for
    // the inner dialogs are nested in it because those dialogs open while the window is still up.
    ui.onModal("KAN_HENDO", [&](forms::Form& f) {
        auto& w = static_cast<KAN_HENDO::Window&>(f);
        ASSERT_EQ(w.vaSpread1.MaxRows(), 2);
        // The copy takes the marked rows, and the message about 2 copied files further down holds
        // only if both rows are marked at this point.
        w.Command1[0].click();
        ui.onModal("KAN_HENDO_EXP", [&](forms::Form& d) {
            auto& e = static_cast<rate_files::RateFileDialog&>(d);
            e.ImText1[0].setText(dir.file("out"));
            ui.answerMsgBox("' に複写しても良いですか？", forms::vbOK);
            // One answer is enough: the overwrite question comes for 13102, whose name is taken in
            // "out", while 13101 is copied without asking.
            ui.onModal("msg1", [](forms::Form& m) { static_cast<msg1&>(m).Command1[0].click(); });  // 上書き
            ui.answerMsgBox("2件のデータを複写しました！", forms::vbOK);
            e.CSCmdBtn1[0].click();
            e.CSCmdBtn1[1].click();
        });
        w.SSActiveToolBars1.run("ID_ファイル複写");
        EXPECT_EQ(w.GetCheckCount(), 0) << "copied rows lose their marks";

        // A region gone from the file comes back from the folder; a name that cannot be a rate file's
        // is not listed.
        fs::remove(dir.file("0003/KAN_HENDO_13101住宅地.ini"));
        // The body is a valid one, so only the name can keep this file off the list; the dialog
        // must show 2 rows, not 3.
        rateFile("out", "13101a:b", body);
        ui.onModal("KAN_HENDO_IMP", [&](forms::Form& d) {
            auto& i = static_cast<rate_files::RateFileDialog&>(d);
            i.ImText1[0].setText(dir.file("out"));
            // Setting the folder does not fill this dialog's list by itself; the rows are read
            // after this button is clicked.
            i.CSCmdBtn1[4].click();
            ASSERT_EQ(i.vaSpread1.MaxRows(), 2);
            EXPECT_EQ(i.vaSpread1.GetText(2, 1), "13");
            EXPECT_EQ(i.vaSpread1.GetText(3, 1), "101");
            EXPECT_EQ(i.vaSpread1.GetText(5, 1), "住宅地");
            EXPECT_EQ(i.vaSpread1.GetText(5, 2), "商業地");
            i.Command1[0].click();
            ui.answerMsgBox("復元します。よろしいですか？", forms::vbOK);
            // 13102 still stands in the master's folder, so it raises the question and is ignored
            // here. Only 13101 is written, hence a count of 1 although two rows were marked.
            ui.onModal("msg1", [](forms::Form& m) { static_cast<msg1&>(m).Command1[1].click(); });  // 無視
            ui.answerMsgBox("1件のデータを復元しました！", forms::vbOK);
            i.CSCmdBtn1[0].click();
            // A restored row loses its mark and an ignored one keeps it, so the user can see what
            // is still to be done: row 1 is 13101, row 2 is 13102.
            EXPECT_EQ(i.vaSpread1.GetText(1, 1), "0");
            EXPECT_EQ(i.vaSpread1.GetText(1, 2), "1") << "the ignored row keeps its mark";
            i.CSCmdBtn1[1].click();
        });
        w.SSActiveToolBars1.run("ID_ファイル復元");
        EXPECT_EQ(w.vaSpread1.MaxRows(), 2) << "the restored region joins the list";
        w.SSActiveToolBars1.run("ID_戻る");
    });
    // This call runs the whole scenario above and returns once the window has been left, so the
    // checks below see the final state of the folders.
    KAN_HENDO::Disp(0, "13101", "住宅地");
    EXPECT_TRUE(ui.pending().empty());
    // The "old" text was replaced by the copy, and the later restore only read from "out".
    EXPECT_EQ(readRate("out", "13102商業地"), body + ";b");
    // The restored region is the master's again (it rewrites its file on leaving).
    EXPECT_NE(readRate("0003", "13101住宅地").find("Ver=SO2021"), std::string::npos);
}

// A rate file copied over the one of its name, out of the master or back into it, takes its place
// whole and read back or leaves it byte for byte, whichever step of the copy fails; the count says
// what was copied, and no work file stays.
TEST_F(RateFilesTest, ARateFileCopiedOverAnotherStandsWholeOrLeavesItAsItWas) {
    const std::string body = "[ROW00]\r\nVer=SO2021\r\nRowCount=0\r\n";
    // Both directions go through the same steps with the folders swapped: true copies from "0003"
    // to "out", false restores from "out" to "0003".
    for (const bool out : {true, false}) {
        SCOPED_TRACE(out ? "ファイル複写" : "ファイル復元");
        const std::string from = out ? "0003" : "out", to = out ? "out" : "0003";
        const std::string before = "the old rates there", after = body + ";new";
        // The count message is kept outside the lambdas because run() fills it while the dialog is
        // open and state() compares it with the file after everything has closed.
        std::string told;
        auto lay = [&] {
            // Both folders are rebuilt from nothing before each attempt, so neither a result nor a
            // leftover work file of the previous attempt can be taken for one of this attempt.
            fs::remove_all(dir.path() / "out");
            fs::remove_all(dir.path() / "0003");
            rateFile("0003", "13101住宅地", body);  // the region the window shows
            rateFile(from, "13102商業地", after);
            rateFile(to, "13102商業地", before);
        };
        // Only the row of 商業地 is ticked.
        auto tickCommercial = [](forms::Grid& g) {
            // The helper serves the window's grid and the restore dialog's grid, so it looks for
            // the region name in every column after the mark instead of relying on one position.
            // The other rows are set to "0", which limits the count message to 0 or 1.
            for (int r = 1; r <= g.MaxRows(); ++r) {
                bool commercial = false;
                for (int c = 2; c <= g.MaxCols(); ++c) commercial = commercial || g.GetText(c, r) == "商業地";
                g.SetText(1, r, commercial ? "1" : "0");
            }
        };
        auto run = [&] {
            ui.onModal("KAN_HENDO", [&](forms::Form& f) {
                auto& w = static_cast<KAN_HENDO::Window&>(f);
                // When copying out, the ticks belong to the window and must be set before the
                // dialog opens. When restoring, they belong to the dialog's own grid, which has
                // rows only after its list button was clicked.
                if (out) tickCommercial(w.vaSpread1);
                ui.onModal(out ? "KAN_HENDO_EXP" : "KAN_HENDO_IMP", [&](forms::Form& d) {
                    auto& e = static_cast<rate_files::RateFileDialog&>(d);
                    e.ImText1[0].setText(dir.file("out"));
                    if (!out) {
                        e.CSCmdBtn1[4].click();
                        tickCommercial(e.vaSpread1);
                    }
                    ui.answerMsgBox(out ? "' に複写しても良いですか？" : "復元します。よろしいですか？", forms::vbOK);
                    ui.onModal("msg1", [](forms::Form& m) { static_cast<msg1&>(m).Command1[0].click(); });  // 上書き
                    // The answer names only a part of the message, without the number, because a
                    // refused copy reports 0 and a completed one reports 1.
                    ui.answerMsgBox("件のデータを", forms::vbOK);
                    e.CSCmdBtn1[0].click();
                    // The count has to be picked up right after the copy, while it is still the
                    // last message shown.
                    told = ui.messages().back().prompt;
                    e.CSCmdBtn1[1].click();
                });
                w.SSActiveToolBars1.run(out ? "ID_ファイル複写" : "ID_ファイル復元");
                // The window is left without saving because an ordinary return rewrites the
                // region's rate file, and that would add writes to "0003" which are not part of
                // the copy under test.
                w.SSActiveToolBars1.run("ID_保存せずに戻る");
            });
            KAN_HENDO::Disp(0, "13101", "住宅地");
            // ASSERT_TRUE returns only from this lambda, not from the test. The last prompt is
            // printed because an unanswered dialog usually means that another message came up
            // first.
            ASSERT_TRUE(ui.pending().empty()) << (ui.messages().empty() ? std::string() : ui.messages().back().prompt);
        };
        auto state = [&] {
            // The outcome becomes one word, with anything wrong appended. An untouched file
            // reported as "0件" gives "old"; a replaced one reported as "0件" gives "new, told: ..."
            // and so matches neither accepted state.
            const std::string now = readRate(to, "13102商業地");
            // The count says 0 when the file stayed, 1 when the new one stands.
            const bool said = told.find(now == before ? "0件" : "1件") != std::string::npos;
            std::string hidden;
            // Work files are recognised by a leading dot in the name. Any that stays in the target
            // folder is added to the state text and makes it differ from a plain "old" or "new".
            for (const auto& e : fs::directory_iterator(dir.path() / to))
                if (e.path().filename().string()[0] == '.') hidden += " " + e.path().filename().string();
            return (now == before ? "old" : now == after ? "new" : "mixed") + std::string(said ? "" : ", told: " + told) + hidden;
        };
        // The filter lets only paths inside the target folder be refused, since the rule concerns
        // the file being replaced and not the reading of the source.
        const auto refused = testing_support::RefuseEachStep(lay, run, state, "old", "new", [&](const std::string& p) {
            return p.find("/" + to + "/") != std::string::npos;
        });
        // Without this lower bound the next check would also pass if no step had been refused at
        // all.
        EXPECT_GT(refused.steps, 3) << "the copy goes through the routine: written, read back, put in place";
        EXPECT_TRUE(refused.otherwise.empty()) << ::testing::PrintToString(refused.otherwise);
        // A last run with nothing refused shows that the copy does succeed, so "old" in the runs
        // above comes from the refusals.
        lay();
        run();
        EXPECT_EQ(state(), "new");
    }
}

// A folder (holding a file) standing at a rate file's name where it is copied to, out of the master
// or back into it (others write these folders too): never offered to be overwritten as a file,
// the folder and what it holds stay, and the user is told in words which name could not be
// written; the count says nothing was copied.
TEST_F(RateFilesTest, AFolderAtTheRateFilesNameIsNeitherOverwrittenNorPassedOverInSilence) {
    const std::string body = "[ROW00]\r\nVer=SO2021\r\nRowCount=0\r\n";
    for (const bool out : {true, false}) {
        SCOPED_TRACE(out ? "ファイル複写" : "ファイル復元");
        const std::string from = out ? "0003" : "out", to = out ? "out" : "0003";
        fs::remove_all(dir.path() / "out");
        fs::remove_all(dir.path() / "0003");
        rateFile("0003", "13101住宅地", body);
        rateFile(from, "13102商業地", body + ";new");
        const fs::path folder = dir.path() / to / "KAN_HENDO_13102商業地.ini";
        // The file inside makes the folder non-empty, so replacing or emptying the folder would
        // show as a lost memo.txt.
        testing_support::writeFile(folder / "memo.txt", "kept");
        std::vector<std::string> said;
        // The prompts are gathered from the ui's whole message list, so those of the first
        // direction must go; its "0件" would otherwise satisfy the second one.
        ui.clearMessages();
        ui.onModal("KAN_HENDO", [&](forms::Form& f) {
            auto& w = static_cast<KAN_HENDO::Window&>(f);
            // All marks are cleared first, and 商業地 is marked in the window only when copying out.
            // For a restore the mark is set in the dialog's own list.
            for (int r = 1; r <= w.vaSpread1.MaxRows(); ++r) w.vaSpread1.SetText(1, r, "0");
            for (int r = 1; r <= w.vaSpread1.MaxRows(); ++r)
                for (int c = 2; c <= w.vaSpread1.MaxCols(); ++c)
                    if (out && w.vaSpread1.GetText(c, r) == "商業地") w.vaSpread1.SetText(1, r, "1");
            ui.onModal(out ? "KAN_HENDO_EXP" : "KAN_HENDO_IMP", [&](forms::Form& d) {
                auto& e = static_cast<rate_files::RateFileDialog&>(d);
                e.ImText1[0].setText(dir.file("out"));
                if (!out) {
                    e.CSCmdBtn1[4].click();
                    for (int r = 1; r <= e.vaSpread1.MaxRows(); ++r)
                        e.vaSpread1.SetText(1, r, e.vaSpread1.GetText(5, r) == "商業地" ? "1" : "0");
                }
                // No handler for "msg1" is registered here: the overwrite question must not come
                // for a folder. The expected sequence is the confirmation, the notice about the
                // folder, then the count.
                ui.answerMsgBox(out ? "' に複写しても良いですか？" : "復元します。よろしいですか？", forms::vbOK);
                ui.answerMsgBox("フォルダ", forms::vbOK);
                ui.answerMsgBox("件のデータを", forms::vbOK);
                e.CSCmdBtn1[0].click();
                for (const auto& m : ui.messages()) said.push_back(m.prompt);
                e.CSCmdBtn1[1].click();
            });
            w.SSActiveToolBars1.run(out ? "ID_ファイル複写" : "ID_ファイル復元");
            w.SSActiveToolBars1.run("ID_保存せずに戻る");
        });
        KAN_HENDO::Disp(0, "13101", "住宅地");
        EXPECT_TRUE(ui.pending().empty()) << ::testing::PrintToString(said);
        ASSERT_TRUE(fs::is_directory(folder));
        EXPECT_EQ(testing_support::readFile(folder / "memo.txt"), "kept");
        bool named = false, counted = false;
        for (const auto& m : said) {
            // The full path and the word for folder must stand in the same message; the count may
            // be in another one.
            named = named || (m.find(folder.string()) != std::string::npos && m.find("フォルダ") != std::string::npos);
            counted = counted || m.find("0件") != std::string::npos;
        }
        EXPECT_TRUE(named) << ::testing::PrintToString(said);
        EXPECT_TRUE(counted) << ::testing::PrintToString(said);
    }
}

TEST_F(RateFilesTest, TimeAdjustmentTableRoundTrip) {
    // No price date is set in this context, so the editor shows this notice, and its answer must
    // be ready before SO_JITEN::Disp is called.
    ui.answerMsgBox("表題入力で、価格時点を入力して下さい！", forms::vbOK);
    ui.onModal("SO_JITEN", [&](forms::Form& f) {
        auto& w = static_cast<SO_JITEN&>(f);
        w.vaSpread1.typeCell(1, 1, "東京都区部");
        w.vaSpread1.typeCell(2, 1, "3.0");
        w.vaSpread1.typeCell(1, 2, "横浜市");
        w.vaSpread1.typeCell(2, 2, "1.2");
        ui.onModal("KAN_JITEN_EXP", [&](forms::Form& d) {
            auto& e = static_cast<rate_files::RateFileDialog&>(d);
            e.ImText1[0].setText(dir.file("out"));
            ui.answerMsgBox("' に複写しても良いですか？", forms::vbOK);
            ui.answerMsgBox("2件のデータを複写しました！", forms::vbOK);
            e.CSCmdBtn1[0].click();
            e.CSCmdBtn1[1].click();
        });
        w.cmdExport.click();
        // The file is written in CP932 and is converted before comparing. Its first record is the
        // format name and the number of records: "SO2022" in quotes, a comma, 2 and the line end
        // make exactly 12 characters.
        const std::string written = text::fromCp932(testing_support::readFile(dir.file("out/SO_JITEN.ini")));
        EXPECT_EQ(written.substr(0, 12), "\"SO2022\",2\r\n");
        // The pattern stops after 3.0 without a closing quote, so the number of decimals written
        // stays open; the check after the import compares three characters for the same reason.
        EXPECT_NE(written.find("1,\"東京都区部\",\"3.0"), std::string::npos) << written;

        // Back into the editor: the known name overwrites its row, a new one goes after the data.
        w.vaSpread1.SetText(1, 1, "東京都区部");
        w.vaSpread1.SetText(2, 1, "9.9");
        w.vaSpread1.SetText(1, 2, "大阪市");
        w.vaSpread1.SetText(2, 2, "0.5");
        ui.onModal("KAN_JITEN_IMP", [&](forms::Form& d) {
            auto& i = static_cast<rate_files::KAN_JITEN_IMP&>(d);
            i.ImText1[0].setText(dir.file("out"));  // listed at once
            ASSERT_EQ(i.vaSpread1.MaxRows(), 2);
            // Listed rows come already marked, so both are restored without a further click.
            EXPECT_EQ(i.vaSpread1.GetText(1, 2), "1");
            ui.answerMsgBox("復元します。よろしいですか？", forms::vbOK);
            ui.answerMsgBox("2件のデータを復元しました！", forms::vbOK);
            i.CSCmdBtn1[0].click();
            i.CSCmdBtn1[1].click();
        });
        w.cmdImport.click();
        // Row 1 is found by its name and its 9.9 goes back to 3.0. 横浜市 is no longer in the editor,
        // because 大阪市 took its row, so it is added as row 3 and 大阪市 stays untouched.
        EXPECT_EQ(w.vaSpread1.GetText(1, 1), "東京都区部");
        EXPECT_EQ(w.vaSpread1.GetText(2, 1).substr(0, 3), "3.0");
        EXPECT_EQ(w.vaSpread1.GetText(1, 2), "大阪市");
        EXPECT_EQ(w.vaSpread1.GetText(1, 3), "横浜市");
        w.CSCmdBtn1[1].click();
    });
    SO_JITEN::Disp();
    EXPECT_TRUE(ui.pending().empty());
}

// The rows listed are the records the file holds, whatever its first record counts.
TEST_F(RateFilesTest, TimeAdjustmentFileCounts) {
    struct Case {
        const char* file;
        int rows;
        const char* message;
    };
    // The count in the first record is tried as 0 with no records, as 99999 with one record, and
    // under another format name with unquoted numbers. A null message means that no message box
    // may come.
    const Case cases[] = {
        {"\"SO2022\",0\r\n", 0, "対象データが存在しません！"},
        {"\"SO2022\",99999\r\n1,\"札幌市\",\"1.0\",\"0.08\"\r\n", 1, nullptr},
        {"\"XX\",1\r\n1,\"札幌市\",0,0\r\n", 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        testing_support::writeFile(dir.file("out/SO_JITEN.ini"), text::toCp932(c.file));
        // The dialog works on the editor it is given, so the editor is loaded before the dialog is
        // built and unloaded only after the dialog has closed.
        SO_JITEN editor;
        editor.Load();
        rate_files::KAN_JITEN_IMP dialog(editor);
        ui.onModal("KAN_JITEN_IMP", [&](forms::Form&) {
            // The answer is registered before the folder is set because setting the folder reads
            // the file at once.
            if (c.message) ui.answerMsgBox(c.message, forms::vbOK);
            dialog.ImText1[0].setText(dir.file("out"));
            EXPECT_EQ(dialog.vaSpread1.MaxRows(), c.rows);
            dialog.CSCmdBtn1[1].click();
        });
        dialog.Disp();
        editor.Unload();
        EXPECT_TRUE(ui.pending().empty());
    }
}
