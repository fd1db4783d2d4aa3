/*
 * Runs a password change over real database files in a temporary folder and checks that it either
 * completes for every database it covers or leaves them under the old password. The folders and
 * the current password are process-wide state, so the fixture sets both before each test and
 * resets the password afterwards. A change re-keys the databases, stores the new password and
 * clears its working files; a change that was cut short is settled by loading the stored password
 * and then running recovery.
 */
#include "core/db/database_password.h"

#include "core/base/context.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/security.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

// An encrypted file takes whatever password is current at the time of the call, as none is passed
// in. Callers must therefore set the password first.
void makeDatabase(const std::string& path, bool encrypted, const std::string& value) {
    fs::create_directories(fs::path(path).parent_path());
    auto db = dao::Database::create(path, {.encrypted = encrypted});
    db.createTable({"T", {dao::FieldDef::text("v", 20)}, {}});
    db.execute("INSERT INTO T VALUES (?)", {value});
}

std::size_t leftovers(const fs::path& root) {
    std::size_t n = 0;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string name = e.path().filename().string();
        // rfind with position 0 can match only at the start, so ".~SO_01.MDB.x.tmp" counts and
        // "SO_01.~" does not.
        if (name.rfind(".~", 0) == 0 || name == "KelmarKey.journal") ++n;
    }
    return n;
}

// Five databases: a, b and master are encrypted with the default password, plain is not encrypted,
// and foreign has a password of its own. Only the first three belong to a change.
struct DatabasePassword : ::testing::Test {
    TempDir dir;
    std::string a, b, master, plain, foreign;
    DatabasePassword() {
        auto& f = core::folders();
        f.ProgramFolder = dir.file("prog");
        f.RootFolder = dir.file("data");
        f.ValuationRootFolder = dir.file("data/Souzo");
        f.MasterFolder = dir.file("data/Mst");
        // Lies outside the data folder, so master is reached only if this folder is searched in
        // its own right.
        f.SentenceMasterFolder = dir.file("elsewhere/Bun");
        f.UnifiedCodeFolder.clear();
        f.CaseMasterFolder.clear();
        fs::create_directories(f.ProgramFolder);
        fs::create_directories(f.SentenceMasterFolder);
        dao::setDatabasePassword(dao::defaultDatabasePassword());
        a = dir.file("data/Souzo/0001/SO_01.MDB");
        b = dir.file("data/Souzo/0002/SO_01.MDB");
        master = dir.file("elsewhere/Bun/SO_SET01.MDB");
        plain = dir.file("data/Mst/MST_001.MDB");
        foreign = dir.file("data/Souzo/0003/SO_01.MDB");
        makeDatabase(a, true, "a");
        makeDatabase(b, true, "b");
        makeDatabase(master, true, "m");
        makeDatabase(plain, false, "p");
        // Switched for foreign alone, then set back so that the default is current when a test
        // starts.
        dao::setDatabasePassword("another office");
        makeDatabase(foreign, true, "f");
        dao::setDatabasePassword(dao::defaultDatabasePassword());
        dao::releaseIdleConnections();
    }
    // The body runs before the member dir is destroyed, so idle connections are let go while the
    // files still exist.
    ~DatabasePassword() override {
        dao::releaseIdleConnections();
        dao::setDatabasePassword(dao::defaultDatabasePassword());
    }
};

TEST_F(DatabasePassword, AChangeReKeysEveryDatabaseAndIsStored) {
    int calls = 0;
    auto r = KELMAR::ChangeDatabasePassword("新しい事務所の鍵", [&](int, int total) {
        ++calls;
        // 3 is a, b and master; plain and foreign are not in the total.
        EXPECT_EQ(total, 3);
    });
    ASSERT_TRUE(r.done) << r.message;
    EXPECT_EQ(r.databases, 3);
    EXPECT_EQ(calls, 3);
    for (const auto& p : {a, b, master}) {
        EXPECT_TRUE(dao::opensWithPassword(p, "新しい事務所の鍵")) << p;
        EXPECT_FALSE(dao::opensWithPassword(p, dao::defaultDatabasePassword())) << p;
    }
    EXPECT_TRUE(dao::isPlainDatabaseFile(plain));
    EXPECT_TRUE(dao::opensWithPassword(foreign, "another office"));  // not ours: left as it was
    EXPECT_EQ(leftovers(dir.path()), 0u);
    EXPECT_TRUE(KELMAR::HasOwnDatabasePassword());
    // Looks for a part of the new password, which must not stand in the file as readable text.
    EXPECT_EQ(readFile(KELMAR::DatabasePasswordFile()).find("事務所"), std::string::npos);

    // The next start reads it back, and the databases open as before.
    dao::setDatabasePassword(dao::defaultDatabasePassword());
    ASSERT_TRUE(KELMAR::LoadDatabasePassword());
    // The default was set just before loading, so this value can only have come from the file.
    EXPECT_EQ(dao::databasePassword(), "新しい事務所の鍵");
    auto db = dao::Database::open(a);
    EXPECT_EQ(db.openRecordset("SELECT v FROM T")["v"].toText(), "a");
    db.close();

    // And back to the built-in default, which removes the setting.
    r = KELMAR::ChangeDatabasePassword("");
    ASSERT_TRUE(r.done) << r.message;
    EXPECT_FALSE(fs::exists(KELMAR::DatabasePasswordFile()));
    EXPECT_TRUE(dao::opensWithPassword(a, dao::defaultDatabasePassword()));
    EXPECT_FALSE(KELMAR::HasOwnDatabasePassword());
}

TEST_F(DatabasePassword, AFailureChangesNothing) {
    // One database held open by someone else stops the change before anything moved.
    {
        auto holder = dao::Database::open(b, {.exclusive = true});
        auto r = KELMAR::ChangeDatabasePassword("x-new-password");
        EXPECT_FALSE(r.done);
        // The message has to name the database that blocked the change.
        EXPECT_NE(r.message.find(b), std::string::npos) << r.message;
    }
    // The password cannot be stored (a folder in the way): the databases are put back.
    fs::create_directories(KELMAR::DatabasePasswordFile() + "/x");
    // The password's path is now a folder with something in it, so storing fails.
    auto r = KELMAR::ChangeDatabasePassword("x-new-password");
    EXPECT_FALSE(r.done);
    fs::remove_all(KELMAR::DatabasePasswordFile());
    for (const auto& p : {a, b, master}) EXPECT_TRUE(dao::opensWithPassword(p, dao::defaultDatabasePassword())) << p;
    EXPECT_EQ(dao::databasePassword(), dao::defaultDatabasePassword());
    EXPECT_EQ(leftovers(dir.path()), 0u);
    EXPECT_FALSE(fs::exists(KELMAR::DatabasePasswordFile()));
    // An unreadable password file is reported, never taken for the default.
    writeFile(KELMAR::DatabasePasswordFile(), "garbage");
    EXPECT_FALSE(KELMAR::LoadDatabasePassword());
}

// The state a crash leaves between the moves and the end, built from the same steps.
TEST_F(DatabasePassword, AnInterruptedChangeIsUndoneOrFinishedAtTheNextStart) {
    for (bool stored : {false, true}) {
        const std::string fresh = dao::prepareRekeyedCopy(a, "after the crash");
        const std::string old = fs::path(a).parent_path().string() + "/.~SO_01.MDB.00000000-1-abcdef.tmp";
        // The hard link keeps the old content reachable while the rename replaces a in one step.
        // link refuses an existing name, so the second round also relies on the first recovery
        // having removed old.
        ASSERT_EQ(::link(a.c_str(), old.c_str()), 0);
        ASSERT_EQ(::rename(fresh.c_str(), a.c_str()), 0);
        // One tab-separated line: the database, its re-keyed copy, the old content. The copy's
        // path no longer exists, since the rename moved it onto a.
        writeFile(KELMAR::DatabasePasswordJournal(), a + "\t" + fresh + "\t" + old + "\n");
        if (stored) ASSERT_TRUE(dao::writePasswordFile(KELMAR::DatabasePasswordFile(), "after the crash"));
        dao::releaseIdleConnections();

        // Must also succeed in the first round, where no password file exists and the default
        // stays in use.
        ASSERT_TRUE(KELMAR::LoadDatabasePassword());
        KELMAR::RecoverDatabasePasswordChange();
        EXPECT_FALSE(fs::exists(KELMAR::DatabasePasswordJournal()));
        EXPECT_FALSE(fs::exists(old));
        // Whether the password was stored decides the direction: not stored, a is back under the
        // default; stored, a keeps "after the crash".
        EXPECT_TRUE(dao::opensWithPassword(a, dao::databasePassword())) << stored;
        EXPECT_EQ(dao::databasePassword(), stored ? "after the crash" : dao::defaultDatabasePassword());
        if (stored) {
            // Back to the start for the next round.
            ASSERT_TRUE(KELMAR::ChangeDatabasePassword("").done);
        }
    }
}

}  // namespace
