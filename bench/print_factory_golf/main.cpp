// The large-factory report and case-card prints: speed of large runs and pictures of the screens.
//   bench_print_factory_golf time [lands [rounds]]     300 lands x F-1-1, F-1-2, F-2-2, F-4-3 beside bare
//                                                      rendering plus raw reads, and x F-1-1, F-1-2, F-2-1
//                                                      beside bare rendering; ours and the raw side
//                                                      alternate land by land, medians; then the first
//                                                      preview page of a full run
//   bench_print_factory_golf preview [lands [rounds]]  300 lands x 4 pages, the full preview (every page, its
//                                                      first painted) beside the rows read raw and the same
//                                                      pages rendered bare
//   bench_print_factory_golf preview-qt [lands [rounds]] the same on the real screen and preview window, with the
//                                                      first page in view
//   bench_print_factory_golf checksheet [lands]        the check-sheet tab's first visit
//   bench_print_factory_golf checks [n,n,... [rounds]] the run's checks of every land at each size (300 and
//                                                      4,800 unless given): the time a land
//   bench_print_factory_golf cards [lands [rounds]]    300 lands x 5 cards through SO_PRN_04 beside the
//                                                      card printers called directly
//   bench_print_factory_golf workbooks [lands [rounds]] 20 lands x 5 pages to workbooks beside writing
//                                                      the finished workbooks once
//   bench_print_factory_golf --picture <stem> <screen> [w h [tab]]   SO_PRN_03 … SO_PRN_06 at w x h
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "support/bench_support.h"
#include "support/screen_saves.h"
#include "cases/published_cases.h"
#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "output/mdu_output.h"
#include "output/print_engine.h"
#include "output/print_settings.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "platform/report/render.h"
#include "platform/report/preview_surface.h"
#include "platform/xlsx/office.h"
#include "platform/xlsx/xlsx.h"
#include "print/cases/case_sheets.h"
#include "print/series/case_cards.h"
#include "print/checks/page_checks.h"
#include "output/frm_msg_list.h"
#include "core/db/kelmar_db.h"
#include "store/registry.h"
#include "store/file_settings_store.h"
#include "print/factory_golf/SO_PRN_03.h"
#include "print/factory_golf/SO_PRN_04.h"
#include "print/factory_golf/SO_PRN_05.h"
#include "print/factory_golf/SO_PRN_06.h"
#include "print/factory_golf/factory_golf_print.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "store/file_settings_store.h"
#include "store/title_page.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Measures on the steady clock, so a change of the system time during a run cannot bend a figure.
// The result keeps fractions of a millisecond.
double ms(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Takes its own copy to sort, so the caller's vector keeps the order of the rounds for the "ratios
// by round" lines. An even count averages the middle two, so 4, 1, 3, 2 gives 2.5. An empty vector
// gives 0 and is not indexed.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The name is the key that joins a land's registry row, its page rows, the printers' argument and
// the names of its workbook files. Land 3 is 大工場-3. pictures() replaces the prefix in the registry
// for the golf screens, so this name does not find the land there.
std::string landName(int i) { return "大工場-" + std::to_string(i); }
// Reads the open file's folder anew at each call, so it is of use only after prepare() has set
// CurrentFileFolder.
std::string folder() { return core::openFile().CurrentFileFolder; }

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The pages of the large-factory lands the benchmarked forms read, with five adopted cases of a
// master of 50 and a published-price card per land.
void prepare(const fs::path& root, int lands) {
    // Whatever stands at root is deleted before the new tree is built, so callers must pass a
    // scratch folder of their own.
    fs::remove_all(root);
    fs::create_directories(root / "SOUZO" / "0001");
    fs::create_directories(root / "Cor_V8");
    for (const auto& e : fs::directory_iterator(fs::path(MEROVIN_SOURCE_DIR) / "data" / "Cor_V8"))
        fs::copy_file(e.path(), root / "Cor_V8" / e.path().filename(), fs::copy_options::overwrite_existing);
    for (const char* f : {"HyokaExcel_H31.ini", "HyokaExcel_H31ALL.ini"})
        fs::copy_file(fs::path(MEROVIN_SOURCE_DIR) / "data" / f, root / f, fs::copy_options::overwrite_existing);
    // The resets come before the folders and the open file are set, so that they cannot undo those
    // settings. The settings must in turn come before the first database is created, because
    // folder() reads the path from them.
    core::resetContext();
    core::resetFileSettings();
    auto& f = core::folders();
    f.ProgramFolder = root.string();
    f.ValuationRootFolder = (root / "SOUZO").string();
    core::openFile().CurrentFileNumber = 1;
    core::openFile().CurrentFileFolder = (root / "SOUZO" / "0001").string();
    {
        dao::Database db = SOU_SOUZO::CreateSO01Database(SOU_SOUZO::TitlePagePath());
        db.execute("INSERT INTO 主テーブル (頁番号, 担当部署1, 所在地１, 名称１, 電話番号, ＦＡＸ, 評価員名, 価格和暦) VALUES "
                   "(1, '評価部', '東京都千代田区', '鑑定所', '03-1234-5678', '03-1234-5679', '鑑定　一郎', '令和')");
        db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 7)");
    }
    {
        const std::string t02 = folder() + "/SO_T02.MDB";
        Sou_jirei::CreateT02Database(t02);
        dao::Database db = dao::Database::open(t02);
        // The cases are 50 times 19 inserts (one main row, nine numbers, nine texts), 950 in all.
        // The one transaction keeps each of them from being committed by itself.
        db.execute("BEGIN");
        for (int c = 1; c <= 50; ++c) {
            // Each case differs a little from the next: case 1 has the number 501 and the unit
            // price 52001, case 50 has 550 and 52050. The key is the pair 取引 and c, which the
            // lands' sales pages refer to.
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 土地区分, 土地単価) VALUES ('取引', ?, '大規模', ?, 1, ?)",
                       {double(c), double(500 + c), 52000.0 + c});
            const std::map<int, double> card{{2, 5}, {3, 4}, {4, 10}, {13, 12.5}, {17, 1200}, {21, 60}, {22, 200}, {49, 2}, {50, 31}};
            for (const auto& [k, v] : card)
                db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES ('取引',?,'SO_T02_1',?,?)",
                           {double(c), double(k), v});
            const std::map<int, std::string> texts{{8, "令和"}, {64, "更地"}, {53, "ほぼ長方形"}, {66, "北西"}, {67, "市道"},
                                                   {15, "舗装"}, {23, "東京"}, {46, "市街化区域"}, {47, "工業地域"}};
            for (const auto& [k, v] : texts)
                db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES ('取引',?,'SO_T02_1',?,?)",
                           {double(c), double(k), v});
        }
        db.execute("COMMIT");
        const std::string k03 = folder() + "/SO_K03.MDB";
        Sou_jirei::CreateK03Database(k03);
        dao::Database cards = dao::Database::open(k03);
        cards.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 事例名, 事例番号, 事例番号２) VALUES ('公示', 1, 1, '千代田', 5, 1)");
    }
    // The registry stays in one transaction for all lands. A land takes 23 rows here: the main
    // row, twelve texts and ten numbers, so 300 lands make 6,900 inserts.
    dao::Database reg = SOU_SOUZO::CreateSO02Database(SOU_SOUZO::RegistryPath());
    reg.execute("BEGIN");
    for (int i = 1; i <= lands; ++i) {
        reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (?, ?, 4, 1)", {double(i), landName(i)});
        const std::pair<int, std::string> texts[] = {{1, "一番町１２３番４"}, {10, "千代田区"}, {2, "一番町１２－３"}, {3, "株式会社　甲工業"},
                                                     {4, "令和"}, {6, "令和"}, {7, "令和"}, {5, "第１２３号"}, {9, "東鑑"},
                                                     {14, "鑑定　二郎"}, {11, "工場長　乙野三郎"}, {12, repeat("敷地全体及び周辺", 6)}};
        for (const auto& [v, t] : texts)
            reg.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {landName(i), double(v), t});
        const std::pair<int, double> numbers[] = {{1, 51234.5}, {2, 6}, {3, 12}, {4, 20}, {5, 6}, {6, 12}, {7, 25},
                                                  {9, 6}, {10, 12}, {11, 1}};
        for (const auto& [v, x] : numbers)
            reg.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {landName(i), double(v), x});
    }
    reg.execute("COMMIT");
    // Keyed by page database and then by land. All pages are gathered in memory first, so that
    // each database is created and filled once, with every land handed over together.
    std::map<std::string, std::map<std::string, store::PageValues>> pages;
    for (int i = 1; i <= lands; ++i) {
        const std::string land = landName(i);
        store::PageValues sales;
        // Five slots share the page, each with a block of three texts and twelve numbers. Slot s
        // owns texts 3s-2 to 3s and numbers 12s-11 to 12s, so slot 2 has texts 4 to 6 and numbers
        // 13 to 24. No block touches its neighbour.
        for (int s = 1; s <= 5; ++s) {
            sales.texts[{1, double(3 * s - 2)}] = std::string("取引");
            sales.texts[{1, double(3 * s - 1)}] = repeat("所", 20);
            sales.texts[{1, double(3 * s)}] = std::string("令和");
            // Chooses the case of the master that the slot adopts. The remainder plus one stays
            // within 1 to 50, and the five slots of a land get five different cases: land 1 takes
            // 3 to 7, land 48 takes 50, 1, 2, 3, 4. RawReads::land() and the direct side of
            // cards() repeat this formula, so the three must change together.
            sales.numbers[{1, double(12 * s - 11)}] = double((i + s) % 50 + 1);
            sales.numbers[{1, double(12 * s - 10)}] = 123.456;
            // Fills the nine numbers between the slot's first two and its last. In slot 1, k runs
            // from 9 to 1 and writes numbers 3 to 11 with 109 down to 101.
            for (int k = 9; k >= 1; --k) sales.numbers[{1, double(12 * s - k)}] = 100 + k;
            sales.numbers[{1, double(12 * s)}] = 52000;
        }
        // The five blocks of twelve end at number 60, so these two lie just behind them and belong
        // to no slot.
        sales.numbers[{1, 61}] = 52000;
        sales.numbers[{1, 62}] = 52000;
        sales.memos[{1, 16}] = std::string("ａ事例＄Ａ円、ｂ事例＄Ｂ円を重視し、比準価格を＄Ｊ円と決定した。");
        pages["SO_17"][land] = sales;
        store::PageValues income;
        income.head["算定方法"] = 1;
        for (int v = 4; v <= 24; ++v) income.numbers[{1, double(v)}] = 1000.0 * v;
        income.memos[{1, 3}] = repeat("収益還元法による。", 8);
        pages["SO_18"][land] = income;
        store::PageValues cost;
        for (int v = 2; v <= 28; ++v) cost.numbers[{1, double(v)}] = 100.5 * v;
        cost.texts[{1, 4}] = std::string("千代田区一番町");
        cost.memos[{1, 2}] = repeat("原価法の適用について。", 6);
        pages["SO_19"][land] = cost;
        store::PageValues rec;
        rec.numbers[{1, 1}] = 52000;
        rec.memos[{1, 1}] = std::string("比準価格＄Ｊ円、収益価格＄Ｓ円、積算価格＄Ｇ円から標準価格を＄Ｈ円と決定した。");
        rec.memos[{1, 2}] = repeat("市場の特性について述べる。", 5);
        pages["SO_20"][land] = rec;
        store::PageValues pub;
        pub.texts[{1, 1}] = std::string("公示");
        pub.numbers[{1, 1}] = 1;
        pub.texts[{1, 2}] = std::string("千代田");
        for (int v = 4; v <= 25; ++v) pub.numbers[{1, double(v)}] = 1.5 * v;
        for (int v = 3; v <= 17; ++v) pub.texts[{1, double(v)}] = std::string("内訳");
        pages["SO_21"][land] = pub;
        store::PageValues dec;
        for (int v = 6; v <= 16; ++v) dec.numbers[{1, double(v)}] = v;
        dec.memos[{1, 6}] = std::string("地積＄Ｍ㎡、標準価格＄Ｈ円から鑑定評価額＄Ｎ円を決定した。");
        dec.memos[{1, 7}] = std::string("＄個性率内訳");
        pages["SO_22"][land] = dec;
        store::PageValues rent;
        for (int v = 1; v <= 11; ++v) rent.numbers[{1, double(v)}] = v == 2 ? 4.5 : 123456;
        pages["SO_28"][land] = rent;
        store::PageValues others;
        others.memos[{1, 1}] = std::string("その他の手法：比準価格＄Ｊ円。");
        others.memos[{1, 2}] = repeat("評価できなかった理由。", 4);
        pages["SO_29"][land] = others;
        store::PageValues leaseStandard;
        leaseStandard.numbers[{1, 1}] = 600000;
        leaseStandard.numbers[{1, 2}] = 62.5;
        leaseStandard.memos[{1, 1}] = std::string("比準価格＄Ｊ円、標準価格＄Ｙ円、割合＄Ｗ％。");
        pages["SO_30"][land] = leaseStandard;
        store::PageValues leaseDecision;
        leaseDecision.numbers[{1, 1}] = 610000;
        leaseDecision.numbers[{1, 2}] = 60;
        leaseDecision.memos[{1, 1}] = std::string("地積＄Ｍ㎡、総額＄Ｚ円、割合＄Ｗ％。");
        pages["SO_31"][land] = leaseDecision;
    }
    // The databases made here are the ten that timings() and previewTimings() name for their raw
    // reads. A name added to those lists needs a page filled above, or there is no database of
    // that name to open.
    for (auto& [name, byLand] : pages) {
        dao::Database db = SOU_SOUZO::CreatePageDatabase(name, SOU_SOUZO::PageDatabasePath(name));
        bench::saveAsScreens(db, name, byLand);
    }
}

// A plain holder with no clean-up of its own: the modes delete root themselves when their figures
// are printed. The screen comes from OpenWindow and is not deleted through this struct.
struct Env {
    fs::path root;
    SO_PRN_03* screen = nullptr;
};

// Sets up a benchmark in the order it needs: the data, then the registration of the print screens,
// then the window opened by name, then Disp. The callers create the QApplication and the user
// interface before this call, since a window is opened here. The main-menu callback does nothing,
// as there is no menu behind the screen.
Env openFactory(const char* tag, int lands) {
    Env e;
    // The process number in the name keeps two benchmarks running at the same time from deleting
    // each other's folder in prepare().
    e.root = fs::temp_directory_path() / (std::string("bench_print_fg_") + tag + "_" + std::to_string(::getpid()));
    prepare(e.root, lands);
    print::RegisterFactoryGolfPrint();
    SOU_SOUZO::SetMainMenu([](bool) {});
    // The cast is not checked at run time, so the window name and the class must be kept in step.
    e.screen = static_cast<SO_PRN_03*>(SOU_SOUZO::OpenWindow("SO_PRN_03"));
    e.screen->Disp(nullptr, false);
    return e;
}

using Printer = int (SO_PRN_03::*)(const std::string&, int, bool);
// The name serves the printed report alone; the pointer is what runs.
struct Form {
    const char* name;
    Printer print;
};

// The raw side of one land: the rows of every page database the forms read (with the entries record
// a report page keeps beside the row), on connections kept open.
struct RawReads {
    std::vector<std::pair<std::string, dao::Database>> dbs;
    // Opens the page databases asked for and then three fixed ones: the registry, the title page
    // and the case master. An empty list therefore still opens these three. prepare() must have
    // run, and the connections last as long as the object, so land() does not pay for opening
    // files.
    explicit RawReads(const std::vector<std::string>& names) {
        for (const auto& n : names) dbs.emplace_back(n, dao::Database::open(SOU_SOUZO::PageDatabasePath(n)));
        dbs.emplace_back("SO_02", dao::Database::open(SOU_SOUZO::RegistryPath()));
        dbs.emplace_back("SO_01", dao::Database::open(SOU_SOUZO::TitlePagePath()));
        dbs.emplace_back("SO_T02", dao::Database::open(folder() + "/SO_T02.MDB"));
    }
    // Fetches the rows of one land and drops them, so only the cost of reading is left. With the
    // ten page databases that is 61 recordsets a land: 2 from the title page, 15 from the case
    // master, and 4 from each page database and the registry. One more is read from every database
    // that keeps entry records.
    void land(int i) {
        for (auto& [n, db] : dbs) {
            if (n == "SO_01") {
                db.openRecordset("SELECT * FROM 主テーブル WHERE 頁番号 = 1");
                db.openRecordset("SELECT * FROM 実数テーブル");
                continue;
            }
            if (n == "SO_T02") {
                for (int s = 1; s <= 5; ++s) {
                    // The same choice of case as in prepare(), so that the raw side reads the very
                    // cards the land's sales page refers to.
                    const double c = (i + s) % 50 + 1;
                    db.openRecordset("SELECT * FROM 主テーブル WHERE 管理名 = '取引' AND 管理番号 = ?", {c});
                    db.openRecordset("SELECT * FROM 実数テーブル WHERE 管理名 = '取引' AND 管理番号 = ?", {c});
                    db.openRecordset("SELECT * FROM 文字テーブル WHERE 管理名 = '取引' AND 管理番号 = ?", {c});
                }
                continue;
            }
            db.openRecordset("SELECT * FROM 主テーブル WHERE 標準地番号 = ?", {landName(i)});
            for (const char* t : {"実数テーブル", "文字テーブル", "メモテーブル"})
                db.openRecordset(std::string("SELECT * FROM ") + t + " WHERE 標準地番号 = ?", {landName(i)});
            // The land's entries record, which a report page keeps beside its row.
            if (store::KeepsEntryRecords(n))
                db.openRecordset("SELECT 記録 FROM \"~merovin entries\" WHERE 標準地番号 = ?", {landName(i)});
        }
    }
};

// One page as its printer left it: the template's path, and each item's name with its text. This
// is enough to draw the page again without a database.
struct Filled {
    std::string templ;
    std::vector<std::pair<std::string, std::string>> items;
};

// The forms of every land through their printers and, beside them in the same print job, the same
// pages filled from the texts the printers wrote (no database), with raw reads when asked.
void pageSet(Env& e, int lands, int rounds, const std::vector<Form>& forms, const std::vector<std::string>& dbs,
             bool withRaw) {
    SO_PRN_03& s = *e.screen;
    // Mode 2 is also what the bare side passes to OpenTemplatePage, EndTemplatePage and
    // EndPrintJob, and its output goes to PdfOutputPath. The preview benchmarks use 1 in the same
    // places, and the two sides of a comparison must agree on it.
    s.PrintMode = 2;
    std::vector<Filled> filled;
    // The hook is handed a reference to the printer's own page, so the path and the texts are
    // copied out at once. The pages arrive land by land and, within a land, in the order of forms;
    // the bare side counts on that order.
    s.onPageFilled = [&](report::Page& p) {
        Filled f{p.templ().path, {}};
        for (const auto& name : p.itemsReached()) f.items.emplace_back(name, p.itemByName(name).text);
        filled.push_back(std::move(f));
    };
    MduPrint_V7::printGlobals().PdfOutputPath = (e.root / "pages.pdf").string();
    for (int i = 1; i <= lands; ++i) {
        MduPrint_V7::printGlobals().PrintPageCount = 0;
        s.BeginLandReads(landName(i));
        for (const auto& f : forms) (s.*f.print)(landName(i), 0, true);
        s.EndLandReads();
    }
    MduPrint_V7::EndPrintJob(2, 1, 1);
    // Taken off before the timed rounds, so that the recording neither adds to our side's time nor
    // appends to the list while the bare side reads it.
    s.onPageFilled = nullptr;
    const std::size_t per = forms.size();
    // The bare side finds a land's pages by position, so there must be exactly one page for each
    // form and land. With four forms, land 2 owns entries 4 to 7. One page too many or too few
    // would shift every land after it and set unlike pages side by side, so the run stops here.
    if (filled.size() != per * static_cast<std::size_t>(lands)) {
        std::printf("pages filled: %zu, expected %zu\n", filled.size(), per * static_cast<std::size_t>(lands));
        std::_Exit(1);
    }
    RawReads raw(dbs);
    std::vector<double> ours, bare, ratios;
    std::vector<std::vector<double>> byForm(per);
    const dao::ReadScope runFiles;  // as the print run holds the lands' files (the raw side's stay open)
    for (int r = 0; r < rounds; ++r) {
        double o = 0, b = 0;
        std::vector<double> fm(per, 0);
        // Both sides draw into one print job and one file, so a round writes each page twice: 300
        // lands with four forms make 2,400 pages.
        MduPrint_V7::printGlobals().PdfOutputPath = (e.root / "both.pdf").string();
        for (int i = 1; i <= lands; ++i) {
            auto printers = [&] {
                const auto t = Clock::now();
                MduPrint_V7::printGlobals().PrintPageCount = 0;
                // As the run does: one land's pages share its page reads.
                s.BeginLandReads(landName(i));
                // The time of each form is taken inside the time of the land. The opening and
                // closing of the land's shared reads count in the total only, so the figures by
                // form add up to a little less than it.
                for (std::size_t k = 0; k < per; ++k) {
                    const auto t1 = Clock::now();
                    (s.*forms[k].print)(landName(i), 0, true);
                    fm[k] += ms(t1);
                }
                s.EndLandReads();
                o += ms(t);
            };
            auto rendering = [&] {
                const auto t = Clock::now();
                // Within the bare side's time, so the floor is reading plus drawing. Without raw
                // reads the floor is drawing alone, from texts already in memory.
                if (withRaw) raw.land(i);
                for (std::size_t n = per * static_cast<std::size_t>(i - 1); n < per * static_cast<std::size_t>(i); ++n) {
                    MduPrint_V7::Page p;
                    long bx = 500, by = 0;
                    MduPrint_V7::OpenTemplatePage(p, filled[n].templ, 2, bx, by, 0, 0, true, true, "", 0, 0);
                    MduPrint_V7::SetDefaultPageFont(p);
                    for (const auto& [name, text] : filled[n].items) {
                        const auto kind = p->itemByName(name).kind;
                        // Lines and labels are recorded with the other items, but no text is set
                        // on them; they are left as the opened template has them.
                        if (kind == report::ItemLine || kind == report::ItemLabel) continue;
                        MduPrint_V7::SetItemText(p, name, text);
                    }
                    MduPrint_V7::DrawLayer(p, "レイヤ1", 0, 0, 0);
                    MduPrint_V7::EndTemplatePage(p, 2);
                }
                b += ms(t);
            };
            // Which side goes first changes with each land and again with each round: land 1
            // starts with the bare side in round 0 and with the printers in round 1. What the
            // first side leaves warm for the second, or a slow drift of the machine, thus falls on
            // both about equally.
            if ((i + r) % 2 == 0) {
                printers();
                rendering();
            } else {
                rendering();
                printers();
            }
        }
        // Closing the job lies outside both times, because the finished file holds the pages of
        // both sides and its cost could not be divided.
        MduPrint_V7::EndPrintJob(2, 1, 1);
        ours.push_back(o);
        bare.push_back(b);
        // The ratio is taken round by round, and its median need not equal the ratio of the
        // medians. Ours at 10, 20, 30 against 10, 10, 20 gives ratios 1, 2 and 1.5, median 1.5,
        // while the medians alone give 2.
        ratios.push_back(o / b);
        for (std::size_t k = 0; k < per; ++k) byForm[k].push_back(fm[k]);
    }
    std::string names;
    for (const auto& f : forms) names += std::string(names.empty() ? "" : ", ") + f.name;
    std::printf("lands %d x %s, %d rounds, alternating by land\n", lands, names.c_str(), rounds);
    std::printf("ratios by round:");
    for (double x : ratios) std::printf(" %.3f", x);
    std::printf("\npages %9.1f ms   %s %9.1f ms   (medians)   median ratio %.3f\n", median(ours),
                withRaw ? "bare rendering + raw reads" : "bare rendering (texts in memory)", median(bare), median(ratios));
    std::printf("   by form (medians):");
    for (std::size_t k = 0; k < per; ++k) std::printf(" %s %.1f ms", forms[k].name, median(byForm[k]));
    std::printf("\n");
}

int timings(int argc, char** argv, int lands) {
    QApplication app(argc, argv);  // fonts for the PDF pages
    forms::HeadlessUi ui;
    Env e = openFactory("time", lands);
    // At least one round is run, so the medians have something to work on; a word that is no
    // number counts as 0 and becomes 1 as well.
    const int rounds = argc >= 4 ? std::max(1, std::atoi(argv[3])) : 5;
    // The variable only has to be set; its value is not read. The loops below have fixed counts
    // and do not grow with the number of lands.
    if (std::getenv("BENCH_PARTS")) {
        auto t = Clock::now();
        for (int i = 0; i < 300; ++i) print::CaseCardReader cards("SO_T02.MDB", "SO_T02_1");
        std::printf("CaseCardReader x300 %.1f ms\n", ms(t));
        t = Clock::now();
        for (int i = 0; i < 300; ++i) SOU_SOUZO::GetSeriesLandKind(landName(1));
        std::printf("GetSeriesLandKind x300 %.1f ms\n", ms(t));
        t = Clock::now();
        for (int i = 0; i < 1500; ++i) KELMAR::GetSet01Value(61);
        std::printf("GetSet01Value x1500 %.1f ms\n", ms(t));
        t = Clock::now();
        {
            // One reader serves all 1,500 reads here, while the first loop builds 300 readers and
            // reads nothing with them. The two figures together separate the cost of opening from
            // the cost of a card.
            print::CaseCardReader cards("SO_T02.MDB", "SO_T02_1");
            for (int i = 0; i < 1500; ++i) cards.read("取引", double(i % 50 + 1));
        }
        std::printf("card reads x1500 %.1f ms\n", ms(t));
        t = Clock::now();
        for (int i = 0; i < 300; ++i) QvGlobal::GetPaperScale("SO_PRN_03");
        std::printf("GetPaperScale x300 %.1f ms\n", ms(t));
    }
    pageSet(e, lands, rounds,
            {{"F-1-1", &SO_PRN_03::PRN_F_1_1}, {"F-1-2", &SO_PRN_03::PRN_F_1_2}, {"F-2-2", &SO_PRN_03::PRN_F_2_2},
             {"F-4-3", &SO_PRN_03::PRN_F_4_3}},
            {"SO_17", "SO_18", "SO_19", "SO_20", "SO_21", "SO_22", "SO_28", "SO_29", "SO_30", "SO_31"}, true);
    // The second set has no page databases and no raw reads, so it shows what our side costs above
    // pure drawing.
    pageSet(e, lands, rounds,
            {{"F-1-1", &SO_PRN_03::PRN_F_1_1}, {"F-1-2", &SO_PRN_03::PRN_F_1_2}, {"F-2-1", &SO_PRN_03::PRN_F_2_1}}, {},
            false);

    // The first preview page of a full run: every land marked on the four pages; each land's check
    // runs just before its pages.
    SO_PRN_03& s = *e.screen;
    // Captured by reference in the hook below and set just before PRN_MAIN, so that marking the
    // sheet is not counted.
    Clock::time_point t0;
    double firstPage = 0;
    bool seen = false;
    s.onPageFilled = [&](report::Page&) {
        if (!seen) firstPage = ms(t0);
        seen = true;
    };
    // A window function that does nothing lets the run come to its end without waiting for anyone
    // to close a preview.
    MduPrint_V7::SetPreviewWindow([](report::PreviewDocument&, int) {});
    ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    // Rows count from 1. Columns 7, 8, 10 and 16 are the marks of the four pages; workbooks()
    // marks 9 as well for its fifth.
    for (int r = 1; r <= s.vaSpread1.MaxRows(); ++r)
        for (int c : {7, 8, 10, 16}) s.vaSpread1.SetText(c, r, "1");
    // pageSet() left the screen in mode 2, so the mode has to be set again for a preview.
    s.PrintMode = 1;
    t0 = Clock::now();
    s.PRN_MAIN(false);
    const double run = ms(t0);
    std::printf("preview run of %d lands x 4 pages %9.1f ms, first page after %.1f ms\n", lands, run, firstPage);
    s.onPageFilled = nullptr;
    fs::remove_all(e.root);
    std::fflush(stdout);
    // Leaves without running destructors, so the screens, the open databases and the QApplication
    // are not taken down one by one. Nothing is flushed on this way out either, hence the fflush
    // before it. The modes that print figures end alike, and their int result is not used then.
    std::_Exit(0);
}

// Processor time of the whole process, summed over its threads, so it can exceed the wall-clock
// time when several work at once. 2 seconds and 500,000,000 nanoseconds give 2500.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

using bench::loadAverage;

// Counts the bytes in use in the heap and the large blocks mapped on their own. Memory that was
// freed but is still kept by the allocator is left out, which is why this can fall while the
// resident figure stays up.
double heapMb() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// The process's resident memory now, in megabytes.
double residentMb() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    long pages = 0, resident = 0;
    if (f) {
        // The second field of statm is the resident size in pages, so 25,600 pages of 4,096 bytes
        // come out as 100 MB. If the file cannot be opened or parsed, the result is 0.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The full preview of every land's four pages beside its floor: the rows of every page database the
// forms read, read raw on connections kept open, and the same pages filled from the texts the
// printers wrote and rendered bare into one preview document, its first page painted at A4 on the
// screen. Ours: the screen's run (each land's check just before its pages) to the preview, whose
// first page is painted as the preview surface paints it, with every page made. Rounds alternate,
// medians of wall-clock and processor time; the figures stored already (a first untimed run writes
// them). Then a run after the folder was restored, every land's check writing its figures (the
// disk settled before), timed alone: the floor writes nothing.
// With --qt the screen and the preview window are the real ones on the toolkit (offscreen unless a
// display is set): the run's events go through the event loop, the check's findings are answered
// このまま出力, the preview window shows its first pages as soon as they are made, its last page
// (">|") makes every page, and it is closed by 閉じる, as a user would.
int previewTimings(int argc, char** argv, int lands, bool onScreen) {
    QApplication app(argc, argv);
    // Left empty when the real window is used, since the toolkit's interface is installed instead.
    // Later code tests it to know whether there are modal handlers to set.
    std::optional<forms::HeadlessUi> headless;
    QMainWindow frame;
    bool painted = false;
    Clock::time_point t0;
    // Times are counted from t0 and -1 means that the event has not come yet. The hooks, the paint
    // watch and the answering timer all write here while PRN_MAIN is still running, and the code
    // after the run reads the values.
    double inView = -1, checksDone = -1, printChecked = -1, firstFilled = -1, heldMb = 0, heapBefore = 0, residentAtEnd = 0, residentBefore = 0;
    int pages = 0;
    // Sits on the application as an event filter and looks for paint events of the preview
    // surface. It returns false, so the event goes on to its widget. As a filter sees an event
    // before the widget does, the time noted is the start of the first painting, not its end.
    struct Watch : QObject {
        std::function<void()> onPaint;
        bool eventFilter(QObject* o, QEvent* ev) override {
            if (ev->type() == QEvent::Paint && qobject_cast<report::PreviewSurface*>(o) && onPaint) onPaint();
            return false;
        }
    } watch;
    watch.onPaint = [&] {
        if (!painted) inView = ms(t0);
        painted = true;
    };
    // Plays the user. PRN_MAIN does not return while a modal window is open, but timers still fire
    // in that window's event loop, so a tick every 2 ms finds the window and answers it.
    QTimer answerer;
    if (onScreen) {
        auto* mdi = new QMdiArea;
        frame.setCentralWidget(mdi);
        frame.resize(1366, 768);
        frame.show();
        forms::qt::installQtUi(mdi);
        app.installEventFilter(&watch);
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || !m->isVisible()) return;
            // Clicks the first visible and enabled button whose text begins with the given one and
            // tells whether there was such a button. Comparing the beginning only lets a caption
            // carry something after it.
            auto press = [&](const QString& text) {
                for (QAbstractButton* b : m->findChildren<QAbstractButton*>())
                    if (b->isVisible() && b->isEnabled() && b->text().startsWith(text)) {
                        b->click();
                        return true;
                    }
                return false;
            };
            if (auto* box = qobject_cast<QMessageBox*>(m)) {
                // Questions are answered No where that button exists; other boxes are dismissed.
                // Either way the run goes on without a user.
                if (QAbstractButton* no = box->button(QMessageBox::No)) no->click();
                else box->reject();
            } else if (m->windowTitle() == QStringLiteral("印刷チェックメッセージ")) {
                // The check's findings before the output: a user who previews goes on with them.
                if (!press(QStringLiteral("このまま出力"))) {
                    std::printf("the check's findings offer no このまま出力\n");
                    std::_Exit(1);
                }
            } else if (m->windowTitle() == QStringLiteral("印刷イメージ")) {
                // The window is left alone until its first page has been painted. Pressing on
                // earlier would make all the pages first and spoil the time of the first page in
                // view.
                if (!painted) return;
                // The timer rests while every page is made, so that a tick during that work cannot
                // enter this branch a second time. It starts again before 閉じる, so that a box
                // raised by the closing would still be answered.
                answerer.stop();
                press(QStringLiteral(">|"));  // every page made
                // The page count and the memory figures are taken while the window is still open
                // and the document holds all its pages. After 閉じる they would no longer describe
                // it.
                if (report::PreviewDocument* pv = MduPrint_V7::PreviewSurface()) pages = pv->pageCount();
                heldMb = heapMb() - heapBefore;
                residentAtEnd = residentMb();
                answerer.start(2);
                press(QStringLiteral("閉じる"));
            } else {
                // Any other modal window is closed, since an unknown one would otherwise hold up
                // the run for good.
                m->close();
            }
        });
        answerer.start(2);
    } else {
        headless.emplace();
    }
    std::printf("load average at the start: %s\n", loadAverage().c_str());
    Env e = openFactory("pv", lands);
    const int rounds = argc >= 4 ? std::max(1, std::atoi(argv[3])) : 5;
    SO_PRN_03& s = *e.screen;
    for (int r = 1; r <= s.vaSpread1.MaxRows(); ++r)
        for (int c : {7, 8, 10, 16}) s.vaSpread1.SetText(c, r, "1");
    QImage screen(818, 1146, QImage::Format_RGB32);
    auto paintFirst = [&](const report::PreviewDocument& doc) {
        QPainter p(&screen);
        p.fillRect(screen.rect(), Qt::white);
        const report::PageImage& first = doc.page(1);
        // The smaller of the two scales makes the whole page fit. A paper of 210 by 297 units
        // would allow 3.895 across and 3.859 down, so 3.859 is taken and the width is not quite
        // filled.
        const double k = std::min(818.0 / first.setup.paperWidth(), 1146.0 / first.setup.paperHeight());
        report::renderPage(p, first, k);
    };
    // Stands in for the preview window when there is no screen: it notes the page count and paints
    // page 1 into the image, so the headless time includes one painted page as well.
    auto headlessWindow = [&](report::PreviewDocument& doc, int) {
        pages = doc.pageCount();
        paintFirst(doc);
    };
    if (!onScreen) MduPrint_V7::SetPreviewWindow(headlessWindow);
    if (headless) headless->onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    // One preview run, timed through t0. The argument says whether a real window is expected to
    // paint; pass false when a window function of one's own takes the document, because the paint
    // watch then sees nothing and the check at the end would stop the benchmark.
    auto run = [&](bool window) {
        s.PrintMode = 1;
        painted = false;
        if (headless) headless->onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
        s.onLandsChecked = [&] { checksDone = ms(t0); };
        s.onPrintChecked = [&] { printChecked = ms(t0); };
        // A page hook that the caller has set is kept and stays in place afterwards, which is how
        // the texts are collected below. Only a hook installed here is removed again here.
        const bool hooked = !s.onPageFilled;
        if (hooked)
            s.onPageFilled = [&](report::Page&) {
                if (firstFilled < 0) firstFilled = ms(t0);
            };
        checksDone = printChecked = firstFilled = -1;
        heldMb = 0;
        // What the last preview window left goes first, as the event loop lets it go between a
        // user's commands.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Read after the deferred deletions, so that the heap figure shows what this run holds and
        // not what the last window had yet to give back.
        heapBefore = heapMb();
        residentBefore = residentMb();
        // Set last, so the preparation above is not timed. The callbacks refer to this variable
        // and not to a copy, so they measure from the present run.
        t0 = Clock::now();
        s.PRN_MAIN(false);
        if (hooked) s.onPageFilled = nullptr;
        if (onScreen && window) {
            if (!painted) {
                std::printf("the preview window closed before it painted\n");
                std::_Exit(1);
            }
        }
    };
    // The valuation folder as prepared: a run after it is restored finds every land's figures to
    // be written by its check, as after the lands were all worked on.
    const fs::path pristine = e.root / "pristine";
    // The copy must be taken before the first run, because the checks write their figures into the
    // folder. It lies beside SOUZO and not inside it, so the loop over folder() does not meet its
    // own copies.
    fs::create_directories(pristine);
    for (const auto& f : fs::directory_iterator(folder())) fs::copy_file(f.path(), pristine / f.path().filename());
    auto restore = [&] {
        // Idle connections are let go before their files are overwritten, so that none goes on
        // with what it had read from the old contents. The sync at the end sends the copies to
        // disk now and not during the timed run that follows.
        dao::releaseIdleConnections();
        for (const auto& f : fs::directory_iterator(pristine))
            fs::copy_file(f.path(), fs::path(folder()) / f.path().filename(), fs::copy_options::overwrite_existing);
        ::sync();
    };
    // A first run, untimed: the checks write the figures; a second one takes the texts of every page
    // (through a window of our own, which is given every page).
    auto c0 = cpuMs();
    auto w0 = Clock::now();
    run(true);
    std::printf("first run of the screen (untimed below): %.0f ms (processor %.0f ms)\n", ms(w0), cpuMs() - c0);
    // The screen's preview alone, again and again, for a profile of it (perf): BENCH_PREVIEW_ONLY=<runs>.
    if (const char* only = std::getenv("BENCH_PREVIEW_ONLY")) {
        // The variable gives the number of runs; 0 or a word that is no number gives none. The
        // benchmark then ends without the floor. Without the real window, the time of the first
        // page in view stays at -1 and the memory figures that the answering timer takes stay at
        // 0.
        for (int k = std::atoi(only); k > 0; --k) {
            const auto t = Clock::now();
            run(true);
            std::printf("preview %.0f ms, the checks %.0f ms, the print check %.0f ms, the first page in view %.0f ms; every page "
                        "made: heap %+.0f MB, resident %.0f MB (%.0f MB at the start)\n",
                        ms(t), checksDone, printChecked, inView, heldMb, residentAtEnd, residentBefore);
        }
        std::fflush(stdout);
        std::_Exit(0);
    }
    std::vector<Filled> filled;
    // run() finds this hook set and leaves it alone, so each filled page of the next run is
    // recorded in order, land by land, as the floor needs it.
    s.onPageFilled = [&](report::Page& p) {
        Filled f{p.templ().path, {}};
        for (const auto& name : p.itemsReached()) f.items.emplace_back(name, p.itemByName(name).text);
        filled.push_back(std::move(f));
    };
    MduPrint_V7::SetPreviewWindow([](report::PreviewDocument&, int) {});
    run(false);
    MduPrint_V7::SetPreviewWindow(onScreen ? MduPrint_V7::PreviewWindow() : MduPrint_V7::PreviewWindow(headlessWindow));
    s.onPageFilled = nullptr;
    // The floor takes entries 4(i-1) to 4i-1 for land i, so each land must have left exactly four
    // pages: 1,200 for 300 lands.
    if (filled.size() != 4 * static_cast<std::size_t>(lands)) {
        std::printf("pages filled: %zu, expected %d\n", filled.size(), 4 * lands);
        std::_Exit(1);
    }
    RawReads raw({"SO_17", "SO_18", "SO_19", "SO_20", "SO_21", "SO_22", "SO_28", "SO_29", "SO_30", "SO_31"});
    double bareFirst = -1;
    // The floor: for each land the raw rows and then its four recorded pages, opened in mode 1 so
    // that they gather in a preview document as the screen's own do.
    auto bare = [&] {
        const auto b0 = Clock::now();
        for (int i = 1; i <= lands; ++i) {
            raw.land(i);
            for (std::size_t n = 4 * static_cast<std::size_t>(i - 1); n < 4 * static_cast<std::size_t>(i); ++n) {
                MduPrint_V7::Page p;
                long bx = 500, by = 0;
                MduPrint_V7::OpenTemplatePage(p, filled[n].templ, 1, bx, by, 0, 0, true, true, "", 0, 0);
                MduPrint_V7::SetDefaultPageFont(p);
                for (const auto& [name, text] : filled[n].items) {
                    const auto kind = p->itemByName(name).kind;
                    if (kind == report::ItemLine || kind == report::ItemLabel) continue;
                    MduPrint_V7::SetItemText(p, name, text);
                }
                MduPrint_V7::DrawLayer(p, "レイヤ1", 0, 0, 0);
                MduPrint_V7::EndTemplatePage(p, 1);
            }
            // The first page is painted once land 1 is complete, so the floor's first-page time
            // holds that land's raw reads and all four of its pages, not one page alone.
            if (i == 1) {
                paintFirst(*MduPrint_V7::PreviewSurface());
                bareFirst = ms(b0);
            }
        }
        // The job is closed while a window function that does nothing is set. Otherwise the
        // closing would open the real window or paint the first page a second time, within the
        // floor's time. The usual function is put back afterwards.
        auto window = MduPrint_V7::PreviewWindow([](report::PreviewDocument&, int) {});
        MduPrint_V7::SetPreviewWindow(window);
        MduPrint_V7::EndPrintJob(1, 1, 1);
        MduPrint_V7::SetPreviewWindow(onScreen ? MduPrint_V7::PreviewWindow() : MduPrint_V7::PreviewWindow(headlessWindow));
    };
    std::vector<double> previews, floors, previewCpus, floorCpus, firsts, bareFirsts, checks, rehearsals, inViewAfter, held;
    for (int r = 0; r < rounds; ++r) {
        // Runs one side and files its times. On the screen our time is also split at the two check
        // marks: with the lands checked at 400 ms, the print check done at 900 and the page in
        // view at 950, the parts are 400, 500 and 50.
        auto timed = [&](bool ours) {
            const double c = cpuMs();
            const auto t = Clock::now();
            if (ours) run(true);
            else bare();
            (ours ? previews : floors).push_back(ms(t));
            (ours ? previewCpus : floorCpus).push_back(cpuMs() - c);
            if (ours && onScreen) {
                firsts.push_back(inView);
                checks.push_back(checksDone);
                rehearsals.push_back(printChecked - checksDone);
                inViewAfter.push_back(inView - printChecked);
                held.push_back(heldMb);
            }
            if (!ours) bareFirsts.push_back(bareFirst);
        };
        // Even rounds begin with our side and odd ones with the floor, so neither always profits
        // from what the other has just read.
        timed(r % 2 == 0);
        timed(r % 2 != 0);
        std::printf("round %d: preview %.0f ms, floor %.0f ms (%.2fx)\n", r + 1, previews.back(), floors.back(),
                    previews.back() / floors.back());
    }
    std::printf("preview of %d lands x 4 pages (%d pages), the figures stored already: %.0f ms; the floor (the rows read raw, "
                "the same pages rendered bare into the preview): %.0f ms (%.2fx; medians of %d alternating rounds); processor "
                "time %.0f ms against %.0f ms (%.2fx)\n",
                lands, pages, median(previews), median(floors), median(previews) / median(floors), rounds, median(previewCpus),
                median(floorCpus), median(previewCpus) / median(floorCpus));
    if (onScreen) {
        std::printf("  the first page in view after %.0f ms (the floor's first page %.0f ms)\n", median(firsts), median(bareFirsts));
        std::printf("  the checks of every land %.0f ms (%.3f ms a land), the rehearsal of their pages (the rest of the print "
                    "check, which makes the preview's pages) %.0f ms; after them the first page in view in %.0f ms; every page "
                    "made, the heap held %.0f MB, resident %.0f MB\n",
                    median(checks), median(checks) / lands, median(rehearsals), median(inViewAfter), median(held), residentAtEnd);
        std::printf("  the first page in view against the floor's every page: %.2fx\n", median(firsts) / median(floors));
    }
    // Every land's check writing its figures: the disk settled before, timed alone.
    restore();
    const double c = cpuMs();
    const auto t = Clock::now();
    run(true);
    std::printf("preview with every land's check writing its figures: %.0f ms (processor %.0f ms); the floor writes nothing\n",
                ms(t), cpuMs() - c);
    std::printf("load average at the end: %s\n", loadAverage().c_str());
    MduPrint_V7::SetPreviewWindow(nullptr);
    fs::remove_all(e.root);
    std::fflush(stdout);
    std::_Exit(0);
}

// The run's checks of every land (as the print run makes them before a preview) at several sizes,
// once to write the figures and then `rounds` times on pages that hold them: the time a land.
__attribute__((noinline)) double checkRuns(const std::vector<std::string>& names, int rounds) {
    std::vector<double> runs;
    for (int r = 0; r < rounds; ++r) {
        // Each pass over the lands begins a new check run, as the first pass in checkScale() does.
        // The start lies outside the time.
        SO_KEISAN::StartCheckRun();
        const auto t = Clock::now();
        SO_KEISAN::CheckLandsDaikibo(nullptr, names, {});
        runs.push_back(ms(t));
    }
    return median(runs);
}

int checkScale(int argc, char** argv, const std::vector<int>& sizes, int rounds) {
    QApplication app(argc, argv);
    forms::HeadlessUi ui;
    std::printf("load average at the start: %s\n", bench::loadAverage().c_str());
    for (int lands : sizes) {
        Env e = openFactory("ck", lands);
        std::vector<std::string> names;
        for (int i = 1; i <= lands; ++i) names.push_back(landName(i));
        SO_KEISAN::StartCheckRun();
        // The folder is new, so this pass has to write every land's figures. It must come before
        // checkRuns(), which measures pages that already hold them.
        const auto t = Clock::now();
        SO_KEISAN::CheckLandsDaikibo(nullptr, names, {});
        const double first = ms(t);
        const double run = checkRuns(names, rounds);
        std::printf("%5d lands: the checks writing their figures %.0f ms (%.3f ms a land); on checked pages %.0f ms (%.3f ms a "
                    "land, median of %d; %d message lines)\n",
                    lands, first, first / lands, run, run / lands, rounds, SO_KEISAN::CheckMessages().SSErr_Mess.MaxRows());
        // The next size uses the same folder name, since tag and process number do not change. The
        // screen is unloaded and the idle connections are released before the folder goes, so that
        // nothing of this size reaches into the next.
        e.screen->Unload();
        dao::releaseIdleConnections();
        fs::remove_all(e.root);
    }
    std::printf("load average at the end: %s\n", bench::loadAverage().c_str());
    std::fflush(stdout);
    std::_Exit(0);
}

int checkSheet(int argc, char** argv, int lands) {
    QApplication app(argc, argv);
    forms::HeadlessUi ui;
    Env e = openFactory("cs", lands);
    ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    auto t0 = Clock::now();
    // The first click on the tab checks the lands. The second, timed below on the same screen,
    // shows what a return to the tab costs.
    e.screen->SSCommand1[2].click();
    const double first = ms(t0);
    t0 = Clock::now();
    e.screen->SSCommand1[2].click();
    const double again = ms(t0);
    // The screen opened again: its first visit checks every land once more, now on pages that hold
    // what the check works out (as pages saved from their screens do).
    e.screen->Unload();
    // A new screen without the memory of the earlier visits. e.screen was unloaded just before and
    // must not be used from here on, so the rest works through s2.
    auto& s2 = static_cast<SO_PRN_03&>(*SOU_SOUZO::OpenWindow("SO_PRN_03"));
    s2.Disp(nullptr, false);
    ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    t0 = Clock::now();
    s2.SSCommand1[2].click();
    const double settled = ms(t0);
    std::printf("lands %d\ncheck-sheet tab, first visit %9.1f ms\ncheck-sheet tab, later visit %9.1f ms\n"
                "check-sheet tab, first visit on checked pages %9.1f ms\n",
                lands, first, again, settled);
    fs::remove_all(e.root);
    std::fflush(stdout);
    std::_Exit(0);
}

// Five cards a land (AF-1-1 of slots (a)-(e)) through the screen's run to one PDF, beside the card
// printer called with the same keys into one PDF; the two alternate by round, the first pair untimed.
int cards(int argc, char** argv, int lands) {
    QApplication app(argc, argv);
    forms::HeadlessUi ui;
    Env e = openFactory("cards", lands);
    const int rounds = argc >= 4 ? std::max(1, std::atoi(argv[3])) : 5;
    auto& s = static_cast<SO_PRN_04&>(*SOU_SOUZO::OpenWindow("SO_PRN_04"));
    s.Show();
    // The marks of all five card columns are set before each run, outside the time, so that a run
    // does not depend on what the last one left in the sheet.
    auto ours = [&] {
        for (int r = 1; r <= s.vaSpread1.MaxRows(); ++r)
            for (int c = 7; c <= 11; ++c) s.vaSpread1.SetText(c, r, "1");
        s.PrintMode = 2;
        s.pu_iPdfKbn = 1;
        s.pu_sPdfFolderPath = e.root.string();
        // Answers the question whether to open the PDF with No before it is asked, so the run
        // neither waits nor starts a viewer.
        ui.answerMsgBox("PDFファイルを開きますか", forms::vbNo);
        const auto t = Clock::now();
        s.PRN_MAIN();
        return ms(t);
    };
    const char* letters[] = {"ａ", "ｂ", "ｃ", "ｄ", "ｅ"};
    auto direct = [&] {
        MduPrint_V7::printGlobals().PdfOutputPath = (e.root / "direct.pdf").string();
        const auto t = Clock::now();
        for (int i = 1; i <= lands; ++i) {
            MduPrint_V7::printGlobals().PrintPageCount = 0;
            // The same cases as in the sales pages from prepare(), with the slot letter that goes
            // with k: land 1 prints cases 3 to 7 as ａ to ｅ. Both sides must print the same cards
            // for the ratio to mean anything.
            for (int k = 1; k <= 5; ++k)
                SO_JRI_PRN::PrintAF11(&s, "取引", double((i + k) % 50 + 1), landName(i), letters[k - 1], 2, 1, 2, 0, true, 0);
        }
        // Closing the job counts here, unlike in pageSet(), because each side has its own file and
        // the other side is timed over its whole run.
        MduPrint_V7::EndPrintJob(2, 1, 1);
        return ms(t);
    };
    ours();
    direct();
    std::vector<double> a, b, ratios;
    for (int r = 0; r < rounds; ++r) {
        double x, y;
        if (r % 2 == 0) {
            x = ours();
            y = direct();
        } else {
            y = direct();
            x = ours();
        }
        a.push_back(x);
        b.push_back(y);
        ratios.push_back(x / y);
    }
    std::printf("lands %d x 5 cards (%d pages), %d rounds, alternating\nratios by round:", lands, 5 * lands, rounds);
    for (double x : ratios) std::printf(" %.3f", x);
    std::printf("\ncards through SO_PRN_04 %9.1f ms   card printers directly %9.1f ms   (medians)   median ratio %.3f\n",
                median(a), median(b), median(ratios));
    fs::remove_all(e.root);
    std::fflush(stdout);
    std::_Exit(0);
}

// One workbook per land of five pages through the run, beside saving the finished workbooks again
// (each read back once beforehand, untimed).
int workbooks(int argc, char** argv, int lands) {
    QApplication app(argc, argv);
    forms::HeadlessUi ui;
    // Asked before openFactory(), so that a machine without the engine returns 1 and leaves no
    // scratch folder behind.
    if (!xlsx::officeAvailable()) {
        std::printf("no spreadsheet engine\n");
        return 1;
    }
    Env e = openFactory("xls", lands);
    const int rounds = argc >= 4 ? std::max(1, std::atoi(argv[3])) : 3;
    const std::string base = (e.root / "原本.xlsx").string();
    {
        xlsx::NewWorkbook wb(base);
        // One sheet for each of the five pages marked below. Each holds its own name in A1 and
        // nothing else.
        for (const char* sheet : {"Ｆ-1-1", "Ｆ-1-2", "Ｆ-2-1", "Ｆ-2-2", "Ｆ-4-3"}) {
            wb.addSheet(sheet);
            wb.set(sheet, "A1", std::string(sheet));
        }
        wb.save();
    }
    // The reading back below relies on this kind giving one workbook for each land, named after
    // it, such as 大工場-1.xls in the output folder.
    MduOutput::outputGlobals().ExcelOutputKind = 2;
    SO_PRN_03& s = *e.screen;
    const fs::path out = e.root / "xls";
    const fs::path again = e.root / "again";
    fs::create_directories(out);
    fs::create_directories(again);
    s.BaseExcelPath = base;
    s.NewExcelPath = out.string();
    // The finished workbooks are opened and saved again with this same password, so a change here
    // must be made there too.
    s.ExcelSavePass = "pw";
    // The check's findings are not the subject: the list is emptied as the run goes.
    s.onBetweenForms = [] { SO_KEISAN::CheckMessages().SSErr_Mess.setMaxRows(0); };
    auto ours = [&] {
        for (int r = 1; r <= s.vaSpread1.MaxRows(); ++r)
            for (int c : {7, 8, 9, 10, 16}) s.vaSpread1.SetText(c, r, "1");
        const auto t = Clock::now();
        s.PRN_MAIN(true);
        return ms(t);
    };
    // The untimed first run does more than warm up: it makes the workbooks that are read back
    // next.
    ours();
    // The workbooks are held open in memory through all rounds, so the other side measures the
    // saving alone. Land i is entry i-1. The copies go to a folder of their own and leave the
    // run's files untouched.
    std::vector<std::unique_ptr<xlsx::Workbook>> books;
    for (int i = 1; i <= lands; ++i) books.push_back(xlsx::openWorkbook((out / (landName(i) + ".xls")).string(), "pw"));
    auto finished = [&] {
        const auto t = Clock::now();
        for (int i = 1; i <= lands; ++i)
            xlsx::saveWorkbook(*books[static_cast<std::size_t>(i - 1)], (again / (landName(i) + ".xls")).string(), "pw");
        return ms(t);
    };
    std::vector<double> a, b, ratios;
    for (int r = 0; r < rounds; ++r) {
        double x, y;
        if (r % 2 == 0) {
            x = ours();
            y = finished();
        } else {
            y = finished();
            x = ours();
        }
        a.push_back(x);
        b.push_back(y);
        ratios.push_back(x / y);
    }
    std::printf("lands %d x 5 pages to workbooks, %d rounds, alternating\nratios by round:", lands, rounds);
    for (double x : ratios) std::printf(" %.3f", x);
    std::printf("\nworkbooks through the run %9.1f ms   finished workbooks written %9.1f ms   (medians)   median ratio %.3f\n",
                median(a), median(b), median(ratios));
    fs::remove_all(e.root);
    std::fflush(stdout);
    std::_Exit(0);
}

int pictures(int argc, char** argv, const std::string& stem, const std::string& window, int width, int height, int tab) {
    QApplication app(argc, argv);
    const fs::path root = fs::temp_directory_path() / ("bench_print_fg_pic_" + std::to_string(::getpid()));
    prepare(root, 12);
    {
        dao::Database reg = dao::Database::open(SOU_SOUZO::RegistryPath());
        // prepare() gave every land a 1 in this column. Lands 2 and 5 now get 2 and land 7 gets 0,
        // so the picture shows a mix of kinds.
        reg.execute("UPDATE 主テーブル SET 借地権 = 2 WHERE 整理番号 IN (2, 5)");
        reg.execute("UPDATE 主テーブル SET 借地権 = 0 WHERE 整理番号 = 7");
        if (window == "SO_PRN_05" || window == "SO_PRN_06") {
            // The order of the two updates matters, as the second looks for the name the first has
            // given. Land 9 goes from 大工場-9 to ゴルフ-9 to 見込地-9, while lands 1 to 8 stop at ゴルフ.
            reg.execute("UPDATE 主テーブル SET 宅地区分 = 6, 標準地番号 = replace(標準地番号, '大工場', 'ゴルフ')");
            reg.execute("UPDATE 主テーブル SET 宅地区分 = 5, 標準地番号 = replace(標準地番号, 'ゴルフ', '見込地') WHERE 整理番号 > 8");
            // The golf cases the lands adopt on their sales-comparison page.
            const std::string t03 = folder() + "/SO_T03.MDB";
            Sou_jirei::CreateT03Database(t03);
            dao::Database cases = dao::Database::open(t03);
            dao::Database page = SOU_SOUZO::CreatePageDatabase("SO_34", SOU_SOUZO::PageDatabasePath("SO_34"));
            for (int i = 1; i <= 12; ++i) {
                cases.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 土地区分) VALUES ('ゴルフ', ?, 'ゴルフ場', ?, 1)",
                              {double(i), double(700 + i)});
                // Must match the renaming above, including the limit at 8, or the page would be
                // stored under a name the registry does not have.
                const std::string land = (i > 8 ? "見込地-" : "ゴルフ-") + std::to_string(i);
                store::PageValues v;
                // Each pair gives the text and the number that name one adopted case; texts step
                // by 3 and numbers by 11. The case is (i + k) % 12 + 1, which stays within the
                // twelve made here: land 11 begins with case 12 and land 12 with case 1.
                const int pairs[3][2] = {{1, 1}, {4, 12}, {7, 23}};
                for (int k = 0; k < 3; ++k) {
                    v.texts[{1, double(pairs[k][0])}] = std::string("ゴルフ");
                    v.numbers[{1, double(pairs[k][1])}] = double((i + k) % 12 + 1);
                }
                bench::saveAsScreen(page, "SO_34", land, v);
            }
        }
    }
    core::openFile().FileTitleLine = "令和7年分 相続税評価（サンプル）";
    print::RegisterFactoryGolfPrint();
    QMainWindow win;
    auto* mdi = new QMdiArea;
    win.setCentralWidget(mdi);
    win.resize(width, height);
    win.show();
    forms::qt::installQtUi(mdi);
    SOU_SOUZO::SetMainMenu([](bool) {});
    forms::Form* w = SOU_SOUZO::OpenWindow(window);
    // The window's own type decides how it is driven. A report screen is started with Disp and a
    // card screen with Show; a window that is neither is simply shown and pictured.
    auto* report = dynamic_cast<print::SeriesReportScreen*>(w);
    auto* cardScreen = dynamic_cast<print::SeriesCardScreen*>(w);
    if (report) report->Disp(nullptr, false);
    else w->Show();
    // Runs once the event loop below has been going for 800 ms, which gives the window time to be
    // laid out and painted before it is operated.
    QTimer::singleShot(800, [&] {
        if (report) {
            report->CSCmdBtn1[2].click();
            if (tab == 2) {
                // Armed before the click, because the click may open a modal window and not return
                // until it is closed. The timer then fires inside that window's event loop and
                // closes it; armed after the click, it would come too late.
                QTimer::singleShot(1500, [] {
                    if (QWidget* m = QApplication::activeModalWidget()) m->close();
                });
                report->SSCommand1[2].click();
            } else if (tab == 1) {
                report->SSCommand1_Click(1);
            }
            // Puts a progress text on the screen by hand, since nothing is being printed when the
            // picture is taken.
            report->Text1.setCaption("ただ今、「大工場-3 【Ｆ-２-１】 」印刷中・・・");
        } else if (cardScreen) {
            cardScreen->CSCmdBtn1[2].click();
            if (tab == 1) {
                cardScreen->SSCommand1[1].click();
                cardScreen->Combo1.setListIndex(0);
                cardScreen->CSCmdBtn1[4].click();
                cardScreen->CSCmdBtn1[1].click();
            }
        }
        // Started only after the clicks have returned, so a modal window is gone by then. The
        // further 500 ms let the changes be painted before the window is grabbed.
        QTimer::singleShot(500, [&] {
            win.grab().save(QString::fromStdString(stem + ".png"));
            std::printf("picture: %s.png\n", stem.c_str());
            app.quit();
        });
    });
    app.exec();
    std::fflush(stdout);
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);  // a run that stops still says why
    // No argument means the timings, and a word that matches none of the modes below reaches them
    // too, at the last line.
    const std::string mode = argc >= 2 ? argv[1] : "time";
    // The stem and the screen's name are required. Width and height count only when both are
    // given, otherwise the size is 1366 by 768, and the tab can follow only after them.
    if (mode == "--picture" && argc >= 4)
        return pictures(argc, argv, argv[2], argv[3], argc >= 6 ? std::atoi(argv[4]) : 1366, argc >= 6 ? std::atoi(argv[5]) : 768,
                        argc >= 7 ? std::atoi(argv[6]) : 0);
    if (mode == "checksheet") return checkSheet(argc, argv, argc >= 3 ? std::atoi(argv[2]) : 300);
    if (mode == "checks") {
        std::vector<int> sizes;
        // atoi stops at the comma, and the pointer then moves on to it and past it, so "300,4800"
        // gives 300 and 4800. A comma at the end adds no further size, because the loop stops at
        // the end of the text.
        for (const char* p = argc >= 3 ? argv[2] : "300,4800"; *p;) {
            sizes.push_back(std::atoi(p));
            while (*p && *p != ',') ++p;
            if (*p) ++p;
        }
        return checkScale(argc, argv, sizes, argc >= 4 ? std::max(1, std::atoi(argv[3])) : 3);
    }
    if (mode == "preview" || mode == "preview-qt")
        return previewTimings(argc, argv, argc >= 3 ? std::atoi(argv[2]) : 300, mode == "preview-qt");
    if (mode == "cards") return cards(argc, argv, argc >= 3 ? std::atoi(argv[2]) : 300);
    if (mode == "workbooks") return workbooks(argc, argv, argc >= 3 ? std::atoi(argv[2]) : 20);
    return timings(argc, argv, argc >= 3 ? std::atoi(argv[2]) : 300);
}
