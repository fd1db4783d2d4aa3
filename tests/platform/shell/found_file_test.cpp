// The one look at a housekeeping file found in a folder others may write: taken only as a regular
// file of the owner asked for and of its size, never through a link, never blocking on a named
// pipe; what it names counts only inside its folder; what is refused is named once.
#include "platform/shell/found_file.h"

#include "support/planted.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

// One folder holds an entry of each kind, and the table opens them by name under different rules.
// Owner, kind, size and place are judged apart, so each refused row is built to break one rule and
// shows the reason given for it.
TEST(FoundFile, OnlyARegularFileOfTheOwnerAskedForAndOfItsSizeIsTaken) {
    TempDir dir;
    const std::string folder = dir.str();
    writeFile(dir.file("record"), "host\t1\twhat\n");
    writeFile(dir.file("large"), std::string(2000, 'x'));
    writeFile(dir.file("elsewhere"), "not of the folder");
    // The target is a regular file of the same user, so the refusal can only come from the entry
    // being a link.
    fs::create_symlink(dir.file("elsewhere"), dir.file("link"));
    ::mkfifo(dir.file("pipe").c_str(), 0666);
    fs::create_directory(dir.file("folder"));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    const std::string socketPath = dir.file("socket");
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socketPath.c_str());
    // Binding is what creates the socket's entry in the folder; without it that row would meet a
    // missing file.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    struct Case {
        const char* name;
        shell::FoundRules rules;
        const char* refusal;  // "" taken
    };
    const Case cases[] = {
        {"record", {shell::FoundOwner::ThisUser, 100}, ""},
        {"record", {shell::FoundOwner::AnyWriter, 100, true}, ""},
        {"large", {shell::FoundOwner::AnyWriter, 1000}, "大きすぎます"},
        {"link", {shell::FoundOwner::AnyWriter}, "リンクです"},
        {"pipe", {shell::FoundOwner::AnyWriter}, "名前付きパイプです"},
        {"pipe", {shell::FoundOwner::AnyWriter, 100, true}, "名前付きパイプです"},
        {"folder", {shell::FoundOwner::AnyWriter}, "フォルダです"},
        {"socket", {shell::FoundOwner::AnyWriter}, "通常のファイルではありません"},
        {"../elsewhere", {shell::FoundOwner::AnyWriter}, "フォルダの外を指す名前です"},
        {"..", {shell::FoundOwner::AnyWriter}, "フォルダの外を指す名前です"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t0 = std::chrono::steady_clock::now();
        const shell::FoundFile f = shell::openFoundFile(folder, c.name, c.rules);
        // A plain open of a named pipe for reading waits until a writer comes, and here none does.
        // The limit of half a second holds for the other kinds too.
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(500));
        EXPECT_EQ(f.ok(), std::string(c.refusal).empty());
        EXPECT_NE(f.refusal().find(c.refusal), std::string::npos) << f.refusal();
        // Both accepted rows name the same 12-byte record, so one expected text serves them; a
        // refused file reads as empty.
        EXPECT_EQ(f.readAll(), f.ok() ? "host\t1\twhat\n" : "");
    }
    const shell::FoundFile none = shell::openFoundFile(folder, "missing");
    // Absence is a state of its own with no refusal text, so a file that is not there is not
    // reported as one turned away.
    EXPECT_TRUE(none.missing());
    EXPECT_TRUE(none.refusal().empty());
    EXPECT_EQ(shell::openFoundFile(folder, "record").ownerName(), shell::userNameOf(::geteuid()));
    ::close(sock);

    // Each refusal is named once, however often it is met.
    shell::untrustedFilesToTell();
    shell::noteUntrustedFile(dir.file("x"), "名前付きパイプです");
    shell::noteUntrustedFile(dir.file("x"), "名前付きパイプです");
    // The call before the two notes empties the list of what the table's refusals left in it. Two
    // equal notes then give one entry, made of the path and the reason in full-width brackets.
    EXPECT_EQ(shell::untrustedFilesToTell(), std::vector<std::string>{dir.file("x") + "（名前付きパイプです）"});
    // The table has already had this pipe refused and the list has been handed over since, so what
    // was named is remembered beyond the handover.
    shell::openFoundFile(folder, "pipe");
    EXPECT_TRUE(shell::untrustedFilesToTell().empty()) << "named before";
}

TEST(FoundFile, AnotherUsersFileIsTakenOnlyWhereAnyWriterMayHaveMadeIt) {
    // Giving a file to another user needs root, so without it the test is skipped and does not
    // fail.
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    TempDir dir;
    writeFile(dir.file("record"), "x");
    fs::create_directory(dir.file("records"));
    ASSERT_TRUE(testing_support::giveToOtherUser(dir.file("record")));
    ASSERT_TRUE(testing_support::giveToOtherUser(dir.file("records")));
    // The same file is opened twice and only the owner rule differs, so that rule alone decides
    // between refusal and acceptance.
    const shell::FoundFile own = shell::openFoundFile(dir.str(), "record", {shell::FoundOwner::ThisUser});
    EXPECT_FALSE(own.ok());
    EXPECT_NE(own.refusal().find("他の利用者"), std::string::npos) << own.refusal();
    const shell::FoundFile any = shell::openFoundFile(dir.str(), "record", {shell::FoundOwner::AnyWriter});
    EXPECT_TRUE(any.ok());
    EXPECT_EQ(any.ownerName(), std::to_string(testing_support::kOtherUid)) << "no account: its number";
    // Folders follow the same owner rule as files.
    EXPECT_FALSE(shell::openFoundFolder(dir.str(), "records", shell::FoundOwner::ThisUser).ok());
    EXPECT_TRUE(shell::openFoundFolder(dir.str(), "records", shell::FoundOwner::AnyWriter).ok());
}

TEST(FoundFile, WhatARecordNamesCountsOnlyInsideItsFolder) {
    TempDir dir;
    fs::create_directories(dir.file("office/0001"));
    // A second spelling of the folder: a path through the link must count as inside "office".
    fs::create_directory_symlink(dir.file("office"), dir.file("link"));
    const std::string folder = dir.file("office");
    // SO_FILE.MDB is not created in this test: the answer depends on the folder part of the path,
    // and the entry itself need not exist.
    EXPECT_EQ(shell::entryInFolder(folder, folder + "/SO_FILE.MDB"), "SO_FILE.MDB");
    EXPECT_EQ(shell::entryInFolder(folder, dir.file("link") + "/SO_FILE.MDB"), "SO_FILE.MDB") << "the same folder spelt otherwise";
    // Only direct entries count; a file one level down gives the empty answer, just as one outside
    // does.
    EXPECT_EQ(shell::entryInFolder(folder, folder + "/0001/SO_01.MDB"), "");
    EXPECT_EQ(shell::entryInFolder(folder, dir.file("SO_FILE.MDB")), "");
    // The path is judged by where it leads: "0001/.." comes back to the folder, so the file is a
    // direct entry, while the folder's own ".." on the next line leads out of it.
    EXPECT_EQ(shell::entryInFolder(folder, folder + "/0001/../SO_FILE.MDB"), "SO_FILE.MDB");
    EXPECT_EQ(shell::entryInFolder(folder, folder + "/.."), "");
    EXPECT_EQ(shell::entryInFolder(folder, "/home/taro/.profile"), "");
}
