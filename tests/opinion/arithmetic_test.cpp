// The worksheet's arithmetic without a grid: roundings, the combination of the location
// differentials (one rule for the row, the breakdown dialog and the comparison sheet) and the
// -100 rule.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <random>

#include "opinion/older_worksheets.h"
#include "opinion/worksheet_arithmetic.h"
#include "opinion/worksheet_columns.h"
#include "platform/forms/grid.h"

using namespace opinion;

TEST(OpinionArithmetic, LocationCorrectionByMethod) {
    const double row[5] = {5, 0, -3, 0, 2};
    const double breakdown[5] = {2.5, 0, -3, 0, 0};
    struct Case {
        const char* method;
        const double* d;
        double want;
    } cases[] = {{"相乗小数点1位", row, 103.9},      {"総和整数", row, 104},         {"相乗小数点1位", breakdown, 99.4},
                 {"相乗整数", breakdown, 99},        {"総和小数点1位", breakdown, 99.5}, {"総和整数", breakdown, 100}};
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

// 上3桁四捨五入(千円単位): the expected sale in whole thousand yen, at most three significant figures;
// the opinion price's 上３桁 keeps three figures of the yen value instead.
TEST(OpinionArithmetic, ExpectedSaleRoundings) {
    struct Case { double price; int option7; double want; };
    const Case cases[] = {
        {12.5 * 1.1, 1, 14},     {1234.5, 1, 1230},   {999.5, 1, 1000},  {0.4, 1, 0},
        {12.5 * 1.1, 0, 13.8},   {12.5 * 1.1, 2, 14}, {1234.56, 0, 1234.6}, {1234.5, 2, 1235},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(RoundExpectedSale(c.price, c.option7), c.want) << c.price << " " << c.option7;
    EXPECT_DOUBLE_EQ(RoundOpinionPrice(12.5 * 1.1, 0), 13.8);
}

TEST(OpinionArithmetic, MinusHundredAndNothingDividesByIt) {
    // A street differential of -100 multiplies the correction to 0 (which the row then takes as 100);
    // a correction below 0 gives no price.
    const double d[5] = {-100, 0, 0, 0, 0};
    auto l = LocationCorrection(Combination::Product1, d, 5);
    ASSERT_TRUE(l);
    EXPECT_DOUBLE_EQ(*l, 0);
    EXPECT_DOUBLE_EQ(SecondOpinionPrice(200, -5, 2), 0);
    // The environment differential solved back over a -100 among the others has no value.
    EXPECT_FALSE(EnvironmentDifferential(Combination::Product1, 105, {-100, 0, 0, 0}));
    auto env = EnvironmentDifferential(Combination::Product1, 105, {5, 0, 0, 0});
    ASSERT_TRUE(env);
    EXPECT_DOUBLE_EQ(*env, 0.0);
    EXPECT_DOUBLE_EQ(*EnvironmentDifferential(Combination::Sum1, 105, {5, -2, 0, 0}), 2.0);
}

// The walk's shortcut for what a numeric cell keeps of a written number must be what the grid
// makes of the number's text, wherever it answers: on random values of every size it covers, on
// the rounding edges (k + 0.5 and its neighbours) and on numbers with more than ten digits.
TEST(OpinionArithmetic, TheStoredNumberShortcutAgreesWithTheGrid) {
    std::mt19937_64 rnd(20250101);
    std::uniform_real_distribution<double> unit(-1, 1);
    long answered = 0, asked = 0;
    for (int places = 0; places <= 4; ++places) {
        const double scale = std::pow(10.0, places);
        for (int i = 0; i < 60000; ++i) {
            double v;
            switch (i % 4) {
            case 0: v = unit(rnd) * std::pow(10.0, static_cast<int>(rnd() % 7)); break;
            case 1: v = (std::floor(unit(rnd) * 1e5) + 0.5) / scale; break;                // on an edge
            case 2: v = std::nextafter((std::floor(unit(rnd) * 1e5) + 0.5) / scale, 0.0); break;
            default: v = std::round(unit(rnd) * 1e12) / 1e6; break;                           // twelve digits
            }
            double out = 0;
            asked += i % 4 == 0;
            if (!FastStoredNumber(v, places, out)) continue;
            answered += i % 4 == 0;
            const std::string text = forms::Grid::normaliseAs(forms::CellTypeFloat, places, NumberText(v));
            ASSERT_EQ(out, CellNumber(text)) << std::setprecision(17) << v << " places " << places << " text " << text;
        }
    }
    EXPECT_GT(answered, asked * 9 / 10);  // away from the edges the shortcut answers nearly always
}
