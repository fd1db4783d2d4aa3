/*
 * Turns the JSON text of a print form into a Template and answers lookups on it. parseTemplate
 * checks the header fields, then walks the layers in order, giving drawing entries to parseShape
 * and items to parseItem; both build on the small readers for boxes, pens, fonts and colours. A
 * refused value leaves through fail() as an exception, so a half-built template does not reach the
 * caller. loadTemplate adds the file reading and names the file in the message, and cachedTemplate
 * keeps the results in a map shared under a mutex.
 */
#include "platform/report/template.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include "platform/shell/files.h"
#include "platform/shell/read_file.h"
#include <map>
#include <mutex>

namespace report {

namespace {

std::string str(const QJsonValue& v) { return v.toString().toStdString(); }

[[noreturn]] void fail(const std::string& what) { throw TemplateError(what); }

// Only an absent key gives the default; a key that is there but holds null or text is refused.
int num(const QJsonObject& o, const char* key, int dflt) {
    const auto v = o.value(key);
    if (v.isUndefined()) return dflt;
    if (!v.isDouble()) fail(std::string("\"") + key + "\" is not a number");
    return v.toInt();
}

// [x, y, w, h]
void box(const QJsonObject& o, const char* key, int& x, int& y, int& w, int& h) {
    // toArray() gives an empty array for a missing key or another type, so the size test refuses
    // those too.
    const auto a = o.value(key).toArray();
    if (a.size() != 4) fail(std::string("\"") + key + "\" needs four numbers");
    for (const auto& v : a)
        if (!v.isDouble()) fail(std::string("\"") + key + "\" needs four numbers");
    x = a[0].toInt(); y = a[1].toInt(); w = a[2].toInt(); h = a[3].toInt();
    // A size of zero passes; only negative ones are refused.
    if (w < 0 || h < 0) fail(std::string("\"") + key + "\" has a negative size");
}

Align align(const QJsonValue& v, Align dflt) {
    if (v.isUndefined()) return dflt;
    const auto s = v.toString();
    if (s == "left") return Align::Left;
    if (s == "center") return Align::Center;
    if (s == "right") return Align::Right;
    if (s == "spread") return Align::Spread;
    fail("unknown alignment \"" + s.toStdString() + "\"");
}

VAlign valign(const QJsonValue& v) {
    if (v.isUndefined()) return VAlign::Middle;
    const auto s = v.toString();
    if (s == "top") return VAlign::Top;
    if (s == "middle") return VAlign::Middle;
    if (s == "bottom") return VAlign::Bottom;
    fail("unknown vertical alignment \"" + s.toStdString() + "\"");
}

// The default serves only an absent key; a present value must be '#' and six hexadecimal digits,
// or it falls through to fail().
std::uint32_t colour(const QJsonValue& v, std::uint32_t dflt) {
    if (v.isUndefined()) return dflt;
    const auto s = v.toString();
    bool ok = false;
    if (s.size() == 7 && s[0] == '#') {
        const unsigned rgb = s.mid(1).toUInt(&ok, 16);
        // Swaps the red and blue bytes: "#FF8000" reads as 0xFF8000 and becomes 0x0080FF.
        if (ok) return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);  // to 0xBBGGRR
    }
    fail("colour \"" + s.toStdString() + "\" is not #rrggbb");
}

// An absent pen keeps the defaults of Pen itself. A present one, even an empty object, starts from
// solid, width 30 and colour 0, and its keys change those.
Pen pen(const QJsonValue& v) {
    Pen p;
    if (v.isUndefined()) return p;
    const auto o = v.toObject();
    const auto style = o.value("style").toString("solid");
    if (style == "solid") p.style = PenSolid;
    else if (style == "dash") p.style = PenDash;
    else if (style == "dot") p.style = PenDot;
    else if (style == "dashdot") p.style = PenDashDot;
    else if (style == "dashdotdot") p.style = PenDashDotDot;
    else if (style == "none") p.style = PenNone;
    else fail("unknown pen style \"" + style.toStdString() + "\"");
    p.width = num(o, "width", 30);
    p.colour = colour(o.value("colour"), 0);
    return p;
}

Font font(const QJsonValue& v, const Font& dflt) {
    Font f = dflt;
    if (v.isUndefined()) return f;
    const auto o = v.toObject();
    if (o.contains("name")) f.name = str(o.value("name"));
    f.height = num(o, "size", f.height);
    // The width falls back to the height just read, not to the default font's width: {"size": 400}
    // gives 400 by 400 whatever dflt holds. Bold is not inherited either once a font object is
    // present.
    f.width = num(o, "width", f.height);
    f.bold = o.value("bold").toBool(false);
    if (f.height <= 0 || f.width <= 0) fail("font size must be positive");
    return f;
}

Item parseItem(const QJsonObject& o, const std::string& layer, const Font& dfltFont) {
    Item it;
    it.name = str(o.value("name"));
    if (it.name.empty()) fail("an item has no name");
    const auto kind = o.value("kind").toString("text");
    if (kind == "text") it.kind = ItemText;
    else if (kind == "memo") it.kind = ItemMemo;
    else if (kind == "label") it.kind = ItemLabel;
    else if (kind == "picture") it.kind = ItemPicture;
    else if (kind == "list") it.kind = ItemList;
    else if (kind == "line") it.kind = ItemLine;
    else if (kind == "rect") it.kind = ItemRect;
    else if (kind == "ellipse") it.kind = ItemEllipse;
    else fail("item \"" + it.name + "\" has unknown kind \"" + kind.toStdString() + "\"");
    if (it.kind == ItemLine) {
        const auto a = o.value("line").toArray();
        if (a.size() != 4) fail("line item \"" + it.name + "\": \"line\" needs four numbers");
        // The file gives two end points, the item keeps a start and a signed size: [100, 500, 400,
        // 200] becomes x 100, y 500, width 300, height -300. This is why lines do not go through
        // box(), which refuses negative sizes.
        it.x = a[0].toInt(); it.y = a[1].toInt(); it.width = a[2].toInt() - it.x; it.height = a[3].toInt() - it.y;
        it.strike = o.value("strike").toBool(false);
        for (const auto& sv : o.value("strikes").toArray()) {
            const auto b = sv.toArray();
            if (b.size() != 4) fail("line item \"" + it.name + "\": each of \"strikes\" needs four numbers");
            // Unlike the item's own line, these keep both end points as they were given.
            it.strikes.push_back({b[0].toInt(), b[1].toInt(), b[2].toInt(), b[3].toInt()});
        }
    } else {
        box(o, "box", it.x, it.y, it.width, it.height);
    }
    it.pen = pen(o.value("pen"));
    if (it.kind == ItemList) {
        it.lineCount = num(o, "lines", 0);
        if (it.lineCount <= 0) fail("list item \"" + it.name + "\" needs \"lines\" above 0");
        // All lines exist from the start, as empty texts, so that indexes 0 to lineCount-1 are
        // valid before anything is set.
        it.lines.assign(std::size_t(it.lineCount), std::string());
    }
    if (o.contains("pitch")) {
        // The presence of the key, not its value, turns the default pitch off; a pitch of 0 does
        // so too.
        it.linePitch = num(o, "pitch", 0);
        it.defaultPitch = false;
    }
    it.halfWidth = o.value("font").toObject().contains("halfWidth") ? num(o.value("font").toObject(), "halfWidth", 0) : 0;
    it.text = str(o.value("text"));
    const Font f = font(o.value("font"), dfltFont);
    it.fontName = f.name;
    it.fontName2 = o.contains("font2") ? str(o.value("font2")) : f.name;
    it.fontHeight = f.height;
    // Only a width stated in the item's own font counts. One that comes from the template's font
    // is not passed on: with a default font 300 high and 250 wide, an item without a font gets
    // height 300 and glyph width 0.
    it.glyphWidth = o.value("font").toObject().contains("width") ? f.width : 0;
    it.bold = f.bold;
    it.align = align(o.value("align"), Align::Left);
    it.valign = valign(o.value("valign"));
    it.visible = o.value("visible").toBool(true);
    // On any kind but a memo the key has no effect.
    it.prose = it.kind == ItemMemo && o.value("prose").toBool(false);
    if (o.contains("screen")) {
        const auto a = o.value("screen").toArray();
        // Zero lines is a valid answer here, but the number of characters must be at least 1.
        if (a.size() != 2 || a[0].toInt() < 0 || a[1].toInt() <= 0)
            fail("item \"" + it.name + "\": \"screen\" needs its lines and characters");
        it.screenLines = a[0].toInt();
        it.screenChars = a[1].toInt();
    }
    it.beyond = o.value("beyond").toBool(false);
    it.identifier = o.value("identifier").toBool(false);
    it.checkName = str(o.value("check"));
    it.blankReason = str(o.value("blank"));
    it.zero = o.value("zero").toBool(false);
    it.row = str(o.value("row"));
    it.group = str(o.value("group"));
    it.picture = str(o.value("file"));
    it.layer = layer;
    return it;
}

// The key that is present picks the kind, tested in the order line, rect, text, picture; an entry
// with both "rect" and "text" is a rectangle.
Shape parseShape(const QJsonObject& o, const Font& dfltFont) {
    Shape s;
    if (o.contains("line")) {
        const auto a = o.value("line").toArray();
        if (a.size() != 4) fail("\"line\" needs four numbers");
        s.kind = Shape::Line;
        s.x1 = a[0].toInt(); s.y1 = a[1].toInt(); s.x2 = a[2].toInt(); s.y2 = a[3].toInt();
        s.pen = pen(o.value("pen"));
        return s;
    }
    // box() fills all four in each branch that reaches the end, and the last branch throws, so
    // none is read unset.
    int x, y, w, h;
    if (o.contains("rect")) {
        s.kind = Shape::Rect;
        box(o, "rect", x, y, w, h);
        s.pen = pen(o.value("pen"));
        s.filled = o.contains("fill");
        // Without "fill" the colour is still set, to white, but `filled` stays false.
        s.fill = colour(o.value("fill"), 0xFFFFFF);
    } else if (o.contains("text")) {
        s.kind = Shape::Text;
        box(o, "box", x, y, w, h);
        s.text = str(o.value("text"));
        s.font = font(o.value("font"), dfltFont);
        s.align = align(o.value("align"), Align::Left);
        s.valign = valign(o.value("valign"));
    } else if (o.contains("picture")) {
        s.kind = Shape::Picture;
        box(o, "box", x, y, w, h);
        s.text = str(o.value("picture"));
    } else {
        fail("a drawing entry is neither line, rect, text nor picture");
    }
    // From position and size to two corners: a box [100, 200, 50, 30] becomes (100, 200)-(150,
    // 230).
    s.x1 = x; s.y1 = y; s.x2 = x + w; s.y2 = y + h;
    return s;
}

}  // namespace

int Template::paperCode() const {
    const Paper* p = paperByName(paper);
    return p ? p->code : 9;
}

int Template::pageWidth() const {
    const Paper* p = paperByName(paper);
    // parseTemplate refuses unknown paper names, so A4 steps in only for a Template whose paper
    // was set some other way.
    if (!p) p = &paperA4();
    // The paper's sizes are taken as those of the upright sheet; any other orientation swaps them,
    // here and in pageHeight().
    return orientation == Orientation::Portrait ? p->width : p->height;
}

int Template::pageHeight() const {
    const Paper* p = paperByName(paper);
    if (!p) p = &paperA4();
    return orientation == Orientation::Portrait ? p->height : p->width;
}

// The pointer leads into `items` and is good only while that vector is neither changed nor
// destroyed; null when no item has the name.
const Item* Template::findItem(const std::string& name) const {
    for (const auto& it : items)
        if (it.name == name) return &it;
    return nullptr;
}

const Layer* Template::findLayer(const std::string& name) const {
    for (const auto& l : layers)
        if (l.name == name) return &l;
    return nullptr;
}

std::shared_ptr<const Template> parseTemplate(const std::string& json, const std::string& folder) {
    QJsonParseError err{};
    const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &err);
    if (doc.isNull()) fail("not a template: " + err.errorString().toStdString() + " at offset " + std::to_string(err.offset));
    const auto root = doc.object();
    if (root.value("format").toString() != "merovin-crf") fail("not a template: \"format\" is not \"merovin-crf\"");
    // A missing version reads as 0 and is refused like any other that is not 1.
    if (root.value("version").toInt(0) != 1) fail("template version " + std::to_string(root.value("version").toInt()) + " is not supported");

    auto t = std::make_shared<Template>();
    t->folder = folder;
    t->title = str(root.value("title"));
    t->paper = root.value("paper").toString("A4").toStdString();
    if (!paperByName(t->paper)) fail("unknown paper \"" + t->paper + "\"");
    const auto orient = root.value("orientation").toString("portrait");
    if (orient == "portrait") t->orientation = Orientation::Portrait;
    else if (orient == "landscape") t->orientation = Orientation::Landscape;
    else fail("unknown orientation \"" + orient.toStdString() + "\"");
    // The base for the fonts of all shapes and items. The template's own "font" may replace parts
    // of it: {"size": 240} keeps the name and gives 240 by 240.
    const Font dfltFont = font(root.value("font"), Font{"ＭＳ 明朝", 300, 300});

    for (const auto& lv : root.value("layers").toArray()) {
        const auto lo = lv.toObject();
        Layer layer;
        layer.name = str(lo.value("name"));
        if (layer.name.empty()) fail("a layer has no name");
        // The new layer is not in the list yet, so this finds only earlier ones.
        if (t->findLayer(layer.name)) fail("layer \"" + layer.name + "\" appears twice");
        layer.visible = lo.value("visible").toBool(true);
        for (const auto& sv : lo.value("drawing").toArray()) layer.shapes.push_back(parseShape(sv.toObject(), dfltFont));
        for (const auto& iv : lo.value("items").toArray()) {
            Item it = parseItem(iv.toObject(), layer.name, dfltFont);
            // Items of all layers share one list and findItem() goes by name alone, so a name must
            // be unique over the whole template, not just in its layer.
            for (const auto& other : t->items)
                if (other.name == it.name) fail("item \"" + it.name + "\" appears twice");
            t->items.push_back(std::move(it));
        }
        // Moved only now because the items above still needed the layer's name.
        t->layers.push_back(std::move(layer));
    }
    if (t->layers.empty()) fail("the template has no layer");
    return t;
}

std::shared_ptr<const Template> loadTemplate(const std::string& pathGiven) {
    // Template names are found whatever their letter case.
    const std::string path = shell::resolveCase(pathGiven);
    std::string bytes;
    // Thrown before the try block, so that an unreadable file is not reported as a malformed one.
    if (!shell::readWholeFile(path, bytes)) throw TemplateError("印刷様式ファイル「" + path + "」が読めません。");
    try {
        auto t = parseTemplate(bytes, QFileInfo(QString::fromStdString(path)).absolutePath().toStdString());
        // parseTemplate knows only the text, so the path is added here. The object was created
        // non-const and nobody else holds it yet, which makes writing through the cast valid.
        const_cast<Template&>(*t).path = path;
        return t;
    } catch (const TemplateError& e) {
        throw TemplateError("印刷様式ファイル「" + path + "」が正しくありません。(" + e.what() + ")");
    }
}

// The key is the resolved path, so spellings that resolve alike share an entry. An entry counts
// only while both time and size match the file.
std::shared_ptr<const Template> cachedTemplate(const std::string& pathGiven) {
    const std::string path = shell::resolveCase(pathGiven);
    struct Entry { std::filesystem::file_time_type time; std::uintmax_t size; std::shared_ptr<const Template> t; };
    static std::mutex m;
    static std::map<std::string, Entry> cache;
    std::error_code ec;
    // Taken before the file is read: if it is rewritten in between, the entry carries the old time
    // and the next call loads again.
    const auto time = std::filesystem::last_write_time(path, ec);
    if (ec) throw TemplateError("印刷様式ファイル「" + path + "」が読めません。");
    const auto size = std::filesystem::file_size(path, ec);
    {
        std::lock_guard lock(m);
        auto it = cache.find(path);
        if (it != cache.end() && it->second.time == time && it->second.size == size) return it->second.t;
    }
    // Loaded without holding the lock, so a slow parse does not block other threads. Two threads
    // may load the same file at once; the later store wins and both results are usable. A failed
    // load throws before the store and leaves no new entry.
    auto t = loadTemplate(path);
    std::lock_guard lock(m);
    // Replacing an entry does not disturb pages in work: whoever holds the old template keeps it
    // alive through its shared_ptr.
    cache[path] = Entry{time, size, t};
    return t;
}

}  // namespace report
