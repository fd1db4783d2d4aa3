// SO_KIN (標準地一覧表): the standard lands of the open file that belong to the report series (and,
// for some pages, the leasehold mode) of the page that opened it, with eight result prices each.
// A double-click (or 開く) hands the land to the calling page, which loads it when it is activated
// again; 印刷開始 prints the list as the "価格一覧表".
//
// Its fill routines also fill the side list of every report page:
//
//   SOU_SOUZO::SetupStandardLandListGrid(sideSpd);            // once, when the page initialises
//   SO_KIN::LOAD_SO_02(core::openFile().ListLandKind, sideSpd); // in the page's Pus_LoadDataList
//   SO_KIN::LOAD_SO_KIN(core::openFile().ListLandKind, sideSpd);
//
// The calling page is the loaded window named CurrentSheetName (store/ui/land_list_host.h).
#pragma once

#include <memory>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace core {
class ClaSpread;
}

class SO_KIN : public forms::Form {
public:
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};  // (0): the file's title line
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};      // the two legend labels
    forms::Grid vaSpread1{*this, "vaSpread1"};

    SO_KIN();
    ~SO_KIN() override;

    // Lays the grid out, fills it for the calling page and shows the window modally; returns when
    // it closes. The caller argument is not used (the page is found by CurrentSheetName).
    void Disp(forms::Form* caller);

    // Fourteen columns and the list's grid settings; no rows.
    static void ZpfSetupSpd(core::ClaSpread& spd);
    // Fills columns 2-6 with the lands of the calling page's series; false when there is none (the
    // kind's message has been shown and the list window, when open, closed).
    static bool LOAD_SO_02(int kind, core::ClaSpread& spd);
    // Fills columns 7-14 with the result prices of the calling page's series.
    static void LOAD_SO_KIN(int kind, core::ClaSpread& spd);
    static void LOAD_SO_KIN1(core::ClaSpread& spd);  // general series
    static void LOAD_SO_KIN2(core::ClaSpread& spd);  // large-factory series
    static void LOAD_SO_KIN3(core::ClaSpread& spd);  // golf series

    // Hands the land of the row to the calling page and closes the window (a header row does nothing).
    void PickRow(int col, int row);
    void ToolCommand(const std::string& id);
    // 印刷開始: asks, then prints the list (mode: 1 preview, 2 PDF, else printer).
    void PrintList(int mode = 1);

    // False when the window refused to open (no registry) and unloads again.
    bool opened() const { return opened_; }

private:
    void formLoad();
    void formUnload();
    std::unique_ptr<core::ClaSpread> spd_;
    bool opened_ = false;
    bool filled_ = false;
};

namespace SOU_SOUZO {
// The side list of a report page: the list's columns, then no frozen columns, row-header width 3,
// rows 16 high, row operation mode, every column but 2-6 hidden, every column locked, grey headers
// with white text.
void SetupStandardLandListGrid(core::ClaSpread& spd);
}  // namespace SOU_SOUZO
