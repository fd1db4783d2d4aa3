// Degrees and the public format's E7 units (1e-7 degree, a whole number) for latitude and longitude.
//
//   MduMap::DegreesToE7Text("35.68123456")  -> "356812346"
//   MduMap::E7ToDegreesText("356812346")    -> "35.6812346"
#pragma once

#include <string>

namespace MduMap {

// The degrees rounded to seven decimals (halves away from zero) times 10 000 000, as a whole number.
// A text that is no number counts as 0.
std::string DegreesToE7Text(const std::string& degrees);
// The number of the text rounded to a whole number of 1e-7 degrees, in degrees.
std::string E7ToDegreesText(const std::string& e7);

}  // namespace MduMap
