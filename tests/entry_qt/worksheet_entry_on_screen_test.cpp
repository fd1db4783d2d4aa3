// The worksheet's Enter order on the real widgets, typed as a user types (keys to whatever holds
// the focus, clicks where they land): after the comparison base is chosen the cursor stands on the
// first differential of the location breakdown, and the differentials typed land in their columns.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>

#include "opinion/opinion_fixture.h"
#include "platform/forms/message_box.h"
#include "platform/forms/qt/qt_ui.h"
#include "support_qt/user.h"

using namespace opinion_testing;

namespace {

class WorksheetOnScreen : public WorksheetFixture {
protected:
    void SetUp() override {
        WorksheetFixture::SetUp();
        qt_ = &forms::qt::installQtUi();
        boxes_ = std::make_shared<on_screen::Boxes>();
        forms::setMessageBoxBackend(boxes_);
    }
    void TearDown() override {
        forms::setMessageBoxBackend(nullptr);
        WorksheetFixture::TearDown();
    }
    QTableView* view() const { return qobject_cast<QTableView*>(qt_->widgetOf(*sheet, sheet->vaSpread1)); }
    // The sheet on screen, its window active.
    SO_OPT_11& shown() {
        SO_OPT_11& s = open();
        on_screen::settle();
        qt_->windowOf(s)->activateWindow();
        on_screen::settle();
        return s;
    }
    // A click on a cell of the grid, where the cell stands on the screen.
    void clickCell(int col, int row) {
        QTableView* v = view();
        v->scrollTo(v->model()->index(row - 1, col - 1));
        on_screen::settle();
        const QRect r = v->visualRect(v->model()->index(row - 1, col - 1));
        ASSERT_TRUE(r.isValid()) << col << "," << row;
        user.clickAt(v->viewport()->mapToGlobal(r.center()));
    }

    forms::qt::QtUi* qt_ = nullptr;
    std::shared_ptr<on_screen::Boxes> boxes_;
    on_screen::User user;
};

}  // namespace

// Rows 2 and 3 are based on 世田谷-1 (① 1254.0): its number typed into 比準する主要標準地番号選択 and
// left by Enter or by Tab leaves the cursor on 街路条件 (内訳より計算), and 5, 0, -3, 0, 2 each followed
// by Enter go to 街路, 交通, 環境, 行政 and その他: 場所的修正 103.9, ② 1303.0.
TEST_F(WorksheetOnScreen, TheKeyThatTakesTheComparisonBaseLeavesTheCursorOnTheStreetCondition) {
    auto& s = shown();
    type(2, 1, "世田谷-1");
    type(18, 1, "鑑");
    type(22, 1, "1260");
    type(23, 1, "102");
    type(24, 1, "101.5");
    ASSERT_EQ(at(25, 1), "1254.0");
    const struct {
        int row;
        Qt::Key leave;
    } cases[] = {{2, Qt::Key_Return}, {3, Qt::Key_Tab}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        type(2, c.row, "世田谷-" + std::to_string(c.row));
        type(18, c.row, "鑑");
        clickCell(27, c.row);
        ASSERT_EQ(s.vaSpread1.ActiveCol(), 27);
        user.type("世田谷-1");
        user.press(c.leave);
        EXPECT_EQ(at(27, c.row), "世田谷-1");
        EXPECT_EQ(at(28, c.row), "1254.0");
        EXPECT_EQ(s.vaSpread1.ActiveCol(), 30);
        EXPECT_EQ(s.vaSpread1.ActiveRow(), c.row);
        for (const char* d : {"5", "0", "-3", "0", "2"}) {
            user.type(d);
            user.press(Qt::Key_Return);
        }
        EXPECT_EQ(at(30, c.row), "5.0");
        EXPECT_EQ(at(32, c.row), "-3.0");
        EXPECT_EQ(at(34, c.row), "2.0");
        EXPECT_EQ(at(35, c.row), "103.9");
        EXPECT_EQ(at(36, c.row), "1303.0");
    }
    EXPECT_TRUE(boxes_->prompts.empty()) << boxes_->prompts.front();
}

// ①意見価格 is worked out from 公示価格等 unless ①手入力 is ticked: without the tick Enter from
// 時点修正 passes it by and a figure typed on it goes nowhere (it is refused, not taken and then
// overwritten); with the tick the figure typed is kept.
TEST_F(WorksheetOnScreen, TheFirstOpinionTakesTypingOnlyWithItsTick) {
    auto& s = shown();
    type(2, 1, "世田谷-1");
    type(18, 1, "鑑");
    type(22, 1, "1260");
    type(23, 1, "102");
    type(2, 2, "世田谷-2");

    clickCell(24, 1);
    user.type("101.5");
    user.press(Qt::Key_Return);
    ASSERT_EQ(at(25, 1), "1254.0");
    // Past ① (it holds a price): on to the next land's number.
    EXPECT_EQ(s.vaSpread1.ActiveCol(), 2);
    EXPECT_EQ(s.vaSpread1.ActiveRow(), 2);
    // A click on ① and a figure typed: nothing lands, ① keeps its price.
    clickCell(25, 1);
    user.type("1300");
    user.press(Qt::Key_Return);
    EXPECT_EQ(at(25, 1), "1254.0");
    EXPECT_EQ(at(2, 2), "世田谷-2");

    // Ticked: the figure typed is ①.
    clickCell(26, 1);
    ASSERT_EQ(at(26, 1), "1");
    clickCell(25, 1);
    user.type("1300");
    user.press(Qt::Key_Return);
    EXPECT_EQ(at(25, 1), "1300.0");
    EXPECT_TRUE(boxes_->prompts.empty()) << boxes_->prompts.front();
}

// The worksheet opens over the whole screen (its rows are what the user works in), and its
// caption names the years of the published prices it refers to; a file whose title page has no
// price date refers to none, and the caption says nothing of them rather than "公示【年】調査【年】".
TEST_F(WorksheetOnScreen, TheWorksheetOpensTallAndItsCaptionNamesOnlyYearsItHas) {
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    SO_OPT_11& s = shown();
    QWidget* window = qt_->windowOf(s);
    EXPECT_GE(window->frameGeometry().height(), room.height() - 2);
    EXPECT_GE(window->frameGeometry().width(), room.width() - 2);
    EXPECT_TRUE(room.contains(window->frameGeometry()));
    EXPECT_NE(s.caption().find("公示【令和06年】調査【令和06年】参照中"), std::string::npos) << s.caption();
    s.SkipSaveOnUnload = true;
    s.Unload();

    std::filesystem::remove(folder() + "/SO_01.MDB");
    SO_OPT_11& again = shown();
    EXPECT_EQ(again.caption().find("【年】"), std::string::npos) << again.caption();
    EXPECT_EQ(again.caption().find("参照中"), std::string::npos) << again.caption();
}

// 範囲指定モード: a drag over the grid, or Shift with the arrows, selects a block of cells (the cell
// pressed stays the active one, a plain click lets the block go), and Delete clears the cells of the
// block that take typing; a computed cell of the block (場所的修正) keeps its figure.
TEST_F(WorksheetOnScreen, RangeModeSelectsABlockByDragOrShiftArrowsAndDeleteClearsIt) {
    auto& s = shown();
    type(2, 1, "世田谷-1");
    type(18, 1, "鑑");
    for (int r = 1; r <= 2; ++r) {
        type(22, r, "1260");
        type(23, r, "102");
        type(24, r, "101.5");
    }
    ASSERT_EQ(at(25, 1), "1254.0");
    QWidget* mode = qt_->widgetOf(s, s.Check1[5]);
    ASSERT_NE(mode, nullptr);
    user.clickOn(mode);
    ASSERT_TRUE(s.Check1[5].checked());
    QTableView* v = view();
    // Both ends in view before either is measured.
    v->scrollTo(v->model()->index(0, 21));
    v->scrollTo(v->model()->index(1, 24));
    on_screen::settle();
    auto centre = [&](int col, int row) { return v->visualRect(v->model()->index(row - 1, col - 1)).center(); };
    auto block = [&] {
        const auto& g = s.vaSpread1;
        return std::to_string(g.SelBlockCol()) + "," + std::to_string(g.SelBlockRow()) + "-" +
               std::to_string(g.SelBlockCol2()) + "," + std::to_string(g.SelBlockRow2());
    };
    // A drag from 23,1 to 25,2.
    const QPoint from = centre(23, 1), to = centre(25, 2);
    QTest::mousePress(v->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(v->viewport(), (from + to) / 2);
    QTest::mouseMove(v->viewport(), to);
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, Qt::NoModifier, to);
    on_screen::settle();
    EXPECT_EQ(block(), "23,1-25,2");
    EXPECT_EQ(s.vaSpread1.ActiveCol(), 23);
    EXPECT_EQ(s.vaSpread1.ActiveRow(), 1);
    EXPECT_EQ(v->selectionModel()->selectedIndexes().size(), 6);
    user.press(Qt::Key_Delete);
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(at(22, r), "1260.0") << r;  // outside the block
        for (int c = 23; c <= 24; ++c) EXPECT_EQ(at(c, r), "") << c << "," << r;
    }
    EXPECT_EQ(at(25, 1), "1254.0");
    EXPECT_EQ(at(18, 1), "鑑");  // outside the block
    // A plain click lets the block go; Shift with the arrows makes one again from the active cell.
    clickCell(24, 1);
    EXPECT_FALSE(s.vaSpread1.hasSelection());
    user.press(Qt::Key_Left, Qt::ShiftModifier);
    user.press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(block(), "23,1-24,2");
    EXPECT_EQ(s.vaSpread1.ActiveCol(), 24);
    user.press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(block(), "24,1-24,2");
    type(24, 2, "99");
    clickCell(24, 1);
    user.press(Qt::Key_Down, Qt::ShiftModifier);
    user.press(Qt::Key_Delete);
    EXPECT_EQ(at(24, 2), "");
}
