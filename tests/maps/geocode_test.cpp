// Geocoding against a fake service on 127.0.0.1: the answer forms, Japan's box, failures that must
// not look like answers, the rate limit and its pause, time limits and the stop check.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "maps/geocode.h"
#include "platform/forms/headless.h"
#include "platform/net/local_http_server.h"
#include "support/temp_dir.h"

using namespace MduMap;
using testing_support::LocalHttpServer;

namespace {

LocalHttpServer::Reply reply(std::string body, int status = 200, int delayMs = 0) {
    LocalHttpServer::Reply r;
    r.body = std::move(body);
    r.status = status;
    r.delayMs = delayMs;
    return r;
}

// GeoJSON gives the longitude first, so the tests expect the second number, 35.681236, as the
// latitude. The two raw strings join to one array with one feature.
const char* const kTokyoStation =
    R"([{"geometry":{"coordinates":[139.767125,35.681236],"type":"Point"},"type":"Feature",)"
    R"("properties":{"addressCode":"","title":"東京都千代田区丸の内一丁目"}}])";

// The service address ends in "q=", so the encoded address can be appended as it is. A rest after
// a rate limit lasts 31 x 2 pause units, so the unit of 1 ms makes it about 62 ms; tests that
// measure or interrupt the rest set another unit.
Geocoder geocoderFor(const LocalHttpServer& server, long totalMs = 5000) {
    GeocodeSettings s;
    s.serviceUrl = server.base() + "search?q=";
    s.connectTimeoutMs = 2000;
    s.totalTimeoutMs = totalMs;
    Geocoder g(s);
    g.pumpEvents = [] {};
    g.pauseUnitMs = 1;
    return g;
}

}  // namespace

TEST(Geocode, AnswerForms) {
    struct Case {
        const char* body;
        const char* status;
        const char* lat;
        const char* lon;
    };
    // The plain form gives the latitude first, the reverse of the JSON form. "[]" and "address
    // error" are real answers and give "0" for both coordinates, while unreadable bodies leave
    // status and coordinates empty, so the two can be told apart. The long run of brackets checks
    // that deep nesting ends as an unreadable body too, like the array that is cut off.
    const Case cases[] = {
        {kTokyoStation, "OK", "35.681236", "139.767125"},
        {"[]", "ZERO_RESULTS", "0", "0"},
        {" 35.5,139.25 \r\n", "OK", "35.5", "139.25"},
        {"address error", "INVALID_REQUEST", "0", "0"},
        // Not answers of the service: nothing may be read from them.
        {"", "", "", ""},
        {"<html>Service Unavailable</html>", "", "", ""},
        {"35.5;139.25", "", "", ""},
        {"35.5,abc", "", "", ""},
        {"{\"error\":\"busy\"}", "", "", ""},
        {"[{\"geometry\":{\"coordinates\":[\"x\",1]}}]", "", "", ""},
        {"[{\"geometry\":{}}]", "", "", ""},
        {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[", "", "", ""},
        {"[1,2", "", "", ""},
    };
    for (const Case& c : cases) {
        const GeocodeAnswer a = ParseGeocodeAnswer(c.body);
        EXPECT_EQ(a.status, c.status) << c.body;
        EXPECT_EQ(a.latitude, c.lat) << c.body;
        EXPECT_EQ(a.longitude, c.lon) << c.body;
    }
}

// The blanks around the address are dropped and the one inside becomes %20. The characters &, =,
// #, ?, / and + are escaped, since they would otherwise split or end the query; 東 travels as its
// UTF-8 bytes, %E6%9D%B1.
TEST(Geocode, AddressTravelsEncodedAndThePositionComesBack) {
    LocalHttpServer server([](const std::string&) { return reply(kTokyoStation); });
    Geocoder g = geocoderFor(server);
    const GeocodeResult r = g.lookup("  東京都千代田区 1&q=2#3?/+  ");
    EXPECT_EQ(r.outcome, GeocodeOutcome::Found);
    EXPECT_EQ(r.status, "OK");
    EXPECT_EQ(r.latitude, "35.681236");
    EXPECT_EQ(r.longitude, "139.767125");
    // The count is asserted before the first path is read, because an empty list has no element 0.
    ASSERT_EQ(server.paths().size(), 1u);
    EXPECT_EQ(server.paths()[0],
              "/search?q=%E6%9D%B1%E4%BA%AC%E9%83%BD%E5%8D%83%E4%BB%A3%E7%94%B0%E5%8C%BA%201%26q%3D2%233%3F%2F%2B");
}

// Found means that the service named a position, not that it can be used: the coordinates may
// still be "0". Latitude and longitude are checked separately, so 45.56, just north of the bound
// 45.5577777778, becomes "0" while 139.0 stays and is written as "139". For Paris both numbers lie
// outside and both become "0".
TEST(Geocode, OutsideJapanAndNothingFoundGiveZero) {
    struct Case {
        std::string body;
        GeocodeOutcome outcome;
        const char* lat;
        const char* lon;
    };
    const Case cases[] = {
        {R"([{"geometry":{"coordinates":[2.3522,48.8566]}}])", GeocodeOutcome::Found, "0", "0"},  // Paris
        {"0,0", GeocodeOutcome::Found, "0", "0"},
        {"45.5577777778,153.9863888889", GeocodeOutcome::Found, "45.5577777778", "153.9863888889"},  // bounds count
        {"20.4252777778,122.9336111111", GeocodeOutcome::Found, "20.4252777778", "122.9336111111"},
        {"45.56,139.0", GeocodeOutcome::Found, "0", "139"},  // each coordinate on its own
        {"[]", GeocodeOutcome::NotFound, "0", "0"},
        {"address error", GeocodeOutcome::NotFound, "0", "0"},
    };
    for (const Case& c : cases) {
        LocalHttpServer server([&](const std::string&) { return reply(c.body); });
        Geocoder g = geocoderFor(server);
        const GeocodeResult r = g.lookup("住所");
        EXPECT_EQ(r.outcome, c.outcome) << c.body;
        EXPECT_EQ(r.latitude, c.lat) << c.body;
        EXPECT_EQ(r.longitude, c.lon) << c.body;
    }
}

// A failure leaves the coordinates empty instead of "0", which stands for an answer without a
// usable place. A 404 counts as a fault of the request, while a 500, a page in place of data and a
// body of 2 << 20 = 2,097,152 brackets count as a fault of the server.
TEST(Geocode, FailuresNeverLookLikeAnswers) {
    struct Case {
        LocalHttpServer::Reply answer;
        const char* status;
    };
    // This reply is built apart from the array because reply() has no parameter for the flag.
    LocalHttpServer::Reply hangUp;
    hangUp.hangUp = true;
    const Case cases[] = {
        {reply("oops", 500), "サーバエラー"},
        {reply("not here", 404), "リクエストエラー"},
        {reply("<html>maintenance</html>"), "サーバエラー"},
        {reply(std::string(2 << 20, '[')), "サーバエラー"},  // beyond the body limit
        {hangUp, "サーバエラー"},
    };
    for (const Case& c : cases) {
        LocalHttpServer server([&](const std::string&) { return c.answer; });
        Geocoder g = geocoderFor(server);
        const GeocodeResult r = g.lookup("住所");
        EXPECT_EQ(r.outcome, GeocodeOutcome::Failed) << c.status;
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.latitude.empty());
        EXPECT_TRUE(r.longitude.empty());
        EXPECT_FALSE(r.error.empty());
    }
    // No service at all, and a service address that is no web address.
    GeocodeSettings s;
    // With nothing listening on this port the connection itself fails. The second address has a
    // scheme other than http, and the lookup has to fail instead of reading a local file.
    s.serviceUrl = "http://127.0.0.1:1/?q=";
    Geocoder none(s);
    none.pumpEvents = [] {};
    EXPECT_EQ(none.lookup("住所").outcome, GeocodeOutcome::Failed);
    s.serviceUrl = "file:///etc/passwd?";
    Geocoder local(s);
    local.pumpEvents = [] {};
    EXPECT_EQ(local.lookup("住所").outcome, GeocodeOutcome::Failed);
}

// The answer would come after 4000 ms and the limit is 300 ms. The bound of 2500 ms lies between
// them: it leaves room for a slow machine and still shows that the lookup did not wait for the
// answer.
TEST(Geocode, ASlowServiceEndsAtTheTimeLimit) {
    LocalHttpServer server([](const std::string&) { return reply(kTokyoStation, 200, 4000); });
    Geocoder g = geocoderFor(server, 300);
    const auto start = std::chrono::steady_clock::now();
    const GeocodeResult r = g.lookup("住所");
    EXPECT_EQ(r.outcome, GeocodeOutcome::Failed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
}

// A rate limit rests before the next request and is not asked again: the address stays unfound.
TEST(Geocode, RateLimitRestsAndIsNotAskedAgain) {
    // The second request would get a position. Had lookup asked again by itself, the latitude
    // would be "35.1" and the count 2, so the empty latitude and the count of 1 show that it did
    // not.
    int calls = 0;
    LocalHttpServer server([&](const std::string&) { return ++calls == 1 ? reply("", 429) : reply("35.1,139.1"); });
    Geocoder g = geocoderFor(server);
    g.pauseUnitMs = 2;
    const auto start = std::chrono::steady_clock::now();
    const GeocodeResult r = g.lookup("住所");
    EXPECT_EQ(r.outcome, GeocodeOutcome::Failed);
    EXPECT_EQ(r.status, "OVER_QUERY_LIMIT");
    EXPECT_EQ(r.latitude, "");
    EXPECT_EQ(server.requestCount(), 1);
    // The rest is taken inside lookup, before it returns: 31 x 2 units of 2 ms are 124 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(31 * 4));
    // The next address is asked as usual.
    EXPECT_EQ(g.lookup("住所").latitude, "35.1");
    EXPECT_EQ(server.requestCount(), 2);

    // A 503 is handled as a rate limit like 429, unlike a 500, which is reported as a server
    // error.
    LocalHttpServer busy([](const std::string&) { return reply("", 503); });
    Geocoder b = geocoderFor(busy);
    const GeocodeResult still = b.lookup("住所");
    EXPECT_EQ(still.outcome, GeocodeOutcome::Failed);
    EXPECT_EQ(still.status, "OVER_QUERY_LIMIT");
    EXPECT_EQ(busy.requestCount(), 1);
}

// A row of a map list is asked again after each rest, up to its tries, and a stop ends the tries.
TEST(Geocode, ARowIsAskedAgainAfterARateLimitUpToItsTries) {
    // The counter goes down with each request: at 2 and 1 the answer is 429, at 0 it is the
    // position. That makes three requests for one row.
    int refusals = 2;
    LocalHttpServer server([&](const std::string&) { return refusals-- > 0 ? reply("", 429) : reply("35.1,139.1"); });
    Geocoder g = geocoderFor(server);
    g.pauseUnitMs = 1;
    EXPECT_EQ(g.lookupRow("住所").latitude, "35.1");
    EXPECT_EQ(server.requestCount(), 3);

    LocalHttpServer always([](const std::string&) { return reply("", 429); });
    Geocoder a = geocoderFor(always);
    a.pauseUnitMs = 1;
    // The tries include the first request, so 4 means four requests in total, not four more after
    // the first.
    a.rateLimitTries = 4;
    const GeocodeResult r = a.lookupRow("住所");
    EXPECT_EQ(r.status, "OVER_QUERY_LIMIT");
    EXPECT_EQ(r.latitude, "");
    EXPECT_EQ(always.requestCount(), 4);

    // The check is installed first and asked is raised to the present count afterwards, before the
    // lookup; left at 0, the check would be true from the start. With asked at 4 it turns true
    // once the fifth request has been counted, so the rest is broken off and a sixth is not sent.
    int asked = 0;
    a.stopRequested = [&] { return always.requestCount() > asked; };
    asked = always.requestCount();
    EXPECT_EQ(a.lookupRow("住所").outcome, GeocodeOutcome::Stopped);
    EXPECT_EQ(always.requestCount(), asked + 1) << "a stop during the rest asks no more";
}

// The stop comes after 150 ms, far below the 5000 ms of the answer and the limit of 20000 ms, so a
// return within 2000 ms can be due to neither. In the second half the rest would take 31 x 2 x 200
// ms = 12.4 s, and the stop after 300 ms has to end it.
TEST(Geocode, TheStopCheckEndsARequestAndARest) {
    LocalHttpServer slow([](const std::string&) { return reply(kTokyoStation, 200, 5000); });
    Geocoder g = geocoderFor(slow, 20000);
    const auto start = std::chrono::steady_clock::now();
    g.stopRequested = [&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(150); };
    EXPECT_EQ(g.lookup("住所").outcome, GeocodeOutcome::Stopped);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));

    LocalHttpServer limited([](const std::string&) { return reply("", 429); });
    Geocoder l = geocoderFor(limited);
    l.pauseUnitMs = 200;  // a rest of over 12 s unless the stop ends it
    const auto rest = std::chrono::steady_clock::now();
    l.stopRequested = [&] { return std::chrono::steady_clock::now() - rest > std::chrono::milliseconds(300); };
    EXPECT_EQ(l.lookup("住所").outcome, GeocodeOutcome::Stopped);
    EXPECT_LT(std::chrono::steady_clock::now() - rest, std::chrono::milliseconds(2000));
    EXPECT_EQ(limited.requestCount(), 1);
}

TEST(Geocode, TheMapsEntryReadsTheSettingAndShowsFailures) {
    testing_support::TempDir dir;
    core::resetContext();
    core::folders().ProgramFolder = dir.str();
    forms::HeadlessUi ui;
    // The setting is not yet written at this point, so the default address is expected.
    EXPECT_EQ(GeocodeServiceSettings().serviceUrl, kDefaultGeocoderUrl);

    int answer = 200;
    // The handler reads answer by reference, so setting it to 500 further down changes the reply
    // of the running server.
    LocalHttpServer server([&](const std::string&) { return answer == 200 ? reply("35.2,139.3") : reply("", answer); });
    KELMAR::WriteKelmarIni("Web", "Geocoder", server.base() + "?q=");
    // The letters are there to be overwritten: an empty address has to clear the three texts, and
    // it is turned away without a request.
    std::string lat = "x", lon = "y", status = "z";
    EXPECT_FALSE(GeocodeAddress("", lat, lon, status));
    EXPECT_EQ(lat + lon + status, "");
    EXPECT_EQ(server.requestCount(), 0);

    EXPECT_TRUE(GeocodeAddress("横浜市", lat, lon, status));
    EXPECT_EQ(lat, "35.2");
    EXPECT_EQ(lon, "139.3");
    EXPECT_EQ(status, "OK");

    answer = 500;
    // The reply to the message box is queued before the call that shows it. An empty pending list
    // afterwards proves that the box came up.
    ui.answerMsgBox("ｴﾗｰ番号：", forms::vbOK);
    EXPECT_FALSE(GeocodeAddress("横浜市", lat, lon, status));
    // The position of the successful call before must not survive the failure, or the caller would
    // take it for the new address.
    EXPECT_EQ(lat + lon, "");
    EXPECT_EQ(status, "サーバエラー");
    EXPECT_TRUE(ui.pending().empty());
    core::resetContext();
}
