// The case sheets: speed of a large run and pictures of the print dialog.
//   bench_print_cases time [lands]              lands x 5 cases (AS-1-1 with two drawings, AS-1-2 where
//                                               leasehold) to one PDF, beside the bare rendering of the
//                                               same pages from the same run
//   bench_print_cases --picture <stem> [w h]    the dialog at w x h (1366 x 768 unless given)
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "output/print_engine.h"
#include "output/print_settings.h"
#include "platform/dao/database.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/report/page.h"
#include "print/cases/SOU_JireiPrn_form.h"
#include "print/cases/case_sheets.h"
#include "store/aux_databases.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double ms(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// A valuation file with `cases` general transaction cases, every third one a leasehold, each with a
// location map and a topographic map.
void prepare(const fs::path& root, int cases) {
    fs::remove_all(root);
    fs::create_directories(root / "SOUZO" / "0001");
    fs::create_directories(root / "Cor_V8");
    for (const auto& e : fs::directory_iterator(fs::path(MEROVIN_SOURCE_DIR) / "data" / "Cor_V8"))
        fs::copy_file(e.path(), root / "Cor_V8" / e.path().filename(), fs::copy_options::overwrite_existing);
    core::resetContext();
    core::resetFileSettings();
    core::folders().ProgramFolder = root.string();
    core::folders().ValuationRootFolder = (root / "SOUZO").string();
    core::openFile().CurrentFileNumber = 1;
    const fs::path folder = root / "SOUZO" / "0001";
    core::openFile().CurrentFileFolder = folder.string();
    QImage map(600, 450, QImage::Format_RGB32);
    map.fill(Qt::white);
    map.save(QString::fromStdString((folder / "loc.png").string()), "PNG");
    map.save(QString::fromStdString((folder / "topo.png").string()), "PNG");
    const std::string t01 = (folder / "SO_T01.MDB").string();
    Sou_jirei::CreateT01Database(t01);
    SOU_SOUZO::CreateDrawingDatabase((folder / "SO_MAP.MDB").string());
    dao::Database db = dao::Database::open(t01);
    dao::Database maps = dao::Database::open((folder / "SO_MAP.MDB").string());
    db.execute("BEGIN");
    maps.execute("BEGIN");
    for (int c = 1; c <= cases; ++c) {
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 所在, 取引年号, 取引年, 取引月, 取引日, 土地単価) "
                   "VALUES ('取引', ?, ?, '千代田区一番町', '令和', 6, 3, 15, ?)",
                   {double(c), double(c % 3 == 0 ? 2 : 1), 100000.0 + c});
        const std::pair<int, double> numbers[] = {{5, 30000000}, {6, 25000000}, {8, 5000000}, {13, 6}, {21, 60}, {22, 200}};
        for (const auto& [k, v] : numbers)
            db.execute("INSERT INTO 実数テーブル VALUES ('取引', ?, 'SO_T01_1', ?, ?)", {double(c), double(k), v});
        const std::pair<int, std::string> texts[] = {{3, "住宅地（標準）"}, {7, "住宅"}, {9, "借地権単独"}, {11, "事情なし"},
                                                     {16, "市道"}, {46, "市街化"}, {47, "１住居"}, {53, "整形地"},
                                                     {54, "角地"}, {22, "ＪＲ山手"}, {23, "東京"}};
        for (const auto& [k, v] : texts)
            db.execute("INSERT INTO 文字テーブル VALUES ('取引', ?, 'SO_T01_1', ?, ?)", {double(c), double(k), v});
        for (int k = 2; k <= 25; ++k)
            db.execute("INSERT INTO 実数テーブル VALUES ('取引', ?, 'SO_T01_2', ?, ?)", {double(c), double(k), 1000.0 * k});
        maps.execute("INSERT INTO 図形１ (事例区分, 管理番号, 管理番号１, 管理番号２, 位置図, 地形図) "
                     "VALUES ('取引事例(一般の標準地)', '取引', ?, 0, 'loc.png', 'topo.png')",
                     {double(c)});
    }
    db.execute("COMMIT");
    maps.execute("COMMIT");
}

struct Captured {
    std::string templatePath;
    std::vector<report::Item> items;
    std::vector<report::DrawCmd> commands;
};

int timings(int argc, char** argv, int lands) {
    QApplication app(argc, argv);
    const fs::path root = fs::temp_directory_path() / ("bench_print_cases_" + std::to_string(::getpid()));
    const int cases = lands * 5;
    prepare(root, cases);
    std::vector<Captured> filled;
    SO_JRI_PRN::SetSheetPageObserver([&](report::Page& p) {
        Captured c{p.templ().path, {}, p.commands()};
        for (int i = 0; i < p.itemCount(); ++i) c.items.push_back(p.item(i));
        filled.push_back(std::move(c));
    });
    MduPrint_V7::printGlobals().PdfOutputPath = (root / "sheets.pdf").string();
    MduPrint_V7::printGlobals().PrintPageCount = 0;
    auto t0 = Clock::now();
    for (int c = 1; c <= cases; ++c) {
        SO_JRI_PRN::PrintAS11(nullptr, "取引", c, "住宅地-1", "ａ", 2, 1, 0, 0, true, 0);
        if (c % 3 == 0) SO_JRI_PRN::PrintAS12(nullptr, "取引", c, "住宅地-1", "ａ", 2, 0, true, 0);
    }
    MduPrint_V7::EndPrintJob(2, 1, 1);
    const double run = ms(t0);
    SO_JRI_PRN::SetSheetPageObserver(nullptr);

    // The same pages with the same items and drawing, without the database.
    MduPrint_V7::printGlobals().PdfOutputPath = (root / "bare.pdf").string();
    t0 = Clock::now();
    for (const auto& c : filled) {
        MduPrint_V7::Page p;
        long bx = 0, by = 0;
        MduPrint_V7::OpenTemplatePage(p, c.templatePath, 2, bx, by, 0, 0, true, true, "", 0, 0);
        for (int i = 0; i < p->itemCount() && i < int(c.items.size()); ++i) p->item(i) = c.items[i];
        for (const auto& cmd : c.commands) {
            if (const auto* t = std::get_if<report::TextCmd>(&cmd)) {
                p->setFont(t->font);
                p->setTextAlign(t->align);
                p->drawText(t->x, t->y, t->w, t->h, t->text);
            } else if (const auto* l = std::get_if<report::LineCmd>(&cmd)) {
                p->drawLine(l->x1, l->y1, l->x2, l->y2);
            } else if (const auto* r = std::get_if<report::RectCmd>(&cmd)) {
                p->drawRect(r->x, r->y, r->w, r->h);
            }
        }
        MduPrint_V7::DrawLayer(p, "レイヤ1", 0, 0, 0);
        MduPrint_V7::EndTemplatePage(p, 2);
    }
    MduPrint_V7::EndPrintJob(2, 1, 1);
    const double bare = ms(t0);
    std::printf("lands %d, cases %d, pages %zu\n", lands, cases, filled.size());
    std::printf("sheets   %9.1f ms   bare rendering %9.1f ms   ratio %.2f\n", run, bare, run / bare);
    fs::remove_all(root);
    std::fflush(stdout);
    std::_Exit(0);
}

int pictures(int argc, char** argv, const std::string& stem, int width, int height) {
    QApplication app(argc, argv);
    const fs::path root = fs::temp_directory_path() / ("bench_print_cases_pic_" + std::to_string(::getpid()));
    prepare(root, 1);
    QMainWindow win;
    auto* mdi = new QMdiArea;
    win.setCentralWidget(mdi);
    win.resize(width, height);
    win.show();
    auto& qtUi = forms::qt::installQtUi(mdi);
    forms::Form caller("SO_T01_1");
    print::SOU_JireiPrn d;
    d.Load();
    d.Disp(caller, "取引事例(一般の標準地)", (root / "SOUZO" / "0001" / "SO_T01.MDB").string(), false, "取引", 1,
           "借地権等", false);
    d.Show(false);
    d.Text1.setCaption("ただ今、「取引－     1」取引事例(一般の標準地) 印刷中・・・");
    d.CSMeter1.setRange(0, 2);
    d.CSMeter1.setValue(1);
    QTimer::singleShot(800, [&] {
        QWidget* w = qtUi.windowOf(d);
        (w ? w->window()->grab() : win.grab()).save(QString::fromStdString(stem + ".png"));
        std::printf("picture: %s.png\n", stem.c_str());
        app.quit();
    });
    app.exec();
    fs::remove_all(root);
    std::fflush(stdout);
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--picture")
        return pictures(argc, argv, argv[2], argc >= 5 ? std::atoi(argv[3]) : 1366, argc >= 5 ? std::atoi(argv[4]) : 768);
    return timings(argc, argv, argc >= 3 ? std::atoi(argv[2]) : 300);
}
