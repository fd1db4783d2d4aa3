// The title-items export FrmWizExportHeader ("SoCsv.csv"): its steps and checks, the columns of
// every land kind, read back field by field.
#include "exchange/csv_export/FrmWizExportHeader.h"

#include <filesystem>

#include "core/base/settings.h"
#include "csv_fixture.h"
#include "platform/forms/message_box.h"
#include "platform/shell/file_faults.h"
#include "platform/shell/found_file.h"
#include "platform/shell/replacement.h"
#include "platform/shell/safe_file.h"
#include "support/fault_run.h"
#include "support/small_disk.h"

using exchange::csv::FrmWizExportHeader;
namespace fs = std::filesystem;

namespace {

class TitleExportTest : public CsvExportTest {
protected:
    void SetUp() override {
        CsvExportTest::SetUp();
        KELMAR::WriteKelmarIni("KenName", "", "東京都");
        titlePage(5, "令和", 7);
        // A residential land with every value, a large factory land, a golf land, a land of no kind.
        land(5, 1, "千代田-1", 1, {{1, "丸の内一丁目１番"}, {2, "丸の内1-1-1"}, {4, "令和"}, {5, "第１２３"}, {10, "千代田区"}},
             {{1, 250.5}, {2, 7}, {3, 1}, {4, 10}});
        numbers(5, "SO_08", "千代田-1", {{{1, 8}, 1500000}, {{1, 7}, 375750000}});
        numbers(5, "SO_03", "千代田-1", {{{1, 62}, 1490000}});
        numbers(5, "SO_04", "千代田-1", {{{1, 22}, 1450000}});
        numbers(5, "SO_05", "千代田-1", {{{1, 19}, 1400000}});
        numbers(5, "SO_06", "千代田-1", {{{1, 1}, 1500000}});
        numbers(5, "SO_07", "千代田-1", {{{1, 8}, 1510000}, {{1, 33}, 1520000}});
        numbers(5, "SO_H1", "千代田-1", {{{1, 20}, 35.6812}, {{1, 21}, 139.7671}});
        land(5, 2, "千代田-2", 4, {{1, "大手町"}}, {{1, 9000}});
        numbers(5, "SO_22", "千代田-2", {{{1, 8}, 800000}});
        numbers(5, "SO_23", "千代田-2", {{{1, 1}, 7200000000.0}});
        land(5, 3, "千代田-3", 6, {}, {});
        numbers(5, "SO_32", "千代田-3", {{{3, 0}, 1}, {{3, 1}, 0}, {{3, 2}, 1}, {{1, 43}, 100}, {{1, 60}, 200}, {{1, 78}, 300}});
        land(5, 4, "千代田-4", 0, {}, {});
        // A commercial land of a file that holds no commercial survey sheet.
        land(5, 5, "千代田-5", 2, {{1, "有楽町"}}, {{1, 120}});
    }
    // Opens the wizard on the rows and runs Start with the answers given.
    void run(const std::string& rows, const std::function<void(FrmWizExportHeader&)>& script) {
        FrmWizExportHeader w;
        ui.onModal("FrmWizExportHeader", [&](forms::Form&) {
            script(w);
            w.CmdCancel.click();
        });
        w.Disp("", rows);
    }
    void toReady(FrmWizExportHeader& w) {
        w.CmdNext.click();
        w.ImText1[1].setText(dir.file("out"));
        w.CmdNext.click();
    }
};

}  // namespace

TEST_F(TitleExportTest, EveryLandGetsTheFieldsOfItsKind) {
    run("5", [&](FrmWizExportHeader& w) {
        EXPECT_EQ(w.caption(), "表題項目CSVエクスポートウィザード 1/3");
        EXPECT_EQ(w.ImText1[0].text(), "5");
        toReady(w);
        EXPECT_EQ(w.caption(), "表題項目CSVエクスポートウィザード 3/3");
        ui.answerMsgBox("指定ファイルの評価書CSVを作成します。よろしいですか？", forms::vbOK);
        // The file written, the window shows the run done behind its message and after it, not
        // 0 % as if nothing had run, until the user moves on.
        auto showsDone = [&] {
            EXPECT_EQ(w.PBar.value(), w.PBar.max());
            EXPECT_GT(w.PBar.value(), 0);
            EXPECT_EQ(w.sspMsg.caption(), "完了しました。");
        };
        ui.answerMsgBox("完了しました。", forms::vbOK, showsDone);
        w.CmdOK.click();
        EXPECT_EQ(w.recordCount(), 5);
        showsDone();
        // 開始 again, given up at its question: nothing ran, and the window shows what it showed.
        ui.answerMsgBox("指定ファイルの評価書CSVを作成します。よろしいですか？", forms::vbCancel);
        w.CmdOK.click();
        showsDone();
        // A second run that cannot write its file shows no run done, behind its message or after.
        const std::string csv = dir.file("out/SoCsv.csv");
        fs::remove(csv);
        fs::create_directory(csv);
        auto showsNoneDone = [&] {
            EXPECT_EQ(w.PBar.value(), 0);
            EXPECT_EQ(w.sspMsg.caption(), "");
        };
        ui.answerMsgBox("指定ファイルの評価書CSVを作成します。よろしいですか？", forms::vbOK);
        ui.answerMsgBox("処理を終えられませんでした。", forms::vbOK, showsNoneDone);
        w.CmdOK.click();
        showsNoneDone();
        EXPECT_EQ(ui.lastMessage().find("完了"), std::string::npos) << ui.lastMessage();
        fs::remove(csv);
        w.CmdBack.click();
        EXPECT_EQ(w.PBar.value(), 0);
        EXPECT_EQ(w.sspMsg.caption(), "");
        w.CmdNext.click();
        ui.answerMsgBox("指定ファイルの評価書CSVを作成します。よろしいですか？", forms::vbOK);
        ui.answerMsgBox("完了しました。", forms::vbOK, showsDone);
        w.CmdOK.click();
    });
    const auto rows = read(dir.file("out/SoCsv.csv"));
    ASSERT_EQ(rows.size(), 6u);
    // Every line ends with ",": one more, empty field after the last. Every record has the 25
    // columns of the title line: where nothing gives a value (no survey sheet of the land's kind,
    // also for a kind that has one but not in this file; no prices for a land of no kind) the
    // columns stand empty, never 0 and never left out.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 26u) << "line " << i;
        EXPECT_EQ(rows[i].back(), "") << "line " << i;
    }
    for (std::size_t i : {2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_EQ(rows[i][23], "") << "緯度";
        EXPECT_EQ(rows[i][24], "") << "経度";
    }
    for (std::size_t c = 15; c <= 22; ++c) EXPECT_EQ(rows[4][c], "") << "price column " << c + 1 << " of a land of no kind";
    EXPECT_EQ(rows[0][0], "ファイル選択行番号");
    EXPECT_EQ(rows[0][24], "経度");
    const auto& a = rows[1];
    EXPECT_EQ(a[0], "5");
    EXPECT_EQ(a[1], "");
    EXPECT_EQ(a[2], "第１２３号－千代田-1");
    EXPECT_EQ(a[3], "第１２３");
    EXPECT_EQ(a[5], "令和 7年 1月 1日");
    EXPECT_EQ(a[6], "令和 7年 3月15日");
    EXPECT_EQ(a[7], "課税第一部");
    EXPECT_EQ(a[9], "1");
    EXPECT_EQ(a[11], "令和 7年 1月10日");
    EXPECT_EQ(a[12], "東京都千代田区丸の内一丁目１番");
    EXPECT_EQ(a[14], "250.5");
    EXPECT_EQ(a[15], "1500000");
    EXPECT_EQ(a[16], "375750000");
    EXPECT_EQ(a[17], "1490000");
    EXPECT_EQ(a[22], "1520000");
    EXPECT_EQ(a[23], "35.6812");
    EXPECT_EQ(a[24], "139.7671");
    // Large factory: its own pages, no survey sheet of its kind: no coordinates.
    EXPECT_EQ(rows[2][15], "800000");
    EXPECT_EQ(rows[2][16], "7200000000");
    // Golf: method boxes 0 and 2 hold 1; the last decides: SO_32 value 78.
    EXPECT_EQ(rows[3][19], "300");
    // The title page's issue number stands in for an empty one of the registry.
    EXPECT_EQ(rows[3][2], "東京第１号－千代田-3");
    // No kind: the record ends after the registry's columns.
    EXPECT_EQ(rows[4][14], "0");
    EXPECT_TRUE(ui.pending().empty());
}

// Start's checks in order, the overwrite question, and a file without title page (nothing created).
TEST_F(TitleExportTest, ChecksAndTheExistingFile) {
    fs::create_directories(folder(7));
    land(7, 1, "港-1", 2, {{1, "南青山"}}, {});
    testing_support::writeFile(dir.file("out/SoCsv.csv"), "old");
    run("", [&](FrmWizExportHeader& w) {
        toReady(w);
        ui.answerMsgBox("対象のファイル選択が指定されていません。", forms::vbOK);
        w.CmdOK.click();
        w.ImText1[0].setText("１－９９９９９９９９");
        ui.answerMsgBox("行番号は9999までです。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_EQ(w.ImText1[0].text(), "1-99999999");
        w.ImText1[0].setText("７， ５");
        w.ImText1[1].setText("");
        ui.answerMsgBox("作成先が指定されていません。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_EQ(w.ImText1[0].text(), "7,5");
        w.ImText1[1].setText(dir.file("nowhere"));
        ui.answerMsgBox("作成先が存在しないか無効です。", forms::vbOK);
        w.CmdOK.click();
        w.ImText1[1].setText(dir.file("out"));
        ui.answerMsgBox("指定ファイルの評価書CSVを作成します。よろしいですか？", forms::vbOK);
        ui.answerMsgBox("がすでに存在します。上書きしてもよろしいですか？", forms::vbCancel);
        ui.answerMsgBox("処理を中止しました。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_NE(ui.lastMessage().find("【書き込まなかったもの】\n・CSVファイル["), std::string::npos) << ui.lastMessage();
        EXPECT_EQ(testing_support::readFile(dir.file("out/SoCsv.csv")), "old");
        ui.answerMsgBox("指定ファイルの評価書CSVを作成します。よろしいですか？", forms::vbOK);
        ui.answerMsgBox("がすでに存在します。上書きしてもよろしいですか？", forms::vbOK);
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
    });
    const auto rows = read(dir.file("out/SoCsv.csv"));
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[1][0], "7");
    EXPECT_EQ(rows[1][5], " 1月 1日");  // no title page: no era, no year
    EXPECT_EQ(rows[2][0], "5");
    // The file without a title page got none from the export.
    EXPECT_FALSE(fs::exists(folder(7) + "SO_01.MDB"));
    // The old file was replaced by the new one, never put in the trash first; the folder typed is remembered.
    EXPECT_FALSE(fs::exists(dir.file("home/Trash/files/SoCsv.csv")));
    EXPECT_EQ(KELMAR::LoadLastDrive(), dir.file("out"));
    EXPECT_TRUE(ui.pending().empty());
}

// A stop confirmed after the first row leaves a closed file with the lines written so far where
// there was none; a file that was there, which the user agreed to overwrite, stays as it was (the
// partial one took its place), and the last message says so.
TEST_F(TitleExportTest, AStopKeepsWhatWasWritten) {
    auto stopAfterTheFirstRow = [&] {
        run("5,5", [&](FrmWizExportHeader& w) {
            toReady(w);
            ui.answerMsgBox("指定ファイルの評価書CSVを作成します。よろしいですか？", forms::vbOK);
            if (fs::exists(dir.file("out/SoCsv.csv"))) ui.answerMsgBox("がすでに存在します。上書きしてもよろしいですか？", forms::vbOK);
            w.onRowDone = [&](long) {
                w.cmdBreak.click();
                ui.answerMsgBox("処理を中止します。よろしいですか？", forms::vbYes);
                ui.answerMsgBox("処理を中止しました。", forms::vbOK);
            };
            w.CmdOK.click();
        });
    };
    stopAfterTheFirstRow();
    EXPECT_EQ(read(dir.file("out/SoCsv.csv")).size(), 6u);
    EXPECT_NE(ui.lastMessage().find("（5件、中止するまでの分）"), std::string::npos) << ui.lastMessage();
    EXPECT_TRUE(ui.pending().empty());

    testing_support::writeFile(dir.file("out/SoCsv.csv"), "last week's export");
    stopAfterTheFirstRow();
    EXPECT_EQ(testing_support::readFile(dir.file("out/SoCsv.csv")), "last week's export");
    EXPECT_NE(ui.lastMessage().find("中止したため書き込みませんでした。前からあったCSVファイルは元のままです"), std::string::npos)
        << ui.lastMessage();
    EXPECT_EQ(ui.lastMessage().find("【書き込んだもの】"), std::string::npos) << ui.lastMessage();
    EXPECT_TRUE(ui.pending().empty());
}

// A target it cannot write (a folder in the place of the file): the last message names the failure,
// nothing written, and never 「完了」.
TEST_F(TitleExportTest, AFileThatCannotBeWrittenEndsWithoutCompletion) {
    fs::create_directories(dir.file("out/SoCsv.csv"));
    run("5", [&](FrmWizExportHeader& w) {
        toReady(w);
        ui.answerMsgBox("指定ファイルの評価書CSVを作成します。よろしいですか？", forms::vbOK);
        ui.answerMsgBox("CSVファイルを書き込めません。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_EQ(ui.lastMessage().find("完了"), std::string::npos) << ui.lastMessage();
        EXPECT_NE(ui.lastMessage().find("書き込んだものはありません。"), std::string::npos) << ui.lastMessage();
    });
    EXPECT_TRUE(fs::is_directory(dir.file("out/SoCsv.csv")));
    EXPECT_TRUE(ui.pending().empty());
}

// The location column puts the default prefecture and the municipality in front of the location by
// the one rule of the program: each at most once, also where the municipality's print name or the
// location itself begins with the prefecture.
TEST_F(TitleExportTest, TheLocationHoldsThePrefectureAndTheMunicipalityOnce) {
    struct Case {
        const char* city;
        const char* location;
    };
    const Case cases[] = {
        {"世田谷区", "世田谷四丁目１番"},
        {"東京都世田谷区", "世田谷四丁目１番"},
        {"東京都世田谷区", "世田谷区世田谷四丁目１番"},
        {"世田谷区", "東京都世田谷区世田谷四丁目１番"},
        {"東京都世田谷区", "東京都世田谷区世田谷四丁目１番"},
    };
    titlePage(6, "令和", 7);
    double sequence = 0;
    for (const Case& c : cases) {
        ++sequence;
        land(6, sequence, "世田谷-" + std::to_string(static_cast<int>(sequence)), 4, {{1, c.location}, {10, c.city}}, {{1, 100}});
    }
    run("6", [&](FrmWizExportHeader& w) {
        toReady(w);
        ui.answerMsgBox("指定ファイルの評価書CSVを作成します。よろしいですか？", forms::vbOK);
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
    });
    const auto rows = read(dir.file("out/SoCsv.csv"));
    ASSERT_EQ(rows.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(rows[i + 1][12], "東京都世田谷区世田谷四丁目１番") << cases[i].city << " + " << cases[i].location;
}

// CSV出力 over yesterday's SoCsv.csv, OK to the overwrite question: the old file stays whole until
// the new one stands beside it whole and read back. A failure at any step of writing it (the folder
// refusing it as a read-only or full disk would) leaves the old file byte for byte and says so; a
// kill at any step leaves, once the next start has been, the old file or the new one and nothing
// else in the folder (no work file, no trash folder).
TEST_F(TitleExportTest, TheOldFileStaysUntilTheNewOneStandsWhole) {
    const std::string old = "\"ファイル選択行番号\",\"昨日の出力\",\r\n";
    auto layOld = [&] {
        fs::remove_all(dir.file("out"));
        fs::create_directories(dir.file("out"));
        testing_support::writeFile(dir.file("out/SoCsv.csv"), old);
    };
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir.file("out"))) out.push_back(e.path().filename().string());
        return out;
    };
    auto exportOver = [&](const char* last) {
        run("5", [&](FrmWizExportHeader& w) {
            toReady(w);
            ui.answerMsgBox("指定ファイルの評価書CSVを作成します。よろしいですか？", forms::vbOK);
            ui.answerMsgBox("がすでに存在します。上書きしてもよろしいですか？", forms::vbOK);
            ui.answerMsgBox(last, forms::vbOK);
            w.CmdOK.click();
        });
    };
    layOld();
    exportOver("完了しました。");
    const std::string fresh = testing_support::readFile(dir.file("out/SoCsv.csv"));
    ASSERT_NE(fresh, old);

    int count = 0;
    struct NoFailure {
        ~NoFailure() { shell::faults::setStepFailure(nullptr); }
    } noFailure;
    shell::faults::setStepFailure([&](shell::faults::Step, const std::string&) { return ++count, 0; });
    layOld();
    exportOver("完了しました。");
    const int steps = count;
    ASSERT_GE(steps, 3) << "written, flushed, read back, moved in";
    for (const int err : {EROFS, ENOSPC})
        for (int n = 1; n <= steps; ++n) {
            SCOPED_TRACE(std::string(err == EROFS ? "read-only" : "full") + " at step " + std::to_string(n));
            layOld();
            count = 0;
            shell::faults::setStepFailure([&](shell::faults::Step, const std::string&) { return ++count == n ? err : 0; });
            ui.clearMessages();
            exportOver("CSVファイルを書き込めません。");
            shell::faults::setStepFailure(nullptr);
            EXPECT_NE(ui.lastMessage().find("前からあったCSVファイル[" + dir.file("out/SoCsv.csv") + "]は元のままです。"), std::string::npos)
                << ui.lastMessage();
            EXPECT_EQ(testing_support::readFile(dir.file("out/SoCsv.csv")), old);
            EXPECT_EQ(names(), std::vector<std::string>{"SoCsv.csv"});
            EXPECT_FALSE(fs::exists(dir.file("home/Trash/files/SoCsv.csv")));
        }

    shell::setOwnFolder(dir.file("program"));
    struct NoOwnFolder {
        ~NoOwnFolder() { shell::setOwnFolder(""); }
    } noOwnFolder;
    auto runChild = [&] { exportOver("完了しました。"); };
    layOld();
    const long long writes = testing_support::RunChild(runChild).writes;
    for (long long at = 1; at <= writes; ++at) {
        SCOPED_TRACE("killed at write " + std::to_string(at));
        layOld();
        ASSERT_TRUE(testing_support::RunChild(runChild, at).killed);
        // The next start.
        shell::recoverNotedReplacements();
        EXPECT_EQ(names(), std::vector<std::string>{"SoCsv.csv"}) << "no work file left";
        const std::string now = testing_support::readFile(dir.file("out/SoCsv.csv"));
        EXPECT_TRUE(now == old || now == fresh);
        EXPECT_FALSE(fs::exists(dir.file(std::string("program/") + shell::kReplacingNotesName)));
    }

    // A real disk that fills: the old file stays, no trash folder appears in the target.
    for (const std::uint64_t room : {std::uint64_t{4096}, std::uint64_t{8192}}) {
        SCOPED_TRACE("a disk of " + std::to_string(room) + " bytes beside the old file");
        testing_support::SmallDisk stick(dir.file("stick"), room + 4096);
        if (!stick.ok()) GTEST_SKIP() << "a small disk of its own needs root (tmpfs)";
        testing_support::writeFile(dir.file("stick/SoCsv.csv"), old);
        testing_support::writeFile(dir.file("stick/filler"), std::string(room - 1024, 'x'));
        run("5", [&](FrmWizExportHeader& w) {
            w.CmdNext.click();
            w.ImText1[1].setText(dir.file("stick"));
            w.CmdNext.click();
            ui.answerMsgBox("指定ファイルの評価書CSVを作成します。よろしいですか？", forms::vbOK);
            ui.answerMsgBox("がすでに存在します。上書きしてもよろしいですか？", forms::vbOK);
            ui.answerMsgBox("は元のままです。", forms::vbOK);
            w.CmdOK.click();
        });
        EXPECT_EQ(testing_support::readFile(dir.file("stick/SoCsv.csv")), old);
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(dir.file("stick"))) left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"SoCsv.csv", "filler"}));
    }
}

