// bench_caselist: 100,000 general transaction cases (summary row, 18 text and 20 number values each)
// listed by a typical search - 土地区分 更地等 in the query, a price range tested per case - into
// a headless list grid and sorted on the management-number key, beside the raw SQLite query that
// reads the same cases' rows. Prints seconds for both, the ratio and the time to the first screen.
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "caselist/case_list.h"
#include "platform/dao/database.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"

namespace fs = std::filesystem;

namespace {

const int kTexts[] = {60, 91, 92, 88, 59, 94, 3, 9, 10, 16, 23, 27, 96, 61, 46, 47, 54, 48};
const int kNumbers[] = {69, 65, 6, 5, 13, 10, 17, 62, 63, 64, 73, 81, 85, 86, 90, 94, 95, 23, 26, 27};

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
double cpu() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

const char* kSchema =
    "CREATE TABLE 主テーブル (管理名 TEXT, 管理番号 REAL, 事例名 TEXT, 事例番号 REAL, 土地区分 REAL, 所在 TEXT, "
    "取引年号 TEXT, 取引年 REAL, 取引月 REAL, 土地規模 REAL, 土地単価 REAL, 土地取引価格 REAL, 土地事情補正 REAL, "
    "土地時点修正 REAL, 土地建付減価 REAL, 土地標準化補正 REAL, 土地推定価格 REAL, 借地取引価格 REAL, 借地事情補正 REAL, "
    "借地時点修正 REAL, 借地個別条件 REAL, 借地借地条件 REAL, 借地推定価格 REAL, PRIMARY KEY (管理名, 管理番号));"
    "CREATE TABLE 文字テーブル (管理名 TEXT, 管理番号 REAL, フォーム名 TEXT, コントロール番号 REAL, 値 TEXT, "
    "PRIMARY KEY (管理名, 管理番号, フォーム名, コントロール番号));"
    "CREATE TABLE 実数テーブル (管理名 TEXT, 管理番号 REAL, フォーム名 TEXT, コントロール番号 REAL, 値 REAL, "
    "PRIMARY KEY (管理名, 管理番号, フォーム名, コントロール番号));"
    "CREATE TABLE メモテーブル (管理名 TEXT, 管理番号 REAL, フォーム名 TEXT, コントロール番号 REAL, 値 TEXT, "
    "PRIMARY KEY (管理名, 管理番号, フォーム名, コントロール番号));";

// The same rows through a raw connection (no collation of ours: the raw file) or through our layer.
template <class Exec>
void load(int cases, Exec exec) {
    char name[32];
    for (int i = 0; i < cases; ++i) {
        std::snprintf(name, sizeof name, "管理%05d", i % 1000);
        const double no = i / 1000 + 1;
        exec(0, name, no, i);
        for (int t : kTexts) exec(1, name, no, t);
        for (int n : kNumbers) exec(2, name, no, n);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int cases = argc > 1 ? std::atoi(argv[1]) : 100000;
    const fs::path base = fs::temp_directory_path() / ("merovin-bench-caselist-" + std::to_string(::getpid()));
    fs::create_directories(base);
    const std::string ours = (base / "SO_T01.MDB").string();
    const std::string raw = (base / "raw.db").string();

    // The raw file.
    sqlite3* r = nullptr;
    check(sqlite3_open(raw.c_str(), &r), r);
    check(sqlite3_exec(r, kSchema, nullptr, nullptr, nullptr), r);
    check(sqlite3_exec(r, "BEGIN", nullptr, nullptr, nullptr), r);
    sqlite3_stmt* ins[3];
    const char* sqls[3] = {
        "INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 土地区分, 所在, 取引年号, 取引年, 取引月, 土地取引価格) "
        "VALUES (?1, ?2, 'x', 1, ?3, '所在', '令和', 5, 4, ?4)",
        "INSERT INTO 文字テーブル VALUES (?1, ?2, 'SO_T01_1', ?3, 'テキスト値')",
        "INSERT INTO 実数テーブル VALUES (?1, ?2, 'SO_T01_1', ?3, ?3)"};
    for (int i = 0; i < 3; ++i) check(sqlite3_prepare_v2(r, sqls[i], -1, &ins[i], nullptr), r);
    load(cases, [&](int t, const char* name, double no, int x) {
        sqlite3_stmt* s = ins[t];
        sqlite3_bind_text(s, 1, name, -1, SQLITE_STATIC);
        sqlite3_bind_double(s, 2, no);
        if (t == 0) {
            sqlite3_bind_int(s, 3, x % 3 + 1);
            sqlite3_bind_double(s, 4, (x * 7919) % 500000);
        } else {
            sqlite3_bind_int(s, 3, x == 64 ? 0 : x);
        }
        check(sqlite3_step(s), r);
        sqlite3_reset(s);
    });
    for (auto* s : ins) sqlite3_finalize(s);
    check(sqlite3_exec(r, "COMMIT", nullptr, nullptr, nullptr), r);

    // Our file: the same rows through the database layer (plain, as the raw one).
    {
        auto db = dao::Database::create(ours);
        using dao::FieldDef;
        auto dbl = [](const char* n) { return FieldDef::of(n, dao::DataType::Double); };
        std::vector<FieldDef> main = {FieldDef::text("管理名", 50), dbl("管理番号"), FieldDef::text("事例名", 50),
                                      dbl("事例番号"), dbl("土地区分"), FieldDef::text("所在", 100),
                                      FieldDef::text("取引年号", 50)};
        for (const char* n : {"取引年", "取引月", "土地規模", "土地単価", "土地取引価格", "土地事情補正", "土地時点修正",
                              "土地建付減価", "土地標準化補正", "土地推定価格", "借地取引価格", "借地事情補正",
                              "借地時点修正", "借地個別条件", "借地借地条件", "借地推定価格"})
            main.push_back(dbl(n));
        db.createTable({"主テーブル", main, {{"IDX1", {"管理名", "管理番号"}, true, true}}});
        const std::vector<std::string> key = {"管理名", "管理番号", "フォーム名", "コントロール番号"};
        for (auto [t, v] : {std::pair{"文字テーブル", FieldDef::text("値", 100)}, std::pair{"実数テーブル", dbl("値")},
                            std::pair{"メモテーブル", FieldDef::of("値", dao::DataType::Memo)}})
            db.createTable({t,
                            {FieldDef::text("管理名", 50), dbl("管理番号"), FieldDef::text("フォーム名", 50),
                             dbl("コントロール番号"), v},
                            {{"IDX1", key, true, true}}});
        db.beginTrans();
        load(cases, [&](int t, const char* name, double no, int x) {
            if (t == 0)
                db.execute(sqls[0], {name, no, x % 3 + 1, static_cast<double>((x * 7919) % 500000)});
            else
                db.execute(sqls[t], {name, no, x == 64 ? 0 : x});
        });
        db.commitTrans();
    }

    // The raw query of the same rows, each read once: the summary rows that pass both conditions, in
    // key order, then their text and number values (the value rows alone: a case's summary row is
    // not read again for each of its values).
    double t0 = now(), c0 = cpu();
    long long rawRows = 0;
    double checksum = 0;
    const char* const kept = " WHERE m.土地区分 = 1 AND m.土地取引価格 BETWEEN 100000 AND 300000 ORDER BY m.管理名, m.管理番号";
    for (const std::string q :
         {std::string("SELECT m.* FROM 主テーブル m") + kept,
          std::string("SELECT v.* FROM 主テーブル m CROSS JOIN 文字テーブル v ON v.管理名 = m.管理名 AND v.管理番号 = m.管理番号") + kept,
          std::string("SELECT v.* FROM 主テーブル m CROSS JOIN 実数テーブル v ON v.管理名 = m.管理名 AND v.管理番号 = m.管理番号") + kept}) {
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(r, q.c_str(), -1, &s, nullptr), r);
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++rawRows;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                if (sqlite3_column_type(s, c) == SQLITE_TEXT) checksum += sqlite3_column_bytes(s, c);
                else checksum += sqlite3_column_double(s, c) > 0;
            }
        }
        sqlite3_finalize(s);
    }
    const double rawWall = now() - t0, rawCpu = cpu() - c0;
    sqlite3_close(r);

    // Our search into a headless grid that is drawing, then the sort on the management key.
    forms::HeadlessUi ui;
    struct ListForm : forms::Form {
        forms::Grid list{*this, "vaSpread1", 0};
        forms::Grid cond{*this, "vaSpread2", 0};
        ListForm() : Form("ListForm") {}
    };
    auto& f = ui.load<ListForm>();
    Sou_jirei::SetJireiListHeader(f.list, "取引事例(一般の標準地)");
    f.cond.setMaxCols(6);
    f.cond.setMaxRows(43);
    f.cond.SetText(2, 1, "更地等");
    f.cond.SetText(2, 13, "100000");
    f.cond.SetText(4, 13, "300000");
    caselist::listState().JireiListDbPath = ours;
    double firstScreen = -1;
    t0 = now();
    c0 = cpu();
    caselist::listState().onFirstScreen = [&](int) { firstScreen = now() - t0; };
    Sou_jirei::SearchJirei(f.list, "取引事例(一般の標準地)", f.cond);
    const double searchWall = now() - t0;
    f.list.sortRows(1, f.list.MaxRows(), {59});
    const double oursWall = now() - t0, oursCpu = cpu() - c0;

    std::printf("%d cases, 38 values each; search keeps %d cases (raw: %lld rows read)\n", cases,
                f.list.MaxRows(), rawRows);
    std::printf("raw SQLite query of the same rows: %7.2f s (processor %.2f s)\n", rawWall, rawCpu);
    std::printf("case-list search into the grid:    %7.2f s (search %.2f s, sort %.2f s; processor %.2f s)\n",
                oursWall, searchWall, oursWall - searchWall, oursCpu);
    std::printf("ratio ours/raw: wall %.2f, processor %.2f; first screen of %d rows after %.3f s\n",
                oursWall / rawWall, oursCpu / rawCpu, caselist::kFirstScreenRows, firstScreen);
    fs::remove_all(base);
    return checksum > 0 ? 0 : 1;
}
