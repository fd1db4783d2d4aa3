// SO_36 (試算価格の調整と標準価格の査定): page 5 of the golf-course report. The general page 4 (SO_06)
// on the golf pages: the 積算価格 of the method chosen on SO_32 (value 43, 60 or 78; none for 不適用),
// the 比準価格 of SO_34 (value 35) and the 収益価格 of SO_35 (value 9), the standard price that page 7
// reads, the route price at the price level (KEISAN_SO_36_1) and the land-price map of the position
// on SO_H5.
#pragma once

#include "sheets/SO_06.h"

namespace sheets {

class SO_36 : public SO_06 {
public:
    SO_36();

    void KEISAN_SO_36_1() { KEISAN_SO_06_1(); }
};

}  // namespace sheets
