// The fit test runs on an off-screen screen of the size its case names (1366x768 unless the filter
// asks for 1920x1080): one process has one screen, so CTest runs each size on its own. The screen
// frames no window: the forms layer places windows by its own estimate of a frame, as it does under
// a window manager until the frame has come, and the test puts a desktop window manager's round them.
// By hand on a display: MEROVIN_FIT_ON_DISPLAY=1 under Xvfb and openbox (QTWEBENGINE_DISABLE_SANDBOX=1
// as root), the real frames checked; MEROVIN_FIT_PICTURES=<folder> keeps a picture of each window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>
#include <string>

#include "window_fit.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (std::getenv("MEROVIN_FIT_ON_DISPLAY")) {
        // By hand on a real display with a window manager (xvfb-run and openbox): the screen it has.
        QApplication app(argc, argv);
        window_fit::screenWanted() = QGuiApplication::primaryScreen()->availableGeometry().size();
        window_fit::onDisplay() = true;
        return RUN_ALL_TESTS();
    }
    const std::string filter = ::testing::GTEST_FLAG(filter);
    const bool large = filter.find("1920x1080") != std::string::npos;
    window_fit::screenWanted() = large ? QSize(1920, 1080) : QSize(1366, 768);
    const QString config = QDir::temp().filePath(QStringLiteral("merovin-fit-%1-%2.json")
                                                     .arg(large ? QStringLiteral("1920") : QStringLiteral("1366"))
                                                     .arg(QCoreApplication::applicationPid()));
    {
        QFile f(config);
        if (f.open(QIODevice::WriteOnly))
            f.write(QStringLiteral("{\"screens\":[{\"name\":\"fit\",\"x\":0,\"y\":0,\"width\":%1,\"height\":%2,"
                                   "\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}],\"windowFrameMargins\":false}")
                        .arg(window_fit::screenWanted().width())
                        .arg(window_fit::screenWanted().height())
                        .toUtf8());
    }
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    QApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    QFile::remove(config);
    return result;
}
