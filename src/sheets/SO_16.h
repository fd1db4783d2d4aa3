// SO_16: page 13 of the general series, "鑑定評価額及び借地権割合の決定". The leasehold's standard price of
// page 12 graded by the land's individual factors gives the leasehold's appraised value per ㎡; its
// total over the land's area, the share of the land's total value and the leasehold ratio against
// page 6's value per ㎡ follow by the file's rules.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "masters/factor_groups.h"
#include "sheets/sheet_page.h"

namespace sheets {

// What the leasehold decision page of a series differs in: its window and series, where its boxes sit
// (the six breakdown lines as group name, item and rate boxes; the rate, unit value, ratio, reasons,
// second text and summary boxes), the pages of its seven figures (comparison, land-residual,
// rent-difference, standard price, land value per ㎡ and in total, area), its sentence libraries, the
// rounding items of its column.
struct LeaseholdDecisionTwin {
    const char* page = "SO_16";
    Series series = Series::General;
    std::array<std::array<int, 3>, 6> lines = {{{9, 1, 1}, {10, 2, 2}, {11, 3, 3}, {12, 4, 4}, {13, 5, 5}, {14, 8, 9}}};
    int rateBox = 6, unitBox = 7, ratioBox = 8;
    int reasonsBox = 6, secondBox = 7, summaryBox = 15;   // secondBox 0: no second text
    std::pair<const char*, int> shown[7] = {{"SO_11", 35}, {"SO_12", 24}, {"SO_13", 13}, {"SO_15", 1},
                                            {"SO_08", 8},  {"SO_08", 7},  {"SO_02", 1}};
    const char* reasonSentences = "BUN_012";
    int itemKindOffset = 0, landColumn = 0;
    // A 画地 product of 0 (a line of -100 %): kept on the general page (its total -100, the rate 0),
    // counted as none on the large-factory page (a further 画地 line starting it afresh).
    masters::LotProduct::AfterZero lotAfterZero = masters::LotProduct::AfterZero::Stays;
    // Number boxes whose format or range on this twin's screen differ from the general page's.
    std::vector<NumberBoxSpec> numberBoxes;
    // Captions of the standard price shown (its legend too), the value per ㎡ and the ratio.
    const char* standardCaption = "標準価格";
    const char* unitCaption = "鑑 定 評 価 額";
    const char* ratioCaption = "借 地 権 割 合";
};

class SO_16 : public SheetPage {
public:
    SO_16();

    forms::Button cmdClear{*this, "cmdClear"};                         // "内訳クリア"
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};   // sentences, previews, 標準的
    forms::Panel SSPanelKosei{*this, "SSPanelKosei"};                  // ■個性率の内訳
    forms::Frame Frame2{*this, "Frame2"};                              // 価格記号
    forms::Label RatioNote{*this, "RatioNote"};   // says why a ratio beyond the box is left out

    // The three rule captions from the file's settings.
    void DISP_INIT();
    // Pages 8, 9, 10, 12 and 6 and the registry's area into ImNumber2(0)-(6).
    void DATA_GET_KIN(const std::string& number);
    // Factor totals, individuality rate, the leasehold's value per ㎡, its total, the two ratios.
    void KEISAN_SO_16_1();
    // "内訳クリア" (asks first).
    void ClearBreakdown();
    // CSCmdBtn1(4): "標準的" into the one-line breakdown text (asks first).
    void PutStandardWording();

protected:
    void copyAdoptedCases() override { DATA_GET_KIN(ImText1[0].text()); }
    void recalculate() override { KEISAN_SO_16_1(); }
    void beforePut() override { KEISAN_SO_16_1(); }
    void pageLoad() override { DISP_INIT(); }
    void firstActivation() override {
        DISP_INIT();
        KEISAN_SO_16_1();
    }
    void textChange(int index) override;
    explicit SO_16(const LeaseholdDecisionTwin& twin);

private:
    void buildLayout();
    bool isGroupBox(int i) const;
    LeaseholdDecisionTwin twin_;
    void openSentences(int box, const char* key, int maxLength);
};

}  // namespace sheets
