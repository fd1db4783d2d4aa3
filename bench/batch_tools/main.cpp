// bench_batch_tools: the case list's batch tools beside their raw baselines in the same run:
//   時点修正率一括変換: 5,000 general cases through hidden cards vs the store's own load and save of
//                     the same cases on a card run
//   公示地・基準地価格更新: 5,000 published-price cards vs the raw look-ups in the price files and
//                     the same updates in one transaction
//   事例分析: 10,000 ticked cases vs the raw aggregate queries of the sixteen values
//
//   bench_batch_tools [cases [time|prices|analysis]]
//   bench_batch_tools --picture <stem> [WxH]   the list and the tools' dialogs on screen (Qt):
//                                              <stem>_<form>.png
#include <unistd.h>

#include <algorithm>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "calc/KAN_JITENCNV.h"
#include "caselist/KAN_JireiIchiran.h"
#include "caselist/ui/KAN_ATAICNV.h"
#include "caselist/ui/KAN_BUNKAKAI.h"
#include "caselist/ui/KAN_SHUBETU.h"
#include "caselist/ui/KAN_YEAR.h"
#include "maps/KAN_SYUKUSYAKUCNV.h"
#include "platform/forms/forms.h"
#include "platform/forms/qt/qt_ui.h"
#include "caselist/ui/KAN_JireiBunseki.h"
#include "caselist/ui/KAN_JireiIchiran.h"
#include "caselist/ui/KAN_JireiSearch.h"
#include "caselist/ui/list_batch_tools.h"
#include "cases/case_state.h"
#include "cases/published_cases.h"
#include "cases/store_cards.h"
#include "cases/transaction_cases.h"
#include "cases/transaction_databases.h"
#include "cases/ui/SO_T01_1.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "store/title_page.h"

namespace fs = std::filesystem;

namespace {

// Seconds on the steady clock, which a change of the system time does not move. The value has no
// meaning by itself; a timing is the difference of two calls.
double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The factor is tool time over raw time, so above 1 the tool is the slower: 0.6 s beside 0.4 s
// prints 1.50x.
void line(const char* what, double tool, double raw) {
    std::printf("%-28s %8.3f s beside the raw baseline %8.3f s (%.2fx)\n", what, tool, raw, tool / raw);
}

using List = caselist::ui::KAN_JireiIchiran;

// The list of the kind over the file opened from the card, every case listed and ticked; `body` in it.
void withList(forms::HeadlessUi& ui, forms::Form& card, const std::string& kind, const std::string& path,
              const std::function<void(List&)>& body) {
    // The search form is left at once through its own toolbar, as no search condition is wanted.
    ui.onModal("KAN_JireiSearch", [](forms::Form& f) { static_cast<caselist::ui::KAN_JireiSearch&>(f).SSActiveToolBars1.run("ID_戻る"); });
    ui.onModal("KAN_JireiIchiran", [&](forms::Form& f) {
        auto& w = static_cast<List&>(f);
        w.CSCmdBtn1[1].click();
        // Column 1 of a row is its tick and rows count from 1. The ticks come before `body`, since
        // the batch tools work on ticked cases.
        for (int r = 1; r <= w.vaSpread1.MaxRows(); ++r) w.vaSpread1.SetText(1, r, "1");
        body(w);
        w.SSActiveToolBars1.run("ID_閉じる");
    });
    KAN_JireiIchiran::Disp(card, kind, path, "", true, 0);
}

// The raw pass runs first and saves into the same file, so the tool afterwards works on cases that
// have already been through one load and save. Filling the file, listing and ticking all stay
// outside both timings.
void timeAdjustment(forms::HeadlessUi& ui, forms::Form& card, const std::string& folder, int n) {
    const std::string path = folder + "SO_T01.MDB";
    Sou_jirei::CreateT01Database(path);
    {
        auto db = dao::Database::open(path);
        // One transaction holds the three inserts per case, so 5,000 cases do not cost 15,000
        // commits.
        db.beginTrans();
        for (int i = 1; i <= n; ++i) {
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 取引年号, 取引年, 取引月, 取引日, 土地規模, 土地単価) "
                       "VALUES ('T', ?, 1, '令和', 5, 2, 15, 150, 200000)",
                       {i});
            db.execute("INSERT INTO 実数テーブル VALUES ('T', ?, 'SO_T01_1', 42, 0.5)", {i});
            db.execute("INSERT INTO 文字テーブル VALUES ('T', ?, 'SO_T01_1', 59, '北区本町')", {i});
        }
        db.commitTrans();
    }
    // Set before either timing, so the raw pass and the tool work with the same price year.
    core::openFile().PriceTimeYear = 2024;
    // Raw: the store's own load and save of every case on a card run.
    double t0 = now();
    {
        // The run spans the whole loop and ends with this block, before `raw` is taken, so
        // whatever ending it costs is counted in the baseline.
        cases::CardRun run;
        cases::caseState().BackgroundLoadT01 = 1;
        for (int i = 1; i <= n; ++i) {
            cases::LoadTransactionCase(1, "T", i, "", false);
            cases::SaveTransactionCase(1, "T", i);
        }
    }
    const double raw = now() - t0;
    double tool = 0;
    withList(ui, card, "取引事例(一般の標準地)", path, [&](List& w) {
        // The dialog appears while the tool runs, so its handler is set up beforehand: it fills in
        // 令和 and 6 and presses the first button. The time this takes counts towards the tool.
        ui.onModal("KAN_JITENCNV", [](forms::Form& f) {
            auto& d = static_cast<KAN_JITENCNV&>(f);
            d.ImText1[0].setText("令和");
            d.ImNumber1[0].setValue(6);
            d.Command1[0].click();
        });
        // Both message boxes come up during the timed call, so their answers are given before the
        // clock starts.
        ui.answerMsgBox("既存のままで再計算します。", forms::vbYes);
        ui.answerMsgBox("変換終了しました。", forms::vbOK);
        t0 = now();
        KAN_JireiIchiran::BatchConvertTimeAdjustRateT01(w);
        tool = now() - t0;
    });
    // The result is read back from the file, not from the list, so the count shows what the tool
    // really stored. A figure below n means that some cases were not converted to 105.
    auto db = dao::Database::open(path);
    auto rs = db.openRecordset("SELECT COUNT(*) FROM 主テーブル WHERE 土地時点修正 = 105");
    std::printf("  %s of %d cases at 105.0\n", rs[0].value().toText().c_str(), n);
    line("時点修正率一括変換", tool, raw);
}

// Odd cases take their price from the 公示 file and even ones from the 調査 file, in the raw rounds by
// the parity of i and in the cards by 土地区分 1 or 2. The tool and the raw updates write to separate
// copies of the card file, both put back to the same starting state in each round.
void publishedPrices(forms::HeadlessUi& ui, forms::Form& card, const std::string& folder, const std::string& program, int n) {
    {
        auto db = SOU_SOUZO::CreateSO01Database(folder + "SO_01.MDB");
        db.execute("INSERT INTO 主テーブル (頁番号, 価格和暦) VALUES (1, '令和')");
        db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 7)");
    }
    // 27 is also the 県ｺｰﾄﾞ of every price row written below; the two have to agree for the points
    // to be found.
    KELMAR::WriteKelmarIni("KenCode", "", "27");
    fs::create_directories(program + "/KAKAKU");
    // Both files get the same points at the same prices, so point 7 costs 100007 in either one.
    // The prices alone therefore cannot tell which file a look-up went to.
    for (const char* f : {"令和06地価公示.MDB", "令和06地価調査.MDB"}) {
        auto db = dao::Database::create(program + "/KAKAKU/" + f);
        using dao::FieldDef;
        auto dbl = [](const char* x) { return FieldDef::of(x, dao::DataType::Double); };
        // The index covers the four columns that the raw look-up filters on, so that each look-up
        // can be a key search instead of a scan of n rows.
        db.createTable({"価格テーブル",
                        {dbl("県ｺｰﾄﾞ"), FieldDef::text("宅地番号", 20), dbl("用途区分"), dbl("連番"), dbl("価格"), FieldDef::text("所在並びに地番", 100),
                         FieldDef::text("住居表示", 100), dbl("地積"), dbl("緯度"), dbl("経度"), dbl("市区町村コード"), FieldDef::text("市・郡名", 20),
                         FieldDef::text("区・町・村名", 20), FieldDef::text("周辺の土地の利用の現況", 100)},
                        {{"IDX1", {"県ｺｰﾄﾞ", "宅地番号", "用途区分", "連番"}, true, true}}});
        db.beginTrans();
        for (int i = 1; i <= n; ++i)
            db.execute("INSERT INTO 価格テーブル VALUES (27, ?, 1, 1, ?, '大阪市北区梅田', '梅田１－１', 300, 34.7, 135.5, 27127, '大阪市', '北区', '商業')",
                       {std::to_string(i), 100000 + i});
        db.commitTrans();
    }
    const std::string path = folder + "SO_K01.MDB";
    Sou_jirei::CreateK01Database(path);
    {
        auto db = dao::Database::open(path);
        db.beginTrans();
        // 事例名 is the case number as text, the same string as 宅地番号 in the price files. Case 7 thus
        // finds point 7, with 土地区分 1 because 7 is odd.
        for (int i = 1; i <= n; ++i)
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 事例名, 事例番号, 事例番号２) VALUES ('K', ?, ?, ?, 1, 1)",
                       {i, i % 2 ? 1 : 2, std::to_string(i)});
        db.commitTrans();
    }
    // Raw: each point looked up in its file and the same rows written, in one transaction. Each
    // round starts both from the cards as created.
    const std::string copy = folder + "SO_K01_raw.MDB", pristine = folder + "SO_K01_pristine.MDB";
    // Taken once the cases are committed and before any update, this copy is what every later
    // round is restored from.
    fs::copy_file(path, pristine, fs::copy_options::overwrite_existing);
    auto rawRound = [&] {
        // Idle connections are let go before the files are replaced, so that none goes on working
        // with a file that has been overwritten.
        dao::releaseIdleConnections();
        fs::copy_file(pristine, path, fs::copy_options::overwrite_existing);
        fs::copy_file(pristine, copy, fs::copy_options::overwrite_existing);
        // The clock starts after the copying but before the three databases are opened, so opening
        // them is part of the baseline.
        const double t0 = now();
        auto prices = dao::Database::open(program + "/KAKAKU/令和06地価公示.MDB");
        auto survey = dao::Database::open(program + "/KAKAKU/令和06地価調査.MDB");
        auto db = dao::Database::open(copy);
        db.beginTrans();
        for (int i = 1; i <= n; ++i) {
            // The same split as when the cases were inserted: odd numbers in the 公示 file, even
            // ones in the 調査 file.
            auto& file = i % 2 ? prices : survey;
            auto rs = file.openRecordset("SELECT * FROM 価格テーブル WHERE 県ｺｰﾄﾞ = 27 AND 宅地番号 = ? AND 用途区分 = 1 AND 連番 = 1",
                                         {std::to_string(i)});
            const double price = rs["価格"].value().toDouble();
            rs.Close();
            db.execute("UPDATE 主テーブル SET 公示価格 = ? WHERE 管理名 = 'K' AND 管理番号 = ?", {price, i});
            // Update first, and insert only if no row was changed. The restored cards have no
            // value rows for these cases, so both statements run for each of the 7 numbers and 5
            // texts: 24 statements per case besides the look-up and the price update.
            for (int c : {32, 36, 37, 40, 41, 42, 43})
                if (db.execute("UPDATE 実数テーブル SET 値 = ? WHERE 管理名 = 'K' AND 管理番号 = ? AND フォーム名 = 'SO_K01_1' AND コントロール番号 = ?",
                               {price, i, c}) == 0)
                    db.execute("INSERT INTO 実数テーブル VALUES ('K', ?, 'SO_K01_1', ?, ?)", {i, c, price});
            for (int c : {58, 60, 61, 62, 63})
                if (db.execute("UPDATE 文字テーブル SET 値 = 'x' WHERE 管理名 = 'K' AND 管理番号 = ? AND フォーム名 = 'SO_K01_1' AND コントロール番号 = ?",
                               {i, c}) == 0)
                    db.execute("INSERT INTO 文字テーブル VALUES ('K', ?, 'SO_K01_1', ?, 'x')", {i, c});
        }
        db.commitTrans();
        // The commit is inside the time. Closing the databases is not, as the locals are destroyed
        // after the result has been worked out.
        return now() - t0;
    };
    // Five rounds, ours and raw in turn (the side that goes first turning), each on the cards as created.
    constexpr int kRounds = 5;
    std::vector<double> tools, relists, raws;
    // The list is opened once and stays open for all rounds while the file under it is replaced.
    // Opening it is in no timing.
    withList(ui, card, "(一般)公示地・基準地カード(住宅地・商業地)", path, [&](List& w) {
        for (int round = 0; round < kRounds; ++round) {
            auto ours = [&] {
                dao::releaseIdleConnections();
                fs::copy_file(pristine, path, fs::copy_options::overwrite_existing);
                // The round before listed the cases anew, so the ticks are set again each time,
                // outside the timing.
                for (int r = 1; r <= w.vaSpread1.MaxRows(); ++r) w.vaSpread1.SetText(1, r, "1");
                ui.answerMsgBox("年の調査価格を取得します。", forms::vbYes);
                ui.answerMsgBox("処理は終了しました。", forms::vbOK);
                double t0 = now();
                KAN_JireiIchiran::UpdatePublishedPrices(w);
                tools.push_back(now() - t0);
                // The list listed again at the end of the tool, alone.
                t0 = now();
                // Timed by itself so that this share can be taken off the tool's time further
                // down; it is not added to `tools`.
                w.RerunLastExtraction();
                relists.push_back(now() - t0);
            };
            // Rounds 0, 2 and 4 start with raw and rounds 1 and 3 with ours, so neither side
            // always gains from files the other has just warmed up.
            if (round % 2 == 0) {
                raws.push_back(rawRound());
                ours();
            } else {
                ours();
                raws.push_back(rawRound());
            }
        }
    });
    // Takes a copy, so sorting leaves the rounds in the order they are printed in. With five
    // values it returns the third smallest: 0.9, 0.5, 0.7, 0.6, 0.8 gives 0.7. The list must not
    // be empty.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("  rounds: ours");
    for (double t : tools) std::printf(" %.3f", t);
    std::printf(" s, raw");
    for (double t : raws) std::printf(" %.3f", t);
    std::printf(" s\n");
    // Each median is taken on its own, so `tool - relist` may combine two different rounds and is
    // an estimate of the update alone.
    const double tool = median(tools), raw = median(raws), relist = median(relists);
    line("公示地・基準地価格更新", tool, raw);
    std::printf("  of which the list listed again: %.3f s; the update alone %.3f s (%.2fx; medians of %d)\n", relist, tool - relist,
                (tool - relist) / raw, kRounds);
}

// Sixteen values are compared: four columns of the main table and twelve numbered values, ten from
// SO_T01_1 and two from SO_T01_2.
void analysis(forms::HeadlessUi& ui, forms::Form& card, const std::string& folder, int n) {
    const std::string path = folder + "SO_T01.MDB";
    // The time adjustment uses the same file name, so its cases are cleared away first. When this
    // tool runs alone there is nothing to remove, which is no error.
    fs::remove(path);
    Sou_jirei::CreateT01Database(path);
    {
        auto db = dao::Database::open(path);
        db.beginTrans();
        for (int i = 1; i <= n; ++i) {
            // 土地区分 runs through 2, 3, 1, so a third of the cases fall under the class 1 rule of
            // the queries. 土地推定価格 is 1000 times i, whose mean over 10,000 cases is 5,000,500, a
            // figure to hold against the printed average.
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 土地推定価格, 土地単価, 土地取引価格, 借地推定価格) VALUES ('A', ?, ?, ?, 1, 2, 3)",
                       {i, i % 3 + 1, 1000 * i});
            for (int c : {73, 9, 6, 8, 1, 5, 13, 10, 26, 27}) db.execute("INSERT INTO 実数テーブル VALUES ('A', ?, 'SO_T01_1', ?, ?)", {i, c, c + 0.5});
            for (int c : {12, 14}) db.execute("INSERT INTO 実数テーブル VALUES ('A', ?, 'SO_T01_2', ?, 7)", {i, c});
        }
        db.commitTrans();
    }
    double t0 = now();
    {
        auto db = dao::Database::open(path);
        // NULLIF turns 0 into NULL and COUNT skips NULL, so the count covers only cases with a
        // price other than zero. COALESCE makes a missing 土地区分 0, which puts that case with those
        // that are not class 1.
        auto m = db.openRecordset("SELECT SUM(土地推定価格), COUNT(NULLIF(土地推定価格, 0)), SUM(土地単価), SUM(土地取引価格), "
                                  "SUM(CASE WHEN COALESCE(土地区分, 0) <> 1 THEN 借地推定価格 END) FROM 主テーブル");
        auto v = db.openRecordset("SELECT v.フォーム名, v.コントロール番号, SUM(v.値), COUNT(NULLIF(v.値, 0)) FROM 実数テーブル v JOIN 主テーブル m "
                                  "ON m.管理名 = v.管理名 AND m.管理番号 = v.管理番号 WHERE (v.フォーム名 = 'SO_T01_1' AND v.コントロール番号 IN "
                                  "(73, 9, 6, 8, 1, 5, 13, 10, 26, 27)) OR (v.フォーム名 = 'SO_T01_2' AND v.コントロール番号 IN (12, 14) AND "
                                  "COALESCE(m.土地区分, 0) <> 1) GROUP BY v.フォーム名, v.コントロール番号");
        int groups = 0;
        // Stepping through to the end makes the query deliver every group. Ten plus two controls
        // give 12 groups; any other number is printed as a sign that the baseline did not read
        // what was inserted.
        for (; !v.Eof(); v.MoveNext()) ++groups;
        if (groups != 12) std::printf("  raw groups: %d\n", groups);
    }
    const double raw = now() - t0;
    double tool = 0;
    std::string average;
    withList(ui, card, "取引事例(一般の標準地)", path, [&](List& w) {
        // Created and loaded before the clock starts, so only Disp is timed, including the handler
        // that reads the average and unloads the form.
        caselist::ui::KAN_JireiBunseki a;
        a.Load();
        ui.onModal("KAN_JireiBunseki", [&](forms::Form& f) {
            average = static_cast<caselist::ui::KAN_JireiBunseki&>(f).vaSpread1.GetText(4, 1);
            f.Unload();
        });
        t0 = now();
        a.Disp(w, path, "取引事例(一般の標準地)");
        tool = now() - t0;
    });
    std::printf("  %d ticked cases, 土地推定価格 average %s\n", n, average.c_str());
    line("事例分析", tool, raw);
}

}  // namespace

namespace {

// Defaults that main overwrites when a size is given on the command line.
int pictureWidth = 1366, pictureHeight = 768;

// The modal window shown next, grabbed at the screen size, then closed by `close`.
void grabNext(const std::string& file, const std::function<void()>& close) {
    QTimer::singleShot(500, [file, close] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            // Only the list is brought to the screen size; the dialogs are grabbed at their own.
            if (file.find("_KAN_JireiIchiran") != std::string::npos) w->resize(pictureWidth, pictureHeight);
            // Lets the new size reach the layout before the window is painted into the picture.
            QApplication::processEvents();
            w->grab().save(QString::fromStdString(file));
            std::printf("picture: %s (%dx%d)\n", file.c_str(), w->width(), w->height());
        }
        // Runs even if no modal window was found, so a missing picture does not leave a dialog
        // waiting for ever.
        close();
    });
}

// The steps are queued on timers first and Disp at the end sets them going, as its forms run the
// event loop. The timer functions use locals of this function by reference, so they must all have
// fired before it returns.
int pictures(int argc, char** argv, const std::string& stem, const std::string& folder) {
    QApplication app(argc, argv);
    forms::setProgramTitle("Merovin");
    const std::string path = folder + "SO_T01.MDB";
    Sou_jirei::CreateT01Database(path);
    {
        auto db = dao::Database::open(path);
        for (int i = 1; i <= 40; ++i)
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 取引年号, 取引年, 取引月, 取引日, 土地規模, 土地単価, 所在) "
                       "VALUES ('中央', ?, 1, '令和', 5, 2, 15, 150, 200000, '大阪市北区梅田１丁目')",
                       {i});
    }
    forms::qt::installQtUi(nullptr);
    SO_T01_1 card;
    card.Load();
    const std::string s = stem + "_" + std::to_string(pictureWidth) + "x" + std::to_string(pictureHeight);
    QTimer::singleShot(500, [&] {
        if (auto* d = caselist::ui::KAN_JireiSearch::shown()) d->SSActiveToolBars1.run("ID_戻る");
        QTimer::singleShot(500, [&] {
            auto* w = caselist::ui::openCaseList();
            if (!w) return;
            for (int r = 1; r <= 5; ++r) w->vaSpread1.SetText(1, r, "1");
            // The whole chain of dialogs is the list's `close` step, so the list is grabbed before
            // anything covers it and closed last. `w` is captured by value because the function
            // that declares it has ended when the timer fires.
            grabNext(s + "_KAN_JireiIchiran.png", [&, w] {
                // Each dialog shown from the list, grabbed and cancelled.
                KAN_ATAICNV a;
                a.Load();
                // The same order holds for each dialog: queue the grab, then show. Disp comes back
                // once the queued step has cancelled the dialog, so the reference to the local
                // form stays valid.
                grabNext(s + "_KAN_ATAICNV.png", [&] { a.Command1[1].click(); });
                a.Disp("取引事例(一般の標準地)");
                a.Unload();
                KAN_YEAR y;
                y.Load();
                grabNext(s + "_KAN_YEAR.png", [&] { y.Command1[1].click(); });
                y.Disp("調査年月日", 1);
                y.Unload();
                KAN_BUNKAKAI b;
                b.Load();
                grabNext(s + "_KAN_BUNKAKAI.png", [&] { b.Command1[1].click(); });
                b.Disp();
                b.Unload();
                KAN_SYUKUSYAKUCNV c;
                c.Load();
                grabNext(s + "_KAN_SYUKUSYAKUCNV.png", [&] { c.Command1[1].click(); });
                c.Disp("公示", "賃貸事例");
                c.Unload();
                caselist::ui::KAN_JireiBunseki e;
                e.Load();
                grabNext(s + "_KAN_JireiBunseki.png", [&] { e.SSActiveToolBars1.run("ID_戻る"); });
                e.Disp(*w, path, "取引事例(一般の標準地)");
                w->SSActiveToolBars1.run("ID_閉じる");
            });
        });
    });
    KAN_JireiIchiran::Disp(card, "取引事例(一般の標準地)", path, "", true, 0);
    card.Unload();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool picture = argc > 2 && std::string(argv[1]) == "--picture";
    // The size must give both numbers, as in 1366x768. Anything else ends with code 2 before a
    // folder is created.
    if (picture && argc > 3 && std::sscanf(argv[3], "%dx%d", &pictureWidth, &pictureHeight) != 2) return 2;
    const int n = !picture && argc > 1 ? std::atoi(argv[1]) : 5000;
    std::optional<forms::HeadlessUi> headless;
    // The headless backend exists only for timings; for pictures the Qt one is installed instead.
    if (!picture) headless.emplace();
    forms::HeadlessUi& ui = *headless;
    // The process number keeps two runs at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("merovin-batch-" + std::to_string(::getpid()));
    for (const char* d : {"0001", "program", "MST_KAN", "CODE"}) fs::create_directories(root / d);
    auto& f = core::folders();
    f.ValuationRootFolder = root.string();
    f.ProgramFolder = (root / "program").string();
    f.RootFolder = f.ProgramFolder;
    f.CaseMasterFolder = (root / "MST_KAN").string();
    f.UnifiedCodeFolder = (root / "CODE").string();
    core::openFile().CurrentFileNumber = 1;
    const std::string folder = (root / "0001").string() + "/";
    {
        auto db = dao::Database::create((root / "MST_KAN" / "MST_001.MDB").string());
        db.createTable({"マスタ",
                        {dao::FieldDef::of("行番号", dao::DataType::Long), dao::FieldDef::of("コード", dao::DataType::Double),
                         dao::FieldDef::text("内容", 50)},
                        {{"IDX1", {"行番号"}, true, true}}});
        // Each code is the year before its era began, so 令和5 is 2018 + 5 = 2023.
        db.execute("INSERT INTO マスタ VALUES (1, 1925, '昭和'), (2, 1988, '平成'), (3, 2018, '令和')");
    }
    QvGlobal::WriteIni("Calc", "Tochi", folder + "JireiOpt.ini", "0");
    QvGlobal::WriteIni("Calc", "Tatemono", folder + "JireiOpt.ini", "0");
    if (picture) {
        const int rc = pictures(argc, argv, argv[2], folder);
        // Cards and idle connections are released before the folder is deleted, since they may
        // still hold files in it.
        cases::releaseStoreCards();
        cases::releaseTransactionCards();
        dao::releaseIdleConnections();
        fs::remove_all(root);
        return rc;
    }
    auto& card = ui.load<SO_T01_1>();
    // A second argument runs one tool alone: time, prices or analysis.
    const std::string only = argc > 2 ? argv[2] : "";
    if (only.empty() || only == "time") timeAdjustment(ui, card, folder, n);
    if (only.empty() || only == "prices") publishedPrices(ui, card, folder, f.ProgramFolder, n);
    // Twice the case count, which makes the default 10,000. It comes last because it deletes the
    // SO_T01.MDB that the time adjustment filled.
    if (only.empty() || only == "analysis") analysis(ui, card, folder, 2 * n);
    card.Unload();
    cases::releaseStoreCards();
    cases::releaseTransactionCards();
    dao::releaseIdleConnections();
    fs::remove_all(root);
    return 0;
}
