// The arithmetic of the appraised-value page (page 6, SO_08) as pure functions: the individual
// factors of the standard land graded into the individuality rate (個性率), the appraised value per
// ㎡ and in total. The page reads its boxes, calls ComputeAppraisedValue and writes the results back.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "masters/factor_groups.h"

namespace sheets {

// The six factor groups a breakdown line belongs to are masters::kFactorGroups, in the order of the
// totals (街路, 交通接近, 環境, 画地, 行政, その他).

// Captions of the unit-value rule (Label2(2)) and of the total rule (Label2(1)).
inline constexpr const char* kRoundThreeFigures = "上３桁";
inline constexpr const char* kRoundCutThousands = "千切捨";
inline constexpr const char* kRoundHalfThousands = "千四捨";
inline constexpr const char* kRoundPriceBand = "価格帯";
inline constexpr const char* kRoundByHand = "手入力";

// The three captions of the page from the file's option slots (DISP_INIT): each takes its default,
// then the caption of every slot that holds 1, in the order listed, a later one winning; the total
// rule alone is the one CALCLIB::TotalValueSlot finds (the first slot holding 1), so the caption and
// the rounding of the total never disagree.
struct AppraisedValueCaptions {
    std::string breakdownRule;   // Label2(0): slots 9 和, 10 積整, 11 積小; default 和
    std::string totalRule;       // Label2(1): slots 21 上３桁, 22 千切捨, 23 手入力, 69 価格帯; default 上３桁
    std::string unitRule;        // Label2(2): slots 24 上３桁, 25 千切捨, 26 手入力, 66 価格帯, 87 千四捨; default 手入力
};
AppraisedValueCaptions AppraisedValueCaptionsOf(const std::function<double(int)>& option);

struct FactorLine {
    std::string group;   // one of masters::kFactorGroups; blanks around it are ignored
    double rate = 0;     // percent
};

struct AppraisedValueInput {
    std::array<FactorLine, 6> lines;
    std::string unitRule = kRoundByHand;
    std::string totalRule = kRoundThreeFigures;
    double standardPrice = 0;   // 標準価格 of page 4, 円/㎡
    double area = 0;            // 地積, ㎡
    double typedUnit = 0;       // what the unit box holds (kept under "手入力")
    double typedTotal = 0;      // what the total box holds (kept under "手入力")
    // A 画地 product of 0 (a line of -100 %): page 6 and the general leasehold decision page keep it,
    // its total -100 (the rate 0); the large-factory leasehold decision page counts it as none, its
    // total 0, a further 画地 line starting the product afresh (the cards' rule).
    masters::LotProduct::AfterZero lotAfterZero = masters::LotProduct::AfterZero::Stays;
};

struct AppraisedValueResult {
    // Group totals in the order 街路, 交通接近, 環境, 画地, 行政, その他 (boxes 10-15).
    std::array<double, 6> groupTotals{};
    double rate = 100;        // 個性率, %
    double rateMinus100 = 0;  // 合計
    double unit = 0;          // １㎡当たりの価格
    double total = 0;         // 鑑定評価額
};

// `roundKind(value, item)` is the file's rounding rules for item kind 2 (unit value under "価格帯")
// and 5 (the total). Group sums and the rate are rounded half up to one decimal; the 画地 lines
// multiply. The group totals always combine into the rate as 100 x the product of (100 + t)/100,
// half up to one decimal: the file's breakdown rule (和, 積整, 積小) is only shown beside the lines.
AppraisedValueResult ComputeAppraisedValue(const AppraisedValueInput& in,
                                           const std::function<double(double, int)>& roundKind);

}  // namespace sheets
