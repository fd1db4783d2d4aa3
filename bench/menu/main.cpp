// Pictures of the main menu and the system settings screen for review (no timing):
//   bench_menu <work folder> [menu.png] [settings.png]
#include <QApplication>
#include <QMdiArea>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/SO_MENU1.h"
#include "app/SO_SET_01.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "platform/forms/qt/qt_ui.h"
#include "store/file_list.h"
#include "store/file_settings_store.h"

int main(int argc, char** argv) {
    // Checked before Qt starts, so a call without a work folder needs no display.
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_menu <work folder> [menu.png] [settings.png]\n");
        return 2;
    }
    QApplication app(argc, argv);
    auto& qtUi = forms::qt::installQtUi();
    const std::string work = argv[1];
    const std::string menuOut = argc > 2 ? argv[2] : "menu.png";
    const std::string settingsOut = argc > 3 ? argv[3] : "settings.png";
    // Folder 0001 goes with CurrentFileNumber 1 below. The work folder belongs to the caller and
    // is not removed at the end.
    std::filesystem::create_directories(work + "/SOUZO/0001");
    auto& f = core::folders();
    f.ProgramFolder = work;
    f.RootFolder = work;
    f.ValuationRootFolder = work + "/SOUZO";
    f.MasterFolder = work + "/MST";
    core::openFile().CurrentFileNumber = 1;
    core::openFile().FileTitleLine = "令和7年分 相続税評価（サンプル）";
    // The ini values are written after the folders are set and before the menu is built, so the
    // menu can show them from the start.
    KELMAR::WriteKelmarIni("KenCode", "", "13");
    KELMAR::WriteKelmarIni("KenName", "", "東京都");
    KELMAR::WriteKelmarIni("HyoukainCode", "", "1");
    KELMAR::WriteKelmarIni("HyoukainName", "", "鑑定 太郎");
    // The remembered code is the same 24 as the index of the button clicked below.
    SOU_SOUZO::WriteRememberedMenuCode(24);

    SO_MENU1 menu;
    menu.setMdiChild(false);
    menu.Show();
    QTimer::singleShot(500, [&] {
        QApplication::processEvents();
        // A menu without a widget or a failed save prints nothing, so the message stands for a
        // written picture.
        if (QWidget* w = qtUi.windowOf(menu); w && w->grab().save(QString::fromStdString(menuOut)))
            std::printf("picture: %s\n", menuOut.c_str());
        menu.SSCommand1[24].click();
        // A second wait, because the window opened by the click needs the event loop before it can
        // be pictured. systemSettings() is null when no such window is open, and the run then
        // simply ends.
        QTimer::singleShot(500, [&] {
            if (SO_SET_01* s = menu.systemSettings()) {
                QApplication::processEvents();
                if (QWidget* w = qtUi.windowOf(*s); w && w->grab().save(QString::fromStdString(settingsOut)))
                    std::printf("picture: %s\n", settingsOut.c_str());
                s->Unload();
            }
            menu.ReturnToFileList = 0;
            menu.Unload();
            QApplication::quit();
        });
    });
    return app.exec();
}
