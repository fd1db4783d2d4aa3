// The nearest-facility search on the headless backend: 10,000 own points of the register answer a
// box of 3,000 m around the subject (the window's rows filled) beside the same SELECT read raw, and
// a whole search against instant local services (one station lookup, the own points measured)
// beside the pacing it must keep (100 ms after each answered request). Rounds alternate; medians.
//
//   build/bench/bench_nearest_search
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "maps/location_services.h"
#include "maps/point_map.h"
#include "maps/point_register.h"
#include "maps/ui/frmPointMap1.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "platform/net/local_http_server.h"

namespace {

// Works on a copy. The nine and five rounds below pick index 4 and index 2; the vector must hold
// at least one sample.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Returns milliseconds with their fraction, from a clock that never runs backwards. The result of
// f is dropped, so callers bring row counts out through captured variables.
template <class F>
double timed(F&& f) {
    const auto t = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// Points on a grid over about 30 x 30 km around (lat, lon); `near` of them within 1 km.
void fillRegister(const std::string& path, int count, double lat, double lon, int near) {
    mduPointMap::CreatePointDatabase(path);
    auto db = dao::Database::open(path);
    // One transaction holds all the inserts; committing 10,000 rows one at a time would make the
    // preparation far slower.
    db.beginTrans();
    // 100 x 100 steps give 10,000 different grid positions; a larger count would start repeating
    // them.
    const int side = 100;
    for (int i = 0; i < count; ++i) {
        const bool close = i < near;
        // Steps of 0.0027 degrees of latitude and 0.0033 of longitude are both about 300 m here.
        // Near points go up in columns of five, so five of them reach 0.004 degrees north, some
        // 450 m.
        const double la = close ? lat + 0.001 * (i % 5) : lat - 0.135 + 0.0027 * (i % side);
        const double lo = close ? lon + 0.001 * (i / 5) : lon - 0.165 + 0.0033 * ((i / side) % side);
        db.execute("INSERT INTO マスタ (F_CODE, 行番号, 大分類, 小分類, 内容, 内容2, 転送内容, 所在, 緯度, 経度, 規定チェック, "
                   "県コード, 県名, 市区町村コード, 市区町村名) VALUES (?, 0, '駅', 'ＪＲ山手', ?, '', ?, '丸の内', ?, ?, 0, 13, "
                   "'東京都', 101, '千代田区')",
                   {double(i + 1), "東" + std::to_string(i), "東" + std::to_string(i), la, lo});
    }
    db.commitTrans();
}

}  // namespace

int main() {
    // The backend has to exist before the first form and outlive the last, so it is the first
    // object in main.
    forms::HeadlessUi ui;
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("nearest_search_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "program/Map");
    std::filesystem::create_directories(root / "MST_KAN");
    std::filesystem::create_directories(root / "tool/DATA");
    std::filesystem::create_directories(root / "small/DATA");
    auto& f = core::folders();
    f.ProgramFolder = (root / "program").string();
    f.RootFolder = f.ProgramFolder;
    f.CaseMasterFolder = (root / "MST_KAN").string();
    const double lat = 35.6812, lon = 139.7671;

    // ---- 10,000 own points, a 3,000 m box
    const std::string big = (root / "tool/DATA/PM_001.MDB").string();
    fillRegister(big, 10000, lat, lon, 0);
    // Written before the window loads. The entry is switched to the small register later, after
    // the last measurement on w.
    QvGlobal::WriteIni("frmPointMap1", "DuZovuzUrePath", f.ProgramFolder + "/DuZovuzUre.ini", (root / "tool").string());
    maps::ui::frmPointMap1 w;
    w.Load();
    w.PrepareSearch("駅", 13, 101, "丸の内一丁目", lat, lon, 0);
    // 3,000 m is about 0.027 degrees of latitude, ten grid steps each way, so roughly 20 x 20
    // points or 400 rows fall inside. The longitude offset also needs the latitude, since a degree
    // of longitude shrinks away from the equator.
    const double north = mduPointMap::OffsetLatitude(lat, 3000), south = mduPointMap::OffsetLatitude(lat, -3000);
    const double east = mduPointMap::OffsetLongitude(lat, lon, 3000), west = mduPointMap::OffsetLongitude(lat, lon, -3000);
    std::vector<double> ours, raw;
    int rows = 0;
    std::size_t rawRows = 0;
    for (int round = 0; round < 9; ++round) {
        ours.push_back(timed([&] {
            // Emptying the grid is part of the timed work, so each round fills it from nothing.
            w.vaSpread1.setMaxRows(0);
            w.SearchLocalPoints();
            rows = w.vaSpread1.MaxRows();
        }));
        raw.push_back(timed([&] {
            // The raw side opens the database in each round and reads the selected values out, so
            // its time includes fetching the rows and not just running the query.
            auto db = dao::Database::open(big);
            auto rs = db.openRecordset(
                "SELECT F_CODE, 行番号, 大分類, 小分類, 内容, 内容2, 所在, 緯度, 経度, 県コード, 市区町村コード FROM マスタ "
                "WHERE 内容 <> '' AND 緯度 BETWEEN ? AND ? AND 経度 BETWEEN ? AND ? ORDER BY 行番号",
                {south, north, west, east});
            std::vector<std::string> names;
            std::vector<double> numbers;
            for (; !rs.Eof(); rs.MoveNext()) {
                numbers.push_back(rs[0].value().toDouble());
                for (int i : {3, 4, 5, 6}) names.push_back(rs[i].value().toText());
                for (int i : {7, 8, 9, 10}) numbers.push_back(rs[i].value().toDouble());
            }
            // Four texts are kept per row, from columns 3 to 6, so a quarter of the list is the
            // row count.
            rawRows = names.size() / 4;
        }));
    }
    std::printf("own points: 10,000 in the register, %d rows in the box (raw %zu)\n", rows, rawRows);
    std::printf("  box search into the grid  %.2f ms   raw SELECT %.2f ms   ratio %.2fx  (targets 2x and 50 ms)\n",
                median(ours), median(raw), median(ours) / median(raw));

    // ---- a whole search against instant services, with the pacing of 100 ms
    testing_support::LocalHttpServer services([](const std::string& path) {
        testing_support::LocalHttpServer::Reply r;
        // Twenty landmarks of eight fields each, joined by commas without one at the front. For i
        // = 2 the position is 35.682, 139.762 and the last two numbers are 300 and 420.
        if (path.find("ZENRIN_LANDMARK") != std::string::npos) {
            for (int i = 0; i < 20; ++i)
                r.body += std::string(i ? "," : "") + "駅,鉄道,西" + std::to_string(i) + "駅（ＪＲ山手線）,東京都千代田区丸の内" +
                          std::to_string(i) + ",35.68" + std::to_string(i) + ",139.76" + std::to_string(i) + "," +
                          std::to_string(200 + 50 * i) + "," + std::to_string(300 + 60 * i);
        } else if (path.find("ZENRIN_DISTANCE") != std::string::npos) {
            r.body = "400,520";
        } else {
            r.status = 404;
        }
        return r;
    });
    KELMAR::WriteKelmarIni("Web", "Server", services.base());
    // An empty callback: this program has no event loop to serve while the service pauses.
    MduMap::LocationService().pumpEvents = [] {};
    const std::string small = (root / "small/DATA/PM_001.MDB").string();
    // Only the five near points lie within 1 km. The other 195 fill the grid's first two columns,
    // nearly 15 km west of the subject.
    fillRegister(small, 200, lat, lon, 5);
    QvGlobal::WriteIni("frmPointMap1", "DuZovuzUrePath", f.ProgramFolder + "/DuZovuzUre.ini", (root / "small").string());
    maps::ui::frmPointMap1 s;
    s.Load();
    s.PrepareSearch("駅", 13, 101, "丸の内一丁目", lat, lon, 0);
    std::vector<double> whole, beyond;
    int shown = 0, measured = 0;
    for (int round = 0; round < 5; ++round) {
        const double ms = timed([&] { s.RunSearch(); });
        shown = s.vaSpread1.MaxRows();
        // Reset in each round, so the count belongs to the search just timed; each row marked ★
        // adds one.
        measured = 0;
        for (int r = 1; r <= shown; ++r) measured += s.cell(r, maps::ui::frmPointMap1::kColOwn) == "★";
        const double pacing = 100.0 * (1 + measured);  // the lookup, then each own point's distance
        whole.push_back(ms);
        // The pacing is subtracted round by round: five measured points give 600 ms, so a search
        // of 640 ms leaves 40 ms.
        beyond.push_back(ms - pacing);
    }
    std::printf("whole search: %d rows (%d own points measured), instant services\n", shown, measured);
    std::printf("  search %.1f ms   pacing %.0f ms   beyond the pacing %.1f ms  (target 100 ms)\n", median(whole),
                100.0 * (1 + measured), median(beyond));
    s.Unload();
    w.Unload();
    std::error_code ec;
    // With the error_code overload a failed removal does not throw, and the run still ends with 0.
    std::filesystem::remove_all(root, ec);
    return 0;
}
