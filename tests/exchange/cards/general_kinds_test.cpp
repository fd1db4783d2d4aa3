// General transaction cases of another valuation file converted into large-factory and golf-course
// cases (source 0 of those cards): items moved to the target card's boxes, nothing recomputed.
#include "exchange_fixture.h"

#include "cases/store_cards.h"
#include "cases/ui/SO_T02_1.h"
#include "cases/ui/SO_T03_1.h"
#include "platform/forms/message_box.h"

using GeneralKindsExchange = ExchangeTest;

// Stores one general case in file 8, then runs the wizard twice from file 7, once for each target
// card, and reads every result back from the store.
TEST_F(GeneralKindsExchange, AGeneralCaseBecomesALargeFactoryOrGolfCourseCase) {
    { SO_T02_1 a; SO_T03_1 b; }  // registered with their code, so the store finds them
    // The source case must be saved while file 8 is the open one; the number goes back to 7 before
    // the wizard runs, so that file 7 receives the copies.
    core::openFile().CurrentFileNumber = 8;
    cases::ClearTransactionCard(1, *card, card->supplementForm(), 1);
    card->ImT1[0].setText("一般");
    card->ImN1[0].setValue(1);
    card->Option1[2].setValue(true);  // 更地+借地権等
    card->ImText1[59].setText("港区南青山三丁目");
    card->ImText1[41].setText("平坦");
    card->ImText1[42].setText("良好");
    card->ImText1[35].setText("有");
    card->ImText1[27].setText("南青山停留所");
    card->ImNumber1[44].setValue(120);
    card->ImNumber1[7].setValue(10000);
    card->ImNumber1[10].setValue(100);
    card->ImNumber1[42].setValue(0.3);
    card->SSCheck1[0].setValue(1);
    // One breakdown row. Its texts in columns 1 and 3 are looked for again in the converted case.
    card->vaSpread1[0].SetText(1, 1, "街路");
    card->vaSpread1[0].SetText(2, 1, "101");
    card->vaSpread1[0].SetText(3, 1, "幅員");
    card->vaSpread1[0].SetText(5, 1, "-3");
    static_cast<forms::TextBox*>(card->supplementForm()->find("ImText1", 14))->setText("借地権");
    card->recalculate();
    ASSERT_EQ(cases::SaveTransactionCase(1, "一般", 1), cases::SaveResult::Saved);
    cases::ClearTransactionCard(1, *card, card->supplementForm(), 1);
    core::openFile().CurrentFileNumber = 7;

    // One row for each target, pairing box numbers with expected values. The same source lands in
    // different boxes: the place in box 59 goes to 37 or 63, and the 120 in number box 44 goes to
    // 47 or 0. The factory card joins 平坦 and 良好 into box 36 and leaves box 35 empty, while the
    // golf card keeps them apart and keeps 有.
    struct Case {
        int kind;
        const char* card;
        const char* label;
        int option;
        std::vector<std::pair<int, std::string>> texts;
        std::vector<std::pair<int, double>> numbers;
    } table[] = {
        {2, "SO_T02_1", "取引事例(大規模工場用地)", 2,
         {{36, "地勢：平坦　地盤：良好"}, {37, "港区南青山三丁目"}, {76, "南青山停留所"}, {35, ""}},
         {{45, 10000}, {47, 120}, {24, 0.3}}},
        {3, "SO_T03_1", "取引事例(ゴルフ場用地)", 2,
         {{41, "平坦"}, {42, "良好"}, {63, "港区南青山三丁目"}, {27, "南青山停留所"}, {0, "m"}, {35, "有"}},
         {{1, 10000}, {0, 120}, {36, 0.3}}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.card);
        wizard = std::make_unique<exchange::cards::KAN_WizCRD>();
        wizard->Prepare(c.card, c.label, 0, 1);
        wizard->Show(false);
        auto& w = *wizard;
        ASSERT_TRUE(w.SSOption1[0].enabled());
        w.SSOption1[0].click();
        // Chosen by the file number attached to the item, so the position of file 8 in the list
        // does not matter.
        w.Combo1.choose(w.Combo1.findItemData(8));
        w.CmdNext.click();
        ASSERT_EQ(w.vaSpread1.MaxRows(), 1);
        w.CmdNext.click();
        // Both answers must be waiting before CmdOK, which raises the boxes during the run.
        ui.answerMsgBox("1件データを読込しました。", forms::vbOK);
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        w.Unload();
        // Loads the case from the store, so the checks below see what was saved and not what the
        // wizard held.
        cases::LoadTransactionCase(c.kind, "一般", 1, "", false);
        auto& t = dynamic_cast<cases::TransactionCardScreen&>(cases::transactionCard(c.kind).cardForm());
        EXPECT_TRUE(t.Option1[c.option].value());
        EXPECT_EQ(t.SSCheck1[0].value(), 1);
        for (const auto& [box, value] : c.texts) EXPECT_EQ(t.ImText1[box].text(), value) << "ImText1(" << box << ")";
        // Exact comparison of doubles holds because the values are moved, not computed: 0.3 comes
        // back as the same 0.3.
        for (const auto& [box, value] : c.numbers) EXPECT_EQ(t.ImNumber1[box].value(), value) << "ImNumber1(" << box << ")";
        EXPECT_EQ(t.vaSpread1[0].GetText(1, 1), "街路");
        EXPECT_EQ(t.vaSpread1[0].GetText(3, 1), "幅員");
        // The supplement's box 14 is compared for the factory card only.
        if (c.kind == 2)
            EXPECT_EQ(static_cast<forms::TextBox*>(t.supplementForm()->find("ImText1", 14))->text(), "借地権");
        // Releases the cards so that the next target starts without them; t refers to one of them
        // and must not be used after this.
        cases::releaseStoreCards();
        cases::releaseTransactionCards();
    }
}
