// SO_SET_01_KAKAKU: the price bands of the open valuation file ("システム設定 - 価格"): per series the
// six rounding-item check boxes and the grid of methods and digit positions by size class. Stored
// only on OK, then the rounding table in memory is reloaded.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

class SO_SET_01_KAKAKU : public forms::Form {
public:
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};  // jump: 0 一般, 1 大規模, 2 ゴルフ場
    forms::ScrollPanel SSScroll1{*this, "SSScroll1"};
    forms::ControlArray<forms::Panel> SSPanel1{*this, "SSPanel1"};
    forms::ControlArray<forms::CheckBox> SSCheck1{*this, "SSCheck1"};  // series * 6 + item - 1
    forms::ControlArray<forms::Grid> vaSpread1{*this, "vaSpread1"};
    forms::ControlArray<forms::Button> cmdDefault{*this, "cmdDefault"};  // [ 標準設定に戻す ] per series
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::Button cmdOK{*this, "cmdOK"};
    forms::Button cmdCancel{*this, "cmdCancel"};

    SO_SET_01_KAKAKU();

    // Loads the rounding table into the screen and shows it modally.
    void Disp(forms::Form* caller);
    // Selects the series' panel (a jump button).
    void JumpTo(int series);
    void ResetSeries(int series);
    void SaveAndClose();

    // Grid cell types: row 1 methods (list), rows 2-12 digit positions, column 1 captions.
    static constexpr int kRows = 12;
    static constexpr int kCols = 7;

private:
    void buildSeries(int s);
    void clearAll();
    void fillFromRules();
};
