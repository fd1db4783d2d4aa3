// The development card's cost arithmetic (造成事例の積算): from the raw-land price, the three cost
// grids, the standardisation items and the time adjustments, the per-㎡ amounts of a developed lot and
// its cost-approach price. A function over values: the card, the store's save (through the card) and
// the batch tools all run this one derivation.
//
//   cases::DevelopmentCost v;           // the card's boxes and grid cells, empty = 0
//   v.n1[8] = 10000; ...
//   cases::CalcZouseiCost(v);           // v.n4[15] is the cost-approach price
#pragma once

#include <array>

namespace cases {

struct DevelopmentCost {
    // The cost grids vaSpread_Z01_4(0..2): item rows, the last row of each grid.
    static constexpr int kItemRows[3] = {12, 9, 7};
    static constexpr int kLastRow[3] = {14, 13, 9};

    std::array<double, 46> n1{};  // ImN_Z01_1(0..45)
    std::array<double, 16> n4{};  // ImN_Z01_4(0..15)
    std::array<double, 17> n5{};  // ImN_Z01_5(0..16)
    // cell[g][row][0] column 2 (amount), [1] column 3 (after standardisation); rows 1..kLastRow[g].
    std::array<std::array<std::array<double, 2>, 15>, 3> cell{};
};

// Sou_jirei.CalcZouseiCost on values: every derived box and cell written, inputs left as they are.
void CalcZouseiCost(DevelopmentCost& v);

// The effective building-land ratio (有効宅地化率, %) of the saleable over the total area, one decimal;
// 0 when either is 0.
double EffectiveLandRatio(double totalArea, double saleableArea);

}  // namespace cases
