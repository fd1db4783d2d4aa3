// bench_key_change: the number replacement beside its raw baselines in the same run:
//   変換: n general cases renamed, each adopted by two lands of the report pages, with a drawing
//         record and two drawing files, two correction rows and allocation rows, through the
//         dialog's conversion (one unit over the file) vs the raw UPDATE statements of the same rows
//         in one transaction per file (and the same file renames)
//   一覧: a list of 20 x n cases shown by the dialog's search vs the raw SELECT of the same rows
//         (their key, case number, location and the card's zoning and appraiser boxes), in
//         alternating rounds with medians; also beside the select of the key table alone
//
//   bench_key_change [cases] [rounds (default 9)] [--list (the list alone)]
//   bench_key_change --picture <stem> [WxH]   the dialog on screen (Qt), general and rental kinds:
//                                             <stem>_<WxH>_<kind>.png
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "cases/case_state.h"
#include "cases/rental_cases.h"
#include "cases/transaction_databases.h"
#include "cases/ui/KAN_JireiKeyChange.h"
#include "cases/ui/KAN_JireiKeyChange_run.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "platform/dao/database.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/forms/qt/qt_ui.h"
#include "store/aux_databases.h"
#include "store/page_databases.h"
#include "support/bench_support.h"

namespace fs = std::filesystem;

namespace {

using bench::loadAverage;

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

void line(const char* what, double tool, double raw) {
    std::printf("%-34s %8.3f s beside the raw baseline %8.3f s (%.2fx)\n", what, tool, raw, tool / raw);
}

// The headless backend that notes when the window system would first paint.
class TimedUi : public forms::HeadlessUi {
public:
    std::function<void()> onDoEvents;
    void doEvents() override {
        if (onDoEvents) onDoEvents();
    }
};

// The window the dialog takes its kind from.
class Caller : public forms::Form {
public:
    explicit Caller(const std::string& name) : Form(name, "") {}
};

std::string caseName(int i) { return "旧" + std::to_string(i); }

// n general cases: each adopted by two lands, with its drawings, corrections and allocation rows.
void buildFile(const std::string& folder, int n) {
    Sou_jirei::CreateT01Database(folder + "SO_T01.MDB");
    {
        auto db = dao::Database::open(folder + "SO_T01.MDB");
        db.beginTrans();
        for (int i = 1; i <= n; ++i) {
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 所在) VALUES (?, 1, '収', ?, '大阪市北区梅田１丁目')",
                       {caseName(i), static_cast<double>(i)});
            for (int c = 1; c <= 20; ++c)
                db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, 1, 'SO_T01_1', ?, 'x')",
                           {caseName(i), static_cast<double>(c == 1 ? 46 : c == 2 ? 60 : c)});
        }
        db.commitTrans();
    }
    {
        auto page = SOU_SOUZO::CreatePageDatabase("SO_03", folder + "SO_03.MDB");
        page.beginTrans();
        for (int i = 1; i <= n; ++i)
            for (int k = 0; k < 2; ++k) {
                const std::string land = std::to_string(100000 + 2 * i + k);
                page.execute("INSERT INTO 主テーブル (標準地番号) VALUES (?)", {land});
                for (int v = 1; v <= 30; ++v) {
                    const bool slot = v == 1;
                    page.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)",
                                 {land, static_cast<double>(v), slot ? caseName(i) : std::string("x")});
                    page.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)",
                                 {land, static_cast<double>(v), slot ? 1.0 : 0.0});
                }
            }
        page.commitTrans();
    }
    SOU_SOUZO::CreateDrawingDatabase(folder + "SO_MAP.MDB");
    SOU_SOUZO::CreateFactorBreakdownDatabase("SO_HOSEI", folder + "SO_HOSEI.MDB");
    auto map = dao::Database::open(folder + "SO_MAP.MDB");
    auto hosei = dao::Database::open(folder + "SO_HOSEI.MDB");
    map.beginTrans();
    hosei.beginTrans();
    for (int i = 1; i <= n; ++i) {
        const std::string a = caseName(i) + "-1_T01位.jpg", b = caseName(i) + "-1_T01地.jpg";
        map.execute("INSERT INTO 図形１ VALUES ('取引事例(一般の標準地)', ?, 1, 0, ?, ?)", {caseName(i), a, b});
        std::ofstream(folder + a) << "jpg";
        std::ofstream(folder + b) << "jpg";
        for (const char* factor : {"幅員", "系統"})
            hosei.execute("INSERT INTO 主テーブル (事例種類, 管理番号, 番号１, 番号２, 行番号, 条件, 要因, 内容) VALUES "
                          "('SO_T01', ?, 1, 0, 1, '街路', ?, 'x')",
                          {caseName(i), std::string(factor)});
    }
    map.commitTrans();
    hosei.commitTrans();
}

std::vector<cases::keychange::Row> renames(int n) {
    std::vector<cases::keychange::Row> rows;
    for (int i = 1; i <= n; ++i) {
        cases::keychange::Row r;
        r.gridRow = i;
        r.from = {caseName(i), 1};
        r.to = {"新" + std::to_string(i), 2};
        rows.push_back(r);
    }
    return rows;
}

// The same changes as raw statements, one transaction per file, the lands known beforehand.
double rawBaseline(const std::string& folder, int n) {
    const double t0 = now();
    auto db = dao::Database::open(folder + "SO_T01.MDB");
    auto page = dao::Database::open(folder + "SO_03.MDB");
    auto map = dao::Database::open(folder + "SO_MAP.MDB");
    auto hosei = dao::Database::open(folder + "SO_HOSEI.MDB");
    for (auto* d : {&db, &page, &map, &hosei}) d->beginTrans();
    for (int i = 1; i <= n; ++i) {
        const std::string from = caseName(i), to = "新" + std::to_string(i);
        for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル", "SS実数テーブル", "SS文字テーブル"})
            db.execute(std::string("UPDATE ") + t + " SET 管理名 = ?1, 管理番号 = 2 WHERE 管理名 = ?2 AND 管理番号 = 1", {to, from});
        for (int k = 0; k < 2; ++k) {
            const std::string land = std::to_string(100000 + 2 * i + k);
            page.execute("UPDATE 文字テーブル SET 値 = ? WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = 1", {to, land});
            page.execute("UPDATE 実数テーブル SET 値 = 2 WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = 1", {land});
        }
        const std::string a = to + "-2_T01位.jpg", b = to + "-2_T01地.jpg";
        map.execute("UPDATE 図形１ SET 管理番号 = ?, 管理番号１ = 2, 位置図 = ?, 地形図 = ? WHERE 事例区分 = '取引事例(一般の標準地)' "
                    "AND 管理番号 = ? AND 管理番号１ = 1 AND 管理番号２ = 0",
                    {to, a, b, from});
        fs::rename(folder + from + "-1_T01位.jpg", folder + a);
        fs::rename(folder + from + "-1_T01地.jpg", folder + b);
        hosei.execute("UPDATE 主テーブル SET 管理番号 = ?, 番号１ = 2 WHERE 事例種類 = 'SO_T01' AND 管理番号 = ? AND 番号１ = 1", {to, from});
    }
    for (auto* d : {&db, &page, &map, &hosei}) d->commitTrans();
    return now() - t0;
}

int pictureWidth = 1366, pictureHeight = 768;

int pictures(int argc, char** argv, const std::string& stem, const std::string& folder) {
    QApplication app(argc, argv);
    forms::setProgramTitle("Merovin");
    buildFile(folder, 40);
    Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, folder + "SO_S05.MDB");
    {
        auto db = dao::Database::open(folder + "SO_S05.MDB");
        for (int i = 1; i <= 30; ++i) {
            db.execute("INSERT INTO 賃貸事例１ (管理１, 管理２, 事例番号, 所在地番, 区域区分, 評価員) VALUES ('賃貸', ?, ?, '大阪市北区梅田１丁目１番', '市街化区域', '')",
                       {static_cast<double>(i), "R" + std::to_string(i)});
            db.execute("INSERT INTO 賃貸事例２ (管理１, 管理２, 頁番号, 値番号, 値) VALUES ('賃貸', ?, 1, 4, ?)",
                       {static_cast<double>(i), static_cast<double>(i)});
        }
    }
    forms::qt::installQtUi(nullptr);
    const std::string s = stem + "_" + std::to_string(pictureWidth) + "x" + std::to_string(pictureHeight);
    for (const char* kind : {"SO_T01_1", "Qv_SO_S05"}) {
        Caller caller(kind);
        caller.Load();
        caller.Show();
        KAN_JireiKeyChange d;
        d.Load();
        const std::string file = s + "_" + kind + ".png";
        QTimer::singleShot(600, [&, file] {
            for (int r = 1; r <= 4; ++r) {
                d.vaSpread1[0].SetText(KAN_JireiKeyChange::kNewName, r, "新しい管理名");
                d.vaSpread1[0].SetText(KAN_JireiKeyChange::kNewNumber, r, std::to_string(r));
                d.vaSpread1[0].SetText(KAN_JireiKeyChange::kNewCaseName, r, "R新" + std::to_string(r));
                d.vaSpread1[0].SetText(KAN_JireiKeyChange::kNewCaseNumber, r, std::to_string(r));
                d.MarkChangedRow(r);
            }
            if (QWidget* w = QApplication::activeModalWidget()) {
                w->resize(pictureWidth, pictureHeight);
                w->move(0, 0);
                QApplication::processEvents();
                w->grab().save(QString::fromStdString(file));
                std::printf("picture: %s (%dx%d)\n", file.c_str(), w->width(), w->height());
            }
            d.Command1[1].click();
        });
        // The first activation names the default appraiser's list; answered by the timer above.
        QTimer::singleShot(300, [] {
            if (QWidget* w = QApplication::activeModalWidget())
                if (std::string(w->metaObject()->className()) == "QMessageBox") w->close();
        });
        d.Disp(true, "");
        d.Unload();
        caller.Unload();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool picture = argc > 2 && std::string(argv[1]) == "--picture";
    if (picture && argc > 3 && std::sscanf(argv[3], "%dx%d", &pictureWidth, &pictureHeight) != 2) return 2;
    // bench_key_change [cases] [rounds] [--list]: --list times the list alone.
    bool listOnly = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--list") listOnly = true;
        else args.push_back(argv[i]);
    }
    const int n = !picture && !args.empty() ? std::atoi(args[0].c_str()) : 1000;
    const int rounds = !picture && args.size() > 1 ? std::max(1, std::atoi(args[1].c_str())) : 9;
    const fs::path root = fs::temp_directory_path() / ("merovin-keychange-" + std::to_string(::getpid()));
    for (const char* d : {"0001", "0002", "0003", "program"}) fs::create_directories(root / d);
    auto& f = core::folders();
    f.ValuationRootFolder = root.string();
    f.ProgramFolder = (root / "program").string();
    f.RootFolder = f.ProgramFolder;
    core::openFile().CurrentFileNumber = 1;
    if (picture) {
        const int rc = pictures(argc, argv, argv[2], (root / "0001").string() + "/");
        dao::releaseIdleConnections();
        fs::remove_all(root);
        return rc;
    }
    TimedUi ui;

    if (!listOnly) {
        // 変換: the same file twice, one for the conversion and one for the raw statements.
        const std::string a = (root / "0001").string() + "/", b = (root / "0002").string() + "/";
        buildFile(a, n);
        buildFile(b, n);
        dao::releaseIdleConnections();
        const double raw = rawBaseline(b, n);
        cases::keychange::Options o;
        o.folder = (root / "0001").string();
        const double t0 = now();
        const auto r = cases::keychange::Convert(*cases::keychange::kindOfCaller("SO_T01_1"), renames(n), o);
        const double tool = now() - t0;
        if (r.failed || r.converted != n) std::printf("conversion failed: %s (%d)\n", r.failure.c_str(), r.converted);
        char what[64];
        std::snprintf(what, sizeof what, "変換 %d cases", n);
        line(what, tool, raw);
    }

    // 一覧: 20 x n cases listed by the dialog.
    core::openFile().CurrentFileNumber = 3;
    const std::string c = (root / "0003").string() + "/";
    const int many = 20 * n;
    Sou_jirei::CreateT01Database(c + "SO_T01.MDB");
    {
        auto db = dao::Database::open(c + "SO_T01.MDB");
        db.beginTrans();
        for (int i = 1; i <= many; ++i) {
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 所在) VALUES (?, 1, '収', ?, '大阪市北区梅田１丁目')",
                       {caseName(i), static_cast<double>(i)});
            for (int ctl : {46, 60})
                db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, 1, 'SO_T01_1', ?, 'x')",
                           {caseName(i), static_cast<double>(ctl)});
        }
        db.commitTrans();
    }
    // The raw select of the same rows, what the list shows of each: the key, the case number and
    // the location, and the card's zoning and appraiser boxes.
    const auto rawList = [&] {
        auto db = dao::Database::open(c + "SO_T01.MDB", {false, true});
        auto rs = db.openRecordset(
            "SELECT m.管理名, m.管理番号, m.事例名, m.事例番号, m.所在, z.値, a.値 FROM 主テーブル m "
            "LEFT JOIN 文字テーブル z ON z.管理名 = m.管理名 AND z.管理番号 = m.管理番号 AND z.フォーム名 = 'SO_T01_1' AND z.コントロール番号 = 46 "
            "LEFT JOIN 文字テーブル a ON a.管理名 = m.管理名 AND a.管理番号 = m.管理番号 AND a.フォーム名 = 'SO_T01_1' AND a.コントロール番号 = 60 "
            "ORDER BY m.管理名, m.管理番号");
        std::vector<std::string> rows;
        for (; !rs.Eof(); rs.MoveNext())
            rows.push_back(rs[0].toText() + rs[1].toText() + rs[2].toText() + rs[3].toText() + rs[4].toText() +
                           rs[5].toText() + rs[6].toText());
    };
    // The select of the key table alone, as it was measured before (no boxes of the card).
    const auto rawKeys = [&] {
        auto db = dao::Database::open(c + "SO_T01.MDB", {false, true});
        auto rs = db.openRecordset("SELECT 管理名, 管理番号, 事例名, 事例番号, 所在 FROM 主テーブル ORDER BY 管理名, 管理番号");
        std::vector<std::string> names;
        for (; !rs.Eof(); rs.MoveNext()) names.push_back(rs[0].toText() + rs[2].toText() + rs[4].toText());
    };
    auto& caller = ui.load<Caller>("SO_T01_1");
    caller.Show();
    KAN_JireiKeyChange d;
    d.Load();
    // The first rows are there when the grid first holds rows; the whole list when Kensaku returns.
    std::vector<double> firsts;
    const auto list = [&] {
        double firstRows = 0;
        const double t2 = now();
        ui.onDoEvents = [&] {
            if (firstRows == 0 && d.vaSpread1[0].MaxRows() > 0) firstRows = now() - t2;
        };
        d.Kensaku("", false);
        ui.onDoEvents = nullptr;
        firsts.push_back((firstRows > 0 ? firstRows : now() - t2) * 1000);
    };
    list();  // the first search of the process, untimed
    const auto [ours, raw] = bench::alternating(rounds, list, rawList);
    const auto [ours2, keys] = bench::alternating(rounds, list, rawKeys);
    std::printf("一覧 %d cases, %d alternating rounds, medians (load average %s):\n", many, rounds, loadAverage().c_str());
    line("  first rows", bench::median(firsts) / 1000, raw / 1000);
    line("  whole list", ours / 1000, raw / 1000);
    line("  whole list beside the key table alone", ours2 / 1000, keys / 1000);
    if (d.vaSpread1[0].MaxRows() != many) std::printf("listed %d rows\n", d.vaSpread1[0].MaxRows());
    d.Unload();
    caller.Unload();
    dao::releaseIdleConnections();
    fs::remove_all(root);
    return 0;
}
