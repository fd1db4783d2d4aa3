// SO_38 (対象標準地の鑑定評価額の決定): page 7 of the golf-course report. The general page 6 (SO_08) on
// the golf pages: the 積算価格 of the method chosen on SO_32, the 比準価格 of SO_34, the 収益価格 of
// SO_35, the standard price of SO_36 and the registry's area, the individual factors into the
// individuality rate (always their product; the rule caption is only shown), the appraised value per
// ㎡ and in total by the golf rounding kinds 14 and 17, page 6's half-year rates kept in "SO_37.MDB",
// the tax-office price list's prices and the candidate rates.
#pragma once

#include <string>

#include "sheets/SO_08.h"

namespace sheets {

class SO_38 : public SO_08 {
public:
    SO_38();

    void KEISAN_SO_38_1() { KEISAN_SO_08_1(); }
    void DATA_GET_SO_37(const std::string& number) { DATA_GET_SO_07(number); }
    void DATA_PUT_SO_37(const std::string& number) { DATA_PUT_SO_07(number); }
    void CalcHalfYearRates(int mode) { ShowHalfYearCandidates(mode); }
};

}  // namespace sheets
