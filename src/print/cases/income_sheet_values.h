// What the income sheets read beyond the frame's values: memo boxes and the cells of a card's grid
// 1, and the header that names the case when no standard land is given.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "print/cases/sheet_frame.h"

namespace SO_JRI_PRN::income {

class IncomeValues {
public:
    explicit IncomeValues(CaseSheet& sheet) : sheet_(sheet) {}
    std::string memo(const char* screen, int n);
    double gridNumber(const char* screen, int row, int col);
    std::string gridText(const char* screen, int row, int col);

private:
    void readGrid(const char* screen);
    CaseSheet& sheet_;
    std::map<std::string, bool> gridsRead_;
    std::map<std::tuple<std::string, int, int>, double> numbers_;
    std::map<std::tuple<std::string, int, int>, std::string> texts_;
};

// The header item "標準地番号1" without a standard-land number: the case's 事例名, centred.
void caseNameHeader(CaseSheet& s);

// The whole number of a stored number as its plain text ("5", "2.5").
std::string plainNumber(double v);

}  // namespace SO_JRI_PRN::income
