// The table-driven conversions answer as the converter does, character by character, and leave
// everything they cannot answer to it (errors, replacements, characters beyond the BMP).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/text/cp932.h"
#include "platform/text/cp932_into.h"

namespace {

std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += static_cast<char>(c);
    return s;
}

}  // namespace

TEST(Cp932Tables, CharactersOfEveryKindConvertBothWays) {
    struct Case {
        const char* utf8;
        std::string cp932;
    };
    const Case cases[] = {
        {"abc~\\", "abc~\\"},
        {"～", bytes({0x81, 0x60})},
        {"－", bytes({0x81, 0x7C})},
        {"①", bytes({0x87, 0x40})},
        {"髙", bytes({0xFB, 0xFC})},
        {"ｱﾞ", bytes({0xB1, 0xDE})},
        {"港区南青山１丁目", bytes({0x8D, 0x60, 0x8B, 0xE6, 0x93, 0xEC, 0x90, 0xC2, 0x8E, 0x52, 0x82, 0x50, 0x92, 0x9A, 0x96, 0xDA})},
        {"”“，", bytes({0x81, 0x68, 0x81, 0x67, 0x81, 0x43})},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::toCp932Strict(c.utf8), c.cp932) << c.utf8;
        EXPECT_EQ(text::toCp932(c.utf8), c.cp932) << c.utf8;
        EXPECT_EQ(text::fromCp932Strict(c.cp932), c.utf8) << c.utf8;
        EXPECT_EQ(text::fromCp932(c.cp932), c.utf8) << c.utf8;
    }
    // What the tables cannot answer still gets the converter's own answer.
    EXPECT_THROW(text::toCp932Strict("a😀"), text::EncodingError);
    EXPECT_EQ(text::toCp932("a😀b"), "a?b");
    EXPECT_THROW(text::toCp932Strict("a\xC3"), text::EncodingError);
    EXPECT_THROW(text::fromCp932Strict(bytes({0x41, 0x81, 0x20})), text::EncodingError);
    EXPECT_EQ(text::fromCp932(bytes({0x41, 0x81})), "A\xEF\xBF\xBD");
}

TEST(Cp932Tables, BufferConversionsAndCutsAnswerAsTheWholeTextConversions) {
    const char* const texts[] = {"abc", "港区南青山１丁目", "ｱﾞｲ", "”“，x", "a😀b", "a\xC3", "①髙～", ""};
    for (const char* t : texts) {
        std::string into = "left over from the line before";
        bool strict = true;
        std::string expected;
        try {
            expected = text::toCp932Strict(t);
        } catch (const text::EncodingError&) {
            strict = false;
        }
        EXPECT_EQ(text::toCp932StrictInto(t, into), strict) << t;
        if (strict) EXPECT_EQ(into, expected) << t;
        std::string appended = "x,";
        const bool fast = text::appendCp932Fast(t, appended);
        if (fast) EXPECT_EQ(appended, "x," + expected) << t;
        else EXPECT_EQ(appended, "x,") << t;
        std::string back = "old";
        text::fromCp932Into(text::toCp932(t), back);
        EXPECT_EQ(back, text::fromCp932(text::toCp932(t))) << t;
    }
    // A cut counts each character by its Shift-JIS width: two bytes for kanji, one for half-width
    // kana and for a character without a form (written as "?").
    EXPECT_EQ(text::sjisLeft("港区南青山", 5), "港区");
    EXPECT_EQ(text::sjisLeft("ｱｲｳｴｵｶ", 5), "ｱｲｳｴｵ");
    EXPECT_EQ(text::sjisLeft("a😀bcdef", 4), "a😀bc");
    EXPECT_EQ(text::sjisLeft("a\xE2\x82\xACxyz", 3), "a\xE2\x82\xACx");
}

// ASCII is taken several bytes at a time: runs of every length and place between other characters
// convert as each character alone does, nothing is written past the room the text gives, and the
// character count steps as utf8CharLength does.
TEST(Cp932Tables, AsciiRunsOfEveryLengthAndPlace) {
    const char* const others[] = {"港", "ｱ", "é", "①", "\xff", "\xe6\xbc", "😀", "\x80"};
    std::uint64_t seed = 7;
    auto next = [&] { return seed = seed * 6364136223846793005ull + 1442695040888963407ull; };
    for (int i = 0; i < 4000; ++i) {
        std::string t, expected;
        bool fastAnswers = true;
        for (int part = static_cast<int>(next() >> 61); part >= 0; --part) {
            const std::size_t run = (next() >> 40) % 20;
            for (std::size_t k = 0; k < run; ++k) t += static_cast<char>('!' + (next() >> 40) % 90);
            expected += t.substr(t.size() - run);
            const char* o = others[(next() >> 40) % (i % 3 == 0 ? std::size(others) : 4)];
            t += o;
            std::string one;
            if (!text::appendCp932Fast(o, one)) fastAnswers = false;
            expected += one;
        }
        SCOPED_TRACE(t);
        std::string room(t.size() + 16, '#');
        char* end = text::writeCp932Fast(t, room.data());
        if (fastAnswers) {
            ASSERT_NE(end, nullptr);
            EXPECT_EQ(std::string(room.data(), end), expected);
            EXPECT_EQ(text::toCp932(t), expected);
        } else {
            EXPECT_EQ(end, nullptr);
        }
        EXPECT_EQ(room.substr(t.size()), std::string(16, '#'));
        std::size_t steps = 0;
        for (std::size_t p = 0; p < t.size(); p += text::utf8CharLength(t, p)) ++steps;
        EXPECT_EQ(text::utf8CharCount(t), steps);
    }
}
