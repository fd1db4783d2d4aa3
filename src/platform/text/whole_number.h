// The one checked conversion of a number (read from a file, a field or a text) to an integer: a plain
// cast of NaN, an infinity or a value beyond the type is undefined, so every such conversion of
// outside data goes through here.
//
//   if (auto rows = text::wholeNumber<int>(field, 0, 25)) ...   // nullopt: not a usable count
//   const int paper = text::leadingWholeNumber<int>(iniValue).value_or(0);  // a text read as atoi would
//
// scripts/check-number-conversions.py (run by the test suite) fails on a text or a stored field
// converted to an integer anywhere else.
#pragma once

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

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

// The whole number a text starts with, read as atoi and stoi read one (leading blanks, a sign,
// digits of the base, 10 or 16; the rest ignored) when it lies within [lo, hi]; nullopt for a text
// without digits or a number beyond the range, however long.
template <class T>
std::optional<T> leadingWholeNumber(std::string_view text, T lo = std::numeric_limits<T>::lowest(),
                                    T hi = std::numeric_limits<T>::max(), int base = 10) {
    static_assert(std::numeric_limits<T>::is_integer);
    auto digitOf = [base](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size() || digitOf(text[i]) < 0) return std::nullopt;
    // Accumulated toward the sign's side so that the type's lowest value reads too.
    const T b = static_cast<T>(base);
    T value = 0;
    for (; i < text.size() && digitOf(text[i]) >= 0; ++i) {
        const T digit = static_cast<T>(digitOf(text[i]));
        if (negative) {
            if (!std::numeric_limits<T>::is_signed && (value != 0 || digit != 0)) return std::nullopt;
            if (value < (std::numeric_limits<T>::lowest() + digit) / b) return std::nullopt;
            value = static_cast<T>(value * b - digit);
        } else {
            if (value > (std::numeric_limits<T>::max() - digit) / b) return std::nullopt;
            value = static_cast<T>(value * b + digit);
        }
    }
    if (value < lo || value > hi) return std::nullopt;
    return value;
}

}  // namespace text
