// Page 3's arithmetic: the three cost rows, the effective-site ratio, the regional subtotals and
// their product, the two replacement-cost rules, maturity, and a regional factor of -100 % and below.
#include <gtest/gtest.h>

#include "core/common/file_settings.h"
#include "sheets/cost_arithmetic.h"

namespace {

using Grid = std::array<sheets::CostGridRow, sheets::CostGridRows>;

struct CostGridRowInit {
    const char* condition = nullptr;
    double difference = 0;
};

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

// A subtotal of −100 % makes the regional factor 0: slot 62 counts that factor as no correction
// ((17) = (28)); the other rule's product is 0 and leaves no replacement cost, and the page says why.
// Below −100 % the factor would turn the price negative: no replacement cost under either rule.
TEST_F(CostArithmetic, RegionalFactorOfMinusHundred) {
    Grid grid{};
    grid[0] = {"その他", "", -100.0};
    for (bool rule : {true, false}) {
        SCOPED_TRACE(rule ? "slot 62" : "free");
        auto v = fresh();
        v.n[2] = 50'000;
        v.n[17] = 12'345;  // from an earlier calculation
        v.n[19] = 12'300;
        const auto r = sheets::KEISAN_SO_05_1(v, grid, rule);
        EXPECT_EQ(r.regionalFactorUnusable, !rule);
        EXPECT_DOUBLE_EQ(v.n[25], -100.0);
        EXPECT_DOUBLE_EQ(v.n[26], 0.0);
        EXPECT_EQ(v.n[17], rule ? 50'000 : 0);
    }
    grid[0].difference = -120.0;
    for (bool rule : {true, false}) {
        auto v = fresh();
        v.n[2] = 50'000;
        EXPECT_TRUE(sheets::KEISAN_SO_05_1(v, grid, rule).regionalFactorUnusable);
        EXPECT_EQ(v.n[17], 0);
        EXPECT_EQ(v.n[19], 0);
    }
}


// Page 3 of the large-factory report: the same arithmetic on the large-factory column (積算価格 kind 9,
// column 1), with that page's own cases.
TEST_F(CostArithmetic, LargeFactoryCostPageCases) {
    core::fileSettings().RoundingRules.Flags[9] = 1;  // the cost price to three figures
    struct Row {
        const char* what;
        std::array<std::pair<int, double>, 6> in;  // box, value (box 0: unused)
        std::array<CostGridRowInit, 3> grid;
        bool dividedPriceRule;
        std::array<std::pair<int, double>, 5> out;
    } rows[] = {
        // a new land: every factor 100, no price
        {"new land", {}, {}, true, {{{26, 100}, {16, 100}, {5, 0}, {17, 0}, {19, 0}}}},
        // correction boxes holding 0 are no correction
        {"zero corrections", {{{2, 10000}, {3, 0}, {4, 0}}}, {}, true, {{{5, 10000}}}},
        // an effective-lot ratio of 0 divides by 100 %
        {"ratio 0", {{{2, 10000}, {6, 2000}, {10, 500}, {27, 0}}}, {}, true, {{{28, 12500}}}},
        // rows of rate 0, an empty condition and another word add nothing
        {"rows that add nothing", {},
         {{{"街路", 0}, {"", 4.0}, {"交通", 3.0}}}, true, {{{21, 0}, {22, 0}, {26, 100}}}},
        // two rows of one condition add up
        {"same condition", {}, {{{"街路", 2.5}, {"街路", -1.0}}}, true, {{{21, 1.5}}}},
        // 街路 +5.0, 環境 −3.0: 101.85 → 101.9; 50,000 x 100 / 101.9 = 49,068
        {"worked, slot 62", {{{2, 50000}}}, {{{"街路", 5.0}, {"環境", -3.0}}}, true,
         {{{26, 101.9}, {16, 101.9}, {28, 50000}, {17, 49068}}}},
        // the other rule: 50,000 / 1.0185 = 49,092
        {"worked, free", {{{2, 50000}}}, {{{"街路", 5.0}, {"環境", -3.0}}}, false, {{{17, 49092}}}},
        // 熟成度修正 0 leaves [17] as it is before the price rounding: 49,068 → 49,100
        {"maturity 0", {{{2, 50000}, {18, 0}}}, {{{"街路", 5.0}, {"環境", -3.0}}}, true,
         {{{17, 49068}, {19, 49100}}}},
        // A total of −100 % makes the factor 0: with slot 62 it counts as 1 ([17] = [28]); with the
        // other setting [17] = 0.
        {"minus 100, slot 62", {{{2, 50000}}}, {{{"街路", -100.0}}}, true, {{{26, 0}, {17, 50000}, {19, 50000}}}},
        {"minus 100, free", {{{2, 50000}}}, {{{"街路", -100.0}}}, false, {{{17, 0}, {19, 0}}}},
        // Below −100 % no replacement cost under either setting.
        {"minus 150, slot 62", {{{2, 50000}}}, {{{"街路", -150.0}}}, true, {{{26, -50}, {17, 0}, {19, 0}}}},
    };
    for (const Row& r : rows) {
        auto v = fresh();
        for (auto [box, x] : r.in)
            if (box) v.n[box] = x;
        Grid grid{};
        for (std::size_t i = 0; i < r.grid.size(); ++i) {
            if (r.grid[i].condition) grid[i] = {r.grid[i].condition, "", r.grid[i].difference};
        }
        sheets::KEISAN_SO_05_1(v, grid, r.dividedPriceRule, 9, 1);
        for (auto [box, x] : r.out)
            if (box) {
                EXPECT_DOUBLE_EQ(v.n[box], x) << r.what << " box " << box;
            }
    }
}

}  // namespace
