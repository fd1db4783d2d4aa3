// KAN_YEAR (…一括変換): asks for one era date (era and year; with month; with month and day) that a
// batch tool of the case list writes into every ticked case. It changes nothing itself; the caller
// reads Era, EraCode, Year, Month and Day after Disp answered true, then unloads it.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class KAN_YEAR : public forms::Form {
public:
    KAN_YEAR();
    ~KAN_YEAR() override;

    forms::Label LblTitle{*this, "LblTitle"};
    forms::Label Label3{*this, "Label3"};
    forms::Frame FraTitle{*this, "FraTitle"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};       // 0 era
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // 0 year, 1 month, 2 day
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};            // 69 年, 68 月, 70 日
    forms::ControlArray<forms::Label> Label2{*this, "Label2"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};       // 0 OK, 1 キャンセル
    forms::ListBox List1{*this, "List1"};

    // title: the date's name ("価格時点"); mode 1 year, month and day, 2 year and month, else year only.
    bool Disp(const std::string& title, int mode);

    std::string Era() const;
    int EraCode() const;
    int Year() const;
    int Month() const;
    int Day() const;

    // The era box's clear gesture (a double-click): no era, the list opened again.
    void ClearEra();

private:
    void ok();
    void openEraList();

    std::string title_;
    int mode_ = 0;
    std::string eraCode_ = "0";
    bool result_ = false;
    bool activated_ = false;
    int listTarget_ = -1;
};
