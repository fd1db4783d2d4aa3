// A save that waits for another program's hold of its file, on the real widgets: the program shows
// that it waits and its windows stay painted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "core/db/kelmar_db.h"
#include "platform/dao/busy_wait.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/qt/qt_ui.h"
#include "support/temp_dir.h"

namespace {

// A window that notes each time it is painted.
class PaintedWindow : public QWidget {
public:
    std::function<void()> onPaint;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::white);
        if (onPaint) onPaint();
    }
};

}  // namespace

// Once the wait lasts, the busy pointer shows and the windows are painted anew while it lasts (a
// window uncovered meanwhile is not left blank), without the program's events running; the pointer
// goes back as soon as they run again. The other program lets its file go when the window was
// painted during the wait, so the save then goes through whatever the machine's speed.
TEST(WaitingOnScreen, ASaveThatWaitsForAnotherProgramShowsThePointerAndKeepsTheWindowsPainted) {
    testing_support::TempDir dir;
    const std::string path = dir.file("SO_01.MDB");
    {
        auto db = dao::Database::create(path, {.encrypted = true});
        db.createTable({"T", {dao::FieldDef::text("v", 20)}, {}});
    }
    dao::releaseIdleConnections();
    const auto previous = forms::setUiBackend(std::make_shared<forms::qt::QtUi>());
    KELMAR::InstallWaitingShown();
    PaintedWindow window;
    window.resize(320, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        int status = 1;
        try {
            dao::WriteHold hold(path);
            (void)!::write(ready[1], "r", 1);
            char c;
            (void)!::read(go[0], &c, 1);
            status = 0;
        } catch (...) {
        }
        ::_exit(status);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);

    int paints = 0;
    bool busyPointer = false;
    window.onPaint = [&] {
        if (paints++ > 0) return;
        busyPointer = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        (void)!::write(go[1], "g", 1);
    };
    std::string refused;
    try {
        // Long enough for any machine: the other program lets go at the first paint.
        const dao::BusyWait patient(60000);
        auto db = dao::Database::open(path);
        db.execute("INSERT INTO T VALUES ('saved')");
    } catch (const std::exception& e) {
        refused = e.what();
    }
    window.onPaint = {};
    if (paints == 0) (void)!::write(go[1], "g", 1);
    EXPECT_EQ(refused, "");
    EXPECT_GE(paints, 1) << "the window was not painted while the save waited";
    EXPECT_TRUE(busyPointer);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    int status = 0;
    ::waitpid(other, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    {
        auto db = dao::Database::open(path);
        EXPECT_EQ(db.openRecordset("SELECT count(*) AS n FROM T")["n"].toDouble(), 1);
    }
    dao::setWaitingHook({});
    forms::setUiBackend(previous);
    dao::releaseIdleConnections();
}
