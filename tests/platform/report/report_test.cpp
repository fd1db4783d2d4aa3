#include <gtest/gtest.h>

#include <QColor>
#include <QByteArray>
#include <QImage>

#include <filesystem>
#include <set>

#include <signal.h>
#include <sys/resource.h>

#include "platform/report/devices.h"
#include "platform/report/layout_check.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "platform/report/render.h"
#include "platform/report/template.h"
#include "support/source_data.h"
#include "support/temp_dir.h"

using namespace report;
using testing_support::TempDir;

namespace {

std::string sourceTemplates() {
    return (sourceDataFolder() / "Cor_V8").string();
}

const char* kSmall = R"({
 "format": "merovin-crf", "version": 1, "paper": "A4", "orientation": "portrait",
 "layers": [
  {"name": "レイヤ1",
   "drawing": [
    {"line": [1000, 1000, 5000, 1000], "pen": {"style": "dash", "width": 20}},
    {"rect": [1000, 2000, 4000, 1000], "pen": {"width": 40}, "fill": "#ff0000"},
    {"text": "登録番号", "box": [1000, 4000, 6000, 600], "align": "spread"}
   ],
   "items": [
    {"name": "Label1", "kind": "text", "box": [1000, 6000, 8000, 800], "font": {"name": "ＭＳ ゴシック", "size": 600}},
    {"name": "Hidden", "kind": "text", "box": [1000, 8000, 8000, 800], "text": "見えない", "visible": false},
    {"name": "Memo", "kind": "memo", "box": [1000, 10000, 3000, 3000], "text": "あいうえおかきくけこさしすせそ"}
   ]},
  {"name": "控", "visible": false, "drawing": [{"line": [0, 0, 100, 100]}], "items": []}
 ]})";

int darkPixels(const QImage& img, QRect r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128) ++n;
    return n;
}

// 1/100 mm box to pixels at dpi.
QRect px(int x, int y, int w, int h, double dpi) {
    const double k = dpi / 2540.0;
    return QRect(int(x * k), int(y * k), int(w * k), int(h * k));
}

}  // namespace

TEST(ReportTemplate, ParsesLayersItemsAndShapes) {
    auto t = parseTemplate(kSmall);
    ASSERT_EQ(t->layers.size(), 2u);
    EXPECT_EQ(t->layers[0].shapes.size(), 3u);
    ASSERT_EQ(t->items.size(), 3u);
    EXPECT_EQ(t->items[0].fontName, "ＭＳ ゴシック");
    EXPECT_EQ(t->items[0].fontHeight, 600);
    EXPECT_EQ(t->items[2].kind, ItemMemo);
    EXPECT_EQ(t->items[0].layer, "レイヤ1");
    EXPECT_EQ(t->pageWidth(), 21000);
    EXPECT_EQ(t->paperCode(), 9);
    EXPECT_EQ(t->layers[0].shapes[1].fill, 0x0000FFu);  // #ff0000 as 0xBBGGRR
}

TEST(ReportTemplate, RejectsBrokenFilesWithTheirFault) {
    const struct { const char* json; const char* fault; } cases[] = {
        {"{", "not a template"},
        {R"({"format":"other","version":1})", "format"},
        {R"({"format":"merovin-crf","version":2,"layers":[]})", "version"},
        {R"({"format":"merovin-crf","version":1,"layers":[]})", "no layer"},
        {R"({"format":"merovin-crf","version":1,"paper":"Letter","layers":[{"name":"a"}]})", "unknown paper"},
        {R"({"format":"merovin-crf","version":1,"layers":[{"name":"a","items":[{"name":"x","box":[0,0,1,1]},{"name":"x","box":[0,0,1,1]}]}]})", "twice"},
        {R"({"format":"merovin-crf","version":1,"layers":[{"name":"a","items":[{"name":"x","kind":"chart","box":[0,0,1,1]}]}]})", "unknown kind"},
        {R"({"format":"merovin-crf","version":1,"layers":[{"name":"a","items":[{"name":"x","box":[0,0,1]}]}]})", "four numbers"},
    };
    for (const auto& c : cases) {
        try {
            parseTemplate(c.json);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const TemplateError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(loadTemplate("/nonexistent/x.crf"), TemplateError);
}

TEST(ReportTemplate, ShippedTemplatesLoad) {
    for (const char* name : {"A4白紙.crf", "A4白紙横.crf", "OPT-01.crf"}) {
        auto t = loadTemplate(sourceTemplates() + "/" + name);
        EXPECT_NE(t->findLayer("レイヤ1"), nullptr) << name;
    }
    EXPECT_EQ(loadTemplate(sourceTemplates() + "/A4白紙横.crf")->orientation, Orientation::Landscape);
    auto opt = loadTemplate(engineSampleTemplate().string());
    // Every feature of the format appears in the real template.
    bool memo = false, picture = false, hidden = false, spread = false, dashed = false, filled = false;
    for (const auto& it : opt->items) {
        memo |= it.kind == ItemMemo;
        picture |= it.kind == ItemPicture;
        hidden |= !it.visible;
        spread |= it.align == Align::Spread;
    }
    for (const auto& s : opt->layers[0].shapes) {
        dashed |= s.pen.style == PenDash || s.pen.style == PenDot;
        filled |= s.filled;
    }
    EXPECT_TRUE(memo && picture && hidden && spread && dashed && filled);
    EXPECT_FALSE(opt->findLayer("控")->visible);
}

TEST(ReportPage, DrawLayerEmitsShapesAndVisibleFilledItems) {
    Page page(parseTemplate(kSmall));
    page.setItemText("Label1", "山田太郎");
    EXPECT_THROW(page.setItemText("Nope", "x"), UnknownItemError);
    page.drawLayer("レイヤ1", 0, -1500);
    // 3 shapes + Label1 + Memo; the hidden item and empty texts are not drawn.
    ASSERT_EQ(page.commands().size(), 5u);
    const auto& label = std::get<TextCmd>(page.commands()[3]);
    EXPECT_EQ(label.text, "山田太郎");
    EXPECT_EQ(label.y, 6000 - 1500);
    EXPECT_TRUE(std::get<TextCmd>(page.commands()[4]).wrap);
    page.drawLayer("控", 0, 0);  // switched off in the template
    EXPECT_EQ(page.commands().size(), 5u);
    page.setLayerVisible("控", true);
    page.drawLayer("控", 0, 0);
    EXPECT_EQ(page.commands().size(), 6u);
    EXPECT_THROW(page.drawLayer("ない", 0, 0), UnknownItemError);
}

// A run opens page after page of its forms: each page starts from its template's items, whatever
// the pages before it (of the same form or another, with more or fewer items) wrote, showed or hid.
TEST(ReportPage, EachPageStartsFromItsTemplatesItems) {
    const auto small = parseTemplate(kSmall);
    const auto other = parseTemplate(R"({"format": "merovin-crf", "version": 1, "layers": [{"name": "レイヤ1",
        "items": [{"name": "Only", "kind": "text", "box": [0, 0, 1000, 500], "text": "一つだけ"}]}]})");
    for (int round = 0; round < 3; ++round) {
        {
            Page first(small);
            first.setItemText("Label1", "前の頁の値でとても長い文字列");
            first.itemByName("Memo").text.clear();
            first.itemByName("Hidden").visible = true;
            first.itemByName("Hidden").fontName = "ＭＳ 明朝";
        }
        {
            Page between(other);
            ASSERT_EQ(between.itemCount(), 1);
            EXPECT_EQ(between.item(0).text, "一つだけ");
            between.setItemText("Only", "書き換え");
        }
        Page next(small);
        ASSERT_EQ(next.itemCount(), 3);
        for (int i = 0; i < next.itemCount(); ++i) {
            EXPECT_EQ(next.item(i).name, small->items[i].name);
            EXPECT_EQ(next.item(i).text, small->items[i].text) << next.item(i).name;
            EXPECT_EQ(next.item(i).visible, small->items[i].visible) << next.item(i).name;
            EXPECT_EQ(next.item(i).fontName, small->items[i].fontName) << next.item(i).name;
        }
        EXPECT_TRUE(next.itemsReached().empty());
    }
}

// What a page drew of its items, the record the tests keep of what each template's prints fill: an
// item written and shown, a tick beside its word; not an item left empty, hidden or on a layer not
// drawn.
TEST(ReportPage, ItemsDrawnAreTheItemsThatPutInkOnThePage) {
    Page page(parseTemplate(kSmall));
    page.drawLayer("レイヤ1", 0, 0);
    EXPECT_EQ(page.itemsDrawn(), (std::set<std::string>{"Memo"})) << "Label1 empty, Hidden hidden";
    Page filled(parseTemplate(kSmall));
    filled.setItemText("Label1", "山田太郎");
    filled.drawCheckMark("Hidden");
    filled.drawLayer("控", 0, 0);
    EXPECT_EQ(filled.itemsDrawn(), (std::set<std::string>{"Hidden"})) << "ticked, the text layer not drawn yet";
    filled.drawLayer("レイヤ1", 0, 0);
    EXPECT_EQ(filled.itemsDrawn(), (std::set<std::string>{"Hidden", "Label1", "Memo"}));
}

// A page printed reduced raises its small words to 5 pt on paper; a circle around a raised word
// grows with it, about the word as raised (a word set from its left end grows to the right) and no
// further than the words beside it and its cell's rules leave it room: it keeps clear of them all.
TEST(ReportPage, ACircleAroundARaisedWordKeepsClearOfItsNeighbours) {
    const char* row = R"({
 "format": "merovin-crf", "version": 1, "paper": "A3", "orientation": "landscape",
 "layers": [
  {"name": "レイヤ1",
   "drawing": [
    {"line": [1000, 900, 9000, 900], "pen": {"width": 5}},
    {"line": [1000, 1500, 9000, 1500], "pen": {"width": 5}},
    {"text": "スケルトン", "box": [1500, 1000, 1170, 360], "align": "center", "font": {"name": "ＭＳ 明朝", "size": 190}},
    {"text": "その他", "box": [2830, 1000, 790, 360], "align": "left", "font": {"name": "ＭＳ 明朝", "size": 190}},
    {"text": "（", "box": [3880, 1000, 230, 360], "align": "left", "font": {"name": "ＭＳ 明朝", "size": 190}}
   ],
   "items": [
    {"name": "内装_その他", "kind": "ellipse", "box": [2794, 984, 862, 392], "pen": {"width": 15}}
   ]}
 ]})";
    Page page(parseTemplate(row));
    page.setup().scalePercent = 70;  // the A3 design on A4
    page.drawLayer("レイヤ1", 0, 0);
    page.keepTextReadableOnPaper();
    const auto& circle = std::get<EllipseCmd>(page.commands().back());
    EXPECT_GT(circle.w, 862);
    EXPECT_GT(circle.h, 392);
    EXPECT_EQ(layoutFaults(page.image()), std::vector<std::string>{});
}

TEST(ReportRender, TextLandsInItsBoxAndSpreadFillsTheWidth) {
    Page page(parseTemplate(kSmall));
    page.setItemText("Label1", "鑑定評価");
    page.drawLayer("レイヤ1", 0, 0);
    const double dpi = 100;
    const QImage img = renderPageImage(page.image(), dpi);
    EXPECT_EQ(img.width(), int(21000 * dpi / 2540 + 0.5));
    EXPECT_GT(darkPixels(img, px(1000, 6000, 2600, 800, dpi)), 30);   // left-aligned text starts at the box
    EXPECT_EQ(darkPixels(img, px(5000, 6000, 4000, 800, dpi)), 0);    // and ends well before its end
    // Spread text: ink at both ends of the 60 mm box.
    EXPECT_GT(darkPixels(img, px(1000, 4000, 600, 600, dpi)), 5);
    EXPECT_GT(darkPixels(img, px(6400, 4000, 600, 600, dpi)), 5);
    // Filled rectangle is red inside.
    const QRect r = px(2000, 2300, 100, 100, dpi);
    EXPECT_EQ(QColor(img.pixel(r.center())).red(), 255);
    EXPECT_LT(QColor(img.pixel(r.center())).green(), 10);
    // The memo wraps: ink on its second line (lines 1.2 font heights apart).
    EXPECT_GT(darkPixels(img, px(1000, 10000 + 1500 - 150, 3000, 300, dpi)), 5);
}

// Fonts and the widths of texts are measured once and kept; the alignment of every line still
// follows its own text, and a page comes out the same however often, and between which other
// resolutions, it is drawn.
TEST(ReportRender, AlignedTextsKeepTheirPlaceWhenDrawnAgain) {
    PageImage page;
    const Font mincho{"ＭＳ 明朝", 500, 500};
    struct Case {
        int y;
        const char* text;
        Align align;
        bool fit;
    } cases[] = {
        {2000, "右寄せ", Align::Right, false},
        {3000, "中央", Align::Center, false},
        {4000, "右寄せの長い文字列", Align::Right, false},  // same font, another width
        {5000, "枠より長い文字列を縮めて収めます", Align::Left, true},
    };
    for (const auto& c : cases)
        page.commands.push_back(TextCmd{2000, c.y, 6000, 800, c.text, mincho, "", c.align, VAlign::Middle, false, c.fit});
    const QImage first = renderPageImage(page, 100);
    const QImage finer = renderPageImage(page, 200);
    const QImage again = renderPageImage(page, 100);
    EXPECT_TRUE(first == again);
    for (double dpi : {100.0, 200.0}) {
        const QImage& img = dpi == 100 ? first : finer;
        SCOPED_TRACE(dpi);
        // Right-aligned: ink in the last 5 mm of the box, none beyond it; the longer text reaches further left.
        EXPECT_GT(darkPixels(img, px(7500, 2000, 500, 800, dpi)), 5);
        EXPECT_EQ(darkPixels(img, px(8100, 2000, 1500, 3000, dpi)), 0);
        EXPECT_EQ(darkPixels(img, px(2000, 2000, 3000, 800, dpi)), 0);
        EXPECT_GT(darkPixels(img, px(3500, 4000, 1000, 800, dpi)), 5);
        // Centred: nothing in the first or last 15 mm, ink in the middle.
        EXPECT_EQ(darkPixels(img, px(2000, 3000, 1500, 800, dpi)), 0);
        EXPECT_EQ(darkPixels(img, px(6500, 3000, 1500, 800, dpi)), 0);
        EXPECT_GT(darkPixels(img, px(4500, 3000, 1000, 800, dpi)), 5);
        // Narrowed to fit: ink at both ends of the box, none past it.
        EXPECT_GT(darkPixels(img, px(2000, 5000, 500, 800, dpi)), 5);
        EXPECT_GT(darkPixels(img, px(7500, 5000, 500, 800, dpi)), 5);
        EXPECT_EQ(darkPixels(img, px(8100, 5000, 1500, 800, dpi)), 0);
    }
}

TEST(ReportRender, ScaleAndOffsetMoveThePage) {
    Page page(parseTemplate(kSmall));
    page.setItemText("Label1", "■■■■");
    page.drawLayer("レイヤ1", 0, 0);
    PageImage img = page.image();
    img.setup.offsetX = 5000;  // 50 mm to the right
    const QImage moved = renderPageImage(img, 100);
    EXPECT_EQ(darkPixels(moved, px(1000, 6000, 2000, 800, 100)), 0);
    EXPECT_GT(darkPixels(moved, px(6000, 6000, 2000, 800, 100)), 30);
    img.setup.offsetX = 0;
    img.setup.scalePercent = 200;  // doubles every coordinate
    const QImage big = renderPageImage(img, 100);
    EXPECT_GT(darkPixels(big, px(2000, 12000, 4000, 1600, 100)), 100);
}

namespace {

// The characters a PDF's pages show as text: one text-showing operator for each, as the PDF device
// writes them, counted over its compressed content streams.
int shownCharacters(const std::string& pdf) {
    const std::string data = testing_support::readFile(pdf);
    int shown = 0;
    for (std::size_t at = data.find("stream\n"); at != std::string::npos; at = data.find("stream\n", at + 1)) {
        const std::size_t begin = at + 7, end = data.find("endstream", begin);
        if (end == std::string::npos) break;
        QByteArray packed(4, '\0');
        packed[0] = char(0x7F);  // a generous length for qUncompress's header
        packed.append(data.data() + begin, qsizetype(end - begin));
        const std::string content = qUncompress(packed).toStdString();
        for (std::size_t t = content.find(" Tj"); t != std::string::npos; t = content.find(" Tj", t + 1)) ++shown;
    }
    return shown;
}

}  // namespace

// A bold text is drawn once, as the page's text reads it (a PDF's text holds each character once),
// and heavier than the regular face.
TEST(ReportRender, BoldTextIsDrawnOnceAndHeavier) {
    PageImage page;
    Font bold{"ＭＳ ゴシック", 400, 400, true};
    Font regular = bold;
    regular.bold = false;
    page.commands.push_back(TextCmd{2000, 2000, 8000, 600, "価格一覧表", bold, "", Align::Left, VAlign::Middle, false, true});
    page.commands.push_back(TextCmd{2000, 4000, 8000, 600, "価格一覧表", regular, "", Align::Left, VAlign::Middle, false, true});
    TempDir dir;
    {
        auto pdf = makePdfDevice(dir.file("bold.pdf"), 0, "太字");
        pdf->outputPage(page);
        pdf->finish();
    }
    EXPECT_EQ(shownCharacters(dir.file("bold.pdf")), 10);
    const QImage img = renderPageImage(page, 300);
    const int heavy = darkPixels(img, px(2000, 2000, 8000, 600, 300)), light = darkPixels(img, px(2000, 4000, 8000, 600, 300));
    EXPECT_GT(heavy, light * 11 / 10);
    // The ink the layout check keeps clear of takes in the stroke.
    const auto b = layoutText(std::get<TextCmd>(page.commands[0])), r = layoutText(std::get<TextCmd>(page.commands[1]));
    EXPECT_LT(b[0][0].inkX0, r[0][0].inkX0);
    EXPECT_GT(b[0][4].inkX1, r[0][4].inkX1);
}

TEST(ReportPdf, OneFileForManyPagesOfMixedPaper) {
    TempDir dir;
    const auto path = dir.file("out.pdf");
    {
        auto pdf = makePdfDevice(path, 0, "試験");
        Page p1(parseTemplate(kSmall));
        p1.setItemText("Label1", "一頁目");
        p1.drawLayer("レイヤ1", 0, 0);
        pdf->outputPage(p1.image());
        PageImage land = p1.image();
        land.setup.orientation = Orientation::Landscape;
        land.setup.paperName = "B4";
        pdf->outputPage(land);
        pdf->finish();
        EXPECT_EQ(pdf->pageCount(), 2);
        EXPECT_THROW(pdf->outputPage(p1.image()), DeviceError);
    }
    const std::string bytes = testing_support::readFile(path);
    ASSERT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_NE(bytes.find("/Count 2"), std::string::npos);
    EXPECT_NE(bytes.find("IPAGothic"), std::string::npos);  // ＭＳ ゴシック became IPA Gothic
}

TEST(ReportPdf, UnwritablePathIsReportedNotSwallowed) {
    auto pdf = makePdfDevice("/nonexistent-folder/x.pdf", 0);
    Page p(parseTemplate(kSmall));
    EXPECT_THROW(pdf->outputPage(p.image()), DeviceError);
}

// The PDF appears under its name only whole: while pages are written, after a job dropped half-way,
// and after a write that fails (here the file-size limit stands for a full disk), the name holds what
// it held before (nothing, or the earlier report) and no temporary is left beside it.
TEST(ReportPdf, FileAppearsOnlyWhenTheJobEndsWell) {
    TempDir dir;
    const auto path = dir.file("報告書.pdf");
    Page p(parseTemplate(kSmall));
    p.setItemText("Label1", "一頁目");
    p.drawLayer("レイヤ1", 0, 0);
    const auto entries = [&] {
        int n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++n;
        return n;
    };
    {
        auto pdf = makePdfDevice(path, 0);
        pdf->outputPage(p.image());
        pdf->outputPage(p.image());
        EXPECT_FALSE(std::filesystem::exists(path));  // a run killed now leaves no cut file
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(entries(), 0);

    testing_support::writeFile(path, "earlier report");
    {
        // Every write beyond a few kilobytes fails, as on a full disk.
        struct sigaction ignore {}, previous {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &previous);
        rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &small);
        std::string why;
        try {
            auto pdf = makePdfDevice(path, 0);
            for (int i = 0; i < 20; ++i) pdf->outputPage(p.image());
            pdf->finish();
        } catch (const DeviceError& e) {
            why = e.what();
        }
        setrlimit(RLIMIT_FSIZE, &old);
        sigaction(SIGXFSZ, &previous, nullptr);
        EXPECT_NE(why.find(path), std::string::npos) << why;
    }
    EXPECT_EQ(testing_support::readFile(path), "earlier report");
    EXPECT_EQ(entries(), 1);

    {
        auto pdf = makePdfDevice(path, 0);
        pdf->outputPage(p.image());
        pdf->finish();
    }
    EXPECT_EQ(testing_support::readFile(path).substr(0, 5), "%PDF-");
    EXPECT_EQ(entries(), 1);
}

TEST(ReportPreview, PagesZoomAndPrintRange) {
    PreviewDocument doc;
    int changes = 0;
    doc.changed = [&] { ++changes; };
    doc.startDocument();
    Page p(parseTemplate(kSmall));
    p.setItemText("Label1", "1");
    p.drawLayer("レイヤ1", 0, 0);
    doc.renderPage(p.image());
    doc.newPage();
    doc.renderPage(p.image());
    EXPECT_EQ(doc.pageCount(), 2);
    doc.setPreviewPage(9);
    EXPECT_EQ(doc.previewPage(), 2);
    doc.setZoom(5);
    EXPECT_EQ(doc.zoom(), PreviewDocument::kMinZoom);
    doc.setZoomMode(7);
    EXPECT_EQ(doc.zoomMode(), PreviewDocument::ZoomWholePage);
    EXPECT_GT(changes, 4);

    TempDir dir;
    doc.printRange(2, 2, 3, [&] { return makePdfDevice(dir.file("copies.pdf"), 0); });
    EXPECT_NE(testing_support::readFile(dir.file("copies.pdf")).find("/Count 3"), std::string::npos);
    doc.startDocument();  // a new document drops the old pages
    EXPECT_EQ(doc.pageCount(), 1);
}

// The pages keep every command as it was drawn, in order, whatever the pages share: the same form
// filled alike and otherwise, a page drawn over, read back in any order and many more than are
// kept drawn out at a time, and printed.
TEST(ReportPreview, PagesComeBackAsTheyWereDrawn) {
    PreviewDocument doc;
    doc.startDocument();
    std::vector<PageImage> drawn;
    for (int i = 0; i < 30; ++i) {
        if (i > 0) doc.newPage();
        Page p(parseTemplate(kSmall));
        p.setItemText("Label1", i % 3 == 0 ? std::string("同じ") : "頁" + std::to_string(i));
        p.drawLayer("レイヤ1", 0, 0);
        PageImage image = p.image();
        image.setup.offsetX = i % 2;
        // Alike in place on every fourth page, apart in their pens.
        if (i % 4 == 0) image.commands.push_back(RectCmd{100, 200, 300, 400, Pen{PenSolid, 30 + i, 0}, false, 0});
        doc.renderPage(image);
        if (i == 7) {
            // Drawn over: the second drawing's commands follow the first's; its set-up stays.
            PageImage over = image;
            over.setup.offsetX = 99;
            over.commands.push_back(LineCmd{0, 0, 1000, 1000, Pen{}, 1});
            doc.renderPage(over);
            image.commands.insert(image.commands.end(), over.commands.begin(), over.commands.end());
        }
        drawn.push_back(image);
    }
    ASSERT_EQ(doc.pageCount(), 30);
    for (int n : {1, 30, 2, 8, 3, 17, 29, 8, 4, 5, 6, 7, 9, 10, 11, 12, 1, 8}) {
        const PageImage& page = doc.page(n);
        EXPECT_TRUE(page.commands == drawn[n - 1].commands) << "page " << n;
        EXPECT_EQ(page.setup.offsetX, drawn[n - 1].setup.offsetX) << "page " << n;
    }
    EXPECT_THROW(doc.page(31), std::out_of_range);
    EXPECT_THROW(doc.page(0), std::out_of_range);

    struct Keeper : Device {
        std::vector<PageImage>& pages;
        explicit Keeper(std::vector<PageImage>& p) : pages(p) {}
        void outputPage(const PageImage& page) override { pages.push_back(page); }
        void finish() override {}
        int pageCount() const override { return int(pages.size()); }
    };
    std::vector<PageImage> printed;
    doc.printRange(1, 30, 1, [&] { return std::make_unique<Keeper>(printed); });
    ASSERT_EQ(printed.size(), drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_TRUE(printed[i].commands == drawn[i].commands) << "printed " << i + 1;
}

TEST(ReportFonts, WindowsJapaneseFontsMapToIpa) {
    EXPECT_EQ(fontFamilyFor("ＭＳ 明朝"), "IPAMincho");
    EXPECT_EQ(fontFamilyFor("ＭＳ ゴシック"), "IPAGothic");
    EXPECT_EQ(fontFamilyFor("ＭＳ Ｐゴシック"), "IPAPGothic");
    EXPECT_EQ(fontFamilyFor("DejaVu Sans"), "DejaVu Sans");
}

#include "platform/report/preview_surface.h"

TEST(ReportPreview, SurfacePaintsTheShownPageAndFollowsTheDocument) {
    auto shared = std::make_shared<PreviewDocument>();
    PreviewDocument& doc = *shared;
    doc.startDocument();
    Page p(parseTemplate(kSmall));
    p.setItemText("Label1", "■■■■■■■■");
    p.drawLayer("レイヤ1", 0, 0);
    doc.renderPage(p.image());
    doc.setZoomMode(PreviewDocument::ZoomWholePage);
    PreviewSurface surface(shared);
    surface.resize(400, 560);
    const QImage shot = surface.grab().toImage();
    // Grey around a white page with the black item on it.
    EXPECT_EQ(QColor(shot.pixel(2, 2)), QColor(128, 128, 128));
    EXPECT_EQ(QColor(shot.pixel(200, 500)).red(), 255);
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) dark += qGray(shot.pixel(x, y)) < 60;
    EXPECT_GT(dark, 50);
    bool repainted = false;
    auto saved = doc.changed;
    doc.changed = [&] { repainted = true; saved(); };
    doc.setZoom(200);
    EXPECT_TRUE(repainted);
}
