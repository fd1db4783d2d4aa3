/*
 * Checks the conversions between half-width and full-width text, the folding that ignores case and
 * width, and the comparison built on that folding. A half-width kana and its voicing mark are two
 * characters that join into one when widened and part again when narrowed. Bytes that are not
 * valid UTF-8 must come through unchanged.
 */
#include "platform/text/width.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace text;

TEST(Width, WideAndNarrow) {
    // By default the quotes and backslash become ”, ’ and ￥; WideAscii::Unicode gives their
    // full-width forms instead.
    EXPECT_EQ(toWide("Ab 1-\"'\\~"), "Ａｂ　１－”’￥～");
    EXPECT_EQ(toWide("Ab 1-\"'\\~", WideAscii::Unicode), "Ａｂ　１－＂＇＼～");
    EXPECT_EQ(toWide("ｶﾞｷﾞﾊﾟｳﾞｯｰ｡｢｣､･"), "ガギパヴッー。「」、・");
    EXPECT_EQ(toWide("ﾞｶﾟｱﾞﾏﾞﾏﾟ"), "゛カ゜ア゛マ゛マ゜");  // marks that join nothing widen alone
    EXPECT_EQ(toWide("東京\t\x7F"), "東京\t\x7F");
    EXPECT_EQ(toNarrow("Ａｂ　１－”’￥"), "Ab 1-\"'\\");
    EXPECT_EQ(toNarrow("ガパヴッ東京"), "ｶﾞﾊﾟｳﾞｯ東京");
    const std::string voiced = "ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟｳﾞ";
    EXPECT_EQ(toWide(voiced), "ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポヴ");
    EXPECT_EQ(toNarrow(toWide(voiced)), voiced);
    // The literal is split because a hex escape would otherwise take the a as another digit.
    const std::string invalid("\xff\xfe" "a", 3);
    EXPECT_EQ(toWide(invalid), std::string("\xff\xfe", 2) + "ａ");
    EXPECT_EQ(toNarrow(invalid), invalid);
}

TEST(Width, WidenKanaLeavesOtherCharacters) {
    EXPECT_EQ(widenKana(U"aｶﾞ ﾎﾟＡ"), U"aガ ポＡ");
}

// Jet's comparison form: case and width folded, kana widened with marks joined.
TEST(Width, FoldCaseWidth) {
    struct Case { const char* in; const char* folded; };
    const Case cases[] = {
        {"fax", "FAX"},
        {"ＦＡＸ", "FAX"},
        {"ｆａｘ", "FAX"},
        {"所在地１", "所在地1"},
        {"Ａ　Ｂ￥", "A B\\"},
        {"ﾎﾟｲﾝﾄ", "ポイント"},
        {"ｶﾞｲﾄﾞ", "ガイド"},
        {"ﾏﾞ", "マ゛"},
        {"ﾞﾟ", "゛゜"},
        {"”’", "”’"},  // the curly quotes are not ASCII to Jet
        {"ア", "ア"},
        {"あ", "あ"},
        {"é", "é"},
    };
    for (const auto& c : cases) EXPECT_EQ(foldCaseWidth(c.in), c.folded) << c.in;
    EXPECT_EQ(foldCaseWidth(std::string_view("\xFF" "a", 2)), "\xFF" "A");
    // The single-character form sees no neighbour, so nothing can be joined: ﾎ becomes ホ and a
    // lone mark widens by itself.
    EXPECT_EQ(foldCaseWidth(U'ｂ'), U'B');
    EXPECT_EQ(foldCaseWidth(U'ﾎ'), U'ホ');
    EXPECT_EQ(foldCaseWidth(U'ﾟ'), U'゜');
}

TEST(Width, CompareFoldedOrdersAsTheFoldedTexts) {
    const std::vector<std::string> texts = {
        "", "a", "A", "ａ", "ab", "ｶﾞ", "ガ", "ｶ", "カ", "ﾎﾟ", "ポ", "事例", "事例1", "事例１", "事例 ", "事例　",
        "ｳﾞ", "ヴ", "\xFF" "a", "\xE3\x81", "z", "~", "\xEF\xBF\xA5", "\\", "管理名", "管理名ｱ",
    };
    // Only the sign of a comparison has meaning, so results are reduced to -1, 0 or 1 before they
    // are matched.
    auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
    // Each text meets every other in both orders and also itself, which covers equality after
    // folding, prefixes such as 事例 and 事例1, and cut UTF-8 sequences.
    for (const auto& a : texts)
        for (const auto& b : texts)
            EXPECT_EQ(sign(compareFolded(a, b)), sign(foldCaseWidth(a).compare(foldCaseWidth(b)))) << a << " | " << b;
}
