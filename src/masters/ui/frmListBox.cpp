/*
 * Fills and shows the pop-up pick list for a list number. GET_MST works out the database path,
 * prepareWindow derives title, colours and panels from the file name, and fillList reads the
 * entries in the way the kind in pickState() calls for. SetMasterSpec has to run before fillList,
 * which takes both the kind and the text length from that shared state. ShowFill is the other way
 * in: it shows rows a lookup has already collected and reads no database.
 */
#include "masters/ui/frmListBox.h"
#include "platform/forms/form_registry.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "masters/db_access.h"
#include "masters/general_masters.h"
#include "masters/master_catalogue.h"
#include "masters/master_spec.h"
#include "masters/pick_rows.h"
#include "masters/pickers.h"
#include "masters/ui/MST_001.h"
#include "masters/ui/SO_MST2.h"
#include "platform/dao/database.h"
#include "platform/dao/like.h"
#include "platform/forms/backend.h"
#include "platform/forms/grid.h"
#include "platform/profile/ini_file.h"

namespace masters::ui {

namespace {
forms::FormRegistration<frmListBox> registrationOffrmListBox("frmListBox");
}  // namespace


namespace {

// The cast to unsigned char is required: toupper is undefined for negative values, which the bytes
// of Japanese text can give where char is signed. The result serves only for comparing file name
// parts.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Accepts both kinds of separator, and a path without one comes back whole.
std::string fileNamePart(const std::string& path) {
    auto p = path.find_last_of("/\\");
    return p == std::string::npos ? path : path.substr(p + 1);
}

}  // namespace

frmListBox::frmListBox() : PickListForm("frmListBox") {}

frmListBox::~frmListBox() = default;

void frmListBox::GET_MST(int LISTNO, double dBunkakaiCD) {
    // A zero leaves the number of the previous call in place.
    if (dBunkakaiCD != 0) {
        bunkakai_ = dBunkakaiCD;
        Form::Loading loading(*this);
        imNumber1[2].setValue(dBunkakaiCD);
    }
    if (isCaseNameList(LISTNO)) {
        const auto& of = core::openFile();
        // %04d pads to four digits, so file 37 gives "0037". Sixteen bytes also hold the longest
        // 32-bit int with its sign and terminator.
        char folder[16];
        std::snprintf(folder, sizeof folder, "%04d", of.CurrentFileNumber);
        path_ = joinPath(joinPath(core::folders().ValuationRootFolder, folder), caseNameListFile(LISTNO));
    } else {
        path_ = masterPath(LISTNO);
    }
    KELMAR::SetMasterSpec(LISTNO);
    listNo_ = LISTNO;
    {
        Form::Loading loading(*this);
        // The form is reused, and a reading typed for the previous list would otherwise filter
        // this one in fillList.
        ImText1[0].setText("");
    }
    prepareWindow();
    fillList();
    ShowForm();
}

void frmListBox::prepareWindow() {
    if (path_.empty()) return;
    const std::string name = fileNamePart(path_);
    List1.setForeColor(0xFFFFFF);
    panBunka.setVisible(false);
    panFillter.setVisible(false);
    // Cleared first so that a file without the MST_ prefix does not keep the previous master's
    // number, which fillList compares with listNo_.
    masterNo_ = 0;
    // The list is reused: its title is set afresh, never added to the last one.
    setCaption("マスタ");
    if (upper(name).rfind("MST_", 0) == 0) {
        // For "MST_012.mdb" the three characters after the prefix are "012", giving master 12.
        masterNo_ = profile::clampToInt(leadingNumber(name.substr(4, 3)));
        cmdShowMst.setEnabled(true);
        panFillter.setVisible(isReadingMaster(masterNo_));
    } else {
        setCaption("統一コード");
        cmdShowMst.setEnabled(false);
        List1.setBackColor(kTeal);
    }
    std::string base = name;
    if (base.size() > 4 && upper(base.substr(base.size() - 4)) == ".MDB") base.resize(base.size() - 4);
    // Comes after the file name test so that it overrides the title and button state chosen there.
    if (isCaseNameList(listNo_)) {
        cmdShowMst.setEnabled(false);
        setCaption(caseNameListTitle(listNo_));
    }
    // fillList searches for this same separator to exchange the title, so the two texts must stay
    // identical.
    setCaption(caption() + " － [" + base + "]");
}

// The list is emptied before the early returns, so a missing path or file shows an empty list and
// not the previous entries.
void frmListBox::fillList() {
    List1.Clear();
    if (path_.empty()) return;
    const int kind = pickState().MasterKind;
    const int length = pickState().MasterTextLength;
    // A general master that does not exist yet is made now, so the list shows an empty master
    // that the maintenance screen can fill, not a missing file.
    if (listNo_ >= 1 && listNo_ <= kMasterCount && !fileExists(path_)) {
        if (listNo_ == 1) {
            ensureFolder(core::folders().MasterFolder);
            createMasterFile(static_cast<int>(MasterLayout::Appraisers), path_);
        } else {
            ensureGeneralMaster(listNo_);
        }
    }
    const std::string file = findFile(path_);
    if (file.empty()) return;
    auto db = dao::Database::open(file);
    // Splits "マスタ － [MST_012]" into the title "マスタ" and the tail " － [MST_012]", so that retitle
    // changes the title and keeps the file name. Without a separator the whole caption is title
    // and the tail is empty.
    const std::string title = caption().substr(0, caption().find(" － ["));
    const std::string tail = caption().size() > title.size() ? caption().substr(title.size()) : std::string();
    auto retitle = [&](const std::string& t) { setCaption(t + tail); };
    if (kind == 1) {
        List1.setBackColor(kTeal);
        retitle("鑑定評価員登録");
        lblMsg.setCaption("");
        for (auto rs = db.openTable("主テーブル", "IDX1"); !rs.Eof(); rs.MoveNext()) {
            std::string name = rs["評価員名"].toText();
            if (!trimBlanks(name).empty()) List1.AddItem(name);
        }
    } else if (kind == 2) {
        List1.setBackColor(kTeal);
        retitle("マスタ");
        lblMsg.setCaption("※規定値項目");
        for (auto rs = db.openTable("主テーブル", "IDX1"); !rs.Eof(); rs.MoveNext()) {
            std::string t = rs["内容"].toText();
            if (!trimBlanks(t).empty()) List1.AddItem(t);
        }
    } else if (kind == 3) {
        List1.setBackColor(kNavy);
        retitle("マスタ");
        lblMsg.setCaption("※入力した文字をダブルクリックするとリストに追加されます");
        if (isReadingMaster(masterNo_) && masterNo_ == listNo_) {
            lblMsg.setCaption("");
            std::string sql = "SELECT 内容 FROM 主テーブル";
            std::vector<dao::Variant> params;
            // The typed reading is matched as a prefix: "か" becomes "か*". likeEscape keeps
            // wildcards the user typed literal, and binding the pattern as a parameter keeps
            // quotes out of the SQL text.
            if (!ImText1[0].text().empty()) {
                sql += " WHERE VBLIKE(内容２, ?)";
                params.emplace_back(dao::likeEscape(ImText1[0].text()) + "*");
            }
            sql += " ORDER BY 内容２, 内容";
            for (auto rs = db.openRecordset(sql, params); !rs.Eof(); rs.MoveNext())
                List1.AddItem(paddedText(rs["内容"].toText(), length));
        } else {
            for (auto rs = db.openTable("主テーブル", "IDX1"); !rs.Eof(); rs.MoveNext())
                List1.AddItem(paddedText(rs["内容"].toText(), length));
        }
    } else if (isCaseNameList(kind)) {
        List1.setBackColor(kTeal);
        // GROUP BY lists a name once, however many rows carry it.
        for (auto rs = db.openRecordset("SELECT 管理名 FROM 主テーブル WHERE 管理名 IS NOT NULL AND 管理名 <> '' "
                                        "GROUP BY 管理名 ORDER BY 管理名");
             !rs.Eof(); rs.MoveNext())
            List1.AddItem(rs["管理名"].toText());
    }
}

// Zero for col and row selects a grid's active cell; the cell written back is dropped here.
void frmListBox::SetPos(forms::Control& control, bool blnRight) {
    int col = 0, row = 0;
    SetPos(control, blnRight, col, row, 0, 0);
}

void frmListBox::SetPos(forms::Control& control, bool blnRight, int& col, int& row, int wd, int hi) {
    const PickAnchor a = anchorFor(control, col, row);
    setAnchor(&control);
    place(pickListRect(a, blnRight, wd, hi, screenWidth(), screenHeight()), true);
}

void frmListBox::ShowForm() { showOrHide(); }

void frmListBox::ShowFill(const PickerFill& fill, forms::Control* anchor) {
    List1.Clear();
    // A back colour of -1 keeps the colour the list already has.
    if (fill.backColor != -1) List1.setBackColor(fill.backColor);
    lblMsg.setVisible(false);
    for (const auto& r : fill.rows) AddItem(r);
    if (!fill.visible) {
        Hide();
        return;
    }
    if (anchor) {
        int col = 0, row = 0;
        SetPos(*anchor, false, col, row, 5000, 3200);
    }
    ShowForm();
}

// The screens run modally, so control comes back once the user has finished there, and fillList
// then picks up what was changed. Refilling directly and not through GET_MST keeps the typed
// reading and the window's place.
void frmListBox::showMaster() {
    if (listNo_ == 1) {
        MST_001 screen;
        screen.Show(true);
        screen.Unload();
    } else {
        SO_MST2 screen;
        screen.Disp(listNo_);
        screen.Unload();
    }
    fillList();
}

}  // namespace masters::ui
