// The leasehold ratio by the file's rules and the leasehold's appraised value, with the worked
// numbers of the leasehold reconciliation and appraised-value pages.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "core/common/calclib.h"
#include "sheets/leasehold_arithmetic.h"
#include "sheets/sales_comparison_arithmetic.h"

using namespace sheets;

namespace {

LeaseholdRatioRule ruleOfSlot(int slot) {
    return LeaseholdRatioRuleOf([slot](int s) { return s == slot ? 1.0 : 0.0; });
}

}  // namespace

TEST(LeaseholdArithmetic, RatioByEachRule) {
    struct Case {
        double price, expectHalfTenth, expectCut, expectHalfInteger;
    } cases[] = {
        {60000, 60.0, 60, 60},
        {61234, 61.2, 61, 61},
        {61250, 61.3, 61, 61},
        {61660, 61.7, 61, 62},
        {66667, 66.7, 66, 67},  // the appraised-value page's leasehold ratio
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(LeaseholdRatio(c.price, 100000, ruleOfSlot(18), 0), c.expectHalfTenth) << c.price;
        EXPECT_DOUBLE_EQ(LeaseholdRatio(c.price, 100000, ruleOfSlot(19), 0), c.expectCut) << c.price;
        EXPECT_DOUBLE_EQ(LeaseholdRatio(c.price, 100000, ruleOfSlot(27), 0), c.expectHalfInteger) << c.price;
        EXPECT_DOUBLE_EQ(LeaseholdRatio(c.price, 100000, ruleOfSlot(0), 0), c.expectHalfTenth) << c.price;
    }
    // By hand the typed ratio stays; a missing price or base gives 0.
    EXPECT_DOUBLE_EQ(LeaseholdRatio(61234, 100000, ruleOfSlot(20), 55.5), 55.5);
    EXPECT_DOUBLE_EQ(LeaseholdRatio(61234, 0, ruleOfSlot(18), 55.5), 0);
    EXPECT_DOUBLE_EQ(LeaseholdRatio(0, 100000, ruleOfSlot(19), 55.5), 0);
}

TEST(LeaseholdArithmetic, RatioCaptionLaterSlotWins) {
    EXPECT_EQ(LeaseholdRatioCaption([](int) { return 0.0; }), "小１四");
    EXPECT_EQ(LeaseholdRatioCaption([](int s) { return s == 19 ? 1.0 : 0.0; }), "整数切");
    EXPECT_EQ(LeaseholdRatioCaption([](int s) { return s == 20 ? 1.0 : 0.0; }), "手入力");
    EXPECT_EQ(LeaseholdRatioCaption([](int s) { return s == 18 || s == 27 ? 1.0 : 0.0; }), "整数四");
}

TEST(LeaseholdArithmetic, AppraisedLeaseholdValueTotalAndRatio) {
    const auto roundKind = [](double v, int) { return CALCLIB::RoundByMode(v, CALCLIB::ModeThreeFigures, 0); };
    LeaseholdAppraisalInput in;
    in.value.lines[0] = {"街路", 2.0};
    in.value.lines[1] = {"環境", -3.0};
    in.value.unitRule = "千切捨";
    in.value.standardPrice = 123456;   // page 12's leasehold standard price
    in.value.area = 165.29;
    in.landUnitValue = 200000;
    in.landTotalValue = 33100000;
    in.ratioRule = ruleOfSlot(18);
    LeaseholdAppraisalResult r = ComputeLeaseholdAppraisal(in, roundKind);
    EXPECT_DOUBLE_EQ(r.value.groupTotals[0], 2.0);
    EXPECT_DOUBLE_EQ(r.value.groupTotals[2], -3.0);
    EXPECT_DOUBLE_EQ(r.value.rate, 98.9);   // 100 x 1.02 x 0.97 = 98.94
    EXPECT_DOUBLE_EQ(r.value.rateMinus100, -1.1);
    EXPECT_DOUBLE_EQ(r.value.unit, 122000);   // 123,456 x 0.989 = 122,098 cut to thousands
    EXPECT_DOUBLE_EQ(r.value.total, 20200000);   // 122,000 x 165.29 = 20,165,380, three figures
    EXPECT_DOUBLE_EQ(r.totalsRatio, 61.03);   // 20,200,000 / 33,100,000
    EXPECT_DOUBLE_EQ(r.ratio, 61.0);   // 122,000 / 200,000

    // 画地 lines chain: +10 and -10 give -1.0 and the rate 99.0; 上３桁 on a rate of 100.
    LeaseholdAppraisalInput lot = in;
    lot.value.lines = {};
    lot.value.lines[0] = {"画地", 10.0};
    lot.value.lines[1] = {"画地", -10.0};
    lot.value.lines[2] = {"", 5.0};        // no group: adds nothing
    lot.value.lines[3] = {"景観", 5.0};    // not a group of the list
    EXPECT_DOUBLE_EQ(ComputeLeaseholdAppraisal(lot, roundKind).value.rate, 99.0);
    LeaseholdAppraisalInput flat = in;
    flat.value.lines = {};
    flat.value.unitRule = "上３桁";
    EXPECT_DOUBLE_EQ(ComputeLeaseholdAppraisal(flat, roundKind).value.unit, 123000);
    flat.value.unitRule = "千切捨";
    EXPECT_DOUBLE_EQ(ComputeLeaseholdAppraisal(flat, roundKind).value.unit, 123000);
    flat.value.unitRule = "手入力";
    flat.value.typedUnit = 99999;
    EXPECT_DOUBLE_EQ(ComputeLeaseholdAppraisal(flat, roundKind).value.unit, 99999);
    // No area: no total and no totals ratio; by hand the typed ratio stays.
    flat.value.area = 0;
    flat.ratioRule = ruleOfSlot(20);
    flat.typedRatio = 48.0;
    const LeaseholdAppraisalResult z = ComputeLeaseholdAppraisal(flat, roundKind);
    EXPECT_DOUBLE_EQ(z.value.total, 0);
    EXPECT_DOUBLE_EQ(z.totalsRatio, 0);
    EXPECT_DOUBLE_EQ(z.ratio, 48.0);
}

TEST(LeaseholdArithmetic, SurveyLeaseholdPriceByTheFilesRule) {
    const auto only = [](int slot) { return [slot](int s) { return s == slot ? 1.0 : 0.0; }; };
    const auto band = [](double v) { return CALCLIB::RoundByMode(v, CALCLIB::ModeHalfUp, 2); };
    SurveyLeaseholdInput in;
    in.standardPrice = 250000;
    in.unitValue = 240000;
    in.appraisedValue = 300000;
    in.ratio = 60.0;
    SurveyLeaseholdResult r = ComputeSurveyLeasehold(in, SurveyPriceRuleOf(only(82)), band);
    EXPECT_DOUBLE_EQ(r.price, 150000);
    EXPECT_TRUE(r.priceLocked);
    EXPECT_DOUBLE_EQ(r.share, 50.0);   // from the price just worked out, not the one before
    EXPECT_EQ(SurveyPriceCaption(only(82)), "上３桁");
    in.baseIsUnitValue = true;
    EXPECT_DOUBLE_EQ(ComputeSurveyLeasehold(in, SurveyPriceRuleOf(only(82)), band).price, 144000);

    in.baseIsUnitValue = false;
    in.standardPrice = 123456;   // x 60 % = 74,073.6
    struct Case {
        int slot;
        double price;
        const char* caption;
    } cases[] = {{83, 74000, "千切捨"}, {88, 74000, "千四捨"}, {82, 74100, "上３桁"}, {85, 74100, "価格帯"}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ComputeSurveyLeasehold(in, SurveyPriceRuleOf(only(c.slot)), band).price, c.price) << c.slot;
        EXPECT_EQ(SurveyPriceCaption(only(c.slot)), c.caption);
    }
    // By hand (or no rule) the typed price stays and the candidate is the base to three figures.
    in.typedPrice = 70000;
    r = ComputeSurveyLeasehold(in, SurveyPriceRuleOf(only(84)), band);
    EXPECT_FALSE(r.priceLocked);
    EXPECT_DOUBLE_EQ(r.price, 70000);
    EXPECT_DOUBLE_EQ(r.candidate, 74100);
    EXPECT_TRUE(SurveyPriceByHand(only(84)));
    EXPECT_EQ(SurveyPriceCaption([](int) { return 0.0; }), "上３桁");
    EXPECT_FALSE(ComputeSurveyLeasehold(in, SurveyPriceRuleOf([](int) { return 0.0; }), band).priceLocked);
    // No appraised value: the share stays 0.
    in.appraisedValue = 0;
    EXPECT_DOUBLE_EQ(ComputeSurveyLeasehold(in, SurveyPriceRuleOf(only(82)), band).share, 0);
}

TEST(LeaseholdArithmetic, ConditionsTemplateHasItsFortyThreeLines) {
    const std::string t = BuildConditionsTemplate();
    int breaks = 0;
    for (std::size_t p = t.find("\r\n"); p != std::string::npos; p = t.find("\r\n", p + 2)) ++breaks;
    EXPECT_EQ(breaks, 42);
    EXPECT_EQ(t.substr(0, 2), "\r\n");
    EXPECT_EQ(t.substr(t.size() - std::string("当該地域の標準的な実態又は当該地域の慣行等に基づくもの。").size()),
              "当該地域の標準的な実態又は当該地域の慣行等に基づくもの。");
}

TEST(LeaseholdArithmetic, RentDifferenceChain) {
    const auto plain = [](double v) { return v; };
    RentDifferenceInput in;
    in.basePrice = 50000;
    in.yield = 4.0;
    in.charges = 300;
    in.actualRent = 800;
    in.capitalised = 1400;
    in.r = 5.0;
    in.g = 1.5;
    RentDifferenceResult r = ComputeRentDifference(in, plain);
    EXPECT_DOUBLE_EQ(r.netRent, 2000);
    EXPECT_DOUBLE_EQ(r.total, 2300);
    EXPECT_DOUBLE_EQ(r.difference, 1500);
    EXPECT_DOUBLE_EQ(r.rate, 3.5);
    EXPECT_DOUBLE_EQ(r.price, 40000);
    // No yield: c is 0 and the total is d alone; a rent above it gives a negative difference.
    in.yield = 0;
    in.actualRent = 900;
    r = ComputeRentDifference(in, plain);
    EXPECT_DOUBLE_EQ(r.netRent, 0);
    EXPECT_DOUBLE_EQ(r.total, 300);
    EXPECT_DOUBLE_EQ(r.difference, -600);
    EXPECT_DOUBLE_EQ(r.price, 40000);   // depends on the capitalised amount only
    // r = g, or nothing capitalised: no price.
    in.g = 5.0;
    EXPECT_DOUBLE_EQ(ComputeRentDifference(in, plain).price, 0);
    in.g = 1.5;
    in.capitalised = 0;
    EXPECT_DOUBLE_EQ(ComputeRentDifference(in, plain).price, 0);
}

// Page 8's slots: the trial price of each slot and the a地域条件 a typed trial price implies.
TEST(LeaseholdArithmetic, ComparisonSlotsOfPageEight) {
    const LeaseholdSlotFactors neutral;
    struct Implied {
        const char* what;
        double price;
        LeaseholdSlotFactors f;
        double typed, expected;
    } implied[] = {
        // Typing 12,000 in a slot of price 10,000 with every factor 100: 地域格差＝83.3.
        {"typed 12,000 on 10,000", 10000, neutral, 12000, 83.3},
        // A factor typed as 0 counts as neutral (the multiplier 1).
        {"a 事情補正 of 0", 10000, {0, 100, 100, 100, 100, 100}, 12000, 83.3},
        // The a地域条件 box itself takes no part; the b地域 box does.
        {"a地域条件 is not used", 10000, {100, 100, 100, 100, 50, 100}, 12000, 83.3},
        {"b地域 80", 10000, {100, 100, 100, 100, 100, 80}, 12000, 104.2},  // 12,500 / 12,000
        {"時点 102", 10000, {100, 102, 100, 100, 100, 100}, 12000, 85.0},
        {"no typed price", 10000, neutral, 0, 0},
        {"no price", 0, neutral, 12000, 0},
    };
    for (const Implied& c : implied)
        EXPECT_DOUBLE_EQ(LeaseholdSlotImpliedRegional(c.price, c.f, c.typed), c.expected) << c.what;

    std::array<LeaseholdComparisonSlot, 3> s{};
    s[0].price = 10000;                                       // every factor 100
    s[1].price = 61200;
    s[1].factors = {100, 100, 100, 100, 102, 0};              // a地域 102; b借地 0: neutral, its box ticked
    s[2].price = 0;                                            // no case: factors back to 100
    s[2].factors = {95, 105, 90, 110, 0, 0};
    s[2].trial = 55555;
    const double mean = RecomputeLeaseholdComparison(s, true);
    EXPECT_DOUBLE_EQ(s[0].trial, 10000);
    EXPECT_DOUBLE_EQ(s[1].trial, 60000);                       // 61,200 x 100/102
    EXPECT_EQ(s[1].leaseBox, 1);
    EXPECT_DOUBLE_EQ(s[1].factors.regionalLease, 0);           // stays 0 on the screen
    EXPECT_DOUBLE_EQ(s[2].trial, 0);
    for (double f : {s[2].factors.circumstances, s[2].factors.time, s[2].factors.individual, s[2].factors.lease,
                     s[2].factors.regional, s[2].factors.regionalLease})
        EXPECT_DOUBLE_EQ(f, 100);
    EXPECT_EQ(s[2].leaseBox, 0);
    EXPECT_DOUBLE_EQ(mean, 35000);                             // the slot without a price is left out
    // A 0 in a地域条件 is written back as 100; three figures unless whole yen is chosen.
    s[0].factors.regional = 0;
    s[0].price = 12345;
    RecomputeLeaseholdComparison(s, false);
    EXPECT_DOUBLE_EQ(s[0].factors.regional, 100);
    EXPECT_DOUBLE_EQ(s[0].trial, 12300);
}

// A factor below 0 is a correction beyond -100 %: the leasehold comparison slot (general page 8 and
// its large-factory twin, page and check alike) then has no trial price and counts nowhere in the
// average, as a sales-comparison slot of page 1 has no price (the one rule for a total below 0);
// never a negative price (個別 -50 would otherwise halve the price into a negative one).
TEST(LeaseholdArithmetic, AFactorBelowZeroLeavesTheSlotWithoutAPriceAsOnPageOne) {
    struct Row {
        const char* what;
        LeaseholdSlotFactors f;
    } rows[] = {
        {"事情 -50", {-50, 100, 100, 100, 100, 100}}, {"時点 -50", {100, -50, 100, 100, 100, 100}},
        {"a個別 -50", {100, 100, -50, 100, 100, 100}}, {"b借地 -50", {100, 100, 100, -50, 100, 100}},
        {"a地域 -50", {100, 100, 100, 100, -50, 100}}, {"b地域 -50", {100, 100, 100, 100, 100, -50}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        for (bool toYen : {true, false}) EXPECT_DOUBLE_EQ(LeaseholdSlotTrialPrice(103458, r.f, toYen), 0);
        std::array<LeaseholdComparisonSlot, 3> page{}, check{};
        page[0].price = check[0].price = 103458;
        page[0].factors = check[0].factors = r.f;
        page[1].price = check[1].price = 60000;
        EXPECT_DOUBLE_EQ(RecomputeLeaseholdComparison(page, true), 60000);
        EXPECT_DOUBLE_EQ(RecomputeLeaseholdComparison(page, true, LeaseholdCheckBoxes::LargeFactory), 60000);
        EXPECT_DOUBLE_EQ(CheckLeaseholdComparison(check, true), 60000);
        EXPECT_DOUBLE_EQ(page[0].trial, 0);
        EXPECT_DOUBLE_EQ(check[0].trial, 0);
    }
    // The twin on page 1: a 事情補正 of -50 gives neither an estimated nor a trial price.
    const auto pageOne = sheets::SalesComparisonSlot({103458, -50, 100, 100, 100, 100}, true);
    EXPECT_EQ(pageOne.estimated, 0);
    EXPECT_EQ(pageOne.trial, 0);
    // Typing a trial price over such a slot implies no regional factor.
    EXPECT_DOUBLE_EQ(LeaseholdSlotImpliedRegional(103458, {100, 100, -50, 100, 100, 100}, 90000), 0);
}

// The leasehold decision page's individuality rate, general page 13 and the large-factory page 14:
// the lines of 街路, 交通接近, 環境, 行政 and その他 add up, the 画地 lines multiply (100 + x) / 100,
// shown as round1(round1(product x 100) - 100); lines of 0, of no group or of another word count
// nowhere; the rate is 100 x the product of (100 + total) / 100 over the totals that are not 0, half
// up to one decimal. Where the product reaches 0 (a 画地 line of -100) the series part: the general
// page keeps chaining, so its 画地 total is -100 and the rate 0 (and so the value); the large-factory
// page starts the product at the first 画地 line while it is 0, so a product of 0 shows no 画地
// total and a further line starts it afresh.
TEST(LeaseholdArithmetic, IndividualityRateOfTheDecisionPage) {
    struct Series {
        std::array<double, 6> totals;  // 街路, 交通接近, 環境, 画地, 行政, その他
        double rate;
    };
    struct Case {
        const char* what;
        std::vector<FactorLine> lines;
        Series general, factory;
    } cases[] = {
        {"街路 and 環境", {{"街路", 2.0}, {"環境", -3.0}}, {{2.0, 0, -3.0, 0, 0, 0}, 98.9}, {{2.0, 0, -3.0, 0, 0, 0}, 98.9}},
        {"画地 +10 and -10", {{"画地", 10.0}, {"画地", -10.0}}, {{0, 0, 0, -1.0, 0, 0}, 99.0}, {{0, 0, 0, -1.0, 0, 0}, 99.0}},
        {"画地 10 and -5", {{"画地", 10.0}, {"画地", -5.0}}, {{0, 0, 0, 4.5, 0, 0}, 104.5}, {{0, 0, 0, 4.5, 0, 0}, 104.5}},
        {"one 画地 line", {{"画地", 10.0}}, {{0, 0, 0, 10.0, 0, 0}, 110.0}, {{0, 0, 0, 10.0, 0, 0}, 110.0}},
        {"lines that count nowhere", {{"", 5.0}, {"景観", 5.0}, {"交通・接近", 3.0}, {"街路", 0}}, {{}, 100.0}, {{}, 100.0}},
        {"a 画地 line of -100", {{"画地", -100.0}}, {{0, 0, 0, -100.0, 0, 0}, 0}, {{}, 100.0}},
        {"-100, then -10", {{"画地", -100.0}, {"画地", -10.0}}, {{0, 0, 0, -100.0, 0, 0}, 0}, {{0, 0, 0, -10.0, 0, 0}, 90.0}},
        {"-10, then -100", {{"画地", -10.0}, {"画地", -100.0}}, {{0, 0, 0, -100.0, 0, 0}, 0}, {{}, 100.0}},
        {"-100 beside 街路",
         {{"街路", 5.0}, {"画地", -100.0}, {"行政", 1.0}},
         {{5.0, 0, 0, -100.0, 1.0, 0}, 0},
         {{5.0, 0, 0, 0, 1.0, 0}, 106.1}},
        {"all six",
         {{"街路", 1}, {"交通接近", 2}, {"環境", 3}, {"画地", 4}, {"行政", 5}, {"その他", -6}},
         {{1, 2, 3, 4, 5, -6}, 108.9},
         {{1, 2, 3, 4, 5, -6}, 108.9}},
        // 30,000 with 街路 +2.0, 画地 -3.0 and +1.5, その他 -1.0: 画地 -1.5 (0.97 x 1.015 = 0.98455), the
        // rate 99.4653 to 99.5 and the value 29,850 to 29,900 by 上３桁.
        {"the large-factory page's example",
         {{"街路", 2.0}, {"画地", -3.0}, {"画地", 1.5}, {"その他", -1.0}},
         {{2.0, 0, 0, -1.5, 0, -1.0}, 99.5},
         {{2.0, 0, 0, -1.5, 0, -1.0}, 99.5}},
    };
    for (const Case& c : cases) {
        for (const auto lot : {masters::LotProduct::AfterZero::Stays, masters::LotProduct::AfterZero::Restarts}) {
            const bool general = lot == masters::LotProduct::AfterZero::Stays;
            SCOPED_TRACE(std::string(c.what) + (general ? " (general)" : " (large factory)"));
            const Series& want = general ? c.general : c.factory;
            LeaseholdAppraisalInput in;
            for (std::size_t i = 0; i < c.lines.size(); ++i) in.value.lines[i] = c.lines[i];
            in.value.lotAfterZero = lot;
            in.value.standardPrice = 30000;
            in.value.unitRule = "上３桁";
            in.value.area = 100;
            in.landUnitValue = 200000;
            in.landTotalValue = 20000000;
            in.ratioRule = ruleOfSlot(18);
            const LeaseholdAppraisalResult r = ComputeLeaseholdAppraisal(in, nullptr);
            for (std::size_t g = 0; g < 6; ++g) EXPECT_DOUBLE_EQ(r.value.groupTotals[g], want.totals[g]) << g;
            EXPECT_DOUBLE_EQ(r.value.rate, want.rate);
            EXPECT_DOUBLE_EQ(r.value.rateMinus100, CALCLIB::RoundByMode(want.rate - 100, CALCLIB::ModeHalfUp, -1));
            EXPECT_DOUBLE_EQ(r.value.unit, CALCLIB::RoundByMode(30000 * want.rate / 100, CALCLIB::ModeThreeFigures, 0));
            if (want.rate == 0) EXPECT_DOUBLE_EQ(r.ratio, 0);
        }
    }
}
