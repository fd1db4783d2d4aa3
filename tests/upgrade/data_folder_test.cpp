// The data-folder pass on a folder of older layouts and contents: every value accounted for, a
// second pass changing nothing, a fault at any step or a full disk leaving the folder byte for
// byte as it was, a later version refused, a damaged file named and left alone.
#include "upgrade/data_upgrades.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "cases/case_layouts.h"
#include "core/base/settings.h"
#include "platform/dao/database.h"
#include "store/creator.h"
#include "store/layouts.h"
#include "support/disk_full.h"
#include "support/temp_dir.h"
#include "upgrade/folder_work.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

dao::Database createOld(const std::string& path) { return dao::Database::create(path, dao::CreateOptions{true, false}); }

void addLandValue(dao::Database& db, const char* table, const std::string& land, double number, const dao::Variant& v) {
    db.execute(std::string("INSERT INTO ") + table + " (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {land, number, v});
}

class DataFolderUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Title page of an early layout: a head with two fields only.
        {
            auto db = createOld(file("SO_01.MDB"));
            db.execute("CREATE TABLE 主テーブル (頁番号 DOUBLE, タイトル VARCHAR(40) COLLATE JAPANESE)");
            db.execute("CREATE TABLE 実数テーブル (頁番号 DOUBLE, 値番号 DOUBLE, 値 DOUBLE)");
            db.execute("INSERT INTO 主テーブル VALUES (1, '令和の評価')");
            db.execute("INSERT INTO 実数テーブル VALUES (1, 3, 7.5)");
        }
        // The cost-method page before its rate value: lands with and without what the rate needs.
        {
            auto db = store::createDatabase(file("SO_05.MDB"), store::pageDatabase(store::PageVariant::C));
            db = dao::Database::open(file("SO_05.MDB"));
            for (const char* land : {"A-1", "A-2", "A-3", "A-4"})
                db.execute("INSERT INTO 主テーブル (標準地番号) VALUES (?)", {std::string(land)});
            addLandValue(db, "実数テーブル", "A-1", 14, 300.0);
            addLandValue(db, "実数テーブル", "A-1", 15, 200.0);
            addLandValue(db, "実数テーブル", "A-2", 14, 0.0);  // nothing to divide by
            addLandValue(db, "実数テーブル", "A-2", 15, 50.0);
            addLandValue(db, "実数テーブル", "A-2", 27, 12.0);
            addLandValue(db, "実数テーブル", "A-3", 14, 100.0);  // value 15 is 0
            addLandValue(db, "実数テーブル", "A-3", 15, 0.0);
            addLandValue(db, "実数テーブル", "A-3", 27, 9.0);
            // A-4 has no values at all.
        }
        // Two memo boxes that became one.
        {
            store::createDatabase(file("SO_15.MDB"), store::pageDatabase(store::PageVariant::A));
            auto db = dao::Database::open(file("SO_15.MDB"));
            for (const char* land : {"A-1", "A-2"})
                db.execute("INSERT INTO 主テーブル (標準地番号) VALUES (?)", {std::string(land)});
            addLandValue(db, "メモテーブル", "A-1", 1, std::string("前の段"));
            addLandValue(db, "メモテーブル", "A-1", 2, std::string("後の段"));
        }
        {
            store::createDatabase(file("SO_H1.MDB"), store::pageDatabase(store::PageVariant::D));
            auto db = dao::Database::open(file("SO_H1.MDB"));
            db.execute("INSERT INTO 主テーブル (標準地番号) VALUES ('A-1')");
            addLandValue(db, "メモテーブル", "A-1", 6, std::string("左"));
            addLandValue(db, "メモテーブル", "A-1", 7, std::string("右"));
        }
        // Settings without the text table of later versions.
        {
            auto db = createOld(file("SO_SET01.MDB"));
            db.execute("CREATE TABLE 実数テーブル (頁番号 DOUBLE, 値番号 DOUBLE, 値 DOUBLE)");
            db.execute("INSERT INTO 実数テーブル VALUES (1, 2, 1)");
        }
        // Development cases with the old lot-number field, old gas words and the old sediment term.
        {
            auto db = createOld(file("Qv_SO_Z01.MDB"));
            db.execute("CREATE TABLE 造成１ (管理１ VARCHAR(40) COLLATE JAPANESE, 管理２ DOUBLE, 地番 VARCHAR(30) COLLATE JAPANESE, "
                       "ガス VARCHAR(20) COLLATE JAPANESE, 地域地区1 VARCHAR(20) COLLATE JAPANESE, 地域地区2 VARCHAR(20) COLLATE JAPANESE, "
                       "地域地区3 VARCHAR(20) COLLATE JAPANESE, 地域地区4 VARCHAR(20) COLLATE JAPANESE)");
            db.execute("CREATE TABLE 造成３ (管理１ VARCHAR(40) COLLATE JAPANESE, 管理２ DOUBLE, 頁番号 DOUBLE, 値番号 DOUBLE, 値 DOUBLE)");
            db.execute("INSERT INTO 造成１ VALUES ('Z', 1, '12番3', '都市ガス（中圧）', '土砂災警区域（特別）', '第一種', NULL, '')");
            db.execute("INSERT INTO 造成１ VALUES ('Z', 2, '4番', 'プロパン', '', '', '', '')");
            db.execute("INSERT INTO 造成３ VALUES ('Z', 1, 2, 20, 2)");
            db.execute("INSERT INTO 造成３ VALUES ('Z', 2, 2, 21, 2)");
        }
        // Rental cases with free words for the utilities.
        {
            auto db = createOld(file("SO_S05.MDB"));
            db.execute("CREATE TABLE 賃貸事例１ (管理１ VARCHAR(40) COLLATE JAPANESE, 管理２ DOUBLE, 水道 VARCHAR(10) COLLATE JAPANESE, "
                       "ガス VARCHAR(10) COLLATE JAPANESE, 下水道 VARCHAR(10) COLLATE JAPANESE)");
            db.execute("CREATE TABLE 賃貸事例３ (管理１ VARCHAR(40) COLLATE JAPANESE, 管理２ DOUBLE, 頁番号 DOUBLE, 値番号 DOUBLE, 値 DOUBLE)");
            db.execute("INSERT INTO 賃貸事例１ VALUES ('R', 1, '公営', '無', '')");
            db.execute("INSERT INTO 賃貸事例１ VALUES ('R', 2, NULL, 'プロパン', '有')");
            db.execute("INSERT INTO 賃貸事例３ VALUES ('R', 1, 1, 24, 3)");
            db.execute("INSERT INTO 賃貸事例３ VALUES ('R', 1, 1, 25, 0)");
        }
        // A transaction card store and a comparison table with the old terms.
        {
            auto db = createOld(file("SO_T01.MDB"));
            db.execute("CREATE TABLE 文字テーブル (管理名 VARCHAR(50) COLLATE JAPANESE, 管理番号 DOUBLE, フォーム名 VARCHAR(50) COLLATE JAPANESE, "
                       "コントロール番号 DOUBLE, 値 VARCHAR(100) COLLATE JAPANESE)");
            db.execute("INSERT INTO 文字テーブル VALUES ('T', 1, 'SO_T01_1', 68, '土砂災警区域')");
            db.execute("INSERT INTO 文字テーブル VALUES ('T', 1, 'SO_T01_1', 69, '土砂災警区域')");
            db.execute("INSERT INTO 文字テーブル VALUES ('T', 1, 'SO_T01_1', 71, '建ぺい率（法定）')");
        }
        {
            auto db = createOld(file("SO_HJN.MDB"));
            db.execute("CREATE TABLE 比準表 (行 DOUBLE, 項目 VARCHAR(40) COLLATE JAPANESE, 説明 LONGTEXT COLLATE JAPANESE)");
            db.execute("INSERT INTO 比準表 VALUES (1, '建ぺい率（法定）', '建ぺい率')");
            db.execute("INSERT INTO 比準表 VALUES (2, '建ぺい率（法定）の上限', NULL)");
            db.execute("INSERT INTO 比準表 VALUES (3, '建ぺい率', NULL)");
        }
        // A page outside the rebuild list, and a text file.
        store::createDatabase(file("SO_07.MDB"), store::pageDatabase(store::PageVariant::A));
        writeFile(dir.path() / "memo.txt", "not a database");
        dao::releaseIdleConnections();
    }

    std::string file(const std::string& name) const { return dir.file(name); }

    std::map<std::string, std::string> bytes() const {
        dao::releaseIdleConnections();
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(dir.path()))
            out[e.path().filename().string()] =
                e.is_directory() ? "<dir>" : std::to_string(std::hash<std::string>{}(readFile(e.path())));
        return out;
    }

    upgrade::FolderUpgradeResult run(const std::function<void(const std::string&, int, int)>& progress = {}) {
        auto r = upgrade::UpgradeValuationFolder(dir.str(), 1, progress);
        dao::releaseIdleConnections();
        return r;
    }

    std::string stamp(const std::string& section) const {
        return QvGlobal::ReadIni(section, "Ver", file("SouzoFile.ini"));
    }

    static dao::Variant value(const std::string& path, const std::string& sql, const std::vector<dao::Variant>& p = {}) {
        auto db = dao::Database::open(path);
        auto rs = db.openRecordset(sql, p);
        if (rs.Eof()) return dao::Variant();
        return rs[0].value();
    }

    TempDir dir;
};

}  // namespace

TEST_F(DataFolderUpgradeTest, AnOldFolderIsBroughtToTheCurrentLayoutsAndContents) {
    const auto r = run();
    ASSERT_FALSE(r.failed) << r.message;
    EXPECT_FALSE(r.refused);
    EXPECT_TRUE(r.changed);
    EXPECT_TRUE(r.damaged.empty()) << upgrade::ResultMessage(r);
    const std::string version = upgrade::ProgramStamp();

    // Title page: every field of today's head, the old values kept.
    {
        auto db = dao::Database::open(file("SO_01.MDB"));
        EXPECT_EQ(db.table("主テーブル").fields.size(), 26u);
        auto rs = db.openRecordset("SELECT タイトル, 評価条件2 FROM 主テーブル WHERE 頁番号 = 1");
        EXPECT_EQ(rs["タイトル"].toText(), "令和の評価");
        EXPECT_TRUE(rs["評価条件2"].value().isNull());
        EXPECT_EQ(value(file("SO_01.MDB"), "SELECT 値 FROM 実数テーブル WHERE 値番号 = 3").toDouble(), 7.5);
    }
    EXPECT_EQ(stamp("SO_01.MDB"), version);

    // Rates: 200 / 300 = 0.667 -> 66.7; no divisor or no part keeps what was there.
    const std::string rate = "SELECT 値 FROM 実数テーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = 27";
    EXPECT_DOUBLE_EQ(value(file("SO_05.MDB"), rate, {std::string("A-1")}).toDouble(), 66.7);
    EXPECT_DOUBLE_EQ(value(file("SO_05.MDB"), rate, {std::string("A-2")}).toDouble(), 12.0);
    EXPECT_DOUBLE_EQ(value(file("SO_05.MDB"), rate, {std::string("A-3")}).toDouble(), 9.0);
    EXPECT_TRUE(value(file("SO_05.MDB"), rate, {std::string("A-4")}).isEmpty());  // no row
    EXPECT_EQ(stamp("SO_05.MDB"), version);

    // Memo joins; a land without memos gets the line break alone on SO_15, the texts of no other land.
    const std::string memo = "SELECT 値 FROM メモテーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?";
    EXPECT_EQ(value(file("SO_15.MDB"), memo, {std::string("A-1"), 1.0}).toText(), "前の段\r\n後の段");
    EXPECT_EQ(value(file("SO_15.MDB"), memo, {std::string("A-1"), 2.0}).toText(), "後の段");
    EXPECT_EQ(value(file("SO_15.MDB"), memo, {std::string("A-2"), 1.0}).toText(), "\r\n");
    EXPECT_EQ(value(file("SO_H1.MDB"), memo, {std::string("A-1"), 6.0}).toText(), "左右");

    // Settings text table added, the old rows kept.
    {
        auto db = dao::Database::open(file("SO_SET01.MDB"));
        EXPECT_TRUE(db.hasTable("文字テーブル"));
        EXPECT_EQ(value(file("SO_SET01.MDB"), "SELECT 値 FROM 実数テーブル WHERE 値番号 = 2").toDouble(), 1.0);
    }

    // Development cases: print location added, the lot numbers kept, gas and sediment words mapped.
    {
        const std::string z = file("Qv_SO_Z01.MDB");
        auto db = dao::Database::open(z);
        bool print = false, lot = false;
        for (const auto& f : db.table("造成１").fields) {
            print = print || f.name == "印刷用所在";
            lot = lot || f.name == "地番";
        }
        EXPECT_TRUE(print);
        EXPECT_TRUE(lot);
        EXPECT_EQ(value(z, "SELECT 地番 FROM 造成１ WHERE 管理２ = 1").toText(), "12番3");
        EXPECT_EQ(value(z, "SELECT ガス FROM 造成１ WHERE 管理２ = 1").toText(), "有");
        EXPECT_EQ(value(z, "SELECT ガス FROM 造成１ WHERE 管理２ = 2").toText(), "プロパン");
        EXPECT_EQ(value(z, "SELECT 地域地区1 FROM 造成１ WHERE 管理２ = 1").toText(), "土砂災害警戒区域");
        EXPECT_EQ(value(z, "SELECT 値 FROM 造成３ WHERE 値番号 = 20").toDouble(), 1.0);
        EXPECT_EQ(value(z, "SELECT 値 FROM 造成３ WHERE 値番号 = 21").toDouble(), 2.0);
        EXPECT_EQ(stamp("Qv_SO_Z01.MDB"), version);
    }

    // Rental utilities: any word but 無 and the empty text is 有; Null stays Null.
    {
        const std::string s = file("SO_S05.MDB");
        EXPECT_EQ(value(s, "SELECT 水道 FROM 賃貸事例１ WHERE 管理２ = 1").toText(), "有");
        EXPECT_EQ(value(s, "SELECT ガス FROM 賃貸事例１ WHERE 管理２ = 1").toText(), "無");
        EXPECT_EQ(value(s, "SELECT 下水道 FROM 賃貸事例１ WHERE 管理２ = 1").toText(), "");
        EXPECT_TRUE(value(s, "SELECT 水道 FROM 賃貸事例１ WHERE 管理２ = 2").isNull());
        EXPECT_EQ(value(s, "SELECT ガス FROM 賃貸事例１ WHERE 管理２ = 2").toText(), "有");
        EXPECT_EQ(value(s, "SELECT 値 FROM 賃貸事例３ WHERE 値番号 = 24").toDouble(), 1.0);
        EXPECT_EQ(value(s, "SELECT 値 FROM 賃貸事例３ WHERE 値番号 = 25").toDouble(), 0.0);
        // Rebuilt into the current store with its rows.
        EXPECT_EQ(stamp("SO_S05.MDB"), version);
    }

    // Sediment term only in the named controls; building-coverage terms only as whole values.
    {
        const std::string t = file("SO_T01.MDB");
        const std::string q = "SELECT 値 FROM 文字テーブル WHERE コントロール番号 = ?";
        EXPECT_EQ(value(t, q, {68.0}).toText(), "土砂災害警戒区域");
        EXPECT_EQ(value(t, q, {69.0}).toText(), "土砂災警区域");
        EXPECT_EQ(value(t, q, {71.0}).toText(), "建蔽率（法定）");
        const std::string h = file("SO_HJN.MDB");
        EXPECT_EQ(value(h, "SELECT 項目 FROM 比準表 WHERE 行 = 1").toText(), "建蔽率（法定）");
        EXPECT_EQ(value(h, "SELECT 説明 FROM 比準表 WHERE 行 = 1").toText(), "建ぺい率");  // memo untouched
        EXPECT_EQ(value(h, "SELECT 項目 FROM 比準表 WHERE 行 = 2").toText(), "建ぺい率（法定）の上限");
        EXPECT_EQ(value(h, "SELECT 項目 FROM 比準表 WHERE 行 = 3").toText(), "建蔽率");
        EXPECT_EQ(stamp("SO_HJN.MDB"), "20180904");
        EXPECT_EQ(stamp("SO_T01.MDB"), "20191114");
    }
    // Nothing of the work is left in the folder.
    for (const auto& e : fs::directory_iterator(dir.path())) EXPECT_FALSE(e.is_directory()) << e.path();
}

TEST_F(DataFolderUpgradeTest, ASecondPassChangesNothing) {
    ASSERT_FALSE(run().failed);
    const auto after = bytes();
    const auto again = run();
    EXPECT_FALSE(again.failed) << again.message;
    EXPECT_FALSE(again.changed);
    EXPECT_EQ(bytes(), after);
}

TEST_F(DataFolderUpgradeTest, AFaultAtAnyStepLeavesTheFolderAsItWas) {
    std::vector<std::string> steps;
    run([&](const std::string& s, int, int) {
        if (!s.empty()) steps.push_back(s);
    });
    ASSERT_GT(steps.size(), 10u);
    for (const auto& faulty : steps) {
        // A fresh old folder for each fault.
        SCOPED_TRACE(faulty);
        dao::releaseIdleConnections();
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
        SetUp();
        const auto before = bytes();
        const auto r = run([&](const std::string& s, int, int) {
            if (s == faulty) throw std::runtime_error("故障");
        });
        EXPECT_TRUE(r.failed);
        EXPECT_EQ(bytes(), before);
    }
}

TEST_F(DataFolderUpgradeTest, AFullDiskLeavesTheFolderAsItWasAndSaysWhy) {
    const auto before = bytes();
    upgrade::FolderUpgradeResult r;
    {
        testing_support::DiskFull full(8 * 1024);
        r = run();
    }
    EXPECT_TRUE(r.failed);
    EXPECT_NE(r.message.find("元のまま"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find(".MDB"), std::string::npos) << r.message;
    EXPECT_EQ(bytes(), before);
}

TEST_F(DataFolderUpgradeTest, AFolderOfALaterVersionIsRefusedUntouched) {
    QvGlobal::WriteIni("SO_02.MDB", "Ver", file("SouzoFile.ini"), "99990101");
    const auto before = bytes();
    const auto r = run();
    EXPECT_TRUE(r.refused);
    EXPECT_NE(upgrade::ResultMessage(r).find("新しいバージョン"), std::string::npos);
    EXPECT_EQ(bytes(), before);
}

TEST_F(DataFolderUpgradeTest, ADamagedDatabaseIsNamedAndLeftWhileTheRestIsUpgraded) {
    writeFile(dir.path() / "SO_02.MDB", std::string(4096, 'x'));
    writeFile(dir.path() / "SO_16.MDB", std::string(4096, 'y'));
    const std::string damaged = readFile(dir.path() / "SO_02.MDB");
    const auto r = run();
    ASSERT_FALSE(r.failed) << r.message;
    ASSERT_EQ(r.damaged.size(), 2u);
    EXPECT_NE(upgrade::ResultMessage(r).find("SO_02.MDB"), std::string::npos);
    EXPECT_EQ(readFile(dir.path() / "SO_02.MDB"), damaged);
    EXPECT_EQ(stamp("SO_02.MDB"), "");
    EXPECT_EQ(stamp("SO_16.MDB"), "");
    EXPECT_EQ(stamp("SO_01.MDB"), upgrade::ProgramStamp());
}

TEST_F(DataFolderUpgradeTest, AFileAtItsThresholdIsNotRebuiltAndNamesMatchInAnyCase) {
    QvGlobal::WriteIni("SO_01.MDB", "Ver", file("SouzoFile.ini"), "20041207");
    fs::rename(file("SO_15.MDB"), file("so_15.mdb"));
    ASSERT_FALSE(run().failed);
    auto db = dao::Database::open(file("SO_01.MDB"));
    EXPECT_EQ(db.table("主テーブル").fields.size(), 2u);
    const std::string memo = "SELECT 値 FROM メモテーブル WHERE 標準地番号 = 'A-1' AND 値番号 = 1";
    EXPECT_EQ(value(file("so_15.mdb"), memo).toText(), "前の段\r\n後の段");
}

TEST_F(DataFolderUpgradeTest, AMemoJoinRunAgainWithoutItsStampDoesNotRepeatTheText) {
    ASSERT_FALSE(run().failed);
    KELMAR::JoinSO15Memo(dir.str(), 1, "99999999");
    KELMAR::JoinSOH1Memo(dir.str(), 1, "99999999");
    dao::releaseIdleConnections();
    const std::string memo = "SELECT 値 FROM メモテーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?";
    EXPECT_EQ(value(file("SO_15.MDB"), memo, {std::string("A-1"), 1.0}).toText(), "前の段\r\n後の段");
    EXPECT_EQ(value(file("SO_15.MDB"), memo, {std::string("A-2"), 1.0}).toText(), "\r\n");
    EXPECT_EQ(value(file("SO_H1.MDB"), memo, {std::string("A-1"), 6.0}).toText(), "左右");
}

// The case files of an older program lack the value index the condition dialog's pick lists read
// through: the pass makes it (values untouched), a new case file has it from its creation, and a
// second pass finds nothing to do.
TEST(CaseValueIndex, TheUpgradeGivesTheCaseFilesTheirValueIndexOnce) {
    TempDir dir;
    {
        auto db = createOld(dir.file("SO_T01.MDB"));
        db.execute("CREATE TABLE 主テーブル (管理名 VARCHAR(50) COLLATE JAPANESE, 管理番号 DOUBLE)");
        db.execute("CREATE TABLE 文字テーブル (管理名 VARCHAR(50) COLLATE JAPANESE, 管理番号 DOUBLE, "
                   "フォーム名 VARCHAR(50) COLLATE JAPANESE, コントロール番号 DOUBLE, 値 VARCHAR(100) COLLATE JAPANESE)");
        db.execute("INSERT INTO 主テーブル VALUES ('A', 1)");
        db.execute("INSERT INTO 文字テーブル VALUES ('A', 1, 'SO_T01_1', 23, '中央区')");
    }
    {
        auto db = createOld(dir.file("SO_S05.MDB"));
        db.execute("CREATE TABLE 賃貸事例２ (管理１ VARCHAR(40) COLLATE JAPANESE, 管理２ DOUBLE, 頁番号 DOUBLE, "
                   "値番号 DOUBLE, 値 DOUBLE)");
        db.execute("INSERT INTO 賃貸事例２ VALUES ('R', 1, 1, 3, 101)");
    }
    // A page file of the same value shape without a case key is no case file.
    store::createDatabase(dir.file("SO_07.MDB"), store::pageDatabase(store::PageVariant::A));
    dao::releaseIdleConnections();
    auto indexes = [&](const char* name) {
        auto db = dao::Database::open(dir.file(name));
        std::vector<std::string> out;
        for (auto rs = db.openRecordset("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE '%値検索' "
                                        "ORDER BY name");
             !rs.Eof(); rs.MoveNext())
            out.push_back(rs[0].toText());
        return out;
    };
    const auto pagesBefore = indexes("SO_07.MDB");
    auto r = upgrade::UpgradeValuationFolder(dir.str(), 1);
    dao::releaseIdleConnections();
    ASSERT_FALSE(r.failed) << r.message;
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(indexes("SO_T01.MDB"), std::vector<std::string>{"文字テーブル_値検索"});
    // The rental file is rebuilt to today's layout on the way: both value tables.
    EXPECT_EQ(indexes("SO_S05.MDB"), (std::vector<std::string>{"賃貸事例２_値検索", "賃貸事例３_値検索"}));
    EXPECT_EQ(indexes("SO_07.MDB"), pagesBefore);
    // The pick lists' lookups read through it.
    {
        auto db = dao::Database::open(dir.file("SO_T01.MDB"));
        std::string plan;
        for (auto rs = db.openRecordset("EXPLAIN QUERY PLAN SELECT 値 FROM 文字テーブル WHERE フォーム名 = ? AND "
                                        "コントロール番号 = ? GROUP BY 値 ORDER BY 値",
                                        {std::string("SO_T01_1"), 23.0});
             !rs.Eof(); rs.MoveNext())
            plan += rs[3].toText() + "\n";
        EXPECT_NE(plan.find("値検索"), std::string::npos) << plan;
        EXPECT_TRUE(db.table("文字テーブル").indexes.empty());  // no Jet index of the table
    }
    {
        auto db = dao::Database::open(dir.file("SO_T01.MDB"));
        auto rs = db.openRecordset("SELECT 値 FROM 文字テーブル WHERE フォーム名 = 'SO_T01_1' AND コントロール番号 = 23");
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs[0].toText(), "中央区");
    }
    r = upgrade::UpgradeValuationFolder(dir.str(), 1);
    dao::releaseIdleConnections();
    EXPECT_FALSE(r.changed);
    // A case file made today carries the index from the start.
    {
        auto db = store::createDatabase(dir.file("SO_T02.MDB"), cases::transactionDatabase(2));
    }
    dao::releaseIdleConnections();
    EXPECT_EQ(indexes("SO_T02.MDB").size(), 5u);  // 実数, 文字, メモ and the two grid tables
    {
        auto db = dao::Database::open(dir.file("SO_T02.MDB"));
        EXPECT_FALSE(store::lacksValueLookupIndexes(db));
    }
}

// A folder an older version last saved (its data version "MDB" 20140100): brought forward whole, it
// says the running version, as its files' stamps do; with a database left as it was (damaged) it
// keeps the version it had, and a later pass over the folder changes nothing.
TEST_F(DataFolderUpgradeTest, AFolderBroughtForwardWholeSaysItsVersion) {
    struct Case {
        const char* what;
        bool damaged;
    };
    for (const Case& c : {Case{"every file upgraded", false}, Case{"a damaged file left", true}}) {
        SCOPED_TRACE(c.what);
        dao::releaseIdleConnections();
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
        SetUp();
        QvGlobal::WriteIni("MDB", "Ver", file("SouzoFile.ini"), "20140100");
        if (c.damaged) writeFile(dir.path() / "SO_16.MDB", std::string(4096, 'y'));
        const auto r = run();
        ASSERT_FALSE(r.failed) << r.message;
        EXPECT_EQ(stamp("SO_01.MDB"), upgrade::ProgramStamp());
        EXPECT_EQ(stamp("MDB"), c.damaged ? "20140100" : upgrade::ProgramStamp());
        const auto after = bytes();
        EXPECT_FALSE(run().changed);
        EXPECT_EQ(bytes(), after);
    }
}
