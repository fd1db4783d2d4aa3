// Shared workload of the case-store benchmark: a general transaction case of every control (the card's
// 98 number boxes, 103 text boxes, check box, three options and a 20 x 10 factor grid, with the
// supplement's 90 number and 56 text boxes: 551 values and the summary row), saved and loaded for
// 1,000 cases in a row, and 1,000 steps to the next case with its load.
#pragma once

#include <string>

#include "support/bench_support.h"

namespace bench {

struct Workload {
    int cases = 1000;
    int gridRows = 20;
    int gridCols = 10;
};

struct Timing {
    double saveSeconds = 0, loadSeconds = 0, stepSeconds = 0;     // wall clock
    double saveCpu = 0, loadCpu = 0, stepCpu = 0;                 // processor time of this process
    double checksum = 0;
};

// Case i: key ("事例", i + 1); its values differ by control and case.
inline double numberValue(int c, int control) { return c * 1000.0 + control + 0.25; }
inline std::string textValue(int c, int control) { return "所在" + std::to_string(c) + "-" + std::to_string(control); }
inline std::string memoValue(int c, int control) { return std::string(150, 'm') + std::to_string(c * 1000 + control); }
// Grid column 1 is text, columns 2-8 float, 9 check, 10 number.
inline std::string cellText(int c, int row, int col) { return "要因" + std::to_string(c + row * 100 + col); }
inline double cellNumber(int c, int row, int col) {
    return col == 9 ? (c + row) % 2 : c + row * 10 + col + 0.5;
}

Timing runRaw(const std::string& path, const Workload& w);
Timing runStore(const std::string& folder, const Workload& w);

}  // namespace bench
