// frmListBox: the pop-up pick list shown beside a field. It lists a general master, the
// appraiser register or the case names of the open valuation file by list number (GET_MST), or
// rows its owner adds (AddItem); a click, double-click, Enter or OK hands the entry back through
// ListEnter and hides the list. It never takes the keyboard focus from the owner's field.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "masters/pick_geometry.h"
#include "masters/pickers.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace masters::ui {

class frmListBox : public forms::Form {
public:
    frmListBox();
    ~frmListBox() override;

    forms::ListBox List1{*this, "List1"};
    forms::Picture picBottom{*this, "picBottom"};
    forms::Panel panFillter{*this, "panFillter"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::Button> cmdFillter{*this, "cmdFillter"};
    forms::Panel panBunka{*this, "panBunka"};
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};
    forms::ControlArray<forms::NumberBox> imNumber1{*this, "imNumber1"};
    forms::Label Label1{*this, "Label1"};
    forms::Button cmdShowMst{*this, "cmdShowMst"};
    forms::Button cmdOK{*this, "cmdOK"};
    forms::Button cmdAdd{*this, "cmdAdd"};
    forms::Label lblMsg{*this, "lblMsg"};

    // Chooses, fills and shows the list of a list number.
    void GET_MST(int LISTNO, double dBunkakaiCD = 0);
    // Places the list beside a field (right of it or below it); for a grid, beside the cell
    // (col, row; below 1 = the active cell, written back). wd, hi: requested size, 0 = default.
    void SetPos(forms::Control& control, bool blnRight, int& col, int& row, int wd = 0, int hi = 0);
    void SetPos(forms::Control& control, bool blnRight = false);
    // Shows the list without taking the focus from the owner.
    void ShowForm();
    // Owner-filled rows: disables "マスタ表示" and appends a non-empty text.
    void AddItem(const std::string& szText);
    // Shows rows a lookup filled (the municipalities or postal codes of KELMAR), 5000 x 3200 twips
    // below the anchor; a hidden fill hides the list.
    void ShowFill(const PickerFill& fill, forms::Control* anchor);
    void ScreenWidth(int w);
    void ScreenHeight(int h);

    // Notifications to the owner.
    std::function<void(const std::string& strList)> ListEnter;
    std::function<void()> AddItemClick;

    // Where the list stands on the screen, in twips.
    const TwipsRect& placement() const { return rect_; }
    // The list number, source path and master number in hand.
    int listNumber() const { return listNo_; }
    const std::string& sourcePath() const { return path_; }
    int masterNumber() const { return masterNo_; }

    // How a control is found on the screen. By default the forms backend tells (on screen, the
    // Qt backend maps the control's widget); a control without a window gives its own geometry
    // on a form at the screen's origin. Tests may install their own.
    using Locator = std::function<PickAnchor(forms::Control&)>;
    static void setLocator(Locator locator);
    // The screen size in twips; 0 x 0 (the default) asks the forms backend.
    static void setScreenSize(int widthTwips, int heightTwips);

private:
    void layoutForm();
    void prepareWindow();
    void fillList();
    void pick();
    void showMaster();

    int listNo_ = 0;
    int masterNo_ = 0;
    double bunkakai_ = 0;
    bool picking_ = false;
    std::string path_;
    TwipsRect rect_{0, 0, 1900, 3240};
};

}  // namespace masters::ui
