#include "core/common/print_v7_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace PRINT_V7 {

namespace {

bool isDigitChar(char c) { return c == '0' || c == '#'; }

// The decimal digits of |v| rounded half away from zero at `decimals`, from its 15-significant-digit
// form (the digits a stored number carries), into `digits` (integer digits first, no leading zeros);
// returns how many of them stand before the point.
int decimalDigits(double v, int decimals, std::string& digits) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    // d.dddddddddddddde±x: 15 significant digits, then the exponent
    char mant[15];
    int m = 0;
    const char* p = buf;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.') mant[m++] = *p;
    int exp10 = 0;
    std::from_chars(p + 1 + (p[1] == '+'), res.ptr, exp10);
    int intLen = exp10 + 1;  // digits before the point
    digits.clear();
    const int lead = intLen < 0 ? -intLen : 0;
    if (intLen < 0) intLen = 0;
    const int want = intLen + decimals + 1;  // digits kept plus the rounding one
    digits.reserve(static_cast<std::size_t>(std::max(want, lead + m)) + 1);
    digits.append(static_cast<std::size_t>(lead), '0');
    digits.append(mant, static_cast<std::size_t>(m));
    if (static_cast<int>(digits.size()) < want) digits.append(static_cast<std::size_t>(want - static_cast<int>(digits.size())), '0');
    const bool up = digits[static_cast<std::size_t>(intLen + decimals)] >= '5';
    digits.resize(static_cast<std::size_t>(intLen + decimals));
    if (up) {
        int i = static_cast<int>(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[static_cast<std::size_t>(i)] == '9') {
                digits[static_cast<std::size_t>(i)] = '0';
            } else {
                ++digits[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++intLen;
        }
    }
    std::size_t nz = 0;
    while (nz < static_cast<std::size_t>(intLen) && digits[nz] == '0') ++nz;
    digits.erase(0, nz);
    return intLen - static_cast<int>(nz);
}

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
    for (char c : clean)
        if (!(c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9'))) return std::nullopt;
    return v;
}

}  // namespace

std::string FormatPattern(double value, std::string_view pattern) {
    if (!std::isfinite(value)) return "";
    const std::size_t first = pattern.find_first_of("0#");
    if (first == std::string_view::npos) return std::string(pattern);
    std::size_t last = pattern.find_last_of("0#");
    std::size_t point = pattern.find('.', first);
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
        if (isDigitChar(c) && seenZero) ++minInt;
    }
    int decimals = 0, minDec = 0;
    for (char c : fracPat) {
        if (isDigitChar(c)) {
            ++decimals;
            if (c == '0') minDec = decimals;
        }
    }
    std::string digits;
    const int wholeLen = decimalDigits(value, decimals, digits);
    const std::string_view whole(digits.data(), static_cast<std::size_t>(wholeLen));
    std::string_view fraction(digits.data() + wholeLen, digits.size() - static_cast<std::size_t>(wholeLen));
    while (static_cast<int>(fraction.size()) > minDec && !fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    const bool zero = whole.find_first_not_of('0') == std::string_view::npos &&
                      fraction.find_first_not_of('0') == std::string_view::npos;
    const std::size_t padded = std::max(whole.size(), static_cast<std::size_t>(minInt));
    std::string out;
    out.reserve(1 + prefix.size() + padded + padded / 3 + 1 + fraction.size() + suffix.size());
    if (value < 0 && !zero) out += '-';
    out += prefix;
    const std::size_t pad = padded - whole.size();
    for (std::size_t i = 0; i < padded; ++i) {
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
        pattern[slash] = '0';
    }
    if (pattern.find('0') != std::string::npos && value == 0) return "";
    std::string t = FormatPattern(value, pattern);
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
    if (!t.empty() && t.back() == '.') t.back() = ' ';
    if (!t.empty() && t.front() == '.') t.insert(t.begin(), '0');
    else if (t.size() > 1 && t[0] == '-' && t[1] == '.') t.insert(1, "0");
    return t;
}

}  // namespace PRINT_V7
