// The texts the survey sheets' position tools build: a distance taken over after a facility's name,
// and the address of the route search on the web map.
#pragma once

#include <string>

namespace survey {

// A number in plain decimal form, no grouping, as many decimals as it needs (at most ten, so the
// error of a binary fraction never shows: 1250 / 1000 gives "1.25").
std::string PlainDecimal(double value);

// What follows a facility's name for a road distance in metres: "" for 0, "へ約1.25km" from 1000 on,
// "へ約830ｍ" below.
std::string DistanceSuffix(double metres);

// The route-search address: page + "?hl=ja&dirflg=d&saddr=" + the encoded "latitude,longitude" +
// "&daddr=" + the encoded destination.
std::string RouteSearchAddress(const std::string& page, double latitude, double longitude,
                               const std::string& destination);

// The route-search page: "Kelmar.ini" [Web] "RouteSearch", or the default below.
inline constexpr const char* kDefaultRouteSearchPage = "https://www.google.co.jp/maps";
std::string RouteSearchPage();

}  // namespace survey
