// The store dump the data tools are checked with sees every changed, added and removed row of
// every database of a folder, its sub-folders included, and tells Null from an empty text.
#include <gtest/gtest.h>

#include "platform/dao/database.h"
#include "support/store_dump.h"
#include "support/temp_dir.h"

namespace {

void makeTable(const std::string& path) {
    auto db = dao::Database::create(path);
    db.createTable({"文字テーブル", {dao::FieldDef::text("標準地番号", 30), dao::FieldDef::of("値番号", dao::DataType::Long),
                                     dao::FieldDef::text("値", 255)}, {}});
    db.execute("INSERT INTO 文字テーブル VALUES ('世田谷-1', 1, 'a'), ('世田谷-2', 1, ''), ('世田谷-3', 1, NULL)");
}

}  // namespace

TEST(StoreDump, EveryRowOfEveryDatabaseBeforeAndAfter) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "0001");
    makeTable(dir.file("SO_01.MDB"));
    makeTable((dir.path() / "0001" / "so_h1.mdb").string());
    const auto before = testing_support::dumpStore(dir.path());
    ASSERT_EQ(before.size(), 6u);
    EXPECT_EQ(testing_support::linesOf(before, "0001/so_h1.mdb", "文字テーブル").size(), 3u);
    EXPECT_TRUE(testing_support::storeChanges(before, testing_support::dumpStore(dir.path())).empty());

    {
        auto db = dao::Database::open((dir.path() / "0001" / "so_h1.mdb").string());
        db.execute("UPDATE 文字テーブル SET 値 = '' WHERE 標準地番号 = '世田谷-3'");
        db.execute("DELETE FROM 文字テーブル WHERE 標準地番号 = '世田谷-1'");
    }
    const auto c = testing_support::storeChanges(before, testing_support::dumpStore(dir.path()));
    ASSERT_EQ(c.removed.size(), 2u) << testing_support::describe(c);
    ASSERT_EQ(c.added.size(), 1u) << testing_support::describe(c);
    EXPECT_EQ(c.added[0], "0001/so_h1.mdb\t文字テーブル\t標準地番号=\"世田谷-3\"\t値番号=1\t値=\"\"");
    EXPECT_TRUE(testing_support::storeChanges(before, testing_support::dumpStore(dir.path(), {"0001/so_h1.mdb"}))
                    .added.empty());
}
