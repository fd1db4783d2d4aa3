// The cards' small calculators as tables of worked cases: the comparable unit price, the
// tax-exclusive price, the base floor-area ratio and the rounding settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cases/card_calculators.h"
#include "support/temp_dir.h"

namespace {

// Runs the calculators over tables of worked cases and compares the results exactly, so the
// rounding at the last digit is part of what is fixed here. The zone multiplier is checked alone
// first and then feeds the floor-area ratio, where it scales road width plus an addition. The
// rounding settings go through a real file in a temporary folder, written once by the program's
// own writer and once by hand. Apart from that file the cases share no state, so rows can be added
// in any order.
TEST(CardCalculators, ComparableUnitPrice) {
    // The factors are percentages: jiten multiplies the price, the other three divide it. The
    // second row is 100000 / 1.05 x 1.02 / 0.98 / 1.10 = 90113.97, rounded to 90114 only at the
    // end. A factor of 0 is skipped, not used as a divisor.
    struct Case {
        double price, jijou, jiten, hyoujunka, chiiki, expected;
    } cases[] = {
        {100000, 0, 0, 0, 0, 100000},           // every factor 0 counts as no correction
        {100000, 105, 102, 98, 110, 90114},     // 90113.97... half up
        {100000, 100, 100, 100, 100, 100000},
        {100000, 0, 102, 0, 0, 102000},
        {99999, 100, 100.5, 0, 0, 100499},      // 100498.995 half up at whole yen
        {0, 105, 102, 98, 110, 0},
        {-100000, 100, 102, 0, 0, -102000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        EXPECT_DOUBLE_EQ(SO_KEISAN::CalcHijunTanka(c.price, c.jijou, c.jiten, c.hyoujunka, c.chiiki), c.expected);
    }
}

TEST(CardCalculators, TaxExclusivePrice) {
    using cases::TaxRounding;
    // The price is divided by 1 + rate / 100. 123456 at 10 percent gives 112232.73, so HalfUp and
    // Cut part at the last yen; 110000 divides evenly to 100000. A rate of -100 makes the divisor
    // 0, and the result is then 0.
    struct Case {
        double price, rate;
        TaxRounding rounding;
        double expected;
    } cases[] = {
        {123456, 10, TaxRounding::HalfUp, 112233}, {123456, 10, TaxRounding::Cut, 112232},
        {110001, 8, TaxRounding::HalfUp, 101853},  {110001, 8, TaxRounding::Cut, 101852},
        {110000, 10, TaxRounding::Cut, 100000},    {0, 10, TaxRounding::HalfUp, 0},
        {1000, 0, TaxRounding::Cut, 1000},         {1000, -100, TaxRounding::Cut, 0},  // no division by zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.price) + " " + std::to_string(c.rate));
        EXPECT_DOUBLE_EQ(cases::TaxExclusivePrice(c.price, c.rate, c.rounding), c.expected);
    }
}

TEST(CardCalculators, ZoneMultiplier) {
    // The last name ends in blanks, which must not stop the match.
    for (const char* z : {"１住専", "２住専", "住居", "１低専", "２低専", "１中専", "２中専", "１住居", "２住居", "準住居", "１住居  "})
        EXPECT_EQ(cases::ZoneMultiplierNumerator(z), 4) << z;
    for (const char* z : {"商業", "近商", "準工", "工業", "調整"}) EXPECT_EQ(cases::ZoneMultiplierNumerator(z), 6) << z;
    // An empty or blank zone gives 0, which makes the base ratio 0 in the next table.
    EXPECT_EQ(cases::ZoneMultiplierNumerator(""), 0);
    EXPECT_EQ(cases::ZoneMultiplierNumerator("   "), 0);
}

TEST(CardCalculators, BaseFloorAreaRatio) {
    // Below 12 m, base = (width + alpha) x numerator x 10, with fractions dropped. Alpha applies
    // from 6 m up to 12 m and within 70 m: (12 - width) x (70 - distance) / 70. For 8 m at 35 m
    // that is 4 x 35 / 70 = 2, so base = 10 x 4 x 10 = 400. For 7 m at 10 m, 4.2857 is cut to 4.28
    // before use, and 11.28 x 60 = 676.8 becomes 676.
    struct Case {
        const char* what;
        double width, distance;
        const char* zone;
        int designated;
        bool wide;
        double alpha;
        long base, result;
        bool designatedFirst;
    } cases[] = {
        {"12 m is a wide road", 12, 35, "１住居", 300, true, 0, 0, 300, false},
        {"wide road whatever the zone", 15, 0, "", 400, true, 0, 0, 400, false},
        {"near a specified road", 8, 35, "１住居", 0, false, 2, 400, 400, false},
        {"designated ratio first", 8, 35, "１住居", 300, false, 2, 400, 300, true},
        {"designated above the base", 8, 35, "１住居", 500, false, 2, 400, 400, false},
        {"below 6 m no addition", 5.5, 35, "商業", 0, false, 0, 330, 330, false},
        {"distance 0", 8, 0, "商業", 0, false, 0, 480, 480, false},
        {"distance 71", 8, 71, "商業", 0, false, 0, 480, 480, false},
        {"distance 70", 8, 70, "商業", 0, false, 0, 480, 480, false},
        {"alpha cut to two decimals", 7, 10, "商業", 0, false, 4.28, 676, 676, false},
        {"no zone gives 0", 8, 35, "", 300, false, 2, 0, 0, false},
        {"width 0", 0, 0, "商業", 200, false, 0, 0, 0, false},
        {"negative width is no road", -3, -5, "商業", 0, false, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = cases::ComputeFloorAreaRatio(c.width, c.distance, cases::ZoneMultiplierNumerator(c.zone), c.designated);
        EXPECT_EQ(r.wideRoad, c.wide);
        EXPECT_DOUBLE_EQ(r.alpha, c.alpha);
        // On a wide road the designated ratio is the result, so the 0 in those rows' base column
        // is only a filler and is not compared.
        if (!c.wide) EXPECT_EQ(r.base, c.base);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.designatedFirst, c.designatedFirst);
    }
    const auto wide = cases::ComputeFloorAreaRatio(12, 0, 4, 300);
    EXPECT_EQ(wide.resultLabel, "指定容積率(300)　＝　基準容積率　＝");
    EXPECT_EQ(wide.frameCaption, "※幅員１２ｍ以上の敷地の容積率算出");
    // The designated 300 is below the base of 400, so it wins and the label shows it; with 0,
    // meaning none designated, the label names the base ratio alone.
    const auto first = cases::ComputeFloorAreaRatio(8, 35, 4, 300);
    EXPECT_EQ(first.resultLabel, " 指定容積率優先(300)＜基準容積率　＝");
    EXPECT_EQ(first.frameCaption, "※幅員１２ｍ未満の敷地、特定道路に近い敷地の容積率算出");
    EXPECT_EQ(cases::ComputeFloorAreaRatio(8, 35, 4, 0).resultLabel, "基準容積率　＝");
}

TEST(CardCalculators, RoundingSettingsFile) {
    testing_support::TempDir dir;
    const std::string file = dir.file("JireiOpt.ini");
    // No file: both 0.
    auto s = cases::ReadRoundingSettings(file);
    EXPECT_EQ(s.land, 0);
    EXPECT_EQ(s.building, 0);
    // The braces fill land first, then building; the two values differ so that swapped keys would
    // show.
    cases::WriteRoundingSettings(file, {3, 2});
    s = cases::ReadRoundingSettings(file);
    EXPECT_EQ(s.land, 3);
    EXPECT_EQ(s.building, 2);
    {
        // The inner block closes the stream, so the text is on disk before it is read again.
        std::ofstream out(file);
        out << "[Calc]\nTochi=7\nTatemono=x\n";
    }
    s = cases::ReadRoundingSettings(file);
    EXPECT_EQ(s.land, 7);      // kept: the dialog then chooses nothing
    EXPECT_EQ(s.building, 0);  // not a number
    // Blanks around the number are dropped, but the rest must be a whole number: "1.5" gives 0,
    // not 1. A sign is accepted and the range is not checked, so -1 passes through.
    for (auto [text, value] : std::initializer_list<std::pair<const char*, int>>{{"", 0}, {" 4 ", 4}, {"1.5", 0}, {"-1", -1}})
        EXPECT_EQ(cases::ParseRoundingSetting(text), value) << text;
}

}  // namespace
