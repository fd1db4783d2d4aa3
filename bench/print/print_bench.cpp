// A 300-page document of the cover-letter template to one PDF through the print engine, beside
// QPainter drawing the same texts and lines straight into a PDF. Usage:
//   bench_print <program folder with Cor_V8> [output folder] [pages]
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/base/context.h"
#include "output/print_engine.h"
#include "platform/report/page.h"
#include "platform/report/template.h"

namespace {

double seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void fill(MduPrint_V7::Page& page, int n) {
    using namespace MduPrint_V7;
    SetDefaultPageFont(page);
    SetItemText(page, "Label1", "鑑定評価等送付書");
    SetItemText(page, "Label2", "令和８年１２月１６日");
    SetItemText(page, "Label3", "東京国税局課税第一部");
    SetItemText(page, "Label4", "資産評価官");
    SetItemText(page, "Label6", "（令和９年分）の鑑定評価書等を次のとおり提出します。");
    SetItemText(page, "Label8", "第" + std::to_string(1000 + n) + "号");
    SetItemText(page, "Label9", "山田　太郎");
    SetItemText(page, "Label10", "山田不動産鑑定事務所");
    SetItemText(page, "Label11", "東京都千代田区霞が関３－１－１");
    SetItemText(page, "Label12", "03-1234-5678");
    SetItemText(page, "Label13", "（下記のとおり）");
    SetItemText(page, "Label14", "宅地造成費の算定資料一式\n標準地位置図（縮尺１／１０，０００）\n現地写真");
    SetItemText(page, "Label15", "備考：提出書類の一部は電子データ（ＰＤＦ）でも送付します。");
    SetItemText(page, "Label17", "- " + std::to_string(n) + " -");
    const char* counts[] = {"12", "3", "1", "16", "48", "9", "2", "59"};
    for (int i = 0; i < 8; ++i) SetItemText(page, "Num" + std::to_string(3 + i), counts[i]);
    DrawCheckMark(page, "Chk0");
    DrawCheckMark(page, "Chk1");
    DrawCheckMark(page, "Chk4");
    SetPen(page, 1, 10, 0);
    DrawRectangle(page, 12500, 10000, 19000, 10500);
    DrawTextInBox(page, 12600, 10100, 6300, 1, 3, "受付番号　　　　　");
    DrawLayer(page, "レイヤ1", 0, 0, 0);
}

// The same drawing made by hand with QPainter: the template's lines, rectangles and texts.
void drawDirect(QPainter& p, const report::Template& t, int n) {
    const double k = p.device()->logicalDpiX() / 2540.0;
    p.save();
    p.scale(k, k);
    QFont mincho("IPAMincho");
    mincho.setPixelSize(300);
    for (const auto& layer : t.layers) {
        if (!layer.visible) continue;
        for (const auto& s : layer.shapes) {
            QPen pen(Qt::black);
            pen.setWidthF(s.pen.width);
            p.setPen(pen);
            if (s.kind == report::Shape::Line) p.drawLine(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2));
            else if (s.kind == report::Shape::Rect) p.drawRect(QRectF(s.x1, s.y1, s.x2 - s.x1, s.y2 - s.y1));
            else if (s.kind == report::Shape::Text) {
                p.setFont(mincho);
                p.drawText(QRectF(s.x1, s.y1, s.x2 - s.x1, s.y2 - s.y1), Qt::AlignVCenter, QString::fromStdString(s.text));
            }
        }
        for (const auto& it : t.items) {
            if (it.kind == report::ItemPicture) continue;
            p.setFont(mincho);
            p.drawText(QRectF(it.x, it.y, it.width, it.height), Qt::AlignVCenter,
                       QString("項目") + QString::number(n));
        }
    }
    p.restore();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program folder> [output folder] [pages]\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    core::folders().ProgramFolder = argv[1];
    const std::string out = argc > 2 ? argv[2] : std::filesystem::temp_directory_path().string();
    const int pages = argc > 3 ? std::atoi(argv[3]) : 300;

    auto& g = MduPrint_V7::printGlobals();
    g.PdfOutputPath = out + "/bench_engine.pdf";
    g.PrintPageCount = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (int n = 1; n <= pages; ++n) {
        MduPrint_V7::Page page;
        long bx = 0, by = 0;
        MduPrint_V7::OpenTemplatePage(page, MduPrint_V7::TemplatePath("OPT-01.crf"), 2, bx, by, 0, 0, true, true, "", 0, 0);
        fill(page, n);
        MduPrint_V7::EndTemplatePage(page, 2);
    }
    MduPrint_V7::EndPrintJob(2, 1, 1);
    const double engine = seconds(t0);

    const auto tpl = report::loadTemplate(MduPrint_V7::TemplatePath("OPT-01.crf"));
    t0 = std::chrono::steady_clock::now();
    {
        QPdfWriter w(QString::fromStdString(out + "/bench_direct.pdf"));
        w.setResolution(600);
        w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter p(&w);
        for (int n = 1; n <= pages; ++n) {
            if (n > 1) w.newPage();
            drawDirect(p, *tpl, n);
        }
    }
    const double direct = seconds(t0);

    auto size = [&](const char* f) { return std::filesystem::file_size(out + "/" + f) / 1024.0; };
    std::printf("pages %d\nengine  %.3f s  (%.2f ms/page)  %.0f KiB\ndirect  %.3f s  (%.2f ms/page)  %.0f KiB\n", pages,
                engine, engine * 1000 / pages, size("bench_engine.pdf"), direct, direct * 1000 / pages,
                size("bench_direct.pdf"));
    return 0;
}
