// SO_28 (賃料差額により求める収益価格): page 11 of the large-factory report, an appraisal page (借地権 1).
// The general rent-difference page (SO_13) with one typed capitalisation rate (value 10) and the
// income price (11, read by pages 13 and 14) rounded as the per-㎡ income price of the large-factory
// column; "ID_標準価格取得" takes page 4's (SO_20) standard price as every listed land's base price,
// all lands written together or none.
#pragma once

#include "sheets/SO_13.h"

namespace sheets {

class SO_28 : public SO_13 {
public:
    SO_28();

    void KEISAN_SO_28_1() { KEISAN_SO_13_1(); }
};

}  // namespace sheets
