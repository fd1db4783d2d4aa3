// The shared number box on the real widgets, in a page shown as a child window of the program's
// frame: a click on a spot that takes no focus (the page's surface, a caption) leaves the box being
// typed, so the next key typed goes on into it; a click on another field leaves the box and works
// out the page as Enter does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>

#include <string>

#include "cases/case_state.h"
#include "platform/forms/qt/qt_ui.h"
#include "sheets/SO_03.h"
#include "support_qt/user.h"
#include "survey/survey_fixture.h"

namespace {

class ClicksBesideABox : public survey_testing::SurveyFixture {
protected:
    void SetUp() override {
        SurveyFixture::SetUp();
        frame.setCentralWidget(mdi);
        frame.resize(1300, 740);
        frame.show();
        qt_ = &forms::qt::installQtUi(mdi);
        cases::resetCaseState();
        addLand(1, "住-1", 1);
    }
    void TearDown() override {
        forms::qt::installQtUi(nullptr);
        SurveyFixture::TearDown();
    }
    QLineEdit* box(const forms::Form& f, const forms::Control& c) const {
        return qobject_cast<QLineEdit*>(qt_->widgetOf(f, c));
    }
    // Clicks into a box and types a figure over what it holds.
    void typeInto(const forms::Form& f, const forms::Control& c, const char* figure) {
        QLineEdit* w = box(f, c);
        ASSERT_NE(w, nullptr);
        user.scrollIntoView(w);
        user.clickOn(w);
        ASSERT_EQ(QApplication::focusWidget(), w) << c.displayName();
        user.type(figure);
    }
    QMainWindow frame;
    QMdiArea* mdi = new QMdiArea;
    forms::qt::QtUi* qt_ = nullptr;
    on_screen::User user;
};

}  // namespace

// Page 1, slot ａ with a price of 600,000: 95 typed in 地域格差 and Tab gives the trial price Enter
// gives. 9, a click on the page's surface, 5 and Tab give it too (the box keeps the keys, its figure
// still being typed after the click); 95 and a click on 比準価格 give it as well.
TEST_F(ClicksBesideABox, AClickBesideTheBoxKeepsItsKeysAndAClickOnAFieldWorksItOut) {
    auto& p = open<SO_03>("SO_03");
    on_screen::settle();
    QWidget* window = qt_->windowOf(p);
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    on_screen::settle();
    forms::NumberBox& price = p.ImNumber1[5];
    forms::NumberBox& regional = p.ImNumber1[11];
    forms::NumberBox& trial = p.ImNumber1[12];
    typeInto(p, price, "600000");
    user.press(Qt::Key_Return);
    ASSERT_EQ(trial.text(), "600,000");

    typeInto(p, regional, "95");
    user.press(Qt::Key_Return);
    const std::string byEnter = trial.text();
    ASSERT_NE(byEnter, "600,000");
    auto putBack = [&] {
        typeInto(p, regional, "100");
        user.press(Qt::Key_Tab);
        ASSERT_EQ(trial.text(), "600,000");
    };

    putBack();
    typeInto(p, regional, "9");
    const auto beside = on_screen::backgroundPoint(window);
    ASSERT_TRUE(beside.has_value());
    user.clickAt(*beside);
    EXPECT_EQ(QApplication::focusWidget(), box(p, regional)) << "the keys stay in 地域格差";
    EXPECT_EQ(box(p, regional)->text(), QStringLiteral("9")) << "the figure is still being typed";
    user.type("5");
    EXPECT_EQ(box(p, regional)->text(), QStringLiteral("95"));
    user.press(Qt::Key_Tab);
    EXPECT_EQ(regional.value(), 95);
    EXPECT_EQ(trial.text(), byEnter);

    putBack();
    typeInto(p, regional, "95");
    user.scrollIntoView(box(p, p.ImNumber1[62]));
    user.clickOn(box(p, p.ImNumber1[62]));
    EXPECT_EQ(QApplication::focusWidget(), box(p, p.ImNumber1[62]));
    EXPECT_EQ(regional.value(), 95);
    EXPECT_EQ(trial.text(), byEnter);
    p.SSActiveToolBars1.run("ID_戻る");
}
