#include "platform/text/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace text {

namespace {

// The significant digits of a scientific text d.ddde±x into mant (trailing zeros dropped, at least
// one digit) and its exponent.
int mantissaOf(const char* b, const char* e, char* mant, int& exp10) {
    int m = 0;
    const char* p = b;
    for (; p < e && *p != 'e'; ++p)
        if (*p != '.') mant[m++] = *p;
    exp10 = 0;
    if (p < e) std::from_chars(p + 1 + (p[1] == '+'), e, exp10);
    while (m > 1 && mant[m - 1] == '0') --m;
    return m;
}

}  // namespace

int RoundedDigits(double v, int decimals, std::string& digits) {
    digits.clear();
    if (!std::isfinite(v)) return 0;
    if (decimals < 0) decimals = 0;
    // The digits the number carries: its shortest text that reads back as it (a typed 2.675 is
    // 2.675, a typed 12345678901234.56 keeps its sixteen digits), unless those are the seventeen of
    // a calculation's tail (267.49999999999997, 0.30000000000000004) whose fifteen digits read as a
    // shorter number: then those fifteen, as a stored number shows.
    char buf[64];
    char mant[24];
    int exp10 = 0;
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    int m = mantissaOf(buf, res.ptr, mant, exp10);
    if (m > 16) {
        char buf15[64];
        char mant15[24];
        int exp15 = 0;
        res = std::to_chars(buf15, buf15 + sizeof buf15, std::fabs(v), std::chars_format::scientific, 14);
        const int m15 = mantissaOf(buf15, res.ptr, mant15, exp15);
        if (m15 <= 13) {
            std::copy(mant15, mant15 + m15, mant);
            m = m15;
            exp10 = exp15;
        }
    }
    int intLen = exp10 + 1;  // digits before the point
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

std::string FixedDecimals(double v, int decimals) {
    if (!std::isfinite(v)) return "";
    if (decimals < 0) decimals = 0;
    std::string digits;
    const int whole = RoundedDigits(v, decimals, digits);
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    std::string out;
    out.reserve(digits.size() + 3);
    if (v < 0 && !zero) out += '-';
    if (whole == 0) out += '0';
    out.append(digits, 0, static_cast<std::size_t>(whole));
    if (decimals > 0) {
        out += '.';
        out.append(digits, static_cast<std::size_t>(whole), std::string::npos);
    }
    return out;
}

std::string PaddedWhole(double v, int width, char pad) {
    std::string s = FixedDecimals(v, 0);
    if (s.empty()) return s;
    if (static_cast<int>(s.size()) >= width) return s;
    const std::size_t fill = static_cast<std::size_t>(width) - s.size();
    if (pad == '0' && !s.empty() && s[0] == '-') return "-" + std::string(fill, '0') + s.substr(1);
    return std::string(fill, pad) + s;
}

}  // namespace text
