// One application for a whole test run with the web engine as the tests need it: off-screen (unless
// a screen is given), drawn in software, and (the tests run as the super-user) without its sandbox.
#pragma once

#include <QApplication>

#include "platform/browser/qt/web_engine.h"
#include "platform/forms/qt/qt_ui.h"

namespace testing_support {

inline QApplication* makeWebEngineApp(const char* programName) {
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(programName), nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-gpu-compositing --no-first-run");
    qputenv("QT_QUICK_BACKEND", "software");
    browser::qt::prepareWebEngine();
    auto* app = new QApplication(argc, argv);
    forms::qt::installQtUi();
    browser::qt::installWebViewWidgets();
    return app;
}

}  // namespace testing_support
