/*
 * Builds the case card print dialog and runs its print jobs. Disp copies the caller's case or list
 * into the members, picks one of eleven option panels and loads the saved choices. A print button
 * goes through printCommand, which sets PrintMode, makes a check pass over the sheets and then
 * starts PRN_MAIN for ticked list rows or PRN_MAIN2 for the card's own case. Both routes reach
 * printSheets, which chooses the sheets by screen_ and the option buttons. CreatePDF enters at
 * PRN_MAIN2 and relies on the screen_ that Disp set, so Disp has to come first there too.
 */
#include "print/cases/SOU_JireiPrn_form.h"

#include <functional>

#include "core/base/dialogs.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/window_pos.h"
#include "core/common/print_v7_number.h"
#include "core/grid/kelmar_controls.h"
#include "output/frm_msg_list.h"
#include "output/print_engine.h"
#include "output/print_rehearsal.h"
#include "output/print_settings.h"
#include "output/printer_opt.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "print/SOU_JireiPrn.h"
#include "print/cases/case_sheets.h"
#include "print/cases/income_sheets.h"
#include "print/checks/page_checks.h"

namespace print {

namespace {

constexpr const char* kSection = "SOU_JireiPrn";
// Seventeen frames with two options each give indices 0 to 33. A frame added to kFrames needs two
// more here, or its options are neither loaded nor saved.
constexpr int kOptionCount = 34;

struct PanelFrame {
    int panel;
    int option;  // its "印刷する"; the next index is "印刷しない"
    const char* caption;
};

// The option numbers are fixed points: printSheets tests them literally and the settings keys
// contain them, so renumbering a row changes both which sheet prints and which saved value
// applies.
const PanelFrame kFrames[] = {
    {1, 0, "取引事例(一般の標準地)"},
    {1, 2, "付表　（借地権単独・複合不動産・底地の場合のみ）"},
    {2, 4, "取引事例(大規模工業用地)"},
    {2, 6, "付表　（借地権単独・複合不動産・底地の場合のみ）"},
    {3, 8, "取引事例(ゴルフ場用地)"},
    {4, 10, "(一般)純収益算定・直接法(その１)"},
    {4, 12, "(一般)純収益算定・直接法(その２)"},
    {5, 14, "(一般)収益事例マスタ(間接法)(その１)"},
    {5, 16, "(一般)収益事例マスタ(間接法)(その２)"},
    {6, 18, "(大規模工業用地)純収益算定・直接法(その１)"},
    {6, 20, "(大規模工業用地)純収益算定・直接法(その２)"},
    {7, 22, "(大規模工場用地)収益事例マスタ(間接法)(その１)"},
    {7, 24, "(大規模工場用地)収益事例マスタ(間接法)(その２)"},
    {8, 26, "(一般)公示地・基準地カード(住宅地・商業地)"},
    {9, 28, "(一般)公示地・基準地カード(工業地)"},
    {10, 30, "(大規模工業用地)公示地・基準地カード"},
    {11, 32, "(ゴルフ場用地)公示地・基準地カード"},
};

// Indexed by panel number. Index 0 and the income panels 4 to 7 are blank because no card screen
// opens them.
const char* const kPanelScreens[] = {"", "SO_T01_1", "SO_T02_1", "SO_T03_1", "", "", "", "",
                                     "SO_K01_1", "SO_K02_1", "SO_K03_1", "SO_K04_1"};

// Callers wrap one value per call, so a failure on one setting does not stop the remaining ones
// from being read or written.
void dialogQuietly(const std::function<void()>& f) {
    try {
        f();
    } catch (...) {
        // An unreadable setting keeps the form's own value.
    }
}


}  // namespace

std::string SOU_JireiPrn::PanelScreen(int panel) { return panel >= 1 && panel <= 11 ? kPanelScreens[panel] : ""; }

// Reverse lookup of PanelScreen: "SO_K01_1" gives 8, an unknown name gives 0. The empty test
// matters because "" would otherwise match the blank entry of panel 4.
int SOU_JireiPrn::PanelOfScreen(const std::string& screen) {
    for (int p = 1; p <= 11; ++p)
        if (!screen.empty() && screen == kPanelScreens[p]) return p;
    return 0;
}

SOU_JireiPrn::SOU_JireiPrn() : Form("SOU_JireiPrn", "【印刷】") {
    setSize(9600, 7200);
    Label2.setCaption("【一般】　取引事例カード  印刷");
    Label3.setCaption("※事例カードの印刷物にて、事例記号と標準地番号は、相続税メインメニューの【評価書印刷】－【事例印刷】から印刷した場合のみ表示されます。");
    // All panels start hidden; Disp_INI later shows the one that belongs to the caller.
    for (int p = 1; p <= 11; ++p) SSPanel1.add(p).setVisible(false);
    int f = 0;
    for (const auto& fr : kFrames) {
        auto& frame = Frame1.add(f++);
        frame.setCaption(fr.caption);
        frame.setParent(&SSPanel1[fr.panel]);
        SSOption1.add(fr.option).setCaption("印刷する");
        SSOption1.add(fr.option + 1).setCaption("印刷しない");
        SSOption1[fr.option].setParent(&frame);
        SSOption1[fr.option + 1].setParent(&frame);
        // Printing is the default, and it stands until LoadSettings finds a saved value for the
        // option.
        SSOption1[fr.option].setValue(true);
        row({&SSOption1[fr.option], &SSOption1[fr.option + 1], forms::stretch()}, &frame);
        row({&frame}, &SSPanel1[fr.panel]);
    }
    Frame2.setCaption("画像品質レベル");
    imNumber2.add(0).setFormat("0");
    imNumber2[0].setRange(0, 4);
    imNumber2[0].setValue(2.0);
    imNumber2[0].setParent(&Frame2);
    row({&imNumber2[0], "（0:高～4:低）", forms::stretch()}, &Frame2);
    static const char* const kButtons[] = {"印刷開始", "キャンセル", "プレビュー", "PDF出力"};
    for (int i = 0; i <= 3; ++i) CSCmdBtn1.add(i).setCaption(kButtons[i]);
    // The index is the position in kButtons, not the place on screen: the button row further down
    // puts キャンセル (1) last.
    CSCmdBtn1.onClick([this](int i) {
        if (i == 1) {
            Unload();
            return;
        }
        printCommand(i);
    });
    Menu01_01.addTool("ID_ﾌｧｲﾙ", "ファイル(&F)");
    Menu01_01.addTool("Menu01_01(1)", "印刷設定");
    Menu01_01.addTool("Menu01_01(3)", "終了");
    Menu01_01.addBand("menu", {"Menu01_01(1)", "Menu01_01(3)"}, true);
    Menu01_01.onCommand = [this](const std::string& id) {
        if (id == "Menu01_01(1)") {
            PrinterOpt settings;
            settings.Load();
            settings.Disp(name());
            if (settings.isLoaded()) settings.Unload();
        } else if (id == "Menu01_01(3)") {
            Unload();
        }
    };
    using forms::stretch;
    row({&Menu01_01});
    row({&Label2, stretch()});
    for (int p = 1; p <= 11; ++p) row({&SSPanel1[p], stretch()});
    row({&Frame2, stretch()});
    Label3.setWordWrap(true);
    Label3.setSize(9000, 600);
    row({&Label3, stretch()});
    row({&CSCmdBtn1[0], &CSCmdBtn1[2], &CSCmdBtn1[3], &CSCmdBtn1[1], stretch()});
    row({&Text1, stretch()});
    row({forms::grow(CSMeter1)});
    onLoad = [this] {
        frmMsgList::ForgetFindings(name());
        KELMAR::DisableNumberSpins(*this);
        MduWnd::RestoreWindowPos(*this);
    };
    onActivate = [this] { Text1.setCaption(""); };
    onResize = [this] { ArrangePanel(); };
    // Runs however the dialog is closed through Unload, so キャンセル stores the option choices just as
    // a finished print does.
    onUnload = [this] {
        MduWnd::SaveWindowPos(*this);
        SaveSettings();
    };
}

SOU_JireiPrn::~SOU_JireiPrn() = default;

void SOU_JireiPrn::Disp(forms::Form& callingForm, const std::string& kindLabel, const std::string& databasePath,
                        bool listFlag, const std::string& caseName, double caseNumber,
                        const std::string& landCategory, bool show) {
    // Loading comes before the settings and the panel are applied, and is skipped when the caller
    // has already loaded the form.
    if (!isLoaded()) Load();
    callingForm_ = &callingForm;
    screen_ = callingForm.name();
    kindLabel_ = kindLabel;
    databasePath_ = databasePath;
    listFlag_ = listFlag;
    caseName_ = caseName;
    caseNumber_ = caseNumber;
    landCategory_ = landCategory;
    CardPanelNumber = PanelOfScreen(screen_);
    // The case list is no card: its kind names the card whose sheets print.
    if (CardPanelNumber == 0 && listFlag) {
        // screen_ is replaced as well, since it still holds the list window's name and printSheets
        // branches on it. If the kind names no card either, the panel stays 0 and screen_ becomes
        // "", which leads to the income branch of printSheets.
        CardPanelNumber = PanelOfScreen(::SOU_JireiPrn::CardScreen(kindLabel));
        screen_ = PanelScreen(CardPanelNumber);
    }
    // The old income kinds have no card: the case list opens their panels (4-7) by its kind.
    if (CardPanelNumber == 0 && listFlag) CardPanelNumber = SO_JRI_PRN::IncomePanelOfKind(kindLabel);
    // The panel number must be final here, because Disp_INI derives visibility and the enabled
    // buttons from it. The settings are read again on each call, so saved values replace choices
    // made since the last one.
    Disp_INI(CardPanelNumber);
    LoadSettings();
    ArrangePanel();
    if (show) Show(true);
}

void SOU_JireiPrn::Disp_INI(int panel) {
    Label2.setCaption(kindLabel_);
    for (int p = 1; p <= 11; ++p) SSPanel1[p].setVisible(p == panel);
    // Only the sheets of panels 1 to 3 receive the quality value in printSheets, so the box is
    // hidden for the others.
    Frame2.setVisible(panel >= 1 && panel <= 3);
    // A kind without a panel has nothing to print: only キャンセル stays.
    for (int i : {0, 2, 3}) CSCmdBtn1[i].setEnabled(panel != 0);
}

void SOU_JireiPrn::LoadSettings() {
    for (int n = 0; n < kOptionCount; ++n)
        dialogQuietly([&] {
            const std::string v = KELMAR::ReadKelmarIni(kSection, "SSOption1(" + std::to_string(n) + ")");
            // An empty value keeps the current choice; any other text than "1" switches the option
            // off.
            if (!v.empty()) SSOption1[n].setValue(v == "1");
        });
    dialogQuietly([&] {
        const std::string q = KELMAR::ReadKelmarIni(kSection, "imNumber2(0)");
        imNumber2[0].setValue(q.empty() ? 2.0 : QvGlobal::LeadingNumber(q));
    });
}

void SOU_JireiPrn::SaveSettings() {
    // Both halves of each pair are written under their own key, matching how LoadSettings reads
    // them back.
    for (int n = 0; n < kOptionCount; ++n)
        dialogQuietly([&] {
            KELMAR::WriteKelmarIni(kSection, "SSOption1(" + std::to_string(n) + ")", SSOption1[n].value() ? "1" : "0");
        });
    dialogQuietly([&] {
        KELMAR::WriteKelmarIni(kSection, "imNumber2(0)", std::to_string(int(imNumber2[0].value())));
    });
}

void SOU_JireiPrn::ArrangePanel() {
    // The layer lays the shown panel out below the title at the window's width; nothing to place by hand.
}

void SOU_JireiPrn::printCommand(int index) {
    // Button 0 gives mode 0 (printer), 2 gives 1 (preview) and 3 gives 2 (PDF). Button 1 is
    // handled by the click handler and does not get here.
    PrintMode = index == 0 ? 0 : index == 2 ? 1 : 2;
    // What the sheets would find (a case gone from its master) and print blank comes up before
    // anything is output or a file is asked for: 中止 leaves the dialog as it was.
    if (!confirmBeforeOutput()) return;
    // Declared after the check has passed, so that it lives through the file choice and the whole
    // output run and ends when this method returns.
    MduPrint_V7::CheckedOutput checked;
    if (PrintMode == 2) {
        const std::string path = mdlFileOperaiotn::ChoosePdfSavePath(this, "事例カード");
        // No path chosen means no output, and the dialog stays open with its options.
        if (path.empty()) return;
        MduPrint_V7::printGlobals().PdfOutputPath = path;
    }
    listFlag_ ? PRN_MAIN() : PRN_MAIN2();
    Unload();
}

bool SOU_JireiPrn::confirmBeforeOutput() {
    // Passes runSheets rather than PRN_MAIN, so the check pass leaves out endRun and with it the
    // end of a print job. That pass moves the meter and the progress text, hence the reset
    // afterwards.
    const bool goOn = SO_KEISAN::ConfirmPrintCheck(name(), kindLabel_, [this] { runSheets(); });
    CSMeter1.setValue(0);
    Text1.setCaption("");
    return goOn;
}

void SOU_JireiPrn::setProgressText(const std::string& caseName, double caseNumber) {
    Text1.setCaption("ただ今、「" + caseName + "－" + PRINT_V7::FormatPattern(caseNumber, "######") + "」" + kindLabel_ +
                     " 印刷中・・・");
}

// Prints one case with the sheets chosen for screen_. For "SO_T01_1" with options 0 and 2 on, a
// case of 借地権等 gives PrintAS11 and then PrintAS12, while 更地等 gives PrintAS11 alone because the 付表
// does not apply to it.
void SOU_JireiPrn::printSheets(const std::string& caseName, double caseNumber, const std::string& landCategory) {
    const int quality = int(imNumber2[0].value());
    // What the case's sheets would print blank is named by the case.
    MduPrint_V7::SetPrintKey(caseName + "－" + PRINT_V7::FormatPattern(caseNumber, "######"));
    // Ask with the even index, the "印刷する" half of a pair. The same test is handed to
    // PrintIncomePanel.
    auto chosen = [&](int n) { return SSOption1[n].value(); };
    if (screen_ == "SO_T01_1") {
        if (chosen(0)) SO_JRI_PRN::PrintAS11(this, caseName, caseNumber, "", "", PrintMode, 0, quality, 0, true, 0);
        if (chosen(2) && landCategory != "更地等")
            SO_JRI_PRN::PrintAS12(this, caseName, caseNumber, "", "", PrintMode, 0, true, 0);
    } else if (screen_ == "SO_T02_1") {
        if (chosen(4)) SO_JRI_PRN::PrintAF11(this, caseName, caseNumber, "", "", PrintMode, 0, quality, 0, true, 0);
        if (chosen(6) && landCategory != "更地等")
            SO_JRI_PRN::PrintAF12(this, caseName, caseNumber, "", "", PrintMode, 0, true, 0);
    } else if (screen_ == "SO_T03_1") {
        if (chosen(8)) SO_JRI_PRN::PrintAG11(this, caseName, caseNumber, "", "", PrintMode, quality, 0, true, 0);
    } else if (screen_ == "SO_K01_1") {
        if (chosen(26)) SO_JRI_PRN::PrintAS41(this, nullptr, caseName, caseNumber, "", 0, PrintMode, 0, true, 0);
    } else if (screen_ == "SO_K02_1") {
        if (chosen(28)) SO_JRI_PRN::PrintAS42(this, caseName, caseNumber, "", 0, PrintMode, 0, true, 0);
    } else if (screen_ == "SO_K03_1") {
        if (chosen(30)) SO_JRI_PRN::PrintAF4(this, caseName, caseNumber, "", 0, PrintMode, 0, true, 0);
    } else if (screen_ == "SO_K04_1") {
        if (chosen(32)) SO_JRI_PRN::PrintAG2(this, nullptr, caseName, caseNumber, "", 0, PrintMode, 0, true, 0);
    } else {
        // Reached with the blank screen_ of panels 4 to 7, so the panel number decides here
        // instead of the screen name.
        SO_JRI_PRN::PrintIncomePanel(CardPanelNumber, chosen, this, caseName, caseNumber, PrintMode);
    }
}

// Closes a run for both routes: the meter is filled and painted first, then the job is ended, and
// the findings come up last, after the output is finished.
void SOU_JireiPrn::endRun() {
    CSMeter1.setValue(CSMeter1.max());
    forms::DoEvents();
    Text1.setCaption(MduPrint_V7::FinishedRunText(PrintMode));
    // A run that opened no page has no job: no empty file, no question about one.
    if (MduPrint_V7::ReportControlLoaded()) MduPrint_V7::EndPrintJob(PrintMode, 1, QuietEnd ? 1 : 0);
    auto& list = SO_KEISAN::CheckMessages();
    // When there are no findings to show, the message list is unloaded so that it does not stay
    // loaded behind the dialog.
    if (!list.ShowFindings(name()) && list.isLoaded()) list.Unload();
}

void SOU_JireiPrn::PRN_MAIN2() {
    SO_KEISAN::StartCheckRun();
    runSheets();
    endRun();
}

// Shared by the check pass and the real run, so the page count is reset on each pass and pages
// counted in the first do not carry over. A single case leaves the meter at 0 until endRun fills
// it.
void SOU_JireiPrn::runSheets() {
    if (listFlag_) {
        listSheets();
        return;
    }
    CSMeter1.setRange(0, 1);
    CSMeter1.setValue(0);
    MduPrint_V7::printGlobals().PrintPageCount = 0;
    setProgressText(caseName_, caseNumber_);
    printSheets(caseName_, caseNumber_, landCategory_);
}

// A grid given through setCaseList wins. Otherwise the loaded windows are searched, and the cast
// passes over a control of another type; a null result means there are no rows to print.
forms::Grid* SOU_JireiPrn::caseList() {
    if (listGrid_) return listGrid_;
    for (forms::Form* f : forms::loadedForms())
        if (f->name() == "KAN_JireiIchiran")
            if (auto* g = dynamic_cast<forms::Grid*>(f->find("vaSpread1"))) return g;
    return nullptr;
}

void SOU_JireiPrn::PRN_MAIN() {
    // With nothing ticked the method leaves before StartCheckRun, so endRun has no run to close.
    if (tickedRows().empty()) return;
    SO_KEISAN::StartCheckRun();
    listSheets();
    endRun();
}

std::vector<int> SOU_JireiPrn::tickedRows() {
    std::vector<int> rows;
    // Grid rows count from 1, and the result keeps their order. A row is ticked when column 1
    // starts with a nonzero number or reads exactly "True".
    if (forms::Grid* g = caseList())
        for (int r = 1; r <= g->MaxRows(); ++r)
            if (QvGlobal::LeadingNumber(g->GetText(1, r)) != 0 || g->GetText(1, r) == "True") rows.push_back(r);
    return rows;
}

void SOU_JireiPrn::listSheets() {
    forms::Grid* g = caseList();
    const std::vector<int> rows = tickedRows();
    if (!g || rows.empty()) return;
    CSMeter1.setRange(0, double(rows.size()));
    CSMeter1.setValue(0);
    MduPrint_V7::printGlobals().PrintPageCount = 0;
    int done = 0;
    // The row numbers were collected before the loop, so a tick changed while DoEvents handles
    // input does not alter which rows are printed.
    for (int r : rows) {
        if (QvGlobal::FileExists(databasePath_)) {
            const std::string name = g->GetText(2, r);
            const double number = QvGlobal::LeadingNumber(g->GetText(3, r));
            setProgressText(name, number);
            printSheets(name, number, g->GetText(6, r));
        }
        // Counts rows passed over for a missing database file too, so three ticked rows always
        // bring the meter to 3 of 3.
        CSMeter1.setValue(++done);
        forms::DoEvents();
    }
}

bool SOU_JireiPrn::CreatePDF(const std::string& pdfPath, const std::string& caseName, double caseNumber,
                             const std::string& landCategory) {
    caseName_ = caseName;
    caseNumber_ = caseNumber;
    landCategory_ = landCategory;
    QuietEnd = true;
    PrintMode = 2;
    MduPrint_V7::printGlobals().PdfOutputPath = pdfPath;
    // Resets QuietEnd on every way out, including an exception from the run, so a later print from
    // the dialog ends normally.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{QuietEnd};
    if (pdfPath.empty()) return false;
    // The counter is compared, not read alone: with 5 pages before and 7 after, the case gave two
    // pages and the result is true.
    const int before = SO_JRI_PRN::SheetPagesPrinted();
    MduPrint_V7::QuietCopy copy;  // the backup's copy of the case: nothing is shown
    PRN_MAIN2();
    // True only when the case gave a page, so the file exists.
    return SO_JRI_PRN::SheetPagesPrinted() > before;
}

}  // namespace print
