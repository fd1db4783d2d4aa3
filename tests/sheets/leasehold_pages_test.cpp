// The leasehold pages of the general series (pages 7-14) through the headless forms: their choices
// and figures, their arithmetic on Enter, saving and loading again, and which lands they are offered
// for.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/common/file_settings.h"
#include "general_pages_fixture.h"
#include "platform/forms/message_box.h"
#include "sheets/SO_06.h"
#include "sheets/SO_09.h"
#include "sheets/SO_10.h"
#include "sheets/SO_15.h"
#include "sheets/leasehold_arithmetic.h"

using sheet_testing::GeneralPagesFixture;

namespace {

class LeaseholdPages : public GeneralPagesFixture {
protected:
    static void enter(forms::NumberBox& box, const std::string& text) {
        box.type(text);
        box.pressEnter();
    }
    // Leaves the page (saving its land) and opens it again from the main menu.
    template <class Page>
    Page& reopen(Page& p, const char* window) {
        p.SSActiveToolBars1.run("ID_戻る");
        return open<Page>(window);
    }
};

}  // namespace

// --- page 7 ---------------------------------------------------------------------------------------

TEST_F(LeaseholdPages, Page7KeepsExactlyTheChosenConditions) {
    addLand(1, "借-1");
    auto& p = open<sheets::SO_09>("SO_09");
    ASSERT_EQ(p.ImText1[0].text(), "借-1");
    for (auto& o : p.SSOption1) EXPECT_FALSE(o.value()) << o.index();
    EXPECT_EQ(p.ImNumber1[1].value(), 0);

    p.SSOption1[0].click();
    p.SSOption1[1].click();   // 賃借権 replaces 地上権, other frames untouched
    p.SSOption1[2].click();
    p.SSOption1[8].click();
    p.SSOption1[10].click();  // 不明 is a group of its own: 書面 stays on
    EXPECT_FALSE(p.SSOption1[0].value());
    EXPECT_TRUE(p.SSOption1[1].value());
    EXPECT_TRUE(p.SSOption1[8].value());
    EXPECT_TRUE(p.SSOption1[10].value());
    p.SSCheck1[0].click();
    p.SSCheck1[1].click();
    p.ImText1[1].type("3");

    auto& q = reopen(p, "SO_09");
    const std::vector<int> on = {1, 2, 8, 10};
    for (auto& o : q.SSOption1)
        EXPECT_EQ(o.value(), std::find(on.begin(), on.end(), o.index()) != on.end()) << o.index();
    EXPECT_TRUE(q.SSCheck1[0].checked());
    EXPECT_TRUE(q.SSCheck1[1].checked());
    EXPECT_EQ(q.ImText1[1].text(), "3");
    EXPECT_EQ(q.ImNumber1[1].value(), 0);   // 不明 with no rent survives the load

    // A rent typed, also 0, replaces 不明; an emptied box leaves it alone.
    q.ImNumber1[1].type("");
    EXPECT_TRUE(q.SSOption1[10].value());
    q.ImNumber1[1].type("0");
    EXPECT_FALSE(q.SSOption1[10].value());
    q.SSOption1[10].click();
    q.ImNumber1[1].type("1200");
    EXPECT_FALSE(q.SSOption1[10].value());
    auto& r = reopen(q, "SO_09");
    EXPECT_EQ(r.ImNumber1[1].value(), 1200);
    EXPECT_FALSE(r.SSOption1[10].value());
}

TEST_F(LeaseholdPages, Page7ClearAsksAndAStoredMinusOneLoadsAsOff) {
    addLand(1, "借-1");
    putHead("SO_09", "借-1");
    putRow("SO_09", "実数テーブル", "借-1", 2, 0, -1.0);
    putRow("SO_09", "実数テーブル", "借-1", 2, 3, 1.0);
    putRow("SO_09", "実数テーブル", "借-1", 3, 1, 1.0);
    auto& p = open<sheets::SO_09>("SO_09");
    EXPECT_FALSE(p.SSOption1[0].value());
    EXPECT_TRUE(p.SSOption1[3].value());
    EXPECT_TRUE(p.SSCheck1[1].checked());

    ui.answerMsgBox("画面をクリアしますか？", forms::vbCancel);
    p.CSCmdBtn1[0].click();
    EXPECT_TRUE(p.SSOption1[3].value());
    ui.answerMsgBox("画面をクリアしますか？", forms::vbOK);
    p.CSCmdBtn1[0].click();
    for (auto& o : p.SSOption1) EXPECT_FALSE(o.value());
    EXPECT_FALSE(p.SSCheck1[1].checked());
    EXPECT_EQ(p.ImText1[0].text(), "借-1");   // the header stays
}

TEST_F(LeaseholdPages, PageMenuOffersTheAppraisalPagesOnlyToLandsThatAskForThem) {
    addLand(1, "借-1", 1, 1);   // leasehold by appraisal
    addLand(2, "借-2", 1, 2);   // leasehold by survey report
    auto& p = open<sheets::SO_09>("SO_09");
    ASSERT_EQ(p.ImText1[0].text(), "借-1");
    EXPECT_FALSE(p.SSActiveToolBars1.toolEnabled("ID_7.【付表】借地権としての評価条件"));   // its own
    EXPECT_FALSE(p.SSActiveToolBars1.toolEnabled("ID_14.(調)鑑定評価によらなかった理由"));
    p.SSActiveToolBars1.run("ID_戻る");
    auto& g = open<sheets::SO_06>("SO_06");
    g.SSActiveToolBars1.run("ID_次の宅地");
    ASSERT_EQ(g.ImText1[0].text(), "借-2");
    EXPECT_FALSE(g.SSActiveToolBars1.toolEnabled("ID_7.【付表】借地権としての評価条件"));
}

// --- page 12 --------------------------------------------------------------------------------------

TEST_F(LeaseholdPages, Page12ShowsTheTrialPricesAndWorksOutTheRatio) {
    addLand(1, "借-1");
    putRow("SO_12", "実数テーブル", "借-1", 1, 24, 58000.0);   // only page 9 has a price
    putRow("SO_06", "実数テーブル", "借-1", 1, 1, 100000.0);   // page 4's standard price
    auto& p = open<sheets::SO_15>("SO_15");
    ASSERT_EQ(p.ImText1[0].text(), "借-1");
    EXPECT_EQ(p.ImNumber2[0].value(), 0);
    EXPECT_EQ(p.ImNumber2[1].value(), 58000);
    EXPECT_EQ(p.ImNumber2[2].value(), 0);
    EXPECT_EQ(p.ImNumber2[3].value(), 100000);
    EXPECT_EQ(p.Label2[1].caption(), "小１四");
    enter(p.ImNumber1[1], "61250");
    EXPECT_EQ(p.ImNumber1[2].value(), 61.3);
    EXPECT_EQ(p.activeControl(), &p.ImNumber1[1]);
    // Typed without Enter: the save works the ratio out first.
    p.ImNumber1[1].type("61660");
    auto& q = reopen(p, "SO_15");
    EXPECT_EQ(q.ImNumber1[1].value(), 61660);
    EXPECT_EQ(q.ImNumber1[2].value(), 61.7);
    EXPECT_EQ(countRows("SO_15", "実数テーブル", "借-1"), 2);   // the trial prices are not stored
}

TEST_F(LeaseholdPages, Page12KeepsATypedRatioUnderTheManualRule) {
    core::fileSettings().Set01Options[20] = 1;
    addLand(1, "借-1");
    putRow("SO_06", "実数テーブル", "借-1", 1, 1, 100000.0);
    auto& p = open<sheets::SO_15>("SO_15");
    EXPECT_EQ(p.Label2[1].caption(), "手入力");
    enter(p.ImNumber1[1], "61250");
    enter(p.ImNumber1[2], "58.5");
    EXPECT_EQ(p.ImNumber1[2].value(), 58.5);
    auto& q = reopen(p, "SO_15");
    EXPECT_EQ(q.ImNumber1[2].value(), 58.5);
}

TEST_F(LeaseholdPages, Page12LongReasonsWarnOverTheirLimit) {
    addLand(1, "借-1");
    auto& p = open<sheets::SO_15>("SO_15");
    std::string text;
    for (int i = 0; i < 1134; ++i) text += "あ";
    p.ImText1[1].type(text);
    EXPECT_FALSE(p.MsgPanel[0].visible());
    p.ImText1[1].type(text + "あ");
    EXPECT_TRUE(p.MsgPanel[0].visible());
    EXPECT_EQ(p.MsgPanel[0].caption(), "文字数がオーバーしています。");
}

// --- page 14 --------------------------------------------------------------------------------------

TEST_F(LeaseholdPages, Page14WorksOutTheLeaseholdPriceAndItsShareAtOnce) {
    core::fileSettings().Set01Options[82] = 1;
    addLand(1, "調-1", 1, 2);   // leasehold by survey report
    putRow("SO_06", "実数テーブル", "調-1", 1, 1, 250000.0);
    putRow("SO_08", "実数テーブル", "調-1", 1, 8, 240000.0);
    putRow("SO_08", "実数テーブル", "調-1", 1, 7, 300000.0);
    auto& p = open<sheets::SO_10>("SO_10");
    ASSERT_EQ(p.ImText1[0].text(), "調-1");
    EXPECT_EQ(p.ImNumber2[0].value(), 250000);
    EXPECT_EQ(p.Label2[1].caption(), "上３桁");
    EXPECT_FALSE(p.SSPanel2.visible());
    enter(p.ImNumber1[2], "60.0");
    EXPECT_EQ(p.ImNumber1[1].value(), 150000);
    EXPECT_TRUE(p.ImNumber1[1].locked());
    EXPECT_EQ(p.ImNumber2[3].value(), 50.0);   // the first Enter already shows the new share
    p.ImNumber1[2].type("40.0");   // left without Enter: the save works it out
    auto& q = reopen(p, "SO_10");
    EXPECT_EQ(q.ImNumber1[2].value(), 40.0);
    EXPECT_EQ(q.ImNumber1[1].value(), 100000);
    EXPECT_EQ(q.ImNumber2[3].value(), 33.33);
    // The page menu of a survey-report land offers no appraisal page.
    EXPECT_FALSE(q.SSActiveToolBars1.toolEnabled("ID_12.(鑑)試算価格の調整と標準価格の査定"));
    EXPECT_FALSE(q.SSActiveToolBars1.toolEnabled("ID_13.(鑑)鑑定評価額及び借地権割合決定"));
}

TEST_F(LeaseholdPages, Page14ManualPriceWithItsCandidateAndTheConditionsText) {
    core::fileSettings().Set01Options[84] = 1;
    addLand(1, "調-1", 1, 2);
    putRow("SO_06", "実数テーブル", "調-1", 1, 1, 123456.0);
    auto& p = open<sheets::SO_10>("SO_10");
    EXPECT_TRUE(p.SSPanel2.visible());
    EXPECT_EQ(p.Label2[1].caption(), "手入力");
    enter(p.ImNumber1[2], "60.0");
    EXPECT_FALSE(p.ImNumber1[1].locked());
    EXPECT_EQ(p.Label2[2].caption(), "74,100");
    enter(p.ImNumber1[1], "70000");
    EXPECT_EQ(p.ImNumber1[1].value(), 70000);

    p.ImText1[1].type("調査の経過");
    ui.answerMsgBox("評価条件を代入しても良いですか", forms::vbNo);
    p.SSActiveToolBars1.run("ID_評価条件代入");
    EXPECT_EQ(p.ImText1[1].text(), "調査の経過");
    ui.answerMsgBox("評価条件を代入しても良いですか", forms::vbYes);
    p.SSActiveToolBars1.run("ID_評価条件代入");
    EXPECT_EQ(p.ImText1[1].text(), sheets::BuildConditionsTemplate());
    auto& q = reopen(p, "SO_10");
    EXPECT_EQ(q.ImNumber1[1].value(), 70000);
    EXPECT_EQ(q.ImText1[1].text(), sheets::BuildConditionsTemplate());
}
