#include "platform/forms/message_box.h"

#include <iostream>
#include <set>
#include <vector>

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

namespace {

struct ActionUnderWay {
    int depth = 0;
    unsigned long serial = 0;
    std::set<std::string> causes;  // the causes put in words in it
    std::set<std::string> told;    // of them, those a box has shown
};

ActionUnderWay& actionUnderWay() {
    static ActionUnderWay a;
    return a;
}

}  // namespace

OneUserAction::OneUserAction() {
    if (actionUnderWay().depth++ == 0) {
        ++actionUnderWay().serial;
        actionUnderWay().causes.clear();
        actionUnderWay().told.clear();
    }
}

OneUserAction::~OneUserAction() { --actionUnderWay().depth; }

unsigned long OneUserAction::current() { return actionUnderWay().depth > 0 ? actionUnderWay().serial : 0; }

int MsgBox(const std::string& prompt, int style, const std::string& title) {
    ActionUnderWay& action = actionUnderWay();
    if ((style & 7) == vbOKOnly && action.depth > 0) {
        std::vector<std::string> in;
        for (const std::string& c : action.causes)
            if (prompt.find(c) != std::string::npos) in.push_back(c);
        for (const std::string& c : in)
            if (action.told.count(c)) return vbOK;
        action.told.insert(in.begin(), in.end());
    }
    return messageBoxBackend().show({prompt, style, title});
}

namespace {
CauseDescriber& describer() {
    static CauseDescriber d;
    return d;
}
}  // namespace

void setCauseDescriber(CauseDescriber d) { describer() = std::move(d); }

std::string causeInWords(const std::exception& e) {
    std::string words = describer() ? describer()(e) : std::string();
    if (!words.empty() && actionUnderWay().depth > 0) actionUnderWay().causes.insert(words);
    return words;
}

std::string errorWords(const std::exception& e) {
    std::string words = causeInWords(e);
    return words.empty() ? std::string(e.what()) : words;
}

bool CloseWithoutSaving() {
    return MsgBox("変更を保存できませんでした。\n保存せずに閉じますか？", vbYesNo | vbExclamation | vbDefaultButton2) == vbYes;
}

}  // namespace forms
