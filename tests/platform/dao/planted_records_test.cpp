// Commit records and journals that another member of the office put into a shared data folder: a
// record is played back only when it is the user's own and names only files of its folder; every
// other one is left where it is and named, nothing outside the folder changes, nothing hangs and
// no journal crashes the program.
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/shell/found_file.h"
#include "support/planted.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

using namespace dao;
using testing_support::readFile;
using testing_support::RunWithin;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

void makeFile(const std::string& path, const std::string& row) {
    auto db = Database::create(path, {.encrypted = true});
    db.createTable({"主テーブル", {FieldDef::text("番号", 20)}, {}});
    db.execute("INSERT INTO 主テーブル VALUES (?)", {row});
}

std::string devIno(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return std::to_string(st.st_dev) + " " + std::to_string(st.st_ino);
}

struct Office {
    TempDir dir;
    std::string shared = dir.file("office"), home = dir.file("taro");
    std::string privateDb = home + "/SO_FILE.MDB", profile = home + "/.profile", sharedDb = shared + "/SO_02.MDB";
    std::string records = shared + "/.merovin-commits";
    std::string theirs;  // the bytes of a file of the other member's, encrypted with the office's key
    Office() {
        fs::create_directories(shared);
        fs::permissions(shared, fs::perms::all);
        fs::create_directories(home);
        fs::permissions(home, fs::perms::owner_all);
        makeFile(privateDb, "taro");
        makeFile(sharedDb, "office");
        writeFile(profile, "export PATH=/usr/bin\n");
        makeFile(dir.file("jiro.MDB"), "jiro");
        releaseIdleConnections();
        theirs = readFile(dir.file("jiro.MDB"));
    }
    // A record of the commit of `target` and one more file, whose journal gives back `journal`.
    std::string plant(const std::string& name, const std::string& target, const std::string& journal,
                      const std::string& undo = "0.journal") {
        const std::string record = records + "/" + name;
        writeFile(record + "/" + (undo.find('/') == std::string::npos ? undo : "x"), journal);
        writeFile(record + "/lock", "");
        writeFile(record + "/list", "merovin-commit 1\n" + undo + "\t" + devIno(target) + "\t" + target + "\n1.journal\t" +
                                        devIno(sharedDb) + "\t" + sharedDb + "\nend\n");
        return record;
    }
    std::string state() const { return readFile(privateDb) + readFile(profile) + readFile(sharedDb); }
};

}  // namespace

// The fault run's records, each played at the next open of a file of the folder or at the next start.
TEST(PlantedCommitRecords, AreLeftAloneAndNamedUnlessTheUsersOwnAndOfTheirFolder) {
    struct Case {
        const char* what;
        std::function<std::string(Office&)> plant;  // the record, or what the note names
        const char* why;
        bool needsRoot = false;
    };
    const Case cases[] = {
        {"a database in the user's private folder",
         [](Office& o) { return o.plant("otherpc-1-1", o.privateDb, testing_support::hotJournal(o.theirs, 1024)); },
         "フォルダの外のファイル"},
        {"a file the other member could only look at",
         [](Office& o) { return o.plant("otherpc-1-1", o.profile, testing_support::hotJournal(o.theirs, 1024)); },
         "フォルダの外のファイル"},
        {"another member's record of a file of the folder",
         [](Office& o) {
             const std::string r = o.plant("otherpc-1-1", o.sharedDb, testing_support::hotJournal(o.theirs, 1024));
             testing_support::giveTreeToOtherUser(r);
             return r;
         },
         "他の利用者", true},
        {"a journal whose pages are not the file's size",
         [](Office& o) {
             o.plant("otherpc-1-1", o.sharedDb, testing_support::hotJournal(o.theirs + o.theirs, 512));
             return o.sharedDb + "-journal";
         },
         "書きかけの記録ではありません"},
        {"a journal named outside its record",
         [](Office& o) {
             writeFile(o.dir.file("planted.journal"), testing_support::hotJournal(o.theirs, 1024));
             o.plant("otherpc-1-1", o.sharedDb, "", "../../../planted.journal");
             return o.records + "/otherpc-1-1/../../../planted.journal";
         },
         "フォルダの外を指す名前"},
        {"a record that is a link to a folder elsewhere",
         [](Office& o) {
             const std::string r = o.plant("elsewhere", o.sharedDb, testing_support::hotJournal(o.theirs, 1024));
             fs::rename(r, o.dir.file("elsewhere"));
             fs::create_directory_symlink(o.dir.file("elsewhere"), o.records + "/otherpc-1-1");
             return o.records + "/otherpc-1-1";
         },
         "リンクです"},
        {"a list that is a named pipe",
         [](Office& o) {
             return testing_support::pipeInPlaceOf(o.plant("otherpc-1-1", o.sharedDb, testing_support::hotJournal(o.theirs, 1024)) + "/list");
         },
         "名前付きパイプ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (testing_support::skippedWithoutOtherUser(c.what, c.needsRoot)) continue;
        Office o;
        const std::string named_ = c.plant(o);
        const std::string before = o.state();
        // At the next start, and at the next open of a file of the folder.
        for (int way = 0; way < 2; ++way) {
            const auto end = RunWithin(testing_support::kNoHang, [&] {
                if (way == 0) recoverInterruptedCommits(o.shared);
                else Database::open(o.sharedDb).openRecordset("SELECT count(*) FROM 主テーブル");
                return testing_support::toldOf(named_, c.why) ? 0 : 1;
            });
            EXPECT_FALSE(end.hung) << "waited on what was planted";
            EXPECT_FALSE(end.crashed);
            EXPECT_EQ(end.exitCode, 0) << "the user is told of " << named_;
            EXPECT_TRUE(o.state() == before) << "a file changed";
            EXPECT_TRUE(fs::exists(fs::symlink_status(o.records + "/otherpc-1-1"))) << "left where it is";
        }
    }
}

// A journal put beside an encrypted file of the folder, of pages the file cannot have: the file is
// refused as one that cannot be opened, naming the journal, instead of a crash in the engine.
TEST(PlantedCommitRecords, AJournalOfAnotherPageSizeBesideAFileIsRefusedWithoutACrash) {
    Office o;
    writeFile(o.sharedDb + "-journal", testing_support::hotJournal(o.theirs + o.theirs, 512));
    const std::string before = readFile(o.sharedDb);
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "read-write");
        const auto end = RunWithin(testing_support::kNoHang, [&] {
            try {
                Database::open(o.sharedDb, {.readOnly = readOnly}).openRecordset("SELECT count(*) FROM 主テーブル");
            } catch (const DaoError& e) {
                return e.number() == err::CannotOpen && e.description().find(o.sharedDb + "-journal") != std::string::npos ? 0 : 2;
            }
            return 1;
        });
        EXPECT_FALSE(end.crashed);
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(readFile(o.sharedDb), before);
        EXPECT_TRUE(fs::exists(o.sharedDb + "-journal"));
    }
    // Gone, the file opens as it was.
    fs::remove(o.sharedDb + "-journal");
    EXPECT_EQ(Database::open(o.sharedDb).openRecordset("SELECT 番号 FROM 主テーブル")[0].value().toText(), "office");
}

// Named pipes under the names of a record's list and of a database: a save into the folder and an
// open end at once, the one saving, the other refused.
TEST(PlantedCommitRecords, NamedPipesHoldNoSaveAndNoOpen) {
    Office o;
    fs::create_directories(o.records + "/otherpc-1-1");
    ::mkfifo((o.records + "/otherpc-1-1/list").c_str(), 0666);
    const std::string pipe = o.shared + "/SO_03.MDB";
    ::mkfifo(pipe.c_str(), 0666);
    const auto save = RunWithin(testing_support::kNoHang, [&] {
        Database::open(o.sharedDb).execute("INSERT INTO 主テーブル VALUES ('saved')");
        return 0;
    });
    EXPECT_TRUE(save.ok()) << "hung: " << save.hung;
    EXPECT_EQ(Database::open(o.sharedDb).openRecordset("SELECT count(*) FROM 主テーブル")[0].value().toLong(), 2);
    const auto open = RunWithin(testing_support::kNoHang, [&] {
        try {
            Database::open(pipe);
        } catch (const DaoError& e) {
            return e.number() == err::CannotOpen ? 0 : 2;
        }
        return 1;
    });
    EXPECT_TRUE(open.ok()) << "hung: " << open.hung << ", exit " << open.exitCode;
}

// Another member's record of a commit of files of the folder holds saves into them until its owner
// puts them back: the refusal names that member as the file system has it, the record's name as its
// claim, and says whether their program still runs.
TEST(PlantedCommitRecords, ASaveAnotherMembersRecordHoldsNamesTheRecordsOwner) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "their program runs" : "their program died");
        Office o;
        const std::string record = o.plant("otherpc-7-1", o.sharedDb, testing_support::hotJournal(o.theirs, 1024));
        testing_support::giveTreeToOtherUser(o.records);
        // Their program holds the record's lock for the record's whole life.
        const testing_support::Holding program(
            [&] {
                const int fd = ::open((record + "/lock").c_str(), O_RDWR);
                return !running || (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0);
            },
            true);
        ASSERT_TRUE(program.ok());
        std::string said;
        try {
            Database::open(o.sharedDb).execute("INSERT INTO 主テーブル VALUES ('taro')");
        } catch (const DaoError& e) {
            said = e.description();
        }
        const std::string who = "利用者 " + std::to_string(testing_support::kOtherUid) +
                                " のプログラム（記録の上ではコンピュータ名 otherpc、プロセス番号 7）が";
        EXPECT_NE(said.find(who), std::string::npos) << said;
        EXPECT_NE(said.find(running ? "保存している途中" : "次にこのフォルダのファイルを開くと"), std::string::npos) << said;
    }
}

// A journal another member put beside a file of the folder that the user may not write (a hot one,
// or one of a save that never began): every open and save the user tries says so naming the
// journal and its owner, never that the file is missing; the file is left as it was, and once the
// journal is gone the file opens and saves.
TEST(PlantedCommitRecords, AJournalTheUserMayNotWriteIsNamedWithItsOwner) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    for (const bool hot : {true, false}) {
        SCOPED_TRACE(hot ? "a hot journal" : "an empty journal");
        Office o;
        ::chmod(o.sharedDb.c_str(), 0666);
        const std::string journal = o.sharedDb + "-journal";
        writeFile(journal, hot ? testing_support::hotJournal(o.theirs, 1024) : std::string());
        ::chmod(journal.c_str(), 0644);  // this process's (root's): hers to read, not to write
        const std::string before = readFile(o.sharedDb);
        releaseIdleConnections();
        const auto end = RunWithin(
            std::chrono::seconds(20),
            [&] {
                int wrong = 0;
                for (const bool save : {false, true}) {
                    try {
                        auto db = Database::open(o.sharedDb);
                        if (save) db.execute("INSERT INTO 主テーブル VALUES ('hanako')");
                        else db.openRecordset("SELECT count(*) FROM 主テーブル");
                        if (hot || save) wrong |= save ? 1 : 2;  // told it was opened or saved
                    } catch (const DaoError& e) {
                        const std::string& said = e.description();
                        if (said.find(journal) == std::string::npos || said.find("利用者 root") == std::string::npos ||
                            said.find("見つかりません") != std::string::npos) {
                            std::printf("said: %s\n", said.c_str());
                            wrong |= 4;
                        }
                    }
                }
                return wrong;
            },
            true);
        EXPECT_EQ(end.exitCode, 0) << "1: saved, 2: opened over the hot journal, 4: not told whose journal it is";
        EXPECT_EQ(readFile(o.sharedDb), before);
        EXPECT_TRUE(fs::exists(journal)) << "left where it is";
        fs::remove(journal);
        releaseIdleConnections();
        const auto saved = RunWithin(
            std::chrono::seconds(20),
            [&] {
                Database::open(o.sharedDb).execute("INSERT INTO 主テーブル VALUES ('hanako')");
                return 0;
            },
            true);
        EXPECT_TRUE(saved.ok()) << "saved once the journal is gone";
    }
}
