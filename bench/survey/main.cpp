// bench_survey: the residential survey sheet (SO_H1) on the headless forms backend over a file of 500
// standard lands, each with a full sheet stored. Timed: switching land (the shown land stored, the
// sheet cleared, the next land loaded with its registry header: SelectListRow) and refilling the
// land list (Pus_LoadDataList); beside them, in the same run, the raw SQLCipher C API doing the same
// rows: the land's values written in one transaction and the next land's values and registry rows
// read, each database's connection opened once for the run (the sheet's openings reuse theirs); and
// the registry query of the list.
//
//   bench_survey [repeats]                      timings
//   bench_survey --picture <stem> [w h]         each sheet's sections on the Qt backend
//                                               (<stem>_H<k>_<section>.png)
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "platform/dao/database.h"
#include "platform/dao/security.h"
#include "platform/forms/headless.h"
#include "platform/forms/qt/qt_ui.h"
#include "sheets/survey/survey_sheets.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/registry.h"
#include "store/land_lists.h"
#include "store/ui/SO_TAKU.h"
#include "core/grid/cla_spread.h"
#include "support/bench_support.h"

namespace fs = std::filesystem;

namespace {

// Both the fixture and the checks rest on this number: prepare stores this many lands, the list
// must show exactly as many, and the row stride in timings is taken modulo it.
constexpr int kLands = 500;

// List row n is expected to hold landOf(n): prepare gives land i the 整理番号 i, and timings compares
// the loaded name with landOf(row). Change the numbering and the name together.
std::string landOf(int i) { return "住-" + std::to_string(i); }

// Valuation file 1 under `root`: 500 residential lands (and a few of every other kind) with their
// registry header, each with a full residential sheet stored through the sheet itself.
void prepare(const fs::path& root, bool fillSheets) {
    // Starts from an empty folder, so the registry holds only the rows inserted below.
    fs::remove_all(root);
    fs::create_directories(root / "SOUZO" / "0001");
    fs::create_directories(root / "MST");
    // The folders and the file number are set before RegistryPath is asked for. timings builds the
    // same place by hand for the raw side, as root/SOUZO/0001, so the two must stay in step.
    auto& f = core::folders();
    f.ProgramFolder = root.string();
    f.MasterFolder = (root / "MST").string();
    f.ValuationRootFolder = (root / "SOUZO").string();
    core::openFile().CurrentFileNumber = 1;
    {
        // The block ends the registry's Database object before the sheets start working on the
        // same file.
        dao::Database db = SOU_SOUZO::CreateSO02Database(SOU_SOUZO::RegistryPath());
        // One transaction covers all the inserts: seven rows for each of the 500 lands and five
        // for the other kinds, 3,505 in all. Committing each by itself would make the setup wait
        // for the disk every time.
        db.execute("BEGIN");
        for (int i = 1; i <= kLands; ++i) {
            const std::string land = landOf(i);
            db.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (?, ?, 1, 1)", {double(i), land});
            db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, ?)",
                       {land, "千代田区一番町" + std::to_string(i) + "番"});
            db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 3, '山田太郎')", {land});
            db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 10, '千代田区')", {land});
            db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, 215.5)", {land});
            db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 12, 13)", {land});
            db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 13, 101)", {land});
        }
        // These five lands, of kinds 2 to 6, must stay out of the residential list. timings
        // expects exactly 500 rows there, so a list that ignored 宅地区分 would show 505 and stop the
        // run.
        for (int kind = 2; kind <= 6; ++kind)
            db.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (?, ?, ?, 1)",
                       {double(1000 + kind), "他-" + std::to_string(kind), double(kind)});
        db.execute("COMMIT");
    }
    // The pictures need only the registry and leave here; the timings go on to store a sheet for
    // every land.
    if (!fillSheets) return;
    forms::HeadlessUi ui;
    SOU_SOUZO::SetMainMenu([](bool) {});
    forms::Form menu("SO_MENU1");
    auto* s = static_cast<survey::SurveySheet*>(SOU_SOUZO::OpenPageFromMenu("SO_H1", menu));
    s->activate();
    const auto& spec = s->spec();
    // Each number box holds its own number, so box 12 holds 12; rawSwitch writes the same values
    // for the same numbers.
    for (int i : spec.storedNumbers) s->ImNumber1[i].setValue(i);
    for (int i : spec.storedTexts) {
        // A limit of zero or less counts as no limit; otherwise the text is cut to it before it is
        // set. Texts 4, 35 and 39 start from 120 characters, which makes them the long ones of the
        // sheet.
        const int limit = s->ImText1[i].maxLength();
        const std::string text = i == 4 || i == 35 || i == 39 ? std::string(120, 'x') : "項目" + std::to_string(i);
        s->ImText1[i].setText(limit > 0 ? text.substr(0, std::min<std::size_t>(text.size(), limit)) : text);
    }
    for (int k = 0; k < spec.comboCount; ++k) s->Combo1[k].setListIndex(k % 4);
    // The boxes are filled once and the same contents are stored under each land's name in turn,
    // so all lands carry equally full sheets and the choice of row does not change the amount of
    // work.
    for (int i = 1; i <= kLands; ++i) s->DATA_PUT(landOf(i));
    s->SSActiveToolBars1.run("ID_戻る");
    SOU_SOUZO::CloseAllWindows();
}

// Each file's connection opened once for the run, as the program's openings of a file reuse its
// connection (bench::kept).
sqlite3* openRaw(const std::string& path, bool write) {
    // Path and mode together form the key, so SO_H1.MDB gets two connections, one for writing and
    // one read-only. The function below runs only on the first request for a key; later calls get
    // the kept handle and must not close it.
    return bench::kept(path + (write ? "\n1" : "\n0"), [&] {
    sqlite3* db = nullptr;
    bench::check(sqlite3_open_v2(path.c_str(), &db, write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, nullptr), db, "open");
    // A plain SQLite file begins with the 15 characters "SQLite format 3" and a zero byte. An
    // encrypted file lacks that header, so only a file without it is given the key. The buffer
    // starts zeroed, so a file that could not be read here also counts as encrypted.
    char head[16] = {};
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        (void)!std::fread(head, 1, sizeof head, f);
        std::fclose(f);
    }
    const std::string key = dao::rawKeySpec();
    // The key has to be set before anything reads the database, since even the schema is on
    // encrypted pages.
    if (std::string(head, 15) != "SQLite format 3") sqlite3_key(db, key.data(), int(key.size()));
    // SQLite keeps only a collation's name in the file, so each connection must register JAPANESE
    // itself, or statements that need it fail. The order here is by bytes, with the shorter text
    // first on a shared beginning: "住-1" against "住-10" ties on 5 bytes and gives 5 - 6 = -1.
    sqlite3_create_collation(db, "JAPANESE", SQLITE_UTF8, nullptr, [](void*, int na, const void* a, int nb, const void* b) {
        const int n = std::memcmp(a, b, static_cast<std::size_t>(std::min(na, nb)));
        return n != 0 ? n : na - nb;
    });
    return db;
    });
}

// Binds the land to the first parameter, walks every row and returns rows times columns, the
// figure printed as cells read.
long readAll(sqlite3* db, const std::string& sql, const std::string& land) {
    bench::Stmt s(db, sql);
    s.text(1, land);
    long cells = 0;
    while (sqlite3_step(s.s) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(s.s); ++c, ++cells)
            if (sqlite3_column_type(s.s, c) == SQLITE_TEXT) (void)sqlite3_column_text(s.s, c);
    return cells;
}

// The raw switch: every value row of `from` written (update, else insert) in one transaction, then
// `to` read from the four tables of the sheet and its registry rows.
long rawSwitch(const fs::path& folder, const std::string& from, const std::string& to, const survey::SurveySpec& spec) {
    // The writing half uses the read-write connection; the reading half below switches to the
    // read-only one.
    sqlite3* page = openRaw((folder / "SO_H1.MDB").string(), true);
    bench::exec(page, "BEGIN");
    {
        // Sets the land's key to the value it already has, so the head row is written like the
        // value rows while its contents stay the same.
        bench::Stmt head(page, "UPDATE 主テーブル SET 標準地番号 = ?1 WHERE 標準地番号 = ?1");
        head.text(1, from);
        head.run();
        bench::Stmt upN(page, "UPDATE 実数テーブル SET 値 = ?4 WHERE 標準地番号 = ?1 AND 頁番号 = ?2 AND 値番号 = ?3");
        bench::Stmt upT(page, "UPDATE 文字テーブル SET 値 = ?4 WHERE 標準地番号 = ?1 AND 頁番号 = ?2 AND 値番号 = ?3");
        bench::Stmt upM(page, "UPDATE メモテーブル SET 値 = ?4 WHERE 標準地番号 = ?1 AND 頁番号 = ?2 AND 値番号 = ?3");
        bench::Stmt insN(page, "INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?1, ?2, ?3, ?4)");
        // Tries the update first and inserts only when no row matched. upN and insN are prepared
        // once and used again for every number.
        auto number = [&](double group, double index, double value) {
            upN.text(1, from), upN.number(2, group), upN.number(3, index), upN.number(4, value);
            upN.run();
            // sqlite3_changes reports the latest finished write on this connection, so it must be
            // read right after the update. It counts matched rows even when the new value equals
            // the old one, so zero means that the row does not exist.
            if (sqlite3_changes(page) == 0) {
                insN.text(1, from), insN.number(2, group), insN.number(3, index), insN.number(4, value);
                insN.run();
            }
        };
        for (int i : spec.storedNumbers) number(1, i, i);
        // Combo boxes are stored as numbers in group 2 under odd value numbers: combo 0 goes to 1,
        // combo 1 to 3, combo 2 to 5. The value k % 4 is the list index that prepare selected.
        for (int k = 0; k < spec.comboCount; ++k) number(2, 2 * k + 1, k % 4);
        for (int i : spec.storedTexts) {
            // A text listed in memoTexts lives in メモテーブル, any other in 文字テーブル; both updates take
            // the same four parameters, so only the statement differs.
            const bool memo = std::find(spec.memoTexts.begin(), spec.memoTexts.end(), i) != spec.memoTexts.end();
            bench::Stmt& up = memo ? upM : upT;
            up.text(1, from), up.number(2, 1), up.number(3, i), up.text(4, "項目" + std::to_string(i));
            up.run();
        }
    }
    // The block above has already finalised its statements. The commit comes before the reads
    // because those run on another connection, which sees only committed rows.
    bench::exec(page, "COMMIT");
    long cells = 0;
    page = openRaw((folder / "SO_H1.MDB").string(), false);
    // A table name cannot be a bound parameter, so it is joined into the SQL from this fixed list;
    // the land is bound.
    for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル"})
        cells += readAll(page, std::string("SELECT * FROM ") + t + " WHERE 標準地番号 = ?1", to);
    sqlite3* registry = openRaw((folder / "SO_02.MDB").string(), false);
    for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル"})
        cells += readAll(registry, std::string("SELECT * FROM ") + t + " WHERE 標準地番号 = ?1", to);
    return cells;
}

// The raw registry query the land list shows: the lands of kind 1 with their header rows.
long rawRegistryList(const fs::path& folder) {
    // Each land gives nine columns, four from its head row and five from subqueries, so 500 lands
    // make 4,500 cells. A subquery that finds no row yields NULL, which keeps a land with a
    // missing value in the list.
    sqlite3* registry = openRaw((folder / "SO_02.MDB").string(), false);
    long cells = 0;
    {
        bench::Stmt s(registry,
                      "SELECT h.整理番号, h.標準地番号, h.宅地区分, h.借地権, "
                      "(SELECT 値 FROM 文字テーブル t WHERE t.標準地番号 = h.標準地番号 AND t.頁番号 = 1 AND t.値番号 = 1), "
                      "(SELECT 値 FROM 文字テーブル t WHERE t.標準地番号 = h.標準地番号 AND t.頁番号 = 1 AND t.値番号 = 3), "
                      "(SELECT 値 FROM 文字テーブル t WHERE t.標準地番号 = h.標準地番号 AND t.頁番号 = 1 AND t.値番号 = 10), "
                      "(SELECT 値 FROM 実数テーブル n WHERE n.標準地番号 = h.標準地番号 AND n.頁番号 = 1 AND n.値番号 = 1), "
                      "(SELECT 値 FROM 実数テーブル n WHERE n.標準地番号 = h.標準地番号 AND n.頁番号 = 1 AND n.値番号 = 12) "
                      "FROM 主テーブル h WHERE h.宅地区分 = 1 ORDER BY h.整理番号, h.標準地番号");
        while (sqlite3_step(s.s) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(s.s); ++c, ++cells)
                if (sqlite3_column_type(s.s, c) == SQLITE_TEXT) (void)sqlite3_column_text(s.s, c);
    }
    return cells;
}

int timings(int repeats) {
    const fs::path root = fs::temp_directory_path() / ("bench_survey_" + std::to_string(::getpid()));
    // Registration comes before prepare, which already opens SO_H1 by name to fill the sheets.
    survey::RegisterSurveySheets();
    prepare(root, true);
    // The backend that prepare used ended with that function, so the timed sheet gets one of its
    // own, declared before the forms that run on it.
    forms::HeadlessUi ui;
    SOU_SOUZO::SetMainMenu([](bool) {});
    forms::Form menu("SO_MENU1");
    auto* s = static_cast<survey::SurveySheet*>(SOU_SOUZO::OpenPageFromMenu("SO_H1", menu));
    s->activate();
    if (s->Spd.MaxRows() != kLands) {
        std::fprintf(stderr, "the list holds %d lands\n", s->Spd.MaxRows());
        return 1;
    }
    // Switching land: rows spread over the list.
    double switchWall = 0, switchCpu = 0;
    for (int i = 0; i < repeats; ++i) {
        // 97 shares no factor with 500, so the first 500 repeats visit every row once and
        // neighbouring repeats never pick the same row. The rows run 1, 98, 195, 292, 389, 486, 83
        // and so on.
        const int row = 1 + (i * 97) % kLands;
        bench::Stopwatch w;
        s->SelectListRow(row);
        switchWall += w.seconds();
        switchCpu += w.cpuSeconds();
        // The check stands after both clocks were read, so it adds nothing to the figures. Box 0
        // must show the land's name and box 1 must not be empty, otherwise a switch that loaded
        // nothing would pass as a fast one.
        if (s->ImText1[0].text() != landOf(row) || s->ImText1[1].text().empty()) {
            std::fprintf(stderr, "row %d did not load\n", row);
            return 1;
        }
    }
    double listWall = 0, listCpu = 0;
    for (int i = 0; i < repeats; ++i) {
        bench::Stopwatch w;
        s->Pus_LoadDataList();
        listWall += w.seconds();
        listCpu += w.cpuSeconds();
    }
    // Its parts: the registry read of the store, and that read with the grid filled.
    double readWall = 0, fillWall = 0;
    // The two figures overlap: the second reads the registry again and fills the grid too, so the
    // grid's own share is roughly their difference. StartObject and EndObject stand outside the
    // second stopwatch.
    for (int i = 0; i < repeats; ++i) {
        bench::Stopwatch w;
        const auto rows = store::ReadLandList(store::ResidentialLandListFilter(1));
        readWall += w.seconds();
        core::ClaSpread spd;
        spd.StartObject(s->Spd);
        bench::Stopwatch f;
        SO_TAKU::LOAD_SO_02(1, spd);
        fillWall += f.seconds();
        spd.EndObject();
    }
    const fs::path folder = root / "SOUZO" / "0001";
    double rawWall = 0, rawCpu = 0;
    long cells = 0;
    for (int i = 0; i < repeats; ++i) {
        bench::Stopwatch w;
        // Follows the order of rows used for the sheet: repeat 0 writes row 1 and reads row 98,
        // repeat 1 writes row 98 and reads row 195. The cell count kept is that of the last
        // repeat.
        cells = rawSwitch(folder, landOf(1 + (i * 97) % kLands), landOf(1 + ((i + 1) * 97) % kLands), s->spec());
        rawWall += w.seconds();
        rawCpu += w.cpuSeconds();
    }
    double regWall = 0, regCpu = 0;
    long regCells = 0;
    for (int i = 0; i < repeats; ++i) {
        bench::Stopwatch w;
        regCells = rawRegistryList(folder);
        regWall += w.seconds();
        regCpu += w.cpuSeconds();
    }
    s->SSActiveToolBars1.run("ID_戻る");
    SOU_SOUZO::CloseAllWindows();
    const double n = repeats;
    std::printf("SO_H1, %d lands, %d repeats (milliseconds per operation, wall / processor)\n", kLands, repeats);
    std::printf("  switch land (store, clear, load, header) %8.2f / %8.2f\n", 1000 * switchWall / n, 1000 * switchCpu / n);
    std::printf("  raw write and read of the same rows      %8.2f / %8.2f  (%ld cells read)\n", 1000 * rawWall / n,
                1000 * rawCpu / n, cells);
    std::printf("  refill the land list (and reload)        %8.2f / %8.2f\n", 1000 * listWall / n, 1000 * listCpu / n);
    std::printf("    of which: registry read %8.2f, registry read and grid fill %8.2f (wall)\n", 1000 * readWall / n,
                1000 * fillWall / n);
    std::printf("  raw registry query of the list           %8.2f / %8.2f  (%ld cells)\n", 1000 * regWall / n,
                1000 * regCpu / n, regCells);
    std::printf("  switch / raw: %.2fx wall, %.2fx processor; list / raw registry: %.2fx wall, %.2fx processor\n",
                switchWall / rawWall, switchCpu / (rawCpu > 0 ? rawCpu : 1e-9), listWall / regWall,
                listCpu / (regCpu > 0 ? regCpu : 1e-9));
    fs::remove_all(root);
    return 0;
}

int pictures(int argc, char** argv, const std::string& stem, int width, int height) {
    // Qt needs the application object before any widget is made.
    QApplication app(argc, argv);
    const fs::path root = fs::temp_directory_path() / ("bench_survey_pic_" + std::to_string(::getpid()));
    survey::RegisterSurveySheets();
    prepare(root, false);
    QMainWindow win;
    auto* mdi = new QMdiArea;
    win.setCentralWidget(mdi);
    win.resize(width, height);
    win.show();
    // The backend is installed before the first form is created, and its windows open inside this
    // MDI area.
    forms::qt::installQtUi(mdi);
    SOU_SOUZO::SetMainMenu([](bool) {});
    static forms::Form menu("SO_MENU1");
    int kind = 1, section = 0;
    survey::SurveySheet* sheet = nullptr;
    // Declared apart from its body so that the function can capture itself by reference and hand
    // itself to the next timer. The locals it refers to stay alive because app.exec() below does
    // not return until the quit.
    std::function<void()> next;
    auto open = [&] {
        const char* name = survey::surveySpec(kind).formName;
        core::openFile().PageJumpPending = 0;
        sheet = static_cast<survey::SurveySheet*>(SOU_SOUZO::OpenPageFromMenu(name, menu));
        section = 0;
    };
    // Each call grabs what the previous step put on screen, then selects the next section or opens
    // the next sheet and returns. The delay gives the event loop time to lay out and paint. A
    // sheet with three sections gives _H1_0, _H1_1 and _H1_2.
    next = [&] {
        win.grab().save(QString::fromStdString(stem + "_H" + std::to_string(kind) + "_" + std::to_string(section) + ".png"));
        if (++section < survey::surveySpec(kind).sectionsShown) {
            sheet->SelectSection(section);
            QTimer::singleShot(400, next);
            return;
        }
        SOU_SOUZO::CloseAllWindows();
        // Sheets 1 to 5 are taken in turn, each closed before the next opens; after the fifth the
        // application quits.
        if (++kind > 5) {
            app.quit();
            return;
        }
        open();
        QTimer::singleShot(700, next);
    };
    open();
    QTimer::singleShot(900, next);
    app.exec();
    std::_Exit(0);  // the windows go with the process
}

}  // namespace

int main(int argc, char** argv) {
    // Width and height count only when both are given; with one or none the window is 1366 by 740.
    if (argc >= 3 && std::string(argv[1]) == "--picture")
        return pictures(argc, argv, argv[2], argc >= 5 ? std::atoi(argv[3]) : 1366, argc >= 5 ? std::atoi(argv[4]) : 740);
    return timings(argc >= 2 ? std::atoi(argv[1]) : 50);
}
