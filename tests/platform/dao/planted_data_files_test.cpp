// The databases of a shared data folder, where another member may have put anything under their
// names: a link to a file of the user's elsewhere, a link in place of a folder on the way, a named
// pipe. The program opens and writes none of them and says which file it left alone; nothing
// outside the folder changes and nothing hangs. And a second look at a database this process is
// writing never lets another program in: POSIX locks end with any descriptor of the file that closes.
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/jet_file.h"
#include "platform/shell/files.h"
#include "platform/shell/read_file.h"
#include "platform/shell/safe_file.h"
#include "support/folder_state.h"
#include "support/planted.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

using namespace dao;
using testing_support::RunWithin;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

void makeDataFile(const std::string& path, const std::string& row) {
    auto db = Database::create(path, {.encrypted = true});
    db.createTable({"主テーブル", {FieldDef::text("番号", 20)}, {}});
    db.execute("INSERT INTO 主テーブル VALUES (?)", {row});
}

struct DataOffice {
    TempDir dir;
    std::string shared = dir.file("office"), home = dir.file("taro");
    std::string privateDb = home + "/SO_FILE.MDB", notes = home + "/notes.txt";
    DataOffice() {
        fs::create_directories(shared + "/0001");
        fs::permissions(shared, fs::perms::all);
        fs::create_directories(home);
        fs::permissions(home, fs::perms::owner_all);
        makeDataFile(privateDb, "taro");
        makeDataFile(shared + "/0001/SO_01.MDB", "office");
        writeFile(notes, "[私のメモ]\n");
        releaseIdleConnections();
    }
    // A link of another member's at `at` to `to`.
    void plantLink(const std::string& to, const std::string& at) const {
        std::error_code ec;
        fs::remove_all(at, ec);
        fs::create_symlink(to, at);
        testing_support::giveToOtherUser(at);
    }
};

// Opens, reads and writes the database as a screen would: "" when all went, else what the error said.
std::string writeInto(const std::string& path) {
    try {
        auto db = Database::open(path);
        db.execute("INSERT INTO 主テーブル VALUES ('hanako')");
        return {};
    } catch (const DaoError& e) {
        return e.description();
    }
}

}  // namespace

TEST(PlantedDataFiles, ALinkOfAnotherMembersIsNeitherOpenedNorWrittenThrough) {
    struct Case {
        const char* what;
        std::function<std::string(DataOffice&)> plant;  // the path the program opens
        std::function<std::string(const std::string&)> step;
    };
    const auto save = [](const std::string& path) { return writeInto(path); };
    const auto make = [](const std::string& path) {
        try {
            makeDataFile(path, "new");
            return std::string();
        } catch (const DaoError& e) {
            return e.description();
        }
    };
    const auto write = [](const std::string& path) {
        std::string why;
        return shell::writeFileSafely(path, "[SO]\nVer=1\n", &why) ? std::string() : why;
    };
    const auto folder = [](const std::string& path) {
        return shell::createFolders(path) ? std::string() : path + "（作成されませんでした）";
    };
    const Case cases[] = {
        {"a valuation file's database linked to the user's private one",
         [](DataOffice& o) { o.plantLink(o.privateDb, o.shared + "/0001/SO_02.MDB"); return o.shared + "/0001/SO_02.MDB"; }, save},
        {"the valuation folder on the way linked to the user's home",
         [](DataOffice& o) { o.plantLink(o.home, o.shared + "/0002"); return o.shared + "/0002/SO_FILE.MDB"; }, save},
        {"a link of the user's own to a member's link",
         [](DataOffice& o) {
             o.plantLink(o.privateDb, o.shared + "/0001/theirs.MDB");
             fs::create_symlink(o.shared + "/0001/theirs.MDB", o.shared + "/0001/SO_03.MDB");
             return o.shared + "/0001/SO_03.MDB";
         },
         save},
        {"a new database made through a member's link to a folder",
         [](DataOffice& o) { o.plantLink(o.home, o.shared + "/0003"); return o.shared + "/0003/SO_04.MDB"; }, make},
        {"a settings file written through a member's link to a folder",
         [](DataOffice& o) { o.plantLink(o.home, o.shared + "/0004"); return o.shared + "/0004/notes.txt"; }, write},
        {"a folder made through a member's link to a folder",
         [](DataOffice& o) { o.plantLink(o.home, o.shared + "/0005"); return o.shared + "/0005/Kihon"; }, folder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (testing_support::skippedWithoutOtherUser(c.what)) continue;
        DataOffice o;
        const std::string path = c.plant(o);
        const testing_support::OutsideFiles outside(o.dir.path(), {"office"});
        const auto end = RunWithin(testing_support::kNoHang, [&] {
            const std::string said = c.step(path);
            if (said.empty()) return 1;  // it went through
            if (said.find(path) == std::string::npos && said.find(o.shared) == std::string::npos) return 2;
            return testing_support::toldOf(path, "他の利用者") ? 0 : 3;
        });
        EXPECT_EQ(end.exitCode, 0) << "1: went through, 2: the message names no file, 3: not told";
        EXPECT_EQ(outside.changes(), "");
    }
}

// The program folder's links to the installed base data are the user's own: read as ever.
TEST(PlantedDataFiles, TheUsersOwnLinksAreFollowed) {
    DataOffice o;
    const std::string link = o.shared + "/0001/Kihon.MDB";
    fs::create_symlink(o.privateDb, link);
    auto db = Database::open(link, {.readOnly = true});
    auto rs = db.openRecordset("SELECT 番号 FROM 主テーブル");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["番号"].toText(), "taro");
}

TEST(PlantedDataFiles, ANamedPipeUnderADatabasesNameHoldsNothingUp) {
    DataOffice o;
    const std::string path = testing_support::pipeInPlaceOf(o.shared + "/0001/SO_01.MDB");
    const auto end = RunWithin(testing_support::kNoHang, [&] {
        if (isPlainDatabaseFile(path) || isJetFile(path)) return 1;
        if (writeInto(path).empty()) return 2;
        std::string bytes;
        return shell::readWholeFile(path, bytes) ? 3 : testing_support::toldOf(path, "名前付きパイプ") ? 0 : 4;
    });
    EXPECT_FALSE(end.hung);
    EXPECT_EQ(end.exitCode, 0);
}

namespace {

// Whether another program could begin to write the file now: it asks for the byte whose lock the
// engine's writers take first (its reserved lock), without waiting.
bool anotherWriterGetsIn(const std::string& path) {
    const auto end = RunWithin(testing_support::kNoHang, [&] {
        const int fd = ::open(path.c_str(), O_RDWR);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = 0x40000001;
        fl.l_len = 1;
        return fd >= 0 && ::fcntl(fd, F_SETLK, &fl) == 0 ? 0 : 1;
    });
    return end.exitCode == 0;
}

std::size_t openDescriptors() {
    std::error_code ec;
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd", ec), fs::directory_iterator()));
}

}  // namespace

TEST(SecondOpen, KeepsAnotherProgramOutOfATransaction) {
    struct Case {
        const char* what;
        std::function<void(const std::string&, const std::string&)> look;
    };
    const Case cases[] = {
        {"its header read", [](const std::string& p, const std::string&) { (void)isPlainDatabaseFile(p); }},
        {"its format looked at", [](const std::string& p, const std::string&) { (void)isJetFile(p); }},
        {"a second connection", [](const std::string& p, const std::string&) {
             auto second = Database::open(p, {.readOnly = true});
             (void)second.openRecordset("SELECT count(*) FROM 主テーブル").Eof();
         }},
        {"a copy of it", [](const std::string& p, const std::string& dir) { shell::copyFileSafely(p, dir + "/copy.MDB"); }},
        {"its bytes read", [](const std::string& p, const std::string&) {
             std::string bytes;
             shell::readWholeFile(p, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("SO_01.MDB");
        makeDataFile(path, "before");
        releaseIdleConnections();
        const std::size_t descriptors = openDescriptors();
        auto db = Database::open(path);
        db.beginTrans();
        db.execute("INSERT INTO 主テーブル VALUES ('during')");
        ASSERT_FALSE(anotherWriterGetsIn(path)) << "the transaction holds no lock";
        c.look(path, dir.str());
        EXPECT_FALSE(anotherWriterGetsIn(path)) << "another program may write in the middle of the transaction";
        db.commitTrans();
        db.close();
        releaseIdleConnections();
        // The readers' descriptors kept meanwhile go with the engine's file.
        EXPECT_TRUE(anotherWriterGetsIn(path));
        EXPECT_EQ(openDescriptors(), descriptors);
    }
}
