// Qv_SO_IJIKANRI (維持管理費計算表(都心部用)): the maintenance-cost rate of a city-centre building as
// (building management + property-management fee + tenant recruitment) ÷ full-occupancy gross income.
// The direct-method card opens it modally for its standard land; "評価書に代入" writes the rate into the
// card's ImN_S01_5(4). The four typed values are kept per land (cases::ui::WorksheetSettings).
//
//   Qv_SO_IJIKANRI sheet;  sheet.Load();
//   sheet.Disp(card, card.ImT_S01_1[2].text());   // returns when the sheet closes
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class Qv_SO_S01;

class Qv_SO_IJIKANRI : public forms::Form {
public:
    forms::Label Label1{*this, "Label1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 0 評価書に代入, 1 キャンセル

    Qv_SO_IJIKANRI();

    // Opens the sheet modally for the card and its standard land.
    void Disp(Qv_SO_S01& caller, const std::string& landNumber);
    void Data_IN();
    void Data_OUT();
    void KEISAN();
    void LoadSheetValues();
    void SaveSheetValues();

private:
    Qv_SO_S01* caller_ = nullptr;
    std::string land_;
    bool loading_ = false;
};
