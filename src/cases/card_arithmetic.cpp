/*
 * Works on plain card values and needs no screen. Correction rows are sorted into condition
 * groups, each group is totalled, and the group totals are multiplied into one 100-based factor.
 * RecalculateCard takes that factor into the land chain, then runs the leasehold chain from the
 * supplement's unit price, and last compares each estimate with its price level. Shown values are
 * rounded before the next step uses them, so a result can be checked by hand from the boxes. The
 * functions keep no state between calls; results go back through return values and the structures
 * passed in.
 */
#include "cases/card_arithmetic.h"

#include <cmath>

#include "core/common/calclib.h"
#include "core/common/correction.h"
#include "core/grid/kelmar_controls.h"
#include "masters/factor_groups.h"

namespace SO_KEISAN {

namespace {

// Every rounding of the cards is half up (away from zero for negatives).
double halfUp(double v, int digits) { return CALCLIB::RoundByMode(v, CALCLIB::ModeHalfUp, static_cast<std::int16_t>(digits)); }

// A value as a box of one decimal shows it (the later steps read the box).
double oneDecimal(double v) { return std::isfinite(v) ? halfUp(v, -1) : 0.0; }

double finiteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

// The position in this table is the group number, so the order has to match HoseiGroup; GroupOf
// returns these positions and GroupTotals indexes its arrays with them.
const char* const kGroupNames[kAllGroupCount] = {
    masters::kFactorGroups[0], masters::kFactorGroups[1], masters::kFactorGroups[2], masters::kFactorGroups[3],
    masters::kFactorGroups[4], masters::kFactorGroups[5], "自然",                    "宅地化"};

int GroupOf(const std::string& condition) {
    const int g = masters::FactorGroupOf(condition);
    if (g >= 0) return g;
    const std::string c = KELMAR::TrimBlanks(condition);
    for (int extra = kCardGroupCount; extra < kAllGroupCount; ++extra)
        if (c == kGroupNames[extra]) return extra;
    return -1;
}

// Additive groups are rounded once, after summing: two 街路 rows of 0.04 give 0.08 and show 0.1,
// while rounding row by row would lose both.
std::array<double, kAllGroupCount> GroupTotals(const std::vector<HoseiRow>& rows) {
    std::array<double, kAllGroupCount> sums{};
    masters::LotProduct site(masters::LotProduct::AfterZero::Restarts);
    for (const HoseiRow& r : rows) {
        // A NaN or infinite percentage is passed over here, since adding it would spoil the whole
        // group's sum.
        if (r.percent == 0 || !std::isfinite(r.percent)) continue;
        const int g = GroupOf(r.condition);
        if (g < 0) continue;
        if (g == Site) {
            site.add(r.percent);
        } else {
            sums[g] += r.percent;
        }
    }
    std::array<double, kAllGroupCount> out{};
    for (int g = 0; g < kAllGroupCount; ++g)
        if (g != Site) out[g] = halfUp(sums[g], -1);
    out[Site] = site.total();
    return out;
}

// Groups of 5 and -10 give 100 × 1.05 × 0.90 = 94.5. Only the end result is rounded, and a group
// of -100 makes the product 0.
double GroupProduct(const std::array<double, kAllGroupCount>& groups, int groupCount) {
    double product = 100;
    for (int g = 0; g < groupCount; ++g)
        if (groups[g] != 0) product = product * (100 + groups[g]) / 100;
    return halfUp(product, -1);
}

GridTotals SumGridRows(const std::vector<HoseiRow>& rows, double price) {
    GridTotals t;
    const auto all = GroupTotals(rows);
    for (int g = 0; g < kCardGroupCount; ++g) t.groups[g] = all[g];
    // Without a price the product stays 0 and zeroFactor false, though the group totals are still
    // filled in; RecalculateCard then turns that 0 into 100.
    if (price != 0) {
        t.product = GroupProduct(all, kCardGroupCount);
        t.zeroFactor = !core::CorrectionUsable(t.product);
    }
    return t;
}

namespace {

double sumRows(const std::vector<HoseiRow>& rows, int count, bool leaveOutOrientation, bool emptyLeftOut,
               std::vector<HoseiRow>* mutableRows, HoseiTotals* totals) {
    std::vector<HoseiRow> counted;
    // A count beyond the array is cut to its size, and a count of 0 or less reads no rows, which
    // gives a product of 100.
    const int n = std::min<int>(count, static_cast<int>(rows.size()));
    for (int i = 0; i < n; ++i) {
        const HoseiRow& r = rows[i];
        // This test comes before the orientation test, so an orientation row of 0 % is never
        // emptied.
        if (r.percent == 0) continue;
        if (leaveOutOrientation && r.code == kOrientationCode) {
            if (emptyLeftOut && mutableRows) (*mutableRows)[i] = HoseiRow{};
            continue;
        }
        counted.push_back(r);
    }
    const auto groups = GroupTotals(counted);
    const double product = GroupProduct(groups, kAllGroupCount);
    if (totals) {
        totals->groups = groups;
        totals->product = product;
    }
    return product;
}

}  // namespace

double SumHoseiByJouken(std::vector<HoseiRow>& rows, int count, bool leaveOutOrientation, HoseiTotals& totals) {
    // The rows are read from a copy because sumRows empties entries of the caller's array during
    // the same pass.
    const std::vector<HoseiRow> copy = rows;
    return sumRows(copy, count, leaveOutOrientation, true, &rows, &totals);
}

double SumHoseiTotal(const std::vector<HoseiRow>& rows, int count, bool leaveOutOrientation) {
    return sumRows(rows, count, leaveOutOrientation, false, nullptr, nullptr);
}

// The kind must match exactly, blanks included; only the direction is trimmed. A negative size
// reverses the sign in each case.
double CircumstanceShift(const std::string& kind, const std::string& direction, double size) {
    if (kind == "買進み") return size;
    if (kind == "売急ぎ") return -size;
    return KELMAR::TrimBlanks(direction) == "低い" ? -size : size;
}

std::int16_t UnitPriceMode(int setting) {
    switch (setting) {
    case 1: return CALCLIB::ModeThreeFigures;
    case 2: return CALCLIB::ModeThreeFiguresCut;
    case 3: return CALCLIB::ModeHalfUp;
    case 4: return CALCLIB::ModeTruncate;
    default: return 0;
    }
}

// The setting is tested before the area, so a setting without a mode gives nullopt even for an
// area of 0. For 10,000,000 on 300 ㎡, setting 3 gives 33333 and setting 1 gives 33300.
std::optional<double> UnitPrice(double amount, double area, int setting) {
    const std::int16_t mode = UnitPriceMode(setting);
    if (mode == 0) return std::nullopt;
    if (area == 0) return 0.0;
    const double v = amount / area;
    if (!std::isfinite(v)) return 0.0;
    return CALCLIB::RoundByMode(v, mode, 0);
}

void RecalculateCard(CardValues& c, SupplementValues* s, const CardRules& rules) {
    // 1. Area.
    c.siteArea = c.area;
    if (s) s->area = c.area;

    // 2. Construction date: the supplement's until the card has one, then the card's.
    if (s && rules.mirrorsBuildDate) {
        // The supplement's date is taken only while all three card fields are blank. A card with
        // just a year already counts as dated, and its empty era and month overwrite the
        // supplement's.
        if (c.buildEra.empty() && c.buildYear == 0 && c.buildMonth == 0) {
            c.buildEra = s->buildEra;
            c.buildYear = s->buildYear;
            c.buildMonth = s->buildMonth;
        } else {
            s->buildEra = c.buildEra;
            s->buildYear = c.buildYear;
            s->buildMonth = c.buildMonth;
        }
    }

    // 3-5. Total, ★ and the chain's price.
    c.total = c.landPrice + c.buildingPrice + c.otherPrice;
    // The price taken over is stored in the card, so a later change of the land unit price has no
    // effect here until ★ is set back to 0.
    if (c.adjustedUnitPrice == 0) c.adjustedUnitPrice = c.landUnitPrice;
    const double price = c.adjustedUnitPrice;
    c.chainPrice = price;

    // 6. Circumstance.
    if (rules.kindSetsDirection) {
        if (c.circumstanceKind == "買進み") c.circumstanceDirection = "高い";
        else if (c.circumstanceKind == "売急ぎ") c.circumstanceDirection = "低い";
    }
    const double x = CircumstanceShift(c.circumstanceKind, c.circumstanceDirection, c.circumstanceSize);
    // The chain divides by the rounded box, not the raw sum: a size of 3.26 upwards divides by
    // 103.3.
    c.circumstance = oneDecimal(100 + x);
    // A rate formed at exactly 0 (-100 %) shows 0 and counts as no correction, as an empty box does;
    // below 0 the price would turn negative, and the case has no estimate.
    core::CorrectedPrice chain(price);
    chain.divideByBox(c.circumstance);

    // 7. Time.
    if (c.time == 0) c.time = 100;
    chain.multiplyBy(c.time);

    // 8. Existing-building deduction: 0 means none and shows the dash.
    c.deductionDash = c.deduction == 0;
    // Unlike the time rate, a deduction of 0 stays 0 in the card and the step is left out.
    if (c.deduction != 0) chain.divideBy(c.deduction);

    // 9-10. Factor grid and standardisation.
    const GridTotals grid = SumGridRows(c.grid, c.chainPrice);
    c.groups = grid.groups;
    c.standardisation = grid.product;
    if (c.standardisation == 0) c.standardisation = 100;  // no price, or a product of 0: no correction
    // With 100000, 90, 102 and 105 the chain runs 100000 / 0.90 × 1.02 / 1.05 = 107936.5, which
    // the estimate rounds to 107937.
    chain.divideBy(c.standardisation);

    // 11. Estimated price.
    c.estimate = chain.rounded();

    if (rules.leasehold) {
        // 12-13. The supplement's totals and unit prices (thousands of yen per ㎡ of its area).
        if (s) {
            s->totalThousands = c.total == 0 ? 0.0 : halfUp(c.total / 1000, 0);
            const double a = s->area;
            auto unit = [a](double amount, double& box) {
                // A zero area or amount leaves the box as it was, so a unit price entered without
                // an amount survives and can still start the leasehold chain.
                if (a != 0 && amount != 0) box = halfUp(finiteOrZero(amount * 1000 / a), 0);
            };
            // The unit comes from the rounded thousands: 12,345,600 yen becomes 12346, and on 200
            // ㎡ that gives 61730, not 61728.
            unit(s->totalThousands, s->totalUnit);
            unit(s->leaseThousands, s->leaseUnit);
            unit(s->landThousands, s->landUnit);
        }
        // 14-15. The leasehold price, and the circumstance the supplement shows.
        const double lease = s ? s->leaseUnit : 0.0;
        // Read only after the unit prices above are renewed, otherwise the chain would start from
        // the previous run's value.
        c.leasePrice = lease;
        if (s) {
            s->circumstanceKind = c.circumstanceKind;
            s->circumstanceSize = c.circumstanceSize;
        }
        // 16. Leasehold circumstance (the kind as the supplement now shows it: the card's).
        const double lx = CircumstanceShift(s ? s->circumstanceKind : c.circumstanceKind, c.circumstanceDirection,
                                            c.circumstanceSize);
        c.leaseCircumstance = oneDecimal(100 + lx);
        core::CorrectedPrice leaseChain(lease);
        leaseChain.divideByBox(c.leaseCircumstance);
        // 17-18.
        if (c.leaseTime == 0) c.leaseTime = 100;
        leaseChain.multiplyBy(c.leaseTime);
        if (c.leaseIndividual == 0) c.leaseIndividual = 100;
        leaseChain.divideBy(c.leaseIndividual);
        // 19. Lease conditions.
        double sum = 0;
        if (s) {
            for (double v : s->conditions) sum += v;
            // The sum is rounded before it is added to 100, so the supplement's total and the
            // card's rate agree.
            sum = oneDecimal(sum);
            s->conditionSum = sum;
        }
        c.leaseConditions = oneDecimal(100 + sum);
        leaseChain.divideByBox(c.leaseConditions);
        // 20.
        c.leaseEstimate = leaseChain.rounded();
    }

    // 21-22. Price levels.
    auto level = [](CardValues::PriceLevel& p, double estimate) {
        const double r = p.timeRate == 0 ? 1 : p.timeRate / 100;
        p.level = halfUp(finiteOrZero(p.routePrice * p.factor * r), 0);
        // The ratio uses the rounded level. A route price of 100000 with factor 0.9 and time rate
        // 102 gives 91800, and an estimate of 107937 then gives 1.18.
        p.ratio = p.level == 0 ? 0.0 : halfUp(finiteOrZero(estimate / p.level), -2);
    };
    // Both estimates must be final by now. Without the leasehold chain the lease level keeps the
    // values it came with.
    level(c.landLevel, c.estimate);
    if (rules.leasehold) level(c.leaseLevel, c.leaseEstimate);
}

}  // namespace SO_KEISAN
