// The income pages' arithmetic on the worked figures: page 2's direct and indirect chains and its
// implied regional factor, page 9's leasehold chain, and what each method leaves in the prices.
#include <gtest/gtest.h>

#include "core/common/file_settings.h"
#include "sheets/income_arithmetic.h"

namespace {

using sheets::IncomeMethod;

class IncomeArithmetic : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetFileSettings();
        auto& flags = core::fileSettings().RoundingRules.Flags;
        flags[4] = 1;  // unit price to three figures
        flags[6] = 1;  // total to the yen
    }
    void TearDown() override { core::resetFileSettings(); }

    static sheets::IncomeNumbers worked() {
        sheets::IncomeNumbers v;
        v.n[2] = 1'000'000;
        v.n[3] = 300'000;
        v.n[5] = 200'000;
        v.n[7] = 0.9;
        v.n[19] = 5.0;
        v.n[20] = 1.0;
        v.area = 200;
        return v;
    }
};

TEST_F(IncomeArithmetic, DirectMethodWorkedFigures) {
    auto v = worked();
    ASSERT_TRUE(sheets::KEISAN_SO_04_1(v, IncomeMethod::Direct, false));
    EXPECT_EQ(v.n[4], 700'000);
    EXPECT_EQ(v.n[6], 500'000);
    EXPECT_EQ(v.n[8], 450'000);
    EXPECT_EQ(v.n[9], 2'250);
    EXPECT_DOUBLE_EQ(v.n[21], 4.0);
    EXPECT_EQ(v.n[23], 11'250'000);
    EXPECT_EQ(v.n[22], 56'300);
}

TEST_F(IncomeArithmetic, BuildingIncomeAboveNetIncomeZeroesTheLandChain) {
    auto v = worked();
    v.n[5] = 800'000;
    sheets::KEISAN_SO_04_1(v, IncomeMethod::Direct, false);
    EXPECT_EQ(v.n[6], -100'000);  // shown as it is
    EXPECT_EQ(v.n[7], 0.9);       // α as typed
    EXPECT_EQ(v.n[8], 0);
    EXPECT_EQ(v.n[9], 0);
    EXPECT_EQ(v.n[22], 0);
    EXPECT_EQ(v.n[23], 0);
}

TEST_F(IncomeArithmetic, PricesByMethod) {
    struct Row {
        IncomeMethod method;
        double area, r, g;
        double n22, n23;
    } rows[] = {
        {IncomeMethod::Direct, 0, 5, 1, 0, 0},             // no area
        {IncomeMethod::Direct, 200, 3, 3, 0, 0},           // r - g = 0
        {IncomeMethod::NotComputable, 200, 5, 1, 0, 0},
        {IncomeMethod::None, 200, 5, 1, 777, 888},         // kept as loaded
        {IncomeMethod::Indirect, 200, 5, 1, 53'600, 888},  // N18 2,143 / 4 % to three figures; total kept
    };
    for (const auto& r : rows) {
        auto v = worked();
        v.area = r.area;
        v.n[19] = r.r;
        v.n[20] = r.g;
        v.n[22] = 777;
        v.n[23] = 888;
        v.n[11] = 2'000;
        v.n[12] = 0.9;
        v.n[14] = 105;   // 事情補正 divides by 1.05
        v.n[15] = 125;   // 時点修正
        sheets::KEISAN_SO_04_1(v, r.method, false);
        EXPECT_EQ(v.n[22], r.n22) << static_cast<int>(r.method);
        EXPECT_EQ(v.n[23], r.n23) << static_cast<int>(r.method);
    }
}

TEST_F(IncomeArithmetic, IndirectChainTreatsZeroFactorsAsNeutral) {
    sheets::IncomeNumbers v;
    v.n[11] = 2'000;
    v.n[12] = 0.9;
    sheets::KEISAN_SO_04_1(v, IncomeMethod::None, false);
    EXPECT_EQ(v.n[13], 1'800);
    EXPECT_EQ(v.n[18], 1'800);
    v.n[14] = 105;
    sheets::KEISAN_SO_04_1(v, IncomeMethod::None, false);
    EXPECT_EQ(v.n[18], 1'714);  // 1,800 / 1.05 = 1,714.28
}

TEST_F(IncomeArithmetic, TaxOfficeModeChangesNothing) {
    auto v = worked();
    v.n[4] = 123;
    v.n[22] = 456;
    EXPECT_FALSE(sheets::KEISAN_SO_04_1(v, IncomeMethod::Direct, true));
    EXPECT_EQ(v.n[4], 123);
    EXPECT_EQ(v.n[22], 456);
    sheets::ResidualNumbers r;
    r.n[24] = 789;
    EXPECT_FALSE(sheets::KEISAN_SO_12_1(r, IncomeMethod::NotComputable, true));
    EXPECT_EQ(r.n[24], 789);
}

TEST_F(IncomeArithmetic, ImpliedRegionalFactorOfPageTwo) {
    sheets::IncomeNumbers v;
    v.n[11] = 2'000;
    v.n[12] = 0.9;   // corrected case income 1,800
    v.n[17] = 120;   // the regional box itself takes no part
    v.n[18] = 2'000;
    const auto f = sheets::KEISAN_SO_04_2(v);
    ASSERT_TRUE(f);
    EXPECT_DOUBLE_EQ(*f, 90.0);
    EXPECT_EQ(sheets::impliedFactorCaption(*f), "地域格差＝90.0");
    v.n[18] = 0;
    EXPECT_FALSE(sheets::KEISAN_SO_04_2(v));
}

TEST_F(IncomeArithmetic, LandResidualDirectAndIndirectChains) {
    sheets::ResidualNumbers v;
    v.n[2] = 1'000'000;
    v.n[3] = 300'000;
    v.n[5] = 200'000;
    v.n[7] = 0.9;
    v.n[21] = 5.0;
    v.n[22] = 1.0;
    v.area = 200;
    v.n[11] = 1'000;
    v.n[12] = 1.0;
    v.n[14] = 100;
    v.n[15] = 100;  // the other four factors 0: neutral
    sheets::KEISAN_SO_12_1(v, IncomeMethod::Direct, false);
    EXPECT_EQ(v.n[8], 450'000);
    EXPECT_DOUBLE_EQ(v.n[23], 4.0);
    EXPECT_EQ(v.n[25], 11'250'000);
    EXPECT_EQ(v.n[24], 56'300);
    EXPECT_EQ(v.n[20], v.n[13]);
    v.n[18] = 80;  // a地域条件 divides the standard leasehold income
    sheets::KEISAN_SO_12_1(v, IncomeMethod::Direct, false);
    EXPECT_EQ(v.n[20], 1'250);
}

// 借地権の収益価格 (24 per ㎡, 25 total) by the method: worked out by the direct method (0 with an r − g
// or an area of 0), 0 when it cannot be computed, and as entered under the indirect method or none.
TEST_F(IncomeArithmetic, LandResidualPriceByTheMethod) {
    const struct {
        const char* what;
        IncomeMethod method;
        double rate, area;
        double unit, total;
    } rows[] = {
        // 1,000,000 ÷ 3 % to the yen; per ㎡ to three figures.
        {"直接法", IncomeMethod::Direct, 3, 100, 333'000, 33'333'333},
        {"直接法, r − g 0", IncomeMethod::Direct, 0, 100, 0, 0},
        {"直接法, area 0", IncomeMethod::Direct, 5, 0, 0, 0},
        {"算定不可能", IncomeMethod::NotComputable, 5, 100, 0, 0},
        {"間接法", IncomeMethod::Indirect, 5, 100, 11'111, 2'222'222},
        {"no method", IncomeMethod::None, 5, 100, 11'111, 2'222'222},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        sheets::ResidualNumbers v;
        v.n[2] = 1'000'000;
        v.n[7] = 1;
        v.n[21] = row.rate;
        v.area = row.area;
        v.n[24] = 11'111;  // as the user entered them
        v.n[25] = 2'222'222;
        sheets::KEISAN_SO_12_1(v, row.method, false);
        EXPECT_EQ(v.n[24], row.unit);
        EXPECT_EQ(v.n[25], row.total);
    }
}

TEST_F(IncomeArithmetic, LandResidualNegativeLeaseholdIncome) {
    sheets::ResidualNumbers v;
    v.n[2] = 100;
    v.n[5] = 500;
    v.n[7] = 0.9;
    v.n[21] = 5;
    v.area = 100;
    sheets::KEISAN_SO_12_1(v, IncomeMethod::Direct, false);
    EXPECT_EQ(v.n[6], -400);
    EXPECT_EQ(v.n[7], 0.9);  // α as typed
    EXPECT_EQ(v.n[8], 0);
    EXPECT_EQ(v.n[9], 0);
    EXPECT_EQ(v.n[24], 0);
    EXPECT_EQ(v.n[25], 0);
}

TEST_F(IncomeArithmetic, ImpliedRegionalFactorOfPageNine) {
    sheets::ResidualNumbers v;
    v.n[11] = 1'000;
    v.n[12] = 1.0;
    for (int k = 14; k <= 19; ++k) v.n[k] = 100;
    v.n[18] = 50;  // a地域条件 is what is being solved for
    v.n[20] = 1'250;
    const auto f = sheets::KEISAN_SO_12_2(v);
    ASSERT_TRUE(f);
    EXPECT_DOUBLE_EQ(*f, 80.0);
    v.n[18] = 100;
    sheets::KEISAN_SO_12_1(v, IncomeMethod::None, false);
    EXPECT_EQ(v.n[20], 1'000);  // the recalculation puts the computed figure back
}

}  // namespace

namespace {

// Page 2 of the large-factory report with the total to the yen (kind 12) and, for the price per ㎡
// (kind 10), either three figures or the yen.
struct FactoryIncomeRow {
    const char* what;
    std::array<std::pair<int, double>, 8> in;   // box, value (box 0: unused)
    double area;
    IncomeMethod method;
    bool threeFigures;                           // kind 10 to three figures
    std::array<std::pair<int, double>, 6> out;   // box, expected (box 0: unused)
};

void setFactoryRounding(bool threeFigures) {
    auto& rules = core::fileSettings().RoundingRules;
    rules.Flags[12] = 1;
    rules.Flags[10] = threeFigures ? 1 : 0;
    rules.Method[1][4] = "四捨五入";
    for (auto& d : rules.Digits[1][4]) d = 0;
}

}  // namespace

TEST_F(IncomeArithmetic, LargeFactoryIncomePageCases) {
    const FactoryIncomeRow rows[] = {
        // the worked figures: 60,000,000 − 10,000,000, × 0.95, ÷ 4.0 %, ÷ 50,000 ㎡
        {"worked, per ㎡ to the yen",
         {{{4, 100e6}, {5, 40e6}, {7, 10e6}, {20, 0.95}, {22, 5.0}, {23, 1.0}}},
         50000, IncomeMethod::Direct, false,
         {{{6, 60e6}, {8, 50e6}, {21, 47.5e6}, {18, 4.0}, {24, 1'187'500'000}, {19, 23750}}}},
        {"worked, per ㎡ to three figures",
         {{{4, 100e6}, {5, 40e6}, {7, 10e6}, {20, 0.95}, {22, 5.0}, {23, 1.0}}},
         50000, IncomeMethod::Direct, true,
         {{{24, 1'187'500'000}, {19, 23800}}}},
        // a negative land income: the corrected income 0, α as typed, no price
        {"negative land income",
         {{{4, 10e6}, {5, 5e6}, {7, 6e6}, {20, 0.95}, {22, 5.0}, {23, 1.0}, {24, 99}, {19, 99}}},
         50000, IncomeMethod::Direct, false,
         {{{8, -1e6}, {20, 0.95}, {21, 0}, {24, 0}, {19, 0}}}},
        // ｒ equal to ｇ: no cap rate, no price
        {"r equal to g",
         {{{4, 100e6}, {5, 40e6}, {20, 1}, {22, 3.0}, {23, 3.0}, {24, 99}, {19, 99}}},
         50000, IncomeMethod::Direct, false,
         {{{18, 0}, {24, 0}, {19, 0}}}},
        // no area: no total either
        {"area 0",
         {{{4, 100e6}, {5, 40e6}, {20, 1}, {22, 5.0}, {23, 1.0}, {24, 99}, {19, 99}}},
         0, IncomeMethod::Direct, false,
         {{{18, 4.0}, {24, 0}, {19, 0}}}},
        // factors of 0 in the indirect block are no correction
        {"indirect factors 0",
         {{{11, 1000}, {12, 0}, {13, 0}, {14, 0}, {16, 0}}},
         0, IncomeMethod::None, false,
         {{{15, 1000}, {17, 1000}}}},
        // 算定不可能: both prices 0
        {"not computable",
         {{{4, 100e6}, {5, 40e6}, {20, 1}, {22, 5.0}, {23, 1.0}, {24, 99}, {19, 99}}},
         50000, IncomeMethod::NotComputable, false,
         {{{24, 0}, {19, 0}}}},
        // no option chosen (算定方法 stored as 2): the stored prices stay
        {"no method",
         {{{4, 100e6}, {5, 40e6}, {20, 1}, {22, 5.0}, {23, 1.0}, {24, 123}, {19, 45}}},
         50000, IncomeMethod::None, false,
         {{{24, 123}, {19, 45}}}},
    };
    for (const FactoryIncomeRow& r : rows) {
        setFactoryRounding(r.threeFigures);
        sheets::FactoryIncomeNumbers v;
        for (auto [box, x] : r.in)
            if (box) v.n[box] = x;
        v.area = r.area;
        ASSERT_TRUE(sheets::KEISAN_SO_18_1(v, r.method, false)) << r.what;
        for (auto [box, x] : r.out)
            if (box) {
                EXPECT_DOUBLE_EQ(v.n[box], x) << r.what << " box " << box;
            }
    }
    // The tax-office workbook mode computes nothing: the master's copied figures stay as they are.
    setFactoryRounding(false);
    sheets::FactoryIncomeNumbers v;
    v.n[4] = 100e6;
    v.n[5] = 40e6;
    v.n[6] = 59'999'999.5;
    v.n[19] = 23'750.4;
    EXPECT_FALSE(sheets::KEISAN_SO_18_1(v, IncomeMethod::Direct, true));
    EXPECT_DOUBLE_EQ(v.n[6], 59'999'999.5);
    EXPECT_DOUBLE_EQ(v.n[19], 23'750.4);
}

TEST_F(IncomeArithmetic, LargeFactoryLandResidualCases) {
    struct Row {
        const char* what;
        std::array<std::pair<int, double>, 8> in;
        double area;
        IncomeMethod method;
        std::array<std::pair<int, double>, 6> out;
    } rows[] = {
        // the worked figures, the price per ㎡ to three figures: 3,325 → 3,330
        {"worked",
         {{{12, 10e6}, {13, 4e6}, {15, 2.5e6}, {17, 0.95}, {19, 5.5}, {20, 0.5}}},
         20000, IncomeMethod::Direct,
         {{{14, 6e6}, {16, 3.5e6}, {18, 3'325'000}, {21, 5.0}, {22, 66'500'000}, {11, 3330}}}},
        // a land share of −1: the corrected income 0, α as typed, no prices
        {"negative land share",
         {{{12, 10e6}, {13, 4e6}, {15, 6'000'001}, {17, 0.95}, {19, 5.5}, {20, 0.5}}},
         20000, IncomeMethod::Direct,
         {{{16, -1}, {17, 0.95}, {18, 0}, {22, 0}, {11, 0}}}},
        {"r equal to g",
         {{{12, 10e6}, {13, 4e6}, {15, 2.5e6}, {17, 0.95}, {19, 5.0}, {20, 5.0}}},
         20000, IncomeMethod::Direct,
         {{{21, 0}, {22, 0}, {11, 0}}}},
        {"area 0",
         {{{12, 10e6}, {13, 4e6}, {15, 2.5e6}, {17, 0.95}, {19, 5.5}, {20, 0.5}}},
         0, IncomeMethod::Direct,
         {{{21, 5.0}, {22, 0}, {11, 0}}}},
        {"not computable",
         {{{12, 10e6}, {17, 1}, {19, 5.5}, {22, 99}, {11, 99}}},
         20000, IncomeMethod::NotComputable,
         {{{22, 0}, {11, 0}}}},
        // no option chosen: the stored prices stay
        {"no method",
         {{{12, 10e6}, {17, 1}, {19, 5.5}, {22, 123}, {11, 45}}},
         20000, IncomeMethod::None,
         {{{22, 123}, {11, 45}}}},
    };
    auto& flags = core::fileSettings().RoundingRules.Flags;
    flags[12] = 1;   // the total to the yen
    flags[10] = 1;   // the price per ㎡ to three figures
    for (const Row& r : rows) {
        sheets::FactoryResidualNumbers v;
        for (auto [box, x] : r.in)
            if (box) v.n[box] = x;
        v.area = r.area;
        ASSERT_TRUE(sheets::KEISAN_SO_27_1(v, r.method, false)) << r.what;
        for (auto [box, x] : r.out)
            if (box) {
                EXPECT_DOUBLE_EQ(v.n[box], x) << r.what << " box " << box;
            }
    }
    // The tax-office workbook mode: no box is recomputed.
    sheets::FactoryResidualNumbers v;
    v.n[12] = 10e6;
    v.n[14] = 1;
    EXPECT_FALSE(sheets::KEISAN_SO_27_1(v, IncomeMethod::Direct, true));
    EXPECT_DOUBLE_EQ(v.n[14], 1);
}
