/*
 * Computes the cost page from its numbered boxes: KEISAN_SO_05_1 reads the input boxes, adds up
 * the grid's percentages by condition and writes the results back into the same array. The steps
 * run in order because later boxes build on earlier ones, with ReplacementCost supplying the
 * middle step. An empty percentage box (0) means no correction, and results that are not finite
 * become 0.
 */
#include "sheets/cost_arithmetic.h"

#include <cmath>

#include "core/grid/kelmar_controls.h"
#include "core/common/calclib.h"

namespace sheets {

namespace cost_math {

double finiteOrZero(double x) { return std::isfinite(x) ? x : 0.0; }
double R0(double x) { return CALCLIB::RoundByMode(finiteOrZero(x), CALCLIB::ModeHalfUp, 0); }
double R1(double x) { return CALCLIB::RoundByMode(finiteOrZero(x), CALCLIB::ModeHalfUp, -1); }
// F divides by a percentage and T multiplies by one: 1,100 with F(110) and T(50) gives 500.
// Returning 1 for 0 keeps an empty box from dividing by zero or wiping out the amount.
double F(double a) { return a == 0 ? 1.0 : 100.0 / a; }
double T(double t) { return t == 0 ? 1.0 : t / 100.0; }

}  // namespace cost_math

ReplacementCostResult ReplacementCost(double divided, const std::array<double, 5>& subtotals, double regional,
                                      bool dividedPriceRule) {
    using namespace cost_math;
    ReplacementCostResult r;
    if (dividedPriceRule) {
        // Only the regional factor shown enters the cost: a negative one would make it negative.
        if (regional < 0) r.unusable = true;
        else r.cost = finiteOrZero(divided * (regional == 0 ? 1.0 : 100.0 / regional));
        return r;
    }
    double product = 1.0;  // Π(1 + x/100) over the rounded subtotals, unrounded
    for (double x : subtotals) {
        product *= (100.0 + x) / 100.0;
        // Has to be tested per subtotal, because two negative factors multiply to a positive one:
        // -150 twice gives -0.5 x -0.5 = 0.25, which would pass the check on the product below.
        if (x < -100) r.unusable = true;
    }
    if (r.unusable || product == 0) r.unusable = true;
    else r.cost = finiteOrZero(divided / product);
    return r;
}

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

    // Sized 26 so that the box numbers 21 to 25 serve directly as indexes. Rows whose condition is
    // not recognised return box 0 and are left out.
    std::array<double, 26> totals{};
    for (const auto& row : grid) {
        if (row.difference == 0) continue;
        if (const int box = costConditionBox(row.condition)) totals[box] += row.difference;
    }
    double total = 100.0;
    std::array<double, 5> subtotals{};
    for (int box = 21; box <= 25; ++box) {
        n[box] = R1(totals[box]);
        subtotals[static_cast<std::size_t>(box - 21)] = n[box];
        // Uses the rounded subtotals, so the total agrees with the boxes on the page: 5 and -10
        // give 100 x 1.05 x 0.90 = 94.5.
        if (n[box] != 0) total = total * (100.0 + n[box]) / 100.0;
    }
    n[26] = R1(total);
    n[16] = n[26];

    const ReplacementCostResult cost = ReplacementCost(n[28], subtotals, n[26], dividedPriceRule);
    result.regionalFactorUnusable = cost.unusable;
    // When the cost is unusable it is still 0, so boxes 17 and 19 both come out as 0 and only the
    // flag in the result tells the reason.
    n[17] = R0(cost.cost);
    const double m = n[18] == 0 ? 1.0 : n[18] / 100.0;
    n[19] = finiteOrZero(CALCLIB::RoundBySettings(finiteOrZero(n[17] * m), static_cast<std::int16_t>(priceKind),
                                                  static_cast<std::int16_t>(landColumn)));
    return result;
}

}  // namespace sheets
