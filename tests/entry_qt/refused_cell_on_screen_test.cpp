// A figure a grid cell refuses, on the real widgets with the program's real message box: after the
// box is answered the keys reach the editor that holds the refused figure, the correction goes
// into that cell, and no other row changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>

#include <memory>
#include <string>

#include "opinion/opinion_fixture.h"
#include "platform/forms/qt/qt_ui.h"
#include "support_qt/user.h"

using namespace opinion_testing;

namespace {

class RefusedCell : public WorksheetFixture {
protected:
    void SetUp() override {
        WorksheetFixture::SetUp();
        qt_ = &forms::qt::installQtUi();
    }
    void TearDown() override {
        forms::setMessageBoxBackend(nullptr);
        WorksheetFixture::TearDown();
    }
    QTableView* grid() const { return qobject_cast<QTableView*>(qt_->widgetOf(*sheet, sheet->vaSpread1)); }
    forms::qt::QtUi* qt_ = nullptr;
};

}  // namespace

// Worksheet, a 公 row below row 1: 1015 in 時点修正 and Tab is said ("-999.9から999.9まで"); OK;
// BackSpace four times, 101.5 and Enter put 101.5 into that row's 時点修正. Row 1 keeps its
// 時点修正 101.5 and its ① 1254.0.
TEST_F(RefusedCell, TheCorrectionAfterTheMessageGoesIntoTheCellRefused) {
    auto& s = open();
    on_screen::settle();
    auto& g = s.vaSpread1;
    g.SetText(2, 1, "世田谷-1");
    g.SetText(18, 1, "鑑");
    g.SetText(22, 1, "1260");
    g.SetText(23, 1, "102");
    g.SetText(24, 1, "101.5");
    g.SetText(2, 2, "目黒-1");
    g.SetText(18, 2, "公");
    g.SetText(22, 2, "350000");
    g.SetText(23, 2, "100");
    g.SetText(24, 2, "100");
    s.KEISAN(24, 1);
    s.KEISAN(24, 2);
    on_screen::settle();
    ASSERT_EQ(at(25, 1), "1254.0");
    const std::string rowTwoBefore = at(25, 2);
    qt_->windowOf(s)->activateWindow();
    on_screen::settle();
    on_screen::User user;
    on_screen::RealBoxes boxes;
    QTableView* view = grid();
    ASSERT_NE(view, nullptr);
    user.clickOnCell(view, 1, 23);  // row 2, 時点修正
    ASSERT_EQ(g.ActiveCol(), 24);
    ASSERT_EQ(g.ActiveRow(), 2);
    user.type("1015");
    user.press(Qt::Key_Tab);
    ASSERT_EQ(boxes.prompts.size(), 1u);
    EXPECT_NE(boxes.prompts[0].find("-999.9から999.9まで"), std::string::npos) << boxes.prompts[0];
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    EXPECT_NE(editor, nullptr) << "the keys go to "
                               << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    if (editor) {
        EXPECT_EQ(editor->text(), QStringLiteral("1015"));
        EXPECT_TRUE(view->isAncestorOf(editor));
    }
    for (int i = 0; i < 4; ++i) user.press(Qt::Key_Backspace);
    user.type("101.5");
    user.press(Qt::Key_Return);
    EXPECT_EQ(boxes.prompts.size(), 1u);
    EXPECT_EQ(at(24, 2), "101.5");
    EXPECT_EQ(at(24, 1), "101.5");
    EXPECT_EQ(at(25, 1), "1254.0");
    EXPECT_NE(at(25, 2), "") << rowTwoBefore;
}
