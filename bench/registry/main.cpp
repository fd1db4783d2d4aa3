// The registry screen with many standard lands:
//   bench_registry time <work folder> [lands]    opening the screen headless (which fills its list)
//                                                beside the plain query of the same rows
//   bench_registry shots <work folder> <out dir> pictures of the screen and its two dialogs
#include <QApplication>
#include <QMdiArea>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/base/context.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "platform/forms/qt/qt_ui.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "store/transaction.h"
#include "store/ui/FrmNo.h"
#include "store/ui/SO_02.h"
#include "store/ui/SO_DATE.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

void setUp(const std::string& work) {
    std::filesystem::remove_all(work + "/SOUZO/0001");
    std::filesystem::create_directories(work + "/SOUZO/0001");
    auto& f = core::folders();
    f.ProgramFolder = work;
    f.RootFolder = work;
    f.ValuationRootFolder = work + "/SOUZO";
    f.MasterFolder = work + "/MST";
    f.CaseMasterFolder = work + "/MST_KAN";
    core::openFile().CurrentFileNumber = 1;
    core::openFile().FileTitleLine = "№ 0001 ： 『 令和7年分 相続税評価（サンプル） 』";
}

void writeLands(int lands) {
    dao::Database db = SOU_SOUZO::CreateSO02Database(SOU_SOUZO::RegistryPath());
    static const char* const places[] = {"東京都千代田区丸の内一丁目", "東京都中央区銀座四丁目", "東京都港区芝公園二丁目"};
    for (int i = 0; i < lands; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%s-%d", i % 3 == 2 ? "工" : i % 3 == 1 ? "商" : "住", i + 1);
        store::PageValues v;
        v.head["整理番号"] = double(i + 1);
        v.head["宅地区分"] = i % 3 == 2 ? 4 : i % 3 + 1;
        v.head["借地権"] = i % 2 + 1;
        v.head["利害関係"] = 0;
        for (int n = 1; n <= 13; ++n) v.numbers[{1, double(n)}] = n == 1 ? 150.0 + i : n == 2 || n == 5 || n == 9 ? 7 : 1;
        for (int n = 1; n <= 14; ++n) v.texts[{1, double(n)}] = std::string();
        v.texts[{1, 1}] = std::string(places[i % 3]) + std::to_string(i + 1) + "番";
        v.texts[{1, 3}] = "利用者" + std::to_string(i + 1);
        for (int n : {4, 6, 7}) v.texts[{1, double(n)}] = std::string("令和");
        v.texts[{1, 9}] = std::string("東税");
        v.texts[{1, 5}] = std::to_string(100 + i);
        store::savePage(db, number, v);
    }
}

int timeIt(const std::string& work, int lands) {
    setUp(work);
    writeLands(lands);
    forms::HeadlessUi ui;
    double screen = 1e9, raw = 1e9;
    for (int round = 0; round < 5; ++round) {
        {
            const auto t = Clock::now();
            SO_02 s;
            s.Load();
            screen = std::min(screen, ms(t));
            if (s.vaSpread1.MaxRows() != lands) std::fprintf(stderr, "list holds %d rows\n", s.vaSpread1.MaxRows());
            s.Unload();
        }
        {
            const auto t = Clock::now();
            dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
            std::size_t cells = 0;
            for (const char* sql : {"SELECT * FROM 主テーブル ORDER BY 整理番号, 標準地番号",
                                    "SELECT * FROM 実数テーブル WHERE 頁番号 = 1", "SELECT * FROM 文字テーブル WHERE 頁番号 = 1"}) {
                auto rs = db.openRecordset(sql);
                for (; !rs.Eof(); rs.MoveNext())
                    for (int c = 0; c < rs.fieldCount(); ++c) cells += rs[c].toText().size();
            }
            db.close();
            raw = std::min(raw, ms(t));
            if (cells == 0) std::fprintf(stderr, "no rows\n");
        }
    }
    std::printf("%d lands: open the registry and fill its list %.1f ms, plain query of the same rows %.1f ms (%.2fx)\n",
                lands, screen, raw, screen / raw);
    return 0;
}

int shots(int argc, char** argv, const std::string& work, const std::string& out) {
    QApplication app(argc, argv);
    auto& qtUi = forms::qt::installQtUi();
    setUp(work);
    writeLands(6);
    std::filesystem::create_directories(out);
    static SO_02& s = *new SO_02();  // lives to the end: the window system goes first
    s.setMdiChild(false);
    s.setSize(15000, 11500);
    s.Load();
    s.Show();
    s.vaSpread1.clickCell(1, 2);
    s.vaSpread1.clickCell(5, 1);
    auto grab = [&](forms::Form& f, const std::string& name) {
        QApplication::processEvents();
        if (QWidget* w = qtUi.windowOf(f); w && w->grab().save(QString::fromStdString(out + "/" + name)))
            std::printf("picture: %s/%s\n", out.c_str(), name.c_str());
    };
    QTimer::singleShot(600, [&] {
        grab(s, "registry.png");
        static store::ui::FrmNo& no = *new store::ui::FrmNo();
        no.Load();
        no.ImText1[0].setText("東京");
        no.ImText1[1].setText("A-");
        no.ImNumber1[0].setValue(1);
        no.ImNumber1[1].setValue(1);
        no.Option1[2].setValue(true);
        no.Show();
        QTimer::singleShot(400, [&] {
            grab(no, "issue_numbers.png");
            no.Hide();
            static store::ui::SO_DATE& d = *new store::ui::SO_DATE();
            d.Load();
            d.Show();
            d.ImText1[4].setText("令和");
            d.ImNumber1[2].setValue(7);
            QTimer::singleShot(400, [&] {
                grab(d, "bulk_dates.png");
                d.Unload();
                no.Unload();
                s.Unload();
                QApplication::exit(0);
            });
        });
    });
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_registry time <work folder> [lands] | shots <work folder> <out dir>\n");
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "time") return timeIt(argv[2], argc > 3 ? std::atoi(argv[3]) : 1000);
    if (mode == "shots" && argc > 3) return shots(argc, argv, argv[2], argv[3]);
    return 2;
}
