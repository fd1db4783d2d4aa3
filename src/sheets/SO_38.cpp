#include "sheets/SO_38.h"

#include <array>

#include "sheets/golf_arithmetic.h"
#include "sheets/sheet_values.h"

namespace sheets {

namespace {

// The value of SO_32 that holds the 積算価格 of the method chosen there (頁番号 3, values 0-3).
int so38CostValue(const std::string& number) {
    std::array<double, 4> choice{};
    for (int i = 0; i < 4; ++i) choice[static_cast<std::size_t>(i)] = ReadPageNumber("SO_32", number, i, 3);
    return GolfCostPriceValue(choice);
}

AppraisedValueTwin so38Twin() {
    AppraisedValueTwin t;
    t.page = "SO_38";
    t.series = Series::Golf;
    t.ratesPage = "SO_37";
    t.shown[0] = {"SO_32", 0, so38CostValue};
    t.shown[1] = {"SO_34", 35};
    t.shown[2] = {"SO_35", 9};
    t.shown[3] = {"SO_36", 1};
    t.shown[4] = {"SO_02", 1};
    t.shownCaptions[0] = "積算価格";
    t.shownCaptions[1] = "比準価格";
    t.shownCaptions[2] = "収益価格";
    t.reasonSentences = "BUN_036";
    t.reasonSentenceLimit = 1296;
    t.comparisonSentences = "BUN_039";
    t.kindOffset = 12;
    t.landColumn = 2;
    // The earlier pages are saved whenever the user leaves them; this page reads what they stored.
    t.runsReportCheck = false;
    return t;
}

}  // namespace

SO_38::SO_38() : SO_08(so38Twin()) {}

}  // namespace sheets
