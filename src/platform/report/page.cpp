#include "platform/report/page.h"

#include <algorithm>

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

Page::Page(std::shared_ptr<const Template> tpl) : tpl_(std::move(tpl)), items_(tpl_->items) {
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

void Page::setItemText(const std::string& name, const std::string& text) {
    Item& it = itemByName(name);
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
        case Shape::Line:
            commands_.push_back(LineCmd{s.x1 + dx, s.y1 + dy, s.x2 + dx, s.y2 + dy, s.pen, 1});
            break;
        case Shape::Rect:
            commands_.push_back(RectCmd{s.x1 + dx, s.y1 + dy, s.x2 - s.x1, s.y2 - s.y1, s.pen, s.filled, s.fill});
            break;
        case Shape::Text:
            commands_.push_back(TextCmd{s.x1 + dx, s.y1 + dy, s.x2 - s.x1, s.y2 - s.y1, s.text, s.font, {},
                                        s.align, s.valign, false, true});
            break;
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
            continue;
        }
        case ItemLine:
            commands_.push_back(LineCmd{it.x + dx, it.y + dy, it.x + it.width + dx, it.y + it.height + dy, it.pen, 1, true,
                                        it.strike});
            for (const auto& s : it.strikes)
                commands_.push_back(LineCmd{s[0] + dx, s[1] + dy, s[2] + dx, s[3] + dy, it.pen, 1, true, true});
            continue;
        case ItemRect:
            commands_.push_back(RectCmd{it.x + dx, it.y + dy, it.width, it.height, it.pen, false, 0});
            continue;
        case ItemEllipse:
            commands_.push_back(EllipseCmd{it.x + dx, it.y + dy, it.width, it.height, it.pen});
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
                commands_.push_back(std::move(t));
            }
            continue;
        }
        if (it.text.empty()) continue;
        TextCmd t{it.x + dx, it.y + dy, it.width, it.height, it.text, f, it.fontName2, it.align,
                  it.valign, it.kind == ItemMemo, true};
        t.pitch = it.defaultPitch ? 0 : it.linePitch;
        t.halfWidth = it.halfWidth;
        commands_.push_back(std::move(t));
    }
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

void Page::drawRect(int x, int y, int w, int h) { commands_.push_back(RectCmd{x, y, w, h, pen_, false, 0}); }

void Page::drawTextWithDepth(int x, int y, int w, int depth, const std::string& text) {
    commands_.push_back(TextCmd{x, y, w, std::max(0, depth), text, font_, {}, align_, VAlign::Top, false, textFlag_});
}

void Page::drawText(int x, int y, int w, int h, const std::string& text) {
    // Text drawn by call is one line whose top is y; the text flag lets a long text narrow to its box.
    commands_.push_back(TextCmd{x, y, w, h, text, font_, {}, align_, h > 0 ? VAlign::Middle : VAlign::Top, false,
                                textFlag_});
}

}  // namespace report
