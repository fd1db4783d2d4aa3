// The on-screen user the entry tests type as: keys reach what holds the focus, a click lands on
// what stands at its point, and a real message box is answered with the button asked for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QWidget>

#include "support_qt/user.h"

TEST(UserAtTheKeyboard, KeysFollowTheFocusClicksLandWhereTheyFallBoxesAreAnswered) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    window.resize(300, 120);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    on_screen::User user;

    user.clickOn(first);
    ASSERT_EQ(QApplication::focusWidget(), first);
    user.type("12");
    user.press(Qt::Key_Tab);
    user.type("3４");
    EXPECT_EQ(first->text(), QStringLiteral("12"));
    EXPECT_EQ(second->text(), QStringLiteral("3４"));

    user.clickOn(first);
    EXPECT_EQ(QApplication::focusWidget(), first);
    user.paste(QStringLiteral("貼"));
    EXPECT_EQ(first->text(), QStringLiteral("12貼"));

    on_screen::RealBoxes boxes;
    boxes.answer({QStringLiteral("No")});
    const auto pressed = QMessageBox::question(&window, QStringLiteral("題"), QStringLiteral("よろしいですか？"),
                                               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    EXPECT_EQ(pressed, QMessageBox::No);
    ASSERT_EQ(boxes.prompts.size(), 1u);
    EXPECT_EQ(boxes.prompts.front(), "よろしいですか？");
}
