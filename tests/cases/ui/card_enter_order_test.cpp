// Enter on the three transaction cards never leaves the user in a box the card fills itself (a
// computed price, the municipality name): from every box the user types in, Enter lands in a box
// that takes typing, or stays where it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card_fixture.h"
#include "cases/ui/SO_T01_1.h"
#include "cases/ui/SO_T02_1.h"
#include "cases/ui/SO_T03_1.h"
#include "platform/forms/controls.h"

namespace {

// Every box of the card's value arrays Enter leads into a box the card fills, as "from -> to".
std::vector<std::string> entersIntoFilledBoxes(cases::TransactionCardScreen& card) {
    std::vector<std::string> found;
    for (forms::Control* c : card.controls()) {
        if (c->name() != "ImText1" && c->name() != "ImNumber1") continue;
        if (c->locked() || !c->enabled()) continue;
        if (c->kind() == forms::ControlKind::TextBox && static_cast<forms::TextBox*>(c)->multiLine()) continue;
        c->setFocus();
        c->pressKey(forms::vbKeyReturn);
        forms::Control* now = card.activeControl();
        if (now && now != c && now->locked()) found.push_back(c->displayName() + " -> " + now->displayName());
    }
    return found;
}

template <class Card>
class CardEnter : public CardFileTest<Card> {};
using Cards = ::testing::Types<SO_T01_1, SO_T02_1, SO_T03_1>;
TYPED_TEST_SUITE(CardEnter, Cards);

}  // namespace

TYPED_TEST(CardEnter, EnterNeverLandsInABoxTheCardFills) {
    const std::vector<std::string> found = entersIntoFilledBoxes(*this->card);
    std::string list;
    for (const std::string& f : found) list += f + "\n";
    EXPECT_TRUE(found.empty()) << this->card->name() << ":\n" << list;
}

// From the position Enter goes on to 郵便番号 and 標高, as the card shows them, then to 種別.
TYPED_TEST(CardEnter, EnterReachesThePostcodeAndTheElevation) {
    auto& card = *this->card;
    struct Chain {
        const char* card;
        int x, postcode, elevation;
    } chains[] = {{"SO_T01_1", 63, 98, 71}, {"SO_T02_1", 70, 106, 73}, {"SO_T03_1", 59, 101, 62}};
    for (const Chain& c : chains) {
        if (card.name() != c.card) continue;
        card.ImNumber1[c.x].setFocus();
        card.ImNumber1[c.x].pressKey(forms::vbKeyReturn);
        EXPECT_EQ(card.activeControl(), &card.ImText1[c.postcode]);
        card.ImText1[c.postcode].pressKey(forms::vbKeyReturn);
        EXPECT_EQ(card.activeControl(), &card.ImNumber1[c.elevation]);
        card.ImNumber1[c.elevation].pressKey(forms::vbKeyReturn);
        EXPECT_EQ(card.activeControl(), &card.ImText1[3]);
    }
}
