#include "sheets/SO_26.h"

namespace sheets {

SO_26::SO_26()
    : SO_11(LeaseholdComparisonTwin{"SO_26", Series::LargeFactory, "SO_T02.MDB", "SO_T02_1", 37, 2,
                                    "取引事例(大規模工場用地)"}) {}

}  // namespace sheets
