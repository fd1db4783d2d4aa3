// bench_development_card: the development case card. One cost derivation on values and on the card
// (read the boxes and grids, derive, write back), measured over many runs; and pictures of the card's
// five sections on the Qt backend.
//
//   bench_development_card [runs]                      timings
//   bench_development_card --picture <stem> [w] [h]    the sections in a w x h window (1366 x 768
//                                                      unless given): <stem>_0.png .. _4.png
//   bench_development_card --print [cases]             a list run of the cases, three pages each, to
//                                                      PDF beside the same pages filled with fixed values
//                                                      by the engine alone
#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "cases/case_state.h"
#include "cases/development/Qv_SO_Z01.h"
#include "cases/development/Qv_SO_Z01_P01.h"
#include "cases/development_cases.h"
#include "output/print_engine.h"
#include "output/print_settings.h"
#include "platform/report/page.h"
#include "platform/report/template.h"
#include "cases/development/development_cost.h"
#include "cases/store_cards.h"
#include "core/base/context.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/qt/qt_ui.h"

namespace fs = std::filesystem;

namespace {

// Reads the steady clock, so a change of the system time during a run cannot distort the figure.
// The callers scale the seconds to milliseconds themselves.
double secondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// Sends the program's global folder settings to a scratch tree and creates its folders. The
// callers run it before the card is loaded, so that what the card stores lands in the tree they
// delete at the end.
void prepareFolders(const fs::path& root) {
    auto& f = core::folders();
    f.ValuationRootFolder = root.string();
    f.ProgramFolder = (root / "program").string();
    f.RootFolder = f.ProgramFolder;
    f.MasterFolder = (root / "MST").string();
    f.CaseMasterFolder = (root / "MST_KAN").string();
    f.UnifiedCodeFolder = (root / "CODE").string();
    for (const char* d : {"0007", "program", "MST", "MST_KAN", "CODE"}) fs::create_directories(root / d);
    // File number 7 goes with the 0007 folder created above; change the two together.
    core::openFile().CurrentFileNumber = 7;
}

// A case as an appraiser keeps it: every grid row filled, standardisation items, time adjustments.
void fillCase(Qv_SO_Z01& c) {
    c.ImT_Z01_1[0].setText("造成");
    c.ImN_Z01_1[0].setValue(1.0);
    c.ImT_Z01_1[1].setText("令和");
    c.ImN_Z01_1[1].setValue(3.0);
    c.ImT_Z01_1[6].setText("○○市△△町一丁目12番3");
    c.ImT_Z01_1[7].setText("○○ニュータウン");
    c.ImT_Z01_1[8].setText("住宅地");
    c.ImN_Z01_1[8].setValue(52000.0);
    c.ImN_Z01_1[9].setValue(34800.0);
    c.ImN_Z01_1[10].setValue(160.0);
    c.ImN_Z01_1[13].setValue(66.9);
    c.ImN_Z01_1[30].setValue(18500.0);
    c.ImN_Z01_1[31].setValue(102.5);
    c.ImN_Z01_1[32].setValue(-3.0);
    c.ImT_Z01_2[0].setText("郊外の戸建住宅地域");
    c.ImT_Z01_3[13].setText("１低専");
    c.ImN_Z01_3[13].setValue(80.0);
    static const char* const kDirect[] = {"整地工事", "道路工事", "排水工事", "給水工事", "公園工事", "擁壁工事"};
    // Grid rows count from 1 while kDirect counts from 0, hence r - 1. The amounts rise by
    // 7,000,000 a row, from 87,000,000 in row 1 to 122,000,000 in row 6.
    for (int r = 1; r <= 6; ++r) {
        c.vaSpread_Z01_4[0].SetText(1, r, kDirect[r - 1]);
        c.vaSpread_Z01_4[0].SetText(2, r, std::to_string(80'000'000 + 7'000'000 * r));
    }
    c.vaSpread_Z01_4[1].SetText(1, 1, "設計監理費");
    c.vaSpread_Z01_4[1].SetText(2, 1, "42000000");
    c.vaSpread_Z01_4[2].SetText(1, 1, "販売費");
    c.vaSpread_Z01_4[2].SetText(2, 1, "61000000");
    c.ImT_Z01_4[0].setText("規模");
    c.ImN_Z01_4[0].setValue(-3.0);
    c.ImN_Z01_4[14].setValue(100.0);
    c.ImN_Z01_5[3].setValue(102.5);
    c.ImN_Z01_5[8].setValue(101.0);
    c.ImN_Z01_5[13].setValue(100.5);
}

// Times the same derivation twice with the same sequence of inputs: first on a plain struct, then
// through the card's boxes and grids. The difference between the two averages is the cost of
// reading and writing the card. Both totals are divided by runs, so it has to be above zero.
int runTimings(int runs) {
    const fs::path root = fs::temp_directory_path() / ("merovin-bench-z01-" + std::to_string(::getpid()));
    fs::create_directories(root);
    prepareFolders(root);
    forms::HeadlessUi ui;
    auto& card = ui.load<Qv_SO_Z01>();
    fillCase(card);
    // Taken once, after the card is filled and before either loop, so that both loops start from
    // the same case.
    const cases::DevelopmentCost values = card.costValues();
    auto t0 = std::chrono::steady_clock::now();
    double sink = 0;
    for (int i = 0; i < runs; ++i) {
        // A fresh copy per run keeps the results of one derivation out of the next and stops the
        // change below from adding up. The copying is part of the measured time.
        cases::DevelopmentCost v = values;
        // Varies one input by 0 to 6, so i = 9 adds 2. The card loop adds the same remainder to
        // 18500 in its box 30.
        v.n1[30] += i % 7;
        cases::CalcZouseiCost(v);
        // The sum reaches the printed line as a 1 or 0, which keeps the optimiser from dropping
        // the loop as work without effect.
        sink += v.n4[15];
    }
    const double pure = secondsSince(t0);
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) {
        card.ImN_Z01_1[30].setValue(18500.0 + i % 7);
        card.CalcZouseiCost();
    }
    const double onCard = secondsSince(t0);
    // The card and the store cards go before the folders they work on are deleted.
    card.Unload();
    cases::releaseStoreCards();
    fs::remove_all(root);
    // Total seconds times 1000 over the number of runs: 0.5 s for 5000 runs prints as 0.1 ms. The
    // limit in the next line is text for the reader; the exit code does not depend on it.
    std::printf("CalcZouseiCost on values          %8.4f ms   [%d runs, %.0f]\n", 1000 * pure / runs, runs, sink > 0 ? 1.0 : 0.0);
    std::printf("CalcZouseiCost on the card        %8.4f ms   (limit 2 ms)\n", 1000 * onCard / runs);
    return 0;
}

// Sets the window up, then leaves the pictures to a chain of timers that runs inside app.exec().
// The timer lambdas hold the locals by reference, which works because this function does not
// return before the event loop ends.
int takePictures(int argc, char** argv, const std::string& stem, int width, int height) {
    QApplication app(argc, argv);
    forms::setProgramTitle("Merovin");
    const fs::path root = fs::temp_directory_path() / ("merovin-z01-picture-" + std::to_string(::getpid()));
    fs::create_directories(root);
    prepareFolders(root);
    QMainWindow frame;
    auto* mdi = new QMdiArea(&frame);
    frame.setCentralWidget(mdi);
    frame.setWindowTitle("Merovin");
    frame.setGeometry(0, 0, width, height);
    // The Qt backend is installed before the card is created and loaded, so that the card gets its
    // window inside the MDI area.
    auto& qtUi = forms::qt::installQtUi(mdi);
    frame.show();
    Qv_SO_Z01 card;
    card.Load();
    cases::caseState().CurrentCaseZ01 = {};
    card.Disp(nullptr, 0);
    fillCase(card);
    card.CalcZouseiCost();
    // A dozen cases of the name, listed in the side pane as 一覧表示 shows them.
    for (int n = 12; n >= 1; --n) {
        // The current case and the number box get the same number before each save. Counting down
        // from 12 leaves the card on case 1 when the list is built.
        cases::caseState().CurrentCaseZ01 = {"造成", double(n)};
        card.ImN_Z01_1[0].setValue(double(n));
        Sou_jirei::SaveZ01();
    }
    card.ListCurrentName();
    QApplication::processEvents();
    // The card's widget may sit in an MDI subwindow, which is then maximised, or be a window of
    // its own, which gets the requested size. Without a widget the sizing is skipped.
    if (QWidget* w = qtUi.windowOf(card)) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->showMaximized();
        else if (w->isWindow()) w->setGeometry(0, 0, width, height);
    }
    QApplication::processEvents();
    int shot = 0;
    // A std::function, so that the lambda can call itself by name. Shots 0 to 4 show a section,
    // wait, grab it and go on; shot 5 takes the print dialog, cleans up and ends the event loop.
    std::function<void()> next = [&] {
        if (shot == 5) {
            // The print dialog over the card.
            static Qv_SO_Z01_P01* dialog = nullptr;
            // The pointer is static because the timer below fires after this block has returned,
            // when an ordinary local would be gone.
            dialog = new Qv_SO_Z01_P01;
            dialog->Load();
            dialog->Show();
            QTimer::singleShot(400, [&] {
                const std::string file = stem + "_print.png";
                QWidget* w = qtUi.windowOf(*dialog);
                (w ? w->window()->grab() : frame.grab()).save(QString::fromStdString(file));
                std::printf("picture: %s\n", file.c_str());
                dialog->Unload();
                // The dialog is unloaded and deleted before the card behind it is unloaded, and
                // the scratch tree goes last.
                delete dialog;
                cases::caseState().CurrentCaseZ01 = {};
                card.Unload();
                fs::remove_all(root);
                QCoreApplication::exit(0);
            });
            return;
        }
        card.ShowSection(shot);
        // The pause returns control to the event loop, which lays out and paints the section
        // before it is grabbed. Since the next shot starts from a timer, the calls do not nest
        // deeper with each picture.
        QTimer::singleShot(300, [&] {
            const std::string file = stem + "_" + std::to_string(shot) + ".png";
            // A card in a window of its own is grabbed alone; one inside the MDI area is pictured
            // with the whole frame.
            QWidget* shown = qtUi.windowOf(card);
            (shown && shown->isWindow() ? shown->grab() : frame.grab()).save(QString::fromStdString(file));
            std::printf("picture: %s\n", file.c_str());
            ++shot;
            next();
        });
    };
    QTimer::singleShot(500, next);
    return app.exec();
}

// Prints the same number of pages twice, once with the engine alone and once through the print
// dialog, and reports the ratio. Saving the cases and reading the templates happen before the
// clock starts.
int runPrint(int argc, char** argv, int cases) {
    QApplication app(argc, argv);
    const fs::path root = fs::temp_directory_path() / ("merovin-bench-z01-print-" + std::to_string(::getpid()));
    fs::create_directories(root);
    prepareFolders(root);
    // The templates are copied below the program folder set by prepareFolders, so the run works on
    // its own copy of them.
    fs::copy(fs::path(MEROVIN_SOURCE_DIR) / "data" / "Cor_V8", root / "program" / "Cor_V8", fs::copy_options::recursive);
    forms::HeadlessUi ui;
    auto& card = ui.load<Qv_SO_Z01>();
    // A bare form and grid play the case list that is handed to the dialog. A row holds "1", the
    // case name and the case number, one row per stored case.
    forms::Form list("KAN_JireiIchiran");
    forms::Grid grid(list, "vaSpread1");
    grid.setMaxCols(3);
    grid.setMaxRows(cases);
    for (int k = 1; k <= cases; ++k) {
        fillCase(card);
        // Has to follow fillCase, which sets this box back to 1.
        card.ImN_Z01_1[0].setValue(double(k));
        cases::caseState().CurrentCaseZ01 = {"造成", double(k)};
        Sou_jirei::SaveZ01();
        grid.SetText(1, k, "1");
        grid.SetText(2, k, "造成");
        grid.SetText(3, k, std::to_string(k));
    }
    cases::caseState().CurrentCaseZ01 = {};
    const char* templates[] = {"QvCrd_Z1_1_A4T_H25SO.crf", "QvCrd_Z1_2_A4T_H31SO.crf", "QvCrd_Z1_3_A4T_H27KO.crf"};
    // The item names of each template, read once before the clock runs.
    std::vector<std::vector<std::string>> itemNames;
    for (const char* t : templates) {
        itemNames.emplace_back();
        const auto tpl = report::loadTemplate(MduPrint_V7::TemplatePath(t));
        // Keeps the names of items that carry text, leaving out item lists. The names lie in the
        // order of the templates array, so one index serves both.
        for (const auto& item : tpl->items)
            if (item.carriesText() && item.kind != report::ItemList) itemNames.back().push_back(item.name);
    }
    // Runs one variant and returns its seconds. The two variants write to different files, and the
    // dialog's loading and unloading count towards its time.
    auto runOnce = [&](bool dialog) {
        const auto t0 = std::chrono::steady_clock::now();
        MduPrint_V7::printGlobals().PdfOutputPath = (root / (dialog ? "list.pdf" : "raw.pdf")).string();
        if (dialog) {
            Qv_SO_Z01_P01 d;
            d.Load();
            d.SSCheck12.setValue(0);
            d.SSCheck13.setValue(0);
            d.setCaseList(&list, &grid);
            d.PrintMode = 2;
            d.SilentPdf = true;
            d.PRN_MAIN(false);
            d.Unload();
        } else {
            // The same pages, every item filled with a fixed value by the engine alone.
            for (int k = 1; k <= cases; ++k)
                for (int t = 0; t < 3; ++t) {
                    // The page and its two offsets are created anew here, so nothing carries over
                    // from the page before.
                    MduPrint_V7::Page page;
                    long bx = 500, by = 500;
                    MduPrint_V7::OpenTemplatePage(page, MduPrint_V7::TemplatePath(templates[t]), 2, bx, by, 0, 0, true, true, "",
                                                  2, 0);
                    MduPrint_V7::SetDefaultPageFont(page);
                    for (const auto& name : itemNames[size_t(t)]) MduPrint_V7::SetItemText(page, name, "12,345");
                    MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
                    MduPrint_V7::EndTemplatePage(page, 2);
                }
            // Ends the job once, after the last page: 200 cases make one job of 600 pages.
            MduPrint_V7::EndPrintJob(2, 1, 1);
        }
        return secondsSince(t0);
    };
    const double raw = runOnce(false);
    const double run = runOnce(true);
    std::printf("%d cases x 3 pages to PDF\n", cases);
    // A case has three pages, so 6 s for 200 cases is 6000 ms over 600 pages, or 10 ms a page.
    std::printf("engine alone, fixed values   %8.2f s  (%.1f ms a page)\n", raw, 1000 * raw / (3 * cases));
    std::printf("list run through the dialog  %8.2f s  (%.1f ms a page, ratio %.2f, limit 1.5)\n", run,
                1000 * run / (3 * cases), run / raw);
    card.Unload();
    cases::releaseStoreCards();
    fs::remove_all(root);
    return 0;
}

}  // namespace

// Picks the mode from the first argument and takes timings when none is named. An exception that
// leaves a mode is reported on stderr and gives exit code 1.
int main(int argc, char** argv) {
    try {
        if (argc > 1 && std::string(argv[1]) == "--print") return runPrint(argc, argv, argc > 2 ? std::atoi(argv[2]) : 200);
        if (argc > 2 && std::string(argv[1]) == "--picture")
            return takePictures(argc, argv, argv[2], argc > 3 ? std::atoi(argv[3]) : 1366, argc > 4 ? std::atoi(argv[4]) : 768);
        return runTimings(argc > 1 ? std::atoi(argv[1]) : 5000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_development_card: %s\n", e.what());
        return 1;
    }
}
