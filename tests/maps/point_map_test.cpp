// The nearest search's helpers: names, offsets and distances, the query texts sent to the
// location services, and the register of own points (PM_00n.MDB).
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/settings.h"
#include "maps/point_map.h"
#include "maps/point_register.h"
#include "platform/dao/database.h"
#include "platform/dao/security.h"
#include "platform/forms/headless.h"
#include "support/temp_dir.h"

using namespace mduPointMap;

TEST(PointNames, LinesStationsAndInterchanges) {
    const std::pair<const char*, const char*> lines[] = {
        {"ＪＲ 山手線(外回り)", "ＪＲ山手"}, {"東急　東横線（渋谷方面）", "東急東横"}, {"ﾕﾘｶﾓﾒ", "ユリカモメ"},
        {"線", ""}, {"", ""}, {"都営三田線", "都営三田"}};
    for (const auto& [in, out] : lines) EXPECT_EQ(NormalizeRouteName(in), out) << in;
    EXPECT_EQ(CutAtStationSuffix("小倉駅前"), "小倉");
    EXPECT_EQ(CutAtStationSuffix("市役所前"), "市役所前");
    // Longer than 24 bytes: after the last "／", then after "号線", cut to 24 bytes.
    EXPECT_EQ(ShortenInterchangeName("首都高速道路都心環状線／国道１号線霞が関ＩＣ入口"), "霞が関ＩＣ入口");
    EXPECT_EQ(ShortenInterchangeName("東名高速道路東京ＩＣ"), "東名高速道路東京ＩＣ");
    EXPECT_EQ(QvGlobal::SjisByteLength(ShortenInterchangeName("あいうえおかきくけこさしすせそたちつてと")), 24);
}

TEST(PointOffsets, MetresAsDegreesAndDistances) {
    EXPECT_DOUBLE_EQ(OffsetLatitude(35.12345678, 0), 35.1234568);  // 7 decimals
    EXPECT_DOUBLE_EQ(OffsetLatitude(35.0, 1000), 35.0090134);      // 1000 / 30.8184 / 3600
    EXPECT_DOUBLE_EQ(OffsetLatitude(35.0, -1000), 34.9909866);
    const double east = OffsetLongitude(35.0, 139.0, 1000);
    EXPECT_NEAR(east - 139.0, 0.0110, 0.0002);
    EXPECT_DOUBLE_EQ(OffsetLongitude(35.0, 139.0, -1000) - 139.0, -(east - 139.0));
    EXPECT_EQ(GreatCircleMetres(139.76, 35.68, 139.76, 35.68), 0);
    EXPECT_NEAR(GreatCircleMetres(139.0, 35.0, 139.0, 35.0090133), 1002, 3);
    EXPECT_DOUBLE_EQ(PlaneDistance(0, 0, 3, 4), 5);
    EXPECT_EQ(ZoomForDistance(300), "18");
    EXPECT_EQ(ZoomForDistance(701), "14");
    EXPECT_EQ(ZoomForDistance(1501), "12");
}

TEST(PointQueries, WhatTheServicesAreSent) {
    core::resetContext();
    SearchSettings s;
    s.kind = "駅";
    s.latitude = 35.5;
    s.longitude = 139.75;
    s.prefectureCode = 13;
    s.radius = "3,000";
    s.car = true;
    s.priority = 3;
    s.noToll = true;
    std::string why;
    EXPECT_EQ(NearestQuery(s, 0, why),
              "lon=139.7500000&lat=35.5000000&jpnflg=0&radius=3000&rtype=car&chg=0&dtf=0&str=0&gmcd=00110&gcd=00260");
    // Bus stops: the prefecture, no genre; walking by 楽な道を優先.
    s.kind = "バス停";
    s.car = false;
    s.walk = true;
    s.priority = 4;
    EXPECT_EQ(NearestQuery(s, 0, why), "lon=139.7500000&lat=35.5000000&jpnflg=0&radius=3000&rtype=walk&psc=3&prefno=13");
    // Typed junk never reaches the query: the radius goes as a number.
    s.radius = "1000&x=1";
    EXPECT_NE(NearestQuery(s, 0, why).find("&radius=1000&rtype"), std::string::npos);
    // Missing inputs: empty with the message.
    struct Missing {
        const char* what;
        std::function<void(SearchSettings&)> change;
        const char* message;
    } missing[] = {
        {"car with 楽な道", [](SearchSettings& x) { x.walk = false, x.car = true, x.priority = 4; }, "優先経路を選択して下さい。"},
        {"no travel", [](SearchSettings& x) { x.walk = x.car = false; }, "移動手段を選択して下さい。"},
        {"no position", [](SearchSettings& x) { x.latitude = 0; }, "緯度経度が指定されていないので計測できません。"},
        {"no radius", [](SearchSettings& x) { x.radius = "0"; }, "半径を入力して下さい。"},
        {"no facility", [](SearchSettings& x) { x.kind = "公共施設", x.facilityFrame = true; }, "施設を選択して下さい。"},
    };
    for (const Missing& m : missing) {
        SearchSettings t = s;
        m.change(t);
        EXPECT_EQ(NearestQuery(t, 6, why), "") << m.what;
        EXPECT_EQ(why, m.message) << m.what;
    }
    SearchSettings f = s;
    f.kind = "公共施設";
    f.facilityFrame = true;
    f.facility[6] = true;
    EXPECT_NE(NearestQuery(f, 6, why).find("&gmcd=00160&gcd=00120"), std::string::npos);
    EXPECT_EQ(KindQuerySuffix(7), "&gmcd=00110&gcd=00220");
    EXPECT_EQ(KindQuerySuffix(3), "");

    // The route to a point, and back when reversed; no service address, no route.
    EXPECT_EQ(RouteAddress(s, 35.51, 139.76, false, why), "");
    EXPECT_EQ(why, "");
    forms::HeadlessUi ui;
    testing_support::TempDir dir;
    core::folders().ProgramFolder = dir.str();
    KELMAR::WriteKelmarIni("Web", "Server", "http://127.0.0.1:9/");
    s.reversed = true;
    EXPECT_EQ(RouteAddress(s, 35.51, 139.76, false, why),
              "http://127.0.0.1:9/~jirei/ZENRIN_DISTANCE/index.php?zoomLv=12&lon1=139.7600000&lat1=35.5100000"
              "&lon2=139.7500000&lat2=35.5000000&jpnflg=0&rtype=walk&psc=3");
    s.zoom = "15";
    EXPECT_EQ(RouteAddress(s, 35.51, 139.76, true, why).rfind("http://127.0.0.1:9/~jirei/QvMap/routeMap.php?dlgFlg=0&zoomLv=15", 0), 0u);
    EXPECT_EQ(CapWalkRadius(" 10,000 ", true), "5000");
    EXPECT_EQ(CapWalkRadius("10000", false), "10000");
    core::resetContext();
}

class PointRegister : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::folders().CaseMasterFolder = dir.file("MST_KAN");
        std::filesystem::create_directories(dir.path() / "MST_KAN");
    }
    void TearDown() override { core::resetContext(); }
    testing_support::TempDir dir;
    forms::HeadlessUi ui;
};

// The first own point creates DATA/PM_001.MDB with its table and indexes, protected, and gets code
// 1; the duplicate test binds its texts (a quote is a name like any other) and keeps kinds apart in
// the shared PM_004.MDB; the box finds a point and leaves one outside; a delete removes it.
TEST_F(PointRegister, CreateSaveFindDuplicateAndDelete) {
    const std::string tool = dir.file("tool");
    EXPECT_EQ(PointDatabasePath(tool, "駅"), tool + "/DATA/PM_001.MDB");
    EXPECT_EQ(PointDatabasePath(tool, "空港"), tool + "/DATA/PM_004.MDB");
    EXPECT_EQ(PointDatabasePath(tool, "温泉"), "");
    const std::string path = PointDatabasePath(tool, "駅");
    EXPECT_EQ(NextPointCode(path), 1);
    std::filesystem::create_directories(tool + "/DATA");
    ASSERT_TRUE(CreatePointDatabase(path));
    EXPECT_TRUE(dao::Database::open(path).isEncrypted());
    {
        auto db = dao::Database::open(path);
        const auto t = db.table("マスタ");
        ASSERT_EQ(t.fields.size(), 15u);
        EXPECT_EQ(t.fields[0].name, "F_CODE");
        EXPECT_EQ(t.fields[14].name, "市区町村名");
        ASSERT_EQ(t.indexes.size(), 2u);
    }
    LocalPoint p{0, "駅", "ＪＲ山手", "O'Hare", "", "丸の内1", 35.501, 139.751, 13, 101};
    ASSERT_TRUE(SavePoint(path, p));
    EXPECT_EQ(p.code, 1);
    EXPECT_TRUE(PointExists(path, p, 0));
    EXPECT_FALSE(PointExists(path, p, 1));  // its own code is not a duplicate
    LocalPoint north = p;
    north.code = 0;
    north.name2 = "北口";
    EXPECT_FALSE(PointExists(path, north, 0));
    ASSERT_TRUE(SavePoint(path, north));
    EXPECT_EQ(north.code, 2);
    LocalPoint far = p;
    far.code = 0;
    far.name = "遠く";
    far.latitude = 35.6;
    ASSERT_TRUE(SavePoint(path, far));
    const auto found = PointsInBox(path, 35.49, 35.51, 139.74, 139.76);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].name, "O'Hare");
    EXPECT_EQ(found[1].name2, "北口");
    EXPECT_TRUE(PointsInBox(path, 35.49, 35.51, 139.74, 139.76, 13, 102).empty());
    EXPECT_TRUE(DeletePoint(path, 2));
    EXPECT_EQ(PointsInBox(path, 35.49, 35.51, 139.74, 139.76).size(), 1u);

    // PM_004.MDB: the same names under another kind are no duplicate.
    const std::string shared = PointDatabasePath(tool, "商業施設");
    ASSERT_TRUE(CreatePointDatabase(shared));
    LocalPoint shop{0, "商業施設", "", "中央", "", "", 35.5, 139.75, 13, 101};
    ASSERT_TRUE(SavePoint(shared, shop));
    LocalPoint airport = shop;
    airport.kind = "空港";
    EXPECT_FALSE(PointExists(shared, airport, 0));
    EXPECT_TRUE(PointExists(shared, shop, 0));
}
