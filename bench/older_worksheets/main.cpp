// The older worksheet forms with 1,000 rows, beside the raw work of the same size, in alternating
// rounds (medians):
//   bench_older_worksheets time <work folder>    save and load of SO_OPT_04 and SO_OPT_08
//   bench_older_worksheets shots <work folder> <out dir> [width height]   pictures of both windows
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/bench_support.h"
#include "core/base/context.h"
#include "opinion/SO_OPT_04.h"
#include "opinion/SO_OPT_08.h"
#include "opinion/opinion_windows.h"
#include "opinion/worksheet_columns.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "platform/forms/qt/qt_ui.h"
#include "store/page_databases.h"
#include "store/title_page.h"

namespace {

namespace fs = std::filesystem;

std::string folder(const std::string& work) { return work + "/SOUZO/0001"; }

// Only the case folder is wiped, so no run starts on worksheets an earlier one saved; the rest of
// the work folder stays as it was.
void setUp(const std::string& work) {
    fs::remove_all(folder(work));
    fs::create_directories(folder(work));
    fs::create_directories(work + "/KAKAKU");
    auto& f = core::folders();
    f.ProgramFolder = work;
    f.RootFolder = work;
    f.ValuationRootFolder = work + "/SOUZO";
    f.MasterFolder = work + "/MST";
    f.CaseMasterFolder = work + "/MST_KAN";
    auto& o = core::openFile();
    o.CurrentFileNumber = 1;
    o.CurrentFileFolder = folder(work);
    o.DefaultPrefectureCode = "13";
    dao::Database db = SOU_SOUZO::CreateSO01Database(folder(work) + "/SO_01.MDB");
    db.execute("INSERT INTO 主テーブル (頁番号, 価格和暦, 評価員名) VALUES (1, '令和', '鑑定　太郎')");
    db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 7)");
}

// Rows as a tax office's statement holds them: every fourth a principal, the others its branches.
void fillStatement(SO_OPT_04& s, int rows) {
    auto& g = s.vaSpread1;
    g.setMaxRows(rows);
    for (int r = 1; r <= rows; ++r) {
        // Rows 1, 5, 9 and so on are principals; the columns from 12 to 33 that describe a branch
        // stay unset on them.
        const bool principal = r % 4 == 1;
        g.SetText(1, r, r % 3 ? "1" : "0");
        g.SetText(2, r, "世田谷-" + std::to_string(r));
        if (principal) {
            g.SetText(3, r, "公");
            g.SetText(4, r, "世田谷");
            g.SetText(5, r, "5");
            g.SetText(6, r, std::to_string(r % 999));
            g.SetText(7, r, std::to_string(300 + r % 97));
            g.SetText(8, r, "100");
            g.SetText(9, r, "101.5");
            // Column 10 is 4 above column 7 on each principal, since both add the same r % 97: row
            // 5 gets 305 and 309.
            g.SetText(10, r, std::to_string(304 + r % 97));
        } else {
            // Steps back to the block's principal: for row 7, 7 - 6 % 4 = 5, which is the number
            // row 5 carries in column 2.
            g.SetText(12, r, "世田谷-" + std::to_string(r - (r - 1) % 4));
            g.SetText(15, r, "310.5");
            // The values run from -2 to 2, zero included; row 2, column 16 gives 18 % 5 - 2 = 1.
            for (int c = 16; c <= 20; ++c) g.SetText(c, r, std::to_string((r + c) % 5 - 2));
            g.SetText(21, r, "98.0");
            g.SetText(22, r, "304.3");
            // Three groups of three columns: 25 to 27, 28 to 30 and 31 to 33.
            for (int i = 0; i < 3; ++i) {
                g.SetText(25 + 3 * i, r, "街路");
                g.SetText(26 + 3 * i, r, "幅員 6m");
                g.SetText(27 + 3 * i, r, "-1.0");
            }
        }
        g.SetText(23, r, r % 5 ? "" : "駅徒歩5分の住宅地");
    }
}

void fillList(SO_OPT_08& l, int rows) {
    auto& g = l.vaSpread1;
    g.setMaxRows(rows);
    for (int r = 1; r <= rows; ++r) {
        g.SetText(1, r, r % 3 ? "1" : "0");
        g.SetText(2, r, "世田谷-" + std::to_string(r));
        g.SetText(3, r, "世田谷区三軒茶屋一丁目" + std::to_string(r) + "番");
        g.SetText(4, r, "山田　太郎");
        g.SetText(5, r, std::to_string(300 + r % 97));
        for (int c = 6; c <= 14; ++c) g.SetText(c, r, std::to_string(100 + (r + c) % 5));
    }
}

using bench::median;

// The same records written raw: every cell, numbers in SS実数テーブル and texts in SS文字テーブル,
// in one transaction with the old ones deleted first.
void rawSave(const std::string& path, const forms::Grid& g, int rows, int cols) {
    // The store has to hold its tables already, which is why timeIt calls DATA_PUT before the
    // first round.
    dao::Database db = dao::Database::open(path);
    db.beginTrans();
    db.execute("UPDATE 主テーブル SET 最大行 = ? WHERE 頁番号 = 1", {double(rows)});
    db.execute("DELETE FROM SS実数テーブル");
    db.execute("DELETE FROM SS文字テーブル");
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) {
            // IsNumberCell picks the table for each cell. A blank number cell is still written, as
            // atof turns empty text into 0, so the record count is rows times cols: 56,000 for the
            // statement of 1,000 rows.
            if (opinion::IsNumberCell(g, c, r))
                db.execute("INSERT INTO SS実数テーブル VALUES (1, 0, ?, ?, ?)", {double(r), double(c), std::atof(g.GetText(c, r).c_str())});
            else
                db.execute("INSERT INTO SS文字テーブル VALUES (1, 0, ?, ?, ?)", {double(r), double(c), g.GetText(c, r)});
        }
    db.commitTrans();
}

// Turns every stored value into text and adds up the lengths, so each record is really fetched and
// the caller gets a result that depends on all of them.
double rawRead(const std::string& path) {
    dao::Database db = dao::Database::open(path);
    std::size_t n = 0;
    for (const char* t : {"SS実数テーブル", "SS文字テーブル"}) {
        auto rs = db.openRecordset(std::string("SELECT 行番号, 列番号, 値 FROM ") + t);
        for (; !rs.Eof(); rs.MoveNext()) n += rs[2].toText().size();
    }
    return double(n);
}

// Rounds of ours and the raw side in turn.
void rounds(const char* what, int rows, const std::function<void()>& ours, const std::function<void()>& raw, double target) {
    // Both sides run in the same 7 rounds, so a slow spell of the machine falls on both. The
    // target is only printed beside the ratio; it does not affect the exit code.
    const auto [x, y] = bench::alternating(7, ours, raw);
    std::printf("%s, %d rows: %.1f ms; raw: %.1f ms (%.2fx, target %.1fx)\n", what, rows, x, y, x / y, target);
}

int timeIt(const std::string& work) {
    // Declared first because the forms are loaded through it, and it has to outlive them.
    forms::HeadlessUi ui;
    setUp(work);
    constexpr int kRows = 1000;
    double sink = 0;
    {
        auto& s = ui.load<SO_OPT_04>();
        s.Show();
        fillStatement(s, kRows);
        // An untimed save, so that the rounds rewrite an existing store and the raw side has a
        // file to open.
        s.DATA_PUT();
        const std::string path = folder(work) + "/SO_OPT_04.MDB";
        rounds("SO_OPT_04 save (56 columns)", kRows, [&] { s.DATA_PUT(); }, [&] { rawSave(path, s.vaSpread1, kRows, 56); }, 1.5);
        // Reads what the save rounds left in the file, which is why the order of these two calls
        // matters.
        rounds("SO_OPT_04 load", kRows, [&] { s.DATA_GET(); }, [&] { sink += rawRead(path); }, 2.0);
        s.SkipSaveOnUnload = true;
        s.Unload();
    }
    {
        auto& l = ui.load<SO_OPT_08>();
        l.Show();
        fillList(l, kRows);
        l.DATA_PUT();
        const std::string path = folder(work) + "/SO_OPT_08.MDB";
        rounds("SO_OPT_08 save (14 columns)", kRows, [&] { l.DATA_PUT(); }, [&] { rawSave(path, l.vaSpread1, kRows, 14); }, 1.5);
        rounds("SO_OPT_08 load", kRows, [&] { l.DATA_GET(); }, [&] { sink += rawRead(path); }, 2.0);
        l.SkipSaveOnUnload = true;
        l.Unload();
    }
    // Using sink here keeps the raw reads' totals from being dropped as unused results.
    if (sink == 0) std::printf(" ");
    return 0;
}

int shots(int argc, char** argv, const std::string& work, const std::string& out, int width, int height) {
    // Qt needs the application object before any widget exists, so it comes ahead of installQtUi
    // and the forms.
    QApplication app(argc, argv);
    auto& qtUi = forms::qt::installQtUi();
    setUp(work);
    fs::create_directories(out);
    static SO_OPT_04& s = *new SO_OPT_04();
    // Form sizes are given in units of 15 to the pixel: a width of 1366 becomes 20490.
    s.setSize(width * 15, height * 15);
    s.Load();
    s.Show();
    fillStatement(s, 40);
    s.ImText1[0].setText("世田谷");
    s.RecalculateAll();
    static SO_OPT_08& l = *new SO_OPT_08();
    const std::string tag = std::to_string(width) + "x" + std::to_string(height);
    auto grab = [&](forms::Form& f, const std::string& name) {
        // Pending events are handled first so that the latest changes are painted before the
        // window is captured. The path is printed only if the window was found and the picture was
        // written.
        QApplication::processEvents();
        if (QWidget* w = qtUi.windowOf(f); w && w->grab().save(QString::fromStdString(out + "/" + name)))
            std::printf("picture: %s/%s\n", out.c_str(), name.c_str());
    };
    // The steps are nested, not started side by side, so each picture is taken before the next
    // change to the screen. The references they capture stay valid because shots does not return
    // until exec ends.
    QTimer::singleShot(700, [&, tag] {
        grab(s, "so_opt_04-" + tag + ".png");
        s.Option4[2].setValue(true);
        QTimer::singleShot(300, [&, tag] {
            grab(s, "so_opt_04-breakdown-" + tag + ".png");
            s.SkipSaveOnUnload = true;
            s.Unload();
            // The list is loaded only after the statement has been unloaded, so one window is up
            // at a time.
            l.setSize(width * 15, height * 15);
            l.Load();
            l.Show();
            fillList(l, 40);
            l.ImText1[0].setText("世田谷");
            QTimer::singleShot(700, [&, tag] {
                grab(l, "so_opt_08-" + tag + ".png");
                l.SkipSaveOnUnload = true;
                l.Unload();
                QApplication::exit(0);
            });
        });
    });
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_older_worksheets time <work folder> | shots <work folder> <out dir> [width height]\n");
        return 2;
    }
    // Done before the mode is chosen, so both modes run with the windows registered.
    opinion::RegisterOpinionWindows();
    const std::string mode = argv[1];
    if (mode == "time") return timeIt(argv[2]);
    // Width and height count only as a pair: with a width alone argc is 5, and the size stays 1366
    // by 768.
    if (mode == "shots" && argc > 3)
        return shots(argc, argv, argv[2], argv[3], argc > 5 ? std::atoi(argv[4]) : 1366, argc > 5 ? std::atoi(argv[5]) : 768);
    // An unknown mode, or shots without an output folder, ends with the same code as a missing
    // argument.
    return 2;
}
