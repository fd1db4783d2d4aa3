// SO_T03_1 (【ゴルフ場用地】　取引事例カード): the golf-course transaction case card. One case of the
// kind "取引事例(ゴルフ場用地)" at a time, stored in "SO_T03.MDB" under the index of each box. It is the
// general card's screen with the golf-course boxes: four land classes, a section ゴルフ場の歴史 in
// place of the leasehold price, one comparison chain and no leasehold supplement, the interchange
// distance instead of the centre and business distances (SO_KEISAN.CalcT03Card recomputes).
//
//   auto& card = static_cast<SO_T03_1&>(cases::transactionCard(3).cardForm());
//   cases::caseState().CurrentCaseT03 = {"G", 1};
//   card.Disp(&menu);
#pragma once

#include "cases/ui/transaction_card_screen.h"

class SO_T03_1 : public cases::TransactionCardScreen {
public:
    // Route buttons: station, bus stop, interchange, other.
    forms::ControlArray<forms::Button> CmdGMap{*this, "CmdGMap"};

    SO_T03_1();
    ~SO_T03_1() override;

protected:

private:
    void buildTables();
    void buildButtons();
    static const cases::CardBoxes& cardBoxes();
};
