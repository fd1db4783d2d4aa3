// SO_21 (公示（標準）価格を規（比）準とした価格の査定): page 5 of the large-factory report. The general
// page 5 (SO_07) on the large-factory published-price cards "SO_K03.MDB" (card SO_K03_1, list
// SO_21_G): the 公示地 and the 基準地 slot standardised by their breakdown totals under the file's
// rules, the price rounded for item kind 7 of the large-factory column, the regional differentials of
// both points taken from the correction input SO_17_H (rows 6 and 7; its grading kept in
// "SO_17.MDB"), and the half-year rates page 6 shows and edits.
#pragma once

#include <string>

#include "sheets/SO_07.h"

namespace sheets {

class SO_21 : public SO_07 {
public:
    SO_21();

    void KEISAN_SO_21_1() { KEISAN_SO_07_1(); }
    void KEISAN_SO_21_2() { KEISAN_SO_07_2(); }
    double KEISAN_SO_21_3(const std::string& rule, int base) { return KEISAN_SO_07_3(rule, base); }
    void ClearPublicPriceSlot(int slot) { ClearPointSlot(slot); }
    void DeleteSlotBreakdownRows(int slot) { ClearCaseFactorColumns(slot); }
    // Row 6 (slot 0, 公示地) or 7 (slot 1, 基準地) of the correction input.
    void OpenRegionalFactorInput(int row) { ShowRegionalFactorInput(row == 7 ? 1 : 0); }
    void TakeRegionalFactors(SO_03_H& input) {
        TakeRegionalFactorResults(input, 0);
        TakeRegionalFactorResults(input, 1);
    }
};

}  // namespace sheets
