// frmListBox: the pop-up pick list shown beside a field. It lists a general master, the
// appraiser register or the case names of the open valuation file by list number (GET_MST), or
// rows its owner adds (AddItem); a click, double-click, Enter or OK hands the entry back through
// ListEnter and hides the list. It never takes the keyboard focus from the owner's field.
#pragma once

#include <string>

#include "masters/pickers.h"
#include "masters/ui/pick_list_form.h"

namespace masters::ui {

class frmListBox : public PickListForm {
public:
    frmListBox();
    ~frmListBox() override;

    // Chooses, fills and shows the list of a list number.
    void GET_MST(int LISTNO, double dBunkakaiCD = 0);
    // Places the list beside a field (right of it or below it); for a grid, beside the cell
    // (col, row; below 1 = the active cell, written back). wd, hi: requested size, 0 = default.
    void SetPos(forms::Control& control, bool blnRight, int& col, int& row, int wd = 0, int hi = 0);
    void SetPos(forms::Control& control, bool blnRight = false);
    // Shows the list without taking the focus from the owner.
    void ShowForm();
    // Shows rows a lookup filled (the municipalities or postal codes of KELMAR), 5000 x 3200 twips
    // below the anchor; a hidden fill hides the list.
    void ShowFill(const PickerFill& fill, forms::Control* anchor);

    // The list number and master number in hand.
    int listNumber() const { return listNo_; }
    int masterNumber() const { return masterNo_; }

private:
    void prepareWindow();
    void fillList() override;
    void showMaster() override;

    int listNo_ = 0;
    int masterNo_ = 0;
};

}  // namespace masters::ui
