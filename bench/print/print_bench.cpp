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

double seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The texts of page n, by item.
std::map<std::string, std::string> pageTexts(int n) {
    std::map<std::string, std::string> t = {
        {"Label1", "鑑定評価等送付書"},
        {"Label2", "令和８年１２月１６日"},
        {"Label3", "東京国税局課税第一部"},
        {"Label4", "資産評価官"},
        {"Label6", "（令和９年分）の鑑定評価書等を次のとおり提出します。"},
        {"Label8", "第" + std::to_string(1000 + n) + "号"},
        {"Label9", "山田　太郎"},
        {"Label10", "山田不動産鑑定事務所"},
        {"Label11", "東京都千代田区霞が関３－１－１"},
        {"Label12", "03-1234-5678"},
        {"Label13", "（下記のとおり）"},
        {"Label14", "宅地造成費の算定資料一式\n標準地位置図（縮尺１／１０，０００）\n現地写真"},
        {"Label15", "備考：提出書類の一部は電子データ（ＰＤＦ）でも送付します。"},
        {"Label17", "- " + std::to_string(n) + " -"},
    };
    const char* counts[] = {"12", "3", "1", "16", "48", "9", "2", "59"};
    for (int i = 0; i < 8; ++i) t["Num" + std::to_string(3 + i)] = counts[i];
    return t;
}
const char* const kChecked[] = {"Chk0", "Chk1", "Chk4"};

void fill(MduPrint_V7::Page& page, int n) {
    using namespace MduPrint_V7;
    SetDefaultPageFont(page);
    for (const auto& [item, text] : pageTexts(n)) SetItemText(page, item, text);
    for (const char* c : kChecked) DrawCheckMark(page, c);
    SetPen(page, 1, 10, 0);
    DrawRectangle(page, 12500, 10000, 19000, 10500);
    DrawTextInBox(page, 12600, 10100, 6300, 1, 3, "受付番号　　　　　");
    DrawLayer(page, "レイヤ1", 0, 0, 0);
}

// The same page drawn by hand with QPainter: the template's lines, rectangles and texts in their
// pens and fonts, the items with the same texts, the check marks and the receipt box. Texts are
// placed by QPainter's own box alignment (spread captions centred), without measuring.
int qtAlign(report::Align a) {
    switch (a) {
    case report::Align::Right: return Qt::AlignRight;
    case report::Align::Center:
    case report::Align::Spread: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

QFont fontOf(const std::string& name, int height, int width, bool bold) {
    QFont f(QString::fromStdString(report::fontFamilyFor(name.empty() ? "ＭＳ 明朝" : name)));
    f.setPixelSize(std::max(1, height));
    f.setBold(bold);
    if (width > 0 && width != height) f.setStretch(width * 100 / height);
    return f;
}

void drawDirect(QPainter& p, const report::Template& t, int n) {
    const double k = p.device()->logicalDpiX() / 2540.0;
    p.save();
    p.scale(k, k);
    const auto penOf = [](const report::Pen& pen) {
        QPen q(Qt::black);
        q.setWidthF(pen.width);
        q.setStyle(pen.style == report::PenDash ? Qt::DashLine : pen.style == report::PenDot ? Qt::DotLine : Qt::SolidLine);
        return q;
    };
    for (const auto& layer : t.layers) {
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
    const auto texts = pageTexts(n);
    for (const auto& it : t.items) {
        const auto text = texts.find(it.name);
        if (it.kind == report::ItemPicture || text == texts.end()) continue;
        p.setFont(fontOf(it.fontName, it.fontHeight, it.glyphWidth, it.bold));
        const int wrap = it.kind == report::ItemMemo ? int(Qt::TextWrapAnywhere) | Qt::AlignTop : Qt::AlignVCenter;
        p.drawText(QRectF(it.x, it.y, it.width, it.height), wrap | qtAlign(it.align), QString::fromStdString(text->second));
    }
    QPen mark(Qt::black);
    mark.setWidthF(50);
    p.setPen(mark);
    for (const char* c : kChecked) {
        for (const auto& it : t.items) {
            if (it.name != c) continue;
            p.drawLine(QPointF(it.x + 80, it.y + 80), QPointF(it.x + 110, it.y + 160));
            p.drawLine(QPointF(it.x + 110, it.y + 160), QPointF(it.x + 310, it.y - 40));
        }
    }
    QPen thin(Qt::black);
    thin.setWidthF(10);
    p.setPen(thin);
    p.drawRect(QRectF(12500, 10000, 6500, 500));
    p.setFont(fontOf("ＭＳ 明朝", 300, 0, false));
    p.drawText(QRectF(12600, 10100, 6300, 300), Qt::AlignVCenter, "受付番号　　　　　");
    p.restore();
}

double runEngine(const std::string& pdf, int pages) {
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
    MduPrint_V7::EndPrintJob(2, 1, 1);
    return seconds(t0);
}

double runDirect(const std::string& pdf, int pages) {
    const auto tpl = report::loadTemplate(MduPrint_V7::TemplatePath("OPT-01.crf"));
    const auto t0 = std::chrono::steady_clock::now();
    QPdfWriter w(QString::fromStdString(pdf));
    w.setResolution(600);
    w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter p(&w);
    for (int n = 1; n <= pages; ++n) {
        if (n > 1) w.newPage();
        drawDirect(p, *tpl, n);
    }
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
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;
    const std::string enginePdf = out + "/bench_engine.pdf", directPdf = out + "/bench_direct.pdf";
    runEngine(enginePdf, 3);
    runDirect(directPdf, 3);
    std::vector<double> engine, direct, ratio;
    for (int r = 0; r < rounds; ++r) {
        engine.push_back(runEngine(enginePdf, pages));
        direct.push_back(runDirect(directPdf, pages));
        ratio.push_back(engine.back() / direct.back());
        std::printf("round %d  engine %.3f s  direct %.3f s  ratio %.2f\n", r + 1, engine.back(), direct.back(), ratio.back());
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    auto size = [&](const std::string& f) { return std::filesystem::file_size(f) / 1024.0; };
    std::printf("pages %d, median of %d rounds\nengine  %.3f s  (%.2f ms/page)  %.0f KiB\ndirect  %.3f s  (%.2f ms/page)  %.0f KiB\n"
                "ratio   %.2f\n",
                pages, rounds, median(engine), median(engine) * 1000 / pages, size(enginePdf), median(direct),
                median(direct) * 1000 / pages, size(directPdf), median(ratio));
    return 0;
}
