/*
 * Numbers are written here after patterns of 0, #, comma and point. FormatPattern does the layout:
 * it splits the pattern into prefix, digit part and suffix, rounds the value to the pattern's
 * decimals and joins the pieces. The FormatNumber overloads and FormatNumberBlankDot wrap it with
 * rules for zero, for a slash in the pattern and for a point left at either end.
 */
#include "core/common/print_v7_number.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/text/decimal_text.h"

namespace PRINT_V7 {

namespace {

bool isDigitChar(char c) { return c == '0' || c == '#'; }

// Blanks around the text and all commas are ignored, so " 1,234 " gives 1234. The rest must be a
// number to its last character.
std::optional<double> numberText(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    if (b == e) return std::nullopt;
    std::string t(s.substr(b, e - b));
    std::string clean;
    for (char c : t)
        if (c != ',') clean.push_back(c);
    char* end = nullptr;
    double v = std::strtod(clean.c_str(), &end);
    if (end == clean.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    // strtod also reads forms such as "1e5" or "0x10"; this test refuses them, leaving signs,
    // digits and the point.
    for (char c : clean)
        if (!(c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9'))) return std::nullopt;
    return v;
}

}  // namespace

std::string FormatPattern(double value, std::string_view pattern) {
    if (!std::isfinite(value)) return "";
    const std::size_t first = pattern.find_first_of("0#");
    // Without a digit place the pattern is plain text and is returned as it stands.
    if (first == std::string_view::npos) return std::string(pattern);
    std::size_t last = pattern.find_last_of("0#");
    std::size_t point = pattern.find('.', first);
    // A point after the last digit place, as in "0.", still belongs to the digit part and not to
    // the suffix.
    if (point != std::string_view::npos && point > last) last = point;
    const std::string_view prefix = pattern.substr(0, first);
    const std::string_view suffix = pattern.substr(last + 1);
    const std::string_view body = pattern.substr(first, last - first + 1);
    const std::size_t bodyPoint = body.find('.');
    const std::string_view intPat = body.substr(0, bodyPoint);
    const std::string_view fracPat = bodyPoint == std::string_view::npos ? std::string_view() : body.substr(bodyPoint + 1);

    int minInt = 0;
    bool grouping = false;
    bool seenZero = false;
    for (char c : intPat) {
        if (c == '0') seenZero = true;
        if (c == ',') grouping = true;
        // Every place from the first 0 onward is compulsory, a later # included: "#,##0" needs one
        // digit, "0##" three.
        if (isDigitChar(c) && seenZero) ++minInt;
    }
    int decimals = 0, minDec = 0;
    for (char c : fracPat) {
        if (isDigitChar(c)) {
            ++decimals;
            // The last 0 sets how many decimals must stay: "0.0#" rounds to two but keeps one, so
            // 1.5 gives "1.5" and 1 gives "1.0".
            if (c == '0') minDec = decimals;
        }
    }
    std::string digits;
    const int wholeLen = text::RoundedDigits(value, decimals, digits);
    const std::string_view whole(digits.data(), static_cast<std::size_t>(wholeLen));
    std::string_view fraction(digits.data() + wholeLen, digits.size() - static_cast<std::size_t>(wholeLen));
    while (static_cast<int>(fraction.size()) > minDec && !fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    // Judged on the rounded digits, so -0.04 under "0.0" gives "0.0" without a minus sign.
    const bool zero = whole.find_first_not_of('0') == std::string_view::npos &&
                      fraction.find_first_not_of('0') == std::string_view::npos;
    const std::size_t padded = std::max(whole.size(), static_cast<std::size_t>(minInt));
    std::string out;
    out.reserve(1 + prefix.size() + padded + padded / 3 + 1 + fraction.size() + suffix.size());
    if (value < 0 && !zero) out += '-';
    out += prefix;
    const std::size_t pad = padded - whole.size();
    for (std::size_t i = 0; i < padded; ++i) {
        // Filled-up zeros are grouped like real digits: 12 under "0,000" has four places and
        // becomes "0,012".
        if (grouping && padded > 3 && i > 0 && (padded - i) % 3 == 0) out += ',';
        out += i < pad ? '0' : whole[i - pad];
    }
    if (bodyPoint != std::string_view::npos) {
        out += '.';
        out += fraction;
    }
    out += suffix;
    return out;
}

std::string FormatNumber(double value, std::string& pattern) {
    const std::size_t slash = pattern.find('/');
    if (slash != std::string::npos) {
        if (value == 0) return "／  ";
        // The slash becomes a compulsory digit in the caller's own string. With "#/" and 5 the
        // pattern is "#0" afterwards, and a later 0 gives "" instead of the slash text. The
        // string_view overload works on a copy and keeps its pattern.
        pattern[slash] = '0';
    }
    // Only an exact zero goes blank; 0.04 under "0.0" still prints "0.0".
    if (pattern.find('0') != std::string::npos && value == 0) return "";
    std::string t = FormatPattern(value, pattern);
    // The trailing point goes before the leading zero is added, so a lone "." ends up empty and
    // not as "0".
    if (!t.empty() && t.back() == '.') t.pop_back();
    if (!t.empty() && t.front() == '.') t.insert(t.begin(), '0');
    else if (t.size() > 1 && t[0] == '-' && t[1] == '.') t.insert(1, "0");
    return t;
}

std::string FormatNumber(double value, std::string_view pattern) {
    std::string p(pattern);
    return FormatNumber(value, p);
}

std::string FormatNumber(std::string_view value, std::string& pattern) {
    if (value.empty()) return "";
    const std::optional<double> v = numberText(value);
    // Text that is not a number is passed through unchanged.
    if (!v) return std::string(value);
    return FormatNumber(*v, pattern);
}

std::string FormatNumberBlankDot(double value, std::string_view pattern) {
    std::string p(pattern);
    const std::size_t slash = p.find('/');
    if (slash != std::string::npos) {
        if (value == 0) return "／";
        p[slash] = '0';
    }
    if (p.find('0') != std::string::npos && value == 0) return "";
    std::string t = FormatPattern(value, p);
    // The point becomes a blank instead of being dropped, so the text keeps its length: 12 under
    // "#.#" gives "12 ".
    if (!t.empty() && t.back() == '.') t.back() = ' ';
    if (!t.empty() && t.front() == '.') t.insert(t.begin(), '0');
    else if (t.size() > 1 && t[0] == '-' && t[1] == '.') t.insert(1, "0");
    return t;
}

}  // namespace PRINT_V7
