// bench_filetools: the batch change of standard-land numbers over a whole valuation file (every
// page database, the registry and the land-keyed documents filled for 200 lands), beside a plain
// copy of the same folder, which is the floor of a copy-and-swap change. Prints seconds for each.
//   bench_filetools [lands] [values per land and page]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dao/database.h"
#include "platform/shell/safe_file.h"
#include "store/creator.h"
#include "store/land_number_change.h"
#include "store/layouts.h"
#include "store/page_databases.h"
#include "support/page_rows.h"

namespace fs = std::filesystem;

namespace {

using bench::since;

std::string land(int i) { return bench::benchLand(i); }

// Head row and `values` value rows per land: numbers, texts, a memo and grid cells.
void fill(dao::Database& db, int lands, int values, bool head) {
    db.beginTrans();
    for (int i = 1; i <= lands; ++i) {
        const std::string n = land(i);
        bench::addLandValues(db, n, values, head);
        db.execute("INSERT INTO メモテーブル VALUES (?, 1, 1, ?)", {n, std::string(400, 'm')});
    }
    db.commitTrans();
}

}  // namespace

int main(int argc, char** argv) {
    const int lands = argc > 1 ? std::atoi(argv[1]) : 200;
    const int values = argc > 2 ? std::atoi(argv[2]) : 60;
    const fs::path base = fs::temp_directory_path() / ("merovin-bench-filetools-" + std::to_string(::getpid()));
    const fs::path folder = base / "0001";
    fs::create_directories(folder);

    auto t = std::chrono::steady_clock::now();
    {
        dao::Database reg = SOU_SOUZO::CreateSO02Database((folder / "SO_02.MDB").string());
        reg.beginTrans();
        for (int i = 1; i <= lands; ++i)
            reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号) VALUES (?, ?)", {double(i), land(i)});
        reg.commitTrans();
        fill(reg, lands, values, false);
    }
    int files = 1;
    for (const auto& page : store::pageNames()) {
        dao::Database db = SOU_SOUZO::CreatePageDatabase(page, (folder / (page + ".MDB")).string());
        fill(db, lands, values, true);
        ++files;
    }
    for (const char* doc : {"SO_OPT_02", "SO_OPT_022", "SO_OPT_023", "SO_OPT_03"}) {
        dao::Database db = SOU_SOUZO::CreateDocumentDatabase(doc, (folder / (std::string(doc) + ".MDB")).string());
        fill(db, lands, values, false);
        ++files;
    }
    for (const char* doc : {"SO_OPT_01", "SO_OPT_04", "SO_OPT_05", "SO_OPT_06", "SO_OPT_07", "SO_OPT_08"}) {
        SOU_SOUZO::CreateDocumentDatabase(doc, (folder / (std::string(doc) + ".MDB")).string());
        ++files;
    }
    store::createDatabase((folder / "SO_PAGE.MDB").string(), store::pageNumberDatabase());
    ++files;
    dao::releaseIdleConnections();
    std::uintmax_t bytes = 0;
    for (const auto& e : fs::directory_iterator(folder)) bytes += e.file_size();
    std::printf("valuation file: %d databases, %.1f MB, %d lands x %d values per page (built in %.1f s)\n", files,
                bytes / 1e6, lands, values, since(t));

    // The floor: a plain copy of the folder, and the same with every file synced as the work set does.
    t = std::chrono::steady_clock::now();
    fs::copy(folder, base / "copy");
    const double plain = since(t);
    t = std::chrono::steady_clock::now();
    fs::create_directories(base / "synced");
    for (const auto& e : fs::directory_iterator(folder))
        shell::copyFileSafely(e.path().string(), (base / "synced" / e.path().filename()).string());
    shell::syncFolder((base / "synced").string());
    const double synced = since(t);

    std::vector<store::LandNumberChangeRow> rows;
    for (int i = 1; i <= lands; ++i) rows.push_back({land(i), "B-" + std::to_string(i)});
    // Phases: databases copied and read (one step each), rows decided, databases written.
    const int databases = static_cast<int>(store::LandNumberChangeFiles(true).size());
    int present = 0;
    for (const auto& n : store::LandNumberChangeFiles(true)) present += fs::exists(folder / n) ? 1 : 0;
    (void)databases;
    double copied = 0, decided = 0;
    store::LandNumberChangeHooks hooks;
    t = std::chrono::steady_clock::now();
    hooks.progress = [&](int done, int) {
        if (done == present) copied = since(t);
        if (done == present + lands) decided = since(t);
        return true;
    };
    const auto r = store::ChangeLandNumbers(folder.string(), rows, true, hooks);
    const double change = since(t);

    std::printf("plain copy of the folder          %7.3f s\n", plain);
    std::printf("copy with every file synced       %7.3f s\n", synced);
    std::printf("batch number change (%3d lands)   %7.3f s  (%d converted%s)\n", lands, change, r.converted,
                r.failed ? ", FAILED" : "");
    std::printf("  copies made and read            %7.3f s\n", copied);
    std::printf("  rows decided                    %7.3f s\n", decided - copied);
    std::printf("  copies written, swapped in      %7.3f s\n", change - decided);
    std::printf("change / plain copy               %7.2f x\n", change / plain);
    fs::remove_all(base);
    return r.failed || r.converted != lands ? 1 : 0;
}
