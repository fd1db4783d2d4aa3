// The one way the program opens a file to read: never waiting on a named pipe or reading a device,
// never through a link another user put on the way unless the user chose the file, and whatever it
// refuses named to the user.
#include "platform/shell/read_file.h"

#include "platform/shell/found_file.h"
#include "platform/shell/safe_file.h"
#include "support/planted.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

using testing_support::RunWithin;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

TEST(ReadFile, WhatIsNoRegularFileIsRefusedAtOnceAndNamed) {
    TempDir dir;
    const std::string pipe = testing_support::pipeInPlaceOf(dir.file("SouzoFile.ini"));
    fs::create_directory(dir.file("folder.txt"));
    struct Case {
        const char* what;
        std::string path;
        const char* why;  // told with this, "" for not told
    };
    const Case cases[] = {
        {"a named pipe", pipe, "名前付きパイプです"},
        {"a device that never ends", "/dev/zero", "通常のファイルではありません"},
        {"a folder", dir.file("folder.txt"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto end = RunWithin(testing_support::kNoHang, [&] {
            std::string bytes, why;
            if (shell::readWholeFile(c.path, bytes, &why) || why.find(c.path) == std::string::npos) return 1;
            if (shell::copyFileSafely(c.path, dir.file("copy")) == 0 || fs::exists(dir.file("copy"))) return 2;
            if (shell::syncFile(c.path)) return 3;
            return *c.why == 0 || testing_support::toldOf(c.path, c.why) ? 0 : 4;
        });
        EXPECT_FALSE(end.hung);
        EXPECT_EQ(end.exitCode, 0) << "1: read, 2: copied, 3: opened to flush, 4: not told";
    }
}

TEST(ReadFile, AnotherUsersLinkIsFollowedOnlyToAFileTheUserChose) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    TempDir dir;
    fs::create_directories(dir.file("office/0001"));
    writeFile(dir.file("taro/notes.txt"), "私のメモ");
    const std::string link = dir.file("office/0001/SO.CSV"), folderLink = dir.file("office/0002");
    fs::create_symlink(dir.file("taro/notes.txt"), link);
    fs::create_symlink(dir.file("taro"), folderLink);
    testing_support::giveToOtherUser(link);
    testing_support::giveToOtherUser(folderLink);
    // The user's own link to it (as the program folder's to the installed files) is followed.
    fs::create_symlink(dir.file("taro/notes.txt"), dir.file("office/0001/mine.txt"));
    const std::string other = std::to_string(testing_support::kOtherUid);  // no account has the number
    std::string bytes, why;
    EXPECT_FALSE(shell::readWholeFile(link, bytes, &why));
    EXPECT_EQ(errno, EPERM);
    EXPECT_NE(why.find("他の利用者（" + other + "）が置いたリンクです"), std::string::npos) << why;
    EXPECT_FALSE(shell::readWholeFile(folderLink + "/notes.txt", bytes, &why));
    EXPECT_NE(why.find("リンク " + folderLink + " を通ります"), std::string::npos) << why;
    EXPECT_TRUE(testing_support::toldOf(link, "他の利用者"));
    EXPECT_TRUE(shell::readWholeFile(dir.file("office/0001/mine.txt"), bytes));
    EXPECT_EQ(bytes, "私のメモ");
    shell::noteChosenByUser(link);
    EXPECT_TRUE(shell::readWholeFile(link, bytes));
    EXPECT_EQ(bytes, "私のメモ");
}

TEST(ReadFile, AFileLargerThanItsKindIsRefused) {
    TempDir dir;
    writeFile(dir.file("Code.Ini"), std::string(2048, 'x'));
    std::string bytes, why;
    EXPECT_FALSE(shell::readWholeFile(dir.file("Code.Ini"), bytes, &why, 1024));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_TRUE(shell::readWholeFile(dir.file("Code.Ini"), bytes, &why, 2048));
    EXPECT_EQ(bytes.size(), 2048u);
}
