// SO_22 (対象標準地の鑑定評価額の決定): page 6 of the large-factory report. The general page 6 (SO_08)
// on the large-factory pages: the prices of SO_17-SO_20 and the registry's area, the individual
// factors into the individuality rate, the appraised value per ㎡ (value 8, read by pages 7, 14, 15)
// and in total (value 7) by the large-factory rounding kinds, page 5's half-year rates kept in
// "SO_21.MDB", the tax-office price list's prices and the candidate rates (CalcHalfYearRates).
#pragma once

#include <string>

#include "sheets/SO_08.h"

namespace sheets {

class SO_22 : public SO_08 {
public:
    SO_22();

    void KEISAN_SO_22_1() { KEISAN_SO_08_1(); }
    void DATA_GET_SO_21(const std::string& number) { DATA_GET_SO_07(number); }
    void DATA_PUT_SO_21(const std::string& number) { DATA_PUT_SO_07(number); }
    void CalcHalfYearRates(int mode) { ShowHalfYearCandidates(mode); }
};

}  // namespace sheets
