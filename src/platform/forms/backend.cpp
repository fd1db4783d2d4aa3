/*
 * Keeps the one installed UI backend in a function-local static and forwards the free functions to
 * it through ui(). Until another is installed, a windowless backend answers: its dialogs return
 * nullopt and its clipboard is a plain string. The base class adds a queue of delayed work, which
 * defer() fills and runDeferred() drains on the calling thread. That queue belongs to the backend
 * object, so work queued before a swap stays with the old one.
 */
#include "platform/forms/backend.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/forms/form.h"
#include "platform/forms/message_box.h"
#include "platform/shell/safe_file.h"

namespace forms {

// Without a picture the file is never touched, since the test stops before the write.
std::optional<PictureSize> UiBackend::captureForm(const Form& form, const std::string& pngPath) {
    const auto picture = formPicture(form);
    if (!picture || !shell::writeFileSafely(pngPath, picture->png)) return std::nullopt;  // lets go for its callers
    return picture->size;
}
namespace {

// No window: forms are shown without a view, modal shows return at once, dialogs cancel.
class NoWindowUi : public UiBackend {
public:
    void showForm(Form&, bool) override {}
    void hideForm(Form&) override {}
    void unloadForm(Form&) override {}
    std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<long> colorDialog(long) override { return std::nullopt; }
    bool clipboardHasText() override { return !clip_.empty(); }
    std::string clipboardText() override { return clip_; }
    void setClipboardText(const std::string& t) override { clip_ = t; }
    void clearClipboard() override { clip_.clear(); }
    bool shiftPressed() override { return false; }

private:
    std::string clip_;
};

std::shared_ptr<UiBackend>& storage() {
    static std::shared_ptr<UiBackend> backend = std::make_shared<NoWindowUi>();
    return backend;
}

double steadyMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// A negative delay counts as 0, so such work cannot fall due before work already due when it was
// queued.
void UiBackend::defer(int delayMs, std::function<void()> work) {
    deferred_.push_back({steadyMs() + std::max(delayMs, 0), std::move(work)});
}

int UiBackend::runDeferred() {
    int ran = 0;
    while (!deferred_.empty()) {
        // The first to fall due; of equal ones the first queued.
        auto next = std::min_element(deferred_.begin(), deferred_.end(),
                                     [](const Deferred& a, const Deferred& b) { return a.dueMs < b.dueMs; });
        const double wait = next->dueMs - steadyMs();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));
        // Moved out and erased before the call, because the work may itself call defer(), and
        // growing the vector would invalidate the iterator. If the work throws, its entry is
        // already gone and the rest stay queued.
        std::function<void()> work = std::move(next->work);
        deferred_.erase(next);
        work();
        ++ran;
    }
    return ran;
}

UiBackend& ui() { return *storage(); }

bool toldOtherwise(const std::exception& e) {
    const std::string words = causeInWords(e);
    if (words.empty()) return false;
    MsgBox(words, vbExclamation);
    return true;
}

// Null installs a fresh windowless backend, with an empty clipboard and queue. The caller receives
// the previous one and may hand it back later to restore it; references obtained from ui() earlier
// still point to that object, not to the new one.
std::shared_ptr<UiBackend> setUiBackend(std::shared_ptr<UiBackend> backend) {
    auto previous = storage();
    storage() = backend ? std::move(backend) : std::make_shared<NoWindowUi>();
    return previous;
}

std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                    const std::string& defaultText) {
    return ui().inputBox(prompt, title, defaultText);
}

bool ShiftPressed() { return ui().shiftPressed(); }
void DoEvents() { ui().doEvents(); }
void WaitingForOthers() { ui().waitingForOthers(); }
void Beep() { ui().beep(); }

}  // namespace forms
