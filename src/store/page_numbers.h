// Printed page numbers kept with the valuation file ("SO_Page.MDB"): one row per standard land and
// report form, read from and written into the print window's page-number grid.
#pragma once

#include <string>

namespace forms { class Grid; }

namespace SOU_SOUZO {

// The print window's page-number grid `vaSpread2`: data rows 1..MaxRows are lands (標準地番号 in
// column 4), columns 7..MaxCols are report forms (form name in row 0), cells hold the page number as text.
inline constexpr int PageNumberLandColumn = 4;
inline constexpr int PageNumberFirstFormColumn = 7;

// Path of the open file's "SO_Page.MDB".
std::string PageNumberPath();

// Creates an empty "SO_Page.MDB" at the path, protected with the database password.
void CreatePageNumberDatabase(const std::string& path);

// Stores every page-number cell (blank as 0) in one transaction and shows "頁番号を保存しました。".
void SavePrintPageNumbers(const forms::Grid& grid);

// Replaces the page-number cells by the stored numbers (0 leaves a cell blank). Without a stored file
// it creates an empty one, warns "保存している頁番号はありません！" and leaves the grid as it was;
// returns false then.
bool LoadPrintPageNumber(forms::Grid& grid);

// Blanks the page-number block (columns 7.., rows 1..), as the clear button does.
void ClearPrintPageNumbers(forms::Grid& grid);

}  // namespace SOU_SOUZO
