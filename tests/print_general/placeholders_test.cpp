// The price placeholder expanders: every occurrence replaced, in the sheet's number patterns; other
// placeholders and look-alikes stay as typed.
#include <gtest/gtest.h>

#include "print/SO_Bun_Prev.h"

TEST(PricePlaceholders, SalesComparisonCases) {
    struct Row {
        std::string text;
        double a, hijun;
        std::string want;
    } rows[] = {
        {"比準価格は＄Ｊ円", 0, 1234567.4, "比準価格は1,234,567円"},
        {"＄Ａ＄Ａ", 12345.5, 0, "12,34612,346"},  // adjacent, nothing between
        {"＄Ｊ", 0, -1500, "-1,500"},
        {"＄Ｊ", 0, 2.5, "3"},
        {"＄Ｊ", 0, -2.5, "-3"},
        {"＄Ｓは他の頁", 0, 1, "＄Ｓは他の頁"},              // another sheet's placeholder stays
        {"$Ａ ＄A ＄ａ", 1, 1, "$Ａ ＄A ＄ａ"},              // look-alikes stay
        {"", 1, 1, ""},
        {"＄Ａ", 0, 0, "0"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(SO_Bun_Prev::SO_03_Bun_Conv(r.text, r.a, 2, 3, 4, 5, 6, r.hijun), r.want) << r.text;
    EXPECT_EQ(SO_Bun_Prev::SO_03_Bun_Conv("＄Ａ/＄Ｂ/＄Ｃ/＄Ｄ/＄Ｅ/＄Ｈ/＄Ｊ", 1, 2, 3, 4, 5, 6000, 7000),
              "1/2/3/4/5/6,000/7,000");
    EXPECT_EQ(SO_Bun_Prev::SO_34_Bun_Conv("＄Ａ＄Ｂ＄Ｃ＄Ｄ＄Ｈ＄Ｊ", 1, 2, 3, 4, 5), "123＄Ｄ45");
}

TEST(PricePlaceholders, PatternsOfTheDecisionAndLeaseholdSheets) {
    EXPECT_EQ(SO_Bun_Prev::SO_06_Bun_Conv("＄Ｊ＄Ｓ＄Ｇ＄Ｈ", 1000, 2000, 3000, 4000), "1,0002,0003,0004,000");
    // 地積 two decimals grouped, 個性率 one decimal without grouping.
    EXPECT_EQ(SO_Bun_Prev::SO_08_Bun_Conv("＄Ｍ|＄Ｒ|＄Ｎ|＄Ｋ", 0, 0, 0, 0, 165.5, 1050, 12345678, 74600),
              "165.50|1050.0|12,345,678|74,600");
    EXPECT_EQ(SO_Bun_Prev::SO_08_Bun_Conv("＄Ｒ", 0, 0, 0, 0, 0, 105, 0, 0), "105.0");
    EXPECT_EQ(SO_Bun_Prev::SO_10_Bun_Conv("＄Ｈ＄Ｋ＄Ｎ＄Ｆ＄Ｉ", 1, 2, 3, 4, 0), "12340.0");
    EXPECT_EQ(SO_Bun_Prev::SO_25_Bun_Conv("＄Ｉ", 0, 0, 0, 0, 12345.678), "12345.7");
    EXPECT_EQ(SO_Bun_Prev::SO_23_Bun_Conv("＄Ｊ＄Ｓ＄Ｇ＄Ｈ＄Ｋ＄Ｎ", 1, 2, 3, 4, 5, 6), "123456");
    EXPECT_EQ(SO_Bun_Prev::SO_15_Bun_Conv("＄Ｊ＄Ｔ＄Ｃ＄Ｈ＄Ｙ＄Ｗ", 1, 2, 3, 4, 5, 60), "1234560.0");
    // 個性率 grouped on the leasehold decision sheets.
    EXPECT_EQ(SO_Bun_Prev::SO_16_Bun_Conv("＄Ｒ|＄Ｗ|＄Ｍ|＄Ｚ", 0, 0, 0, 0, 0, 1050, 0, 60, 165.5, 9876543.5),
              "1,050.0|60.0|165.50|9,876,544");
    EXPECT_EQ(SO_Bun_Prev::SO_31_Bun_Conv("＄Ｊ＄Ｔ＄Ｃ＄Ｈ＄Ｎ＄Ｋ", 1, 2, 3, 4, 5, 0, 6, 0, 0, 0), "123456");
}
