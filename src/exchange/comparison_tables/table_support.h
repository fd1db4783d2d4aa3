// Small pieces the comparison-table wizards share: numbers as the grids show them, the run-time
// error number a question names, trimming as the boxes are read.
#pragma once

#include <exception>
#include <string>

namespace exchange::comparison {

// A number as a grid cell or list shows it: 12, 1.5, no "-0".
std::string TableNumberText(double v);
// The error number a "読込エラー" or "オープンエラー" question shows for the failure.
int RunErrorNumber(const std::exception& e);
// Half-width blanks trimmed at both ends, or at the right end only.
std::string Trimmed(std::string s);
std::string RightTrimmed(std::string s);

}  // namespace exchange::comparison
