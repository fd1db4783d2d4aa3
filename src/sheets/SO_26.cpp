/*
 * Describes the case database, case card and column captions in one LeaseholdComparisonTwin and
 * passes it to SO_11 on construction; no figure is worked out here.
 */
#include "sheets/SO_26.h"

namespace sheets {

namespace {

LeaseholdComparisonTwin so26Twin() {
    LeaseholdComparisonTwin t{"SO_26", Series::LargeFactory, "SO_T02.MDB", "SO_T02_1", 37, 2, "取引事例(大規模工場用地)"};
    // A reference, so the captions land in the twin that is returned.
    auto& c = t.captions;
    c.adopt = "抽出";
    c.price = "借地権価格  (円／㎡)";
    c.priceUnit = "";
    c.circumstances = "事情補正";
    c.time = "時点修正";
    c.standardisation = "個別的要因の標準化補正";
    c.individual = "a個別条件";
    c.lease = "b借地条件";
    c.regional = "地　域　格　差";
    c.regionalArea = "a地域条件";
    c.regionalLease = "b借地条件";
    c.trial = "試 算 価 格";
    c.card = "事例カード";
    c.location = " 所 在 地";
    return t;
}

}  // namespace

SO_26::SO_26() : SO_11(so26Twin()) {}

}  // namespace sheets
