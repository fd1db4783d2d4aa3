// The three built-in default sets of a valuation file's settings ("SO_SET01.MDB"): the
// land-price-publication style (地価公示仕様), the tax-office workbook style (Excel仕様) and its Tokyo
// regional taxation bureau variant.
#pragma once

#include <array>

namespace SOU_SOUZO {

struct SettingsStyle {
    bool landPricePublication = true;  // false: tax-office workbook style
    bool tokyoBureau = false;          // workbook style only
    bool unitPriceByPriceBand = false; // land-price-publication style only: unit prices by the price bands
};

// Values 0-88 of "実数テーブル": 1 for the chosen option of every group, else 0. The group
// "基準地番号" follows the prefecture code (13 "（都）", 27 "（府）", 1 "（道）", any other "（県）").
std::array<double, 89> defaultOptionValues(const SettingsStyle& style, double prefectureCode);

// Values 200-217 of "実数テーブル": the flags of price kinds 1-18 (index 0 = kind 1).
std::array<double, 18> defaultKindFlags(const SettingsStyle& style);

// Digits rounded away for size class 1-11 in every land column and item.
inline double defaultDigits(int sizeClass) { return sizeClass <= 4 ? 2.0 : 3.0; }

}  // namespace SOU_SOUZO
