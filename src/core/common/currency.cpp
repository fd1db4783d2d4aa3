/*
 * Calculates with amounts held as a 64-bit whole number of 1/Scale units, which gives four
 * decimals. Sums, products and quotients are formed in 128 bits and pass through checked(), which
 * throws CurrencyOverflow when the result does not fit; parse answers nullopt instead.
 */
#include "core/common/currency.h"

#include <cmath>
#include <limits>

namespace core {

namespace {

using i128 = __int128;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// The product of two raw values, or a raw value times Scale, fits in 128 bits, so testing the
// range once at the end is enough.
Currency checked(i128 raw) {
    if (raw > kMax || raw < kMin) throw CurrencyOverflow();
    return Currency::fromRaw(static_cast<std::int64_t>(raw));
}

// num / den to the nearest integer, halves to even; den > 0.
i128 currencyDivHalfEven(i128 num, i128 den) {
    i128 q = num / den;
    i128 r = num % den;
    // For -5 / 2, q = -2 and r = -1 become q = -3 and r = 1; that is a tie with q odd, so the
    // result is -2.
    if (r < 0) { r += den; --q; }        // now 0 <= r < den, q = floor
    i128 twice = r * 2;
    if (twice > den || (twice == den && (q % 2 != 0))) ++q;
    return q;
}

}  // namespace

Currency Currency::fromInt(std::int64_t units) { return checked(static_cast<i128>(units) * Scale); }

Currency Currency::fromDouble(double v) {
    if (!std::isfinite(v)) throw CurrencyOverflow();
    const double scaled = std::nearbyint(v * static_cast<double>(Scale));  // default mode: halves to even
    // The limit is 2^63. The largest 64-bit integer has no exact double, so the upper bound is
    // excluded while the lower one is allowed.
    if (!(scaled < 9223372036854775808.0) || scaled < -9223372036854775808.0) throw CurrencyOverflow();
    return fromRaw(static_cast<std::int64_t>(scaled));
}

// Takes "-1.5", ".5" and "5." but no blanks, and the whole text must be used up. Further decimals
// must be zeros: "1.23450" is read, "1.23456" is refused.
std::optional<Currency> Currency::parse(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    i128 whole = 0;
    int wholeDigits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        whole = whole * 10 + (text[i++] - '0');
        // Stops a long row of digits before whole itself can overflow.
        if (whole > kMax) return std::nullopt;
        ++wholeDigits;
    }
    i128 fraction = 0;
    int fractionDigits = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            if (fractionDigits < 4) {
                fraction = fraction * 10 + (text[i] - '0');
                ++fractionDigits;
            } else if (text[i] != '0') {
                return std::nullopt;
            }
            ++i;
        }
        if (wholeDigits == 0 && fractionDigits == 0) return std::nullopt;
    } else if (wholeDigits == 0) {
        return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    // ".5" has one digit, so 5 becomes 5000.
    for (int k = fractionDigits; k < 4; ++k) fraction *= 10;
    i128 raw = whole * Scale + fraction;
    if (negative) raw = -raw;
    if (raw > kMax || raw < kMin) return std::nullopt;
    return fromRaw(static_cast<std::int64_t>(raw));
}

std::string Currency::toString() const {
    // Widened first, since the smallest 64-bit value cannot be negated in 64 bits.
    i128 r = raw_;
    const bool negative = r < 0;
    if (negative) r = -r;
    std::string whole;
    i128 w = r / Scale;
    do {
        whole.insert(whole.begin(), static_cast<char>('0' + static_cast<int>(w % 10)));
        w /= 10;
    } while (w != 0);
    int frac = static_cast<int>(r % Scale);
    std::string out = negative ? "-" + whole : whole;
    if (frac != 0) {
        // Adding Scale keeps the leading zeros: 500 gives "10500", then "0500", and in the end
        // "05".
        std::string digits = std::to_string(frac + Scale).substr(1);
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        out += "." + digits;
    }
    return out;
}

Currency Currency::floor() const {
    std::int64_t q = raw_ / Scale;
    // Division cuts towards zero, so -1.5 gives q = -1 and needs this step to reach -2.
    if (raw_ % Scale < 0) --q;
    return checked(static_cast<i128>(q) * Scale);
}

Currency Currency::ceil() const {
    std::int64_t q = raw_ / Scale;
    if (raw_ % Scale > 0) ++q;
    return checked(static_cast<i128>(q) * Scale);
}

// The smallest amount has no positive counterpart and throws.
Currency Currency::abs() const { return raw_ < 0 ? -*this : *this; }

Currency Currency::operator-() const { return checked(-static_cast<i128>(raw_)); }

Currency operator+(Currency a, Currency b) { return checked(static_cast<i128>(a.raw_) + b.raw_); }

Currency operator-(Currency a, Currency b) { return checked(static_cast<i128>(a.raw_) - b.raw_); }

Currency operator*(Currency a, Currency b) {
    // Both factors carry Scale, so one is divided out: 15000 * 15000 / 10000 = 22500, which is
    // 2.25.
    return checked(currencyDivHalfEven(static_cast<i128>(a.raw_) * b.raw_, Currency::Scale));
}

Currency operator/(Currency a, Currency b) {
    if (b.raw_ == 0) throw std::domain_error("0 で除算しました。");
    // Scaled up first to keep the decimals: 1 / 3 is 100000000 / 30000 = 3333, or 0.3333.
    i128 num = static_cast<i128>(a.raw_) * Currency::Scale;
    i128 den = b.raw_;
    // The rounding needs a positive divisor, so the sign moves to the numerator.
    if (den < 0) { num = -num; den = -den; }
    return checked(currencyDivHalfEven(num, den));
}

}  // namespace core
