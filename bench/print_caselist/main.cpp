// The transaction case list print: speed of a large run and pictures of its dialog.
//   bench_print_caselist time [cases]          cases ticked (10,000 unless given) printed on A4 to one
//                                              PDF (1,250 pages for 10,000), beside the raw loads of
//                                              the same cases into the card plus the bare rendering of
//                                              the same pages, in the same run
//   bench_print_caselist --picture <stem> [w h] the dialog at w x h (1366 x 768 unless given)
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cases/case_state.h"
#include "cases/store_cards.h"
#include "cases/transaction_cases.h"
#include "cases/transaction_databases.h"
#include "cases/ui/SO_T01_1.h"
#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "output/print_engine.h"
#include "output/print_settings.h"
#include "platform/dao/database.h"
#include "platform/forms/grid.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "print/caselist/SOU_JireiPrn2_form.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Measures the transaction case list print against the work it can't avoid, or takes a picture of
// its dialog. Both ways start with prepare, which builds a throwaway valuation folder and points
// the program's shared state at it. timings runs the dialog once as a preview to collect the
// finished pages and once into a PDF against the clock, then times loading the cases and redrawing
// the collected pages separately. pictures opens the same dialog in a real window and saves what
// it shows. Both delete the folder and leave the process without returning to main.
double ms(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// A valuation file with `cases` general transaction cases, every third one a leasehold.
void prepare(const fs::path& root, int cases) {
    // Deletes whatever is at root, so it must be handed a folder of its own; the callers pass one
    // under the temp folder with the process id in its name.
    fs::remove_all(root);
    fs::create_directories(root / "SOUZO" / "0001");
    fs::create_directories(root / "Cor_V8");
    for (const auto& e : fs::directory_iterator(fs::path(MEROVIN_SOURCE_DIR) / "data" / "Cor_V8"))
        fs::copy_file(e.path(), root / "Cor_V8" / e.path().filename(), fs::copy_options::overwrite_existing);
    // The shared state is reset before the folders and the open file are set below; the later
    // calls rely on those values, so keep this order.
    core::resetContext();
    core::resetFileSettings();
    cases::resetCaseState();
    core::folders().ProgramFolder = root.string();
    core::folders().ValuationRootFolder = (root / "SOUZO").string();
    core::openFile().CurrentFileNumber = 1;
    const fs::path folder = root / "SOUZO" / "0001";
    core::openFile().CurrentFileFolder = folder.string();
    const std::string t01 = (folder / "SO_T01.MDB").string();
    Sou_jirei::CreateT01Database(t01);
    dao::Database db = dao::Database::open(t01);
    // One transaction holds all the inserts. A case takes 15 rows, so 10,000 cases make 150,000,
    // and committing them one by one would make the preparation very slow.
    db.execute("BEGIN");
    for (int c = 1; c <= cases; ++c) {
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 土地区分, 所在, 取引年号, 取引年, 取引月, 取引日, "
                   "土地単価, 土地規模, 種別) VALUES ('取引', ?, '事例', ?, ?, '千代田区一番町', '令和', 6, 3, 15, ?, 165.3, "
                   "'住宅地（標準）')",
                   {double(c), double(c), double(c % 3 == 0 ? 2 : 1), 100000.0 + c});
        // The pairs are value number and value; the number is the key under which the row is
        // stored for the card page SO_T01_1. Every case gets the same set, so cases differ just in
        // number, land division and unit price.
        const std::pair<int, double> numbers[] = {{13, 6}, {30, 100}, {31, 102.5}, {32, 95}, {33, 101}, {42, 0.25}, {73, 1300000}};
        for (const auto& [k, v] : numbers)
            db.execute("INSERT INTO 実数テーブル VALUES ('取引', ?, 'SO_T01_1', ?, ?)", {double(c), double(k), v});
        const std::pair<int, std::string> texts[] = {{59, "千代田区"}, {94, "一番町"}, {96, "一番町1-1"}, {60, "鑑定太郎"},
                                                     {61, "更地"}, {63, "北"}, {11, "事情なし"}};
        for (const auto& [k, v] : texts)
            db.execute("INSERT INTO 文字テーブル VALUES ('取引', ?, 'SO_T01_1', ?, ?)", {double(c), double(k), v});
    }
    db.execute("COMMIT");
}

int timings(int argc, char** argv, int count) {
    QApplication app(argc, argv);
    const fs::path root = fs::temp_directory_path() / ("bench_print_caselist_" + std::to_string(::getpid()));
    prepare(root, count);
    forms::HeadlessUi ui;
    SO_T01_1& userCard = ui.load<SO_T01_1>();
    // Stands in for the list screen the dialog is opened from: a tick in column 1, then the name
    // and number of the case. Row 7 holds 1, 取引 and 7, the key prepare stored case 7 under.
    forms::Form list("KAN_JireiIchiran");
    forms::Grid grid(list, "vaSpread1");
    grid.setMaxCols(6);
    grid.setMaxRows(count);
    for (int r = 1; r <= count; ++r) {
        grid.SetText(1, r, "1");
        grid.SetText(2, r, "取引");
        grid.SetText(3, r, std::to_string(r));
    }
    // Each run goes through a dialog of its own, from Load to Unload, and that whole life is
    // inside the measured time. The grid is handed over before Disp, and the paper and mode are
    // chosen before PRN_MAIN starts the print.
    auto run = [&](int mode) {
        print::SOU_JireiPrn2 d;
        d.Load();
        d.setCaseList(&grid);
        d.Disp(list, "取引事例(一般の標準地)", "", true, "", 0, "", false);
        d.SSOptPaperSize[0].setValue(true);
        d.PrintMode = mode;
        d.PRN_MAIN();
        d.Unload();
    };
    // The pages as the run fills them (a preview run, not timed), to render them bare below.
    std::vector<report::PageImage> pages;
    // Must be set before the preview run. The pages are copied into the vector, so they can be
    // used after the preview is gone; page numbers start at 1.
    MduPrint_V7::SetPreviewWindow([&](report::PreviewDocument& pv, int) {
        for (int p = 1; p <= pv.pageCount(); ++p) pages.push_back(pv.page(p));
    });
    run(1);

    MduPrint_V7::printGlobals().PdfOutputPath = (root / "list.pdf").string();
    // The answer is laid down beforehand, since the run asks whether to go on after the PDF is
    // written and nobody is there to reply.
    ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
    auto t0 = Clock::now();
    run(2);
    const double listRun = ms(t0);

    // Raw loads: the same cases through the same loader into a hidden card.
    t0 = Clock::now();
    {
        // The block ends before the clock is read, so whatever cardRun does when it is destroyed
        // counts as part of the loads.
        cases::CardRun cardRun;
        cases::caseState().BackgroundLoadT01 = 1;
        for (int c = 1; c <= count; ++c) cases::LoadTransactionCase(1, "取引", c, "", false);
    }
    const double loads = ms(t0);

    // Bare rendering: the same pages' drawing (template frame and rows) replayed into a PDF.
    MduPrint_V7::printGlobals().PdfOutputPath = (root / "bare.pdf").string();
    t0 = Clock::now();
    for (const auto& img : pages) {
        // The template page is opened afresh for each collected page, and the recorded commands
        // are replayed on it in their order.
        MduPrint_V7::Page p;
        long bx = 0, by = 0;
        MduPrint_V7::OpenTemplatePage(p, MduPrint_V7::TemplatePath("MST_T1_7.crf"), 2, bx, by, 0, 0, true, true, "", 0, 0);
        for (const auto& cmd : img.commands) {
            if (const auto* t = std::get_if<report::TextCmd>(&cmd)) {
                // Font and alignment travel with each text command, so they are set again before
                // every text.
                p->setFont(t->font);
                p->setTextAlign(t->align);
                p->drawText(t->x, t->y, t->w, t->h, t->text);
            } else if (const auto* l = std::get_if<report::LineCmd>(&cmd)) {
                p->drawLine(l->x1, l->y1, l->x2, l->y2);
            } else if (const auto* r = std::get_if<report::RectCmd>(&cmd)) {
                p->drawRect(r->x, r->y, r->w, r->h);
            }
        }
        MduPrint_V7::EndTemplatePage(p, 2);
    }
    MduPrint_V7::EndPrintJob(2, 1, 1);
    const double bare = ms(t0);
    std::printf("cases %d, pages %zu\n", count, pages.size());
    // A ratio of 1 means the print costs no more than its two parts: 1200 ms against 700 ms of
    // loads and 300 ms of rendering gives 1.20.
    std::printf("list print %9.1f ms   raw loads %9.1f ms + bare rendering %9.1f ms = %9.1f ms   ratio %.2f\n", listRun,
                loads, bare, loads + bare, listRun / (loads + bare));
    userCard.Unload();
    fs::remove_all(root);
    // _Exit neither flushes the output nor runs destructors, so the flush, the card's Unload and
    // the removal of the folder all have to come before it.
    std::fflush(stdout);
    std::_Exit(0);
}

int pictures(int argc, char** argv, const std::string& stem, int width, int height) {
    QApplication app(argc, argv);
    const fs::path root = fs::temp_directory_path() / ("bench_print_caselist_pic_" + std::to_string(::getpid()));
    prepare(root, 1);
    QMainWindow win;
    auto* mdi = new QMdiArea;
    win.setCentralWidget(mdi);
    win.resize(width, height);
    win.show();
    // The window system is installed before the dialog is made, so that the dialog has a real
    // window in the MDI area to take a picture of.
    auto& qtUi = forms::qt::installQtUi(mdi);
    forms::Form caller("KAN_JireiIchiran");
    print::SOU_JireiPrn2 d;
    d.Load();
    d.Disp(caller, "取引事例(一般の標準地)", "", true, "", 0, "", false);
    d.Show(false);
    // No print is started; the caption and the meter, at 1 of 0 to 2, are set by hand to show the
    // dialog in mid-run.
    d.Text1.setCaption("ただ今、「取引－1」印刷中・・・");
    d.CSMeter1.setRange(0, 2);
    d.CSMeter1.setValue(1);
    // The wait gives the event loop time to lay out and paint the window. The captured locals stay
    // alive because app.exec runs within this function.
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
    // Width and height count only when both are given; a width alone leaves 1366 x 768. Any first
    // word other than --picture leads to the timing, with the number read from the second
    // argument.
    if (argc >= 3 && std::string(argv[1]) == "--picture")
        return pictures(argc, argv, argv[2], argc >= 5 ? std::atoi(argv[3]) : 1366, argc >= 5 ? std::atoi(argv[4]) : 768);
    return timings(argc, argv, argc >= 3 ? std::atoi(argv[2]) : 10000);
}
