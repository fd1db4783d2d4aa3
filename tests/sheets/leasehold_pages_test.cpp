// The leasehold pages of the general series (pages 7-14) through the headless forms: their choices
// and figures, their arithmetic on Enter, saving and loading again, and which lands they are offered
// for.
#include <gtest/gtest.h>

#include <algorithm>

#include "caselist/ui/KAN_JireiSelect.h"
#include "support/select_script.h"
#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "general_pages_fixture.h"
#include "platform/forms/message_box.h"
#include "sheets/SO_06.h"
#include "sheets/SO_09.h"
#include "sheets/SO_10.h"
#include "sheets/SO_11.h"
#include "sheets/SO_13.h"
#include "sheets/SO_14.h"
#include "sheets/SO_15.h"
#include "sheets/SO_16.h"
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

// Enter on page 7 moves on as Tab does, down the page; its list filter follows settings slot 78.
TEST_F(LeaseholdPages, Page7EnterMovesDownThePageAndTheFilterFollowsSlot78) {
    addLand(1, "借-1");
    core::fileSettings().Set01Options[78] = 1;
    auto& p = open<sheets::SO_09>("SO_09");
    EXPECT_EQ(core::openFile().ListLeaseholdFilter, 2);
    p.ImText1[1].focus();
    p.ImText1[1].type("3");
    p.ImText1[1].pressEnter();
    EXPECT_TRUE(p.SSOption1[4].hasFocus());
    EXPECT_EQ(p.ImText1[1].text(), "3");
    p.ImNumber1[1].focus();
    p.ImNumber1[1].type("1200");
    p.ImNumber1[1].pressEnter();
    EXPECT_TRUE(p.SSOption1[8].hasFocus());  // 不明 is no tab stop
    p.SSActiveToolBars1.run("ID_戻る");
    core::fileSettings().Set01Options[78] = 0;
    open<sheets::SO_09>("SO_09");
    EXPECT_EQ(core::openFile().ListLeaseholdFilter, 0);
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

TEST_F(LeaseholdPages, Page12ReasonsHoldTheirShiftJisBytes) {
    addLand(1, "借-1");
    auto& p = open<sheets::SO_15>("SO_15");
    std::string text;
    for (int i = 0; i < 1134; ++i) text += "あ";
    p.ImText1[1].type(text);
    EXPECT_FALSE(p.MsgPanel[0].visible());
    ui.answerMsgBox("この欄に入力できるのは全角1134文字（半角2268文字）までです。", forms::vbOK);
    EXPECT_FALSE(p.ImText1[1].type(text + "あ"));  // 2,270 bytes: refused whole, said once
    EXPECT_EQ(p.ImText1[1].text(), text);
    EXPECT_FALSE(p.MsgPanel[0].visible());
}

// The long texts of pages 8 to 14 take what their print holds, counted in Shift-JIS bytes (a
// full-width character two), so the box refuses what its overflow warning would flag.
TEST_F(LeaseholdPages, LongTextsCountShiftJisBytes) {
    addLand(1, "借-1");
    addLand(2, "調-1", 1, 2);  // page 14 serves the leaseholds by survey report
    struct Case {
        const char* window;
        int box;
        std::size_t bytes;
    } cases[] = {{"SO_11", 10, 504}, {"SO_14", 1, 1512}, {"SO_14", 2, 1008}, {"SO_15", 1, 2268},
                 {"SO_15", 2, 240},  {"SO_16", 6, 2268}, {"SO_16", 7, 288},  {"SO_10", 1, 8820}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " ImText1(" + std::to_string(c.box) + ")");
        forms::Form* page = nullptr;
        if (std::string(c.window) == "SO_11") page = &open<sheets::SO_11>("SO_11");
        else if (std::string(c.window) == "SO_14") page = &open<sheets::SO_14>("SO_14");
        else if (std::string(c.window) == "SO_15") page = &open<sheets::SO_15>("SO_15");
        else if (std::string(c.window) == "SO_16") page = &open<sheets::SO_16>("SO_16");
        else page = &open<sheets::SO_10>("SO_10");
        auto* box = dynamic_cast<forms::TextBox*>(page->find("ImText1", c.box));
        ASSERT_NE(box, nullptr);
        std::string wide;
        for (std::size_t i = 0; i <= c.bytes / 2; ++i) wide += "あ";
        box->setText("");
        ui.answerMsgBox("この欄に入力できるのは全角" + std::to_string(c.bytes / 2) + "文字", forms::vbOK);
        EXPECT_FALSE(box->type(wide));  // one character too many: refused whole
        EXPECT_EQ(box->text(), "");
        EXPECT_TRUE(box->type(wide.substr(0, c.bytes / 2 * 3)));
        EXPECT_EQ(box->text().size(), c.bytes / 2 * 3);
        box->setText("");
        page->Unload();
    }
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

// --- page 10 --------------------------------------------------------------------------------------

TEST_F(LeaseholdPages, Page10WorksOutTheRentDifferencePrice) {
    addLand(1, "借-1");
    auto& p = open<sheets::SO_13>("SO_13");
    ASSERT_EQ(p.ImText1[0].text(), "借-1");
    enter(p.ImNumber1[1], "50000");
    enter(p.ImNumber1[2], "4.0");
    EXPECT_EQ(p.activeControl(), &p.ImNumber1[4]);   // c is skipped
    EXPECT_EQ(p.ImNumber1[3].value(), 2000);
    enter(p.ImNumber1[4], "300");
    EXPECT_EQ(p.ImNumber1[5].value(), 2300);
    enter(p.ImNumber1[6], "800");
    EXPECT_EQ(p.ImNumber1[7].value(), 1500);
    enter(p.ImNumber1[9], "1400");
    enter(p.ImNumber1[10], "5.0");
    enter(p.ImNumber1[11], "1.5");
    EXPECT_EQ(p.ImNumber1[12].value(), 3.5);
    EXPECT_EQ(p.ImNumber1[13].value(), 40000);
    auto& q = reopen(p, "SO_13");
    EXPECT_EQ(q.ImNumber1[13].value(), 40000);
    EXPECT_EQ(q.ImNumber1[7].value(), 1500);
}

// A paid rent above the normal rent gives a rent difference below 0, and the adjusted amount the
// appraiser types from it may be too: typed −1,400 is taken, and capitalised at 5.0 − 1.5 it gives
// −1,400 ÷ 3.5 % = −40,000, shown and stored as worked out.
TEST_F(LeaseholdPages, Page10TakesAnAdjustedAmountBelowZeroAndItsPriceFollows) {
    addLand(1, "借-1");
    auto& p = open<sheets::SO_13>("SO_13");
    enter(p.ImNumber1[1], "50000");
    enter(p.ImNumber1[2], "4.0");
    enter(p.ImNumber1[4], "300");
    enter(p.ImNumber1[6], "3000");
    EXPECT_EQ(p.ImNumber1[7].value(), -700);
    enter(p.ImNumber1[9], "-1400");
    EXPECT_EQ(p.ImNumber1[9].value(), -1400);
    enter(p.ImNumber1[10], "5.0");
    enter(p.ImNumber1[11], "1.5");
    EXPECT_EQ(p.ImNumber1[13].value(), -40000);
    EXPECT_TRUE(ui.pending().empty());
    auto& q = reopen(p, "SO_13");
    EXPECT_EQ(q.ImNumber1[9].value(), -1400);
    EXPECT_EQ(q.ImNumber1[13].value(), -40000);
}

TEST_F(LeaseholdPages, Page10FetchesPage4sStandardPriceForEveryLandAtOnce) {
    addLand(1, "借-1");
    addLand(2, "借-2");
    addLand(3, "借-3");
    putRow("SO_06", "実数テーブル", "借-2", 1, 1, 60000.0);
    putHead("SO_06", "借-2");
    putHead("SO_13", "借-3");
    putRow("SO_13", "実数テーブル", "借-3", 1, 1, 12345.0);   // no page-4 price: left alone
    putHead("SO_13", "借-2");
    putRow("SO_13", "実数テーブル", "借-2", 1, 2, 4.0);
    auto& p = open<sheets::SO_13>("SO_13");
    enter(p.ImNumber1[1], "1000");
    ui.answerMsgBox("全標準地の標準価格を取得しても良いですか？", forms::vbCancel);
    p.SSActiveToolBars1.run("ID_標準価格取得");
    EXPECT_EQ(countRows("SO_13", "実数テーブル", "借-2"), 1);
    ui.answerMsgBox("全標準地の標準価格を取得しても良いですか？", forms::vbOK);
    ui.answerMsgBox("処理は終了しました。", forms::vbOK);
    p.SSActiveToolBars1.run("ID_標準価格取得");
    EXPECT_EQ(p.ImText1[0].text(), "借-1");   // the land shown before, as stored
    EXPECT_EQ(p.ImNumber1[1].value(), 1000);
    EXPECT_FALSE(p.CSMeter1.visible());
    p.OpenListRow(2);
    EXPECT_EQ(p.ImNumber1[1].value(), 60000);
    EXPECT_EQ(p.ImNumber1[3].value(), 2400);
    p.OpenListRow(3);
    EXPECT_EQ(p.ImNumber1[1].value(), 12345);
}

// --- page 11 --------------------------------------------------------------------------------------

TEST_F(LeaseholdPages, Page11KeepsItsTwoTextsAndFlagsLongOnes) {
    addLand(1, "借-1");
    auto& p = open<sheets::SO_14>("SO_14");
    ASSERT_EQ(p.ImText1[0].text(), "借-1");
    EXPECT_EQ(p.ImText1[1].text(), "");
    std::string reasons;
    for (int i = 0; i < 504; ++i) reasons += "あ";
    p.ImText1[2].type(reasons);
    EXPECT_FALSE(p.MsgPanel[1].visible());
    ui.answerMsgBox("この欄に入力できるのは全角504文字（半角1008文字）までです。", forms::vbOK);
    EXPECT_FALSE(p.ImText1[2].type(reasons + "い"));  // 1,010 bytes: refused whole
    EXPECT_EQ(p.ImText1[2].text(), reasons);
    EXPECT_FALSE(p.MsgPanel[1].visible());
    p.ImText1[1].setSelection(0, 0);
    p.ImText1[1].setFocus();
    p.SSActiveToolBars1.run("ID_借地権標準価格計算式");
    EXPECT_NE(p.ImText1[1].text().find("＄Ｈ円／㎡　×　　＄Ｗ％　　＝　　＄Ｙ円／㎡"), std::string::npos);
    auto& q = reopen(p, "SO_14");
    EXPECT_EQ(q.ImText1[2].text(), reasons);
    EXPECT_NE(q.ImText1[1].text().find("＄Ｙ円／㎡"), std::string::npos);
    EXPECT_EQ(countRows("SO_14", "実数テーブル", "借-1"), 0);
}

TEST_F(LeaseholdPages, Page11OffersEveryPriceSymbolOfItsToolBarInThePriceText) {
    addLand(1, "借-1");
    auto& p = open<sheets::SO_14>("SO_14");
    const std::string valueFormula =
        "\r\n　　　　　　標準価格　　　　　　個性率　　　　　鑑定評価額（単価）"
        "\r\n　　　　　　＄Ｈ円／㎡　×　　＄Ｒ％　　＝　　＄Ｋ円／㎡"
        "\r\n　　　　　　単　　価　　　　　　地　積　　　　　鑑定評価額（総額）"
        "\r\n　　　　　　＄Ｋ円／㎡　×　　＄Ｍ㎡　　≒　＄Ｚ円\r\n";
    const struct {
        const char* tool;
        std::string inserted;
    } symbols[] = {
        {"ID_円／㎡", "円／㎡"},
        {"ID_標準価格", "＄Ｈ"},
        {"ID_借地権割合", "＄Ｗ"},
        {"ID_借地権標準価格", "＄Ｙ"},
        {"ID_借地権標準価格計算式",
         "\r\n　　　　　　標準価格　　　　　借地権割合　　　借地権の標準価格"
         "\r\n　　　　　　＄Ｈ円／㎡　×　　＄Ｗ％　　＝　　＄Ｙ円／㎡\r\n"},
        {"ID_比準価格", "＄Ｊ"},
        {"ID_土地残余法", "＄Ｔ"},
        {"ID_賃料差額", "＄Ｃ"},
        {"ID_鑑定評価額", "＄Ｎ"},
        {"ID_個性率", "＄Ｒ"},
        {"ID_㎡鑑定評価額", "＄Ｋ"},
        {"ID_地積", "＄Ｍ"},
        {"ID_借地権評価額（総額）", "＄Ｚ"},
        {"ID_借地権評価額計算式", valueFormula},
        {"ID_個性率内訳", "＄個性率内訳"},
    };
    const auto& menu = p.SSActiveToolBars1.tool("ID_価格記号挿入").children;
    for (const auto& s : symbols) {
        EXPECT_NE(std::find(menu.begin(), menu.end(), s.tool), menu.end()) << s.tool;
        p.ImText1[1].setFocus();
        p.ImText1[1].setText("前後");
        p.ImText1[1].setSelection(1, 0);
        p.SSActiveToolBars1.run(s.tool);
        EXPECT_EQ(p.ImText1[1].text(), "前" + s.inserted + "後") << s.tool;
    }
    // The reasons text takes no symbol.
    p.ImText1[2].setText("");
    p.ImText1[2].setFocus();
    p.SSActiveToolBars1.run("ID_比準価格");
    EXPECT_EQ(p.ImText1[2].text(), "");
}

// --- page 13 --------------------------------------------------------------------------------------

TEST_F(LeaseholdPages, Page13GradesTheLeaseholdAndWorksOutItsTotalAndRatio) {
    auto& o = core::fileSettings().Set01Options;
    o[11] = 1;   // 積小
    o[25] = 1;   // 千切捨
    o[21] = 1;   // totals to three figures
    addLand(1, "借-1");
    putRow("SO_02", "実数テーブル", "借-1", 1, 1, 165.29);        // 地積
    putRow("SO_15", "実数テーブル", "借-1", 1, 1, 123456.0);      // page 12's leasehold standard price
    putRow("SO_08", "実数テーブル", "借-1", 1, 8, 200000.0);      // page 6: value per ㎡
    putRow("SO_08", "実数テーブル", "借-1", 1, 7, 33100000.0);    // page 6: total
    auto& p = open<sheets::SO_16>("SO_16");
    ASSERT_EQ(p.ImText1[0].text(), "借-1");
    EXPECT_EQ(p.Label2[0].caption(), "積小");
    EXPECT_EQ(p.Label2[2].caption(), "千切捨");
    EXPECT_EQ(p.Label2[1].caption(), "小１四");
    EXPECT_EQ(p.ImNumber2[3].value(), 123456);
    EXPECT_EQ(p.ImNumber1[7].value(), 123000);   // rate 100
    p.ImText1[9].setText("街路");
    enter(p.ImNumber1[1], "2.0");
    EXPECT_EQ(p.activeControl(), &p.ImText1[10]);   // on to the next line's group
    p.ImText1[10].setText("環境");
    enter(p.ImNumber1[2], "-3.0");
    EXPECT_EQ(p.ImNumber1[6].value(), 98.9);
    EXPECT_EQ(p.ImNumber1[16].value(), -1.1);
    EXPECT_EQ(p.ImNumber1[7].value(), 122000);
    EXPECT_EQ(p.ImNumber2[7].value(), 20200000);
    EXPECT_EQ(p.ImNumber2[8].value(), 61.03);
    EXPECT_EQ(p.ImNumber1[8].value(), 61.0);

    // Letters in a group box are dropped; 内訳クリア asked and declined changes nothing.
    ui.answerMsgBox("個性率の内容を、全クリアしても良いですか？", forms::vbNo);
    p.cmdClear.click();
    EXPECT_EQ(p.ImNumber1[6].value(), 98.9);
    ui.answerMsgBox("標準的を代入しますか", forms::vbYes);
    p.CSCmdBtn1[4].click();
    EXPECT_EQ(p.ImText1[15].text(), "　　　　　　　　　　標準的");

    auto& q = reopen(p, "SO_16");
    EXPECT_EQ(q.ImText1[9].text(), "街路");
    EXPECT_EQ(q.ImNumber1[7].value(), 122000);
    EXPECT_EQ(q.ImNumber1[8].value(), 61.0);
    EXPECT_EQ(q.ImNumber2[7].value(), 20200000);
    EXPECT_EQ(q.ImText1[15].text(), "　　　　　　　　　　標準的");

    ui.answerMsgBox("個性率の内容を、全クリアしても良いですか？", forms::vbYes);
    q.cmdClear.click();
    EXPECT_EQ(q.ImNumber1[6].value(), 100.0);
    EXPECT_EQ(q.ImNumber1[7].value(), 123000);
    EXPECT_EQ(q.ImText1[15].text(), "　　　　　　　　　　標準的");   // left alone
}

// A ratio the ±999.9 box cannot hold stands at 0 and the note beside it says why, on page 12 (310,000
// over 300: 103,333.3 %) and on page 13 (123,000 over 100); a ratio the box holds takes the note away.
TEST_F(LeaseholdPages, PagesTwelveAndThirteenSayWhenTheRatioIsBeyondTheBox) {
    core::fileSettings().Set01Options[25] = 1;   // 千切捨
    addLand(1, "借-1");
    putRow("SO_06", "実数テーブル", "借-1", 1, 1, 300.0);
    putRow("SO_15", "実数テーブル", "借-1", 1, 1, 123456.0);
    putRow("SO_08", "実数テーブル", "借-1", 1, 8, 100.0);
    auto& p = open<sheets::SO_15>("SO_15");
    enter(p.ImNumber1[1], "310000");
    EXPECT_EQ(p.ImNumber1[2].value(), 0);
    EXPECT_TRUE(p.RatioNote.visible());
    EXPECT_EQ(p.RatioNote.caption(), "※借地権割合が999.9％を超えるため算出できません。");
    enter(p.ImNumber1[1], "2999");   // 999.666… → 999.7
    EXPECT_EQ(p.ImNumber1[2].value(), 999.7);
    EXPECT_FALSE(p.RatioNote.visible());
    enter(p.ImNumber1[1], "123456");
    p.SSActiveToolBars1.run("ID_戻る");

    auto& q = open<sheets::SO_16>("SO_16");
    EXPECT_EQ(q.ImNumber1[7].value(), 123000);
    EXPECT_EQ(q.ImNumber1[8].value(), 0);
    EXPECT_TRUE(q.RatioNote.visible());
    dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_08"))
        .execute("UPDATE 実数テーブル SET 値 = 200000 WHERE 標準地番号 = '借-1' AND 値番号 = 8");
    auto& r = reopen(q, "SO_16");
    EXPECT_EQ(r.ImNumber1[8].value(), 61.5);
    EXPECT_FALSE(r.RatioNote.visible());
}

TEST_F(LeaseholdPages, Page13KeepsTypedFiguresUnderTheManualRules) {
    auto& o = core::fileSettings().Set01Options;
    o[26] = 1;   // value per ㎡ by hand
    o[20] = 1;   // ratio by hand
    addLand(1, "借-1");
    putRow("SO_15", "実数テーブル", "借-1", 1, 1, 123456.0);
    auto& p = open<sheets::SO_16>("SO_16");
    EXPECT_EQ(p.Label2[2].caption(), "手入力");
    EXPECT_EQ(p.Label2[1].caption(), "手入力");
    enter(p.ImNumber1[7], "118000");
    enter(p.ImNumber1[8], "58.5");
    EXPECT_EQ(p.ImNumber1[7].value(), 118000);
    EXPECT_EQ(p.ImNumber1[8].value(), 58.5);
    EXPECT_EQ(p.ImNumber2[7].value(), 0);   // no area
    auto& q = reopen(p, "SO_16");
    EXPECT_EQ(q.ImNumber1[7].value(), 118000);
    EXPECT_EQ(q.ImNumber1[8].value(), 58.5);
}

// 画地 lines typed on page 13 chain their factors (100 + x) / 100 and show the chained factor less
// 100: a line of −100 gives a 画地 total of −100 and the rate 0, so no value and no ratio; a further
// line of −10 keeps the product 0. Left and opened again, the page shows the same.
TEST_F(LeaseholdPages, Page13KeepsALotProductOfZero) {
    auto& o = core::fileSettings().Set01Options;
    o[24] = 1;   // 上３桁
    addLand(1, "借-1");
    putRow("SO_02", "実数テーブル", "借-1", 1, 1, 100.0);
    putRow("SO_15", "実数テーブル", "借-1", 1, 1, 123456.0);
    putRow("SO_08", "実数テーブル", "借-1", 1, 8, 200000.0);
    putRow("SO_08", "実数テーブル", "借-1", 1, 7, 20000000.0);
    auto& p = open<sheets::SO_16>("SO_16");
    p.ImText1[9].setText("画地");
    enter(p.ImNumber1[1], "-100");
    EXPECT_EQ(p.ImNumber1[13].value(), -100);
    EXPECT_EQ(p.ImNumber1[6].value(), 0);
    EXPECT_EQ(p.ImNumber1[16].value(), -100);
    EXPECT_EQ(p.ImNumber1[7].value(), 0);
    p.ImText1[10].setText("画地");
    enter(p.ImNumber1[2], "-10");
    EXPECT_EQ(p.ImNumber1[13].value(), -100);
    EXPECT_EQ(p.ImNumber1[6].value(), 0);
    EXPECT_EQ(p.ImNumber1[7].value(), 0);
    EXPECT_EQ(p.ImNumber2[7].value(), 0);
    EXPECT_EQ(p.ImNumber1[8].value(), 0);
    auto& q = reopen(p, "SO_16");
    EXPECT_EQ(q.ImNumber1[13].value(), -100);
    EXPECT_EQ(q.ImNumber1[6].value(), 0);
    EXPECT_EQ(q.ImNumber1[7].value(), 0);
}

// --- page 8 ---------------------------------------------------------------------------------------

namespace {

class LeaseholdComparison : public LeaseholdPages {
protected:
    std::string caseDb() const { return folder() + "/SO_T01.MDB"; }
    void addLeaseholdCase(const std::string& name, double number, double landClass, double price, double circumstances,
                          double time, double individual, double lease, double estimated) {
        if (!std::filesystem::exists(caseDb())) Sou_jirei::CreateT01Database(caseDb());
        dao::Database db = dao::Database::open(caseDb());
        db.execute(
            "INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 所在, 取引年号, 取引年, 取引月, 借地取引価格, 借地事情補正, "
            "借地時点修正, 借地個別条件, 借地借地条件, 借地推定価格) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
            {name, number, landClass, std::string("東京都世田谷区"), std::string("令和"), 6.0, 10.0, price, circumstances,
             time, individual, lease, estimated});
        db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,?,?,?)",
                   {name, number, std::string("SO_T01_1"), 59.0, std::string("世田谷")});
    }
    void adopt(sheets::SO_11& page, std::vector<int> rows) {
        testsupport::adoptRows(ui, rows);
        page.CSCmdBtn2[5].click();
    }
};

}  // namespace

TEST_F(LeaseholdComparison, Page8AdoptsLeaseholdCasesAndWorksOutTheirTrialPrices) {
    core::fileSettings().Set01Options[13] = 1;   // trial prices to the yen
    addLand(1, "借-1");
    addLeaseholdCase("借地", 1, 2, 60000, 100, 102, 100, 100, 61200);
    addLeaseholdCase("借地", 2, 3, 50000, 100, 100, 100, 100, 50000);
    addLeaseholdCase("土地", 3, 1, 80000, 100, 100, 100, 100, 80000);   // not a leasehold case
    auto& p = open<sheets::SO_11>("SO_11");
    ASSERT_EQ(p.ImText1[0].text(), "借-1");
    EXPECT_EQ(p.ImNumber1[5].value(), 100);
    adopt(p, {1, 2});
    EXPECT_EQ(p.ImText1[1].text(), "借地");
    EXPECT_EQ(p.ImNumber1[1].value(), 1);
    EXPECT_EQ(p.ImNumber1[4].value(), 60000);
    EXPECT_EQ(p.ImNumber1[6].value(), 102);
    EXPECT_EQ(p.ImText1[11].text(), "世田谷");
    EXPECT_TRUE(p.ImNumber1[4].locked());
    EXPECT_EQ(p.ImNumber1[11].value(), 61200);
    EXPECT_EQ(p.ImNumber1[22].value(), 50000);
    EXPECT_EQ(p.ImNumber1[34].value(), 55600);
    // The regional factor of slot a: 61,200 x 100/102 = 60,000.
    enter(p.ImNumber1[9], "102");
    EXPECT_EQ(p.ImNumber1[11].value(), 60000);
    // A typed trial price shows the implied a地域条件, which goes into the slot's box: the price
    // worked out again is the one typed (50,000 x 100/125).
    enter(p.ImNumber1[22], "40000");
    EXPECT_EQ(p.Label2[1].caption(), "地域格差＝125.0");
    EXPECT_EQ(p.ImNumber1[20].value(), 125);
    EXPECT_EQ(p.ImNumber1[22].value(), 40000);
    EXPECT_EQ(p.activeControl(), &p.ImNumber1[20]);
    // A differential the user typed that a typed price replaces is named; the price typed is the
    // differential's from here on, and working it out again replaces nothing typed.
    enter(p.ImNumber1[20], "110");
    EXPECT_EQ(p.ImNumber1[22].value(), 45455);
    ui.answerMsgBox("地域格差に入力された 110.0 を、入力された 40,000 から求めた 125.0 に置き換えました。", forms::vbOK);
    enter(p.ImNumber1[22], "40000");
    EXPECT_EQ(p.ImNumber1[20].value(), 125);
    EXPECT_EQ(p.ImNumber1[22].value(), 40000);
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_TRUE(p.takeSilentReplacements().empty());
    // b借地条件 of 0 is neutral and ticks the slot's odd box.
    enter(p.ImNumber1[21], "0");
    EXPECT_TRUE(p.SSCheck1[3].checked());
    enter(p.ImNumber1[35], "55000");
    EXPECT_EQ(p.activeControl(), &p.ImNumber1[35]);

    auto& q = reopen(p, "SO_11");
    EXPECT_EQ(q.ImNumber1[11].value(), 60000);
    EXPECT_EQ(q.ImNumber1[9].value(), 102);
    EXPECT_EQ(q.ImNumber1[35].value(), 55000);
    EXPECT_EQ(q.ImNumber1[34].value(), 50000);  // (60,000 + 40,000) / 2
    EXPECT_FALSE(q.SSCheck1[0].checked());   // even boxes always come back unticked

    ui.answerMsgBox("ａ事例をクリアしますか？", forms::vbOK);
    q.CSCmdBtn1[1].click();
    EXPECT_EQ(q.ImText1[1].text(), "");
    EXPECT_EQ(q.ImNumber1[9].value(), 100);
    EXPECT_EQ(q.ImNumber1[11].value(), 0);
    EXPECT_EQ(q.ImNumber1[34].value(), 40000);
    EXPECT_FALSE(q.ImNumber1[4].locked());
}

// A case deleted from the case master after its adoption keeps its key, shown gone, and what it
// brought: its trial price stays in the mean, as the page's description and its check have it.
TEST_F(LeaseholdComparison, Page8KeepsADeletedCaseInTheMean) {
    core::fileSettings().Set01Options[13] = 1;
    addLand(1, "借-1");
    addLeaseholdCase("借地", 1, 2, 60000, 100, 100, 100, 100, 60000);
    addLeaseholdCase("借地", 2, 3, 50000, 100, 100, 100, 100, 50000);
    auto& p = open<sheets::SO_11>("SO_11");
    adopt(p, {1, 2});
    EXPECT_EQ(p.ImNumber1[34].value(), 55000);
    {
        dao::Database db = dao::Database::open(caseDb());
        db.execute("DELETE FROM 主テーブル WHERE 管理名 = '借地' AND 管理番号 = 2");
    }
    auto& q = reopen(p, "SO_11");
    EXPECT_EQ(q.ImText1[4].text(), "借地");
    EXPECT_EQ(q.ImNumber1[12].value(), 2);
    EXPECT_EQ(q.ImNumber1[15].value(), 50000);
    EXPECT_EQ(q.ImNumber1[22].value(), 50000);
    EXPECT_EQ(q.ImNumber1[34].value(), 55000);
}
