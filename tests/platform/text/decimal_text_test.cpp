#include "platform/text/decimal_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Figures round half away from zero on their decimal form, as the rounding of the whole program
// and the print patterns do: the halves printf gives to the even digit (2.5, 0.125) and the halves
// a double stores a little below (2.675, 1.005) go up; a value that rounds to zero has no sign.
TEST(DecimalText, FixedDecimalsRoundHalvesAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* expected;
    } cases[] = {{2.5, 0, "3"},        {3.5, 0, "4"},          {-2.5, 0, "-3"},       {0.5, 0, "1"},
                 {0.125, 2, "0.13"},   {2.675, 2, "2.68"},     {1.005, 2, "1.01"},    {2.25, 1, "2.3"},
                 {-2.25, 1, "-2.3"},   {0.05, 1, "0.1"},       {24.0, 1, "24.0"},     {0, 2, "0.00"},
                 {-0.04, 1, "0.0"},    {-0.0, 0, "0"},         {-0.4, 0, "0"},        {9.95, 1, "10.0"},
                 {999.95, 1, "1000.0"}, {123456789.125, 2, "123456789.13"}, {1e-7, 7, "0.0000001"},
                 {35.68123456789012, 7, "35.6812346"}, {1e16, 0, "10000000000000000"}, {12, 4, "12.0000"}};
    for (const auto& c : cases) EXPECT_EQ(text::FixedDecimals(c.value, c.decimals), c.expected) << c.value;
    // Sixteen digits typed are kept; the tail of a calculation is not taken for digits.
    EXPECT_EQ(text::FixedDecimals(1234567890123456.0, 0), "1234567890123456");
    EXPECT_EQ(text::FixedDecimals(12345678901234.56, 2), "12345678901234.56");
    EXPECT_EQ(text::FixedDecimals(999999999999999.9, 1), "999999999999999.9");
    EXPECT_EQ(text::FixedDecimals(2.675 * 100, 0), "268");
    EXPECT_EQ(text::FixedDecimals(0.1 + 0.2, 17), "0.30000000000000000");
    EXPECT_EQ(text::FixedDecimals(std::numeric_limits<double>::quiet_NaN(), 1), "");
    EXPECT_EQ(text::FixedDecimals(std::numeric_limits<double>::infinity(), 0), "");
}

// Whole numbers padded as the codes and dates are written ("%02.0f", "%5.0f").
TEST(DecimalText, PaddedWholeNumbers) {
    EXPECT_EQ(text::PaddedWhole(5, 2), "05");
    EXPECT_EQ(text::PaddedWhole(4.5, 2), "05");
    EXPECT_EQ(text::PaddedWhole(123, 2), "123");
    EXPECT_EQ(text::PaddedWhole(0, 4), "0000");
    EXPECT_EQ(text::PaddedWhole(-5, 3), "-05");
    EXPECT_EQ(text::PaddedWhole(42, 5, ' '), "   42");
    EXPECT_EQ(text::PaddedWhole(-std::numeric_limits<double>::infinity(), 3), "");
}

}  // namespace
