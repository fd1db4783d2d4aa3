// Jet compares names and text keys without regard to case or character width: "ＦＡＸ" = "FAX",
// "所在地１" = "所在地1", "ｱ" = "ア". One folding serves name look-up, the "JAPANESE" collation of
// text columns and the case-insensitive Like.
#pragma once

#include <string>
#include <string_view>

namespace dao {

// Case- and width-folded form of a UTF-8 text: full-width ASCII to ASCII, ideographic space to
// space, lower-case Latin to upper-case, half-width katakana (with its voiced marks) to full-width.
std::string foldText(std::string_view utf8);

// True when the two names are the same to Jet.
bool sameName(std::string_view a, std::string_view b);

// The "JAPANESE" collation: <0, 0, >0 comparing the folded forms code point by code point.
int compareJapanese(std::string_view a, std::string_view b);

// Orders texts as the "JAPANESE" collation does: a map keyed by it finds a key as a seek or a WHERE
// on a text column would ("Ａ－１" is "A-1").
struct JapaneseLess {
    bool operator()(std::string_view a, std::string_view b) const { return compareJapanese(a, b) < 0; }
};

}  // namespace dao
