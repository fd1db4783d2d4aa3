// The card arithmetic on values: worked cases of the land chain, the factor-grid totals, the
// circumstance rule, unit prices, price levels and the leasehold chain with its supplement.
#include <gtest/gtest.h>

#include <optional>

#include "cases/card_arithmetic.h"

namespace {

using namespace SO_KEISAN;

HoseiRow row(const char* condition, double percent, std::int32_t code = 0) { return {condition, code, "", "", percent}; }

TEST(CardArithmetic, WorkedLandChain) {
    CardValues v;
    v.adjustedUnitPrice = 100000;
    v.circumstanceKind = "売急ぎ";
    v.circumstanceSize = 10;
    v.time = 102;
    v.grid = {row("街路", 5)};
    RecalculateCard(v, nullptr, CardRules::General());
    EXPECT_EQ(v.chainPrice, 100000);
    EXPECT_EQ(v.circumstance, 90.0);
    EXPECT_TRUE(v.deductionDash);  // 建付減価 0 shows the dash and counts as none
    EXPECT_EQ(v.deduction, 0);      // and stays 0
    EXPECT_EQ(v.standardisation, 105.0);
    EXPECT_EQ(v.estimate, 107937);  // 107,936.51

    // Idempotent: a second run changes nothing.
    const CardValues first = v;
    RecalculateCard(v, nullptr, CardRules::General());
    EXPECT_EQ(v.estimate, first.estimate);
    EXPECT_EQ(v.standardisation, first.standardisation);
    EXPECT_EQ(v.circumstance, first.circumstance);
}

TEST(CardArithmetic, NewCardIsNeutral) {
    CardValues v;
    SupplementValues s;
    RecalculateCard(v, &s, CardRules::General());
    EXPECT_EQ(v.time, 100);
    EXPECT_EQ(v.standardisation, 100);
    EXPECT_EQ(v.leaseIndividual, 100);
    EXPECT_EQ(v.leaseTime, 100);
    EXPECT_EQ(v.circumstance, 100);
    EXPECT_EQ(v.leaseCircumstance, 100);
    EXPECT_EQ(v.leaseConditions, 100);
    EXPECT_TRUE(v.deductionDash);
    EXPECT_EQ(v.estimate, 0);
    EXPECT_EQ(v.leaseEstimate, 0);
    EXPECT_EQ(v.landLevel.ratio, 0);
    EXPECT_EQ(v.leaseLevel.ratio, 0);
    EXPECT_EQ(s.totalThousands, 0);
    EXPECT_EQ(s.conditionSum, 0);
}

TEST(CardArithmetic, CircumstanceRule) {
    struct Case {
        const char* kind;
        const char* direction;
        double size;
        double shown;
    } cases[] = {
        {"買進み", "", 5, 105.0},   {"売急ぎ", "", 5, 95.0},       {"売急ぎ", "高い", 5, 95.0},  // the kind decides
        {"その他", " 低い ", 5, 95.0}, {"その他", "", 5, 105.0},     {"", "高い", 2.5, 102.5},
        {"", "低い　", 12.3, 87.7},   {"買進み", "低い", 0, 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + "/" + c.direction);
        CardValues v;
        v.circumstanceKind = c.kind;
        v.circumstanceDirection = c.direction;
        v.circumstanceSize = c.size;
        RecalculateCard(v, nullptr, CardRules::General());
        EXPECT_DOUBLE_EQ(v.circumstance, c.shown);
        EXPECT_DOUBLE_EQ(v.leaseCircumstance, c.shown);  // the leasehold chain reads the same circumstance
    }
}

TEST(CardArithmetic, AdjustedUnitPriceTakesTheLandUnitPriceOnlyWhenEmpty) {
    CardValues v;
    v.landUnitPrice = 50000;
    RecalculateCard(v, nullptr, CardRules::General());
    EXPECT_EQ(v.adjustedUnitPrice, 50000);
    EXPECT_EQ(v.estimate, 50000);
    v.adjustedUnitPrice = 48000;  // typed apart from the unit price: it stays
    v.landUnitPrice = 52000;
    RecalculateCard(v, nullptr, CardRules::General());
    EXPECT_EQ(v.adjustedUnitPrice, 48000);
    EXPECT_EQ(v.chainPrice, 48000);
}

TEST(CardArithmetic, TotalAndDeduction) {
    CardValues v;
    v.landPrice = 30000000;
    v.buildingPrice = 12000000;
    v.otherPrice = 500000;
    v.adjustedUnitPrice = 200000;
    v.deduction = 95;  // (7) 100/95
    RecalculateCard(v, nullptr, CardRules::General());
    EXPECT_EQ(v.total, 42500000);
    EXPECT_FALSE(v.deductionDash);
    EXPECT_EQ(v.estimate, 210526);  // 200,000 × 100/95 = 210,526.3
}

// A rate formed at exactly 0 (a correction of -100 %) shows 0 and counts as no correction, as an
// empty box does: the circumstance and the lease conditions box show 0, the standardisation 100. A
// correction beyond -100 % would turn the price negative: the case has no estimate then.
TEST(CardArithmetic, CorrectionsOfMinus100AreNeutralAndBeyondLeaveNoEstimate) {
    struct Land {
        const char* what;
        const char* kind;
        double size;
        std::vector<HoseiRow> grid;
        double circumstance, standardisation, estimate;
    } lands[] = {
        // "買進み" with -100: 100 + x is 0, the box shows 0, the factor counts as 1.
        {"circumstance of -100 % under 買進み", "買進み", -100, {}, 0, 100, 100000},
        {"circumstance of -100 % under 売急ぎ", "売急ぎ", 100, {}, 0, 100, 100000},
        // 街路 -100: the grid's product is 0, which the card turns into 100.
        {"a group of -100 %", "", 0, {row("街路", -100)}, 100, 100, 100000},
        {"a 画地 product of 0 counts as no 画地 correction", "", 0, {row("画地", -100)}, 100, 100, 100000},
        {"beyond -100 %: no estimate", "売急ぎ", 150, {row("画地", -120)}, -50, -20, 0},
        {"a circumstance beyond -100 % alone", "売急ぎ", 120, {}, -20, 100, 0},
        {"a group beyond -100 % alone", "", 0, {row("環境", -150)}, 100, -50, 0},
    };
    for (const Land& c : lands) {
        SCOPED_TRACE(c.what);
        CardValues v;
        v.adjustedUnitPrice = 100000;
        v.circumstanceKind = c.kind;
        v.circumstanceSize = c.size;
        v.grid = c.grid;
        RecalculateCard(v, nullptr, CardRules::General());
        EXPECT_EQ(v.circumstance, c.circumstance);
        EXPECT_EQ(v.standardisation, c.standardisation);
        EXPECT_EQ(v.estimate, c.estimate);
    }
    struct Lease {
        const char* what;
        std::array<double, 3> conditions;  // boxes 1, 6 and 21 of the supplement
        double sum, shown, estimate;
    } leases[] = {
        // Lease conditions summing to -100: ImNumber1(37) shows 0 and the factor counts as 1.
        {"lease conditions summing to -100", {-60, 0, -40}, -100, 0, 80000},
        {"lease conditions beyond -100", {-60, -30, -40}, -130, -30, 0},
        {"lease conditions of +2.5", {2.5, 0, 0}, 2.5, 102.5, 78049},  // 80,000 x 100/102.5
    };
    for (const Lease& c : leases) {
        SCOPED_TRACE(c.what);
        CardValues v;
        SupplementValues s;
        s.leaseUnit = 80000;
        s.conditions[0] = c.conditions[0];
        s.conditions[5] = c.conditions[1];
        s.conditions[20] = c.conditions[2];
        RecalculateCard(v, &s, CardRules::General());
        EXPECT_EQ(s.conditionSum, c.sum);
        EXPECT_EQ(v.leaseConditions, c.shown);
        EXPECT_EQ(v.leaseEstimate, c.estimate);
    }
    // The leasehold chain follows the card's circumstance: -100 % is neutral there too.
    CardValues v;
    v.circumstanceKind = "売急ぎ";
    v.circumstanceSize = 100;
    SupplementValues s;
    s.leaseUnit = 80000;
    RecalculateCard(v, &s, CardRules::General());
    EXPECT_EQ(v.leaseCircumstance, 0);
    EXPECT_EQ(v.leaseEstimate, 80000);
}

TEST(FactorGrid, WorkedTotals) {
    const std::vector<HoseiRow> rows = {row("街路", 2), row("街路", -1), row("画地", -5), row("画地", -2),
                                        row("行政", 1.5)};
    const GridTotals t = SumGridRows(rows, 100000);
    EXPECT_DOUBLE_EQ(t.groups[Street], 1.0);
    EXPECT_DOUBLE_EQ(t.groups[Site], -6.9);  // 0.95 × 0.98 = 0.931
    EXPECT_DOUBLE_EQ(t.groups[Administrative], 1.5);
    EXPECT_DOUBLE_EQ(t.product, 95.4);       // 100 × 1.01 × 0.931 × 1.015
}

TEST(FactorGrid, Totals) {
    struct Case {
        const char* what;
        std::vector<HoseiRow> rows;
        double price;
        std::array<double, kCardGroupCount> groups;
        double product;
    } cases[] = {
        {"empty grid", {}, 100000, {}, 100.0},
        {"no price: groups but no factor", {row("環境", 3)}, 0, {0, 0, 3, 0, 0, 0}, 0},
        {"one site row", {row("画地", -10)}, 1, {0, 0, 0, -10, 0, 0}, 90.0},
        {"conditions trimmed", {row(" 交通接近 ", 4), row("その他　", -2)}, 1, {0, 4, 0, 0, 0, -2}, 101.9},
        {"自然 and 宅地化 do not count on a card", {row("自然", 5), row("宅地化", 5), row("街路", 1)}, 1, {1, 0, 0, 0, 0, 0}, 101.0},
        {"unknown condition", {row("何か", 5)}, 1, {}, 100.0},
        {"a zero row", {row("画地", 0)}, 1, {}, 100.0},
        // A 画地 product of 0 counts as none: the group shows 0 and the next 画地 row starts afresh.
        {"site -100 alone", {row("画地", -100)}, 1, {0, 0, 0, 0, 0, 0}, 100.0},
        {"site -100 then -5", {row("画地", -100), row("画地", -5)}, 1, {0, 0, 0, -5, 0, 0}, 95.0},
        {"site -100 then -10", {row("画地", -100), row("画地", -10)}, 1, {0, 0, 0, -10, 0, 0}, 90.0},
        {"site -5 then -100", {row("画地", -5), row("画地", -100)}, 1, {0, 0, 0, 0, 0, 0}, 100.0},
        {"street -100: a product of 0, which the card counts as 100", {row("街路", -100)}, 1, {-100, 0, 0, 0, 0, 0}, 0},
        {"negative totals round half away from zero", {row("街路", -0.25), row("街路", -0.2)}, 1, {-0.5, 0, 0, 0, 0, 0}, 99.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GridTotals t = SumGridRows(c.rows, c.price);
        for (int g = 0; g < kCardGroupCount; ++g) EXPECT_DOUBLE_EQ(t.groups[g], c.groups[g]) << kGroupNames[g];
        EXPECT_DOUBLE_EQ(t.product, c.product);
        EXPECT_EQ(t.zeroFactor, c.price != 0 && c.product == 0);
    }
}

TEST(FactorGrid, ImportedRows) {
    std::vector<HoseiRow> rows = {row("街路", 2), row("自然", 5), row("画地", -3, kOrientationCode),
                                  row("画地", 0, kOrientationCode), row("宅地化", -1), row("画地", -4)};
    rows[2].item = "方位";
    HoseiTotals totals;
    // Without the flag every row counts, and the product multiplies all eight groups, 自然 and 宅地化
    // included; the card's own grid counts six.
    std::vector<HoseiRow> copy = rows;
    const double all = SumHoseiByJouken(copy, 6, false, totals);
    EXPECT_DOUBLE_EQ(totals.groups[Street], 2.0);
    EXPECT_DOUBLE_EQ(totals.groups[Natural], 5.0);
    EXPECT_DOUBLE_EQ(totals.groups[Residential], -1.0);
    EXPECT_DOUBLE_EQ(totals.groups[Site], -6.9);  // 0.97 × 0.96 = 0.9312
    EXPECT_DOUBLE_EQ(all, 98.7);                  // 100 × 1.02 × 1.05 × 0.931 × 0.99 = 98.713
    EXPECT_DOUBLE_EQ(totals.product, all);
    EXPECT_DOUBLE_EQ(SumGridRows(rows, 1).product, 95.0);  // 100 × 1.02 × 0.931
    EXPECT_EQ(copy[2].item, "方位");

    // With the flag the orientation row with a percentage is emptied and left out; the one at 0 stays.
    const double without = SumHoseiByJouken(rows, 6, true, totals);
    EXPECT_DOUBLE_EQ(totals.groups[Site], -4.0);
    EXPECT_DOUBLE_EQ(without, 101.8);  // 100 × 1.02 × 0.96 × 1.05 × 0.99 = 101.788
    EXPECT_EQ(rows[2].condition, "");
    EXPECT_EQ(rows[2].item, "");
    EXPECT_EQ(rows[2].code, 0);
    EXPECT_EQ(rows[2].percent, 0);
    EXPECT_EQ(rows[3].code, kOrientationCode);

    // A single 自然 row changes nothing on a card, but is the imported rows' whole factor; a 画地 row of
    // -100 counts as none there too.
    struct Imported {
        std::vector<HoseiRow> rows;
        double site, product;
    } imported[] = {
        {{row("自然", 5)}, 0, 105.0},
        {{row("宅地化", -2)}, 0, 98.0},
        {{row("画地", -100)}, 0, 100.0},
        {{row("画地", -100), row("画地", -5)}, -5.0, 95.0},
    };
    for (Imported& c : imported) {
        const int n = static_cast<int>(c.rows.size());
        EXPECT_DOUBLE_EQ(SumHoseiByJouken(c.rows, n, false, totals), c.product);
        EXPECT_DOUBLE_EQ(totals.groups[Site], c.site);
        EXPECT_DOUBLE_EQ(SumHoseiTotal(c.rows, n, false), c.product);
    }
    EXPECT_DOUBLE_EQ(SumGridRows({row("自然", 5)}, 1).product, 100.0);

    // SumHoseiTotal skips the row but leaves the array alone; only rows 1..count count.
    std::vector<HoseiRow> again = {row("画地", -3, kOrientationCode), row("街路", 10)};
    EXPECT_DOUBLE_EQ(SumHoseiTotal(again, 2, true), 110.0);
    EXPECT_EQ(again[0].code, kOrientationCode);
    EXPECT_DOUBLE_EQ(SumHoseiTotal(again, 1, false), 97.0);
    EXPECT_DOUBLE_EQ(SumHoseiTotal(again, 9, false), SumHoseiTotal(again, 2, false));
}

TEST(UnitPrices, Settings) {
    struct Case {
        double amount, area;
        int setting;
        std::optional<double> unit;
    } cases[] = {
        {123456789, 1000, 1, 123000}, {123456789, 1000, 2, 123000}, {123456789, 1000, 3, 123457},
        {123456789, 1000, 4, 123456}, {123456789, 1000, 0, std::nullopt}, {123456789, 1000, 7, std::nullopt},
        {123456789, 0, 1, 0.0},       {123456789, 0, 0, std::nullopt},   {12345678, 100, 1, 123000},
        {12355678, 100, 1, 124000},   {12355678, 100, 2, 123000},        {999, 1, 1, 999},
        {0, 250, 3, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.amount) + "/" + std::to_string(c.area) + " #" + std::to_string(c.setting));
        EXPECT_EQ(UnitPrice(c.amount, c.area, c.setting), c.unit);
    }
}

TEST(CardArithmetic, PriceLevels) {
    struct Case {
        double route, factor, rate, estimate;
        double level, ratio;
    } cases[] = {
        {100000, 1.0, 0, 107937, 100000, 1.08},   // no time rate: route × factor unchanged
        {100000, 1.0, 103.5, 107937, 103500, 1.04},
        {85000, 0.95, 101.2, 90000, 81719, 1.10},  // 81,719.0 and 1.1013
        {100000, 0, 103.5, 107937, 0, 0},          // empty factor: no level, no ratio
        {0, 1, 100, 50000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.route));
        CardValues v;
        v.adjustedUnitPrice = c.estimate;
        v.landLevel = {c.route, c.factor, c.rate};
        v.leaseLevel = {c.route, c.factor, c.rate};
        SupplementValues s;
        s.leaseUnit = c.estimate;
        RecalculateCard(v, &s, CardRules::General());
        EXPECT_EQ(v.estimate, c.estimate);
        EXPECT_DOUBLE_EQ(v.landLevel.level, c.level);
        EXPECT_DOUBLE_EQ(v.landLevel.ratio, c.ratio);
        EXPECT_DOUBLE_EQ(v.leaseLevel.level, c.level);
        EXPECT_DOUBLE_EQ(v.leaseLevel.ratio, c.ratio);
    }
}

TEST(CardArithmetic, LeaseholdChainWithSupplement) {
    CardValues v;
    v.area = 200;
    v.landPrice = 40000000;
    v.buildingPrice = 5000000;
    v.circumstanceKind = "買進み";
    v.circumstanceSize = 5;
    v.leaseTime = 101;
    v.leaseIndividual = 98;
    v.buildEra = "平成";
    v.buildYear = 10;
    v.buildMonth = 4;
    SupplementValues s;
    s.leaseThousands = 24000;  // 24,000千円 on 200 ㎡: 120,000 円/㎡
    s.landThousands = 40000;
    s.conditions[0] = 3;
    s.conditions[5] = -1.5;
    RecalculateCard(v, &s, CardRules::General());
    EXPECT_EQ(s.area, 200);
    EXPECT_EQ(v.siteArea, 200);
    EXPECT_EQ(s.totalThousands, 45000);
    EXPECT_EQ(s.totalUnit, 225000);
    EXPECT_EQ(s.leaseUnit, 120000);
    EXPECT_EQ(s.landUnit, 200000);
    EXPECT_EQ(s.circumstanceKind, "買進み");
    EXPECT_EQ(s.circumstanceSize, 5);
    EXPECT_EQ(s.buildEra, "平成");  // the card's construction date wins once it has one
    EXPECT_EQ(s.buildYear, 10);
    EXPECT_DOUBLE_EQ(s.conditionSum, 1.5);
    EXPECT_EQ(v.leasePrice, 120000);
    EXPECT_DOUBLE_EQ(v.leaseCircumstance, 105.0);
    EXPECT_DOUBLE_EQ(v.leaseConditions, 101.5);
    // 120,000 × 100/105 × 1.01 × 100/98 × 100/101.5 = 116,043.6
    EXPECT_EQ(v.leaseEstimate, 116044);

    // With its area at 0 the supplement keeps its unit prices; the card carries them on.
    v.area = 0;
    s.leaseThousands = 99999;
    RecalculateCard(v, &s, CardRules::General());
    EXPECT_EQ(s.leaseUnit, 120000);
    EXPECT_EQ(v.leasePrice, 120000);
}

TEST(CardArithmetic, ConstructionDateFromTheSupplementUntilTheCardHasOne) {
    CardValues v;
    SupplementValues s;
    s.buildEra = "昭和";
    s.buildYear = 60;
    s.buildMonth = 3;
    RecalculateCard(v, &s, CardRules::General());
    EXPECT_EQ(v.buildEra, "昭和");
    EXPECT_EQ(v.buildYear, 60);
    EXPECT_EQ(v.buildMonth, 3);
}

TEST(CardArithmetic, GolfCourseCard) {
    CardValues v;
    v.adjustedUnitPrice = 3000;
    v.circumstanceKind = "売急ぎ";
    v.circumstanceSize = 20;
    v.circumstanceDirection = "高い";
    v.leaseTime = 0;
    v.landLevel = {2500, 1, 0};
    RecalculateCard(v, nullptr, CardRules::GolfCourse());
    EXPECT_EQ(v.circumstanceDirection, "低い");  // the kind writes the direction on this card
    EXPECT_EQ(v.estimate, 3750);
    EXPECT_EQ(v.leaseTime, 0);  // no leasehold chain
    EXPECT_EQ(v.landLevel.ratio, 1.5);
}

}  // namespace
