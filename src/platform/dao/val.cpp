/*
 * Reads the number at the start of a text with a scan of its own. vbVal passes over leading
 * blanks, hands "&H" and "&O" texts to radixValue, and otherwise gathers sign, digits, point and
 * exponent into a blank-free string for strtod. Malformed text raises no error: the scan keeps
 * what it has read so far, or gives 0 when it met no digit.
 */
#include "platform/dao/val.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace dao {

namespace {

bool valBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

double radixValue(std::string_view s, std::size_t i, int radix) {
    // &H and &O texts are 16- or 32-bit signed integers (&HFFFF is -1); wider values keep their magnitude.
    unsigned long long v = 0;
    int digits = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (valBlank(c)) continue;
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        // Ends an octal number at 8 or 9: "&O18" gives 1.
        if (d >= radix) break;
        // The shift by four bits leaves room for one more hexadecimal digit, so the multiplication
        // below cannot wrap. Digits read before the stop still count.
        if (v > (~0ULL >> 4)) break;  // beyond 64 bits: stop, as an overflowing literal would
        v = v * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
        ++digits;
    }
    if (digits == 0) return 0;
    // The sign depends on the value's size, not on how many digits were written: &H8000 gives
    // -32768, &H10000 gives 65536.
    if (v <= 0xFFFF) return static_cast<double>(static_cast<short>(v));
    if (v <= 0xFFFFFFFFULL) return static_cast<double>(static_cast<int>(static_cast<unsigned>(v)));
    return static_cast<double>(v);
}

}  // namespace

double vbVal(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && valBlank(s[i])) ++i;
    if (i + 1 < s.size() && s[i] == '&') {
        char k = s[i + 1];
        if (k == 'H' || k == 'h') return radixValue(s, i + 2, 16);
        if (k == 'O' || k == 'o') return radixValue(s, i + 2, 8);
    }
    // Gather the number's characters without blanks, then let strtod read them.
    std::string num;
    bool digits = false, point = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (valBlank(c)) continue;
        if (c >= '0' && c <= '9') { num += c; digits = true; continue; }
        if (c == '.' && !point) { num += c; point = true; continue; }
        break;
    }
    // A sign or point alone is no number, while ".5" and "5." are.
    if (!digits) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        // strtod knows no "D" exponent, so either letter becomes "e": "1D3" gives 1000. The
        // exponent is built apart and joined only once it has a digit, so "5E+" still gives 5.
        std::string exp = "e";
        std::size_t j = i + 1;
        while (j < s.size() && valBlank(s[j])) ++j;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
        bool expDigits = false;
        for (; j < s.size(); ++j) {
            if (valBlank(s[j])) continue;
            if (s[j] < '0' || s[j] > '9') break;
            exp += s[j];
            expDigits = true;
        }
        if (expDigits) num += exp;
    }
    double v = std::strtod(num.c_str(), nullptr);
    // An exponent too large for a double, as in "1E999", makes strtod return infinity, which
    // becomes 0 here.
    return std::isfinite(v) ? v : 0;
}

}  // namespace dao
