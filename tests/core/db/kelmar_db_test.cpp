#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/errors.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace dao;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

class RecordingBoxes : public forms::MessageBoxBackend {
public:
    int show(const forms::MessageBoxRequest& r) override {
        shown.push_back(r);
        return forms::vbOK;
    }
    std::vector<forms::MessageBoxRequest> shown;
};

struct KelmarDb : ::testing::Test {
    TempDir dir;
    std::shared_ptr<RecordingBoxes> boxes = std::make_shared<RecordingBoxes>();
    std::shared_ptr<forms::MessageBoxBackend> previous;
    KelmarDb() { previous = forms::setMessageBoxBackend(boxes); }
    ~KelmarDb() override {
        forms::setMessageBoxBackend(previous);
        core::resetContext();
    }
    std::string makeDb(const std::string& name, bool encrypted = false) {
        std::string p = dir.file(name);
        fs::create_directories(fs::path(p).parent_path());
        auto db = Database::create(p, {.encrypted = encrypted});
        db.createTable({"実数テーブル",
                        {FieldDef::text("標準地番号", 20), FieldDef::of("頁番号", DataType::Integer),
                         FieldDef::of("値番号", DataType::Integer), FieldDef::of("値", DataType::Double)},
                        {{"IDX1", {"標準地番号", "頁番号", "値番号"}, true, true}}});
        db.createTable({"文字テーブル",
                        {FieldDef::text("標準地番号", 20), FieldDef::of("頁番号", DataType::Integer),
                         FieldDef::of("値番号", DataType::Integer), FieldDef::text("値", 50)},
                        {{"IDX1", {"標準地番号", "頁番号", "値番号"}, true, true}}});
        db.execute("INSERT INTO 実数テーブル VALUES ('A-1', 1, 5, 12.5), ('A-1', 1, 6, NULL)");
        db.execute("INSERT INTO 文字テーブル VALUES ('A-1', 1, 1, '東京都')");
        return p;
    }
};

}  // namespace

TEST(NullReaders, NullReadsAsZeroOrEmpty) {
    using KELMAR::NullToText;
    using KELMAR::NullToZero;
    EXPECT_EQ(NullToText(Variant(Null)), Variant(""));
    EXPECT_EQ(NullToText(Variant(0)), Variant(0));  // a number stays a number
    EXPECT_EQ(NullToText(Variant("")), Variant(""));
    EXPECT_EQ(NullToZero(Variant(Null)), Variant(0));
    EXPECT_EQ(NullToZero(Variant("")), Variant(0));
    EXPECT_EQ(NullToZero(Variant()), Variant(0));    // Empty equals the empty text
    EXPECT_EQ(NullToZero(Variant("0")), Variant("0"));
    EXPECT_EQ(NullToZero(Variant(12.5)), Variant(12.5));
    EXPECT_EQ(KELMAR::NullToTrimmedText(Variant("東京  ")), "東京");
    EXPECT_EQ(KELMAR::NullToTrimmedText(Variant("  a")), "  a");
    EXPECT_EQ(KELMAR::NullToTrimmedText(Variant(Null)), "");
    EXPECT_EQ(KELMAR::NullToTrimmedText(Variant(3)), "3");
}

TEST_F(KelmarDb, OpenShowsTheFatalBoxForAMissingFile) {
    Database db;
    EXPECT_FALSE(KELMAR::OpenDatabase(db, dir.file("SO_99.MDB")));
    EXPECT_FALSE(db.isOpen());
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].title, "致命的ｴﾗｰ");
    EXPECT_NE(boxes->shown[0].prompt.find("3024"), std::string::npos) << boxes->shown[0].prompt;
    // A failed open leaves the caller's database as it was.
    std::string p = makeDb("SO_01.MDB", true);
    ASSERT_TRUE(KELMAR::OpenDatabase(db, p));
    EXPECT_FALSE(KELMAR::OpenDatabase(db, dir.file("SO_98.MDB")));
    EXPECT_TRUE(db.isOpen());
    EXPECT_EQ(KELMAR::CloseDatabase(db), 0);
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(KELMAR::CloseDatabase(db), 0);  // an empty reference is fine
}

TEST_F(KelmarDb, DamagedFileIsTriedTwiceAndTheSecondErrorReachesTheCaller) {
    std::string p = dir.file("BAD.MDB");
    testing_support::writeFile(p, std::string("SQLite format 3\0", 16) + std::string(2000, '\x7f'));
    Database db;
    try {
        KELMAR::OpenDatabase(db, p);
        ADD_FAILURE() << "no error";
    } catch (const DaoError& e) {
        EXPECT_TRUE(e.number() == 3343 || e.number() == 3049) << e.number();
    }
    EXPECT_TRUE(boxes->shown.empty());
    std::vector<std::string> problems;
    EXPECT_FALSE(KELMAR::RepairDatabase(p, &problems));  // never claims a repair
    EXPECT_FALSE(problems.empty());
    std::string good = makeDb("GOOD.MDB");
    EXPECT_FALSE(KELMAR::RepairDatabase(good, &problems));
    EXPECT_TRUE(problems.empty());
}

TEST_F(KelmarDb, SeekValueOfAValueTable) {
    std::string p = makeDb("SO_01.MDB", true);
    Database db;
    ASSERT_TRUE(KELMAR::OpenDatabase(db, p));
    auto num = db.openTable("実数テーブル");
    auto txt = db.openTable("文字テーブル");
    EXPECT_EQ(KELMAR::SeekValue(num, {"A-1", 1, 5}), Variant(12.5));
    EXPECT_TRUE(KELMAR::SeekValue(num, {"A-1", 1, 6}).isNull());  // a stored Null comes back as Null
    EXPECT_EQ(KELMAR::SeekValue(num, {"A-1", 1, 7}), Variant(0));
    EXPECT_EQ(KELMAR::SeekValue(txt, {"A-1", 1, 1}), Variant("東京都"));
    EXPECT_EQ(KELMAR::SeekValue(txt, {"A-1", 1, 2}), Variant(""));
    KELMAR::CloseAndRelease(num);
    MduDBCom::CloseObject(txt);
    KELMAR::ReleaseDaoObject(db);
}

TEST_F(KelmarDb, CloseQuietlyClosesOnceAndIgnoresTheSecondTime) {
    std::string p = makeDb("SO_01.MDB", true);
    Database db;
    ASSERT_TRUE(KELMAR::OpenDatabase(db, p));
    auto rs = db.openTable("実数テーブル");
    ASSERT_TRUE(rs.isOpen());
    KELMAR::CloseQuietly(rs);
    EXPECT_FALSE(rs.isOpen());
    EXPECT_NO_THROW(KELMAR::CloseQuietly(rs));
    KELMAR::CloseQuietly(db);
    EXPECT_FALSE(db.isOpen());
    EXPECT_NO_THROW(KELMAR::CloseQuietly(db));
    Database never;
    EXPECT_NO_THROW(KELMAR::CloseQuietly(never));
}

TEST_F(KelmarDb, PasswordProtectionAndItsStamp) {
    const std::string lock = dir.file("KelmarLock.Ini");
    EXPECT_FALSE(KELMAR::ApplyDatabasePassword("", false));
    EXPECT_TRUE(KELMAR::ApplyDatabasePassword(dir.file("NONE.MDB"), false));
    EXPECT_FALSE(fs::exists(lock));
    std::string p = makeDb("SO_01.MDB");
    ASSERT_TRUE(isPlainDatabaseFile(p));
    EXPECT_TRUE(KELMAR::ApplyDatabasePassword(p, false));
    EXPECT_FALSE(isPlainDatabaseFile(p));
    EXPECT_EQ(QvGlobal::ReadIni("SO_01.MDB", "Ver", lock), "20220818");
    Database db;
    ASSERT_TRUE(KELMAR::OpenDatabase(db, p));
    auto rs = db.openTable("実数テーブル");
    EXPECT_EQ(KELMAR::SeekValue(rs, {"A-1", 1, 5}), Variant(12.5));
    rs.Close();
    db.close();
    // Already protected: false and no stamp.
    std::string q = makeDb("SO_02.MDB", true);
    EXPECT_FALSE(KELMAR::ApplyDatabasePassword(q, false));
    EXPECT_EQ(QvGlobal::ReadIni("SO_02.MDB", "Ver", lock), "");
    // With the lock check, a stamp means nothing is opened.
    std::string r = makeDb("SO_03.MDB");
    QvGlobal::WriteIni("SO_03.MDB", "Ver", lock, "20220818");
    EXPECT_TRUE(KELMAR::ApplyDatabasePassword(r, true));
    EXPECT_TRUE(isPlainDatabaseFile(r));
    EXPECT_TRUE(KELMAR::ApplyDatabasePassword(r, false));  // without it the open is always tried
    EXPECT_FALSE(isPlainDatabaseFile(r));
}

TEST_F(KelmarDb, FolderPassAndTheOneTimePass) {
    core::folders().ValuationRootFolder = dir.str();
    EXPECT_FALSE(KELMAR::ProtectFolderDatabases(dir.file("0001")));
    EXPECT_FALSE(KELMAR::ProtectFolderDatabases(""));
    std::string a = makeDb("0001/SO_01.MDB"), b = makeDb("0001/so_t01.mdb"), c = makeDb("0003/SO_SET01.MDB");
    testing_support::writeFile(dir.path() / "0001" / "memo.txt", "not a database");
    KELMAR::ProtectAllFileFoldersOnce();
    for (const auto& p : {a, b, c}) EXPECT_FALSE(isPlainDatabaseFile(p)) << p;
    EXPECT_EQ(testing_support::readFile(dir.path() / "0001" / "memo.txt"), "not a database");
    EXPECT_EQ(QvGlobal::ReadIni("Lock", "Ver", dir.file("QvSystem.ini")), "20220818");
    // The second call does nothing.
    std::string d = makeDb("0002/SO_01.MDB");
    KELMAR::ProtectAllFileFoldersOnce();
    EXPECT_TRUE(isPlainDatabaseFile(d));
}

TEST_F(KelmarDb, FolderPassShowsTheHourglassAndPutsItBack) {
    forms::HeadlessUi ui;
    EXPECT_FALSE(KELMAR::ProtectFolderDatabases(dir.file("9999")));
    EXPECT_TRUE(ui.pointerChanges().empty());  // a missing folder is refused before any work
    std::string a = makeDb("0001/SO_01.MDB");
    forms::setScreenPointer(forms::vbArrowHourglass);  // what the caller shows stays afterwards
    EXPECT_TRUE(KELMAR::ProtectFolderDatabases(dir.file("0001")));
    EXPECT_FALSE(isPlainDatabaseFile(a));
    forms::setScreenPointer(forms::vbDefault);
    ASSERT_EQ(ui.pointerChanges().size(), 4u);
    EXPECT_EQ(ui.pointerChanges()[1].pointer, forms::vbHourglass);
    EXPECT_EQ(ui.pointerChanges()[2].pointer, forms::vbArrowHourglass);
    EXPECT_EQ(ui.pointerChanges()[1].form, nullptr);  // the whole program
}

TEST_F(KelmarDb, OneTimePassStampsEvenWithoutFolders) {
    core::folders().ValuationRootFolder = dir.str();
    KELMAR::ProtectAllFileFoldersOnce();
    EXPECT_EQ(QvGlobal::ReadIni("Lock", "Ver", dir.file("QvSystem.ini")), "20220818");
}
