/*
 * Asks a geocoding web service for the position of an address and reduces its reply to a status
 * and two degree texts. Geocoder::request does one exchange, lookup adds the waiting the service
 * needs, and lookupRow repeats while the service reports its rate limit. GeocodeAddress is the
 * single-address entry, which also shows failures to the user. Replies may be JSON or plain
 * "latitude,longitude" text, and ParseGeocodeAnswer brings both to one form.
 */
#include "maps/geocode.h"

#include <json/json.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <thread>

#include "core/base/general.h"
#include "core/base/settings.h"
#include "platform/forms/backend.h"
#include "platform/net/http.h"
#include "maps/web_service.h"

namespace MduMap {

namespace {

constexpr double kLatMin = 20.4252777778, kLatMax = 45.5577777778;
constexpr double kLonMin = 122.9336111111, kLonMax = 153.9863888889;

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// A whole number text (as the service writes it); false for anything else.
bool toNumber(const std::string& text, double& out) {
    const std::string t = trim(text);
    if (t.empty()) return false;
    char* end = nullptr;
    out = std::strtod(t.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Fifteen significant digits drop binary noise, and the zero test keeps negative zero from
// printing as "-0".
std::string degreesText(double v) {
    if (v == 0) return "0";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// An answer with an empty status means the body could not be understood, which request reports as
// a server error. An empty array is a proper reply without a match and gets its own status.
GeocodeAnswer parseJson(const std::string& body) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = 64;
    Json::Value root;
    std::string errors;
    std::istringstream in(body);
    try {
        // The reader throws on nesting beyond the stack limit, as on other broken input.
        if (!Json::parseFromStream(builder, in, &root, &errors) || !root.isArray()) return {};
    } catch (const std::exception&) {
        return {};
    }
    if (root.empty()) return {"ZERO_RESULTS", "0", "0"};
    const Json::Value& first = root[0];
    // Each level's type is tested before it is indexed, because JsonCpp does not accept member or
    // index access on a value of the wrong type, and the try block above covers the parsing alone.
    if (!first.isObject()) return {};
    const Json::Value& geometry = first["geometry"];
    if (!geometry.isObject()) return {};
    const Json::Value& c = geometry["coordinates"];
    if (!c.isArray() || c.size() < 2 || !c[0].isNumeric() || !c[1].isNumeric()) return {};
    // GeoJSON gives longitude first.
    return {"OK", degreesText(c[1].asDouble()), degreesText(c[0].asDouble())};
}

}  // namespace

// Each coordinate is tested by itself, so one may become 0 while the other stays. NaN fails both
// comparisons and gives 0 as well.
double JapanLatitudeOrZero(double v) { return v >= kLatMin && v <= kLatMax ? v : 0; }
double JapanLongitudeOrZero(double v) { return v >= kLonMin && v <= kLonMax ? v : 0; }

std::string EncodeUriComponent(const std::string& text) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    // Works on unsigned bytes so that the shift below yields an index from 0 to 15; a three-byte
    // UTF-8 character becomes three escapes.
    for (unsigned char c : text) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos;
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

GeocodeSettings GeocodeServiceSettings() {
    GeocodeSettings s;
    s.serviceUrl = trim(KELMAR::ReadKelmarIni("Web", "Geocoder"));
    if (s.serviceUrl.empty()) s.serviceUrl = kDefaultGeocoderUrl;
    return s;
}

GeocodeAnswer ParseGeocodeAnswer(const std::string& body) {
    const std::string t = trim(body);
    if (t.empty()) return {};
    // A "{" body goes to the JSON reader too, where it ends as unreadable because the root must be
    // an array.
    if (t.front() == '[' || t.front() == '{') return parseJson(t);
    if (t == "address error") return {"INVALID_REQUEST", "0", "0"};
    const auto comma = t.find(',');
    double lat = 0, lon = 0;
    // Splitting at the first comma makes a third value fail, since "139.7,5" is no number. The
    // coordinates are handed on as the service wrote them, merely trimmed.
    if (comma == std::string::npos || !toNumber(t.substr(0, comma), lat) || !toNumber(t.substr(comma + 1), lon))
        return {};
    return {"OK", trim(t.substr(0, comma)), trim(t.substr(comma + 1))};
}

Geocoder::Geocoder(GeocodeSettings settings) : settings_(std::move(settings)) {}

// Built from the current members at each use, so hooks and pauses set after construction take
// effect.
WebService Geocoder::service() const {
    WebService w;
    w.connectTimeoutMs = settings_.connectTimeoutMs;
    w.totalTimeoutMs = settings_.totalTimeoutMs;
    w.stopRequested = stopRequested;
    w.pumpEvents = pumpEvents;
    w.pauseUnitMs = pauseUnitMs;
    return w;
}

// Makes one exchange without waiting or repeating. The error branches leave outcome at its default
// and fill status, rawStatus and error; a stop sets the outcome alone.
GeocodeResult Geocoder::request(const std::string& address) {
    GeocodeResult r;
    if (!net::isHttpUrl(settings_.serviceUrl)) {
        r.status = "サーバエラー";
        r.rawStatus = "UNKNOWN_ERROR";
        r.error = "ジオコーディングのアドレスが正しくありません: " + settings_.serviceUrl;
        return r;
    }
    const ServiceReply reply =
        service().fetch(settings_.serviceUrl + EncodeUriComponent(trim(address)), "application/json, text/plain");
    if (reply.stopped) {
        r.outcome = GeocodeOutcome::Stopped;
        return r;
    }
    // Tested before the general failure so that the limit keeps its own status, on which lookup
    // and lookupRow depend.
    if (reply.limited) {
        r.status = r.rawStatus = "OVER_QUERY_LIMIT";
        r.error = reply.error.empty() ? "OVER_QUERY_LIMIT" : reply.error;
        return r;
    }
    if (!reply.answered) {
        // The error text must begin with "HTTP 4", so a client-error status counts as a refused
        // request and other failures as unknown errors.
        const bool refused = reply.error.rfind("HTTP 4", 0) == 0;
        r.rawStatus = refused ? "INVALID_REQUEST" : "UNKNOWN_ERROR";
        r.status = TranslateStatus(r.rawStatus);
        r.error = reply.error;
        return r;
    }
    const GeocodeAnswer a = ParseGeocodeAnswer(reply.text);
    if (a.status.empty()) {
        r.status = "サーバエラー";
        r.rawStatus = "UNKNOWN_ERROR";
        r.error = "ジオコーディングの応答を読めません。";
        return r;
    }
    double lat = 0, lon = 0;
    toNumber(a.latitude, lat);
    toNumber(a.longitude, lon);
    // A position outside the box still counts as Found, with the coordinate in question given as
    // "0".
    r.outcome = a.status == "OK" ? GeocodeOutcome::Found : GeocodeOutcome::NotFound;
    r.rawStatus = a.status;
    r.status = TranslateStatus(a.status);
    r.latitude = degreesText(JapanLatitudeOrZero(lat));
    r.longitude = degreesText(JapanLongitudeOrZero(lon));
    return r;
}

GeocodeResult Geocoder::lookup(const std::string& address) {
    const WebService w = service();
    GeocodeResult r = request(address);
    if (r.status == "OVER_QUERY_LIMIT") {
        // The service asks for a rest before the next request; this address is not asked again.
        if (!w.pace(r.status)) r.outcome = GeocodeOutcome::Stopped;
        return r;
    }
    // Consecutive requests are spaced; a stop during this pause keeps the answer in hand.
    if (r.outcome == GeocodeOutcome::Found) w.pause(pauseUnitMs);
    return r;
}

GeocodeResult Geocoder::lookupRow(const std::string& address) {
    GeocodeResult r;
    // At least one lookup is made even when rateLimitTries is zero or negative. Other results end
    // the loop at once, and when the tries run out the last limited result is returned.
    for (int tries = 0; tries < std::max(1, rateLimitTries); ++tries) {
        r = lookup(address);
        if (r.status != "OVER_QUERY_LIMIT" || r.outcome == GeocodeOutcome::Stopped) break;
    }
    return r;
}

// True means the service gave a usable reply, including one without a match, whose coordinates are
// "0". The outputs are cleared first, so after false both coordinates are empty, while status may
// still tell the reason.
bool GeocodeAddress(const std::string& address, std::string& latitude, std::string& longitude, std::string& status) {
    latitude.clear();
    longitude.clear();
    status.clear();
    if (address.empty()) return false;
    Geocoder geocoder;
    GeocodeResult r = geocoder.lookup(address);
    status = r.status;
    if (r.outcome == GeocodeOutcome::Failed) {
        QvGlobal::ShowFatalError(0, r.error);
        return false;
    }
    // A stop ends quietly, without the message a failure shows.
    if (r.outcome == GeocodeOutcome::Stopped) return false;
    latitude = r.latitude;
    longitude = r.longitude;
    return true;
}

}  // namespace MduMap
