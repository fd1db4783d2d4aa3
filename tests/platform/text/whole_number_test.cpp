/*
 * Checks the conversions of doubles and of texts to whole numbers, where a result that does not
 * fit comes back as an empty optional instead of a wrapped or clamped value. Both kinds are tried
 * at the exact limits of int and long long, then with a narrower range passed by the caller.
 * Doubles are cut toward zero, and texts are read up to the first character that is no digit.
 */
#include "platform/text/whole_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The one checked conversion: NaN, infinities and values beyond the type or the range give nothing;
// the rest are cut toward zero.
TEST(WholeNumber, OnlyValuesTheTypeHoldsConvert) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        std::optional<int> expected;
    } cases[] = {{0, 0},     {2.9, 2},    {-2.9, -2},      {2147483647.0, 2147483647}, {2147483648.0, std::nullopt},
                 {-2147483648.0, -2147483647 - 1}, {-2147483649.0, std::nullopt}, {1e235, std::nullopt},
                 {nan, std::nullopt}, {inf, std::nullopt}, {-inf, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(text::wholeNumber<int>(c.value), c.expected) << c.value;
    // Both ends of the range belong to it, and the fraction is cut before the upper end is tested:
    // 25.5 becomes 25 and passes, 26 does not. exactWholeNumber refuses 25.5 because it has a
    // fraction.
    EXPECT_EQ(text::wholeNumber<int>(26, 0, 25), std::nullopt);
    EXPECT_EQ(text::wholeNumber<int>(25.5, 0, 25), 25);
    EXPECT_EQ(text::exactWholeNumber<int>(25.5, 0, 25), std::nullopt);
    EXPECT_EQ(text::wholeNumber<long long>(9.3e18), std::nullopt);
    // The lowest long long is a power of two, so a double holds it exactly and it must convert.
    EXPECT_EQ(text::wholeNumber<long long>(-9223372036854775808.0), std::numeric_limits<long long>::min());
    // A plain cast to unsigned could wrap; here a negative value gives nothing.
    EXPECT_EQ(text::wholeNumber<unsigned>(-1), std::nullopt);
}

// A text read as atoi reads one, the number checked: beyond the type, beyond the range or without
// digits it gives nothing.
TEST(WholeNumber, ATextGivesTheWholeNumberItStartsWith) {
    struct Case {
        const char* text;
        std::optional<int> expected;
    } cases[] = {{"0", 0},          {"12", 12},          {" \t-7x", -7},       {"+3", 3},
                 {"2.9", 2},        {"1e30", 1},         {"2147483647", 2147483647},
                 {"2147483648", std::nullopt},            {"-2147483648", -2147483647 - 1},
                 {"-2147483649", std::nullopt},           {"99999999999999999999999", std::nullopt},
                 {"", std::nullopt}, {"-", std::nullopt}, {"x1", std::nullopt}, {"0x10", 0}};
    // Reading in base ten stops early without failing: "1e30" gives 1 at the e, and "0x10" gives 0
    // at the x.
    for (const auto& c : cases) EXPECT_EQ(text::leadingWholeNumber<int>(c.text), c.expected) << c.text;
    EXPECT_EQ(text::leadingWholeNumber<int>("26", 0, 25), std::nullopt);
    EXPECT_EQ(text::leadingWholeNumber<long long>("-9223372036854775808"), std::numeric_limits<long long>::min());
    EXPECT_EQ(text::leadingWholeNumber<long long>("9223372036854775808"), std::nullopt);
    EXPECT_EQ(text::leadingWholeNumber<unsigned>("4294967295"), 4294967295u);
    EXPECT_EQ(text::leadingWholeNumber<unsigned>("-1"), std::nullopt);
    EXPECT_EQ(text::leadingWholeNumber<unsigned long>("10FFFF", 0, 0x10FFFF, 16), 0x10FFFFul);
    // Twenty hex digits need 80 bits, so the value must be refused while the digits are read,
    // before it can wrap back into the range.
    EXPECT_EQ(text::leadingWholeNumber<unsigned long>("ffffffffffffffffffff", 0, 0x10FFFF, 16), std::nullopt);
    // Leading zeros are accepted and the underscore ends the number.
    EXPECT_EQ(text::leadingWholeNumber<unsigned>("00e9_", 0, 0xFFFF, 16), 0xE9u);
}

}  // namespace
