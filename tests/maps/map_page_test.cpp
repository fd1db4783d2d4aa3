// The map page's commands as the page receives them, and the coordinate and colour texts of the
// web map, with the worked numbers of their descriptions.
#include <gtest/gtest.h>

#include <string>

#include "maps/coordinates.h"
#include "maps/map_page.h"
#include "platform/browser/web_view.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "support/temp_dir.h"

namespace {

// Owns the browser control the commands are aimed at. The control is a member, so it is built
// after the forms::Form base and may be given *this as its owner.
class PageForm : public forms::Form {
public:
    browser::WebView WebKokudo{*this, "WebKokudo"};
    PageForm() : forms::Form("FrmMapDisp", "位置表示") {}
};

// Gives each test a page that has already finished loading. The members are built in the order
// they stand, so the temporary folder and the headless UI exist before the form and outlive it.
class MapPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        page = dir.file("index.html");
        std::FILE* f = std::fopen(page.c_str(), "w");
        std::fputs("<!DOCTYPE html>", f);
        std::fclose(f);
        form.WebKokudo.navigate(page);
        // Headless, the load is completed by hand; it comes after navigate, so the tests begin on
        // a loaded page.
        form.WebKokudo.completeLoad();
    }
    const browser::ScriptCall& last() { return form.WebKokudo.calls().back(); }

    testing_support::TempDir dir;
    forms::HeadlessUi ui;
    PageForm form;
    std::string page;
};

}  // namespace

// The commands run while the table is being filled, and a braced list is evaluated from first to
// last, so call i belongs to row i. A colour is sent as text with its low byte first: 0xFF0000
// becomes "#0000FF". SetLineProperty joins its last number to the second colour, "#008000,1", as
// one argument.
TEST_F(MapPageTest, CommandsSendTheirArgumentsAsValues) {
    auto& p = form.WebKokudo;
    struct Case {
        bool sent;
        const char* function;
        const char* json;
    } cases[] = {
        {MduMap::SetLineProperty(p, "ＭＳ ゴシック", 12, -1, 0, 0, 0, 0xFF0000, 0x8000, 1), "setLineProperty",
         R"(["ＭＳ ゴシック",12,-1,0,0,0,"#0000FF","#008000,1"])"},
        {MduMap::SetLabel(p, "取引事例", "X", 1), "setLabel", R"(["取引事例","ID_X",1])"},
        {MduMap::ChangeMapStyle(p, 0), "chgMap", R"([""])"},
        {MduMap::ChangeMapStyle(p, 4), "chgMap", R"([""])"},
        {MduMap::ChangeMapStyle(p, 2), "chgMap", R"(["Grey"])"},
        {MduMap::ActivateMarker(p, "取引事例", "A-3"), "ActiveMarker", R"(["取引事例","A-3",1])"},
        {MduMap::DeactivateMarker(p, "取引事例", "A-3"), "ActiveMarker", R"(["取引事例","A-3",0])"},
        {MduMap::AllMarkerZoom(p, 0), "AllMaerkerZoom", "[0]"},
        {MduMap::SetMapCenter(p, "35.68", "139.76"), "setMapCenter", R"(["35.68","139.76"])"},
        {MduMap::DrawLine(p, "対象地までの距離", "対象地", "S", "取引事例", "A-3"), "DrawLine",
         R"(["対象地までの距離","対象地","S","取引事例","A-3"])"},
        // A marker identifier with a quote, a backslash and line breaks stays one text.
        {MduMap::DisplayFeature(p, "取引事例", "A'\\\r\n", 1), "displayFeature", R"(["取引事例","A'\\\r\n",1])"},
    };
    int i = 0;
    const auto& calls = p.calls();
    // Stops the test here on a wrong count, since the loop below indexes the calls by row.
    ASSERT_EQ(calls.size(), std::size(cases));
    for (const auto& c : cases) {
        EXPECT_TRUE(c.sent);
        EXPECT_EQ(calls[i].function, c.function);
        EXPECT_EQ(calls[i].argsJson, c.json) << c.function;
        ++i;
    }
}

TEST_F(MapPageTest, AFailedCommandShowsTheFatalErrorAndAnswersFalse) {
    // Stands in for the page: every script call now fails with this error text.
    form.WebKokudo.headlessPage = [](const browser::ScriptCall&) { return browser::CallResult{false, "null", "壊れた"}; };
    // The answer has to be queued before the command that raises the box. Only InitLayer gets one;
    // DispResize meets the same failure and still answers true.
    ui.answerMsgBox("壊れた", forms::vbOK);
    EXPECT_FALSE(MduMap::InitLayer(form.WebKokudo));
    EXPECT_TRUE(MduMap::DispResize(form.WebKokudo, 100, 100));  // errors ignored
}

// Both answers are posted before the wait begins, so it finds them at once. The field is emptied
// afterwards, which keeps an old coordinate from passing for the next answer.
TEST_F(MapPageTest, WaitForPageAnswerTakesBothCoordinatesAndClearsTheFields) {
    auto& p = form.WebKokudo;
    p.postAnswer("boxLat", "35.1");
    p.postAnswer("boxLon", "139.2");
    std::string lat, lon, sts;
    EXPECT_TRUE(MduMap::WaitForPageAnswer(p, lat, lon, sts));
    EXPECT_EQ(lat, "35.1");
    EXPECT_EQ(lon, "139.2");
    EXPECT_EQ(sts, "");
    EXPECT_EQ(p.field("boxLat"), "");
}

TEST(MapCoordinates, WorkedNumbers) {
    // Seconds are rounded with carry: 0.99999 degrees is 3599.964 seconds, which rounds to 3600
    // and so becomes the next whole degree, not 60秒.
    EXPECT_EQ(MduMap::DegreesToDmsText("35.99999"), "36度00分00秒");
    // 0.7671 degrees is 46.026 minutes, and 0.026 minutes is 1.56 seconds, rounded to 02.
    EXPECT_EQ(MduMap::DegreesToDmsText("139.7671"), "139度46分02秒");
    EXPECT_EQ(MduMap::DegreesToDmsText("abc"), "");
    // What a damaged layer file may hold is no position: no text, and no undefined conversion.
    for (const char* huge : {"1.4e64", "-1e300", "1e9", "1e308"}) EXPECT_EQ(MduMap::DegreesToDmsText(huge), "") << huge;
    EXPECT_EQ(MduMap::DegreesToDmsText("5.5"), "05度30分00秒");
    // The low byte is red and the third byte blue: 0x8000FF has red FF, green 00 and blue 80.
    EXPECT_EQ(MduMap::ColorToHtml(0x8000FF), "#FF0080");
    EXPECT_EQ(MduMap::ColorToHtml(0), "#000000");
    EXPECT_EQ(MduMap::ColorToHtml(0xFF0000), "#0000FF");
    EXPECT_EQ(MduMap::ColorToHtml(0x8000), "#008000");
    // The top byte is dropped; only the lower three make the colour, here red 0F.
    EXPECT_EQ(MduMap::ColorToHtml(0x8000000F), "#0F0000");
    EXPECT_DOUBLE_EQ(MduMap::RoundHalfAway(-2.5, 0), -3);
    EXPECT_DOUBLE_EQ(MduMap::RoundHalfAway(2.5, 0), 3);
    struct {
        const char *in, *out;
    } decimals[] = {{"35.68123456789012", "35.6812345679"}, {"139.76712345678951", "139.7671234568"},
                    {"35.00000000005", "35.0000000001"}, {"-0.99999999999", "-1"}, {"35.5", "35.5"}, {"x", "0"}};
    // Ten decimals, halves rounded away from zero and trailing zeros dropped, so -0.99999999999
    // becomes "-1". Text that is no number gives "0", unlike DegreesToDmsText, which gives an
    // empty text.
    for (const auto& d : decimals) EXPECT_EQ(MduMap::RoundedDecimalText(d.in, 10), d.out) << d.in;
    EXPECT_NEAR(MduMap::GreatCircleDistanceKm(35.681236, 139.767125, 34.702485, 135.495951), 403.5, 1.0);
    // A latitude outside the accepted range becomes 0, while a value inside it comes back
    // unchanged.
    EXPECT_DOUBLE_EQ(MduMap::LatitudeInJapan(50), 0);
    EXPECT_DOUBLE_EQ(MduMap::LongitudeInJapan(139.5), 139.5);
    // The escapes are UTF-8 bytes, three to each of these characters, so they must be joined
    // before they can be read as text.
    EXPECT_EQ(MduMap::DecodeUriComponent("%E6%9D%B1%E4%BA%AC%20x"), "東京 x");
}
