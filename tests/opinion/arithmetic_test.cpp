// The worksheet's arithmetic without a grid: roundings, the combination of the location
// differentials (one rule for the row, the breakdown dialog and the comparison sheet) and the
// -100 rule.
#include <gtest/gtest.h>

#include "opinion/worksheet_arithmetic.h"

using namespace opinion;

TEST(OpinionArithmetic, LocationCorrectionByMethod) {
    const double row[5] = {5, 0, -3, 0, 2};
    const double breakdown[5] = {2.5, 0, -3, 0, 0};
    struct Case {
        const char* method;
        const double* d;
        double want;
    } cases[] = {{"相乗小数点1位", row, 103.9},      {"総和整数", row, 104},         {"相乗小数点1位", breakdown, 99.4},
                 {"相乗整数", breakdown, 99},        {"総和小数点1位", breakdown, 99.5}, {"総和整数", breakdown, 99.5}};
    for (const auto& c : cases) {
        auto l = LocationCorrection(CombinationOf(c.method), c.d, 5);
        ASSERT_TRUE(l) << c.method;
        EXPECT_DOUBLE_EQ(*l, c.want) << c.method;
    }
    EXPECT_FALSE(LocationCorrection(CombinationOf("和"), row, 5));
}

TEST(OpinionArithmetic, OpinionPriceRoundings) {
    EXPECT_DOUBLE_EQ(RoundFirstOpinionPrice(210.5 * 100 / 98 * 1.023, 0), 220.0);
    EXPECT_DOUBLE_EQ(RoundFirstOpinionPrice(12.3, 2), 12);
    EXPECT_DOUBLE_EQ(RoundOpinionPrice(228.58, 1), 228.6);
    EXPECT_DOUBLE_EQ(RoundExpectedSale(123.456 * 1.1, 1), 136);
}

TEST(OpinionArithmetic, MinusHundredCorrectsThePriceAwayAndNothingDividesByIt) {
    // A street differential of -100 multiplies the correction to 0: the second price is 0, not the base.
    const double d[5] = {-100, 0, 0, 0, 0};
    auto l = LocationCorrection(Combination::Product1, d, 5);
    ASSERT_TRUE(l);
    EXPECT_DOUBLE_EQ(*l, 0);
    EXPECT_DOUBLE_EQ(SecondOpinionPrice(200, *l, 2), 0);
    // The environment differential solved back over a -100 among the others has no value.
    EXPECT_FALSE(EnvironmentDifferential(Combination::Product1, 105, {-100, 0, 0, 0}));
    auto env = EnvironmentDifferential(Combination::Product1, 105, {5, 0, 0, 0});
    ASSERT_TRUE(env);
    EXPECT_DOUBLE_EQ(*env, 0.0);
    EXPECT_DOUBLE_EQ(*EnvironmentDifferential(Combination::Sum1, 105, {5, -2, 0, 0}), 2.0);
}
