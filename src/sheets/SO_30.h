// SO_30 (試算価格の調整と標準価格の査定): page 13 of the large-factory report, an appraisal page (借地権
// 1). The general leasehold reconciliation (SO_15) on the large-factory pages: the comparison price of
// page 9 (SO_26, 35), the land-residual and rent-difference income prices of pages 10 and 11 (SO_27,
// SO_28, 11) and page 4's standard price (SO_20, 1); the branch's standard price (1, read by page 14),
// the leasehold ratio by the file's rule (slots 18/19/27/20) and one reasons text.
#pragma once

#include "sheets/SO_15.h"

namespace sheets {

class SO_30 : public SO_15 {
public:
    SO_30();

    void KEISAN_SO_30_1() { KEISAN_SO_15_1(); }
};

}  // namespace sheets
