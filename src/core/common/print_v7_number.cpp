#include "core/common/print_v7_number.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace PRINT_V7 {

namespace {

bool isDigitChar(char c) { return c == '0' || c == '#'; }

// The decimal digits of |v| rounded half away from zero at `decimals`, from its 15-significant-digit
// form (the digits a stored number carries): integer digits and fraction digits.
void decimalDigits(double v, int decimals, std::string& whole, std::string& fraction) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));   // 15 significant digits
    std::string mant;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') mant.push_back(*p);
    const int exp10 = std::atoi(p + 1);
    // value = 0.mant * 10^(exp10 + 1); digit i of mant has weight 10^(exp10 - i).
    const int pointPos = exp10 + 1;   // digits before the point
    std::string digits = mant;
    int intLen = pointPos;
    if (intLen < 0) {
        digits.insert(0, static_cast<std::size_t>(-intLen), '0');
        intLen = 0;
    }
    if (static_cast<int>(digits.size()) < intLen + decimals + 1)
        digits.append(static_cast<std::size_t>(intLen + decimals + 1 - static_cast<int>(digits.size())), '0');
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
    whole = digits.substr(0, static_cast<std::size_t>(intLen));
    fraction = digits.substr(static_cast<std::size_t>(intLen));
    const std::size_t nz = whole.find_first_not_of('0');
    whole = nz == std::string::npos ? std::string() : whole.substr(nz);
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
    const std::string prefix(pattern.substr(0, first));
    const std::string suffix(pattern.substr(last + 1));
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
    std::string whole, fraction;
    decimalDigits(value, decimals, whole, fraction);
    while (static_cast<int>(fraction.size()) > minDec && !fraction.empty() && fraction.back() == '0') fraction.pop_back();
    while (static_cast<int>(whole.size()) < minInt) whole.insert(whole.begin(), '0');
    if (grouping && whole.size() > 3) {
        std::string g;
        const std::size_t n = whole.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0) g.push_back(',');
            g.push_back(whole[i]);
        }
        whole = g;
    }
    const bool zero = whole.find_first_not_of("0,") == std::string::npos &&
                      fraction.find_first_not_of('0') == std::string::npos;
    std::string out = (value < 0 && !zero) ? "-" : "";
    out += prefix + whole;
    if (bodyPoint != std::string_view::npos) out += "." + fraction;
    return out + suffix;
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
