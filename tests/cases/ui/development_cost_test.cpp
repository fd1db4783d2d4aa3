// The development card's cost arithmetic on values: the worked example, standardisation below 100,
// three significant figures, and the odd inputs (no area, no ratio, no depreciation, amounts only
// after standardisation, the hidden third incidental item).
#include <gtest/gtest.h>

#include "cases/development/development_cost.h"

namespace {

using cases::DevelopmentCost;

// A = 10000, E = 60, P = 20000, T = 105, S = 0, D1 = 5, one direct item of 30,000,000, J1 = 105.
DevelopmentCost workedExample() {
    DevelopmentCost v;
    v.n1[8] = 10000;
    v.n1[13] = 60;
    v.n1[30] = 20000;
    v.n1[31] = 105;
    v.n4[0] = 5;
    // At 100 the depreciation factor leaves the price whole, so n4[15] differs from n4[13] only by
    // rounding. At the default of 0 the price would be 0.
    v.n4[14] = 100;
    v.n5[3] = 105;
    v.cell[0][1][0] = 30'000'000;
    return v;
}

TEST(DevelopmentCost, WorkedExample) {
    DevelopmentCost v = workedExample();
    cases::CalcZouseiCost(v);
    EXPECT_EQ(v.n1[33], 21000);
    EXPECT_EQ(v.n4[3], 5);
    EXPECT_EQ(v.cell[0][1][1], 31'500'000);
    EXPECT_EQ(v.cell[0][13][0], 30'000'000);
    EXPECT_EQ(v.cell[0][13][1], 31'500'000);
    // Row 14 is the total of row 13 spread over the area: 30,000,000 / 10,000 = 3000 before
    // standardisation and 3150 after it.
    EXPECT_EQ(v.cell[0][14][0], 3000);
    EXPECT_EQ(v.cell[0][14][1], 3150);
    EXPECT_EQ(v.cell[1][13][0], 3000);
    EXPECT_EQ(v.cell[1][13][1], 3150);
    EXPECT_EQ(v.n5[0], 20000);
    EXPECT_EQ(v.n5[1], 100.0);
    EXPECT_EQ(v.n5[4], 21000);
    EXPECT_EQ(v.n5[5], 3000);
    // 100 / 1.05 = 95.238, kept to one decimal.
    EXPECT_DOUBLE_EQ(v.n5[6], 95.2);
    // Section 5 divides by the rounded 95.2, so 3000 / 0.952 = 3151.26 gives 3151, one more than
    // the 3150 in the cells, which are multiplied by 1.05. The two figures are meant to differ.
    EXPECT_EQ(v.n5[9], 3151);
    EXPECT_EQ(v.n5[14], 0);
    EXPECT_EQ(v.n5[15], 60);
    // Land and cost together over the ratio: (21000 + 3151) / 0.60 = 40251.67, rounded to a whole
    // number.
    EXPECT_EQ(v.n5[16], 40252);
    EXPECT_EQ(v.n4[8], 21000);
    EXPECT_EQ(v.n4[9], 3151);
    EXPECT_EQ(v.n4[11], 24151);
    EXPECT_EQ(v.n4[12], 60);
    EXPECT_EQ(v.n4[13], 40252);
    // Three significant figures of 40252.
    EXPECT_EQ(v.n4[15], 40300);
}

TEST(DevelopmentCost, NegativeStandardisationGivesFactorBelowOne) {
    DevelopmentCost v = workedExample();
    v.n4[0] = -3;
    v.cell[0][1][0] = 1000;
    cases::CalcZouseiCost(v);
    EXPECT_EQ(v.cell[0][1][1], 970);  // K = 0.970
    // The reciprocal runs the other way for a negative rate: 100 / 0.97 = 103.09, so the figure
    // passes 100.
    EXPECT_DOUBLE_EQ(v.n5[6], 103.1);
}

TEST(DevelopmentCost, PriceKeepsThreeFiguresFromOneThousand) {
    // ④ = 9876 over a ratio of 100 % and 10 % depreciation left: 987.6 -> 988.
    DevelopmentCost v;
    v.n1[13] = 100;
    v.n1[30] = 9876;
    v.n4[14] = 10;
    cases::CalcZouseiCost(v);
    EXPECT_EQ(v.n4[13], 9876);
    EXPECT_EQ(v.n4[15], 988);
    // The second run works on the same object, results of the first included; only the
    // depreciation changes, and 9876 now loses its last digit.
    v.n4[14] = 100;
    cases::CalcZouseiCost(v);
    EXPECT_EQ(v.n4[15], 9880);
}

TEST(DevelopmentCost, OddInputs) {
    struct Case {
        const char* what;
        // Plain function pointers suffice because the lambdas capture nothing; a case that needs
        // outside data would not convert.
        void (*change)(DevelopmentCost&);
        void (*check)(const DevelopmentCost&);
    };
    const Case cases_[] = {
        {"no area: per-㎡ rows and costs 0, raw land flows on",
         [](DevelopmentCost& v) { v.n1[8] = 0; },
         [](const DevelopmentCost& v) {
             EXPECT_EQ(v.cell[0][14][0], 0);
             EXPECT_EQ(v.cell[0][14][1], 0);
             EXPECT_EQ(v.cell[1][13][0], 0);
             EXPECT_EQ(v.n4[9], 0);
             EXPECT_EQ(v.n4[10], 0);
             EXPECT_EQ(v.n4[8], 21000);
             // With the cost at 0, the total is the raw land figure alone.
             EXPECT_EQ(v.n4[11], 21000);
         }},
        {"no ratio: replacement cost 0, section 5 divides by 1",
         [](DevelopmentCost& v) { v.n1[13] = 0; },
         [](const DevelopmentCost& v) {
             EXPECT_EQ(v.n4[13], 0);
             EXPECT_EQ(v.n4[15], 0);
             // 21000 + 3151 stays undivided here, while the replacement cost in n4[13] drops to 0
             // for the same input.
             EXPECT_EQ(v.n5[16], 24151);
         }},
        {"no depreciation factor: price 0",
         [](DevelopmentCost& v) { v.n4[14] = 0; },
         [](const DevelopmentCost& v) {
             EXPECT_EQ(v.n4[13], 40252);
             EXPECT_EQ(v.n4[15], 0);
         }},
        {"J1 0 counts as no adjustment, T 0 zeroes the corrected raw price",
         [](DevelopmentCost& v) {
             v.n5[3] = 0;
             v.n1[31] = 0;
         },
         [](const DevelopmentCost& v) {
             // n5[4] depends on J1 and n1[33] on T, so the two zeros act separately: one leaves
             // 20000 as it is, the other wipes it out.
             EXPECT_EQ(v.n5[4], 20000);
             EXPECT_EQ(v.n1[33], 0);
         }},
        {"a row with only an amount after standardisation counts in column 3 only",
         [](DevelopmentCost& v) { v.cell[0][2][1] = 500'000; },
         [](const DevelopmentCost& v) {
             EXPECT_EQ(v.cell[0][13][0], 30'000'000);
             // 31,500,000 from the direct item plus the 500,000 typed straight into the later
             // column, which the calculation must not overwrite with 0.
             EXPECT_EQ(v.cell[0][13][1], 32'000'000);
             EXPECT_EQ(v.cell[0][2][1], 500'000);
         }},
        {"the third incidental item takes no part",
         [](DevelopmentCost& v) {
             v.n4[6] = 40;
             v.cell[2][1][0] = 1'000'000;
         },
         [](const DevelopmentCost& v) {
             EXPECT_EQ(v.n4[7], 0);
             // The rate of 40 in n4[6] is ignored, so the amount passes through unchanged; it
             // still counts per ㎡ as 1,000,000 / 10,000 = 100.
             EXPECT_EQ(v.cell[2][1][1], 1'000'000);
             EXPECT_EQ(v.cell[2][9][0], 100);
             EXPECT_EQ(v.n5[11], 100);
             EXPECT_EQ(v.n5[14], 100);
         }},
        {"a circumstance correction divides the raw price",
         [](DevelopmentCost& v) { v.n1[32] = 5; },
         [](const DevelopmentCost& v) {
             EXPECT_EQ(v.n1[33], 20000);  // 20000 x 1.05 / 1.05
             EXPECT_DOUBLE_EQ(v.n5[1], 105.0);
             EXPECT_EQ(v.n5[4], 20000);
         }},
    };
    for (const Case& c : cases_) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new worked example, so changes do not leak from one case to the
        // next.
        DevelopmentCost v = workedExample();
        c.change(v);
        cases::CalcZouseiCost(v);
        c.check(v);
    }
}

TEST(DevelopmentCost, EffectiveRatio) {
    EXPECT_DOUBLE_EQ(cases::EffectiveLandRatio(10000, 6000), 60.0);
    // 2000 / 3000 is 66.67 %, kept to one decimal. A zero on either side gives 0, which also
    // avoids dividing by an empty area.
    EXPECT_DOUBLE_EQ(cases::EffectiveLandRatio(3000, 2000), 66.7);
    EXPECT_EQ(cases::EffectiveLandRatio(0, 2000), 0);
    EXPECT_EQ(cases::EffectiveLandRatio(3000, 0), 0);
}

}  // namespace
