/*
 * Runs the named functions of a web page for a form and keeps what the page sends back, until the
 * form's code reads it. A page has to be asked for and reported as loaded before a call reaches
 * it; asking for another page drops the fields and events of the last one. Each call is turned
 * into script text, handed to the attached host, and waited for while events run, so handlers may
 * change the control's state during the wait. Messages of the page come in separately with serial
 * numbers, and the highest number seen tells a call when its answers are in. With no host attached
 * the same state is driven by the test methods instead. Pictures and PDF files need a host with a
 * loaded page and leave their reason for failing in error_.
 */
#include "platform/browser/web_view.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

#include <stdlib.h>
#include <unistd.h>

#include "platform/report/print_queue.h"
#include "platform/shell/files.h"
#include "platform/shell/replacement.h"
#include "platform/shell/safe_file.h"

namespace browser {

namespace {

// The limit counts refused calls too, since a call is recorded before it is checked.
constexpr std::size_t kKeptCalls = 4096;
// Answers the page wrote during a function are sent just before its result; they need no longer.
constexpr int kAnswerLagMs = 2000;

// Names outside these two lists are dropped when the page sends them, so a new field or item has
// to be added here before it can be read.
const char* const kFields[] = {"boxID", "boxLat", "boxLon", "boxsts", "boxZoom"};
const char* const kItems[] = {"SELECT_MARKER", "MOVE_MARKER"};

// The value is "null" rather than empty, so it is valid JSON even for a caller that does not look
// at ok first.
CallResult failed(std::string why) { return {false, "null", std::move(why)}; }

// Without a precision, to_chars writes the shortest text that reads back as the same double, with
// a point in any locale: 35.5 gives "35.5". JSON has no text for infinity or NaN, so those become
// null.
std::string numberJson(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

// ------------------------------------------------------------------ script text

bool isScriptName(const std::string& name) {
    // A dot is not accepted either: "$map2" passes, while "2map" and "map.run" are refused.
    if (name.empty() || name.size() > 128) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '$';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0)) return false;
    }
    return true;
}

// Works on bytes: UTF-8 text passes through unchanged except for the two separators below, and its
// encoding is not checked.
std::string jsonString(const std::string& text) {
    static const char* const hex = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '<': out += "\\u003c"; break;  // no "</script>" in any text that a page may embed
        default:
            if (c < 0x20 || c == 0x7f) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else if (c == 0xe2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                       (static_cast<unsigned char>(text[i + 2]) == 0xa8 ||
                        static_cast<unsigned char>(text[i + 2]) == 0xa9)) {
                // Line and paragraph separators end a line in older script parsers.
                out += static_cast<unsigned char>(text[i + 2]) == 0xa8 ? "\\u2028" : "\\u2029";
                // The separator has three bytes; these two and the loop's own step pass over all
                // of them.
                i += 2;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

std::string argumentsJson(const std::vector<ScriptArg>& args) {
    std::string out = "[";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) out += ',';
        const ScriptArg& a = args[i];
        if (const auto* s = std::get_if<std::string>(&a)) out += jsonString(*s);
        else if (const auto* n = std::get_if<std::int64_t>(&a)) out += std::to_string(*n);
        else if (const auto* d = std::get_if<double>(&a)) out += numberJson(*d);
        else out += std::get<bool>(a) ? "true" : "false";
    }
    return out + "]";
}

// The arguments are inserted as they stand, so argsJson must already be valid JSON, as
// argumentsJson makes it. Only the function name is quoted here.
std::string callScript(const std::string& function, const std::string& argsJson) {
    if (!isScriptName(function)) return {};
    // The page's bridge looks the function up by name and runs it with the arguments as values.
    return "(function(){var b=window.MerovinBridge;"
           "if(!b||typeof b.run!=='function')return {ok:false,error:'no bridge',answers:0};"
           "return b.run(" + jsonString(function) + "," + argsJson + ");})()";
}

// ------------------------------------------------------------------ the control

WebView::WebView(forms::Form& form, std::string name, int index)
    : forms::Control(form, forms::ControlKind::WebView, std::move(name), index) {
    setTabStop(false);
}

WebView::~WebView() {
    // The host holds a pointer back to this control and must drop it before the control's memory
    // goes.
    if (host_) host_->controlGone();
}

bool WebView::isFieldName(const std::string& name) {
    for (const char* f : kFields)
        if (name == f) return true;
    return false;
}

bool WebView::isEventItem(const std::string& item) {
    for (const char* i : kItems)
        if (item == i) return true;
    return false;
}

// loaded_ is emptied before the host starts, so calls are refused until the new page reports in.
// received_ goes back to 0 because a count left by the earlier page would make call believe that
// the new page's answers had already arrived. Recorded calls and the last error stay.
void WebView::navigate(const std::string& file) {
    requested_ = file;
    loaded_.clear();
    fields_.clear();
    events_.clear();
    received_ = 0;
    if (host_) host_->load(file);
}

// A page asked for before there was a host is requested again here, which also clears fields and
// events set in the meantime.
void WebView::attachHost(WebViewHost* host) {
    host_ = host;
    if (host_ && !requested_.empty()) navigate(requested_);
}

// A host that is no longer the current one changes nothing here, so a late goodbye cannot cut off
// its successor.
void WebView::detachHost(WebViewHost* host) {
    if (host_ != host) return;
    host_ = nullptr;
    loaded_.clear();
}

void WebView::loadFinished(const std::string& file, bool ok) {
    if (file != requested_) return;  // an earlier page that was replaced meanwhile
    loaded_ = ok ? file : std::string();
    if (!ok) error_ = "ページを読み込めませんでした: " + file;
    // The handler gets a copy: if it navigates again, loaded_ is cleared while the handler still
    // holds its argument.
    const std::string done = loaded_;
    fire([this, done] {
        if (onDocumentComplete) onDocumentComplete(done);
    });
}

// With no page asked for, or a file that is not there, this reports a failed load and the handler
// gets an empty name. The error code keeps the file test from throwing.
void WebView::completeLoad() {
    if (host_) return;  // a real page reports its own loading
    std::error_code ec;
    loadFinished(requested_, !requested_.empty() && std::filesystem::is_regular_file(requested_, ec));
}

// A failed load leaves loaded_ empty, so the wait then lasts until its limit. The wait also ends
// when the host goes, which is why isLoaded is asked once more after it.
bool WebView::waitForLoad(int timeoutMs) {
    if (isLoaded()) return true;
    if (!host_) return false;
    return host_->waitUntil([this] { return isLoaded() || !host_; }, timeoutMs) && isLoaded();
}

bool WebView::waitUntil(const std::function<bool()>& ready, int timeoutMs) {
    if (ready()) return true;
    if (!host_) return false;
    return host_->waitUntil(ready, timeoutMs);
}

void WebView::record(const ScriptCall& call) {
    calls_.push_back(call);
    while (calls_.size() > kKeptCalls) calls_.pop_front();
}

// Nothing is thrown for a bad name, a missing page or a late answer: each comes back as a result
// with ok false and a text. The name is tested before the script is built, because callScript
// gives an empty script for a bad one.
CallResult WebView::call(const std::string& function, std::vector<ScriptArg> args) {
    ScriptCall c{function, std::move(args), {}};
    c.argsJson = argumentsJson(c.args);
    record(c);
    if (!isScriptName(function)) return failed("ページの関数名が正しくありません: " + function);
    if (!isLoaded()) return failed("ページが読み込まれていません。");
    // Headless calls also need a loaded page, so a test runs completeLoad first.
    if (!host_) return headlessPage ? headlessPage(c) : CallResult{true, "null", {}};

    // The outcome outlives this call: a host may still answer after the time limit.
    struct Pending {
        bool done = false;
        WebViewHost::ScriptOutcome outcome;
    };
    auto pending = std::make_shared<Pending>();
    // host_ can change while events run; the copy lets the waits below notice that and stop.
    WebViewHost* host = host_;
    host->runScript(callScript(function, c.argsJson), [pending](const WebViewHost::ScriptOutcome& o) {
        pending->done = true;
        pending->outcome = o;
    });
    // The wait also succeeds when the host was detached or replaced, so done is tested again
    // before the outcome is read.
    if (!host->waitUntil([&] { return pending->done || host_ != host; }, callTimeoutMs) || !pending->done)
        return failed("ページが応答しません（" + function + "）。");
    // The outcome and the answers travel separately. If the function ended with answers at 7 and
    // received_ is 5, the next wait lasts until message 7 is in; when its limit passes, the call
    // goes on with what has come.
    const auto& out = pending->outcome;
    if (!out.delivered) return failed("ページで実行できませんでした（" + function + "）。");
    // Everything the function wrote arrives before its caller reads a field.
    if (host_ == host && received_ < out.answers)
        host->waitUntil([&] { return received_ >= out.answers || host_ != host; }, kAnswerLagMs);
    // Tested only after the answers were waited for, so fields written before a script error can
    // still be read.
    if (!out.ok) return failed(out.error.empty() ? "ページの関数でエラーが発生しました。" : out.error);
    return {true, out.value.empty() ? "null" : out.value, {}};
}

std::string WebView::field(const std::string& name) const {
    auto it = fields_.find(name);
    return it == fields_.end() ? std::string() : it->second;
}

void WebView::clearField(const std::string& name) { fields_.erase(name); }

std::string WebView::takeField(const std::string& name) {
    std::string v = field(name);
    clearField(name);
    return v;
}

bool WebView::eventChecked(const std::string& item) const {
    auto it = events_.find(item);
    return it != events_.end() && it->second;
}

// Erasing the item makes one check count once: a second read gives false until the page checks it
// again.
bool WebView::takeEvent(const std::string& item) {
    const bool was = eventChecked(item);
    events_.erase(item);
    return was;
}

// The serial counts even when the name is refused; otherwise a call would wait its full lag limit
// for a message that had already come. Keeping the highest number means a late, lower one cannot
// move the count back.
void WebView::pageAnswer(std::int64_t serial, const std::string& name, const std::string& value) {
    if (serial > received_) received_ = serial;
    if (isFieldName(name)) fields_[name] = value;
}

// Checks are not counted: the same item sent twice before it is taken reads as one event.
void WebView::pageEvent(std::int64_t serial, const std::string& item) {
    if (serial > received_) received_ = serial;
    if (isEventItem(item)) events_[item] = true;
}

void WebView::pageDocumentEvent(std::int64_t serial, const std::string& kind) {
    if (serial > received_) received_ = serial;
    if (kind == "click") fire(onDocumentClick);
    else if (kind == "mouseup") fire(onDocumentMouseUp);
}

// Carries no serial and leaves received_ alone, which a headless call does not look at.
void WebView::postAnswer(const std::string& name, const std::string& value) {
    if (isFieldName(name)) fields_[name] = value;
}

// The fields and the item are set before the event fires, because its handler reads them. An
// unknown item still sets the three fields but fires nothing.
void WebView::postMarkerEvent(const std::string& item, const std::string& id, const std::string& lat,
                              const std::string& lon) {
    postAnswer("boxID", id);
    postAnswer("boxLat", lat);
    postAnswer("boxLon", lon);
    if (!isEventItem(item)) return;
    events_[item] = true;
    fire(item == "MOVE_MARKER" ? onDocumentMouseUp : onDocumentClick);
}

bool WebView::capture(const std::string& path, int width, int height, bool grey) {
    error_.clear();
    if (!host_ || !isLoaded()) {
        error_ = "地図が表示されていません。";
        return false;
    }
    if (width <= 0 || height <= 0 || width > 10000 || height > 10000) {
        error_ = "画像の大きさが正しくありません。";
        return false;
    }
    // Searching for a dot or a slash keeps a dot in a folder name from counting: "/maps.v2/plan"
    // stops at the slash and has no extension, while "plan.jpeg" gives "JPEG" and then "JPG".
    const auto dot = path.find_last_of("./");
    std::string format = dot == std::string::npos || path[dot] != '.' ? std::string() : path.substr(dot + 1);
    for (char& c : format) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (format == "JPEG") format = "JPG";
    // Any other extension, or none, gives BMP data under the name as it was passed.
    if (format != "PNG" && format != "JPG") format = "BMP";
    // The whole picture is held in memory first, so a failed drawing never touches the file at
    // path.
    const auto bytes = host_->picture(width, height, grey, format, error_);
    if (!bytes) return false;
    std::string why;
    if (!shell::writeFileSafely(path, *bytes, &why)) {  // lets go for its callers
        error_ = "画像を保存できませんでした: " + path + (why.empty() ? "" : "（" + why + "）");
        return false;
    }
    return true;
}

bool WebView::waitForPaint(int timeoutMs) {
    return host_ && isLoaded() && host_->waitForPaint(timeoutMs);
}

bool WebView::printToPdf(const std::string& path) {
    error_.clear();
    if (!host_ || !isLoaded()) {
        error_ = "地図が表示されていません。";
        return false;
    }
    // The engine writes the document by its name as it goes: it does so in a replacement's work
    // folder, and the file chosen takes it once whole (an earlier PDF of the name stays till then).
    const std::string target = shell::resolveCase(path);
    // Splits the target at its last slash: "/out/a.pdf" gives the folder "/out" and the name
    // "a.pdf", "/a.pdf" gives "/", and a bare "a.pdf" gives ".".
    const auto at = target.rfind('/');
    shell::Replacement replacement(at == std::string::npos ? "." : at == 0 ? "/" : target.substr(0, at));
    const std::string& work = replacement.build(target.substr(at == std::string::npos ? 0 : at + 1));
    if (!replacement.ok() || work.empty()) {
        error_ = "PDFファイル「" + path + "」を作成できません。" + replacement.errorText();
        return false;
    }
    // A failed print returns before commit, with the host's own text in error_.
    if (!host_->printToPdf(work, error_)) return false;
    if (!replacement.commit()) {
        error_ = "PDFファイル「" + path + "」に書き込めません。" + replacement.errorText();
        return false;
    }
    return true;
}

bool WebView::printPage(const std::string& title, const std::string& queue) {
    error_.clear();
    if (!host_ || !isLoaded()) {
        error_ = "地図が表示されていません。";
        return false;
    }
    std::error_code ec;
    // The page waits for the queue where no other user of the machine can read it.
    const std::string folder = shell::privateTemporaryFolder();
    if (folder.empty()) {
        error_ = "印刷用の一時フォルダを作成できません。";
        return false;
    }
    std::string pdf = folder + "/merovin-page-XXXXXX.pdf";
    // Creating the file claims its name. The engine is given the path, not the descriptor, so the
    // descriptor is closed at once.
    const int fd = shell::createUniqueFile(pdf, 4);
    if (fd < 0) {
        error_ = "一時ファイルを作成できません。";
        return false;
    }
    ::close(fd);
    // Its own temporary, made above: nothing of the user's to keep.
    bool ok = host_->printToPdf(pdf, error_);
    if (ok) {
        // An exception from the queue becomes a false result with its text, so the removal below
        // still runs.
        try {
            report::submitPrintJob({queue, pdf, title});
        } catch (const std::exception& e) {
            error_ = e.what();
            ok = false;
        }
    }
    // The error code keeps a failed removal from throwing, and the result of the print job stands.
    std::filesystem::remove(pdf, ec);  // lets go: the printed page's temporary document
    return ok;
}

}  // namespace browser
