// What the two pop-up pick lists share (frmListBox for the general masters, frmListBox_KAN for the
// case-master folder and the code tables): the list with its bottom strip of filters and buttons,
// the settings kept under the form's name in Kelmar.ini, picking, hiding instead of closing, and
// where the list goes on the screen. It never takes the keyboard focus from the owner's field.
#pragma once

#include <functional>
#include <string>

#include "masters/pick_geometry.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace masters::ui {

class PickListForm : public forms::Form {
public:
    ~PickListForm() override;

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

    // Owner-filled rows: disables "マスタ表示" and appends a non-empty text.
    void AddItem(const std::string& szText);
    void ScreenWidth(int w);
    void ScreenHeight(int h);
    // The list's left (top) edge at a position in twips inside the given window.
    void ScreenLeft(const forms::Form& window, int x);
    void ScreenTop(const forms::Form& window, int y);
    // Marks a line as the starting choice without picking it (no ListEnter).
    void Preselect(int index);
    // Whether the list holds a line with something on it: an empty list (a master with no rows
    // yet, or only blank ones) is never shown, it would only stand in the way.
    bool hasEntries() const;

    // Notifications to the owner.
    std::function<void(const std::string& strList)> ListEnter;
    std::function<void()> AddItemClick;

    // Where the list stands on the screen, in twips.
    const TwipsRect& placement() const { return rect_; }
    // The source path in hand.
    const std::string& sourcePath() const { return path_; }

    // How a control is found on the screen. By default the forms backend tells (on screen, the
    // Qt backend maps the control's widget); a control without a window gives its own geometry
    // on a form at the screen's origin. Tests may install their own.
    using Locator = std::function<PickAnchor(forms::Control&)>;
    static void setLocator(Locator locator);
    // The screen size in twips; 0 x 0 (the default) asks the forms backend.
    static void setScreenSize(int widthTwips, int heightTwips);

protected:
    explicit PickListForm(const std::string& name);

    // The field's place on the screen; for a grid its cell (col, row below 1: the active cell,
    // written back), left empty when the grid cannot give it.
    PickAnchor anchorFor(forms::Control& control, int& col, int& row) const;
    static int screenWidth();
    static int screenHeight();
    void place(const TwipsRect& r, bool resize);
    // Shows the list beside its field without taking the focus, or puts it away when it is empty.
    void showOrHide();

    virtual void fillList() = 0;
    virtual void showMaster() = 0;
    // The text handed to the owner for a picked entry.
    virtual std::string pickedText(const std::string& entry) const { return entry; }
    void pick();

    std::string path_;
    double bunkakai_ = 0;
    TwipsRect rect_{0, 0, 1900, 3240};

private:
    void layoutForm();
    bool picking_ = false;
};

}  // namespace masters::ui
