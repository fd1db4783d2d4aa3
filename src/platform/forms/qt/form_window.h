// The window of one form: widgets built from the form's controls and layout, each kept in
// sync with its control both ways.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <map>
#include <memory>
#include <vector>

#include "platform/forms/form.h"

class QBoxLayout;
class QMdiSubWindow;
class QScrollArea;

namespace forms::qt {

class FormWindow : public QDialog, public FormView {
public:
    explicit FormWindow(Form& form, QWidget* parent = nullptr);
    ~FormWindow() override;
    void formChanged(Form& form) override;
    void commitEdits(Form& form) override;
    Form* form() const { return form_; }
    // The widget that shows a control (nullptr when it has none).
    QWidget* widgetOf(const Control* c) const;
    // Runs until the form is hidden or unloaded.
    void runModal();
    void endModal();
    void forget() { form_ = nullptr; }
    bool isToolWindow() const { return toolWindow_; }
    // The window that was active when a tool window was last shown; it gets the activation
    // back when the tool window hides.
    QPointer<QWidget> owner;
    // A tool window is being shown: an activation that the window system gives it at once
    // goes back to the owner.
    void shownQuietly();
    void focusFromModel();
    QMdiSubWindow* subWindow = nullptr;
    // The form's background colour and pointer.
    void applyLook();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    void applyWindowKind();
    void keepFocusAway();
    void buildWindow();
    void placeWindow();
    bool hasExpandingRow() const;
    QWidget* build(Control& c, QWidget* parent);
    void fill(QWidget* host, const Control* container);
    QWidget* labelFor(const LayoutItem& item, QWidget* host);
    QBoxLayout* rowLayout(const LayoutRow& row, std::size_t first, QWidget* host);
    Form* form_;
    std::vector<std::unique_ptr<ControlView>> bindings_;
    std::map<const Control*, QWidget*> widgets_;
    QEventLoop* loop_ = nullptr;
    QScrollArea* body_ = nullptr;
    std::vector<const Control*> floating_;
    bool wasActive_ = false;
    bool toolWindow_ = false;
    QElapsedTimer shownAt_;
};

}  // namespace forms::qt
