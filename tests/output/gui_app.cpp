// Fonts and painting need a GUI application; one lives for the whole test run, on the off-screen
// platform unless the environment names another (test discovery runs without the test environment).
#include <QGuiApplication>

namespace {
int argc = 1;
char arg0[] = "test";
char* argv[] = {arg0, nullptr};
QGuiApplication* makeApp() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
}
QGuiApplication* const app = makeApp();
}  // namespace
