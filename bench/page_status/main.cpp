// bench_page_status: the check-sheet answers of the general report (SetPageStatusIppan) for many
// lands, each land's title page, registry and eighteen report pages filled, beside the same rows
// read with the raw SQLCipher C API: per land the title row, the registry's rows of the land and the
// rows of the land in every page database the answers read, each database's connection opened once
// for the run.
//
//   bench_page_status [lands]        (300 by default)
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "platform/dao/database.h"
#include "platform/dao/security.h"
#include "platform/forms/headless.h"
#include "print/checks/page_status.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "store/title_page.h"
#include "support/bench_support.h"

namespace fs = std::filesystem;

namespace {

// Both the filling and the raw reading walk this list, so a page added here is created and read on
// the raw side alike.
const char* const kStatusPages[] = {"SO_03", "SO_04", "SO_05", "SO_06", "SO_07", "SO_08", "SO_09",
                                    "SO_10", "SO_11", "SO_12", "SO_13", "SO_14", "SO_15", "SO_16"};

// The key that ties a land's rows together across the registry and all page files. Filling,
// answers and raw queries must build it the same way.
std::string statusLand(int i) { return "住宅地-" + std::to_string(i); }

// The folders and the file number are set before TitlePagePath, RegistryPath and PageDatabasePath
// are asked for, since those take no folder argument. Each database sits in its own block and is
// closed before the measurement opens it again.
void prepareStatus(const fs::path& root, int lands) {
    fs::remove_all(root);
    fs::create_directories(root / "SOUZO" / "0001");
    auto& f = core::folders();
    f.ProgramFolder = root.string();
    f.ValuationRootFolder = (root / "SOUZO").string();
    core::openFile().CurrentFileNumber = 1;
    {
        dao::Database db = SOU_SOUZO::CreateSO01Database(SOU_SOUZO::TitlePagePath());
        db.execute("INSERT INTO 主テーブル (頁番号, 所在地１, 名称１, 電話番号) VALUES (1, '千代田区', '鑑定所', '03')");
    }
    {
        dao::Database db = SOU_SOUZO::CreateSO02Database(SOU_SOUZO::RegistryPath());
        // All lands go into one transaction; otherwise SQLite would commit each of the 15 rows of
        // a land separately.
        db.beginTrans();
        for (int i = 1; i <= lands; ++i) {
            // Modes 0, 1 and 2 in turn, so both leasehold groups are read.
            db.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (?, ?, 1, ?)",
                       {double(i), statusLand(i), double(i % 3)});
            // Numbers 4, 6 and 7 get 令和, while 12 and 14 get 鑑定士.
            for (int v : {4, 6, 7, 12, 14})
                db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)",
                           {statusLand(i), double(v), std::string(v < 12 ? "令和" : "鑑定士")});
            // Number 7 gets 20, number 11 gets 1 and the others get 5.
            for (int v : {2, 3, 4, 5, 6, 7, 9, 10, 11})
                db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)",
                           {statusLand(i), double(v), double(v == 7 ? 20 : v == 11 ? 1 : 5)});
        }
        db.commitTrans();
    }
    for (const char* page : kStatusPages) {
        dao::Database db = SOU_SOUZO::CreatePageDatabase(page, SOU_SOUZO::PageDatabasePath(page));
        std::map<std::string, store::PageValues> rows;
        for (int i = 1; i <= lands; ++i) {
            store::PageValues v;
            // Together with the next three loops this gives a land 74 values on a page: 40 numbers
            // on sheet 1, 11 on sheet 2, 20 texts and 3 memos. With 300 lands that is 22,200
            // values in each page database.
            for (int k = 1; k <= 40; ++k) v.numbers[{1, double(k)}] = 1000.0 + k;
            for (int k = 0; k <= 10; ++k) v.numbers[{2, double(k)}] = 1.0;
            for (int k = 1; k <= 20; ++k) v.texts[{1, double(k)}] = std::string("文字");
            for (int k = 1; k <= 3; ++k) v.memos[{1, double(k)}] = std::string("理由の文章");
            rows[statusLand(i)] = v;
        }
        store::savePages(db, rows);
    }
}

// The opening work in the lambda runs once for a path; later calls get the kept connection back.
// The caller therefore must not close it.
sqlite3* openStatusRaw(const std::string& path) {
    return bench::kept(path, [&] {
    sqlite3* db = nullptr;
    bench::check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    // Zero-filled, so a file that can't be read or is shorter than the header compares as not
    // plain.
    char head[16] = {};
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        (void)!std::fread(head, 1, sizeof head, f);
        std::fclose(f);
    }
    const std::string key = dao::rawKeySpec();
    // An unencrypted SQLite file begins with these 15 characters and a zero byte, whereas an
    // encrypted one does not show them. The key is given only in the second case, and before any
    // statement, because SQLCipher needs it before the first page is read.
    if (std::string(head, 15) != "SQLite format 3") sqlite3_key(db, key.data(), int(key.size()));
    // SQLite knows a custom collation only on the connection where it was registered, and a
    // statement that needs a missing one fails. The order is by bytes, and with an equal start the
    // shorter text comes first: ab against abc gives -1.
    sqlite3_create_collation(db, "JAPANESE", SQLITE_UTF8, nullptr, [](void*, int na, const void* a, int nb, const void* b) {
        const int n = std::memcmp(a, b, static_cast<std::size_t>(std::min(na, nb)));
        return n != 0 ? n : na - nb;
    });
    return db;
    });
}

// Steps through the whole result and returns rows times columns, so 3 rows of 5 columns count 15.
// Text cells are also fetched, which makes SQLite hand over their content. An empty number means
// the query has no parameter to bind.
long readStatusRows(sqlite3* db, const std::string& sql, const std::string& number) {
    bench::Stmt s(db, sql);
    if (!number.empty()) s.text(1, number);
    long cells = 0;
    while (sqlite3_step(s.s) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(s.s); ++c, ++cells)
            if (sqlite3_column_type(s.s, c) == SQLITE_TEXT) (void)sqlite3_column_text(s.s, c);
    return cells;
}

// The rows the answers of one land rest on, raw; each database's connection opened once for the
// run, as the answers' openings of a file reuse its connection (bench::kept).
long rawStatusLand(const fs::path& folder, const std::string& number) {
    long cells = 0;
    sqlite3* title = openStatusRaw((folder / "SO_01.MDB").string());
    cells += readStatusRows(title, "SELECT * FROM 主テーブル WHERE 頁番号 = 1", "");
    sqlite3* registry = openStatusRaw((folder / "SO_02.MDB").string());
    // Table names can't be bound as parameters, so they are joined into the text from this fixed
    // list; the land number is bound as ?1.
    for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル"})
        cells += readStatusRows(registry, std::string("SELECT * FROM ") + t + " WHERE 標準地番号 = ?1", number);
    for (const char* page : kStatusPages) {
        sqlite3* p = openStatusRaw((folder / (std::string(page) + ".MDB")).string());
        for (const char* t : {"実数テーブル", "文字テーブル", "メモテーブル"})
            cells += readStatusRows(p, std::string("SELECT 頁番号, 値番号, 値 FROM ") + t + " WHERE 標準地番号 = ?1", number);
        // prepareStatus sets no values for these two tables, but the queries still run and count
        // towards the raw time.
        for (const char* t : {"SS実数テーブル", "SS文字テーブル"})
            cells += readStatusRows(p, std::string("SELECT 頁番号, SS番号, 行番号, 列番号, 値 FROM ") + t + " WHERE 標準地番号 = ?1",
                                    number);
    }
    return cells;
}

}  // namespace

int main(int argc, char** argv) {
    const int lands = argc > 1 ? std::atoi(argv[1]) : 300;
    // The process id in the name keeps two runs at the same time out of each other's files.
    const fs::path root = fs::temp_directory_path() / ("bench_page_status_" + std::to_string(::getpid()));
    forms::HeadlessUi ui;
    prepareStatus(root, lands);
    const fs::path folder = root / "SOUZO" / "0001";

    // Started after prepareStatus, so filling the databases is not part of either measurement.
    bench::Stopwatch w;
    long no = 0;
    for (int i = 1; i <= lands; ++i) {
        // Leaves its answers in the shared PageStatusIppan, which the next land overwrites. That
        // is why they are counted at once, inside the loop.
        SO_KEISAN::SetPageStatusIppan(statusLand(i));
        no += SO_KEISAN::CountPageStatus(SO_KEISAN::PageStatusIppan, SO_KEISAN::kPageStatusNo);
    }
    const double answerWall = w.seconds(), answerCpu = w.cpuSeconds();

    // The raw pass covers the same lands in the same order. Its first land also pays for opening
    // every connection, and the later ones reuse them.
    bench::Stopwatch r;
    long cells = 0;
    for (int i = 1; i <= lands; ++i) cells += rawStatusLand(folder, statusLand(i));
    const double rawWall = r.seconds(), rawCpu = r.cpuSeconds();

    // Wall and processor time are printed side by side, since waiting for the disk shows only in
    // the first. The ratio is answers over raw reads: 3 s against 2 s prints 1.50.
    std::printf("check-sheet answers of the general report, %d lands (seconds, wall / processor)\n", lands);
    std::printf("  SetPageStatusIppan        %8.3f / %8.3f   (%ld answers 2)\n", answerWall, answerCpu, no);
    std::printf("  raw reads                 %8.3f / %8.3f   (%ld cells)\n", rawWall, rawCpu, cells);
    std::printf("  ratio                     %8.2f / %8.2f\n", answerWall / rawWall, answerCpu / rawCpu);
    fs::remove_all(root);
    return 0;
}
