#include "masters/pick_rows.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/text/cp932.h"
#include "platform/text/decimal_text.h"

namespace masters {

std::string paddedText(std::string_view text, int bytes) {
    if (bytes <= 0) return {};
    std::string padded(text);
    padded.append(static_cast<std::size_t>(bytes), ' ');
    std::string cut = text::sjisLeft(padded, static_cast<std::size_t>(bytes));
    // sjisLeft stops before a character that does not fit whole; fill its half with a blank.
    std::size_t len = text::sjisLength(cut);
    while (len < static_cast<std::size_t>(bytes)) {
        cut.push_back(' ');
        ++len;
    }
    return cut;
}

std::string codeField(double code) {
    // "####0": rounded to a whole number, no separators.
    std::string s = std::string(5, ' ') + text::FixedDecimals(code, 0);
    return s.substr(s.size() - 5);
}

std::string codeColumn(double code) { return "\t\t" + codeField(code); }

std::string rtrimBlanks(std::string_view t) {
    static constexpr std::string_view kFullSpace = "\xE3\x80\x80";
    for (;;) {
        if (!t.empty() && t.back() == ' ') {
            t.remove_suffix(1);
        } else if (t.size() >= 3 && t.substr(t.size() - 3) == kFullSpace) {
            t.remove_suffix(3);
        } else {
            break;
        }
    }
    return std::string(t);
}

std::string rowText(std::string_view row) {
    // The row's trailing blanks only: full-width blanks inside a text are part of it.
    while (!row.empty() && row.back() == ' ') row.remove_suffix(1);
    return std::string(row);
}

double leadingNumber(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    std::string num;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) num.push_back(t[i++]);
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9') {
            num.push_back(c);
            digits = true;
        } else if (c == '.' && !point) {
            num.push_back(c);
            point = true;
        } else if (c == ' ' && digits) {
            continue;  // blanks between digits do not end the number ("1 2" reads 12)
        } else {
            break;
        }
    }
    if (!digits) return 0;
    return std::strtod(num.c_str(), nullptr);
}

double rowCode(std::string_view row) {
    while (!row.empty() && row.back() == ' ') row.remove_suffix(1);
    // Five characters, not five bytes: a row ending in full-width text keeps whole characters.
    std::size_t start = row.size();
    for (int chars = 0; start > 0 && chars < 5; ++chars) {
        --start;
        while (start > 0 && (static_cast<unsigned char>(row[start]) & 0xC0) == 0x80) --start;
    }
    return leadingNumber(trimBlanks(row.substr(start)));
}

std::string trimBlanks(std::string_view t) {
    static constexpr std::string_view kFullSpace = "\xE3\x80\x80";
    for (;;) {
        if (!t.empty() && t.front() == ' ') {
            t.remove_prefix(1);
        } else if (t.size() >= 3 && t.substr(0, 3) == kFullSpace) {
            t.remove_prefix(3);
        } else {
            break;
        }
    }
    return rtrimBlanks(t);
}

}  // namespace masters
