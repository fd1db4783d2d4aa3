/*
 * Runs net::httpGet and net::httpGetAsync against a LocalHttpServer on the loopback address, so
 * nothing outside the machine is needed. A handler shapes each reply by its status, body length,
 * delay or hang-up, and the test then checks the HttpResult. The result keeps two questions apart:
 * answered tells whether a reply came at all, ok() whether it can be used. Limits and the cancel
 * flag travel in HttpOptions, and the timing tests choose a server delay longer than their own
 * time bound, so waiting for the reply would fail them.
 */
#include "platform/net/http.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/net/local_http_server.h"

using testing_support::LocalHttpServer;

namespace {

LocalHttpServer::Reply bodyOf(std::string body, int status = 200) {
    LocalHttpServer::Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

}  // namespace

TEST(HttpGet, ReturnsStatusAndBodyAndAsksForAFreshCopy) {
    LocalHttpServer server([](const std::string& path) { return bodyOf("hello " + path); });
    net::HttpResult r = net::httpGet(server.base() + "VerCheck/a.Ini");
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.status, 200);
    // base() ends in a slash, so the path arrives as "/VerCheck/a.Ini", its letter case unchanged.
    EXPECT_EQ(r.body, "hello /VerCheck/a.Ini");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_NE(server.requests()[0].find("Cache-Control: no-cache"), std::string::npos);
}

TEST(HttpGet, StatusOutside2xxIsAnAnswerButNotOk) {
    // 199 and 300 lie just outside the accepted range 200 to 299; the 299 after the loop is its
    // last good value.
    for (int status : {199, 300, 404, 500}) {
        LocalHttpServer server([status](const std::string&) { return bodyOf("x", status); });
        net::HttpOptions o;
        // With no redirects allowed, the 300 has to come back as the answer itself.
        o.maxRedirects = 0;
        net::HttpResult r = net::httpGet(server.base(), o);
        EXPECT_TRUE(r.answered) << status;
        EXPECT_EQ(r.status, status);
        EXPECT_FALSE(r.ok()) << status;
    }
    LocalHttpServer server([](const std::string&) { return bodyOf("", 299); });
    EXPECT_TRUE(net::httpGet(server.base()).ok());
}

TEST(HttpGet, BodyOverTheCapFails) {
    LocalHttpServer server([](const std::string&) { return bodyOf(std::string(5000, 'a')); });
    net::HttpOptions o;
    // The cap is inclusive: a body of 5000 bytes fails at 4999 and passes at 5000.
    o.maxBodyBytes = 4999;
    net::HttpResult r = net::httpGet(server.base(), o);
    EXPECT_TRUE(r.truncated);
    EXPECT_FALSE(r.ok());
    // The part that fitted is not handed over, so a caller cannot take it for the whole body.
    EXPECT_TRUE(r.body.empty());
    o.maxBodyBytes = 5000;
    r = net::httpGet(server.base(), o);
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.body.size(), 5000u);
}

TEST(HttpGet, SlowServerEndsAtTheOverallTimeout) {
    LocalHttpServer server([](const std::string&) {
        auto r = bodyOf("late");
        r.delayMs = 3000;
        return r;
    });
    net::HttpOptions o;
    o.totalTimeoutMs = 200;
    auto start = std::chrono::steady_clock::now();
    net::HttpResult r = net::httpGet(server.base(), o);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.answered);
    EXPECT_TRUE(r.timedOut);
    // The bound lies between the 200 ms limit and the 3000 ms delay, so a client that sat out the
    // delay would fail here.
    EXPECT_LT(took, std::chrono::milliseconds(2000));
}

TEST(HttpGet, NoServerOrHangUpIsNoAnswer) {
    // The port outlives the server of the inner block, whose destructor closes the listening
    // socket; connecting to it is then refused.
    int port;
    {
        LocalHttpServer gone([](const std::string&) { return bodyOf(""); });
        port = gone.port();
    }
    net::HttpResult r = net::httpGet("http://127.0.0.1:" + std::to_string(port) + "/");
    EXPECT_FALSE(r.answered);
    EXPECT_FALSE(r.error.empty());

    LocalHttpServer rude([](const std::string&) {
        LocalHttpServer::Reply x;
        // Here the connection is accepted and closed without a byte, a different failure from a
        // refused one, yet also no answer.
        x.hangUp = true;
        return x;
    });
    r = net::httpGet(rude.base());
    EXPECT_FALSE(r.answered);
    EXPECT_FALSE(r.ok());
}

TEST(HttpGet, OnlyHttpAddressesAreFetched) {
    // An address without a scheme is refused too, not completed to http.
    for (const char* url : {"", "file:///etc/passwd", "ftp://127.0.0.1/x", "127.0.0.1/x", "gopher://x"}) {
        net::HttpResult r = net::httpGet(url);
        EXPECT_FALSE(r.answered) << url;
        EXPECT_FALSE(r.error.empty()) << url;
    }
    EXPECT_TRUE(net::isHttpUrl("HTTPS://example.org/"));
}

TEST(HttpGet, RedirectsNeverLeaveHttps) {
    struct Case { const char* url; const char* allowed; } cases[] = {
        {"https://update.example.jp/VerCheck/x.ini", "https"},
        {"HTTPS://update.example.jp/", "https"},
        {"http://update.example.jp/", "http,https"},
    };
    for (const auto& c : cases) EXPECT_EQ(net::redirectProtocols(c.url), c.allowed) << c.url;
}

TEST(HttpGet, AsyncRequestCompletesOffTheCallingThread) {
    LocalHttpServer server([](const std::string&) { return bodyOf("async"); });
    auto f = net::httpGetAsync(server.base());
    // get() would block on a request that never ends, so the test stops here if the result is not
    // ready.
    ASSERT_EQ(f.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(f.get().body, "async");
}

TEST(HttpGet, ACancelFlagEndsTheRequestAtOnce) {
    LocalHttpServer server([](const std::string&) {
        auto r = bodyOf("late");
        r.delayMs = 5000;
        return r;
    });
    net::HttpOptions o;
    // The flag is held through a shared pointer, so the test and the running request look at the
    // same atomic.
    o.cancel = std::make_shared<std::atomic<bool>>(false);
    auto start = std::chrono::steady_clock::now();
    auto f = net::httpGetAsync(server.base(), o);
    // Still waiting after 300 ms shows that the request was under way when the flag is set, so the
    // cancel has something to interrupt.
    EXPECT_EQ(f.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    o.cancel->store(true);
    ASSERT_EQ(f.wait_for(std::chrono::seconds(3)), std::future_status::ready);
    net::HttpResult r = f.get();
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.ok());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3000));
    // A flag already set fetches nothing.
    const int before = server.requestCount();
    // The options still carry the flag set above; an unchanged count shows that the server got no
    // request.
    r = net::httpGet(server.base(), o);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(server.requestCount(), before);
}
