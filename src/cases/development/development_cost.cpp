/*
 * Derives a development case's cost figures in one pass over a DevelopmentCost. The grids come
 * first, since their per-area rows feed the n5 column, whose three results return to n4 and end in
 * the price n4[15]. Zero means an empty box, so divisors are tested and empty percentages count as
 * factor 1.
 */
#include "cases/development/development_cost.h"

#include "core/common/calclib.h"

namespace cases {

namespace {

// Negative digits keep decimals: -1 one, -3 three; 0 gives whole numbers.
double roundHalf(double v, int digits) { return CALCLIB::RoundByMode(v, CALCLIB::ModeHalfUp, std::int16_t(digits)); }

// One cost grid: column 3 of a row with an amount is the amount times the factor; a row without an
// amount keeps what column 3 holds and counts it. Totals and per-㎡ rows follow.
void sumGrid(DevelopmentCost& v, int g, double factor, double area) {
    auto& c = v.cell[g];
    double sx = 0, sy = 0;
    const int items = DevelopmentCost::kItemRows[g];
    for (int r = 1; r <= items; ++r) {
        const double x = c[r][0];
        if (x != 0) c[r][1] = roundHalf(x * factor, 0);
        sx += x;
        sy += c[r][1];
    }
    c[items + 1] = {sx, sy};
    if (area == 0)
        c[items + 2] = {0, 0};
    else
        c[items + 2] = {roundHalf(sx / area, 0), roundHalf(sy / area, 0)};
}

double standardisationDivisor(double percent) {
    // 5 percent gives 10000 / 105 = 95.2.
    return 100 + percent == 0 ? 0 : roundHalf(100 * 100 / (100 + percent), -1);
}

}  // namespace

double EffectiveLandRatio(double totalArea, double saleableArea) {
    if (saleableArea == 0 || totalArea == 0) return 0;
    return roundHalf(100 * saleableArea / totalArea, -1);
}

void CalcZouseiCost(DevelopmentCost& v) {
    auto& n1 = v.n1;
    auto& n4 = v.n4;
    auto& n5 = v.n5;
    const double A = n1[8], E = n1[13], P = n1[30], T = n1[31], S = n1[32], G = n4[14];

    n1[33] = P != 0 && 100 + S != 0 ? roundHalf(P * T / 100 * 100 / (100 + S), 0) : 0;
    n4[3] = n4[0] + n4[1] + n4[2];
    // The third incidental item is kept with the case but takes no part in the sum.
    n4[7] = n4[4] + n4[5];
    // 5 percent gives the factor 1.05.
    const double works = roundHalf((100 + n4[3]) / 100, -3);
    sumGrid(v, 0, works, A);
    sumGrid(v, 1, works, A);
    auto& direct = v.cell[0];
    auto& indirect = v.cell[1];
    for (int k = 0; k < 2; ++k) {
        // Rows 12 and 13 join both grids' totals and per-area amounts, so both sums must have run.
        indirect[12][k] = direct[13][k] + indirect[10][k];
        indirect[13][k] = direct[14][k] + indirect[11][k];
    }
    sumGrid(v, 2, roundHalf((100 + n4[7]) / 100, -3), A);
    n4[12] = E;

    auto orOne = [](double x) { return x == 0 ? 1.0 : x; };
    n5[0] = P;
    n5[1] = roundHalf(100 + S, -1);
    n5[4] = roundHalf(n5[0] * (n5[1] == 0 ? 1 : 100 / n5[1]) * orOne(n5[3] / 100), 0);
    n5[5] = indirect[13][0];
    n5[6] = standardisationDivisor(n4[3]);
    n5[9] = roundHalf(n5[5] * (n5[6] == 0 ? 1 : 100 / n5[6]) * orOne(n5[8] / 100), 0);
    n5[10] = v.cell[2][9][0];
    n5[11] = standardisationDivisor(n4[7]);
    n5[14] = roundHalf(n5[10] * (n5[11] == 0 ? 1 : 100 / n5[11]) * orOne(n5[13] / 100), 0);
    n5[15] = n4[12];
    // With n4[12] at 0, n5[16] keeps the undivided sum while n4[13] becomes 0.
    n5[16] = roundHalf((n5[4] + n5[9] + n5[14]) / orOne(n5[15] / 100), 0);

    n4[8] = n5[4];
    n4[9] = n5[9];
    n4[10] = n5[14];
    n4[11] = n4[8] + n4[9] + n4[10];
    n4[13] = n4[12] == 0 ? 0 : roundHalf(n4[11] / (n4[12] / 100), 0);
    // With n4[11] = 20000, n4[12] = 50 and G = 90, n4[13] is 40000 and the price 36000.
    n4[15] = G == 0 ? 0 : CALCLIB::RoundByMode(G / 100 * n4[13], CALCLIB::ModeThreeFigures, 0);
}

}  // namespace cases
