// SO_08: page 6 of the general series, "対象標準地の鑑定評価額の決定". The standard price of page 4
// and the individual factors of the standard land give the appraised value per ㎡ and in total, by
// the file's rounding rules. The page shows the trial prices of the earlier pages and the tax-office
// price list's prices, and edits the half-year land-price change rates kept in page 5's database.
#pragma once

#include <memory>
#include <string>

#include "sheets/sheet_page.h"
#include "store/page_values.h"

namespace sheets {

// What the appraised-value page of one series differs in: its page database, the page whose database
// keeps the half-year rates, where the prices and the area are read, its sentence libraries and the
// rounding kinds of its series (CALCLIB.RoundBySettings kinds 2 and 5 + offset, land column). The
// large-factory page SO_22 is this page on SO_17-SO_21, kinds 8 and 11, column 1.
struct AppraisedValueTwin {
    const char* page = "SO_08";
    Series series = Series::General;
    const char* ratesPage = "SO_07";
    struct Source {
        const char* page;
        double value;
        // Where the value number depends on the land (the golf cost page's chosen method); 0 reads nothing.
        int (*valueOf)(const std::string& land) = nullptr;
    };
    // ImNumber2(0..4): 比準価格, 収益価格, 積算価格, 標準価格, 地積; captions of the first three.
    Source shown[5] = {{"SO_03", 62}, {"SO_04", 22}, {"SO_05", 19}, {"SO_06", 1}, {"SO_02", 1}};
    const char* shownCaptions[3] = {"比準価格", "収益価格", "積算価格"};
    const char* reasonSentences = "BUN_005";
    int reasonSentenceLimit = 1650;
    const char* comparisonSentences = "BUN_037";
    int kindOffset = 0;
    int landColumn = 0;
    // The series' report check brings the earlier pages up to date on every load.
    bool runsReportCheck = true;
    // Number boxes whose format or range on this twin's screen differ from the general page's.
    std::vector<NumberBoxSpec> numberBoxes;
};

class SO_08 : public SheetPage {
public:
    SO_08();

    forms::Button cmdClear{*this, "cmdClear"};                         // "内訳クリア"
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};   // sentences and previews
    forms::Frame Frame2{*this, "Frame2"};                              // 価格記号

    // The three rule captions from the file's settings.
    void DISP_INIT();
    // Page 5's half-year values of the land (nothing when page 5 holds no row for it) and back.
    void DATA_GET_SO_07(const std::string& number);
    void DATA_PUT_SO_07(const std::string& number);
    // The era and year of the two half-years from the title page.
    void DATA_GET_SO_01();
    // This year's and last year's price and the annual rate of the tax-office price list.
    void DATA_GET_SO_OPT_03(const std::string& number);
    // The trial prices, the standard price and the area.
    void DATA_GET_KIN(const std::string& number);
    // Factor totals, individuality rate, unit value and appraised value.
    void KEISAN_SO_08_1();
    // The candidate rates of the half-years; mode 1 / 2 after Enter in the first / second rate.
    void ShowHalfYearCandidates(int mode);
    // "内訳クリア" (asks first).
    void ClearBreakdown();

    void DATA_CLA(int firstNumber, int firstText) override;

protected:
    explicit SO_08(const AppraisedValueTwin& twin);
    const AppraisedValueTwin& twin() const { return twin_; }
    void copyAdoptedCases() override;
    void recalculate() override;
    void beforePut() override { KEISAN_SO_08_1(); }
    void afterPut(const std::string& number) override;
    void numberEnter(int index) override;
    void pageLoad() override;
    void firstActivation() override { DISP_INIT(); }
    void textChange(int index) override;
    void textFocused(int index) override;
    bool pageCommand(const std::string& id) override;

private:
    AppraisedValueTwin twin_;
    // The rate page's texts as this page showed them for ratesLand_: left as shown, they stay as
    // the rate page stores them.
    std::unique_ptr<store::PageValues> ratesAsShown_;
    std::string ratesLand_;
    // The rate page has no row of ratesLand_: none is made while the rates stay as the page came up.
    bool ratesRowMissing_ = false;
    // The rate page's row of ratesLand_ as stored, and its record of what was typed or chosen.
    store::PageValues ratesStored_;
    std::optional<store::EntryRecord> ratesEntries_;
    store::PageValues shownRates() const;
    void loaded() override;
    void buildLayout();
    void openSentences(int box, const char* key, int maxLength);
};

}  // namespace sheets
