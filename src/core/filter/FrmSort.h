// FrmSort: the sort dialog. The list screen passes every item it can sort on and its current keys,
// the user builds an ordered list of keys, each ascending or descending, and after OK the screen
// reads the keys back (SortKomokuCnt / SortKomoku / SortAsc, or SortKeys). The dialog only edits
// the list: it builds no ORDER BY; the screen sorts its grid and keeps the keys (sort_keys.h).
//
// The chosen keys are shown in a report list view with the columns "項目名" and "昇順・降順";
// the user selects keys freely (Ctrl toggles one, Shift extends a run) to remove or move them.
#pragma once

#include <string>
#include <vector>

#include "core/filter/sort_keys.h"
#include "platform/forms/forms.h"

namespace core {

class FrmSort : public forms::Form {
public:
    FrmSort();

    forms::ControlArray<forms::ListBox> Lst{*this, "Lst"};
    forms::Panel PanKeys{*this, "PanKeys"};  // holds the key list at its size
    forms::ControlArray<forms::ListView> Lve{*this, "Lve"};
    forms::Panel PanMove{*this, "PanMove"};
    forms::ControlArray<forms::Button> CsCmd{*this, "CsCmd"};
    forms::Frame FraOrder{*this, "FraOrder"};
    forms::Frame FraDirection{*this, "FraDirection"};
    forms::ControlArray<forms::TextBox> ImTxt{*this, "ImTxt"};
    forms::ControlArray<forms::OptionButton> Opt{*this, "Opt"};
    forms::Button CmdOK{*this, "CmdOK"};
    forms::Button CmdCancel{*this, "CmdCancel"};

    // Shows the dialog modally; 1 for OK, 2 for cancel or the close box.
    int Disp(const std::vector<std::string>& szAllTBL, const std::vector<SortKey>& current);

    // The chosen keys, read from the list as it stands (1-based).
    long SortKomokuCnt() const;
    std::string SortKomoku(long lnIndex) const;
    bool SortAsc(long lnIndex) const;
    std::vector<SortKey> SortKeys() const;

    // Rows of the key list that are selected (1-based, ascending); empty when none.
    std::vector<int> selectedKeyRows() const;
    // Selects rows first..last of the key list (0 = none) from code, the first one current.
    void selectKeyRows(int first, int last);

private:
    struct Item {
        std::string name;
        bool chosen = false;
        bool ascending = true;
    };
    enum class After { Open, Add, Remove, Move };

    void layoutForm();
    void resetColumns();
    void resetControls();
    void rebuildChosen();
    void refresh(After after, const std::vector<std::string>& names);
    void addSelected();
    void removeSelected();
    void moveSelected(int delta);
    void showSelectedKey();
    void setDirection(bool ascending);
    Item* findItem(const std::string& name);

    std::vector<Item> all_;
    std::vector<SortKey> chosen_;
    int answer_ = 2;
    bool activated_ = false;
};

}  // namespace core
