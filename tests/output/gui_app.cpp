// Fonts and painting need a GUI application; one lives for the whole test run (offscreen platform).
#include <QGuiApplication>

namespace {
int argc = 1;
char arg0[] = "test";
char* argv[] = {arg0, nullptr};
QGuiApplication* const app = new QGuiApplication(argc, argv);
}  // namespace
