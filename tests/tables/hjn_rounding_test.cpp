// The rounding of differentials and the condition names: tables of worked cases.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/context.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/headless.h"
#include "support/temp_dir.h"
#include "tables/hjn_rounding.h"

namespace {

// Checks three free-standing helpers against worked values: the rounding of differentials, the
// lookup of condition names and item masters, and the choice of the set name in force. The
// rounding runs from a table of cases, then separately for the omitted mode and for significant
// digits. The later tests work through the process-wide context, so they reset it before and after
// setting folders, or one test's folders would reach the next.
TEST(RoundHasu, WorkedCases) {
    struct Case {
        const char* what;
        double value;
        // Position of the last digit kept: -2 means two decimals, 0 units, 1 tens, 2 hundreds.
        int digits;
        // Mode 1 adds 0.9 at the kept position and truncates: 1234 at tens is 123.4 + 0.9 = 124.3,
        // so 1240. Mode 3 gives multiples of five but not the nearest one: 17 becomes 20 although
        // 15 is closer, and 132 at tens becomes 100 although 150 is closer.
        int mode;
        double expected;
    } cases[] = {
        {"half up at one decimal, negative", -3.456, -1, 2, -3.5},
        {"truncation at one decimal", 7.25, -1, 0, 7.2},
        {"the product 100.49999999999999 is read as 100.5", 1.005, -2, 2, 1.01},
        {"truncation works on 28.999999999999996", 0.29, -2, 0, 0.28},
        {"truncation of a ratio", -4.7619047619, 0, 0, -4},
        {"round up adds 0.9: 2.05 stays", 2.05, 0, 1, 2},
        {"round up adds 0.9: 2.1 goes up", 2.1, 0, 1, 3},
        {"round up at tens", 1234, 1, 1, 1240},
        {"half up at hundreds", 1250, 2, 2, 1300},
        {"mode 3 at units: 12", 12, 0, 3, 10},
        {"mode 3 at units: 14", 14, 0, 3, 15},
        {"mode 3 at units: 17", 17, 0, 3, 20},
        {"mode 3 at units: -17", -17, 0, 3, -20},
        {"mode 3: 12.5 ties to 12", 12.5, 0, 3, 10},
        {"mode 3: 13.5 ties to 14", 13.5, 0, 3, 15},
        {"mode 3: 9.6", 9.6, 0, 3, 10},
        {"mode 3, one decimal: 2.37", 2.37, -1, 3, 2},
        {"mode 3, one decimal: 2.45", 2.45, -1, 3, 2.5},
        {"mode 3, one decimal: 2.71", 2.71, -1, 3, 3},
        {"mode 3, two decimals: steps of 0.5", 2.73, -2, 3, 3},
        {"mode 3 at tens: 132", 132, 1, 3, 100},
        {"mode 3 at tens: 152", 152, 1, 3, 150},
        {"mode 3 at tens: 172", 172, 1, 3, 200},
        {"a stored 端数処理 of 0 gives mode -1: 0", 12.3, 0, -1, 0},
        {"any other mode: 0", 12.3, 0, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // RoundHasu can write to its digits argument, so it gets a copy; without a
        // significant-digit count the copy must come back unchanged.
        int digits = c.digits;
        EXPECT_DOUBLE_EQ(T_sisan::RoundHasu(c.value, digits, c.mode), c.expected);
        EXPECT_EQ(digits, c.digits);
    }
    int digits = 0;
    EXPECT_DOUBLE_EQ(T_sisan::RoundHasu(4.5, digits), 5) << "an omitted mode rounds half up";
    // Significant digits: the digit position is handed back; small values are left alone.
    digits = 0;
    // Two significant digits of a five-digit number leave 5 - 2 = 3 positions to drop, so 12345 is
    // cut at thousands.
    EXPECT_DOUBLE_EQ(T_sisan::RoundHasu(12345, digits, 0, 2), 12000);
    EXPECT_EQ(digits, 3);
    digits = -7;
    EXPECT_DOUBLE_EQ(T_sisan::RoundHasu(56.78, digits, 0, 2), 56.78);
    EXPECT_EQ(digits, -7);
}

TEST(ConditionNames, NumbersRowsAndMasters) {
    const char* names[] = {"街路条件", "交通条件", "環境条件", "行政条件", "画地条件", "その他条件"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(T_sisan::GetJoukenNo(names[i]), i + 1);
    EXPECT_EQ(T_sisan::GetJoukenNo("街路"), 0);
    EXPECT_EQ(T_sisan::GetJoukenNo(""), 0);

    forms::HeadlessUi ui;
    forms::Form f("F");
    forms::Grid g(f, "vaSpread1");
    g.setMaxCols(2);
    g.setMaxRows(12);
    g.SetText(1, 1, "街路");  // rows 1 and 2 are never read
    g.SetText(1, 2, "環境");
    g.SetText(1, 4, "交通接近");
    g.SetText(1, 9, "その他");
    EXPECT_EQ(T_sisan::GetJoukenOfRow(g, 1), "");
    EXPECT_EQ(T_sisan::GetJoukenOfRow(g, 3), "");
    // A row without its own heading takes the nearest one above: row 8 goes back to row 4, row 12
    // to row 9. The short heading is turned into the full condition name.
    EXPECT_EQ(T_sisan::GetJoukenOfRow(g, 4), "交通条件");
    EXPECT_EQ(T_sisan::GetJoukenOfRow(g, 8), "交通条件");
    EXPECT_EQ(T_sisan::GetJoukenOfRow(g, 12), "その他条件");

    core::resetContext();
    core::folders().MasterFolder = "/m";
    core::folders().UnifiedCodeFolder = "/c";
    EXPECT_EQ(T_sisan::GetItemMasterPath("道路の種別"), "/c/CODE_010.MDB");
    EXPECT_EQ(T_sisan::GetItemMasterPath("上水道"), "/m/mst_004.MDB");
    EXPECT_EQ(T_sisan::GetItemMasterPath("高低差"), "/m/mst_043.MDB");
    EXPECT_EQ(T_sisan::GetItemMasterPath("公共岸壁"), "/m/mst_079.MDB");
    EXPECT_EQ(T_sisan::GetItemMasterPath("道路幅員"), "");
    core::resetContext();
}

TEST(SetHijunName, BaseFolderNeedsNoDatabase) {
    testing_support::TempDir dir;
    core::resetContext();
    auto& o = core::openFile();
    // The two spellings differ in case and in the trailing slash, yet must count as the same
    // folder.
    o.CurrentFileFolder = dir.str() + "/Kihon/";
    o.BaseDataFolder = dir.str() + "/KIHON";
    T_sisan::SetHijunName("");
    EXPECT_EQ(o.CurrentHijunName, "標準");
    // Another folder without settings: nothing in force.
    o.CurrentFileFolder = dir.str() + "/0001/";
    T_sisan::SetHijunName("12-1");
    EXPECT_EQ(o.CurrentHijunName, "");
    core::resetContext();
}

}  // namespace
