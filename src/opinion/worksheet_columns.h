// The 74 columns of the expert-opinion worksheet's grid: titles, cell types, limits, widths and
// colours as the worksheet is designed, and the helpers that read its cells the same way everywhere.
#pragma once

#include <string>

namespace forms {
class Grid;
}

namespace opinion {

// Colours (&HBBGGRR).
inline constexpr long kRed = 0x0000FF;
inline constexpr long kBlue = 0xFF0000;
inline constexpr long kBlack = 0;
inline constexpr long kWhite = 0xFFFFFF;
inline constexpr long kCurrentRow = 0x80C0FF;
inline constexpr long kPaleYellow = 0xB3FFFF;
inline constexpr long kLightGreen = 0xDDFFDD;
inline constexpr long kLightBlue = 0xFFE1E1;
inline constexpr long kDisagree = 0x80FF80;

// Sets every column of the worksheet grid (which has kCols columns) as designed.
void SetupWorksheetColumns(forms::Grid& grid);
const std::string& ColumnTitle(int col);
// The title without its unit, as a message names the column.
std::string ColumnCaption(int col);
// A cell a figure is typed in (not a tick or a choice).
bool IsFigureCell(const forms::Grid& grid, int col, int row);
// Whether a cell keeps its value in SS実数テーブル (float, integer and check-box cells).
bool IsNumberCell(const forms::Grid& grid, int col, int row);
// A number as the worksheet writes it into a cell (shortest plain form).
std::string NumberText(double v);
// The number a numeric cell of `places` decimals holds after NumberText(v) is written into it (the
// grid rounds half away from zero and the cell is read back), worked out without the text; false
// where the ten significant digits of NumberText could round otherwise than v itself (the caller
// then writes the text).
bool FastStoredNumber(double v, int places, double& out);
// Characters of a UTF-8 text.
long CharCount(const std::string& text);

}  // namespace opinion
