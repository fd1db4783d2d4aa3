// Numbers written with a fixed count of decimals, rounded as every figure of the program is shown:
// half away from zero on the number's decimal form (the digits it reads as: the shortest text that
// reads back as it, or its fifteen significant digits where seventeen are only the tail of a
// calculation), so 2.5 gives 3, 0.125 gives 0.13 and 2.675 gives 2.68 where printf's binary
// rounding would give 2, 0.12 and 2.67. Print patterns (PRINT_V7::FormatPattern), the number boxes
// and grid cells, and every other number text go through here; scripts/check-number-texts.py (run by
// the test suite) fails on a printf-style fixed or float conversion anywhere else in src/.
#pragma once

#include <string>

namespace text {

// The digits of |v| rounded half away from zero at `decimals` (0 or more) places, whole part first
// without leading zeros (empty for 0.x), into `digits`; returns how many of them stand before the
// point. A value that is not finite gives no digits and 0.
int RoundedDigits(double v, int decimals, std::string& digits);

// v with exactly `decimals` places ("-12.35", "3", "0.0"); a value that rounds to zero carries no
// minus sign; not finite gives "".
std::string FixedDecimals(double v, int decimals);

// FixedDecimals(v, 0) padded on the left to `width` characters with `pad` ('0' after a minus sign,
// as printf's "%05.0f" does; ' ' before it); not finite gives "".
std::string PaddedWhole(double v, int width, char pad = '0');

}  // namespace text
