// Display formats of number fields: "###,##0.00", "#0.0000000", "######" ...
#pragma once

#include <optional>
#include <string>

namespace forms {

class NumberFormat {
public:
    NumberFormat() = default;
    // '#' an optional digit, '0' a digit always shown, ',' thousands separators, '.' the point.
    explicit NumberFormat(const std::string& pattern);

    const std::string& pattern() const { return pattern_; }
    int decimals() const { return decimals_; }
    int minDecimals() const { return minDecimals_; }
    int integerDigits() const { return intDigits_; }
    int minIntegerDigits() const { return minIntDigits_; }
    bool separators() const { return separators_; }
    // The largest value the integer digits hold (999.99 for "##0.00"); 0 when the pattern has none.
    double largest() const;

    // Rounds half away from zero to the decimals.
    double round(double v) const;
    // Cuts to the decimals (toward zero), as typing refuses further digits.
    double cut(double v) const;
    std::string format(double v) const;

    // Reads a typed number: digits, ',' separators, one '.', a leading '-' or '+', full-width
    // digits; surrounding blanks ignored. nullopt for anything else; empty text gives nullopt too.
    static std::optional<double> parse(const std::string& text);

private:
    std::string pattern_;
    int decimals_ = 0;
    int minDecimals_ = 0;
    int intDigits_ = 0;
    int minIntDigits_ = 1;
    bool separators_ = false;
};

// Formats a number with a fixed number of decimals and optional thousands separators.
std::string formatNumber(double v, int decimals, bool separators, int minDecimals = -1);

// Why a figure the user typed into a number field (a box or a grid cell) would not be kept as it
// stands: not a number, more decimals than the field keeps, or outside min..max (no range when min
// is not below max). The message says what the field can hold; empty when it takes the figure
// whole. A blank text is no figure: it empties the field.
std::string typedFigureProblem(const std::string& text, int decimals, double min, double max, bool separators);

// What a number field says of characters no figure is written with, refused before they reach it:
// a paste (the whole text pasted) or a key typed.
std::string refusedCharactersMessage(const std::string& text, bool pasted);

// A text pasted into a number field as the keys of a figure would type it: the blanks around it
// (spaces, tabs, line ends: a sheet's cell copied) left out, full-width figures, signs, points and
// commas (and the minus signs − and ー) half width; nullopt when it holds a character no figure is
// written with, or nothing but blanks.
std::optional<std::string> pastedFigure(const std::string& text);

}  // namespace forms
