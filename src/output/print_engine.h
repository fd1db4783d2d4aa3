// The print engine (MduPrint_V7): every printed page of the program goes through it. A print screen
// begins a job in one of three modes (1 preview, 2 PDF file, any other value the printer), opens each
// page from a template of the program folder's Cor_V8, fills its items and draws on it, outputs the
// page, and ends the job:
//
//   printGlobals().PrintPageCount = 0;
//   MduPrint_V7::Page page;
//   long bx = 0, by = 0;
//   MduPrint_V7::OpenTemplatePage(page, MduPrint_V7::TemplatePath("OPT-01.crf"), mode, bx, by, 0, 0, true, true, "", 0, 0);
//   MduPrint_V7::SetDefaultPageFont(page);
//   MduPrint_V7::SetItemText(page, "Label1", "鑑定評価等送付書");
//   MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
//   MduPrint_V7::EndTemplatePage(page, mode);
//   MduPrint_V7::EndPrintJob(mode, 1, 0);
//
// Coordinates and sizes are hundredths of a millimetre. Errors (a missing template, an unknown item,
// a PDF file that cannot be written, no printer) are thrown to the print screen.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "output/print_settings.h"

namespace report {
class Page;
class PreviewDocument;
}

namespace MduPrint_V7 {

using Page = std::unique_ptr<report::Page>;

// The full path of a template of the program folder's Cor_V8 ("OPT-01.crf" or "\OPT-01.crf").
std::string TemplatePath(const std::string& fileName);

void BeginPrintJob(int mode, int pdfQuality);
void OpenTemplatePage(Page& page, const std::string& templatePath, int mode, long& baseX, long& baseY, int duplex,
                      long pageOption, bool textFlag, bool startJob, const std::string& paperOverride, int pdfQuality,
                      int duplexKind);
void EndTemplatePage(Page& page, int mode);
void EndPrintJob(int mode, int copies, int quiet);

void SetItemText(Page& page, const std::string& itemName, const std::string& text);
void DrawTextInBox(Page& page, long x, long y, long width, int spare, int alignment, const std::string& text,
                   bool spareFlag = false);
void DrawRectangle(Page& page, long x1, long y1, long x2, long y2);
void SetLineStyle(Page& page, int style);
void SetPen(Page& page, int style, int width, long colour);
// flag1 bold, flag2 italic. An empty name follows the file's font setting (value 46).
void SetPageFont(Page& page, int width, int height, const std::string& fontName = {}, int flag1 = 0, int flag2 = 0);
void SetDefaultPageFont(Page& page);
void DrawLayer(Page& page, const std::string& layerName, long x, long y, int flag);
void DrawCheckMark(Page& page, const std::string& itemName);

// A blank page from "A4白紙.crf" or "A4白紙横.crf", as duplex documents are padded to an even count.
void AddBlankPage(int mode, bool landscape, int duplex, int duplexKind);

// The name settings value 46 gives an empty font name: "ＭＳ 明朝" when it is 1, else "ＭＳ ゴシック".
std::string DefaultFontName();

// The report control of the job (the original's hidden form): loaded by BeginPrintJob, unloaded by EndPrintJob.
bool ReportControlLoaded();
// The preview of a mode-1 job while it is loaded; nullptr otherwise.
report::PreviewDocument* PreviewSurface();

// Replaces the preview window (SO_PREV) that shows a finished preview job modally with its copies.
using PreviewWindow = std::function<void(report::PreviewDocument& preview, int copies)>;
void SetPreviewWindow(PreviewWindow window);

// Opens a finished PDF for the user when they answer Yes; unset: the desktop's handler (ShellOpenFile).
using DocumentOpener = std::function<void(const std::string& path)>;
void SetDocumentOpener(DocumentOpener opener);

// Back to a freshly started program (tests): no job, counters 0, no preview.
void ResetPrintEngine();

}  // namespace MduPrint_V7
