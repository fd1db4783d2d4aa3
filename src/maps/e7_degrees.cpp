/*
 * Converts between degree text and whole E7 text by way of a double, rounding to a whole unit in
 * both directions.
 */
#include "maps/e7_degrees.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/dao/val.h"
#include "platform/text/decimal_text.h"

namespace MduMap {

namespace {

double numberOf(const std::string& text) {
    const double v = dao::vbVal(text);
    // An infinite or NaN value would spoil the texts made from it, so it counts as 0.
    return std::isfinite(v) ? v : 0;
}

std::string wholeText(double v) {
    return text::FixedDecimals(v, 0);
}

}  // namespace

std::string DegreesToE7Text(const std::string& degrees) {
    const double x = numberOf(degrees) * 1e7;
    // Int(x + 0.5) for positive values, Fix(x - 0.5) for negative ones: halves away from zero.
    const double r = x >= 0 ? std::floor(x + 0.5) : std::trunc(x - 0.5);
    return wholeText(r);
}

std::string E7ToDegreesText(const std::string& e7) {
    const double d = std::nearbyint(numberOf(e7)) / 1e7;
    // Also catches negative zero, which would print as "-0".
    if (d == 0) return "0";
    char buf[40];
    // Fifteen significant digits hide the binary noise of the division.
    std::snprintf(buf, sizeof buf, "%.15G", d);
    return buf;
}

}  // namespace MduMap
