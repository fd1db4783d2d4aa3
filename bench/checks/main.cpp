// bench_checks: the pre-print check chain of the general report (title page, registry, page 1 with
// five adopted cases worked out again from the case master and written back, pages 2, 3, 5 and 6
// worked out again from their figures) over many lands, beside
// the same rows read and written with the raw SQLCipher C API: per land the title row and its price
// time, the registry's rows of the land, page 1's rows of the land, the five cases' rows and card
// values, page 1's values written back in one transaction, and pages 2, 3, 5 and 6 read with the
// figures they take from other pages and written back; each page's entries record read and written
// with its rows, as the pages are saved from their screens.
//
//   bench_checks [lands]        (300 by default)
//   bench_checks so08 [opens]   opening the appraised-value page (SO_08) from the menu, whose load runs
//                               the land's chain, beside raw reads and writes of the same rows (20 opens)
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "output/frm_msg_list.h"
#include "platform/dao/database.h"
#include "platform/dao/security.h"
#include "platform/forms/headless.h"
#include "print/checks/page_checks.h"
#include "sheets/general_sheets.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "store/title_page.h"
#include "support/bench_support.h"
#include "support/screen_saves.h"

namespace fs = std::filesystem;

namespace {

std::string land(int i) { return "住宅地-" + std::to_string(i); }

void prepare(const fs::path& root, int lands) {
    fs::remove_all(root);
    fs::create_directories(root / "SOUZO" / "0001");
    auto& f = core::folders();
    f.ProgramFolder = root.string();
    f.ValuationRootFolder = (root / "SOUZO").string();
    core::openFile().CurrentFileNumber = 1;
    core::fileSettings().Set01Options[13] = 1;
    {
        dao::Database db = SOU_SOUZO::CreateSO01Database(SOU_SOUZO::TitlePagePath());
        db.execute("INSERT INTO 主テーブル (頁番号, 担当部署1, 所在地１, 名称１, 電話番号, ＦＡＸ, 評価員名, 価格和暦) "
                   "VALUES (1, '第一部', '千代田区', '鑑定所', '03', '03', '鑑定士', '令和')");
        db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 7)");
    }
    {
        dao::Database db = SOU_SOUZO::CreateSO02Database(SOU_SOUZO::RegistryPath());
        db.beginTrans();
        for (int i = 1; i <= lands; ++i) {
            db.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (?, ?, 1, 0)", {double(i), land(i)});
            for (int v : {4, 5, 6, 7, 9, 11, 12, 14})
                db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, '令和')", {land(i), double(v)});
            for (int v : {2, 3, 4, 5, 6, 7, 9, 10, 11})
                db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, 1)", {land(i), double(v)});
        }
        db.commitTrans();
    }
    const std::string cases = (root / "SOUZO" / "0001" / "SO_T01.MDB").string();
    Sou_jirei::CreateT01Database(cases);
    {
        dao::Database db = dao::Database::open(cases);
        for (int k = 1; k <= 5; ++k) {
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 所在, 取引年号, 取引年, 取引月, 土地規模, 土地取引価格, "
                       "土地事情補正, 土地時点修正, 土地建付減価, 土地建付ハイホン, 土地標準化補正) "
                       "VALUES ('千代田', ?, 1, '千代田区', '令和', 6, 3, 215.32, ?, 100, 97.5, 100, 0, 98)",
                       {double(k), 90000.0 + 10000 * k});
            const double card[][2] = {{2, 6}, {3, 3}, {4, 15}, {42, -0.25}};
            for (const auto& c : card)
                db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES ('千代田', ?, 'SO_T01_1', ?, ?)",
                           {double(k), c[0], c[1]});
        }
    }
    const std::string page = SOU_SOUZO::PageDatabasePath("SO_03");
    dao::Database db = SOU_SOUZO::CreatePageDatabase("SO_03", page);
    std::map<std::string, store::PageValues> all;
    for (int i = 1; i <= lands; ++i) {
        store::PageValues v;
        for (int k = 1; k <= 5; ++k) {
            v.texts[{1, double(3 * k - 2)}] = std::string("千代田");
            v.numbers[{1, double(12 * k - 11)}] = double(k);
            v.numbers[{1, double(12 * k - 1)}] = 95.0 + k;
        }
        all[land(i)] = v;
    }
    bench::saveAsScreens(db, "SO_03", all);
    // Pages 2, 3, 5 and 6 of every land with their page figures (no adopted income, development or
    // published cases: those masters are absent, as in a file that prices by the sales comparison).
    const std::map<std::string, std::map<int, double>> pages{
        {"SO_04", {{2, 5'000'000}, {3, 1'200'000}, {5, 1'500'000}, {7, 0.95}, {19, 5}, {20, 0.5}}},
        {"SO_05", {{18, 100}, {21, 5}, {22, -2}, {26, 102.9}, {28, 50000}}},
        {"SO_07", {{4, 300000}, {9, 2.5}, {10, -1}, {29, 280000}, {34, 1.5}}},
        {"SO_08", {{1, -2}, {2, 3}}},
        {"SO_06", {{1, 123456}}},
    };
    for (const auto& [name, numbers] : pages) {
        dao::Database pdb = SOU_SOUZO::CreatePageDatabase(name, SOU_SOUZO::PageDatabasePath(name));
        std::map<std::string, store::PageValues> rows;
        for (int i = 1; i <= lands; ++i) {
            store::PageValues v;
            if (name == "SO_04") v.head["算定方法"] = 1;
            for (const auto& [k, x] : numbers) v.numbers[{1, double(k)}] = x;
            v.numbers[{2, 0}] = 200.0;
            if (name == "SO_08") v.texts[{1, 9}] = std::string("街路"), v.texts[{1, 10}] = std::string("画地");
            rows[land(i)] = v;
        }
        bench::saveAsScreens(pdb, name, rows);
    }
}

// Each file's connection, opened once for the run (bench::kept).
sqlite3* openRaw(const std::string& path) {
    return bench::kept(path, [&] {
    sqlite3* db = nullptr;
    bench::check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    char head[16] = {};
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        (void)!std::fread(head, 1, sizeof head, f);
        std::fclose(f);
    }
    const std::string key = dao::rawKeySpec();
    if (std::string(head, 15) != "SQLite format 3") sqlite3_key(db, key.data(), int(key.size()));
    sqlite3_create_collation(db, "JAPANESE", SQLITE_UTF8, nullptr, [](void*, int na, const void* a, int nb, const void* b) {
        const int n = std::memcmp(a, b, static_cast<std::size_t>(std::min(na, nb)));
        return n != 0 ? n : na - nb;
    });
    return db;
    });
}

long readAll(sqlite3* db, const std::string& sql, const std::vector<std::string>& texts, const std::vector<double>& numbers = {}) {
    bench::Stmt s(db, sql);
    int i = 1;
    for (const auto& t : texts) s.text(i++, t);
    for (double n : numbers) s.number(i++, n);
    long cells = 0;
    while (sqlite3_step(s.s) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(s.s); ++c, ++cells)
            if (sqlite3_column_type(s.s, c) == SQLITE_TEXT) (void)sqlite3_column_text(s.s, c);
    return cells;
}

// The land's entries record written again (its figures the check works out are the record's too).
void rewriteRecord(sqlite3* db, const std::string& number) {
    std::string record;
    {
        bench::Stmt get(db, "SELECT 記録 FROM \"~merovin entries\" WHERE 標準地番号 = ?1");
        get.text(1, number);
        if (sqlite3_step(get.s) == SQLITE_ROW) record = reinterpret_cast<const char*>(sqlite3_column_text(get.s, 0));
    }
    bench::Stmt put(db, "UPDATE \"~merovin entries\" SET 記録 = ?2 WHERE 標準地番号 = ?1");
    put.text(1, number), put.text(2, record);
    put.run();
}

// The chain's rows of one land, raw: each database's connection opened once for the run, as the
// checks' openings of a file reuse its connection.
long rawLand(const fs::path& folder, const std::string& number) {
    long cells = 0;
    sqlite3* title = openRaw((folder / "SO_01.MDB").string());
    cells += readAll(title, "SELECT * FROM 主テーブル WHERE 頁番号 = 1", {});
    cells += readAll(title, "SELECT 値 FROM 実数テーブル WHERE 頁番号 = 1 AND 値番号 = 0", {});
    sqlite3* registry = openRaw((folder / "SO_02.MDB").string());
    for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル"})
        cells += readAll(registry, std::string("SELECT * FROM ") + t + " WHERE 標準地番号 = ?1", {number});
    sqlite3* page = openRaw((folder / "SO_03.MDB").string());
    std::vector<std::pair<double, double>> values;
    for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル", "\"~merovin entries\""})
        cells += readAll(page, std::string("SELECT * FROM ") + t + " WHERE 標準地番号 = ?1", {number});
    sqlite3* cases = openRaw((folder / "SO_T01.MDB").string());
    for (int k = 1; k <= 5; ++k) {
        cells += readAll(cases, "SELECT * FROM 主テーブル WHERE 管理名 = ?1 AND 管理番号 = ?2", {"千代田"}, {double(k)});
        cells += readAll(cases, "SELECT * FROM 実数テーブル WHERE 管理名 = ?1 AND 管理番号 = ?2 AND フォーム名 = 'SO_T01_1'",
                         {"千代田"}, {double(k)});
    }
    bench::exec(page, "BEGIN");
    {
        bench::Stmt up(page, "INSERT OR REPLACE INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?1, ?2, ?3, ?4)");
        for (int v = 1; v <= 62; ++v) {
            up.text(1, number), up.number(2, 1), up.number(3, v), up.number(4, v);
            up.run();
        }
        for (int v = 0; v <= 9; ++v) {
            up.text(1, number), up.number(2, 2), up.number(3, v), up.number(4, 0);
            up.run();
        }
        bench::Stmt text(page, "INSERT OR REPLACE INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?1, 1, ?2, ?3)");
        for (int v = 1; v <= 15; ++v) {
            text.text(1, number), text.number(2, v), text.text(3, "千代田");
            text.run();
        }
        rewriteRecord(page, number);
    }
    bench::exec(page, "COMMIT");
    // Pages 2, 3, 5 and 6: the land's rows read, the inputs of other pages read, the page written back.
    const struct {
        const char* page;
        int numbers;
        int texts;
    } later[] = {{"SO_04", 23, 3}, {"SO_05", 28, 4}, {"SO_07", 54, 38}, {"SO_08", 16, 14}};
    for (const auto& l : later) {
        if (std::string(l.page) == "SO_08") {
            for (const char* other : {"SO_06.MDB", "SO_02.MDB"}) {
                sqlite3* o = openRaw((folder / other).string());
                cells += readAll(o, "SELECT 値 FROM 実数テーブル WHERE 標準地番号 = ?1 AND 頁番号 = 1 AND 値番号 = 1", {number});
            }
        }
        if (std::string(l.page) == "SO_07") {
            sqlite3* o = openRaw((folder / "SO_02.MDB").string());
            cells += readAll(o, "SELECT 宅地区分 FROM 主テーブル WHERE 標準地番号 = ?1", {number});
        }
        sqlite3* p = openRaw((folder / (std::string(l.page) + ".MDB")).string());
        for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル", "\"~merovin entries\""})
            cells += readAll(p, std::string("SELECT * FROM ") + t + " WHERE 標準地番号 = ?1", {number});
        bench::exec(p, "BEGIN");
        {
            bench::Stmt up(p, "INSERT OR REPLACE INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?1, 1, ?2, ?3)");
            for (int v = 1; v <= l.numbers; ++v) {
                up.text(1, number), up.number(2, v), up.number(3, v);
                up.run();
            }
            bench::Stmt text(p, "INSERT OR REPLACE INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?1, 1, ?2, ?3)");
            for (int v = 1; v <= l.texts; ++v) {
                text.text(1, number), text.number(2, v), text.text(3, "");
                text.run();
            }
            rewriteRecord(p, number);
        }
        bench::exec(p, "COMMIT");
    }
    return cells;
}

// What SO_08 reads for itself when it shows a land, raw: its own rows, page 5's half-year rates, the
// title page's price time and the standard price and area it shows.
long rawDecisionPage(const fs::path& folder, const std::string& number) {
    long cells = 0;
    for (const char* name : {"SO_08.MDB", "SO_07.MDB"}) {
        sqlite3* p = openRaw((folder / name).string());
        for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル"})
            cells += readAll(p, std::string("SELECT * FROM ") + t + " WHERE 標準地番号 = ?1", {number});
    }
    sqlite3* title = openRaw((folder / "SO_01.MDB").string());
    cells += readAll(title, "SELECT * FROM 主テーブル WHERE 頁番号 = 1", {});
    for (const char* other : {"SO_06.MDB", "SO_02.MDB"}) {
        sqlite3* o = openRaw((folder / other).string());
        cells += readAll(o, "SELECT 値 FROM 実数テーブル WHERE 標準地番号 = ?1 AND 頁番号 = 1 AND 値番号 = 1", {number});
    }
    return cells;
}

__attribute__((noinline)) void checkAgain(int lands) {
    for (int i = 1; i <= lands; ++i) SO_KEISAN::CheckReportIppan(nullptr, land(i));
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int decisionPageOpens(int opens) {
    const fs::path root = fs::temp_directory_path() / ("bench_checks_so08_" + std::to_string(::getpid()));
    forms::HeadlessUi ui;
    prepare(root, 3);
    const fs::path folder = root / "SOUZO" / "0001";
    sheets::RegisterGeneralSheets();
    SO_KEISAN::InstallSheetLoadCheck();
    SOU_SOUZO::SetMainMenu([](bool) {});
    std::vector<double> page, raw;
    for (int i = 0; i < opens; ++i) {
        bench::Stopwatch w;
        forms::Form menu("SO_MENU1");
        forms::Form* p = SOU_SOUZO::OpenPageFromMenu("SO_08", menu);
        page.push_back(1000 * w.seconds());
        if (!p) {
            std::printf("SO_08 did not open\n");
            return 1;
        }
        SOU_SOUZO::CloseAllWindows();
        bench::Stopwatch r;
        // Another land: the raw writes would otherwise change the rows the next opening finds.
        rawLand(folder, land(2));
        rawDecisionPage(folder, land(2));
        raw.push_back(1000 * r.seconds());
    }
    std::printf("opening SO_08 (its load runs the land's check chain), %d opens (ms)\n", opens);
    std::printf("  open      median %7.2f   min %7.2f   max %7.2f\n", median(page), *std::min_element(page.begin(), page.end()),
                *std::max_element(page.begin(), page.end()));
    std::printf("  raw rows  median %7.2f   min %7.2f   max %7.2f\n", median(raw), *std::min_element(raw.begin(), raw.end()),
                *std::max_element(raw.begin(), raw.end()));
    std::printf("  ratio of medians %7.2f\n", median(page) / median(raw));
    SOU_SOUZO::SetMainMenu(nullptr);
    fs::remove_all(root);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "so08") return decisionPageOpens(argc > 2 ? std::atoi(argv[2]) : 20);
    const int lands = argc > 1 ? std::atoi(argv[1]) : 300;
    const fs::path root = fs::temp_directory_path() / ("bench_checks_" + std::to_string(::getpid()));
    forms::HeadlessUi ui;
    prepare(root, lands);
    const fs::path folder = root / "SOUZO" / "0001";

    SO_KEISAN::StartCheckRun();
    bench::Stopwatch w;
    for (int i = 1; i <= lands; ++i) SO_KEISAN::CheckReportIppan(nullptr, land(i));
    const double checkWall = w.seconds(), checkCpu = w.cpuSeconds();
    const int lines = SO_KEISAN::CheckMessages().SSErr_Mess.MaxRows();

    // Again, on pages that now hold what the check works out: nothing left to write.
    bench::Stopwatch w2;
    checkAgain(lands);
    const double againWall = w2.seconds(), againCpu = w2.cpuSeconds();

    bench::Stopwatch r;
    long cells = 0;
    for (int i = 1; i <= lands; ++i) cells += rawLand(folder, land(i));
    const double rawWall = r.seconds(), rawCpu = r.cpuSeconds();

    std::printf("check chain of the general report, %d lands, five cases each (seconds, wall / processor)\n", lands);
    std::printf("  CheckReportIppan          %8.3f / %8.3f   (%d message lines)\n", checkWall, checkCpu, lines);
    std::printf("  again, pages checked      %8.3f / %8.3f\n", againWall, againCpu);
    std::printf("  raw reads and writes      %8.3f / %8.3f   (%ld cells)\n", rawWall, rawCpu, cells);
    std::printf("  ratio                     %8.2f / %8.2f\n", checkWall / rawWall, checkCpu / rawCpu);
    std::printf("  per land                  %8.2f ms check, %8.2f ms raw\n", 1000 * checkWall / lands, 1000 * rawWall / lands);
    fs::remove_all(root);
    return 0;
}
