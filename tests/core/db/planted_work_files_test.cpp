// Work files and work journals that another member of the office put into a shared data folder:
// a tool's journal is finished only when it is the user's own; the folder's list of work files is
// read only as a file and never written through; a member's work file is theirs to clean. Nothing
// outside the folder changes, nothing hangs, and what was left is named.
#include "core/db/file_work.h"
#include "core/db/work_files.h"

#include "platform/shell/found_file.h"
#include "platform/shell/safe_file.h"
#include "support/planted.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

using testing_support::readFile;
using testing_support::RunWithin;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

// A tool's work folder in `folder` whose program has ended: its journal says to put `content` in
// place of the folder's SO_02.MDB.
std::string staleWorkFolder(const std::string& folder, const std::string& content) {
    const auto made = RunWithin(testing_support::kNoHang, [&] { return shell::createTemporaryFolder(folder, "filework").empty() ? 1 : 0; });
    if (!made.ok()) return {};
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string work = e.path().string();
        if (e.path().filename().string().rfind(".~filework.", 0) != 0 || fs::exists(work + "/JOURNAL")) continue;
        writeFile(work + "/SO_02.MDB", content);
        writeFile(work + "/JOURNAL", "COMMIT\nSO_02.MDB\t" + work + "/SO_02.MDB\t" + work + "/old.SO_02.MDB\n");
        return work;
    }
    return {};
}

struct Office {
    TempDir dir;
    std::string folder = dir.file("office/0001"), outside = dir.file("taro.txt");
    Office() {
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::all);
        writeFile(folder + "/SO_02.MDB", "the office's own");
        writeFile(outside, "a.txt\n");
    }
    std::string state() const { return readFile(folder + "/SO_02.MDB") + readFile(outside); }
};

}  // namespace

TEST(PlantedWorkFiles, AToolsJournalIsFinishedOnlyWhenItIsTheUsersOwn) {
    struct Case {
        const char* what;
        std::function<std::string(Office&)> plant;  // what the note names
        const char* why;
        bool needsRoot = false;
    };
    const Case cases[] = {
        {"another member's work folder",
         [](Office& o) {
             const std::string work = staleWorkFolder(o.folder, "planted");
             testing_support::giveTreeToOtherUser(work);
             return work;
         },
         "他の利用者", true},
        {"a work folder that is a link to a folder elsewhere",
         [](Office& o) {
             const std::string work = staleWorkFolder(o.folder, "planted");
             fs::rename(work, o.dir.file("elsewhere"));
             fs::create_directory_symlink(o.dir.file("elsewhere"), work);
             testing_support::giveToOtherUser(work);
             return work;
         },
         "リンク"},
        {"a journal that is a named pipe",
         [](Office& o) {
             return testing_support::pipeInPlaceOf(staleWorkFolder(o.folder, "planted") + "/JOURNAL");
         },
         "名前付きパイプ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (testing_support::skippedWithoutOtherUser(c.what, c.needsRoot)) continue;
        Office o;
        const std::string planted = c.plant(o);
        ASSERT_FALSE(planted.empty());
        const std::string before = o.state();
        // As the start clears each data folder.
        const auto end = RunWithin(testing_support::kNoHang, [&] {
            core::RecoverFileWork(o.folder);
            shell::removeStaleTemporaries(o.folder);
            return testing_support::toldOf(planted, c.why) ? 0 : 1;
        });
        EXPECT_FALSE(end.hung) << "waited on what was planted";
        EXPECT_EQ(end.exitCode, 0) << "the user is told of " << planted;
        EXPECT_EQ(o.state(), before);
        EXPECT_TRUE(fs::exists(o.dir.file("elsewhere")) || !fs::exists(o.dir.file("elsewhere/JOURNAL")));
        // Another member's is theirs to clear (the user's own stale work folder goes as before).
        if (std::string(c.why) != "名前付きパイプ" && testing_support::canActAsOtherUser())
            EXPECT_TRUE(fs::exists(fs::symlink_status(planted))) << "left where it is";
    }
    // The user's own stale work is finished as before.
    Office o;
    ASSERT_FALSE(staleWorkFolder(o.folder, "finished").empty());
    EXPECT_EQ(core::RecoverFileWork(o.folder), 1);
    EXPECT_EQ(readFile(o.folder + "/SO_02.MDB"), "finished");
}

TEST(PlantedWorkFiles, TheListOfWorkFilesIsReadOnlyAsAFileAndNeverWrittenThrough) {
    for (bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "a named pipe" : "a link to a file outside the folder");
        Office o;
        writeFile(o.folder + "/a.txt", "a work file of the user's");
        const std::string list = o.folder + "/.merovin-workfiles";
        if (pipe) ::mkfifo(list.c_str(), 0666);
        else fs::create_symlink(o.outside, list);
        const std::string before = readFile(o.outside);
        const auto end = RunWithin(testing_support::kNoHang, [&] {
            if (KELMAR::IsRecordedWorkFile(o.folder, "a.txt")) return 2;  // named by the file outside
            KELMAR::RecordWorkFile(o.folder + "/b.txt");
            KELMAR::CleanWorkFiles(o.folder, false);
            return testing_support::toldOf(list, pipe ? "名前付きパイプ" : "リンク") ? 0 : 1;
        });
        EXPECT_FALSE(end.hung) << "waited on what was planted";
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(readFile(o.outside), before) << "nothing written through the link";
        EXPECT_TRUE(fs::exists(o.folder + "/a.txt")) << "named only by the file outside";
    }
}

TEST(PlantedWorkFiles, AMembersWorkFileIsTheirsToClean) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    Office o;
    writeFile(o.folder + "/mine.txt", "x");
    writeFile(o.folder + "/theirs.txt", "y");
    KELMAR::RecordWorkFile(o.folder + "/mine.txt");
    KELMAR::RecordWorkFile(o.folder + "/theirs.txt");
    ASSERT_TRUE(testing_support::giveToOtherUser(o.folder + "/theirs.txt"));
    KELMAR::CleanWorkFiles(o.folder, false);
    EXPECT_FALSE(fs::exists(o.folder + "/mine.txt"));
    EXPECT_TRUE(fs::exists(o.folder + "/theirs.txt"));
    EXPECT_TRUE(KELMAR::IsRecordedWorkFile(o.folder, "theirs.txt")) << "kept for its owner's clean-up";
}
