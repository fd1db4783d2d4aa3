// The map page: the first paint of the page off-screen, and a layer of 500 points written, loaded
// and shown (until the view draws the frame with the layer), beside the raw baseline (the same KML
// bytes written plainly, and the page's parse of them alone), in alternated rounds; medians
// printed. MEROVIN_BENCH_DETAIL=1 prints every round.
//
//   build-bench/bench/bench_map_page
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QMdiArea>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "maps/kml_layer.h"
#include "platform/browser/qt/web_engine.h"
#include "platform/browser/web_view.h"
#include "platform/forms/forms.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/net/local_http_server.h"

namespace {

// A form whose only control is a web view; `grow` lets that one row item take up the room of the
// form.
class MapForm : public forms::Form {
public:
    // Built with `*this` as a member initialiser, so the view already exists when the constructor
    // body puts it into the row.
    browser::WebView WebKokudo{*this, "WebKokudo"};
    MapForm() : forms::Form("FrmMapBench", "位置表示") {
        setSize(15000, 11000);
        row(std::vector<forms::LayoutItem>{forms::grow(WebKokudo)}, nullptr, true);
    }
};

// Encodes one plain 256 x 256 tile to PNG in memory, so that serving a tile later costs no drawing
// or encoding inside the timed spans.
std::string tilePng() {
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(QColor(214, 236, 208));
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    tile.save(&b, "PNG");
    return bytes.toStdString();
}

// Takes its vector by value, so sorting leaves the caller's rounds in order. With an even count it
// returns the upper of the two middle values: for 4 values, index 2, the third smallest. The
// vector must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Builds n placemarks scattered up to 0.02 degrees around one centre, so latitudes run from about
// 35.661 to 35.701. The fixed seed gives the same points on each run, which keeps runs comparable.
MduMap::KmlLayer layerOf(int n) {
    MduMap::KmlLayer layer{"取引事例", {{"SYM01_Symbol", "./Image/取引.png"}}, {}};
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> d(-0.02, 0.02);
    for (int i = 0; i < n; ++i) {
        const std::string id = "事例 " + std::to_string(i + 1);
        char lat[32], lon[32];
        std::snprintf(lat, sizeof lat, "%.7f", 35.681236 + d(rng));
        std::snprintf(lon, sizeof lon, "%.7f", 139.767125 + d(rng));
        layer.placemarks.push_back({id, "取引事例", "千代田区丸の内一丁目" + std::to_string(i),
                                    {{"Feature", "Feature", id, ""}, {"002", "番号", id, "1"},
                                     {"010", "更地補正後価格", "1,234,000", "1"}},
                                    "SYM01_Symbol", lon, lat});
    }
    return layer;
}

// Divides nanoseconds by a floating value, so fractions of a millisecond survive.
double ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Wall clock rather than a monotonic one, because these values are set against the times reported
// by the page and by the view, which QElapsedTimer could not be compared with.
std::int64_t wallUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A number of a flat JSON object the page returned; 0 when it is missing.
double number(const std::string& json, const std::string& key) {
    // The value starts after the key, its two quotes and the colon, hence the 3. In {"ms":12.5}
    // the match is at 1, so parsing starts at 1 + 2 + 3 = 6, the first digit. strtod stops at the
    // comma or brace that follows. The key must be followed directly by its colon.
    const std::size_t at = json.find("\"" + key + "\":");
    return at == std::string::npos ? 0 : std::strtod(json.c_str() + at + key.size() + 3, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    // A platform chosen by the caller wins. The environment has to be set before QApplication is
    // constructed, since Qt picks its platform plugin there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Chromium refuses to start as root with its sandbox on.
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-gpu-compositing");
    browser::qt::prepareWebEngine();
    QApplication app(argc, argv);
    forms::qt::installQtUi();
    browser::qt::installWebViewWidgets();

    const std::string png = tilePng();
    // Answers each request with the same picture whatever its path, so no tile depends on an
    // outside server. The handler holds `png` by reference, so `png` has to be declared before the
    // server and outlive it.
    testing_support::LocalHttpServer tiles([&](const std::string&) {
        testing_support::LocalHttpServer::Reply r;
        r.body = png;
        return r;
    });
    // The process id keeps simultaneous runs apart; a folder left under the same id is cleared
    // before use.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("merovin-map-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The page is copied so that the layer files written during the rounds land beside the copy
    // and not in the source folder.
    std::filesystem::copy(MEROVIN_MAP_DIR, dir / "Map", std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(dir / "Map" / "Xml");
    const std::string page = (dir / "Map" / "index.html").string();
    const std::string pictureFile = (dir / "paint.bmp").string();

    // First paint: from asking for the page to a picture of it with its tiles.
    std::vector<double> paints;
    // Each round opens a fresh form. The first also pays for starting the engine, so it is
    // reported separately and left out of the median.
    for (int round = 0; round < 5; ++round) {
        MapForm f;
        f.WebKokudo.setTileSource({tiles.base() + "{z}/{x}/{y}.png", "bench", 18});
        QElapsedTimer t;
        t.start();
        f.WebKokudo.navigate(page);
        f.Show();
        // The capture is part of the timed span and is attempted only once the load has succeeded.
        if (!f.WebKokudo.waitForLoad(30000) || !f.WebKokudo.capture(pictureFile, 200, 150)) {
            std::fprintf(stderr, "the page did not load\n");
            return 1;
        }
        paints.push_back(ms(t));
        f.Unload();
    }
    std::printf("first paint: engine start and page %.0f ms; page alone, median of %zu: %.0f ms\n", paints[0],
                paints.size() - 1, median(std::vector<double>(paints.begin() + 1, paints.end())));

    // 500 points.
    MapForm f;
    f.WebKokudo.setTileSource({tiles.base() + "{z}/{x}/{y}.png", "bench", 18});
    f.WebKokudo.navigate(page);
    f.Show();
    f.WebKokudo.waitForLoad(30000);
    const MduMap::KmlLayer layer = layerOf(500);
    // Must name the same file as the relative "./Xml/..." path given to `loadLayer` below.
    const std::string kmlPath = (dir / "Map" / "Xml" / "_取引事例.xml").string();
    const std::string rawPath = (dir / "raw.xml").string();
    const bool detail = std::getenv("MEROVIN_BENCH_DETAIL") != nullptr;
    std::vector<double> full, fullSignal, baseline, writes, calls, loads, pageSignals, rawWrites, parses, captures;
    std::vector<double> reads, ownParses, adds, draws, drawnByPage;
    // 21 rounds, of which the first is not recorded, leave 20 values for each median.
    for (int round = 0; round < 21; ++round) {
        // Written, loaded and shown, from a page at rest (the cleared layer's frame in the view).
        f.WebKokudo.call("clearLayer", {std::string("取引事例")});
        f.WebKokudo.waitForPaint();
        // Both clocks start together: the timer measures steps within this process, while the wall
        // time is what the view's frame time is later subtracted from.
        const std::int64_t startUs = wallUs();
        QElapsedTimer t;
        t.start();
        MduMap::WriteKmlLayer(kmlPath, layer);
        const double written = ms(t);
        const std::int64_t callUs = wallUs();
        t.restart();
        const browser::CallResult r =
            f.WebKokudo.call("loadLayer", {std::string("./Xml/_取引事例.xml"), std::string("取引事例"), std::int64_t{1}});
        const double called = ms(t);
        const std::int64_t returnedUs = wallUs();
        // The page's signal that it has painted (two of its frames after the call)...
        f.WebKokudo.waitForPaint();
        // The timer was last restarted just before the call, so this includes the time in
        // `called`.
        const double signalled = ms(t);
        // The page answers with the number of points as text, so "500" has to change together with
        // the count passed to `layerOf`.
        if (!r.ok || r.value != "500") {
            std::fprintf(stderr, "layer not loaded: %s %s\n", r.value.c_str(), r.error.c_str());
            return 1;
        }
        // ... and the view's first frame after the page's drawing ended: the layer on screen.
        const std::string times = f.WebKokudo.call("lastLoadTimes", {}).value;
        const double ended = number(times, "ended");
        std::int64_t frameUs = -1;
        // The condition also stores the frame's time; a negative value means no such frame yet,
        // and the check below relies on that after a timeout.
        f.WebKokudo.waitUntil([&] { return (frameUs = f.WebKokudo.viewFrameSince(static_cast<std::int64_t>(ended))) >= 0; },
                              2000);
        if (frameUs < 0) {
            std::fprintf(stderr, "the view drew no frame of the layer\n");
            return 1;
        }
        // Time from the end of the file write to the frame. With a frame 30,000 µs after the start
        // and 5 ms of writing, this gives 25 ms.
        const double shown = (frameUs - startUs) / 1000.0 - written;
        t.restart();
        f.WebKokudo.capture(pictureFile, 200, 150);
        captures.push_back(ms(t));
        // The page's times are in milliseconds and `callUs` in microseconds, hence the division.
        const double reached = number(times, "began") - callUs / 1000.0, drawn = ended - callUs / 1000.0;
        if (detail)
            std::printf("  written %.1f ms, call %.1f ms (reached the page after %.1f ms, back %.1f ms after its end), "
                        "in the view %.1f ms, page's signal %.1f ms; in the page %s\n",
                        written, called, reached, returnedUs / 1000.0 - ended, shown, signalled, times.c_str());
        // Baseline: the same bytes written plainly, and the page's parse of them alone.
        const std::string text = MduMap::KmlText(layer);
        // Restarted after the text is built, so the baseline counts only the writing. The block
        // closes the stream, and so flushes it, before the time is taken.
        t.restart();
        {
            std::ofstream out(rawPath, std::ios::binary);
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
        }
        const double raw = ms(t);
        const browser::CallResult p = f.WebKokudo.call("countKmlPoints", {text});
        // The page's own figure for the parse, so handing the text over to the page is not
        // counted.
        const double parse = number(p.value, "ms");
        if (round == 0) continue;  // the page's scripts are compiled on first use
        writes.push_back(written);
        calls.push_back(called);
        loads.push_back(shown);
        pageSignals.push_back(signalled);
        rawWrites.push_back(raw);
        parses.push_back(parse);
        // Summed within the round, so the printed total is a median of sums and may differ
        // slightly from the sum of the printed medians.
        full.push_back(written + shown);
        fullSignal.push_back(written + signalled);
        baseline.push_back(raw + parse);
        reads.push_back(number(times, "read"));
        ownParses.push_back(number(times, "parse"));
        adds.push_back(number(times, "add"));
        draws.push_back(number(times, "draw"));
        drawnByPage.push_back(written + drawn);
    }
    std::printf("500 points: written %.1f ms + loaded and shown %.1f ms = %.1f ms; raw write %.1f ms + page's parse "
                "%.1f ms = %.1f ms; ratio %.2f (medians of %zu rounds)\n",
                median(writes), median(loads), median(full), median(rawWrites), median(parses), median(baseline),
                median(full) / median(baseline), full.size());
    std::printf("  in the page: file read %.1f ms, parse %.1f ms, points added and drawn %.1f ms (drawing %.1f ms); "
                "the call returned after %.1f ms; the view's frame %.1f ms later\n",
                median(reads), median(ownParses), median(adds), median(draws), median(calls),
                median(loads) - median(calls));
    std::printf("  until the page had drawn the layer (before the view's frame): %.1f ms, ratio %.2f\n",
                median(drawnByPage), median(drawnByPage) / median(baseline));
    // The milliseconds here run from the call, while the ratio also includes writing the file, as
    // the baseline does.
    std::printf("  shown by the page's own signal (two frames after the call): %.1f ms, ratio %.2f\n", median(pageSignals),
                median(fullSignal) / median(baseline));
    std::printf("a picture of the shown layer (capture to BMP, not counted above): %.1f ms\n", median(captures));
    // MEROVIN_BENCH_PICTURE=<file.bmp> keeps a picture of the layer, to compare drawings.
    if (const char* keep = std::getenv("MEROVIN_BENCH_PICTURE")) f.WebKokudo.capture(keep, 700, 500);
    f.Unload();
    std::filesystem::remove_all(dir);
    return 0;
}
