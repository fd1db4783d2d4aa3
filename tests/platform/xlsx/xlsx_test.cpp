/*
 * Writes small workbooks into a temporary folder, changes them and opens the saved file again, so
 * what is compared has been through the disk. NewWorkbook makes a file from nothing, Workbook
 * fills an existing one, and ZipPackage reaches the raw XML parts, both to plant content and to
 * look at what was written. makeBase gives many tests their starting file, and addCheckBox patches
 * that file in place, so it has to run before Workbook::open. The safety tests break a write
 * partway, by a full disk, a kill or a refused step, and then compare the file's bytes and the
 * folder's listing with what stood there before.
 */
#include <gtest/gtest.h>

#include "platform/shell/replacement.h"
#include "support/fault_run.h"

#include <filesystem>
#include <set>

#include "platform/xlsx/xlsx.h"
#include "platform/xlsx/zip_package.h"
#include "support/disk_full.h"
#include "support/temp_dir.h"
#include "support/replace_faults.h"

using namespace xlsx;
using testing_support::TempDir;

namespace {

// A workbook as a distributed one looks: two sheets with full-width names, text and numbers,
// defined names (one global, one local to the second sheet).
std::string makeBase(const TempDir& dir) {
    const auto path = dir.file("base.xlsx");
    NewWorkbook wb(path);
    wb.addSheet("S-1-1");
    wb.addSheet("Ｆ-2-1");
    wb.set("S-1-1", "A1", std::string("標準地番号"));
    wb.set("S-1-1", "B1", 12.5);
    // Rows 2 to 9 are left out on purpose of the layout: tests put new rows between row 1 and row
    // 10 and check their order.
    wb.set("S-1-1", "D10", std::string("後ろの行"));
    wb.set("Ｆ-2-1", "C5", std::string("旧"));
    // The name points at a cell that holds nothing yet, so a write through the name has to create
    // row 3 as well as the cell.
    wb.defineName("幅員", "S-1-1", "C3");
    wb.save();
    return path;
}

// Adds a form check box "Check Box 1" (shape 1025) on the first sheet, with its legacy drawing.
void addCheckBox(const std::string& path, bool checked) {
    // The file at path is read whole, patched in memory and written back over itself at the end.
    // The sheet part, the relationships, the control's properties and the drawing refer to each
    // other by id, so a change to one id has to be made in each of them.
    auto pkg = ZipPackage::read(path);
    std::string sheet = pkg.get("xl/worksheets/sheet1.xml");
    const std::string controls =
        "<legacyDrawing r:id=\"rId91\"/><mc:AlternateContent "
        "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"><mc:Choice Requires=\"x14\">"
        "<controls><control shapeId=\"1025\" r:id=\"rId92\" name=\"Check Box 1\"/></controls></mc:Choice>"
        "</mc:AlternateContent>";
    // The controls go in just before the closing tag, after the sheet data. A sheet without that
    // tag would give npos, and insert would throw.
    const auto end = sheet.rfind("</worksheet>");
    sheet.insert(end, controls);
    // The inserted markup uses r:id, so the prefix must be declared on the root or the XML is not
    // well formed. "<worksheet " is 11 characters long, so the declaration lands right after the
    // space and brings its own trailing space. The mc prefix needs no such step, as it is declared
    // on the element that uses it.
    if (sheet.find("xmlns:r=") == std::string::npos)
        sheet.replace(sheet.find("<worksheet ") + 11, 0,
                      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" ");
    pkg.put("xl/worksheets/sheet1.xml", sheet);
    // rId91 and rId92 are the ids the sheet's legacyDrawing and control elements use. Targets are
    // relative to the sheet's folder, hence the "../".
    pkg.put("xl/worksheets/_rels/sheet1.xml.rels",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId91\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/vmlDrawing\" Target=\"../drawings/vmlDrawing1.vml\"/>"
            "<Relationship Id=\"rId92\" Type=\"http://schemas.microsoft.com/office/2007/relationships/ctrlProp\" Target=\"../ctrlProps/ctrlProp1.xml\"/>"
            "</Relationships>");
    // An unchecked box has no checked attribute at all. The link to $H$1 is what lets a test see
    // the state in a cell.
    pkg.put("xl/ctrlProps/ctrlProp1.xml",
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><formControlPr "
                        "xmlns=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/main\" objectType=\"CheckBox\"") +
                (checked ? " checked=\"Checked\"" : "") + " fmlaLink=\"$H$1\" lockText=\"1\"/>");
    // The same state is stored a second time here, as an x:Checked element that is left out when
    // unchecked. The 1025 in the shape's id matches the control's shapeId, and both copies of the
    // state follow the one argument, so they start out in agreement.
    pkg.put("xl/drawings/vmlDrawing1.vml",
            std::string("<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><v:shape id=\"_x0000_s1025\" o:spid=\"_x0000_s1025\">"
                        "<x:ClientData ObjectType=\"Checkbox\">") +
                (checked ? "<x:Checked>1</x:Checked>" : "") + "</x:ClientData></v:shape></xml>");
    pkg.write(path);
}

}  // namespace

// Rows and columns count from 1, and the column letters work as digits in base 26 with A as 1: AA
// is 26 + 1 = 27, and XFD is 24*676 + 6*26 + 4 = 16384, the last column of a sheet.
TEST(XlsxCellRef, AddressesAndNames) {
    EXPECT_EQ(parseCellRef("B3")->row, 3);
    EXPECT_EQ(parseCellRef("$AA$10")->col, 27);
    EXPECT_EQ(parseCellRef("xfd1048576")->col, 16384);
    // The whole string has to be an address: a trailing space or colon, row 0, a fourth column
    // letter or a missing half each give an empty result, not an exception.
    for (const char* bad : {"", "3B", "B", "B0", "ABCD1", "B3:", "幅員", "B3 "}) EXPECT_FALSE(parseCellRef(bad)) << bad;
    // cellName takes the row first and the column second, the reverse of how the address reads.
    EXPECT_EQ(cellName(3, 2), "B3");
    EXPECT_EQ(cellName(1, 27), "AA1");
}

TEST(XlsxNewWorkbook, RefusesBadSheetNames) {
    TempDir dir;
    NewWorkbook wb(dir.file("x.xlsx"));
    wb.addSheet("Ｇ-3");
    EXPECT_THROW(wb.addSheet("Ｇ-3"), XlsxError);
    EXPECT_THROW(wb.addSheet("a/b"), XlsxError);
    // Sheet names may have at most 31 characters, so 32 is the first length refused.
    EXPECT_THROW(wb.addSheet(std::string(32, 'x')), XlsxError);
    EXPECT_THROW(wb.set("ない", "A1", 1.0), XlsxError);
    EXPECT_THROW(wb.set("Ｇ-3", "幅員", 1.0), XlsxError);
    // Constructing with a folder that does not exist must succeed; the path is only put to the
    // test by save, which is where the error is expected.
    NewWorkbook bad("/nonexistent-folder/x.xlsx");
    bad.addSheet("a");
    EXPECT_THROW(bad.save(), XlsxError);
}

TEST(XlsxWorkbook, FillsCellsByAddressAndNameAndKeepsTheRest) {
    TempDir dir;
    const auto base = makeBase(dir);
    auto wb = Workbook::open(base);
    EXPECT_EQ(wb->sheetNames(), (std::vector<std::string>{"S-1-1", "Ｆ-2-1"}));
    // Sheet names are matched without regard to ASCII case, as spreadsheet programs do.
    EXPECT_TRUE(wb->hasSheet("s-1-1"));
    EXPECT_FALSE(wb->hasSheet("F-2-1"));  // half-width is another sheet
    EXPECT_EQ(wb->text("S-1-1", "A1"), "標準地番号");
    EXPECT_EQ(wb->text("S-1-1", "B1"), "12.5");

    wb->setValue("S-1-1", "幅員", 4.5);                  // defined name
    wb->setValue("S-1-1", "$B$1", std::string("舗装"));    // replaces a number by a text
    wb->setValue("S-1-1", "A5", std::string(" 先頭に空白"));  // new row between existing ones
    wb->setValue("Ｆ-2-1", "C5:D6", 7.0);                // a range gets the value in every cell
    // A refused write must leave the workbook usable: the same object is saved below and the
    // values set before it have to be there.
    EXPECT_THROW(wb->setValue("S-1-1", "無い名前", 1.0), XlsxError);
    EXPECT_THROW(wb->setValue("無いシート", "A1", 1.0), XlsxError);
    const auto out = dir.file("out.xlsx");
    wb->saveAs(out);

    auto back = Workbook::open(out);
    // The cell is read by address and then by name, which shows that the name led to C3 and still
    // does after the save.
    EXPECT_EQ(back->text("S-1-1", "C3"), "4.5");
    EXPECT_EQ(back->text("S-1-1", "幅員"), "4.5");
    EXPECT_EQ(back->text("S-1-1", "B1"), "舗装");
    EXPECT_EQ(back->text("S-1-1", "A5"), " 先頭に空白");
    EXPECT_EQ(back->text("S-1-1", "A1"), "標準地番号");
    EXPECT_EQ(back->text("S-1-1", "D10"), "後ろの行");
    // D6 is the far corner of C5:D6, so a fill that stopped at the first cell or the first row
    // would show here. 7.0 is stored without a decimal part.
    EXPECT_EQ(back->text("Ｆ-2-1", "D6"), "7");
    // A cell that was never written reads as an empty text and is not an error.
    EXPECT_EQ(back->text("Ｆ-2-1", "Z99"), "");
    // Rows stay in order (a reader that expects ascending rows would otherwise fail).
    const auto sheet = ZipPackage::read(out).get("xl/worksheets/sheet1.xml");
    // The closing quote keeps r="3" from matching a longer number, and cells do not match because
    // their r starts with a letter, as in r="C3".
    EXPECT_LT(sheet.find("r=\"3\""), sheet.find("r=\"5\""));
    EXPECT_LT(sheet.find("r=\"5\""), sheet.find("r=\"10\""));
    // Exactly one XML declaration per rewritten part: a second one makes the package unreadable.
    for (const char* part : {"xl/worksheets/sheet1.xml", "xl/workbook.xml"}) {
        const auto xml = ZipPackage::read(out).get(part);
        // rfind with position 0 can only match at the very start, so this is a prefix test; the
        // next line searches from 1 for a second declaration.
        EXPECT_EQ(xml.rfind("<?xml", 0), 0u) << part;
        EXPECT_EQ(xml.find("<?xml", 1), std::string::npos) << part;
    }
    // This attribute makes a spreadsheet program recalculate the formulas on opening, so results
    // cached before the cells were filled are not shown.
    EXPECT_NE(ZipPackage::read(out).get("xl/workbook.xml").find("fullCalcOnLoad=\"1\""), std::string::npos);
    // The base stays as it was.
    EXPECT_EQ(Workbook::open(base)->text("S-1-1", "B1"), "12.5");
}

TEST(XlsxWorkbook, CheckBoxesFollowTheSpreadsheetConstants) {
    TempDir dir;
    const auto base = makeBase(dir);
    addCheckBox(base, false);
    auto wb = Workbook::open(base);
    EXPECT_EQ(wb->checkBox("S-1-1", "Check Box 1"), kUnchecked);
    wb->setCheckBox("S-1-1", "Check Box 1", kChecked);
    EXPECT_THROW(wb->setCheckBox("S-1-1", "Check Box 9", kChecked), XlsxError);
    // Boxes are looked up within the named sheet: the box exists in this workbook, but on the
    // first sheet only.
    EXPECT_THROW(wb->checkBox("Ｆ-2-1", "Check Box 1"), XlsxError);
    const auto out = dir.file("checked.xlsx");
    wb->saveAs(out);
    auto back = Workbook::open(out);
    EXPECT_EQ(back->checkBox("S-1-1", "Check Box 1"), kChecked);
    EXPECT_EQ(back->text("S-1-1", "H1"), "TRUE");  // the linked cell follows
    const auto pkg = ZipPackage::read(out);
    // The drawing's copy of the state has to change along with the control's properties, or the
    // two would disagree.
    EXPECT_NE(pkg.get("xl/drawings/vmlDrawing1.vml").find("<x:Checked>1</x:Checked>"), std::string::npos);
    back->setCheckBox("S-1-1", "Check Box 1", kUnchecked);
    back->saveAs(out);  // over the file it was opened from
    EXPECT_EQ(Workbook::open(out)->checkBox("S-1-1", "Check Box 1"), kUnchecked);
    // Unchecking removes the element instead of setting it to 0. The search text is the end of
    // both the opening and the closing tag, so a leftover of either would be found.
    EXPECT_EQ(ZipPackage::read(out).get("xl/drawings/vmlDrawing1.vml").find("Checked>"), std::string::npos);
}

// A file of another kind, a path with no file and a target folder that does not exist are all
// reported as XlsxError, so a caller needs one handler for opening and saving.
TEST(XlsxWorkbook, NotAWorkbookAndFailedSavesAreErrors) {
    TempDir dir;
    testing_support::writeFile(dir.path() / "old.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "binary");
    EXPECT_THROW(Workbook::open(dir.file("old.xls")), XlsxError);
    EXPECT_THROW(Workbook::open(dir.file("missing.xlsx")), XlsxError);
    auto wb = Workbook::open(makeBase(dir));
    wb->setValue("S-1-1", "A1", 1.0);
    EXPECT_THROW(wb->saveAs(dir.file("no-such-folder/out.xlsx")), XlsxError);
}

// Both ways of writing are tried against the same file, NewWorkbook::save and ZipPackage::write.
// Each must throw and leave the old bytes in place.
TEST(XlsxSafety, AFailedSaveKeepsTheOldWorkbook) {
    TempDir dir;
    const std::string base = makeBase(dir);
    const std::string before = testing_support::readFile(base);
    std::string big;
    // The digits vary from piece to piece so that compression cannot shrink the text to almost
    // nothing and let the write fit. The largest product, 19999 * 7919, is about 158 million and
    // stays within an int.
    for (int i = 0; i < 20000; ++i) big += "行" + std::to_string(i * 7919);
    {
        NewWorkbook wb(base);
        wb.addSheet("S-1-1");
        for (int r = 1; r <= 300; ++r) wb.set("S-1-1", "A" + std::to_string(r), big.substr(static_cast<std::size_t>(r) * 97, 300));
        // Made after the cells are set and gone at the end of the block, so it covers the save but
        // not the reading of the file that follows.
        testing_support::DiskFull full(before.size() + 1000);
        EXPECT_THROW(wb.save(), XlsxError);
    }
    EXPECT_EQ(testing_support::readFile(base), before);
    {
        auto pkg = ZipPackage::read(base);
        pkg.put("xl/big.bin", big);
        testing_support::DiskFull full(before.size() + 1000);
        EXPECT_THROW(pkg.write(base), XlsxError);
    }
    EXPECT_EQ(testing_support::readFile(base), before);
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file() ? 1 : 0;
    // Just the workbook itself may remain; a work file left over from either failed write would
    // raise the count.
    EXPECT_EQ(files, 1u);
}

// A workbook saved over the one of yesterday, killed at any step: once the next start has been, the
// folder holds the old workbook or the new one and nothing else.
TEST(XlsxSafety, ASaveKilledAtAnyStepLeavesTheOldWorkbookOrTheNewOneAlone) {
    TempDir dir;
    const std::string base = makeBase(dir);
    const std::string before = testing_support::readFile(base);
    // The notes that recovery works from are kept in a folder of their own. It lies inside the
    // temporary folder but is a directory, so the listing below does not count it.
    std::filesystem::create_directories(dir.path() / "own");
    shell::setOwnFolder(dir.file("own"));
    auto save = [&] {
        NewWorkbook wb(base);
        wb.addSheet("S-1-1");
        wb.set("S-1-1", "A1", std::string("今日の値"));
        wb.save();
    };
    // A first run without a kill tells how many steps a save has; the loop then kills one run at
    // each of them, from 1 to steps.
    const long long steps = testing_support::RunChild(save).writes;
    ASSERT_GE(steps, 2);
    const std::string after = testing_support::readFile(base);
    for (long long at = 1; at <= steps; ++at) {
        SCOPED_TRACE("killed at step " + std::to_string(at));
        // An earlier round may have ended with the new workbook in place, so the old one is put
        // back before each kill.
        testing_support::writeFile(base, before);
        ASSERT_TRUE(testing_support::RunChild(save, at).killed);
        // Stands for the next start of the program. It has to come before the folder is listed,
        // since a killed save may leave a work file until then.
        shell::recoverNotedReplacements();
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.is_regular_file() || e.path().filename().string()[0] == '.') names.push_back(e.path().filename().string());
        EXPECT_EQ(names.size(), 1u) << "no work file: " << ::testing::PrintToString(names);
        const std::string now = testing_support::readFile(base);
        // The old workbook is recognised by its bytes, the new one by its cell. Workbook::open
        // runs only when the bytes differ, and a half-written file would fail there.
        EXPECT_TRUE(now == before || Workbook::open(base)->text("S-1-1", "A1") == "今日の値");
    }
    // The folder setting outlives this test's objects, so it is reset before the temporary folder
    // goes away.
    shell::setOwnFolder("");
}

// An XML parser turns a raw carriage return and line feed into a line feed alone, so the carriage
// return survives only if it is written as an escape and decoded on reading.
TEST(XlsxWorkbook, TextsCarryTheCharactersTheirPackageEscapes) {
    TempDir dir;
    const auto path = dir.file("breaks.xlsx");
    {
        NewWorkbook wb(path);
        wb.addSheet("S-3");
        wb.set("S-3", "A1", std::string("一行目\r\n二行目"));
        wb.save();
    }
    auto wb = Workbook::open(path);
    EXPECT_EQ(wb->text("S-3", "A1"), "一行目\r\n二行目");
}

// A text that only looks like a package escape ("_x0041_") is itself escaped, so it reads back as
// written, not as "A" (here and in any other spreadsheet program); control characters and line
// breaks come back too. Both writers: the new workbook and the filled one.
TEST(XlsxWorkbook, TextsThatLookLikeEscapesReadBackAsWritten) {
    TempDir dir;
    // Besides whole escapes the list has an unfinished one, one with a capital X and one with
    // extra underscores around it, where a loose match would change the text.
    const std::vector<std::string> texts = {"_x0041_", "番号_x005F_と_X00e9_", "a\x01b", "一行目\r\n二行目", "_x00", "__x0041__"};
    const auto path = dir.file("escapes.xlsx");
    {
        NewWorkbook wb(path);
        wb.addSheet("S-3");
        for (std::size_t i = 0; i < texts.size(); ++i) wb.set("S-3", "A" + std::to_string(i + 1), texts[i]);
        wb.save();
    }
    auto wb = Workbook::open(path);
    // Column A checks what NewWorkbook wrote; the same texts then go into column B through
    // setValue, so the second writer is checked after the next save.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(wb->text("S-3", "A" + std::to_string(i + 1)), texts[i]) << texts[i];
        wb->setValue("S-3", "B" + std::to_string(i + 1), texts[i]);
    }
    const auto filled = dir.file("filled.xlsx");
    wb->saveAs(filled);
    auto back = Workbook::open(filled);
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(back->text("S-3", "B" + std::to_string(i + 1)), texts[i]) << texts[i];
    const std::string sheet = ZipPackage::read(filled).get("xl/worksheets/sheet1.xml");
    // Only the leading underscore is escaped: _x005F_ stands for "_", and with the x0041_ after it
    // the reader gets "_x0041_" back. Reading alone would not show this, as a writer and reader
    // that both ignored escapes would agree with each other.
    EXPECT_NE(sheet.find("_x005F_x0041_"), std::string::npos);
}

// A box can be found by the control's name, by its alternative text or by the ID of its shape in
// the legacy drawing. The test covers the last two and a name that neither has.
TEST(XlsxWorkbook, CheckBoxesOfAWorkbookTheEngineWrote) {
    TempDir dir;
    const auto path = makeBase(dir);
    addCheckBox(path, true);
    // The engine leaves the control's own name empty and keeps it as the alternative text.
    auto pkg = ZipPackage::read(path);
    std::string sheet = pkg.get("xl/worksheets/sheet1.xml");
    const std::string named = "name=\"Check Box 1\"/>";
    // The self-closing control becomes an element with a child, so the replacement has to bring
    // the closing tag too.
    sheet.replace(sheet.find(named), named.size(), "name=\"\"><controlPr altText=\"Check Box 1\"/></control>");
    pkg.put("xl/worksheets/sheet1.xml", sheet);
    // A second box is known to the legacy drawing only.
    std::string vml = pkg.get("xl/drawings/vmlDrawing1.vml");
    // Boxes 2 and 3 have no control element on the sheet, so both name and state must come from
    // the shape. Box 3 has no x:Checked, which has to read as unchecked.
    vml.insert(vml.rfind("</xml>"),
               "<v:shape id=\"shape_1\" ID=\"Check Box 2\"><x:ClientData ObjectType=\"Checkbox\"><x:Checked>1</x:Checked>"
               "</x:ClientData></v:shape><v:shape id=\"shape_2\" ID=\"Check Box 3\"><x:ClientData ObjectType=\"Checkbox\">"
               "</x:ClientData></v:shape>");
    pkg.put("xl/drawings/vmlDrawing1.vml", vml);
    pkg.write(path);
    auto wb = Workbook::open(path);
    EXPECT_EQ(wb->checkBox("S-1-1", "Check Box 1"), kChecked);
    EXPECT_EQ(wb->checkBox("S-1-1", "Check Box 2"), kChecked);
    EXPECT_EQ(wb->checkBox("S-1-1", "Check Box 3"), kUnchecked);
    EXPECT_THROW(wb->checkBox("S-1-1", "Check Box 4"), XlsxError);
}

// value gives a cell as a program wants it, with dates as year/month/day and other numbers plain,
// while text ignores the number format. The package is patched by hand to give cells formats that
// the test needs.
TEST(XlsxWorkbook, ValuesAsAProgramReadsThem) {
    TempDir dir;
    const auto path = dir.file("values.xlsx");
    {
        NewWorkbook wb(path);
        wb.addSheet("S-1-1");
        wb.set("S-1-1", "A1", 0.1 + 0.2);
        wb.set("S-1-1", "A2", 1234.5);
        wb.set("S-1-1", "A3", std::string("1,234"));
        wb.set("S-1-1", "A4", 45000.0);
        wb.save();
    }
    // A4 in a date format, A5 in a workbook's own era format.
    auto pkg = ZipPackage::read(path);
    std::string styles = pkg.get("xl/styles.xml");
    // The closing tag is searched from the opening one on. "<cellXfs" does not match the
    // cellStyleXfs list, whose name differs after "cell".
    const auto xfs = styles.find("<cellXfs");
    const auto close = styles.find("</cellXfs>", xfs);
    // Cells refer to formats by position in this list, so the new ones go at the end and the
    // existing positions stay valid. Id 14 is the built-in short date; 180 to 182 are defined just
    // below.
    styles.insert(close, "<xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
                         "<xf numFmtId=\"180\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
                         "<xf numFmtId=\"181\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
                         "<xf numFmtId=\"182\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>");
    // The style sheet's schema wants numFmts ahead of fonts, so the position matters.
    styles.insert(styles.find("<fonts"), "<numFmts count=\"3\"><numFmt numFmtId=\"180\" formatCode=\"[$-411]ggge&quot;年&quot;m&quot;月&quot;d&quot;日&quot;\"/>"
                                         "<numFmt numFmtId=\"181\" formatCode=\"General\"/><numFmt numFmtId=\"182\" formatCode=\"0.00E+00\"/></numFmts>");
    const auto count = styles.find("count=\"", xfs);
    const auto countEnd = styles.find('"', count + 7);
    const int n = std::stoi(styles.substr(count + 7, countEnd - count - 7));
    styles.replace(count + 7, countEnd - count - 7, std::to_string(n + 4));
    pkg.put("xl/styles.xml", styles);
    std::string sheet = pkg.get("xl/worksheets/sheet1.xml");
    const std::string a4 = "<c r=\"A4\"";
    // The s attribute is a position counted from 0. With n formats in the list before, the four
    // added ones are n to n + 3: date, era date, General and scientific.
    sheet.replace(sheet.find(a4), a4.size(), a4 + " s=\"" + std::to_string(n) + "\"");
    // The sheet's rows end at 4, so adding 5 and 6 just before the closing tag keeps them
    // ascending.
    sheet.replace(sheet.find("</sheetData>"), 0,
                  "<row r=\"5\"><c r=\"A5\" s=\"" + std::to_string(n + 1) + "\"><v>43586</v></c></row>"
                  "<row r=\"6\"><c r=\"A6\" s=\"" + std::to_string(n + 2) + "\"><v>1035</v></c>"
                  "<c r=\"B6\" s=\"" + std::to_string(n + 3) + "\"><v>12000</v></c></row>");
    pkg.put("xl/worksheets/sheet1.xml", sheet);
    pkg.write(path);
    auto wb = Workbook::open(path);
    // 0.1 + 0.2 is 0.30000000000000004 as a double; the digits beyond its useful precision must
    // not reach the caller.
    EXPECT_EQ(wb->value("S-1-1", "A1"), "0.3");
    EXPECT_EQ(wb->value("S-1-1", "A2"), "1234.5");
    EXPECT_EQ(wb->value("S-1-1", "A3"), "1,234");
    // Dates are stored as day numbers: 45000 is 15 March 2023, and 43586 in A5 is 1 May 2019. The
    // era format of A5 only marks it as a date; the result keeps the same form.
    EXPECT_EQ(wb->value("S-1-1", "A4"), "2023/03/15");
    EXPECT_EQ(wb->value("S-1-1", "A5"), "2019/05/01");
    EXPECT_EQ(wb->value("S-1-1", "A6"), "1035") << "a General format (as the engine writes it) is no date";
    // The E of 0.00E+00 must not be taken for a year code, and the number comes back plain, not in
    // scientific form.
    EXPECT_EQ(wb->value("S-1-1", "B6"), "12000");
    EXPECT_EQ(wb->value("S-1-1", "B9"), "");
    EXPECT_EQ(wb->value("S-1-1", "A1:A2"), "") << "a range of several cells";
    EXPECT_EQ(wb->text("S-1-1", "A4"), "45000");
}

// Cells are found by their row as a program that wrote the file numbered it: rows without a number
// follow the one before; new rows go between the others, in order.
TEST(XlsxWorkbook, RowsWithoutNumbersFollowTheRowBefore) {
    TempDir dir;
    const auto path = makeBase(dir);
    auto pkg = ZipPackage::read(path);
    std::string sheet = pkg.get("xl/worksheets/sheet1.xml");
    const auto from = sheet.find("<sheetData"), to = sheet.find("</sheetData>");
    ASSERT_NE(to, std::string::npos);
    // The first row without a number is row 1 and the next is 2; the one after r="5" is 6. The
    // range replaced starts at the opening tag, so the new text brings its own, while the closing
    // tag stays.
    sheet.replace(from, to - from,
                  "<sheetData><row><c r=\"A1\"><v>1</v></c></row><row><c r=\"A2\"><v>2</v></c></row>"
                  "<row r=\"5\"><c r=\"A5\"><v>5</v></c></row><row><c r=\"A6\"><v>6</v></c></row>");
    pkg.put("xl/worksheets/sheet1.xml", sheet);
    pkg.write(path);
    auto wb = Workbook::open(path);
    for (const auto& [cell, value] : std::vector<std::pair<const char*, const char*>>{
             {"A1", "1"}, {"A2", "2"}, {"A5", "5"}, {"A6", "6"}, {"A3", ""}, {"A7", ""}})
        EXPECT_EQ(wb->text("S-1-1", cell), value) << cell;
    // The four writes cover the cases: an existing row without a number, a new row in the gap
    // between 2 and 5, a new row after the last, and a second cell in the row that B3 has just
    // created, which must be found and not made twice.
    wb->setValue("S-1-1", "A2", 9.0);
    wb->setValue("S-1-1", "B3", 7.0);
    wb->setValue("S-1-1", "A8", 8.0);
    wb->setValue("S-1-1", "C3", 3.0);
    const auto out = dir.file("out.xlsx");
    wb->saveAs(out);
    auto back = Workbook::open(out);
    for (const auto& [cell, value] : std::vector<std::pair<const char*, const char*>>{
             {"A1", "1"}, {"A2", "9"}, {"B3", "7"}, {"C3", "3"}, {"A5", "5"}, {"A6", "6"}, {"A8", "8"}})
        EXPECT_EQ(back->text("S-1-1", cell), value) << cell;
    const auto written = ZipPackage::read(out).get("xl/worksheets/sheet1.xml");
    EXPECT_LT(written.find("<row r=\"3\""), written.find("<row r=\"5\""));
    // Row 6 came without a number, so its cell's address is used to find it.
    EXPECT_LT(written.find("A6"), written.find("<row r=\"8\""));
}

// A workbook's package written over the one of yesterday takes its place whole and read back, or
// leaves it byte for byte with nothing beside it, whichever step of the write fails.
TEST(XlsxSafety, APackageWrittenOverAnotherStandsWholeOrLeavesItAsItWas) {
    TempDir dir;
    const std::string base = makeBase(dir);
    const std::string before = testing_support::readFile(base);
    std::string after;
    // The error is swallowed because a refused step is expected to throw; what counts is the state
    // of the folder afterwards.
    auto write = [&] {
        auto pkg = ZipPackage::read(dir.file("source.xlsx"));
        try {
            pkg.write(base);
        } catch (const XlsxError&) {
        }
    };
    std::filesystem::copy_file(base, dir.file("source.xlsx"));
    {
        // The extra part makes the source differ from the base, so old and new can be told apart
        // by their bytes.
        auto pkg = ZipPackage::read(dir.file("source.xlsx"));
        pkg.put("xl/today.bin", "today's values");
        pkg.write(dir.file("source.xlsx"));
    }
    auto state = [&] {
        std::set<std::string> entries;  // in name order, whatever the disk's listing
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries.insert(e.path().filename().string());
        std::string names;
        for (const auto& n : entries) names += " " + n;
        const std::string now = testing_support::readFile(base);
        // "new" means byte for byte the source, which needs the same parts to give the same bytes
        // each time they are written. Whatever matches neither file is "mixed", and the file names
        // behind it show leftovers.
        return (now == before ? std::string("old") : now == testing_support::readFile(dir.file("source.xlsx")) ? std::string("new") : "mixed") + names;
    };
    const std::string names = " " + std::filesystem::path(base).filename().string() + " source.xlsx";
    // The last function is false for source.xlsx, which write reads on each run and state compares
    // with, so it is the target and its work files that are singled out.
    const auto refused = testing_support::RefuseEachStep([&] { testing_support::writeFile(base, before); }, write, state,
                                                         "old" + names, "new" + names,
                                                         [&](const std::string& p) { return p.find("source.xlsx") == std::string::npos; });
    EXPECT_GT(refused.steps, 3) << "written, read back and put in place as steps of the routine";
    EXPECT_TRUE(refused.otherwise.empty()) << ::testing::PrintToString(refused.otherwise);
}
