// The arithmetic of the direct-method income card, as one pass over a record of its values: the
// adopted rental cases, the candidate paid rent of the standard floor, the breakdown grid, the gross
// income, the base rates and the building's net income, the expenses and the income prices of the
// land and of the leasehold. The card, the check of stored records and the batch rate conversion all
// fill a DirectMethodValues, run CalcChokusetsuhou on it and take the results back.
//
//   cases::DirectMethodValues v = cardValues(card);   // inputs and settings
//   cases::CalcChokusetsuhou(v);                        // every derived value, panel and caption
//   putCardValues(card, v);
#pragma once

#include <array>
#include <string>

namespace cases {

struct DirectMethodValues {
    // The number boxes ImN_S01_1 .. ImN_S01_6 by index.
    std::array<double, 23> n1{};
    std::array<double, 55> n2{};
    std::array<double, 32> n3{};
    std::array<double, 23> n4{};
    std::array<double, 31> n5{};
    std::array<double, 28> n6{};
    // The breakdown grid by [row 1-8][column 1-15]; column 2 (system category) in gridClass.
    double grid[9][16] = {};
    std::array<std::string, 9> gridClass{};
    // Cells the calculation wrote (the card writes only these back, keeping empty cells empty).
    bool gridWritten[9][16] = {};

    // 土地区分: 0 更地等, 1 借地権等, 2 更地＋借地権 (SSOption_S01_1(0..2)); 一般／大規模 (3 / 4).
    int landClass = 2;
    bool large = false;

    // The valuation file's settings: workbook mode (slot 65) and values 31-35, 58, 59.
    bool workbook = false;
    bool leaseYieldManual = false;    // 31
    int investmentRule = 0;           // 58 整数, 32 上3桁, 33 手入力; 0 none
    int buildingTaxRule = 0;          // 59 整数, 34 百円未満切り捨て, 35 手入力; 0 none

    // Results beyond the boxes.
    std::array<bool, 3> regionalStruck{};  // SSCheck_S01_2(s): ⑦地域要因 struck out
    bool effectiveOutOfRange = false;      // SSPanel1_S01_2(1)
    bool paidOutOfRange = false;           // SSPanel1_S01_2(2)
    bool standardFloorMissing = false;     // SSPanel1_S01_2(3)
    bool candidateShown = false;           // PanelJituChin_S01_2
    bool floorAreaOver = false;            // MsgPanel_S01_1(2) and (4)
    bool buildingAreaOver = false;         // MsgPanel_S01_1(1)
    double parkingFloorArea = 0;           // ParkingFloorArea
    std::string resultLine;                // Label5
};

// Sou_jirei.CalcShiharaiChinryoKouho: ImN_S01_2(52), (54) and the candidate panel.
void CalcShiharaiChinryoKouho(DirectMethodValues& v);
// Sou_jirei.CalcChokusetsuhou on a record: every derived value, in one fixed pass. Never throws and
// never stores a value that is not a number.
void CalcChokusetsuhou(DirectMethodValues& v);

// 元利逓増償還率 of one building part (4 decimals), 0 when r or n is 0 or the divisor is 0.
double GradedRepaymentRate(double rPercent, double gPercent, double years);

}  // namespace cases
