// Number boxes on the real widgets: a figure typed beyond what the box holds is never clamped or
// cut on the way in. Tab, Enter, a click elsewhere and a command wait: the user is told what the
// box holds, the typed text stays in it selected for correction and nothing is stored until it
// is put right; Escape gives it up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <string>

#include "store/ui/SO_02.h"
#include "support_qt/on_screen.h"

#include "land_registry_screen.h"

namespace {

using on_screen::settle;

class RegistryNumbers : public LandRegistryScreen {};

}  // namespace

// 発行年月日's month takes 1 to 12 (a month of a date): 13 typed and left by Tab, by a click on 利用者名 or by
// 標準地保存 stays in the box with the message each time, and the land is not saved with a month
// cut to 12; 7 typed over it goes in, Tab moves on and the save stores it.
TEST_F(RegistryNumbers, AMonthBeyondTwelveIsSaidAndKeptNeverClampedOrSaved) {
    SO_02& s = openLand();
    // The rest of the date is there: the save checks that the date exists.
    s.ImText1[6].setText("令和");
    s.ImNumber1[5].setValue(7);
    s.ImNumber1[7].setValue(1);
    auto* month = widget<QLineEdit>(s, s.ImNumber1[6]);
    auto* day = widget<QLineEdit>(s, s.ImNumber1[7]);
    auto* owner = widget<QLineEdit>(s, s.ImText1[3]);
    QWidget* save = toolButton(s, QStringLiteral("標準地保存"));
    ASSERT_TRUE(month && day && owner && save);
    const std::string said = "この欄に入力できるのは1から12までです。";
    auto heldInMonth = [&](const char* after) {
        EXPECT_EQ(boxes_->prompts.size(), 1u) << after;
        if (!boxes_->prompts.empty()) {
            EXPECT_EQ(boxes_->prompts.back(), said) << after;
        }
        boxes_->prompts.clear();
        EXPECT_EQ(month->text(), QStringLiteral("13")) << after;
        EXPECT_EQ(month->selectedText(), QStringLiteral("13")) << after << ": selected for correction";
        EXPECT_EQ(QApplication::focusWidget(), month) << after;
        EXPECT_TRUE(s.ImNumber1[6].hasFocus()) << after;
        EXPECT_EQ(s.ImNumber1[6].value(), 0) << after;
    };

    boxes_->prompts.clear();
    on_screen::clickAndType(month, "13");
    QTest::keyClick(month, Qt::Key_Tab);
    settle();
    heldInMonth("Tab");
    QTest::keyClick(month, Qt::Key_Return);
    settle();
    heldInMonth("Enter");
    QTest::mouseClick(owner, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    settle();
    heldInMonth("a click on 利用者名");
    QTest::mouseClick(save, Qt::LeftButton);
    settle();
    heldInMonth("標準地保存");
    EXPECT_FALSE(stored("住-1").found) << "nothing saved while the month waits";

    // Put right: taken, and Tab goes on to 日.
    QTest::keyClicks(month, "7");
    QTest::keyClick(month, Qt::Key_Tab);
    settle();
    EXPECT_TRUE(boxes_->prompts.empty());
    EXPECT_EQ(s.ImNumber1[6].value(), 7);
    EXPECT_EQ(QApplication::focusWidget(), day);
    QTest::mouseClick(save, Qt::LeftButton);
    settle();
    const store::LoadedPage land = stored("住-1");
    ASSERT_TRUE(land.found);
    EXPECT_DOUBLE_EQ(land.values.number({1, 6}), 7);
}

// Escape gives a typed figure up: the box shows what it held, and the focus moves on again. A
// figure with more decimals than the box keeps is said as well, never cut.
TEST_F(RegistryNumbers, EscapeGivesUpAFigureTheBoxCannotKeep) {
    SO_02& s = openLand();
    auto* area = widget<QLineEdit>(s, s.ImNumber1[1]);
    auto* owner = widget<QLineEdit>(s, s.ImText1[3]);
    ASSERT_TRUE(area && owner);
    on_screen::clickAndType(area, "165.5");
    QTest::keyClick(area, Qt::Key_Tab);
    settle();
    ASSERT_DOUBLE_EQ(s.ImNumber1[1].value(), 165.5);
    boxes_->prompts.clear();

    on_screen::clickAndType(area, "165.555");
    QTest::keyClick(area, Qt::Key_Tab);
    settle();
    ASSERT_EQ(boxes_->prompts.size(), 1u);
    EXPECT_EQ(boxes_->prompts[0], "この欄の小数点以下は2桁までです。");
    EXPECT_EQ(area->text(), QStringLiteral("165.555"));
    EXPECT_DOUBLE_EQ(s.ImNumber1[1].value(), 165.5);
    EXPECT_EQ(QApplication::focusWidget(), area);

    QTest::keyClick(area, Qt::Key_Escape);
    settle();
    EXPECT_EQ(area->text(), QStringLiteral("165.50"));
    EXPECT_DOUBLE_EQ(s.ImNumber1[1].value(), 165.5);
    QTest::mouseClick(owner, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), owner);
    EXPECT_EQ(boxes_->prompts.size(), 1u);
}
