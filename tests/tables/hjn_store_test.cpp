// The comparison-table store: whole tables written and read back, stale rows removed, keys with
// quotes, deletes that touch only their own table, and the lists of names.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/context.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "support/temp_dir.h"
#include "tables/hjn_store.h"

namespace {

// Writes comparison tables to a database file in a temporary folder and checks them both through
// the store's own functions and by direct SQL on the three tables behind them. The fixture builds
// tables with predictable figures, so that a value read back shows which grade it came from.
// Direct counts catch leftover rows that a normal read might hide.
class HjnStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::openFile().CurrentFileFolder = dir.str() + "/";
    }
    void TearDown() override { core::resetContext(); }
    std::string path() const { return dir.file("SO_HJN.MDB"); }
    static T_sisan::HjnTable table(const tables::HjnKey& key, int n) {
        T_sisan::HjnTable t;
        t.key = key;
        t.category = 2;
        t.digits = 2;
        t.rounding = 3;
        t.resize(n);
        for (int i = 1; i <= n; ++i) {
            t.titles[i - 1] = std::to_string(i * 10);
            t.differentials[i - 1] = i * 1.5;
            // Each rate is the column grade's differential minus the row grade's: from grade 2 to
            // grade 5 it is 7.5 - 3.0 = 4.5. The sign flips when row and column are swapped, so a
            // transposed matrix would show.
            for (int j = 1; j <= n; ++j) t.setRate(i, j, (j - i) * 1.5);
        }
        return t;
    }
    // The query must name its result n. The database is opened for this one call and released on
    // return, so the count sees what the store has written to the file.
    long long count(const std::string& sql) {
        dao::Database db = dao::Database::open(path());
        auto rs = db.openRecordset(sql);
        return static_cast<long long>(rs["n"].toDouble());
    }
    testing_support::TempDir dir;
    tables::HjnKey key{"住宅地", "標準", "街路条件", "道路幅員", 1, 1};
};

TEST_F(HjnStoreTest, ATableComesBackAsItWasWritten) {
    EXPECT_FALSE(T_sisan::ReadHjnTable(path(), key)) << "no file: no table";
    T_sisan::WriteHjnTable(path(), table(key, 5));
    auto t = T_sisan::ReadHjnTable(path(), key);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->grades(), 5);
    EXPECT_EQ(t->matrixRows, 5);
    // Two more columns than grades: the editor keeps the title in column 1 and the differential in
    // column 2, so the rates start at column 3.
    EXPECT_EQ(t->matrixColumns, 7);
    EXPECT_EQ(t->category, 2);
    EXPECT_EQ(t->digits, 2);
    EXPECT_EQ(t->rounding, 3);
    EXPECT_EQ(t->titles[4], "50");
    EXPECT_DOUBLE_EQ(t->differentials[1], 3.0);
    EXPECT_DOUBLE_EQ(*t->rate(2, 5), 4.5);
    EXPECT_DOUBLE_EQ(t->key.zoneNumber, 1);
    // The rows a reader relies on: titles repeated in the cells, columns as editor columns.
    dao::Database db = dao::Database::open(path());
    // Column number 5 is an editor column and means grade 5 - 2 = 3, hence the column title 30;
    // row number 2 is simply grade 2.
    auto rs = db.openRecordset("SELECT 行タイトル, 列タイトル FROM 格差テーブル WHERE 行番号=2 AND 列番号=5");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["行タイトル"].toText(), "20");
    EXPECT_EQ(rs["列タイトル"].toText(), "30");
    EXPECT_FALSE(T_sisan::ReadHjnTable(path(), {"住宅地", "標準", "街路条件", "歩道（接面）"}));
}

TEST_F(HjnStoreTest, FewerGradesLeaveNoStaleRows) {
    T_sisan::WriteHjnTable(path(), table(key, 5));
    T_sisan::WriteHjnTable(path(), table(key, 3));
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM 見出しテーブル"), 3);
    // Three grades give 3 x 3 = 9 cells; rows left from the first write would bring the count up
    // to 25.
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM 格差テーブル"), 9);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM 格差テーブル WHERE 行番号 > 3 OR 列番号 > 5"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM 主テーブル"), 1);
    auto t = T_sisan::ReadHjnTable(path(), key);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->grades(), 3);
}

TEST_F(HjnStoreTest, QuotesInKeysAreValuesAndDeletesKeepOtherConditions) {
    tables::HjnKey quoted{"住宅地", "A'社", "環境条件", "規模", 1, 3};
    // Differs from the first key only in the condition and its number, so a delete that ignored
    // the condition would remove both tables.
    tables::HjnKey other{"住宅地", "A'社", "画地条件", "規模", 1, 5};
    T_sisan::WriteHjnTable(path(), table(quoted, 3));
    T_sisan::WriteHjnTable(path(), table(other, 2));
    ASSERT_TRUE(T_sisan::ReadHjnTable(path(), quoted));
    {
        // The inner block closes this connection before the store opens the file again.
        dao::Database db = dao::Database::open(path());
        T_sisan::DeleteHjnTable(db, quoted);
    }
    EXPECT_FALSE(T_sisan::ReadHjnTable(path(), quoted));
    auto kept = T_sisan::ReadHjnTable(path(), other);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->grades(), 2);
    // Only the 2 x 2 cells of the kept table remain; the nine of the deleted one are gone.
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM 格差テーブル"), 4);
    EXPECT_EQ(T_sisan::HjnSetNames(path()), std::vector<std::string>{"A'社"});
}

TEST_F(HjnStoreTest, ListsAreOrderedAndFiltered) {
    T_sisan::WriteHjnTable(path(), table({"商業地", "標準", "交通条件", "都心への距離", 2, 2}, 2));
    T_sisan::WriteHjnTable(path(), table({"住宅地", "独自", "街路条件", "道路幅員", 1, 1}, 2));
    T_sisan::WriteHjnTable(path(), table({"住宅地", "標準", "環境条件", "規模", 1, 3}, 2));
    T_sisan::WriteHjnTable(path(), table({"住宅地", "標準", "街路条件", "道路幅員", 1, 1}, 2));
    T_sisan::WriteHjnTable(path(), table({"住宅地", "", "街路条件", "車道", 1, 1}, 2));
    // Sorted by zone, then set name, then condition, and not in the order of writing: 商業地 was
    // written first and comes last.
    const auto all = T_sisan::ListHjnTables(path());
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0].key.item, "車道");  // 住宅地, empty set name first
    EXPECT_EQ(all[1].key.item, "道路幅員");
    EXPECT_EQ(all[1].key.setName, "標準");
    EXPECT_EQ(all[2].key.item, "規模");
    EXPECT_EQ(all[3].key.setName, "独自");
    EXPECT_EQ(all[4].key.zone, "商業地");
    EXPECT_EQ(T_sisan::ListHjnTables(path(), "住宅地", "標準").size(), 2u);
    // 標準 also has a table for 商業地, but under 交通条件, so one match is left.
    EXPECT_EQ(T_sisan::ListHjnTables(path(), "", "標準", "街路条件").size(), 1u);
    // 標準 is used by three tables and still listed once.
    EXPECT_EQ(T_sisan::HjnSetNames(path()), (std::vector<std::string>{"標準", "独自"}));
    EXPECT_EQ(T_sisan::HjnItemNames(path(), "住宅地", "標準", "").size(), 2u);
}

}  // namespace
