// The all-or-nothing change of several files of a folder: commit, discard, a swap that fails
// half-way, and a process killed during its commit, finished at the next start.
#include "core/db/file_work.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "platform/shell/safe_file.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

std::map<std::string, std::string> contents(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        // The tool's lock on the folder is no content of it.
        if (e.path().filename() == ".merovin-lock") continue;
        out[e.path().filename().string()] = e.is_directory() ? "<dir>" : readFile(e.path());
    }
    return out;
}

class FileWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* n : {"A.MDB", "B.MDB", "C.MDB", "D.TXT"}) writeFile(dir.path() / n, std::string("old ") + n);
        before = contents(dir.path());
    }
    // Rewrites the copies of A, B and C.
    void change(core::FileWorkSet& w) {
        for (const char* n : {"A.MDB", "B.MDB", "C.MDB"}) {
            const std::string copy = w.copyOf(n);
            EXPECT_EQ(readFile(copy), std::string("old ") + n);
            writeFile(copy, std::string("new ") + n);
        }
    }
    void expectAllNew() {
        auto now = contents(dir.path());
        for (const char* n : {"A.MDB", "B.MDB", "C.MDB"}) EXPECT_EQ(now[n], std::string("new ") + n);
        EXPECT_EQ(now["D.TXT"], "old D.TXT");
        EXPECT_EQ(now.size(), 4u) << "the work folder must be gone";
    }
    // The files committed, the work's folder left with its journal alone.
    void expectAllNewButTheJournal() {
        auto now = contents(dir.path());
        for (const char* n : {"A.MDB", "B.MDB", "C.MDB"}) EXPECT_EQ(now[n], std::string("new ") + n);
        ASSERT_EQ(now.size(), 5u);
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.is_directory()) {
                std::vector<std::string> inside;
                for (const auto& f : fs::directory_iterator(e.path())) inside.push_back(f.path().filename().string());
                EXPECT_EQ(inside, std::vector<std::string>{"JOURNAL"});
            }
    }
    TempDir dir;
    std::map<std::string, std::string> before;
};

}  // namespace

TEST_F(FileWorkTest, CommitSwapsEveryFileAndDiscardLeavesThemAsTheyWere) {
    {
        core::FileWorkSet w(dir.str());
        change(w);
        EXPECT_EQ(contents(dir.path()).size(), 5u);  // the work folder is there while it runs
        EXPECT_EQ(readFile(dir.path() / "A.MDB"), "old A.MDB") << "nothing visible changes before the commit";
        w.discard();
    }
    EXPECT_EQ(contents(dir.path()), before);
    {
        core::FileWorkSet w(dir.str());
        change(w);
    }  // no commit: the destructor discards
    EXPECT_EQ(contents(dir.path()), before);
    core::FileWorkSet w(dir.str());
    change(w);
    EXPECT_EQ(w.files(), (std::vector<std::string>{"A.MDB", "B.MDB", "C.MDB"}));
    w.commit();
    expectAllNew();
}

TEST_F(FileWorkTest, ASwapThatFailsHalfWayPutsBackTheFilesAlreadySwapped) {
    core::FileWorkSet w(dir.str());
    change(w);
    w.beforeSwap = [](std::size_t n) {
        if (n == 2) throw std::runtime_error("disk gone");
    };
    try {
        w.commit();
        FAIL() << "the commit must fail";
    } catch (const core::FileWorkError& e) {
        EXPECT_EQ(e.file(), "C.MDB");
        EXPECT_NE(std::string(e.what()).find("元のまま"), std::string::npos);
    }
    EXPECT_EQ(contents(dir.path()), before);
}

// Copies and settings written into the work folder wait for the commit's one flush of each file;
// the journal, written once they are all flushed, is flushed itself before the first swap.
TEST_F(FileWorkTest, WorkFilesAreFlushedAtTheCommitAndTheJournalBeforeTheSwaps) {
    core::FileWorkSet w(dir.str());
    change(w);
    const std::string work = fs::path(w.copyOf("A.MDB")).parent_path().string();
    EXPECT_TRUE(shell::inScratchFolder(work + "/SouzoFile.ini"));
    EXPECT_TRUE(shell::writeFileSafely(w.newFileOf("E.INI"), "[V]\nVer=1\n"));
    bool seen = false;
    w.beforeSwap = [&](std::size_t n) {
        if (n != 0) return;
        seen = true;
        EXPECT_FALSE(shell::inScratchFolder(work + "/JOURNAL")) << "the journal must reach the disk";
        EXPECT_TRUE(fs::exists(work + "/JOURNAL"));
    };
    w.commit();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(shell::inScratchFolder(work + "/A.MDB"));
    EXPECT_EQ(readFile(dir.path() / "E.INI"), "[V]\nVer=1\n");
    EXPECT_EQ(readFile(dir.path() / "A.MDB"), "new A.MDB");
}

TEST_F(FileWorkTest, RefusesMissingFilesAndFolders) {
    EXPECT_THROW(core::FileWorkSet((dir.path() / "gone").string()), core::FileWorkError);
    core::FileWorkSet w(dir.str());
    EXPECT_THROW(w.copyOf("NONE.MDB"), core::FileWorkError);
    EXPECT_THROW(w.copyOf("../A.MDB"), core::FileWorkError);
    // A file deleted while the work runs: the commit refuses and restores nothing it did not touch.
    change(w);
    fs::remove(dir.path() / "B.MDB");
    EXPECT_THROW(w.commit(), core::FileWorkError);
    auto now = contents(dir.path());
    EXPECT_EQ(now["A.MDB"], "old A.MDB");
    EXPECT_EQ(now["C.MDB"], "old C.MDB");
    EXPECT_EQ(now.count("B.MDB"), 0u);
}

// A name spelt in another letter case is the folder's file: one copy, replacing that file.
TEST_F(FileWorkTest, ANameInAnotherLetterCaseIsTheFoldersFile) {
    core::FileWorkSet w(dir.str());
    const std::string copy = w.copyOf("a.mdb");
    EXPECT_EQ(readFile(copy), "old A.MDB");
    EXPECT_EQ(w.copyOf("A.MDB"), copy);
    EXPECT_TRUE(w.has("a.Mdb"));
    EXPECT_EQ(w.files(), (std::vector<std::string>{"A.MDB"}));
    writeFile(copy, "new A");
    writeFile(w.replacementOf("d.txt"), "new D");
    w.commit();
    auto now = contents(dir.path());
    EXPECT_EQ(now.size(), before.size()) << "no second file beside the old one";
    EXPECT_EQ(now["A.MDB"], "new A");
    EXPECT_EQ(now["D.TXT"], "new D");
}

// A process killed during its commit: after the journal the next start finishes the commit; before
// it, the folder is as it was and only the stale work folder goes.
TEST_F(FileWorkTest, AKilledCommitIsFinishedOrForgottenAtTheNextStart) {
    struct Case {
        int killAtSwap;  // -1: killed before the commit began
        bool expectNew;
    };
    for (Case c : {Case{0, true}, Case{2, true}, Case{-1, false}}) {
        for (const char* n : {"A.MDB", "B.MDB", "C.MDB", "D.TXT"}) writeFile(dir.path() / n, std::string("old ") + n);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            core::FileWorkSet w(dir.str());
            change(w);
            if (c.killAtSwap < 0) ::_exit(0);
            w.beforeSwap = [&](std::size_t n) {
                if (static_cast<int>(n) == c.killAtSwap) ::_exit(0);
            };
            w.commit();
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(contents(dir.path()).size(), 5u) << "the dead process left its work folder";
        EXPECT_EQ(core::RecoverFileWork(dir.str()), c.expectNew ? 1 : 0);
        if (c.expectNew)
            expectAllNew();
        else
            EXPECT_EQ(contents(dir.path()), before);
        EXPECT_EQ(core::RecoverFileWork(dir.str()), 0) << "a second pass finds nothing";
    }
}

TEST_F(FileWorkTest, RecoveryLeavesTheWorkOfARunningProcessAlone) {
    core::FileWorkSet w(dir.str());
    change(w);
    EXPECT_EQ(core::RecoverFileWork(dir.str()), 0);
    w.commit();
    expectAllNew();
}

TEST_F(FileWorkTest, ANewFileJoinsTheCommitAndGoesAgainWhenTheCommitIsUndone) {
    {
        core::FileWorkSet w(dir.str());
        writeFile(w.newFileOf("NEW.INI"), "made");
        w.newFileOf("NEVER.MDB");  // asked for, never made: not part of the commit
        change(w);
        w.commit();
    }
    EXPECT_EQ(readFile(dir.path() / "NEW.INI"), "made");
    EXPECT_FALSE(fs::exists(dir.path() / "NEVER.MDB"));
    EXPECT_THROW(core::FileWorkSet(dir.str()).newFileOf("NEW.INI"), core::FileWorkError);

    fs::remove(dir.path() / "NEW.INI");
    for (const char* n : {"A.MDB", "B.MDB", "C.MDB"}) writeFile(dir.path() / n, std::string("old ") + n);
    {
        core::FileWorkSet w(dir.str());
        writeFile(w.newFileOf("NEW.INI"), "made");
        change(w);
        w.beforeSwap = [](std::size_t n) {
            if (n == 2) throw std::runtime_error("stop");
        };
        EXPECT_THROW(w.commit(), core::FileWorkError);
    }
    EXPECT_EQ(contents(dir.path()), before);

    // A file of that name that appears during the work is never overwritten.
    {
        core::FileWorkSet w(dir.str());
        writeFile(w.newFileOf("LATE.TXT"), "mine");
        writeFile(dir.path() / "LATE.TXT", "theirs");
        EXPECT_THROW(w.commit(), core::FileWorkError);
    }
    EXPECT_EQ(readFile(dir.path() / "LATE.TXT"), "theirs");
}

// Files of another folder renamed with the commit: a file holding the new name goes aside and then
// to the trash; a rename whose name was taken meanwhile undoes the whole commit, the file moved
// aside and the swapped files included.
TEST_F(FileWorkTest, FilesRenamedWithTheCommitGoWithItOrNotAtAll) {
    TempDir other;
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string oldData = old ? old : "";
    ::setenv("XDG_DATA_HOME", (other.path() / "data").c_str(), 1);
    const fs::path images = other.path() / "images";
    fs::create_directories(images);
    auto lay = [&] {
        for (const auto& e : fs::directory_iterator(images)) fs::remove(e.path());
        writeFile(images / "a.jpg", "drawing a");
        writeFile(images / "b.jpg", "left over");
    };
    lay();
    const auto imagesBefore = contents(images);
    {
        core::FileWorkSet w(dir.str());
        change(w);
        w.trashWithCommit((images / "b.jpg").string());
        w.renameWithCommit((images / "a.jpg").string(), (images / "b.jpg").string());
        w.renameWithCommit((images / "c.jpg").string(), (images / "d.jpg").string());  // no such file
        EXPECT_THROW(w.commit(), core::FileWorkError);
    }
    EXPECT_EQ(contents(dir.path()), before);
    EXPECT_EQ(contents(images), imagesBefore);
    {
        core::FileWorkSet w(dir.str());
        change(w);
        w.trashWithCommit((images / "b.jpg").string());
        w.renameWithCommit((images / "a.jpg").string(), (images / "b.jpg").string());
        w.commit();
        EXPECT_TRUE(w.untrashed().empty());
    }
    expectAllNew();
    EXPECT_EQ(contents(images), (std::map<std::string, std::string>{{"b.jpg", "drawing a"}}));
    EXPECT_EQ(readFile(other.path() / "data/Trash/files/b.jpg"), "left over");
    if (old) ::setenv("XDG_DATA_HOME", oldData.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

// A file moved aside that the trash refuses after the commit: the commit stands and names it, and
// its journal stays, so that the next start puts it in the trash - or, when the trash still
// refuses it, back beside the folder's files where the user sees it. Nothing stays hidden.
TEST_F(FileWorkTest, AFileTheTrashRefusesIsNamedAndTheNextStartFinishesTheJob) {
    TempDir other;
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string oldData = old ? old : "";
    writeFile(other.path() / "blocker", "a file where the trash's folder would be");
    const fs::path images = other.path() / "images";
    for (bool trashLater : {true, false}) {
        SCOPED_TRACE(trashLater ? "the trash takes it at the next start" : "the trash refuses it again");
        for (const char* n : {"A.MDB", "B.MDB", "C.MDB", "D.TXT"}) writeFile(dir.path() / n, std::string("old ") + n);
        fs::remove_all(images);
        fs::create_directories(images);
        writeFile(images / "a.jpg", "drawing a");
        writeFile(images / "b.jpg", "left over");
        ::setenv("XDG_DATA_HOME", (other.path() / "blocker/data").c_str(), 1);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            core::FileWorkSet w(dir.str());
            change(w);
            w.trashWithCommit((images / "b.jpg").string());
            w.renameWithCommit((images / "a.jpg").string(), (images / "b.jpg").string());
            w.commit();
            ::_exit(w.untrashed() == std::vector<std::string>{(images / "b.jpg").string()} ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the commit names the file it could not trash";
        expectAllNewButTheJournal();
        auto now = contents(images);
        ASSERT_EQ(now.size(), 2u);
        EXPECT_EQ(now["b.jpg"], "drawing a");
        const std::string hidden = std::next(now.begin())->first == "b.jpg" ? now.begin()->first : std::next(now.begin())->first;
        EXPECT_EQ(hidden[0], '.') << hidden;
        EXPECT_EQ(now[hidden], "left over");
        // The next start.
        ::setenv("XDG_DATA_HOME", (other.path() / (trashLater ? "data" : "blocker/data")).c_str(), 1);
        EXPECT_EQ(core::RecoverFileWork(dir.str()), 1);
        expectAllNew();
        if (trashLater) {
            EXPECT_EQ(contents(images), (std::map<std::string, std::string>{{"b.jpg", "drawing a"}}));
            EXPECT_EQ(readFile(other.path() / "data/Trash/files/b.jpg"), "left over");
        } else {
            EXPECT_EQ(contents(images), (std::map<std::string, std::string>{{"b.jpg", "drawing a"}, {"b (2).jpg", "left over"}}));
        }
        EXPECT_EQ(core::RecoverFileWork(dir.str()), 0) << "a second pass finds nothing";
    }
    if (old) ::setenv("XDG_DATA_HOME", oldData.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

namespace {

// A file the work replaces keeps its mode (and owner and group, which a test cannot change).
TEST(FileWorkModes, AReplacedFileKeepsItsMode) {
    TempDir dir;
    for (mode_t mode : {0660, 0600, 0644, 0640}) {
        const fs::path file = dir.path() / "A.MDB";
        writeFile(file, "old");
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        core::FileWorkSet w(dir.str());
        writeFile(w.copyOf("A.MDB"), "new");
        ::chmod(w.copyOf("A.MDB").c_str(), 0666);
        w.commit();
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(readFile(file), "new");
    }
}

}  // namespace
