// bench_sheets: page 1 (SO_03) on the headless forms backend for a land with five adopted cases.
// Timed: opening the page from the menu (window, side list, first activation: the land's values,
// the five cases copied again from their database, the arithmetic, the lock pass and the page menu)
// and loading the land again on an open page (DATA_CLA + DATA_GET with the same after-load steps);
// beside them the same rows read with the raw SQLCipher C API: the land's page rows, the five cases'
// rows and card texts, and the land's registry row, each database's connection opened once for the
// run (the page's openings of a file reuse its connection).
//
//   bench_sheets [repeats]                  timings
//   bench_sheets --picture <stem> [w h]     pictures of the page's two sub-pages on the Qt backend
//                                           (<stem>_0.png, <stem>_1.png)
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "cases/case_state.h"
#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "platform/dao/database.h"
#include "platform/dao/security.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/headless.h"
#include "platform/forms/qt/qt_ui.h"
#include "sheets/SO_03.h"
#include "sheets/general_sheets.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/registry.h"
#include "support/bench_support.h"

namespace fs = std::filesystem;

namespace {

const char* const kLand = "千代田-1";

// Valuation file 1 under `root`: three lands, five general transaction cases, page 1 saved for the
// first land with the five cases adopted.
void prepare(const fs::path& root) {
    fs::remove_all(root);
    fs::create_directories(root / "SOUZO" / "0001");
    fs::create_directories(root / "MST");
    auto& f = core::folders();
    f.ProgramFolder = root.string();
    f.MasterFolder = (root / "MST").string();
    f.ValuationRootFolder = (root / "SOUZO").string();
    core::openFile().CurrentFileNumber = 1;
    core::fileSettings().Set01Options[13] = 1;
    {
        dao::Database db = SOU_SOUZO::CreateSO02Database(SOU_SOUZO::RegistryPath());
        for (int i = 1; i <= 3; ++i)
            db.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (?, ?, 1, 1)",
                       {double(i), std::string("千代田-") + std::to_string(i)});
        db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, '千代田区一番町１２番３')",
                   {std::string(kLand)});
    }
    const std::string cases = (root / "SOUZO" / "0001" / "SO_T01.MDB").string();
    Sou_jirei::CreateT01Database(cases);
    {
        dao::Database db = dao::Database::open(cases);
        const char* places[] = {"東京都千代田区一番町１２－３", "東京都千代田区二番町４－５", "東京都千代田区三番町６",
                                "東京都千代田区四番町７－８", "東京都千代田区五番町９"};
        for (int i = 1; i <= 5; ++i) {
            db.execute(
                "INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 所在, 取引年号, 取引年, 取引月, 土地規模, 土地取引価格, "
                "土地事情補正, 土地時点修正, 土地建付減価, 土地建付ハイホン, 土地標準化補正) "
                "VALUES ('千代田', ?, 1, ?, '令和', 6, ?, 215.32, ?, 100, 102.5, ?, ?, 98)",
                {double(i), std::string(places[i - 1]), double(i + 2), 90000.0 + 10000 * i, i == 1 ? 0.0 : 100.0,
                 i == 1 ? 1.0 : 0.0});
            db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES ('千代田', ?, 'SO_T01_1', 59, ?)",
                       {double(i), std::string(places[i - 1]).substr(9)});
        }
    }
    // Page 1 once through the page itself, so its rows are exactly what it saves.
    forms::HeadlessUi ui;
    SOU_SOUZO::SetMainMenu([](bool) {});
    forms::Form menu("SO_MENU1");
    auto* page = static_cast<SO_03*>(SOU_SOUZO::OpenPageFromMenu("SO_03", menu));
    for (int k = 1; k <= 5; ++k) {
        page->ImText1[3 * k - 2].setText("千代田");
        page->ImNumber1[12 * k - 11].setValue(double(k));
        page->ImNumber1[12 * k - 1].setValue(95.0 + k);
    }
    page->ImNumber1[62].setValue(110000.0);
    page->ImText1[16].setText("ａ事例（＄Ａ円／㎡）及びｂ事例（＄Ｂ円／㎡）を重視し、比準価格を＄Ｊ円／㎡と査定した。");
    page->SSActiveToolBars1.run("ID_戻る");
    SOU_SOUZO::CloseAllWindows();
}

// One raw read of what page 1 loads for a land.
class RawPageRead {
public:
    // Each file's connection opened once for the run, as the page's openings of a file reuse its
    // connection (bench::kept).
    static sqlite3* open(const std::string& path) {
        return bench::kept(path, [&] {
        sqlite3* db = nullptr;
        bench::check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), db, "open");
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
    static long readAll(sqlite3* db, const std::string& sql, const std::vector<std::string>& texts,
                        const std::vector<double>& numbers = {}) {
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
    long run(const fs::path& folder) {
        long cells = 0;
        sqlite3* page = open((folder / "SO_03.MDB").string());
        for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル"})
            cells += readAll(page, std::string("SELECT * FROM ") + t + " WHERE 標準地番号 = ?1", {kLand});
        sqlite3* cases = open((folder / "SO_T01.MDB").string());
        for (int k = 1; k <= 5; ++k) {
            cells += readAll(cases, "SELECT * FROM 主テーブル WHERE 管理名 = ?1 AND 管理番号 = ?2", {"千代田"}, {double(k)});
            cells += readAll(cases,
                             "SELECT 値 FROM 文字テーブル WHERE 管理名 = ?1 AND 管理番号 = ?2 AND フォーム名 = 'SO_T01_1' AND "
                             "コントロール番号 = 59",
                             {"千代田"}, {double(k)});
        }
        sqlite3* registry = open((folder / "SO_02.MDB").string());
        cells += readAll(registry, "SELECT * FROM 主テーブル WHERE 標準地番号 = ?1", {kLand});
        cells += readAll(registry, "SELECT * FROM 文字テーブル WHERE 標準地番号 = ?1", {kLand});
        return cells;
    }
};

int timings(int repeats) {
    const fs::path root = fs::temp_directory_path() / ("bench_sheets_" + std::to_string(::getpid()));
    sheets::RegisterGeneralSheets();
    prepare(root);
    forms::HeadlessUi ui;
    SOU_SOUZO::SetMainMenu([](bool) {});
    forms::Form menu("SO_MENU1");

    // Opening the page from the menu (and closing it, untimed).
    double openWall = 0, openCpu = 0;
    SO_03* page = nullptr;
    for (int i = 0; i < repeats; ++i) {
        bench::Stopwatch w;
        page = static_cast<SO_03*>(SOU_SOUZO::OpenPageFromMenu("SO_03", menu));
        openWall += w.seconds();
        openCpu += w.cpuSeconds();
        if (page->ImNumber1[61].value() == 0) {
            std::fprintf(stderr, "the page computed nothing\n");
            return 1;
        }
        if (i + 1 < repeats) page->SSActiveToolBars1.run("ID_戻る");
    }
    // The land again on the open page.
    double loadWall = 0, loadCpu = 0;
    for (int i = 0; i < repeats; ++i) {
        bench::Stopwatch w;
        page->DATA_CLA(1, 1);
        page->DATA_GET(kLand);
        loadWall += w.seconds();
        loadCpu += w.cpuSeconds();
    }
    // The same rows, raw.
    RawPageRead raw;
    double rawWall = 0, rawCpu = 0;
    long cells = 0;
    for (int i = 0; i < repeats; ++i) {
        bench::Stopwatch w;
        cells = raw.run(root / "SOUZO" / "0001");
        rawWall += w.seconds();
        rawCpu += w.cpuSeconds();
    }
    page->SSActiveToolBars1.run("ID_戻る");
    SOU_SOUZO::CloseAllWindows();
    const double n = repeats;
    std::printf("page 1, five adopted cases, %d repeats (milliseconds per operation, wall / processor)\n", repeats);
    std::printf("  open from the menu        %8.2f / %8.2f\n", 1000 * openWall / n, 1000 * openCpu / n);
    std::printf("  load the land again       %8.2f / %8.2f\n", 1000 * loadWall / n, 1000 * loadCpu / n);
    std::printf("  raw read of the same rows %8.2f / %8.2f  (%ld cells)\n", 1000 * rawWall / n, 1000 * rawCpu / n, cells);
    std::printf("  load / raw: %.2fx wall, %.2fx processor; open / raw: %.2fx wall\n", loadWall / rawWall,
                loadCpu / (rawCpu > 0 ? rawCpu : 1e-9), openWall / rawWall);
    fs::remove_all(root);
    return 0;
}

int pictures(int argc, char** argv, const std::string& stem, int width, int height) {
    QApplication app(argc, argv);
    const fs::path root = fs::temp_directory_path() / ("bench_sheets_pic_" + std::to_string(::getpid()));
    sheets::RegisterGeneralSheets();
    prepare(root);
    QMainWindow win;
    auto* mdi = new QMdiArea;
    win.setCentralWidget(mdi);
    win.resize(width, height);
    win.show();
    forms::qt::installQtUi(mdi);
    SOU_SOUZO::SetMainMenu([](bool) {});
    forms::Form menu("SO_MENU1");
    auto* page = static_cast<SO_03*>(SOU_SOUZO::OpenPageFromMenu("SO_03", menu));
    int shot = 0;
    std::function<void()> next = [&] {
        win.grab().save(QString::fromStdString(stem + "_" + std::to_string(shot) + ".png"));
        if (++shot == 2) {
            app.quit();
            return;
        }
        page->SelectPageTab(1);
        QTimer::singleShot(500, next);
    };
    QTimer::singleShot(800, next);
    app.exec();
    std::_Exit(0);  // the windows go with the process
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--picture")
        return pictures(argc, argv, argv[2], argc >= 5 ? std::atoi(argv[3]) : 1366, argc >= 5 ? std::atoi(argv[4]) : 740);
    return timings(argc >= 2 ? std::atoi(argv[1]) : 50);
}
