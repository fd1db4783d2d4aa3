#include "platform/forms/backend.h"

#include "platform/forms/form.h"

namespace forms {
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

}  // namespace

UiBackend& ui() { return *storage(); }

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
void Beep() { ui().beep(); }

}  // namespace forms
