// The arithmetic of the reconciliation page (page 4, SO_06) and the addresses of the two web pages it
// opens, as pure functions.
#pragma once

#include <string>

namespace sheets {

struct RoutePriceLevel {
    double level = 0;   // 相続税路線価 / 0.8, three significant figures half up ("÷0.8 ＝")
    double ratio = 0;   // 標準価格 in percent of the level, one decimal ("路線価比：")
};
// A route price of 0 gives 0 and 0; a standard price of 0 gives the ratio 0 (KEISAN_SO_06_1).
RoutePriceLevel ComputeRoutePriceLevel(double standardPrice, double routePrice);

// The land-price map page of a position: the page's address followed by "?lon=", "&lat=" and
// "&wpflg=1", the degrees as plain decimal text, URL-encoded. Empty when the address is empty.
std::string PriceMapUrl(const std::string& pageAddress, double longitude, double latitude);

// Plain decimal text of a number of degrees (no exponent, no trailing zeros).
std::string DegreesText(double degrees);

}  // namespace sheets
