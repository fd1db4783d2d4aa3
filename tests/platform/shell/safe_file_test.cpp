#include "platform/shell/safe_file.h"
#include "platform/shell/replacement.h"
#include "platform/shell/files.h"

#include "support/disk_full.h"
#include "support/planted.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <thread>
#include <tuple>
#include <vector>

using testing_support::DiskFull;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

unsigned modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

// A process id that no longer runs: a child that has ended and been reaped.
long deadPid() {
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

class Umask {
public:
    explicit Umask(mode_t m) : old_(::umask(m)) {}
    ~Umask() { ::umask(old_); }

private:
    mode_t old_;
};

TEST(SafeFile, FullDiskLeavesTheOldFileAndNoTemporary) {
    TempDir t;
    writeFile(t.file("data.bin"), "old content");
    const std::string big(256 * 1024, 'x');
    std::string why;
    {
        DiskFull full(64 * 1024);
        EXPECT_FALSE(shell::writeFileSafely(t.file("data.bin"), big, &why));
    }
    EXPECT_EQ(readFile(t.file("data.bin")), "old content");
    EXPECT_NE(why.find("data.bin"), std::string::npos) << why;
    EXPECT_EQ(namesIn(t.path()), std::vector<std::string>{"data.bin"});
    // Within the limit the write goes through.
    EXPECT_TRUE(shell::writeFileSafely(t.file("data.bin"), "new"));
    EXPECT_EQ(readFile(t.file("data.bin")), "new");
}

TEST(SafeFile, CopyOnAFullDiskKeepsTheTarget) {
    TempDir t;
    writeFile(t.file("big.txt"), std::string(300 * 1024, 'b'));
    writeFile(t.file("backup.txt"), "previous backup");
    {
        DiskFull full(100 * 1024);
        EXPECT_NE(shell::copyFileSafely(t.file("big.txt"), t.file("backup.txt")), 0);
    }
    EXPECT_EQ(readFile(t.file("backup.txt")), "previous backup");
    EXPECT_EQ(shell::copyFileSafely(t.file("big.txt"), t.file("backup.txt")), 0);
    EXPECT_EQ(readFile(t.file("backup.txt")).size(), 300u * 1024);
    EXPECT_EQ(namesIn(t.path()), (std::vector<std::string>{"backup.txt", "big.txt"}));
}

// Many copies with one flush: each target whole or as it was, nothing left behind, a full disk
// failing only the copies it stops.
TEST(SafeFile, ManyCopiesAtOnceReplaceOnlyWholeFiles) {
    TempDir t;
    fs::create_directories(t.path() / "to");
    writeFile(t.file("a.jpg"), "new a");
    writeFile(t.file("b.jpg"), std::string(200 * 1024, 'b'));
    writeFile(t.file("to/a.jpg"), "old a");
    writeFile(t.file("to/b.jpg"), "old b");
    const std::vector<std::pair<std::string, std::string>> copies = {
        {t.file("a.jpg"), t.file("to/a.jpg")}, {t.file("missing.jpg"), t.file("to/m.jpg")}, {t.file("b.jpg"), t.file("to/b.jpg")}};
    std::vector<int> results;
    {
        DiskFull full(100 * 1024);
        results = shell::copyFilesSafely(copies);
    }
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(results[1], ENOENT);
    EXPECT_NE(results[2], 0) << "the disk filled";
    EXPECT_EQ(readFile(t.file("to/a.jpg")), "new a");
    EXPECT_EQ(readFile(t.file("to/b.jpg")), "old b");
    EXPECT_EQ(namesIn(t.path() / "to"), (std::vector<std::string>{"a.jpg", "b.jpg"}));
    results = shell::copyFilesSafely({copies[2]});
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(readFile(t.file("to/b.jpg")).size(), 200u * 1024);
}

// Files of a scratch folder placed under their targets' names: on the same disk each becomes the
// target without a copy (one file, two names), the replaced target's mode carries over, a missing
// source or a folder in the target's place fails alone; a source on another disk is copied.
TEST(SafeFile, PlacedFilesTakeTheirNamesWholeWithoutACopyOnTheSameDisk) {
    TempDir t;
    fs::create_directories(t.path() / "to");
    writeFile(t.file("a.jpg"), "new a");
    writeFile(t.file("b.jpg"), "new b");
    writeFile(t.file("c.jpg"), "new c");
    writeFile(t.file("to/a.jpg"), "old a");
    ::chmod(t.file("to/a.jpg").c_str(), 0640);
    fs::create_directories(t.path() / "to" / "c.jpg");
    std::vector<std::pair<std::string, std::string>> copies = {{t.file("a.jpg"), t.file("to/a.jpg")},
                                                               {t.file("missing.jpg"), t.file("to/m.jpg")},
                                                               {t.file("b.jpg"), t.file("to/b.jpg")},
                                                               {t.file("c.jpg"), t.file("to/c.jpg")}};
    // Another disk where there is one (a memory file system): copied there.
    const fs::path other = "/dev/shm";
    std::string elsewhere;
    struct stat here {}, there {};
    if (::stat(t.path().c_str(), &here) == 0 && ::stat(other.c_str(), &there) == 0 && here.st_dev != there.st_dev &&
        ::access(other.c_str(), W_OK) == 0) {
        elsewhere = (other / ("placed-" + std::to_string(::getpid()) + ".jpg")).string();
        copies.emplace_back(t.file("b.jpg"), elsewhere);
    }
    const std::vector<int> results = shell::placeFilesSafely(copies);
    ASSERT_EQ(results.size(), copies.size());
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(results[1], ENOENT);
    EXPECT_EQ(results[2], 0);
    EXPECT_NE(results[3], 0) << "a folder is never replaced";
    EXPECT_EQ(readFile(t.file("to/a.jpg")), "new a");
    EXPECT_EQ(modeOf(t.file("to/a.jpg")), 0640u);
    EXPECT_EQ(readFile(t.file("to/b.jpg")), "new b");
    EXPECT_TRUE(fs::is_directory(t.path() / "to" / "c.jpg"));
    struct stat sb {}, tb {};
    ASSERT_EQ(::stat(t.file("b.jpg").c_str(), &sb), 0);
    ASSERT_EQ(::stat(t.file("to/b.jpg").c_str(), &tb), 0);
    EXPECT_EQ(sb.st_ino, tb.st_ino) << "the same file under a second name";
    EXPECT_EQ(namesIn(t.path() / "to"), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
    if (!elsewhere.empty()) {
        EXPECT_EQ(results[4], 0);
        EXPECT_EQ(readFile(elsewhere), "new b");
        struct stat eb {};
        ASSERT_EQ(::stat(elsewhere.c_str(), &eb), 0);
        EXPECT_NE(eb.st_dev, sb.st_dev);
        fs::remove(elsewhere);
    }
}

// Targets are names of a folder that ignores letter case, within one run too: a target spelt
// otherwise than the file there replaces that file, a second target of the run that differs only in
// case replaces the first, and a source that is a symbolic link is copied (its bytes), never linked.
TEST(SafeFile, PlacedFilesFindTheirTargetsInAnyLetterCase) {
    TempDir t;
    fs::create_directories(t.path() / "to");
    writeFile(t.file("to/D.JPG"), "old d");
    for (const char* name : {"d.jpg", "e.jpg", "e2.jpg", "f.jpg"}) writeFile(t.file(name), std::string("new ") + name);
    fs::create_symlink(t.file("f.jpg"), t.file("link.jpg"));
    const std::vector<int> results = shell::placeFilesSafely({{t.file("d.jpg"), t.file("to/d.jpg")},
                                                              {t.file("e.jpg"), t.file("to/e.jpg")},
                                                              {t.file("e2.jpg"), t.file("to/E.JPG")},
                                                              {t.file("link.jpg"), t.file("to/g.jpg")}});
    EXPECT_EQ(results, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(namesIn(t.path() / "to"), (std::vector<std::string>{"D.JPG", "e.jpg", "g.jpg"}));
    EXPECT_EQ(readFile(t.file("to/D.JPG")), "new d.jpg");
    EXPECT_EQ(readFile(t.file("to/e.jpg")), "new e2.jpg");
    EXPECT_EQ(readFile(t.file("to/g.jpg")), "new f.jpg");
    EXPECT_FALSE(fs::is_symlink(t.path() / "to" / "g.jpg"));
}

TEST(SafeFile, ModesFollowTheUmaskAndCarryOver) {
    TempDir t;
    Umask mask(027);
    ASSERT_TRUE(shell::writeFileSafely(t.file("new.ini"), "a"));
    EXPECT_EQ(modeOf(t.file("new.ini")), 0640u);
    ::chmod(t.file("new.ini").c_str(), 0604);
    ASSERT_TRUE(shell::writeFileSafely(t.file("new.ini"), "b"));
    EXPECT_EQ(modeOf(t.file("new.ini")), 0604u);
    // A copy to a new name takes the source's bits less the umask.
    writeFile(t.file("script"), "#!");
    ::chmod(t.file("script").c_str(), 0755);
    ASSERT_EQ(shell::copyFileSafely(t.file("script"), t.file("copy")), 0);
    EXPECT_EQ(modeOf(t.file("copy")), 0750u);
}

// An office's shared data folder (its group may write it, or it is set-group-id): what the program
// makes in it under the default umask is the group's to write too, as the folder is, by every
// road (a write, a copy, a database's file, a folder and what lies in it, a file placed under a
// second name); in a folder of the user's own the umask decides.
TEST(SafeFile, WhatIsMadeInASharedFolderIsTheGroupsToWriteAsTheFolderIs) {
    TempDir t;
    Umask mask(022);
    const std::string shared = t.file("office"), setgid = t.file("setgid"), own = t.file("own");
    for (const auto& [folder, mode] : {std::pair{shared, 02775}, std::pair{setgid, 02755}, std::pair{own, 0700}}) {
        fs::create_directories(folder);
        ::chmod(folder.c_str(), static_cast<mode_t>(mode));
    }
    auto fullMode = [](const std::string& path) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return static_cast<unsigned>(st.st_mode & 07777);
    };
    writeFile(t.file("script"), "#!");
    ::chmod(t.file("script").c_str(), 0755);
    for (const auto& [folder, file, dir, exe] : std::vector<std::tuple<std::string, unsigned, unsigned, unsigned>>{
             {shared, 0664, 02775, 0775}, {setgid, 0664, 02775, 0775}, {own, 0644, 0755, 0755}}) {
        ASSERT_TRUE(shell::writeFileSafely(folder + "/SETFOLDER.Ini", "a"));
        EXPECT_EQ(fullMode(folder + "/SETFOLDER.Ini"), file) << folder;
        ASSERT_TRUE(shell::createFolders(folder + "/0001/Kihon"));
        EXPECT_EQ(fullMode(folder + "/0001"), dir) << folder;
        EXPECT_EQ(fullMode(folder + "/0001/Kihon"), dir) << folder;
        ASSERT_TRUE(shell::writeFileSafely(folder + "/0001/Kelmar.ini", "b"));
        EXPECT_EQ(fullMode(folder + "/0001/Kelmar.ini"), file) << folder;
        ASSERT_EQ(shell::copyFileSafely(t.file("script"), folder + "/copy"), 0);
        EXPECT_EQ(fullMode(folder + "/copy"), exe) << folder;
        const std::string temp = shell::createTemporaryFile(folder + "/SO_02.MDB");
        ASSERT_FALSE(temp.empty());
        EXPECT_EQ(fullMode(temp), file) << folder;
        fs::remove(temp);
        const std::string scratch = t.file("scratch/" + fs::path(folder).filename().string() + ".MDB");
        writeFile(scratch, "bytes");
        ASSERT_EQ(shell::placeFilesSafely({{scratch, folder + "/placed.MDB"}}), std::vector<int>{0});
        EXPECT_EQ(fullMode(folder + "/placed.MDB") & 0777, file) << folder;
    }
    // A file that was there keeps its own mode: the office decides about what it holds.
    ::chmod((shared + "/SETFOLDER.Ini").c_str(), 0640);
    ASSERT_TRUE(shell::writeFileSafely(shared + "/SETFOLDER.Ini", "c"));
    EXPECT_EQ(fullMode(shared + "/SETFOLDER.Ini"), 0640u);
}

// What comes into an office's set-group-id folder from a private staging folder of a run (a
// restore's files, an archive's, a copy's) is the folder's group's to write as what is made there:
// a private file copied or placed in, a folder moved in with what it holds, a file or folder made by
// the routines that make them; the system's temporary folder is no share.
TEST(SafeFile, WhatComesIntoASharedFolderIsTheFoldersGroupsToWrite) {
    TempDir t;
    Umask mask(022);
    // Root may give a folder any group: one not its own shows a group that was not carried over.
    const gid_t office = ::geteuid() == 0 ? static_cast<gid_t>(4242) : ::getegid();
    const std::string shared = t.file("office"), stage = t.file("stage");
    fs::create_directories(shared);
    ASSERT_EQ(::chown(shared.c_str(), static_cast<uid_t>(-1), office), 0);
    ::chmod(shared.c_str(), 02775);
    auto state = [](const std::string& path) {
        struct stat st {};
        ::lstat(path.c_str(), &st);
        return std::pair{static_cast<unsigned>(st.st_mode & 07777), st.st_gid};
    };
    fs::create_directories(stage + "/set/sub");
    ::chmod(stage.c_str(), 0700);
    for (const char* f : {"private.MDB", "set/a.MDB", "set/sub/b.txt", "placed.MDB", "replacing.MDB"}) {
        writeFile(stage + "/" + f, "x");
        ::chmod((stage + "/" + f).c_str(), 0600);
    }
    ASSERT_EQ(shell::copyFileSafely(stage + "/private.MDB", shared + "/copied.MDB"), 0);
    ASSERT_EQ(shell::placeFilesSafely({{stage + "/placed.MDB", shared + "/placed.MDB"}}), std::vector<int>{0});
    writeFile(shared + "/replaced.MDB", "old");
    ::chmod((shared + "/replaced.MDB").c_str(), 0664);
    ASSERT_EQ(shell::placeFilesSafely({{stage + "/replacing.MDB", shared + "/replaced.MDB"}}), std::vector<int>{0});
    fs::rename(stage + "/set", shared + "/set");
    shell::shareTreeWithFolder(shared + "/set");
    const int fd = shell::createFile(shared + "/made.txt", O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_EQ(shell::createFolder(shared + "/folder"), 0);
    EXPECT_EQ(shell::createFolder(shared + "/folder"), EEXIST);
    std::string unique = shared + "/page-XXXXXX.pdf";
    const int ufd = shell::createUniqueFile(unique, 4);
    ASSERT_GE(ufd, 0);
    ::close(ufd);
    // A file for its owner only (a backup written into the office's folder): the group has the
    // owner's share, others nothing, new or replacing one others could read.
    ASSERT_TRUE(shell::writeFileSafely(shared + "/backup.lzh", "cases", nullptr, shell::FileAccess::OwnerOnly));
    writeFile(shared + "/again.lzh", "old");
    ::chmod((shared + "/again.lzh").c_str(), 0644);
    ASSERT_TRUE(shell::writeFileSafely(shared + "/again.lzh", "cases", nullptr, shell::FileAccess::OwnerOnly));
    using State = std::pair<unsigned, gid_t>;
    for (const auto& [path, want] : std::vector<std::pair<std::string, State>>{
             {shared + "/copied.MDB", {0660, office}},
             {shared + "/placed.MDB", {0660, office}},
             {shared + "/replaced.MDB", {0664, office}},
             {shared + "/set", {02775, office}},
             {shared + "/set/sub", {02775, office}},
             {shared + "/set/a.MDB", {0660, office}},
             {shared + "/set/sub/b.txt", {0660, office}},
             {shared + "/made.txt", {0664, office}},
             {shared + "/folder", {02775, office}},
             {unique, {0660, office}},
             {shared + "/backup.lzh", {0660, office}},
             {shared + "/again.lzh", {0660, office}}})
        EXPECT_EQ(state(path), want) << path;

    // A folder anyone may write whose entries only their owners remove (/tmp) is no office's: the
    // umask decides there, and a private file copied in stays private.
    const std::string temp = t.file("tmp");
    fs::create_directories(temp);
    ::chmod(temp.c_str(), 01777);
    EXPECT_FALSE(shell::isSharedFolder(temp));
    ASSERT_EQ(shell::copyFileSafely(stage + "/private.MDB", temp + "/copied.MDB"), 0);
    EXPECT_EQ(state(temp + "/copied.MDB").first, 0600u);
    ASSERT_TRUE(shell::writeFileSafely(temp + "/new.txt", "x"));
    EXPECT_EQ(state(temp + "/new.txt").first, 0644u);
    ASSERT_TRUE(shell::writeFileSafely(temp + "/backup.lzh", "cases", nullptr, shell::FileAccess::OwnerOnly));
    EXPECT_EQ(state(temp + "/backup.lzh").first, 0600u);
}

// The user's own program folder is never shared, whatever its bits: with the set-group-id bit (or
// a group's right to write) on it or on a folder in it, what is made there is as the umask gives
// it. A secret is the owner's alone everywhere, an office's shared folder included.
TEST(SafeFile, TheUsersOwnFolderIsNeverSharedAndASecretIsTheOwnersEverywhere) {
    TempDir t;
    Umask mask(022);
    const std::string own = t.file("Merovin"), office = t.file("office");
    fs::create_directories(own + "/SOUZO");
    fs::create_directories(office);
    ::chmod(own.c_str(), 02750);
    ::chmod((own + "/SOUZO").c_str(), 02770);
    ::chmod(office.c_str(), 02770);
    shell::setOwnFolder(own);
    // By whatever name it is reached: a link to it counts as the folder.
    fs::create_symlink(own, t.file("link"));
    for (const std::string& folder : {own, own + "/SOUZO", t.file("link") + "/SOUZO"})
        EXPECT_FALSE(shell::isSharedFolder(folder)) << folder;
    EXPECT_TRUE(shell::isSharedFolder(office));
    ASSERT_TRUE(shell::writeFileSafely(own + "/Kelmar.ini", "a"));
    EXPECT_EQ(modeOf(own + "/Kelmar.ini"), 0644u);
    ASSERT_TRUE(shell::createFolders(own + "/SOUZO/0001"));
    EXPECT_EQ(modeOf(own + "/SOUZO/0001"), 0755u);
    ASSERT_TRUE(shell::writeFileSafely(own + "/SOUZO/0001/SO_02.MDB", "b", nullptr, shell::FileAccess::OwnerOnly));
    EXPECT_EQ(modeOf(own + "/SOUZO/0001/SO_02.MDB"), 0600u);
    for (const std::string& folder : {own, office}) {
        ASSERT_TRUE(shell::writeFileSafely(folder + "/KelmarKey.dat", "k", nullptr, shell::FileAccess::Secret)) << folder;
        EXPECT_EQ(modeOf(folder + "/KelmarKey.dat"), 0600u) << folder;
        ::chmod((folder + "/KelmarKey.dat").c_str(), 0664);
        ASSERT_TRUE(shell::writeFileSafely(folder + "/KelmarKey.dat", "k", nullptr, shell::FileAccess::Secret)) << folder;
        EXPECT_EQ(modeOf(folder + "/KelmarKey.dat"), 0600u) << folder << " replaced";
    }
    // A folder beside it that only starts with its name is no part of it.
    fs::create_directories(own + "2");
    ::chmod((own + "2").c_str(), 02770);
    EXPECT_TRUE(shell::isSharedFolder(own + "2"));
    shell::setOwnFolder("");
    EXPECT_TRUE(shell::isSharedFolder(own));
}

// A link another user planted (while the folder stood open to them) is never written through: it
// would take the user's settings to a file of theirs, or have the user overwrite a file of their own.
TEST(SafeFile, AnotherUsersLinkIsNotWrittenThrough) {
    if (::geteuid() != 0) GTEST_SKIP() << "a link of another user's needs root";
    TempDir t;
    writeFile(t.file("theirs.ini"), "theirs");
    fs::create_symlink(t.file("theirs.ini"), t.file("Kelmar.ini"));
    ASSERT_EQ(::lchown(t.file("Kelmar.ini").c_str(), 4242, 4242), 0);
    std::string why;
    EXPECT_FALSE(shell::writeFileSafely(t.file("Kelmar.ini"), "mine", &why));
    EXPECT_NE(why.find("他の利用者が置いたリンク"), std::string::npos) << why;
    EXPECT_EQ(readFile(t.file("theirs.ini")), "theirs");
    EXPECT_EQ(namesIn(t.path()), (std::vector<std::string>{"Kelmar.ini", "theirs.ini"}));
    // The system's links (root's) and the user's own are followed as before.
    ASSERT_EQ(::lchown(t.file("Kelmar.ini").c_str(), 0, 0), 0);
    EXPECT_TRUE(shell::writeFileSafely(t.file("Kelmar.ini"), "mine"));
    EXPECT_EQ(readFile(t.file("theirs.ini")), "mine");
}

// A file for its owner only is 0600 whether it is new or replaces a file others could read, by
// every road: a write, a copy of a private file, and one placed under a second name.
TEST(SafeFile, OwnerOnlyFilesAre0600NewOrReplaced) {
    TempDir t;
    Umask mask(022);
    struct Case {
        const char* what;
        std::function<bool(const std::string& target)> write;
    };
    writeFile(t.file("private.src"), "cases");
    ::chmod(t.file("private.src").c_str(), 0600);
    const Case cases[] = {
        {"write", [](const std::string& f) { return shell::writeFileSafely(f, "key", nullptr, shell::FileAccess::OwnerOnly); }},
        {"writer", [](const std::string& f) {
             shell::SafeWriter w(f, shell::FileAccess::OwnerOnly);
             return w.write("key") && w.commit();
         }},
        {"copy", [&](const std::string& f) { return shell::copyFileSafely(t.file("private.src"), f) == 0; }},
        {"copies", [&](const std::string& f) { return shell::copyFilesSafely({{t.file("private.src"), f}}) == std::vector<int>{0}; }},
        {"placed", [&](const std::string& f) {
             writeFile(t.file("placed.src"), "cases");
             ::chmod(t.file("placed.src").c_str(), 0600);
             return shell::placeFilesSafely({{t.file("placed.src"), f}}) == std::vector<int>{0};
         }},
    };
    for (const Case& c : cases) {
        const std::string target = t.file(std::string(c.what) + ".dat");
        ASSERT_TRUE(c.write(target)) << c.what;
        EXPECT_EQ(modeOf(target), 0600u) << c.what << " new";
        ::chmod(target.c_str(), 0644);
        ASSERT_TRUE(c.write(target)) << c.what;
        EXPECT_EQ(modeOf(target), 0600u) << c.what << " replaced";
    }
    // A usual file keeps what it had.
    writeFile(t.file("usual.ini"), "a");
    ::chmod(t.file("usual.ini").c_str(), 0644);
    ASSERT_TRUE(shell::writeFileSafely(t.file("usual.ini"), "b"));
    EXPECT_EQ(modeOf(t.file("usual.ini")), 0644u);
}

TEST(SafeFile, CommitNewNeverReplaces) {
    TempDir t;
    shell::SafeWriter w(t.file("SO_01.MDB"));
    ASSERT_TRUE(w.ok());
    w.write("mine");
    writeFile(t.file("SO_01.MDB"), "someone else's");  // made meanwhile by another process
    EXPECT_FALSE(w.commitNew());
    EXPECT_EQ(w.error(), EEXIST);
    EXPECT_EQ(readFile(t.file("SO_01.MDB")), "someone else's");
    EXPECT_EQ(namesIn(t.path()), std::vector<std::string>{"SO_01.MDB"});
}

TEST(SafeFile, TemporariesAreUniqueAndNeverFollowLinks) {
    TempDir t;
    std::string a = shell::createTemporaryFile(t.file("x.MDB"));
    std::string b = shell::createTemporaryFile(t.file("x.MDB"));
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(shell::isTemporaryName(fs::path(a).filename().string()));
    EXPECT_TRUE(shell::isTemporaryName(fs::path(a).filename().string() + "-journal"));
    EXPECT_FALSE(shell::isTemporaryName("x.MDB"));
    EXPECT_FALSE(shell::isTemporaryName(".~x.MDB.tmp"));
    // A target that is a link is written through to its file; a dangling one is refused.
    writeFile(t.file("real.ini"), "old");
    fs::create_symlink(t.file("real.ini"), t.file("link.ini"));
    ASSERT_TRUE(shell::writeFileSafely(t.file("link.ini"), "new"));
    EXPECT_TRUE(fs::is_symlink(t.file("link.ini")));
    EXPECT_EQ(readFile(t.file("real.ini")), "new");
    fs::create_symlink(t.file("nowhere"), t.file("dangling"));
    EXPECT_FALSE(shell::writeFileSafely(t.file("dangling"), "x"));
    EXPECT_FALSE(fs::exists(t.file("nowhere")));
    // A folder in the way is not a file to replace.
    fs::create_directory(t.file("dir"));
    EXPECT_FALSE(shell::writeFileSafely(t.file("dir"), "x"));
    EXPECT_FALSE(shell::writeFileSafely(t.file("missing/x.ini"), "x"));
}

TEST(SafeFile, StaleTemporariesOfEndedProcessesGo) {
    TempDir t;
    const long dead = deadPid();
    const std::string mine = fs::path(shell::createTemporaryFile(t.file("SO_01.MDB"))).filename().string();
    // The same name with the process id of an ended process, and one of another machine.
    std::string ownPid = "-" + std::to_string(::getpid()) + "-";
    std::string deadName = mine;
    deadName.replace(deadName.find(ownPid), ownPid.size(), "-" + std::to_string(dead) + "-");
    std::string otherHost = deadName;
    otherHost.replace(otherHost.find(".~SO_01.MDB.") + 12, 8, "00000000");
    writeFile(t.file(deadName), "x");
    writeFile(t.file(deadName + "-journal"), "x");
    writeFile(t.file(otherHost), "x");
    const std::string building = "~SO_02.MDB." + std::to_string(dead) + "-3.building";
    writeFile(t.file(building), "x");
    writeFile(t.file("~SO_03.MDB." + std::to_string(::getpid()) + "-1.building"), "x");
    writeFile(t.file(".KelmarLock.Ini.a1B2c3"), "x");
    writeFile(t.file(".Kelmar.ini.Zz9yY8"), "x");
    writeFile(t.file("SO_01.MDB"), "data");
    writeFile(t.file(".hidden.txt"), "user's");
    // One hour and more ago.
    struct timespec old[2] = {{std::time(nullptr) - 7200, 0}, {std::time(nullptr) - 7200, 0}};
    ::utimensat(AT_FDCWD, t.file(".KelmarLock.Ini.a1B2c3").c_str(), old, 0);
    ::utimensat(AT_FDCWD, t.file(".hidden.txt").c_str(), old, 0);

    // A data folder: the older forms are taken there alone.
    shell::setFoldersClearedAtStart({t.str()});
    shell::removeStaleTemporaries(t.str());
    shell::setFoldersClearedAtStart({});
    auto left = namesIn(t.path());
    auto has = [&](const std::string& n) { return std::find(left.begin(), left.end(), n) != left.end(); };
    EXPECT_TRUE(has(mine));          // this process still runs
    EXPECT_FALSE(has(deadName));
    EXPECT_FALSE(has(deadName + "-journal"));
    EXPECT_TRUE(has(otherHost));     // not ours to judge
    EXPECT_FALSE(has(building));
    EXPECT_TRUE(has("~SO_03.MDB." + std::to_string(::getpid()) + "-1.building"));
    EXPECT_FALSE(has(".KelmarLock.Ini.a1B2c3"));
    EXPECT_TRUE(has(".Kelmar.ini.Zz9yY8"));  // too recent: another instance may be writing it
    EXPECT_TRUE(has("SO_01.MDB"));
    EXPECT_TRUE(has(".hidden.txt"));
}

// What waits for a moment (a print's spool) lies in a folder of the user's own inside the machine's
// temporary folder: 0700, made again should it go, removed as its process ends; what killed
// processes of the user's left there goes at the first use, the folders of running ones and of
// other users stay.
TEST(SafeFile, WhatWaitsForAMomentLiesInAFolderOfTheUsersOwnThatGoesWithItsProcess) {
    TempDir t;
    fs::permissions(t.path(), fs::perms::all | fs::perms::sticky_bit);
    const char* given = std::getenv("TMPDIR");
    const std::string saved = given ? given : "";
    ::setenv("TMPDIR", t.str().c_str(), 1);
    EXPECT_EQ(shell::systemTemporaryFolder(), t.str());
    // A killed process's folder, with a spool in it.
    const pid_t killed = ::fork();
    if (killed == 0) {
        const std::string f = shell::createTemporaryFolder(t.str(), "merovin-private");
        writeFile(f + "/merovin-print-abcdef", "%PDF");
        ::_exit(0);
    }
    ::waitpid(killed, nullptr, 0);
    const std::string running = shell::createTemporaryFolder(t.str(), "merovin-office");
    ASSERT_EQ(namesIn(t.path()).size(), 2u);

    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t user = ::fork();
    if (user == 0) {
        auto own = [](const std::string& f) {
            struct stat st {};
            return ::lstat(f.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 0777) == 0700;
        };
        const std::string first = shell::privateTemporaryFolder();
        bool fine = own(first) && fs::path(first).parent_path() == fs::path(t.str()) && shell::privateTemporaryFolder() == first;
        fs::remove_all(first);
        const std::string again = shell::privateTemporaryFolder();
        fine = fine && own(again) && again != first;
        const std::string line = (fine ? "ok " : "bad ") + again;
        (void)!::write(report[1], line.data(), line.size());
        std::exit(0);  // as a program ends
    }
    ::close(report[1]);
    char buf[512] = {};
    ASSERT_GT(::read(report[0], buf, sizeof buf - 1), 0);
    int status = 0;
    ::waitpid(user, &status, 0);
    EXPECT_EQ(std::string(buf).rfind("ok ", 0), 0u) << buf;
    EXPECT_EQ(namesIn(t.path()), std::vector<std::string>{fs::path(running).filename().string()})
        << "the killed one's gone, the running one's kept, the ended one's removed by it";
    if (saved.empty()) ::unsetenv("TMPDIR");
    else ::setenv("TMPDIR", saved.c_str(), 1);
}

// A temporary folder where another user may take names away (TMPDIR writable by everyone without
// the sticky bit, or a folder of another user's): the user's own folder is never made there, however
// often that user moves it aside and puts a link to a folder of theirs in its place; nothing the
// user writes there ever lands in that user's folder.
TEST(SafeFile, WhatWaitsForAMomentNeverLiesWhereAnotherUserMayMoveItsFolderAside) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    TempDir t;
    ::chmod(t.str().c_str(), 0755);
    const std::string open = t.str() + "/open", his = t.str() + "/his", spy = t.str() + "/spy";
    for (const auto& [folder, mode] : {std::pair{open, 0777}, std::pair{his, 01777}, std::pair{spy, 0777}}) {
        fs::create_directory(folder);
        ::chmod(folder.c_str(), static_cast<mode_t>(mode));
    }
    ASSERT_TRUE(testing_support::giveToOtherUser(his));
    ASSERT_TRUE(testing_support::giveToOtherUser(spy));
    const char* given = std::getenv("TMPDIR");
    const std::string saved = given ? given : "";
    for (const std::string& tmp : {open, his}) {
        SCOPED_TRACE("TMPDIR " + tmp);
        ::setenv("TMPDIR", tmp.c_str(), 1);
        EXPECT_NE(shell::systemTemporaryFolder().rfind(tmp, 0), 0u);
        // The other user moves every folder of the program's aside and links its name to his own.
        testing_support::Flipping flips([&] {
            long moved = 0;
            DIR* d = ::opendir(tmp.c_str());
            while (dirent* e = d ? ::readdir(d) : nullptr) {
                const std::string name = e->d_name, at = tmp + "/" + name;
                struct stat st {};
                if (name.rfind(".~merovin-private", 0) != 0 || ::lstat(at.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
                if (::rename(at.c_str(), (tmp + "/moved" + name).c_str()) == 0 && ::symlink(spy.c_str(), at.c_str()) == 0) ++moved;
            }
            if (d) ::closedir(d);
            return moved;
        });
        ASSERT_TRUE(flips.started());
        const pid_t user = ::fork();
        if (user == 0) {
            int code = 0;
            for (int i = 0; i < 300; ++i) {
                const std::string folder = shell::privateTemporaryFolder();
                if (folder.empty() || folder.rfind(tmp, 0) == 0) code = 1;
                if (folder.empty()) continue;
                const int fd = ::open((folder + "/spool-" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
                if (fd >= 0) {
                    (void)!::write(fd, "secret", 6);
                    ::close(fd);
                }
            }
            std::exit(code);  // as a program ends: its folder goes
        }
        int status = 0;
        ::waitpid(user, &status, 0);
        flips.finish();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the user's folder lay in " << tmp;
        EXPECT_EQ(namesIn(spy), std::vector<std::string>{}) << "the user's files landed in the other user's folder";
    }
    if (saved.empty()) ::unsetenv("TMPDIR");
    else ::setenv("TMPDIR", saved.c_str(), 1);
}

}  // namespace

// Under any umask the session starts the program with, once the program has kept others from
// writing, a folder, a file made and a file written safely are writable by their user alone in a
// folder of the user's, and the group's to write too in an office's shared folder (2770).
TEST(SafeFile, UnderAnyUmaskWhatIsMadeIsWritableByItsUserAloneButInASharedFolder) {
    for (const mode_t mask : {mode_t{0}, mode_t{02}, mode_t{022}, mode_t{077}}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        TempDir t;
        fs::permissions(t.path(), fs::perms(0700));
        std::vector<std::pair<std::string, mode_t>> made;
        {
            Umask session(mask);
            shell::keepOthersFromWriting();
            ASSERT_TRUE(shell::createFolders(t.file("own/SOUZO/0001")));
            ASSERT_EQ(::mkdir(t.file("office").c_str(), 0770), 0);
            ::chmod(t.file("office").c_str(), 02770);
            for (const std::string folder : {t.file("own/SOUZO/0001"), t.file("office")}) {
                ASSERT_TRUE(shell::writeFileSafely(folder + "/Kelmar.ini", "[KenCode]\r\n=13\r\n"));
                const int fd = shell::createFile(folder + "/SO_02.MDB", O_WRONLY);
                ASSERT_GE(fd, 0);
                ::close(fd);
                ASSERT_TRUE(shell::createFolders(folder + "/sub"));
                for (const char* name : {"/Kelmar.ini", "/SO_02.MDB", "/sub"}) {
                    struct stat st {};
                    ::stat((folder + name).c_str(), &st);
                    made.emplace_back(folder + name, st.st_mode & 07777);
                }
            }
        }
        for (const auto& [path, mode] : made) {
            const bool shared = path.find("/office/") != std::string::npos;
            EXPECT_EQ(mode & S_IWOTH, 0u) << path << " writable by anyone";
            if (shared) EXPECT_NE(mode & S_IWGRP, 0u) << path << " not the office's to write";
            else EXPECT_EQ(mode & S_IWGRP, 0u) << path << " writable by the group";
        }
        for (const std::string own : {t.file("own"), t.file("own/SOUZO")}) {
            struct stat st {};
            ::stat(own.c_str(), &st);
            EXPECT_EQ(st.st_mode & 022, 0u) << own;
        }
    }
}

// A file kept private loses what the group and the others had, and gains nothing: one its owner
// made unreadable to himself stays so, its bytes and time of change as they were.
TEST(SafeFile, KeptPrivateOnlyTakesPermissionsAway) {
    TempDir dir;
    const std::string f = dir.file("SO_01.MDB");
    writeFile(f, "data");
    const std::pair<unsigned, unsigned> cases[] = {{0644, 0600}, {0666, 0600}, {0600, 0600}, {0444, 0400}, {0000, 0000}, {0200, 0200}};
    for (const auto& [was, is] : cases) {
        ASSERT_EQ(::chmod(f.c_str(), was), 0);
        struct stat before {};
        ::stat(f.c_str(), &before);
        shell::keepPrivate(f);
        struct stat after {};
        ::stat(f.c_str(), &after);
        EXPECT_EQ(modeOf(f), is) << std::oct << was;
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
    ::chmod(f.c_str(), 0600);
    EXPECT_EQ(readFile(f), "data");
}

// In an office's shared folder another member may put a link in the place of a file being kept
// private, between the look at it and the change: the file the link leads to (one of the user's own,
// readable by him alone) is never opened to the group, and what stands at the name is what is changed.
TEST(SafeFile, KeepingPrivateNeverFollowsALinkPutInTheFilesPlace) {
    TempDir dir;
    const std::string office = dir.file("office"), secret = dir.file("own/secret.txt");
    ASSERT_EQ(::mkdir(office.c_str(), 0770), 0);
    ASSERT_EQ(::chmod(office.c_str(), 02770), 0);
    writeFile(secret, "the user's own");
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    const std::string file = office + "/SO_01.MDB", link = office + "/planted";
    writeFile(file, "data");
    ASSERT_EQ(::symlink(secret.c_str(), link.c_str()), 0);
    std::atomic<bool> done{false};
    // The member's swap: the link and the file trade their names, again and again.
    std::thread member([&] {
        while (!done) ::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
    });
    for (int i = 0; i < 20000 && modeOf(secret) == 0600; ++i) {
        ::chmod(file.c_str(), 0644);  // through the link or not: the file is where the member put it
        ::chmod(link.c_str(), 0644);
        ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
        shell::keepPrivate(file);
    }
    done = true;
    member.join();
    EXPECT_EQ(modeOf(secret), 0600u) << "the file a link led to was opened to the group";
}
