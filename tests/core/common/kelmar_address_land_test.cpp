/*
 * Pins the address and land helpers by comparing complete results for literal inputs. The text
 * helpers run as parameterized suites over one input/expected pair type, so a new case is one more
 * table entry. The later tests call lookups and arithmetic directly, building amounts with a small
 * parsing helper. The tests keep no state between them.
 */
#include <gtest/gtest.h>

#include "core/common/kelmar_address.h"
#include "core/common/kelmar_land.h"

using namespace KELMAR;
using core::Currency;

namespace {

struct TextCase {
    const char* input;
    const char* expected;
};

class ChomeNumeralsTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(ChomeNumeralsTest, ToDigits) { EXPECT_EQ(ChomeNumeralsToDigits(GetParam().input), GetParam().expected); }
// 十 is read by place: alone it gives １０, after a digit it multiplies (二十 is ２０) and before one it
// adds (十二 is １２). Just the first 丁目 is converted, and a text without a numeral before it comes
// back unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, ChomeNumeralsTest,
                         ::testing::Values(TextCase{"本町三丁目5", "本町３丁目5"}, TextCase{"十丁目", "１０丁目"},
                                           TextCase{"本町二十丁目", "本町２０丁目"}, TextCase{"本町十二丁目", "本町１２丁目"},
                                           TextCase{"本町二十三丁目", "本町２３丁目"}, TextCase{"三十丁目", "３０丁目"},
                                           TextCase{"本町丁目", "本町丁目"}, TextCase{"本町1番", "本町1番"},
                                           TextCase{"一丁目二丁目", "１丁目二丁目"}, TextCase{"", ""}));

class ChomeDigitsTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(ChomeDigitsTest, ToNumerals) { EXPECT_EQ(ChomeDigitsToNumerals(GetParam().input), GetParam().expected); }
// Full-width digits are replaced one for one, so １２ becomes 一二 and not 十二. This is therefore no
// inverse of ChomeNumeralsToDigits, which reads 十二 as １２.
INSTANTIATE_TEST_SUITE_P(Cases, ChomeDigitsTest,
                         ::testing::Values(TextCase{"本町１２丁目", "本町一二丁目"}, TextCase{"本町１０丁目", "本町一〇丁目"},
                                           TextCase{"本町12丁目", "本町12丁目"}, TextCase{"本町", "本町"},
                                           TextCase{"１丁目", "一丁目"}));

class StripLotTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(StripLotTest, Strips) { EXPECT_EQ(StripLotNumber(GetParam().input), GetParam().expected); }
// A block such as 一丁目 belongs to the name and stays, while the lot after it goes with its suffixes
// and blanks. A text that is all lot number gives an empty string.
INSTANTIATE_TEST_SUITE_P(Cases, StripLotTest,
                         ::testing::Values(TextCase{"千代田区丸の内一丁目1番1号", "千代田区丸の内一丁目"},
                                           TextCase{"大字山田123番地", "大字山田"}, TextCase{"山田字中島123-4", "山田字中島"},
                                           TextCase{"山田1234外", "山田"}, TextCase{"本町２丁目字北", "本町２丁目字"},
                                           TextCase{"山田 12、13", "山田"}, TextCase{"山田１２３－４５", "山田"},
                                           TextCase{"北丁田5", "北丁田"}, TextCase{"山田町  ", "山田町"},
                                           TextCase{"12-3", ""}, TextCase{"山田1234", "山田"},
                                           TextCase{"山田1234字東", "山田1234字東"}, TextCase{"", ""}));

class FirstLotTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(FirstLotTest, Cuts) { EXPECT_EQ(FirstLotOnly(GetParam().input), GetParam().expected); }
// The cut falls before the first separator or "and others" word. At the very start such a word is
// part of a name, so 外山1番 is kept.
INSTANTIATE_TEST_SUITE_P(Cases, FirstLotTest,
                         ::testing::Values(TextCase{"123番地ほか2筆", "123番地"}, TextCase{"45-6、45-7", "45-6"},
                                           TextCase{"12外", "12"}, TextCase{"1番地のうち", "1番地"},
                                           TextCase{"1番.2番", "1番"}, TextCase{"外山1番", "外山1番"},
                                           TextCase{"", ""}, TextCase{"5番他3筆", "5番"}));

TEST(Address, CutTrailingWordAndCharacters) {
    EXPECT_EQ(CutTrailingWord("10番地外3筆", "外"), "10番地");
    EXPECT_EQ(CutTrailingWord("外山1番", "外"), "外山1番");
    EXPECT_EQ(CutTrailingWord("10番地外", "外"), "10番地");
    EXPECT_EQ(CutTrailingWord("10番地", ""), "10番地");
    // True is -1 and false is 0, so callers must not compare with 1.
    EXPECT_EQ(IsKanjiNumeral("十"), -1);
    EXPECT_EQ(IsKanjiNumeral("〇"), 0);
    EXPECT_EQ(IsKanjiNumeral("百"), 0);
    EXPECT_EQ(IsDigitChar("５"), -1);
    EXPECT_EQ(IsDigitChar("5"), -1);
    EXPECT_EQ(IsDigitChar("a"), 0);
    EXPECT_EQ(IsDigitChar(""), 0);
}

TEST(LandKind, NamesAndChecks) {
    EXPECT_EQ(LandKindNameByCode("14"), "住宅地（混在）");
    EXPECT_EQ(LandKindNameByCode("52"), "現況林地");
    EXPECT_EQ(LandKindNameByCode("0"), "その他");
    EXPECT_EQ(LandKindNameByCode("99"), "");
    // A blank code gives -3, a code this kind of case does not take gives -2, and a false third
    // argument gives -1. With std::nullopt the membership is unknown and raises no objection, yet
    // -2 is still reported.
    EXPECT_EQ(CheckLandKindCodeWith(" 41 ", "造成", true), -2);
    EXPECT_EQ(CheckLandKindCodeWith("51", "賃貸", std::nullopt), -2);
    EXPECT_EQ(CheckLandKindCodeWith("41", "取引", true), 0);
    EXPECT_EQ(CheckLandKindCodeWith("41", "取引", false), -1);
    EXPECT_EQ(CheckLandKindCodeWith("41", "取引", std::nullopt), 0);
    EXPECT_EQ(CheckLandKindCodeWith("14", "賃貸", false), -1);
    EXPECT_EQ(CheckLandKindCodeWith("", "取引", true), -3);
    EXPECT_EQ(CheckLandKindCodeWith("  ", "取引", true), -3);
    EXPECT_EQ(LandKindErrorText(-3), "土地の種別が選択されていません。");
    EXPECT_EQ(LandKindErrorText(-2), "土地の種別にこの事例では使えないコードです。");
    EXPECT_EQ(LandKindErrorText(-1), "土地の種別に古いコードが入っています。");
    EXPECT_EQ(LandKindErrorText(0), "");
}

TEST(LandKind, CodesAndNames) {
    EXPECT_EQ(CaseKindFromFormName("SO_T01_1"), "SO_T01");
    EXPECT_EQ(CaseKindFromFormName("Qv_SO_S05"), "SO_S05");
    EXPECT_EQ(CaseKindFromFormName("Qv_SO_S01"), "Qv_SO_S01");
    EXPECT_EQ(CaseKindFromFormName("Qv_SO_Z01"), "Qv_SO_Z01");
    EXPECT_EQ(CaseKindFromFormName("SO"), "SO");
    EXPECT_EQ(NormalizeGasText("都市ガス（東京）"), "有");
    EXPECT_EQ(NormalizeGasText("簡易ガス"), "有");
    EXPECT_EQ(NormalizeGasText("プロパン"), "プロパン");
    EXPECT_EQ(NormalizeGasCode("2"), "1");
    EXPECT_EQ(NormalizeGasCode("3"), "3");
    EXPECT_EQ(MapAreaDivisionCode("4"), "8");
    EXPECT_EQ(MapAreaDivisionCode("5"), "9");
    EXPECT_EQ(MapAreaDivisionCode("2"), "2");
    EXPECT_EQ(MapAreaDivisionCode("x"), "x");
}

// The optional is dereferenced unchecked, so s must be a text that Currency::parse accepts.
Currency cur(const char* s) { return *Currency::parse(s); }

TEST(Arithmetic, SpecificRoadAddition) {
    // The values fit (12 - first) × (70 - second) / 70, kept to two decimals: 4 × 35 / 70 = 2, and
    // 5.5 × 60 / 70 = 4.714 gives 4.71. A first value below 6 or from 12 on, or a second of 0 or
    // from 70 on, adds nothing.
    EXPECT_EQ(SpecificRoadAddition(cur("8"), cur("35")), cur("2"));
    EXPECT_EQ(SpecificRoadAddition(cur("6.5"), cur("10")), cur("4.71"));
    EXPECT_EQ(SpecificRoadAddition(cur("12"), cur("10")), Currency{});
    EXPECT_EQ(SpecificRoadAddition(cur("8"), cur("0")), Currency{});
    EXPECT_EQ(SpecificRoadAddition(cur("8"), cur("71")), Currency{});
    EXPECT_EQ(SpecificRoadAddition(cur("6"), cur("70")), Currency{});
    EXPECT_EQ(SpecificRoadAddition(cur("5.99"), cur("10")), Currency{});
}

TEST(Arithmetic, FloorAreaRatioCandidateText) {
    // A width below 4 m counts as 4 m. The computed ratio and the designated one compete and the
    // smaller wins: (8 + 2) × 0.6 × 100 = 600 loses to 400, while 5.5 × 0.4 × 100 = 220 beats 300.
    // A designated ratio of 0 sets no limit.
    EXPECT_EQ(FloorAreaRatioCandidateText("１住居", 4, 0, Currency{}), "(候補= 160％)１住居4.0m×0.4×100");
    EXPECT_EQ(FloorAreaRatioCandidateText("商業", 8, 400, cur("35")),
              "(候補= 400％)指定容積率優先＜商業(8.0m+2m)×0.6×100＝600");
    EXPECT_EQ(FloorAreaRatioCandidateText("商業", 15, 500, Currency{}), "(候補= 500％)指定容積率");
    EXPECT_EQ(FloorAreaRatioCandidateText("１住居", 2.5, 0, Currency{}), "(候補= 160％)１住居4.0m×0.4×100");
    EXPECT_EQ(FloorAreaRatioCandidateText(" ", 0, 200, Currency{}), "");
    EXPECT_EQ(FloorAreaRatioCandidateText("商業", 0, 200, Currency{}), "");
    EXPECT_EQ(FloorAreaRatioCandidateText("準住居", 5.5, 300, Currency{}), "(候補= 220％)準住居5.5m×0.4×100");
    // The addition is the one SpecificRoadAddition gives for 6.5 and 10, and 11.21 × 0.6 × 100 =
    // 672.6 is cut to 672.
    EXPECT_EQ(FloorAreaRatioCandidateText("商業", 6.5, 0, cur("10")), "(候補= 672％)商業(6.5m+4.71m)×0.6×100");
}

TEST(Arithmetic, ApplyCorrectionRates) {
    // The first and third rates divide and the second multiplies: 100000 / 1.05 × 0.98 / 1.10 =
    // 84848.48.
    EXPECT_EQ(ApplyCorrectionRates(100000, 105, 98, 110), 84848);
    EXPECT_EQ(ApplyCorrectionRates(0, 105, 98, 110), 0);
    // A rate of 0 leaves the amount as it is instead of dividing by zero; halves round away from
    // zero.
    EXPECT_EQ(ApplyCorrectionRates(1234.5, 0, 0, 0), 1235);
    EXPECT_EQ(ApplyCorrectionRates(-1234.5, 0, 0, 0), -1235);
}

}  // namespace
