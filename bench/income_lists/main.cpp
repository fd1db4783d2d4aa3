// bench_income_lists: the two income-approach lists on the headless forms backend over a valuation
// file of fixtures, beside the raw SQLCipher reads (and writes) of the same rows.
//
//   bench_income_lists [records] [lands]          timings: SO_TOOL_02 over `records` direct-method
//                                                 records (2000), SO_TOOL_01 over `lands` lands (300)
//   bench_income_lists --picture <stem> [w] [h]   both lists on the Qt backend in a w x h window:
//                                                 <stem>_tool01.png, <stem>_tool02.png
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "cases/income_master_sync.h"
#include "core/base/context.h"
#include "platform/dao/database.h"
#include "platform/dao/security.h"
#include "platform/forms/headless.h"
#include "platform/forms/qt/qt_ui.h"
#include "output/print_engine.h"
#include "platform/report/devices.h"
#include "platform/report/preview.h"
#include "print/income/SO_TOOL_01.h"
#include "print/income/SO_TOOL_02.h"
#include "store/creator.h"
#include "store/page_databases.h"
#include "store/registry.h"

namespace fs = std::filesystem;

namespace {

double since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

void prepareFolders(const fs::path& root) {
    auto& f = core::folders();
    f.ValuationRootFolder = root.string();
    f.ProgramFolder = (root / "program").string();
    f.RootFolder = f.ProgramFolder;
    f.MasterFolder = (root / "MST").string();
    for (const char* d : {"0007", "program", "MST"}) fs::create_directories(root / d);
    // File number 7 and the folder 0007 belong together, and file() builds its paths in that
    // folder too.
    core::openFile().CurrentFileNumber = 7;
    core::openFile().CurrentFileFolder = (root / "0007").string();
}

std::string file(const fs::path& root, const char* name) { return (root / "0007" / name).string(); }

// `lands` standard lands with survey sheet, income page adopting record (L, n), report prices; and
// `records` direct-method records of which the first `lands` are adopted.
void fixture(const fs::path& root, int records, int lands) {
    {
        dao::Database reg = SOU_SOUZO::CreateSO02Database(file(root, "SO_02.MDB"));
        dao::Database h1 = SOU_SOUZO::CreatePageDatabase("SO_H1", file(root, "SO_H1.MDB"));
        dao::Database p4 = SOU_SOUZO::CreatePageDatabase("SO_04", file(root, "SO_04.MDB"));
        dao::Database p6 = SOU_SOUZO::CreatePageDatabase("SO_06", file(root, "SO_06.MDB"));
        // One transaction per database spans the whole loop, so the inserts for the lands share
        // one commit per file.
        for (dao::Database* d : {&reg, &h1, &p4, &p6}) d->beginTrans();
        for (int n = 1; n <= lands; ++n) {
            const std::string land = "住-" + std::to_string(n);
            reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分) VALUES (?, ?, 1)", {double(n), land});
            reg.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, ?)", {land, "本町" + std::to_string(n)});
            reg.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, 200)", {land});
            h1.execute("INSERT INTO 主テーブル (標準地番号) VALUES (?)", {land});
            for (int v : {2, 7, 8, 9, 10, 11})
                h1.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {land, double(v), 10.0 * v});
            p4.execute("INSERT INTO 主テーブル (標準地番号, 算定方法) VALUES (?, 1)", {land});
            p4.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, 'L')", {land});
            // The 'L' above and this n together form the key of the adopted record: 住-5 points to
            // (L, 5), which the loop further down writes with 宅地番号 住-5.
            p4.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, ?)", {land, double(n)});
            p6.execute("INSERT INTO 主テーブル (標準地番号) VALUES (?)", {land});
            p6.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, 100000)", {land});
        }
        for (dao::Database* d : {&reg, &h1, &p4, &p6}) d->commitTrans();
    }
    const std::string master = file(root, "Qv_SO_S01.MDB");
    store::createDatabase(master, cases::directMethodLayout().database("Qv_SO_S01"));
    dao::Database db = dao::Database::open(master);
    db.beginTrans();
    for (int n = 1; n <= records; ++n) {
        cases::FlatCase c;
        c.key = {"L", double(n)};
        // The same four names as in c.fields below; a field added to one list belongs in the
        // other.
        std::vector<std::string> written = {"一般大規模区分", "宅地区分", "宅地番号", "構造２"};
        c.fields = {{"一般大規模区分", 0}, {"宅地区分", 1}, {"宅地番号", "住-" + std::to_string(n)}, {"構造２", "ＲＣ"}};
        // A full record: every stored value of the six pages.
        for (int p = 1; p <= 6; ++p)
            for (int v = 0; v <= 54; ++v) c.values[{double(p), double(v)}] = 10 + v;
        // Numbers run from 101 to 815 and so cannot meet the 0 to 54 above; 809 is r = 8, col = 9
        // and holds 9. A record gets 6 * 55 + 8 * 15 = 450 values, which makes 900,000 rows for
        // 2000 records.
        for (int r = 1; r <= 8; ++r)
            for (int col = 1; col <= 15; ++col) c.values[{3, double(r * 100 + col)}] = col;
        for (int v = 1; v <= 16; ++v) c.codes[{1, double(v)}] = v;
        cases::writeFlatCase(db, cases::directMethodLayout(), c, written);
    }
    db.commitTrans();
}

sqlite3* rawOpen(const std::string& path) {
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error and not a new empty database.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) throw std::runtime_error("open");
    const std::string key = dao::rawKeySpec();
    char head[16] = {};
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        (void)!std::fread(head, 1, sizeof head, f);
        std::fclose(f);
    }
    // A plain SQLite file starts with this 15-character text and a zero byte, an encrypted one
    // with other bytes, so the key is given to the latter alone. An unreadable file leaves head
    // zeroed and takes the key as well. SQLite has not read the database yet, so the key still
    // comes in time.
    if (std::string(head, 15) != "SQLite format 3") sqlite3_key(db, key.data(), int(key.size()));
    // Collations belong to a connection, so SQL that uses this name needs it registered here. It
    // compares bytes over the common length and then puts the shorter text first: "ab" comes
    // before "abc".
    sqlite3_create_collation(db, "JAPANESE", SQLITE_UTF8, nullptr, [](void*, int na, const void* a, int nb, const void* b) {
        const int n = std::memcmp(a, b, static_cast<std::size_t>(std::min(na, nb)));
        return n != 0 ? n : na - nb;
    });
    return db;
}

// Runs any single statement to its end; BEGIN, UPDATE and COMMIT go through here too and yield no
// rows. Texts are fetched so that their reading is part of the time. The result counts column
// values, not rows: 10 rows of 5 columns give 50.
long rawQuery(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    long n = 0;
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            if (sqlite3_column_type(s, c) == SQLITE_TEXT) (void)sqlite3_column_text(s, c);
            ++n;
        }
    sqlite3_finalize(s);
    return n;
}

int runTimings(int records, int lands) {
    const fs::path root = fs::temp_directory_path() / ("merovin-bench-income-lists-" + std::to_string(::getpid()));
    fs::create_directories(root);
    prepareFolders(root);
    fixture(root, records, lands);
    print::RegisterIncomeLists();
    forms::HeadlessUi ui;

    // SO_TOOL_02: the whole list on its first activation; beside it the raw query of the same rows.
    auto t = std::chrono::steady_clock::now();
    auto& list2 = ui.load<SO_TOOL_02>();
    // Stays -1 if the list does not report a first screen, which then shows in the printed times.
    double firstScreen = -1;
    int firstRows = 0;
    // Captures t by reference, so the time runs from the latest assignment to t. That is why t is
    // set right before the form is loaded.
    list2.onFirstScreen = [&](int rows) {
        firstScreen = since(t);
        firstRows = rows;
    };
    list2.Show();
    // Both numbers are copied here because the second opening overwrites firstScreen.
    const double tool02First = since(t), firstScreenFirst = firstScreen;
    list2.Unload();
    // Opened again: the list's own file and the master's sort indexes now exist, as on every
    // opening after the first. The master touched so that no pooled connection keeps its pages.
    fs::last_write_time(file(root, "Qv_SO_S01.MDB"), fs::file_time_type::clock::now());
    t = std::chrono::steady_clock::now();
    auto& again = ui.load<SO_TOOL_02>();
    again.onFirstScreen = [&](int rows) {
        firstScreen = since(t);
        firstRows = rows;
    };
    again.Show();
    const double tool02 = since(t);
    const int rows = again.vaSpread1.MaxRows();
    again.Unload();
    t = std::chrono::steady_clock::now();
    {
        sqlite3* db = rawOpen(file(root, "Qv_SO_S01.MDB"));
        rawQuery(db, "SELECT 管理１, 管理２, 宅地番号, 構造１, 構造２ FROM 直接法１");
        // These conditions name 21 values per record, and the query on 直接法３ adds one. They are the
        // same 22 as in kValues below, so a change to one needs the other. Over 2000 records this
        // query returns 42,000 rows.
        rawQuery(db, "SELECT 管理１, 管理２, 頁番号, 値番号, 値 FROM 直接法２ WHERE (頁番号 = 1 AND 値番号 IN (3, 4, 5, 8, 9, 10, 11, 13, 16, 17, 22)) "
                     "OR (頁番号 = 2 AND 値番号 = 43) OR (頁番号 = 3 AND 値番号 IN (11, 809)) OR (頁番号 = 4 AND 値番号 IN (0, 4, 8)) "
                     "OR (頁番号 = 5 AND 値番号 IN (22, 24)) OR (頁番号 = 6 AND 値番号 IN (9, 10))");
        rawQuery(db, "SELECT 管理１, 管理２, 頁番号, 値番号, 値 FROM 直接法３ WHERE 頁番号 = 1 AND 値番号 = 3");
        sqlite3_close_v2(db);
    }
    const double raw02 = since(t);
    // The same values read the way the list reads them: one indexed join per value.
    t = std::chrono::steady_clock::now();
    {
        sqlite3* db = rawOpen(file(root, "Qv_SO_S01.MDB"));
        // An entry holds the table (2 for 直接法２, 3 for 直接法３), the page number and the value number.
        static const int kValues[][3] = {{2, 1, 3},  {2, 1, 4},  {2, 1, 5},  {3, 1, 3},  {2, 1, 17}, {2, 1, 13}, {2, 3, 809}, {2, 1, 8},
                                         {2, 1, 9},  {2, 1, 10}, {2, 1, 11}, {2, 1, 16}, {2, 1, 22}, {2, 3, 11},  {2, 5, 22},  {2, 2, 43},
                                         {2, 5, 24}, {2, 4, 0},  {2, 4, 4},  {2, 4, 8},  {2, 6, 9},  {2, 6, 10}};
        std::string cols, joins;
        int i = 0;
        for (const auto& v : kValues) {
            const std::string a = "v" + std::to_string(i++);
            cols += ", " + a + ".値";
            // One join per value under aliases v0, v1 and so on; {2, 1, 3} joins 直接法２ as v0 on
            // page 1, value 3. LEFT JOIN keeps a record that lacks a value. With m this makes 23
            // tables, below SQLite's limit of 64 in a join.
            joins += std::string(" LEFT JOIN ") + (v[0] == 2 ? "直接法２ " : "直接法３ ") + a + " ON " + a + ".管理１ = m.管理１ AND " + a +
                     ".管理２ = m.管理２ AND " + a + ".頁番号 = " + std::to_string(v[1]) + " AND " + a + ".値番号 = " + std::to_string(v[2]);
        }
        rawQuery(db, "SELECT m.管理１, m.管理２, m.宅地番号, m.構造１, m.構造２" + cols + " FROM 直接法１ m" + joins);
        sqlite3_close_v2(db);
    }
    const double rawJoin02 = since(t);
    // Where the list's time goes.
    auto& parts = ui.load<SO_TOOL_02>();
    t = std::chrono::steady_clock::now();
    parts.LOAD_DATA();
    const double loadData = since(t);
    t = std::chrono::steady_clock::now();
    parts.SO_TOOL_02_LOAD(0);
    const double applySaved = since(t);
    parts.Unload();

    // SO_TOOL_01: registry, sheets, sync of every adopted record, pages; beside it the raw reads of
    // the same rows and the raw write of the list's rows and of each record's synchronised rows.
    t = std::chrono::steady_clock::now();
    auto& list1 = ui.load<SO_TOOL_01>();
    list1.Show();
    list1.Unload();
    const double tool01 = since(t);
    t = std::chrono::steady_clock::now();
    {
        sqlite3* reg = rawOpen(file(root, "SO_02.MDB"));
        rawQuery(reg, "SELECT * FROM 主テーブル WHERE 宅地区分 IN (1, 2, 3) ORDER BY 整理番号");
        rawQuery(reg, "SELECT * FROM 文字テーブル");
        rawQuery(reg, "SELECT * FROM 実数テーブル");
        sqlite3_close_v2(reg);
        for (const char* page : {"SO_H1.MDB", "SO_04.MDB", "SO_06.MDB"}) {
            sqlite3* db = rawOpen(file(root, page));
            rawQuery(db, "SELECT * FROM 主テーブル");
            rawQuery(db, "SELECT * FROM 実数テーブル");
            rawQuery(db, "SELECT * FROM 文字テーブル");
            sqlite3_close_v2(db);
        }
        sqlite3* m = rawOpen(file(root, "Qv_SO_S01.MDB"));
        // One transaction for the lands together, so the updates share a commit. Setting a column
        // to itself writes the rows without changing their content, which leaves the records as
        // they were for the sync timings below.
        rawQuery(m, "BEGIN");
        for (int n = 1; n <= lands; ++n) {
            const std::string k = " WHERE 管理１ = 'L' AND 管理２ = " + std::to_string(n);
            rawQuery(m, "SELECT * FROM 直接法１" + k);
            rawQuery(m, "SELECT * FROM 直接法２" + k);
            rawQuery(m, "UPDATE 直接法２ SET 値 = 値" + k + " AND 頁番号 = 1");
            rawQuery(m, "UPDATE 直接法１ SET 用途地域 = 用途地域" + k);
        }
        rawQuery(m, "COMMIT");
        sqlite3_close_v2(m);
        // The fixture does not make this file and rawOpen does not create one, so this part has to
        // come after SO_TOOL_01 has been opened.
        sqlite3* tool = rawOpen(file(root, "SO_TOOL_01.MDB"));
        rawQuery(tool, "BEGIN");
        for (int n = 1; n <= lands; ++n) {
            rawQuery(tool, "SELECT * FROM 実数テーブル WHERE 標準地番号 = '住-" + std::to_string(n) + "'");
            rawQuery(tool, "UPDATE 実数テーブル SET 値 = 値 WHERE 標準地番号 = '住-" + std::to_string(n) + "'");
            rawQuery(tool, "UPDATE メモテーブル SET 値 = 値 WHERE 標準地番号 = '住-" + std::to_string(n) + "'");
        }
        rawQuery(tool, "COMMIT");
        sqlite3_close_v2(tool);
    }
    const double raw01 = since(t);
    // Where the list's time goes: the synchronisation of the adopted records alone.
    t = std::chrono::steady_clock::now();
    for (int n = 1; n <= lands; ++n) SO_KEISAN::SyncChokusetsuFromH1("住-" + std::to_string(n));
    const double sync = since(t);
    t = std::chrono::steady_clock::now();
    {
        // The block ends the run object inside the measured time, so work done in its destructor
        // counts too. Both passes go over the same lands, and the first has already synchronised
        // them when this one starts.
        SO_KEISAN::ChokusetsuSyncRun run;
        for (int n = 1; n <= lands; ++n) run.FromSheet(1, "住-" + std::to_string(n));
    }
    const double syncRun = since(t);
    fs::remove_all(root);
    std::printf("SO_TOOL_02 over %d records: first screen (%d rows) %.3f s, whole list shown %.3f s\n", rows, firstRows,
                firstScreen, tool02);
    std::printf("  first opening of the file (its list file and the master's sort indexes made): first screen %.3f s, whole list %.3f s\n",
                firstScreenFirst, tool02First);
    std::printf("  raw query of the same 直接法１/２/３ rows   %.3f s   (ratio %.2f)\n", raw02, tool02 / raw02);
    std::printf("  raw indexed join of the same values     %.3f s   (ratio %.2f)\n", rawJoin02, tool02 / rawJoin02);
    std::printf("  of which: rows read and sorted %.3f s, kept values, ratios and ticks %.3f s\n", loadData, applySaved);
    std::printf("SO_TOOL_01 over %d lands, sync included: opened and closed %.3f s\n", lands, tool01);
    std::printf("  raw reads and writes of the same rows   %.3f s   (ratio %.2f)\n", raw01, tool01 / raw01);
    std::printf("  the survey-sheet sync of the %d records alone: %.3f s land by land, %.3f s as one run\n", lands, sync,
                syncRun);
    return 0;
}

int takePictures(int argc, char** argv, const std::string& stem, int width, int height) {
    QApplication app(argc, argv);
    forms::setProgramTitle("Merovin");
    const fs::path root = fs::temp_directory_path() / ("merovin-income-lists-picture-" + std::to_string(::getpid()));
    fs::create_directories(root);
    prepareFolders(root);
    fixture(root, 12, 12);
    QMainWindow frame;
    auto* mdi = new QMdiArea(&frame);
    frame.setCentralWidget(mdi);
    frame.setGeometry(0, 0, width, height);
    auto& qtUi = forms::qt::installQtUi(mdi);
    frame.show();
    SO_TOOL_01 list1;
    SO_TOOL_02 list2;
    // Shows a form and saves its picture. As an MDI child it is maximized and the whole frame is
    // grabbed; as a window of its own it gets the requested size and is grabbed alone. Events are
    // processed after each change, so that layout and painting are done before the grab.
    auto shoot = [&](forms::Form& f, const std::string& name) {
        f.Load();
        f.Show();
        QApplication::processEvents();
        if (QWidget* w = qtUi.windowOf(f)) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->showMaximized();
            else if (w->isWindow()) w->setGeometry(0, 0, width, height);
            QApplication::processEvents();
            (w->isWindow() ? w : static_cast<QWidget*>(&frame))->grab().save(QString::fromStdString(stem + name));
            std::printf("picture: %s%s\n", stem.c_str(), name.c_str());
        }
    };
    // The printed lists: every land marked, the preview written to a PDF.
    fs::create_directories(root / "program" / "Cor_V8");
    // The print forms are found from the program's own path: its folder, then two levels up, then
    // data/Cor_V8. For /src/build/bench/tool that is /src/data/Cor_V8. argv[0] must therefore be a
    // real path to the program; canonical() and copy_file() throw when something is missing, and
    // main() reports it.
    for (const char* t : {"Tool-01.crf", "Tool-02.crf"})
        fs::copy_file(fs::canonical(argv[0]).parent_path().parent_path().parent_path() / "data/Cor_V8" / t,
                      root / "program" / "Cor_V8" / t);
    std::string pdf;
    // Stands in for the preview window and writes the pages to a PDF. It reads `pdf` when a
    // preview is asked for, so the name has to be set before the ID_プレビュー command.
    MduPrint_V7::SetPreviewWindow([&](report::PreviewDocument& pv, int) {
        pv.printRange(1, pv.pageCount(), 1, [&] { return report::makePdfDevice(pdf, 0); });
        std::printf("printed: %s\n", pdf.c_str());
    });
    // Runs once app.exec() has started the event loop. The lists are handled one after the other,
    // and the folder is removed after both are unloaded. exit(0) then ends the loop, so app.exec()
    // returns 0.
    QTimer::singleShot(300, [&] {
        shoot(list1, "_tool01.png");
        pdf = stem + "_tool01.pdf";
        list1.RunToolCommand("ID_全ON");
        list1.RunToolCommand("ID_プレビュー");
        list1.Unload();
        shoot(list2, "_tool02.png");
        pdf = stem + "_tool02.pdf";
        list2.SSOption1[0].setValue(true);
        list2.RunToolCommand("ID_全印On");
        list2.RunToolCommand("ID_プレビュー");
        list2.Unload();
        fs::remove_all(root);
        QCoreApplication::exit(0);
    });
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    // Errors from the database helpers and the file system arrive here as exceptions and turn into
    // a message and exit code 1.
    try {
        if (argc > 2 && std::string(argv[1]) == "--picture")
            return takePictures(argc, argv, argv[2], argc > 3 ? std::atoi(argv[3]) : 1366, argc > 4 ? std::atoi(argv[4]) : 768);
        return runTimings(argc > 1 ? std::atoi(argv[1]) : 2000, argc > 2 ? std::atoi(argv[2]) : 300);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_income_lists: %s\n", e.what());
        return 1;
    }
}
