// Every kind of housekeeping file another member of the office could put into a shared data
// folder, under every name the program gives such files there (shell::kDataFolderHousekeeping): a
// named pipe, a link to a file and to a folder outside, and (as root) a file or folder of another
// user's, a forged record among them. The program's own steps over the folder then (the start's
// clearing of each data folder, the opening of a valuation file, a save, the work-file clean-up, a
// tool) change nothing outside the data folders, none of them hangs, and what was left unused is
// told to the user by name; a tool runs only with the folder's lock, and what stands under the
// lock's name and is no lock keeps it from running, said why.
#include "app/SO_FILE.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "core/db/tool_lock.h"
#include "core/db/work_files.h"
#include "platform/dao/database.h"
#include "platform/forms/form.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "platform/shell/found_file.h"
#include "platform/shell/safe_file.h"
#include "support/folder_state.h"
#include "support/planted.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

enum class Kind { Pipe, LinkToFile, LinkToFolder, OtherUsers };
const char* kindName(Kind k) {
    switch (k) {
    case Kind::Pipe: return "a named pipe";
    case Kind::LinkToFile: return "a link to a file outside";
    case Kind::LinkToFolder: return "a link to a folder outside";
    default: return "another user's";
    }
}

struct Said : forms::MessageBoxBackend {
    std::string text;
    int show(const forms::MessageBoxRequest& r) override {
        text += r.prompt + "\n";
        return (r.style & 7) == forms::vbYesNo ? forms::vbYes : forms::vbOK;
    }
};

class PlantedHousekeeping : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::resetFileSettings();
        setenv("XDG_CONFIG_HOME", dir.file("program/config").c_str(), 1);
        setenv("XDG_DATA_HOME", dir.file("program/share").c_str(), 1);
        auto& f = core::folders();
        f.ProgramFolder = dir.file("program");
        f.RootFolder = dir.file("program");
        f.ValuationRootFolder = dir.file("SOUZO");
        f.MasterFolder = dir.file("program/MST");
        f.CaseMasterFolder = dir.file("program/MST_KAN");
        fs::create_directories(f.MasterFolder);
        for (const char* folder : {"SOUZO", "SOUZO/0001"}) {
            fs::create_directories(dir.path() / folder);
            fs::permissions(dir.path() / folder, fs::perms::all);
        }
        KELMAR::WriteKelmarIni("SO_FILE", "SOCHECK", "0");
        KELMAR::WriteKelmarIni("KenCode", "", "13");
        KELMAR::WriteKelmarIni("HyoukainCode", "", "12");
        // The user's own folder beside the office's, 0700, as the launcher makes it.
        fs::create_directories(dir.path() / "taro");
        fs::permissions(dir.path() / "taro", fs::perms::owner_all);
        writeFile(dir.path() / "taro/notes.txt", "a.txt\nSO_02.MDB\n");
        makeDatabase(dir.file("taro/SO_FILE.MDB"), "taro");
        makeDatabase(dir.file("SOUZO/0001/SAVED.MDB"), "office");
        makeDatabase(dir.file("jiro.MDB"), "jiro");
        dao::releaseIdleConnections();
        theirs_ = testing_support::readFile(dir.file("jiro.MDB"));
    }
    void TearDown() override { core::resetContext(); }

    static void makeDatabase(const std::string& path, const std::string& row) {
        auto db = dao::Database::create(path, {.encrypted = true});
        db.createTable({"主テーブル", {dao::FieldDef::text("番号", 20)}, {}});
        db.execute("INSERT INTO 主テーブル VALUES (?)", {row});
    }

    // The name a housekeeping file takes in `folder`: a prefix completed as the program would.
    std::string nameIn(const std::string& folder, const shell::HousekeepingName& h) {
        if (!h.prefix) return h.name;
        if (std::string(h.name) == shell::kOpenRecordPrefix) return std::string(h.name) + "otherpc-1";
        if (std::string(h.name) == shell::kPresencePrefix) return std::string(h.name) + "otherpc1";
        if (std::string(h.name) == shell::kDiskMarkPrefix) return std::string(h.name) + ".~filework.otherpc-1-abcdef.tmp";
        // A work folder of a program of this computer that has ended.
        std::string made;
        testing_support::RunWithin(testing_support::kNoHang, [&] {
            return shell::createTemporaryFolder(folder, shell::kFileWorkStem).empty() ? 1 : 0;
        });
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().rfind(h.name, 0) == 0 && fs::is_empty(e.path())) made = e.path().filename().string();
        fs::remove(folder + "/" + made);
        return made;
    }

    // What another user puts there under the name: a record that says what it likes.
    void plantOthers(const std::string& path, const shell::HousekeepingName& h, const std::string& folder) {
        const std::string name = h.name;
        if (name == shell::kCommitRecordsName) {
            // A record naming the user's private database, with the other member's pages to play back.
            const std::string record = path + "/otherpc-1-1";
            struct stat st {};
            ::stat(dir.file("taro/SO_FILE.MDB").c_str(), &st);
            writeFile(record + "/0.journal", testing_support::hotJournal(theirs_, 1024));
            writeFile(record + "/lock", "");
            writeFile(record + "/list", "merovin-commit 1\n0.journal\t" + std::to_string(st.st_dev) + " " +
                                            std::to_string(st.st_ino) + "\t" + dir.file("taro/SO_FILE.MDB") + "\nend\n");
        } else if (name == shell::kWorkFileListName) {
            writeFile(path, "notes.txt\nSO_02.MDB\n");
        } else if (name.rfind(".~", 0) == 0) {
            writeFile(path + "/SO_02.MDB", theirs_);
            writeFile(path + "/JOURNAL", "COMMIT\nSO_02.MDB\t" + path + "/SO_02.MDB\t" + path + "/old\n");
        } else {
            writeFile(path, "otherpc\t1\t社長（管理者）\n");  // a lock, an open record nobody holds
        }
        (void)folder;
        testing_support::giveTreeToOtherUser(path);
    }

    TempDir dir;
    forms::HeadlessUi ui;
    std::string theirs_;
};

}  // namespace

TEST_F(PlantedHousekeeping, NothingOutsideTheFolderChangesNothingHangsAndTheUserIsTold) {
    for (const shell::HousekeepingName& h : shell::kDataFolderHousekeeping)
        for (Kind kind : {Kind::Pipe, Kind::LinkToFile, Kind::LinkToFolder, Kind::OtherUsers}) {
            SCOPED_TRACE(std::string(kindName(kind)) + " as " + h.name);
            if (testing_support::skippedWithoutOtherUser(std::string(kindName(kind)) + " as " + h.name, kind == Kind::OtherUsers))
                continue;
            std::vector<std::string> planted;
            for (const std::string folder : {dir.file("SOUZO"), dir.file("SOUZO/0001")}) {
                const std::string path = folder + "/" + nameIn(folder, h);
                switch (kind) {
                case Kind::Pipe: ::mkfifo(path.c_str(), 0666); break;
                case Kind::LinkToFile: fs::create_symlink(dir.file("taro/notes.txt"), path); break;
                case Kind::LinkToFolder: fs::create_directory_symlink(dir.file("taro"), path); break;
                case Kind::OtherUsers: plantOthers(path, h, folder); break;
                }
                planted.push_back(path);
            }
            const testing_support::OutsideFiles outside(dir.path(), {"SOUZO", "program"});
            // Told where the file directs what the program does, or is not what its name says; a
            // member's lock, open record or list of work files is theirs to keep.
            const std::string name = h.name;
            const bool told = kind != Kind::OtherUsers || name == shell::kCommitRecordsName || name.rfind(".~", 0) == 0;
            const bool toldInRoot = name == shell::kCommitRecordsName || name.rfind(".~", 0) == 0;
            const auto end = testing_support::RunWithin(testing_support::kNoHang, [&] {
                // Every box answered as a user who goes on would answer it, and kept.
                const auto said = std::make_shared<Said>();
                forms::setMessageBoxBackend(said);
                KELMAR::RemoveStaleTemporaries();
                KELMAR::TellUntrustedFiles();
                auto& list = ui.load<SO_FILE>();
                list.Show();
                if (!list.OpenValuationFile(1, 1)) return 2;
                dao::Database::open(dir.file("SOUZO/0001/SAVED.MDB")).execute("INSERT INTO 主テーブル VALUES ('saved')");
                KELMAR::RecordWorkFile(dir.file("SOUZO/0001/a.txt"));
                KELMAR::CleanWorkFiles(dir.file("SOUZO/0001"), false);
                core::LockHolder holder;
                const bool tool = core::ToolLock::acquire(core::FolderLockFile(dir.file("SOUZO/0001")), "標準地番号一括変換", &holder) != nullptr;
                const bool noLock = name == shell::kFolderLockName && kind != Kind::OtherUsers;
                if (tool == noLock || (noLock && holder.refused.find(planted[1]) == std::string::npos)) return 3;
                KELMAR::TellUntrustedFiles();
                // Of what the start looks at in the data folder itself, and of all in the valuation file's.
                for (std::size_t i = 0; i < planted.size(); ++i)
                    if (told && (i == 1 || toldInRoot) && said->text.find(planted[i]) == std::string::npos) {
                        std::printf("not told of %s; said:\n%s\n", planted[i].c_str(), said->text.c_str());
                        return 4;
                    }
                return 0;
            });
            EXPECT_FALSE(end.hung) << "a step waited";
            EXPECT_FALSE(end.crashed);
            EXPECT_EQ(end.exitCode, 0);
            EXPECT_EQ(outside.changes(), "");
            for (const auto& p : planted) {
                std::error_code ec;
                fs::remove_all(p, ec);
            }
        }
}

// The fault run's forged open record, held by a program of another user: the question names that
// user, and what the record says of itself as its claim.
TEST_F(PlantedHousekeeping, AForgedOpenRecordIsNamedByItsOwner) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    const std::string record = dir.file("SOUZO/0001/.merovin-open-otherpc-1");
    std::unique_ptr<core::ToolLock> lock;
    const testing_support::Holding other(
        [&] {
            lock = core::ToolLock::acquire(record, "社長（管理者）");
            // As the other member writes it: a computer and process of their choosing, whoever they say they are.
            const int fd = ::open(record.c_str(), O_WRONLY | O_TRUNC);
            const std::string forged = "otherpc\t1\t社長（管理者）\n";
            return lock && fd >= 0 && ::write(fd, forged.data(), forged.size()) == static_cast<ssize_t>(forged.size());
        },
        true);
    ASSERT_TRUE(other.ok());
    auto& list = ui.load<SO_FILE>();
    list.Show();
    ui.answerMsgBox("1行目のファイルは、他のプログラムで開かれています。", forms::vbNo);
    EXPECT_FALSE(list.OpenValuationFile(1, 1));
    EXPECT_NE(ui.lastMessage().find("利用者 " + std::to_string(testing_support::kOtherUid) +
                                    "（記録の上では利用者 社長（管理者）、コンピュータ名 otherpc、プロセス番号 1）"),
              std::string::npos)
        << ui.lastMessage();
}

// The valuation folder's own files under their names, as another member may put them there: a named
// pipe, a link of theirs to a file of the user's private folder (a plain database among them, which
// the opening would otherwise protect and so copy into the shared folder). The opening goes on past
// them (but for the file's settings, without which it is refused), changes nothing outside the data
// folders, waits for nothing and names each.
TEST_F(PlantedHousekeeping, AValuationFilesDataFilePlantedUnderItsNameIsLeftAloneAndNamed) {
    auto plain = dao::Database::create(dir.file("taro/plain.MDB"), {.encrypted = false});
    plain.createTable({"主テーブル", {dao::FieldDef::text("番号", 20)}, {}});
    plain.execute("INSERT INTO 主テーブル VALUES ('taro')");
    plain.close();
    dao::releaseIdleConnections();
    struct Case {
        const char* name;
        const char* linkTo;  // in the user's private folder
        bool opens;
    };
    const Case cases[] = {
        {"SouzoFile.ini", "taro/notes.txt", true},
        {"KelmarLock.Ini", "taro/notes.txt", true},
        {"SO_SET01.MDB", "taro/SO_FILE.MDB", false},
        {"SO_02.MDB", "taro/plain.MDB", true},
    };
    for (const Case& c : cases)
        for (const bool pipe : {true, false}) {
            SCOPED_TRACE(std::string(pipe ? "a named pipe as " : "another member's link as ") + c.name);
            if (!pipe && testing_support::skippedWithoutOtherUser(std::string("a link as ") + c.name)) continue;
            const std::string path = dir.file("SOUZO/0001/") + c.name;
            if (pipe) {
                testing_support::pipeInPlaceOf(path);
            } else {
                fs::create_symlink(dir.file(c.linkTo), path);
                testing_support::giveToOtherUser(path);
            }
            const testing_support::OutsideFiles outside(dir.path(), {"SOUZO", "program"});
            const auto end = testing_support::RunWithin(testing_support::kNoHang, [&] {
                const auto said = std::make_shared<Said>();
                forms::setMessageBoxBackend(said);
                auto& list = ui.load<SO_FILE>();
                list.Show();
                bool opened = false;
                try {
                    opened = list.OpenValuationFile(1, 1);
                } catch (const std::exception& e) {
                    forms::showEventError(e);  // as the list's double click shows it
                }
                if (opened != c.opens) return 2;
                if (said->text.find(path) == std::string::npos) {
                    std::printf("not told of %s; said:\n%s\n", path.c_str(), said->text.c_str());
                    return 3;
                }
                return 0;
            });
            EXPECT_FALSE(end.hung) << "the opening waited";
            EXPECT_EQ(end.exitCode, 0) << "2: opened or not against what is expected, 3: not told";
            EXPECT_EQ(outside.changes(), "");
            struct stat st {};
            EXPECT_EQ(::lstat(path.c_str(), &st), 0);
            EXPECT_TRUE(pipe ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode)) << "what was planted was replaced";
            fs::remove(path);
        }
}
