/*
 * Shows income cases in a modal grid and hands the double-clicked one back through shared state.
 * The opener sets the pick kind first; loading clears the picked flag, the first activation fills
 * the grid for that kind, and a pick stores the case key, sets the flag and closes. The derived
 * lists differ only in land kinds, the state they refer to and whether they read the large-factory
 * cases.
 */
#include "sheets/income_case_lists.h"

#include "core/base/sheet_handover.h"
#include "core/base/window_pos.h"
#include "core/grid/cls_focus.h"
#include "core/grid/kelmar_controls.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/print_v7_number.h"
#include "platform/forms/message_box.h"
#include "sheets/case_sources.h"

namespace sheets {

// The pick kind and picked flag are held by reference, so both integers must outlive the form.
IncomeCaseListForm::IncomeCaseListForm(const char* name, std::set<int> landKinds, int& pickKind, int& picked)
    : Form(name, "収益事例データ一覧"), landKinds_(std::move(landKinds)), pickKind_(pickKind), picked_(picked) {
    setDialog(true);
    setBackColor(0xC0FFFF);
    setSize(10170, 7290);
    SSPanel2.setCaption("　　　　収益事例データ一覧");
    SSPanel2.setParent(&SSPanel1);
    CSCmdBtn1.add(0).setCaption("閉じる");
    CSCmdBtn1[0].setParent(&SSPanel1);
    CSCmdBtn1[0].setCancel(true);
    Label1.add(0).setCaption("呼出する場合・・・ダブルクリック");
    Label1[0].setParent(&SSPanel1);
    vaSpread1.setParent(&SSPanel1);
    vaSpread1.setFont("ＭＳ Ｐゴシック", 9);
    vaSpread1.setMaxCols(5);
    vaSpread1.setMaxRows(0);
    static const char* const headings[] = {"", "事例番号", "収益価格", "収益価格（円／㎡）", "管　　理", "番号"};
    static const double widths[] = {4, 22, 14, 16, 20, 8};
    for (int c = 0; c <= 5; ++c) {
        vaSpread1.SetText(c, 0, headings[c]);
        vaSpread1.setColWidth(c, widths[c]);
    }
    vaSpread1.setOperationMode(1);

    row({&SSPanel2});
    row({&Label1[0], forms::stretch(), &CSCmdBtn1[0]}, &SSPanel1);
    row(std::vector<forms::LayoutItem>{forms::grow(vaSpread1)}, &SSPanel1, true);
    row(std::vector<forms::LayoutItem>{forms::grow(SSPanel1)}, nullptr, true);

    // Clearing the flag here means that closing without a pick leaves 0 for the opener to read.
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        MduWnd::RestoreWindowPos(*this);
        picked_ = 0;
        filled_ = false;
    };
    // The guard is set before loading, so an activation that arrives while a message box is up
    // cannot start a second fill. A kind other than 0 or 1 leaves the grid empty.
    onActivate = [this] {
        if (filled_) return;
        filled_ = true;
        if (pickKind_ == 0) LOAD_SO_S01();
        else if (pickKind_ == 1) LOAD_SO_S02();
    };
    onUnload = [this] { MduWnd::SaveWindowPos(*this); };
    vaSpread1.onCellDblClick = [this](int, int row) { pick(row); };
    CSCmdBtn1.onClick([this](int) { Unload(); });
}

IncomeCaseListForm::~IncomeCaseListForm() = default;

void IncomeCaseListForm::LOAD_SO_S01() { fill(true); }
void IncomeCaseListForm::LOAD_SO_S02() { fill(false); }

// Has to run before the first activation, because fill reads the flag to choose its loader.
void IncomeCaseListForm::listLargeFactoryCases() {
    largeFactory_ = true;
    vaSpread1.SetText(1, 0, "標準地番号");
    vaSpread1.SetText(2, 0, "収益価格(円)");
}

void IncomeCaseListForm::fill(bool oldDirect) {
    if (!largeFactory_ || !oldDirect) vaSpread1.SetText(1, 0, "事例番号");
    // The sheets:: prefix is needed: unqualified, these names would find the member functions,
    // which take no land kinds.
    const IncomeCaseList list = largeFactory_ ? (oldDirect ? sheets::LOAD_SO_S03(landKinds_) : sheets::LOAD_SO_S04(landKinds_))
                                              : (oldDirect ? sheets::LOAD_SO_S01(landKinds_) : sheets::LOAD_SO_S02(landKinds_));
    switch (list.outcome) {
    case IncomeListOutcome::NoFile: return;  // an empty list the user closes
    case IncomeListOutcome::EmptyMaster:
        forms::MsgBox(oldDirect ? "収益事例マスタ（直接法）データが存在しません！" : "収益事例マスタ（間接法）データが存在しません！",
                      forms::vbExclamation);
        Unload();
        return;
    case IncomeListOutcome::NoCaseOfKind:
        forms::MsgBox("対象事例データが存在しません！", forms::vbExclamation);
        Unload();
        return;
    case IncomeListOutcome::Rows: break;
    }
    // Row 0 holds the headings, so the cases occupy rows 1 to the list size.
    vaSpread1.setMaxRows(static_cast<int>(list.rows.size()));
    int r = 0;
    for (const auto& row : list.rows) {
        ++r;
        vaSpread1.SetText(4, r, row.name);
        // Written without digit grouping because pick reads the number back from this text.
        vaSpread1.SetText(5, r, PRINT_V7::FormatPattern(row.number, "#########0"));
        vaSpread1.SetText(2, r, row.price);
        vaSpread1.SetText(3, r, row.unitPrice);
        vaSpread1.SetText(1, r, row.caseLabel);
    }
}

void IncomeCaseListForm::pick(int row) {
    // Rejects the heading row; on an empty list the maximum is 0, so no row passes.
    if (row < 1 || row > vaSpread1.MaxRows()) return;
    core::HandOverKey key{vaSpread1.GetText(4, row), QvGlobal::LeadingNumber(vaSpread1.GetText(5, row))};
    // Kind 0 fills the direct-method key and any other kind the indirect one, for the
    // large-factory lists too.
    auto& h = core::caseHandOver();
    (pickKind_ == 0 ? h.OldDirectCaseKey : h.IndirectCaseKey) = key;
    picked_ = 1;
    Unload();
}

SO_04_G::SO_04_G()
    : IncomeCaseListForm("SO_04_G", {1, 3}, core::caseHandOver().CasePickKind, core::caseHandOver().CasePicked) {}

SO_12_G::SO_12_G()
    : IncomeCaseListForm("SO_12_G", {2, 3}, core::caseHandOver().ResidualCasePickKind,
                         core::caseHandOver().ResidualCasePicked) {}

// One static instance serves both large-factory lists, which keeps the references their forms hold
// valid.
FactoryIncomeListState& factoryIncomeLists() {
    static FactoryIncomeListState state;
    return state;
}

SO_18_G::SO_18_G()
    : IncomeCaseListForm("SO_18_G", {1, 3}, factoryIncomeLists().IncomeListPickKind,
                         factoryIncomeLists().IncomeListPicked) {
    listLargeFactoryCases();
}

SO_27_G::SO_27_G()
    : IncomeCaseListForm("SO_27_G", {2, 3}, factoryIncomeLists().ResidualListPickKind,
                         factoryIncomeLists().ResidualListPicked) {
    listLargeFactoryCases();
}

}  // namespace sheets
