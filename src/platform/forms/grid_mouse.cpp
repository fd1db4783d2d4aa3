// Where the pointer is on a grid, for the mouse events of screens that tick rows by mouse.
#include "platform/forms/grid.h"

namespace forms {

namespace {
// The units of GetCellPos (a test holds the two in step).
constexpr double kMouseTwipsPerWidthUnit = 120;
constexpr double kMouseTwipsPerPoint = 20;
}  // namespace

bool Grid::GetCellFromScreenCoord(int& col, int& row, int x, int y) const {
    col = row = -1;
    if (x < 0 || y < 0) return false;
    int edge = 0;
    for (int c = DisplayRowHeaders() ? 0 : 1; c <= MaxCols(); ++c) {
        if (colHidden(c)) continue;
        edge += static_cast<int>(ColWidth(c) * kMouseTwipsPerWidthUnit);
        if (x < edge) {
            col = c;
            break;
        }
    }
    edge = 0;
    for (int r = DisplayColHeaders() ? 0 : 1; r <= MaxRows(); ++r) {
        if (rowHidden(r)) continue;
        edge += static_cast<int>(RowHeight(r) * kMouseTwipsPerPoint);
        if (y < edge) {
            row = r;
            break;
        }
    }
    return true;
}

}  // namespace forms
