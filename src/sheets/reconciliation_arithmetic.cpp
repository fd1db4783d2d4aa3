#include "sheets/reconciliation_arithmetic.h"

#include <cmath>
#include <cstdio>

#include "core/common/calclib.h"
#include "maps/geocode.h"
#include "platform/text/decimal_text.h"

namespace sheets {

RoutePriceLevel ComputeRoutePriceLevel(double standardPrice, double routePrice) {
    RoutePriceLevel r;
    if (routePrice != 0 && std::isfinite(routePrice))
        r.level = CALCLIB::RoundByMode(routePrice / 0.8, CALCLIB::ModeThreeFigures, 0);
    if (r.level != 0 && standardPrice != 0 && std::isfinite(standardPrice)) {
        const double ratio = standardPrice / r.level * 100;
        r.ratio = std::isfinite(ratio) ? CALCLIB::RoundByMode(ratio, CALCLIB::ModeHalfUp, -1) : 0;
    }
    return r;
}

std::string DegreesText(double degrees) {
    if (!std::isfinite(degrees)) return "0";
    std::string s = text::FixedDecimals(degrees, 10);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

std::string PriceMapUrl(const std::string& pageAddress, double longitude, double latitude) {
    if (pageAddress.empty()) return {};
    return pageAddress + "?lon=" + MduMap::EncodeUriComponent(DegreesText(longitude)) +
           "&lat=" + MduMap::EncodeUriComponent(DegreesText(latitude)) + "&wpflg=1";
}

}  // namespace sheets
