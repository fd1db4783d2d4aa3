// What the worksheet windows (SO_OPT_04, SO_OPT_08, SO_OPT_11) share around their grid: the head
// boxes above it, the tax office (署, master 109's pick list) and the row count (最大行) with its 行追加
// button; the row insert and delete of the older two; the paste of the clipboard into a block.
#pragma once

#include <functional>
#include <memory>

namespace forms {
class Button;
class Grid;
class NumberBox;
class TextBox;
}  // namespace forms
namespace masters::ui {
class frmListBox;
}

namespace opinion {

// Sizes and limits: the office 20 bytes, the row count 0-9999.
void SetUpHeadBoxes(forms::TextBox& office, forms::NumberBox& rows);
// A double-click registers the office's text in master 109 (and refreshes the open pick list);
// Enter goes from the office to the row count and from the row count to its button.
void WireHeadBoxes(forms::TextBox& office, forms::NumberBox& rows, forms::Button& addRows, forms::Grid& grid,
                   const std::unique_ptr<masters::ui::frmListBox>& picker);

// 行挿入: an empty row at the active one (row 1 when none), the row count box showing the new count;
// 行削除: the active row removed.
void InsertRowAtActive(forms::Grid& grid, forms::NumberBox& rows);
void DeleteActiveRow(forms::Grid& grid);

// The clipboard's text pasted into rows r1..r2 of columns c1..c2 (each row from the text's start),
// `changed` told of every cell of the block afterwards, row by row.
void PasteIntoBlock(forms::Grid& grid, int c1, int r1, int c2, int r2, const std::function<void(int col, int row)>& changed);

}  // namespace opinion
