// bench_tables: a comparison table of 100 grades (100 titles, 10,000 matrix cells) saved from and
// loaded into the editor (T_sisan::SaveHjn / LoadHjn on the headless forms backend), and the same as
// whole-table values (WriteHjnTable / ReadHjnTable); beside them, in the same run and on the same
// encrypted file, the raw SQLCipher C API writing the same 10,100 rows in one transaction (prepared
// INSERT OR REPLACE) and reading them back (one SELECT per table).
//
//   bench_tables [repeats]
//   bench_tables --picture <folder>    the editor, list, graph and dialogs on the Qt backend as PNG
//                                      (run under xvfb-run -s "-screen 0 1366x768x24")
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <unistd.h>

#include <QApplication>
#include <QMdiArea>
#include <QTimer>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/base/context.h"
#include "platform/dao/security.h"
#include "platform/forms/headless.h"
#include "platform/forms/qt/qt_ui.h"
#include "tables/SO_HJN_0.h"
#include "tables/SO_HJN_2.h"
#include "tables/SO_HJN_G.h"
#include "tables/SO_HJN_P01.h"
#include "tables/SO_YOUTOHJN.h"
#include "support/bench_support.h"
#include "tables/SO_HJN_1.h"
#include "tables/hjn_store.h"

namespace fs = std::filesystem;

namespace {

// Gives 100 title rows and 100 x 100 cells, 10,100 rows for each write. The spot check at the end
// of main names row 100 and column 102 literally and must change with it.
constexpr int kGrades = 100;

// Title i is i * 50, so "50" to "5000", and its differential i * 0.5. The rate from i to j is (j -
// i) * 0.5: 49.5 for (1, 100), -49.5 for (100, 1) and 0 on the diagonal. resize comes first
// because the loops assign to existing places.
T_sisan::HjnTable hundredGrades() {
    T_sisan::HjnTable t;
    t.key = {"住宅地", "標準", "街路条件", "道路幅員", 1, 1};
    t.category = 2;
    t.digits = 2;
    t.rounding = 1;
    t.resize(kGrades);
    for (int i = 1; i <= kGrades; ++i) {
        t.titles[i - 1] = std::to_string(i * 50);
        t.differentials[i - 1] = i * 0.5;
        for (int j = 1; j <= kGrades; ++j) t.setRate(i, j, (j - i) * 0.5);
    }
    return t;
}

// Opens a new connection at each call and leaves the closing to the caller, so the raw timings
// include opening and keying the file. The file must already exist, as the flags do not ask for it
// to be created.
sqlite3* openRaw(const std::string& path) {
    sqlite3* db = nullptr;
    bench::check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    const std::string key = dao::rawKeySpec();
    // The key goes in before any statement, since the first read of the file needs it.
    sqlite3_key(db, key.data(), int(key.size()));
    // The text keys carry the layer's Japanese collation; a byte order stands in for it here.
    sqlite3_create_collation(db, "JAPANESE", SQLITE_UTF8, nullptr, [](void*, int na, const void* a, int nb, const void* b) {
        // Compares the shared length first and lets the shorter text come first on a tie, so two
        // texts are equal only when all their bytes are.
        const int n = std::memcmp(a, b, static_cast<std::size_t>(std::min(na, nb)));
        return n != 0 ? n : na - nb;
    });
    // This setting belongs to the connection and is not kept in the file, so it is made at every
    // opening.
    bench::exec(db, "PRAGMA synchronous=NORMAL");
    return db;
}

void rawWrite(const std::string& path, const T_sisan::HjnTable& t) {
    sqlite3* db = openRaw(path);
    // One transaction holds all 10,100 inserts, so the cost of committing is paid once and not per
    // row.
    bench::exec(db, "BEGIN");
    {
        // OR REPLACE lets a round write over rows that collide with it on a unique key, where a
        // plain INSERT would fail. The statements sit in their own block because sqlite3_close
        // refuses to close a connection that still has unfinalised ones.
        bench::Stmt titles(db, "INSERT OR REPLACE INTO 見出しテーブル (用途区域, 比準表名, 条件, 項目名, 行番号, 行タイトル, 格差) "
                               "VALUES (?,?,?,?,?,?,?)");
        bench::Stmt cells(db, "INSERT OR REPLACE INTO 格差テーブル (用途区域, 比準表名, 条件, 項目名, 行番号, 列番号, 行タイトル, "
                              "列タイトル, 格差率) VALUES (?,?,?,?,?,?,?,?,?)");
        for (int i = 1; i <= kGrades; ++i) {
            titles.text(1, t.key.zone);
            titles.text(2, t.key.setName);
            titles.text(3, t.key.condition);
            titles.text(4, t.key.item);
            titles.number(5, i);
            titles.text(6, t.titles[i - 1]);
            titles.number(7, t.differentials[i - 1]);
            titles.run();
            for (int j = 1; j <= kGrades; ++j) {
                cells.text(1, t.key.zone);
                cells.text(2, t.key.setName);
                cells.text(3, t.key.condition);
                cells.text(4, t.key.item);
                cells.number(5, i);
                // Grade j is stored under column j + 2, so the grades take columns 3 to 102. The
                // editor's grid uses the same shift, which is why main looks in column 102 for
                // grade 100.
                cells.number(6, j + 2);
                cells.text(7, t.titles[i - 1]);
                cells.text(8, t.titles[j - 1]);
                // The rate is dereferenced without a test, so the table passed in must have every
                // cell set, as hundredGrades does.
                cells.number(9, *t.rate(i, j));
                cells.run();
            }
        }
    }
    bench::exec(db, "COMMIT");
    sqlite3_close(db);
}

// Returns the sum of all differentials and rates, which also shows that rows were read. For
// hundredGrades the differentials add up to 0.5 * 5050 = 2525 and the rates cancel out in pairs,
// so the result is 2525; with no rows it is 0.
double rawRead(const std::string& path, const T_sisan::HjnTable& t) {
    sqlite3* db = openRaw(path);
    double sum = 0;
    // Both queries put the value in their second column and take the same four key texts, so one
    // loop serves them. Each statement is finalised at the end of its turn, before the connection
    // is closed.
    for (const char* sql : {"SELECT 行番号, 格差 FROM 見出しテーブル WHERE 用途区域=? AND 比準表名=? AND 条件=? AND 項目名=?",
                            "SELECT 行番号, 格差率 FROM 格差テーブル WHERE 用途区域=? AND 比準表名=? AND 条件=? AND 項目名=?"}) {
        bench::Stmt s(db, sql);
        s.text(1, t.key.zone);
        s.text(2, t.key.setName);
        s.text(3, t.key.condition);
        s.text(4, t.key.item);
        while (sqlite3_step(s.s) == SQLITE_ROW) sum += sqlite3_column_double(s.s, 1);
    }
    sqlite3_close(db);
    return sum;
}

int pictures(int argc, char** argv, const std::string& folder) {
    QApplication app(argc, argv);
    const fs::path root = fs::temp_directory_path() / ("bench_tables_pic_" + std::to_string(::getpid()));
    fs::create_directories(root);
    // The file folder is set before HjnPath is first asked for the place of the tables.
    core::openFile().CurrentFileFolder = root.string() + "/";
    auto& qt = forms::qt::installQtUi();
    // A numeric table of 25 grades, and a few more for the list.
    T_sisan::HjnTable t;
    t.key = {"住宅地", "標準", "街路条件", "道路幅員", 1, 1};
    t.category = 2;
    t.digits = 2;
    t.resize(25);
    for (int i = 1; i <= 25; ++i) {
        t.titles[i - 1] = std::to_string(i * 2);
        t.differentials[i - 1] = (i - 1) * 1.5;
        for (int j = 1; j <= 25; ++j) t.setRate(i, j, (j - i) * 1.5);
    }
    T_sisan::WriteHjnTable(T_sisan::HjnPath(), t);
    // The extra tables differ from the first only in the item of their key, which is enough to
    // make them separate entries.
    for (const char* item : {"歩道（接面）", "車道", "舗装の有無"}) {
        T_sisan::HjnTable o = t;
        o.key.item = item;
        T_sisan::WriteHjnTable(T_sisan::HjnPath(), o);
    }
    // The forms are static and the process leaves through _Exit, so their destructors never run
    // after the Qt application has gone.
    static SO_HJN_1 editor;
    editor.Load();
    editor.setCaption("比準表作成 [" + core::openFile().CurrentFileFolder + "]");
    T_sisan::TableToEditor(editor, t);
    editor.Set_Midasi(0);
    tables::hjnState().CurrentHjnKey = t.key;
    editor.Show();
    // Pending events are handled first so that the form is painted before it is captured. A
    // capture that yields no size is reported as "none".
    auto shot = [&](forms::Form& f, const std::string& name) {
        QApplication::processEvents();
        const auto size = qt.captureForm(f, folder + "/" + name + ".png");
        std::printf("%s: %s\n", name.c_str(), size ? (std::to_string(size->width) + "x" + std::to_string(size->height)).c_str() : "none");
    };
    static SO_HJN_0 list(editor);
    static SO_HJN_G graph(editor);
    static SO_YOUTOHJN names;
    static SO_HJN_2 titles(editor);
    // Empty at first, because this dialog is built on the list only once the list has been loaded
    // and shown.
    static std::unique_ptr<SO_HJN_P01> print;
    // The timers are nested so that the steps run strictly in turn: each one captures what the
    // step before it showed, opens or focuses the next thing and waits for it to be drawn. The
    // references they capture stay valid while app.exec() runs.
    QTimer::singleShot(600, [&] {
        shot(editor, "editor");
        editor.ImNumber1[0].focus();
        QTimer::singleShot(400, [&] {
            shot(editor, "editor_zone_list");
            editor.ImText1[2].focus();
            QTimer::singleShot(400, [&] {
                shot(editor, "editor_item_list");
                list.Load();
                list.setCaption("データ一覧 [" + core::openFile().CurrentFileFolder + "]");
                list.DATA_LOAD(true);
                list.vaSpread1.SetText(1, 2, "1");
                list.Show();
                QTimer::singleShot(500, [&] {
                    shot(list, "list");
                    print = std::make_unique<SO_HJN_P01>(list);
                    print->Load();
                    print->Show();
                    QTimer::singleShot(400, [&] {
                        shot(*print, "print_dialog");
                        // The dialog is unloaded before the list it was built on.
                        print->Unload();
                        list.Unload();
                        graph.Load();
                        graph.Show();
                        graph.Graph_Disply();
                        QTimer::singleShot(500, [&] {
                            shot(graph, "graph");
                            graph.Unload();
                            names.Load();
                            names.Show();
                            QTimer::singleShot(400, [&] {
                                shot(names, "names");
                                names.Unload();
                                titles.Load();
                                titles.Show();
                                QTimer::singleShot(400, [&] {
                                    shot(titles, "row_titles");
                                    app.quit();
                                });
                            });
                        });
                    });
                });
            });
        });
    });
    app.exec();
    // The folder is removed here because nothing runs after _Exit, destructors included.
    fs::remove_all(root);
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--picture") return pictures(argc, argv, argv[2]);
    const int repeats = argc > 1 ? std::atoi(argv[1]) : 20;
    const fs::path root = fs::temp_directory_path() / ("bench_tables_" + std::to_string(::getpid()));
    fs::create_directories(root);
    core::openFile().CurrentFileFolder = root.string() + "/";
    const std::string path = T_sisan::HjnPath();
    const T_sisan::HjnTable table = hundredGrades();
    // The first write happens before the timing: the raw side opens only an existing file, and
    // every timed write then works on a file that already holds the table.
    T_sisan::WriteHjnTable(path, table);

    forms::HeadlessUi ui;
    SO_HJN_1 editor;
    editor.Load();
    T_sisan::TableToEditor(editor, table);
    auto& st = tables::hjnState();
    // SaveHjn and LoadHjn are handed only the editor, so the table's key is placed in the shared
    // state before the loop and cleared again before the editor is unloaded.
    st.CurrentHjnKey = table.key;

    double save = 0, saveCpu = 0, load = 0, loadCpu = 0, write = 0, read = 0, rawW = 0, rawWCpu = 0, rawR = 0,
           rawRCpu = 0;
    for (int i = 0; i < repeats; ++i) {
        {
            bench::Stopwatch w;
            T_sisan::SaveHjn(&editor);
            save += w.seconds();
            saveCpu += w.cpuSeconds();
        }
        {
            // The flag is raised only around LoadHjn and lowered again before the next round
            // reaches SaveHjn. Both changes lie outside the stopwatch.
            st.HjnSkipSave = 1;
            bench::Stopwatch w;
            T_sisan::LoadHjn(&editor);
            load += w.seconds();
            loadCpu += w.cpuSeconds();
            st.HjnSkipSave = 0;
        }
        {
            bench::Stopwatch w;
            T_sisan::WriteHjnTable(path, table);
            write += w.seconds();
        }
        {
            bench::Stopwatch w;
            if (!T_sisan::ReadHjnTable(path, table.key)) return 1;
            read += w.seconds();
        }
        {
            bench::Stopwatch w;
            rawWrite(path, table);
            rawW += w.seconds();
            rawWCpu += w.cpuSeconds();
        }
        {
            bench::Stopwatch w;
            // A sum of 0 would mean that nothing was read, as the full table gives 2525; the run
            // then ends without printing figures.
            if (rawRead(path, table) == 0) return 1;
            rawR += w.seconds();
            rawRCpu += w.cpuSeconds();
        }
    }
    // Looks at the far corner of the grid after the last round. Column 1 of row 100 must show
    // title 100, 100 * 50 = 5000, and column 102 the rate of grade 100 against itself, which is 0.
    // A table cut short in either direction fails here.
    if (editor.SS1.GetText(1, 100) != "5000" || editor.SS1.GetText(102, 100) != "0.0") {
        std::fprintf(stderr, "the table did not load whole: %s / %s\n", editor.SS1.GetText(1, 100).c_str(),
                     editor.SS1.GetText(102, 100).c_str());
        return 1;
    }
    st.CurrentHjnKey = {};
    editor.Unload();
    fs::remove_all(root);
    const double n = repeats;
    std::printf("comparison table of %d grades (%d rows), %d repeats (milliseconds, wall / processor)\n", kGrades,
                kGrades + kGrades * kGrades, repeats);
    std::printf("  SaveHjn (editor -> file)      %8.2f / %8.2f\n", 1000 * save / n, 1000 * saveCpu / n);
    std::printf("  LoadHjn (file -> editor)      %8.2f / %8.2f\n", 1000 * load / n, 1000 * loadCpu / n);
    std::printf("  WriteHjnTable / ReadHjnTable  %8.2f / %8.2f (wall)\n", 1000 * write / n, 1000 * read / n);
    std::printf("  raw write, one transaction    %8.2f / %8.2f\n", 1000 * rawW / n, 1000 * rawWCpu / n);
    std::printf("  raw read                      %8.2f / %8.2f\n", 1000 * rawR / n, 1000 * rawRCpu / n);
    // The loads and saves are compared with raw work on the same rows of the same file, and the
    // sums divide directly because every side ran the same number of rounds.
    std::printf("  SaveHjn / raw write: %.2fx wall, %.2fx processor; LoadHjn / raw read: %.2fx wall, %.2fx processor\n",
                save / rawW, saveCpu / rawWCpu, load / rawR, loadCpu / rawRCpu);
    return 0;
}
