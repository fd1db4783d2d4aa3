// bench_sheets_factory: the large-factory pages on the headless forms backend.
// Timed: (1) opening page 4 (SO_20) from the menu for a land whose pages 1-6 are all filled (window,
// side list, first activation: the land's values, the large-factory report check that works pages
// 1, 2, 3, 5 and 6 out again and writes them, the trial prices read, the arithmetic, the page menu);
// beside it the same rows read and written back with the raw SQLCipher C API, each database's
// connection opened once for the run (as the page's and the check's openings reuse theirs). (2) "ID_一括算定不可能" of page 3
// (SO_19) over 300 lands, beside the same rows written raw in one transaction. (3) "ID_標準価格取得" of
// page 11 (SO_28) over 300 lands beside the same reads and writes raw. (4) Page 14 (SO_31) loading a
// land beside the raw reads of its rows and of the seven pages it shows.
//
//   bench_sheets_factory [repeats]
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
#include <tuple>
#include <vector>

#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "platform/dao/database.h"
#include "platform/dao/security.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "print/checks/page_checks.h"
#include "sheets/SO_19.h"
#include "sheets/SO_20.h"
#include "sheets/SO_28.h"
#include "sheets/SO_31.h"
#include "sheets/large_factory_sheets.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "support/bench_support.h"

namespace fs = std::filesystem;

namespace {

// The set-up, the raw loops and the store pass share this count, so the page side and the raw side
// cover the same lands. The printed row counts follow from it: at 300 lands rawBulk reports 27600
// rows and rawFetch 3300.
constexpr int kLands = 300;
// The order matters: prepare saves values[i] into the database of kPages[i], so p1 goes to SO_17
// and p4 to SO_20. rawPageFour walks the same list.
const char* const kPages[] = {"SO_17", "SO_18", "SO_19", "SO_20", "SO_21", "SO_22"};

// The key that ties a land together across the registry, the page databases and the raw
// statements. land(1) is the one land prepare fills on pages 1-6, which is why the single-land
// reads use it.
std::string land(int i) { return "大工-" + std::to_string(i); }

// Builds rows for one land with distinct, predictable values: number i is 1000 + i, so number 8 is
// 1008. A text index listed in `memos` goes to the memo rows instead of the text rows, never to
// both: filled(63, 21, {16}) gives 63 numbers, 20 texts and one memo.
store::PageValues filled(int numbers, int texts, std::vector<int> memos, int grid = 0) {
    store::PageValues v;
    for (int i = 1; i <= numbers; ++i) v.numbers[{1, double(i)}] = 1000.0 + i;
    for (int i = 1; i <= texts; ++i) {
        if (std::find(memos.begin(), memos.end(), i) != memos.end()) v.memos[{1, double(i)}] = "理由の文章 " + std::to_string(i);
        else v.texts[{1, double(i)}] = "文字" + std::to_string(i);
    }
    // The third key part cycles through 1 to 12 and the fourth starts at 4 and rises by one after
    // every twelve cells. Cell i = 13 gets 2 and 5; 60 cells fill 1 to 12 by 4 to 8. The integer
    // division has to happen before the conversion to double, or the fourth part would become a
    // fraction.
    for (int i = 0; i < grid; ++i) v.gridNumbers[{2, 4, double(1 + i % 12), double(4 + i / 12)}] = 1.5;
    return v;
}

// Valuation file 1 under `root`: 300 large-factory lands, five cases, pages 1-6 filled for the first.
void prepare(const fs::path& root) {
    // Starts from an empty folder, so rows left under the same path cannot mix with the inserts
    // below.
    fs::remove_all(root);
    // SQLite creates a missing database file but not a missing folder, so the folders come before
    // the first database.
    fs::create_directories(root / "SOUZO" / "0001");
    fs::create_directories(root / "MST");
    // The path functions called below take no root, so these globals have to be set first. The raw
    // functions build their paths from root/SOUZO/0001 themselves, and both sides must end up at
    // the same files.
    auto& f = core::folders();
    f.ProgramFolder = root.string();
    f.MasterFolder = (root / "MST").string();
    f.ValuationRootFolder = (root / "SOUZO").string();
    // File number 1 and the folder name 0001 belong together; changing one means changing the
    // other, and also the folder timings passes to the raw functions.
    core::openFile().CurrentFileNumber = 1;
    core::openFile().CurrentFileFolder = (root / "SOUZO" / "0001").string();
    {
        dao::Database db = SOU_SOUZO::CreateSO02Database(SOU_SOUZO::RegistryPath());
        // One transaction for the whole land list; otherwise each insert would be committed on its
        // own, which makes the set-up much slower.
        db.beginTrans();
        for (int i = 1; i <= kLands; ++i)
            db.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (?, ?, 4, 1)",
                       {double(i), land(i)});
        // The registry figure that page 14's raw read looks up under SO_02, value 1. Only the
        // first land gets one.
        db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, 52340.5)", {land(1)});
        db.commitTrans();
    }
    const std::string cases = (root / "SOUZO" / "0001" / "SO_T02.MDB").string();
    Sou_jirei::CreateT02Database(cases);
    {
        dao::Database db = dao::Database::open(cases);
        // Prices run from 95000 for case 1 to 115000 for case 5. The name 工業 and the numbers 1 to
        // 5 are the keys by which page 1's rows refer to these cases.
        for (int i = 1; i <= 5; ++i)
            db.execute(
                "INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 所在, 取引年号, 取引年, 取引月, 土地規模, 土地取引価格, "
                "土地事情補正, 土地時点修正, 土地建付減価, 土地建付ハイホン, 土地標準化補正) "
                "VALUES ('工業', ?, 1, '○○市工業町', '令和', 6, 4, 60000, ?, 100, 102, 100, 0, 98)",
                {double(i), 90000.0 + 5000 * i});
    }
    // Page by page, the rows the pages save.
    store::PageValues p1 = filled(63, 21, {16});
    // Replaces some of the generated values with the keys of the five cases. For k = 2, text 7
    // becomes 工業 and number 25 becomes 3, which points at case 3. Left at their generated values,
    // such as 1025, the numbers would match no case.
    for (int k = 0; k < 5; ++k) {
        p1.texts[{1, double(3 * k + 1)}] = std::string("工業");
        p1.numbers[{1, double(12 * k + 1)}] = double(k + 1);
    }
    // These two groups use first key parts 2 and 3, so they stand beside the 63 numbers of group 1
    // and overwrite none of them.
    for (int i = 0; i <= 9; ++i) p1.numbers[{2, double(i)}] = 0.0;
    for (int i = 0; i <= 4; ++i) p1.numbers[{3, double(i)}] = 1.0;
    store::PageValues p2 = filled(24, 3, {3});
    p2.head["算定方法"] = 1;
    p2.numbers[{2, 0}] = 50000.0;
    store::PageValues p3 = filled(28, 4, {2});
    p3.head["算定方法"] = 1;
    // Grid cells share the number rows with the plain values, under 1000 + 100 * row + column. Row
    // 1, column 1 is 1101 and row 12, column 5 is 2205, so they never meet numbers 1 to 28. The
    // fifth column holds 1, the others 0.
    for (int r = 1; r <= 12; ++r)
        for (int c = 1; c <= 5; ++c) p3.numbers[{1, double(1000 + 100 * r + c)}] = c == 5 ? 1.0 : 0.0;
    // Both text indexes are memos here, so this page gets no text rows at all.
    store::PageValues p4 = filled(4, 2, {1, 2});
    store::PageValues p5 = filled(54, 38, {});
    store::PageValues p6 = filled(16, 14, {6, 7});
    // Pointers to the locals above, in the order of kPages.
    const store::PageValues* values[] = {&p1, &p2, &p3, &p4, &p5, &p6};
    for (int i = 0; i < 6; ++i) {
        const std::string path = SOU_SOUZO::PageDatabasePath(kPages[i]);
        dao::Database db = SOU_SOUZO::CreatePageDatabase(kPages[i], path);
        store::savePage(db, land(1), *values[i]);
    }
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_17"));
        store::savePage(db, land(1), filled(0, 0, {}, 60));
    }
}

// Each file's connection opened once for the run, as the program's openings of a file reuse its
// connection (bench::kept).
sqlite3* openRaw(const std::string& path) {
    // The opening code below runs only when no connection is kept for this path yet. Callers share
    // the returned handle and must not close it, since later calls for the same file get it again.
    return bench::kept(path, [&] {
    sqlite3* db = nullptr;
    // Without the create flag a missing file is an error rather than a new empty database. Each
    // file must therefore exist before its raw pass, made by prepare, by a page opening or by the
    // set-up of a later section.
    bench::check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    // A plain SQLite file starts with a readable signature, while an encrypted one does not.
    // Fifteen characters are compared, leaving out the closing null byte. If the file cannot be
    // read, `head` stays zero and the file is treated as encrypted.
    char head[16] = {};
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        (void)!std::fread(head, 1, sizeof head, f);
        std::fclose(f);
    }
    const std::string key = dao::rawKeySpec();
    // The key has to be set before the first statement touches the file. Keying a plain file would
    // make its reads fail, hence the test.
    if (std::string(head, 15) != "SQLite format 3") sqlite3_key(db, key.data(), int(key.size()));
    // SQLite keeps collations per connection, not in the file, so a statement that needs JAPANESE
    // fails on a connection that has not registered it. The order is by bytes, with the shorter
    // string first when one begins the other: 大工-1 (8 bytes) comes before 大工-10 (9 bytes), and
    // 大工-10 before 大工-2.
    sqlite3_create_collation(db, "JAPANESE", SQLITE_UTF8, nullptr, [](void*, int na, const void* a, int nb, const void* b) {
        const int n = std::memcmp(a, b, static_cast<std::size_t>(std::min(na, nb)));
        return n != 0 ? n : na - nb;
    });
    return db;
    });
}

// Runs a query with exactly one parameter, bound as text, and returns the cells read (rows times
// columns). Callers also pass numbers such as "4" this way; SQLite compares them as numbers when
// the column has numeric affinity. Fetching the text pointer makes the read include the text
// itself.
long readRows(sqlite3* db, const std::string& sql, const std::string& key) {
    bench::Stmt s(db, sql);
    s.text(1, key);
    long cells = 0;
    while (sqlite3_step(s.s) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(s.s); ++c, ++cells)
            if (sqlite3_column_type(s.s, c) == SQLITE_TEXT) (void)sqlite3_column_text(s.s, c);
    return cells;
}

// What opening page 4 reads and writes, raw: every page's rows of the land read, the rows of the
// pages the check works out written back in one transaction per page, the registry's row read, and
// the side list: the series' lands with the price columns of their pages.
long rawPageFour(const fs::path& folder) {
    long cells = 0;
    for (const char* page : kPages) {
        sqlite3* db = openRaw((folder / (std::string(page) + ".MDB")).string());
        for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル", "SS実数テーブル", "SS文字テーブル"})
            cells += readRows(db, std::string("SELECT * FROM ") + t + " WHERE 標準地番号 = ?1", land(1));
        // Setting each value to itself writes the rows but leaves the data as it was, so every
        // repeat works on the same contents.
        bench::exec(db, "BEGIN");
        {
            // The inner block destroys both statements before COMMIT; SQLite refuses to commit
            // while a write statement is still in progress.
            bench::Stmt s(db, "UPDATE 実数テーブル SET 値 = 値 WHERE 標準地番号 = ?1");
            s.text(1, land(1));
            s.run();
            bench::Stmt t(db, "UPDATE 文字テーブル SET 値 = 値 WHERE 標準地番号 = ?1");
            t.text(1, land(1));
            t.run();
        }
        bench::exec(db, "COMMIT");
    }
    sqlite3* registry = openRaw((folder / "SO_02.MDB").string());
    cells += readRows(registry, "SELECT * FROM 主テーブル WHERE 標準地番号 = ?1", land(1));
    cells += readRows(registry, "SELECT * FROM 実数テーブル WHERE 標準地番号 = ?1", land(1));
    // The side list: the series' lands and their price columns.
    cells += readRows(registry, "SELECT * FROM 主テーブル WHERE 宅地区分 = ?1 ORDER BY 整理番号, 標準地番号", "4");
    // Unlike the per-land reads above, this one and the price reads below have no land in their
    // condition: they fetch one value number across the lands that have it.
    cells += readRows(registry, "SELECT 標準地番号, 値 FROM 文字テーブル WHERE 頁番号 = 1 AND 値番号 = ?1", "3");
    // Seven price columns from six files: SO_21 appears twice, for values 8 and 33, and its second
    // lookup gets the kept connection. Each value number lies within what prepare fills for the
    // first land.
    const std::pair<const char*, const char*> prices[] = {{"SO_22", "8"},  {"SO_17", "62"}, {"SO_18", "19"},
                                                          {"SO_19", "19"}, {"SO_20", "1"},  {"SO_21", "8"},
                                                          {"SO_21", "33"}};
    for (const auto& [page, value] : prices) {
        sqlite3* db = openRaw((folder / (std::string(page) + ".MDB")).string());
        cells += readRows(db, "SELECT 標準地番号, 値 FROM 実数テーブル WHERE 頁番号 = 1 AND 値番号 = ?1", value);
    }
    return cells;
}

// What "ID_一括算定不可能" writes for every land, raw, in one transaction: the head row and the
// page's value rows (28 numbers, 60 grid cells, 3 texts, the reason).
long rawBulk(const fs::path& folder) {
    // Must run after the page's own bulk command. The head row is only updated here, never
    // inserted, and prepare gives just the first land one; the command adds those of the other
    // lands.
    sqlite3* db = openRaw((folder / "SO_19.MDB").string());
    long rows = 0;
    bench::exec(db, "BEGIN");
    {
        // Deleting first lets the inserts be repeated without piling up rows. It also means each
        // run writes the full set, so the raw side needs no change of values between runs as the
        // page side does.
        bench::Stmt del(db, "DELETE FROM 実数テーブル WHERE 標準地番号 = ?1");
        bench::Stmt delText(db, "DELETE FROM 文字テーブル WHERE 標準地番号 = ?1");
        bench::Stmt delMemo(db, "DELETE FROM メモテーブル WHERE 標準地番号 = ?1");
        bench::Stmt head(db, "UPDATE 主テーブル SET 算定方法 = 3 WHERE 標準地番号 = ?1");
        bench::Stmt num(db, "INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?1, 1, ?2, ?3)");
        bench::Stmt text(db, "INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?1, 1, ?2, ?3)");
        // The value number is fixed at 2 here, so ?2 is the text itself, unlike in the two inserts
        // above, where ?2 is the value number.
        bench::Stmt memo(db, "INSERT INTO メモテーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?1, 1, 2, ?2)");
        for (int i = 1; i <= kLands; ++i) {
            const std::string l = land(i);
            for (bench::Stmt* s : {&del, &delText, &delMemo, &head}) {
                s->text(1, l);
                s->run();
            }
            for (int v = 1; v <= 28; ++v) {
                num.text(1, l);
                num.number(2, v);
                // Values 3 and 4 are written as 100, the other 26 as 0.
                num.number(3, v == 3 || v == 4 ? 100 : 0);
                num.run();
                ++rows;
            }
            for (int r = 1; r <= 12; ++r)
                for (int c = 1; c <= 5; ++c) {
                    num.text(1, l);
                    // The same cell numbering as in prepare, 1101 to 2205.
                    num.number(2, 1000 + 100 * r + c);
                    num.number(3, 0);
                    num.run();
                    ++rows;
                }
            // Number 2 is left out because it is the reason, which goes to the memo table below.
            // With it a land has 28 + 60 + 3 + 1 = 92 counted rows; the deletes and the head
            // update are not counted.
            for (int v : {1, 3, 4}) {
                text.text(1, l);
                text.number(2, v);
                text.text(3, "");
                text.run();
                ++rows;
            }
            memo.text(1, l);
            // The same sentence that timings types into the page before running the command, so
            // both sides store equal text.
            memo.text(2, "造成事例が存在しないため原価法は適用できない。");
            memo.run();
            ++rows;
        }
    }
    bench::exec(db, "COMMIT");
    return rows;
}

// What "ID_標準価格取得" of page 11 (SO_28) writes, raw, in one transaction: page 4's standard price of
// every land read, and the land's eleven values of page 11 written.
long rawFetch(const fs::path& folder) {
    sqlite3* source = openRaw((folder / "SO_20.MDB").string());
    std::vector<double> prices;
    {
        bench::Stmt s(source, "SELECT 値 FROM 実数テーブル WHERE 標準地番号 = ?1 AND 頁番号 = 1 AND 値番号 = 1");
        for (int i = 1; i <= kLands; ++i) {
            s.text(1, land(i));
            // A land without a price still adds an entry, 0, so that prices[i - 1] always belongs
            // to land(i) in the second loop.
            prices.push_back(sqlite3_step(s.s) == SQLITE_ROW ? sqlite3_column_double(s.s, 0) : 0);
            // A statement that has been stepped must be reset before a new value can be bound to
            // it.
            sqlite3_reset(s.s);
        }
    }
    sqlite3* db = openRaw((folder / "SO_28.MDB").string());
    long rows = 0;
    bench::exec(db, "BEGIN");
    {
        bench::Stmt del(db, "DELETE FROM 実数テーブル WHERE 標準地番号 = ?1");
        bench::Stmt num(db, "INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?1, 1, ?2, ?3)");
        for (int i = 1; i <= kLands; ++i) {
            del.text(1, land(i));
            del.run();
            for (int v = 1; v <= 11; ++v) {
                num.text(1, land(i));
                num.number(2, v);
                // Value 1 takes the fetched price and values 2 to 11 are written as 0, so each
                // land has eleven rows.
                num.number(3, v == 1 ? prices[static_cast<std::size_t>(i - 1)] : 0);
                num.run();
                ++rows;
            }
        }
    }
    bench::exec(db, "COMMIT");
    return rows;
}

// What loading page 14 (SO_31) reads, raw: the land's rows of its page and the seven figures of the
// other pages, through each database's connection of the run.
long rawPageFourteen(const fs::path& folder) {
    long cells = 0;
    sqlite3* db = openRaw((folder / "SO_31.MDB").string());
    for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル", "SS実数テーブル", "SS文字テーブル"})
        cells += readRows(db, std::string("SELECT * FROM ") + t + " WHERE 標準地番号 = ?1", land(1));
    // Seven figures from six files, SO_22 giving two. Four of them are stored by timings just
    // before page 14 is opened; those of SO_22 and SO_02 come from prepare.
    const std::pair<const char*, int> shown[] = {{"SO_26", 35}, {"SO_27", 11}, {"SO_28", 11}, {"SO_30", 1},
                                                 {"SO_22", 8},  {"SO_22", 7},  {"SO_02", 1}};
    for (const auto& [page, value] : shown) {
        sqlite3* p = openRaw((folder / (std::string(page) + ".MDB")).string());
        // The value number is put into the SQL text because readRows binds only ?1, which is the
        // land here.
        cells += readRows(p,
                          "SELECT 値 FROM 実数テーブル WHERE 標準地番号 = ?1 AND 頁番号 = 1 AND 値番号 = " +
                              std::to_string(value),
                          land(1));
    }
    return cells;
}

// The sections share one set of databases and each changes it, so their order counts. The page 4
// section comes first because it needs the first land's filled page 3, which the bulk command then
// overwrites for all lands. Section 4 in turn stores its own figures over what the fetch left for
// the first land. Within a section, the page side runs before the raw side.
int timings(int repeats) {
    // The process id keeps runs going on at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("bench_sheets_factory_" + std::to_string(::getpid()));
    sheets::RegisterLargeFactorySheets();
    SO_KEISAN::InstallSheetLoadCheck();
    prepare(root);
    const fs::path folder = root / "SOUZO" / "0001";
    // Has to outlive every page opened below, since the answers to their message boxes are also
    // given through it.
    forms::HeadlessUi ui;
    SOU_SOUZO::SetMainMenu([](bool) {});
    forms::Form menu("SO_MENU1");

    double openWall = 0, openCpu = 0;
    for (int i = 0; i < repeats; ++i) {
        // Only the opening is inside the measured span; the times are taken before the check and
        // the closing.
        bench::Stopwatch w;
        auto* page = static_cast<sheets::SO_20*>(SOU_SOUZO::OpenPageFromMenu("SO_20", menu));
        openWall += w.seconds();
        openCpu += w.cpuSeconds();
        // An opening that computed nothing would still give a time, and a misleadingly good one,
        // so the run stops here instead of printing it. The null test must come first, as the cast
        // checks nothing.
        if (!page || page->ImNumber2[0].value() == 0) {
            std::fprintf(stderr, "page 4 shows no comparison price\n");
            return 1;
        }
        page->SSActiveToolBars1.run("ID_戻る");
    }
    double rawWall = 0, rawCpu = 0;
    long cells = 0;
    for (int i = 0; i < repeats; ++i) {
        bench::Stopwatch w;
        cells = rawPageFour(folder);
        rawWall += w.seconds();
        rawCpu += w.cpuSeconds();
    }

    // The first run adds every land's rows; before each later run every stored value is changed (not
    // timed): the run loads those values and writes back what it changes.
    const int bulkRepeats = std::max(3, repeats / 10);
    // With 20 repeats bulkRepeats is max(3, 2) = 3; from 40 repeats on it grows with them.
    double bulkWall = 0, bulkCpu = 0, firstWall = 0, firstCpu = 0;
    auto* cost = static_cast<sheets::SO_19*>(SOU_SOUZO::OpenPageFromMenu("SO_19", menu));
    cost->ImText1[2].setText("造成事例が存在しないため原価法は適用できない。");
    // Makes one pass more than bulkRepeats: pass 0 goes into the first-run totals and the rest
    // into the bulk totals, so the averages below divide by bulkRepeats.
    for (int i = 0; i <= bulkRepeats; ++i) {
        if (i > 0) {
            sqlite3* db = openRaw((folder / "SO_19.MDB").string());
            bench::exec(db, "BEGIN");
            // The new values must differ from what the command writes: 0 becomes 1, 100 becomes
            // 101, the texts become x and the method 1 instead of 3. Committing before the timed
            // run makes the changes visible to the page's connection.
            bench::exec(db, "UPDATE 実数テーブル SET 値 = 値 + 1");
            bench::exec(db, "UPDATE 文字テーブル SET 値 = 'x'");
            bench::exec(db, "UPDATE メモテーブル SET 値 = 'x'");
            bench::exec(db, "UPDATE 主テーブル SET 算定方法 = 1");
            bench::exec(db, "COMMIT");
        }
        // Both answers are set before the command runs, because it shows its question and its
        // closing message while running and nobody is there to press a button.
        ui.answerMsgBox("全宅地を一括算定不可能にします。", forms::vbOK);
        ui.answerMsgBox("処理は終了しました。", forms::vbOK);
        bench::Stopwatch w;
        cost->SSActiveToolBars1.run("ID_一括算定不可能");
        (i == 0 ? firstWall : bulkWall) += w.seconds();
        (i == 0 ? firstCpu : bulkCpu) += w.cpuSeconds();
    }
    cost->SSActiveToolBars1.run("ID_戻る");
    double rawBulkWall = 0, rawBulkCpu = 0;
    long rows = 0;
    for (int i = 0; i < bulkRepeats; ++i) {
        bench::Stopwatch w;
        rows = rawBulk(folder);
        rawBulkWall += w.seconds();
        rawBulkCpu += w.cpuSeconds();
    }
    // The page's store alone: the same lands written through store::savePages.
    double storeWall = 0, storeCpu = 0;
    {
        std::map<std::string, store::PageValues> lands;
        for (int i = 1; i <= kLands; ++i) {
            // Gives the same 92 value rows per land as rawBulk: 28 numbers, 60 cells, three texts
            // and one memo. The map is built outside the timer, so only the saving is measured.
            store::PageValues v = filled(28, 4, {2});
            v.head["算定方法"] = 3;
            for (int r = 1; r <= 12; ++r)
                for (int c = 1; c <= 5; ++c) v.numbers[{1, double(1000 + 100 * r + c)}] = 0.0;
            lands[land(i)] = std::move(v);
        }
        for (int i = 0; i < bulkRepeats; ++i) {
            bench::Stopwatch w;
            dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_19"));
            store::savePages(db, lands);
            // Closed by hand so that the time includes closing as well as opening.
            db.close();
            storeWall += w.seconds();
            storeCpu += w.cpuSeconds();
        }
    }
    // (3) "ID_標準価格取得" of page 11 over every land, page 4's prices changed before each run.
    {
        dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase("SO_20");
        db.beginTrans();
        // Starts at 2 because the first land has had its page 4 rows since prepare. The others get
        // prices from 50002 to 50300.
        for (int i = 2; i <= kLands; ++i) {
            store::PageValues v;
            v.numbers[{1, 1}] = 50000.0 + i;
            store::savePage(db, land(i), v);
        }
        db.commitTrans();
    }
    SOU_SOUZO::CloseAllWindows();
    double fetchWall = 0, fetchCpu = 0;
    auto* rent = static_cast<sheets::SO_28*>(SOU_SOUZO::OpenPageFromMenu("SO_28", menu));
    for (int i = 0; i < bulkRepeats; ++i) {
        {
            // Raises each price by 1 outside the timer, so every fetch meets prices that differ
            // from those it stored the time before.
            sqlite3* db = openRaw((folder / "SO_20.MDB").string());
            bench::exec(db, "UPDATE 実数テーブル SET 値 = 値 + 1 WHERE 頁番号 = 1 AND 値番号 = 1");
        }
        ui.answerMsgBox("全標準地の標準価格を取得しても良いですか？", forms::vbOK);
        ui.answerMsgBox("処理は終了しました。", forms::vbOK);
        bench::Stopwatch w;
        rent->SSActiveToolBars1.run("ID_標準価格取得");
        fetchWall += w.seconds();
        fetchCpu += w.cpuSeconds();
    }
    rent->SSActiveToolBars1.run("ID_戻る");
    double rawFetchWall = 0, rawFetchCpu = 0;
    long fetchRows = 0;
    for (int i = 0; i < bulkRepeats; ++i) {
        bench::Stopwatch w;
        fetchRows = rawFetch(folder);
        rawFetchWall += w.seconds();
        rawFetchCpu += w.cpuSeconds();
    }

    // (4) Page 14 loading a land whose seven source pages are filled.
    for (auto [page, value, x] : {std::tuple{"SO_26", 35, 50000.0}, {"SO_27", 11, 3330.0}, {"SO_28", 11, 27000.0},
                                  {"SO_30", 1, 30000.0}}) {
        dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase(page);
        store::PageValues v = filled(value, 2, {});
        // `value` is the highest number filled just above and the one page 14 shows, so the known
        // figure replaces a generated one: for SO_27, number 11 becomes 3330 instead of 1011.
        v.numbers[{1, double(value)}] = x;
        store::savePage(db, land(1), v);
    }
    {
        dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase("SO_31");
        store::PageValues v = filled(16, 14, {1});
        store::savePage(db, land(1), v);
    }
    // Opened once, outside the timer: the loop measures loading a land on an open page, without
    // the cost of creating the window.
    auto* decision = static_cast<sheets::SO_31*>(SOU_SOUZO::OpenPageFromMenu("SO_31", menu));
    double loadWall = 0, loadCpu = 0;
    for (int i = 0; i < repeats; ++i) {
        bench::Stopwatch w;
        decision->DATA_CLA(1, 1);
        decision->DATA_GET(land(1));
        loadWall += w.seconds();
        loadCpu += w.cpuSeconds();
    }
    // 30000 is the figure stored for SO_30 above. It is read before the page is closed, and a
    // mismatch does not stop the run but marks the printed line with NO FIGURES.
    const bool loaded = decision->ImNumber2[3].value() == 30000;
    decision->SSActiveToolBars1.run("ID_戻る");
    double rawLoadWall = 0, rawLoadCpu = 0;
    long loadCells = 0;
    for (int i = 0; i < repeats; ++i) {
        bench::Stopwatch w;
        loadCells = rawPageFourteen(folder);
        rawLoadWall += w.seconds();
        rawLoadCpu += w.cpuSeconds();
    }
    SOU_SOUZO::CloseAllWindows();

    // Doubles, so that the averages below are not cut to whole numbers.
    const double n = repeats, b = bulkRepeats;
    std::printf("large-factory pages (milliseconds per operation, wall / processor)\n");
    std::printf("  page 4 opened from the menu, %d repeats   %8.2f / %8.2f\n", repeats, 1000 * openWall / n,
                1000 * openCpu / n);
    std::printf("  raw reads and writes of the same rows     %8.2f / %8.2f  (%ld cells read)\n", 1000 * rawWall / n,
                1000 * rawCpu / n, cells);
    // A short run can show no processor time at all, so the divisor falls back to a tiny value
    // instead of zero. The other processor ratios do the same.
    std::printf("  open / raw: %.2fx wall, %.2fx processor\n", openWall / rawWall, openCpu / (rawCpu > 0 ? rawCpu : 1e-9));
    std::printf("  一括算定不可能 over %d lands, first run (rows added)  %8.2f / %8.2f\n", kLands, 1000 * firstWall,
                1000 * firstCpu);
    std::printf("  一括算定不可能 over %d lands, %d repeats over changed rows  %8.2f / %8.2f\n", kLands, bulkRepeats,
                1000 * bulkWall / b, 1000 * bulkCpu / b);
    std::printf("  raw writes in one transaction             %8.2f / %8.2f  (%ld rows)\n", 1000 * rawBulkWall / b,
                1000 * rawBulkCpu / b, rows);
    std::printf("  the same through store::savePages         %8.2f / %8.2f\n", 1000 * storeWall / b, 1000 * storeCpu / b);
    // bulkWall and rawBulkWall are both sums over bulkRepeats runs, so their ratio needs no
    // averaging. firstWall is a single run and is compared with the raw average instead.
    std::printf("  bulk / raw: %.2fx wall, %.2fx processor (first run %.2fx wall)\n", bulkWall / rawBulkWall,
                bulkCpu / (rawBulkCpu > 0 ? rawBulkCpu : 1e-9), firstWall / (rawBulkWall / b));
    std::printf("  標準価格取得 of page 11 over %d lands, %d repeats  %8.2f / %8.2f\n", kLands, bulkRepeats,
                1000 * fetchWall / b, 1000 * fetchCpu / b);
    std::printf("  raw reads and writes in one transaction   %8.2f / %8.2f  (%ld rows)\n", 1000 * rawFetchWall / b,
                1000 * rawFetchCpu / b, fetchRows);
    std::printf("  fetch / raw: %.2fx wall, %.2fx processor\n", fetchWall / rawFetchWall,
                fetchCpu / (rawFetchCpu > 0 ? rawFetchCpu : 1e-9));
    std::printf("  page 14 loading a land, %d repeats%s       %8.2f / %8.2f\n", repeats, loaded ? "" : " (NO FIGURES)",
                1000 * loadWall / n, 1000 * loadCpu / n);
    std::printf("  raw reads of the same rows                %8.2f / %8.2f  (%ld cells)\n", 1000 * rawLoadWall / n,
                1000 * rawLoadCpu / n, loadCells);
    std::printf("  load / raw: %.2fx wall, %.2fx processor\n", loadWall / rawLoadWall,
                loadCpu / (rawLoadCpu > 0 ? rawLoadCpu : 1e-9));
    fs::remove_all(root);
    return 0;
}

}  // namespace

// With the default of 20, pages 4 and 14 are timed 20 times and the sections over all lands 3
// times, besides the first bulk run.
int main(int argc, char** argv) { return timings(argc >= 2 ? std::atoi(argv[1]) : 20); }
