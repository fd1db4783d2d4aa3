// A file-wide tool over a folder where another member's batch of saves over two files was killed
// between the files' commits: the tool would copy, rewrite or swap files the batch's record still
// holds, and her next open would then leave the batch half put back (or play her journal into a
// file the tool made). No tool runs there, each saying whose batch is unfinished, and nothing
// changes; once her next open has put the batch back, the tool runs.
#include "core/db/tool_lock.h"

#include "core/base/context.h"
#include "core/db/database_password.h"
#include "core/db/file_work.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/security.h"
#include "support/fault_run.h"
#include "support/planted.h"
#include "support/shared_folder.h"
#include "support/temp_dir.h"
#include "support/valuation_folders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using testing_support::TempDir;
namespace fs = std::filesystem;

namespace unfinished_batch_tools {

constexpr int kCases = 3;

long long rows(const std::string& path, const std::string& like) {
    auto db = dao::Database::open(path);
    return db.openRecordset("SELECT COUNT(*) FROM T WHERE v LIKE ?", {like})[0].value().toLong();
}

// The office's valuation folder (the group's), with two files of a valuation.
struct Office {
    TempDir dir;
    std::string folder = dir.file("data/Souzo/0001");
    std::vector<std::string> files{folder + "/SO_01.MDB", folder + "/SO_02.MDB"};
    std::optional<testing_support::SharedDataFolders> shared;
    explicit Office(mode_t mask) {
        ::chmod(dir.path().c_str(), 0711);
        fs::create_directories(folder);
        testing_support::valuationFoldersOnly(dir);
        shared.emplace(std::vector<fs::path>{dir.file("data")}, core::folders().ProgramFolder);
        ::umask(mask);
        dao::setDatabasePassword(dao::defaultDatabasePassword());
        for (const std::string& file : files) {
            auto db = dao::Database::create(file, {.encrypted = true});
            db.createTable({"T", {dao::FieldDef::text("v", 20), dao::FieldDef::of("w", dao::DataType::Memo)}, {}});
            db.execute("INSERT INTO T VALUES ('old', 'x')");
        }
        dao::releaseIdleConnections();
    }
    ~Office() {
        dao::releaseIdleConnections();
        dao::setDatabasePassword(dao::defaultDatabasePassword());
    }
    std::vector<fs::path> records() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder + "/.merovin-commits", ec)) out.push_back(e.path());
        return out;
    }
};

// Her batch: a case in each file per unit, the second file's large.
void herBatch(const Office& o) {
    if (!testing_support::becomeOtherUser(o.shared->group())) throw std::runtime_error("not her");
    dao::WriteBatch batch;
    for (int i = 0; i < kCases; ++i) {
        dao::BatchUnit unit;
        for (const std::string& f : o.files) {
            auto db = dao::Database::open(f);
            db.beginTrans();
            db.execute("INSERT INTO T VALUES (?, ?)", {"c" + std::to_string(i), std::string(f == o.files[1] ? 20000 : 10, 'y')});
            db.commitTrans();
        }
        unit.keep();
    }
    batch.commit();
}

// Her batch killed at one write after another from the end until one file has committed and the
// other not (a fresh office for each try).
bool killBetweenTheCommits(std::optional<Office>& o, mode_t mask) {
    long long writes = 0;
    {
        Office probe(mask);
        writes = testing_support::RunChild([&] { herBatch(probe); }).writes;
    }
    for (long long at = writes; at >= 1; --at) {
        o.reset();
        o.emplace(mask);
        if (!testing_support::RunChild([&] { herBatch(*o); }, at).killed) return false;
        if (o->records().empty()) continue;
        // Looked at by the other member, whose opens leave her record alone.
        const long long seen = rows(o->files[0], "c%") + rows(o->files[1], "c%");
        dao::releaseIdleConnections();
        if (seen == kCases) return true;
    }
    return false;
}

bool herNextOpen(const Office& o) {
    dao::releaseIdleConnections();
    return testing_support::RunWithin(
               std::chrono::seconds(20),
               [&] {
                   dao::Database::open(o.files[0]).openRecordset("SELECT COUNT(*) FROM T");
                   return 0;
               },
               true, o.shared->group())
        .ok();
}

// A tool run over the folder: "" when it ran, else what it said.
using Tool = std::function<std::string(const Office&)>;

std::string workSet(const Office& o) {
    try {
        core::FileWorkSet work(o.folder, "標準地番号一括変換");
        for (const char* name : {"SO_01.MDB", "SO_02.MDB"}) {
            auto db = dao::Database::open(work.copyOf(name));
            db.execute("INSERT INTO T VALUES ('tool', 'x')");
        }
        work.commit();
        return {};
    } catch (const core::FileWorkError& e) {
        return e.what();
    }
}

std::string passwordChange(const Office&) {
    const auto r = KELMAR::ChangeDatabasePassword("新しい鍵", nullptr);
    return r.done ? std::string() : r.message.empty() ? "refused" : r.message;
}

std::string folderLock(const Office& o) {
    core::LockHolder holder;
    if (core::ToolLock::acquire(core::FolderLockFile(o.folder), "バックアップ", &holder)) return {};
    return core::LockRefusedText("他のプログラムがこのフォルダで処理を行っているため、バックアップできません。", holder, "\r\n");
}

TEST(UnfinishedBatchTools, NoToolRunsOverAnotherMembersUnfinishedBatch) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    const std::pair<const char*, Tool> tools[] = {
        {"the folder's lock", folderLock},
        {"a work set that changes both files", workSet},
        {"the password change", passwordChange},
    };
    for (const mode_t mask : testing_support::kUmasks) {
        for (const auto& [what, tool] : tools) {
            SCOPED_TRACE(std::string(what) + ", umask " + std::to_string(mask));
            std::optional<Office> o;
            ASSERT_TRUE(killBetweenTheCommits(o, mask));
            std::vector<std::string> before;
            for (const std::string& f : o->files) before.push_back(testing_support::readFile(f));
            const std::string said = tool(*o);
            EXPECT_NE(said.find("利用者 " + std::to_string(testing_support::kOtherUid) + " のプログラム"), std::string::npos)
                << "not refused naming her: " << said;
            for (std::size_t i = 0; i < o->files.size(); ++i)
                EXPECT_TRUE(testing_support::readFile(o->files[i]) == before[i]) << o->files[i] << ": changed by the tool";
            EXPECT_TRUE(dao::opensWithPassword(o->files[0], dao::defaultDatabasePassword()));
            ASSERT_TRUE(herNextOpen(*o));
            EXPECT_TRUE(o->records().empty());
            for (const std::string& f : o->files) {
                SCOPED_TRACE(f);
                EXPECT_EQ(rows(f, "c%"), 0) << "her batch is put back";
                EXPECT_EQ(dao::Database::open(f).integrityCheck(), std::vector<std::string>{});
            }
            dao::releaseIdleConnections();
            EXPECT_EQ(tool(*o), "") << "once her batch is back";
        }
    }
}

}  // namespace unfinished_batch_tools
