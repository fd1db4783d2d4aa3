// Address and lot-number texts of the module KELMAR: chōme numerals, the address without its lot
// number, the first lot of a list. Characters are counted as characters.
#pragma once

#include <cstdint>
#include <string>

namespace KELMAR {

// The kanji numerals directly before the first "丁目" in full-width digits: 二十三丁目 -> ２３丁目.
std::string ChomeNumeralsToDigits(const std::string& text);
// The full-width digits directly before the first "丁目" as kanji numerals: １０丁目 -> 一〇丁目.
std::string ChomeDigitsToNumerals(const std::string& text);
// The address without its lot number: 大字山田123番地 -> 大字山田.
std::string StripLotNumber(const std::string& text);
// The first lot of a list: 123番地ほか2筆 -> 123番地.
std::string FirstLotOnly(const std::string& text);
// The text cut before the last occurrence of the word when that is the end of the text or what
// follows ends with "筆".
std::string CutTrailingWord(const std::string& text, const std::string& word);
// -1 for 一 二 三 四 五 六 七 八 九 十, else 0.
std::int16_t IsKanjiNumeral(const std::string& c);
// -1 when the full-width form of the character is ０-９, else 0.
std::int16_t IsDigitChar(const std::string& c);

}  // namespace KELMAR
