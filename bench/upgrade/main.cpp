// bench_upgrade: the data-folder upgrade of a valuation file written by an old version (no stamps:
// every layout rebuild and content step of the pass runs) with every page database filled for 200
// lands, beside a plain copy of the same folder; then the pass over the upgraded, up-to-date folder.
//   bench_upgrade [lands] [values per land and page]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/dao/database.h"
#include "store/creator.h"
#include "store/layouts.h"
#include "store/page_databases.h"
#include "upgrade/data_upgrades.h"
#include "support/page_rows.h"

namespace fs = std::filesystem;

namespace {

using bench::since;

std::string land(int i) { return bench::benchLand(i); }

// Head row and `values` value rows per land (numbers, texts, grid cells) and two memos: the rates'
// values 14 and 15 and the memo boxes the joins read are among them.
void fillPage(dao::Database& db, int lands, int values, bool head) {
    db.beginTrans();
    for (int i = 1; i <= lands; ++i) {
        const std::string n = land(i);
        bench::addLandValues(db, n, values, head);
        db.execute("INSERT OR REPLACE INTO 実数テーブル VALUES (?, 1, 14, 300)", {n});
        db.execute("INSERT OR REPLACE INTO 実数テーブル VALUES (?, 1, 15, 200)", {n});
        for (int m : {1, 2, 6, 7}) db.execute("INSERT INTO メモテーブル VALUES (?, 1, ?, ?)", {n, m, std::string(200, 'm')});
    }
    db.commitTrans();
}

}  // namespace

int main(int argc, char** argv) {
    const int lands = argc > 1 ? std::atoi(argv[1]) : 200;
    const int values = argc > 2 ? std::atoi(argv[2]) : 60;
    const fs::path base = fs::temp_directory_path() / ("merovin-bench-upgrade-" + std::to_string(::getpid()));
    const fs::path folder = base / "0001";
    fs::create_directories(folder);

    auto t = std::chrono::steady_clock::now();
    {
        dao::Database reg = SOU_SOUZO::CreateSO02Database((folder / "SO_02.MDB").string());
        reg.beginTrans();
        for (int i = 1; i <= lands; ++i)
            reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号) VALUES (?, ?)", {double(i), land(i)});
        reg.commitTrans();
    }
    int files = 1;
    for (const auto& page : store::pageNames()) {
        dao::Database db = SOU_SOUZO::CreatePageDatabase(page, (folder / (page + ".MDB")).string());
        fillPage(db, lands, values, true);
        ++files;
    }
    // The old expert-opinion documents, one row per land.
    for (const char* doc : {"SO_OPT_04", "SO_OPT_08"}) {
        dao::Database db = SOU_SOUZO::CreateDocumentDatabase(doc, (folder / (std::string(doc) + ".MDB")).string());
        if (!db.isOpen()) db = dao::Database::open((folder / (std::string(doc) + ".MDB")).string());
        db.beginTrans();
        db.execute("INSERT INTO 主テーブル (頁番号, 署, 最大行) VALUES (1, '署', ?)", {double(lands)});
        for (int r = 1; r <= lands; ++r) {
            db.execute("INSERT INTO SS文字テーブル VALUES (1, 0, ?, 2, ?)", {double(r), land(r)});
            for (int c = 3; c <= 30; ++c) db.execute("INSERT INTO SS実数テーブル VALUES (1, 0, ?, ?, ?)", {double(r), double(c), c * 1.0});
        }
        db.commitTrans();
        ++files;
    }
    dao::releaseIdleConnections();
    std::uintmax_t bytes = 0;
    for (const auto& e : fs::directory_iterator(folder)) bytes += e.file_size();
    std::printf("valuation file: %d databases, %.1f MB, %d lands x %d values per page (built in %.1f s)\n", files,
                bytes / 1e6, lands, values, since(t));

    t = std::chrono::steady_clock::now();
    fs::copy(folder, base / "copy");
    const double plain = since(t);

    // Seconds per step of the pass (the last one also holds the commit).
    std::vector<std::pair<std::string, double>> steps;
    auto stepStart = std::chrono::steady_clock::now();
    std::string running;
    t = std::chrono::steady_clock::now();
    const auto r = upgrade::UpgradeValuationFolder(folder.string(), 1, [&](const std::string& step, int, int) {
        if (!running.empty()) steps.emplace_back(running, since(stepStart));
        running = step;
        stepStart = std::chrono::steady_clock::now();
    });
    const double pass = since(t);
    t = std::chrono::steady_clock::now();
    const auto again = upgrade::UpgradeValuationFolder(folder.string(), 1);
    const double current = since(t);

    std::printf("plain copy of the folder          %7.3f s\n", plain);
    std::printf("upgrade of the old folder         %7.3f s%s\n", pass, r.failed ? "  FAILED" : "");
    std::printf("pass over the upgraded folder     %7.3f s%s\n", current, again.changed ? "  (changed!)" : "");
    std::printf("upgrade / plain copy              %7.2f x\n", pass / plain);
    for (const auto& [step, seconds] : steps)
        if (seconds >= 0.05) std::printf("  %-30s  %7.3f s\n", step.c_str(), seconds);
    fs::remove_all(base);
    return r.failed || again.changed ? 1 : 0;
}
