#include "output/print_engine.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/base/shell_open.h"
#include "core/common/file_settings.h"
#include "output/page_setup.h"
#include "output/print_rehearsal.h"
#include "output/so_prev.h"
#include "platform/forms/backend.h"
#include "platform/forms/controls.h"
#include "platform/forms/message_box.h"
#include "platform/report/devices.h"
#include "platform/report/layout_check.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "platform/report/template.h"
#include "platform/shell/files.h"

namespace MduPrint_V7 {

namespace {

constexpr const char* kLayer = "レイヤ1";
constexpr const char* kMincho = "ＭＳ 明朝";
constexpr const char* kGothic = "ＭＳ ゴシック";

// What a settings file is now: the settings writer puts a new file in its place, and a file
// written in place changes its size or time.
struct FileStamp {
    std::string path;
    bool exists = false;
    std::int64_t inode = 0, size = 0, modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp stampOf(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return {path};
    return {path, true, static_cast<std::int64_t>(st.st_ino), static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The print settings of one template as a page reads them (ReadPrintSettings and what it leaves in
// the print globals), with the settings files as they were when read.
struct TemplateSettings {
    std::string paper;
    int scale = 100;
    double shiftX = 0, shiftY = 0;
    bool paperSaved = false;
    int duplex = 0, duplexOn = 0;
    FileStamp printerOpt, qvPrinter;
};

// The report control of the running job: its output target, loaded for one job at a time.
struct JobState {
    bool controlLoaded = false;
    // The settings of each template as last read: a long run opens its templates on every page,
    // and the files are read again only when they changed.
    std::map<std::string, TemplateSettings> settings;
    std::unique_ptr<report::Device> pdf;
    std::unique_ptr<report::Device> printer;
    bool printerNamed = false;  // the printer job has its document's name
    bool pdfNamed = false;      // the PDF has its document's title
    std::shared_ptr<report::PreviewDocument> preview;  // shared with the preview window while it shows it
    PreviewWindow previewWindow;
    DocumentOpener opener;
};

JobState& job() {
    static JobState s;
    return s;
}

PageInspector& inspector() {
    static PageInspector i;
    return i;
}

report::Page& need(Page& page) {
    if (!page) throw std::runtime_error("ページが開かれていません。");
    return *page;
}

bool fileSettingMincho() { return core::fileSettings().Set01Options[46] == 1; }

// A path that a caller built with backslashes, as the settings files write them, or in another letter case ("QvCRD_S1.CRF"
// for "QvCrd_S1.crf"), still finds its file.
std::string existingPath(const std::string& path) {
    std::error_code ec;
    if (!path.empty() && std::filesystem::is_regular_file(path, ec)) return path;
    std::string alt = path;
    for (auto& c : alt)
        if (c == '\\') c = '/';
    std::string collapsed;
    for (char c : alt)
        if (!(c == '/' && !collapsed.empty() && collapsed.back() == '/')) collapsed += c;
    if (collapsed.empty()) return {};
    const std::string found = shell::resolveCase(collapsed);
    if (std::filesystem::is_regular_file(found, ec)) return found;
    return {};
}

}  // namespace

std::string TemplatePath(const std::string& fileName) {
    std::string name = fileName;
    while (!name.empty() && (name.front() == '\\' || name.front() == '/')) name.erase(0, 1);
    return core::folders().ProgramFolder + "/Cor_V8/" + name;
}

int ScreenChars(const PrintedAt& items) {
    int least = 0;
    for (const auto& [file, name] : items) {
        const std::string path = TemplatePath(file);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(shell::resolveCase(path), ec)) continue;
        const report::Item* it = nullptr;
        std::shared_ptr<const report::Template> t;
        try {
            t = report::cachedTemplate(shell::resolveCase(path));
            it = t->findItem(name);
        } catch (const std::exception&) {
            continue;
        }
        if (!it || it->screenChars <= 0) continue;
        const int n = it->screenLines > 0 ? it->screenLines * it->screenChars : it->screenChars;
        least = least == 0 ? n : std::min(least, n);
    }
    return least;
}

void LimitToItsPrint(forms::TextBox& box, const PrintedAt& items) {
    if (const int n = ScreenChars(items); n > 0) box.setMaxLength(2 * n);
}

std::string DefaultFontName() { return fileSettingMincho() ? kMincho : kGothic; }

bool ReportControlLoaded() { return job().controlLoaded; }
void SetReportControlLoaded(bool loaded) { job().controlLoaded = loaded; }
report::PreviewDocument* PreviewSurface() { return Rehearsing() ? nullptr : job().preview.get(); }
void SetPreviewWindow(PreviewWindow window) { job().previewWindow = std::move(window); }
void SetDocumentOpener(DocumentOpener opener) { job().opener = std::move(opener); }
void SetPageInspector(PageInspector i) { inspector() = std::move(i); }

void ResetPrintEngine() {
    auto& j = job();
    j.controlLoaded = false;
    j.settings.clear();
    j.pdf.reset();
    j.printer.reset();
    j.preview.reset();
    printGlobals() = PrintGlobals{};
}

void BeginPrintJob(int mode, int pdfQuality) {
    auto& j = job();
    auto& g = printGlobals();
    if (Rehearsing()) {  // no device: the pages stay with the rehearsal
        g.ReportControlFresh = !j.controlLoaded;
        j.controlLoaded = true;
        return;
    }
    if (j.controlLoaded) {
        g.ReportControlFresh = false;
    } else {
        g.ReportControlFresh = true;
        j.controlLoaded = true;
        j.pdf.reset();
        j.printer.reset();
    }
    if (mode == 1) {
        if (!j.preview) j.preview = std::make_shared<report::PreviewDocument>();
    } else if (mode == 2) {
        // Repeated within one document (startJob on every page): the file is opened once.
        if (!j.pdf) {
            j.pdf = report::makePdfDevice(g.PdfOutputPath, (pdfQuality >= 0 && pdfQuality <= 4) ? pdfQuality : 0,
                                          g.PrintDocumentName);
            j.pdfNamed = !g.PrintDocumentName.empty();
        }
    } else {
        if (!j.printer) {
            report::PrintOptions o;  // the default printer, set by the print settings dialog
            o.documentName = g.PrintDocumentName;
            j.printer = report::makePrinterDevice(o);
            j.printerNamed = !o.documentName.empty();
        }
    }
}

void OpenTemplatePage(Page& page, const std::string& templatePath, int mode, long& baseX, long& baseY, int duplex,
                      long pageOption, bool textFlag, bool startJob, const std::string& paperOverride, int pdfQuality,
                      int duplexKind) {
    auto& g = printGlobals();
    if (!KeepsBaseOffsets(templatePath)) {
        baseX = 0;
        baseY = 0;
    }
    if (startJob) BeginPrintJob(mode, pdfQuality);
    if (Rehearsal* r = ActiveRehearsal()) r->noteMode(mode);

    page.reset();
    const std::string path = existingPath(templatePath);
    if (path.empty())
        throw forms::NumberedError(53, "印刷様式ファイルが見つかりません。(" + templatePath + ")");
    page = std::make_unique<report::Page>(report::cachedTemplate(path));
    page->setCurrentLayer(kLayer);
    page->setWriteKey(NextPrintKey());
    page->setCheckForm(NextPrintPlace());
    // A job the screen did not name carries its first page's title: the queue's job, the PDF's Title.
    if (auto& j = job(); mode != 1 && mode != 2 && j.printer && !j.printerNamed && !page->templ().title.empty()) {
        j.printer->setDocumentName(page->templ().title);
        j.printerNamed = true;
    } else if (mode == 2 && j.pdf && !j.pdfNamed && !page->templ().title.empty()) {
        j.pdf->setDocumentName(page->templ().title);
        j.pdfNamed = true;
    }

    TemplateSettings read;
    const FileStamp printerOpt = stampOf(PrinterOptIniPath()), qvPrinter = stampOf(QvPrinterIniPath());
    auto& known = job().settings;
    if (auto it = known.find(templatePath);
        it != known.end() && it->second.printerOpt == printerOpt && it->second.qvPrinter == qvPrinter) {
        read = it->second;
    } else {
        QvGlobal::ReadPrintSettings(templatePath, read.paper, read.scale, read.shiftX, read.shiftY, &read.paperSaved);
        read.duplex = g.DuplexSetting;
        read.duplexOn = g.DuplexOnSetting;
        read.printerOpt = printerOpt;
        read.qvPrinter = qvPrinter;
        known[templatePath] = read;
    }
    g.CurrentPaperScale = read.scale;
    g.DuplexSetting = read.duplex;
    g.DuplexOnSetting = read.duplexOn;
    std::string paper = read.paper;
    const double shiftX = read.shiftX, shiftY = read.shiftY;
    const bool paperSaved = read.paperSaved;
    // No paper saved for the template: its own paper (a B4 form prints on B4, not on the A4 default).
    if (!paperSaved) paper = page->templ().paper;
    if (!paperOverride.empty()) paper = paperOverride;

    auto& setup = page->setup();
    setup.paperName = paper;
    setup.paperCode = PaperCodeOf(paper);
    setup.orientation = page->orientation();
    setup.scalePercent = CorrectedScale(g.CurrentPaperScale, paperOverride, page->paperCode(), paper);
    page->setPageOption(pageOption);
    page->setTextFlag(textFlag);

    g.PrintPageCount += 1;
    const bool landscape = page->orientation() == report::Orientation::Landscape;
    const PageOffset off = PageOffsets(baseX, baseY, shiftX, shiftY, duplex, landscape, duplexKind, g.PrintPageCount);
    setup.offsetX = int(off.x);
    setup.offsetY = int(off.y);
    setup.duplex = PrinterDuplex(duplex, duplexKind);
    page->resetState();

    if (fileSettingMincho()) {
        for (int i = 0; i < page->itemCount(); ++i) {
            auto& it = page->item(i);
            if (it.carriesText()) {
                it.fontName = kMincho;
                it.fontName2 = kMincho;
            }
        }
    }

    // A preview's page opens in its document; one its rehearsal makes for it, in the rehearsal's.
    RehearsedPreview* rehearsed = Rehearsing() ? ActiveRehearsal()->previewOf(mode) : nullptr;
    if (mode == 1 && (!Rehearsing() || rehearsed)) {
        auto& j = job();
        if (!rehearsed && !j.preview) j.preview = std::make_shared<report::PreviewDocument>();
        auto& pv = rehearsed ? *rehearsed->document : *j.preview;
        if (!pv.viewing) pv.setZoom(100);
        pv.orientation = landscape ? 1 : 0;
        if (paper == "A4") pv.paperSize = 9;
        else if (paper == "B4") pv.paperSize = 12;
        else if (paper == "A3") pv.paperSize = 8;
        pv.previewOn = true;
        if (pv.pageCount() < 2 && g.ReportControlFresh) pv.startDocument();
        else pv.newPage();
    }

    page->setLineStyle(1);
    page->setPen(PageStyleOfPen(0), 30, 0);
    g.ReportControlFresh = false;
}

void EndTemplatePage(Page& page, int mode) {
    auto& p = need(page);
    auto& j = job();
    if (Rehearsal* r = ActiveRehearsal()) {
        p.keepTextReadableOnPaper();
        p.fitMarks();
        RehearsedPreview* preview = r->previewOf(mode);
        // The page as a preview's output finishes it, for the preview made of the rehearsal.
        if (preview && p.setup().duplex != 1) BoundBindingShift(p.setup(), report::printedExtent(p.commands()));
        RehearsedPage kept;
        kept.templatePath = p.templ().path;
        kept.image = p.takeImage();  // the page is done with: its commands move out
        if (preview && inspector()) preview->inspected.push_back({kept.templatePath, p.itemsDrawn()});
        kept.page = std::move(page);
        report::PageImage shown;
        r->keep(std::move(kept), preview ? &shown : nullptr);
        if (preview) preview->document->renderPage(std::move(shown));
        return;
    }
    if (mode == 2 && !j.pdf) throw std::runtime_error("PDFの出力が開始されていません。");
    if (mode != 1 && mode != 2 && !j.printer) throw std::runtime_error("プリンタへの出力が開始されていません。");
    NoteOutputPage(p);
    p.keepTextReadableOnPaper();
    p.fitMarks();
    if (p.setup().duplex != 1) BoundBindingShift(p.setup(), report::printedExtent(p.commands()));
    report::PageImage image = p.takeImage();  // the page is done with: its commands move out
    if (inspector()) inspector()(image, p.templ().path, p.itemsDrawn());
    if (mode == 1) {
        if (!j.preview) j.preview = std::make_shared<report::PreviewDocument>();
        j.preview->renderPage(std::move(image));
    } else if (mode == 2) {
        j.pdf->outputPage(image);
    } else {
        j.printer->outputPage(image);
    }
    page.reset();
    if (mode != 1) forms::DoEvents();
}

void OutputRehearsedPreview(RehearsedPreview preview) {
    auto& j = job();
    j.controlLoaded = true;
    j.preview = std::move(preview.document);
    printGlobals().PrintPageCount = preview.pageCount;
    if (inspector())
        for (std::size_t n = 0; n < preview.inspected.size() && int(n) < j.preview->pageCount(); ++n)
            inspector()(j.preview->page(int(n) + 1), preview.inspected[n].templatePath, preview.inspected[n].itemsDrawn);
}

void OfferToOpenPdf(const std::string& path) {
    // The desktop's own PDF viewer opens it: no particular reader is needed.
    const std::string prompt = "「" + path + "」\n\nＰＤＦファイルを作成しました。\n\n"
                               "このまま、PDFファイルを開きますか？\n\n";
    if (forms::MsgBox(prompt, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) == forms::vbYes) {
        if (job().opener) job().opener(path);
        else mdlFileOperaiotn::ShellOpenFile(nullptr, path, 1);
    }
}

std::string FinishedRunText(int mode) { return mode == 1 ? "プレビューを表示しました。" : "印刷終了しました！"; }

void EndPrintJob(int mode, int copies, int quiet) {
    auto& j = job();
    auto& g = printGlobals();
    if (Rehearsing()) {
        j.controlLoaded = false;
        g.PrintDocumentName.clear();
        return;
    }
    struct Unload {  // the report control goes last, whatever happens before
        JobState& j;
        PrintGlobals& g;
        ~Unload() {
            j.controlLoaded = false;
            j.pdf.reset();
            j.printer.reset();
            g.PrintDocumentName.clear();
        }
    } unload{j, g};
    if (mode == 1) {
        if (!j.preview) j.preview = std::make_shared<report::PreviewDocument>();
        j.preview->endDocument();
        const std::shared_ptr<report::PreviewDocument> pages = j.preview;
        // However the window closes, a run that was still making pages stops: what it would make
        // next is not asked for again.
        struct Stop {
            report::PreviewDocument& d;
            ~Stop() {
                d.more = nullptr;
                d.grown = nullptr;
            }
        } stop{*pages};
        if (j.previewWindow) {
            pages->makeAll();  // a window of the caller's is given the whole document
            j.previewWindow(*pages, copies);
        } else {
            SO_PREV window(pages);
            window.Load();
            window.ImNumber1[1].setValue(copies);
            window.Disp();
            if (window.isLoaded()) window.Unload();
        }
        j.preview.reset();  // the preview window unloads with its pages
    } else if (mode == 2) {
        if (j.pdf) j.pdf->finish();
        if (!g.PdfOutputPath.empty() && quiet == 0) OfferToOpenPdf(g.PdfOutputPath);
    } else {
        if (j.printer) j.printer->finish();
    }
}

void BoundBindingShift(report::PageSetup& setup, const report::PrintedExtent& printed) {
    if (!printed.any || setup.offsetX == 0) return;
    const double k = setup.scalePercent / 100.0;
    if (k <= 0) return;
    const double least = report::kPrintableMargin / k - printed.x0;                      // keeps the left margin
    const double most = (setup.paperWidth() - report::kPrintableMargin) / k - printed.x1;  // keeps the right one
    // Smaller, never turned the other way: what prints inside the margin unshifted stays where it is.
    if (setup.offsetX < 0 && setup.offsetX < least) setup.offsetX = int(std::ceil(std::min(0.0, least)));
    else if (setup.offsetX > 0 && setup.offsetX > most) setup.offsetX = int(std::floor(std::max(0.0, most)));
}

namespace {
// A rehearsal's test may have an item's writes left blank (SetRehearsalBlanking).
bool blankedInRehearsal(const report::Page& page, const std::string& item, const std::string& text) {
    return Rehearsing() && rehearsalBlanking() && rehearsalBlanking()(TemplateFileOf(page), item, text);
}
}  // namespace

void SetItemText(Page& page, const std::string& itemName, const std::string& text) {
    auto& p = need(page);
    p.setItemText(itemName, blankedInRehearsal(p, itemName, text) ? std::string() : text);
}

void DrawTextInBox(Page& page, long x, long y, long width, int /*spare*/, int alignment, const std::string& text,
                   bool /*spareFlag*/) {
    auto& p = need(page);
    if (alignment >= 1 && alignment <= 4) p.setTextAlign(static_cast<report::Align>(alignment));
    p.drawText(int(x), int(y), int(width), 0, text);
}

namespace {

// A printed text keeps this far from the rules of its column.
constexpr long kColumnClearance = 60;

// The nearest vertical rule of the page's template beside a line of text from top to bottom: the
// first left of x (toLeft) or right of x, by its pen's edge; `none` when there is none.
long nearestColumnRule(const report::Page& page, long x, long top, long bottom, bool toLeft, long none) {
    long best = none;
    auto consider = [&](long rx, long y0, long y1, long half) {
        if (std::min(y0, y1) >= bottom || std::max(y0, y1) <= top) return;
        if (toLeft && rx < x) best = std::max(best, rx + half);
        if (!toLeft && rx > x) best = std::min(best, rx - half);
    };
    for (const auto& layer : page.templ().layers) {
        if (!page.layerVisible(layer.name)) continue;
        for (const auto& sh : layer.shapes) {
            const long half = std::max(1, sh.pen.width) / 2;
            if (sh.kind == report::Shape::Line && sh.x1 == sh.x2 && sh.pen.style != report::PenNone) consider(sh.x1, sh.y1, sh.y2, half);
            if (sh.kind == report::Shape::Rect && sh.pen.style != report::PenNone) {
                consider(sh.x1, sh.y1, sh.y2, half);
                consider(sh.x2, sh.y1, sh.y2, half);
            }
        }
    }
    return best;
}

}  // namespace

void DrawTextInColumn(Page& page, long x, long y, long width, int alignment, const std::string& text, long room,
                      long depth, bool beyond) {
    auto& p = need(page);
    if (text.empty()) return;
    if (alignment >= 1 && alignment <= 4) p.setTextAlign(static_cast<report::Align>(alignment));
    const long top = y, bottom = y + p.font().height;
    if (alignment == 3) {
        const long edge = x + width;
        long space = room > 0 ? std::min(room, width) : width;
        space = std::min(space, edge - nearestColumnRule(p, edge, top, bottom, true, -1000000) - kColumnClearance);
        if (space <= 0) space = width;
        p.drawTextWithDepth(int(edge - space), int(y), int(space), int(depth), text, beyond);
        return;
    }
    long space = room > 0 ? std::min(room, width) : width;
    space = std::min(space, nearestColumnRule(p, x, top, bottom, false, 1000000) - kColumnClearance - x);
    if (space <= 0) space = width;
    // A spread text keeps its box when it fits there: its characters are set across all of it.
    if (alignment == 4 && space == width) {
        p.drawText(int(x), int(y), int(width), 0, text);
        return;
    }
    p.drawTextWithDepth(int(x), int(y), int(space), int(depth), text, beyond);
}

void DrawRectangle(Page& page, long x1, long y1, long x2, long y2) {
    need(page).drawRect(int(x1), int(y1), int(x2 - x1), int(y2 - y1));
}

void DrawMarkAround(Page& page, long x1, long y1, long x2, long y2) {
    need(page).drawMarkAround(int(x1), int(y1), int(x2 - x1), int(y2 - y1));
}

void SetLineStyle(Page& page, int style) { need(page).setLineStyle(style); }

void SetPen(Page& page, int style, int width, long colour) {
    need(page).setPen(PageStyleOfPen(style), width, std::uint32_t(colour));
}

void SetPageFont(Page& page, int width, int height, const std::string& fontName, int flag1, int flag2) {
    report::Font f;
    f.name = fontName.empty() ? DefaultFontName() : fontName;
    f.width = width;
    f.height = height;
    f.bold = flag1 != 0;
    f.italic = flag2 != 0;
    need(page).setFont(f);
}

void SetDefaultPageFont(Page& page) { SetPageFont(page, 300, 300); }

void DrawLayer(Page& page, const std::string& layerName, long x, long y, int flag) {
    need(page).drawLayer(layerName, int(x), int(y), flag);
}

void DrawCheckMark(Page& page, const std::string& itemName) {
    auto& p = need(page);
    p.setPen(PageStyleOfPen(0), 50, 0);
    p.drawCheckMark(itemName);
}

void DrawLine(Page& page, long x1, long y1, long x2, long y2) { need(page).drawLine(int(x1), int(y1), int(x2), int(y2)); }

void SetListLine(Page& page, const std::string& itemName, int line, const std::string& text) {
    auto& p = need(page);
    p.setItemLine(itemName, line, blankedInRehearsal(p, itemName, text) ? std::string() : text);
}

int ListLineCount(Page& page, const std::string& itemName) { return need(page).itemLineCount(itemName); }

const std::string& CrObject::Name() const { return item_->name; }
bool CrObject::Visible() const { return item_->visible; }
void CrObject::Visible(bool on) { item_->visible = on; }

int CrObject::Alignment() const {
    switch (item_->align) {
    case report::Align::Right: return 1;
    case report::Align::Center: return 2;
    case report::Align::Spread: return 3;
    default: return 0;
    }
}

void CrObject::Alignment(int alignment) {
    static const report::Align byCode[] = {report::Align::Left, report::Align::Right, report::Align::Center,
                                           report::Align::Spread};
    if (alignment < 0 || alignment > 3)
        throw std::invalid_argument("印刷様式の項目「" + item_->name + "」の配置 " + std::to_string(alignment) + " は使えません。");
    item_->align = byCode[alignment];
}

const std::string& CrObject::Text() const { return item_->text; }
void CrObject::Text(const std::string& text) {
    item_->text = text;
}
int CrObject::ZenFontWidth() const { return item_->glyphWidth > 0 ? item_->glyphWidth : item_->fontHeight; }
void CrObject::ZenFontWidth(int width) { item_->glyphWidth = std::max(1, width); }
int CrObject::ZenFontHeight() const { return item_->fontHeight; }
void CrObject::ZenFontHeight(int height) {
    const int width = ZenFontWidth();  // the width stays as it was
    item_->fontHeight = std::max(1, height);
    item_->glyphWidth = width;
}
int CrObject::HanFontWidth() const { return item_->halfWidth > 0 ? item_->halfWidth : ZenFontWidth() / 2; }
void CrObject::HanFontWidth(int width) { item_->halfWidth = std::max(1, width); }
void CrObject::FontSize(int size) {
    item_->fontHeight = std::max(1, size);
    item_->glyphWidth = 0;
    item_->halfWidth = 0;
}
int CrObject::LinePitch() const { return item_->linePitch; }
void CrObject::LinePitch(int pitch) { item_->linePitch = std::max(0, pitch); }
bool CrObject::DefaultPitch() const { return item_->defaultPitch; }
void CrObject::DefaultPitch(bool on) { item_->defaultPitch = on; }
const std::string& CrObject::fileName() const { return item_->picture; }
void CrObject::fileName(const std::string& file) {
    if (item_->kind != report::ItemPicture)
        throw report::UnknownItemError("印刷様式の項目「" + item_->name + "」は画像ではありません。");
    item_->picture = file;
}

CrObject CrObjects(Page& page, const std::string& name) { return CrObject(need(page).itemByName(name)); }

bool CrLayer::VisibleAtPrint() const {
    if (!page_->templ().findLayer(name_)) throw report::UnknownItemError("印刷様式にレイヤ「" + name_ + "」がありません。");
    return page_->layerVisible(name_);
}
void CrLayer::VisibleAtPrint(bool on) { page_->setLayerVisible(name_, on); }

CrLayer CrLayers(Page& page, const std::string& name) {
    auto& p = need(page);
    if (!p.templ().findLayer(name)) throw report::UnknownItemError("印刷様式にレイヤ「" + name + "」がありません。");
    return CrLayer(p, name);
}

void AddBlankPage(int mode, bool landscape, int duplex, int duplexKind) {
    Page page;
    long bx = 0, by = 0;
    OpenTemplatePage(page, TemplatePath(landscape ? "A4白紙横.crf" : "A4白紙.crf"), mode, bx, by, duplex, 0, true, true,
                     "", 0, duplexKind);
    SetDefaultPageFont(page);
    DrawLayer(page, kLayer, 0, 0, 0);
    EndTemplatePage(page, mode);
}

}  // namespace MduPrint_V7
