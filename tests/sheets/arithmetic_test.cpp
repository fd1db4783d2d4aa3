// The arithmetic of pages 4, 5 and 6 with the worked numbers of their forms.
#include <gtest/gtest.h>

#include "core/common/calclib.h"
#include "sheets/appraised_value_arithmetic.h"
#include "sheets/reconciliation_arithmetic.h"
#include "sheets/standardisation_arithmetic.h"

namespace {

using namespace sheets;

double noRounding(double v) { return v; }

TEST(StandardisationArithmetic, BreakdownTotalByRule) {
    struct Case {
        const char* rule;
        std::array<double, 5> values;
        double total;
    } cases[] = {
        {"積整", {3.0, 2.0, 0, 0, 0}, 105},      // 100 x 1.03 x 1.02 = 105.06
        {"積小", {3.0, 2.0, 0, 0, 0}, 105.1},
        {"和", {3.0, 2.0, 0, 0, 0}, 105.0},
        {"和", {0, 0, 0, 0, 0}, 100},
        {"積整", {0, 0, 0, 0, 0}, 100},
        {"積小", {0, 0, 0, 0, 0}, 100},
        {"和", {-60, -40, 0, 0, 0}, 0},           // a total of 0: neutral in the price
        {"積小", {-10, -5, 0, 0, 0}, 85.5},
        {"？", {3.0, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(BreakdownTotal(c.rule, c.values), c.total) << c.rule;
}

TEST(StandardisationArithmetic, RuleCaptionLaterSlotWins) {
    EXPECT_EQ(RuleCaption(0, 0, 0), "和");
    EXPECT_EQ(RuleCaption(1, 0, 0), "和");
    EXPECT_EQ(RuleCaption(0, 1, 0), "積整");
    EXPECT_EQ(RuleCaption(1, 1, 1), "積小");
}

TEST(StandardisationArithmetic, PointSlotPrice) {
    PointSlotInput in;
    in.price = 200000;
    in.rules = {"積小", "和", "和"};
    in.breakdowns[0] = {3.0, 0, 0, 0, 0};    // 103.0
    in.breakdowns[1] = {-5.0, 0, 0, 0, 0};   // 95.0
    in.breakdowns[2] = {10.0, 0, 0, 0, 0};   // 110.0
    auto thousands = [](double v) { return CALCLIB::RoundByMode(v, CALCLIB::ModeHalfUp, 3); };
    PointSlotResult r = ComputePointSlot(in, thousands);
    EXPECT_DOUBLE_EQ(r.times, 103.0);
    EXPECT_DOUBLE_EQ(r.standard, 95.0);
    EXPECT_DOUBLE_EQ(r.regional, 110.0);
    // 200,000 x 1.03 x 100/95 x 100/110 = 197,129.19...
    EXPECT_DOUBLE_EQ(r.price, 197000);

    // Empty breakdowns: the result is the price rounded by the file's rules.
    PointSlotInput plain;
    plain.price = 123456;
    plain.rules = {"和", "積整", "積小"};
    EXPECT_DOUBLE_EQ(ComputePointSlot(plain, thousands).price, 123000);
}

TEST(StandardisationArithmetic, PointSlotZeroTotalsAndZeroPrice) {
    PointSlotInput in;
    in.price = 100000;
    in.rules = {"和", "和", "和"};
    // A total of 0 (for example 和 over values summing to -100) is neutral, the factor 1, not a
    // division by zero; a total below 0 would make the price negative: the point has no price then.
    struct Case { const char* rule; int total; std::array<double, 5> values; double shown, price; };
    for (const Case& c : {Case{"和", 1, {-60, -40, 0, 0, 0}, 0, 100000}, Case{"積整", 1, {-100, 5, 0, 0, 0}, 0, 100000},
                          Case{"積小", 2, {-100, 0, 0, 0, 0}, 0, 100000}, Case{"和", 0, {-100, 0, 0, 0, 0}, 0, 100000},
                          Case{"和", 2, {-150, 0, 0, 0, 0}, -50, 0}, Case{"積小", 0, {-150, 0, 0, 0, 0}, -50, 0}}) {
        PointSlotInput bad;
        bad.price = 100000;
        bad.rules = {"和", "和", "和"};
        bad.rules[c.total] = c.rule;
        bad.breakdowns[c.total] = c.values;
        const PointSlotResult r = ComputePointSlot(bad, noRounding);
        const double shown[] = {r.times, r.standard, r.regional};
        EXPECT_DOUBLE_EQ(shown[c.total], c.shown) << c.rule << " " << c.total;
        EXPECT_DOUBLE_EQ(r.price, c.price) << c.rule << " " << c.total;
    }
    // A caption that is no rule forms no total: that factor is left out.
    in.rules[1] = "";
    in.breakdowns[1] = {-100, 0, 0, 0, 0};
    PointSlotResult r = ComputePointSlot(in, noRounding);
    EXPECT_DOUBLE_EQ(r.standard, 0);
    EXPECT_DOUBLE_EQ(r.price, 100000);

    in.price = 0;
    in.breakdowns[0] = {5, 0, 0, 0, 0};
    r = ComputePointSlot(in, noRounding);
    EXPECT_DOUBLE_EQ(r.price, 0);
    EXPECT_DOUBLE_EQ(r.times, 100);
    EXPECT_DOUBLE_EQ(r.standard, 100);
    EXPECT_DOUBLE_EQ(r.regional, 100);
}

TEST(StandardisationArithmetic, AnnualRateAndHalfYearCandidates) {
    EXPECT_DOUBLE_EQ(AnnualChangeRate(2.5, true), 2.5);
    EXPECT_DOUBLE_EQ(AnnualChangeRate(102.5, false), 2.5);
    EXPECT_DOUBLE_EQ(AnnualChangeRate(0, false), 0);
    EXPECT_DOUBLE_EQ(AnnualChangeRate(97.26, false), -2.7);

    // Annual 3.0 and first half 1.0 (Enter): an empty second half becomes 2.0.
    HalfYearCandidates c = ComputeHalfYearCandidates(1, 3.0, 1.0, 0);
    EXPECT_DOUBLE_EQ(c.second, 2.0);
    EXPECT_TRUE(c.fillSecond);
    EXPECT_EQ(HalfYearCandidateText(c), "(上期：1.0 下期：2.0)");
    // A second half that already holds a value is left; only the candidate is shown.
    c = ComputeHalfYearCandidates(1, 3.0, 1.0, 1.5);
    EXPECT_DOUBLE_EQ(c.second, 2.0);
    EXPECT_FALSE(c.fillSecond);
    // From the second half; an empty first half takes the annual rate while the second is 0.
    c = ComputeHalfYearCandidates(2, 3.0, 0, 0);
    EXPECT_DOUBLE_EQ(c.first, 3.0);
    EXPECT_TRUE(c.fillFirst);
    // After loading nothing is written.
    c = ComputeHalfYearCandidates(0, 3.0, 1.0, 0);
    EXPECT_FALSE(c.fillFirst || c.fillSecond);
    EXPECT_DOUBLE_EQ(c.second, 2.0);
    // Annual 0: both candidates 0.
    c = ComputeHalfYearCandidates(1, 0, 1.0, 0);
    EXPECT_EQ(HalfYearCandidateText(c), "(上期：0.0 下期：0.0)");
    EXPECT_FALSE(c.fillSecond);
    // A first half of -100 cannot divide: the candidate is 0, not a stray number.
    c = ComputeHalfYearCandidates(1, 3.0, -100, 0);
    EXPECT_DOUBLE_EQ(c.second, 0);
}

AppraisedValueInput lines(std::initializer_list<FactorLine> ls) {
    AppraisedValueInput in;
    std::size_t i = 0;
    for (const FactorLine& l : ls) in.lines[i++] = l;
    return in;
}

TEST(AppraisedValueArithmetic, GroupTotalsAndRate) {
    AppraisedValueInput in = lines({{"街路", 3}, {"街路", -1.5}, {"画地", -10}, {"画地", -5}});
    AppraisedValueResult r = ComputeAppraisedValue(in, nullptr);
    EXPECT_DOUBLE_EQ(r.groupTotals[0], 1.5);
    EXPECT_DOUBLE_EQ(r.groupTotals[3], -14.5);   // 0.9 x 0.95 = 0.855
    EXPECT_DOUBLE_EQ(r.rate, 86.8);              // 100 x 1.015 x 0.855 = 86.7825
    EXPECT_DOUBLE_EQ(r.rateMinus100, -13.2);

    in = lines({{"画地", 10}, {"画地", -5}});
    EXPECT_DOUBLE_EQ(ComputeAppraisedValue(in, nullptr).groupTotals[3], 4.5);   // 1.10 x 0.95

    // No lines: every total 0, rate 100. A group written with a middle dot counts for nothing.
    in = lines({{"交通・接近", 5}});
    r = ComputeAppraisedValue(in, nullptr);
    EXPECT_DOUBLE_EQ(r.rate, 100);
    for (double t : r.groupTotals) EXPECT_DOUBLE_EQ(t, 0);
    // Blanks around the group are ignored.
    in = lines({{"　環境 ", 2}});
    EXPECT_DOUBLE_EQ(ComputeAppraisedValue(in, nullptr).groupTotals[2], 2);
}

// The groups always combine as the product to one decimal, whatever breakdown rule the page shows
// beside them (和 would give 100 + the sum, 積整 the product to an integer).
TEST(AppraisedValueArithmetic, GroupsAlwaysCombineAsTheProduct) {
    struct Case {
        std::initializer_list<FactorLine> lines;
        double rate;
    } cases[] = {
        {{{"街路", 5}, {"環境", -3}}, 101.9},                     // 101.85; 和 102.0
        {{{"街路", 1.5}, {"画地", -10}, {"画地", -5}}, 86.8},     // 86.7825; 和 87.0
        {{{"街路", 1.5}, {"環境", -3.2}, {"行政", 2.1}}, 100.3},  // 100.316; 積整 100, 和 100.4
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ComputeAppraisedValue(lines(c.lines), nullptr).rate, c.rate);
}

// Individual factors of -100 % or beyond leave no value per ㎡ and no total, never a negative one.
TEST(AppraisedValueArithmetic, ARateAtOrBelowZeroLeavesNoValue) {
    AppraisedValueInput beyond = lines({{"街路", -150}});
    beyond.standardPrice = 100000;
    beyond.area = 200;
    beyond.unitRule = "上３桁";
    const AppraisedValueResult s = ComputeAppraisedValue(beyond, nullptr);
    EXPECT_DOUBLE_EQ(s.rate, -50);
    EXPECT_DOUBLE_EQ(s.unit, 0);
    EXPECT_DOUBLE_EQ(s.total, 0);
    AppraisedValueInput in = lines({{"画地", -100}});
    in.standardPrice = 100000;
    in.area = 200;
    in.unitRule = "上３桁";
    const AppraisedValueResult r = ComputeAppraisedValue(in, nullptr);
    EXPECT_DOUBLE_EQ(r.rate, 0);
    EXPECT_DOUBLE_EQ(r.unit, 0);
    EXPECT_DOUBLE_EQ(r.total, 0);
}

TEST(AppraisedValueArithmetic, UnitValueAndTotalByRules) {
    auto kind = [](double v, int item) { return item == 5 ? CALCLIB::RoundByMode(v, CALCLIB::ModeThreeFigures, 0) : v; };
    struct Case {
        double standard;
        const char* unitRule;
        double unit;
    } cases[] = {
        {123456, "上３桁", 123000}, {123456, "千切捨", 123000}, {123456, "千四捨", 123000},
        {123556, "千四捨", 124000}, {123556, "千切捨", 123000}, {123556, "上３桁", 124000},
    };
    for (const Case& c : cases) {
        AppraisedValueInput in;
        in.standardPrice = c.standard;
        in.unitRule = c.unitRule;
        in.area = 0;
        AppraisedValueResult r = ComputeAppraisedValue(in, kind);
        EXPECT_DOUBLE_EQ(r.unit, c.unit) << c.unitRule << " " << c.standard;
        EXPECT_DOUBLE_EQ(r.total, 0);   // no area, no total
    }

    // Unit by hand: the typed unit stays and the total is unit x area rounded by kind 5.
    AppraisedValueInput in;
    in.standardPrice = 150000;
    in.unitRule = "手入力";
    in.typedUnit = 151000;
    in.area = 165.29;
    AppraisedValueResult r = ComputeAppraisedValue(in, kind);
    EXPECT_DOUBLE_EQ(r.unit, 151000);
    EXPECT_DOUBLE_EQ(r.total, 25000000);   // 24,958,790 to three figures

    // Total by hand: the typed total goes through the kind-5 rounding (unchanged under hand entry).
    in.totalRule = "手入力";
    in.typedTotal = 24950000;
    auto keep = [](double v, int) { return v; };
    EXPECT_DOUBLE_EQ(ComputeAppraisedValue(in, keep).total, 24950000);

    // "価格帯" goes to the file's rule for item kind 2.
    in = AppraisedValueInput{};
    in.standardPrice = 98765;
    in.unitRule = "価格帯";
    int askedKind = 0;
    ComputeAppraisedValue(in, [&](double v, int item) {
        if (item == 2) askedKind = item;
        return v;
    });
    EXPECT_EQ(askedKind, 2);
}

TEST(AppraisedValueArithmetic, CaptionsFromSettings) {
    std::map<int, double> slots;
    auto option = [&](int s) { return slots.count(s) ? slots[s] : 0.0; };
    AppraisedValueCaptions c = AppraisedValueCaptionsOf(option);
    EXPECT_EQ(c.breakdownRule, "和");
    EXPECT_EQ(c.totalRule, "上３桁");
    EXPECT_EQ(c.unitRule, "手入力");
    slots = {{11, 1}, {69, 1}, {24, 1}, {87, 1}};
    c = AppraisedValueCaptionsOf(option);
    EXPECT_EQ(c.breakdownRule, "積小");
    EXPECT_EQ(c.totalRule, "価格帯");
    EXPECT_EQ(c.unitRule, "千四捨");
    // Two total rules set: the caption names the one the rounding of the total applies (the first).
    slots = {{22, 1}, {69, 1}};
    EXPECT_EQ(AppraisedValueCaptionsOf(option).totalRule, "千切捨");
    slots = {{21, 1}, {23, 1}};
    EXPECT_EQ(AppraisedValueCaptionsOf(option).totalRule, "上３桁");
}

TEST(ReconciliationArithmetic, RoutePriceLevelAndRatio) {
    RoutePriceLevel r = ComputeRoutePriceLevel(140000, 123000);
    EXPECT_DOUBLE_EQ(r.level, 154000);   // 153,750
    EXPECT_DOUBLE_EQ(r.ratio, 90.9);
    EXPECT_DOUBLE_EQ(ComputeRoutePriceLevel(0, 640).level, 800);
    EXPECT_DOUBLE_EQ(ComputeRoutePriceLevel(0, 640).ratio, 0);
    r = ComputeRoutePriceLevel(140000, 0);
    EXPECT_DOUBLE_EQ(r.level, 0);
    EXPECT_DOUBLE_EQ(r.ratio, 0);
}

// Page 4 of the large-factory report: the route price over 0.8 to three figures (below 1,000 to the
// yen) and the standard price in percent of it.
TEST(ReconciliationArithmetic, LargeFactoryRoutePriceCases) {
    struct Case {
        double standard, route, level, ratio;
    } cases[] = {
        {150000, 0, 0, 0},              // no route price: both 0 whatever the standard price
        {0, 700, 875, 0},               // 700 / 0.8 = 875 stays below 1,000
        {0, 100000, 125000, 0},         // a route price without a standard price: no ratio
        {150000, 123456, 154000, 97.4}, // 154,320 -> 154,000; 150,000 / 154,000 = 97.40…
    };
    for (const Case& c : cases) {
        const RoutePriceLevel r = ComputeRoutePriceLevel(c.standard, c.route);
        EXPECT_DOUBLE_EQ(r.level, c.level) << c.route;
        EXPECT_DOUBLE_EQ(r.ratio, c.ratio) << c.route;
    }
}

TEST(ReconciliationArithmetic, PriceMapUrlLongitudeFirstAndEncoded) {
    EXPECT_EQ(PriceMapUrl("https://example.test/~jirei/QvMap/rosen.php", 139.7671, 35.6812),
              "https://example.test/~jirei/QvMap/rosen.php?lon=139.7671&lat=35.6812&wpflg=1");
    EXPECT_EQ(PriceMapUrl("", 139.7, 35.6), "");
    EXPECT_EQ(DegreesText(-0.0), "0");
    EXPECT_EQ(DegreesText(1e-7), "0.0000001");
}

}  // namespace
