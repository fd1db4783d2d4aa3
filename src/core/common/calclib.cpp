#include "core/common/calclib.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/common/file_settings.h"
#include "platform/text/whole_number.h"

namespace CALCLIB {

namespace {

using i128 = __int128;

constexpr std::int64_t kScale = 10000;
constexpr double kCutLimit = 9223372036.0;   // values from here on skip the four-decimal cut

i128 pow10i(int n) {
    i128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

i128 floorDiv(i128 num, i128 den) {
    i128 q = num / den;
    if (num % den != 0 && ((num < 0) != (den < 0))) --q;
    return q;
}

i128 ceilDiv(i128 num, i128 den) { return -floorDiv(-num, den); }

// num / den to the nearest integer, halves to even; den > 0.
i128 divHalfEven(i128 num, i128 den) {
    i128 q = floorDiv(num, den);
    i128 twice = (num - q * den) * 2;
    if (twice > den || (twice == den && q % 2 != 0)) ++q;
    return q;
}

// The four-decimal Currency value of a Double that is only used to take an integer part, halves
// to even. Beyond the Currency range (where a double has no four decimals left) the value stands.
double fixed4(double x) {
    if (std::fabs(x) >= 9.0e14) return x;
    return std::nearbyint(x * kScale) / kScale;
}

double toDouble(i128 units) { return static_cast<double>(units); }

// The exact path: the value is a four-decimal fixed-point number `raw` (ten-thousandths).
double roundExact(i128 raw, std::int16_t mode, int digits) {
    const int sign = raw < 0 ? -1 : 1;
    switch (mode) {
    case ModeHalfUp:
    case ModeTruncate:
    case ModeRoundUp: {
        if (digits > 30) return 0.0;   // far beyond any value: every mode ends at 0 or one step
        // s in ten-thousandths, already cut to four decimals (fixed4) as the rule cuts every value first.
        i128 s = digits < 0 ? raw * pow10i(-digits) : (digits > 0 ? divHalfEven(raw, pow10i(digits)) : raw);
        i128 units;
        if (mode == ModeHalfUp) {
            units = s > 0 ? floorDiv(s + kScale / 2, kScale) : -floorDiv(-s + kScale / 2, kScale);
        } else if (mode == ModeTruncate) {
            units = s > 0 ? floorDiv(s, kScale) : -floorDiv(-s, kScale);
        } else {
            units = sign * ceilDiv(sign * s, kScale);
        }
        if (digits > 0) {
            if (digits > 30) return 0.0;
            return toDouble(units) * std::pow(10.0, digits);
        }
        if (digits < 0) return toDouble(units) / std::pow(10.0, -digits);
        return toDouble(units);
    }
    case ModeThreeFigures:
    case ModeThreeFiguresCut: {
        const i128 a = raw < 0 ? -raw : raw;
        if (a < 1000 * kScale) {
            i128 units = mode == ModeThreeFigures ? (a + kScale / 2) / kScale : a / kScale;
            return sign * toDouble(units);
        }
        int n = 0;
        for (i128 w = a / kScale; w > 0; w /= 10) ++n;
        const i128 p = pow10i(n - 3);
        i128 s = divHalfEven(a, p);
        if (mode == ModeThreeFigures) s += kScale / 2;
        return sign * toDouble(floorDiv(s, kScale) * p);
    }
    default:
        return 0.0;
    }
}

// The exact path for the usual case, a value of a few digits rounded at the units or a decimal:
// the same integer arithmetic as roundExact in 64 bits, which cannot overflow there.
double roundSmall(std::int64_t raw, std::int16_t mode, int digits) {
    static constexpr std::int64_t kPow[] = {1, 10, 100, 1000};
    const std::int64_t m = kPow[-digits];
    const std::int64_t s = raw * m;
    std::int64_t units;
    if (mode == ModeHalfUp) {
        units = s > 0 ? (s + kScale / 2) / kScale : -((-s + kScale / 2) / kScale);
    } else if (mode == ModeTruncate) {
        units = s > 0 ? s / kScale : -((-s) / kScale);
    } else {
        const std::int64_t a = s < 0 ? -s : s;
        units = (a + kScale - 1) / kScale;
        if (s < 0) units = -units;
    }
    return digits < 0 ? static_cast<double>(units) / static_cast<double>(m) : static_cast<double>(units);
}

// The uncut path (digits -4 or less, or a value beyond the Currency cut): double arithmetic with
// the rule's four-decimal step before each integer part.
double roundDouble(double v, std::int16_t mode, int digits) {
    const double sign = v < 0 ? -1.0 : 1.0;
    const double p = std::pow(10.0, std::abs(digits));
    auto scale = [&](double x) { return digits < 0 ? x * p : (digits > 0 ? x / p : x); };
    auto unscale = [&](double x) { return digits < 0 ? x / p : (digits > 0 ? x * p : x); };
    switch (mode) {
    case ModeHalfUp: {
        if (digits == 0) return sign * std::trunc(std::fabs(v) + 0.5);
        double s = scale(v);
        return unscale(s > 0 ? std::floor(fixed4(s + 0.5)) : std::trunc(fixed4(s - 0.5)));
    }
    case ModeTruncate: {
        if (digits == 0) return std::trunc(v);
        double s = scale(v);
        return unscale(s > 0 ? std::floor(fixed4(s)) : std::trunc(fixed4(s)));
    }
    case ModeRoundUp: {
        if (digits == 0) return sign * std::ceil(std::fabs(v));
        return sign * unscale(std::ceil(fixed4(scale(std::fabs(v)))));
    }
    case ModeThreeFigures:
    case ModeThreeFiguresCut: {
        const double a = std::fabs(v);
        if (a < 1000) return sign * std::trunc(mode == ModeThreeFigures ? a + 0.5 : a);
        int n = 0;
        for (double w = std::trunc(a); w >= 1; w = std::trunc(w / 10)) ++n;
        const double q = std::pow(10.0, n - 3);
        double s = a / q;
        if (mode == ModeThreeFigures) s += 0.5;
        return sign * std::floor(fixed4(s)) * q;
    }
    default:
        return 0.0;
    }
}

// A double at 15 significant digits: the value the stored text of a number reads back as.
double at15Digits(double x) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", x);
    return std::strtod(buf, nullptr);
}

int integerDigits(double a) {
    int n = 0;
    for (double w = std::trunc(a); w >= 1; w = std::trunc(w / 10)) ++n;
    return n;
}

// A digit position from a stored real: nearest, halves to even, kept within 16 bits (its setting is
// a 16-bit number).
std::int16_t toDigitPosition(double d) {
    if (!std::isfinite(d)) return 0;
    double r = std::nearbyint(d);
    if (r > 32767) r = 32767;
    if (r < -32768) r = -32768;
    return static_cast<std::int16_t>(r);
}

// A non-negative double as the decimal it reads as (15 significant digits): mant x 10^exp.
struct Decimal {
    i128 mant = 0;
    int exp = 0;
};

Decimal readDecimal(double a) {
    char buf[48];
    *std::to_chars(buf, buf + sizeof buf - 1, a, std::chars_format::scientific, 14).ptr = '\0';
    Decimal d;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.mant = d.mant * 10 + (*p - '0');
    d.exp = (*p == 'e' ? text::leadingWholeNumber<int>(p + 1).value_or(0) : 0) - 14;
    while (d.mant != 0 && d.mant % 10 == 0) {
        d.mant /= 10;
        ++d.exp;
    }
    return d;
}

// floor(x / 10^k) of a decimal x; the caller keeps exp - k small enough for 128 bits.
i128 floorShift(const Decimal& x, int k) {
    if (x.exp >= k) return x.mant * pow10i(x.exp - k);
    if (k - x.exp > 38) return 0;
    return x.mant / pow10i(k - x.exp);
}

// The double nearest to n x 10^e (n below 10^38).
double decimalToDouble(i128 n, int e) {
    char digits[48];
    int len = 0;
    do {
        digits[len++] = static_cast<char>('0' + static_cast<int>(n % 10));
        n /= 10;
    } while (n > 0 && len < 40);
    char text[64];
    int k = 0;
    while (len > 0) text[k++] = digits[--len];
    std::snprintf(text + k, sizeof text - k, "e%d", e);
    return std::strtod(text, nullptr);
}

// Mode 3 of RoundFraction on |v|: to a 0 or a 5 in the digit at `position`, worked out on the decimal
// the value reads as, so 127 is never taken for 126.999... At the units the value is first rounded to
// an integer (halves to even) and the step is taken from that integer; at other positions the digit
// at the position decides as it stands.
double toFiveStep(double a, int position) {
    const Decimal x = readDecimal(a);
    if (x.mant == 0) return 0.0;
    // No digit at or below the position: the value is already a multiple of 10^(position + 1).
    if (x.exp > position) return a;
    if (position - x.exp > 36) return 0.0;
    i128 unitsAt;  // the value in units of 10^position, cut or rounded
    if (position == 0) {
        const i128 den = pow10i(-x.exp);
        unitsAt = x.mant / den;
        const i128 twice = (x.mant % den) * 2;
        if (twice > den || (twice == den && unitsAt % 2 != 0)) ++unitsAt;
    } else {
        unitsAt = floorShift(x, position);
    }
    const int d = static_cast<int>(unitsAt % 10);
    const i128 tens = unitsAt / 10;
    const i128 steps = tens * 10 + (d <= 3 ? 0 : (d <= 6 ? 5 : 10));
    return decimalToDouble(steps, position);
}

}  // namespace

double RoundByMode(double value, std::int16_t mode, std::int16_t digits) {
    if (!std::isfinite(value)) return 0.0;
    if (mode < 1 || mode > 5) return 0.0;
    if (value < kCutLimit && digits > -4 && value > -9.2e14) {
        const double cut = std::trunc(fixed4(value * kScale));
        if (cut == 0) return 0.0;
        if (std::fabs(cut) < 1e14 && digits <= 0 && (mode == ModeHalfUp || mode == ModeTruncate || mode == ModeRoundUp))
            return roundSmall(static_cast<std::int64_t>(cut), mode, digits);
        return roundExact(static_cast<i128>(cut), mode, digits);
    }
    if (value == 0) return 0.0;
    return roundDouble(value, mode, digits);
}

int SizeClass(double value) {
    double limit = 100;
    for (int sizeClass = 1; sizeClass <= 10; ++sizeClass, limit *= 10)
        if (value < limit) return sizeClass;
    return 11;
}

int TotalValueSlot() {
    const auto& o = core::fileSettings().Set01Options;
    return TotalValueSlot([&o](int slot) { return o[static_cast<std::size_t>(slot)]; });
}

double RoundBySettings(double value, std::int16_t item, std::int16_t series) {
    const core::FileSettings& fs = core::fileSettings();
    const auto& rules = fs.RoundingRules;
    auto gridRule = [&]() -> double {
        if (series < 0 || series > 2 || item < 1 || item > core::RoundingKindCount)
            return RoundByMode(value, ModeThreeFigures, 0);
        const int column = (item - 1) % 6 + 1;
        const std::string& method = rules.Method[series][column];
        std::int16_t mode;
        if (method == "四捨五入") mode = ModeHalfUp;
        else if (method == "切り上げ") mode = ModeRoundUp;
        else if (method == "切り捨て") mode = ModeTruncate;
        else return RoundByMode(value, ModeThreeFigures, 0);
        const double position = rules.Digits[series][column][SizeClass(value)];
        return RoundByMode(value, mode, toDigitPosition(position));
    };

    if (item == 5 || item == 11 || item == 17) {
        switch (TotalValueSlot()) {
        case 22: return RoundByMode(value, ModeTruncate, 3);
        case 23: return value;
        case 69: return gridRule();
        default: return RoundByMode(value, ModeThreeFigures, 0);
        }
    }
    if (item >= 1 && item <= core::RoundingKindCount && rules.Flags[item] == 1) {
        if (item == 6 || item == 12 || item == 18) return RoundByMode(value, ModeHalfUp, 0);
        return RoundByMode(value, ModeThreeFigures, 0);
    }
    return gridRule();
}

double RoundFraction(double value, std::int16_t digits, std::optional<std::int16_t> mode,
                     std::optional<std::int16_t> significantFigures) {
    if (!std::isfinite(value)) return 0.0;
    const double a = std::fabs(value);
    const double sign = value < 0 ? -1.0 : 1.0;
    int position = digits;
    // Small values keep their figures whatever the mode.
    if (significantFigures) {
        if (a < 100) return value;
        position = integerDigits(a) - *significantFigures;
    }
    const int m = mode.value_or(2);
    if (m < 0 || m > 3) return 0.0;
    if (position > 308 || position < -308) return 0.0;
    if (m == 3) return sign * toFiveStep(a, position);
    auto times = [](double x, int pos) { return pos >= 0 ? x * std::pow(10.0, pos) : x / std::pow(10.0, -pos); };
    double q = position == 0 ? a : at15Digits(times(a, -position));
    double units = std::trunc(q + (m == 0 ? 0.0 : (m == 1 ? 0.9 : 0.5)));
    return sign * times(units, position);
}

}  // namespace CALCLIB
