// Spreadsheet files (.xlsx, Office Open XML): new workbooks written with libxlsxwriter, and existing
// workbooks read and filled by our own patcher (libzip + pugixml) that changes only what it is told:
// cells by address ("B3", "$B$3", "B3:D4") or defined name, sheets by name, form check boxes.
// Everything else in the package (styles, drawings, macros-free parts) is copied unchanged.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace xlsx {

class XlsxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A cell value: empty, number or text.
using CellValue = std::variant<std::monostate, double, std::string>;

// Check-box states as the spreadsheet application numbers them.
inline constexpr int kChecked = 1;
inline constexpr int kUnchecked = -4146;
inline constexpr int kMixed = 2;

// "B3" -> (row 3, column 2); nullopt for anything else. "$" marks are accepted.
struct CellRef {
    int row = 0;  // 1-based
    int col = 0;  // 1-based
};
std::optional<CellRef> parseCellRef(const std::string& text);
std::string cellName(int row, int col);

// A new workbook. Sheets are added in order; save() writes the file.
class NewWorkbook {
public:
    explicit NewWorkbook(std::string path);
    ~NewWorkbook();
    NewWorkbook(const NewWorkbook&) = delete;
    NewWorkbook& operator=(const NewWorkbook&) = delete;

    // Throws XlsxError for a name the format refuses (over 31 characters, []:*?/\, a duplicate).
    void addSheet(const std::string& name);
    // Writes into the last added sheet (or a named one); address as "B3".
    void set(const std::string& sheet, const std::string& address, const CellValue& value);
    // A workbook-wide name for a cell of a sheet ("幅員" -> 'S-1-1'!$C$5).
    void defineName(const std::string& name, const std::string& sheet, const std::string& address);
    // Writes the file; throws XlsxError when it cannot be written.
    void save();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// An existing workbook opened for reading and filling.
class Workbook {
public:
    // Throws XlsxError when the file is missing, not a zip package or not a workbook (an
    // encrypted workbook or an .xls file is not a zip package and is refused).
    static std::unique_ptr<Workbook> open(const std::string& path);
    ~Workbook();

    std::vector<std::string> sheetNames() const;
    // Sheet names compare exactly, except ASCII letter case (as the spreadsheet application does).
    bool hasSheet(const std::string& name) const;

    // The cell or range: an address on the sheet, or a defined name (the sheet's own first, then
    // the workbook's). Throws XlsxError for an unknown sheet, address or name.
    void setValue(const std::string& sheet, const std::string& reference, const CellValue& value);
    // The cell's shown text (the top-left cell of a range); numbers as stored.
    std::string text(const std::string& sheet, const std::string& reference) const;
    // The cell's value as a program reads it: a text as it stands, a number in its shortest form
    // ("0.1", "1234.5"), a number in a date format as yyyy/mm/dd; empty for an empty cell and for a
    // range of more than one cell.
    std::string value(const std::string& sheet, const std::string& reference) const;
    // The last row of the sheet that holds a cell (its used range's last row); 0 for an empty sheet.
    int lastRow(const std::string& sheet) const;

    // Form check boxes by their name on the sheet ("Check Box 3"). Throws XlsxError when there is none.
    void setCheckBox(const std::string& sheet, const std::string& name, int state);
    int checkBox(const std::string& sheet, const std::string& name) const;

    // Writes the package to path (a temporary file renamed into place, so a failed save leaves any
    // old file whole); formulas are recalculated when the file is next opened. Throws XlsxError.
    void saveAs(const std::string& path);

private:
    Workbook();
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace xlsx
