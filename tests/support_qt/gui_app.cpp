// Fonts, painting and widgets need an application; one lives for the whole test run, on the off-screen
// platform unless the environment names another (test discovery runs without the test environment).
#include <QApplication>

namespace {
int argc = 1;
char arg0[] = "test";
char* argv[] = {arg0, nullptr};
QApplication* makeApp() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
}
QApplication* const app = makeApp();
}  // namespace
