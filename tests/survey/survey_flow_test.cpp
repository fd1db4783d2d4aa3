// The survey sheets end to end on the headless backend, from the main menu's buttons: a file with
// lands of kinds 1-6, sheets partly filled and long texts still in the text table; each sheet opens
// on its first land, takes a picked line and a typed value, steps, calls up, copies, closes and
// shows every value again when it opens the next time.
#include <gtest/gtest.h>

#include "app/SO_MENU1.h"
#include "core/base/general.h"
#include "platform/forms/message_box.h"
#include "store/ui/SO_TAKU.h"
#include "survey_fixture.h"

using survey_testing::SurveyFixture;

namespace {

class SurveyFlow : public SurveyFixture {};

// The menu button of each sheet: category button, panel and index (codes 114, 115, 116, 215, 308).
struct MenuButton {
    int category;
    const char* panel;
    int index;
};
const MenuButton kButtons[5] = {{1, "SSCommand2", 14}, {1, "SSCommand2", 15}, {1, "SSCommand2", 16},
                                {2, "SSCommand3", 15}, {3, "SSCommand4", 8}};

}  // namespace

TEST_F(SurveyFlow, EverySheetOpensFromTheMenuAndKeepsWhatWasDoneOnIt) {
    addLandsOfEveryKind();
    for (int kind = 1; kind <= 5; ++kind) {
        const auto& spec = survey::surveySpec(kind);
        const std::string first = "K" + std::to_string(kind) + "-1", second = "K" + std::to_string(kind) + "-2";
        const int bigText = spec.memoFallback.empty() ? spec.memoTexts[1] : spec.memoFallback[0];
        // Partly filled: a road width, a unit, and (where the sheet reads them) a long text still in
        // the text table.
        putHead(spec.formName, first);
        putRow(spec.formName, "実数テーブル", first, 1, 2, 6.5);
        putRow(spec.formName, "実数テーブル", first, 2, 1, 2.0);
        if (!spec.memoFallback.empty()) putRow(spec.formName, "文字テーブル", first, 1, bigText, "旧い長文");
    }
    auto& menu = ui.load<SO_MENU1>();
    menu.Show();
    for (int kind = 1; kind <= 5; ++kind) {
        const auto& spec = survey::surveySpec(kind);
        SCOPED_TRACE(spec.formName);
        const std::string first = "K" + std::to_string(kind) + "-1", second = "K" + std::to_string(kind) + "-2";
        const MenuButton& b = kButtons[kind - 1];
        auto openFromMenu = [&]() -> survey::SurveySheet& {
            menu.SSCommandMenu[b.category].click();
            auto* button = dynamic_cast<forms::Button*>(menu.find(b.panel, b.index));
            EXPECT_TRUE(button && button->enabled());
            button->click();
            auto* sheet = dynamic_cast<survey::SurveySheet*>(KELMAR::FindLoadedForm(spec.formName));
            EXPECT_NE(sheet, nullptr);
            sheet->activate();
            return *sheet;
        };
        auto& s = openFromMenu();
        EXPECT_FALSE(menu.isVisible());
        ASSERT_EQ(s.ImText1[0].text(), first);
        EXPECT_EQ(s.ImNumber1[2].value(), 6.5);
        EXPECT_EQ(s.Combo1[0].ListIndex(), 2);
        if (!spec.memoFallback.empty()) EXPECT_EQ(s.ImText1[spec.memoFallback[0]].text(), "旧い長文");

        // Enter from the road width walks on; a picked line fills the route name.
        s.ImNumber1[2].focus();
        s.ImNumber1[2].pressEnter();
        EXPECT_NE(s.activeControl(), &s.ImNumber1[2]);
        s.ImText1[7].focus();
        s.pr_fmListBox_ListEnter("本町通り  ");
        EXPECT_EQ(s.ImText1[7].text(), "本町通り");

        // Step to the second land and back, call up the second, copy it onto the first.
        s.SSActiveToolBars1.run("ID_次の宅地");
        EXPECT_EQ(s.ImText1[0].text(), second);
        s.ImText1[5].setText("有");
        s.SSActiveToolBars1.run("ID_前の宅地");
        EXPECT_EQ(s.ImText1[7].text(), "本町通り");
        ui.onModal("SO_TAKU", [](forms::Form& f) { static_cast<SO_TAKU&>(f).PickRow(2, 2); });
        s.SSActiveToolBars1.run("ID_呼出");
        EXPECT_EQ(s.ImText1[0].text(), second);
        EXPECT_EQ(s.ImText1[5].text(), "有");
        ui.onModal("SO_TAKU", [](forms::Form& f) { static_cast<SO_TAKU&>(f).PickRow(2, 1); });
        ui.answerMsgBox("へ複写します。", forms::vbOK);
        s.SSActiveToolBars1.run("ID_別の標準宅地調書へ引用");
        EXPECT_EQ(s.ImText1[0].text(), first);
        EXPECT_EQ(s.ImText1[5].text(), "有");
        EXPECT_EQ(s.ImText1[7].text(), "");   // the second land had no route name: the copy replaced it

        s.ImText1[7].setText("駅前通り");
        s.SSActiveToolBars1.run("ID_戻る");
        EXPECT_FALSE(s.isLoaded());
        EXPECT_TRUE(menu.isVisible());

        auto& again = openFromMenu();
        ASSERT_EQ(again.ImText1[0].text(), first);
        EXPECT_EQ(again.ImText1[5].text(), "有");
        EXPECT_EQ(again.ImText1[7].text(), "駅前通り");
        EXPECT_EQ(again.ImNumber1[2].value(), 0);   // the copy brought the second land's empty width
        again.SSActiveToolBars1.run("ID_戻る");
        EXPECT_TRUE(ui.pending().empty());
    }
    menu.Unload();
}
