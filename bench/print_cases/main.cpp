// The case sheets: speed of a large run and pictures of the print dialog.
//   bench_print_cases time [lands]              lands x 5 cases (AS-1-1 with two drawings, AS-1-2 where
//                                               leasehold) to one PDF, beside the bare rendering of the
//                                               same pages from the same run
//   bench_print_cases grid [lands]              the case-card screen's per-case grid of lands x 5 adopted
//                                               slots (and 3 leasehold slots), beside the raw queries of
//                                               the same rows
//   bench_print_cases --picture <stem> [w h]    the dialog at w x h (1366 x 768 unless given)
//   bench_print_cases --screen <stem> [w h]     the case-card screen (both tabs) at w x h
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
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
#include "print/cases/SO_PRN_02.h"
#include "store/page_databases.h"
#include "store/registry.h"
#include "print/cases/case_sheets.h"
#include "store/aux_databases.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Times the printing of case sheets and the filling of the case-card grid, and takes pictures of
// the print dialog and the case-card screen. All four modes start from prepare, which builds a
// temporary valuation folder with cases and drawings; the grid and the screen also need
// prepareLands, which adds lands that adopt those cases. The sheet timing copies each printed page
// through an observer and then redraws the copies without the database. The grid timing sets the
// screen's loader beside rawGrid, which reads the same rows with plain queries. Each mode removes
// its folder and ends the process itself.
double ms(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// A valuation file with `cases` general transaction cases, every third one a leasehold, each with a
// location map and a topographic map.
void prepare(const fs::path& root, int cases) {
    // The folder is emptied first, so prepareLands can only come after this, and root must hold
    // nothing worth keeping.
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
    // One blank image, saved under two names, serves every case; the drawing rows below refer to
    // the files by name.
    QImage map(600, 450, QImage::Format_RGB32);
    map.fill(Qt::white);
    map.save(QString::fromStdString((folder / "loc.png").string()), "PNG");
    map.save(QString::fromStdString((folder / "topo.png").string()), "PNG");
    const std::string t01 = (folder / "SO_T01.MDB").string();
    Sou_jirei::CreateT01Database(t01);
    SOU_SOUZO::CreateDrawingDatabase((folder / "SO_MAP.MDB").string());
    dao::Database db = dao::Database::open(t01);
    dao::Database maps = dao::Database::open((folder / "SO_MAP.MDB").string());
    // Cases and drawings live in two databases, so each has a transaction of its own, and both
    // must be committed before anything else reads them. A case takes 42 rows in the first and 1
    // in the second: 1500 cases make 63,000 and 1500.
    db.execute("BEGIN");
    maps.execute("BEGIN");
    for (int c = 1; c <= cases; ++c) {
        // Every third case gets land division 2: cases 3, 6, 9 and so on. timings picks the cases
        // for the leasehold sheet by the same rule, so the two must change together.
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
        // Fills the second card page with values that show their own number: 2 holds 2000, 25
        // holds 25000.
        for (int k = 2; k <= 25; ++k)
            db.execute("INSERT INTO 実数テーブル VALUES ('取引', ?, 'SO_T01_2', ?, ?)", {double(c), double(k), 1000.0 * k});
        maps.execute("INSERT INTO 図形１ (事例区分, 管理番号, 管理番号１, 管理番号２, 位置図, 地形図) "
                     "VALUES ('取引事例(一般の標準地)', '取引', ?, 0, 'loc.png', 'topo.png')",
                     {double(c)});
    }
    db.execute("COMMIT");
    maps.execute("COMMIT");
}

// What is needed to draw a printed page again without its data. The items and commands are copies,
// so they stay valid after the page itself is gone.
struct Captured {
    // Kept for each page because the run mixes two kinds of sheet.
    std::string templatePath;
    std::vector<report::Item> items;
    std::vector<report::DrawCmd> commands;
};

int timings(int argc, char** argv, int lands) {
    QApplication app(argc, argv);
    const fs::path root = fs::temp_directory_path() / ("bench_print_cases_" + std::to_string(::getpid()));
    // 300 lands give 1500 cases, 500 of which also get the leasehold sheet.
    const int cases = lands * 5;
    prepare(root, cases);
    std::vector<Captured> filled;
    // The copying happens while the sheets are printed, within the measured time, so it should
    // stay light. Each record is moved into the list to spare a second copy.
    SO_JRI_PRN::SetSheetPageObserver([&](report::Page& p) {
        Captured c{p.templ().path, {}, p.commands()};
        for (int i = 0; i < p.itemCount(); ++i) c.items.push_back(p.item(i));
        filled.push_back(std::move(c));
    });
    MduPrint_V7::printGlobals().PdfOutputPath = (root / "sheets.pdf").string();
    // Cleared so that the run starts counting its pages from zero.
    MduPrint_V7::printGlobals().PrintPageCount = 0;
    auto t0 = Clock::now();
    for (int c = 1; c <= cases; ++c) {
        SO_JRI_PRN::PrintAS11(nullptr, "取引", c, "住宅地-1", "ａ", 2, 1, 0, 0, true, 0);
        if (c % 3 == 0) SO_JRI_PRN::PrintAS12(nullptr, "取引", c, "住宅地-1", "ａ", 2, 0, true, 0);
    }
    // Closing the job belongs to the work compared, so both the run and the bare rendering do it
    // before their clock is read.
    MduPrint_V7::EndPrintJob(2, 1, 1);
    const double run = ms(t0);
    // The observer holds a reference to filled, and the loop below walks through that list; a page
    // added meanwhile could move its elements under the loop.
    SO_JRI_PRN::SetSheetPageObserver(nullptr);

    // The same pages with the same items and drawing, without the database.
    MduPrint_V7::printGlobals().PdfOutputPath = (root / "bare.pdf").string();
    t0 = Clock::now();
    for (const auto& c : filled) {
        MduPrint_V7::Page p;
        long bx = 0, by = 0;
        MduPrint_V7::OpenTemplatePage(p, c.templatePath, 2, bx, by, 0, 0, true, true, "", 0, 0);
        // Stops at the shorter of the two item lists, so neither is read beyond its end if the
        // template and the copy differ in length.
        for (int i = 0; i < p->itemCount() && i < int(c.items.size()); ++i) p->item(i) = c.items[i];
        for (const auto& cmd : c.commands) {
            // Texts, lines and rectangles are replayed in the order they were drawn; a command of
            // another kind is passed over.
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

// Lands 1..n, each adopting five cases on its sales-comparison page and three on its leasehold page;
// neighbouring lands share cases, so the grid holds about 2.5 cases per land.
void prepareLands(int lands) {
    const std::string registry = SOU_SOUZO::RegistryPath();
    dao::Database reg = SOU_SOUZO::CreateSO02Database(registry);
    dao::Database so03 = SOU_SOUZO::CreatePageDatabase("SO_03", SOU_SOUZO::PageDatabasePath("SO_03"));
    dao::Database so11 = SOU_SOUZO::CreatePageDatabase("SO_11", SOU_SOUZO::PageDatabasePath("SO_11"));
    // The registry and the two page databases are each filled in one transaction, and all are
    // committed at the end, before the screen or rawGrid opens them.
    for (auto* db : {&reg, &so03, &so11}) db->execute("BEGIN");
    char land[16];
    for (int l = 1; l <= lands; ++l) {
        // The four-digit form, 0007 for land 7, is the key that ties a land together across the
        // three databases, so it has to be written the same way in each.
        std::snprintf(land, sizeof land, "%04d", l);
        reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (?, ?, 1, 1)", {double(l), std::string(land)});
        for (auto* db : {&so03, &so11}) db->execute("INSERT INTO 主テーブル (標準地番号) VALUES (?)", {std::string(land)});
        for (int i = 1; i <= 5; ++i) {
            // Whole-number division makes the ranges overlap: land 1 gets cases 3 to 7, land 2
            // gets 6 to 10, land 3 gets 8 to 12. Cases 6 and 7 thus belong to both of the first
            // two lands.
            const double c = double((l * 5 + i * 2) / 2);
            // A slot is two rows, the name as a text value and the case number as a number value.
            // On this page the names stand at 1, 4, 7, 10, 13 and the numbers at 1, 13, 25, 37,
            // 49.
            so03.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, '取引')", {std::string(land), double(3 * i - 2)});
            so03.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {std::string(land), double(12 * i - 11), c});
        }
        for (int i = 1; i <= 3; ++i) {
            so11.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, '取引')", {std::string(land), double(3 * i - 2)});
            // The leasehold page spaces its case numbers by 11 instead of 12: value numbers 1, 12
            // and 23. Land 1 adopts cases 3 to 5 here, land 2 cases 6 to 8.
            so11.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)",
                         {std::string(land), double(11 * i - 10), double(l * 5 / 2 + i)});
        }
    }
    for (auto* db : {&reg, &so03, &so11}) db->execute("COMMIT");
}

// The rows of the grid read with plain queries: the distinct filled slots of both pages in case order,
// the registry and the master rows, joined in memory (what the grid shows, without the screen).
std::size_t rawGrid() {
    // Maps a case, by name and number, to the lands that adopt it, joined by commas. The number is
    // kept as a double, the form in which both queries below deliver it.
    std::map<std::pair<std::string, double>, std::string> lands;
    std::set<std::string> registered;
    {
        dao::Database reg = dao::Database::open(SOU_SOUZO::RegistryPath());
        for (auto rs = reg.openRecordset("SELECT 標準地番号 FROM 主テーブル"); !rs.Eof(); rs.MoveNext())
            registered.insert(rs[0].value().toText());
    }
    // The step is the distance between the case numbers of neighbouring slots and must match the
    // spacing prepareLands writes.
    for (const auto& [page, step] : {std::pair<const char*, int>{"SO_03", 12}, {"SO_11", 11}}) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(page));
        // The join works out where the number of a slot stands from where its name stands: name 4
        // is slot 2, so with step 12 the number is at 2 * 12 - 11 = 13, and with step 11 at 12.
        // Sorting by land last keeps the lands of a case in ascending order.
        auto rs = db.openRecordset(
            "SELECT DISTINCT t.標準地番号, t.値, n.値 FROM 文字テーブル t INNER JOIN 実数テーブル n ON n.標準地番号 = t.標準地番号 "
            "AND n.頁番号 = 1 AND n.値番号 = (t.値番号 + 2) / 3 * " + std::to_string(step) + " - " + std::to_string(step - 1) +
            " WHERE t.頁番号 = 1 ORDER BY t.値, n.値, t.標準地番号");
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string land = rs[0].value().toText();
            // A land that the registry doesn't know adds nothing to a case.
            if (!registered.count(land)) continue;
            // Looking up the key creates an empty text the first time, which is why the first land
            // goes in without a comma. Case 6 becomes 0001,0002 after the first page.
            std::string& text = lands[{rs[1].value().toText(), rs[2].value().toDouble()}];
            text += text.empty() ? land : "," + land;
        }
    }
    std::size_t rows = 0;
    dao::Database t01 = dao::Database::open((fs::path(core::openFile().CurrentFileFolder) / "SO_T01.MDB").string());
    // A case counts as a row if the master table has it and some land adopts it, so slots that
    // point to a case not in the table drop out.
    for (auto rs = t01.openRecordset("SELECT 管理名, 管理番号, 事例名, 事例番号, 土地区分 FROM 主テーブル"); !rs.Eof(); rs.MoveNext())
        if (lands.count({rs[0].value().toText(), rs[1].value().toDouble()})) ++rows;
    return rows;
}

int gridTimings(int argc, char** argv, int lands) {
    QApplication app(argc, argv);
    const fs::path root = fs::temp_directory_path() / ("bench_print_cases_grid_" + std::to_string(::getpid()));
    // Three cases per land leave room for the highest number adopted, 5 * lands / 2 + 5: 300 lands
    // reach 755 of 900 cases. From 9 lands up, each adopted case exists.
    prepare(root, lands * 3);
    prepareLands(lands);
    forms::qt::installQtUi(nullptr);
    // Starts far above any real time, so the first round always replaces it.
    double screenMs = 1e18, rawMs = 1e18;
    std::size_t shown = 0, raw = 0;
    // The best of three rounds is kept, which leaves out the cost of cold caches and chance
    // delays. Each round builds a new screen, and that and the choice in the combo box stay
    // outside the clock.
    for (int round = 0; round < 3; ++round) {
        print::SO_PRN_02 s;
        s.Combo1.AddItem("取引事例(一般の標準地)");
        s.Combo1.choose(0);
        auto t0 = Clock::now();
        s.JIREI_LOAD_SAIYO("取引事例(一般の標準地)");
        screenMs = std::min(screenMs, ms(t0));
        // Both row counts are printed side by side, so that a grid showing other rows than the
        // plain queries is noticed; the times compare only if the counts agree.
        shown = std::size_t(s.vaSpread2.MaxRows());
        t0 = Clock::now();
        raw = rawGrid();
        rawMs = std::min(rawMs, ms(t0));
    }
    std::printf("lands %d, grid rows %zu (raw %zu)\n", lands, shown, raw);
    std::printf("grid     %9.1f ms   raw queries %9.1f ms   ratio %.2f\n", screenMs, rawMs, screenMs / rawMs);
    fs::remove_all(root);
    std::fflush(stdout);
    std::_Exit(0);
}

int screenPictures(int argc, char** argv, const std::string& stem, int width, int height) {
    QApplication app(argc, argv);
    const fs::path root = fs::temp_directory_path() / ("bench_print_cases_scr_" + std::to_string(::getpid()));
    // 12 lands adopt cases up to number 35, so 60 cases cover them all and leave some that no land
    // adopts.
    prepare(root, 60);
    prepareLands(12);
    QMainWindow win;
    auto* mdi = new QMdiArea;
    win.setCentralWidget(mdi);
    win.resize(width, height);
    win.show();
    auto& qtUi = forms::qt::installQtUi(mdi);
    print::SO_PRN_02 s;
    s.Load();
    s.Show(false);
    s.CSCmdBtn1_Click(2);
    s.Text1.setCaption("ただ今、「0001 【ＡＳ－１－１】 」印刷中・・・");
    // The two pictures need two waits: after the first one the other tab is opened and its list
    // loaded, and the window must be painted again before the second.
    QTimer::singleShot(800, [&] {
        QWidget* w = qtUi.windowOf(s);
        (w ? w->window()->grab() : win.grab()).save(QString::fromStdString(stem + "-lands.png"));
        s.SelectTab(1);
        s.Combo1.choose(0);
        s.LoadCaseList();
        s.CSCmdBtn1_Click(1);
        // Looks the window up again under a name of its own, since w belongs to the outer
        // function, which has returned by the time this one runs. The other captures live until
        // app.exec ends.
        QTimer::singleShot(800, [&] {
            QWidget* w2 = qtUi.windowOf(s);
            (w2 ? w2->window()->grab() : win.grab()).save(QString::fromStdString(stem + "-cases.png"));
            std::printf("pictures: %s-lands.png, %s-cases.png\n", stem.c_str(), stem.c_str());
            app.quit();
        });
    });
    app.exec();
    fs::remove_all(root);
    std::fflush(stdout);
    std::_Exit(0);
}

// The dialog as a card screen opens it: the general transaction card unless another is named.
int pictures(int argc, char** argv, const std::string& stem, int width, int height, const std::string& screen) {
    QApplication app(argc, argv);
    const fs::path root = fs::temp_directory_path() / ("bench_print_cases_pic_" + std::to_string(::getpid()));
    prepare(root, 1);
    QMainWindow win;
    auto* mdi = new QMdiArea;
    win.setCentralWidget(mdi);
    win.resize(width, height);
    win.show();
    auto& qtUi = forms::qt::installQtUi(mdi);
    forms::Form caller(screen);
    // The kind must fit the calling card screen, as the dialog is given both; a screen name not
    // listed here is treated as the general transaction card.
    const std::string kind = screen == "SO_K02_1"   ? "(一般)公示地・基準地カード(工業地)"
                             : screen == "SO_K03_1" ? "(大規模工業用地)公示地・基準地カード"
                             : screen == "SO_K04_1" ? "(ゴルフ場用地)公示地・基準地カード"
                                                    : "取引事例(一般の標準地)";
    print::SOU_JireiPrn d;
    d.Load();
    // Case 1 under 取引 is the one case prepared above, so another name or number would point to
    // nothing.
    d.Disp(caller, kind, (root / "SOUZO" / "0001" / "SO_T01.MDB").string(), false, "取引", 1, "借地権等", false);
    d.Show(false);
    d.Text1.setCaption("ただ今、「取引－     1」取引事例(一般の標準地) 印刷中・・・");
    // Nothing is printed; the caption and the half-filled meter imitate a print in progress.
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
    // The screen name is the fifth argument after the program, so it can be given only together
    // with a width and a height.
    if (argc >= 3 && std::string(argv[1]) == "--picture")
        return pictures(argc, argv, argv[2], argc >= 5 ? std::atoi(argv[3]) : 1366, argc >= 5 ? std::atoi(argv[4]) : 768,
                        argc >= 6 ? argv[5] : "SO_T01_1");
    if (argc >= 3 && std::string(argv[1]) == "--screen")
        return screenPictures(argc, argv, argv[2], argc >= 5 ? std::atoi(argv[3]) : 1366, argc >= 5 ? std::atoi(argv[4]) : 768);
    if (argc >= 2 && std::string(argv[1]) == "grid") return gridTimings(argc, argv, argc >= 3 ? std::atoi(argv[2]) : 300);
    // Reached for "time", for no argument at all and for a first word that isn't known, with 300
    // lands unless a second argument gives the number.
    return timings(argc, argv, argc >= 3 ? std::atoi(argv[2]) : 300);
}
