// Two programs on one data folder: the tool lock seen from another process, a save refused in a
// folder a tool holds, a second start during a password change, and the change's temporaries.
#include "core/db/tool_lock.h"

#include "core/base/context.h"
#include "core/db/database_password.h"
#include "core/db/file_work.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/security.h"
#include "platform/shell/safe_file.h"
#include "support/temp_dir.h"
#include "support/valuation_folders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

// Runs `body` in a child process; `ready` is written by the child once it reached its waiting point.
struct Child {
    pid_t pid = -1;
    int ready[2] = {-1, -1};
    int go[2] = {-1, -1};
    template <class F>
    explicit Child(F body) {
        if (::pipe(ready) != 0 || ::pipe(go) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            auto signal = [&] { (void)!::write(ready[1], "r", 1); };
            auto wait = [&] {
                char c;
                (void)!::read(go[0], &c, 1);
            };
            int rc = 0;
            try {
                rc = body(signal, wait);
            } catch (...) {
                rc = 99;
            }
            ::_exit(rc);
        }
        ::close(ready[1]);
        ::close(go[0]);
    }
    bool waitReady() {
        char c;
        return ::read(ready[0], &c, 1) == 1;
    }
    void release() { (void)!::write(go[1], "g", 1); }
    int finish() {
        release();
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(ready[0]);
        ::close(go[1]);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// Another program with the valuation file of `folder` open until it is let go.
Child withFileOpen(const std::string& folder) {
    return Child([folder](auto signal, auto wait) {
        core::NoteValuationFileOpen(folder);
        signal();
        wait();
        core::NoteValuationFileClosed();
        return 0;
    });
}

void makeDatabase(const std::string& path, bool encrypted) {
    fs::create_directories(fs::path(path).parent_path());
    auto db = dao::Database::create(path, {.encrypted = encrypted});
    db.createTable({"T", {dao::FieldDef::text("v", 20)}, {}});
    db.execute("INSERT INTO T VALUES ('first')");
}

TEST(ToolLock, AnotherProgramsToolRefusesSavesAndToolsInItsFolderUntilItEnds) {
    TempDir dir;
    const std::string folder = dir.str();
    const std::string db = dir.file("SO_03.MDB");
    makeDatabase(db, false);
    dao::releaseIdleConnections();
    core::InstallToolWriteGuard();
    Child child([&](auto signal, auto wait) {
        auto lock = core::ToolLock::acquire(core::FolderLockFile(folder), "標準地番号一括変換");
        if (!lock) return 1;
        signal();
        wait();
        return 0;
    });
    ASSERT_TRUE(child.waitReady());
    const auto holder = core::LiveHolder(core::FolderLockFile(folder));
    ASSERT_TRUE(holder.has_value());
    EXPECT_EQ(holder->pid, child.pid);
    EXPECT_EQ(holder->what, "標準地番号一括変換");
    // A save is refused with a message naming the holder, and nothing is written: also one through
    // a link of the user's own in another folder to the file.
    const std::string link = dir.file("mine/SO_03.MDB");
    fs::create_directories(dir.file("mine"));
    fs::create_symlink(db, link);
    for (const std::string& path : {db, link}) {
        SCOPED_TRACE(path);
        try {
            dao::Database::open(path).execute("INSERT INTO T VALUES ('lost?')");
            ADD_FAILURE() << "the save went through";
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.number(), dao::err::Locked);
            EXPECT_NE(e.description().find(std::to_string(child.pid)), std::string::npos) << e.description();
            EXPECT_NE(e.description().find(path), std::string::npos) << e.description();
        }
    }
    // A second tool is refused, and so is a recovery of the folder's work.
    EXPECT_THROW(core::FileWorkSet{folder}, core::FileWorkError);
    EXPECT_EQ(child.finish(), 0);
    // Once the tool ended: the save goes through, the lock file is gone.
    dao::Database::open(db).execute("INSERT INTO T VALUES ('after')");
    EXPECT_EQ(dao::Database::open(db).openRecordset("SELECT count(*) AS n FROM T")["n"].toDouble(), 2);
    EXPECT_FALSE(fs::exists(core::FolderLockFile(folder)));
    EXPECT_FALSE(core::LiveHolder(core::FolderLockFile(folder)).has_value());
}

// A lock that cannot be made (its folder is not there, a file stands in its place) is held by
// nobody: the refusal says why, never that another program of user （不明） and process 0 holds it.
TEST(ToolLock, ALockThatCannotBeMadeSaysWhyAndNamesNoHolder) {
    TempDir dir;
    writeFile(dir.file("a-file"), "x");
    struct Case {
        const char* what;
        std::string folder;
        const char* said;
    };
    const Case cases[] = {
        {"a folder that is not there", dir.file("KIHON"), "フォルダが見つかりません。"},
        {"a file in the folder's place", dir.file("a-file"), "フォルダが見つかりません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::LockHolder holder;
        const std::string lockFile = core::FolderLockFile(c.folder);
        EXPECT_EQ(core::ToolLock::acquire(lockFile, "バックアップ", &holder), nullptr);
        EXPECT_FALSE(holder.refused.empty());
        const std::string text =
            core::LockRefusedText("他のプログラムがこのフォルダで処理を行っているため、バックアップできません。", holder, "\r\n");
        EXPECT_EQ(text.rfind("処理中の印（ロック）をフォルダに作れないため、ファイル全体の処理はできません。\r\n", 0), 0u) << text;
        EXPECT_NE(text.find(c.said), std::string::npos) << text;
        EXPECT_NE(text.find(c.folder), std::string::npos) << text;
        EXPECT_EQ(text.find("他のプログラム"), std::string::npos) << text;
        EXPECT_THROW(
            try { core::FileWorkSet work{c.folder}; } catch (const core::FileWorkError& e) {
                EXPECT_EQ(std::string(e.what()).find("他のプログラム"), std::string::npos) << e.what();
                throw;
            },
            core::FileWorkError);
    }
    // A lock another program holds is said as such, with its holder.
    Child child([&](auto signal, auto wait) {
        auto lock = core::ToolLock::acquire(core::FolderLockFile(dir.str()), "復元");
        if (!lock) return 1;
        signal();
        wait();
        return 0;
    });
    ASSERT_TRUE(child.waitReady());
    core::LockHolder holder;
    EXPECT_EQ(core::ToolLock::acquire(core::FolderLockFile(dir.str()), "バックアップ", &holder), nullptr);
    EXPECT_TRUE(holder.refused.empty());
    const std::string text =
        core::LockRefusedText("他のプログラムがこのフォルダで処理を行っているため、バックアップできません。", holder, "\r\n");
    EXPECT_EQ(text.rfind("他のプログラムがこのフォルダで処理を行っているため、バックアップできません。\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("プロセス番号 " + std::to_string(child.pid)), std::string::npos) << text;
    EXPECT_EQ(child.finish(), 0);
}

// Two programs on one valuation file: the second is told who has it open and on which computer;
// a record of a program that ended counts for nothing and goes.
TEST(ToolLock, AValuationFileOpenInAnotherProgramIsNamedWithItsUserAndComputer) {
    TempDir dir;
    const std::string folder = dir.file("0001");
    fs::create_directories(folder);
    EXPECT_TRUE(core::OthersWithValuationFileOpen(folder).empty());
    Child other = withFileOpen(folder);
    ASSERT_TRUE(other.waitReady());
    core::NoteValuationFileOpen(folder);  // this program's own record is not counted
    auto others = core::OthersWithValuationFileOpen(folder);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].pid, other.pid);
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    EXPECT_EQ(others[0].host, host);
    EXPECT_FALSE(others[0].what.empty()) << "the user's name";
    EXPECT_EQ(core::OpenByOthersText(others), "利用者 " + others[0].what + "（コンピュータ名 " + host + "、プロセス番号 " +
                                                  std::to_string(other.pid) + "）");
    EXPECT_EQ(other.finish(), 0);
    EXPECT_TRUE(core::OthersWithValuationFileOpen(folder).empty());
    core::NoteValuationFileClosed();

    // Killed while it had the file open: its record stays behind, is not counted, and goes.
    Child killed([&](auto signal, auto) {
        core::NoteValuationFileOpen(folder);
        signal();
        std::_Exit(0);
        return 0;
    });
    ASSERT_TRUE(killed.waitReady());
    int status = 0;
    ::waitpid(killed.pid, &status, 0);  // ended of itself: nothing to release it from
    std::size_t records = 0;
    for (const auto& e : fs::directory_iterator(folder)) records += e.path().filename().string().rfind(".merovin-open-", 0) == 0;
    EXPECT_EQ(records, 1u);
    EXPECT_TRUE(core::OthersWithValuationFileOpen(folder).empty());
    EXPECT_TRUE(fs::is_empty(folder));
}

// A program that ends with a valuation file still open lets its note go as it ends: the note's
// lock is kept by a static object that the ending destroys after the list of held locks was made,
// and the list still serves it then (the sanitizer build fails here on a list already destroyed).
TEST(ToolLock, AValuationFileLeftOpenAtTheEndIsLetGoAsTheProgramEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: nothing of this one made before
    static const char* const kFolderVariable = "MEROVIN_TEST_OPEN_AT_END";
    std::optional<TempDir> dir;
    std::string folder;
    if (const char* given = std::getenv(kFolderVariable)) {
        folder = given;
    } else {
        dir.emplace();
        folder = dir->file("0001");
        fs::create_directories(folder);
        ::setenv(kFolderVariable, folder.c_str(), 1);
    }
    EXPECT_EXIT(
        {
            core::NoteValuationFileOpen(folder);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    ::unsetenv(kFolderVariable);
    EXPECT_TRUE(fs::is_empty(folder)) << "the note goes with the program";
}

// A database made in a shared data folder is the group's to write as well (its journals take its
// mode), so the next user of the office can save into it.
TEST(ToolLock, ADatabaseMadeInASharedFolderIsTheGroupsToWrite) {
    TempDir dir;
    const mode_t old = ::umask(022);
    fs::create_directories(dir.file("office"));
    ::chmod(dir.file("office").c_str(), 02775);
    makeDatabase(dir.file("office/SO_02.MDB"), false);
    makeDatabase(dir.file("own/SO_02.MDB"), false);
    ::umask(old);
    struct stat shared {}, own {};
    ASSERT_EQ(::stat(dir.file("office/SO_02.MDB").c_str(), &shared), 0);
    ASSERT_EQ(::stat(dir.file("own/SO_02.MDB").c_str(), &own), 0);
    EXPECT_EQ(shared.st_mode & 0777, 0664u);
    EXPECT_EQ(own.st_mode & 0777, 0644u);
}

// Lock files left by a killed run of another user: a new one takes the folder's group write, so
// that the next user takes it; one the next user may not write, whose holder is gone, is no lock of
// theirs to hold the folder by: their tool does not run "within this program alone" but says why,
// naming its owner. A live holder still refuses, under any user, and is named.
TEST(ToolLock, AStaleLockFileOfAnotherUserIsNeverTakenWithoutTheFolder) {
    TempDir dir;
    const std::string folder = dir.str() + "/shared";
    fs::create_directories(folder);
    fs::permissions(dir.path(), fs::perms(0755));
    fs::permissions(folder, fs::perms(0777));
    const std::string lockFile = core::FolderLockFile(folder);
    const mode_t oldMask = ::umask(022);
    {
        auto lock = core::ToolLock::acquire(lockFile, "一括変換");
        ASSERT_TRUE(lock);
        struct stat st {};
        ASSERT_EQ(::stat(lockFile.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0664u);
    }
    ::umask(oldMask);
    // The record of a process that has ended, in a file only its owner may write.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    writeFile(lockFile, std::string(host) + "\t" + std::to_string(gone) + "\t一括変換\n");
    ::chmod(lockFile.c_str(), 0644);
    const auto asOtherUser = [&] {
        Child other([&](auto signal, auto wait) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 2;
            core::LockHolder holder;
            auto lock = core::ToolLock::acquire(lockFile, "別の利用者", &holder);
            signal();
            wait();
            if (!holder.refused.empty())
                return holder.refused.find("誰も使っていないロックで、書き込めません") != std::string::npos ? 5 : 6;
            return lock ? 0 : holder.pid == 0 ? 3 : 4;
        });
        other.waitReady();
        return other.finish();
    };
    EXPECT_EQ(asOtherUser(), 5);
    // A holder that lives refuses the other user, who is told who holds it.
    Child holder([&](auto signal, auto wait) {
        auto lock = core::ToolLock::acquire(lockFile, "一括変換");
        if (!lock) return 1;
        ::chmod(lockFile.c_str(), 0644);
        signal();
        wait();
        return 0;
    });
    ASSERT_TRUE(holder.waitReady());
    EXPECT_EQ(asOtherUser(), 4);
    EXPECT_EQ(holder.finish(), 0);
}

TEST(ToolLock, ACommitIntoAFileSwappedUnderItIsRefused) {
    TempDir dir;
    const std::string db = dir.file("SO_03.MDB");
    makeDatabase(db, false);
    auto open = dao::Database::open(db);
    // A copy takes the file's place (as a tool's commit does) while the database stays open here.
    fs::copy_file(db, dir.file("copy.MDB"));
    fs::rename(dir.file("copy.MDB"), db);
    EXPECT_THROW(open.execute("INSERT INTO T VALUES ('into the old file')"), dao::DaoError);
    open.close();
    dao::releaseIdleConnections();
    EXPECT_EQ(dao::Database::open(db).openRecordset("SELECT count(*) AS n FROM T")["n"].toDouble(), 1);
}

struct PasswordChangeFixture : ::testing::Test {
    TempDir dir;
    std::vector<std::string> databases;
    PasswordChangeFixture() {
        testing_support::valuationFoldersOnly(dir);
        fs::create_directories(core::folders().ProgramFolder);
        dao::setDatabasePassword(dao::defaultDatabasePassword());
        for (int i = 1; i <= 3; ++i)
            for (const char* name : {"SO_01.MDB", "SO_02.MDB"}) {
                databases.push_back(dir.file("data/Souzo/000" + std::to_string(i) + "/" + name));
                makeDatabase(databases.back(), true);
            }
        dao::releaseIdleConnections();
    }
    ~PasswordChangeFixture() override {
        dao::releaseIdleConnections();
        dao::setDatabasePassword(dao::defaultDatabasePassword());
    }
};

// The second program starts while the first is half-way through its change: it must neither
// take the change's journal for a broken one nor put old files back.
TEST_F(PasswordChangeFixture, ASecondStartDuringAChangeLeavesEveryDatabaseReadable) {
    Child first([&](auto signal, auto wait) {
        int calls = 0;
        auto r = KELMAR::ChangeDatabasePassword("新しい鍵", [&](int, int) {
            if (++calls == 3) {
                signal();
                wait();
            }
        });
        return r.done ? 0 : 1;
    });
    ASSERT_TRUE(first.waitReady());
    // What the start does first: the change's lock is held by a live program, so it must not go on.
    core::LockHolder holder;
    EXPECT_EQ(core::ToolLock::acquire(KELMAR::DatabasePasswordLock(), "起動", &holder), nullptr);
    EXPECT_EQ(holder.pid, first.pid);
    // Even when asked to, the recovery leaves a running change alone.
    ASSERT_TRUE(KELMAR::LoadDatabasePassword());
    KELMAR::RecoverDatabasePasswordChange();
    EXPECT_TRUE(fs::exists(KELMAR::DatabasePasswordJournal()));
    EXPECT_EQ(first.finish(), 0);
    // The next start: every database opens with the stored password.
    dao::releaseIdleConnections();
    ASSERT_TRUE(KELMAR::LoadDatabasePassword());
    EXPECT_EQ(dao::databasePassword(), "新しい鍵");
    KELMAR::RecoverDatabasePasswordChange();
    for (const auto& p : databases) EXPECT_TRUE(dao::opensWithPassword(p, "新しい鍵")) << p;
    EXPECT_FALSE(fs::exists(KELMAR::DatabasePasswordJournal()));
}

// Another program (another member of the office) has a valuation file open: the change would replace
// its files under it, leaving it with files it cannot open. Nothing changes, and who has it open is
// named; once that program has closed it, the change runs.
TEST_F(PasswordChangeFixture, AValuationFileAnotherProgramHasOpenStopsTheChange) {
    const std::string folder = fs::path(databases[2]).parent_path().string();
    std::vector<std::string> before;
    for (const auto& p : databases) before.push_back(testing_support::readFile(p));
    Child other = withFileOpen(folder);
    ASSERT_TRUE(other.waitReady());
    auto r = KELMAR::ChangeDatabasePassword("新しい鍵");
    EXPECT_FALSE(r.done);
    EXPECT_NE(r.message.find("評価ファイルを開いている"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find(folder), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("プロセス番号 " + std::to_string(other.pid)), std::string::npos) << r.message;
    for (std::size_t i = 0; i < databases.size(); ++i) EXPECT_EQ(testing_support::readFile(databases[i]), before[i]) << databases[i];
    EXPECT_FALSE(fs::exists(KELMAR::DatabasePasswordFile()));
    EXPECT_EQ(dao::databasePassword(), dao::defaultDatabasePassword());
    EXPECT_EQ(other.finish(), 0);

    r = KELMAR::ChangeDatabasePassword("新しい鍵");
    ASSERT_TRUE(r.done) << r.message;
    for (const auto& p : databases) EXPECT_TRUE(dao::opensWithPassword(p, "新しい鍵")) << p;
}

// A change killed while copying: its copies are in the databases' own folders, which the journal
// names before the first copy is made; the next start removes them.
TEST_F(PasswordChangeFixture, TemporariesOfAKilledChangeAreRemovedFromItsJournal) {
    const std::string deep = dir.file("data/Souzo/0003/sub/deeper");
    fs::create_directories(deep);
    const std::string db = deep + "/SO_09.MDB";
    makeDatabase(db, true);
    dao::releaseIdleConnections();
    Child killed([&](auto, auto) {
        KELMAR::ChangeDatabasePassword("途中で止まる", [&](int done, int) {
            if (done == 7) ::_exit(0);  // killed after the last copy: every copy stays behind
        });
        return 1;
    });
    EXPECT_EQ(killed.finish(), 0);
    auto temporaries = [&] {
        int n = 0;
        for (const auto& e : fs::recursive_directory_iterator(dir.file("data")))
            if (shell::isTemporaryName(e.path().filename().string())) ++n;
        return n;
    };
    ASSERT_GT(temporaries(), 0);
    ASSERT_TRUE(fs::exists(KELMAR::DatabasePasswordJournal()));
    ASSERT_TRUE(KELMAR::LoadDatabasePassword());
    KELMAR::RecoverDatabasePasswordChange();
    EXPECT_EQ(temporaries(), 0);
    EXPECT_FALSE(fs::exists(KELMAR::DatabasePasswordJournal()));
    for (const auto& p : databases) EXPECT_TRUE(dao::opensWithPassword(p, dao::defaultDatabasePassword())) << p;
    EXPECT_TRUE(dao::opensWithPassword(db, dao::defaultDatabasePassword()));
}

}  // namespace
