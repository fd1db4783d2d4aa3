// The income pages of every series are one page: the direct method from an income master (its
// figures copied afresh on every load into the page's own boxes), an optional indirect block of an
// old income case, the method options (直接法, 間接法, 算定不可能), the pick list of masters, the
// master card, and (on the freehold pages) the reasons with their warnings. Pages 2 (SO_04, SO_18)
// adopt their master; the land-residual pages (SO_12, SO_27) take page 2's method and master on every
// load. What they differ in is data (`IncomeTwin`): box numbers, master rows, case sources, the
// arithmetic, the layout.
#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "sheets/case_sources.h"
#include "sheets/income_arithmetic.h"
#include "sheets/sheet_page.h"

namespace sheets {

class IncomePage;

// One value of the master (直接法２ 頁番号, 値番号) copied into ImNumber1(box); an optional row that the
// master does not hold leaves the box as it was.
struct MasterRow {
    double page, value;
    int box;
    bool optional = false;
};

enum class IndirectSource {
    None,
    IncomeCase,     // "SO_S02.MDB": the case's fields and its cap rate (general page 2)
    ResidualCase,   // "SO_S02.MDB": the leasehold controls of SO_S02_6 (general land-residual page)
    FactoryCase,    // "SO_S04.MDB": the old large-factory case (large-factory page 2, hidden)
};

enum class MasterSync { ForLandKind, FromSurveySheet };

struct IncomeTwin {
    SheetTraits traits;
    const char* followsPage = nullptr;          // the page whose method and master are taken on load
    MasterSync sync = MasterSync::ForLandKind;
    std::vector<MasterRow> masterRows;
    std::vector<std::pair<int, int>> directClear;  // ImNumber1 ranges the direct block clears
    std::pair<int, int> indirectClear{0, -1};
    std::vector<int> masterLocks;               // read-only while a master is adopted
    std::vector<int> indirectLocks;             // read-only while an indirect case is adopted
    std::vector<int> listKinds;                 // 宅地区分 of the masters the list offers (empty: no list)
    int listColumn = 0;                         // directMasterListEntries' column (large factory 1)
    bool listKeepsKeys = false;                 // adopt the picked line's whole key, not its cut columns
    bool listChecksLand = false;                // a master of another land is refused
    IndirectSource indirect = IndirectSource::None;
    bool indirectChoosable = false;             // 間接法 may be chosen (otherwise a click is undone)
    bool indirectShown = true;
    bool recopyOnOptionMouse = false;
    bool reasons = false;                       // the reasons tab (ImText1(3)) and its warnings
    int priceBox = 0;                           // the income price per ㎡ the warnings look at
    int impliedBox = 0;                         // Enter here shows the implied regional factor
    int impliedFactorBox = 0;                   // the regional factor a typed figure there sets
    int areaEnterFocus = 0;                     // where Enter in the area goes (0: stays), after the arithmetic
    bool hideSetLabel = true;                   // the tax-office note follows the setting both ways
    const char* clearQuestion = "直接法をクリアしますか？";
    // The page's arithmetic over n[0..numberLast] (n[0] unused) and the area; false: nothing changed.
    bool (*calculate)(std::vector<double>& n, double area, IncomeMethod method, bool taxOffice) = nullptr;
    std::vector<int> computedBoxes;
    // The implied regional factor (Label2(0)); the boxes it refreshes are written back too.
    std::optional<double> (*implied)(std::vector<double>& n) = nullptr;
    std::vector<int> impliedRefreshes;
    void (*layout)(IncomePage& page) = nullptr;
};

// The page's arithmetic over its numbers struct (`IncomeNumbers`, `ResidualNumbers`, ...), as the
// twin table calls it: the boxes in, the routine, the boxes out.
template <class Numbers, bool (*Routine)(Numbers&, IncomeMethod, bool)>
bool calculateAs(std::vector<double>& n, double area, IncomeMethod method, bool taxOffice) {
    Numbers v;
    std::copy(n.begin(), n.end(), v.n.begin());
    v.area = area;
    if (!Routine(v, method, taxOffice)) return false;
    std::copy(v.n.begin(), v.n.end(), n.begin());
    return true;
}
template <class Numbers, class Routine>
std::optional<double> impliedAs(std::vector<double>& n, Routine routine) {
    Numbers v;
    std::copy(n.begin(), n.end(), v.n.begin());
    const auto factor = routine(v);
    std::copy(v.n.begin(), v.n.end(), n.begin());
    return factor;
}

class IncomePage : public SheetPage {
public:
    forms::Frame SSFrame1{*this, "SSFrame1"};
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};  // 直接法, 間接法, 算定不可能
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};        // 文章, 直接法クリア, 間接法クリア, 理由クリア
    forms::ControlArray<forms::Button> CSCmdBtn2{*this, "CSCmdBtn2"};        // 0 the master list, 1 the indirect list
    forms::ControlArray<forms::Button> cmdOpen{*this, "cmdOpen"};            // 1 the master card
    forms::Button cmdNew{*this, "cmdNew"};                                   // 新規作成
    forms::Frame frameDirect{*this, "frameDirect"};
    forms::Frame frameIndirect{*this, "frameIndirect"};
    forms::Panel SSPanel2{*this, "SSPanel2"};
    forms::Label SetLabel{*this, "SetLabel"};                                // ※税務署エクセル仕様で実行中
    forms::ControlArray<forms::Label> Label4{*this, "Label4"};

    ~IncomePage() override;

    // The page's arithmetic and the implied regional factor of a typed net income.
    void Calculate();
    void ShowImpliedFactor();
    // The master of the key into the page (nothing without "Qv_SO_S01.MDB"; a key no longer stored
    // stays, gone, with the figures it brought).
    void GET_Qv_SO_S01(int kind, const std::string& name, double number);
    // The indirect case of the key into the indirect block.
    void GetIndirectCase(const std::string& name, double number);
    // The indirect case just picked and its method marked as the user's choice.
    void indirectCaseChosen();
    // Page 2's method and master key, on the land-residual pages.
    void TakeIncomePage(const std::string& number);
    void LOAD_Qv_SO_S01();
    void DispLabelShuekiBun();
    void LockCopiedValues();
    // Clears the direct block, works the page out again and locks.
    void ClearDirectMethod();
    void ClosePicker() { HidePickList(); }
    static bool DirectCardExists(const std::string& name, double number);

    const IncomeTwin& twin() const { return twin_; }

    // Layout helpers for the twins.
    forms::NumberBox& numberBox(int i, const char* format, forms::Control& parent);
    // The reasons sub-page's controls: caption, font switch, the guide MsgPanel(0) and the length
    // warning MsgPanel(1), the text ImText1(3), the note, the sentence and clear buttons.
    void buildReasons(forms::Panel& reasons);
    forms::Panel& page(int i) { return subPage(i); }

protected:
    explicit IncomePage(IncomeTwin twin);

    void setDefaults() override;
    void lockPass() override { LockCopiedValues(); }
    void copyAdoptedCases() override;
    void recalculate() override { Calculate(); }
    void beforePut() override;
    void textChange(int) override;
    void numberEnter(int index) override;
    void putExtra(store::PageValues& v) override;
    void getExtra(const store::LoadedPage& page) override;
    bool pageListEnter(int target, const std::string& text) override;
    std::vector<AdoptedKey> adoptedKeys() const override;

private:
    IncomeMethod method() const;
    const char* indirectMaster() const;
    void buildControls();
    void clearDirect();
    void clearIndirect();
    void optionClicked(int index);
    void optionMouse(int index);
    void clearButton(int index);
    void openDirectList();
    void openCard(bool fresh);
    void pickIndirectCase();
    void syncMaster(const std::string& land);
    std::vector<double> numbers() const;

    IncomeTwin twin_;
    std::vector<PickedKey> listKeys_;   // the whole key of each line of the master list
};

}  // namespace sheets
