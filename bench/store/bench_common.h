// Shared workload of the page-store benchmark: one page of 300 values (200 numbers, 80 short texts,
// 20 memos) saved and reloaded for each of 200 standard lands.
#pragma once

#include <string>

#include "support/bench_support.h"

namespace bench {

struct Workload {
    int lands = 200;
    int numbers = 200;
    int texts = 80;
    int memos = 20;
};

struct Timing {
    double saveSeconds = 0;
    double loadSeconds = 0;
    double checksum = 0;
};

inline std::string landNumber(int land) { return "標準-" + std::to_string(land + 1); }
inline double numberValue(int land, int i) { return land * 1000.0 + i + 0.25; }
inline std::string textValue(int land, int i) { return "所在" + std::to_string(land) + "-" + std::to_string(i); }
inline std::string memoValue(int land, int i) {
    return std::string(300, 'x') + "比準価格査定の理由" + std::to_string(land * 100 + i);
}

Timing runRaw(const std::string& path, const Workload& w);
Timing runStore(const std::string& folder, const Workload& w);

}  // namespace bench
