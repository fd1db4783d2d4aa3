// The arithmetic of the regional-factor correction: combination of group differentials, the linear
// and matrix lookups of a comparison table, the totals and figures of a case on a factor grid, the
// group breakdown and the grid's place in the page database.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/correction/regional_correction.h"
#include "platform/dao/database.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/headless.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "core/base/settings.h"
#include "support/temp_dir.h"
#include "tables/hjn_store.h"

using namespace calc;

namespace {

T_sisan::HjnTable linearTable(std::vector<std::pair<std::string, double>> points, int digits = 2, int rounding = 3) {
    T_sisan::HjnTable t;
    t.category = 2;
    t.digits = digits;
    t.rounding = rounding;
    for (auto& [title, g] : points) {
        t.titles.push_back(title);
        t.differentials.push_back(g);
    }
    return t;
}

T_sisan::HjnTable matrixTable(int category, std::vector<std::string> titles) {
    T_sisan::HjnTable t;
    t.category = category;
    t.titles = titles;
    t.differentials.assign(titles.size(), 0);
    const int n = static_cast<int>(titles.size());
    t.matrixRows = n;
    t.matrixColumns = n + 2;
    t.rates.assign(static_cast<std::size_t>(n * n), std::nullopt);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) t.setRate(i, j, 10.0 * i + j);
    return t;
}

}  // namespace

TEST(RegionalCorrection, GroupsCombineByTheFileRule) {
    struct Case {
        std::vector<double> groups;
        const char* rule;
        double total;
    } cases[] = {
        {{-5.0, 3.0}, "和", 98},     {{-5.0, 3.0}, "積整", 98},  {{-5.0, 3.0}, "積小", 97.9},
        {{0, 0, 0}, "和", 100},      {{0, 0}, "積整", 100},       {{0, 0}, "積小", 100},
        {{2.25}, "和", 102.3},       {{2.25, 0}, "積小", 102.3},  {{-2.25}, "和", 97.7},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(CombineGroups(c.groups, c.rule), c.total) << c.rule << " " << c.groups[0];
    EXPECT_EQ(CombineRuleOf({1, 0, 0}), "和");
    EXPECT_EQ(CombineRuleOf({1, 1, 0}), "積整");
    EXPECT_EQ(CombineRuleOf({0, 1, 1}), "積小");  // the last match wins
    EXPECT_EQ(CombineRuleOf({0, 0, 0}), "和");
}

TEST(RegionalCorrection, LinearTablesInterpolateAndExtend) {
    const std::vector<std::pair<double, double>> p = {{4, 0}, {6, 3}, {8, 5}};
    EXPECT_DOUBLE_EQ(LinearAt(p, 5), 1.5);
    EXPECT_DOUBLE_EQ(LinearAt(p, 7), 4);
    EXPECT_DOUBLE_EQ(LinearAt(p, 6), 3);    // on a title: that point's differential
    EXPECT_DOUBLE_EQ(LinearAt(p, 10), 7);   // beyond the last: the last line extended
    EXPECT_DOUBLE_EQ(LinearAt(p, 2), 0);    // below the first: from the origin
    EXPECT_DOUBLE_EQ(LinearAt({{4, 2}}, 2), 1);
    EXPECT_DOUBLE_EQ(LinearAt({{4, 2}}, 8), 4);
    EXPECT_DOUBLE_EQ(LinearAt({}, 8), 0);
    EXPECT_DOUBLE_EQ(LinearAt({{4, 1}, {4, 2}}, 5), 0);  // two equal titles: no line

    const auto t = linearTable({{"4", 0}, {"6", 3}, {"8", 5}});  // one decimal, half up
    EXPECT_DOUBLE_EQ(TableDifferential(t, "リニア", "5", "7"), 2.5);   // 104 / 101.5 = 2.463…
    EXPECT_DOUBLE_EQ(TableDifferential(t, "リニア差", "5", "7"), 2.5);
    const auto twoDecimals = linearTable({{"4", 0}, {"6", 3}, {"8", 5}}, 3, 3);
    EXPECT_DOUBLE_EQ(TableDifferential(twoDecimals, "リニア", "5", "7"), 2.46);
    EXPECT_EQ(DifferentialText(TableDifferential(twoDecimals, "リニア", "5", "7")), "2.5");  // the cell shows one
    EXPECT_EQ(TableDifferential(linearTable({{"1", -100}, {"2", -100}}), "リニア", "1.5", "1"), 0);  // 100 + gs = 0
    EXPECT_EQ(TableDifferential(t, "その他", "5", "7"), 0);
    EXPECT_EQ(TableDifferential(t, "", "5", "7"), 0);
}

TEST(RegionalCorrection, MatrixTablesFindTheCell) {
    const auto words = matrixTable(1, {"優る", "普通", "劣る"});
    EXPECT_EQ(TableDifferential(words, "マトリクス", "普通", "劣る"), 23);
    EXPECT_EQ(TableDifferential(words, "マトリクス", "普通", "やや劣る"), 0);  // not a title
    EXPECT_EQ(TableDifferential(words, "マトリクス", "", "劣る"), 0);
    const auto numbers = matrixTable(2, {"100", "500", "1000"});
    EXPECT_EQ(TableDifferential(numbers, "マトリクス", "100", "999"), 23);   // a title falls into the next
    EXPECT_EQ(TableDifferential(numbers, "マトリクス", "50", "1000"), 0);    // at the largest title: none
    EXPECT_EQ(DifferentialText(0), "");
    EXPECT_EQ(DifferentialText(std::nan("")), "");
    EXPECT_EQ(DifferentialText(-3), "-3.0");
}

namespace {

// A residential factor grid and a summary grid on a bare form, as the window lays them out.
class CorrectionGrid : public ::testing::Test {
protected:
    void SetUp() override {
        const auto& rows = FactorRowsOf(1);
        g.setMaxCols(kFactorCols);
        g.setMaxRows(2 + static_cast<int>(rows.size()));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            g.SetText(1, 3 + int(i), rows[i].group);
            g.SetText(2, 3 + int(i), rows[i].item);
        }
        s.setMaxCols(kSumCols);
        s.setMaxRows(kCaseSlots);
    }
    forms::HeadlessUi ui;
    forms::Form form{"T"};
    forms::Grid s{form, "s"};
    forms::Grid g{form, "g"};
    RegionalCorrection rc{s, g};
};

}  // namespace

TEST_F(CorrectionGrid, ColumnFunctionsAndLayouts) {
    EXPECT_EQ(BLOCK_COL(2), 0);
    EXPECT_EQ(BLOCK_COL(3), 3);
    EXPECT_EQ(BLOCK_COL(6), 4);
    EXPECT_EQ(BLOCK_COL(24), 22);
    EXPECT_EQ(JIREI_ROW(21), 6);
    EXPECT_EQ(JIREI_COL(7), 22);
    struct Kind {
        int kind, last, traffic, environment, administrative;
    } kinds[] = {{1, 72, 30, 47, 61}, {2, 73, 29, 48, 62}, {3, 79, 33, 53, 68}};
    for (const auto& k : kinds) {
        const auto& rows = FactorRowsOf(k.kind);
        EXPECT_EQ(2 + int(rows.size()), k.last);
        EXPECT_EQ(rows[16 - 3].item, kSubtotalName);
        EXPECT_EQ(rows[k.traffic - 3].item, kSubtotalName);
        EXPECT_EQ(rows[k.environment - 3].item, kSubtotalName);
        EXPECT_EQ(rows[k.administrative - 3].item, kSubtotalName);
    }
    EXPECT_EQ(rc.SubtotalRow("環境"), 47);
}

TEST_F(CorrectionGrid, TotalsGiveTheCaseFigures) {
    s.SetText(kSumPrice, 1, "100000");
    s.SetText(kSumEstimated, 1, "100000");
    s.SetText(kSumRoadPrice, 1, "80000");
    g.SetText(5, 3, "-3.0");   // 街路: -3 - 2 = -5
    g.SetText(5, 4, "-2.0");
    g.SetText(5, 31, "3.0");   // 環境: +3
    rc.comparativePrice = 98000;
    rc.reportComparativePrice = 100000;
    struct Case {
        const char* rule;
        bool toYen;
        const char* total;
        const char* trial;
    } cases[] = {{"積整", false, "98", "102000"}, {"積小", true, "97.9", "102145"}, {"和", true, "98", "102041"}};
    for (const auto& c : cases) {
        rc.rule = c.rule;
        rc.roundToYen = c.toYen;
        rc.KEISAN_KAKUTEI(4);
        EXPECT_EQ(g.GetText(5, 16), "-5.0") << c.rule;
        EXPECT_EQ(g.GetText(5, 47), "3.0");
        EXPECT_EQ(g.GetText(5, 2), c.total);
        EXPECT_EQ(s.GetText(kSumRegional, 1), c.total);
        EXPECT_EQ(s.GetText(kSumTrial, 1), c.trial) << c.rule;
        EXPECT_EQ(s.GetText(kSumRoadRatio, 1), "80");
        EXPECT_EQ(s.GetText(kSumCheck, 1), "");
    }
    EXPECT_EQ(rc.trialAverage, 102041);
    // 目標地域 = 100000 / 98000, held as computed (the shortest text that reads back as the same
    // number); the environment target makes 街路 x 環境 meet it.
    EXPECT_EQ(s.GetText(kSumTarget, 1), "102.04081632653062");
    EXPECT_EQ(std::stod(s.GetText(kSumTarget, 1)), 100000.0 / 98000 * 100);
    EXPECT_EQ(g.GetText(4, 47), "目標= 7.4");  // (1.020408 / 0.95 - 1) x 100
    // A group of 2.25 shows 2.3.
    g.SetText(5, 3, "1.25");
    g.SetText(5, 4, "1.0");
    rc.KEISAN_HIJUN(4);
    rc.KEISAN_KAKUTEI(4);
    EXPECT_EQ(g.GetText(5, 16), "2.3");
    std::vector<std::string> names;
    std::vector<double> diffs;
    EXPECT_EQ(rc.GetJokenUtiwake(1, names, diffs), 5);
    EXPECT_EQ(names, (std::vector<std::string>{"街路", "交通接近", "環境", "行政", "その他"}));
    EXPECT_EQ(diffs, (std::vector<double>{2.3, 0, 3, 0, 0}));
}

TEST_F(CorrectionGrid, TheWeightedAverageTakesOnlyTheSeriesCaseRows) {
    // Case b 348,000 (its estimate, 地域格差 0), c 354,092, d 421,131; b, d and e weighted.
    s.SetText(kSumPrice, 2, "300000");
    s.SetText(kSumEstimated, 2, "348000");
    s.SetText(kSumTrial, 3, "354092");
    s.SetText(kSumTrial, 4, "421131");
    rc.emphasis = {false, true, false, true, true};
    struct Series {
        int caseRows;
        double weighted;
    } series[] = {{5, 384566}, {3, 348000}};  // the golf series holds cases a-c only
    for (const auto& c : series) {
        rc.caseRows = c.caseRows;
        rc.KEISAN_KAKUTEI(7);
        EXPECT_EQ(s.GetText(kSumTrial, 2), "348000");
        EXPECT_EQ(rc.emphasisAverage, c.weighted) << c.caseRows;
        EXPECT_EQ(rc.trialAverage, 374408) << "every non-zero trial price of rows 1-5";
    }
    // 目標地域 is the ratio as computed, never cut to one decimal.
    rc.comparativePrice = 247660;
    rc.KEISAN_KAKUTEI(7);
    EXPECT_EQ(s.GetText(kSumTarget, 2), "140.5152224824356");
    EXPECT_EQ(std::stod(s.GetText(kSumTarget, 2)), 348000.0 / 247660 * 100);
}

TEST_F(CorrectionGrid, EmptySlotsAndZeroDivisorsGiveNoInfinity) {
    rc.KEISAN_KAKUTEI(7);  // slot b: no price
    EXPECT_EQ(g.GetText(8, 2), "0");
    EXPECT_EQ(g.GetText(7, 2), "0");
    EXPECT_EQ(s.GetText(kSumTrial, 2), "0");
    EXPECT_EQ(s.GetText(kSumTarget, 2), "100");  // 比準価格 0
    EXPECT_EQ(g.GetText(7, 47), "");             // no target without an estimated price
    EXPECT_EQ(rc.trialAverage, 0);
    // A published point with 時点修正, 標準化補 and 地域格差 all 0: the factors are 1.
    s.SetText(kSumPrice, 6, "150000");
    rc.KEISAN_SO_07(6);
    EXPECT_EQ(s.GetText(kSumTrial, 6), "150000");
    s.SetText(kSumTime, 6, "102");
    s.SetText(kSumStandardise, 6, "98");
    s.SetText(kSumRegional, 6, "105");
    rc.KEISAN_SO_07(6);
    EXPECT_EQ(s.GetText(kSumTrial, 6), "149000");  // 150000 x 1.02 x 100/98 x 100/105 = 148688
    // Under 和, groups of -100 give a total of 0: the trial price keeps the estimate, not infinity.
    s.SetText(kSumPrice, 3, "50000");
    s.SetText(kSumEstimated, 3, "50000");
    g.SetText(11, 3, "-100");
    rc.rule = "和";
    rc.KEISAN_KAKUTEI(10);
    EXPECT_EQ(s.GetText(kSumRegional, 3), "0");
    EXPECT_EQ(g.GetText(11, 2), "100");
    EXPECT_EQ(s.GetText(kSumTrial, 3), "50000");
}

TEST_F(CorrectionGrid, TheGridIsRewrittenForItsOwnKindOnly) {
    testing_support::TempDir dir;
    const std::string path = dir.file("SO_03.MDB");
    dao::Database db = SOU_SOUZO::CreateSO03Database(path);
    // Another kind's row and another land's row stay.
    store::replaceGrid(db, "住-1", 2, 2, {{{2, 2, 3, 5}, 1.5}}, {});
    store::replaceGrid(db, "住-2", 2, 1, {{{2, 1, 3, 5}, 2.5}}, {});
    rc.landKind = 1;
    g.SetText(3, 3, "6");
    g.SetText(4, 3, "普通");
    g.SetText(5, 3, "-1.5");
    g.SetText(4, 2, "0");
    rc.SAVE_SS_SO_03(db, "住-1");
    rc.SAVE_SS_SO_03(db, "住-1");  // again: no duplicates, one transaction each
    auto count = [&](const std::string& sql, std::vector<dao::Variant> p) {
        auto rs = db.openRecordset(sql, p);
        return rs["n"].value().toDouble();
    };
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM SS実数テーブル WHERE 標準地番号 = ? AND SS番号 = 2", {std::string("住-1")}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM SS実数テーブル WHERE 標準地番号 = ?", {std::string("住-2")}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM SS文字テーブル WHERE 標準地番号 = ? AND 行番号 = 3", {std::string("住-1")}), 4);  // group, item, two contents

    forms::Grid other{form, "other"};
    other.setMaxCols(kFactorCols);
    other.setMaxRows(g.MaxRows());
    RegionalCorrection back{s, other};
    back.landKind = 1;
    back.LOAD_SS_SO_03(db, "住-1");
    EXPECT_EQ(other.GetText(3, 3), "6");
    EXPECT_EQ(other.GetText(4, 3), "普通");
    EXPECT_EQ(other.GetText(5, 3), "-1.5");
    EXPECT_EQ(other.GetText(6, 3), "");   // a zero stays empty
    EXPECT_EQ(other.GetText(4, 2), "");
}
