#include "sheets/SO_22.h"

namespace sheets {

namespace {

AppraisedValueTwin so22Twin() {
    AppraisedValueTwin t;
    t.page = "SO_22";
    t.series = Series::LargeFactory;
    t.ratesPage = "SO_21";
    t.shown[0] = {"SO_17", 62};
    t.shown[1] = {"SO_18", 19};
    t.shown[2] = {"SO_19", 19};
    t.shown[3] = {"SO_20", 1};
    t.shown[4] = {"SO_02", 1};
    t.reasonSentences = "BUN_016";
    t.comparisonSentences = "BUN_037";
    t.kindOffset = 6;
    t.landColumn = 1;
    // A factory site's total runs to fifteen digits; 積算価格 and 標準価格 are shown per ㎡.
    t.numberBoxes = {{"ImNumber1", 7, "###,###,###,###,##0", 999999999999999},
                     {"ImNumber2", 2, "###,###,##0", 0},
                     {"ImNumber2", 3, "###,###,##0", 0}};
    return t;
}

}  // namespace

SO_22::SO_22() : SO_08(so22Twin()) {}

}  // namespace sheets
