// The map window: a draw cycle of 300 listed cases (geocoding nothing, one layer file written and
// loaded, the pane and markers) beside its raw baseline (the same KML written plainly plus one
// load of the page), and a geocoding pass of 100 rows against an instant local service beside its
// pacing of 100 ms a row. Off-screen, on the real web engine; medians printed.
//
//   build/bench/bench_map_window
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cases/case_layouts.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "maps/geocode.h"
#include "maps/kml_layer.h"
#include "maps/ui/FrmMapDisp.h"
#include "platform/browser/qt/web_engine.h"
#include "platform/dao/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/net/local_http_server.h"
#include "store/creator.h"

namespace {

// Carries just the boxes main fills and hands to Disp, so no full case card has to be built. The
// indexes are added one by one because the arrays are sparse: 0 for ImT1 and ImN1, 62 and 63 for
// ImNumber1.
class CardBoxes : public forms::Form {
public:
    forms::ControlArray<forms::TextBox> ImT1{*this, "ImT1"};
    forms::ControlArray<forms::NumberBox> ImN1{*this, "ImN1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    CardBoxes() : forms::Form("SO_T01_1", "取引事例") {
        ImT1.add(0);
        ImN1.add(0);
        ImNumber1.add(62);
        ImNumber1.add(63);
    }
};

// Takes the samples by value, so sorting leaves the caller's vector in run order. Seven rounds
// give index 3 and three rounds index 1, the true middle; an even count would give the upper of
// the two middle values. The vector must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Rows count from 1. Columns 26 and 27 take latitude and longitude: row 1 gets 35.660100 and
// 139.740100, six decimals from std::to_string. With positioned false both cells are emptied,
// which leaves the row for the geocoding pass.
void fill(maps::ui::FrmMapDisp& w, int rows, bool positioned) {
    w.SpdList.setMaxRows(rows);
    for (int r = 1; r <= rows; ++r) {
        w.SpdList.SetText(1, r, "0");
        w.SpdList.SetText(2, r, "取引事例");
        w.SpdList.SetText(5, r, "事例");
        w.SpdList.SetText(6, r, std::to_string(r));
        // The row number makes each address different, so no two rows of a pass ask for the same
        // text.
        w.SpdList.SetText(11, r, "千代田区丸の内一丁目" + std::to_string(r) + "番");
        w.SpdList.SetText(16, r, "1,650,000円／㎡");
        w.SpdList.SetText(26, r, positioned ? std::to_string(35.66 + r * 0.0001) : "");
        w.SpdList.SetText(27, r, positioned ? std::to_string(139.74 + r * 0.0001) : "");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, and the web engine reads its
    // flags when it starts, so these variables have to be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-gpu-compositing --no-first-run");
    // Qt WebEngine needs its process-wide setup before the application object exists, so this call
    // keeps its place above QApplication.
    browser::qt::prepareWebEngine();
    QApplication app(argc, argv);
    forms::qt::installQtUi();
    browser::qt::installWebViewWidgets();

    // The process id keeps runs at the same time out of each other's folder.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("map_window_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "0007");
    std::filesystem::create_directories(root / "program");
    // The run writes layer files under Map/Xml, so it works on a copy and leaves the source folder
    // as it was.
    std::filesystem::copy(MEROVIN_MAP_DIR, root / "program/Map", std::filesystem::copy_options::recursive);
    auto& f = core::folders();
    f.ValuationRootFolder = root.string();
    f.ProgramFolder = (root / "program").string();
    f.RootFolder = f.ProgramFolder;
    // File number 7 goes with the folder 0007 made above, which receives the ini file and the case
    // database below.
    core::openFile().CurrentFileNumber = 7;
    // Tile requests end at this local server with a 404, so the timings do not depend on an
    // outside tile service.
    testing_support::LocalHttpServer tiles([](const std::string&) {
        testing_support::LocalHttpServer::Reply r;
        r.status = 404;
        return r;
    });
    KELMAR::WriteKelmarIni("Web", "MapTiles", tiles.base() + "tiles/{z}/{x}/{y}.png");
    QvGlobal::WriteIni("ToriJireiSetting", "TORI_COUNT", (root / "0007/VuRedAduriva.ini").string(), "300");
    store::createDatabase((root / "0007/SO_T01.MDB").string(), cases::transactionDatabase(1));

    CardBoxes card;
    card.Load();
    card.ImT1[0].setText("事例");
    card.ImN1[0].setValue(1);
    auto& w = maps::ui::FrmMapDisp::open();
    w.Disp(card, 0, nullptr, false);
    if (!w.WebKokudo.waitForLoad(30000)) return 1;
    // The first draw must be over before timing starts, or it would overlap round one. The caption
    // is what shows that it has finished.
    w.WebKokudo.waitUntil([&] { return w.lblMessage.caption() == "表示しました。"; }, 30000);

    // Draw cycle of 300 positioned rows, against the KML written raw and one page load.
    std::vector<double> cycle, raw;
    for (int round = 0; round < 7; ++round) {
        // The grid is filled before the timer starts, so only the draw itself is measured.
        fill(w, 300, true);
        QElapsedTimer t;
        t.start();
        // The timer's handler is called directly instead of waiting for a tick. If it returns
        // false there is no cycle to time, and the run ends with code 2.
        if (!w.fTimerTimer(0)) return 2;
        cycle.push_back(t.nsecsElapsed() / 1e6);

        // The raw layer is built from the same grid cells before the timer restarts, so its time
        // covers only the writing and the page load. Longitude (column 27) goes in ahead of
        // latitude (column 26).
        MduMap::KmlLayer layer{"取引事例", {{"SYM01_Symbol", "./Image/取引.png"}}, {}};
        for (int r = 1; r <= 300; ++r)
            layer.placemarks.push_back({"事例-" + std::to_string(r), "取引事例", w.SpdList.GetText(11, r),
                                        {{"Feature", "Feature", "事例-" + std::to_string(r), ""}, {"002", "番号", "事例-" + std::to_string(r), "1"}},
                                        "SYM01_Symbol", w.SpdList.GetText(27, r), w.SpdList.GetText(26, r)});
        t.restart();
        MduMap::WriteKmlLayer((root / "program/Map/Xml/raw_取引事例.xml").string(), layer);
        w.WebKokudo.navigate((root / "program/Map/index.html").string());
        w.WebKokudo.waitForLoad(30000);
        raw.push_back(t.nsecsElapsed() / 1e6);
        // The reload ran the window's own draw; let it finish before the next round.
        w.WebKokudo.waitUntil([&] { return !w.busy(); }, 30000);
    }
    std::printf("draw cycle, 300 rows:        %8.1f ms   raw (KML written + page load): %8.1f ms   ratio %.2f\n",
                median(cycle), median(raw), median(cycle) / median(raw));

    // Geocoding pass of 100 rows against an instant service: the pacing is 100 x 100 ms.
    testing_support::LocalHttpServer service([](const std::string&) {
        testing_support::LocalHttpServer::Reply r;
        // GeoJSON puts longitude first, so this is latitude 35.681236. The same point answers
        // whatever address is asked for.
        r.body = R"([{"geometry":{"coordinates":[139.767125,35.681236]},"properties":{"title":"x"}}])";
        return r;
    });
    MduMap::GeocodeSettings s;
    s.serviceUrl = service.base() + "geocode?q=";
    // Replaces the window's geocoder as a whole. Only the address was changed in the settings, so
    // the default pauses stay in force for the first pass.
    w.geocoder() = MduMap::Geocoder(s);
    std::vector<double> pass;
    for (int round = 0; round < 3; ++round) {
        // Refilling empties the coordinate cells again; without it a later round would start from
        // the positions found in the one before.
        fill(w, 100, false);
        QElapsedTimer t;
        t.start();
        w.fAddressToLatLon();
        pass.push_back(t.nsecsElapsed() / 1e6);
    }
    std::vector<double> bare;
    // The same geocoder now runs without pauses, which leaves the cost of the work itself. This
    // has to follow the paced rounds, since it stays at 0 from here on.
    w.geocoder().pauseUnitMs = 0;
    for (int round = 0; round < 3; ++round) {
        fill(w, 100, false);
        QElapsedTimer t;
        t.start();
        w.fAddressToLatLon();
        bare.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("geocoding pass without its pauses: %8.1f ms\n", median(bare));
    {
        QElapsedTimer t;
        t.start();
        // The requests without any grid work show how much of the unpaced pass is HTTP traffic.
        for (int i = 0; i < 100; ++i) w.geocoder().request("千代田区丸の内一丁目" + std::to_string(i));
        std::printf("100 requests alone:                %8.1f ms\n", t.nsecsElapsed() / 1e6);
    }
    // 100 rows at 100 ms make 10,000 ms. Dividing the excess by 100 gives percent of that: a
    // median of 10,250 ms prints as 2.5 %.
    std::printf("geocoding pass, 100 rows:    %8.1f ms   pacing alone: %8.1f ms   over by %.1f %%\n", median(pass), 10000.0,
                (median(pass) - 10000.0) / 100.0);
    w.Unload();
    card.Unload();
    std::filesystem::remove_all(root);
    return 0;
}
