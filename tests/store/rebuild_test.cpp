// Re-creation of databases: into the current layout with nothing lost, the protection kept, the
// old file in place until the new one is checked, a damaged file named and left alone, and a
// folder as it was after a failure or a stop.
#include "store/rebuild.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/db/file_work.h"
#include "platform/dao/database.h"
#include "platform/dao/names.h"
#include "store/creator.h"
#include "store/layouts.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

class RebuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A page database of an older layout: its head lacks 整理番号, its 文字テーブル holds a
        // longer text than the layout's 255 characters allows, and it has a table and a field of
        // its own.
        {
            dao::Database db = dao::Database::create(file("SO_03.MDB"), dao::CreateOptions{true, false});
            db.execute("CREATE TABLE 主テーブル (標準地番号 VARCHAR(30) COLLATE JAPANESE, 旧項目 VARCHAR(10) COLLATE JAPANESE)");
            db.execute("CREATE TABLE 文字テーブル (標準地番号 VARCHAR(30) COLLATE JAPANESE, 頁番号 DOUBLE, 値番号 DOUBLE, "
                       "値 VARCHAR(300) COLLATE JAPANESE)");
            db.execute("CREATE TABLE 独自 (番号 INTEGER, 内容 LONGTEXT COLLATE JAPANESE)");
            db.beginTrans();
            db.execute("INSERT INTO 主テーブル VALUES ('A-1', '古い')");
            db.execute("INSERT INTO 主テーブル VALUES ('A-2', NULL)");
            db.execute("INSERT INTO 文字テーブル VALUES ('A-1', 1, 1, ?)", {std::string(280, 'x')});
            db.execute("INSERT INTO 独自 VALUES (7, '残す')");
            db.commitTrans();
        }
        // A plain database of a name the store does not lay out, and one in lower case.
        {
            dao::Database db = dao::Database::create(file("MST_900.MDB"));
            db.execute("CREATE TABLE マスタ (コード INTEGER, 内容 VARCHAR(20) COLLATE JAPANESE)");
            db.execute("CREATE UNIQUE INDEX [マスタ.IDX1.PK] ON マスタ (コード)");
            db.execute("INSERT INTO マスタ VALUES (1, '一')");
        }
        store::createDatabase(file("so_page.mdb"), store::pageNumberDatabase());
        writeFile(dir.path() / "memo.txt", "not a database");
    }

    std::string file(const std::string& name) const { return dir.file(name); }

    std::map<std::string, std::string> bytes() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(dir.path()))
            out[e.path().filename().string()] = e.is_directory() ? "<dir>" : readFile(e.path());
        return out;
    }

    static std::vector<std::string> fieldNames(dao::Database& db, const std::string& table) {
        std::vector<std::string> out;
        for (const auto& f : db.table(table).fields) out.push_back(f.name);
        return out;
    }

    TempDir dir;
};

}  // namespace

TEST_F(RebuildTest, AFolderIsRebuiltIntoTheCurrentLayoutsWithNothingLost) {
    const std::string textBefore = readFile(dir.path() / "memo.txt");
    std::vector<std::string> seen;
    const auto r = store::RebuildFolderDatabases(dir.str(), false, [&](int, int, const std::string& name) {
        if (!name.empty()) seen.push_back(name);
        return true;
    });
    ASSERT_FALSE(r.failed) << r.message;
    EXPECT_EQ(r.rebuilt, 3);
    EXPECT_TRUE(r.unreadable.empty());
    EXPECT_EQ(seen, (std::vector<std::string>{"MST_900.MDB", "SO_03.MDB", "so_page.mdb"}));
    EXPECT_EQ(readFile(dir.path() / "memo.txt"), textBefore);

    dao::Database page = dao::Database::open(file("SO_03.MDB"));
    EXPECT_TRUE(page.isEncrypted());
    // The layout's head, then the field of its own; every value table of the layout; its own table.
    EXPECT_EQ(fieldNames(page, "主テーブル"), (std::vector<std::string>{"整理番号", "標準地番号", "旧項目"}));
    for (const auto& t : store::valueTables()) EXPECT_TRUE(page.hasTable(t.name)) << t.name;
    EXPECT_TRUE(page.hasTable("独自"));
    {
        auto rs = page.openRecordset("SELECT * FROM 主テーブル ORDER BY 標準地番号");
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs["旧項目"].toText(), "古い");
        EXPECT_TRUE(rs["整理番号"].isNull());
        rs.MoveNext();
        EXPECT_EQ(rs["標準地番号"].toText(), "A-2");
    }
    EXPECT_EQ(page.openRecordset("SELECT 値 FROM 文字テーブル")["値"].toText(), std::string(280, 'x'));
    EXPECT_EQ(page.openRecordset("SELECT 内容 FROM 独自")["内容"].toText(), "残す");
    // The layout's index is there, so keys are unique again.
    page.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('A-1', 1, 1, 1)");
    EXPECT_ANY_THROW(page.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('A-1', 1, 1, 2)"));
    page.close();

    // A plain file stays plain; its own index is kept.
    EXPECT_TRUE(dao::isPlainDatabaseFile(file("MST_900.MDB")));
    dao::Database master = dao::Database::open(file("MST_900.MDB"));
    EXPECT_EQ(master.openRecordset("SELECT 内容 FROM マスタ WHERE コード = 1")["内容"].toText(), "一");
    EXPECT_ANY_THROW(master.execute("INSERT INTO マスタ VALUES (1, '重複')"));
    EXPECT_EQ(fs::directory_iterator(dir.path()) == fs::directory_iterator(), false);
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().rfind("bak_", 0), std::string::npos) << "no backup copy is left";
}

TEST_F(RebuildTest, TheProtectFlagEncryptsEveryNewFile) {
    const auto r = store::RebuildFolderDatabases(dir.str(), true);
    ASSERT_FALSE(r.failed) << r.message;
    for (const char* name : {"SO_03.MDB", "MST_900.MDB", "so_page.mdb"}) EXPECT_FALSE(dao::isPlainDatabaseFile(file(name))) << name;
    dao::Database master = dao::Database::open(file("MST_900.MDB"));
    EXPECT_EQ(master.openRecordset("SELECT Count(*) AS n FROM マスタ")["n"].toLong(), 1);
}

TEST_F(RebuildTest, ADamagedFileIsNamedAndLeftAloneWhileTheOthersAreRebuilt) {
    writeFile(dir.path() / "SO_05.MDB", std::string(8192, 'z'));
    const auto r = store::RebuildFolderDatabases(dir.str(), false);
    ASSERT_FALSE(r.failed) << r.message;
    EXPECT_EQ(r.rebuilt, 3);
    ASSERT_EQ(r.unreadable.size(), 1u);
    EXPECT_EQ(r.unreadable[0].file, "SO_05.MDB");
    EXPECT_NE(r.unreadable[0].message.find("SO_05.MDB"), std::string::npos);
    EXPECT_EQ(readFile(dir.path() / "SO_05.MDB"), std::string(8192, 'z'));
}

// Fault injection: an error raised in the middle of a folder, and a stop: the folder stays as it was.
TEST_F(RebuildTest, AnErrorOrAStopInTheMiddleLeavesTheFolderAsItWas) {
    const auto before = bytes();
    EXPECT_THROW(store::RebuildFolderDatabases(dir.str(), true,
                                               [](int done, int, const std::string&) {
                                                   if (done == 2) throw std::runtime_error("injected");
                                                   return true;
                                               }),
                 std::runtime_error);
    EXPECT_EQ(bytes(), before);
    const auto r = store::RebuildFolderDatabases(dir.str(), true, [](int done, int, const std::string&) { return done < 2; });
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.rebuilt, 0);
    EXPECT_EQ(bytes(), before);
    const auto gone = store::RebuildFolderDatabases((dir.path() / "gone").string(), false);
    EXPECT_TRUE(gone.failed);
    EXPECT_NE(gone.message.find("gone"), std::string::npos);
}

TEST_F(RebuildTest, OneDatabaseAtATime) {
    EXPECT_EQ(KELMAR::RebuildDatabase("", "SO_03.MDB", 0), 0);
    EXPECT_EQ(KELMAR::RebuildDatabase(dir.str(), "", 0), 0);
    EXPECT_EQ(KELMAR::RebuildDatabase(dir.str(), "NONE.MDB", 0), 0);
    EXPECT_EQ(KELMAR::RebuildDatabase(dir.str(), "MST_900.MDB", -1), -1);
    EXPECT_FALSE(dao::isPlainDatabaseFile(file("MST_900.MDB")));
    writeFile(dir.path() / "SO_05.MDB", "damaged");
    const auto before = bytes();
    try {
        KELMAR::RebuildDatabase(dir.str(), "SO_05.MDB", -1);
        FAIL() << "a damaged file cannot be rebuilt";
    } catch (const core::FileWorkError& e) {
        EXPECT_EQ(e.file(), "SO_05.MDB");
    }
    EXPECT_EQ(bytes(), before);
}

// The generic rebuild of one file re-creates the file's own tables and fields: nothing of the
// store's layout of that name is added, nothing the layout lacks is dropped.
TEST_F(RebuildTest, OneDatabaseKeepsItsOwnTablesAndFields) {
    ASSERT_EQ(KELMAR::RebuildDatabase(dir.str(), "SO_03.MDB", 0), -1);
    dao::Database db = dao::Database::open(file("SO_03.MDB"));
    EXPECT_EQ(db.tableNames(), (std::vector<std::string>{"主テーブル", "文字テーブル", "独自"}));
    std::vector<std::string> head;
    for (const auto& f : db.table("主テーブル").fields) head.push_back(f.name);
    EXPECT_EQ(head, (std::vector<std::string>{"標準地番号", "旧項目"}));
    EXPECT_EQ(db.openRecordset("SELECT 旧項目 FROM 主テーブル WHERE 標準地番号 = 'A-1'")["旧項目"].toText(), "古い");
    EXPECT_EQ(db.openRecordset("SELECT 内容 FROM 独自")["内容"].toText(), "残す");
    EXPECT_EQ(db.openRecordset("SELECT 値 FROM 文字テーブル")["値"].toText(), std::string(280, 'x'));
    EXPECT_TRUE(db.isEncrypted());
}

TEST(RebuildLayouts, FileNamesFindTheStoresLayouts) {
    struct Case {
        const char* file;
        bool known;
        const char* firstTable;
    };
    for (Case c : {Case{"SO_03.MDB", true, "主テーブル"}, Case{"so_h1.mdb", true, "主テーブル"},
                   Case{"SO_02.MDB", true, "主テーブル"}, Case{"SO_01.MDB", true, "主テーブル"}, Case{"SO_OPT_11_H.MDB", true, "主テーブル"},
                   Case{"SO_SET01.MDB", true, "実数テーブル"}, Case{"SO_FILE.MDB", true, "ファイル選択"},
                   Case{"SO_T02_DENTAKU.MDB", true, "文字テーブル"}, Case{"Qv_SO_S01_H.MDB", true, "主テーブル"},
                   Case{"SO_PAGE.MDB", true, "主テーブル"}, Case{"SO_MAP.MDB", true, "図形１"},
                   Case{"MST_001.MDB", false, ""}, Case{"SO_T01.MDB", false, ""}}) {
        store::DatabaseLayout layout;
        EXPECT_EQ(store::CurrentLayoutOfFile(c.file, layout), c.known) << c.file;
        if (c.known) EXPECT_EQ(layout.tables.front().name, c.firstTable) << c.file;
    }
}
