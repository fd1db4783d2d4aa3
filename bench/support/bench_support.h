// What the benchmarks share: a stopwatch with wall-clock and processor time, and the few SQLCipher C
// API wrappers the raw yardsticks are written with (any error throws, naming the statement).
#pragma once

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// A raw yardstick's new file, opened as the program opens the databases it has made: the program's
// file layer opens only files that stand, so the file is made (empty) before the engine sees it.
inline int openNewFile(const std::string& path, sqlite3** db) {
    if (std::FILE* f = std::fopen(path.c_str(), "ab")) std::fclose(f);
    return sqlite3_open(path.c_str(), db);
}

// Wall-clock and processor seconds since construction: on a shared machine the processor time shows
// the work itself, the wall clock adds the waits for the disk.
class Stopwatch {
public:
    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    double cpuSeconds() const { return double(std::clock() - cpu_) / CLOCKS_PER_SEC; }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::clock_t cpu_ = std::clock();
};

// The middle one of a set of timings.
// The load averages of the last 1, 5 and 15 minutes, as a run prints them beside its figures.
inline std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Our side and the raw side taken in turn, round by round: the medians of each, in milliseconds.
template <class F, class G>
std::pair<double, double> alternating(int rounds, F ours, G raw) {
    std::vector<double> a, b;
    for (int i = 0; i < rounds; ++i) {
        Stopwatch t;
        ours();
        a.push_back(t.seconds() * 1000);
        Stopwatch u;
        raw();
        b.push_back(u.seconds() * 1000);
    }
    return {median(std::move(a)), median(std::move(b))};
}

// The raw side's connection to a file, opened by `make` the first time and kept for the run: the
// program keeps a closed database's connection for its next opening of the file, so a floor that
// opened the file again for every read (its schema parsed again, its first page decrypted again)
// would do more than the program does. Never closed (the process ends with them).
template <class Make>
sqlite3* kept(const std::string& key, Make&& make) {
    static std::vector<std::pair<std::string, sqlite3*>> open;
    for (const auto& [k, db] : open)
        if (k == key) return db;
    open.emplace_back(key, make());
    return open.back().second;
}

inline void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

inline void exec(sqlite3* db, const char* sql) { check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql); }

// A prepared statement, finalised on scope exit.
struct Stmt {
    sqlite3* db;
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* d, const std::string& sql) : db(d) {
        check(sqlite3_prepare_v2(d, sql.c_str(), -1, &s, nullptr), d, sql.c_str());
    }
    ~Stmt() { sqlite3_finalize(s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    void text(int i, const std::string& v) { sqlite3_bind_text(s, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT); }
    void number(int i, double v) { sqlite3_bind_double(s, i, v); }
    // Steps once and resets for the next binding.
    void run() {
        check(sqlite3_step(s), db, "step");
        sqlite3_reset(s);
    }
};

// Every column of the row a statement stands on, read by its type as a reader of the row would
// take it (a number as a number, a text as its bytes): asking every column for its bytes would make
// SQLite turn each stored number into text first, work no reader does. A sum of what was read.
inline double readRow(sqlite3_stmt* s) {
    double sum = 0;
    for (int c = 0, n = sqlite3_column_count(s); c < n; ++c) {
        switch (sqlite3_column_type(s, c)) {
        case SQLITE_INTEGER: sum += double(sqlite3_column_int64(s, c) & 1); break;
        case SQLITE_FLOAT: sum += sqlite3_column_double(s, c) > 0; break;
        case SQLITE_TEXT: sum += (sqlite3_column_text(s, c) ? 1 : 0) + sqlite3_column_bytes(s, c); break;
        case SQLITE_BLOB: sum += sqlite3_column_bytes(s, c); break;
        default: break;
        }
    }
    return sum;
}

// The statements and rows SQLite runs on every connection of the process, the program's and the
// floor's apart (a connection the floor opened is named by `floorConnection`), counted while a
// tally is open: what a floor claims to read ("the same rows") is compared with what the program
// read in the same run. Installed before the first connection opens; outside a tally each row
// costs one call that returns at once.
class SqlTally {
public:
    struct Side {
        long long statements = 0, rows = 0;
        std::map<std::string, std::pair<long long, long long>> bySql;  // SQL text -> runs, rows
    };
    // Installs the counter on every connection opened from now on.
    static void install() {
        static std::once_flag once;
        std::call_once(once, [] { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&SqlTally::attach)); });
    }
    static void floorConnection(sqlite3* db) { std::lock_guard<std::mutex> l(state().lock); state().floor.insert(db); }
    // Counts from now until `stop` (nested tallies are not kept apart).
    static void start() {
        std::lock_guard<std::mutex> l(state().lock);
        state().program = Side{};
        state().floorSide = Side{};
        state().running.clear();
        state().on = true;
    }
    static void stop() { state().on = false; }
    static const Side& program() { return state().program; }
    static const Side& floorSide() { return state().floorSide; }
    // One line: the program's statements and rows beside the floor's.
    static void print(const char* what) {
        std::printf("%s: the program ran %lld statements reading %lld rows, the floor %lld statements reading %lld rows\n", what,
                    program().statements, program().rows, floorSide().statements, floorSide().rows);
    }
    // The statements of one side with their runs and rows, the costliest first (at most `most`).
    static void list(const Side& side, const char* who, std::size_t most = 8) {
        std::vector<std::pair<long long, std::string>> byRows;
        for (const auto& [sql, n] : side.bySql) byRows.emplace_back(n.second, sql);
        std::sort(byRows.rbegin(), byRows.rend());
        for (std::size_t i = 0; i < byRows.size() && i < most; ++i) {
            const auto& n = side.bySql.at(byRows[i].second);
            std::string sql = byRows[i].second.substr(0, 150);
            for (char& c : sql)
                if (c == '\n') c = ' ';
            std::printf("  %s: %lld runs, %lld rows: %s\n", who, n.first, n.second, sql.c_str());
        }
    }

private:
    struct State {
        std::mutex lock;
        std::set<sqlite3*> floor;
        Side program, floorSide;
        std::unordered_map<sqlite3_stmt*, std::pair<long long, long long>*> running;  // a statement's entry
        bool on = false;
    };
    static State& state() {
        static State s;
        return s;
    }
    static int attach(sqlite3* db, char**, const void*) {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, &SqlTally::traced, nullptr);
        return SQLITE_OK;
    }
    static int traced(unsigned what, void*, void* p, void* x) {
        State& s = state();
        if (!s.on) return 0;
        sqlite3_stmt* stmt = static_cast<sqlite3_stmt*>(p);
        sqlite3* db = sqlite3_db_handle(stmt);
        std::lock_guard<std::mutex> l(s.lock);
        Side& side = s.floor.count(db) ? s.floorSide : s.program;
        if (what == SQLITE_TRACE_STMT) {
            // A trigger's statements report a comment in place of the SQL: counted with their statement.
            const char* sql = static_cast<const char*>(x);
            if (sql && sql[0] == '-' && sql[1] == '-') return 0;
            ++side.statements;
            auto& entry = side.bySql[sqlite3_sql(stmt) ? sqlite3_sql(stmt) : ""];
            ++entry.first;
            s.running[stmt] = &entry;
        } else if (what == SQLITE_TRACE_ROW) {
            // Rows of the schema's own reads (no statement of a caller's) are not counted.
            const auto it = s.running.find(stmt);
            if (it == s.running.end()) return 0;
            ++side.rows;
            ++it->second->second;
        }
        return 0;
    }
};

}  // namespace bench
