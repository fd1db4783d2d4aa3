/*
 * Sets up SO_13 for the large-factory series with SO_20 as its price page.
 */
#include "sheets/SO_28.h"

namespace sheets {

SO_28::SO_28() : SO_13(RentDifferenceTwin{"SO_28", Series::LargeFactory, "SO_20", true}) {}

}  // namespace sheets
