// The direct-method income arithmetic on a record of values: the worked numbers of the rental cases,
// the breakdown lines, the repayment rates and the income prices, the guards against division by 0
// and against values that are no number, and workbook mode.
#include <gtest/gtest.h>

#include <cmath>

#include "cases/direct_method_calc.h"
#include "core/common/calclib.h"
#include "core/common/file_settings.h"

namespace {

using cases::DirectMethodValues;

// A record with one ordinary breakdown line of 100 ㎡ lettable at 2,000 円/㎡ a month, r 5 %, g 0,
// na 50, no expenses, on 200 ㎡ of land.
DirectMethodValues rentedRecord() {
    DirectMethodValues v;
    v.landClass = 0;
    v.n1[17] = 200;
    v.grid[1][6] = 120;
    v.grid[1][9] = 100;
    v.grid[1][10] = 2000;
    v.n4[0] = 5;
    v.n4[5] = 50;
    return v;
}

TEST(DirectMethodCalc, RentalCasesAverageTheirNonZeroEstimatesAndFlagTheStandardRent) {
    DirectMethodValues v;
    v.n2[4] = 12000;
    v.n2[32] = 13000;
    struct Case {
        double standard;
        bool outside;
    } cases[] = {{11999, true}, {12000, false}, {12500, false}, {13000, false}, {13001, true}};
    for (const Case& c : cases) {
        v.n2[42] = c.standard;
        cases::CalcChokusetsuhou(v);
        EXPECT_EQ(v.n2[46], 12500);
        EXPECT_EQ(v.effectiveOutOfRange, c.outside) << c.standard;
    }
    // ⑦ left 0 strikes the regional comparison out, an empty case clears the mark again.
    EXPECT_TRUE(v.regionalStruck[0]);
    EXPECT_FALSE(v.regionalStruck[1]);
    EXPECT_TRUE(v.standardFloorMissing);
}

TEST(DirectMethodCalc, CorrectionsOfARentalCase) {
    DirectMethodValues v;
    v.n2[4] = 10000;    // ②
    v.n2[6] = 80;       // ③ 100 ÷ 80
    v.n2[7] = 110;      // ④ 110 ÷ 100
    v.n2[10] = 125;     // ⑦ 100 ÷ 125
    cases::CalcChokusetsuhou(v);
    EXPECT_EQ(v.n2[12], 11000);  // 10,000 × 1.25 × 1.1 × 0.8
    EXPECT_FALSE(v.regionalStruck[0]);
    v.n2[6] = -100;  // corrected away, never a negative or infinite rent
    cases::CalcChokusetsuhou(v);
    EXPECT_EQ(v.n2[12], 0);
}

TEST(DirectMethodCalc, FloorsOfABreakdownLine) {
    struct Case {
        const char* cls;
        bool workbook;
        double floorTotal, parking;
    } cases[] = {{"", false, 1200, 0}, {"", true, 300, 0}, {"一括", false, 300, 0}, {"一括", true, 300, 0},
                 {"立駐", false, 0, 300}, {"駐車", true, 0, 300}};
    for (const Case& c : cases) {
        DirectMethodValues v;
        v.workbook = c.workbook;
        v.n1[13] = 50;  // typed 延床面積, kept when the lines give none
        v.gridClass[1] = c.cls;
        v.grid[1][3] = 2;
        v.grid[1][4] = 5;
        v.grid[1][6] = 300;
        cases::CalcChokusetsuhou(v);
        SCOPED_TRACE(std::string(c.cls) + (c.workbook ? " workbook" : ""));
        EXPECT_EQ(v.grid[8][6], c.floorTotal);
        EXPECT_EQ(v.parkingFloorArea, c.parking);
        EXPECT_EQ(v.n1[13], c.floorTotal == 0 ? 50 : c.floorTotal);
        EXPECT_EQ(v.n4[9], v.n1[13] + c.parking);
    }
}

TEST(DirectMethodCalc, FloorAreaAboveTheRatioIsFlaggedEqualIsNot) {
    DirectMethodValues v;
    v.n1[16] = 200;  // 基準容積率
    v.n1[17] = 150;  // 地積: 300 ㎡ allowed
    v.grid[1][6] = 300;
    cases::CalcChokusetsuhou(v);
    EXPECT_FALSE(v.floorAreaOver);
    v.grid[1][6] = 300.01;
    cases::CalcChokusetsuhou(v);
    EXPECT_TRUE(v.floorAreaOver);
}

TEST(DirectMethodCalc, RepaymentRates) {
    EXPECT_DOUBLE_EQ(cases::GradedRepaymentRate(5, 0, 50), 0.0548);
    EXPECT_EQ(cases::GradedRepaymentRate(0, 1, 50), 0);
    EXPECT_EQ(cases::GradedRepaymentRate(5, 1, 0), 0);
    EXPECT_EQ(cases::GradedRepaymentRate(5, 5, 50), 0);  // r = g: the divisor is 0
}

TEST(DirectMethodCalc, CandidatePaidRentNeverStoresANonNumber) {
    DirectMethodValues v;
    v.n2[42] = 12000;
    v.n2[48] = 5;
    v.n2[50] = -240;  // 12 + Cm·r = 0
    cases::CalcChokusetsuhou(v);
    EXPECT_EQ(v.n2[52], 0);
    EXPECT_TRUE(std::isfinite(v.n2[54]));
    v.n2[50] = 6;
    v.n2[43] = 11000;
    cases::CalcChokusetsuhou(v);
    EXPECT_EQ(v.n2[52], std::round(12 * 12000 / 12.3));
    EXPECT_EQ(v.n2[54], std::round(11000 + 11000 * 6 * 0.05 / 12));
    EXPECT_TRUE(v.candidateShown);
}

TEST(DirectMethodCalc, IncomePriceOfTheLandByTheSeriesRounding) {
    core::resetFileSettings();
    for (bool large : {false, true}) {
        DirectMethodValues v = rentedRecord();
        v.large = large;
        cases::CalcChokusetsuhou(v);
        EXPECT_EQ(v.n3[1], 2'400'000);
        EXPECT_EQ(v.n3[11], 2'400'000);
        EXPECT_EQ(v.n3[12], 12'000);
        EXPECT_DOUBLE_EQ(v.n4[7], 1.0);
        EXPECT_EQ(v.n6[5], 2'400'000);
        EXPECT_DOUBLE_EQ(v.n6[8], 5.0);
        EXPECT_EQ(v.n6[9], CALCLIB::RoundBySettings(48'000'000, large ? 12 : 6, large ? 1 : 0));
        EXPECT_EQ(v.n6[10], CALCLIB::RoundBySettings(v.n6[9] / 200, large ? 10 : 4, large ? 1 : 0));
        EXPECT_EQ(v.n6[20], 0);  // 更地等: no leasehold column
        EXPECT_NE(v.resultLine.find("土地："), std::string::npos);
        EXPECT_EQ(v.resultLine.find("借地権："), std::string::npos);
    }
}

TEST(DirectMethodCalc, LandClassesZeroTheOtherColumnAndNoLandAreaGivesNoPerSquareMetre) {
    DirectMethodValues v = rentedRecord();
    v.landClass = 1;
    v.n5[21] = 100'000;
    v.n1[17] = 0;
    cases::CalcChokusetsuhou(v);
    EXPECT_EQ(v.n5[22], 0);
    EXPECT_EQ(v.n6[9], 0);
    EXPECT_EQ(v.n5[28], 100'000);
    EXPECT_EQ(v.n6[13], 2'300'000);
    EXPECT_NE(v.n6[20], 0);
    for (double perSquareMetre : {v.n3[12], v.n5[29], v.n6[18], v.n6[21]}) EXPECT_EQ(perSquareMetre, 0);
    EXPECT_EQ(v.resultLine.find("土地："), std::string::npos);
}

TEST(DirectMethodCalc, ExpensesAboveIncomeGiveANegativePrice) {
    DirectMethodValues v = rentedRecord();
    v.n5[21] = 3'000'000;
    cases::CalcChokusetsuhou(v);
    EXPECT_EQ(v.n6[2], -600'000);
    EXPECT_LT(v.n6[9], 0);
}

TEST(DirectMethodCalc, WorkbookModeKeepsTheVacancyLossUnrounded) {
    for (bool workbook : {false, true}) {
        DirectMethodValues v = rentedRecord();
        v.workbook = workbook;
        v.grid[1][10] = 1001;      // 100,100 a month: ⑩ 1,201,200
        v.n3[20] = 3.3;            // A = 39,639.6
        v.n3[29] = 5;              // ⑫ 5
        v.n3[31] = 10;             // B = 0.5
        cases::CalcChokusetsuhou(v);
        // Rounded first: A 39,640 + B 1 (0.5 half up) = 39,641; kept unrounded: 39,640.1.
        EXPECT_EQ(v.n3[21], workbook ? 39'640 : 39'641);
        EXPECT_EQ(v.n3[22], workbook ? 1'161'565 : 1'161'564);
        EXPECT_EQ(v.n3[11], v.n3[22]);
    }
}

}  // namespace
