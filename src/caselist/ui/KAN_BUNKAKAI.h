// KAN_BUNKAKAI (分科会・評価員一括変換): the subcommittee and the appraiser (with their codes) picked
// from the masters of one prefecture, which the batch tool of the case list writes into every
// ticked case of that prefecture. It changes nothing itself.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class KAN_BUNKAKAI : public forms::Form {
public:
    KAN_BUNKAKAI();
    ~KAN_BUNKAKAI() override;

    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // 0 県ｺｰﾄﾞ
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};        // 0 分科会, 1 評価員
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::Label> Label2{*this, "Label2"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};       // 0 OK, 1 キャンセル
    forms::ListBox List1{*this, "List1"};

    bool Disp();

    int KenCode() const;
    void setKenCode(int code);
    std::string Bunkakai() const;
    double BunkakaiCode() const;
    std::string Hyokain() const;
    double HyokainCode() const;

    // The clear gesture (a double-click) of text box 0 or 1: no name, no code, its list again.
    void ClearBox(int index);

private:
    void ok();
    void openList(int target);
    void pick();

    static constexpr const char* kWord = "分科会・評価員";
    std::string codes_[2] = {"0", "0"};
    bool result_ = false;
    bool activated_ = false;
    int target_ = -1;
};
