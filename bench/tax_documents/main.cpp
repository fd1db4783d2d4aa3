// The price list of 2,000 standard lands beside the raw work of the same size:
//   bench_tax_documents <work folder> [rounds of the open (default 7)] [--open (the open alone)]
//                       [--filled (every row filled in as a list in use, not only ticked)]
// open against the same rows read by bare queries (the registry's lands and texts, the title page's
// and the document's header rows, the stored cells that can fill a cell), the first open of the process
// (when the first rows show), save against raw inserts in one transaction (once as the first save,
// then in rounds into emptied tables), the imports of the report
// pages' prices and of the provisional reports for 2,000 rows against raw seeks, and the 2,000 rows
// on the two-sheet standard form to PDF against the engine writing the same finished pages.
// The open and the PDF give the medians of wall-clock and of processor time (the steadier figure
// on a loaded machine), and the load average.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>

#include "support/bench_support.h"
#include "core/base/context.h"
#include "output/print_engine.h"
#include "platform/report/devices.h"
#include "opinion/SO_OPT_03.h"
#include "output/frm_msg_list.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/title_page.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
double ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }
// Processor time of this thread in milliseconds.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
using bench::loadAverage;

constexpr int kLands = 2000;
// The PDF's rounds: a print of a second and more moves with the load, so its median takes more.
constexpr int kPdfRounds = 9;

std::string land(int i) { return "世田谷" + std::to_string(i); }

void setUp(const std::string& work) {
    const std::string folder = work + "/SOUZO/0001";
    fs::remove_all(folder);
    fs::create_directories(folder);
    auto& f = core::folders();
    f.ProgramFolder = work;
    f.ValuationRootFolder = work + "/SOUZO";
    f.MasterFolder = work + "/MST";
    auto& o = core::openFile();
    o.CurrentFileNumber = 1;
    o.CurrentFileFolder = folder;
    SOU_SOUZO::CreateSO01Database(folder + "/SO_01.MDB").close();
    dao::Database reg = SOU_SOUZO::CreateSO02Database(folder + "/SO_02.MDB");
    dao::Database page = SOU_SOUZO::CreatePageDatabase("SO_06", folder + "/SO_06.MDB");
    reg.beginTrans();
    page.beginTrans();
    for (int i = 1; i <= kLands; ++i) {
        reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (?, ?, ?, 1)",
                    {dao::Variant(double(i)), dao::Variant(land(i)), dao::Variant(double(1 + i % 3))});
        for (int k : {1, 2, 3, 10})
            reg.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)",
                        {dao::Variant(land(i)), dao::Variant(double(k)), dao::Variant("三軒茶屋" + std::to_string(i))});
        page.execute("INSERT INTO 主テーブル (標準地番号) VALUES (?)", {dao::Variant(land(i))});
        page.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, ?)",
                     {dao::Variant(land(i)), dao::Variant(100000.0 + i)});
    }
    reg.commitTrans();
    page.commitTrans();
    // The provisional reports' stored prices (what the price list's provisional import reads).
    dao::Database gaiho = SOU_SOUZO::CreateDocumentDatabase("SO_OPT_02", folder + "/SO_OPT_02.MDB");
    gaiho.beginTrans();
    for (int i = 1; i <= kLands; ++i) {
        gaiho.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 2, ?)",
                      {dao::Variant(land(i)), dao::Variant("世田谷区" + std::to_string(i))});
        gaiho.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 4, ?)",
                      {dao::Variant(land(i)), dao::Variant(300.0 + i)});
        gaiho.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 5, ?)",
                      {dao::Variant(land(i)), dao::Variant(60.0)});
    }
    gaiho.commitTrans();
}

// What the open reads, as bare queries of the same rows in the same files, each file read under one
// transaction as the open reads it: the registry's lands and their texts, the title page's row,
// the document's header row, and its stored cells that can fill a cell of the two grids (a figure
// other than zero, a text not empty, neither the registry's columns of the list nor the reference
// row's captions). Every field of every row is touched.
double rawOpen(const std::string& folder) {
    const auto t = Clock::now();
    long n = 0;
    double sum = 0;
    auto touch = [&](dao::Recordset& rs) {
        for (; !rs.Eof(); rs.MoveNext()) {
            ++n;
            for (const dao::Variant& v : rs.row()) sum += v.isText() ? double(v.text().size()) : v.isNull() ? 0 : 1;
        }
    };
    auto headRow = [&](dao::Database& db, const char* index) {
        auto head = db.openTable("主テーブル", index);
        head.Seek("=", {dao::Variant(1.0)});
        if (!head.NoMatch()) {
            ++n;
            for (const dao::Variant& v : head.row()) sum += v.isText() ? double(v.text().size()) : 1;
        }
    };
    {
        dao::Database reg = dao::Database::open(folder + "/SO_02.MDB");
        reg.beginTrans();
        auto lands = reg.openRecordset("SELECT 標準地番号, 整理番号, 宅地区分, 借地権 FROM 主テーブル ORDER BY 整理番号, 標準地番号");
        touch(lands);
        auto texts = reg.openRecordset("SELECT 標準地番号, 値番号, 値 FROM 文字テーブル WHERE 頁番号 = 1 AND 値番号 IN (1, 2, 3, 10)");
        touch(texts);
        reg.commitTrans();
    }
    {
        dao::Database title = dao::Database::open(folder + "/SO_01.MDB");
        headRow(title, "IDX1");
    }
    {
        dao::Database doc = dao::Database::open(folder + "/SO_OPT_03.MDB");
        doc.beginTrans();
        headRow(doc, "IDX1");
        const std::string loadable =
            " AND ((頁番号 = 1 AND 値番号 NOT IN (4, 5, 6, 24, 25, 26, 36)) OR (頁番号 = 2 AND 値番号 NOT IN (2, 3)))";
        auto numbers = doc.openRecordset("SELECT 標準地番号, 頁番号, 値番号, 値 FROM 実数テーブル WHERE (値 <> 0 OR 値 IS NULL)" + loadable);
        touch(numbers);
        auto texts = doc.openRecordset("SELECT 標準地番号, 頁番号, 値番号, 値 FROM 文字テーブル WHERE length(値) > 0" + loadable);
        touch(texts);
        doc.commitTrans();
    }
    static bool told = false;
    if (!told) std::printf("  (raw open read %ld rows, %.0f)\n", n, sum);
    told = true;
    return ms(t);
}

// The save's rows as bare inserts in one transaction into an empty copy of the document's tables.
double rawSave(const std::string& folder) {
    const std::string path = folder + "/raw.MDB";
    fs::remove(path);
    dao::Database db = SOU_SOUZO::CreateDocumentDatabase("SO_OPT_03", path);
    const auto t = Clock::now();
    db.beginTrans();
    for (int i = 1; i <= kLands; ++i)
        for (int c = 1; c <= opinion::SO_OPT_03::kCols; ++c)
            db.execute(std::string("INSERT INTO ") + (c == 1 || (c >= 8 && c <= 16) || c == 24 || c == 36 ? "実数テーブル" : "文字テーブル") +
                           " (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)",
                       {dao::Variant(land(i)), dao::Variant(double(c)),
                        c == 1 || (c >= 8 && c <= 16) || c == 24 || c == 36 ? dao::Variant(1.5) : dao::Variant(std::string("x"))});
    db.commitTrans();
    return ms(t);
}

// A save of cells that are all stored already reads what is stored (to find that nothing changed)
// and writes nothing: as bare queries, both tables of the document read in one transaction.
double rawReread(const std::string& folder) {
    const auto t = Clock::now();
    dao::Database db = dao::Database::open(folder + "/SO_OPT_03.MDB");
    db.beginTrans();
    long n = 0;
    for (const char* table : {"実数テーブル", "文字テーブル"})
        for (auto rs = db.openRecordset(std::string("SELECT 標準地番号, 頁番号, 値番号, 値 FROM ") + table); !rs.Eof(); rs.MoveNext()) ++n;
    db.commitTrans();
    static bool told = false;
    if (!told) std::printf("  (a save again reads %ld stored cells)\n", n);
    told = true;
    return ms(t);
}

double rawSeeks(const std::string& folder) {
    const auto t = Clock::now();
    dao::Database db = dao::Database::open(folder + "/SO_06.MDB");
    db.beginTrans();
    auto rs = db.openTable("実数テーブル", "IDX1");
    double sum = 0;
    for (int i = 1; i <= kLands; ++i) {
        rs.Seek("=", {dao::Variant(land(i)), dao::Variant(1.0), dao::Variant(1.0)});
        if (!rs.NoMatch()) sum += rs["値"].toDouble();
    }
    db.commitTrans();
    static bool told = false;
    if (!told) std::printf("  (raw seeks sum %.0f)\n", sum);
    told = true;
    return ms(t);
}

// The provisional import's reads as bare seeks: the land's text and its two prices.
double rawProvisionalSeeks(const std::string& folder) {
    const auto t = Clock::now();
    dao::Database db = dao::Database::open(folder + "/SO_OPT_02.MDB");
    db.beginTrans();
    auto texts = db.openTable("文字テーブル", "IDX1");
    auto numbers = db.openTable("実数テーブル", "IDX1");
    double sum = 0;
    for (int i = 1; i <= kLands; ++i) {
        texts.Seek("=", {dao::Variant(land(i)), dao::Variant(1.0), dao::Variant(2.0)});
        if (texts.NoMatch()) continue;
        for (double k : {4.0, 5.0}) {
            numbers.Seek("=", {dao::Variant(land(i)), dao::Variant(1.0), dao::Variant(k)});
            if (!numbers.NoMatch()) sum += numbers["値"].toDouble();
        }
    }
    db.commitTrans();
    static bool told = false;
    if (!told) std::printf("  (raw provisional seeks sum %.0f)\n", sum);
    told = true;
    return ms(t);
}

// What the appraiser enters on a list in use: the district, prices, ratios, area and the land's
// descriptions and print texts of every row.
void fillIn(opinion::SO_OPT_03& w) {
    forms::Grid& g = w.list();
    for (int r = 1; r <= g.MaxRows(); ++r) {
        g.SetText(7, r, "普通住宅地区");
        g.SetText(8, r, std::to_string(300 + r % 700) + ".5");
        g.SetText(9, r, std::to_string(290 + r % 700) + ".0");
        g.SetText(13, r, std::to_string(280 + r % 700) + ".0");
        g.SetText(15, r, "60");
        g.SetText(16, r, std::to_string(150 + r % 90) + ".25");
        g.SetText(17, r, "長方形");
        g.SetText(18, r, "住宅");
        g.SetText(19, r, "一般住宅が建ち並ぶ住宅地域");
        g.SetText(20, r, "南6.0m区道");
        g.SetText(21, r, "水道、ガス、下水");
        g.SetText(22, r, "三軒茶屋駅 800m");
        g.SetText(23, r, "1中専(60,200)");
        g.SetText(27, r, land(r));
        g.SetText(28, r, "世田谷区太子堂" + std::to_string(r) + "丁目");
        g.SetText(30, r, "特になし");
        g.SetText(31, r, std::to_string(150 + r % 90) + ".25");
    }
}

// The engine alone: the finished pages of the print written to a PDF.
double rawPdf(const std::vector<report::PageImage>& pages, const std::string& path) {
    const auto t = Clock::now();
    auto device = report::makePdfDevice(path, 0);
    for (const auto& p : pages) device->outputPage(p);
    device->finish();
    return ms(t);
}

}  // namespace

int main(int argc, char** argv) {
    bool openOnly = false, filled = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--open") openOnly = true;
        else if (std::string(argv[i]) == "--filled") filled = true;
        else args.push_back(argv[i]);
    }
    if (args.empty()) {
        std::fprintf(stderr, "usage: bench_tax_documents <work folder> [rounds] [--open]\n");
        return 2;
    }
    const std::string work = args[0];
    const int rounds = args.size() > 1 ? std::max(1, std::atoi(args[1].c_str())) : 7;
    std::printf("load average at the start: %s\n", loadAverage().c_str());
    QApplication app(argc, argv);  // fonts for the PDF pages
    forms::HeadlessUi ui;
    setUp(work);
    const std::string folder = work + "/SOUZO/0001";
    fs::create_directories(work + "/Cor_V8");
    for (const auto& e : fs::directory_iterator(fs::path(MEROVIN_SOURCE_DIR) / "data" / "Cor_V8"))
        fs::copy_file(e.path(), work + "/Cor_V8/" + e.path().filename().string(), fs::copy_options::overwrite_existing);
    {
        // First opening of the process (one-time costs included: the whole list shows at once, so
        // this is also when its first rows show) and a save so that every cell is stored.
        auto t0 = Clock::now();
        auto& w = ui.load<opinion::SO_OPT_03>();
        w.Show();
        std::printf("first open of the process (first rows shown): %.0f ms\n", ms(t0));
        for (int r = 1; r <= w.list().MaxRows(); ++r) w.list().SetText(1, r, "1");
        if (filled) fillIn(w);
        if (openOnly) {
            // Every cell stored, as the full run's first save leaves them.
            w.DATA_PUT();
        } else {
            // The first save stores every cell (beside the same cells inserted raw in one
            // transaction); the later ones find every cell stored already (beside the stored
            // cells read raw, which is all such a save must do).
            std::vector<double> saves, rawSaves;
            double firstSave = 0, firstRaw = 0;
            for (int round = 0; round < 7; ++round) {
                const auto ours = [&] {
                    const auto t1 = Clock::now();
                    w.DATA_PUT();
                    (round == 0 ? firstSave : saves.emplace_back()) = ms(t1);
                };
                const auto raw = [&] { (round == 0 ? firstRaw : rawSaves.emplace_back()) = round == 0 ? rawSave(folder) : rawReread(folder); };
                // The first save (every cell) goes first; later rounds turn the order.
                if (round % 2 == 0) { ours(); raw(); } else { raw(); ours(); }
            }
            std::printf("save of %d lands: first (every cell) %.0f ms against raw inserts in one transaction %.0f ms (%.2fx); "
                        "saves again %.0f ms against the stored cells read raw %.0f ms (%.2fx; medians of 6)\n",
                        kLands, firstSave, firstRaw, firstSave / firstRaw, median(saves), median(rawSaves),
                        median(saves) / median(rawSaves));
            // The save of every cell repeated: before each round the stored cells are emptied (not timed).
            std::vector<double> fulls, fullRaws;
            for (int round = 0; round < 7; ++round) {
                const auto ours = [&] {
                    {
                        dao::Database doc = dao::Database::open(folder + "/SO_OPT_03.MDB");
                        // Emptied in one transaction, as the engine lets a whole table go.
                        doc.beginTrans();
                        doc.execute("DELETE FROM 実数テーブル");
                        doc.execute("DELETE FROM 文字テーブル");
                        doc.commitTrans();
                    }
                    const auto t1 = Clock::now();
                    w.DATA_PUT();
                    fulls.push_back(ms(t1));
                };
                const auto raw = [&] { fullRaws.push_back(rawSave(folder)); };
                if (round % 2 == 0) { ours(); raw(); } else { raw(); ours(); }
            }
            std::printf("save of every cell into emptied tables: %.0f ms against raw inserts in one transaction %.0f ms (%.2fx; medians of 7)\n",
                        median(fulls), median(fullRaws), median(fulls) / median(fullRaws));
            std::vector<double> imports, seeks;
            for (int round = 0; round < 7; ++round) {
                const auto ours = [&] {
                    const auto t1 = Clock::now();
                    w.Data_IN();
                    imports.push_back(ms(t1));
                };
                const auto raw = [&] { seeks.push_back(rawSeeks(folder)); };
                if (round % 2 == 0) { ours(); raw(); } else { raw(); ours(); }
            }
            std::printf("import of %d ticked rows: %.1f ms; raw seeks: %.1f ms (%.2fx; medians of 7)\n", kLands, median(imports),
                        median(seeks), median(imports) / median(seeks));
            std::vector<double> gaihos, gaihoRaws;
            for (int round = 0; round < 7; ++round) {
                const auto ours = [&] {
                    const auto t1 = Clock::now();
                    w.DATA_IN_GAIHOU();
                    gaihos.push_back(ms(t1));
                };
                const auto raw = [&] { gaihoRaws.push_back(rawProvisionalSeeks(folder)); };
                if (round % 2 == 0) { ours(); raw(); } else { raw(); ours(); }
            }
            std::printf("  (row 2000 after the provisional import: %s, %s)\n", w.list().GetText(8, kLands).c_str(),
                        w.list().GetText(15, kLands).c_str());
            std::printf("provisional import of %d rows: %.1f ms; raw seeks: %.1f ms (%.2fx; medians of 7)\n", kLands,
                        median(gaihos), median(gaihoRaws), median(gaihos) / median(gaihoRaws));

            // The standard two-sheet form, every row ticked, to PDF; an untimed first run keeps its pages.
            std::vector<report::PageImage> pages;
            MduPrint_V7::SetPageInspector([&](const report::PageImage& p, const std::string&, const auto&) { pages.push_back(p); });
            // The bench's document has no submission date or appraiser: the print's check list names
            // them before it starts, and the user goes on (このまま出力).
            const auto goOn = [&] {
                ui.onModal("frmMsgList", [](forms::Form& f) { static_cast<frmMsgList&>(f).cmdGoOn.click(); });
            };
            goOn();
            ui.answerFileDialog(work + "/first.pdf");
            ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
            w.PrintDocument(3);
            MduPrint_V7::SetPageInspector(nullptr);
            std::vector<double> prints, pdfs, printCpus, pdfCpus;
            for (int round = 0; round < kPdfRounds; ++round) {
                const auto ours = [&] {
                    goOn();
                    ui.answerFileDialog(work + "/ours.pdf");
                    ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
                    const auto tp = Clock::now();
                    const double c = cpuMs();
                    w.PrintDocument(3);
                    prints.push_back(ms(tp));
                    printCpus.push_back(cpuMs() - c);
                };
                const auto bare = [&] {
                    const double c = cpuMs();
                    pdfs.push_back(rawPdf(pages, work + "/bare.pdf"));
                    pdfCpus.push_back(cpuMs() - c);
                };
                if (round % 2) { bare(); ours(); } else { ours(); bare(); }
            }
            std::printf("標準2枚様式 PDF of %d rows (%zu pages): %.0f ms; the engine writing the same pages: %.0f ms (%.2fx; medians of %d); "
                        "processor time %.0f ms against %.0f ms (%.2fx)\n",
                        kLands, pages.size(), median(prints), median(pdfs), median(prints) / median(pdfs), kPdfRounds, median(printCpus),
                        median(pdfCpus), median(printCpus) / median(pdfCpus));
        }
        w.SkipSaveOnUnload = true;
        w.Unload();
    }
    // Ours and raw alternate over several rounds; the medians are compared.
    std::vector<double> opens, raws, openCpus, rawCpus;
    int rows = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto ours = [&] {
            // The window of the round goes when it is closed, as the program lets an unloaded
            // window go: the next round's open finds the memory the last one gave back.
            auto t = Clock::now();
            const double c = cpuMs();
            auto window = std::make_unique<opinion::SO_OPT_03>();
            opinion::SO_OPT_03& w = *window;
            w.Load();
            w.Show();
            opens.push_back(ms(t));
            openCpus.push_back(cpuMs() - c);
            rows = w.list().MaxRows();
            w.SkipSaveOnUnload = true;
            w.Unload();
        };
        const auto raw = [&] {
            const double c = cpuMs();
            raws.push_back(rawOpen(folder));
            rawCpus.push_back(cpuMs() - c);
        };
        if (round % 2 == 0) { ours(); raw(); } else { raw(); ours(); }
    }
    const double open = median(opens), raw = median(raws);
    std::printf("open of %d lands%s: %.0f ms (%d rows); raw queries: %.0f ms (%.2fx; medians of %zu alternating runs); "
                "processor time %.1f ms against %.1f ms (%.2fx)\n",
                kLands, filled ? " (filled in)" : "", open, rows, raw, open / raw, opens.size(), median(openCpus), median(rawCpus),
                median(openCpus) / median(rawCpus));
    std::printf("load average at the end: %s\n", loadAverage().c_str());
    return 0;
}
