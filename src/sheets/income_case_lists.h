// The modal income case lists "収益事例データ一覧": SO_12_G, from which the land-residual page picks the
// income case of its indirect-method block, and its twin SO_04_G of the income-approach page. Kind 0
// lists the old-format direct-method cases (SO_S01.MDB), kind 1 the indirect-method cases
// (SO_S02.MDB); a double-click leaves the case key in the hand-over globals and closes the list.
#pragma once

#include <set>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

namespace sheets {

class IncomeCaseListForm : public forms::Form {
public:
    ~IncomeCaseListForm() override;

    forms::Panel SSPanel1{*this, "SSPanel1"};
    forms::Panel SSPanel2{*this, "SSPanel2"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::Grid vaSpread1{*this, "vaSpread1"};

    // The lists of the two kinds.
    void LOAD_SO_S01();
    void LOAD_SO_S02();
    // The same under the names of the large-factory twins, which read SO_S03 / SO_S04.
    void LOAD_SO_S03() { LOAD_SO_S01(); }
    void LOAD_SO_S04() { LOAD_SO_S02(); }
    // A column set-up that nothing calls; the grid's design gives the columns.
    void SPREAD_INIT() {}

protected:
    IncomeCaseListForm(const char* name, std::set<int> landKinds, int& pickKind, int& picked);
    // The large-factory twins list SO_S03.MDB and SO_S04.MDB instead.
    // Their grid's design heads column 1 標準地番号 (事例番号 once the indirect cases are listed) and
    // column 2 収益価格(円).
    void listLargeFactoryCases();

private:
    void fill(bool oldDirect);
    void pick(int row);

    std::set<int> landKinds_;
    int& pickKind_;
    int& picked_;
    bool filled_ = false;
    bool largeFactory_ = false;
};

// Page 2's twin: cases of 土地区分 1 or 3; CasePickKind / CasePicked.
class SO_04_G : public IncomeCaseListForm {
public:
    SO_04_G();
};

// Page 9's list: cases of 土地区分 2 or 3; ResidualCasePickKind / ResidualCasePicked.
class SO_12_G : public IncomeCaseListForm {
public:
    SO_12_G();
};

// The hand-over of the large-factory lists (CaseDataList): IncomeListPickKind / IncomeListPicked of
// SO_18_G, ResidualListPickKind / ResidualListPicked of SO_27_G. The picked key goes to
// OldDirectCaseKeyName / OldDirectCaseKeyNumber (kind 0) or IndirectCaseKeyName /
// IndirectCaseKeyNumber (kind 1) of core::caseHandOver().
struct FactoryIncomeListState {
    int IncomeListPickKind = 0, IncomeListPicked = 0;
    int ResidualListPickKind = 0, ResidualListPicked = 0;
};
FactoryIncomeListState& factoryIncomeLists();

// Large-factory page 2's list: cases of 土地区分 1 or 3 of SO_S03.MDB / SO_S04.MDB.
class SO_18_G : public IncomeCaseListForm {
public:
    SO_18_G();
};

// Large-factory page 10's list: cases of 土地区分 2 or 3.
class SO_27_G : public IncomeCaseListForm {
public:
    SO_27_G();
};

}  // namespace sheets
