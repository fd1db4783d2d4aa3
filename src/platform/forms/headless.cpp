/*
 * Stands in for the user and the window system: prompts, dialogs, menus and modal forms are
 * answered from a queue scripted beforehand. The constructor installs the object as UI backend and
 * two adapters for message boxes and shell dialogs; the destructor puts the former backends back.
 * The answer and onModal methods append to answers_, and each request takes the front entry
 * through take(), so the script must list its answers in the order the program asks. A request
 * that does not fit the front entry throws ScriptError.
 */
#include "platform/forms/headless.h"


#include "platform/forms/form.h"
#include "platform/shell/dialogs.h"
#include "platform/shell/safe_file.h"

namespace forms {
namespace {

// The kind is the index into the table, so the strings must stay in the order of Answer::Kind, and
// a new kind needs a string here.
const char* kindName(int kind) {
    static const char* names[] = {"message box", "modal form",    "input box",
                                  "file dialog", "folder dialog", "colour dialog", "pop-up menu"};
    return names[kind];
}

class ScriptedBoxes : public MessageBoxBackend {
public:
    explicit ScriptedBoxes(HeadlessUi& ui) : ui_(ui) {}
    int show(const MessageBoxRequest& request) override { return ui_.messageBox(request); }

private:
    HeadlessUi& ui_;
};

class ScriptedDialogs : public shell::DialogBackend {
public:
    explicit ScriptedDialogs(HeadlessUi& ui) : ui_(ui) {}
    std::string chooseFile(const shell::FileDialogRequest& r) override { return ui_.fileDialog(r.title); }
    std::string chooseFolder(const shell::FolderDialogRequest& r) override { return ui_.folderDialog(r.title); }

private:
    HeadlessUi& ui_;
};

}  // namespace

HeadlessUi::HeadlessUi() {
    // The deleter does nothing because the shared_ptr does not own this object; its creator does.
    // The object must therefore outlive its time as the installed backend.
    previousUi_ = setUiBackend(std::shared_ptr<UiBackend>(this, [](UiBackend*) {}));
    previousBox_ = setMessageBoxBackend(std::make_shared<ScriptedBoxes>(*this));
    previousDialogs_ = shell::setDialogBackend(std::make_shared<ScriptedDialogs>(*this));
}

HeadlessUi::~HeadlessUi() {
    // Cleared first, while the scripted backends are still installed, so anything asked during
    // that destruction still comes here. The backends then go back in the reverse order of
    // installing.
    owned_.clear();
    shell::setDialogBackend(std::static_pointer_cast<shell::DialogBackend>(previousDialogs_));
    setMessageBoxBackend(previousBox_);
    setUiBackend(previousUi_);
}

void HeadlessUi::answerMsgBox(const std::string& promptPart, int answer) {
    Answer a{Answer::Box, promptPart, answer, {}, {}, {}};
    answers_.push_back(std::move(a));
}

void HeadlessUi::answerMsgBox(const std::string& promptPart, int answer, std::function<void()> whileAsked) {
    Answer a{Answer::Box, promptPart, answer, {}, {}, {}};
    // whileAsked lies outside the braced list above and is set by itself; the other overload
    // leaves it empty, which messageBox tests for.
    a.whileAsked = std::move(whileAsked);
    answers_.push_back(std::move(a));
}

void HeadlessUi::onModal(const std::string& formName, std::function<void(Form&)> script) {
    answers_.push_back({Answer::Modal, formName, 0, std::move(script), {}, {}});
}

void HeadlessUi::answerInputBox(std::optional<std::string> answer) {
    answers_.push_back({Answer::Input, {}, 0, {}, std::move(answer), {}});
}

void HeadlessUi::answerFileDialog(std::optional<std::string> path) {
    answers_.push_back({Answer::File, {}, 0, {}, std::move(path), {}});
}

void HeadlessUi::answerFolderDialog(std::optional<std::string> path) {
    answers_.push_back({Answer::Folder, {}, 0, {}, std::move(path), {}});
}

void HeadlessUi::answerColorDialog(std::optional<long> color) {
    answers_.push_back({Answer::Colour, {}, 0, {}, {}, color});
}

void HeadlessUi::answerPopup(std::optional<std::string> choice) {
    answers_.push_back({Answer::Popup, {}, 0, {}, std::move(choice), {}});
}

// Returns the id of the entry the scripted text finds, or nullopt when the script dismisses the
// menu. The separators are left out of the offered list, so Copy, separator, Paste reads "Copy,
// Paste" in an error.
std::optional<std::string> HeadlessUi::popupMenu(const std::vector<PopupEntry>& entries, const PopupPlace& at) {
    popups_.push_back({entries, at});
    std::string offered;
    for (const PopupEntry& e : entries)
        if (!e.isSeparator()) offered += (offered.empty() ? "" : ", ") + e.caption;
    Answer a = take(Answer::Popup, offered);
    if (!a.text) return std::nullopt;
    const PopupEntry* e = findPopupEntry(entries, *a.text);
    // A disabled entry cannot be chosen, as a user could not choose it. The answer is already used
    // up when this throws.
    if (!e || !e->enabled)
        throw ScriptError("pop-up menu (" + offered + ") has no " + (e ? "enabled " : "") + "entry \"" + *a.text + "\"");
    return e->id;
}

std::vector<std::string> HeadlessUi::pending() const {
    std::vector<std::string> out;
    for (const Answer& a : answers_) out.push_back(std::string(kindName(a.kind)) + " \"" + a.match + "\"");
    return out;
}

// Only the front answer is considered; later ones are never searched. On a mismatch the answer
// goes back to the front before the throw, so pending() still lists it.
HeadlessUi::Answer HeadlessUi::take(Answer::Kind kind, const std::string& what) {
    if (answers_.empty())
        throw ScriptError(std::string("unexpected ") + kindName(kind) + ": \"" + what + "\" (no answer scripted)");
    Answer a = std::move(answers_.front());
    if (a.kind != kind) {
        std::string expected = std::string(kindName(a.kind)) + " \"" + a.match + "\"";
        answers_.push_front(std::move(a));
        throw ScriptError(std::string("unexpected ") + kindName(kind) + ": \"" + what + "\" (the script expected " +
                          expected + ")");
    }
    // A modal form must match by its whole name, other kinds by a part of the text: "Delete"
    // answers the prompt "Delete row 3?". Answers queued without a match text fit any request of
    // their kind.
    bool matches = kind == Answer::Modal ? a.match == what : what.find(a.match) != std::string::npos;
    if (!matches) {
        std::string expected = a.match;
        answers_.push_front(std::move(a));
        throw ScriptError(std::string("unexpected ") + kindName(kind) + ": \"" + what + "\" (the script expected \"" +
                          expected + "\")");
    }
    answers_.pop_front();
    return a;
}

int HeadlessUi::messageBox(const MessageBoxRequest& request) {
    // Recorded before the answer is taken, so a box nobody scripted is in messages_ too.
    messages_.push_back(request);
    Answer a = take(Answer::Box, request.prompt);
    // Runs after the answer has left the queue, so a box opened in here takes the next one.
    if (a.whileAsked) a.whileAsked();
    return a.box;
}

void HeadlessUi::showForm(Form& form, bool modal) {
    if (modal || !form.isToolWindow()) form.activate();
    if (!modal) return;
    Answer a = take(Answer::Modal, form.name());
    // The script runs in place of a modal event loop and must leave the form unloaded or hidden
    // before it returns, or the check below throws.
    a.script(form);
    if (form.isLoaded() && form.isVisible())
        throw ScriptError("modal form " + form.name() + " is still open after its script");
}

void HeadlessUi::hideForm(Form&) {}
void HeadlessUi::unloadForm(Form&) {}

std::optional<std::string> HeadlessUi::inputBox(const std::string& prompt, const std::string&, const std::string&) {
    return take(Answer::Input, prompt).text;
}

std::string HeadlessUi::fileDialog(const std::string& title) {
    // A cancelled dialog (nullopt) becomes an empty path here, whereas inputBox passes nullopt on
    // to its caller.
    return take(Answer::File, title).text.value_or(std::string());
}

std::string HeadlessUi::folderDialog(const std::string& title) {
    return take(Answer::Folder, title).text.value_or(std::string());
}

std::optional<long> HeadlessUi::colorDialog(long) { return take(Answer::Colour, "").colour; }

std::optional<FormPicture> HeadlessUi::formPicture(const Form& form) {
    if (!windowPicture_ || !form.isVisible()) return std::nullopt;
    // A one-pixel PNG stands for the picture a window system would take.
    static const unsigned char png[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00,
        0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01,
        0x0D, 0x0A, 0x2D, 0xB4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // The length is given explicitly because the data holds zero bytes, at the first of which a
    // string built from the pointer alone would end.
    return FormPicture{*windowPicture_, std::string(reinterpret_cast<const char*>(png), sizeof png)};
}

}  // namespace forms
