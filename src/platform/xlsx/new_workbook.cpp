/*
 * Collects sheets, cells and defined names in memory, and writes them out with libxlsxwriter only
 * when save() is called. A sheet must be added before cells are set on it or a name points to it,
 * as the lookup throws for an unknown name. save() builds the workbook at a temporary path and
 * commits it over the target as the last step, so an earlier error throws before the commit.
 */
#include <xlsxwriter.h>

#include <map>
#include "platform/shell/files.h"
#include "platform/shell/replacement.h"

#include "platform/shell/safe_file.h"
#include "platform/xlsx/text_escape.h"
#include "platform/xlsx/xlsx.h"

#include <unistd.h>

namespace xlsx {

struct NewWorkbook::Impl {
    std::string path;
    struct Sheet {
        std::string name;
        // Keyed by one-based row and column, so save() visits cells row by row; setting a cell
        // again replaces its value.
        std::map<std::pair<int, int>, CellValue> cells;
    };
    std::vector<Sheet> sheets;
    std::vector<std::pair<std::string, std::string>> names;  // name, formula

    // The reference points into `sheets`, so it must not be kept across addSheet(), which may move
    // the elements.
    Sheet& sheet(const std::string& name) {
        for (auto& s : sheets)
            if (s.name == name) return s;
        throw XlsxError("the workbook has no sheet \"" + name + "\"");
    }
};

NewWorkbook::NewWorkbook(std::string path) : d(std::make_unique<Impl>()) { d->path = std::move(path); }
NewWorkbook::~NewWorkbook() = default;

void NewWorkbook::addSheet(const std::string& name) {
    if (name.empty() || name.find_first_of("[]:*?/\\") != std::string::npos)
        throw XlsxError("\"" + name + "\" is not a sheet name");
    // 31 characters at most (counted in UTF-16 units, as the format counts them).
    std::size_t units = 0;
    // Continuation bytes count 0, and a lead byte counts 1, or 2 from 0xF0 up, where UTF-16 needs
    // a surrogate pair.
    for (unsigned char c : name) units += (c & 0xC0) != 0x80 ? ((c >= 0xF0) ? 2 : 1) : 0;
    if (units > 31) throw XlsxError("\"" + name + "\" is longer than 31 characters");
    for (const auto& s : d->sheets)
        if (s.name == name) throw XlsxError("sheet \"" + name + "\" exists already");
    d->sheets.push_back({name, {}});
}

void NewWorkbook::set(const std::string& sheet, const std::string& address, const CellValue& value) {
    const auto ref = parseCellRef(address);
    if (!ref) throw XlsxError("\"" + address + "\" is not a cell address");
    d->sheet(sheet).cells[{ref->row, ref->col}] = value;
}

void NewWorkbook::defineName(const std::string& name, const std::string& sheet, const std::string& address) {
    const auto ref = parseCellRef(address);
    if (!ref) throw XlsxError("\"" + address + "\" is not a cell address");
    // Called only for its exception when the sheet does not exist.
    d->sheet(sheet);
    // Rebuilding the address normalizes it, so "b7" and "$B7" both end up as "$B$7".
    std::string absolute = cellName(ref->row, ref->col);
    std::size_t digits = absolute.find_first_of("0123456789");
    absolute = "$" + absolute.substr(0, digits) + "$" + absolute.substr(digits);
    std::string quoted;
    // A quote inside a quoted sheet name is doubled: It's becomes 'It''s'.
    for (char c : sheet) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    d->names.emplace_back(name, "='" + quoted + "'!" + absolute);
}

void NewWorkbook::save() {
    // Written beside the target, which it replaces once whole (a crash leaves nothing the next
    // start misses).
    const std::string target = shell::resolveCase(d->path);
    const auto at = target.rfind('/');
    shell::Replacement replacement(at == std::string::npos ? "." : at == 0 ? "/" : target.substr(0, at));
    // Without a slash `at` is npos, and npos + 1 wraps to 0, so the whole target is the file name.
    const std::string& temp = replacement.build(target.substr(at + 1));
    if (!replacement.ok() || temp.empty()) throw XlsxError("\"" + d->path + "\" cannot be created: " + replacement.errorText());
    lxw_workbook* wb = workbook_new(temp.c_str());  // lets go: the workbook built at its replacement's work path
    if (!wb) throw XlsxError("\"" + d->path + "\" cannot be created");
    if (d->sheets.empty()) addSheet("Sheet1");
    for (const auto& s : d->sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, s.name.c_str());
        if (!ws) {
            // workbook_close() is not reached on this path, so the workbook is freed here.
            lxw_workbook_free(wb);
            throw XlsxError("sheet \"" + s.name + "\" is refused");
        }
        for (const auto& [rc, v] : s.cells) {
            // The library counts rows and columns from 0.
            const lxw_row_t r = lxw_row_t(rc.first - 1);
            const lxw_col_t c = lxw_col_t(rc.second - 1);
            if (const auto* n = std::get_if<double>(&v)) worksheet_write_number(ws, r, c, *n, nullptr);
            else if (const auto* t = std::get_if<std::string>(&v))
                worksheet_write_string(ws, r, c, detail::escapeText(*t, false).c_str(), nullptr);
        }
    }
    for (const auto& [name, formula] : d->names) workbook_define_name(wb, name.c_str(), formula.c_str());
    // Writes the file and frees `wb` even on failure, so it must not be used or freed afterwards.
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR)
        throw XlsxError("\"" + d->path + "\" cannot be written: " + lxw_strerror(err));
    if (!replacement.commit()) throw XlsxError("\"" + d->path + "\" cannot be written: " + replacement.errorText());
}

}  // namespace xlsx
