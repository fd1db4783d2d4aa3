// HTTP requests on libcurl: a GET with a connect time-out, an overall time-out and a cap on the
// body, for the update check and the web services whose hosts are settings. Only http and https
// URLs are fetched (also across redirects, and an https address only across https redirects);
// nothing goes through a shell. Every request ends:
// the overall time-out bounds it, and httpGetAsync runs it off the calling thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace net {

struct HttpOptions {
    long connectTimeoutMs = 10000;   // connecting to the host
    long totalTimeoutMs = 30000;     // the whole request, reads included
    std::size_t maxBodyBytes = 1000000;  // a longer body fails the request (truncated set)
    std::string userAgent = "Merovin";
    bool noCache = true;             // ask every cache on the way for a fresh copy
    bool directConnection = true;    // no proxy
    long maxRedirects = 3;           // 0: redirects are not followed
    std::vector<std::string> headers;  // extra request lines "Name: value"
    // Set to true from any thread to end the request at once (it fails with `cancelled`).
    std::shared_ptr<std::atomic<bool>> cancel;
};

struct HttpResult {
    bool answered = false;   // a response arrived (any status); false on connect, time-out or protocol errors
    long status = 0;         // HTTP status code, 0 when none arrived
    std::string body;        // the whole body when completed; empty when truncated
    bool truncated = false;  // the body was longer than maxBodyBytes (the request counts as failed)
    bool timedOut = false;
    bool cancelled = false;  // ended through HttpOptions::cancel
    std::string error;       // libcurl's description of what failed, empty on success

    // A complete 2xx response.
    bool ok() const { return answered && !truncated && error.empty() && status >= 200 && status <= 299; }
};

// Fetches url; never throws for network failures (they come back in the result).
// An empty URL or one whose scheme is not http or https fails at once without network access.
HttpResult httpGet(const std::string& url, const HttpOptions& options = {});

// The same on a thread of its own; the future is ready at the latest after the overall time-out.
std::future<HttpResult> httpGetAsync(std::string url, HttpOptions options = {});

// True for "http://..." and "https://..." (letter case of the scheme ignored).
bool isHttpUrl(const std::string& url);

// The schemes a redirect may lead to: an https address is never redirected to plain http (which
// would drop its protection on the way), an http one may go to either.
std::string redirectProtocols(const std::string& url);

}  // namespace net
