// SO_OPT_11_1 (場所的修正の格差内訳): the breakdown of one worksheet row's location correction into up
// to ten items, each tagged with its condition class; the five class grades and the correction
// follow from them. OK writes the grades, the correction and the ten items back into the caller's
// row; the caller recalculates it. SO_OPT_04_1 is its twin for the older worksheet form (fixed
// columns, the item grades written back as texts).
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

class SO_OPT_11_1 : public forms::Form {
public:
    forms::ControlArray<forms::Grid> vaSpread2{*this, "vaSpread2"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // 19, 0-3 the classes, 4 the correction
    forms::ControlArray<forms::Label> Label2{*this, "Label2"};            // 2 the combination method
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ListBox List1{*this, "List1"};
    forms::Button cmdOK{*this, "cmdOK"};
    forms::Button cmdCancel{*this, "cmdCancel"};

    SO_OPT_11_1();
    // -1 after OK, 0 after Cancel or the close box.
    int Disp(forms::Grid& grid, int row, const std::string& mode, int firstItem, int lastItem, int firstGrade);
    void Mst_Disp(int col, int row);
    void DISP_INIT();
    void LoadBreakdown();
    void RecalcBreakdown();
    void StoreBreakdown();

protected:
    SO_OPT_11_1(const std::string& name, bool gradesAsText);

private:
    void build();
    void LockGradesGiven();
    forms::Grid& grid() { return vaSpread2[1]; }
    forms::Grid* caller_ = nullptr;
    int row_ = 0, firstItem_ = 39, lastItem_ = 68, firstGrade_ = 30;
    int result_ = 0;
    int pickCol_ = 0, pickRow_ = 0;
    bool gradesAsText_ = false;
};

class SO_OPT_04_1 : public SO_OPT_11_1 {
public:
    SO_OPT_04_1();
    int Disp(forms::Grid& grid, int row, const std::string& mode) {
        return SO_OPT_11_1::Disp(grid, row, mode, 25, 54, 16);
    }
};
