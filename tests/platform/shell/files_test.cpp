/*
 * Runs the shell file operations on real files and then looks at the disk to see what came of
 * them. Tests that need files build a small tree in a temporary folder, so no test relies on what
 * another left. Copy, move, rename and delete answer 0 for success and another value for failure,
 * and the checks pair that answer with the contents left behind. The last two tests follow the
 * lookup of names spelt in another case; the final one waits in real time, because the lookup
 * treats a folder differently once it has been unchanged for a while.
 */
#include "platform/shell/files.h"

#include "support/disk_full.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

TEST(ShellFiles, ExistenceTests) {
    TempDir t;
    writeFile(t.file("a.txt"), "x");
    fs::create_directory(t.file("d"));
    EXPECT_TRUE(shell::isFile(t.file("a.txt")));
    EXPECT_FALSE(shell::isFile(t.file("d")));
    EXPECT_FALSE(shell::isFile(t.file("none")));
    EXPECT_TRUE(shell::isFolder(t.file("d")));
    EXPECT_FALSE(shell::isFolder(t.file("a.txt")));
    // An empty path is no folder; it does not stand for the current one.
    EXPECT_FALSE(shell::isFolder(""));
    EXPECT_FALSE(shell::folderHasEntries(t.file("d")));
    EXPECT_TRUE(shell::folderHasEntries(t.str()));
    // A missing folder answers the same as an empty one, so false alone does not tell that the
    // folder exists.
    EXPECT_FALSE(shell::folderHasEntries(t.file("none")));
}

TEST(ShellFiles, CreateFoldersEveryLevel) {
    TempDir t;
    // Three levels are missing at once; the blank and the leading dash must stay plain parts of
    // the names.
    EXPECT_TRUE(shell::createFolders(t.file("a/b c/-d")));
    EXPECT_TRUE(shell::isFolder(t.file("a/b c/-d")));
    writeFile(t.file("f"), "x");
    // A file already at the path is a failure, although something of that name exists; the next
    // line needs that file as a parent, which fails too.
    EXPECT_FALSE(shell::createFolders(t.file("f")));
    EXPECT_FALSE(shell::createFolders(t.file("f/sub")));
}

TEST(ShellFiles, WildcardsIgnoreCase) {
    // "?" stands for one character, not one byte: "あ" is three bytes in UTF-8 and still matches
    // "?.txt". "*.*" takes a name without a dot, and brackets are plain characters, not a set as
    // in a Unix shell. "a*b*c" fails on "aXXbYY" because nothing is left at the end for the "c".
    struct Case { const char* pattern; const char* name; bool match; } cases[] = {
        {"*.MDB", "so_t01.mdb", true}, {"SO_?01.MDB", "SO_T01.MDB", true}, {"*.*", "noext", true},
        {"*.ldb", "a.mdb", false}, {"a*b*c", "aXXbYYc", true}, {"a*b*c", "aXXbYY", false},
        {"?.txt", "あ.txt", true}, {"[ab].txt", "[ab].txt", true}, {"[ab].txt", "a.txt", false},
    };
    for (const auto& c : cases) EXPECT_EQ(shell::wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(ShellFiles, CopyFilesPatternsAndFolders) {
    TempDir t;
    writeFile(t.file("src/a.mdb"), "A");
    writeFile(t.file("src/b.MDB"), "B");
    writeFile(t.file("src/c.txt"), "C");
    writeFile(t.file("src/sub/d.mdb"), "D");
    // A pattern goes into the target folder, created when missing.
    EXPECT_EQ(shell::fileCopy(t.file("src/*.mdb"), t.file("out"), shell::kNoConfirmation), 0);
    EXPECT_EQ(readFile(t.file("out/a.mdb")), "A");
    // The pattern's lower-case ".mdb" also takes "b.MDB", and the copy keeps the spelling of the
    // source.
    EXPECT_EQ(readFile(t.file("out/b.MDB")), "B");
    EXPECT_FALSE(fs::exists(t.file("out/c.txt")));
    // One file to a new name replaces an existing one.
    writeFile(t.file("out/new name.mdb"), "old");
    EXPECT_EQ(shell::fileCopy(t.file("src/c.txt"), t.file("out/new name.mdb"), 16), 0);
    EXPECT_EQ(readFile(t.file("out/new name.mdb")), "C");
    // A folder into an existing folder.
    EXPECT_EQ(shell::fileCopy(t.file("src"), t.file("out"), 16), 0);
    // The folder arrives under its own name, so the file is at out/src/sub/d.mdb and not at
    // out/sub/d.mdb.
    EXPECT_EQ(readFile(t.file("out/src/sub/d.mdb")), "D");
    // Nothing matching, a copy onto itself, a folder into itself.
    EXPECT_NE(shell::fileCopy(t.file("src/*.xls"), t.file("out"), 16), 0);
    EXPECT_NE(shell::fileCopy(t.file("src/a.mdb"), t.file("src/a.mdb"), 16), 0);
    // The refusal has to come before the target is opened for writing, since truncating it would
    // empty the source as well.
    EXPECT_EQ(readFile(t.file("src/a.mdb")), "A");
    // A copy into its own subfolder would meet its own output while walking the source.
    EXPECT_NE(shell::fileCopy(t.file("src"), t.file("src/sub"), 16), 0);
}

TEST(ShellFiles, RenameAndMove) {
    TempDir t;
    writeFile(t.file("a"), "A");
    writeFile(t.file("b"), "B");
    // With flags 0 an existing target is a refusal and "b" keeps its contents; kNoConfirmation
    // below lets the same rename replace it.
    EXPECT_NE(shell::fileRename(t.file("a"), t.file("b"), 0), 0);
    EXPECT_EQ(readFile(t.file("b")), "B");
    EXPECT_EQ(shell::fileRename(t.file("a"), t.file("b"), shell::kNoConfirmation), 0);
    EXPECT_EQ(readFile(t.file("b")), "A");
    EXPECT_NE(shell::fileRename(t.file("missing"), t.file("c"), 16), 0);
    fs::create_directory(t.file("dir"));
    // The target is an existing folder, so the file goes into it under its own name, as dir/b.
    EXPECT_EQ(shell::fileMove(t.file("b"), t.file("dir"), 16), 0);
    EXPECT_EQ(readFile(t.file("dir/b")), "A");
    EXPECT_FALSE(fs::exists(t.file("b")));
}

TEST(ShellFiles, PermanentDeleteOfPatternAndFolder) {
    TempDir t;
    writeFile(t.file("w/x.tmp"), "1");
    writeFile(t.file("w/y.TMP"), "2");
    writeFile(t.file("w/keep.txt"), "3");
    writeFile(t.file("w/sub/z"), "4");
    EXPECT_EQ(shell::fileDelete(t.file("w/*.tmp"), shell::kNoConfirmation), 0);
    EXPECT_FALSE(fs::exists(t.file("w/x.tmp")));
    EXPECT_FALSE(fs::exists(t.file("w/y.TMP")));
    EXPECT_TRUE(fs::exists(t.file("w/keep.txt")));
    EXPECT_EQ(shell::fileDelete(t.file("w/sub"), 16), 0);
    EXPECT_FALSE(fs::exists(t.file("w/sub")));
    // Both matches went with the first delete, so the same pattern now finds nothing, which has a
    // result of its own.
    EXPECT_EQ(shell::fileDelete(t.file("w/*.tmp"), 16), shell::kNoMatch);
}

TEST(ShellFiles, CopiesOnAFullDiskKeepWhatTheyWouldReplace) {
    TempDir t;
    // Each source is 200 KiB, more than the 64 KiB given to DiskFull below, so no copy can be
    // completed while that object lives.
    writeFile(t.file("src/SO_SET01.TXT"), std::string(200 * 1024, 's'));
    writeFile(t.file("src/sub/b.mdb"), std::string(200 * 1024, 'b'));
    writeFile(t.file("out/SO_SET01.TXT"), "previous");
    writeFile(t.file("tree/sub/b.mdb"), "previous b");
    {
        // The block ends the shortage before the results are read and before the copy that has to
        // succeed.
        testing_support::DiskFull full(64 * 1024);
        EXPECT_NE(shell::fileCopy(t.file("src/SO_SET01.TXT"), t.file("out/SO_SET01.TXT"), 16), 0);
        EXPECT_NE(shell::copyFile(t.file("src/SO_SET01.TXT"), t.file("out/SO_SET01.TXT")), 0);
        EXPECT_NE(shell::fileCopy(t.file("src/sub"), t.file("tree/sub"), 16), 0);
    }
    EXPECT_EQ(readFile(t.file("out/SO_SET01.TXT")), "previous");
    EXPECT_EQ(readFile(t.file("tree/sub/b.mdb")), "previous b");
    // One entry in "out" means the failed copies left no partial or temporary file beside the old
    // one.
    EXPECT_EQ(std::distance(fs::directory_iterator(t.file("out")), fs::directory_iterator()), 1);
    // The same call works once there is room, so the failures above came from the shortage and not
    // from the paths.
    EXPECT_EQ(shell::fileCopy(t.file("src/SO_SET01.TXT"), t.file("out/SO_SET01.TXT"), 16), 0);
    EXPECT_EQ(readFile(t.file("out/SO_SET01.TXT")).size(), 200u * 1024);
}

}  // namespace

namespace {

TEST(ShellFiles, ResolveCaseFindsExistingNamesWhateverTheirCase) {
    TempDir t;
    fs::create_directories(t.file("MST_KAN/Sub"));
    writeFile(t.file("MST_KAN/mst_001.MDB"), "x");
    writeFile(t.file("MST_KAN/Sub/Exact.ini"), "x");
    // Two names that differ only in case can stand side by side here. "EXACT.INI" equals neither,
    // and the table still expects "Exact.ini", so the choice must not hang on the order in which
    // the folder happens to be listed.
    writeFile(t.file("MST_KAN/Sub/exact.INI"), "x");
    const std::string root = t.str();
    struct Case {
        std::string asked, expected;
    } cases[] = {
        {"/MST_KAN/mst_001.MDB", "/MST_KAN/mst_001.MDB"},          // exact
        {"/MST_KAN/MST_001.MDB", "/MST_KAN/mst_001.MDB"},          // file name folded
        {"/mst_kan/MST_001.mdb", "/MST_KAN/mst_001.MDB"},          // folder and file folded
        {"/mst_kan/sub/Exact.ini", "/MST_KAN/Sub/Exact.ini"},      // exact part wins
        {"/mst_kan/NEW.MDB", "/MST_KAN/NEW.MDB"},                  // new file: given spelling
        {"/mst_kan/none/NEW.MDB", "/MST_KAN/none/NEW.MDB"},        // rest as given
        {"/MST_KAN/Sub/EXACT.INI", "/MST_KAN/Sub/Exact.ini"},      // folder as given, name folded
        {"/MST_KAN/Sub/missing.ini", "/MST_KAN/Sub/missing.ini"},  // folder as given, no such name
        {"/MST_KAN/Sub/.", "/MST_KAN/Sub/."},
    };
    for (const auto& c : cases) EXPECT_EQ(shell::resolveCase(root + c.asked), root + c.expected) << c.asked;
    // An empty path stays empty and does not turn into the root or the current folder.
    EXPECT_EQ(shell::resolveCase(""), "");
    // Nothing is created by looking.
    EXPECT_FALSE(fs::exists(t.file("MST_KAN/NEW.MDB")));
}

// A folder that has not changed for a while is listed once for the looks that miss; every change of
// its names afterwards (a file added, renamed, removed) is seen by the next look, at once and after
// the folder has settled again.
TEST(ShellFiles, ResolveCaseSeesEveryChangeOfASettledFolder) {
    TempDir t;
    fs::create_directories(t.file("0001"));
    writeFile(t.file("0001/SO_01.MDB"), "x");
    writeFile(t.file("0001/SO_02.MDB"), "x");
    const std::string folder = t.str() + "/0001/";
    // The wait must be long enough for the lookup to count the folder as settled; a shorter one
    // would leave the kept listing untested. It runs three times, so the test takes nearly ten
    // seconds.
    const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(3200)); };
    settle();
    // The answers are dropped on purpose: these looks get the settled folder listed before its
    // names change, so a listing kept too long would give wrong answers below.
    for (const char* name : {"so_set01.mdb", "so_06.mdb", "so_01.mdb", "so_02.mdb"}) shell::resolveCase(folder + name);
    writeFile(t.file("0001/SO_SET01.MDB"), "x");
    // Only the case changes here, so an old listing would still answer SO_02.MDB, a name that is
    // gone.
    fs::rename(t.file("0001/SO_02.MDB"), t.file("0001/So_02.mdb"));
    fs::remove(t.file("0001/SO_01.MDB"));
    const struct {
        std::string asked, expected;
    } looks[] = {
        {"so_set01.mdb", "SO_SET01.MDB"}, {"SO_02.mdb", "So_02.mdb"}, {"so_01.mdb", "so_01.mdb"}, {"so_06.mdb", "so_06.mdb"}};
    // Round 0 looks right after the changes, round 1 after the folder has settled again.
    for (int round = 0; round < 2; ++round) {
        for (const auto& l : looks) {
            EXPECT_EQ(shell::resolveCase(folder + l.asked), folder + l.expected) << l.asked << " round " << round;
            // In this table the spelling changes just where a file is found, so "asked differs
            // from expected" doubles as "the file exists". isFile gets the spelling asked for and
            // has to find the file whatever its case.
            EXPECT_EQ(shell::isFile(folder + l.asked), l.asked != l.expected) << l.asked << " round " << round;
        }
        settle();
    }
}

}  // namespace
