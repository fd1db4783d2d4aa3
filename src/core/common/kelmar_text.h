// Number and text helpers of the module KELMAR: one-decimal and distance texts, Shift-JIS measuring,
// cutting and flattening (never through a character), quoting and flag normalisation.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace KELMAR {

// 1234.56 -> "1,234.6", 123 -> "123", 12 -> "12.0", -12 -> "-12.0", 0 -> "". force -1 always gives
// one decimal.
std::string FormatOneDecimal(double value, std::int16_t force = 0);

// The shortest plain decimal text that reads back as exactly the same number (121.82801863530355,
// 0.1, 100; never an exponent): what a cell holds for a figure kept unrounded. "" when not finite.
std::string UnroundedNumberText(double value);

// Below 50 m unchanged, below 100 m to the nearest ten, from 100 m two significant figures.
double RoundDistance(double metres);

// Shift-JIS bytes of the text up to its first NUL character.
int AnsiByteLength(const std::string& text);

// "文字数がオーバーしています。" when the text without trailing blanks takes more Shift-JIS bytes than
// the limit; empty otherwise (and for a blank text).
std::string CheckByteLength(const std::string& text, double limitBytes);
// The same message when the text takes more than `lines` lines of `lineChars` full-width
// characters, as the note beside a box counts them ("※１行に全角６３文字、6行まで"): each line break
// starts a line and counts as no character, a longer line goes on in the next.
std::string CheckLineLength(const std::string& text, int lineChars, int lines);

// The first n Shift-JIS bytes of the full-width text with its line breaks removed, ending on a whole
// character. A text that is blank is returned unchanged.
std::string FlattenToBytes(const std::string& text, int n);

// The number of lines (at most 30) the widened text takes at n bytes per line, each line break
// starting a new line: the index of the last non-empty line, 0 for an empty text.
int CountWrappedLines(const std::string& text, int n);

// Every CR LF pair removed, then leading and trailing blanks.
std::string RemoveCrLfTrim(const std::string& text);

// The text without its trailing half-width blanks.
std::string TrimTrailingBlanks(std::string text);

// The text between double quotes, each inner double quote doubled.
std::string QuoteText(const std::string& text);

// "0" and empty stay; anything else becomes "1".
std::string FlagText01(const std::string& text);
// "無" and empty stay; anything else becomes "有".
std::string PresenceText(const std::string& text);

// Writes the path without trailing blanks to the text box and answers -1 when the folder exists,
// else 0. Works with any control that has setText(std::string).
template <class TextControl>
std::int16_t SetPathTextAndCheck(TextControl& control, const std::string& path) {
    try {
        std::string p = path;
        while (!p.empty() && p.back() == ' ') p.pop_back();
        control.setText(p);
        std::error_code ec;
        return std::filesystem::is_directory(p, ec) ? -1 : 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace KELMAR
