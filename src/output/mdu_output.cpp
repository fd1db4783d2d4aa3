/*
 * Writes named report items either to a print page or to a worksheet, reads them back from
 * worksheets, and opens and saves the workbooks. For a worksheet the item name is looked up in a
 * mapping file, whose section is the sheet's name and whose value is the cell or check box to use;
 * a page takes the item name directly. A workbook is opened first, then GetWorksheet gives the
 * handle that the put and get functions need. Failures are gathered in the shared outputGlobals
 * rather than thrown, except for an item unknown to a page's template.
 */
#include "output/mdu_output.h"

#include "output/print_engine.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <unordered_map>

#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/settings.h"
#include "platform/profile/ini_file.h"
#include "platform/report/page.h"
#include "platform/xlsx/office.h"
#include "platform/xlsx/xlsx.h"

namespace MduOutput {

namespace {

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Messages pile up until ClearFailedWrites is called. A null sheet words the message for a page
// instead of a named sheet.
void fail(const Worksheet* sheet, const std::string& item, const std::string& why) {
    outputGlobals().FailedWrites.push_back((sheet ? "シート「" + sheet->name + "」" : std::string("ページ")) + "の項目「" +
                                           item + "」を出力できませんでした。(" + why + ")");
}

// The mapping file read once and kept while it stays the same file (an import reads thousands of
// items of it).
struct MappingCache {
    std::string path;
    std::filesystem::file_time_type time{};
    std::uintmax_t size = 0;
    profile::IniDocument doc;
    const xlsx::Workbook* book = nullptr;  // the sheet last read: the file is looked at again per sheet
    std::string sheet;
    std::unordered_map<std::string, std::string> answers;  // section + TAB + item -> mapping
};

// Returns the one shared cache, which a later call for another path or a changed file reloads, so
// the reference is for immediate use only.
MappingCache& mappingCache(const Worksheet& sheet) {
    static MappingCache cached;
    const std::string path = MappingFilePath();
    // The disk is looked at only when the path, workbook or sheet changes. Thousands of items on
    // one sheet cost one check, but an edit of the file during that time goes unnoticed until the
    // next change of sheet.
    if (path == cached.path && sheet.book == cached.book && sheet.name == cached.sheet) return cached;
    cached.book = sheet.book;
    cached.sheet = sheet.name;
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(path, ec);
    const auto size = ec ? 0 : std::filesystem::file_size(path, ec);
    // Path, time and size must all match to keep the loaded document. The answers are dropped
    // together with it, since they were read from the old content.
    if (path != cached.path || time != cached.time || size != cached.size) {
        cached.doc = profile::IniDocument::load(path);
        cached.answers.clear();
        cached.path = path;
        cached.time = time;
        cached.size = size;
    }
    return cached;
}

std::string mapping(const Worksheet& sheet, const std::string& item) {
    auto& c = mappingCache(sheet);
    const std::string key = sheet.name + '\t' + item;
    auto it = c.answers.find(key);
    // Empty answers are kept too, so an item without a mapping is not searched for again.
    if (it == c.answers.end()) it = c.answers.emplace(key, trim(c.doc.readString(sheet.name, item))).first;
    return it->second;
}

// What the spreadsheet application makes of a value put into a cell: number texts become numbers.
xlsx::CellValue cellValue(const dao::Variant& v) {
    if (v.isEmpty() || v.isNull()) return std::monostate{};
    if (v.isNumber()) return v.toDouble();
    const std::string& t = v.text();
    if (t.empty()) return std::monostate{};
    double d = 0;
    // Both tests are needed: the second keeps texts with other characters as text. "12.5" can
    // become a number, while "1e5" and "1,200" stay as written.
    if (dao::parseNumber(t, d) && t.find_first_not_of("+-0123456789.") == std::string::npos) return d;
    return t;
}

}  // namespace

OutputGlobals& outputGlobals() {
    // Created at first use and shared by the whole program; the mapping file choice, the failure
    // list and the last workbook error live here.
    static OutputGlobals g;
    return g;
}
void ClearFailedWrites() { outputGlobals().FailedWrites.clear(); }
const std::vector<std::string>& FailedWrites() { return outputGlobals().FailedWrites; }
const std::string& WorkbookError() { return outputGlobals().WorkbookError; }

std::string MappingFilePath() {
    // The kind is read at every call, so changing it switches the mapping file, and the cache
    // reloads because the path differs.
    return core::folders().ProgramFolder +
           (outputGlobals().ExcelOutputKind == 2 ? "/HyokaExcel_H31ALL.ini" : "/HyokaExcel_H31.ini");
}

bool OpenExcelWorkbook(Workbook& workbook, const std::string& path, const std::string& password) {
    // The old workbook is let go before the new one is opened, so after a failure the caller holds
    // none, not the previous one.
    workbook.reset();
    outputGlobals().WorkbookError.clear();
    try {
        workbook = xlsx::openWorkbook(path, password);
        return true;
    } catch (const std::exception& e) {
        workbook.reset();
        outputGlobals().WorkbookError = e.what();
        return false;
    }
}

// The handle keeps a bare pointer to the workbook and is valid only while that workbook lives.
bool GetWorksheet(const Workbook& workbook, Worksheet& sheet, const std::string& sheetName) {
    sheet = {};
    if (!workbook || !workbook->hasSheet(sheetName)) return false;
    // Looks for the workbook's own spelling of the name, ignoring ASCII letter case: asked for
    // "sheet1", the handle carries "Sheet1". That spelling is then the mapping section and the
    // name passed to the workbook.
    for (const auto& n : workbook->sheetNames())
        if (workbook->hasSheet(n) && n.size() == sheetName.size() &&
            std::equal(n.begin(), n.end(), sheetName.begin(),
                       [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); }))
            sheet = {workbook.get(), n};
    return bool(sheet);
}

std::string SavedWorkbookPath(const std::string& path) { return path; }

// Without a workbook this returns false and leaves the error text empty; only a failed save fills
// it.
bool SaveWorkbookAs(const Workbook& workbook, const std::string& path, const std::string& password) {
    outputGlobals().WorkbookError.clear();
    if (!workbook) return false;
    try {
        xlsx::saveWorkbook(*workbook, SavedWorkbookPath(path), password);
        return true;
    } catch (const std::exception& e) {
        outputGlobals().WorkbookError = e.what();
        return false;
    }
}

bool PutOutputValue(MduPrint_V7::Page* page, const Worksheet* sheet, int mode, const std::string& itemName,
                    const dao::Variant& value) {
    const bool hasPage = page && *page;
    const bool hasSheet = sheet && *sheet;
    // Nothing to write to counts as success, as does an item without a mapping below, so callers
    // can put every item without asking first. False means a write was tried and failed.
    if (!hasPage && !hasSheet) return true;
    try {
        // Mode -1 selects the worksheet; any other mode writes to the page, even if a sheet was
        // passed as well.
        if (mode == -1) {
            if (!hasSheet) return true;
            const std::string address = mapping(*sheet, itemName);
            if (address.empty()) return true;
            sheet->book->setValue(sheet->name, address, cellValue(value));
        } else {
            if (!hasPage) return true;
            MduPrint_V7::SetItemText(*page, itemName, value.toText());
        }
        return true;
    } catch (const report::UnknownItemError&) {
        throw;  // the page's template lacks the item: a fault of the template, not of the data
    } catch (const std::exception& e) {
        fail(mode == -1 ? sheet : nullptr, itemName, e.what());
        return false;
    }
}

bool PutOutputCheck(MduPrint_V7::Page* page, const Worksheet* sheet, int mode, const std::string& itemName, int on) {
    const bool hasPage = page && *page;
    const bool hasSheet = sheet && *sheet;
    if (!hasPage && !hasSheet) return true;
    try {
        if (mode == -1) {
            if (!hasSheet) return true;
            const std::string box = mapping(*sheet, itemName);
            if (box.empty()) return true;
            // Only -1 ticks the box; every other value, 1 included, unticks it.
            sheet->book->setCheckBox(sheet->name, box, on == -1 ? xlsx::kChecked : xlsx::kUnchecked);
        } else {
            if (!hasPage) return true;
            MduPrint_V7::DrawCheckMark(*page, itemName);
        }
        return true;
    } catch (const report::UnknownItemError&) {
        throw;  // the page's template lacks the item: a fault of the template, not of the data
    } catch (const std::exception& e) {
        fail(mode == -1 ? sheet : nullptr, itemName, e.what());
        return false;
    }
}

// An empty text may mean an empty cell, no sheet, no mapping or a read error; the caller cannot
// tell them apart, and nothing is added to the failure list.
std::string GetMappedCellValue(const Worksheet* sheet, const std::string& itemName) {
    if (!sheet || !*sheet) return {};
    try {
        const std::string address = mapping(*sheet, itemName);
        return address.empty() ? std::string() : sheet->book->value(sheet->name, address);
    } catch (const std::exception&) {
        return {};
    }
}

bool GetMappedCheckBox(const Worksheet* sheet, const std::string& itemName) {
    if (!sheet || !*sheet) return false;
    try {
        const std::string box = mapping(*sheet, itemName);
        // A missing mapping or a failed read answers the same as an unticked box.
        return !box.empty() && sheet->book->checkBox(sheet->name, box) == xlsx::kChecked;
    } catch (const std::exception&) {
        return false;
    }
}

std::string BrowseForFolder(const void* owner, const std::string& initialFolder, const std::string& title) {
    const std::string t = title.empty() ? "ﾌｫﾙﾀﾞを選択してください" : title;
    std::error_code ec;
    // The start folder is used only if it exists; otherwise the dialog opens without one.
    std::string chosen = !initialFolder.empty() && std::filesystem::is_directory(initialFolder, ec)
                             ? QvGlobal::BrowseFolderFrom(owner, t, initialFolder, 0)
                             : QvGlobal::BrowseFolder(owner, t);
    // The text is cut at the first NUL, so padding or leftovers behind the path do not end up in
    // file names.
    const auto nul = chosen.find('\0');
    if (nul != std::string::npos) chosen.resize(nul);
    return chosen;
}

std::string OpenFileDialog(const void* owner, const std::string& filter, const std::string& initialFolder,
                           const std::string& title) {
    // Callers write the filter as "description|pattern|..."; the dialog helper takes NUL separators.
    std::string f = filter;
    std::replace(f.begin(), f.end(), '|', '\0');
    // Blanks alone count as no folder, and the program folder is used instead.
    const std::string folder = trim(initialFolder).empty() ? core::folders().ProgramFolder : initialFolder;
    std::string chosen = mdlFileOperaiotn::ShowOpenDialog(owner, f, folder, title.empty() ? "ファイルを開く" : title);
    // Here every NUL is removed and the text behind it kept, unlike the cut in BrowseForFolder.
    chosen.erase(std::remove(chosen.begin(), chosen.end(), '\0'), chosen.end());
    return chosen;
}

// Keeps the closing separator, so a file name can be appended directly: "out/a.xlsx" gives "out/".
// A bare file name gives an empty text.
std::string FolderOfPath(const std::string& path) {
    const auto sep = path.find_last_of("\\/");
    return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

}  // namespace MduOutput
