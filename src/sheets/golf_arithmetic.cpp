/*
 * Works out the golf pages on a vector whose index is the page's box number: each calculation
 * reads its input boxes and writes its results into other boxes of the same vector. The box
 * numbers are therefore the contract with the page, and the order of the assignments matters
 * wherever a later line reads a box just written. Percentages enter through GolfDownFactor and
 * GolfUpFactor, where 0 means no correction. The functions returning an optional run a row
 * backwards, from a typed result to the regional factor that would give it.
 */
#include "sheets/golf_arithmetic.h"

#include <cmath>

#include "core/common/calclib.h"

namespace sheets {

namespace {

// A figure that cannot be worked out (inf, NaN, or beyond what a page box holds: an overflow) is 0,
// as the page shows it and the check stores it.
double golfFinite(double x) { return std::isfinite(x) && std::fabs(x) <= kGolfLargestFigure ? x : 0.0; }
// Tests for a finite value before rounding, so RoundByMode never receives inf or NaN, and
// golfFinite then applies the size limit to the rounded figure.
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
// An index outside the vector reads as 0, the same as an empty box, so a short vector can be
// passed without filling it up first.
double at(const std::vector<double>& n, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < n.size() ? n[static_cast<std::size_t>(i)] : 0.0;
}
// Grows the vector as needed, so the returned reference is good only until the next put that
// enlarges it. The index must not be negative.
double& put(std::vector<double>& n, int i) {
    if (static_cast<std::size_t>(i) >= n.size()) n.resize(static_cast<std::size_t>(i) + 1, 0.0);
    return n[static_cast<std::size_t>(i)];
}
// amount x D(circumstance) x T(time), to the yen: one row of ②直接法 / ③間接法.
double golfRow(const std::vector<double>& n, int amount) {
    // Reads three neighbouring boxes, so `amount` must be the first of them: 1,000 with 125 and 90
    // gives 1,000 x 0.8 x 0.9 = 720.
    return golfYen(at(n, amount) * GolfDownFactor(at(n, amount + 1)) * GolfUpFactor(at(n, amount + 2)));
}

}  // namespace

// A percentage in the denominator: 80 gives 1.25 here and 0.8 in GolfUpFactor.
double GolfDownFactor(double x) { return x == 0 ? 1.0 : 100.0 / x; }
double GolfUpFactor(double x) { return x == 0 ? 1.0 : x / 100.0; }

std::optional<double> GolfRegionalGivingTyped(double rowValue, double present, double typed) {
    if (rowValue == 0 || typed == 0 || !std::isfinite(rowValue)) return std::nullopt;
    // The row value already contains the present regional factor, so multiplying by `present`
    // takes it out before dividing by the typed figure. A row showing 500 at 80 with 400 typed
    // gives 500 x 80 / 400 = 100.
    return golfFinite(CALCLIB::RoundByMode(golfFinite(rowValue * (present == 0 ? 100.0 : present) / typed), CALCLIB::ModeHalfUp, -1));
}

void GolfCostDirect1(std::vector<double>& n, std::array<bool, 3>& noRegional, bool roundToYen, GolfNoRegional rule) {
    double sum = 0;
    int count = 0;
    for (int k = 0; k < 3; ++k) {
        // The three case rows start at boxes 5, 15 and 25: price at p, four percentages at p + 1
        // to p + 4 and the result at p + 5.
        const int p = 10 * k + 5;
        if (at(n, p) == 0) {
            // A row without a price gets neutral percentages and a result of 0, which keeps it out
            // of the average below.
            for (int f = p + 1; f <= p + 4; ++f) put(n, f) = 100;
            put(n, p + 5) = 0;
            noRegional[static_cast<std::size_t>(k)] = false;
            continue;
        }
        const double e = golfFinite(at(n, p) * GolfDownFactor(at(n, p + 1)) * GolfUpFactor(at(n, p + 2)) *
                                    GolfDownFactor(at(n, p + 3)));
        put(n, 79 + k) = e;
        double g = 1;
        // With an empty regional box the row is calculated without that correction in either case.
        // The Check rule raises the row's flag; otherwise 100 is written into the box, unless the
        // flag is already set, in which case the box stays empty.
        if (at(n, p + 4) == 0) {
            if (rule == GolfNoRegional::Check) noRegional[static_cast<std::size_t>(k)] = true;
            else if (!noRegional[static_cast<std::size_t>(k)]) put(n, p + 4) = 100;
        } else {
            noRegional[static_cast<std::size_t>(k)] = false;
            g = 100.0 / at(n, p + 4);
        }
        put(n, p + 5) = golfCase(e * g, roundToYen);
        // Only results other than 0 are averaged: 900, 0 and 1,100 give 1,000 and not 667.
        if (at(n, p + 5) != 0) {
            sum += at(n, p + 5);
            ++count;
        }
    }
    put(n, 31) = count > 0 ? golfYen(sum / count) : 0.0;
    double works = 0;
    for (int i : {33, 34, 35, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91}) works += at(n, i);
    put(n, 36) = golfFinite(works);
    // Boxes 38 to 40 repeat the three cost parts and box 41 adds them up, so box 36 has to be
    // complete before this point.
    put(n, 38) = at(n, 32);
    put(n, 39) = at(n, 36);
    put(n, 40) = at(n, 37);
    const double r = golfYen(at(n, 38) + at(n, 39) + at(n, 40));
    put(n, 41) = r;
    put(n, 43) = golfBySettings(r - at(n, 94), 15);
}

// Each result box lies three after its amount box: 44 to 47, 51 to 54 and 55 to 58. The sum is
// kept to the yen in box 59 and then rounded by the file's settings into box 60.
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
    // Here the sum is also divided by the percentage in box 76: 900 at 90 gives 1,000.
    const double r = golfYen((at(n, 64) + at(n, 71) + at(n, 75)) * GolfDownFactor(at(n, 76)));
    put(n, 77) = r;
    put(n, 78) = golfBySettings(r, 15);
}

// Run this after the three cost methods, since it averages their results in boxes 43, 60 and 78
// and skips those that are 0. It returns the average to the yen, before the settings' rounding
// that box 93 receives; box 92 multiplies the rounded unit price by the area.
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
    // Repeats the row's formula up to but without the regional factor, counting back from the
    // result box to the price five boxes earlier. With 1,200 there and 1,000 typed, the factor is
    // 120, and 1,200 x 100 / 120 gives 1,000 again.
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
    // The loop does not stop at a match, so if several choices are 1 the last one decides. No
    // choice, or the fourth, gives 0.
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
    // An empty building percentage is flagged for the page and still counts as no correction in
    // the estimate.
    r.hyphen = building == 0;
    r.estimated = golfFinite(price * GolfDownFactor(situation) * GolfUpFactor(time) * GolfDownFactor(building) *
                             GolfDownFactor(standardisation));
    // An empty regional box is shown as 100, which agrees with the factor of 1 that the trial
    // price uses for it.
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

std::optional<double> GolfSalesRegionalGivingTyped(double price, double situation, double time, double building,
                                                   double standardisation, double regional, double typedTrial) {
    const double c = golfFinite(price * GolfDownFactor(situation) * GolfUpFactor(time) * GolfDownFactor(building) *
                                GolfDownFactor(standardisation) * GolfDownFactor(regional));
    // The product passed on includes the present regional factor, which GolfRegionalGivingTyped
    // removes again. The answer is thus the full new content of the box and not a correction on
    // top of the old one.
    return GolfRegionalGivingTyped(c, regional, typedTrial);
}

double GolfTrialAverage(const std::array<double, 3>& trials, const std::array<bool, 3>* ticked) {
    double sum = 0;
    int count = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        // A null `ticked` means that no trial is excluded by its tick. With 900, 1,100 and 1,300
        // and the middle one unticked, the average is 1,100.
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
        // The rate in box 8 is a percentage: an income of 5,000,000 at 5 gives 100,000,000 before
        // rounding. The unit price is derived from the total after its rounding, so the total must
        // come first.
        total = golfBySettings(at(n, 6) / (at(n, 8) / 100.0), 18);
        unit = total == 0 ? 0.0 : golfBySettings(total / area, 16);
    }
    put(n, 10) = total;
    put(n, 9) = unit;
}

// --- development approach page (SO_33) ----------------------------------------------------------

namespace {

double golfThree(double x) {
    return std::isfinite(x) ? golfFinite(CALCLIB::RoundByMode(x, CALCLIB::ModeThreeFigures, 0)) : 0.0;
}

// The product of a case row from its price box p (p + 1 .. p + 5: circumstance, time, building,
// standardisation, regional), unrounded.
double developmentRowProduct(const std::vector<double>& n, int p) {
    return at(n, p) * GolfDownFactor(at(n, p + 1)) * GolfUpFactor(at(n, p + 2)) * GolfDownFactor(at(n, p + 3)) *
           GolfDownFactor(at(n, p + 4)) * GolfDownFactor(at(n, p + 5));
}

// amount x (1 + rate)^periods, to the yen; 0 without an amount or periods, or when the power fails.
double compounded(double amount, double rate, double periods) {
    if (amount == 0 || periods == 0) return 0.0;
    return golfYen(amount * std::pow(1.0 + rate, periods));
}

}  // namespace

void GolfDevelopmentCases(std::vector<double>& n, std::array<bool, 9>& checks) {
    double sum = 0;
    int count = 0;
    for (int k = 0; k < 3; ++k) {
        // The rows start at boxes 5, 16 and 27 with their results six boxes on, at 11, 22 and 33.
        // Each row owns two entries of `checks`, 2k for the building and 2k + 1 for the regional
        // percentage.
        const int p = 5 + 11 * k;
        bool& building = checks[static_cast<std::size_t>(2 * k)];
        bool& regional = checks[static_cast<std::size_t>(2 * k + 1)];
        if (at(n, p) == 0) {
            for (int i = p; i <= p + 6; ++i) put(n, i) = 0;
            building = regional = false;
            continue;
        }
        building = at(n, p + 3) == 0;
        regional = at(n, p + 5) == 0;
        const double result = golfThree(developmentRowProduct(n, p));
        put(n, p + 6) = result;
        if (result != 0) {
            sum += result;
            ++count;
        }
    }
    put(n, 34) = count > 0 ? golfYen(sum / count) : 0.0;

    // Without a price in box 36 its whole row and the quotient in box 44 are cleared. The divisor
    // in box 43 lies outside the row and keeps its value.
    if (at(n, 36) == 0) {
        for (int i = 36; i <= 42; ++i) put(n, i) = 0;
        put(n, 44) = 0;
        checks[6] = checks[7] = false;
        return;
    }
    checks[6] = at(n, 39) == 0;
    checks[7] = at(n, 41) == 0;
    put(n, 42) = golfYen(developmentRowProduct(n, 36));
    put(n, 44) = at(n, 42) == 0 || at(n, 43) == 0 ? 0.0 : golfThree(at(n, 42) / at(n, 43));
}

std::optional<double> GolfDevelopmentImpliedRegional(const std::vector<double>& n, int index) {
    // The four accepted boxes are row results, each six after its row's price, which is what makes
    // `index - 6` below valid.
    if (index != 11 && index != 22 && index != 33 && index != 42) return std::nullopt;
    const double product = golfFinite(developmentRowProduct(n, index - 6));
    const double typed = at(n, index);
    if (product == 0 || typed == 0) return std::nullopt;
    return golfFinite(CALCLIB::RoundByMode(golfFinite(product / typed * 100.0), CALCLIB::ModeHalfUp, -1));
}

std::optional<double> GolfDevelopmentRegionalGivingTyped(const std::vector<double>& n, int index) {
    if (index != 11 && index != 22 && index != 33 && index != 42) return std::nullopt;
    return GolfRegionalGivingTyped(developmentRowProduct(n, index - 6), at(n, index - 1), at(n, index));
}

void GolfDevelopmentApproach(std::vector<double>& n, std::array<bool, 9>& checks) {
    if (at(n, 48) != 0) {
        checks[8] = at(n, 51) == 0;
        put(n, 52) = golfThree(at(n, 48) * GolfUpFactor(at(n, 49)) * GolfDownFactor(at(n, 50)) * GolfDownFactor(at(n, 51)));
    } else {
        put(n, 52) = 0;
    }
    put(n, 56) = at(n, 53);
    put(n, 58) = golfYen(at(n, 56) * (at(n, 57) == 0 ? 1.0 : at(n, 57) / 100.0));
    // This rate is a fraction and not a percentage, because compounded raises 1 + rate to the
    // number of periods: 1,000 at 0.1 over 2 periods becomes 1,210.
    const double rate = at(n, 59);
    put(n, 61) = compounded(at(n, 54), rate, at(n, 60));
    put(n, 64) = compounded(at(n, 62), rate, at(n, 63));
    put(n, 66) = compounded(at(n, 55), rate, at(n, 65));
    put(n, 67) = golfYen(at(n, 61) + at(n, 64) + at(n, 66));
    put(n, 68) = golfYen(at(n, 58) - at(n, 67));
    // Discounts the balance in box 68 back over the periods in box 69: 1,210 at 0.1 over 2 gives
    // 1,000. If the periods or the rate are missing the result is 0, which line by line carries
    // through to box 75.
    put(n, 71) = at(n, 69) == 0 || at(n, 70) == 0 ? 0.0 : golfYen(at(n, 68) / std::pow(1.0 + at(n, 70), at(n, 69)));
    // Empty periods in box 73 count as one, so the divisor is then simply 1 plus the rate in box
    // 74.
    const double divisor = at(n, 73) == 0 ? 1.0 + at(n, 74) : std::pow(1.0 + at(n, 74), at(n, 73));
    put(n, 75) = golfYen(at(n, 71) / divisor);
    // When box 71 is 0, the undiscounted balance in box 68 is used for the final figure instead of
    // box 75.
    put(n, 76) = golfThree(at(n, 71) != 0 ? at(n, 75) : at(n, 68));
}

}  // namespace sheets
