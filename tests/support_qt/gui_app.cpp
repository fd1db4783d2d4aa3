// Fonts, painting and widgets need an application; one lives for the whole test run, on the off-screen
// platform unless the environment names another (test discovery runs without the test environment).
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
int argc = 1;
char arg0[] = "test";
char* argv[] = {arg0, nullptr};

// A message box nobody answers fails the test that met it, saying what it said, and is closed as
// its Escape would, rather than leaving the run to wait for its time limit with nothing said.
constexpr int kSeconds = 90;
void failOnBoxesLeftUnanswered(QApplication* app) {
    auto* timer = new QTimer(app);
    QObject::connect(timer, &QTimer::timeout, [] {
        static QPointer<QMessageBox> seen;
        static int seconds = 0;
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != seen.data()) {
            seen = box;
            seconds = 0;
            return;
        }
        if (!box || ++seconds < kSeconds) return;
        ADD_FAILURE() << "a message box stood unanswered for " << kSeconds << " s: " << box->text().toStdString();
        seen = nullptr;
        if (QAbstractButton* escape = box->escapeButton()) escape->click();
        else box->reject();
    });
    timer->start(1000);
}

QApplication* makeApp() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    auto* app = new QApplication(argc, argv);
    failOnBoxesLeftUnanswered(app);
    return app;
}
QApplication* const app = makeApp();
}  // namespace
