#include "sheets/golf_arithmetic.h"

#include <cmath>

#include "core/common/calclib.h"

namespace sheets {

namespace {

// A figure that cannot be worked out (inf, NaN, or beyond what a page box holds: an overflow) is 0,
// as the page shows it and the check stores it.
double golfFinite(double x) { return std::isfinite(x) && std::fabs(x) <= kGolfLargestFigure ? x : 0.0; }
double golfYen(double x) { return std::isfinite(x) ? golfFinite(CALCLIB::RoundByMode(x, CALCLIB::ModeHalfUp, 0)) : 0.0; }
double golfCase(double x, bool roundToYen) {
    if (!std::isfinite(x)) return 0.0;
    return golfFinite(roundToYen ? CALCLIB::RoundByMode(x, CALCLIB::ModeHalfUp, 0)
                                 : CALCLIB::RoundByMode(x, CALCLIB::ModeThreeFigures, 0));
}
// The rounding of an item of the golf land column in the file's settings (積算価格 15, 収益価格 16,
// 収益価格総額 18).
double golfBySettings(double x, int item) {
    if (!std::isfinite(x)) return 0.0;
    return golfFinite(CALCLIB::RoundBySettings(x, static_cast<std::int16_t>(item), 2));
}
double at(const std::vector<double>& n, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < n.size() ? n[static_cast<std::size_t>(i)] : 0.0;
}
double& put(std::vector<double>& n, int i) {
    if (static_cast<std::size_t>(i) >= n.size()) n.resize(static_cast<std::size_t>(i) + 1, 0.0);
    return n[static_cast<std::size_t>(i)];
}
// amount x D(circumstance) x T(time), to the yen: one row of ②直接法 / ③間接法.
double golfRow(const std::vector<double>& n, int amount) {
    return golfYen(at(n, amount) * GolfDownFactor(at(n, amount + 1)) * GolfUpFactor(at(n, amount + 2)));
}

}  // namespace

double GolfDownFactor(double x) { return x == 0 ? 1.0 : 100.0 / x; }
double GolfUpFactor(double x) { return x == 0 ? 1.0 : x / 100.0; }

void GolfCostDirect1(std::vector<double>& n, std::array<bool, 3>& noRegional, bool roundToYen) {
    double sum = 0;
    int count = 0;
    for (int k = 0; k < 3; ++k) {
        const int p = 10 * k + 5;
        if (at(n, p) == 0) {
            for (int f = p + 1; f <= p + 4; ++f) put(n, f) = 100;
            put(n, p + 5) = 0;
            noRegional[static_cast<std::size_t>(k)] = false;
            continue;
        }
        const double e = golfFinite(at(n, p) * GolfDownFactor(at(n, p + 1)) * GolfUpFactor(at(n, p + 2)) *
                                    GolfDownFactor(at(n, p + 3)));
        put(n, 79 + k) = e;
        double g = 1;
        if (at(n, p + 4) == 0) {
            if (!noRegional[static_cast<std::size_t>(k)]) put(n, p + 4) = 100;
        } else {
            noRegional[static_cast<std::size_t>(k)] = false;
            g = 100.0 / at(n, p + 4);
        }
        put(n, p + 5) = golfCase(e * g, roundToYen);
        if (at(n, p + 5) != 0) {
            sum += at(n, p + 5);
            ++count;
        }
    }
    put(n, 31) = count > 0 ? golfYen(sum / count) : 0.0;
    double works = 0;
    for (int i : {33, 34, 35, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91}) works += at(n, i);
    put(n, 36) = golfFinite(works);
    put(n, 38) = at(n, 32);
    put(n, 39) = at(n, 36);
    put(n, 40) = at(n, 37);
    const double r = golfYen(at(n, 38) + at(n, 39) + at(n, 40));
    put(n, 41) = r;
    put(n, 43) = golfBySettings(r - at(n, 94), 15);
}

void GolfCostDirect2(std::vector<double>& n) {
    put(n, 47) = golfRow(n, 44);
    put(n, 54) = golfRow(n, 51);
    put(n, 58) = golfRow(n, 55);
    const double r = golfYen(at(n, 47) + at(n, 54) + at(n, 58));
    put(n, 59) = r;
    put(n, 60) = golfBySettings(r, 15);
}

void GolfCostIndirect(std::vector<double>& n) {
    put(n, 64) = golfRow(n, 61);
    put(n, 71) = golfRow(n, 68);
    put(n, 75) = golfRow(n, 72);
    const double r = golfYen((at(n, 64) + at(n, 71) + at(n, 75)) * GolfDownFactor(at(n, 76)));
    put(n, 77) = r;
    put(n, 78) = golfBySettings(r, 15);
}

double GolfCostSummary(std::vector<double>& n, double area) {
    double s = 0;
    int count = 0;
    // A negative 積算価格 (depreciation above the replacement cost) counts like any other figure; the
    // report prints a negative result as "／".
    for (int i : {43, 60, 78})
        if (at(n, i) != 0) {
            s += at(n, i);
            ++count;
        }
    const double a = count > 0 ? golfYen(s / count) : 0.0;
    put(n, 93) = golfBySettings(a, 15);
    put(n, 92) = golfYen(at(n, 93) * area);
    return a;
}

std::optional<double> GolfCostImpliedRegional(const std::vector<double>& n, int index) {
    if (index != 10 && index != 20 && index != 30) return std::nullopt;
    const double e = golfFinite(at(n, index - 5) * GolfDownFactor(at(n, index - 4)) * GolfUpFactor(at(n, index - 3)) *
                                GolfDownFactor(at(n, index - 2)));
    const double c = at(n, index);
    if (c == 0 || e == 0) return std::nullopt;
    const double h = golfFinite(CALCLIB::RoundByMode(golfFinite(e / c * 100.0), CALCLIB::ModeHalfUp, -1));
    return h;
}

int GolfCostPriceValue(const std::array<double, 4>& choice) {
    static const int kValues[] = {43, 60, 78, 0};
    int v = 0;
    for (int i = 0; i < 4; ++i)
        if (choice[static_cast<std::size_t>(i)] == 1) v = kValues[i];
    return v;
}

GolfSalesSlot GolfSalesComparisonSlot(double price, double situation, double time, double building,
                                      double standardisation, double regional, bool roundToYen) {
    GolfSalesSlot r;
    if (price == 0) {
        r.empty = true;
        return r;
    }
    r.hyphen = building == 0;
    r.estimated = golfFinite(price * GolfDownFactor(situation) * GolfUpFactor(time) * GolfDownFactor(building) *
                             GolfDownFactor(standardisation));
    r.regionalShown = regional == 0 ? 100 : regional;
    r.trial = golfCase(r.estimated * GolfDownFactor(regional), roundToYen);
    return r;
}

std::optional<double> GolfSalesImpliedRegional(double price, double situation, double time, double building,
                                               double standardisation, double regional, double typedTrial) {
    const double c = golfFinite(price * GolfDownFactor(situation) * GolfUpFactor(time) * GolfDownFactor(building) *
                                GolfDownFactor(standardisation) * GolfDownFactor(regional));
    if (c == 0 || typedTrial == 0) return std::nullopt;
    return golfFinite(CALCLIB::RoundByMode(golfFinite(c / typedTrial * 100.0), CALCLIB::ModeHalfUp, -1));
}

double GolfTrialAverage(const std::array<double, 3>& trials, const std::array<bool, 3>* ticked) {
    double sum = 0;
    int count = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        if (trials[k] == 0 || (ticked && !(*ticked)[k])) continue;
        sum += trials[k];
        ++count;
    }
    return count > 0 ? golfYen(sum / count) : 0.0;
}

void GolfIncome(std::vector<double>& n, double area) {
    put(n, 4) = golfYen(at(n, 1) + at(n, 2) - at(n, 3));
    put(n, 6) = golfYen(at(n, 4) - at(n, 5));
    put(n, 7) = area == 0 ? 0.0 : golfYen(at(n, 6) / area);
    double total = 0, unit = 0;
    // A rate of 0 gives no income price (0), as does a land without income or area.
    if (at(n, 6) != 0 && area != 0 && at(n, 8) != 0) {
        total = golfBySettings(at(n, 6) / (at(n, 8) / 100.0), 18);
        unit = total == 0 ? 0.0 : golfBySettings(total / area, 16);
    }
    put(n, 10) = total;
    put(n, 9) = unit;
}

}  // namespace sheets
