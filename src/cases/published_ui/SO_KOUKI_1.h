// SO_KOUKI_1 (ｼｽﾃﾑﾃﾞｰﾀ読込): points of the system's yearly price tables (kakaku/<元号><yy>地価公示.MDB
// or 地価調査.MDB in the program folder, table 価格テーブル) into the case database of the calling
// published land-price card: listed by city and year with a tick column, each ticked point looked
// up again, loaded onto the card under its key (its saved case first, when there is one), filled
// and saved.
//
//   SO_KOUKI_1 dialog;
//   dialog.Load();
//   dialog.Disp(card, "0");     // "0" 公示地, "1" 基準地; modal
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

namespace dao {
class Recordset;
}

class SO_KOUKI_1 : public forms::Form {
public:
    SO_KOUKI_1();
    ~SO_KOUKI_1() override;

    forms::Panel SSPanel1{*this, "SSPanel1"};
    forms::Panel SSPanel2{*this, "SSPanel2"};
    forms::Frame Frame1{*this, "Frame1"};
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // 0 city, 1 era offset, 2 era year
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};        // 0 city name, 1 era name
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::ListBox List1{*this, "List1"};
    forms::Grid vaSpread1{*this, "vaSpread1"};

    // Keeps the card and the kind ("0" 公示地, "1" 基準地; the options are left as they are), empties
    // the grid and shows the dialog modally.
    void Disp(forms::Form& card, const std::string& kind);
    void Disp_Data();
    void DATA_GET();

    // The price table of the time point: <program>/kakaku/<era><yy>地価公示.MDB (or 地価調査.MDB).
    std::string PriceTablePath() const;
    // 管理名 of a point: 宅地番号 + 区分 ("#", 0 gives nothing), and for 基準地 "(" + the last
    // character of the prefecture name + ")".
    static std::string SystemCaseName(const std::string& landNumber, double useNumber, bool standard,
                                      const std::string& prefectureName);
    const std::string& kind() const { return kind_; }

private:
    void buildLayout();
    void emptyGrid();
    void tickAll(bool on);
    void shiftTick();
    void openCityList();
    void openEraList();
    void listChosen();
    void fillCard(dao::Recordset& rs);
    int westernYear() const;

    forms::Form* card_ = nullptr;
    std::string kind_ = "0";
    int listTarget_ = 0;
    int rowLeft_ = 0, rowEntered_ = 0;
};
