// The location services against a fake service on 127.0.0.1: reply forms (plain and wrapped in a
// page), "address error", a rate limit by status or by text, a slow service, and the settings that
// name the services.
#include <gtest/gtest.h>

#include <chrono>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "maps/geocode.h"
#include "maps/kml_layer.h"
#include "maps/location_services.h"
#include "maps/map_tiles.h"
#include "platform/forms/headless.h"
#include "platform/net/local_http_server.h"
#include "support/temp_dir.h"

using namespace MduMap;
using testing_support::LocalHttpServer;

namespace {

LocalHttpServer::Reply serviceReply(std::string body, int status = 200, int delayMs = 0) {
    LocalHttpServer::Reply r;
    r.body = std::move(body);
    r.status = status;
    r.delayMs = delayMs;
    return r;
}

// The program folder with [Web] Server naming the fake service, and short pauses.
class Services : public ::testing::Test {
protected:
    // LocationService() hands out one shared object, which is changed here in place. The short
    // pause unit shortens the rest after a rate limit to 31 x 2 x 1 ms, and a test may replace
    // these values for itself.
    void SetUp() override {
        core::resetContext();
        core::folders().ProgramFolder = dir.str();
        LocationService().pauseUnitMs = 1;
        LocationService().pumpEvents = [] {};
        LocationService().totalTimeoutMs = 3000;
        LocationService().connectTimeoutMs = 2000;
    }
    void TearDown() override {
        // A fresh object takes the place of the changed one. Without this a test's own limits,
        // such as the 400 ms of the slow service, would carry over into the next test.
        LocationService() = WebService();
        core::resetContext();
    }
    // A test that starts a new server has to call this again before its lookups, because the
    // setting holds the address of one particular server.
    void serveAt(const LocalHttpServer& server) { KELMAR::WriteKelmarIni("Web", "Server", server.base()); }
    testing_support::TempDir dir;
    forms::HeadlessUi ui;
};

// One flat list without a mark between records: eight fields make a record, and the comma after
// 380 joins the two. The order is category, kind, name, address, latitude, longitude, straight
// distance, road distance, with the latitude first, unlike GeoJSON.
const char* const kTwoLandmarks =
    "駅,鉄道,東京駅（ＪＲ山手線）,東京都千代田区丸の内1,35.681236,139.767125,250,380,"
    "駅,鉄道,ﾕｳﾗｸﾁｮｳ,東京都千代田区有楽町2,35.675069,139.763328,1234,1567";

}  // namespace

TEST(ReplyText, PagesAreReadAsTheirVisibleText) {
    struct Case {
        const char* body;
        const char* text;
    };
    // The title and the script of a page are left out; the script's '1,2' could otherwise be read
    // as two numbers. Tags are recognised in capitals too, blocks are parted by a line break, and
    // entities are decoded after the tags are told apart, so &lt;1&gt; survives as text. &#26481;
    // is decimal and &#x4eac; hexadecimal, giving 東 and 京.
    const Case cases[] = {
        {"35.5,139.25\r\n", "35.5,139.25"},
        {"<html><head><title>x</title><script>var a='1,2';</script></head><body>\n 250,380 \n</body></html>",
         "250,380"},
        {"<HTML><BODY><p>address error</p></BODY></HTML>", "address error"},
        {"<body>A&amp;B &lt;1&gt; &#26481;&#x4eac;</body>", "A&B <1> 東京"},
        {"<div>one</div><div>two</div>", "one\ntwo"},
        {"[{\"title\":\"<x>\"}]", "[{\"title\":\"<x>\"}]"},  // an answer that is no page stays as it is
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ReplyText(c.body), c.text) << c.body;
}

// Three words pass through unchanged, the others become Japanese texts, and an empty status reads
// as a server error. The parsers return the raw words, while NearestLookup and RouteDistance
// return the translated ones, so a comparison has to use the form that belongs to the function
// called.
TEST(StatusWords, AreTranslatedAsTheMapShowsThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"OK", "OK"},
        {"ZERO_RESULTS", "ZERO_RESULTS"},
        {"OVER_QUERY_LIMIT", "OVER_QUERY_LIMIT"},
        {"REQUEST_DENIED", "ジオコーダの利用が許可されていない"},
        {"INVALID_REQUEST", "リクエストエラー"},
        {"UNKNOWN_ERROR", "サーバエラー"},
        {"", "サーバエラー"},
    };
    for (const auto& [raw, shown] : cases) EXPECT_EQ(TranslateStatus(raw), shown) << raw;
}

TEST(NearestReplies, RecordsByKind) {
    std::string status;
    // Kind 0 splits the name at the full-width bracket: 東京駅（ＪＲ山手線） becomes the name 東京駅 and the
    // line ＪＲ山手線. The second field, 鉄道, is not used as the line for this kind.
    auto stations = ParseNearestList(0, kTwoLandmarks, status);
    EXPECT_EQ(status, "OK");
    ASSERT_EQ(stations.size(), 2u);
    EXPECT_EQ(stations[0].category, "駅");
    EXPECT_EQ(stations[0].name, "東京駅");
    EXPECT_EQ(stations[0].line, "ＪＲ山手線");
    EXPECT_EQ(stations[0].address, "東京都千代田区丸の内1");
    EXPECT_DOUBLE_EQ(stations[0].latitude, 35.681236);
    // The rounding leaves 250 and 380 alone, as they have no more than two significant figures; in
    // the second record 1234 becomes 1200 and 1567 becomes 1600.
    EXPECT_DOUBLE_EQ(stations[0].straight, 250);
    EXPECT_DOUBLE_EQ(stations[0].road, 380);
    EXPECT_EQ(stations[1].name, "ユウラクチョウ");  // half-width kana widened, no brackets: no line
    EXPECT_EQ(stations[1].line, "");
    EXPECT_DOUBLE_EQ(stations[1].straight, 1200);  // two significant figures from 100 m
    EXPECT_DOUBLE_EQ(stations[1].road, 1600);

    // The same text read as kind 2 keeps the name whole, brackets included, and takes the line
    // from the second field.
    auto facilities = ParseNearestList(2, kTwoLandmarks, status);
    ASSERT_EQ(facilities.size(), 2u);
    EXPECT_EQ(facilities[0].category, "駅");
    EXPECT_EQ(facilities[0].line, "鉄道");
    EXPECT_EQ(facilities[0].name, "東京駅（ＪＲ山手線）");

    // Bus stops have a shorter record of five fields: name, latitude, longitude, straight and road
    // distance. The category is supplied by the parser, and the address stays empty because the
    // reply has no field for it.
    auto stops = ParseNearestList(1, "丸の内南口,35.6800,139.7650,45,60", status);
    EXPECT_EQ(status, "OK");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].category, "バス停");
    EXPECT_EQ(stops[0].name, "丸の内南口");
    EXPECT_EQ(stops[0].address, "");
    EXPECT_DOUBLE_EQ(stops[0].road, 60);

    const std::pair<const char*, const char*> odd[] = {
        {"駅,鉄道,東京駅,東京都,35.6,139.7,250", "ZERO_RESULTS"},  // 15 of 16 fields, here 7 of 8
        {"", "ZERO_RESULTS"},
        {"address error", "INVALID_REQUEST"},
    };
    // The status still holds "OK" from the bus stops, so these checks also show that a reply
    // without a record overwrites it.
    for (const auto& [text, want] : odd) {
        EXPECT_TRUE(ParseNearestList(0, text, status).empty()) << text;
        EXPECT_EQ(status, want) << text;
    }
}

TEST(RouteReplies, TwoNumbersOrNothing) {
    struct Case {
        const char* text;
        const char* status;
        double straight, road;
    };
    // Blanks around a number and a unit after it are tolerated, so "1567m" reads as 1567. The
    // distances are not rounded here: 1234.5 stays as it is, where the nearest list would show
    // 1200.
    const Case cases[] = {
        {"250,380", "OK", 250, 380},
        {" 1234.5 , 1567m", "OK", 1234.5, 1567},
        {"address error", "INVALID_REQUEST", 0, 0},
        {"250", "ZERO_RESULTS", 0, 0},
        // An error page's sentence holds a comma but no distance.
        {"Sorry, the service is down", "ZERO_RESULTS", 0, 0},
    };
    for (const Case& c : cases) {
        // The distances start at -1, a value that is not expected in a case, so a 0 proves that
        // the parser wrote it on failure as well.
        double s = -1, r = -1;
        std::string status;
        ParseRouteDistance(c.text, s, r, status);
        EXPECT_EQ(status, c.status) << c.text;
        EXPECT_DOUBLE_EQ(s, c.straight) << c.text;
        EXPECT_DOUBLE_EQ(r, c.road) << c.text;
    }
}

TEST_F(Services, RepliesPlainOrInAPageReachTheCaller) {
    // rfind with position 0 tests whether the path begins with the text. A path outside the three
    // services gets a 404, so a wrongly built address shows up as a failed check.
    LocalHttpServer server([](const std::string& path) {
        if (path.rfind("/~jirei/ZENRIN_LANDMARK/index.php?", 0) == 0)
            return serviceReply(std::string("<html><body>") + kTwoLandmarks + "</body></html>");
        if (path.rfind("/~jirei/ZENRIN_BUSSTOP/index.php?", 0) == 0) return serviceReply("address error");
        if (path.rfind("/~jirei/ZENRIN_DISTANCE/index.php?", 0) == 0) return serviceReply("<html><body>250,380</body></html>");
        return serviceReply("", 404);
    });
    serveAt(server);
    std::vector<NearestRecord> records;
    int count = -1;
    std::string status;
    // The blanks around the query must not reach the service, as the recorded path below shows.
    // Kind 0 goes to the landmark service and kind 1, further down, to the bus stops.
    ASSERT_TRUE(NearestLookup(0, "  lon=139.7671250&lat=35.6812360&jpnflg=0&radius=3000  ", records, count, status));
    EXPECT_EQ(status, "OK");
    EXPECT_EQ(count, 2);
    ASSERT_EQ(server.paths().size(), 1u);
    EXPECT_EQ(server.paths()[0], "/~jirei/ZENRIN_LANDMARK/index.php?lon=139.7671250&lat=35.6812360&jpnflg=0&radius=3000");

    // The call returns true although the service refused the query; the outcome is in the status.
    // The count falls from 2 to 0, so the records of the call before are not reported again.
    ASSERT_TRUE(FindPointsOnline(1, "lon=139.7&lat=35.6&prefno=13", records, count, status));
    EXPECT_EQ(status, "リクエストエラー");
    EXPECT_EQ(count, 0);

    double straight = 0, road = 0;
    // RouteDistance takes a complete address, so the caller joins the query to the service address
    // itself.
    ASSERT_TRUE(RouteDistance(DistanceServiceAddress() + "?zoomLv=12&lon1=139.7&lat1=35.6", straight, road, status));
    EXPECT_EQ(status, "OK");
    EXPECT_DOUBLE_EQ(straight, 250);
    EXPECT_DOUBLE_EQ(road, 380);
}

TEST_F(Services, ARateLimitRestsOnceAndIsNotAskedAgain) {
    struct Case {
        int status;
        const char* body;
    };
    // The limit can come as a status or as the text of an ordinary 200 reply, plain or inside a
    // page, and the four cases have to behave alike.
    for (const Case c : {Case{429, ""}, Case{503, ""}, Case{200, "OVER_QUERY_LIMIT"},
                         Case{200, "<html><body>OVER_QUERY_LIMIT</body></html>"}}) {
        // Each case has its own server, so its request count starts at 0.
        LocalHttpServer server([&](const std::string&) { return serviceReply(c.body, c.status); });
        serveAt(server);
        LocationService().pauseUnitMs = 5;  // the rest: 31 x 10 ms
        std::vector<NearestRecord> records;
        int count = 0;
        std::string status;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(NearestLookup(2, "lon=139.7&lat=35.6", records, count, status));
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(status, "OVER_QUERY_LIMIT") << c.body;
        EXPECT_EQ(server.requestCount(), 1) << c.body;
        EXPECT_GE(took, 31 * 10) << c.body;
        EXPECT_LT(took, 3000) << c.body;

        // The distances start at 1, so the sum of 0 shows that both were cleared. The count then
        // goes from 1 to 2: this call, too, asks once and leaves it at that.
        double straight = 1, road = 1;
        ASSERT_TRUE(GetRouteDistance(server.base() + "d", straight, road, status));
        EXPECT_EQ(status, "OVER_QUERY_LIMIT");
        EXPECT_EQ(straight + road, 0);
        EXPECT_EQ(server.requestCount(), 2);
    }
    // The geocoder rests too, and asks no more.
    LocalHttpServer limited([](const std::string&) { return serviceReply("OVER_QUERY_LIMIT"); });
    GeocodeSettings s;
    s.serviceUrl = limited.base() + "?q=";
    Geocoder g(s);
    g.pumpEvents = [] {};
    g.pauseUnitMs = 1;
    const GeocodeResult r = g.lookup("東京都千代田区丸の内1");
    EXPECT_EQ(r.outcome, GeocodeOutcome::Failed);
    EXPECT_EQ(r.status, "OVER_QUERY_LIMIT");
    EXPECT_EQ(limited.requestCount(), 1);
}

TEST_F(Services, ASlowOrSilentServiceEndsAtTheTimeLimit) {
    LocalHttpServer slow([](const std::string&) { return serviceReply("250,380", 200, 5000); });
    serveAt(slow);
    // The service answers after 5000 ms and the limit is 400 ms. The bound of 2500 ms used for
    // both calls lies between, so a pass means that the limit ended the wait.
    LocationService().totalTimeoutMs = 400;
    double straight = 1, road = 1;
    std::string status;
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(RouteDistance(slow.base() + "d", straight, road, status));
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(status, "サーバエラー");
    EXPECT_EQ(straight + road, 0);
    EXPECT_LT(took, 2500);

    std::vector<NearestRecord> records;
    int count = 0;
    // The clock is started again, so that the time of the first call does not count toward the
    // second.
    start = std::chrono::steady_clock::now();
    ASSERT_TRUE(NearestLookup(0, "lon=1", records, count, status));
    took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(status, "サーバエラー");
    EXPECT_LT(took, 2500);

    // The geocoding of the same services: "0" and "0" with the raw word of the failure.
    std::string lat, lon, raw;
    KELMAR::WriteKelmarIni("Web", "Geocoder", slow.base() + "?add=");
    FrmBrowser::AddressToLatLonZ("東京都", lat, lon, raw);
    EXPECT_EQ(lat + "," + lon, "0,0");
    EXPECT_EQ(raw, "UNKNOWN_ERROR");
}

// GeocodeRaw gives the translated status, リクエストエラー for "address error", and returns true for that
// reply too. Without a position the latitude is "0", not empty.
TEST_F(Services, GeocodingReadsThePlainAndWrappedReplies) {
    const std::pair<const char*, const char*> cases[] = {
        {"35.681236,139.767125", "OK"},
        {"<html><body>35.681236,139.767125</body></html>", "OK"},
        {"<html><body>address error</body></html>", "リクエストエラー"},
        {"[]", "ZERO_RESULTS"},
    };
    for (const auto& [body, want] : cases) {
        // The capture is written as an initializer because a structured binding cannot be captured
        // by its plain name before C++20.
        LocalHttpServer server([&body = body](const std::string&) { return serviceReply(body); });
        KELMAR::WriteKelmarIni("Web", "Geocoder", server.base() + "?add=");
        std::string lat, lon, status;
        ASSERT_TRUE(GeocodeRaw("  東京都千代田区丸の内1  ", lat, lon, status));
        EXPECT_EQ(status, want) << body;
        // want is a plain pointer; made into a string, it is compared by its text and not by its
        // address.
        EXPECT_EQ(lat, std::string(want) == "OK" ? "35.681236" : "0") << body;
        ASSERT_EQ(server.paths().size(), 1u);
        EXPECT_EQ(server.paths()[0], "/?add=" + EncodeUriComponent("東京都千代田区丸の内1"));
    }
}

TEST_F(Services, AServiceWithoutAnAddressIsReportedNotAsked) {
    std::vector<NearestRecord> records;
    int count = 0;
    std::string status = "x";
    // SetUp names no server, so the lookup has nothing to ask and shows a message instead. The
    // answer to it has to be queued before the call. The return value is false here, whereas a
    // service that was asked and failed gives true.
    ui.answerMsgBox("接続先が設定されていません", forms::vbOK);
    EXPECT_FALSE(NearestLookup(0, "lon=1", records, count, status));
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(LandmarkServiceAddress(), "");
    KELMAR::WriteKelmarIni("Web", "Server", "https://services.example.jp/");
    // The Server setting is just the root, and the path of the service is added to it, with a
    // single slash between them although the setting ends in one.
    EXPECT_EQ(LandmarkServiceAddress(), "https://services.example.jp/~jirei/ZENRIN_LANDMARK/index.php");
    // A service's own key wins over Server and is used as it stands, with no path added.
    KELMAR::WriteKelmarIni("Web", "BusStop", "https://bus.example.jp/stops");
    EXPECT_EQ(BusStopServiceAddress(), "https://bus.example.jp/stops");
}

TEST_F(Services, MapTilesComeFromTheSettingsWithTheAuthorityByDefault) {
    // The settings are read at each call, so the source has to be fetched again after a change; t
    // keeps the old values until then.
    browser::TileSource t = MapTileSource();
    EXPECT_EQ(t.urlTemplate, kDefaultTileUrl);
    EXPECT_NE(t.attribution.find("地理院タイル"), std::string::npos);
    EXPECT_EQ(t.maxZoom, 18);
    KELMAR::WriteKelmarIni("Web", "MapTiles", "https://tiles.example.jp/{z}/{x}/{y}.png");
    KELMAR::WriteKelmarIni("Web", "MapTilesAttribution", "地図提供：例");
    KELMAR::WriteKelmarIni("Web", "MapTilesMaxZoom", "19");
    t = MapTileSource();
    EXPECT_EQ(t.urlTemplate, "https://tiles.example.jp/{z}/{x}/{y}.png");
    EXPECT_EQ(t.attribution, "地図提供：例");
    EXPECT_EQ(t.maxZoom, 19);
    // An address that is not a web address is passed over in favour of the default template,
    // although the setting is filled.
    KELMAR::WriteKelmarIni("Web", "MapTiles", "file:///etc/{z}");  // no web address: the default
    EXPECT_EQ(MapTileSource().urlTemplate, kDefaultTileUrl);
}

TEST(KmlLayer, ElementsInTheirOrderOneToALine) {
    KmlLayer layer{"取引事例", {{"SYM01_Symbol", "./Image/取引.png"}}, {}};
    // The position is given as longitude, then latitude, the order that KML wants in its
    // coordinates. The first data item has a value and no display text, the second a display text
    // and no value, so both forms of the value element are covered.
    layer.placemarks.push_back({"東京 12-3", "取引事例", "丸の内1 & <2>",
                                {{"Feature", "Feature", "東京 12-3", ""}, {"008", "取引時点", "", "1"}},
                                "SYM01_Symbol", "139.767125", "35.681236"});
    const std::string kml = KmlText(layer);
    // The texts are compared character by character, so line breaks count: most closing tags
    // follow on the same line, and nothing comes after the last one. Data names get "ID_" in
    // front, values an ideographic space, and & and < in the description are escaped. The second
    // item becomes "display:1;value:" with the ideographic space and nothing after it.
    const std::string want =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:gx=\"http://www.google.com/kml/ext/2.2\" "
        "xmlns:kml=\"http://www.opengis.net/kml/2.2\" xmlns:atom=\"http://www.w3.org/2005/Atom\">\r\n"
        "<Document>\r\n<name>取引事例</name>\r\n<description/>\r\n"
        "<Style id=\"SYM01_Symbol\">\r\n<scale>1.0</scale>\r\n<heading>0.0</heading>\r\n<IconStyle>\r\n<Icon>\r\n"
        "<href>./Image/取引.png</href></Icon>\r\n"
        "<hotSpot x=\"0.5\" y=\"0\" xunits=\"fraction\" yunits=\"fraction\"/></IconStyle></Style>\r\n"
        "<Folder>\r\n<name>KMLレイヤー</name>\r\n"
        "<Placemark id=\"東京 12-3\">\r\n<name>取引事例</name>\r\n<description>丸の内1 &amp; &lt;2&gt;</description>\r\n"
        "<ExtendedData>\r\n<Data name=\"ID_Feature\">\r\n<displayName>Feature</displayName>\r\n"
        "<value>\u3000東京 12-3</value></Data>\r\n"
        "<Data name=\"ID_008\">\r\n<displayName>取引時点</displayName>\r\n<value>display:1;value:\u3000</value></Data>"
        "</ExtendedData>\r\n<styleUrl>#SYM01_Symbol</styleUrl>\r\n<Point>\r\n"
        "<coordinates>139.767125,35.681236,0</coordinates></Point></Placemark></Folder></Document></kml>";
    EXPECT_EQ(kml, want);
}
