// SO_T01_1 (【一般】　取引事例カード): the general transaction case card. One transaction case of
// the kind "取引事例(一般の標準地)" at a time, stored in "SO_T01.MDB" of the open valuation file
// under the index of each box (ImNumber1(i), ImText1(i), ...). The card is filled from the keyboard:
// text boxes with a classified value open a pick list beside them, Enter follows the printed
// card, and every change recomputes the derived prices (SO_KEISAN.CalcT01Card).
//
//   auto& card = *forms::createForm("SO_T01_1");   // or SO_T01_1 card; card.Load();
//   cases::caseState().CurrentCaseT01 = {"A", 1};
//   static_cast<SO_T01_1&>(card).Disp(&menu);       // shows case A-1
//
// The sections 概要, 状態, 土地価格 and 借地権価格 stand one below the other in a scrolling body;
// the section buttons jump to them.
#pragma once

#include <string>

#include "cases/ui/transaction_card_screen.h"

class SO_T01_1 : public cases::TransactionCardScreen {
public:
    // The route buttons of the 状態 section (station, bus stop, public facility, business centre, other).
    forms::Button Cmd_Eki{*this, "Cmd_Eki"};
    forms::Button Cmd_Bus{*this, "Cmd_Bus"};
    forms::Button Cmd_Pulic{*this, "Cmd_Pulic"};
    forms::Button Cmd_Busi{*this, "Cmd_Busi"};
    forms::Button Cmd_Etc{*this, "Cmd_Etc"};

    SO_T01_1();
    ~SO_T01_1() override;

protected:
    bool textDblClick(int box) override;

private:
    void buildTables();
    void buildButtons();
    static const cases::CardBoxes& cardBoxes();
};
