// SO_07: page 5 of the general series, "公示（標準）価格を規（比）準とした価格の査定". Two slots take a
// published land-price point each - a 公示地 and a 基準地 - copied from the published-price cards,
// and standardise its price by the time adjustment, the standardisation of individual factors and
// the regional differential; a third sub-page holds the land-price change rates of the two half-years
// before the price time, which page 6 shows and edits too.
#pragma once

#include <optional>
#include <string>

#include "sheets/sheet_page.h"

class SO_03_H;

namespace sheets {

class SO_07_G;

// What the standardisation page of one series differs in: its page database, the page database that
// keeps the regional-factor grading of its two points, the rounding kind and land column of its
// price, the correction input and the pick list it opens. The large-factory page SO_21 is this page
// on SO_K03 (kind 7, column 1, SO_17_H grading into "SO_17.MDB", the list SO_21_G).
struct StandardisationTwin {
    const char* page = "SO_07";
    Series series = Series::General;
    const char* breakdownPage = "SO_03";
    int priceKind = 1;
    int priceColumn = 0;
    SO_03_H* (*correctionInput)() = nullptr;
    SO_07_G* (*pickList)() = nullptr;
    // Substituting the input's differentials fills both slots (rows 6 and 7), whichever slot asked.
    bool bothSlotsFromInput = false;
    // The appraised-value page that shows and edits this page's half-year rates.
    const char* ratesEditor = "SO_08";
    bool clipboardTools = true;
};

// The half-year land-price change rates pages 5 and 6 both show (text 18, 36; numbers 24, 25, 49, 50),
// kept in page 5's database.
struct HalfYearRates {
    std::string firstEra, secondEra;
    double firstYear = 0, secondYear = 0;
    std::optional<double> firstRate, secondRate;  // empty: nobody typed one
    bool firstTyped = false, secondTyped = false;  // the rates are the user's own (typed there)
};
// A half-year's period (its era and year, values 18 and 24, or 36 and 49) is stored with its rate
// (25, 50) only: a save that writes no rate of a half leaves its period as stored, the period the
// rate was typed for, although each load shows the title page's.
void KeepPeriodsWithTheirRates(store::PageValues& written);
// Reads the rates from a page's boxes or writes them there.
HalfYearRates HalfYearRatesOf(SheetPage& page);
void ShowHalfYearRates(SheetPage& page, const HalfYearRates& rates);
// After one of the two pages stored the rates of a land: the other page, when it is open on that
// land, shows them too, so its next save does not put its older rates back.
void ShareHalfYearRates(const std::string& window, const std::string& land, const HalfYearRates& rates);

class SO_07 : public SheetPage {
public:
    SO_07();

    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};   // slot clearing
    forms::ControlArray<forms::Button> CSCmdBtn2{*this, "CSCmdBtn2"};   // 呼出, 地域要因補正一覧入力
    forms::ControlArray<forms::Button> cmdOpen{*this, "cmdOpen"};       // the point's card
    forms::Label Label3{*this, "Label3"};

    // The six rule captions from the file's settings (slots 0-8).
    void DISP_INIT();
    // The land kind of the header's land; sets PublishedPickKind for slot 0 (公示地) or 1 (基準地).
    void GET_KUBUN(int slot);
    // The 公示地 slot and the 基準地 slot.
    void KEISAN_SO_07_1();
    void KEISAN_SO_07_2();
    // The total of the five breakdown values after box k by the rule caption.
    double KEISAN_SO_07_3(const std::string& rule, int k);
    // The era and year of the two half-year periods from the title page.
    void DATA_GET_SO_01();
    // Copies the published point (kind 0-3) into its slot.
    void GET_SO_K0(int kind, const std::string& caseName, double caseNumber);
    // "呼出": adopts a point into slot 0 (公示地) or 1 (基準地) through the pick list.
    void AdoptPoint(int slot);
    // cmdOpen(slot + 1): the published land-price card of the land's kind on the slot's case.
    void OpenPointCard(int slot);
    void ClearPointSlot(int slot);
    // Deletes the regional-factor grading of the slot's point (SO_03.MDB grid columns).
    void ClearCaseFactorColumns(int slot);
    void LockAdoptedSlots();

    // The land kind (宅地区分) GET_KUBUN read last.
    int landKind() const { return landKind_; }

protected:
    explicit SO_07(const StandardisationTwin& twin);
    void setDefaults() override;
    void lockPass() override { LockAdoptedSlots(); }
    void copyAdoptedCases() override;
    void recalculate() override;
    void beforePut() override { recalculate(); }
    void holdBack(store::PageValues& changed) override;
    void afterPut(const std::string& number) override;
    void checkClicked(int index) override;
    void pageLoad() override { DISP_INIT(); }
    void firstActivation() override;
    void textChange(int index) override;

    // The regional-factor correction of the 公示 (0) or 基準 (1) point, and on Yes its results.
    void ShowRegionalFactorInput(int slot);
    void TakeRegionalFactorResults(SO_03_H& input, int slot);

private:
    StandardisationTwin twin_;
    void buildLayout();
    void buildSlot(int slot);
    void buildRates();
    void computeSlot(int slot);

    int landKind_ = 0;
};

}  // namespace sheets
