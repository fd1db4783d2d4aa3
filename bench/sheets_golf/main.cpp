// bench_sheets_golf: the golf-course pages on the headless forms backend.
// Timed: (1) opening page 1 (SO_32) from the menu for a land with three adopted cases (window, side
// list, first activation: the land's values, the three cases copied again from SO_T03.MDB, the area,
// the arithmetic and its summary, the page menu); beside it the same rows read with the raw SQLCipher
// C API, each database's connection opened once for the run (the page's openings reuse theirs). (2) "ID_一括不適用" of page 1 over
// 300 lands, beside the same rows written raw in one transaction. (3) the pick list SO_37_G of page 6
// over 2,000 golf published-price cards (1,000 of each kind): from its load to its rows of one kind in
// the grid, beside the same rows read raw in index order. (4) page 7 (SO_38) loading the land: its
// values, page 6's rates, the trial prices of pages 1, 3-5, the area and the arithmetic, beside the
// same rows read raw.
//
//   bench_sheets_golf [rounds]      (20): ours and raw alternate round by round, medians compared
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "platform/dao/database.h"
#include "platform/dao/security.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "cases/published_cases.h"
#include "sheets/SO_07_G.h"
#include "sheets/SO_32.h"
#include "sheets/SO_38.h"
#include "sheets/published_points.h"
#include "sheets/golf_sheets.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "support/bench_support.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLands = 300;

std::string land(int i) { return "ゴ-" + std::to_string(i); }

// Valuation file 1 under `root`: 300 golf lands, three cases, page 1 filled for the first land.
void prepare(const fs::path& root) {
    fs::remove_all(root);
    fs::create_directories(root / "SOUZO" / "0001");
    fs::create_directories(root / "MST");
    auto& f = core::folders();
    f.ProgramFolder = root.string();
    f.MasterFolder = (root / "MST").string();
    f.ValuationRootFolder = (root / "SOUZO").string();
    core::openFile().CurrentFileNumber = 1;
    core::openFile().CurrentFileFolder = (root / "SOUZO" / "0001").string();
    {
        dao::Database db = SOU_SOUZO::CreateSO02Database(SOU_SOUZO::RegistryPath());
        db.beginTrans();
        for (int i = 1; i <= kLands; ++i)
            db.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (?, ?, 6, 0)",
                       {double(i), land(i)});
        db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, 1250000)", {land(1)});
        db.commitTrans();
    }
    const std::string cases = (root / "SOUZO" / "0001" / "SO_T03.MDB").string();
    Sou_jirei::CreateT03Database(cases);
    {
        dao::Database db = dao::Database::open(cases);
        for (int i = 1; i <= 3; ++i) {
            db.execute(
                "INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 所在, 取引年号, 取引年, 取引月, 土地規模, 土地取引価格, "
                "土地事情補正, 土地時点修正, 土地建付減価, 土地建付ハイホン, 土地標準化補正) "
                "VALUES ('山林', ?, 1, '○○町字山林', '令和', 6, 4, 250000, ?, 100, 102, 100, 0, 95)",
                {double(i), 1000.0 + 100 * i});
            db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES ('山林', ?, 'SO_T03_1', 63, '山林')",
                       {double(i)});
        }
    }
    store::PageValues p;
    for (int i = 1; i <= 94; ++i) p.numbers[{1, double(i)}] = 100.0 + i;
    for (int k = 0; k < 3; ++k) {
        p.numbers[{1, double(10 * k + 1)}] = double(k + 1);
        p.texts[{1, double(3 * k + 1)}] = std::string("山林");
    }
    for (int i = 1; i <= 16; ++i)
        if (i != 13 && i % 3 != 1) p.texts[{1, double(i)}] = "文" + std::to_string(i);  // as short as the page's shortest box takes
    p.memos[{1, 13}] = std::string("理由");
    for (int i = 0; i <= 2; ++i) p.numbers[{2, double(i)}] = 0.0;
    for (int i = 0; i <= 3; ++i) p.numbers[{3, double(i)}] = i == 0 ? 1.0 : 0.0;
    dao::Database db = SOU_SOUZO::CreatePageDatabase("SO_32", SOU_SOUZO::PageDatabasePath("SO_32"));
    store::savePage(db, land(1), p);
}

// Each file's connection opened once for the run, as the program's openings of a file reuse its
// connection (bench::kept).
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

long readRows(sqlite3* db, const std::string& sql, const std::string& key) {
    bench::Stmt s(db, sql);
    s.text(1, key);
    long cells = 0;
    while (sqlite3_step(s.s) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(s.s); ++c, ++cells)
            if (sqlite3_column_type(s.s, c) == SQLITE_TEXT) (void)sqlite3_column_text(s.s, c);
    return cells;
}

// What opening page 1 reads, raw: the land's rows of SO_32, the three cases with their card text, the
// registry's row and area, and the side list (the series' lands with the price column of page 1).
long rawPageOne(const fs::path& folder) {
    long cells = 0;
    sqlite3* page = openRaw((folder / "SO_32.MDB").string());
    for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル"})
        cells += readRows(page, std::string("SELECT * FROM ") + t + " WHERE 標準地番号 = ?1", land(1));
    sqlite3* cases = openRaw((folder / "SO_T03.MDB").string());
    for (int k = 1; k <= 3; ++k) {
        cells += readRows(cases, "SELECT * FROM 主テーブル WHERE 管理名 = ?1 AND 管理番号 = " + std::to_string(k), "山林");
        cells += readRows(cases,
                          "SELECT 値 FROM 文字テーブル WHERE 管理名 = ?1 AND フォーム名 = 'SO_T03_1' AND コントロール番号 = 63 "
                          "AND 管理番号 = " + std::to_string(k),
                          "山林");
    }
    sqlite3* registry = openRaw((folder / "SO_02.MDB").string());
    cells += readRows(registry, "SELECT * FROM 主テーブル WHERE 標準地番号 = ?1", land(1));
    cells += readRows(registry, "SELECT * FROM 実数テーブル WHERE 標準地番号 = ?1", land(1));
    cells += readRows(registry, "SELECT * FROM 主テーブル WHERE 宅地区分 >= ?1 ORDER BY 整理番号, 標準地番号", "5");
    // The side list's cost-price column: every land's method choice and its 積算価格 (the other pages'
    // databases do not exist yet).
    sqlite3* prices = openRaw((folder / "SO_32.MDB").string());
    cells += readRows(prices, "SELECT 標準地番号, 値番号, 値 FROM 実数テーブル WHERE 頁番号 = ?1", "3");
    cells += readRows(prices, "SELECT 標準地番号, 値番号, 値 FROM 実数テーブル WHERE 頁番号 = 1 AND 値番号 IN (43, 60, 78) AND ?1 = ?1", "1");
    return cells;
}

// What "ID_一括不適用" writes for every land, raw, in one transaction: the head row and the page's
// value rows (94 numbers, 3 boxes, 4 options, 15 texts, the reason).
long rawBulk(const fs::path& folder) {
    sqlite3* db = openRaw((folder / "SO_32.MDB").string());
    long rows = 0;
    bench::exec(db, "BEGIN");
    {
        bench::Stmt del(db, "DELETE FROM 実数テーブル WHERE 標準地番号 = ?1");
        bench::Stmt delText(db, "DELETE FROM 文字テーブル WHERE 標準地番号 = ?1");
        bench::Stmt delMemo(db, "DELETE FROM メモテーブル WHERE 標準地番号 = ?1");
        bench::Stmt head(db, "UPDATE 主テーブル SET 標準地番号 = 標準地番号 WHERE 標準地番号 = ?1");
        bench::Stmt num(db, "INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?1, ?2, ?3, ?4)");
        bench::Stmt text(db, "INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?1, 1, ?2, '')");
        bench::Stmt memo(db, "INSERT INTO メモテーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?1, 1, 13, ?2)");
        for (int i = 1; i <= kLands; ++i) {
            const std::string l = land(i);
            for (bench::Stmt* s : {&del, &delText, &delMemo, &head}) {
                s->text(1, l);
                s->run();
            }
            auto number = [&](int group, int v, double x) {
                num.text(1, l);
                num.number(2, group);
                num.number(3, v);
                num.number(4, x);
                num.run();
                ++rows;
            };
            for (int v = 1; v <= 94; ++v) number(1, v, 0);
            for (int v = 0; v <= 2; ++v) number(2, v, 0);
            for (int v = 0; v <= 3; ++v) number(3, v, v == 3 ? 1 : 0);
            for (int v = 1; v <= 16; ++v) {
                if (v == 13) continue;
                text.text(1, l);
                text.number(2, v);
                text.run();
                ++rows;
            }
            memo.text(1, l);
            memo.text(2, "素地の取引事例が得られないため原価法は適用できない。");
            memo.run();
            ++rows;
        }
    }
    bench::exec(db, "COMMIT");
    return rows;
}

constexpr int kCards = 2000;

// 2,000 golf cards (公示地 and 基準地 alternately) and page 7 with its sources filled for the first land.
void prepareDecision(const fs::path& folder) {
    const std::string cards = (folder / "SO_K04.MDB").string();
    Sou_jirei::CreateK04Database(cards);
    {
        dao::Database db = dao::Database::open(cards);
        db.beginTrans();
        for (int i = 1; i <= kCards; ++i)
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 事例番号２, 土地区分, 公示価格) "
                       "VALUES ('ゴルフ', ?, '○○', ?, 1, ?, ?)",
                       {double(i), double(i % 50), double(1 + i % 2), 40000.0 + i});
        db.commitTrans();
    }
    auto page = [&](const char* name, std::initializer_list<std::pair<double, double>> values) {
        store::PageValues v;
        for (auto [k, x] : values) v.numbers[{1, k}] = x;
        dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase(name);
        store::savePage(db, land(1), v);
    };
    page("SO_34", {{35, 12300}});
    page("SO_35", {{9, 1000}});
    page("SO_36", {{1, 48900}});
    page("SO_37", {{24, 7}, {25, 1.2}, {49, 7}, {50, 1.8}});
    store::PageValues v;
    for (int k = 1; k <= 16; ++k) v.numbers[{1, double(k)}] = k <= 5 ? 1.0 : 0.0;
    for (int k = 1; k <= 14; ++k) v.texts[{1, double(k)}] = k >= 9 ? std::string("街路") : std::string("項目");
    for (int k : {6, 7}) v.memos[{1, double(k)}] = std::string("理由");
    dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase("SO_38");
    store::savePage(db, land(1), v);
}

// The list's rows raw: the card table in its index order, the cards of one kind kept.
long rawCardList(const fs::path& folder) {
    sqlite3* db = openRaw((folder / "SO_K04.MDB").string());
    long cells = readRows(db, "SELECT 事例名, 事例番号, 事例番号２, 公示価格, 管理名, 管理番号 FROM 主テーブル "
                              "WHERE 土地区分 = CAST(?1 AS REAL) ORDER BY 管理名, 管理番号", "1");
    return cells;
}

// Page 7's load raw: its own rows, page 6's rates, page 1's method choice, the prices of pages 3-5, the area.
long rawPageSeven(const fs::path& folder) {
    long cells = 0;
    auto rows = [&](const char* file, std::initializer_list<const char*> tables) {
        sqlite3* db = openRaw((folder / file).string());
        for (const char* t : tables) cells += readRows(db, std::string("SELECT * FROM ") + t + " WHERE 標準地番号 = ?1", land(1));
    };
    rows("SO_38.MDB", {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル"});
    rows("SO_37.MDB", {"主テーブル", "実数テーブル", "文字テーブル"});
    rows("SO_32.MDB", {"実数テーブル"});
    rows("SO_34.MDB", {"実数テーブル"});
    rows("SO_35.MDB", {"実数テーブル"});
    rows("SO_36.MDB", {"実数テーブル"});
    rows("SO_02.MDB", {"実数テーブル"});
    return cells;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One measurement: ours and its raw side in the same rounds, the side that goes first turning every
// round; per-round times (milliseconds) and ratios.
struct Pair {
    std::vector<double> ours, raw, ratios;
    template <class Ours, class Raw>
    void round(int r, Ours&& o, Raw&& w) {
        auto time = [](auto&& f) {
            bench::Stopwatch sw;
            f();
            return 1000 * sw.seconds();
        };
        double a = 0, b = 0;
        if (r % 2 == 0) {
            a = time(o);
            b = time(w);
        } else {
            b = time(w);
            a = time(o);
        }
        ours.push_back(a);
        raw.push_back(b);
        ratios.push_back(a / b);
    }
    void print(const char* what, const char* rawWhat) const {
        std::printf("  %-44s %8.2f ms\n  %-44s %8.2f ms   median ratio %.2fx (rounds:", what, median(ours), rawWhat,
                    median(raw), median(ratios));
        for (double x : ratios) std::printf(" %.2f", x);
        std::printf(")\n");
    }
};

int timings(int repeats) {
    const fs::path root = fs::temp_directory_path() / ("bench_sheets_golf_" + std::to_string(::getpid()));
    sheets::RegisterGolfSheets();
    prepare(root);
    const fs::path folder = root / "SOUZO" / "0001";
    forms::HeadlessUi ui;
    SOU_SOUZO::SetMainMenu([](bool) {});
    forms::Form menu("SO_MENU1");

    // (1) Page 1 from the menu beside the raw reads of its rows, then the land loaded again on the open
    // page beside the same raw reads.
    Pair open, load;
    long cells = 0;
    bool shown = true;
    for (int i = 0; i < repeats; ++i) {
        sheets::SO_32* page = nullptr;
        open.round(
            i, [&] { page = static_cast<sheets::SO_32*>(SOU_SOUZO::OpenPageFromMenu("SO_32", menu)); },
            [&] { cells = rawPageOne(folder); });
        shown = shown && page && page->ImNumber1[10].value() != 0 && page->ImNumber2[1].value() != 0;
        if (page) page->SSActiveToolBars1.run("ID_戻る");  // back to the menu, not timed
    }
    if (!shown) {
        std::fprintf(stderr, "page 1 shows no case figures\n");
        return 1;
    }
    {
        auto* page = static_cast<sheets::SO_32*>(SOU_SOUZO::OpenPageFromMenu("SO_32", menu));
        for (int i = 0; i < repeats; ++i)
            load.round(
                i,
                [&] {
                    page->DATA_CLA(1, 1);
                    page->DATA_GET(land(1));
                },
                [&] { cells = rawPageOne(folder); });
        page->SSActiveToolBars1.run("ID_戻る");
    }

    // (2) The first run adds every land's rows (timed once); before each later run every stored value is
    // changed (not timed): the run loads those values and writes back what it changes. The raw writes
    // of the same rows alternate with it.
    const int bulkRepeats = std::max(5, repeats / 4);
    auto* cost = static_cast<sheets::SO_32*>(SOU_SOUZO::OpenPageFromMenu("SO_32", menu));
    cost->ImText1[13].setText("素地の取引事例が得られないため原価法は適用できない。");
    auto change = [&] {
        sqlite3* db = openRaw((folder / "SO_32.MDB").string());
        bench::exec(db, "BEGIN");
        bench::exec(db, "UPDATE 実数テーブル SET 値 = 値 + 1");
        bench::exec(db, "UPDATE 文字テーブル SET 値 = 'x'");
        bench::exec(db, "COMMIT");
    };
    auto bulkRun = [&] {
        ui.answerMsgBox("全宅地を一括算定不可能にします。", forms::vbOK);
        ui.answerMsgBox("処理は終了しました。", forms::vbOK);
        cost->SSActiveToolBars1.run("ID_一括不適用");
    };
    double firstRun = 0;
    {
        bench::Stopwatch w;
        bulkRun();
        firstRun = 1000 * w.seconds();
    }
    Pair bulk;
    long rows = 0;
    for (int i = 0; i < bulkRepeats; ++i) {
        // The raw side goes first in odd rounds; the change always comes just before our run.
        if (i % 2 == 0) {
            change();
            bench::Stopwatch w;
            bulkRun();
            const double a = 1000 * w.seconds();
            bench::Stopwatch r;
            rows = rawBulk(folder);
            const double b = 1000 * r.seconds();
            bulk.ours.push_back(a), bulk.raw.push_back(b), bulk.ratios.push_back(a / b);
        } else {
            bench::Stopwatch r;
            rows = rawBulk(folder);
            const double b = 1000 * r.seconds();
            change();
            bench::Stopwatch w;
            bulkRun();
            const double a = 1000 * w.seconds();
            bulk.ours.push_back(a), bulk.raw.push_back(b), bulk.ratios.push_back(a / b);
        }
    }
    cost->SSActiveToolBars1.run("ID_戻る");
    SOU_SOUZO::CloseAllWindows();

    // (3) and (4).
    prepareDecision(folder);
    Pair list, seven;
    long listCells = 0, sevenCells = 0;
    int listed = 0;
    auto* sevenPage = static_cast<sheets::SO_38*>(SOU_SOUZO::OpenPageFromMenu("SO_38", menu));
    for (int i = 0; i < repeats; ++i) {
        list.round(
            i,
            [&] {
                sheets::publishedPick().PublishedPickKind = sheets::kPickPublicK04;
                sheets::SO_37_G pick;
                pick.Load();
                pick.Fill();
                listed = pick.vaSpread1.MaxRows();
                pick.Unload();
            },
            [&] { listCells = rawCardList(folder); });
        seven.round(
            i,
            [&] {
                sevenPage->DATA_CLA(1, 1);
                sevenPage->DATA_GET(land(1));
            },
            [&] { sevenCells = rawPageSeven(folder); });
    }
    if (listed != kCards / 2 || sevenPage->ImNumber2[3].value() != 48900 || sevenPage->ImNumber1[50].value() != 1.8) {
        std::fprintf(stderr, "the list or page 7 shows other figures (%d rows)\n", listed);
        return 1;
    }
    sevenPage->SSActiveToolBars1.run("ID_戻る");
    SOU_SOUZO::CloseAllWindows();

    std::printf("golf pages: ours and the raw side alternate in rounds (the side that goes first turning), medians\n");
    open.print(("page 1 opened from the menu, " + std::to_string(repeats) + " rounds").c_str(),
               ("raw reads of the same rows (" + std::to_string(cells) + " cells)").c_str());
    load.print("page 1 loading the land", "raw reads of the same rows");
    std::printf("  一括不適用 over %d lands, first run (rows added) %.1f ms\n", kLands, firstRun);
    bulk.print(("一括不適用 over " + std::to_string(kLands) + " lands, " + std::to_string(bulkRepeats) + " rounds").c_str(),
               ("raw writes in one transaction (" + std::to_string(rows) + " rows)").c_str());
    list.print(("SO_37_G over " + std::to_string(kCards) + " cards, " + std::to_string(listed) + " rows listed").c_str(),
               ("raw indexed read of the same rows (" + std::to_string(listCells) + " cells)").c_str());
    seven.print("page 7 loading the land", ("raw reads of its sources (" + std::to_string(sevenCells) + " cells)").c_str());
    fs::remove_all(root);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return timings(argc >= 2 ? std::atoi(argv[1]) : 20); }
