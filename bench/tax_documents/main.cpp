// The price list of 2,000 standard lands beside the raw work of the same size:
//   bench_tax_documents <work folder>
// open (registry rows and every stored cell) against the raw queries, save against raw inserts in
// one transaction, the import of the report pages' prices for 2,000 ticked rows against raw seeks.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/context.h"
#include "opinion/SO_OPT_03.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/headless.h"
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

constexpr int kLands = 2000;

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
}

// What the open does, as bare queries: the registry rows and texts, then every stored cell.
double rawOpen(const std::string& folder) {
    const auto t = Clock::now();
    dao::Database reg = dao::Database::open(folder + "/SO_02.MDB");
    long n = 0;
    for (auto rs = reg.openRecordset("SELECT 標準地番号, 整理番号, 宅地区分, 借地権 FROM 主テーブル ORDER BY 整理番号, 標準地番号"); !rs.Eof(); rs.MoveNext()) ++n;
    for (auto rs = reg.openRecordset("SELECT 標準地番号, 値番号, 値 FROM 文字テーブル WHERE 頁番号 = 1"); !rs.Eof(); rs.MoveNext()) ++n;
    dao::Database doc = dao::Database::open(folder + "/SO_OPT_03.MDB");
    for (const char* table : {"実数テーブル", "文字テーブル"})
        for (auto rs = doc.openRecordset(std::string("SELECT 標準地番号, 頁番号, 値番号, 値 FROM ") + table); !rs.Eof(); rs.MoveNext()) ++n;
    static bool told = false;
    if (!told) std::printf("  (raw open read %ld rows)\n", n);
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
    std::printf("  (raw seeks sum %.0f)\n", sum);
    return ms(t);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_tax_documents <work folder>\n");
        return 2;
    }
    const std::string work = argv[1];
    forms::HeadlessUi ui;
    setUp(work);
    const std::string folder = work + "/SOUZO/0001";
    {
        // First opening and a save so that every cell is stored.
        auto& w = ui.load<opinion::SO_OPT_03>();
        w.Show();
        for (int r = 1; r <= w.list().MaxRows(); ++r) w.list().SetText(1, r, "1");
        auto t = Clock::now();
        w.DATA_PUT();
        const double save = ms(t);
        const double raw = rawSave(folder);
        std::printf("save of %d lands: %.0f ms; raw inserts in one transaction: %.0f ms (%.2fx)\n", kLands, save, raw, save / raw);
        t = Clock::now();
        w.Data_IN();
        const double import = ms(t);
        const double seeks = rawSeeks(folder);
        std::printf("import of %d ticked rows: %.0f ms; raw seeks: %.0f ms (%.2fx)\n", kLands, import, seeks, import / seeks);
        w.SkipSaveOnUnload = true;
        w.Unload();
    }
    // Ours and raw alternate over several rounds; the medians are compared.
    std::vector<double> opens, raws;
    int rows = 0;
    for (int round = 0; round < 7; ++round) {
        auto t = Clock::now();
        auto& w = ui.load<opinion::SO_OPT_03>();
        w.Show();
        opens.push_back(ms(t));
        rows = w.list().MaxRows();
        w.SkipSaveOnUnload = true;
        w.Unload();
        raws.push_back(rawOpen(folder));
    }
    const double open = median(opens), raw = median(raws);
    std::printf("open of %d lands: %.0f ms (%d rows); raw queries: %.0f ms (%.2fx; medians of %zu alternating runs)\n", kLands,
                open, rows, raw, open / raw, opens.size());
    return 0;
}
