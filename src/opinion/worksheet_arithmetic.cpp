/*
 * Turns the method text into a Combination and applies the worksheet's roundings through three
 * CALCLIB wrappers. CombineDifferentials gives the unrounded figure on a base of 100;
 * LocationCorrection rounds it, and EnvironmentDifferential works backwards from a finished
 * correction. Nothing here keeps state, and an unknown method comes out as nullopt.
 */
#include "opinion/worksheet_arithmetic.h"

#include "core/common/calclib.h"
#include "core/common/correction.h"

namespace opinion {

Combination CombinationOf(const std::string& t) {
    if (t == "相乗小数点1位") return Combination::Product1;
    if (t == "相乗整数") return Combination::ProductInt;
    if (t == "総和小数点1位") return Combination::Sum1;
    if (t == "総和整数") return Combination::SumInt;
    return Combination::None;
}

bool IsSum(Combination c) { return c == Combination::Sum1 || c == Combination::SumInt; }

double Round1(double v) { return CALCLIB::RoundByMode(v, 1, -1); }
double Round0(double v) { return CALCLIB::RoundByMode(v, 1, 0); }
double Sig3(double v) { return CALCLIB::RoundByMode(v, 3, -1); }

double RoundOpinionPrice(double p, int option3) {
    switch (option3) {
    case 1: return Round1(p);
    case 2: return Round0(p);
    // Three figures are taken in yen, because Sig3 on thousand yen would drop the decimals: 13.75
    // becomes 13750, then 13800, then 13.8.
    default: return Sig3(p * 1000) / 1000;
    }
}

double RoundFirstOpinionPrice(double p, int option3) {
    // Differs from the plain rule just for small prices: 1.234 gives 1.23 there and 1.2 here.
    return option3 == 0 ? Round1(Sig3(p * 1000) / 1000) : RoundOpinionPrice(p, option3);
}

double RoundExpectedSale(double p, int option7) {
    switch (option7) {
    // Whole thousand yen with at most three significant figures: 13.75 gives 14, 1,234.5 gives 1,230.
    case 1: return Sig3(p);
    case 2: return Round0(p);
    default: return Round1(p);
    }
}

std::optional<double> CombineDifferentials(Combination method, const double* d, int n) {
    if (method == Combination::None) return std::nullopt;
    double l = 100;
    for (int i = 0; i < n; ++i) {
        if (d[i] == 0) continue;
        // With 2.5 and -3 the sum runs 102.5, 99.5 and the product 102.5, 99.425.
        if (IsSum(method)) l += d[i];
        else l *= 1 + d[i] / 100;
    }
    return l;
}

std::optional<double> LocationCorrection(Combination method, const double* d, int n) {
    auto l = CombineDifferentials(method, d, n);
    if (!l) return l;
    switch (method) {
    case Combination::ProductInt:
    case Combination::SumInt: return Round0(*l);
    default: return Round1(*l);
    }
}

std::optional<double> RoundCorrection(Combination method, double ratio) {
    switch (method) {
    case Combination::None: return std::nullopt;
    case Combination::ProductInt:
    case Combination::SumInt: return Round0(ratio);
    default: return Round1(ratio);
    }
}

std::optional<double> EnvironmentDifferential(Combination method, double correction, const std::array<double, 4>& others) {
    auto base = CombineDifferentials(method, others.data(), 4);
    if (!base) return std::nullopt;
    // The base already contains the 100: others adding up to 2 and a correction of 105 leave 3.
    if (IsSum(method)) return Round1(correction - *base);
    // The product is the divisor below, so it is checked first; the sum has returned by then.
    if (!core::CorrectionUsable(*base)) return std::nullopt;
    return Round1((correction / *base - 1) * 100);
}

double SecondOpinionPrice(double basePrice, double correction, int option3) {
    core::CorrectedPrice p(basePrice);
    p.multiplyBy(correction);
    if (!p.defined()) return 0;
    return RoundOpinionPrice(p.value(), option3);
}

}  // namespace opinion
