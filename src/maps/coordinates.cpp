/*
 * Turns positions, distances, escaped text, dates and colours into the values and texts the map
 * shows. Numbers arrive as text and pass through numberText first, so blank or malformed input
 * takes one defined way out in each caller. Rounding exists twice: RoundHalfAway computes in
 * binary, while RoundedDecimalText works on decimal digits. The functions keep no state between
 * calls; GetTransactionDateText alone reads a database.
 */
#include "maps/coordinates.h"

#include <cmath>
#include <cstdio>

#include "core/common/kelmar_era.h"
#include "maps/geocode.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/dao/val.h"
#include "platform/text/decimal_text.h"
#include "platform/text/whole_number.h"

namespace MduMap {

namespace {

// The trimmed text must be a number to its last character, so "12a" fails, as does a value that
// overflows to infinity. On failure out may already have been changed.
bool numberText(const std::string& text, double& out) {
    const std::string t = [&] {
        std::size_t a = text.find_first_not_of(" \t"), b = text.find_last_not_of(" \t");
        return a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
    }();
    if (t.empty()) return false;
    char* end = nullptr;
    out = std::strtod(t.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Degrees beyond this are no position; below it the whole degrees, minutes and seconds are exact.
constexpr double kMaxDmsDegrees = 1e9;

std::string two(long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02ld", v);
    return buf;
}

}  // namespace

// The product is binary, so a decimal half may fall just short: 1.005 to 2 places becomes
// 100.49999999999999 and gives 1, where RoundedDecimalText gives "1.01".
double RoundHalfAway(double value, int decimals) {
    const double p = std::pow(10.0, decimals);
    return value > 0 ? std::floor(value * p + 0.5) / p : std::trunc(value * p - 0.5) / p;
}

std::string RoundedDecimalText(const std::string& number, int decimals) {
    double v = 0;
    if (!numberText(number, v)) return "0";
    // The shortest text that reads back as the number carries its decimal digits exactly.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    // Tries growing precision until the text reads back as the same double; 17 digits suffice for
    // a double, so the loop ends with an exact match.
    for (int prec = 1; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    std::string t = buf;
    // The shortest form can be exponential even for plain numbers: 100 already reads back from
    // "1e+02". The digit work below needs a text without an exponent.
    if (t.find_first_of("eE") != std::string::npos) t = text::FixedDecimals(v, 20);
    bool negative = !t.empty() && t[0] == '-';
    // The sign is set aside so that the digits are rounded by magnitude, which makes halves go
    // away from zero on both sides.
    if (negative) t.erase(0, 1);
    std::size_t dot = t.find('.');
    std::string whole = dot == std::string::npos ? t : t.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : t.substr(dot + 1);
    if (static_cast<int>(frac.size()) > decimals) {
        // The first dropped digit decides alone; the digits after it cannot change the direction.
        const bool up = frac[decimals] >= '5';
        frac.resize(decimals);
        if (up) {
            // The carry runs through whole and fraction as one digit string. For "9.96" to 1
            // place, "99" turns into "00", a "1" goes in front, and "100" splits into "10" and
            // "0", giving "10".
            std::string digits = whole + frac;
            int i = static_cast<int>(digits.size()) - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i < 0) digits.insert(digits.begin(), '1');
            else ++digits[i];
            whole = digits.substr(0, digits.size() - frac.size());
            frac = digits.substr(digits.size() - frac.size());
        }
    }
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    std::string out = whole.empty() ? "0" : whole;
    if (!frac.empty()) out += "." + frac;
    // A small negative number that rounds to zero is written "0", not "-0".
    if (negative && out != "0") out = "-" + out;
    return out;
}

std::string DegreesToDmsText(const std::string& degrees) {
    double v = 0;
    if (!numberText(degrees, v)) return {};
    // No angle of a position, only what a damaged or hostile file can hold: shown as no number,
    // never turned into degrees that cannot be counted.
    if (std::fabs(v) >= kMaxDmsDegrees) return {};
    // For 139.7671 the degrees are 139, 0.7671 * 60 = 46.026 gives 46 minutes, and the rest of
    // about 0.000433 degrees is 1.56 seconds, rounded to 2.
    long d = static_cast<long>(std::trunc(v));
    long m = static_cast<long>(std::trunc((v - d) * 60));
    long s = static_cast<long>(std::nearbyint((v - d - m / 60.0) * 3600));  // half to even
    // Seconds carry before minutes, because the first carry can cause the second: 35.99999 gives
    // 35, 59 and 60, then 35, 60 and 0, then 36, 0 and 0.
    if (s == 60) {
        s = 0;
        ++m;
    }
    if (m == 60) {
        m = 0;
        ++d;
    }
    return two(d) + "度" + two(m) + "分" + two(s) + "秒";
}

double DegreesToRadians(double degrees) { return degrees * 3.1415926535898 / 180; }

double GreatCircleDistanceKm(double lat1, double lon1, double lat2, double lon2) {
    const double p1 = DegreesToRadians(lat1), p2 = DegreesToRadians(lat2);
    const double dp = p1 - p2, dl = DegreesToRadians(lon1) - DegreesToRadians(lon2);
    const double h = std::pow(std::sin(dp / 2), 2) + std::cos(p1) * std::cos(p2) * std::pow(std::sin(dl / 2), 2);
    // Here h is the haversine term, and atan(sqrt(h) / sqrt(1 - h)) is half the central angle,
    // hence the factor 2 before the radius.
    return 2 * std::atan(std::sqrt(h) / std::sqrt(1 - h)) * 6378.137;
}

double LatitudeInJapan(double value) { return JapanLatitudeOrZero(value); }
double LongitudeInJapan(double value) { return JapanLongitudeOrZero(value); }

std::string DecodeUriComponent(const std::string& text) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both hex digits must lie within the text. Decoded bytes are appended singly, so a
        // multi-byte UTF-8 character comes together from its successive escapes; "+" is not turned
        // into a blank.
        if (text[i] == '%' && i + 2 < text.size() + 0 && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string GetTransactionDateText(dao::Database& db, const std::string& caseName, double caseNumber, int mode) {
    auto rs = db.openTable("主テーブル");
    // The index is chosen before Seek, whose key values follow its field order: case name, then
    // number.
    rs.Index("IDX1");
    rs.Seek("=", {caseName, caseNumber});
    if (rs.NoMatch()) return {};
    const std::string era = rs["取引年号"].value().toText();
    // A part that cannot be read as a whole number becomes 0, which the test below treats as
    // missing. The year is the year of the era, so mode 1 prints it without conversion.
    const long y = text::wholeNumber<long>(dao::vbVal(rs["取引年"].value().toText())).value_or(0);
    const long m = text::wholeNumber<long>(dao::vbVal(rs["取引月"].value().toText())).value_or(0);
    const long d = text::wholeNumber<long>(dao::vbVal(rs["取引日"].value().toText())).value_or(0);
    if (era.empty() || y == 0 || m == 0 || d == 0) return {};
    const std::string eraDate = era + std::to_string(y) + "/" + std::to_string(m) + "/" + std::to_string(d);
    switch (mode) {
    case 0: return KELMAR::FormatEraDate(eraDate, "gee/mm/dd");
    case 1: return std::to_string(y) + "." + std::to_string(m) + "." + std::to_string(d);
    case 2: return KELMAR::FormatEraDate(eraDate, "yyyy/mm/dd");
    default: return {};
    }
}

std::string ColorToHtml(long color) {
    char buf[32];
    // Five zeros before at least one hex digit guarantee the six characters taken below: 255 gives
    // "00000FF", then "0000FF", then "#FF0000". Bits above the lower 24 are dropped.
    std::snprintf(buf, sizeof buf, "00000%lX", static_cast<unsigned long>(color) & 0xFFFFFFFFul);
    std::string t = buf;
    t = t.substr(t.size() - 6);  // BBGGRR
    return "#" + t.substr(4, 2) + t.substr(2, 2) + t.substr(0, 2);
}

}  // namespace MduMap
