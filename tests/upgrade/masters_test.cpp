// Masters, case masters, sentences and factor-item tables brought forward: rows kept under the
// new layout, backups and other files never touched, gates and stamps deciding, every pass safe
// to run again, an unreadable master named and left alone.
#include "upgrade/data_upgrades.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "platform/dao/database.h"
#include "platform/dao/names.h"
#include "platform/forms/headless.h"
#include "store/factor_items.h"
#include "support/temp_dir.h"
#include "upgrade/folder_work.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// Takes a picture of one folder, mapping each entry's name to a hash of its bytes, or to "<dir>"
// for a directory. Two equal results mean no file was added, removed, renamed or changed in
// content. File times and the insides of subfolders are not compared.
std::map<std::string, std::string> folderBytes(const fs::path& dir) {
    // Connections kept idle are let go before the files are read as raw bytes, and since this sits
    // in the helper, callers need not do it for their snapshots.
    dao::releaseIdleConnections();
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out[e.path().filename().string()] = e.is_directory() ? "<dir>" : std::to_string(std::hash<std::string>{}(readFile(e.path())));
    return out;
}

// Opens the file afresh and goes through the table's field list, matching with dao::sameName
// instead of a plain string comparison.
bool hasField(const std::string& path, const std::string& table, const std::string& field) {
    auto db = dao::Database::open(path);
    for (const auto& f : db.table(table).fields)
        if (dao::sameName(f.name, field)) return true;
    return false;
}

class MasterUpgradeTest : public ::testing::Test {
protected:
    // The upgrade calls under test get no folder path, so they are steered through the shared
    // core::folders(). Each test therefore starts with those settings pointing at its own
    // temporary folders, with the master folder already filled.
    void SetUp() override {
        // The copy has to come before the assignments below; otherwise TearDown would put back the
        // temporary paths and later tests would inherit them.
        saved = core::folders();
        core::folders().MasterFolder = masterDir.str();
        core::folders().CaseMasterFolder = caseDir.str();
        core::folders().SentenceMasterFolder = sentenceDir.str();
        // An early free-text master: 内容 of 50 characters and a field of its own.
        for (const char* name : {"mst_002.MDB", "MST_003.MDB", "BakMST_004.MDB"}) {
            // All three files get the same table and rows, so only the name sets BakMST_004.MDB
            // apart from a master. The other two differ in letter case, which must not matter for
            // being picked up.
            auto db = dao::Database::create(masterDir.file(name));
            db.execute("CREATE TABLE 主テーブル (内容 VARCHAR(50) COLLATE JAPANESE, 旧メモ VARCHAR(10) COLLATE JAPANESE)");
            db.execute("INSERT INTO 主テーブル VALUES ('一', 'a')");
            db.execute("INSERT INTO 主テーブル VALUES ('二', NULL)");
        }
        // Shares the mst_ prefix but is no .MDB, so a pass that chose files by prefix alone would
        // stumble over it.
        writeFile(masterDir.path() / "mst_005.txt", "not a master");
        dao::releaseIdleConnections();
    }
    void TearDown() override {
        dao::releaseIdleConnections();
        core::folders() = saved;
    }
    // Each folder has its own SouzoFile.ini, with one section per database file name and the stamp
    // under "Ver". A file that was never stamped reads back as an empty string, which the tests
    // use as proof that it was skipped.
    std::string stamp(const TempDir& d, const std::string& section) const {
        return QvGlobal::ReadIni(section, "Ver", d.file("SouzoFile.ini"));
    }

    forms::HeadlessUi ui;
    core::Folders saved;
    TempDir masterDir, caseDir, sentenceDir;
};

}  // namespace

TEST_F(MasterUpgradeTest, MastersAreRebuiltWithTheirRowsAndBackupsAreLeftAlone) {
    // Read before the pass, as the later comparison needs the backup's untouched bytes.
    const std::string backup = readFile(masterDir.path() / "BakMST_004.MDB");
    ASSERT_EQ(KELMAR::UpgradeMasterDatabases(""), -1);
    dao::releaseIdleConnections();
    for (const char* name : {"mst_002.MDB", "MST_003.MDB"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(stamp(masterDir, name), upgrade::ProgramStamp());
        EXPECT_TRUE(hasField(masterDir.file(name), "主テーブル", "旧メモ"));  // nothing of the old file lost
        auto db = dao::Database::open(masterDir.file(name));
        EXPECT_EQ(db.openRecordset("SELECT Count(*) AS n FROM 主テーブル")["n"].toLong(), 2);
        EXPECT_EQ(db.openRecordset("SELECT 旧メモ FROM 主テーブル WHERE 内容 = '一'")[0].toText(), "a");
        // Today's 内容 holds 255 characters.
        db.execute("INSERT INTO 主テーブル (内容) VALUES (?)", {std::string(200, 'x')});
    }
    EXPECT_EQ(readFile(masterDir.path() / "BakMST_004.MDB"), backup);
    EXPECT_EQ(stamp(masterDir, "BakMST_004.MDB"), "");
    EXPECT_EQ(readFile(masterDir.path() / "mst_005.txt"), "not a master");

    // A second start changes nothing.
    const auto after = folderBytes(masterDir.path());
    ASSERT_EQ(KELMAR::UpgradeMasterDatabases(""), -1);
    EXPECT_EQ(folderBytes(masterDir.path()), after);
}

// Only mst_002.MDB of the three stamped names exists in the folder. With all three current, the
// pass leaves MST_003.MDB in its old layout although that file has no stamp of its own.
TEST_F(MasterUpgradeTest, TheGateAloneDecidesTheFirstPass) {
    QvGlobal::WriteIni("mst_002.MDB", "Ver", masterDir.file("SouzoFile.ini"), upgrade::ProgramStamp());
    QvGlobal::WriteIni("mst_010.MDB", "Ver", masterDir.file("SouzoFile.ini"), upgrade::ProgramStamp());
    QvGlobal::WriteIni("mst_134.MDB", "Ver", masterDir.file("SouzoFile.ini"), upgrade::ProgramStamp());
    // SouzoFile.ini lies in the same folder, so the snapshot has to follow the three writes above.
    const auto before = folderBytes(masterDir.path());
    ASSERT_EQ(KELMAR::UpgradeMasterDatabases(""), -1);
    EXPECT_EQ(folderBytes(masterDir.path()), before);
    // Shows that the equal snapshots mean a skipped pass and not an already converted file: 行番号 is
    // still absent.
    EXPECT_FALSE(hasField(masterDir.file("MST_003.MDB"), "主テーブル", "行番号"));
}

TEST_F(MasterUpgradeTest, AnUnreadableMasterIsNamedAndTheOthersAreConverted) {
    writeFile(masterDir.path() / "mst_006.MDB", std::string(5000, 'z'));
    // The answer is queued before the call, because the message box comes up while the pass is
    // running.
    ui.answerMsgBox("mst_006.MDB", forms::vbOK);
    // The result is -1 here too, so that value does not tell a caller that every master was
    // converted; the message and the missing stamp do.
    ASSERT_EQ(KELMAR::UpgradeMasterDatabases(""), -1);
    EXPECT_EQ(readFile(masterDir.path() / "mst_006.MDB"), std::string(5000, 'z'));
    EXPECT_EQ(stamp(masterDir, "mst_006.MDB"), "");
    EXPECT_EQ(stamp(masterDir, "mst_002.MDB"), upgrade::ProgramStamp());
}

TEST_F(MasterUpgradeTest, ReadingCaseMastersGetTheirReadingField) {
    {
        // The inner block closes the database before the upgrade opens the same file.
        auto db = dao::Database::create(caseDir.file("mst_021.MDB"));
        db.execute("CREATE TABLE マスタ (内容 VARCHAR(100) COLLATE JAPANESE)");
        db.execute("INSERT INTO マスタ VALUES ('公園')");
    }
    dao::releaseIdleConnections();
    ASSERT_EQ(KELMAR::UpgradeCaseMasterDatabases(""), -1);
    dao::releaseIdleConnections();
    // The digit in the new field's name is full width.
    EXPECT_TRUE(hasField(caseDir.file("mst_021.MDB"), "マスタ", "内容２"));
    auto db = dao::Database::open(caseDir.file("mst_021.MDB"));
    EXPECT_EQ(db.openRecordset("SELECT 内容 FROM マスタ")[0].toText(), "公園");
    EXPECT_EQ(stamp(caseDir, "mst_021.MDB"), upgrade::ProgramStamp());
    // Closed by hand because db would otherwise stay open until the end of the test, across the
    // snapshot and the second pass.
    db.close();
    const auto after = folderBytes(caseDir.path());
    KELMAR::UpgradeCaseMasterDatabases("");
    EXPECT_EQ(folderBytes(caseDir.path()), after);
}

TEST_F(MasterUpgradeTest, SentenceRowsAreNumberedInTitleOrder) {
    {
        auto db = dao::Database::create(sentenceDir.file("BUN_01.MDB"));
        db.execute("CREATE TABLE 文章 (タイトル VARCHAR(20) COLLATE JAPANESE, 内容 LONGTEXT COLLATE JAPANESE)");
        db.createIndex("文章", dao::IndexDef{"IDX1", {"タイトル"}, true, true});
        // Inserted as B, A, C so that the two orders differ: numbering by insertion would give B 1
        // and A 2, while title order gives A 1, B 2 and C 3.
        for (const char* t : {"B", "A", "C"}) db.execute("INSERT INTO 文章 VALUES (?, 'x')", {std::string(t)});
    }
    dao::releaseIdleConnections();
    KELMAR::UpgradeSentenceDatabases();
    dao::releaseIdleConnections();
    auto db = dao::Database::open(sentenceDir.file("BUN_01.MDB"));
    const std::string q = "SELECT 行番号 FROM 文章 WHERE タイトル = ?";
    EXPECT_EQ(db.openRecordset(q, {std::string("B")})[0].toDouble(), 2.0);
    EXPECT_EQ(db.openRecordset(q, {std::string("A")})[0].toDouble(), 1.0);
    EXPECT_EQ(db.openRecordset(q, {std::string("C")})[0].toDouble(), 3.0);
    db.close();
    const auto after = folderBytes(sentenceDir.path());
    KELMAR::UpgradeSentenceDatabases();
    EXPECT_EQ(folderBytes(sentenceDir.path()), after);
}

TEST(FactorItemUpgrade, FormatsOfTheOlderFileAreConvertedOnceWithTheirSourceItems) {
    TempDir dir;
    {
        auto db = dao::Database::create(dir.file("SO_YOU_3.MDB"));
        db.execute("CREATE TABLE 主テーブル (用途区域 VARCHAR(100) COLLATE JAPANESE, 書式名 VARCHAR(100) COLLATE JAPANESE, 用途区域番号 DOUBLE)");
        // The older layout has no 標宅項目, 取引項目, 公基項目 or 精通者項目; the conversion has to add them and
        // work out their contents from the item names.
        db.execute("CREATE TABLE サブテーブル1 (用途区域 VARCHAR(100) COLLATE JAPANESE, 書式名 VARCHAR(100) COLLATE JAPANESE, 行番号 DOUBLE, "
                   "比準項目 VARCHAR(100) COLLATE JAPANESE, 比準方法 VARCHAR(100) COLLATE JAPANESE, 項目名 VARCHAR(100) COLLATE JAPANESE)");
        db.execute("INSERT INTO 主テーブル VALUES ('住宅地', '標準', 1)");
        // Row 0 is no item: its 比準項目 holds the item count as text, here 56, which takes in rows 3,
        // 26 and 55.
        db.execute("INSERT INTO サブテーブル1 VALUES ('住宅地', '標準', 0, '56', '', '')");
        db.execute("INSERT INTO サブテーブル1 VALUES ('住宅地', '標準', 3, '道路幅員', '格差', '道路幅員')");
        db.execute("INSERT INTO サブテーブル1 VALUES ('住宅地', '標準', 26, 'その他の距離', '格差', 'その他の距離')");
        db.execute("INSERT INTO サブテーブル1 VALUES ('住宅地', '標準', 55, 'その他１', '格差', 'その他１')");
    }
    dao::releaseIdleConnections();
    KELMAR::ConvertYou3ToYou4(dir.str());
    dao::releaseIdleConnections();
    ASSERT_TRUE(fs::exists(dir.file("SO_YOU_4.MDB")));
    EXPECT_EQ(QvGlobal::ReadIni("SOUZO\\Kihon", "ﾊﾞｰｼﾞｮﾝ", dir.file("QvSystem.ini")), "201700100023");
    {
        auto db = dao::Database::open(dir.file("SO_YOU_4.MDB"));
        const std::string q = "SELECT 標宅項目, 取引項目, 公基項目 FROM サブテーブル1 WHERE 行番号 = ?";
        auto r3 = db.openRecordset(q, {3.0});
        EXPECT_EQ(r3[0].toText(), "道路の幅員");
        EXPECT_EQ(r3[1].toText(), "道路の幅員");
        auto r26 = db.openRecordset(q, {26.0});
        EXPECT_EQ(r26[0].toText(), "交通その他距離");  // the residential rule on the loaded item name
        EXPECT_EQ(r26[2].toText(), "交通その他3");      // converted layout
        // The stored name その他１ has a full-width digit, the derived source item a half-width one.
        auto r55 = db.openRecordset(q, {55.0});
        EXPECT_EQ(r55[0].toText(), "行政その他1");
    }
    // The flags: added once to a file that lacks them, marking the expert-opinion items in either
    // digit width.
    {
        auto db = dao::Database::open(dir.file("SO_YOU_4.MDB"));
        db.dropField("サブテーブル1", "精通者項目");
    }
    dao::releaseIdleConnections();
    KELMAR::UpgradeFactorItemFlags(dir.str(), "SO_YOU_4.MDB", "20241028");
    dao::releaseIdleConnections();
    {
        auto db = dao::Database::open(dir.file("SO_YOU_4.MDB"));
        EXPECT_EQ(db.openRecordset("SELECT 精通者項目 FROM サブテーブル1 WHERE 行番号 = 3")[0].toDouble(), 1.0);
        EXPECT_EQ(db.openRecordset("SELECT 精通者項目 FROM サブテーブル1 WHERE 行番号 = 55")[0].toDouble(), 1.0);
        EXPECT_EQ(db.openRecordset("SELECT 精通者項目 FROM サブテーブル1 WHERE 行番号 = 26")[0].toDouble(), 0.0);
        // Clears the flags on purpose. If the next pass worked them out again, rows 3 and 55 would
        // return to 1 and the folder comparison would fail.
        db.execute("UPDATE サブテーブル1 SET 精通者項目 = 0");
    }
    EXPECT_EQ(QvGlobal::ReadIni("SO_YOU_4.MDB", "Ver", dir.file("SouzoFile.ini")), "20241028");
    const auto after = folderBytes(dir.path());
    KELMAR::UpgradeFactorItemFlags(dir.str(), "SO_YOU_4.MDB", "20241028");
    // SO_YOU_4.MDB now exists, so a repeated conversion must keep it, cleared flags included, and
    // not build it again from the older file.
    KELMAR::ConvertYou3ToYou4(dir.str());
    EXPECT_EQ(folderBytes(dir.path()), after);
}

TEST(FactorItems, LoadingAFormatReadsItsRowsOverTheDefaults) {
    TempDir dir;
    T_sisan::CreateYou4Database("SO_YOU", 0, dir.file("SO_YOU_4.MDB"));
    {
        auto db = dao::Database::open(dir.file("SO_YOU_4.MDB"));
        const std::string ins =
            "INSERT INTO サブテーブル1 (用途区域, 書式名, 行番号, 比準項目, 比準方法, 項目名, 標宅項目, 取引項目, 公基項目, 精通者項目) "
            "VALUES ('住宅地', '標準', ?, ?, '', ?, ?, '', '', ?)";
        // The count of 3 in row 0 makes slot 3 the last one read from the file; row 4 below is
        // stored but lies past it.
        db.execute(ins, {0.0, std::string("3"), std::string(""), std::string(""), 0.0});
        db.execute(ins, {3.0, std::string("道路幅員"), std::string("道路幅員"), std::string(""), 1.0});
        db.execute(ins, {4.0, std::string("歩道"), std::string("歩道"), std::string("歩道"), 0.0});
    }
    dao::releaseIdleConnections();
    KELMAR::LoadFactorItems("住宅地", "標準", dir.str());
    // A reference to the one shared table, which each later load overwrites, so these checks must
    // come before the next LoadFactorItems.
    const auto& t = KELMAR::FactorItemTable();
    EXPECT_EQ(t.itemCount, 3);
    EXPECT_EQ(t.slots[3].surveyItem, "");  // a found row's empty item replaces the default
    EXPECT_EQ(t.slots[3].transactionItem, "");
    EXPECT_EQ(t.slots[3].expertItem, 1);
    EXPECT_EQ(t.slots[3].group, "街路条件");
    EXPECT_EQ(t.slots[4].surveyItem, "");  // beyond the count: defaults (list A names no slot 4)
    EXPECT_EQ(t.slots[4].transactionItem, "歩道（接面）");
    EXPECT_EQ(t.slots[4].group, "");
    EXPECT_EQ(t.slots[7].surveyItem, "舗装の有無");

    KELMAR::LoadFactorItems("ゴルフ場", "なし", dir.str());
    // Copied by value, because the next load replaces the shared table and a reference would end
    // up compared with itself.
    const auto golf = KELMAR::FactorItemTable();
    KELMAR::LoadFactorItems("宅地見込地", "なし", dir.str());
    for (int n = 1; n <= 80; ++n) EXPECT_EQ(golf.slots[n].publishedItem, KELMAR::FactorItemTable().slots[n].publishedItem);

    struct GroupCase {
        const char* use;
        int slot;
        const char* group;
        const char* shortGroup;
    };
    // Neighbouring slots show that the short name appears on one slot of a group only: 3 and 4 are
    // both 街路条件, yet just 4 gives 街路. Slot 3 of 山林 has no group at all, so the land use counts as
    // well as the slot number.
    for (const auto& c : std::vector<GroupCase>{{"住宅地", 16, "", ""},
                                                {"住宅地", 3, "街路条件", ""},
                                                {"住宅地", 4, "街路条件", "街路"},
                                                {"住宅地", 62, "その他条件", ""},
                                                {"商業地", 30, "環境条件", ""},
                                                {"ゴルフ場", 44, "行政条件", ""},
                                                {"ゴルフ場", 45, "行政条件", "行政"},
                                                {"山林", 3, "", ""}}) {
        SCOPED_TRACE(std::string(c.use) + " " + std::to_string(c.slot));
        EXPECT_EQ(KELMAR::FactorGroupOfSlot(c.use, c.slot), c.group);
        EXPECT_EQ(KELMAR::FactorGroupShortOfSlot(c.use, c.slot), c.shortGroup);
    }

    auto& table = KELMAR::FactorItemTable();
    table = KELMAR::FactorItems{};
    // The item name must be in place before the defaults are filled in, since slot 26 takes its
    // survey item from it.
    table.slots[26].itemName = "その他の距離";
    KELMAR::FillDefaultFactorItems("住宅地", 0);
    EXPECT_EQ(table.slots[26].surveyItem, "交通その他距離");
    // Emptied again so that the name set in slot 26 does not carry over into the second fill.
    table = KELMAR::FactorItems{};
    KELMAR::FillDefaultFactorItems("住宅地", -1);
    EXPECT_EQ(table.slots[54].surveyItem, "");
    EXPECT_EQ(table.slots[55].surveyItem, "行政その他1");
    EXPECT_EQ(table.slots[56].surveyItem, "行政その他2");
}
