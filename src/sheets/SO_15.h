// SO_15: page 12 of the general series, "試算価格の調整と標準価格の査定" of the leasehold. The trial
// prices of the leasehold (pages 8, 9 and 10) beside the land's standard price of page 4; the
// appraiser decides the leasehold's standard price, and the leasehold ratio follows by the file's rule.
#pragma once

#include <string>
#include <utility>

#include "sheets/sheet_page.h"

namespace sheets {

// What the leasehold reconciliation page of a series differs in: its window and series, the pages and
// values of its four reference prices (comparison, land-residual, rent-difference, standard price),
// whether it has the second text, and its sentence library.
struct LeaseholdReconciliationTwin {
    const char* page = "SO_15";
    Series series = Series::General;
    std::pair<const char*, int> shown[4] = {{"SO_11", 35}, {"SO_12", 24}, {"SO_13", 13}, {"SO_06", 1}};
    bool secondText = true;
    const char* reasonSentences = "BUN_010";
    bool cutTool = true;
};

class SO_15 : public SheetPage {
public:
    SO_15();
    forms::Label RatioNote{*this, "RatioNote"};   // says why a ratio beyond the box is left out

    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::Frame Frame2{*this, "Frame2"};   // 価格記号

    // The rule caption beside the ratio (Label2(1)).
    void DISP_INIT();
    // The trial prices of pages 8, 9, 10 and the standard price of page 4 into ImNumber2(0)-(3).
    void DATA_GET_KIN(const std::string& number);
    // The leasehold ratio by the file's rule (kept as typed under 手入力).
    void KEISAN_SO_15_1();

protected:
    void copyAdoptedCases() override { DATA_GET_KIN(ImText1[0].text()); }
    void recalculate() override { KEISAN_SO_15_1(); }
    void beforePut() override { KEISAN_SO_15_1(); }
    void pageLoad() override { DISP_INIT(); }
    void firstActivation() override {
        DISP_INIT();
        KEISAN_SO_15_1();
    }

protected:
    explicit SO_15(const LeaseholdReconciliationTwin& twin);

private:
    void buildLayout();
    LeaseholdReconciliationTwin twin_;
    void openSentences(int box, const char* key, int maxLength);
};

}  // namespace sheets
