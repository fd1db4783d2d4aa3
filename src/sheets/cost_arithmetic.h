// The arithmetic of page 3 (SO_05, 原価法) as a pure function over the page's number boxes and the
// rows of its regional-factor grid 【補正の内容】, so the page, importers and checks compute alike.
#pragma once

#include <array>
#include <string>

namespace sheets {

// One row of the grid vaSpread3: column 1 the condition, 3 the item text, 5 the difference in percent.
struct CostGridRow {
    std::string condition;  // 街路, 交通接近, 環境, 行政, その他
    std::string item;
    double difference = 0;
};

inline constexpr int CostGridRows = 12;

struct CostNumbers {
    std::array<double, 29> n{};  // n[k] = ImNumber1(k), k = 1..28
};

struct CostResult {
    // No replacement cost for want of a regional factor (ReplacementCost): the replacement cost and
    // the cost price are 0 and the page says why.
    bool regionalFactorUnusable = false;
};

// The replacement cost (17) from the price divided by the effective ratio (28), the five rounded
// regional subtotals (21-25) and the regional factor (26) as shown. `dividedPriceRule` (settings
// slot 62 is 1): (28) x 100 / (26), a factor of 0 (a subtotal of -100 %) counting as no correction
// and a negative one leaving no cost; otherwise (28) over the unrounded product of (1 + subtotal /
// 100), a product of 0 or a subtotal below -100 % leaving no cost. Not rounded.
struct ReplacementCostResult {
    double cost = 0;
    bool unusable = false;  // no cost for want of a factor: the warning below says why
};
ReplacementCostResult ReplacementCost(double divided, const std::array<double, 5>& subtotals, double regional,
                                      bool dividedPriceRule);

// SO_05.KEISAN_SO_05_1. `dividedPriceRule` = settings slot 62 is 1 ("⑮有効宅地化率で除した価格×地域格差":
// the replacement cost divides by the rounded 地域要因 box); otherwise "③素地の取得価格からフリー計算"
// divides by the unrounded product of the five subtotals. The cost price goes through the rounding
// settings (item 3).
// `priceKind` / `landColumn`: the rounding settings of the series' 積算価格 (3 and 0 general, 9 and 1
// large factory).
CostResult KEISAN_SO_05_1(CostNumbers& v, const std::array<CostGridRow, CostGridRows>& grid, bool dividedPriceRule,
                          int priceKind = 3, int landColumn = 0);

// The index of the subtotal box (21-25) a grid condition adds to; 0 for any other text.
int costConditionBox(const std::string& condition);

// The warning shown when there is no replacement cost for want of a regional factor.
inline constexpr const char* CostRegionalFactorWarning =
    "地域要因の格差が－100％以下の項目があるため、再調達原価を計算できません。";

}  // namespace sheets
