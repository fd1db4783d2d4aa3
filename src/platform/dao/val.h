// The leading number of a text, as titles and codes stored as text are read. Registered in every
// connection as the SQL function
// VAL(x), so numeric titles order and compare as numbers: `ORDER BY VAL(行タイトル)`.
#pragma once

#include <string_view>

namespace dao {

// Blanks, tabs and line feeds are skipped anywhere ("1 2 3" is 123); then an optional sign, digits
// with one decimal point, and an exponent ("E" or "D"); "&H" and "&O" read hexadecimal and octal
// integers. Reading stops at the first character that cannot continue the number (a comma
// included); a text without a leading number gives 0. Full-width digits are not digits.
double vbVal(std::string_view text);

}  // namespace dao
