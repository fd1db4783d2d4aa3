// Sort keys kept in QvSystem.ini between runs.
#include <gtest/gtest.h>

#include "core/base/settings.h"
#include "core/filter/sort_keys.h"
#include "platform/text/cp932.h"
#include "support/temp_dir.h"

using core::SortKey;

// Each screen has its own section Sort(name), with the numbered entries 項目n and ソート順n counting
// from 1.
TEST(SortKeys, RoundTripThroughTheSection) {
    testing_support::TempDir dir;
    const std::string ini = dir.file("QvSystem.ini");
    const std::vector<SortKey> keys = {{"管理番号", true}, {"取引価格", false}, {"所在", true}};
    // A result other than 0 means the keys were written.
    EXPECT_NE(core::WriteSortKeys(ini, "KAN_JireiIchiran", keys), 0);
    EXPECT_EQ(core::ReadSortKeys(ini, "KAN_JireiIchiran"), keys);
    EXPECT_EQ(QvGlobal::ReadIni("Sort(KAN_JireiIchiran)", "項目2", ini), "取引価格");
    EXPECT_EQ(QvGlobal::ReadIni("Sort(KAN_JireiIchiran)", "ソート順2", ini), "降順");
    EXPECT_EQ(QvGlobal::ReadIni("Sort(KAN_JireiIchiran)", "項目100", ini), "");
    // The file is Shift-JIS, as every profile file.
    EXPECT_NE(testing_support::readFile(ini).find(text::toCp932("[Sort(KAN_JireiIchiran)]")),
              std::string::npos);

    // Fewer keys later: the old ones are gone, other screens' sections stay.
    QvGlobal::WriteIni("Sort(FrmPost)", "項目1", ini, "郵便番号");
    // Writing replaces the whole set: 項目2 and 項目3 from before must not come back as keys.
    core::WriteSortKeys(ini, "KAN_JireiIchiran", {{"所在", false}});
    EXPECT_EQ(core::ReadSortKeys(ini, "KAN_JireiIchiran"), (std::vector<SortKey>{{"所在", false}}));
    // Only the name was stored for this screen, and a missing direction reads as ascending.
    EXPECT_EQ(core::ReadSortKeys(ini, "FrmPost"), (std::vector<SortKey>{{"郵便番号", true}}));
}

// Entries are read by number, so A comes before B although B was written first, and the empty
// number 2 is skipped. 降順 gives descending, while an unknown word such as 逆 counts as ascending.
TEST(SortKeys, ReadsGapsAndUnknownDirections) {
    testing_support::TempDir dir;
    const std::string ini = dir.file("QvSystem.ini");
    EXPECT_TRUE(core::ReadSortKeys(ini, "X").empty());  // no file
    QvGlobal::WriteIni("Sort(X)", "項目3", ini, "B");
    QvGlobal::WriteIni("Sort(X)", "ソート順3", ini, "逆");
    QvGlobal::WriteIni("Sort(X)", "項目1", ini, "A");
    QvGlobal::WriteIni("Sort(X)", "ソート順1", ini, "降順");
    EXPECT_EQ(core::ReadSortKeys(ini, "X"), (std::vector<SortKey>{{"A", false}, {"B", true}}));
}
