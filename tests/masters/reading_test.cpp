#include <gtest/gtest.h>

#include "masters/reading.h"

using namespace masters;

TEST(Reading, WidensHalfWidthText) {
    EXPECT_EQ(toFullWidth("ABC 1"), "ＡＢＣ　１");
    EXPECT_EQ(toFullWidth("ｶﾞｯｺｳ ﾊﾟﾝ ｳﾞ"), "ガッコウ　パン　ヴ");
    EXPECT_EQ(toFullWidth("ｱﾞ"), "ア゛");
    EXPECT_EQ(toKatakana("がっこう漢"), "ガッコウ漢");
}

// The real service: MeCab with the installed dictionary. A missing dictionary fails the test.
TEST(Reading, MecabReadsPlaceNamesInKatakana) {
    setReadingService(nullptr);
    EXPECT_EQ(KELMAR::GetKatakanaReading(""), "");
    EXPECT_EQ(KELMAR::GetKatakanaReading("渋谷"), "シブヤ");
    // Full-width blanks are removed and half-width kana widened before reading.
    EXPECT_EQ(KELMAR::GetKatakanaReading("大阪　府"), "オオサカフ");
    EXPECT_EQ(KELMAR::GetKatakanaReading("ｶﾀｶﾅ"), "カタカナ");
    EXPECT_EQ(KELMAR::GetKatakanaReading("すずらん"), "スズラン");
}

TEST(Reading, ServiceCanBeReplaced) {
    struct Fixed : ReadingService {
        std::string reading(std::string_view t) override { return "よみ" + std::string(t); }
    };
    setReadingService(std::make_shared<Fixed>());
    EXPECT_EQ(KELMAR::GetKatakanaReading("a B"), "ヨミａＢ");
    setReadingService(nullptr);
}
