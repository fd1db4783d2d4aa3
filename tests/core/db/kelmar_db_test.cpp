/*
 * Checks the database helpers of KELMAR on real files in a temporary folder: reading Nulls,
 * opening and closing, seeking values, and encrypting single files, folders and masters. The
 * fixture catches message boxes in a list and builds small databases, plain or encrypted, that the
 * tests hand to the helpers. Folder passes take their paths from core::folders(), so a test sets
 * those before it calls one. The encryption tests also refuse single file steps, kill a child
 * process in mid-write or save from a second process, and then compare the stored fields with a
 * dump taken before.
 */
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/busy_wait.h"
#include "platform/dao/errors.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "support/temp_dir.h"
#include "support/fault_run.h"
#include "support/planted.h"
#include "support/store_dump.h"
#include "platform/shell/file_faults.h"
#include "platform/shell/safe_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace dao;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Stands in for the real message boxes: it answers OK at once, so no test waits for a user, and
// keeps each request for the test to look at.
class RecordingBoxes : public forms::MessageBoxBackend {
public:
    int show(const forms::MessageBoxRequest& r) override {
        shown.push_back(r);
        return forms::vbOK;
    }
    std::vector<forms::MessageBoxRequest> shown;
};

// The fixture swaps in the recording backend before the test body runs and puts the previous one
// back afterwards. The backend is shared, so the test can read the list while forms uses it.
struct KelmarDb : ::testing::Test {
    TempDir dir;
    std::shared_ptr<RecordingBoxes> boxes = std::make_shared<RecordingBoxes>();
    std::shared_ptr<forms::MessageBoxBackend> previous;
    KelmarDb() { previous = forms::setMessageBoxBackend(boxes); }
    ~KelmarDb() override {
        forms::setMessageBoxBackend(previous);
        // Tests write paths of their own temporary folder into core::folders(), which outlives the
        // fixture; without the reset the next test would start with paths to a folder that is
        // gone.
        core::resetContext();
    }
    // The name may carry a subfolder, as in "0001/SO_01.MDB", which is created on the way. Files
    // are plain unless asked otherwise, because the protection tests need something left to
    // encrypt. Returns the full path.
    std::string makeDb(const std::string& name, bool encrypted = false) {
        std::string p = dir.file(name);
        fs::create_directories(fs::path(p).parent_path());
        auto db = Database::create(p, {.encrypted = encrypted});
        // Both tables are indexed by the same three columns, in the order in which SeekValue is
        // given its keys; they differ in the type of the value column, number here and text below.
        db.createTable({"実数テーブル",
                        {FieldDef::text("標準地番号", 20), FieldDef::of("頁番号", DataType::Integer),
                         FieldDef::of("値番号", DataType::Integer), FieldDef::of("値", DataType::Double)},
                        {{"IDX1", {"標準地番号", "頁番号", "値番号"}, true, true}}});
        db.createTable({"文字テーブル",
                        {FieldDef::text("標準地番号", 20), FieldDef::of("頁番号", DataType::Integer),
                         FieldDef::of("値番号", DataType::Integer), FieldDef::text("値", 50)},
                        {{"IDX1", {"標準地番号", "頁番号", "値番号"}, true, true}}});
        // Gives SeekValue its three cases: number 5 holds 12.5, number 6 holds a stored Null, and
        // number 7 has no row.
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
    // Only Null, Empty and the empty text become the number 0. The text "0" comes back as text, so
    // a caller cannot count on a numeric type.
    EXPECT_EQ(NullToZero(Variant("0")), Variant("0"));
    EXPECT_EQ(NullToZero(Variant(12.5)), Variant(12.5));
    // Spaces go from the end only; leading ones stay, as the next check shows. The result is a
    // plain string, even for Null or a number.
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
    // 3024 is the DAO error number for a file that is not found.
    EXPECT_NE(boxes->shown[0].prompt.find("3024"), std::string::npos) << boxes->shown[0].prompt;
    // A failed open leaves the caller's database as it was.
    std::string p = makeDb("SO_01.MDB", true);
    ASSERT_TRUE(KELMAR::OpenDatabase(db, p));
    EXPECT_FALSE(KELMAR::OpenDatabase(db, dir.file("SO_98.MDB")));
    EXPECT_TRUE(db.isOpen());
    // Closing returns 0 both for an open database and for one already closed, so callers need not
    // ask isOpen first.
    EXPECT_EQ(KELMAR::CloseDatabase(db), 0);
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(KELMAR::CloseDatabase(db), 0);  // an empty reference is fine
}

// A missing file gives a box and false; a damaged one gives an exception and no box. Callers of
// OpenDatabase have to be ready for both.
TEST_F(KelmarDb, DamagedFileIsTriedTwiceAndTheSecondErrorReachesTheCaller) {
    std::string p = dir.file("BAD.MDB");
    // The length 16 takes in the zero byte that ends the SQLite header text. The header is right
    // and the 2000 bytes after it are not, so the failure comes from the content and not from an
    // unknown file type.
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
    // The result is false for a sound file too, so only the problem list tells the two apart. The
    // list still holds the entries of the damaged file here and must come back empty.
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
    // A missing row gives a default that fits the value column: 0 in the number table, the empty
    // text in the text table. Only a stored Null is returned as Null.
    EXPECT_EQ(KELMAR::SeekValue(num, {"A-1", 1, 7}), Variant(0));
    EXPECT_EQ(KELMAR::SeekValue(txt, {"A-1", 1, 1}), Variant("東京都"));
    EXPECT_EQ(KELMAR::SeekValue(txt, {"A-1", 1, 2}), Variant(""));
    // Each object is let go through a different helper, the tables before the database they were
    // opened from.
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
    // A database that was never opened is accepted as well as one closed before.
    Database never;
    EXPECT_NO_THROW(KELMAR::CloseQuietly(never));
}

TEST_F(KelmarDb, PasswordProtectionAndItsStamp) {
    const std::string lock = dir.file("KelmarLock.Ini");
    EXPECT_FALSE(KELMAR::ApplyDatabasePassword("", false));
    // True does not prove that a file was encrypted: a path with no file behind it also returns
    // true, and leaves no stamp.
    EXPECT_TRUE(KELMAR::ApplyDatabasePassword(dir.file("NONE.MDB"), false));
    EXPECT_FALSE(fs::exists(lock));
    std::string p = makeDb("SO_01.MDB");
    ASSERT_TRUE(isPlainDatabaseFile(p));
    EXPECT_TRUE(KELMAR::ApplyDatabasePassword(p, false));
    EXPECT_FALSE(isPlainDatabaseFile(p));
    // The stamp sits in KelmarLock.Ini beside the database, in a section named after the file.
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
    // With the lock check, a stamp means nothing is done to a protected file; the stamp is read
    // without regard to letter case, so a plain file it cannot vouch for (another file of its name in
    // another case took it) is protected all the same, where it used to stay plain.
    std::string r = makeDb("SO_03.MDB");
    QvGlobal::WriteIni("SO_03.MDB", "Ver", lock, "20220818");
    EXPECT_TRUE(KELMAR::ApplyDatabasePassword(r, true));
    EXPECT_FALSE(isPlainDatabaseFile(r));
    const auto protectedBytes = testing_support::readFile(r);
    // The stamped file is skipped and the answer is still true, unlike SO_02.MDB above, which was
    // protected without a stamp and gave false.
    EXPECT_TRUE(KELMAR::ApplyDatabasePassword(r, true));
    EXPECT_EQ(testing_support::readFile(r), protectedBytes) << "a protected file with its stamp is left alone";
}

namespace {

using testing_support::Umask;

mode_t modeOf(const std::string& p) { return fs::status(p).permissions() == fs::perms::unknown ? 0 : static_cast<mode_t>(fs::status(p).permissions()); }

}  // namespace

// Two databases of one name in other letter cases (an older version's "mst_121.mdb" beside today's
// "MST_121.MDB"): the folder's pass protects both, where the stamp one took kept the other plain;
// each is its owner's alone whatever the umask.
TEST_F(KelmarDb, AFolderPassProtectsEveryFileOfANameInAnyCaseAndKeepsThemPrivate) {
    // Fixes the starting mode at 0644 whatever the machine's own umask is, so that 0600 afterwards
    // can only come from the pass.
    const Umask usual(022);
    core::folders().ValuationRootFolder = dir.str();
    const std::string upper = makeDb("0001/MST_121.MDB"), lower = dir.file("0001/mst_121.mdb"), text = dir.file("0001/memo.txt");
    // Needs a file system that tells letter cases apart; elsewhere both names mean one file and
    // the copy throws.
    fs::copy_file(upper, lower);
    testing_support::writeFile(text, "not a database");
    ASSERT_EQ(modeOf(upper) & 0777, 0644u);
    // Encryption changes the bytes, so what must stay equal is the dumped content.
    const auto before = testing_support::dumpDatabase(lower, "x");
    EXPECT_TRUE(KELMAR::ProtectFolderDatabases(dir.file("0001")));
    for (const auto& p : {upper, lower}) {
        EXPECT_FALSE(isPlainDatabaseFile(p)) << p;
        EXPECT_EQ(modeOf(p) & 0777, 0600u) << p;
    }
    EXPECT_EQ(testing_support::dumpDatabase(lower, "x"), before);
    EXPECT_EQ(modeOf(text) & 0777, 0644u) << "what is no database is left as it is";
}

// The masters that hold the office's personal data (the appraiser register MST_001.MDB and the
// prefectures' appraisers mst_004_<pp>.MDB) are encrypted once by the start's pass, every stored
// field kept, and made their owner's alone; the other masters stay without the password. A failure
// at any step of it, and a kill at any of its writes, leave each of them plain as it was or
// encrypted whole, and the next pass finishes it.
TEST_F(KelmarDb, TheMastersHoldingPersonalDataAreEncryptedOnceWholeOrAsTheyWere) {
    const Umask usual(022);
    auto& f = core::folders();
    f.MasterFolder = dir.file("MST");
    f.CaseMasterFolder = dir.file("MST_KAN");
    const std::vector<std::string> personal = {dir.file("MST/MST_001.MDB"), dir.file("MST_KAN/mst_004_13.MDB")};
    // mst_004_1.MDB is the near miss: its number has one digit where mst_004_13.MDB has two, and
    // it must stay plain.
    const std::vector<std::string> others = {dir.file("MST/MST_002.MDB"), dir.file("MST_KAN/mst_003_13.MDB"), dir.file("MST_KAN/mst_004_1.MDB")};
    std::map<std::string, std::vector<std::string>> fields;
    std::map<std::string, std::string> bytes;
    // Lays both folders anew, which also clears stamps and temporaries of the round before.
    // Masters to be encrypted are remembered by their fields, the others by their exact bytes.
    auto lay = [&] {
        fs::remove_all(dir.path() / "MST");
        fs::remove_all(dir.path() / "MST_KAN");
        for (const auto& p : personal) makeDb(fs::relative(p, dir.path()).string());
        for (const auto& p : others) makeDb(fs::relative(p, dir.path()).string());
        for (const auto& p : others) bytes[p] = testing_support::readFile(p);
        for (const auto& p : personal) fields[p] = testing_support::dumpDatabase(p, "x");
    };
    lay();
    // With false, each personal master may be plain or encrypted as long as its fields are
    // unchanged; with true, both must be encrypted. The other masters must keep their bytes either
    // way.
    auto check = [&](bool whole) {
        int encrypted = 0;
        for (const auto& p : personal) {
            ASSERT_TRUE(fs::exists(p)) << p;
            EXPECT_EQ(testing_support::dumpDatabase(p, "x"), fields[p]) << p;
            encrypted += isPlainDatabaseFile(p) ? 0 : 1;
            // A name that starts with ".~" is a temporary; one may remain only if isStaleTemporary
            // accepts it.
            for (const auto& e : fs::directory_iterator(fs::path(p).parent_path()))
                EXPECT_NE(e.path().filename().string().rfind(".~", 0) == 0 && !shell::isStaleTemporary(e.path().filename().string()), true)
                    << e.path();
        }
        if (whole) EXPECT_EQ(encrypted, 2);
        for (const auto& p : others) EXPECT_EQ(testing_support::readFile(p), bytes[p]) << p;
    };
    // The pass returns the paths it encrypted, so a second pass with nothing left to do returns an
    // empty list.
    EXPECT_EQ(KELMAR::ProtectPersonalDataMasters(), personal);
    check(true);
    for (const auto& p : personal) {
        EXPECT_EQ(modeOf(p) & 0777, 0600u) << p;
        EXPECT_EQ(QvGlobal::ReadIni(fs::path(p).filename().string(), "Ver", (fs::path(p).parent_path() / "KelmarLock.Ini").string()), "20220818");
    }
    EXPECT_TRUE(KELMAR::ProtectPersonalDataMasters().empty()) << "once";

    // Refused at each step.
    int steps = 0;
    lay();
    // A counting run: the comma expression adds one and returns 0, which lets the step go ahead.
    // The total sets the range of the loop below.
    shell::faults::setStepFailure([&](shell::faults::Step, const std::string&) { return ++steps, 0; });
    KELMAR::ProtectPersonalDataMasters();
    shell::faults::setStepFailure(nullptr);
    // With no steps counted the loop would not run and the test would pass without checking
    // anything.
    ASSERT_GT(steps, 3);
    for (int n = 1; n <= steps; ++n) {
        SCOPED_TRACE("refused at step " + std::to_string(n));
        lay();
        int seen = 0;
        // Refuses exactly one step in each round. For n = 3 the first two calls return 0, the
        // third returns EROFS and later ones return 0 again, so the pass may still finish the
        // other master.
        shell::faults::setStepFailure([&](shell::faults::Step, const std::string&) { return ++seen == n ? EROFS : 0; });
        KELMAR::ProtectPersonalDataMasters();
        // The hook refers to this round's counter, and would also refuse steps of the repeat pass,
        // so it is taken out first.
        shell::faults::setStepFailure(nullptr);
        check(false);
        KELMAR::ProtectPersonalDataMasters();
        check(true);
    }
    // Killed at its writes.
    lay();
    const long long writes = testing_support::RunChild([] { KELMAR::ProtectPersonalDataMasters(); }).writes;
    ASSERT_GT(writes, 3);
    for (long long at : testing_support::KillPoints(writes, 12)) {
        SCOPED_TRACE("killed at write " + std::to_string(at));
        lay();
        ASSERT_TRUE(testing_support::RunChild([] { KELMAR::ProtectPersonalDataMasters(); }, at).killed);
        // A killed child cannot clean up after itself, so its temporaries are removed before the
        // folders are checked.
        shell::removeStaleTemporaries(dir.file("MST"));
        shell::removeStaleTemporaries(dir.file("MST_KAN"));
        check(false);
        KELMAR::ProtectPersonalDataMasters();
        check(true);
    }
}

TEST_F(KelmarDb, FolderPassAndTheOneTimePass) {
    core::folders().ValuationRootFolder = dir.str();
    EXPECT_FALSE(KELMAR::ProtectFolderDatabases(dir.file("0001")));
    EXPECT_FALSE(KELMAR::ProtectFolderDatabases(""));
    // Folder 0002 is left out on purpose: the pass must reach 0003 across the gap. The lower case
    // name must be found too.
    std::string a = makeDb("0001/SO_01.MDB"), b = makeDb("0001/so_t01.mdb"), c = makeDb("0003/SO_SET01.MDB");
    testing_support::writeFile(dir.path() / "0001" / "memo.txt", "not a database");
    KELMAR::ProtectAllFileFoldersOnce();
    for (const auto& p : {a, b, c}) EXPECT_FALSE(isPlainDatabaseFile(p)) << p;
    EXPECT_EQ(testing_support::readFile(dir.path() / "0001" / "memo.txt"), "not a database");
    EXPECT_EQ(QvGlobal::ReadIni("Lock", "Ver", dir.file("QvSystem.ini")), "20220818");
    // The second call does nothing.
    std::string d = makeDb("0002/SO_01.MDB");
    KELMAR::ProtectAllFileFoldersOnce();
    // The stamp in QvSystem.ini decides, not the state of the files, so a folder that comes later
    // stays plain under this call.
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
    // The four changes are the caller's arrow hourglass, the pass's hourglass, the arrow hourglass
    // put back, and the default set by the test itself.
    ASSERT_EQ(ui.pointerChanges().size(), 4u);
    EXPECT_EQ(ui.pointerChanges()[1].pointer, forms::vbHourglass);
    EXPECT_EQ(ui.pointerChanges()[2].pointer, forms::vbArrowHourglass);
    EXPECT_EQ(ui.pointerChanges()[1].form, nullptr);  // the whole program
}

// The stamp is written with nothing to protect, so folders made afterwards are not covered by this
// pass.
TEST_F(KelmarDb, OneTimePassStampsEvenWithoutFolders) {
    core::folders().ValuationRootFolder = dir.str();
    KELMAR::ProtectAllFileFoldersOnce();
    EXPECT_EQ(QvGlobal::ReadIni("Lock", "Ver", dir.file("QvSystem.ini")), "20220818");
}

// Another program of the user's saves into the plain master while the start's pass encrypts it (as
// the encrypted file is about to take its name): its save is in the encrypted file, or it is
// refused; never told done and lost with the plain file the rename lets go of.
TEST_F(KelmarDb, ASaveIntoAPersonalDataMasterAsItIsEncryptedIsKeptOrRefused) {
    auto& f = core::folders();
    f.MasterFolder = dir.file("MST");
    f.CaseMasterFolder = dir.file("MST_KAN");
    const std::string master = makeDb("MST/MST_001.MDB");
    fs::create_directories(dir.path() / "MST_KAN");
    // The step hook forks, and an SQLite connection must not be carried into a child process, so
    // connections still held after makeDb are let go first.
    dao::releaseIdleConnections();
    int childCode = -1;
    shell::faults::setStepFailure([&](shell::faults::Step s, const std::string& path) {
        // The hook is called for other steps and files as well. The child starts once, at the In
        // step of this master; -1 means it has not run yet.
        if (s != shell::faults::Step::In || path != master || childCode != -1) return 0;
        const pid_t child = ::fork();
        if (child == 0) {
            try {
                // The parent stands still in waitpid and cannot release a lock meanwhile, so the
                // child's wait has to end by itself or both would hang.
                const dao::BusyWait wait(300);
                auto db = Database::open(master);
                db.execute("INSERT INTO 文字テーブル VALUES ('B-2', 1, 1, '他のプログラムが保存')");
                db.close();
                ::_exit(0);
            } catch (...) {
                ::_exit(1);
            }
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // 0 means the save was reported done, 1 that it was refused with an exception, and 99 that
        // the child did not exit normally.
        childCode = WIFEXITED(status) ? WEXITSTATUS(status) : 99;
        return 0;
    });
    KELMAR::ProtectPersonalDataMasters();
    shell::faults::setStepFailure(nullptr);
    // If the hook never met the step, no save was tried and the checks below would prove nothing.
    ASSERT_NE(childCode, -1);
    EXPECT_FALSE(isPlainDatabaseFile(master));
    const auto rows = testing_support::dumpDatabase(master, "x");
    bool there = false;
    for (const auto& r : rows) there = there || r.find("B-2") != std::string::npos;
    // A save reported done must have its row in the encrypted file; after a refusal the row may be
    // there or not.
    EXPECT_TRUE(childCode != 0 || there) << "the other program's save reported done, and its row lost; child " << childCode;
}
