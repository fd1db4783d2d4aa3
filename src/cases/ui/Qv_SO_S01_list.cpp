// The list pane of the direct-method card: the records of the valuation file's "Qv_SO_S01.MDB" as
// the case-list framework lists the kind "(新書式)純収益算定・直接法", searched by name or by the
// hidden condition grid, loaded by a click and stepped through by the tool bar.
#include <string>

#include "caselist/case_list.h"
#include "caselist/flat_kinds.h"
#include "cases/case_state.h"
#include "cases/direct_method_cases.h"
#include "cases/flat_store.h"
#include "cases/ui/Qv_SO_S01.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "core/grid/list_pane.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "store/creator.h"

namespace direct_card_list {

constexpr const char* kKind = "(新書式)純収益算定・直接法";
const std::string kSearchSection = std::string(kKind) + "_検索";

// The list grid's columns as the settings routines see them.
class SpdColumns : public KELMAR::GridColumns {
public:
    explicit SpdColumns(forms::Grid& g) : g_(g) {}
    int MaxCols() const override { return g_.MaxCols(); }
    bool ColHidden(int col) const override { return g_.colHidden(col); }
    double ColWidth(int col) const override { return g_.ColWidth(col); }
    void SetColHidden(int col, bool hidden) override { g_.setColHiddenAt(col, hidden); }
    void SetColWidth(int col, double width) override { g_.setColWidth(col, width); }

private:
    forms::Grid& g_;
};

}  // namespace direct_card_list

void Qv_SO_S01::SetupCaseList() {
    namespace dl = direct_card_list;
    KAN_JireiIchiran::ZpfSetupSpd_Qv_S01(Spd);
    Spd.setColsFrozen(0);
    Spd.setMaxRows(0);
    Spd.setColWidth(2, 16);
    for (int c = 1; c <= Spd.MaxCols(); ++c) Spd.setColHiddenAt(c, c < 2 || c > 13 || c == 4);
    Spd.setLocked(true);
    static const char* const kConditions[] = {"県ｺｰﾄﾞ", "市区町村ｺｰﾄﾞ", "評価員名", "宅地区分", "宅地番号", "",
                                              "用途(想定建物)", "収益価格", "基準階の実質賃料", "基準階の支払賃料",
                                              "区域区分", "用途地区", "幅員", "地積"};
    vaSpread2.setMaxCols(11);
    vaSpread2.setMaxRows(14);
    for (int r = 1; r <= 14; ++r) vaSpread2.SetText(11, r, kConditions[r - 1]);
    dl::SpdColumns columns(Spd);
    KELMAR::RestoreGridColumns(columns, name(), "Spd");
}

void Qv_SO_S01::ZpfSearchReDisp(bool save, const std::string& searchKindIn) {
    namespace dl = direct_card_list;
    if (save) Sou_jirei::SaveS01();
    std::string kind = searchKindIn;
    if (kind.empty()) kind = KELMAR::ReadKelmarIni(dl::kSearchSection, "検索方法");
    const std::string path = store::valuationFilePath("Qv_SO_S01.MDB");
    if (kind != "0" && kind != "1" && kind != "2" && kind != "7") return;  // other kinds leave the list as it is
    const std::string search = imTxtSearch.text(), kanri = ImTxtKanriNo.text();
    {
        forms::BusyPointer busy;
        core::openFile().CurrentMdbPath = path;
        KAN_JireiIchiran::pu_ReDisp_Ini(path, dl::kKind, large_);
        if (kind == "0" || kind == "1") KAN_JireiIchiran::KanriBangou_Kensaku(kanri, Spd, 0);
        else if (kind == "2") KAN_JireiIchiran::Jirei_Kensaku_Qv_S01(vaSpread2, Spd);
        else KAN_JireiIchiran::Jirei_Kensaku_SaiyoJirei(Spd);
        if (Spd.MaxRows() > 0) KAN_JireiIchiran::ZpfSpdSort(Spd, search, dl::kKind);
    }
    imTxtSearch.setText(search);
    ImTxtKanriNo.setText(kanri);
    KELMAR::WriteKelmarIni(dl::kSearchSection, "検索方法", kind);
    KELMAR::WriteKelmarIni(dl::kSearchSection, "検索文字", ImTxtKanriNo.text());
    KELMAR::WriteKelmarIni(dl::kSearchSection, "検索件数", std::to_string(Spd.MaxRows()));
    // The record on the card becomes the list's active row; nothing is loaded when it is not listed.
    const std::string onCard = ImT_S01_1[0].text();
    const double number = ImN_S01_1[0].value();
    for (int r = 1; r <= Spd.MaxRows(); ++r)
        if (Spd.GetText(2, r) == onCard && cases::leadingNumber(Spd.GetText(3, r)) == number) {
            LoadListRow(r);
            break;
        }
}

void Qv_SO_S01::OpenCaseList() {
    namespace dl = direct_card_list;
    if (!KAN_JireiIchiran::Available()) return;
    Sou_jirei::SaveS01();
    const std::string path = store::valuationFilePath("Qv_SO_S01.MDB");
    core::openFile().CurrentMdbPath = path;
    KAN_JireiIchiran::Disp(*this, dl::kKind, path, ImT_S01_1[0].text(), true, large_);
    ShowOrHideList();
}

void Qv_SO_S01::LoadListCase(const std::string& name, double number) {
    {
        forms::Form::BlockEvents quiet(*this);
        ImT_S01_1[0].setText(name);
        ImN_S01_1[0].setValue(number);
    }
    auto& st = cases::caseState();
    st.NoSaveBeforeLoadS01 = 1;
    int notice = -1;
    Sou_jirei::LoadS01(std::nullopt, large_, notice);
    st.NoSaveBeforeLoadS01 = 0;
}

void Qv_SO_S01::LoadListRow(int row) {
    if (row < 1 || row > Spd.MaxRows()) {
        if (row >= 1) Spd.setActiveCell(2, row);
        return;
    }
    {
        forms::Form::BlockEvents quiet(*this);
        // The record being left is saved under its own key before the key boxes change.
        Sou_jirei::SaveS01();
        ImT_S01_1[0].setText(Spd.GetText(2, row));
        ImN_S01_1[0].setValue(cases::leadingNumber(Spd.GetText(3, row)));
    }
    auto& st = cases::caseState();
    st.NoSaveBeforeLoadS01 = 1;
    int notice = -1;
    Sou_jirei::LoadS01(std::nullopt, large_, notice);
    st.NoSaveBeforeLoadS01 = 0;
    Spd.setActiveCell(2, row);
}

void Qv_SO_S01::StepListRow(int direction) {
    if (Spd.MaxRows() < 1) return;
    const int r = Spd.ActiveRow();
    if (direction == 1) {
        if (r <= 1) {
            forms::MsgBox("最初のデータです。", forms::vbInformation);
            return;
        }
        LoadListRow(r - 1);
    } else {
        if (r >= Spd.MaxRows()) {
            forms::MsgBox("最後のデータです。", forms::vbInformation);
            return;
        }
        LoadListRow(r + 1);
    }
}

void Qv_SO_S01::ShowOrHideList() {
    KELMAR::ShowListPane({Spt, PanLeft, Spd, SSActiveToolBars1, name()}, core::fileSettings().Set01Options[55] != 0);
}

void Qv_SO_S01::SetListPaneWidth(bool open) { KELMAR::SetListPaneWidth({Spt, PanLeft, Spd, SSActiveToolBars1, name()}, open); }

void Qv_SO_S01::PanSearchDisp_Click(int index) {
    if (index == 0) {
        SetListPaneWidth(true);
    } else if (index == 1) {
        SetListPaneWidth(false);
        SSActiveToolBars1.setToolVisible("ID_一覧表示", true);
        SSActiveToolBars1.setToolVisible("ID_一覧非表示", false);
    } else if (index == 2) {
        ZpfSearchReDisp(true, "");
        ShowOrHideList();
    } else if (index == 3) {
        Spd.setMaxRows(0);
        ShowOrHideList();
    }
}

void Qv_SO_S01::CallByName() {
    if (ImT_S01_1[0].text().empty()) {
        forms::MsgBox("管理番号を指定してください！", forms::vbExclamation);
        return;
    }
    ImTxtKanriNo.setText(ImT_S01_1[0].text());
    ZpfSearchReDisp(true, "0");
    ShowOrHideList();
}

void Qv_SO_S01::saveListPane() {
    namespace dl = direct_card_list;
    if (PanLeft.visible() && !Spt.paneSizes().empty())
        KELMAR::WriteKelmarIni(name(), "PanLeftWidth", std::to_string(Spt.paneSizes()[0]));
    dl::SpdColumns columns(Spd);
    KELMAR::SaveGridColumns(columns, name(), "Spd");
}
