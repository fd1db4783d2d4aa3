// The arithmetic of the standardisation page (page 5, SO_07) and of the half-year land-price change
// rates that pages 5 and 6 share, as pure functions: the pages read their boxes, call these, and
// write the results back.
//
//   sheets::PointSlotInput in;
//   in.price = 250000;
//   in.rules = {"積整", "和", "和"};
//   in.breakdowns[0] = {3.0, 2.0, 0, 0, 0};
//   sheets::PointSlotResult r = sheets::ComputePointSlot(in, roundPrice);   // r.times == 105
#pragma once

#include <array>
#include <functional>
#include <string>

namespace sheets {

// Captions of the combination rules a breakdown total is written under.
inline constexpr const char* kRuleSum = "和";            // 100 + the sum
inline constexpr const char* kRuleProductWhole = "積整";  // 100 x the product, to an integer
inline constexpr const char* kRuleProductTenth = "積小";  // 100 x the product, to one decimal

// The caption of a rule chosen by three settings slots (sum, whole product, one-decimal product):
// the design caption "和", then each slot that holds 1 in that order, a later one winning.
std::string RuleCaption(double sumSlot, double wholeSlot, double tenthSlot);

// Total of five breakdown percentages by the rule caption (KEISAN_SO_07_3): "和" 100 + the sum,
// "積整" / "積小" 100 x the product of (1 + x/100) over the values that are not 0, rounded half up
// to an integer or to one decimal; any other caption 0.
double BreakdownTotal(const std::string& rule, const std::array<double, 5>& values);

// One published-point slot (KEISAN_SO_07_1 / KEISAN_SO_07_2).
struct PointSlotInput {
    double price = 0;                                  // 公示価格 / 基準地の標準価格, 円/㎡
    std::array<std::string, 3> rules;                  // captions of 時点修正, 標準化補正, 地域格差
    std::array<std::array<double, 5>, 3> breakdowns{}; // their five breakdown percentages
};
struct PointSlotResult {
    double times = 100;      // 時点修正 total, %
    double standard = 100;   // 個別的要因の標準化補正 total, %
    double regional = 100;   // 地域格差 total, %
    double price = 0;        // the standardised price, 円/㎡
};
// P x T/100 x 100/S x 100/A, rounded by `roundPrice` (the file's rounding rules for item kind 1). A
// total of 0 (under a caption that is no rule, or a rule's total of a -100 % correction) counts as the
// factor 1; a total below 0 leaves the point without a price (0), never a negative one
// (core::CorrectedPrice). A price of 0 gives 0 and puts the three totals back to 100.
// A result that is not a finite number gives 0 rather than a stale figure.
PointSlotResult ComputePointSlot(const PointSlotInput& in, const std::function<double(double)>& roundPrice);
// The same block as the pre-print check stores it: a set "－" box (`box` 1) over a regional total of
// exactly 100 stores that total as 0 (the factor 1) and stays set, any other total clears the box;
// a price of 0 gives the three totals as 0 (the check then keeps the page's totals).
PointSlotResult CheckPointSlot(const PointSlotInput& in, int& box, const std::function<double(double)>& roundPrice);

// The annual change rate of the tax-office price list (SO_OPT_03 value 10): with `storedAsRate`
// (Kelmar.ini [SO_OPT_03] "Option3" not 0) the stored value is the rate; otherwise it is an index to
// the base 100 and the rate is index - 100 to one decimal, 0 for an index of 0.
double AnnualChangeRate(double stored, bool storedAsRate);

// Candidate rates of the two half-years from the annual rate (ShowHalfYearCandidates).
struct HalfYearCandidates {
    double first = 0;
    double second = 0;
    bool fillFirst = false;    // write `first` into the first-half box (it was 0)
    bool fillSecond = false;   // write `second` into the second-half box (it was 0)
};
// mode 0 after loading (nothing written), 1 after Enter in the first-half rate, 2 after Enter in the
// second-half rate. The other half is (100 + annual) / (100 + known) x 100 - 100 to one decimal, or
// the annual rate itself while the known half is 0. An annual rate of 0 gives 0 and 0.
HalfYearCandidates ComputeHalfYearCandidates(int mode, double annual, double first, double second);
// "(上期：1.0 下期：2.0)"
std::string HalfYearCandidateText(const HalfYearCandidates& c);

}  // namespace sheets
