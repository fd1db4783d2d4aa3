// SO_31 (鑑定評価額及び借地権割合の決定): page 14 of the large-factory report, the last appraisal page
// (借地権 1). The general leasehold decision (SO_16) on the large-factory pages and value map: the
// prices of pages 9-11 and 13 (SO_26, SO_27, SO_28, SO_30), page 6's value per ㎡ and in total (SO_22)
// and the registry's area; the breakdown always combined as a product into the individuality rate
// (9), the leasehold's value per ㎡ (1) by the file's rule (価格帯: kind 8 of column 1), its total
// (kind 11), its share of the land's total and the leasehold ratio (2); one reasons text (memo 1).
#pragma once

#include "sheets/SO_16.h"

namespace sheets {

class SO_31 : public SO_16 {
public:
    SO_31();

    void KEISAN_SO_31_1() { KEISAN_SO_16_1(); }
};

}  // namespace sheets
