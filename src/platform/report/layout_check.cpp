#include "platform/report/layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <variant>

#include "platform/report/render.h"
#include "platform/text/decimal_text.h"

namespace report {

namespace {

constexpr double kPoint = 2540.0 / 72.0;
constexpr double kClearance = 0.5 * kPoint;
constexpr double kFivePoints = 5 * kPoint;
constexpr double kLongestMark = 500;  // 5 mm: a slanting line this long or shorter is a mark, not a strike-out  // between a character's ink and a rule, a frame or a circle
constexpr double kPrintable = kPrintableMargin;
constexpr double kStepApart = 200;  // 2 mm: rules closer than this that continue each other read as one edge
constexpr double kSmallBox = 1000;  // 1 cm: a box smaller both ways marks a word or takes a tick

struct Glyph {
    double x0, y0, x1, y1;          // the em square as placed
    double ix0, iy0, ix1, iy1;      // the part that takes ink
    int line;                        // index into the page's text lines
    char32_t ch;
};

struct TextLine {
    std::string text;
    double x0 = 0, y0 = 0;           // the first character's top left
    double left = 1e18, right = -1e18, top = 1e18, bottom = -1e18;  // the em squares of the line
    int command = 0;                 // the text command it belongs to
    double height = 0;
    double narrowest = 1;            // least share of the natural width or height among its characters
    double lowest = 1;               // least share of the natural height among its characters
    double smallest = 1e18;          // least em height of its characters, as printed
    double floor = 1;
    bool number = false;             // a number: narrowed across down to NumberFloor
    bool beyond = false;             // narrowed across as far as its box needs
};

struct Segment {
    double x1, y1, x2, y2, half;  // half the pen width
    bool strike;                  // a named line that strikes text out
    bool ofSmallBox = false;      // a side of a box drawn round a word or a tick, no block's edge
    bool form = false;            // of the template's own drawing
};

bool blank(char32_t c) { return c == U' ' || c == U'\u3000' || c == U'\t'; }

// Marks that may follow a word onto its line (closing brackets and stops), or open one.
bool lonePunctuation(char32_t c) {
    static const std::u32string marks = U"、。，．,.)）」』】〕］]・：:；;（(「『【〔［[";
    return marks.find(c) != std::u32string::npos;
}

std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

std::u32string toUtf32(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t v = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (int k = 1; k < n && i + std::size_t(k) < s.size(); ++k) v = (v << 6) | (static_cast<unsigned char>(s[i + std::size_t(k)]) & 0x3F);
        out += v;
        i += std::size_t(n);
    }
    return out;
}

std::string at(double x, double y) {
    return "(" + text::FixedDecimals(x, 0) + ", " + text::FixedDecimals(y, 0) + ")";
}

std::string points(double units) {
    return text::FixedDecimals(units / kPoint, 2) + " pt";
}

double overlap(double a0, double a1, double b0, double b1) { return std::max(0.0, std::min(a1, b1) - std::max(a0, b0)); }
double gap(double a0, double a1, double b0, double b1) { return std::max({0.0, b0 - a1, a0 - b1}); }

bool horizontal(const Segment& s) { return std::abs(s.y1 - s.y2) < 1; }
bool axisParallel(const Segment& s) { return horizontal(s) || std::abs(s.x1 - s.x2) < 1; }

// How far the stroke of an axis-parallel rule is from a character's ink (0: it runs through it).
double distance(const Segment& s, const Glyph& g) {
    const double x0 = std::min(s.x1, s.x2) - (horizontal(s) ? 0 : s.half), x1 = std::max(s.x1, s.x2) + (horizontal(s) ? 0 : s.half);
    const double y0 = std::min(s.y1, s.y2) - (horizontal(s) ? s.half : 0), y1 = std::max(s.y1, s.y2) + (horizontal(s) ? s.half : 0);
    return std::hypot(gap(x0, x1, g.ix0, g.ix1), gap(y0, y1, g.iy0, g.iy1));
}

// How far a slanting line (a tick, a stroke through an empty box, a diagonal rule) is from a
// character's ink, its pen's half taken off: the distance between the segment and the ink's box.
double slantDistance(const Segment& s, const Glyph& g) {
    auto pointToSegment = [&](double px, double py) {
        const double dx = s.x2 - s.x1, dy = s.y2 - s.y1, len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(((px - s.x1) * dx + (py - s.y1) * dy) / len2, 0.0, 1.0) : 0.0;
        return std::hypot(px - (s.x1 + t * dx), py - (s.y1 + t * dy));
    };
    auto inside = [&](double x, double y) { return x >= g.ix0 && x <= g.ix1 && y >= g.iy0 && y <= g.iy1; };
    // The segment crosses the box when an end lies in it or it crosses one of the box's sides.
    auto crosses = [&](double ax, double ay, double bx, double by) {
        auto side = [](double px, double py, double qx, double qy, double rx, double ry) {
            return (qx - px) * (ry - py) - (qy - py) * (rx - px);
        };
        const double d1 = side(s.x1, s.y1, s.x2, s.y2, ax, ay), d2 = side(s.x1, s.y1, s.x2, s.y2, bx, by);
        const double d3 = side(ax, ay, bx, by, s.x1, s.y1), d4 = side(ax, ay, bx, by, s.x2, s.y2);
        return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
    };
    if (inside(s.x1, s.y1) || inside(s.x2, s.y2) || crosses(g.ix0, g.iy0, g.ix1, g.iy0) || crosses(g.ix0, g.iy1, g.ix1, g.iy1) ||
        crosses(g.ix0, g.iy0, g.ix0, g.iy1) || crosses(g.ix1, g.iy0, g.ix1, g.iy1))
        return 0;
    double d = std::min({pointToSegment(g.ix0, g.iy0), pointToSegment(g.ix1, g.iy0), pointToSegment(g.ix0, g.iy1),
                         pointToSegment(g.ix1, g.iy1)});
    // An end of the segment nearest to a side of the box.
    for (const auto& [px, py] : {std::pair{s.x1, s.y1}, std::pair{s.x2, s.y2}})
        d = std::min(d, std::hypot(gap(g.ix0, g.ix1, px, px), gap(g.iy0, g.iy1, py, py)));
    return std::max(0.0, d - s.half);
}

// Does the strike run through the middle third of the character, covering half of it?
bool strikesThrough(const Segment& s, const Glyph& g) {
    const double w = g.x1 - g.x0, h = g.y1 - g.y0;
    return overlap(s.y1 - s.half, s.y1 + s.half, g.y0 + h / 3, g.y1 - h / 3) > 0 &&
           overlap(std::min(s.x1, s.x2), std::max(s.x1, s.x2), g.x0, g.x1) >= w / 2;
}

}  // namespace

std::vector<std::string> layoutFaults(const PageImage& page) {
    std::vector<TextLine> lines;
    std::vector<Glyph> glyphs;
    std::vector<Segment> rules;
    std::vector<const EllipseCmd*> circles;
    std::vector<const RectCmd*> marks;
    std::vector<std::pair<const PictureCmd*, int>> pictures;  // with their place in the drawing order
    std::vector<std::string> faults;

    // What is printed, on paper: the page set-up scales the drawing about the top left corner and
    // moves it by its offsets (the binding shift of a duplex sheet among them).
    const double k = page.setup.scalePercent / 100.0;
    const double paperW = page.setup.paperWidth(), paperH = page.setup.paperHeight();
    auto outside = [&](const std::string& what, double x0, double y0, double x1, double y1) {
        const double px0 = k * (x0 + page.setup.offsetX), px1 = k * (x1 + page.setup.offsetX);
        const double py0 = k * (y0 + page.setup.offsetY), py1 = k * (y1 + page.setup.offsetY);
        const double least = std::min({px0, py0, paperW - px1, paperH - py1});
        if (least >= kPrintable - 0.5) return;
        const char* side = least == px0 ? "left" : least == py0 ? "top" : least == paperW - px1 ? "right" : "bottom";
        faults.push_back(what + " is " + text::FixedDecimals(least / 100, 1) + " mm from the paper's " + side +
                         " edge, inside the 5 mm printers leave blank");
    };

    int command = 0;
    for (const auto& cmd : page.commands) {
        ++command;
        if (const auto* t = std::get_if<TextCmd>(&cmd)) {
            if (t->text.empty()) continue;
            const double floor = ReadableFloor(*t);
            const auto placedLines = layoutText(*t);
            // What is printed spells the whole text (a memo's prose excepted, which may be cut).
            // (A memo's blanks and blank lines at its end print nothing.)
            std::u32string text = toUtf32(t->text), wanted, printed;
            if (t->wrap)
                while (!text.empty() && memoBlank(text.back())) text.pop_back();
            for (char32_t c : text)
                if (c != U'\r' && (c != U'\n' || !t->wrap)) wanted += c == U'\n' ? U' ' : c;
            for (const auto& placed : placedLines)
                for (const auto& g : placed) printed += g.ch;
            if (printed != wanted) {
                std::size_t kept = 0;
                while (kept < printed.size() && kept < wanted.size() && printed[kept] == wanted[kept]) ++kept;
                // Prose may be cut, but only beyond what its screen lets the user enter.
                std::size_t takes = wanted.size();
                if (t->prose) {
                    takes = 0;
                    if (t->screenChars > 0) {
                        const std::size_t n = screenTakes(text, t->screenLines, t->screenChars);
                        for (std::size_t i = 0; i < n; ++i) takes += text[i] != U'\r' && text[i] != U'\n';
                        while (takes > 0 && memoBlank(wanted[takes - 1])) --takes;
                    }
                }
                if (kept < takes)
                    faults.push_back("「" + t->text + "」" + (t->item.empty() ? std::string() : " (item " + t->item + ")") + " at " +
                                     at(t->x, t->y) + " is cut: it prints " + std::to_string(kept) + " of " +
                                     (t->prose ? "the " + std::to_string(takes) + " characters its screen takes"
                                               : "its " + std::to_string(wanted.size()) + " characters"));
            }
            // A number and an identifier are narrowed across as far as NumberFloor; a text whose box
            // a print fixes smaller than its screen takes, as far as it must (never lower).
            const bool number = isNumberText(wanted) || t->identifier;
            const bool beyond = t->beyond;
            // A caption of the form wrapped by its box leaves no character alone on a line of its own:
            // a word broken across lines reads as two (「借地権割 / 合」). Breaks the caption holds are its own.
            if (t->caption && placedLines.size() > 1) {
                std::vector<std::size_t> givenBreaks;  // characters printed before each given break
                std::size_t count = 0;
                for (char32_t c : text) {
                    if (c == U'\n') givenBreaks.push_back(count);
                    else if (c != U'\r') ++count;
                }
                std::size_t before = 0;
                for (std::size_t n = 0; n < placedLines.size(); ++n) {
                    const auto& placed = placedLines[n];
                    std::size_t inked = 0;
                    std::u32string shownLine;
                    for (const auto& g : placed) {
                        inked += !blank(g.ch) && !lonePunctuation(g.ch);
                        if (!blank(g.ch)) shownLine += g.ch;
                    }
                    // A unit in its brackets 「(月)」 is a word of its own.
                    static const std::u32string opening = U"(（「『【〔［[";
                    static const std::u32string closing = U")）」』】〕］]";
                    const bool bracketed = shownLine.size() >= 3 && opening.find(shownLine.front()) != std::u32string::npos &&
                                           closing.find(shownLine.back()) != std::u32string::npos;
                    const bool givenBefore = n == 0 || std::find(givenBreaks.begin(), givenBreaks.end(), before) != givenBreaks.end();
                    const bool givenAfter = n + 1 == placedLines.size() ||
                                            std::find(givenBreaks.begin(), givenBreaks.end(), before + placed.size()) != givenBreaks.end();
                    if (inked == 1 && !bracketed && !(givenBefore && givenAfter)) {
                        std::string shown;
                        for (std::size_t m = 0; m < placedLines.size(); ++m) {
                            if (m) shown += " / ";
                            for (const auto& g : placedLines[m]) shown += utf8(g.ch);
                        }
                        faults.push_back("「" + t->text + "」 at " + at(t->x, t->y) + " is broken across lines as 「" + shown +
                                         "」: a character stands alone on a line of its own");
                        break;
                    }
                    before += placed.size();
                }
            }
            for (const auto& placed : placedLines) {
                TextLine l;
                l.command = command;
                l.floor = floor;
                l.number = number;
                l.beyond = beyond;
                bool any = false;
                double ix0 = 1e18, iy0 = 1e18, ix1 = -1e18, iy1 = -1e18;
                for (const auto& g : placed) {
                    l.text += utf8(g.ch);
                    if (blank(g.ch) || g.w <= 0) continue;
                    if (!any) l.x0 = g.x, l.y0 = g.y;
                    any = true;
                    l.left = std::min(l.left, g.x), l.right = std::max(l.right, g.x + g.w);
                    l.top = std::min(l.top, g.y), l.bottom = std::max(l.bottom, g.y + g.h);
                    l.height = std::max(l.height, g.h);
                    if (g.natural > 0) l.narrowest = std::min(l.narrowest, g.w / g.natural);
                    if (g.nominalHeight > 0) l.lowest = std::min(l.lowest, g.h / g.nominalHeight);
                    l.smallest = std::min(l.smallest, g.h * k);
                    // A character without ink (a blank of another script) is nothing to keep clear of.
                    if (g.inkX1 <= g.inkX0 || g.inkY1 <= g.inkY0) continue;
                    glyphs.push_back({g.x, g.y, g.x + g.w, g.y + g.h, g.inkX0, g.inkY0, g.inkX1, g.inkY1, int(lines.size()), g.ch});
                    ix0 = std::min(ix0, g.inkX0), iy0 = std::min(iy0, g.inkY0), ix1 = std::max(ix1, g.inkX1), iy1 = std::max(iy1, g.inkY1);
                }
                if (!any) continue;
                if (ix1 > ix0) outside("「" + l.text + "」 at " + at(l.x0, l.y0), ix0, iy0, ix1, iy1);
                lines.push_back(std::move(l));
            }
        } else if (const auto* l = std::get_if<LineCmd>(&cmd)) {
            if (l->pen.style == PenNone) continue;
            const double half = std::max(1, l->pen.width) / 2.0;
            rules.push_back({double(l->x1), double(l->y1), double(l->x2), double(l->y2), half, l->named && l->strike, false, l->form});
            // Lines and frames by the middle of their pen: a rule drawn on the margin's edge prints.
            outside("line " + at(l->x1, l->y1) + "-" + at(l->x2, l->y2), std::min(l->x1, l->x2), std::min(l->y1, l->y2),
                    std::max(l->x1, l->x2), std::max(l->y1, l->y2));
        } else if (const auto* r = std::get_if<RectCmd>(&cmd)) {
            if (r->pen.style == PenNone && !r->filled) continue;
            const double x0 = r->x, y0 = r->y, x1 = r->x + r->w, y1 = r->y + r->h, half = std::max(1, r->pen.width) / 2.0;
            outside("frame " + at(x0, y0) + "-" + at(x1, y1), std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
            if (r->pen.style == PenNone) continue;
            if (r->mark) marks.push_back(r);
            const bool small = std::abs(x1 - x0) < kSmallBox && std::abs(y1 - y0) < kSmallBox;
            const bool form = r->form;
            for (const Segment& s : {Segment{x0, y0, x1, y0, half, false, small, form}, Segment{x0, y1, x1, y1, half, false, small, form},
                                     Segment{x0, y0, x0, y1, half, false, small, form}, Segment{x1, y0, x1, y1, half, false, small, form}})
                rules.push_back(s);
        } else if (const auto* e = std::get_if<EllipseCmd>(&cmd)) {
            if (e->pen.style == PenNone || e->w <= 0 || e->h <= 0) continue;
            circles.push_back(e);
            outside("circle " + at(e->x, e->y), e->x, e->y, e->x + e->w, e->y + e->h);
        } else if (const auto* p = std::get_if<PictureCmd>(&cmd)) {
            outside("picture " + at(p->x, p->y), p->x, p->y, p->x + p->w, p->y + p->h);
            pictures.push_back({p, command});
        }
    }

    auto quoted = [&](int line) { return "「" + lines[std::size_t(line)].text + "」"; };
    auto where = [&](int line) { return at(lines[std::size_t(line)].x0, lines[std::size_t(line)].y0); };

    // Characters too narrow or too small to read: one fault per line.
    // A number may be narrowed across to NumberFloor rather than be cut; never made lower. Nothing
    // is printed under 5 pt, the page's scale applied (a form printed reduced on smaller paper).
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& l = lines[i];
        // A font of 176 units is 4.99 pt: under the floor, however near.
        if (l.smallest < kFivePoints - 0.01) {
            faults.push_back(quoted(int(i)) + " at " + where(int(i)) + " is printed " +
                             text::FixedDecimals(l.smallest / kPoint, 2) + " pt high, under the 5 pt every printed character keeps");
            continue;
        }
        const double across = l.beyond ? 0.01 : l.number ? std::min(l.floor, NumberFloor) : l.floor;
        const double least = std::min(l.narrowest / across * l.floor, l.lowest);
        if (least < l.floor - 0.01) {
            const std::string why =
                l.number && l.lowest >= l.floor - 0.01
                    ? " is printed at " + text::FixedDecimals(l.narrowest * 100, 0) + " % of its font's width, under the " +
                          text::FixedDecimals(across * 100, 0) + " % a number keeps"
                    : " is printed at " + text::FixedDecimals(std::min(l.narrowest, l.lowest) * 100, 0) +
                          " % of its font, under the readable " + text::FixedDecimals(l.floor * 100, 0) + " %";
            faults.push_back(quoted(int(i)) + " at " + where(int(i)) + why);
        }
    }

    // Rules through characters or too close to them: one fault per rule and text line.
    std::vector<std::vector<bool>> struckBy;  // per strike: the lines it strikes
    std::vector<const Segment*> strikes;
    for (const auto& s : rules) {
        if (!axisParallel(s)) {
            // A short slanting line (a tick beside its word, a small mark) keeps 0.5 pt clear of
            // every character as a rule does; a long one strikes out what it crosses (a block that
            // does not apply, a card that is missing).
            if (std::hypot(s.x2 - s.x1, s.y2 - s.y1) > kLongestMark) continue;
            int last = -1;
            for (const auto& g : glyphs) {
                if (g.line == last) continue;
                const double d = slantDistance(s, g);
                if (d >= kClearance) continue;
                last = g.line;
                faults.push_back("slanting line " + at(s.x1, s.y1) + "-" + at(s.x2, s.y2) +
                                 (d <= 0 ? " crosses " : " is " + points(d) + " from ") + quoted(g.line) + " at " +
                                 where(g.line) + " (its 「" + utf8(g.ch) + "」)" + (d <= 0 ? "" : ", closer than 0.5 pt"));
            }
            continue;
        }
        if (s.strike && horizontal(s)) {
            // A strike: through the middle of every character it touches, and at least one.
            int touched = 0, missed = -1;
            std::vector<bool> struck(lines.size(), false);
            for (const auto& g : glyphs) {
                if (overlap(std::min(s.x1, s.x2), std::max(s.x1, s.x2), g.x0, g.x1) < (g.x1 - g.x0) / 2) continue;
                if (overlap(s.y1 - s.half, s.y1 + s.half, g.y0, g.y1) <= 0) continue;
                ++touched;
                struck[std::size_t(g.line)] = true;
                if (!strikesThrough(s, g) && missed < 0) missed = g.line;
            }
            if (touched == 0)
                faults.push_back("strike line " + at(s.x1, s.y1) + "-" + at(s.x2, s.y2) + " strikes no text");
            else if (missed >= 0)
                faults.push_back("strike line " + at(s.x1, s.y1) + "-" + at(s.x2, s.y2) + " runs along the edge of " +
                                 quoted(missed) + " at " + where(missed));
            struckBy.push_back(std::move(struck));
            strikes.push_back(&s);
            continue;
        }
        if (s.strike) continue;  // a vertical strike is a mark of its own
        // (A named line the print screen shows is a rule of the form like any other.)
        int last = -1;
        for (const auto& g : glyphs) {
            if (g.line == last) continue;
            const double d = distance(s, g);
            if (d >= kClearance) continue;
            last = g.line;
            faults.push_back("rule " + at(s.x1, s.y1) + "-" + at(s.x2, s.y2) +
                             (d <= 0 ? " crosses " : " is " + points(d) + " from ") + quoted(g.line) + " at " + where(g.line) +
                             " (its 「" + utf8(g.ch) + "」 " + at(g.ix0, g.iy0) + "-" + at(g.ix1, g.iy1) + ")" +
                             (d <= 0 ? "" : ", closer than 0.5 pt"));
        }
    }

    // A line of text is struck once: two strikes on it at different heights read as a double line.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        double lo = 1e18, hi = -1e18;
        for (std::size_t k = 0; k < strikes.size(); ++k)
            if (struckBy[k][i]) lo = std::min(lo, strikes[k]->y1), hi = std::max(hi, strikes[k]->y1);
        if (hi - lo > 2)
            faults.push_back(quoted(int(i)) + " at " + where(int(i)) + " is struck twice, " + std::to_string(int(hi - lo)) +
                             " apart");
    }

    // A struck text is struck on every line: the lines of one text block (lines under the strike,
    // one under the other without a line's gap between them) are all struck or none.
    std::vector<bool> anyStrike(lines.size(), false);
    for (const auto& struck : struckBy)
        for (std::size_t i = 0; i < lines.size(); ++i) anyStrike[i] = anyStrike[i] || struck[i];
    for (std::size_t s = 0; s < strikes.size(); ++s) {
        const double sx0 = std::min(strikes[s]->x1, strikes[s]->x2), sx1 = std::max(strikes[s]->x1, strikes[s]->x2);
        std::vector<int> under;  // lines lying mostly within the strike's reach
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (overlap(sx0, sx1, lines[i].left, lines[i].right) >= (lines[i].right - lines[i].left) / 2) under.push_back(int(i));
        // Two lines of one text: one under the other, sharing some width, less than a line apart.
        auto joined = [&](int p, int q) {
            const auto &a = lines[std::size_t(p)], &b = lines[std::size_t(q)];
            const double apart = gap(a.top, a.bottom, b.top, b.bottom);
            return overlap(a.top, a.bottom, b.top, b.bottom) < std::min(a.height, b.height) / 2 &&
                   apart < std::min(a.height, b.height) && overlap(a.left, a.right, b.left, b.right) > 0;
        };
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!struckBy[s][i] || std::find(under.begin(), under.end(), int(i)) == under.end()) continue;
            std::vector<int> block{int(i)};
            for (std::size_t n = 0; n < block.size(); ++n)
                for (int u : under)
                    if (std::find(block.begin(), block.end(), u) == block.end() && joined(block[n], u)) block.push_back(u);
            for (int b : block)
                if (!anyStrike[std::size_t(b)]) {
                    faults.push_back("strike line " + at(strikes[s]->x1, strikes[s]->y1) + "-" + at(strikes[s]->x2, strikes[s]->y2) +
                                     " strikes " + quoted(int(i)) + " but no strike runs through " + quoted(b) + " at " +
                                     where(b) + ", a line of the same text");
                    anyStrike[std::size_t(b)] = true;  // reported once
                }
        }
    }

    // Characters over characters of another line: one fault per pair of lines.
    std::vector<const Glyph*> byTop;
    for (const auto& g : glyphs) byTop.push_back(&g);
    std::sort(byTop.begin(), byTop.end(), [](const Glyph* a, const Glyph* b) { return a->iy0 < b->iy0; });
    std::vector<std::pair<int, int>> reported;
    for (std::size_t i = 0; i < byTop.size(); ++i) {
        const Glyph& a = *byTop[i];
        for (std::size_t j = i + 1; j < byTop.size() && byTop[j]->iy0 < a.iy1; ++j) {
            const Glyph& b = *byTop[j];
            if (a.line == b.line) continue;
            if (overlap(a.ix0, a.ix1, b.ix0, b.ix1) <= 0 || overlap(a.iy0, a.iy1, b.iy0, b.iy1) <= 0) continue;
            const std::pair<int, int> key{std::min(a.line, b.line), std::max(a.line, b.line)};
            if (std::find(reported.begin(), reported.end(), key) != reported.end()) continue;
            reported.push_back(key);
            faults.push_back(quoted(key.first) + " at " + where(key.first) + " and " + quoted(key.second) + " at " +
                             where(key.second) + " are printed over each other");
        }
    }

    // A picture (a map, a drawing) drawn after a character covers it: one fault per picture and text
    // line (a text drawn over a picture, such as a map's legend or north arrow, stays readable).
    for (const auto& [p, order] : pictures) {
        int last = -1;
        for (const auto& g : glyphs) {
            if (g.line == last || lines[std::size_t(g.line)].command > order ||
                overlap(g.ix0, g.ix1, p->x, p->x + p->w) <= 0 || overlap(g.iy0, g.iy1, p->y, p->y + p->h) <= 0)
                continue;
            last = g.line;
            faults.push_back("picture " + at(p->x, p->y) + "-" + at(p->x + p->w, p->y + p->h) + " covers " + quoted(g.line) +
                             " at " + where(g.line));
        }
    }

    // A mark around an option word holds that word alone (the characters of the box its print asked
    // for, by their middle, punctuation aside): no other character's ink lies inside it (its sides
    // keep 0.5 pt clear of every character, as every rule does).
    for (const RectCmd* m : marks) {
        const double ax0 = std::min(m->askX, m->askX + m->askW), ax1 = std::max(m->askX, m->askX + m->askW);
        const double ay0 = std::min(m->askY, m->askY + m->askH), ay1 = std::max(m->askY, m->askY + m->askH);
        const double half = std::max(1, m->pen.width) / 2.0;
        const double x0 = std::min(m->x, m->x + m->w) + half, x1 = std::max(m->x, m->x + m->w) - half;
        const double y0 = std::min(m->y, m->y + m->h) + half, y1 = std::max(m->y, m->y + m->h) - half;
        auto ofWord = [&](const Glyph& g) {
            const double cx = (g.ix0 + g.ix1) / 2, cy = (g.iy0 + g.iy1) / 2;
            return cx > ax0 && cx < ax1 && cy > ay0 && cy < ay1 && !markPunctuation(g.ch);
        };
        std::string word;
        double wordTop = 1e18, wordFoot = -1e18;
        for (const auto& g : glyphs)
            if (ofWord(g)) word += utf8(g.ch), wordTop = std::min(wordTop, g.y0), wordFoot = std::max(wordFoot, g.y1);
        for (const auto& g : glyphs) {
            if (ofWord(g)) continue;
            if (overlap(g.ix0, g.ix1, x0, x1) > 0 && overlap(g.iy0, g.iy1, y0, y1) > 0) {
                faults.push_back("mark " + at(m->x, m->y) + "-" + at(m->x + m->w, m->y + m->h) + " around 「" + word + "」 takes in 「" +
                                 utf8(g.ch) + "」 of " + quoted(g.line) + " at " + where(g.line));
                continue;
            }
            // Beside the word on its line, a side keeps out of the character's box (characterSpan),
            // punctuation's too: a side in the box of the comma before the word reads as touching it.
            if (overlap(g.y0, g.y1, wordTop, wordFoot) < (g.y1 - g.y0) / 2 || overlap(g.y0, g.y1, y0, y1) <= 0) continue;
            const Span box = characterSpan(g.ch, g.x0, g.x1, g.ix0, g.ix1);
            for (const double side : {x0 - half, x1 + half})
                if (overlap(side - half, side + half, box.x0 + 0.5, box.x1 - 0.5) > 0) {
                    faults.push_back("mark " + at(m->x, m->y) + "-" + at(m->x + m->w, m->y + m->h) + " around 「" + word +
                                     "」 stands inside the character box of 「" + utf8(g.ch) + "」 of " + quoted(g.line) + " at " +
                                     where(g.line));
                    break;
                }
        }
    }

    // A block's edge is one line: a rule of the form that takes up where another ends (a column's side
    // under the side of the rows above, a row's rule beside the row's rule of the next block) stands in
    // its line, not a little beside it. Rules of one line are taken together first; kStepApart or
    // further apart, two rules are two edges, as a form means them. What a print draws (a graph's
    // bars) is its own.
    {
        struct Run {
            double across, from, to, half;  // a vertical rule: x, y0, y1 (a horizontal one: y, x0, x1)
        };
        auto runsOf = [&](bool vertical) {
            std::vector<Run> runs;
            for (const auto& s : rules) {
                if (!s.form || s.strike || s.ofSmallBox || !axisParallel(s) || horizontal(s) == vertical) continue;
                if (vertical) runs.push_back({s.x1, std::min(s.y1, s.y2), std::max(s.y1, s.y2), s.half});
                else runs.push_back({s.y1, std::min(s.x1, s.x2), std::max(s.x1, s.x2), s.half});
            }
            std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
                return a.across != b.across ? a.across < b.across : a.from < b.from;
            });
            std::vector<Run> merged;
            for (const Run& r : runs) {
                if (!merged.empty() && std::abs(merged.back().across - r.across) < 1 && r.from <= merged.back().to + r.half + merged.back().half + 1) {
                    merged.back().to = std::max(merged.back().to, r.to);
                    merged.back().half = std::max(merged.back().half, r.half);
                } else {
                    merged.push_back(r);
                }
            }
            return merged;
        };
        const std::vector<Run> uprights = runsOf(true), levels = runsOf(false);
        for (const bool vertical : {true, false}) {
            const std::vector<Run>& runs = vertical ? uprights : levels;
            for (const Run& a : runs)
                for (const Run& b : runs) {
                    const double apart = std::abs(a.across - b.across), pens = a.half + b.half;
                    // b takes up where a ends, neither running along the other.
                    if (apart <= pens + 1 || apart >= kStepApart || std::abs(b.from - a.to) > pens + 1) continue;
                    if (overlap(a.from, a.to, b.from, b.to) > pens + 1) continue;
                    auto ends = [&](const Run& r) {
                        return vertical ? at(r.across, r.from) + "-" + at(r.across, r.to) : at(r.from, r.across) + "-" + at(r.to, r.across);
                    };
                    faults.push_back("rule " + ends(b) + " stands " + points(apart) +
                                     (vertical ? (b.across > a.across ? " right of" : " left of") : (b.across > a.across ? " below" : " above")) +
                                     " the rule " + ends(a) + (vertical ? " above it" : " before it") +
                                     " that it takes up: the edge of their block is not one line");
                }
        }
    }

    // Circles keep inside their cell: 0.5 pt clear of the form's rules, pens apart.
    for (const EllipseCmd* e : circles) {
        const double cx = e->x + e->w / 2.0, cy = e->y + e->h / 2.0, a = e->w / 2.0, b = e->h / 2.0;
        const double pen = std::max(1, e->pen.width) / 2.0;
        // The ellipse's half extent across at a distance t from its centre along the other axis.
        auto extent = [](double radius, double otherRadius, double t) {
            const double u = t / otherRadius;
            return u >= 1 ? -1.0 : radius * std::sqrt(1 - u * u);
        };
        for (const auto& s : rules) {
            if (s.strike || !axisParallel(s)) continue;
            const bool vertical = !horizontal(s);
            const double along0 = vertical ? std::min(s.y1, s.y2) : std::min(s.x1, s.x2);
            const double along1 = vertical ? std::max(s.y1, s.y2) : std::max(s.x1, s.x2);
            const double c = vertical ? cy : cx, off = vertical ? std::abs(s.x1 - cx) : std::abs(s.y1 - cy);
            const double t = c < along0 ? along0 - c : c > along1 ? c - along1 : 0;
            const double reach = vertical ? extent(a, b, t) : extent(b, a, t);
            if (reach < 0) continue;
            const double d = off - reach - pen - s.half;
            if (d >= kClearance) continue;
            faults.push_back("circle " + at(e->x, e->y) + " " + std::to_string(e->w) + "x" + std::to_string(e->h) +
                             (d <= 0 ? " crosses the rule " : " comes within 0.5 pt of the rule ") + at(s.x1, s.y1) + "-" +
                             at(s.x2, s.y2));
        }
    }

    // Circles around words: a character's ink lies well inside the outline or well outside it,
    // 0.5 pt clear of the pen either way.
    for (const EllipseCmd* e : circles) {
        const double cx = e->x + e->w / 2.0, cy = e->y + e->h / 2.0, a = e->w / 2.0, b = e->h / 2.0;
        const double d = kClearance + std::max(1, e->pen.width) / 2.0;
        auto within = [&](double x, double y, double grow) {
            const double ga = a + grow, gb = b + grow;
            return ga > 0 && gb > 0 && std::pow((x - cx) / ga, 2) + std::pow((y - cy) / gb, 2) <= 1;
        };
        int last = -1;
        for (const auto& g : glyphs) {
            if (g.line == last || gap(g.ix0, g.ix1, e->x, e->x + e->w) > d || gap(g.iy0, g.iy1, e->y, e->y + e->h) > d) continue;
            bool inside = true, clearOutside = true;
            for (int i = 0; i <= 4; ++i)
                for (int j = 0; j <= 4; ++j) {
                    if (i != 0 && i != 4 && j != 0 && j != 4) continue;  // the ink box's outline
                    const double x = g.ix0 + (g.ix1 - g.ix0) * i / 4, y = g.iy0 + (g.iy1 - g.iy0) * j / 4;
                    if (!within(x, y, -d)) inside = false;
                    if (within(x, y, d)) clearOutside = false;
                }
            if (g.ix0 <= cx && cx <= g.ix1 && g.iy0 <= cy && cy <= g.iy1) clearOutside = false;
            if (inside || clearOutside) continue;
            last = g.line;
            faults.push_back("circle " + at(e->x, e->y) + " " + std::to_string(e->w) + "x" + std::to_string(e->h) +
                             " cuts through or touches " + quoted(g.line) + " at " + where(g.line) + " (its 「" + utf8(g.ch) +
                             "」), closer than 0.5 pt");
        }
    }
    return faults;
}

namespace {
template <typename Share>
std::vector<NarrowValue> narrowValues(const PageImage& page, Share&& shareOf) {
    std::vector<NarrowValue> found;
    for (std::size_t c = 0; c < page.commands.size(); ++c) {
        const auto* t = std::get_if<TextCmd>(&page.commands[c]);
        if (!t || t->text.empty()) continue;
        const double share = shareOf(*t);
        if (share < ValueReadableShare - 0.005) found.push_back({c, t->item, t->text, share});
    }
    return found;
}
}  // namespace

std::vector<NarrowValue> valuesBelowReadable(const PageImage& page) {
    return narrowValues(page, [](const TextCmd& t) { return narrowestShare(t); });
}

std::vector<NarrowValue> valuesBelowReadable(const PageImage& page, ReadableShares& shares) {
    return narrowValues(page, [&](const TextCmd& t) { return shares.of(t); });
}

double ReadableShares::of(const TextCmd& text) {
    auto& alike = byHash_[hashOf(text)];
    for (const auto& [t, share] : alike)
        if (t == text) return share;
    const double share = narrowestShare(text);
    if (kept_ >= limit_) {
        byHash_.clear();
        kept_ = 0;
        byHash_[hashOf(text)].emplace_back(text, share);
    } else {
        alike.emplace_back(text, share);
    }
    ++kept_;
    return share;
}

PrintedExtent printedExtent(const std::vector<DrawCmd>& commands) {
    PrintedExtent e;
    auto add = [&](double x0, double y0, double x1, double y1) {
        if (!e.any) e = {true, x0, y0, x1, y1};
        e.x0 = std::min(e.x0, x0), e.y0 = std::min(e.y0, y0), e.x1 = std::max(e.x1, x1), e.y1 = std::max(e.y1, y1);
    };
    for (const auto& cmd : commands) {
        if (const auto* t = std::get_if<TextCmd>(&cmd)) {
            if (t->text.empty()) continue;
            for (const auto& line : layoutText(*t))
                for (const auto& g : line)
                    if (g.inkX1 > g.inkX0 && g.inkY1 > g.inkY0) add(g.inkX0, g.inkY0, g.inkX1, g.inkY1);
        } else if (const auto* l = std::get_if<LineCmd>(&cmd)) {
            if (l->pen.style != PenNone) add(std::min(l->x1, l->x2), std::min(l->y1, l->y2), std::max(l->x1, l->x2), std::max(l->y1, l->y2));
        } else if (const auto* r = std::get_if<RectCmd>(&cmd)) {
            if (r->pen.style != PenNone || r->filled)
                add(std::min(r->x, r->x + r->w), std::min(r->y, r->y + r->h), std::max(r->x, r->x + r->w), std::max(r->y, r->y + r->h));
        } else if (const auto* c = std::get_if<EllipseCmd>(&cmd)) {
            if (c->pen.style != PenNone) add(c->x, c->y, c->x + c->w, c->y + c->h);
        } else if (const auto* p = std::get_if<PictureCmd>(&cmd)) {
            add(p->x, p->y, p->x + p->w, p->y + p->h);
        }
    }
    return e;
}

}  // namespace report
