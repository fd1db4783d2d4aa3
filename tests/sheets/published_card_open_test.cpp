// Page 5's card buttons open the published land-price card of the land's kind on the slot's point,
// the page hidden until the card closes; an empty slot is refused.
#include <gtest/gtest.h>

#include "cases/case_state.h"
#include "cases/store_cards.h"
#include "cases/published_ui/published_cards.h"
#include "general_pages_fixture.h"
#include "sheets/SO_07.h"
#include "sheets/SO_07_G.h"

namespace {

using sheet_testing::GeneralPagesFixture;

// Each test stores a land and a published point, opens the page, fills a slot through adoptFirst
// and presses the slot's card button. The card is then fetched by its card number, and unloading
// it has to bring the hidden page back. TearDown releases the store cards before the base fixture
// is torn down.
class PublishedCardOpen : public GeneralPagesFixture {
protected:
    void TearDown() override {
        cases::releaseStoreCards();
        GeneralPagesFixture::TearDown();
    }

    // The handler is set before the click because the picker is modal: the double click on its
    // first row has to happen while the button's click is still running.
    void adoptFirst(sheets::SO_07& p) {
        ui.onModal("SO_07_G", [](forms::Form& f) { static_cast<sheets::SO_07_G&>(f).vaSpread1.dblClickCell(1, 1); });
        p.CSCmdBtn2[0].click();
    }
};

TEST_F(PublishedCardOpen, ResidentialLandOpensTheResidentialCardOnTheSlotsPoint) {
    addLand(1, "R-1", 2);
    addPoint(1, {"公示", 5, 1, "中央", 5, 12, 500000});
    auto& p = open<sheets::SO_07>("SO_07");
    EXPECT_TRUE(p.cmdOpen[1].enabled());
    // An empty slot leaves the button enabled; the refusal is a message at the click, and the page
    // stays visible.
    ui.answerMsgBox("先に公基を選択してください。", forms::vbOK);
    p.cmdOpen[1].click();
    EXPECT_TRUE(p.isVisible());

    adoptFirst(p);
    p.cmdOpen[1].click();
    EXPECT_FALSE(p.isVisible());
    auto& card = cases::published::publishedCard(1);
    EXPECT_TRUE(card.isVisible());
    EXPECT_EQ(card.ImT1[0].text(), "公示");
    EXPECT_EQ(card.ImN1[0].value(), 5);
    EXPECT_EQ(card.ImT1[1].text(), "中央");
    EXPECT_EQ(card.ImNumber1[32].value(), 500000);
    card.Unload();
    EXPECT_TRUE(p.isVisible());
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(PublishedCardOpen, IndustrialLandOpensTheIndustrialCard) {
    // Land kind 3 leads to card 2, so the point goes into that card database; in card 1 the picker
    // would not list it.
    addLand(1, "R-1", 3);
    addPoint(2, {"工", 7, 1, "工業", 1, 3, 90000});
    auto& p = open<sheets::SO_07>("SO_07");
    adoptFirst(p);
    p.cmdOpen[1].click();
    auto& card = cases::published::publishedCard(2);
    EXPECT_TRUE(card.isVisible());
    EXPECT_EQ(card.ImT1[0].text(), "工");
    EXPECT_EQ(card.ImNumber1[32].value(), 90000);
    EXPECT_EQ(cases::published::publishedCard(2).name(), "SO_K02_1");
    card.Unload();
    EXPECT_TRUE(p.isVisible());
}

}  // namespace
