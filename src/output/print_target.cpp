/*
 * Asks where a print goes and leaves the job's name, and for a PDF its path, in the print globals
 * before pages are made. FrmPrintTarget is shown modally through Disp, by choose() or by
 * PrinterOrCommands, and the clicked button becomes an engine mode or a callback. The moment a PDF
 * path is asked for differs: at once, after the print's check, or left to the caller's own PDF
 * command.
 */
#include "output/print_target.h"

#include "core/base/dialogs.h"
#include "output/print_rehearsal.h"
#include "output/print_settings.h"
#include "platform/report/devices.h"

namespace output {

// The question asks what a job asks: the queue the pages would go to.
bool PrinterInstalled() { return !report::defaultPrinterName().empty(); }

const char* NoPrinterText() { return "プリンタが登録されていません。プレビューまたはPDF出力をお使いください。"; }

FrmPrintTarget::FrmPrintTarget() : Form("FrmPrintTarget", "印刷") {
    setDialog(true);
    LabelNoPrinter.setCaption(NoPrinterText());
    LabelNoPrinter.setForeColor(forms::rgb(255, 0, 0));
    LabelNoPrinter.setVisible(false);
    static const char* const captions[] = {"印刷開始", "プレビュー", "PDF出力", "キャンセル"};
    for (int i = 0; i < 4; ++i) Command1.add(i).setCaption(captions[i]);
    Command1[3].setCancel(true);
    row({&Label1});
    row({&LabelNoPrinter});
    row({forms::stretch(), &Command1[0], &Command1[1], &Command1[2], &Command1[3]});
    Command1.onClick([this](int i) {
        // The form is hidden, not unloaded, so the code that called Disp still has to unload it.
        result_ = i == 0 ? kToPrinter : i == 1 ? kToPreview : i == 2 ? kToPdf : kNoOutput;
        Hide();
    });
    onQueryUnload = [this](bool& cancel, int mode) {
        // The unload is refused and turned into a hide. Other modes let the form unload, which is
        // why callers test isLoaded() before Unload().
        if (mode == 0) {  // the close box is キャンセル
            cancel = true;
            result_ = kNoOutput;
            Hide();
        }
    };
}

int FrmPrintTarget::Disp(const std::string& question, bool printerInstalled, bool pdf) {
    Load();
    Label1.setCaption(question);
    LabelNoPrinter.setCaption(pdf ? NoPrinterText() : "プリンタが登録されていません。プレビューをお使いください。");
    LabelNoPrinter.setVisible(!printerInstalled);
    Command1[0].setEnabled(printerInstalled);
    Command1[2].setEnabled(pdf);
    Command1[printerInstalled ? 0 : 1].setDefault(true);
    // Reset on each call, so a form that goes away without a click answers no output instead of an
    // earlier choice.
    result_ = kNoOutput;
    Show(true);
    return result_;
}

namespace {

// The printer job and the PDF carry the document's name ("価格一覧表.pdf" names "価格一覧表").
void nameTheJob(std::string name) {
    // The match is case-sensitive, and a bare ".pdf" is kept since cutting it would leave no name.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0) name.resize(name.size() - 4);
    MduPrint_V7::printGlobals().PrintDocumentName = name;
}

std::string cannotPrint(const std::string& what) { return "「" + what + "」をプリンタに印刷できません。"; }

// The PDF file of the print, asked for and put in the engine's PdfOutputPath; false when none is chosen.
bool askPdfFile(const std::string& pdfName) {
    const std::string path = mdlFileOperaiotn::ChoosePdfSavePath(nullptr, pdfName);
    // A cancelled file dialog returns before the globals change, so the previous path and name
    // stay.
    if (path.empty()) return false;
    MduPrint_V7::printGlobals().PdfOutputPath = path;
    nameTheJob(pdfName);
    return true;
}

int choose(const std::string& question, const std::string& pdfName, bool printerInstalled, bool askPdf = true) {
    FrmPrintTarget dialog;
    int mode = dialog.Disp(question, printerInstalled);
    if (dialog.isLoaded()) dialog.Unload();
    // With askPdf false the PDF mode comes back with no path set, and the caller has to arrange
    // the question.
    if (mode == kToPdf && askPdf && !askPdfFile(pdfName)) return kNoOutput;
    return mode;
}

}  // namespace

int ChoosePrintTarget(const std::string& question, const std::string& pdfName) {
    const int mode = choose(question, pdfName, PrinterInstalled());
    if (mode == kToPrinter) nameTheJob(pdfName);
    return mode;
}

void ChooseCheckedPrintTarget(const std::string& question, const std::string& pdfName,
                              const std::function<void(int mode)>& print) {
    const int mode = choose(question, pdfName, PrinterInstalled(), false);
    if (mode == kNoOutput) return;
    if (mode == kToPrinter) nameTheJob(pdfName);
    if (mode != kToPdf) return print(mode);
    // Has to live until print returns, so that the check run inside print finds the question still
    // pending.
    MduPrint_V7::OutputFileAfterCheck file([pdfName] { return askPdfFile(pdfName); });
    print(mode);
}

int PrinterOrChoice(int mode, const std::string& what, const std::string& pdfName) {
    if (mode == kToPrinter && PrinterInstalled()) nameTheJob(what.empty() ? pdfName : what);
    if (mode != kToPrinter || PrinterInstalled()) return mode;
    // Reached only for the printer mode with no printer; that button is then disabled, leaving
    // preview, PDF or no output.
    return choose(cannotPrint(what), pdfName, false);
}

bool PrinterOrCommands(const std::string& what, const std::function<void()>& preview, const std::function<void()>& pdf) {
    if (PrinterInstalled()) {
        nameTheJob(what);
        return true;
    }
    FrmPrintTarget dialog;
    const int mode = dialog.Disp(cannotPrint(what), false, static_cast<bool>(pdf));
    if (dialog.isLoaded()) dialog.Unload();
    // The chosen command does its own output, and false comes back even after it ran, so the
    // caller must not go on to print.
    if (mode == kToPreview && preview) preview();
    else if (mode == kToPdf && pdf) pdf();
    return false;
}

}  // namespace output
