// The one replacement of files: a set over an older set stands whole or not at all at a failure of
// any of its steps and at a kill at any of them, the next run or start finishing or undoing what a
// dead run left; what is found under the work names is taken only when it is the user's own.
#include "platform/shell/replacement.h"

#include "platform/shell/digest.h"
#include "platform/shell/file_faults.h"
#include "platform/shell/found_file.h"

#include "support/fault_run.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

using Entries = std::map<std::string, std::string>;

// What a file holds, short: its size and a digest of its bytes.
std::string summary(const std::string& bytes) {
    return std::to_string(bytes.size()) + " bytes, " + std::to_string(std::hash<std::string>{}(bytes));
}

// Every entry of a folder with what it holds ("<folder>" for a folder).
Entries entriesOf(const fs::path& folder) {
    Entries out;
    for (const auto& e : fs::directory_iterator(folder))
        out[e.path().filename().string()] = e.is_directory() ? "<folder>" : summary(readFile(e.path()));
    return out;
}

Entries summaries(const Entries& contents) {
    Entries out;
    for (const auto& [name, bytes] : contents) out[name] = summary(bytes);
    return out;
}

// The entries without the replacement's work folders and hidden names.
Entries visible(Entries e) {
    std::erase_if(e, [](const auto& x) { return x.first[0] == '.'; });
    return e;
}

std::string bytes(std::size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    return s;
}

// A work name (".~<stem>.<computer>-<process>-<random>.tmp") with another process number.
std::string withProcessNumber(std::string name, pid_t pid) {
    const std::size_t end = name.size() - std::string("-abcdef.tmp").size();
    const std::size_t dash = name.rfind('-', end - 1);
    return name.replace(dash + 1, end - dash - 1, std::to_string(pid));
}

// A process of the machine that runs until end() (or the object goes): one that may hold the
// process number a dead run's work files carry.
class LiveProcess {
public:
    LiveProcess() {
        if (::pipe(pipe_) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            char c;
            ::close(pipe_[1]);
            while (::read(pipe_[0], &c, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        ::close(pipe_[0]);
    }
    ~LiveProcess() { end(); }
    void end() const {
        if (pid <= 0 || pipe_[1] < 0) return;
        ::close(pipe_[1]);
        pipe_[1] = -1;
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    pid_t pid = -1;

private:
    mutable int pipe_[2] = {-1, -1};
};

// The test's stick: its folder is a disk of its own that can be taken out while `g_stickIn` says
// it is in; every other folder lies on a disk never taken out.
std::string g_stick;
bool g_stickIn = true;
std::optional<shell::NotedDisk> stickDisk(const std::string& folder) {
    if (!g_stick.empty() && (folder == g_stick || folder.rfind(g_stick + "/", 0) == 0))
        return g_stickIn ? shell::NotedDisk{g_stick, true} : shell::NotedDisk{"/", false};
    return shell::NotedDisk{"/", false};
}

class ReplacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_DATA_HOME", dir.file("share").c_str(), 1);
        fs::create_directories(prog);
        shell::setOwnFolder(prog.string());
        oldContents = {{"Bk.000", bytes(300000, 1)}, {"Bk.001", bytes(200000, 2)}, {"Bk.LST", "old list: 2 pieces"},
                       {"note.txt", "the user's own note"}};
        newContents = {{"Bk.000", bytes(450000, 3)}, {"Bk.LST", "new list: 1 piece"}, {"note.txt", "the user's own note"}};
        oldSet = summaries(oldContents);
        newSet = summaries(newContents);
    }
    void TearDown() override {
        shell::faults::setStepFailure(nullptr);
        shell::setOwnFolder("");
        shell::setNotedDiskProbe(nullptr);
        g_stick.clear();
        g_stickIn = true;
        shell::takeRecoveredWork();
    }
    // The test's folder is a memory stick of its own.
    void onAStick() {
        g_stick = folder.string();
        shell::setNotedDiskProbe(&stickDisk);
    }
    void layOldSet() {
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const auto& [name, content] : oldContents) writeFile(folder / name, content);
    }
    // The new set of one piece over the old set of two, written in blocks.
    bool replace(std::string* why = nullptr, bool keepReplaced = false, std::function<void(std::size_t)> beforeSwap = {}) {
        shell::Replacement r(folder.string());
        if (keepReplaced) r.keepReplacedInTrash();
        r.beforeSwap = std::move(beforeSwap);
        shell::SafeWriter& piece = r.write("Bk.000", shell::FileAccess::OwnerOnly);
        const std::string& content = newContents.at("Bk.000");
        for (std::size_t at = 0; at < content.size(); at += 100000) piece.write(content.substr(at, 100000));
        r.write("bk.lst").write(newContents.at("Bk.LST"));  // the list, in another letter case
        r.remove("Bk.001");
        const bool done = r.commit();
        if (why) *why = r.errorText();
        return done;
    }
    bool notesLeft() const { return fs::exists(prog / shell::kReplacingNotesName); }
    std::vector<std::string> notes() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(prog / shell::kReplacingNotesName, ec)) out.push_back(e.path().filename().string());
        return out;
    }

    TempDir dir;
    fs::path folder = dir.path() / "stick";
    fs::path prog = dir.path() / "prog";
    Entries oldContents, newContents, oldSet, newSet;
};

}  // namespace

TEST_F(ReplacementTest, TheNewSetTakesTheNamesWholeAndTheOldGoesOnlyThen) {
    layOldSet();
    std::vector<std::pair<shell::faults::Step, std::string>> steps;
    bool in = false;
    shell::faults::setStepFailure([&](shell::faults::Step s, const std::string& path) {
        in = in || s == shell::faults::Step::In;
        // Until the new files take their names the old set is there whole, under its names.
        if (!in) EXPECT_EQ(visible(entriesOf(folder)), oldSet);
        steps.emplace_back(s, path);
        return 0;
    });
    ASSERT_TRUE(replace());
    EXPECT_EQ(entriesOf(folder), newSet) << "no work folder, no old piece";
    EXPECT_EQ(readFile(dir.path() / "share/Trash/files/Bk.001"), oldContents.at("Bk.001"));
    EXPECT_FALSE(notesLeft());
    // Every new file is read back before any name is taken.
    std::size_t readBacks = 0, firstIn = steps.size();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].first == shell::faults::Step::ReadBack) ++readBacks;
        if (steps[i].first == shell::faults::Step::In && firstIn == steps.size()) firstIn = i;
        if (steps[i].first == shell::faults::Step::ReadBack) EXPECT_LT(i, firstIn);
    }
    EXPECT_EQ(readBacks, 2u);
}

// A failure at each step in turn (a disk that turns read-only there): before the point of no
// return the old set is there byte for byte and the reason names the file; after it the new set
// stands and the old piece it no longer has is left where the next start finds it.
TEST_F(ReplacementTest, AFailureAtAnyStepLeavesTheOldSetOrTheNewOneWhole) {
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "a disk with hard links" : "a disk without them");
        int count = 0;
        layOldSet();
        shell::faults::setStepFailure([&](shell::faults::Step s, const std::string& path) {
            ++count;
            return !links && s == shell::faults::Step::Aside && path.find("/.old.") != std::string::npos ? EPERM : 0;
        });
        ASSERT_TRUE(replace());
        ASSERT_GT(count, 10);
        const int steps = count;
        for (int n = 1; n <= steps; ++n) {
            SCOPED_TRACE("fails at step " + std::to_string(n));
            layOldSet();
            count = 0;
            shell::faults::setStepFailure([&](shell::faults::Step s, const std::string& path) {
                ++count;
                if (count == n) return EROFS;
                return !links && s == shell::faults::Step::Aside && path.find("/.old.") != std::string::npos ? EPERM : 0;
            });
            std::string why;
            const bool done = replace(&why);
            shell::faults::setStepFailure(nullptr);
            if (!done) {
                EXPECT_EQ(entriesOf(folder), oldSet) << "the old set as it was, no work file";
                EXPECT_NE(why.find("stick"), std::string::npos) << why;
                EXPECT_FALSE(notesLeft());
            } else {
                EXPECT_EQ(visible(entriesOf(folder)), newSet);
                // The next start finishes the letting go: the old piece goes to the trash.
                shell::recoverNotedReplacements();
                EXPECT_EQ(entriesOf(folder), newSet);
                EXPECT_EQ(readFile(dir.path() / "share/Trash/files/Bk.001"), oldContents.at("Bk.001"));
                EXPECT_FALSE(notesLeft());
            }
        }
    }
}

// kill -9 at each step: the next start, or the next run in the folder, finds the old set or the new
// one whole and leaves no work file and no note.
TEST_F(ReplacementTest, AKillAtAnyStepIsFinishedOrUndoneByTheNextRunOrStart) {
    for (const bool links : {true, false}) {
        shell::faults::setStepFailure([&](shell::faults::Step s, const std::string& path) {
            return !links && s == shell::faults::Step::Aside && path.find("/.old.") != std::string::npos ? EPERM : 0;
        });
        layOldSet();
        const long long steps = testing_support::RunChild([&] { replace(); }).writes;
        ASSERT_GT(steps, 10);
        for (long long at = 1; at <= steps; ++at) {
            for (const bool start : {true, false}) {
                SCOPED_TRACE(std::string(links ? "links, " : "no links, ") + "killed at step " + std::to_string(at) +
                             (start ? ", the next start" : ", the next run"));
                layOldSet();
                ASSERT_TRUE(testing_support::RunChild([&] { replace(); }, at).killed);
                if (start) {
                    shell::recoverNotedReplacements();
                    const Entries now = entriesOf(folder);
                    EXPECT_TRUE(now == oldSet || now == newSet) << "old or new, whole: " << now.size() << " entries";
                } else {
                    shell::Replacement next(folder.string());
                    next.discard();
                    const Entries now = entriesOf(folder);
                    EXPECT_TRUE(now == oldSet || now == newSet) << "old or new, whole: " << now.size() << " entries";
                    shell::recoverNotedReplacements();
                }
                EXPECT_FALSE(notesLeft());
            }
        }
    }
}

// A replacement killed at any step whose process id another process has taken since (a start after
// a power cut counts the ids anew): one killed as it took its names is finished or undone all the
// same, for the folder is held while names are taken; what one killed before or after left stays
// for a start after that process, the folder's files old or new, whole.
TEST_F(ReplacementTest, AKilledReplacementWhoseIdAnotherProcessTookIsFinishedOrLeftWhole) {
    const LiveProcess other;
    // The dead run's work, under the other process's id: its folder, the names beside it and the
    // journal that names them.
    auto underOtherId = [&] {
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string leaf = e.path().filename().string();
            if (!shell::isReplacementWork(leaf) || !e.is_directory()) continue;
            const std::string moved = withProcessNumber(leaf, other.pid);
            std::vector<fs::path> beside;
            for (const auto& b : fs::directory_iterator(folder))
                if (b.path().filename().string().rfind(leaf + ".", 0) == 0) beside.push_back(b.path());
            if (const fs::path journal = e.path() / shell::kWorkJournalName; fs::exists(journal)) {
                std::string text = readFile(journal);
                for (std::size_t at; (at = text.find(leaf)) != std::string::npos;) text.replace(at, leaf.size(), moved);
                writeFile(journal, text);
            }
            for (const auto& b : beside) fs::rename(b, folder / (moved + b.filename().string().substr(leaf.size())));
            fs::rename(e.path(), folder / moved);
            return moved;
        }
        return std::string();
    };
    layOldSet();
    const long long steps = testing_support::RunChild([&] { replace(); }).writes;
    int finished = 0;
    for (long long at = 1; at <= steps; ++at) {
        SCOPED_TRACE("killed at step " + std::to_string(at));
        layOldSet();
        ASSERT_TRUE(testing_support::RunChild([&] { replace(); }, at).killed);
        underOtherId();
        const Entries half = visible(entriesOf(folder));
        shell::recoverReplacements(folder.string());
        const Entries now = visible(entriesOf(folder));
        EXPECT_TRUE(now == visible(oldSet) || now == visible(newSet)) << "old or new, whole: " << now.size() << " entries";
        if (half != visible(oldSet) && half != visible(newSet)) ++finished;
    }
    EXPECT_GT(finished, 0) << "some kill falls as the names are taken";
}

// A file that reads back otherwise than it was written refuses the set; a single file replaced
// alone is one rename, whole at any kill.
TEST_F(ReplacementTest, AFileThatReadsBackOtherwiseRefusesTheSetAndOneFileIsOneRename) {
    layOldSet();
    shell::faults::setStepFailure([&](shell::faults::Step s, const std::string& path) {
        if (s == shell::faults::Step::ReadBack && path.find("Bk.000") != std::string::npos) writeFile(path, "changed on the disk");
        return 0;
    });
    std::string why;
    EXPECT_FALSE(replace(&why));
    EXPECT_NE(why.find("読み直すと"), std::string::npos) << why;
    EXPECT_EQ(entriesOf(folder), oldSet);
    shell::faults::setStepFailure(nullptr);

    auto one = [&] {
        shell::Replacement r(folder.string());
        r.write("note.txt").write("a new note");
        r.commit();
    };
    const long long steps = testing_support::RunChild(one).writes;
    for (long long at = 1; at <= steps; ++at) {
        SCOPED_TRACE("killed at step " + std::to_string(at));
        layOldSet();
        ASSERT_TRUE(testing_support::RunChild(one, at).killed);
        const Entries now = visible(entriesOf(folder));
        EXPECT_TRUE(now.at("note.txt") == summary("a new note") || now.at("note.txt") == oldSet.at("note.txt"));
        shell::recoverNotedReplacements();
        EXPECT_EQ(visible(entriesOf(folder)), entriesOf(folder)) << "no work folder after the next start";
    }
}

// A copy is made by the system and read back from the disk against its source, byte for byte; a
// file the caller made in the work folder (a set extracted there) against what it wrote: either
// reading back otherwise refuses the set with the old files as they were, and a copy of several
// pieces stands as its source's very bytes.
TEST_F(ReplacementTest, ACopyOrATakenFileReadsBackAgainstItsSourceOrWhatWasWritten) {
    const fs::path source = dir.path() / "source.bin";
    writeFile(source, bytes(20u << 20, 7));
    auto run = [&](bool taken, std::string* why) {
        shell::Replacement r(folder.string());
        if (taken) {
            const std::string path = r.workFolder() + "/made";
            writeFile(path, newContents.at("Bk.000"));
            EXPECT_TRUE(r.take("Bk.000", path, shell::fileDigest(path)->hex)) << r.errorText();
        } else {
            EXPECT_TRUE(r.copy(source.string(), "Bk.000")) << r.errorText();
        }
        r.write("Bk.LST").write(newContents.at("Bk.LST"));
        const bool done = r.commit();
        if (why) *why = r.errorText();
        return done;
    };
    for (const bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "taken" : "copied");
        layOldSet();
        shell::faults::setStepFailure([&](shell::faults::Step s, const std::string& path) {
            if (s == shell::faults::Step::ReadBack && (path.find("Bk.000") != std::string::npos || path.ends_with("/made")))
                writeFile(path, "changed on the disk");
            return 0;
        });
        std::string why;
        EXPECT_FALSE(run(taken, &why));
        EXPECT_NE(why.find(taken ? "書いた内容と違います" : "複写元の内容と違います"), std::string::npos) << why;
        EXPECT_EQ(entriesOf(folder), oldSet);
        shell::faults::setStepFailure(nullptr);
        EXPECT_TRUE(run(taken, &why)) << why;
        EXPECT_EQ(readFile(folder / "Bk.000"), taken ? newContents.at("Bk.000") : readFile(source));
        EXPECT_EQ(readFile(folder / "Bk.LST"), newContents.at("Bk.LST"));
    }
}

// A file written beside its target in a folder no start clears (one the user chose: a stick, an
// export's folder) by a program killed before it was whole: its work file was noted in the user's
// program folder first, and the next start clears it there and lets the note go; a folder a start
// clears anyway gets no note.
TEST_F(ReplacementTest, AWorkFileLeftInAFolderOfTheUsersIsClearedByTheNextStart) {
    const fs::path chosen = dir.path() / "chosen";
    const fs::path cleared = dir.path() / "data";
    fs::create_directories(chosen);
    fs::create_directories(cleared);
    writeFile(chosen / "SO_T01.zip", "last week's archive");
    writeFile(chosen / "mine.txt", "the user's own");
    const Entries before = entriesOf(chosen);
    auto killedWriting = [](const fs::path& target) {
        return testing_support::RunChild([&] {
            shell::SafeWriter w(target.string());
            w.write(std::string(4096, 'x'));
            ::kill(::getpid(), SIGKILL);
        });
    };
    ASSERT_TRUE(killedWriting(chosen / "SO_T01.zip").killed);
    EXPECT_NE(entriesOf(chosen), before) << "the work file the dead program left";
    EXPECT_TRUE(notesLeft()) << "noted before it was made";
    shell::recoverNotedReplacements();
    EXPECT_EQ(entriesOf(chosen), before);
    EXPECT_FALSE(notesLeft()) << "the note goes with what it named";

    // A program that ends as it should leaves no note of a folder where it left nothing.
    ASSERT_EQ(testing_support::RunChild([&] {
                  shell::SafeWriter w((chosen / "SO_T01.zip").string());
                  w.write("this week's archive");
                  if (!w.commit()) ::_exit(3);
                  std::exit(0);
              }).exitCode,
              0);
    EXPECT_FALSE(notesLeft()) << "a note outlived the program that wrote it";
    writeFile(chosen / "SO_T01.zip", "last week's archive");

    shell::setFoldersClearedAtStart({cleared.string()});
    ASSERT_TRUE(killedWriting(cleared / "SO_02.MDB").killed);
    EXPECT_FALSE(notesLeft()) << "a folder the start clears needs no note";
    shell::removeStaleTemporaries(cleared.string());
    EXPECT_TRUE(fs::is_empty(cleared));
    shell::setFoldersClearedAtStart({});
}

// A start clears from a folder the user chose only what the program's runs that are gone made
// there: the user's files of names the program's older versions used for their leftovers (an hour
// old and more) stay, however the program wrote there (a copy that ended well, one killed); a work
// file of another process that still runs under the name's process id stays, and so does the note,
// until a start after that process has ended.
TEST_F(ReplacementTest, AStartClearsFromAFolderOfTheUsersOnlyTheWorkFilesOfRunsThatAreGone) {
    const fs::path chosen = dir.path() / "chosen";
    fs::create_directories(chosen / "album.old-members");
    pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    int status = 0;
    ::waitpid(gone, &status, 0);
    const std::vector<std::string> users = {"thesis.join-part", "map.extract-part", "plan.protect-tmp", ".notes.ini.a1B2c3",
                                            "~plan." + std::to_string(gone) + "-1.building"};
    for (const std::string& n : users) writeFile(chosen / n, "the user's " + n);
    writeFile(chosen / "album.old-members" / "photo.jpg", "a photo");
    const struct timespec old[2] = {{std::time(nullptr) - 7200, 0}, {std::time(nullptr) - 7200, 0}};
    for (const std::string& n : users) ::utimensat(AT_FDCWD, (chosen / n).c_str(), old, 0);
    ::utimensat(AT_FDCWD, (chosen / "album.old-members").c_str(), old, 0);

    // A copy that ended well, and one killed as it wrote.
    ASSERT_EQ(testing_support::RunChild([&] { EXPECT_TRUE(shell::writeFileSafely((chosen / "SO_T01.zip").string(), "the archive")); })
                  .exitCode,
              0);
    const Entries before = entriesOf(chosen);
    ASSERT_TRUE(testing_support::RunChild([&] {
                    shell::SafeWriter w((chosen / "SO_T02.zip").string());
                    w.write(std::string(4096, 'x'));
                    ::kill(::getpid(), SIGKILL);
                }).killed);
    // The killed copy's work file under the process id of another process that still runs.
    const LiveProcess other;
    std::string work;
    for (const auto& [name, what] : entriesOf(chosen))
        if (shell::isTemporaryName(name)) work = name;
    ASSERT_FALSE(work.empty());
    const std::string reused = withProcessNumber(work, other.pid);
    fs::rename(chosen / work, chosen / reused);
    ASSERT_TRUE(shell::isTemporaryName(reused) && !shell::isStaleTemporary(reused)) << reused;

    shell::recoverNotedReplacements();
    Entries now = entriesOf(chosen);
    EXPECT_EQ(now.count(reused), 1u) << "another process runs under its id";
    now.erase(reused);
    EXPECT_EQ(now, before) << "what the user keeps there stays";
    EXPECT_TRUE(fs::exists(chosen / "album.old-members" / "photo.jpg"));
    EXPECT_TRUE(notesLeft()) << "the folder still holds a work file the program may clear later";
    // A copy into that folder clears it as the start does.
    shell::removeStaleTemporaries(chosen.string());
    now = entriesOf(chosen);
    now.erase(reused);
    EXPECT_EQ(now, before);

    other.end();
    shell::recoverNotedReplacements();
    EXPECT_EQ(entriesOf(chosen), before) << "the work file goes once that process is gone";
    EXPECT_FALSE(notesLeft());
}

// What lies under the work names and is not the user's own work is left as it is: a folder with a
// journal that names another work folder, a folder holding a folder; a note of the program folder
// goes once its folder holds nothing of it.
TEST_F(ReplacementTest, WhatIsNotTheUsersOwnWorkIsLeftWhereItIs) {
    layOldSet();
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string sample = shell::newTemporaryName("filework");  // .~filework.<host>-<pid>-<random>.tmp
    const std::string host = sample.substr(sample.find('.', 2) + 1, 8);
    auto deadName = [&](const char* random) { return ".~filework." + host + "-" + std::to_string(child) + "-" + random + ".tmp"; };
    const fs::path planted = folder / deadName("aaaaaa");
    fs::create_directories(planted);
    writeFile(planted / "JOURNAL", "MEROVIN-REPLACEMENT " + deadName("bbbbbb") + "\nCOMMIT\nBk.000\t" + planted.string() +
                                       "/x\t" + planted.string() + "/.old.Bk.000\n");
    writeFile(planted / "x", "planted content");
    const fs::path nested = folder / deadName("cccccc");
    fs::create_directories(nested / "inside");
    const Entries before = entriesOf(folder);
    EXPECT_EQ(shell::recoverReplacements(folder.string()), 0);
    EXPECT_EQ(entriesOf(folder), before);
    EXPECT_EQ(readFile(folder / "Bk.000"), oldContents.at("Bk.000"));

    fs::create_directories(prog / shell::kReplacingNotesName);
    writeFile(prog / shell::kReplacingNotesName / deadName("dddddd"), "MEROVIN-REPLACEMENT " + deadName("dddddd") + "\n" + folder.string() + "\n");
    EXPECT_EQ(shell::recoverNotedReplacements(), 0);
    EXPECT_FALSE(notesLeft()) << "the folder holds nothing of it";
    EXPECT_EQ(entriesOf(folder), before);
}

// A replacement onto a memory stick killed half-way, the stick then taken out: a start with nothing
// mounted at the stick's folder (its mount point there, empty) or another stick mounted there
// (one holding a set of the same names), or a copy of the stick's folder made before the replacement
// began (every name, size and time as they were), keeps the note and leaves what it finds alone; the start
// after the stick is back finishes the set. A note whose work was never begun is dropped once its
// folder is seen to be the one it was written for.
TEST_F(ReplacementTest, AReplacementOntoADiskTakenOutIsFinishedOnceTheDiskIsBack) {
    onAStick();
    const fs::path away = dir.path() / "stick taken out";
    const long long steps = (layOldSet(), testing_support::RunChild([&] { replace(); }).writes);
    long long halfWay = 0;
    for (long long at = 1; at <= steps && halfWay == 0; ++at) {
        layOldSet();
        ASSERT_TRUE(testing_support::RunChild([&] { replace(); }, at).killed);
        const Entries now = visible(entriesOf(folder));
        if (now != visible(oldSet) && now != visible(newSet)) halfWay = at;
        shell::recoverNotedReplacements();
    }
    ASSERT_GT(halfWay, 0) << "a kill between the new files taking their names";
    layOldSet();
    // A copy of the stick's folder as it was before the replacement began, every name, size and time kept (cp -a).
    const fs::path clone = dir.path() / "clone";
    ASSERT_EQ(std::system(("cp -a '" + folder.string() + "' '" + clone.string() + "'").c_str()), 0);
    ASSERT_TRUE(testing_support::RunChild([&] { replace(); }, halfWay).killed);
    const Entries half = entriesOf(folder);
    ASSERT_TRUE(notesLeft());

    fs::rename(folder, away);
    fs::create_directories(folder);  // the empty mount point
    g_stickIn = false;
    shell::recoverNotedReplacements();
    EXPECT_TRUE(notesLeft()) << "nothing mounted: the note waits";
    EXPECT_TRUE(fs::is_empty(folder));

    // Another stick, with a set of the same names of its own.
    const Entries other = {{"Bk.000", summary(bytes(1000, 9))}, {"Bk.LST", summary("another stick's list")}};
    writeFile(folder / "Bk.000", bytes(1000, 9));
    writeFile(folder / "Bk.LST", "another stick's list");
    g_stickIn = true;
    shell::recoverNotedReplacements();
    EXPECT_TRUE(notesLeft()) << "another disk: the note waits";
    EXPECT_EQ(entriesOf(folder), other);
    EXPECT_EQ(entriesOf(away), half) << "the stick out is as the kill left it";

    // The copy made before the replacement began, at the mount point: it holds every file as it was, but not the stick's mark.
    fs::remove_all(folder);
    ASSERT_EQ(std::system(("cp -a '" + clone.string() + "' '" + folder.string() + "'").c_str()), 0);
    const Entries copied = entriesOf(folder);
    shell::recoverNotedReplacements();
    EXPECT_TRUE(notesLeft()) << "a copy of the folder: the note waits";
    EXPECT_EQ(entriesOf(folder), copied);
    EXPECT_EQ(entriesOf(away), half) << "the stick out is as the kill left it";

    fs::remove_all(folder);
    fs::rename(away, folder);
    shell::recoverNotedReplacements();
    const Entries now = entriesOf(folder);
    EXPECT_TRUE(now == oldSet || now == newSet) << ::testing::PrintToString(now);
    EXPECT_FALSE(notesLeft());

    // Taken out with its folder gone from the mount point: the note waits all the same.
    layOldSet();
    ASSERT_TRUE(testing_support::RunChild([&] { replace(); }, halfWay).killed);
    fs::rename(folder, away);
    g_stickIn = false;
    shell::recoverNotedReplacements();
    EXPECT_TRUE(notesLeft()) << "the stick's folder not there: the note waits";
    fs::rename(away, folder);
    g_stickIn = true;
    shell::recoverNotedReplacements();
    EXPECT_FALSE(notesLeft());

    // Noted and killed before its work folder was made: the folder is the one noted, as it was.
    layOldSet();
    testing_support::RunChild([&] {
        shell::Replacement r(folder.string());
        ::_exit(0);
    });
    ASSERT_TRUE(notesLeft());
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_directory()) fs::remove_all(e.path());
    shell::recoverNotedReplacements();
    EXPECT_FALSE(notesLeft());
    EXPECT_EQ(entriesOf(folder), oldSet);
}

// A copy of a memory stick's folder made after a replacement onto it was killed half-way (cp -a:
// the stick's mark, its work and every half-done file with it), put at the stick's mount point
// while the stick is out, lies on another disk than the one noted: the start leaves it as it is and
// the note waits; the start after the stick is back finishes the stick's set.
TEST_F(ReplacementTest, ACopyOfAStickMadeAfterItsReplacementWasCutShortIsNotTheStick) {
    onAStick();
    const long long steps = (layOldSet(), testing_support::RunChild([&] { replace(); }).writes);
    long long halfWay = 0;
    for (long long at = 1; at <= steps && halfWay == 0; ++at) {
        layOldSet();
        ASSERT_TRUE(testing_support::RunChild([&] { replace(); }, at).killed);
        const Entries now = visible(entriesOf(folder));
        if (now != visible(oldSet) && now != visible(newSet)) halfWay = at;
        shell::recoverNotedReplacements();
    }
    ASSERT_GT(halfWay, 0) << "a kill between the new files taking their names";
    layOldSet();
    ASSERT_TRUE(testing_support::RunChild([&] { replace(); }, halfWay).killed);
    ASSERT_TRUE(notesLeft());
    const fs::path away = dir.path() / "stick taken out", clone = dir.path() / "clone";
    ASSERT_EQ(std::system(("cp -a '" + folder.string() + "' '" + clone.string() + "'").c_str()), 0);
    fs::rename(folder, away);
    const Entries half = entriesOf(away);
    ASSERT_EQ(std::system(("cp -a '" + clone.string() + "' '" + folder.string() + "'").c_str()), 0);
    g_stickIn = false;  // the copy lies on the disk of the mount point's folder
    const Entries copied = entriesOf(folder);
    shell::recoverNotedReplacements();
    EXPECT_TRUE(notesLeft()) << "a copy on another disk: the note waits";
    EXPECT_EQ(entriesOf(folder), copied) << "the copy is left as it is";
    EXPECT_EQ(entriesOf(away), half);
    // A set replaced in the copy itself finishes the copy's own work there, and the note still waits.
    EXPECT_TRUE(replace());
    EXPECT_EQ(entriesOf(folder), newSet);
    EXPECT_TRUE(notesLeft()) << "a replacement in the copy: the note waits";

    fs::remove_all(folder);
    fs::rename(away, folder);
    g_stickIn = true;
    shell::recoverNotedReplacements();
    const Entries now = entriesOf(folder);
    EXPECT_TRUE(now == oldSet || now == newSet) << ::testing::PrintToString(now);
    EXPECT_FALSE(notesLeft());
}

// A replacement in the process's private temporary folder (a print's spool) notes nothing in the
// program folder: what it leaves when killed goes with that folder, never waiting for a later start.
TEST_F(ReplacementTest, AReplacementInTheProcesssPrivateFolderLeavesNoNote) {
    auto spool = [] {
        const std::string own = shell::privateTemporaryFolder();
        shell::Replacement r(own);
        r.write("merovin-print-abcdef").write("%PDF-1.4 the pages");
        r.write("merovin-print-ghijkl").write("%PDF-1.4 more pages");
        r.commit();
    };
    const long long steps = testing_support::RunChild(spool).writes;
    ASSERT_GT(steps, 3);
    EXPECT_FALSE(notesLeft());
    ASSERT_TRUE(testing_support::RunChild(spool, steps - 1).killed);
    EXPECT_FALSE(notesLeft()) << "killed as it took its names";
}

// Asked to, the files the new set replaces go to the trash under their names once it stands: at a
// failure of any step nothing is in the trash and the old set is as it was, at a kill at any step
// the next start leaves the old set or the new one and nothing hidden beside it.
TEST_F(ReplacementTest, ReplacedFilesGoToTheTrashOnlyOnceTheNewSetStands) {
    auto trashed = [&] {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir.path() / "share/Trash/files", ec)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    auto emptyTrash = [&] { fs::remove_all(dir.path() / "share/Trash"); };
    layOldSet();
    int count = 0;
    shell::faults::setStepFailure([&](shell::faults::Step, const std::string&) { return ++count, 0; });
    ASSERT_TRUE(replace(nullptr, true));
    EXPECT_EQ(entriesOf(folder), newSet);
    EXPECT_EQ(trashed(), (std::vector<std::string>{"Bk.000", "Bk.001", "Bk.LST"}));
    EXPECT_EQ(summary(readFile(dir.path() / "share/Trash/files/Bk.000")), oldSet.at("Bk.000"));
    const int steps = count;
    for (int n = 1; n <= steps; ++n) {
        SCOPED_TRACE("fails at step " + std::to_string(n));
        layOldSet();
        emptyTrash();
        count = 0;
        shell::faults::setStepFailure([&](shell::faults::Step, const std::string&) { return ++count == n ? EROFS : 0; });
        const bool done = replace(nullptr, true);
        shell::faults::setStepFailure(nullptr);
        if (!done) {
            EXPECT_EQ(entriesOf(folder), oldSet);
            EXPECT_EQ(trashed(), std::vector<std::string>{});
        } else {
            shell::recoverNotedReplacements();
            EXPECT_EQ(entriesOf(folder), newSet);
        }
    }
    shell::faults::setStepFailure(nullptr);
    layOldSet();
    const long long writes = testing_support::RunChild([&] { replace(nullptr, true); }).writes;
    for (long long at = 1; at <= writes; ++at) {
        SCOPED_TRACE("killed at step " + std::to_string(at));
        layOldSet();
        emptyTrash();
        ASSERT_TRUE(testing_support::RunChild([&] { replace(nullptr, true); }, at).killed);
        shell::recoverNotedReplacements();
        const Entries now = entriesOf(folder);
        EXPECT_TRUE(now == oldSet || now == newSet) << ::testing::PrintToString(now);
        if (now == oldSet) EXPECT_EQ(trashed(), std::vector<std::string>{});
    }
}


// A next start that cannot move a file in (the folder turned read-only since, or no longer the
// user's to write) keeps the work folder with every file it holds, an old file moved aside among
// them, and its note, also from the clearing of dead runs' temporaries: the start after it finishes the work, and the folder holds the old set or the
// new one whole.
TEST_F(ReplacementTest, AStartThatCannotFinishKeepsTheWorkForTheNextOne) {
    for (const bool links : {true, false}) {
        shell::faults::setStepFailure([&](shell::faults::Step s, const std::string& path) {
            return !links && s == shell::faults::Step::Aside && path.find("/.old.") != std::string::npos ? EPERM : 0;
        });
        layOldSet();
        const long long steps = testing_support::RunChild([&] { replace(); }).writes;
        for (long long at = 1; at <= steps; ++at) {
            SCOPED_TRACE(std::string(links ? "links, " : "no links, ") + "killed at step " + std::to_string(at));
            layOldSet();
            ASSERT_TRUE(testing_support::RunChild([&] { replace(); }, at).killed);
            {
                testing_support::ReadOnlyFolder readOnly(folder.string());
                if (!readOnly.effective()) GTEST_SKIP() << "a folder cannot be made read-only here";
                // As the start does: the replacements first, then the temporaries of dead runs.
                shell::recoverNotedReplacements();
                shell::removeStaleTemporaries(folder.string());
            }
            shell::recoverNotedReplacements();
            const Entries now = entriesOf(folder);
            EXPECT_TRUE(now == oldSet || now == newSet) << ::testing::PrintToString(now);
            EXPECT_FALSE(notesLeft());
        }
    }
}

// A folder that turns read-only while the new files take their names: the undo that cannot give an
// old file its name back says so, not that the files are as they were, and keeps the old file with
// the work; the next start puts it back, and the folder holds the old set whole.
TEST_F(ReplacementTest, AnUndoThatCannotPutAnOldFileBackKeepsItForTheNextStart) {
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "a disk with hard links" : "a disk without them");
        shell::faults::setStepFailure([&](shell::faults::Step s, const std::string& path) {
            return !links && s == shell::faults::Step::Aside && path.find("/.old.") != std::string::npos ? EPERM : 0;
        });
        layOldSet();
        std::optional<testing_support::ReadOnlyFolder> readOnly;
        std::string why;
        EXPECT_FALSE(replace(&why, false, [&](std::size_t i) {
            if (i == 1) readOnly.emplace(folder.string());
        }));
        if (!readOnly->effective()) GTEST_SKIP() << "a folder cannot be made read-only here";
        EXPECT_EQ(why.find("元のままです"), std::string::npos) << why;
        EXPECT_NE(why.find("次回の起動時に元の名前に戻します"), std::string::npos) << why;
        readOnly.reset();
        shell::faults::setStepFailure(nullptr);
        shell::recoverNotedReplacements();
        EXPECT_EQ(entriesOf(folder), oldSet);
        EXPECT_FALSE(notesLeft());
    }
}

// Two replacements into one folder at once (two programs writing the same set to one memory stick):
// the second one that comes to its commit while the first takes its names waits for it, and one
// still held after its wait is refused, saying so; the folder holds the first one's set whole, never
// a piece of one set beside the list of the other.
TEST_F(ReplacementTest, ASecondReplacementInTheFolderIsRefusedWhileTheFirstTakesItsNames) {
    layOldSet();
    bool secondDone = true;
    std::string secondWhy;
    ASSERT_TRUE(replace(nullptr, false, [&](std::size_t i) {
        if (i != 1) return;
        shell::Replacement second(folder.string());
        second.write("Bk.000").write("the other program's piece");
        second.write("Bk.LST").write("the other program's list");
        secondDone = second.commit();
        secondWhy = second.errorText();
    }));
    EXPECT_FALSE(secondDone);
    EXPECT_NE(secondWhy.find("他のプログラム"), std::string::npos) << secondWhy;
    EXPECT_EQ(entriesOf(folder), newSet);
    EXPECT_FALSE(notesLeft());
}

// Another program taking its names in the folder for a moment (a print of its own into /tmp) is
// waited for: the replacement then stands whole.
TEST_F(ReplacementTest, AReplacementWaitsForAnotherThatTakesItsNamesForAMoment) {
    layOldSet();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t other = ::fork();
    if (other == 0) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        (void)!::write(ready[1], "x", 1);
        ::usleep(400 * 1000);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    std::string why;
    EXPECT_TRUE(replace(&why)) << why;
    EXPECT_EQ(entriesOf(folder), newSet);
    int status = 0;
    ::waitpid(other, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

// A program killed as it took the names of its set lets go of the folder; one waiting there first
// finishes the dead one's set, then puts its own over it: each set whole, never a mix of the two,
// also before the dead one's end has been seen by its parent, and at the next start after.
TEST_F(ReplacementTest, ASetPutOverOneKilledAsItTookItsNamesStandsWholeOverIt) {
    const Entries afterBoth = {{"Bk.000", summary("the waiting program's piece")},
                               {"Bk.LST", summary("the waiting program's list")},
                               {"note.txt", summary("the user's own note")}};
    for (const bool reaped : {true, false}) {
        SCOPED_TRACE(reaped ? "the killed one reaped" : "the killed one not reaped yet");
        layOldSet();
        shell::Replacement waiting(folder.string());
        waiting.write("Bk.000").write("the waiting program's piece");
        waiting.write("Bk.LST").write("the waiting program's list");
        const pid_t killed = ::fork();
        if (killed == 0) {
            replace(nullptr, false, [](std::size_t i) {
                if (i == 1) ::kill(::getpid(), SIGKILL);
            });
            ::_exit(0);
        }
        int status = 0;
        if (reaped) {
            ASSERT_EQ(::waitpid(killed, &status, 0), killed);
        } else {
            // Dead, its folder let go, but not yet waited for.
            siginfo_t info{};
            ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(killed), &info, WEXITED | WNOWAIT), 0);
        }
        EXPECT_TRUE(waiting.commit()) << waiting.errorText();
        EXPECT_EQ(visible(entriesOf(folder)), afterBoth);
        if (!reaped) ASSERT_EQ(::waitpid(killed, &status, 0), killed);
        EXPECT_TRUE(WIFSIGNALED(status));
        shell::recoverNotedReplacements();
        EXPECT_EQ(visible(entriesOf(folder)), afterBoth);
    }
}

// Many programs replacing their sets in one folder at once: each commit stands whole or says the
// folder is busy with nothing changed, and the folder holds one program's set whole, never a mix.
TEST_F(ReplacementTest, ManyReplacingTheirSetsInOneFolderAtOnceLeaveOneSetWhole) {
    layOldSet();
    const char* const names[] = {"Bk.000", "Bk.001", "Bk.LST"};
    std::vector<pid_t> children;
    for (int who = 0; who < 6; ++who) {
        const pid_t child = ::fork();
        if (child == 0) {
            shell::Replacement r(folder.string());
            for (const char* name : names) r.write(name).write("set " + std::to_string(who) + " " + bytes(70000, who + 10));
            if (r.commit()) ::_exit(0);
            ::_exit(r.errorText().find("他のプログラム") != std::string::npos ? 2 : 1);
        }
        children.push_back(child);
    }
    int done = 0;
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 1) << "a commit that failed otherwise than as busy";
        done += WEXITSTATUS(status) == 0;
    }
    EXPECT_GE(done, 1);
    const std::string first = readFile(folder / names[0]);
    const std::string set = first.substr(0, first.find(' ', 4));
    for (const char* name : names) EXPECT_EQ(readFile(folder / name).substr(0, set.size() + 1), set + " ") << name;
    EXPECT_EQ(visible(entriesOf(folder)).size(), 4u);
}

// A folder whose name holds a tab or a line break (which the work's journal and note cannot carry)
// is refused before anything is written, saying why; the old set stays whole, also at a kill at any
// step followed by the next start or the next run there.
TEST_F(ReplacementTest, AFolderNameTheJournalCannotCarryIsRefusedBeforeAnythingIsWritten) {
    folder = dir.path() / "stick\tof\nthe office";
    shell::faults::setStepFailure([&](shell::faults::Step s, const std::string& path) {
        return s == shell::faults::Step::Aside && path.find("/.old.") != std::string::npos ? EPERM : 0;
    });
    layOldSet();
    std::string why;
    EXPECT_FALSE(replace(&why));
    EXPECT_NE(why.find("改行"), std::string::npos) << why;
    EXPECT_EQ(entriesOf(folder), oldSet);
    const long long steps = std::max(testing_support::RunChild([&] { replace(); }).writes, 1LL);
    for (long long at = 1; at <= steps; ++at) {
        SCOPED_TRACE("killed at step " + std::to_string(at));
        layOldSet();
        testing_support::RunChild([&] { replace(); }, at);
        shell::recoverNotedReplacements();
        { shell::Replacement next(folder.string()); }
        EXPECT_EQ(entriesOf(folder), oldSet);
    }
}

// The one-file forms: the file replaced by bytes or by a copy takes them whole and read back, or
// stays byte for byte with no work file beside it, whichever step is refused; the replaced file
// goes to the trash when asked, only once the new one stands.
TEST_F(ReplacementTest, OneFileReplacedByBytesOrACopyStandsWholeOrAsItWas) {
    const fs::path note = folder / "note.txt";
    const fs::path source = dir.path() / "new-note.txt";
    writeFile(source, bytes(70000, 9));
    const std::string fresh = bytes(70000, 9);
    using Replace = std::function<int(std::string*)>;
    const std::vector<std::pair<std::string, Replace>> forms = {
        {"bytes", [&](std::string* why) { return shell::replaceFile(note.string(), fresh, why); }},
        {"a copy", [&](std::string* why) { return shell::replaceByCopy(source.string(), note.string(), why); }},
        {"a copy, the old to the trash",
         [&](std::string* why) { return shell::replaceByCopy(source.string(), (folder / "NOTE.TXT").string(), why, true); }},
    };
    for (const auto& [form, replace] : forms) {
        SCOPED_TRACE(form);
        Entries after = oldSet;
        after["note.txt"] = summary(fresh);
        int steps = 0;
        shell::faults::setStepFailure([&](shell::faults::Step, const std::string&) {
            ++steps;
            return 0;
        });
        layOldSet();
        ASSERT_EQ(replace(nullptr), 0);
        EXPECT_EQ(entriesOf(folder), after);
        if (form.find("trash") != std::string::npos)
            EXPECT_EQ(readFile(dir.path() / "share/Trash/files/note.txt"), oldContents.at("note.txt"));
        ASSERT_GT(steps, 3) << "written, flushed, read back and put in place as steps of the routine";
        for (int n = 1; n <= steps; ++n) {
            SCOPED_TRACE("refused at step " + std::to_string(n));
            layOldSet();
            int seen = 0;
            shell::faults::setStepFailure([&](shell::faults::Step, const std::string&) { return ++seen == n ? EROFS : 0; });
            std::string why;
            const int err = replace(&why);
            shell::faults::setStepFailure(nullptr);
            shell::recoverNotedReplacements();
            const Entries now = entriesOf(folder);
            if (err != 0) {
                EXPECT_EQ(now, oldSet) << "the old note byte for byte, no work file";
                EXPECT_NE(why.find("stick"), std::string::npos) << why;
            } else {
                EXPECT_EQ(now, after);
            }
            EXPECT_FALSE(notesLeft());
        }
        // What the disk gives back otherwise than it was written is never taken.
        layOldSet();
        shell::faults::setStepFailure([&](shell::faults::Step s, const std::string& path) {
            if (s == shell::faults::Step::ReadBack) writeFile(path, "changed on the disk");
            return 0;
        });
        std::string why;
        EXPECT_NE(replace(&why), 0);
        shell::faults::setStepFailure(nullptr);
        EXPECT_NE(why.find("読み直すと"), std::string::npos) << why;
        EXPECT_EQ(entriesOf(folder), oldSet);
    }
    // A source that is not there, or a target that is no file name, replaces nothing.
    layOldSet();
    EXPECT_NE(shell::replaceByCopy((dir.path() / "missing").string(), note.string()), 0);
    EXPECT_EQ(shell::replaceFile(folder.string() + "/", "x"), EINVAL);
    EXPECT_EQ(entriesOf(folder), oldSet);
}

// The notes of replacements that dead runs left name nothing once their work is gone from a disk
// that is never taken out: a start clears them, where they used to stay at every start after. A
// set whose every file the dead run's replacement changed, finished by the next run in the folder;
// a folder removed since; a note its writer left cut short. (A note of a disk that is away waits:
// AReplacementOntoADiskTakenOutIsFinishedOnceTheDiskIsBack.)
TEST_F(ReplacementTest, AStartClearsTheNotesThatNameNothingThatExists) {
    // Only the set's files: nothing the replacement leaves as it was tells the folder by.
    oldContents.erase("note.txt");
    newContents.erase("note.txt");
    oldSet = summaries(oldContents);
    newSet = summaries(newContents);
    layOldSet();
    const long long steps = testing_support::RunChild([&] { replace(); }).writes;
    ASSERT_GT(steps, 10);
    int finishedByTheNextRun = 0;
    for (long long at = 1; at <= steps; ++at) {
        SCOPED_TRACE("killed at step " + std::to_string(at));
        layOldSet();
        ASSERT_TRUE(testing_support::RunChild([&] { replace(); }, at).killed);
        {
            shell::Replacement next(folder.string());
            next.discard();
        }
        if (entriesOf(folder) == newSet) ++finishedByTheNextRun;
        shell::recoverNotedReplacements();
        EXPECT_TRUE(notes().empty()) << ::testing::PrintToString(notes());
    }
    EXPECT_GT(finishedByTheNextRun, 0);

    struct Case {
        const char* what;
        std::function<void()> after;  // what happens between the kill and the start
    } cases[] = {
        {"its folder removed", [&] { fs::remove_all(folder); }},
        {"its note cut short by its writer",
         [&] {
             for (const std::string& n : notes()) {
                 const fs::path p = prog / shell::kReplacingNotesName / n;
                 const std::string text = readFile(p);
                 writeFile(p, text.substr(0, 24));
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layOldSet();
        ASSERT_TRUE(testing_support::RunChild([&] { replace(); }, steps / 2).killed);
        ASSERT_FALSE(notes().empty());
        c.after();
        shell::recoverNotedReplacements();
        EXPECT_TRUE(notes().empty()) << ::testing::PrintToString(notes());
    }
}

// A replacement that asked for it is told by the start that finishes or undoes it after a kill at
// any of its steps, in its own words and truly: finished where the folder holds the new set, undone
// where it holds the old one; a replacement that failed by itself (its tool said so) is not told,
// nor one that asked for nothing.
TEST_F(ReplacementTest, AStartTellsWhatItFinishedOrUndidInTheToolsWords) {
    auto toldReplace = [&] {
        shell::Replacement r(folder.string());
        r.tellAtStart("テストの複写");
        r.write("Bk.000").write(newContents.at("Bk.000"));
        r.write("Bk.LST").write(newContents.at("Bk.LST"));
        r.remove("Bk.001");
        r.commit();
    };
    layOldSet();
    const long long steps = testing_support::RunChild(toldReplace).writes;
    ASSERT_GT(steps, 10);
    int finished = 0, undone = 0;
    for (long long at = 1; at <= steps; ++at) {
        SCOPED_TRACE("killed at step " + std::to_string(at));
        layOldSet();
        shell::takeRecoveredWork();
        ASSERT_TRUE(testing_support::RunChild(toldReplace, at).killed);
        shell::recoverNotedReplacements();
        const Entries now = entriesOf(folder);
        ASSERT_TRUE(now == oldSet || now == newSet) << ::testing::PrintToString(now);
        const auto told = shell::takeRecoveredWork();
        ASSERT_LE(told.size(), 1u);
        if (now == newSet) {
            ASSERT_EQ(told.size(), 1u) << "the new set stands and nothing says it was the start's doing";
            EXPECT_EQ(told[0].end, shell::RecoveredWork::End::Finished);
        } else if (!told.empty()) {
            EXPECT_EQ(told[0].end, shell::RecoveredWork::End::Undone);
        }
        for (const auto& t : told) {
            EXPECT_EQ(t.what, "テストの複写");
            EXPECT_EQ(t.folder, folder.string());
            (t.end == shell::RecoveredWork::End::Finished ? finished : undone) += 1;
        }
        EXPECT_FALSE(notesLeft());
    }
    EXPECT_GT(finished, 0);
    EXPECT_GT(undone, 0);

    // A failure at a step, and a kill of a replacement without words: nothing for the start to tell.
    layOldSet();
    int seen = 0;
    shell::faults::setStepFailure([&](shell::faults::Step s, const std::string&) { return s == shell::faults::Step::In && ++seen == 2 ? EROFS : 0; });
    toldReplace();
    shell::faults::setStepFailure(nullptr);
    EXPECT_EQ(entriesOf(folder), oldSet);
    ASSERT_TRUE(testing_support::RunChild([&] { replace(); }, steps / 2).killed);
    shell::recoverNotedReplacements();
    EXPECT_TRUE(shell::takeRecoveredWork().empty());

    // A run that ended itself, saying so, with an old file the trash refused: the starts after it
    // put that file where the user sees it, and say nothing of a run that ended in the middle.
    layOldSet();
    shell::faults::setStepFailure([&](shell::faults::Step s, const std::string&) { return s == shell::faults::Step::LetGo ? EACCES : 0; });
    {
        shell::Replacement r(folder.string());
        r.tellAtStart("テストの複写");
        r.write("Bk.000").write(newContents.at("Bk.000"));
        r.write("Bk.LST").write(newContents.at("Bk.LST"));
        r.remove("Bk.001");
        ASSERT_TRUE(r.commit());
        EXPECT_EQ(r.untrashed().size(), 1u);
    }
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        shell::recoverNotedReplacements();
        EXPECT_TRUE(shell::takeRecoveredWork().empty()) << "the run was not cut short";
    }
    shell::faults::setStepFailure(nullptr);
    EXPECT_EQ(visible(entriesOf(folder)), (Entries{{"Bk.000", newSet.at("Bk.000")}, {"Bk.001", oldSet.at("Bk.001")}, {"Bk.LST", newSet.at("Bk.LST")}, {"note.txt", newSet.at("note.txt")}}));
    EXPECT_FALSE(notesLeft());
}

// A program killed after it wrote into a folder it then removed (the restore's safety copies'
// folder, a staging folder) leaves a note of work files naming a folder that is gone: a start drops
// it where the folder's disk is never taken out, as it drops a replacement's note, where such notes
// used to pile up, one more at every killed run. A note of a memory stick that is away waits for
// it; an earlier version's note, which names no disk, goes when its folder lay inside the program
// folder.
TEST_F(ReplacementTest, ANoteOfWorkFilesInAFolderThatIsGoneGoesAtTheStart) {
    onAStick();
    auto killedAfterWritingInto = [&](const fs::path& into, bool removeIt) {
        fs::create_directories(into);
        ASSERT_TRUE(testing_support::RunChild([&] {
                        shell::SafeWriter w((into / "x.bin").string());
                        w.write("x");
                        if (!w.commit()) ::_exit(3);
                        if (removeIt) fs::remove_all(into);
                        ::kill(::getpid(), SIGKILL);
                    }).killed);
    };
    killedAfterWritingInto(dir.path() / "staging", true);
    ASSERT_EQ(notes().size(), 1u);
    shell::recoverNotedReplacements();
    EXPECT_TRUE(notes().empty()) << "the folder is gone from a disk never taken out: " << ::testing::PrintToString(notes());

    // On the stick, taken out with its folder: the note waits, and goes once the stick is back.
    killedAfterWritingInto(folder, false);
    ASSERT_EQ(notes().size(), 1u);
    const fs::path away = dir.path() / "stick taken out";
    fs::rename(folder, away);
    g_stickIn = false;
    shell::recoverNotedReplacements();
    EXPECT_EQ(notes().size(), 1u) << "the stick is away";
    fs::rename(away, folder);
    g_stickIn = true;
    shell::recoverNotedReplacements();
    EXPECT_TRUE(notes().empty());

    // Notes of an earlier version, which names no disk.
    const fs::path notesFolder = prog / shell::kReplacingNotesName;
    auto earlierNote = [&](const fs::path& of) {
        fs::create_directories(notesFolder);
        const pid_t gone = ::fork();
        if (gone == 0) ::_exit(0);
        ::waitpid(gone, nullptr, 0);
        const std::string leaf = withProcessNumber(shell::newTemporaryName("workfiles"), gone);
        writeFile(notesFolder / leaf, "MEROVIN-WORKFILES " + leaf + "\n" + of.string() + "\n");
        return leaf;
    };
    const std::string inProgram = earlierNote(fs::canonical(prog) / "restbak");
    const std::string elsewhere = earlierNote(fs::canonical(dir.path()) / "a stick's folder");
    shell::recoverNotedReplacements();
    EXPECT_EQ(notes(), std::vector<std::string>{elsewhere}) << "a folder of the program folder is gone; one elsewhere may be on a disk that is away";
}
