// What a statement lets go of (a table of the file dropped or emptied, another file attached or
// vacuumed into) is refused outside a caller's transaction, whatever its spelling, unless a
// LettingGo says why; the file stays as it was. The ways: tests/data/file_replacing/program/sql_ways.h.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/file_replacing/program/sql_ways.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "support/temp_dir.h"

namespace {

struct LettingGoTest : ::testing::Test {
    testing_support::TempDir dir;
    std::string path = dir.file("SO_FILE.MDB"), other = dir.file("other.MDB");
    dao::Database db = make(path);

    static dao::Database make(const std::string& at) {
        dao::Database d = dao::Database::create(at);
        d.execute("CREATE TABLE 明細 (行番号 INTEGER, 内容 TEXT)");
        for (int k = 1; k <= 3; ++k) d.execute("INSERT INTO 明細 (行番号, 内容) VALUES (?, ?)", {k, std::string("入力した行")});
        return d;
    }
    static std::string rows(dao::Database& d) {
        std::string out;
        auto rs = d.openRecordset("SELECT 行番号, 内容 FROM 明細 ORDER BY 行番号");
        for (; !rs.Eof(); rs.MoveNext()) out += rs["行番号"].value().toText() + ":" + rs["内容"].value().toText() + ";";
        return out;
    }
};

}  // namespace

TEST_F(LettingGoTest, EveryWayIsRefusedAndLeavesTheRowsAndTheOtherFile) {
    {
        dao::Database o = make(other);
    }
    const std::string before = rows(db);
    ASSERT_EQ(before, "1:入力した行;2:入力した行;3:入力した行;");
    for (const auto& way : sql_ways::ways()) {
        SCOPED_TRACE(way.name);
        try {
            way.run(db, other);
            ADD_FAILURE() << "not refused";
        } catch (const dao::DaoError& e) {
            // This engine knows no VACUUM INTO yet: it refuses it as a syntax error.
            if (std::string(way.name) != "vacuum into another file") EXPECT_EQ(e.number(), 3251) << e.description();
        }
        EXPECT_EQ(rows(db), before);
        dao::Database o = dao::Database::open(other);
        EXPECT_EQ(rows(o), before);
        db.execute("DROP TRIGGER IF EXISTS wipe");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("vacuumed.MDB")));
}

TEST_F(LettingGoTest, TheRefusalNamesTheTableAndWhy) {
    try {
        db.execute("DELETE FROM 明細");
        FAIL() << "not refused";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number(), 3251);
        EXPECT_NE(e.description().find("表「明細」の行をすべて削除する"), std::string::npos) << e.description();
        EXPECT_NE(e.description().find("ファイルはそのまま"), std::string::npos) << e.description();
    }
}

// Inside one transaction the old rows stay until the new ones are committed with them; a delete
// that picks rows, a temporary table, and what a LettingGo allows are what they always were.
TEST_F(LettingGoTest, WhatKeepsTheOldUntilTheNewIsWholeRuns) {
    db.beginTrans();
    db.execute("DELETE FROM 明細");
    sql_ways::refill(db);
    db.commitTrans();
    EXPECT_EQ(rows(db), "1:新しい行;2:新しい行;3:新しい行;");

    EXPECT_EQ(db.execute("DELETE FROM 明細 WHERE 行番号 = 2"), 1);
    db.prepare("DELETE FROM 明細 WHERE 行番号 = ?").run();
    db.execute("CREATE TEMP TABLE 作業 (x INTEGER); DELETE FROM temp.作業; DROP TABLE temp.作業");
    EXPECT_EQ(rows(db), "1:新しい行;3:新しい行;");
    {
        dao::LettingGo go;
        db.execute("DELETE FROM 明細");
    }
    EXPECT_EQ(rows(db), "");
    EXPECT_THROW(db.execute("DELETE FROM 明細"), dao::DaoError);
}
