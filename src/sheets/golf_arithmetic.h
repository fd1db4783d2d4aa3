// The arithmetic of the golf-course pages on plain values, shared by the pages and by the golf report
// check so both always come to the same figures: the cost page (SO_32: three raw-land cases, the
// construction cost, the three methods and their summary), the development approach page (SO_33),
// the sales comparison page (SO_34: three cases), the income page (SO_35) and which 積算価格 the
// cost page's method choice names.
//
// The page boxes travel as a vector indexed by the box number (n[0] unused). A figure that cannot be
// worked out (a division by zero, an overflow beyond what a box holds) becomes 0, never an infinite
// or undefined number.
#pragma once

#include <array>
#include <optional>
#include <vector>

namespace sheets {

// The largest figure the pages' boxes hold (12 digits); beyond it a result counts as an overflow.
inline constexpr double kGolfLargestFigure = 999'999'999'999;

// 100 / x (circumstance, standardisation and regional factors) and x / 100 (time); 1 for a box of 0.
double GolfDownFactor(double x);
// The 地域格差 that makes a row's result the price typed: its result through every factor as they
// stand (`rowValue`, the present 地域格差 included, 0 counting as 100) x the present 地域格差 over the
// typed price, one decimal half up; nothing when either is 0.
std::optional<double> GolfRegionalGivingTyped(double rowValue, double present, double typed);
double GolfUpFactor(double x);

// --- cost page (SO_32) ------------------------------------------------------------------------------

// What a regional factor (地域格差) of 0 means to the cost page's ①直接法: on the page it becomes 100
// unless the slot's "-" box is ticked; the pre-print check keeps the 0 and ticks the box.
enum class GolfNoRegional { Page, Check };

// ①直接法 (KEISAN_SO_32_1) over n[0..94]: per case slot k the 推定価格 (79 + k), the regional factor
// (10k + 9; a 0 as `rule` says, noRegional[k] staying ticked only while it is 0) and the 計算値
// (10k + 10); the average (31); the construction cost (36); the bottom line (38-40); the replacement
// cost (41) and the 積算価格 (43). `roundToYen`: Set01Options slot 13 = 1 (else three significant
// figures).
void GolfCostDirect1(std::vector<double>& n, std::array<bool, 3>& noRegional, bool roundToYen,
                     GolfNoRegional rule = GolfNoRegional::Page);
// ②直接法 (KEISAN_SO_32_3): 47, 54, 58, 59, 60.
void GolfCostDirect2(std::vector<double>& n);
// ③間接法 (KEISAN_SO_32_4): 64, 71, 75, 77, 78.
void GolfCostIndirect(std::vector<double>& n);
// SummarizeCostPrices: the average of the non-zero 積算価格 43, 60, 78 (returned: "平均"), the page's
// 積算価格 93 and the total 92 = 93 x area.
double GolfCostSummary(std::vector<double>& n, double area);
// KEISAN_SO_32_2: the regional difference that gives the 計算値 typed into box 10, 20 or 30; nothing
// when either figure is 0.
std::optional<double> GolfCostImpliedRegional(const std::vector<double>& n, int index);

// The value number of page 1's 積算価格 for its method choice (頁番号 3 values 0-3, 1 = chosen; the last
// chosen counts): 43, 60, 78, or 0 for 不適用 / no choice.
int GolfCostPriceValue(const std::array<double, 4>& choice);

// --- development approach page (SO_33) ----------------------------------------------------------
// Its own roundings (never the file's settings): results to three significant figures, the rest to
// the yen. checks[0..8] are the page's "－" boxes: building and regional factor of cases a-c (0-5),
// of the income case (6, 7) and the published land's regional factor (8).

// KEISAN_SO_33_1 over n[0..77]: the case rows (price 5/16/27 .. result 11/22/33; an unpriced row is
// emptied with its boxes), the average 34 and the income case (42, 44; 43 is kept).
void GolfDevelopmentCases(std::vector<double>& n, std::array<bool, 9>& checks);
// KEISAN_SO_33_2: the regional difference that gives the result typed into 11, 22, 33 or 42 (one
// decimal); nothing when the typed result or the row's product is 0.
std::optional<double> GolfDevelopmentImpliedRegional(const std::vector<double>& n, int index);
// The 地域格差 that gives the result typed into 11, 22, 33 or 42 (GolfRegionalGivingTyped).
std::optional<double> GolfDevelopmentRegionalGivingTyped(const std::vector<double>& n, int index);
// KEISAN_SO_33_3: the price the published land indicates (52) and items (45)-(54): 56, 58, 61, 64,
// 66, 67, 68, 71, 75, 76. A power that cannot be worked out gives 0 for its item.
void GolfDevelopmentApproach(std::vector<double>& n, std::array<bool, 9>& checks);

// --- sales comparison page (SO_34) ------------------------------------------------------------------

struct GolfSalesSlot {
    bool empty = false;          // price 0: factors back to 100, trial price 0, both boxes unticked
    bool hyphen = false;         // 建付減価 0: the slot's "－" box
    double regionalShown = 100;  // 地域格差 as the box shows it (0 becomes 100)
    double estimated = 0;        // 推定価格, unrounded
    double trial = 0;            // the trial comparative price
};
// One slot of KEISAN_SO_34_1: price, 事情補正, 時点修正, 建付減価, 標準化補正, 地域格差.
GolfSalesSlot GolfSalesComparisonSlot(double price, double situation, double time, double building,
                                      double standardisation, double regional, bool roundToYen);
// KEISAN_SO_34_2: the regional differential that the trial price typed into a slot implies: the slot's
// price through all its factors as they stand (regional included) over the typed price x 100, one
// decimal half up; nothing when either is 0.
std::optional<double> GolfSalesImpliedRegional(double price, double situation, double time, double building,
                                               double standardisation, double regional, double typedTrial);
// The 地域格差 that gives the trial price typed into a slot (GolfRegionalGivingTyped).
std::optional<double> GolfSalesRegionalGivingTyped(double price, double situation, double time, double building,
                                                   double standardisation, double regional, double typedTrial);
// The mean of the non-zero trial prices (of the ticked ones when `ticked` is given), whole yen half up.
double GolfTrialAverage(const std::array<double, 3>& trials, const std::array<bool, 3>* ticked = nullptr);

// --- income page (SO_35) ----------------------------------------------------------------------------

// KEISAN_SO_35_1 over n[0..10] and the area: 純収益 4, the land's net income 6, per ㎡ 7, the income
// price total 10 and per ㎡ 9 (0 when the land's income, the area or the rate is 0).
void GolfIncome(std::vector<double>& n, double area);

}  // namespace sheets
