// KAN_KENCNV (県市区町村一括設定): one prefecture and one city, each picked from the case masters,
// that the worksheet writes into its marked rows. The dialog changes no data itself: the caller
// reads the four boxes after Disp and then unloads it.
#pragma once

#include <cstdint>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class KAN_KENCNV : public forms::Form {
public:
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // 0 県ｺｰﾄﾞ, 1 市区町村ｺｰﾄﾞ
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};        // 0 県名, 1 市区町村名
    forms::ListBox List1{*this, "List1"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};  // 0 OK, 1 キャンセル

    KAN_KENCNV();
    // -1 after OK, 0 after cancel.
    int Disp();
    std::int16_t KenCode() const { return static_cast<std::int16_t>(ImNumber1[0].value()); }
    void setKenCode(std::int16_t code) { ImNumber1[0].setValue(code); }
    void SetDefaultPrefecture();

private:
    void openList(int which);
    void listClicked();
    // A code typed into its box names its prefecture or city, as a pick from the list does.
    void codeTyped(int which);
    bool presetting_ = false;  // the list's starting line being marked: no pick
    int result_ = 0;
    bool firstActivation_ = true;
    int listFor_ = -1;  // 0 prefecture, 1 city
};
