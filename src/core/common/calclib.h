// Rounding of prices, rates and areas (module CALCLIB). RoundByMode and RoundBySettings first cut the
// value at four decimals, as the rounding rule prescribes (amounts are four-decimal Currency values),
// and then work in exact decimals.
#pragma once

#include <cstdint>
#include <optional>

namespace CALCLIB {

// Rounding methods of RoundByMode.
inline constexpr std::int16_t ModeHalfUp = 1;         // "四捨五入": half away from zero
inline constexpr std::int16_t ModeTruncate = 2;       // "切り捨て": toward zero
inline constexpr std::int16_t ModeThreeFigures = 3;   // "上３桁表示(四捨五入)": digit position ignored
inline constexpr std::int16_t ModeThreeFiguresCut = 4;
inline constexpr std::int16_t ModeRoundUp = 5;        // "切り上げ": away from zero

// Digit position: 0 units, n > 0 multiples of 10^n, n < 0 that many decimals.
// Any mode outside 1-5 gives 0.
double RoundByMode(double value, std::int16_t mode, std::int16_t digits);

// Rounds price kind `item` (1-18) of land column `series` (0-2) as the open file's settings say
// (core::fileSettings()).
double RoundBySettings(double value, std::int16_t item, std::int16_t series);

// The rule of the appraised total (items 5, 11, 17) chosen in the settings group 鑑定評価額の総額: the
// first of slots 21 "上３桁表示(四捨五入)", 22 "千円未満切り捨て", 23 "手入力", 69 "価格帯設定" that holds 1,
// in that order; 0 when none does (three figures). RoundBySettings and every page or check that asks
// which total rule is in force go through it, so a file with two of them set rounds and reads alike.
inline constexpr int kTotalValueSlots[] = {21, 22, 23, 69};
template <class Option>
int TotalValueSlot(const Option& option) {
    for (int slot : kTotalValueSlots)
        if (option(slot) == 1) return slot;
    return 0;
}
// The same over the open file's settings.
int TotalValueSlot();

// Modes: 0 toward zero, 1 up by nine tenths, 2 half up (also when absent), 3 to a 0 or 5 in the
// rounded digit (worked out on the decimal the value reads as); others give 0. With significantFigures,
// values below 100 come back unchanged whatever the mode, larger ones keep that many figures.
double RoundFraction(double value, std::int16_t digits, std::optional<std::int16_t> mode = std::nullopt,
                     std::optional<std::int16_t> significantFigures = std::nullopt);

// Size class 1-11 of a value for the price-band table (a negative value is class 1).
int SizeClass(double value);

}  // namespace CALCLIB
