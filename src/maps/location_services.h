// The maker's location services of the map: geocoding, the straight and road distance of two
// points, and the stations, bus stops and facilities around a point. The hidden browser window
// that once loaded their reply pages (`FrmBrowser`, caption "緯度経度算出", its browser
// `WebLatLon`) is an HTTP request here:
// the reply is read as the page's text, with a time limit on every request.
//
// Service addresses: "Kelmar.ini" of the program folder, section "Web": a whole address, or a path
// that goes after [Web] "Server":
//   "Landmark"  stations and facilities  default "/~jirei/ZENRIN_LANDMARK/index.php"
//   "BusStop"   bus stops                default "/~jirei/ZENRIN_BUSSTOP/index.php"
//   "Distance"  route distance           default "/~jirei/ZENRIN_DISTANCE/index.php"
// Geocoding is MduMap::Geocoder's service ([Web] "Geocoder").
//
// Statuses of the requests: "OK", "ZERO_RESULTS", "INVALID_REQUEST" (the reply "address error"),
// "OVER_QUERY_LIMIT" (HTTP 429 or 503, or the reply "OVER_QUERY_LIMIT"), and "UNKNOWN_ERROR" for a
// request that gave no reply of the service (no connection, time-out, HTTP error); the MduMap
// operations translate them (TranslateStatus) and pace after them (WebService::pace). A rate
// limit is never asked again by these operations: the caller decides on its next request.
#pragma once

#include <string>
#include <vector>

#include "maps/web_service.h"

namespace MduMap {

// A point of a nearest search.
struct NearestRecord {
    std::string category;  // "駅", "バス停", or the facility's genre
    std::string line;      // the station's line; the facility's sub-genre; empty for bus stops
    std::string name;
    std::string address;   // empty for bus stops
    double latitude = 0;
    double longitude = 0;
    double straight = 0;   // metres from the search point (KELMAR::RoundDistance)
    double road = 0;       // metres along the road (KELMAR::RoundDistance)
};

// The service addresses from the settings ("" when no whole address comes out).
std::string LandmarkServiceAddress();
std::string BusStopServiceAddress();
std::string DistanceServiceAddress();

// How the replies read.
// Route distance: "address error" -> INVALID_REQUEST; two parts around the first comma that each
// start with a number -> OK with those numbers; anything else -> ZERO_RESULTS with 0 and 0.
void ParseRouteDistance(const std::string& text, double& straight, double& road, std::string& status);
// Nearest search of a kind (0 stations, 1 bus stops, 2 facilities): "address error" ->
// INVALID_REQUEST; fields split at ","; a count that is no whole multiple of the record width
// (8, or 5 for bus stops) -> ZERO_RESULTS; else one record per group -> OK.
std::vector<NearestRecord> ParseNearestList(int kind, const std::string& text, std::string& status);

// Tests and batch runs may shorten the pauses or add a stop check.
WebService& LocationService();

}  // namespace MduMap

namespace FrmBrowser {

// The geocoding of one address: latitude and longitude texts and the raw status.
void AddressToLatLonZ(const std::string& address, std::string& strLat, std::string& strLon, std::string& strSts);
// The route distance at the full address `szParam` (built by the caller): metres and raw status.
void GetRootKyori(const std::string& szParam, double& dCKyori, double& dDKyori, std::string& strSts);
// The nearest search of a kind with the query text (trimmed, appended after "?"): the records and
// the raw status. Throws forms::NumberedError when the service has no address in the settings.
bool GetNearestList(int kind, const std::string& query, std::string& status, std::vector<MduMap::NearestRecord>& records,
                    int& count);
// The same search under its other name.
void SearchNearby(int kind, const std::string& query, std::string& status, std::vector<MduMap::NearestRecord>& records,
                  int& count);

}  // namespace FrmBrowser

namespace MduMap {

// Geocoding without pacing: the statuses translated; True unless the request raised an error.
bool RequestGeocode(const std::string& address, std::string& latitude, std::string& longitude, std::string& status);
inline bool GeocodeRaw(const std::string& address, std::string& latitude, std::string& longitude,
                       std::string& status) {
    return RequestGeocode(address, latitude, longitude, status);
}
// The route distance with the status translated (RequestRouteDistance), then paced
// (GetRouteDistance, RouteDistance). True.
bool RequestRouteDistance(const std::string& address, double& straight, double& road, std::string& status);
bool GetRouteDistance(const std::string& address, double& straight, double& road, std::string& status);
inline bool RouteDistance(const std::string& address, double& straight, double& road, std::string& status) {
    return GetRouteDistance(address, straight, road, status);
}
// A nearest search with the status translated and paced. True; False after the fatal-error box when
// the request raised an error (no service address).
bool NearestLookup(int kind, const std::string& query, std::vector<NearestRecord>& records, int& count,
                   std::string& status);
inline bool FindPointsOnline(int kind, const std::string& query, std::vector<NearestRecord>& records, int& count,
                             std::string& status) {
    return NearestLookup(kind, query, records, count, status);
}

}  // namespace MduMap
