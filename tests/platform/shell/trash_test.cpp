/*
 * Moves files and folders to the trash in a temporary folder and checks what arrives there. Each
 * test points XDG_DATA_HOME at that folder before its first move, so the trash it inspects is
 * data/Trash: items under files, their records under info. Two routes are covered, moveToTrash
 * directly and fileDelete with flags. Failures must leave the item where it was.
 */
#include "platform/shell/files.h"
#include "platform/shell/trash.h"

#include "env_guard.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

TEST(Trash, FileAndFolderGoToHomeTrashWithInfo) {
    TempDir t;
    EnvGuard data("XDG_DATA_HOME", t.file("data"));
    writeFile(t.file("work/案件 1 \"x\".mdb"), "A");
    writeFile(t.file("work/folder/inner"), "B");

    std::string as;
    ASSERT_TRUE(shell::moveToTrash(t.file("work/案件 1 \"x\".mdb"), nullptr, &as));
    EXPECT_FALSE(fs::exists(t.file("work/案件 1 \"x\".mdb")));
    EXPECT_EQ(as, t.file("data/Trash/files/案件 1 \"x\".mdb"));
    EXPECT_EQ(readFile(as), "A");
    std::string info = readFile(t.file("data/Trash/info/案件 1 \"x\".mdb.trashinfo"));
    // rfind with position 0 looks only at the start, so the header and the Path key must open the
    // record.
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u);
    EXPECT_NE(info.find(shell::trashPathEncode(t.file("work/案件 1 \"x\".mdb"))), std::string::npos);
    // The name is percent-encoded as UTF-8 bytes: 案 becomes %E6%A1%88, the space %20 and each
    // quote %22, while the dot and ASCII letters stay. The newline proves that the path ends
    // there.
    EXPECT_NE(info.find("%E6%A1%88%E4%BB%B6%201%20%22x%22.mdb\n"), std::string::npos);
    EXPECT_NE(info.find("\nDeletionDate=20"), std::string::npos);

    ASSERT_TRUE(shell::moveToTrash(t.file("work/folder")));
    EXPECT_EQ(readFile(t.file("data/Trash/files/folder/inner")), "B");
}

TEST(Trash, SameNameTwiceKeepsBoth) {
    TempDir t;
    EnvGuard data("XDG_DATA_HOME", t.file("data"));
    writeFile(t.file("a/x.txt"), "1");
    ASSERT_TRUE(shell::moveToTrash(t.file("a/x.txt")));
    // The first move took the file away, so the same path is free for different contents.
    writeFile(t.file("a/x.txt"), "2");
    std::string as;
    ASSERT_TRUE(shell::moveToTrash(t.file("a/x.txt"), nullptr, &as));
    EXPECT_NE(as, t.file("data/Trash/files/x.txt"));
    EXPECT_EQ(readFile(t.file("data/Trash/files/x.txt")), "1");
    EXPECT_EQ(readFile(as), "2");
    // The record must carry the name the second item was given, not its original one, or the two
    // could not be paired.
    EXPECT_TRUE(fs::exists(t.file("data/Trash/info/" + fs::path(as).filename().string() + ".trashinfo")));
}

TEST(Trash, FailureLeavesTheItemAndIsReported) {
    TempDir t;
    EnvGuard data("XDG_DATA_HOME", t.file("data"));
    // The trash cannot be created (a file holds its place), and the item is not deleted.
    writeFile(t.file("data/Trash"), "not a folder");
    writeFile(t.file("keep.mdb"), "K");
    std::string why;
    EXPECT_FALSE(shell::moveToTrash(t.file("keep.mdb"), &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(readFile(t.file("keep.mdb")), "K");
    // With undo asked for, a trash that cannot be used makes the delete fail; it must not fall
    // back to removing the file for good.
    EXPECT_NE(shell::fileDelete(t.file("keep.mdb"), shell::kNoConfirmation | shell::kAllowUndo), 0);
    EXPECT_EQ(readFile(t.file("keep.mdb")), "K");
    EXPECT_FALSE(shell::moveToTrash(t.file("missing"), &why));
}

TEST(Trash, DeleteWithUndoFlagUsesTrash) {
    TempDir t;
    EnvGuard data("XDG_DATA_HOME", t.file("data"));
    writeFile(t.file("w/a.mdb"), "A");
    writeFile(t.file("w/b.mdb"), "B");
    // The pattern is expanded by fileDelete itself, and both matches must reach the trash under
    // their own names.
    EXPECT_EQ(shell::fileDelete(t.file("w/*.mdb"), 80), 0);
    EXPECT_FALSE(fs::exists(t.file("w/a.mdb")));
    EXPECT_EQ(readFile(t.file("data/Trash/files/a.mdb")), "A");
    EXPECT_EQ(readFile(t.file("data/Trash/files/b.mdb")), "B");
}

}  // namespace
