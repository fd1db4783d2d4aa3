#include "platform/forms/message_box.h"

#include <iostream>

namespace forms {
namespace {

// Prints the box and answers with its default button: the program has no window to ask in.
class ConsoleMessageBox : public MessageBoxBackend {
public:
    int show(const MessageBoxRequest& r) override {
        std::cerr << "[" << (r.title.empty() ? programTitle() : r.title) << "] " << r.prompt << "\n";
        int buttons = r.style & 7;
        int def = (r.style & vbDefaultButton3) ? 2 : (r.style & vbDefaultButton2) ? 1 : 0;
        static const int answers[6][3] = {
            {vbOK, vbOK, vbOK},         {vbOK, vbCancel, vbCancel}, {vbAbort, vbRetry, vbIgnore},
            {vbYes, vbNo, vbCancel},    {vbYes, vbNo, vbNo},        {vbRetry, vbCancel, vbCancel},
        };
        return answers[buttons <= 5 ? buttons : 0][def];
    }
};

std::string& titleStorage() {
    static std::string title = "Merovin";
    return title;
}

std::shared_ptr<MessageBoxBackend>& backendStorage() {
    static std::shared_ptr<MessageBoxBackend> backend = std::make_shared<ConsoleMessageBox>();
    return backend;
}

}  // namespace

const std::string& programTitle() { return titleStorage(); }
void setProgramTitle(std::string title) { titleStorage() = std::move(title); }

std::shared_ptr<MessageBoxBackend> setMessageBoxBackend(std::shared_ptr<MessageBoxBackend> backend) {
    auto previous = backendStorage();
    backendStorage() = backend ? std::move(backend) : std::make_shared<ConsoleMessageBox>();
    return previous;
}

MessageBoxBackend& messageBoxBackend() { return *backendStorage(); }

int MsgBox(const std::string& prompt, int style, const std::string& title) {
    return messageBoxBackend().show({prompt, style, title});
}

namespace {
CauseDescriber& describer() {
    static CauseDescriber d;
    return d;
}
}  // namespace

void setCauseDescriber(CauseDescriber d) { describer() = std::move(d); }

std::string causeInWords(const std::exception& e) { return describer() ? describer()(e) : std::string(); }

std::string errorWords(const std::exception& e) {
    std::string words = causeInWords(e);
    return words.empty() ? std::string(e.what()) : words;
}

bool CloseWithoutSaving() {
    return MsgBox("変更を保存できませんでした。\n保存せずに閉じますか？", vbYesNo | vbExclamation | vbDefaultButton2) == vbYes;
}

}  // namespace forms
