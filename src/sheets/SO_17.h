// SO_17 (取引事例比較法): page 1 of the large-factory report. The general page 1 (SO_03) on the
// large-factory case master "SO_T02.MDB": the same five slots ａ..ｅ, correction chain, averages,
// 比準価格 and reasons, its breakdown columns in "SO_17.MDB" graded by the large-factory correction
// input SO_17_H, the card SO_T02_1 (whose location text is its control 37), and the direct print of
// page F-2-1. The case key handed to the card (CaseKeyName / CaseKeyNumber) is
// cases::caseState().CurrentCaseT02.
#pragma once

#include <string>

#include "sheets/SO_03.h"

namespace sheets {

class SO_17 : public SO_03 {
public:
    SO_17();

    // The page's routines under this page's names (the arithmetic and slot operations of SO_03).
    void KEISAN_SO_17_1() { KEISAN_SO_03_1(); }
    void KEISAN_SO_17_2(int boxIndex) { KEISAN_SO_03_2(boxIndex); }
    void GET_SO_T02(int k, const std::string& caseName, double caseNumber) { GET_SO_T01(k, caseName, caseNumber); }
    void LockCaseSlots() { LockAdoptedCases(); }
    void BuildSlotTable() { InitCaseSlotMap(); }
    void DeleteCaseGridColumns(int n) { ClearCaseFactorColumns(n); }
    void MoveCaseGridColumns(int n, int m) { ShiftCaseFactorColumns(n, m); }
    void OpenRegionalCorrection() { ShowRegionalFactorInput(); }
    void TakeRegionalCorrection(SO_03_H& input) { TakeRegionalFactorResults(input); }
};

}  // namespace sheets
