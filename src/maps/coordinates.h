// Coordinate, distance and date texts of the web map (MduMap): degrees-minutes-seconds, rounding
// half away from zero, the great-circle distance, URI decoding and a case's transaction date.
//
//   MduMap::DegreesToDmsText("139.7671")    -> "139度46分02秒"
//   MduMap::DegreesToDmsText("35.99999")    -> "36度00分00秒"
//   MduMap::RoundHalfAway(-2.5, 0)          -> -3
//   MduMap::RoundedDecimalText("35.123456789012", 10) -> "35.123456789"  (exact, no binary noise)
#pragma once

#include <string>

namespace dao {
class Database;
}

namespace MduMap {

// Halves away from zero: floor(x * 10^n + 0.5) / 10^n for x > 0, trunc(x * 10^n - 0.5) / 10^n else.
double RoundHalfAway(double value, int decimals);
// The decimal text of a number rounded half away from zero to `decimals` places, worked on the
// number's decimal digits (a position kept to ten decimals keeps exactly those); trailing zeros
// dropped. A text that is no number gives "0".
std::string RoundedDecimalText(const std::string& number, int decimals);
// The decimals of a position the cards' and sheets' boxes show and keep, and the same text for a
// position the map found or was moved to: what is stored is what the box can show.
inline constexpr int kPositionDecimals = 7;
inline std::string PositionText(const std::string& degrees) { return RoundedDecimalText(degrees, kPositionDecimals); }
// "dd度mm分ss秒" (degrees at least two digits); seconds to the nearest whole second, a half to the
// even number, 60 seconds carry into the minutes and 60 minutes into the degrees. Empty for a text
// that is no number, and for a number of a billion degrees or more (no position).
std::string DegreesToDmsText(const std::string& degrees);
// degrees x 3.1415926535898 / 180.
double DegreesToRadians(double degrees);
// The haversine distance on a sphere of radius 6378.137 km.
double GreatCircleDistanceKm(double lat1, double lon1, double lat2, double lon2);
// The box of Japan under the names the map list uses (JapanLatitudeOrZero, JapanLongitudeOrZero).
double LatitudeInJapan(double value);
double LongitudeInJapan(double value);
// decodeURIComponent of ECMAScript (UTF-8); a broken escape is kept as it stands.
std::string DecodeUriComponent(const std::string& text);
// The transaction date of a case of an open case database (主テーブル 取引年号, 取引年, 取引月,
// 取引日): mode 0 "H25/04/01", 1 "25.4.1", 2 "2013/04/01"; empty when the case, the era or a part is
// missing, and for another mode.
std::string GetTransactionDateText(dao::Database& db, const std::string& caseName, double caseNumber, int mode);
// The colour number 0x00BBGGRR as "#RRGGBB" (0x8000FF -> "#FF0080").
std::string ColorToHtml(long color);

}  // namespace MduMap
