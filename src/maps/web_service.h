// The web services of the map (geocoding, route distance, landmark and bus-stop searches): one
// request at a time with time limits, read as the text of the reply page, the status words they
// answer with, and the pacing between requests. Shared by MduMap::Geocoder and the location
// services (location_services.h).
//
// A request runs off the calling thread; while it runs the caller's windows keep processing events
// and a stop check ends it at once. A reply that is HTML is read as the text a browser shows (tags
// left out, character references decoded), so a service that wraps its answer in a page still
// gives the answer.
#pragma once

#include <functional>
#include <string>

namespace MduMap {

// The text of a reply body: the page's visible text for HTML (head, scripts and styles left out,
// tags removed, character references decoded, blanks at both ends trimmed), else the body trimmed.
std::string ReplyText(const std::string& body);

// The statuses the map passes on: "OK", "ZERO_RESULTS", "OVER_QUERY_LIMIT" unchanged;
// "REQUEST_DENIED" -> "ジオコーダの利用が許可されていない", "INVALID_REQUEST" -> "リクエストエラー",
// anything else -> "サーバエラー".
std::string TranslateStatus(const std::string& status);

struct ServiceReply {
    bool answered = false;  // a reply page came (its text is in `text`)
    bool stopped = false;   // the caller's stop check ended the request
    bool limited = false;   // the service asked for a rest (HTTP 429 or 503, or the text "OVER_QUERY_LIMIT")
    std::string text;       // ReplyText of the body
    std::string error;      // what failed, for the user ("" when answered)
};

class WebService {
public:
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 20000;
    // True ends the request or pause in progress (the run's stop button).
    std::function<bool()> stopRequested;
    // Lets the caller's windows run while waiting; by default the forms' DoEvents.
    std::function<void()> pumpEvents;
    // The unit of the pauses in milliseconds (100 ms; tests shorten it).
    int pauseUnitMs = 100;

    // One GET of `url` (http or https only).
    ServiceReply fetch(const std::string& url, const std::string& accept = "text/plain, text/html") const;

    // The pause after a request by its status: "OK" 100 ms; "OVER_QUERY_LIMIT" 31 rounds of 200 ms
    // with the events processed; "ZERO_RESULTS" none; any other status the events processed once.
    // False when the stop check ended it.
    bool pace(const std::string& status) const;
    // A pause of `ms` in slices that process events and check the stop; false when stopped.
    bool pause(int ms) const;
    bool stopped() const { return stopRequested && stopRequested(); }

private:
    void pump() const;
};

}  // namespace MduMap
