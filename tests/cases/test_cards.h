// Test forms with the control arrays of the general transaction card and its leasehold supplement:
// the key boxes, ImNumber1 0-97, ImText1 2-104 (short texts, and long ones kept as memos), the
// three-dimensional check box SSCheck1(0), the standard Check1(0), Option1 0-2, the factor grid
// vaSpread1(0) with edit, float, number and check cells, the card's own case list Spd and the hidden
// condition grid vaSpread2, and the drawing pane.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

class GeneralCardForm : public forms::Form {
public:
    forms::ControlArray<forms::TextBox> ImT1{*this, "ImT1"};
    forms::ControlArray<forms::NumberBox> ImN1{*this, "ImN1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::CheckBox> SSCheck1{*this, "SSCheck1"};
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};
    forms::ControlArray<forms::Grid> vaSpread1{*this, "vaSpread1"};
    forms::Grid Spd{*this, "Spd"};
    forms::Grid vaSpread2{*this, "vaSpread2"};
    forms::TextBox ImTxtKanriNo{*this, "ImTxtKanriNo"};
    forms::Label J_Map1{*this, "J_Map1"};
    forms::Label J_Map2{*this, "J_Map2"};
    forms::ControlArray<forms::Picture> Pic{*this, "Pic"};
    forms::ControlArray<forms::Panel> SSPanel1{*this, "SSPanel1"};
    forms::Picture picDummy{*this, "picDummy"};
    forms::Label Label_Jiten_Syuusei{*this, "Label_Jiten_Syuusei"};
    forms::Label Label_Jiten_Syuusei2{*this, "Label_Jiten_Syuusei2"};
    forms::Label Label_Jiten_Syuusei_1{*this, "Label_Jiten_Syuusei_1"};
    forms::Label Label_Jiten_Syuusei2_1{*this, "Label_Jiten_Syuusei2_1"};

    // Grid layout: rows 1-5; column 1 edit, 2 float (2 places), 3 number, 4 check, 5 static text.
    static constexpr int kRows = 5;
    static constexpr int kCols = 5;

    explicit GeneralCardForm(std::string name = "SO_T01_1") : Form(std::move(name), "取引事例") {
        ImT1.addRange(0, 1);
        ImN1.addRange(0, 1);
        ImT1[0].setMaxLength(50);
        ImT1[1].setMaxLength(50);
        for (int i = 0; i <= 97; ++i) ImNumber1.add(i).setFormat("###,###,##0.00");
        for (int i = 2; i <= 104; ++i) ImText1.add(i).setMaxLength(i == 50 || i == 60 ? 400 : 100);
        SSCheck1.add(0).setThreeD(true);
        Check1.add(0);
        Option1.addRange(0, 2);
        auto& g = vaSpread1.add(0);
        g.setMaxCols(kCols);
        g.setMaxRows(kRows);
        for (int r = 1; r <= kRows; ++r) {
            g.setCellProp(1, r, forms::CellProp::CellType, long(forms::CellTypeEdit));
            g.setCellProp(2, r, forms::CellProp::CellType, long(forms::CellTypeFloat));
            g.setCellProp(2, r, forms::CellProp::FloatDecimalPlaces, 2L);
            g.setCellProp(3, r, forms::CellProp::CellType, long(forms::CellTypeNumber));
            g.setCellProp(3, r, forms::CellProp::FloatDecimalPlaces, 1L);
            g.setCellProp(4, r, forms::CellProp::CellType, long(forms::CellTypeCheckBox));
            g.setCellProp(5, r, forms::CellProp::CellType, long(forms::CellTypeStaticText));
        }
        for (forms::Grid* other : {&Spd, &vaSpread2}) {
            other->setMaxCols(3);
            other->setMaxRows(3);
        }
        Pic.addRange(0, 1);
        SSPanel1.addRange(0, 1);
        SSPanel1[0].setVisible(false);
        SSPanel1[1].setVisible(false);
    }
};

class SupplementForm : public forms::Form {
public:
    forms::ControlArray<forms::TextBox> ImT1{*this, "ImT1"};
    forms::ControlArray<forms::NumberBox> ImN1{*this, "ImN1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};

    explicit SupplementForm(std::string name = "SO_T01_2") : Form(std::move(name), "借地権等") {
        ImT1.addRange(0, 1);
        ImN1.addRange(0, 1);
        for (int i = 2; i <= 91; ++i) ImNumber1.add(i).setFormat("###,###,##0.00");
        for (int i = 2; i <= 57; ++i) ImText1.add(i).setMaxLength(100);
    }
};
