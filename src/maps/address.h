// Addresses of the web map (MduMap): the municipality in front of an address, the address text a
// geocoding request is made of, and the prefecture name of a code.
//
// AddMissingAddressPart is defined here in the header: the store's page header uses it, and the
// store sits below this folder.
#pragma once

#include <string>

#include "core/common/kelmar_address.h"

namespace MduMap {

// The prefix (a prefecture), then the city `part` joined in front of `text` by the one rule of the
// program (KELMAR::JoinMunicipality: nothing of it that the text already holds). The prefix goes in
// front only where the joined text does not begin with it already (a print name "東京都世田谷区", a
// location typed with its prefecture): never twice.
inline std::string AddMissingAddressPart(const std::string& part, const std::string& text, const std::string& prefix) {
    const std::string joined = KELMAR::JoinMunicipality(part, text);
    return joined.compare(0, prefix.size(), prefix) == 0 ? joined : prefix + joined;
}

// The address to geocode from the prefecture and city names and two address texts (the residence
// indication and the location): both texts lose every occurrence of the two names and a leading
// "字"; text 1 is taken when it still holds a house or lot number, else text 2 when not empty, else
// text 2 as it came; the names go in front; the result is cut to its first lot (KELMAR::FirstLotOnly)
// and loses its 字 segment (RemoveAzaName).
std::string BuildGeocodeAddress(const std::string& prefecture, const std::string& city, const std::string& text1,
                                const std::string& text2);

// The address without its 字 segment: from the "字" after "大字" (or the first "字") up to the next
// digit (half or full width), every occurrence removed, blanks trimmed. Unchanged when there is no
// such "字" or the text holds 文字, 万字, 阿字, 十字, 和字 or 分字 anywhere.
std::string RemoveAzaName(const std::string& text);

// The name of a prefecture code from the prefecture master (KELMAR::GetPrefectureName); empty when
// the master or the code is missing.
std::string GetPrefectureName(double code);
// The print name (印刷内容) of a municipality from its prefecture's municipality master; empty when
// either code is 0 or the master or the row is missing.
std::string GetCityPrintName(double prefecture, double municipality);

}  // namespace MduMap
