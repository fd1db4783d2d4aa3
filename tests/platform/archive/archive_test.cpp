#include "platform/archive/archive.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace archives;
using testing_support::TempDir;

TEST(Archive, ZipRoundTrip) {
    TempDir dir;
    testing_support::writeFile(dir.path() / "in" / "データ.txt", "東京都港区\n");
    auto entries = filesOf(dir.file("in"), "*.*");
    createZip(dir.file("a.zip"), entries, "pass word");
    auto r = extract(dir.file("a.zip"), dir.file("out"), "pass word");
    ASSERT_EQ(r.extracted.size(), 1u);
    EXPECT_EQ(r.extracted[0], "データ.txt");
    EXPECT_EQ(testing_support::readFile(dir.path() / "out" / "データ.txt"), "東京都港区\n");
}

TEST(Archive, LzhRoundTrip) {
    TempDir dir;
    std::string big;
    for (int i = 0; i < 5000; ++i) big += "行" + std::to_string(i % 97) + ",東京都港区芝公園\n";
    testing_support::writeFile(dir.path() / "in" / "バックアップ.csv", big);
    createLzh(dir.file("a.lzh"), filesOf(dir.file("in"), "*.*"));
    auto r = extract(dir.file("a.lzh"), dir.file("out"));
    ASSERT_EQ(r.extracted.size(), 1u);
    EXPECT_EQ(r.extracted[0], "バックアップ.csv");
    EXPECT_TRUE(testing_support::readFile(dir.path() / "out" / "バックアップ.csv") == big);
}
