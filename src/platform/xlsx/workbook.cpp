/*
 * Reads an .xlsx package into memory, looks up and changes cells and check boxes in its XML, and
 * writes the package out again. Opening follows the package relationships to the workbook part,
 * then to its styles, shared strings and worksheets; a sheet's own XML is parsed at its first use.
 * Public calls turn a sheet and an address or defined name into an area, then find or create cell
 * nodes in the parsed sheet. Changes stay in those parsed documents, marked dirty, until saving
 * puts them over a copy of the package. Unchanged parts therefore go out with the bytes they came
 * in with.
 */
#include <algorithm>
#include <cctype>
#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>

#include "platform/xlsx/text_escape.h"
#include "platform/xlsx/xlsx.h"
#include "platform/xlsx/zip_package.h"
#include "platform/text/whole_number.h"

namespace xlsx {

namespace {

// Texts of the package escape characters XML cannot carry as "_xHHHH_" (a carriage return is
// "_x000D_"); "_x005F_" escapes the underscore of a literal "_xHHHH_".
std::string unescapeText(const std::string& s) {
    if (s.find("_x") == std::string::npos) return s;
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        // The length test comes first, so the fixed offsets up to i + 6 stay inside the string.
        // Anything that is not exactly four hex digits between "_x" and "_" is copied as plain
        // text.
        if (i + 7 <= s.size() && s[i] == '_' && s[i + 1] == 'x' && s[i + 6] == '_' &&
            std::all_of(s.begin() + long(i) + 2, s.begin() + long(i) + 6, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
            // A decoded escape is never scanned again. "_x005F_x0041_" gives "_" for its first
            // seven characters, and the remaining "x0041_" has no leading underscore, so the
            // result is the literal text "_x0041_" and not "A".
            const unsigned v = text::leadingWholeNumber<unsigned>(s.substr(i + 2, 4), 0, 0xFFFF, 16).value_or(0);
            if (v < 0x80) {
                out.push_back(static_cast<char>(v));
            } else if (v < 0x800) {
                out.push_back(static_cast<char>(0xC0 | (v >> 6)));
                out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
            } else {
                // Three UTF-8 bytes carry 4, 6 and 6 bits: 0x3042 becomes E3 81 82.
                out.push_back(static_cast<char>(0xE0 | (v >> 12)));
                out.push_back(static_cast<char>(0x80 | ((v >> 6) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
            }
            i += 7;
            continue;
        }
        out.push_back(s[i++]);
    }
    return out;
}

// The declaration is kept as a node of its own, which saveAs has to leave out when printing.
// Whitespace-only text is kept as well; by default pugixml drops it, and a cell text of a single
// blank would be read as empty.
constexpr unsigned kParse = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata;

// Case is ignored for ASCII letters only: "Sheet1" equals "SHEET1", while the bytes of other UTF-8
// characters must match exactly. Sheet names, defined names and control names are all compared
// this way.
bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = a[i], y = b[i];
        if (x < 0x80 && y < 0x80 ? std::tolower(x) != std::tolower(y) : x != y) return false;
    }
    return true;
}

// "xl/worksheets/sheet1.xml" + "../ctrlProps/ctrlProp1.xml" -> "xl/ctrlProps/ctrlProp1.xml".
std::string resolve(const std::string& baseFolder, const std::string& target) {
    // A target with a leading slash counts from the package root, so the base folder is ignored.
    // The slash is dropped because part names are used here without one.
    if (!target.empty() && target[0] == '/') return target.substr(1);
    std::vector<std::string> parts;
    std::stringstream in(baseFolder + "/" + target);
    std::string p;
    while (std::getline(in, p, '/')) {
        if (p.empty() || p == ".") continue;
        // A ".." that would climb above the package root is ignored.
        if (p == "..") { if (!parts.empty()) parts.pop_back(); continue; }
        parts.push_back(p);
    }
    std::string out;
    for (const auto& s : parts) out += (out.empty() ? "" : "/") + s;
    return out;
}

std::string folderOf(const std::string& part) {
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash);
}

// The relationships of a part lie in a "_rels" folder beside it: "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels", and a part at the root, "a.xml", gives "_rels/a.xml.rels".
std::string relsOf(const std::string& part) {
    const auto slash = part.rfind('/');
    return (slash == std::string::npos ? std::string() : part.substr(0, slash + 1)) + "_rels/" +
           part.substr(slash == std::string::npos ? 0 : slash + 1) + ".rels";
}

// The attribute "<prefix>:id" of the relationships namespace, whatever prefix the file chose.
pugi::xml_attribute relId(pugi::xml_node n) {
    for (auto a : n.attributes()) {
        const std::string name = a.name();
        // The name must be longer than ":id", so a prefix is required, and a plain "id" or
        // "sheetId" is not taken for the relationship.
        if (name.size() > 3 && name.compare(name.size() - 3, 3, ":id") == 0) return a;
    }
    // The empty attribute reads as an empty string, so callers use the result without testing it.
    return {};
}

// Takes the fewest digits, from 15 to 17, that read back as the same double; 17 are enough for any
// finite one. 0.1 stays "0.1", while the sum of 0.1 and 0.2 needs all 17: "0.30000000000000004".
std::string numberText(double v) {
    char buf[40];
    for (int prec = 15; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}

// A missing or unreadable address gives 0, which is below any positive column, so the search in
// findCell walks past such a cell.
int cellCol(pugi::xml_node c) {
    const auto ref = parseCellRef(c.attribute("r").as_string());
    return ref ? ref->col : 0;
}

}  // namespace

// `pkg` holds the bytes as they were read, and the parsed documents hold the changes. Nothing is
// copied back into `pkg` on a change; saveAs joins the two.
struct Workbook::Impl {
    ZipPackage pkg;
    std::string path;
    pugi::xml_document workbook;
    struct Sheet {
        std::string name;
        std::string part;
        std::unique_ptr<pugi::xml_document> doc;
        // Set by whoever changes the sheet's cells. saveAs writes only dirty sheets, so a change
        // without this mark would be lost.
        bool dirty = false;
        // The rows of sheetData by number, made at the first cell lookup (only that lookup adds
        // rows): a workbook of thousands of rows is not walked row by row for every cell. A sheet
        // whose rows are out of order is walked as it stands.
        std::map<int, pugi::xml_node> rows;
        // `rowsIndexed` tells that the one pass over the rows was made, `rowsInOrder` that `rows`
        // may be used. After a pass that met rows out of order, the first is true, the second
        // false and the map empty.
        bool rowsIndexed = false, rowsInOrder = false;
    };
    std::vector<Sheet> sheets;
    // Kept in file order, because a cell refers to its text by position.
    std::vector<std::string> shared;  // shared strings, for reading
    std::string stylesPart;           // the workbook's styles, for telling dates from numbers
    std::optional<std::vector<bool>> dateStyles;  // per cell format (s="n"): its number format shows a date
    std::map<std::string, std::unique_ptr<pugi::xml_document>> parts;  // other parsed parts we change
    // Marks the entries of `parts` that saveAs must write; being parsed does not make a part
    // dirty.
    std::map<std::string, bool> partDirty;

    // load_buffer works on a copy of the bytes, so the document stays valid whatever happens to
    // the package later.
    std::unique_ptr<pugi::xml_document> parse(const std::string& part) const {
        auto doc = std::make_unique<pugi::xml_document>();
        const auto& bytes = pkg.get(part);
        if (!doc->load_buffer(bytes.data(), bytes.size(), kParse))
            throw XlsxError("\"" + path + "\": part " + part + " is not well-formed");
        return doc;
    }

    // Each part is parsed once and then shared, so several changes to one part add up in the same
    // document. When parsing throws, the slot stays null and the next call tries again.
    pugi::xml_document& partDoc(const std::string& part) {
        auto& slot = parts[part];
        if (!slot) slot = parse(part);
        return *slot;
    }

    int sheetIndex(const std::string& name) const {
        for (std::size_t i = 0; i < sheets.size(); ++i)
            if (sameName(sheets[i].name, name)) return int(i);
        return -1;
    }

    // Use this to reach a sheet's XML: `doc` is null until the first call for that sheet. The
    // reference stays valid because `sheets` does not grow after opening.
    Sheet& sheet(const std::string& name) {
        const int i = sheetIndex(name);
        if (i < 0) throw XlsxError("the workbook has no sheet \"" + name + "\"");
        auto& s = sheets[std::size_t(i)];
        if (!s.doc) s.doc = parse(s.part);
        return s;
    }

    // A reference on a sheet: (sheet, first cell, last cell), from an address or a defined name.
    struct Area {
        std::string sheet;
        CellRef first, last;
    };
    // The area found may lie on another sheet than `sheetName`, since a defined name carries its
    // own sheet. Callers must go on with the `sheet` of the result.
    Area area(const std::string& sheetName, const std::string& reference) {
        const int index = sheetIndex(sheetName);
        if (index < 0) throw XlsxError("the workbook has no sheet \"" + sheetName + "\"");
        // An address wins over a defined name spelled the same way. The sheet name is passed as
        // the workbook spells it, not as the caller typed it.
        if (auto a = parseArea(sheets[std::size_t(index)].name, reference)) return *a;
        // Defined names: the sheet's own before the workbook's.
        pugi::xml_node global;
        for (auto n : workbook.child("workbook").child("definedNames").children("definedName")) {
            if (!sameName(n.attribute("name").as_string(), reference)) continue;
            if (n.attribute("localSheetId")) {
                // A name that belongs to another sheet is passed over. The sheet's own name ends
                // the search at once, while a workbook-wide one is only remembered, since the
                // sheet's own may still follow.
                if (n.attribute("localSheetId").as_int() == index) { global = n; break; }
            } else if (!global) {
                global = n;
            }
        }
        if (!global) throw XlsxError("\"" + reference + "\" is neither an address nor a name of the workbook");
        std::string formula = global.text().as_string();
        if (!formula.empty() && formula[0] == '=') formula.erase(0, 1);
        const auto comma = formula.find(',');
        if (comma != std::string::npos) formula.resize(comma);  // a name over several areas: its first
        // The last "!" separates sheet from address, because a quoted sheet name may contain one
        // itself.
        const auto bang = formula.rfind('!');
        if (bang == std::string::npos) throw XlsxError("name \"" + reference + "\" does not refer to cells");
        std::string target = formula.substr(0, bang);
        // A quoted sheet name loses its outer quotes, and each doubled quote inside becomes one:
        // 'It''s' is the sheet It's.
        if (target.size() >= 2 && target.front() == '\'' && target.back() == '\'') {
            std::string unq;
            for (std::size_t i = 1; i + 1 < target.size(); ++i) {
                unq += target[i];
                if (target[i] == '\'' && target[i + 1] == '\'') ++i;
            }
            target = unq;
        }
        auto a = parseArea(target, formula.substr(bang + 1));
        if (!a || sheetIndex(target) < 0) throw XlsxError("name \"" + reference + "\" refers to " + formula);
        return *a;
    }

    // A single address gives an area whose first and last cell are the same. Corners are sorted,
    // so "C3:A1" covers A1 to C3 and loops from `first` to `last` always run upwards.
    static std::optional<Area> parseArea(const std::string& sheet, const std::string& ref) {
        const auto colon = ref.find(':');
        const auto a = parseCellRef(ref.substr(0, colon));
        if (!a) return std::nullopt;
        auto b = a;
        if (colon != std::string::npos) b = parseCellRef(ref.substr(colon + 1));
        if (!b) return std::nullopt;
        return Area{sheet, {std::min(a->row, b->row), std::min(a->col, b->col)},
                    {std::max(a->row, b->row), std::max(a->col, b->col)}};
    }

    // Returns the cell's node. When it is absent, the result is an empty node without `create`;
    // with it, the row and cell are inserted at their place in ascending order, which the sheet
    // format expects.
    pugi::xml_node findCell(Sheet& s, int row, int col, bool create) {
        auto ws = s.doc->child("worksheet");
        auto data = ws.child("sheetData");
        if (!data) {
            if (!create) return {};
            throw XlsxError("sheet \"" + s.name + "\" has no cell data");
        }
        pugi::xml_node rowNode;
        if (!s.rowsIndexed) {
            s.rowsIndexed = s.rowsInOrder = true;
            int seq = 0, previous = 0;
            for (auto r : data.children("row")) {
                ++seq;
                // A row without a number follows the one before it: after row 5 it counts as row
                // 6. The other walks over the rows count the same way, and they must agree on
                // this.
                const int rn = r.attribute("r") ? r.attribute("r").as_int() : seq;
                seq = rn;
                // Equal numbers count as out of order too, since the map could hold only one of
                // the two rows.
                if (rn <= previous) s.rowsInOrder = false;
                previous = rn;
                s.rows.emplace(rn, r);
            }
            if (!s.rowsInOrder) s.rows.clear();
        }
        if (s.rowsInOrder) {
            // Gives the first row at or after the wanted one, which is also the place to insert:
            // with rows 2 and 5 present, row 4 goes before row 5.
            const auto at = s.rows.lower_bound(row);
            if (at != s.rows.end() && at->first == row) {
                rowNode = at->second;
            } else {
                if (!create) return {};
                rowNode = at != s.rows.end() ? data.insert_child_before("row", at->second) : data.append_child("row");
                rowNode.append_attribute("r") = row;
                // The index must learn of each new row, or the next lookup of this row would add
                // it a second time.
                s.rows.emplace_hint(at, row, rowNode);
            }
        }
        int seq = 0;
        if (!s.rowsInOrder)
            for (auto r : data.children("row")) {
                ++seq;
                const int rn = r.attribute("r") ? r.attribute("r").as_int() : seq;
                seq = rn;
                if (rn == row) { rowNode = r; break; }
                // In a sheet out of order the first higher number ends the search, and a new row
                // goes in front of it.
                if (rn > row) {
                    if (!create) return {};
                    rowNode = data.insert_child_before("row", r);
                    rowNode.append_attribute("r") = row;
                    break;
                }
            }
        // Reached without a row only by the plain walk, when no row had the wanted number or a
        // higher one; the indexed path has either set `rowNode` or returned.
        if (!rowNode) {
            if (!create) return {};
            rowNode = data.append_child("row");
            rowNode.append_attribute("r") = row;
        }
        for (auto c : rowNode.children("c")) {
            const int cn = cellCol(c);
            if (cn == col) return c;
            if (cn > col) {
                if (!create) return {};
                auto nc = rowNode.insert_child_before("c", c);
                nc.append_attribute("r") = cellName(row, col).c_str();
                // "spans" is an optional hint of the columns a row uses. The new cell may lie
                // outside it, so the hint is dropped instead of being recomputed.
                rowNode.remove_attribute("spans");
                return nc;
            }
        }
        if (!create) return {};
        auto nc = rowNode.append_child("c");
        nc.append_attribute("r") = cellName(row, col).c_str();
        rowNode.remove_attribute("spans");
        return nc;
    }

    // Replaces the content of a cell but not its look: the style attribute `s` is left alone.
    // Formula, stored result and inline text all go first, so no old formula can replace the new
    // value at recalculation. A value that is neither number nor text leaves the cell blank.
    void writeCell(pugi::xml_node c, const CellValue& value) {
        while (auto f = c.child("f")) c.remove_child(f);
        while (auto v = c.child("v")) c.remove_child(v);
        while (auto is = c.child("is")) c.remove_child(is);
        // Without a type the cell counts as a number, which is what the branch for doubles relies
        // on.
        c.remove_attribute("t");
        if (const auto* n = std::get_if<double>(&value)) {
            c.append_child("v").text() = numberText(*n).c_str();
        } else if (const auto* t = std::get_if<std::string>(&value)) {
            // The text is stored in the cell itself, so the shared strings, which other cells may
            // use, need no change.
            c.append_attribute("t") = "inlineStr";
            auto tn = c.append_child("is").append_child("t");
            // Keeps leading and trailing blanks from being trimmed by the program that reads the
            // file.
            tn.append_attribute("xml:space") = "preserve";
            tn.text() = detail::escapeText(*t, true).c_str();
        }
    }

    std::string cellText(pugi::xml_node c) const {
        if (!c) return {};
        const std::string t = c.attribute("t").as_string();
        if (t == "s") {
            // An index beyond the table gives an empty text instead of an error.
            const auto i = std::size_t(c.child("v").text().as_ullong());
            return i < shared.size() ? shared[i] : std::string();
        }
        if (t == "inlineStr") {
            std::string out;
            // Formatted text is split into runs, each with a `t` of its own; the cell's text is
            // all of them joined.
            for (auto x : c.child("is").select_nodes(".//*[local-name()='t']")) out += x.node().text().as_string();
            return unescapeText(out);
        }
        if (t == "b") return c.child("v").text().as_int() ? "TRUE" : "FALSE";
        // Numbers, formula texts and error codes come out as stored, so a date appears here as its
        // serial number; cellValueText is the one that formats it.
        return c.child("v").text().as_string();
    }

    // Whether number format `id` (with its code, for a workbook's own formats) shows a date.
    static bool dateFormat(int id, std::string code) {
        // Built-in formats are known by their number and need no code in the styles part, so they
        // are settled before the code is looked at.
        if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58)) return true;
        if (code.empty()) return false;
        std::string bare;
        bool quoted = false;
        int bracket = 0;
        // Only the letters that act as format codes are collected. Quoted text, characters after a
        // backslash and bracketed parts are left out; otherwise the "d" of "[Red]0.00" would make
        // a date of a plain number.
        for (std::size_t i = 0; i < code.size(); ++i) {
            const char c = code[i];
            if (c == '"') { quoted = !quoted; continue; }
            if (quoted) continue;
            if (c == '\\' && i + 1 < code.size()) { ++i; continue; }
            if (c == '[') { ++bracket; continue; }
            if (c == ']') { if (bracket) --bracket; continue; }
            if (!bracket) bare.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
        // "General" and an exponent ("0.00E+00") are no date letters.
        for (const std::string word : {"general", "e+", "e-"})
            for (auto at = bare.find(word); at != std::string::npos; at = bare.find(word)) bare.erase(at, word.size());
        // Year, day and the Japanese era letters decide. "m" does not, because it stands for
        // minutes as well as months: "yyyy/mm" is a date, "h:mm" is not.
        return bare.find_first_of("ydge") != std::string::npos;
    }

    bool isDateStyle(int index) {
        // Filled at the first question and kept. When the styles part is absent or malformed the
        // list stays empty but set, so it is not read again and numbers are shown as numbers.
        if (!dateStyles) {
            dateStyles.emplace();
            if (!stylesPart.empty() && pkg.has(stylesPart)) {
                try {
                    const auto doc = parse(stylesPart);
                    std::map<int, std::string> codes;
                    auto sheet = doc->child("styleSheet");
                    for (auto f : sheet.child("numFmts").children("numFmt"))
                        codes[f.attribute("numFmtId").as_int()] = f.attribute("formatCode").as_string();
                    for (auto xf : sheet.child("cellXfs").children("xf")) {
                        const int id = xf.attribute("numFmtId").as_int();
                        const auto c = codes.find(id);
                        dateStyles->push_back(dateFormat(id, c == codes.end() ? std::string() : c->second));
                    }
                } catch (const XlsxError&) {
                }
            }
        }
        // A cell without a style comes in as -1 and is not a date.
        return index >= 0 && std::size_t(index) < dateStyles->size() && (*dateStyles)[std::size_t(index)];
    }

    bool date1904() const {
        const std::string v = workbook.child("workbook").child("workbookPr").attribute("date1904").as_string();
        return v == "1" || v == "true";
    }

    // The value as a program reads it: texts as they stand, numbers in their shortest form, a number
    // shown as a date as yyyy/mm/dd.
    std::string cellValueText(pugi::xml_node c) {
        if (!c) return {};
        const std::string t = c.attribute("t").as_string();
        // Only cells without a type or with type "n" can hold a date; the others are read as
        // cellText reads them.
        if (!t.empty() && t != "n") return cellText(c);
        const std::string raw = c.child("v").text().as_string();
        if (raw.empty()) return {};
        char* end = nullptr;
        const double v = std::strtod(raw.c_str(), &end);
        // A value that is not wholly a finite number is handed back as it stands.
        if (end == raw.c_str() || *end != '\0' || !std::isfinite(v)) return raw;
        // 2958465 is 9999/12/31, the last day that fits four digits of year. Values below 1 are a
        // time of day without a date and are shown as numbers.
        if (isDateStyle(c.attribute("s").as_int(-1)) && v >= 1 && v < 2958466) {
            // Serial days from 1899-12-30 (the 1900 date system), or from 1904-01-01.
            long days = static_cast<long>(std::floor(v)) + (date1904() ? 1462 : 0);
            // Civil date from days since 1970-01-01 (H. Hinnant's algorithm).
            long z = days - 25569 + 719468;
            // Years are counted from 1 March, so a leap day is the last day of its year, in eras
            // of 400 years or 146097 days. Serial 45292 gives z = 739191, era 5 and day 8706 of
            // the era, then year 23 of the era, so y = 2023, and day 306 of that year.
            const long era = (z >= 0 ? z : z - 146096) / 146097;
            const unsigned doe = static_cast<unsigned>(z - era * 146097);
            const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
            const long y = static_cast<long>(yoe) + era * 400;
            const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
            // Turns the day of the year into a month counted from March: day 306 gives mp = 10, so
            // day = 306 - 306 + 1 = 1 and month = 10 - 9 = 1.
            const unsigned mp = (5 * doy + 2) / 153;
            const unsigned day = doy - (153 * mp + 2) / 5 + 1;
            const unsigned month = mp < 10 ? mp + 3 : mp - 9;
            char buf[16];
            // January and February close the year that began in March, so they belong to the next
            // calendar year: y = 2023 with month 1 is printed as "2024/01/01".
            std::snprintf(buf, sizeof buf, "%04ld/%02u/%02u", month <= 2 ? y + 1 : y, month, day);
            return buf;
        }
        char buf[64];
        // Fifteen digits hide binary rounding: 0.30000000000000004 is shown as "0.3". Writing a
        // cell uses numberText instead, which loses nothing.
        std::snprintf(buf, sizeof buf, "%.15g", v);
        return buf;
    }

    struct Control {
        std::string propPart;  // xl/ctrlProps/ctrlPropN.xml
        int shapeId = 0;
    };
    // The control's name: its own attribute, or (a workbook the spreadsheet engine wrote, which leaves
    // that empty) the alternative text of its properties.
    static std::string controlName(pugi::xml_node n) {
        const std::string own = n.attribute("name").as_string();
        if (!own.empty()) return own;
        for (auto c : n.children())
            if (std::string(c.name()).find("controlPr") != std::string::npos) return c.attribute("altText").as_string();
        return {};
    }

    // Finds the control by name in the sheet, then its properties part through the sheet's
    // relationships. Failure is always an XlsxError, which checkBox catches to try the legacy
    // drawing.
    Control control(Sheet& s, const std::string& name) {
        // Searched by local name at any depth, since controls may be nested in wrapper elements
        // and carry a prefix.
        for (auto x : s.doc->select_nodes("//*[local-name()='control']")) {
            auto n = x.node();
            if (!sameName(controlName(n), name)) continue;
            const std::string rid = relId(n).as_string();
            const std::string rels = relsOf(s.part);
            if (!pkg.has(rels)) break;
            auto& relDoc = partDoc(rels);
            for (auto r : relDoc.child("Relationships").children("Relationship"))
                if (rid == r.attribute("Id").as_string())
                    return {resolve(folderOf(s.part), r.attribute("Target").as_string()),
                            n.attribute("shapeId").as_int()};
        }
        throw XlsxError("sheet \"" + s.name + "\" has no check box \"" + name + "\"");
    }

    // The state of the legacy drawing's check box of that name (its "ID" or "o:title"); nullopt when
    // the drawing has none.
    std::optional<int> legacyChecked(Sheet& s, const std::string& name) {
        // The sheet names its drawing by a relationship id only; the sheet's relationships lead
        // from there to the VML part.
        auto legacy = s.doc->child("worksheet").child("legacyDrawing");
        if (!legacy || !pkg.has(relsOf(s.part))) return std::nullopt;
        const std::string rid = relId(legacy).as_string();
        for (auto r : partDoc(relsOf(s.part)).child("Relationships").children("Relationship")) {
            if (rid != r.attribute("Id").as_string()) continue;
            const std::string vml = resolve(folderOf(s.part), r.attribute("Target").as_string());
            if (!pkg.has(vml)) return std::nullopt;
            pugi::xml_document* doc;
            try { doc = &partDoc(vml); } catch (const XlsxError&) { return std::nullopt; }
            for (auto x : doc->select_nodes("//*[local-name()='shape']")) {
                auto shape = x.node();
                if (!sameName(shape.attribute("ID").as_string(), name) && !sameName(shape.attribute("o:title").as_string(), name))
                    continue;
                for (auto cd : shape.children()) {
                    if (std::string(cd.name()).find("ClientData") == std::string::npos) continue;
                    if (std::string(cd.attribute("ObjectType").as_string()) != "Checkbox") continue;
                    for (auto c : cd.children())
                        if (std::string(c.name()).find("Checked") != std::string::npos) {
                            const int v = c.text().as_int();
                            return v == 1 ? kChecked : v == 2 ? kMixed : kUnchecked;
                        }
                    // A check box without a "Checked" element is unchecked. This differs from
                    // nullopt, which says that no such box was found.
                    return kUnchecked;
                }
            }
        }
        return std::nullopt;
    }

    // Brings the VML copy of a check box in line with its properties part. The shape is matched by
    // its number, not its name; without a drawing or a matching shape nothing changes and no error
    // is raised.
    void setLegacyChecked(Sheet& s, int shapeId, int state) {
        auto legacy = s.doc->child("worksheet").child("legacyDrawing");
        if (!legacy || !pkg.has(relsOf(s.part))) return;
        const std::string rid = relId(legacy).as_string();
        for (auto r : partDoc(relsOf(s.part)).child("Relationships").children("Relationship")) {
            if (rid != r.attribute("Id").as_string()) continue;
            const std::string vml = resolve(folderOf(s.part), r.attribute("Target").as_string());
            if (!pkg.has(vml)) return;
            pugi::xml_document* doc;
            try { doc = &partDoc(vml); } catch (const XlsxError&) { return; }  // VML that is not XML: left alone
            // The VML shape of control 1025 is called "_x0000_s1025".
            const std::string id = "_x0000_s" + std::to_string(shapeId);
            for (auto x : doc->select_nodes("//*[local-name()='shape']")) {
                auto shape = x.node();
                if (id != shape.attribute("id").as_string() && id != shape.attribute("o:spid").as_string()) continue;
                for (auto cd : shape.children()) {
                    if (std::string(cd.name()).find("ClientData") == std::string::npos) continue;
                    // New elements take the prefix of their parent: "x:ClientData" gives "x:".
                    // With no colon, find returns npos, npos + 1 wraps to 0 and the prefix is
                    // empty.
                    const std::string prefix = std::string(cd.name()).substr(0, std::string(cd.name()).find(':') + 1);
                    while (auto old = cd.child((prefix + "Checked").c_str())) cd.remove_child(old);
                    // Unchecked is written as no element at all, the same convention legacyChecked
                    // reads.
                    if (state != kUnchecked) cd.append_child((prefix + "Checked").c_str()).text() = state == kMixed ? 2 : 1;
                }
                partDirty[vml] = true;
            }
        }
    }

    // Takes the calculation chain out of `pkg` itself together with its content type entry and its
    // workbook relationship, since a package must not name a part it does not hold. The two edited
    // parts are only marked dirty here; saveAs writes them. A second call finds no chain and does
    // nothing.
    void dropCalcChain() {
        const std::string chain = "xl/calcChain.xml";
        if (pkg.has(chain)) {
            pkg.remove(chain);
            auto& ct = partDoc("[Content_Types].xml");
            // The loop must end right after the removal, because the iterator stands on the
            // removed node.
            for (auto o : ct.child("Types").children("Override"))
                if (std::string(o.attribute("PartName").as_string()) == "/" + chain) { ct.child("Types").remove_child(o); break; }
            partDirty["[Content_Types].xml"] = true;
            const std::string rels = "xl/_rels/workbook.xml.rels";
            if (pkg.has(rels)) {
                auto& rd = partDoc(rels);
                for (auto r : rd.child("Relationships").children("Relationship")) {
                    const std::string type = r.attribute("Type").as_string();
                    if (type.size() >= 10 && type.compare(type.size() - 10, 10, "/calcChain") == 0) {
                        rd.child("Relationships").remove_child(r);
                        break;
                    }
                }
                partDirty[rels] = true;
            }
        }
    }
};

Workbook::Workbook() : d(std::make_unique<Impl>()) {}
Workbook::~Workbook() = default;

// The order matters: the workbook's relationships must be read before its sheet list, which names
// the sheets' parts only by relationship id.
std::unique_ptr<Workbook> Workbook::open(const std::string& path) {
    std::unique_ptr<Workbook> wb(new Workbook());
    auto& d = *wb->d;
    d.path = path;
    d.pkg = ZipPackage::read(path);
    // The workbook part is found through the package relationships.
    std::string wbPart = "xl/workbook.xml";
    if (d.pkg.has("_rels/.rels")) {
        auto& rels = d.partDoc("_rels/.rels");
        for (auto r : rels.child("Relationships").children("Relationship")) {
            const std::string type = r.attribute("Type").as_string();
            // Only the end of the type is compared, because the strict and the transitional form
            // of the format begin it with different addresses.
            if (type.size() >= 15 && type.compare(type.size() - 15, 15, "/officeDocument") == 0)
                wbPart = resolve("", r.attribute("Target").as_string());
        }
    }
    if (!d.pkg.has(wbPart)) throw XlsxError("\"" + path + "\" is not a workbook");
    const auto& wbBytes = d.pkg.get(wbPart);
    if (!d.workbook.load_buffer(wbBytes.data(), wbBytes.size(), kParse))
        throw XlsxError("\"" + path + "\": the workbook part is not well-formed");
    std::map<std::string, std::string> targets;
    const std::string wbRels = relsOf(wbPart);
    if (d.pkg.has(wbRels)) {
        auto& rels = d.partDoc(wbRels);
        for (auto r : rels.child("Relationships").children("Relationship")) {
            targets[r.attribute("Id").as_string()] = resolve(folderOf(wbPart), r.attribute("Target").as_string());
            const std::string type = r.attribute("Type").as_string();
            if (type.size() >= 7 && type.compare(type.size() - 7, 7, "/styles") == 0)
                d.stylesPart = targets[r.attribute("Id").as_string()];
            if (type.size() >= 14 && type.compare(type.size() - 14, 14, "/sharedStrings") == 0) {
                const auto doc = d.parse(targets[r.attribute("Id").as_string()]);
                for (auto si : doc->child("sst").children("si")) {
                    std::string text;
                    for (auto t : si.select_nodes(".//*[local-name()='t']")) {
                        // Phonetic runs (rPh) are not part of the shown text.
                        if (std::string(t.node().parent().name()) == "rPh") continue;
                        text += t.node().text().as_string();
                    }
                    // An entry without text is added too; skipping it would shift every later
                    // index.
                    d.shared.push_back(unescapeText(text));
                }
            }
        }
    }
    for (auto s : d.workbook.child("workbook").child("sheets").children("sheet")) {
        const std::string part = targets[relId(s).as_string()];
        if (part.empty() || !d.pkg.has(part)) continue;  // chart sheets and dangling entries
        // The sheet's XML is left unparsed, so a malformed sheet raises its error at first use and
        // not while opening.
        d.sheets.push_back({s.attribute("name").as_string(), part, nullptr, false, {}, false, false});
    }
    if (d.sheets.empty()) throw XlsxError("\"" + path + "\" has no worksheet");
    d.partDirty.clear();
    return wb;
}

std::vector<std::string> Workbook::sheetNames() const {
    std::vector<std::string> out;
    for (const auto& s : d->sheets) out.push_back(s.name);
    return out;
}

bool Workbook::hasSheet(const std::string& name) const { return d->sheetIndex(name) >= 0; }

// Writes the same value into every cell of the area, creating the missing ones.
void Workbook::setValue(const std::string& sheet, const std::string& reference, const CellValue& value) {
    const auto a = d->area(sheet, reference);
    // Checked before any cell is made, and multiplied as long long so that a huge area cannot
    // overflow an int. A1:CV1000, 100 columns by 1000 rows, is exactly the limit and still
    // allowed.
    if ((long long)(a.last.row - a.first.row + 1) * (a.last.col - a.first.col + 1) > 100000)
        throw XlsxError("\"" + reference + "\" covers too many cells");
    auto& s = d->sheet(a.sheet);
    for (int r = a.first.row; r <= a.last.row; ++r)
        for (int c = a.first.col; c <= a.last.col; ++c) d->writeCell(d->findCell(s, r, c, true), value);
    s.dirty = true;
}

// For an area of several cells this reads the top left one, whereas value() gives an empty text. A
// cell that does not exist reads as empty and is not created.
std::string Workbook::text(const std::string& sheet, const std::string& reference) const {
    const auto a = d->area(sheet, reference);
    auto& s = d->sheet(a.sheet);
    return d->cellText(d->findCell(s, a.first.row, a.first.col, false));
}

std::string Workbook::value(const std::string& sheet, const std::string& reference) const {
    const auto a = d->area(sheet, reference);
    if (a.first.row != a.last.row || a.first.col != a.last.col) return {};
    auto& s = d->sheet(a.sheet);
    return d->cellValueText(d->findCell(s, a.first.row, a.first.col, false));
}

// Rows without any cell element are not counted, but a cell that has only a style is enough. The
// highest number is taken, so rows out of order do no harm; an empty sheet gives 0.
int Workbook::lastRow(const std::string& sheetName) const {
    auto& s = d->sheet(sheetName);
    int last = 0, seq = 0;
    for (auto r : s.doc->child("worksheet").child("sheetData").children("row")) {
        ++seq;
        const int rn = r.attribute("r") ? r.attribute("r").as_int() : seq;
        seq = rn;
        if (r.child("c")) last = std::max(last, rn);
    }
    return last;
}

// The state is kept in up to three places: the control's properties part, the legacy drawing and a
// linked cell. All are updated here so that they agree.
void Workbook::setCheckBox(const std::string& sheet, const std::string& name, int state) {
    auto& s = d->sheet(sheet);
    const auto ctl = d->control(s, name);
    auto& prop = d->partDoc(ctl.propPart);
    auto pr = prop.child("formControlPr");
    if (!pr) throw XlsxError("\"" + name + "\" is not a form control");
    // Removed first so the attribute cannot appear twice; its absence is how an unchecked box is
    // stored.
    pr.remove_attribute("checked");
    if (state == kChecked) pr.append_attribute("checked") = "Checked";
    else if (state == kMixed) pr.append_attribute("checked") = "Mixed";
    d->partDirty[ctl.propPart] = true;
    d->setLegacyChecked(s, ctl.shapeId, state);
    // A box linked to a cell sets the cell too, as clicking it would.
    const std::string link = pr.attribute("fmlaLink").as_string();
    // A link that names a sheet is not followed, so that cell keeps its value.
    if (!link.empty() && link.find('!') == std::string::npos) {
        if (const auto ref = parseCellRef(link)) {
            auto c = d->findCell(s, ref->row, ref->col, true);
            // Emptying the cell first also removes any formula and old type; only then can the
            // boolean type and value be added. A mixed box is written as 0, like an unchecked one.
            d->writeCell(c, CellValue{});
            c.append_attribute("t") = "b";
            c.append_child("v").text() = state == kChecked ? "1" : "0";
            s.dirty = true;
        }
    }
}

int Workbook::checkBox(const std::string& sheet, const std::string& name) const {
    auto& s = d->sheet(sheet);
    Impl::Control ctl;
    try {
        ctl = d->control(s, name);
    } catch (const XlsxError&) {
        // A box known only to the sheet's legacy drawing (a workbook converted from the old format).
        if (const auto state = d->legacyChecked(s, name)) return *state;
        throw;
    }
    const std::string checked = d->partDoc(ctl.propPart).child("formControlPr").attribute("checked").as_string();
    if (checked == "Checked") return kChecked;
    if (checked == "Mixed") return kMixed;
    return kUnchecked;
}

// Works on a copy of the package, and the dirty marks stay set, so a later save carries all the
// changes again. Only the removal of the calculation chain reaches the package held in memory.
void Workbook::saveAs(const std::string& path) {
    ZipPackage out = d->pkg;
    auto serialize = [](const pugi::xml_document& doc) {
        // The part's own declaration was kept by the parse: print everything but it, so the part
        // carries exactly one (two make the package unreadable to the spreadsheet application).
        std::ostringstream os;
        for (pugi::xml_node n : doc.children())
            if (n.type() != pugi::node_declaration) n.print(os, "", pugi::format_raw, pugi::encoding_utf8);
        // The declared encoding has to match the one used for printing above. Raw printing adds no
        // indentation, which would otherwise end up as extra whitespace in the part.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n" + os.str();
    };
    bool changed = false;
    for (const auto& s : d->sheets)
        if (s.dirty) { out.put(s.part, serialize(*s.doc)); changed = true; }
    if (changed) {
        // Values changed under formulas: recalculated on the next open, with a fresh calculation chain.
        d->dropCalcChain();
        // The copy is taken again because dropCalcChain has just removed a part from the package;
        // the sheets must then be put into this new copy.
        out = ZipPackage(d->pkg);
        for (const auto& s : d->sheets)
            if (s.dirty) out.put(s.part, serialize(*s.doc));
        auto wbNode = d->workbook.child("workbook");
        auto calc = wbNode.child("calcPr");
        if (!calc) {
            auto after = wbNode.child("definedNames") ? wbNode.child("definedNames") : wbNode.child("sheets");
            // The order of the workbook's children is fixed by the format, and calcPr comes after
            // the sheets and the defined names.
            calc = wbNode.insert_child_after("calcPr", after);
        }
        if (calc.attribute("fullCalcOnLoad")) calc.attribute("fullCalcOnLoad") = "1";
        else calc.append_attribute("fullCalcOnLoad") = "1";
        std::string wbPart = "xl/workbook.xml";
        for (const auto& n : out.names())
            if (n.size() >= 12 && n.compare(n.size() - 12, 12, "workbook.xml") == 0) { wbPart = n; break; }
        out.put(wbPart, serialize(d->workbook));
    }
    // Comes after dropCalcChain, which marks the content types and workbook relationships dirty.
    // Each mark is set on a part that partDoc has parsed, so `at` finds its document.
    for (const auto& [part, dirty] : d->partDirty)
        if (dirty && out.has(part)) out.put(part, serialize(*d->parts.at(part)));
    out.write(path);
}

}  // namespace xlsx
