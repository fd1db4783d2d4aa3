// Pictures of the prose preview as the appraised-value page opens it (its reasons box and its
// individual-factor box), for review at a given screen size:
//   xvfb-run -s "-screen 0 1366x768x24" bench_prose_preview <out dir>
// Writes <out dir>/<W>x<H>_SO_Bun_Prev_<box>.png, the whole screen each.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/base/context.h"
#include "platform/forms/qt/qt_ui.h"
#include "print/SO_Bun_Prev.h"
#include "sheets/SO_08.h"
#include "sheets/general_sheets.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/registry.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_prose_preview <out dir>\n");
        return 2;
    }
    // Built after the argument check, so the usage line prints even without a display. Qt takes
    // its own options out of argv here, and the folder name is read afterwards.
    QApplication app(argc, argv);
    const std::string out = argv[1];
    fs::create_directories(out);
    const fs::path work = fs::temp_directory_path() / ("bench_prose_" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "SOUZO" / "0001");
    // RegistryPath() below takes no argument, so the folders and the open file have to be set
    // before the land is saved or a page opens.
    auto& f = core::folders();
    f.ProgramFolder = f.RootFolder = work.string();
    f.ValuationRootFolder = (work / "SOUZO").string();
    f.MasterFolder = (work / "MST").string();
    core::openFile().CurrentFileNumber = 1;
    core::openFile().CurrentFileFolder = (work / "SOUZO" / "0001").string();
    {
        dao::Database db = SOU_SOUZO::CreateSO02Database(SOU_SOUZO::RegistryPath());
        store::PageValues v;
        v.head["整理番号"] = 1.0;
        v.head["宅地区分"] = 1;
        v.head["借地権"] = 0;
        v.numbers[{1, 1}] = 165.5;
        store::savePage(db, "住-1", v);
    }
    sheets::RegisterGeneralSheets();

    QMainWindow frame;
    auto* mdi = new QMdiArea;
    frame.setCentralWidget(mdi);
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    frame.setGeometry(room);
    frame.show();
    forms::qt::installQtUi(mdi);
    const std::string size = std::to_string(room.width()) + "x" + std::to_string(room.height());
    // Handles pending events first, so that waiting paints are done before the grab. Window 0
    // stands for the whole screen, while the name takes the room left by panels. A picture that
    // cannot be saved prints no line.
    auto shot = [&](const std::string& name) {
        QApplication::processEvents();
        const std::string file = out + "/" + size + "_" + name + ".png";
        if (QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(file)))
            std::printf("picture: %s\n", file.c_str());
    };
    static forms::Form menu("SO_MENU1");
    auto* page = static_cast<sheets::SO_08*>(SOU_SOUZO::OpenPageFromMenu("SO_08", menu));
    if (!page) return 1;
    page->ImNumber2[0].setValue(123000);
    page->ImNumber2[3].setValue(120000);
    page->ImText1[6].setText(
        "代表標準地との比較において、比準価格＄Ｊ円／㎡を標準とし、標準価格を＄Ｈ円／㎡と査定した。"
        "対象標準地の地積は＄Ｍ㎡、個性率は＄Ｒ％であり、鑑定評価額を＄Ｎ円（１㎡当たり＄Ｋ円）と決定した。");
    // Each factor is spread over three fields: texts 9 and 1 with number 1, then texts 12 and 4
    // with number 4. One rate is negative and the other positive.
    page->ImText1[9].setText("街路");
    page->ImText1[1].setText("幅員狭小");
    page->ImNumber1[1].setValue(-2);
    page->ImText1[12].setText("画地");
    page->ImText1[4].setText("角地");
    page->ImNumber1[4].setValue(3);
    page->ImText1[7].setText("個別的要因：＄個性率内訳");
    // Runs once app.exec() has started the event loop. Each picture's timer is armed before its
    // click, so it still fires while the click is held in a modal window's own event loop.
    QTimer::singleShot(700, [&] {
        QTimer::singleShot(700, [&] {
            shot("SO_Bun_Prev_6");
            // Closing the modal windows lets a click that waits on them return, so the second box
            // can follow. The frame is not modal and stays open.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowModality() != Qt::NonModal) w->close();
        });
        page->CSCmdBtn1[1].click();
        QTimer::singleShot(700, [&] {
            shot("SO_Bun_Prev_7");
            std::fflush(stdout);
            // Ends the process from inside the timer, without unwinding or destructors. _Exit need
            // not flush stdio, hence the fflush before it.
            std::_Exit(0);
        });
        page->CSCmdBtn1[3].click();
    });
    app.exec();
    return 0;
}
