// Residential published land-price cards of another valuation file converted into the industrial,
// large-factory and golf-course cards (source 0 of those cards).
#include "exchange_fixture.h"

#include "cases/card_clear.h"
#include "cases/flat_cards.h"
#include "cases/published_cases.h"
#include "cases/published_ui/published_cards.h"
#include "cases/store_cards.h"
#include "platform/forms/message_box.h"

namespace {

// The index must be that of a TextBox the card really has, since the cast's result is dereferenced
// as it is.
forms::TextBox& text(forms::Form& f, int i) { return *dynamic_cast<forms::TextBox*>(f.find("ImText1", i)); }
forms::NumberBox& number(forms::Form& f, int i) { return *dynamic_cast<forms::NumberBox*>(f.find("ImNumber1", i)); }

}  // namespace

using PublishedExchange = ExchangeTest;

TEST_F(PublishedExchange, AResidentialCardBecomesACardOfTheCallersKind) {
    // The cards register themselves with their code: made once here, so the store finds them.
    { SO_K01_1 a; SO_K02_1 b; SO_K03_1 c; SO_K04_1 d; }
    // The residential case is saved while file 8 is current; file 7 is made current again before
    // the wizard opens, so the copy runs from 8 into 7.
    core::openFile().CurrentFileNumber = 8;
    {
        forms::Form& k1 = cases::publishedPriceCard(1).cardForm();
        Sou_jirei::ClearCardForm(k1, 1);
        dynamic_cast<forms::TextBox*>(k1.find("ImT1", 0))->setText("公A");
        dynamic_cast<forms::NumberBox*>(k1.find("ImN1", 0))->setValue(1);
        dynamic_cast<forms::OptionButton*>(k1.find("Option1", 1))->setValue(true);
        // Boxes 32, 35 and 21 are expected joined as 駅前広場150ｍ in box 27 of the industrial and
        // large-factory cards, while the golf-course card keeps 駅前広場 alone in box 32.
        text(k1, 32).setText("駅前広場");
        number(k1, 35).setValue(150);
        text(k1, 21).setText("ｍ");
        text(k1, 41).setText("平坦");
        text(k1, 46).setText("市街化");
        // Only the golf-course row expects this 有 back in box 35; the industrial row expects that
        // box empty, so a plain copy by box number would fail there.
        text(k1, 35).setText("有");
        number(k1, 13).setValue(6);
        ASSERT_EQ(cases::SavePublishedCase(1, "公A", 1), cases::SaveResult::Saved);
    }
    cases::releaseStoreCards();
    core::openFile().CurrentFileNumber = 7;
    struct Case {
        int kind;
        const char* card;
        const char* label;
        // Pairs of an ImText1 index on the converted card and its expected text; an empty text
        // means the box must be blank.
        std::vector<std::pair<int, std::string>> texts;
    } table[] = {
        {2, "SO_K02_1", "(一般)公示地・基準地カード(工業地)", {{27, "駅前広場150ｍ"}, {43, "平坦"}, {49, "市街化"}, {35, ""}}},
        {3, "SO_K03_1", "(大規模工業用地)公示地・基準地カード", {{27, "駅前広場150ｍ"}, {43, "地勢：平坦"}, {42, ""}, {49, "市街化"}}},
        {4, "SO_K04_1", "(ゴルフ場用地)公示地・基準地カード", {{32, "駅前広場"}, {41, "平坦"}, {46, "市街化"}, {35, "有"}}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.card);
        wizard = std::make_unique<exchange::cards::KAN_WizCRD>();
        wizard->Prepare(c.card, c.label, 0, 1);
        wizard->Show(false);
        auto& w = *wizard;
        ASSERT_TRUE(w.SSOption1[0].enabled());
        w.SSOption1[0].click();
        w.Combo1.choose(w.Combo1.findItemData(8));
        w.CmdNext.click();
        ASSERT_EQ(w.vaSpread1.MaxRows(), 1);
        w.CmdNext.click();
        // Both answers are queued before the click because the messages come up while CmdOK's
        // click is still running.
        ui.answerMsgBox("1件データを読込しました。", forms::vbOK);
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        w.Unload();
        // File 7 is still current, so this reads the converted case and not the residential
        // source.
        cases::LoadPublishedCase(c.kind, "公A", 1, "", false);
        forms::Form& k = cases::publishedPriceCard(c.kind).cardForm();
        // The option and number 13 keep their index on all three cards, so they are checked
        // outside the table.
        EXPECT_TRUE(dynamic_cast<forms::OptionButton*>(k.find("Option1", 1))->value());  // 基準地
        EXPECT_EQ(number(k, 13).value(), 6);
        for (const auto& [box, value] : c.texts) EXPECT_EQ(text(k, box).text(), value) << "ImText1(" << box << ")";
        cases::releaseStoreCards();
    }
}
