// SO_37 (公示（標準）価格を規（比）準とした価格の査定): page 6 of the golf-course report. The general
// page 5 (SO_07) on the golf published-price cards "SO_K04.MDB" (card SO_K04_1, list SO_37_G): the
// 公示地 and the 基準地 side standardised by their breakdown totals under the file's rules, the price
// rounded for item kind 13 of the golf column, the regional differentials of both sides taken from the
// correction input SO_34_H (rows 6 and 7; its grading kept in "SO_34.MDB" columns 19-24), and the
// half-year rates page 7 shows and edits.
#pragma once

#include <string>

#include "sheets/SO_07.h"

namespace sheets {

class SO_37 : public SO_07 {
public:
    SO_37();

    void KEISAN_SO_37_1() { KEISAN_SO_07_1(); }
    void KEISAN_SO_37_2() { KEISAN_SO_07_2(); }
    double KEISAN_SO_37_3(const std::string& rule, int start) { return KEISAN_SO_07_3(rule, start); }
    void ClearSide(int side) { ClearPointSlot(side); }
    void DropRegionalDetail(int side) { ClearCaseFactorColumns(side); }
    void LockAdoptedCards() { LockAdoptedSlots(); }
    // The click of cmdPage(n): panel 0 the change rates, 1 the 公示地 side, 2 the 基準地 side.
    void ShowPagePanel(int n) { SelectPageTab(n); }
    // Row 6 (side 0, 公示地) or 7 (side 1, 基準地) of the correction input.
    void OpenRegionalFactorInput(int row) { ShowRegionalFactorInput(row == 7 ? 1 : 0); }
    void ImportRegionalFactors(SO_03_H& input) {
        TakeRegionalFactorResults(input, 0);
        TakeRegionalFactorResults(input, 1);
    }
};

}  // namespace sheets
