// Currency: a 64-bit integer counting ten-thousandths. Amounts that the stored files and the rounding
// rules hold as Currency keep their exact four decimals here, so 0.3 stays 0.3 and a cut at four decimals is exact.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace core {

// Raised for a Currency value out of range (error 6, overflow, as the screens report it).
class CurrencyOverflow : public std::overflow_error {
public:
    CurrencyOverflow() : std::overflow_error("オーバーフローしました。") {}
};

class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t ten_thousandths) { Currency c; c.raw_ = ten_thousandths; return c; }
    // Whole units; throws CurrencyOverflow outside the Currency range.
    static Currency fromInt(std::int64_t units);
    // The nearest four-decimal value, halves to even. Throws CurrencyOverflow out of range
    // or for NaN.
    static Currency fromDouble(double v);
    // Plain decimal text ("-12.5", "1234", ".25"); nullopt for anything else, or more than four decimals
    // that are not zeros, or out of range.
    static std::optional<Currency> parse(std::string_view text);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return static_cast<double>(raw_) / Scale; }
    // Plain decimal text without grouping and without trailing zeros: 12.5, -3, 0.0001.
    std::string toString() const;

    // Integer part toward zero (trunc) and toward minus infinity (floor).
    Currency trunc() const { return fromRaw(raw_ / Scale * Scale); }
    Currency floor() const;
    Currency ceil() const;
    Currency abs() const;
    bool isZero() const { return raw_ == 0; }
    int sign() const { return raw_ > 0 ? 1 : (raw_ < 0 ? -1 : 0); }

    friend constexpr auto operator<=>(Currency, Currency) = default;
    Currency operator-() const;
    friend Currency operator+(Currency a, Currency b);
    friend Currency operator-(Currency a, Currency b);
    // The exact product rounded to four decimals, halves to even.
    friend Currency operator*(Currency a, Currency b);
    // The exact quotient rounded to four decimals, halves to even; throws std::domain_error on 0.
    friend Currency operator/(Currency a, Currency b);
    Currency& operator+=(Currency b) { return *this = *this + b; }
    Currency& operator-=(Currency b) { return *this = *this - b; }

private:
    std::int64_t raw_ = 0;
};

}  // namespace core
