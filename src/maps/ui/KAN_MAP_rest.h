// KAN_MAP_rest: the drawing restore ("事例地の図面ファィル読込"). Lists what a drawing backup of
// KAN_MAP_copy holds (unpacked into the program folder's TMP) and brings the ticked rows back: each
// row replaces or adds its register row in SO_MAP.MDB and its image files are copied into the open
// valuation file's folder.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

namespace maps::ui {

class KAN_MAP_rest : public forms::Form {
public:
    forms::TextBox FD_Path{*this, "FD_Path"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ComboBox Combo1{*this, "Combo1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};
    forms::ControlArray<forms::TextBox> ImText2{*this, "ImText2"};
    forms::ListBox List1{*this, "List1"};

    KAN_MAP_rest();

    void Disp();
    void LOAD_DATA();
    // Fetches and unpacks the backup into the work folder: 0 to stop, -1 to go on.
    int ARCHIVE_REST(const std::string& source, const std::string& work);
    void cnv_main();

    // Kept for callers of the window; they change nothing in the restore.
    int KAN_ListInNo = 0;
    std::string mst_name;

private:
    void browse();
    void gridClick(int col, int row);

    int anchorRow_ = 0;
};

}  // namespace maps::ui
