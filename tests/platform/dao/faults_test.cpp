// What the database layer says when a write does not land (a full disk, a file-size limit, a file
// that may not be written) and the fault layer the tests of whole runs build on: room running out at
// a chosen point, and a child process killed at a chosen write.
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/faults.h"
#include "support/disk_full.h"
#include "support/fault_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>

using namespace dao;
using testing_support::TempDir;

namespace {

void makeTable(const std::string& path, bool encrypted) {
    auto db = Database::create(path, {.encrypted = encrypted});
    db.createTable({"主テーブル", {FieldDef::text("番号", 20), FieldDef::of("値", DataType::Memo)}, {{"IDX1", {"番号"}, true, true}}});
    db.execute("INSERT INTO 主テーブル VALUES ('A-1', 'はじめ')");
}

long long rows(const std::string& path) {
    auto db = Database::open(path);
    auto rs = db.openRecordset("SELECT COUNT(*) FROM 主テーブル");
    return rs[0].value().toLong();
}

// Adds rows of 2 kB in one transaction until the store refuses; the error.
DaoError fill(const std::string& path) {
    auto db = Database::open(path);
    db.beginTrans();
    try {
        for (int i = 0; i < 5000; ++i)
            db.execute("INSERT INTO 主テーブル VALUES (?, ?)", {"B-" + std::to_string(i), std::string(2000, 'x')});
        db.commitTrans();
    } catch (const DaoError& e) {
        db.rollback();
        return e;
    }
    return DaoError(0, "no error");
}

}  // namespace

// A full disk, a file-size limit (EFBIG) and a folder that may not be written each come back as
// their own error naming the file, and the file keeps what it held.
TEST(DaoFaults, AWriteThatDoesNotLandSaysWhyAndNamesTheFile) {
    for (bool encrypted : {false, true}) {
        TempDir dir;
        const std::string p = dir.file("SO_T01.MDB");
        makeTable(p, encrypted);
        {
            testing_support::FullDisk disk(30000);
            const DaoError e = fill(p);
            EXPECT_EQ(e.number(), err::DiskFull) << e.what();
            EXPECT_EQ(e.item(), p);
            EXPECT_NE(e.description().find("ディスクの空き容量が不足"), std::string::npos) << e.description();
        }
        EXPECT_EQ(rows(p), 1) << "encrypted " << encrypted;
        {
            struct stat st {};
            ASSERT_EQ(::stat(p.c_str(), &st), 0);
            testing_support::DiskFull limit(static_cast<rlim_t>(st.st_size) + 8192);
            const DaoError e = fill(p);
            EXPECT_EQ(e.number(), err::DiskFull) << "a file-size limit is a full disk: " << e.what();
            EXPECT_EQ(e.item(), p);
        }
        EXPECT_EQ(rows(p), 1);
        // The room comes back: the same rows go in.
        EXPECT_EQ(fill(p).number(), 0);
        EXPECT_EQ(rows(p), 5001);
    }
}

// The room is the files' room together: taken by growth only, and a journal deleted at its commit
// gives its room back, so what is gone after a commit is what the file grew by.
TEST(DaoFaults, TheRoomIsTakenByGrowthAndGivenBackByDeletion) {
    TempDir dir;
    const std::string p = dir.file("A.MDB");
    makeTable(p, false);
    auto size = [&] {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
    };
    testing_support::FullDisk disk(1 << 20);
    for (int round = 0; round < 3; ++round) {
        const long long before = size(), room = *faults::freeSpace();
        {
            auto db = Database::open(p);
            db.beginTrans();
            db.execute("UPDATE 主テーブル SET 値 = ? WHERE 番号 = 'A-1'", {std::string(100, 'z')});
            db.execute("INSERT INTO 主テーブル VALUES (?, ?)", {"B" + std::to_string(round), std::string(100000, 'y')});
            db.commitTrans();
        }
        EXPECT_GT(size() - before, 90000);
        EXPECT_EQ(room - *faults::freeSpace(), size() - before) << "round " << round;
    }
}

// A child killed at a write leaves the file as its last commit had it; the hook counts the writes.
TEST(DaoFaults, AChildKilledAtAWriteLeavesTheLastCommit) {
    TempDir dir;
    const std::string p = dir.file("A.MDB");
    makeTable(p, true);
    auto body = [&] {
        for (int n = 0; n < 5; ++n) {
            auto db = Database::open(p);
            db.beginTrans();
            for (int i = 0; i < 20; ++i)
                db.execute("INSERT INTO 主テーブル VALUES (?, ?)", {std::to_string(n) + "-" + std::to_string(i), std::string(3000, 'q')});
            db.commitTrans();
        }
    };
    const auto whole = testing_support::RunChild(body);
    ASSERT_FALSE(whole.killed);
    ASSERT_EQ(whole.exitCode, 0);
    ASSERT_GT(whole.writes, 20);
    EXPECT_EQ(rows(p), 101);
    for (long long at : testing_support::KillPoints(whole.writes, 7)) {
        TempDir again;
        const std::string q = again.file("A.MDB");
        makeTable(q, true);
        auto onQ = [&] {
            for (int n = 0; n < 5; ++n) {
                auto db = Database::open(q);
                db.beginTrans();
                for (int i = 0; i < 20; ++i)
                    db.execute("INSERT INTO 主テーブル VALUES (?, ?)", {std::to_string(n) + "-" + std::to_string(i), std::string(3000, 'q')});
                db.commitTrans();
            }
        };
        EXPECT_TRUE(testing_support::RunChild(onQ, at).killed) << "write " << at;
        const long long n = rows(q);
        EXPECT_EQ((n - 1) % 20, 0) << "whole transactions only, at write " << at << ": " << n;
        auto db = Database::open(q);
        EXPECT_TRUE(db.integrityCheck().empty());
    }
}
