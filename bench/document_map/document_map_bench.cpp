// The map list of whole documents on the headless backend: a case list of 1,000 ticked cases (one
// database open per case) beside reading the same cases through one open database, and the registry
// walk of 300 lands (up to eight databases a land) beside the same reads with every database open
// once. Medians of five rounds printed.
//
//   build/bench/bench_document_map
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "maps/ui/FrmMapDisp.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/headless.h"
#include "store/page_databases.h"

namespace {

// A bare form with a three-column grid that plays the calling window in both measurements. The
// same class serves as the ticked case list, the case card and the menu; only the form name and
// the grid contents differ.
class Caller : public forms::Form {
public:
    explicit Caller(const std::string& name) : Form(name, name) { vaSpread1.setMaxCols(3); }
    forms::Grid vaSpread1{*this, "vaSpread1"};
};

// Takes the vector by value, so sorting leaves the caller's rounds in their own order. The vector
// must not be empty; five rounds give index 2, the third smallest.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Returns milliseconds on a clock that never steps back. The end time is read after f has
// returned, so closing the databases that live inside a timed lambda counts towards its figure.
template <class F>
double timed(F&& f) {
    const auto t = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// The order matters: the fill loop below picks SO_04 and SO_05 by their positions 1 and 2 in this
// list.
const char* const kPages[] = {"SO_03", "SO_04", "SO_05", "SO_06", "SO_07", "SO_08"};

}  // namespace

int main() {
    forms::HeadlessUi ui;
    // The process id in the name keeps two runs at the same time out of each other's folder.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("document_map_bench_" + std::to_string(getpid()));
    // This folder name must agree with the file number 7 set below, as "0007" is where the
    // databases are created.
    std::filesystem::create_directories(root / "0007");
    std::filesystem::create_directories(root / "program/Map");
    std::ofstream(root / "program/Map/index.html") << "<!DOCTYPE html>";
    // A reference to settings shared across the program, so these assignments reach the window as
    // well. They have to be in place before it is opened.
    auto& f = core::folders();
    f.ValuationRootFolder = root.string();
    f.ProgramFolder = (root / "program").string();
    f.RootFolder = f.ProgramFolder;
    core::openFile().CurrentFileNumber = 7;
    const auto in = [&](const std::string& name) { return (root / "0007" / name).string(); };

    // 1,000 transaction cases with their card values.
    Sou_jirei::CreateT01Database(in("SO_T01.MDB"));
    {
        auto db = dao::Database::open(in("SO_T01.MDB"));
        // One transaction covers all 20,000 inserts (a head row, 10 texts and 9 numbers for each
        // of 1,000 cases), which avoids a commit for every row.
        db.beginTrans();
        for (int i = 1; i <= 1000; ++i) {
            const double n = i;
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 土地単価, 土地推定価格) VALUES ('国立', ?, '国立', ?, 300000, 310000)",
                       {n, n});
            for (int c : {59, 94, 96, 47, 60, 16, 15, 17, 22, 23})
                db.execute("INSERT INTO 文字テーブル VALUES ('国立', ?, 'SO_T01_1', ?, '国立市中一丁目')", {n, double(c)});
            // Code 62 gets 35.7, code 63 gets 139.4 and the other seven codes get 12.0.
            for (int c : {62, 63, 10, 13, 17, 26, 27, 64, 65})
                db.execute("INSERT INTO 実数テーブル VALUES ('国立', ?, 'SO_T01_1', ?, ?)", {n, double(c), c == 62 ? 35.7 : c == 63 ? 139.4 : 12.0});
        }
        db.commitTrans();
    }
    // The card's name equals the form name stored in the third column of the value rows above, so
    // the two have to change together.
    Caller list("KAN_JireiIchiran"), card("SO_T01_1");
    list.vaSpread1.setMaxRows(1000);
    // Column 1 is the tick, and columns 2 and 3 repeat the head row's key: row 5 carries 国立 and 5,
    // matching the fifth case inserted.
    for (int i = 1; i <= 1000; ++i) {
        list.vaSpread1.SetText(1, i, "1");
        list.vaSpread1.SetText(2, i, "国立");
        list.vaSpread1.SetText(3, i, std::to_string(i));
    }
    // One window serves both halves of the run. It is unloaded and loaded again between rounds,
    // outside the timed calls, so neither side pays for that.
    auto& w = maps::ui::FrmMapDisp::open();
    std::vector<double> listed, raw;
    for (int round = 0; round < 5; ++round) {
        listed.push_back(timed([&] { w.Disp(list, 1, &card, false); }));
        // A list with any other number of rows ends the run with code 1, so a time for incomplete
        // work is never printed.
        if (w.SpdList.MaxRows() != 1000) return 1;
        w.Unload();
        w.Load();
        // The raw side opens the database and its three tables once per round, inside the timing,
        // and then only seeks: 1 head, 15 text and 12 number seeks a case, 28,000 in all.
        raw.push_back(timed([&] {
            auto db = dao::Database::open(in("SO_T01.MDB"));
            auto head = db.openTable("主テーブル", "IDX1");
            auto texts = db.openTable("文字テーブル", "IDX1");
            auto numbers = db.openTable("実数テーブル", "IDX1");
            std::size_t bytes = 0;
            for (int i = 1; i <= 1000; ++i) {
                const double n = i;
                // No NoMatch test is needed here, because cases 1 to 1000 were all inserted above.
                head.Seek("=", {std::string("国立"), n});
                for (const char* field : {"事例名", "事例番号", "土地単価", "土地推定価格"}) bytes += head[field].value().toText().size();
                // Codes 24, 27, 53, 54 and 61 were never stored, so 5 of the 15 seeks miss. The
                // misses belong to the measured work, and the NoMatch test keeps them from being
                // read as values.
                for (int c : {59, 94, 96, 47, 60, 16, 15, 17, 22, 23, 24, 27, 53, 54, 61}) {
                    texts.Seek("=", {std::string("国立"), n, std::string("SO_T01_1"), double(c)});
                    if (!texts.NoMatch()) bytes += texts["値"].value().toText().size();
                }
                // Here 73, 0 and 44 are the codes without a row; the other nine are found.
                for (int c : {62, 63, 10, 13, 17, 26, 27, 64, 65, 73, 0, 44}) {
                    numbers.Seek("=", {std::string("国立"), n, std::string("SO_T01_1"), double(c)});
                    if (!numbers.NoMatch()) bytes += numbers["値"].value().toText().size();
                }
            }
            // Using the sum gives the reads a visible result, so they cannot be dropped as dead
            // work.
            if (bytes == 0) std::puts("");
        }));
    }
    std::printf("case list, 1,000 ticked cases: %8.1f ms   raw (one open database): %8.1f ms   ratio %.2f\n",
                median(listed), median(raw), median(listed) / median(raw));

    // 300 registered lands of 住宅地 with their survey sheet, registry values and six report pages.
    {
        // These handles live only in this block, so all eight databases are closed before the
        // first timed round.
        auto reg = SOU_SOUZO::CreateSO02Database(in("SO_02.MDB"));
        auto h1 = SOU_SOUZO::CreateSurveySheetDatabase(in("SO_H1.MDB"));
        std::vector<dao::Database> pages;
        for (const char* p : kPages) pages.push_back(SOU_SOUZO::CreatePageDatabase(p, in(std::string(p) + ".MDB")));
        for (auto* db : {&reg, &h1}) db->beginTrans();
        for (auto& db : pages) db.beginTrans();
        for (int i = 1; i <= 300; ++i) {
            // Names run from L1 to L300. As text L10 sorts before L2, so the number in 整理番号 is
            // what keeps the lands in counting order.
            const std::string n = "L" + std::to_string(i);
            reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分) VALUES (?, ?, 1)", {double(i), n});
            for (int v : {1, 2, 3}) reg.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, '国立市')", {n, double(v)});
            for (int v : {1, 12, 13}) reg.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, 13)", {n, double(v)});
            h1.execute("INSERT INTO 主テーブル (標準地番号) VALUES (?)", {n});
            for (int v : {20, 21, 2, 3, 4, 14, 15, 10, 11})
                h1.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {n, double(v), v == 20 ? 35.7 : 139.4});
            for (int v : {28, 5, 6, 10, 11, 12, 32, 33})
                h1.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, '値')", {n, double(v)});
            for (std::size_t k = 0; k < pages.size(); ++k) {
                auto& db = pages[k];
                const bool method = k == 1 || k == 2;  // SO_04 and SO_05 keep their method choice
                db.execute(method ? "INSERT INTO 主テーブル (標準地番号, 算定方法) VALUES (?, 1)" : "INSERT INTO 主テーブル (標準地番号) VALUES (?)", {n});
                // These nine codes are the union of what the raw reads seek in the six page
                // databases, so every one of those seeks finds a row.
                for (int v : {1, 2, 6, 7, 8, 19, 22, 33, 62})
                    db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, 185000)", {n, double(v)});
            }
        }
        for (auto* db : {&reg, &h1}) db->commitTrans();
        for (auto& db : pages) db.commitTrans();
    }
    QvGlobal::WriteIni("ToriJireiSetting", "TORI_COUNT", in("VuRedAduriva.ini"), "30");
    // The menu's grid stays empty and no card is passed, so the 300 lands have to come from the
    // databases.
    Caller menu("SO_MENU1");
    std::vector<double> walk, reads;
    for (int round = 0; round < 5; ++round) {
        walk.push_back(timed([&] { w.Disp(menu, 0, nullptr, false); }));
        if (w.SpdList.MaxRows() != 300) return 2;
        w.Unload();
        w.Load();
        reads.push_back(timed([&] {
            // The land list is read first and its database closed by the inner block. SO_02.MDB is
            // opened again below for its values, which makes nine opens a round.
            std::vector<std::string> lands;
            {
                auto reg = dao::Database::open(in("SO_02.MDB"));
                auto q = reg.openRecordset("SELECT 標準地番号 FROM 主テーブル ORDER BY 整理番号, 標準地番号");
                for (; !q.Eof(); q.MoveNext()) lands.push_back(q[0].value().toText());
            }
            std::size_t seen = 0;
            // Databases form the outer loop and lands the inner one, so each call opens its file
            // once for all 300 lands.
            auto readAll = [&](const std::string& file, std::initializer_list<std::pair<const char*, int>> values) {
                auto db = dao::Database::open(in(file));
                auto real = db.openTable("実数テーブル", "IDX1");
                auto text = db.openTable("文字テーブル", "IDX1");
                auto head = db.openTable("主テーブル", "IDX1");
                for (const auto& n : lands) {
                    // Nothing is read from the head row; the seek is there for its cost.
                    head.Seek("=", {n});
                    for (const auto& [table, v] : values) {
                        // "実数" selects the number table and any other name the text table. The
                        // name is needed because codes 10 and 11 exist in both tables of
                        // SO_H1.MDB.
                        auto& rs = std::string(table) == "実数" ? real : text;
                        // The middle key is the page number, which is 1 in every row inserted
                        // above.
                        rs.Seek("=", {n, 1.0, double(v)});
                        if (!rs.NoMatch()) seen += rs["値"].value().toText().size();
                    }
                }
            };
            readAll("SO_H1.MDB", {{"文字", 28}, {"実数", 20}, {"実数", 21}, {"実数", 2}, {"文字", 6}, {"文字", 5}, {"文字", 10},
                                  {"文字", 11}, {"実数", 3}, {"実数", 14}, {"文字", 12}, {"実数", 4}, {"実数", 15},
                                  {"文字", 32}, {"実数", 10}, {"実数", 11}, {"文字", 33}});
            readAll("SO_02.MDB", {{"文字", 1}, {"文字", 2}, {"文字", 3}, {"実数", 1}, {"実数", 12}, {"実数", 13}});
            readAll("SO_03.MDB", {{"実数", 62}});
            readAll("SO_04.MDB", {{"実数", 22}});
            readAll("SO_05.MDB", {{"実数", 19}});
            readAll("SO_07.MDB", {{"実数", 8}, {"実数", 33}});
            readAll("SO_06.MDB", {{"実数", 1}, {"実数", 2}});
            readAll("SO_08.MDB", {{"実数", 6}, {"実数", 8}, {"実数", 7}});
            if (seen == 0) std::puts("");
        }));
    }
    // A ratio above 1 means the window took longer than the plain reads.
    std::printf("registry walk, 300 lands:      %8.1f ms   raw (each database open once): %8.1f ms   ratio %.2f\n",
                median(walk), median(reads), median(walk) / median(reads));
    std::filesystem::remove_all(root);
    return 0;
}
