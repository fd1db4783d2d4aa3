// Spreadsheet output (MduOutput): the report items of a print screen written into a copy of a
// distributed workbook instead of a page. The mapping file says which cell (address or name) or
// which check box of which sheet holds an item: section = sheet name, key = item name. The same
// calls fall back to the report page when the screen prints, so one routine fills both.
//
// Workbooks are .xlsx packages filled by platform/xlsx; .xls workbooks cannot be filled here (see
// README.md). Unlike the original, a write that fails is reported: the calls answer false and the
// failure is kept in FailedWrites() for the print screen to show.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "output/print_engine.h"
#include "platform/dao/variant.h"

namespace xlsx {
class Workbook;
}

namespace MduOutput {

// 1 "【参考版】計算式入り" (HyokaExcel_H31.ini), 2 "【正式版】計算式無し" (HyokaExcel_H31ALL.ini).
struct OutputGlobals {
    int ExcelOutputKind = 0;
    std::vector<std::string> FailedWrites;  // one message per failed item, since the last ClearFailedWrites
};
OutputGlobals& outputGlobals();
void ClearFailedWrites();
const std::vector<std::string>& FailedWrites();

using Workbook = std::unique_ptr<xlsx::Workbook>;
struct Worksheet {
    xlsx::Workbook* book = nullptr;
    std::string name;
    explicit operator bool() const { return book != nullptr; }
};

// The mapping file that ExcelOutputKind selects, in the program folder.
std::string MappingFilePath();

// Opens the workbook. A non-empty password asks for an encrypted workbook, which cannot be read
// here: false. On any failure the workbook is cleared and the answer is false.
bool OpenExcelWorkbook(Workbook& workbook, const std::string& path, const std::string& password);
bool GetWorksheet(const Workbook& workbook, Worksheet& sheet, const std::string& sheetName);
// Saves to path; a path ending ".xls" gets ".xlsx" (the file holds Office Open XML, see
// SavedWorkbookPath). A password would need encryption, which is not available: false, nothing written.
bool SaveWorkbookAs(const Workbook& workbook, const std::string& path, const std::string& password);
std::string SavedWorkbookPath(const std::string& path);

// Mode -1 writes to the sheet through the mapping; any other mode fills the page item. Both empty:
// nothing. An item the mapping does not list: nothing, true. False when a mapped write failed.
bool PutOutputValue(MduPrint_V7::Page* page, const Worksheet* sheet, int mode, const std::string& itemName,
                    const dao::Variant& value);
// Mode -1 sets the mapped check box (on = -1: 1, else -4146); any other mode ticks the page item
// whatever `on` is.
bool PutOutputCheck(MduPrint_V7::Page* page, const Worksheet* sheet, int mode, const std::string& itemName, int on);

std::string GetMappedCellValue(const Worksheet* sheet, const std::string& itemName);
bool GetMappedCheckBox(const Worksheet* sheet, const std::string& itemName);

// Folder and file choosers with this module's default titles; empty when cancelled.
std::string BrowseForFolder(const void* owner, const std::string& initialFolder, const std::string& title);
std::string OpenFileDialog(const void* owner, const std::string& filter, const std::string& initialFolder,
                           const std::string& title);
// The path up to and including its last separator ("\" or "/"); empty when it has none.
std::string FolderOfPath(const std::string& path);

}  // namespace MduOutput
