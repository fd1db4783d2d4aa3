/*
 * Sets up and wires the boxes above a worksheet grid and carries out its row and paste edits. The
 * wired handlers hold references to the boxes and to the picker's pointer, so these must live as
 * long as the handlers can run.
 */
#include "opinion/worksheet_frame.h"

#include <algorithm>
#include <string>

#include "masters/lookups.h"
#include "masters/ui/frmListBox.h"
#include "platform/forms/backend.h"
#include "platform/forms/controls.h"
#include "platform/forms/grid.h"

namespace opinion {

void SetUpHeadBoxes(forms::TextBox& office, forms::NumberBox& rows) {
    office.setMaxLength(20, forms::LengthUnit::Bytes);
    office.setSize(2400, 0);
    rows.setFormat("####");
    rows.setRange(0, 9999);
    rows.setSize(800, 0);
}

void WireHeadBoxes(forms::TextBox& office, forms::NumberBox& rows, forms::Button& addRows, forms::Grid& grid,
                   const std::unique_ptr<masters::ui::frmListBox>& picker) {
    // The pointer itself is captured by reference, so a pick list created or closed after the
    // wiring is noticed at the double-click.
    office.onDblClick = [&office, &picker] {
        KELMAR::RegisterMasterText(109, office.text());
        if (picker) picker->GET_MST(109);
    };
    // From the office on to the row count beside it (straight into the grid, Enter never came to
    // the count), from the count to its button.
    office.onKeyPress = [&rows](int& key) {
        if (key != 13) return;
        key = 0;
        rows.setFocus();
    };
    rows.onKeyPress = [&addRows](int& key) {
        if (key != 13) return;
        key = 0;
        addRows.setFocus();
    };
}

void InsertRowAtActive(forms::Grid& g, forms::NumberBox& rows) {
    const int r = std::max(1, g.ActiveRow());
    // Grown before the insert, so the last row has somewhere to move: inserting at 4 of 10 rows
    // turns 4-10 into 5-11.
    g.setMaxRows(g.MaxRows() + 1);
    rows.setValue(g.MaxRows());
    g.setRow(r);
    g.Action(forms::ActionInsertRow);
}

void DeleteActiveRow(forms::Grid& g) {
    g.setRow(g.ActiveRow());
    g.Action(forms::ActionDeleteRow);
}

void PasteIntoBlock(forms::Grid& g, int c1, int r1, int c2, int r2, const std::function<void(int col, int row)>& changed) {
    const std::string clip = forms::ui().clipboardText();
    for (int r = r1; r <= r2; ++r) {
        g.pasteText(c1, r, c2, r, clip);
        // Called once the row is fully pasted, while the rows below still hold their old contents.
        for (int col = c1; col <= c2; ++col) changed(col, r);
    }
}

}  // namespace opinion
