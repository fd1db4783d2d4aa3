// The backend that renders forms and answers what only a user can answer: modal loops,
// input boxes, common dialogs, the clipboard and the keyboard state. The headless backend
// (headless.h) serves tests; the Qt backend (qt/qt_ui.h) serves the running program.
// File and folder choosers are platform/shell's DialogBackend; both backends install one.
// Screens never call Qt: they call these functions.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace forms {

class Control;
class Form;

struct PopupEntry;

// Where a pop-up menu opens: at x, y twips inside a control, or inside a form; at the pointer
// when neither is given.
struct PopupPlace {
    const Form* form = nullptr;
    const Control* control = nullptr;
    int x = 0;
    int y = 0;
};

// The size of a picture in pixels.
struct PictureSize {
    int width = 0;
    int height = 0;
};

// A picture of a form's window: its size and its PNG bytes.
struct FormPicture {
    PictureSize size;
    std::string png;
};

// A rectangle on the screen in twips.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Thrown by the dialog helpers when the user cancels and the caller asked for an error
// (the dialog's CancelError flag): error number 32755, shown silently.
class CancelledError : public std::runtime_error {
public:
    CancelledError() : std::runtime_error("キャンセルされました。") {}
};

// An error that carries its number, as the screens test and show it ("ｴﾗｰ番号：" + number + " " + text).
class NumberedError : public std::runtime_error {
public:
    NumberedError(int number, const std::string& description)
        : std::runtime_error(description), number_(number) {}
    int number() const noexcept { return number_; }

private:
    int number_;
};
// The number of an exception: NumberedError's, 32755 for CancelledError, 0 otherwise.
int errorNumber(const std::exception& e);

// Errors told otherwise than by their number and text, wherever they reach the user (the event
// boundary, the error boxes, the start): an error whose cause the user can put right
// (forms::causeInWords) is said in those words, in a box of its own, and answers true; false leaves
// it to the usual box.
bool toldOtherwise(const std::exception& e);

class UiBackend {
public:
    virtual ~UiBackend() = default;

    // A form is shown. Modal: returns when the form is hidden or unloaded.
    virtual void showForm(Form& form, bool modal) = 0;
    virtual void hideForm(Form& form) = 0;
    virtual void unloadForm(Form& form) = 0;
    // A control got the focus in the model.
    virtual void focusChanged(Form& form) {}
    // A shown form's window comes to the front with the activation, its field focused (after a
    // question answered No: the windows stand as they stood before it).
    virtual void bringToFront(Form& form) {}
    // Lets the window system process pending events (DoEvents).
    virtual void doEvents() {}
    // The program waits on this thread for a file another program holds (a save meeting another's
    // commit): the busy pointer shows until the program's events run again, and the windows are
    // painted anew, so that they neither freeze nor stay blank meanwhile. Nothing else runs.
    virtual void waitingForOthers() {}
    // Runs `work` on this thread at least delayMs later, from the event loop: how the program
    // goes on with something while its windows take input (the start's checks after the file
    // list is up). Without a window system the work waits in a queue for runDeferred().
    virtual void defer(int delayMs, std::function<void()> work);
    // Runs the queued work in the order it falls due, waiting for each, until none is left (work
    // may queue more): what an event loop would have done. Returns how many ran.
    int runDeferred();

    // InputBox: nullopt when cancelled.
    virtual std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                                const std::string& defaultText) = 0;
    // File and folder dialogs go through shell::DialogBackend (platform/shell/dialogs.h), which
    // the backends install. The colour dialog: &HBBGGRR, nullopt when cancelled.
    virtual std::optional<long> colorDialog(long initial) = 0;

    // Clipboard as text.
    virtual bool clipboardHasText() = 0;
    virtual std::string clipboardText() = 0;
    virtual void setClipboardText(const std::string& text) = 0;
    virtual void clearClipboard() = 0;

    // Keyboard state.
    virtual bool shiftPressed() = 0;
    // The usable screen in twips (window placement); 1920 x 1040 pixels when there is none.
    virtual int screenWidthTwips() { return 1920 * 15; }
    virtual int screenHeightTwips() { return 1040 * 15; }
    // Where a control stands on the screen (its client origin and size), for windows placed
    // beside a field; nullopt when it has no window (not shown, or no window system).
    virtual std::optional<ScreenRect> controlOnScreen(const Control&) { return std::nullopt; }
    // A tool window serves this field from now on (Form::setAnchor); nullptr: the focused one.
    virtual void anchorChanged(Form& toolWindow, const Control* field) {}

    // The mouse pointer changed (program-wide, or of a form); the view shows it.
    virtual void pointerChanged(Form* form) {}
    // A short warning sound.
    virtual void beep() {}
    // Shows a pop-up menu and waits: the id of the entry chosen, nullopt when the user dismissed
    // it. Without a window nothing is chosen.
    virtual std::optional<std::string> popupMenu(const std::vector<PopupEntry>& entries, const PopupPlace& at) {
        return std::nullopt;
    }
    // The clipboard as a picture (PNG bytes).
    virtual bool clipboardHasImage() { return false; }
    virtual std::string clipboardImage() { return {}; }
    virtual void setClipboardImage(const std::string& png) {}
    // A picture of a shown form's window written to a PNG file; its size, nullopt when there is no
    // window to picture (not shown, no window system) or the file cannot be written. Written here,
    // not by a backend: where a picture goes is said where this is called.
    std::optional<PictureSize> captureForm(const Form& form, const std::string& pngPath);
    // The picture itself; nullopt when there is no window to picture.
    virtual std::optional<FormPicture> formPicture(const Form&) { return std::nullopt; }

private:
    struct Deferred {
        double dueMs;  // on the steady clock
        std::function<void()> work;
    };
    std::vector<Deferred> deferred_;
};

// The installed backend. Until one is installed, a backend with no window serves: forms
// are shown without a view, modal shows return at once, dialogs answer "cancelled".
UiBackend& ui();
std::shared_ptr<UiBackend> setUiBackend(std::shared_ptr<UiBackend> backend);

// Shortcuts screens call.
std::optional<std::string> InputBox(const std::string& prompt, const std::string& title = {},
                                    const std::string& defaultText = {});
bool ShiftPressed();
void DoEvents();
void WaitingForOthers();
void Beep();

}  // namespace forms
