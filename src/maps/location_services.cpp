/*
 * Asks the map's web services for positions, route distances and nearby places, and turns their
 * replies into numbers, records and status texts. The FrmBrowser functions make the request and
 * report a raw status; the MduMap operations call them, translate that status and, for distance
 * and nearest searches, pace afterwards. Requests share the WebService from LocationService, whose
 * time limits and callbacks are also copied into the geocoder. Failures mostly show in the status,
 * not in the returned bool.
 */
#include "maps/location_services.h"

#include <cctype>

#include "core/base/general.h"
#include "core/base/settings.h"
#include "core/common/kelmar_text.h"
#include "core/common/width.h"
#include "maps/geocode.h"
#include "maps/web_addresses.h"
#include "platform/forms/backend.h"

namespace MduMap {

namespace {

// Removes ASCII blanks only; a full-width blank stays. The early return keeps npos out of substr
// when the text is all blanks.
std::string trimField(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// A text that starts with a number (blanks before it allowed), as the replies' numbers are read.
bool startsWithNumber(const std::string& text) {
    const std::string t = trimField(text);
    // Accepts one optional sign, then one optional point, then requires a digit: "-12" and ".5"
    // pass, while "", "-" and "abc" do not.
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (i < t.size() && t[i] == '.') ++i;
    return i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]));
}

// Empty fields are kept so that positions stay right: "a, b," gives "a", "b" and "". Even an empty
// text yields one empty field.
std::vector<std::string> splitFields(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const auto comma = text.find(',', from);
        out.push_back(trimField(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from)));
        if (comma == std::string::npos) return out;
        from = comma + 1;
    }
}

// The station field: widened, full-width blanks removed, the name before "（" and the line inside
// the brackets.
void splitStation(const std::string& field, std::string& name, std::string& line) {
    // The search below knows only the full-width brackets, so widening has to come first.
    // "東京（山手線）" gives the name "東京" and the line "山手線".
    std::string wide = core::toWide(field);
    const std::string blank = "\u3000";
    // The search resumes at the same position because erasing moves the following text there; this
    // also removes runs of blanks.
    for (auto p = wide.find(blank); p != std::string::npos; p = wide.find(blank, p)) wide.erase(p, blank.size());
    const std::string open = "（", close = "）";
    const auto o = wide.find(open);
    if (o == std::string::npos) {
        name = wide;
        line.clear();
        return;
    }
    name = wide.substr(0, o);
    const auto start = o + open.size();
    const auto c = wide.find(close, start);
    // With no closing bracket, the rest of the field becomes the line.
    line = wide.substr(start, c == std::string::npos ? std::string::npos : c - start);
}

double fieldNumber(const std::string& field) { return QvGlobal::LeadingNumber(field); }

// The raw status of a request that gave no reply text, and the text when it did.
bool serviceStatus(const ServiceReply& reply, std::string& status) {
    // The limit is tested first, so that a rate limit keeps its own status and is not reported as
    // unknown. When the result is true, status is left untouched and the parser has to set it.
    if (reply.limited) {
        status = "OVER_QUERY_LIMIT";
        return false;
    }
    if (!reply.answered) {
        status = "UNKNOWN_ERROR";
        return false;
    }
    return true;
}

}  // namespace

// One instance for the whole program, created at the first call. A stop check or time limit set on
// it therefore applies to every later request made through it.
WebService& LocationService() {
    static WebService service;
    return service;
}

std::string LandmarkServiceAddress() { return WebServiceAddress("Landmark", "/~jirei/ZENRIN_LANDMARK/index.php"); }
std::string BusStopServiceAddress() { return WebServiceAddress("BusStop", "/~jirei/ZENRIN_BUSSTOP/index.php"); }
std::string DistanceServiceAddress() { return WebServiceAddress("Distance", "/~jirei/ZENRIN_DISTANCE/index.php"); }

void ParseRouteDistance(const std::string& text, double& straight, double& road, std::string& status) {
    // Zeroed first, so each early return leaves 0 and 0. "350,420" gives 350 and 420 with "OK";
    // "Sorry, 5" gives "ZERO_RESULTS", since its first part does not start with a number.
    straight = road = 0;
    const std::string t = trimField(text);
    if (t == "address error") {
        status = "INVALID_REQUEST";
        return;
    }
    const auto comma = t.find(',');
    // Two numbers, or the reply is no distance (an error page with a comma in its sentence is not).
    if (comma == std::string::npos || !startsWithNumber(t.substr(0, comma)) || !startsWithNumber(t.substr(comma + 1))) {
        status = "ZERO_RESULTS";
        return;
    }
    straight = fieldNumber(t.substr(0, comma));
    road = fieldNumber(t.substr(comma + 1));
    status = "OK";
}

std::vector<NearestRecord> ParseNearestList(int kind, const std::string& text, std::string& status) {
    std::vector<NearestRecord> records;
    const std::string t = trimField(text);
    if (t == "address error") {
        status = "INVALID_REQUEST";
        return records;
    }
    // The records have no separator of their own, so only the count shows whether the groups line
    // up. For kind 0, 16 fields make two records, while 15 are refused whole, because a lost field
    // would shift all that follow. A comma inside a name or address counts as a separator too.
    const std::size_t width = kind == 1 ? 5 : 8;
    const std::vector<std::string> f = splitFields(t);
    if (t.empty() || f.size() % width != 0) {
        status = "ZERO_RESULTS";
        return records;
    }
    for (std::size_t i = 0; i < f.size(); i += width) {
        NearestRecord r;
        if (kind == 1) {
            r.category = "バス停";
            r.name = f[i];
            r.latitude = fieldNumber(f[i + 1]);
            r.longitude = fieldNumber(f[i + 2]);
            r.straight = fieldNumber(f[i + 3]);
            r.road = fieldNumber(f[i + 4]);
        } else {
            // Stations use the same eight fields as facilities, but the first two are not read:
            // the category is fixed, and the line comes out of the name field.
            if (kind == 0) {
                r.category = "駅";
                splitStation(f[i + 2], r.name, r.line);
            } else {
                r.category = f[i];
                r.line = f[i + 1];
                r.name = f[i + 2];
            }
            r.address = f[i + 3];
            r.latitude = fieldNumber(f[i + 4]);
            r.longitude = fieldNumber(f[i + 5]);
            r.straight = fieldNumber(f[i + 6]);
            r.road = fieldNumber(f[i + 7]);
        }
        r.straight = KELMAR::RoundDistance(r.straight);
        r.road = KELMAR::RoundDistance(r.road);
        records.push_back(std::move(r));
    }
    status = "OK";
    return records;
}

// The result is true even when the service gave no answer; callers must look at status to tell.
bool RequestGeocode(const std::string& address, std::string& latitude, std::string& longitude, std::string& status) {
    std::string raw;
    FrmBrowser::AddressToLatLonZ(address, latitude, longitude, raw);
    status = TranslateStatus(raw);
    return true;
}

bool RequestRouteDistance(const std::string& address, double& straight, double& road, std::string& status) {
    std::string raw;
    FrmBrowser::GetRootKyori(address, straight, road, raw);
    status = TranslateStatus(raw);
    return true;
}

bool GetRouteDistance(const std::string& address, double& straight, double& road, std::string& status) {
    RequestRouteDistance(address, straight, road, status);
    // Runs after the request because the pause depends on its outcome; pace is given the
    // translated status, not the raw one.
    LocationService().pace(status);
    return true;
}

bool NearestLookup(int kind, const std::string& query, std::vector<NearestRecord>& records, int& count,
                   std::string& status) {
    std::string raw;
    try {
        // GetNearestList empties records and count before it can throw for a missing address, so
        // the caller does not keep results of an earlier search. Only NumberedError is caught
        // here, and that path returns without pacing.
        FrmBrowser::GetNearestList(kind, query, raw, records, count);
    } catch (const forms::NumberedError& e) {
        status.clear();
        QvGlobal::ShowFatalError(e.number(), e.what());
        return false;
    }
    status = TranslateStatus(raw);
    LocationService().pace(status);
    return true;
}

}  // namespace MduMap

namespace FrmBrowser {

void AddressToLatLonZ(const std::string& address, std::string& strLat, std::string& strLon, std::string& strSts) {
    const MduMap::WebService& w = MduMap::LocationService();
    MduMap::GeocodeSettings settings = MduMap::GeocodeServiceSettings();
    // The geocoder is made anew for each call, so the shared limits and callbacks must be copied
    // in; without them, a stop check set on LocationService would not end a geocoding request.
    settings.connectTimeoutMs = w.connectTimeoutMs;
    settings.totalTimeoutMs = w.totalTimeoutMs;
    MduMap::Geocoder geocoder(settings);
    geocoder.stopRequested = w.stopRequested;
    geocoder.pumpEvents = w.pumpEvents;
    // Calls request, not lookup, which leaves pacing and repetition to the caller.
    const MduMap::GeocodeResult r = geocoder.request(address);
    strSts = r.rawStatus.empty() ? "UNKNOWN_ERROR" : r.rawStatus;
    // Failed and Stopped give "0" and "0", the same texts as an address that was not found, so
    // only strSts tells them apart.
    const bool answered = r.outcome == MduMap::GeocodeOutcome::Found || r.outcome == MduMap::GeocodeOutcome::NotFound;
    strLat = answered ? r.latitude : "0";
    strLon = answered ? r.longitude : "0";
}

void GetRootKyori(const std::string& szParam, double& dCKyori, double& dDKyori, std::string& strSts) {
    // Cleared before the request, so no distance from an earlier call survives when there is no
    // reply.
    dCKyori = dDKyori = 0;
    const MduMap::ServiceReply reply = MduMap::LocationService().fetch(szParam);
    if (!MduMap::serviceStatus(reply, strSts)) return;
    MduMap::ParseRouteDistance(reply.text, dCKyori, dDKyori, strSts);
}

bool GetNearestList(int kind, const std::string& query, std::string& status, std::vector<MduMap::NearestRecord>& records,
                    int& count) {
    status.clear();
    records.clear();
    count = 0;
    // Kinds 0 and 2 share one page, so it is the query text that must say which of them is wanted.
    const std::string page = kind == 1 ? MduMap::BusStopServiceAddress() : MduMap::LandmarkServiceAddress();
    if (page.empty())
        throw forms::NumberedError(0, "最寄検索の接続先が設定されていません（Kelmar.ini の [Web] Server）。");
    const MduMap::ServiceReply reply = MduMap::LocationService().fetch(page + "?" + MduMap::trimField(query));
    // Without a reply text the records stay empty and count stays 0, yet the result is still true;
    // the reason is in status.
    if (!MduMap::serviceStatus(reply, status)) return true;
    records = MduMap::ParseNearestList(kind, reply.text, status);
    count = static_cast<int>(records.size());
    return true;
}

void SearchNearby(int kind, const std::string& query, std::string& status, std::vector<MduMap::NearestRecord>& records,
                  int& count) {
    // The bool is dropped, but the exception for a missing service address still reaches the
    // caller.
    GetNearestList(kind, query, status, records, count);
}

}  // namespace FrmBrowser
