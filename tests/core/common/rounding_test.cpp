/*
 * Checks the rounding rules for amounts at three levels. RoundByMode and RoundFraction round one
 * value by an explicit mode, RoundBySettings picks the rule from the global file settings, and
 * Currency does fixed-point arithmetic with four decimals. Tables cover the explicit modes, and
 * loops compare with expectations worked out in integer arithmetic. The settings tests change
 * shared global state, so their fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include "core/common/calclib.h"
#include "core/common/currency.h"
#include "core/common/file_settings.h"

using namespace CALCLIB;

namespace {

// digits is a power of ten: 2 rounds at the hundreds (123568 gives 123600), 0 at the units and -2
// at the second decimal (2.345 gives 2.35).
struct ModeCase {
    double value;
    std::int16_t mode;
    std::int16_t digits;
    double expected;
};

class RoundByModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(RoundByModeTest, GivesTheExactResult) {
    const ModeCase& c = GetParam();
    EXPECT_EQ(RoundByMode(c.value, c.mode, c.digits), c.expected)
        << c.value << " mode " << c.mode << " digits " << c.digits;
}

// Modes 3 and 4 keep three figures and ignore digits: 1234567 gives 1230000 with 0 and with 5. A
// value with fewer than three integer digits is rounded at the units instead, 12.5 to 13. A carry
// may add a digit, as 999.6 gives 1000. An unknown mode gives 0, not the unrounded value. Doubles
// such as 1.005 lie slightly below their decimal text, so scaling and rounding them directly would
// miss the half.
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, RoundByModeTest,
    ::testing::Values(
        ModeCase{123568, 1, 2, 123600}, ModeCase{2.345, 1, -2, 2.35}, ModeCase{-2.6, 1, 0, -3},
        ModeCase{-2.3, 2, 0, -2}, ModeCase{1234567, 3, 0, 1230000}, ModeCase{1234567, 3, 5, 1230000},
        ModeCase{1239999, 4, -2, 1230000}, ModeCase{999.6, 3, 0, 1000}, ModeCase{12.5, 3, 0, 13},
        ModeCase{123450, 5, 2, 123500},
        // the four-decimal cut
        ModeCase{0.00009, 1, 0, 0}, ModeCase{-0.00009, 5, -2, 0}, ModeCase{0.00009, 3, 0, 0},
        ModeCase{0.3, 1, -1, 0.3}, ModeCase{249.99995, 2, 2, 200}, ModeCase{249.99995, 1, 2, 300},
        ModeCase{1.234567, 1, -5, 1.23457}, ModeCase{1.00005, 1, -4, 1.0001},
        // symmetric signs
        ModeCase{-123568, 1, 2, -123600}, ModeCase{-123568, 2, 2, -123500}, ModeCase{-2.345, 1, -2, -2.35},
        ModeCase{-2.349, 2, -2, -2.34}, ModeCase{-1234567, 3, 0, -1230000}, ModeCase{-1239999, 4, 0, -1230000},
        ModeCase{-12.5, 3, 0, -13}, ModeCase{-12.5, 4, 0, -12},
        // unknown modes
        ModeCase{123, 0, 0, 0}, ModeCase{123, 6, 0, 0}, ModeCase{123, -1, 0, 0},
        // binary fractions that a plain double rounding gets wrong
        ModeCase{1.005, 1, -2, 1.01}, ModeCase{2.675, 1, -2, 2.68}, ModeCase{0.285, 1, -2, 0.29},
        ModeCase{1.15, 2, -1, 1.1}, ModeCase{4.35, 1, -1, 4.4}));

// "切り上げ" rounds up at the digit position; adding nine tenths and cutting missed 123,050.
INSTANTIATE_TEST_SUITE_P(
    RoundUp, RoundByModeTest,
    ::testing::Values(ModeCase{123100, 5, 3, 124000}, ModeCase{123050, 5, 3, 124000},
                      ModeCase{123000, 5, 3, 123000}, ModeCase{123001, 5, 3, 124000},
                      ModeCase{-123050, 5, 3, -124000}, ModeCase{2.01, 5, 0, 3}, ModeCase{2.0, 5, 0, 2},
                      ModeCase{-2.01, 5, 0, -3}, ModeCase{1.2301, 5, -2, 1.24}, ModeCase{1.23, 5, -2, 1.23},
                      ModeCase{0.05, 5, 0, 1}, ModeCase{123450.5, 5, 2, 123500}));

// Negative amounts (a negative land income is common) round as their positive mirror image: mode 1
// half away from zero (-2.7 gives -3, not -2), mode 2 toward zero (-2.7 gives -2, not -3), mode 5
// away from zero, at every digit position. One routine serves every caller.
TEST(RoundByMode, NegativesMirrorPositives) {
    EXPECT_EQ(RoundByMode(-2.7, ModeHalfUp, 0), -3);
    EXPECT_EQ(RoundByMode(-2.5, ModeHalfUp, 0), -3);
    EXPECT_EQ(RoundByMode(-2.7, ModeTruncate, 0), -2);
    EXPECT_EQ(RoundByMode(-2.2, ModeRoundUp, 0), -3);
    // Both sides may be zero, for example 0.35 truncated at the tens. The right side is then -0.0,
    // which still compares equal to 0.0.
    for (double v : {2.7, 2.5, 2.3, 0.35, 1234.5, 123456.78, 98765432.1})
        for (std::int16_t mode : {ModeHalfUp, ModeTruncate, ModeRoundUp, ModeThreeFigures, ModeThreeFiguresCut})
            for (std::int16_t digits : {-2, -1, 0, 1, 3})
                EXPECT_EQ(RoundByMode(-v, mode, digits), -RoundByMode(v, mode, digits))
                    << v << " mode " << mode << " digits " << digits;
}

TEST(RoundByMode, LargeValuesSkipTheCutAndStillRound) {
    EXPECT_EQ(RoundByMode(123456789012.6, 1, 0), 123456789013.0);
    EXPECT_EQ(RoundByMode(123456789012.6, 2, 3), 123456789000.0);
    EXPECT_EQ(RoundByMode(123456789012.0, 3, 0), 123000000000.0);
    EXPECT_EQ(RoundByMode(123456789012.0, 5, 3), 123456790000.0);
    // A value this large must come back unchanged; passing it through an integer type would
    // overflow.
    EXPECT_EQ(RoundByMode(1e300, 1, 0), 1e300);
}

TEST(RoundByMode, NonFiniteValuesGiveZero) {
    // The result has to be a plain 0, since a NaN would compare unequal even to itself.
    EXPECT_EQ(RoundByMode(std::numeric_limits<double>::quiet_NaN(), 1, 0), 0.0);
    EXPECT_EQ(RoundByMode(std::numeric_limits<double>::infinity(), 1, 0), 0.0);
}

// Base for tests that edit the settings. The reference fs is bound when the fixture is
// constructed, before SetUp resets the settings, so the reset has to keep the same object for a
// test's edits to reach the rounding code.
class RoundBySettingsTest : public ::testing::Test {
protected:
    void SetUp() override { core::resetFileSettings(); }
    void TearDown() override { core::resetFileSettings(); }
    core::FileSettings& fs = core::fileSettings();
};

TEST_F(RoundBySettingsTest, DefaultsRoundToThreeFiguresOrToTheYen) {
    // The arguments are value, item and series. With the flags at their defaults, items 2 and 13
    // round to three figures and items 6 and 18 to the unit.
    EXPECT_EQ(RoundBySettings(123568, 2, 0), 124000);
    EXPECT_EQ(RoundBySettings(123568.5, 6, 0), 123569);
    EXPECT_EQ(RoundBySettings(123568.5, 18, 2), 123569);
    EXPECT_EQ(RoundBySettings(85432, 13, 2), 85400);
}

TEST_F(RoundBySettingsTest, PriceBandGridWhenTheFlagIsOff) {
    // A flag of 0 switches the item to the grid. The value's size class picks the digit position,
    // so 123568 in class 5 is rounded at the thousands and 85432 in class 4 at the hundreds.
    fs.RoundingRules.Flags[2] = 0;
    EXPECT_EQ(RoundBySettings(123568, 2, 0), 124000);   // class 5, position 3
    EXPECT_EQ(RoundBySettings(85432, 2, 0), 85400);     // class 4, position 2
    EXPECT_EQ(RoundBySettings(99999, 2, 0), 100000);
    fs.RoundingRules.Method[0][2] = "切り捨て";
    EXPECT_EQ(RoundBySettings(123968, 2, 0), 123000);
    fs.RoundingRules.Method[0][2] = "切り上げ";
    EXPECT_EQ(RoundBySettings(123100, 2, 0), 124000);
    // The grid's round-up must notice the 50 below the hundreds; otherwise 123050 would stay at
    // 123000.
    EXPECT_EQ(RoundBySettings(123050, 2, 0), 124000);
    fs.RoundingRules.Method[0][2] = "？";
    EXPECT_EQ(RoundBySettings(123568, 2, 0), 124000);
    fs.RoundingRules.Method[0][2] = "四捨五入";
    // Positions are stored as doubles and become whole before use; at position 2, 123568 gives
    // 123600.
    fs.RoundingRules.Digits[0][2][5] = 1.5;   // rounded to even: 2
    EXPECT_EQ(RoundBySettings(123568, 2, 0), 123600);
    fs.RoundingRules.Digits[0][2][1] = -1;
    EXPECT_EQ(RoundBySettings(-12.34, 2, 0), -12.3);   // a negative value is class 1
}

// The price-band method "切り上げ" is mode 5: up at the table's digit position, in every series; it
// neither gives 0 nor falls back to three figures.
TEST_F(RoundBySettingsTest, PriceBandRoundUpIsModeFive) {
    for (std::int16_t series = 0; series <= 2; ++series) {
        // Items are numbered through the series in blocks of six, so slot 4 is item 4, 10 or 16,
        // while Method and Digits are indexed by series and slot.
        const std::int16_t item = static_cast<std::int16_t>(series * 6 + 4);
        fs.RoundingRules.Flags[item] = 0;
        fs.RoundingRules.Method[series][4] = "切り上げ";
        // The expected value reads the position from the same table that the tested call uses, so
        // this loop proves the choice of mode and not the positions. The fixed 124000 after it
        // pins an actual figure.
        for (double v : {123100.0, 85401.0, 1234.0, -85401.0})
            EXPECT_EQ(RoundBySettings(v, item, series),
                      RoundByMode(v, ModeRoundUp, static_cast<std::int16_t>(fs.RoundingRules.Digits[series][4][SizeClass(v)])))
                << v << " series " << series;
        EXPECT_EQ(RoundBySettings(123100, item, series), 124000);
    }
}

// Two total rules set at once: the first of slots 21, 22, 23, 69 decides, for the rounding and for
// everyone who asks which rule is in force.
TEST_F(RoundBySettingsTest, FirstTotalRuleDecides) {
    // 0 means that no total rule is set.
    EXPECT_EQ(TotalValueSlot(), 0);
    fs.Set01Options[23] = 1;
    fs.Set01Options[69] = 1;
    EXPECT_EQ(TotalValueSlot(), 23);
    // Rule 23 leaves the amount unrounded, decimals included.
    EXPECT_EQ(RoundBySettings(1234567.89, 5, 0), 1234567.89);
    fs.Set01Options[21] = 1;
    EXPECT_EQ(TotalValueSlot(), 21);
    EXPECT_EQ(RoundBySettings(1234567.89, 5, 0), 1230000);
    fs.Set01Options[21] = 0;
    fs.Set01Options[22] = 1;
    EXPECT_EQ(TotalValueSlot(), 22);
    // Rule 22 cuts: rounding to the nearest thousand would give 1235000.
    EXPECT_EQ(RoundBySettings(1234567.89, 11, 1), 1234000);
}

TEST_F(RoundBySettingsTest, SeriesSelectsItsOwnGrid) {
    fs.RoundingRules.Flags[9] = 0;
    fs.RoundingRules.Method[1][3] = "切り捨て";
    EXPECT_EQ(RoundBySettings(123968, 9, 1), 123000);
    fs.RoundingRules.Flags[3] = 0;
    // Item 3 is the same slot in series 0. Its method was not changed, so it still rounds up to
    // 124000 where series 1 cuts to 123000.
    EXPECT_EQ(RoundBySettings(123968, 3, 0), 124000);
}

TEST_F(RoundBySettingsTest, TotalAppraisalFollowsTheOptionGroup) {
    // With a flag of 0 another item would use the grid; the total items look at the option group
    // instead.
    fs.RoundingRules.Flags[5] = 0;   // not consulted for items 5, 11, 17
    EXPECT_EQ(RoundBySettings(1234567.8, 5, 0), 1230000);   // none chosen
    fs.Set01Options[22] = 1;
    EXPECT_EQ(RoundBySettings(1234567.8, 5, 0), 1234000);
    fs.Set01Options[21] = 1;
    EXPECT_EQ(RoundBySettings(1234567.8, 11, 1), 1230000);
    fs.Set01Options[21] = fs.Set01Options[22] = 0;
    fs.Set01Options[23] = 1;
    EXPECT_EQ(RoundBySettings(1234567.89, 17, 2), 1234567.89);
    fs.Set01Options[23] = 0;
    fs.Set01Options[69] = 1;
    // Rule 69 sends the total to the grid, which rounds half up at the thousands, so the result is
    // 1235000 where rule 22 gives 1234000.
    EXPECT_EQ(RoundBySettings(1234567.8, 5, 0), 1235000);   // class 7, position 3
}

// Everything below 100, negatives included, is class 1. From there each tenfold step adds one: 100
// starts class 2, 100000 class 5 and 100000000000 class 11.
TEST(SizeClass, Decades) {
    EXPECT_EQ(SizeClass(-5), 1);
    EXPECT_EQ(SizeClass(99.99), 1);
    EXPECT_EQ(SizeClass(100), 2);
    EXPECT_EQ(SizeClass(99999), 4);
    EXPECT_EQ(SizeClass(100000), 5);
    EXPECT_EQ(SizeClass(99999999999.0), 10);
    EXPECT_EQ(SizeClass(100000000000.0), 11);
}

// Changes one entry of a nested table and one option, so a reset that restored just the top level
// would be caught.
TEST(FileSettings, ResetRestoresRoundingDefaults) {
    core::fileSettings().RoundingRules.Method[2][6] = "切り捨て";
    core::fileSettings().Set01Options[21] = 1;
    core::resetFileSettings();
    const auto& r = core::fileSettings().RoundingRules;
    EXPECT_EQ(r.Method[2][6], "四捨五入");
    EXPECT_EQ(r.Flags[18], 1);
    EXPECT_EQ(r.Digits[1][3][4], 2.0);
    EXPECT_EQ(r.Digits[1][3][5], 3.0);
    EXPECT_EQ(core::fileSettings().Set01Options[21], 0.0);
}

// The modes are numbered differently from RoundByMode: 0 cuts, 1 rounds up, 2 rounds half up and 3
// steps by five. Mode 2 therefore rounds here but truncates there. An absent mode acts like 2 in
// these cases, and figures, when given, asks for significant figures.
struct FractionCase {
    double value;
    std::int16_t digits;
    std::optional<std::int16_t> mode;
    std::optional<std::int16_t> figures;
    double expected;
};

class RoundFractionTest : public ::testing::TestWithParam<FractionCase> {};

TEST_P(RoundFractionTest, Rounds) {
    const FractionCase& c = GetParam();
    EXPECT_EQ(RoundFraction(c.value, c.digits, c.mode, c.figures), c.expected) << c.value;
}

// Mode 1 adds nine tenths and cuts: 12.1 + 0.9 reaches 13, but 12.05 + 0.9 = 12.95 stays at 12.
// RoundByMode's mode 5 would give 13 for both. With two figures 1234 becomes 1200 and 155 becomes
// 160, while 99.5 comes back unchanged. An unknown mode gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundFractionTest,
    ::testing::Values(FractionCase{1234, 0, 2, 2, 1200}, FractionCase{150, 0, 2, 2, 150},
                      FractionCase{155, 0, 2, 2, 160}, FractionCase{99.5, 0, 2, 2, 99.5},
                      FractionCase{12.5, 0, std::nullopt, std::nullopt, 13}, FractionCase{12.5, 0, 0, {}, 12},
                      FractionCase{12.1, 0, 1, {}, 13}, FractionCase{12.05, 0, 1, {}, 12},
                      FractionCase{-12.5, 0, 2, {}, -13}, FractionCase{1.25, -1, 2, {}, 1.3},
                      FractionCase{1.23, -1, 0, {}, 1.2}, FractionCase{1234, 2, 0, {}, 1200},
                      FractionCase{-1250, 2, 2, {}, -1300}, FractionCase{12, 0, 3, {}, 10},
                      FractionCase{14, 0, 3, {}, 15}, FractionCase{17, 0, 3, {}, 20},
                      FractionCase{1.2, -1, 3, {}, 1}, FractionCase{1.5, -1, 3, {}, 1.5},
                      FractionCase{1.8, -1, 3, {}, 2}, FractionCase{12, 0, 4, {}, 0},
                      FractionCase{12, 0, -1, {}, 0}));

// Mode 3 stated in plain decimals: the value is taken as tenths (or units) written in decimal, and
// the step is read from its last digit: 0-3 down to the ten, 4-6 to the five, 7-9 up to the next ten.
long long fiveStepOfLastDigit(long long n) {
    // n must not be negative, because % would then give a negative digit and the steps would be
    // chosen wrongly. Callers negate the result instead. For 127 the digit 7 gives 127 - 7 + 10 =
    // 130, and 124 gives 125.
    const long long d = n % 10;
    return n - d + (d <= 3 ? 0 : (d <= 6 ? 5 : 10));
}

TEST(RoundFractionFiveStep, EveryIntegerFrom100To999AtTheUnits) {
    int wrong = 0;
    for (long long n = 100; n <= 999; ++n) {
        const double expected = static_cast<double>(fiveStepOfLastDigit(n));
        const double got = RoundFraction(static_cast<double>(n), 0, 3);
        // EXPECT_EQ does not stop the loop, so a failing run lists each wrong integer and the
        // counter sums them up at the end.
        if (got != expected) ++wrong;
        EXPECT_EQ(got, expected) << n;
        EXPECT_EQ(RoundFraction(-static_cast<double>(n), 0, 3), -expected) << -n;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(RoundFractionFiveStep, EveryTenthFrom100To999AtTheFirstDecimal) {
    // t tenths: the first decimal digit decides between the integer, the half and the next integer.
    for (long long t = 1000; t <= 9999; ++t) {
        const long long whole = t / 10, d = t % 10;
        // The inputs are often not exact in binary, but the expected values are integers and
        // halves, which are. Exact comparison is therefore fair: 100.3 must give exactly 100 and
        // 100.4 exactly 100.5.
        const double expected = d <= 3 ? double(whole) : (d <= 6 ? whole + 0.5 : double(whole + 1));
        EXPECT_EQ(RoundFraction(t / 10.0, -1, 3), expected) << t << " tenths";
    }
}

TEST(RoundFractionFiveStep, AtTheUnitsTheValueIsFirstRoundedToAnIntegerHalvesToEven) {
    // t tenths: rounded to an integer (halves to even), then the integer's step.
    for (long long t = 1000; t <= 9999; ++t) {
        long long r = t / 10;
        const long long rest = t % 10;
        // Rounding half to even is done on integer tenths, so the expectation carries no
        // floating-point error. 123.5 goes to 124 and then to 125; stepping from the cut value 123
        // would give 120.
        if (rest > 5 || (rest == 5 && r % 2 != 0)) ++r;
        EXPECT_EQ(RoundFraction(t / 10.0, 0, 3), double(fiveStepOfLastDigit(r))) << t << " tenths";
    }
    EXPECT_EQ(RoundFraction(129.6, 0, 3), 130);  // rounds to 130, not down to the ten below 129.6
    EXPECT_EQ(RoundFraction(124.5, 0, 3), 125);  // 124: the five
    EXPECT_EQ(RoundFraction(0.2, 0, 3), 0);
}

TEST(RoundFractionFiveStep, OtherPositionsAndSignificantFigures) {
    // Positions beyond the units and the first decimal read the digit at the position as it stands.
    struct Case { double value; std::int16_t digits; std::optional<std::int16_t> figures; double expected; };
    // At position 1 the tens digit decides: 1270 goes up to 1300, 1240 to 1250 and 1230 down to
    // 1200. With three figures on a five-digit value the hundreds digit decides, so 12700 gives
    // 13000 and 12500 stays.
    for (const Case& c : {Case{1270, 1, {}, 1300}, Case{1240, 1, {}, 1250}, Case{1230, 1, {}, 1200},
                          Case{1.27, -2, {}, 1.3}, Case{1.24, -2, {}, 1.25}, Case{1.21, -2, {}, 1.2},
                          Case{12700, 0, 3, 13000}, Case{12500, 0, 3, 12500}, Case{1e300, 0, {}, 1e300},
                          Case{1e-30, 0, {}, 0}})
        EXPECT_EQ(RoundFraction(c.value, c.digits, 3, c.figures), c.expected) << c.value << " at " << c.digits;
}

TEST(RoundFraction, BelowOneHundredWithFiguresComesBackWhateverTheMode) {
    // The list mixes known and unknown modes: the test for values below 100 comes before the mode
    // is looked at, so even a mode that would otherwise give 0 returns the value.
    for (std::int16_t mode : {0, 1, 2, 3, 4, 7, -1}) {
        EXPECT_EQ(RoundFraction(99.5, 0, mode, 2), 99.5) << mode;
        EXPECT_EQ(RoundFraction(-42.25, 0, mode, 1), -42.25) << mode;
    }
    EXPECT_EQ(RoundFraction(150, 0, 7, 2), 0);  // from 100 on the mode counts again
}

TEST(Currency, FixedPointArithmetic) {
    using core::Currency;
    // raw() is the amount in ten-thousandths, held as an integer, so 0.3 is 3000 and sums of
    // decimal fractions are exact.
    EXPECT_EQ(Currency::fromDouble(0.3).raw(), 3000);
    EXPECT_EQ(Currency::fromDouble(0.00005).raw(), 0);     // half to even
    EXPECT_EQ(Currency::fromDouble(-2.5).toString(), "-2.5");
    EXPECT_EQ((Currency::fromDouble(0.1) + Currency::fromDouble(0.2)).toString(), "0.3");
    EXPECT_EQ((Currency::fromDouble(1.5) * Currency::fromRaw(1)).raw(), 2);   // 0.00015 -> 0.0002
    EXPECT_EQ((Currency::fromDouble(2.5) * Currency::fromRaw(1)).raw(), 2);   // 0.00025 -> 0.0002
    // The quotient is kept to four decimals, with the same digits for both signs.
    EXPECT_EQ((Currency::fromInt(10) / Currency::fromInt(3)).toString(), "3.3333");
    EXPECT_EQ((Currency::fromInt(-10) / Currency::fromInt(3)).toString(), "-3.3333");
    // On negatives floor and trunc differ: floor goes down to -3, trunc toward zero to -2.
    EXPECT_EQ(Currency::fromDouble(-2.5).floor().toString(), "-3");
    EXPECT_EQ(Currency::fromDouble(-2.5).trunc().toString(), "-2");
    EXPECT_EQ(Currency::fromDouble(2.0001).ceil().toString(), "3");
    EXPECT_EQ(Currency::parse("12.50")->raw(), 125000);
    EXPECT_EQ(Currency::parse("-.5")->raw(), -5000);
    // A non-zero digit past the fourth decimal is refused rather than rounded away, while extra
    // zeros as in 1.23400 are accepted.
    EXPECT_EQ(Currency::parse("1.000010"), std::nullopt);
    EXPECT_EQ(Currency::parse("1.23400")->raw(), 12340);
    EXPECT_EQ(Currency::parse("abc"), std::nullopt);
    EXPECT_EQ(Currency::parse(""), std::nullopt);
    EXPECT_EQ(Currency::parse("."), std::nullopt);
    // The raw value would be one more than the largest 64-bit integer. The same digits with a
    // minus sign are exactly the smallest one and are accepted.
    EXPECT_EQ(Currency::parse("922337203685477.5808"), std::nullopt);
    EXPECT_EQ(Currency::parse("-922337203685477.5808")->raw(), std::numeric_limits<std::int64_t>::min());
    // 1e15 would need a raw value of 1e19, above the 64-bit limit of about 9.22e18. Overflow
    // raises an exception instead of wrapping, in conversion as in addition, and division by zero
    // raises std::domain_error.
    EXPECT_THROW(Currency::fromDouble(1e15), core::CurrencyOverflow);
    EXPECT_THROW(Currency::fromInt(1) / Currency{}, std::domain_error);
    EXPECT_THROW(Currency::fromRaw(std::numeric_limits<std::int64_t>::max()) + Currency::fromRaw(1),
                 core::CurrencyOverflow);
}

}  // namespace
