#include "platform/report/page.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/report/render.h"

namespace report {

int PageSetup::paperWidth() const {
    const Paper* p = paperByName(paperName);
    if (!p) p = &paperA4();
    return orientation == Orientation::Portrait ? p->width : p->height;
}

int PageSetup::paperHeight() const {
    const Paper* p = paperByName(paperName);
    if (!p) p = &paperA4();
    return orientation == Orientation::Portrait ? p->height : p->width;
}

namespace {

// The items of pages let go, for the next pages to copy their template's items over: a run opens
// the same forms page after page, and items copied over the last page's reuse the room of their
// texts instead of taking new room amid what the run keeps (the allocator's slow path grew with
// the length of the run, as a preview keeps every page).
struct SpareItems {
    std::mutex m;
    std::vector<std::vector<Item>> kept;  // the last let go at the back
};
constexpr std::size_t kSpareItems = 4;

SpareItems& spareItems() {
    static auto* spare = new SpareItems;  // left to the end of the process: pages may outlive statics
    return *spare;
}

std::vector<Item> itemsOf(const Template& tpl) {
    std::vector<Item> items;
    {
        auto& spare = spareItems();
        std::lock_guard lock(spare.m);
        if (spare.kept.empty()) return tpl.items;
        // Those of as many items first: most likely the same form's.
        auto it = std::find_if(spare.kept.rbegin(), spare.kept.rend(),
                               [&](const auto& v) { return v.size() == tpl.items.size(); });
        auto at = it == spare.kept.rend() ? std::prev(spare.kept.end()) : std::next(it).base();
        items = std::move(*at);
        spare.kept.erase(at);
    }
    items = tpl.items;
    return items;
}

}  // namespace

Page::~Page() {
    if (items_.capacity() == 0) return;
    auto& spare = spareItems();
    std::lock_guard lock(spare.m);
    if (spare.kept.size() == kSpareItems) spare.kept.erase(spare.kept.begin());
    spare.kept.push_back(std::move(items_));
}

Page::Page(std::shared_ptr<const Template> tpl) : tpl_(std::move(tpl)), items_(itemsOf(*tpl_)) {
    for (const auto& l : tpl_->layers) layerVisible_.push_back(l.visible);
    setup_.paperName = tpl_->paper;
    setup_.paperCode = tpl_->paperCode();
    setup_.orientation = tpl_->orientation;
}

Item* Page::findItem(const std::string& name) {
    for (auto& it : items_)
        if (it.name == name) return &it;
    return nullptr;
}

Item& Page::itemByName(const std::string& name) {
    if (Item* it = findItem(name)) {
        reached_.insert(name);
        return *it;
    }
    throw UnknownItemError("印刷様式に項目「" + name + "」がありません。");
}

bool Page::leftBlank(const std::string& item) const {
    for (const auto& p : leftBlank_) {
        if (!p.empty() && p.back() == '*' ? item.compare(0, p.size() - 1, p, 0, p.size() - 1) == 0 : item == p) return true;
    }
    return false;
}

void Page::setItemText(const std::string& name, const std::string& text) {
    Item& it = itemByName(name);
    noteWrite(name);
    if (it.kind == ItemList) {
        // A list set as a whole takes its text line by line.
        std::fill(it.lines.begin(), it.lines.end(), std::string());
        std::size_t start = 0;
        for (std::size_t i = 0; i < it.lines.size() && start <= text.size(); ++i) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            it.lines[i] = line;
            start = end + 1;
        }
    }
    it.text = text;
}

namespace {
Item& listItem(Page& page, const std::string& name) {
    Item& it = page.itemByName(name);
    if (it.kind != ItemList) throw UnknownItemError("印刷様式の項目「" + name + "」は明細項目ではありません。");
    return it;
}
}  // namespace

void Page::setItemLine(const std::string& name, int line, const std::string& text) {
    Item& it = listItem(*this, name);
    if (line < 0 || line >= int(it.lines.size()))
        throw std::out_of_range("印刷様式の明細項目「" + name + "」に" + std::to_string(line) + "行目はありません。");
    it.lines[std::size_t(line)] = text;
    noteWrite(name);
}

int Page::itemLineCount(const std::string& name) { return listItem(*this, name).lineCount; }

void Page::setLayerVisible(const std::string& name, bool visible) {
    for (std::size_t i = 0; i < tpl_->layers.size(); ++i)
        if (tpl_->layers[i].name == name) { layerVisible_[i] = visible; return; }
    throw UnknownItemError("印刷様式にレイヤ「" + name + "」がありません。");
}

bool Page::layerVisible(const std::string& name) const {
    for (std::size_t i = 0; i < tpl_->layers.size(); ++i)
        if (tpl_->layers[i].name == name) return layerVisible_[i];
    return false;
}

void Page::drawLayer(const std::string& name, int dx, int dy, int /*flag*/) {
    std::size_t index = tpl_->layers.size();
    for (std::size_t i = 0; i < tpl_->layers.size(); ++i)
        if (tpl_->layers[i].name == name) index = i;
    if (index == tpl_->layers.size()) throw UnknownItemError("印刷様式にレイヤ「" + name + "」がありません。");
    if (!layerVisible_[index]) return;
    const Layer& layer = tpl_->layers[index];
    for (const auto& s : layer.shapes) {
        switch (s.kind) {
        case Shape::Line: {
            LineCmd l{s.x1 + dx, s.y1 + dy, s.x2 + dx, s.y2 + dy, s.pen, 1};
            l.form = true;
            commands_.push_back(l);
            break;
        }
        case Shape::Rect: {
            RectCmd r{s.x1 + dx, s.y1 + dy, s.x2 - s.x1, s.y2 - s.y1, s.pen, s.filled, s.fill};
            r.form = true;
            commands_.push_back(r);
            break;
        }
        case Shape::Text: {
            TextCmd t{s.x1 + dx, s.y1 + dy, s.x2 - s.x1, s.y2 - s.y1, s.text, s.font, {}, s.align, s.valign, false, true};
            t.caption = true;
            commands_.push_back(std::move(t));
            break;
        }
        case Shape::Picture:
            commands_.push_back(PictureCmd{s.x1 + dx, s.y1 + dy, s.x2 - s.x1, s.y2 - s.y1, tpl_->folder + "/" + s.text});
            break;
        }
    }
    for (const auto& it : items_) {
        if (it.layer != name || !it.visible) continue;
        switch (it.kind) {
        case ItemPicture: {
            if (it.picture.empty()) continue;
            const bool absolute = !it.picture.empty() && it.picture.front() == '/';
            commands_.push_back(PictureCmd{it.x + dx, it.y + dy, it.width, it.height,
                                           absolute ? it.picture : tpl_->folder + "/" + it.picture});
            drawn_.insert(it.name);
            continue;
        }
        case ItemLine:
            commands_.push_back(LineCmd{it.x + dx, it.y + dy, it.x + it.width + dx, it.y + it.height + dy, it.pen, 1, true,
                                        it.strike});
            for (const auto& s : it.strikes)
                commands_.push_back(LineCmd{s[0] + dx, s[1] + dy, s[2] + dx, s[3] + dy, it.pen, 1, true, true});
            drawn_.insert(it.name);
            continue;
        case ItemRect:
            commands_.push_back(RectCmd{it.x + dx, it.y + dy, it.width, it.height, it.pen, false, 0});
            drawn_.insert(it.name);
            continue;
        case ItemEllipse:
            commands_.push_back(EllipseCmd{it.x + dx, it.y + dy, it.width, it.height, it.pen});
            drawn_.insert(it.name);
            continue;
        default:
            break;
        }
        Font f{it.fontName, it.glyphWidth > 0 ? it.glyphWidth : it.fontHeight, it.fontHeight, it.bold, false};
        if (it.kind == ItemList) {
            const int rowH = it.lineCount > 0 ? it.height / it.lineCount : it.height;
            for (std::size_t i = 0; i < it.lines.size(); ++i) {
                if (it.lines[i].empty()) continue;
                TextCmd t{it.x + dx, it.y + dy + int(i) * rowH, it.width, rowH, it.lines[i], f, it.fontName2, it.align,
                          it.valign, false, true};
                t.halfWidth = it.halfWidth;
                t.item = it.name;
                t.beyond = it.beyond;
                t.identifier = it.identifier;
                Item row = it;
                row.y += int(i) * rowH;
                row.height = rowH;
                ruleInsets(row, dx, dy, t);
                commands_.push_back(std::move(t));
                drawn_.insert(it.name);
            }
            continue;
        }
        if (it.text.empty()) continue;
        TextCmd t{it.x + dx, it.y + dy, it.width, it.height, it.text, f, it.fontName2, it.align,
                  it.valign, it.kind == ItemMemo && !it.identifier, true};
        t.pitch = it.defaultPitch ? 0 : it.linePitch;
        t.halfWidth = it.halfWidth;
        t.item = it.name;
        t.prose = it.prose;
        t.screenLines = it.screenLines;
        t.screenChars = it.screenChars;
        t.beyond = it.beyond;
        t.identifier = it.identifier;
        t.caption = it.kind == ItemLabel;
        if (!t.wrap || it.defaultPitch) ruleInsets(it, dx, dy, t);
        commands_.push_back(std::move(t));
        drawn_.insert(it.name);
    }
}

void Page::ruleInsets(const Item& it, int dx, int dy, TextCmd& t) {
    if (!rulesMade_) {
        rulesMade_ = true;
        for (std::size_t i = 0; i < tpl_->layers.size(); ++i)
            for (const auto& s : tpl_->layers[i].shapes) {
                const int half = std::max(1, s.pen.width) / 2;
                if (s.kind == Shape::Line && s.y1 == s.y2 && s.pen.style != PenNone)
                    rules_.push_back({s.y1, std::min(s.x1, s.x2), std::max(s.x1, s.x2), half});
                if (s.kind == Shape::Rect && s.pen.style != PenNone)
                    for (int y : {s.y1, s.y2}) rules_.push_back({y, std::min(s.x1, s.x2), std::max(s.x1, s.x2), half});
            }
        // The frames and lines the print shows among the items (a frame around the reference row).
        for (const auto& it : items_) {
            if (!it.visible || it.pen.style == PenNone || (it.kind != ItemRect && (it.kind != ItemLine || it.height != 0)))
                continue;
            const int half = std::max(1, it.pen.width) / 2, x0 = std::min(it.x, it.x + it.width), x1 = std::max(it.x, it.x + it.width);
            rules_.push_back({it.y, x0, x1, half});
            if (it.kind == ItemRect) rules_.push_back({it.y + it.height, x0, x1, half});
        }
        std::sort(rules_.begin(), rules_.end(), [](const Rule& a, const Rule& b) { return a.y < b.y; });
    }
    // 0.5 pt and a unit beyond the pen of each rule at the box's top or foot (or just outside it).
    const int keep = 19, near = 200, x0 = it.x + dx, x1 = it.x + dx + it.width, y0 = it.y + dy, y1 = it.y + dy + it.height;
    int top = 0, foot = 0;
    auto from = std::lower_bound(rules_.begin(), rules_.end(), y0 - near, [](const Rule& r, int y) { return r.y < y; });
    for (auto r = from; r != rules_.end() && r->y <= y1 + near; ++r) {
        if (std::min(r->x1, x1) - std::max(r->x0, x0) <= 0) continue;
        if (r->y <= (y0 + y1) / 2) top = std::max(top, r->y + r->half + keep - y0);
        else foot = std::max(foot, y1 - (r->y - r->half - keep));
    }
    t.insetTop = std::max(0, top);
    t.insetFoot = std::max(0, foot);
}

void Page::setPen(int style, int width, std::uint32_t colour) { pen_ = Pen{style, width, colour}; }

void Page::resetState() {
    pen_ = Pen{};
    lineStyle_ = 1;
    align_ = Align::Left;
}

void Page::drawLine(int x1, int y1, int x2, int y2) { commands_.push_back(LineCmd{x1, y1, x2, y2, pen_, lineStyle_}); }

void Page::drawPicture(int x, int y, int w, int h, const std::string& file) {
    commands_.push_back(PictureCmd{x, y, w, h, file});
}

void Page::drawCheckMark(const std::string& itemName) {
    const Item& it = itemByName(itemName);
    const int x = it.x, y = it.y;
    if (x == 0 || y == 0) return;
    drawLine(x + 80, y + 80, x + 110, y + 160);
    drawLine(x + 110, y + 160, x + 310, y - 40);
    drawn_.insert(itemName);
}

void Page::drawRect(int x, int y, int w, int h) { commands_.push_back(RectCmd{x, y, w, h, pen_, false, 0}); }

bool markPunctuation(char32_t c) {
    static const std::u32string marks = U"、。，．・（）()「」『』【】〔〕";
    return marks.find(c) != std::u32string::npos;
}

Span characterSpan(char32_t c, double emX0, double emX1, double inkX0, double inkX1) {
    if (!markPunctuation(c) || emX1 <= emX0) return {std::min(emX0, inkX0), std::max(emX1, inkX1)};
    const double half = (emX1 - emX0) / 2;
    const double x0 = std::clamp((inkX0 + inkX1) / 2 - half / 2, emX0, emX1 - half);
    return {std::min(x0, inkX0), std::max(x0 + half, inkX1)};
}

namespace {

struct Ink {
    double x0, y0, x1, y1;
    char32_t ch;
    std::size_t command = 0;  // the text it belongs to, and its place on that text's one line
    int at = -1;              // -1: a text of several lines
    double boxX0 = 0, boxY0 = 0, boxX1 = 0, boxY1 = 0;  // its character box (the em square as placed)
};

// A character beside a word on the word's line (its box shares half its height with the word's
// boxes) is kept clear of by its character box (characterSpan), not its ink alone: a side standing
// in the box of the comma before the word reads as touching it.
bool onLineOf(const Ink& k, double wordBoxY0, double wordBoxY1) {
    return std::min(k.boxY1, wordBoxY1) - std::max(k.boxY0, wordBoxY0) >= (k.boxY1 - k.boxY0) / 2;
}
double leftReach(const Ink& k, bool onLine) { return onLine ? characterSpan(k.ch, k.boxX0, k.boxX1, k.x0, k.x1).x0 : k.x0; }
double rightReach(const Ink& k, bool onLine) { return onLine ? characterSpan(k.ch, k.boxX0, k.boxX1, k.x0, k.x1).x1 : k.x1; }

// The ink of every character of the page's texts.
std::vector<Ink> inksOf(const std::vector<DrawCmd>& commands) {
    std::vector<Ink> inks;
    for (std::size_t c = 0; c < commands.size(); ++c)
        if (const auto* t = std::get_if<TextCmd>(&commands[c]); t && !t->text.empty()) {
            const auto lines = layoutText(*t);
            for (const auto& line : lines)
                for (std::size_t i = 0; i < line.size(); ++i) {
                    const auto& g = line[i];
                    if (g.inkX1 > g.inkX0 && g.inkY1 > g.inkY0)
                        inks.push_back({g.inkX0, g.inkY0, g.inkX1, g.inkY1, g.ch, c, lines.size() == 1 ? int(i) : -1, g.x,
                                        g.y, g.x + g.w, g.y + g.h});
                }
        }
    return inks;
}

// The characters a mark's box holds by their middle, its punctuation aside: the word it marks.
bool ofWord(const Ink& k, const RectCmd& rect) {
    const double bx0 = std::min(rect.askX, rect.askX + rect.askW), bx1 = std::max(rect.askX, rect.askX + rect.askW);
    const double by0 = std::min(rect.askY, rect.askY + rect.askH), by1 = std::max(rect.askY, rect.askY + rect.askH);
    const double cx = (k.x0 + k.x1) / 2, cy = (k.y0 + k.y1) / 2;
    return cx > bx0 && cx < bx1 && cy > by0 && cy < by1 && !markPunctuation(k.ch);
}

// Where no side of a mark could pass between its word and the character beside it on the word's own
// line clear of both, that line opens the room between them (a one-line text as the engine lays it
// out at its natural width). True when it did.
bool openRoom(std::vector<DrawCmd>& commands, const RectCmd& rect, const std::vector<Ink>& inks, double keep) {
    std::vector<const Ink*> word;
    for (const Ink& k : inks)
        if (ofWord(k, rect)) word.push_back(&k);
    if (word.empty()) return false;
    double y0 = 1e18, y1 = -1e18, boxY0 = 1e18, boxY1 = -1e18;
    for (const Ink* k : word)
        y0 = std::min(y0, k->y0), y1 = std::max(y1, k->y1), boxY0 = std::min(boxY0, k->boxY0), boxY1 = std::max(boxY1, k->boxY1);
    const Ink* first = *std::min_element(word.begin(), word.end(), [](auto a, auto b) { return a->x0 < b->x0; });
    const Ink* last = *std::max_element(word.begin(), word.end(), [](auto a, auto b) { return a->x1 < b->x1; });
    bool opened = false;
    for (bool after : {false, true}) {
        const Ink* edge = after ? last : first;
        const Ink* near = nullptr;
        auto apartOf = [&](const Ink& k) {
            const bool line = onLineOf(k, boxY0, boxY1);
            return after ? leftReach(k, line) - edge->x1 : edge->x0 - rightReach(k, line);
        };
        for (const Ink& k : inks) {
            if (ofWord(k, rect) || std::min(k.y1, y1 + keep) <= std::max(k.y0, y0 - keep)) continue;
            // (A character of the word's own line whose box the word overlaps is behind or ahead of it.)
            if ((after ? k.x0 - edge->x1 : edge->x0 - k.x1) < -1) continue;
            const double apart = apartOf(k);
            if (!near || apart < apartOf(*near)) near = &k;
        }
        if (!near) continue;
        const double apart = apartOf(*near);
        const double need = 2 * keep + 4 - apart;  // a side between them, clear of both
        if (need <= 0 || near->command != edge->command || near->at < 0 || edge->at < 0) continue;
        auto& t = std::get<TextCmd>(commands[edge->command]);
        if (t.wrap || (t.halfWidth > 0 && t.halfWidth * 2 != t.font.width)) continue;
        const auto placed = layoutText(t);
        if (placed.size() != 1) continue;
        const auto& line = placed[0];
        if (t.align == Align::Spread) {
            // The characters stay where the spread puts them, the room between them kept as gaps.
            t.gaps.clear();
            for (std::size_t i = 1; i < line.size(); ++i)
                t.gaps.push_back({int(i), line[i].x - (line[i - 1].x + line[i - 1].w)});
            t.gaps.push_back({0, line.front().x - t.x});
            t.align = Align::Left;
        }
        // The word stays where its print put it under its mark: what lies before it moves left, what
        // follows it right.
        const int at = after ? near->at : edge->at;
        const int room = int(std::ceil(need));
        t.gaps.push_back({at, room});
        if (!after) {
            t.x -= room;
            if (t.w > 0) t.w += room;
        }
        // Taken from the line's room furthest from the word, so that the line keeps its length.
        const double used = line.back().x + line.back().w - line.front().x;
        double owed = t.w > 0 && after ? std::max(0.0, used + room - t.w) : 0;
        std::sort(t.gaps.begin(), t.gaps.end());
        for (auto g = t.gaps.rbegin(); g != t.gaps.rend() && owed > 0; ++g) {
            if (g->first <= std::max(at, edge->at) + 1) break;
            const double take = std::min(owed, g->second);
            g->second -= take;
            owed -= take;
        }
        opened = true;
    }
    return opened;
}

// The rectangle of a mark fitted to its word, clear of it and of the characters beside it by `keep`.
void fitMark(RectCmd& rect, const std::vector<Ink>& inks, double keep) {
    const double bx0 = std::min(rect.x, rect.x + rect.w), bx1 = std::max(rect.x, rect.x + rect.w);
    const double by0 = std::min(rect.y, rect.y + rect.h), by1 = std::max(rect.y, rect.y + rect.h);
    std::vector<Ink> marked, others;
    for (const Ink& k : inks) (ofWord(k, rect) ? marked : others).push_back(k);
    // A box around no character (a word the print hides) keeps clear of the characters around it.
    if (marked.empty()) {
        const double cx = (bx0 + bx1) / 2, cy = (by0 + by1) / 2;
        marked.push_back({cx, cy, cx, cy, U' ', 0, -1, cx, cy, cx, cy});
    }
    Ink word = marked.front();
    for (const Ink& k : marked)
        word = {std::min(word.x0, k.x0), std::min(word.y0, k.y0), std::max(word.x1, k.x1), std::max(word.y1, k.y1), k.ch, 0, -1,
                std::min(word.boxX0, k.boxX0), std::min(word.boxY0, k.boxY0), std::max(word.boxX1, k.boxX1),
                std::max(word.boxY1, k.boxY1)};
    // A side stays where the box has it when that keeps clear of the word and of its neighbours on
    // that side (those sharing its reach across); else it goes as near as it may, or half-way.
    auto side = [&](double wanted, bool after, bool horizontal, double across0, double across1) {
        const double wordEdge = horizontal ? (after ? word.y1 : word.y0) : (after ? word.x1 : word.x0);
        double limit = after ? 1e18 : -1e18;
        for (const Ink& k : others) {
            const double a0 = horizontal ? k.x0 : k.y0, a1 = horizontal ? k.x1 : k.y1;
            if (std::min(a1, across1) <= std::max(a0, across0)) continue;
            const bool line = !horizontal && onLineOf(k, word.boxY0, word.boxY1);
            const double e0 = horizontal ? k.y0 : leftReach(k, line), e1 = horizontal ? k.y1 : rightReach(k, line);
            if (after && e0 >= wordEdge && e0 < limit) limit = e0;
            if (!after && e1 <= wordEdge && e1 > limit) limit = e1;
        }
        const double lo = after ? wordEdge + keep : limit + keep, hi = after ? limit - keep : wordEdge - keep;
        if (lo > hi) return (wordEdge + limit) / 2;
        return std::clamp(wanted, lo, hi);
    };
    // The top and foot reach as far as the sides will, a little beyond the box.
    const double across0 = std::min(bx0, word.x0) - keep, across1 = std::max(bx1, word.x1) + keep;
    const double top = side(by0, false, true, across0, across1);
    const double bottom = side(by1, true, true, across0, across1);
    const double left = side(bx0, false, false, top, bottom), right = side(bx1, true, false, top, bottom);
    rect.x = int(std::lround(left));
    rect.y = int(std::lround(top));
    rect.w = int(std::lround(right)) - rect.x;
    rect.h = int(std::lround(bottom)) - rect.y;
}

}  // namespace

void Page::drawMarkAround(int x, int y, int w, int h) {
    marks_.push_back(commands_.size());
    drawRect(x, y, w, h);
    auto& r = std::get<RectCmd>(commands_.back());
    r.mark = true;
    r.askX = x, r.askY = y, r.askW = w, r.askH = h;
}

void Page::keepTextReadableOnPaper() {
    const double k = setup_.scalePercent / 100.0;
    if (k <= 0 || k >= 1) return;
    const double fivePoints = 2540.0 / 72.0 * 5;
    for (auto& c : commands_) {
        auto* t = std::get_if<TextCmd>(&c);
        if (!t) continue;
        const double printed = t->font.height * k;
        if (printed <= 0 || printed >= fivePoints - 0.01) continue;
        const double raise = fivePoints / printed;
        t->designHeight = t->font.height;
        auto up = [&](int v) { return v > 0 ? int(std::ceil(v * raise)) : v; };
        t->font.height = up(t->font.height);
        t->font.width = up(t->font.width);
        t->halfWidth = up(t->halfWidth);
        t->pitch = up(t->pitch);
    }
    // A circle around a raised word grows with it, about its centre.
    for (auto& c : commands_) {
        auto* e = std::get_if<EllipseCmd>(&c);
        if (!e) continue;
        // The word it circles: a text whose box has its centre inside it.
        auto circles = [&](const TextCmd& t) {
            const double tx = t.x + t.w / 2.0, ty = t.y + (t.h > 0 ? t.h / 2.0 : t.font.height / 2.0);
            return tx > e->x && tx < e->x + e->w && ty > e->y && ty < e->y + e->h;
        };
        double grow = 1;
        for (const auto& d : commands_) {
            const auto* t = std::get_if<TextCmd>(&d);
            if (!t || t->designHeight <= 0 || t->text.empty()) continue;
            if (circles(*t)) grow = std::max(grow, double(t->font.height) / t->designHeight);
        }
        if (grow <= 1) continue;
        // About the middle of its word as raised (a word raised from its left end grows to the right).
        double inkLeft = 1e18, inkRight = -1e18;
        for (const auto& d : commands_)
            if (const auto* t = std::get_if<TextCmd>(&d); t && !t->text.empty() && circles(*t))
                for (const auto& line : layoutText(*t))
                    for (const auto& g : line)
                        if (g.inkX1 > g.inkX0) inkLeft = std::min(inkLeft, g.inkX0), inkRight = std::max(inkRight, g.inkX1);
        // As far as the rules of its cell leave it room, 0.5 pt clear of them.
        const double cx = inkRight > inkLeft ? (inkLeft + inkRight) / 2 : e->x + e->w / 2.0, cy = e->y + e->h / 2.0,
                     keep = 2540.0 / 72.0 * 0.5 + e->pen.width / 2.0 + 6;
        double up = 1e9, down = 1e9, left = 1e9, right = 1e9;
        auto rule = [&](double x1, double y1, double x2, double y2) {
            if (y1 == y2 && std::min(x1, x2) <= cx && cx <= std::max(x1, x2)) {
                if (y1 < cy) up = std::min(up, cy - y1);
                else down = std::min(down, y1 - cy);
            } else if (x1 == x2 && std::min(y1, y2) <= cy && cy <= std::max(y1, y2)) {
                if (x1 < cx) left = std::min(left, cx - x1);
                else right = std::min(right, x1 - cx);
            }
        };
        for (const auto& d : commands_) {
            if (const auto* l = std::get_if<LineCmd>(&d)) rule(l->x1, l->y1, l->x2, l->y2);
            else if (const auto* r = std::get_if<RectCmd>(&d)) {
                const double x0 = r->x, y0 = r->y, x1 = r->x + r->w, y1 = r->y + r->h;
                rule(x0, y0, x1, y0), rule(x0, y1, x1, y1), rule(x0, y0, x0, y1), rule(x1, y0, x1, y1);
            }
        }
        // And clear of the words beside it on its line (raised as well): the ink of a character
        // outside the circle as drawn, within the height it grows to.
        const double grownTop = cy - e->h * grow / 2, grownFoot = cy + e->h * grow / 2;
        for (const auto& d : commands_) {
            const auto* t = std::get_if<TextCmd>(&d);
            if (!t || t->text.empty() || circles(*t)) continue;
            for (const auto& line : layoutText(*t))
                for (const auto& g : line) {
                    if (g.inkX1 <= g.inkX0 || g.inkY1 <= grownTop || g.inkY0 >= grownFoot) continue;
                    const double mid = (g.inkX0 + g.inkX1) / 2;
                    if (mid > e->x && mid < e->x + e->w) continue;  // a character of the circled word
                    if (g.inkX1 <= cx) left = std::min(left, cx - g.inkX1);
                    else if (g.inkX0 >= cx) right = std::min(right, g.inkX0 - cx);
                }
        }
        const double wMax = 2 * (std::min(left, right) - keep), hMax = 2 * (std::min(up, down) - keep);
        const int w = int(std::ceil(std::max<double>(e->w, std::min(e->w * grow, wMax))));
        const int h = int(std::ceil(std::max<double>(e->h, std::min(e->h * grow, hMax))));
        e->x = int(std::lround(cx - w / 2.0));
        e->y -= (h - e->h) / 2;
        e->w = w;
        e->h = h;
    }
}

void Page::fitMarks() {
    if (marks_.empty()) return;
    std::vector<Ink> inks = inksOf(commands_);
    for (const std::size_t index : marks_) {
        const double keep = 2540.0 / 72.0 * 0.5 + std::max(1, std::get<RectCmd>(commands_[index]).pen.width) / 2.0 + 2;
        // The room beside the word first (a narrowed line takes it narrowed: a second round tops it up).
        for (int round = 0; round < 3 && openRoom(commands_, std::get<RectCmd>(commands_[index]), inks, keep); ++round)
            inks = inksOf(commands_);
        fitMark(std::get<RectCmd>(commands_[index]), inks, keep);
    }
    marks_.clear();
}

void Page::drawTextWithDepth(int x, int y, int w, int depth, const std::string& text, bool beyond) {
    TextCmd t{x, y, w, std::max(0, depth), text, font_, {}, align_, VAlign::Top, false, textFlag_};
    t.beyond = beyond;
    commands_.push_back(std::move(t));
}

void Page::drawText(int x, int y, int w, int h, const std::string& text) {
    // Text drawn by call is one line whose top is y; the text flag lets a long text narrow to its box.
    commands_.push_back(TextCmd{x, y, w, h, text, font_, {}, align_, h > 0 ? VAlign::Middle : VAlign::Top, false,
                                textFlag_});
}

}  // namespace report
