// Database layer cost beside the raw SQLite C API doing the same work, on an encrypted
// 10,000-row value table: (1) open + seek one value + close, (2) 100,000 seeks on one open table,
// (3) one transaction writing 10,100 rows of a case value table (text keys under the
// width- and case-insensitive collation), through execute and through a table recordset,
// (4) the first opening of a database in a shared folder (one the group may write), each closed
// again with the idle connections so that the next is a first one too: the look at the other
// members (a presence file made and the others' tried, taken away as the file closes) beside the
// same opening in a folder of the user's own and the raw C API on the engine's own file layer,
// with nobody else there and with 8 other programs present there.
#include "platform/dao/database.h"
#include "platform/dao/security.h"

// The SQLCipher header declares sqlite3_key only when this is defined, so it has to stand before
// the include.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/shell/presence.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Gives microseconds per operation: 5,000 openings in one second come out as 200. With n = 1 it is
// the whole elapsed time, which the transaction part divides by 1e6 to get seconds.
static double usSince(Clock::time_point t0, long n) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / static_cast<double>(n);
}

// A hundred consecutive rows share a key: row 7919 is A-79 with 値番号 19. The 10,000 rows thus
// spread over A-0 to A-99, and the pair of key and number is unique.
static std::string keyOf(int i) { return "A-" + std::to_string(i / 100); }

int main() {
    // A folder of this run's own: another checkout's run may be going on beside it.
    std::string made = (fs::temp_directory_path() / "merovin-bench-dao.XXXXXX").string();
    // mkdtemp replaces the six X in the buffer itself, so made holds the real folder name
    // afterwards.
    if (::mkdtemp(made.data()) == nullptr) return 1;
    const fs::path dir = made;
    const std::string path = (dir / "SO_BENCH.MDB").string();
    {
        auto db = dao::Database::create(path, {.encrypted = true});
        db.createTable({"実数テーブル",
                        {dao::FieldDef::text("標準地番号", 20), dao::FieldDef::of("頁番号", dao::DataType::Integer),
                         dao::FieldDef::of("値番号", dao::DataType::Integer), dao::FieldDef::of("値", dao::DataType::Double)},
                        {{"IDX1", {"標準地番号", "頁番号", "値番号"}, true, true}}});
        // One transaction for the 10,000 rows; without it each insert would be committed by itself
        // and the setup would take far longer.
        db.beginTrans();
        for (int i = 0; i < 10000; ++i)
            db.execute("INSERT INTO 実数テーブル VALUES (?, ?, ?, ?)", {keyOf(i), 1, i % 100, i * 0.5});
        db.commitTrans();
    }
    const std::string key = dao::rawKeySpec();  // derived once, as the program does

    const long opens = 5000;
    // Collects the values read by all contenders and is printed at the end, so the compiler cannot
    // drop the reads as unused.
    double sum = 0;
    auto t0 = Clock::now();
    // The database closes at the end of each turn but releaseIdleConnections is not called in
    // between, unlike in firstOpens, so a connection kept idle may serve the next opening.
    for (long n = 0; n < opens; ++n) {
        auto db = dao::Database::open(path);
        auto rs = db.openTable("実数テーブル", "IDX1");
        // 7919 shares no factor with 10,000, so the rows come in a scattered order (0, 7919, 5838,
        // 3757 ...) and none repeats within 10,000 steps. The raw loops use the same formula and
        // so look up the same rows.
        int i = static_cast<int>((n * 7919) % 10000);
        rs.Seek("=", {keyOf(i), 1, i % 100});
        if (!rs.NoMatch()) sum += rs["値"].toDouble();
    }
    double oursOpen = usSince(t0, opens);
    dao::releaseIdleConnections();  // the raw runs below see the file alone

    t0 = Clock::now();
    for (long n = 0; n < opens; ++n) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_key(db, key.data(), static_cast<int>(key.size()));
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT \"値\" FROM \"実数テーブル\" WHERE \"標準地番号\"=? AND \"頁番号\"=? AND \"値番号\"=?",
                           -1, &st, nullptr);
        int i = static_cast<int>((n * 7919) % 10000);
        std::string k = keyOf(i);
        sqlite3_bind_text(st, 1, k.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, 1);
        sqlite3_bind_int(st, 3, i % 100);
        if (sqlite3_step(st) == SQLITE_ROW) sum += sqlite3_column_double(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    double rawOpen = usSince(t0, opens);

    const long seeks = 100000;
    double oursSeek, rawSeek;
    {
        auto db = dao::Database::open(path);
        auto rs = db.openTable("実数テーブル", "IDX1");
        // The clock starts after the table is open, so only the seeks and the reading of the value
        // are counted.
        t0 = Clock::now();
        for (long n = 0; n < seeks; ++n) {
            int i = static_cast<int>((n * 7919) % 10000);
            rs.Seek("=", {keyOf(i), 1, i % 100});
            if (!rs.NoMatch()) sum += rs["値"].toDouble();
        }
        oursSeek = usSince(t0, seeks);
    }
    // Closes the connections kept idle, so that the raw handle opened next has the file to itself.
    dao::releaseIdleConnections();
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_key(db, key.data(), static_cast<int>(key.size()));
        // Has to be registered before the statement is prepared, because SQLite resolves
        // collations while it prepares. The comparison goes by bytes first and by length when one
        // text begins the other.
        sqlite3_create_collation(db, "JAPANESE", SQLITE_UTF8, nullptr,
                                 [](void*, int na, const void* a, int nb, const void* b) {
                                     int c = std::memcmp(a, b, static_cast<size_t>(na < nb ? na : nb));
                                     return c ? c : na - nb;
                                 });
        sqlite3_stmt* st = nullptr;
        // Selecting rowid and then all columns puts 値 at index 4: rowid is 0, and 標準地番号, 頁番号 and
        // 値番号 are 1 to 3. The loop below reads that index.
        sqlite3_prepare_v2(db,
                           "SELECT rowid, * FROM \"実数テーブル\" WHERE \"標準地番号\"=? AND \"頁番号\"=? AND \"値番号\"=?",
                           -1, &st, nullptr);
        t0 = Clock::now();
        for (long n = 0; n < seeks; ++n) {
            int i = static_cast<int>((n * 7919) % 10000);
            std::string k = keyOf(i);
            // Resetting at the top makes the statement ready for new bindings whether or not the
            // last step found a row; on the first turn it has nothing to undo.
            sqlite3_reset(st);
            sqlite3_bind_text(st, 1, k.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 2, 1);
            sqlite3_bind_int(st, 3, i % 100);
            if (sqlite3_step(st) == SQLITE_ROW) sum += sqlite3_column_double(st, 4);
        }
        rawSeek = usSince(t0, seeks);
        // Finalized before the close, which sqlite3_close would otherwise refuse.
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    // (3) 10,100 rows in one transaction: the value rows of 101 cases of 100 controls each.
    const long rows = 10100;
    // Starting at 10000 keeps the names equally long: rows 0 to 99 belong to 管理10000 and the last
    // hundred to 管理10100, which makes 101 cases.
    auto caseKey = [](long i) { return "管理" + std::to_string(10000 + i / 100); };
    // Each contender gets a file of its own with an empty table. They insert the same keys, which
    // would clash in a shared table.
    auto valueTable = [&](const std::string& file) {
        auto db = dao::Database::create((dir / file).string(), {.encrypted = true});
        db.createTable({"文字テーブル",
                        {dao::FieldDef::text("管理名", 50), dao::FieldDef::of("管理番号", dao::DataType::Double),
                         dao::FieldDef::text("フォーム名", 50), dao::FieldDef::of("コントロール番号", dao::DataType::Double),
                         dao::FieldDef::text("値", 100)},
                        {{"IDX1", {"管理名", "管理番号", "フォーム名", "コントロール番号"}, true, true}}});
        return db;
    };
    double oursExec, oursAdd, rawTrans;
    {
        // Creating the file and its table happens before the clock starts; beginning and
        // committing the transaction are inside the measured time.
        auto db = valueTable("T1.MDB");
        t0 = Clock::now();
        db.beginTrans();
        for (long i = 0; i < rows; ++i)
            db.execute("INSERT INTO 文字テーブル VALUES (?, ?, ?, ?, ?)",
                       {caseKey(i), 1, "SO_T01_1", static_cast<int>(i % 100), "テキスト値"});
        db.commitTrans();
        oursExec = usSince(t0, 1) / 1e6;
    }
    {
        auto db = valueTable("T2.MDB");
        t0 = Clock::now();
        db.beginTrans();
        // The recordset is opened inside the transaction and closed before the commit, and both
        // are part of the measured time.
        auto rs = db.openTable("文字テーブル", "IDX1");
        for (long i = 0; i < rows; ++i) {
            rs.AddNew();
            rs["管理名"] = caseKey(i);
            rs["管理番号"] = 1;
            rs["フォーム名"] = "SO_T01_1";
            rs["コントロール番号"] = static_cast<int>(i % 100);
            rs["値"] = "テキスト値";
            rs.Update();
        }
        rs.Close();
        db.commitTrans();
        oursAdd = usSince(t0, 1) / 1e6;
    }
    dao::releaseIdleConnections();
    {
        { auto made = valueTable("T3.MDB"); }
        // The braces above create the table and let go of the database at once; this closes the
        // idle connection left behind, so the raw handle works on a file nobody else holds.
        dao::releaseIdleConnections();
        sqlite3* db = nullptr;
        sqlite3_open_v2((dir / "T3.MDB").string().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_key(db, key.data(), static_cast<int>(key.size()));
        sqlite3_create_collation(db, "JAPANESE", SQLITE_UTF8, nullptr,
                                 [](void*, int na, const void* a, int nb, const void* b) {
                                     int c = std::memcmp(a, b, static_cast<size_t>(na < nb ? na : nb));
                                     return c ? c : na - nb;
                                 });
        t0 = Clock::now();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO \"文字テーブル\" VALUES (?, ?, ?, ?, ?)", -1, &st, nullptr);
        for (long i = 0; i < rows; ++i) {
            const std::string k = caseKey(i);
            sqlite3_reset(st);
            // k is gone at the end of each turn, so SQLite is told to copy it. The two literals
            // below live as long as the program and are bound without a copy.
            sqlite3_bind_text(st, 1, k.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 2, 1);
            sqlite3_bind_text(st, 3, "SO_T01_1", -1, SQLITE_STATIC);
            sqlite3_bind_double(st, 4, static_cast<double>(i % 100));
            sqlite3_bind_text(st, 5, "テキスト値", -1, SQLITE_STATIC);
            sqlite3_step(st);
        }
        // Preparing, finalizing and committing all fall inside the raw time; closing the handle
        // does not.
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        rawTrans = usSince(t0, 1) / 1e6;
        sqlite3_close(db);
    }
    // (4) First openings, in a shared folder and in one of the user's own, the same file in each.
    const fs::path shared = dir / "shared", own = dir / "own";
    // The modes are set by chmod afterwards because the modes of newly created folders are cut
    // down by the process's umask, which could take the group's write right away from the shared
    // one.
    fs::create_directories(shared);
    fs::create_directories(own);
    ::chmod(shared.c_str(), 0770);
    ::chmod(own.c_str(), 0700);
    // The copies take the database file alone, so our idle connections are closed first.
    dao::releaseIdleConnections();
    fs::copy_file(path, shared / "SO_BENCH.MDB");
    fs::copy_file(path, own / "SO_BENCH.MDB");
    const long firsts = 1000;
    // The inner braces matter: db and rs have to be gone before releaseIdleConnections, which can
    // close only what is no longer in use. Its cost is part of the measured time.
    auto firstOpens = [&](const fs::path& folder) {
        const std::string file = (folder / "SO_BENCH.MDB").string();
        const auto t = Clock::now();
        for (long n = 0; n < firsts; ++n) {
            {
                auto db = dao::Database::open(file);
                auto rs = db.openTable("実数テーブル", "IDX1");
                int i = static_cast<int>((n * 7919) % 10000);
                rs.Seek("=", {keyOf(i), 1, i % 100});
                if (!rs.NoMatch()) sum += rs["値"].toDouble();
            }
            dao::releaseIdleConnections();
        }
        return usSince(t, firsts);
    };
    auto rawFirstOpens = [&](const fs::path& folder) {
        const std::string file = (folder / "SO_BENCH.MDB").string();
        const auto t = Clock::now();
        for (long n = 0; n < firsts; ++n) {
            sqlite3* db = nullptr;
            // Naming the unix layer explicitly bypasses whatever file layer is the default in this
            // process.
            sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, "unix");
            sqlite3_key(db, key.data(), static_cast<int>(key.size()));
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT \"値\" FROM \"実数テーブル\" WHERE \"標準地番号\"=? AND \"頁番号\"=? AND \"値番号\"=?", -1, &st,
                               nullptr);
            int i = static_cast<int>((n * 7919) % 10000);
            std::string k = keyOf(i);
            sqlite3_bind_text(st, 1, k.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 2, 1);
            sqlite3_bind_int(st, 3, i % 100);
            if (sqlite3_step(st) == SQLITE_ROW) sum += sqlite3_column_double(st, 0);
            sqlite3_finalize(st);
            sqlite3_close(db);
        }
        return usSince(t, firsts);
    };
    // All three are measured before the fork below, while no other program is in the shared
    // folder. The initializers run from left to right.
    const double rawFirst = rawFirstOpens(shared), ownFirst = firstOpens(own), sharedAlone = firstOpens(shared);
    // Eight other programs of the user present in the folder, their locks held.
    std::vector<pid_t> others;
    // Nothing is sent through this pipe. The children wait in read on it, and the parent lets them
    // go by closing the writing end.
    int hold[2];
    if (::pipe(hold) != 0) return 1;
    for (int k = 0; k < 8; ++k) {
        const pid_t pid = ::fork();
        // The child first closes its copy of the writing end; as long as any process holds one
        // open, read would not report the end and the children would wait forever.
        if (pid == 0) {
            ::close(hold[1]);
            // Called for its effect of making this process present in the folder; a text in return
            // means refusal, and the child leaves with 1. It leaves through _exit, which skips
            // exit handlers and the output buffers inherited from the parent.
            if (!shell::writeRefusal(shared.string()).empty()) ::_exit(1);
            char c;
            // Blocks until the parent closes its end, then read returns 0. The child stays present
            // for that long.
            while (::read(hold[0], &c, 1) > 0) {}
            ::_exit(0);
        }
        others.push_back(pid);
    }
    ::close(hold[0]);
    // Counts the folder entries whose name begins with the prefix: rfind with position 0 can match
    // at the start and nowhere else.
    auto presentThere = [&] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(shared)) n += e.path().filename().string().rfind(".merovin-present-", 0) == 0;
        return n;
    };
    // The children take a while to get ready, so the count is polled every 10 ms for at most 60
    // seconds.
    const auto until = Clock::now() + std::chrono::seconds(60);
    while (presentThere() < 8 && Clock::now() < until) ::usleep(10000);
    // Counted again because the loop may have ended by time. If fewer than eight are there, the
    // measurement is skipped and the run ends with 1 after the children have been released.
    const bool allThere = presentThere() >= 8;
    const double sharedWithOthers = allThere ? firstOpens(shared) : 0;
    ::close(hold[1]);
    // Waits for the children to exit before the folder they were using is removed.
    for (const pid_t pid : others) ::waitpid(pid, nullptr, 0);
    if (!allThere) {
        std::fprintf(stderr, "the 8 other programs did not all become present in %s\n", shared.c_str());
        fs::remove_all(dir);
        return 1;
    }
    std::printf("open + seek + close, 10,000-row encrypted table: ours %.1f us, raw sqlite3 %.1f us\n", oursOpen, rawOpen);
    std::printf("first opening + seek + close (1,000): shared folder, nobody else %.1f us, 8 others present %.1f us; "
                "own folder %.1f us; raw sqlite3 on the engine's own layer %.1f us\n",
                sharedAlone, sharedWithOthers, ownFirst, rawFirst);
    std::printf("seek on an open table (100,000 seeks):           ours %.2f us, raw sqlite3 %.2f us\n", oursSeek, rawSeek);
    // The factors compare with the raw transaction: 0.060 s against 0.020 s prints as 3.0x.
    std::printf("10,100 rows in one transaction: ours execute %.3f s (%.1fx), ours AddNew/Update %.3f s (%.1fx), raw %.3f s\n",
                oursExec, oursExec / rawTrans, oursAdd, oursAdd / rawTrans, rawTrans);
    std::printf("(checksum %.1f)\n", sum);
    fs::remove_all(dir);
    return 0;
}
