// The shared rules of the comparison tables: the cell of a numeric table, the step graph's points,
// the insertion of a grade and the months of a rate period inside the case period.
#include <gtest/gtest.h>

#include "calc/KAN_HENDO.h"
#include "calc/comparison_table_rules.h"

using namespace calc;

namespace {

// A square numeric table whose cell (k, j) holds 10 k + j, titled as given in grade order.
std::vector<HjnCell> numericTable(const std::vector<std::string>& titles) {
    std::vector<HjnCell> cells;
    for (std::size_t k = 1; k <= titles.size(); ++k)
        for (std::size_t j = 1; j <= titles.size(); ++j)
            cells.push_back({double(k), double(j + 2), titles[k - 1], titles[j - 1], double(10 * k + j)});
    return cells;
}

double rateAt(const std::vector<HjnCell>& cells, double x, double y) {
    const auto i = FindNumericCell(cells, x, y);
    return i ? cells[*i].rate : -1;
}

}  // namespace

// A value falls into the grade with the smallest title above it, whatever order the grades stand in.
TEST(ComparisonTableRules, NumericCellTakesTheSmallestTitlesAboveTheValues) {
    const auto ascending = numericTable({"30", "45", "60"});
    EXPECT_EQ(rateAt(ascending, 45, 10), 31);   // a title is an exclusive bound: 45 falls into "60"
    EXPECT_EQ(rateAt(ascending, 29.9, 59), 13);
    EXPECT_EQ(rateAt(ascending, 60, 10), -1);   // at or above the largest title: no cell
    const auto unordered = numericTable({"60", "30", "45"});
    EXPECT_EQ(rateAt(unordered, 10, 10), 22);   // "30" is grade 2, not the first grade in key order
    EXPECT_EQ(rateAt(unordered, 40, 50), 31);   // "45" is grade 3, "60" grade 1
    const auto withText = numericTable({"100ｍ", " 50", "x"});
    EXPECT_EQ(rateAt(withText, 20, 60), 21);    // titles read by their leading number; "x" is 0
}

TEST(ComparisonTableRules, StepGraphKeepsEveryPointInsideTheArea) {
    const GraphArea window{1500, 10500, 19500, 10000};
    // Rising titles: the polyline of the pairs, from the origin to the far corner.
    auto p = StepGraphPoints({10, 20, 30}, {0, 2, 4}, window);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_DOUBLE_EQ(p[1].x, 11250);
    EXPECT_DOUBLE_EQ(p[1].y, 5500);
    EXPECT_DOUBLE_EQ(p[2].x, 21000);
    EXPECT_DOUBLE_EQ(p[2].y, 500);
    p = StepGraphPoints({10, 20, 30, 40}, {0, 2, 4, 6}, window);
    EXPECT_DOUBLE_EQ(p[1].x, 8000);
    EXPECT_NEAR(p[1].y, 10500 - 3333.33, 0.01);
    // Titles that do not ascend: the steps still add up to the width, not beyond it.
    for (const auto& [titles, differentials] :
         std::vector<std::pair<std::vector<double>, std::vector<double>>>{{{10, 30, 20, 40}, {0, 5, 3, 8}},
                                                                         {{-10, 20, 5}, {-4, 2, -6}}}) {
        p = StepGraphPoints(titles, differentials, window);
        ASSERT_EQ(p.size(), titles.size());
        for (const GraphPoint& q : p) {
            EXPECT_GE(q.x, 1500);
            EXPECT_LE(q.x, 21000 + 1e-9);
            EXPECT_LE(q.y, 10500);
            EXPECT_GE(q.y, 500 - 1e-9);
        }
        EXPECT_NEAR(p.back().x, 21000, 1e-9);
    }
    // A zero-width step draws a vertical segment; no spread at all, or one point, is no graph.
    p = StepGraphPoints({10, 20, 20}, {0, 2, 4}, window);
    EXPECT_DOUBLE_EQ(p[2].x, p[1].x);
    EXPECT_TRUE(StepGraphPoints({20, 20, -20}, {0, 2, 4}, window).empty());
    EXPECT_TRUE(StepGraphPoints({10, 20, 30}, {3, 3, -3}, window).empty());
    EXPECT_TRUE(StepGraphPoints({10}, {3}, window).empty());
}

TEST(ComparisonTableRules, InsertingAGradeLeavesItsRowAndColumnEmpty) {
    // Five grades with titles A-E, differentials 1-5 and a matrix with one empty cell (row 1, column 6).
    GradeGrid g = MakeGradeGrid(100, 102);
    const char* titles[] = {"A", "B", "C", "D", "E"};
    for (int k = 1; k <= 5; ++k) {
        g[k][1] = titles[k - 1];
        g[k][2] = std::to_string(k);
        for (int j = 1; j <= 5; ++j) g[k][j + 2] = std::to_string(10 * k + j);
    }
    g[1][6].clear();
    InsertGradeRow(g, 3);
    EXPECT_EQ(LastDataRow(g), 6);
    EXPECT_EQ(LastDataColumn(g), 8);
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(g[3][c], "") << "row 3, column " << c;
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(g[r][5], "") << "column 5, row " << r;
    EXPECT_EQ(g[4][1], "C");
    EXPECT_EQ(g[6][1], "E");
    EXPECT_EQ(g[6][8], "55");   // grade 5 against grade 5, both moved
    EXPECT_EQ(g[2][6], "23");   // grade 2 against grade 3, moved right
    EXPECT_EQ(g[1][7], "0");    // a moved empty cell arrives as a number
    EXPECT_EQ(g[5][4], "42");
    GradeGrid empty = MakeGradeGrid(5, 7);
    InsertGradeRow(empty, 0);
    EXPECT_EQ(LastDataRow(empty), 0);
}

// Months of a rate period inside the case period: the four overlaps, never below 0.
TEST(ComparisonTableRules, CaseMonthsOfARatePeriod) {
    struct Case { const char *s, *e, *t, *v; double months; };
    for (const Case& c : {Case{"2023/07/01", "2024/01/01", "2023/03/20", "2024/01/01", 6},
                          Case{"2023/01/01", "2023/07/01", "2023/03/20", "2024/01/01", 3},
                          Case{"2023/07/01", "2024/01/01", "2023/09/01", "2024/01/01", 4},
                          Case{"2023/01/01", "2023/07/01", "2023/09/01", "2024/01/01", 0},
                          Case{"2022/01/01", "2022/07/01", "2021/01/01", "2024/01/01", 6},
                          Case{"2023/01/01", "2023/07/01", "2023/03/01", "2023/05/01", 2},
                          // After a load with a valuation date before the table: row 1 runs backwards.
                          Case{"2023/07/01", "2020/01/01", "2019/01/01", "2020/01/01", 0},
                          Case{"2023/07/01", "2024/01/01", "", "2024/01/01", 0}})
        EXPECT_EQ(KAN_HENDO::CaseMonths(c.s, c.e, c.t, c.v), c.months) << c.s << "-" << c.e << " / " << c.t << "-" << c.v;
}
