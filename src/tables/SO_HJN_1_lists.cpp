// The pick lists of the comparison-table editor: zone and condition codes, item names (built in per
// zone and condition, then those stored), set names, and the grades of an item's master.
#include <algorithm>

#include "core/base/context.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "tables/SO_HJN_1.h"
#include "tables/SO_HJN_2.h"
#include "tables/SO_HJN_4.h"
#include "tables/hjn_item_names.h"
#include "tables/hjn_rounding.h"
#include "tables/hjn_store.h"

void SO_HJN_1::hideList() {
    List1.setVisible(false);
    ListTarget = kListNone;
}

void SO_HJN_1::showKeyList(ListFor kind, forms::Control& below) {
    List1.Clear();
    ListTarget = kind;
    switch (kind) {
    case kListZone:
        for (int i = 1; i <= 6; ++i) List1.AddItem(" " + std::to_string(i) + "|" + T_sisan::ZoneName(i));
        break;
    case kListCondition:
        for (int i = 1; i <= 6; ++i) List1.AddItem(" " + std::to_string(i) + "|" + T_sisan::ConditionName(i));
        break;
    case kListItem: {
        std::vector<std::string> names;
        const std::string condition = ImText1[1].text();
        for (const char* c : {"街路条件", "交通条件", "環境条件", "行政条件"})
            if (condition.empty() || condition == c)
                for (const std::string& n : tables::BuiltInItemNames(c, ImText1[0].text())) names.push_back(n);
        const std::string path = T_sisan::HjnPath();
        if (!QvGlobal::FileExists(path)) {
            ListTarget = kListNone;
            return;
        }
        for (std::string& n : T_sisan::HjnItemNames(path, ImText1[0].text(), ImText1[3].text(), condition))
            if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(std::move(n));
        for (std::string& n : names) List1.AddItem(std::move(n));
        break;
    }
    case kListSetName: {
        const std::string path = T_sisan::HjnPath();
        if (!QvGlobal::FileExists(path)) {
            ListTarget = kListNone;
            return;
        }
        for (std::string& n : T_sisan::HjnSetNames(path)) List1.AddItem(std::move(n));
        break;
    }
    default: return;
    }
    // Below the field it serves (the rows place the fields; these are their places on the form).
    const bool belowNumber = &below == &ImNumber1[0] || &below == &ImNumber1[1];
    const bool secondRow = kind == kListCondition || kind == kListItem;
    const int left = belowNumber ? 1000 : kind == kListZone ? 1600 : 5550;
    const int height = kind == kListZone || kind == kListCondition ? 1890 : 2640;
    List1.setGeometry(left, secondRow ? 900 : 480, kind == kListItem ? 5600 : 3800, height);
    List1.setVisible(true);
}

void SO_HJN_1::keyFieldFocus(bool number, int index) {
    hideList();
    if (number) {
        numberOnFocus_[index] = ImNumber1[index].value();
        showKeyList(index == 0 ? kListZone : kListCondition, ImNumber1[index]);
        return;
    }
    switch (index) {
    case 0: {
        // Below the text box only where the prefecture master is installed; elsewhere the list stays clear
        // of the grid.
        const bool underText =
            QvGlobal::FileExists(QvGlobal::AddPathSeparator(core::folders().MasterFolder) + "mst_002.MDB");
        showKeyList(kListZone, underText ? static_cast<forms::Control&>(ImText1[0]) : ImNumber1[0]);
        break;
    }
    case 1: showKeyList(kListCondition, ImNumber1[1]); break;
    case 2: showKeyList(kListItem, ImText1[2]); break;
    case 3: showKeyList(kListSetName, ImText1[3]); break;
    default: break;
    }
}

void SO_HJN_1::Set_SO_MSTList() {
    const std::string path = T_sisan::GetItemMasterPath(ImText1[2].text());
    if (path.empty()) {
        hideList();
        return;
    }
    List1.Clear();
    List1.setGeometry(4050, 1890, 3195, 2760);
    if (QvGlobal::FileExists(path)) {
        dao::Database db;
        if (KELMAR::OpenDatabase(db, path)) {
            try {
                const bool roadKinds = ImText1[2].text() == "道路の種別";
                auto rs = db.openTable(roadKinds ? "コード表" : "主テーブル", "IDX1");
                for (; !rs.Eof(); rs.MoveNext()) {
                    std::string text = KELMAR::NullToText(rs["内容"]).toText();
                    if (!text.empty()) List1.AddItem(std::move(text));
                }
            } catch (...) {
                KELMAR::CloseDatabase(db);
                throw;
            }
            KELMAR::CloseDatabase(db);
        }
    }
    ListTarget = kListTitles;
    List1.setVisible(true);
}

void SO_HJN_1::List1_DblClick() {
    const int i = List1.ListIndex();
    if (i < 0 || i >= List1.ListCount()) return;
    const std::string entry = List1.List(i);
    const int target = ListTarget;
    // Code entries: a blank, the digit, "|" and the name.
    auto codeOf = [&] { return entry.size() > 1 ? static_cast<double>(entry[1] - '0') : 0.0; };
    auto nameOf = [&] { return entry.size() > 3 ? entry.substr(3) : std::string(); };
    hideList();
    switch (target) {
    case kListZone:
        ImNumber1[0].setValue(codeOf());
        ImText1[0].setText(nameOf());
        QvGlobal::FocusControl(*this, ImText1[3]);
        loadTable();
        break;
    case kListCondition:
        ImNumber1[1].setValue(codeOf());
        ImText1[1].setText(nameOf());
        QvGlobal::FocusControl(*this, ImText1[2]);
        break;
    case kListItem:
        ImText1[2].setText(entry);
        loadTable();
        QvGlobal::FocusControl(*this, SS1);
        hideList();
        break;
    case kListSetName:
        ImText1[3].setText(entry);
        QvGlobal::FocusControl(*this, ImNumber1[1]);
        loadTable();
        break;
    case kListTitles:
        if (!entry.empty()) {
            const int col = SS1.ActiveCol(), row = SS1.ActiveRow();
            if (col >= 1 && row >= 1) {
                SS1.SetText(col, row, entry);
                if (col == 1) Set_Midasi(row);
            }
        }
        QvGlobal::FocusControl(*this, SS1);
        break;
    default: break;
    }
}

void SO_HJN_1::Dsp_SO_HJN_2() {
    if (tables::HasGradeMasterDialog(ImText1[2].text())) {
        SO_HJN_4::Disp(*this);
        return;
    }
    SO_HJN_2::Disp(*this);
}
