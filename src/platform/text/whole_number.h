// The one checked conversion of a number (read from a file, a field or a text) to an integer: a plain
// cast of NaN, an infinity or a value beyond the type is undefined, so every such conversion of
// outside data goes through here.
//
//   if (auto rows = text::wholeNumber<int>(field, 0, 25)) ...   // nullopt: not a usable count
#pragma once

#include <cmath>
#include <limits>
#include <optional>

namespace text {

// The value truncated toward zero when it is finite and its whole part lies within [lo, hi]
// (the type's range by default); nullopt otherwise.
template <class T>
std::optional<T> wholeNumber(double value, T lo = std::numeric_limits<T>::lowest(), T hi = std::numeric_limits<T>::max()) {
    static_assert(std::numeric_limits<T>::is_integer);
    if (!std::isfinite(value)) return std::nullopt;
    const double whole = std::trunc(value);
    // 2^digits is exact in a double and the first value beyond the type.
    const double beyond = std::ldexp(1.0, std::numeric_limits<T>::digits);
    const double below = std::numeric_limits<T>::is_signed ? -beyond : 0.0;
    if (!(whole >= below && whole < beyond)) return std::nullopt;
    const T t = static_cast<T>(whole);
    if (t < lo || t > hi) return std::nullopt;
    return t;
}

// The same, exact: nullopt also for a value with a fraction.
template <class T>
std::optional<T> exactWholeNumber(double value, T lo = std::numeric_limits<T>::lowest(),
                                  T hi = std::numeric_limits<T>::max()) {
    if (!std::isfinite(value) || std::trunc(value) != value) return std::nullopt;
    return wholeNumber<T>(value, lo, hi);
}

}  // namespace text
