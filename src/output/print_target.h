// Where a print command sends its pages. Every command that prints offers the printer, the preview
// and a PDF file, as the report print screens do, and a printer that is not installed is a message
// with the other two, never a dead end:
//
//   const int mode = output::ChoosePrintTarget("表示されている内容を印刷します。よろしいですか？", "事例分析.pdf");
//   if (mode == output::kNoOutput) return;
//   PrintAnalysis(mode);                              // 0 printer, 1 preview, 2 PDF (path set)
//
//   // a screen with its own プレビュー / PDF出力 commands, at its 印刷開始:
//   if (!output::PrinterOrCommands("評価書", [&] { ToolCommand("ID_プレビュー"); },
//                                  [&] { ToolCommand("ID_PDF出力"); })) return;
//
// The dialog is the form "FrmPrintTarget": 印刷開始 (Command1(0)), プレビュー (1), PDF出力 (2),
// キャンセル (3), the question above them (Label1) and the note on the missing printer (LabelNoPrinter).
#pragma once

#include <functional>
#include <string>

#include "platform/forms/forms.h"

namespace output {

// The print engine's modes, and no output at all.
constexpr int kToPrinter = 0, kToPreview = 1, kToPdf = 2, kNoOutput = -1;

// Whether a print queue is installed (a printer the pages can go to).
bool PrinterInstalled();

class FrmPrintTarget : public forms::Form {
public:
    FrmPrintTarget();

    forms::Label Label1{*this, "Label1"};
    forms::Label LabelNoPrinter{*this, "LabelNoPrinter"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};

    // The chosen mode (kNoOutput when cancelled or closed); a PDF only when pdf is offered.
    int Disp(const std::string& question, bool printerInstalled, bool pdf = true);

private:
    int result_ = kNoOutput;
};

// The choice: the engine mode, or kNoOutput. With no printer installed the printer's button is off
// and the dialog says so. A PDF asks for its file (pdfName offered first) and puts the path in the
// engine's PdfOutputPath; cancelling the file is no output.
int ChoosePrintTarget(const std::string& question, const std::string& pdfName = {});

// The same for a print with a print check: `print` is called with the chosen mode (not when none), and
// a PDF's file is asked for only once the print's check lets it go on (MduPrint_V7::OutputFileAfterCheck).
void ChooseCheckedPrintTarget(const std::string& question, const std::string& pdfName,
                              const std::function<void(int mode)>& print);

// A run the user sent to the printer: the same mode when a printer is installed (or the mode is not
// the printer's), else the choice with its note. `what` names the print in the question.
int PrinterOrChoice(int mode, const std::string& what, const std::string& pdfName = {});

// A screen's 印刷開始 beside its own preview and PDF commands: true when a printer is installed
// (the run goes on to it); otherwise the choice with its note runs the chosen command (a PDF only
// when `pdf` is set) and answers false.
bool PrinterOrCommands(const std::string& what, const std::function<void()>& preview,
                       const std::function<void()>& pdf);

// The text of the note (and of every message about the missing printer).
const char* NoPrinterText();

}  // namespace output
