/*
 * Grades individual factors into a rate and prices the land with it, keeping no state between
 * calls. One function turns option slots into the rule captions; the other takes such captions
 * with the figures and picks the rounding by comparing their text. Lines are gathered by group,
 * the group totals are multiplied into the rate, the rate gives the unit value, and the rounded
 * unit value times the area gives the total.
 */
#include "sheets/appraised_value_arithmetic.h"

#include <cmath>

#include "core/common/calclib.h"
#include "core/common/correction.h"
#include "masters/factor_groups.h"

namespace sheets {

namespace {

// NaN and infinities become 0 here, so they never reach a result box.
double finiteOrZeroSo08(double v) { return std::isfinite(v) ? v : 0; }
double tenthSo08(double v) { return CALCLIB::RoundByMode(finiteOrZeroSo08(v), CALCLIB::ModeHalfUp, -1); }

std::string trimmedSo08(const std::string& s) {
    // Half-width and full-width blanks around the group text.
    static const std::string wide = "\u3000";
    std::string t = s;
    // Repeats until a pass removes nothing, because half-width and full-width blanks may
    // alternate. The full-width blank is compared as a whole byte sequence, so no other character
    // is cut in half.
    for (bool changed = true; changed;) {
        changed = false;
        if (!t.empty() && t.front() == ' ') t.erase(0, 1), changed = true;
        if (!t.empty() && t.back() == ' ') t.pop_back(), changed = true;
        if (t.rfind(wide, 0) == 0) t.erase(0, wide.size()), changed = true;
        if (t.size() >= wide.size() && t.compare(t.size() - wide.size(), wide.size(), wide) == 0)
            t.erase(t.size() - wide.size()), changed = true;
    }
    return t;
}

}  // namespace

AppraisedValueCaptions AppraisedValueCaptionsOf(const std::function<double(int)>& option) {
    // These defaults stand when no slot holds 1 or when option is empty.
    AppraisedValueCaptions c{"和", kRoundThreeFigures, kRoundByHand};
    auto pick = [&](std::string& caption, std::initializer_list<std::pair<int, const char*>> slots) {
        for (const auto& [slot, text] : slots)
            if (option && option(slot) == 1) caption = text;
    };
    pick(c.breakdownRule, {{9, "和"}, {10, "積整"}, {11, "積小"}});
    // The total rule is the one the rounding of item 5 applies: the first of its slots that holds 1.
    switch (option ? CALCLIB::TotalValueSlot(option) : 0) {
    case 22: c.totalRule = kRoundCutThousands; break;
    case 23: c.totalRule = kRoundByHand; break;
    case 69: c.totalRule = kRoundPriceBand; break;
    default: c.totalRule = kRoundThreeFigures; break;
    }
    // With slots 24 and 66 both at 1, 66 wins because it is listed later.
    pick(c.unitRule, {{24, kRoundThreeFigures}, {25, kRoundCutThousands}, {26, kRoundByHand}, {66, kRoundPriceBand},
                      {87, kRoundHalfThousands}});
    return c;
}

AppraisedValueResult ComputeAppraisedValue(const AppraisedValueInput& in,
                                           const std::function<double(double, int)>& roundKind) {
    AppraisedValueResult r;
    std::array<double, masters::kFactorGroupCount> sums{};
    masters::LotProduct lot(in.lotAfterZero);
    for (const FactorLine& line : in.lines) {
        // An empty line must not count as a factor.
        if (line.rate == 0) continue;
        const int g = masters::FactorGroupOf(line.group);
        // Lot lines compound while others add: 10 and 10 give 21 for the lot group but 20
        // elsewhere. A line whose group is unknown is dropped.
        if (g == masters::kLotGroup) lot.add(line.rate);
        else if (g >= 0) sums[static_cast<std::size_t>(g)] += line.rate;
    }
    for (std::size_t g = 0; g < sums.size(); ++g) r.groupTotals[g] = tenthSo08(sums[g]);
    // Has to follow the loop, which writes 0 into this slot.
    r.groupTotals[masters::kLotGroup] = lot.total();

    // Uses the totals already rounded to a tenth: 5 and -2 give 100 x 1.05 x 0.98 = 102.9, not
    // 103.
    double product = 100;
    for (double t : r.groupTotals)
        if (t != 0) product = product * (100 + t) / 100;
    r.rate = tenthSo08(finiteOrZeroSo08(product));
    r.rateMinus100 = tenthSo08(r.rate - 100);

    const std::string unitRule = trimmedSo08(in.unitRule);
    // A rate at or below 0 (individual factors of -100 % or beyond) leaves no value per ㎡.
    const double p = core::CorrectedPrice(in.standardPrice).multiplyBy(r.rate).value();
    // Any caption not matched here, by hand included, keeps the typed unit value. Without
    // roundKind the price-band rule leaves the price unrounded.
    if (unitRule == kRoundCutThousands) r.unit = CALCLIB::RoundByMode(p, CALCLIB::ModeTruncate, 3);
    else if (unitRule == kRoundThreeFigures) r.unit = CALCLIB::RoundByMode(p, CALCLIB::ModeThreeFigures, 0);
    else if (unitRule == kRoundPriceBand) r.unit = roundKind ? roundKind(p, 2) : p;
    else if (unitRule == kRoundHalfThousands) r.unit = CALCLIB::RoundByMode(p, CALCLIB::ModeHalfUp, 3);
    else r.unit = in.typedUnit;
    r.unit = finiteOrZeroSo08(r.unit);

    double t = in.area == 0 ? 0 : finiteOrZeroSo08(r.unit * in.area);
    // The typed total replaces the product even when the area is 0, and it still passes through
    // roundKind below.
    if (trimmedSo08(in.totalRule) == kRoundByHand) t = in.typedTotal;
    r.total = finiteOrZeroSo08(roundKind ? roundKind(t, 5) : t);
    return r;
}

}  // namespace sheets
