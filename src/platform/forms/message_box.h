// Message boxes with style flags and answers as the screens give them. Every box of the program goes
// through the installed backend: the Qt backend on screen, a scripted one in tests, and the
// console backend until a user interface is installed.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace forms {

// Style flags, combined with |.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    // Above every other window, the other programs' included: for what a program says before it
    // has a window of its own (a second start, a start that cannot go on).
    vbSystemModal = 4096,
};

// Answers.
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

struct MessageBoxRequest {
    std::string prompt;
    int style = vbOKOnly;
    std::string title;  // empty: the program title
};

class MessageBoxBackend {
public:
    virtual ~MessageBoxBackend() = default;
    virtual int show(const MessageBoxRequest& request) = 0;
};

// The program title used as caption when a box names none.
const std::string& programTitle();
void setProgramTitle(std::string title);

// Installs the backend that shows every box; returns the previous one. nullptr restores the console.
std::shared_ptr<MessageBoxBackend> setMessageBoxBackend(std::shared_ptr<MessageBoxBackend> backend);
MessageBoxBackend& messageBoxBackend();

// Shows a box and returns the answer (a MsgBoxResult). A box that only tells (OK alone) a cause in
// words (causeInWords) that a box told already in the same action of the user's is not shown
// again: the user has it.
int MsgBox(const std::string& prompt, int style = vbOKOnly, const std::string& title = {});

// One action of the user's: what a click's or a key's handler runs, and all it sets off (every
// Form::dispatch stands in one; the outermost begins it), so a failure met on several reads of the
// same file on the way is told once.
class OneUserAction {
public:
    OneUserAction();
    ~OneUserAction();
    OneUserAction(const OneUserAction&) = delete;
    OneUserAction& operator=(const OneUserAction&) = delete;
    // The number of the action under way (each outermost one gets the next), 0 outside any.
    static unsigned long current();
};

// Causes the user can put right, said in words wherever an error reaches the user (the event
// boundary, the error boxes, the start, a screen's own message): a database protected with another
// password, a folder standing where a file belongs, a file or folder that may not be written is a
// thing to do, not a fault to report. The program installs the describer, which answers the words
// (what stands in the way, what to do) or "" for any other error.
using CauseDescriber = std::function<std::string(const std::exception&)>;
void setCauseDescriber(CauseDescriber describer);
// The words of the error's cause, "" where it has none the user can put right.
std::string causeInWords(const std::exception& e);
// What a message says of an error: the words of its cause where it has them, its own text otherwise.
std::string errorWords(const std::exception& e);

// Asked when a window's save as it closes failed (after saying why): true when the user closes it
// without what could not be saved; the default keeps the window, and what was typed, on screen.
bool CloseWithoutSaving();

}  // namespace forms
