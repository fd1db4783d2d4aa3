// SO_20 (試算価格の調整と標準価格の査定): page 4 of the large-factory report. The general page 4 (SO_06)
// on the large-factory pages: the trial prices of SO_17 (比準価格, value 62), SO_18 and SO_19 (value
// 19 each) as the large-factory report check (SO_KEISAN.CheckReportDaikibo) leaves them, the
// standard price as a 50,000 ㎡ residential site that pages 7, 11, 13 and 15 read, the route price
// at the price level (KEISAN_SO_20_1) and the land-price map of the position on SO_H4.
#pragma once

#include "sheets/SO_06.h"

namespace sheets {

class SO_20 : public SO_06 {
public:
    SO_20();

    void KEISAN_SO_20_1() { KEISAN_SO_06_1(); }
};

}  // namespace sheets
