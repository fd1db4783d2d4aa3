/*
 * Works out correction totals, standardised prices and half-year change rates from plain numbers,
 * without touching a form or a database. Five percentages become one total under a rule caption,
 * and three such totals correct a price in the shared slot routine. The two public slot functions
 * differ in how they treat a regional total of 100 and a price of 0.
 */
#include "sheets/standardisation_arithmetic.h"

#include <cmath>
#include <cstdio>

#include "core/common/calclib.h"
#include "core/common/correction.h"
#include "platform/text/decimal_text.h"

namespace sheets {

namespace {

double finiteOrZeroSo07(double v) { return std::isfinite(v) ? v : 0; }

std::string oneDecimalSo07(double v) {
    return text::FixedDecimals(v, 1);
}

}  // namespace

std::string RuleCaption(double sumSlot, double wholeSlot, double tenthSlot) {
    std::string caption = kRuleSum;
    if (sumSlot == 1) caption = kRuleSum;
    if (wholeSlot == 1) caption = kRuleProductWhole;
    if (tenthSlot == 1) caption = kRuleProductTenth;
    return caption;
}

double BreakdownTotal(const std::string& rule, const std::array<double, 5>& values) {
    if (rule == kRuleSum) {
        double sum = 100;
        for (double v : values) sum += v;
        return finiteOrZeroSo07(sum);
    }
    const bool whole = rule == kRuleProductWhole;
    if (!whole && rule != kRuleProductTenth) return 0;
    // Example: 3 and 2 give 100 x 1.03 x 1.02 = 105.06, which is 105 under the whole-number rule
    // and 105.1 under the one-decimal rule.
    double product = 100;
    for (double v : values)
        if (v != 0) product *= 1 + v / 100;
    product = finiteOrZeroSo07(product);
    return CALCLIB::RoundByMode(product, CALCLIB::ModeHalfUp, whole ? 0 : -1);
}

namespace {

PointSlotResult pointSlot(const PointSlotInput& in, double regionalTotal,
                          const std::function<double(double)>& roundPrice) {
    PointSlotResult r;
    r.times = BreakdownTotal(in.rules[0], in.breakdowns[0]);
    r.standard = BreakdownTotal(in.rules[1], in.breakdowns[1]);
    r.regional = regionalTotal;
    // A total of 0 (a caption that is no rule, or a correction of -100 %) counts as no correction; a
    // total below 0 would turn the price negative, and the point has no price.
    core::CorrectedPrice chain(in.price);
    // Example: 250000 with totals of 105, 100 and 100 gives 262500 before rounding.
    chain.multiplyByBox(r.times).divideByBox(r.standard).divideByBox(r.regional);
    const double raw = chain.value();
    // An empty roundPrice leaves the figure unrounded, and a raw 0 never reaches the callback.
    r.price = raw == 0 ? 0 : finiteOrZeroSo07(roundPrice ? roundPrice(raw) : raw);
    return r;
}

}  // namespace

PointSlotResult ComputePointSlot(const PointSlotInput& in, const std::function<double(double)>& roundPrice) {
    PointSlotResult r = pointSlot(in, BreakdownTotal(in.rules[2], in.breakdowns[2]), roundPrice);
    if (in.price == 0) {
        r.times = r.standard = r.regional = 100;
        r.price = 0;
    }
    return r;
}

PointSlotResult CheckPointSlot(const PointSlotInput& in, int& box, const std::function<double(double)>& roundPrice) {
    double regional = BreakdownTotal(in.rules[2], in.breakdowns[2]);
    // The 0 goes into the slot as the factor 1, so the price is the same as with 100 and just the
    // stored total differs.
    if (box == 1 && regional == 100) regional = 0;
    else box = 0;
    PointSlotResult r = pointSlot(in, regional, roundPrice);
    if (in.price == 0) {
        r.times = r.standard = r.regional = 0;
        r.price = 0;
    }
    return r;
}

double AnnualChangeRate(double stored, bool storedAsRate) {
    if (storedAsRate) return stored;
    if (stored == 0) return 0;
    return CALCLIB::RoundByMode(stored - 100, CALCLIB::ModeHalfUp, -1);
}

HalfYearCandidates ComputeHalfYearCandidates(int mode, double annual, double first, double second) {
    HalfYearCandidates c;
    if (annual == 0) return c;
    auto other = [&](double known) {
        if (known == 0) return annual;
        // Example: annual 3 and known 1 give 103 / 101 x 100 - 100 = 1.98, rounded to 2.0. A known
        // rate of -100 divides by zero, and the result becomes 0.
        const double v = finiteOrZeroSo07((100 + annual) / (100 + known) * 100 - 100);
        return CALCLIB::RoundByMode(v, CALCLIB::ModeHalfUp, -1);
    };
    c.first = first;
    c.second = second;
    if (mode == 2) {
        c.first = other(second);
        c.fillFirst = first == 0;
    } else {
        c.second = other(first);
        // Mode 0 also gets the computed second half, but without a fill flag, so the caller can
        // show it and leaves the box alone.
        c.fillSecond = mode == 1 && second == 0;
    }
    return c;
}

std::string HalfYearCandidateText(const HalfYearCandidates& c) {
    return "(上期：" + oneDecimalSo07(c.first) + " 下期：" + oneDecimalSo07(c.second) + ")";
}

}  // namespace sheets
