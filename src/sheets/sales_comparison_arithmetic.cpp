#include "sheets/sales_comparison_arithmetic.h"

#include <cmath>

#include "core/common/calclib.h"
#include "core/common/correction.h"

namespace sheets {

namespace {

// 100 / x, or 1 for a factor of 0 (no correction).
double salesInverseFactor(double x) { return x == 0 ? 1.0 : 100.0 / x; }

bool salesHoldable(double v) { return std::isfinite(v) && std::fabs(v) <= kLargestSlotPrice; }

double salesMeanOfNonZero(const std::array<double, 5>& trials, const std::array<bool, 5>& use) {
    double sum = 0;
    int count = 0;
    for (int i = 0; i < 5; ++i) {
        if (!use[i] || trials[i] == 0) continue;
        sum += trials[i];
        ++count;
    }
    if (count == 0 || sum == 0) return 0;
    return CALCLIB::RoundByMode(sum / count, 1, 0);
}

}  // namespace

const char* NoCasePriceNote() {
    return "事例は取引価格がないため計算されません。事例カードの［計算設定］で単価の計算方法を選ぶか、"
           "★更地価格等補正を入力してください。";
}

SalesSlotResult SalesComparisonSlot(const SalesSlotInput& in, bool roundToYen) {
    SalesSlotResult r;
    if (in.price == 0) {
        r.empty = true;
        return r;
    }
    r.hyphen = in.buildingOnLand == 0;
    r.regionalShown = in.regional == 0 ? 100 : in.regional;
    // Boxes of 0 are no correction; a box below 0 is a correction beyond -100 %, which leaves the
    // slot without prices (core::CorrectedPrice).
    core::CorrectedPrice chain(in.price);
    chain.divideByBox(in.situation).multiplyByBox(in.time).divideByBox(in.buildingOnLand).divideByBox(in.standardisation);
    if (!chain.defined()) return r;
    const double estimated = chain.value();
    const bool regionalUsable = in.regional >= 0;
    const double regional = salesInverseFactor(in.regional);
    if (!salesHoldable(estimated)) {
        r.computed = false;
        return r;
    }
    r.estimated = CALCLIB::RoundByMode(estimated, 1, 0);
    if (!regionalUsable) return r;
    const double trial = r.estimated * regional;
    if (!salesHoldable(trial)) {
        r.computed = false;
        r.estimated = 0;
        return r;
    }
    r.trial = roundToYen ? CALCLIB::RoundByMode(trial, 1, 0) : CALCLIB::RoundByMode(trial, 3, 0);
    if (!salesHoldable(r.trial)) {
        r.computed = false;
        r.estimated = 0;
        r.trial = 0;
    }
    return r;
}

double SalesComparisonAverage(const std::array<double, 5>& trials) {
    return salesMeanOfNonZero(trials, {true, true, true, true, true});
}

double SalesComparisonCheckAverage(const std::array<double, 5>& trials, const std::array<bool, 5>& ticked) {
    return salesMeanOfNonZero(trials, ticked);
}

std::optional<double> ImpliedRegionalDifferential(double estimated, double trial) {
    if (estimated == 0 || trial == 0) return std::nullopt;
    return CALCLIB::RoundByMode(estimated / trial * 100.0, 1, -1);
}

}  // namespace sheets
