/*
 * Drives the print engine through whole jobs and checks the rules of arithmetic behind its page
 * setup. A job opens a page from a template, draws on it, ends the page and finally ends the job,
 * which shows the preview or writes the PDF; mode 1 is the preview, 2 a PDF and 3 a printer.
 * Scale, paper, shifts and duplex come from settings files in the program folder and land in the
 * page's setup and in the shared printGlobals(). Because engine, context and settings are shared
 * by all tests, ProgramFolder resets them before a test uses them. Tests that install a preview
 * window or document opener remove it again themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "output/page_setup.h"
#include "output/print_engine.h"
#include "output/print_settings.h"
#include "platform/forms/headless.h"
#include "platform/report/layout_check.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "platform/text/cp932.h"
#include "output/form_kit.h"
#include "support/source_data.h"
#include "support/temp_dir.h"

using namespace MduPrint_V7;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// A program folder with the shipped templates and the settings files a test writes.
struct ProgramFolder {
    // Members are destroyed after the destructor's body has run, so the engine is reset while this
    // folder still exists.
    TempDir dir;
    layout_guard::PrintRoutineAlone engineAlone;  // the engine driven by the test, no print screen's
    ProgramFolder() {
        core::resetContext();
        core::resetFileSettings();
        ResetPrintEngine();
        core::folders().ProgramFolder = dir.str();
        const fs::path src = sourceDataFolder() / "Cor_V8";
        fs::copy(src, dir.path() / "Cor_V8", fs::copy_options::recursive);
        fs::copy_file(engineSampleTemplate(), dir.path() / "Cor_V8" / "engine_sample.crf");
    }
    ~ProgramFolder() { ResetPrintEngine(); }
    // Writes the text in code page 932, which the Japanese section names need in order to be
    // found. Calling it again gives the file new content, as the tests do to change settings
    // between pages.
    void printerOpt(const std::string& text) { testing_support::writeFile(dir.path() / "PrinterOpt.ini", text::toCp932(text)); }
};

// Runs one page from opening to end and returns the setup it was given. The base offsets are taken
// by value because OpenTemplatePage writes to the variables it receives; the changes stay in this
// function.
report::PageSetup openAndClose(const std::string& tpl, int mode, long bx, long by, int duplex, int duplexKind,
                               const std::string& override = {}) {
    Page page;
    OpenTemplatePage(page, TemplatePath(tpl), mode, bx, by, duplex, 0, true, true, override, 0, duplexKind);
    // A copy, taken before EndTemplatePage empties the page handle.
    const auto setup = page->setup();
    SetDefaultPageFont(page);
    DrawLayer(page, "レイヤ1", 0, 0, 0);
    EndTemplatePage(page, mode);
    return setup;
}

}  // namespace

// Paper codes are 9 for A4, 8 for A3 and 12 for B4. The scale is multiplied by the ratio from the
// template's paper to the chosen one: from A4 to A3, 100 becomes 141, and 50 gives 70.5, rounded
// to 70. A scale outside 50 to 400 counts as 100 first, so 49 also ends at 141 on A3.
TEST(PageSetup, ScaleCorrectionTable) {
    const struct { int s; const char* override; int code; const char* paper; int want; } cases[] = {
        {100, "", 9, "A3", 141},  {100, "", 9, "B4", 122},   {100, "", 9, "A4", 100},  {50, "", 9, "A3", 70},
        {400, "", 9, "A3", 564},  {100, "B4", 8, "B4", 86},  {100, "A4", 8, "A4", 70}, {100, "B4", 9, "B4", 122},
        {100, "A3", 9, "A3", 141}, {100, "A4", 12, "A4", 82}, {100, "A3", 12, "A3", 116}, {100, "A5", 12, "A5", 100},
        {100, "B4", 12, "B4", 100}, {401, "", 9, "A4", 100},  {49, "", 9, "A3", 141},
        {100, "", 12, "B4", 100},  {100, "", 8, "A3", 100},   {100, "", 12, "A4", 82},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CorrectedScale(c.s, c.override, c.code, c.paper), c.want)
            << c.s << " " << c.override << " " << c.code << " " << c.paper;
    // A half goes to the even neighbour, so 70.5 goes down and 71.5 goes up.
    EXPECT_EQ(RoundHalfEven(70.5), 70);
    EXPECT_EQ(RoundHalfEven(71.5), 72);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
}

// Offsets are in hundredths of a millimetre, while the shifts sx and sy are in millimetres. In the
// last case the x offset is 500 + 150 = 650; an even portrait page turns it to -650 and takes off
// 1100 more, giving -1750. The y offset is not mirrored: 400 - 200 = 200.
TEST(PageSetup, DuplexOffsetTable) {
    struct Case { long bx, by; double sx, sy; int duplex; bool landscape; int kind; long page; long x, y; };
    const Case cases[] = {
        {0, 0, 0, 0, 1, false, 0, 1, 0, 0},          // portrait duplex: odd pages stay
        {0, 0, 0, 0, 1, false, 0, 2, -1100, 0},      // even pages mirror
        {0, 0, 0, 0, 1, false, 0, 3, 0, 0},
        {0, 0, 2, 0, 1, true, 1, 2, -900, 0},        // landscape short edge: -200 - 700
        {0, 0, 2, 0, 1, true, 1, 1, 200, 0},
        {0, 0, 2, 0, 1, true, 2, 2, 200, 0},         // other landscape: every page 200
        {500, 400, 0, 0, 0, false, 0, 2, 500, 400},  // no duplex: base offsets as given
        {500, 400, 0, 0, 1, true, 2, 1, 500, 0},     // landscape duplex: base Y not added
        {500, 400, 0, 0, 1, false, 0, 1, 500, 400},  // portrait duplex keeps it
        {500, 400, 1.5, -2, 1, false, 0, 2, -500 - 150 - 1100, 200},
    };
    for (const auto& c : cases) {
        const auto off = PageOffsets(c.bx, c.by, c.sx, c.sy, c.duplex, c.landscape, c.kind, c.page);
        EXPECT_EQ(off.x, c.x) << "page " << c.page << " base " << c.bx;
        EXPECT_EQ(off.y, c.y) << "page " << c.page << " base " << c.bx;
    }
    // The results agree with the Windows duplex codes: 1 is single-sided, 2 turns on the long edge
    // and 3 on the short edge. With duplex off, the second argument has no effect here.
    EXPECT_EQ(PrinterDuplex(0, 1), 1);
    EXPECT_EQ(PrinterDuplex(1, 1), 3);
    EXPECT_EQ(PrinterDuplex(1, 0), 2);
    // The file name decides, whatever its letter case, slashes or a leading "Qv". CRD_S5_1 and
    // CRD_S5_4 keep their offsets, while CRD_S5_5 does not.
    EXPECT_TRUE(KeepsBaseOffsets("/x/Cor_V8/QvCRD_S5_1.crf"));
    EXPECT_TRUE(KeepsBaseOffsets("c:\\a\\crd_s5_4.CRF"));
    EXPECT_FALSE(KeepsBaseOffsets("/x/CRD_S5_5.crf"));
    // Pen numbers and page line styles are numbered differently: 0, 1 and 2 become 1, 2 and 0, and
    // 4 becomes 5. Passing a pen number straight through would draw another style.
    EXPECT_EQ(PageStyleOfPen(0), 1);
    EXPECT_EQ(PageStyleOfPen(1), 2);
    EXPECT_EQ(PageStyleOfPen(2), 0);
    EXPECT_EQ(PageStyleOfPen(4), 5);
    EXPECT_EQ(PageStyleOfPen(3), 3);
}

// The binding shift of a duplex sheet stops where the page's print would come within the 5 mm of
// the paper's edge that printers leave blank; it is never turned the other way.
TEST(PageSetup, BindingShiftKeepsThePrintableMargin) {
    // The print may move up to 500 from the edge. A left edge at 1200 leaves 700 of the wanted
    // 1100, and a right edge at 20000 on paper 21000 wide leaves 500. At 122 percent the left edge
    // prints at 1830 and the shift is enlarged as well, so the limit is (1830 - 500) / 1.22, or
    // 1090.
    struct Case { const char* what; int offset; int scale; double x0, x1; int want; };
    const Case cases[] = {
        {"a form 20 mm from the edge keeps the whole shift", -1100, 100, 2000, 19000, -1100},
        {"a form 12 mm from the edge shifts 7 mm", -1100, 100, 1200, 19000, -700},
        {"a form already inside the margin is not moved", -1100, 100, 300, 19000, 0},
        {"a shift to the right stops 5 mm from the right edge", 1100, 100, 2000, 20000, 500},
        {"an enlarged form: its edge as printed counts", -1100, 122, 1500, 16000, -1090},
    };
    for (const auto& c : cases) {
        report::PageSetup s;
        s.offsetX = c.offset;
        s.scalePercent = c.scale;
        BoundBindingShift(s, report::PrintedExtent{true, c.x0, 1000, c.x1, 28000});
        EXPECT_EQ(s.offsetX, c.want) << c.what;
    }
}

TEST(PrintSettings, SectionsAndDefaults) {
    ProgramFolder prog;
    // Some option forms share the section of SO_OPT_11, found by their file names; OPT-05 falls
    // back to the common section. The screen name itself must match in case, as the lower-case one
    // below shows.
    EXPECT_EQ(PrintSettingsSection("SO_OPT_11"), "印刷設定SO_OPT_11");
    EXPECT_EQ(PrintSettingsSection("/p/Cor_V8/opt-04-1.crf"), "印刷設定SO_OPT_11");
    EXPECT_EQ(PrintSettingsSection("/p/Cor_V8/OPT-08.crf"), "印刷設定SO_OPT_11");
    EXPECT_EQ(PrintSettingsSection("/p/Cor_V8/OPT-05.crf"), "印刷設定");
    EXPECT_EQ(PrintSettingsSection("so_opt_11"), "印刷設定");

    // The value is rounded before its range is checked: 49.5 becomes 50 and is accepted, though it
    // lies below 50 as written. Values out of range and text that is no number give 100.
    const struct { const char* value; int want; } scales[] = {
        {"401", 100}, {"0", 100}, {"abc", 100}, {"49.5", 50}, {"50.5", 50}, {"120", 120}, {"400", 400}};
    for (const auto& c : scales) {
        prog.printerOpt(std::string("[印刷設定]\r\nPaperScale=") + c.value + "\r\n");
        EXPECT_EQ(QvGlobal::ReadPrintSettings("X").scale, c.want) << c.value;
        EXPECT_EQ(printGlobals().CurrentPaperScale, c.want);
    }
    prog.printerOpt("");
    const auto none = QvGlobal::ReadPrintSettings("X");
    EXPECT_EQ(none.paper, "A4");
    EXPECT_EQ(none.scale, 100);

    // The duplex settings of a screen are kept in this second file, under the screen's name, and
    // not in PrinterOpt.ini.
    testing_support::writeFile(prog.dir.path() / "QvPrinter.ini", text::toCp932("[Duplex]\r\nSO_PRN_01=1\r\n[DuplexOn]\r\nSO_PRN_01=1\r\n"));
    // Cleared so that the 1 expected after reading must have come from QvPrinter.ini.
    printGlobals().DuplexSetting = 0;
    ASSERT_TRUE(QvGlobal::WritePrintSettings("SO_PRN_01", "B4", 90, -1.5, 2));
    auto back = QvGlobal::ReadPrintSettings("SO_PRN_01");
    EXPECT_EQ(back.paper, "B4");
    EXPECT_EQ(back.scale, 90);
    EXPECT_DOUBLE_EQ(back.shiftX, -1.5);
    EXPECT_DOUBLE_EQ(back.shiftY, 2);
    EXPECT_EQ(printGlobals().DuplexSetting, 1);
    EXPECT_EQ(printGlobals().DuplexOnSetting, 1);
    const std::string ini = text::fromCp932(testing_support::readFile(prog.dir.path() / "PrinterOpt.ini"));
    const char* order[] = {"PaperSize=B4", "PaperScale=90", "PaperXidou=-1.5", "PaperYidou=2", "PrinterName=",
                           "PaperBin=0", "PaperBinName=", "Duplex=0", "DuplexOn=0"};
    // Each search starts where the last key was found, so this checks the order of the keys as
    // well as their presence.
    std::size_t at = 0;
    for (const char* key : order) {
        const auto pos = ini.find(key, at);
        ASSERT_NE(pos, std::string::npos) << key;
        at = pos;
    }
    EXPECT_EQ(PaperBinName(4), "手差し(トレイ)");
    // A code without a name is shown with its number. Windows leaves paper bin codes from 256 up
    // to the printer driver, and 300 is labelled as one of those.
    EXPECT_EQ(PaperBinName(12), "UNKNOWN(12)");
    EXPECT_EQ(PaperBinName(300), "USER(300)");
}

// The enlargement uses 122 percent for B4 and 141 for A3, rounding halves to even: 75 on B4 gives
// 91.5 and then 92, and 50 on A3 gives 70.5 and then 70. B5 and A4 keep their scale.
TEST(PrintSettings, PaperScaleIsEnlargedForTheLargerPapers) {
    ProgramFolder prog;
    // read: the scale as the settings give it (the engine keeps that); want: enlarged for the paper.
    struct Case { const char* paper; const char* scale; int read; int want; };
    for (const Case& c : {Case{"B4", "100", 100, 122}, Case{"A3", "100", 100, 141}, Case{"A4", "100", 100, 100},
                          Case{"B5", "90", 90, 90}, Case{"B4", "75", 75, 92}, Case{"A3", "50", 50, 70},
                          Case{"A3", "401", 100, 141}}) {
        prog.printerOpt(std::string("[印刷設定]\r\nPaperSize=") + c.paper + "\r\nPaperScale=" + c.scale + "\r\n");
        std::string paper;
        int scale = 0;
        QvGlobal::GetPaperScale("SO_PRN_01", paper, scale);
        EXPECT_EQ(paper, c.paper);
        EXPECT_EQ(scale, c.want) << c.paper << " " << c.scale;
        // The caller gets the enlarged scale, but the shared value stays as read. For B4 at 100
        // that is 122 against 100, and the two must not be mixed up.
        EXPECT_EQ(printGlobals().CurrentPaperScale, c.read);
    }
    prog.printerOpt("[印刷設定]\r\nPaperScale=120\r\n");
    QvGlobal::GetPaperScale("SO_PRN_03");
    EXPECT_EQ(printGlobals().CurrentPaperScale, 120);
}

TEST(PrintEngine, PageSetUpFollowsSettingsAndOverride) {
    ProgramFolder prog;
    forms::HeadlessUi ui;
    prog.printerOpt("[印刷設定]\r\nPaperSize=A3\r\nPaperScale=100\r\nPaperXidou=1\r\nPaperYidou=-2\r\n");
    printGlobals().PdfOutputPath = prog.dir.file("a.pdf");
    long bx = 500, by = 500;  // not a case card: the base offsets are dropped, in the caller's variables too
    Page page;
    OpenTemplatePage(page, TemplatePath("\\engine_sample.crf"), 2, bx, by, 0, 0, true, true, "", 0, 0);
    EXPECT_EQ(bx, 0);
    EXPECT_EQ(by, 0);
    // The template is A4 and the settings say A3, so 100 percent becomes 141. The shifts of 1 and
    // -2 millimetres become 100 and -200.
    EXPECT_EQ(page->setup().scalePercent, 141);
    EXPECT_EQ(page->setup().paperCode, 8);
    EXPECT_EQ(page->setup().offsetX, 100);
    EXPECT_EQ(page->setup().offsetY, -200);
    EXPECT_EQ(page->pen().style, 1);
    EXPECT_EQ(page->pen().width, 30);
    EXPECT_EQ(printGlobals().PrintPageCount, 1);
    EndTemplatePage(page, 2);
    EXPECT_FALSE(page);
    // Override "A4" on the A4 template: no correction.
    EXPECT_EQ(openAndClose("engine_sample.crf", 2, 0, 0, 0, 0, "A4").scalePercent, 100);
    // The arguments are the mode, the number of copies, and 1 for a quiet end that asks nothing.
    // Ending the job also unloads the control, which ending a page does not.
    EndPrintJob(2, 1, 1);
    EXPECT_FALSE(ReportControlLoaded());
}

// A long job reads the settings files once for its template, yet a page opened after they were
// saved anew (the print settings dialog between two pages, another program) follows the new ones.
TEST(PrintEngine, EveryPageFollowsTheSettingsAsTheyStandNow) {
    ProgramFolder prog;
    forms::HeadlessUi ui;
    printGlobals().PdfOutputPath = prog.dir.file("a.pdf");
    prog.printerOpt("[印刷設定]\r\nPaperSize=A3\r\nPaperScale=100\r\nPaperXidou=1\r\nPaperYidou=-2\r\n");
    auto first = openAndClose("engine_sample.crf", 2, 0, 0, 0, 0);
    EXPECT_EQ(first.paperCode, 8);
    EXPECT_EQ(openAndClose("engine_sample.crf", 2, 0, 0, 0, 0).offsetX, 100);
    // Written through the dialog's writer (a new file in its place), and by another program in place.
    ASSERT_TRUE(QvGlobal::WritePrintSettings("engine_sample.crf", "B4", 100, 2, 0));
    auto written = openAndClose("engine_sample.crf", 2, 0, 0, 0, 0);
    EXPECT_EQ(written.paperCode, 12);
    EXPECT_EQ(written.offsetX, 200);
    prog.printerOpt("[印刷設定]\r\nPaperSize=A3\r\nPaperScale=100\r\nPaperXidou=3\r\nPaperYidou=-2\r\n");
    auto replaced = openAndClose("engine_sample.crf", 2, 0, 0, 0, 0);
    EXPECT_EQ(replaced.paperCode, 8);
    EXPECT_EQ(replaced.offsetX, 300);
    // With the file gone the shift must return to its default of 0; values remembered from the
    // earlier file may not live on.
    fs::remove(prog.dir.path() / "PrinterOpt.ini");
    EXPECT_EQ(openAndClose("engine_sample.crf", 2, 0, 0, 0, 0).offsetX, 0);
    EndPrintJob(2, 1, 1);
}

TEST(PrintEngine, MissingTemplateFailsBeforeAnyPage) {
    ProgramFolder prog;
    printGlobals().PdfOutputPath = prog.dir.file("a.pdf");
    Page page;
    long bx = 0, by = 0;
    // The error comes before a page exists, so the handle stays empty and there is nothing to end.
    // An empty template name fails in the same way.
    EXPECT_THROW(OpenTemplatePage(page, TemplatePath("ない.crf"), 2, bx, by, 0, 0, true, true, "", 0, 0), std::exception);
    EXPECT_FALSE(page);
    EXPECT_THROW(OpenTemplatePage(page, "", 2, bx, by, 0, 0, true, true, "", 0, 0), std::exception);
}

TEST(PrintEngine, PdfDocumentWithDuplexPaddingAndQuestion) {
    ProgramFolder prog;
    forms::HeadlessUi ui;
    auto& g = printGlobals();
    g.PdfOutputPath = prog.dir.file("評価書.pdf");
    // The running page count tells odd sides from even ones. Starting at 0 makes the first page
    // number 1, which stays in place, and the second page the one shifted by -1100.
    g.PrintPageCount = 0;
    std::vector<report::PageSetup> setups;
    for (int i = 0; i < 3; ++i) setups.push_back(openAndClose("engine_sample.crf", 2, 0, 0, 1, 0));
    // Three pages leave the last sheet with an empty back, so one blank page is added and the PDF
    // must hold four.
    AddBlankPage(2, false, 1, 0);  // padded to an even count
    EXPECT_EQ(setups[0].offsetX, 0);
    EXPECT_EQ(setups[1].offsetX, -1100);
    EXPECT_EQ(setups[2].offsetX, 0);
    EXPECT_EQ(setups[1].duplex, 2);
    std::string opened;
    SetDocumentOpener([&](const std::string& p) { opened = p; });
    // The answer is matched to the box by part of its text. Yes is what leads to the opener being
    // called; the box itself offers No as the default button.
    ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbYes);
    EndPrintJob(2, 1, 0);
    EXPECT_EQ(opened, g.PdfOutputPath);
    const auto& box = ui.messages().back();
    EXPECT_EQ(box.prompt, "「" + g.PdfOutputPath + "」\n\nＰＤＦファイルを作成しました。\n\nこのまま、PDFファイルを開きますか？\n\n");
    EXPECT_EQ(box.style, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
    const std::string pdf = testing_support::readFile(g.PdfOutputPath);
    EXPECT_NE(pdf.find("/Count 4"), std::string::npos);
    // The opener refers to the local string `opened`, so it is removed before the test ends.
    SetDocumentOpener({});
}

// A PDF carries its document's name as its Title: the name the screen gave the job, else the title
// of its first page's template, as a printer job is named.
TEST(PrintEngine, APdfCarriesItsDocumentsNameAsItsTitle) {
    ProgramFolder prog;
    forms::HeadlessUi ui;
    // Reads the title from pdfinfo's output. "Title:" is 6 characters long, so the value runs from
    // there to the end of the line, less the blanks that pad it. The output is asked for in UTF-8
    // so that it compares with the literals here.
    auto title = [](const std::string& pdf) {
        const std::string info = form_kit::run({"pdfinfo", "-enc", "UTF-8", pdf});
        const std::size_t at = info.find("Title:");
        if (at == std::string::npos) return std::string("(none)");
        std::string t = info.substr(at + 6, info.find('\n', at) - at - 6);
        return t.erase(0, t.find_first_not_of(' '));
    };
    printGlobals().PdfOutputPath = prog.dir.file("named.pdf");
    printGlobals().PrintDocumentName = "価格一覧表";
    openAndClose("A4白紙横.crf", 2, 0, 0, 0, 0);
    EndPrintJob(2, 1, 1);
    EXPECT_EQ(title(prog.dir.file("named.pdf")), "価格一覧表");
    printGlobals().PdfOutputPath = prog.dir.file("unnamed.pdf");
    // No name is set for this second job, so the check also shows that the first job's name did
    // not outlive its end.
    openAndClose("A4白紙横.crf", 2, 0, 0, 0, 0);
    EndPrintJob(2, 1, 1);
    EXPECT_EQ(title(prog.dir.file("unnamed.pdf")), "A4白紙横") << "the template's own title";
}

TEST(PrintEngine, QuietPdfJobAsksNothing) {
    ProgramFolder prog;
    forms::HeadlessUi ui;
    printGlobals().PdfOutputPath = prog.dir.file("q.pdf");
    openAndClose("A4白紙横.crf", 2, 0, 0, 0, 0);
    EndPrintJob(2, 1, 1);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_TRUE(fs::exists(prog.dir.file("q.pdf")));
}

TEST(PrintEngine, FontSettingDecidesItemAndDefaultFonts) {
    ProgramFolder prog;
    Page page;
    long bx = 0, by = 0;
    OpenTemplatePage(page, TemplatePath("engine_sample.crf"), 1, bx, by, 0, 0, true, true, "", 0, 0);
    EXPECT_EQ(page->itemByName("Label1").fontName, "ＭＳ ゴシック");  // the template's own
    SetDefaultPageFont(page);
    EXPECT_EQ(page->font().name, "ＭＳ ゴシック");
    // Switches the fonts to ＭＳ 明朝. The page is opened again below so that its items take the new
    // font, both the first and the second one where an item has two.
    core::fileSettings().Set01Options[46] = 1;
    OpenTemplatePage(page, TemplatePath("engine_sample.crf"), 1, bx, by, 0, 0, true, true, "", 0, 0);
    EXPECT_EQ(page->itemByName("Label1").fontName, "ＭＳ 明朝");
    EXPECT_EQ(page->itemByName("Label17").fontName2, "ＭＳ 明朝");
    SetPageFont(page, 250, 300);
    EXPECT_EQ(page->font().name, "ＭＳ 明朝");
    EXPECT_EQ(page->font().width, 250);
}

TEST(PrintEngine, DrawingOperations) {
    ProgramFolder prog;
    Page page;
    long bx = 0, by = 0;
    OpenTemplatePage(page, TemplatePath("engine_sample.crf"), 1, bx, by, 0, 0, true, true, "", 0, 0);
    DrawTextInBox(page, 100, 200, 3000, 1, 4, "登録番号");
    DrawTextInBox(page, 100, 900, 3000, 1, 0, "x");  // 0 keeps the spread alignment
    DrawTextInBox(page, 100, 900, 3000, 1, 5, "y");
    ASSERT_EQ(page->commands().size(), 3u);
    // Alignments 4, 0 and 5 all end as spread text here. std::get throws if a command is of
    // another type, so the loop also proves that all three are texts.
    for (const auto& c : page->commands()) EXPECT_EQ(std::get<report::TextCmd>(c).align, report::Align::Spread);
    EXPECT_EQ(std::get<report::TextCmd>(page->commands()[0]).h, 0);

    DrawRectangle(page, 1000, 2000, 4000, 2500);
    // The call takes two corners, while the command stores a size: 4000 - 1000 is 3000 wide and
    // 2500 - 2000 is 500 high. The reference is read before more is drawn, since adding commands
    // may move the stored ones.
    const auto& r = std::get<report::RectCmd>(page->commands().back());
    EXPECT_EQ(r.w, 3000);
    EXPECT_EQ(r.h, 500);
    SetPen(page, 2, 15, 255);
    EXPECT_EQ(page->pen().style, 0);
    EXPECT_EQ(page->pen().colour, 255u);

    const auto before = page->commands().size();
    page->itemByName("Chk0").x = 0;  // an item at x 0 gets no tick
    DrawCheckMark(page, "Chk0");
    EXPECT_EQ(page->commands().size(), before);
    DrawCheckMark(page, "Chk1");
    ASSERT_EQ(page->commands().size(), before + 2);
    const auto& it = page->itemByName("Chk1");
    // The tick is two strokes placed relative to the item: the first ends 160 below its y, and the
    // second rises to a point 310 to the right and 40 above.
    const auto& l1 = std::get<report::LineCmd>(page->commands()[before]);
    const auto& l2 = std::get<report::LineCmd>(page->commands()[before + 1]);
    EXPECT_EQ(l1.x1, it.x + 80);
    EXPECT_EQ(l1.y2, it.y + 160);
    EXPECT_EQ(l2.x2, it.x + 310);
    EXPECT_EQ(l2.y2, it.y - 40);
    // The tick brings its own pen, 50 wide and of style 1, although the page's pen was just set to
    // width 15 and style 0.
    EXPECT_EQ(l2.pen.width, 50);
    EXPECT_EQ(l2.pen.style, 1);
    EXPECT_THROW(SetItemText(page, "無い項目", "x"), std::exception);
}

TEST(PrintEngine, PreviewOfASecondJobAppendsWhileTheControlStaysLoaded) {
    ProgramFolder prog;
    int shown = 0, copiesShown = 0;
    // Called once, when the job ends, with the pages of all three templates opened before it. The
    // count is checked inside, while the document exists.
    SetPreviewWindow([&](report::PreviewDocument& pv, int copies) {
        ++shown;
        copiesShown = copies;
        EXPECT_EQ(pv.pageCount(), 3);
    });
    openAndClose("engine_sample.crf", 1, 0, 0, 0, 0);
    openAndClose("A4白紙横.crf", 1, 0, 0, 0, 0);
    ASSERT_NE(PreviewSurface(), nullptr);
    EXPECT_EQ(PreviewSurface()->pageCount(), 2);
    EXPECT_EQ(PreviewSurface()->orientation, 1);
    // A job that never ended leaves the control loaded: the next job appends to the preview.
    BeginPrintJob(1, 0);
    EXPECT_FALSE(printGlobals().ReportControlFresh);
    openAndClose("engine_sample.crf", 1, 0, 0, 0, 0);
    EXPECT_EQ(PreviewSurface()->pageCount(), 3);
    EndPrintJob(1, 2, 0);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(copiesShown, 2);
    EXPECT_FALSE(ReportControlLoaded());
    // Ending the job releases the preview document, so a pointer obtained from PreviewSurface()
    // earlier must not be used after this point.
    EXPECT_EQ(PreviewSurface(), nullptr);
    SetPreviewWindow({});
}

TEST(PrintEngine, PrinterModeWithoutPrinterIsAnError) {
    ProgramFolder prog;
    // With a printer present, mode 3 would have something to open and the expected error would not
    // come.
    if (!report::installedPrinters().empty()) GTEST_SKIP() << "a printer is installed here";
    EXPECT_THROW(BeginPrintJob(3, 0), std::exception);
}

#include "platform/shell/launch.h"
#include "support_print/layout_guard.h"

TEST(PrintEngine, CoverLetterPdfCarriesItsJapaneseTextInPlace) {
    ProgramFolder prog;
    forms::HeadlessUi ui;
    auto& g = printGlobals();
    g.PdfOutputPath = prog.dir.file("送付書.pdf");
    Page page;
    long bx = 0, by = 0;
    OpenTemplatePage(page, TemplatePath("engine_sample.crf"), 2, bx, by, 0, 0, true, true, "", 0, 0);
    SetDefaultPageFont(page);
    SetItemText(page, "Label1", "鑑定評価等送付書");
    SetItemText(page, "Label9", "山田　太郎");
    SetItemText(page, "Num3", "12");
    DrawLayer(page, "レイヤ1", 0, 0, 0);
    EndTemplatePage(page, 2);
    EndPrintJob(2, 1, 1);
    // The text layer of the PDF, read back by poppler with its positions kept.
    const auto txt = prog.dir.file("out.txt");
    // The last argument makes the call wait, so the exit status is known and the text file is
    // complete before it is read.
    const auto r = shell::startProgram("pdftotext", {"-layout", g.PdfOutputPath, txt}, {}, true);
    ASSERT_TRUE(r.started && r.exitStatus == 0) << "pdftotext (poppler-utils) is needed";
    const std::string text = testing_support::readFile(txt);
    // With the layout kept, text higher on the page comes earlier in the file. Comparing the three
    // positions therefore checks the order from top to bottom.
    const auto title = text.find("鑑定評価等送付書");
    const auto name = text.find("山田");  // poppler writes the full-width blank as blanks
    const auto caption = text.find("概報評価額調書");  // first row of the enclosure table
    ASSERT_NE(title, std::string::npos);
    ASSERT_NE(name, std::string::npos);
    ASSERT_NE(caption, std::string::npos);
    EXPECT_LT(title, name);    // title above the appraiser block
    EXPECT_LT(name, caption);  // which is above the enclosure table
    // The name sits on the line of its spread caption "氏　　名".
    const auto lineStart = text.rfind('\n', name);
    EXPECT_NE(text.substr(lineStart, name - lineStart).find("氏"), std::string::npos);
}
