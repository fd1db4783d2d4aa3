// KAN_Kousokouka (公租公課査定表): the yearly public charges on the land (fixed-asset and city-planning
// tax) that the direct-method card deducts. The taxable value per ㎡ comes from the report's price
// (or is typed), the land is split into small residential, other residential and non-residential
// parts, each row's tax is computed and the total, cut to hundreds of yen, goes back into the card's
// ImN_S01_5(6) on "評価書に代入". Inputs are kept per land (cases::ui::WorksheetSettings); the
// residential-ratio criteria in "KousoTochi.ini" of the program folder.
//
//   KAN_Kousokouka sheet;  sheet.Load();
//   sheet.Disp(card, "相続", card.ImT_S01_1[2].text(), card.DaikiboKbn());   // modal
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

class Qv_SO_S01;

class KAN_Kousokouka : public forms::Form {
public:
    forms::Panel SSPanelTop{*this, "SSPanelTop"};
    forms::ScrollPanel SSScroll1{*this, "SSScroll1"};
    forms::Panel SSPanelButtom{*this, "SSPanelButtom"};
    forms::Label Label1{*this, "Label1"};
    forms::Frame Frame1{*this, "Frame1"};  // 区分
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};  // 0 地価公示, 1 固定資産, 2 地価調査
    forms::Panel SSPanelKouji{*this, "SSPanelKouji"};
    forms::Panel SSPanelKotei{*this, "SSPanelKotei"};
    forms::ControlArray<forms::ComboBox> Combo1{*this, "Combo1"};  // 0 price source, 1 課税標準補正率
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};  // 0 同時に代入する, 1 戸建住宅, 2 都市計画税は加算しない
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};  // 0 Memo, 1 税種別
    forms::Grid fpSpread1{*this, "fpSpread1"};
    forms::ControlArray<forms::Button> cmdIkkatu{*this, "cmdIkkatu"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 0 評価書に代入, 1 キャンセル, 2 印刷

    KAN_Kousokouka();

    // Opens the sheet modally: caller, kind text ("相続"), standard land, large-factory flag.
    void Disp(Qv_SO_S01& caller, const std::string& kind, const std::string& landNumber, int large);
    void Data_IN();
    void Data_OUT();
    void Get_Kakaku();
    void KEISAN();
    void LoadSheetValues();
    void SaveSheetValues();
    void ArrangeScrollArea();
    // Prints the sheet as shown (a picture of its window) on landscape A4.
    void PrintWindowImage(int mode = 0);
    // The area split after a change of ImNumber1(5), (14) or (33).
    void SplitArea(int changed);
    int LandKind() const { return landKind_; }

private:
    void loadCriteria();
    void saveCriteria();
    void rateForBlock(int block);
    void enterKey(int index);
    forms::Control* enterTarget(int index);

    Qv_SO_S01* caller_ = nullptr;
    std::string kind_, land_;
    int large_ = 0;
    int landKind_ = 0;
    bool loading_ = false;
};
