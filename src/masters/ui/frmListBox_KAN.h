// frmListBox_KAN: the pop-up pick list for everything that is not a general master - the case and
// prefecture masters of the case-master folder, the unified code tables, the appraisers of a
// prefecture (with the 分科会 filter), the management names of the case databases and the
// standard-land numbers. The caller names the database, the list type and the width. The picked
// entry comes back right-trimmed through ListEnter; "マスタ表示" opens the matching maintenance
// screen (KAN_MST1 or KAN_MST2) and refills the list.
#pragma once

#include <string>

#include "masters/ui/pick_list_form.h"

namespace masters::ui {

class frmListBox_KAN : public PickListForm {
public:
    frmListBox_KAN();
    ~frmListBox_KAN() override;

    // Which maintenance screen "マスタ表示" opens.
    enum class Target { None = 0, PrefectureMasters = 1, CaseMasters = 2 };

    // The calling screen that owns this instance: bSetPos places the list at its active field.
    void setOwner(forms::Form* owner) { owner_ = owner; }

    // Fills and shows the list of database DBNAME by LISTTYPE and LISTBYTE (FName is not used);
    // bSetPos places it at the owner's active field. A non-zero dBunkakaiCD goes into
    // the 分科会 box.
    void GET_MST(const std::string& DBNAME, int LISTTYPE, int LISTBYTE, const std::string& FName = {},
                 bool bSetPos = true, int largeFactory = 0, double dBunkakaiCD = 0);
    // Owner-filled rows (see PickListForm::AddItem). The first row after the list was emptied makes
    // it the owner's own list: the caption, filter and 分科会 strip of a master shown before go.
    void AddItem(const std::string& szText);
    // Stores the large-factory flag, places the list (see GET_MST) and shows it without taking the focus.
    void ShowForm(bool bSetPos, int largeFactory);
    // Places the list beside the field or grid cell; bTopLeftOnly moves it and keeps its size.
    // Errors are ignored; a place left and above the screen does not move the list.
    void SetPos(forms::Control& control, bool blnRight, int& col, int& row, int wd, int hi, bool bTopLeftOnly);

    int listType() const { return type_; }
    int listWidth() const { return width_; }
    Target target() const { return target_; }
    int targetMaster() const { return targetMaster_; }
    int targetPrefecture() const { return targetPref_; }

private:
    void prepareWindow();
    void fillList() override;
    void showMaster() override;
    std::string pickedText(const std::string& entry) const override;

    forms::Form* owner_ = nullptr;
    int type_ = 0;
    int width_ = 0;
    int largeFactory_ = 0;
    Target target_ = Target::None;
    int targetMaster_ = 0;
    int targetPref_ = 0;
};

}  // namespace masters::ui
