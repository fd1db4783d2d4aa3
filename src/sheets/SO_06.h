// SO_06: page 4 of the general series, "試算価格の調整と標準価格の査定". The trial prices of pages 1-3
// meet here; the appraiser decides the standard price per ㎡, compares it with the route price
// brought to the price level, and writes the reasons and the market's characteristics. Two buttons
// open the route-price site and the land-price map page of the land in the user's browser.
#pragma once

#include <string>

#include "sheets/sheet_page.h"

namespace sheets {

// What the reconciliation page of one series differs in: its page database, where its three trial
// prices are read, and where the land's position is kept for the land-price map. The large-factory
// page SO_20 is this page on pages SO_17-SO_19 and the survey sheet SO_H4; the golf page SO_36 on
// SO_32 (the 積算価格 of its chosen method), SO_34, SO_35 and SO_H5.
struct ReconciliationTwin {
    const char* page = "SO_06";
    Series series = Series::General;
    struct Source {
        const char* page;
        double value;
        // The value number read from the page's stored choice instead (0: none, the price is 0).
        int (*valueOf)(const std::string& number) = nullptr;
    };
    // ImNumber2(0)-(2) in that order, with the caption each row shows.
    Source trialPrices[3] = {{"SO_03", 62}, {"SO_04", 22}, {"SO_05", 19}};
    const char* trialCaptions[3] = {"比準価格", "収益価格", "積算価格"};
    // The pre-print check of the series brings the earlier pages' stored prices up to date first.
    bool runsReportCheck = true;
    // The survey sheet holding the position (latitude, longitude values); nullptr: by the land's kind
    // (SO_H1, SO_H2 at 20/21, SO_H3 at 23/24).
    const char* surveySheet = nullptr;
    double latitudeValue = 0, longitudeValue = 0;
    const char* standardPriceLabel = "標　準　価　格";
    // Number boxes whose format or range on this twin's screen differ from the general page's.
    std::vector<NumberBoxSpec> numberBoxes;
};

class SO_06 : public SheetPage {
public:
    SO_06();

    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::Button sscRosankaMap{*this, "sscRosankaMap"};   // "国税庁路線価"
    forms::Button SSCommand3{*this, "SSCommand3"};         // "全国地価マップ"
    forms::Frame Frame2{*this, "Frame2"};                  // 価格記号

    // The trial prices of pages 1-3 into ImNumber2(0)-(2); a missing database or row gives 0.
    void DATA_GET_KIN(const std::string& number);
    // The route price at the price level and the ratio of the standard price to it.
    void KEISAN_SO_06_1();
    // The route-price site in the user's browser (its address a setting).
    void OpenTaxRoutePriceSite();
    // The land-price map page centred on the land, from its survey sheet's position.
    void OpenRoutePriceMap();
    void OpenPriceMap() { OpenRoutePriceMap(); }

    // Address of the route-price site and of the land-price map page (Kelmar.ini [Web]
    // "RoutePriceSite" / "PriceMap"; the map page's path goes after [Web] "Server").
    static std::string RoutePriceSiteAddress();
    static std::string PriceMapAddress();

protected:
    explicit SO_06(const ReconciliationTwin& twin);
    void copyAdoptedCases() override;
    void recalculate() override { KEISAN_SO_06_1(); }
    void beforePut() override { KEISAN_SO_06_1(); }

private:
    ReconciliationTwin twin_;
    void buildLayout();
    void openSentences(int box, const char* key, int maxLength);
};

}  // namespace sheets
