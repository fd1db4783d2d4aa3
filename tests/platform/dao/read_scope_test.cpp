#include "platform/dao/busy_wait.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <string>

using namespace dao;
using testing_support::TempDir;

namespace {

void makeSample(const std::string& path) {
    auto db = Database::create(path);
    db.createTable({"主テーブル", {FieldDef::text("標準地番号", 20), FieldDef::text("所在地", 40)},
                    {{"IDX1", {"標準地番号"}, true, true}}});
    db.execute("INSERT INTO 主テーブル VALUES (?, ?)", {"A-1", "東京都港区"});
}

// Another program on the file: the sqlite3 command-line tool (argument list, no shell, no wait for locks).
std::string otherProgram(const std::string& file, const std::string& sql) {
    int out[2];
    if (pipe(out) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        execlp("sqlite3", "sqlite3", file.c_str(), sql.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    std::array<char, 4096> buf;
    ssize_t n;
    while ((n = read(out[0], buf.data(), buf.size())) > 0) text.append(buf.data(), static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return text;
}

std::string placeOf(Database& db) {
    auto rs = db.openRecordset("SELECT 所在地 FROM 主テーブル WHERE 標準地番号 = 'A-1'");
    return rs.Eof() ? std::string() : rs[0].value().toText();
}

}  // namespace

// The files read in a scope keep one connection and one lock each: other programs wait for its end,
// and every later open of the file in the scope shares what the first one read.
TEST(ReadScope, FilesReadInAScopeShareOneLockUntilItsEnd) {
    TempDir dir;
    const std::string p = dir.file("SO_02.MDB");
    makeSample(p);
    {
        const ReadScope scope;
        {
            auto db = Database::open(p);
            EXPECT_TRUE(db.inReadScope());
            EXPECT_FALSE(db.inTransaction());
            EXPECT_EQ(placeOf(db), "東京都港区");
        }
        // Closed, yet held: another program's write is refused while the scope lives.
        EXPECT_NE(otherProgram(p, "UPDATE 主テーブル SET 所在地 = 'x';").find("locked"), std::string::npos);
        auto again = Database::open(dir.file("so_02.mdb"));  // any letter case names the same file
        auto rs = again.openTable("主テーブル", "IDX1");
        auto other = Database::open(p);
        other.close();  // a second database on the shared connection closes without harm to the first
        rs.Seek("=", {"A-1"});
        ASSERT_FALSE(rs.NoMatch());
        EXPECT_EQ(rs["所在地"].value().toText(), "東京都港区");
    }
    EXPECT_EQ(otherProgram(p, "UPDATE 主テーブル SET 所在地 = '大阪市'; SELECT 所在地 FROM 主テーブル;"), "大阪市\n");
    // A file changed by another program after the scope is read afresh by the next one.
    const ReadScope scope;
    auto db = Database::open(p);
    EXPECT_EQ(placeOf(db), "大阪市");
}

// Writes inside a scope are never held back to its end: a write through a held connection (a
// statement, a transaction, a recordset) ends the file's read first and commits as it would outside.
TEST(ReadScope, WritesInsideAScopeCommitAtOnce) {
    TempDir dir;
    const std::string p = dir.file("SO_03.MDB");
    makeSample(p);
    const ReadScope scope;
    auto db = Database::open(p);
    EXPECT_EQ(placeOf(db), "東京都港区");
    db.execute("UPDATE 主テーブル SET 所在地 = '横浜市'");
    EXPECT_FALSE(db.inReadScope());
    EXPECT_EQ(otherProgram(p, "SELECT 所在地 FROM 主テーブル;"), "横浜市\n");

    auto held = Database::open(dir.file("SO_03.MDB"));  // a fresh read of the file in the scope
    EXPECT_TRUE(held.inReadScope());
    EXPECT_EQ(placeOf(held), "横浜市");
    held.beginTrans();
    EXPECT_FALSE(held.inReadScope());
    held.execute("INSERT INTO 主テーブル VALUES ('A-2', '川崎市')");
    held.commitTrans();
    EXPECT_EQ(otherProgram(p, "SELECT count(*) FROM 主テーブル NOT INDEXED;"), "2\n");

    auto edit = Database::open(p);
    EXPECT_TRUE(edit.inReadScope());
    auto rs = edit.openTable("主テーブル", "IDX1");
    rs.Seek("=", {"A-2"});
    ASSERT_FALSE(rs.NoMatch());
    rs.Edit();
    rs["所在地"] = "相模原市";
    rs.Update();
    EXPECT_EQ(otherProgram(p, "SELECT 所在地 FROM 主テーブル NOT INDEXED ORDER BY rowid;"), "横浜市\n相模原市\n");
}

// A writer of the same thread on another connection, or an exclusive opener, is not kept waiting by
// the thread's own scope: the scope gives the file's lock up at once.
TEST(ReadScope, TheThreadsOwnWritersAreNotStoppedByItsScope) {
    // A wait for a lock would take the whole 5 s; a busy disk's commit takes a fraction of that.
    const BusyWait patient(5000);
    TempDir dir;
    const std::string p = dir.file("SO_T01.MDB");
    makeSample(p);
    auto writer = Database::open(p);  // opened before the scope, as a window keeps its file
    const ReadScope scope;
    auto reader = Database::open(p);
    EXPECT_TRUE(reader.inReadScope());
    EXPECT_EQ(placeOf(reader), "東京都港区");
    const auto t0 = std::chrono::steady_clock::now();
    writer.execute("UPDATE 主テーブル SET 所在地 = '千葉市'");
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(2000));
    EXPECT_FALSE(reader.inReadScope());
    EXPECT_EQ(placeOf(reader), "千葉市");
    reader.close();
    writer.close();

    auto read = Database::open(p);
    EXPECT_EQ(placeOf(read), "千葉市");
    read.close();
    auto exclusive = Database::open(p, {.exclusive = true});
    exclusive.execute("UPDATE 主テーブル SET 所在地 = '船橋市'");
    exclusive.close();
    auto after = Database::open(p);
    EXPECT_EQ(placeOf(after), "船橋市");
}

// A long run renews its locks: reads held longer than the limit end, and the file takes a new lock
// (and sees what another program saved meanwhile) at its next open in the scope.
TEST(ReadScope, RenewingEndsTheReadsHeldTooLong) {
    TempDir dir;
    const std::string p = dir.file("SO_01.MDB");
    makeSample(p);
    const ReadScope run;
    {
        auto db = Database::open(p);
        EXPECT_EQ(placeOf(db), "東京都港区");
    }
    ReadScope::renew(60000);  // held for less than a minute: kept
    EXPECT_NE(otherProgram(p, "UPDATE 主テーブル SET 所在地 = 'x';").find("locked"), std::string::npos);
    ReadScope::renew(0);
    EXPECT_EQ(otherProgram(p, "UPDATE 主テーブル SET 所在地 = '名古屋市';"), "");
    auto again = Database::open(p);
    EXPECT_TRUE(again.inReadScope());
    EXPECT_EQ(placeOf(again), "名古屋市");
}
