// A batch of saves over several files of an office's shared data folder, as two members of the
// office: one member's program killed between the files' commits leaves a record that holds every
// file it lists against the other member's saves, however either reaches the folder (her own link
// to it, or its own path), until her next open puts the whole batch back, whichever of its folders
// that opens. The record is hers alone to write and to hold: the other member can rewrite none of
// it, and no lock he takes on it makes it look alive. Each under the umasks 000, 022 and 077.
#include "platform/dao/busy_wait.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/shell/found_file.h"
#include "platform/dao/security.h"
#include "support/fault_run.h"
#include "support/planted.h"
#include "support/second_mount.h"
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
#include <sstream>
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
// to the first of them, and the user's private program folder; `before` holds each file's bytes as
// they were before any batch.
struct Office {
    TempDir dir;
    std::string office = dir.file("office"), second = dir.file("office2"), program = dir.file("taro");
    std::string herLink = dir.file("hanako/office");
    std::optional<testing_support::SharedDataFolders> shared;
    std::vector<std::string> files;  // the batch's files by their real paths
    std::vector<std::string> before;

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
        for (const auto& f : files) before.push_back(testing_support::readFile(f));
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
std::string saveInto(const std::string& file, bool otherTable, const std::string& row = "taro") {
    try {
        auto db = Database::open(file);
        db.beginTrans();
        db.execute("INSERT INTO 主テーブル VALUES (?, 'x')", {row});
        if (otherTable) db.execute("INSERT INTO 別テーブル VALUES (?)", {row});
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


// Which of the batch's files committed before the kill (the one holding its cases).
std::size_t committedFile(const Office& o) {
    for (std::size_t i = 0; i < o.files.size(); ++i)
        if (rows(o.files[i], "c%") == kCases) return i;
    return o.files.size();
}

// His database: the batch's tables and 300 rows of his own.
void addHisRows(const std::string& path) {
    auto db = Database::open(path);
    db.beginTrans();
    for (int i = 0; i < 300; ++i) db.execute("INSERT INTO 主テーブル VALUES (?, 'bob')", {"bob" + std::to_string(i)});
    db.commitTrans();
}
void makeHis(const std::string& path) {
    auto db = Database::create(path, {.encrypted = true});
    db.createTable({"主テーブル", {FieldDef::text("番号", 20), FieldDef::of("値", DataType::Memo)}, {{"IDX1", {"番号"}, true, true}}});
    db.createTable({"別テーブル", {FieldDef::text("番号", 20)}, {}});
    db.close();
    addHisRows(path);
}

// Her next open as in herNextOpen, and whether she was told of `named` with `why` (0: told, 2: not).
int herNextOpenTelling(const Office& o, const std::string& file, const std::string& named, const std::string& why) {
    releaseIdleConnections();
    const auto end = RunWithin(
        std::chrono::seconds(20),
        [&] {
            Database::open(file).openRecordset("SELECT COUNT(*) FROM 主テーブル");
            return testing_support::toldOf(named, why) ? 0 : 2;
        },
        true, o.group());
    return end.hung || end.crashed ? -1 : end.exitCode;
}

bool sound(const std::string& file) {
    try {
        return Database::open(file).integrityCheck().empty();
    } catch (const DaoError&) {
        return false;  // damaged past opening
    }
}

// Her batch killed between its commits, and the file that committed then replaced by him through
// the folder or a second mount of it: deleted and made anew under its name (which on this disk
// often gets the old inode number), or written over in place (the inode stays) by a database of
// his, by a copy he took of that very file and changed, or by a copy of it from before her batch
// that he changed. His saves into a file of his own are never held by her record; her next open
// puts back what is hers, leaves his file as he made it, tells her of it and leaves no record that
// would hold the files from then on.
TEST(OfficeBatch, AFileReplacedAfterAnUnfinishedBatchIsLeftAsItsNewOwnerMadeIt) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    enum class Way { DeletedAndMadeAnew, HisDatabaseCopiedOver, HisChangedCopyOfItCopiedOver, HisChangedBackupCopiedOver };
    struct Case {
        const char* what;
        Way way;
        bool secondMount;
    };
    const Case cases[] = {
        {"deleted and made anew", Way::DeletedAndMadeAnew, false},
        {"deleted and made anew through a second mount", Way::DeletedAndMadeAnew, true},
        {"his database copied over it in place", Way::HisDatabaseCopiedOver, false},
        {"his database copied over it in place through a second mount", Way::HisDatabaseCopiedOver, true},
        {"a copy he took of it and changed, copied back in place", Way::HisChangedCopyOfItCopiedOver, false},
        {"a copy of it from before her batch that he changed, copied back in place", Way::HisChangedBackupCopiedOver, true},
    };
    int reused = 0, madeAnew = 0;
    for (const mode_t mask : testing_support::kUmasks) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", umask " + octal(mask));
            std::optional<Office> o;
            ASSERT_TRUE(killBetweenTheCommits(o, mask, false, true, false));
            const std::size_t done = committedFile(*o);
            ASSERT_LT(done, o->files.size());
            const std::string replaced = o->files[done], other = o->files[1 - done];
            std::optional<testing_support::SecondMount> view;
            if (c.secondMount) {
                view.emplace(o->office, o->dir.file("view"));
                if (!view->ok()) GTEST_SKIP() << view->why();
            }
            const std::string his = view ? view->of(replaced) : replaced;
            struct stat st {};
            ASSERT_EQ(::stat(replaced.c_str(), &st), 0);
            const ino_t inode = st.st_ino;
            const std::string elsewhere = o->dir.file("his.MDB");
            releaseIdleConnections();
            switch (c.way) {
            case Way::DeletedAndMadeAnew:
                ASSERT_EQ(::unlink(his.c_str()), 0);
                EXPECT_NO_THROW(makeHis(his)) << "his own database under the old name";
                ++madeAnew;
                break;
            case Way::HisDatabaseCopiedOver:
                makeHis(elsewhere);
                break;
            case Way::HisChangedCopyOfItCopiedOver:
                testing_support::writeFile(elsewhere, testing_support::readFile(replaced));
                addHisRows(elsewhere);
                break;
            case Way::HisChangedBackupCopiedOver:
                testing_support::writeFile(elsewhere, o->before[done]);
                addHisRows(elsewhere);
                break;
            }
            releaseIdleConnections();
            if (c.way != Way::DeletedAndMadeAnew) testing_support::writeFile(his, testing_support::readFile(elsewhere));
            ASSERT_EQ(::stat(replaced.c_str(), &st), 0);
            if (c.way == Way::DeletedAndMadeAnew) reused += st.st_ino == inode;
            else ASSERT_EQ(st.st_ino, inode) << "copied in place";
            const std::string hisRows = testing_support::readFile(replaced);
            if (c.way == Way::DeletedAndMadeAnew || c.way == Way::HisDatabaseCopiedOver) {
                EXPECT_EQ(saveInto(his, false), "") << "his save into a database of his own";
            }
            EXPECT_EQ(herNextOpenTelling(*o, other, replaced, "置き換え"), 0) << "she is told the file was left as it is";
            EXPECT_TRUE(o->records().empty()) << "a record left holds the files";
            EXPECT_TRUE(sound(replaced));
            EXPECT_EQ(rows(replaced, "bob%"), 300) << "his rows";
            EXPECT_EQ(rows(replaced, "c%"), c.way == Way::HisChangedCopyOfItCopiedOver ? kCases : 0);
            EXPECT_TRUE(sound(other));
            EXPECT_EQ(rows(other, "c%"), 0) << "her batch is put back where it is hers";
            EXPECT_EQ(rows(other, "old"), 1);
            for (const std::string& f : o->files) EXPECT_EQ(saveInto(view ? view->of(f) : f, true, "after"), "") << f;
            releaseIdleConnections();
        }
    }
    std::printf("a file made anew got the old inode number %d of %d times\n", reused, madeAnew);
}

// Her batch killed between its commits; he takes a byte copy of the file that committed (it holds
// her batch) and renames it over that file, his now, which she may read but not write. Her next
// open puts back the other file, keeps her record (the batch is not undone yet, and nobody saves
// into its files meanwhile), and tells her the file still holds her batch and why it is not put
// back, never that it was replaced by another; once he lets her write it, her next open puts it
// back and the record goes.
TEST(OfficeBatch, ABatchsOwnFileRenamedOverByAnotherSheMayNotWriteKeepsTheRecordUntilItCanBePutBack) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    for (const mode_t mask : testing_support::kUmasks) {
        SCOPED_TRACE("umask " + octal(mask));
        std::optional<Office> o;
        ASSERT_TRUE(killBetweenTheCommits(o, mask, false, true, false));
        const std::size_t done = committedFile(*o);
        ASSERT_LT(done, o->files.size());
        const std::string copied = o->files[done], other = o->files[1 - done];
        releaseIdleConnections();
        const std::string work = o->office + "/his-copy.MDB";
        testing_support::writeFile(work, testing_support::readFile(copied));
        ASSERT_EQ(::chmod(work.c_str(), 0644), 0);
        ASSERT_EQ(::rename(work.c_str(), copied.c_str()), 0);
        EXPECT_EQ(herNextOpenTelling(*o, other, copied, "まだその保存の前に戻せません"), 0) << "she is told why it is not put back";
        EXPECT_EQ(herNextOpenTelling(*o, other, copied, "置き換えられたか書き換えられた"), 2) << "she is told it is another's file";
        EXPECT_FALSE(o->records().empty()) << "her record went before her batch was undone";
        EXPECT_EQ(rows(other, "c%"), 0) << "the other file is put back";
        EXPECT_EQ(rows(copied, "c%"), kCases) << "the copy holds her batch";
        EXPECT_NE(saveInto(copied, false), "") << "his save into a file her unfinished batch holds";
        releaseIdleConnections();
        // He lets the group write it: her next open puts it back.
        ASSERT_EQ(::chmod(copied.c_str(), 0664), 0);
        EXPECT_TRUE(herNextOpen(*o, other));
        releaseIdleConnections();
        EXPECT_TRUE(o->records().empty()) << "a record left holds the files";
        EXPECT_EQ(rows(copied, "c%"), 0) << "her batch is put back";
        for (const std::string& f : o->files) EXPECT_TRUE(sound(f)) << f;
        for (const std::string& f : o->files) EXPECT_EQ(saveInto(f, true, "after"), "") << f;
        releaseIdleConnections();
    }
}

// Her batch killed between its commits, his saves through a second mount of the folder (another
// device number, as a member on another computer reaches the office's share) or through links of
// his own to the files are refused, naming her, until her next open puts her batch back; from then
// on his saves stay, whatever her later opens.
TEST(OfficeBatch, AMembersUnfinishedBatchHoldsItsFilesThroughASecondMountOrLinksToThem) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    for (const mode_t mask : testing_support::kUmasks) {
        for (const bool mounted : {true, false}) {
            SCOPED_TRACE(std::string(mounted ? "a second mount" : "his links to the files") + ", umask " + octal(mask));
            std::optional<Office> o;
            ASSERT_TRUE(killBetweenTheCommits(o, mask, false, true, false));
            std::optional<testing_support::SecondMount> view;
            if (mounted) {
                view.emplace(o->office, o->dir.file("view"));
                if (!view->ok()) GTEST_SKIP() << view->why();
                struct stat a {}, b {};
                ASSERT_EQ(::stat(o->files[0].c_str(), &a), 0);
                ASSERT_EQ(::stat(view->of(o->files[0]).c_str(), &b), 0);
                ASSERT_NE(a.st_dev, b.st_dev);
            } else {
                for (const std::string& f : o->files) fs::create_symlink(f, o->program + "/link-" + fs::path(f).filename().string());
            }
            const auto his = [&](const std::string& f) {
                return view ? view->of(f) : o->program + "/link-" + fs::path(f).filename().string();
            };
            for (const std::string& f : o->files) {
                const std::string said = saveInto(his(f), false);
                EXPECT_NE(said.find("利用者 " + std::to_string(testing_support::kOtherUid) + " のプログラム"), std::string::npos)
                    << f << ": " << said;
            }
            releaseIdleConnections();
            ASSERT_TRUE(herNextOpen(*o, o->files[0]));
            for (const std::string& f : o->files) {
                EXPECT_EQ(rows(f, "c%"), 0) << f;
                EXPECT_EQ(rows(f, "taro"), 0) << f;
                EXPECT_TRUE(sound(f));
            }
            EXPECT_TRUE(o->records().empty());
            for (int round = 1; round <= 3; ++round) {
                for (const std::string& f : o->files) EXPECT_EQ(saveInto(his(f), false, "taro" + std::to_string(round)), "") << f;
                releaseIdleConnections();
                ASSERT_TRUE(herNextOpen(*o, o->files[round % 2]));
                for (const std::string& f : o->files) EXPECT_EQ(rows(f, "taro%"), round) << f << ", round " << round;
            }
            releaseIdleConnections();
        }
    }
}

// Her records rewritten as an older program of hers wrote them (its files and folders by device,
// inode and the path it had), owners and modes as they were.
void asOlderRecords(const Office& o) {
    auto idOf = [](const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return std::to_string(st.st_dev) + " " + std::to_string(st.st_ino);
    };
    for (const fs::path& record : o.records()) {
        const std::string folder = record.parent_path().parent_path().string();
        std::istringstream in(testing_support::readFile(record / "list"));
        std::string line, out = "merovin-commit 1\n";
        while (std::getline(in, line)) {
            std::vector<std::string> f;
            std::istringstream fields(line);
            for (std::string x; std::getline(fields, x, '\t');) f.push_back(x);
            if (f[0] == "file") out += f[1] + "\t" + idOf(folder + "/" + f[3]) + "\t" + folder + "/" + f[3] + "\n";
            if (f[0] == "part" || f[0] == "first") out += "@" + f[0] + "\t" + idOf(f[3]) + "\t" + f[3] + "\n";
        }
        out += "end\n";
        struct stat st {};
        ASSERT_EQ(::stat((record / "list").c_str(), &st), 0);
        const int fd = ::open((record / "list").c_str(), O_WRONLY | O_TRUNC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, out.data(), out.size()), static_cast<ssize_t>(out.size()));
        ::close(fd);
        for (const auto& e : fs::directory_iterator(record))
            if (e.path().extension() == ".after") fs::remove(e.path());
    }
}

// Her batch killed between its commits, the folder (or the second folder of a batch over two) is
// renamed: his saves into its files are still refused, and her next open of a file of the renamed
// folder puts the whole batch back. Also a batch an older program of hers recorded, as the upgrade
// may find it after the rename.
TEST(OfficeBatch, ABatchWhoseFolderWasRenamedIsPutBackFromTheRenamedFolder) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    for (const mode_t mask : testing_support::kUmasks) {
        for (const auto& [twoFolders, older] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
            SCOPED_TRACE(std::string(twoFolders ? "the second folder of two" : "the folder") + " renamed" +
                         (older ? ", recorded by an older program" : "") + ", umask " + octal(mask));
            std::optional<Office> o;
            ASSERT_TRUE(killBetweenTheCommits(o, mask, twoFolders, true, false));
            if (older) asOlderRecords(*o);
            const std::string folder = twoFolders ? o->second : o->office, renamed = folder + "-renamed";
            ASSERT_EQ(::rename(folder.c_str(), renamed.c_str()), 0);
            std::vector<std::string> files;
            for (const std::string& f : o->files) files.push_back(f.rfind(folder + "/", 0) == 0 ? renamed + f.substr(folder.size()) : f);
            for (const std::string& f : files) EXPECT_NE(saveInto(f, false), "") << f << ": saved over her record";
            releaseIdleConnections();
            ASSERT_TRUE(herNextOpen(*o, files.back()));
            for (const std::string& f : files) {
                EXPECT_EQ(rows(f, "c%"), 0) << f << ": her batch is put back";
                EXPECT_EQ(rows(f, "old"), 1) << f;
                EXPECT_TRUE(sound(f));
            }
            for (const std::string& at : {o->office, renamed}) {
                std::error_code ec;
                EXPECT_TRUE(fs::is_empty(at + "/.merovin-commits", ec) || ec) << at << ": a record is left";
            }
            for (const std::string& f : files) EXPECT_EQ(saveInto(f, false), "") << f;
            releaseIdleConnections();
        }
    }
}

// What another member put under the records' name instead of the folder the group's records lie
// in (a plain file, a link to a folder or a file of theirs, a named pipe, a folder of theirs she may
// not write): her batch over two files, through the folder or a second mount of it, saves nothing,
// says why naming it, and is never half done when killed at any of its writes; what was put there
// is left as it was.
TEST(OfficeBatch, ABatchThatCannotKeepItsRecordSavesNothingAndSaysWhy) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    enum class Kind { PlainFile, LinkToFolder, LinkToFile, Pipe, UnwritableFolder };
    const std::pair<Kind, const char*> kinds[] = {
        {Kind::PlainFile, "a plain file"},     {Kind::LinkToFolder, "a link to a folder of his"},
        {Kind::LinkToFile, "a link to a file"}, {Kind::Pipe, "a named pipe"},
        {Kind::UnwritableFolder, "a folder of his she may not write"},
    };
    for (const mode_t mask : testing_support::kUmasks) {
        for (const auto& [kind, what] : kinds) {
            for (const bool mounted : {false, true}) {
                SCOPED_TRACE(std::string(what) + (mounted ? " through a second mount" : "") + ", umask " + octal(mask));
                Office o(false, mask);
                const std::string records = o.office + "/.merovin-commits", his = o.dir.file("bob");
                fs::create_directories(his);
                ::chmod(his.c_str(), 0777);
                testing_support::writeFile(his + "/notes.txt", "bob\n");
                switch (kind) {
                case Kind::PlainFile: testing_support::writeFile(records, "bob\n"); break;
                case Kind::LinkToFolder: fs::create_directory_symlink(his, records); break;
                case Kind::LinkToFile: fs::create_symlink(his + "/notes.txt", records); break;
                case Kind::Pipe: ::mkfifo(records.c_str(), 0666); break;
                case Kind::UnwritableFolder:
                    testing_support::writeFile(records + "/bob", "bob\n");
                    ::chmod(records.c_str(), 0755);
                    break;
                }
                struct stat planted {};
                ASSERT_EQ(::lstat(records.c_str(), &planted), 0);
                std::optional<testing_support::SecondMount> view;
                if (mounted) {
                    view.emplace(o.office, o.dir.file("view"));
                    if (!view->ok()) GTEST_SKIP() << view->why();
                }
                const std::string a = view ? view->of(o.files[0]) : o.files[0], b = view ? view->of(o.files[1]) : o.files[1];
                const std::string herRecords = view ? view->of(records) : records;
                releaseIdleConnections();
                const auto refused = RunWithin(
                    std::chrono::seconds(20),
                    [&] {
                        try {
                            saveCases(a, b);
                        } catch (const DaoError& e) {
                            if (e.description().find(herRecords) == std::string::npos) {
                                std::printf("said: %s\n", e.description().c_str());
                            std::fflush(stdout);
                                return 2;
                            }
                            return 0;
                        }
                        return 1;
                    },
                    true, o.group());
                EXPECT_EQ(refused.exitCode, 0) << "1: told it was saved, 2: not told why";
                for (const std::string& f : o.files) EXPECT_EQ(rows(f, "c%"), 0) << f << ": written";
                // Killed at any write, the files are never half saved.
                long long writes = 0;
                {
                    writes = testing_support::RunChild([&] {
                                 if (!testing_support::becomeOtherUser(o.group())) throw std::runtime_error("not her");
                                 saveCases(a, b);
                             }).writes;
                }
                for (long long at : testing_support::KillPoints(writes, 12)) {
                    testing_support::RunChild(
                        [&] {
                            if (!testing_support::becomeOtherUser(o.group())) throw std::runtime_error("not her");
                            saveCases(a, b);
                        },
                        at);
                    EXPECT_EQ(rows(o.files[0], "c%"), rows(o.files[1], "c%")) << "killed at write " << at;
                }
                struct stat now {};
                ASSERT_EQ(::lstat(records.c_str(), &now), 0);
                EXPECT_EQ(now.st_ino, planted.st_ino) << "left where it was";
                EXPECT_EQ(now.st_mode, planted.st_mode);
                std::error_code ec;
                std::size_t inHis = 0;
                for (const auto& e : fs::directory_iterator(his, ec)) inHis += e.path().filename() != "notes.txt";
                EXPECT_EQ(inHis, 0u) << "a record made in his folder";
                EXPECT_EQ(testing_support::readFile(his + "/notes.txt"), "bob\n");
                releaseIdleConnections();
            }
        }
    }
}

}  // namespace office_batch

namespace office_batch {

// A user of the office none of the batch's members is.
constexpr uid_t kThirdUid = 54322;

// A file another member put beside one of her files under its journal's name before her batch
// (empty, as a program that died before its journal's first write leaves one; or given the most
// names the disk allows in a folder of his): the engine takes it as the journal, and her record
// would hold a journal she may never play back, or her disk be taken for one that has no second
// names. Her batch saves nothing and says why naming it, her next save of the batch lands whole,
// and no kill at any write of the refused batch leaves it half done or a record that holds the
// files from then on.
TEST(OfficeBatch, AJournalAnotherMemberPutBesideAFileLeavesNoBatchHalfDone) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    for (const mode_t mask : testing_support::kUmasks) {
        for (const bool mostNames : {false, true}) {
            SCOPED_TRACE(std::string(mostNames ? "a journal with the most names" : "an empty journal") + ", umask " + octal(mask));
            auto plant = [&](Office& o) {
                const std::string journal = o.files[1] + "-journal", his = o.dir.file("his");
                testing_support::writeFile(journal, "");
                ::chmod(journal.c_str(), 0666);
                ASSERT_EQ(::lchown(journal.c_str(), kThirdUid, o.group()), 0);
                if (!mostNames) return;
                fs::create_directories(his);
                int names = 1;
                while (::link(journal.c_str(), (his + "/" + std::to_string(names)).c_str()) == 0) ++names;
                ASSERT_EQ(errno, EMLINK) << "names given: " << names;
            };
            auto hers = [](Office& o, long long killAt) {
                return testing_support::RunChild(
                    [&] {
                        if (!testing_support::becomeOtherUser(o.group())) throw std::runtime_error("not her");
                        try {
                            saveCases(o.files[0], o.files[1]);
                        } catch (const DaoError& e) {
                            const bool named = e.description().find(o.files[1] + "-journal") != std::string::npos;
                            std::printf("said: %s\n", e.description().c_str());
                            std::fflush(stdout);
                            ::_exit(named ? 10 : 11);
                        }
                    },
                    killAt);
            };
            long long writes = 0;
            {
                Office o(false, mask);
                plant(o);
                const auto end = hers(o, 0);
                writes = end.writes;
                EXPECT_EQ(end.exitCode, 10) << "0: told it was saved, 11: not told of the journal";
                for (const std::string& f : o.files) EXPECT_EQ(rows(f, "c%"), 0) << f << ": written";
                EXPECT_TRUE(o.records().empty());
                EXPECT_EQ(hers(o, 0).exitCode, 0) << "saved on her next try";
                for (const std::string& f : o.files) EXPECT_EQ(rows(f, "c%"), kCases) << f;
                releaseIdleConnections();
            }
            if (mostNames) continue;  // the same refusal: each kill's fixture is one of the most names
            for (long long at : testing_support::KillPoints(writes, 8)) {
                SCOPED_TRACE("killed at write " + std::to_string(at));
                Office o(false, mask);
                plant(o);
                hers(o, at);
                ASSERT_TRUE(herNextOpen(o, o.files[0]));
                EXPECT_EQ(rows(o.files[0], "c%"), rows(o.files[1], "c%")) << "half done";
                EXPECT_TRUE(o.records().empty()) << "a record left holds the files";
                EXPECT_EQ(saveInto(o.files[0], false), "");
                releaseIdleConnections();
            }
        }
    }
}




// Her batch killed between its commits: a copy the other member makes of one of its files (a
// compacted copy, one with another key, a plain one) would hold half of it, and is refused saying
// whose batch holds the file, in Japanese; the file is left as it was.
TEST(OfficeBatch, ACopyOfAFileAnUnfinishedBatchHoldsIsRefusedNamingWhose) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    const std::pair<const char*, std::function<void(const std::string&, const std::string&)>> copies[] = {
        {"a compacted copy", [](const std::string& from, const std::string& to) { compactDatabase(from, to); }},
        {"a plain copy", [](const std::string& from, const std::string& to) { exportPlainCopy(from, to); }},
        {"a copy with another key", [](const std::string& from, const std::string&) { (void)prepareRekeyedCopy(from, "別の鍵"); }},
    };
    std::optional<Office> o;
    ASSERT_TRUE(killBetweenTheCommits(o, 022, false, true, false));
    for (const auto& [what, copy] : copies) {
        for (std::size_t i = 0; i < o->files.size(); ++i) {
            SCOPED_TRACE(std::string(what) + " of " + o->files[i]);
            const std::string to = o->dir.file("copy.MDB"), before = testing_support::readFile(o->files[i]);
            std::string said;
            try {
                copy(o->files[i], to);
            } catch (const DaoError& e) {
                said = e.description();
            }
            EXPECT_NE(said.find("利用者 " + std::to_string(testing_support::kOtherUid) + " のプログラム"), std::string::npos) << said;
            EXPECT_EQ(said.find("constraint"), std::string::npos) << said;
            EXPECT_TRUE(testing_support::readFile(o->files[i]) == before) << "the file changed";
            EXPECT_FALSE(fs::exists(to));
            releaseIdleConnections();
        }
    }
}


// Her batch killed at each of its writes, and wherever one file committed and the other not, the
// other member takes a copy of the committed file, adds rows of his and copies it back in place
// (an older program of his, or a tool of another's, changes it so): her next open leaves his file
// as he made it, wherever the kill fell (also right after the file's commit), and puts back the
// other file.
TEST(OfficeBatch, AFileChangedAfterAKillAtAnyPointOfItsBatchIsLeftAsItsNewOwnerMadeIt) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    auto hers = [](Office& o, long long killAt) {
        return testing_support::RunChild(
            [&] {
                if (!testing_support::becomeOtherUser(o.group())) throw std::runtime_error("not her");
                saveCases(o.files[0], o.files[1]);
            },
            killAt);
    };
    for (const mode_t mask : testing_support::kUmasks) {
        SCOPED_TRACE("umask " + octal(mask));
        long long writes = 0;
        {
            Office probe(false, mask);
            writes = hers(probe, 0).writes;
        }
        int between = 0;
        for (long long at = writes; at >= 1; --at) {
            Office o(false, mask);
            ASSERT_TRUE(hers(o, at).killed);
            if (o.records().empty()) continue;
            const long long a = rows(o.files[0], "c%"), b = rows(o.files[1], "c%");
            releaseIdleConnections();
            if (a + b != kCases) continue;
            SCOPED_TRACE("killed at write " + std::to_string(at) + " of " + std::to_string(writes));
            ++between;
            const std::size_t done = a == kCases ? 0 : 1;
            const std::string replaced = o.files[done], other = o.files[1 - done], copy = o.dir.file("his.MDB");
            testing_support::writeFile(copy, testing_support::readFile(replaced));
            addHisRows(copy);
            releaseIdleConnections();
            testing_support::writeFile(replaced, testing_support::readFile(copy));
            ASSERT_TRUE(herNextOpen(o, other));
            EXPECT_TRUE(sound(replaced));
            EXPECT_EQ(rows(replaced, "bob%"), 300) << "his rows";
            EXPECT_TRUE(sound(other));
            EXPECT_EQ(rows(other, "c%"), 0) << "her batch is put back where it is hers";
            EXPECT_TRUE(o.records().empty());
            releaseIdleConnections();
        }
        EXPECT_GT(between, 0) << "no kill fell between the commits";
    }
}


// Her batch killed between its commits, made through the folder's own path; her next open is of a
// file of a second mount of the folder (her computer reaching the office's share by another path
// and device): the whole batch is put back, also the part in a folder of its own.
TEST(OfficeBatch, ABatchIsPutBackFromASecondMountOfItsFolder) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    for (const mode_t mask : testing_support::kUmasks) {
        for (const bool twoFolders : {false, true}) {
            SCOPED_TRACE(std::string(twoFolders ? "two folders" : "one folder") + ", umask " + octal(mask));
            std::optional<Office> o;
            ASSERT_TRUE(killBetweenTheCommits(o, mask, twoFolders, true, false));
            testing_support::SecondMount view(o->office, o->dir.file("view"));
            if (!view.ok()) GTEST_SKIP() << view.why();
            ASSERT_TRUE(herNextOpen(*o, view.of(o->files[0])));
            for (const std::string& f : o->files) {
                EXPECT_EQ(rows(f, "c%"), 0) << f << ": her batch is put back";
                EXPECT_TRUE(sound(f));
            }
            EXPECT_TRUE(o->records().empty());
            for (const std::string& f : o->files) EXPECT_EQ(saveInto(view.of(f), false), "") << f;
            releaseIdleConnections();
        }
    }
}


// Her batch killed between its commits; her next open is of one of its files through a link of
// her own to that file (her shortcut to a valuation): what she reads is the batch put back, in
// both files, and her saves through the link land.
TEST(OfficeBatch, ABatchIsPutBackAtAnOpenThroughALinkToOneOfItsFiles) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    for (const mode_t mask : testing_support::kUmasks) {
        SCOPED_TRACE("umask " + octal(mask));
        std::optional<Office> o;
        ASSERT_TRUE(killBetweenTheCommits(o, mask, false, true, false));
        const std::string link = o->dir.file("hanako/A.MDB");
        fs::create_symlink(o->files[0], link);
        testing_support::giveToOtherUser(link);
        releaseIdleConnections();
        const auto seen = RunWithin(
            std::chrono::seconds(20),
            [&] {
                const long long read = rows(link, "c%");
                return saveInto(link, false).empty() ? static_cast<int>(read) : 10;
            },
            true, o->group());
        EXPECT_EQ(seen.exitCode, 0) << "her batch's cases she read through the link (10: her save was refused)";
        for (const std::string& f : o->files) {
            EXPECT_EQ(rows(f, "c%"), 0) << f << ": her batch is put back";
            EXPECT_TRUE(sound(f));
        }
        EXPECT_TRUE(o->records().empty());
        releaseIdleConnections();
    }
}


// While her batch runs, the other member renames the folder and makes a new one under its name
// (a backup of the folder put back in its place); she is killed at each of the batch's writes from
// then on. Her batch is never half done in the files it wrote (the renamed folder's), whichever
// her next open finds.
TEST(OfficeBatch, ABatchWhoseFolderIsRenamedWhileItRunsIsNeverHalfDone) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    for (const mode_t mask : testing_support::kUmasks) {
        SCOPED_TRACE("umask " + octal(mask));
        auto hers = [](Office& o, long long killAt) {
            return testing_support::RunChild(
                [&] {
                    ::chmod(o.dir.path().c_str(), 0777);  // the folder above the office: anyone renames in it here
                    if (!testing_support::becomeOtherUser(o.group())) throw std::runtime_error("not her");
                    WriteBatch batch;
                    for (const std::string& f : o.files) {
                        auto db = Database::open(f);
                        db.execute("INSERT INTO 主テーブル VALUES ('c0', ?)", {std::string(f == o.files[1] ? 20000 : 10, 'y')});
                    }
                    // The other member's rename, as the batch commits.
                    if (::rename(o.office.c_str(), (o.office + "-renamed").c_str()) != 0 || ::mkdir(o.office.c_str(), 02770) != 0)
                        throw std::runtime_error("not renamed");
                    try {
                        batch.commit();
                    } catch (const DaoError&) {
                        // refused: nothing of it written
                    }
                },
                killAt);
        };
        long long writes = 0;
        {
            Office probe(false, mask);
            const auto end = hers(probe, 0);
            ASSERT_EQ(end.exitCode, 0);
            writes = end.writes;
        }
        for (long long at = writes; at >= 1; --at) {
            SCOPED_TRACE("killed at write " + std::to_string(at));
            Office o(false, mask);
            if (!hers(o, at).killed) continue;  // the kill fell before the rename: nothing renamed
            if (!fs::exists(o.office + "-renamed")) continue;
            const std::vector<std::string> files{o.office + "-renamed/A.MDB", o.office + "-renamed/B.MDB"};
            ASSERT_TRUE(herNextOpen(o, files[0]));
            EXPECT_EQ(rows(files[0], "c%"), rows(files[1], "c%")) << "half done";
            for (const std::string& f : files) EXPECT_TRUE(sound(f));
            releaseIdleConnections();
        }
    }
}

}  // namespace office_batch

namespace office_batch {

// Whether a hot journal (one the engine would play back) lies beside `file` under its name.
bool hotJournalBeside(const std::string& file) {
    const int fd = ::open((file + "-journal").c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    char first = 0;
    const bool hot = ::pread(fd, &first, 1, 0) == 1 && first != 0;
    ::close(fd);
    return hot;
}

bool journalBeside(const std::string& file) {
    struct stat st {};
    return ::lstat((file + "-journal").c_str(), &st) == 0;
}

// Her batch (as the other member) killed at `at`: the kill fell as the second file committed when
// the first file's journal is gone and the second's lies hot beside it, nobody having opened either.
// The file still to commit, or files.size() when the kill fell elsewhere.
std::size_t herBatchKilledAt(Office& o, long long at) {
    testing_support::RunChild(
        [&] {
            if (!testing_support::becomeOtherUser(o.group())) throw std::runtime_error("not her");
            saveCases(o.files[0], o.files[1]);
        },
        at);
    if (o.records().empty()) return o.files.size();
    for (std::size_t i = 0; i < o.files.size(); ++i)
        if (hotJournalBeside(o.files[i]) && !journalBeside(o.files[1 - i])) return i;
    return o.files.size();
}

// The writes of her batch at which a kill leaves the second file's journal hot beside it (from the
// first of them to the last), probed under `mask`.
std::vector<long long> killsWithAHotJournalBeside(mode_t mask) {
    long long writes = 0;
    {
        Office probe(false, mask);
        writes = testing_support::RunChild([&] {
                     if (!testing_support::becomeOtherUser(probe.group())) throw std::runtime_error("not her");
                     saveCases(probe.files[0], probe.files[1]);
                 }).writes;
    }
    std::vector<long long> out;
    for (long long at = writes; at >= 1; --at) {
        Office o(false, mask);
        const bool hot = herBatchKilledAt(o, at) < o.files.size();
        if (hot) out.insert(out.begin(), at);
        else if (!out.empty()) break;
    }
    return out;
}

// "/B.MDB": a file as the notes of any path to it name it.
std::string leafOf(const std::string& file) { return "/" + fs::path(file).filename().string(); }

// What a member's open of `file` in a process of its own was told of `named`.
struct Told {
    bool opened = false;
    bool replaced = false;  // told it was left as another put it
};
Told openedTelling(const std::string& file, const std::string& named, bool asHer, gid_t group) {
    releaseIdleConnections();
    (void)shell::untrustedFilesToTell();  // what this process was told before is not the child's
    const auto end = RunWithin(
        std::chrono::seconds(20),
        [&] {
            int code = 0;
            try {
                Database::open(file).openRecordset("SELECT COUNT(*) FROM 主テーブル");
                code |= 1;
            } catch (const DaoError& e) {
                // a file she may not read (his copy under umask 077) is refused as such
                if (::access(file.c_str(), R_OK) == 0) std::printf("said: %s\n", e.description().c_str());
            }
            if (testing_support::toldOf(named, "置き換え")) code |= 2;
            return code;
        },
        asHer, group);
    if (end.hung || end.crashed || end.exitCode < 0 || end.exitCode > 3) return {};
    return {(end.exitCode & 1) != 0, (end.exitCode & 2) != 0};
}

// Her batch killed as its second file committed, its journal hot beside it; then the other member
// puts a database over a file of the batch, the file still to commit or the one committed: a copy
// of it from before her batch with rows of his (the same identity inside), or a database of another
// folder; written over it in place or renamed over it; through the folder or a second mount of it.
// Whoever opens that file next through the program (she, he, or a tool of his) gets his file as he
// put it: no journal of her batch is ever played into it. Her next open leaves it so, takes the
// journal away from beside it and tells her; the rest of her batch is put back and no record holds
// the files. Where nothing was put over the file, whoever opens it first, her batch is put back
// whole and nothing is said to be replaced.
TEST(OfficeBatch, AFilePutOverAFileOfAnUnfinishedBatchNeverGetsItsJournal) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    auto rows = [](const std::string& f, const std::string& like) {
        try {
            return office_batch::rows(f, like);
        } catch (const DaoError&) {
            return -1LL;  // damaged past opening
        }
    };
    enum class Put { Nothing, OldCopyOfIt, AnotherFoldersDatabase };
    enum class Opener { Her, Him, Tool };
    const char* openers[] = {"she opens it", "he opens it", "his tool copies it"};
    struct Case {
        bool uncommitted;  // the file put over: the one still to commit (else the committed one)
        Put put;
        bool renamed;      // renamed over it (else written over it in place)
        bool mounted;      // through a second mount
        Opener opener;
        bool firstKill;    // killed at the first write the hot journal is there at (else the last)
    };
    std::vector<Case> cases;
    int n = 0;
    for (const bool uncommitted : {true, false})
        for (const Put put : {Put::OldCopyOfIt, Put::AnotherFoldersDatabase})
            for (const bool renamed : {false, true})
                for (const bool mounted : {false, true}) {
                    cases.push_back({uncommitted, put, renamed, mounted, static_cast<Opener>(n % 3), n % 2 == 0});
                    ++n;
                }
    for (const Opener opener : {Opener::Her, Opener::Him})
        for (const bool firstKill : {true, false}) cases.push_back({true, Put::Nothing, false, false, opener, firstKill});
    for (const mode_t mask : testing_support::kUmasks) {
        const std::vector<long long> kills = killsWithAHotJournalBeside(mask);
        ASSERT_FALSE(kills.empty()) << "no kill left the second file's journal hot beside it, umask " << octal(mask);
        for (const Case& c : cases) {
            const char* what = c.put == Put::Nothing ? "nothing" : c.put == Put::OldCopyOfIt ? "a copy of it from before her batch" : "another folder's database";
            SCOPED_TRACE(std::string(what) + " put over the " + (c.uncommitted ? "file still to commit" : "committed file") +
                         (c.put == Put::Nothing ? "" : c.renamed ? ", renamed over it" : ", written over it in place") +
                         (c.mounted ? ", through a second mount" : "") + ", " + openers[static_cast<int>(c.opener)] + ", killed at write " +
                         std::to_string(c.firstKill ? kills.front() : kills.back()) + ", umask " + octal(mask));
            Office o(false, mask);
            const std::size_t pending = herBatchKilledAt(o, c.firstKill ? kills.front() : kills.back());
            ASSERT_LT(pending, o.files.size());
            const std::size_t target = c.uncommitted ? pending : 1 - pending;
            const std::string file = o.files[target], other = o.files[1 - target];
            std::optional<testing_support::SecondMount> view;
            if (c.mounted) {
                view.emplace(o.office, o.dir.file("view"));
                if (!view->ok()) GTEST_SKIP() << view->why();
            }
            auto his = [&](const std::string& f) { return view ? view->of(f) : f; };
            std::string put;
            if (c.put != Put::Nothing) {
                const std::string elsewhere = o.dir.file("his.MDB");
                if (c.put == Put::OldCopyOfIt) {
                    testing_support::writeFile(elsewhere, o.before[target]);
                    addHisRows(elsewhere);
                } else {
                    makeHis(elsewhere);
                }
                releaseIdleConnections();
                put = testing_support::readFile(elsewhere);
                if (c.renamed) {
                    const std::string made = his(o.office + "/his-work.MDB");
                    testing_support::writeFile(made, put);
                    ASSERT_EQ(::rename(made.c_str(), his(file).c_str()), 0);
                } else {
                    testing_support::writeFile(his(file), put);
                }
                ASSERT_EQ(testing_support::readFile(file), put);
            }
            // The first open of the file through the program.
            Told herFirst;
            switch (c.opener) {
            case Opener::Her: herFirst = openedTelling(his(file), leafOf(file), true, o.group()); break;
            case Opener::Him:
                EXPECT_NO_THROW(rows(his(file), "%")) << "his open";
                break;
            case Opener::Tool:
                try {
                    compactDatabase(his(file), o.dir.file("compacted.MDB"));
                } catch (const DaoError& e) {
                    // refused (a file her record holds by its identity): said naming her
                    EXPECT_NE(e.description().find("利用者 " + std::to_string(testing_support::kOtherUid)), std::string::npos)
                        << e.description();
                }
                break;
            }
            releaseIdleConnections();
            if (c.put != Put::Nothing) {
                EXPECT_TRUE(testing_support::readFile(file) == put) << "a journal of her batch was played into his file";
            }
            // Her next open, of that file.
            const Told told = c.opener == Opener::Her ? herFirst : openedTelling(his(file), leafOf(file), true, o.group());
            EXPECT_TRUE(told.opened || (c.put != Put::Nothing && c.renamed && mask == 077)) << "her open of the file";
            EXPECT_EQ(told.replaced, c.put != Put::Nothing) << "what she was told of the file";
            releaseIdleConnections();
            EXPECT_TRUE(o.records().empty()) << "a record left holds the files";
            EXPECT_TRUE(sound(file));
            EXPECT_TRUE(sound(other));
            EXPECT_EQ(rows(other, "c%"), 0) << "her batch is put back in the other file";
            EXPECT_EQ(rows(other, "old"), 1);
            if (c.put == Put::Nothing) {
                EXPECT_EQ(rows(file, "c%"), 0) << "her batch is put back";
                EXPECT_EQ(rows(file, "old"), 1);
            } else {
                EXPECT_TRUE(testing_support::readFile(file) == put) << "his file as he put it";
                EXPECT_EQ(rows(file, "bob%"), 300) << "his rows";
                EXPECT_FALSE(journalBeside(file)) << "her batch's journal still lies beside his file";
            }
            releaseIdleConnections();
            for (const std::string& f : o.files) EXPECT_EQ(saveInto(his(f), true, "after"), "") << f;
            releaseIdleConnections();
        }
    }
}

// Her batch killed as its second file committed, its record and journals as an earlier version of
// the program left them (no first pages kept in either), and an older copy of that file (from
// before her batch, changed by him since) written over it. Her next open leaves his file as he put
// it, takes her journal from beside it and tells her that the record cannot tell the file for the
// batch's; the other file is put back and the record goes. With nothing put over it, her batch is
// put back in both files, or the file (where its commit had written nothing yet) left as it stood.
TEST(OfficeBatch, AnEarlierVersionsRecordIsPlayedOnlyIntoAFileThatHoldsItsIdentityAndMark) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    const mode_t mask = 022;
    const std::vector<long long> kills = killsWithAHotJournalBeside(mask);
    ASSERT_FALSE(kills.empty());
    for (const int put : {1, 2, 0})  // 1: an older copy, she opens first; 2: the same, he opens first; 0: nothing
        for (const long long at : {kills.front(), kills.back()}) {
            SCOPED_TRACE(std::string(put ? "an older copy of it put over it" : "nothing put") + (put == 2 ? ", he opens it first" : "") +
                         ", killed at write " + std::to_string(at));
            Office o(false, mask);
            const std::size_t pending = herBatchKilledAt(o, at);
            ASSERT_LT(pending, o.files.size());
            const std::string file = o.files[pending], other = o.files[1 - pending];
            // As an earlier version left them: no heads in the record, nothing past a journal header's fields.
            for (const fs::path& record : o.records()) fs::remove(record / "heads");
            {
                const int fd = ::open((file + "-journal").c_str(), O_WRONLY);
                ASSERT_GE(fd, 0);
                const std::string zeros(512 - 28, '\0');
                ASSERT_EQ(::pwrite(fd, zeros.data(), zeros.size(), 28), static_cast<ssize_t>(zeros.size()));
                ::close(fd);
            }
            std::string his;
            if (put) {
                const std::string elsewhere = o.dir.file("his.MDB");
                testing_support::writeFile(elsewhere, o.before[pending]);
                addHisRows(elsewhere);
                releaseIdleConnections();
                his = testing_support::readFile(elsewhere);
                testing_support::writeFile(file, his);
            }
            // Told (where it is left) that the earlier version's record cannot tell it is the batch's
            // file, never that another replaced it.
            if (put == 2) {
                EXPECT_EQ(rows(file, "bob%"), 300) << "his open";
                releaseIdleConnections();
                EXPECT_TRUE(testing_support::readFile(file) == his) << "her journal was played into his file at his open";
            }
            (void)shell::untrustedFilesToTell();  // what this process was told before is not her open's
            const int told = herNextOpenTelling(o, file, leafOf(file), "確かめられない");
            if (put == 1) EXPECT_EQ(told, 0) << "she is told the file was left as it stands";
            releaseIdleConnections();
            if (put) {
                EXPECT_TRUE(testing_support::readFile(file) == his) << "her journal was played into his file";
                EXPECT_EQ(rows(file, "bob%"), 300) << "his rows";
                EXPECT_FALSE(journalBeside(file)) << "her journal still lies beside his file";
            } else {
                EXPECT_EQ(rows(file, "c%"), 0) << "her batch is put back";
            }
            EXPECT_EQ(rows(other, "c%"), 0) << "her batch is put back in the other file";
            EXPECT_TRUE(o.records().empty()) << "a record left holds the files";
            EXPECT_TRUE(sound(file));
            EXPECT_TRUE(sound(other));
            releaseIdleConnections();
        }
}

}  // namespace office_batch

namespace office_batch {

// His own batch killed between its commits, and its list then damaged (a NUL in it, a name with a
// '/' or "..", grown past what a list may be, its lines ended CR LF, its end line gone): his next
// open never drops the record without a word. A list that still says what was written (CR LF)
// puts the batch back; any other is kept with the record and named.
TEST(OfficeBatch, ADamagedListOfTheUsersOwnRecordIsNeverDroppedWithoutAWord) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    const std::pair<const char*, std::function<std::string(const std::string&)>> damages[] = {
        {"its lines ended CR LF",
         [](const std::string& l) {
             std::string out;
             for (char ch : l) out += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
             return out;
         }},
        {"a NUL in a name", [](std::string l) { l[l.find(".MDB")] = '\0'; return l; }},
        {"a name with a '/'", [](std::string l) { l.replace(l.find("A.MDB"), 5, "x/A.MDB"); return l; }},
        {"a name that is \"..\"", [](std::string l) { l.replace(l.find("A.MDB"), 5, ".."); return l; }},
        {"past what a list may be", [](std::string l) { return l.insert(l.find("end\n"), std::string(300 * 1024, 'x') + "\n"); }},
        {"its end line gone", [](std::string l) { return l.substr(0, l.find("end\n")); }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        std::optional<Office> o;
        ASSERT_TRUE(killBetweenTheCommits(o, 022, false, false, false));
        const auto records = o->records();
        ASSERT_EQ(records.size(), 1u);
        const std::string list = (records.front() / "list").string();
        const std::string damaged = damage(testing_support::readFile(list));
        const int fd = ::open(list.c_str(), O_WRONLY | O_TRUNC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, damaged.data(), damaged.size()), static_cast<ssize_t>(damaged.size()));
        ::close(fd);
        releaseIdleConnections();
        (void)shell::untrustedFilesToTell();
        const bool readable = std::string(what) == "its lines ended CR LF";
        const long long cases = rows(o->files[0], "c%") + rows(o->files[1], "c%");
        if (readable) {
            EXPECT_EQ(cases, 0) << "his batch is put back";
            EXPECT_TRUE(o->records().empty());
        } else {
            EXPECT_TRUE(testing_support::toldOf(list)) << "he is told of the damaged list";
            EXPECT_EQ(o->records().size(), 1u) << "the record is kept";
        }
        for (const std::string& f : o->files) EXPECT_TRUE(sound(f)) << f;
        releaseIdleConnections();
    }
}

}  // namespace office_batch

namespace office_batch {

// Waits for a byte on `fd` from a child, or for the child `pid` to end first: true when the byte came.
bool heardFrom(int fd, pid_t pid) {
    for (;;) {
        char got = 0;
        const ssize_t n = ::read(fd, &got, 1);
        if (n == 1) return true;
        if (n == 0) return false;  // its end closed: it ended
        if (errno != EINTR) return false;
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return false;
    }
}

int exitOf(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Her batch over both files is held still between its two commits (the second file's commit
// begun, the first committed and let go, her program running): his batch into the committed file
// and a file of his waits for hers as a save waits for another's lock, rather than being refused
// at once, and lands whole once hers is done; both of hers land whole.
TEST(OfficeBatch, ABatchIntoAFileOfAnotherMembersBatchUnderWayWaitsForItAndLands) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    Office o;
    const std::string his3 = o.office + "/C.MDB";  // his batch's other file
    makeFile(his3);
    releaseIdleConnections();
    int paused[2], release[2], waiting[2];
    ASSERT_EQ(::pipe(paused), 0);
    ASSERT_EQ(::pipe(release), 0);
    std::fflush(nullptr);
    const pid_t hers = ::fork();
    if (hers == 0) {
        ::close(paused[0]);
        ::close(release[1]);
        if (!testing_support::becomeOtherUser(o.group())) ::_exit(99);
        bool held = false;
        // The first write into the first file is its commit's: the second file committed before it.
        faults::setWriteHook([&](const std::string& path, long long) {
            if (held || path != o.files[0]) return;
            held = true;
            char c = 'p';
            if (::write(paused[1], &c, 1) != 1 || ::read(release[0], &c, 1) != 1) ::_exit(98);
        });
        try {
            saveCases(o.files[0], o.files[1]);
        } catch (const DaoError& e) {
            std::printf("she was told: %s\n", e.description().c_str());
            std::fflush(stdout);
            ::_exit(1);
        }
        ::_exit(held ? 0 : 2);
    }
    ::close(paused[1]);
    ::close(release[0]);
    ASSERT_TRUE(heardFrom(paused[0], hers)) << "her batch never came between its commits";
    ASSERT_EQ(::pipe(waiting), 0);  // made after her program: his end closes with him alone
    const pid_t his = ::fork();
    if (his == 0) {
        ::close(waiting[0]);
        const BusyWait patient(120000);  // as long as it takes: nothing here is the machine's speed
        setWaitingHook([&](int) {
            static bool told = false;
            char c = 'w';
            if (!told && ::write(waiting[1], &c, 1) == 1) told = true;
        });
        std::string said;
        try {
            WriteBatch batch;
            for (const std::string& f : {o.files[1], his3}) Database::open(f).execute("INSERT INTO 主テーブル VALUES ('taro', 'x')");
            batch.commit();
        } catch (const DaoError& e) {
            said = e.description();
            std::printf("he was told: %s\n", said.c_str());
        }
        std::fflush(stdout);
        ::_exit(said.empty() ? 0 : 1);
    }
    ::close(waiting[1]);
    const bool hisWait = heardFrom(waiting[0], his);
    char go = 'g';
    EXPECT_EQ(::write(release[1], &go, 1), 1);
    EXPECT_TRUE(hisWait) << "his batch did not wait for hers";
    EXPECT_EQ(exitOf(his), 0) << "his batch refused";
    EXPECT_EQ(exitOf(hers), 0) << "her batch";
    for (int fd : {paused[0], release[1], waiting[0]}) ::close(fd);
    releaseIdleConnections();
    for (const std::string& f : o.files) {
        EXPECT_EQ(rows(f, "c%"), kCases) << f << ": her batch";
        EXPECT_TRUE(sound(f)) << f;
    }
    EXPECT_EQ(rows(o.files[1], "taro"), 1) << "his batch";
    EXPECT_EQ(rows(his3, "taro"), 1) << "his batch";
    EXPECT_TRUE(o.records().empty());
}

}  // namespace office_batch

namespace office_batch {

// Her batch killed between its commits; the other member keeps trying to save into both files
// (each try refused while her record holds them), while she opens a file of the folder: her open
// puts the batch back and leaves no record, whatever his tries were doing at that moment, and
// says nothing of a file left as it was, for none was.
// A power cut as her batch wrote the first page of the file still to commit, on a disk that writes
// a page a sector of 512 bytes at a time: the page on the disk is new in its first sectors and as
// it was in the rest. Whoever opens the file next (she or he) puts her batch back whole, in both
// files, as after any cut of her batch; nothing is said to be replaced.
TEST(OfficeBatch, AFirstPageHalfWrittenAtAPowerCutStillGetsItsBatchPutBack) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    constexpr std::size_t kPage = 4096, kSector = 512;
    auto rows = [](const std::string& f, const std::string& like) {
        try {
            return office_batch::rows(f, like);
        } catch (const DaoError&) {
            return -1LL;  // damaged past opening
        }
    };
    for (const mode_t mask : testing_support::kUmasks) {
        // The kill after the first page of the file still to commit was written.
        long long at = 0;
        std::size_t pending = 0;
        for (const long long kill : killsWithAHotJournalBeside(mask)) {
            Office o(false, mask);
            pending = herBatchKilledAt(o, kill);
            if (pending < o.files.size() && testing_support::readFile(o.files[pending]).substr(0, kPage) != o.before[pending].substr(0, kPage)) {
                at = kill;
                break;
            }
        }
        ASSERT_GT(at, 0) << "no kill fell after the first page was written, umask " << octal(mask);
        for (const std::size_t newSectors : {std::size_t{1}, std::size_t{4}, std::size_t{7}})
            for (const bool herOpen : {true, false}) {
                SCOPED_TRACE(std::to_string(newSectors) + " sectors new, " + (herOpen ? "she" : "he") + " opens it, umask " + octal(mask));
                Office o(false, mask);
                ASSERT_EQ(herBatchKilledAt(o, at), pending);
                const std::string file = o.files[pending];
                std::string bytes = testing_support::readFile(file);
                bytes.replace(newSectors * kSector, kPage - newSectors * kSector, o.before[pending].substr(newSectors * kSector, kPage - newSectors * kSector));
                {
                    const int fd = ::open(file.c_str(), O_WRONLY);
                    ASSERT_GE(fd, 0);
                    ASSERT_EQ(::pwrite(fd, bytes.data(), kPage, 0), static_cast<ssize_t>(kPage));
                    ::close(fd);
                }
                const Told told = openedTelling(file, leafOf(file), herOpen, o.group());
                EXPECT_TRUE(told.opened);
                EXPECT_FALSE(told.replaced) << "told the file was left as another put it";
                if (!herOpen) {
                    EXPECT_TRUE(herNextOpen(o, file));
                }
                releaseIdleConnections();
                for (const std::string& f : o.files) {
                    EXPECT_TRUE(sound(f)) << f;
                    EXPECT_EQ(rows(f, "c%"), 0) << f << ": her batch is put back";
                    EXPECT_EQ(rows(f, "old"), 1) << f;
                }
                EXPECT_TRUE(o.records().empty()) << "a record left holds the files";
                releaseIdleConnections();
            }
    }
}

// Her save into one file killed as it committed, its journal hot beside the file; then the other
// member puts a database of another folder over the file, or an older copy of that very file (from
// before a save of his that came before hers), written over it in place or renamed over it.
// Whoever opens the file next through the program gets his file as he put it, whole: the journal
// is taken away from beside it and the one who opened it is told. Where nothing was put over it,
// the open takes her save back and says nothing.
TEST(OfficeBatch, AFilePutOverAFileWhoseSaveWasCutOffNeverGetsItsJournal) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    auto save = [](const Office& o) {
        if (!testing_support::becomeOtherUser(o.group())) throw std::runtime_error("not her");
        auto db = Database::open(o.files[0]);
        db.beginTrans();
        for (int i = 0; i < kCases; ++i) db.execute("INSERT INTO 主テーブル VALUES (?, ?)", {"c" + std::to_string(i), std::string(20000, 'y')});
        db.commitTrans();
    };
    for (const mode_t mask : testing_support::kUmasks) {
        long long writes = 0;
        {
            Office probe(false, mask);
            addHisRows(probe.files[0]);
            releaseIdleConnections();
            writes = testing_support::RunChild([&] { save(probe); }).writes;
        }
        std::vector<long long> kills;
        for (long long at = 1; at <= writes; ++at) {
            Office o(false, mask);
            addHisRows(o.files[0]);
            releaseIdleConnections();
            testing_support::RunChild([&] { save(o); }, at);
            if (hotJournalBeside(o.files[0])) kills.push_back(at);
        }
        ASSERT_FALSE(kills.empty()) << "no kill left the journal hot beside the file, umask " << octal(mask);
        for (const int put : {1, 2, 0})  // another database, an older copy of that very file, nothing
            for (const bool renamed : {false, true})
                for (const bool herOpen : {true, false})
                    for (const long long at : {kills.front(), kills.back()}) {
                        if (!put && renamed) continue;
                        SCOPED_TRACE(std::string(put == 2 ? "an older copy of it " : put ? "another database " : "") +
                                     (put ? renamed ? "renamed over it" : "written over it in place" : "nothing put") + ", " +
                                     (herOpen ? "she opens it" : "he opens it") + ", killed at write " + std::to_string(at) +
                                     ", umask " + octal(mask));
                        Office o(false, mask);
                        const std::string file = o.files[0];
                        // Its older copy: the file as it was before a save of his that came before hers.
                        const std::string older = testing_support::readFile(file);
                        addHisRows(file);
                        releaseIdleConnections();
                        testing_support::RunChild([&] { save(o); }, at);
                        ASSERT_TRUE(hotJournalBeside(file));
                        std::string his;
                        if (put) {
                            const std::string elsewhere = o.dir.file("his.MDB");
                            if (put == 2) testing_support::writeFile(elsewhere, older);
                            else makeHis(elsewhere);
                            releaseIdleConnections();
                            his = testing_support::readFile(elsewhere);
                            if (renamed) {
                                const std::string made = o.office + "/his-work.MDB";
                                testing_support::writeFile(made, his);
                                ASSERT_EQ(::rename(made.c_str(), file.c_str()), 0);
                            } else {
                                testing_support::writeFile(file, his);
                            }
                        }
                        const Told told = openedTelling(file, leafOf(file), herOpen, o.group());
                        EXPECT_TRUE(told.opened || (put != 0 && renamed && mask == 077 && herOpen)) << "the open of the file";
                        EXPECT_EQ(told.replaced, put != 0 && told.opened) << "what the one who opened it was told";
                        releaseIdleConnections();
                        if (put) {
                            EXPECT_TRUE(testing_support::readFile(file) == his) << "the journal of her save was played into his file";
                            EXPECT_EQ(rows(file, "bob%"), put == 2 ? 0 : 300) << "his rows";
                            EXPECT_FALSE(journalBeside(file) && told.opened) << "her journal still lies beside his file";
                        } else {
                            EXPECT_EQ(rows(file, "c%"), 0) << "her save is taken back";
                            EXPECT_EQ(rows(file, "old"), 1);
                            EXPECT_EQ(rows(file, "bob%"), 300) << "his save before hers";
                        }
                        EXPECT_TRUE(sound(file));
                        EXPECT_EQ(saveInto(file, true, "after"), "");
                        releaseIdleConnections();
                    }
    }
}

TEST(OfficeBatch, HerOpenPutsTheBatchBackWhileAnotherKeepsTryingToSave) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    for (const mode_t mask : testing_support::kUmasks) {
        SCOPED_TRACE("umask " + octal(mask));
        std::optional<Office> o;
        ASSERT_TRUE(killBetweenTheCommits(o, mask, false, true, false));
        releaseIdleConnections();
        std::optional<Told> told;
        {
            testing_support::Flipping his(
                [&] {
                    long saved = 0;
                    for (const std::string& f : o->files) saved += saveInto(f, false).empty();
                    return saved;
                },
                false);
            ASSERT_TRUE(his.started());
            told = openedTelling(o->files[0], ".MDB", true, o->group());
            EXPECT_TRUE(o->records().empty()) << "her record outlived her open";
            his.finish();
        }
        EXPECT_TRUE(told->opened);
        EXPECT_FALSE(told->replaced) << "she was told a file was left as another made it";
        releaseIdleConnections();
        for (const std::string& f : o->files) {
            EXPECT_EQ(rows(f, "c%"), 0) << f << ": her batch is put back";
            EXPECT_TRUE(sound(f)) << f;
        }
        EXPECT_TRUE(o->records().empty());
        releaseIdleConnections();
    }
}

}  // namespace office_batch
