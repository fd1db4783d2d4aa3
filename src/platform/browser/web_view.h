// An embedded web page as a control of a form: the map windows show their local page in it, run
// the page's script functions and read the page's answers.
//
// Commands go to the page as one script call each: the function name and its arguments, the
// arguments written as JSON, so no text of a record is ever spliced into script. The call returns
// when the page has run the function (or after a time limit), with the function's result or the
// script error the page raised.
//
// Answers come back over a channel as named values: `boxID`, `boxLat`, `boxLon`, `boxsts`,
// `boxZoom`, and the two check items of `select_evt` ("SELECT_MARKER", "MOVE_MARKER"). The page
// writes them; the host reads them and clears them after use (`takeField`, `takeEvent`). Every
// answer the page wrote while running a function has arrived when `call` returns. The page's
// click and mouse-up on its document arrive as `onDocumentClick` and `onDocumentMouseUp`.
//
// Without a window (the headless backend, a form not shown yet) the control is its own model:
// `navigate` keeps the page asked for, `completeLoad` finishes its loading, calls are recorded
// and answered by `headlessPage` when a test sets one, and tests post answers and marker events.
// On screen the Qt widget (platform/browser/qt) attaches itself as the host and does the work.
//
//   browser::WebView WebKokudo{*this, "WebKokudo"};
//   WebKokudo.onDocumentComplete = [this](const std::string& file) { ... };
//   WebKokudo.navigate(mapFolder + "/index.html");
//   if (!WebKokudo.call("setZoom", {16}).ok) ...
//   WebKokudo.onDocumentMouseUp = [this] { if (WebKokudo.takeEvent("MOVE_MARKER")) ... };
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/forms/control.h"

namespace browser {

// One argument of a script call: a text, a whole number, a number with decimals, or a flag.
using ScriptArg = std::variant<std::string, std::int64_t, double, bool>;

// A call as it is sent: the function, its arguments, and the script text that runs it.
struct ScriptCall {
    std::string function;
    std::vector<ScriptArg> args;
    std::string argsJson;  // the arguments as one JSON array
};

struct CallResult {
    bool ok = false;
    std::string value;  // the function's result as JSON ("null" when it returned nothing)
    std::string error;  // why it failed: no page, a script error, no answer in time
};

// The tile service the map page draws its background from.
struct TileSource {
    std::string urlTemplate;   // "https://host/path/{z}/{x}/{y}.png"; empty: no background
    std::string attribution;   // text shown on the map (plain text)
    int maxZoom = 18;
};

// What a host must do for the control: the Qt widget on screen, or a test's stand-in.
class WebViewHost {
public:
    virtual ~WebViewHost() = default;
    // Starts loading a local page file; the host reports the end through WebView::loadFinished.
    virtual void load(const std::string& file) = 0;
    // Runs script text in the page; `done` gets its outcome later (never from inside runScript).
    struct ScriptOutcome {
        bool delivered = false;  // the page ran the text and gave a result back
        bool ok = false;         // the function ran without a script error
        std::string value;       // JSON
        std::string error;
        std::int64_t answers = 0;  // how many answers the page had written when the function ended
    };
    virtual void runScript(const std::string& script, std::function<void(const ScriptOutcome&)> done) = 0;
    // Lets events run until `ready` answers true or the time is up; true when ready.
    virtual bool waitUntil(const std::function<bool()>& ready, int timeoutMs) = 0;
    // Draws the page into a picture of exactly width x height pixels (the page laid out at that size
    // for the picture), grey when asked: its bytes in `format` ("BMP", "PNG" or "JPG"). The file is
    // written by WebView::capture, where it is said where it goes.
    virtual std::optional<std::string> picture(int width, int height, bool grey, const std::string& format,
                                               std::string& error) = 0;
    // Prints the page into a PDF file.
    virtual bool printToPdf(const std::string& path, std::string& error) = 0;
    // Lets events run until the page has drawn what it now holds (tiles that are loading included)
    // and the frame is on screen; true when it was within the limit. Without a screen, at once.
    virtual bool waitForPaint(int timeoutMs) { return timeoutMs >= 0; }
    // When the view on screen first drew a frame of the page at or after `wallMs` (milliseconds
    // since the epoch, as the page's Date.now() counts), in microseconds since the epoch; -1 while
    // it has drawn none since (always without a screen).
    virtual std::int64_t viewFrameSince(std::int64_t wallMs) { return wallMs < 0 ? 0 : -1; }
    // The control is being destroyed: the host must not call it any more.
    virtual void controlGone() {}
};

class WebView : public forms::Control {
public:
    WebView(forms::Form& form, std::string name, int index = -1);
    ~WebView() override;
    const char* typeName() const override { return "WebBrowser"; }

    // ---- the page
    // Loads a local page file. Its folder is what the page may read; nothing else on the disk.
    void navigate(const std::string& file);
    const std::string& requestedFile() const { return requested_; }
    // The page file whose loading completed ("" while none has).
    const std::string& loadedFile() const { return loaded_; }
    bool isLoaded() const { return !loaded_.empty(); }
    // The page's background tiles; read by the page when it loads.
    void setTileSource(TileSource source) { tiles_ = std::move(source); }
    const TileSource& tileSource() const { return tiles_; }
    // The page completed loading (the file), or failed to (empty text).
    std::function<void(const std::string& file)> onDocumentComplete;
    // Lets events run until the requested page has loaded; false when it did not within the limit.
    bool waitForLoad(int timeoutMs = 15000);

    // ---- commands
    // Runs a page function; ok when it ran without error within the time limit.
    CallResult call(const std::string& function, std::vector<ScriptArg> args = {});
    // The longest wait for a page function (milliseconds).
    int callTimeoutMs = 10000;
    // Calls sent, oldest first (the last 4096).
    const std::deque<ScriptCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    // ---- answers (the page's fields)
    // The value the page wrote last, "" when none; unknown names read "".
    std::string field(const std::string& name) const;
    void clearField(const std::string& name);
    // Reads and clears.
    std::string takeField(const std::string& name);
    // The check items of select_evt: checked by the page, read and unchecked by the host.
    bool eventChecked(const std::string& item) const;
    bool takeEvent(const std::string& item);
    // The page's document events, after the marker answers they follow.
    std::function<void()> onDocumentClick;
    std::function<void()> onDocumentMouseUp;
    // Lets events run until `ready` or the time limit; true when ready. Headless: asks once.
    bool waitUntil(const std::function<bool()>& ready, int timeoutMs);

    // ---- pictures and print
    bool capture(const std::string& path, int width, int height, bool grey = false);
    // Lets events run until what the page holds now is drawn on screen; false when not in time.
    bool waitForPaint(int timeoutMs = 8000);
    // The host's viewFrameSince (-1 without a host).
    std::int64_t viewFrameSince(std::int64_t wallMs) const { return host_ ? host_->viewFrameSince(wallMs) : -1; }
    bool printToPdf(const std::string& path);
    // Prints the page on a print queue ("" = the default queue) through a PDF; false with lastError.
    bool printPage(const std::string& title, const std::string& queue = {});
    const std::string& lastError() const { return error_; }

    // ---- the host's side
    void attachHost(WebViewHost* host);
    void detachHost(WebViewHost* host);
    WebViewHost* host() const { return host_; }
    // The host's page finished loading the file (ok) or failed.
    void loadFinished(const std::string& file, bool ok);
    // What came over the channel, numbered by the page in the order it wrote it.
    void pageAnswer(std::int64_t serial, const std::string& name, const std::string& value);
    void pageEvent(std::int64_t serial, const std::string& item);
    void pageDocumentEvent(std::int64_t serial, const std::string& kind);  // "click" or "mouseup"

    // ---- tests without a window
    // Finishes the loading of the requested page (the file must exist); fires onDocumentComplete.
    void completeLoad();
    // Stands in for the page: answers each call (it may post answers first). Unset: every call ok.
    std::function<CallResult(const ScriptCall&)> headlessPage;
    // What the page would write: a field, a marker event (the item checked, then the document event
    // the page sends after it: click for "SELECT_MARKER", mouse-up for "MOVE_MARKER").
    void postAnswer(const std::string& name, const std::string& value);
    void postMarkerEvent(const std::string& item, const std::string& id, const std::string& lat,
                         const std::string& lon);

    // The names of the fields and items the page may write.
    static bool isFieldName(const std::string& name);
    static bool isEventItem(const std::string& item);

private:
    void record(const ScriptCall& call);
    std::string requested_;
    std::string loaded_;
    TileSource tiles_;
    WebViewHost* host_ = nullptr;
    std::deque<ScriptCall> calls_;
    std::map<std::string, std::string> fields_;
    std::map<std::string, bool> events_;
    std::int64_t received_ = 0;  // answers that have arrived
    std::string error_;
};

// The JSON text of the arguments (a JSON array), and the script that runs `function` with them
// through the page's bridge. The function name must be a plain script name (letters, digits, "_",
// "$", not starting with a digit); any other name gives an empty script.
std::string argumentsJson(const std::vector<ScriptArg>& args);
std::string jsonString(const std::string& text);
std::string callScript(const std::string& function, const std::string& argsJson);
bool isScriptName(const std::string& name);

}  // namespace browser
