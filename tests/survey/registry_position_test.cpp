// A position the registry's map (全対象地の位置表示) looks up for a land that has no survey sheet yet is
// kept in the sheet of its class; the sheet then shows it, and leaving the sheet without typing
// keeps it as it was stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/base/context.h"
#include "maps/geocode.h"
#include "maps/ui/FrmMapDisp.h"
#include "platform/net/local_http_server.h"
#include "survey_fixture.h"

namespace {

class RegistryPosition : public survey_testing::SurveyFixture {
protected:
    void SetUp() override {
        SurveyFixture::SetUp();
        core::session().MapFunctionsEnabled = true;
        std::filesystem::create_directories(dir.path() / "Map");
        std::ofstream(dir.file("Map/index.html")) << "<!DOCTYPE html>";
        // The municipality of the land, as the geocoder's address needs it.
        std::filesystem::create_directories(dir.path() / "MST_KAN");
        auto cities = dao::Database::create(dir.file("MST_KAN/MST_003_13.MDB"));
        cities.createTable({"マスタ",
                            {dao::FieldDef::of("行番号", dao::DataType::Double), dao::FieldDef::of("コード", dao::DataType::Double),
                             dao::FieldDef::text("内容", 40), dao::FieldDef::text("印刷内容", 30)},
                            {{"IDX1", {"行番号"}, true, true}}});
        cities.execute("INSERT INTO マスタ VALUES (1, 112, '世田谷区', '世田谷区')");
    }
    void TearDown() override {
        auto& w = maps::ui::FrmMapDisp::open();
        if (w.isLoaded()) w.Unload();
        SurveyFixture::TearDown();
    }
};

}  // namespace

TEST_F(RegistryPosition, APositionKeptForALandWithoutASheetIsShownAndKeptByTheSheet) {
    testing_support::LocalHttpServer located{[](const std::string&) {
        testing_support::LocalHttpServer::Reply r;
        r.body = R"([{"geometry":{"coordinates":[139.65398,35.65183]}}])";
        return r;
    }};
    addLand(1, "世田谷-1", 2);  // 商業地: its sheet is SO_H2, which the file does not have yet
    registryRow("文字テーブル", "世田谷-1", 1, "世田谷区世田谷四丁目21番3");
    registryRow("実数テーブル", "世田谷-1", 12, 13.0);
    registryRow("実数テーブル", "世田谷-1", 13, 112.0);
    ASSERT_FALSE(std::filesystem::exists(SOU_SOUZO::PageDatabasePath("SO_H2")));

    // 全対象地の位置表示: the land is looked up and its position kept.
    forms::Form menu("SO_MENU1");
    auto& window = maps::ui::FrmMapDisp::open();
    MduMap::GeocodeSettings s;
    s.serviceUrl = located.base() + "geocode?q=";
    s.totalTimeoutMs = 5000;
    window.geocoder() = MduMap::Geocoder(s);
    window.geocoder().pauseUnitMs = 1;
    bool shown = false;
    ui.onModal("FrmMapDisp", [&](forms::Form& f) {
        auto& w = static_cast<maps::ui::FrmMapDisp&>(f);
        ASSERT_EQ(w.SpdList.MaxRows(), 1);
        w.WebKokudo.completeLoad();
        EXPECT_EQ(w.SpdList.GetText(26, 1), "35.65183");
        shown = true;
        f.Unload();
    });
    window.Load();
    window.Disp(menu, 0, nullptr, true);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(stored(2, "実数テーブル", "世田谷-1", 1, 20).has_value());
    EXPECT_DOUBLE_EQ(stored(2, "実数テーブル", "世田谷-1", 1, 20)->toDouble(), 35.65183);

    // The sheet shows what is stored and, left without typing, stores it as it was.
    auto& sheet = openSheet(2);
    ASSERT_EQ(sheet.ImText1[0].text(), "世田谷-1");
    EXPECT_DOUBLE_EQ(sheet.ImNumber1[20].value(), 35.65183);
    EXPECT_DOUBLE_EQ(sheet.ImNumber1[21].value(), 139.65398);
    sheet.SSActiveToolBars1.run("ID_戻る");
    EXPECT_FALSE(sheet.isLoaded());
    EXPECT_DOUBLE_EQ(stored(2, "実数テーブル", "世田谷-1", 1, 20)->toDouble(), 35.65183);
    EXPECT_DOUBLE_EQ(stored(2, "実数テーブル", "世田谷-1", 1, 21)->toDouble(), 139.65398);
}

// Another program deletes the land (標準地登録 → 標準地削除) while the map shows it: a position set
// on the map afterwards says so and gives the land no sheet row.
TEST_F(RegistryPosition, APositionOfALandDeletedMeanwhileIsNotKept) {
    testing_support::LocalHttpServer located{[](const std::string&) {
        testing_support::LocalHttpServer::Reply r;
        r.body = R"([{"geometry":{"coordinates":[139.65398,35.65183]}}])";
        return r;
    }};
    addLand(1, "世田谷-1", 2);
    registryRow("文字テーブル", "世田谷-1", 1, "世田谷区世田谷四丁目21番3");
    registryRow("実数テーブル", "世田谷-1", 12, 13.0);
    registryRow("実数テーブル", "世田谷-1", 13, 112.0);
    forms::Form menu("SO_MENU1");
    auto& window = maps::ui::FrmMapDisp::open();
    MduMap::GeocodeSettings s;
    s.serviceUrl = located.base() + "geocode?q=";
    s.totalTimeoutMs = 5000;
    window.geocoder() = MduMap::Geocoder(s);
    window.geocoder().pauseUnitMs = 1;
    ui.onModal("FrmMapDisp", [&](forms::Form& f) {
        auto& w = static_cast<maps::ui::FrmMapDisp&>(f);
        ASSERT_EQ(w.SpdList.MaxRows(), 1);
        w.WebKokudo.completeLoad();
        {
            dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
            for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル"})
                db.execute(std::string("DELETE FROM ") + t + " WHERE 標準地番号 = '世田谷-1'");
            dao::Database sheet = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_H2"));
            for (const char* t : {"主テーブル", "実数テーブル"})
                sheet.execute(std::string("DELETE FROM ") + t + " WHERE 標準地番号 = '世田谷-1'");
        }
        dao::releaseIdleConnections();
        w.SpdList.SetText(26, 1, "35.7");
        w.SpdList.SetText(27, 1, "139.7");
        ui.answerMsgBox("標準地「世田谷-1」は標準地登録にありません（他のプログラムで削除された可能性があります）。", forms::vbOK);
        w.SaveRowLatLon(1);
        EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
        f.Unload();
    });
    window.Load();
    window.Disp(menu, 0, nullptr, true);
    EXPECT_FALSE(stored(2, "実数テーブル", "世田谷-1", 1, 20).has_value());
    dao::Database sheet = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_H2"));
    EXPECT_TRUE(sheet.openRecordset("SELECT * FROM 主テーブル WHERE 標準地番号 = '世田谷-1'").Eof());
}
