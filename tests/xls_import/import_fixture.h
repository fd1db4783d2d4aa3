// Shared set-up of the workbook import tests: valuation file 7 under a fresh root, the program folder
// with the two layout files of data/, the headless forms backend, and workbooks built by the tests
// from the layout files (every item of a sheet at the cell its section names; check boxes as form
// controls on the sheet).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "exchange/xls_import/xls_import.h"
#include "output/mdu_output.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/headless.h"
#include "platform/text/cp932.h"
#include "platform/xlsx/xlsx.h"
#include "platform/xlsx/zip_package.h"
#include "support/temp_dir.h"

#ifndef MEROVIN_DATA_DIR
#error "MEROVIN_DATA_DIR names the data folder of the source tree"
#endif

namespace xls_test {

using Layout = std::map<std::string, std::map<std::string, std::string>>;  // section -> item -> value

// The sections of a layout file (CP932), keys as they stand.
inline Layout readLayout(const std::string& path) {
    // Bytes are read raw and converted before the text is split: the second byte of a CP932
    // character may equal '[' or ']', so bracket searches on unconverted bytes could hit the
    // middle of a character. A file that does not open gives empty text here, not an error, and
    // lookups in the layout then fail.
    std::ifstream f(path, std::ios::binary);
    const std::string text = ::text::fromCp932(std::string(std::istreambuf_iterator<char>(f), {}));
    Layout out;
    std::string section;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find('\n', pos);
        // A last line without a newline still counts; pos then passes the end of the text and the
        // loop stops.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        // The carriage return has to go, or it would stay at the end of each cell address.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // For "[S-1-2]" the bracket is found at index 6, so five characters from index 1 give
            // "S-1-2".
            section = line.substr(1, line.find(']') - 1);
            // Makes the entry even when no item follows, so that an empty section differs from an
            // absent one.
            out[section];
            continue;
        }
        const auto eq = line.find('=');
        // The first '=' divides item from value, so a value may hold further ones. A repeated item
        // takes its last value, and a line without '=' is dropped.
        if (eq != std::string::npos) out[section][line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

// The files in the source tree, which the tests only read; programLayout() names the copies they
// may change.
inline std::string layoutPath(bool formal) {
    return std::string(MEROVIN_DATA_DIR) + (formal ? "/HyokaExcel_H31ALL.ini" : "/HyokaExcel_H31.ini");
}

// A sheet of a test workbook: its name, the layout section it is filled from (its name when empty),
// the item values (a text starting with "#" is written as a number cell) and check boxes.
struct Sheet {
    std::string name;
    // Keyed by layout item. An item that the section lacks, or whose layout value is not a cell
    // address, is dropped without a message.
    std::map<std::string, std::string> values;
    // Keyed by layout item too, not by the control's name; a check-box item left out here becomes
    // an unticked box.
    std::map<std::string, bool> checks;
    std::string section;
};

// Writes the workbook: each value at its item's address in the layout; every check-box item of the
// section becomes a form control of that name (ticked when `checks` says so).
inline void makeWorkbook(const std::string& path, const std::vector<Sheet>& sheets, const std::string& layoutFile) {
    const Layout layout = readLayout(layoutFile);
    {
        // First pass, for the cells. The inner block ends the writer's life before the second pass
        // opens the saved file as a package.
        xlsx::NewWorkbook wb(path);
        for (const auto& s : sheets) {
            wb.addSheet(s.name);
            const auto sec = layout.find(s.section.empty() ? s.name : s.section);
            for (const auto& [item, value] : s.values) {
                // A sheet without a section still exists in the workbook, just with no cells.
                if (sec == layout.end()) continue;
                const auto at = sec->second.find(item);
                if (at == sec->second.end() || !xlsx::parseCellRef(at->second)) continue;
                // "#0.05" becomes the number 0.05 and "0.05" stays text, which lets a test choose
                // what cell type the import meets. The text after '#' must begin with a number,
                // since std::stod throws otherwise.
                if (!value.empty() && value[0] == '#')
                    wb.set(s.name, at->second, std::stod(value.substr(1)));
                else
                    wb.set(s.name, at->second, value);
            }
        }
        wb.save();
    }
    auto pkg = xlsx::ZipPackage::read(path);
    // The shape number runs on across the sheets, because the ctrlProp part names are built from
    // it and must differ within the package. sheetNo also counts sheets without boxes, as the
    // worksheet parts are numbered by sheet order.
    int shape = 1025, sheetNo = 0;
    for (const auto& s : sheets) {
        ++sheetNo;
        const auto sec = layout.find(s.section.empty() ? s.name : s.section);
        if (sec == layout.end()) continue;
        std::vector<std::pair<std::string, bool>> boxes;
        // For these items the layout value is the name of a control, not a cell address; an empty
        // name gives no box.
        for (const auto& [item, value] : sec->second)
            if (item.find("ﾁｪｯｸ") != std::string::npos && !value.empty()) {
                const auto c = s.checks.find(item);
                boxes.emplace_back(value, c != s.checks.end() && c->second);
            }
        if (boxes.empty()) continue;
        // In the order of their names ("Check Box 2" before "Check Box 10"), as a workbook made by hand
        // holds them; the spreadsheet engine names the boxes of an old-format file by that order.
        std::sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) {
            // Shorter names first, then by character: this equals the numeric order as long as the
            // names share one prefix and their numbers have no leading zeros.
            return a.first.size() != b.first.size() ? a.first.size() < b.first.size() : a.first < b.first;
        });
        const std::string part = "xl/worksheets/sheet" + std::to_string(sheetNo) + ".xml";
        std::string xml = pkg.get(part);
        std::string controls = "<legacyDrawing r:id=\"rId900\"/><mc:AlternateContent "
                               "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
                               "<mc:Choice Requires=\"x14\"><controls>";
        std::string rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                           "<Relationship Id=\"rId900\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                           "relationships/vmlDrawing\" Target=\"../drawings/vmlDrawing" +
                           std::to_string(sheetNo) + ".vml\"/>";
        // The legacy drawing as the spreadsheet application writes it, so the spreadsheet engine reads
        // the boxes too: a shape type, a place, an anchor.
        std::string vml = "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                          "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><v:shapetype id=\"_x0000_t201\" "
                          "coordsize=\"21600,21600\" o:spt=\"201\" path=\"m,l,21600r21600,l21600,xe\"><v:stroke "
                          "joinstyle=\"miter\"/><v:path shadowok=\"f\" o:extrusionok=\"f\" strokeok=\"f\" fillok=\"f\" "
                          "o:connecttype=\"rect\"/><o:lock v:ext=\"edit\" shapetype=\"t\"/></v:shapetype>";
        int n = 0;
        for (const auto& [name, on] : boxes) {
            ++n;
            // The drawing holds rId900, so the first box gets rId901, the second rId902; a clash
            // would point a control at the wrong part.
            const std::string rid = "rId" + std::to_string(900 + n);
            const std::string prop = "ctrlProp" + std::to_string(shape) + ".xml";
            controls += "<control shapeId=\"" + std::to_string(shape) + "\" r:id=\"" + rid + "\" name=\"" + name + "\"/>";
            rels += "<Relationship Id=\"" + rid +
                    "\" Type=\"http://schemas.microsoft.com/office/2007/relationships/ctrlProp\" Target=\"../ctrlProps/" +
                    prop + "\"/>";
            // A box is described in several parts that must agree: the control entry and the
            // relationship share the rId, and the control and the drawing shape share the shape
            // number. The tick is written both here and in the drawing, so either way of reading
            // gives the same state.
            pkg.put("xl/ctrlProps/" + prop,
                    std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><formControlPr "
                                "xmlns=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/main\" objectType=\"CheckBox\"") +
                        (on ? " checked=\"Checked\"" : "") + " lockText=\"1\"/>");
            // Boxes are 14 pt high and placed 15 pt apart (the first at 15 pt, the second at 30
            // pt), so they do not overlap.
            vml += "<v:shape id=\"_x0000_s" + std::to_string(shape) +
                   "\" type=\"#_x0000_t201\" style=\"position:absolute;margin-left:300pt;margin-top:" + std::to_string(15 * n) +
                   "pt;width:60pt;height:14pt;z-index:" + std::to_string(n) +
                   "\" filled=\"f\" stroked=\"f\" o:insetmode=\"auto\"><v:textbox><div>" + name +
                   "</div></v:textbox><x:ClientData ObjectType=\"Checkbox\"><x:SizeWithCells/><x:Anchor>5, 0, " +
                   std::to_string(n) + ", 0, 7, 0, " + std::to_string(n + 1) + ", 0</x:Anchor><x:AutoFill>False</x:AutoFill>" +
                   (on ? "<x:Checked>1</x:Checked>" : "") + "<x:NoThreeD/></x:ClientData></v:shape>";
            ++shape;
        }
        controls += "</controls></mc:Choice></mc:AlternateContent>";
        // The controls go in as the last children of the worksheet element, ahead of its closing
        // tag.
        xml.insert(xml.rfind("</worksheet>"), controls);
        // The inserted controls use the r: prefix, so it must be declared, but a second
        // declaration on the same element would make the XML malformed. The 11 is the length of
        // "<worksheet " with its space, so the text lands before the first attribute.
        if (xml.find("xmlns:r=") == std::string::npos)
            xml.replace(xml.find("<worksheet ") + 11, 0,
                        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" ");
        pkg.put(part, xml);
        pkg.put("xl/worksheets/_rels/sheet" + std::to_string(sheetNo) + ".xml.rels", rels + "</Relationships>");
        pkg.put("xl/drawings/vmlDrawing" + std::to_string(sheetNo) + ".vml", vml + "</xml>");
    }
    // Replaces the workbook saved by the first pass with the extended package.
    pkg.write(path);
}

// The context, the file settings, the run and the output globals live outside the fixture and
// outlast a test, so they are reset both before and after it. Paths and databases lie under the
// temporary folder.
class ImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The resets come first, so that the folders and numbers set below are put on a fresh
        // state.
        core::resetContext();
        core::resetFileSettings();
        xls_import::resetRun();
        auto& f = core::folders();
        f.ValuationRootFolder = dir.str();
        f.ProgramFolder = dir.file("program");
        f.RootFolder = dir.file("program");
        f.MasterFolder = dir.file("MST");
        f.UnifiedCodeFolder = dir.file("CODE");
        // The folders must exist before the layout files are copied, as copy_file does not create
        // them.
        for (const char* d : {"0007", "program", "MST", "CODE", "books"}) std::filesystem::create_directories(dir.path() / d);
        // Copies, so that aliasSection() can append to them without changing the source tree.
        for (const char* name : {"HyokaExcel_H31ALL.ini", "HyokaExcel_H31.ini"})
            std::filesystem::copy_file(std::string(MEROVIN_DATA_DIR) + "/" + name, dir.file("program/") + name);
        core::openFile().CurrentFileNumber = 7;
        core::openFile().CurrentFileFolder = dir.file("0007") + "/";
        // The kind most tests expect. Some set 1 instead and then find a sheet's fraction stored
        // as it stands: 0.045 stays 0.045 where kind 2 gives 4.5.
        MduOutput::outputGlobals().ExcelOutputKind = 2;
        xls_import::run().resetWorkbook();
    }
    void TearDown() override {
        xls_import::resetRun();
        MduOutput::outputGlobals().ExcelOutputKind = 0;
        core::resetFileSettings();
        core::resetContext();
    }

    // Appends to the program folder's layout files a copy of section `from` under the name `to` (sheets
    // whose own sections these tests do not depend on).
    // `extra` items (item -> cell) are added to it.
    void aliasSection(const std::string& from, const std::string& to, const std::map<std::string, std::string>& extra = {}) {
        for (bool formal : {true, false}) {
            // Reads the source file, not the copy, so `from` must be a section of the source tree;
            // an alias made earlier is not found.
            const Layout layout = readLayout(layoutPath(formal));
            const auto sec = layout.find(from);
            // A failed ASSERT leaves this helper only; the calling test runs on.
            ASSERT_NE(sec, layout.end()) << from;
            // The leading line break puts the header on a line of its own even if the file does
            // not end with one.
            std::string add = "\r\n[" + to + "]\r\n";
            for (const auto& [item, value] : sec->second) add += item + "=" + value + "\r\n";
            // Written after the copied items, so an extra item of the same name wins when the file
            // is read by readLayout().
            for (const auto& [item, value] : extra) add += item + "=" + value + "\r\n";
            // Binary mode keeps the CR LF pairs as written, and the temporary stream closes at the
            // end of the statement, so the section is on disk when the next reader opens the file.
            std::ofstream(programLayout(formal), std::ios::binary | std::ios::app) << ::text::toCp932(add);
        }
    }
    std::string programLayout(bool formal) const {
        return dir.file("program/") + (formal ? "HyokaExcel_H31ALL.ini" : "HyokaExcel_H31.ini");
    }

    std::string book(const std::string& name) const { return dir.file("books/" + name); }
    // The databases the writers fill lie in the folder of valuation file 7.
    std::string inFile(const std::string& name) const { return dir.file("0007/" + name); }

    // Opens the workbook and makes `sheet` the run's sheet, with the target land and kind.
    void useSheet(const std::string& path, const std::string& sheet, const std::string& target = "住-1", int kind = 1) {
        // If opening fails, the rest is skipped and the run keeps its earlier target and kind.
        ASSERT_TRUE(MduOutput::OpenExcelWorkbook(wb, path, "")) << MduOutput::WorkbookError();
        ASSERT_TRUE(MduOutput::GetWorksheet(wb, xls_import::run().sheet, sheet));
        xls_import::run().target = target;
        xls_import::run().landKind = kind;
    }
    // A workbook of one sheet, made the run's sheet.
    void oneSheet(const Sheet& s, const std::string& target = "住-1", int kind = 1) {
        // The counter gives one-1.xlsx, one-2.xlsx and so on, so a second workbook in a test does
        // not overwrite the one `wb` still holds.
        const std::string path = book("one-" + std::to_string(++books_) + ".xlsx");
        // Built from the program folder's copy, which also knows the aliased sections.
        makeWorkbook(path, {s}, programLayout(true));
        useSheet(path, s.name, target, kind);
    }

    // Stored values (nullopt-like: `missing` when there is no row).
    static constexpr double kMissing = -999999;
    // The database is opened afresh on each call, so the value comes from what the writer stored.
    // An empty `no` leaves out the land condition. kMissing tells an absent row from a stored 0, a
    // difference many tests rely on.
    double real(const std::string& file, const std::string& no, double page, double v, const char* table = "実数テーブル") {
        auto db = dao::Database::open(inFile(file));
        auto rs = no.empty() ? db.openRecordset(std::string("SELECT 値 FROM ") + table + " WHERE 頁番号 = ? AND 値番号 = ?",
                                                {dao::Variant(page), dao::Variant(v)})
                             : db.openRecordset(std::string("SELECT 値 FROM ") + table +
                                                    " WHERE 標準地番号 = ? AND 頁番号 = ? AND 値番号 = ?",
                                                {dao::Variant(no), dao::Variant(page), dao::Variant(v)});
        return rs.Eof() ? kMissing : rs[0].toDouble();
    }
    // An absent row gives "<missing>" and a stored empty text gives "", so tests can tell "not
    // written" from "cleared".
    std::string text(const std::string& file, const std::string& no, double page, double v, const char* table = "文字テーブル") {
        auto db = dao::Database::open(inFile(file));
        auto rs = db.openRecordset(std::string("SELECT 値 FROM ") + table + " WHERE 標準地番号 = ? AND 頁番号 = ? AND 値番号 = ?",
                                   {dao::Variant(no), dao::Variant(page), dao::Variant(v)});
        return rs.Eof() ? "<missing>" : rs[0].toText();
    }
    std::string memo(const std::string& file, const std::string& no, double v) { return text(file, no, 1, v, "メモテーブル"); }
    // Cells of a grid are addressed by page, SS number, row and column: grid(file, "住-1", 2, 1,
    // 16, 5) reads row 16, column 5 of grid 1 on page 2.
    double grid(const std::string& file, const std::string& no, double page, double ss, double r, double c) {
        auto db = dao::Database::open(inFile(file));
        auto rs = db.openRecordset("SELECT 値 FROM SS実数テーブル WHERE 標準地番号 = ? AND 頁番号 = ? AND SS番号 = ? AND 行番号 = ? AND 列番号 = ?",
                                   {dao::Variant(no), dao::Variant(page), dao::Variant(ss), dao::Variant(r), dao::Variant(c)});
        return rs.Eof() ? kMissing : rs[0].toDouble();
    }
    // A field of a row found by SQL.
    dao::Variant field(const std::string& file, const std::string& sql, const std::vector<dao::Variant>& params = {}) {
        // Takes the first column of the first row; a default Variant stands for no row.
        auto db = dao::Database::open(inFile(file));
        auto rs = db.openRecordset(sql, params);
        return rs.Eof() ? dao::Variant() : rs[0].value();
    }
    // Card rows of a case.
    double cardNumber(const std::string& file, const std::string& name, double number, const std::string& form, double control) {
        // Numbers and texts lie in separate tables, so one control number can hold both: control
        // 23 of SO_T01_1 has 200 here and "青山" through cardText().
        auto db = dao::Database::open(inFile(file));
        auto rs = db.openRecordset("SELECT 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = ?",
                                   {dao::Variant(name), dao::Variant(number), dao::Variant(form), dao::Variant(control)});
        return rs.Eof() ? kMissing : rs[0].toDouble();
    }
    std::string cardText(const std::string& file, const std::string& name, double number, const std::string& form, double control) {
        auto db = dao::Database::open(inFile(file));
        auto rs = db.openRecordset("SELECT 値 FROM 文字テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = ?",
                                   {dao::Variant(name), dao::Variant(number), dao::Variant(form), dao::Variant(control)});
        return rs.Eof() ? "<missing>" : rs[0].toText();
    }
    // For tables keyed by the two fields 管理１ and 管理２ instead of a land number; the caller names
    // the table.
    double flat(const std::string& file, const char* table, const std::string& name, double number, double page, double v) {
        auto db = dao::Database::open(inFile(file));
        auto rs = db.openRecordset(std::string("SELECT 値 FROM ") + table + " WHERE 管理１ = ? AND 管理２ = ? AND 頁番号 = ? AND 値番号 = ?",
                                   {dao::Variant(name), dao::Variant(number), dao::Variant(page), dao::Variant(v)});
        return rs.Eof() ? kMissing : rs[0].toDouble();
    }

    // Declared first and so destroyed last: the workbook is gone before the folder that holds its
    // file.
    testing_support::TempDir dir;
    forms::HeadlessUi ui;
    MduOutput::Workbook wb;
    int books_ = 0;
};

}  // namespace xls_test
