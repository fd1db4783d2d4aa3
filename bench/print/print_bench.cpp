// A 300-page document of the cover-letter template to one PDF through the print engine, beside
// QPainter drawing the same texts and lines straight into a PDF. Usage:
//   bench_print <program folder with Cor_V8> [output folder] [pages] [rounds]
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <map>
#include <vector>
#include <string>

#include "core/base/context.h"
#include "output/print_engine.h"
#include "platform/report/page.h"
#include "platform/report/template.h"

namespace {

// Prints the same pages by two routes, the report engine and plain QPainter, and compares the time
// and the size of the two PDFs. The wording, places and sizes come from pageTexts, kTitle and
// kTicks, which both routes read, so a change there reaches both sides. On the engine side fill
// puts them on a page opened from the template; on the other drawDirect first draws the template's
// own shapes, then the same texts and ticks. main lets both routes run briefly without counting
// them, then alternates them round by round and reports medians.
double seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The texts of page n as the cover letter draws them: its title item and, beside it, texts set in
// boxes at their places in their sizes (x, y, width, font size, alignment 1 left, 3 right, 4 spread).
struct Placed {
    // Units are hundredths of a millimetre, as the 2540 to the inch in drawDirect shows: x 4000
    // lies 40 mm from the left edge.
    long x, y, w;
    int size, align;
    std::string text;
};
std::vector<Placed> pageTexts(int n) {
    // The number is the one text that changes with n: page 1 gets 第1001号. The list is built anew
    // for each page, inside the timed part of both routes.
    std::vector<Placed> t = {
        {4000, 7000, 8000, 400, 1, "東京国税局課税第一部"},
        {4000, 7500, 8000, 400, 1, "資産評価官"},
        {14300, 6800, 1000, 360, 1, "令和"},
        {15300, 6800, 600, 360, 3, "８"},
        {16600, 6800, 600, 360, 3, "12"},
        {17800, 6800, 600, 360, 3, "16"},
        {3900, 10150, 2500, 353, 4, "鑑定評価員番号"},
        {6700, 10200, 5000, 360, 1, "第" + std::to_string(1000 + n) + "号"},
        {6700, 12100, 5000, 360, 1, "山田　太郎"},
        {13900, 9800, 6000, 350, 1, "山田不動産鑑定事務所"},
        {13900, 10500, 6000, 350, 1, "東京都千代田区霞が関３－１－１"},
        {13900, 12100, 6000, 350, 1, "03-1234-5678"},
        {5200, 14300, 5000, 360, 1, "令和"},
        {5900, 14300, 500, 360, 3, "９"},
        {6900, 19200, 5500, 350, 1, "宅地造成費の算定資料一式"},
        {6900, 19700, 5500, 350, 1, "標準地位置図（縮尺１／１０，０００）"},
        {6900, 20200, 5500, 350, 1, "現地写真"},
    };
    // Two rows of four figures: the first four go to y 23700, the last four below them at y 25700.
    // For k = 1 that puts "3" above "9" at x 8000.
    const char* counts[] = {"12", "3", "1", "16", "48", "9", "2", "59"};
    for (int k = 0; k < 4; ++k) {
        t.push_back({4000 + 4000L * k, 23700, 2000, 500, 3, counts[k]});
        t.push_back({4000 + 4000L * k, 25700, 2000, 500, 3, counts[4 + k]});
    }
    return t;
}
const char* const kTitle = "鑑定評価等送付書";
const long kTicks[] = {15300, 16300, 19300};  // the ticked lines of what is enclosed

void fill(MduPrint_V7::Page& page, int n) {
    using namespace MduPrint_V7;
    SetDefaultPageFont(page);
    SetItemText(page, "Label1", kTitle);
    for (const auto& t : pageTexts(n)) {
        SetPageFont(page, t.size, t.size);
        DrawTextInBox(page, t.x, t.y, t.w, 1, t.align, t.text);
    }
    SetPen(page, 0, 50, 0);
    for (long y : kTicks) {
        // Each tick is a short stroke down and a long one up: for y 15300 it runs from (4450,
        // 15300) to (4550, 15500) and on to (4950, 15200).
        DrawLine(page, 4450, y, 4550, y + 200);
        DrawLine(page, 4550, y + 200, 4950, y - 100);
    }
    DrawLayer(page, "レイヤ1", 0, 0, 0);
}

// The same page drawn by hand with QPainter: the template's lines, rectangles and texts in their
// pens and fonts, the title item and the same texts in their boxes, the ticks. Texts are
// placed by QPainter's own box alignment (spread captions centred), without measuring.
int qtAlign(report::Align a) {
    // Gives the horizontal flag alone; the callers add the vertical centring.
    switch (a) {
    case report::Align::Right: return Qt::AlignRight;
    case report::Align::Center:
    case report::Align::Spread: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

QFont fontOf(const std::string& name, int height, int width, bool bold) {
    QFont f(QString::fromStdString(report::fontFamilyFor(name.empty() ? "ＭＳ 明朝" : name)));
    // Qt refuses a pixel size of 0 or less, hence the floor of 1. The painter is scaled when the
    // font is used, so one pixel here means 0.01 mm on paper.
    f.setPixelSize(std::max(1, height));
    f.setBold(bold);
    if (width > 0 && width != height) f.setStretch(width * 100 / height);
    return f;
}

void drawDirect(QPainter& p, const report::Template& t, int n) {
    const double k = p.device()->logicalDpiX() / 2540.0;
    // One painter serves the whole document, so the scale is undone by restore at the end; without
    // it the second page would be scaled twice. At 600 dpi k is about 0.236, and x 4000 lands near
    // device pixel 945.
    p.save();
    p.scale(k, k);
    const auto penOf = [](const report::Pen& pen) {
        QPen q(Qt::black);
        // The width goes through the painter's scale like the coordinates, so 50 means half a
        // millimetre.
        q.setWidthF(pen.width);
        q.setStyle(pen.style == report::PenDash ? Qt::DashLine : pen.style == report::PenDot ? Qt::DotLine : Qt::SolidLine);
        return q;
    };
    for (const auto& layer : t.layers) {
        // The same layer that fill asks the engine to draw by name; a template with this layer
        // renamed would lose its lines here.
        if (!layer.visible || layer.name != "レイヤ1") continue;
        for (const auto& s : layer.shapes) {
            const QRectF box(s.x1, s.y1, s.x2 - s.x1, s.y2 - s.y1);
            if (s.kind == report::Shape::Line) {
                p.setPen(penOf(s.pen));
                p.drawLine(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2));
            } else if (s.kind == report::Shape::Rect) {
                p.setPen(penOf(s.pen));
                p.drawRect(box);
            } else if (s.kind == report::Shape::Text) {
                p.setFont(fontOf(s.font.name, s.font.height, s.font.width, s.font.bold));
                p.drawText(box, Qt::AlignVCenter | qtAlign(s.align), QString::fromStdString(s.text));
            }
        }
    }
    for (const auto& it : t.items) {
        // fill gives a text to this item alone, so the other items are passed over here.
        if (it.name != "Label1") continue;
        p.setFont(fontOf(it.fontName, it.fontHeight, it.glyphWidth, it.bold));
        p.drawText(QRectF(it.x, it.y, it.width, it.height), Qt::AlignVCenter | qtAlign(it.align), kTitle);
    }
    // The box is as high as the font size, so the vertical centring keeps the text at about its y.
    for (const auto& s : pageTexts(n)) {
        p.setFont(fontOf("", s.size, 0, false));
        const int align = s.align == 3 ? Qt::AlignRight : s.align == 4 ? Qt::AlignHCenter : Qt::AlignLeft;
        p.drawText(QRectF(s.x, s.y, s.w, s.size), Qt::AlignVCenter | align, QString::fromStdString(s.text));
    }
    QPen mark(Qt::black);
    mark.setWidthF(50);
    p.setPen(mark);
    for (long y : kTicks) {
        p.drawLine(QPointF(4450, y), QPointF(4550, y + 200));
        p.drawLine(QPointF(4550, y + 200), QPointF(4950, y - 100));
    }
    p.restore();
}

double runEngine(const std::string& pdf, int pages) {
    // The print globals outlive a run, so the path and the page count are set again each time;
    // otherwise a round would start with what the last one left.
    auto& g = MduPrint_V7::printGlobals();
    g.PdfOutputPath = pdf;
    g.PrintPageCount = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int n = 1; n <= pages; ++n) {
        MduPrint_V7::Page page;
        long bx = 0, by = 0;
        MduPrint_V7::OpenTemplatePage(page, MduPrint_V7::TemplatePath("OPT-01.crf"), 2, bx, by, 0, 0, true, true, "", 0, 0);
        fill(page, n);
        MduPrint_V7::EndTemplatePage(page, 2);
    }
    // The job is closed before the clock is read, so the time covers finishing the output as well
    // as drawing the pages.
    MduPrint_V7::EndPrintJob(2, 1, 1);
    return seconds(t0);
}

double runDirect(const std::string& pdf, int pages) {
    // The template is loaded once and before the clock starts, while the engine route opens its
    // template page inside the timed loop. The ratio includes that difference.
    const auto tpl = report::loadTemplate(MduPrint_V7::TemplatePath("OPT-01.crf"));
    const auto t0 = std::chrono::steady_clock::now();
    QPdfWriter w(QString::fromStdString(pdf));
    // The painter reports this resolution as its logical dpi, from which drawDirect takes its
    // scale, so another value changes precision but not the layout.
    w.setResolution(600);
    // Without margins the painter's origin is the corner of the paper, which the template's
    // coordinates count from.
    w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter p(&w);
    for (int n = 1; n <= pages; ++n) {
        // The writer starts with a first page open; a call for n = 1 too would leave a blank sheet
        // in front.
        if (n > 1) w.newPage();
        drawDirect(p, *tpl, n);
    }
    // Ending the painter completes the PDF, so this has to come before the clock is read.
    p.end();
    return seconds(t0);
}

}  // namespace

// Both sides once untimed (fonts and the PDF writer load), then side by side, several rounds.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program folder> [output folder] [pages] [rounds]\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    core::folders().ProgramFolder = argv[1];
    const std::string out = argc > 2 ? argv[2] : std::filesystem::temp_directory_path().string();
    const int pages = argc > 3 ? std::atoi(argv[3]) : 300;
    // At least one round is needed, as the median below reads an element of the list and an empty
    // one has none.
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;
    const std::string enginePdf = out + "/bench_engine.pdf", directPdf = out + "/bench_direct.pdf";
    runEngine(enginePdf, 3);
    runDirect(directPdf, 3);
    std::vector<double> engine, direct, ratio;
    for (int r = 0; r < rounds; ++r) {
        engine.push_back(runEngine(enginePdf, pages));
        direct.push_back(runDirect(directPdf, pages));
        // Dividing within a round pairs two runs made close together, so a slow spell of the
        // machine that hits both mostly cancels out. The median of these ratios need not equal the
        // ratio of the two medians.
        ratio.push_back(engine.back() / direct.back());
        std::printf("round %d  engine %.3f s  direct %.3f s  ratio %.2f\n", r + 1, engine.back(), direct.back(), ratio.back());
    }
    // Sorts a copy, so the lists keep their round order. With an even count it takes the upper of
    // the two middle values: 1, 2, 3, 4 gives 3.
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    // Both sizes are of the files on disk after the last round; file_size throws if one is
    // missing.
    auto size = [&](const std::string& f) { return std::filesystem::file_size(f) / 1024.0; };
    std::printf("pages %d, median of %d rounds\nengine  %.3f s  (%.2f ms/page)  %.0f KiB\ndirect  %.3f s  (%.2f ms/page)  %.0f KiB\n"
                "ratio   %.2f\n",
                pages, rounds, median(engine), median(engine) * 1000 / pages, size(enginePdf), median(direct),
                median(direct) * 1000 / pages, size(directPdf), median(ratio));
    return 0;
}
