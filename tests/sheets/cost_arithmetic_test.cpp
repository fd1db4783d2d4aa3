// Page 3's arithmetic: the three cost rows, the effective-site ratio, the regional subtotals and
// their product, the two replacement-cost rules, maturity, and a regional factor of -100 %.
#include <gtest/gtest.h>

#include "core/common/file_settings.h"
#include "sheets/cost_arithmetic.h"

namespace {

using Grid = std::array<sheets::CostGridRow, sheets::CostGridRows>;

class CostArithmetic : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetFileSettings();
        core::fileSettings().RoundingRules.Flags[3] = 1;  // cost price to three figures
    }
    void TearDown() override { core::resetFileSettings(); }

    // A new land: every factor box at 100.
    static sheets::CostNumbers fresh() {
        sheets::CostNumbers v;
        for (int k : {3, 4, 7, 8, 11, 12, 16, 18, 27}) v.n[k] = 100;
        return v;
    }
};

TEST_F(CostArithmetic, NewLandGivesNeutralFactorAndNoPrice) {
    auto v = fresh();
    Grid grid{};
    for (bool rule : {true, false}) {
        const auto r = sheets::KEISAN_SO_05_1(v, grid, rule);
        EXPECT_FALSE(r.regionalFactorUnusable);
        EXPECT_DOUBLE_EQ(v.n[26], 100.0);
        EXPECT_DOUBLE_EQ(v.n[16], 100.0);
        EXPECT_EQ(v.n[19], 0);
    }
}

TEST_F(CostArithmetic, ZeroFactorsAreNeutral) {
    sheets::CostNumbers v;  // every factor box 0
    v.n[2] = 30'000;
    v.n[6] = 12'000;
    v.n[10] = 3'000;
    sheets::KEISAN_SO_05_1(v, Grid{}, true);
    EXPECT_EQ(v.n[5], 30'000);
    EXPECT_EQ(v.n[9], 12'000);
    EXPECT_EQ(v.n[13], 3'000);
    EXPECT_EQ(v.n[28], 45'000);  // effective-site ratio 0 divides by 100 %
    EXPECT_EQ(v.n[17], 45'000);
    EXPECT_EQ(v.n[19], 45'000);  // maturity 0 counts as 100
}

TEST_F(CostArithmetic, CostRowsAndEffectiveSiteRatio) {
    auto v = fresh();
    v.n[2] = 30'000;
    v.n[3] = 105;   // 30,000 / 1.05 = 28,571.4
    v.n[4] = 102;   // x 1.02 = 29,142.9
    v.n[6] = 12'000;
    v.n[10] = 3'000;
    v.n[27] = 80;
    sheets::KEISAN_SO_05_1(v, Grid{}, false);
    EXPECT_EQ(v.n[5], 29'143);
    EXPECT_EQ(v.n[28], 55'179);  // (29,143 + 12,000 + 3,000) / 0.8 = 55,178.75
    EXPECT_EQ(v.n[17], 55'179);  // no regional factors: both rules give the divided price
}

TEST_F(CostArithmetic, RegionalSubtotalsAndTheTwoRules) {
    Grid grid{};
    grid[0] = {"街路", "幅員", 5.0};
    grid[1] = {"環境", "", -3.0};
    grid[2] = {"交通・接近", "", 7.0};  // not one of the five words: counts for nothing
    grid[3] = {"", "", 9.0};
    for (bool rule : {true, false}) {
        auto v = fresh();
        v.n[2] = 100'000;
        sheets::KEISAN_SO_05_1(v, grid, rule);
        EXPECT_DOUBLE_EQ(v.n[21], 5.0);
        EXPECT_DOUBLE_EQ(v.n[22], 0.0);
        EXPECT_DOUBLE_EQ(v.n[23], -3.0);
        EXPECT_DOUBLE_EQ(v.n[26], 101.9);  // 100 x 1.05 x 0.97 = 101.85
        EXPECT_DOUBLE_EQ(v.n[16], 101.9);
        // rule 62: 100,000 x 100 / 101.9 = 98,135.4; free: 100,000 / 1.0185 = 98,183.6
        EXPECT_EQ(v.n[17], rule ? 98'135 : 98'184);
        EXPECT_EQ(v.n[19], rule ? 98'100 : 98'200);
    }
}

TEST_F(CostArithmetic, SameConditionRowsAddUp) {
    Grid grid{};
    grid[0] = {"街路", "", 2.5};
    grid[5] = {" 街路 ", "", -1.0};
    grid[6] = {"行政", "", 0.0};
    auto v = fresh();
    sheets::KEISAN_SO_05_1(v, grid, true);
    EXPECT_DOUBLE_EQ(v.n[21], 1.5);
    EXPECT_DOUBLE_EQ(v.n[24], 0.0);
}

TEST_F(CostArithmetic, TenAndMinusFiveAgreeUnderBothRules) {
    Grid grid{};
    grid[0] = {"街路", "", 10.0};
    grid[1] = {"交通接近", "", -5.0};
    for (bool rule : {true, false}) {
        auto v = fresh();
        v.n[2] = 104'500;
        sheets::KEISAN_SO_05_1(v, grid, rule);
        EXPECT_DOUBLE_EQ(v.n[26], 104.5);
        EXPECT_EQ(v.n[17], 100'000);
    }
}

TEST_F(CostArithmetic, MaturityCorrection) {
    auto v = fresh();
    v.n[2] = 50'000;
    v.n[18] = 90;
    sheets::KEISAN_SO_05_1(v, Grid{}, true);
    EXPECT_EQ(v.n[17], 50'000);
    EXPECT_EQ(v.n[19], 45'000);
}

TEST_F(CostArithmetic, RegionalFactorOfMinusHundredGivesNoPrice) {
    Grid grid{};
    grid[0] = {"その他", "", -100.0};
    for (bool rule : {true, false}) {
        auto v = fresh();
        v.n[2] = 50'000;
        v.n[17] = 12'345;  // from an earlier calculation
        v.n[19] = 12'300;
        const auto r = sheets::KEISAN_SO_05_1(v, grid, rule);
        EXPECT_TRUE(r.regionalFactorUnusable);
        EXPECT_DOUBLE_EQ(v.n[25], -100.0);
        EXPECT_DOUBLE_EQ(v.n[26], 0.0);
        EXPECT_EQ(v.n[17], 0);  // not the undivided 50,000 of a factor read as 100
        EXPECT_EQ(v.n[19], 0);
    }
    grid[0].difference = -120.0;  // below -100 would turn the price negative
    auto v = fresh();
    v.n[2] = 50'000;
    EXPECT_TRUE(sheets::KEISAN_SO_05_1(v, grid, false).regionalFactorUnusable);
    EXPECT_EQ(v.n[19], 0);
}

}  // namespace
