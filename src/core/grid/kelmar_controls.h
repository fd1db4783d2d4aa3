// KELMAR helpers for grids and controls: clipboard commands of the tool bars, keeping a
// focused field in view, read-only display, number spins, toggle-button colours, check-box
// columns and pictures, row counts, list selection by a byte prefix and the checks of the
// 【補正の内容】 grid.
#pragma once

#include <string>
#include <vector>

namespace forms {
class Button;
class Control;
class Form;
class Grid;
class ListControl;
class Panel;
class ScrollPanel;
}  // namespace forms

namespace KELMAR {

long CountVisibleRows(forms::Grid& grid);
void ToggleOtherDetailCell(forms::Grid& grid, long row);
void ShowCorrectionRowWarning(forms::Grid& grid, forms::Panel& panel);
void ShowOtherContentWarning(forms::Panel& panel, const std::string& content, const std::string& kind1,
                             const std::string& kind2, const std::string& kind3);
// The first problem of the 【補正の内容】 grid; empty when every row passes.
std::string CheckCorrectionRows(forms::Grid& grid);
void PaintToggleButton(forms::Button& button);
void PaintToggleButtons(const std::vector<forms::Button*>& buttons);
void SelectListByBytePrefix(forms::ListControl& list, const std::string& name, long byteLength);
void SetCheckColumn(forms::Grid& grid, int mode, long col);
long CountCheckedRows(forms::Grid& grid, long col);
void ApplyCheckPictures(forms::Grid& grid, bool perCell);
void SetScrollPosition(forms::ScrollPanel& panel, double vPosition, double hPosition);
// Clipboard commands ("ID_コピー", "ID_切り取り", "ID_貼り付け") on the active control; the
// caller's reference is set to null afterwards.
void CopySelection(forms::Control*& control);
void CutSelection(forms::Control*& control);
void PasteSelection(forms::Control*& control);
void SetControlReadOnly(forms::Control& control, bool readOnly);
// A key box of an adopted case that its case master (`master`, as the screen names it: "取引事例マスタ")
// no longer holds, deleted since its adoption: red, with a tooltip that says so. A box it marked goes
// back to the plain look once the case is there again or the key changes.
void ShowCaseGone(forms::Control& box, bool gone, const std::string& master);
void ScrollControlIntoView(forms::ScrollPanel& panel, forms::Control* control, long col, long row);
void DisableNumberSpins(forms::Form& form);
bool SetCheckPictures(forms::Grid& grid);
// A click on column 1 of a tick list: without Shift the row becomes the anchor; with Shift every row
// from the anchor down to the clicked one is ticked ("1"). A row above the anchor ticks nothing.
// Called from the grid's Click event: a check cell's own toggle, which follows it, ticks the clicked row.
void ShiftClickTicks(forms::Grid& grid, int& anchorRow, int col, int row);

// Trims half- and full-width blanks at both ends (a full-width blank counts as a blank in Japanese text).
std::string TrimBlanks(const std::string& text);

}  // namespace KELMAR
