// SO_HJN_0 (データ一覧): the comparison tables stored in "SO_HJN.MDB" of CurrentFileFolder, filtered by
// the editor's key. A double-click opens a table in the editor; ticked rows (印) are printed or deleted.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

class SO_HJN_1;

class SO_HJN_0 : public forms::Form {
public:
    explicit SO_HJN_0(SO_HJN_1& editor);

    forms::Panel SSPanel1{*this, "SSPanel1"};  // title panel
    forms::Panel SSPanel2{*this, "SSPanel2"};  // buttons below the grid
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ComboBox Combo1{*this, "Combo1"};
    // 0 全ON, 1 全OFF, 2 抽出, 3 閉じる, 4 全表示, 5 印刷, 6 一括ｺﾋﾟｰ, 7 データ削除, 8 ﾌｧｲﾙ複写
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};
    forms::Grid vaSpread1{*this, "vaSpread1"};

    // Takes the filter from the editor and shows the list modally.
    static void Disp(SO_HJN_1& editor);
    void DispOn();
    // Fills the grid with the filtered tables (all: every table).
    void DATA_LOAD(bool all = false);
    // Deletes the ticked tables, compacts the file and clears the editor.
    void DATA_DEL();

    SO_HJN_1& editor() { return editor_; }
    std::string FilterZone, FilterSetName, FilterCondition, FilterItem;

private:
    void fillSetNames();
    void openRow(int row);
    SO_HJN_1& editor_;
    int anchorRow_ = 0;
};
