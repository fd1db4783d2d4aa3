#include "platform/report/render.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace report {

namespace {

QColor qcolour(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

QPen qpen(const Pen& p) {
    if (p.style == PenNone) return QPen(Qt::NoPen);
    QPen pen(qcolour(p.colour));
    pen.setWidthF(p.width > 0 ? p.width : 0.0);
    pen.setCosmetic(p.width <= 0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    switch (p.style) {
    case PenDot: pen.setStyle(Qt::DotLine); break;
    case PenDash: pen.setStyle(Qt::DashLine); break;
    case PenDashDot: pen.setStyle(Qt::DashDotLine); break;
    case PenDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
    }
    return pen;
}

QFont qfont(const Font& f, const std::string& name2) {
    QFont font;
    QStringList families{QString::fromStdString(fontFamilyFor(f.name))};
    if (!name2.empty() && name2 != f.name) families << QString::fromStdString(fontFamilyFor(name2));
    families << "IPAMincho";
    font.setFamilies(families);
    font.setPixelSize(std::max(1, f.height));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    if (f.width > 0 && f.width != f.height) font.setStretch(std::clamp(f.width * 100 / std::max(1, f.height), 1, 4000));
    return font;
}

// A template font as drawn on one device: the QFont, its metrics, and the advances already measured.
// Report pages repeat the same few fonts and most of their texts on every page, and measuring a
// string through QFontMetricsF shapes it anew each time, which cost more than drawing it.
class MeasuredFont {
public:
    MeasuredFont(const QFont& font, QPaintDevice* device) : font_(font), fm_(font, device) {
        const double a = fm_.ascent();
        ascentShare_ = a / std::max(1.0, a + fm_.descent());
    }
    const QFont& font() const { return font_; }
    double ascentShare() const { return ascentShare_; }
    double advance(char32_t c) {
        auto it = chars_.find(c);
        if (it == chars_.end())
            it = chars_.insert(c, c <= 0xFFFF ? fm_.horizontalAdvance(QChar(char16_t(c)))
                                              : fm_.horizontalAdvance(QString::fromUcs4(&c, 1)));
        return *it;
    }
    // The shaped width of a whole line, as drawText lays it out.
    double width(const QString& line) {
        auto it = lines_.find(line);
        if (it == lines_.end()) {
            if (lines_.size() > 4096) lines_.clear();  // texts that change on every page
            it = lines_.insert(line, fm_.horizontalAdvance(line));
        }
        return *it;
    }

private:
    QFont font_;
    QFontMetricsF fm_;
    double ascentShare_ = 0.8;
    QHash<char32_t, double> chars_;
    QHash<QString, double> lines_;
};

// The measured fonts, by template font, second font name and device resolution. Pages are drawn
// under fontsLock(); the fonts go with the application object, before the font system does.
std::mutex& fontsLock() {
    static std::mutex m;
    return m;
}
std::map<std::string, std::unique_ptr<MeasuredFont>>& measuredFonts() {
    static auto* fonts = [] {
        qAddPostRoutine([] { measuredFonts().clear(); });
        return new std::map<std::string, std::unique_ptr<MeasuredFont>>;
    }();
    return *fonts;
}

std::vector<std::unique_ptr<MeasuredFont>>& retiredFonts() {
    static auto* fonts = [] {
        qAddPostRoutine([] { retiredFonts().clear(); });
        return new std::vector<std::unique_ptr<MeasuredFont>>;
    }();
    return *fonts;
}

MeasuredFont& measuredFont(const Font& f, const std::string& name2, QPaintDevice* device) {
    auto& fonts = measuredFonts();
    std::string key = f.name;
    key += '\0';
    key += name2;
    key += '\0';
    key += std::to_string(f.height) + ',' + std::to_string(f.width) + ',' + (f.bold ? 'b' : '-') +
           (f.italic ? 'i' : '-') + ',' + std::to_string(device ? device->logicalDpiX() : 0) + ',' +
           std::to_string(device ? device->logicalDpiY() : 0);
    auto& slot = fonts[key];
    if (!slot) {
        if (fonts.size() > 256) {  // a bound for long runs of odd fonts; keep only this one
            // Fonts of the line being drawn stay alive until the next page starts.
            for (auto& [k, f] : fonts)
                if (f) retiredFonts().push_back(std::move(f));
            fonts.clear();
            return *fonts.emplace(key, std::make_unique<MeasuredFont>(qfont(f, name2), device)).first->second;
        }
        slot = std::make_unique<MeasuredFont>(qfont(f, name2), device);
    }
    return *slot;
}

// Breaks a text into lines that fit `width`; Japanese text breaks between any two characters.
QStringList wrapLines(const QString& text, MeasuredFont& mf, double width) {
    QStringList out;
    for (const QString& para : text.split('\n')) {
        QString line;
        double w = 0;
        for (const QChar ch : para) {
            if (ch == '\r') continue;
            const double cw = mf.advance(ch.unicode());
            if (!line.isEmpty() && width > 0 && w + cw > width) {
                out << line;
                line.clear();
                w = 0;
            }
            line += ch;
            w += cw;
        }
        out << line;
    }
    return out;
}

bool halfWidthChar(QChar c) { return c.unicode() < 0x0100 || (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F); }

// A line whose half-width characters have a glyph width of their own: drawn run by run, each run
// with its font; alignment and narrowing as for any line.
void drawMixedLine(QPainter& p, const QString& line, MeasuredFont& full, const TextCmd& t, double baseline) {
    Font hf = t.font;
    hf.width = std::max(1, t.halfWidth * 2);
    MeasuredFont& half = measuredFont(hf, t.fontName2, p.device());
    struct Run { QString text; MeasuredFont* font; double width; };
    std::vector<Run> runs;
    double total = 0;
    for (const QChar ch : line) {
        MeasuredFont* f = halfWidthChar(ch) ? &half : &full;
        if (runs.empty() || runs.back().font != f) runs.push_back({QString(), f, 0});
        runs.back().text += ch;
    }
    for (auto& r : runs) total += (r.width = r.font->width(r.text));
    double x = t.x, k = 1;
    if (t.w > 0 && total > t.w && t.fit) k = t.w / total;
    else if (t.w > 0 && (t.align == Align::Center || t.align == Align::Spread)) x = t.x + (t.w - total) / 2;
    else if (t.w > 0 && t.align == Align::Right) x = t.x + t.w - total;
    p.save();
    p.translate(x, 0);
    p.scale(k, 1.0);
    double at = 0;
    for (const auto& r : runs) {
        p.setFont(r.font->font());
        p.drawText(QPointF(at, baseline), r.text);
        at += r.width;
    }
    p.restore();
    p.setFont(full.font());
}

void drawLineOfText(QPainter& p, const QString& line, MeasuredFont& mf, const TextCmd& t, double baseline) {
    if (t.halfWidth > 0 && t.halfWidth * 2 != t.font.width) {
        drawMixedLine(p, line, mf, t, baseline);
        return;
    }
    if (t.align == Align::Spread && line.size() > 1 && t.w > 0) {
        // Each character keeps its advance; the space left over is shared between the gaps.
        const QList<uint> ucs = line.toUcs4();
        double total = 0;
        for (uint c : ucs) total += mf.advance(c);
        if (ucs.size() > 1 && total <= t.w) {
            const double gap = (t.w - total) / (ucs.size() - 1);
            double x = t.x;
            for (uint c : ucs) {
                const char32_t ch = c;
                p.drawText(QPointF(x, baseline), QString::fromUcs4(&ch, 1));
                x += mf.advance(c) + gap;
            }
            return;
        }
    }
    const double width = t.w > 0 ? mf.width(line) : 0;
    double x = t.x;
    if (t.w > 0 && width > t.w && t.fit) {
        p.save();
        p.translate(t.x, 0);
        p.scale(t.w / width, 1.0);
        p.drawText(QPointF(0, baseline), line);
        p.restore();
        return;
    }
    if (t.w > 0) {
        if (t.align == Align::Center || (t.align == Align::Spread)) x = t.x + (t.w - width) / 2;
        else if (t.align == Align::Right) x = t.x + t.w - width;
    }
    p.drawText(QPointF(x, baseline), line);
}

void drawText(QPainter& p, const TextCmd& t) {
    MeasuredFont& mf = measuredFont(t.font, t.fontName2, p.device());
    p.setFont(mf.font());
    p.setPen(QPen(Qt::black));
    const QString text = QString::fromStdString(t.text);
    const QStringList lines = t.wrap ? wrapLines(text, mf, t.w) : QStringList{QString(text).remove('\r').replace('\n', ' ')};
    // Wrapped lines get a fifth of leading unless the item sets its own line pitch.
    const double lineH = t.wrap ? (t.pitch > 0 ? double(t.pitch) : t.font.height * 1.2) : t.font.height;
    const double ascentShare = mf.ascentShare();
    int shown = int(lines.size());
    if (t.wrap && t.h > 0) shown = std::max(1, std::min(shown, int(t.h / lineH)));
    const double blockH = shown * lineH;
    double top = t.y;
    if (t.h > 0) {
        if (t.valign == VAlign::Middle) top = t.y + (t.h - blockH) / 2;
        else if (t.valign == VAlign::Bottom) top = t.y + t.h - blockH;
    }
    for (int i = 0; i < shown; ++i) drawLineOfText(p, lines[i], mf, t, top + i * lineH + lineH * ascentShare);
}

// Where drawText puts each character of a line: the same alignment, spreading and narrowing,
// measured by advances (kerning is off, so a line's width is the sum of its advances).
void placeLine(std::vector<GlyphBox>& out, const QString& line, MeasuredFont& mf, const TextCmd& t, double top) {
    const QList<uint> ucs = line.toUcs4();
    const double h = t.font.height;
    auto put = [&](double x, double k, MeasuredFont& f, uint c) {
        const double w = f.advance(c) * k;
        out.push_back({x, top, w, h, char32_t(c)});
        return w;
    };
    if (t.halfWidth > 0 && t.halfWidth * 2 != t.font.width) {
        Font hf = t.font;
        hf.width = std::max(1, t.halfWidth * 2);
        MeasuredFont& half = measuredFont(hf, t.fontName2, nullptr);
        auto fontOf = [&](uint c) -> MeasuredFont& { return halfWidthChar(QChar(char16_t(c))) && c <= 0xFFFF ? half : mf; };
        double total = 0;
        for (uint c : ucs) total += fontOf(c).advance(c);
        double x = t.x, k = 1;
        if (t.w > 0 && total > t.w && t.fit) k = t.w / total;
        else if (t.w > 0 && (t.align == Align::Center || t.align == Align::Spread)) x = t.x + (t.w - total) / 2;
        else if (t.w > 0 && t.align == Align::Right) x = t.x + t.w - total;
        for (uint c : ucs) x += put(x, k, fontOf(c), c);
        return;
    }
    double total = 0;
    for (uint c : ucs) total += mf.advance(c);
    if (t.align == Align::Spread && ucs.size() > 1 && t.w > 0 && total <= t.w) {
        const double gap = (t.w - total) / double(ucs.size() - 1);
        double x = t.x;
        for (uint c : ucs) x += put(x, 1, mf, c) + gap;
        return;
    }
    double x = t.x, k = 1;
    if (t.w > 0 && total > t.w && t.fit) {
        k = t.w / total;
    } else if (t.w > 0) {
        if (t.align == Align::Center || t.align == Align::Spread) x = t.x + (t.w - total) / 2;
        else if (t.align == Align::Right) x = t.x + t.w - total;
    }
    for (uint c : ucs) x += put(x, k, mf, c);
}

const QImage& picture(const std::string& file) {
    static std::mutex m;
    static QHash<QString, QImage> cache;
    std::lock_guard lock(m);
    const QString key = QString::fromStdString(file);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.insert(key, QImage(key));
    return *it;
}

}  // namespace

void renderPage(QPainter& p, const PageImage& page, double unitPx) {
    std::lock_guard lock(fontsLock());
    retiredFonts().clear();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const double k = unitPx * page.setup.scalePercent / 100.0;
    p.scale(k, k);
    p.translate(page.setup.offsetX, page.setup.offsetY);
    for (const auto& cmd : page.commands) {
        if (const auto* l = std::get_if<LineCmd>(&cmd)) {
            p.setPen(qpen(l->pen));
            p.drawLine(QPointF(l->x1, l->y1), QPointF(l->x2, l->y2));
        } else if (const auto* r = std::get_if<RectCmd>(&cmd)) {
            p.setPen(qpen(r->pen));
            p.setBrush(r->filled ? QBrush(qcolour(r->fill)) : QBrush(Qt::NoBrush));
            p.drawRect(QRectF(r->x, r->y, r->w, r->h));
            p.setBrush(Qt::NoBrush);
        } else if (const auto* t = std::get_if<TextCmd>(&cmd)) {
            drawText(p, *t);
        } else if (const auto* e = std::get_if<EllipseCmd>(&cmd)) {
            p.setPen(qpen(e->pen));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(e->x, e->y, e->w, e->h));
        } else if (const auto* pic = std::get_if<PictureCmd>(&cmd)) {
            const QImage& img = picture(pic->file);
            if (!img.isNull()) p.drawImage(QRectF(pic->x, pic->y, pic->w, pic->h), img);
        }
    }
    p.restore();
}

std::vector<std::vector<GlyphBox>> layoutText(const TextCmd& t) {
    std::lock_guard lock(fontsLock());
    MeasuredFont& mf = measuredFont(t.font, t.fontName2, nullptr);
    const QString text = QString::fromStdString(t.text);
    const QStringList lines = t.wrap ? wrapLines(text, mf, t.w) : QStringList{QString(text).remove('\r').replace('\n', ' ')};
    const double lineH = t.wrap ? (t.pitch > 0 ? double(t.pitch) : t.font.height * 1.2) : t.font.height;
    const double ascentShare = mf.ascentShare();
    int shown = int(lines.size());
    if (t.wrap && t.h > 0) shown = std::max(1, std::min(shown, int(t.h / lineH)));
    const double blockH = shown * lineH;
    double top = t.y;
    if (t.h > 0) {
        if (t.valign == VAlign::Middle) top = t.y + (t.h - blockH) / 2;
        else if (t.valign == VAlign::Bottom) top = t.y + t.h - blockH;
    }
    std::vector<std::vector<GlyphBox>> out;
    for (int i = 0; i < shown; ++i) {
        const double baseline = top + i * lineH + lineH * ascentShare;
        out.emplace_back();
        placeLine(out.back(), lines[i], mf, t, baseline - t.font.height * ascentShare);
    }
    return out;
}

QImage renderPageImage(const PageImage& page, double dpi) {
    const double unitPx = dpi / 2540.0;
    QImage img(int(std::lround(page.setup.paperWidth() * unitPx)), int(std::lround(page.setup.paperHeight() * unitPx)),
               QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    renderPage(p, page, unitPx);
    return img;
}

}  // namespace report
