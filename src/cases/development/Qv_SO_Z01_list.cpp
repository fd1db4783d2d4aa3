// The list pane of the development card: the cases of "Qv_SO_Z01.MDB" as the case list lists the kind
// 造成, found by name, by the conditions the case list window hands over, or by its special searches;
// a row moved to loads its case, and the tool bar steps through the rows.
#include <algorithm>
#include <string>

#include "caselist/KAN_JireiIchiran.h"
#include "caselist/flat_kinds.h"
#include "cases/case_kinds.h"
#include "cases/case_state.h"
#include "cases/development/Qv_SO_Z01.h"
#include "cases/development_cases.h"
#include "cases/flat_store.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "core/grid/list_pane.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"

namespace {

constexpr const char* kZ01ListKind = "造成";

// The path is put together at every call, so it follows whatever folder GetYearDataPath gives at
// that moment.
std::string z01ListFile() { return QvGlobal::AddPathSeparator(Sou_jirei::GetYearDataPath()) + "Qv_SO_Z01.MDB"; }

// Strips only spaces and tabs, from both ends: "\tA B " becomes "A B". A string of nothing else is
// emptied by the first loop, so the substr starts at 0 and stays valid.
std::string z01ListTrim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

// The list grid's columns as the settings routines see them.
class Z01ListColumns : public KELMAR::GridColumns {
public:
    // Keeps a reference, not a copy, so the grid must outlive the adapter; here it is a local over
    // Spd for a single settings call.
    explicit Z01ListColumns(forms::Grid& g) : g_(g) {}
    int MaxCols() const override { return g_.MaxCols(); }
    bool ColHidden(int col) const override { return g_.colHidden(col); }
    double ColWidth(int col) const override { return g_.ColWidth(col); }
    void SetColHidden(int col, bool hidden) override { g_.setColHiddenAt(col, hidden); }
    void SetColWidth(int col, double width) override { g_.setColWidth(col, width); }

private:
    forms::Grid& g_;
};

}  // namespace

void Qv_SO_Z01::setupListGrid() {
    // The case list's development layout: 管理名 and 管理番号 first, columns 2 to 7 shown, nothing typed.
    KAN_JireiIchiran::ZpfSetupSpd_QV_Z01(Spd);
    Spd.setColsFrozen(0);
    Spd.setMaxRows(0);
    Spd.setColWidth(2, 16);
    // Column 1 and those from 8 up are hidden. Columns 2 and 3 carry the name and number by which
    // SelectListRow finds the case, so their positions must not change.
    for (int c = 1; c <= Spd.MaxCols(); ++c) Spd.setColHiddenAt(c, c < 2 || c > 7);
    Spd.setLocked(true);
    Spd.setOperationMode(3);
    Z01ListColumns columns(Spd);
    // Comes after the widths and hidden flags above, which serve as defaults; run earlier, its
    // restored values would be overwritten by them.
    KELMAR::RestoreGridColumns(columns, "Qv_SO_Z01", "Spd");
}

void Qv_SO_Z01::saveListPane() {
    // The width is written only while the pane is visible, so closing it leaves the previously
    // stored width alone. The check for empty sizes guards the [0].
    if (PanLeft.visible() && !Spt.paneSizes().empty())
        KELMAR::WriteKelmarIni("Qv_SO_Z01", "PanLeftWidth", std::to_string(Spt.paneSizes()[0]));
    Z01ListColumns columns(Spd);
    KELMAR::SaveGridColumns(columns, "Qv_SO_Z01", "Spd");
}

void Qv_SO_Z01::UpdateListPane() {
    if (Spd.MaxRows() < 1) HidePicker();
    KELMAR::ShowListPane({Spt, PanLeft, Spd, SSActiveToolBars1, "Qv_SO_Z01"}, core::fileSettings().Set01Options[55] != 0);
}

void Qv_SO_Z01::ShowListPane(bool open) {
    KELMAR::SetListPaneWidth({Spt, PanLeft, Spd, SSActiveToolBars1, "Qv_SO_Z01"}, open);
}

// An empty s_SearchIdx takes the search method from the settings. A method with no branch below
// runs no search, yet rows already in the grid are still sorted.
void Qv_SO_Z01::ZpfSearchReDisp(bool b_Save, const std::string& s_SearchIdx) {
    searched_ = true;
    if (b_Save) Sou_jirei::SaveZ01();
    std::string method = s_SearchIdx;
    if (method.empty()) method = KELMAR::ReadKelmarIni(std::string(kZ01ListKind) + "_検索", "検索方法");
    // Both texts are read before the search and written back after it, so the boxes end up as they
    // were whatever the search does to them.
    const std::string search = imTxtSearch.text(), kanri = ImTxtKanriNo.text();
    const bool drawing = Spd.ReDraw();
    Spd.setReDraw(false);
    {
        forms::BusyPointer busy;
        const std::string path = z01ListFile();
        core::openFile().CurrentMdbPath = path;
        KAN_JireiIchiran::pu_ReDisp_Ini(path, kZ01ListKind, large_);
        if (method == "0" || method == "1") KAN_JireiIchiran::KanriBangou_Kensaku(kanri, Spd, 0);
        else if (method == "2") KAN_JireiIchiran::Jirei_Kensaku_Qv_Z01(vaSpread2, Spd);
        else if (method == "3") KAN_JireiIchiran::Jirei_Kensaku_Shubetu(Spd);
        else if (method == "4") KAN_JireiIchiran::Jirei_Kensaku_JufukuShozai(Spd);
        else if (method == "7") KAN_JireiIchiran::Jirei_Kensaku_SaiyoJirei(Spd);
        // Method 4 is left out of the sort and keeps the row order its search produced.
        if (method != "4" && Spd.MaxRows() > 0) KAN_JireiIchiran::ZpfSpdSort(Spd, search, kZ01ListKind);
    }
    imTxtSearch.setText(search);
    ImTxtKanriNo.setText(kanri);
    // The case on the card becomes the active row; nothing is loaded when it is not listed.
    const std::string name = z01ListTrim(ImT_Z01_1[0].text());
    const double number = ImN_Z01_1[0].value();
    int found = 0;
    // Name and number must both match, and the first matching row wins if there are duplicates.
    for (int r = 1; r <= Spd.MaxRows() && found == 0; ++r)
        if (z01ListTrim(Spd.GetText(2, r)) == name && cases::leadingNumber(Spd.GetText(3, r)) == number) found = r;
    if (found > 0) SelectListRow(found);
    Spd.setReDraw(drawing);
    UpdateListPane();
}

void Qv_SO_Z01::OpenCaseList() {
    if (!KAN_JireiIchiran::Available()) return;
    try {
        // Saving comes before the list window opens; if it fails, the user gets the reason and
        // stays on the card with the window unopened.
        Sou_jirei::SaveZ01();
    } catch (const std::exception& e) {
        forms::MsgBox("保存できませんでした。" + forms::errorWords(e), forms::vbExclamation);
        return;
    }
    const std::string path = z01ListFile();
    core::openFile().CurrentMdbPath = path;
    KAN_JireiIchiran::Disp(*this, kZ01ListKind, path, ImT_Z01_1[0].text(), true, large_);
    ZpfRe_Disp();
    UpdateListPane();
}

void Qv_SO_Z01::ListCurrentName() {
    if (z01ListTrim(ImT_Z01_1[0].text()).empty()) {
        forms::MsgBox("管理番号を指定してください！", forms::vbExclamation);
        return;
    }
    ImTxtKanriNo.setText(ImT_Z01_1[0].text());
    // "0" forces the search by the text just put in ImTxtKanriNo, whatever method the settings
    // hold, and true saves the card first.
    ZpfSearchReDisp(true, "0");
    UpdateListPane();
}

void Qv_SO_Z01::LoadListCase(const std::string& name, double number) {
    {
        // LoadZ01 is passed neither name nor number, so the key has to be in these fields before
        // the call. Events are blocked so that filling them one after the other sets off no
        // handler halfway.
        forms::Form::BlockEvents quiet(*this);
        ImT_Z01_1[0].setText(name);
        ImN_Z01_1[0].setValue(number);
    }
    auto& st = cases::caseState();
    // This flag is shared state that the list print sets to 1, so it is set again before the load
    // instead of relying on its last value.
    st.NoSaveBeforeLoadZ01 = 0;
    int address = 0;
    Sou_jirei::LoadZ01(std::nullopt, large_ != 0 ? 1 : 0, address);
    zpfInit();
    CalcZouseiCost();
}

// Every return path clears loadingRow_ by hand, and a new early return must do the same. With 5
// rows, row 6 moves the active cell but loads nothing, and row 0 does neither.
void Qv_SO_Z01::SelectListRow(int row) {
    loadingRow_ = true;
    if (row < 1 || row > Spd.MaxRows()) {
        if (row >= 1) Spd.setActiveCell(2, row);
        loadingRow_ = false;
        return;
    }
    {
        forms::Form::BlockEvents quiet(*this);
        ImT_Z01_1[0].setText(z01ListTrim(Spd.GetText(2, row)));
        ImN_Z01_1[0].setValue(cases::leadingNumber(Spd.GetText(3, row)));
    }
    cases::caseState().NoSaveBeforeLoadZ01 = 0;
    try {
        int address = 0;
        Sou_jirei::LoadZ01(std::nullopt, large_ != 0 ? 1 : 0, address);
    } catch (const std::exception& e) {
        loadingRow_ = false;
        forms::MsgBox("呼び出せませんでした。" + forms::errorWords(e), forms::vbExclamation);
        return;
    }
    zpfInit();
    CalcZouseiCost();
    // The cell moves only after a successful load and while loadingRow_ is still true; a failed
    // load returns earlier and does not move it.
    Spd.setActiveCell(2, row);
    loadingRow_ = false;
}

// Direction 1 steps back and 2 forward. With 3 rows, 2 on row 2 loads row 3, and 2 again only
// shows the last-row message.
void Qv_SO_Z01::StepListRow(int direction) {
    if (Spd.MaxRows() < 1) return;
    const int r = Spd.ActiveRow();
    if (direction == 1 && r <= 1) {
        forms::MsgBox("最初のデータです。", forms::vbInformation);
    } else if (direction == 2 && r >= Spd.MaxRows()) {
        forms::MsgBox("最後のデータです。", forms::vbInformation);
    } else {
        SelectListRow(direction == 1 ? r - 1 : r + 1);
    }
}
