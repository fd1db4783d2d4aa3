// SO_33 (開発法から求める手法・転換後造成後の更地を想定した価格): page 2 of the golf-course report. Three
// golf-course cases of "SO_T03.MDB" (slots a-c, copied afresh on every load) and one income case give
// the price of the land as converted and developed; a published-price card of "SO_K04.MDB" (標準地 or
// 基準地, by SSOption1) checks it; the development approach compounds the outlays and discounts the
// rest back to the price time. The arithmetic is sheets/golf_arithmetic.h. No other page reads it.
//
// Slot k (0..2): ImText1 3k+1 (管理名), 3k+2 (所在), 3k+3 (era), 16+k (card location); ImNumber1 11k+1
// (管理番号) .. 11k+11 (比準価格); SSCheck1(2k) building, (2k+1) regional factor not applied. The card:
// ImText1 15 / ImNumber1 77 (key), ImText1 12, ImNumber1 45-46, 48-50.
#pragma once

#include <memory>
#include <string>

#include "sheets/case_slots.h"


namespace sheets {

class SO_33 : public CaseSlotPage {
public:
    SO_33();
    ~SO_33() override;

    forms::Frame SSFrame1{*this, "SSFrame1"};                                  // "№"
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};   // 0 標準地, 1 基準地 (頁番号 3)
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};        // 0, 5, 6 sentences; 1-4, 7 clears
    forms::ControlArray<forms::Button> CSCmdBtn2{*this, "CSCmdBtn2"};        // 0 the published card, 5 呼出
    forms::ControlArray<forms::Button> cmdOpen{*this, "cmdOpen"};            // 1-3 the case cards, 4 the published card

    // The cases, their average and the income case; the regional-difference hint of a result box
    // (11, 22, 33, 42); the published-price check and the development approach.
    void KEISAN_SO_33_1();
    void KEISAN_SO_33_2(int index);
    void KEISAN_SO_33_3();

    // Copies case (name, number) of "SO_T03.MDB" into slot k (0..2): a case no longer there empties the
    // slot's key and card location only; a missing database leaves the slot as it is.
    void GET_SO_T03(int k, const std::string& caseName, double caseNumber);
    // Copies the published-price card (name, number) of "SO_K04.MDB" (kind 1 標準地, 2 基準地; any other
    // kind does nothing): a card no longer there empties the key only.
    void GET_SO_K0(int kind, const std::string& caseName, double caseNumber);
    void ClearCaseSlot(int k);   // 1..3
    void LockAdoptedSlots();
    void AdoptCases();           // 呼出 (CSCmdBtn2(5))
    void PickPublishedCard();    // CSCmdBtn2(0)
    void OpenCard(int k);        // cmdOpen(k)
    // The kind of the chosen option: 1 標準地, 2 基準地, 0 none (PublishedPickKind of this page).
    int PublishedPickKind() const;


protected:
    void setDefaults() override;
    void lockPass() override { LockAdoptedSlots(); }
    void copyAdoptedCases() override;
    std::vector<AdoptedKey> adoptedKeys() const override;
    void recalculate() override;
    void numberEnter(int index) override;
    void checkClicked(int index) override;
    void putExtra(store::PageValues& v) override;
    void getExtra(const store::LoadedPage& page) override;
    int pickListNumber(int box, int list) const override;

private:
    void buildLayout();
    void buildCases(forms::Panel& page);
    void buildCheck(forms::Panel& page);
    void buildApproach(forms::Panel& page);
    void clearButton(int i);
};

}  // namespace sheets
