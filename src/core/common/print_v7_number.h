// Number texts by pattern for prints and screens (module PRINT_V7): "0" a digit always shown, "#" a
// digit shown when significant, "," thousands grouping, "." the decimal point; halves away from zero,
// on the value's decimal form (2.675 with "0.00" gives 2.68).
#pragma once

#include <string>
#include <string_view>

namespace PRINT_V7 {

// A number formatted by such a pattern, as the printed forms and lists show it: 5 with "#.#" gives "5.", 0.5 gives ".5",
// 0 with "#" gives "". Text around the digit characters is copied (a leading "(" or a trailing "％").
std::string FormatPattern(double value, std::string_view pattern);

// A "/" in the pattern prints zero as "／  "; otherwise the first "/" becomes "0", in the caller's
// pattern as well. Zero with a pattern holding "0" gives empty. A trailing "." is dropped and a
// leading "." gets a "0".
std::string FormatNumber(double value, std::string& pattern);
std::string FormatNumber(double value, std::string_view pattern);
// A value that arrives as text: empty stays empty, a number text is formatted as its number, any
// other text comes back unchanged.
std::string FormatNumber(std::string_view value, std::string& pattern);

// Like FormatNumber, but zero with a "/" pattern gives "／" and a trailing "." becomes a blank.
std::string FormatNumberBlankDot(double value, std::string_view pattern);

}  // namespace PRINT_V7
