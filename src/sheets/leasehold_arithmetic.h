// The arithmetic of the leasehold pages (pages 12 and 13, SO_15 and SO_16) as pure functions: the
// leasehold ratio by the file's rule, and the leasehold's appraised value per ㎡, its total and the
// ratio of the totals.
#pragma once

#include <functional>
#include <string>

#include "sheets/appraised_value_arithmetic.h"

namespace sheets {

// The file's rule for the leasehold ratio ("（Ａ）鑑定評価の場合　借地権割合"): option slots 18 小１四,
// 19 整数切, 20 手入力, 27 整数四.
struct LeaseholdRatioRule {
    bool byHand = false;       // slot 20: the typed ratio stays
    bool cutInteger = false;   // slot 19
    bool halfInteger = false;  // slot 27 (when slot 19 is not set)
};
LeaseholdRatioRule LeaseholdRatioRuleOf(const std::function<double(int)>& option);
// The caption beside the ratio (Label2(1)): "小１四", then each slot that holds 1 in the order 18, 19,
// 20, 27, a later one winning.
std::string LeaseholdRatioCaption(const std::function<double(int)>& option);

// price ÷ base × 100 by the rule: cut or half up to an integer, otherwise half up to one decimal; 0
// when either is 0 or the result is not a finite number. Under 手入力 the typed ratio is returned.
// A ratio beyond ±999.9 (the box's and the print's range) gives 0 rather than a cut figure.
double LeaseholdRatio(double price, double base, const LeaseholdRatioRule& rule, double typed);
bool LeaseholdRatioFits(double ratio);
// Whether the rule works out a ratio of price and base beyond ±999.9, for which LeaseholdRatio gives 0:
// the pages show LeaseholdRatioBeyondNote() beside the ratio, the pre-print check lists it.
bool LeaseholdRatioBeyondBox(double price, double base, const LeaseholdRatioRule& rule);
const char* LeaseholdRatioBeyondNote();

struct LeaseholdAppraisalInput {
    AppraisedValueInput value;   // breakdown lines, rules, standardPrice = page 12's, area, typed unit
    double landUnitValue = 0;    // 更地鑑定評価額 of page 6, 円/㎡
    double landTotalValue = 0;   // 更地評価額(総額) of page 6, 円
    LeaseholdRatioRule ratioRule;
    double typedRatio = 0;
};
struct LeaseholdAppraisalResult {
    AppraisedValueResult value;   // totals, 個性率, 合計, unit (鑑定評価額), total (借地権評価額(総額))
    double totalsRatio = 0;       // 借地権(総額)/更地(総額), %, half up to two decimals
    double ratio = 0;             // 借地権割合, %
    bool ratioBeyondBox = false;  // the rule's ratio is beyond ±999.9 and stands at 0
};
// The breakdown and the unit value as on page 6 (the 画地 product by `value.lotAfterZero`: the general
// page keeps a product of 0, the large-factory page starts it afresh); the leasehold total (unit
// value x area) is always rounded by `roundKind(total, 5)`, the file's rule for totals.
LeaseholdAppraisalResult ComputeLeaseholdAppraisal(const LeaseholdAppraisalInput& in,
                                                   const std::function<double(double, int)>& roundKind);

// Page 14 (SO_10), the leasehold price found by investigation. The rule of "(I)借地権価格の単価"
// (option slots 82 上３桁, 83 千切捨, 85 価格帯, 88 千四捨, the first that is 1 deciding; 84 手入力 or none
// of them: the price is typed).
enum class SurveyPriceRule { ThreeFigures, CutThousands, PriceBand, HalfThousands, ByHand };
SurveyPriceRule SurveyPriceRuleOf(const std::function<double(int)>& option);
// The caption beside the ratio (Label2(1)): the last of 82, 83, 84, 85, 88 that is 1, "上３桁" for none.
std::string SurveyPriceCaption(const std::function<double(int)>& option);
// Whether the candidate panel shows: only under 手入力 (slot 84).
bool SurveyPriceByHand(const std::function<double(int)>& option);

struct SurveyLeaseholdInput {
    double standardPrice = 0;    // 標準価格 of page 4
    double unitValue = 0;        // １㎡価格 of page 6
    double appraisedValue = 0;   // 鑑定評価額 of page 6
    bool baseIsUnitValue = false;   // "元となる価格" is "１㎡価格"
    double ratio = 0;            // 借地権割合, %
    double typedPrice = 0;       // what the price box holds (kept when typed by hand)
};
struct SurveyLeaseholdResult {
    double price = 0;        // 借地権価格, 円/㎡
    bool priceLocked = false;   // worked out by the rule (read-only on the page)
    double share = 0;        // 借地権/鑑定評価額, %, two decimals, from the price just worked out
    double candidate = 0;    // the base x ratio to three figures, shown under 手入力
};
// `roundKind(value)` is the file's price-band rounding of the leasehold price (item kind 8).
SurveyLeaseholdResult ComputeSurveyLeasehold(const SurveyLeaseholdInput& in, SurveyPriceRule rule,
                                             const std::function<double(double)>& roundKind);

// Page 10 (SO_13): the income price of the leasehold by the rent difference. a x b % gives the net
// rent c, c + d the normal real rent equivalent, less the actual rent paid the rent difference; the
// amount capitalised x over (r - g) gives the income price (`roundKind(price)`: the file's rule for
// the income price per ㎡, item kind 4).
struct RentDifferenceInput {
    double basePrice = 0;     // ａ基礎価格 (1)
    double yield = 0;         // ｂ期待利回り % (2)
    double charges = 0;       // ｄ査定公租公課 (4)
    double actualRent = 0;    // 標準的な実際支払賃料 (6)
    double capitalised = 0;   // 調整額 (9)
    double r = 0, g = 0;      // 還元利回り (10), (11)
    bool rateTyped = false;   // the large-factory page types 還元利回り itself (its value 10)
    double rate = 0;
};
struct RentDifferenceResult {
    double netRent = 0;      // ｃ (3)
    double total = 0;        // 計 (5)
    double difference = 0;   // 賃料差額 (7)
    double rate = 0;         // ｒ－ｇ (12), one decimal
    double price = 0;        // 収益価格 (13)
};
RentDifferenceResult ComputeRentDifference(const RentDifferenceInput& in, const std::function<double(double)>& roundKind);

// Page 8 (SO_11): one slot's leasehold trial price, price x 100/事情 x 時点/100 x 100/a個別 x 100/b借地
// x 100/a地域 x 100/b地域 (a factor of 0 counting as neutral), rounded half up to whole yen when
// `roundToYen` (option slot 13), otherwise to three figures half up. A factor below 0 (a correction
// beyond -100 %) gives no trial price (0), never a negative one, as page 1's slots.
struct LeaseholdSlotFactors {
    double circumstances = 100, time = 100, individual = 100, lease = 100, regional = 100, regionalLease = 100;
};
double LeaseholdSlotTrialPrice(double price, const LeaseholdSlotFactors& f, bool roundToYen);
// One slot of page 8 as KEISAN_SO_11_1 holds it: the price, the six factors, the trial price and the
// two dash boxes (a地域条件, b借地条件).
struct LeaseholdComparisonSlot {
    double price = 0;
    LeaseholdSlotFactors factors;
    double trial = 0;
    int regionalBox = 0, leaseBox = 0;
};
// How a series' page keeps the a地域条件 box of a slot. General: unticked by every recalculation (its
// click has put 100 back). Large factory: the box (whose click empties the factor, written back as
// 100) stays ticked until a recalculation finds the factor set. In both the b借地条件 box shows that
// factor is 0, as the pre-print check of both stores it: a page that unticked it would undo the
// check at every visit.
enum class LeaseholdCheckBoxes { General, LargeFactory };
// KEISAN_SO_11_1 on the three slots: a slot without a price gets neutral factors (100), no trial
// price and both boxes unticked; an a地域条件 of 0 is shown as 100. The answer is the average of the
// non-zero trial prices, half up to whole yen (0 when there is none).
double RecomputeLeaseholdComparison(std::array<LeaseholdComparisonSlot, 3>& caseSlots, bool roundToYen,
                                    LeaseholdCheckBoxes boxes = LeaseholdCheckBoxes::General);
// The same three slots as the pre-print check stores them, alike for both series: a factor of 0
// stays 0 (the factor 1) and ticks its box when it is a地域条件 or the regional b借地条件, a value
// unticks it; a slot without a price has its trial price cleared and both boxes unticked, its factors
// kept as the page holds them.
// The answer is the average as above.
double CheckLeaseholdComparison(std::array<LeaseholdComparisonSlot, 3>& caseSlots, bool roundToYen);
// The a地域条件 that would make the slot's trial price equal to `typedTrial` (one decimal); 0 when the
// price or the typed price is 0 (KEISAN_SO_11_2).
double LeaseholdSlotImpliedRegional(double price, const LeaseholdSlotFactors& f, double typedTrial);

// The text of the evaluation conditions that page 14's grounds can start from (lines joined by CR LF).
std::string BuildConditionsTemplate();

}  // namespace sheets
