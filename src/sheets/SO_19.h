// SO_19 (原　価　法): page 3 of the large-factory report. The general page 3 (SO_05) on the
// large-factory development cases of "Qv_SO_Z01.MDB" (一般大規模区分 1, card opened in its large-factory
// series): the cost rows, the effective-site ratio, the regional grid and its 地域要因, the
// replacement cost by the file's slot 62 rule, the cost price (value 19, read by pages 4, 6 and 7)
// rounded as 積算価格 of the large-factory column, and "ID_一括算定不可能" over every listed land.
// The case key travels in DevelopmentCaseKeyName / DevelopmentCaseKeyNumber
// (core::caseHandOver().DevelopmentCaseKey).
#pragma once

#include "sheets/SO_05.h"

namespace sheets {

class SO_19 : public SO_05 {
public:
    SO_19();

    void KEISAN_SO_19_1() { KEISAN_SO_05_1(); }
    void LockDevelopmentValues() { LockCaseFields(); }
    void ClearCostValues() { ClearCostData(); }
    void MarkAllNotComputable() { MarkAllLandsNotApplicable(); }
};

}  // namespace sheets
