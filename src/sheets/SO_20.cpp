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
    return t;
}

}  // namespace

SO_20::SO_20() : SO_06(so20Twin()) {}

}  // namespace sheets
