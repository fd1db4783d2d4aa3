// The nearest-point search of the map (mduPointMap): the names of lines and stations as the grid
// keeps them, a distance in metres as a latitude or longitude offset, the two distances of the
// search window, and the query texts it sends to the location services (location_services.h).
//
//   mduPointMap::NormalizeRouteName("ＪＲ 山手線(外回り)")  -> "ＪＲ山手"
//   mduPointMap::OffsetLatitude(35.0, 1000)             -> 35.0090137
//   mduPointMap::SearchSettings s; s.kind = "駅"; ...
//   std::string why, q = mduPointMap::NearestQuery(s, 0, why);   // empty with `why` when an input is missing
#pragma once

#include <string>
#include <vector>

#include "maps/location_services.h"

namespace mduPointMap {

using PointRecord = MduMap::NearestRecord;

// Blanks (half- and full-width) removed, cut before the first "(" and then the first "（", a final
// "線" dropped, widened.
std::string NormalizeRouteName(const std::string& text);
inline std::string NormalizeLineName(const std::string& text) { return NormalizeRouteName(text); }
// The text before its first "駅"; the whole text when it has none.
std::string CutAtStationSuffix(const std::string& text);
inline std::string CutAtStation(const std::string& text) { return CutAtStationSuffix(text); }
// A facility name of an interchange: longer than 24 Shift-JIS bytes, the part after its last "／"
// cut to 24 bytes, then without everything up to its first "号線"; finally cut to 24 bytes.
std::string ShortenInterchangeName(const std::string& name);

// The latitude `metres` north (south when negative): 30.8184 m an arc second, 7 decimals.
double OffsetLatitude(double latitude, double metres);
inline double LatOffset(double latitude, double /*longitude*/, double metres) { return OffsetLatitude(latitude, metres); }
// The longitude `metres` east at that latitude (the parallel of 6,356,752 m radius), 7 decimals.
double OffsetLongitude(double latitude, double longitude, double metres);
inline double LonOffset(double latitude, double longitude, double metres) {
    return OffsetLongitude(latitude, longitude, metres);
}

// Metres between two points given as longitude x and latitude y in degrees, on the sphere of
// 6,378,140 m (equal points give 0).
double GreatCircleMetres(double x1, double y1, double x2, double y2);
// The plane distance in the units of the arguments.
double PlaneDistance(double x1, double y1, double x2, double y2);
// The zoom of a route map that shows a distance: "18" up to 300 m, "16" up to 700, "14" up to 1500,
// else "12".
std::string ZoomForDistance(double metres);

// The nearest search of a kind (0 stations, 1 bus stops, 2 facilities) with the status translated
// (MduMap::TranslateStatus), without pacing; FindPointsWithWait paces after it. False after the
// fatal-error box when the search has no service address.
bool RequestNearby(int kind, const std::string& query, std::string& status, std::vector<PointRecord>& records,
                   int& count);
bool FindPointsWithWait(int kind, const std::string& query, std::string& status, std::vector<PointRecord>& records,
                        int& count);

// The public web map's search ([Web] "GoogleMap") for a position ("lat,+lon") or an address.
void OpenWebMapQuery(const std::string& latitude, const std::string& longitude, const std::string& address1,
                     const std::string& address2, const std::string& address3);
void OpenWebMapSearch(const std::string& query, const std::string& address);
// The address without its prefecture name followed by its city name (both codes needed).
std::string StripAreaNames(const std::string& address, double prefectureCode, double cityCode);

// What the search window's inputs are when a query is built.
struct SearchSettings {
    std::string kind;                // "駅", "バス停", a facility kind
    double latitude = 0, longitude = 0;
    double prefectureCode = 0;
    std::string radius;              // the radius box's text
    bool walk = false, car = false;  // 移動手段
    // 優先経路: 2 時間優先, 3 距離優先, 4 楽な道を優先, 5 屋根のある道を優先, 0 none.
    int priority = 0;
    bool noToll = false;             // 有料道路を使用しない
    bool straightAhead = false;      // 直進優先
    bool reversed = false;           // スタートとゴールを逆にする
    bool facilityFrame = false;      // the frame 施設 is shown (facility kinds)
    bool facility[11] = {};          // indexes 5-10: 空港, 役所, 高速ＩＣ, 小学校, 百貨店, スーパー
    std::string zoom = "12";         // the route map's zoom
};

// The genre of a facility box (0 stations, 1 the other station genre, 5-10), "" for other indexes.
std::string KindQuerySuffix(int index);
// The travel keys: walking "&rtype=walk&psc=…", car "&rtype=car&chg=…&dtf=…&str=…"; empty with the
// message "優先経路を選択して下さい。" or "移動手段を選択して下さい。" when a choice is missing.
std::string TravelQuery(const SearchSettings& s, std::string& message);
// The query of a nearest search ("lon=…&lat=…&jpnflg=0&radius=…" and the rest); empty with the
// message of the first missing input. Texts from the inputs are URL-encoded.
std::string NearestQuery(const SearchSettings& s, int facilityIndex, std::string& message);
// The route between the search point and a point (the other way round when reversed): the route
// map page (for the map) or the distance service's address; empty with the message when the search
// point has no position or a travel setting is missing; empty without a message when the service
// has no address.
std::string RouteAddress(const SearchSettings& s, double latitude, double longitude, bool forMap, std::string& message);
// The radius text trimmed and without commas; "5000" on foot above 5000.
std::string CapWalkRadius(const std::string& text, bool walking);
// A number as the services read it: "0.0000000" (seven decimals) or "0" (whole).
std::string FixedText(double value, int decimals);

}  // namespace mduPointMap
