#include "maps/web_service.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/forms/backend.h"
#include "platform/net/http.h"
#include "platform/text/whole_number.h"

namespace MduMap {

namespace {

std::string lowerPage(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string trimPageText(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n\f\v");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n\f\v") - b + 1);
}

void appendUtf8(std::string& out, unsigned long cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// "&amp;" and its kin, "&#12;" and "&#x1F;"; anything else stays as written.
std::string decodeReferences(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        const auto semi = s.find(';', i);
        if (semi == std::string::npos || semi - i > 10) {
            out += '&';
            continue;
        }
        const std::string name = s.substr(i + 1, semi - i - 1);
        std::string decoded;
        if (!name.empty() && name[0] == '#') {
            const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
            const std::string digits = name.substr(hex ? 2 : 1);
            if (!digits.empty() && std::all_of(digits.begin(), digits.end(), [&](unsigned char c) {
                    return hex ? std::isxdigit(c) != 0 : std::isdigit(c) != 0;
                }))
                appendUtf8(decoded, text::leadingWholeNumber<unsigned long>(digits, 0, 0x10FFFF, hex ? 16 : 10).value_or(0xFFFD));
        } else if (name == "amp") {
            decoded = "&";
        } else if (name == "lt") {
            decoded = "<";
        } else if (name == "gt") {
            decoded = ">";
        } else if (name == "quot") {
            decoded = "\"";
        } else if (name == "apos") {
            decoded = "'";
        } else if (name == "nbsp") {
            decoded = " ";
        }
        if (decoded.empty()) {
            out += '&';
            continue;
        }
        out += decoded;
        i = semi;
    }
    return out;
}

}  // namespace

std::string ReplyText(const std::string& body) {
    const std::string plain = trimPageText(body);
    // Markup starts a page; an answer in plain text or JSON is read as it stands.
    if (plain.empty() || plain.front() != '<') return plain;
    const std::string low = lowerPage(body);
    // Only the body of a page shows; without a body element the whole text is read.
    std::size_t from = 0, to = body.size();
    if (auto b = low.find("<body"); b != std::string::npos) {
        if (auto close = low.find('>', b); close != std::string::npos) from = close + 1;
        if (auto e = low.find("</body", from); e != std::string::npos) to = e;
    }
    std::string out;
    for (std::size_t i = from; i < to;) {
        if (body[i] != '<') {
            out += body[i++];
            continue;
        }
        const auto close = low.find('>', i);
        if (close == std::string::npos || close >= to) break;
        std::string tag = low.substr(i + 1, close - i - 1);
        const auto nameEnd = tag.find_first_of(" \t\r\n/>");
        const std::string name = tag.substr(0, nameEnd);
        i = close + 1;
        if (name == "script" || name == "style" || name == "head" || name == "title") {
            // Their content is no text of the page.
            const auto end = low.find("</" + name, i);
            i = end == std::string::npos ? to : low.find('>', end) + 1;
            if (i == 0 || i > to) i = to;
        } else if (name == "br" || name == "p" || name == "div" || name == "tr" || name == "li") {
            out += '\n';
        }
    }
    return trimPageText(decodeReferences(out));
}

std::string TranslateStatus(const std::string& status) {
    if (status == "OK" || status == "ZERO_RESULTS" || status == "OVER_QUERY_LIMIT") return status;
    if (status == "REQUEST_DENIED") return "ジオコーダの利用が許可されていない";
    if (status == "INVALID_REQUEST") return "リクエストエラー";
    return "サーバエラー";
}

void WebService::pump() const {
    if (pumpEvents) pumpEvents();
    else forms::DoEvents();
}

bool WebService::pause(int ms) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
        pump();
        if (stopped()) return false;
        // The last slice sleeps only what is left: a pause of 100 ms between requests stays 100 ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() > 0) std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(20)));
    }
    return !stopped();
}

bool WebService::pace(const std::string& status) const {
    if (status == "OK") return pause(pauseUnitMs);
    if (status == "ZERO_RESULTS") return !stopped();
    if (status == "OVER_QUERY_LIMIT") {
        // The service asks for a rest: 31 rounds of 200 ms, the windows kept alive between them.
        for (int i = 0; i < 31; ++i)
            if (!pause(2 * pauseUnitMs)) return false;
        return true;
    }
    pump();
    return !stopped();
}

ServiceReply WebService::fetch(const std::string& url, const std::string& accept) const {
    ServiceReply r;
    if (!net::isHttpUrl(url)) {
        r.error = url.empty() ? "接続先のアドレスが設定されていません。" : "接続先のアドレスが正しくありません: " + url;
        return r;
    }
    net::HttpOptions o;
    o.connectTimeoutMs = connectTimeoutMs;
    o.totalTimeoutMs = totalTimeoutMs;
    o.maxBodyBytes = 1 << 20;
    o.cancel = std::make_shared<std::atomic<bool>>(false);
    if (!accept.empty()) o.headers.push_back("Accept: " + accept);
    auto future = net::httpGetAsync(url, o);
    // The overall time-out bounds the request; the stop check may end it sooner.
    while (future.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        pump();
        if (stopped()) o.cancel->store(true);
    }
    const net::HttpResult http = future.get();
    if (http.cancelled) {
        r.stopped = true;
        r.error = "中止しました。";
        return r;
    }
    if (http.answered && (http.status == 429 || http.status == 503)) {
        r.limited = true;
        r.error = "HTTP " + std::to_string(http.status);
        return r;
    }
    if (!http.ok()) {
        r.error = http.timedOut ? "応答がありません（" + std::to_string(totalTimeoutMs / 1000) + "秒）。"
                  : http.answered && http.error.empty() ? "HTTP " + std::to_string(http.status)
                                                        : http.error;
        return r;
    }
    r.answered = true;
    r.text = ReplyText(http.body);
    r.limited = r.text == "OVER_QUERY_LIMIT";
    return r;
}

}  // namespace MduMap
