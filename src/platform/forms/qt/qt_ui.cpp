#include "platform/forms/qt/qt_ui.h"

#include "platform/forms/qt/user_action.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/forms/qt/convert.h"
#include "platform/forms/qt/form_window.h"
#include "platform/forms/qt/mouse_relay.h"
#include "platform/forms/qt/wheel_over_fields.h"
#include "platform/forms/popup_menu.h"
#include "platform/shell/dialogs.h"
#include "platform/shell/safe_file.h"
#include "platform/text/decimal_text.h"
#include "platform/text/line_cut.h"

namespace forms::qt {
namespace {

// The window a dialog belongs to: only a visible one (a hidden window may be on its way out).
QWidget* activeWindow() {
    QWidget* w = QApplication::activeWindow();
    return w && w->isVisible() ? w : nullptr;
}

// While a message or a dialog asks something, the splash stands aside and comes back after:
// whatever the window manager does with a splash, nothing to answer is ever behind it.
class SplashAside {
public:
    explicit SplashAside(const QWidget* asking = nullptr) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != asking && w->isVisible() && w->windowType() == Qt::SplashScreen) {
                w->hide();
                hidden_.emplace_back(w);
            }
    }
    ~SplashAside() {
        for (const QPointer<QWidget>& w : hidden_)
            if (w) w->show();
    }
    SplashAside(const SplashAside&) = delete;
    SplashAside& operator=(const SplashAside&) = delete;

private:
    std::vector<QPointer<QWidget>> hidden_;
};

// A box never taller than the screen's work area, its frame included: a text too long for it keeps
// its first lines, a line telling how many were left out and its last line (text::cutLines, as
// every long list of the program is cut), so that its buttons are always in reach. Placed again for
// the size it then has: over the window it belongs to, inside the work area.
class FittedMessageBox : public QMessageBox {
public:
    void setWholeText(const std::string& text, QWidget* over) {
        whole_ = text;
        over_ = over;
        setText(qs(text));
    }

protected:
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);
        QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
        if (!shown) return;
        const QRect room = shown->availableGeometry();
        // Before a window manager has framed it, a title bar and borders as a desktop draws them.
        const QMargins frame = frameGeometry() != geometry()
                                   ? QMargins(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                                              frameGeometry().right() - geometry().right(),
                                              frameGeometry().bottom() - geometry().bottom())
                                   : QMargins(4, 32, 4, 8);
        const int tallest = room.height() - frame.top() - frame.bottom();
        // The box fixes its size to its text as the text is set; a word wider than its text's room
        // (a path without a blank) would be cut at the right.
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        auto fits = [&] {
            if (minimumHeight() > tallest) return false;
            if (!label) return true;
            if (layout()) layout()->activate();
            const QRect needs = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 1 << 20), Qt::TextWordWrap, label->text());
            return needs.width() <= label->width();
        };
        if (fits()) return;
        const std::string kept = text::cutLines(whole_, [&](const std::string& t) {
            setText(qs(t));
            return fits();
        });
        setText(qs(kept));
        const QSize size = minimumSize();
        QPoint at = over_ && over_->isVisible() ? over_->frameGeometry().center() : room.center();
        at -= QPoint(size.width() / 2, size.height() / 2);
        at.setX(std::clamp(at.x(), room.left() + frame.left(), std::max(room.left() + frame.left(), room.right() - frame.right() - size.width())));
        at.setY(std::clamp(at.y(), room.top() + frame.top(), std::max(room.top() + frame.top(), room.bottom() - frame.bottom() - size.height())));
        move(at);
    }

private:
    std::string whole_;
    QPointer<QWidget> over_;
};

class QtMessageBoxes : public MessageBoxBackend {
    static void giveKeysBack(QWidget* window, QWidget* field) {
        // A window the answer opened modal keeps the keys; a dialog that was modal already is
        // the one they go back to.
        QWidget* modal = QApplication::activeModalWidget();
        if (!window || !window->isVisible() || (modal && modal != window)) return;
        noteBoxAnswered(window);
        window->activateWindow();
        if (field && field->isVisible() && field->window() == window) field->setFocus(Qt::ActiveWindowFocusReason);
    }

public:
    int show(const MessageBoxRequest& r) override {
        const SplashAside aside;
        // No parent: a window unloaded while the box is open must not take the box with it.
        FittedMessageBox box;
        box.setWindowModality(Qt::ApplicationModal);
        if (r.style & vbSystemModal) box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.setFont(uiFont());
        box.setWindowTitle(qs(r.title.empty() ? programTitle() : r.title));
        box.setWholeText(r.prompt, activeWindow());
        switch (r.style & 0x70) {
        case vbCritical: box.setIcon(QMessageBox::Critical); break;
        case vbQuestion: box.setIcon(QMessageBox::Question); break;
        case vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case vbInformation: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        struct B { const char* text; int answer; QMessageBox::ButtonRole role; };
        std::vector<B> buttons;
        switch (r.style & 7) {
        case vbOKCancel: buttons = {{"OK", vbOK, QMessageBox::AcceptRole}, {"ｷｬﾝｾﾙ", vbCancel, QMessageBox::RejectRole}}; break;
        case vbAbortRetryIgnore:
            buttons = {{"中止(&A)", vbAbort, QMessageBox::RejectRole}, {"再試行(&R)", vbRetry, QMessageBox::AcceptRole},
                       {"無視(&I)", vbIgnore, QMessageBox::AcceptRole}};
            break;
        case vbYesNoCancel:
            buttons = {{"はい(&Y)", vbYes, QMessageBox::YesRole}, {"いいえ(&N)", vbNo, QMessageBox::NoRole},
                       {"ｷｬﾝｾﾙ", vbCancel, QMessageBox::RejectRole}};
            break;
        case vbYesNo: buttons = {{"はい(&Y)", vbYes, QMessageBox::YesRole}, {"いいえ(&N)", vbNo, QMessageBox::NoRole}}; break;
        case vbRetryCancel:
            buttons = {{"再試行(&R)", vbRetry, QMessageBox::AcceptRole}, {"ｷｬﾝｾﾙ", vbCancel, QMessageBox::RejectRole}};
            break;
        default: buttons = {{"OK", vbOK, QMessageBox::AcceptRole}}; break;
        }
        std::vector<QPushButton*> made;
        for (const B& b : buttons) made.push_back(box.addButton(QString::fromUtf8(b.text), b.role));
        std::size_t def = (r.style & vbDefaultButton3) ? 2 : (r.style & vbDefaultButton2) ? 1 : 0;
        if (def >= made.size()) def = 0;
        box.setDefaultButton(made[def]);
        // Escape answers as the window's close box would: cancel, or the only / last button.
        std::size_t esc = made.size() - 1;
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].answer == vbCancel) esc = i;
        box.setEscapeButton(made[esc]);
        // The window the user worked in has the keys again once the box is answered, the field
        // that had them included: the window system, left to itself, may hand the activation
        // elsewhere (or nowhere) when a box without an owner goes.
        QPointer<QWidget> window = activeWindow();
        QPointer<QWidget> field = QApplication::focusWidget();
        box.winId();
        if (window && window->windowHandle()) box.windowHandle()->setTransientParent(window->windowHandle());
        const QWidgetList before = QApplication::topLevelWidgets();
        box.exec();
        giveKeysBack(window, field);
        // The window system may hand the activation on by itself a moment later (to the frame, the
        // first window it knows): unless a window the answer opened has it, it comes back here.
        QTimer::singleShot(0, [window, field, before] {
            QWidget* now = QApplication::activeWindow();
            if (now == window.data() || (now && !before.contains(now))) return;
            giveKeysBack(window, field);
        });
        for (std::size_t i = 0; i < made.size(); ++i)
            if (box.clickedButton() == made[i]) return buttons[i].answer;
        return buttons[esc].answer;
    }
};

QString filterText(const std::vector<shell::FileFilter>& filters) {
    QStringList parts;
    for (const auto& f : filters) {
        QString patterns = qs(f.patterns);
        patterns.replace(';', ' ');
        parts << qs(f.description) + " (" + patterns + ")";
    }
    return parts.join(QStringLiteral(";;"));
}

// The file dialog's size column in the units a Japanese desktop shows ("2 KB", "1.5 MB"): the
// toolkit writes its own binary units ("2.00 KiB") whatever the language.
class JapaneseFileSizes : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        if (index.column() == 1 && role == Qt::DisplayRole)
            if (auto* files = qobject_cast<QFileSystemModel*>(sourceModel())) {
                const QModelIndex source = mapToSource(index);
                if (!files->isDir(source)) return qs(FileSizeText(files->size(source)));
            }
        return QIdentityProxyModel::data(index, role);
    }
};

QString runFileDialog(QFileDialog& dialog) {
    dialog.setProxyModel(new JapaneseFileSizes(&dialog));
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

class QtDialogs : public shell::DialogBackend {
public:
    std::string chooseFile(const shell::FileDialogRequest& r) override {
        QString start = qs(r.startFolder);
        if (!r.defaultName.empty()) start = start.isEmpty() ? qs(r.defaultName) : start + "/" + qs(r.defaultName);
        QFileDialog dialog(activeWindow(), qs(r.title), start, filterText(r.filters));
        if (r.kind == shell::FileDialogRequest::Kind::Open) {
            dialog.setFileMode(QFileDialog::ExistingFile);
        } else {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.overwritePrompt);
        }
        return ss(runFileDialog(dialog));
    }
    std::string chooseFolder(const shell::FolderDialogRequest& r) override {
        QFileDialog dialog(activeWindow(), qs(r.title), qs(r.startFolder));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        return ss(runFileDialog(dialog));
    }
};

// What the toolkit's Japanese translation lacks (the file dialog's kinds of entry).
class MissingToolkitWords : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        static const std::pair<const char*, const char*> words[] = {
            {"Folder", "フォルダー"}, {"Drive", "ドライブ"}, {"Shortcut", "ショートカット"}, {"Unknown", "不明"},
            {"File", "ファイル"}, {"%1 File", "%1 ファイル"}};
        for (const auto& [english, japanese] : words)
            if (qstrcmp(source, english) == 0) return QString::fromUtf8(japanese);
        return {};
    }
};

}  // namespace

namespace {

// A press of the mouse anywhere but on a shown pick list puts the lists away without a pick
// (the field a list serves keeps it: a click there only places the caret). And a click that puts
// a list away reaches nothing under it: the second click of a double-click on a line (the first
// picked and closed the list) and a release after a press that closed it fall where the list
// stood, on whatever field was under it, and are let go.
class PressOutsideLists : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        const QEvent::Type type = e->type();
        if (type == QEvent::WindowDeactivate && o->isWidgetType()) {
            noteDeactivated(static_cast<QWidget*>(o), QApplication::activeWindow());
            return false;
        }
        if (type == QEvent::KeyPress || type == QEvent::InputMethod || type == QEvent::Wheel ||
            type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            noteUserInput();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
            return false;
        // Where the window system hands the click to the program: no widget has seen it yet.
        if (o->isWindowType()) return underClosedList(static_cast<QWindow*>(o), static_cast<QMouseEvent*>(e));
        if (type != QEvent::MouseButtonPress || !o->isWidgetType()) return false;
        auto* pressed = static_cast<QWidget*>(o);
        notePress(pressed);
        FormWindow* window = nullptr;
        for (QWidget* p = pressed; p && !window; p = p->parentWidget()) window = dynamic_cast<FormWindow*>(p);
        if (window && window->isToolWindow()) return false;
        const Form* form = window ? window->form() : nullptr;
        const Control* control = window ? window->controlOf(pressed) : nullptr;
        Form::pressedOutsideToolWindows(form, control);
        return false;
    }

private:
    // A list: a pick list's window or a drop-down's pop-up.
    static bool isList(QWindow* w) {
        if (!w) return false;
        if (w->type() == Qt::Popup) return true;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == w)
                if (auto* f = dynamic_cast<FormWindow*>(top)) return f->isToolWindow();
        return false;
    }
    bool underClosedList(QWindow* w, QMouseEvent* e) {
        const QPoint at = e->globalPosition().toPoint();
        const bool press = e->type() != QEvent::MouseButtonRelease;
        // Only the clicks of that one click or double-click: where the press on the line was, as
        // the window system counts a second click as one of a double-click. A click the user
        // aims at a field the list stood over, once it has gone, reaches that field.
        const bool sameSpot = (at - pressedAt_).manhattanLength() <= QGuiApplication::styleHints()->mouseDoubleClickDistance();
        // The window system's own times of the clicks tell, however long the pick kept the program.
        const bool sameClick = pressedAtTime_ && e->timestamp() >= *pressedAtTime_ &&
                               e->timestamp() - *pressedAtTime_ <
                                   static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        if (list_ && sameClick && sameSpot && place_.contains(at) && (!list_->isVisible() || list_->frameGeometry() != place_))
            return true;
        if (e->type() == QEvent::MouseButtonPress && isList(w)) {
            list_ = w;
            place_ = w->frameGeometry();
            pressedAt_ = at;
            pressedAtTime_ = e->timestamp();
        } else if (press) {
            list_.clear();
        }
        return false;
    }
    QPointer<QWindow> list_;
    QRect place_;
    QPoint pressedAt_;
    std::optional<quint64> pressedAtTime_;
};

}  // namespace

QtUi::QtUi(QMdiArea* mdi) : mdi_(mdi) {
    if (qApp) qApp->installEventFilter(new PressOutsideLists(qApp));
    installWheelOverFields();
}

QtUi::~QtUi() {
    // A form still loaded outlives its window: it is left without one (as a form loaded hidden).
    for (auto& [form, w] : windows_)
        if (w) {
            w->forget();
            if (form->view() == w.data()) const_cast<Form*>(form)->setView(nullptr);
            delete w.data();
        }
}

FormWindow* QtUi::window(Form& form, bool create) {
    auto it = windows_.find(&form);
    if (it != windows_.end() && it->second) return it->second;
    if (!create) return nullptr;
    auto* w = new FormWindow(form);
    windows_[&form] = w;
    return w;
}

void QtUi::showForm(Form& form, bool modal) {
    FormWindow* w = window(form, true);
    if (mdi_ && form.isMdiChild() && !modal && !w->subWindow) {
        w->subWindow = mdi_->addSubWindow(w);
        w->subWindow->setWindowTitle(qs(form.caption()));
        // A click on the form's surface takes no focus: the child window would take the keys from
        // the field being typed and hand them back with the field's content selected.
        w->subWindow->setFocusPolicy(Qt::NoFocus);
        // Its maximised state is kept with its place.
        QObject::connect(w->subWindow, &QMdiSubWindow::windowStateChanged, w,
                         [f = QPointer<FormWindow>(w)](Qt::WindowStates, Qt::WindowStates now) {
                             if (f && f->form())
                                 f->form()->noteWindowState(now & Qt::WindowMaximized   ? 2
                                                            : now & Qt::WindowMinimized ? 1
                                                                                        : 0);
                         });
        QStyle* st = w->subWindow->style();
        const int edge = st->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, w->subWindow);
        const int title = st->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w->subWindow);
        const QSize room = mdi_->viewport()->size();
        // The form's own size is the inside of the child window, at least what its content needs,
        // kept within the frame's area.
        QSize inside = w->sizeHint();
        if (form.width() > 0 && form.height() > 0) inside = inside.expandedTo(QSize(px(form.width()), px(form.height())));
        w->subWindow->resize(std::min(inside.width() + 2 * edge, std::max(room.width(), 200)),
                             std::min(inside.height() + title + edge, std::max(room.height(), 150)));
        // Its saved place, kept in reach; else centred in the frame.
        const QSize outer = w->subWindow->size();
        const QPoint at = form.hasPosition() ? QPoint(px(form.left()), px(form.top()))
                                             : QPoint((room.width() - outer.width()) / 2, (room.height() - outer.height()) / 2);
        w->subWindow->move(std::max(0, std::min(at.x(), room.width() - outer.width())),
                           std::max(0, std::min(at.y(), room.height() - outer.height())));
        w->subWindow->installEventFilter(w);  // its moves are the form's
        if (QApplication::windowIcon().isNull() || QApplication::windowIcon().name().isEmpty()) {
            // No program icon: an empty one rather than the toolkit's logo.
            QPixmap blank(16, 16);
            blank.fill(Qt::transparent);
            w->subWindow->setWindowIcon(QIcon(blank));
        }
    }
    if (!modal && w->isToolWindow() && !w->subWindow) {
        showToolWindow(*w);
        return;
    }
    if (modal) w->setWindowModality(Qt::ApplicationModal);
    if (form.borderless() && !form.hasPosition()) {
        // Centred on the screen, as the splash loads.
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            const QRect room = s->availableGeometry();
            w->move(room.center() - QPoint(w->width() / 2, w->height() / 2));
        }
    }
    const bool maximised = form.windowState() == 2;
    if (!w->subWindow && !maximised && !w->isToolWindow() && !form.borderless() && !form.hasPosition() && !w->isVisible()) {
        // No place of its own: centred on the window it is opened from (else on the screen).
        QWidget* owner = activeWindow();
        QRect over = owner && owner != w ? owner->frameGeometry() : QRect();
        if (!over.isValid())
            if (QScreen* s = QGuiApplication::primaryScreen()) over = s->availableGeometry();
        const QSize outer = w->size().grownBy(w->frameMargins());
        if (over.isValid()) w->placeOnScreen(over.center() - QPoint(outer.width() / 2, outer.height() / 2));
    }
    // A place kept from a larger screen, or worked out before the size was known, is moved in: the
    // whole window with its title bar stands on the screen.
    if (!w->subWindow && !maximised && !w->isToolWindow()) w->placeOnScreen();
    if (!w->subWindow && mdi_ && !form.borderless()) {
        // A window of its own stays above the frame: a click on the frame's grey area must not
        // bury it behind the frame. Made in the window system only now, where it is to stand: one
        // made at a place kept from a larger screen and moved in after may be shown there first,
        // and the window manager's late word on it would carry it off to a corner.
        QWidget* frame = mdi_->window();
        w->winId();
        if (frame && frame != w && frame->isVisible() && w->windowHandle() && frame->windowHandle())
            w->windowHandle()->setTransientParent(frame->windowHandle());
    }
    if (w->subWindow) {
        if (maximised) w->subWindow->showMaximized();
        else w->subWindow->show();
    }
    if (maximised && !w->subWindow) {
        if (QScreen* s = QGuiApplication::primaryScreen()) w->setGeometry(s->availableGeometry());
        w->showMaximized();
    } else {
        w->show();
    }
    if (form.borderless()) {
        // Painted at once: the program goes on working before it returns to the event loop.
        w->repaint();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    w->raise();
    w->activateWindow();
    // The first activation runs here, so it does not depend on the window manager.
    form.activate();
    w->focusFromModel();
    if (modal) {
        QPointer<FormWindow> guard(w);
        const SplashAside aside(w);
        if (form.isVisible() && form.isLoaded()) w->runModal();
        if (guard) guard->setWindowModality(Qt::NonModal);
    }
}

void QtUi::showToolWindow(FormWindow& w) {
    // Above the window the user works in, without taking its activation or focus.
    QWidget* active = activeWindow();
    if (active && active != &w) {
        w.owner = active;
        w.winId();
        if (QWindow* handle = w.windowHandle()) handle->setTransientParent(active->windowHandle());
    }
    // Beside the field it serves: the one named, else the one being typed into.
    if (auto it = anchors_.find(w.form()); it != anchors_.end()) w.setAnchor(it->second);
    QWidget* focused = QApplication::focusWidget();
    w.setShownFor(focused && focused->window() != &w ? focused : nullptr);
    w.fitToolWindow();
    w.placeBesideAnchor();
    w.shownQuietly();
    w.show();
    w.raise();
    // Once shown its frame and the room its rows take are known.
    w.fitToolWindow();
    w.placeBesideAnchor();
}

void QtUi::anchorChanged(Form& toolWindow, const Control* field) {
    QWidget* widget = field ? widgetOf(field->form(), *field) : nullptr;
    anchors_[&toolWindow] = widget;
    if (FormWindow* w = window(toolWindow, false)) {
        w->setAnchor(widget);
        if (w->isVisible()) w->placeBesideAnchor();
    }
}

void QtUi::hideForm(Form& form) {
    if (FormWindow* w = window(form, false)) {
        w->endModal();
        const bool giveBack = w->isToolWindow() && w->isActiveWindow() && w->owner && w->owner->isVisible();
        if (w->subWindow) w->subWindow->hide();
        w->hide();
        // A click into the tool window activated it; its owner gets the activation back.
        if (giveBack) w->owner->activateWindow();
        if (w->isToolWindow()) {
            // The keyboard focus goes back to the field the list served, so what is typed next
            // lands there (the window system may hand it elsewhere on the way).
            giveFocusBack();
            QTimer::singleShot(0, w, [this] { giveFocusBack(); });
        }
    }
}

void QtUi::giveFocusBack() {
    Form* f = activeForm();
    if (!f || f->isToolWindow()) return;
    FormWindow* w = window(*f, false);
    if (!w || !w->isVisible()) return;
    Control* c = f->activeControl();
    QWidget* field = c ? w->widgetOf(c) : nullptr;
    // The field has the keys already, or what it holds inside does (a cell's editor in a grid).
    if (!field || field->hasFocus() || field->isAncestorOf(QApplication::focusWidget())) return;
    // A click put the list away: the focus is where the user clicked, not back in the field.
    if (QWidget* clicked = recentPressIn(w); clicked && w->controlOf(clicked) && w->controlOf(clicked) != c) return;
    QWidget* top = w->subWindow ? static_cast<QWidget*>(w->subWindow->window()) : w;
    if (!top->isActiveWindow()) top->activateWindow();
    // The field the list served keeps its caret; one the screen moved on to is entered afresh
    // (its content selected, so a typed year replaces the old one).
    const QWidget* before = w->focusWidget();
    field->setFocus(before == field ? Qt::ActiveWindowFocusReason : Qt::OtherFocusReason);
}

int& userActionsUnderWay() {
    static int count = 0;
    return count;
}

namespace {

// Holds back the deferred delete of a window put away while an action is under way
// (user_action.h): a message box the action brought up runs an event loop of its own, in which the
// delete would be done beneath the action. It is done at a later turn, once none is.
class Retirement : public QObject {
public:
    static Retirement& get() {
        static QPointer<Retirement> r;
        if (!r) r = new Retirement(qApp);
        return *r;
    }
    void retire(QWidget* w) {
        w->installEventFilter(this);
        w->deleteLater();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::DeferredDelete || userActionsUnderWay() == 0) return false;
        QTimer::singleShot(20, this, [w = QPointer<QObject>(o)] {
            if (w) w->deleteLater();
        });
        return true;
    }

private:
    using QObject::QObject;
};

void retire(QWidget* w) {
    if (w) Retirement::get().retire(w);
}

}  // namespace

void QtUi::unloadForm(Form& form) {
    anchors_.erase(&form);
    auto it = windows_.find(&form);
    if (it == windows_.end()) return;
    QPointer<FormWindow> w = it->second;
    windows_.erase(it);
    if (!w) return;
    w->endModal();
    // Nothing reaches it any more: a key typed before it goes (the focus still in one of its
    // fields) would go to a form unloaded.
    if (QWidget* focus = QApplication::focusWidget(); focus && (focus == w || w->isAncestorOf(focus))) focus->clearFocus();
    w->setEnabled(false);
    w->hide();
    w->forget();
    form.setView(nullptr);
    if (w->subWindow) {
        // Gone from the frame at once: a dialog opened next (its own event loop) would otherwise
        // stand over an empty child window until the loop ends.
        w->subWindow->hide();
        retire(w->subWindow);
    } else {
        retire(w.data());
    }
}

void QtUi::focusChanged(Form& form) {
    if (FormWindow* w = window(form, false))
        if (w->isActiveWindow()) w->focusFromModel();
}

void QtUi::bringToFront(Form& form) {
    FormWindow* w = window(form, false);
    if (!w || !form.isVisible()) return;
    if (w->subWindow) {
        if (mdi_) mdi_->setActiveSubWindow(w->subWindow);
        w->subWindow->raise();
        if (QWidget* top = w->subWindow->window()) {
            top->raise();
            top->activateWindow();
        }
    } else {
        w->raise();
        w->activateWindow();
    }
    w->focusFromModel();
}

void QtUi::doEvents() { QApplication::processEvents(); }

void QtUi::waitingForOthers() {
    if (QThread::currentThread() != qApp->thread()) return;
    // The pointer goes back once the program's events run again: the wait is over by then.
    static bool shown = false;
    if (!shown) {
        shown = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QTimer::singleShot(0, qApp, [] {
            QApplication::restoreOverrideCursor();
            shown = false;
        });
    }
    // Painted at once, without running the program's events: none of its code runs inside the wait.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->paintingActive()) w->repaint();
}

void QtUi::defer(int delayMs, std::function<void()> work) {
    // An error of the work is shown as an event's is; it never leaves through the event loop.
    QTimer::singleShot(std::max(delayMs, 0), qApp, [work = std::move(work)] {
        try {
            work();
        } catch (const std::exception& e) {
            forms::showEventError(e);
        }
    });
}

std::optional<std::string> QtUi::inputBox(const std::string& prompt, const std::string& title,
                                          const std::string& defaultText) {
    bool ok = false;
    QString text = QInputDialog::getText(activeWindow(), qs(title.empty() ? programTitle() : title), qs(prompt),
                                         QLineEdit::Normal, qs(defaultText), &ok);
    if (!ok) return std::nullopt;
    return ss(text);
}

std::optional<long> QtUi::colorDialog(long initial) {
    QColor c = QColorDialog::getColor(toQColor(initial), activeWindow());
    if (!c.isValid()) return std::nullopt;
    return fromQColor(c);
}

bool QtUi::clipboardHasText() {
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    return m && m->hasText();
}

std::string QtUi::clipboardText() { return ss(QGuiApplication::clipboard()->text()); }
void QtUi::setClipboardText(const std::string& text) { QGuiApplication::clipboard()->setText(qs(text)); }
void QtUi::clearClipboard() { QGuiApplication::clipboard()->clear(); }

bool QtUi::shiftPressed() { return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }

int QtUi::screenWidthTwips() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? twips(s->availableGeometry().width()) : UiBackend::screenWidthTwips();
}

int QtUi::screenHeightTwips() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? twips(s->availableGeometry().height()) : UiBackend::screenHeightTwips();
}

std::optional<ScreenRect> QtUi::controlOnScreen(const Control& control) {
    QWidget* w = widgetOf(control.form(), control);
    if (!w || !w->isVisible()) return std::nullopt;
    const QPoint origin = w->mapToGlobal(QPoint(0, 0));
    return ScreenRect{twips(origin.x()), twips(origin.y()), twips(w->width()), twips(w->height())};
}

void QtUi::pointerChanged(Form* form) {
    if (form) {
        if (FormWindow* w = window(*form, false)) w->applyLook();
        return;
    }
    const MousePointer p = screenPointer();
    if (p == vbDefault) {
        if (overrideCursor_) QApplication::restoreOverrideCursor();
        overrideCursor_ = false;
    } else if (overrideCursor_) {
        QApplication::changeOverrideCursor(cursorFor(p));
    } else {
        QApplication::setOverrideCursor(cursorFor(p));
        overrideCursor_ = true;
    }
}

void QtUi::beep() { QApplication::beep(); }

namespace {

void addEntries(QMenu& menu, const std::vector<PopupEntry>& entries) {
    for (const PopupEntry& e : entries) {
        if (e.isSeparator()) {
            menu.addSeparator();
        } else if (!e.children.empty()) {
            QMenu* sub = menu.addMenu(qs(e.caption));
            sub->setEnabled(e.enabled);
            addEntries(*sub, e.children);
        } else {
            QAction* a = menu.addAction(qs(e.caption));
            a->setEnabled(e.enabled);
            a->setCheckable(e.checked);
            a->setChecked(e.checked);
            a->setData(qs(e.id));
        }
    }
}

}  // namespace

std::optional<std::string> QtUi::popupMenu(const std::vector<PopupEntry>& entries, const PopupPlace& at) {
    ++screenPopupsShown();
    QMenu menu;
    menu.setFont(uiFont());
    addEntries(menu, entries);
    QPoint where = QCursor::pos();
    if (at.control) {
        if (QWidget* w = widgetOf(at.control->form(), *at.control)) where = w->mapToGlobal(QPoint(px(at.x), px(at.y)));
    } else if (at.form) {
        if (QWidget* w = windowOf(*at.form)) where = w->mapToGlobal(QPoint(px(at.x), px(at.y)));
    }
    QAction* chosen = menu.exec(where);
    if (!chosen || chosen->data().toString().isEmpty()) return std::nullopt;
    return ss(chosen->data().toString());
}

bool QtUi::clipboardHasImage() {
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    return m && m->hasImage();
}

std::string QtUi::clipboardImage() {
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

void QtUi::setClipboardImage(const std::string& png) {
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()));
    QGuiApplication::clipboard()->setImage(image);
}

std::optional<FormPicture> QtUi::formPicture(const Form& form) {
    QWidget* w = windowOf(form);
    if (!w || !w->isVisible()) return std::nullopt;
    const QPixmap picture = w->grab();
    if (picture.isNull()) return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) return std::nullopt;
    return FormPicture{PictureSize{picture.width(), picture.height()}, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))};
}

QWidget* QtUi::windowOf(const Form& form) const {
    auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second.data();
}

QWidget* QtUi::widgetOf(const Form& form, const Control& control) const {
    auto it = windows_.find(&form);
    return it == windows_.end() || !it->second ? nullptr : it->second->widgetOf(&control);
}

std::string FileSizeText(long long bytes) {
    if (bytes < 1024) return std::to_string(bytes < 0 ? 0 : bytes) + " バイト";
    static const char* const units[] = {"KB", "MB", "GB", "TB"};
    double size = static_cast<double>(bytes) / 1024;
    int unit = 0;
    for (; size >= 1024 && unit < 3; ++unit) size /= 1024;
    // One decimal below ten ("1.5 MB"), whole units above ("12 KB").
    return (size < 10 ? text::FixedDecimals(size, 1) : text::FixedDecimals(size, 0)) + " " + units[unit];
}

bool loadJapaneseTranslations() {
    static bool loaded = false;
    if (loaded) return true;
    // Qt's own dialogs and menus (file dialogs, the edit menu of a text field) speak Japanese, and
    // write dates and sizes the Japanese way, whatever the machine's language setting.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qtbase_ja", "qt_ja"}) {
        auto* t = new QTranslator(QCoreApplication::instance());
        if (t->load(QString::fromLatin1(name), folder)) {
            QCoreApplication::installTranslator(t);
            loaded = true;
        } else {
            delete t;
        }
    }
    if (loaded) QCoreApplication::installTranslator(new MissingToolkitWords(QCoreApplication::instance()));
    return loaded;
}

QtUi& installQtUi(QMdiArea* mdi) {
    loadJapaneseTranslations();
    static std::shared_ptr<QtUi> ui;
    if (!ui) ui = std::make_shared<QtUi>(mdi);
    else ui->setMdiArea(mdi);
    QApplication::setFont(uiFont());
    setUiBackend(ui);
    setMessageBoxBackend(std::make_shared<QtMessageBoxes>());
    shell::setDialogBackend(std::make_shared<QtDialogs>());
    return *ui;
}

}  // namespace forms::qt
