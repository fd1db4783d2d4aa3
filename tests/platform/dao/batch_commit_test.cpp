// A write batch over several files lands in all of them or in none: a commit that fails in one file
// (a full disk) puts back the files committed before it; a program killed during the commit leaves
// a record that the next open of a file of the folder (or the next start) plays back; a unit of
// saves across the files (one case and its companion file) is kept or taken back as one.
#include "platform/dao/busy_wait.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/faults.h"
#include "support/fault_run.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

using namespace dao;
using testing_support::TempDir;

namespace {

void makeFile(const std::string& path) {
    auto db = Database::create(path, {.encrypted = true});
    db.createTable({"主テーブル", {FieldDef::text("番号", 20), FieldDef::of("値", DataType::Memo)}, {{"IDX1", {"番号"}, true, true}}});
    db.execute("INSERT INTO 主テーブル VALUES ('old', 'はじめ')");
}

long long count(const std::string& path, const std::string& like = "%") {
    auto db = Database::open(path);
    auto rs = db.openRecordset("SELECT COUNT(*) FROM 主テーブル WHERE 番号 LIKE ?", {like});
    return rs[0].value().toLong();
}

// A case (`n` of them) of one row in A and a large one in B, the companion file.
void saveCases(const std::string& a, const std::string& b, int from, int n) {
    for (int i = from; i < from + n; ++i) {
        BatchUnit unit;
        {
            auto db = Database::open(a);
            db.beginTrans();
            db.execute("INSERT INTO 主テーブル VALUES (?, 'x')", {"c" + std::to_string(i)});
            db.commitTrans();
        }
        {
            auto db = Database::open(b);
            db.beginTrans();
            db.execute("INSERT INTO 主テーブル VALUES (?, ?)", {"c" + std::to_string(i), std::string(20000, 'y')});
            db.commitTrans();
        }
        unit.keep();
    }
}

// `n` cases saved as one batch, committed.
void commitCases(const std::string& a, const std::string& b, int n) {
    WriteBatch batch;
    saveCases(a, b, 0, n);
    batch.commit();
}

}  // namespace

// With the room running out at any point, the batch's commit leaves both files as they were or
// both with every case; the failure names the file it happened in.
TEST(BatchCommit, AFullDiskInTheSecondFileTakesBackTheFirst) {
    int bothOld = 0, bothNew = 0;
    bool failedInB = false;
    for (long long room = 20000; room <= 400000; room += 20000) {
        TempDir dir;
        const std::string a = dir.file("SO_T01.MDB"), b = dir.file("SO_T01_DENTAKU.MDB");
        makeFile(a);
        makeFile(b);
        std::string failure;
        {
            testing_support::FullDisk disk(room);
            try {
                WriteBatch batch;
                saveCases(a, b, 0, 8);
                batch.commit();
            } catch (const DaoError& e) {
                failure = e.what();
                failedInB = failedInB || e.item() == b;
            }
        }
        SCOPED_TRACE("room " + std::to_string(room) + ": " + failure);
        const long long na = count(a, "c%"), nb = count(b, "c%");
        EXPECT_EQ(na, nb) << "a case lands in both files or in neither";
        EXPECT_TRUE(na == 0 || na == 8);
        if (na == 0) {
            ++bothOld;
            EXPECT_FALSE(failure.empty()) << "nothing landed: said so";
        } else {
            ++bothNew;
            EXPECT_TRUE(failure.empty());
        }
        EXPECT_EQ(count(a, "old"), 1);
        EXPECT_EQ(count(b, "old"), 1);
        for (const auto& f : {a, b}) {
            auto db = Database::open(f);
            EXPECT_TRUE(db.integrityCheck().empty());
        }
        EXPECT_FALSE(std::filesystem::exists(dir.file(".merovin-commits")));
    }
    EXPECT_GT(bothOld, 0);
    EXPECT_GT(bothNew, 0);
    EXPECT_TRUE(failedInB) << "some rooms let the first file commit and not the second";
}

// Killed at any write of the batch, the next open of either file finds both as they were or both
// with every case.
TEST(BatchCommit, AProgramKilledDuringTheCommitIsTakenBackAtTheNextOpen) {
    auto run = [](const std::string& a, const std::string& b) { commitCases(a, b, 6); };
    long long writes = 0;
    {
        TempDir dir;
        makeFile(dir.file("A.MDB"));
        makeFile(dir.file("B.MDB"));
        writes = testing_support::RunChild([&] { run(dir.file("A.MDB"), dir.file("B.MDB")); }).writes;
        ASSERT_EQ(count(dir.file("A.MDB"), "c%"), 6);
    }
    ASSERT_GT(writes, 4);
    int takenBack = 0;
    for (long long at : testing_support::KillPoints(writes, 12)) {
        for (bool openA : {true, false}) {
            TempDir dir;
            const std::string a = dir.file("A.MDB"), b = dir.file("B.MDB");
            makeFile(a);
            makeFile(b);
            ASSERT_TRUE(testing_support::RunChild([&] { run(a, b); }, at).killed) << at;
            const bool recorded = std::filesystem::exists(dir.file(".merovin-commits"));

            // The next open of one file of the folder, whichever comes first.
            const long long first = count(openA ? a : b, "c%");
            const long long second = count(openA ? b : a, "c%");
            EXPECT_EQ(first, second) << "write " << at;
            EXPECT_TRUE(first == 0 || first == 6) << "write " << at;
            EXPECT_FALSE(std::filesystem::exists(dir.file(".merovin-commits")));
            if (recorded && first == 0) ++takenBack;
            for (const auto& f : {a, b}) {
                auto db = Database::open(f);
                EXPECT_TRUE(db.integrityCheck().empty());
            }
        }
    }
    EXPECT_GT(takenBack, 0) << "some kills fell between the two files' commits";
}

// Killed between the two files' commits: a program that had a file open may not commit into it
// over the record, and the start's pass over the folders puts both files back.
TEST(BatchCommit, TheStartPlaysBackARecordLeftByAKilledProgram) {
    auto run = [](const std::string& a, const std::string& b) {
        WriteBatch batch;
        saveCases(a, b, 0, 4);
        batch.commit();
    };
    long long writes = 0;
    {
        TempDir probe;
        makeFile(probe.file("A.MDB"));
        makeFile(probe.file("B.MDB"));
        writes = testing_support::RunChild([&] { run(probe.file("A.MDB"), probe.file("B.MDB")); }).writes;
    }
    auto rows = [](Database& db) { return db.openRecordset("SELECT COUNT(*) FROM 主テーブル WHERE 番号 LIKE 'c%'")[0].value().toLong(); };
    int found = 0;
    for (long long at = writes; at >= 1 && found == 0; --at) {
        TempDir dir;
        const std::string a = dir.file("A.MDB"), b = dir.file("B.MDB");
        makeFile(a);
        makeFile(b);
        // Open before the kill: these see the files as the killed program left them.
        Database heldA = Database::open(a), heldB = Database::open(b);
        ASSERT_TRUE(testing_support::RunChild([&] { run(a, b); }, at).killed);
        if (!std::filesystem::exists(dir.file(".merovin-commits"))) continue;
        if (rows(heldA) + rows(heldB) != 4) continue;  // not between the two commits
        ++found;
        int refused = 0;
        try {
            heldA.execute("INSERT INTO 主テーブル VALUES ('other', 'x')");
        } catch (const DaoError& e) {
            refused = e.number();
        }
        EXPECT_EQ(refused, err::Locked) << "no commit over a file the record will put back";
        EXPECT_EQ(recoverInterruptedCommits(dir.str()), 1);
        EXPECT_EQ(rows(heldA), 0);
        EXPECT_EQ(rows(heldB), 0);
        EXPECT_FALSE(std::filesystem::exists(dir.file(".merovin-commits")));
        heldA.execute("INSERT INTO 主テーブル VALUES ('other', 'x')");
        EXPECT_EQ(count(a, "other"), 1);
        for (Database* db : {&heldA, &heldB}) EXPECT_TRUE(db->integrityCheck().empty());
    }
    EXPECT_EQ(found, 1) << "a kill between the commits leaves one file committed and a record";
}

// A unit that fails takes back its writes in every file; the units before it stay and commit.
TEST(BatchCommit, AUnitThatFailsTakesBackItsWritesInEveryFile) {
    TempDir dir;
    const std::string a = dir.file("A.MDB"), b = dir.file("B.MDB");
    makeFile(a);
    makeFile(b);
    {
        WriteBatch batch;
        saveCases(a, b, 0, 2);
        try {
            BatchUnit unit;
            {
                auto db = Database::open(a);
                db.beginTrans();
                db.execute("UPDATE 主テーブル SET 値 = 'changed' WHERE 番号 = 'old'");
                db.execute("INSERT INTO 主テーブル VALUES ('bad', 'x')");
                db.commitTrans();
            }
            {
                auto db = Database::open(b);
                db.execute("INSERT INTO 主テーブル VALUES ('bad', 'x')");  // no transaction of its own
                // The companion write fails: the case is undone in both files.
                db.execute("INSERT INTO 主テーブル VALUES ('old', 'x')");
            }
            unit.keep();
        } catch (const DaoError& e) {
            EXPECT_EQ(e.number(), err::DuplicateKey);
        }
        saveCases(a, b, 2, 1);
        batch.commit();
    }
    EXPECT_EQ(count(a, "c%"), 3);
    EXPECT_EQ(count(b, "c%"), 3);
    EXPECT_EQ(count(a, "bad"), 0);
    EXPECT_EQ(count(b, "bad"), 0);
    auto db = Database::open(a);
    auto rs = db.openRecordset("SELECT 値 FROM 主テーブル WHERE 番号 = 'old'");
    EXPECT_EQ(rs[0].value().toText(), "はじめ");
}

namespace batch_commit_reader {

// The second commit of a batch is refused, and a reader of another thread (another window of the
// program) holds the file that committed first from just before, until the test lets it go.
int g_commits = 0;
std::string g_first;
std::promise<void>* g_reading = nullptr;
std::shared_future<void> g_letGo;
std::thread g_reader;

std::string refuseTheSecond(const std::string& path) {
    if (++g_commits == 1) {
        g_first = path;
        return {};
    }
    std::promise<void> reading;
    g_reading = &reading;
    g_reader = std::thread([first = g_first] {
        ReadScope scope;
        auto db = Database::open(first);
        db.openRecordset("SELECT COUNT(*) FROM 主テーブル");
        g_reading->set_value();
        g_letGo.wait();
    });
    reading.get_future().wait();
    return "保存できません。";
}

}  // namespace batch_commit_reader

// The second file's commit fails while another reader holds the first file, already committed, so
// that it cannot be put back at once: the batch says it is not taken back yet, its record stays
// and holds the file, and the next open of a file of the folder, once the reader let go, puts it
// back, so the batch is in neither file.
TEST(BatchCommit, AFileThatCannotBeTakenBackAtOnceIsTakenBackAtTheNextOpen) {
    TempDir dir;
    const std::string a = dir.file("SO_T01.MDB"), b = dir.file("SO_T01_DENTAKU.MDB");
    makeFile(a);
    makeFile(b);
    releaseIdleConnections();
    std::promise<void> letGo;
    batch_commit_reader::g_letGo = letGo.get_future().share();
    batch_commit_reader::g_commits = 0;
    std::string failure;
    {
        const BusyWait shortWait(50);
        setWriteGuard(&batch_commit_reader::refuseTheSecond);
        try {
            WriteBatch batch;
            saveCases(a, b, 0, 3);
            batch.commit();
        } catch (const DaoError& e) {
            failure = e.description();
        }
        setWriteGuard(nullptr);
    }
    const std::string first = batch_commit_reader::g_first;
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(failure.find("ファイル '" + first + "' にまとめて保存していた内容も取り消しました"), std::string::npos)
        << "told it was taken back: " << failure;
    letGo.set_value();
    batch_commit_reader::g_reader.join();
    releaseIdleConnections();
    EXPECT_EQ(count(a, "c%"), 0);
    EXPECT_EQ(count(b, "c%"), 0);
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::is_empty(dir.file(".merovin-commits"), ec) || ec) << "a record is left";
    auto db = Database::open(first);
    EXPECT_EQ(db.integrityCheck(), std::vector<std::string>{});
}

// The data folder becomes read-only at any write of a batch over two files (another program, or
// the disk, takes it so as the record is written or a file commits): whatever the batch's failure
// says was not saved, or was taken back, is not in the file at the moment it says so, the file's
// bytes alone (a copy another member takes then) holding none of it and no journal standing hot
// beside it; a file it says is not taken back yet is at the next open.
TEST(BatchCommit, WhatAFailedBatchSaysItTookBackIsOutOfTheFileWhenItSaysSo) {
    auto run = [](const std::string& a, const std::string& b) { commitCases(a, b, 3); };
    long long writes = 0;
    {
        TempDir probe;
        makeFile(probe.file("SO_T01.MDB"));
        makeFile(probe.file("SO_T01_DENTAKU.MDB"));
        releaseIdleConnections();
        faults::setWriteHook([](const std::string&, long long) {});
        run(probe.file("SO_T01.MDB"), probe.file("SO_T01_DENTAKU.MDB"));
        writes = faults::writeCount();
        faults::setWriteHook(nullptr);
    }
    ASSERT_GT(writes, 4);
    auto hotBeside = [](const std::string& f) {
        const int fd = ::open((f + "-journal").c_str(), O_RDONLY | O_NOFOLLOW);
        if (fd < 0) return false;
        char first = 0;
        const bool hot = ::pread(fd, &first, 1, 0) == 1 && first != 0;
        ::close(fd);
        return hot;
    };
    int failedAfterACommit = 0;
    for (long long at = 1; at <= writes; ++at) {
        SCOPED_TRACE("read-only from write " + std::to_string(at));
        TempDir dir;
        const std::string data = dir.file("data");
        std::filesystem::create_directories(data);
        const std::string a = data + "/SO_T01.MDB", b = data + "/SO_T01_DENTAKU.MDB";
        makeFile(a);
        makeFile(b);
        releaseIdleConnections();
        std::optional<testing_support::ReadOnlyFolder> readOnly;
        faults::setWriteHook([&](const std::string&, long long n) {
            if (n == at && !readOnly) readOnly.emplace(data);
        });
        std::string failure;
        try {
            run(a, b);
        } catch (const DaoError& e) {
            failure = e.description();
        }
        faults::setWriteHook(nullptr);
        if (readOnly && !readOnly->effective()) GTEST_SKIP() << "a folder cannot be made read-only here";
        if (failure.empty()) continue;
        EXPECT_EQ(failure.find("見つかりません"), std::string::npos) << "a file that is there told as not found: " << failure;
        // What the failure says of each file, as it stands now (the folder still read-only).
        for (const std::string& f : {a, b}) {
            SCOPED_TRACE(f + ": " + failure);
            const bool notYet = failure.find("ファイル '" + f + "' にまとめて保存した内容を取り消そうとしましたが") != std::string::npos;
            if (notYet) continue;
            EXPECT_FALSE(hotBeside(f)) << "a journal of the batch left hot beside the file";
            const std::string copy = dir.file("copy.MDB");
            testing_support::writeFile(copy, testing_support::readFile(f));
            EXPECT_EQ(count(copy, "c%"), 0) << "the file's bytes hold what the batch's failure says is not saved";
            releaseIdleConnections();
            std::filesystem::remove(copy);
            ++failedAfterACommit;
        }
        readOnly.reset();
        releaseIdleConnections();
        EXPECT_EQ(count(a, "c%"), count(b, "c%"));
        EXPECT_EQ(count(a, "c%"), 0);
        for (const auto& f : {a, b}) EXPECT_TRUE(Database::open(f).integrityCheck().empty());
        releaseIdleConnections();
    }
    EXPECT_GT(failedAfterACommit, 0);
}

namespace batch_commit_failures {

// How a file of the batch fails: a write of the disk that fails (at any write of the run), or its
// commit refused (as another program's tool or an unfinished batch refuses it).
std::string g_refusedFile;
std::string refuseOne(const std::string& path) { return path == g_refusedFile ? "保存できません。" : std::string(); }

constexpr int kRun = 4;

// A file whose rows "p0" … "p3" lie on pages of their own: each case changes one, so that every
// case writes pages the file had before the batch (kept in its journal as it goes).
void makeRunFile(const std::string& path) {
    makeFile(path);
    auto db = Database::open(path);
    for (int i = 0; i < kRun; ++i) db.execute("INSERT INTO 主テーブル VALUES (?, ?)", {"p" + std::to_string(i), std::string(3000, 'p')});
}

// Case `i`: a row added in each file and the file's row "p<i>" changed, as one unit.
void saveCase(const std::string& a, const std::string& b, int i) {
    BatchUnit unit;
    for (const std::string& f : {a, b}) {
        auto db = Database::open(f);
        db.beginTrans();
        db.execute("INSERT INTO 主テーブル VALUES (?, 'x')", {"c" + std::to_string(i)});
        db.execute("UPDATE 主テーブル SET 値 = ? WHERE 番号 = ?", {std::string(3000, 'q'), "p" + std::to_string(i)});
        db.commitTrans();
    }
    unit.keep();
}

// The cases in the file, by number: "0 2" holds cases 0 and 2.
std::string casesIn(const std::string& path) {
    std::string out;
    auto db = Database::open(path);
    for (auto rs = db.openRecordset("SELECT 番号 FROM 主テーブル WHERE 番号 LIKE 'c%' ORDER BY 番号"); !rs.Eof(); rs.MoveNext())
        out += (out.empty() ? "" : " ") + rs[0].value().toText().substr(1);
    return out;
}

// A run of kRun cases in one batch, each case one unit over both files, a failed case said and the
// run going on as a run of saves does: every failure said, in order, with the case it came at
// (kRun: the batch's commit).
std::vector<std::pair<int, std::string>> runCases(const std::string& a, const std::string& b) {
    std::vector<std::pair<int, std::string>> said;
    try {
        WriteBatch batch;
        for (int i = 0; i < kRun; ++i) {
            try {
                saveCase(a, b, i);
            } catch (const DaoError& e) {
                said.emplace_back(i, e.description());
                // As the batch holds the files when the failure is said (the message box waits).
                const std::string inA = casesIn(a), inB = casesIn(b);
                EXPECT_EQ(inA, inB) << "said while a case stands in one file of the batch and not in the other: " << e.description();
            }
        }
        batch.commit();
    } catch (const DaoError& e) {
        said.emplace_back(kRun, e.description());
    }
    return said;
}

// Every case stands in both files or in neither; a case saved before the first failure (told saved
// as the run went on) and missing now is said, naming each file it was taken from. Whether one was.
bool checkRun(const std::string& a, const std::string& b, const std::vector<std::pair<int, std::string>>& said) {
    std::string words;
    for (const auto& [at, s] : said) words += "[case " + std::to_string(at) + "] " + s + "\n";
    SCOPED_TRACE(words);
    releaseIdleConnections();
    const std::string inA = casesIn(a), inB = casesIn(b);
    EXPECT_EQ(inA, inB) << "a case stands in one file and not in the other";
    for (const std::string& f : {a, b}) {
        EXPECT_EQ(count(f, "old"), 1);
        EXPECT_TRUE(Database::open(f).integrityCheck().empty());
    }
    const int firstFailure = said.empty() ? kRun + 1 : said.front().first;
    bool lost = false;
    for (int i = 0; i < std::min(firstFailure, kRun); ++i) {
        if (inA.find(std::to_string(i)) != std::string::npos) continue;
        lost = true;
        for (const std::string& f : {a, b})
            EXPECT_NE(words.find(f), std::string::npos) << "case " << i << " taken back unsaid of " << f;
    }
    if (said.empty()) {
        EXPECT_EQ(inA, "0 1 2 3") << "told nothing, yet a case is missing";
    }
    const std::filesystem::path records = std::filesystem::path(a).parent_path() / ".merovin-commits";
    std::error_code ec;
    EXPECT_TRUE(!std::filesystem::exists(records, ec) || std::filesystem::is_empty(records, ec)) << "a record is left";
    return lost;
}

}  // namespace batch_commit_failures

// A run of cases over two files (one batch, a unit of both files a case) met by a failure at any
// file: a write of the disk failing at any write of the run (which ends that file's transaction and
// what the batch held in it), or either file's commit refused. Every case stands in both files or
// in neither, and whatever a file lost of cases saved before the failure is said, naming the file.
TEST(BatchCommit, AFailureAtAnyFileOfABatchLeavesEveryCaseInBothFilesOrInNeither) {
    using batch_commit_failures::checkRun;
    using batch_commit_failures::kRun;
    using batch_commit_failures::runCases;
    // The two files as each run finds them, made once.
    TempDir made;
    batch_commit_failures::makeRunFile(made.file("A.MDB"));
    batch_commit_failures::makeRunFile(made.file("B.MDB"));
    releaseIdleConnections();
    const std::string madeA = testing_support::readFile(made.file("A.MDB")), madeB = testing_support::readFile(made.file("B.MDB"));
    auto fixture = [&](const TempDir& dir) {
        testing_support::writeFile(dir.file("A.MDB"), madeA);
        testing_support::writeFile(dir.file("B.MDB"), madeB);
    };
    long long writes = 0;
    {
        TempDir probe;
        fixture(probe);
        faults::setWriteHook([](const std::string&, long long) {});
        EXPECT_TRUE(runCases(probe.file("A.MDB"), probe.file("B.MDB")).empty());
        writes = faults::writeCount();
        faults::setWriteHook(nullptr);
    }
    ASSERT_GT(writes, 4);
    int lostBeforeTheFailure = 0;
    for (long long at = 1; at <= writes; ++at) {
        SCOPED_TRACE("a write failing at write " + std::to_string(at));
        TempDir dir;
        const std::string a = dir.file("A.MDB"), b = dir.file("B.MDB");
        fixture(dir);
        faults::setWriteHook([](const std::string&, long long) {});
        faults::failWriteAt(at);
        const auto said = runCases(a, b);
        faults::failWriteAt(std::nullopt);
        faults::setWriteHook(nullptr);
        lostBeforeTheFailure += checkRun(a, b, said);
    }
    EXPECT_GT(lostBeforeTheFailure, 0) << "no failure fell where a file held cases saved before it";
    // One save into each file in one batch (no unit): both rows or neither, at any write.
    for (long long at = 1;; ++at) {
        SCOPED_TRACE("one save into each file, a write failing at write " + std::to_string(at));
        TempDir dir;
        const std::string a = dir.file("A.MDB"), b = dir.file("B.MDB");
        fixture(dir);
        faults::setWriteHook([](const std::string&, long long) {});
        faults::failWriteAt(at);
        std::string said;
        try {
            WriteBatch batch;
            for (const std::string& f : {a, b}) {
                auto db = Database::open(f);
                db.beginTrans();
                db.execute("UPDATE 主テーブル SET 値 = ? WHERE 番号 = 'p0'", {std::string(3000, 'q')});
                db.execute("INSERT INTO 主テーブル VALUES ('c0', 'x')");
                db.commitTrans();
            }
            batch.commit();
        } catch (const DaoError& e) {
            said = e.description();
        }
        faults::failWriteAt(std::nullopt);
        const long long made = faults::writeCount();
        faults::setWriteHook(nullptr);
        releaseIdleConnections();
        EXPECT_EQ(batch_commit_failures::casesIn(a), batch_commit_failures::casesIn(b)) << said;
        // A failure in the second file says what became of the first one's save.
        if (said.find(b) != std::string::npos) EXPECT_NE(said.find(a), std::string::npos) << said;
        if (made < at) break;  // the last write of a whole save has failed
    }
    // Another program holding either file's write lock past the wait: the case, and the run's cases
    // saved before the file was met, are in neither file.
    for (const bool holdB : {false, true}) {
        SCOPED_TRACE(std::string("another program holds ") + (holdB ? "B" : "A"));
        TempDir dir;
        const std::string a = dir.file("A.MDB"), b = dir.file("B.MDB");
        fixture(dir);
        const BusyWait shortWait(50);
        std::vector<std::pair<int, std::string>> said;
        {
            std::optional<WriteHold> other;
            try {
                WriteBatch batch;
                for (int i = 0; i < kRun; ++i) {
                    if (i == 2) other.emplace(holdB ? b : a);  // met from the third case on
                    try {
                        batch_commit_failures::saveCase(a, b, i);
                    } catch (const DaoError& e) {
                        said.emplace_back(i, e.description());
                    }
                }
                other.reset();
                batch.commit();
            } catch (const DaoError& e) {
                said.emplace_back(kRun, e.description());
            }
        }
        ASSERT_FALSE(said.empty());
        checkRun(a, b, said);
    }
    for (const char* refused : {"A.MDB", "B.MDB"}) {
        SCOPED_TRACE(std::string("the commit of ") + refused + " refused");
        TempDir dir;
        const std::string a = dir.file("A.MDB"), b = dir.file("B.MDB");
        fixture(dir);
        batch_commit_failures::g_refusedFile = dir.file(refused);
        setWriteGuard(&batch_commit_failures::refuseOne);
        const auto said = runCases(a, b);
        setWriteGuard(nullptr);
        EXPECT_FALSE(said.empty()) << "a refused commit said nothing";
        EXPECT_TRUE(checkRun(a, b, said));
    }
}
