// The land grids' "mark / clear the selected columns" buttons: which columns they touch and which cells
// a clear leaves alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "print/mark_columns.h"

namespace {

TEST(MarkSelectedColumns, SelectionOrActiveColumnKeptWithinTheMarkColumns) {
    struct Case {
        const char* what;
        int selCol, selCol2, active;
        std::vector<int> cols;
    };
    // The mark columns are 3 to 6 of 8, so a block from 1 to 9 is cut to 3, 4, 5, 6, while active
    // column 2 gives none.
    const Case cases[] = {
        {"block", 4, 5, 1, {4, 5}},
        {"reversed block", 5, 4, 1, {4, 5}},
        {"block past both ends", 1, 9, 1, {3, 4, 5, 6}},
        {"no selection: the active column", 0, 0, 5, {5}},
        {"active column outside", 0, 0, 2, {}},
    };
    for (const Case& c : cases) {
        forms::Form f("SO_PRN_TEST");
        forms::Grid g(f, "vaSpread1");
        g.setMaxCols(8);
        g.setMaxRows(2);
        // A selCol of 0 leaves the grid without a selection; the block cases keep active column 1,
        // outside the range, so their columns can come only from the selection.
        if (c.selCol) g.setSelection(c.selCol, 1, c.selCol2, 2);
        g.setActiveCell(c.active, 1);
        std::vector<int> cols;
        print::MarkSelectedColumns(g, 3, 6, true, [&](int col, int row) {
            // Counting row 1 alone lists a column once, though the grid has two rows.
            if (row == 1) cols.push_back(col);
        });
        EXPECT_EQ(cols, c.cols) << c.what;
    }
}

TEST(MarkSelectedColumns, ClearEmptiesOnlyCheckBoxes) {
    forms::Form f("SO_PRN_TEST");
    forms::Grid g(f, "vaSpread1");
    g.setMaxCols(4);
    g.setMaxRows(2);
    for (int y = 1; y <= 2; ++y) g.SetText(3, y, "1");
    // Only row 1 becomes a check box; row 2 holds the same "1" as plain content, which the clear
    // must keep.
    g.setCellProp(3, 1, forms::CellProp::CellType, static_cast<long>(forms::CellTypeCheckBox));
    g.setActiveCell(3, 1);
    bool marked = false;
    // With false the cells are cleared to "0" without calling the mark callback.
    print::MarkSelectedColumns(g, 1, 4, false, [&](int, int) { marked = true; });
    EXPECT_FALSE(marked);
    EXPECT_EQ(g.GetText(3, 1), "0");
    EXPECT_EQ(g.GetText(3, 2), "1");
}

}  // namespace
