#include "platform/text/cp932.h"

#include <gtest/gtest.h>

using namespace text;

TEST(Cp932, RoundTripsJapaneseAndCp932OnlyCharacters) {
    // ～ (U+FF5E), － (U+FF0D), ① and ㈱ exist in CP932 but not in plain Shift_JIS.
    for (std::string s : {"標準地番号", "ｴﾗｰ番号：", "ＦＡＸ～－①㈱", "abc 123", ""}) {
        std::string bytes = toCp932Strict(s);
        EXPECT_EQ(fromCp932Strict(bytes), s);
    }
    EXPECT_EQ(toCp932("表"), "\x95\x5C");  // second byte is a backslash: must not be treated as one
}

TEST(Cp932, MeasuresInShiftJisBytes) {
    struct Case { std::string text; std::size_t bytes; };
    for (const auto& c : std::initializer_list<Case>{
             {"", 0}, {"abc", 3}, {"所在地", 6}, {"ｱｲｳ", 3}, {"所在地1", 7}, {"😀", 1}}) {
        EXPECT_EQ(sjisLength(c.text), c.bytes) << c.text;
    }
}

TEST(Cp932, CutsOnCharacterBoundaries) {
    EXPECT_EQ(sjisLeft("所在地", 5), "所在");
    EXPECT_EQ(sjisLeft("所在地", 6), "所在地");
    EXPECT_EQ(sjisLeft("a所", 2), "a");
    EXPECT_EQ(sjisLeft("ｱｲｳ", 2), "ｱｲ");
    std::string raw = toCp932("a所在");
    EXPECT_EQ(cp932Left(raw, 4), raw.substr(0, 3));
    EXPECT_EQ(cp932Left(raw, 5), raw);
}

TEST(Cp932, InvalidBytesNeverCrash) {
    std::string bad = "\x81";        // lead byte with nothing after it
    EXPECT_THROW(fromCp932Strict(bad), EncodingError);
    EXPECT_EQ(fromCp932(bad), "\xEF\xBF\xBD");
    EXPECT_EQ(fromCp932("A\xA0" "B"), "A\xEF\xBF\xBD" "B");
    EXPECT_THROW(toCp932Strict("\xFF"), EncodingError);
    EXPECT_EQ(toCp932("x\xFFy"), "x?y");
}
