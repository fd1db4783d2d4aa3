// FrmFilter: the filter dialog ("絞込み"). One grid row per descriptor of a ClsFilter, with up to
// three value cells and a match-mode cell. A list screen fills the filter, calls Disp with itself
// and the filter, and after OK builds its SELECT from the filter's pieces. The dialog writes only
// into the filter; it never touches a database.
//
//   FrmFilter& dlg = ...;                      // loaded by the caller
//   if (dlg.Disp(*this, filter) == 1) { where += filter.GetSQLCaseString("所在"); ... }
#pragma once

#include "core/grid/cla_spread.h"
#include "platform/forms/forms.h"

namespace core {

class ClsFilter;

// What a caller form offers when its filter has the prefecture row "F_KEN_NAME": called when
// that row's value changes, it may change the filter's descriptors (refill another row's choices);
// the dialog rebuilds its grid from the filter afterwards.
class FilterShiReloadTarget {
public:
    virtual ~FilterShiReloadTarget() = default;
    virtual void FilterShiReload(ClsFilter& obFilter) = 0;
};

class FrmFilter : public forms::Form {
public:
    // Grid columns.
    enum Column : int {
        ColName = 1,   // hidden: the descriptor's ColName
        ColType = 2,   // hidden: the descriptor's ColType
        ColTitle = 3,
        ColValue1 = 4,
        ColValue2 = 5,  // or the label "～" for two-value kinds
        ColValue3 = 6,  // or the upper bound for two-value kinds
        ColMatch = 7,
    };
    static constexpr const char* kPrefectureField = "F_KEN_NAME";
    static constexpr long kLabelColor = 0xE0E0E0;  // light grey

    FrmFilter();
    ~FrmFilter() override;

    forms::Panel PanHead{*this, "PanHead"};
    forms::Panel PanFoot{*this, "PanFoot"};
    forms::Panel PanGrid{*this, "PanGrid"};  // holds the grid at its size
    forms::Grid Spd{*this, "Spd"};
    forms::ControlArray<forms::Button> CsCmd{*this, "CsCmd"};

    // Shows the dialog modally over the filter; 1 for OK, 2 for cancel or the close box.
    int Disp(forms::Form& obFrm, ClsFilter& obFilter);

    // The grid wrapper bound to Spd (for callers and tests that read cells as the screen does).
    ClaSpread& spread() { return spd_; }
    // Grid row of a descriptor's field name; 0 when none.
    long rowOf(const std::string& colName);

private:
    void buildGrid();
    void buildRow(long row, long index);
    void labelCell(long col, long row, const std::string& text);
    bool isLabel(long col, long row);
    std::string valueOf(long col, long row);
    void autoMatch(long col, long row);
    void prefectureChanged(long row);
    void clearRow(long row);
    void clearAll();
    void writeBack();
    void clearInputs();

    ClaSpread spd_;
    forms::Form* caller_ = nullptr;
    ClsFilter* filter_ = nullptr;
    int answer_ = 2;
    bool activated_ = false;
    bool building_ = false;
};

}  // namespace core
