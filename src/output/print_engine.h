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
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "output/print_settings.h"

namespace forms {
class TextBox;
}

namespace report {
class Page;
class PreviewDocument;
struct Item;
struct PageImage;
struct PageSetup;
struct PrintedExtent;
}

namespace MduPrint_V7 {

using Page = std::unique_ptr<report::Page>;

// The full path of a template of the program folder's Cor_V8 ("OPT-01.crf" or "\OPT-01.crf").
std::string TemplatePath(const std::string& fileName);

// What the screen of a text takes, as the template items that print it say (their form's "screen":
// what its box holds readably where no limit of its own bounds the screen), in full-width
// characters: the least of the items given as (template file, item), a text printed on several
// sheets or in one box of several; 0 when none of them says (a template missing).
using PrintedAt = std::vector<std::pair<std::string, std::string>>;
int ScreenChars(const PrintedAt& items);
// The box takes that many full-width characters (twice as many Shift-JIS bytes), so that what it
// takes prints whole; a box the items say nothing of keeps its limit.
void LimitToItsPrint(forms::TextBox& box, const PrintedAt& items);

void BeginPrintJob(int mode, int pdfQuality);
void OpenTemplatePage(Page& page, const std::string& templatePath, int mode, long& baseX, long& baseY, int duplex,
                      long pageOption, bool textFlag, bool startJob, const std::string& paperOverride, int pdfQuality,
                      int duplexKind);
// Outputs the page. On a duplex sheet its horizontal offset (the binding shift of even pages, the
// settings' offset of odd ones) is first made smaller where it would move what the page prints into
// the 5 mm along the paper's edges that printers leave blank (BoundBindingShift).
void EndTemplatePage(Page& page, int mode);
// The offset kept: at most as far as the printed extent stays within the margin, never turned the
// other way.
void BoundBindingShift(report::PageSetup& setup, const report::PrintedExtent& printed);
void EndPrintJob(int mode, int copies, int quiet);
// What the status line of a print window says when a run of the mode is done: "印刷終了しました！"
// after the printer or a PDF, "プレビューを表示しました。" after a preview, which printed nothing.
std::string FinishedRunText(int mode);

void SetItemText(Page& page, const std::string& itemName, const std::string& text);
void DrawTextInBox(Page& page, long x, long y, long width, int spare, int alignment, const std::string& text,
                   bool spareFlag = false);
// A text drawn as DrawTextInBox draws it (alignment 1 left, 3 right ending at x + width, 4 spread),
// kept inside its column: it ends 0.6 mm clear of the template's vertical rules around it at its
// line, and within `room` when one is given (the width a neighbour on the line leaves it). A text too
// wide for that is narrowed there down to its readable floor, takes the lines `depth` below y leaves
// room for, and is narrowed further beyond them, never cut (the report engine's rule for values).
// `beyond` declares a value whose field holds more than the column the print fixes shows readably
// (report::Page::drawTextWithDepth): the layout check accepts it narrowed across, never lower.
void DrawTextInColumn(Page& page, long x, long y, long width, int alignment, const std::string& text, long room = 0,
                      long depth = 0, bool beyond = false);
void DrawRectangle(Page& page, long x1, long y1, long x2, long y2);
// A rectangle marking the word of the form that lies in it, fitted clear of the word and of its
// neighbours (report::Page::drawMarkAround).
void DrawMarkAround(Page& page, long x1, long y1, long x2, long y2);
void SetLineStyle(Page& page, int style);
void SetPen(Page& page, int style, int width, long colour);
// flag1 bold, flag2 italic. An empty name follows the file's font setting (value 46).
void SetPageFont(Page& page, int width, int height, const std::string& fontName = {}, int flag1 = 0, int flag2 = 0);
void SetDefaultPageFont(Page& page);
void DrawLayer(Page& page, const std::string& layerName, long x, long y, int flag);
void DrawCheckMark(Page& page, const std::string& itemName);
// A straight line from (x1, y1) to (x2, y2) with the page's current pen.
void DrawLine(Page& page, long x1, long y1, long x2, long y2);

// List items: the text of line `line` (0-based) and the number of lines of the item. An item that is
// not a list, or a line it does not have, is an error.
void SetListLine(Page& page, const std::string& itemName, int line, const std::string& text);
int ListLineCount(Page& page, const std::string& itemName);

// A named object of the page's template (any kind: text, memo, label, picture, line, rectangle, list),
// as the print screens reach it through the page's object collection. Sizes are 1/100 mm.
class CrObject {
public:
    explicit CrObject(report::Item& item) : item_(&item) {}
    const std::string& Name() const;
    bool Visible() const;
    void Visible(bool on);
    // 0 left, 1 right, 2 centred, 3 spread evenly (均等割付).
    int Alignment() const;
    void Alignment(int alignment);
    const std::string& Text() const;
    void Text(const std::string& text);
    // Full-width glyph width and height; half-width glyph width; FontSize sets the height and the
    // full-width width together.
    int ZenFontWidth() const;
    void ZenFontWidth(int width);
    int ZenFontHeight() const;
    void ZenFontHeight(int height);
    int HanFontWidth() const;
    void HanFontWidth(int width);
    void FontSize(int size);
    // Memo line spacing: DefaultPitch true spaces lines by the font; false takes LinePitch.
    int LinePitch() const;
    void LinePitch(int pitch);
    bool DefaultPitch() const;
    void DefaultPitch(bool on);
    // Picture objects: the image file shown (absolute, or relative to the template's folder).
    const std::string& fileName() const;
    void fileName(const std::string& file);

private:
    report::Item* item_;
};
// Throws report::UnknownItemError when the template has no object of that name.
CrObject CrObjects(Page& page, const std::string& name);

// A layer of the page's template: whether it prints. Throws report::UnknownItemError for a name the
// template lacks.
class CrLayer {
public:
    CrLayer(report::Page& page, std::string name) : page_(&page), name_(std::move(name)) {}
    bool VisibleAtPrint() const;
    void VisibleAtPrint(bool on);

private:
    report::Page* page_;
    std::string name_;
};
CrLayer CrLayers(Page& page, const std::string& name);

// A blank page from "A4白紙.crf" or "A4白紙横.crf", as duplex documents are padded to an even count.
void AddBlankPage(int mode, bool landscape, int duplex, int duplexKind);

// The name settings value 46 gives an empty font name: "ＭＳ 明朝" when it is 1, else "ＭＳ ゴシック".
std::string DefaultFontName();

// The report control of the job (its output target): loaded by BeginPrintJob, unloaded by EndPrintJob.
bool ReportControlLoaded();
// The preview of a mode-1 job while it is loaded; nullptr otherwise.
report::PreviewDocument* PreviewSurface();

// Replaces the preview window (SO_PREV) that shows a finished preview job modally with its copies.
using PreviewWindow = std::function<void(report::PreviewDocument& preview, int copies)>;
void SetPreviewWindow(PreviewWindow window);

// "ＰＤＦファイルを作成しました。" with the question whether to open it now (a PDF written outside the
// engine's jobs asks as the jobs do).
void OfferToOpenPdf(const std::string& path);

// Opens a finished PDF for the user when they answer Yes; unset: the desktop's handler (ShellOpenFile).
using DocumentOpener = std::function<void(const std::string& path)>;
void SetDocumentOpener(DocumentOpener opener);

// Called with every finished page before it goes to its device, with the file of its template and
// the template items it drew something of (the template kit's tests check each printed page's layout
// here and record what the prints fill). Kept by ResetPrintEngine.
using PageInspector = std::function<void(const report::PageImage& page, const std::string& templatePath,
                                         const std::set<std::string>& itemsDrawn)>;
void SetPageInspector(PageInspector inspector);

// Back to a freshly started program (tests): no job, counters 0, no preview.
void ResetPrintEngine();

}  // namespace MduPrint_V7
