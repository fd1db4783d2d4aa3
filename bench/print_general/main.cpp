// The general report print: speed of a large run and pictures of the print screen.
//   bench_print_general time [lands [rounds [checks|floor]]]  300 lands x S-1-1, S-2-1, S-4-1 to one PDF,
//                                                    and their checks; ours and the raw side alternate,
//                                                    medians; with a side (checks, floor, land, landfloor):
//                                                    that side alone, `rounds` times (callgrind, perf)
//   bench_print_general income [lands [pdf [rounds]]] 300 lands x S-1-2, S-2-2, S-2-3, S-2-4 to one PDF
//   bench_print_general --picture <stem> [w h [tab]]  the screen at w x h (1366 x 768 unless given),
//                                                    tab 2: the check sheet, 1: the page numbers
//   bench_print_general checksheet [lands]           the check-sheet tab and its answers beside raw reads
//   bench_print_general preview [n,n,...]            the full preview of n lands x S-1-1, S-2-1, S-4-1 (300 and
//                                                    4,800) on the real preview window: the first page in
//                                                    view, every page, the pages held, beside bare rendering
#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>

#include <malloc.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "core/common/print_v7_number.h"
#include "core/db/kelmar_db.h"
#include "output/print_settings.h"
#include "store/open_file_context.h"
#include "output/print_engine.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "print/checks/page_checks.h"
#include "print/checks/page_status.h"
#include "print/general/SO_PRN_01.h"
#include "print/general/general_print.h"
#include "platform/report/preview_surface.h"
#include "platform/report/render.h"
#include "support/bench_support.h"
#include "support/screen_saves.h"
#include "store/creator.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "store/title_page.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double ms(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Memory in use on the heap, in megabytes.
double heapMb() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024 * 1024);
}

std::string landName(int i) { return "住宅地-" + std::to_string(i); }

// A valuation file of `lands` lands (Ａ and Ｉ in turn), each with five adopted cases of a master
// of 50 cases, its registry values and its prices.
void prepare(const fs::path& root, int lands) {
    fs::remove_all(root);
    fs::create_directories(root / "SOUZO" / "0001");
    fs::create_directories(root / "Cor_V8");
    for (const auto& e : fs::directory_iterator(fs::path(MEROVIN_SOURCE_DIR) / "data" / "Cor_V8"))
        fs::copy_file(e.path(), root / "Cor_V8" / e.path().filename(), fs::copy_options::overwrite_existing);
    core::resetContext();
    core::resetFileSettings();
    auto& f = core::folders();
    f.ProgramFolder = root.string();
    f.ValuationRootFolder = (root / "SOUZO").string();
    core::openFile().CurrentFileNumber = 1;
    core::openFile().CurrentFileFolder = (root / "SOUZO" / "0001").string();
    core::fileSettings().Set01Options[13] = 1;
    {
        dao::Database db = SOU_SOUZO::CreateSO01Database(SOU_SOUZO::TitlePagePath());
        db.execute("INSERT INTO 主テーブル (頁番号, 担当部署1, 所在地１, 名称１, 電話番号, ＦＡＸ, 評価員名, 価格和暦) VALUES "
                   "(1, '評価部', '東京都千代田区', '鑑定所', '03-1234-5678', '03-1234-5679', '鑑定　一郎', '令和')");
        db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 7)");
    }
    {
        const std::string caseDb = (root / "SOUZO" / "0001" / "SO_T01.MDB").string();
        Sou_jirei::CreateT01Database(caseDb);
        dao::Database db = dao::Database::open(caseDb);
        db.execute("BEGIN");
        for (int c = 1; c <= 50; ++c) {
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 土地区分, 所在, 取引年号, 取引年, 取引月, 土地規模, "
                       "土地取引価格, 土地事情補正, 土地時点修正, 土地建付減価, 土地建付ハイホン, 土地標準化補正) "
                       "VALUES ('取引', ?, '取引', ?, 1, '千代田区一番町', '令和', 6, 3, 200, ?, 100, 100, 100, 0, 100)",
                       {double(c), double(c), 100000.0 + c * 1000});
            const std::map<int, double> card{{2, 6}, {3, 3}, {4, 15}, {13, 6}, {17, 850}, {21, 60}, {22, 200}, {55, -2}};
            for (const auto& [k, v] : card)
                db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES ('取引',?,'SO_T01_1',?,?)",
                           {double(c), double(k), v});
            const std::map<int, std::string> texts{{8, "令和"}, {61, "更地"}, {53, "長方形"}, {63, "北"}, {15, "舗装"},
                                                   {23, "一番町"}, {24, "ｍ"}, {46, "市街化区域"}, {47, "1住居"}};
            for (const auto& [k, v] : texts)
                db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES ('取引',?,'SO_T01_1',?,?)",
                           {double(c), double(k), v});
        }
        db.execute("COMMIT");
    }
    dao::Database reg = SOU_SOUZO::CreateSO02Database(SOU_SOUZO::RegistryPath());
    const std::string so03 = SOU_SOUZO::PageDatabasePath("SO_03");
    dao::Database page = SOU_SOUZO::CreatePageDatabase("SO_03", so03);
    reg.execute("BEGIN");
    for (int i = 1; i <= lands; ++i) {
        reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (?, ?, 1, ?)",
                    {double(i), landName(i), double(i % 2 + 1)});
        const std::pair<int, std::string> texts[] = {{1, "千代田区一番町1番2"}, {10, "千代田区"}, {4, "令和"}, {6, "令和"},
                                                     {7, "令和"}, {5, "第１２３号"}, {9, "東鑑"}, {14, "鑑定　次郎"},
                                                     {11, "所有者"}, {12, "対象地"}};
        for (const auto& [v, t] : texts)
            reg.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {landName(i), double(v), t});
        const std::pair<int, double> numbers[] = {{1, 165.5}, {2, 6}, {3, 12}, {4, 20}, {5, 6}, {6, 12}, {7, 25},
                                                  {9, 6}, {10, 12}, {11, 1}};
        for (const auto& [v, x] : numbers)
            reg.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {landName(i), double(v), x});
    }
    reg.execute("COMMIT");
    for (int i = 1; i <= lands; ++i) {
        store::PageValues v;
        for (int s = 1; s <= 5; ++s) {
            v.texts[{1, double(3 * s - 2)}] = std::string("取引");
            v.numbers[{1, double(12 * s - 11)}] = double((i + s) % 50 + 1);
            v.numbers[{1, double(12 * s - 1)}] = 98;
        }
        v.numbers[{1, 62}] = 100000;
        v.memos[{1, 16}] = std::string("ａ事例＄Ａ円、ｂ事例＄Ｂ円を重視し、比準価格を＄Ｊ円と決定した。");
        bench::saveAsScreen(page, "SO_03", landName(i), v);
    }
}

// The rows the chain of the general report reads for one land, raw, on connections opened once
// for the run: the title page's head row and price time, the land's registry rows, its sales
// comparison page and its entries record, the five adopted cases' rows and card figures, and the head row of every other
// page its chain looks at (none of which holds the land here). A single land's check reads the
// title page for itself; a run's checks need it once, and `perRun` reads it with the first land.
// Each file's reads of a land are one read transaction, as the store reads a page; with
// `perRun` each file is read under one transaction for the whole run (`begin`, `end`).
struct ChainRows {
    std::map<std::string, dao::Database> files;
    bool perRun = false;
    bool titleRead = false;

    dao::Database& file(const std::string& path) {
        auto it = files.find(path);
        if (it == files.end()) it = files.emplace(path, dao::Database::open(path)).first;
        return it->second;
    }
    void begin() {
        perRun = true;
        titleRead = false;
        for (auto& [path, db] : files) db.beginTrans();
    }
    void end() {
        for (auto& [path, db] : files) db.commitTrans();
        perRun = false;
    }
    template <class F>
    void within(dao::Database& db, F reads) {
        if (!perRun) db.beginTrans();
        reads();
        if (!perRun) db.commitTrans();
    }
    static void rows(dao::Database& db, const std::string& sql, const std::vector<dao::Variant>& params = {}) {
        for (auto rs = db.openRecordset(sql, params); !rs.Eof(); rs.MoveNext()) {
        }
    }
    // Each file's part apart, for a profile of the floor.
    __attribute__((noinline)) void title() {
        dao::Database& title = file(SOU_SOUZO::TitlePagePath());
        within(title, [&] {
            rows(title, "SELECT * FROM 主テーブル WHERE 頁番号 = ?", {1.0});
            rows(title, "SELECT 値 FROM 実数テーブル WHERE 頁番号 = ? AND 値番号 = ?", {1.0, 0.0});
        });
    }
    __attribute__((noinline)) void registry(const std::string& number) {
        dao::Database& reg = file(SOU_SOUZO::RegistryPath());
        within(reg, [&] {
            rows(reg, "SELECT * FROM 主テーブル WHERE 標準地番号 = ?", {number});
            for (const char* t : {"実数テーブル", "文字テーブル"})
                rows(reg, std::string("SELECT 値番号, 値 FROM ") + t +
                              " WHERE 標準地番号 = ? AND 頁番号 = 1 ORDER BY 標準地番号, 頁番号, 値番号, rowid",
                     {number});
        });
    }
    __attribute__((noinline)) void sales(const std::string& number) {
        dao::Database& sales = file(SOU_SOUZO::PageDatabasePath("SO_03"));
        within(sales, [&] {
            rows(sales, "SELECT * FROM 主テーブル WHERE 標準地番号 = ?", {number});
            for (const char* t : {"実数テーブル", "文字テーブル", "メモテーブル"})
                rows(sales, std::string("SELECT 頁番号, 値番号, 値 FROM ") + t + " WHERE 標準地番号 = ?", {number});
            // The land's entries record, which the page keeps beside its row.
            rows(sales, "SELECT 記録 FROM \"~merovin entries\" WHERE 標準地番号 = ?", {number});
        });
    }
    __attribute__((noinline)) void cases(int i) {
        dao::Database& cases = file(core::openFile().CurrentFileFolder + "/SO_T01.MDB");
        within(cases, [&] {
            for (int c = 1; c <= 5; ++c) {
                const double k = double((i + c) % 50 + 1);
                rows(cases, "SELECT * FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {"取引", k});
                rows(cases, "SELECT コントロール番号, 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND "
                            "コントロール番号 IN (?, ?, ?, ?)",
                     {"取引", k, "SO_T01_1", 2.0, 3.0, 4.0, 42.0});
            }
        });
    }
    __attribute__((noinline)) void probes(int i, const std::string& number) {
        // The land's leasehold (1 or 2, in turn) picks its leasehold pages.
        std::vector<const char*> others{"SO_04", "SO_05", "SO_07", "SO_08"};
        for (const char* p : i % 2 ? std::vector<const char*>{"SO_10"} : std::vector<const char*>{"SO_11", "SO_12", "SO_13", "SO_15", "SO_16"})
            others.push_back(p);
        for (const char* p : others) rows(file(SOU_SOUZO::PageDatabasePath(p)), "SELECT * FROM 主テーブル WHERE 標準地番号 = ?", {number});
    }
    void land(int i) {
        const std::string number = landName(i);
        if (!perRun || !titleRead) {
            title();
            titleRead = true;
        }
        registry(number);
        sales(number);
        cases(i);
        probes(i, number);
    }
};

__attribute__((noinline)) void oneSide(const std::function<void()>& round, int rounds) {
    for (int r = 0; r < rounds; ++r) round();
}

int timings(int argc, char** argv, int lands) {
    const char* onlySide = argc >= 5 ? argv[4] : nullptr;
    QApplication app(argc, argv);  // fonts for the PDF pages
    forms::HeadlessUi ui;
    const fs::path root = fs::temp_directory_path() / ("bench_print_general_" + std::to_string(::getpid()));
    prepare(root, lands);
    print::RegisterGeneralPrint();
    SOU_SOUZO::SetMainMenu([](bool) {});
    auto& s = static_cast<SO_PRN_01&>(*SOU_SOUZO::OpenWindow("SO_PRN_01"));
    s.Disp(nullptr, false);
    const int rounds = argc >= 4 ? std::max(1, std::atoi(argv[3])) : 5;
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    };
    // The chain's rows raw. After the first (untimed) round the pages hold what the checks work
    // out, and the checks write nothing (the run below says if they did): so neither does the floor.
    ChainRows raw;
    // When each file of the valuation folder was last written.
    auto written = [] {
        std::map<std::string, fs::file_time_type> t;
        for (const auto& f : fs::directory_iterator(core::openFile().CurrentFileFolder)) t[f.path().string()] = f.last_write_time();
        return t;
    };
    std::map<std::string, fs::file_time_type> before;
    std::vector<std::string> names;
    for (int i = 1; i <= lands; ++i) names.push_back(landName(i));
    auto runChecks = [&] {
        SO_KEISAN::StartCheckRun();
        SO_KEISAN::CheckLandsIppan(&s, names, {});
    };
    auto runFloor = [&] {
        raw.begin();
        for (int i = 1; i <= lands; ++i) raw.land(i);
        raw.end();
    };
    // A single land's check (as opening a page runs it) and its rows raw, land by land, the side
    // that goes first turning every land, in rounds (the first one untimed: it warms both, and the
    // checks write their figures); medians over the rounds.
    std::vector<double> checkRuns, rawRuns;
    for (int r = 0; r <= rounds; ++r) {
        double checks = 0, bare = 0;
        SO_KEISAN::StartCheckRun();
        for (int i = 1; i <= lands; ++i) {
            auto ours = [&] {
                const auto t = Clock::now();
                SO_KEISAN::CheckReportIppan(&s, landName(i));
                checks += ms(t);
            };
            auto floor = [&] {
                const auto t = Clock::now();
                raw.land(i);
                bare += ms(t);
            };
            // The first round's checks make the page files the floor reads.
            if (r == 0 || (i + r) % 2 == 0) {
                ours();
                floor();
            } else {
                floor();
                ours();
            }
        }
        if (r == 0) {
            before = written();
            // One side alone, `rounds` times, for an instruction count or a profile of it
            // (valgrind --tool=callgrind --toggle-collect=*oneSide*): the run's checks, its floor, a
            // single land's checks or their floor.
            if (onlySide) {
                const std::string side = onlySide;
                oneSide(side == "floor" ? std::function<void()>(runFloor)
                        : side == "land" ? std::function<void()>([&] {
                              SO_KEISAN::StartCheckRun();
                              for (int i = 1; i <= lands; ++i) SO_KEISAN::CheckReportIppan(&s, landName(i));
                          })
                        : side == "landfloor" ? std::function<void()>([&] {
                              for (int i = 1; i <= lands; ++i) raw.land(i);
                          })
                                              : std::function<void()>(runChecks),
                        rounds);
                std::fflush(stdout);
                std::_Exit(0);
            }
            continue;
        }
        checkRuns.push_back(checks);
        rawRuns.push_back(bare);
    }
    // The run's checks of every land, as the print run and the check-sheet tab make them, beside
    // the run's rows raw, the side that goes first turning every round.
    std::vector<double> runRuns, runFloors;
    for (int r = 0; r < rounds; ++r) {
        auto timed = [&](bool ours) {
            const auto t = Clock::now();
            if (ours) runChecks();
            else runFloor();
            (ours ? runRuns : runFloors).push_back(ms(t));
        };
        timed(r % 2 == 0);
        timed(r % 2 != 0);
    }
    if (written() != before) std::printf("(the checks wrote in the timed rounds: the floor, which writes nothing, is short of them)\n");
    // An untimed pass of each side under the statement counter: what the checks read beside what
    // the floor reads.
    auto tally = [&](const char* what, const std::function<void()>& ours, const std::function<void()>& floor) {
        bench::SqlTally::start();
        ours();
        bench::SqlTally::stop();
        const bench::SqlTally::Side program = bench::SqlTally::program();
        bench::SqlTally::start();
        floor();
        bench::SqlTally::stop();
        const bench::SqlTally::Side bare = bench::SqlTally::program();
        std::printf("%s: %.1f statements and %.1f rows a land; the floor %.1f statements and %.1f rows a land\n", what,
                    double(program.statements) / lands, double(program.rows) / lands, double(bare.statements) / lands,
                    double(bare.rows) / lands);
        if (std::getenv("BENCH_SQL_LIST"))
            for (const auto* side : {&program, &bare})
                for (const auto& [sql, n] : side->bySql)
                    std::printf("  %s %.2f runs, %.2f rows a land: %s\n", side == &program ? "checks" : "floor",
                                double(n.first) / lands, double(n.second) / lands, sql.c_str());
    };
    tally("a single land's checks", [&] {
        SO_KEISAN::StartCheckRun();
        for (int i = 1; i <= lands; ++i) SO_KEISAN::CheckReportIppan(&s, landName(i));
    }, [&] {
        for (int i = 1; i <= lands; ++i) raw.land(i);
    });
    tally("the run's checks", runChecks, runFloor);

    // What opening a page database costs (the readers open and close theirs per page).
    auto t0 = Clock::now();
    for (int i = 0; i < 300; ++i) {
        dao::Database db;
        KELMAR::OpenDatabase(db, SOU_SOUZO::RegistryPath());
        auto rs = db.openTable("実数テーブル", "IDX1");
        rs.Seek("=", {landName(1), 1.0, 1.0});
        KELMAR::CloseDatabase(db);
    }
    std::printf("open+seek+close x300: %.1f ms\n", ms(t0));
    t0 = Clock::now();
    for (int i = 0; i < 300; ++i) QvGlobal::GetPaperScale("SO_PRN_01");
    std::printf("GetPaperScale x300: %.1f ms\n", ms(t0));
    t0 = Clock::now();
    for (int i = 0; i < 300; ++i) KELMAR::ReadLotText6(landName(1));
    std::printf("ReadLotText6 x300: %.1f ms\n", ms(t0));
    t0 = Clock::now();
    for (int i = 0; i < 300; ++i) SOU_SOUZO::GetSeriesLandKind(landName(1));
    std::printf("GetSeriesLandKind x300: %.1f ms\n", ms(t0));

    // The pages through the printers (page readers included, one land's forms sharing its reads as
    // the print run does), to one PDF. An untimed first pass takes the texts each page was filled
    // with, for the bare rendering (each template filled with those texts, no database).
    MduPrint_V7::printGlobals().PdfOutputPath = (root / "pages.pdf").string();
    s.PrintMode = 2;
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> filled;
    s.onPageFilled = [&](report::Page& p) {
        std::vector<std::pair<std::string, std::string>> items;
        for (const auto& name : p.itemsReached()) items.emplace_back(name, p.itemByName(name).text);
        filled.emplace_back(p.templ().path, std::move(items));
    };
    for (int i = 1; i <= lands; ++i) {
        const GeneralLandReads reads(landName(i));
        s.PRN_S_1_1(landName(i), 0, true);
        s.PRN_S_2_1(landName(i), 0, true);
        s.PRN_S_4_1(landName(i), 0, true);
    }
    MduPrint_V7::EndPrintJob(2, 1, 1);
    s.onPageFilled = nullptr;
    if (filled.size() != 3 * static_cast<std::size_t>(lands)) {
        std::printf("pages filled: %zu, expected %d\n", filled.size(), 3 * lands);
        return 1;
    }
    // Each round is one print job in which the printers' three pages of a land and the bare
    // rendering of the same three alternate, the order turning every land.
    struct Round {
        double pages = 0, bare = 0, pagesFill = 0, bareFill = 0, forms[3] = {0, 0, 0}, bareForms[3] = {0, 0, 0};
    };
    std::vector<Round> runs(static_cast<std::size_t>(rounds));
    for (int r = 0; r < rounds; ++r) {
        Round& x = runs[static_cast<std::size_t>(r)];
        MduPrint_V7::printGlobals().PdfOutputPath = (root / "both.pdf").string();
        const GeneralRunReads run;  // as the print run holds the lands' files
        for (int i = 1; i <= lands; ++i) {
            auto printers = [&] {
                auto fillStart = Clock::now();
                s.onPageFilled = [&](report::Page&) { x.pagesFill += ms(fillStart); };
                const auto t = Clock::now();
                {
                    const GeneralLandReads reads(landName(i));
                    int k = 0;
                    for (auto form : {&SO_PRN_01::PRN_S_1_1, &SO_PRN_01::PRN_S_2_1, &SO_PRN_01::PRN_S_4_1}) {
                        fillStart = Clock::now();
                        (s.*form)(landName(i), 0, true);
                        x.forms[k++] += ms(fillStart);
                    }
                }
                x.pages += ms(t);
                s.onPageFilled = nullptr;
            };
            auto bare = [&] {
                const auto t = Clock::now();
                for (std::size_t n = 3 * static_cast<std::size_t>(i - 1); n < 3 * static_cast<std::size_t>(i); ++n) {
                    const auto& [path, items] = filled[n];
                    const auto t1 = Clock::now();
                    MduPrint_V7::Page p;
                    long bx = 0, by = 0;
                    MduPrint_V7::OpenTemplatePage(p, path, 2, bx, by, 0, 0, true, true, "", 0, 0);
                    MduPrint_V7::SetDefaultPageFont(p);
                    for (const auto& [name, text] : items) {
                        if (p->itemByName(name).kind == report::ItemLine) continue;
                        MduPrint_V7::SetItemText(p, name, text);
                    }
                    x.bareFill += ms(t1);
                    MduPrint_V7::DrawLayer(p, "レイヤ1", 0, 0, 0);
                    MduPrint_V7::EndTemplatePage(p, 2);
                    x.bareForms[n % 3] += ms(t1);
                }
                x.bare += ms(t);
            };
            if ((i + r) % 2 == 0) {
                printers();
                bare();
            } else {
                bare();
                printers();
            }
        }
        MduPrint_V7::EndPrintJob(2, 1, 1);
    }
    auto of = [&](auto get) {
        std::vector<double> v;
        for (const auto& x : runs) v.push_back(get(x));
        return median(v);
    };
    std::vector<double> checkRatios, pageRatios;
    for (std::size_t r = 0; r < checkRuns.size(); ++r) checkRatios.push_back(checkRuns[r] / rawRuns[r]);
    for (const auto& x : runs) pageRatios.push_back(x.pages / x.bare);

    // The first preview page of a full run (every land marked: the checks of all lands come first).
    double firstPage = 0;
    bool seen = false;
    s.onPageFilled = [&](report::Page&) {
        if (!seen) firstPage = ms(t0);
        seen = true;
    };
    MduPrint_V7::SetPreviewWindow([](report::PreviewDocument&, int) {});
    ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    s.CSCmdBtn1[2].click();
    s.PrintMode = 1;
    t0 = Clock::now();
    s.PRN_MAIN(false);
    const double run = ms(t0);

    std::printf("lands %d, pages %d, %d rounds, ours and the raw side alternating by land\n", lands, 3 * lands, rounds);
    std::printf("check ratios by round:");
    for (double x : checkRatios) std::printf(" %.3f", x);
    std::printf("\npage ratios by round: ");
    for (double x : pageRatios) std::printf(" %.3f", x);
    std::printf("\n");
    std::printf("checks   %9.1f ms   raw SQLite rows %9.1f ms   (medians)   median ratio %.3f   (a single land's, one after another)\n",
                median(checkRuns), median(rawRuns), median(checkRatios));
    std::vector<double> runRatios;
    for (std::size_t r = 0; r < runRuns.size(); ++r) runRatios.push_back(runRuns[r] / runFloors[r]);
    std::printf("run's checks by round:");
    for (double x : runRatios) std::printf(" %.3f", x);
    std::printf("\nrun      %9.1f ms   raw SQLite rows %9.1f ms   (medians)   median ratio %.3f   %.3f ms a land, the floor %.3f ms\n",
                median(runRuns), median(runFloors), median(runRatios), median(runRuns) / lands, median(runFloors) / lands);
    std::printf("pages    %9.1f ms   bare rendering  %9.1f ms   (medians)   median ratio %.3f\n",
                of([](const Round& x) { return x.pages; }), of([](const Round& x) { return x.bare; }), median(pageRatios));
    std::printf("filling  %9.1f ms   bare filling    %9.1f ms   (open, reads, texts; medians)\n",
                of([](const Round& x) { return x.pagesFill; }), of([](const Round& x) { return x.bareFill; }));
    std::printf("   by form (medians): S-1-1 %.1f ms, S-2-1 %.1f ms, S-4-1 %.1f ms\n",
                of([](const Round& x) { return x.forms[0]; }), of([](const Round& x) { return x.forms[1]; }),
                of([](const Round& x) { return x.forms[2]; }));
    std::printf("   bare by form (medians): S-1-1 %.1f ms, S-2-1 %.1f ms, S-4-1 %.1f ms\n",
                of([](const Round& x) { return x.bareForms[0]; }), of([](const Round& x) { return x.bareForms[1]; }),
                of([](const Round& x) { return x.bareForms[2]; }));
    std::printf("preview run %9.1f ms, first page after %.1f ms\n", run, firstPage);
    s.onPageFilled = nullptr;
    fs::remove_all(root);
    std::fflush(stdout);
    std::_Exit(0);
}

// The pages of the income, cost and summary forms: each land's pages 4-8, one adopted direct-method
// case and one development case per ten lands.
void prepareIncome(int lands) {
    const std::string folder = core::openFile().CurrentFileFolder;
    auto flat = [&](const std::string& file, const cases::FlatLayout& layout, const std::string& db, int n, bool direct) {
        const std::string path = folder + "/" + file;
        if (!fs::exists(path)) store::createDatabase(path, layout.database(db));
        dao::Database d = dao::Database::open(path);
        d.beginTrans();
        for (int c = 1; c <= n; ++c) {
            cases::FlatCase fc;
            fc.key = {direct ? "直接" : "造成", double(c)};
            std::vector<std::string> names;
            if (direct) {
                fc.fields = {{"宅地区分", 1}, {"用途２", "共同住宅"}, {"構造２", "RC"}, {"区域区分", "市街化区域"},
                             {"用途地域", "1住居"}, {"道路種類", "市道"}, {"最有効使用の判定", "共同住宅（5階建）"}};
                for (int p = 1; p <= 6; ++p)
                    for (int k = 0; k <= 45; ++k) fc.values[{double(p), double(k)}] = 100.0 + k;
                for (int r = 1; r <= 5; ++r)
                    for (int j = 1; j <= 15; ++j) fc.values[{3.0, double(100 * r + j)}] = 10.0 * j;
            } else {
                fc.fields = {{"事情の有無", "無"}, {"事情の内容", ""}};
                fc.side = std::map<std::string, dao::Variant>{{"造成標準内容１", "盛土"}, {"付帯標準内容１", "設計"}};
                for (int k = 0; k <= 12; ++k) fc.values[{5.0, double(k)}] = 0.1 * k;
                for (int k = 0; k <= 5; ++k) fc.values[{4.0, double(k)}] = k - 2.0;
            }
            for (const auto& [k, v] : fc.fields) names.push_back(k);
            cases::writeFlatCase(d, layout, fc, names);
        }
        d.commitTrans();
    };
    flat("Qv_SO_S01.MDB", cases::directMethodLayout(), "Qv_SO_S01", lands / 10 + 1, true);
    flat("Qv_SO_Z01.MDB", cases::developmentLayout(), "Qv_SO_Z01", lands / 10 + 1, false);
    std::map<std::string, std::map<std::string, store::PageValues>> pages;
    for (int i = 1; i <= lands; ++i) {
        const std::string land = landName(i);
        store::PageValues income;
        income.head["算定方法"] = 1;
        income.texts[{1, 1}] = std::string("直接");
        income.numbers[{1, 1}] = double(i % 10 + 1);
        for (int k = 2; k <= 23; ++k) income.numbers[{1, double(k)}] = 1000.0 * k;
        income.memos[{1, 3}] = std::string("直接法による収益価格を採用した。");
        pages["SO_04"][land] = income;
        store::PageValues cost;
        cost.texts[{1, 1}] = std::string("造成");
        cost.numbers[{1, 1}] = double(i % 10 + 1);
        cost.texts[{1, 4}] = std::string("千代田区一番町");
        for (int k = 2; k <= 28; ++k) cost.numbers[{1, double(k)}] = 100.0 * k;
        cost.memos[{1, 2}] = std::string("原価法を適用した。");
        pages["SO_05"][land] = cost;
        store::PageValues rec;
        rec.numbers[{1, 1}] = 100000;
        rec.memos[{1, 1}] = std::string("比準価格＄Ｊ円、収益価格＄Ｓ円を関連づけて標準価格を＄Ｈ円と決定した。");
        rec.memos[{1, 2}] = std::string("住宅地域として需要は堅調である。");
        pages["SO_06"][land] = rec;
        store::PageValues pub;
        pub.numbers[{1, 4}] = 500000;
        pub.texts[{1, 2}] = std::string("千代田");
        for (int k = 5; k <= 25; ++k) pub.numbers[{1, double(k)}] = 1.0 + k;
        for (int k = 3; k <= 17; ++k) pub.texts[{1, double(k)}] = std::string("内訳");
        pages["SO_07"][land] = pub;
        store::PageValues dec;
        for (int k = 6; k <= 16; ++k) dec.numbers[{1, double(k)}] = k;
        dec.memos[{1, 6}] = std::string("標準価格＄Ｈ円、地積＄Ｍ㎡より鑑定評価額を決定した。");
        dec.memos[{1, 7}] = std::string("＄個性率内訳");
        pages["SO_08"][land] = dec;
    }
    for (auto& [name, byLand] : pages) {
        dao::Database db = SOU_SOUZO::CreatePageDatabase(name, SOU_SOUZO::PageDatabasePath(name));
        bench::saveAsScreens(db, name, byLand);
    }
}

int incomeTimings(int argc, char** argv, int lands) {
    QApplication app(argc, argv);
    forms::HeadlessUi ui;
    const fs::path root = fs::temp_directory_path() / ("bench_print_income_" + std::to_string(::getpid()));
    prepare(root, lands);
    prepareIncome(lands);
    print::RegisterGeneralPrint();
    SOU_SOUZO::SetMainMenu([](bool) {});
    auto& s = static_cast<SO_PRN_01&>(*SOU_SOUZO::OpenWindow("SO_PRN_01"));
    s.Disp(nullptr, false);
    s.PrintMode = 2;
    // The filled texts of every page, taken once in an untimed first pass (which also warms the caches
    // both phases share: templates, fonts, the page files).
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> filled;
    s.onPageFilled = [&](report::Page& p) {
        std::vector<std::pair<std::string, std::string>> items;
        for (const auto& name : p.itemsReached()) items.emplace_back(name, p.itemByName(name).text);
        filled.emplace_back(p.templ().path, std::move(items));
    };
    MduPrint_V7::printGlobals().PdfOutputPath = (root / "pages.pdf").string();
    for (int i = 1; i <= lands; ++i) {
        // As the print run does: one land's forms share its page reads.
        const GeneralLandReads reads(landName(i));
        s.PRN_S_1_2(landName(i), 0, true);
        s.PRN_S_2_2(landName(i), 0, true);
        s.PRN_S_2_3(landName(i), 0, true);
        s.PRN_S_2_4(landName(i), 0, true);
    }
    MduPrint_V7::EndPrintJob(2, 1, 1);
    s.onPageFilled = nullptr;
    if (filled.size() != 4 * static_cast<std::size_t>(lands)) {
        std::printf("pages filled: %zu, expected %d\n", filled.size(), 4 * lands);
        return 1;
    }

    // Each round is one print job in which the two phases alternate land by land (the printers' four
    // pages of a land, then the bare rendering of the same four, the order turned every land), so the
    // machine's other work falls on both alike; medians over the rounds are reported.
    const int rounds = argc >= 5 ? std::max(1, std::atoi(argv[4])) : 7;
    struct Round {
        double pages = 0, bare = 0, pagesFill = 0, bareFill = 0, forms[4] = {0, 0, 0, 0};
    };
    std::vector<Round> runs(static_cast<std::size_t>(rounds));
    for (int r = 0; r < rounds; ++r) {
        Round& x = runs[static_cast<std::size_t>(r)];
        MduPrint_V7::printGlobals().PdfOutputPath = (root / "both.pdf").string();
        const GeneralRunReads run;  // as the print run holds the lands' files
        for (int i = 1; i <= lands; ++i) {
            auto printers = [&] {
                auto fillStart = Clock::now();
                s.onPageFilled = [&](report::Page&) { x.pagesFill += ms(fillStart); };
                const auto t0 = Clock::now();
                {
                    const GeneralLandReads reads(landName(i));
                    int k = 0;
                    for (auto form : {&SO_PRN_01::PRN_S_1_2, &SO_PRN_01::PRN_S_2_2, &SO_PRN_01::PRN_S_2_3,
                                      &SO_PRN_01::PRN_S_2_4}) {
                        fillStart = Clock::now();
                        (s.*form)(landName(i), 0, true);
                        x.forms[k++] += ms(fillStart);
                    }
                }
                x.pages += ms(t0);
                s.onPageFilled = nullptr;
            };
            auto bare = [&] {
                const auto t0 = Clock::now();
                for (std::size_t n = 4 * static_cast<std::size_t>(i - 1); n < 4 * static_cast<std::size_t>(i); ++n) {
                    const auto& [path, items] = filled[n];
                    const auto t = Clock::now();
                    MduPrint_V7::Page p;
                    long bx = 0, by = 0;
                    MduPrint_V7::OpenTemplatePage(p, path, 2, bx, by, 0, 0, true, true, "", 0, 0);
                    MduPrint_V7::SetDefaultPageFont(p);
                    for (const auto& [name, text] : items) {
                        const auto kind = p->itemByName(name).kind;
                        if (kind == report::ItemLine || kind == report::ItemLabel) continue;
                        MduPrint_V7::SetItemText(p, name, text);
                    }
                    x.bareFill += ms(t);
                    MduPrint_V7::DrawLayer(p, "レイヤ1", 0, 0, 0);
                    MduPrint_V7::EndTemplatePage(p, 2);
                }
                x.bare += ms(t0);
            };
            if ((i + r) % 2 == 0) {
                printers();
                bare();
            } else {
                bare();
                printers();
            }
        }
        MduPrint_V7::EndPrintJob(2, 1, 1);
    }
    auto median = [&](auto get) {
        std::vector<double> v;
        for (const auto& x : runs) v.push_back(get(x));
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    };
    std::printf("lands %d, pages %d (S-1-2, S-2-2, S-2-3, S-2-4), %d rounds, phases alternating by land\n", lands,
                4 * lands, rounds);
    std::printf("ratios by round:");
    for (const auto& x : runs) std::printf(" %.3f", x.pages / x.bare);
    std::printf("\n");
    std::printf("pages    %9.1f ms   bare rendering  %9.1f ms   (medians)   median ratio %.3f\n",
                median([](const Round& x) { return x.pages; }), median([](const Round& x) { return x.bare; }),
                median([](const Round& x) { return x.pages / x.bare; }));
    std::printf("filling  %9.1f ms   bare filling    %9.1f ms   (open, reads, texts; medians)\n",
                median([](const Round& x) { return x.pagesFill; }), median([](const Round& x) { return x.bareFill; }));
    std::printf("   by form (medians): S-1-2 %.1f ms, S-2-2 %.1f ms, S-2-3 %.1f ms, S-2-4 %.1f ms\n",
                median([](const Round& x) { return x.forms[0]; }), median([](const Round& x) { return x.forms[1]; }),
                median([](const Round& x) { return x.forms[2]; }), median([](const Round& x) { return x.forms[3]; }));
    if (argc >= 4 && std::string(argv[3]) != "-") fs::copy_file(root / "pages.pdf", argv[3], fs::copy_options::overwrite_existing);
    fs::remove_all(root);
    std::fflush(stdout);
    std::_Exit(0);
}

// The check-sheet tab of `lands` lands: its first visit (the pre-print check of every land, then the
// answers of every land), a first visit of the screen opened again (the pages now hold what the
// check works out) and the answers alone, beside raw reads of the rows the answers look at.
int checkSheet(int argc, char** argv, int lands) {
    QApplication app(argc, argv);
    forms::HeadlessUi ui;
    const fs::path root = fs::temp_directory_path() / ("bench_print_general_cs_" + std::to_string(::getpid()));
    prepare(root, lands);
    // The leasehold and summary pages the answers read, one row each per land.
    for (const char* name : {"SO_04", "SO_05", "SO_06", "SO_07", "SO_08", "SO_09", "SO_10", "SO_11", "SO_12", "SO_13", "SO_14",
                             "SO_15", "SO_16"}) {
        dao::Database db = SOU_SOUZO::CreatePageDatabase(name, SOU_SOUZO::PageDatabasePath(name));
        std::map<std::string, store::PageValues> pages;
        for (int i = 1; i <= lands; ++i) {
            store::PageValues v;
            for (int n = 1; n <= 40; ++n) v.numbers[{1, double(n)}] = 1000 + n;
            v.memos[{1, 1}] = std::string("記載");
            v.memos[{1, 2}] = std::string("記載");
            pages[landName(i)] = v;
        }
        bench::saveAsScreens(db, name, pages);
    }
    print::RegisterGeneralPrint();
    SOU_SOUZO::SetMainMenu([](bool) {});
    auto& s = static_cast<SO_PRN_01&>(*SOU_SOUZO::OpenWindow("SO_PRN_01"));
    s.Disp(nullptr, false);
    ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    auto t0 = Clock::now();
    s.SSCommand1[2].click();
    const double tab = ms(t0);
    t0 = Clock::now();
    s.SSCommand1[2].click();  // later visits: the answers of every land again, no check
    const double again = ms(t0);
    // The screen opened again: its first visit checks every land once more, now on pages that hold
    // the results the check works out (as pages saved from their screens do).
    s.Unload();
    auto& s2 = static_cast<SO_PRN_01&>(*SOU_SOUZO::OpenWindow("SO_PRN_01"));
    s2.Disp(nullptr, false);
    ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    t0 = Clock::now();
    s2.SSCommand1[2].click();
    const double settled = ms(t0);
    t0 = Clock::now();
    for (int i = 1; i <= lands; ++i) SO_KEISAN::SetPageStatusIppan(landName(i));
    const double answers = ms(t0);
    // Raw: each database the answers open, opened once per land, and the rows they read.
    struct Read {
        const char* page;
        const char* table;
        std::vector<int> values;
    };
    const std::vector<Read> reads = {
        {"SO_02", "文字テーブル", {4, 6, 7, 12, 14}}, {"SO_02", "実数テーブル", {2, 3, 4, 5, 6, 7, 9, 10, 11}},
        {"SO_03", "実数テーブル", {62}}, {"SO_05", "実数テーブル", {19}}, {"SO_05", "メモテーブル", {2}},
        {"SO_04", "実数テーブル", {22}}, {"SO_04", "メモテーブル", {3}}, {"SO_06", "実数テーブル", {1}},
        {"SO_07", "実数テーブル", {8, 33, 24, 49}}, {"SO_07", "文字テーブル", {18, 36}}, {"SO_08", "実数テーブル", {7, 8}},
        {"SO_11", "実数テーブル", {35}}, {"SO_14", "メモテーブル", {2}}, {"SO_12", "実数テーブル", {24}},
        {"SO_13", "実数テーブル", {13}}, {"SO_15", "実数テーブル", {1, 2}}, {"SO_16", "実数テーブル", {7, 8}},
        {"SO_10", "メモテーブル", {1}}, {"SO_10", "実数テーブル", {1, 2}}};
    t0 = Clock::now();
    for (int i = 1; i <= lands; ++i) {
        {
            dao::Database db;
            KELMAR::OpenDatabase(db, SOU_SOUZO::TitlePagePath());
            db.openRecordset("SELECT * FROM 主テーブル WHERE 頁番号 = 1");
            KELMAR::CloseDatabase(db);
        }
        {
            dao::Database db;
            KELMAR::OpenDatabase(db, SOU_SOUZO::RegistryPath());
            db.openRecordset("SELECT 借地権 FROM 主テーブル WHERE 標準地番号 = ?", {landName(i)});
            KELMAR::CloseDatabase(db);
        }
        for (const auto& r : reads) {
            dao::Database db;
            KELMAR::OpenDatabase(db, SOU_SOUZO::PageDatabasePath(r.page));
            for (int v : r.values)
                db.openRecordset(std::string("SELECT 値 FROM ") + r.table + " WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?",
                                 {landName(i), double(v)});
            KELMAR::CloseDatabase(db);
        }
    }
    const double raw = ms(t0);
    std::printf("lands %d\n", lands);
    std::printf("check-sheet tab, first visit (checks + answers) %9.1f ms\n", tab);
    std::printf("check-sheet tab, later visit (answers)          %9.1f ms\n", again);
    std::printf("check-sheet tab, first visit on checked pages   %9.1f ms\n", settled);
    std::printf("answers alone %9.1f ms   raw reads of the same rows %9.1f ms   ratio %.2f\n", answers, raw, answers / raw);
    fs::remove_all(root);
    std::fflush(stdout);
    std::_Exit(0);
}

// The full preview at several sizes, on the real preview window (the toolkit, off screen unless a
// display is set): the first page in view (painted by the preview surface) from the command and from
// the end of the checks of every land (the first page filled), every page made (the window's last
// page), and the heap the pages hold; beside the floor of the same pages: the engine rendering them
// bare from the texts the printers wrote (no database) into a preview document, and painting the
// first page as the surface does. The check's findings are answered このまま出力 as a user would.
int previewScale(int argc, char** argv, const std::vector<int>& sizes) {
    QApplication app(argc, argv);
    QMainWindow frame;
    auto* mdi = new QMdiArea;
    frame.setCentralWidget(mdi);
    frame.resize(1366, 768);
    frame.show();
    forms::qt::installQtUi(mdi);
    std::printf("load average at the start: %s\n", bench::loadAverage().c_str());
    struct Line {
        int lands, pages;
        double first, firstAfterChecks, all, mb, bareFirst, bareAll;
    };
    std::vector<Line> lines;
    for (int lands : sizes) {
        const fs::path root = fs::temp_directory_path() / ("bench_print_general_pv_" + std::to_string(::getpid()));
        prepare(root, lands);
        print::RegisterGeneralPrint();
        SOU_SOUZO::SetMainMenu([](bool) {});
        auto& s = static_cast<SO_PRN_01&>(*SOU_SOUZO::OpenWindow("SO_PRN_01"));
        s.Disp(nullptr, false);
        // S-1-1, S-2-1 and S-4-1 of every land.
        s.CSCmdBtn1[3].click();
        for (int r = 1; r <= s.vaSpread1.MaxRows(); ++r)
            for (int c : {7, 9, 14}) s.vaSpread1.SetText(c, r, "1");
        // The texts each page was filled with, for the floor.
        std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> filled;
        Clock::time_point t0;
        double firstFilled = -1, inView = -1, all = -1, mb = 0, checksDone = -1;
        s.onLandsChecked = [&] {
            if (checksDone < 0) checksDone = ms(t0);
        };
        int pages = 0;
        bool capture = false, painted = false;
        const double before = heapMb();
        s.onPageFilled = [&](report::Page& p) {
            if (firstFilled < 0) firstFilled = ms(t0);
            if (!capture) return;
            std::vector<std::pair<std::string, std::string>> items;
            for (const auto& name : p.itemsReached()) items.emplace_back(name, p.itemByName(name).text);
            filled.emplace_back(p.templ().path, std::move(items));
        };
        struct Watch : QObject {
            std::function<void()> onPaint;
            bool eventFilter(QObject* o, QEvent* ev) override {
                if (ev->type() == QEvent::Paint && qobject_cast<report::PreviewSurface*>(o) && onPaint) onPaint();
                return false;
            }
        } watch;
        app.installEventFilter(&watch);
        watch.onPaint = [&] {
            if (!painted) inView = ms(t0);
            painted = true;
        };
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || !m->isVisible()) return;
            const QString title = m->windowTitle();
            auto press = [&](const QString& text) {
                for (QAbstractButton* b : m->findChildren<QAbstractButton*>())
                    if (b->isVisible() && b->isEnabled() && b->text().startsWith(text)) {
                        b->click();
                        return true;
                    }
                return false;
            };
            if (title == QStringLiteral("印刷チェックメッセージ")) {
                if (!press(QStringLiteral("このまま出力"))) press(QStringLiteral("閉じる"));
            } else if (title.startsWith(QStringLiteral("印刷イメージ")) && painted) {
                // The last page: every page of the run made; then the window closed.
                answerer.stop();
                press(QStringLiteral(">|"));
                all = ms(t0);
                pages = MduPrint_V7::PreviewSurface() ? MduPrint_V7::PreviewSurface()->pageCount() : 0;
                mb = heapMb() - before;
                answerer.start(2);
                press(QStringLiteral("閉じる"));
            }
        });
        answerer.start(2);
        s.PrintMode = 1;
        t0 = Clock::now();
        s.PRN_MAIN(false);
        answerer.stop();
        if (!painted || all < 0) {
            std::printf("the preview window closed before it painted and made every page\n");
            std::_Exit(1);
        }
        // Once more, untimed, for the texts of the floor (every page made through the hook).
        capture = true;
        MduPrint_V7::SetPreviewWindow([](report::PreviewDocument&, int) {});
        answerer.start(2);
        s.PRN_MAIN(false);
        answerer.stop();
        MduPrint_V7::SetPreviewWindow(nullptr);
        s.onPageFilled = nullptr;
        capture = false;
        // The floor: the same pages filled from those texts and rendered by the engine into one
        // preview document; the first page painted at the screen's size.
        QImage screen(818, 1146, QImage::Format_RGB32);
        double bareFirst = -1;
        const auto b0 = Clock::now();
        for (std::size_t n = 0; n < filled.size(); ++n) {
            MduPrint_V7::Page p;
            long bx = 0, by = 0;
            MduPrint_V7::OpenTemplatePage(p, filled[n].first, 1, bx, by, 0, 0, true, true, "", 0, 0);
            MduPrint_V7::SetDefaultPageFont(p);
            for (const auto& [name, text] : filled[n].second) {
                const auto kind = p->itemByName(name).kind;
                if (kind == report::ItemLine || kind == report::ItemLabel) continue;
                MduPrint_V7::SetItemText(p, name, text);
            }
            MduPrint_V7::DrawLayer(p, "レイヤ1", 0, 0, 0);
            MduPrint_V7::EndTemplatePage(p, 1);
            if (n == 0) {
                const report::PageImage& first = MduPrint_V7::PreviewSurface()->page(1);
                QPainter painter(&screen);
                painter.fillRect(screen.rect(), Qt::white);
                report::renderPage(painter, first, std::min(818.0 / first.setup.paperWidth(), 1146.0 / first.setup.paperHeight()));
                bareFirst = ms(b0);
            }
        }
        const double bareAll = ms(b0);
        MduPrint_V7::SetPreviewWindow([](report::PreviewDocument&, int) {});
        MduPrint_V7::EndPrintJob(1, 1, 1);
        MduPrint_V7::SetPreviewWindow(nullptr);
        // The pages' part of the run: from the end of the checks of every land (the print check's
        // rehearsal of the pages, which makes the preview's pages, comes after them).
        lines.push_back({lands, pages, inView, inView - checksDone, all - checksDone, mb, bareFirst, bareAll});
        const Line& l = lines.back();
        std::printf("%5d lands (%d pages, the floor %zu): the checks of every land %.0f ms; the first page in view after %.0f ms, "
                    "%.0f ms after the checks (the floor's first page %.0f ms, %.2fx; the floor's every page %.0f ms, %.2fx); "
                    "every page %.0f ms after the checks (the floor %.0f ms, %.2fx); the first page filled %.0f ms after the "
                    "checks; %.0f MB held\n",
                    lands, l.pages, filled.size(), checksDone, l.first, l.firstAfterChecks, l.bareFirst, l.firstAfterChecks / l.bareFirst,
                    l.bareAll, l.firstAfterChecks / l.bareAll, l.all, l.bareAll, l.all / l.bareAll, firstFilled - checksDone, l.mb);
        s.Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dao::releaseIdleConnections();
        fs::remove_all(root);
    }
    if (lines.size() > 1) {
        const Line &a = lines.front(), &b = lines.back();
        std::printf("%.1fx the lands: every page %.2fx (the floor %.2fx), the first page after the checks %.2fx, the pages held %.2fx\n",
                    double(b.lands) / a.lands, b.all / a.all, b.bareAll / a.bareAll, b.firstAfterChecks / a.firstAfterChecks,
                    b.mb / a.mb);
    }
    std::printf("load average at the end: %s\n", bench::loadAverage().c_str());
    std::fflush(stdout);
    std::_Exit(0);
}

int pictures(int argc, char** argv, const std::string& stem, int width, int height, int tab) {
    QApplication app(argc, argv);
    const fs::path root = fs::temp_directory_path() / ("bench_print_general_pic_" + std::to_string(::getpid()));
    prepare(root, 12);
    {
        dao::Database reg = dao::Database::open(SOU_SOUZO::RegistryPath());
        reg.execute("UPDATE 主テーブル SET 借地権 = NULL WHERE 標準地番号 = '住宅地-5'");
        reg.execute("UPDATE 主テーブル SET 借地権 = 0, 宅地区分 = 2 WHERE 標準地番号 = '住宅地-6'");
    }
    core::openFile().FileTitleLine = "令和7年分 相続税評価（サンプル）";
    print::RegisterGeneralPrint();
    QMainWindow win;
    auto* mdi = new QMdiArea;
    win.setCentralWidget(mdi);
    win.resize(width, height);
    win.show();
    forms::qt::installQtUi(mdi);
    SOU_SOUZO::SetMainMenu([](bool) {});
    auto& s = static_cast<SO_PRN_01&>(*SOU_SOUZO::OpenWindow("SO_PRN_01"));
    s.ImText1[0].setText("住宅地-3");
    s.Disp(nullptr, false);
    QTimer::singleShot(800, [&] {
        s.CSCmdBtn1[2].click();
        if (tab == 2) {
            // The tab's first visit checks every land and shows its findings: closed, they are not the
            // picture's subject.
            QTimer::singleShot(1500, [] {
                if (QWidget* w = QApplication::activeModalWidget()) w->close();
            });
            s.SSCommand1[2].click();
            s.vaSpread4.SetText(5, SO_PRN_01::CheckItemRow(2), "実地調査日を確認すること");
        } else if (tab == 1) {
            s.SSCommand1_Click(1);
        }
        s.Text1.setCaption("ただ今、「住宅地-3 【Ｓ-２-１】 」印刷中・・・");
        QTimer::singleShot(500, [&] {
            win.grab().save(QString::fromStdString(stem + ".png"));
            std::printf("picture: %s.png\n", stem.c_str());
            app.quit();
        });
    });
    app.exec();
    std::fflush(stdout);
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    bench::SqlTally::install();
    if (argc >= 3 && std::string(argv[1]) == "--picture")
        return pictures(argc, argv, argv[2], argc >= 5 ? std::atoi(argv[3]) : 1366, argc >= 5 ? std::atoi(argv[4]) : 768,
                        argc >= 6 ? std::atoi(argv[5]) : 0);
    if (argc >= 2 && std::string(argv[1]) == "income") return incomeTimings(argc, argv, argc >= 3 ? std::atoi(argv[2]) : 300);
    if (argc >= 2 && std::string(argv[1]) == "preview") {
        std::vector<int> sizes;
        for (const char* p = argc >= 3 ? argv[2] : "300,4800"; *p;) {
            sizes.push_back(std::atoi(p));
            while (*p && *p != ',') ++p;
            if (*p) ++p;
        }
        return previewScale(argc, argv, sizes);
    }
    if (argc >= 2 && std::string(argv[1]) == "checksheet") return checkSheet(argc, argv, argc >= 3 ? std::atoi(argv[2]) : 300);
    return timings(argc, argv, argc >= 3 ? std::atoi(argv[2]) : 300);
}
