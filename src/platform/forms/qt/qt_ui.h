// The Qt 6 Widgets backend: windows for forms (MDI children of the main frame when it has
// one), modal loops, message boxes with the program title, input boxes, file, folder and
// colour dialogs, the clipboard and the Shift key.
//
//   QApplication app(argc, argv);
//   auto& qtUi = forms::qt::installQtUi(mdiArea);   // after this every form shows on screen
#pragma once

#include <QMdiArea>
#include <QPointer>
#include <functional>
#include <map>

#include "platform/forms/backend.h"

class QWidget;

namespace forms {
class Control;
class Form;
enum class ControlKind;
}  // namespace forms

namespace forms::qt {

class FormWindow;

class QtUi : public UiBackend {
public:
    explicit QtUi(QMdiArea* mdi = nullptr);
    ~QtUi() override;

    void showForm(Form& form, bool modal) override;
    void hideForm(Form& form) override;
    void unloadForm(Form& form) override;
    void focusChanged(Form& form) override;
    void bringToFront(Form& form) override;
    void doEvents() override;
    void waitingForOthers() override;
    void defer(int delayMs, std::function<void()> work) override;
    std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText) override;
    std::optional<long> colorDialog(long initial) override;
    bool clipboardHasText() override;
    std::string clipboardText() override;
    void setClipboardText(const std::string& text) override;
    void clearClipboard() override;
    bool shiftPressed() override;
    int screenWidthTwips() override;
    int screenHeightTwips() override;
    std::optional<ScreenRect> controlOnScreen(const Control& control) override;
    void anchorChanged(Form& toolWindow, const Control* field) override;
    void pointerChanged(Form* form) override;
    void beep() override;
    std::optional<std::string> popupMenu(const std::vector<PopupEntry>& entries, const PopupPlace& at) override;
    bool clipboardHasImage() override;
    std::string clipboardImage() override;
    void setClipboardImage(const std::string& png) override;
    std::optional<FormPicture> formPicture(const Form& form) override;

    // The window of a shown form (nullptr when it has none) and the widget of a control.
    QWidget* windowOf(const Form& form) const;
    QWidget* widgetOf(const Form& form, const Control& control) const;
    void setMdiArea(QMdiArea* mdi) { mdi_ = mdi; }

private:
    FormWindow* window(Form& form, bool create);
    void showToolWindow(FormWindow& w);
    // After a pick list closes: the keyboard focus to the field the active form's model holds.
    void giveFocusBack();
    QPointer<QMdiArea> mdi_;
    std::map<const Form*, QPointer<FormWindow>> windows_;
    std::map<const Form*, QPointer<QWidget>> anchors_;  // the fields tool windows serve
    bool overrideCursor_ = false;
};

// Installs the Qt backend for forms, message boxes and shell dialogs, the program's font
// (IPA Gothic) and Qt's Japanese translations. Call once the QApplication exists.
QtUi& installQtUi(QMdiArea* mdi = nullptr);
// The widget of a kind of control that lives in a library of its own (the web page of
// platform/browser/qt, which brings its engine only into the programs that link it). The factory
// builds the widget and binds it to the control; without one the control shows an empty box.
using ControlWidgetFactory = std::function<QWidget*(Control&, QWidget* parent)>;
void registerControlWidget(ControlKind kind, ControlWidgetFactory factory);

// Loads Qt's own Japanese translations (Debian qt6-translations-l10n); false when none was found.
bool loadJapaneseTranslations();
// A file's size as the file dialog shows it: "512 バイト", "1.5 KB", "12 MB".
std::string FileSizeText(long long bytes);

}  // namespace forms::qt
