// SO_T02_1 (【大規模工業用地】　取引事例カード): the large-factory transaction case card. One case of
// the kind "取引事例(大規模工場用地)" at a time, stored in "SO_T02.MDB" under the index of each box.
// It is the general card's screen with the large-factory boxes: the 状態 section describes industrial
// access (related industries, public quays, interchanges, trunk roads, airports, energy and water,
// transport), the 概要 section has a trunk-road connection instead of 見込地 and 車道, and the
// leasehold supplement is SO_T02_2 (SO_KEISAN.CalcT02Card recomputes).
//
//   auto& card = static_cast<SO_T02_1&>(cases::transactionCard(2).cardForm());
//   cases::caseState().CurrentCaseT02 = {"A", 1};
//   card.Disp(&menu);
#pragma once

#include "cases/ui/transaction_card_screen.h"

class SO_T02_1 : public cases::TransactionCardScreen {
public:
    // Route buttons: station and bus stop of 概要, interchange, trunk road and other of 状態.
    forms::Button Cmd_Eki{*this, "Cmd_Eki"};
    forms::Button Cmd_Bus{*this, "Cmd_Bus"};
    forms::ControlArray<forms::Button> CmdGMap{*this, "CmdGMap"};

    SO_T02_1();
    ~SO_T02_1() override;

protected:
    void afterPick(int box, const std::string& item) override;

private:
    void buildTables();
    void buildButtons();
    static const cases::CardBoxes& cardBoxes();
};
