/*
 * Checks the fixed table of 47 prefectures, where a code outside 1 to 47 or with a fraction gives
 * an empty name, and the shared list, which answers only once loaded.
 */
#include <gtest/gtest.h>

#include "masters/prefectures.h"

using namespace masters;

TEST(Prefectures, FollowTheJisCodes) {
    ASSERT_EQ(prefectureTable().size(), 47u);
    EXPECT_EQ(prefectureName(1), "北海道");
    EXPECT_EQ(prefectureName(13), "東京都");
    EXPECT_EQ(prefectureName(27), "大阪府");
    EXPECT_EQ(prefectureName(40), "福岡県");
    EXPECT_EQ(prefectureName(47), "沖縄県");
    EXPECT_EQ(prefectureName(0), "");
    EXPECT_EQ(prefectureName(48), "");
    EXPECT_EQ(prefectureName(1.5), "");

    // Emptied first, since an earlier test may have loaded it.
    PrefectureNames().clear();
    EXPECT_EQ(KELMAR::PrefectureNameByCode(13), "");  // not loaded yet
    KELMAR::LoadPrefectureNames();
    EXPECT_EQ(KELMAR::PrefectureNameByCode(13), "東京都");
    EXPECT_EQ(KELMAR::PrefectureNameByCode(0), "");
    EXPECT_EQ(KELMAR::PrefectureNameByCode(48), "");
}
