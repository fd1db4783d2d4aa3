// SO_YOU_0 (データ一覧): the regional-factor formats of "SO_YOU_4.MDB" in CurrentFileFolder, filtered
// by the editor's zone and name. A double-click opens a format in the editor; ticked rows (印) are
// printed, deleted or copied under another name (一括ｺﾋﾟｰ). Acts on tables::you4State().ListCallerForm,
// the editor SO_YOU_4 that opened it.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

class SO_YOU_4;

class SO_YOU_0 : public forms::Form {
public:
    SO_YOU_0();

    forms::ControlArray<forms::Panel> SSPanel1{*this, "SSPanel1"};  // 0 top, 10 title, 1 bottom
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ComboBox Combo1{*this, "Combo1"};
    // 0 全ON, 1 全OFF, 2 閉じる, 3 印刷, 4 全表示, 5 データ削除, 6 ﾌｧｲﾙ複写, 7 一括ｺﾋﾟｰ, 8 抽出
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::Grid vaSpread1{*this, "vaSpread1"};

    // Opens the list modally for ListCallerForm.
    static void Disp();
    void DispOn();
    // Fills the grid: with the filters, or (all) every format.
    void DATA_LOAD(bool all = false);
    // Deletes the ticked formats and clears the editor.
    void DATA_DEL();
    void FillNameCombo();

    // The editor that opened the list (nullptr when the caller is no SO_YOU_4).
    SO_YOU_4* caller() const;
    std::string FilterZone, FilterName;

private:
    void openRow(int row);
    int anchorRow_ = 0;
};
