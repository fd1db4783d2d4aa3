// SO_HOSEI_PRN (地域格差内訳一覧表): prints the regional-differential breakdowns of the open file's
// standard lands: the factor grid each land's correction window kept in its series' page database
// (SO_03 general, SO_17 large factory, SO_34 golf series), with the case keys of the pages and the
// item names of the land's format. Per land the user marks the cases sheet (A4), the 公示/基準 sheet
// (A4) and the five-case sheet (B4 layout printed on A4).
//
//   SO_HOSEI_PRN dialog;
//   dialog.Load();
//   dialog.Disp();          // lists the lands (or says there are none) and shows the dialog modally
#pragma once

#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

class SO_HOSEI_PRN : public forms::Form {
public:
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Panel SSPanel1{*this, "SSPanel1"};
    forms::Grid vaSpread1{*this, "vaSpread1"};  // the lands
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 4 選択On, 5 選択OFF
    forms::Label Label1{*this, "Label1"};
    forms::Panel SSPanel2{*this, "SSPanel2"};
    forms::Label Text1{*this, "Text1"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};
    // The breakdown grids, one per series (1-3 general, 4 large factory, 6 golf series); never shown.
    forms::ControlArray<forms::Grid> vaSpread2{*this, "vaSpread2"};

    // List columns.
    static constexpr int kColOn = 1, kColOff = 2, kColSeq = 3, kColNumber = 4, kColKind = 5, kColCases = 6,
                         kColPoints = 7, kColFiveCases = 8;

    SO_HOSEI_PRN();

    void Disp();
    void LOAD_DATA();
    // Prints every marked sheet in one job: mode 0 the printer, 1 the preview (2 a PDF file).
    void PRN_MAIN(int mode);
    // The marked sheets, `marks` of them (the print check runs it once without output first).
    void printMarked(int mode, int marks);
    void TOOL_COMMAND(const std::string& id);
    // The land's saved grid, keys and item names into the grid of its series.
    void LoadBreakdown(const std::string& standardLandNumber);
    // One sheet: groups `count` from `firstColumn` (4 cases, 16 case e, 19 the points) on "A4" or "B4".
    void PRN_01(const std::string& standardLandNumber, int mode, int firstColumn, int count, const std::string& paper);
    // A distance for print: under 1000 in ｍ, else in ㎞; text that is not a number unchanged.
    static std::string prn_kyori2(const std::string& value);
    // A content as printed by its item name (widths in ｍ, distances, ratios in ％).
    static std::string ContentText(const std::string& item, const std::string& value);

    // The grid of the land loaded last, and its kinds.
    forms::Grid* BreakdownGrid();
    int LandKind() const { return landKind_; }
    int SeriesKind() const { return seriesKind_; }
    // Template files the last run opened, in order (for the print's own checks).
    std::vector<std::string> TemplatesUsed;

private:
    void markRow(int row, const char* value);
    void markSelection(const char* value);
    void clearGrid(forms::Grid& g);

    int landKind_ = 0;
    int seriesKind_ = 0;
};
