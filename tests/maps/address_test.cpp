// The address helpers of the map: the geocoding address and its 字 segment, the prefecture name.
#include <gtest/gtest.h>

#include "core/base/context.h"
#include "maps/address.h"
#include "support/temp_dir.h"

using namespace MduMap;

TEST(MapAddress, GeocodeAddressFromNamesAndTexts) {
    struct Case {
        const char* pref;
        const char* city;
        const char* text1;  // residence indication
        const char* text2;  // location and lot
        const char* want;
    };
    const Case cases[] = {
        // The residence indication holds a house number: it is the address.
        {"東京都", "千代田区", "丸の内一丁目9番1号", "丸の内一丁目1番", "東京都千代田区丸の内一丁目9番1号"},
        // Names inside the texts are not repeated.
        {"東京都", "千代田区", "東京都千代田区丸の内1-9-1", "", "東京都千代田区丸の内1-9-1"},
        // Without a number in the residence indication the location is used, cut to its first lot.
        {"神奈川県", "横浜市中区", "山下町", "山下町10番2ほか3筆", "神奈川県横浜市中区山下町10番2"},
        {"神奈川県", "横浜市中区", "", "横浜市中区山下町10番2", "神奈川県横浜市中区山下町10番2"},
        // A leading 字 goes, and so does a 字 segment after 大字.
        {"埼玉県", "川越市", "", "字山田123番", "埼玉県川越市山田123番"},
        {"埼玉県", "川越市", "", "大字東字西ノ内12番", "埼玉県川越市大字東12番"},
        // Nothing but the names when both texts are empty.
        {"大阪府", "大阪市北区", "", "", "大阪府大阪市北区"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildGeocodeAddress(c.pref, c.city, c.text1, c.text2), c.want) << c.text1 << " | " << c.text2;
}

TEST(MapAddress, AzaSegment) {
    struct Case {
        const char* text;
        const char* want;
    };
    const Case cases[] = {
        {"大字東字西ノ内12番", "大字東12番"},
        {"十字町字北3", "十字町字北3"},      // 十字 keeps the text as it is
        {"文字通り字中5", "文字通り字中5"},
        {"字中１２番", "１２番"},              // up to a full-width digit
        {"山田町字上ノ原", "山田町"},          // no digit: to the end
        {"山田町123", "山田町123"},            // no 字 at all
        {"大字山田", "大字山田"},              // 大字 alone is no 字 segment
    };
    for (const Case& c : cases) EXPECT_EQ(RemoveAzaName(c.text), c.want) << c.text;
}

TEST(MapAddress, PrefectureNameOfACode) {
    testing_support::TempDir dir;
    core::resetContext();
    core::folders().CaseMasterFolder = dir.file("MST_KAN");
    EXPECT_EQ(GetPrefectureName(13), "東京都");
    EXPECT_EQ(GetPrefectureName(47), "沖縄県");
    EXPECT_EQ(GetPrefectureName(0), "");
    EXPECT_EQ(GetPrefectureName(48), "");
    core::resetContext();
}
