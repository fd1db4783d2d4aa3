/*
 * Runs one blocking HTTP GET through a libcurl easy handle and turns the outcome into a plain
 * result. The URL's scheme is checked first, then the handle is set up and the transfer runs.
 * During it libcurl calls back to append body bytes up to the cap and to poll the cancel flag. The
 * return code is then sorted into time-out, oversize, cancel or other failure, and any failure
 * drops the partial body. The asynchronous form runs the same function on another thread.
 */
#include "platform/net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace net {

namespace {

// httpGet may run on several threads at once, so call_once makes late comers wait until libcurl's
// global setup is complete.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
    std::string* body;
    std::size_t cap;
    bool truncated = false;
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    // A body of exactly cap bytes passes. With a cap of 1000 and 900 held, a chunk of 100 is kept,
    // while one of 101 is refused whole.
    if (sink->body->size() + n > sink->cap) {
        sink->truncated = true;
        return 0;  // aborts the transfer
    }
    sink->body->append(data, n);
    return n;
}

// A non-zero return makes curl_easy_perform end with CURLE_ABORTED_BY_CALLBACK, which httpGet
// reports as cancelled.
int checkCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* flag = static_cast<const std::atomic<bool>*>(user);
    return flag->load() ? 1 : 0;
}

}  // namespace

std::string redirectProtocols(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head == "https://" ? "https" : "http,https";
}

bool isHttpUrl(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

HttpResult httpGet(const std::string& url, const HttpOptions& options) {
    HttpResult result;
    if (!isHttpUrl(url)) {
        result.error = url.empty() ? "no address" : "not an http address";
        return result;
    }
    globalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "curl_easy_init failed";
        return result;
    }
    Sink sink{&result.body, options.maxBodyBytes};
    char errbuf[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    if (options.noCache) {
        headers = curl_slist_append(headers, "Cache-Control: no-cache");
        headers = curl_slist_append(headers, "Pragma: no-cache");
    }
    for (const auto& h : options.headers) headers = curl_slist_append(headers, h.c_str());

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, redirectProtocols(url).c_str());
    // libcurl takes a negative redirect limit as unlimited, but following is already off for zero
    // and below.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, options.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs without signals: safe on any thread
    curl_easy_setopt(curl, CURLOPT_USERAGENT, options.userAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (options.directConnection) curl_easy_setopt(curl, CURLOPT_PROXY, "");
    if (options.cancel) {
        // A flag set beforehand ends the request here, before any network access.
        if (options.cancel->load()) {
            result.cancelled = true;
            result.error = "cancelled";
            if (headers) curl_slist_free_all(headers);
            curl_easy_cleanup(curl);
            return result;
        }
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkCancel);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, options.cancel.get());
        // libcurl calls the progress function only when NOPROGRESS is 0.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }

    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    result.status = status;
    result.answered = status != 0;
    result.truncated = sink.truncated;
    // A 404 still counts as CURLE_OK here: its body is kept, error stays empty, and ok() rejects
    // it by status.
    if (rc != CURLE_OK) {
        result.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
        result.timedOut = rc == CURLE_OPERATION_TIMEDOUT;
        if (sink.truncated) result.error = "body larger than " + std::to_string(options.maxBodyBytes) + " bytes";
        if (rc == CURLE_ABORTED_BY_CALLBACK) {
            result.cancelled = true;
            result.error = "cancelled";
        }
        result.body.clear();
    }
    if (headers) curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

std::future<HttpResult> httpGetAsync(std::string url, HttpOptions options) {
    // The future's destructor waits for the request to end, so dropping it blocks. The copied
    // options share the cancel flag with the caller.
    return std::async(std::launch::async,
                      [url = std::move(url), options = std::move(options)] { return httpGet(url, options); });
}

}  // namespace net
