#include "platform/report/page.h"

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
    if (Item* it = findItem(name)) return *it;
    throw UnknownItemError("印刷様式に項目「" + name + "」がありません。");
}

void Page::setItemText(const std::string& name, const std::string& text) { itemByName(name).text = text; }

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
        if (it.kind == ItemPicture) {
            commands_.push_back(PictureCmd{it.x + dx, it.y + dy, it.width, it.height, tpl_->folder + "/" + it.picture});
            continue;
        }
        if (it.text.empty()) continue;
        Font f{it.fontName, it.glyphWidth > 0 ? it.glyphWidth : it.fontHeight, it.fontHeight, it.bold, false};
        commands_.push_back(TextCmd{it.x + dx, it.y + dy, it.width, it.height, it.text, f, it.fontName2, it.align,
                                    it.valign, it.kind == ItemMemo, true});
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

void Page::drawText(int x, int y, int w, int h, const std::string& text) {
    // Text drawn by call is one line whose top is y; the text flag lets a long text narrow to its box.
    commands_.push_back(TextCmd{x, y, w, h, text, font_, {}, align_, h > 0 ? VAlign::Middle : VAlign::Top, false,
                                textFlag_});
}

}  // namespace report
