// The user's settings file beside the desktop's (~/.config/Tovalen/<name>.ini) lies outside the
// program's folders: it is read and written only where it is the user's own. A link of the user's
// under its name to a file of theirs in a folder of theirs is written through, the link kept; any
// other link there is neither followed to read nor written through, its target left as it was.
#include "platform/profile/user_settings.h"

#include "platform/shell/env_guard.h"
#include "platform/shell/found_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

TEST(UserSettings, ALinkUnderTheFilesNameIsWrittenThroughOnlyToAFileOfTheUsersOwn) {
    struct Case {
        const char* what;
        bool needsRoot;
        std::function<void(const fs::path& target)> lay;  // the file the link names, laid out
        bool written;
    };
    auto folderOpenToAll = [](const fs::path& t) { fs::permissions(t.parent_path(), fs::perms::all); };
    const Case cases[] = {
        {"a file of the user's in a folder of theirs (a dotfile manager's)", false, [](const fs::path&) {}, true},
        {"a file of the user's in a folder anyone may write", false, folderOpenToAll, false},
        {"another user's file that the user may write", true,
         [](const fs::path& t) {
             fs::permissions(t, fs::perms(0666));
             ASSERT_EQ(::chown(t.c_str(), 4242, 4242), 0);
         },
         false},
        {"a file of the user's in another user's folder", true,
         [](const fs::path& t) { ASSERT_EQ(::chown(t.parent_path().c_str(), 4242, 4242), 0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0) {
            std::printf("skipped without root: %s\n", c.what);
            continue;
        }
        TempDir dir;
        const EnvGuard config("XDG_CONFIG_HOME", dir.file("config"));
        const fs::path target = dir.path() / "dotfiles" / "merovin.ini";
        writeFile(target, "[Merovin]\r\nAppPath=/home/taro/before\r\n");
        fs::permissions(target.parent_path(), fs::perms(0755));
        c.lay(target);
        fs::create_directories(dir.path() / "config/Tovalen");
        const fs::path file = profile::userSettingsFile("merovin");
        fs::create_symlink(target, file);
        (void)shell::untrustedFilesToTell();

        EXPECT_EQ(profile::getUserSetting("merovin", "Merovin", "AppPath"), c.written ? "/home/taro/before" : "");
        EXPECT_EQ(profile::saveUserSetting("merovin", "Merovin", "AppPath", "/home/taro/after"), c.written);
        EXPECT_TRUE(fs::is_symlink(file)) << "the link stays";
        EXPECT_EQ(readFile(target), c.written ? "[Merovin]\r\nAppPath=/home/taro/after\r\n" : "[Merovin]\r\nAppPath=/home/taro/before\r\n");
        const auto told = shell::untrustedFilesToTell();
        if (c.written) {
            EXPECT_TRUE(told.empty());
        } else {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].rfind(file.string() + "（リンクの先（" + target.string() + "）が", 0), 0u) << told[0];
        }
        ::chown(target.parent_path().c_str(), 0, 0);
    }
}

// The settings folder itself a link of the user's, with no settings file in it yet: the first save
// makes the file only where the rule lets it be read after (a folder nobody else may write), so a
// link to another user's folder open to everyone gets nothing, and it is named.
TEST(UserSettings, AFileNotThereYetIsMadeOnlyInAFolderNobodyElseMayWrite) {
    struct Case {
        const char* what;
        bool needsRoot;
        std::function<void(const fs::path& folder)> lay;
        bool written;
    };
    const Case cases[] = {
        {"a folder of the user's", false, [](const fs::path&) {}, true},
        {"a folder of the user's that anyone may write", false,
         [](const fs::path& f) { fs::permissions(f, fs::perms::all); }, false},
        {"another user's folder that anyone may write", true,
         [](const fs::path& f) {
             fs::permissions(f, fs::perms::all);
             ASSERT_EQ(::chown(f.c_str(), 4242, 4242), 0);
         },
         false},
        // Another user could move the user's folder aside and put one of theirs in its place.
        {"a folder of the user's in another user's folder", true,
         [](const fs::path& f) { ASSERT_EQ(::chown(f.parent_path().c_str(), 4242, 4242), 0); }, false},
        {"a folder of the user's in a folder anyone may write", false,
         [](const fs::path& f) { fs::permissions(f.parent_path(), fs::perms::all); }, false},
        {"a folder of the user's in a folder anyone may write, each name its owner's", false,
         [](const fs::path& f) { fs::permissions(f.parent_path(), fs::perms::all | fs::perms::sticky_bit); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0) {
            std::printf("skipped without root: %s\n", c.what);
            continue;
        }
        TempDir dir;
        const EnvGuard config("XDG_CONFIG_HOME", dir.file("config"));
        const fs::path elsewhere = dir.path() / "jiro" / "Tovalen";
        fs::create_directories(elsewhere);
        fs::permissions(elsewhere, fs::perms(0755));
        c.lay(elsewhere);
        fs::create_directories(dir.path() / "config");
        fs::create_directory_symlink(elsewhere, dir.path() / "config/Tovalen");
        (void)shell::untrustedFilesToTell();

        EXPECT_EQ(profile::getUserSetting("merovin", "Merovin", "AppPath"), "");
        EXPECT_EQ(profile::saveUserSetting("merovin", "Merovin", "AppPath", "/home/saburo/.local/share/Merovin"), c.written);
        EXPECT_EQ(fs::exists(elsewhere / "merovin.ini"), c.written);
        EXPECT_EQ(profile::getUserSetting("merovin", "Merovin", "AppPath"), c.written ? "/home/saburo/.local/share/Merovin" : "");
        const auto told = shell::untrustedFilesToTell();
        if (c.written) {
            EXPECT_TRUE(told.empty());
        } else {
            ASSERT_FALSE(told.empty());
            EXPECT_NE(told[0].find(elsewhere.string()), std::string::npos) << told[0];
        }
        ::chown(elsewhere.c_str(), 0, 0);
        ::chown(elsewhere.parent_path().c_str(), 0, 0);
    }
}

// Without a link the file is made and kept as before, the folder made when missing.
TEST(UserSettings, AFileOfItsOwnIsMadeAndRead) {
    TempDir dir;
    const EnvGuard config("XDG_CONFIG_HOME", dir.file("config"));
    ASSERT_TRUE(profile::saveUserSetting("merovin", "Merovin", "AppPath", "/home/taro/.local/share/Merovin"));
    EXPECT_EQ(profile::getUserSetting("merovin", "Merovin", "AppPath"), "/home/taro/.local/share/Merovin");
    EXPECT_TRUE(fs::is_regular_file(dir.file("config/Tovalen/merovin.ini")));
    ASSERT_TRUE(profile::deleteUserSetting("merovin", "Merovin", "AppPath"));
    EXPECT_EQ(profile::getUserSetting("merovin", "Merovin", "AppPath", "none"), "none");
}

}  // namespace
