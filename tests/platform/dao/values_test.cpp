/*
 * Checks the rules for single values, with no database open: how a Variant becomes text, a number,
 * a date or currency, how names are folded and compared, how Like patterns match and how vbVal
 * reads a leading number. Several tests walk a table of cases, so a new rule is usually covered by
 * one more row. The tests share no state and can run in any order.
 */
#include "platform/dao/errors.h"
#include "platform/dao/like.h"
#include "platform/dao/names.h"
#include "platform/dao/val.h"
#include "platform/dao/variant.h"

#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

using namespace dao;

TEST(Variant, TextOfEachKindAsVbPrintsIt) {
    struct Case { Variant v; const char* text; };
    // Doubles print with at most 15 significant digits, so 1/3 stops after fifteen 3s.
    // 999999999999999 still prints in full, while 1E+15, one higher, switches to exponent form,
    // and negative zero loses its sign. Currency is counted in ten-thousandths, which makes a
    // scaled -1 print as -0.0001. The time part appears in the date case that has one and is left
    // out at midnight.
    const Case cases[] = {
        {Variant(), ""},
        {Variant(Null), ""},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant(-42), "-42"},
        {Variant(12.5), "12.5"},
        {Variant(0.1), "0.1"},
        {Variant(1e20), "1E+20"},
        {Variant(40001.0), "40001"},
        {Variant(-7.0), "-7"},
        {Variant(-0.0), "0"},
        {Variant(999999999999999.0), "999999999999999"},
        {Variant(1e15), "1E+15"},
        {Variant(-1e15), "-1E+15"},
        {Variant(123456.000001), "123456.000001"},
        {Variant(1.0 / 3.0), "0.333333333333333"},
        {Variant::currency(1234.5), "1234.5"},
        {Variant::currencyScaled(-1), "-0.0001"},
        {Variant::date(2024, 3, 9), "2024/03/09"},
        {Variant::date(2024, 3, 9, 13, 5, 7), "2024/03/09 13:05:07"},
        {Variant("所在地"), "所在地"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.v.toText(), c.text);
}

TEST(Variant, NumbersFromTextAndRounding) {
    EXPECT_EQ(Variant("1,234.5").toDouble(), 1234.5);
    EXPECT_EQ(Variant(" -3 ").toDouble(), -3);
    EXPECT_EQ(Variant("1E3").toDouble(), 1000);
    EXPECT_EQ(Variant(Null).toDouble(), 0);
    EXPECT_EQ(Variant(2.5).toLong(), 2);   // half to even, as CLng
    EXPECT_EQ(Variant(3.5).toLong(), 4);
    EXPECT_EQ(Variant(-2.5).toLong(), -2);
    // Currency ties go to the even neighbour too: 0.00005 is half a unit of 0.0001 and becomes 0,
    // 0.00015 is one and a half units and becomes 2.
    EXPECT_EQ(Variant::currency(0.00005).toCurrencyScaled(), 0);
    EXPECT_EQ(Variant::currency(0.00015).toCurrencyScaled(), 2);
    EXPECT_EQ(Variant(12.5).toCurrencyScaled(), 125000);
    // Text that is not a number as a whole is a type mismatch, not 0. The empty string belongs
    // here, although Null converts to 0 above.
    for (const char* bad : {"abc", "", "1.2.3", "--1", "1-"}) {
        try {
            Variant(bad).toDouble();
            // Reached when nothing was thrown; without it a conversion that quietly succeeds would
            // pass the test.
            ADD_FAILURE() << bad;
        } catch (const DaoError& e) {
            EXPECT_EQ(e.number(), 13) << bad;
        }
    }
    EXPECT_TRUE(Variant("12").isNumeric());
    EXPECT_FALSE(Variant("12a").isNumeric());
}

TEST(Variant, DatesRoundTripThroughOleDays) {
    EXPECT_EQ(makeOleDate(1899, 12, 30), 0);
    EXPECT_EQ(makeOleDate(1900, 1, 1), 2);
    EXPECT_EQ(makeOleDate(2000, 1, 1), 36526);
    int y, m, d, h, mi, s;
    // The whole part of the value counts days and the fraction is the time of day. 23:59:59 is
    // 86399/86400, which a double cannot hold exactly, so cutting off the seconds instead of
    // rounding them could give 58.
    splitOleDate(makeOleDate(2019, 5, 1, 23, 59, 59), y, m, d, h, mi, s);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20190501);
    EXPECT_EQ(h * 10000 + mi * 100 + s, 235959);
    EXPECT_EQ(Variant("2024/02/29").toDate(), makeOleDate(2024, 2, 29));
}

// A date field no date can be (a damaged Kouki.mdb's 1e235, NaN, before year 100) overflows as in
// Jet instead of going through a conversion that cannot hold it.
TEST(Variant, DatesBeyondTheCalendarOverflow) {
    // The last two values lie one day outside the range: 2958465 and -657434, checked below, still
    // print. NaN is listed because it compares false with both limits, so a test for "below the
    // first or above the last day" would let it through.
    for (double day : {1e235, -1e235, std::numeric_limits<double>::quiet_NaN(), 2958466.0, -657435.0}) {
        try {
            (void)dao::Variant::date(day).toText();
            ADD_FAILURE() << day;
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.number(), dao::err::NumericOverflow) << day;
        }
    }
    EXPECT_EQ(dao::Variant::date(2958465.0).toText(), "9999/12/31");
    EXPECT_EQ(dao::Variant::date(-657434.0).toText(), "0100/01/01");
}

TEST(Variant, EqualityStrictAndLoose) {
    EXPECT_EQ(Variant(Null), Variant(Null));
    EXPECT_NE(Variant(0), Variant(""));
    // Strict equality looks at the kind as well as the value, so an integer 1 and a double 1.0
    // differ. The loose form compares them as numbers, and it takes an empty Variant as "" but
    // does not find Null equal to Null.
    EXPECT_NE(Variant(1), Variant(1.0));
    EXPECT_TRUE(Variant(1).looseEquals(Variant(1.0)));
    EXPECT_TRUE(Variant("12.5").looseEquals(Variant(12.5)));
    EXPECT_TRUE(Variant().looseEquals(Variant("")));
    EXPECT_FALSE(Variant(Null).looseEquals(Variant(Null)));
}

TEST(Names, CaseAndWidthDoNotMatter) {
    EXPECT_TRUE(sameName("ＦＡＸ", "FAX"));
    EXPECT_TRUE(sameName("fax", "FAX"));
    EXPECT_TRUE(sameName("所在地１", "所在地1"));
    // A half-width kana and its mark are two code points that must fold to the single full-width
    // ガ. Folding stops at width and case: katakana ア and hiragana あ stay different below.
    EXPECT_TRUE(sameName("ｶﾞｲﾄﾞ", "ガイド"));
    EXPECT_TRUE(sameName("ﾎﾟｲﾝﾄ", "ポイント"));
    EXPECT_FALSE(sameName("所在地1", "所在地2"));
    EXPECT_FALSE(sameName("ア", "あ"));
    EXPECT_EQ(compareJapanese("abc", "ABC"), 0);
    EXPECT_LT(compareJapanese("A-1", "A-2"), 0);
    EXPECT_LT(compareJapanese("ab", "abc"), 0);
    EXPECT_GT(compareJapanese("ｂ", "A"), 0);
    // Whatever the first difference, the order is that of the folded texts.
    const std::vector<std::string> texts = {
        "", "A", "a", "ａ", "賃貸0001", "賃貸0002", "賃貸０００２", "賃貸000a", "賃貸000B", "ｶ", "ｶA", "ｶﾞ", "ガ",
        "ｶﾞB", "ﾊ1", "ﾊﾟ", "\xE3\x81" "A", "\xE3\x81" "B", "\xE3\x81\x82", "管理名", "管理名 ", "管理名~", "管理名_",
    };
    // std::string::compare promises only the sign of its result, so both sides are reduced to -1,
    // 0 or 1. The list holds UTF-8 sequences cut short (E3 81 followed by a letter), so malformed
    // text must sort like its folded form as well.
    auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
    for (const auto& a : texts)
        for (const auto& b : texts)
            EXPECT_EQ(sign(compareJapanese(a, b)), sign(foldText(a).compare(foldText(b)))) << a << " | " << b;
}

TEST(Like, VbPatterns) {
    struct Case { const char* text; const char* pattern; bool ignoreCase; bool match; };
    // "abcabd" against "*abd" needs backtracking: the first "ab" fails at "c", and the star must
    // then take "abc". Inside brackets *, ?, # and [ stand for themselves, and a hyphen at the end
    // of a set is a plain character.
    const Case cases[] = {
        {"東京都港区", "*港区", true, true},
        {"東京都港区", "東京*", true, true},
        {"東京都港区", "*京都*", true, true},
        {"東京都港区", "*大阪*", true, false},
        {"abc", "a?c", true, true},
        {"ac", "a?c", true, false},
        {"a1c", "a#c", true, true},
        {"a１c", "a#c", true, true},
        {"abc", "a#c", true, false},
        {"b", "[a-c]", true, true},
        {"d", "[a-c]", true, false},
        {"d", "[!a-c]", true, true},
        {"*", "[*]", true, true},
        {"x", "[*]", true, false},
        {"50%", "*[%]", true, true},
        {"a?b", "a[?]b", true, true},
        {"axb", "a[?]b", true, false},
        {"[x", "[[]x", true, true},
        {"#1", "[#]#", true, true},
        {"ABC", "abc", true, true},
        {"ABC", "abc", false, false},
        {"ＡＢＣ", "abc", true, true},
        {"", "*", true, true},
        {"", "?", true, false},
        {"aXbXc", "a*b*c", true, true},
        {"abcabd", "*abd", true, true},
        {"-", "[a-]", true, true},
        {"＊", "*", true, true},
        {"x", "＊", true, false},  // a full-width asterisk is a character, not a wildcard
    };
    for (const auto& c : cases) EXPECT_EQ(like(c.text, c.pattern, c.ignoreCase), c.match) << c.text << " Like " << c.pattern;
}

// Half-width kana with a voiced or semi-voiced mark are one character to the width-insensitive
// Like, in the text and in the pattern alike, and equal to their full-width forms.
TEST(Like, HalfWidthKanaWithMarks) {
    struct Case { const char* text; const char* pattern; bool match; };
    // Sets and ranges count a kana with its mark as one member: [ｶﾞ-ﾎﾟ] runs from ガ to ポ and so
    // holds パ, while ﾎﾞ is not in a set of semi-voiced kana although it shares the base ﾎ.
    const Case cases[] = {
        {"ﾎﾟ", "ﾎﾟ", true},
        {"ｶﾞ", "ｶﾞ", true},
        {"ﾊﾟ", "ﾊﾟ", true},
        {"ﾎﾟ", "ポ", true},
        {"ポ", "ﾎﾟ", true},
        {"ﾎﾟｽﾄ", "ﾎﾟ*", true},
        {"ポスト", "ﾎﾟ*", true},
        {"ﾎﾟｽﾄ", "ポ*", true},
        {"ｶﾞｲﾄﾞ", "*ﾄﾞ", true},
        {"ｶﾞｲﾄﾞ", "*ﾄ", false},
        {"ｶﾞｲﾄﾞ", "ｶﾞ?ﾄﾞ", true},
        {"ｶﾞ", "?", true},
        {"ｶﾞ", "??", false},
        {"ﾎﾟ", "ﾎ", false},
        {"ﾎﾟ", "ﾎﾞ", false},
        {"ﾎﾟ", "ホ*", false},
        {"ﾎﾟ", "[ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ]", true},
        {"ポ", "[ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ]", true},
        {"ﾎﾞ", "[ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ]", false},
        {"ﾎﾟ", "[!ﾊﾟ]", true},
        {"ﾊﾟ", "[!ﾊﾟ]", false},
        {"ﾊﾟﾝ", "[ｶﾞ-ﾎﾟ]*", true},
        {"ﾏﾞ", "ﾏﾞ", true},   // ﾏ takes no mark: two characters on both sides
        {"ﾏﾞ", "ミ", false},
        {"ｱﾞ", "ア゛", true},
    };
    // The third argument is left out, which also pins the default to the width-insensitive
    // comparison.
    for (const auto& c : cases) EXPECT_EQ(like(c.text, c.pattern), c.match) << c.text << " Like " << c.pattern;
    // Binary comparison keeps code points apart: the mark is its own character there.
    EXPECT_TRUE(like("ﾎﾟ", "ﾎﾟ", false));
    EXPECT_TRUE(like("ﾎﾟ", "ﾎ?", false));
    EXPECT_FALSE(like("ﾎﾟ", "ポ", false));
}

TEST(Like, BadPatternAndEscape) {
    try {
        // A set that is never closed raises an error instead of counting as no match.
        like("a", "[abc");
        ADD_FAILURE();
    } catch (const DaoError& e) {
        EXPECT_EQ(e.number(), 93);
    }
    // Each special character is wrapped in a set of its own, the opening bracket included.
    EXPECT_EQ(likeEscape("a*b?c#d[e"), "a[*]b[?]c[#]d[[]e");
    EXPECT_TRUE(like("a*b?c#d[e", likeEscape("a*b?c#d[e")));
    // X, Y and 1 are what bare *, ? and # would accept, so a match would mean the escaped signs
    // still act as wildcards.
    EXPECT_FALSE(like("aXbYc1d[e", likeEscape("a*b?c#d[e")));
}

TEST(Val, LeadingNumberAsVbReadsIt) {
    struct Case { const char* text; double value; };
    // Reading stops at the first character that cannot continue the number and keeps what came
    // before, so bad text gives 0 and not an error. D marks an exponent as E does: 2D2 is 2 * 100.
    // The prefixes change the base: &H1F is 16 + 15 = 31 and &O17 is 8 + 7 = 15.
    const Case cases[] = {
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        {"  -3.5", -3.5},
        {"1 2 3", 123},          // blanks inside a number are skipped
        {"1,234", 1},            // a comma ends it
        {"1.5.6", 1.5},
        {"2E3m", 2000},
        {"2D2", 200},
        {"2E", 2},               // an exponent without digits is not part of it
        {".5", 0.5},
        {"-", 0},
        {"&H1F", 31},
        {"&HFFFF", -1},          // 16-bit, signed
        {"&O17", 15},
        {"１２", 0},              // full-width digits are not digits
        {"1e999", 0},            // out of range gives 0, never infinity
        {"100未満", 100},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(vbVal(c.text), c.value) << c.text;
}
