#include "platform/report/render.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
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
    // Bold is drawn by drawString: a face the font system makes bold itself is drawn twice, a
    // little apart, which a PDF's text then reads twice.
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
    MeasuredFont(const QFont& font, bool bold, QPaintDevice* device) : font_(font), fm_(font, device), bold_(bold) {
        const double a = fm_.ascent();
        ascentShare_ = a / std::max(1.0, a + fm_.descent());
    }
    const QFont& font() const { return font_; }
    // Bold: the regular face, its outlines stroked this wide over it.
    bool bold() const { return bold_; }
    double boldStroke() const { return bold_ ? font_.pixelSize() / 24.0 : 0; }
    double ascentShare() const { return ascentShare_; }
    // The part of the character's em square that takes ink, from the left end of its baseline.
    QRectF ink(char32_t c) {
        auto it = inks_.find(c);
        if (it == inks_.end())
            it = inks_.insert(c, c <= 0xFFFF ? fm_.boundingRect(QChar(char16_t(c))) : fm_.tightBoundingRect(QString::fromUcs4(&c, 1)));
        return *it;
    }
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
    bool bold_ = false;
    double ascentShare_ = 0.8;
    QHash<char32_t, double> chars_;
    QHash<char32_t, QRectF> inks_;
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
            return *fonts.emplace(key, std::make_unique<MeasuredFont>(qfont(f, name2), f.bold, device)).first->second;
        }
        slot = std::make_unique<MeasuredFont>(qfont(f, name2), f.bold, device);
    }
    return *slot;
}

bool halfWidthChar(QChar c) { return c.unicode() < 0x0100 || (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F); }

// A run of text in the painter's font, once: bold as the regular face with its outlines stroked
// over it, so that the page's text holds each character once.
void drawString(QPainter& p, const QPointF& at, const QString& s, const MeasuredFont& f) {
    p.drawText(at, s);
    if (!f.bold()) return;
    QPainterPath outline;
    outline.addText(at, f.font(), s);
    QPen pen(p.pen().color(), f.boldStroke());
    pen.setJoinStyle(Qt::RoundJoin);
    p.strokePath(outline, pen);
}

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
        drawString(p, QPointF(at, baseline), r.text, *r.font);
        at += r.width;
    }
    p.restore();
    p.setFont(full.font());
}

// The extra advance before each character of a one-line text (TextCmd::gaps).
std::vector<double> gapsOf(const TextCmd& t, int characters) {
    std::vector<double> extra(std::size_t(std::max(0, characters)), 0);
    for (const auto& [at, room] : t.gaps)
        if (at >= 0 && at < characters) extra[std::size_t(at)] += room;
    return extra;
}

void drawLineOfText(QPainter& p, const QString& line, MeasuredFont& mf, const TextCmd& t, double baseline) {
    if (t.halfWidth > 0 && t.halfWidth * 2 != t.font.width) {
        drawMixedLine(p, line, mf, t, baseline);
        return;
    }
    if (t.align == Align::Spread && line.size() > 1 && t.w > 0 && t.gaps.empty()) {
        // Each character keeps its advance; the space left over is shared between the gaps.
        const QList<uint> ucs = line.toUcs4();
        double total = 0;
        for (uint c : ucs) total += mf.advance(c);
        if (ucs.size() > 1 && total <= t.w) {
            const double gap = (t.w - total) / (ucs.size() - 1);
            double x = t.x;
            for (uint c : ucs) {
                const char32_t ch = c;
                drawString(p, QPointF(x, baseline), QString::fromUcs4(&ch, 1), mf);
                x += mf.advance(c) + gap;
            }
            return;
        }
    }
    if (!t.gaps.empty()) {
        // Room a mark opened beside its word: the line drawn run by run, each run where it stands.
        const QList<uint> ucs = line.toUcs4();
        double total = 0;
        for (double g : gapsOf(t, int(ucs.size()))) total += g;
        total += mf.width(line);
        double x = t.x, k = 1;
        if (t.w > 0 && total > t.w && t.fit) k = t.w / total;
        else if (t.w > 0 && (t.align == Align::Center || t.align == Align::Spread)) x = t.x + (t.w - total) / 2;
        else if (t.w > 0 && t.align == Align::Right) x = t.x + t.w - total;
        p.save();
        p.translate(x, 0);
        p.scale(k, 1.0);
        const std::vector<double> extra = gapsOf(t, int(ucs.size()));
        double at = 0;
        for (qsizetype i = 0; i < ucs.size();) {
            at += extra[std::size_t(i)];
            qsizetype j = i + 1;
            while (j < ucs.size() && extra[std::size_t(j)] == 0) ++j;
            const QString run = QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs.constData()) + i, j - i);
            drawString(p, QPointF(at, baseline), run, mf);
            at += mf.width(run);
            i = j;
        }
        p.restore();
        return;
    }
    const double width = t.w > 0 ? mf.width(line) : 0;
    double x = t.x;
    if (t.w > 0 && width > t.w && t.fit) {
        p.save();
        p.translate(t.x, 0);
        p.scale(t.w / width, 1.0);
        drawString(p, QPointF(0, baseline), line, mf);
        p.restore();
        return;
    }
    if (t.w > 0) {
        if (t.align == Align::Center || (t.align == Align::Spread)) x = t.x + (t.w - width) / 2;
        else if (t.align == Align::Right) x = t.x + t.w - width;
    }
    drawString(p, QPointF(x, baseline), line, mf);
}

// --- How a text fills its box -------------------------------------------------------------------
//
// A text wider than its box is narrowed to fit, but never below the readable floor of its font: a
// line that would have to be narrowed further wraps onto the lines its box has room for (smaller,
// down to the floor, when the box is not high enough for them at full size). A value (a number, a
// code, a name, a place) is never cut: what still does not fit is narrowed further on those lines,
// a number on its one line. Only prose (a memo item its form declares so) is cut, its last line
// ending in the mark "…". A line never breaks inside a number.

constexpr char32_t kCutMark = U'\u2026';

// The lines a one-line text takes when it wraps in its box: the font's height (at most its own),
// their pitch and the top of the first, so that their ink keeps 0.5 pt and half a rule clear of
// the box's edges, where its rules run. A character's ink reaches from a little above its em
// square's top to a little above its foot. A text set at the top of its box keeps its first line
// where one line would stand.
struct WrapFit {
    double s, lineH, top;
};
constexpr double kEdgeClearance = 38;  // 0.5 pt and half the thickest rule of a form (0.4 mm)
constexpr double kInkAbove = 0.07, kInkFoot = 0.93;  // of the em square, from its top (with a margin)

WrapFit wrapFit(const TextCmd& t, int n) {
    const double H = t.font.height, asc = measuredFont(t.font, t.fontName2, nullptr).ascentShare();
    const bool top = t.valign == VAlign::Top;
    const double insetTop = top ? 0 : t.insetTop >= 0 ? t.insetTop : kEdgeClearance;
    const double insetFoot = t.insetFoot >= 0 ? t.insetFoot : kEdgeClearance;
    // Ink of n lines at em height e and pitch p >= e: from -kInkAbove e to (n-1) p + kInkFoot e
    // (a text at the top of its box keeps its first line where one line stands).
    const double room = t.h - insetTop - insetFoot;
    const double share = kInkFoot + (top ? 0 : kInkAbove);
    const double e = std::min(H, room / ((n - 1) + share));
    const double p = n > 1 ? std::max(e, std::min(1.2 * e, (room - share * e) / (n - 1))) : e;
    const double ink = (n - 1) * p + (kInkFoot + kInkAbove) * e;
    double firstEm = t.y;  // the first line's em top
    if (t.valign == VAlign::Middle) firstEm = t.y + insetTop + (room - ink) / 2 + kInkAbove * e;
    else if (t.valign == VAlign::Bottom) firstEm = t.y + t.h - insetFoot - (n - 1) * p - kInkFoot * e;
    // A line's em square sits (pitch - height) x ascent below the top of its pitch.
    return {e / H, p, firstEm - (p - e) * asc};
}

bool numberChar(char32_t c) { return (c >= U'0' && c <= U'9') || (c >= U'\uFF10' && c <= U'\uFF19'); }
bool numberSeparator(char32_t c) { return c == U',' || c == U'.' || c == U'\uFF0C' || c == U'\uFF0E'; }

}  // namespace

bool isNumberText(const std::u32string& text) {
    static const std::u32string others = U" \u3000+-\u2212\uFF0D\uFF0B\u25B3\u25B2()\uFF08\uFF09%\uFF05/\uFF0F";
    bool digit = false;
    for (char32_t c : text) {
        if (numberChar(c)) digit = true;
        else if (!numberSeparator(c) && others.find(c) == std::u32string::npos) return false;
    }
    return digit;
}

bool memoBlank(char32_t c) { return c == U' ' || c == U'\u3000' || c == U'\t' || c == U'\r' || c == U'\n'; }

std::size_t screenTakes(const std::u32string& text, int lines, int chars) {
    if (chars <= 0) return text.size();
    int line = 0, used = 0;  // half-width widths on the current line (a field: in all)
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\r') continue;
        if (c == U'\n' && lines > 0) {
            if (++line >= lines) return i;
            used = 0;
            continue;
        }
        if (c == U'\n') continue;
        const int w = c < 0x100 || (c >= 0xFF61 && c <= 0xFF9F) ? 1 : 2;
        if (lines == 0) {
            if (used + w > 2 * chars) return i;
            used += w;
            continue;
        }
        if (used + w > 2 * chars) {
            if (++line >= lines) return i;
            used = 0;
        }
        used += w;
    }
    return text.size();
}

namespace {

// Characters a line does not start with (closing brackets, punctuation) and ends with (opening ones).
bool closing(char32_t c) {
    static const std::u32string marks = U"）)」』】〕〉》］]｝}、。，．,.・：；！？ー…";
    return marks.find(c) != std::u32string::npos;
}
bool opening(char32_t c) {
    static const std::u32string marks = U"（(「『【〔〈《［[｛{";
    return marks.find(c) != std::u32string::npos;
}

// May a line end between a and b? Not between two digits, nor at a separator that has a digit on
// either side ("2,222,222" and "12.5" stay whole), nor before a closing bracket or punctuation or
// after an opening bracket.
bool breakAllowed(char32_t a, char32_t b) {
    if (closing(b) || opening(a)) return false;
    if (numberChar(a) && numberChar(b)) return false;
    if (numberChar(a) && numberSeparator(b)) return false;
    if (numberSeparator(a) && numberChar(b)) return false;
    return true;
}

Font scaledFont(const Font& f, double s) {
    Font out = f;
    // Rounded up: a text made smaller to its floor (5 pt and more) stays on it.
    if (s < 1) {
        out.height = std::max(1, int(std::ceil(f.height * s - 1e-6)));
        out.width = std::max(1, int(std::ceil(f.width * s - 1e-6)));
    }
    return out;
}

// The widths of a text as one command prints it: the font drawn (its half-width glyphs in their own
// width) and the natural shape of the command's own font, against which the floor is measured.
class Measure {
public:
    Measure(const TextCmd& t, double s) {
        drawn_ = &measuredFont(scaledFont(t.font, s), t.fontName2, nullptr);
        if (t.halfWidth > 0 && t.halfWidth * 2 != t.font.width) {
            Font hf = scaledFont(t.font, s);
            hf.width = std::max(1, int(std::lround(t.halfWidth * 2 * std::min(1.0, s))));
            half_ = &measuredFont(hf, t.fontName2, nullptr);
        }
        Font n = t.font;
        n.width = n.height;
        natural_ = &measuredFont(n, t.fontName2, nullptr);
    }
    double drawn(char32_t c) const {
        return (half_ && c <= 0xFFFF && halfWidthChar(QChar(char16_t(c))) ? half_ : drawn_)->advance(c);
    }
    double natural(char32_t c) const { return natural_->advance(c); }

private:
    MeasuredFont* drawn_ = nullptr;
    MeasuredFont* half_ = nullptr;
    MeasuredFont* natural_ = nullptr;
};

struct TextPlan {
    TextCmd t;          // as drawn: the font scaled down where the text needed it
    QStringList lines;  // the lines printed; a cut text's last line ends in the mark
    double lineH = 0;   // top-to-top distance of the lines
    double top = 0;     // top of the first line
};

// Breaks text into lines. A line takes characters while it fits `width` as drawn, or while its
// natural width narrowed to the box stays above the floor (`floorWidth`, 0: no narrowing); a break
// inside a number moves back to the number's start. Lines beyond `maxLines` (0: no limit) are cut.
QStringList breakLines(const QList<uint>& text, const Measure& m, double width, double floorWidth, int maxLines,
                       bool* cut = nullptr) {
    QStringList out;
    std::vector<char32_t> line;
    double drawn = 0, natural = 0;
    auto fits = [&](double d, double n) { return d <= width + 0.01 || (floorWidth > 0 && n <= floorWidth + 0.01); };
    auto flush = [&](std::size_t count) {
        QString s;
        for (std::size_t i = 0; i < count; ++i) s += QString::fromUcs4(&line[i], 1);
        out << s;
        line.erase(line.begin(), line.begin() + std::ptrdiff_t(count));
        drawn = natural = 0;
        for (char32_t c : line) drawn += m.drawn(c), natural += m.natural(c);
    };
    if (cut) *cut = false;
    for (int i = 0; i <= int(text.size()); ++i) {
        const bool end = i == int(text.size());
        const char32_t c = end ? U'\n' : char32_t(text[i]);
        if (c == U'\r') continue;
        if (c == U'\n') {
            flush(line.size());
            if (maxLines > 0 && int(out.size()) > maxLines) break;
            continue;
        }
        const double d = m.drawn(c), n = m.natural(c);
        if (!line.empty() && !fits(drawn + d, natural + n)) {
            std::size_t at = line.size();
            if (!breakAllowed(line.back(), c)) {
                while (at > 1 && !breakAllowed(line[at - 2], line[at - 1])) --at;
                if (at <= 1) at = line.size();  // a number longer than the line: broken after all
                else --at;
            }
            flush(at);
        }
        line.push_back(c);
        drawn += d, natural += n;
    }
    if (maxLines > 0 && int(out.size()) > maxLines) {
        out = out.mid(0, maxLines);
        if (cut) *cut = true;
    }
    return out;
}

// The last line of a cut text, shortened until it and the mark fit as a line may.
QString withCutMark(const QString& line, const Measure& m, double width, double floorWidth) {
    QList<uint> ucs = line.toUcs4();
    auto total = [&](bool naturalWidth) {
        double w = naturalWidth ? m.natural(kCutMark) : m.drawn(kCutMark);
        for (uint c : ucs) w += naturalWidth ? m.natural(c) : m.drawn(c);
        return w;
    };
    while (!ucs.isEmpty() && total(false) > width + 0.01 && (floorWidth <= 0 || total(true) > floorWidth + 0.01))
        ucs.removeLast();
    const char32_t mark = kCutMark;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs.constData()), ucs.size()) + QString::fromUcs4(&mark, 1);
}

// The least narrowing (the largest share of the natural width, from `floor` up to 1) at which the
// text breaks into at most `n` lines of `width`, and those lines; 0 when even the floor needs more.
double widestFit(const QList<uint>& text, const Measure& m, double width, double floor, int n, QStringList& lines) {
    QStringList l = breakLines(text, m, width, width / floor, 0);
    if (l.size() > n) return 0;
    lines = l;
    double lo = floor, hi = 1;
    l = breakLines(text, m, width, width, 0);
    if (l.size() <= n) {
        lines = l;
        return 1;
    }
    for (int i = 0; i < 10; ++i) {
        const double k = (lo + hi) / 2;
        l = breakLines(text, m, width, width / k, 0);
        if (l.size() <= n) lines = l, lo = k;
        else hi = k;
    }
    return lo;
}

TextPlan planText(const TextCmd& cmd) {
    // A glyph width set narrower than the floor (a print's own character settings) is taken at the
    // floor: the text is then narrowed only as far as its box needs, and never further.
    TextCmd t = cmd;
    {
        const double least = ReadableFloor(t) * t.font.height;
        if (t.font.width < least) t.font.width = int(std::ceil(least));
        if (t.halfWidth > 0 && t.halfWidth < least / 2) t.halfWidth = int(std::ceil(least / 2));
    }
    TextPlan plan{t, {}, 0, 0};
    std::optional<double> placedTop;  // the top of a one-line item's text wrapped onto its lines
    const double floor = ReadableFloor(t);
    const double H = t.font.height;
    const bool sized = t.fit && t.w > 0;
    // A font narrower than its natural shape (a glyph width of the print's own) may be made smaller
    // only so far that its characters keep the floor across, too.
    double shape = 1;
    if (sized) {
        const Measure m(t, 1);
        double drawn = 0, natural = 0;
        for (uint c : QString::fromStdString(t.text).toUcs4()) drawn += m.drawn(c), natural += m.natural(c);
        if (natural > 0) shape = drawn / natural;
    }
    // A text raised to 5 pt on paper is never made lower again.
    const double smallest = t.designHeight > 0 ? 1.0 : floor / std::min(1.0, shape);
    auto worst = [&](double s, double k) { return std::min({s, s * shape, k}); };
    auto place = [&](double s, QStringList lines, double lineH) {
        plan.t.font = scaledFont(t.font, s);
        if (t.halfWidth > 0) plan.t.halfWidth = std::max(1, int(std::lround(t.halfWidth * std::min(1.0, s))));
        plan.lines = std::move(lines);
        plan.lineH = lineH;
    };
    // Cuts the text to the lines it may have at scale s, the last one ending in the mark.
    auto cut = [&](const QList<uint>& text, double s, int lines, double lineH) {
        const Measure ms(t, s);
        bool wasCut = false;
        QStringList l = breakLines(text, ms, t.w, t.w / floor, lines, &wasCut);
        if (wasCut) l.back() = withCutMark(l.back(), ms, t.w, t.w / floor);
        place(s, l, lineH);
    };
    if (!t.wrap) {
        QString one = QString::fromStdString(t.text);
        one.remove('\r').replace('\n', ' ');
        const QList<uint> flat = one.toUcs4();
        place(1, {one}, H);
        if (sized) {
            const Measure m(t, 1);
            double drawn = 0, natural = 0;
            for (uint c : flat) drawn += m.drawn(c), natural += m.natural(c);
            // A number or an identifier stays whole on its one line, narrowed as far as it must.
            if (drawn > t.w + 0.01 && natural * floor > t.w + 0.01 && !t.identifier && !isNumberText(one.toStdU32String())) {
                // Too long for one line at the floor: the lines the box has room for, smaller where
                // it needs (the best of the worst character kept).
                double best = 0;
                int most = 1;
                for (int n = 2; ; ++n) {
                    const WrapFit f = wrapFit(t, n);
                    if (f.s < smallest - 1e-9) break;
                    most = n;
                    QStringList lines;
                    const double k = widestFit(flat, Measure(t, f.s), t.w, floor, n, lines);
                    if (k > 0 && worst(f.s, k) > best + 1e-9) {
                        best = worst(f.s, k);
                        const WrapFit g = wrapFit(t, int(lines.size()));
                        place(g.s, lines, g.lineH);
                        placedTop = g.top;
                    }
                }
                if (best == 0) {
                    // Never cut: narrowed further, on the lines that keep the worst character
                    // largest.
                    double below = worst(1, std::min(1.0, t.w / natural));
                    place(1, {one}, H);
                    for (int n = 2; n <= most; ++n) {
                        const WrapFit f = wrapFit(t, n);
                        QStringList lines;
                        const double k = widestFit(flat, Measure(t, f.s), t.w, 0.01, n, lines);
                        if (k > 0 && worst(f.s, k) > below + 1e-9) {
                            below = worst(f.s, k);
                            const WrapFit g = wrapFit(t, int(lines.size()));
                            place(g.s, lines, g.lineH);
                            placedTop = g.top;
                        }
                    }
                }
            }
        }
    } else {
        QList<uint> ucs = QString::fromStdString(t.text).toUcs4();
        // Blank lines and blanks at the end of a memo print nothing and take no line of its box.
        while (!ucs.isEmpty() && memoBlank(ucs.back())) ucs.removeLast();
        const double pitch = t.pitch > 0 ? double(t.pitch) : 1.2 * H;
        // A memo of the engine's own line pitch in a box between rules keeps its lines' ink clear of
        // them (the insets); one of its own pitch follows the form's ruled lines.
        const bool inset = t.pitch <= 0 && t.h > 0 && t.insetTop >= 0 && t.insetFoot >= 0;
        auto shownAt = [&](double lineH) {
            if (t.h <= 0) return 0;
            if (!inset) return std::max(1, int(t.h / lineH));
            const double room = t.h - t.insetTop - t.insetFoot, e = lineH / 1.2;
            return std::max(1, int((room - (kInkAbove + kInkFoot) * e) / lineH) + 1);
        };
        place(1, breakLines(ucs, Measure(t, 1), t.w > 0 ? t.w : 1e12, 0, 0), pitch);
        if (sized && shownAt(pitch) > 0 && plan.lines.size() > shownAt(pitch)) {
            // Narrower lines, and smaller ones where the memo keeps no pitch of its own: the best of
            // the worst character kept, down to the floor; else cut.
            std::vector<double> scales{1.0};
            if (t.pitch <= 0) {
                for (double s = 0.95; s > smallest + 1e-9; s -= 0.05) scales.push_back(s);
                if (smallest < 1) scales.push_back(smallest);
            }
            double best = 0;
            auto readably = [&](const QList<uint>& text) {
                for (double s : scales) {
                    const double lineH = t.pitch > 0 ? pitch : 1.2 * s * H;
                    QStringList lines;
                    const double k = widestFit(text, Measure(t, s), t.w, floor, shownAt(lineH), lines);
                    if (k > 0 && worst(s, k) > best + 1e-9) best = worst(s, k), place(s, lines, lineH);
                }
            };
            readably(ucs);
            // A memo of values (a place, a name) is never cut either: narrowed further on its
            // lines. Prose is cut where its box ends, but never within what its screen lets the
            // user enter: that is kept whole as a value is, the rest cut.
            QList<uint> kept = ucs;
            const bool screened = t.prose && t.screenChars > 0;
            if (best == 0 && screened) {
                const std::size_t n = screenTakes(QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs.constData()),
                                                                    ucs.size()).toStdU32String(),
                                                  t.screenLines, t.screenChars);
                if (n < std::size_t(ucs.size())) {
                    kept = ucs.mid(0, qsizetype(n));
                    while (!kept.isEmpty() && memoBlank(kept.back())) kept.removeLast();
                    kept.append(kCutMark);
                    readably(kept);
                }
            }
            double below = 0;
            for (double s : best == 0 && (!t.prose || screened) ? scales : std::vector<double>{}) {
                const double lineH = t.pitch > 0 ? pitch : 1.2 * s * H;
                QStringList lines;
                const double k = widestFit(kept, Measure(t, s), t.w, 0.01, shownAt(lineH), lines);
                if (k > 0 && worst(s, k) > below + 1e-9) below = worst(s, k), place(s, lines, lineH);
            }
            if (best == 0 && below == 0) {
                const double s = scales.back();
                const double lineH = t.pitch > 0 ? pitch : 1.2 * s * H;
                cut(ucs, s, shownAt(lineH), lineH);
            }
        }
    }
    int shown = int(plan.lines.size());
    const bool insetMemo = t.wrap && t.pitch <= 0 && t.h > 0 && t.insetTop >= 0 && t.insetFoot >= 0;
    if (t.wrap && t.h > 0) {
        int room = int(t.h / plan.lineH);
        if (insetMemo) {
            const double e = plan.lineH / 1.2;
            room = std::max(1, int((t.h - t.insetTop - t.insetFoot - (kInkAbove + kInkFoot) * e) / plan.lineH) + 1);
        }
        shown = std::max(1, std::min(shown, room));
    }
    while (plan.lines.size() > shown) plan.lines.removeLast();
    const double blockH = shown * plan.lineH;
    plan.top = t.y;
    if (placedTop) {
        plan.top = *placedTop;
    } else if (insetMemo && t.valign == VAlign::Middle) {
        // The lines' ink in the middle of the room between the insets.
        const double e = plan.lineH / 1.2, asc = measuredFont(plan.t.font, t.fontName2, nullptr).ascentShare();
        const double room = t.h - t.insetTop - t.insetFoot, ink = (shown - 1) * plan.lineH + (kInkAbove + kInkFoot) * e;
        const double firstEm = t.y + t.insetTop + (room - ink) / 2 + kInkAbove * e;
        plan.top = firstEm - (plan.lineH - e) * asc;
    } else if (t.h > 0) {
        if (t.valign == VAlign::Middle) plan.top = t.y + (t.h - blockH) / 2;
        else if (t.valign == VAlign::Bottom) plan.top = t.y + t.h - blockH;
    }
    return plan;
}

void drawText(QPainter& p, const TextCmd& cmd) {
    const TextPlan plan = planText(cmd);
    const TextCmd& t = plan.t;
    MeasuredFont& mf = measuredFont(t.font, t.fontName2, p.device());
    p.setFont(mf.font());
    p.setPen(QPen(Qt::black));
    const double ascentShare = mf.ascentShare();
    for (int i = 0; i < plan.lines.size(); ++i)
        drawLineOfText(p, plan.lines[i], mf, t, plan.top + i * plan.lineH + plan.lineH * ascentShare);
}

// Where drawText puts each character of a line: the same alignment, spreading and narrowing,
// measured by advances (kerning is off, so a line's width is the sum of its advances).
void placeLine(std::vector<GlyphBox>& out, const QString& line, MeasuredFont& mf, const TextCmd& t, double top,
               double baseline, const Measure& natural, int nominalHeight) {
    const QList<uint> ucs = line.toUcs4();
    const double h = t.font.height;
    auto put = [&](double x, double k, MeasuredFont& f, uint c) {
        const double w = f.advance(c) * k;
        const QRectF ink = f.ink(char32_t(c));
        GlyphBox g{x, top, w, h, char32_t(c)};
        const double bold = f.boldStroke() / 2;  // the outline's stroke beyond the glyph
        g.inkX0 = x + ink.left() * k - bold;
        g.inkX1 = x + ink.right() * k + bold;
        g.inkY0 = baseline + ink.top() - bold;
        g.inkY1 = baseline + ink.bottom() + bold;
        g.natural = natural.natural(char32_t(c));
        g.nominalHeight = nominalHeight;
        out.push_back(g);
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
    const std::vector<double> extra = gapsOf(t, int(ucs.size()));
    double total = 0;
    for (uint c : ucs) total += mf.advance(c);
    for (double g : extra) total += g;
    if (t.align == Align::Spread && ucs.size() > 1 && t.w > 0 && total <= t.w && t.gaps.empty()) {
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
    for (qsizetype i = 0; i < ucs.size(); ++i) {
        x += extra[std::size_t(i)] * k;
        x += put(x, k, mf, ucs[i]);
    }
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

std::vector<std::vector<GlyphBox>> layoutText(const TextCmd& cmd) {
    std::lock_guard lock(fontsLock());
    const TextPlan plan = planText(cmd);
    const TextCmd& t = plan.t;
    MeasuredFont& mf = measuredFont(t.font, t.fontName2, nullptr);
    const Measure natural(cmd, 1);
    const double ascentShare = mf.ascentShare();
    std::vector<std::vector<GlyphBox>> out;
    for (int i = 0; i < plan.lines.size(); ++i) {
        const double baseline = plan.top + i * plan.lineH + plan.lineH * ascentShare;
        out.emplace_back();
        placeLine(out.back(), plan.lines[i], mf, t, baseline - t.font.height * ascentShare, baseline, natural,
                  cmd.font.height);
    }
    return out;
}

double narrowestShare(const TextCmd& cmd) {
    auto blank = [](char32_t c) { return c == U' ' || c == U'\u3000' || c == U'\t'; };
    const double raised = cmd.designHeight > 0 && cmd.font.height > 0 ? double(cmd.font.height) / cmd.designHeight : 1;
    // A line that fits its box at its font is drawn as its font has it: no need to lay it out.
    const double least = ReadableFloor(cmd) * cmd.font.height;
    if (!cmd.wrap && cmd.gaps.empty() && cmd.font.width >= least && (cmd.halfWidth == 0 || cmd.halfWidth >= least / 2)) {
        std::lock_guard lock(fontsLock());
        const Measure m(cmd, 1);
        double drawn = 0, share = 1;
        for (uint c : QString::fromStdString(cmd.text).toUcs4()) {
            if (c == '\r') continue;
            const char32_t ch = c == '\n' ? U' ' : char32_t(c);
            const double d = m.drawn(ch), n = m.natural(ch);
            drawn += d;
            if (!blank(ch) && d > 0 && n > 0) share = std::min(share, d / n * raised);
        }
        if (!cmd.fit || cmd.w <= 0 || drawn <= cmd.w + 0.01) return share;
    }
    double share = 1;
    for (const auto& line : layoutText(cmd))
        for (const auto& g : line)
            if (!blank(g.ch) && g.w > 0 && g.natural > 0) share = std::min(share, g.w / g.natural * raised);
    return share;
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
