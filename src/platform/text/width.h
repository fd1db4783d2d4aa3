// Full-width and half-width forms of Japanese text, and the case- and width-folded form Jet
// compares by. Half-width katakana widen to full-width katakana with a following voiced or
// semi-voiced mark (U+FF9E, U+FF9F) joined into one character where the kana takes it
// ("ｶﾞ" -> "ガ", "ﾎﾟ" -> "ポ", "ｳﾞ" -> "ヴ"); a mark that joins nothing widens on its own.
#pragma once

#include <string>
#include <string_view>

namespace text {

// How ASCII widens. Windows: as Japanese Windows' StrConv(vbWide): '"' to U+201D, '\'' to
// U+2019, '\\' to U+FFE5. Unicode: every printable character to U+FF01 + offset. The blank
// becomes U+3000 either way.
enum class WideAscii { Windows, Unicode };

// ASCII 0x20..0x7E and half-width katakana to full width; other characters unchanged.
std::u32string toWide(std::u32string_view text, WideAscii ascii = WideAscii::Windows);
std::string toWide(std::string_view utf8, WideAscii ascii = WideAscii::Windows);

// StrConv(vbNarrow): full-width ASCII, U+3000, U+201D, U+2019, U+FFE5 and full-width katakana
// (voiced ones as kana + mark) to half width; other characters unchanged.
std::u32string toNarrow(std::u32string_view text);
std::string toNarrow(std::string_view utf8);

// Only the half-width katakana widened (marks joined); everything else unchanged.
std::u32string widenKana(std::u32string_view text);

// Jet's comparison form: full-width ASCII (U+FF01..U+FF5E) to ASCII, U+3000 to the blank,
// U+FFE5 to '\\', Latin lower case to upper case, half-width katakana widened (marks joined).
std::string foldCaseWidth(std::string_view utf8);
// The same for one character, without joining (a half-width kana widens alone).
char32_t foldCaseWidth(char32_t c);
// <0, 0, >0 as foldCaseWidth(a) compares with foldCaseWidth(b) byte by byte, without building them.
int compareFolded(std::string_view a, std::string_view b);

}  // namespace text
