// KAN_JireiSelect (事例選択): the dialog a report page opens to adopt cases into its slots. The page
// writes its slot keys into ImText1(i) / ImNumber1(i) (with the card location in ImText4(i) and the
// slot captions in Label1(i)), calls Disp with the case kind and its condition, and after the dialog
// returns with JireiSelectAccepted = 1 reads the keys back. The candidates are the cases of the kind
// that meet the condition, listed from the kind's database of the open valuation file; the rental
// kind ("賃貸") lists the cases of 賃貸事例１ with their values from 賃貸事例２.
//
// A candidate goes into a slot by a double-click (the slot last worked in, else the first empty
// one) or 代入; クリア empties a slot. 採用 refuses a case named twice and a key that is not among
// the candidates (deleted meanwhile, or of another kind) and says which; otherwise it sets
// JireiSelectAccepted = 1 and hides. キャンセル and the close box hide with 0. The dialog stays loaded
// between uses and keeps its slots.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

namespace dao {
class Database;
}

namespace caselist::ui {

// 1 while the page reads the slots of an accepted selection; the page resets it to 0.
int& JireiSelectAccepted();

class KAN_JireiSelect : public forms::Form {
public:
    forms::Grid vaSpread1{*this, "vaSpread1"};  // candidates
    forms::Frame FraSlots{*this, "FraSlots"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};        // slot captions
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};    // 管理名
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // 管理番号
    forms::ControlArray<forms::TextBox> ImText4{*this, "ImText4"};    // card location (shown)
    forms::ControlArray<forms::Button> cmdClear{*this, "cmdClear"};
    forms::ControlArray<forms::Button> CSCmdBtn{*this, "CSCmdBtn"};   // 0 採用, 1 キャンセル, 2 代入
    forms::Label LabelCount{*this, "LabelCount"};

    KAN_JireiSelect();

    // Fills the candidates of `kind` meeting `condition` (an SQL condition on the kind's 主テーブル
    // written by the calling page's code, never by a user) and shows the dialog modally.
    void Disp(forms::Form* caller, const std::string& kind, const std::string& condition);
    // The slot count the page uses (5 on the sales-comparison page, 3 on the comparative-price page).
    void setSlotCount(int n);
    // Puts the candidate of a grid row into a slot (0-based).
    void PutRowIntoSlot(int row, int slot);
    // 採用: the checks, then JireiSelectAccepted = 1 and hidden; false when refused.
    bool Accept();
    void Cancel();

private:
    void fill(const std::string& kind, const std::string& condition);
    void fillRental(dao::Database& db);
    int targetSlot() const;
    int slots_ = 5;
    int lastSlot_ = -1;
};

}  // namespace caselist::ui
