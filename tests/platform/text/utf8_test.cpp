#include "platform/text/utf8.h"

#include <gtest/gtest.h>

using namespace text;

TEST(Utf8, DecodesAndEncodesEveryLength) {
    const std::string s = "a\xC3\xA9\xE6\x9D\xB1\xF0\x9F\x98\x80";  // a é 東 😀
    EXPECT_EQ(utf8::decode(s), (std::u32string{U'a', 0xE9, 0x6771, 0x1F600}));
    EXPECT_EQ(utf8::encode(utf8::decode(s)), s);
    EXPECT_EQ(utf8::encode(char32_t{0x7FF}), "\xDF\xBF");
    EXPECT_EQ(utf8::encode(char32_t{0x800}), "\xE0\xA0\x80");
    EXPECT_EQ(utf8::chars("aｶﾞ東"), (std::vector<std::string>{"a", "ｶ", "ﾞ", "東"}));
    std::size_t i = 1;
    EXPECT_EQ(utf8::next(s, i), char32_t{0xE9});
    EXPECT_EQ(i, 3u);
}

// Bad lead bytes, cut sequences, overlong forms, surrogates and values past U+10FFFF: each byte on
// its own, kept (round-trips, never equal to a real character) or replaced by U+FFFD.
TEST(Utf8, InvalidBytesKeptOrReplaced) {
    struct Case { std::string bytes; std::u32string kept; };
    const Case cases[] = {
        {"\xFF" "a", {0xDCFF, U'a'}},
        {"\xE6\x9D", {0xDCE6, 0xDC9D}},
        {"\xE6" "ab", {0xDCE6, U'a', U'b'}},
        {"\xC0\xAF", {0xDCC0, 0xDCAF}},
        {"\xED\xA0\x80", {0xDCED, 0xDCA0, 0xDC80}},
        {"\xF4\x90\x80\x80", {0xDCF4, 0xDC90, 0xDC80, 0xDC80}},
        {"\x80", {0xDC80}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8::decode(c.bytes), c.kept);
        EXPECT_EQ(utf8::encode(utf8::decode(c.bytes)), c.bytes);
        std::u32string replaced = c.kept;
        for (auto& cp : replaced)
            if (cp >= 0xDC80 && cp <= 0xDCFF) cp = 0xFFFD;
        EXPECT_EQ(utf8::decode(c.bytes, utf8::Invalid::Replace), replaced);
    }
    EXPECT_NE(utf8::decode("\xFF"), utf8::decode("\xC3\xBF"));  // 0xFF is not ÿ
}
