/*
 * Checks the text helpers behind printed pages and input boxes: number patterns, distance
 * rounding, Shift_JIS byte counts, line wrapping, flag texts and width conversion. Inputs are
 * literals or strings assembled in the test, and just the path check touches the disk. Byte limits
 * count a full-width character as two bytes, which explains most expected lengths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/common/kelmar_text.h"
#include "core/common/print_v7_number.h"
#include "core/common/width.h"
#include "support/temp_dir.h"

using namespace KELMAR;
using testing_support::TempDir;

namespace {

TEST(FormatNumber, Patterns) {
    // The pattern is a std::string variable on purpose: that overload may rewrite it, while the
    // string_view calls below cannot. A zero prints the slash and leaves the pattern alone; a
    // non-zero value turns the slash into a 0 and formats with that.
    std::string slash = "/.0";
    EXPECT_EQ(PRINT_V7::FormatNumber(0.0, slash), "／  ");
    EXPECT_EQ(slash, "/.0");
    EXPECT_EQ(PRINT_V7::FormatNumber(1.5, slash), "1.5");
    EXPECT_EQ(slash, "0.0");   // the caller's pattern changes too
    EXPECT_EQ(PRINT_V7::FormatNumber(0.0, std::string_view("#,##0")), "");
    // A point with no decimals after it is dropped here. FormatNumberBlankDot puts a blank in its
    // place ("5 ") and FormatPattern keeps it ("5.").
    EXPECT_EQ(PRINT_V7::FormatNumber(5.0, std::string_view("0.#")), "5");
    EXPECT_EQ(PRINT_V7::FormatNumber(0.5, std::string_view("#.#")), "0.5");
    EXPECT_EQ(PRINT_V7::FormatNumber(-0.5, std::string_view("#.#")), "-0.5");
    EXPECT_EQ(PRINT_V7::FormatNumber(0.0, std::string_view("#")), "");
    EXPECT_EQ(PRINT_V7::FormatNumber(1234567.891, std::string_view("#,##0.00")), "1,234,567.89");
    // As a double 2.675 lies just below the half, so rounding the binary value would give 2.67.
    // The expected 2.68 needs rounding on the decimal digits.
    EXPECT_EQ(PRINT_V7::FormatNumber(2.675, std::string_view("0.00")), "2.68");
    EXPECT_EQ(PRINT_V7::FormatNumber(1.005, std::string_view("0.00")), "1.01");
    EXPECT_EQ(PRINT_V7::FormatNumber(-2.5, std::string_view("0")), "-3");
    // A negative value that rounds to zero loses its minus sign.
    EXPECT_EQ(PRINT_V7::FormatNumber(-0.04, std::string_view("0.0")), "0.0");
    EXPECT_EQ(PRINT_V7::FormatNumber(9.96, std::string_view("0.0")), "10.0");
    // The carry adds a digit, so grouping has to follow rounding.
    EXPECT_EQ(PRINT_V7::FormatNumber(999999.5, std::string_view("#,##0")), "1,000,000");
    EXPECT_EQ(PRINT_V7::FormatNumber(7.0, std::string_view("000")), "007");
    EXPECT_EQ(PRINT_V7::FormatNumberBlankDot(0.0, "/"), "／");
    EXPECT_EQ(PRINT_V7::FormatNumberBlankDot(5.0, "#.#"), "5 ");
    // A factor of 0: the leasehold page's factors print the slash; the income-case page's building
    // correction, through the plain pattern, the slash and two blanks.
    EXPECT_EQ(PRINT_V7::FormatNumberBlankDot(0.0, "/.0"), "／");
    EXPECT_EQ(PRINT_V7::FormatNumber(0.0, std::string_view("/.0")), "／  ");
    std::string p = "#,##0";
    // The text overload formats what reads as a number and returns other text, such as 約500m,
    // untouched.
    EXPECT_EQ(PRINT_V7::FormatNumber(std::string_view(""), p), "");
    EXPECT_EQ(PRINT_V7::FormatNumber(std::string_view("1234"), p), "1,234");
    EXPECT_EQ(PRINT_V7::FormatNumber(std::string_view("約500m"), p), "約500m");
    EXPECT_EQ(PRINT_V7::FormatPattern(5, "#.#"), "5.");
    EXPECT_EQ(PRINT_V7::FormatPattern(0.5, "#.#"), ".5");
    EXPECT_EQ(PRINT_V7::FormatPattern(0, "####"), "");
    EXPECT_EQ(PRINT_V7::FormatPattern(12, "(##0)"), "(12)");
}

TEST(FormatOneDecimal, Cases) {
    EXPECT_EQ(FormatOneDecimal(1234.56), "1,234.6");
    // A whole number of three digits prints without decimals and shorter ones get .0; passing -1
    // forces the decimal. Zero prints as an empty text.
    EXPECT_EQ(FormatOneDecimal(123), "123");
    EXPECT_EQ(FormatOneDecimal(12), "12.0");
    EXPECT_EQ(FormatOneDecimal(0.5), "0.5");
    EXPECT_EQ(FormatOneDecimal(0), "");
    EXPECT_EQ(FormatOneDecimal(3), "3.0");
    EXPECT_EQ(FormatOneDecimal(123, -1), "123.0");
    // negatives are shaped like positives
    EXPECT_EQ(FormatOneDecimal(-12), "-12.0");
    EXPECT_EQ(FormatOneDecimal(-3), "-3.0");
    EXPECT_EQ(FormatOneDecimal(-123), "-123");
    EXPECT_EQ(FormatOneDecimal(-0.5), "-0.5");
    EXPECT_EQ(FormatOneDecimal(-1234.56), "-1,234.6");
}

// An unrounded figure as a cell holds it: the shortest plain text that reads back as the same number.
TEST(UnroundedNumberText, ReadsBackAsTheSameNumber) {
    struct Case { double v; const char* text; };
    // Very small and very large values must come out without an exponent, and negative zero
    // without its sign.
    const Case cases[] = {{121.82801863530355, "121.82801863530355"}, {0.1, "0.1"},       {100, "100"},
                          {-0.0, "0"},                              {1e-7, "0.0000001"}, {123456789012.5, "123456789012.5"},
                          {-2.5, "-2.5"},                           {1e21, "1000000000000000000000"}};
    for (const Case& c : cases) {
        EXPECT_EQ(UnroundedNumberText(c.v), c.text);
        // Exact comparison is intended: losing a single digit of the shortest text would read back
        // as another double.
        EXPECT_EQ(std::stod(UnroundedNumberText(c.v)), c.v);
    }
    EXPECT_EQ(UnroundedNumberText(std::nan("")), "");
}

TEST(RoundDistance, Cases) {
    // 49.6 comes back as it is, 64 goes to the nearest ten, and from 100 on two figures are kept:
    // 1234 gives 1200 and 155 gives 160.
    EXPECT_EQ(RoundDistance(49.6), 49.6);
    EXPECT_EQ(RoundDistance(0), 0);
    EXPECT_EQ(RoundDistance(-70), -70);
    EXPECT_EQ(RoundDistance(64), 60);
    EXPECT_EQ(RoundDistance(95), 100);
    EXPECT_EQ(RoundDistance(50), 50);
    EXPECT_EQ(RoundDistance(1234), 1200);
    EXPECT_EQ(RoundDistance(155), 160);
    EXPECT_EQ(RoundDistance(150), 150);
}

TEST(ShiftJisText, MeasureAndCheck) {
    EXPECT_EQ(AnsiByteLength("abc"), 3);
    EXPECT_EQ(AnsiByteLength("東京ｱ"), 5);
    // Counting stops at the first NUL, so the explicit length 5 still measures 2.
    EXPECT_EQ(AnsiByteLength(std::string("ab\0cd", 5)), 2);
    EXPECT_EQ(CheckByteLength("あいうえおかきくけこ", 20), "");
    EXPECT_EQ(CheckByteLength("あいうえおかきくけこさ", 20), "文字数がオーバーしています。");
    // Trailing blanks are not counted: the ten characters fill the 20 bytes and the three blanks
    // would exceed them.
    EXPECT_EQ(CheckByteLength("あいうえおかきくけこ   ", 20), "");
    EXPECT_EQ(CheckByteLength("   ", 0), "");
}

// The reasons boxes' warning counts as their note does ("※１行に全角６３文字、6行まで"): a line break
// starts a line and is no character; a longer line goes on in the next.
TEST(KelmarText, CheckLineLengthCountsLinesAsTheNoteSays) {
    auto line = [](int chars) {
        std::string s;
        for (int i = 0; i < chars; ++i) s += "あ";
        return s;
    };
    // Joins lines of the given widths; the break goes before each line except the first, so the
    // text does not end in one.
    auto lines = [&](std::vector<int> widths, const std::string& br = "\r\n") {
        std::string s;
        for (std::size_t i = 0; i < widths.size(); ++i) s += (i ? br : "") + line(widths[i]);
        return s;
    };
    const std::string over = "文字数がオーバーしています。";
    struct Case {
        const char* what;
        std::string text;
        const char* said;
    } cases[] = {
        {"six full lines with their line breaks", lines({63, 63, 63, 63, 63, 63}), ""},
        {"six full lines ending in a line break", lines({63, 63, 63, 63, 63, 63}) + "\r\n", ""},
        {"line feeds alone", lines({63, 63, 63, 63, 63, 63}, "\n"), ""},
        {"seven lines", lines({1, 1, 1, 1, 1, 1, 1}), "x"},
        {"an empty line between counts", lines({63, 0, 63, 63, 63, 63, 63}), "x"},
        {"a line of 64 goes on in the next", lines({64, 63, 63, 63, 63}), ""},
        {"a line of 64 and five more", lines({64, 63, 63, 63, 63, 63}), "x"},
        {"378 characters without a break", line(378), ""},
        {"379 characters without a break", line(379), "x"},
        {"half-width letters take half the room", std::string(756, 'a'), ""},
        // A full-width character that does not fit at the end of a line starts the next, as the
        // print lays the lines out: six lines of 62 full-width and one half-width character hold
        // 750 bytes, and three characters more take a seventh though 756 bytes would fill six.
        {"six lines a byte short of full", [&] {
             std::string s;
             for (int i = 0; i < 6; ++i) s += line(62) + "a";
             return s;
         }(), ""},
        {"and a seventh for what does not fit their ends", [&] {
             std::string s;
             for (int i = 0; i < 6; ++i) s += line(62) + "a";
             return s + line(3);
         }(), "x"},
        {"blank", "   ", ""},
    };
    // Just the first character of said is tested: an empty text expects no warning, "x" stands for
    // the full message.
    for (const Case& c : cases) EXPECT_EQ(CheckLineLength(c.text, 63, 6), *c.said ? over : "") << c.what;

}

TEST(ShiftJisText, FlattenToBytes) {
    // Line breaks are removed and letters widened before the cut, so 4 bytes hold two letters. A
    // blank text is returned as it is, not widened.
    EXPECT_EQ(FlattenToBytes("ab\r\ncd", 4), "ａｂ");
    EXPECT_EQ(FlattenToBytes("ab\r\ncd", 8), "ａｂｃｄ");
    EXPECT_EQ(FlattenToBytes("ab\r\ncd", 5), "ａｂ");   // never half a character
    EXPECT_EQ(FlattenToBytes("ab\r\ncd", 7), "ａｂｃ");
    EXPECT_EQ(FlattenToBytes("   ", 4), "   ");
    EXPECT_EQ(FlattenToBytes("", 4), "");
    EXPECT_EQ(FlattenToBytes("ｱｲ", 4), "アイ");
    // past the tenth line break the text is still kept
    std::string many;
    for (int i = 0; i < 12; ++i) many += "a\r\n";
    many += "z";
    EXPECT_EQ(FlattenToBytes(many, 100), "ａａａａａａａａａａａａｚ");
    EXPECT_EQ(FlattenToBytes("x\ny", 10), "ｘｙ");
}

TEST(ShiftJisText, CountWrappedLines) {
    EXPECT_EQ(CountWrappedLines("", 10), 0);
    EXPECT_EQ(CountWrappedLines("abc", 10), 1);
    // Letters count at their widened size: 4 bytes take two of them, so abcdef needs three lines.
    EXPECT_EQ(CountWrappedLines("abcdef", 4), 3);
    // Trailing breaks add no lines, but empty lines between texts do.
    EXPECT_EQ(CountWrappedLines("ab\r\n\r\n", 10), 1);
    EXPECT_EQ(CountWrappedLines("ab\r\n\r\ncd", 10), 3);
    // A width of 2 would need 100 lines; the count stops at 30.
    EXPECT_EQ(CountWrappedLines(std::string(100, 'a'), 2), 30);
    EXPECT_EQ(CountWrappedLines("abc", 1), 3);   // a line of one byte still takes a whole character
}

TEST(TextHelpers, SmallOnes) {
    EXPECT_EQ(RemoveCrLfTrim("  a\r\nb \r\n "), "ab");
    EXPECT_EQ(QuoteText("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(QuoteText(""), "\"\"");
    // "0" and the empty text keep their meaning of no and not entered; other text becomes "1".
    // PresenceText treats 無 and the empty text alike.
    EXPECT_EQ(FlagText01("0"), "0");
    EXPECT_EQ(FlagText01(""), "");
    EXPECT_EQ(FlagText01("有"), "1");
    EXPECT_EQ(PresenceText("無"), "無");
    EXPECT_EQ(PresenceText(""), "");
    EXPECT_EQ(PresenceText("あり"), "有");
}

struct FakeTextBox {
    std::string text;
    void setText(std::string t) { text = std::move(t); }
};

TEST(TextHelpers, SetPathTextAndCheck) {
    TempDir dir;
    FakeTextBox box;
    // Trailing blanks are trimmed before the path is both shown and looked up. The result is -1
    // for an existing path and 0 for a missing one.
    EXPECT_EQ(SetPathTextAndCheck(box, dir.path().string() + "  "), -1);
    EXPECT_EQ(box.text, dir.path().string());
    EXPECT_EQ(SetPathTextAndCheck(box, dir.path().string() + "/missing"), 0);
}

TEST(Width, WideAndNarrow) {
    EXPECT_EQ(core::toWide("Ab 1-\"'\\"), "Ａｂ　１－”’￥");
    // A half-width kana and its voicing mark are two characters that merge into one wide
    // character, ｶﾞ into ガ.
    EXPECT_EQ(core::toWide("ｶﾞｷﾞﾊﾟｳﾞｯｰ｡"), "ガギパヴッー。");
    // A mark with nothing to join stays a character of its own: ゛ at the start, and ゜ after カ,
    // which has no such form.
    EXPECT_EQ(core::toWide("ﾞｶﾟ"), "゛カ゜");
    EXPECT_EQ(core::toNarrow("Ａｂ　１－"), "Ab 1-");
    EXPECT_EQ(core::toNarrow("ガパヴッ東京"), "ｶﾞﾊﾟｳﾞｯ東京");
    EXPECT_EQ(core::toNarrow(core::toWide("ﾊﾞﾋﾟﾌﾞﾍﾟﾎﾞ")), "ﾊﾞﾋﾟﾌﾞﾍﾟﾎﾞ");
    // The literal is split because \xfe followed directly by a would be read as one longer hex
    // escape. Bytes that are not valid text must pass through unchanged.
    const std::string invalid("\xff\xfe" "a", 3);
    EXPECT_EQ(core::toWide(invalid), std::string("\xff\xfe", 2) + "ａ");
}

}  // namespace
