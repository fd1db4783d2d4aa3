// What a published land-price card shows of a point it saved is what the card shows when the
// point is opened again: a figure typed into any box of any of the four cards and taken by a
// command (保存, or the card left by a command or by closing) with the keys still in the box is
// stored with what follows from it, as the card works it out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cases/card_transfer.h"
#include "cases/published_cases.h"
#include "platform/forms/message_box.h"
#include "platform/forms/toolbar.h"
#include "published_fixture.h"
#include "support/careful_answers.h"

namespace {

using cases::published::CardScreen;

using testing_support::CarefulAnswers;

}  // namespace

TEST_F(PublishedCardTest, AFigureTypedIntoAnyBoxAndTakenByACommandIsStoredAsShown) {
    for (int kind = 1; kind <= 4; ++kind) {
        SCOPED_TRACE("SO_K0" + std::to_string(kind) + "_1");
        CardScreen& card = openFromMenu(kind);
        card.ImT1[0].setText("P");
        card.ImN1[0].setValue(1);
        ui.answerMsgBox("このまま編集しますか", forms::vbNo);
        card.ImN1[0].setFocus();
        card.ImN1[0].pressEnter();
        const auto headless = forms::setMessageBoxBackend(std::make_shared<CarefulAnswers>());
        int n = 0;
        for (forms::NumberBox& box : card.ImNumber1) {
            if (!box.enabled() || box.locked() || !box.visibleOnForm()) continue;
            const double was = box.value();
            const std::string figure = was == 0 ? "2" : std::to_string(static_cast<long long>(was) + 1);
            if (!box.type(figure) || box.heldText()) {
                box.giveUpHeldTyping();
                continue;
            }
            const bool byCommand = ++n % 2 == 0;
            SCOPED_TRACE(box.displayName() + " typed " + figure + (byCommand ? ", saved by 保存" : ", saved as the card is left"));
            if (byCommand) card.SSActiveToolBars1.run("ID_保存");
            else ASSERT_TRUE(card.SaveCurrentKey());
            const std::string shown = ShownValues(card);
            const std::string price = card.lblKakaku.caption();
            cases::LoadPublishedCase(kind, "P", 1, "", true);
            EXPECT_EQ(ShownValues(card) == shown, true);
            EXPECT_EQ(card.lblKakaku.caption(), price);
        }
        forms::setMessageBoxBackend(headless);
        EXPECT_GT(n, 10);
        card.Unload();
    }
}
