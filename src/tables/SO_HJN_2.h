// SO_HJN_2 (行ﾀｲﾄﾙ設定): generated row titles for the editor's table: a standard grading (有無,
// 優劣３段階, 優劣５段階) for text titles, or a numeric range (開始, 終了, 間隔) for numeric ones.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class SO_HJN_1;

class SO_HJN_2 : public forms::Form {
public:
    explicit SO_HJN_2(SO_HJN_1& editor);

    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};           // 0 the gradings, 1 the range
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};  // 0 有無, 1 優劣３段階, 2 優劣５段階
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};           // 0 開　始, 1 終　了, 2 間　隔
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"}; // 0 開始, 1 終了, 2 間隔
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};      // 0 OK, 1 ｷｬﾝｾﾙ

    // The editor disables the part that does not apply, then shows the dialog modally.
    static void Disp(SO_HJN_1& editor);
    // OK: writes the titles into the editor (mode 1 gradings, mode 2 the range) and closes.
    void Set_Data();
    int Mode = 1;

private:
    SO_HJN_1& editor_;
};
