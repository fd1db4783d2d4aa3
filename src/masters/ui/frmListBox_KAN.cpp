/*
 * Fills and shows the pop-up pick list for a database given by its path. GET_MST stores the
 * request, prepareWindow works out from the file name which maintenance screen belongs to the
 * list, and fillList passes the request to caseMasterListRows for the entries. The target_ fields
 * carry that choice to showMaster, which may run much later. An owner can also supply rows of its
 * own through AddItem, which then detaches the form from the former database.
 */
#include "masters/ui/frmListBox_KAN.h"

#include <cctype>

#include "core/base/general.h"
#include "masters/case_master_lists.h"
#include "masters/case_masters.h"
#include "masters/pick_rows.h"
#include "masters/pickers.h"
#include "masters/ui/KAN_MST1.h"
#include "masters/ui/KAN_MST2.h"
#include "platform/forms/form_registry.h"
#include "store/store_helpers.h"
#include "platform/profile/ini_file.h"

namespace masters::ui {

namespace {

forms::FormRegistration<frmListBox_KAN> registrationOffrmListBox_KAN("frmListBox_KAN");

constexpr long kLightYellow = 0x80FFFF;

std::string fileNamePartOfFrmListBoxKAN(const std::string& path) {
    const auto p = path.find_last_of("/\\");
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The titles of the case-database lists.
const char* caseListTitle(int type) {
    // A null result tells prepareWindow to keep the title it chose from the file name.
    switch (type) {
    case 1000: return "直接法マスタ";
    case 1010: return "取引宅地マスタ";
    case 1020: return "取引林地マスタ";
    case 2010: return "直接マスタ";
    case 2020: return "間接マスタ";
    case 2050: return "賃貸マスタ";
    case 3010: return "造成マスタ";
    default: return nullptr;
    }
}

}  // namespace

frmListBox_KAN::frmListBox_KAN() : PickListForm("frmListBox_KAN") {}

frmListBox_KAN::~frmListBox_KAN() = default;

void frmListBox_KAN::GET_MST(const std::string& DBNAME, int LISTTYPE, int LISTBYTE, const std::string&, bool bSetPos,
                             int largeFactory, double dBunkakaiCD) {
    if (dBunkakaiCD != 0) {
        bunkakai_ = dBunkakaiCD;
        Form::Loading loading(*this);
        imNumber1[2].setValue(dBunkakaiCD);
    }
    largeFactory_ = largeFactory;
    path_ = DBNAME;
    type_ = LISTTYPE;
    width_ = LISTBYTE;
    {
        Form::Loading loading(*this);
        ImText1[0].setText("");
    }
    prepareWindow();
    fillList();
    // The flag served this list; the next one starts from general land.
    ShowForm(bSetPos, 0);
}

void frmListBox_KAN::prepareWindow() {
    // Reset for each list because the form is reused: a unified-code list must end with
    // Target::None, or showMaster would open the previous list's screen.
    target_ = Target::None;
    targetMaster_ = 0;
    targetPref_ = 0;
    const std::string name = fileNamePartOfFrmListBoxKAN(path_);
    // Set afresh each time, since type 1000 turns the text black on its light background and the
    // next list needs white again.
    List1.setForeColor(0xFFFFFF);
    lblMsg.setVisible(false);
    panBunka.setVisible(false);
    panFillter.setVisible(false);
    // The length test makes sure that all three characters of the number are there.
    if (lower(name).rfind("mst_", 0) == 0 && name.size() >= 7) {
        const int n = profile::clampToInt(leadingNumber(name.substr(4, 3)));
        // For "mst_005_13.mdb" the number is 5 and the two characters from position 8 give
        // prefecture 13. A shorter name, or a number outside 3 to 7, leaves the prefecture at 0.
        if (n >= 3 && n <= 7 && name.size() >= 10) targetPref_ = profile::clampToInt(leadingNumber(name.substr(8, 2)));
        if (n < 8) {
            target_ = Target::PrefectureMasters;
            targetMaster_ = n;
            setCaption("県別マスタ");
            List1.setBackColor(kTeal);
        } else {
            target_ = Target::CaseMasters;
            // KAN_MST2 counts its masters from 1, so file number 8 becomes master 1 and file
            // number 12 becomes master 5.
            targetMaster_ = n - 7;
            setCaption("マスタ");
            List1.setBackColor(kNavy);
            lblMsg.setCaption("※入力した文字をダブルクリックするとリストに追加されます");
            lblMsg.setVisible(true);
            // Takes the number from the file name, not the shifted targetMaster_. A master sorted
            // by reading shows the filter panel in place of the hint.
            if (SOU_SOUZO::IsReadingSortedCaseMaster(n)) {
                lblMsg.setVisible(false);
                panFillter.setVisible(true);
            }
        }
        cmdShowMst.setEnabled(true);
        if (targetMaster_ == 4) panBunka.setVisible(true);
    } else {
        setCaption("統一コード");
        cmdShowMst.setEnabled(false);
        List1.setBackColor(kTeal);
    }
    // Runs after the file name test because the type has the last word on title and button: these
    // lists have no maintenance screen to open from here.
    if (const char* title = caseListTitle(type_)) {
        if (type_ == 1000) {
            List1.setBackColor(kLightYellow);
            List1.setForeColor(0x000000);
        }
        cmdShowMst.setEnabled(false);
        setCaption(title);
    }
    std::string base = name;
    if (base.size() > 4 && lower(base.substr(base.size() - 4)) == ".mdb") base.resize(base.size() - 4);
    setCaption(caption() + " － [" + base + "]");
}

void frmListBox_KAN::fillList() {
    List1.Clear();
    CaseMasterListRequest q;
    q.path = path_;
    q.type = type_;
    q.width = width_;
    q.largeFactory = largeFactory_;
    q.readingPrefix = ImText1[0].text();
    // The number narrows the list only for types 0 and 10, and only while the box is ticked and
    // the number is not 0. It is read from the entry field, so a value the user has changed there
    // counts at the next fill.
    if ((type_ == 0 || type_ == 10) && Check1[0].checked() && imNumber1[2].value() != 0) q.bunkakai = imNumber1[2].value();
    for (const auto& r : caseMasterListRows(q)) List1.AddItem(r);
}

void frmListBox_KAN::AddItem(const std::string& szText) {
    // The first row added to an empty list marks it as the owner's own, so path, target and panels
    // of the former list are dropped. Rows added to a list that already has entries join it
    // without this reset. fillList adds to List1 directly and so does not trigger it.
    if (List1.ListCount() == 0) {
        target_ = Target::None;
        targetMaster_ = 0;
        targetPref_ = 0;
        path_.clear();
        lblMsg.setVisible(false);
        panBunka.setVisible(false);
        panFillter.setVisible(false);
        setCaption("マスタ");
    }
    PickListForm::AddItem(szText);
}

void frmListBox_KAN::ShowForm(bool bSetPos, int largeFactory) {
    largeFactory_ = largeFactory;
    // Without an owner or an active field the list is shown where it last stood.
    if (bSetPos && owner_) {
        if (forms::Control* field = owner_->activeControl()) {
            int col = 0, row = 0;
            const bool appraisers = type_ == 0 || type_ == 10;
            // Appraiser lists get their full size; the others keep theirs and only move.
            SetPos(*field, false, col, row, appraisers ? 3800 : 0, appraisers ? 5000 : 0, !appraisers);
        }
    }
    showOrHide();
}

void frmListBox_KAN::SetPos(forms::Control& control, bool blnRight, int& col, int& row, int wd, int hi,
                            bool bTopLeftOnly) {
    try {
        const PickAnchor a = anchorFor(control, col, row);
        setAnchor(&control);
        // The present width and height go in so that a call that only moves the list can work with
        // its current size. An empty result leaves the window where it is.
        const auto r = caseMasterPickListRect(a, blnRight, wd, hi, screenWidth(), screenHeight(), bTopLeftOnly,
                                              rect_.width, rect_.height);
        if (r) place(*r, !bTopLeftOnly);
    } catch (const std::exception&) {
        // The list stays where it was.
    }
}

// Only trailing blanks are cut; leading ones stay part of the text handed back.
std::string frmListBox_KAN::pickedText(const std::string& entry) const { return rtrimBlanks(entry); }

// The target decides how targetMaster_ is read: file number 5 opens KAN_MST1 with master 5, file
// number 9 opens KAN_MST2 with master 2. With no target nothing opens and the list is not
// refilled, which keeps rows an owner added.
void frmListBox_KAN::showMaster() {
    if (target_ == Target::PrefectureMasters) {
        KAN_MST1 screen;
        screen.Disp(targetMaster_, targetPref_);
        screen.Unload();
    } else if (target_ == Target::CaseMasters) {
        KAN_MST2 screen;
        screen.Disp(targetMaster_);
        screen.Unload();
    } else {
        return;
    }
    fillList();
}

}  // namespace masters::ui
