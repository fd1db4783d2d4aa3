// A file-wide tool over an office's shared data folder while another member's program saves into it
// through a second mount: where the mount's locks do not reach the folder's, the folder's lock would
// keep her saves out of nothing, so no tool runs, each says why and which shares keep locks, and
// nothing is made in the folder for it; through a mount that forwards the locks the tool runs.
#include "core/db/file_work.h"
#include "core/db/tool_lock.h"

#include "platform/dao/database.h"
#include "platform/shell/found_file.h"
#include "platform/shell/presence.h"
#include "support/planted.h"
#include "support/second_mount.h"
#include "support/shared_folder.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

using testing_support::SecondMount;
namespace fs = std::filesystem;

namespace {

std::set<std::string> entriesOf(const std::string& folder) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
    return out;
}

}  // namespace

TEST(SharedLocksTools, NoToolRunsWhereTheLocksDoNotReachAMemberWhoSaves) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    const shell::PresenceWait wait(std::chrono::seconds(120));  // her renewal may come late on a loaded machine
    for (const SecondMount::Kind kind : {SecondMount::Kind::FuseWithoutLocks, SecondMount::Kind::Overlay,
                                         SecondMount::Kind::AnotherComputersShare}) {
        for (const mode_t mask : testing_support::kUmasks) {
            SCOPED_TRACE(std::string(SecondMount::name(kind)) + ", umask " + std::to_string(mask));
            testing_support::TempDir dir;
            const std::string office = dir.file("office");
            ::chmod(dir.path().c_str(), 0711);
            fs::create_directories(office);
            std::optional<testing_support::SharedDataFolders> shared;
            shared.emplace(std::vector<fs::path>{office}, dir.file("taro"));
            const testing_support::Umask umask(mask);
            // Made by a program that ended: his own program stays present where it wrote.
            const auto made = testing_support::RunWithin(testing_support::kNoHang, [&] {
                {
                    auto db = dao::Database::create(office + "/SO_02.MDB", {.encrypted = true});
                    db.createTable({"T", {dao::FieldDef::text("v", 20)}, {}});
                }
                dao::releaseIdleConnections();
                std::exit(0);
                return 0;
            });
            ASSERT_EQ(made.exitCode, 0);
            SecondMount view(office, dir.file("view"), kind);
            if (!view.ok()) GTEST_SKIP() << view.why();
            view.setTypeAside();  // what the look finds where the mount's type cannot tell
            testing_support::MemberProgram her(
                [&] { dao::Database::open(view.of(office + "/SO_02.MDB")).execute("INSERT INTO T VALUES ('hers')"); },
                shared->group());
            ASSERT_TRUE(her.saved());
            const bool reach = kind == SecondMount::Kind::AnotherComputersShare;
            const std::set<std::string> before = entriesOf(office);
            {
                core::LockHolder holder;
                const auto lock = core::ToolLock::acquire(core::FolderLockFile(office), "標準地番号一括変換", &holder);
                EXPECT_EQ(lock != nullptr, reach) << holder.refused;
                if (!reach) {
                    EXPECT_NE(holder.refused.find("ロックが、このプログラムまで届いていません"), std::string::npos) << holder.refused;
                    EXPECT_NE(holder.refused.find("NFS"), std::string::npos) << holder.refused;
                    EXPECT_EQ(entriesOf(office), before) << "made for the tool";
                    try {
                        core::FileWorkSet work(office, "標準地番号一括変換");
                        ADD_FAILURE() << "the work set ran";
                    } catch (const core::FileWorkError& e) {
                        EXPECT_NE(std::string(e.what()).find("ロックが、このプログラムまで届いていません"), std::string::npos) << e.what();
                    }
                    EXPECT_EQ(entriesOf(office), before) << "made for the work set";
                }
            }
            her.kill();
            dao::releaseIdleConnections();
        }
    }
}

// A tool run through a mount whose locks do not reach by what it is (bindfs, forwarding its locks or
// not, an overlay) does not run, whoever else is there: it says what the mount is, and nothing is
// made in the folder for it.
TEST(SharedLocksTools, NoToolRunsThroughAMountThatKeepsNoLocks) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    for (const SecondMount::Kind kind : {SecondMount::Kind::FuseWithoutLocks, SecondMount::Kind::FuseForwardingLocks, SecondMount::Kind::Overlay}) {
        SCOPED_TRACE(SecondMount::name(kind));
        testing_support::TempDir dir;
        const std::string office = dir.file("office");
        ::chmod(dir.path().c_str(), 0711);
        fs::create_directories(office);
        testing_support::SharedDataFolders shared(std::vector<fs::path>{office}, dir.file("taro"));
        SecondMount view(office, dir.file("view"), kind);
        if (!view.ok()) GTEST_SKIP() << view.why();
        const std::set<std::string> before = entriesOf(office);
        core::LockHolder holder;
        EXPECT_EQ(core::ToolLock::acquire(core::FolderLockFile(view.path()), "標準地番号一括変換", &holder), nullptr);
        EXPECT_NE(holder.refused.find(view.path() + " にマウントされた"), std::string::npos) << holder.refused;
        try {
            core::FileWorkSet work(view.path(), "標準地番号一括変換");
            ADD_FAILURE() << "the work set ran";
        } catch (const core::FileWorkError& e) {
            EXPECT_NE(std::string(e.what()).find("のマウント（種類 "), std::string::npos) << e.what();
        }
        EXPECT_EQ(entriesOf(office), before) << "made for the tool";
    }
}
