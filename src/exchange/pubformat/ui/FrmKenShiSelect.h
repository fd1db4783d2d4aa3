// FrmKenShiSelect: the city picker of the import list. Each city the listed cases belong to shows
// once with its prefecture and city names; the marked cities tick, in the import wizard's list,
// every case of theirs (全事例適用) or those another appraiser made (他人事例適用).
#pragma once

#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

namespace exchange::pubformat::ui {

class KAN_WizPub2025;

class FrmKenShiSelect : public forms::Form {
public:
    FrmKenShiSelect();

    forms::Label Label1{*this, "Label1"};
    forms::Grid Spd{*this, "Spd", 0};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};  // 0 全事例適用, 1 他人事例適用, 2 キャンセル

    // Lists the codes (prefecture "00" + city "000") and shows the picker modally.
    void Disp(KAN_WizPub2025* caller, std::vector<std::string> codes);
    void LOAD_KEN_SHI(std::vector<std::string> codes);
    void SPREAD_CLEAR();
    // Ticks the caller's rows of the marked cities (all = every case, else other appraisers' only).
    bool APPLY_SELECTION(bool all);

private:
    void gridClick(int col, int row);
    KAN_WizPub2025* caller_ = nullptr;
    int anchorRow_ = 0;
};

}  // namespace exchange::pubformat::ui
