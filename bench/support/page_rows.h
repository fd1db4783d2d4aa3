// Value rows of a report page's database for the file benchmarks: the same mix of numbers, texts
// and grid cells per land, so the copy, renumbering and upgrade figures are measured on one shape.
#pragma once

#include <chrono>
#include <string>

#include "platform/dao/database.h"

namespace bench {

inline double since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

inline std::string benchLand(int i) { return "A-" + std::to_string(i); }

// Head row (when asked) and `values` value rows of one land, inside the caller's transaction.
inline void addLandValues(dao::Database& db, const std::string& land, int values, bool head) {
    if (head) db.execute("INSERT INTO 主テーブル (標準地番号) VALUES (?)", {land});
    for (int v = 1; v <= values; ++v) {
        switch (v % 4) {
        case 0: db.execute("INSERT INTO 実数テーブル VALUES (?, 1, ?, ?)", {land, v, v * 1.5}); break;
        case 1: db.execute("INSERT INTO 文字テーブル VALUES (?, 1, ?, ?)", {land, v, "文字 " + std::to_string(v)}); break;
        case 2: db.execute("INSERT INTO SS実数テーブル VALUES (?, 1, 0, ?, 1, ?)", {land, v, v * 2.0}); break;
        default: db.execute("INSERT INTO SS文字テーブル VALUES (?, 1, 0, ?, 2, ?)", {land, v, "升目"}); break;
        }
    }
}

}  // namespace bench
