// The headless backend and test driver. Tests load forms, act on controls (type, press
// Enter, click, run tool commands), and script what the user answers to message boxes,
// input boxes, common dialogs and modal forms. An unscripted box or modal form throws
// ScriptError with its text, so the test fails naming it.
//
//   forms::HeadlessUi ui;                       // installs itself; restores the previous on exit
//   auto& f = ui.load<FrmRow>();
//   ui.answerMsgBox("削除しても良いですか", forms::vbYes);
//   ui.onModal("FrmRow", [](forms::Form& f) { ... static_cast<FrmRow&>(f).CmdOK.click(); });
//   f.ImNum[0].type("3");  f.ImNum[0].pressEnter();  tb.run("ID_戻る");
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms/backend.h"
#include "platform/forms/form.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "platform/forms/popup_menu.h"

namespace forms {

class Form;

// A script mismatch: an unexpected box or modal form, or an answer that was never asked for.
class ScriptError : public UserActionError {
public:
    using UserActionError::UserActionError;
};

class HeadlessUi : public UiBackend {
public:
    HeadlessUi();
    ~HeadlessUi() override;
    HeadlessUi(const HeadlessUi&) = delete;
    HeadlessUi& operator=(const HeadlessUi&) = delete;

    // Creates a form owned by the driver and loads it (not shown).
    template <class T, class... Args>
    T& load(Args&&... args) {
        auto f = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *f;
        owned_.push_back(std::move(f));
        ref.Load();
        return ref;
    }

    // --- scripted answers, used in order ---
    // The next message box must contain `promptPart` in its prompt; it is answered `answer`.
    void answerMsgBox(const std::string& promptPart, int answer);
    // The same, and `whileAsked` runs while the box stands (what the user or the world does before
    // the answer: a disk filled, a folder made read-only, a look at the screen behind the box).
    void answerMsgBox(const std::string& promptPart, int answer, std::function<void()> whileAsked);
    // The next modal Show of the named form runs `script`, which must hide or unload it.
    void onModal(const std::string& formName, std::function<void(Form&)> script);
    void answerInputBox(std::optional<std::string> answer);
    // File and folder dialogs (shell::chooseFile / chooseFolder); nullopt = cancelled.
    void answerFileDialog(std::optional<std::string> path);
    void answerFolderDialog(std::optional<std::string> path);
    void answerColorDialog(std::optional<long> color);
    // The next pop-up menu: the entry chosen by id ("ID_コピー", "Menu01_01(3)") or caption;
    // nullopt dismisses it. Choosing a disabled or missing entry throws ScriptError.
    void answerPopup(std::optional<std::string> choice);
    // Answers not used yet (for a final check in a test).
    std::vector<std::string> pending() const;

    // Every message box shown, in order (prompt, style, title).
    const std::vector<MessageBoxRequest>& messages() const { return messages_; }
    // Every pop-up menu shown, in order, with where it was asked to open.
    struct PopupShown {
        std::vector<PopupEntry> entries;
        PopupPlace at;
    };
    const std::vector<PopupShown>& popups() const { return popups_; }
    // Beeps sounded.
    int beeps() const { return beeps_; }
    // Every change of the program's pointer (form nullptr) or of a form's, as the view was told.
    struct PointerChange {
        const Form* form;
        MousePointer pointer;
    };
    const std::vector<PointerChange>& pointerChanges() const { return pointerChanges_; }
    std::string lastMessage() const { return messages_.empty() ? std::string() : messages_.back().prompt; }
    void clearMessages() { messages_.clear(); }

    // Keyboard and clipboard state the test sets.
    void setShift(bool down) { shift_ = down; }
    void setClipboardPicture(std::string png = "png") {
        clipboard_.reset();
        pictureOnClipboard_ = true;
        picture_ = std::move(png);
    }
    // The size the pictures of shown windows have (a one-pixel PNG stands for them); none: no picture.
    void setWindowPictureSize(std::optional<PictureSize> size) { windowPicture_ = size; }

    // UiBackend
    void showForm(Form& form, bool modal) override;
    void hideForm(Form& form) override;
    void unloadForm(Form& form) override;
    std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText) override;
    std::optional<long> colorDialog(long initial) override;
    bool clipboardHasText() override { return clipboard_.has_value(); }
    std::string clipboardText() override { return clipboard_.value_or(std::string()); }
    void setClipboardText(const std::string& text) override { clipboard_ = text; pictureOnClipboard_ = false; }
    void clearClipboard() override { clipboard_.reset(); pictureOnClipboard_ = false; }
    bool shiftPressed() override { return shift_; }
    void beep() override { ++beeps_; }
    void pointerChanged(Form* form) override {
        pointerChanges_.push_back({form, form ? form->mousePointer() : screenPointer()});
    }
    std::optional<std::string> popupMenu(const std::vector<PopupEntry>& entries, const PopupPlace& at) override;
    bool clipboardHasImage() override { return pictureOnClipboard_; }
    std::string clipboardImage() override { return pictureOnClipboard_ ? picture_ : std::string(); }
    void setClipboardImage(const std::string& png) override { setClipboardPicture(png); }
    std::optional<FormPicture> formPicture(const Form& form) override;

    // Answers a message box (called through the message-box backend).
    int messageBox(const MessageBoxRequest& request);
    // Answers a file or folder dialog (called through the shell dialog backend); "" = cancelled.
    std::string fileDialog(const std::string& title);
    std::string folderDialog(const std::string& title);

private:
    struct Answer {
        enum Kind { Box, Modal, Input, File, Folder, Colour, Popup } kind;
        std::string match;
        int box = 0;
        std::function<void(Form&)> script;
        std::optional<std::string> text;
        std::optional<long> colour;
        std::function<void()> whileAsked;
    };
    Answer take(Answer::Kind kind, const std::string& what);
    std::deque<Answer> answers_;
    std::vector<MessageBoxRequest> messages_;
    std::vector<std::unique_ptr<Form>> owned_;
    std::optional<std::string> clipboard_;
    bool pictureOnClipboard_ = false;
    std::string picture_;
    std::vector<PopupShown> popups_;
    int beeps_ = 0;
    std::vector<PointerChange> pointerChanges_;
    bool shift_ = false;
    std::optional<PictureSize> windowPicture_;
    std::shared_ptr<UiBackend> previousUi_;
    std::shared_ptr<MessageBoxBackend> previousBox_;
    std::shared_ptr<void> previousDialogs_;
};

}  // namespace forms
