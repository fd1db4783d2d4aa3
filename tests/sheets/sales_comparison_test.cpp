// Page 1's arithmetic on plain values: the worked case, the slot rules and the averages.
#include <gtest/gtest.h>

#include "sheets/sales_comparison_arithmetic.h"

using sheets::SalesComparisonSlot;
using sheets::SalesSlotInput;

TEST(SalesComparisonArithmetic, WorkedCaseToTheYenAndToThreeFigures) {
    // 100,000 x 100/95 x 103.2/100 x 1 (no building-on-land correction) x 100/98 = 110,848.55 -> 110,849;
    // x 100/105 = 105,570.47 -> 105,570 (three figures: 106,000).
    const SalesSlotInput in{100000, 95, 103.2, 0, 98, 105};
    const auto yen = SalesComparisonSlot(in, true);
    EXPECT_TRUE(yen.computed);
    EXPECT_TRUE(yen.hyphen);
    EXPECT_EQ(yen.estimated, 110849);
    EXPECT_EQ(yen.trial, 105570);
    const auto three = SalesComparisonSlot(in, false);
    EXPECT_EQ(three.estimated, 110849);  // always whole yen
    EXPECT_EQ(three.trial, 106000);
}

TEST(SalesComparisonArithmetic, SlotRules) {
    // Price 0: an empty slot whatever its factors.
    const auto empty = SalesComparisonSlot({0, 90, 110, 95, 98, 105}, true);
    EXPECT_TRUE(empty.empty);
    EXPECT_EQ(empty.trial, 0);
    // Factors of 0 act as no correction; a regional differential of 0 is shown as 100.
    const auto zeros = SalesComparisonSlot({50000, 0, 0, 0, 0, 0}, true);
    EXPECT_EQ(zeros.estimated, 50000);
    EXPECT_EQ(zeros.trial, 50000);
    EXPECT_EQ(zeros.regionalShown, 100);
    EXPECT_TRUE(zeros.hyphen);
    // A box below 0 is a correction beyond -100 %: the slot has no price from there on.
    struct Beyond { SalesSlotInput in; double estimated; double trial; };
    for (const Beyond& c : {Beyond{{50000, -10, 100, 0, 100, 100}, 0, 0}, Beyond{{50000, 100, -5, 0, 100, 100}, 0, 0},
                            Beyond{{50000, 100, 100, 0, -20, 100}, 0, 0}, Beyond{{50000, 100, 100, 0, 100, -1}, 50000, 0}}) {
        const auto r = SalesComparisonSlot(c.in, true);
        EXPECT_TRUE(r.computed);
        EXPECT_EQ(r.estimated, c.estimated);
        EXPECT_EQ(r.trial, c.trial);
    }
    // A building-on-land correction present: no hyphen.
    EXPECT_FALSE(SalesComparisonSlot({50000, 100, 100, 90, 100, 100}, true).hyphen);
    // A price too large for the page's boxes is not computed (never a clamped figure).
    const auto huge = SalesComparisonSlot({999999999, 50, 100, 100, 100, 100}, true);
    EXPECT_FALSE(huge.computed);
    EXPECT_EQ(huge.estimated, 0);
    EXPECT_EQ(huge.trial, 0);
    const auto hugeTrial = SalesComparisonSlot({900000000, 100, 100, 100, 100, 50}, true);
    EXPECT_FALSE(hugeTrial.computed);
}

TEST(SalesComparisonArithmetic, AveragesCountOnlyTrialPricesThatAreNotZero) {
    EXPECT_EQ(sheets::SalesComparisonAverage({105570, 0, 98000, 0, 0}), 101785);
    EXPECT_EQ(sheets::SalesComparisonAverage({0, 0, 0, 0, 0}), 0);
    EXPECT_EQ(sheets::SalesComparisonAverage({1, 2, 0, 0, 0}), 2);  // 1.5 half up
    EXPECT_EQ(sheets::SalesComparisonCheckAverage({105570, 90000, 98000, 0, 0}, {true, false, true, true, false}), 101785);
    EXPECT_EQ(sheets::SalesComparisonCheckAverage({105570, 90000, 0, 0, 0}, {false, false, true, true, false}), 0);
    EXPECT_EQ(sheets::SalesComparisonCheckAverage({105570, 90000, 0, 0, 0}, {false, false, false, false, false}), 0);
}

TEST(SalesComparisonArithmetic, ImpliedRegionalDifferential) {
    EXPECT_EQ(*sheets::ImpliedRegionalDifferential(100000, 125000), 80.0);
    EXPECT_EQ(*sheets::ImpliedRegionalDifferential(110849, 105570), 105.0);
    EXPECT_FALSE(sheets::ImpliedRegionalDifferential(0, 125000));
    EXPECT_FALSE(sheets::ImpliedRegionalDifferential(100000, 0));
}
