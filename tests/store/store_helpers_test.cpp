/*
 * Checks small store helpers and the default settings tables against fixed inputs and expected
 * results. Most tests loop over a table of cases or list one expectation per line. The
 * enter-direction test also needs a folder, so it points the shared context's root folder at a
 * temp dir and resets the context before and after. The settings defaults are compared as lists of
 * chosen indexes, which a small helper extracts from the raw array.
 */
#include <gtest/gtest.h>

#include "core/base/context.h"
#include "store/settings_defaults.h"
#include "store/store_helpers.h"
#include "support/temp_dir.h"

using namespace SOU_SOUZO;

TEST(StoreHelpers, ReadingSortedCaseMasters) {
    struct Case { int n; bool caseMaster; };
    // The pairs 20/21 and 26/27 pin both ends of the accepted range; 0 and 85 lie well outside it.
    const Case cases[] = {{9, false}, {13, false}, {14, false}, {20, false}, {21, true}, {26, true},
                          {27, false}, {85, false}, {0, false}};
    for (const auto& c : cases) EXPECT_EQ(IsReadingSortedCaseMaster(c.n), c.caseMaster) << c.n;
}

TEST(StoreHelpers, FormatOneDecimal) {
    EXPECT_EQ(FormatOneDecimal(0), "0");
    // A fraction that rounds away leaves no ".0" behind, so 0.04 gives "0" and 1234.96 gives
    // "1235".
    EXPECT_EQ(FormatOneDecimal(0.04), "0");
    EXPECT_EQ(FormatOneDecimal(12), "12");
    EXPECT_EQ(FormatOneDecimal(12.34), "12.3");
    // Halves go away from zero as written in decimal. The double nearest 12.35 lies slightly below
    // it, so rounding the stored binary value would give 12.3; -3.25 is an exact half, which
    // half-to-even rounding would turn into -3.2.
    EXPECT_EQ(FormatOneDecimal(12.35), "12.4");
    EXPECT_EQ(FormatOneDecimal(-3.25), "-3.3");
    EXPECT_EQ(FormatOneDecimal(1234.96), "1235");
}

TEST(StoreHelpers, ClassifyDestination) {
    const std::pair<const char*, const char*> cases[] = {
        {"最寄りバス停の接近性", "バス停"}, {"高速道路Ｉ．Ｃへの接近性", "幹線道路"}, {"幹線道路への距離", "幹線道路"},
        {"空港への接近性", "空港"}, {"圏域の中心への距離", "圏域の中心"}, {"商業中心への距離", "商業施設"},
        {"最寄り駅の接近性", "駅"}, {"公共施設への接近性", "公共施設"}, {"都心への距離", "商業施設"},
        {"商店街への接近性", "商業施設"}, {"", "その他"}, {"日照", "その他"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(ClassifyDestination(in), out) << in;
}

TEST(StoreHelpers, NamesUnitsAndPrefixes) {
    EXPECT_EQ(PrefixCaseFileName("T01", 1), "KO_T01");
    EXPECT_EQ(PrefixCaseFileName("T01", 2), "CO_T01");
    EXPECT_EQ(PrefixCaseFileName("T01", 3), "SO_T01");
    EXPECT_EQ(PrefixCaseFileName("T01", -1), "CRD_T01");
    // Full-width, mixed-case and single-character kilometre units all multiply by 1000; "m" and an
    // empty unit leave the number as it is.
    EXPECT_DOUBLE_EQ(DistanceInMetres(1.5, "ＫＭ"), 1500);
    EXPECT_DOUBLE_EQ(DistanceInMetres(1.5, "Km"), 1500);
    EXPECT_DOUBLE_EQ(DistanceInMetres(2, "㎞"), 2000);
    EXPECT_DOUBLE_EQ(DistanceInMetres(300, "m"), 300);
    EXPECT_DOUBLE_EQ(DistanceInMetres(300, ""), 300);
    EXPECT_EQ(FactorGroupFullName("行政"), "行政的条件");
    EXPECT_EQ(FactorGroupFullName("交通接近"), "交通接近条件");
    EXPECT_EQ(FactorGroupFullName("画地"), "画地条件");
    // A name that is not a known group comes back unchanged.
    EXPECT_EQ(FactorGroupFullName("何か"), "何か");
}

TEST(StoreHelpers, EnterDirectionFollowsTheRootSetting) {
    testing_support::TempDir dir;
    core::resetContext();
    core::folders().ValuationRootFolder = dir.str();
    // No ini file exists yet, so the answer falls back to down; the same call after the file is
    // written must give right.
    EXPECT_EQ(EnterDirectionAction("地域格差", "ｶｰｿﾙ移動"), EnterActionDown);
    testing_support::writeFile(dir.path() / "Kelmar.ini", "[\x92\x6e\x88\xe6\x8a\x69\x8d\xb7]\r\n\xb6\xb0\xbf\xd9\x88\xda\x93\xae=\x89\x45\r\n");
    EXPECT_EQ(EnterDirectionAction("地域格差", "ｶｰｿﾙ移動"), EnterActionRight);
    core::resetContext();
}

namespace {
// Indexes whose value is exactly 1, in ascending order.
std::vector<int> chosen(const std::array<double, 89>& v) {
    std::vector<int> s;
    for (int i = 0; i < 89; ++i)
        if (v[i] == 1) s.push_back(i);
    return s;
}
}  // namespace

TEST(SettingsDefaults, ThreeStylesAndPrefectureMark) {
    const std::vector<int> common{2, 5, 8, 11, 12, 29, 31, 32, 34, 38, 42, 45, 48, 50, 52, 54, 57, 77, 79, 80};
    // Sorting is needed because chosen() returns ascending indexes, while the extras below are not
    // all listed in order.
    auto with = [&](std::vector<int> extra) {
        extra.insert(extra.end(), common.begin(), common.end());
        std::sort(extra.begin(), extra.end());
        return extra;
    };
    // Of the indexes 14 to 17 each call expects a single one: 14 for 26, 15 for 13, 16 for 27 and
    // 17 for 1.
    EXPECT_EQ(chosen(defaultOptionValues({true, false, false}, 26)),
              with({14, 18, 21, 24, 36, 41, 46, 60, 62, 64, 67, 70, 72, 74, 84}));
    // Compared with the first call, 66 and 69 take the place of 21 and 24.
    EXPECT_EQ(chosen(defaultOptionValues({true, false, true}, 13)),
              with({15, 18, 66, 69, 36, 41, 46, 60, 62, 64, 67, 70, 72, 74, 84}));
    EXPECT_EQ(chosen(defaultOptionValues({false, false, false}, 27)),
              with({16, 27, 37, 41, 47, 60, 63, 65, 66, 67, 69, 71, 73, 75, 84}));
    EXPECT_EQ(chosen(defaultOptionValues({false, true, false}, 1)),
              with({17, 27, 37, 41, 47, 60, 63, 64, 66, 68, 69, 71, 73, 75, 84}));

    const auto lpp = defaultKindFlags({true, false, false});
    const auto band = defaultKindFlags({true, false, true});
    const auto excel = defaultKindFlags({false, false, false});
    const auto tokyo = defaultKindFlags({false, true, false});
    for (int kind = 1; kind <= 18; ++kind) {
        // The 18 kinds are three runs of six items: kind 7 is item 1 again and kind 12 is item 6.
        // The band style therefore sets kinds 5, 6, 11, 12, 17 and 18.
        const int item = (kind - 1) % 6 + 1;
        EXPECT_EQ(lpp[kind - 1], 1);
        EXPECT_EQ(band[kind - 1], item >= 5 ? 1 : 0) << kind;
        EXPECT_EQ(excel[kind - 1], item == 6 ? 1 : 0) << kind;
        EXPECT_EQ(tokyo[kind - 1], 0);
    }
}
