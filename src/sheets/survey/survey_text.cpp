/*
 * Turns a road distance into the wording placed after a facility name, and coordinates plus a
 * destination into a route-search address. PlainDecimal formats the numbers for both.
 */
#include "sheets/survey/survey_text.h"

#include <cmath>
#include <cstdio>

#include "core/base/settings.h"
#include "maps/geocode.h"
#include "platform/text/decimal_text.h"

namespace survey {

std::string PlainDecimal(double value) {
    if (!std::isfinite(value)) return "0";
    std::string s = text::FixedDecimals(value, 10);
    // Trimming is limited to digits after a point; otherwise "100" would shrink to "1".
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    // A tiny negative value can round to zero and still keep its sign.
    if (s == "-0") s = "0";
    return s;
}

std::string DistanceSuffix(double metres) {
    if (metres == 0 || !std::isfinite(metres)) return {};
    if (metres >= 1000) return "へ約" + PlainDecimal(metres / 1000) + "km";
    return "へ約" + PlainDecimal(metres) + "ｍ";
}

std::string RouteSearchAddress(const std::string& page, double latitude, double longitude,
                               const std::string& destination) {
    // A non-finite coordinate goes into the address as "0".
    const std::string origin = PlainDecimal(latitude) + "," + PlainDecimal(longitude);
    return page + "?hl=ja&dirflg=d&saddr=" + MduMap::EncodeUriComponent(origin) +
           "&daddr=" + MduMap::EncodeUriComponent(destination);
}

std::string RouteSearchPage() {
    const std::string page = KELMAR::ReadKelmarIni("Web", "RouteSearch");
    return page.empty() ? std::string(kDefaultRouteSearchPage) : page;
}

}  // namespace survey
