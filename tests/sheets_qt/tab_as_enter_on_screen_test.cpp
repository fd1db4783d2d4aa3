// A figure left by Tab, a click or a command is worked out as Enter works it out, on the real
// widgets (offscreen Qt, QTest keys and clicks): large-factory page 1 and golf page 2 show the
// slot's price for the rates typed, whichever way the user leaves the box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <map>
#include <string>

#include "../sheets/general_pages_fixture.h"
#include "cases/case_state.h"
#include "platform/forms/qt/qt_ui.h"
#include "support_qt/on_screen.h"
#include "sheets/SO_17.h"
#include "sheets/SO_33.h"
#include "sheets/golf_sheets.h"
#include "sheets/large_factory_sheets.h"

namespace {

enum class Leave { Enter, Tab, Click, Command };

class TabAsEnter : public sheet_testing::GeneralPagesFixture {
protected:
    void SetUp() override {
        GeneralPagesFixture::SetUp();
        sheets::RegisterLargeFactorySheets();
        sheets::RegisterGolfSheets();
        qt_ = &forms::qt::installQtUi();
        cases::resetCaseState();
        setPriceTime("令和", 7);
        addLand(1, "大-1", 4, 1);
        addLand(2, "ゴ-1", 6, 0);
    }
    static void settle() { on_screen::settle(); }
    QLineEdit* box(sheets::SheetPage& p, int i) const {
        return qobject_cast<QLineEdit*>(qt_->widgetOf(p, p.ImNumber1[i]));
    }
    // Types a figure into a box as a user does (a click selects what it holds) and leaves it.
    void typeAndLeave(sheets::SheetPage& p, int i, const char* figure, Leave how, int clickAfter) {
        QLineEdit* w = box(p, i);
        ASSERT_NE(w, nullptr) << i;
        qt_->windowOf(p)->activateWindow();
        on_screen::clickAndType(w, figure);
        ASSERT_TRUE(p.ImNumber1[i].hasFocus()) << i;
        switch (how) {
        case Leave::Enter: QTest::keyClick(w, Qt::Key_Return); break;
        case Leave::Tab: QTest::keyClick(w, Qt::Key_Tab); break;
        case Leave::Click: QTest::mouseClick(box(p, clickAfter), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4)); break;
        case Leave::Command:
            // The list pane shown or put away: a command that takes no focus from the box.
            p.SSActiveToolBars1.run(p.SSActiveToolBars1.tool("ID_一覧非表示").visible ? "ID_一覧非表示" : "ID_一覧表示");
            break;
        }
        settle();
    }
    std::map<int, double> figures(sheets::SheetPage& p, int first, int last) const {
        std::map<int, double> out;
        for (int i = first; i <= last; ++i)
            if (p.ImNumber1.exists(i)) out[i] = p.ImNumber1[i].value();
        return out;
    }

    forms::qt::QtUi* qt_ = nullptr;
};

}  // namespace

// Large-factory page 1, an adopted case at 100,000 円/㎡ in slot 1: its 地域格差 typed as 95 gives
// the trial price 105,000 (100,000 × 100/95 to three figures) whether the box is left by Enter, Tab,
// a click elsewhere or a command.
TEST_F(TabAsEnter, LargeFactoryPage1WorksOutTheRateLeftByTabAClickOrACommand) {
    putHead("SO_17", "大-1");
    putRow("SO_17", "文字テーブル", "大-1", 1, 1, std::string("工"));
    putRow("SO_17", "実数テーブル", "大-1", 1, 1, 1.0);
    putRow("SO_17", "実数テーブル", "大-1", 1, 5, 100000.0);
    auto& p = open<sheets::SO_17>("SO_17");
    settle();
    ASSERT_DOUBLE_EQ(p.ImNumber1[12].value(), 100000);
    for (Leave how : {Leave::Tab, Leave::Click, Leave::Command, Leave::Enter}) {
        SCOPED_TRACE(static_cast<int>(how));
        typeAndLeave(p, 11, "100", Leave::Enter, 0);
        ASSERT_DOUBLE_EQ(p.ImNumber1[12].value(), 100000);
        typeAndLeave(p, 11, "95", how, 23);
        EXPECT_DOUBLE_EQ(p.ImNumber1[12].value(), 105000);
        EXPECT_EQ(box(p, 12)->text(), "105,000");
        EXPECT_DOUBLE_EQ(p.ImNumber1[61].value(), 105000);  // 平均
    }
    p.SSActiveToolBars1.run("ID_戻る");
}

// Golf page 2: the same figures typed and left by Tab, by a click elsewhere or by a command give every
// box what Enter gives.
TEST_F(TabAsEnter, GolfPage2GivesWhatEnterGivesHoweverABoxIsLeft) {
    putHead("SO_33", "ゴ-1");
    putRow("SO_33", "実数テーブル", "ゴ-1", 1, 5, 50000.0);
    putRow("SO_33", "実数テーブル", "ゴ-1", 1, 36, 80000.0);
    auto& p = open<sheets::SO_33>("SO_33");
    settle();
    auto run = [&](Leave how) {
        typeAndLeave(p, 6, "98", how, 7);
        typeAndLeave(p, 7, "103.5", how, 6);
        typeAndLeave(p, 38, "104", how, 37);
        return figures(p, 1, 44);
    };
    const auto byEnter = run(Leave::Enter);
    EXPECT_NE(byEnter.at(11), 0);
    for (Leave how : {Leave::Tab, Leave::Click, Leave::Command}) {
        SCOPED_TRACE(static_cast<int>(how));
        typeAndLeave(p, 6, "100", Leave::Enter, 7);
        typeAndLeave(p, 7, "100", Leave::Enter, 6);
        typeAndLeave(p, 38, "100", Leave::Enter, 37);
        ASSERT_NE(p.ImNumber1[11].value(), byEnter.at(11));
        EXPECT_EQ(run(how), byEnter);
    }
    p.SSActiveToolBars1.run("ID_戻る");
}
