// Typing into the worksheet on the real widgets (offscreen Qt, QTest keys and clicks): an editor
// opened by typing starts from what is typed, also in a cell a neighbour's edit has just filled;
// a click on the active cell opens it with its text selected; a figure beyond a cell's range is
// said, kept in the editor and never stored clamped; Tab never enters a hidden column.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "masters/lookups.h"
#include "opinion/SO_OPT_11_1.h"
#include "opinion/opinion_fixture.h"
#include "platform/forms/message_box.h"
#include "platform/forms/qt/qt_ui.h"
#include "support_qt/on_screen.h"

using namespace opinion_testing;

namespace {

using on_screen::Boxes;

class WorksheetEntry : public WorksheetFixture {
protected:
    void SetUp() override {
        WorksheetFixture::SetUp();
        qt_ = &forms::qt::installQtUi();
        boxes_ = std::make_shared<Boxes>();
        forms::setMessageBoxBackend(boxes_);
    }
    void TearDown() override {
        forms::setMessageBoxBackend(nullptr);
        WorksheetFixture::TearDown();
    }
    static void settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    QTableView* view() const { return qobject_cast<QTableView*>(qt_->widgetOf(*sheet, sheet->vaSpread1)); }
    // Keys as a user types them: each to the widget that has the focus at that moment (the grid,
    // then the editor the first key opened).
    static void keys(const QString& text) {
        for (QChar ch : text) {
            QWidget* w = QApplication::focusWidget();
            ASSERT_NE(w, nullptr);
            QTest::keyClick(w, ch.toLatin1());
            settle();
        }
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, k, mods);
        settle();
    }
    QLineEdit* openEditor() const {
        for (QLineEdit* e : view()->findChildren<QLineEdit*>())
            if (e->isVisible()) return e;
        return nullptr;
    }
    void clickCell(int col, int row) {
        QTableView* v = view();
        const QRect r = v->visualRect(v->model()->index(row - 1, col - 1));
        ASSERT_TRUE(r.isValid()) << col << "," << row;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        settle();
    }
    // The sheet on screen with its grid focused on (col, row).
    void startAt(int col, int row) {
        auto& g = sheet->vaSpread1;
        QTableView* v = view();
        ASSERT_NE(v, nullptr);
        v->window()->activateWindow();
        v->scrollTo(v->model()->index(row - 1, col - 1));
        settle();
        clickCell(col, row);
        ASSERT_EQ(g.ActiveCol(), col);
        ASSERT_EQ(g.ActiveRow(), row);
        ASSERT_EQ(QApplication::focusWidget(), v);
    }

    forms::qt::QtUi* qt_ = nullptr;
    std::shared_ptr<Boxes> boxes_;
};

}  // namespace

// 1260 in 公示価格等, Tab, 102, Tab: leaving column 22 fills 標準化補正 with 100; the 102 typed there
// replaces it, and ①意見価格 is worked out with 102 (千円単位四捨五入: 1260 × 100 / 102 = 1235).
TEST_F(WorksheetEntry, TypingAfterTabReplacesTheFigureANeighbourJustFilled) {
    auto& s = open();
    settle();
    s.vaSpread1.SetText(2, 1, "世田谷-1");
    s.vaSpread1.SetText(18, 1, "鑑");
    startAt(22, 1);
    keys("1260");
    key(Qt::Key_Tab);
    EXPECT_EQ(at(22, 1), "1260.0");
    EXPECT_EQ(s.vaSpread1.ActiveCol(), 23);
    EXPECT_EQ(at(23, 1), "100.0");  // filled as 22 was left
    keys("102");
    key(Qt::Key_Tab);
    EXPECT_EQ(at(23, 1), "102.0");
    EXPECT_EQ(at(25, 1), "1235.0");
    EXPECT_TRUE(boxes_->prompts.empty());

    // 時点修正 (100 from the same step): a click on it, the active cell, opens it with its text
    // selected, so 101.5 replaces it rather than following "100.0".
    ASSERT_EQ(s.vaSpread1.ActiveCol(), 24);
    clickCell(24, 1);
    QLineEdit* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->selectedText(), editor->text());
    keys("101.5");
    key(Qt::Key_Return);
    EXPECT_EQ(at(24, 1), "101.5");
    EXPECT_EQ(at(25, 1), "1254.0");  // 1260 × 100 / 102 × 1.015 = 1253.8
    EXPECT_TRUE(boxes_->prompts.empty());
}

// A figure the cell cannot hold (時点修正 takes -999.9 to 999.9 and one decimal) is said, stays in
// the editor to be put right, and is never stored clamped or cut; the right figure then goes in.
TEST_F(WorksheetEntry, AFigureBeyondTheCellIsSaidAndKeptForCorrection) {
    auto& s = open();
    settle();
    s.vaSpread1.SetText(2, 1, "世田谷-1");
    s.vaSpread1.SetText(18, 1, "鑑");
    s.vaSpread1.SetText(22, 1, "1260");
    s.vaSpread1.SetText(24, 1, "100");
    struct Case {
        const char* typed;
        Qt::Key leave;
        const char* said;
    };
    const Case cases[] = {
        {"1015", Qt::Key_Tab, "-999.9から999.9まで"},
        {"101.55", Qt::Key_Return, "小数点以下は1桁まで"},
        {"1015", Qt::Key_Down, "-999.9から999.9まで"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes_->prompts.clear();
        startAt(24, 1);
        keys(c.typed);
        key(c.leave);
        ASSERT_EQ(boxes_->prompts.size(), 1u);
        EXPECT_NE(boxes_->prompts[0].find(c.said), std::string::npos) << boxes_->prompts[0];
        EXPECT_EQ(at(24, 1), "100.0");  // nothing clamped or cut went in
        EXPECT_EQ(s.vaSpread1.ActiveCol(), 24);
        QLineEdit* editor = openEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), c.typed);
        EXPECT_EQ(QApplication::focusWidget(), editor);
        // Put right in place: the whole text is selected, so the figure typed replaces it.
        keys("101.5");
        key(Qt::Key_Tab);
        EXPECT_EQ(at(24, 1), "101.5");
        s.vaSpread1.SetText(24, 1, "100");
    }

    // A click elsewhere with a figure the cell cannot hold: said once, and the editor keeps it.
    boxes_->prompts.clear();
    startAt(24, 1);
    keys("5000");
    clickCell(2, 1);
    settle();
    EXPECT_EQ(boxes_->prompts.size(), 1u);
    EXPECT_EQ(at(24, 1), "100.0");
    EXPECT_EQ(s.vaSpread1.ActiveCol(), 24);
    ASSERT_NE(openEditor(), nullptr);
    EXPECT_EQ(openEditor()->text(), "5000");
    key(Qt::Key_Escape);  // given up: the cell keeps what it held
    EXPECT_EQ(at(24, 1), "100.0");
}

// Tab from ③その他 (column 38) never lands in the breakdown columns 39-68, always hidden: what is
// typed next goes into a cell the user sees.
TEST_F(WorksheetEntry, TabNeverEntersAHiddenColumn) {
    auto& s = open();
    settle();
    s.vaSpread1.SetText(2, 1, "世田谷-1");
    startAt(38, 1);
    keys("abc");
    key(Qt::Key_Tab);
    EXPECT_EQ(at(38, 1), "abc");
    const int landed = s.vaSpread1.ActiveCol();
    EXPECT_FALSE(s.vaSpread1.colHidden(landed)) << landed;
    EXPECT_TRUE(landed < 39 || landed > 68) << landed;
    keys("7");
    key(Qt::Key_Tab);
    // Tab on ③その他 without typing in it (no editor open): past the hidden columns as well.
    s.vaSpread1.setActiveCell(38, 1);
    settle();
    view()->setFocus();
    key(Qt::Key_Tab);
    EXPECT_EQ(s.vaSpread1.ActiveCol(), landed);
    keys("8");
    key(Qt::Key_Tab);
    for (int col = 39; col <= 68; ++col) EXPECT_EQ(at(col, 1), "") << col;
    // Back again with Shift+Tab: into ③その他, not into the hidden columns either.
    s.vaSpread1.setActiveCell(landed, 1);
    settle();
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(s.vaSpread1.ActiveCol(), 38);
}

namespace {

// The breakdown dialog's grid: where each cell stands in the dialog, and the dialog's own size.
struct Shape {
    QRect dialog;
    std::vector<QRect> cells;
    bool operator==(const Shape&) const = default;
};

Shape shapeOf(QTableView* grid) {
    Shape s;
    s.dialog = grid->window()->geometry();
    for (int r = 0; r < 3; ++r)
        for (int c : {0, 2, 3}) s.cells.push_back(QRect(grid->viewport()->mapTo(grid->window(), grid->visualRect(grid->model()->index(r, c)).topLeft()),
                                                       grid->visualRect(grid->model()->index(r, c)).size()));
    return s;
}

}  // namespace

// 場所的修正の格差内訳: entering 内容 shows the master's list beside the grid without moving or resizing
// anything (the next click lands in the cell aimed at), an empty master shows no list, and a pick
// writes the word into the cell.
TEST_F(WorksheetEntry, TheBreakdownListComesAndGoesWithoutMovingTheGrid) {
    auto& s = open();
    settle();
    s.vaSpread1.SetText(2, 1, "世田谷-1");
    for (bool filled : {false, true}) {
        SCOPED_TRACE(filled);
        if (filled)
            for (const char* word : {"角地", "二方路", "高低差"}) KELMAR::RegisterMasterText(48, word);
        SO_OPT_11_1 d;
        d.Load();
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            settle();
            auto* grid = qobject_cast<QTableView*>(qt_->widgetOf(d, d.vaSpread2[1]));
            ASSERT_NE(grid, nullptr);
            auto click = [&](int col, int row) {
                const QRect r = grid->visualRect(grid->model()->index(row - 1, col - 1));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
                settle();
            };
            click(1, 1);
            const Shape before = shapeOf(grid);
            click(3, 1);  // 内容
            EXPECT_EQ(d.vaSpread2[1].ActiveCol(), 3);
            EXPECT_EQ(d.List1.visible(), filled);
            EXPECT_EQ(shapeOf(grid), before);
            click(4, 2);  // the next click lands where it was aimed
            EXPECT_EQ(d.vaSpread2[1].ActiveCol(), 4);
            EXPECT_EQ(d.vaSpread2[1].ActiveRow(), 2);
            EXPECT_FALSE(d.List1.visible());
            EXPECT_EQ(shapeOf(grid), before);
            if (filled) {
                click(3, 1);
                ASSERT_TRUE(d.List1.visible());
                auto* list = qobject_cast<QListWidget*>(qt_->widgetOf(d, d.List1));
                ASSERT_NE(list, nullptr);
                ASSERT_EQ(list->count(), 3);
                std::string word = d.List1.List(1);
                while (!word.empty() && word.back() == ' ') word.pop_back();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
                settle();
                EXPECT_EQ(d.vaSpread2[1].GetText(3, 1), word);
                EXPECT_FALSE(d.List1.visible());
                EXPECT_EQ(shapeOf(grid), before);
            }
            d.cmdCancel.click();
        });
        d.Disp(s.vaSpread1, 1, "相乗小数点1位", 39, 68, 30);
        EXPECT_TRUE(ran);
    }
}

// The rounding of the opinion prices chosen with the keys (Tab to its button, Space), after a row was
// worked out: the row follows the rounding at once, and the worksheet stored shows it opened again.
TEST_F(WorksheetEntry, ARoundingChosenWithTheKeysWorksTheRowsOut) {
    open();
    sheet->Option3[1].setValue(true);  // 小数点2位四捨五入
    type(2, 1, "102");
    type(18, 1, "鑑");
    type(22, 1, "210.5");
    type(23, 1, "98");
    type(24, 1, "102.3");
    settle();
    ASSERT_EQ(at(25, 1), "219.7");
    qt_->windowOf(*sheet)->activateWindow();
    QWidget* button = qt_->widgetOf(*sheet, sheet->Option3[0]);
    ASSERT_NE(button, nullptr);
    button->setFocus(Qt::TabFocusReason);
    settle();
    // 上３桁四捨五入: 219,736 yen -> 220,000.
    key(Qt::Key_Space);
    settle();
    ASSERT_TRUE(sheet->Option3[0].value());
    EXPECT_EQ(at(25, 1), "220.0");
    reopen();
    settle();
    EXPECT_EQ(at(25, 1), "220.0");
}
