/*
 * Works on plain vectors, with no window or database behind it. One part picks a matrix cell for
 * two numeric values, one scales titles and differentials into graph points, and the rest build,
 * measure and widen a text grid counted from 1. InsertGradeRow measures the filled area with
 * LastDataRow and LastDataColumn before it moves anything, so the grid's vectors keep their size
 * throughout.
 */
#include "calc/comparison_table_rules.h"

#include <cmath>
#include <tuple>

#include "core/base/settings.h"

namespace calc {

// The bounds are exclusive: with row titles 100 and 200, x = 100 skips the first and takes the 200
// row.
std::optional<std::size_t> FindNumericCell(const std::vector<HjnCell>& cells, double x, double y) {
    std::optional<std::size_t> best;
    auto key = [&](std::size_t i) {
        const HjnCell& c = cells[i];
        return std::make_tuple(QvGlobal::LeadingNumber(c.rowTitle), QvGlobal::LeadingNumber(c.columnTitle), c.rowNumber,
                               c.columnNumber);
    };
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (QvGlobal::LeadingNumber(cells[i].rowTitle) <= x || QvGlobal::LeadingNumber(cells[i].columnTitle) <= y)
            continue;
        // The strict comparison keeps the earlier cell when all four parts of the key are equal.
        if (!best || key(i) < key(*best)) best = i;
    }
    return best;
}

std::vector<GraphPoint> StepGraphPoints(const std::vector<double>& titles, const std::vector<double>& differentials,
                                        const GraphArea& area) {
    const std::size_t c = std::min(titles.size(), differentials.size());
    if (c < 2) return {};
    double across = 0, up = 0;
    for (std::size_t i = 0; i + 1 < c; ++i) {
        across += std::fabs(std::fabs(titles[i]) - std::fabs(titles[i + 1]));
        up += std::fabs(std::fabs(differentials[i]) - std::fabs(differentials[i + 1]));
    }
    // Written as !(a > 0) so that a NaN sum also ends here; it would slip through a test for a <=
    // 0.
    if (!(across > 0) || !(up > 0) || !std::isfinite(across) || !std::isfinite(up)) return {};
    // Titles 10, 20, 40 on a width of 300 give across = 30 and o = 10, so the steps are 100 and
    // 200 wide.
    const double o = area.width / across, m = area.height / up;
    std::vector<GraphPoint> points{{area.left, area.bottom}};
    for (std::size_t i = 0; i + 1 < c; ++i) {
        // The new point is computed in full before push_back may move the storage; last must not
        // be used after it.
        const GraphPoint& last = points.back();
        points.push_back({last.x + o * std::fabs(std::fabs(titles[i]) - std::fabs(titles[i + 1])),
                          last.y - m * std::fabs(std::fabs(differentials[i]) - std::fabs(differentials[i + 1]))});
    }
    return points;
}

GradeGrid MakeGradeGrid(int rows, int columns) {
    return GradeGrid(static_cast<std::size_t>(rows) + 1, std::vector<std::string>(static_cast<std::size_t>(columns) + 1));
}

int LastDataRow(const GradeGrid& grid) {
    for (int r = static_cast<int>(grid.size()) - 1; r >= 1; --r)
        for (std::size_t c = 1; c < grid[r].size(); ++c)
            if (!grid[r][c].empty()) return r;
    return 0;
}

int LastDataColumn(const GradeGrid& grid) {
    int last = 0;
    for (std::size_t r = 1; r < grid.size(); ++r)
        for (int c = static_cast<int>(grid[r].size()) - 1; c > last; --c)
            if (!grid[r][c].empty()) {
                last = c;
                break;
            }
    return last;
}

namespace {

// A cell copied "as a number": an empty one arrives as 0.
std::string asNumberHjn(const std::string& text) { return text.empty() ? "0" : text; }

}  // namespace

void InsertGradeRow(GradeGrid& grid, int r) {
    const int rows = static_cast<int>(grid.size()) - 1;
    if (r < 1 || r > rows || grid.empty()) return;
    const int columns = static_cast<int>(grid[1].size()) - 1;
    const int n = LastDataRow(grid), last = LastDataColumn(grid);
    auto at = [&](int row, int column) -> std::string& { return grid[row][column]; };
    // Rows r .. n down one (column 1 as text, the others as numbers).
    for (int i = n; i >= r; --i) {
        if (i + 1 > rows) continue;
        for (int c = 1; c <= last; ++c) at(i + 1, c) = c == 1 ? at(i, c) : asNumberHjn(at(i, c));
    }
    // Matrix columns r + 2 .. last right one, over every row but the new grade's.
    for (int c = last; c >= r + 2; --c) {
        if (c + 1 > columns) continue;
        for (int i = 1; i <= std::min(n + 1, rows); ++i)
            if (i != r) at(i, c + 1) = asNumberHjn(at(i, c));
    }
    for (int c = 1; c <= last + 1 && c <= columns; ++c) at(r, c).clear();
    if (r + 2 <= columns)
        for (int i = 1; i <= std::min(n + 1, rows); ++i) at(i, r + 2).clear();
}

}  // namespace calc
