/*
 * Runs the folder conversion twice over one work copy, first on its top level and then with
 * subfolders, and checks which files are converted, which fail and which keep their bytes.
 */
#include "core/db/jet_folders.h"
#include "platform/dao/database.h"
#include "platform/dao/jet_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using testing_support::TempDir;
using testing_support::readFile;
using testing_support::writeFile;
namespace fs = std::filesystem;

TEST(JetFolders, EveryJetFileOfAWorkCopyIsRewrittenAndOthersStay) {
    TempDir dir;
    const std::string jet = MEROVIN_JET_FIXTURES;
    fs::create_directories(dir.path() / "2005" / "sub");
    fs::copy_file(jet + "/Kouki.mdb", dir.path() / "2005" / "KO_T01.MDB");
    fs::copy_file(jet + "/overlong.mdb", dir.path() / "2005" / "sub" / "KO_MAP.mdb");
    {
        dao::Database store = dao::Database::create((dir.path() / "2005" / "SO_T01.MDB").string());
        store.execute("CREATE TABLE t (a INTEGER)");
    }
    const std::string storeBytes = readFile(dir.path() / "2005" / "SO_T01.MDB");
    // The length is given because the text starts with a zero byte and would otherwise end up
    // empty: 4 bytes and the 15 of "Standard Jet DB" make 19. The signature passes for a Jet file,
    // the 5000 x bytes behind it do not convert.
    writeFile(dir.path() / "2005" / "broken.mdb", std::string("\0\1\0\0Standard Jet DB", 19) + std::string(5000, 'x'));
    writeFile(dir.path() / "2005" / "KO_FILE.txt", "text");

    auto top = KELMAR::ConvertJetFolder(dir.file("2005"));
    EXPECT_EQ(top.converted, (std::vector<std::string>{"KO_T01.MDB"}));
    EXPECT_EQ(top.failed, (std::vector<std::string>{"broken.mdb"}));
    EXPECT_FALSE(dao::isJetFile(dir.file("2005/KO_T01.MDB")));
    EXPECT_EQ(dao::Database::open(dir.file("2005/KO_T01.MDB")).tableNames().size(), 4u);
    EXPECT_EQ(readFile(dir.path() / "2005" / "SO_T01.MDB"), storeBytes);
    EXPECT_TRUE(dao::isJetFile(dir.file("2005/broken.mdb")));  // left as it was
    EXPECT_TRUE(dao::isJetFile(dir.file("2005/sub/KO_MAP.mdb")));

    // KO_T01.MDB is no Jet file any more, so only the file in sub is listed, by its path relative
    // to the folder.
    auto all = KELMAR::ConvertJetFolder(dir.file("2005"), true);
    EXPECT_EQ(all.converted, (std::vector<std::string>{"sub/KO_MAP.mdb"}));
    EXPECT_EQ(all.widened.size(), 2u);
}
