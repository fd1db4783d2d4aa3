// bench_caselist_tools: the case list's special extractions and list copy, each beside a raw
// baseline in the same run:
//   採用呼出: 2,000 registered lands with every slot of SO_03 and SO_11 filled (16,000 slot values,
//            6,000 cases) vs the raw union query of both pages plus a registry and a case lookup per row
//   所在重複抽出: 100,000 general cases, 10,000 of them sharing a location, vs the raw GROUP BY ...
//            HAVING COUNT(*) > 1 of the joined location values
//   一覧ｺﾋﾟｰ: 100,000 rows of the 62-column list to the clipboard text
//
//   bench_caselist_tools [lands] [cases]
//   bench_caselist_tools --picture <stem> [WxH]   the T01 and T03 lists with their tools (Qt):
//                                                 <stem>_T01.png, <stem>_T03.png (1366x768)
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QMdiArea>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "caselist/KAN_JireiIchiran.h"
#include "caselist/special_extractions.h"
#include "caselist/ui/KAN_JireiIchiran.h"
#include "caselist/ui/KAN_JireiSearch.h"
#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "platform/dao/database.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/qt/qt_ui.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kGeneral = "取引事例(一般の標準地)";
// Defaults for the picture size; main overwrites both from the WxH argument before pictures reads
// them.
int pictureWidth = 1366, pictureHeight = 768;

// Seconds on a clock that does not jump when the system time is set. Its zero point is arbitrary,
// so a value only has meaning as a difference from another call.
double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Stands in for the form that opens the case list: Disp takes a Caller, and pictures has no real
// card to offer. The callbacks do nothing because nothing is read back from it.
struct Caller : forms::Form, KAN_JireiIchiran::Caller {
    forms::Grid Spd{*this, "Spd"};
    Caller() : Form("BenchCard") {}
    void ZpfSearchReDisp(bool, const std::string&) override {}
    void LoadListCase(const std::string&, double) override {}
};

// Owner for the grid that the two extractions in timings write their rows into.
struct ListForm : forms::Form {
    forms::Grid list{*this, "vaSpread1"};
    ListForm() : Form("ListForm") {}
};

// Builds a case folder tree of its own and points the shared folder settings at it, so it runs
// before any form or list call. File number 1 goes with the subfolder 0001 that the callers fill.
// The process id in the name keeps parallel runs apart.
fs::path prepare(const char* what) {
    const fs::path root = fs::temp_directory_path() / (std::string("merovin-tools-") + what + std::to_string(::getpid()));
    fs::create_directories(root / "0001");
    fs::create_directories(root / "program");
    core::folders().ValuationRootFolder = root.string();
    core::folders().ProgramFolder = (root / "program").string();
    core::openFile().CurrentFileNumber = 1;
    return root;
}

// Cases with their location rows; every `share`-th case repeats its predecessor's location.
// A plain (unprotected) case file with the fields the list reads, so that the raw side reads it too.
void makePlainFile(const std::string& path) {
    using dao::FieldDef;
    auto db = dao::Database::create(path);
    auto dbl = [](const char* n) { return FieldDef::of(n, dao::DataType::Double); };
    std::vector<FieldDef> main = {FieldDef::text("管理名", 50), dbl("管理番号"), FieldDef::text("事例名", 50), dbl("事例番号"),
                                  dbl("土地区分"), FieldDef::text("所在", 100), FieldDef::text("取引年号", 50), FieldDef::text("種別", 50)};
    for (const char* n : {"取引年", "取引月", "取引日", "土地規模", "土地単価", "土地取引価格", "土地事情補正", "土地時点修正",
                          "土地建付減価", "土地標準化補正", "土地推定価格", "借地取引価格", "借地事情補正", "借地時点修正",
                          "借地個別条件", "借地借地条件", "借地推定価格"})
        main.push_back(dbl(n));
    // Both key fields are needed: makeCases repeats each 管理名 for ten cases.
    db.createTable({"主テーブル", main, {{"IDX1", {"管理名", "管理番号"}, true, true}}});
    const std::vector<std::string> key = {"管理名", "管理番号", "フォーム名", "コントロール番号"};
    // The three value tables differ only in the type of 値, so one loop builds them with the same
    // key.
    for (auto [t, v] : {std::pair{"文字テーブル", FieldDef::text("値", 100)}, std::pair{"実数テーブル", dbl("値")},
                        std::pair{"メモテーブル", FieldDef::of("値", dao::DataType::Memo)}})
        db.createTable({t, {FieldDef::text("管理名", 50), dbl("管理番号"), FieldDef::text("フォーム名", 50), dbl("コントロール番号"), v},
                        {{"IDX1", key, true, true}}});
}

// Each case gets a summary row, a text row for `place`, a text row for `lot` and a memo row for
// `other`; these three control numbers together make its location. A `share` of 0 means no case
// repeats another.
void makeCases(const std::string& path, int cases, int share, const std::string& form = "SO_T01_1", int place = 59,
               int lot = 94, int other = 95, bool plain = false) {
    // The T03 form is tested first, so `plain` has an effect only for the general form.
    if (form == "SO_T03_1") Sou_jirei::CreateT03Database(path);
    else if (plain) makePlainFile(path);
    else Sou_jirei::CreateT01Database(path);
    auto db = dao::Database::open(path);
    // One transaction for all rows; otherwise each of the four inserts per case would be committed
    // on its own.
    db.beginTrans();
    for (int i = 0; i < cases; ++i) {
        // Ten cases share a name and are told apart by number: i = 23 becomes C2, number 4.
        // makePage splits its case index the same way, so the two must change together.
        const std::string name = "C" + std::to_string(i / 10);
        const double no = i % 10 + 1;
        // With share = 20, case 21 has remainder 1 and takes location 20, the one case 20 has.
        // 100,000 cases thus give 5,000 pairs. Testing share first avoids a division by zero.
        const int loc = share && i % share == 1 ? i - 1 : i;
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 所在, 取引年号, 取引年, 取引月, 取引日, 土地取引価格, 土地規模) "
                   "VALUES (?, ?, 1, '中央区', '令和', 4, 5, 1, ?, ?)",
                   {name, no, 1000.0 * (i % 97 + 1), 100.0 + i % 50});
        // A hundred neighbouring locations have the same place text, and only the lot number in
        // the next row separates them: cases 20 and 21 both get 中央区0 with lot 20, case 22 gets
        // 中央区0 with lot 22.
        db.execute("INSERT INTO 文字テーブル VALUES (?, ?, ?, ?, ?)", {name, no, form, place, "中央区" + std::to_string(loc / 100)});
        db.execute("INSERT INTO 文字テーブル VALUES (?, ?, ?, ?, ?)", {name, no, form, lot, std::to_string(loc)});
        // The memo is empty but its row must exist: the raw duplicate query uses inner joins, and
        // a case without this row would drop out of its groups.
        db.execute("INSERT INTO メモテーブル VALUES (?, ?, ?, ?, '')", {name, no, form, other});
    }
    db.commitTrans();
}

void makeRegistry(const std::string& path, int lands) {
    auto db = dao::Database::create(path);
    db.createTable({"主テーブル", {dao::FieldDef::text("標準地番号", 30), dao::FieldDef::of("宅地区分", dao::DataType::Double)},
                    {{"IDX1", {"標準地番号"}, true, true}}});
    db.beginTrans();
    // Land numbers count up from 10000 exactly as in makePage; a page row whose land is not
    // registered here is skipped by the raw side.
    for (int i = 0; i < lands; ++i) db.execute("INSERT INTO 主テーブル VALUES (?, 1)", {std::to_string(10000 + i)});
    db.commitTrans();
}

// A page with every slot of every land filled, the cases spread over `cases`.
void makePage(const std::string& path, int lands, const std::vector<std::pair<int, int>>& pageSlots, int cases, int offset) {
    auto db = dao::Database::create(path);
    using dao::FieldDef;
    auto dbl = [](const char* n) { return FieldDef::of(n, dao::DataType::Double); };
    db.createTable({"主テーブル", {FieldDef::text("標準地番号", 30)}, {{"IDX1", {"標準地番号"}, true, true}}});
    db.createTable({"文字テーブル", {FieldDef::text("標準地番号", 30), dbl("頁番号"), dbl("値番号"), FieldDef::text("値", 255)},
                    {{"IDX1", {"標準地番号", "頁番号", "値番号"}, true, true}}});
    db.createTable({"実数テーブル", {FieldDef::text("標準地番号", 30), dbl("頁番号"), dbl("値番号"), dbl("値")},
                    {{"IDX1", {"標準地番号", "頁番号", "値番号"}, true, true}}});
    db.beginTrans();
    // Runs on over all lands and slots. The offset lets a second page continue where the first
    // stopped: with 2,000 lands SO_03 uses 0 to 9,999 and SO_11 10,000 to 15,999.
    int k = offset;
    for (int i = 0; i < lands; ++i) {
        const std::string land = std::to_string(10000 + i);
        db.execute("INSERT INTO 主テーブル VALUES (?)", {land});
        // A slot is a pair of value numbers: the first places the case name in the text table, the
        // second its number in the number table.
        for (auto [t, n] : pageSlots) {
            // Scatters the slots over the cases. With 6,000 cases k = 1 gives 1919, which is C191,
            // number 10. 7919 shares no factor with 6,000, so any 6,000 successive k name every
            // case once and later ones repeat them. At 2,000 lands the product peaks near 127
            // million, within int.
            const int c = (k++ * 7919) % cases;
            db.execute("INSERT INTO 文字テーブル VALUES (?, 1, ?, ?)", {land, t, "C" + std::to_string(c / 10)});
            db.execute("INSERT INTO 実数テーブル VALUES (?, 1, ?, ?)", {land, n, c % 10 + 1});
        }
    }
    db.commitTrans();
}

sqlite3* rawOpen(const std::string& path) {
    sqlite3* r = nullptr;
    sqlite3_open(path.c_str(), &r);
    // Collations belong to a connection, and SQLite refuses a statement that needs one it does not
    // know, so each raw connection registers it. Bytes are compared over the common length, then
    // the shorter text comes first: C1 before C10.
    sqlite3_create_collation(r, "JAPANESE", SQLITE_UTF8, nullptr, [](void*, int a, const void* x, int b, const void* y) {
        const int c = std::memcmp(x, y, static_cast<std::size_t>(std::min(a, b)));
        return c != 0 ? c : a - b;
    });
    return r;
}

// A ratio below 1 means our side was faster.
void line(const char* what, double ours, double raw) {
    std::printf("%-34s ours %7.3f s   raw %7.3f s   ratio %.2f\n", what, ours, raw, ours / raw);
}

void copyTiming(forms::HeadlessUi& ui);

// Runs the three measurements in one headless session and one temporary tree. In each, the raw
// side goes first and its count or text is printed or compared beside ours, so a speed gained by
// losing rows would show.
int timings(int lands, int cases) {
    forms::HeadlessUi ui;
    const fs::path root = prepare("t");
    const std::string folder = (root / "0001").string() + "/";
    const std::string path = folder + "SO_T01.MDB";

    // 採用呼出.
    makeCases(path, 6000, 0, "SO_T01_1", 59, 94, 95, true);
    makeRegistry(folder + "SO_02.MDB", lands);
    // Value numbers of the name and the number in each slot: SO_03 steps by 3 and 12, SO_11 by 3
    // and 11.
    const std::vector<std::pair<int, int>> five = {{1, 1}, {4, 13}, {7, 25}, {10, 37}, {13, 49}}, three = {{1, 1}, {4, 12}, {7, 23}};
    makePage(folder + "SO_03.MDB", lands, five, 6000, 0);
    makePage(folder + "SO_11.MDB", lands, three, 6000, 5 * lands);
    // Raw: the union of each page, a registry lookup and a case lookup per row, the keys deduplicated.
    double t0 = now();
    long long rawKept = 0;
    {
        sqlite3* reg = rawOpen(folder + "SO_02.MDB");
        sqlite3* cdb = rawOpen(path);
        sqlite3_stmt *qr = nullptr, *qc = nullptr;
        sqlite3_prepare_v2(reg, "SELECT 1 FROM 主テーブル WHERE 標準地番号 = ?", -1, &qr, nullptr);
        sqlite3_prepare_v2(cdb, "SELECT 1 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", -1, &qc, nullptr);
        // UNION only drops equal rows within one page, and its rows include the land. This set
        // spans both pages and all lands, so a case used by several lands is looked up once.
        std::set<std::pair<std::string, double>> seen;
        for (const auto& [file, pageSlots] : {std::pair{"SO_03.MDB", five}, std::pair{"SO_11.MDB", three}}) {
            sqlite3* p = rawOpen(folder + file);
            std::string sql;
            for (auto [t, n] : pageSlots) {
                if (!sql.empty()) sql += " UNION ";
                // One SELECT per slot pairs a land's name with its number. A slot counts as filled
                // when either the name is not empty or the number is not zero.
                sql += "SELECT t.標準地番号, t.値, n.値 FROM 文字テーブル t JOIN 実数テーブル n ON n.標準地番号 = t.標準地番号 "
                       "AND n.頁番号 = 1 AND n.値番号 = " + std::to_string(n) + " WHERE t.頁番号 = 1 AND t.値番号 = " +
                       std::to_string(t) + " AND (t.値 <> '' OR n.値 <> 0)";
            }
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(p, (sql + " ORDER BY 2, 3").c_str(), -1, &s, nullptr);
            while (sqlite3_step(s) == SQLITE_ROW) {
                sqlite3_bind_text(qr, 1, reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), -1, SQLITE_TRANSIENT);
                const bool registered = sqlite3_step(qr) == SQLITE_ROW;
                // A statement that has been stepped must be reset before it can be bound again;
                // the same holds for the case lookup below.
                sqlite3_reset(qr);
                if (!registered) continue;
                const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
                const double no = sqlite3_column_double(s, 2);
                if (!seen.emplace(name, no).second) continue;
                sqlite3_bind_text(qc, 1, name.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(qc, 2, no);
                if (sqlite3_step(qc) == SQLITE_ROW) ++rawKept;
                sqlite3_reset(qc);
            }
            sqlite3_finalize(s);
            sqlite3_close(p);
        }
        // Statements go before their connections, since sqlite3_close refuses to close while any
        // is left.
        sqlite3_finalize(qr);
        sqlite3_finalize(qc);
        sqlite3_close(reg);
        sqlite3_close(cdb);
    }
    const double rawAdopted = now() - t0;
    auto& f = ui.load<ListForm>();
    // The extraction calls take no path or kind, so both are set here, outside the timed part.
    KAN_JireiIchiran::pu_ReDisp_Ini(path, kGeneral, 0);
    KAN_JireiIchiran::ZpfSetupSpd(f.list, kGeneral);
    t0 = now();
    const auto keys = KAN_JireiIchiran::AdoptedCaseKeys();
    line("採用呼出 (the adopted keys)", now() - t0, rawAdopted);
    // Timed again from the start: this figure covers the search as well as writing the rows.
    t0 = now();
    KAN_JireiIchiran::Jirei_Kensaku_SaiyoJirei(f.list);
    const double whole = now() - t0;
    std::printf("  %zu cases (raw %lld); with their %d rows written: %.3f s\n", keys.size(), rawKept, f.list.MaxRows(), whole);

    // 所在重複抽出.
    const std::string big = folder + "SO_T01_big.MDB";
    makeCases(big, cases, 20, "SO_T01_1", 59, 94, 95, true);  // one case in twenty repeats its predecessor: 10,000 of 100,000 share
    long long groups = 0;
    {
        sqlite3* r = rawOpen(big);
        t0 = now();
        sqlite3_stmt* s = nullptr;
        // Returns one row per shared location, not per case: at the default sizes 5,000 groups of
        // two cases.
        sqlite3_prepare_v2(r,
                           "SELECT a.値, b.値, c.値, COUNT(*) FROM 主テーブル m "
                           "JOIN 文字テーブル a ON a.管理名 = m.管理名 AND a.管理番号 = m.管理番号 AND a.フォーム名 = 'SO_T01_1' AND a.コントロール番号 = 59 "
                           "JOIN 文字テーブル b ON b.管理名 = m.管理名 AND b.管理番号 = m.管理番号 AND b.フォーム名 = 'SO_T01_1' AND b.コントロール番号 = 94 "
                           "JOIN メモテーブル c ON c.管理名 = m.管理名 AND c.管理番号 = m.管理番号 AND c.フォーム名 = 'SO_T01_1' AND c.コントロール番号 = 95 "
                           "WHERE a.値 <> '' GROUP BY a.値, b.値, c.値 HAVING COUNT(*) > 1",
                           -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) ++groups;
        sqlite3_finalize(s);
        sqlite3_close(r);
    }
    const double rawDup = now() - t0;
    // Turns the list to the large file before the duplicate search is timed.
    KAN_JireiIchiran::pu_ReDisp_Ini(big, kGeneral, 0);
    t0 = now();
    const auto dups = KAN_JireiIchiran::DuplicateLocationKeys();
    line("所在重複抽出 (the shared keys)", now() - t0, rawDup);
    t0 = now();
    KAN_JireiIchiran::Jirei_Kensaku_JufukuShozai(f.list);
    std::printf("  %zu cases in %lld groups; with their %d rows written and sorted: %.3f s\n", dups.size(), groups,
                f.list.MaxRows(), now() - t0);

    copyTiming(ui);
    // Lets go of connections the database layer still holds before the files beneath them are
    // deleted.
    dao::releaseIdleConnections();
    fs::remove_all(root);
    return 0;
}

// 一覧ｺﾋﾟｰ of 100,000 rows.
void copyTiming(forms::HeadlessUi& ui) {
    caselist::ui::KAN_JireiIchiran w;
    w.Load();
    // Disp_INI gets no argument, so the list kind is put into the shared state ahead of it.
    KAN_JireiIchiran::state().szListKubun = kGeneral;
    w.Disp_INI();
    // Drawing stays off while 100,000 rows are filled cell by cell.
    w.vaSpread1.setReDraw(false);
    w.vaSpread1.setMaxRows(100000);
    // Column 1 is left alone here and in the raw join, which must cover the same columns for the
    // final comparison to hold.
    for (int r = 1; r <= 100000; ++r)
        for (int c = 2; c <= w.vaSpread1.MaxCols(); ++c) w.vaSpread1.SetText(c, r, c == 2 ? "C" + std::to_string(r) : "12345");
    // Nobody can press a button in a headless run, so the answer to the copy's message is set
    // beforehand.
    ui.answerMsgBox("予めエクセルを起動しておきます。", forms::vbOK);
    // Raw: the same texts joined from plain vectors into one reserved buffer.
    std::vector<std::vector<std::string>> plain(100001);
    for (int r = 0; r <= 100000; ++r)
        for (int c = 2; c <= w.vaSpread1.MaxCols(); ++c) plain[static_cast<std::size_t>(r)].push_back(w.vaSpread1.displayText(c, r));
    double t0 = now();
    std::string joined;
    // Eight bytes a cell leave room beyond the five digits and a tab of most cells, which keeps
    // regrowth out of the raw time.
    joined.reserve(static_cast<std::size_t>(100001) * static_cast<std::size_t>(w.vaSpread1.MaxCols()) * 8);
    for (const auto& row : plain) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            // Tabs go between cells only, while every row, the last included, ends in CR LF. The
            // copy must match this byte for byte to be reported as the same text.
            if (c) joined += '\t';
            joined += row[c];
        }
        joined += "\r\n";
    }
    const double raw = now() - t0;
    t0 = now();
    w.CopyListToClipboard();
    const double copy = now() - t0;
    std::printf("%-34s %7.3f s (%zu bytes) beside a raw join of the shown texts %.3f s (%.2fx, %s)\n",
                "一覧ｺﾋﾟｰ of 100,000 rows", copy, ui.clipboardText().size(), raw, copy / raw,
                ui.clipboardText() == joined ? "the same text" : "TEXTS DIFFER");
    w.Unload();
}

// The T01 and T03 lists at the screen size, after 採用呼出, with their tool bars.
int pictures(int argc, char** argv, const std::string& stem) {
    // Qt needs the application object before any widget is created.
    QApplication app(argc, argv);
    forms::setProgramTitle("Merovin");
    const fs::path root = prepare("p");
    const std::string folder = (root / "0001").string() + "/";
    makeCases(folder + "SO_T01.MDB", 300, 10);
    makeCases(folder + "SO_T03.MDB", 300, 10, "SO_T03_1", 63, 97, 98);
    // 40 lands with five slots make 200 slots on SO_03; as 7919 shares no factor with 300, they
    // name 200 different cases.
    makeRegistry(folder + "SO_02.MDB", 40);
    makePage(folder + "SO_03.MDB", 40, {{1, 1}, {4, 13}, {7, 25}, {10, 37}, {13, 49}}, 300, 0);
    makePage(folder + "SO_34.MDB", 40, {{1, 1}, {4, 12}, {7, 23}}, 300, 0);
    forms::qt::installQtUi(nullptr);
    for (const auto& [kind, file, tag] : {std::tuple{kGeneral, "SO_T01.MDB", "T01"},
                                          std::tuple{"取引事例(ゴルフ場用地)", "SO_T03.MDB", "T03"}}) {
        Caller caller;
        caller.Load();
        // String copies for the timer callbacks, which take them by reference. They live until the
        // end of this loop pass, so the callbacks have to run while Disp is still busy.
        const std::string k = kind, t = tag;
        // Queued before Disp because Disp keeps control while its windows are open. The steps then
        // follow each other from inside its event loop: leave the search window, open the list and
        // run 採用呼出, take the picture and close. The delays give each window time to appear.
        QTimer::singleShot(600, [&] {
            if (auto* d = caselist::ui::KAN_JireiSearch::shown()) d->SSActiveToolBars1.run("ID_戻る");
            QTimer::singleShot(600, [&] {
                auto* w = caselist::ui::openCaseList();
                if (!w) return;
                w->SSActiveToolBars1.run("ID_採用呼出");
                // w is captured by value: it is a local of the enclosing callback, which has
                // returned when this one fires.
                QTimer::singleShot(400, [&, w] {
                    if (QWidget* shown = QApplication::activeModalWidget()) {
                        shown->resize(pictureWidth, pictureHeight);
                        // Lets the layout and painting for the new size take place before the
                        // window is grabbed.
                        QApplication::processEvents();
                        const std::string out = stem + "_" + t + ".png";
                        shown->grab().save(QString::fromStdString(out));
                        std::printf("picture: %s (%dx%d), %d rows\n", out.c_str(), shown->width(), shown->height(),
                                    w->vaSpread1.MaxRows());
                    }
                    // Outside the test above, so the list is closed even when there was no window
                    // to picture.
                    w->SSActiveToolBars1.run("ID_閉じる");
                });
            });
        });
        KAN_JireiIchiran::Disp(caller, k, folder + file, "", false, 0);
        caller.Unload();
    }
    dao::releaseIdleConnections();
    fs::remove_all(root);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Both numbers must be read: 1366x768 passes, 1366 alone ends the run with code 2.
    if (argc > 3 && std::sscanf(argv[3], "%dx%d", &pictureWidth, &pictureHeight) != 2) return 2;
    if (argc > 2 && std::string(argv[1]) == "--picture") return pictures(argc, argv, argv[2]);
    if (argc > 1 && std::string(argv[1]) == "--copy") {
        forms::HeadlessUi ui;
        // The copy alone still needs the folder settings in place before its form loads.
        prepare("c");
        copyTiming(ui);
        return 0;
    }
    const int lands = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int cases = argc > 2 ? std::atoi(argv[2]) : 100000;
    return timings(lands, cases);
}
