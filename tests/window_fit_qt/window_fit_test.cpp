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
#include <QLabel>
#include <QStyleOptionViewItem>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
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

#include "core/base/context.h"
#include "core/base/window_pos.h"
#include "platform/dao/database.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/forms.h"
#include "platform/forms/message_box.h"
#include "platform/forms/qt/grid_view.h"
#include "platform/forms/qt/layout_widgets.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/shell/dialogs.h"
#include "platform/text/cp932.h"
#include "platform/text/line_cut.h"
#include "store/registry.h"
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

// The main frame maximised on the screen as the program shows it, the forms shown over it on the
// real widgets.
struct ProgramFrame {
    QMainWindow frame;
    QMdiArea* mdi;
    explicit ProgramFrame(const QRect& room) : mdi(new QMdiArea(&frame)) {
        frame.setCentralWidget(mdi);
        frame.setGeometry(room.marginsRemoved(desktopFrame(&frame)));
        frame.show();
        forms::qt::installQtUi(mdi);
    }
};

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
    void SetUp() override {
        every_form::prepareValuationFile(dir);
        // Every land with an owner and a location as long as the registry takes: the pages' headers
        // show them over more than one line.
        dao::Database registry = dao::Database::open(dir.file("SOUZO/0001/SO_02.MDB"));
        std::string location;
        while (location.size() < 3 * 120) location += "千代田区一番町一丁目二番三号の四";
        for (auto rs = registry.openRecordset("SELECT 標準地番号 FROM 主テーブル"); !rs.Eof(); rs.MoveNext()) {
            const std::string land = rs[0].toText();
            for (auto [index, text] : {std::pair{1, location}, std::pair{3, std::string("鑑定　太郎")}})
                registry.execute("INSERT OR REPLACE INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)",
                                 {land, double(index), text});
        }
    }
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
        ProgramFrame shown(room);
        QMainWindow& frame = shown.frame;
        QMdiArea* mdi = shown.mdi;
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
            // A page with a land's header is also opened as 頁移動 opens it: the header filled before
            // the page shows, the land loaded as it first activates.
            const std::string land = landShown(*form);
            close(frame, *ui, form);
            if (!land.empty() && !keptFromLargerScreen) {
                try {
                    form = make();
                    form->Load();
                    openAsPageJump(*form, land);
                    settle();
                    check(*ui, *form, room, mdi, faults, name + " [頁移動]");
                    picture(name + "_頁移動");
                } catch (const std::exception& e) {
                    faults.push_back(name + ": could not be opened by 頁移動 (" + e.what() + ")");
                }
                close(frame, *ui, form);
            }
        }
        forms::setUiBackend(nullptr);
        // Every form of the program: the name table's and the others.
        if (!only) EXPECT_GE(opened, 220);
        return faults;
    }

    // The land a page with a land's header shows (empty for any other form).
    static std::string landShown(forms::Form& form) {
        if (!form.find("LabelTop") || !form.isVisible()) return {};
        auto* number = dynamic_cast<forms::TextBox*>(form.find("ImText1", 0));
        return number ? number->text() : std::string();
    }
    // As the pages' 頁移動 opens the next page: its header set and the land's caption shown before it
    // shows, the land loaded on its first activation.
    static void openAsPageJump(forms::Form& page, const std::string& land) {
        core::openFile().PageJumpPending = 1;
        if (auto* number = dynamic_cast<forms::TextBox*>(page.find("ImText1", 0))) number->setText(land);
        SOU_SOUZO::LoadStandardLandHeader(page, land);
        page.Show(false);
    }
    static void close(QMainWindow& frame, FitUi& ui, std::unique_ptr<forms::Form>& form) {
        // The frame active again first: the off-screen platform keeps a destroyed active window.
        frame.activateWindow();
        QApplication::processEvents();
        try {
            if (form && form->isLoaded()) form->Unload();
        } catch (const std::exception&) {
        }
        // Gone before the next opens: no event of the window system is left for a dead window.
        form.reset();
        ui.shownAt.clear();
        ui.shownWith.clear();
        core::openFile().PageJumpPending = 0;
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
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
        // A label shows its whole caption: a wrapped one all its lines (a page's header with a long
        // location), another its text's width.
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty() || label->textFormat() == Qt::RichText || !label->pixmap().isNull())
                continue;
            if (label->wordWrap()) {
                const int needs = label->heightForWidth(label->width());
                if (needs > label->height())
                    faults.push_back(name + ": the label '" + label->text().left(20).toStdString() + "…' shows " +
                                     std::to_string(label->height()) + " of the " + std::to_string(needs) +
                                     " pixels its lines take (cut at its top and bottom)");
            }
        }
        // A figure in a grid's cell stands whole in the cell as it is drawn (narrower where its
        // column is narrow), never cut with "…".
        for (QTableView* grid : window->findChildren<QTableView*>()) {
            if (!grid->isVisible() || !grid->model()) continue;
            const bool own = dynamic_cast<forms::qt::GridDelegate*>(grid->itemDelegate()) != nullptr;
            const QRect view = grid->viewport()->rect();
            for (int row = grid->rowAt(0); row >= 0 && row < grid->model()->rowCount(); ++row) {
                if (grid->rowViewportPosition(row) > view.bottom()) break;
                for (int col = 0; col < grid->model()->columnCount(); ++col) {
                    const QModelIndex at = grid->model()->index(row, col);
                    const QString text = at.data().toString();
                    if (grid->isColumnHidden(col) || !forms::qt::GridDelegate::isFigure(text)) continue;
                    QStyleOptionViewItem opt;
                    opt.initFrom(grid);
                    opt.rect = grid->visualRect(at);
                    opt.font = at.data(Qt::FontRole).isValid() ? at.data(Qt::FontRole).value<QFont>() : grid->font();
                    opt.widget = grid;
                    const QFont font = own ? forms::qt::GridDelegate::shownFont(opt, text) : opt.font;
                    const int room = forms::qt::GridDelegate::textRoom(opt);
                    if (room > 0 && QFontMetrics(font).horizontalAdvance(text) > room)
                        faults.push_back(name + ": the figure " + text.toStdString() + " in row " + std::to_string(row + 1) +
                                         " column " + std::to_string(col + 1) + " is cut by its column");
                }
            }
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

// The longest messages the program can give, each shown by the program's own box on the screen:
// the restore's closing message with the archiver's report of 138 files, a list of 400 lines, a path
// of 20,000 characters without a blank and 60 long lines that wrap. The box with its frame stands
// inside the screen's work area, every button of it too, and what it shows ends with the message's
// last line, the lines it leaves out named by their number; its OK answers it.
std::vector<std::string> messageBoxFaults() {
    std::vector<std::string> messages;
    // The lines each message stands for (the archiver's report had 138 files and its count).
    std::vector<long> linesOfMessage;
    auto countLines = [](const std::string& t) { return static_cast<long>(std::count(t.begin(), t.end(), '\n')) + 1; };
    {
        std::string report;
        for (int i = 1; i <= 138; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "展開：SO_%03d.MDB\r\n", i);
            report += line;
        }
        report += "138 個のファイルを展開しました。";
        // As the archiver cuts its report to the caller's buffer of 2,048 bytes.
        report = text::cutLines(report, [](const std::string& t) { return text::sjisLength(t) <= 2047; });
        messages.push_back("復元しました！\r\n\r\n" + report);
        linesOfMessage.push_back(2 + 138 + 1);
    }
    {
        std::string list = "データフォルダや設定のフォルダに、このプログラムのファイルとして使えないものがありました。\n";
        for (int i = 1; i <= 400; ++i) list += "\n/home/share/SOUZO/0001/MAP/図面" + std::to_string(i) + ".bmp";
        messages.push_back(list + "\n\n他の利用者が置いたものでないか確かめてください。");
        linesOfMessage.push_back(countLines(messages.back()));
    }
    messages.push_back("ファイルを読めません。\n[" + std::string(20000, 'x') + "]");
    linesOfMessage.push_back(2);
    {
        std::string lines;
        for (int i = 1; i <= 60; ++i) {
            for (int k = 0; k < 30; ++k) lines += "千代田区一番町一丁目二番三号";
            lines += "\r\n";
        }
        messages.push_back(lines + "この内容で保存しますか？");
        linesOfMessage.push_back(countLines(messages.back()));
    }
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    std::vector<std::string> faults;
    const ProgramFrame shown(room);
    for (std::size_t m = 0; m < messages.size(); ++m) {
        const std::string name = "message " + std::to_string(m + 1);
        // The end of its last line (of a line too long for any box, its last characters).
        std::string lastLine = messages[m].substr(messages[m].rfind('\n') + 1);
        if (lastLine.size() > 60) lastLine = lastLine.substr(lastLine.size() - 10);
        bool looked = false;
        QElapsedTimer shownFor;
        // Looked at once the box is up, however long a loaded machine takes to show it.
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || looked) return;
            // On a display the window manager frames it meanwhile.
            if (!shownFor.isValid()) shownFor.start();
            if (window_fit::onDisplay() && shownFor.elapsed() < 500) return;
            looked = true;
            const QRect outer = box->frameGeometry() != box->geometry() ? box->frameGeometry()
                                                                         : box->geometry().marginsAdded(desktopFrame(box));
            if (!room.contains(outer))
                faults.push_back(name + ": the box with its title bar " + str(outer) + " outside the screen " + str(room));
            for (QPushButton* b : box->findChildren<QPushButton*>()) {
                const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
                if (b->isVisible() && !room.contains(r))
                    faults.push_back(name + ": its button " + b->text().toStdString() + " " + str(r) + " outside the screen");
            }
            // Every line whole in the box's text: none cut at its right.
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                const QRect needs = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 1 << 20), Qt::TextWordWrap, label->text());
                if (needs.width() > label->width() || needs.height() > label->height())
                    faults.push_back(name + ": its text needs " + std::to_string(needs.width()) + "x" + std::to_string(needs.height()) +
                                     " and has " + std::to_string(label->width()) + "x" + std::to_string(label->height()));
            }
            const std::string shown = box->text().toStdString();
            if (shown.size() < lastLine.size() || shown.compare(shown.size() - lastLine.size(), lastLine.size(), lastLine) != 0)
                faults.push_back(name + ": the box does not end with the message's last line");
            if (!box->text().startsWith(QString::fromStdString(messages[m]).left(8)))
                faults.push_back(name + ": the box does not begin with the message's first line");
            // Lines of the message left out are named by their number.
            const std::size_t note = shown.find("（ほか ");
            const long left = note == std::string::npos ? 0 : std::atol(shown.c_str() + note + std::string("（ほか ").size());
            const long hidden = linesOfMessage[m] - countLines(shown) + (note == std::string::npos ? 0 : 1);
            if (left != hidden)
                faults.push_back(name + ": the box says " + std::to_string(left) + " lines were left out, not " + std::to_string(hidden));
            if (const char* folder = std::getenv("MEROVIN_FIT_PICTURES"); folder && *folder)
                QGuiApplication::primaryScreen()->grabWindow(0).save(
                    QString::fromStdString(std::string(folder) + "/message" + std::to_string(m + 1) + "_" +
                                           std::to_string(room.width()) + ".png"));
            if (QAbstractButton* ok = box->defaultButton()) ok->click();
            else box->reject();
        });
        poll.start();
        const int answer = forms::MsgBox(messages[m], forms::vbOKOnly | forms::vbInformation);
        poll.stop();
        if (!looked) faults.push_back(name + ": no box was shown");
        if (answer != forms::vbOK) faults.push_back(name + ": its OK did not answer OK");
    }
    forms::setUiBackend(nullptr);
    forms::setMessageBoxBackend(nullptr);
    return faults;
}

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


TEST_F(WindowFit, EveryMessageBoxAt1366x768) {
    if (window_fit::screenWanted() != QSize(1366, 768)) GTEST_SKIP() << "run with --gtest_filter=*1366x768";
    expectFits(messageBoxFaults());
}

TEST_F(WindowFit, EveryMessageBoxAt1920x1080) {
    if (window_fit::screenWanted() != QSize(1920, 1080)) GTEST_SKIP() << "run with --gtest_filter=*1920x1080";
    expectFits(messageBoxFaults());
}
