// The import run's write batch: the cases of a run reach the master in one commit rather than one a
// case, the cases before a question are committed before it is asked (another program sees them),
// a commit that is refused stores its cases again one by one up to the first that cannot be
// stored, a program killed anywhere in the run leaves each case whole or absent, and value rows
// already there (a case's, or rows left without their case) are changed in place.
#include <thread>

#include "cases/transaction_databases.h"
#include "core/db/work_files.h"
#include "import_fixture.h"
#include "support/fault_run.h"
#include "platform/dao/faults.h"
#include "platform/dao/val.h"

using namespace import_test;

namespace {

// The main rows another program finds in the master (a connection of another thread, outside this
// thread's write batch): what is committed.
long committedCases(const std::string& path, const std::string& mainTable = "主テーブル") {
    long n = -1;
    std::thread([&] {
        dao::Database d = dao::Database::open(path);
        auto rs = d.openRecordset("SELECT COUNT(*) FROM " + mainTable);
        n = rs[0].value().toLong();
        rs = {};
        d.close();
    }).join();
    return n;
}

// Commits of the general master refused by number (from 1), with the reason the user is told.
int g_commits = 0;
std::set<int> g_refused;
constexpr const char* kRefusal = "他のプログラムがこのファイルを使用中のため、保存できません。";
std::string refuseSomeCommits(const std::string& path) {
    if (!path.ends_with("SO_T01.MDB")) return {};
    return g_refused.count(++g_commits) ? kRefusal : "";
}

}  // namespace

class ImportBatchTest : public ImportTest {
protected:
    // A copy of the archive of file A's five cases (a first import hands its source to the trash).
    std::string source(const std::string& name) {
        const std::string path = dir.file("in/" + name + "_SOUZOKU_2025.ptf");
        fs::create_directories(dir.file("in"));
        fs::copy_file(archive_, path, fs::copy_options::overwrite_existing);
        return path;
    }
    void SetUp() override {
        ImportTest::SetUp();
        fillFileA();
        archive_ = dir.file("src/A_SOUZOKU_2025.ptf");
        exportFileA(archive_);
    }
    std::string master(int number) const { return fileFolder(number) + "/SO_T01.MDB"; }
    // The value rows of each stored case (number -> rows of 実数テーブル and 文字テーブル).
    std::map<int, int> storedCases(int number) {
        std::map<int, int> out;
        dao::Database d;
        EXPECT_TRUE(KELMAR::OpenDatabase(d, master(number)));
        {
            auto rs = d.openRecordset("SELECT 管理番号 FROM 主テーブル");
            for (; !rs.Eof(); rs.MoveNext()) out[static_cast<int>(rs[0].value().toLong())] = 0;
        }
        for (const char* table : {"実数テーブル", "文字テーブル"}) {
            auto rs = d.openRecordset(std::string("SELECT 管理番号, COUNT(*) FROM ") + table + " GROUP BY 1");
            for (; !rs.Eof(); rs.MoveNext()) out[static_cast<int>(rs[0].value().toLong())] += static_cast<int>(rs[1].value().toLong());
        }
        KELMAR::CloseDatabase(d);
        return out;
    }
    // The wizard run to its end on the source; the message that ended it and the rows left ticked.
    std::string runImport(const std::string& path, std::vector<int>* ticked = nullptr) {
        auto& w = wizard(0, path);
        w.CmdNext.click();
        w.CmdNext.click();
        ui.answerMsgBox("は削除します。よろしいですか？", forms::vbOK);
        ui.answerMsgBox("", forms::vbOK);
        w.CmdOK.click();
        EXPECT_TRUE(ui.pending().empty());
        if (ticked)
            for (int r = 1; r <= w.vaSpread1.MaxRows(); ++r)
                if (w.vaSpread1.GetText(1, r) != "0") ticked->push_back(static_cast<int>(dao::vbVal(w.vaSpread1.GetText(6, r))));
        w.Unload();
        return ui.lastMessage();
    }
    std::string archive_;
};

TEST_F(ImportBatchTest, ARunWritesItsMasterInOneCommitNotOneACase) {
    openFile(8);
    Sou_jirei::CreateT01Database(master(8));
    // Each commit writes the master's journal first and then the master: a run of journal writes
    // after another file's is one commit.
    dao::releaseIdleConnections();
    int commits = 0;
    bool inJournal = false;
    dao::faults::setWriteHook([&](const std::string& path, long long) {
        const bool journal = path.ends_with("SO_T01.MDB-journal");
        if (journal && !inJournal) ++commits;
        inJournal = journal;
    });
    const std::string message = runImport(source("A"));
    dao::faults::setWriteHook(nullptr);
    dao::releaseIdleConnections();
    EXPECT_NE(message.find("完了しました。"), std::string::npos) << message;
    EXPECT_EQ(storedCases(8).size(), 5u);
    EXPECT_EQ(commits, 1) << "five cases, one commit";
}

TEST_F(ImportBatchTest, TheCasesBeforeAQuestionAreCommittedBeforeItIsAsked) {
    openFile(8);
    runImport(source("A"));
    // Case 4 alone stays, so the second run asks about it after storing cases 1 to 3.
    {
        dao::Database d;
        ASSERT_TRUE(KELMAR::OpenDatabase(d, master(8)));
        for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル", "SS実数テーブル", "SS文字テーブル"})
            d.execute(std::string("DELETE FROM ") + t + " WHERE 管理番号 <> 4");
        KELMAR::CloseDatabase(d);
    }
    long seenAtTheQuestion = -1;
    auto& w = wizard(0, source("B"));
    w.CmdNext.click();
    w.CmdNext.click();
    ui.answerMsgBox("は削除します。", forms::vbOK);
    ui.onModal("msg1", [&](forms::Form& f) {
        seenAtTheQuestion = committedCases(master(8));
        static_cast<msg1&>(f).Command1[0].click();
    });
    ui.answerMsgBox("完了しました。", forms::vbOK);
    w.CmdOK.click();
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(seenAtTheQuestion, 4) << "cases 1 to 3 and the case asked about are in the file while the user decides";
    EXPECT_EQ(committedCases(master(8)), 5);
}

TEST_F(ImportBatchTest, ARefusedCommitStoresItsCasesAgainOneByOneUpToTheFirstThatCannotBe) {
    openFile(8);
    runImport(source("W"));
    const auto whole = storedCases(8);
    ASSERT_EQ(whole.size(), 5u);
    const int rowsOfACase = whole.begin()->second;

    struct Case {
        std::set<int> refused;  // commits refused, by number
        int stored;             // cases then in the master
    };
    const Case cases[] = {
        {{1}, 5},     // the run's commit refused: each case again with a commit of its own
        {{1, 4}, 2},  // and the third of those refused too: the run stops there
    };
    int number = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE("refused " + std::to_string(c.refused.size()));
        openFile(++number);
        Sou_jirei::CreateT01Database(master(number));
        const std::string path = source("R" + std::to_string(number));
        g_commits = 0;
        g_refused = c.refused;
        dao::setWriteGuard(&refuseSomeCommits);
        std::vector<int> ticked;
        const std::string message = runImport(path, &ticked);
        dao::setWriteGuard(nullptr);
        const auto stored = storedCases(number);
        EXPECT_EQ(static_cast<int>(stored.size()), c.stored) << message;
        for (const auto& [no, rows] : stored) EXPECT_EQ(rows, rowsOfACase) << "a stored case is whole: " << no;
        if (c.stored == 5) {
            EXPECT_NE(message.find("完了しました。"), std::string::npos) << message;
            EXPECT_TRUE(ticked.empty());
            EXPECT_FALSE(fs::exists(path)) << "every case committed: the source goes to the trash";
        } else {
            EXPECT_NE(message.find("「港区－3」を保存できませんでした。"), std::string::npos) << message;
            EXPECT_NE(message.find(kRefusal), std::string::npos) << message;
            EXPECT_NE(message.find("処理を中止しました。2件の事例を保存しました。"), std::string::npos) << message;
            EXPECT_EQ(ticked, (std::vector<int>{3, 4, 5})) << "the cases not stored stay ticked";
            EXPECT_TRUE(fs::exists(path));
        }
    }
}

TEST_F(ImportBatchTest, ValueRowsAlreadyThereAreChangedInPlaceAndTheOthersKept) {
    openFile(8);
    Sou_jirei::CreateT01Database(master(8));
    // Rows of case 2 left without their case (no main row), and after a first run rows of case 3
    // changed and added by hand.
    {
        dao::Database d;
        ASSERT_TRUE(KELMAR::OpenDatabase(d, master(8)));
        d.execute("INSERT INTO 実数テーブル VALUES ('港区', 2, 'SO_T01_1', 7, 1), ('港区', 2, 'SO_T01_1', 190, 5)");
        d.execute("INSERT INTO 文字テーブル VALUES ('港区', 2, 'SO_T01_1', 91, 'old')");
        KELMAR::CloseDatabase(d);
    }
    EXPECT_NE(runImport(source("A")).find("完了しました。"), std::string::npos);
    EXPECT_EQ(card(master(8), "港区", 2, 7), 50002) << "a row left over is changed like an existing case's";
    EXPECT_EQ(cardText(master(8), "港区", 2, 91), "LOG2");
    EXPECT_EQ(card(master(8), "港区", 2, 190), 5) << "a value the line does not carry stays";
    {
        dao::Database d;
        ASSERT_TRUE(KELMAR::OpenDatabase(d, master(8)));
        d.execute("UPDATE 実数テーブル SET 値 = 1 WHERE 管理番号 = 3 AND コントロール番号 = 7");
        d.execute("UPDATE SS実数テーブル SET 値 = 9 WHERE 管理番号 = 3");
        d.execute("INSERT INTO 実数テーブル VALUES ('港区', 3, 'SO_T01_1', 190, 6)");
        KELMAR::CloseDatabase(d);
    }
    const auto before = storedCases(8);
    auto& w = wizard(0, source("B"));
    w.CmdNext.click();
    w.CmdNext.click();
    ui.answerMsgBox("は削除します。", forms::vbOK);
    ui.onModal("msg1", [](forms::Form& f) { static_cast<msg1&>(f).Command1[2].click(); });  // すべて上書き
    ui.answerMsgBox("完了しました。", forms::vbOK);
    w.CmdOK.click();
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(card(master(8), "港区", 3, 7), 50003);
    EXPECT_EQ(grid(master(8), "港区", 3, "SO_T01_1", 1, 2), 0) << "the factor grid (empty in the line) is written again";
    EXPECT_EQ(grid(master(8), "港区", 3, "SO_T01_1", 12, 5), 0);
    EXPECT_EQ(card(master(8), "港区", 3, 190), 6);
    EXPECT_EQ(storedCases(8), before) << "an overwrite changes the rows in place and adds none";
}

TEST_F(ImportBatchTest, AProgramKilledAnywhereInTheRunLeavesEachCaseWholeOrAsItWas) {
    // Case 3 is there with its main row alone: the run asks about it, and commits cases 1 and 2 first.
    const std::string path = source("K");
    auto fresh = [&] {
        dao::releaseIdleConnections();
        fs::remove(master(9));
        fs::remove(master(9) + "-journal");
        fs::remove_all(fileFolder(9) + "/.merovin-commits");
        openFile(9);
        Sou_jirei::CreateT01Database(master(9));
        dao::Database d;
        ASSERT_TRUE(KELMAR::OpenDatabase(d, master(9)));
        d.execute("INSERT INTO 主テーブル (管理名, 管理番号, 所在) VALUES ('港区', 3, '')");
        KELMAR::CloseDatabase(d);
        fs::copy_file(archive_, path, fs::copy_options::overwrite_existing);
        dao::releaseIdleConnections();
    };
    auto run = [&] {
        openFile(9);
        auto& w = wizard(0, path);
        w.CmdNext.click();
        w.CmdNext.click();
        ui.answerMsgBox("は削除します。", forms::vbOK);
        ui.onModal("msg1", [](forms::Form& f) { static_cast<msg1&>(f).Command1[0].click(); });
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
    };
    fresh();
    const auto measured = testing_support::RunChild(run);
    ASSERT_EQ(measured.exitCode, 0);
    const auto whole = storedCases(9);  // case 3 without the land's use, which it keeps as it had it
    ASSERT_EQ(whole.size(), 5u);
    std::vector<long long> points = testing_support::KillPoints(measured.writes, 6);
    for (long long at = std::max(1LL, measured.writes - 3); at <= measured.writes; ++at) points.push_back(at);
    std::set<int> counts;
    for (long long at : points) {
        fresh();
        const auto end = testing_support::RunChild(run, at);
        EXPECT_TRUE(end.killed) << "write " << at;
        KELMAR::RemoveStaleTemporaries();  // the next start
        const auto stored = storedCases(9);
        for (const auto& [no, rows] : stored)
            EXPECT_TRUE(rows == whole.at(no) || (no == 3 && rows == 0)) << "write " << at << ": case " << no << " has " << rows << " rows";
        EXPECT_EQ(stored.count(3), 1u) << "write " << at;
        EXPECT_TRUE(fs::exists(path)) << "write " << at << ": a run that did not finish keeps its source";
        counts.insert(static_cast<int>(stored.size()));
    }
    EXPECT_TRUE(counts.count(3)) << "some kills came after the commit before the question (cases 1, 2 and 3 there)";
}

class ImportBatchKindsTest : public ImportKindsTest {};

// Each reader (the three transaction masters and the rental master) holds its run in one write
// batch, and commits the cases before an overwrite question before it asks.
TEST_F(ImportBatchKindsTest, EveryKindCommitsItsRunOnceAndTheCasesBeforeAQuestionFirst) {
    fillFileA();
    const std::string archive = dir.file("src/A_SOUZOKU_2025.ptf");
    exportFileA(archive);
    const std::string rental = rentalSource();
    int number = 30;
    int copies = 0;
    // A first import trashes its source: each run takes a copy.
    auto sourceFor = [&](const ImportKind& k) {
        if (k.kindIndex != 0) return rental;
        const std::string path = dir.file("in/C" + std::to_string(++copies) + "_SOUZOKU_2025.ptf");
        fs::create_directories(dir.file("in"));
        fs::copy_file(archive, path, fs::copy_options::overwrite_existing);
        return path;
    };
    for (const ImportKind& k : kKinds) {
        SCOPED_TRACE(k.what);
        makeMaster(k, ++number);
        const std::string path = fileFolder(number) + "/" + k.database;
        dao::releaseIdleConnections();
        int commits = 0;
        bool inJournal = false;
        const std::string journal = std::string(k.database) + "-journal";
        dao::faults::setWriteHook([&](const std::string& written, long long) {
            const bool j = written.ends_with(journal);
            if (j && !inJournal) ++commits;
            inJournal = j;
        });
        const std::string message = runImport(k, sourceFor(k), number);
        dao::faults::setWriteHook(nullptr);
        dao::releaseIdleConnections();
        EXPECT_NE(message.find("完了しました。"), std::string::npos) << message;
        const auto whole = storedCases(k, number);
        const long cases = static_cast<long>(whole.size());
        ASSERT_GE(cases, 5);
        EXPECT_EQ(unticked_, cases);
        EXPECT_EQ(commits, 1) << cases << " cases, one commit";

        // Case 4 alone stays: the second run asks about it after storing cases 1 to 3.
        {
            dao::Database d;
            ASSERT_TRUE(KELMAR::OpenDatabase(d, path));
            for (const char* t : {k.mainTable, k.valueTables[0], k.valueTables[1]})
                d.execute(std::string("DELETE FROM ") + t + " WHERE " + k.keyNumber + " <> 4");
            KELMAR::CloseDatabase(d);
        }
        long seenAtTheQuestion = -1;
        int questions = 0;
        const std::string again = runImport(k, sourceFor(k), number, [&](forms::Form& f) {
            ++questions;
            seenAtTheQuestion = committedCases(path, k.mainTable);
            static_cast<msg1&>(f).Command1[0].click();  // 上書き
        });
        EXPECT_NE(again.find("完了しました。"), std::string::npos) << again;
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(seenAtTheQuestion, 4) << "cases 1 to 3 and the case asked about are in the file while the user decides";
        EXPECT_EQ(storedCases(k, number), whole) << "every case whole again";
    }
}
