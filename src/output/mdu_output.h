// Spreadsheet output (MduOutput): the report items of a print screen written into a copy of a
// distributed workbook instead of a page. The mapping file says which cell (address or name) or
// which check box of which sheet holds an item: section = sheet name, key = item name. The same
// calls fall back to the report page when the screen prints, so one routine fills both.
//
// Workbooks are filled by platform/xlsx: .xlsx packages directly, .xls and password-protected
// workbooks through the spreadsheet engine (platform/xlsx/office.h). A write that fails is never
// passed over in silence: the calls answer false and the failure is kept in FailedWrites() for the
// print screen to show; a workbook that cannot be opened or saved leaves its reason in WorkbookError.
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
    std::string WorkbookError;  // why the last OpenExcelWorkbook or SaveWorkbookAs failed (a wrong password ...)
};
OutputGlobals& outputGlobals();
void ClearFailedWrites();
const std::string& WorkbookError();
const std::vector<std::string>& FailedWrites();

using Workbook = std::unique_ptr<xlsx::Workbook>;
struct Worksheet {
    xlsx::Workbook* book = nullptr;
    std::string name;
    explicit operator bool() const { return book != nullptr; }
};

// The mapping file that ExcelOutputKind selects, in the program folder.
std::string MappingFilePath();

// Opens the workbook (.xlsx or .xls) with its password when it has one. A missing or wrong password,
// or any other failure: the workbook is cleared, the answer is false and WorkbookError says why.
bool OpenExcelWorkbook(Workbook& workbook, const std::string& path, const std::string& password);
bool GetWorksheet(const Workbook& workbook, Worksheet& sheet, const std::string& sheetName);
// Saves to path in the format its extension names (".xls" or ".xlsx"), protected by the password when
// one is given. When the password cannot be applied nothing is written: false, WorkbookError says why.
bool SaveWorkbookAs(const Workbook& workbook, const std::string& path, const std::string& password);
// The file a save to `path` writes: the path itself.
std::string SavedWorkbookPath(const std::string& path);

// Mode -1 writes to the sheet through the mapping; any other mode fills the page item. Both empty:
// nothing. An item the mapping does not list: nothing, true. False when a mapped write failed.
// An item the page's template lacks throws report::UnknownItemError.
bool PutOutputValue(MduPrint_V7::Page* page, const Worksheet* sheet, int mode, const std::string& itemName,
                    const dao::Variant& value);
// Mode -1 sets the mapped check box (on = -1: 1, else -4146); any other mode ticks the page item
// whatever `on` is.
bool PutOutputCheck(MduPrint_V7::Page* page, const Worksheet* sheet, int mode, const std::string& itemName, int on);

// The mapped cell's value as text (numbers in their shortest form, dates as yyyy/mm/dd); empty for an
// item the mapping lacks, an address of several cells or any failure. The mapped check box is on.
std::string GetMappedCellValue(const Worksheet* sheet, const std::string& itemName);
bool GetMappedCheckBox(const Worksheet* sheet, const std::string& itemName);

// Folder and file choosers with this module's default titles; empty when cancelled.
std::string BrowseForFolder(const void* owner, const std::string& initialFolder, const std::string& title);
std::string OpenFileDialog(const void* owner, const std::string& filter, const std::string& initialFolder,
                           const std::string& title);
// The path up to and including its last separator ("\" or "/"); empty when it has none.
std::string FolderOfPath(const std::string& path);

}  // namespace MduOutput
