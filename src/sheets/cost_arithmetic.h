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
    // A regional subtotal of −100 % or below leaves no district to compare with: the replacement
    // cost and the cost price are then 0 and the page says why.
    bool regionalFactorUnusable = false;
};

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

// The warning shown when the regional factor cannot be used.
inline constexpr const char* CostRegionalFactorWarning =
    "地域要因の格差が－100％以下の項目があるため、再調達原価を計算できません。";

}  // namespace sheets
