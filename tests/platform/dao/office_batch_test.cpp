// A batch of saves over several files of an office's shared data folder, as two members of the
// office: one member's program killed between the files' commits leaves a record that holds every
// file it lists against the other member's saves, however either reaches the folder (her own link
// to it, or its own path), until her next open puts the whole batch back, whichever of its folders
// that opens. The record is hers alone to write and to hold: the other member can rewrite none of
// it, and no lock he takes on it makes it look alive. Each under the umasks 000, 022 and 077.
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "support/fault_run.h"
#include "support/planted.h"
#include "support/shared_folder.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace dao;
using testing_support::RunWithin;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace office_batch {

constexpr int kCases = 3;

std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%03o", static_cast<unsigned>(mode));
    return text;
}

void makeFile(const std::string& path) {
    auto db = Database::create(path, {.encrypted = true});
    db.createTable({"主テーブル", {FieldDef::text("番号", 20), FieldDef::of("値", DataType::Memo)}, {{"IDX1", {"番号"}, true, true}}});
    db.createTable({"別テーブル", {FieldDef::text("番号", 20)}, {}});
    db.execute("INSERT INTO 主テーブル VALUES ('old', 'はじめ')");
}

long long rows(const std::string& path, const std::string& like) {
    auto db = Database::open(path);
    return db.openRecordset("SELECT COUNT(*) FROM 主テーブル WHERE 番号 LIKE ?", {like})[0].value().toLong();
}

// The cases of a batch: a row in each file, the second one large.
void saveCases(const std::string& a, const std::string& b) {
    WriteBatch batch;
    for (int i = 0; i < kCases; ++i) {
        BatchUnit unit;
        for (const std::string& f : {a, b}) {
            auto db = Database::open(f);
            db.beginTrans();
            db.execute("INSERT INTO 主テーブル VALUES (?, ?)", {"c" + std::to_string(i), std::string(f == b ? 20000 : 10, 'y')});
            db.commitTrans();
        }
        unit.keep();
    }
    batch.commit();
}

// An office of two members: the shared folders (2770, the group's), her folder with her own link
// to the first of them, and the user's private program folder.
struct Office {
    TempDir dir;
    std::string office = dir.file("office"), second = dir.file("office2"), program = dir.file("taro");
    std::string herLink = dir.file("hanako/office");
    std::optional<testing_support::SharedDataFolders> shared;
    std::vector<std::string> files;  // the batch's files by their real paths

    // Under `mask` from the moment the folders are the group's: the user's files are made under it.
    explicit Office(bool twoFolders = false, mode_t mask = 022) {
        ::chmod(dir.path().c_str(), 0711);  // the other member passes through to the office
        fs::create_directories(office);
        fs::create_directories(second);
        fs::create_directories(dir.file("hanako"));
        fs::create_directory_symlink(office, herLink);
        testing_support::giveToOtherUser(dir.file("hanako"));
        testing_support::giveToOtherUser(herLink);
        shared.emplace(std::vector<fs::path>{office, second}, program);
        ::umask(mask);
        files = {office + "/A.MDB", (twoFolders ? second : office) + "/B.MDB"};
        for (const auto& f : files) makeFile(f);
        releaseIdleConnections();
    }
    gid_t group() const { return shared->group(); }
    // A file by the path she reaches it by.
    std::string hers(const std::string& file, bool throughHerLink) const {
        return throughHerLink && file.rfind(office + "/", 0) == 0 ? herLink + file.substr(office.size()) : file;
    }
    std::vector<fs::path> records() const {
        std::vector<fs::path> out;
        for (const auto& folder : {office, second}) {
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(folder + "/.merovin-commits", ec)) out.push_back(e.path());
        }
        return out;
    }
};

// Runs the batch (as the other member where asked), killed at one write after another from the end
// until one file has committed and the other not: the fixture is made anew for each try. False when
// no kill fell there.
bool killBetweenTheCommits(std::optional<Office>& o, mode_t mask, bool twoFolders, bool asHer, bool throughHerLink) {
    auto run = [&](Office& office) {
        if (asHer && !testing_support::becomeOtherUser(office.group())) throw std::runtime_error("not the other member");
        saveCases(office.hers(office.files[0], throughHerLink), office.hers(office.files[1], throughHerLink));
    };
    long long writes = 0;
    {
        Office probe(twoFolders, mask);
        writes = testing_support::RunChild([&] { run(probe); }).writes;
    }
    for (long long at = writes; at >= 1; --at) {
        o.reset();
        o.emplace(twoFolders, mask);
        if (!testing_support::RunChild([&] { run(*o); }, at).killed) return false;
        if (o->records().empty()) continue;
        // Looked at by the other member, whose opens leave the owner's record alone.
        auto batchRows = [&] {
            if (asHer) return rows(o->files[0], "c%") + rows(o->files[1], "c%");
            const auto seen = RunWithin(
                std::chrono::seconds(20), [&] { return static_cast<int>(rows(o->files[0], "c%") + rows(o->files[1], "c%")); }, true,
                o->group());
            return static_cast<long long>(seen.hung || seen.crashed ? -1 : seen.exitCode);
        };
        const long long seen = batchRows();
        releaseIdleConnections();
        if (seen == kCases) return true;
    }
    return false;
}

// What a member's save into a file left there: "" when it was saved, else the refusal.
std::string saveInto(const std::string& file, bool otherTable) {
    try {
        auto db = Database::open(file);
        db.beginTrans();
        db.execute("INSERT INTO 主テーブル VALUES ('taro', 'x')");
        if (otherTable) db.execute("INSERT INTO 別テーブル VALUES ('taro')");
        db.commitTrans();
        return {};
    } catch (const DaoError& e) {
        return e.description().empty() ? "refused" : e.description();
    }
}

// The member's next open of a file of her batch, as herself (a program of her own: none of this
// process's connections).
bool herNextOpen(const Office& o, const std::string& file) {
    releaseIdleConnections();
    return RunWithin(
               std::chrono::seconds(20),
               [&] {
                   Database::open(file).openRecordset("SELECT COUNT(*) FROM 主テーブル");
                   return 0;
               },
               true, o.group())
        .ok();
}

// Killed between her two commits: whether she reaches the folder through her own link or by its
// path, his saves into either file are refused, naming her, and her next open puts both files back
// as they were before her batch, whole.
TEST(OfficeBatch, AMembersUnfinishedBatchHoldsItsFilesHoweverAnotherReachesThem) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    struct Case {
        const char* what;
        bool throughHerLink;
        bool otherTable;  // his save also changes a table her batch never touched
    };
    const Case cases[] = {
        {"she reaches the folder through her own link, he saves rows", true, false},
        {"she reaches the folder through her own link, he saves rows and another table", true, true},
        {"both reach it by its path, he saves rows", false, false},
        {"both reach it by its path, he saves rows and another table", false, true},
    };
    for (const mode_t mask : testing_support::kUmasks) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", umask " + octal(mask));
            std::optional<Office> o;
            ASSERT_TRUE(killBetweenTheCommits(o, mask, false, true, c.throughHerLink));
            std::vector<std::string> saved;
            for (const std::string& f : o->files) {
                const std::string said = saveInto(f, c.otherTable);
                if (said.empty()) saved.push_back(f);
                else EXPECT_TRUE(said.find("利用者 " + std::to_string(testing_support::kOtherUid) + " のプログラム") != std::string::npos) << said;
            }
            EXPECT_TRUE(saved.empty()) << "a save over her unfinished batch was told it was saved";
            ASSERT_TRUE(herNextOpen(*o, o->hers(o->files[0], c.throughHerLink)));
            for (const std::string& f : o->files) {
                SCOPED_TRACE(f);
                EXPECT_EQ(rows(f, "c%"), 0) << "her batch is put back";
                EXPECT_EQ(rows(f, "old"), 1);
                // A save he was told of is there.
                EXPECT_EQ(rows(f, "taro"), std::count(saved.begin(), saved.end(), f));
                auto db = Database::open(f);
                EXPECT_EQ(db.integrityCheck(), std::vector<std::string>{});
            }
            EXPECT_TRUE(o->records().empty());
            for (const std::string& f : o->files) {
                const std::string said = saveInto(f, c.otherTable);
                EXPECT_TRUE(said.empty()) << "not saved once her batch is back: " << said;
            }
            releaseIdleConnections();
        }
    }
}

// A batch over files of two folders, killed between the commits: the other member's saves into
// either folder are refused meanwhile, and her next open of a file of either folder puts both back,
// after which her saves and his land in both.
TEST(OfficeBatch, ABatchOverTwoFoldersIsPutBackWhicheverFolderIsOpenedFirst) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    for (const mode_t mask : testing_support::kUmasks) {
        for (const std::size_t opened : {0u, 1u}) {
            SCOPED_TRACE("her next open in folder " + std::to_string(opened + 1) + ", umask " + octal(mask));
            std::optional<Office> o;
            ASSERT_TRUE(killBetweenTheCommits(o, mask, true, true, false));
            for (const std::string& f : o->files) EXPECT_FALSE(saveInto(f, false).empty()) << f << ": saved over her record";
            ASSERT_TRUE(herNextOpen(*o, o->files[opened]));
            for (const std::string& f : o->files) {
                EXPECT_EQ(rows(f, "c%"), 0) << f;
                EXPECT_EQ(Database::open(f).integrityCheck(), std::vector<std::string>{});
            }
            EXPECT_TRUE(o->records().empty());
            releaseIdleConnections();
            const auto hersSaved = RunWithin(
                std::chrono::seconds(20), [&] { return saveInto(o->files[1 - opened], false).empty() ? 0 : 1; }, true, o->group());
            EXPECT_TRUE(hersSaved.ok()) << "her own save into the other folder";
            const std::string said = saveInto(o->files[opened], false);
            EXPECT_TRUE(said.empty()) << said;
            releaseIdleConnections();
        }
    }
}

// The user's own record of a batch killed between its commits: what its lines say is his alone to
// write (the list, the lock and a committed file's journal the group may read at most), and a lock
// the other member takes on it, as she can on any file she may read, does not keep his next open
// from putting the batch back.
TEST(OfficeBatch, AnUnfinishedRecordIsItsOwnersAloneToWriteAndToHold) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    for (const mode_t mask : testing_support::kUmasks) {
        SCOPED_TRACE("umask " + octal(mask));
        std::optional<Office> o;
        ASSERT_TRUE(killBetweenTheCommits(o, mask, false, false, false));
        const auto records = o->records();
        ASSERT_EQ(records.size(), 1u);
        const fs::path record = records.front();
        struct stat st {};
        ASSERT_EQ(::stat(record.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0750u) << "the record's folder: the group reads what is held";
        // Its entries, and whether each is the journal of a file whose commit never finished: that
        // file's own journal, as the file's to write as the file is (by mode and group).
        std::vector<std::pair<std::string, bool>> entries;
        for (const auto& e : fs::directory_iterator(record)) {
            const std::string name = e.path().filename().string();
            ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
            bool filesOwn = false;
            for (const std::string& f : o->files) {
                struct stat file {};
                filesOwn = filesOwn || (name.find(".journal") != std::string::npos && ::stat(f.c_str(), &file) == 0 &&
                                        (file.st_mode & 07777) == (st.st_mode & 07777) && file.st_gid == st.st_gid);
            }
            entries.emplace_back(name, filesOwn);
            if (!filesOwn) {
                EXPECT_EQ(st.st_mode & 0022, 0u) << name << ": mode " << octal(st.st_mode & 07777);
            }
        }
        EXPECT_GE(entries.size(), 4u) << "the list, the lock and the two journals";
        // She opens none of it to write, and holds its lock as she can.
        releaseIdleConnections();
        const auto wrote = RunWithin(
            testing_support::kNoHang,
            [&] {
                int written = 0;
                for (const auto& [name, filesOwn] : entries) {
                    const int fd = ::open((record / name).c_str(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0 && !filesOwn) ++written;
                    if (fd >= 0) ::close(fd);
                }
                return written;
            },
            true, o->group());
        EXPECT_EQ(wrote.exitCode, 0) << "files of his record she could open to write";
        const testing_support::Holding hers(
            [&] {
                const int fd = ::open((record / "lock").c_str(), O_RDONLY | O_NONBLOCK);
                if (fd < 0) return true;  // not hers to open: nothing held
                struct flock shared {};
                shared.l_type = F_RDLCK;
                shared.l_whence = SEEK_SET;
                (void)::fcntl(fd, F_OFD_SETLK, &shared);
                (void)::flock(fd, LOCK_SH | LOCK_NB);
                return true;
            },
            true);
        ASSERT_TRUE(hers.ok());
        EXPECT_EQ(rows(o->files[0], "c%") + rows(o->files[1], "c%"), 0) << "his next open put the batch back";
        EXPECT_TRUE(o->records().empty());
        releaseIdleConnections();
    }
}

// His batch killed between its commits is put back while she flips links of hers to a private file
// of his over the journals' names: nothing is written through her links, and once she stops his
// next open has both files back whole.
TEST(OfficeBatch, ABatchPutBackWhileAnotherFlipsLinksOverItsJournalsTakesNothingOfTheOwners) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    for (const mode_t mask : testing_support::kUmasks) {
        SCOPED_TRACE("umask " + octal(mask));
        std::optional<Office> o;
        ASSERT_TRUE(killBetweenTheCommits(o, mask, false, false, false));
        const std::string notes = o->program + "/notes.txt";
        testing_support::writeFile(notes, "私のメモ\n");
        {
            testing_support::Flipping flips(
                [&] {
                    for (const std::string& f : o->files)
                        if (::symlink(notes.c_str(), (f + "-journal").c_str()) == 0) (void)::unlink((f + "-journal").c_str());
                    return 0L;
                },
                true, o->group());
            ASSERT_TRUE(flips.started());
            for (int i = 0; i < 50 && !o->records().empty(); ++i) {
                releaseIdleConnections();
                try {
                    rows(o->files[i % 2], "c%");
                } catch (const DaoError&) {
                    // a link of hers in place of a journal: refused, and tried again
                }
            }
        }
        EXPECT_EQ(testing_support::readFile(notes), "私のメモ\n") << "written through her link";
        releaseIdleConnections();
        EXPECT_EQ(rows(o->files[0], "c%") + rows(o->files[1], "c%"), 0);
        EXPECT_TRUE(o->records().empty());
        for (const std::string& f : o->files) EXPECT_EQ(Database::open(f).integrityCheck(), std::vector<std::string>{});
        releaseIdleConnections();
    }
}

// An older program's record of the user's (its list, lock and journals the group's to write, its
// lock taken by flock) is still played back at the user's next open.
TEST(OfficeBatch, AnOlderProgramsRecordIsStillPlayedBackByItsOwner) {
    for (const bool sharedFolder : {true, false}) {
        SCOPED_TRACE(sharedFolder ? "in a shared folder" : "in the user's own folder");
        std::optional<Office> o;
        ASSERT_TRUE(killBetweenTheCommits(o, 022, false, false, false));
        const fs::path record = o->records().front();
        for (const auto& e : fs::directory_iterator(record)) ::chmod(e.path().c_str(), sharedFolder ? 0660 : 0600);
        ::chmod(record.c_str(), sharedFolder ? 02770 : 0700);
        if (!sharedFolder) ::chmod(o->office.c_str(), 0700);
        EXPECT_EQ(rows(o->files[0], "c%") + rows(o->files[1], "c%"), 0);
        EXPECT_TRUE(o->records().empty());
        releaseIdleConnections();
    }
}

}  // namespace office_batch
