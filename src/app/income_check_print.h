// The printed check list of the income-approach figures check: landscape A4, the print date and
// time at the top right, then a ruled table of the list's rows under its heading, with row numbers.
#pragma once

#include <string>
#include <vector>

namespace income_check {

// Prints through the print engine (1 preview, 2 PDF, else printer); answers the number of pages.
int PrintCheckList(const std::string& heading, const std::vector<std::string>& rows, int mode);

// Prints the picture of a window (a PNG of the given size in screen pixels) on landscape A4, 1 cm
// from the top and left edges, scaled down to fit within 1 cm of the other edges.
void PrintWindowPicture(const std::string& pngFile, int widthPixels, int heightPixels, int mode);
// The rows each page takes (the table's lines), for the layout above.
int CheckListRowsPerPage();

}  // namespace income_check
