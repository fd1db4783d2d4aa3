// SO_13: page 10 of the general series, "賃料差額により求める収益価格". The income price of the
// leasehold by the rent difference, and a run that takes page 4's standard price as the base price of
// every land of the list in one go.
#pragma once

#include <functional>
#include <string>

#include "sheets/sheet_page.h"

namespace sheets {

// What the rent-difference page of a series differs in: its window and series, the page whose
// standard price the run takes, and whether the capitalisation rate is typed as one figure (value 10,
// the price in 11, rounded as kind 10 of column 1) or as ｒ and ｇ (10, 11; ｒ－ｇ in 12, the price in
// 13, kind 4).
struct RentDifferenceTwin {
    const char* page = "SO_13";
    Series series = Series::General;
    const char* standardPage = "SO_06";
    bool rateTyped = false;
};

class SO_13 : public SheetPage {
public:
    SO_13();

    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};   // the run's progress (shown while it runs)
    forms::Button cmdStop{*this, "cmdStop"};            // "中止": stops the run, nothing written

    // The page arithmetic (c, 計, 賃料差額, ｒ－ｇ, 収益価格).
    void KEISAN_SO_13_1();
    // "ID_標準価格取得": page 4's standard price into the base price of every land of the list, each
    // land computed again; all lands are written together at the end, or none when the run stops or
    // fails. Asks first.
    void FetchStandardPrices();

protected:
    explicit SO_13(const RentDifferenceTwin& twin);
    void recalculate() override { KEISAN_SO_13_1(); }
    void beforePut() override { KEISAN_SO_13_1(); }
    bool pageCommand(const std::string& id) override;

private:
    void buildLayout();
    int last() const { return twin_.rateTyped ? 11 : 13; }
    void computeInto(const std::function<double(int)>& box, const std::function<void(int, double)>& put) const;
    RentDifferenceTwin twin_;
    bool stopRequested_ = false;
};

}  // namespace sheets
