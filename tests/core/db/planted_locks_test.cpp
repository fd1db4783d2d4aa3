// Locks and records of who has a file open that another member of the office put into a shared
// data folder: what is under their names but no record (a named pipe, a link) holds no save and no
// open and is named, and under the folder lock's name it lets no file-wide tool run, each saying
// why; the open-file question names a record's owner as the file system has it and what the record
// says as its claim; records nobody holds go, whoever wrote them.
#include "core/db/tool_lock.h"

#include "core/db/file_work.h"

#include "platform/dao/database.h"
#include "platform/shell/found_file.h"
#include "support/planted.h"
#include "support/second_mount.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

using testing_support::readFile;
using testing_support::RunWithin;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

// A process (of the other user, where it can be one) that holds a record written as `text`
// locked, as a program with the file open does.
testing_support::Holding holdRecord(const std::string& file, const std::string& text, bool asOtherUser) {
    return testing_support::Holding(
        [=] {
            const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL, 0664);
            struct flock fl {};
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            return fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                   ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
        },
        asOtherUser);
}

// A folder of an office's share two levels down that anyone may write, and a file of the user's
// outside it that nothing planted there may lead to.
struct OfficeFolder {
    TempDir dir;
    std::string folder = dir.file("office/0001"), outside = dir.file("taro.txt");
    OfficeFolder() {
        fs::create_directories(folder);
        fs::permissions(dir.path(), fs::perms(0755));
        fs::permissions(dir.file("office"), fs::perms(0755));
        fs::permissions(folder, fs::perms::all);
        writeFile(outside, "taro's own\n");
    }
};

std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%03o", static_cast<unsigned>(mode));
    return text;
}

// A folder every member writes, inside the test's folder opened to them as the way to an office's
// folder is (the test's folder is its user's alone under umask 077).
std::string reachableFolder(const TempDir& dir, const std::string& name) {
    fs::permissions(dir.path(), fs::perms(0755));
    const std::string folder = dir.file(name);
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::all);
    return folder;
}

}  // namespace

TEST(PlantedLocks, APipeOrALinkUnderALocksNameHoldsNoSaveAndNoOpenAndLetsNoToolRun) {
    struct Case {
        const char* what;
        const char* name;  // in the shared folder
        bool pipe;         // else a link to a file outside the folder
        bool otherUsers = false;
    };
    const Case cases[] = {
        {"a named pipe as the folder's lock", ".merovin-lock", true},
        {"another user's named pipe as the folder's lock", ".merovin-lock", true, true},
        {"a link as the folder's lock", ".merovin-lock", false},
        {"a named pipe as an open record", ".merovin-open-otherpc-1", true},
        {"another user's named pipe as an open record", ".merovin-open-otherpc-1", true, true},
        {"a link as an open record", ".merovin-open-otherpc-1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (testing_support::skippedWithoutOtherUser(c.what, c.otherUsers)) continue;
        TempDir dir;
        const std::string folder = dir.file("office/0001"), outside = dir.file("taro.txt");
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::all);
        writeFile(outside, "taro's own\n");
        {
            auto db = dao::Database::create(folder + "/SO_02.MDB");
            db.createTable({"T", {dao::FieldDef::text("v", 20)}, {}});
        }
        dao::releaseIdleConnections();
        const std::string planted = folder + "/" + c.name;
        if (c.pipe) ::mkfifo(planted.c_str(), 0666);
        else fs::create_symlink(outside, planted);
        if (c.otherUsers) testing_support::giveToOtherUser(planted);
        core::InstallToolWriteGuard();
        const auto end = RunWithin(testing_support::kNoHang, [&] {
            dao::Database::open(folder + "/SO_02.MDB").execute("INSERT INTO T VALUES ('saved')");
            if (!core::OthersWithValuationFileOpen(folder).empty()) return 2;
            core::NoteValuationFileOpen(folder);
            core::NoteValuationFileClosed();
            // A tool runs only with the folder's lock, and says why it cannot have it.
            core::LockHolder holder;
            const bool tool = core::ToolLock::acquire(core::FolderLockFile(folder), "標準地番号一括変換", &holder) != nullptr;
            if (std::string(c.name) == ".merovin-lock" ? tool || holder.refused.find(planted) == std::string::npos : !tool) return 3;
            return testing_support::toldOf(planted, c.pipe ? "名前付きパイプ" : "リンク") ? 0 : 4;
        });
        EXPECT_FALSE(end.hung) << "waited on what was planted";
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(readFile(outside), "taro's own\n");
        if (end.ok())
            EXPECT_EQ(dao::Database::open(folder + "/SO_02.MDB").openRecordset("SELECT count(*) FROM T")[0].value().toLong(), 1);
    }
}

// The fault run's record: a member's program holding a record that says it is the office head's on
// another computer. The question names the member; what the record says is shown as its claim.
TEST(PlantedLocks, TheOpenFileQuestionNamesTheRecordsOwnerAndShowsWhatItSaysAsItsClaim) {
    for (const mode_t mask : testing_support::kUmasks) {
        for (bool otherUser : {false, true}) {
            SCOPED_TRACE(std::string(otherUser ? "another user's record" : "a record of the user's own") + ", umask " +
                         octal(mask));
            if (testing_support::skippedWithoutOtherUser("another user's record", otherUser)) continue;
            const testing_support::Umask umask(mask);
            TempDir dir;
            const std::string folder = reachableFolder(dir, "0001");
            const auto forged = holdRecord(folder + "/.merovin-open-otherpc-1", "otherpc\t1\t社長（管理者）\n", otherUser);
            ASSERT_TRUE(forged.ok());
            const auto others = core::OthersWithValuationFileOpen(folder);
            ASSERT_EQ(others.size(), 1u);
            const std::string owner = otherUser ? std::to_string(testing_support::kOtherUid) : shell::userNameOf(::geteuid());
            EXPECT_EQ(core::OpenByOthersText(others),
                      "利用者 " + owner + "（記録の上では利用者 社長（管理者）、コンピュータ名 otherpc、プロセス番号 1）");
        }
    }
    // A record that says who wrote it, as the program's own do: said as before.
    core::LockHolder plain{"pc1", 1234, "taro", "taro"};
    EXPECT_EQ(core::OpenByOthersText({plain}), "利用者 taro（コンピュータ名 pc1、プロセス番号 1234）");
}

// Records nobody holds, of this computer and of others, go at the first look; the one a running
// program holds stays and is the one counted.
TEST(PlantedLocks, OpenRecordsNobodyHoldsGoWhicheverComputerWroteThem) {
    TempDir dir;
    const std::string folder = dir.file("0001");
    fs::create_directories(folder);
    for (int i = 0; i < 10000; ++i)
        writeFile(folder + "/.merovin-open-otherpc-" + std::to_string(i), "otherpc\t" + std::to_string(i + 1) + "\tjiro\n");
    const auto live = holdRecord(folder + "/.merovin-open-pc1-77", "pc1\t77\ttaro\n", false);
    ASSERT_TRUE(live.ok());
    const auto others = core::OthersWithValuationFileOpen(folder);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].host, "pc1");
    std::size_t left = 0;
    for (const auto& e : fs::directory_iterator(folder)) left += e.path().filename().string().rfind(".merovin-open-", 0) == 0;
    EXPECT_EQ(left, 1u) << "only the held record stays";
    EXPECT_EQ(core::OthersWithValuationFileOpen(folder).size(), 1u);
}

// A folder's tool lock held by another member's program, its record saying what it likes: whoever is
// kept out is told the member as the file system has it, and what the record says as its claim.
TEST(PlantedLocks, AToolLocksHolderIsNamedByTheLocksOwner) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    for (const mode_t mask : testing_support::kUmasks) {
        SCOPED_TRACE("umask " + octal(mask));
        const testing_support::Umask umask(mask);
        TempDir dir;
        const std::string folder = reachableFolder(dir, "0001");
        const std::string lockFile = core::FolderLockFile(folder);
        std::unique_ptr<core::ToolLock> theirs;
        const testing_support::Holding other(
            [&] {
                theirs = core::ToolLock::acquire(lockFile, "標準地番号一括変換");
                const int fd = ::open(lockFile.c_str(), O_WRONLY | O_TRUNC);
                const std::string forged = "otherpc\t1\t社長（管理者）\n";
                return theirs && fd >= 0 && ::write(fd, forged.data(), forged.size()) == static_cast<ssize_t>(forged.size());
            },
            true);
        ASSERT_TRUE(other.ok());
        core::LockHolder holder;
        EXPECT_FALSE(core::ToolLock::acquire(lockFile, "バックアップ", &holder));
        EXPECT_EQ(core::HolderText(holder), "利用者 " + std::to_string(testing_support::kOtherUid) +
                                                " のプログラム（記録の上ではコンピュータ名 otherpc、プロセス番号 1、社長（管理者））");
    }
}

// What the program tells it left where it was stays there, under every step that meets it (a tool
// refused the folder's lock over it, the restore's clearing of a dead program's lock, the
// open-file question): a named pipe or a link under the lock's name, another user's lock file this
// user may not write, another member's forged open record that nobody holds. Put there again after
// it went, it is told again, and stays again.
TEST(PlantedLocks, WhatIsToldAsLeftStaysAndIsToldAgainWhenPutThereAgain) {
    enum class Kind { Pipe, Link, StaleLock, ForgedRecord };
    enum class Step { Tool, ClearStale, OpenQuestion };
    struct Case {
        const char* what;
        Kind kind;
        bool otherUsers;
        Step step;
        const char* told;
    };
    const Case cases[] = {
        {"a named pipe of the user's own as the lock, a tool", Kind::Pipe, false, Step::Tool, "名前付きパイプ"},
        {"another user's named pipe as the lock, a tool", Kind::Pipe, true, Step::Tool, "名前付きパイプ"},
        {"another user's named pipe as the lock, the restore's clearing", Kind::Pipe, true, Step::ClearStale, "名前付きパイプ"},
        {"a link as the lock, the restore's clearing", Kind::Link, false, Step::ClearStale, "リンク"},
        {"another user's lock nobody holds that this user may not write, a tool", Kind::StaleLock, true, Step::Tool,
         "誰も使っていないロック"},
        {"another user's lock nobody holds, the restore's clearing", Kind::StaleLock, true, Step::ClearStale,
         "誰も使っていないロック"},
        {"another member's forged open record nobody holds, the open-file question", Kind::ForgedRecord, true,
         Step::OpenQuestion, "誰も開いていない記録"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (testing_support::skippedWithoutOtherUser(c.what, c.otherUsers)) continue;
        const OfficeFolder office;
        const std::string &folder = office.folder, &outside = office.outside;
        // A lock this user may not write: the steps run as a user who is not root (nobody), and the
        // lock is the other member's.
        const bool asNobody = c.kind == Kind::StaleLock;
        const std::string planted =
            folder + "/" + (c.kind == Kind::ForgedRecord ? std::string(".merovin-open-otherpc-1") : std::string(".merovin-lock"));
        const auto plant = [&] {
            if (asNobody && ::seteuid(0) != 0) return ino_t{0};
            switch (c.kind) {
            case Kind::Pipe: ::mkfifo(planted.c_str(), 0666); break;
            case Kind::Link: fs::create_symlink(outside, planted); break;
            case Kind::StaleLock: writeFile(planted, "otherpc\t1\t一括変換\n"); ::chmod(planted.c_str(), 0644); break;
            case Kind::ForgedRecord: writeFile(planted, "otherpc\t1\t社長（管理者）\n"); ::chmod(planted.c_str(), 0644); break;
            }
            if (c.otherUsers) testing_support::giveToOtherUser(planted);
            struct stat st {};
            ::lstat(planted.c_str(), &st);
            if (asNobody && ::seteuid(65534) != 0) return ino_t{0};
            return st.st_ino;
        };
        const auto end = RunWithin(testing_support::kNoHang, [&] {
            if (asNobody && (::setegid(65534) != 0 || ::seteuid(65534) != 0)) return 97;
            for (int round = 0; round < 2; ++round) {
                const ino_t ino = plant();
                switch (c.step) {
                case Step::Tool:
                    if (core::ToolLock::acquire(core::FolderLockFile(folder), "標準地番号一括変換")) return 10 + round;
                    break;
                case Step::ClearStale:
                    if (core::ClearStaleLock(folder)) return 20 + round;  // said gone
                    break;
                case Step::OpenQuestion:
                    if (!core::OthersWithValuationFileOpen(folder).empty()) return 30 + round;
                    break;
                }
                struct stat st {};
                if (::lstat(planted.c_str(), &st) != 0 || st.st_ino != ino) return 40 + round;  // not left
                if (!testing_support::toldOf(planted, c.told)) return 50 + round;                // not told
                // It goes (its owner takes it away) and comes again: a new one under the same name.
                if (asNobody && ::seteuid(0) != 0) return 98;
                fs::remove(planted);
                if (asNobody && ::seteuid(65534) != 0) return 98;
            }
            return 0;
        });
        EXPECT_FALSE(end.hung) << "waited on what was planted";
        EXPECT_EQ(end.exitCode, 0) << "1x: a tool ran, 2x: said gone, 3x: counted, 4x: removed, 5x: not told; x the round";
        EXPECT_EQ(readFile(outside), "taro's own\n");
    }
}

// What another member put under the folder lock's name that cannot be the lock (a named pipe of
// theirs or of the user's, a link to a file or a folder, a lock file of theirs nobody holds that
// the user may not write, a folder): no file-wide tool of the user's runs "within this program
// alone", whose swaps other programs' saves would then land in; each refusal names it and says
// why, and it stays as it was. Under the umasks 000, 022 and 077.
TEST(PlantedLocks, NoToolRunsWithoutTheFoldersLockAndEachSaysWhy) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    enum class Kind { Pipe, OthersPipe, LinkToFile, LinkToFolder, OthersStaleLock, Folder };
    const std::pair<Kind, const char*> kinds[] = {
        {Kind::Pipe, "名前付きパイプ"},   {Kind::OthersPipe, "名前付きパイプ"},       {Kind::LinkToFile, "リンク"},
        {Kind::LinkToFolder, "リンク"}, {Kind::OthersStaleLock, "誰も使っていないロック"}, {Kind::Folder, "フォルダ"},
    };
    for (const mode_t mask : testing_support::kUmasks) {
        for (const auto& [kind, why] : kinds) {
            SCOPED_TRACE(std::string(why) + ", umask " + std::to_string(mask));
            const testing_support::Umask umask(mask);
            const OfficeFolder office;
            const std::string &folder = office.folder, &outside = office.outside;
            const std::string planted = core::FolderLockFile(folder);
            switch (kind) {
            case Kind::Pipe:
            case Kind::OthersPipe: ::mkfifo(planted.c_str(), 0666); break;
            case Kind::LinkToFile: fs::create_symlink(outside, planted); break;
            case Kind::LinkToFolder: fs::create_directory_symlink(office.dir.file("office"), planted); break;
            case Kind::OthersStaleLock:
                writeFile(planted, "otherpc\t1\t一括変換\n");
                ::chmod(planted.c_str(), 0644);
                break;
            case Kind::Folder: fs::create_directory(planted); break;
            }
            // The user is the other member; what is planted is theirs where it is not hers (root's).
            if (kind == Kind::Pipe || kind == Kind::LinkToFile || kind == Kind::LinkToFolder)
                testing_support::giveToOtherUser(planted);
            struct stat before {};
            ASSERT_EQ(::lstat(planted.c_str(), &before), 0);
            const auto end = RunWithin(
                testing_support::kNoHang,
                [&] {
                    core::LockHolder holder;
                    if (core::ToolLock::acquire(planted, "標準地番号一括変換", &holder)) return 2;
                    if (holder.refused.find(planted) == std::string::npos || core::HolderText(holder) != holder.refused) return 3;
                    try {
                        core::FileWorkSet work(folder, "標準地番号一括変換");
                        return 4;
                    } catch (const core::FileWorkError& e) {
                        if (std::string(e.what()).find(planted) == std::string::npos) return 5;
                    }
                    return testing_support::toldOf(planted) ? 0 : 6;
                },
                true);
            EXPECT_EQ(end.exitCode, 0) << "2: the tool took the folder, 3: not said why, 4: the work set ran, 5: it did not say "
                                          "why, 6: not named";
            struct stat after {};
            ASSERT_EQ(::lstat(planted.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino) << "left where it was";
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(readFile(outside), "taro's own\n");
        }
    }
}

// Another member has a valuation file open through a mount of the office's share whose locks do not
// reach this program (her program runs; its record's lock is free to this one): the open-file
// question counts her as having it open, and never says her record is one nobody has open.
TEST(PlantedLocks, AnOpenRecordWhoseLockDoesNotReachIsOpenWhileItsProgramRuns) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    TempDir dir;
    const std::string folder = reachableFolder(dir, "0001");
    testing_support::SecondMount view(folder, dir.file("view"), testing_support::SecondMount::Kind::FuseWithoutLocks);
    if (!view.ok()) GTEST_SKIP() << view.why();
    view.setTypeAside();  // a share whose type tells nothing, whose locks do not reach
    testing_support::MemberProgram her(
        [&] {
            static auto* db = new dao::Database(dao::Database::create(view.of(folder + "/HERS.MDB")));
            db->execute("CREATE TABLE t(x)");
            core::NoteValuationFileOpen(view.path());
        },
        testing_support::kOtherGid);
    ASSERT_TRUE(her.saved());
    const auto end = RunWithin(testing_support::kNoHang, [&] {
        const auto others = core::OthersWithValuationFileOpen(folder);
        if (others.size() != 1 || others[0].pid != her.pid()) return 2;
        return testing_support::toldOf(folder, "誰も開いていない記録") ? 3 : 0;
    });
    EXPECT_EQ(end.exitCode, 0) << "2: not counted as open, 3: said to be open by nobody";
    her.kill();
}
