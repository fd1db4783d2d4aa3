// SO_CHIN3Mst (実質賃料－利回り表): up to ten regional rows of yield, amortisation period, months of
// deposit and key money and base rate, kept in "SO_CHIN3.MDB" of the open valuation file. The caller
// loads it, calls Disp (true when a row was taken with its "代入" button) and reads the grid's active
// row; unloading stores the ten rows.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

class SO_CHIN3Mst : public forms::Form {
public:
    forms::Panel SSPanelTop{*this, "SSPanelTop"};
    forms::Label Label3{*this, "Label3"};
    forms::ControlArray<forms::Button> cmdRow{*this, "cmdRow"};  // 0 行挿入, 1 行削除
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::Picture picBottom{*this, "picBottom"};
    forms::Button cmdOK{*this, "cmdOK"};
    forms::Button cmdCancel{*this, "cmdCancel"};

    static constexpr int kRows = 10;

    SO_CHIN3Mst();
    // Shows the table modally for the caller (the rental card sees columns 1 to 4 only).
    bool Disp(forms::Form* caller);
    void DATA_GET();
    void DATA_PUT();
    // The row buttons (also what the tests run).
    void InsertRow();
    void DeleteRow();
    // "代入" of a grid row.
    void TakeRow(int row);

private:
    void formLoad();
    std::string path() const;
    forms::Form* caller_ = nullptr;
    bool result_ = false;
};
