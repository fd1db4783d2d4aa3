// The map page on the web engine: loading, script calls and answers, layer files shown as
// markers, a marker dragged and its position read back, pictures, PDF, and the page kept to its
// own folder and its tile host.
#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QWebEngineView>

#include <chrono>
#include <fstream>

#include "map_fixture.h"
#include "maps/kml_layer.h"

using namespace map_test;

namespace {

MduMap::KmlPlacemark point(const std::string& id, const std::string& lat, const std::string& lon) {
    return {id, "取引事例", "千代田区丸の内一丁目" + id, {{"Feature", "Feature", id, ""}, {"002", "番号", id, "1"}},
            "SYM01_Symbol", lon, lat};
}

std::string writeLayer(const MapFixture& fx, const std::vector<MduMap::KmlPlacemark>& points) {
    MduMap::KmlLayer layer{"取引事例", {{"SYM01_Symbol", "./Image/取引.png"}}, points};
    EXPECT_TRUE(MduMap::WriteKmlLayer(fx.mapFolder() + "/Xml/_取引事例.xml", layer));
    return "./Xml/_取引事例.xml";
}

struct Point {
    int x = 0, y = 0;
};
Point markerAt(browser::WebView& v, const std::string& layer, const std::string& id) {
    const browser::CallResult r = v.call("markerPosition", {layer, id});
    EXPECT_TRUE(r.ok) << r.error;
    Point p;
    if (std::sscanf(r.value.c_str(), "{\"x\":%d,\"y\":%d}", &p.x, &p.y) != 2) ADD_FAILURE() << r.value;
    return p;
}

void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A press on the marker's picture (it stands above its point), a drag in small steps, a release.
void drag(MapForm& f, Point from, QPoint by) {
    QWidget* target = viewOf(f)->focusProxy();
    ASSERT_NE(target, nullptr);
    const QPoint start(from.x, from.y - 12);
    mouse(target, QEvent::MouseMove, start, Qt::NoButton);
    mouse(target, QEvent::MouseButtonPress, start, Qt::LeftButton);
    settle(f.WebKokudo, 30);
    for (int i = 1; i <= 10; ++i) {
        mouse(target, QEvent::MouseMove, start + by * i / 10, Qt::LeftButton);
        settle(f.WebKokudo, 15);
    }
    // The map moves a dragged marker once per frame and drops a move still pending at release:
    // rest on the last point first, as a hand does.
    settle(f.WebKokudo, 120);
    mouse(target, QEvent::MouseButtonRelease, start + by, Qt::NoButton);
}

void click(MapForm& f, Point at) {
    QWidget* target = viewOf(f)->focusProxy();
    const QPoint p(at.x, at.y - 12);
    mouse(target, QEvent::MouseMove, p, Qt::NoButton);
    mouse(target, QEvent::MouseButtonPress, p, Qt::LeftButton);
    mouse(target, QEvent::MouseButtonRelease, p, Qt::NoButton);
}

}  // namespace

TEST(MapPage, LoadsOffScreenAndAnswersACall) {
    MapFixture fx;
    MapForm f;
    std::string completed;
    f.WebKokudo.onDocumentComplete = [&](const std::string& file) { completed = file; };
    ASSERT_TRUE(fx.show(f)) << f.WebKokudo.lastError();
    EXPECT_EQ(completed, fx.page());

    const browser::CallResult zoom = f.WebKokudo.call("setZoom", {std::int64_t{16}});
    ASSERT_TRUE(zoom.ok) << zoom.error;
    EXPECT_EQ(zoom.value, "16");
    // The answer the function wrote is there when the call returns, and is gone once read.
    ASSERT_TRUE(f.WebKokudo.call("getMapScale").ok);
    EXPECT_EQ(f.WebKokudo.takeField("boxZoom"), "16");
    EXPECT_EQ(f.WebKokudo.field("boxZoom"), "");
    settle(f.WebKokudo, 300);
    EXPECT_GT(fx.tileServer().requestCount(), 0);
    f.Unload();
}

TEST(MapPage, AnswersAreReadOnlyAfterThePageWroteThem) {
    MapFixture fx;
    MapForm f;
    ASSERT_TRUE(fx.show(f));
    // Each answer is read at once after its call: never the one before.
    for (int zoom = 5; zoom <= 17; ++zoom) {
        ASSERT_TRUE(f.WebKokudo.call("setZoom", {std::int64_t{zoom}}).ok);
        ASSERT_TRUE(f.WebKokudo.call("getMapScale").ok);
        EXPECT_EQ(f.WebKokudo.takeField("boxZoom"), std::to_string(zoom));
    }
    f.Unload();
}

TEST(MapPage, CallsFailWithTheReasonAndNeverRunTextAsScript) {
    MapFixture fx;
    MapForm f;
    ASSERT_TRUE(fx.show(f));
    struct Case {
        std::string function;
        std::vector<browser::ScriptArg> args;
        std::string errorPart;
    };
    const Case cases[] = {
        {"noSuchFunction", {}, "noSuchFunction"},
        {"eval", {std::string("MerovinBridge.answer('boxID','x')")}, "eval"},  // the browser's own: refused
        {"setMapCenter", {std::string("35'); MerovinBridge.answer('boxID','x'); ('"), std::string("139")},
         "緯度経度が正しくありません"},
        {"setTimeout", {std::string("MerovinBridge.answer('boxID','x')"), std::int64_t{0}}, "setTimeout"},
    };
    for (const Case& c : cases) {
        const browser::CallResult r = f.WebKokudo.call(c.function, c.args);
        EXPECT_FALSE(r.ok) << c.function;
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.function << ": " << r.error;
    }
    settle(f.WebKokudo, 100);
    EXPECT_EQ(f.WebKokudo.field("boxID"), "");  // no text above ever ran
    f.Unload();
}

TEST(MapPage, ALayerIsShownAndAMovedMarkerGivesItsNewPosition) {
    MapFixture fx;
    MapForm f;
    ASSERT_TRUE(fx.show(f));
    // Identifiers as records hold them: quotes, a backslash, markup, a line separator.
    const std::string odd = "O'Brien \"東\" 12-3 <b>\\</b>\u2028";
    const std::string file =
        writeLayer(fx, {point("東京 12-3", "35.681236", "139.767125"), point(odd, "35.6795", "139.7700"),
                        point("港 4", "35.6830", "139.7640")});
    auto& v = f.WebKokudo;
    ASSERT_TRUE(v.call("initLayer").ok);
    const browser::CallResult loaded = v.call("loadLayer", {file, std::string("取引事例"), std::int64_t{1}});
    ASSERT_TRUE(loaded.ok) << loaded.error;
    EXPECT_EQ(loaded.value, "3");
    // The view itself draws a frame after the page has drawn the layer (the benchmark's "shown").
    const std::string times = v.call("lastLoadTimes").value;
    const std::size_t endedAt = times.find("\"ended\":");
    ASSERT_NE(endedAt, std::string::npos) << times;
    const auto ended = static_cast<std::int64_t>(std::stod(times.substr(endedAt + 8)));
    std::int64_t frame = -1;
    EXPECT_TRUE(v.waitUntil([&] { return (frame = v.viewFrameSince(ended)) >= 0; }, 3000));
    EXPECT_GE(frame, ended * 1000);
    EXPECT_EQ(v.viewFrameSince(ended + 600000), -1);
    ASSERT_TRUE(v.call("setMapCenter", {std::string("35.681236"), std::string("139.767125")}).ok);
    ASSERT_TRUE(v.call("setZoom", {std::int64_t{17}}).ok);
    ASSERT_TRUE(v.call("ChgLatlon", {std::int64_t{1}}).ok);
    settle(v, 300);

    // The window's handlers: a click scans SELECT_MARKER, a mouse-up MOVE_MARKER, each reading the
    // three fields and clearing them.
    std::string selected, moved, lat, lon;
    v.onDocumentClick = [&] {
        if (v.takeEvent("SELECT_MARKER")) {
            selected = v.takeField("boxID");
            v.takeField("boxLat");
            v.takeField("boxLon");
        }
    };
    v.onDocumentMouseUp = [&] {
        if (v.takeEvent("MOVE_MARKER")) {
            moved = v.takeField("boxID");
            lat = v.takeField("boxLat");
            lon = v.takeField("boxLon");
        }
    };

    ASSERT_TRUE(v.waitForPaint());
    const Point before = markerAt(v, "取引事例", odd);
    click(f, before);
    ASSERT_TRUE(v.waitUntil([&] { return !selected.empty(); }, 3000));
    EXPECT_EQ(selected, odd);

    drag(f, before, QPoint(80, 60));  // right and down: east and south
    ASSERT_TRUE(v.waitUntil([&] { return !moved.empty(); }, 3000));
    EXPECT_EQ(moved, odd);
    EXPECT_LT(std::stod(lat), 35.6795);
    EXPECT_GT(std::stod(lon), 139.7700);
    EXPECT_EQ(v.field("boxID"), "");
    EXPECT_FALSE(v.eventChecked("MOVE_MARKER"));
    // The page shows the marker where it was dropped. The browser may merge or drop some of the
    // moves it is sent, so the distance is only bounded.
    const Point after = markerAt(v, "取引事例", odd);
    EXPECT_GE(after.x - before.x, 40);
    EXPECT_LE(after.x - before.x, 92);
    EXPECT_GE(after.y - before.y, 30);
    EXPECT_LE(after.y - before.y, 72);
    keepShot(viewOf(f)->grab().toImage(), "map_layer_moved.png");
    // Read back: centring the map on the position given brings the marker to the view's middle.
    ASSERT_TRUE(v.call("setMapCenter", {lat, lon}).ok);
    const Point centred = markerAt(v, "取引事例", odd);
    EXPECT_NEAR(centred.x, viewOf(f)->width() / 2, 2);
    EXPECT_NEAR(centred.y, viewOf(f)->height() / 2, 2);
    f.Unload();
}

TEST(MapPage, AHiddenLayerTakesNoClickAndShowsAgainWhenAsked) {
    MapFixture fx;
    MapForm f;
    ASSERT_TRUE(fx.show(f));
    auto& v = f.WebKokudo;
    const std::string file = writeLayer(fx, {point("東京 12-3", "35.681236", "139.767125")});
    ASSERT_TRUE(v.call("loadLayer", {file, std::string("取引事例"), std::int64_t{1}}).ok);
    // Loaded twice: one point, drawn once, still found by its identifier.
    ASSERT_TRUE(v.call("loadLayer", {file, std::string("取引事例"), std::int64_t{1}}).ok);
    ASSERT_TRUE(v.call("setMapCenter", {std::string("35.681236"), std::string("139.767125")}).ok);
    std::string selected;
    v.onDocumentClick = [&] {
        if (v.takeEvent("SELECT_MARKER")) selected = v.takeField("boxID");
    };
    ASSERT_TRUE(v.waitForPaint());
    const Point at = markerAt(v, "取引事例", "東京 12-3");

    // The marker's picture stands above its point: drawn only while the layer is shown. Frames reach
    // the view a little after the page has drawn them, so the view is watched for a while.
    const QPoint picture(at.x, at.y - 20);
    const auto groundAtPicture = [&] { return viewOf(f)->grab().toImage().pixelColor(picture) == kTileGround; };
    ASSERT_TRUE(v.call("displayLayer", {std::string("取引事例"), std::int64_t{0}}).ok);
    EXPECT_TRUE(v.waitUntil(groundAtPicture, 5000));
    click(f, at);
    settle(v, 300);
    EXPECT_EQ(selected, "");

    ASSERT_TRUE(v.call("displayLayer", {std::string("取引事例"), std::int64_t{1}}).ok);
    EXPECT_TRUE(v.waitUntil([&] { return !groundAtPicture(); }, 5000));
    click(f, at);
    ASSERT_TRUE(v.waitUntil([&] { return !selected.empty(); }, 3000));
    EXPECT_EQ(selected, "東京 12-3");
    f.Unload();
}

TEST(MapPage, APictureOfTheMapHasTheAskedSizeInColourOrGrey) {
    MapFixture fx;
    MapForm f;
    ASSERT_TRUE(fx.show(f, "index_capture.html"));
    auto& v = f.WebKokudo;
    const std::string file = writeLayer(fx, {point("東京 12-3", "35.681236", "139.767125")});
    ASSERT_TRUE(v.call("loadLayer", {file, std::string("取引事例"), std::int64_t{1}}).ok);
    ASSERT_TRUE(v.call("setMapCenter", {std::string("35.681236"), std::string("139.767125")}).ok);
    ASSERT_TRUE(v.call("setZoom", {std::int64_t{16}}).ok);

    struct Case {
        std::string name;
        int width, height;
        bool grey;
    };
    // Smaller than the view (a crop), and larger than it (laid out larger for the picture).
    const Case cases[] = {{"Tmp_位置図.bmp", 320, 420, false}, {"Tmp_地形図.bmp", 1400, 1000, true}};
    const QSize viewBefore = viewOf(f)->size();
    for (const Case& c : cases) {
        // As the capture windows do: the map area takes the picture's size first.
        ASSERT_TRUE(v.call("DispResize", {std::int64_t{c.width}, std::int64_t{c.height}}).ok);
        const std::string path = fx.dir().file(c.name);
        ASSERT_TRUE(v.capture(path, c.width, c.height, c.grey)) << v.lastError();
        QImage shot(QString::fromStdString(path), "BMP");
        ASSERT_FALSE(shot.isNull()) << c.name;
        EXPECT_EQ(shot.size(), QSize(c.width, c.height)) << c.name;
        EXPECT_EQ(shot.isGrayscale(), c.grey) << c.name;
        keepShot(shot, c.name + ".png");
        // Tiles were drawn: the ground colour (or its grey) covers most of the picture.
        QImage one(1, 1, QImage::Format_RGB32);
        one.fill(kTileGround);
        const QColor ground = c.grey ? one.convertToFormat(QImage::Format_Grayscale8).pixelColor(0, 0) : kTileGround;
        int groundPixels = 0, samples = 0;
        for (int y = 5; y < shot.height(); y += 17)
            for (int x = 5; x < shot.width(); x += 17, ++samples) {
                const QColor p = shot.pixelColor(x, y);
                if (std::abs(p.red() - ground.red()) < 6 && std::abs(p.green() - ground.green()) < 6 &&
                    std::abs(p.blue() - ground.blue()) < 6)
                    ++groundPixels;
            }
        EXPECT_GT(groundPixels, samples / 2) << c.name;
    }
    // The marker's blue stands in the middle of the colour picture.
    QImage colour(QString::fromStdString(fx.dir().file("Tmp_位置図.bmp")), "BMP");
    bool blue = false;
    for (int y = 0; y < colour.height() && !blue; ++y)
        for (int x = colour.width() / 2 - 20; x < colour.width() / 2 + 20 && !blue; ++x) {
            const QColor p = colour.pixelColor(x, y);
            blue = p.blue() > 150 && p.red() < 120;
        }
    EXPECT_TRUE(blue);
    EXPECT_EQ(viewOf(f)->size(), viewBefore);
    f.Unload();
}

TEST(MapPage, PrintsToAPdfFile) {
    MapFixture fx;
    MapForm f;
    ASSERT_TRUE(fx.show(f));
    const std::string pdf = fx.dir().file("map.pdf");
    ASSERT_TRUE(f.WebKokudo.printToPdf(pdf)) << f.WebKokudo.lastError();
    std::ifstream in(pdf, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    f.Unload();
}

TEST(MapPage, ThePageReachesItsTileHostOnlyAndReadsOnlyItsFolder) {
    MapFixture fx;
    testing_support::LocalHttpServer elsewhere([](const std::string&) {
        testing_support::LocalHttpServer::Reply r;
        r.body = tilePng();
        return r;
    });
    testing_support::writeFile(fx.dir().path() / "secret.xml", "<kml/>");
    MapForm f;
    ASSERT_TRUE(fx.show(f));
    auto& v = f.WebKokudo;
    // A layer whose marker picture lies on another host, and one on the disk outside the folder.
    MduMap::KmlLayer layer{"取引事例",
                           {{"SYM01_Symbol", elsewhere.base() + "icon.png"}, {"SYM02", "file:///etc/hostname"}},
                           {point("東京 1", "35.681236", "139.767125")}};
    layer.placemarks.push_back(point("東京 2", "35.6815", "139.7675"));
    layer.placemarks.back().styleId = "SYM02";
    ASSERT_TRUE(MduMap::WriteKmlLayer(fx.mapFolder() + "/Xml/_取引事例.xml", layer));
    ASSERT_TRUE(v.call("loadLayer", {std::string("./Xml/_取引事例.xml"), std::string("取引事例"), std::int64_t{1}}).ok);
    // Layer files outside the page's folder are not served, however the address reaches for them.
    const std::vector<std::string> outside = {"../secret.xml", "./Xml/../../secret.xml", "file:///etc/hostname",
                                              elsewhere.base() + "layer.xml"};
    for (const std::string& bad : outside)
        EXPECT_FALSE(v.call("loadLayer", {bad, std::string("取引事例"), std::int64_t{1}}).ok) << bad;
    settle(v, 800);
    EXPECT_EQ(elsewhere.requestCount(), 0);
    EXPECT_GT(fx.tileServer().requestCount(), 0);
    for (const std::string& path : fx.tileServer().paths()) EXPECT_EQ(path.rfind("/tiles/", 0), 0u) << path;

    // Leaving the page for another address is refused; the page stays.
    viewOf(f)->page()->runJavaScript(QString::fromStdString("location.href='" + elsewhere.base() + "page.html'"));
    settle(v, 500);
    EXPECT_EQ(elsewhere.requestCount(), 0);
    EXPECT_TRUE(v.call("getMapScale").ok);
    f.Unload();
}

TEST(MapPage, TheMapFillsItsWindowOnTheScreen) {
    MapFixture fx;
    MapForm f;
    f.setWindowState(2);  // maximised, as the map window opens on a small screen
    ASSERT_TRUE(fx.show(f));
    auto& v = f.WebKokudo;
    const std::string file = writeLayer(fx, {point("東京 12-3", "35.681236", "139.767125"), point("港 4", "35.6830", "139.7640")});
    ASSERT_TRUE(v.call("loadLayer", {file, std::string("取引事例"), std::int64_t{1}}).ok);
    ASSERT_TRUE(v.call("setMapCenter", {std::string("35.6820"), std::string("139.7660")}).ok);
    settle(v, 600);
    QWidget* window = qtUi().windowOf(f);
    ASSERT_NE(window, nullptr);
    const QSize screen = window->screen()->availableGeometry().size();
    // The page takes the window's room: nothing of it is cut off, no empty band beside it.
    EXPECT_GT(viewOf(f)->width(), window->width() * 9 / 10);
    EXPECT_GT(viewOf(f)->height(), window->height() * 8 / 10);
    EXPECT_LE(window->frameGeometry().width(), screen.width() + 16);
    keepShot(window->grab().toImage(),
             "map_window_" + std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + ".png");
    f.Unload();
}
