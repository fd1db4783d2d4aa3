// bench_rental_card: the rental case card on the headless forms backend. 10,000 rental cases of one
// 管理名 are stored; the card's name search fills its side list (first screen and whole list), beside
// the same rows read with the raw SQLCipher C API; then the direct-method master adopts three cases
// and recalculates.
//
//   bench_rental_card [cases]                      timings
//   bench_rental_card --picture <stem> [w] [h]     the card's sections and worksheets on the Qt
//                                                  backend (1366 x 768 unless given)
//   bench_rental_card --print [cases]              the card print's list run into one PDF (circled
//                                                  card, own format and map with two drawings per case,
//                                                  300 cases unless given) beside the same pages filled
//                                                  with fixed values by the print engine alone
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "caselist/case_list.h"
#include "cases/case_state.h"
#include "cases/rental_cases.h"
#include "cases/store_cards.h"
#include "cases/ui/KAN_CHINTAI.h"
#include "cases/ui/Qv_SO_S01.h"
#include "cases/ui/Qv_SO_S01_H.h"
#include "cases/ui/Qv_SO_S05.h"
#include "cases/ui/Qv_SO_S05_P01.h"
#include "cases/ui/Qv_SO_S05_P02.h"
#include "cases/ui/SO_CHIN3Mst.h"
#include "cases/ui/rental_handover.h"
#include "core/base/context.h"
#include "platform/dao/database.h"
#include "platform/dao/security.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/qt/qt_ui.h"
#include "output/print_engine.h"
#include "output/print_settings.h"
#include "platform/forms/grid.h"
#include "platform/report/page.h"
#include "platform/report/template.h"
#include "store/aux_databases.h"

namespace fs = std::filesystem;

namespace {

class Stopwatch {
public:
    double seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

void prepareFolders(const fs::path& root) {
    auto& f = core::folders();
    f.ValuationRootFolder = root.string();
    f.ProgramFolder = (root / "program").string();
    f.RootFolder = f.ProgramFolder;
    f.MasterFolder = (root / "MST").string();
    f.CaseMasterFolder = (root / "MST_KAN").string();
    f.UnifiedCodeFolder = (root / "CODE").string();
    for (const char* d : {"0007", "program", "MST", "MST_KAN", "CODE"}) fs::create_directories(root / d);
    core::openFile().CurrentFileNumber = 7;
    core::openFile().PriceTimeYear = 2021;
}

// Cases "賃貸" 1..n with their main row and the values the list and the master read.
void storeCases(const std::string& path, int n) {
    Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, path);
    dao::Database db = dao::Database::open(path);
    db.beginTrans();
    auto main = db.openTable("賃貸事例１", "IDX1");
    auto values = db.openTable("賃貸事例２", "IDX1");
    for (int i = 1; i <= n; ++i) {
        main.AddNew();
        main["管理１"] = std::string("賃貸");
        main["管理２"] = double(i);
        main["事例番号"] = std::string("ｽｷｰﾑ");
        main["所在地番"] = "本町" + std::to_string(i);
        main["ビルアパート名"] = "ビル" + std::to_string(i);
        main["賃貸和暦"] = std::string("令和");
        main.Update();
        const std::pair<int, int> keys[] = {{1, 4}, {1, 10}, {1, 11}, {1, 12}, {1, 17}, {1, 18}, {1, 19}, {1, 20},
                                            {3, 0}, {3, 1},  {3, 2},  {3, 4},  {3, 5}};
        for (const auto& [page, index] : keys) {
            values.AddNew();
            values["管理１"] = std::string("賃貸");
            values["管理２"] = double(i);
            values["頁番号"] = double(page);
            values["値番号"] = double(index);
            values["値"] = page == 3 ? (index >= 2 ? 100.0 : 2000.0 + i % 100) : double(i % 50 + index);
            values.Update();
        }
    }
    db.commitTrans();
}

long rawRead(const std::string& path, const std::string& name) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) throw std::runtime_error("open");
    const std::string key = dao::rawKeySpec();
    char head[16] = {};
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        (void)!std::fread(head, 1, sizeof head, f);
        std::fclose(f);
    }
    if (std::string(head, 15) != "SQLite format 3") sqlite3_key(db, key.data(), int(key.size()));
    sqlite3_create_collation(db, "JAPANESE", SQLITE_UTF8, nullptr, [](void*, int na, const void* a, int nb, const void* b) {
        const int n = std::memcmp(a, b, static_cast<std::size_t>(std::min(na, nb)));
        return n != 0 ? n : na - nb;
    });
    long cells = 0;
    for (const char* sql : {"SELECT * FROM 賃貸事例１ WHERE 管理１ = ?1 ORDER BY 管理１, 管理２",
                            "SELECT * FROM 賃貸事例２ WHERE 管理１ = ?1", "SELECT * FROM 賃貸事例３ WHERE 管理１ = ?1"}) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_bind_text(s, 1, name.c_str(), int(name.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                if (sqlite3_column_type(s, c) == SQLITE_TEXT) (void)sqlite3_column_text(s, c);
                ++cells;
            }
        sqlite3_finalize(s);
    }
    sqlite3_close_v2(db);
    return cells;
}

int runTimings(int n) {
    const fs::path root = fs::temp_directory_path() / ("merovin-bench-rental-" + std::to_string(::getpid()));
    fs::create_directories(root);
    prepareFolders(root);
    const std::string path = (root / "0007" / "SO_S05.MDB").string();
    storeCases(path, n);
    forms::HeadlessUi ui;
    auto& card = ui.load<cases::ui::Qv_SO_S05>();
    card.Disp(nullptr, nullptr, 0);
    card.ImT_S05_1[0].setText("賃貸");
    double first = -1;
    Stopwatch search;
    caselist::listState().onFirstScreen = [&](int) {
        if (first < 0) first = search.seconds();
    };
    card.ImTxtKanriNo.setText("賃貸");
    card.ZpfSearchReDisp(false, "0");
    const double whole = search.seconds();
    caselist::listState().onFirstScreen = nullptr;
    const int rows = card.Spd.MaxRows();
    card.Spd.setMaxRows(0);
    Stopwatch raw;
    const long cells = rawRead(path, "賃貸");
    const double rawSeconds = raw.seconds();
    card.Unload();

    // The master adopts three cases and recalculates.
    auto& master = ui.load<Qv_SO_S01>();
    cases::caseState().CurrentCaseS01 = {};
    master.Disp(nullptr, 0, 0);
    const int runs = 50;
    Stopwatch adopt;
    for (int r = 0; r < runs; ++r) {
        for (int s = 0; s < 3; ++s) {
            cases::ui::rentalHandOver().S05KeyName = "賃貸";
            cases::ui::rentalHandOver().S05KeyNumber = 1 + (r * 3 + s) % n;
            master.SO_S05_GET(s);
        }
        master.CalcChokusetsuhou();
    }
    const double adoptSeconds = adopt.seconds() / runs;
    cases::caseState().CurrentCaseS01 = {};
    master.Unload();
    cases::releaseStoreCards();
    fs::remove_all(root);
    std::printf("%d rental cases of one name, %d listed (%ld cells read raw)\n", n, rows, cells);
    std::printf("name search: first screen          %8.1f ms\n", 1000 * first);
    std::printf("name search: whole list            %8.1f ms\n", 1000 * whole);
    std::printf("raw read of the same rows          %8.1f ms   (ratio %.2f)\n", 1000 * rawSeconds, whole / rawSeconds);
    std::printf("adopt three cases and recalculate  %8.2f ms   [%d runs]\n", 1000 * adoptSeconds, runs);
    return 0;
}

long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The list run of the card print over n ticked cases to one PDF; answers its seconds.
double printList(forms::HeadlessUi& ui, int n, const std::string& pdf) {
    struct ListStandIn : forms::Form {
        forms::Grid vaSpread1{*this, "vaSpread1"};
        ListStandIn() : Form("KAN_JireiIchiran", "事例一覧") { vaSpread1.setMaxCols(3); }
    } list;
    list.vaSpread1.setMaxRows(n);
    for (int r = 1; r <= n; ++r) {
        list.vaSpread1.SetText(1, r, "1");
        list.vaSpread1.SetText(2, r, "賃貸");
        list.vaSpread1.SetText(3, r, std::to_string(r));
    }
    (void)ui;
    cases::ui::Qv_SO_S05_P01 dlg;
    dlg.setCallerForm(&list);
    dlg.Load();
    dlg.SSCheck12.setValue(1);
    dlg.SSCheck3.setValue(1);
    dlg.SSOption1[0].setValue(true);
    dlg.SSOption1[2].setValue(true);
    dlg.SSOption3[0].setValue(true);
    dlg.SSOptPaperSize[0].setValue(true);
    dlg.PrintMode = 2;
    dlg.SilentPdf = true;
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    Stopwatch w;
    dlg.PRN_MAIN(false);
    const double seconds = w.seconds();
    if (dlg.pagesPrinted() != 3 * n) std::fprintf(stderr, "printed %d pages, not %d\n", dlg.pagesPrinted(), 3 * n);
    dlg.Unload();
    return seconds;
}

// The same pages by the engine alone: each template's text items filled with fixed values, the circles
// shown, the drawings placed, into one PDF.
double printBare(int n, const std::string& pdf, const std::string& image) {
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    MduPrint_V7::printGlobals().PrintPageCount = 0;
    const char* const crfs[] = {"QvCRD_S5_1_A4M_H31KO.crf", "QvCRD_S5_3_A4T_H31KO.crf", "QvCrd_S5_2_A4T_H27CO.crf"};
    Stopwatch w;
    for (int c = 0; c < n; ++c)
        for (const char* crf : crfs) {
            MduPrint_V7::Page page;
            long bx = 0, by = 0;
            MduPrint_V7::OpenTemplatePage(page, MduPrint_V7::TemplatePath(crf), 2, bx, by, 0, 0, true, true, "", 2, 0);
            MduPrint_V7::SetDefaultPageFont(page);
            for (int i = 0; i < page->itemCount(); ++i) {
                const auto& it = page->item(i);
                const std::string name = it.name;
                if (it.kind == report::ItemPicture) {
                    if (name == "位置図1" || name == "地形図JAREA") MduPrint_V7::CrObjects(page, name).fileName(image);
                } else if (it.kind == report::ItemText || it.kind == report::ItemMemo) {
                    MduPrint_V7::SetItemText(page, name, (i % 3) ? "" : "12,345");  // about as many items as a case fills
                } else if (i % 5 == 0) {
                    MduPrint_V7::CrObjects(page, name).Visible(true);
                }
            }
            for (const char* layer : {"レイヤ1", "方位", "図面記号", "図面記号2"})
                try {
                    MduPrint_V7::DrawLayer(page, layer, 0, 0, 0);
                } catch (const std::exception&) {
                }
            MduPrint_V7::EndTemplatePage(page, 2);
        }
    MduPrint_V7::EndPrintJob(2, 1, 1);
    return w.seconds();
}

int runPrint(int argc, char** argv, int n) {
    QApplication app(argc, argv);  // fonts for the PDF pages
    const fs::path root = fs::temp_directory_path() / ("merovin-bench-rental-print-" + std::to_string(::getpid()));
    fs::create_directories(root);
    prepareFolders(root);
    fs::copy(fs::path(MEROVIN_SOURCE_DIR) / "data" / "Cor_V8", root / "program" / "Cor_V8", fs::copy_options::recursive);
    storeCases((root / "0007" / "SO_S05.MDB").string(), n);
    // Two drawings a case, as the drawing window stores them.
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(QColor(60, 150, 90));
    const std::string map = (root / "0007" / "map-05.png").string(), topo = (root / "0007" / "topo.png").string();
    image.save(QString::fromStdString(map), "PNG");
    image.save(QString::fromStdString(topo), "PNG");
    SOU_SOUZO::CreateDrawingDatabase((root / "0007" / "SO_MAP.MDB").string());
    {
        auto db = dao::Database::open((root / "0007" / "SO_MAP.MDB").string());
        db.beginTrans();
        for (int i = 1; i <= n; ++i)
            db.execute("INSERT INTO 図形１ (事例区分, 管理番号, 管理番号１, 管理番号２, 位置図, 地形図) VALUES ('賃貸', '賃貸', " +
                       std::to_string(i) + ", 0, 'map-05.png', 'topo.png')");
        db.commitTrans();
    }
    forms::HeadlessUi ui;
    auto& card = cases::ui::rentalCardScreen();
    card.Load();
    const long before = peakKb();
    const int small = std::max(1, n / 3);
    const double smallRun = printList(ui, small, (root / "small.pdf").string());
    const long afterSmall = peakKb();
    const double listRun = printList(ui, n, (root / "list.pdf").string());
    const long afterList = peakKb();
    const double bare = printBare(n, (root / "bare.pdf").string(), map);
    const auto size = [](const fs::path& p) { return fs::exists(p) ? double(fs::file_size(p)) / 1e6 : 0.0; };
    std::printf("%d rental cases, 3 pages each (circled card, own format, map with two drawings), into one PDF\n", n);
    std::printf("list run of the card print (%4d pages) %8.1f ms   %6.1f MB\n", 3 * n, 1000 * listRun, size(root / "list.pdf"));
    std::printf("engine alone, fixed values  (%4d pages) %8.1f ms   %6.1f MB   (ratio %.2f)\n", 3 * n, 1000 * bare,
                size(root / "bare.pdf"), listRun / bare);
    std::printf("list run of %d cases                     %8.1f ms\n", small, 1000 * smallRun);
    std::printf("peak memory: before %ld KB, after %d cases %ld KB, after %d cases %ld KB\n", before, small, afterSmall, n,
                afterList);
    card.Unload();
    cases::releaseStoreCards();
    fs::remove_all(root);
    return 0;
}

int takePictures(int argc, char** argv, const std::string& stem, int width, int height) {
    QApplication app(argc, argv);
    forms::setProgramTitle("Merovin");
    const fs::path root = fs::temp_directory_path() / ("merovin-rental-picture-" + std::to_string(::getpid()));
    fs::create_directories(root);
    prepareFolders(root);
    storeCases((root / "0007" / "SO_S05.MDB").string(), 3);
    QMainWindow frame;
    auto* mdi = new QMdiArea(&frame);
    frame.setCentralWidget(mdi);
    frame.setWindowTitle("Merovin");
    frame.setGeometry(0, 0, width, height);
    auto& qtUi = forms::qt::installQtUi(mdi);
    frame.show();
    auto& card = cases::ui::rentalCardScreen();
    cases::caseState().CurrentCaseS05 = {"賃貸", 1};
    card.Disp(nullptr, nullptr, 0);
    card.ImN_S05_1[21].setValue(1200000);
    card.ImN_S05_1[23].setValue(600000);
    card.ImN_S05_1[15].setValue(5);
    card.ImN_S05_1[16].setValue(5);
    card.ImN_S05_1[17].setValue(100000);
    card.ImN_S05_1[10].setValue(50);
    card.ImN_S05_3[3].setValue(0.2);
    card.CalcS05Card();
    QApplication::processEvents();
    QWidget* w = qtUi.windowOf(card);
    if (w) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->showMaximized();
        else if (w->isWindow()) w->setGeometry(0, 0, width, height);
    }
    QApplication::processEvents();
    auto grab = [&](forms::Form& f, const std::string& file) {
        QWidget* shown = qtUi.windowOf(f);
        (shown ? shown->window()->grab() : frame.grab()).save(QString::fromStdString(file));
        std::printf("picture: %s\n", file.c_str());
    };
    int shot = 0;
    std::function<void()> next = [&] {
        if (shot == 3) {
            // The worksheets, each shown without a modal loop and grabbed.
            KAN_CHINTAI sheet;
            sheet.setCard(&card);
            core::openFile().CurrentSheetName = "Qv_SO_S05";
            sheet.Load();
            sheet.Show();
            sheet.onActivate();
            QApplication::processEvents();
            grab(sheet, stem + "_chintai.png");
            sheet.Unload();
            SO_CHIN3Mst table;
            table.Load();
            table.Show();
            QApplication::processEvents();
            grab(table, stem + "_chin3.png");
            table.Hide();
            table.Unload();
            // The print dialogs of the card and of the case list.
            cases::ui::Qv_SO_S05_P01 print;
            print.setCallerForm(&card);
            print.Load();
            print.Show();
            QApplication::processEvents();
            grab(print, stem + "_print.png");
            print.Hide();
            print.Unload();
            cases::ui::Qv_SO_S05_P02 listPrint;
            listPrint.Load();
            listPrint.Show();
            QApplication::processEvents();
            grab(listPrint, stem + "_listprint.png");
            listPrint.Hide();
            listPrint.Unload();
            static Qv_SO_S01 master;
            master.Load();
            cases::caseState().CurrentCaseS01 = {};
            master.Disp(nullptr, 0, 0);
            for (int s = 0; s < 3; ++s) {
                cases::ui::rentalHandOver().S05KeyName = "賃貸";
                cases::ui::rentalHandOver().S05KeyNumber = s + 1;
                master.SO_S05_GET(s);
            }
            master.ImN_S01_2[43].setValue(2500);
            master.ImN_S01_2[44].setValue(3);
            master.CalcChokusetsuhou();
            QApplication::processEvents();
            if (QWidget* mw = qtUi.windowOf(master)) {
                if (auto* sub = qobject_cast<QMdiSubWindow*>(mw->parentWidget())) sub->showMaximized();
                else if (mw->isWindow()) mw->setGeometry(0, 0, width, height);
            }
            master.ShowPane(1);
            QApplication::processEvents();
            QTimer::singleShot(300, [&] {
                grab(master, stem + "_pane1.png");
                {
                    Qv_SO_S01_H table2(master);
                    table2.Load();
                    table2.Show();
                    table2.onActivate();
                    if (QWidget* tw = qtUi.windowOf(table2)) tw->window()->resize(1300, 700);
                    QApplication::processEvents();
                    grab(table2, stem + "_difference.png");
                    table2.Hide();
                }
                cases::caseState().CurrentCaseS01 = {};
                cases::caseState().CurrentCaseS05 = {};
                fs::remove_all(root);
                std::_Exit(0);
            });
            return;
        }
        card.ShowSection(shot);
        QTimer::singleShot(300, [&] {
            grab(card, stem + "_" + std::to_string(shot) + ".png");
            ++shot;
            next();
        });
    };
    QTimer::singleShot(500, next);
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc > 2 && std::string(argv[1]) == "--picture")
            return takePictures(argc, argv, argv[2], argc > 3 ? std::atoi(argv[3]) : 1366, argc > 4 ? std::atoi(argv[4]) : 768);
        if (argc > 1 && std::string(argv[1]) == "--print") return runPrint(argc, argv, argc > 2 ? std::atoi(argv[2]) : 300);
        return runTimings(argc > 1 ? std::atoi(argv[1]) : 10000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_rental_card: %s\n", e.what());
        return 1;
    }
}
