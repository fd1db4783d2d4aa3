#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QFileDialog>
#include <QTreeView>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QHeaderView>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>

#include "clock_leap.h"
#include "platform/forms/forms.h"
#include "platform/shell/dialogs.h"
#include "support/temp_dir.h"
#include "platform/forms/qt/grid_view.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/report/preview.h"
#include "platform/report/preview_attach.h"
#include "platform/report/preview_surface.h"

using namespace forms;

namespace {

qt::QtUi& backendQtUi() {
    static int argc = 1;
    static char name[] = "test_platform_forms_qt";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = QApplication::instance() ? static_cast<QApplication*>(QApplication::instance())
                                                        : new QApplication(argc, argv);
    (void)app;
    return qt::installQtUi();
}

class Entry : public Form {
public:
    TextBox Name{*this, "Name"};
    NumberBox Area{*this, "Area"};
    CheckBox Mark{*this, "Mark"};
    ControlArray<OptionButton> Kind{*this, "Kind"};
    ComboBox Era{*this, "Era"};
    Button Save{*this, "Save"};
    Toolbar Bar{*this, "SSActiveToolBars1"};
    int saves = 0;
    std::vector<std::string> commands;
    Entry() : Form("Entry", "入力") {
        Name.setMaxLength(4);
        Area.setFormat("##0.0");
        Mark.setCaption("印");
        Kind.add(0).setCaption("住宅地");
        Kind.add(1).setCaption("商業地");
        for (const char* e : {"昭和", "平成", "令和"}) Era.AddItem(e);
        Save.setCaption("保存");
        Save.onClick = [this] { ++saves; };
        Bar.addTool("ID_戻る", "戻る");
        Bar.addBand("main", {"ID_戻る"});
        Bar.onCommand = [this](const std::string& id) { commands.push_back(id); };
        row({"名前", Name, "地積", Area});
        row({Mark, Kind[0], Kind[1], Era, Save});
    }
};

template <class W>
W* backendWidget(const Form& f, const Control& c) {
    return qobject_cast<W*>(backendQtUi().widgetOf(f, c));
}

// Message boxes answered OK, their prompts kept.
struct ToldBoxes : MessageBoxBackend {
    std::vector<std::string> prompts;
    int show(const MessageBoxRequest& r) override {
        prompts.push_back(r.prompt);
        return vbOK;
    }
};

void typeKey(QWidget* w, Qt::Key key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

// The window made the active one, as the window system hands it over in its own time.
bool madeActive(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitFor([&] { return window->isActiveWindow(); }, 10000);
}

}  // namespace

TEST(QtBackend, WidgetsAndControlsStayInSyncBothWays) {
    auto& ui = backendQtUi();
    Entry f;
    f.Show();
    auto* name = backendWidget<QLineEdit>(f, f.Name);
    ASSERT_NE(name, nullptr);
    f.Name.setText("ab");
    EXPECT_EQ(name->text(), "ab");
    {
        // The key beyond the limit is refused and said once; nothing cut is stored.
        auto told = std::make_shared<ToldBoxes>();
        auto before = setMessageBoxBackend(told);
        for (const char* ch : {"c", "d", "e", "f"}) typeKey(name, Qt::Key_A, QString::fromUtf8(ch));
        setMessageBoxBackend(before);
        EXPECT_EQ(told->prompts.size(), 1u);
    }
    EXPECT_EQ(f.Name.text(), "abcd");  // four bytes at most
    EXPECT_EQ(name->text(), "abcd");

    auto* area = backendWidget<QLineEdit>(f, f.Area);
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(area->inputMethodHints() & Qt::ImhFormattedNumbersOnly);
    {
        // A second decimal in a one-decimal box is said, never cut; the text waits for correction.
        auto told = std::make_shared<ToldBoxes>();
        auto before = setMessageBoxBackend(told);
        area->setText("12.34");
        EXPECT_FALSE(f.commitEdits());
        EXPECT_EQ(told->prompts, (std::vector<std::string>{"この欄の小数点以下は1桁までです。"}));
        EXPECT_TRUE(f.Area.isNull());
        EXPECT_EQ(area->text(), "12.34");
        area->setText("12.3");
        EXPECT_TRUE(f.commitEdits());
        setMessageBoxBackend(before);
    }
    EXPECT_DOUBLE_EQ(f.Area.value(), 12.3);
    EXPECT_EQ(area->text(), "12.3");

    backendWidget<QCheckBox>(f, f.Mark)->click();
    EXPECT_TRUE(f.Mark.checked());
    backendWidget<QRadioButton>(f, f.Kind[0])->click();
    backendWidget<QRadioButton>(f, f.Kind[1])->click();
    EXPECT_FALSE(f.Kind[0].value());
    EXPECT_FALSE(backendWidget<QRadioButton>(f, f.Kind[0])->isChecked());
    emit backendWidget<QComboBox>(f, f.Era)->activated(2);
    EXPECT_EQ(f.Era.text(), "令和");
    f.Era.setListIndex(0);
    EXPECT_EQ(backendWidget<QComboBox>(f, f.Era)->currentText(), "昭和");
    backendWidget<QPushButton>(f, f.Save)->click();
    EXPECT_EQ(f.saves, 1);
    f.Save.setEnabled(false);
    EXPECT_FALSE(backendWidget<QPushButton>(f, f.Save)->isEnabled());

    QAction* back = nullptr;
    for (QAction* a : ui.windowOf(f)->findChildren<QAction*>())
        if (a->text() == "戻る") back = a;
    ASSERT_NE(back, nullptr);
    back->trigger();
    EXPECT_EQ(f.commands, (std::vector<std::string>{"ID_戻る"}));

    f.Name.setFocus();
    typeKey(name, Qt::Key_Return);
    EXPECT_EQ(f.activeControl(), &f.Area);  // Enter moves on in tab order
    f.Unload();
    EXPECT_EQ(ui.windowOf(f), nullptr);
}

TEST(QtBackend, AModalFormRunsUntilItIsHidden) {
    backendQtUi();
    Form dlg("FrmRow", "行数指定");
    dlg.setDialog(true);
    NumberBox count(dlg, "ImNum", 0);
    Button ok(dlg, "CmdOK");
    ok.setCaption("OK(&O)");
    ok.setDefault(true);
    int result = 2;
    ok.onClick = [&] { result = 1; dlg.Hide(); };
    dlg.row({count, ok});
    QTimer::singleShot(0, [&] {
        auto* line = backendWidget<QLineEdit>(dlg, count);
        line->setText("3");
        typeKey(line, Qt::Key_Return);  // commits the number, then the default button
    });
    dlg.Show(true);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(count.value(), 3);
    EXPECT_FALSE(dlg.isVisible());
}

// A message said over a dialog shown modal gives the keys back to the dialog and its field, also
// when the window system hands the activation elsewhere as the box goes (the dialog is itself the
// modal window then, and nothing else may take the keys from it).
TEST(QtBackend, AMessageOverAModalDialogGivesItsFieldTheKeysBack) {
    auto& ui = backendQtUi();
    QWidget elsewhere;
    elsewhere.setWindowTitle("elsewhere");
    elsewhere.show();
    Form dlg("FrmRow", "行数指定");
    dlg.setDialog(true);
    NumberBox count(dlg, "ImNum", 0);
    TextBox name(dlg, "Name");
    dlg.row({count, name});
    QWidget* windowAfter = nullptr;
    QWidget* focusAfter = nullptr;
    QLineEdit* field = nullptr;
    QTimer poll;
    poll.setInterval(20);
    int waited = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!QApplication::activeModalWidget() || ++waited < 3) return;
        poll.stop();
        field = backendWidget<QLineEdit>(dlg, name);
        ASSERT_NE(field, nullptr);
        field->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            box->defaultButton()->click();
            // The window system gives the activation to another window as the box goes.
            elsewhere.activateWindow();
            QApplication::processEvents();
        });
        MsgBox("この欄に入力できるのは0から99999までです。", vbExclamation);
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        windowAfter = QApplication::activeWindow();
        focusAfter = QApplication::focusWidget();
        dlg.Hide();
    });
    poll.start();
    dlg.Show(true);
    poll.stop();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(windowAfter, ui.windowOf(dlg)) << (windowAfter ? windowAfter->windowTitle().toStdString() : "nothing");
    EXPECT_EQ(focusAfter, field);
    dlg.Unload();
}

TEST(QtBackend, MessageBoxesCarryTheProgramTitleIconAndDefaultButton) {
    backendQtUi();
    setProgramTitle("Merovin");
    QString title, defaultText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        icon = box->icon();
        defaultText = box->defaultButton()->text();
        box->defaultButton()->click();
    });
    int answer = MsgBox("削除しても良いですか？", vbYesNo + vbQuestion + vbDefaultButton2);
    EXPECT_EQ(answer, vbNo);
    EXPECT_EQ(title, "Merovin");
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(defaultText, "いいえ(&N)");
}

// A box of a program that has no window of its own yet stands above the other programs' windows;
// the others do not.
TEST(QtBackend, ASystemModalBoxStaysAboveOtherWindows) {
    backendQtUi();
    for (const bool system : {true, false}) {
        bool onTop = !system;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            box->defaultButton()->click();
        });
        MsgBox("Merovinは既に起動されています。", vbExclamation + (system ? vbSystemModal : 0));
        EXPECT_EQ(onTop, system);
    }
}

// A splash (a borderless window, shown while the program prepares itself) is not kept above
// other windows, and stands aside while a message or a dialog asks something: nothing to answer
// is ever hidden behind it. It comes back afterwards.
TEST(QtBackend, NoMessageOrDialogIsHiddenBehindTheSplash) {
    backendQtUi();
    Form splash("Splash", "Merovin");
    splash.setSize(4395, 3450);
    splash.setBorderless(true);
    splash.setControlBox(false);
    splash.setDialog(true);
    splash.Show(false);
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::SplashScreen) window = w;
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);

    bool splashShownUnderBox = true, splashShownUnderDialog = true;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        splashShownUnderBox = window->isVisible();
        box->defaultButton()->click();
    });
    MsgBox("基本データを準備できなかったフォルダがあります。", vbExclamation);
    EXPECT_FALSE(splashShownUnderBox);
    EXPECT_TRUE(window->isVisible()) << "back once answered";

    Form dialog("Question", "確認");
    dialog.setDialog(true);
    QTimer::singleShot(0, [&] {
        splashShownUnderDialog = window->isVisible();
        dialog.Hide();
    });
    dialog.Show(true);
    EXPECT_FALSE(splashShownUnderDialog);
    EXPECT_TRUE(window->isVisible());
    dialog.Unload();
    splash.Unload();
}

TEST(QtBackend, TheGridViewReadsTheGridObject) {
    auto& ui = backendQtUi();
    Form f("List");
    Grid g(f, "vaSpread1");
    g.setMaxCols(3);
    g.setMaxRows(10000);
    g.setCol(2);
    g.setRow(-1);
    g.setCellType(CellTypeFloat);
    g.setTypeFloatDecimalPlaces(1);
    g.setTypeFloatSeparator(true);
    for (int r = 1; r <= 10000; ++r) g.SetText(2, r, std::to_string(r * 1000));
    g.setCellProp(1, 5, CellProp::Lock, 1L);
    f.row(std::vector<LayoutItem>{LayoutItem{&g}}, nullptr, true);
    f.Show();
    auto* view = backendWidget<QTableView>(f, g);
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* m = view->model();
    EXPECT_EQ(m->rowCount(), 10000);
    EXPECT_EQ(m->data(m->index(9999, 1)).toString(), "10,000,000.0");
    EXPECT_FALSE(m->flags(m->index(4, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->setData(m->index(0, 1), "2,500.55"));
    EXPECT_EQ(g.GetText(2, 1), "2500.5");

    view->setCurrentIndex(m->index(41, 2));
    EXPECT_EQ(g.ActiveRow(), 42);
    EXPECT_EQ(g.ActiveCol(), 3);
    g.setCol(1);
    g.setRow(7000);
    g.Action(ActionActiveCell);
    EXPECT_EQ(view->currentIndex().row(), 6999);

    g.setMaxRows(20);
    QApplication::processEvents();
    EXPECT_EQ(m->rowCount(), 20);

    // Number cells edit without the input method.
    g.setImeOpen(false);
    QStyleOptionViewItem option;
    std::unique_ptr<QWidget> editor(view->itemDelegate()->createEditor(view->viewport(), option, m->index(0, 1)));
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->testAttribute(Qt::WA_InputMethodEnabled));
    f.Unload();
    (void)ui;
}

TEST(QtBackend, ClipboardAndShiftGoThroughTheBackend) {
    backendQtUi();
    ui().setClipboardText("東京都");
    EXPECT_TRUE(ui().clipboardHasText());
    EXPECT_EQ(ui().clipboardText(), "東京都");
    EXPECT_FALSE(ShiftPressed());
}

TEST(QtBackend, AToolWindowShowsWithoutActivationAndPicksOnlyWhatTheUserSelects) {
    auto& ui = backendQtUi();
    Entry owner;
    int ownerActivations = 0;
    owner.onActivate = [&] { ++ownerActivations; };
    owner.Show();
    QWidget* ownerWindow = ui.windowOf(owner);
    ASSERT_NE(ownerWindow, nullptr);
    ownerWindow->activateWindow();
    QApplication::processEvents();
    QWidget* activeBefore = QApplication::activeWindow();
    ASSERT_EQ(activeBefore, ownerWindow);
    owner.Name.setFocus();
    const int activationsBefore = ownerActivations;

    Form pick("Pick", "マスタ");
    ListBox list(pick, "List1");
    TextBox filter(pick, "ImText1", 0);
    pick.setToolWindow(true);
    pick.row({list});
    pick.row({filter});
    int clicks = 0, activations = 0;
    list.onClick = [&] { ++clicks; };
    pick.onActivate = [&] { ++activations; };
    for (const char* t : {"渋谷", "原宿", "代々木"}) list.AddItem(t);
    pick.Show();
    QApplication::processEvents();

    QWidget* window = ui.windowOf(pick);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowType(), Qt::Tool);
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(QApplication::activeWindow(), activeBefore);
    EXPECT_EQ(activations, 0);
    EXPECT_TRUE(owner.Name.hasFocus());
    auto* view = backendWidget<QListWidget>(pick, list);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(backendWidget<QLineEdit>(pick, filter)->focusPolicy(), Qt::ClickFocus);

    // Focus arriving at the list makes a row current but picks nothing.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(view, &focusIn);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(list.ListIndex(), -1);

    // A row the user selects is chosen.
    view->setCurrentRow(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list.ListIndex(), 2);

    // The backend tells where a control stands on the screen, in twips.
    auto where = ui.controlOnScreen(owner.Name);
    ASSERT_TRUE(where.has_value());
    QWidget* name = backendWidget<QLineEdit>(owner, owner.Name);
    EXPECT_EQ(where->left, name->mapToGlobal(QPoint(0, 0)).x() * 15);
    EXPECT_EQ(where->top, name->mapToGlobal(QPoint(0, 0)).y() * 15);
    EXPECT_EQ(where->width, name->width() * 15);
    Form hidden("Hidden");
    TextBox nowhere(hidden, "Text1");
    EXPECT_FALSE(ui.controlOnScreen(nowhere).has_value());

    pick.Hide();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), activeBefore);
    EXPECT_EQ(ownerActivations, activationsBefore);  // the owner was never left
    pick.Unload();
    owner.Unload();
}

TEST(QtBackend, AMenuTheWindowSystemActivatesLateLeavesTheFormAndWhatIsTypedInIt) {
    // A window system that activates the pop-up menus it shows may tell it only once the menu has
    // closed again (a slow machine): the form was never left, so its window coming back neither
    // activates the form again (whose Activate moves the keys) nor loses what the box holds.
    auto& ui = backendQtUi();
    Entry f;
    int activations = 0;
    f.onActivate = [&] {
        ++activations;
        f.Name.setFocus();
    };
    f.Show();
    QWidget* window = ui.windowOf(f);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(madeActive(window));
    f.Area.setFocus();
    auto* area = backendWidget<QLineEdit>(f, f.Area);
    ASSERT_TRUE(QTest::qWaitFor([&] { return area->hasFocus(); }, 10000));
    const int before = activations;
    area->selectAll();
    area->insert("12");  // as the edit menu's paste puts it in, not yet taken

    std::unique_ptr<QMenu> menu(area->createStandardContextMenu());
    menu->popup(area->mapToGlobal(area->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 10000));
    menu->close();
    QApplication::processEvents();
    ASSERT_FALSE(menu->isVisible());
    // The window system's word that the menu was activated, come only now.
    QApplication::setActiveWindow(menu.get());
    ASSERT_EQ(QApplication::activeWindow(), menu.get());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isActiveWindow() && area->hasFocus(); }, 10000));
    QApplication::processEvents();
    EXPECT_EQ(activations, before);
    EXPECT_EQ(f.activeControl(), &f.Area);
    EXPECT_EQ(area->text().toStdString(), "12");
    QTest::keyClick(area, Qt::Key_Tab);
    EXPECT_EQ(f.Area.value(), 12);
    f.Unload();
}

// A stalled machine tells what the window system did as late as it likes: the rules below tell the
// events apart by what came before them, never by how long ago it was.
TEST(QtBackend, AToolWindowTheWindowSystemActivatesLateGivesTheActivationBackToItsOwner) {
    auto& ui = backendQtUi();
    Entry owner;
    int ownerActivations = 0;
    owner.onActivate = [&] { ++ownerActivations; };
    owner.Show();
    QWidget* ownerWindow = ui.windowOf(owner);
    ASSERT_NE(ownerWindow, nullptr);
    ASSERT_TRUE(madeActive(ownerWindow));
    owner.Area.setFocus();
    auto* area = backendWidget<QLineEdit>(owner, owner.Area);
    ASSERT_TRUE(QTest::qWaitFor([&] { return area->hasFocus(); }, 10000));
    const int before = ownerActivations;

    Form pick("Pick", "マスタ");
    ListBox list(pick, "List1");
    pick.setToolWindow(true);
    pick.row({list});
    for (const char* t : {"渋谷", "原宿", "代々木"}) list.AddItem(t);
    for (const bool pressedFirst : {false, true}) {
        SCOPED_TRACE(pressedFirst ? "the user pressed into the list first" : "the show's own activation");
        pick.Show();
        auto* window = ui.windowOf(pick);
        ASSERT_NE(window, nullptr);
        auto* view = backendWidget<QListWidget>(pick, list);
        ASSERT_NE(view, nullptr);
        if (pressedFirst) {
            const QPoint row = view->visualItemRect(view->item(0)).center();
            QTest::mousePress(view->viewport(), Qt::LeftButton, {}, row);
            QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, row);
        }
        // The window system activates the list, and the machine stalls before it tells the program.
        window->activateWindow();
        leapClock(2000);
        QApplication::processEvents();
        if (pressedFirst) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return window->isActiveWindow(); }, 10000));
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return ownerWindow->isActiveWindow() && area->hasFocus(); }, 10000));
            EXPECT_EQ(owner.activeControl(), &owner.Area);
        }
        pick.Hide();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ownerWindow->isActiveWindow() && area->hasFocus(); }, 10000));
        EXPECT_EQ(ownerActivations, before);  // the owner was never left
    }
    pick.Unload();
    owner.Unload();
}

TEST(QtBackend, AClickThatBringsAWindowBackKeepsItsFieldHoweverLateTheActivationComes) {
    auto& ui = backendQtUi();
    Entry f;
    f.Show();
    Form other("Other", "他");
    TextBox text(other, "Text1");
    other.row({text});
    other.Show();
    QWidget* window = ui.windowOf(f);
    QWidget* otherWindow = ui.windowOf(other);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(otherWindow, nullptr);
    auto* name = backendWidget<QLineEdit>(f, f.Name);
    auto* area = backendWidget<QLineEdit>(f, f.Area);
    struct Held : QObject {
        bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::MouseButtonPress; }
    } held;
    ASSERT_TRUE(madeActive(window));
    f.Name.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }, 10000));
    ASSERT_TRUE(madeActive(otherWindow));
    // The user clicks the area box of the window that is not active (the program has noted the
    // press; the box has not yet seen it), and the machine stalls before the window system
    // activates the window and gives the box the focus.
    area->installEventFilter(&held);
    QTest::mousePress(area, Qt::LeftButton, {}, area->rect().center());
    QTest::mouseRelease(area, Qt::LeftButton, {}, area->rect().center());
    area->removeEventFilter(&held);
    ASSERT_EQ(f.activeControl(), &f.Name);
    leapClock(2000);
    QApplication::setActiveWindow(window);
    QFocusEvent byActivation(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(area, &byActivation);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(f.activeControl(), &f.Area);

    // Once the window has given the activation to another form the click is spent: coming back,
    // the window puts the keys where its form holds them, wherever the window system puts them.
    f.Name.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }, 10000));
    QApplication::setActiveWindow(otherWindow);
    QApplication::setActiveWindow(window);
    QApplication::sendEvent(area, &byActivation);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(f.activeControl(), &f.Name);
    other.Unload();
    f.Unload();
}

TEST(QtBackend, AMessageBoxAnsweredActivatesNoFormAgainHoweverLateTheWindowSystemPassesTheActivationOn) {
    auto& ui = backendQtUi();
    Form frame("Frame", "他");
    TextBox text(frame, "Text1");
    frame.row({text});
    frame.Show();
    Entry f;
    int activations = 0;
    f.onActivate = [&] { ++activations; };
    f.Show();
    QWidget* window = ui.windowOf(f);
    QWidget* frameWindow = ui.windowOf(frame);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(frameWindow, nullptr);
    ASSERT_TRUE(madeActive(window));
    f.Area.setFocus();
    const int before = activations;

    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        answer.stop();
        QTest::mouseClick(box->defaultButton(), Qt::LeftButton);
    });
    answer.start();
    MsgBox("保存しました。", vbInformation);
    // As the box goes the window system hands the activation to the frame, and the machine stalls
    // before the window comes back.
    QApplication::setActiveWindow(frameWindow);
    leapClock(2000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->isActiveWindow(); }, 10000));
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(activations, before);
    EXPECT_EQ(f.activeControl(), &f.Area);

    // The user clicks into the frame and comes back: that is the form's activation.
    auto* frameText = backendWidget<QLineEdit>(frame, text);
    QTest::mouseClick(frameText, Qt::LeftButton, {}, frameText->rect().center());
    QApplication::setActiveWindow(frameWindow);
    QApplication::setActiveWindow(window);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(activations, before + 1);
    f.Unload();
    frame.Unload();
}

TEST(QtBackend, FocusThatAWindowGivesOnActivationLeavesTheModelsField) {
    backendQtUi();
    Entry f;
    f.Show();
    f.Area.setFocus();
    // The window system activates the window and focuses its first field itself.
    QFocusEvent byActivation(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(backendWidget<QLineEdit>(f, f.Name), &byActivation);
    EXPECT_EQ(f.activeControl(), &f.Area);
    // A user's click moves it.
    QFocusEvent byClick(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(backendWidget<QLineEdit>(f, f.Name), &byClick);
    EXPECT_EQ(f.activeControl(), &f.Name);
    f.Unload();
}

TEST(QtBackend, APictureAttachedToAPreviewShowsThePreviewSurface) {
    backendQtUi();
    auto document = std::make_shared<report::PreviewDocument>();
    document->startDocument();
    std::weak_ptr<report::PreviewDocument> pages = document;
    Form f("Prev", "プレビュー");
    Picture page(f, "VSPrinter1");
    Picture plain(f, "Picture1");
    f.row({page, plain});
    report::attachPreview(&page, document);
    f.Load();
    f.Show();
    EXPECT_NE(backendWidget<report::PreviewSurface>(f, page), nullptr);
    EXPECT_EQ(backendWidget<report::PreviewSurface>(f, plain), nullptr);
    f.Unload();
    // The screen lets go of its pages before its window goes (at the next turn of the event loop):
    // the surface keeps them until then.
    report::attachPreview(&page, nullptr);
    document.reset();
    EXPECT_FALSE(pages.expired());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pages.expired());
}

// A form unloaded and shown again before its first window is taken down (at a later turn of the
// event loop): the first window, going, leaves the form's controls to the second, which goes on
// showing what the screen sets; and where the form is destroyed first, the first window reaches
// none of its controls, which are gone by then (a sanitizer's report, else).
namespace {
struct ShownAgain : Form {
    TextBox Name{*this, "Name"};
    Grid List{*this, "List"};
    ShownAgain() : Form("Again", "再表示") {
        List.setMaxCols(2);
        List.setMaxRows(3);
        row({Name, List});
    }
};
}  // namespace

TEST(QtBackend, AWindowPutAwayLeavesTheControlsToTheFormsNextWindow) {
    backendQtUi();
    for (const bool destroyedFirst : {false, true}) {
        SCOPED_TRACE(destroyedFirst ? "the form destroyed before the first window goes" : "the first window gone first");
        QPointer<QLineEdit> firstName;
        QPointer<QTableView> firstList;
        {
            ShownAgain f;
            f.Show();
            firstName = backendWidget<QLineEdit>(f, f.Name);
            firstList = backendWidget<QTableView>(f, f.List);
            ASSERT_TRUE(firstName && firstList);
            f.Unload();
            f.Show();
            auto* name = backendWidget<QLineEdit>(f, f.Name);
            auto* list = backendWidget<QTableView>(f, f.List);
            ASSERT_TRUE(name && list);
            EXPECT_NE(name, firstName.data());
            if (!destroyedFirst) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return firstName.isNull() && firstList.isNull(); }, 2000));
                f.Name.setText("二度目");
                f.List.SetText(1, 2, "乙");
                QApplication::processEvents();
                EXPECT_EQ(name->text(), QStringLiteral("二度目"));
                EXPECT_EQ(list->model()->data(list->model()->index(1, 0)).toString(), QStringLiteral("乙"));
            }
            f.Unload();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return firstName.isNull() && firstList.isNull(); }, 2000));
    }
}

namespace {

// A sheet with a text column, a number column and a tool bar; it records what it saw.
class Sheet : public Form {
public:
    Grid vaSpread1{*this, "vaSpread1"};
    Toolbar Bar{*this, "SSActiveToolBars1"};
    std::vector<std::string> seen;
    std::vector<int> rightClicks;
    Sheet() : Form("Sheet", "表") {
        vaSpread1.setMaxCols(2);
        vaSpread1.setMaxRows(5);
        vaSpread1.setCol(1);
        vaSpread1.setRow(-1);
        vaSpread1.setCellType(CellTypeEdit);
        vaSpread1.setTypeMaxEditLen(10);
        vaSpread1.setTypeMaxEditLenChars(true);
        vaSpread1.setCol(2);
        vaSpread1.setCellType(CellTypeFloat);
        vaSpread1.setTypeFloatDecimalPlaces(0);
        vaSpread1.setTypeFloatMin(0);
        vaSpread1.setTypeFloatMax(999);
        Bar.addTool("ID_保存", "保存");
        Bar.addBand("main", {"ID_保存"});
        Bar.onCommand = [this](const std::string&) { seen.push_back(vaSpread1.GetText(1, 2)); };
        vaSpread1.onRightClick = [this](int, int row) { rightClicks.push_back(row); };
        onQueryUnload = [this](bool&, int) { seen.push_back("unload " + vaSpread1.GetText(1, 3)); };
        row(std::vector<LayoutItem>{LayoutItem{&vaSpread1}}, nullptr, true);
    }
};

// Opens the editor of a cell and types into it as a user would, without finishing the edit.
QLineEdit* typeIntoCell(QTableView* view, int row, int col, const QString& text) {
    view->setCurrentIndex(view->model()->index(row, col));
    view->edit(view->currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
    if (!editor) return nullptr;
    editor->selectAll();
    editor->insert(text);
    return editor;
}

}  // namespace

// A cell still being typed reaches the grid before a tool command or the close box reads it.
// What is typed into a box of the real widgets reaches every command worked out as leaving the box
// works it out, with the keys still in the box: a tool of the bar, a button reached by its key
// (Alt and its letter, no focus moving), the close box; for a text box as for a number box.
// Before, a text box's typing went to a command as it stood, what its leaving works out not done.
TEST(QtBackend, TypingInEveryKindOfBoxReachesEveryCommandWorkedOut) {
    auto& ui = backendQtUi();
    struct Screen : Form {
        TextBox Land{*this, "Land"};
        Label Title{*this, "Title"};
        NumberBox Area{*this, "Area"};
        NumberBox Price{*this, "Price"};
        NumberBox Unit{*this, "Unit"};
        Button Save{*this, "Save"};
        Toolbar Bar{*this, "SSActiveToolBars1"};
        std::vector<std::string> seen;
        Screen() : Form("Screen", "入力") {
            for (NumberBox* b : {&Area, &Price, &Unit}) b->setFormat("###,###,###");
            Area.setValue(100);
            Unit.setLocked(true);
            Save.setCaption("保存(&S)");
            Bar.addTool("ID_保存", "保存");
            Bar.addBand("main", {"ID_保存"});
            Land.onLostFocus = [this] { Title.setCaption("（" + Land.text() + "）"); };
            Price.onLostFocus = [this] {
                if (Price.typedSinceEntered()) Unit.setValue(Price.value() / Area.value());
            };
            auto note = [this](const std::string& how) { seen.push_back(how + " " + Title.caption() + Unit.text()); };
            Bar.onCommand = [note](const std::string&) { note("tool"); };
            Save.onClick = [note] { note("button"); };
            onQueryUnload = [note](bool&, int) { note("close"); };
            row({"地番", Land, Title});
            row({"地積", Area, "価格", Price, "単価", Unit, Save});
        }
    };
    Screen f;
    f.Show();
    QWidget* window = ui.windowOf(f);
    ASSERT_TRUE(madeActive(window));
    auto typeInto = [&](Control& c, const QString& text) {
        auto* line = backendWidget<QLineEdit>(f, c);
        EXPECT_NE(line, nullptr);
        if (!line) return;
        line->setFocus(Qt::MouseFocusReason);
        QTest::qWaitFor([&] { return line->hasFocus(); }, 5000);
        line->selectAll();
        QTest::keyClicks(line, text);
    };
    auto tool = [&] {
        for (QAction* a : window->findChildren<QAction*>())
            if (a->text() == "保存") a->trigger();
    };
    typeInto(f.Land, "A1");
    tool();
    typeInto(f.Land, "A2");
    QTest::keyClick(window, Qt::Key_S, Qt::AltModifier);
    QTest::qWaitFor([&] { return f.seen.size() == 2; }, 5000);
    typeInto(f.Price, "20000");
    tool();
    typeInto(f.Price, "30000");
    QTest::keyClick(window, Qt::Key_S, Qt::AltModifier);
    QTest::qWaitFor([&] { return f.seen.size() == 4; }, 5000);
    typeInto(f.Land, "A3");
    window->close();
    EXPECT_EQ(f.seen, (std::vector<std::string>{"tool （A1）", "button （A2）", "tool （A2）200", "button （A2）300",
                                                "close （A3）300"}));
    EXPECT_FALSE(f.isLoaded());
}

TEST(QtBackend, AnOpenCellEditorIsCommittedBeforeCommandsAndClosing) {
    auto& ui = backendQtUi();
    Sheet f;
    f.Show();
    auto* view = backendWidget<QTableView>(f, f.vaSpread1);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(typeIntoCell(view, 1, 0, QStringLiteral("札幌市中央区")), nullptr);
    for (QAction* a : ui.windowOf(f)->findChildren<QAction*>())
        if (a->text() == "保存") a->trigger();
    EXPECT_EQ(f.seen, (std::vector<std::string>{"札幌市中央区"}));

    ASSERT_NE(typeIntoCell(view, 2, 0, QStringLiteral("中央")), nullptr);
    ui.windowOf(f)->close();  // the close box
    EXPECT_EQ(f.seen.back(), "unload 中央");
    EXPECT_FALSE(f.isLoaded());
}

// A cell editor opened and left as it was while the screen put another record's text into its cell
// (a list switched by a click on a grid that takes no focus): the cell keeps the screen's text, at a
// command and at the close box alike; an editor typed into still gives its text.
TEST(QtBackend, AnEditorLeftAsOpenedGivesNothingToACellTheScreenFilledAnew) {
    auto& ui = backendQtUi();
    Sheet f;
    f.vaSpread1.SetText(1, 2, "鉄骨造");
    f.vaSpread1.SetText(1, 3, "木造");
    f.Show();
    auto* view = backendWidget<QTableView>(f, f.vaSpread1);
    ASSERT_NE(view, nullptr);
    view->setCurrentIndex(view->model()->index(1, 0));
    view->edit(view->currentIndex());
    ASSERT_NE(qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex())), nullptr);
    f.vaSpread1.SetText(1, 2, "市街化調整区域");
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    for (QAction* a : ui.windowOf(f)->findChildren<QAction*>())
        if (a->text() == "保存") a->trigger();
    EXPECT_EQ(f.seen, (std::vector<std::string>{"市街化調整区域"}));
    EXPECT_EQ(f.vaSpread1.GetText(1, 2), "市街化調整区域");

    view->setCurrentIndex(view->model()->index(2, 0));
    view->edit(view->currentIndex());
    f.vaSpread1.SetText(1, 3, "鉄筋コンクリート造");
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    ui.windowOf(f)->close();
    EXPECT_EQ(f.seen.back(), "unload 鉄筋コンクリート造");

    Sheet g;
    g.Show();
    auto* typed = backendWidget<QTableView>(g, g.vaSpread1);
    ASSERT_NE(typeIntoCell(typed, 1, 0, QStringLiteral("札幌")), nullptr);
    for (QAction* a : ui.windowOf(g)->findChildren<QAction*>())
        if (a->text() == "保存") a->trigger();
    EXPECT_EQ(g.seen, (std::vector<std::string>{"札幌"}));
    g.Unload();
}

// Enter in an open cell editor: the text reaches the grid before the grid moves on (the screen's
// LeaveCell reads it), and the edit is ended once, by the view that opened it, without Qt's
// complaints of an editor "that does not belong to this view" (a commit that went astray).
TEST(QtBackend, EnterInACellEditorCommitsBeforeMovingOnAndOnlyOnce) {
    backendQtUi();
    Sheet f;
    f.vaSpread1.setEditEnterAction(2);  // down
    std::vector<std::string> left;
    f.vaSpread1.onLeaveCell = [&](int col, int row, int, int, bool&) { left.push_back(f.vaSpread1.GetText(col, row)); };
    f.Show();
    auto* view = backendWidget<QTableView>(f, f.vaSpread1);
    ASSERT_NE(view, nullptr);
    static std::vector<std::string> warnings;
    warnings.clear();
    QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        warnings.push_back(m.toStdString());
    });
    QLineEdit* editor = typeIntoCell(view, 1, 0, QStringLiteral("札幌"));
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(editor, &enter);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qInstallMessageHandler(previous);
    EXPECT_EQ(f.vaSpread1.GetText(1, 2), "札幌");
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(left.back(), "札幌");
    EXPECT_EQ(f.vaSpread1.ActiveRow(), 3);  // it moved on
    for (const std::string& w : warnings) EXPECT_EQ(w.find("does not belong"), std::string::npos) << w;
    f.Unload();
}

// Cell editors take every key a figure is written with and refuse only what can never be one
// (letters in a number cell); what the cell cannot keep as typed (a sign where it takes none, a
// decimal where it keeps none, a text beyond its length) is said when the editor is left, never
// dropped key by key where the user would not see it.
TEST(QtBackend, CellEditorsTakeWhatIsTypedAndSayWhatTheCellCannotKeep) {
    backendQtUi();
    Sheet f;
    f.Show();
    auto* view = backendWidget<QTableView>(f, f.vaSpread1);
    QStyleOptionViewItem option;
    std::unique_ptr<QWidget> number(view->itemDelegate()->createEditor(view->viewport(), option, view->model()->index(0, 1)));
    auto* numberEdit = qobject_cast<QLineEdit*>(number.get());
    ASSERT_NE(numberEdit, nullptr);
    ASSERT_NE(numberEdit->validator(), nullptr);
    struct Case {
        int col;
        const char* text;
        bool keys;        // the editor takes the keys
        const char* said;  // what leaving it says ("" = the cell keeps it as typed)
    } cases[] = {
        {2, "123", true, ""},
        {2, "1,234", true, "0から999まで"},
        {2, "12a", false, ""},
        {2, "ab", false, ""},
        {2, "-5", true, "0から999まで"},
        {2, "1.5", true, "整数"},
        {1, "札幌市中央区", true, ""},
        {1, "あいうえおかきくけこ", true, ""},
        {1, "あいうえおかきくけこさ", true, "10文字まで"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString t = QString::fromUtf8(c.text);
        int pos = 0;
        if (c.col == 2) EXPECT_EQ(numberEdit->validator()->validate(t, pos) != QValidator::Invalid, c.keys);
        if (!c.keys) continue;
        const std::string said = f.vaSpread1.typedTextProblem(c.col, 1, c.text);
        if (*c.said) EXPECT_NE(said.find(c.said), std::string::npos) << said;
        else EXPECT_EQ(said, "");
    }
    std::unique_ptr<QWidget> text(view->itemDelegate()->createEditor(view->viewport(), option, view->model()->index(0, 0)));
    ASSERT_NE(qobject_cast<QLineEdit*>(text.get()), nullptr);
    f.Unload();
}

// A right click tells the screen the row clicked and leaves the active cell where it was; a
// header click is a click on row 0 of its column.
TEST(QtBackend, RightClickKeepsTheActiveCellAndHeaderClicksReachTheGrid) {
    backendQtUi();
    Sheet f;
    std::vector<std::pair<int, int>> clicks;
    f.vaSpread1.onCellClick = [&](int col, int row) { clicks.push_back({col, row}); };
    f.Show();
    auto* view = backendWidget<QTableView>(f, f.vaSpread1);
    view->setCurrentIndex(view->model()->index(1, 0));
    ASSERT_EQ(f.vaSpread1.ActiveRow(), 2);
    const QRect cell = view->visualRect(view->model()->index(4, 0));
    QMouseEvent press(QEvent::MouseButtonPress, cell.center(), view->viewport()->mapToGlobal(cell.center()),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &press);
    EXPECT_EQ(f.rightClicks, (std::vector<int>{5}));
    EXPECT_EQ(f.vaSpread1.ActiveRow(), 2);
    EXPECT_EQ(view->currentIndex().row(), 1);

    emit view->horizontalHeader()->sectionClicked(1);
    ASSERT_FALSE(clicks.empty());
    EXPECT_EQ(clicks.back(), (std::pair<int, int>{2, 0}));
    f.Unload();
}

// Only the current choice looks chosen: a colour set back to the default leaves the widget.
TEST(QtBackend, AColourSetBackToTheDefaultLeavesTheWidget) {
    backendQtUi();
    Entry f;
    f.Show();
    auto* save = backendWidget<QPushButton>(f, f.Save);
    const QColor normal = save->palette().color(QPalette::Button);
    f.Save.setBackColor(0x0080FF);  // orange
    EXPECT_EQ(save->palette().color(QPalette::Button), QColor(255, 128, 0));
    f.Save.setBackColor(kDefaultColor);
    EXPECT_EQ(save->palette().color(QPalette::Button), normal);
    EXPECT_FALSE(save->autoFillBackground());
    f.Unload();
}

// A disabled button on a colour of its own still reads as disabled: its caption keeps the greyed
// text of the style, while the usable states take the readable colour.
TEST(QtBackend, ADisabledButtonWithItsOwnColourLooksDisabled) {
    backendQtUi();
    Entry f;
    f.Save.setBackColor(0xE0E0E0);
    f.Save.setEnabled(false);
    f.Show();
    auto* save = backendWidget<QPushButton>(f, f.Save);
    const QColor greyed = QApplication::palette(save).color(QPalette::Disabled, QPalette::ButtonText);
    EXPECT_EQ(save->palette().color(QPalette::Disabled, QPalette::ButtonText), greyed);
    EXPECT_NE(save->palette().color(QPalette::Active, QPalette::ButtonText), greyed);
    EXPECT_EQ(save->palette().color(QPalette::Disabled, QPalette::Button), QColor(0xE0, 0xE0, 0xE0));
    f.Save.setForeColor(0x0000FF);  // red captions too
    EXPECT_EQ(save->palette().color(QPalette::Active, QPalette::ButtonText), QColor(255, 0, 0));
    EXPECT_EQ(save->palette().color(QPalette::Disabled, QPalette::ButtonText), greyed);
    f.Unload();
}

TEST(QtBackend, QtsOwnTextsAreJapanese) {
    backendQtUi();
    EXPECT_TRUE(qt::loadJapaneseTranslations());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);
    // What the toolkit's translation lacks: the file dialog's kinds of entry and its sizes.
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"), QStringLiteral("フォルダー"));
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Drive"), QStringLiteral("ドライブ"));
    for (const auto& [bytes, text] : std::vector<std::pair<long long, std::string>>{
             {0, "0 バイト"}, {1023, "1023 バイト"}, {1024, "1.0 KB"}, {1536, "1.5 KB"}, {12 * 1024 + 100, "12 KB"},
             {3LL * 1024 * 1024 * 1024 / 2, "1.5 GB"}})
        EXPECT_EQ(qt::FileSizeText(bytes), text) << bytes;
}

// The file dialog as the user meets it: its size and kind columns in Japanese.
TEST(QtBackend, TheFileDialogShowsSizesAndKindsInJapanese) {
    backendQtUi();
    ASSERT_TRUE(qt::loadJapaneseTranslations());
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "報告書");
    testing_support::writeFile(dir.path() / "a.pdf", std::string(2048, 'x'));
    QStringList seen;
    QTimer::singleShot(0, [&] {
        auto look = std::make_shared<std::function<void(int)>>();
        *look = [&, look](int tries) {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* view = dialog ? dialog->findChild<QTreeView*>() : nullptr;
            QAbstractItemModel* model = view ? view->model() : nullptr;
            const QModelIndex root = view ? view->rootIndex() : QModelIndex();
            if (model && model->rowCount(root) >= 2) {
                for (int row = 0; row < model->rowCount(root); ++row)
                    seen << model->index(row, 0, root).data().toString() + "|" + model->index(row, 1, root).data().toString() +
                                "|" + model->index(row, 2, root).data().toString();
                seen.sort();
                dialog->reject();
            } else if (tries > 0) {
                QTimer::singleShot(50, [look, tries] { (*look)(tries - 1); });
            } else if (dialog) {
                dialog->reject();
            }
        };
        (*look)(100);
    });
    shell::FileDialogRequest r;
    r.kind = shell::FileDialogRequest::Kind::Save;
    r.title = "PDF保存場所";
    r.startFolder = dir.str();
    r.defaultName = "評価書.pdf";
    EXPECT_EQ(shell::chooseFile(r), "");
    ASSERT_EQ(seen.size(), 2) << seen.join(", ").toStdString();
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("a.pdf|2.0 KB|"))) << seen[0].toStdString();
    EXPECT_EQ(seen[1], QStringLiteral("報告書||フォルダー"));
}

namespace {

// Three tall sections in a scrolling body, as the case cards stack theirs.
class Sections : public Form {
public:
    ScrollPanel Body{*this, "Body"};
    ControlArray<Panel> Section{*this, "Section"};
    Sections() : Form("Sections", "区分") {
        setSize(6000, 4000);
        for (int i = 0; i < 3; ++i) {
            auto& p = Section.add(i);
            p.setParent(&Body);
            p.setSize(5000, 6000);  // 400 pixels each
            row({&p}, &Body);
        }
        LayoutItem body;
        body.control = &Body;
        row(std::vector<LayoutItem>{body}, nullptr, true);
    }
};

// A dialog of field rows, a group frame and a grid of twelve rows in a scrolling area.
class Layouts : public Form {
public:
    TextBox Name{*this, "Name"};
    TextBox Address{*this, "Address"};
    TextBox Path{*this, "Path"};
    NumberBox Code{*this, "Code"};
    Label PathLabel{*this, "PathLabel"};
    Frame Group{*this, "Group"};
    CheckBox Mark{*this, "Mark"};
    ScrollPanel Area{*this, "Area"};
    Panel First{*this, "First"};
    Panel Second{*this, "Second"};
    Grid Bands{*this, "Bands"};
    Label Note{*this, "Note"};
    ListBox Pop{*this, "Pop"};
    Layouts() : Form("Layouts", "配置") {
        setDialog(true);
        Name.setMaxLength(10, LengthUnit::Chars);
        Address.setMaxLength(20);
        Code.setFormat("#0");
        PathLabel.setCaption("データの場所：");
        Path.setText("/home/appraiser/Tovalen/Merovin/SOUZO/kihon/かなり長いフォルダ名");
        Group.setCaption("資格");
        Mark.setCaption("不動産鑑定士");
        Mark.setParent(&Group);
        Note.setCaption("※下の表は十二行");
        for (Control* c : std::initializer_list<Control*>{&First, &Second}) c->setParent(&Area);
        Bands.setParent(&First);
        Bands.setMaxCols(3);
        Bands.setMaxRows(12);
        Note.setParent(&Second);
        Pop.setGeometry(3000, 300, 1500, 1500);
        Pop.AddItem("一");
        row({"名　称", &Name});
        row({"所在地", &Address, "コード", &Code});
        row({&PathLabel, &Path});
        row({&Mark}, &Group);
        row({&Group});
        row({&Bands}, &First);
        row({&Note}, &Second);
        row({&First}, &Area);
        row({&Second}, &Area);
        row(std::vector<LayoutItem>{LayoutItem{&Area}}, nullptr, true);
    }
};

}  // namespace

TEST(QtBackend, ScrollPanelBringsAControlToTheTop) {
    auto& ui = backendQtUi();
    Sections f;
    f.Show();
    QApplication::processEvents();
    auto* area = qobject_cast<QScrollArea*>(ui.widgetOf(f, f.Body));
    ASSERT_NE(area, nullptr);
    QWidget* inner = area->widget();
    for (int i : {2, 1, 0}) {
        f.Body.ScrollToControl(f.Section[i]);
        QWidget* section = ui.widgetOf(f, f.Section[i]);
        ASSERT_NE(section, nullptr);
        const int top = section->mapTo(inner, QPoint(0, 0)).y();
        EXPECT_EQ(area->verticalScrollBar()->value(), std::min(top, area->verticalScrollBar()->maximum())) << i;
        EXPECT_EQ(f.Body.VPosition(), area->verticalScrollBar()->value() * 15) << i;
        if (i == 1) EXPECT_GT(area->verticalScrollBar()->value(), 0);
    }
    f.Unload();
}

TEST(QtLayout, FieldRowsShareTheirLabelColumnAndFieldsFitTheirContent) {
    auto& ui = backendQtUi();
    Layouts f;
    f.Show();
    QApplication::processEvents();
    auto* name = backendWidget<QLineEdit>(f, f.Name);
    auto* address = backendWidget<QLineEdit>(f, f.Address);
    auto* path = backendWidget<QLineEdit>(f, f.Path);
    ASSERT_TRUE(name && address && path);
    QWidget* window = ui.windowOf(f);
    auto left = [&](QWidget* w) { return w->mapTo(window, QPoint(0, 0)).x(); };
    // One label column: the fields of the three rows start at the same place.
    EXPECT_EQ(left(name), left(address));
    EXPECT_EQ(left(name), left(path));
    // Ten characters take as much room as twenty bytes; a number of two digits is narrow; the path
    // has no limit and shows whole when the dialog opens.
    EXPECT_NEAR(name->width(), address->width(), 2);
    EXPECT_LT(backendWidget<QLineEdit>(f, f.Code)->width(), name->width());
    EXPECT_GE(path->width(), path->fontMetrics().horizontalAdvance(path->text()));
    // Labels never touch the window's edge.
    EXPECT_GT(left(ui.widgetOf(f, f.PathLabel)), 0);
    // A control in no row with a place of its own floats there.
    QWidget* pop = ui.widgetOf(f, f.Pop);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->pos(), QPoint(200, 20));
    f.Unload();
}

TEST(QtLayout, AGridOutsideAnExpandingRowShowsAllItsRowsAndJumpsBringAPanelToTheTop) {
    auto& ui = backendQtUi();
    Layouts f;
    f.Show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    auto* grid = backendWidget<QTableView>(f, f.Bands);
    ASSERT_NE(grid, nullptr);
    const int rows = grid->horizontalHeader()->height() + 12 * grid->rowHeight(0);
    EXPECT_GE(grid->height(), rows);
    // Wider than its columns it is not: no blank strip beside them.
    int columns = grid->verticalHeader()->width();
    for (int c = 0; c < 3; ++c) columns += grid->columnWidth(c);
    EXPECT_LE(grid->width(), columns + 2 * grid->frameWidth() + 2);

    // The dialog can be made small; its scrolling area brings the second panel to its top.
    QWidget* window = ui.windowOf(f);
    window->resize(window->minimumSize());
    QApplication::processEvents();
    auto* area = qobject_cast<QScrollArea*>(ui.widgetOf(f, f.Area));
    ASSERT_NE(area, nullptr);
    f.Area.ScrollIntoView(f.Second);
    QWidget* second = ui.widgetOf(f, f.Second);
    EXPECT_GT(area->verticalScrollBar()->value(), 0);
    // At the top, or as far as the area scrolls when the panel is near the end.
    EXPECT_EQ(area->verticalScrollBar()->value(),
              std::min(second->mapTo(area->widget(), QPoint(0, 0)).y(), area->verticalScrollBar()->maximum()));
    EXPECT_EQ(f.Area.VPosition(), area->verticalScrollBar()->value() * 15);
    f.Unload();
}

// A dialog whose grid fills its room opens large enough for the grid's rows once its content is
// polished, and a height the form gives such a grid is no least height that pushes the buttons off.
TEST(QtLayout, ADialogWithAGrowingGridShowsItsRowsAndKeepsItsButtonsInReach) {
    auto& ui = backendQtUi();
    Form dlg("FrmRates", "一覧");
    dlg.setDialog(true);
    Grid rates(dlg, "vaSpread1", 0);
    Button ok(dlg, "CmdOK");
    ok.setCaption("反映");
    rates.setMaxCols(4);
    rates.setMaxRows(5);
    rates.setSize(5400, 30000);  // taller than any screen
    for (int c = 1; c <= 4; ++c) rates.setColWidth(c, 10);
    dlg.row(std::vector<LayoutItem>{grow(rates)}, nullptr, true);
    dlg.row({stretch(), &ok});
    bool shown = false;
    QTimer poll;
    poll.setInterval(20);
    int waited = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Once the dialog runs its own loop and has settled.
        if (!QApplication::activeModalWidget() || ++waited < 3) return;
        poll.stop();
        auto* grid = backendWidget<QTableView>(dlg, rates);
        auto* button = backendWidget<QPushButton>(dlg, ok);
        QWidget* window = ui.windowOf(dlg);
        if (grid && button && window) {
            shown = true;
            EXPECT_GE(grid->viewport()->height(), 5 * grid->rowHeight(0));
            EXPECT_LE(window->height(), QGuiApplication::primaryScreen()->availableGeometry().height());
            EXPECT_LE(button->mapTo(window, QPoint(0, button->height())).y(), window->height());
        }
        dlg.Hide();
    });
    poll.start();
    dlg.Show(true);
    poll.stop();
    EXPECT_TRUE(shown);
    dlg.Unload();
}

// A dialog around a grid of a few rows (a breakdown of ten items and their total) comes up as large
// as the grid needs, headings and all, before the window system has shown it: it has nothing to
// grow by once shown (a window manager framing it meanwhile may keep the first size and cut the
// grid), and no empty band is left below the rows for a scroll bar the grid does not need.
TEST(QtLayout, ADialogAroundAFewRowsComesUpAsLargeAsTheyNeed) {
    auto& ui = backendQtUi();
    Form dlg("Breakdown", "内訳");
    dlg.setDialog(true);
    Grid items(dlg, "vaSpread2", 1);
    Button ok(dlg, "cmdOK");
    ok.setCaption("OK");
    items.setMaxCols(3);
    items.setMaxRows(11);
    for (int c = 1; c <= 3; ++c) items.SetText(c, 0, "格差");
    items.setColWidth(1, 6), items.setColWidth(2, 20), items.setColWidth(3, 7);
    dlg.row(std::vector<LayoutItem>{Cell(&items).item}, nullptr, true);
    dlg.row({stretch(), &ok});
    dlg.Show();
    QWidget* window = ui.windowOf(dlg);
    const QSize shown = window->size();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(window->size(), shown);
    auto* grid = backendWidget<QTableView>(dlg, items);
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(grid->verticalScrollBar()->isVisible());
    EXPECT_EQ(grid->rowViewportPosition(10) + grid->rowHeight(10), grid->viewport()->height());
    dlg.Unload();
}

TEST(QtLayout, AFocusedFieldIsKeptInViewInASmallWindow) {
    auto& ui = backendQtUi();
    Form f("Tall", "縦長");
    ControlArray<TextBox> boxes(f, "ImText1");
    for (int i = 0; i < 40; ++i) f.row({"項目" + std::to_string(i), &boxes.add(i)});
    f.setSize(6000, 3000);
    f.Show();
    QWidget* window = ui.windowOf(f);
    window->resize(400, 200);
    QApplication::processEvents();
    auto* last = backendWidget<QLineEdit>(f, boxes[39]);
    QFocusEvent byTab(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(last, &byTab);
    QApplication::processEvents();
    EXPECT_TRUE(boxes[39].hasFocus());
    const QPoint at = last->mapTo(window, QPoint(0, 0));
    EXPECT_GE(at.y(), 0);
    EXPECT_LE(at.y() + last->height(), window->height());
    f.Unload();
}

TEST(QtLayout, OnlyDialogsWithAGrowingPartCanBeResized) {
    auto& ui = backendQtUi();
    Layouts withGrid;
    withGrid.Show();
    EXPECT_NE(ui.windowOf(withGrid)->minimumSize(), ui.windowOf(withGrid)->maximumSize());
    withGrid.Unload();
    Form small("Small", "小");
    small.setDialog(true);
    TextBox text(small, "Text1");
    small.row({"名前", &text});
    small.setSize(9000, 6000);  // larger than its content: no empty band below it
    small.Show();
    QWidget* window = ui.windowOf(small);
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_LT(window->height(), 200);
    small.Unload();
}

namespace {

// Field rows broken by a group frame, a menu of stacked buttons, a short memo and a page in a
// scrolling area that the form sizes far larger than its rows.
struct Across : Form {
    TextBox Place{*this, "Place"};
    TextBox Appraiser{*this, "Appraiser"};
    Frame Rank{*this, "Rank"};
    OptionButton Licensed{*this, "Licensed"};
    Button Short{*this, "Short"};
    Button Long{*this, "Long"};
    TextBox Memo{*this, "Memo"};
    ScrollPanel Area{*this, "Area"};
    Panel Page{*this, "Page"};
    Button Inside{*this, "Inside"};
    Across() : Form("Across", "配置") {
        Place.setMaxLength(60);
        Appraiser.setMaxLength(30);
        Rank.setCaption("資格");
        Licensed.setCaption("不動産鑑定士");
        Licensed.setParent(&Rank);
        Short.setCaption("原価法");
        Long.setCaption("評価出来なかった場合の理由");
        Memo.setMultiLine(true);
        Memo.setSize(0, 700);
        Page.setParent(&Area);
        Page.setSize(20000, 15000);
        Inside.setCaption("表題入力");
        Inside.setParent(&Page);
        row({"不動産鑑定業者の所在地", &Place});
        row({&Licensed}, &Rank);
        row({&Rank});
        row({"鑑定評価氏名", &Appraiser});
        row({&Short});
        row({&Long, stretch()});
        row({&Memo});
        row({&Inside}, &Page);
        row({&Page}, &Area);
        row(std::vector<LayoutItem>{LayoutItem{&Area}}, nullptr, true);
        setSize(9000, 9000);
    }
};

}  // namespace

TEST(QtLayout, LabelsLineUpAcrossAFrameStackedButtonsShareAWidthAndNothingAddsEmptyRoom) {
    auto& ui = backendQtUi();
    Across f;
    f.Show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    QWidget* window = ui.windowOf(f);
    auto left = [&](Control& c) { return ui.widgetOf(f, c)->mapTo(window, QPoint(0, 0)).x(); };
    // The field after the group frame starts where the fields before it do.
    EXPECT_EQ(left(f.Place), left(f.Appraiser));
    // A menu of buttons one to a row: one width, the widest caption's.
    QWidget* shortButton = ui.widgetOf(f, f.Short);
    QWidget* longButton = ui.widgetOf(f, f.Long);
    EXPECT_EQ(shortButton->width(), longButton->width());
    EXPECT_GE(shortButton->width(), longButton->sizeHint().width());
    // A memo of two lines is two lines high, not a screenful.
    EXPECT_LE(ui.widgetOf(f, f.Memo)->height(), 700 / 15 + 2);
    // The page in the scrolling area is as tall as its rows, not the 1000 pixels of its form size.
    EXPECT_LT(ui.widgetOf(f, f.Page)->minimumSizeHint().height(), 200);
    EXPECT_LT(ui.widgetOf(f, f.Page)->minimumWidth(), 1000);
    f.Unload();
}

TEST(QtLayout, AWindowPlacedPartlyOffTheScreenIsCentredOnIt) {
    auto& ui = backendQtUi();
    Form f("Far", "遠く");
    f.setDialog(true);
    TextBox text(f, "Text1");
    f.row({"名前", &text});
    f.setPosition(15 * 5000, 15 * 5000);  // far beyond any screen
    f.Show();
    QApplication::processEvents();
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget* window = ui.windowOf(f);
    EXPECT_TRUE(room.contains(QRect(window->pos(), window->size())));
    f.Unload();
}

// A window's kept place is its frame's: opened again there (after the window manager has framed
// another window, whose frame it is placed by), its frame stands there to the pixel, on every
// opening, and the place kept does not creep.
namespace {
struct Placed : Form {
    TextBox Text1{*this, "Text1"};
    explicit Placed(const char* name) : Form(name, "置き場所") {
        setDialog(true);
        row({"名前", Text1});
    }
};
}  // namespace

TEST(QtLayout, AWindowOpenedWhereItWasKeptStandsThere) {
    auto& ui = backendQtUi();
    {
        Placed first("First");
        first.Show();
        QApplication::processEvents();
        QWidget* w = ui.windowOf(first);
        ASSERT_NE(w->frameGeometry(), w->geometry()) << "the platform frames no window";
        first.Unload();
    }
    int left = 15 * 300, top = 15 * 200;
    for (int opening = 0; opening < 3; ++opening) {
        Placed kept("Kept");
        kept.setPosition(left, top);
        kept.Show();
        QApplication::processEvents();
        EXPECT_EQ(ui.windowOf(kept)->frameGeometry().topLeft(), QPoint(300, 200)) << "opening " << opening;
        left = kept.left();
        top = kept.top();
        kept.Unload();
    }
    EXPECT_EQ(left, 15 * 300);
    EXPECT_EQ(top, 15 * 200);
}

// Work put off behind a window (the start's checks behind the file list) waits for the event loop:
// keys typed first reach the window at once, the work runs in its order, and an error of one is
// shown as an event's error without stopping the next.
TEST(QtBackend, PutOffWorkWaitsForTheEventLoopAndItsErrorIsShown) {
    auto& ui = backendQtUi();
    Entry f;
    f.Show();
    std::vector<std::string> ran;
    QString shown;
    ui.defer(0, [&] { ran.push_back("first"); });
    ui.defer(0, [&] {
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = box->text();
            box->defaultButton()->click();
        });
        throw std::runtime_error("サーバーが応答しません");
    });
    ui.defer(0, [&] { ran.push_back("last"); });
    auto* line = backendWidget<QLineEdit>(f, f.Name);
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, "ab");
    EXPECT_EQ(f.Name.text(), "ab");
    EXPECT_TRUE(ran.empty());
    QDeadlineTimer enough(30000);  // a bound only: the loop ends as soon as the work has run
    while (ran.size() < 2 && !enough.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "last"}));
    EXPECT_TRUE(shown.contains("サーバーが応答しません")) << shown.toStdString();
    f.Unload();
}
