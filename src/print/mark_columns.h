// The "mark / clear the selected columns" buttons of the print screens' land grids.
#pragma once

#include <algorithm>
#include <utility>

#include "platform/forms/grid.h"

namespace print {

// Over the grid's selected columns (or the active column when nothing is selected), kept within
// first … last: `on` marks each row's cell through mark(col, row), otherwise clears its check box.
template <class Mark>
void MarkSelectedColumns(forms::Grid& g, int first, int last, bool on, Mark mark) {
    const int rows = g.MaxRows();
    int c1 = g.SelBlockCol(), c2 = g.SelBlockCol2();
    if (!g.hasSelection() || c1 <= 0) c1 = c2 = g.ActiveCol();
    if (c2 < c1) std::swap(c1, c2);
    for (int c = std::max(c1, first); c <= std::min(c2, last); ++c)
        for (int y = 1; y <= rows; ++y) {
            if (on) mark(c, y);
            else if (g.cellType(c, y) == forms::CellTypeCheckBox) g.SetText(c, y, "0");
        }
}

}  // namespace print
