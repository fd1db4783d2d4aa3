// The store dump the data tools are checked with sees every changed, added and removed row of
// every database of a folder, its sub-folders included, and tells Null from an empty text.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/dao/database.h"
#include "support/folder_state.h"
#include "support/store_dump.h"
#include "support/temp_dir.h"

namespace {

void makeTable(const std::string& path) {
    auto db = dao::Database::create(path);
    db.createTable({"文字テーブル", {dao::FieldDef::text("標準地番号", 30), dao::FieldDef::of("値番号", dao::DataType::Long),
                                     dao::FieldDef::text("値", 255)}, {}});
    db.execute("INSERT INTO 文字テーブル VALUES ('世田谷-1', 1, 'a'), ('世田谷-2', 1, ''), ('世田谷-3', 1, NULL)");
}

}  // namespace

TEST(StoreDump, EveryRowOfEveryDatabaseBeforeAndAfter) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "0001");
    makeTable(dir.file("SO_01.MDB"));
    makeTable((dir.path() / "0001" / "so_h1.mdb").string());
    const auto before = testing_support::dumpStore(dir.path());
    ASSERT_EQ(before.size(), 6u);
    EXPECT_EQ(testing_support::linesOf(before, "0001/so_h1.mdb", "文字テーブル").size(), 3u);
    EXPECT_TRUE(testing_support::storeChanges(before, testing_support::dumpStore(dir.path())).empty());

    {
        auto db = dao::Database::open((dir.path() / "0001" / "so_h1.mdb").string());
        db.execute("UPDATE 文字テーブル SET 値 = '' WHERE 標準地番号 = '世田谷-3'");
        db.execute("DELETE FROM 文字テーブル WHERE 標準地番号 = '世田谷-1'");
    }
    const auto c = testing_support::storeChanges(before, testing_support::dumpStore(dir.path()));
    ASSERT_EQ(c.removed.size(), 2u) << testing_support::describe(c);
    ASSERT_EQ(c.added.size(), 1u) << testing_support::describe(c);
    EXPECT_EQ(c.added[0], "0001/so_h1.mdb\t文字テーブル\t標準地番号=\"世田谷-3\"\t値番号=1\t値=\"\"");
    EXPECT_TRUE(testing_support::storeChanges(before, testing_support::dumpStore(dir.path(), {"0001/so_h1.mdb"}))
                    .added.empty());
}

// What lies outside the program and data folders is told changed by its name, bytes, time or mode,
// a file added or gone; what lies in the folders named inside is not looked at.
TEST(OutsideFiles, TellsEveryChangeOutsideTheFoldersNamedInside) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(const testing_support::TempDir&)> change;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"nothing", [](const testing_support::TempDir&) {}, ""},
        {"inside", [](const testing_support::TempDir& d) { testing_support::writeFile(d.file("SOUZO/0001/new.MDB"), "x"); }, ""},
        {"renamed", [](const testing_support::TempDir& d) { fs::rename(d.file("図面 元/位置図 1.bmp"), d.file("図面 元/目黒.bmp")); },
         "- 図面 元/位置図 1.bmp\n+ 図面 元/目黒.bmp\n~ 図面 元: time\n"},
        {"bytes", [](const testing_support::TempDir& d) { testing_support::writeFile(d.file("図面 元/位置図 1.bmp"), "BM!"); },
         "~ 図面 元/位置図 1.bmp: bytes, time"},
        {"time", [](const testing_support::TempDir& d) {
             fs::last_write_time(d.file("図面 元/位置図 1.bmp"), fs::last_write_time(d.file("図面 元/位置図 1.bmp")) - std::chrono::hours(1));
         }, "~ 図面 元/位置図 1.bmp: time\n"},
        {"mode", [](const testing_support::TempDir& d) { fs::permissions(d.file("図面 元/位置図 1.bmp"), fs::perms(0600)); },
         "~ 図面 元/位置図 1.bmp: mode\n"},
        {"gone", [](const testing_support::TempDir& d) { fs::remove(d.file("図面 元/位置図 1.bmp")); },
         "- 図面 元/位置図 1.bmp\n~ 図面 元: time\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        fs::create_directories(dir.path() / "SOUZO/0001");
        fs::create_directories(dir.path() / "図面 元");
        testing_support::writeFile(dir.file("図面 元/位置図 1.bmp"), "BM");
        fs::permissions(dir.file("図面 元/位置図 1.bmp"), fs::perms(0644));
        // A folder's time moves with what comes and goes in it; a step back makes that seen.
        fs::last_write_time(dir.file("図面 元"), fs::last_write_time(dir.file("図面 元")) - std::chrono::hours(2));
        const testing_support::OutsideFiles outside(dir.path(), {"SOUZO"});
        c.change(dir);
        const std::string got = outside.changes();
        if (std::string(c.says).find(": bytes, time") != std::string::npos) EXPECT_EQ(got.rfind("~ 図面 元/位置図 1.bmp: bytes", 0), 0u) << got;
        else EXPECT_EQ(got, c.says);
    }
}
