/*
 * Plays the user's part in the print dialogs, the preview window and the message list without a
 * display. A test queues a handler for a modal form, or an answer for a message box or file
 * dialog, and then makes the call that opens it; the queueing has to come first. Inside the
 * handler the form is cast to its own type and its controls are read, typed into and clicked. Each
 * test starts with a fresh program folder, where the ini files keep the choices that one showing
 * leaves for the next. Results are checked through return values, globals, those ini files and the
 * page count of PDF files written in place of paper.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/print_choice.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/base/window_pos.h"
#include "output/frm_msg_list.h"
#include "output/frm_output_pdf.h"
#include "output/mdu_output.h"
#include "output/print_engine.h"
#include "output/print_settings.h"
#include "output/printer_opt.h"
#include "output/so_prev.h"
#include "output/so_prn_opt.h"
#include "platform/forms/headless.h"
#include "platform/report/devices.h"
#include "platform/report/page.h"
#include "platform/report/preview_attach.h"
#include "platform/text/cp932.h"
#include "support/source_data.h"
#include "support/temp_dir.h"

using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Gives a test its own program folder and a reset context and print engine. Tests declare it
// first, so it is destroyed last and the folder outlives the forms that write into it.
struct Program {
    TempDir dir;
    Program() {
        core::resetContext();
        MduPrint_V7::ResetPrintEngine();
        core::folders().ProgramFolder = dir.str();
    }
    // The ini files are in CP932; they are converted here so that Japanese keys can be searched
    // for with the literals in the tests.
    std::string ini(const std::string& name) { return text::fromCp932(testing_support::readFile(dir.path() / name)); }
};

// Builds a finished document of n pages, each holding one diagonal line. startDocument already
// opens the first page, so newPage is called only from the second on: 3 pages take 2 calls.
std::unique_ptr<report::PreviewDocument> pages(int n) {
    auto doc = std::make_unique<report::PreviewDocument>();
    doc->startDocument();
    for (int i = 0; i < n; ++i) {
        if (i > 0) doc->newPage();
        report::PageImage img;
        img.commands.push_back(report::LineCmd{0, 0, 1000, 1000, report::Pen{}, 1});
        doc->renderPage(img);
    }
    return doc;
}

}  // namespace

// The name passed to Disp is both the key the settings are saved under and what decides whether
// the paper can be chosen: Qv_SO_S05_P01 locks the paper list, SO_PRN_01 leaves it open.
TEST(PrintSettingsDialog, FixedPaperFormsAndNoPrinter) {
    Program prog;
    forms::HeadlessUi ui;
    auto& dlg = ui.load<PrinterOpt>();
    ui.onModal("PrinterOpt", [](forms::Form& f) {
        auto& d = static_cast<PrinterOpt&>(f);
        EXPECT_FALSE(d.Combo1.enabled());
        EXPECT_EQ(d.Label1[3].foreColor(), 0x808080);
        // Nothing has been saved in this folder yet, so 100 and A4 are the defaults.
        EXPECT_EQ(d.ImNumber1[0].value(), 100);
        EXPECT_EQ(d.Combo1.text(), "A4");
        EXPECT_FALSE(d.Chk.enabled());  // no printer with duplex here
        EXPECT_EQ(d.Chk.value(), 0);
        EXPECT_FALSE(d.ImNumber1[0].spinEnabled());
        // The values are typed as a user would, since the spin buttons are off; the shift accepts
        // a negative fraction.
        d.ImNumber1[0].type("120");
        d.ImNumber1[1].type("-1.5");
        d.Command1[0].click();
    });
    EXPECT_EQ(dlg.Disp("Qv_SO_S05_P01"), 0);
    const auto s = QvGlobal::ReadPrintSettings("Qv_SO_S05_P01");
    EXPECT_EQ(s.paper, "A4");  // the disabled list's text is still written
    EXPECT_EQ(s.scale, 120);
    EXPECT_DOUBLE_EQ(s.shiftX, -1.5);

    ui.onModal("PrinterOpt", [](forms::Form& f) {
        auto& d = static_cast<PrinterOpt&>(f);
        EXPECT_TRUE(d.Combo1.enabled());
        d.Combo1.choose("B4");
        d.close();  // the close box is キャンセル: nothing saved
    });
    dlg.Disp("SO_PRN_01");
    // Closing the box ends the modal showing but leaves the form loaded, so the same object can be
    // shown again.
    EXPECT_TRUE(dlg.isLoaded());
    EXPECT_EQ(QvGlobal::ReadPrintSettings("SO_PRN_01").paper, "A4");  // B4 was not saved
    EXPECT_TRUE(ui.pending().empty());
}

TEST(PrintSettingsDialog, DefaultPrinterMustExist) {
    Program prog;
    forms::HeadlessUi ui;
    // An empty name is refused without a message, which is why no answer is queued. It stands
    // before the skip so that it runs on machines with printers too.
    EXPECT_FALSE(PrinterOpt::SetDefaultPrinter(""));
    if (!report::installedPrinters().empty()) GTEST_SKIP() << "printers are installed here";
    // The message is the printer's name followed by プリンタが存在しません！, so プリンタ appears twice in a row
    // for this name.
    ui.answerMsgBox("無いプリンタプリンタが存在しません！", forms::vbOK);
    EXPECT_FALSE(PrinterOpt::SetDefaultPrinter("無いプリンタ"));
    EXPECT_EQ(ui.messages().back().style, forms::vbCritical);
}

// Disp returns 1 when the choice is accepted and 2 when it is cancelled. One loaded form is shown
// again and again, so what it offers later comes from what was saved earlier.
TEST(PdfOutputDialog, FolderChecksAndRememberedChoice) {
    Program prog;
    forms::HeadlessUi ui;
    auto& dlg = ui.load<FrmOutputPdf>();
    ui.onModal("FrmOutputPdf", [&](forms::Form& f) {
        auto& d = static_cast<FrmOutputPdf&>(f);
        EXPECT_TRUE(d.Opt[0].value());
        // Spaces alone count as no folder and give the first message; a path that does not exist
        // gives the second.
        d.imTxt[1].setText("  ");
        ui.answerMsgBox("保存先フォルダを指定してください。", forms::vbOK);
        d.Cmd[0].click();
        d.imTxt[1].setText(prog.dir.file("ない"));
        ui.answerMsgBox("有効な保存先フォルダを指定してください。", forms::vbOK);
        d.Cmd[0].click();
        // Both refusals leave the dialog open, so the user can correct the folder and press the
        // button again.
        EXPECT_TRUE(d.isVisible());
        d.imTxt[1].setText(prog.dir.str());
        d.Opt[1].click();
        d.Cmd[0].click();
    });
    EXPECT_EQ(dlg.Disp(nullptr, 0), 1);
    EXPECT_EQ(dlg.pu_iPdfKbn, 1);
    EXPECT_EQ(dlg.pu_sPdfFolderPath, prog.dir.str());
    EXPECT_EQ(KELMAR::ReadKelmarIni("PdfOutType", "FrmOutputPdf"), "1");

    ui.onModal("FrmOutputPdf", [&](forms::Form& f) {
        auto& d = static_cast<FrmOutputPdf&>(f);
        EXPECT_TRUE(d.Opt[1].value());  // "1" preselects 一括
        EXPECT_EQ(d.imTxt[1].text(), prog.dir.str());
        d.Cmd[1].click();
    });
    EXPECT_EQ(dlg.Disp(nullptr, 0), 2);
    // Cancelling empties the path handed to the caller, even though the box was showing the
    // remembered folder.
    EXPECT_EQ(dlg.pu_sPdfFolderPath, "");

    // The notes name the files each print writes: the report's and the case cards'.
    forms::Form caseCards("SO_PRN_02");
    std::vector<std::string> notes;
    ui.onModal("FrmOutputPdf", [&](forms::Form& f) {
        auto& d = static_cast<FrmOutputPdf&>(f);
        notes.push_back(d.Label1[0].caption() + " / " + d.Label2.caption());
        d.Cmd[1].click();
    });
    // The calling form's name selects the wording: SO_PRN_02 gets the case cards' file names, and
    // no caller gets the report's.
    dlg.Disp(&caseCards, 0);
    ui.onModal("FrmOutputPdf", [&](forms::Form& f) {
        auto& d = static_cast<FrmOutputPdf&>(f);
        notes.push_back(d.Label1[0].caption() + " / " + d.Label2.caption());
        d.Cmd[1].click();
    });
    dlg.Disp(nullptr, 0);
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "XX-XXXX（標準地番号）の事例.pdf が作成されます。 / 事例.pdf が作成されます。",
                         "XX-XXXX（標準地番号）の評価書.pdf が作成されます。 / 評価書.pdf が作成されます。"}));

    // Each print screen is offered its own last folder: the large-factory report's is not the golf
    // report's; a screen without a folder of its own yet gets the last of any.
    forms::Form factory("SO_PRN_03"), golf("SO_PRN_05");
    const std::string factoryFolder = prog.dir.file("工場"), golfFolder = prog.dir.file("ゴルフ");
    // Both folders must exist before they are chosen, because the dialog refuses a folder it
    // cannot find.
    std::filesystem::create_directories(factoryFolder);
    std::filesystem::create_directories(golfFolder);
    std::vector<std::string> offered;
    auto choose = [&](const forms::Form& screen, const std::string& folder) {
        ui.onModal("FrmOutputPdf", [&](forms::Form& f) {
            auto& d = static_cast<FrmOutputPdf&>(f);
            offered.push_back(d.imTxt[1].text());
            // An empty folder stands for the user cancelling; the offered path has already been
            // recorded by then.
            if (folder.empty()) return d.Cmd[1].click();
            d.imTxt[1].setText(folder);
            d.Cmd[0].click();
        });
        dlg.Disp(&screen, 0);
    };
    // The factory screen has no folder yet and is offered the one accepted at the start of this
    // test. Golf is then offered the factory's, as the last used. In the second round each gets
    // its own back.
    choose(factory, factoryFolder);
    choose(golf, golfFolder);
    choose(factory, "");
    choose(golf, "");
    EXPECT_EQ(offered, (std::vector<std::string>{prog.dir.str(), factoryFolder, factoryFolder, golfFolder}));
}

TEST(PreviewWindow, PagingZoomCopiesAndPrinting) {
    Program prog;
    forms::HeadlessUi ui;
    {
        SO_PREV one(pages(1));
        one.Load();
        // Load ties the document to the VsP control; until then the window has no pages to page
        // through.
        EXPECT_NE(report::attachedPreview(&one.VsP), nullptr);
        ui.onModal("SO_PREV", [&](forms::Form& f) {
            auto& p = static_cast<SO_PREV&>(f);
            EXPECT_EQ(p.cmbZoomMode.ListIndex(), 0);  // no saved mode reads as 0: 表示倍率
            EXPECT_EQ(p.cmbZoom.text(), "100");
            // Command2 is the next-page button, off here because the only page is also the last.
            EXPECT_FALSE(p.Command2.enabled());
            EXPECT_EQ(p.lblPage.caption(), "1");
            EXPECT_EQ(p.lblMaxPage.caption(), "1");
            // A count of 0 is printed as one copy: the question below says 1部 and the file holds
            // one page.
            p.ImNumber1[1].setValue(0);
            TempDir out;
            // Printing goes to whatever device openPrinter returns, so a PDF device lets the test
            // count the pages without a printer.
            p.openPrinter = [&] { return report::makePdfDevice(out.file("p.pdf"), 0); };
            ui.answerMsgBox("全ページを［1部］印刷します。　よろしいですか？", forms::vbYes);
            p.CsCmdPrintAll.click();
            // /Count in a PDF's page tree is its number of pages.
            EXPECT_NE(testing_support::readFile(out.file("p.pdf")).find("/Count 1"), std::string::npos);
            // The count standing when the window closes is what gets saved, not the one last
            // printed with; the ini check below expects this 3.
            p.ImNumber1[1].setValue(3);
            p.CSCmdBtn1[0].click();
        });
        one.Disp();
        EXPECT_FALSE(one.isLoaded());
    }
    EXPECT_EQ(KELMAR::ReadKelmarIni("SO_PREV", "部数"), "3");
    EXPECT_TRUE(fs::exists(MduWnd::WindowPosIniPath()));  // the window's place is kept
    // Written before the next window loads, to show what an out-of-range mode does.
    KELMAR::WriteKelmarIni("SO_PREV", "ズームモード", "-1");
    SO_PREV three(pages(3));
    three.Load();
    // Set after Load and yet replaced by 3 inside the handler, so the saved count is applied when
    // Disp runs.
    three.ImNumber1[1].setValue(1);  // the job's copies; the saved 3 wins
    ui.onModal("SO_PREV", [&](forms::Form& f) {
        auto& p = static_cast<SO_PREV&>(f);
        EXPECT_EQ(p.ImNumber1[1].value(), 3);
        EXPECT_EQ(p.cmbZoomMode.ListIndex(), 3);  // -1 leaves ページ全体
        EXPECT_EQ(p.surface().zoomMode(), 3);
        // Command1 goes to the last page and Command3 one page back, so the window moves 1, 3, 2,
        // and the next-page button comes on again at 2.
        p.Command1.click();
        EXPECT_EQ(p.lblPage.caption(), "3");
        EXPECT_FALSE(p.Command2.enabled());
        p.Command3.click();
        EXPECT_EQ(p.surface().previewPage(), 2);
        EXPECT_TRUE(p.Command2.enabled());
        p.cmbZoom.type("150");
        EXPECT_EQ(p.surface().zoom(), 150);
        // The single-page question has its own wording and uses the same copy count. It is
        // answered No, so this window is not given an openPrinter.
        ui.answerMsgBox("表示しているページを［3部］印刷します。", forms::vbNo);
        p.CsCmdPrintSingle.click();
        p.CSCmdBtn1[0].click();
    });
    three.Disp();
    EXPECT_EQ(KELMAR::ReadKelmarIni("SO_PREV", "ズーム倍率"), "150");
}

// A run that shows its first pages before it has made them all: its window opens on them, the
// next page is made when it is asked for, the last page and the printing of every page make the
// rest, copies repeat the whole run, and a window closed early asks for nothing more.
TEST(PreviewWindow, PagesOfARunStillMakingThemComeAsTheyAreAskedFor) {
    Program prog;
    forms::HeadlessUi ui;
    // Makes a document with 2 pages ready whose `more` adds up to two per call and counts the
    // calls. With a total of 9 the page count runs 2, 4, 6, 8, 9, and the fourth call returns
    // false to say that the run is complete.
    auto lazy = [](int total, int* asked) {
        std::shared_ptr<report::PreviewDocument> doc = pages(2);
        // The callback holds a plain pointer to its own document. A shared_ptr here would make the
        // document own itself, and it would never be freed.
        doc->more = [d = doc.get(), total, asked] {
            ++*asked;
            for (int i = 0; i < 2 && d->pageCount() < total; ++i) {
                // newPage comes first because earlier pages already exist; without it the image
                // would be drawn onto the page before.
                d->newPage();
                report::PageImage img;
                img.commands.push_back(report::LineCmd{0, 0, 1000, 1000, report::Pen{}, 1});
                d->renderPage(img);
            }
            return d->pageCount() < total;
        };
        return doc;
    };
    int asked = 0;
    {
        auto doc = lazy(9, &asked);
        SO_PREV w(doc);
        w.Load();
        ui.onModal("SO_PREV", [&](forms::Form& f) {
            auto& p = static_cast<SO_PREV&>(f);
            EXPECT_EQ(asked, 0);  // shown on the pages made so far
            EXPECT_EQ(p.lblMaxPage.caption(), "2");
            EXPECT_TRUE(p.Command2.enabled());
            // Page 2 is already made, so this step must not call the run.
            p.Command2.click();
            EXPECT_EQ(p.lblPage.caption(), "2");
            EXPECT_EQ(asked, 0);
            // One call makes pages 3 and 4, so the window shows 3 while the last-page label moves
            // to 4.
            p.Command2.click();  // page 3 is made when it is asked for
            EXPECT_EQ(p.lblPage.caption(), "3");
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(p.lblMaxPage.caption(), "4");
            EXPECT_TRUE(p.Command1.enabled());
            // The timer's tick is fired by hand. It adds pages 5 and 6 without moving the shown
            // page, as would happen while the user is idle.
            p.pageMaker.tick();  // between the user's moves
            EXPECT_EQ(p.surface().pageCount(), 6);
            // Two more calls, 6 to 8 and 8 to 9, finish the run before the window can show its
            // true last page.
            p.Command1.click();  // the last page: the whole run
            EXPECT_EQ(p.lblPage.caption(), "9");
            EXPECT_EQ(p.lblMaxPage.caption(), "9");
            EXPECT_FALSE(p.Command2.enabled());
            EXPECT_TRUE(p.surface().whole());
            p.CSCmdBtn1[0].click();
        });
        w.Disp();
    }
    // Every page printed, twice: the pages not made yet are made first.
    asked = 0;
    {
        auto doc = lazy(7, &asked);
        SO_PREV w(doc);
        w.Load();
        TempDir out;
        ui.onModal("SO_PREV", [&](forms::Form& f) {
            auto& p = static_cast<SO_PREV&>(f);
            p.openPrinter = [&] { return report::makePdfDevice(out.file("all.pdf"), 0); };
            // The run has 7 pages, of which 2 exist. Two copies of the whole run must give 7 x 2 =
            // 14 pages; copying only the ready ones would give 4.
            p.ImNumber1[1].setValue(2);
            ui.answerMsgBox("全ページを［2部］印刷します。　よろしいですか？", forms::vbYes);
            p.CsCmdPrintAll.click();
            p.CSCmdBtn1[0].click();
        });
        w.Disp();
        EXPECT_NE(testing_support::readFile(out.file("all.pdf")).find("/Count 14"), std::string::npos);
    }
    // Closed on its first pages: nothing more is asked of the run.
    asked = 0;
    {
        // The total is far larger than the pages made, so any request on opening or closing would
        // show in the counter or the page count.
        auto doc = lazy(50, &asked);
        SO_PREV w(doc);
        w.Load();
        ui.onModal("SO_PREV", [&](forms::Form& f) { static_cast<SO_PREV&>(f).CSCmdBtn1[0].click(); });
        w.Disp();
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(doc->pageCount(), 2);
    }
}

// Goes through the print engine instead of building the window by hand: the engine collects the
// pages, and EndPrintJob opens the preview and returns once it is closed.
TEST(PreviewWindow, EngineShowsThePreviewWindowWithTheJobCopies) {
    Program prog;
    forms::HeadlessUi ui;
    // Cor_V8 has to be under the program folder before the first call into the engine.
    fs::copy(sourceDataFolder() / "Cor_V8", prog.dir.path() / "Cor_V8",
             fs::copy_options::recursive);
    MduPrint_V7::AddBlankPage(1, false, 0, 0);
    MduPrint_V7::AddBlankPage(1, true, 0, 0);
    ui.onModal("SO_PREV", [](forms::Form& f) {
        auto& p = static_cast<SO_PREV&>(f);
        EXPECT_EQ(p.surface().pageCount(), 2);
        // The 2 passed to EndPrintJob arrives as the copy count. It stands because this fresh
        // folder holds no saved 部数, which would otherwise take its place.
        EXPECT_EQ(p.ImNumber1[1].value(), 2);
        p.CSCmdBtn1[0].click();
    });
    MduPrint_V7::EndPrintJob(1, 2, 0);
    // Once the preview has closed, the engine must have let go of its report control, ready for a
    // next job.
    EXPECT_FALSE(MduPrint_V7::ReportControlLoaded());
}

TEST(MessageList, RowsAndPrint) {
    Program prog;
    forms::HeadlessUi ui;
    auto& list = ui.load<frmMsgList>();
    EXPECT_EQ(list.SSErr_Mess.MaxRows(), 0);
    for (int i = 0; i < 60; ++i) list.AddMessage("12-" + std::to_string(i), "地積が未入力です。");
    // Rows count from 1, so the sixtieth message, numbered 59, is in row 60. The identifier goes
    // in square brackets before the text.
    EXPECT_EQ(list.SSErr_Mess.GetText(1, 60), "[12-59] 地積が未入力です。");
    fs::copy(sourceDataFolder() / "Cor_V8", prog.dir.path() / "Cor_V8", fs::copy_options::recursive);
    TempDir out;
    // The first attempt is turned down, so the click writes nothing; the second takes choice 2,
    // the PDF file, and asks for its name.
    testsupport::choosePrint(ui, -1, "表示されている内容を印刷しますか？");
    list.CSCmdBtn1[1].click();
    EXPECT_FALSE(fs::exists(out.file("m.pdf")));
    testsupport::choosePrint(ui, 2);
    ui.answerFileDialog(out.file("m.pdf"));
    ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
    list.CSCmdBtn1[1].click();
    // The 60 rows do not fit on one page, so this also checks that the list carries on to a
    // second.
    EXPECT_NE(testing_support::readFile(out.file("m.pdf")).find("/Count 2"), std::string::npos);
    list.cmdCancel.click();
    EXPECT_FALSE(list.isLoaded());
}

// The check window: Tab goes from 印刷 to 閉じる and round to the list, Shift+Tab back; the
// list's column is as wide as its longest row; Escape closes it from any of them; it is a dialog
// (never maximised over the print screen).
TEST(MessageList, TabOrderWidthAndEscape) {
    Program prog;
    forms::HeadlessUi ui;
    auto& list = ui.load<frmMsgList>();
    EXPECT_TRUE(list.isDialog());
    EXPECT_EQ(list.SSErr_Mess.GetText(1, 0), "メッセージ");  // named, not lettered "A"
    const std::string longest = "で採用している、世田谷－123456の事例が、取引事例マスタの中に存在しません。確認をしてください！";
    list.AddMessage("住宅地-1", "の表題が入力されていません！");
    list.AddMessage("住宅地-12", longest);
    // The width is measured in Shift_JIS bytes, where a full-width character counts two, and it
    // covers the bracketed identifier as well as the message. The longest row is added second, so
    // the column must widen as rows arrive.
    EXPECT_GE(list.SSErr_Mess.ColWidth(1), static_cast<double>(text::sjisLength("[住宅地-12] " + longest)));
    // Shown without waiting, so the test can go on to press keys while the window is open.
    list.Show(false);
    struct Step { forms::Control* from; bool back; forms::Control* to; } steps[] = {
        {&list.CSCmdBtn1[1], false, &list.cmdCancel}, {&list.cmdCancel, false, &list.SSErr_Mess},
        {&list.cmdCancel, true, &list.CSCmdBtn1[1]},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.from->displayName() + (st.back ? " Shift+Tab" : " Tab"));
        // Focus is set anew for each step, so a wrong move in one does not upset the next.
        st.from->setFocus();
        st.from->pressKey(forms::vbKeyTab, st.back ? forms::vbShiftMask : 0);
        EXPECT_EQ(list.activeControl(), st.to);
    }
    list.CSCmdBtn1[1].pressKey(forms::vbKeyEscape);
    EXPECT_FALSE(list.isLoaded());
    EXPECT_TRUE(ui.pending().empty());
}

// The dialog keeps its paths and workbook kind in ExcelOutput.ini, under the calling form's name.
// The same caller is shown twice to see what is kept after OK and after cancel.
TEST(SpreadsheetDialog, ChecksKindAndKeptPathsWithoutPasswords) {
    Program prog;
    forms::HeadlessUi ui;
    core::openFile().CurrentFileFolder = prog.dir.str();
    forms::Form caller("SO_PRN_01");
    testing_support::writeFile(prog.dir.path() / "原本.xlsx", "x");
    // Two passwords are put in the file beforehand, to check that the dialog neither loads them
    // nor leaves them there after saving.
    testing_support::writeFile(prog.dir.path() / "ExcelOutput.ini",
                               text::toCp932("[SO_PRN_01]\r\nパスワード=secret\r\n保存パスワード=secret2\r\n"));
    SO_PRN_OPT dlg;
    dlg.Load();
    ui.onModal("SO_PRN_OPT", [&](forms::Form& f) {
        auto& d = static_cast<SO_PRN_OPT&>(f);
        EXPECT_TRUE(d.Option2.value());
        // What the base workbook is, where it comes from, and the name the general report writes.
        EXPECT_NE(d.LabelBase.caption().find("税務署から配布された"), std::string::npos);
        EXPECT_NE(d.LabelBase.caption().find("含まれていません"), std::string::npos);
        EXPECT_EQ(d.LabelName.caption(), "作成するExcelファイルは標準地番号.xlsx の名前で作成されます。");
        EXPECT_EQ(d.imTxt[0].text(), "");
        EXPECT_EQ(d.imTxt[2].text(), "");  // a stored password is not taken up
        ui.answerMsgBox("エクセルの原本を指定してください。", forms::vbOK);
        d.CmdOK.click();
        // The base file is missing and the output folder still blank, yet the message is about the
        // folder: both boxes are checked for being empty before the base file is looked for.
        d.imTxt[0].setText(prog.dir.file("ない.xlsx"));
        ui.answerMsgBox("エクセルの出力先を指定してください。", forms::vbOK);
        d.CmdOK.click();
        d.imTxt[1].setText(prog.dir.str());
        ui.answerMsgBox("エクセルの原本が見つかりません。\nファイルを再度選択してください。", forms::vbOK);
        d.CmdOK.click();
        // The file holds a single letter and is accepted, so the dialog checks that the base
        // exists, not that it is a workbook.
        d.imTxt[0].setText(prog.dir.file("原本.xlsx"));
        d.Option1.click();
        d.CmdOK.click();
    });
    EXPECT_EQ(dlg.Disp(&caller), 1);
    EXPECT_EQ(MduOutput::outputGlobals().ExcelOutputKind, 1);
    EXPECT_EQ(dlg.GetBaseExcelPath(), prog.dir.file("原本.xlsx"));
    EXPECT_EQ(dlg.GetExcelPass(), "");
    dlg.Unload();
    const std::string ini = prog.ini("ExcelOutput.ini");
    EXPECT_NE(ini.find("様式フラグ=1"), std::string::npos);
    // Searching for secret covers both stored values, since the second one starts with the same
    // word.
    EXPECT_EQ(ini.find("secret"), std::string::npos);

    // Cancelling after editing still keeps the edited paths.
    SO_PRN_OPT again;
    again.Load();
    ui.onModal("SO_PRN_OPT", [&](forms::Form& f) {
        auto& d = static_cast<SO_PRN_OPT&>(f);
        // Option1 comes back selected from the 様式フラグ=1 saved by the first showing.
        EXPECT_TRUE(d.Option1.value());
        // This folder does not exist, but cancelling runs none of the folder or file checks, so no
        // message needs an answer.
        d.imTxt[1].setText("/別の/出力先");
        d.CmdCancel.click();
    });
    EXPECT_EQ(again.Disp(&caller), 2);
    again.Unload();

    // The large-factory and golf-course reports write .xls, and the dialog says so.
    for (const char* screen : {"SO_PRN_03", "SO_PRN_05"}) {
        // Only the form's name matters to the dialog here; it turns the extension in the note from
        // .xlsx to .xls.
        forms::Form series(screen);
        SO_PRN_OPT d;
        d.Load();
        std::string said;
        ui.onModal("SO_PRN_OPT", [&](forms::Form& f) {
            said = static_cast<SO_PRN_OPT&>(f).LabelName.caption();
            static_cast<SO_PRN_OPT&>(f).CmdCancel.click();
        });
        d.Disp(&series);
        d.Unload();
        EXPECT_EQ(said, "作成するExcelファイルは標準地番号.xls の名前で作成されます。") << screen;
    }
    // Read after the two later dialogs have also been cancelled, so their showings must not have
    // wiped the path kept for SO_PRN_01.
    EXPECT_NE(prog.ini("ExcelOutput.ini").find("後フルパス=/別の/出力先"), std::string::npos);
}
