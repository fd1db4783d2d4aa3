// The one rule for a correction of -100 % or beyond: the corrected price is 0, never the uncorrected
// price, never a negative price; an empty rate box is no correction.
#include <gtest/gtest.h>

#include <limits>

#include "core/common/correction.h"

using core::CorrectedPrice;

TEST(CorrectedPrice, ChainsDivideAndMultiply) {
    // 100,000 x 100/90 x 102/100 x 100/105 = 107,936.5
    CorrectedPrice p(100000);
    p.divideBy(90).multiplyBy(102).divideBy(105);
    EXPECT_TRUE(p.defined());
    EXPECT_NEAR(p.value(), 107936.507936, 1e-5);
    EXPECT_EQ(p.rounded(), 107937);
    EXPECT_EQ(CorrectedPrice(-1234.5).rounded(), -1235);  // a negative price itself is rounded, mirrored
}

TEST(CorrectedPrice, ARateAtOrBelowZeroLeavesNoPrice) {
    struct Case { double rate; bool divides; };
    for (const Case& c : {Case{0, true}, Case{0, false}, Case{-50, true}, Case{-50, false},
                          Case{std::numeric_limits<double>::quiet_NaN(), true}}) {
        CorrectedPrice p(250000);
        if (c.divides) p.divideBy(c.rate).multiplyBy(105);
        else p.multiplyBy(c.rate).divideBy(95);
        EXPECT_FALSE(p.defined()) << c.rate;
        EXPECT_EQ(p.value(), 0) << c.rate;
        EXPECT_EQ(p.rounded(), 0) << c.rate;
    }
    EXPECT_FALSE(core::CorrectionUsable(0));
    EXPECT_FALSE(core::CorrectionUsable(-0.1));
    EXPECT_TRUE(core::CorrectionUsable(0.1));
}

TEST(CorrectedPrice, EmptyBoxesAreNoCorrection) {
    CorrectedPrice p(80000);
    p.divideByBox(0).multiplyByBox(0).divideByBox(80);
    EXPECT_EQ(p.rounded(), 100000);
    p.divideByBox(-1);
    EXPECT_EQ(p.rounded(), 0);
    EXPECT_EQ(CorrectedPrice(80000).multiplyByBox(-20).rounded(), 0);
}
