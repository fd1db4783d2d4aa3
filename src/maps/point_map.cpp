/*
 * Holds the calculations and query texts behind the point map: name clean-up, distances and
 * offsets, and the parameters for nearby and route searches. The query builders validate the
 * search settings in order and return an empty text with a message for the first problem, so
 * callers must test for empty before sending. Travel parameters are shared by the nearest and
 * route queries. Requests turn service errors into the fatal-error box, and the waiting variant
 * then paces the next one.
 */
#include "maps/point_map.h"

#include <cmath>
#include <cstdio>

#include "core/base/general.h"
#include "core/base/settings.h"
#include "core/base/shell_open.h"
#include "core/common/width.h"
#include "maps/coordinates.h"
#include "maps/geocode.h"
#include "maps/web_addresses.h"
#include "masters/lookups.h"
#include "platform/forms/backend.h"
#include "platform/text/decimal_text.h"

namespace mduPointMap {

namespace {

constexpr double kPi = 3.14159265358979;

void eraseAll(std::string& s, const std::string& what) {
    // The search resumes at the place of the removal, so neighbouring matches are caught without
    // scanning from the start again.
    for (auto p = s.find(what); p != std::string::npos; p = s.find(what, p)) s.erase(p, what.size());
}

std::string cutBefore(const std::string& s, const std::string& mark) {
    const auto p = s.find(mark);
    return p == std::string::npos ? s : s.substr(0, p);
}

std::string pointTrim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    // Without this return a text of blanks only would make substr throw, as its start would lie
    // past the end.
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace

// Reduces a route name to a form fit for comparison. Blanks go first and bracketed remarks next,
// so that the ending really stands last when it is tested: "中央線 (快速)" becomes "中央線(快速)", then
// "中央線", then "中央". Only one ending is removed, and the rest is converted to wide characters.
std::string NormalizeRouteName(const std::string& text) {
    std::string s = text;
    eraseAll(s, " ");
    eraseAll(s, "\u3000");
    s = cutBefore(s, "(");
    s = cutBefore(s, "（");
    const std::string sen = "線";
    if (s.size() >= sen.size() && s.compare(s.size() - sen.size(), sen.size(), sen) == 0) s.erase(s.size() - sen.size());
    return core::toWide(s);
}

// Cuts at the first mark, not only at the end: "東京駅前" gives "東京".
std::string CutAtStationSuffix(const std::string& text) { return cutBefore(text, "駅"); }

// Fits a name into 24 Shift-JIS bytes, that is 12 full-width characters. Only a longer name loses
// its leading parts: first all up to the last slash, then all up to the first "号線".
// "東名高速道路／国道１号線横浜インター" takes 36 bytes and becomes "横浜インター".
std::string ShortenInterchangeName(const std::string& name) {
    std::string s = name;
    if (QvGlobal::SjisByteLength(s) > 24) {
        const std::string slash = "／";
        const auto p = s.rfind(slash);
        if (p != std::string::npos) s = QvGlobal::MidSjisBytes(s.substr(p + slash.size()), 1, 24);
        const std::string road = "号線";
        const auto r = s.find(road);
        if (r != std::string::npos) s.erase(0, r + road.size());
    }
    return QvGlobal::MidSjisBytes(s, 1, 24);
}

// Moves a latitude by metres, negative ones going south. One second of arc counts as 30.8184 m, so
// 1000 m from 35 gives 35.0090134.
double OffsetLatitude(double latitude, double metres) {
    const double s = MduMap::RoundHalfAway(30.81840337020402, 4);
    return MduMap::RoundHalfAway(latitude + metres / s * (1.0 / 3600), 7);
}

double OffsetLongitude(double latitude, double longitude, double metres) {
    // The length of the parallel at this latitude; divided by the 1296000 seconds of a full circle
    // it gives metres per second. At latitude 60 that is 15.4092, so 1000 m is about 0.0180267
    // degrees, twice as much as at the equator.
    const double c = 6356752 * std::cos(latitude * kPi / 180) * 2 * kPi;
    const double s = MduMap::RoundHalfAway(c / 1296000, 4);
    // Right at a pole the rounded length is 0, and the division below would have no finite result.
    if (s == 0) return MduMap::RoundHalfAway(longitude, 7);
    return MduMap::RoundHalfAway(longitude + metres / s * (1.0 / 3600), 7);
}

// Distance on a sphere by the law of cosines, with x as longitude and y as latitude in degrees.
// One degree along a meridian gives about 111319.5 m. The radius differs from the one in
// OffsetLongitude, so the two are not exact inverses.
double GreatCircleMetres(double x1, double y1, double x2, double y2) {
    if (x1 == x2 && y1 == y2) return 0;  // the cosine of an equal pair rounds just below 1
    const double f1 = y1 * kPi / 180, f2 = y2 * kPi / 180, dl = (x2 - x1) * kPi / 180;
    double c = std::sin(f1) * std::sin(f2) + std::cos(f1) * std::cos(f2) * std::cos(dl);
    // Rounding can push the cosine slightly outside -1 to 1, which would put a negative number
    // under the root below.
    if (c > 1) c = 1;
    if (c < -1) c = -1;
    double arc = 0;
    // The arc cosine is built from the arc tangent, which divides by zero at both ends: -1 is
    // therefore set to half a circle, and 1 keeps the arc of 0.
    if (c == -1) arc = kPi;
    else if (c != 1) arc = std::atan(-c / std::sqrt(1 - c * c)) + 1.570796326794895;
    return 6378140 * arc;
}

// Plain Pythagoras in the unit of the inputs, so degrees give degrees, not metres.
double PlaneDistance(double x1, double y1, double x2, double y2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

// Each limit belongs to the closer zoom: 300 gives "18", 301 gives "16".
std::string ZoomForDistance(double metres) {
    if (metres <= 300) return "18";
    if (metres <= 700) return "16";
    if (metres <= 1500) return "14";
    return "12";
}

bool RequestNearby(int kind, const std::string& query, std::string& status, std::vector<PointRecord>& records,
                   int& count) {
    std::string raw;
    try {
        FrmBrowser::SearchNearby(kind, query, raw, records, count);
    } catch (const forms::NumberedError& e) {
        // The status is emptied so that no earlier text passes for the outcome of this request.
        // Only numbered errors are handled here; others travel on to the caller.
        status.clear();
        QvGlobal::ShowFatalError(e.number(), e.what());
        return false;
    }
    status = MduMap::TranslateStatus(raw);
    return true;
}

bool FindPointsWithWait(int kind, const std::string& query, std::string& status, std::vector<PointRecord>& records,
                        int& count) {
    if (!RequestNearby(kind, query, status, records, count)) return false;
    // Runs after an answered request only, and works on the translated status, not the raw one.
    MduMap::LocationService().pace(status);
    return true;
}

void OpenWebMapQuery(const std::string& latitude, const std::string& longitude, const std::string& address1,
                     const std::string& address2, const std::string& address3) {
    // Both coordinates are needed, otherwise the address is searched instead. The "+" stands for a
    // space in a query, as in "35.6,+139.7".
    const std::string position = !latitude.empty() && !longitude.empty() ? latitude + ",+" + longitude : std::string();
    OpenWebMapSearch(position, address1 + address2 + address3);
}

void OpenWebMapSearch(const std::string& query, const std::string& address) {
    if (query.empty() && address.empty()) return;
    const std::string base = MduMap::WebServiceAddress("GoogleMap", "https://www.google.co.jp/maps");
    // The search options follow an address only; a position is the whole query.
    const std::string q = !query.empty() ? query
                                         : MduMap::EncodeUriComponent(address) + "&lr=lang_ja&um=1&ie=UTF-8&sa=N&tab=wl&z=20";
    MduMap::OpenWebPage(base + "?hl=ja&q=" + q, "地図検索の", "GoogleMap");
}

std::string StripAreaNames(const std::string& address, double prefectureCode, double cityCode) {
    // Without both codes there is no area name to look up, so the address comes back unchanged.
    if (prefectureCode == 0 || cityCode == 0 || address.empty()) return address;
    std::string s = address;
    eraseAll(s, KELMAR::GetPrefectureName(prefectureCode) + KELMAR::GetMunicipalityField(prefectureCode, cityCode, "内容"));
    return s;
}

// ------------------------------------------------------------------ queries

// A value that rounds to zero carries no sign: "-0.0000000" would read as a position of 0 to the services.
std::string FixedText(double value, int decimals) { return text::FixedDecimals(value, decimals); }

// Station is 0 and the facility choices are 5 to 10; an index without a case adds nothing to the
// query.
std::string KindQuerySuffix(int index) {
    switch (index) {
    case 0: return "&gmcd=00110&gcd=00260";
    case 1: return "&gmcd=00110&gcd=00270";
    case 5: return "&gmcd=00110&gcd=00200";
    case 6: return "&gmcd=00160&gcd=00120";
    case 7: return "&gmcd=00110&gcd=00220";
    case 8: return "&gmcd=00250&gcd=00160";
    case 9: return "&gmcd=00140&gcd=00110";
    case 10: return "&gmcd=00140&gcd=00170";
    default: return {};
    }
}

// Builds the travel part, or returns empty with a message. The message is touched on refusal only,
// so callers clear it first. Walking is tested before the car and wins if both are set: walking
// with priority 4 gives "&rtype=walk&psc=3", while a car without tolls, priority 3 and straight
// ahead gives "&rtype=car&chg=0&dtf=0&str=1".
std::string TravelQuery(const SearchSettings& s, std::string& message) {
    if (s.walk) {
        static const std::pair<int, const char*> kWalk[] = {{3, "0"}, {2, "1"}, {4, "3"}, {5, "5"}};
        for (const auto& [option, code] : kWalk)
            if (s.priority == option) return std::string("&rtype=walk&psc=") + code;
        message = "優先経路を選択して下さい。";
        return {};
    }
    if (s.car) {
        std::string q = std::string("&rtype=car&chg=") + (s.noToll ? "0" : "1");
        if (s.priority == 3) q += "&dtf=0";
        else if (s.priority == 2) q += "&dtf=1";
        else {
            message = "優先経路を選択して下さい。";
            return {};
        }
        return q + "&str=" + (s.straightAhead ? "1" : "0");
    }
    message = "移動手段を選択して下さい。";
    return {};
}

std::string NearestQuery(const SearchSettings& s, int facilityIndex, std::string& message) {
    message.clear();
    // A coordinate of exactly 0 counts as not set.
    if (s.latitude == 0 || s.longitude == 0) {
        message = "緯度経度が指定されていないので計測できません。";
        return {};
    }
    // Every value goes out as a number of its own format, so no typed text reaches the query.
    std::string q = "lon=" + FixedText(s.longitude, 7) + "&lat=" + FixedText(s.latitude, 7) + "&jpnflg=0";
    // Called for its clean-up only: "1,500" becomes 1500, and passing false leaves the radius
    // uncapped.
    const double radius = QvGlobal::LeadingNumber(CapWalkRadius(s.radius, false));
    if (radius == 0) {
        message = "半径を入力して下さい。";
        return {};
    }
    q += "&radius=" + FixedText(radius, 0);
    const std::string travel = TravelQuery(s, message);
    if (travel.empty()) return {};
    q += travel;
    if (s.kind == "バス停") q += "&prefno=" + FixedText(s.prefectureCode, 0);
    if (s.kind == "駅") {
        q += KindQuerySuffix(0);
    } else if (s.facilityFrame) {
        bool any = false;
        // One ticked facility is enough to pass, but the code added comes from facilityIndex
        // alone, so a query covers a single facility.
        for (int i = 5; i <= 10; ++i) any = any || s.facility[i];
        if (!any) {
            message = "施設を選択して下さい。";
            return {};
        }
        q += KindQuerySuffix(facilityIndex);
    }
    return q;
}

std::string RouteAddress(const SearchSettings& s, double latitude, double longitude, bool forMap, std::string& message) {
    message.clear();
    std::string q = forMap ? MduMap::WebServiceAddress("RouteMap", "/~jirei/QvMap/routeMap.php") + "?dlgFlg=0&zoomLv=" + s.zoom
                           : MduMap::DistanceServiceAddress() + "?zoomLv=12";
    if (s.latitude == 0 || s.longitude == 0) {
        message = "緯度経度が指定されていないので計測できません。";
        return {};
    }
    double lat1 = s.latitude, lon1 = s.longitude, lat2 = latitude, lon2 = longitude;
    // Swaps both ends as pairs, so the route is measured towards the stored position instead of
    // away from it.
    if (s.reversed) {
        std::swap(lat1, lat2);
        std::swap(lon1, lon2);
    }
    q += "&lon1=" + FixedText(lon1, 7) + "&lat1=" + FixedText(lat1, 7) + "&lon2=" + FixedText(lon2, 7) +
         "&lat2=" + FixedText(lat2, 7) + "&jpnflg=0";
    const std::string travel = TravelQuery(s, message);
    if (travel.empty()) return {};
    // Without a service address there is nothing to ask (the caller says so once, not per row).
    if (q.rfind("http", 0) != 0) return {};
    return q + travel;
}

// Cleans typed text into a plain number and, for walking, limits it to 5000: "6,000" gives "5000"
// when walking and "6000" otherwise. The commas must go before the comparison, since a
// leading-number read could stop at the first one.
std::string CapWalkRadius(const std::string& text, bool walking) {
    std::string t = pointTrim(text);
    eraseAll(t, ",");
    if (walking && QvGlobal::LeadingNumber(t) > 5000) t = "5000";
    return t;
}

}  // namespace mduPointMap
