// bench_correction: opening the general regional-factor correction for a land with five cases and two
// points whose 65 factor rows are graded against 100-grade tables (numeric matrices and linear
// tables), beside a raw read of the same table rows, in the same run (headless).
// bench_correction --breakdown: LoadBreakdown of 1,000 lands beside a raw read of their grid rows.
// bench_correction --picture <stem> [width height [caller [window]]]: a correction window on the Qt
// backend (<stem>.png); window SO_17_H or SO_34_H for the large-factory and golf-series windows.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "calc/correction/SO_03_H.h"
#include "calc/correction/SO_17_H.h"
#include "calc/correction/SO_34_H.h"
#include "calc/correction/SO_HOSEI_PRN.h"
#include "calc/correction/regional_correction.h"
#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "platform/forms/qt/qt_ui.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "tables/hjn_store.h"
#include "tables/you4_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Registered by buildFile as the file's single land, so timing() and picture() can both open it by
// this name.
const char* kLand = "住-1";

// Turns a factor row's group into the condition text that forms part of a grading table's key. The
// tables are written and read back with this result, so both sides agree. A group not listed,
// including an empty one, falls to the last return.
std::string conditionOf(const std::string& group) {
    if (group == "街路") return "街路条件";
    if (group == "交通接近") return "交通条件";
    if (group == "環境") return "環境条件";
    if (group == "行政") return "行政条件";
    return "その他条件";
}

// One graded factor row: row is its line in the correction grid, condition and name complete the
// key of its grading table, and method decides whether that table gets a rate matrix.
struct Item {
    int row;
    std::string condition, name, method;
};

// Builds a one-land file under root and returns its graded items, which rawRead needs to find the
// same tables again. The global folders and file number are set first because the path functions
// below are called without a folder.
std::vector<Item> buildFile(const fs::path& root) {
    fs::create_directories(root / "0001");
    auto& o = core::openFile();
    core::folders().ValuationRootFolder = root.string();
    o.CurrentFileNumber = 1;
    o.CurrentFileFolder = (root / "0001").string();
    o.BaseDataFolder = o.CurrentFileFolder;
    core::fileSettings().Set01Options[7] = 1;
    {
        dao::Database db = SOU_SOUZO::CreateSO02Database(SOU_SOUZO::RegistryPath());
        // The land starts with 宅地区分 1, the same value FactorRowsOf is asked for below; picture()
        // changes it for the other windows.
        db.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (1, ?, 1, 1)", {std::string(kLand)});
    }
    std::vector<Item> items;
    const auto& rows = calc::FactorRowsOf(1);
    std::string group;
    T_sisan::You4Format f;
    f.zone = "住宅地";
    f.name = "標準";
    f.zoneNumber = 1;
    // Items start at row 3, so this equals the number of the last row: 70 factor rows would occupy
    // rows 3 to 72.
    f.rowCount = 2 + static_cast<int>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Only the first row of a group carries its name, so the name is kept for the rows that
        // follow. This happens before the subtotal test, so a group named on a skipped row would
        // still take effect.
        if (!rows[i].group.empty()) group = rows[i].group;
        if (rows[i].item == calc::kSubtotalName) continue;
        // The row comes from the index in the full list, so a skipped subtotal still leaves its
        // line free and later items keep their grid positions.
        const int r = 3 + static_cast<int>(i);
        // Odd rows are graded by matrix and even rows by linear table, so both methods are
        // exercised about equally. The row number in the name keeps the keys distinct within a
        // condition.
        Item it{r, conditionOf(group), "項目" + std::to_string(r), r % 2 ? "マトリクス" : "リニア"};
        f.rows[r] = {it.name, it.method, it.name, "", "", "", 0};
        items.push_back(it);
    }
    T_sisan::WriteYou4Format(T_sisan::You4Path(), f);
    {
        T_sisan::CreateHjnDatabase(T_sisan::HjnPath());
        dao::Database db = dao::Database::open(T_sisan::HjnPath());
        for (const auto& it : items) {
            T_sisan::HjnTable t;
            // Zone and table name must equal f.zone and f.name above, and condition and name come
            // from the item; rawRead selects on these same four values.
            t.key = {"住宅地", "標準", it.condition, it.name, 1, 0};
            t.category = 2;
            t.digits = 2;
            t.rounding = 3;
            if (it.method == "マトリクス") {
                t.resize(100);
                for (int a = 1; a <= 100; ++a)
                    for (int b = 1; b <= 100; ++b) t.setRate(a, b, (b - a) * 0.5);
            }
            t.titles.resize(100);
            t.differentials.resize(100);
            for (int g = 1; g <= 100; ++g) {
                // Grades run from 10 to 1000 in steps of 10, with differentials from 0.1 to 10.0.
                // Both methods get them; g counts from 1 while the vectors count from 0.
                t.titles[g - 1] = std::to_string(g * 10);
                t.differentials[g - 1] = g * 0.1;
            }
            T_sisan::WriteHjnTable(db, t);
        }
    }
    {
        dao::Database db = SOU_SOUZO::CreateSO03Database(SOU_SOUZO::PageDatabasePath("SO_03"));
        store::PageValues v;
        for (int k = 0; k < 5; ++k) {
            // Each case takes a block of 3 texts and 12 numbers. The fifth case (k = 4) therefore
            // has texts 13 and 14 and numbers 49, 53 and 58.
            v.texts[{1, double(3 * k + 1)}] = std::string("一般");
            v.texts[{1, double(3 * k + 2)}] = std::string("東京都千代田区一番町") + std::to_string(k + 1);
            v.numbers[{1, double(12 * k + 1)}] = k + 1;
            v.numbers[{1, double(12 * k + 5)}] = 100000.0 + 1000 * k;
            v.numbers[{1, double(12 * k + 10)}] = 105000.0 + 1000 * k;
        }
        v.numbers[{1, 62}] = 104000.0;
        store::savePage(db, kLand, v);
        std::map<store::CellKey, std::optional<std::string>> texts;
        for (const auto& it : items)
            for (int c = 3; c <= 22; c = c == 3 ? 4 : c + 3)
                texts[{2, 1, double(it.row), double(c)}] = std::to_string(150 + 37 * c + it.row % 11);
        store::replaceGrid(db, kLand, 2, 1, {}, texts);
    }
    {
        dao::Database db = SOU_SOUZO::CreateSO07Database(SOU_SOUZO::PageDatabasePath("SO_07"));
        store::PageValues v;
        v.texts[{1, 1}] = std::string("公示");
        v.numbers[{1, 1}] = 1;
        v.numbers[{1, 4}] = 150000.0;
        // The second point repeats the first one's fields further on: its text is 18 places later,
        // and its numbers 26 and 29 are 25 places after 1 and 4.
        v.texts[{1, 19}] = std::string("基準");
        v.numbers[{1, 26}] = 2;
        v.numbers[{1, 29}] = 140000.0;
        store::savePage(db, kLand, v);
    }
    return items;
}

// The same table rows read plainly: the head and grades of every graded item and, for a matrix,
// the one cell each of the seven cases falls into.
long rawRead(const std::vector<Item>& items) {
    // Opened inside the function, so the time of opening the database counts towards the raw
    // figure.
    dao::Database db = dao::Database::open(T_sisan::HjnPath());
    long rows = 0;
    for (const auto& it : items) {
        const std::vector<dao::Variant> k = {std::string("住宅地"), std::string("標準"), it.condition, it.name};
        for (const char* table : {"主テーブル", "見出しテーブル"}) {
            auto rs = db.openRecordset(std::string("SELECT * FROM ") + table +
                                           " WHERE 用途区域 = ? AND 比準表名 = ? AND 条件 = ? AND 項目名 = ?",
                                       k);
            for (; !rs.Eof(); rs.MoveNext()) ++rows;
        }
        // Linear items were written without a rate matrix, so their head and grades are all there
        // is to read.
        if (it.method != "マトリクス") continue;
        for (int c = 0; c < 7; ++c) {
            // The key values are copied because k serves all seven queries. The cells are fixed
            // ones from (20, 30) to (26, 36), well inside the 100 by 100 matrix.
            auto cell = k;
            cell.push_back(double(20 + c));
            cell.push_back(double(30 + c));
            auto rs = db.openRecordset(
                "SELECT * FROM 格差テーブル WHERE 用途区域 = ? AND 比準表名 = ? AND 条件 = ? AND 項目名 = ? AND 行番号 = ? AND 列番号 = ?", cell);
            for (; !rs.Eof(); rs.MoveNext()) ++rows;
        }
    }
    return rows;
}

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Builds the file once, then in each of five runs times the raw read and one opening of the
// window. The process number in the folder name keeps simultaneous runs apart.
int timing() {
    const fs::path root = fs::temp_directory_path() / ("merovin-correction-bench-" + std::to_string(::getpid()));
    const auto items = buildFile(root);
    forms::HeadlessUi ui;
    std::vector<double> open, raw;
    std::string total;
    for (int run = 0; run < 5; ++run) {
        auto t0 = Clock::now();
        const long rows = rawRead(items);
        raw.push_back(millis(Clock::now() - t0));
        // Each run uses a new window, so no run finds grades held by an earlier one. Load stays
        // outside the measured span, because the clock is restarted just before Prepare.
        SO_03_H w;
        w.Load();
        t0 = Clock::now();
        w.Prepare("SO_03", kLand, 0);
        open.push_back(millis(Clock::now() - t0));
        // Read after the clock has stopped. GetText takes the column first and then the row.
        total = w.grid().GetText(6, 2);
        if (run == 0) std::printf("graded rows %zu, table rows read raw %ld, case a 比準率 total %s\n", items.size(), rows, total.c_str());
        w.Unload();
    }
    // Sorting puts the median of the five runs at index 2; the index must change if the number of
    // runs does.
    std::sort(open.begin(), open.end());
    std::sort(raw.begin(), raw.end());
    std::printf("open (median of 5)  %.1f ms\nraw read (median)   %.1f ms\nratio               %.2f\n", open[2], raw[2],
                open[2] / raw[2]);
    fs::remove_all(root);
    return 0;
}

// 1,000 general lands, each with five case keys, two point keys and a saved grid of its 70 item rows.
std::vector<std::string> buildBreakdowns(const fs::path& root) {
    // Unlike buildFile, this writes no factor format or grading tables, only the registry, the
    // case page with its grids and the point page.
    fs::create_directories(root / "0001");
    auto& o = core::openFile();
    core::folders().ValuationRootFolder = root.string();
    o.CurrentFileNumber = 1;
    o.CurrentFileFolder = (root / "0001").string();
    o.BaseDataFolder = o.CurrentFileFolder;
    std::vector<std::string> lands;
    dao::Database reg = SOU_SOUZO::CreateSO02Database(SOU_SOUZO::RegistryPath());
    dao::Database sales = SOU_SOUZO::CreateSO03Database(SOU_SOUZO::PageDatabasePath("SO_03"));
    dao::Database points = SOU_SOUZO::CreateSO07Database(SOU_SOUZO::PageDatabasePath("SO_07"));
    std::map<std::string, store::PageValues> salesValues, pointValues;
    // One transaction holds all 1,000 registry inserts, so they are not committed one by one. The
    // page values are gathered in maps meanwhile and saved in one call per database.
    reg.beginTrans();
    for (int i = 1; i <= 1000; ++i) {
        const std::string land = "住-" + std::to_string(i);
        lands.push_back(land);
        reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (?, ?, 1, 1)", {double(i), land});
        store::PageValues& v = salesValues[land];
        for (int k = 0; k < 5; ++k) {
            v.texts[{1, double(3 * k + 1)}] = std::string("一般");
            v.numbers[{1, double(12 * k + 1)}] = double(k + 1);
        }
        for (int r = 3; r <= 72; ++r)
            for (int c = 3; c <= 24; ++c) {
                // IsNumericCell takes column then row, while the grid key holds page, grid, row,
                // column. Numeric cells get a value only on rows 3, 6, up to 72, so the saved grid
                // has gaps; text cells are filled on every row.
                if (calc::RegionalCorrection::IsNumericCell(c, r)) {
                    if (r % 3 == 0) v.gridNumbers[{2, 1, double(r), double(c)}] = -1.5;
                } else {
                    v.gridTexts[{2, 1, double(r), double(c)}] = "内容" + std::to_string(r);
                }
            }
        pointValues[land].texts[{1, 1}] = std::string("公示");
        pointValues[land].numbers[{1, 1}] = 1.0;
    }
    reg.commitTrans();
    store::savePages(sales, salesValues);
    store::savePages(points, pointValues);
    return lands;
}

// One dialog serves all runs and is loaded before the timing, so only the LoadBreakdown calls are
// compared with the raw reads.
int breakdownTiming() {
    const fs::path root = fs::temp_directory_path() / ("merovin-breakdown-bench-" + std::to_string(::getpid()));
    const auto lands = buildBreakdowns(root);
    forms::HeadlessUi ui;
    SO_HOSEI_PRN dialog;
    dialog.Load();
    std::vector<double> load, raw;
    for (int run = 0; run < 3; ++run) {
        // Raw: the land's grid rows, its database opened for the land as LoadBreakdown opens it.
        auto t0 = Clock::now();
        long cells = 0;
        for (const auto& land : lands) {
            dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_03"));
            for (const char* table : {"SS実数テーブル", "SS文字テーブル"}) {
                auto rs = db.openRecordset(std::string("SELECT 行番号, 列番号, 値 FROM ") + table +
                                               " WHERE 標準地番号 = ? AND 頁番号 = 2 AND SS番号 = 1",
                                           {land});
                for (; !rs.Eof(); rs.MoveNext()) ++cells;
            }
        }
        raw.push_back(millis(Clock::now() - t0));
        t0 = Clock::now();
        for (const auto& land : lands) dialog.LoadBreakdown(land);
        load.push_back(millis(Clock::now() - t0));
        if (run == 0)
            std::printf("lands %zu, grid cells read raw %ld, last land's row 72 %s\n", lands.size(), cells,
                        dialog.BreakdownGrid()->GetText(3, 72).c_str());
    }
    // With three runs the median is at index 1. Each figure covers 1,000 lands, so 500 ms in total
    // means 0.5 ms per land.
    std::sort(load.begin(), load.end());
    std::sort(raw.begin(), raw.end());
    std::printf("LoadBreakdown x1000 (median of 3)  %.1f ms\nraw grid read (median)            %.1f ms\nratio                             %.2f\n",
                load[1], raw[1], load[1] / raw[1]);
    dialog.Unload();
    fs::remove_all(root);
    return 0;
}

int picture(int argc, char** argv, const std::string& stem, int width, int height) {
    // Must exist before any widget is created. Qt removes the options it recognises from argc and
    // argv here, so the caller and window arguments read below are counted after that, while width
    // and height were already taken in main.
    QApplication app(argc, argv);
    const fs::path root = fs::temp_directory_path() / ("merovin-correction-picture-" + std::to_string(::getpid()));
    buildFile(root);
    QMainWindow frame;
    auto* mdi = new QMdiArea(&frame);
    frame.setCentralWidget(mdi);
    frame.setGeometry(0, 0, width, height);
    auto& qtUi = forms::qt::installQtUi(mdi);
    frame.show();
    const std::string kind = argc > 6 ? argv[6] : "SO_03_H";
    if (kind == "SO_HOSEI_PRN") {
        // The breakdown print's land list, every mark of the first land set.
        SO_HOSEI_PRN dialog;
        dialog.Load();
        dialog.LOAD_DATA();
        dialog.vaSpread1.SetText(SO_HOSEI_PRN::kColCases, 1, "1");
        dialog.Text1.setCaption("ただ今、「住-1 【取引事例】 」印刷中・・・");
        dialog.Show();
        QApplication::processEvents();
        QWidget* shown = qtUi.windowOf(dialog);
        // A window of its own is given the requested size and grabbed alone; one shown inside the
        // MDI area keeps its size and the whole frame is grabbed instead.
        if (shown && shown->isWindow()) shown->setGeometry(0, 0, width, height);
        // No event loop runs in this function, so pending layout and paint events are handled only
        // by these calls, repeated because handling one event can queue others.
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        if (shown) (shown->isWindow() ? shown->grab() : frame.grab()).save(QString::fromStdString(stem + ".png"));
        std::printf("picture: %s.png\n", stem.c_str());
        dialog.Hide();
        dialog.Unload();
        fs::remove_all(root);
        return shown ? 0 : 1;
    }
    // The branches are given the base pointer type explicitly because the conditional needs a
    // common type. A name that is neither SO_17_H nor SO_34_H yields the plain SO_03_H window.
    std::unique_ptr<SO_03_H> window = kind == "SO_17_H"   ? std::unique_ptr<SO_03_H>(new SO_17_H)
                                      : kind == "SO_34_H" ? std::unique_ptr<SO_03_H>(new SO_34_H)
                                                          : std::make_unique<SO_03_H>();
    SO_03_H& w = *window;
    if (kind != "SO_03_H") {
        // The same land registered in the window's series.
        dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
        // No WHERE clause is needed as buildFile registered a single land. The change is made
        // before Load and Prepare so that the window finds the land in its own series.
        db.execute("UPDATE 主テーブル SET 宅地区分 = ?", {kind == "SO_17_H" ? 4.0 : 6.0});
    }
    w.Load();
    // The last argument is 0 when the caller is absent or is SO_03, SO_17 or SO_34, and 6 for
    // another caller such as SO_07.
    w.Prepare(argc > 5 ? argv[5] : "SO_03", kLand, argc > 5 && std::string(argv[5]) != "SO_03" && std::string(argv[5]) != "SO_17" &&
                                                               std::string(argv[5]) != "SO_34"
                                                       ? 6
                                                       : 0);
    w.Show();
    QApplication::processEvents();
    QWidget* shown = qtUi.windowOf(w);
    if (shown && shown->isWindow()) shown->setGeometry(0, 0, width, height);
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    const std::string file = stem + ".png";
    if (shown) (shown->isWindow() ? shown->grab() : frame.grab()).save(QString::fromStdString(file));
    std::printf("picture: %s (%dx%d)\n", file.c_str(), shown ? shown->width() : 0, shown ? shown->height() : 0);
    w.Hide();
    w.Unload();
    fs::remove_all(root);
    // The exit code reports whether the backend had a widget for the window, so a run without a
    // picture ends with 1.
    return shown ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--breakdown") return breakdownTiming();
    // The stem is required: --picture alone falls through to the timing run. Size defaults to 1366
    // by 768, and the caller and window names are read from argv inside picture().
    if (argc > 2 && std::string(argv[1]) == "--picture")
        return picture(argc, argv, argv[2], argc > 3 ? std::atoi(argv[3]) : 1366, argc > 4 ? std::atoi(argv[4]) : 768);
    return timing();
}
