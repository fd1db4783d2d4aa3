// Pictures of windows as the program opens them, for review at a given screen size: the frame
// fills the screen, the registry opens as a child of it (then maximised), the rate table and the regional-factor
// list as modal dialogs over it, the card's supplement with a pick list open beside its field.
// Run it on a virtual screen of the size wanted:
//   xvfb-run -s "-screen 0 1366x768x24" bench_windows <out dir>
// Writes <out dir>/<W>x<H>_<name>.png, the whole screen each.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>
#include <QAbstractButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "calc/correction/SO_03_H.h"
#include "calc/SO_JITEN.h"
#include "cases/ui/SO_T01_2.h"
#include "core/base/context.h"
#include "masters/base_data.h"
#include "masters/general_masters.h"
#include "platform/forms/qt/qt_ui.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "store/ui/SO_02.h"

namespace fs = std::filesystem;

namespace {

void prepare(const fs::path& work) {
    fs::remove_all(work);
    fs::create_directories(work / "SOUZO" / "0001");
    fs::create_directories(work / "MST");
    auto& f = core::folders();
    f.ProgramFolder = work.string();
    f.RootFolder = work.string();
    f.ValuationRootFolder = (work / "SOUZO").string();
    f.MasterFolder = (work / "MST").string();
    f.CaseMasterFolder = (work / "MST_KAN").string();
    core::openFile().CurrentFileNumber = 1;
    core::openFile().FileTitleLine = "№ 0001 ： 『 令和7年分 相続税評価（サンプル） 』";
    masters::writeLinedMaster(2, masters::eraNames());
    for (int n : {54, 59, 136}) masters::writeLinedMaster(n, masters::baseWordsOf(n));
    dao::Database db = SOU_SOUZO::CreateSO02Database(SOU_SOUZO::RegistryPath());
    static const char* const places[] = {"東京都千代田区丸の内一丁目", "東京都中央区銀座四丁目", "東京都港区芝公園二丁目"};
    for (int i = 0; i < 8; ++i) {
        store::PageValues v;
        v.head["整理番号"] = double(i + 1);
        v.head["宅地区分"] = i % 3 + 1;
        v.head["借地権"] = 1;
        v.head["利害関係"] = 0;
        for (int n = 1; n <= 13; ++n) v.numbers[{1, double(n)}] = n == 1 ? 150.0 + i : 7;
        for (int n = 1; n <= 14; ++n) v.texts[{1, double(n)}] = std::string();
        v.texts[{1, 1}] = std::string(places[i % 3]) + std::to_string(i + 1) + "番";
        for (int n : {4, 6, 7}) v.texts[{1, double(n)}] = std::string("令和");
        store::savePage(db, "住-" + std::to_string(i + 1), v);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_windows <out dir>\n");
        return 2;
    }
    QApplication app(argc, argv);
    const std::string out = argv[1];
    fs::create_directories(out);
    const fs::path work = fs::temp_directory_path() / ("bench_windows_" + std::to_string(::getpid()));
    prepare(work);

    QMainWindow frame;
    auto* mdi = new QMdiArea;
    frame.setCentralWidget(mdi);
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    frame.setGeometry(room);
    frame.show();
    forms::qt::installQtUi(mdi);
    const std::string size = std::to_string(room.width()) + "x" + std::to_string(room.height());
    auto shot = [&](const std::string& name) {
        QApplication::processEvents();
        const std::string file = out + "/" + size + "_" + name + ".png";
        if (QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(file)))
            std::printf("picture: %s\n", file.c_str());
    };
    // Each step grabs what is open, closes it and goes on; modal windows are grabbed from a timer.
    static SO_02& registry = *new SO_02();
    registry.Load();
    registry.Show();
    QTimer::singleShot(700, [&] {
        shot("SO_02");
        registry.setWindowState(2);
        for (int i = 0; i < 25; ++i) {
            QApplication::processEvents();
            ::usleep(20000);
        }
        shot("SO_02_max");
        registry.Unload();
        QTimer::singleShot(500, [&] {
            shot("SO_JITEN");
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowModality() != Qt::NonModal) w->close();
        });
        SO_JITEN::Disp();
        QTimer::singleShot(500, [&] {
            shot("SO_03_H");
            // Closing it asks whether to write the factors into the report: no.
            QTimer::singleShot(300, [] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* box = qobject_cast<QMessageBox*>(w))
                        for (QAbstractButton* b : box->buttons())
                            if (box->buttonRole(b) == QMessageBox::NoRole) b->click();
            });
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowModality() != Qt::NonModal) w->close();
        });
        {
            SO_03_H input;
            input.Load();
            input.Disp("SO_03", "住-1", 1);
            if (input.isLoaded()) input.Unload();
        }
        static SO_T01_2& sup = *new SO_T01_2(1);
        sup.Load();
        sup.Show();
        QTimer::singleShot(500, [&] {
            sup.ImText1[3].setFocus();
            QTimer::singleShot(500, [&] {
                shot("SO_T01_2_list");
                std::fflush(stdout);
                std::_Exit(0);
            });
        });
    });
    app.exec();
    return 0;
}
