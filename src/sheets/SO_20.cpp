#include "sheets/SO_20.h"

namespace sheets {

namespace {

ReconciliationTwin so20Twin() {
    ReconciliationTwin t;
    t.page = "SO_20";
    t.series = Series::LargeFactory;
    t.trialPrices[0] = {"SO_17", 62};
    t.trialPrices[1] = {"SO_18", 19};
    t.trialPrices[2] = {"SO_19", 19};
    t.surveySheet = "SO_H4";
    t.latitudeValue = 22;
    t.longitudeValue = 23;
    t.standardPriceLabel = "５万㎡の宅地としての　　標　準　価　格";
    // 路線価比 reaches far beyond 999.9 % when the standard price is well above the route price.
    t.numberBoxes = {{"ImNumber1", 4, "##0.0", 999999999}};
    return t;
}

}  // namespace

SO_20::SO_20() : SO_06(so20Twin()) {}

}  // namespace sheets
