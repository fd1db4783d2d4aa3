// The expert-opinion worksheet with thousands of rows, beside the raw work of the same size:
//   bench_opinion time <work folder>           load, save, recalculation and price refresh
//   bench_opinion shots <work folder> <out dir> [width height]   a picture of the worksheet window
//   bench_opinion exchange <work folder>       CSV読込 of 2,000 lines, geocoding of 200 rows
//   bench_opinion sheet <work folder>          the comparison sheet of a principal with 60 children
#include <QApplication>
#include <QMdiArea>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/bench_support.h"
#include "../tests/platform/net/local_http_server.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "exchange/opinion_csv_record.h"
#include "maps/geocode.h"
#include "platform/text/cp932.h"
#include "opinion/SO_OPT_11.h"
#include "opinion/SO_OPT_11_H.h"
#include "opinion/comparison_store.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "platform/forms/qt/qt_ui.h"
#include "store/page_databases.h"
#include "store/title_page.h"
#include "tables/hjn_rounding.h"
#include "tables/hjn_store.h"
#include "tables/you4_layout.h"
#include "tables/you4_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
// Returns fractions of a millisecond; the steady clock never runs backwards, so a span cannot come
// out negative.
double ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

std::string folder(const std::string& work) { return work + "/SOUZO/0001"; }

void setUp(const std::string& work) {
    // Only this case folder is emptied. Price files in KAKAKU survive it, and priceFile deletes
    // its own before writing.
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
    o.DefaultPrefectureName = "東京都";
    dao::Database db = SOU_SOUZO::CreateSO01Database(folder(work) + "/SO_01.MDB");
    db.execute("INSERT INTO 主テーブル (頁番号, 価格和暦, 評価員名) VALUES (1, '令和', '鑑定　太郎')");
    db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 7)");
}

void priceFile(const std::string& path, int points) {
    fs::remove(path);
    dao::Database db = dao::Database::create(path);
    dao::TableDef t;
    t.name = "価格テーブル";
    using dao::DataType;
    using dao::FieldDef;
    // The order of the fields is binding: the INSERT below names no columns and supplies 20 values
    // by position, so a field added or moved here needs the same change there.
    t.fields = {FieldDef::of("県ｺｰﾄﾞ", DataType::Double), FieldDef::text("宅地番号", 255), FieldDef::of("用途区分", DataType::Double),
                FieldDef::of("連番", DataType::Double), FieldDef::of("価格", DataType::Double), FieldDef::of("緯度", DataType::Double),
                FieldDef::of("経度", DataType::Double),
                // The site factors the refresh copies into the comparison sheet's store.
                FieldDef::of("前面道路の幅員", DataType::Double), FieldDef::text("前面道路区分", 50),
                FieldDef::text("前面道路の舗装状況", 50), FieldDef::text("最寄駅名", 50),
                FieldDef::of("最寄駅迄の道路距離", DataType::Double), FieldDef::text("水道", 50), FieldDef::text("下水", 50),
                FieldDef::text("ガス", 50), FieldDef::text("法規制用途区分", 50), FieldDef::of("建ぺい率", DataType::Double),
                FieldDef::of("容積率", DataType::Double), FieldDef::text("防火・準防火", 50), FieldDef::text("区域区分", 50)};
    dao::IndexDef idx;
    idx.name = "IDX1";
    // The refresh benchmark opens the table on IDX1 and seeks with four values in exactly this
    // order. As the index is primary, no two points may share all four.
    idx.fields = {"県ｺｰﾄﾞ", "宅地番号", "用途区分", "連番"};
    idx.primary = true;
    t.indexes = {idx};
    db.createTable(t);
    // One transaction around all the rows, so that 30,000 inserts are not each committed on their
    // own.
    db.beginTrans();
    // The key is made from the digits of i, which keeps it unique: point 1234 becomes 市12, use 4,
    // serial 34 / 10 + 1 = 4, with a price of 101234. timeIt splits its numbers the same way to
    // find the points again.
    for (int i = 0; i < points; ++i)
        db.execute("INSERT INTO 価格テーブル VALUES (13, ?, ?, ?, ?, 35.6, 139.6, 6, '市道', '舗装', '駅前', ?, '水道', "
                   "'下水', 'ガス', '１住居', 60, 200, '準防', '市街化区域')",
                   {"市" + std::to_string(i / 100), double(i % 10), double(i % 100 / 10 + 1), 100000.0 + i,
                    double(300 + i % 900)});
    db.commitTrans();
}

// n rows: every fourth a base (鑑, with its published price and corrections), the others based on it.
void fill(SO_OPT_11& s, int n) {
    auto& g = s.vaSpread1;
    // The grid keeps at least 300 rows, so the 40 rows of the pictures are followed by empty ones.
    g.setMaxRows(std::max(n, 300));
    for (int r = 1; r <= n; ++r) {
        // Integer division gives the first row of each block of four: row 7 has 6 / 4 * 4 + 1 = 5,
        // and row 5 gives itself.
        const int base = (r - 1) / 4 * 4 + 1;
        g.SetText(2, r, "L" + std::to_string(r));
        g.SetText(6, r, std::to_string(200 + r % 50));
        if (r == base) {
            g.SetText(18, r, "鑑");
            g.SetText(22, r, std::to_string(210 + r % 70) + ".5");
            g.SetText(23, r, "98.0");
            g.SetText(24, r, "102.3");
        } else {
            g.SetText(7, r, std::to_string(205 + r % 60));
            // The link is the base's number as text, the same L value that the base row holds in
            // column 2, so the two must be built alike.
            g.SetText(27, r, "L" + std::to_string(base));
            g.SetText(30, r, "2.0");
            g.SetText(32, r, "-1.5");
            g.SetText(34, r, "1.0");
        }
    }
}

// The same formulas over plain numbers: first opinion price, rates, comparison base and correction.
double plainRecalc(int n) {
    struct R {
        double p22, p23, p24, p25, p6, p7, p9, p10, p11, p28, p35, p36, d[5];
        int base;
    };
    // One slot more than n, so that rows are indexed from 1 like the grid's; slot 0 is not used.
    std::vector<R> rows(static_cast<std::size_t>(n) + 1);
    std::unordered_map<std::string, int> byNumber;
    for (int r = 1; r <= n; ++r) {
        R& x = rows[std::size_t(r)];
        const int base = (r - 1) / 4 * 4 + 1;
        x = R{};
        x.p6 = 200 + r % 50;
        // The inputs repeat those that fill types into the grid, so a change to the figures there
        // has to be made here too, or the two sides no longer compute the same thing.
        if (r == base) x.p22 = 210 + r % 70 + 0.5, x.p23 = 98, x.p24 = 102.3;
        else x.p7 = 205 + r % 60, x.d[0] = 2, x.d[2] = -1.5, x.d[4] = 1;
        x.base = r == base ? 0 : base;
        // Bases are looked up by text through a hash map, not by index, so the plain side also
        // pays for building and finding a key.
        byNumber.emplace("L" + std::to_string(r), r);
    }
    auto r1 = [](double v) { return std::round(v * 10) / 10; };
    double sum = 0;
    for (int r = 1; r <= n; ++r) {
        R& x = rows[std::size_t(r)];
        // Row 1 as an example: 211.5 * 100 / 98 * 102.3 / 100 = 220.78, rounded to 220.8.
        if (x.p22 != 0) x.p25 = r1(x.p22 * 100 / x.p23 * x.p24 / 100);
        // Row 2 has 207 / 202 * 100 = 102.475, rounded to 102.5. Base rows have no p7, so their
        // p11 stays 0 here.
        if (x.p6 != 0 && x.p7 != 0) x.p11 = r1(x.p7 / x.p6 * 100);
        // A rate of 0 counts as not given and becomes 100, which also keeps the next line from
        // dividing by zero.
        x.p9 = x.p9 == 0 ? 100 : x.p9;
        x.p10 = r1(x.p11 / x.p9 * 100);
        x.p11 = r1(x.p9 / 100 * x.p10 / 100 * 100);
        if (x.base) {
            // The search cannot fail: the first loop entered every number up to n, and a base's
            // row is never above the row that refers to it.
            auto it = byNumber.find("L" + std::to_string(x.base));
            const R& b = rows[std::size_t(it->second)];
            // The base has to be finished by now, and it is, because it stands earlier in the
            // walk. With these inputs a base has no p36, so its p25 is taken.
            x.p28 = b.p36 != 0 ? b.p36 : b.p25;
            // The corrections multiply, they do not add: 100 * 1.02 * 0.985 * 1.01 = 101.47,
            // rounded to 101.5. For row 2 the price is then 220.8 * 101.5 / 100 = 224.1, rounded
            // to 224.
            double l = 100;
            for (double d : x.d)
                if (d != 0) l *= 1 + d / 100;
            x.p35 = r1(l);
            x.p36 = std::round(x.p28 * x.p35 / 100);
        }
        sum += x.p36 + x.p25;
    }
    return sum;
}

template <class F>
double best(int times, F f) {
    // Starts above any real time, so the first run always replaces it. The fastest run is kept, as
    // the one least disturbed by other work on the machine.
    double t = 1e30;
    for (int i = 0; i < times; ++i) {
        const auto start = Clock::now();
        f();
        t = std::min(t, ms(start));
    }
    return t;
}

using bench::alternating;

int timeIt(const std::string& work) {
    forms::HeadlessUi ui;
    setUp(work);
    auto& s = ui.load<SO_OPT_11>();
    s.Show();
    // Recalculation: 2,000 rows (500 bases) and 4,000.
    fill(s, 2000);
    // A second sheet of 4,000 rows, walked in the same rounds.
    auto& s4 = ui.load<SO_OPT_11>();
    s4.Show();
    fill(s4, 4000);
    // The larger sheet gets one untimed walk here and the smaller one just before the loop, so the
    // first timed walks are not each sheet's first.
    s4.ReCALC();
    // Medians of 15 runs taken in turn: the walk again, the array, the 4,000-row walk, the walk
    // after a typed cell (the grid changed under the walk's held rows, which are read again).
    double sink = 0;
    std::vector<double> walks, arrays, typedWalks, walks4000, arrays4000;
    int typed = 0;
    s.ReCALC();
    // Each walk follows the other sheet's, so neither finds its rows still in the processor's cache.
    for (int i = 0; i < 15; ++i) {
        auto t = Clock::now();
        s4.ReCALC();
        walks4000.push_back(ms(t));
        t = Clock::now();
        s.ReCALC();
        walks.push_back(ms(t));
        t = Clock::now();
        sink += plainRecalc(2000);
        arrays.push_back(ms(t));
        t = Clock::now();
        sink += plainRecalc(4000);
        arrays4000.push_back(ms(t));
        // The value runs 201, 202 up to 206, then 200, so it differs from the one before in every
        // round and the cell truly changes. It is typed before the clock starts, so only the walk
        // is timed.
        s.vaSpread1.SetText(6, 2, std::to_string(200 + ++typed % 7));
        t = Clock::now();
        s.ReCALC();
        typedWalks.push_back(ms(t));
    }
    // Takes its vector by value, so sorting leaves the caller's order alone. With 15 runs index 7
    // is the true middle.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double recalc2000 = median(walks), plain2000 = median(arrays), recalcEdited = median(typedWalks);
    const double recalc4000 = median(walks4000), plain4000 = median(arrays4000);
    s4.SkipSaveOnUnload = true;
    s4.Unload();
    for (int r = 2001; r <= s.vaSpread1.MaxRows(); ++r)
        for (int c = 1; c <= 74; ++c) s.vaSpread1.SetText(c, r, "");
    s.ReCALC();
    // Save: the worksheet's DATA_PUT against the same records inserted in one transaction.
    const std::string path = folder(work) + "/SO_OPT_11.MDB";
    // This save is not timed: it leaves a store on disk, so the rounds below measure rewriting
    // one, and the raw side has tables to empty.
    s.DATA_PUT();
    const auto [save, rawSave] = alternating(7, [&] { s.DATA_PUT(); }, [&] {
        dao::Database db = dao::Database::open(path);
        db.beginTrans();
        db.execute("DELETE FROM SS実数テーブル");
        db.execute("DELETE FROM SS文字テーブル");
        for (int r = 1; r <= 2000; ++r)
            for (int c = 1; c <= 74; ++c) {
                // Sorts 44 of the 74 columns into the text table: eight single ones and all from
                // 39 on. The other 30 are written as the number 1.0 whatever the cell holds, since
                // only the number of records counts: 148,000 in all.
                const bool text = c == 2 || c == 4 || c == 5 || c == 18 || c == 19 || c == 27 || c == 29 || c == 38 || c >= 39;
                if (text)
                    db.execute("INSERT INTO SS文字テーブル VALUES (1, 0, ?, ?, ?)", {double(r), double(c), s.vaSpread1.GetText(c, r)});
                else
                    db.execute("INSERT INTO SS実数テーブル VALUES (1, 0, ?, ?, ?)", {double(r), double(c), 1.0});
            }
        db.commitTrans();
    });
    // The raw side has overwritten the number cells with 1.0, so the sheet is saved once more
    // before DATA_GET reads the store back.
    s.DATA_PUT();
    // Load: DATA_GET against reading every stored cell.
    const auto [load, rawLoad] = alternating(7, [&] { s.DATA_GET(); }, [&] {
        dao::Database db = dao::Database::open(path);
        std::size_t n = 0;
        for (const char* t : {"SS実数テーブル", "SS文字テーブル"}) {
            auto rs = db.openRecordset(std::string("SELECT 行番号, 列番号, 値 FROM ") + t);
            for (; !rs.Eof(); rs.MoveNext()) n += rs[2].toText().size();
        }
        sink += double(n);
    });
    // Price refresh: 2,000 rows looked up in a file of 30,000 points.
    priceFile(work + "/KAKAKU/令和06地価公示.MDB", 30000);
    // A second, nearly empty price file, so that both files exist; the rows typed below all refer
    // to the first.
    priceFile(work + "/KAKAKU/令和06地価調査.MDB", 10);
    // Called once both files have been written, and before the refresh that is to work with them.
    s.Kakaku_FileChck();
    for (int r = 1; r <= 2000; ++r) {
        // 13 times 2,000 is 26,000, below 30,000, so each row asks for a different point and all
        // of them exist. Row 100 gives i = 1300: 市13, use 0, serial 1.
        const int i = (r * 13) % 30000;
        s.vaSpread1.SetText(18, r, "公");
        s.vaSpread1.SetText(19, r, "市" + std::to_string(i / 100));
        s.vaSpread1.SetText(20, r, std::to_string(i % 10));
        s.vaSpread1.SetText(21, r, std::to_string(i % 100 / 10 + 1));
    }
    const auto [refresh, rawRefresh] = alternating(7, [&] {
        // The answer is supplied again in each round, before the call that asks the question.
        ui.answerMsgBox("このまま、更新処理を開始しても良いですか？", forms::vbYes);
        s.Kakaku_ReCalc(true);
    }, [&] {
        dao::Database db = dao::Database::open(work + "/KAKAKU/令和06地価公示.MDB");
        // Opened on the index by name, because Seek compares its values with the fields of that
        // index, in their order.
        auto rs = db.openTable("価格テーブル", "IDX1");
        for (int r = 1; r <= 2000; ++r) {
            const int i = (r * 13) % 30000;
            rs.Seek("=", {13.0, "市" + std::to_string(i / 100), double(i % 10), double(i % 100 / 10 + 1)});
            // The fields are read only after a hit, since a failed Seek leaves no record to read.
            if (!rs.NoMatch()) sink += rs["価格"].value().toDouble() + rs["緯度"].value().toDouble();
        }
    });
    s.SkipSaveOnUnload = true;
    s.Unload();
    // The divisor is held at a thousandth of a millisecond or more, so a plain run too short to
    // measure cannot cause a division by zero.
    std::printf("recalculation, 2,000 rows (500 bases): %.2f ms; the same formulas over an array: %.2f ms (%.1fx)\n",
                recalc2000, plain2000, recalc2000 / std::max(plain2000, 1e-3));
    std::printf("recalculation after one typed cell, 2,000 rows: %.1f ms (%.1fx the array)\n", recalcEdited,
                recalcEdited / std::max(plain2000, 1e-3));
    // Twice the rows should take about twice the time if the walk grows in proportion; the array's
    // own ratio shows how much of any excess comes from the machine.
    std::printf("recalculation, 4,000 rows: %.2f ms (%.2fx the time of 2,000; the array's own: %.2fx)\n", recalc4000,
                recalc4000 / recalc2000, plain4000 / std::max(plain2000, 1e-3));
    std::printf("save, 2,000 rows: %.1f ms; raw inserts in one transaction: %.1f ms (%.2fx)\n", save, rawSave, save / rawSave);
    std::printf("load, 2,000 rows: %.1f ms; raw read of the cells: %.1f ms (%.2fx)\n", load, rawLoad, load / rawLoad);
    std::printf("price refresh, 2,000 rows on 30,000 points: %.1f ms; raw indexed lookups: %.1f ms (%.2fx)\n", refresh,
                rawRefresh, refresh / rawRefresh);
    if (sink == 0) std::printf(" ");
    return 0;
}

// CSV読込 of a tax-office file of 2,000 principals against splitting the same file's CP932 lines
// at commas; 緯度経度取得 of 200 rows on a local service answering in 5 ms against 200 requests
// each followed by the service's 100 ms pause.
int exchangeTimes(const std::string& work) {
    forms::HeadlessUi ui;
    setUp(work);
    const std::string csv = work + "/tax.csv";
    {
        clsTFmtOPT_11 w;
        w.WriteOpenText(csv, true);
        w.FileWriteTitle();
        for (int i = 1; i <= 2000; ++i) {
            // The record is emptied before each line, so no column can carry over from the line
            // before.
            w.Clear();
            w.COLDATA("F_FILE_ID", dao::Variant(std::string("T0001")));
            w.COLDATA("F_SHUYO_HYOJUNTI_BANGO", dao::Variant("P" + std::to_string(i)));
            w.COLDATA("F_SHUYO_SHOZAI", dao::Variant("世田谷区太子堂" + std::to_string(i) + "番"));
            w.COLDATA("F_SHUYO_ZENNEN_IKEN_KAKAKU", dao::Variant(300.0 + i % 200));
            w.COLDATA("F_KAMIKI_CHIKA_HENDO", dao::Variant(101.0));
            w.COLDATA("F_SHIMOKI_CHIKA_HENDO", dao::Variant(101.5));
            w.FileWrite();
        }
        // Closed before the timing starts, so that both readers find the complete file on disk.
        w.CloseText();
    }
    auto& s = ui.load<SO_OPT_11>();
    s.Show();
    // Set straight after loading and still in force at the Unload that ends this function.
    s.SkipSaveOnUnload = true;
    const double read = best(3, [&] {
        // The sheet is cleared and the file dialog answered inside the timed part, since each of
        // the three runs has to import the file from the start.
        s.DATA_CLA();
        ui.answerFileDialog(csv);
        s.CSV_Read();
    });
    double sink = 0;
    const double rawRead = best(3, [&] {
        // Binary mode hands over the CP932 bytes unchanged; they are then converted in one piece,
        // before any splitting.
        std::ifstream in(csv, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string text = text::fromCp932(bytes);
        std::size_t fields = 0;
        for (std::size_t p = 0, e; p < text.size(); p = e + 1) {
            e = text.find('\n', p);
            // A last line without a line break ends at the end of the text, and p then moves past
            // it and stops the loop.
            if (e == std::string::npos) e = text.size();
            std::string line = text.substr(p, e - p);
            // The comparison is <= so that the field after a closing comma is visited as well. For
            // a line of a,,b three fields are cut out and two counted, as empty ones add nothing.
            for (std::size_t q = 0, c; q <= line.size(); q = c + 1) {
                c = line.find(',', q);
                if (c == std::string::npos) c = line.size();
                fields += line.substr(q, c - q).size() > 0;
            }
        }
        sink += double(fields);
    });
    std::printf("CSV読込, 2,000 lines: %.1f ms (with the recalculation of every row); raw CP932 split: %.1f ms (%.2fx)\n",
                read, rawRead, read / rawRead);

    // Every request gets the same point after 5 ms, whatever address it asks for, so the times do
    // not depend on an outside service. The server lives until the function ends and so answers
    // both sides.
    testing_support::LocalHttpServer server([](const std::string&) {
        testing_support::LocalHttpServer::Reply r;
        // The longitude stands first in the pair, as is usual in GeoJSON.
        r.body = R"([{"geometry":{"coordinates":[139.6485,35.6432]}}])";
        r.delayMs = 5;
        return r;
    });
    // The port is known only once the server is running, so the address is written now, ahead of
    // the first lookup.
    KELMAR::WriteKelmarIni("Web", "Geocoder", "http://127.0.0.1:" + std::to_string(server.port()) + "/?q=");
    for (int r = 1; r <= 200; ++r) {
        s.vaSpread1.SetText(1, r, "1");
        s.vaSpread1.SetText(72, r, "東京都");
        s.vaSpread1.SetText(74, r, "世田谷区");
    }
    auto start = Clock::now();
    // Supplied in advance, because LatLon_Get runs to its end within a single call.
    ui.answerMsgBox("終了しました。", forms::vbOK);
    s.LatLon_Get();
    const double geocode = ms(start);
    start = Clock::now();
    MduMap::Geocoder raw;
    for (int r = 1; r <= 200; ++r) {
        sink += raw.request("東京都世田谷区太子堂" + std::to_string(r)).latitude.size();
        // The pauses alone make 200 * 100 ms = 20 seconds, and the answers add at least one more,
        // so the raw figure is about 21 seconds or over.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const double rawGeocode = ms(start);
    std::printf("緯度経度取得, 200 rows, 5 ms answers: %.0f ms; 200 x (request + 100 ms pause): %.0f ms (%.3fx)\n", geocode,
                rawGeocode, geocode / rawGeocode);
    s.Unload();
    if (sink == 0) std::printf(" ");
    return 0;
}

// The comparison sheet of a principal with 60 children (187 columns x 72 rows): every fixed factor
// of 住宅地 an expert item with a table (the road width linear, the others three-grade matrices).
// Opening (lands read, factor grid built, every lookup and total) against the same lookups as raw
// SQL; saving every land against the same records inserted in one transaction. Medians of runs
// taken in turn.
int sheetTimes(const std::string& work) {
    forms::HeadlessUi ui;
    setUp(work);
    const auto& lay = tables::You4Layout(1);
    T_sisan::You4Format f;
    f.zone = "住宅地";
    f.name = "標準";
    f.zoneNumber = 1;
    f.rowCount = lay.rows;
    struct Item {
        int row;
        std::string condition, item, method;
    };
    std::vector<Item> items;
    // Rows below 3 get no entry in the format. Rows from 3 on that are not fixed are still
    // entered, with an empty item and method.
    for (int r = 3; r <= lay.rows; ++r) {
        const auto& row = lay.row(r);
        const bool fixed = row.kind == tables::You4RowKind::Fixed;
        const std::string item = fixed ? "項目" + std::to_string(r) : "";
        const std::string method = r == 3 ? "リニア差" : fixed ? "マトリクス" : "";
        f.rows[r] = {item, method, row.item, "", "", "", fixed ? 1 : 0};
        if (fixed) {
            const char* conditions[] = {"街路条件", "交通条件", "環境条件", "行政条件", "その他条件"};
            // The row's group serves as the index into the five names, so a fixed row must belong
            // to a group from 0 to 4.
            items.push_back({r, conditions[row.group], item, method});
        }
    }
    T_sisan::WriteYou4Format(T_sisan::You4Path(), f);
    // Format and factor tables are both in place before the worksheet is loaded and the comparison
    // sheet looks anything up.
    T_sisan::CreateHjnDatabase(T_sisan::HjnPath());
    {
        dao::Database db = dao::Database::open(T_sisan::HjnPath());
        db.beginTrans();
        for (const auto& it : items) {
            T_sisan::HjnTable t;
            // The first four parts of the key are the same ones that rawLookups uses in its WHERE
            // clause.
            t.key = {"住宅地", "標準", it.condition, it.item, 1, double(T_sisan::GetJoukenNo(it.condition))};
            t.resize(3);
            t.category = it.method == "リニア差" ? 2 : 1;
            t.digits = 2;
            t.rounding = 3;
            // The matrix titles must match the strings in grades exactly, as the raw query finds
            // its cell by comparing them. The linear titles are the road widths 4, 6 and 8.
            t.titles = it.method == "リニア差" ? std::vector<std::string>{"4", "6", "8"} : std::vector<std::string>{"優る", "普通", "劣る"};
            t.differentials = {-2, 0, 3};
            for (int a = 1; a <= 3; ++a)
                for (int b = 1; b <= 3; ++b) t.setRate(a, b, (b - a) * 2.5);
            T_sisan::WriteHjnTable(db, t);
        }
        db.commitTrans();
    }
    auto& s = ui.load<SO_OPT_11>();
    s.Show();
    auto& g = s.vaSpread1;
    g.SetText(2, 1, "P1");
    g.SetText(18, 1, "鑑");
    g.SetText(22, 1, "250");
    // Rows 2 to 61 are the 60 children, tied to row 1 through its number in column 27.
    for (int r = 2; r <= 61; ++r) {
        g.SetText(2, r, "C" + std::to_string(r));
        g.SetText(27, r, "P1");
        g.SetText(7, r, std::to_string(240 + r));
    }
    // Worked out here, before any comparison sheet is built on this worksheet.
    s.ReCALC();
    // Every land's contents stored once, as a sheet saved before would have left them.
    const char* grades[] = {"優る", "普通", "劣る"};
    std::vector<opinion::ComparisonLand> lands;
    for (int r = 1; r <= 61; ++r) {
        opinion::ComparisonLand land{r == 1 ? "P1" : "C" + std::to_string(r), "住宅地", "標準", r, {}, {}};
        std::string caption;
        for (int i = 3; i <= lay.rows; ++i) {
            // The caption is set at the start of a group and kept for the rows that follow, so
            // each factor is stored under the group it stands in.
            if (lay.row(i).groupStart || lay.row(i).kind == tables::You4RowKind::Separator) caption = tables::You4GroupName(lay.row(i).group);
            if (lay.row(i).kind != tables::You4RowKind::Fixed) continue;
            // Row 3 gets a width from 4 to 8, within the range of the linear table; 5 and 7 fall
            // between its titles. The other rows take a grade by (r + i) % 3, so land 2 at row 4
            // gets the first one.
            land.factors.push_back({i, caption, lay.row(i).item, i == 3 ? std::to_string(4 + r % 5) : grades[(r + i) % 3], 0, 0});
        }
        lands.push_back(land);
    }
    std::string why;
    opinion::SaveComparisonLands(folder(work) + "/SO_OPT_11_H.MDB", lands, why);

    auto openSheet = [&] {
        // A new form in every round, so the grid is built from nothing each time; closing it is
        // part of the measured time.
        SO_OPT_11_H h(s);
        h.Load();
        h.Prepare("P1", "");
        h.LoadSheet(true);
        h.Activated = true;
        h.Unload();
    };
    auto rawLookups = [&] {
        double sum = 0;
        dao::Database db = dao::Database::open(T_sisan::HjnPath());
        const std::string where = " WHERE 用途区域 = ? AND 比準表名 = ? AND 条件 = ? AND 項目名 = ?";
        // Starts at 2 because the principal is compared with its children and not with itself.
        for (int r = 2; r <= 61; ++r)
            for (const auto& it : items) {
                const std::vector<dao::Variant> key = {std::string("住宅地"), std::string("標準"), it.condition, it.item};
                auto head = db.openRecordset("SELECT カテゴリー, 表示桁数, 端数処理 FROM 主テーブル" + where, key);
                if (head.Eof()) continue;
                if (it.method == "リニア差") {
                    // The linear factor reads all headings of its table in row order, while a
                    // matrix factor needs a single cell.
                    auto rows = db.openRecordset("SELECT 行タイトル, 格差 FROM 見出しテーブル" + where + " ORDER BY 行番号", key);
                    for (; !rows.Eof(); rows.MoveNext()) sum += rows[1].toDouble();
                } else {
                    std::vector<dao::Variant> k = key;
                    // The row title is the principal's grade, from the formula for contents with r
                    // = 1, and the column title the child's. At row 4 and child 2 they are 劣る and
                    // 優る.
                    k.emplace_back(std::string(grades[(1 + it.row) % 3]));
                    k.emplace_back(std::string(grades[(r + it.row) % 3]));
                    auto cell = db.openRecordset("SELECT 格差率 FROM 格差テーブル" + where + " AND 行タイトル = ? AND 列タイトル = ?", k);
                    if (!cell.Eof()) sum += cell[0].toDouble();
                }
            }
        return sum;
    };
    // One sheet stays open for all the saves, so their times hold no loading or building of the
    // grid.
    SO_OPT_11_H h(s);
    h.Load();
    h.Prepare("P1", "");
    h.LoadSheet(true);
    h.Activated = true;
    auto saveSheet = [&] { h.SaveAllLands(); };
    std::vector<opinion::ComparisonLand> saved;
    // Read before the rounds begin, as firstSave deletes this very store. The raw side then writes
    // from memory, without reading in its timed part.
    for (int r = 1; r <= 61; ++r) saved.push_back(opinion::LoadComparisonLand(folder(work) + "/SO_OPT_11_H.MDB", r == 1 ? "P1" : "C" + std::to_string(r)).value());
    const std::string rawPath = work + "/raw_h.MDB";
    auto rawSave = [&] {
        // The raw file is deleted and created anew in each round to match firstSave, which also
        // has to create its store.
        fs::remove(rawPath);
        SOU_SOUZO::CreateOpt11HDatabase(rawPath);
        dao::Database db = dao::Database::open(rawPath);
        db.beginTrans();
        for (const auto& land : saved) {
            // The values are bound by position: number, use and table, then the land's values,
            // then the row. The 15 placeholders leave room for exactly 11 values, in the order of
            // the columns named below.
            std::vector<dao::Variant> v = {land.number, land.use, land.table};
            for (double x : land.values) v.emplace_back(x);
            v.emplace_back(double(land.row));
            db.execute("INSERT INTO 主テーブル (標準地番号, 用途区域, 比準表名, 本年意見価格, 比準する価格, 街路条件, 交通条件, 環境条件, 行政条件, "
                       "その他条件, 場所的修正, 場所的修正比準, 意見価格, 目標格差, 行番号) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                       v);
            for (const auto& fa : land.factors)
                db.execute("INSERT INTO サブテーブル (標準地番号, 行番号, 条件, 項目名, 内容, 格差, 比準格差) VALUES (?,?,?,?,?,?,?)",
                           {land.number, double(fa.row), fa.condition, fa.item, fa.content, fa.differential, fa.tableDifferential});
        }
        db.commitTrans();
    };
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    // A first save (the store created, every record new) and a save after an edit in every land.
    const std::string store = folder(work) + "/SO_OPT_11_H.MDB";
    auto firstSave = [&] {
        // Only the file goes; the open sheet keeps the lands in memory and writes them all out
        // again.
        fs::remove(store);
        saveSheet();
    };
    int edit = 0;
    auto editedSave = [&] {
        ++edit;
        // Moves every child's road width on by one step in each round: child 2 gets 7, then 8,
        // then 4. No value repeats the one before it, so each child has a change to save.
        for (int r = 2; r <= 61; ++r) h.grid().SetText(SO_OPT_11_H::ContentColumn(r), 3, std::to_string(4 + (r + edit) % 5));
        saveSheet();
    };
    std::vector<double> open, lookups, first, edited, inserts;
    double sink = 0;
    // The order within a round matters. Opening needs a filled store, left by the set-up or by the
    // round before; firstSave then replaces it, and editedSave finds the store that firstSave
    // made.
    for (int i = 0; i < 7; ++i) {
        auto t = Clock::now();
        openSheet();
        open.push_back(ms(t));
        t = Clock::now();
        sink += rawLookups();
        lookups.push_back(ms(t));
        t = Clock::now();
        firstSave();
        first.push_back(ms(t));
        t = Clock::now();
        rawSave();
        inserts.push_back(ms(t));
        t = Clock::now();
        editedSave();
        edited.push_back(ms(t));
    }
    h.Unload();
    // 3 * 61 + 4 gives the 187 columns. The lookup count is the number of fixed factors times the
    // 60 children.
    std::printf("comparison sheet, 60 children (%d columns x %d rows): open %.1f ms; the same %zu lookups as raw SQL %.1f ms (%.2fx)\n",
                3 * 61 + 4, lay.rows, median(open), items.size() * 60, median(lookups), median(open) / median(lookups));
    // Both sides include creating their file, so the ratio compares like with like. The edited
    // save below is set against the same raw figure, although its own store already exists.
    std::printf("comparison sheet, first save of 61 lands (store created): %.1f ms; raw inserts in one transaction (store "
                "created): %.1f ms (%.2fx)\n",
                median(first), median(inserts), median(first) / median(inserts));
    std::printf("comparison sheet, save after an edit in every land: %.1f ms (%.2fx the raw inserts)\n", median(edited),
                median(edited) / median(inserts));
    s.SkipSaveOnUnload = true;
    s.Unload();
    if (sink == 0) std::printf(" ");
    return 0;
}

int shots(int argc, char** argv, const std::string& work, const std::string& out, int width, int height) {
    QApplication app(argc, argv);
    auto& qtUi = forms::qt::installQtUi();
    setUp(work);
    fs::create_directories(out);
    // Held by a static reference and never deleted, so the form outlives the timers' callbacks and
    // the application object.
    static SO_OPT_11& s = *new SO_OPT_11();
    s.setMdiChild(false);
    s.setSize(width * 15, height * 15);
    s.Load();
    s.Show();
    fill(s, 40);
    // Replaces the mark that fill gave row 1, and so has to come after it and before the
    // recalculation.
    s.vaSpread1.SetText(18, 1, "公");
    s.vaSpread1.SetText(19, 1, "世田谷");
    s.ImText1[0].setText("世田谷");
    s.ReCALC();
    s.vaSpread1.setActiveCell(7, 3);
    // Called directly with the cell just made active, column 7 of row 3, so that the first picture
    // shows the sheet with that cell entered.
    s.EnterCell(0, 0, 7, 3);
    auto grab = [&](forms::Form& f, const std::string& name) {
        QApplication::processEvents();
        if (QWidget* w = qtUi.windowOf(f); w && w->grab().save(QString::fromStdString(out + "/" + name)))
            std::printf("picture: %s/%s\n", out.c_str(), name.c_str());
    };
    const std::string tag = std::to_string(width) + "x" + std::to_string(height);
    QTimer::singleShot(700, [&, tag] {
        grab(s, "worksheet-" + tag + ".png");
        // Switches the view only once the first picture is taken, then allows 400 ms before the
        // second.
        s.Disp_Body(1);
        QTimer::singleShot(400, [&, tag] {
            grab(s, "settings-" + tag + ".png");
            s.SkipSaveOnUnload = true;
            s.Unload();
            QApplication::exit(0);
        });
    });
    return app.exec();
}

// The recalculation alone, many times over (for a profiler): walks, the array, a typed cell.
int recalcOnly(const std::string& work, int rounds, int n) {
    forms::HeadlessUi ui;
    setUp(work);
    auto& s = ui.load<SO_OPT_11>();
    s.Show();
    fill(s, n);
    // One walk outside the timing, so that the measured ones all repeat a calculation already
    // done.
    s.ReCALC();
    double sink = 0;
    std::vector<double> walks, arrays;
    // Needs at least one round, as the medians are taken from the middle of the lists. Sheet and
    // array take turns, so both meet the same conditions.
    for (int i = 0; i < rounds; ++i) {
        auto t = Clock::now();
        s.ReCALC();
        walks.push_back(ms(t));
        t = Clock::now();
        sink += plainRecalc(n);
        arrays.push_back(ms(t));
    }
    std::sort(walks.begin(), walks.end());
    std::sort(arrays.begin(), arrays.end());
    std::printf("recalculation, %d rows, median of %d: %.2f ms; array %.2f ms (%.1fx)%s\n", n, rounds, walks[walks.size() / 2],
                arrays[arrays.size() / 2], walks[walks.size() / 2] / std::max(arrays[arrays.size() / 2], 1e-3), sink < 0 ? " " : "");
    s.SkipSaveOnUnload = true;
    s.Unload();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: bench_opinion time <work folder> | exchange <work folder> | sheet <work folder> | shots <work folder> <out dir> "
                     "[width height]\n");
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "time") return timeIt(argv[2]);
    if (mode == "exchange") return exchangeTimes(argv[2]);
    if (mode == "sheet") return sheetTimes(argv[2]);
    // Each number has its own default: with only 50 given, it runs 50 rounds over 2,000 rows.
    if (mode == "recalc") return recalcOnly(argv[2], argc > 3 ? std::atoi(argv[3]) : 200, argc > 4 ? std::atoi(argv[4]) : 2000);
    // The size is taken only when width and height are both given; otherwise the picture is 1366
    // by 768.
    if (mode == "shots" && argc > 3)
        return shots(argc, argv, argv[2], argv[3], argc > 5 ? std::atoi(argv[4]) : 1366, argc > 5 ? std::atoi(argv[5]) : 768);
    return 2;
}
