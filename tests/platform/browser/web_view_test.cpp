// The web page control without a window: script calls as JSON, the page's answers read and
// cleared, the time limits of calls, and the host's reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "platform/browser/web_view.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "platform/shell/replacement.h"
#include "support/replace_faults.h"
#include "support/temp_dir.h"

using browser::ScriptArg;
using browser::WebView;

namespace {

class MapForm : public forms::Form {
public:
    WebView WebKokudo{*this, "WebKokudo"};
    MapForm() : forms::Form("FrmMapTest") {}
};

// A host that answers on the rounds of its waits, as a page answers between events.
class FakeHost : public browser::WebViewHost {
public:
    explicit FakeHost(WebView& v) : v_(v) {}
    bool answerCalls = true;
    std::string lastScript;
    std::deque<std::function<void()>> later;  // delivered one per round of a wait
    void load(const std::string& file) override {
        later.push_back([this, file] { v_.loadFinished(file, true); });
    }
    void runScript(const std::string& script, std::function<void(const ScriptOutcome&)> done) override {
        lastScript = script;
        if (!answerCalls) return;
        // The function wrote one answer; its result overtakes it on the way.
        later.push_back([done] {
            ScriptOutcome o;
            o.delivered = o.ok = true;
            o.value = "16";
            o.answers = 1;
            done(o);
        });
        later.push_back([this] { v_.pageAnswer(1, "boxZoom", "16"); });
    }
    bool waitUntil(const std::function<bool()>& ready, int timeoutMs) override {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!ready()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            if (!later.empty()) {
                auto f = later.front();
                later.pop_front();
                f();
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        return true;
    }
    std::optional<std::string> picture(int, int, bool, const std::string&, std::string& error) override { return std::nullopt; }
    // Writes the document by its name as the engine does, whole or cut off as it fails.
    std::function<bool(const std::string& path)> pdf;
    bool printToPdf(const std::string& path, std::string& error) override { return pdf && pdf(path); }

private:
    WebView& v_;
};

}  // namespace

TEST(WebViewScript, ArgumentsTravelAsJsonValues) {
    struct Case {
        ScriptArg arg;
        std::string json;
    };
    const Case cases[] = {
        {std::string("対象地"), "\"対象地\""},
        {std::string("O'Brien"), "\"O'Brien\""},
        {std::string("a\"b\\c"), "\"a\\\"b\\\\c\""},
        {std::string("1\r\n2\t"), "\"1\\r\\n2\\t\""},
        {std::string("</script><b>"), "\"\\u003c/script>\\u003cb>\""},
        {std::string("x\u2028y\u2029"), "\"x\\u2028y\\u2029\""},
        {std::string("\x01"), "\"\\u0001\""},
        {std::int64_t{-32768}, "-32768"},
        {35.5, "35.5"},
        {0.1, "0.1"},
        {139.767125, "139.767125"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {true, "true"},
    };
    for (const Case& c : cases) EXPECT_EQ(browser::argumentsJson({c.arg}), "[" + c.json + "]") << c.json;
    EXPECT_EQ(browser::argumentsJson({}), "[]");
    EXPECT_EQ(browser::argumentsJson({std::string("a"), std::int64_t{1}}), "[\"a\",1]");

    // Only plain names become a call; the name travels as a JSON text too.
    for (const std::string bad : {"", "1abc", "a.b", "alert(1)", "x y", "a'b"})
        EXPECT_EQ(browser::callScript(bad, "[]"), "") << bad;
    const std::string script = browser::callScript("setZoom", "[16]");
    EXPECT_NE(script.find("b.run(\"setZoom\",[16])"), std::string::npos) << script;
}

TEST(WebViewHeadless, RecordsCallsAndTakesTheAnswersTestsPost) {
    forms::HeadlessUi ui;
    testing_support::TempDir dir;
    testing_support::writeFile(dir.path() / "index.html", "<html></html>");
    auto& f = ui.load<MapForm>();
    auto& v = f.WebKokudo;
    std::vector<std::string> completed;
    v.onDocumentComplete = [&](const std::string& file) { completed.push_back(file); };

    v.navigate(dir.file("index.html"));
    const browser::CallResult early = v.call("initLayer");
    EXPECT_FALSE(early.ok);
    EXPECT_NE(early.error.find("読み込まれていません"), std::string::npos);
    v.completeLoad();
    EXPECT_EQ(completed, std::vector<std::string>{dir.file("index.html")});

    v.headlessPage = [&](const browser::ScriptCall& c) {
        if (c.function == "getMapScale") v.postAnswer("boxZoom", "15");
        return browser::CallResult{true, "null", {}};
    };
    ASSERT_TRUE(v.call("loadLayer", {std::string("./Xml/_取引事例.xml"), std::string("取引事例"), std::int64_t{1}}).ok);
    ASSERT_TRUE(v.call("getMapScale").ok);
    ASSERT_GE(v.calls().size(), 2u);
    EXPECT_EQ(v.calls()[v.calls().size() - 2].argsJson, "[\"./Xml/_取引事例.xml\",\"取引事例\",1]");
    EXPECT_EQ(v.takeField("boxZoom"), "15");
    EXPECT_EQ(v.field("boxZoom"), "");

    // A marker dragged: the three fields, the item checked, then the document's mouse-up.
    std::string seen;
    v.onDocumentMouseUp = [&] {
        if (v.takeEvent("MOVE_MARKER")) seen = v.takeField("boxID") + "@" + v.takeField("boxLat") + "," + v.takeField("boxLon");
    };
    v.postMarkerEvent("MOVE_MARKER", "東京 12-3", "35.6812", "139.7671");
    EXPECT_EQ(seen, "東京 12-3@35.6812,139.7671");
    EXPECT_FALSE(v.eventChecked("MOVE_MARKER"));
    EXPECT_EQ(v.field("boxLat"), "");
    // Names the page has no business writing are not kept.
    v.postAnswer("innerHTML", "x");
    v.pageEvent(9, "DELETE_ALL");
    EXPECT_EQ(v.field("innerHTML"), "");
    EXPECT_FALSE(v.eventChecked("DELETE_ALL"));

    // Pictures and print need the page on screen.
    EXPECT_FALSE(v.capture(dir.file("Tmp_位置図.bmp"), 320, 240));
    EXPECT_FALSE(v.lastError().empty());
    EXPECT_FALSE(v.printToPdf(dir.file("map.pdf")));
}

TEST(WebViewHost, ACallThePageNeverAnswersEndsAtItsTimeLimit) {
    forms::HeadlessUi ui;
    testing_support::TempDir dir;
    auto& f = ui.load<MapForm>();
    auto& v = f.WebKokudo;
    FakeHost host(v);
    host.answerCalls = false;
    v.attachHost(&host);
    v.navigate(dir.file("index.html"));
    ASSERT_TRUE(v.waitForLoad(1000));
    v.callTimeoutMs = 200;
    const auto start = std::chrono::steady_clock::now();
    const browser::CallResult r = v.call("getMapScale");
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("応答しません"), std::string::npos);
    EXPECT_GE(took.count(), 200);
    EXPECT_LT(took.count(), 2000);
    v.detachHost(&host);
}

TEST(WebViewHost, AnswersThatArriveAfterTheResultAreWaitedFor) {
    forms::HeadlessUi ui;
    testing_support::TempDir dir;
    auto& f = ui.load<MapForm>();
    auto& v = f.WebKokudo;
    FakeHost host(v);
    v.attachHost(&host);
    v.navigate(dir.file("index.html"));
    ASSERT_TRUE(v.waitForLoad(1000));
    const browser::CallResult r = v.call("getMapScale");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.value, "16");
    EXPECT_EQ(v.field("boxZoom"), "16");  // there at once, though it came after the result
    EXPECT_NE(host.lastScript.find("\"getMapScale\",[]"), std::string::npos);
    v.detachHost(&host);
}

TEST(WebViewHost, OnlyTheLoadingOfTheLastPageAskedForCounts) {
    forms::HeadlessUi ui;
    auto& f = ui.load<MapForm>();
    auto& v = f.WebKokudo;
    FakeHost host(v);
    v.attachHost(&host);
    std::vector<std::string> completed;
    v.onDocumentComplete = [&](const std::string& file) { completed.push_back(file); };
    v.navigate("/maps/index.html");
    v.navigate("/maps/index_capture.html");
    v.loadFinished("/maps/index.html", true);  // the page replaced meanwhile
    EXPECT_FALSE(v.isLoaded());
    v.loadFinished("/maps/index_capture.html", false);
    EXPECT_FALSE(v.isLoaded());
    EXPECT_EQ(completed, std::vector<std::string>{""});
    EXPECT_FALSE(v.call("initLayer").ok);
    v.detachHost(&host);
}

// The map's PDF over an earlier one of the name the user chose: the engine writes the document by
// its name as it goes, so it writes into a work file, and the earlier PDF stays whole until the new
// one stands: when the print fails halfway, and refused at any step of the replacement (the next
// start finishing or undoing it), with no work file left either way.
TEST(WebViewPdf, AnEarlierPdfStaysUntilTheNewOneStandsWhole) {
    forms::HeadlessUi ui;
    testing_support::TempDir dir;
    testing_support::writeFile(dir.path() / "index.html", "<html></html>");
    auto& f = ui.load<MapForm>();
    auto& v = f.WebKokudo;
    FakeHost host(v);
    v.attachHost(&host);
    v.navigate(dir.file("index.html"));
    ASSERT_TRUE(v.waitForLoad(1000));
    const std::string target = dir.file("地図.pdf");
    const std::string before = "%PDF-1.4 きのうの地図", after = "%PDF-1.4 きょうの地図 %%EOF";
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> alone = {"index.html", "地図.pdf"};

    testing_support::writeFile(target, before);
    host.pdf = [](const std::string& path) {
        testing_support::writeFile(path, "%PDF-1.4 きょう");
        return false;
    };
    EXPECT_FALSE(v.printToPdf(target));
    EXPECT_EQ(testing_support::readFile(target), before);
    EXPECT_EQ(names(), alone);

    host.pdf = [&](const std::string& path) {
        testing_support::writeFile(path, after);
        return true;
    };
    const auto runs = testing_support::RefuseEachStep(
        [&] { testing_support::writeFile(target, before); }, [&] {
            if (!v.printToPdf(target)) EXPECT_FALSE(v.lastError().empty());
            shell::recoverNotedReplacements();
        },
        [&] { return testing_support::readFile(target); }, before, after);
    EXPECT_GE(runs.steps, 2);
    EXPECT_TRUE(runs.otherwise.empty()) << ::testing::PrintToString(runs.otherwise);
    EXPECT_EQ(names(), alone);

    testing_support::writeFile(target, before);
    EXPECT_TRUE(v.printToPdf(target)) << v.lastError();
    EXPECT_EQ(testing_support::readFile(target), after);
    EXPECT_EQ(names(), alone);
    v.detachHost(&host);
}
