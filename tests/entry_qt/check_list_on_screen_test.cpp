// The print check's message list on the real widgets of a 1366x768 screen: a line longer than the
// screen has room for shows whole, wrapped onto further lines of its row, inside the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

#include <string>

#include "core/base/context.h"
#include "output/frm_msg_list.h"
#include "platform/forms/qt/qt_ui.h"
#include "support_qt/user.h"

TEST(CheckListOnScreen, ALongLineShowsWholeWithinTheWindow) {
    core::resetContext();
    auto& qt = forms::qt::installQtUi();
    std::string longest = "で採用している、";
    for (int i = 0; i < 6; ++i) longest += "世田谷区成城一丁目二番三号所在の取引事例－123456、";
    longest += "の事例が、取引事例マスタの中に存在しません。確認をしてください！";
    frmMsgList list;
    list.Load();
    list.AddMessage("住宅地-1", "の表題が入力されていません！");
    list.AddMessage("住宅地-12", longest);
    list.Show(false);
    on_screen::settle();
    auto* grid = qobject_cast<QTableView*>(qt.widgetOf(list, list.SSErr_Mess));
    ASSERT_NE(grid, nullptr);
    QWidget* window = grid->window();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen.width(), 1366);
    EXPECT_TRUE(screen.contains(window->frameGeometry())) << "the list runs past the screen";
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << "the lines run past the window's edge";
    // Each line stands whole in its cell: the wrapped text needs no more room than the cell has.
    for (int row = 0; row < 2; ++row) {
        const QModelIndex at = grid->model()->index(row, 0);
        const QString text = at.data().toString();
        const QRect cell = grid->visualRect(at);
        EXPECT_LE(cell.right(), grid->viewport()->width()) << row;
        const QRect needed = grid->fontMetrics().boundingRect(QRect(0, 0, cell.width() - 8, 100000),
                                                             Qt::TextWordWrap | Qt::TextWrapAnywhere, text);
        EXPECT_LE(needed.height(), cell.height()) << "line " << row + 1 << " is cut";
    }
    list.Unload();
    on_screen::settle();
    core::resetContext();
}
