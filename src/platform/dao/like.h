// Pattern matching of Jet's Like: '*' any run, '?' one character, '#' one digit, "[a-z]" one of a list,
// "[!...]" one not in the list; "[*]", "[?]", "[#]" and "[[]" match the character itself.
// Registered in every connection as the SQL function VBLIKE(value, pattern) (case- and
// width-insensitive, as Jet's Like), so `WHERE VBLIKE(所在地, ?)` replaces Jet's `所在地 Like '*x*'`.
#pragma once

#include <string>
#include <string_view>

namespace dao {

// True when the text matches the pattern. ignoreCase folds case and width (Option Compare Text,
// Jet SQL); false compares code points exactly (Option Compare Binary). A malformed pattern
// ("[abc" without its ']') throws DaoError 93.
bool like(std::string_view text, std::string_view pattern, bool ignoreCase = true);

// The pattern that matches `literal` exactly: every '*', '?', '#' and '[' put in brackets.
std::string likeEscape(std::string_view literal);

}  // namespace dao
