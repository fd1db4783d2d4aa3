// Figures the cards work out of others: grey while the file's setting works them out, the user's
// own kept otherwise, and where a rule of the card replaces a figure of the user's, the card says
// which one it replaced.
#include <gtest/gtest.h>

#include "card_fixture.h"
#include "cases/development/Qv_SO_Z01.h"
#include "cases/store_cards.h"
#include "cases/ui/KAN_CHINTAI.h"
#include "cases/ui/KAN_TOKU.h"
#include "cases/ui/SO_T02_1.h"
#include "cases/ui/SO_T03_1.h"
#include "platform/forms/message_box.h"

namespace {

template <class Card>
void typeDate(Card& c, const char* era, const char* year, const char* month, const char* day) {
    c.ImText1[8].type(era);
    c.ImNumber1[2].type(year);
    c.ImNumber1[3].type(month);
    c.ImNumber1[4].type(day);
}

template <class Card>
class TimeAdjustment : public CardFileTest<Card> {};

using Cards = ::testing::Types<SO_T01_1, SO_T02_1, SO_T03_1>;
TYPED_TEST_SUITE(TimeAdjustment, Cards);

// Under "自動計算" the card writes the time adjustment whenever the date or the monthly rate
// changes: the box is grey then and takes no typing. Under "手入力" it is the user's: a figure
// typed stays when the date changes.
TYPED_TEST(TimeAdjustment, IsGreyWhileTheSettingWorksItOutAndTheUsersOtherwise) {
    auto& c = *this->card;
    const int boxes[] = {31, 39};
    core::fileSettings().Set01Options[45] = 1;
    c.Disp(nullptr);
    for (int b : boxes) {
        if (!c.ImNumber1.exists(b) || (b == 39 && c.name() == "SO_T03_1")) continue;
        SCOPED_TRACE(b);
        EXPECT_TRUE(c.ImNumber1[b].refusesTyping());
    }
    EXPECT_FALSE(c.ImNumber1[31].type("103"));
    typeDate(c, "令和", "2", "1", "1");
    EXPECT_DOUBLE_EQ(c.ImNumber1[31].value(), 100);  // no monthly rate: the neutral 100

    c.Hide();
    core::fileSettings().Set01Options[45] = 0;
    core::fileSettings().Set01Options[44] = 1;
    c.Disp(nullptr);
    EXPECT_FALSE(c.ImNumber1[31].refusesTyping());
    EXPECT_TRUE(c.ImNumber1[31].type("103"));
    typeDate(c, "令和", "3", "6", "1");
    EXPECT_DOUBLE_EQ(c.ImNumber1[31].value(), 103);
    EXPECT_TRUE(c.takeSilentReplacements().empty());
    EXPECT_TRUE(this->ui.pending().empty());
}

// ★ 更地価格等補正 takes the land unit price whenever it changes: a figure the user typed there is
// replaced aloud, one that followed the unit price quietly.
TEST_F(CardTest, TheLandUnitPriceReplacesAStarPriceTypedAloud) {
    setRounding("3", "3");
    card->Disp(nullptr);
    card->ImNumber1[6].type("20000000");
    card->ImNumber1[10].type("200");
    EXPECT_DOUBLE_EQ(card->ImNumber1[0].value(), 100000);
    card->ImNumber1[10].type("250");  // the unit price it followed: nothing to say
    EXPECT_DOUBLE_EQ(card->ImNumber1[0].value(), 80000);
    EXPECT_TRUE(ui.messages().empty());
    card->ImNumber1[0].type("95000");
    ui.answerMsgBox("★ 更地価格等補正に入力された 95,000 を、土地単価の 50,000 に置き換えました。", forms::vbOK);
    card->ImNumber1[10].type("400");
    EXPECT_DOUBLE_EQ(card->ImNumber1[0].value(), 50000);
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_TRUE(card->takeSilentReplacements().empty());
}

class DevelopmentRatio : public CardFileTest<Qv_SO_Z01> {
protected:
    void TearDown() override {
        CardFileTest<Qv_SO_Z01>::TearDown();
        cases::releaseStoreCards();
    }
};

// 有効宅地化率 is worked out again at every change of either area: 80 typed over the 70.0 the
// areas gave becomes 60.0 when 分譲可能面積 turns 600, and the card says so.
TEST_F(DevelopmentRatio, AnAreaChangedReplacesARatioTypedAloud) {
    Qv_SO_Z01& c = *card;
    c.ImN_Z01_1[8].type("1000");
    c.ImN_Z01_1[9].type("700");
    EXPECT_DOUBLE_EQ(c.ImN_Z01_1[13].value(), 70);
    c.ImN_Z01_1[9].type("650");  // the ratio the areas gave: worked out again without a word
    EXPECT_DOUBLE_EQ(c.ImN_Z01_1[13].value(), 65);
    EXPECT_TRUE(ui.messages().empty());
    c.ImN_Z01_1[13].type("80");
    EXPECT_DOUBLE_EQ(c.ImN_Z01_1[13].value(), 80);
    ui.answerMsgBox("有効宅地化率に入力された 80.0 を、造成全面積と分譲可能面積から求めた 60.0 に置き換えました。", forms::vbOK);
    c.ImN_Z01_1[9].type("600");
    EXPECT_DOUBLE_EQ(c.ImN_Z01_1[13].value(), 60);
    // A ratio stored so (not the areas' own) is the user's too.
    {
        forms::Form::ShowingRecord loading(c);
        c.ImN_Z01_1[13].setValue(75.0);
    }
    ui.answerMsgBox("有効宅地化率に入力された 75.0 を、造成全面積と分譲可能面積から求めた 50.0 に置き換えました。", forms::vbOK);
    c.ImN_Z01_1[9].type("500");
    EXPECT_DOUBLE_EQ(c.ImN_Z01_1[13].value(), 50);
    EXPECT_TRUE(ui.pending().empty());
}

// A cost's 標準化補正後 typed before its 金額 is worked out from the amount as it comes: the card
// says which figure it replaced by which; an amount typed again replaces only the card's own.
TEST_F(DevelopmentRatio, AnAmountTypedReplacesACorrectedCostTypedAloud) {
    forms::Grid& g = card->vaSpread_Z01_4[0];
    ASSERT_TRUE(g.typeCell(3, 2, "25"));
    ui.answerMsgBox("標準化補正後に入力された 25 を、金額から求めた ", forms::vbOK);
    g.typeCell(2, 2, "12");
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_NE(g.GetText(3, 2), "25");
    EXPECT_EQ(ui.messages().back().prompt,
              "標準化補正後に入力された 25 を、金額から求めた " + g.GetText(3, 2) + " に置き換えました。");
    g.typeCell(2, 2, "30");
    EXPECT_EQ(ui.messages().size(), 1u);
    EXPECT_TRUE(ui.pending().empty());
}

// Under "自動計算" the card's three time adjustments (the raw land's shown twice) are grey.
TEST_F(DevelopmentRatio, TheTimeAdjustmentsAreGreyUnderAutomaticCalculation) {
    card->Unload();
    for (int automatic : {1, 0}) {
        SCOPED_TRACE(automatic);
        core::fileSettings().Set01Options[45] = automatic;
        Qv_SO_Z01& c = ui.load<Qv_SO_Z01>();
        for (forms::NumberBox* b : {&c.ImN_Z01_5[3], &c.ImN_Z01_5[8], &c.ImN_Z01_5[13], &c.ImN_Z01_1[31]})
            EXPECT_EQ(b->refusesTyping(), automatic == 1) << b->displayName();
        c.Unload();
    }
    card = nullptr;
}

// The floor-area-ratio calculator works 基準容積率 out of the road and the zone: a ratio the user
// typed there that a changed road width replaces is named.
TEST(FloorAreaRatio, ARoadWidthChangedReplacesARatioTypedAloud) {
    forms::HeadlessUi ui;
    auto& t = ui.load<KAN_TOKU>();
    bool shown = false;
    ui.onModal("KAN_TOKU", [&](forms::Form&) {
        shown = true;
        t.ImNumber1[1].type("4");
        EXPECT_DOUBLE_EQ(t.ImNumber1[0].value(), 240);
        t.ImNumber1[0].type("200");
        ui.answerMsgBox("基準容積率に入力された 200 を、前面道路の幅員、特定道路までの距離と用途地域から求めた 300 に置き換えました。",
                        forms::vbOK);
        t.ImNumber1[1].type("5");
        EXPECT_DOUBLE_EQ(t.ImNumber1[0].value(), 300);
        t.Command1[1].click();
    });
    t.Disp(0, 0, 0, "商業", 0, 0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ui.pending().empty());
}

// The rents per ㎡ are the user's to type until a contract area works them out: an amount typed
// there before the area is replaced aloud.
TEST(RealRentSheet, AContractAreaReplacesAnAmountPerSquareMetreTypedAloud) {
    forms::HeadlessUi ui;
    auto& w = ui.load<KAN_CHINTAI>();
    w.Show();
    auto enter = [&](int box, const char* figure) {
        w.ImNumber1[box].type(figure);
        w.ImNumber1[box].pressEnter();
    };
    enter(0, "100000");
    enter(1, "400");
    EXPECT_DOUBLE_EQ(w.ImNumber1[1].value(), 400);
    ui.answerMsgBox("月額支払賃料（円／㎡）に入力された 400 を、契約面積から求めた 500 に置き換えました。", forms::vbOK);
    enter(8, "200");
    EXPECT_DOUBLE_EQ(w.ImNumber1[1].value(), 500);
    EXPECT_TRUE(w.ImNumber1[1].refusesTyping());
    enter(8, "250");  // the area's own figure follows the area without a word
    EXPECT_DOUBLE_EQ(w.ImNumber1[1].value(), 400);
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(ui.messages().size(), 1u);
    EXPECT_TRUE(w.takeSilentReplacements().empty());
}

}  // namespace
