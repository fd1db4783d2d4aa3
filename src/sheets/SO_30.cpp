/*
 * Points SO_15 at the four prices it shows. Each pair is a page and the number of a value there,
 * so renumbering a box on those pages must be followed here.
 */
#include "sheets/SO_30.h"

namespace sheets {

namespace {

LeaseholdReconciliationTwin so30Twin() {
    LeaseholdReconciliationTwin w;
    w.page = "SO_30";
    w.series = Series::LargeFactory;
    w.shown[0] = {"SO_26", 35};
    w.shown[1] = {"SO_27", 11};
    w.shown[2] = {"SO_28", 11};
    w.shown[3] = {"SO_20", 1};
    w.secondText = false;
    w.reasonSentences = "BUN_019";
    w.cutTool = false;
    return w;
}

}  // namespace

SO_30::SO_30() : SO_15(so30Twin()) {}

}  // namespace sheets
