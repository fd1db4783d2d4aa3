// The worksheet's exchange with thousands of rows, beside the raw work of the same size, in
// alternating rounds (medians):
//   bench_opinion_exchange time <work folder>    the T file import, the text copy and restore
//   bench_opinion_exchange shots <work folder> <out dir> [width height]   pictures of the dialogs
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/bench_support.h"
#include "core/base/context.h"
#include "exchange/opinion/SO_OPT_11_CsvImp.h"
#include "exchange/opinion/SO_WizOpt11_IN.h"
#include "exchange/opinion/SO_WizOpt11_OUT.h"
#include "exchange/opinion/worksheet_exchange_dialogs.h"
#include "exchange/opinion_csv_record.h"
#include "exchange/opinion_exchange.h"
#include "opinion/SO_OPT_11.h"
#include "opinion/opinion_windows.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/shell/safe_file.h"
#include "platform/text/cp932.h"
#include "platform/xlsx/office.h"
#include "platform/xlsx/xlsx.h"
#include "store/page_databases.h"
#include "store/title_page.h"
#include "tables/hjn_text.h"
#include "tables/you4_store.h"

namespace {

namespace fs = std::filesystem;

// Root of the one valuation file the benchmark works on. The last part has to agree with
// CurrentFileNumber 1 and with the ValuationRootFolder that setUp assigns, and the raw copy reads
// SO_OPT_11.TXT from here too.
std::string folder(const std::string& work) { return work + "/SOUZO/0001"; }

// Only the folder of file 0001 is emptied, so SO_01.MDB is created afresh on every run. Whatever
// else lies in the work folder, such as USB or an earlier raw_h.MDB, survives. Both modes call
// this before the worksheet is loaded, because the screens take their paths from the shared
// context filled here.
void setUp(const std::string& work) {
    fs::remove_all(folder(work));
    fs::create_directories(folder(work));
    fs::create_directories(work + "/USB");
    // A reference into the shared context: these assignments stay in force for the rest of the
    // process.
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
    db.execute("INSERT INTO 主テーブル (頁番号, 価格和暦) VALUES (1, '令和')");
    db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 7)");
}

using bench::median;

// Runs the two sides in turn, five rounds, and prints one line. The factor is ours divided by raw,
// so 30 ms against 20 ms prints 1.50x. The target is printed for the reader only; missing it
// changes neither the flow nor the exit code.
void rounds(const char* what, const std::function<void()>& ours, const std::function<void()>& raw, double target) {
    const auto [x, y] = bench::alternating(5, ours, raw);
    std::printf("%s: %.1f ms; raw: %.1f ms (%.2fx, target %.1fx)\n", what, x, y, x / y, target);
}

// A tax office's T file of n principal lands, each with two branches.
std::string taxFile(const std::string& work, int n) {
    // The returned path feeds the wizard, the raw reader and the pictures alike, so all of them
    // work on the same bytes.
    const std::string path = work + "/ABC_0001T.csv";
    clsTFmtOPT_11 w;
    w.WriteOpenText(path, true);
    w.FileWriteTitle();
    for (int i = 1; i <= n; ++i) {
        // One record object is reused for every land, so it is emptied before the next land's
        // fields are set by name.
        w.Clear();
        const std::string number = "01-" + std::to_string(i);
        w.COLDATA("F_FILE_ID", dao::Variant(std::string("T0001")));
        w.COLDATA("F_SHUYO_HYOJUNTI_BANGO", dao::Variant(number));
        w.COLDATA("F_SHUYO_SHOZAI", dao::Variant("世田谷区太子堂" + std::to_string(i) + "番"));
        // Every third land differs: i = 3 gets 公 here and 5-1 in the next field, while i = 1 and 2
        // get 鑑 and an empty text.
        w.COLDATA("F_SHUYO_HYOUJUNCHI_KUBUN", dao::Variant(std::string(i % 3 ? "鑑" : "公")));
        w.COLDATA("F_KOUKI_BANGO", dao::Variant(std::string(i % 3 ? "" : "5-1")));
        // Prices run from 300 to 396 and then repeat: i = 1 gives 301, i = 96 gives 396, i = 97
        // gives 300 again.
        w.COLDATA("F_SHUYO_ZENNEN_IKEN_KAKAKU", dao::Variant(300.0 + i % 97));
        w.COLDATA("F_NENKAN_CHIKA_HENDO", dao::Variant(101.5));
        w.COLDATA("F_SHAKUCHI_WARIAI", dao::Variant(60.0));
        for (int j = 1; j <= 2; ++j) {
            // The branch number is also the suffix of the field name. For i = 7 and j = 2 the
            // field ending in BANGO2 receives 01-7-2. With two branches a land makes three
            // worksheet rows, hence 15,000 rows from 5,000 lines.
            w.COLDATA("F_EDA_HYOJUNTI_BANGO" + std::to_string(j), dao::Variant(number + "-" + std::to_string(j)));
            w.COLDATA("F_EDA_KAKUSA" + std::to_string(j), dao::Variant(97.5));
        }
        w.FileWriteLocal();
    }
    // The file is closed before its path is handed out, since the callers open it for reading at
    // once.
    w.CloseText();
    return path;
}

// The measurements build on each other: the import comes first, then the grid is refilled for the
// text copy, the restore reads what the copy left in the USB folder, and the workbook update uses
// the first rows of the same grid. Moving one of them changes the input of those after it.
int timeIt(const std::string& work) {
    forms::HeadlessUi ui;
    setUp(work);
    opinion::RegisterOpinionWindows();
    opinion_exchange::RegisterWorksheetExchange();
    auto& s = ui.load<SO_OPT_11>();
    s.Show();
    // Collects sizes from the raw readers so that their work has a visible result and can't be
    // dropped by the optimizer; the test before the return uses it.
    double sink = 0;
    // The T file: the import of its lines into the grid against reading them with the record alone.
    constexpr int kLines = 5000;
    const std::string path = taxFile(work, kLines);
    // The handler is registered before Disp opens the dialog. With no user present, it fills in
    // the fields, runs the rounds inside the open dialog and closes it.
    ui.onModal("SO_WizOpt11_IN", [&](forms::Form& f) {
        auto& w = static_cast<opinion_exchange::SO_WizOpt11_IN&>(f);
        w.SSOption1[0].setValue(true);  // clear and import: no ratio question
        w.ImText1[0].setText(path);
        rounds("T file of 5,000 lines (15,000 rows) into the worksheet", [&] { w.ImportResidentialCsv(); },
               [&] {
                   clsTFmtOPT_11 r;
                   r.ReadOpenText(path);
                   // Takes the title line that taxFile wrote ahead of the records, so the loop
                   // below meets land records only.
                   r.FileReadEx(true);
                   while (!r.EOFText()) {
                       r.Clear();
                       r.FileReadEx();
                       sink += r.COLDATA("F_SHUYO_HYOJUNTI_BANGO").toText().size();
                   }
               },
               2.0);
        w.CmdCancel.click();
    });
    ::SO_WizOpt11_IN::Disp(s);
    // Copy and restore of 5,000 rows against the same bytes written and read raw.
    constexpr int kRows = 5000;
    auto& g = s.vaSpread1;
    // From here the grid no longer holds the T file: it is set to 5,000 rows and the cells used
    // below are overwritten.
    g.setMaxRows(kRows);
    for (int r = 1; r <= kRows; ++r) {
        g.SetText(1, r, "1");
        g.SetText(2, r, "02-" + std::to_string(r));
        g.SetText(4, r, "世田谷区三軒茶屋" + std::to_string(r));
        g.SetText(7, r, std::to_string(300 + r % 97));
        g.SetText(38, r, "駅徒歩5分");
    }
    const std::string target = work + "/USB";
    ui.onModal("SO_OPT_TXTCOPY", [&](forms::Form& f) {
        auto& d = static_cast<opinion_exchange::SO_OPT_TXTCOPY&>(f);
        d.ImText1[0].setText(target);
        rounds("text copy of 5,000 rows", [&] {
                   // Column 1 is set again in every round, so each copy starts from the same marks
                   // whatever the previous one left there. This loop is part of the measured time.
                   for (int r = 1; r <= kRows; ++r) g.SetText(1, r, "1");
                   // Both answers are queued before COPY_START, which asks the question and
                   // reports the count while it runs. Each round needs its own pair.
                   ui.answerMsgBox("に複写しても良いですか？", forms::vbOK);
                   ui.answerMsgBox("件のデータを複写しました。", forms::vbOK);
                   d.COPY_START();
               },
               [&] {
                   // Reads the two text files of the worksheet whole and in binary, so no line end
                   // is altered on the way.
                   std::ifstream a(folder(work) + "/SO_OPT_11.TXT", std::ios::binary), b(folder(work) + "/SO_OPT_11_H.TXT", std::ios::binary);
                   const std::string x((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
                   const std::string y((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
                   // Two files into two folders make four writes a round.
                   for (const char* dir : {"/raw1", "/raw2"}) {
                       fs::create_directories(work + dir);
                       shell::writeFileSafely(work + dir + "/SO_OPT_11.TXT", x);
                       shell::writeFileSafely(work + dir + "/SO_OPT_11_H.TXT", y);
                   }
               },
               2.0);
        // Hiding the dialog ends its modal run, and Disp returns to the caller.
        d.Hide();
    });
    ::SO_OPT_TXTCOPY::Disp(s);
    const std::string rawFactors = work + "/raw_h.MDB";
    // A factor database from an earlier run would still be here, as setUp does not clear the work
    // folder itself.
    fs::remove(rawFactors);
    SOU_SOUZO::CreateOpt11HDatabase(rawFactors);
    ui.onModal("SO_OPT_TXTREST", [&](forms::Form& f) {
        auto& d = static_cast<opinion_exchange::SO_OPT_TXTREST&>(f);
        d.ImText1[0].setText(target);
        rounds("text restore of 5,000 rows (listed, restored, their factor rows written)", [&] {
                   // The list has to be filled first, because REST_START restores from what
                   // Disp_Data has listed. Both are timed together.
                   d.Disp_Data();
                   ui.answerMsgBox("件データを復元しました。", forms::vbOK);
                   d.REST_START();
               },
               [&] {
                   // The same bytes read and split, and the same factor rows written in one transaction.
                   for (const char* f : {"/SO_OPT_11.TXT", "/SO_OPT_11_H.TXT"}) {
                       std::ifstream a(target + f, std::ios::binary);
                       const std::string x((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
                       // The file's bytes are CP932 while the reader takes UTF-8, so the
                       // conversion counts as part of the raw work.
                       auto in = T_sisan::TextRecordReader::fromUtf8(text::fromCp932(x));
                       while (!in.atEnd()) sink += in.field().text.size();
                   }
                   dao::Database db = dao::Database::open(rawFactors);
                   // One transaction spans all 5,000 inserts. Without it SQLite would commit each
                   // row by itself, and the raw side would mostly measure commits.
                   db.beginTrans();
                   for (int r = 1; r <= kRows; ++r)
                       db.execute("INSERT OR REPLACE INTO 主テーブル (標準地番号, 行番号, 比準表名, 用途区域, 本年意見価格, 比準する価格, 街路条件, "
                                  "交通条件, 環境条件, 行政条件, その他条件, 場所的修正, 場所的修正比準, 意見価格, 目標格差) VALUES (?, 0, '', '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
                                  {"02-" + std::to_string(r)});
                   db.commitTrans();
               },
               2.0);
        d.Hide();
    });
    ::SO_OPT_TXTREST::Disp(s);
    // The workbook update of 2,000 rows against opening and saving the same workbook unchanged.
    if (xlsx::officeAvailable()) {
        constexpr int kBook = 2000;
        const std::string plain = work + "/tax.xlsx", book = work + "/ABC_0001T.xls", out = work + "/out.xls";
        {
            // The writer lives in its own block, so it is gone before convertWorkbook opens the
            // file it saved.
            xlsx::NewWorkbook wb(plain);
            wb.addSheet("テーブル");
            wb.addSheet("評定根基テーブル");
            // Row 1 stays free of land numbers. Row 2 holds 02-1 and row 2001 holds 02-2000, the
            // same numbers the grid has in its rows 1 to 2000.
            for (int r = 2; r <= kBook + 1; ++r) wb.set("テーブル", xlsx::cellName(r, 4), "02-" + std::to_string(r - 1));
            wb.save();
        }
        xlsx::convertWorkbook(plain, "", book, "qentam7391");
        // Marks the first 2,000 of the grid's 5,000 rows again, after the copy rounds have used
        // the column.
        for (int r = 1; r <= kBook; ++r) g.SetText(1, r, "1");
        ui.onModal("SO_WizOpt11_OUT", [&](forms::Form& f) {
            auto& w = static_cast<opinion_exchange::WorkbookWizard&>(f);
            w.ImText1[0].setText(book);
            w.ImText1[1].setText(out);
            w.ImText1[2].setText("qentam7391");
            w.Option1[4].setValue(true);
            // Three rounds here instead of the five that rounds() makes. Both sides read the same
            // book and write elsewhere, so the input stays the same from round to round.
            const auto [updated, unchanged] = bench::alternating(3, [&] { w.UpdateWorkbook(); }, [&] {
                auto opened = xlsx::openWorkbook(book, "qentam7391");
                xlsx::saveWorkbook(*opened, work + "/raw.xls", "qentam7391");
            });
            std::printf("workbook update of 2,000 rows (.xls with its password): %.0f ms; opened and saved unchanged: %.0f ms "
                        "(%.2fx, target 1.5x)\n",
                        updated, unchanged, updated / unchanged);
            w.CmdCancel.click();
        });
        ::SO_WizOpt11_OUT::Disp(s);
    }
    // Has to be set before Unload, as it is the unloading that would save the made-up rows.
    s.SkipSaveOnUnload = true;
    s.Unload();
    if (sink == 0) std::printf(" ");
    return 0;
}

// Everything after the worksheet is shown happens in timer callbacks, which run once app.exec is
// entered. The dialogs follow one another in one callback, and its last line ends the event loop.
int shots(int argc, char** argv, const std::string& work, const std::string& out, int width, int height) {
    QApplication app(argc, argv);
    auto& qtUi = forms::qt::installQtUi();
    setUp(work);
    fs::create_directories(out);
    opinion::RegisterOpinionWindows();
    // fs::copy without an overwrite option fails on files that already exist, so the old templates
    // go first.
    fs::remove_all(work + "/Template");
    fs::copy(std::string(MEROVIN_SOURCE_DIR) + "/data/Template", work + "/Template", fs::copy_options::recursive);
    const std::string path = taxFile(work, 30);
    // Never deleted, so no destructor of the window runs while the application object is being
    // torn down.
    static SO_OPT_11& s = *new SO_OPT_11();
    s.setMdiChild(false);
    // The form's size is given in fifteenths of the requested unit: 1366 by 768 becomes 20490 by
    // 11520.
    s.setSize(width * 15, height * 15);
    s.Load();
    s.Show();
    for (int r = 1; r <= 20; ++r) {
        s.vaSpread1.SetText(1, r, "1");
        s.vaSpread1.SetText(2, r, "02-" + std::to_string(r));
    }
    const std::string tag = std::to_string(width) + "x" + std::to_string(height);
    // Pending events are handled first, so the picture shows the latest layout and texts. A form
    // without a window, or a failed save, prints nothing. A typical name is
    // wizard-step2-1366x768.png.
    auto grab = [&](forms::Form& f, const std::string& name) {
        QApplication::processEvents();
        if (QWidget* w = qtUi.windowOf(f); w && w->grab().save(QString::fromStdString(out + "/" + name + "-" + tag + ".png")))
            std::printf("picture: %s/%s-%s.png\n", out.c_str(), name.c_str(), tag.c_str());
    };
    QTimer::singleShot(300, [&] {
        {
            opinion_exchange::SO_WizOpt11_IN w;
            w.Load();
            // Started before Disp, which does not return while the dialog is open; the callback
            // fires inside the dialog's own event loop. It captures locals by reference, and they
            // stay alive because Disp is still running.
            QTimer::singleShot(400, [&] {
                w.ImText1[0].setText(path);
                w.ImText1[1].setText("世田谷");
                w.ImText1[2].setText("目黒");
                // The file names count one higher than the argument: ShowStep(1) is saved as step2
                // and ShowStep(5) as step6.
                for (int step : {1, 2, 3, 4, 5}) {
                    w.ShowStep(step);
                    grab(w, "wizard-step" + std::to_string(step + 1));
                }
                w.close();
            });
            w.Disp(s);
        }
        {
            T_sisan::You4Format f;
            f.zone = "住宅地";
            f.name = "標準";
            f.zoneNumber = 1;
            f.rowCount = 70;
            for (auto [r, name] : std::vector<std::pair<int, const char*>>{
                     {3, "幅員"}, {5, "舗装"}, {17, "最寄駅への接近性"}, {40, "上水道"}, {50, "用途地域"}, {62, "その他"}})
                f.rows[r] = {"", "", name, "", "", "", 1};
            // The format file is written before the screen below is loaded, so that the screen can
            // find it.
            T_sisan::WriteYou4Format(T_sisan::You4Path(), f);
            // The worksheet owns this screen, and d is only a reference into it, valid as long as
            // CompanionScreen is not replaced. No timer is needed: the steps after Disp run
            // straight on.
            s.CompanionScreen = std::make_unique<opinion_exchange::SO_OPT_11_CsvImp>();
            auto& d = static_cast<opinion_exchange::SO_OPT_11_CsvImp&>(*s.CompanionScreen);
            d.Load();
            d.Disp(s);
            d.imTxt[0].setText(path);
            d.PreviewSource();
            // Each pair joins a row of the first grid to a row of the second. For {6, 10} the
            // active cells become row 6 on the left and row 10 on the right, and both must be set
            // before Assign, which takes no arguments.
            for (auto [row, col] : std::vector<std::pair<int, int>>{{1, 3}, {3, 4}, {6, 10}, {36, 20}}) {
                d.Spd[0].setActiveCell(2, row);
                d.Spd[1].setActiveCell(1, col);
                d.Assign();
            }
            d.Cbo[0].setText("税務署様式");
            grab(d, "outside-csv");
            d.Hide();
        }
        {
            opinion_exchange::SO_OPT_TXTCOPY c;
            c.Load();
            QTimer::singleShot(300, [&] {
                c.ImText1[0].setText(work + "/USB/");
                grab(c, "txtcopy");
                c.Hide();
            });
            c.Disp(s);
        }
        {
            opinion_exchange::SO_OPT_TXTREST r;
            r.Load();
            QTimer::singleShot(300, [&] {
                // Two pictures of one dialog: first as it opens, then with a folder entered and
                // its contents listed.
                grab(r, "txtrest");
                r.ImText1[0].setText(work + "/USB/");
                r.Disp_Data();
                grab(r, "txtrest-list");
                r.Hide();
            });
            r.Disp(s);
        }
        s.SkipSaveOnUnload = true;
        s.Unload();
        // Lets app.exec return 0, which becomes the exit code of the program.
        QApplication::exit(0);
    });
    return app.exec();
}

}  // namespace

// Exit code 2 stands for wrong arguments, 0 for a finished run. The picture size counts only when
// both numbers are given; a width alone leaves 1366 by 768.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_opinion_exchange time <work folder> | shots <work folder> <out dir> [width height]\n");
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "time") return timeIt(argv[2]);
    if (mode == "shots" && argc > 3)
        return shots(argc, argv, argv[2], argv[3], argc > 5 ? std::atoi(argv[4]) : 1366, argc > 5 ? std::atoi(argv[5]) : 768);
    return 2;
}
