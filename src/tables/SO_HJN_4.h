// SO_HJN_4 (行ﾀｲﾄﾙ設定): the row titles of an item with a grade master, ticked in the master's list.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

class SO_HJN_1;

class SO_HJN_4 : public forms::Form {
public:
    explicit SO_HJN_4(SO_HJN_1& editor);

    forms::Grid vaSpread1{*this, "vaSpread1"};                       // 1 印, 2 項　目
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};  // 0 全ON, 1 全OFF, 2 OK, 3 ｷｬﾝｾﾙ

    static void Disp(SO_HJN_1& editor);
    // The grades of the editor's item from its master (rows as designed when the item has none).
    void Get_SI_MST();
    // OK: the ticked grades become the editor's titles.
    void Set_Data();

private:
    SO_HJN_1& editor_;
};
