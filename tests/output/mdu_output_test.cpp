/*
 * Checks that a named value or tick reaches its place in an output, either a workbook cell or
 * check box found through a mapping file, or an item of a report page. The workbook tests open a
 * small book made by the fixture, take its sheet, write through PutOutputValue and PutOutputCheck,
 * and read the result back from memory or from the saved file. Passing a sheet or a page to these
 * two calls decides where the value goes. The mapping file follows ExcelOutputKind in the shared
 * outputGlobals(), so that state is renewed for each fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/context.h"
#include "output/mdu_output.h"
#include "output/print_engine.h"
#include "platform/report/page.h"
#include "platform/xlsx/office.h"
#include "platform/xlsx/xlsx.h"
#include "platform/xlsx/zip_package.h"
#include "support/source_data.h"
#include "support/temp_dir.h"

using namespace MduOutput;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// A temporary program folder with the templates, the sample template and both mapping files. The
// shared context and print engine are reset before the folder is set, so a test starts without the
// state of the one before.
struct Fixture {
    TempDir dir;
    Fixture() {
        core::resetContext();
        MduPrint_V7::ResetPrintEngine();
        core::folders().ProgramFolder = dir.str();
        const fs::path src = sourceDataFolder();
        fs::copy(src / "Cor_V8", dir.path() / "Cor_V8", fs::copy_options::recursive);
        fs::copy_file(engineSampleTemplate(), dir.path() / "Cor_V8" / "engine_sample.crf");
        fs::copy(src / "HyokaExcel_H31.ini", dir.path() / "HyokaExcel_H31.ini");
        fs::copy(src / "HyokaExcel_H31ALL.ini", dir.path() / "HyokaExcel_H31ALL.ini");
        // Drops an output kind chosen by an earlier test, which would otherwise decide the mapping
        // file here too.
        outputGlobals() = OutputGlobals{};
    }
    // A distributed-style workbook: the sheet "送付書" with one form check box "Check Box 1".
    std::string base() {
        const auto path = dir.file("原本.xlsx");
        xlsx::NewWorkbook wb(path);
        wb.addSheet("送付書");
        wb.set("送付書", "A1", std::string("鑑定評価等送付書"));
        wb.save();
        // The saved book is opened again as a plain zip package, because the check box is added as
        // raw XML: a control in the sheet, a relationship, and a properties part.
        auto pkg = xlsx::ZipPackage::read(path);
        std::string sheet = pkg.get("xl/worksheets/sheet1.xml");
        sheet.insert(sheet.rfind("</worksheet>"),
                     "<controls><control shapeId=\"1025\" r:id=\"rId9\" name=\"Check Box 1\"/></controls>");
        // The control uses r:id, so the r prefix has to be declared on the root element or the
        // sheet is not valid XML with namespaces. "<worksheet " is 11 characters long, so the
        // declaration becomes the first attribute.
        if (sheet.find("xmlns:r=") == std::string::npos)
            sheet.replace(sheet.find("<worksheet ") + 11, 0,
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" ");
        pkg.put("xl/worksheets/sheet1.xml", sheet);
        // rId9 links the control in the sheet to its properties. The target is relative to
        // xl/worksheets, so "../ctrlProps/ctrlProp1.xml" is the part put in below.
        pkg.put("xl/worksheets/_rels/sheet1.xml.rels",
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
                "Id=\"rId9\" Type=\"http://schemas.microsoft.com/office/2007/relationships/ctrlProp\" "
                "Target=\"../ctrlProps/ctrlProp1.xml\"/></Relationships>");
        // Without a checked attribute the box starts unticked, so the tick read later comes from
        // the test's own write.
        pkg.put("xl/ctrlProps/ctrlProp1.xml", "<formControlPr xmlns=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/main\" objectType=\"CheckBox\"/>");
        pkg.write(path);
        return path;
    }
};

}  // namespace

TEST(SpreadsheetOutput, ItemsGoToTheirMappedCellsAndCheckBoxes) {
    Fixture f;
    Workbook wb;
    ASSERT_TRUE(OpenExcelWorkbook(wb, f.base(), ""));
    Worksheet sheet;
    ASSERT_TRUE(GetWorksheet(wb, sheet, "送付書"));
    EXPECT_FALSE(GetWorksheet(wb, sheet, "ない"));
    EXPECT_FALSE(sheet);
    // The failed lookup above emptied the handle that had been valid, so the sheet is fetched
    // again before anything is written.
    ASSERT_TRUE(GetWorksheet(wb, sheet, "送付書"));
    outputGlobals().ExcelOutputKind = 1;
    EXPECT_TRUE(PutOutputValue(nullptr, &sheet, -1, "Label1", dao::Variant("鑑定評価等送付書")));
    EXPECT_TRUE(PutOutputValue(nullptr, &sheet, -1, "Num3", dao::Variant(12)));
    EXPECT_TRUE(PutOutputValue(nullptr, &sheet, -1, "Num7", dao::Variant("48")));  // a number text becomes a number
    EXPECT_TRUE(PutOutputValue(nullptr, &sheet, -1, "Num6", dao::Variant(16)));    // no cell in the reference book
    // An item the mapping file does not know counts as done and is not listed in FailedWrites():
    // having no cell is not an error.
    EXPECT_TRUE(PutOutputValue(nullptr, &sheet, -1, "未登録の項目", dao::Variant("x")));
    EXPECT_TRUE(PutOutputCheck(nullptr, &sheet, -1, "Chk0", -1));
    EXPECT_TRUE(FailedWrites().empty());
    EXPECT_EQ(GetMappedCellValue(&sheet, "Label1"), "鑑定評価等送付書");
    EXPECT_TRUE(GetMappedCheckBox(&sheet, "Chk0"));
    EXPECT_FALSE(GetMappedCheckBox(nullptr, "Chk0"));

    const auto out = f.dir.file("12-0001.xlsx");
    ASSERT_TRUE(SaveWorkbookAs(wb, out, ""));
    ASSERT_EQ(SavedWorkbookPath(out), out);
    // Reads the file from disk through a separate workbook, so these checks cover what was saved
    // and not what `wb` still holds in memory.
    auto back = xlsx::Workbook::open(out);
    EXPECT_EQ(back->text("送付書", "B2"), "鑑定評価等送付書");
    EXPECT_EQ(back->text("送付書", "C25"), "12");
    EXPECT_EQ(back->text("送付書", "D25"), "48");
    EXPECT_EQ(back->text("送付書", "C28"), "");
    EXPECT_EQ(back->checkBox("送付書", "Check Box 1"), xlsx::kChecked);
    EXPECT_EQ(back->text("送付書", "A1"), "鑑定評価等送付書");  // the base's own content stays

    // Kind 2 reads the other mapping file, which does map the totals.
    outputGlobals().ExcelOutputKind = 2;
    // The new kind takes effect at once on the sheet already open; neither the workbook nor the
    // sheet is fetched again.
    EXPECT_NE(MappingFilePath().find("HyokaExcel_H31ALL.ini"), std::string::npos);
    EXPECT_TRUE(PutOutputValue(nullptr, &sheet, -1, "Num6", dao::Variant(16)));
    EXPECT_EQ(GetMappedCellValue(&sheet, "Num6"), "16");
    EXPECT_TRUE(PutOutputCheck(nullptr, &sheet, -1, "Chk0", 0));
    EXPECT_FALSE(GetMappedCheckBox(&sheet, "Chk0"));
}

TEST(SpreadsheetOutput, FailedWritesAreReportedNotCountedAsDone) {
    Fixture f;
    Workbook wb;
    ASSERT_TRUE(OpenExcelWorkbook(wb, f.base(), ""));
    Worksheet sheet;
    ASSERT_TRUE(GetWorksheet(wb, sheet, "送付書"));
    // Chk1 maps to "Check Box 2", which the workbook lacks.
    EXPECT_FALSE(PutOutputCheck(nullptr, &sheet, -1, "Chk1", -1));
    // Stops here if the list has another size, because the next line reads its first entry.
    ASSERT_EQ(FailedWrites().size(), 1u);
    EXPECT_NE(FailedWrites()[0].find("シート「送付書」の項目「Chk1」を出力できませんでした。"), std::string::npos);
    // The folder "ない" does not exist, so saving fails. The failure comes back as false with a
    // reason in WorkbookError(), not as an exception.
    EXPECT_FALSE(SaveWorkbookAs(wb, f.dir.file("ない/p.xlsx"), ""));
    EXPECT_FALSE(WorkbookError().empty());
    Workbook none;
    EXPECT_FALSE(OpenExcelWorkbook(none, f.dir.file("ない.xlsx"), ""));
    EXPECT_FALSE(none);
    EXPECT_FALSE(WorkbookError().empty());
}

TEST(SpreadsheetOutput, ReportModeFillsThePageAndTicksWhateverOnSays) {
    Fixture f;
    MduPrint_V7::Page page;
    long bx = 0, by = 0;
    MduPrint_V7::OpenTemplatePage(page, MduPrint_V7::TemplatePath("engine_sample.crf"), 1, bx, by, 0, 0, true, true, "", 0, 0);
    EXPECT_TRUE(PutOutputValue(&page, nullptr, 0, "Label9", dao::Variant(1.5)));
    EXPECT_EQ(page->itemByName("Label9").text, "1.5");
    const auto before = page->commands().size();
    EXPECT_TRUE(PutOutputCheck(&page, nullptr, 0, "Chk2", 0));
    // The tick is two line commands, drawn although the last argument is 0. In a workbook the same
    // 0 clears the box.
    EXPECT_EQ(page->commands().size(), before + 2);
    // An item the template lacks is the template's fault: the print screen sees the error.
    EXPECT_THROW(PutOutputValue(&page, nullptr, 0, "無い項目", dao::Variant("x")), report::UnknownItemError);
    EXPECT_THROW(PutOutputCheck(&page, nullptr, 0, "無い印", 0), report::UnknownItemError);
    EXPECT_TRUE(FailedWrites().empty());
    EXPECT_TRUE(PutOutputValue(nullptr, nullptr, 0, "Label1", dao::Variant("x")));  // both empty: nothing
}

// The tax office's workbook is an .xls with a password: filled, saved with its password and read back
// through the spreadsheet engine; a wrong or missing password is refused with its reason.
TEST(SpreadsheetOutput, PasswordProtectedXlsIsWrittenAndReadBack) {
    if (!xlsx::officeAvailable()) GTEST_SKIP() << "the spreadsheet engine is not installed (scripts/install-deps.sh)";
    Fixture f;
    Workbook wb;
    ASSERT_TRUE(OpenExcelWorkbook(wb, f.base(), ""));
    Worksheet sheet;
    ASSERT_TRUE(GetWorksheet(wb, sheet, "送付書"));
    outputGlobals().ExcelOutputKind = 1;
    // The added （写） makes this text differ from the one in A1, so reading it back below cannot
    // succeed by finding the book's own heading.
    ASSERT_TRUE(PutOutputValue(nullptr, &sheet, -1, "Label1", dao::Variant("鑑定評価等送付書（写）")));
    ASSERT_TRUE(PutOutputValue(nullptr, &sheet, -1, "Num3", dao::Variant(12)));
    const auto out = f.dir.file("税務署.xls");
    ASSERT_TRUE(SaveWorkbookAs(wb, out, "署の鍵")) << WorkbookError();
    EXPECT_TRUE(xlsx::workbookNeedsPassword(out));

    // An empty password and a wrong one are refused with the same message, and the workbook handle
    // stays empty both times.
    for (const char* wrong : {"", "違う鍵"}) {
        Workbook back;
        EXPECT_FALSE(OpenExcelWorkbook(back, out, wrong));
        EXPECT_FALSE(back);
        EXPECT_NE(WorkbookError().find("パスワードが違うか、指定されていません"), std::string::npos) << WorkbookError();
    }
    Workbook back;
    ASSERT_TRUE(OpenExcelWorkbook(back, out, "署の鍵")) << WorkbookError();
    Worksheet s2;
    ASSERT_TRUE(GetWorksheet(back, s2, "送付書"));
    EXPECT_EQ(GetMappedCellValue(&s2, "Label1"), "鑑定評価等送付書（写）");
    EXPECT_EQ(GetMappedCellValue(&s2, "Num3"), "12");
    EXPECT_EQ(back->text("送付書", "A1"), "鑑定評価等送付書");
}

// The folder keeps its last separator, so a file name can be appended directly. Both kinds of
// slash are accepted, and a bare file name gives an empty string.
TEST(SpreadsheetOutput, FolderOfPath) {
    EXPECT_EQ(FolderOfPath("評価書.xls"), "");
    EXPECT_EQ(FolderOfPath("C:\\出力\\12-0001.xls"), "C:\\出力\\");
    EXPECT_EQ(FolderOfPath("/home/u/out/a.xlsx"), "/home/u/out/");
}
