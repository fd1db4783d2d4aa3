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
// The municipality (its print name, which may begin with the prefecture: "東京都世田谷区") joined in
// front of a place that may already hold it: the place alone when it holds the whole name
// ("世田谷区" + "世田谷区世田谷四丁目" -> "世田谷区世田谷四丁目"); when it begins with the name's last
// units, the name's first units in front of it ("東京都世田谷区" + "世田谷区世田谷四丁目" ->
// "東京都世田谷区世田谷四丁目", a unit ending with 都, 道, 府, 県, 郡 or 市); else the name, then the place.
// An empty name adds nothing. Every screen, print and file that puts a municipality in front of a
// location goes through it.
std::string JoinMunicipality(const std::string& municipality, const std::string& place);
// The lot numbers of a case after its location: its 地番, then its その他の地番等 after "、" (either
// may be empty).
std::string JoinLots(const std::string& lot, const std::string& otherLots);
// -1 for 一 二 三 四 五 六 七 八 九 十, else 0.
std::int16_t IsKanjiNumeral(const std::string& c);
// -1 when the full-width form of the character is ０-９, else 0.
std::int16_t IsDigitChar(const std::string& c);

}  // namespace KELMAR
