// bench_tables_copy: the bulk copy (一括コピー) of 50 comparison tables of 100 grades (50 x 10,101 =
// 505,050 rows) from the table list to another set name, through the window on the headless forms
// backend; beside it, in the same run and on the same encrypted file, the raw SQLCipher C API copying
// the same rows with three INSERT ... SELECT statements in one transaction.
//
//   bench_tables_copy [repeats]
//   bench_tables_copy --picture <folder>   the format editor, its list and the bulk copy on the Qt
//                                          backend as PNG (run under xvfb-run)
// Before the Qt headers: their "slots" keyword would clash with the factor table.
#include "store/factor_items.h"

// Times one bulk copy done two ways on the same rows: main writes the 標準 tables, drives the list
// and copy windows to produce 写し, then has rawCopy produce 生. Each round counts both sets and
// deletes them, so every round starts from the same source rows. A separate picture path stages
// the windows under a Qt event loop and saves them instead of timing anything. The define has to
// precede the SQLCipher header, which declares sqlite3_key only when the codec is switched on.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <unistd.h>

#include <QApplication>
#include <QMdiArea>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/base/context.h"
#include "platform/dao/database.h"
#include "platform/dao/security.h"
#include "platform/forms/headless.h"
#include "platform/forms/qt/qt_ui.h"
#include "support/bench_support.h"
#include "tables/SO_HJN_0.h"
#include "tables/SO_HJN_1.h"
#include "tables/SO_HJN_3.h"
#include "tables/SO_YOU_0.h"
#include "tables/SO_YOU_4.h"
#include "tables/hjn_store.h"
#include "tables/you4_store.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTables = 50;
constexpr int kGrades = 100;

// Only the item name depends on n, so the tables get distinct keys within one zone and set. The
// rates are antisymmetric around a zero diagonal: row 1, column 100 gives (100 - 1) * 0.5 = 49.5,
// and row 100, column 1 gives -49.5.
T_sisan::HjnTable benchTable(int n) {
    T_sisan::HjnTable t;
    t.key = {"住宅地", "標準", "街路条件", "項目" + std::to_string(n), 1, 1};
    t.category = 2;
    // Sizing comes before the loop, which writes titles and differentials by index.
    t.resize(kGrades);
    for (int i = 1; i <= kGrades; ++i) {
        t.titles[i - 1] = std::to_string(i * 50);
        t.differentials[i - 1] = i * 0.5;
        for (int j = 1; j <= kGrades; ++j) t.setRate(i, j, (j - i) * 0.5);
    }
    return t;
}

sqlite3* openRaw(const std::string& path) {
    sqlite3* db = nullptr;
    bench::check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    const std::string key = dao::rawKeySpec();
    // The key must be given before the first statement touches the file, since SQLCipher needs it
    // to decrypt the pages.
    sqlite3_key(db, key.data(), int(key.size()));
    // Collations belong to a connection, so this one registers its own. Bytes are compared first
    // and a tie goes to the shorter text: "ab" against "abc" ties over two bytes, then 2 - 3 = -1
    // puts "ab" first.
    sqlite3_create_collation(db, "JAPANESE", SQLITE_UTF8, nullptr, [](void*, int na, const void* a, int nb, const void* b) {
        const int n = std::memcmp(a, b, static_cast<std::size_t>(std::min(na, nb)));
        return n != 0 ? n : na - nb;
    });
    bench::exec(db, "PRAGMA synchronous=NORMAL");
    return db;
}

void rawCopy(const std::string& path) {
    sqlite3* db = openRaw(path);
    bench::exec(db, "BEGIN");
    // No column list here, so the twelve selected values must follow the table's column order,
    // with '生' standing in the place of 比準表名. The new rows carry that name and so never match the
    // WHERE that feeds the copy.
    bench::exec(db, "INSERT OR REPLACE INTO 主テーブル SELECT 用途区域, 用途区域番号, '生', 条件番号, 条件, 項目名, カテゴリー, "
                    "表示桁数, 端数処理, 見出最大行数, 格差最大行数, 格差最大列数 FROM 主テーブル WHERE 比準表名='標準'");
    bench::exec(db, "INSERT OR REPLACE INTO 見出しテーブル (用途区域, 比準表名, 条件, 項目名, 行番号, 行タイトル, 格差) "
                    "SELECT 用途区域, '生', 条件, 項目名, 行番号, 行タイトル, 格差 FROM 見出しテーブル WHERE 比準表名='標準'");
    bench::exec(db, "INSERT OR REPLACE INTO 格差テーブル (用途区域, 比準表名, 条件, 項目名, 行番号, 列番号, 行タイトル, 列タイトル, "
                    "格差率) SELECT 用途区域, '生', 条件, 項目名, 行番号, 列番号, 行タイトル, 列タイトル, 格差率 FROM 格差テーブル "
                    "WHERE 比準表名='標準'");
    bench::exec(db, "COMMIT");
    sqlite3_close(db);
}

void dropSet(const std::string& path, const std::string& set) {
    dao::Database db = dao::Database::open(path);
    // Table names cannot be bound as parameters, so they come from this fixed list; the set name
    // is bound.
    for (const char* t : {"主テーブル", "見出しテーブル", "格差テーブル"})
        db.execute(std::string("DELETE FROM ") + t + " WHERE 比準表名=?", {set});
}

// Adds up the set's rows over all three tables, so a set missing from one of them shows as a lower
// total.
long long countSet(const std::string& path, const std::string& set) {
    dao::Database db = dao::Database::open(path);
    long long n = 0;
    for (const char* t : {"主テーブル", "見出しテーブル", "格差テーブル"}) {
        auto rs = db.openRecordset(std::string("SELECT COUNT(*) AS n FROM ") + t + " WHERE 比準表名=?", {set});
        n += static_cast<long long>(rs["n"].toDouble());
    }
    return n;
}

int pictures(int argc, char** argv, const std::string& folder) {
    QApplication app(argc, argv);
    const fs::path root = fs::temp_directory_path() / ("bench_tables_copy_pic_" + std::to_string(::getpid()));
    fs::create_directories(root / "Kihon");
    auto& o = core::openFile();
    o.CurrentFileFolder = root.string() + "/";
    o.BaseDataFolder = (root / "Kihon").string() + "/";
    auto& qt = forms::qt::installQtUi();
    for (const char* item : {"道路幅員", "道路の種別"}) {
        T_sisan::HjnTable t = benchTable(1);
        t.key.item = item;
        // Cuts the 100-grade table down to 3 grades for the pictures.
        t.resize(3);
        T_sisan::WriteHjnTable(T_sisan::HjnPath(), t);
    }
    T_sisan::CreateYou4Database("SO_YOU", 0, T_sisan::You4Path());
    static SO_YOU_4 editor;
    editor.Load();
    editor.setCaption("地域格差　　比準項目 [" + o.CurrentFileFolder + "]");
    editor.ImText1[0].setText("住宅地");
    editor.ImNumber1[0].setValue(1);
    editor.ImText1[3].setText("標準");
    tables::you4State().CurrentYou4Key = {"住宅地", "標準", 1};
    editor.SetDefault();
    editor.SS1[1].SetText(3, 3, "道路幅員");
    editor.SS1[1].SetText(4, 3, "リニア");
    editor.MarkExpertItems();
    T_sisan::SaveYou4(&editor);
    for (const char* zone : {"商業地", "工業地"}) {
        // The dereference relies on SaveYou4 just above having stored this zone and set; the
        // copies differ from it only in zone.
        auto f = *T_sisan::ReadYou4Format(T_sisan::You4Path(), "住宅地", "標準");
        f.zone = zone;
        T_sisan::WriteYou4Format(T_sisan::You4Path(), f);
    }
    editor.Show();
    auto shot = [&](forms::Form& f, const std::string& name) {
        // Pending paint and layout events are handled first, so that the capture shows the form's
        // current state.
        QApplication::processEvents();
        const auto size = qt.captureForm(f, folder + "/" + name + ".png");
        std::printf("%s: %s\n", name.c_str(), size ? (std::to_string(size->width) + "x" + std::to_string(size->height)).c_str() : "none");
    };
    static SO_YOU_0 list;
    static SO_HJN_3 copy;
    // The timers are nested so that each step starts only after the previous picture is taken, and
    // the delays give the event loop time to draw. The captures by reference stay valid because
    // app.exec() keeps this function's frame alive until quit.
    QTimer::singleShot(600, [&] {
        shot(editor, "you4_editor");
        editor.ImNumber1[0].focus();
        QTimer::singleShot(400, [&] {
            shot(editor, "you4_zone_list");
            editor.SS1[1].setFocus();
            tables::you4State().ListCallerForm = &editor;
            list.Load();
            list.setCaption("データ一覧 [" + core::openFile().CurrentFileFolder + "]");
            list.FillNameCombo();
            list.DATA_LOAD(true);
            list.vaSpread1.SetText(1, 2, "1");
            list.Show();
            QTimer::singleShot(500, [&] {
                shot(list, "you4_list");
                copy.Load();
                copy.setCaption("一括コピー [" + core::openFile().CurrentFileFolder + "]");
                copy.Label1[67].setVisible(false);
                copy.ImNumber1[0].setVisible(false);
                copy.ImText1[0].setVisible(false);
                // The progress text is set by hand to show the window in mid-copy; its copy button
                // is never clicked here.
                copy.Text1.setCaption("「住宅地－標準」を「住宅地－写し」へｺﾋﾟｰ中．．．");
                copy.Show();
                QTimer::singleShot(400, [&] {
                    shot(copy, "bulk_copy");
                    app.quit();
                });
            });
        });
    });
    app.exec();
    fs::remove_all(root);
    // Leaves without running destructors: the static forms would otherwise be destroyed after the
    // local QApplication had gone.
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--picture") return pictures(argc, argv, argv[2]);
    const int repeats = argc > 1 ? std::atoi(argv[1]) : 3;
    const fs::path root = fs::temp_directory_path() / ("bench_tables_copy_" + std::to_string(::getpid()));
    fs::create_directories(root);
    core::openFile().CurrentFileFolder = root.string() + "/";
    const std::string path = T_sisan::HjnPath();
    for (int n = 1; n <= kTables; ++n) T_sisan::WriteHjnTable(path, benchTable(n));

    forms::HeadlessUi ui;
    SO_HJN_1 editor;
    editor.Load();
    // The list holds on to the editor passed here, so it is declared after it and unloaded before
    // it.
    SO_HJN_0 list(editor);
    list.Load();
    double copy = 0, copyCpu = 0, raw = 0, rawCpu = 0;
    long long copied = 0, rawRows = 0;
    for (int i = 0; i < repeats; ++i) {
        list.DATA_LOAD();
        list.FilterSetName = "標準";
        list.DATA_LOAD();
        // Ticks each row of the filtered list; the grid takes the column first, then the row.
        // Loading and ticking stay outside the timed block.
        for (int r = 1; r <= list.vaSpread1.MaxRows(); ++r) list.vaSpread1.SetText(1, r, "1");
        // Registered before the click, because the copy window opens modally inside it: the
        // handler names the target set and presses the button while Command1[6].click() is still
        // running.
        ui.onModal("SO_HJN_3", [](forms::Form& f) {
            auto& w = static_cast<SO_HJN_3&>(f);
            w.ImText1[3].setText("写し");
            w.CSCmdBtn1[0].click();
        });
        {
            bench::Stopwatch w;
            list.Command1[6].click();
            copy += w.seconds();
            copyCpu += w.cpuSeconds();
        }
        {
            // The raw time includes opening, keying and closing its own connection.
            bench::Stopwatch w;
            rawCopy(path);
            raw += w.seconds();
            rawCpu += w.cpuSeconds();
        }
        copied = countSet(path, "写し");
        rawRows = countSet(path, "生");
        // Emptying both sets makes the next round insert new rows again instead of replacing old
        // ones.
        dropSet(path, "写し");
        dropSet(path, "生");
    }
    list.Unload();
    editor.Unload();
    fs::remove_all(root);
    // Comparing with the expected total as well catches the case where both copies are equally
    // short, even both empty. Each table counts 1 + 100 + 10,000 rows. The counts are those of the
    // last round.
    if (copied != rawRows || copied != kTables * (1 + kGrades + kGrades * kGrades)) {
        std::fprintf(stderr, "rows differ: copy %lld, raw %lld\n", copied, rawRows);
        return 1;
    }
    const double n = repeats;
    std::printf("bulk copy of %d tables of %d grades (%lld rows), %d repeats (milliseconds, wall / processor)\n", kTables,
                kGrades, copied, repeats);
    // Totals in seconds become mean milliseconds per round: 1.5 s over 3 repeats prints 500.0.
    std::printf("  一括コピー (SO_HJN_3)            %9.1f / %9.1f\n", 1000 * copy / n, 1000 * copyCpu / n);
    std::printf("  raw INSERT ... SELECT           %9.1f / %9.1f\n", 1000 * raw / n, 1000 * rawCpu / n);
    std::printf("  copy / raw: %.2fx wall, %.2fx processor\n", copy / raw, copyCpu / rawCpu);
    return 0;
}
