// The entry walk on a desktop: the forms that hold every kind of control and list of the program
// (the registry, pages 1-6, the worksheet, the transaction, large-factory, golf and rental cards,
// the case list, the long scrolled survey sheets of the five land classes), shown in the program's frame on an X server with a window manager, entered as
// a user enters them with keys and clicks that go in through the server (desktop.h). Each field is
// clicked and typed into and left by Enter; each list is picked from by a click, a double-click,
// Enter, and after a click on its title bar, and typed on after the pick; a drop-down by a click
// on its second line, a double-click on its last and Down with Enter; options, ticks and
// pages are clicked. What the program's forms hold is read back after each step: the keys land
// in the field clicked and nowhere else, the pick hands the keys to a box that takes them, no
// list stands over a field, and a click that puts a list away reaches nothing under it.
//
// The cases exist only on a desktop (on_desktop.sh sets MEROVIN_ON_DESKTOP); by hand:
//   tests/entry_walk_qt/on_desktop.sh [-s 1920x1080] build/tests/test_entry_walk --gtest_filter=DesktopWalk.*
// MEROVIN_DESKTOP_ONLY=SO_02,SO_08 walks those forms only (any of the program's);
// MEROVIN_DESKTOP_PICTURES=<folder> keeps a picture of the screen at each finding,
// MEROVIN_DESKTOP_LISTS=<folder> one of each pick list as it first opens.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cases/ui/Qv_SO_S05.h"
#include "cases/ui/SO_T01_1.h"
#include "core/base/context.h"
#include "platform/dao/database.h"
#include "desktop.h"
#include "entry_walk.h"
#include "masters/general_masters.h"
#include "masters/lookups.h"
#include "masters/master_catalogue.h"
#include "masters/prefecture_masters.h"
#include "masters/ui/SO_MST2.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "platform/forms/qt/form_window.h"
#include "platform/forms/qt/qt_ui.h"
#include "sheets/SO_08.h"
#include "sheets/survey/survey_sheet.h"
#include "store/ui/SO_02.h"
#include "support/temp_dir.h"
#include "support_qt/every_form.h"
#include "support_qt/user.h"
#include "walk_ui.h"

namespace {

using forms::Control;
using forms::ControlKind;

// The forms walked on the desktop, what each stands for, and the walk (a CTest case of its own,
// run beside the others) that takes it.
struct DesktopForm {
    const char* name;
    const char* what;
    int walk;
};
const DesktopForm kDesktopForms[] = {
    {"SO_02", "標準地登録", 0},  {"SO_03", "1頁", 0},           {"SO_04", "2頁", 0},        {"SO_05", "3頁", 0},
    {"SO_06", "4頁", 0},         {"SO_07", "5頁", 0},           {"SO_08", "6頁", 0},        {"SO_OPT_11", "精通者意見価格調書", 0},
    {"KAN_JireiIchiran", "事例一覧", 0},
    {"SO_T01_1", "取引事例", 1}, {"Qv_SO_S05", "賃貸事例", 1},
    {"SO_T02_1", "大規模工場", 2}, {"SO_T03_1", "ゴルフ場", 2},
    {"SO_H1", "標準宅地調書（住宅地）", 3}, {"SO_H2", "標準宅地調書（商業地）", 3}, {"SO_H3", "標準宅地調書（工業地）", 3},
    {"SO_H4", "標準宅地調書（大規模工場用地）", 3}, {"SO_H5", "標準宅地調書（ゴルフ場用地等）", 3},
};
const char* const kWalks[] = {"RegistryPagesWorksheetAndCaseList", "TransactionAndRentalCards", "FactoryAndGolfCards",
                              "SurveySheets"};

std::string str(const QString& s) { return s.toStdString(); }

// Where a hand clicks a line of a list: the middle of what the list shows of it. A drop-down
// narrower than its lines' own width (the toolkit sizes them as menu entries) cuts them at its
// edge, and the middle of the whole line stands outside the list, where a press puts it away.
QPoint spotOfLine(const QAbstractItemView* v, const QModelIndex& i) {
    return v->viewport()->mapToGlobal((v->visualRect(i) & v->viewport()->rect()).center());
}

bool isLine(const QWidget* w) { return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w); }

bool takesTyping(const QWidget* w) {
    if (auto* line = qobject_cast<const QLineEdit*>(w)) return !line->isReadOnly() && line->isEnabled();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(w)) return !edit->isReadOnly() && edit->isEnabled();
    return w && w->isEnabled();
}

// The desktop's session: the valuation file, the program's frame maximised by the window manager,
// the forms backend, the keyboard, the mouse and the message boxes.
class DesktopSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(desktop::onX()) << "the desktop cases run on an X server (on_desktop.sh)";
        ASSERT_TRUE(desktop::waitForWindowManager(10000)) << "no window manager took the screen";
        every_form::prepareValuationFile(dir);
        // Lists of several lines: the municipalities of the prefecture, addresses typed before.
        {
            dao::Database cities = dao::Database::open(masters::ensurePrefectureMaster(3, 13));
            int row = 2;
            for (const auto& [code, name] : std::vector<std::pair<int, const char*>>{
                     {101, "千代田区"}, {102, "中央区"}, {103, "港区"}, {104, "新宿区"}, {105, "文京区"}, {113, "渋谷区"},
                     {114, "中野区"}, {115, "杉並区"}})
                cities.execute("INSERT INTO マスタ (行番号, コード, 内容, 印刷内容) VALUES (" + std::to_string(row++) + ", " +
                               std::to_string(code) + ", '" + name + "', '" + name + "')");
        }
        for (const char* town : {"世田谷区三軒茶屋一丁目", "世田谷区太子堂二丁目", "世田谷区下馬一丁目", "世田谷区野沢二丁目"})
            KELMAR::RegisterMasterText(3, town);
        frame = std::make_unique<QMainWindow>();
        mdi = new QMdiArea(frame.get());
        frame->setCentralWidget(mdi);
        frame->setWindowTitle(QStringLiteral("Merovin"));
        frame->showMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get(), 5000)) << "the frame never became the active window";
        // Maximised by the window manager and still (on a busy machine that comes later than the
        // activation): the forms are laid out in the frame as the user has it.
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QRect was = frame->frameGeometry();
                desktop::pause(200);
                return frame->isMaximized() && frame->frameGeometry() == was && room.contains(was) &&
                       was.width() >= room.width() - 8 && was.height() >= room.height() - 8;
            },
            10000))
            << "the frame was not maximised";
        forms::qt::installQtUi(mdi);
        ui = std::make_shared<entry_walk::WalkUi>(mdi);
        forms::setUiBackend(ui);
        shell::setDialogBackend(std::make_shared<entry_walk::NoFiles>());
        input = std::make_unique<desktop::Input>();
        boxes = std::make_unique<desktop::Boxes>(*input);
        desktop::pause(300);
    }
    void TearDown() override {
        for (forms::Form* f : forms::loadedForms()) {
            try {
                f->Unload();
            } catch (const std::exception&) {
            }
        }
        forms::setUiBackend(nullptr);
        boxes.reset();
        input.reset();
        frame.reset();
        core::resetContext();
    }
    // A form made by its name: registered, or one the registry of every form makes.
    std::unique_ptr<forms::Form> make(const std::string& name) {
        if (auto f = forms::createForm(name)) return f;
        for (const every_form::Factory& factory : every_form::factories())
            if (auto f = factory(); f && f->name() == name) return f;
        return nullptr;
    }
    // Shown in the frame as the program shows it, and brought to the front; the registry and the
    // rental card with a new land or case to enter, as a user starts one (the number typed, Enter,
    // the question answered by Enter).
    bool open(forms::Form& form) {
        form.Load();
        if (!form.isLoaded()) return false;
        auto* rental = dynamic_cast<cases::ui::Qv_SO_S05*>(&form);
        if (rental) rental->Disp(nullptr, nullptr, 0);
        else form.Show(false);
        desktop::pause(400);
        if (!form.isVisible()) return false;
        // Still where the frame lays it out (a busy machine lays a new window out over a second):
        // a place measured from its fields is measured from where they stay.
        if (QWidget* w = windowOf(form)) {
            QRect was;
            QElapsedTimer clock, still;
            clock.start();
            still.start();
            while (clock.elapsed() < 5000 && still.elapsed() < 500) {
                const QRect now = desktop::onScreen(w);
                if (now != was) {
                    was = now;
                    still.restart();
                }
                desktop::pause(25);
            }
        }
        windowOf(form)->window()->activateWindow();
        desktop::pause(100);
        auto typeAt = [&](Control& c, const char* text) {
            QWidget* w = widgetOf(form, c);
            if (!w) return;
            input->click(desktop::onScreen(w).center());
            input->type(QString::fromUtf8(text));
            input->key(Qt::Key_Return);
            desktop::pause(400);
        };
        if (form.name() == "SO_02") {
            boxes->answers = {true};
            typeAt(static_cast<SO_02&>(form).ImText1[0], "N-1");
        } else if (rental) {
            boxes->answers = {true, true};
            typeAt(rental->ImT_S05_1[0], "R");
            typeAt(rental->ImN_S05_1[0], "1");
        }
        boxes->answers.clear();
        return form.isVisible();
    }
    QWidget* windowOf(const forms::Form& f) const { return ui->windowOf(f); }
    QWidget* widgetOf(const forms::Form& f, const Control& c) const { return ui->widgetOf(f, c); }

    testing_support::TempDir dir;
    std::unique_ptr<QMainWindow> frame;
    QMdiArea* mdi = nullptr;
    std::shared_ptr<entry_walk::WalkUi> ui;
    std::unique_ptr<desktop::Input> input;
    std::unique_ptr<desktop::Boxes> boxes;
};

// The walk over the forms of one session.
class DesktopWalker {
public:
    DesktopWalker(entry_walk::WalkUi& ui, desktop::Input& input, desktop::Boxes& boxes) : ui_(ui), in_(input), boxes_(boxes) {}
    void walk(forms::Form& form);
    std::vector<std::string> findings;
    int fields = 0, lists = 0, picks = 0, clicks = 0, wheels = 0, dates = 0;

private:
    void note(const Control& c, const std::string& what);
    QWidget* widget(const Control& c) const { return ui_.widgetOf(c.form(), c); }
    // Puts away a list left open, as a user does with Escape before going on.
    void putAwayLists();
    // Scrolled into view, the spot a click on the control aims at; none when it is out of reach.
    std::optional<QPoint> aimAt(const Control& c, QWidget* w);
    bool clickInto(Control& c, QWidget* w);
    // Clicked, typed into and left by Enter; the pick list the click opened, if any.
    forms::Form* typeInto(Control& c, QWidget* w);
    void pickTrials(Control& c, forms::Form& list, bool allWays);
    void comboTrials(Control& c, QComboBox* box);
    void cellTrial(forms::Grid& g, int col, int row);
    void clickTrial(Control& c, QWidget* w);
    void pageTrials(Control& c, QTabWidget* tabs);
    // The wheel turned over every control with the focus elsewhere and with the focus brought by
    // the keys: nothing changes, the focus stays, a drop-down scrolls the window.
    void wheelTrials(forms::Form& form);
    void wheelTrial(Control& c, QWidget* w, const std::string& how);
    // Dates that do not exist typed into every date box (keys of the keyboard's own) and left.
    void dateTrial(forms::Form& form, const entry_walk::DateGroup& g, const entry_walk::NoDate& d);
    void checkListPlace(const Control& served, forms::Form& list);
    // After a pick: the keys go to a box that takes them, which is the form's focus; a key typed
    // lands there and nowhere else.
    void checkHandBack(const Control& served, const std::string& how, Control* expected);
    std::string where_;
    std::set<std::string> placesSeen_;
    std::set<std::string> listsWalked_;
    entry_walk::WalkUi& ui_;
    desktop::Input& in_;
    desktop::Boxes& boxes_;
};

void DesktopWalker::note(const Control& c, const std::string& what) {
    const std::string line = where_ + ": " + c.displayName() + ": " + what;
    for (const std::string& f : findings)
        if (f == line) return;
    findings.push_back(line);
    std::fprintf(stderr, "FINDING %s\n", line.c_str());
    if (const char* folder = std::getenv("MEROVIN_DESKTOP_PICTURES"))
        if (QScreen* s = QGuiApplication::primaryScreen())
            s->grabWindow(0).save(QDir(QString::fromUtf8(folder)).filePath(QStringLiteral("finding-%1.png").arg(findings.size())));
}

void DesktopWalker::putAwayLists() {
    for (int i = 0; i < 3 && entry_walk::shownPickList(); ++i) in_.key(Qt::Key_Escape);
    if (QWidget* popup = QApplication::activePopupWidget()) {
        in_.key(Qt::Key_Escape);
        if (QApplication::activePopupWidget() == popup) popup->close();
    }
    for (forms::Form* f : forms::loadedForms())
        if (f->isToolWindow() && f->isVisible()) f->Hide();
    for (Control* c : forms::activeForm() ? forms::activeForm()->controls() : std::vector<Control*>{}) c->giveUpHeldTyping();
}

std::optional<QPoint> DesktopWalker::aimAt(const Control& c, QWidget* w) {
    on_screen::User().scrollIntoView(w);
    QWidget* typing = entry_walk::typingWidget(w);
    const QRect r = desktop::onScreen(typing) & desktop::onScreen(typing->window());
    if (r.width() < 4 || r.height() < 4) return std::nullopt;
    return r.center();
}

bool DesktopWalker::clickInto(Control& c, QWidget* w) {
    const auto at = aimAt(c, w);
    if (!at) return false;
    ++clicks;
    in_.click(*at);
    QWidget* now = QApplication::focusWidget();
    if (!entry_walk::within(now, w) || !c.hasFocus()) {
        forms::Form* active = forms::activeForm();
        Control* held = active ? active->activeControl() : nullptr;
        note(c, "a click on it leaves the keys at " + entry_walk::describe(now) + ", the form's focus on " +
                    (held ? held->form().name() + "." + held->displayName() : std::string("nothing")));
        return false;
    }
    return true;
}

forms::Form* DesktopWalker::typeInto(Control& c, QWidget* w) {
    const std::vector<std::string> values = entry_walk::valuesFor(c, 0, 0);
    if (values.empty()) return nullptr;
    const std::string& v = values.front();
    const entry_walk::Snapshot before = entry_walk::snapshot();
    const std::size_t said = boxes_.prompts.size();
    // A click into the box that has the focus already (Enter brought it there) places the caret,
    // as on every desktop: the user selects what it holds to type over it.
    const bool hadFocus = c.hasFocus();
    if (!clickInto(c, w)) return nullptr;
    ++fields;
    forms::Form* opened = entry_walk::shownPickList();
    if (opened) checkListPlace(c, *opened);
    // Words of the input method (an era's name) the keyboard alone does not give: the walk off
    // the screen types them.
    for (char ch : v)
        if (static_cast<unsigned char>(ch) >= 0x80) return opened;
    if (hadFocus) in_.key(Qt::Key_A, false, true);
    // A list the click opened (the field's own) stays: the keys go to the field all the same.
    in_.type(QString::fromStdString(v));
    QWidget* typing = entry_walk::typingWidget(w);
    QString shown;
    if (auto* line = qobject_cast<QLineEdit*>(typing)) shown = line->text();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(typing)) shown = edit->toPlainText();
    const bool number = c.kind() == ControlKind::NumberBox;
    const bool there = number ? entry_walk::figure(str(shown)) == entry_walk::figure(v) : str(shown) == v;
    if (!there && boxes_.prompts.size() == said) note(c, "typed '" + v + "' after a click on it: it shows '" + str(shown) + "'");
    in_.key(isLine(typing) && qobject_cast<QPlainTextEdit*>(typing) ? Qt::Key_Tab : Qt::Key_Return);
    const entry_walk::Snapshot after = entry_walk::snapshot();
    const std::string key = c.form().name() + "." + c.displayName();
    for (const std::string& k : entry_walk::differing(after, before)) {
        if (k == key) continue;
        const std::string got = entry_walk::valueIn(after, k), had = entry_walk::valueIn(before, k);
        // Keys lost to a box that held something: what it held, the text typed added to it (a
        // box the screen fills from the field may hold the very figure).
        if (!had.empty() && got.size() == had.size() + v.size() && got.find(v) != std::string::npos &&
            (got.rfind(had, 0) == 0 || got.find(had) == v.size()))
            note(c, "typed '" + v + "' after a click on it and Enter: " + k + " takes it ('" + got + "')");
    }
    return opened;
}

// Where a list stands once it has settled: framed by the window manager, and still for a while
// (placed again by its frame once the frame has come), as the user sees it.
QRect settledPlace(QWidget* window, const QWidget* field) {
    QRect last, lastField;
    QElapsedTimer clock, still;
    clock.start();
    still.start();
    // A window the manager frames is waited for longer: a loaded machine may be seconds late with
    // the frame, and the list is placed again by it.
    const Qt::WindowFlags flags = window->windowFlags();
    const Qt::WindowType type = window->windowType();
    const bool framed = !(flags & Qt::FramelessWindowHint) && type != Qt::Popup && type != Qt::ToolTip;
    while (clock.elapsed() < (framed ? 30000 : 5000)) {
        // The list and the field it serves both still: the window manager's frame and the list's
        // place again by it come some moments apart on a busy machine.
        const QRect now = window->frameGeometry();
        const QRect fieldNow = field ? desktop::onScreen(field) : QRect();
        if (now != last || fieldNow != lastField || (framed && now == window->geometry())) {
            last = now;
            lastField = fieldNow;
            still.restart();
        } else if (still.elapsed() >= 1000) {
            break;
        }
        desktop::pause(25);
    }
    return last;
}

void DesktopWalker::checkListPlace(const Control& served, forms::Form& list) {
    QWidget* window = ui_.windowOf(list);
    if (!window) return;
    const std::string key = where_ + "|" + served.displayName();
    if (!placesSeen_.insert(key).second) return;
    const QRect place = settledPlace(window, widget(served));
    for (const std::string& covered : entry_walk::controlsUnder(ui_, served, place))
        note(served, "its pick list (" + list.caption() + ") stands over " + covered);
    // Whole on the screen of its field: no line of it under the screen's edge.
    if (QWidget* field = widget(served))
        if (QScreen* s = field->screen(); s && !s->availableGeometry().contains(place)) {
            const QRect a = s->availableGeometry();
            note(served, "its pick list (" + list.caption() + ") runs past the screen (" + std::to_string(place.left()) + "," +
                             std::to_string(place.top()) + " " + std::to_string(place.width()) + "x" +
                             std::to_string(place.height()) + " on " + std::to_string(a.width()) + "x" +
                             std::to_string(a.height()) + ")");
        }
    if (const char* folder = std::getenv("MEROVIN_DESKTOP_LISTS"))
        if (QScreen* s = QGuiApplication::primaryScreen())
            s->grabWindow(0).save(QDir(QString::fromUtf8(folder)).filePath(QString::fromStdString(where_ + "-" + served.displayName() + ".png")));
}

void DesktopWalker::checkHandBack(const Control& served, const std::string& how, Control* expected) {
    forms::Form* active = forms::activeForm();
    Control* held = active ? active->activeControl() : nullptr;
    QWidget* now = QApplication::focusWidget();
    QWidget* heldWidget = held ? widget(*held) : nullptr;
    if (expected && held != expected) {
        note(served, "after a pick " + how + " the focus is on " +
                         (held ? held->form().name() + "." + held->displayName() : std::string("nothing")) + ", not on " +
                         expected->displayName() + " as after a pick by a click");
        return;
    }
    if (!held || !now || !entry_walk::within(now, heldWidget)) {
        note(served, "after a pick " + how + " the keys go to " + entry_walk::describe(now) + ", the form's focus being on " +
                         (held ? held->form().name() + "." + held->displayName() : std::string("nothing")));
        return;
    }
    if (!takesTyping(now)) {
        note(served, "after a pick " + how + " the caret is in " + held->displayName() + ", which takes no typing");
        return;
    }
    if (!isLine(now)) return;
    const entry_walk::Snapshot before = entry_walk::snapshot();
    in_.type(QStringLiteral("7"));
    const entry_walk::Snapshot after = entry_walk::snapshot();
    const std::string key = held->form().name() + "." + held->displayName();
    bool landed = false;
    for (const std::string& k : entry_walk::differing(after, before)) {
        if (k == key) landed = true;
        else if (entry_walk::valueIn(after, k).find('7') != std::string::npos)
            note(served, "after a pick " + how + " a key typed lands in " + k + ", the caret being in " + held->displayName());
    }
    // A text box shows the key at once; a number box as it is left.
    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(now)) text = line->text();
    if (!landed && !text.contains(QLatin1Char('7')))
        note(served, "after a pick " + how + " a key typed into " + held->displayName() + " is lost");
    in_.key(Qt::Key_Backspace);
}

void DesktopWalker::pickTrials(Control& c, forms::Form& list, bool allWays) {
    ++lists;
    checkListPlace(c, list);
    QWidget* window = ui_.windowOf(list);
    auto lineOf = [&]() -> std::pair<QListWidget*, QPoint> {
        if (!window || !list.isVisible()) return {nullptr, {}};
        for (QListWidget* v : window->findChildren<QListWidget*>())
            if (v->isVisible() && v->count() > 0) {
                int row = v->currentRow() + 1;
                if (row <= 0 || row >= v->count()) row = 0;
                v->scrollToItem(v->item(row));
                desktop::pause(20);
                return {v, spotOfLine(v, v->model()->index(row, 0))};
            }
        return {nullptr, {}};
    };
    auto reopen = [&]() -> bool {
        putAwayLists();
        if (!clickInto(c, widget(c))) return false;
        return list.isVisible();
    };
    // By a click on a line.
    auto [view, at] = lineOf();
    if (!view) return;
    in_.click(at);
    ++picks;
    // Gone, or shown again for the field the screen moved on to.
    auto stillOpen = [&] { return list.isVisible() && list.servedField() == &c; };
    if (stillOpen()) {
        note(c, "a click on a line of its pick list (" + list.caption() + ") leaves the list open");
        return;
    }
    forms::Form* active = forms::activeForm();
    Control* target = active ? active->activeControl() : nullptr;
    checkHandBack(c, "by a click on a line of " + list.caption(), nullptr);
    if (!allWays) return;
    // By a double-click: the list goes with the first click, and the second reaches nothing.
    if (reopen()) {
        auto [v2, at2] = lineOf();
        if (v2) {
            in_.doubleClick(at2);
            ++picks;
            if (stillOpen()) note(c, "a double-click on a line of its pick list (" + list.caption() + ") leaves it open");
            else checkHandBack(c, "by a double-click on a line of " + list.caption(), target);
        }
    }
    // By Enter on the line marked by Down.
    if (reopen()) {
        in_.key(Qt::Key_Down);
        in_.key(Qt::Key_Return);
        ++picks;
        if (stillOpen()) note(c, "Down and Enter leave its pick list (" + list.caption() + ") open");
        else checkHandBack(c, "by Down and Enter in " + list.caption(), nullptr);
    }
    // After a click on the list's title bar, a click on a line picks it and the keys go back.
    if (reopen() && window) {
        const QRect frame = window->frameGeometry(), inside = window->geometry();
        if (inside.top() - frame.top() >= 8) {
            in_.click(QPoint(frame.left() + std::min(40, frame.width() / 3), (frame.top() + inside.top()) / 2));
            auto [v3, at3] = lineOf();
            if (v3) {
                in_.click(at3);
                ++picks;
                if (stillOpen()) {
                    note(c, "after a click on its pick list's title bar, a click on a line of " + list.caption() + " picks nothing");
                } else {
                    checkHandBack(c, "by a click on a line after one on the title bar of " + list.caption(), nullptr);
                }
            }
        }
    }
    putAwayLists();
}

void DesktopWalker::comboTrials(Control& c, QComboBox* box) {
    if (box->count() < 2) return;
    auto open = [&]() -> QAbstractItemView* {
        putAwayLists();
        auto at = aimAt(c, box);
        if (!at) return nullptr;
        in_.click(desktop::onScreen(box).topLeft() + QPoint(box->width() - 6, box->height() / 2));
        QAbstractItemView* v = box->view();
        // However long the window system takes to show it.
        (void)QTest::qWaitFor([&] { return v && v->isVisible(); }, 10000);
        if (!v || !v->isVisible()) {
            note(c, "a click on its arrow opens no list");
            return nullptr;
        }
        return v;
    };
    auto lineAt = [&](QAbstractItemView* v, int row) {
        const QModelIndex i = v->model()->index(row, box->modelColumn());
        v->scrollTo(i);
        desktop::pause(20);
        return spotOfLine(v, i);
    };
    ++lists;
    auto* combo = static_cast<forms::ComboBox*>(&c);
    const int count = box->count();
    // A click on line 2 picks it (line 1 where line 2 is the one shown: a line other than the
    // one the list opens on, which stands over the box).
    if (QAbstractItemView* v = open()) {
        const int row = box->currentIndex() == 1 ? 0 : 1;
        in_.click(lineAt(v, row));
        ++picks;
        if (v->isVisible()) note(c, "a click on a line of its list leaves the list open");
        else if (combo->ListIndex() != row) note(c, "a click on line " + std::to_string(row + 1) + " of its list picks line " + std::to_string(combo->ListIndex() + 1));
        else if (!c.hasFocus()) note(c, "after a pick by a click the focus is on " + entry_walk::describe(QApplication::focusWidget()));
    }
    // A double-click on the last line picks it (line 1 where the last is the one shown), and the
    // second click reaches nothing under the list.
    if (QAbstractItemView* v = open()) {
        const int row = box->currentIndex() == count - 1 ? 0 : count - 1;
        const entry_walk::Snapshot before = entry_walk::snapshot();
        in_.doubleClick(lineAt(v, row));
        ++picks;
        if (v->isVisible()) {
            note(c, "a double-click on a line of its list leaves the list open");
        } else {
            if (combo->ListIndex() != row) note(c, "a double-click on line " + std::to_string(row + 1) + " of its list picks line " + std::to_string(combo->ListIndex() + 1));
            if (!c.hasFocus())
                note(c, "the second click of a double-click on a line of its list lands on " + entry_walk::describe(QApplication::focusWidget()));
        }
        (void)before;
    }
    // Down and Enter pick the next line.
    if (QAbstractItemView* v = open()) {
        const int was = box->currentIndex();
        in_.key(Qt::Key_Down);
        in_.key(Qt::Key_Return);
        ++picks;
        if (v->isVisible()) note(c, "Down and Enter leave its list open");
        else if (combo->ListIndex() != std::min(was + 1, count - 1)) note(c, "Down and Enter in its list pick line " + std::to_string(combo->ListIndex() + 1));
    }
    putAwayLists();
}

void DesktopWalker::cellTrial(forms::Grid& g, int col, int row) {
    auto* view = qobject_cast<QAbstractItemView*>(widget(g));
    if (!view) return;
    const std::vector<std::string> values = entry_walk::valuesFor(g, col, row);
    if (values.empty()) return;
    const QModelIndex at = view->model()->index(row - 1, col - 1);
    view->scrollTo(at);
    on_screen::User().scrollIntoView(view->viewport(), view->visualRect(at));
    const QRect cell(view->viewport()->mapToGlobal(view->visualRect(at).topLeft()), view->visualRect(at).size());
    if ((cell & desktop::onScreen(view->viewport())).width() < 4) return;
    const std::size_t said = boxes_.prompts.size();
    ++fields;
    ++clicks;
    in_.click(cell.center());
    const std::string name = g.displayName() + "[" + std::to_string(col) + "," + std::to_string(row) + "]";
    if (g.ActiveCol() != col || g.ActiveRow() != row || !entry_walk::within(QApplication::focusWidget(), view)) {
        note(g, "a click on cell [" + std::to_string(col) + "," + std::to_string(row) + "] leaves the keys at " +
                    entry_walk::describe(QApplication::focusWidget()) + ", the active cell [" + std::to_string(g.ActiveCol()) + "," +
                    std::to_string(g.ActiveRow()) + "]");
        return;
    }
    const std::string& v = values.front();
    in_.type(QString::fromStdString(v));
    in_.key(Qt::Key_Return);
    const std::string got = g.GetText(col, row);
    const bool number = entry_walk::numberCell(g.cellType(col, row));
    const bool there = number ? entry_walk::figure(got) == entry_walk::figure(v) : got == v;
    if (!there && boxes_.prompts.size() == said) note(g, "typed '" + v + "' into cell " + name + " and Enter: it holds '" + got + "'");
    putAwayLists();
}

void DesktopWalker::clickTrial(Control& c, QWidget* w) {
    const auto at = aimAt(c, w);
    if (!at) return;
    ++clicks;
    const bool was = c.kind() == ControlKind::CheckBox ? static_cast<forms::CheckBox&>(c).value() != 0
                                                       : static_cast<forms::OptionButton&>(c).value();
    const std::size_t said = boxes_.prompts.size();
    in_.click(*at);
    const bool now = c.kind() == ControlKind::CheckBox ? static_cast<forms::CheckBox&>(c).value() != 0
                                                       : static_cast<forms::OptionButton&>(c).value();
    // The click reached it: it changed, or took the focus (a screen may put a tick back by its
    // own rule), or the screen said why not.
    if (now == was && !c.hasFocus() && boxes_.prompts.size() == said && c.enabled() && c.form().isVisible())
        note(c, std::string("a click on it leaves it ") + (now ? "on" : "off") + " and the focus at " +
                    entry_walk::describe(QApplication::focusWidget()));
    putAwayLists();
}

void DesktopWalker::pageTrials(Control& c, QTabWidget* tabs) {
    QTabBar* bar = tabs->tabBar();
    for (int i = 0; i < tabs->count(); ++i) {
        const int page = (tabs->currentIndex() + 1) % tabs->count();
        if (!bar->isTabEnabled(page) || !bar->isTabVisible(page)) continue;
        ++clicks;
        in_.click(bar->mapToGlobal(bar->tabRect(page).center()));
        if (static_cast<forms::Tabs&>(c).current() != page) note(c, "a click on page " + std::to_string(page + 1) + " leaves page " + std::to_string(static_cast<forms::Tabs&>(c).current() + 1));
    }
}

void DesktopWalker::wheelTrial(Control& c, QWidget* w, const std::string& how) {
    QWidget* aim = entry_walk::typingWidget(w);
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) aim = view->viewport();
    const auto at = aimAt(c, aim);
    if (!at) return;
    ++wheels;
    forms::Form& form = c.form();
    Control* held = form.activeControl();
    QWidget* keys = QApplication::focusWidget();
    const bool turns = qobject_cast<QComboBox*>(w) != nullptr;
    const std::vector<int> was = entry_walk::scrollPositions(aim);
    const bool room = entry_walk::canScroll(aim, 1);
    const entry_walk::Snapshot before = entry_walk::snapshot();
    in_.wheel(*at, 1);
    if (!form.isLoaded() || !form.isVisible()) return;
    if (const std::string changed = entry_walk::changes(entry_walk::snapshot(), before); !changed.empty())
        note(c, "the wheel turned over it " + how + " changes " + changed);
    if (form.activeControl() != held || QApplication::focusWidget() != keys)
        note(c, "the wheel turned over it " + how + " takes the focus (to " + entry_walk::describe(QApplication::focusWidget()) + ")");
    if (turns && room && entry_walk::scrollPositions(aim) == was) note(c, "the wheel turned over it " + how + " does not scroll the window");
}

void DesktopWalker::wheelTrials(forms::Form& form) {
    for (Control* c : form.controls()) {
        if (!form.isLoaded() || !form.isVisible()) return;
        if (!entry_walk::takesTheWheelTrial(*c)) continue;
        QWidget* w = widget(*c);
        if (!w || !w->isVisible() || !entry_walk::hasRoom(w)) continue;
        putAwayLists();
        if (!c->hasFocus()) wheelTrial(*c, w, "with the focus elsewhere");
        if (!form.isVisible() || !entry_walk::focusByTheKeys(form, *c)) continue;
        desktop::pause(20);
        putAwayLists();
        if (c->hasFocus()) wheelTrial(*c, w, "with the focus brought by the keys");
    }
    putAwayLists();
}

void DesktopWalker::dateTrial(forms::Form& form, const entry_walk::DateGroup& g, const entry_walk::NoDate& d) {
    auto usable = [](const Control* c) { return c && c->enabled() && c->visibleOnForm() && !c->locked(); };
    Control* box = entry_walk::partOf(g, d.part);
    if (!usable(box) || !form.isLoaded() || !form.isVisible()) return;
    auto waitForBoxes = [&](std::size_t said) {
        (void)QTest::qWaitFor([&] { return boxes_.prompts.size() > said && !QApplication::activeModalWidget(); }, 1500);
    };
    putAwayLists();
    if (d.february) {
        if (!usable(g.month) || !clickInto(*g.month, widget(*g.month))) return;
        in_.key(Qt::Key_A, false, true);
        in_.type("2");
        const std::size_t said = boxes_.prompts.size();
        in_.key(Qt::Key_Return);
        waitForBoxes(said);
        putAwayLists();
        if (static_cast<forms::NumberBox*>(g.month)->value() != 2) return;
    }
    if (!clickInto(*box, widget(*box))) return;
    ++dates;
    in_.key(Qt::Key_A, false, true);
    const entry_walk::Snapshot before = entry_walk::snapshot();
    const std::size_t said = boxes_.prompts.size();
    in_.type(QString::fromUtf8(d.text));
    in_.key(Qt::Key_Return);
    waitForBoxes(said);
    // The date is judged as it is left: Enter on through the parts after, as they stand.
    for (int k = 0; k < 3 && form.isLoaded() && boxes_.prompts.size() == said && form.activeControl() != box &&
                    entry_walk::ofDate(g, form.activeControl());
         ++k) {
        const Control* from = form.activeControl();
        in_.key(Qt::Key_Return);
        (void)QTest::qWaitFor(
            [&] { return !QApplication::activeModalWidget() && (boxes_.prompts.size() > said || form.activeControl() != from); },
            1500);
    }
    if (!form.isLoaded() || !form.isVisible()) return;
    const std::string what = std::string("typed '") + d.text + "' as " + entry_walk::partName(d.part) +
                             (d.february ? " of February" : "") + " and Enter";
    const entry_walk::NoDateVerdict verdict = entry_walk::judgeNoDate(
        *box, d, std::vector<std::string>(boxes_.prompts.begin() + static_cast<std::ptrdiff_t>(said), boxes_.prompts.end()));
    const bool held = verdict.held;
    if (!verdict.fault.empty()) note(*box, what + ": " + verdict.fault);
    if (held && !entry_walk::within(QApplication::focusWidget(), widget(*box)))
        note(*box, what + ": the keys go to " + entry_walk::describe(QApplication::focusWidget()) + " while it holds the text");
    if (held) in_.key(Qt::Key_Escape);
    putAwayLists();
    if (const std::string changed = entry_walk::changes(entry_walk::typedValues(entry_walk::snapshot(), form),
                                                         entry_walk::typedValues(before, form));
        !changed.empty())
        note(*box, what + (held ? ", then Escape" : "") + ": " + changed);
}

void DesktopWalker::walk(forms::Form& form) {
    where_ = form.name();
    QWidget* window = ui_.windowOf(form);
    if (!window) return;
    // Brought to the front as a user does, by a click on its title bar where it has one of its own.
    window->window()->activateWindow();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) sub->mdiArea()->setActiveSubWindow(sub);
    desktop::pause(150);
    std::vector<Control*> controls = form.controls();
    for (Control* c : controls) {
        if (!form.isLoaded() || !form.isVisible()) return;
        if (!c->enabled() || !c->visibleOnForm()) continue;
        QWidget* w = widget(*c);
        if (!w || !w->isVisible() || !entry_walk::hasRoom(w)) continue;
        putAwayLists();
        switch (c->kind()) {
        case ControlKind::TextBox:
        case ControlKind::NumberBox: {
            if (c->locked()) break;
            // The field's own list, opened as it is entered, before anything is typed (a text typed
            // leaves a list of names only the lines it begins): picked from in every way, once per
            // list; then the field is typed into.
            if (!clickInto(*c, w)) break;
            if (forms::Form* list = entry_walk::shownPickList()) {
                checkListPlace(*c, *list);
                const bool first = listsWalked_.insert(where_ + "|" + list->caption() + "|" + c->name()).second;
                pickTrials(*c, *list, first);
            }
            if (!form.isLoaded() || !form.isVisible()) return;
            putAwayLists();
            typeInto(*c, w);
            break;
        }
        case ControlKind::ComboBox: {
            auto* box = qobject_cast<QComboBox*>(w);
            if (!box) break;
            if (static_cast<forms::ComboBox*>(c)->style() != 2) typeInto(*c, w);
            comboTrials(*c, box);
            break;
        }
        case ControlKind::CheckBox:
        case ControlKind::OptionButton: clickTrial(*c, w); break;
        case ControlKind::Tabs:
            if (auto* tabs = qobject_cast<QTabWidget*>(w)) pageTrials(*c, tabs);
            break;
        case ControlKind::Grid: {
            auto& g = static_cast<forms::Grid&>(*c);
            if (g.OperationMode() == 1 || g.locked()) break;
            auto* view = qobject_cast<QAbstractItemView*>(w);
            if (!view) break;
            // The first cell that takes typing of the first columns that have one.
            int walked = 0;
            for (int col = 1; col <= g.MaxCols() && walked < 3; ++col)
                for (int row = 1; row <= std::min(g.MaxRows(), 3); ++row) {
                    if (!g.takesEntry(col, row)) continue;
                    if (!(view->model()->flags(view->model()->index(row - 1, col - 1)) & Qt::ItemIsEditable)) continue;
                    const int type = g.cellType(col, row);
                    if (type == forms::CellTypeComboBox || type == forms::CellTypeCheckBox || type == forms::CellTypeButton ||
                        type == forms::CellTypeDate || type == forms::CellTypeTime)
                        continue;
                    cellTrial(g, col, row);
                    ++walked;
                    break;
                }
            break;
        }
        default: break;
        }
    }
    putAwayLists();
    if (form.isLoaded() && form.isVisible()) wheelTrials(form);
    for (const entry_walk::DateGroup& g : entry_walk::dateGroups(form))
        for (const entry_walk::NoDate& d : entry_walk::datesThatDoNotExist())
            if (d.keys) dateTrial(form, g, d);
    putAwayLists();
}

class WalkOfTheForms : public DesktopSession {
public:
    explicit WalkOfTheForms(int walk) : walk_(walk) {}
    void TestBody() override;

private:
    int walk_;
};

void WalkOfTheForms::TestBody() {
    QElapsedTimer clock;
    clock.start();
    const char* only = std::getenv("MEROVIN_DESKTOP_ONLY");
    DesktopWalker walker(*ui, *input, *boxes);
    std::vector<std::string> problems;
    // Stations typed before (最寄駅・路線名): their list opens on a field near the foot of a long
    // sheet that scrolls. Only the survey sheets' walk, which has the time for it.
    if (std::strcmp(kWalks[walk_], "SurveySheets") == 0)
        for (const char* station : {"渋谷", "三軒茶屋", "池尻大橋"}) KELMAR::RegisterMasterText(9, station);
    // By hand, any form of the program by its name.
    std::vector<DesktopForm> walked;
    std::vector<std::string> names;
    if (only)
        for (std::size_t from = 0; from <= std::strlen(only);) {
            const std::size_t to = std::string(only).find(',', from);
            names.push_back(std::string(only).substr(from, to == std::string::npos ? std::string::npos : to - from));
            from = to == std::string::npos ? std::strlen(only) + 1 : to + 1;
        }
    for (const std::string& n : names) walked.push_back({n.c_str(), "", walk_});
    if (!only)
        for (const DesktopForm& d : kDesktopForms)
            if (d.walk == walk_) walked.push_back(d);
    for (const DesktopForm& d : walked) {
        QElapsedTimer formClock;
        formClock.start();
        std::unique_ptr<forms::Form> form = make(d.name);
        if (!form) {
            problems.push_back(std::string(d.name) + " (" + d.what + "): no such form");
            continue;
        }
        if (!open(*form)) {
            problems.push_back(std::string(d.name) + " (" + d.what + "): did not open");
            continue;
        }
        const int fields = walker.fields, lists = walker.lists, wheels = walker.wheels, dates = walker.dates;
        walker.walk(*form);
        std::fprintf(stderr, "DESKTOP %s (%s): %d fields, %d lists, %d wheels, %d dates, %lld ms\n", d.name, d.what,
                     walker.fields - fields, walker.lists - lists, walker.wheels - wheels, walker.dates - dates,
                     static_cast<long long>(formClock.elapsed()));
        frame->activateWindow();
        try {
            if (form->isLoaded()) form->Unload();
        } catch (const std::exception&) {
        }
        for (forms::Form* f : forms::loadedForms())
            if (f != form.get()) f->Unload();
        form.reset();
        desktop::pause(100);
    }
    std::string failed;
    for (const std::string& p : problems) failed += p + "\n";
    for (const std::string& f : walker.findings) failed += f + "\n";
    for (const std::string& b : boxes->withoutKeys) failed += "a message box came up without the keys: " + b + "\n";
    std::fprintf(stderr, "desktop walk: %d fields, %d lists, %d picks, %d clicks, %lld ms\n", walker.fields, walker.lists,
                 walker.picks, walker.clicks, static_cast<long long>(clock.elapsed()));
    EXPECT_TRUE(failed.empty()) << failed;
}

// The cases are there on a desktop only.
const bool registered = [] {
    if (qEnvironmentVariableIsEmpty("MEROVIN_ON_DESKTOP")) return false;
    for (int walk = 0; walk < static_cast<int>(std::size(kWalks)); ++walk)
        ::testing::RegisterTest("DesktopWalk", kWalks[walk], nullptr, nullptr, __FILE__, __LINE__,
                                [walk]() -> DesktopSession* { return new WalkOfTheForms(walk); });
    return true;
}();

}  // namespace


// Single faults a user met on the desktop, each as it was met.
namespace {

class DesktopCase : public DesktopSession {
protected:
    // A click on a control where it stands on the screen, scrolled into view first.
    void clickOn(const forms::Form& f, const Control& c) {
        QWidget* w = widgetOf(f, c);
        ASSERT_NE(w, nullptr) << c.displayName();
        on_screen::User().scrollIntoView(w);
        input->click(desktop::onScreen(entry_walk::typingWidget(w)).center());
    }
    QListWidget* linesOf(forms::Form* list) {
        if (!list || !list->isVisible()) return nullptr;
        for (QListWidget* v : windowOf(*list)->findChildren<QListWidget*>())
            if (v->isVisible() && v->count() > 0) return v;
        return nullptr;
    }
    QPoint lineAt(QListWidget* v, int row) {
        v->scrollToItem(v->item(row));
        desktop::pause(20);
        return spotOfLine(v, v->model()->index(row, 0));
    }
    std::string focusName() {
        forms::Form* f = forms::activeForm();
        Control* c = f ? f->activeControl() : nullptr;
        return c ? c->displayName() : "nothing";
    }
};

// The registry, 市区町村ｺｰﾄﾞ of a new land in 東京都: its list opens; a line picked by a double-click,
// by one click and by Enter gives the code; the keys go on into a box that takes them (not into
// the grey print name beside it, which takes none), and the second click of the double-click
// reaches no box under the list: 利用者（所有者）名 keeps what it held.
class CityListOfTheRegistry : public DesktopCase {
public:
    void TestBody() override {
        enum class How { DoubleClick, Click, Enter };
        for (How how : {How::DoubleClick, How::Click, How::Enter}) {
            SCOPED_TRACE(static_cast<int>(how));
            auto form = make("SO_02");
            ASSERT_TRUE(form && open(*form));
            auto& s = static_cast<SO_02&>(*form);
            s.ImNumber1[12].setValue(13);
            s.ImText1[3].setText("山田");
            clickOn(s, s.ImNumber1[13]);
            QListWidget* lines = linesOf(entry_walk::shownPickList());
            ASSERT_NE(lines, nullptr) << "the municipalities' list opens as 市区町村ｺｰﾄﾞ is entered";
            ASSERT_GE(lines->count(), 3);
            if (how == How::DoubleClick) {
                input->doubleClick(lineAt(lines, 2));
            } else if (how == How::Click) {
                input->click(lineAt(lines, 2));
            } else {
                input->key(Qt::Key_Down);
                input->key(Qt::Key_Down);
                input->key(Qt::Key_Return);
            }
            EXPECT_EQ(entry_walk::shownPickList(), nullptr);
            EXPECT_NE(s.ImNumber1[13].value(), 0) << "a municipality picked";
            auto* now = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(now, nullptr) << "the keys go to " << entry_walk::describe(QApplication::focusWidget());
            EXPECT_FALSE(now->isReadOnly()) << "the caret is in " << focusName() << ", which takes no typing";
            EXPECT_FALSE(s.ImText1[3].hasFocus()) << "the second click reached 利用者（所有者）名";
            input->type("5");
            input->key(Qt::Key_Return);
            EXPECT_EQ(s.ImText1[3].text(), "山田");
            forms::Control* typedInto = nullptr;
            for (forms::Control* c : s.controls())
                if (c->kind() == ControlKind::NumberBox && c != &s.ImNumber1[13] && static_cast<forms::NumberBox*>(c)->value() == 5)
                    typedInto = c;
            if (!typedInto)
                for (forms::Control* c : s.controls())
                    if (c->kind() == ControlKind::TextBox && static_cast<forms::TextBox*>(c)->text() == "5") typedInto = c;
            EXPECT_NE(typedInto, nullptr) << "the 5 typed after the pick is lost";
            s.Unload();
        }
    }
};

// Page 6: the group list of row 4 of 個性率の内訳 opens below its field or beside it, over no field,
// so the click meant for row 2's rate lands there and "-5" goes into row 2's rate, not into row
// 4's group; after a click on the list's title bar, a click on the line 街路 picks it and the
// next key goes on into the page, not into the list.
class GroupListOfPageSix : public DesktopCase {
public:
    void TestBody() override {
        auto form = make("SO_08");
        ASSERT_TRUE(form && open(*form));
        auto& p = static_cast<sheets::SO_08&>(*form);
        clickOn(p, p.ImText1[12]);
        forms::Form* list = entry_walk::shownPickList();
        ASSERT_NE(linesOf(list), nullptr) << "the group list opens as row 4's group is entered";
        const QRect at = settledPlace(windowOf(*list), widgetOf(p, p.ImText1[12]));
        const QRect field = desktop::onScreen(widgetOf(p, p.ImText1[12]));
        EXPECT_GE(at.bottom(), field.bottom()) << "the list stands above row 4's group";
        for (const std::string& covered : entry_walk::controlsUnder(*ui, p.ImText1[12], at)) ADD_FAILURE() << "the list stands over " << covered;
        clickOn(p, p.ImNumber1[2]);
        EXPECT_TRUE(p.ImNumber1[2].hasFocus()) << "the click meant for row 2's rate lands on " << focusName();
        input->type("-5");
        input->key(Qt::Key_Tab);
        EXPECT_EQ(p.ImNumber1[2].value(), -5);
        EXPECT_EQ(p.ImText1[12].text(), "");

        clickOn(p, p.ImText1[9]);
        list = entry_walk::shownPickList();
        QListWidget* lines = linesOf(list);
        ASSERT_NE(lines, nullptr);
        QWidget* window = windowOf(*list);
        const QRect frame = window->frameGeometry(), inside = window->geometry();
        ASSERT_GE(inside.top() - frame.top(), 8) << "the list has a title bar of the window manager's";
        input->click(QPoint(frame.left() + 30, (frame.top() + inside.top()) / 2));
        QListWidgetItem* street = lines->findItems(QStringLiteral("街路"), Qt::MatchStartsWith).value(0);
        ASSERT_NE(street, nullptr);
        input->click(lineAt(lines, lines->row(street)));
        EXPECT_EQ(p.ImText1[9].text(), "街路") << "the click on 街路 after one on the title bar picks it";
        EXPECT_FALSE(list->isVisible() && list->servedField() == &p.ImText1[9]);
        QWidget* now = QApplication::focusWidget();
        EXPECT_TRUE(now && now->window() == frame_window()) << "the next key goes to " << entry_walk::describe(now);
        input->type("7");
        EXPECT_EQ(p.ImText1[9].text(), "街路");
        const std::string held = focusName();
        bool landed = false;
        for (forms::Control* c : p.controls())
            if (c->hasFocus() && c->kind() == ControlKind::TextBox) landed = static_cast<forms::TextBox*>(c)->text().find('7') != std::string::npos;
            else if (c->hasFocus() && c->kind() == ControlKind::NumberBox) landed = qobject_cast<QLineEdit*>(widgetOf(p, *c))->text().contains('7');
        EXPECT_TRUE(landed) << "the 7 typed after the pick is lost (the focus on " << held << ")";
        p.SSActiveToolBars1.run("ID_戻る");
    }
    QWidget* frame_window() const { return frame.get(); }
};

// The transaction card's 所在 (its list of addresses typed before, wider than the room beside the
// box on a 1366x768 screen): the list stands over no field, at the same place each time it opens,
// whichever field was entered before; the field right of the address (評価員 on the card's next
// row, under where the list stood) takes a click given at once after a pick.
class AddressListOfTheTransactionCard : public DesktopCase {
public:
    void TestBody() override {
        auto form = make("SO_T01_1");
        ASSERT_TRUE(form && open(*form));
        auto& card = static_cast<SO_T01_1&>(*form);
        forms::Control* address = &card.ImText1[59];
        forms::Control* appraiser = &card.ImText1[60];
        forms::Control* lot = &card.ImText1[63];
        std::optional<QRect> first;
        for (forms::Control* before : {lot, appraiser, lot}) {
            clickOn(*form, *before);
            input->key(Qt::Key_Escape);
            clickOn(*form, *address);
            forms::Form* list = entry_walk::shownPickList();
            ASSERT_NE(linesOf(list), nullptr) << "the addresses' list opens as 所在 is entered";
            QWidget* window = windowOf(*list);
            const QRect at = settledPlace(window, widgetOf(*form, *address));
            ASSERT_NE(at, window->geometry()) << "framed by the window manager";
            for (const std::string& covered : entry_walk::controlsUnder(*ui, *address, at)) ADD_FAILURE() << "the list stands over " << covered;
            // Where it stands from the field (the page may have scrolled a little to the field clicked).
            const QRect fromField = at.translated(-desktop::onScreen(widgetOf(*form, *address)).topLeft());
            if (!first) first = fromField;
            EXPECT_EQ(fromField, *first) << "after " << before->displayName();
            // A line picked by a click, and at once a click on 評価員.
            QListWidget* lines = linesOf(list);
            input->click(lineAt(lines, 0));
            clickOn(*form, *appraiser);
            EXPECT_TRUE(appraiser->hasFocus()) << "the click on 評価員 after the pick lands on " << focusName();
        }
        form->Unload();
    }
};

// The registry: a new 標準地番号 typed and Enter, the question answered by Enter; 1.2 s later the
// first click on a 宅地区分 takes, land after land.
class LandKindAfterANewNumber : public DesktopCase {
public:
    void TestBody() override {
        auto form = make("SO_02");
        ASSERT_TRUE(form && open(*form));
        auto& s = static_cast<SO_02&>(*form);
        int lost = 0;
        for (int land = 0; land < 6; ++land) {
            const int kind = 1 + land % 5;
            boxes->answers = {true};
            clickOn(s, s.ImText1[0]);
            input->key(Qt::Key_A, false, true);
            input->type(QString("K-%1").arg(land + 1));
            const std::size_t said = boxes->prompts.size();
            input->key(Qt::Key_Return);
            (void)QTest::qWaitFor([&] { return boxes->prompts.size() > said && !QApplication::activeModalWidget(); }, 3000);
            ASSERT_EQ(s.LoadedLandNumber(), "K-" + std::to_string(land + 1));
            desktop::pause(1200);
            clickOn(s, s.SSOption1[kind]);
            if (!s.SSOption1[kind].value()) {
                ++lost;
                ADD_FAILURE() << "land " << land + 1 << ": the first click on 宅地区分 " << kind + 1 << " did not take";
            }
        }
        EXPECT_EQ(lost, 0);
    }
};

// Letters pasted from the selection by a middle click into a number box (the registry's 地積): the
// box keeps its figure and says why the paste went nowhere.
class LettersPastedByAMiddleClick : public DesktopCase {
public:
    void TestBody() override {
        auto form = make("SO_02");
        ASSERT_TRUE(form && open(*form));
        auto& s = static_cast<SO_02&>(*form);
        boxes->answers = {true};
        clickOn(s, s.ImText1[0]);
        input->key(Qt::Key_A, false, true);
        input->type("M-1");
        const std::size_t asked = boxes->prompts.size();
        input->key(Qt::Key_Return);
        (void)QTest::qWaitFor([&] { return boxes->prompts.size() > asked && !QApplication::activeModalWidget(); }, 3000);
        ASSERT_EQ(s.LoadedLandNumber(), "M-1");
        s.ImNumber1[1].setValue(123);
        QApplication::clipboard()->setText(QStringLiteral("abc"), QClipboard::Selection);
        ASSERT_TRUE(QApplication::clipboard()->supportsSelection());
        QWidget* w = widgetOf(s, s.ImNumber1[1]);
        ASSERT_NE(w, nullptr);
        on_screen::User().scrollIntoView(w);
        const std::size_t said = boxes->prompts.size();
        input->middleClick(desktop::onScreen(w).center());
        (void)QTest::qWaitFor([&] { return boxes->prompts.size() > said && !QApplication::activeModalWidget(); }, 3000);
        ASSERT_GT(boxes->prompts.size(), said) << "nothing is said";
        EXPECT_NE(boxes->prompts.back().find("貼り付けた「abc」は数値ではない"), std::string::npos) << boxes->prompts.back();
        EXPECT_DOUBLE_EQ(s.ImNumber1[1].value(), 123);
    }
};

// 地積 of the registry: a figure with the blanks and line end of a copied cell, pasted by the middle
// button, goes in as its keys would type it (250.5), as Ctrl+V puts it.
class AFigurePastedByAMiddleClick : public DesktopCase {
public:
    void TestBody() override {
        auto form = make("SO_02");
        ASSERT_TRUE(form && open(*form));
        auto& s = static_cast<SO_02&>(*form);
        s.ImNumber1[1].setValue(123);
        QWidget* w = widgetOf(s, s.ImNumber1[1]);
        ASSERT_NE(w, nullptr);
        on_screen::User().scrollIntoView(w);
        clickOn(s, s.ImNumber1[1]);
        input->key(Qt::Key_A, false, true);
        input->key(Qt::Key_Delete);
        // (Selecting the figure made it the selection: the copied cell is selected after.)
        QApplication::clipboard()->setText(QStringLiteral(" 250.5\r\n"), QClipboard::Selection);
        ASSERT_TRUE(QApplication::clipboard()->supportsSelection());
        const std::size_t said = boxes->prompts.size();
        input->middleClick(desktop::onScreen(w).center());
        input->key(Qt::Key_Tab);
        desktop::pause(200);
        EXPECT_EQ(boxes->prompts.size(), said) << boxes->prompts.back();
        EXPECT_DOUBLE_EQ(s.ImNumber1[1].value(), 250.5);
    }
};

// 建築年月日 of the allocation sheet, in its cells (the era, year, month and day of row 16), at a
// desktop: from 令和31年4月30日 the year 1 typed (令和元年4月30日 never was) and Tab, then a click on
// the month and 5: nothing is said and the keys land in the month (令和元年5月30日). The year 1
// typed again and a click on a cell outside the date: the box says so, and the keys typed next
// (2) go into the year's cell, open again with its 1.
class DateCellsOfTheAllocationSheet : public DesktopCase {
public:
    void TestBody() override {
        auto form = make("Qv_SO_T01_SAR");
        ASSERT_TRUE(form && open(*form));
        auto* g = dynamic_cast<forms::Grid*>(form->find("vaSpread1", 0));
        ASSERT_NE(g, nullptr);
        auto* view = qobject_cast<QAbstractItemView*>(widgetOf(*form, *g));
        ASSERT_NE(view, nullptr);
        auto load = [&] {
            forms::Form::Loading loading(*form);
            g->SetText(3, 16, "令和");
            g->SetText(4, 16, "31");
            g->SetText(5, 16, "4");
            g->SetText(6, 16, "30");
        };
        auto cell = [&](int col, int row) {
            const QModelIndex i = view->model()->index(row - 1, col - 1);
            view->scrollTo(i);
            desktop::pause(50);
            return spotOfLine(view, i);
        };
        auto shown = [&] {
            std::string out;
            for (int col = 3; col <= 6; ++col) {
                out += (col > 3 ? "/" : "") + g->GetText(col, 16);
                if (const std::string* h = g->heldText(col, 16)) out += "[" + *h + "]";
            }
            return out;
        };
        load();
        const std::size_t said = boxes->prompts.size();
        input->click(cell(4, 16));
        input->type(QStringLiteral("1"));
        input->key(Qt::Key_Tab);
        EXPECT_EQ(shown(), "令和/31[1]/4/30");
        input->click(cell(5, 16));
        input->type(QStringLiteral("5"));
        input->key(Qt::Key_Tab);
        desktop::pause(100);
        EXPECT_EQ(boxes->prompts.size(), said) << boxes->prompts.back();
        EXPECT_EQ(shown(), "令和/1/5/30");

        load();
        input->click(cell(4, 16));
        input->type(QStringLiteral("1"));
        input->key(Qt::Key_Tab);
        boxes->answers = {true};
        input->click(cell(4, 17));
        (void)QTest::qWaitFor([&] { return boxes->prompts.size() > said && !QApplication::activeModalWidget(); }, 3000);
        ASSERT_EQ(boxes->prompts.size(), said + 1) << "leaving the date says so";
        EXPECT_EQ(boxes->prompts.back(), "令和元年4月30日はありません（令和は元年5月1日からです）。");
        EXPECT_TRUE(boxes->withoutKeys.empty()) << "the box came up without the keys";
        desktop::pause(100);
        input->type(QStringLiteral("2"));
        input->key(Qt::Key_Tab);
        desktop::pause(100);
        EXPECT_EQ(shown(), "令和/2/4/30") << "the keys went into the year's cell";
        EXPECT_EQ(g->GetText(4, 17), "") << "nothing reached the row clicked";
        if (const char* folder = std::getenv("MEROVIN_DESKTOP_PICTURES")) {
            load();
            input->click(cell(4, 16));
            input->type(QStringLiteral("1"));
            input->key(Qt::Key_Tab);
            desktop::pause(200);
            if (QScreen* sc = QGuiApplication::primaryScreen())
                sc->grabWindow(0).save(QDir(QString::fromUtf8(folder)).filePath(QStringLiteral("held-date-cell.png")));
            g->giveUpHeldTyping();
        }
        form->Unload();
    }
};

// The survey sheets of residential and commercial land, long sheets that scroll: each unit
// drop-down (最寄駅, 最寄バス停, 圏域の中心駅等; narrower than its lines) clicked where the sheet
// shows it, fully in view and with the sheet scrolled until only its lower edge shows. The sheet
// stays still under the pointer and the list opens at the box; a click on line 2 picks line 2, a
// double-click on the last line picks the last, and its second click reaches no box under the
// list: the keys stay on the drop-down and nothing else changes.
class UnitListsOfTheSurveySheets : public DesktopCase {
public:
    void TestBody() override {
        for (const char* name : {"SO_H1", "SO_H2"}) {
            SCOPED_TRACE(name);
            auto form = make(name);
            ASSERT_TRUE(form && open(*form));
            auto& sheet = static_cast<survey::SurveySheet&>(*form);
            int tried = 0;
            for (auto& unit : sheet.Combo1) {
                auto* box = qobject_cast<QComboBox*>(widgetOf(sheet, unit));
                if (!box || !box->isVisible() || !box->isEnabled() || box->count() < 3) continue;
                QScrollArea* area = nullptr;
                for (QWidget* p = box->parentWidget(); p && !area; p = p->parentWidget()) area = qobject_cast<QScrollArea*>(p);
                ASSERT_NE(area, nullptr) << "the sheet scrolls";
                for (const bool edge : {false, true}) {
                    SCOPED_TRACE(unit.displayName() + (edge ? " at the top edge of the sheet's view" : " in view"));
                    ++tried;
                    if (!pickTwice(sheet, unit, box, area, edge)) break;
                }
            }
            EXPECT_GE(tried, 8) << "the unit drop-downs of 最寄駅 and 最寄バス停";
            form->Unload();
        }
    }

private:
    // The sheet scrolled to show the box (whole, or its lower edge only), and the box's arrow
    // clicked where it shows: the list it opened, still over the box.
    QAbstractItemView* openAt(QComboBox* box, QScrollArea* area, bool edge) {
        if (edge) {
            const int top = box->mapTo(area->widget(), QPoint(0, 0)).y();
            area->verticalScrollBar()->setValue(top + box->height() - 9);
        } else {
            on_screen::User().scrollIntoView(box);
        }
        desktop::pause(50);
        const QRect at = desktop::onScreen(box);
        const QRect shown = at & desktop::onScreen(area->viewport());
        if (shown.height() < 6) {
            ADD_FAILURE() << "the sheet cannot show the box";
            return nullptr;
        }
        const int scrolled = area->verticalScrollBar()->value();
        input->click(QPoint(at.right() - 6, shown.center().y()));
        EXPECT_EQ(area->verticalScrollBar()->value(), scrolled) << "the sheet scrolled under the pointer";
        EXPECT_EQ(desktop::onScreen(box), at) << "the box moved under the pointer";
        QAbstractItemView* v = box->view();
        if (!v || !v->isVisible()) {
            ADD_FAILURE() << "a click on its arrow opens no list";
            return nullptr;
        }
        const QRect list = v->window()->frameGeometry();
        EXPECT_TRUE(list.adjusted(0, -1, 0, 1).intersects(desktop::onScreen(box)))
            << "the list stands at " << list.y() << ", the box at " << desktop::onScreen(box).y();
        return v;
    }
    bool pickTwice(survey::SurveySheet& sheet, forms::ComboBox& unit, QComboBox* box, QScrollArea* area, bool edge) {
        unit.setListIndex(0);
        QAbstractItemView* v = openAt(box, area, edge);
        if (!v) return false;
        input->click(spotOfLine(v, v->model()->index(1, box->modelColumn())));
        EXPECT_FALSE(v->isVisible()) << "a click on line 2 leaves the list open";
        EXPECT_EQ(unit.ListIndex(), 1) << "a click on line 2 (" << str(box->itemText(1)) << ")";
        EXPECT_TRUE(unit.hasFocus()) << "after the pick by a click the keys go to " << entry_walk::describe(QApplication::focusWidget());
        input->key(Qt::Key_Escape);
        v = openAt(box, area, edge);
        if (!v) return false;
        const int last = box->count() - 1;
        const entry_walk::Snapshot before = entry_walk::snapshot();
        input->doubleClick(spotOfLine(v, v->model()->index(last, box->modelColumn())));
        EXPECT_FALSE(v->isVisible()) << "a double-click on the last line leaves the list open";
        EXPECT_EQ(unit.ListIndex(), last) << "a double-click on the last line (" << str(box->itemText(last)) << ")";
        EXPECT_TRUE(unit.hasFocus()) << "the second click of the double-click lands on " << entry_walk::describe(QApplication::focusWidget());
        const std::string key = sheet.name() + "." + unit.displayName();
        for (const std::string& k : entry_walk::differing(entry_walk::snapshot(), before))
            EXPECT_EQ(k, key) << "the double-click changes " << k;
        input->key(Qt::Key_Escape);
        return !::testing::Test::HasFailure();
    }
};

// マスタメンテナンス, each master of the catalogue clicked where the list shows it, as a user goes
// from master to master: the window keeps its size and place, so its buttons stay under the
// pointer (a click meant for 戻る once pressed 行削除 of a master shown wider); 行削除 clicked on a
// master of words with none of them ticked says so and asks nothing.
class ButtonsOfTheMasterMaintenanceStayPut : public DesktopCase {
public:
    void TestBody() override {
        auto form = make("SO_MST2");
        ASSERT_TRUE(form && open(*form));
        auto& s = static_cast<masters::ui::SO_MST2&>(*form);
        auto* list = qobject_cast<QAbstractItemView*>(widgetOf(s, s.vaSpread1));
        ASSERT_NE(list, nullptr);
        QWidget* window = windowOf(s)->window();
        auto button = [&](const char* caption) -> QWidget* {
            for (QToolBar* bar : window->findChildren<QToolBar*>())
                for (QAction* a : bar->actions())
                    if (a->text() == QString::fromUtf8(caption)) return bar->widgetForAction(a);
            return nullptr;
        };
        ASSERT_NE(button("戻る"), nullptr);
        const QRect place = window->frameGeometry(), back = desktop::onScreen(button("戻る"));
        for (int n = 2; n <= masters::kMasterCount; ++n) {
            const QModelIndex at = list->model()->index(n - 1, 0);
            list->scrollTo(at);
            desktop::pause(20);
            input->click(list->viewport()->mapToGlobal(list->visualRect(at).center()));
            desktop::pause(60);
            if (s.currentMaster() != n) {
                ADD_FAILURE() << "a click on row " << n << " shows master " << s.currentMaster();
                break;
            }
            EXPECT_EQ(window->frameGeometry(), place) << "the window moved or changed its size for master " << n;
            EXPECT_EQ(desktop::onScreen(button("戻る")), back) << "戻る moved for master " << n;
        }
        EXPECT_TRUE(boxes->prompts.empty()) << boxes->prompts.front();
        const QModelIndex words = list->model()->index(2, 0);  // 所在地番, a master of words
        list->scrollTo(words);
        desktop::pause(20);
        input->click(list->viewport()->mapToGlobal(list->visualRect(words).center()));
        desktop::pause(60);
        ASSERT_EQ(s.currentMaster(), 3);
        input->click(desktop::onScreen(button("行削除")).center());
        (void)QTest::qWaitFor([&] { return !boxes->prompts.empty() && !QApplication::activeModalWidget(); }, 3000);
        EXPECT_EQ(boxes->prompts, std::vector<std::string>{"削除したい行の印をつけて下さい！"});
        form->Unload();
    }
};

const bool casesRegistered = [] {
    if (qEnvironmentVariableIsEmpty("MEROVIN_ON_DESKTOP")) return false;
    ::testing::RegisterTest("DesktopCases", "CityListOfTheRegistry", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> DesktopSession* { return new CityListOfTheRegistry; });
    ::testing::RegisterTest("DesktopCases", "GroupListOfPageSix", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> DesktopSession* { return new GroupListOfPageSix; });
    ::testing::RegisterTest("DesktopCases", "LandKindAfterANewNumber", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> DesktopSession* { return new LandKindAfterANewNumber; });
    ::testing::RegisterTest("DesktopCases", "AddressListOfTheTransactionCard", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> DesktopSession* { return new AddressListOfTheTransactionCard; });
    ::testing::RegisterTest("DesktopCases", "UnitListsOfTheSurveySheets", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> DesktopSession* { return new UnitListsOfTheSurveySheets; });
    ::testing::RegisterTest("DesktopCases", "LettersPastedByAMiddleClick", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> DesktopSession* { return new LettersPastedByAMiddleClick; });
    ::testing::RegisterTest("DesktopCases", "AFigurePastedByAMiddleClick", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> DesktopSession* { return new AFigurePastedByAMiddleClick; });
    ::testing::RegisterTest("DesktopCases", "DateCellsOfTheAllocationSheet", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> DesktopSession* { return new DateCellsOfTheAllocationSheet; });
    ::testing::RegisterTest("DesktopCases", "ButtonsOfTheMasterMaintenanceStayPut", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> DesktopSession* { return new ButtonsOfTheMasterMaintenanceStayPut; });
    return true;
}();

}  // namespace
