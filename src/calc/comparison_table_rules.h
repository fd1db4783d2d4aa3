// Rules of the comparison tables (比準表) that the editor, its graph and print, the table lookups of
// the regional-factor input and the expert-opinion worksheet share, as pure functions over plain
// values. The screens are built on them; each rule is stated once here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace calc {

// One stored matrix cell of a table (格差テーブル).
struct HjnCell {
    double rowNumber = 0;      // 行番号: the base land's grade
    double columnNumber = 0;   // 列番号: the editor column (grade + 2)
    std::string rowTitle;      // 行タイトル
    std::string columnTitle;   // 列タイトル
    double rate = 0;           // 格差率
};

// The cell of a numeric table (数値(未満): every title is the exclusive upper bound of its grade) for a
// base land of value x and a target of value y: among the cells whose numeric row title (the leading
// number of the text) is above x and whose numeric column title is above y, the one with the smallest
// row title, then the smallest column title; equal titles go by 行番号, then 列番号. Titles need not
// ascend with the grade numbers. Nothing when no cell qualifies. The editor's cell finder and the
// differential lookup both take their cell from here.
std::optional<std::size_t> FindNumericCell(const std::vector<HjnCell>& cells, double x, double y);

// The step graph of a numeric table: the points of titles t(1..c) and differentials g(1..c), where
// each step runs ||t(i)| - |t(i+1)|| to the right and ||g(i)| - |g(i+1)|| upward. The steps are scaled
// by their own sums, so the last point lands on the right and top edges of the area and no point leaves
// it, whatever order the titles come in. With fewer than two points, or no horizontal or no vertical
// spread (every step 0 wide or 0 high), there is no graph: the answer is empty, and the window and the
// print show none.
struct GraphArea {
    double left = 0;
    double bottom = 0;   // y grows downward: the graph rises from here
    double width = 0;
    double height = 0;
};
struct GraphPoint {
    double x = 0;
    double y = 0;
};
std::vector<GraphPoint> StepGraphPoints(const std::vector<double>& titles, const std::vector<double>& differentials,
                                        const GraphArea& area);

// The editor grid's texts: cells[row][column], row 1 .. rows, column 1 .. columns (index 0 unused).
// Column 1 holds the titles, column 2 the grades' differentials, column k + 2 the matrix column of
// grade k.
using GradeGrid = std::vector<std::vector<std::string>>;
GradeGrid MakeGradeGrid(int rows, int columns);
// The last row and the last column holding any text (0 for none).
int LastDataRow(const GradeGrid& grid);
int LastDataColumn(const GradeGrid& grid);

// Inserts an empty grade at row r (r < 1: nothing): rows r .. N move down one, matrix columns r + 2 ..
// move right one, so the matrix stays square. The moved numeric cells arrive as numbers (an empty one
// as "0"); the new grade's row and its matrix column are left empty, to be filled in. What would move
// beyond the grid's last row or column falls off.
void InsertGradeRow(GradeGrid& grid, int r);

}  // namespace calc
