#include "sheets/SO_36.h"

#include <array>

#include "sheets/golf_arithmetic.h"
#include "sheets/sheet_values.h"

namespace sheets {

namespace {

// The value of SO_32 that holds the 積算価格 of the method chosen there (頁番号 3, values 0-3).
int so36CostValue(const std::string& number) {
    std::array<double, 4> choice{};
    for (int i = 0; i < 4; ++i) choice[static_cast<std::size_t>(i)] = ReadPageNumber("SO_32", number, i, 3);
    return GolfCostPriceValue(choice);
}

ReconciliationTwin so36Twin() {
    ReconciliationTwin t;
    t.page = "SO_36";
    t.series = Series::Golf;
    t.trialPrices[0] = {"SO_32", 0, so36CostValue};
    t.trialPrices[1] = {"SO_34", 35};
    t.trialPrices[2] = {"SO_35", 9};
    t.trialCaptions[0] = "積算価格";
    t.trialCaptions[1] = "比準価格";
    t.trialCaptions[2] = "収益価格";
    // The earlier pages are saved whenever the user leaves them; this page reads what they stored.
    t.runsReportCheck = false;
    t.surveySheet = "SO_H5";
    t.latitudeValue = 20;
    t.longitudeValue = 21;
    return t;
}

}  // namespace

SO_36::SO_36() : SO_06(so36Twin()) {}

}  // namespace sheets
