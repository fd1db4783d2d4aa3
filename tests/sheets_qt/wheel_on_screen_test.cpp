// The wheel on 標準宅地調書(住宅地) shown on the real widgets: turned with the pointer resting on
// the unit drop-down of 最寄駅 直線約, which the user never clicked, it scrolls the sheet and turns
// nothing; what the sheet stores as it is left keeps 「m」.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include "platform/forms/qt/qt_ui.h"
#include "sheets/survey/survey_sheet.h"
#include "support_qt/user.h"
#include "survey/survey_fixture.h"

namespace {

class SurveySheetWheel : public survey_testing::SurveyFixture {
protected:
    void SetUp() override {
        SurveyFixture::SetUp();
        qt_ = &forms::qt::installQtUi();
        addLand(1, "住-1", 1);
    }
    forms::qt::QtUi* qt_ = nullptr;
};

QScrollBar* sheetBar(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p)) return area->verticalScrollBar();
    return nullptr;
}

TEST_F(SurveySheetWheel, TheWheelOverTheStationsUnitScrollsTheSheetAndKeepsItsUnit) {
    auto& s = openSheet(1);
    on_screen::settle();
    forms::ComboBox& unit = s.Combo1[3];  // 最寄駅 直線約: m, km, 近接, 接面
    ASSERT_EQ(unit.List(0), "m");
    ASSERT_EQ(unit.ListIndex(), 0);
    auto* box = qobject_cast<QComboBox*>(qt_->widgetOf(s, unit));
    auto* distance = qobject_cast<QLineEdit*>(qt_->widgetOf(s, s.ImNumber1[14]));
    ASSERT_TRUE(box && distance);
    on_screen::User user;
    // The distance typed, the pointer then resting on the unit beside it.
    user.scrollIntoView(distance);
    user.clickOn(distance);
    user.type("350");
    QScrollBar* bar = sheetBar(box);
    ASSERT_NE(bar, nullptr);
    bar->setValue(bar->minimum() + (bar->maximum() - bar->minimum()) / 4);
    user.scrollIntoView(box);
    const int was = bar->value();
    user.wheelAt(box->mapToGlobal(box->rect().center()), 3);
    EXPECT_EQ(unit.ListIndex(), 0) << "the wheel turned the unit to " << unit.text();
    EXPECT_GT(bar->value(), was) << "the sheet did not scroll";
    EXPECT_EQ(QApplication::focusWidget(), distance) << "the wheel took the keys from the distance being typed";
    user.press(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(s.ImNumber1[14].value(), 350);
    s.SSActiveToolBars1.run("ID_戻る");
    EXPECT_DOUBLE_EQ(stored(1, "実数テーブル", "住-1", 2, 7)->toDouble(), 0) << "SO_H1 実数 (2,7): the unit stored";
}

}  // namespace
