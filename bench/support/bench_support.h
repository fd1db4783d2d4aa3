// What the benchmarks share: a stopwatch with wall-clock and processor time, and the few SQLCipher C
// API wrappers the raw yardsticks are written with (any error throws, naming the statement).
#pragma once

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace bench {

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

}  // namespace bench
