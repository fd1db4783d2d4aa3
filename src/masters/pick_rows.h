// The text of pick-list rows: padded texts, code columns, and reading a picked row back.
#pragma once

#include <string>
#include <string_view>

namespace masters {

// The text followed by blanks and cut to exactly `bytes` Shift-JIS bytes. A cut that would
// split a double-byte character ends in a blank instead.
std::string paddedText(std::string_view text, int bytes);

// Two tabs and the code formatted "####0", right-aligned in five characters (last five kept).
std::string codeColumn(double code);

// The code formatted "####0" right-aligned in five characters, without the tabs.
std::string codeField(double code);

// A picked row read back as text: trailing blanks removed.
std::string rowText(std::string_view row);

// A picked row read back as code: the numeric value of its last five characters (counted as
// characters, trailing blanks left out). The one reader of codes from pick-list lines.
double rowCode(std::string_view row);

// The leading number of a text: leading blanks skipped, then an optional sign, digits (blanks between
// them skipped) and one decimal point; 0 when no number starts the text.
double leadingNumber(std::string_view text);

// Blanks (half- and full-width) removed at both ends, or at the end only.
std::string trimBlanks(std::string_view text);
std::string rtrimBlanks(std::string_view text);

}  // namespace masters
