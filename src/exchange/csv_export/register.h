// The CSV exports as the file list and the main menu open them.
#pragma once

#include <string>

namespace exchange::csv {

// "CSV出力" of the file list: the title-items export for the rows of the text (the current row).
void OpenTitleCsvExport(const std::string& rows);
// "QvMap情報出力" of the file list.
void OpenMapCsvExport(const std::string& rows);
// "Ｖ－ＬＯＴ　ＣＳＶ出力" of the main menu, on the open valuation file.
void OpenVlotCsvExport();

}  // namespace exchange::csv
