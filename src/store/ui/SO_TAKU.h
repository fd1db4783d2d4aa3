// SO_TAKU (標準宅地一覧表): the standard lands of the calling survey sheet's land kind with the survey
// data of the registry (address, residence indication, area, leasehold mode, user, appraisal date,
// prefecture and city). Opened by a survey sheet in one of two modes:
//   0 call-up: a double-click (or 開く) hands the land to the sheet, which loads it;
//   1 copy target: a double-click names the land the sheet copies its content to.
// In call-up mode lands are marked in the column "印" for two batch tools: the file copy of the
// survey sheets (the dialog SO_H_TXTCOPY) and the latitude and longitude of the marked lands.
//
//   int result = list.Disp(nullptr, 0);   // 1 a land was picked, 2 not
//
// Its fill routine also fills the side list of every survey sheet:
//
//   SOU_SOUZO::SetupSurveyLandListGrid(sideSpd);
//   SO_TAKU::LOAD_SO_02(core::openFile().ListLandKind, sideSpd);
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace core {
class ClaSpread;
}

class SO_TAKU : public forms::Form {
public:
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};  // (0): the file's title line
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};      // (0): the mode's hint
    forms::Grid vaSpread1{*this, "vaSpread1"};
    // The coordinate run: its progress and its stop button, shown while it runs.
    forms::Label lblProgress{*this, "lblProgress"};
    forms::Button cmdStop{*this, "cmdStop"};

    SO_TAKU();
    ~SO_TAKU() override;

    // Lays the grid out, sets the hint and tools of the mode, fills the list and shows it modally;
    // 1 when a land was picked, 2 otherwise (also when the list could not open).
    int Disp(forms::Form* caller, int mode);

    // Fifteen columns and the list's grid settings; no rows. The window's own grid then gets its
    // saved layout.
    static void ZpfSetupSpd(core::ClaSpread& spd);
    // Fills the lands of kind `kind` (ListLandKind); false when there is none (the kind's message has
    // been shown and the list window, when open, closed).
    static bool LOAD_SO_02(int kind, core::ClaSpread& spd);

    void PickRow(int col, int row);
    void ToolCommand(const std::string& id);
    // The column layout in "Kelmar.ini" [SO_TAKU], keys named after the calling survey sheet.
    void SaveGridLayout();
    void RestoreGridLayout();

    // The marks of the column "印".
    bool marked(int row) const;
    void setMarked(int row, bool on);
    // A click in column 1 of a land row: toggles that row's mark; with Shift, marks every row from
    // the anchor (the row of the last plain click) down to this one.
    void MarkClick(int row, bool shift);

    // The address a row is geocoded by: BuildGeocodeAddress of 県名, 市区町村名, 住居表示 and
    // 所在及び地番 when both names are there; empty otherwise.
    std::string RowGeocodeAddress(int row) const;
    // 緯度経度取得 for the calling survey sheet: geocodes every marked land and stores latitude and
    // longitude in the sheet's database. A land placed outside Japan or not found gets 0 and 0; a
    // land whose request failed gets nothing and keeps its mark, and the run ends with their count.
    void FetchMarkedLatLon();
    // Stops a coordinate run after the request in progress.
    void StopFetch() { stopRequested_ = true; }
    bool fetching() const { return fetching_; }

    int mode() const { return mode_; }
    int result() const { return result_; }
    forms::Form* caller() const { return caller_; }

    // While a coordinate run waits for an answer or a pause, this runs in place of the forms'
    // event processing when set (tests press the stop button from here).
    std::function<void()> pumpEvents;
    // The unit of the pauses between requests, in milliseconds (100: 100 ms after each position).
    int geocodePauseUnitMs = 100;

private:
    void formLoad();
    void formUnload();
    bool needsMark(const char* message, int icon);
    std::unique_ptr<core::ClaSpread> spd_;
    forms::Form* caller_ = nullptr;
    int mode_ = 0;
    int result_ = 2;
    bool opened_ = false;
    bool filled_ = false;
    int anchor_ = 0;
    bool fetching_ = false;
    bool stopRequested_ = false;
};

namespace SOU_SOUZO {
// The side list of a survey sheet: the list's columns (no saved layout), no frozen columns,
// row-header width 3, rows 16 high, row operation mode, every column but 2, 3, 4, 8 and 9 hidden,
// every column locked, grey headers with white text.
void SetupSurveyLandListGrid(core::ClaSpread& spd);
}  // namespace SOU_SOUZO
