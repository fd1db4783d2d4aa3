#include "platform/report/layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <variant>

#include "platform/report/render.h"

namespace report {

namespace {

struct Glyph {
    double x0, y0, x1, y1;
    int line;  // index into the page's text lines
    char32_t ch;
};

struct TextLine {
    std::string text;
    double x0, y0;
};

struct Segment {
    double x1, y1, x2, y2, half;  // half the pen width
    bool named;
};

bool blank(char32_t c) { return c == U' ' || c == U'\u3000' || c == U'\t'; }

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

std::string at(double x, double y) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", x, y);
    return buf;
}

double overlap(double a0, double a1, double b0, double b1) { return std::max(0.0, std::min(a1, b1) - std::max(a0, b0)); }

// Does the axis-parallel segment run through the glyph's middle third across it, covering half of it?
bool crosses(const Segment& s, const Glyph& g) {
    const double w = g.x1 - g.x0, h = g.y1 - g.y0;
    if (std::abs(s.y1 - s.y2) < 1) {  // horizontal
        const double y = s.y1;
        return overlap(y - s.half, y + s.half, g.y0 + h / 3, g.y1 - h / 3) > 0 &&
               overlap(std::min(s.x1, s.x2), std::max(s.x1, s.x2), g.x0, g.x1) >= w / 2;
    }
    const double x = s.x1;  // vertical
    return overlap(x - s.half, x + s.half, g.x0 + w / 3, g.x1 - w / 3) > 0 &&
           overlap(std::min(s.y1, s.y2), std::max(s.y1, s.y2), g.y0, g.y1) >= h / 2;
}

bool axisParallel(const Segment& s) { return std::abs(s.y1 - s.y2) < 1 || std::abs(s.x1 - s.x2) < 1; }

}  // namespace

std::vector<std::string> layoutFaults(const PageImage& page) {
    std::vector<TextLine> lines;
    std::vector<Glyph> glyphs;
    std::vector<Segment> rules;
    std::vector<const EllipseCmd*> circles;
    for (const auto& cmd : page.commands) {
        if (const auto* t = std::get_if<TextCmd>(&cmd)) {
            if (t->text.empty()) continue;
            for (const auto& placed : layoutText(*t)) {
                TextLine l{{}, 0, 0};
                bool any = false;
                for (const auto& g : placed) {
                    l.text += utf8(g.ch);
                    if (blank(g.ch) || g.w <= 0) continue;
                    if (!any) l.x0 = g.x, l.y0 = g.y;
                    any = true;
                    glyphs.push_back({g.x, g.y, g.x + g.w, g.y + g.h, int(lines.size()), g.ch});
                }
                if (any) lines.push_back(std::move(l));
            }
        } else if (const auto* l = std::get_if<LineCmd>(&cmd)) {
            if (l->pen.style != PenNone)
                rules.push_back({double(l->x1), double(l->y1), double(l->x2), double(l->y2), std::max(1, l->pen.width) / 2.0,
                                 l->named});
        } else if (const auto* r = std::get_if<RectCmd>(&cmd)) {
            if (r->pen.style == PenNone) continue;
            const double x0 = r->x, y0 = r->y, x1 = r->x + r->w, y1 = r->y + r->h, half = std::max(1, r->pen.width) / 2.0;
            for (const Segment& s : {Segment{x0, y0, x1, y0, half, false}, Segment{x0, y1, x1, y1, half, false},
                                     Segment{x0, y0, x0, y1, half, false}, Segment{x1, y0, x1, y1, half, false}})
                rules.push_back(s);
        } else if (const auto* e = std::get_if<EllipseCmd>(&cmd)) {
            if (e->pen.style != PenNone && e->w > 0 && e->h > 0) circles.push_back(e);
        }
    }

    std::vector<std::string> faults;
    auto quoted = [&](int line) { return "「" + lines[std::size_t(line)].text + "」"; };

    // Rules through characters: one fault per rule and text line.
    for (const auto& s : rules) {
        if (!axisParallel(s)) continue;
        if (s.named && std::abs(s.y1 - s.y2) < 1) {
            // A strike: through the middle of every character it touches, and at least one.
            const double y = s.y1;
            int touched = 0, missed = -1;
            for (const auto& g : glyphs) {
                if (overlap(std::min(s.x1, s.x2), std::max(s.x1, s.x2), g.x0, g.x1) < (g.x1 - g.x0) / 2) continue;
                if (overlap(y - s.half, y + s.half, g.y0, g.y1) <= 0) continue;
                ++touched;
                if (!crosses(s, g) && missed < 0) missed = g.line;
            }
            if (touched == 0)
                faults.push_back("strike line " + at(s.x1, s.y1) + "-" + at(s.x2, s.y2) + " strikes no text");
            else if (missed >= 0)
                faults.push_back("strike line " + at(s.x1, s.y1) + "-" + at(s.x2, s.y2) + " runs along the edge of " +
                                 quoted(missed) + " at " + at(lines[std::size_t(missed)].x0, lines[std::size_t(missed)].y0));
            continue;
        }
        if (s.named) continue;  // a named vertical or slanting line is a mark of its own
        int last = -1;
        for (const auto& g : glyphs) {
            if (g.line == last || !crosses(s, g)) continue;
            last = g.line;
            const auto& l = lines[std::size_t(g.line)];
            faults.push_back("rule " + at(s.x1, s.y1) + "-" + at(s.x2, s.y2) + " crosses " + quoted(g.line) + " at " +
                             at(l.x0, l.y0) + " (its 「" + utf8(g.ch) + "」 " + at(g.x0, g.y0) + "-" + at(g.x1, g.y1) + ")");
        }
    }

    // Characters over characters of another line: one fault per pair of lines.
    std::vector<const Glyph*> byTop;
    for (const auto& g : glyphs) byTop.push_back(&g);
    std::sort(byTop.begin(), byTop.end(), [](const Glyph* a, const Glyph* b) { return a->y0 < b->y0; });
    std::vector<std::pair<int, int>> reported;
    for (std::size_t i = 0; i < byTop.size(); ++i) {
        const Glyph& a = *byTop[i];
        for (std::size_t j = i + 1; j < byTop.size() && byTop[j]->y0 < a.y1; ++j) {
            const Glyph& b = *byTop[j];
            if (a.line == b.line) continue;
            const double common = overlap(a.x0, a.x1, b.x0, b.x1) * overlap(a.y0, a.y1, b.y0, b.y1);
            const double smaller = std::min((a.x1 - a.x0) * (a.y1 - a.y0), (b.x1 - b.x0) * (b.y1 - b.y0));
            if (common <= 0.3 * smaller) continue;
            const std::pair<int, int> key{std::min(a.line, b.line), std::max(a.line, b.line)};
            if (std::find(reported.begin(), reported.end(), key) != reported.end()) continue;
            reported.push_back(key);
            const auto& la = lines[std::size_t(key.first)];
            faults.push_back(quoted(key.first) + " at " + at(la.x0, la.y0) + " and " + quoted(key.second) + " at " +
                             at(lines[std::size_t(key.second)].x0, lines[std::size_t(key.second)].y0) +
                             " are printed over each other");
        }
    }

    // Circles through characters: the outline passes through the inner part of a character when
    // some of that part lies inside the circle and some outside.
    for (const EllipseCmd* e : circles) {
        const double cx = e->x + e->w / 2.0, cy = e->y + e->h / 2.0, a = e->w / 2.0, b = e->h / 2.0;
        auto inside = [&](double x, double y) { return std::pow((x - cx) / a, 2) + std::pow((y - cy) / b, 2) <= 1; };
        int last = -1;
        for (const auto& g : glyphs) {
            if (g.line == last || overlap(g.x0, g.x1, e->x, e->x + e->w) <= 0 || overlap(g.y0, g.y1, e->y, e->y + e->h) <= 0)
                continue;
            const double w = g.x1 - g.x0, h = g.y1 - g.y0;
            const double xs[] = {g.x0 + 0.15 * w, g.x0 + 0.5 * w, g.x1 - 0.15 * w};
            const double ys[] = {g.y0 + 0.15 * h, g.y0 + 0.5 * h, g.y1 - 0.15 * h};
            int in = 0, out = 0;
            for (double x : xs)
                for (double y : ys) (inside(x, y) ? in : out) += 1;
            const auto& l = lines[std::size_t(g.line)];
            if (in > 0 && out > 0) {
                last = g.line;
                faults.push_back("circle " + at(e->x, e->y) + " " + std::to_string(e->w) + "x" + std::to_string(e->h) +
                                 " cuts through " + quoted(g.line) + " at " + at(l.x0, l.y0));
            }
        }
    }
    return faults;
}

}  // namespace report
