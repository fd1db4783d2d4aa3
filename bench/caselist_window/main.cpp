// bench_caselist_window: the case list window's listings over 100,000 general transaction cases
// (summary row, 18 text and 20 number values each), each beside a raw baseline in the same run:
//   全呼出 (every case into the list grid)         vs each row of the main and value tables read once in
//                                                      key order
//   a two-condition extraction                       vs the kept cases' main rows and their value rows,
//                                                      each read once in key order
//   取引時点の降順 on the filled list               vs a stable sort of the key texts
//   重複呼出 and 同一地積呼出                        vs the raw GROUP BY ... HAVING COUNT(*) > 1
// and the time to the first 40 rows and to the condition dialog with its pick lists (the first
// opening of a file gives its value tables their lookup index once).
//
//   bench_caselist_window [cases [rounds]]              rounds (3): ours and the raw side alternate, medians
//   bench_caselist_window --picture <stem> [WxH]          pictures (Qt): <stem>_list.png, <stem>_dialog.png,
//                                                          <stem>_card.png at WxH (1366x768)
//   bench_caselist_window --rental [cases]                100,000 rental cases (30 number rows each): a rent
//                                                          date range and a floor row beside the raw query
//   bench_caselist_window --rental-picture <stem> [WxH]   the rental list: <stem>_rental.png
//   bench_caselist_window --scale [n,n,... [rounds]]      全呼出 at each size (12,500 and 200,000) beside its
//                                                          floor: time a case, first screen, memory
//   bench_caselist_window --one ours|floor [cases]        全呼出 or its floor alone, once: for
//                                                          valgrind --tool=callgrind --toggle-collect=...
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QMdiArea>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/bench_support.h"
#include "caselist/KAN_JireiIchiran.h"
#include "caselist/case_list.h"
#include "caselist/flat_kinds.h"
#include "caselist/ui/KAN_JireiIchiran.h"
#include "caselist/ui/KAN_JireiSearch.h"
#include "cases/case_state.h"
#include "cases/transaction_databases.h"
#include "cases/ui/SO_T01_1.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "masters/prefecture_masters.h"
#include "platform/dao/database.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/qt/qt_ui.h"
#include "store/creator.h"

namespace fs = std::filesystem;

namespace {

const int kTexts[] = {60, 91, 92, 88, 94, 3, 9, 10, 16, 23, 27, 96, 61, 46, 47, 54, 48};
const int kNumbers[] = {69, 65, 6, 5, 13, 10, 17, 62, 63, 64, 73, 81, 85, 86, 90, 94, 95, 23, 26, 27};
constexpr const char* kGeneral = "取引事例(一般の標準地)";
int pictureWidth = 1366, pictureHeight = 768;

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The cases: one in a hundred repeats its predecessor's location, price, area and date.
// cardSchema: the case store's own file (for the pictures, where the card loads a case), else a
// plain file with the fields the list reads (the raw baseline reads it through the C API).
void makeCases(const std::string& path, int cases, bool cardSchema = false) {
    if (cardSchema) Sou_jirei::CreateT01Database(path);
    auto db = cardSchema ? dao::Database::open(path) : dao::Database::create(path);
    if (!cardSchema) {
        using dao::FieldDef;
        auto dbl = [](const char* n) { return FieldDef::of(n, dao::DataType::Double); };
        std::vector<FieldDef> main = {FieldDef::text("管理名", 50), dbl("管理番号"), FieldDef::text("事例名", 50),
                                      dbl("事例番号"), dbl("土地区分"), FieldDef::text("所在", 100),
                                      FieldDef::text("取引年号", 50)};
        for (const char* n : {"取引年", "取引月", "取引日", "土地規模", "土地単価", "土地取引価格", "土地事情補正",
                              "土地時点修正", "土地建付減価", "土地標準化補正", "土地推定価格", "借地取引価格",
                              "借地事情補正", "借地時点修正", "借地個別条件", "借地借地条件", "借地推定価格"})
            main.push_back(dbl(n));
        db.createTable({"主テーブル", main, {{"IDX1", {"管理名", "管理番号"}, true, true}}});
        const std::vector<std::string> key = {"管理名", "管理番号", "フォーム名", "コントロール番号"};
        for (auto [t, v] : {std::pair{"文字テーブル", FieldDef::text("値", 100)}, std::pair{"実数テーブル", dbl("値")},
                            std::pair{"メモテーブル", FieldDef::of("値", dao::DataType::Memo)}})
            db.createTable({t,
                            {FieldDef::text("管理名", 50), dbl("管理番号"), FieldDef::text("フォーム名", 50),
                             dbl("コントロール番号"), v},
                            {{"IDX1", key, true, true}}});
    }
    db.beginTrans();
    char name[32], lot[32];
    dao::Statement mainRow = db.prepare(
        "INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 土地区分, 所在, 取引年号, 取引年, 取引月, 取引日, "
        "土地取引価格, 土地規模) VALUES (?, ?, 'x', 1, ?, '所在', '令和', ?, ?, 1, ?, ?)");
    dao::Statement text = db.prepare("INSERT INTO 文字テーブル VALUES (?, ?, 'SO_T01_1', ?, ?)");
    dao::Statement number = db.prepare("INSERT INTO 実数テーブル VALUES (?, ?, 'SO_T01_1', ?, ?)");
    for (int i = 0; i < cases; ++i) {
        std::snprintf(name, sizeof name, "管理%05d", i % 1000);
        const double no = i / 1000 + 1;
        const int same = i % 100 == 1 ? i - 1 : i;
        std::snprintf(lot, sizeof lot, "%d番", same);
        const dao::Variant row[] = {name, no, same % 3 + 1, same % 5 + 1, same % 12 + 1,
                                    static_cast<double>((same * 7919) % 500000), static_cast<double>(same + 1)};
        for (int k = 0; k < 7; ++k) mainRow.bind(k + 1, row[k]);
        mainRow.run();
        for (dao::Statement* s : {&text, &number}) {
            s->bind(1, name);
            s->bind(2, no);
        }
        text.bind(3, 59);
        text.bind(4, "中央区");
        text.run();
        text.bind(3, 94);
        text.bind(4, std::string(lot));
        text.run();
        for (int t : kTexts) {
            if (t == 94) continue;
            text.bind(3, t);
            text.bind(4, "テキスト値");
            text.run();
        }
        for (int n : kNumbers) {
            number.bind(3, n);
            number.bind(4, n);
            number.run();
        }
    }
    db.commitTrans();
}

// A raw query through the C API: rows read, every column read by its type.
double rawQuery(sqlite3* r, const std::string& sql, long long* rows = nullptr) {
    const double t0 = now();
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(r, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(r));
        std::exit(1);
    }
    long long n = 0;
    double sum = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++n;
        sum += bench::readRow(s);
    }
    sqlite3_finalize(s);
    if (rows) *rows = n;
    return sum >= 0 ? now() - t0 : 0;
}

// The raw side's connection, opened as the program opens its own (no mutex: one thread uses it;
// the page cache a listing of the whole file takes): texts compared byte by byte under the
// collation name the file's columns carry.
sqlite3* openRaw(const std::string& path) {
    sqlite3* r = nullptr;
    sqlite3_open_v2(path.c_str(), &r, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(r, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    bench::SqlTally::floorConnection(r);
    sqlite3_create_collation(r, "JAPANESE", SQLITE_UTF8, nullptr, [](void*, int a, const void* x, int b, const void* y) {
        const int c = std::memcmp(x, y, static_cast<std::size_t>(std::min(a, b)));
        return c != 0 ? c : a - b;
    });
    return r;
}

// The floor of every case: each row of the main table and of the value tables read once, in key
// order (every column of every row touched).
double scanAll(sqlite3* r, long long* rows) {
    double t = 0;
    *rows = 0;
    for (const char* table : {"主テーブル", "文字テーブル", "実数テーブル", "メモテーブル"}) {
        long long n = 0;
        t += rawQuery(r, std::string("SELECT * FROM ") + table + " ORDER BY 管理名, 管理番号", &n);
        *rows += n;
    }
    return t;
}

using bench::loadAverage;

// Memory in use on the heap, in megabytes.
double heapMb() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024 * 1024);
}

struct ListForm : forms::Form {
    forms::Grid list{*this, "vaSpread1"};
    forms::Grid cond{*this, "vaSpread2"};
    ListForm() : Form("ListForm") {}
};

void prepareFolders(const fs::path& root) {
    auto& f = core::folders();
    f.ValuationRootFolder = root.string();
    f.ProgramFolder = (root / "program").string();
    f.RootFolder = f.ProgramFolder;
    f.MasterFolder = (root / "MST").string();
    f.CaseMasterFolder = (root / "MST_KAN").string();
    f.UnifiedCodeFolder = (root / "CODE").string();
    for (const char* d : {"0001", "program", "MST", "MST_KAN", "CODE"}) fs::create_directories(root / d);
    core::openFile().CurrentFileNumber = 1;
    core::fileSettings().Set01Options[0] = 13;
    // An installed system has its prefecture master: the rows' place names read it.
    masters::seedPrefectureMaster();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

const char* onlySide = nullptr;  // --one ours|floor

int runTimings(int cases, int rounds) {
    std::printf("load average at the start: %s\n", loadAverage().c_str());
    const fs::path root = fs::temp_directory_path() / ("merovin-bench-list-" + std::to_string(::getpid()));
    prepareFolders(root);
    const std::string path = (root / "0001" / "SO_T01.MDB").string();
    makeCases(path, cases);
    sqlite3* r = openRaw(path);

    forms::HeadlessUi ui;
    auto& f = ui.load<ListForm>();
    KAN_JireiIchiran::pu_ReDisp_Ini(path, kGeneral, 0);
    KAN_JireiIchiran::ZpfSetupSpd_T01(f.list);
    // The floor of a listing: each row it lists read once, the kept cases' main rows and then
    // their value rows (the value columns alone: a case's main row is not read again for each of
    // its values), all in key order.
    auto both = [&](const std::string& where) {
        double t = rawQuery(r, "SELECT m.* FROM 主テーブル m " + where + " ORDER BY m.管理名, m.管理番号");
        for (const char* table : {"文字テーブル", "実数テーブル", "メモテーブル"})
            t += rawQuery(r, std::string("SELECT v.* FROM 主テーブル m CROSS JOIN ") + table +
                                 " v ON v.管理名 = m.管理名 AND v.管理番号 = m.管理番号 " + where +
                                 " ORDER BY m.管理名, m.管理番号");
        return t;
    };
    long long scannedRows = 0;
    auto scans = [&] { return scanAll(r, &scannedRows); };
    const std::string joined =
        "(SELECT m.管理名, m.管理番号, a.値 AS 所在, b.値 AS 地番, m.土地取引価格 AS p, m.土地規模 AS s, m.取引年号 AS e, "
        "m.取引年 AS y, m.取引月 AS mo, m.取引日 AS d FROM 主テーブル m JOIN 文字テーブル a ON a.管理名 = m.管理名 AND "
        "a.管理番号 = m.管理番号 AND a.フォーム名 = 'SO_T01_1' AND a.コントロール番号 = 59 JOIN 文字テーブル b ON "
        "b.管理名 = m.管理名 AND b.管理番号 = m.管理番号 AND b.フォーム名 = 'SO_T01_1' AND b.コントロール番号 = 94)";

    // Each listing and its raw side in turn, the side that goes first changing every round, so that
    // neither side alone meets a warm cache or a busy moment of the shared machine; medians below.
    struct Pair {
        const char* what;
        std::function<double()> ours, raw;
        std::vector<double> o, w;
        // The processor seconds of each side's last timing, where the pair takes them (-1: not).
        double oursCpu = -1, rawCpu = -1;
        std::vector<double> oc = {}, wc = {};
    };
    double first = -1;
    long long dupGroups = 0;
    int allRows = 0, condRows = 0, dupRows = 0, areaRows = 0;
    std::vector<std::pair<std::string, std::string>> keys;
    std::vector<Pair> pairs;
    pairs.push_back({"全呼出 (every case)",
                     [&] {
                         const double t0 = now();
                         const bench::Stopwatch cpu;
                         caselist::listState().onFirstScreen = [&, t0](int) { first = now() - t0; };
                         KAN_JireiIchiran::KanriBangou_Kensaku("", f.list, 0);
                         const double t = now() - t0;
                         pairs[0].oursCpu = cpu.cpuSeconds();
                         caselist::listState().onFirstScreen = nullptr;
                         allRows = f.list.MaxRows();
                         keys.clear();
                         for (int row = 1; row <= f.list.MaxRows(); ++row)
                             keys.emplace_back(f.list.GetText(13, row), f.list.GetText(60, row));
                         return t;
                     },
                     [&] {
                         const bench::Stopwatch cpu;
                         const double t = scans();
                         pairs[0].rawCpu = cpu.cpuSeconds();
                         return t;
                     }});
    // On the full list the 全呼出 just made (its sort keys as the raw side's texts).
    pairs.push_back({"取引時点の降順",
                     [&] {
                         const double t0 = now();
                         KAN_JireiIchiran::ZpfSpdSort(f.list, "取引時点の降順", kGeneral);
                         return now() - t0;
                     },
                     [&] {
                         auto copy = keys;
                         const double t0 = now();
                         std::stable_sort(copy.begin(), copy.end(), [](const auto& a, const auto& b) {
                             return a.first != b.first ? a.first > b.first : a.second < b.second;
                         });
                         return now() - t0;
                     }});
    pairs.push_back({"抽出 (土地区分, 土地取引価格)",
                     [&] {
                         f.cond.setMaxCols(5);
                         f.cond.setMaxRows(43);
                         f.cond.SetText(2, 1, "更地等");
                         f.cond.SetText(2, 13, "100000");
                         f.cond.SetText(4, 13, "300000");
                         const double t0 = now();
                         KAN_JireiIchiran::Jirei_Kensaku_T01(f.cond, f.list);
                         const double t = now() - t0;
                         condRows = f.list.MaxRows();
                         return t;
                     },
                     [&] { return both("WHERE m.土地区分 = 1 AND m.土地取引価格 BETWEEN 100000 AND 300000"); }});
    pairs.push_back({"重複呼出",
                     [&] {
                         const double t0 = now();
                         KAN_JireiIchiran::KanriBangou_Kensaku("", f.list, 1);
                         const double t = now() - t0;
                         dupRows = f.list.MaxRows();
                         return t;
                     },
                     [&] {
                         return rawQuery(r, "SELECT 所在, 地番, p, s, e, y, mo, d, COUNT(*) FROM " + joined +
                                                " GROUP BY 所在, 地番, p, s, e, y, mo, d HAVING COUNT(*) > 1",
                                         &dupGroups);
                     }});
    pairs.push_back({"同一地積呼出",
                     [&] {
                         const double t0 = now();
                         KAN_JireiIchiran::KanriBangou_Kensaku("", f.list, 3);
                         const double t = now() - t0;
                         areaRows = f.list.MaxRows();
                         return t;
                     },
                     [&] { return rawQuery(r, "SELECT s, COUNT(*) FROM " + joined + " GROUP BY s HAVING COUNT(*) > 1"); }});
    // One side alone, once, for an instruction count of it (valgrind --tool=callgrind).
    if (onlySide) {
        const double t = (std::string(onlySide) == "floor" ? pairs[0].raw : pairs[0].ours)();
        std::printf("全呼出 (%s) %.3f s\n", onlySide, t);
        return 0;
    }
    // An untimed pass of 全呼出 and its floor under the statement counter: the floor reads no row the
    // program does not (the program reads the key list and the first screen's cases besides).
    {
        bench::SqlTally::start();
        pairs[0].ours();
        bench::SqlTally::stop();
        const bench::SqlTally::Side program = bench::SqlTally::program();
        bench::SqlTally::start();
        pairs[0].raw();
        bench::SqlTally::stop();
        const bench::SqlTally::Side floor = bench::SqlTally::floorSide();
        std::printf("全呼出: the program ran %lld statements reading %lld rows, the floor %lld statements reading %lld rows\n",
                    program.statements, program.rows, floor.statements, floor.rows);
        bench::SqlTally::list(program, "program", 6);
        bench::SqlTally::list(floor, "floor", 4);
        if (floor.rows > program.rows || floor.rows != scannedRows) {
            std::printf("the floor reads rows the program does not\n");
            return 1;
        }
    }
    for (int round = 0; round < rounds; ++round) {
        for (Pair& p : pairs) {
            // The sort reads the list the round's 全呼出 left, so its own side never goes first.
            const bool oursFirst = round % 2 == 0 || std::strcmp(p.what, "取引時点の降順") == 0;
            if (oursFirst) {
                p.o.push_back(p.ours());
                p.w.push_back(p.raw());
            } else {
                p.w.push_back(p.raw());
                p.o.push_back(p.ours());
            }
            if (p.oursCpu >= 0 && p.rawCpu >= 0) {
                p.oc.push_back(p.oursCpu);
                p.wc.push_back(p.rawCpu);
            }
        }
        std::printf("round %d:", round + 1);
        for (const Pair& p : pairs) std::printf("  %.2f", p.o.back() / p.w.back());
        std::printf("\n");
    }
    std::printf("medians of %d rounds (ours and raw alternate):\n", rounds);
    for (const Pair& p : pairs) {
        const double o = median(p.o), w = median(p.w);
        std::printf("%-34s ours %7.3f s   raw %7.3f s   ratio %.2f\n", p.what, o, w, o / w);
        if (!p.oc.empty())
            std::printf("%-34s processor: ours %7.3f s   raw %7.3f s   ratio %.2f\n", "", median(p.oc), median(p.wc),
                        median(p.oc) / median(p.wc));
    }
    std::printf("  全呼出 %d rows (the floor read %lld stored rows), the first %d shown after %.3f s; 抽出 %d rows; "
                "重複呼出 %d rows (%lld groups); 同一地積呼出 %d rows\n",
                allRows, scannedRows, caselist::kFirstScreenRows, first, condRows, dupRows, dupGroups, areaRows);

    // The file's value index, as the upgrade at the file's opening makes it (never the dialog).
    {
        const double t0 = now();
        auto db = dao::Database::open(path);
        store::makeValueLookupIndexes(db);
        std::printf("value index made at the upgrade: %.3f s\n", now() - t0);
    }
    dao::releaseIdleConnections();
    double t0 = now();
    // The condition dialog opened with its pick list, then the lists of the prefecture and station rows.
    f.Unload();
    t0 = now();
    double opened = -1, lists = -1;
    {
        caselist::ui::KAN_JireiSearch dlg;
        dlg.Load();
        ui.onModal("KAN_JireiSearch", [&](forms::Form& d) {
            opened = now() - t0;
            auto& s = static_cast<caselist::ui::KAN_JireiSearch&>(d);
            const double l0 = now();
            s.Mst_Disp(2, 2);
            s.Mst_Disp(2, 31);
            s.Mst_Disp(2, 33);
            lists = now() - l0;
            s.SSActiveToolBars1.run("ID_戻る");
        });
        ListForm caller;
        caller.Load();
        dlg.Disp(&caller, kGeneral, path, true);
    }
    std::printf("condition dialog shown with its pick list after %.3f s; three data pick lists %.3f s\n", opened, lists);
    // Opened again on the unchanged file: the lists built from the case data are kept.
    t0 = now();
    {
        caselist::ui::KAN_JireiSearch dlg;
        dlg.Load();
        ui.onModal("KAN_JireiSearch", [&](forms::Form& d) {
            opened = now() - t0;
            auto& s = static_cast<caselist::ui::KAN_JireiSearch&>(d);
            const double l0 = now();
            s.Mst_Disp(2, 2);
            s.Mst_Disp(2, 31);
            s.Mst_Disp(2, 33);
            lists = now() - l0;
            s.SSActiveToolBars1.run("ID_戻る");
        });
        ListForm caller;
        caller.Load();
        dlg.Disp(&caller, kGeneral, path, true);
    }
    std::printf("opened again: shown after %.3f s; the three pick lists %.3f s\n", opened, lists);
    // A case saved since: the lists are read again from the file (through its value index).
    {
        auto db = dao::Database::open(path);
        db.execute("INSERT INTO 文字テーブル VALUES ('追加', 1, 'SO_T01_1', 23, '追加値')");
    }
    dao::releaseIdleConnections();
    t0 = now();
    {
        caselist::ui::KAN_JireiSearch dlg;
        dlg.Load();
        ui.onModal("KAN_JireiSearch", [&](forms::Form& d) {
            opened = now() - t0;
            auto& s = static_cast<caselist::ui::KAN_JireiSearch&>(d);
            const double l0 = now();
            s.Mst_Disp(2, 2);
            s.Mst_Disp(2, 31);
            s.Mst_Disp(2, 33);
            lists = now() - l0;
            s.SSActiveToolBars1.run("ID_戻る");
        });
        ListForm caller;
        caller.Load();
        dlg.Disp(&caller, kGeneral, path, true);
    }
    std::printf("after a case was saved: shown after %.3f s; the three pick lists %.3f s\n", opened, lists);
    // The raw baseline of one data pick list: the distinct values of one control.
    rawQuery(r, "SELECT 値 FROM 文字テーブル WHERE フォーム名 = 'SO_T01_1' AND コントロール番号 = 23 GROUP BY 値 ORDER BY 値");
    std::printf("  raw distinct query of one pick list %.3f s\n",
                rawQuery(r, "SELECT 値 FROM 文字テーブル WHERE フォーム名 = 'SO_T01_1' AND コントロール番号 = 23 GROUP BY 値 ORDER BY 値"));
    std::printf("load average at the end: %s\n", loadAverage().c_str());
    sqlite3_close(r);
    dao::releaseIdleConnections();
    fs::remove_all(root);
    return 0;
}

// 全呼出 at several sizes beside its floor: time per case, the first screen and the memory of the
// filled list, so that growth beyond the cases shows.
int runScale(const std::vector<int>& sizes, int rounds) {
    std::printf("load average at the start: %s\n", loadAverage().c_str());
    forms::HeadlessUi ui;
    auto& f = ui.load<ListForm>();
    struct Line {
        int cases;
        double ours, raw, first, mb;
    };
    std::vector<Line> lines;
    for (int cases : sizes) {
        const fs::path root = fs::temp_directory_path() / ("merovin-bench-scale-" + std::to_string(::getpid()));
        fs::remove_all(root);
        prepareFolders(root);
        const std::string path = (root / "0001" / "SO_T01.MDB").string();
        makeCases(path, cases);
        sqlite3* r = openRaw(path);
        KAN_JireiIchiran::pu_ReDisp_Ini(path, kGeneral, 0);
        KAN_JireiIchiran::ZpfSetupSpd_T01(f.list);
        std::vector<double> o, w, firsts;
        double mb = 0;
        long long rows = 0;
        for (int round = 0; round < rounds; ++round) {
            auto ours = [&] {
                f.list.setMaxRows(0);
                const double before = heapMb();
                const double t0 = now();
                caselist::listState().onFirstScreen = [&, t0](int) { firsts.push_back(now() - t0); };
                KAN_JireiIchiran::KanriBangou_Kensaku("", f.list, 0);
                o.push_back(now() - t0);
                caselist::listState().onFirstScreen = nullptr;
                mb = heapMb() - before;
            };
            auto raw = [&] { w.push_back(scanAll(r, &rows)); };
            if (round % 2 == 0) {
                ours();
                raw();
            } else {
                raw();
                ours();
            }
        }
        const Line l{cases, median(o), median(w), median(firsts), mb};
        lines.push_back(l);
        std::printf("%7d cases: 全呼出 %7.3f s (%.1f µs a case), floor %7.3f s (%lld rows), ratio %.2f; first %d rows "
                    "after %.3f s; the filled list %.0f MB\n",
                    cases, l.ours, l.ours / cases * 1e6, l.raw, rows, l.ours / l.raw, caselist::kFirstScreenRows, l.first, l.mb);
        f.list.setMaxRows(0);
        sqlite3_close(r);
        dao::releaseIdleConnections();
        fs::remove_all(root);
    }
    if (lines.size() > 1) {
        const Line &a = lines.front(), &b = lines.back();
        std::printf("%.1fx the cases: 全呼出 %.2fx the time, the floor %.2fx (medians of %d alternating rounds)\n",
                    double(b.cases) / a.cases, b.ours / a.ours, b.raw / a.raw, rounds);
    }
    std::printf("load average at the end: %s\n", loadAverage().c_str());
    return 0;
}

// ---- rental cases ----

constexpr const char* kRental = "賃貸";

// Rental cases with 30 number rows each: rent dates from 2015 to 2024 (平成/令和 by the era offset),
// floors 1 to 10 of 地上, rents, areas and codes.
void makeRentalCases(const std::string& path, int cases) {
    auto db = dao::Database::create(path);
    using dao::FieldDef;
    std::vector<FieldDef> main = {FieldDef::text("管理１", 40), FieldDef::of("管理２", dao::DataType::Double)};
    for (const char* n : {"事例番号", "評価員", "調査和暦", "賃貸和暦", "建築和暦", "土地の種別", "階層１", "階層２", "方位",
                          "間取り", "契約用途", "契約賃貸", "構造", "最寄り駅", "最寄りバス停"})
        main.push_back(FieldDef::text(n, 20));
    for (const char* n : {"所在地番", "住居表示", "ビルアパート名", "契約用途他"}) main.push_back(FieldDef::text(n, 60));
    main.push_back(FieldDef::of("事例区分公開", dao::DataType::Double));
    db.createTable({"賃貸事例１", main, {{"IDX1", {"管理１", "管理２"}, true, true}}});
    for (const char* t : {"賃貸事例２", "賃貸事例３"})
        db.createTable({t,
                        {FieldDef::text("管理１", 40), FieldDef::of("管理２", dao::DataType::Double),
                         FieldDef::of("頁番号", dao::DataType::Double), FieldDef::of("値番号", dao::DataType::Double),
                         FieldDef::of("値", dao::DataType::Double)},
                        {{"IDX1", {"管理１", "管理２", "頁番号", "値番号"}, true, true}}});
    db.beginTrans();
    char name[32], place[48];
    const int pages[30][2] = {{1, 2},  {1, 3},  {1, 4},  {1, 5},  {1, 6},  {1, 7},  {1, 8},  {1, 9},  {1, 10}, {1, 11},
                              {1, 12}, {1, 13}, {1, 15}, {1, 31}, {1, 32}, {2, 2},  {2, 3},  {2, 4},  {2, 8},  {2, 9},
                              {2, 10}, {3, 0},  {3, 1},  {3, 2},  {3, 3},  {3, 4},  {3, 5},  {1, 20}, {1, 21}, {1, 22}};
    for (int i = 0; i < cases; ++i) {
        std::snprintf(name, sizeof name, "賃貸%04d", i % 1000);
        std::snprintf(place, sizeof place, "中央町%d番", i);
        const double no = i / 1000 + 1;
        const int year = 2015 + i % 10, floor = 1 + (i / 7) % 10;
        db.execute("INSERT INTO 賃貸事例１ (管理１, 管理２, 事例番号, 評価員, 調査和暦, 賃貸和暦, 建築和暦, 所在地番, 住居表示, "
                   "階層１, 階層２, 契約用途, 事例区分公開) VALUES (?, ?, 'R', '鈴木', '平成', ?, '平成', ?, ?, '地上', '', "
                   "'事務所', 0)",
                   {std::string(name), no, std::string(year >= 2019 ? "令和" : "平成"), std::string(place),
                    std::string(place)});
        for (const auto& pv : pages) {
            double v = pv[0] * 100 + pv[1];
            if (pv[0] == 1 && pv[1] == 2) v = 13;
            if (pv[0] == 1 && pv[1] == 3) v = 101 + i % 20;
            if (pv[0] == 1 && pv[1] == 8) v = floor;
            if (pv[0] == 1 && pv[1] == 9) v = 0;
            if (pv[0] == 1 && pv[1] == 11) v = year >= 2019 ? year - 2018 : year - 1988;
            if (pv[0] == 1 && pv[1] == 12) v = 1 + i % 12;
            if (pv[0] == 1 && pv[1] == 13) v = 1;
            if (pv[0] == 1 && pv[1] == 5) v = 27;  // surveyed 平成27年 (2015)
            if (pv[0] == 1 && pv[1] == 6) v = 1 + i % 12;
            if (pv[0] == 1 && pv[1] == 7) v = 15;
            if (pv[0] == 1 && pv[1] == 4) v = i;
            if (pv[0] == 3 && pv[1] == 0) v = 1000 + i % 3000;
            db.execute("INSERT INTO 賃貸事例２ VALUES (?, ?, ?, ?, ?)", {std::string(name), no, pv[0], pv[1], v});
        }
        for (const auto& c : {std::pair{1, 3}, std::pair{1, 5}, std::pair{1, 17}, std::pair{2, 4}}) {
            const double v = c.second == 3 ? 7 : c.second == 17 && year >= 2019 ? 2018 : 1988;
            db.execute("INSERT INTO 賃貸事例３ VALUES (?, ?, ?, ?, ?)", {std::string(name), no, c.first, c.second, v});
        }
    }
    db.commitTrans();
}

int runRental(int cases) {
    const fs::path root = fs::temp_directory_path() / ("merovin-bench-rental-" + std::to_string(::getpid()));
    prepareFolders(root);
    const std::string path = (root / "0001" / "SO_S05.MDB").string();
    makeRentalCases(path, cases);
    sqlite3* r = openRaw(path);
    forms::HeadlessUi ui;
    auto& f = ui.load<ListForm>();
    KAN_JireiIchiran::pu_ReDisp_Ini(path, kRental, 0);
    KAN_JireiIchiran::ZpfSetupSpd_S05(f.list);
    f.cond.setMaxCols(6);
    f.cond.setMaxRows(27);
    // 賃貸時点 from 2020/01/01 to 2021/12/31 and the floor row 地上 3.
    f.cond.SetText(2, 12, "2020/01/01");
    f.cond.SetText(4, 12, "2021/12/31");
    f.cond.SetText(2, 9, "地上");
    f.cond.SetText(3, 9, "3");
    const double t0 = now();
    KAN_JireiIchiran::Jirei_Kensaku_S05(f.cond, f.list);
    const double ours = now() - t0;
    // The raw read of the same cases, each row once: the kept cases' rows (the date and the floor
    // tested in SQL), then each kept case's number rows by its key.
    long long rows = 0;
    const double r0 = now();
    std::vector<std::pair<std::string, double>> kept;
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(
            r,
            "SELECT m.* FROM 賃貸事例１ m "
            "JOIN 賃貸事例２ y ON y.管理１ = m.管理１ AND y.管理２ = m.管理２ AND y.頁番号 = 1 AND y.値番号 = 11 "
            "JOIN 賃貸事例２ mo ON mo.管理１ = m.管理１ AND mo.管理２ = m.管理２ AND mo.頁番号 = 1 AND mo.値番号 = 12 "
            "JOIN 賃貸事例２ d ON d.管理１ = m.管理１ AND d.管理２ = m.管理２ AND d.頁番号 = 1 AND d.値番号 = 13 "
            "JOIN 賃貸事例３ o ON o.管理１ = m.管理１ AND o.管理２ = m.管理２ AND o.頁番号 = 1 AND o.値番号 = 17 "
            "JOIN 賃貸事例２ fl ON fl.管理１ = m.管理１ AND fl.管理２ = m.管理２ AND fl.頁番号 = 1 AND fl.値番号 = 8 "
            "WHERE printf('%04d/%02d/%02d', y.値 + o.値, mo.値, d.値) BETWEEN '2020/01/01' AND '2021/12/31' "
            "AND m.階層１ || CAST(fl.値 AS INTEGER) = '地上3' ORDER BY m.管理１, m.管理２",
            -1, &s, nullptr);
        double sum = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++rows;
            sum += bench::readRow(s);
            kept.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_double(s, 1));
        }
        sqlite3_finalize(s);
        sqlite3_prepare_v2(r, "SELECT * FROM 賃貸事例２ WHERE 管理１ = ? AND 管理２ = ?", -1, &s, nullptr);
        for (const auto& [name, number] : kept) {
            sqlite3_bind_text(s, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_STATIC);
            sqlite3_bind_double(s, 2, number);
            while (sqlite3_step(s) == SQLITE_ROW) {
                ++rows;
                sum += bench::readRow(s);
            }
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        if (sum < 0) std::printf("?\n");
    }
    const double raw = now() - r0;
    std::printf("%-34s ours %7.3f s   raw %7.3f s   ratio %.2f\n", "賃貸: 賃貸時点 and 階層 (rental)", ours, raw, ours / raw);
    std::printf("  %d cases listed (raw: %lld rows read)\n", f.list.MaxRows(), rows);
    sqlite3_close(r);
    dao::releaseIdleConnections();
    fs::remove_all(root);
    return 0;
}

// The rental list at the screen size: every case, sorted by 実質賃料の降順.
int rentalPicture(int argc, char** argv, const std::string& stem) {
    QApplication app(argc, argv);
    forms::setProgramTitle("Merovin");
    const fs::path root = fs::temp_directory_path() / ("merovin-rental-picture-" + std::to_string(::getpid()));
    prepareFolders(root);
    const std::string path = (root / "0001" / "SO_S05.MDB").string();
    makeRentalCases(path, 300);
    forms::qt::installQtUi(nullptr);
    ListForm caller;
    caller.Load();
    QTimer::singleShot(600, [&] {
        if (auto* d = caselist::ui::KAN_JireiSearch::shown()) d->SSActiveToolBars1.run("ID_全呼出");
        QTimer::singleShot(600, [&] {
            auto* w = caselist::ui::openCaseList();
            if (!w) return;
            w->Combo1.choose("実質賃料の降順");
            QTimer::singleShot(400, [&, w] {
                QWidget* shown = QApplication::activeModalWidget();
                if (shown) {
                    shown->resize(pictureWidth, pictureHeight);
                    QApplication::processEvents();
                    const std::string file = stem + "_rental.png";
                    shown->grab().save(QString::fromStdString(file));
                    std::printf("picture: %s (%dx%d)\n", file.c_str(), shown->width(), shown->height());
                }
                w->SSActiveToolBars1.run("ID_閉じる");
            });
        });
    });
    KAN_JireiIchiran::Disp(caller, kRental, path, "", false, 0);
    caller.Unload();
    dao::releaseIdleConnections();
    fs::remove_all(root);
    return 0;
}

caselist::ui::KAN_JireiSearch* findSearchDialog() {
    return caselist::ui::KAN_JireiSearch::shown();
}

int takePictures(int argc, char** argv, const std::string& stem) {
    QApplication app(argc, argv);
    forms::setProgramTitle("Merovin");
    const fs::path root = fs::temp_directory_path() / ("merovin-list-picture-" + std::to_string(::getpid()));
    prepareFolders(root);
    const std::string path = (root / "0001" / "SO_T01.MDB").string();
    makeCases(path, 300, true);
    auto& qtUi = forms::qt::installQtUi(nullptr);
    // A picture of a window at the screen size asked for (1366x768 unless given).
    auto grabWidget = [&](QWidget* w, const std::string& what) {
        if (!w) {
            std::printf("no window for %s\n", what.c_str());
            return;
        }
        w->resize(pictureWidth, pictureHeight);
        QApplication::processEvents();
        const std::string file = stem + "_" + what + ".png";
        w->grab().save(QString::fromStdString(file));
        std::printf("picture: %s (%dx%d)\n", file.c_str(), w->width(), w->height());
    };
    auto grab = [&](const std::string& what) {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) w = QApplication::activeWindow();
        grabWidget(w, what);
    };
    // A file with its rounding settings: the card asks for them only on a file without any.
    for (const char* key : {"Tochi", "Tatemono"})
        QvGlobal::WriteIni("Calc", key, (root / "0001" / "JireiOpt.ini").string(), "0");
    SO_T01_1 card;
    card.Load();
    card.Disp(nullptr);
    // The dialog: its pick list shown for 土地区分, then 抽出開始; the list: 取引時点の降順, then a
    // double-click; the card's side list afterwards.
    QTimer::singleShot(800, [&] {
        auto* d = findSearchDialog();
        if (!d) {
            std::printf("no condition dialog in view\n");
            grab("unexpected");
            return;
        }
        auto& g = d->vaSpread2[d->SpdIndex];
        g.SetText(2, 13, "100000");
        g.SetText(4, 13, "400000");
        d->Mst_Disp(2, 1);
        QTimer::singleShot(500, [&, d] {
            grab("dialog");
            d->cmdOK.click();
            QTimer::singleShot(800, [&] {
                auto* w = caselist::ui::openCaseList();
                if (!w) return;
                w->Combo1.choose("取引時点の降順");
                QTimer::singleShot(500, [&, w] {
                    grab("list");
                    // Anything the double-click leaves open (a question of the card) is pictured.
                    QTimer::singleShot(1500, [&] {
                        if (QWidget* m = QApplication::activeModalWidget()) {
                            std::printf("still open after the double-click: %s\n", m->windowTitle().toStdString().c_str());
                            grab("unexpected");
                        }
                    });
                    w->vaSpread1.dblClickCell(2, 3);
                });
            });
        });
    });
    card.SSActiveToolBars1.run("ID_開く");
    // The list has closed: the card is no longer the active window of the offscreen platform.
    QTimer::singleShot(800, [&] {
        grabWidget(qtUi.windowOf(card), "card");
        card.Unload();
        fs::remove_all(root);
        QCoreApplication::exit(0);
    });
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    bench::SqlTally::install();
    if (argc > 1 && std::string(argv[1]) == "--scale") {
        std::vector<int> sizes;
        for (const char* p = argc > 2 ? argv[2] : "12500,200000"; *p;) {
            sizes.push_back(std::atoi(p));
            while (*p && *p != ',') ++p;
            if (*p) ++p;
        }
        return runScale(sizes, argc > 3 ? std::max(1, std::atoi(argv[3])) : 3);
    }
    if (argc > 2 && std::string(argv[1]) == "--one") {
        onlySide = argv[2];
        return runTimings(argc > 3 ? std::atoi(argv[3]) : 100000, 1);
    }
    if (argc > 3 && std::sscanf(argv[3], "%dx%d", &pictureWidth, &pictureHeight) != 2) return 2;
    if (argc > 2 && std::string(argv[1]) == "--picture") return takePictures(argc, argv, argv[2]);
    if (argc > 2 && std::string(argv[1]) == "--rental-picture") return rentalPicture(argc, argv, argv[2]);
    if (argc > 1 && std::string(argv[1]) == "--rental") return runRental(argc > 2 ? std::atoi(argv[2]) : 100000);
    return runTimings(argc > 1 ? std::atoi(argv[1]) : 100000, argc > 2 ? std::max(1, std::atoi(argv[2])) : 3);
}
