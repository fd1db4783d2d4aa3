// bench_case_select: the case selection dialog of the report pages.
//   bench_case_select [cases]                 100,000 general transaction cases (summary row, 18 text and
//                                             20 number values each): the dialog's extraction (土地区分 in
//                                             the query, a 所在地 contains, a 実数 range tested per case) into
//                                             its grid, beside the raw SQLite read of the same cases' value
//                                             rows; then 管理番号順 on every case listed by 全呼出.
//   bench_case_select --picture <stem> [WxH]  pictures (Qt) at WxH (1366x768): <stem>_T01.png (marks),
//                                             <stem>_T03.png, <stem>_rental.png, <stem>_swap.png
//   bench_case_select --colour [rounds]       20,000 listed cases coloured for 16,000 adopted slot values of
//                                             2,000 lands, beside the raw union query of the pages' slots;
//                                             then 採用呼出 of the same adoptions from a file of 20,000 cases,
//                                             beside the raw union plus a key lookup per slot row (wall
//                                             and processor time, as the machine may be shared)
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QMdiArea>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "caselist/selection.h"
#include "caselist/ui/KAN_JireiSaiyo.h"
#include "caselist/ui/KAN_JireiSearch.h"
#include "caselist/ui/KAN_JireiSelect.h"
#include "cases/rental_cases.h"
#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "platform/dao/database.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/qt/qt_ui.h"
#include "support/bench_support.h"

namespace fs = std::filesystem;

namespace {

// Control numbers that get a text row in each case of the timing run. These 18 and the 20 below
// make the 38 values named in the printout.
const int kTexts[] = {60, 91, 92, 88, 59, 94, 3, 9, 10, 16, 23, 27, 96, 61, 46, 47, 54, 48};
// Must keep 81, since the range condition of both the raw query and the dialog's extraction is
// tested on that control's value.
const int kNumbers[] = {69, 65, 6, 5, 13, 10, 17, 62, 63, 64, 73, 81, 85, 86, 90, 94, 95, 23, 26, 27};
// Replaced by the optional WxH argument and used by grab alone; the swap dialog is pictured at its
// own size.
int pictureWidth = 1366, pictureHeight = 768;

// Seconds on a clock that never runs backwards. The start point is arbitrary, so only differences
// between two calls mean anything.
double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
// Processor time of this process, which leaves out time spent waiting while other programs run. It
// is read beside now() so that a busy machine can be told from slow code.
double cpu() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Accepts OK, DONE and ROW, so one function serves for open, prepare, exec and step. Anything else
// prints the connection's message and ends the program, as timings over half-filled tables would
// mean nothing.
void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// The numbered parameters let the dao side and the plain SQLite side run the same statement, so
// both files get equal rows. Era, year and month are constants, so every case has the same
// transaction date.
const char* kMainInsert =
    "INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 土地区分, 所在, 取引年号, 取引年, 取引月, 土地取引価格) "
    "VALUES (?1, ?2, 'x', 1, ?3, ?4, '令和', 5, 4, ?5)";
const char* kTextInsert = "INSERT INTO 文字テーブル VALUES (?1, ?2, 'SO_T01_1', ?3, 'テキスト値')";
// Values go in by position: name, number, form name, control number, value. The form name is fixed
// to the one the raw query filters on.
const char* kNumberInsert = "INSERT INTO 実数テーブル VALUES (?1, ?2, 'SO_T01_1', ?3, ?4)";

// Case i: name, number, 土地区分 1-3, 所在 in Tokyo for two of three, 実数 81 (路線価) spread.
struct Gen {
    std::string name;
    double no;
    // Runs 1, 2, 3 with the case index, in step with place: division 3 is always the Osaka case.
    int division;
    const char* place;
    double price;
};
// Builds case i from its index alone, so any function can work out a case again without storing
// it. Case 12345 is 管理00345 with number 13, division 1, in Tokyo, at 260055. A thousand names
// times a rising number keeps the keys unique.
Gen gen(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "管理%05d", i % 1000);
    return {name, static_cast<double>(i / 1000 + 1), i % 3 + 1, i % 3 == 2 ? "大阪府大阪市北区" : "東京都千代田区",
            static_cast<double>((i * 7919) % 500000)};
}
// Control 81 spreads over 0 to 999: case 30 gets 110 and falls inside the range 100 to 600, case 1
// gets 37 and doesn't. Any 1000 cases in a row take each value once, so the range alone keeps 501
// of them. Control 64 is constant, and the others hold their own number.
double numberValue(int i, int control) { return control == 81 ? (i * 37) % 1000 : control == 64 ? 13 : control; }

// Writes the same cases to a database of the program and to a plain SQLite file, times the raw
// read, then the extraction into the grid, and last the sort of the full list. The exit code is 1
// if the raw read found nothing.
int timings(int cases) {
    const fs::path base = fs::temp_directory_path() / ("merovin-bench-select-" + std::to_string(::getpid()));
    fs::create_directories(base);
    const std::string ours = (base / "SO_T01.MDB").string();
    const std::string raw = (base / "raw.db").string();
    {
        Sou_jirei::CreateT01Database(ours);
        auto db = dao::Database::open(ours);
        // Each case writes 39 rows, so 100,000 cases are 3.9 million inserts, held in one
        // transaction to avoid a commit for each.
        db.beginTrans();
        for (int i = 0; i < cases; ++i) {
            const Gen g = gen(i);
            db.execute(kMainInsert, {g.name, g.no, g.division, std::string(g.place), g.price});
            for (int t : kTexts) db.execute(kTextInsert, {g.name, g.no, t});
            for (int n : kNumbers) db.execute(kNumberInsert, {g.name, g.no, n, numberValue(i, n)});
        }
        db.commitTrans();
    }
    // The raw copy (no functions or collations of ours).
    sqlite3* r = nullptr;
    check(bench::openNewFile(raw, &r), r);
    // Each value table's key begins with name and number, so the values of one case are found
    // through a prefix of the primary key.
    check(sqlite3_exec(r,
                       "CREATE TABLE 主テーブル (管理名 TEXT, 管理番号 REAL, 事例名 TEXT, 事例番号 REAL, 土地区分 REAL, 所在 TEXT, "
                       "取引年号 TEXT, 取引年 REAL, 取引月 REAL, 土地取引価格 REAL, PRIMARY KEY (管理名, 管理番号));"
                       "CREATE TABLE 文字テーブル (管理名 TEXT, 管理番号 REAL, フォーム名 TEXT, コントロール番号 REAL, 値 TEXT, "
                       "PRIMARY KEY (管理名, 管理番号, フォーム名, コントロール番号));"
                       "CREATE TABLE 実数テーブル (管理名 TEXT, 管理番号 REAL, フォーム名 TEXT, コントロール番号 REAL, 値 REAL, "
                       "PRIMARY KEY (管理名, 管理番号, フォーム名, コントロール番号));",
                       nullptr, nullptr, nullptr),
          r);
    check(sqlite3_exec(r, "BEGIN", nullptr, nullptr, nullptr), r);
    sqlite3_stmt* ins[3];
    const char* sqls[3] = {kMainInsert, kTextInsert, kNumberInsert};
    // Prepared once and run again for every row, so filling the file doesn't parse SQL each time.
    for (int i = 0; i < 3; ++i) check(sqlite3_prepare_v2(r, sqls[i], -1, &ins[i], nullptr), r);
    for (int i = 0; i < cases; ++i) {
        const Gen g = gen(i);
        // Binds the two key parameters that all three statements share as ?1 and ?2. SQLite copies
        // the name, so the binding doesn't depend on how long g lives.
        auto key = [&](sqlite3_stmt* s) {
            sqlite3_bind_text(s, 1, g.name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(s, 2, g.no);
        };
        key(ins[0]);
        sqlite3_bind_int(ins[0], 3, g.division);
        // The place points to a string literal that lives as long as the program, so SQLite may
        // keep the pointer without a copy.
        sqlite3_bind_text(ins[0], 4, g.place, -1, SQLITE_STATIC);
        sqlite3_bind_double(ins[0], 5, g.price);
        check(sqlite3_step(ins[0]), r);
        // A statement that has been stepped must be reset before it can be bound again for the
        // next case.
        sqlite3_reset(ins[0]);
        for (int t : kTexts) {
            key(ins[1]);
            sqlite3_bind_int(ins[1], 3, t);
            check(sqlite3_step(ins[1]), r);
            sqlite3_reset(ins[1]);
        }
        for (int n : kNumbers) {
            key(ins[2]);
            sqlite3_bind_int(ins[2], 3, n);
            sqlite3_bind_double(ins[2], 4, numberValue(i, n));
            check(sqlite3_step(ins[2]), r);
            sqlite3_reset(ins[2]);
        }
    }
    // Statements are finalized before the connection is closed further down, because sqlite3_close
    // refuses while any are still open.
    for (auto* s : ins) sqlite3_finalize(s);
    check(sqlite3_exec(r, "COMMIT", nullptr, nullptr, nullptr), r);

    // Raw: the cases that meet the three conditions, their summary rows and then their value rows,
    // each read once (a case's summary row is not read again for each of its values).
    double t0 = now(), c0 = cpu();
    long long rawRows = 0;
    // Adds up text lengths and one for each other value. This makes the loop look at every column,
    // and the exit code uses the sum, so the read can't be dropped as unused.
    double checksum = 0;
    // Shared by all the queries below, which is why each of them names the summary table m. EXISTS
    // tests the range without joining, so a case's rows aren't multiplied. BETWEEN includes both
    // 100 and 600.
    const std::string where =
        " WHERE m.土地区分 = 1 AND m.所在 LIKE '%東京都%' AND EXISTS (SELECT 1 FROM 実数テーブル x WHERE x.管理名 = m.管理名 "
        "AND x.管理番号 = m.管理番号 AND x.フォーム名 = 'SO_T01_1' AND x.コントロール番号 = 81 AND x.値 BETWEEN 100 AND 600)";
    for (const std::string t : {"", "文字テーブル", "実数テーブル"}) {
        // In SQLite, CROSS JOIN keeps the left table as the outer loop. The matching cases are
        // therefore picked first and their values then looked up by key, instead of scanning the
        // large value table.
        const std::string q = t.empty() ? "SELECT m.* FROM 主テーブル m" + where
                                        : "SELECT v.* FROM 主テーブル m CROSS JOIN " + t +
                                              " v ON v.管理名 = m.管理名 AND v.管理番号 = m.管理番号" + where;
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(r, q.c_str(), -1, &s, nullptr), r);
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++rawRows;
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                checksum += sqlite3_column_type(s, c) == SQLITE_TEXT ? sqlite3_column_bytes(s, c) : 1;
        }
        sqlite3_finalize(s);
    }
    // Covers preparing, stepping and finalizing of all the queries, but not the filling of the
    // file or the opening of its connection.
    const double rawWall = now() - t0, rawCpu = cpu() - c0;
    sqlite3_close(r);

    forms::HeadlessUi ui;
    // Holds just the two grids that Extract works with: list receives the cases, cond carries the
    // typed conditions.
    struct ListForm : forms::Form {
        forms::Grid list{*this, "vaSpread1", 0};
        forms::Grid cond{*this, "vaSpread2", 0};
        ListForm() : Form("ListForm") {}
    };
    auto& f = ui.load<ListForm>();
    caselist::select::SetupSpd(1, f.list, true);
    f.cond.setMaxCols(6);
    f.cond.setMaxRows(43);
    f.cond.SetText(2, 1, "更地等");
    // The counterpart of the raw LIKE on 所在. Row 19 below carries the range, with the lower bound
    // in column 2 and the upper in column 4, as in the raw BETWEEN.
    f.cond.SetText(2, 6, "東京都");
    f.cond.SetText(2, 19, "100");
    f.cond.SetText(4, 19, "600");
    // Switched off before the timing starts and left off for the rest of the run, so the figures
    // don't include redrawing the grid.
    f.list.setReDraw(false);
    t0 = now();
    c0 = cpu();
    // The condition lets divisions 1 and 3 through, while the raw query asks for 1 alone. In this
    // data division 3 always lies in Osaka, so the test for 東京都 leaves the same cases on both
    // sides.
    caselist::select::Extract(1, f.cond, f.list, ours, "((土地区分 = 1) or (土地区分 = 3))", "");
    const double oursWall = now() - t0, oursCpu = cpu() - c0;
    // Taken now because the next extraction fills the same grid with every case.
    const int kept = f.list.MaxRows();

    // 管理番号順 on every case: the rows of 全呼出 (conditions empty, no page condition).
    f.cond.setMaxRows(0);
    // Going down to no rows and back to 43 drops the conditions typed above, so the next
    // extraction isn't narrowed by them.
    f.cond.setMaxRows(43);
    caselist::select::Extract(1, f.cond, f.list, ours, "", "");
    caselist::select::Sort(f.list, 1, "取引時点の降順");
    t0 = now();
    // Only this sort is timed; the extraction and the sort before it lie outside.
    caselist::select::Sort(f.list, 1, "管理番号順");
    const double sortWall = now() - t0;

    std::printf("%d cases, 38 values each; the extraction keeps %d cases (raw: %lld rows read)\n", cases, kept, rawRows);
    std::printf("raw SQLite read of the same rows:   %7.2f s (processor %.2f s)\n", rawWall, rawCpu);
    std::printf("selection extraction into the grid: %7.2f s (processor %.2f s)\n", oursWall, oursCpu);
    std::printf("ratio ours/raw: wall %.2f, processor %.2f\n", oursWall / rawWall, oursCpu / rawCpu);
    std::printf("管理番号順 on %d rows: %.3f s\n", f.list.MaxRows(), sortWall);
    // Called before the folder with the databases is deleted, so that connections kept for reuse
    // don't hold files in it.
    dao::releaseIdleConnections();
    fs::remove_all(base);
    return checksum > 0 ? 0 : 1;
}

// A report page calling the dialog (its land is read from ImText1(0)).
class PicturePage : public forms::Form {
public:
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    // The caller chooses the form name, such as SO_03, which is how one class stands for several
    // pages. Element 0 is added because the dialog reads the land from it.
    explicit PicturePage(const std::string& name) : Form(name) { ImText1.add(0); }
};

// Marks and colouring: 20,000 listed cases, 2,000 registered lands adopting 16,000 slot values on
// pages 1 and 8; beside the raw union query of the two pages' slots alone.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    // No values give 0. An even count averages the two middle ones, so 0.2 and 0.4 give 0.3.
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Builds file 1 with its register of lands, two pages and their raw copies, then times the raw
// union against the colouring in alternating rounds. After that it adds a case database and times
// 採用呼出 through the real dialogs against a raw union with key lookups.
int colouring(int colourRounds) {
    const fs::path root = fs::temp_directory_path() / ("merovin-bench-colour-" + std::to_string(::getpid()));
    fs::create_directories(root / "0001");
    core::folders().ValuationRootFolder = root.string();
    core::openFile().CurrentFileNumber = 1;
    const std::string folder = (root / "0001").string() + "/";
    // Page and value numbers are keys but still Double, matching the REAL columns of the raw copy.
    const auto dbl = [](const char* n) { return dao::FieldDef::of(n, dao::DataType::Double); };
    {
        auto reg = dao::Database::create(folder + "SO_02.MDB");
        reg.createTable({"主テーブル", {dao::FieldDef::text("標準地番号", 20)}, {{"IDX1", {"標準地番号"}, true, true}}});
        reg.beginTrans();
        // Registers the lands L0 to L1999, the same names the page rows below use.
        for (int l = 0; l < 2000; ++l) reg.execute("INSERT INTO 主テーブル VALUES (?)", {"L" + std::to_string(l)});
        reg.commitTrans();
    }
    struct PageDef {
        const char* file;
        // Each pair is one slot: first the value number of the case name in the text table, then
        // that of the case number in the number table. The pair {4, 13} joins text value 4 with
        // number value 13.
        std::vector<std::pair<int, int>> boxes;
    };
    // Five slots and three slots for each of 2,000 lands make the 16,000 adopted values.
    const PageDef pages[] = {{"SO_03.MDB", {{1, 1}, {4, 13}, {7, 25}, {10, 37}, {13, 49}}},
                             {"SO_11.MDB", {{1, 1}, {4, 12}, {7, 23}}}};
    // Runs on across both pages. As 7 shares no factor with 20,000, the 16,000 slots name 16,000
    // different cases; slot value 3000 gives case 1000, which is 管理00000 with number 2.
    int value = 0;
    for (const PageDef& p : pages) {
        auto db = dao::Database::create(folder + p.file);
        db.createTable({"主テーブル", {dao::FieldDef::text("標準地番号", 20), dbl("算定方法")}, {{"IDX1", {"標準地番号"}, true, true}}});
        db.createTable({"文字テーブル", {dao::FieldDef::text("標準地番号", 20), dbl("頁番号"), dbl("値番号"), dao::FieldDef::text("値", 100)},
                        {{"IDX1", {"標準地番号", "頁番号", "値番号"}, true, true}}});
        db.createTable({"実数テーブル", {dao::FieldDef::text("標準地番号", 20), dbl("頁番号"), dbl("値番号"), dbl("値")},
                        {{"IDX1", {"標準地番号", "頁番号", "値番号"}, true, true}}});
        // The raw copy: the same rows in a plain file.
        sqlite3* r = nullptr;
        check(bench::openNewFile(folder + "raw_" + p.file, &r), r);
        // The BEGIN at the end of this script opens the transaction that the COMMIT after the loop
        // closes, so the raw rows also go in as one unit.
        check(sqlite3_exec(r,
                           "CREATE TABLE 文字テーブル (標準地番号 TEXT, 頁番号 REAL, 値番号 REAL, 値 TEXT, PRIMARY KEY (標準地番号, 頁番号, 値番号));"
                           "CREATE TABLE 実数テーブル (標準地番号 TEXT, 頁番号 REAL, 値番号 REAL, 値 REAL, PRIMARY KEY (標準地番号, 頁番号, 値番号));"
                           "BEGIN",
                           nullptr, nullptr, nullptr),
              r);
        db.beginTrans();
        for (int l = 0; l < 2000; ++l)
            for (auto [t, n] : p.boxes) {
                const int c = (value++ * 7) % 20000;
                const std::string land = "L" + std::to_string(l), name = gen(c).name;
                db.execute("INSERT INTO 文字テーブル VALUES (?, 1, ?, ?)", {land, t, name});
                db.execute("INSERT INTO 実数テーブル VALUES (?, 1, ?, ?)", {land, n, gen(c).no});
                const std::string sql = "INSERT INTO 文字テーブル VALUES ('" + land + "', 1, " + std::to_string(t) + ", '" + name +
                                        "'); INSERT INTO 実数テーブル VALUES ('" + land + "', 1, " + std::to_string(n) + ", " +
                                        std::to_string(gen(c).no) + ");";
                // One call runs both inserts of the slot. The case number is written as 2.000000
                // and lands in a REAL column, so it equals the number on the other side.
                check(sqlite3_exec(r, sql.c_str(), nullptr, nullptr, nullptr), r);
            }
        db.commitTrans();
        check(sqlite3_exec(r, "COMMIT", nullptr, nullptr, nullptr), r);
        sqlite3_close(r);
    }
    forms::HeadlessUi ui;
    auto& d = ui.load<caselist::ui::KAN_JireiSelect>();
    caselist::select::SetupSpd(1, d.vaSpread1, true);
    d.vaSpread1.setMaxRows(20000);
    // Grid rows count from 1, so case i stands on row i + 1, with its name in column 2 and its
    // number in column 3.
    for (int i = 0; i < 20000; ++i) {
        const Gen g = gen(i);
        d.vaSpread1.SetText(2, i + 1, g.name);
        // Cast to int first, as to_string of a double would show 13.000000 instead of 13.
        d.vaSpread1.SetText(3, i + 1, std::to_string(static_cast<int>(g.no)));
    }
    // Cases 0, 3000, 6000, 9000 and 12000 all have the name 管理00000 and differ only in their
    // numbers 1, 4, 7, 10 and 13.
    for (int i = 0; i < 5; ++i) {
        d.ImText1[i].setText(gen(i * 3000).name);
        d.ImNumber1[i].setValue(gen(i * 3000).no);
    }
    d.Check1[0].setValue(1);
    d.Check1[3].setValue(1);
    // Raw: the union query of both pages' slots through plain SQLite.
    long long rawRows = 0;
    // Opens each file anew and prepares its query inside the timed span. The counter starts again
    // at zero, so the printout shows the rows of one pass and not of all rounds together.
    auto rawUnion = [&] {
        const double t0 = now();
        rawRows = 0;
        for (const PageDef& p : pages) {
            sqlite3* r = nullptr;
            check(sqlite3_open((folder + "raw_" + p.file).c_str(), &r), r);
            std::string sql;
            for (auto [t, n] : p.boxes) {
                if (!sql.empty()) sql += " UNION ";
                // Matches a slot's name with its number on the same land and page; a slot counts
                // if either is filled. UNION also removes equal rows, but every slot here names a
                // different case.
                sql += "SELECT t.標準地番号, t.値, n.値 FROM 文字テーブル t INNER JOIN 実数テーブル n ON n.標準地番号 = t.標準地番号 "
                       "AND n.頁番号 = 1 AND n.値番号 = " + std::to_string(n) + " WHERE t.頁番号 = 1 AND t.値番号 = " +
                       std::to_string(t) + " AND (t.値 <> '' OR n.値 <> 0)";
            }
            sql += " ORDER BY 2, 3";  // the pages' query is ordered by the key, as the colouring's is
            sqlite3_stmt* s = nullptr;
            check(sqlite3_prepare_v2(r, sql.c_str(), -1, &s, nullptr), r);
            while (sqlite3_step(s) == SQLITE_ROW) ++rawRows;
            sqlite3_finalize(s);
            sqlite3_close(r);
        }
        return now() - t0;
    };
    // Colours the same loaded grid each time, so filling the list isn't part of the time.
    auto colourOnce = [&] {
        const double t0 = now();
        d.Jirei_SaiyoColor("取引事例(一般の標準地)", d.vaSpread1, folder);
        return now() - t0;
    };
    // The two sides in turn, the one that goes first changing every round (the first round untimed:
    // it warms both); medians.
    std::vector<double> raws, colours, ratios;
    // Runs one pass more than asked: 5 rounds are 6 passes. Pass 0 is thrown away below, even
    // passes start with the raw side and odd ones with the colouring.
    for (int round = 0; round <= colourRounds; ++round) {
        double raw = 0, colour = 0;
        if (round % 2 == 0) {
            raw = rawUnion();
            colour = colourOnce();
        } else {
            colour = colourOnce();
            raw = rawUnion();
        }
        if (round == 0) continue;
        raws.push_back(raw);
        colours.push_back(colour);
        // Each ratio compares two runs made right after one another, so a change in machine load
        // between rounds touches it less than it would a quotient of separate medians.
        ratios.push_back(colour / raw);
    }
    int coloured = 0;
    // Counts the rows whose shown background in column 4 is the adopted colour. Printed with the
    // times, it shows that the colouring really did its work.
    for (int r = 1; r <= 20000; ++r) coloured += d.vaSpread1.shownBackColor(4, r) == 0xFFFFEE;
    std::printf("colouring ratios by round:");
    for (double x : ratios) std::printf(" %.2f", x);
    std::printf("\n20,000 listed, 2,000 lands, %lld slot values: raw union %.3f s; colouring %.3f s (medians of %d "
                "rounds, alternating), median ratio %.2fx, %d rows coloured\n",
                rawRows, median(raws), median(colours), colourRounds, median(ratios), coloured);
    double t0 = 0;

    // 採用呼出 from the search dialog: the adopted cases of registered lands listed from the case file
    // (20,000 cases), beside the raw union plus one key lookup per slot row in a plain copy.
    {
        Sou_jirei::CreateT01Database(folder + "SO_T01.MDB");
        auto db = dao::Database::open(folder + "SO_T01.MDB");
        db.beginTrans();
        for (int i = 0; i < 20000; ++i) {
            const Gen g = gen(i);
            // Only summary rows are stored, since the raw side of this comparison reads nothing
            // but the summary table.
            db.execute(kMainInsert, {g.name, g.no, g.division, std::string(g.place), g.price});
        }
        db.commitTrans();
        sqlite3* r = nullptr;
        check(bench::openNewFile(folder + "raw_T01.MDB", &r), r);
        check(sqlite3_exec(r,
                           "CREATE TABLE 主テーブル (管理名 TEXT, 管理番号 REAL, 事例名 TEXT, 事例番号 REAL, 土地区分 REAL, 所在 TEXT, "
                           "取引年号 TEXT, 取引年 REAL, 取引月 REAL, 土地取引価格 REAL, PRIMARY KEY (管理名, 管理番号)); BEGIN",
                           nullptr, nullptr, nullptr),
              r);
        sqlite3_stmt* ins = nullptr;
        check(sqlite3_prepare_v2(r, kMainInsert, -1, &ins, nullptr), r);
        for (int i = 0; i < 20000; ++i) {
            const Gen g = gen(i);
            sqlite3_bind_text(ins, 1, g.name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(ins, 2, g.no);
            sqlite3_bind_int(ins, 3, g.division);
            sqlite3_bind_text(ins, 4, g.place, -1, SQLITE_STATIC);
            sqlite3_bind_double(ins, 5, g.price);
            check(sqlite3_step(ins), r);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        check(sqlite3_exec(r, "COMMIT", nullptr, nullptr, nullptr), r);
        sqlite3_close(r);
    }
    t0 = now();
    double c0 = cpu();
    long long rawListed = 0;
    {
        sqlite3* cases = nullptr;
        check(sqlite3_open((folder + "raw_T01.MDB").c_str(), &cases), cases);
        sqlite3_stmt* find = nullptr;
        // Prepared once and reused for every slot row, so each lookup costs a bind and a key
        // search but no parsing.
        check(sqlite3_prepare_v2(cases, "SELECT * FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", -1, &find, nullptr), cases);
        for (const PageDef& p : pages) {
            sqlite3* r = nullptr;
            check(sqlite3_open((folder + "raw_" + p.file).c_str(), &r), r);
            std::string sql;
            for (auto [t, n] : p.boxes) {
                if (!sql.empty()) sql += " UNION ";
                sql += "SELECT t.標準地番号, t.値, n.値 FROM 文字テーブル t INNER JOIN 実数テーブル n ON n.標準地番号 = t.標準地番号 "
                       "AND n.頁番号 = 1 AND n.値番号 = " + std::to_string(n) + " WHERE t.頁番号 = 1 AND t.値番号 = " +
                       std::to_string(t) + " AND (t.値 <> '' OR n.値 <> 0)";
            }
            sql += " ORDER BY 2, 3";
            sqlite3_stmt* st = nullptr;
            check(sqlite3_prepare_v2(r, sql.c_str(), -1, &st, nullptr), r);
            while (sqlite3_step(st) == SQLITE_ROW) {
                // Column 0 is the land, so the name and number come from columns 1 and 2. The text
                // pointer is valid only until the statement steps on, hence the copy.
                sqlite3_bind_text(find, 1, reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(find, 2, sqlite3_column_double(st, 2));
                // Fetches every column as text, so the row is really read and not just found. The
                // key is unique, so a lookup gives one row at most.
                while (sqlite3_step(find) == SQLITE_ROW)
                    for (int c = 0; c < sqlite3_column_count(find); ++c) (void)sqlite3_column_text(find, c);
                sqlite3_reset(find);
                ++rawListed;
            }
            sqlite3_finalize(st);
            sqlite3_close(r);
        }
        sqlite3_finalize(find);
        sqlite3_close(cases);
    }
    // Unlike the raw time of the dialog timings, this one includes opening the files and preparing
    // the queries.
    const double rawAdopted = now() - t0, rawCpu = cpu() - c0;
    PicturePage page("SO_03");
    page.Load();
    double asked = 0, listedAt = 0, askedCpu = 0, listedCpu = 0;
    int listed = 0;
    // The start is stamped just before the command runs. The second handler stamps the end when
    // the selection dialog appears with its list, so the span runs from the command to the shown
    // result. Both are queued before Disp.
    ui.onModal("KAN_JireiSearch", [&](forms::Form& f) {
        asked = now();
        askedCpu = cpu();
        static_cast<caselist::ui::KAN_JireiSearch&>(f).SSActiveToolBars1.run("ID_採用呼出");
    });
    ui.onModal("KAN_JireiSelect", [&](forms::Form&) {
        listedAt = now();
        listedCpu = cpu();
        // Read before the closing click, while the grid still holds the listed cases.
        listed = d.vaSpread1.MaxRows();
        d.CSCmdBtn1[5].click();
    });
    d.Disp(&page, "取引事例(一般の標準地)", "");
    std::printf("採用呼出: %d cases listed %.3f s beside the raw union plus %lld key lookups %.3f s (%.2fx); "
                "processor time %.3f s beside %.3f s (%.2fx)\n",
                listed, listedAt - asked, rawListed, rawAdopted, (listedAt - asked) / rawAdopted, listedCpu - askedCpu,
                rawCpu, (listedCpu - askedCpu) / rawCpu);
    page.Unload();
    dao::releaseIdleConnections();
    fs::remove_all(root);
    return 0;
}

void grab(const std::string& file) {
    // The dialogs are run modally, so the modal window comes first and the active one is the
    // fallback. With neither, a message is printed and no picture is written.
    QWidget* w = QApplication::activeModalWidget();
    if (!w) w = QApplication::activeWindow();
    if (!w) {
        std::printf("no window for %s\n", file.c_str());
        return;
    }
    w->resize(pictureWidth, pictureHeight);
    // Lets Qt handle the pending resize and layout before the window is drawn into the picture.
    QApplication::processEvents();
    w->grab().save(QString::fromStdString(file));
    std::printf("picture: %s (%dx%d)\n", file.c_str(), w->width(), w->height());
}

// Opens the dialog for a kind from a page, lists every case, runs `then` on it and pictures it.
void pictureOf(const std::string& pageName, const std::string& kind, const std::string& file,
               const std::function<void(caselist::ui::KAN_JireiSelect&)>& then) {
    // Loaded before the dialog, which gets a pointer to it, and unloaded after the dialog is gone.
    PicturePage page(pageName);
    page.Load();
    caselist::ui::KAN_JireiSelect d;
    d.Load();
    // Slots 0 and 1 get 管理00001 with the numbers 1 and 2. The second of these is case i = 1 of the
    // data that pictures stores.
    for (int i = 0; i < 3; ++i) {
        d.ImText1[i].setText(i == 2 ? "" : "管理00001");
        d.ImNumber1[i].setValue(i == 2 ? 0.0 : i + 1.0);
    }
    // Set before Disp, which blocks in its own event loop while the timers fire. After 500 ms the
    // search runs, 500 ms later then is called, and 400 ms after that the picture is taken. The
    // captured references stay valid because the last step is what lets Disp return.
    QTimer::singleShot(500, [&] {
        // shown may give null when no search dialog is up; the command is then left out and the
        // later steps still run.
        if (auto* s = caselist::ui::KAN_JireiSearch::shown()) s->SSActiveToolBars1.run("ID_全呼出");
        QTimer::singleShot(500, [&] {
            then(d);
            QTimer::singleShot(400, [&] {
                grab(file);
                // The closing click comes after grab, which needs the dialog to be the active
                // window.
                d.CSCmdBtn1[5].click();
            });
        });
    });
    d.Disp(&page, kind, "");
    d.Unload();
    page.Unload();
}

int pictures(int argc, char** argv, const std::string& stem) {
    // Qt needs its application object before any window is made, so it is built first and outlives
    // all the dialogs below.
    QApplication app(argc, argv);
    forms::setProgramTitle("Merovin");
    const fs::path root = fs::temp_directory_path() / ("merovin-select-picture-" + std::to_string(::getpid()));
    fs::create_directories(root / "0001");
    fs::create_directories(root / "program");
    core::folders().ValuationRootFolder = root.string();
    core::folders().ProgramFolder = (root / "program").string();
    core::openFile().CurrentFileNumber = 1;
    for (const char* file : {"SO_T01.MDB", "SO_T03.MDB"}) {
        const std::string path = (root / "0001" / file).string();
        if (std::string(file) == "SO_T01.MDB") Sou_jirei::CreateT01Database(path);
        else Sou_jirei::CreateT03Database(path);
        auto db = dao::Database::open(path);
        for (int i = 0; i < 40; ++i) {
            // Gives seven names and the numbers 1 to 40: i = 9 is case 9002, which is 管理00002 with
            // number 10.
            const Gen g = gen(i * 1000 + i % 7);
            db.execute(kMainInsert, {g.name, g.no, g.division, std::string(g.place), g.price});
            for (int n : kNumbers) db.execute(kNumberInsert, {g.name, g.no, n, numberValue(i, n)});
        }
    }
    // A land of the file adopts two of the listed cases on page 1: they show the adopted colour.
    {
        auto reg = dao::Database::create((root / "0001" / "SO_02.MDB").string());
        reg.createTable({"主テーブル", {dao::FieldDef::text("標準地番号", 20)}, {{"IDX1", {"標準地番号"}, true, true}}});
        reg.execute("INSERT INTO 主テーブル VALUES ('L2')");
        auto page = dao::Database::create((root / "0001" / "SO_03.MDB").string());
        const auto dbl = [](const char* n) { return dao::FieldDef::of(n, dao::DataType::Double); };
        page.createTable({"主テーブル", {dao::FieldDef::text("標準地番号", 20)}, {{"IDX1", {"標準地番号"}, true, true}}});
        page.createTable({"文字テーブル", {dao::FieldDef::text("標準地番号", 20), dbl("頁番号"), dbl("値番号"), dao::FieldDef::text("値", 100)},
                          {{"IDX1", {"標準地番号", "頁番号", "値番号"}, true, true}}});
        page.createTable({"実数テーブル", {dao::FieldDef::text("標準地番号", 20), dbl("頁番号"), dbl("値番号"), dbl("値")},
                          {{"IDX1", {"標準地番号", "頁番号", "値番号"}, true, true}}});
        // Slot {1, 1} of the page adopts 管理00000 with number 15, which is case i = 14 above. The
        // next pair, text 4 with number 13, adopts 管理00002 with number 10, case i = 9. Both have
        // to match stored cases or no row would take the colour.
        page.execute("INSERT INTO 文字テーブル VALUES ('L2', 1, 1, '管理00000')");
        page.execute("INSERT INTO 実数テーブル VALUES ('L2', 1, 1, 15)");
        page.execute("INSERT INTO 文字テーブル VALUES ('L2', 1, 4, '管理00002')");
        page.execute("INSERT INTO 実数テーブル VALUES ('L2', 1, 13, 10)");
    }
    {
        const std::string path = (root / "0001" / "SO_S05.MDB").string();
        Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, path);
        auto db = dao::Database::open(path);
        for (int i = 1; i <= 30; ++i) {
            // Every third rental, 3, 6 and so on up to 30, has 事例区分公開 set to 1, so the list shows
            // both states.
            db.execute("INSERT INTO 賃貸事例１ (管理１, 管理２, 事例番号, 所在地番, 階層１, 事例区分公開) VALUES (?,?,?,?,?,?)",
                       {std::string("賃貸"), static_cast<double>(i), "r" + std::to_string(i), std::string("東京都港区赤坂"),
                        std::string("地上"), static_cast<double>(i % 3 == 0 ? 1 : 0)});
            // Each tuple is one value row with its two position numbers and the value. The two
            // amounts grow with the case, so rental 5 has 3050 and 2850, while the others are the
            // same for all.
            for (auto [p, n, v] : {std::tuple{1, 2, 13.0}, std::tuple{1, 3, 103.0}, std::tuple{3, 0, 3000.0 + i * 10},
                                   std::tuple{3, 1, 2800.0 + i * 10}, std::tuple{1, 8, 3.0}})
                db.execute("INSERT INTO 賃貸事例２ VALUES (?,?,?,?,?)", {std::string("賃貸"), static_cast<double>(i), p, n, v});
        }
    }
    // Comes before the first form is loaded, so that the dialogs appear as real windows which can
    // be pictured.
    forms::qt::installQtUi(nullptr);
    // The callback runs 500 ms after 全呼出, so the list has been filled by the time a cell is made
    // active and assigned.
    pictureOf("SO_03", "取引事例(一般の標準地)", stem + "_T01.png", [](caselist::ui::KAN_JireiSelect& d) {
        d.vaSpread1.setActiveCell(2, 5);
        d.AssignSlotFromRow(2);
    });
    pictureOf("SO_34", "取引事例(ゴルフ場用地)", stem + "_T03.png", [](caselist::ui::KAN_JireiSelect&) {});
    pictureOf("Qv_SO_S01", "賃貸", stem + "_rental.png", [](caselist::ui::KAN_JireiSelect&) {});
    {
        caselist::ui::KAN_JireiSaiyo swap;
        swap.Load();
        // This dialog isn't the one pictureOf drives, so it has a timer of its own, again set
        // before Disp blocks.
        QTimer::singleShot(400, [&] {
            swap.Cbo[0].setListIndex(3);
            swap.Cbo[1].setListIndex(1);
            QWidget* w = QApplication::activeModalWidget();
            if (w) {
                QApplication::processEvents();
                const std::string file = stem + "_swap.png";
                w->grab().save(QString::fromStdString(file));
                std::printf("picture: %s (%dx%d)\n", file.c_str(), w->width(), w->height());
            }
            // Stands outside the window test, so the dialog is closed and Disp returns even when
            // there was no window to picture.
            swap.Cmd[1].click();
        });
        swap.Disp();
        swap.Unload();
    }
    dao::releaseIdleConnections();
    fs::remove_all(root);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--picture") {
        // Both numbers must be read, as in 1024x768; anything else ends with code 2 before Qt
        // starts or a folder is made.
        if (argc > 3 && std::sscanf(argv[3], "%dx%d", &pictureWidth, &pictureHeight) != 2) return 2;
        return pictures(argc, argv, argv[2]);
    }
    // Text that isn't a number reads as 0 and is raised to 1, so at least one timed round follows
    // the warm-up pass.
    if (argc > 1 && std::string(argv[1]) == "--colour") return colouring(argc > 2 ? std::max(1, std::atoi(argv[2])) : 5);
    // Any other first argument is taken as the number of cases.
    return timings(argc > 1 ? std::atoi(argv[1]) : 100000);
}
