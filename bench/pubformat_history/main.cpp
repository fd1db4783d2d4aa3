// bench_pubformat_history: the history list of the public format beside raw yardsticks in the same
// run - 300 standard lands of the three series (the general lands with their leasehold page for
// every other one, the large factories with theirs, the golf courses with three pages), three or
// more adopted cases on each page, listed with their browsing records into the history grid, beside
// the same queries (registry, issue numbers, the page slots, each case's main row and browsing
// values) through the SQLCipher C API. The sides alternate over nine rounds and keep their medians.
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "core/db/kelmar_db.h"
#include "exchange/pubformat/ui/history_records.h"
#include "platform/dao/database.h"
#include "platform/dao/security.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "store/page_databases.h"
#include "support/bench_support.h"

namespace fs = std::filesystem;

namespace {

struct ListForm : forms::Form {
    forms::Grid list{*this, "vaSpread1", 0};
    ListForm() : Form("ListForm") {}
};

// Sorts its own copy and takes the element at size / 2: index 4 of nine times, the upper middle
// one for an even count. The vector must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The key has to be set before anything else reads the encrypted file, and a collation belongs to
// one connection, so every open repeats both steps. The caller owns the handle and closes it once
// its statements are gone.
sqlite3* openRaw(const std::string& path) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
    const std::string key = "PRAGMA key = \"" + dao::rawKeySpec() + "\";";
    bench::exec(h, key.c_str());
    // Compares the shared length byte by byte, then puts the shorter text first: for "ab" and
    // "abc" memcmp gives 0 and 2 - 3 gives -1. SQLite refuses a statement that needs a collation
    // the connection does not know.
    sqlite3_create_collation(h, "JAPANESE", SQLITE_UTF8, nullptr, [](void*, int a, const void* x, int b, const void* y) {
        const int n = std::memcmp(x, y, static_cast<std::size_t>(a < b ? a : b));
        return n != 0 ? n : a - b;
    });
    return h;
}

// One page database and the case master its slots point into. rawList has placeholders for exactly
// six numbers and three texts, and main pairs both lists by index with the values it stores, so
// their length and order must hold.
struct PageDef {
    const char* file;
    // Each pair holds the 値番号 of the case name in 文字テーブル and that of the case number in 実数テーブル:
    // {4, 13} joins text 4 with number 13.
    std::vector<std::pair<int, int>> slots;
    const char* master;
    const char* form;
    std::vector<int> numbers;  // year, month, day, browser, prefecture, city
    std::vector<int> texts;    // log, era, browser name
};

// In all three lists the text side steps by 3, while the number side steps by 12 here, by 11 in
// kThree and by 10 in kCost.
const std::vector<std::pair<int, int>> kFive = {{1, 1}, {4, 13}, {7, 25}, {10, 37}, {13, 49}};
const std::vector<std::pair<int, int>> kThree = {{1, 1}, {4, 12}, {7, 23}};
const std::vector<std::pair<int, int>> kCost = {{1, 1}, {4, 11}, {7, 21}};

// The raw yardstick: the very queries of the list, one after the other.
long rawList(const std::string& folder, const std::vector<PageDef>& pages) {
    long rows = 0;
    double sum = 0;
    std::vector<std::string> leasehold;  // the lands whose leasehold page is read
    {
        sqlite3* reg = openRaw(folder + "SO_02.MDB");
        for (const char* classes : {"1, 2, 3", "4", "5, 6"}) {
            bench::Stmt lands(reg, std::string("SELECT 標準地番号, 借地権 FROM 主テーブル WHERE 宅地区分 IN (") + classes +
                                       ") ORDER BY 整理番号, 標準地番号");
            // SQLite's text pointer lasts only until the next step, so the land number is copied
            // into a string at once.
            while (sqlite3_step(lands.s) == SQLITE_ROW)
                if (sqlite3_column_double(lands.s, 1) == 1) leasehold.push_back(reinterpret_cast<const char*>(sqlite3_column_text(lands.s, 0)));
            // Does not depend on the class group, yet runs once for each: three passes over the
            // issue numbers in all.
            bench::Stmt issues(reg, "SELECT 標準地番号, 値 FROM 文字テーブル WHERE 頁番号 = 1 AND 値番号 = 5");
            while (sqlite3_step(issues.s) == SQLITE_ROW) sum += sqlite3_column_bytes(issues.s, 1);
        }
        sqlite3_close(reg);
    }
    for (const PageDef& p : pages) {
        // Builds the map from a text slot to its number slot in SQL. For kThree it becomes CASE
        // t.値番号 WHEN 1 THEN 1 WHEN 4 THEN 12 WHEN 7 THEN 23, closed by the END in the query, and
        // the IN list becomes 1, 4, 7.
        std::string numberOf = "CASE t.値番号", in;
        for (const auto& [t, n] : p.slots) {
            numberOf += " WHEN " + std::to_string(t) + " THEN " + std::to_string(n);
            in += (in.empty() ? "" : ", ") + std::to_string(t);
        }
        sqlite3* page = openRaw(folder + p.file);
        sqlite3* master = openRaw(folder + p.master);
        {
            // The inner join drops a name that has no number row in its paired slot, DISTINCT
            // folds a case that one land adopts twice, and the last condition skips slots with
            // both an empty name and a zero number.
            bench::Stmt q(page, "SELECT DISTINCT t.標準地番号, t.値, n.値 FROM 文字テーブル t INNER JOIN 実数テーブル n ON n.標準地番号 = "
                                "t.標準地番号 AND n.頁番号 = 1 AND n.値番号 = " + numberOf + " END WHERE t.頁番号 = 1 AND t.値番号 IN (" +
                                    in + ") AND (t.値 <> '' OR n.値 <> 0) ORDER BY t.値, n.値");
            // These three are prepared once per page and run again for every case. Each is reset
            // after its rows, because SQLite rejects new bindings on a statement that is still
            // being stepped.
            bench::Stmt main(master, "SELECT 事例名, 事例番号 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?");
            bench::Stmt nums(master, "SELECT コントロール番号, 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND "
                                     "コントロール番号 IN (?, ?, ?, ?, ?, ?)");
            bench::Stmt txts(master, "SELECT コントロール番号, 値 FROM 文字テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND "
                                     "コントロール番号 IN (?, ?, ?)");
            const bool leaseholdPage = std::strcmp(p.file, "SO_11.MDB") == 0 || std::strcmp(p.file, "SO_26.MDB") == 0;
            while (sqlite3_step(q.s) == SQLITE_ROW) {
                // A leasehold page can hold cases for a land whose 借地権 is not 1. Such rows are
                // passed over before they are counted, and their master queries do not run.
                if (leaseholdPage && std::find(leasehold.begin(), leasehold.end(),
                                               reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0))) == leasehold.end())
                    continue;
                ++rows;
                const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 1));
                const double number = sqlite3_column_double(q.s, 2);
                main.text(1, name);
                main.number(2, number);
                while (sqlite3_step(main.s) == SQLITE_ROW) sum += sqlite3_column_bytes(main.s, 0);
                sqlite3_reset(main.s);
                nums.text(1, name);
                nums.number(2, number);
                nums.text(3, p.form);
                // Placeholders 1 to 3 are name, number and form, so the IN list starts at 4: six
                // numbers fill 4 to 9, and the three texts below fill 4 to 6.
                for (std::size_t k = 0; k < p.numbers.size(); ++k) nums.number(static_cast<int>(k + 4), p.numbers[k]);
                while (sqlite3_step(nums.s) == SQLITE_ROW) sum += sqlite3_column_double(nums.s, 1);
                sqlite3_reset(nums.s);
                txts.text(1, name);
                txts.number(2, number);
                txts.text(3, p.form);
                for (std::size_t k = 0; k < p.texts.size(); ++k) txts.number(static_cast<int>(k + 4), p.texts[k]);
                while (sqlite3_step(txts.s) == SQLITE_ROW) sum += sqlite3_column_bytes(txts.s, 1);
                sqlite3_reset(txts.s);
            }
        }
        // The statements ended with the block above; sqlite3_close refuses a connection that still
        // has open ones.
        sqlite3_close(master);
        sqlite3_close(page);
    }
    // Makes use of the sum, so the values read count for something. Lengths and the stored numbers
    // are never negative here, and the plain row count comes back.
    return sum < 0 ? -rows : rows;
}

}  // namespace

int main(int argc, char** argv) {
    const int lands = argc > 1 ? std::atoi(argv[1]) : 300;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 9;
    const fs::path base = fs::temp_directory_path() / ("merovin-bench-history-" + std::to_string(::getpid()));
    fs::create_directories(base / "0001");
    core::folders().ProgramFolder = base.string();
    core::folders().ValuationRootFolder = base.string();
    core::openFile().CurrentFileNumber = 1;
    // Ends in a slash because file names are appended to it directly, here and in rawList.
    const std::string folder = (base / "0001").string() + "/";

    // The order matters: creators, firstLand and lastLand below are read with the same index as
    // this list.
    const std::vector<PageDef> pages = {
        {"SO_03.MDB", kFive, "SO_T01.MDB", "SO_T01_1", {66, 67, 68, 70, 64, 65}, {91, 90, 89}},
        {"SO_11.MDB", kThree, "SO_T01.MDB", "SO_T01_1", {66, 67, 68, 70, 64, 65}, {91, 90, 89}},
        {"SO_17.MDB", kFive, "SO_T02.MDB", "SO_T02_1", {64, 65, 66, 68, 71, 72}, {98, 97, 96}},
        {"SO_26.MDB", kThree, "SO_T02.MDB", "SO_T02_1", {64, 65, 66, 68, 71, 72}, {98, 97, 96}},
        {"SO_33.MDB", kThree, "SO_T03.MDB", "SO_T03_1", {53, 54, 55, 57, 60, 61}, {93, 92, 91}},
        {"SO_32.MDB", kCost, "SO_T03.MDB", "SO_T03_1", {53, 54, 55, 57, 60, 61}, {93, 92, 91}},
        {"SO_34.MDB", kThree, "SO_T03.MDB", "SO_T03_1", {53, 54, 55, 57, 60, 61}, {93, 92, 91}},
    };
    // The registry: a third of the lands per series; every other general and large land has its
    // leasehold by appraisal.
    {
        auto reg = SOU_SOUZO::CreateSO02Database(folder + "SO_02.MDB");
        reg.execute("BEGIN");
        for (int i = 1; i <= lands; ++i) {
            // Integer division cuts the lands into thirds. With 300 lands, number 100 gives 297 /
            // 300 = 0, number 101 gives 1 and number 201 gives 2.
            const int series = (i - 1) * 3 / lands;
            const int cls = series == 0 ? 1 + i % 3 : series == 1 ? 4 : 6;
            reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (?, ?, ?, ?)",
                        {i, "L" + std::to_string(i), cls, i % 2 ? 1 : 2});
            // Page 1, value 5 is the place where rawList looks for the issue number.
            reg.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 5, ?)", {"L" + std::to_string(i), "発行" + std::to_string(i)});
        }
        reg.execute("COMMIT");
    }
    Sou_jirei::CreateT01Database(folder + "SO_T01.MDB");
    Sou_jirei::CreateT02Database(folder + "SO_T02.MDB");
    Sou_jirei::CreateT03Database(folder + "SO_T03.MDB");
    using Creator = dao::Database (*)(const std::string&);
    const Creator creators[] = {SOU_SOUZO::CreateSO03Database, SOU_SOUZO::CreateSO11Database, SOU_SOUZO::CreateSO17Database,
                                SOU_SOUZO::CreateSO26Database, SOU_SOUZO::CreateSO33Database, SOU_SOUZO::CreateSO32Database,
                                SOU_SOUZO::CreateSO34Database};
    // With 300 lands these ranges are 1 to 100, 101 to 200 and 201 to 300, the same thirds as the
    // registry's series. A land count divisible by three keeps the two in step.
    const int firstLand[] = {1, 1, lands / 3 + 1, lands / 3 + 1, 2 * lands / 3 + 1, 2 * lands / 3 + 1, 2 * lands / 3 + 1};
    const int lastLand[] = {lands / 3, lands / 3, 2 * lands / 3, 2 * lands / 3, lands, lands, lands};
    long adopted = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        auto page = creators[p](folder + pages[p].file);
        dao::Database master;
        KELMAR::OpenDatabase(master, folder + pages[p].master);
        page.execute("BEGIN");
        master.execute("BEGIN");
        for (int land = firstLand[p]; land <= lastLand[p]; ++land) {
            const std::string l = "L" + std::to_string(land);
            for (std::size_t s = 0; s < pages[p].slots.size(); ++s) {
                const std::string name = std::string("C") + pages[p].file;
                // Unique within a page, since a page has at most five slots: land 7, slot 2 gives
                // 72. The page's file name is part of the case name, which keeps pages sharing one
                // master apart.
                const double number = land * 10 + static_cast<double>(s);
                page.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {l, pages[p].slots[s].first, name});
                page.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {l, pages[p].slots[s].second, number});
                master.execute("INSERT OR IGNORE INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号) VALUES (?, ?, 'C-収集', ?)", {name, number, number});
                // Paired by position with the page's numbers, as the texts below are with its
                // texts: on SO_T01_1 the 6 goes to control 66 and the 103 to control 65.
                const std::vector<double> values = {6, 1, 15, 12, 13, 103};
                for (std::size_t k = 0; k < values.size(); ++k)
                    master.execute("INSERT OR IGNORE INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, ?, ?, ?, ?)",
                                   {name, number, pages[p].form, pages[p].numbers[k], values[k]});
                const std::vector<std::string> texts = {std::to_string(100000 + land), "令和", "鈴木一郎"};
                for (std::size_t k = 0; k < texts.size(); ++k)
                    master.execute("INSERT OR IGNORE INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, ?, ?, ?, ?)",
                                   {name, number, pages[p].form, pages[p].texts[k], texts[k]});
                ++adopted;
            }
        }
        page.execute("COMMIT");
        master.execute("COMMIT");
        KELMAR::CloseDatabase(master);
    }
    dao::releaseIdleConnections();

    forms::HeadlessUi ui;
    auto& form = ui.load<ListForm>();
    exchange::pubformat::LayoutHistoryGrid(form.list);
    std::vector<double> raws, lists;
    long rawRows = 0;
    int listed = 0;
    for (int round = 0; round < rounds; ++round) {
        {
            // The raw side's clock includes opening, keying and closing its connections, as
            // rawList does all of that itself. It runs first in every round.
            bench::Stopwatch t;
            rawRows = rawList(folder, pages);
            raws.push_back(t.seconds());
        }
        bench::Stopwatch t;
        exchange::pubformat::LoadAdoptedCases(form.list, folder);
        lists.push_back(t.seconds());
        // Read after the time is taken, and overwritten each round, so the last round's count is
        // the one printed.
        listed = form.list.MaxRows();
    }
    fs::remove_all(base);
    // The counts may differ: 300 lands fill 2500 slots, but the raw side skips the leasehold pages
    // of even-numbered lands, 300 slots, and counts 2200 rows.
    std::printf("history list of %d lands (%ld slots filled, %d rows listed, %ld rows raw): list %.3f s  raw queries %.3f s  ratio %.2f\n",
                lands, adopted, listed, rawRows, median(lists), median(raws), median(lists) / median(raws));
    return 0;
}
