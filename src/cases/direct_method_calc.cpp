#include "cases/direct_method_calc.h"

#include <cmath>

#include "cases/direct_method_cases.h"
#include "core/common/calclib.h"
#include "core/common/correction.h"
#include "core/common/print_v7_number.h"

namespace cases {

namespace {

// A value that is not a number never reaches a box: it reads as 0.
double sane(double x) { return std::isfinite(x) ? x : 0.0; }
double whole(double x) { return sane(CALCLIB::RoundByMode(sane(x), CALCLIB::ModeHalfUp, 0)); }
double dp(double x, int n) { return sane(CALCLIB::RoundByMode(sane(x), CALCLIB::ModeHalfUp, static_cast<std::int16_t>(-n))); }
// A shadow: the value cut at four decimals, as the rounding sees it before it rounds.
double cut4(double x) { return sane(std::trunc(sane(x) * 10000.0) / 10000.0); }
// f(x) of a percentage: 1 for 0, else x / 100.
double factor(double x) { return x == 0 ? 1.0 : x / 100.0; }
double divOr0(double a, double b) { return b == 0 ? 0.0 : sane(a / b); }

// Annual annuity factor of key money: r + r / ((1 + r)^n - 1); 0 when it is no number.
double annuity(double r, double n) {
    const double d = std::pow(1 + r, n) - 1;
    if (d == 0) return 0;
    return sane(r + r / d);
}

std::string yen(double x, const char* pattern) { return PRINT_V7::FormatPattern(x, pattern); }

void rentalCases(DirectMethodValues& v) {
    auto& n2 = v.n2;
    double eSum = 0, pSum = 0, eHigh = 0, eLow = 99999999999999.0;
    int eCount = 0, pCount = 0;
    for (int s = 0; s < 3; ++s) {
        const int base = 4 + 14 * s;
        const double e = n2[base], p = n2[base + 1];
        // ③⑤⑥⑦⑧ divide, ④ multiplies; 0 is no correction. A rate below 0 corrects the rent away.
        auto corrected = [&](double rent) {
            core::CorrectedPrice c(rent);
            c.divideByBox(n2[base + 2]).multiplyByBox(n2[base + 3]).divideByBox(n2[base + 4]);
            c.divideByBox(n2[base + 5]).divideByBox(n2[base + 6]).divideByBox(n2[base + 7]);
            return c.rounded();
        };
        v.regionalStruck[s] = n2[base + 6] == 0;
        n2[base + 8] = e == 0 ? 0 : corrected(e);
        if (n2[base + 8] != 0) {
            eSum += n2[base + 8];
            ++eCount;
            eHigh = std::max(eHigh, n2[base + 8]);
            eLow = std::min(eLow, n2[base + 8]);
        }
        n2[base + 9] = p == 0 ? 0 : corrected(p);
        if (n2[base + 9] != 0) {
            pSum += n2[base + 9];
            ++pCount;
        }
        if (e == 0 && p == 0) v.regionalStruck[s] = false;
    }
    n2[46] = eSum == 0 ? 0 : whole(eSum / eCount);
    n2[47] = pSum == 0 ? 0 : whole(pSum / pCount);
    v.effectiveOutOfRange = eHigh != 0 && (n2[42] > eHigh || n2[42] < eLow);
    v.paidOutOfRange = false;
    v.standardFloorMissing = n2[44] == 0 && n2[45] == 0;
    CalcShiharaiChinryoKouho(v);
}

// Step 3: the breakdown lines, their totals in row 8 and the floor-area limits.
void breakdown(DirectMethodValues& v) {
    auto& g = v.grid;
    auto write = [&](int r, int c, double x) {
        g[r][c] = sane(x);
        v.gridWritten[r][c] = true;
    };
    for (int r = 1; r <= 5; ++r) {
        if (g[r][10] != 0) write(r, 11, whole(g[r][9] * g[r][10]));
        if (g[r][12] != 0) write(r, 14, whole(g[r][11] * g[r][12]));
        if (g[r][13] != 0) write(r, 15, whole(g[r][11] * g[r][13]));
    }
    static constexpr int kSummed[] = {6, 9, 10, 11, 14, 15};
    double sum[16] = {};
    v.parkingFloorArea = 0;
    for (int r = 1; r <= 5; ++r) {
        const std::string& cls = v.gridClass[r];
        if (cls == "立駐" || cls == "駐車") {
            v.parkingFloorArea += g[r][6];
            continue;
        }
        double times = 1;
        const double lo = g[r][3], hi = g[r][4];
        if (cls != "一括" && lo != 0 && hi != 0 && lo < hi && !v.workbook)
            times = std::trunc(hi) - std::trunc(lo) + 1;
        for (int c : kSummed) sum[c] += g[r][c] * times;
    }
    write(8, 6, dp(sum[6], 2));
    write(8, 9, dp(sum[9], 2));
    for (int c : {10, 11, 14, 15}) write(8, c, whole(sum[c]));
    write(8, 7, g[8][9] == 0 || g[8][6] == 0 ? 0 : dp(g[8][9] / g[8][6] * 100, 1));
    v.n1[22] = g[8][7];
    if (g[8][6] != 0) v.n1[13] = g[8][6];
    v.floorAreaOver = g[8][6] > dp(v.n1[16] / 100 * v.n1[17], 2);
    v.buildingAreaOver = v.n1[7] > dp(v.n1[14] / 100 * v.n1[17], 2);
}

struct Shadows {
    double gross = 0;        // ~⑲
    double landExpenses = 0; // ~⑦ 更地
    double leaseExpenses = 0;// ~⑦ 借地権
    double building = 0;     // ~④ 建物等に帰属する純収益
};

// Step 4: gross income.
void grossIncome(DirectMethodValues& v, Shadows& sh) {
    auto& n3 = v.n3;
    const auto& g = v.grid;
    n3[0] = g[8][11];
    n3[1] = whole(g[8][11] * 12);
    n3[14] = g[8][9];
    const double common = n3[13] == 0 ? 0 : sane(n3[13] * n3[14] * 12);
    n3[15] = whole(common);
    const double parking = n3[16] == 0 ? 0 : sane(n3[16] * n3[17] * 12);
    n3[10] = whole(whole(parking) + n3[29]);
    n3[19] = whole(n3[1] + n3[15]);
    double a = n3[20] == 0 ? 0 : n3[19] * n3[20] / 100;
    n3[30] = whole(n3[10]);
    double b = n3[31] == 0 ? 0 : n3[30] * n3[31] / 100;
    if (!v.workbook) {
        a = whole(a);
        b = whole(b);
    }
    n3[21] = whole(a + b);
    n3[23] = n3[24] = dp(100 - n3[20], 1);
    n3[26] = dp(100 - n3[31], 1);
    n3[22] = whole(n3[1] + n3[15] + n3[10] - n3[18] - n3[21]);
    n3[2] = g[8][14];
    const double deposit = sane(n3[2] * factor(n3[23]) * factor(n3[3]));
    n3[4] = whole(deposit);
    n3[7] = g[8][15];
    n3[8] = n3[5] == 0 || n3[6] == 0 ? 0 : dp(annuity(n3[6] / 100, n3[5]), 4);
    const double key = n3[8] == 0 ? 0 : sane(n3[7] * factor(n3[24]) * n3[8]);
    n3[9] = whole(key);
    n3[27] = n3[3];
    const double other = sane(n3[25] * factor(n3[26]) * factor(n3[27]));
    n3[28] = whole(other);
    n3[11] = whole(n3[22] + n3[4] + n3[9] + n3[28]);
    sh.gross = n3[11];
    if (v.workbook) {
        const double subtotal = cut4(g[8][11] * 12) + cut4(common) + cut4(whole(parking) + n3[29]) - n3[18] - cut4(a + b);
        sh.gross = cut4(subtotal + cut4(deposit) + cut4(key) + cut4(other));
        n3[11] = whole(sh.gross);
    }
    n3[12] = PerSquareMetre(v.workbook ? sh.gross : n3[11], v.n1[17]);
}

// Step 5: base rates and the building's net income.
void buildingIncome(DirectMethodValues& v, Shadows& sh) {
    auto& n4 = v.n4;
    const double r = n4[0] / 100, gr = n4[4] / 100, m = n4[3];
    const double na = n4[5], nb = n4[20], nc = n4[6], a = n4[1], b = n4[19];
    const double q = (1 + gr) / (1 + r);
    n4[2] = a == 0 ? 0 : whole(100 - a - b);
    const double qm = std::pow(q, m), t1 = 1 - std::pow(q, na), t2 = 1 - std::pow(q, na + m);
    n4[7] = qm == 0 || t1 == 0 || t2 == 0 ? 0 : dp(qm * t1 / t2, 4);
    n4[9] = v.n1[13] + v.parkingFloorArea;
    const double base = n4[8] == 0 || n4[9] == 0 ? 0 : sane(n4[8] * n4[9] * (100 + n4[10]) / 100);
    if (v.investmentRule == 32) n4[11] = sane(CALCLIB::RoundByMode(base, CALCLIB::ModeThreeFigures, 0));
    else if (v.investmentRule == 58) n4[11] = whole(base);
    n4[12] = GradedRepaymentRate(n4[0], n4[4], na);
    n4[21] = GradedRepaymentRate(n4[0], n4[4], nb);
    n4[14] = GradedRepaymentRate(n4[0], n4[4], nc);
    n4[13] = a;
    n4[22] = b;
    n4[15] = n4[2];
    auto term = [](double rate, double share) { return share == 0 ? 0.0 : rate * share / 100; };
    n4[16] = dp(term(n4[12], a) + term(n4[14], n4[2]) + term(n4[21], b), 4);
    sh.building = sane(n4[11] * n4[16]);
    n4[17] = whole(sh.building);
    n4[18] = PerSquareMetre(n4[17], v.n1[17]);
}

// Step 6: expenses.
void expenses(DirectMethodValues& v, Shadows& sh) {
    auto& n5 = v.n5;
    const auto& n3 = v.n3;
    for (int i : {0, 7, 11, 18}) n5[i] = v.n4[11];
    const double repair = n5[1] == 0 ? 0 : sane(n5[0] * n5[1] / 100);
    n5[2] = whole(repair);
    n5[3] = n3[1] + n3[15] + n3[10];
    const double upkeep = n5[4] == 0 ? 0 : sane(n5[3] * n5[4] / 100);
    n5[5] = whole(upkeep);
    double buildingTax = n5[8] == 0 || n5[9] == 0 ? 0 : sane(n5[7] * n5[8] / 100 * n5[9] / 1000);
    if (v.buildingTaxRule == 35) buildingTax = n5[10];
    else if (v.buildingTaxRule == 34) n5[10] = sane(CALCLIB::RoundByMode(buildingTax, CALCLIB::ModeTruncate, 2));
    else if (v.buildingTaxRule == 59) n5[10] = whole(buildingTax);
    n5[27] = v.n1[17];
    const double rent = sane(n5[26] * n5[27]);
    n5[25] = whole(rent);
    const double insurance = n5[12] == 0 ? 0 : sane(n5[11] * n5[12] / 100);
    n5[13] = whole(insurance);
    n5[15] = n3[11];
    n5[17] = n5[16] == 0 ? 0 : whole(n5[15] / n5[16]);
    const double demolition = n5[19] == 0 ? 0 : sane(n5[18] * n5[19] / 100);
    n5[20] = whole(demolition);
    const double area = v.n1[17];
    auto total = [&](double landCharge, double landChargeShadow, int at, double& shadow) {
        const double sum = n5[2] + n5[5] + landCharge + n5[10] + n5[13] + n5[20] + n5[21];
        shadow = v.workbook ? cut4(cut4(repair) + cut4(upkeep) + landChargeShadow + n5[10] + cut4(insurance) +
                                   cut4(demolition) + n5[21])
                            : whole(sum);
        n5[at] = whole(v.workbook ? shadow : sum);
        n5[at + 1] = PerSquareMetre(v.workbook ? shadow : n5[at], area);
        n5[at + 2] = n5[at + 1] == 0 || n3[12] == 0 ? 0 : dp(n5[at + 1] / n3[12] * 100, 1);
    };
    if (v.landClass == 1) n5[22] = n5[23] = n5[24] = 0;
    else total(n5[6], n5[6], 22, sh.landExpenses);
    if (v.landClass == 0) n5[28] = n5[29] = n5[30] = 0;
    else total(n5[25], cut4(rent), 28, sh.leaseExpenses);
}

// Step 7: the land's and the leasehold's net income and income prices.
void incomePrices(DirectMethodValues& v, const Shadows& sh) {
    auto& n6 = v.n6;
    const auto& n4 = v.n4;
    const double area = v.n1[17];
    const std::int16_t totalKind = v.large ? 12 : 6, unitKind = v.large ? 10 : 4, column = v.large ? 1 : 0;
    auto price = [&](double income, double yieldPercent) {
        if (income == 0 || yieldPercent == 0) return 0.0;
        return sane(CALCLIB::RoundBySettings(sane(income / (yieldPercent / 100)), totalKind, column));
    };
    auto unit = [&](double total) {
        return area == 0 ? 0.0 : sane(CALCLIB::RoundBySettings(sane(total / area), unitKind, column));
    };
    auto chain = [&](int at, double expenses, double expensesShadow, bool leasehold) {
        n6[at] = v.n3[11];
        n6[at + 1] = expenses;
        const double net = v.workbook ? cut4(sh.gross - expensesShadow) : n6[at] - n6[at + 1];
        n6[at + 2] = whole(net);
        n6[at + 3] = n4[17];
        // The leasehold's ⑤ takes the displayed ④ even in workbook mode.
        const double land = v.workbook ? cut4(net - (leasehold ? n6[at + 3] : sh.building)) : n6[at + 2] - n6[at + 3];
        n6[at + 4] = whole(land);
        n6[at + 6] = n4[7];
        const double deferred = v.workbook ? cut4(land * n4[7]) : n6[at + 4] * n6[at + 6];
        n6[at + 5] = whole(deferred);
        n6[at + 7] = PerSquareMetre(n6[at + 5], area);
        return v.workbook ? deferred : n6[at + 5];
    };
    if (v.landClass == 1) {
        for (int i = 0; i <= 10; ++i) n6[i] = 0;
    } else {
        const double income = chain(0, v.n5[22], sh.landExpenses, false);
        n6[8] = dp(n4[0] - n4[4], 1);
        n6[9] = price(income, n6[8]);
        n6[10] = unit(n6[9]);
    }
    if (v.landClass == 0) {
        for (int i = 11; i <= 21; ++i) n6[i] = 0;
    } else {
        const double income = chain(11, v.n5[28], sh.leaseExpenses, true);
        if (!v.leaseYieldManual) {
            n6[22] = n4[0];
            n6[23] = n4[4];
        }
        n6[19] = dp(n6[22] - n6[23], 1);
        n6[20] = price(income, n6[19]);
        n6[21] = unit(n6[20]);
    }
    // Step 8: the reference yield of the compound property.
    n6[26] = n4[11];
    n6[25] = sane(CALCLIB::RoundByMode(n6[26] * n6[27] / 100, CALCLIB::ModeHalfUp, 3));
    const double landValue = n4[0] - n4[4] == 0 ? 0 : whole(n6[4] / ((n4[0] - n4[4]) / 100));
    n6[24] = landValue + n4[11] == 0 ? 0 : dp((n6[2] - n6[25]) / (landValue + n4[11]) * 100, 2);
    // Step 9: the result line.
    std::string line = "収益価格= ";
    if (v.landClass == 0 || v.landClass == 2)
        line += "土地：" + yen(n6[9], "###,###,###,##0") + "円 （ " + yen(n6[10], "###,###,##0") + "円／㎡） ";
    if (v.landClass == 1 || v.landClass == 2)
        line += "借地権：" + yen(n6[20], "###,###,###,##0") + "円 （ " + yen(n6[21], "###,###,##0") + "円／㎡） ";
    v.resultLine = line;
}

}  // namespace

double GradedRepaymentRate(double rPercent, double gPercent, double n) {
    const double r = rPercent / 100, g = gPercent / 100;
    if (r == 0 || n == 0) return 0;
    double rate = 0;
    if (g != 0) {
        const double d = 1 - std::pow((1 + g) / (1 + r), n);
        rate = d == 0 ? 0 : (r - g) / d;
    } else {
        const double d = 1 - std::pow(1 / (1 + r), n);
        rate = d == 0 ? 0 : r / d;
    }
    return dp(rate, 4);
}

void CalcShiharaiChinryoKouho(DirectMethodValues& v) {
    auto& n2 = v.n2;
    const double e = n2[42], r = n2[48] / 100, n = n2[49], cm = n2[50], dm = n2[51];
    if (cm == 0 && dm == 0) {
        n2[52] = 0;
        n2[54] = 0;
        v.candidateShown = false;
        return;
    }
    if (r == 0) return;
    const double a = n == 0 ? 0 : annuity(r, n);
    // 12 + Cm·r + Dm·a can be 0 (negative months): no candidate rather than an infinite one.
    const double divisor = 12 + cm * r + (n == 0 ? 0 : dm * a);
    n2[52] = divisor == 0 ? 0 : whole(12 * e / divisor);
    const double c = n2[43];
    const double d = n == 0 ? whole(c + c * cm * r / 12) : whole(c + (c * cm * r + c * dm * a) / 12);
    v.candidateShown = false;
    if (n2[42] != d) {
        n2[54] = d;
        v.candidateShown = d != 0;
    }
}

void CalcChokusetsuhou(DirectMethodValues& v) {
    for (auto& row : v.gridWritten)
        for (bool& w : row) w = false;
    rentalCases(v);
    breakdown(v);
    Shadows sh;
    grossIncome(v, sh);
    buildingIncome(v, sh);
    expenses(v, sh);
    incomePrices(v, sh);
}

}  // namespace cases
