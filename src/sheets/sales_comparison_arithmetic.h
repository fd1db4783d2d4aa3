// The arithmetic of page 1 (SO_03, 取引事例比較法) on plain values: per case slot the estimated price
// as standard land (推定価格) from the transaction price and its four correction factors, the trial
// price (試算価格) after the regional differential, the average of the trial prices and the regional
// differential a typed trial price implies. The page reads its boxes, calls these and writes back.
#pragma once

#include <array>
#include <optional>

namespace sheets {

// One slot's inputs; factors are percentages (100 = no correction, 0 = an empty box, no correction
// either; below 0 = beyond -100 %, the slot has no prices).
struct SalesSlotInput {
    double price = 0;            // 取引価格 (円/㎡)
    double situation = 0;        // 事情補正: 100 / x
    double time = 0;             // 時点修正: x / 100
    double buildingOnLand = 0;   // 建付減価の補正: 100 / x
    double standardisation = 0;  // 標準化補正: 100 / x
    double regional = 0;         // 地域格差: 100 / x
};

struct SalesSlotResult {
    bool empty = false;          // price 0: the slot's factors go back to 100, prices to 0
    bool computed = true;        // false: a result is not a finite price the page can hold
    bool hyphen = false;         // 建付減価 0: the slot's "no building-on-land correction" flag
    double regionalShown = 100;  // the regional differential the box shows (0 becomes 100)
    double estimated = 0;        // 推定価格, whole yen half up
    double trial = 0;            // 試算価格
};

// The largest price a price box holds ("###,###,###").
inline constexpr double kLargestSlotPrice = 999999999;

// One slot of KEISAN_SO_03_1. `roundToYen`: the file's setting "1円未満は四捨五入" (Set01Options slot
// 13 = 1); otherwise the trial price keeps three significant figures.
SalesSlotResult SalesComparisonSlot(const SalesSlotInput& in, bool roundToYen);

// What a sales-comparison page says after the slot letters of adopted cases without a price: their
// card computes no unit price (its 計算設定 is 「なし」) and no ★ price was typed.
const char* NoCasePriceNote();

// 平均: the mean of the trial prices that are not 0, whole yen half up; 0 when none.
double SalesComparisonAverage(const std::array<double, 5>& trials);
// ﾁｪｯｸ平均: the same over the ticked slots only.
double SalesComparisonCheckAverage(const std::array<double, 5>& trials, const std::array<bool, 5>& ticked);

// KEISAN_SO_03_2: the regional differential a typed trial price implies (estimated / trial x 100, one
// decimal half up); nothing when either is 0.
std::optional<double> ImpliedRegionalDifferential(double estimated, double trial);

}  // namespace sheets
