// SO_18 (収益還元法): page 2 of the large-factory report. The income price of the standard land by the
// direct method from a large-factory direct-method master of "Qv_SO_S01.MDB" (its land's own masters
// only, copied afresh on every load after the survey sheet SO_H4 was synchronised into it), or the
// approach marked 算定不可能 with its reasons. The income price per ㎡ (value 19) is read by pages 4,
// 6 and 7; 算定方法 and the master key (文字 1/1, 実数 1/1) by page 10. The income page of the series
// table (`IncomePage`) with its own value map.
//
// The keys travel in the hand-over of core::caseHandOver(): DirectMasterKeyName / DirectMasterKeyNumber
// (DirectCaseKey), NewDirectMasterLand / NewDirectMasterNumber (IncomeNewCaseKey),
// IndirectCaseKeyName / IndirectCaseKeyNumber (IndirectCaseKey).
//
// The older indirect block (an old income case of "SO_S04.MDB") is not shown and cannot be chosen;
// its values are cleared, loaded, saved, copied afresh and worked out with the page.
#pragma once

#include <string>

#include "sheets/income_page.h"

namespace sheets {

class SO_18 : public IncomePage {
public:
    SO_18();

    void KEISAN_SO_18_1() { Calculate(); }
    void KEISAN_SO_18_2() { ShowImpliedFactor(); }
    void GET_SO_S04(int, const std::string& name, double number) { GetIndirectCase(name, number); }
};

}  // namespace sheets
