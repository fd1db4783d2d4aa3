// Geocoding of the web map (MduMap): an address to latitude and longitude through a web service
// whose address is a setting, with the pacing the map keeps between requests and Japan's
// bounding box.
//
// The service: "Kelmar.ini" of the program folder, section "Web", key "Geocoder", an http(s)
// address to which the URL-encoded address is appended. The default is the address search of
// Japan's Geospatial Information Authority (GSI), which needs no key:
//   https://msearch.gsi.go.jp/address-search/AddressSearch?q=
// Two answer forms are read: a GeoJSON feature array ([{"geometry":{"coordinates":[lon, lat]}}, ...],
// [] when nothing is found), and the plain "latitude,longitude" / "address error" text of the map
// service the earlier map pages used.
//
// Every request has a connect and an overall time limit and runs off the calling thread while the
// caller's window keeps processing its events; a stop check ends a request and every pause at once.
//
//   MduMap::Geocoder geocoder;                 // the configured service
//   geocoder.stopRequested = [&] { return stopped; };
//   MduMap::GeocodeResult r = geocoder.lookup("東京都千代田区丸の内1");
//   if (r.outcome == MduMap::GeocodeOutcome::Failed) ...   // nothing known: write nothing
#pragma once

#include <functional>
#include <string>

#include "maps/web_service.h"

namespace MduMap {

// Japan's bounding box, bounds included: latitude 20.4252777778 to 45.5577777778, longitude
// 122.9336111111 to 153.9863888889. Values outside give 0.
double JapanLatitudeOrZero(double latitude);
double JapanLongitudeOrZero(double longitude);

// Percent-encoding as ECMAScript's encodeURIComponent (UTF-8; A-Z a-z 0-9 - _ . ! ~ * ' ( ) kept).
std::string EncodeUriComponent(const std::string& text);

struct GeocodeSettings {
    std::string serviceUrl;          // the address is appended, URL-encoded
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 20000;
};
inline constexpr const char* kDefaultGeocoderUrl = "https://msearch.gsi.go.jp/address-search/AddressSearch?q=";
// The configured service ("Kelmar.ini" [Web] Geocoder), the default when none is set.
GeocodeSettings GeocodeServiceSettings();

// What an answer body says: status "OK" with the two texts, "ZERO_RESULTS" (nothing found),
// "INVALID_REQUEST" ("address error"), or empty when the body is no answer of the service.
struct GeocodeAnswer {
    std::string status;
    std::string latitude;
    std::string longitude;
};
GeocodeAnswer ParseGeocodeAnswer(const std::string& body);

enum class GeocodeOutcome {
    Found,     // a position (0 and 0 when it lies outside Japan)
    NotFound,  // the service answered that it knows no such address: 0 and 0
    Failed,    // no usable answer (no connection, time-out, refusal, a broken answer, still limited)
    Stopped,   // the caller's stop check ended it
};

struct GeocodeResult {
    GeocodeOutcome outcome = GeocodeOutcome::Failed;
    std::string latitude;   // decimal degrees as text, "0" outside Japan; empty unless Found / NotFound
    std::string longitude;
    // "OK", "ZERO_RESULTS", "OVER_QUERY_LIMIT", or the Japanese texts of a refusal:
    // "リクエストエラー" (a request the service rejects), "サーバエラー" (anything else).
    std::string status;
    std::string error;      // what failed, for the user
    // The service's own word: "OK", "ZERO_RESULTS", "INVALID_REQUEST", "OVER_QUERY_LIMIT", or
    // "UNKNOWN_ERROR" for a request that gave no answer of the service.
    std::string rawStatus;
};

class Geocoder {
public:
    explicit Geocoder(GeocodeSettings settings = GeocodeServiceSettings());

    // One address. Pacing after the answer: "OK" waits 100 ms; "OVER_QUERY_LIMIT" (HTTP 429 or 503)
    // waits 31 x 200 ms and fails without asking again (the next address is asked as usual).
    GeocodeResult lookup(const std::string& address);
    // One row of a map list: after each rate-limit rest the same address is asked again, up to
    // rateLimitTries requests in all; a row the service still refuses then waits for the next draw.
    GeocodeResult lookupRow(const std::string& address);
    int rateLimitTries = 5;

    // True ends the request or pause in progress (the run's stop button).
    std::function<bool()> stopRequested;
    // Lets the caller's windows run while waiting; by default the forms' DoEvents.
    std::function<void()> pumpEvents;
    // The pause between requests in milliseconds; tests shorten it (the 100 ms after "OK" and each
    // of the 31 rounds of a rate limit are multiples of this unit of 100 ms).
    int pauseUnitMs = 100;

    const GeocodeSettings& settings() const { return settings_; }

    // One request without pacing or retry (the map's own callers pace it themselves).
    GeocodeResult request(const std::string& address);

private:
    WebService service() const;
    GeocodeSettings settings_;
};

// The map's geocoding: empty outputs and False for an empty address; otherwise True with latitude
// and longitude in decimal degrees ("0" each outside Japan's box, so "0" also when nothing was
// found). A request that fails shows the fatal-error box and returns False with empty outputs.
bool GeocodeAddress(const std::string& address, std::string& latitude, std::string& longitude, std::string& status);

}  // namespace MduMap
