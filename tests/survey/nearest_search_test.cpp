// The nearest-facility search opened from a survey sheet's 最寄検索 on the headless backend, with the
// location services on 127.0.0.1: the web records merged and sorted, the walking radius, own points
// added to the register and found by the next search, the duplicate test, deleting, the point tool's
// arguments, and 評価書へ代入 filling the sheet's four items.
#include <gtest/gtest.h>
#include "support/wait_for.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "maps/geocode.h"
#include "maps/location_services.h"
#include "maps/ui/FrmMapCapture.h"
#include "maps/ui/FrmPointMap_Z.h"
#include "maps/ui/frmPointMap1.h"
#include "masters/lookups.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "platform/net/local_http_server.h"
#include "survey_fixture.h"

using maps::ui::frmPointMap1;
using maps::ui::FrmPointMap_Z;
using testing_support::LocalHttpServer;

namespace {

// Three stations: 東京 and 有楽町 with their distances, 二重橋前 with no road to it.
const char* const kStations =
    "駅,鉄道,東京駅（ＪＲ山手線）,東京都千代田区丸の内1,35.501,139.751,250,380,"
    "駅,鉄道,有楽町駅（ＪＲ山手線）,東京都千代田区有楽町2,35.497,139.748,1234,1567,"
    "駅,鉄道,二重橋前駅（千代田線）,東京都千代田区丸の内2,35.502,139.752,250,0";

}  // namespace

class NearestSearch : public survey_testing::SurveyFixture {
protected:
    void SetUp() override {
        SurveyFixture::SetUp();
        KELMAR::WriteKelmarIni("Web", "Server", server.base());
        MduMap::LocationService().pauseUnitMs = 1;
        MduMap::LocationService().pumpEvents = [] {};
        std::filesystem::create_directories(dir.path() / "Map");
        std::ofstream(dir.file("Map/index_capture.html")) << "<!DOCTYPE html>";
        QvGlobal::WriteIni("frmPointMap1", "DuZovuzUrePath", dir.file("DuZovuzUre.ini"), tool());
        // The masters that name the addresses' areas.
        KELMAR::GetPrefectureName(13);
        auto city = dao::Database::create(dir.file("MST_KAN/MST_003_13.MDB"));
        city.execute("CREATE TABLE マスタ (行番号 DOUBLE, コード DOUBLE, 内容 TEXT, 印刷内容 TEXT)");
        city.execute("INSERT INTO マスタ VALUES (1, 101, '千代田区', '千代田区'), (2, 102, '中央区', '中央区')");
        addLand(1, "K1-1", 1);
    }
    void TearDown() override {
        MduMap::LocationService() = MduMap::WebService();
        SurveyFixture::TearDown();
    }
    std::string tool() const { return dir.file("tool"); }
    survey::SurveySheet& sheetAtTheSubject() {
        auto& s = openSheet(1);
        s.ImNumber1[22].setValue(13);
        s.ImNumber1[23].setValue(101);
        s.ImNumber1[20].setValue(35.5);
        s.ImNumber1[21].setValue(139.75);
        return s;
    }
    int rowNamed(frmPointMap1& w, const std::string& name, const std::string& name2 = {}) {
        for (int r = 1; r <= w.vaSpread1.MaxRows(); ++r)
            if (w.cell(r, frmPointMap1::kColName) == name && w.cell(r, frmPointMap1::kColName2) == name2) return r;
        return 0;
    }
    std::vector<std::string> queries() {
        std::lock_guard<std::mutex> lock(m);
        return asked;
    }
    // The editor as the user fills it: names, and the marker dragged beside the subject.
    void editPoint(const std::string& line, const std::string& name, const std::string& name2, const char* lat = "35.5012",
                   const char* lon = "139.7511") {
        ui.onModal("FrmPointMap_Z", [=](forms::Form& f) {
            auto& z = static_cast<FrmPointMap_Z&>(f);
            EXPECT_EQ(z.caption(), "駅");
            EXPECT_EQ(z.Label1[30].caption(), "路線名：");
            z.WebKokudo.completeLoad();
            z.WebKokudo.headlessPage = [&z, lat, lon](const browser::ScriptCall& c) {
                if (c.function == "pointPosition") {
                    z.WebKokudo.postAnswer("boxLat", lat);
                    z.WebKokudo.postAnswer("boxLon", lon);
                }
                return browser::CallResult{true, "true", {}};
            };
            z.setBunrui2(line);
            z.setShisetuName(name);
            z.setShisetuName2(name2);
            z.CsCmd[0].click();
        });
    }

    std::mutex m;
    std::vector<std::string> asked;
    LocalHttpServer server{[this](const std::string& path) {
        {
            std::lock_guard<std::mutex> lock(m);
            asked.push_back(path);
        }
        LocalHttpServer::Reply r;
        if (path.find("ZENRIN_LANDMARK") != std::string::npos) r.body = kStations;
        else if (path.find("ZENRIN_DISTANCE") != std::string::npos) r.body = "600,800";
        else if (path.find("geocode") != std::string::npos)
            r.body = R"([{"geometry":{"coordinates":[139.7512,35.5011]},"properties":{"title":"x"}}])";
        else r.status = 404;
        return r;
    }};
};

TEST_F(NearestSearch, StationsFromTheServicesAndOwnPointsReachTheSheet) {
    auto& s = sheetAtTheSubject();
    ASSERT_TRUE(s.cmdPointMap[0].enabled());
    bool ran = false;
    ui.onModal("frmPointMap1", [&](forms::Form& f) {
        auto& w = static_cast<frmPointMap1&>(f);
        EXPECT_EQ(w.caption(), "駅検索");
        EXPECT_EQ(w.Combo2[0].text(), "3000");
        // The first activation searched at once: two stations, the one without a road left out.
        ASSERT_EQ(w.vaSpread1.MaxRows(), 2);
        const auto q = queries();
        ASSERT_FALSE(q.empty());
        EXPECT_NE(q[0].find("lon=139.7500000&lat=35.5000000&jpnflg=0&radius=3000&rtype=car&chg=0&dtf=0&str=0"
                            "&gmcd=00110&gcd=00260"),
                  std::string::npos)
            << q[0];
        // Sorted by 道路距離: 東京 first, its line without 線, its address without the area's names.
        EXPECT_EQ(w.cell(1, frmPointMap1::kColName), "東京");
        EXPECT_EQ(w.cell(1, frmPointMap1::kColLine), "ＪＲ山手");
        EXPECT_EQ(w.cell(1, frmPointMap1::kColAddress), "丸の内1");
        EXPECT_EQ(w.number(1, frmPointMap1::kColRoad), 380);
        EXPECT_EQ(w.number(1, frmPointMap1::kColStraight), 250);
        EXPECT_EQ(w.number(1, frmPointMap1::kColPref), 13);
        EXPECT_EQ(w.number(1, frmPointMap1::kColCity), 101);
        EXPECT_EQ(w.cell(2, frmPointMap1::kColName), "有楽町");
        EXPECT_EQ(w.number(2, frmPointMap1::kColRoad), 1600);  // display-rounded
        EXPECT_EQ(rowNamed(w, "二重橋前"), 0);
        EXPECT_TRUE(w.vaSpread1.colHidden(frmPointMap1::kColTool));  // no point tool in its folder

        // On foot the radius is at most 5000; back by car it stays (5000 is in the car list too).
        w.Combo2[0].setText("10000");
        w.Option1[0].setValue(true);
        EXPECT_EQ(w.Combo2[0].text(), "5000");
        EXPECT_EQ(w.Combo2[0].ListCount(), 7);
        w.Option1[1].setValue(true);
        EXPECT_EQ(w.Combo2[0].text(), "5000");
        w.Combo2[0].setText("3000");

        // An own point: not copied from the active row, dragged beside the subject, saved as code 1.
        ui.answerMsgBox("現在のポイントを複写して追加しますか？", forms::vbNo);
        editPoint("ＪＲ山手", "丸の内", "");
        w.ssToolBars.run("ID_ポイント追加");
        const std::string db = tool() + "/DATA/PM_001.MDB";
        ASSERT_TRUE(std::filesystem::exists(db));
        {
            auto d = dao::Database::open(db);
            auto rs = d.openRecordset("SELECT F_CODE, 大分類, 内容, 緯度, 県名 FROM マスタ");
            ASSERT_FALSE(rs.Eof());
            EXPECT_EQ(rs[0].value().toDouble(), 1);
            EXPECT_EQ(rs[1].value().toText(), "駅");
            EXPECT_EQ(rs[2].value().toText(), "丸の内");
            EXPECT_DOUBLE_EQ(rs[3].value().toDouble(), 35.5012);
            EXPECT_EQ(rs[4].value().toText(), "東京都");
        }
        const int own = rowNamed(w, "丸の内");
        ASSERT_GT(own, 0);
        EXPECT_EQ(w.cell(own, frmPointMap1::kColOwn), "★");
        EXPECT_EQ(w.number(own, frmPointMap1::kColRoad), 800);  // measured by the distance service
        EXPECT_EQ(w.vaSpread1.ActiveRow(), own);

        // The next search finds it beside the services' stations.
        w.cmdCalc.click();
        ASSERT_EQ(w.vaSpread1.MaxRows(), 3);
        EXPECT_EQ(w.cell(rowNamed(w, "丸の内"), frmPointMap1::kColOwn), "★");

        // The same names again are refused; with 北口 they are a point of their own.
        w.vaSpread1.setActiveCell(frmPointMap1::kColName, 1);
        ui.answerMsgBox("現在のポイントを複写して追加しますか？", forms::vbNo);
        editPoint("ＪＲ山手", "丸の内", "");
        ui.answerMsgBox("同一の駅名は登録出来ません。", forms::vbOK);
        editPoint("ＪＲ山手", "丸の内", "北口");
        w.ssToolBars.run("ID_ポイント追加");
        EXPECT_GT(rowNamed(w, "丸の内", "北口"), 0);
        EXPECT_EQ(w.number(rowNamed(w, "丸の内", "北口"), frmPointMap1::kColCode), 2);

        // A station of the services cannot be deleted; an own point can.
        w.vaSpread1.setActiveCell(frmPointMap1::kColName, rowNamed(w, "有楽町"));
        ui.answerMsgBox("検索データは削除できません。", forms::vbOK);
        EXPECT_FALSE(w.DeleteSelectedPoint());
        const int north = rowNamed(w, "丸の内", "北口");
        w.vaSpread1.setActiveCell(frmPointMap1::kColName, north);
        ui.answerMsgBox(std::to_string(north) + "行目を削除しても良いですか？", forms::vbOK);
        EXPECT_TRUE(w.DeleteSelectedPoint());
        EXPECT_EQ(rowNamed(w, "丸の内", "北口"), 0);
        {
            auto d = dao::Database::open(db);
            EXPECT_TRUE(d.openRecordset("SELECT 1 FROM マスタ WHERE F_CODE = 2").Eof());
        }

        // 評価書へ代入 on 東京.
        ui.answerMsgBox("選択されているデータを評価書へ代入します。", forms::vbYes);
        w.vaSpread1.onButtonClicked(frmPointMap1::kColTake, rowNamed(w, "東京"), false);
        ran = true;
    });
    s.cmdPointMap[0].click();
    ASSERT_TRUE(ran);
    EXPECT_EQ(s.ImText1[10].text(), "ＪＲ山手");
    EXPECT_EQ(s.ImText1[11].text(), "東京");
    EXPECT_EQ(s.ImNumber1[3].value(), 380);
    EXPECT_EQ(s.ImNumber1[14].value(), 250);
    EXPECT_TRUE(ui.pending().empty());
    // The options of 駅 were kept for the next opening.
    EXPECT_EQ(QvGlobal::ReadIni("frmPointMap1駅", "Combo2(0)", dir.file("DuZovuzUre.ini")), "3000");
    EXPECT_EQ(QvGlobal::ReadIni("frmPointMap1駅", "Option1(1)", dir.file("DuZovuzUre.ini")), "1");
}

// "No" in the assignment question closes the window without a result; the sheet keeps its items.
// Only the own register is asked with ZiZuduVaz検索のみ.
TEST_F(NearestSearch, NoResultWithoutYesAndOwnPointsOnly) {
    auto& s = sheetAtTheSubject();
    s.ImText1[11].setText("前の駅");
    QvGlobal::WriteIni("frmPointMap1駅", "Check1(2)", dir.file("DuZovuzUre.ini"), "1");
    ui.onModal("frmPointMap1", [&](forms::Form& f) {
        auto& w = static_cast<frmPointMap1&>(f);
        EXPECT_TRUE(w.Check1[2].checked());
        EXPECT_EQ(w.vaSpread1.MaxRows(), 0);
        for (const auto& q : queries()) EXPECT_EQ(q.find("ZENRIN_LANDMARK"), std::string::npos) << q;
        ui.answerMsgBox("代入したい行を選択してください！", forms::vbOK);
        w.TakeResult(0);
        EXPECT_TRUE(w.isVisible());
        w.Check1[2].setValue(0);
        w.cmdCalc.click();
        ASSERT_EQ(w.vaSpread1.MaxRows(), 2);
        ui.answerMsgBox("選択されているデータを評価書へ代入します。", forms::vbNo);
        w.vaSpread1.onButtonClicked(frmPointMap1::kColTake, 1, false);
        EXPECT_FALSE(w.isVisible());
    });
    s.cmdPointMap[0].click();
    EXPECT_EQ(s.ImText1[11].text(), "前の駅");
}

// The radius list is built again for each kind and means of travel, and only a radius of the new
// list stays: a saved or typed radius outside it gives way to the list's first.
TEST_F(NearestSearch, OnlyARadiusOfTheListStaysWhenTheListIsBuiltAgain) {
    auto& s = sheetAtTheSubject();
    QvGlobal::WriteIni("frmPointMap1駅", "Combo2(0)", dir.file("DuZovuzUre.ini"), "700");
    QvGlobal::WriteIni("frmPointMap1駅", "Check1(2)", dir.file("DuZovuzUre.ini"), "1");
    ui.onModal("frmPointMap1", [&](forms::Form& f) {
        auto& w = static_cast<frmPointMap1&>(f);
        ASSERT_FALSE(w.Option1[0].value());  // by car
        EXPECT_EQ(w.Combo2[0].text(), "1000");
        struct Row {
            const char* typed;
            bool walk;
            const char* after;
        } rows[] = {{"2500", true, "500"},   {"1500", false, "1000"}, {"10000", true, "5000"},
                    {"5000", false, "5000"}, {"4000", true, "4000"},  {"4000", false, "1000"}};
        for (const auto& r : rows) {
            w.Combo2[0].setText(r.typed);
            w.Option1[r.walk ? 0 : 1].setValue(true);
            EXPECT_EQ(w.Combo2[0].text(), r.after) << r.typed << (r.walk ? " on foot" : " by car");
        }
        w.ssToolBars.run("ID_戻る");
    });
    s.cmdPointMap[0].click();
}

// The point tool, when it is in its folder, gets the row's six values as six arguments: a name
// with a blank stays one argument.
TEST_F(NearestSearch, ThePointToolGetsSixArguments) {
    std::filesystem::create_directories(tool());
    const std::string program = tool() + "/DuZovuzUre.exe", log = dir.file("tool-args.txt");
    {
        std::ofstream p(program);
        p << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << log << "'\n";
    }
    std::filesystem::permissions(program, std::filesystem::perms(0755));
    auto& s = sheetAtTheSubject();
    ui.onModal("frmPointMap1", [&](forms::Form& f) {
        auto& w = static_cast<frmPointMap1&>(f);
        EXPECT_FALSE(w.vaSpread1.colHidden(frmPointMap1::kColTool));
        w.setCell(1, frmPointMap1::kColName, "東京 丸の内");
        w.vaSpread1.onButtonClicked(frmPointMap1::kColTool, 1, false);
        // The program writes its seven lines as it goes: read once all are there.
        std::vector<std::string> got;
        testing_support::waitFor([&] {
            got.clear();
            std::ifstream in(log);
            for (std::string line; std::getline(in, line);) got.push_back(line);
            return got.size() >= 7;
        });
        EXPECT_EQ(got, (std::vector<std::string>{"6", "13", "101", "駅", "ＪＲ山手", "東京 丸の内", ""}));
        w.CloseWithoutResult();
    });
    s.cmdPointMap[0].click();
}

// On its own (mode 1): 位置取得 geocodes the typed place, 座標移動 opens the capture window on the
// search point (no capture buttons, layer 最寄検索) and a position dragged there is searched.
TEST_F(NearestSearch, APlaceGeocodedOrPickedOnTheMapIsSearched) {
    frmPointMap1 w;
    w.Load();
    MduMap::GeocodeSettings g;
    g.serviceUrl = server.base() + "geocode?q=";
    w.geocoder() = MduMap::Geocoder(g);
    w.geocoder().pauseUnitMs = 1;
    bool ran = false;
    ui.onModal("frmPointMap1", [&](forms::Form&) {
        EXPECT_EQ(w.vaSpread1.MaxRows(), 0);  // no position: no search yet
        EXPECT_EQ(w.lblErrMsg.caption(), "対象地の緯度経度が指定されていません。");
        w.ImNumber1[3].setValue(101);
        w.ImText2[0].setText("丸の内一丁目9番1");
        w.CSCmdTool[0].click();
        EXPECT_DOUBLE_EQ(w.ImNumber2[0].value(), 35.5011);
        EXPECT_FALSE(w.lblErrMsg.visible());
        ui.onModal("FrmMapCapture", [&](forms::Form& f) {
            auto& c = static_cast<maps::ui::FrmMapCapture&>(f);
            EXPECT_FALSE(c.SSPanelTop.visible());
            ASSERT_EQ(c.SpdList.MaxRows(), 1);
            EXPECT_EQ(c.SpdList.GetText(2, 1), "最寄検索");
            EXPECT_EQ(c.SpdList.GetText(11, 1), "丸の内一丁目9番1");
            EXPECT_EQ(c.SpdList.GetText(10, 1), "千代田区");
            c.WebKokudo.completeLoad();
            bool drawn = false;
            for (const auto& call : c.WebKokudo.calls())
                drawn = drawn || (call.function == "loadLayer" && call.argsJson == R"(["./Xml/FrmMapCapture_最寄検索.xml","最寄検索",1])");
            EXPECT_TRUE(drawn);
            EXPECT_FALSE(c.ssToolBars.toolChecked("ID_取引事例"));
            c.WebKokudo.postMarkerEvent("MOVE_MARKER", "", "35.52", "139.77");
            c.Unload();
        });
        w.CSCmdTool[1].click();
        EXPECT_DOUBLE_EQ(w.ImNumber2[0].value(), 35.52);
        EXPECT_DOUBLE_EQ(w.ImNumber2[1].value(), 139.77);
        const auto q = queries();
        ASSERT_FALSE(q.empty());
        EXPECT_NE(q.back().find("lat=35.5200000"), std::string::npos) << q.back();
        EXPECT_EQ(w.vaSpread1.MaxRows(), 2);
        ran = true;
        w.CloseWithoutResult();
    });
    EXPECT_FALSE(w.ShowNearestSearch("", 13, 0, "", 0, 0, 1));
    EXPECT_TRUE(ran);
    // Mode 1 keeps the place typed for the next time.
    EXPECT_EQ(QvGlobal::ReadIni("frmPointMap1駅", "ImText2(0)", dir.file("DuZovuzUre.ini")), "丸の内一丁目9番1");
    w.Unload();
}
