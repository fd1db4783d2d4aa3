#include "opinion/document_print.h"

#include <algorithm>
#include <map>

#include "core/base/dialogs.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "output/print_settings.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"

namespace opinion {

long TextWidth(const std::string& t, int w) {
    long half = 0;
    for (std::size_t i = 0; i < t.size();) {
        const unsigned char ch = static_cast<unsigned char>(t[i]);
        const std::size_t len = ch < 0x80 ? 1 : ch < 0xE0 ? 2 : ch < 0xF0 ? 3 : 4;
        // Half-width katakana (EF BD A1 - EF BE 9F) are half-width too.
        const bool halfKana = len == 3 && ch == 0xEF && i + 1 < t.size() &&
                              (static_cast<unsigned char>(t[i + 1]) == 0xBD || static_cast<unsigned char>(t[i + 1]) == 0xBE);
        half += (len == 1 || halfKana) ? 1 : 2;
        i += len;
    }
    return half * w / 2;
}

std::set<std::string>& ItemsWrittenTo(const std::string& templateName) {
    static std::map<std::string, std::set<std::string>> m;
    return m[templateName];
}

PrintSheet::PrintSheet(MduPrint_V7::Page& p, std::string templateName) : page_(p), template_(std::move(templateName)) {}

void PrintSheet::font(int w, int h, const std::string& face) {
    w_ = w, h_ = h, face_ = face;
    MduPrint_V7::SetPageFont(page_, w, h, face);
}

namespace {

// A printed text keeps this far from the rules of its column.
constexpr long kColumnClearance = 60;

// The nearest vertical rule of the form's drawing beside a line of text from top to bottom: the
// first left of x (toLeft) or right of x, by its pen's edge; `none` when there is none.
long nearestColumnRule(const report::Page& page, long x, long top, long bottom, bool toLeft, long none) {
    long best = none;
    auto consider = [&](long rx, long y0, long y1, long half) {
        if (std::min(y0, y1) >= bottom || std::max(y0, y1) <= top) return;
        if (toLeft && rx < x) best = std::max(best, rx + half);
        if (!toLeft && rx > x) best = std::min(best, rx - half);
    };
    const auto& t = page.templ();
    for (const auto& layer : t.layers) {
        if (!page.layerVisible(layer.name)) continue;
        for (const auto& sh : layer.shapes) {
            const long half = std::max(1, sh.pen.width) / 2;
            if (sh.kind == report::Shape::Line && sh.x1 == sh.x2) consider(sh.x1, sh.y1, sh.y2, half);
            if (sh.kind == report::Shape::Rect && sh.pen.style != report::PenNone) {
                consider(sh.x1, sh.y1, sh.y2, half);
                consider(sh.x2, sh.y1, sh.y2, half);
            }
        }
    }
    return best;
}

}  // namespace

void PrintSheet::text(long x, long y, long w, int align, const std::string& t, long room, long depth) {
    if (t.empty()) return;
    // The documents' codes 1 left, 2 right, 4 spread; the engine's are 1 left, 3 right, 4 spread.
    const int engineAlign = align == 2 ? 3 : align == 4 ? 4 : 1;
    long space = room > 0 ? room : (align == 2 ? w - x : w);
    // Whatever room a call gives, a text ends clear of the rules of the column it stands in.
    const report::Page& p = *page_;
    if (align == 2) {
        const long edge = x + w;
        const long rule = nearestColumnRule(p, edge, y, y + h_, true, -1000000);
        space = std::min(space, edge - rule - kColumnClearance);
    } else {
        const long rule = nearestColumnRule(p, x, y, y + h_, false, 1000000);
        space = std::min(space, rule - kColumnClearance - x);
    }
    if (TextWidth(t, w_) <= space || space <= 0) {
        MduPrint_V7::DrawTextInBox(page_, x, y, w, 0, engineAlign, t);
        return;
    }
    // Too wide: drawn in the room its column leaves it, where the engine narrows it down to its
    // readable floor, takes the lines `depth` leaves below when that is not enough, and cuts it
    // with a mark beyond them (never squeezed into a bar over the column's rules).
    const long left = align == 2 ? x + w - space : x;
    page_->setTextAlign(static_cast<report::Align>(engineAlign));
    page_->drawTextWithDepth(int(left), int(y), int(space), int(depth), t);
}

long PrintSheet::depthTo(const std::string& name, long y) const {
    const report::Item* it = page_->templ().findItem(name);
    return it ? std::max(0L, long(it->y + it->height) - y) : 0;
}

void PrintSheet::item(const std::string& name, const std::string& t) {
    MduPrint_V7::SetItemText(page_, name, t);
    ItemsWrittenTo(template_).insert(name);
}

void PrintSheet::visible(const std::string& name, bool on) {
    MduPrint_V7::CrObjects(page_, name).Visible(on);
    ItemsWrittenTo(template_).insert(name);
}

bool DocumentPrintJob::begin(int m, const forms::Form& owner) {
    mode = m;
    engine = m == 2 ? 1 : m == 3 ? 2 : 0;
    if (m == 3) {
        const std::string path = mdlFileOperaiotn::ChoosePdfSavePath(&owner);
        if (path.empty()) return false;
        MduPrint_V7::printGlobals().PdfOutputPath = path;
    }
    return true;
}

bool DocumentPrintJob::open(MduPrint_V7::Page& page, const std::string& file) {
    const std::string path = MduPrint_V7::TemplatePath(file);
    if (!QvGlobal::FileExists(path)) {
        forms::MsgBox("この様式は印刷出来ません！");
        return false;
    }
    long bx = 0, by = 0;
    MduPrint_V7::OpenTemplatePage(page, path, engine, bx, by, 0, 0, true, true, "", 0, 0);
    MduPrint_V7::SetDefaultPageFont(page);
    started = true;
    return true;
}

void DocumentPrintJob::close(MduPrint_V7::Page& page) {
    MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
    MduPrint_V7::EndTemplatePage(page, engine);
}

void DocumentPrintJob::end() {
    if (!started) return;
    started = false;
    MduPrint_V7::EndPrintJob(engine, 1, 0);
    if (mode == 1) forms::MsgBox("印刷終了しました。", forms::vbInformation);
}

}  // namespace opinion
