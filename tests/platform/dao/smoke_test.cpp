/*
 * Drives the database layer end to end on files in a temporary directory. One test creates an
 * indexed table, seeks a missing key, adds that row and seeks it again; the other fills a file,
 * encrypts it and reads the row back through the ordinary open call.
 */
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/security.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace dao;

TEST(DaoSmoke, CreateSeekAddNew) {
    testing_support::TempDir dir;
    auto db = Database::create(dir.file("a.mdb"));
    db.createTable({"実数テーブル",
                    {FieldDef::text("標準地番号", 20), FieldDef::of("頁番号", DataType::Integer),
                     FieldDef::of("値番号", DataType::Integer), FieldDef::of("値", DataType::Double)},
                    {{"IDX1", {"標準地番号", "頁番号", "値番号"}, true, true}}});
    auto rs = db.openTable("実数テーブル", "IDX1");
    rs.Seek("=", {"A-1", 1, 5});
    EXPECT_TRUE(rs.NoMatch());
    rs.AddNew();
    rs["標準地番号"] = "A-1";
    rs["頁番号"] = 1;
    rs["値番号"] = 5;
    rs["値"] = 12.5;
    rs.Update();
    // The row was stored as "A-1", so this hit also shows that a seek ignores case.
    rs.Seek("=", {"a-1", 1, 5});
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs["値"].toDouble(), 12.5);
}

TEST(DaoSmoke, EncryptedRoundTrip) {
    testing_support::TempDir dir;
    std::string p = dir.file("e.mdb");
    {
        auto db = Database::create(p);
        db.execute("CREATE TABLE t (a VARCHAR(10) COLLATE JAPANESE)");
        db.execute("INSERT INTO t VALUES (?)", {"秘密"});
    }
    // The inner scope has ended, so the Database that wrote the file is destroyed before
    // encryption.
    encryptDatabaseFile(p);
    EXPECT_FALSE(isPlainDatabaseFile(p));
    auto db = Database::open(p);
    auto rs = db.openRecordset("SELECT a FROM t");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["A"].toText(), "秘密");
}
