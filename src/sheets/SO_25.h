// SO_25 (鑑定評価によらなかった査定根拠): page 15 of the large-factory report, for a land whose leasehold
// is found by investigation (借地権 2). The general grounds page (SO_10) on the large-factory pages: the
// standard price of page 4 (SO_20), the value per ㎡ and in total of page 6 (SO_22), the leasehold
// price by the file's "(I)借地権価格の単価" rule (slots 82-88) or typed beside its candidate, its share of
// the appraised value, and the grounds text with the evaluation conditions.
#pragma once

#include <string>

#include "sheets/SO_10.h"

namespace sheets {

class SO_25 : public SO_10 {
public:
    SO_25();

    void KEISAN_SO_25_1() { KEISAN_SO_10_1(); }
    std::string BuildLeaseConditionText() const;
};

}  // namespace sheets
