/*
 * Sets the CostTwin fields in which the large-factory cost page differs and passes them to SO_05.
 */
#include "sheets/SO_19.h"

namespace sheets {

namespace {

CostTwin so19Twin() {
    CostTwin t;
    t.page = "SO_19";
    t.series = Series::LargeFactory;
    t.developmentKind = 1;
    t.priceKind = 9;
    t.landColumn = 1;
    t.clipboardTools = false;
    return t;
}

}  // namespace

SO_19::SO_19() : SO_05(so19Twin()) {}

}  // namespace sheets
