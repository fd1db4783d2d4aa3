// frmPointMap1: the users' own points: adding, changing and deleting them in the register and the
// grid, with the duplicate test.
#include <cstdio>

#include "core/base/general.h"
#include "core/base/paths.h"
#include "maps/point_register.h"
#include "maps/ui/FrmPointMap_Z.h"
#include "maps/ui/frmPointMap1.h"
#include "platform/dao/val.h"
#include "platform/forms/message_box.h"

namespace maps::ui {

namespace {

// The editor of one add or change dialogue: loaded for it, unloaded afterwards.
struct PointEditorScope {
    // The slot is a reference to the form's own editor_ pointer. While the scope lives,
    // PointExistsInRegister and CopyEditorToRow read the dialogue's fields through it.
    FrmPointMap_Z editor;
    FrmPointMap_Z*& slot;
    explicit PointEditorScope(FrmPointMap_Z*& s) : slot(s) {
        editor.Load();
        slot = &editor;
    }
    // Runs on every way out of AddPoint and EditResultRow, early returns included. The pointer is
    // cleared before the unload, so nothing reaches the editor through it while it closes.
    ~PointEditorScope() {
        slot = nullptr;
        if (editor.isLoaded()) editor.Unload();
    }
};

}  // namespace

// Built afresh on each call from the folder box and the current kind, so a change of either
// switches the register at once. With no kind the path is empty, which SaveLocalPoint takes as
// nothing to save.
std::string frmPointMap1::GetPointDatabasePath() {
    if (kind_.empty()) return {};
    return mduPointMap::PointDatabasePath(ImText1[1].text(), kind_);
}

// Compares what stands in the editor, not a grid row, so it answers false when no dialogue runs.
// EditResultRow passes the code of the row being changed, so that the point is not held to be its
// own duplicate; AddPoint passes 0.
bool frmPointMap1::PointExistsInRegister(double excludedCode) {
    if (!editor_) return false;
    mduPointMap::LocalPoint p;
    p.kind = kind_;
    p.prefectureCode = editor_->KenCode();
    p.cityCode = editor_->SikuCode();
    p.category = editor_->Bunrui2();
    p.name = editor_->ShisetuName();
    p.name2 = editor_->ShisetuName2();
    try {
        return mduPointMap::PointExists(GetPointDatabasePath(), p, excludedCode);
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
}

// Returns the first matching row, or 0 for none, which is free because rows count from 1. For the
// same reason a skippedRow of 0 skips nothing. All three texts must match exactly; prefecture and
// city are not compared.
int frmPointMap1::FindResultRow(const std::string& category, const std::string& name, const std::string& name2,
                                int skippedRow) {
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
        if (r == skippedRow) continue;
        if (cell(r, kColLine) == category && cell(r, kColName) == name && cell(r, kColName2) == name2) return r;
    }
    return 0;
}

std::string frmPointMap1::DuplicatePointMessage() {
    if (kind_ == "駅") return "同一の駅名は登録出来ません。\r\n駅名2に区分を入力してください。\r\n（例）北口／南口";
    if (kind_ == "バス停") return "同一のバス停は登録出来ません。\r\nバス停2に区分を入力してください。\r\n（例）上り／下り";
    return "同一の施設名は登録出来ません。\r\n施設名2に区分を入力してください。\r\n（例）北口／南口";
}

double frmPointMap1::NextPointCode() { return mduPointMap::NextPointCode(GetPointDatabasePath()); }

// The code column is left as it is, since SaveLocalPoint reads it from the row straight
// afterwards. Distances are not updated either; the callers run ComputeRowDistances after the
// save.
void frmPointMap1::CopyEditorToRow(int row) {
    if (!editor_) return;
    setNumber(row, kColPref, editor_->KenCode());
    setNumber(row, kColCity, editor_->SikuCode());
    setCell(row, kColLine, editor_->Bunrui2());
    setCell(row, kColName, editor_->ShisetuName());
    setCell(row, kColName2, editor_->ShisetuName2());
    setCell(row, kColAddress, editor_->Shozai());
    setNumber(row, kColLat, editor_->Ido());
    setNumber(row, kColLon, editor_->Keido());
    // The star marks the row as an own point: SaveLocalPoint writes only such rows and
    // DeleteSelectedPoint removes only such rows.
    setCell(row, kColOwn, "★");
}

bool frmPointMap1::DeletePointRecord(double code) {
    return mduPointMap::DeletePoint(GetPointDatabasePath(), code);
}

// True also covers the cases with nothing to save; false means that the folder, the file or the
// record could not be written.
bool frmPointMap1::SaveLocalPoint(int row) {
    if (row == 0 || kind_.empty() || vaSpread1.MaxRows() == 0) return true;
    const std::string data = QvGlobal::AddPathSeparator(ImText1[1].text()) + "DATA";
    if (!QvGlobal::FolderExists(data) && !QvGlobal::CreateFolderPath(data)) {
        forms::MsgBox(data + "が作成できないため保存できません！", forms::vbCritical);
        return false;
    }
    const std::string path = GetPointDatabasePath();
    if (path.empty()) return true;
    if (!QvGlobal::FileExists(path) && !CreatePointDatabase(path)) {
        forms::MsgBox("[" + path + "] ファイルが作成できません！", forms::vbCritical);
        return false;
    }
    // Comes after the folder and file checks, so a failure there leaves the row untouched. The
    // record below is then built from the cells, not from the editor.
    CopyEditorToRow(row);
    if (cell(row, kColOwn) != "★") return true;
    mduPointMap::LocalPoint p;
    p.code = number(row, kColCode);
    p.kind = kind_;
    p.category = cell(row, kColLine);
    p.name = cell(row, kColName);
    p.name2 = cell(row, kColName2);
    p.address = cell(row, kColAddress);
    p.latitude = number(row, kColLat);
    p.longitude = number(row, kColLon);
    p.prefectureCode = number(row, kColPref);
    p.cityCode = number(row, kColCity);
    if (!mduPointMap::SavePoint(path, p)) return false;
    // Written back so that the row carries the record's code, by which a later change or delete
    // finds it.
    setNumber(row, kColCode, p.code);
    return true;
}

void frmPointMap1::rowToEditor(int row, FrmPointMap_Z& z) {
    z.setKenCode(number(row, kColPref));
    z.setSikuCode(number(row, kColCity));
    z.setBunrui2(cell(row, kColLine));
    z.setShisetuName(cell(row, kColName));
    z.setShisetuName2(cell(row, kColName2));
    z.setShozai(cell(row, kColAddress));
    z.setIdo(number(row, kColLat));
    z.setKeido(number(row, kColLon));
}

void frmPointMap1::AddPoint() {
    PointEditorScope scope(editor_);
    FrmPointMap_Z& z = scope.editor;
    const int previous = activeRow();
    bool copy = false;
    if (previous > 0) {
        const int a = forms::MsgBox("現在のポイントを複写して追加しますか？", forms::vbYesNoCancel | forms::vbQuestion);
        if (a == forms::vbCancel) return;
        copy = a == forms::vbYes;
    }
    if (copy) {
        rowToEditor(previous, z);
    } else {
        z.setKenCode(ImNumber1[2].value());
        z.setSikuCode(ImNumber1[3].value());
        z.setIdo(ImNumber2[0].value());
        z.setKeido(ImNumber2[1].value());
        for (auto setter : {&FrmPointMap_Z::setBunrui2, &FrmPointMap_Z::setShisetuName, &FrmPointMap_Z::setShisetuName2,
                            &FrmPointMap_Z::setShozai})
            (z.*setter)("");
    }
    for (bool again = false;; again = true) {
        if (!z.Disp(kind_, again)) return;
        // The grid is searched as well as the register because it also holds rows from the
        // location services.
        if (PointExistsInRegister(0) || FindResultRow(z.Bunrui2(), z.ShisetuName(), z.ShisetuName2(), 0) != 0) {
            if (forms::MsgBox(DuplicatePointMessage(), forms::vbOKCancel | forms::vbExclamation) == forms::vbCancel) return;
            continue;
        }
        appendRow();
        const int r = vaSpread1.MaxRows();
        if (SaveLocalPoint(r)) {
            ComputeRowDistances(r);
            ShowRouteForRow(r);
            HighlightRow(highlighted_, r);
            vaSpread1.setActiveCell(kColName, r);
            return;
        }
        // Takes off the row appended for this attempt before the editor opens again. With 12 rows
        // and row 3 active, the attempt adds row 13; a failed save goes back to 12 rows and to row
        // 3.
        vaSpread1.setMaxRows(r - 1);
        if (previous > 0) vaSpread1.setActiveCell(kColName, previous);
    }
}

void frmPointMap1::EditResultRow(int row) {
    if (row < 1 || row > vaSpread1.MaxRows()) return;
    PointEditorScope scope(editor_);
    FrmPointMap_Z& z = scope.editor;
    // Read once before the loop, as the editor has no field for it. It stays the same through
    // every retry.
    const double code = number(row, kColCode);
    rowToEditor(row, z);
    for (bool again = false;; again = true) {
        if (!z.Disp(kind_, again)) return;
        if (PointExistsInRegister(code)) {
            if (forms::MsgBox(DuplicatePointMessage(), forms::vbOKCancel | forms::vbExclamation) == forms::vbCancel) return;
            continue;
        }
        int target = row;
        const int old = activeRow();
        if (code == 0) {
            // A point of the services becomes an own point in the row of its (edited) names.
            target = FindResultRow(z.Bunrui2(), z.ShisetuName(), z.ShisetuName2(), 0);
            // If row 4 of 10 is a service point and gets a new name found nowhere in the grid, row
            // 11 is added and row 4 stays as it was. With its names unchanged, the first row
            // bearing them is used.
            if (target == 0) {
                appendRow();
                target = vaSpread1.MaxRows();
            }
        }
        if (SaveLocalPoint(target)) {
            ComputeRowDistances(target);
            ShowRouteForRow(target);
            HighlightRow(old, target);
            vaSpread1.setActiveCell(kColName, target);
            return;
        }
    }
}

bool frmPointMap1::DeleteSelectedPoint() {
    const int r = activeRow();
    if (r == 0 || kind_.empty() || vaSpread1.MaxRows() == 0) return false;
    if (cell(r, kColOwn) != "★") {
        // The search data of the location services is theirs to keep.
        forms::MsgBox("検索データは削除できません。", forms::vbExclamation);
        return false;
    }
    char prompt[160];
    std::snprintf(prompt, sizeof prompt, "%d行目を削除しても良いですか？", r);
    if (forms::MsgBox(prompt, forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2) == forms::vbCancel) return false;
    const double code = number(r, kColCode);
    // A row with code 0 has no record to delete, so only the grid row goes.
    if (code != 0 && !DeletePointRecord(code)) return false;  // the grid row stays with its point
    vaSpread1.setRow(r);
    vaSpread1.Action(5);  // delete the row
    vaSpread1.setMaxRows(vaSpread1.MaxRows() - 1);
    // The row that moved up is selected, or the new last one. Of 5 rows, deleting row 2 selects
    // row 2 and deleting row 5 selects row 4; deleting a sole row gives 0 and a blank page.
    const int next = r <= vaSpread1.MaxRows() ? r : vaSpread1.MaxRows();
    // The remembered number may now belong to another row or to none, so it is reset and
    // HighlightRow gets 0 as the old row.
    highlighted_ = 0;
    HighlightRow(0, next);
    if (next > 0) {
        ShowRouteForRow(next);
        vaSpread1.setActiveCell(kColName, next);
    } else {
        ShowBlankPage("");
    }
    return true;
}

}  // namespace maps::ui
