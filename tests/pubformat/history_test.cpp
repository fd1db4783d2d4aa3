// The history wizard of the public format: the cases the report pages adopt, series by series and
// page by page, each with its browsing record from the case master; the viewer rule; and the marked
// rows written as "SOUZOKU_RIREKI.txt" and copied to the destination.
#include <functional>
#include <optional>

#include "core/db/work_files.h"
#include "exchange/pubformat/clsPubFmt2025.h"
#include "exchange/pubformat/ui/KAN_WizPub03.h"
#include "exchange/pubformat/ui/history_records.h"
#include "history_fixture.h"
#include "support/disk_full.h"

namespace pf = exchange::pubformat;
using exchange::pubformat::ui::KAN_WizPub03;
using namespace history_test;

TEST_F(HistoryTest, TheAdoptedCasesAreListedSeriesByPageAndLandWithTheirBrowsingRecords) {
    forms::Form holder("Holder");
    forms::Grid grid(holder, "vaSpread1");
    pf::LayoutHistoryGrid(grid);
    EXPECT_EQ(grid.MaxCols(), 14);
    EXPECT_EQ(grid.GetText(2, 0), "閲覧ログ番号");
    pf::LoadAdoptedCases(grid, folder());
    ASSERT_EQ(grid.MaxRows(), 10);
    // Land, case key, page order: L1 on SO_03 (two cases, the one of two slots once), then SO_11;
    // L2 on SO_03 only (its leasehold is by survey); the large factory; the golf pages 33, 32, 34.
    std::vector<std::string> keys;
    for (int r = 1; r <= grid.MaxRows(); ++r) keys.push_back(grid.GetText(4, r) + " " + grid.GetText(5, r) + grid.GetText(6, r));
    EXPECT_EQ(keys, (std::vector<std::string>{"L1 港区1", "L1 港区2", "L1 港区4", "L2 名だけ0", "L2 港区3", "L3 芝浦1", "L4 ゴルフ1",
                                              "L4 ゴルフ2", "L4 ゴルフ3", "L4 ゴルフ4"}));
    // Row 1: the whole browsing record.
    const std::vector<std::string> first = {"1001", "発行1", "L1", "港区", "1", "1", "C-港区", "10", "20240115", "12", "鈴木一郎", "13", "103"};
    for (int c = 2; c <= 14; ++c) EXPECT_EQ(grid.GetText(c, 1), first[static_cast<std::size_t>(c - 2)]) << "column " << c;
    EXPECT_EQ(grid.GetText(10, 2), "20240200") << "day 0 stays";
    EXPECT_EQ(grid.GetText(10, 5), "0") << "month 0 gives 0";
    EXPECT_EQ(grid.GetText(10, 6), "0") << "era year 100 gives 0";
    EXPECT_EQ(grid.GetText(3, 6), "発行3");
    // A case no master holds, and one without a record: columns 3 to 7 only.
    EXPECT_EQ(grid.GetText(2, 4), "");
    EXPECT_EQ(grid.GetText(8, 4), "");
    EXPECT_EQ(grid.GetText(7, 4), "1");
    EXPECT_EQ(grid.GetText(8, 7), "") << "the golf master has no such case";
    EXPECT_EQ(pf::GetIssueNumber(folder(), "L1"), "発行1");
    EXPECT_EQ(pf::GetIssueNumber(folder(), "L9"), "");

    // The viewer rule: 0 and 12 are marked, 15 is not, and one message says so.
    ui.answerMsgBox("閲覧者が00012:鈴木一郎 様以外なので、履歴管理情報の作成は出来ません。", forms::vbOK);
    EXPECT_EQ(pf::MarkOwnBrowsedRows(grid, 12, "鈴木一郎"), 1);
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(grid.GetText(1, 2), "0");
    EXPECT_EQ(grid.GetText(1, 1), "1");
    EXPECT_EQ(grid.GetText(1, 4), "1");
    // With no appraiser number, every browsed row is reported.
    ui.answerMsgBox("閲覧者が00000:", forms::vbOK);
    EXPECT_EQ(pf::MarkOwnBrowsedRows(grid, 0, ""), 3);

    // No registry: an empty list without a message.
    fs::remove(folder() + "/SO_02.MDB");
    pf::LoadAdoptedCases(grid, folder());
    EXPECT_EQ(grid.MaxRows(), 0);
}

TEST_F(HistoryTest, TheWizardWritesTheMarkedRowsAndCopiesThem) {
    std::vector<std::string> captions;
    ui.answerMsgBox("閲覧者が00012:鈴木一郎 様以外なので", forms::vbOK);  // the fresh list leaves 港区2 out
    ui.onModal("KAN_WizPub03", [&](forms::Form& f) {
        auto& w = static_cast<KAN_WizPub03&>(f);
        captions.push_back(w.caption());
        EXPECT_EQ(w.ImNumber1[2].value(), 12);
        EXPECT_EQ(w.ImText1[0].text(), "鈴木一郎");
        ASSERT_EQ(w.vaSpread1.MaxRows(), 10);
        std::string marks;
        for (int r = 1; r <= 10; ++r) marks += w.vaSpread1.GetText(1, r) == "1" ? '1' : '0';
        EXPECT_EQ(marks, "1000110000") << "the logged rows the rule allows: 港区1, 港区3 and 芝浦1 (no appraiser)";
        // Another appraiser's row cannot be marked by a click; an own row can be unmarked and marked.
        ui.answerMsgBox("現在の評価員以外は選択できません！", forms::vbOK);
        w.vaSpread1.clickCell(1, 2);
        EXPECT_EQ(w.vaSpread1.GetText(1, 2), "0");
        w.vaSpread1.clickCell(1, 6);
        EXPECT_EQ(w.vaSpread1.GetText(1, 6), "0");
        w.vaSpread1.clickCell(1, 6);
        EXPECT_EQ(w.vaSpread1.GetText(1, 6), "1");
        EXPECT_TRUE(ui.pending().empty());
        w.CmdNext.click();
        ASSERT_EQ(w.currentStep(), 1);
        w.ImTxtDrive.setText(dest());
        w.CmdNext.click();
        ASSERT_EQ(w.currentStep(), 2);
        captions.push_back(w.caption());
        ui.answerMsgBox("に履歴管理情報を複写しても良いですか？", forms::vbOK);
        ui.answerMsgBox("履歴管理情報のファイル[SOUZOKU_RIREKI.txt]を複写しました！", forms::vbOK);
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_TRUE(ui.pending().empty());
        for (int r = 1; r <= 10; ++r) EXPECT_EQ(w.vaSpread1.GetText(1, r), "0") << "row " << r;
        EXPECT_TRUE(fs::exists(folder() + "/SOUZOKU_RIREKI.txt"));
        // Nothing marked now: the next start goes back to the list, which is loaded anew.
        ui.answerMsgBox("事例が選択されていません。", forms::vbOK);
        ui.answerMsgBox("閲覧者が00012:鈴木一郎 様以外なので", forms::vbOK);
        w.CmdOK.click();
        EXPECT_TRUE(ui.pending().empty());
        EXPECT_EQ(w.currentStep(), 0);
        w.CmdCancel.click();
    });
    {
        KAN_WizPub03 wizard;
        wizard.Load();
        wizard.Disp();
    }
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[0], "履歴管理情報作成ウィザード　 Step 1/3");
    EXPECT_EQ(captions[1], "履歴管理情報作成ウィザード　 Step 3/3");
    // Three marked rows of ten: three lines, in grid order, twelve columns each.
    const auto lines = splitLines(readAll(dest() + "/SOUZOKU_RIREKI.txt"));
    ASSERT_EQ(lines.size(), 3u);
    exchange::clsPubFmt2025 rec;
    rec.InitClass(2, 3);
    ASSERT_EQ(rec.ParseLine(lines[0]), 0);
    EXPECT_EQ(lines[0], "\"000000000000001001\",\"発行1\",\"L1\",\"港区\",1,\"1\",\"C-港区\",10,20240115,\"00012\",\"13\",\"103\"");
    ASSERT_EQ(rec.ParseLine(lines[2]), 0);
    EXPECT_EQ(rec.COLDATA("[取引事例番号][取引事例番号1]").toText(), "C-芝浦");
    EXPECT_EQ(rec.COLDATA("[閲覧日]").toDouble(), 0);
    EXPECT_EQ(rec.COLDATA("[評価員番号]").toText(), "00000");
    // Closing the wizard removes the file it made from the valuation-file folder, nothing else.
    EXPECT_FALSE(fs::exists(folder() + "/SOUZOKU_RIREKI.txt"));
    EXPECT_TRUE(fs::exists(folder() + "/SO_02.MDB"));
}

TEST_F(HistoryTest, AnotherAppraisersMarkedRowIsNeverWrittenAndAFileThatCannotBeMadeLeavesTheMarks) {
    forms::Form holder("Holder");
    forms::Grid grid(holder, "vaSpread1");
    pf::LayoutHistoryGrid(grid);
    pf::LoadAdoptedCases(grid, folder());
    grid.SetText(1, 1, "1");
    grid.SetText(1, 2, "1");  // 港区2, browsed by 15
    pf::HistoryRun run;
    run.list = &grid;
    run.markedCount = 2;
    run.appraiser = 12;
    run.appraiserName = "鈴木一郎";
    auto r = pf::JIREI_PRF(folder(), "SO_T01.MDB", run);
    EXPECT_NE(r.failure.find("閲覧者が00012:鈴木一郎 様以外なので"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder() + "/SOUZOKU_RIREKI.txt"));
    EXPECT_EQ(grid.GetText(1, 1), "1");

    grid.SetText(1, 2, "0");
    r = pf::JIREI_PRF(dir.file("nowhere"), "SO_T01.MDB", run);
    EXPECT_NE(r.failure.find("を作成できません。"), std::string::npos);
    EXPECT_EQ(grid.GetText(1, 1), "1") << "the row stays marked";

    // A stop after the first row: the file holds it; every mark stays (nothing was delivered).
    grid.SetText(1, 3, "1");
    int asked = 0;
    run.stop = [&] { return ++asked > 1; };
    r = pf::JIREI_PRF(folder(), "SO_T01.MDB", run);
    EXPECT_EQ(r.failure, "");
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.lines, 1);
    EXPECT_EQ(r.rows, std::vector<int>{1});
    EXPECT_EQ(grid.GetText(1, 1), "1");
    EXPECT_EQ(grid.GetText(1, 3), "1");
    EXPECT_EQ(splitLines(readAll(folder() + "/SOUZOKU_RIREKI.txt")).size(), 1u);
    EXPECT_FALSE(r.keptEarlier);
    // Stopped again over that file: it stays as it was.
    std::ofstream(folder() + "/SOUZOKU_RIREKI.txt", std::ios::binary | std::ios::trunc) << "an earlier run's file";
    asked = 0;
    r = pf::JIREI_PRF(folder(), "SO_T01.MDB", run);
    EXPECT_TRUE(r.stopped);
    EXPECT_TRUE(r.keptEarlier);
    EXPECT_EQ(readAll(folder() + "/SOUZOKU_RIREKI.txt"), "an earlier run's file");
}

// A full disk under the history file: the wizard's last message says what failed, nothing is
// copied, the rows stay marked, and no 「完了」 is said.
TEST_F(HistoryTest, AFullDiskEndsTheRunWithoutCompletion) {
    ui.answerMsgBox("閲覧者が00012:鈴木一郎 様以外なので", forms::vbOK);
    ui.onModal("KAN_WizPub03", [&](forms::Form& f) {
        auto& w = static_cast<KAN_WizPub03&>(f);
        w.CmdNext.click();
        w.ImTxtDrive.setText(dest());
        w.CmdNext.click();
        ASSERT_EQ(w.currentStep(), 2);
        ui.answerMsgBox("処理を終えられませんでした。", forms::vbOK);
        {
            testing_support::DiskFull full(16);
            w.CmdOK.click();
        }
        EXPECT_TRUE(ui.pending().empty());
        EXPECT_EQ(ui.lastMessage().find("完了"), std::string::npos) << ui.lastMessage();
        EXPECT_EQ(w.vaSpread1.GetText(1, 1), "1");
        w.CmdCancel.click();
    });
    KAN_WizPub03 wizard;
    wizard.Load();
    wizard.Disp();
    EXPECT_FALSE(fs::exists(dest() + "/SOUZOKU_RIREKI.txt"));
}

// The marks of the list and a history file the destination already holds, against a failure at
// each write and a キャンセル at the question: the marks stay and so does the file, until a file
// holding the rows stands at the destination; 開始 again delivers and clears those marks.
TEST_F(HistoryTest, TheMarksGoOnlyWithADeliveredFile) {
    const std::string target = dest() + "/SOUZOKU_RIREKI.txt";
    std::optional<testing_support::DiskFull> full;
    struct Fault {
        const char* what;
        std::function<void()> script;
        const char* said;
        rlim_t fullFromStart;  // 0: none
    };
    const std::vector<Fault> faults = {
        {"the file on a full disk", [&] { ui.answerMsgBox("処理を終えられませんでした。", forms::vbOK); }, "に書き込めませんでした。", 16},
        {"the destination fills up during the copy",
         [&] {
             ui.answerMsgBox("に履歴管理情報を複写しても良いですか？", forms::vbOK, [&] { full.emplace(16); });
             ui.answerMsgBox("上書きしても良いですか？", forms::vbYes);
             ui.answerMsgBox("ディスクの空き容量不足が発生しました。", forms::vbOK);
             ui.answerMsgBox("処理を終えられませんでした。", forms::vbOK);
         },
         "に複写できませんでした。", 0},
        {"キャンセル at the copy question",
         [&] {
             ui.answerMsgBox("に履歴管理情報を複写しても良いですか？", forms::vbCancel);
             ui.answerMsgBox("複写しませんでした", forms::vbOK);
         },
         "（複写しませんでした）", 0},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        std::ofstream(target, std::ios::binary | std::ios::trunc) << "the history sent last month";
        ui.answerMsgBox("閲覧者が00012:鈴木一郎 様以外なので", forms::vbOK);
        ui.onModal("KAN_WizPub03", [&](forms::Form& f) {
            auto& w = static_cast<KAN_WizPub03&>(f);
            auto marks = [&] {
                std::string m;
                for (int r = 1; r <= w.vaSpread1.MaxRows(); ++r) m += w.vaSpread1.GetText(1, r) == "1" ? '1' : '0';
                return m;
            };
            const std::string marked = marks();
            ASSERT_EQ(marked, "1000110000");
            w.CmdNext.click();
            w.ImTxtDrive.setText(dest());
            w.CmdNext.click();
            fault.script();
            if (fault.fullFromStart) full.emplace(fault.fullFromStart);
            w.CmdOK.click();
            full.reset();
            EXPECT_TRUE(ui.pending().empty());
            EXPECT_NE(ui.lastMessage().find(fault.said), std::string::npos) << ui.lastMessage();
            EXPECT_EQ(marks(), marked);
            EXPECT_EQ(readAll(target), "the history sent last month");
            ui.answerMsgBox("に履歴管理情報を複写しても良いですか？", forms::vbOK);
            ui.answerMsgBox("上書きしても良いですか？", forms::vbYes);
            ui.answerMsgBox("を複写しました！", forms::vbOK);
            ui.answerMsgBox("完了しました。", forms::vbOK);
            w.CmdOK.click();
            EXPECT_TRUE(ui.pending().empty());
            EXPECT_EQ(marks(), "0000000000");
            w.CmdCancel.click();
        });
        KAN_WizPub03 wizard;
        wizard.Load();
        wizard.Disp();
        EXPECT_EQ(splitLines(readAll(target)).size(), 3u);
    }
}
