// SO_26 (比　準　価　格): page 9 of the large-factory report, the first appraisal page (借地権 1). The
// general leasehold comparison (SO_11) on the large-factory case master "SO_T02.MDB" (cases of 土地区分
// 2 or 3, card SO_T02_1 whose location text is its control 37): three slots a-c, the six factors,
// the trial prices and their mean, the comparison price (value 35, read by pages 13 and 14) and its
// reasons. The case key travels in CaseKeyName / CaseKeyNumber (cases::caseState().CurrentCaseT02).
#pragma once

#include <string>

#include "sheets/SO_11.h"

namespace sheets {

class SO_26 : public SO_11 {
public:
    SO_26();

    void KEISAN_SO_26_1() { KEISAN_SO_11_1(); }
    void KEISAN_SO_26_2(int index) { KEISAN_SO_11_2(index); }
    void GET_SO_T02(int k, const std::string& caseName, double caseNumber) { GET_SO_T01(k, caseName, caseNumber); }
    void LockCaseSlots() { LockAdoptedSlots(); }
};

}  // namespace sheets
