#include "sheets/cost_arithmetic.h"

#include <cmath>

#include "core/grid/kelmar_controls.h"
#include "core/common/calclib.h"

namespace sheets {

namespace cost_math {

double finiteOrZero(double x) { return std::isfinite(x) ? x : 0.0; }
double R0(double x) { return CALCLIB::RoundByMode(finiteOrZero(x), CALCLIB::ModeHalfUp, 0); }
double R1(double x) { return CALCLIB::RoundByMode(finiteOrZero(x), CALCLIB::ModeHalfUp, -1); }
double F(double a) { return a == 0 ? 1.0 : 100.0 / a; }
double T(double t) { return t == 0 ? 1.0 : t / 100.0; }

}  // namespace cost_math

int costConditionBox(const std::string& condition) {
    using namespace cost_math;
    const std::string c = KELMAR::TrimBlanks(condition);
    if (c == "街路") return 21;
    if (c == "交通接近") return 22;
    if (c == "環境") return 23;
    if (c == "行政") return 24;
    if (c == "その他") return 25;
    return 0;
}

CostResult KEISAN_SO_05_1(CostNumbers& v, const std::array<CostGridRow, CostGridRows>& grid, bool dividedPriceRule,
                          int priceKind, int landColumn) {
    using namespace cost_math;
    auto& n = v.n;
    CostResult result;
    n[5] = R0(n[2] * F(n[3]) * T(n[4]));
    n[9] = R0(n[6] * F(n[7]) * T(n[8]));
    n[13] = R0(n[10] * F(n[11]) * T(n[12]));
    const double s = n[5] + n[9] + n[13];
    const double q = n[27] == 0 ? 1.0 : n[27] / 100.0;
    n[28] = s == 0 ? 0.0 : R0(s / q);

    std::array<double, 26> totals{};
    for (const auto& row : grid) {
        if (row.difference == 0) continue;
        if (const int box = costConditionBox(row.condition)) totals[box] += row.difference;
    }
    double product = 1.0;  // Π(1 + x/100) over the rounded subtotals
    double total = 100.0;
    for (int box = 21; box <= 25; ++box) {
        n[box] = R1(totals[box]);
        product *= (100.0 + n[box]) / 100.0;
        if (n[box] != 0) total = total * (100.0 + n[box]) / 100.0;
        if (n[box] <= -100) result.regionalFactorUnusable = true;
    }
    n[26] = R1(total);
    n[16] = n[26];

    double p = 0;
    if (!result.regionalFactorUnusable) {
        if (dividedPriceRule) p = n[28] * (n[26] == 0 ? 1.0 : 100.0 / n[26]);
        else p = product == 0 ? 0.0 : n[28] / product;
    }
    n[17] = R0(p);
    const double m = n[18] == 0 ? 1.0 : n[18] / 100.0;
    n[19] = finiteOrZero(CALCLIB::RoundBySettings(finiteOrZero(n[17] * m), static_cast<std::int16_t>(priceKind),
                                                  static_cast<std::int16_t>(landColumn)));
    return result;
}

}  // namespace sheets
