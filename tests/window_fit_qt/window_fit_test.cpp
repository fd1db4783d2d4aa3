// Every form of the program opened on the real widgets at 1366x768 and at 1920x1080 (an off-screen
// screen of that size, the main frame maximised on it as the program shows it): the window with the
// frame a desktop window manager puts round it, and every control it shows, lie inside the screen's
// work area, nothing is cut off by the panel it stands in (a part out of view inside a scrolling area
// is in reach, not cut), and a window comes up at the size its content needs rather than growing
// once shown (a window manager framing it meanwhile may keep the first size or place). Once more
// at 1366x768 with every place and size kept in "WindowPos.ini" from a larger screen.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/window_pos.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/forms.h"
#include "platform/forms/message_box.h"
#include "platform/forms/qt/layout_widgets.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/shell/dialogs.h"
#include "core/base/context.h"
#include "support/temp_dir.h"
#include "support_qt/every_form.h"
#include "window_fit.h"

namespace {

// Boxes are answered the careful way (Cancel, No), so no form changes anything while it is looked at.
class CarefulAnswers : public forms::MessageBoxBackend {
public:
    int show(const forms::MessageBoxRequest& r) override {
        switch (r.style & 7) {
            case forms::vbOKCancel: return forms::vbCancel;
            case forms::vbAbortRetryIgnore: return forms::vbIgnore;
            case forms::vbYesNoCancel: return forms::vbCancel;
            case forms::vbYesNo: return forms::vbNo;
            case forms::vbRetryCancel: return forms::vbCancel;
            default: return forms::vbOK;
        }
    }
};

class NoFiles : public shell::DialogBackend {
public:
    std::string chooseFile(const shell::FileDialogRequest&) override { return {}; }
    std::string chooseFolder(const shell::FolderDialogRequest&) override { return {}; }
};

// The forms' own backend, with the size each window has as it is shown noted.
class FitUi : public every_form::PutAwayModals {
public:
    using PutAwayModals::PutAwayModals;
    void showForm(forms::Form& form, bool modal) override {
        PutAwayModals::showForm(form, modal);
        if (modal) return;
        if (QWidget* w = windowOf(form); w && !shownAt.count(w)) {
            shownAt[w] = w->size();
            shownWith[w] = visibleParts(w);
        }
    }
    // The controls a window shows: one that shows a further part once open (a list of codes the
    // first field brings up) follows it, as it would on any later focus.
    static std::set<const QWidget*> visibleParts(const QWidget* w) {
        std::set<const QWidget*> parts;
        for (const QWidget* c : w->findChildren<QWidget*>())
            if (c->isVisibleTo(w)) parts.insert(c);
        return parts;
    }
    std::map<const QWidget*, QSize> shownAt;
    std::map<const QWidget*, std::set<const QWidget*>> shownWith;
};

// What a desktop window manager adds around a window: a title bar and borders, a grip below a
// window that can be resized. The off-screen platform is told to draw no frame, so the forms layer
// places windows by its own estimate, as it does under a window manager until the frame has come;
// the frame checked is the one openbox draws (measured at 1366x768 and 1920x1080 alike).
QMargins desktopFrame(const QWidget* window) {
    const bool fixed = window->minimumSize() == window->maximumSize();
    return fixed ? QMargins(1, 20, 1, 1) : QMargins(1, 20, 1, 5);
}

// Inside a side pane of a splitter (a list, the drawings beside a card), not its widest pane:
// the user drags such a pane wider, its content may scroll.
bool besidePage(QWidget* w) {
    for (QWidget* p = w; p && p->parentWidget(); p = p->parentWidget())
        if (auto* split = qobject_cast<QSplitter*>(p->parentWidget())) {
            const int i = split->indexOf(p);
            const QList<int> sizes = split->sizes();
            for (int k = 0; k < sizes.size(); ++k)
                if (k != i && sizes[k] > sizes.value(i)) return true;
            return false;
        }
    return false;
}

// A button that ends or steps a dialog (OK, Cancel, Close, a wizard's Back, Next, Start).
bool closesOrSteps(const forms::Control& c) {
    if (c.kind() != forms::ControlKind::Button) return false;
    const std::string t = c.caption();
    for (const char* word : {"OK", "ＯＫ", "キャンセル", "ｷｬﾝｾﾙ", "閉じる", "次へ", "< 戻る", "戻る", "開始", "完了"})
        if (t.rfind(word, 0) == 0) return true;
    return false;
}

std::string str(const QRect& r) {
    std::ostringstream o;
    o << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return o.str();
}

// The forms no name table lists (dialogs their screens make themselves): made here, so the walk
// reaches every form of the program.
// Where "WindowPos.ini" keeps every form's frame for the walk from a larger screen (twips).
constexpr int kKeptLeft = 15 * 1500, kKeptTop = 15 * 900;

class WindowFit : public ::testing::Test {
protected:
    void SetUp() override { every_form::prepareValuationFile(dir); }
    void TearDown() override { core::resetContext(); }

    // Posted layouts and sizes run; on a display the window manager frames the window meanwhile.
    static void settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        if (!window_fit::onDisplay()) return;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // A picture of the whole screen, frames included, when MEROVIN_FIT_PICTURES names a folder.
    static void picture(const std::string& name) {
        const char* folder = std::getenv("MEROVIN_FIT_PICTURES");
        if (!folder || !*folder) return;
        const QSize s = window_fit::screenWanted();
        const QString file = QString::fromStdString(std::string(folder) + "/" + name + "_" + std::to_string(s.width()) + ".png");
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
    }

    // Opens every form the program can open by name and answers the faults found. Kept from a
    // larger screen: each form's place and size in "WindowPos.ini" are those a user left it at on a
    // 1920x1080 screen, far to the right and low.
    std::vector<std::string> walk(bool keptFromLargerScreen = false) {
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_EQ(room.size(), window_fit::screenWanted());
        QMainWindow frame;
        auto* mdi = new QMdiArea(&frame);
        frame.setCentralWidget(mdi);
        frame.setGeometry(room.marginsRemoved(desktopFrame(&frame)));
        frame.show();
        forms::qt::installQtUi(mdi);
        auto ui = std::make_shared<FitUi>(mdi);
        forms::setUiBackend(ui);
        forms::setMessageBoxBackend(std::make_shared<CarefulAnswers>());
        shell::setDialogBackend(std::make_shared<NoFiles>());
        QApplication::processEvents();
        std::vector<std::string> faults;
        int opened = 0;
        const char* only = std::getenv("MEROVIN_FIT_ONLY");
        std::set<std::string> seen;
        bool tookKeptPlace = false;
        for (const every_form::Factory& make : every_form::factories()) {
            std::unique_ptr<forms::Form> form;
            std::string name;
            try {
                form = make();
                if (!form) continue;
                name = form->name();
                if (!seen.insert(name).second) continue;
                if (only && *only && ("," + std::string(only) + ",").find("," + name + ",") == std::string::npos) continue;
                if (keptFromLargerScreen) MduWnd::SaveWindowPos(MduWnd::FormPlace{name, kKeptLeft, kKeptTop, 15 * 1000, 15 * 700, true, 0}, "");
                form->Load();
                if (!form->isLoaded()) continue;
                tookKeptPlace = keptFromLargerScreen && form->hasPosition() && form->left() == kKeptLeft && form->top() == kKeptTop;
                form->Show(false);
                settle();
            } catch (const std::exception& e) {
                faults.push_back(name + ": could not be opened (" + e.what() + ")");
                continue;
            }
            ++opened;
            if (std::getenv("MEROVIN_FIT_LIST")) {
                QWidget* w = ui->windowOf(*form);
                std::fprintf(stderr, "FIT %s %s %s\n", name.c_str(), form->isVisible() ? "shown" : "hidden",
                             w ? str(w->frameGeometry()).c_str() : "");
            }
            if (form->isVisible()) {
                checkShownSize(*ui, *form, faults, name);
                if (tookKeptPlace) checkMovedIn(*ui, *form, room, faults, name);
                every_form::visitStates(
                    *form,
                    [&](const std::string& state) {
                        // Beside its drawings a card may scroll sideways where the screen is narrower
                        // than the card and its pictures (1366 wide): the pane stays in the window.
                        check(*ui, *form, room, mdi, faults, name + (state.empty() ? "" : " [" + state + "]"),
                              state == "ID_図面パネル");
                        picture(name + (state.empty() ? "" : "_" + state));
                        return true;
                    },
                    settle);
            }
            // The frame active again first: the off-screen platform keeps a destroyed active window.
            frame.activateWindow();
            QApplication::processEvents();
            try {
                if (form->isLoaded()) form->Unload();
            } catch (const std::exception&) {
            }
            // Gone before the next opens: no event of the window system is left for a dead window.
            form.reset();
            ui->shownAt.clear();
            ui->shownWith.clear();
            for (int i = 0; i < 3; ++i) QApplication::processEvents();
        }
        forms::setUiBackend(nullptr);
        // Every form of the program: the name table's and the others.
        if (!only) EXPECT_GE(opened, 220);
        return faults;
    }

    // A window kept far to the right and low on a larger screen is moved in as far as needed and no
    // farther: it stands in the screen's lower right corner, where the user left it (within what
    // the forms layer's estimate of a frame not yet come may differ from the frame drawn).
    static void checkMovedIn(FitUi& ui, forms::Form& form, const QRect& room, std::vector<std::string>& faults,
                             const std::string& name) {
        QWidget* window = ui.windowOf(form);
        if (!window || window->isMaximized() || qobject_cast<QMdiSubWindow*>(window->parentWidget())) return;
        const QRect outer = window->frameGeometry() != window->geometry() ? window->frameGeometry()
                                                                           : window->geometry().marginsAdded(desktopFrame(window));
        if (outer.right() < room.right() - 10 || outer.bottom() < room.bottom() - 10)
            faults.push_back(name + ": kept far to the lower right, stands at " + str(outer) + " instead of the corner of " +
                             str(room));
    }

    // A window of its own comes up at the size its content needs: one that grows once shown may keep
    // its first size (its grid cut, its buttons below) where a window manager frames it meanwhile.
    static void checkShownSize(FitUi& ui, forms::Form& form, std::vector<std::string>& faults, const std::string& name) {
        QWidget* window = ui.windowOf(form);
        const auto shown = window ? ui.shownAt.find(window) : ui.shownAt.end();
        if (shown == ui.shownAt.end() || window->isMaximized() || qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            return;
        const std::set<const QWidget*>& had = ui.shownWith[window];
        for (const QWidget* c : FitUi::visibleParts(window))
            if (!had.count(c)) return;
        const QSize was = shown->second, now = window->size();
        if (now.width() > was.width() || now.height() > was.height())
            faults.push_back(name + ": window shown at " + std::to_string(was.width()) + "x" + std::to_string(was.height()) +
                             ", grown to " + std::to_string(now.width()) + "x" + std::to_string(now.height()) + " once shown");
    }

    static void check(FitUi& ui, forms::Form& form, const QRect& room, QMdiArea* mdi, std::vector<std::string>& faults,
                      const std::string& name, bool pageMayScrollSideways = false) {
        QWidget* window = ui.windowOf(form);
        if (!window) return;
        QRect outer;
        auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        if (sub) {
            // A child of the frame: inside the frame's area, and so on the screen.
            const QRect area = mdi->viewport()->rect();
            if (!area.contains(sub->geometry()))
                faults.push_back(name + ": child window " + str(sub->geometry()) + " outside the frame's area " + str(area));
            outer = QRect(mdi->viewport()->mapToGlobal(sub->pos()), sub->size());
        } else {
            const bool framed = window->frameGeometry() != window->geometry();
            // Maximised, it is the window manager that fits it to the work area.
            outer = framed                 ? window->frameGeometry()
                    : window->isMaximized() ? window->geometry()
                                            : window->geometry().marginsAdded(desktopFrame(window));
            if (!room.contains(outer))
                faults.push_back(name + ": window with its title bar " + str(outer) + " outside the screen " + str(room));
        }
        const QRect inside(window->mapToGlobal(QPoint(0, 0)), window->size());
        // Every command of a tool bar is in view: none hides behind its » button.
        for (QToolBar* bar : window->findChildren<QToolBar*>())
            if (bar->isVisible())
                for (QToolButton* more : bar->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
                    if (more->isVisible()) {
                        std::string hidden;
                        for (QAction* a : bar->actions())
                            if (a->isVisible() && !a->isSeparator() && bar->widgetForAction(a) &&
                                !bar->widgetForAction(a)->isVisible())
                                hidden += (hidden.empty() ? "" : ", ") + a->text().toStdString();
                        faults.push_back(name + ": the tool bar hides " + hidden + " behind its » button");
                    }
        // A grid of a few rows (a reference line, a total) shows them whole: they are not cut to a
        // sliver by its scroll bar or the room around it.
        for (QTableView* grid : window->findChildren<QTableView*>()) {
            if (!grid->isVisible() || !grid->model()) continue;
            const int rows = grid->model()->rowCount();
            if (rows == 0 || rows > 3 || grid->isRowHidden(rows - 1)) continue;
            const int bottom = grid->rowViewportPosition(rows - 1) + grid->rowHeight(rows - 1);
            if (bottom > grid->viewport()->height())
                faults.push_back(name + ": a grid of " + std::to_string(rows) + " rows shows " +
                                 std::to_string(grid->viewport()->height()) + " of their " + std::to_string(bottom) +
                                 " pixels");
        }
        // A page that scrolls sideways hides what stands on its right (buttons, boxes of a row): the
        // long fields give way first. A grid's own columns may scroll.
        for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
            if (!area->isVisible() || area->viewport()->width() <= 20 || !area->horizontalScrollBar()->isVisible()) continue;
            if (besidePage(area) || (pageMayScrollSideways && area != window->findChild<QScrollArea*>())) continue;
            const QRect view(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
            for (forms::Control* c : form.controls()) {
                QWidget* w = ui.widgetOf(form, *c);
                if (!w || !w->isVisible() || !area->isAncestorOf(w) || qobject_cast<QAbstractScrollArea*>(w)) continue;
                bool inGrid = false;
                for (QWidget* p = w->parentWidget(); p && p != area; p = p->parentWidget())
                    if (qobject_cast<QAbstractItemView*>(p)) inGrid = true;
                const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
                if (!inGrid && r.right() > view.right())
                    faults.push_back(name + ": " + c->name() + "(" + std::to_string(c->index()) + ") " + str(r) +
                                     " past the right edge of its page " + str(view) + " (scrolled sideways)");
            }
        }
        for (forms::Control* c : form.controls()) {
            QWidget* w = ui.widgetOf(form, *c);
            if (!w || !w->isVisible()) continue;
            QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
            if (r.isEmpty()) continue;
            // Up to the window: a scrolling area's view may hold a part out of sight (in reach by
            // scrolling); any other panel must hold the control whole.
            bool reachable = true;
            for (QWidget* p = w->parentWidget(); p && p != window && reachable; p = p->parentWidget()) {
                const QRect pr(p->mapToGlobal(QPoint(0, 0)), p->size());
                auto* scroll = qobject_cast<QAbstractScrollArea*>(p->parentWidget());
                if (scroll && scroll->viewport() == p) {
                    const QRect whole = r;
                    r = r.intersected(pr);
                    // A dialog's buttons are in view as it opens: a wizard's 次へ and キャンセル
                    // never wait below its page.
                    if (form.isDialog() && closesOrSteps(*c) && r != whole)
                        faults.push_back(name + ": button " + c->name() + "(" + std::to_string(c->index()) + ") " +
                                         str(whole) + " out of view in a dialog " + str(pr));
                    if (r.isEmpty()) reachable = false;  // scrolled out of view: in reach
                    continue;
                }
                if (!pr.contains(r)) {
                    faults.push_back(name + ": " + c->name() + "(" + std::to_string(c->index()) + ") " + str(r) +
                                     " cut by its panel " + str(pr));
                    reachable = false;
                }
            }
            if (!reachable || r.isEmpty()) continue;
            if (!inside.contains(r) || !room.contains(r))
                faults.push_back(name + ": " + c->name() + "(" + std::to_string(c->index()) + ") " + str(r) +
                                 " outside its window " + str(inside) + " or the screen");
        }
    }

    testing_support::TempDir dir;
};

void expectFits(const std::vector<std::string>& faults) {
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
}

}  // namespace

TEST_F(WindowFit, EveryFormAt1366x768) {
    if (window_fit::screenWanted() != QSize(1366, 768)) GTEST_SKIP() << "run with --gtest_filter=*1366x768";
    expectFits(walk());
}

TEST_F(WindowFit, EveryFormKeptOnALargerScreenAt1366x768) {
    if (window_fit::screenWanted() != QSize(1366, 768)) GTEST_SKIP() << "run with --gtest_filter=*1366x768";
    expectFits(walk(true));
}

TEST_F(WindowFit, EveryFormAt1920x1080) {
    if (window_fit::screenWanted() != QSize(1920, 1080)) GTEST_SKIP() << "run with --gtest_filter=*1920x1080";
    expectFits(walk());
}
