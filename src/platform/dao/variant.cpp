#include "platform/dao/variant.h"

#include "platform/dao/errors.h"
#include "platform/text/whole_number.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace dao {

namespace {

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4. The range test is negated so that NaN
// fails it too, and its limits lie just inside those of a 64-bit integer, which keeps the cast
// defined.
std::int64_t roundHalfEven(double v) {
    double r = std::nearbyint(v);  // default rounding mode is to nearest, ties to even
    if (!(r >= -9.2e18 && r <= 9.2e18)) raise(err::NumericOverflow);
    return static_cast<std::int64_t>(r);
}

// Only spaces and tabs go; a line feed stays, so parseNumber refuses "5\n".
std::string trimBlanks(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return std::string(s.substr(b, e - b));
}

// Fifteen significant digits hide binary noise: 0.1 + 0.2 reads 0.3. From 10^15 on, a whole number
// takes the exponent form, 1E+15.
std::string formatDouble(double v) {
    if (v == 0) return "0";
    char buf[64];
    // A whole number below 10^15 is its digits (what "%.15G" gives it), written without the scan.
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return std::string(buf, std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v)).ptr);
    std::snprintf(buf, sizeof buf, "%.15G", v);
    std::string s = buf;
    auto e = s.find('E');
    if (e != std::string::npos) {
        // Stored texts read 1E+20 / 1E-05: mantissa, sign, at least two exponent digits.
        std::string mant = s.substr(0, e);
        std::string ex = s.substr(e + 1);
        char sign = ex[0];
        // Some C libraries write three exponent digits; 1E+020 is cut to 1E+20, while 1E+100 keeps
        // all three.
        std::string digits = ex.substr(1);
        while (digits.size() > 2 && digits[0] == '0') digits.erase(0, 1);
        s = mant + "E" + sign + digits;
    }
    return s;
}

std::string formatCurrency(std::int64_t scaled) {
    bool neg = scaled < 0;
    // The lowest 64-bit value has no positive counterpart, so one is added before negating and
    // again afterwards, in unsigned arithmetic.
    std::uint64_t a = neg ? static_cast<std::uint64_t>(-(scaled + 1)) + 1 : static_cast<std::uint64_t>(scaled);
    std::string s = std::to_string(a / 10000);
    std::uint64_t frac = a % 10000;
    if (frac) {
        char buf[8];
        // The padding to four digits keeps the place value: 12 becomes "0012" and reads 0.0012,
        // while 15000 leaves "5000", trimmed to 1.5.
        std::snprintf(buf, sizeof buf, "%04llu", static_cast<unsigned long long>(frac));
        std::string f = buf;
        while (!f.empty() && f.back() == '0') f.pop_back();
        s += "." + f;
    }
    return neg ? "-" + s : s;
}

// Days from 1970-01-01 for a civil date (proleptic Gregorian).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last; January and February therefore
    // belong to the year before.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years always have 146097 days, and 719468 is the distance from 0000-03-01 to 1970-01-01.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of daysFromCivil, with the same March-based year. For z = 0 the era is 4, the year
// within it 369 and the day of that year 306, which is month 10 counted from March: 1970-01-01.
void civilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

constexpr long long kOleEpochFromUnix = -25569;  // 1899-12-30 relative to 1970-01-01

bool parseDateText(std::string_view text, double& out) {
    std::string s = trimBlanks(text);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    char c1 = 0, c2 = 0;
    int n = std::sscanf(s.c_str(), "%d%c%d%c%d %d:%d:%d", &y, &c1, &mo, &c2, &d, &h, &mi, &se);
    // Five matched items make a full date with its two separators, which must be the same
    // character. The time is optional, and parts not given keep their initial 0: "2024/4/1 9:05"
    // is 9:05:00.
    if (n < 5 || c1 != c2 || (c1 != '/' && c1 != '-')) return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || se < 0 || se > 59)
        return false;
    out = makeOleDate(y, mo, d, h, mi, se);
    return true;
}

}  // namespace

// Unlike vbVal, this demands that the whole text be a number. `out` is written only on success.
bool parseNumber(std::string_view text, double& out) {
    std::string s = trimBlanks(text);
    if (s.empty()) return false;
    std::string clean;
    clean.reserve(s.size());
    bool seenDigit = false, seenPoint = false, seenExp = false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        // Commas are dropped without checking the grouping, so "1,234.5" is 1234.5 and "1,2" is
        // 12. One before the first digit, after the point or in the exponent makes the text no
        // number.
        if (c == ',' && seenDigit && !seenPoint && !seenExp) continue;  // thousands separators
        if ((c >= '0' && c <= '9')) seenDigit = true;
        else if (c == '.') { if (seenPoint || seenExp) return false; seenPoint = true; }
        else if (c == 'e' || c == 'E') { if (!seenDigit || seenExp) return false; seenExp = true; }
        else if (c == '+' || c == '-') {
            bool atStart = clean.empty();
            bool afterExp = !clean.empty() && (clean.back() == 'e' || clean.back() == 'E');
            if (!atStart && !afterExp) return false;
        } else return false;
        clean.push_back(c);
    }
    if (!seenDigit) return false;
    char* end = nullptr;
    double v = std::strtod(clean.c_str(), &end);
    // Catches an exponent without digits, which passes the loop above: for "1E+" strtod stops at
    // the "E".
    if (!end || *end != '\0') return false;
    out = v;
    return true;
}

// The fields are not checked here; parseDateText tests their ranges before it calls. 1899-12-29
// 6:00 gives day -1 and fraction 0.25, hence -1.25.
double makeOleDate(int year, int month, int day, int hour, int minute, int second) {
    long long days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kOleEpochFromUnix;
    double frac = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    // OLE dates before 1899-12-30 keep the time as a positive fraction after a negative day part.
    return days >= 0 ? static_cast<double>(days) + frac : static_cast<double>(days) - frac;
}

void splitOleDate(double ole, int& year, int& month, int& day, int& hour, int& minute, int& second) {
    // A Date holds 100-01-01 to 9999-12-31; anything else (a damaged field, NaN) overflows as in Jet
    // rather than reaching a cast that cannot hold it.
    if (!text::wholeNumber<long long>(ole, -657434, 2958465)) raise(err::NumericOverflow);
    double whole = std::trunc(ole);
    double frac = std::fabs(ole - whole);
    // The fraction only approximates the time in binary, so it is rounded to the nearest second;
    // cutting it could show a time one second early.
    long long secs = std::llround(frac * 86400.0);
    long long dayNo = static_cast<long long>(whole);
    if (secs >= 86400) { secs -= 86400; dayNo += ole >= 0 ? 1 : -1; }
    civilFromDays(dayNo + kOleEpochFromUnix, year, month, day);
    hour = static_cast<int>(secs / 3600);
    minute = static_cast<int>(secs / 60 % 60);
    second = static_cast<int>(secs % 60);
}

// Takes ten-thousandths as they are: 15000 stands for 1.5.
Variant Variant::currencyScaled(std::int64_t scaled) {
    Variant v;
    v.kind_ = Kind::Currency;
    v.i_ = scaled;
    return v;
}

Variant Variant::currency(double value) {
    // 0.00015 * 10000 is 1.4999999...: settle binary noise below a millionth of a ten-thousandth first.
    double r = value * 10000.0;
    // Left out for larger amounts, where r * 1e6 would near the limit up to which a double holds
    // every whole number.
    if (std::fabs(r) < 1e9) r = std::round(r * 1e6) / 1e6;
    return currencyScaled(roundHalfEven(r));
}

// Any value is accepted; the range is tested only when splitOleDate takes the date apart, as
// toText does.
Variant Variant::date(double oleDays) {
    Variant v;
    v.kind_ = Kind::Date;
    v.d_ = oleDays;
    return v;
}

Variant Variant::date(int year, int month, int day, int hour, int minute, int second) {
    return date(makeOleDate(year, month, day, hour, minute, second));
}

bool Variant::isNumber() const noexcept {
    return kind_ == Kind::Boolean || kind_ == Kind::Long || kind_ == Kind::Double || kind_ == Kind::Currency ||
           kind_ == Kind::Date;
}

bool Variant::isNumeric() const {
    if (isNumber() || kind_ == Kind::Empty) return true;
    double d;
    return kind_ == Kind::Text && parseNumber(s_, d);
}

std::string Variant::toText() const {
    switch (kind_) {
    case Kind::Empty:
    case Kind::Null: return {};
    case Kind::Boolean: return i_ ? "True" : "False";
    case Kind::Long: return std::to_string(i_);
    case Kind::Double: return formatDouble(d_);
    case Kind::Currency: return formatCurrency(i_);
    case Kind::Date: {
        int y, mo, d, h, mi, s;
        splitOleDate(d_, y, mo, d, h, mi, s);
        char buf[48];
        // A date at midnight is written without its time, and the hour is not padded: 2024/04/01
        // 9:05:00.
        if (h || mi || s)
            std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %d:%02d:%02d", y, mo, d, h, mi, s);
        else
            std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", y, mo, d);
        return buf;
    }
    case Kind::Text: return s_;
    }
    return {};
}

double Variant::toDouble() const {
    switch (kind_) {
    case Kind::Empty:
    case Kind::Null: return 0;
    case Kind::Boolean:
    case Kind::Long: return static_cast<double>(i_);
    case Kind::Currency: return static_cast<double>(i_) / 10000.0;
    case Kind::Double:
    case Kind::Date: return d_;
    case Kind::Text: {
        double d;
        if (!parseNumber(s_, d)) raise(err::TypeMismatch);
        return d;
    }
    }
    return 0;
}

std::int64_t Variant::toLong() const {
    switch (kind_) {
    case Kind::Boolean:
    // Returned directly, since a detour through double would lose digits beyond 2^53.
    case Kind::Long: return i_;
    case Kind::Empty:
    case Kind::Null: return 0;
    // Fractions round half to even, so a Currency of 2.5 gives 2; text that is no number raises
    // TypeMismatch.
    default: return roundHalfEven(toDouble());
    }
}

bool Variant::toBool() const {
    if (kind_ == Kind::Text) {
        std::string t = trimBlanks(s_);
        // Only these spellings are words for a truth value. Other text must be a number, so "0" is
        // false and "abc" raises TypeMismatch.
        if (t == "True" || t == "TRUE" || t == "true") return true;
        if (t == "False" || t == "FALSE" || t == "false") return false;
    }
    if (kind_ == Kind::Boolean || kind_ == Kind::Long || kind_ == Kind::Currency) return i_ != 0;
    return toDouble() != 0;
}

std::int64_t Variant::toCurrencyScaled() const {
    if (kind_ == Kind::Currency) return i_;
    if (kind_ == Kind::Long || kind_ == Kind::Boolean) return i_ * 10000;
    return currency(toDouble()).i_;
}

double Variant::toDate() const {
    if (kind_ == Kind::Text) {
        double d;
        // The date form is tried first; a plain number is then taken as a day count, so "45383"
        // and "2024/04/01" give the same date.
        if (parseDateText(s_, d)) return d;
        if (parseNumber(s_, d)) return d;
        raise(err::TypeMismatch);
    }
    return toDouble();
}

// Strict equality: the kinds must match, so Long 1 differs from Double 1, and Null equals Null.
// looseEquals differs on both points.
bool Variant::operator==(const Variant& o) const {
    if (kind_ != o.kind_) return false;
    switch (kind_) {
    case Kind::Empty:
    case Kind::Null: return true;
    case Kind::Boolean:
    case Kind::Long:
    case Kind::Currency: return i_ == o.i_;
    case Kind::Double:
    case Kind::Date: return d_ == o.d_;
    case Kind::Text: return s_ == o.s_;
    }
    return false;
}

bool Variant::looseEquals(const Variant& o) const {
    if (isNull() || o.isNull()) return false;
    if (kind_ == Kind::Text && o.kind_ == Kind::Text) return s_ == o.s_;
    if ((kind_ == Kind::Text && o.isNumber()) || (o.kind_ == Kind::Text && isNumber())) {
        double a, b;
        const Variant& t = kind_ == Kind::Text ? *this : o;
        const Variant& n = kind_ == Kind::Text ? o : *this;
        if (!parseNumber(t.s_, a)) return false;
        b = n.toDouble();
        return a == b;
    }
    if (isEmpty() && o.kind_ == Kind::Text) return o.s_.empty();
    if (o.isEmpty() && kind_ == Kind::Text) return s_.empty();
    if (kind_ == Kind::Currency && o.kind_ == Kind::Currency) return i_ == o.i_;
    return toDouble() == o.toDouble();
}

}  // namespace dao
