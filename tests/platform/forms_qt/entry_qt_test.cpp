// Entering figures by keyboard and mouse on the Qt backend: boxes that replace what they hold,
// the focus coming back after a pick list, double-clicks on editable cells, a control's own pop-up
// menu, scrolling only when needed, pick lists beside their field, readable captions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <vector>

#include "clock_leap.h"
#include "platform/forms/forms.h"
#include "platform/forms/qt/grid_view.h"
#include "platform/forms/qt/qt_ui.h"

using namespace forms;

namespace {

qt::QtUi& entryUi() {
    static int argc = 1;
    static char name[] = "test_platform_forms_qt";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = QApplication::instance() ? static_cast<QApplication*>(QApplication::instance())
                                                        : new QApplication(argc, argv);
    (void)app;
    return qt::installQtUi();
}

template <class W>
W* entryWidget(const Form& f, const Control& c) {
    return qobject_cast<W*>(entryUi().widgetOf(f, c));
}

void settle(int ms = 0) {
    QElapsedTimer t;
    t.start();
    do QApplication::processEvents();
    while (t.elapsed() < ms);
}

void key(QWidget* w, Qt::Key k, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

void typeText(QWidget* w, const QString& text) {
    for (QChar ch : text) key(w, Qt::Key_A, QString(ch));
}

void press(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint at = {4, 4}) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class Figures : public Form {
public:
    TextBox Name{*this, "Name"};
    NumberBox Scale{*this, "Scale"};
    NumberBox Year{*this, "Year"};
    TextBox Reason{*this, "Reason"};
    Figures() : Form("Figures", "規模") {
        Name.setMaxLength(20);
        Scale.setFormat("###,##0.00");
        Year.setFormat("#0");
        Reason.setMaxLength(40);
        row({"名称", &Name});
        row({"規模", &Scale});
        row({"年", &Year});
        row({"理由", &Reason});
    }
};

}  // namespace

TEST(QtEntry, BoxesEnteredByTabEnterOrAClickSelectWhatTheyHoldSoTypingReplacesIt) {
    entryUi();
    Figures f;
    f.Name.setText("山田");
    f.Scale.setValue(0.0);
    f.Year.setValue(7);
    f.Reason.setText("理由あり");
    f.Show();
    settle();
    auto* name = entryWidget<QLineEdit>(f, f.Name);
    auto* scale = entryWidget<QLineEdit>(f, f.Scale);
    auto* year = entryWidget<QLineEdit>(f, f.Year);
    auto* reason = entryWidget<QLineEdit>(f, f.Reason);
    ASSERT_TRUE(name && scale && year && reason);
    EXPECT_EQ(scale->text(), "0.00");

    // Tab from the name: the scale box is entered with "0.00" selected; typing replaces it.
    f.Name.setFocus();
    settle();
    key(name, Qt::Key_Tab);
    settle();
    ASSERT_TRUE(f.Scale.hasFocus());
    EXPECT_EQ(scale->selectedText(), "0.00");
    typeText(scale, "150.25");
    key(scale, Qt::Key_Return);  // Enter stores it and moves on to the year, selected as well
    settle();
    EXPECT_DOUBLE_EQ(f.Scale.value(), 150.25);
    ASSERT_TRUE(f.Year.hasFocus());
    EXPECT_EQ(year->selectedText(), "7");

    // A left click into a box selects; typing 8 makes the year 8, not 78.
    f.Name.setFocus();
    settle();
    press(year, QEvent::MouseButtonPress, Qt::LeftButton);
    press(year, QEvent::MouseButtonRelease, Qt::LeftButton);
    settle();
    ASSERT_TRUE(f.Year.hasFocus());
    EXPECT_EQ(year->selectedText(), "7");
    typeText(year, "8");
    key(year, Qt::Key_Return);
    settle();
    EXPECT_EQ(f.Year.value(), 8);

    // A right click selects nothing: what its menu puts in goes in beside the text, not over it.
    f.Name.setFocus();
    settle();
    press(reason, QEvent::MouseButtonPress, Qt::RightButton);
    press(reason, QEvent::MouseButtonRelease, Qt::RightButton);
    settle();
    EXPECT_FALSE(reason->hasSelectedText());
    EXPECT_EQ(f.Reason.selLength(), 0);
    f.Reason.setSelText("＄");
    EXPECT_EQ(f.Reason.text().size(), std::string("理由あり＄").size());
    f.Unload();
}

TEST(QtEntry, TheFocusComesBackToTheFieldAPickListServes) {
    auto& ui = entryUi();
    Figures owner;
    owner.Show();
    QWidget* ownerWindow = ui.windowOf(owner);
    ownerWindow->activateWindow();
    settle();
    owner.Name.setFocus();
    settle();

    Form pick("EraPick", "マスタ");
    ListBox list(pick, "List1");
    pick.setToolWindow(true);
    pick.row({list});
    for (const char* era : {"平成", "令和"}) list.AddItem(era);
    list.onDblClick = [&] {
        owner.Name.setText(list.List(list.ListIndex()));
        pick.Hide();
        owner.Year.setFocus();  // the screen moves on to the year
    };
    pick.setAnchor(&owner.Name);
    pick.Show();
    settle();
    // The user double-clicks in the list: its window takes the activation on the way.
    QWidget* listWindow = ui.windowOf(pick);
    listWindow->activateWindow();
    settle();
    list.setListIndex(1);
    list.dblClick();
    settle(50);
    EXPECT_EQ(owner.Name.text(), "令和");
    auto* year = entryWidget<QLineEdit>(owner, owner.Year);
    EXPECT_EQ(QApplication::focusWidget(), year);
    EXPECT_EQ(QApplication::activeWindow(), ownerWindow);
    // The typed year replaces the one shown.
    owner.Year.setValue(7);
    year->selectAll();
    typeText(year, "8");
    key(year, Qt::Key_Return);
    EXPECT_EQ(owner.Year.value(), 8);
    pick.Unload();
    owner.Unload();
}

TEST(QtEntry, ADoubleClickOnAnEditableCellReachesAScreenThatHandlesIt) {
    entryUi();
    for (bool handled : {true, false}) {
        Form f("Rates", "時点修正率");
        Grid g(f, "vaSpread1");
        g.setMaxCols(2);
        g.setMaxRows(3);
        g.setCol(2);
        g.setRow(-1);
        g.setCellType(CellTypeFloat);
        g.SetText(2, 2, "1.5");
        std::vector<std::pair<int, int>> taken;
        if (handled) g.onCellDblClick = [&](int c, int r) { taken.emplace_back(c, r); };
        f.row(std::vector<LayoutItem>{LayoutItem{&g}}, nullptr, true);
        f.Show();
        settle();
        auto* view = entryWidget<QTableView>(f, g);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->model()->flags(view->model()->index(1, 1)) & Qt::ItemIsEditable);
        const QPoint cell = view->visualRect(view->model()->index(1, 1)).center();
        press(view->viewport(), QEvent::MouseButtonPress, Qt::LeftButton, cell);
        press(view->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, cell);
        press(view->viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton, cell);
        press(view->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, cell);
        settle();
        bool editorOpen = false;
        for (QLineEdit* e : view->findChildren<QLineEdit*>()) editorOpen = editorOpen || e->isVisible();
        if (handled) {
            EXPECT_EQ(taken, (std::vector<std::pair<int, int>>{{2, 2}}));
            EXPECT_FALSE(editorOpen);
        } else {
            EXPECT_TRUE(editorOpen);  // no handler: the editor opens
        }
        f.Unload();
    }
}

TEST(QtEntry, AControlWithItsOwnPopupMenuShowsOnlyItsOwn) {
    entryUi();
    for (bool own : {true, false}) {
        Figures f;
        Toolbar bar(f, "SSActiveToolBars1");
        bar.addTool("ID_四捨五入", "上３桁四捨五入");
        bar.addMenu("ID_単価", "単価", {"ID_四捨五入"});
        if (own)
            f.Scale.onMouseUp = [&](int button, int, int, int) {
                if (button == vbRightButton) bar.popup("ID_単価", &f.Scale);
            };
        f.Show();
        settle();
        auto* scale = entryWidget<QLineEdit>(f, f.Scale);
        std::vector<QString> shown;  // the first entry of each menu that popped up
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                const QList<QAction*> actions = menu->actions();
                shown.push_back(actions.isEmpty() ? QString() : actions.first()->text());
                menu->close();
            }
        });
        closer.start(10);
        press(scale, QEvent::MouseButtonPress, Qt::RightButton);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(4, 4), scale->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(scale, &menuEvent);
        press(scale, QEvent::MouseButtonRelease, Qt::RightButton);
        settle(30);
        closer.stop();
        ASSERT_EQ(shown.size(), 1u) << own;
        if (own) EXPECT_EQ(shown[0], "上３桁四捨五入");
        else EXPECT_NE(shown[0], "上３桁四捨五入");  // the edit menu of the box
        f.Unload();
    }
}

TEST(QtEntry, APageScrollsOnlyForAFieldOutOfViewAndNeverSidewaysPastItsLabels) {
    auto& ui = entryUi();
    Form f("Long", "長い頁");
    ControlArray<TextBox> boxes(f, "ImText1");
    for (int i = 0; i < 40; ++i) {
        boxes.add(i).setMaxLength(20);
        f.row({"項目" + std::to_string(i), &boxes[i]});
    }
    f.setSize(6000, 3000);
    f.Show();
    QWidget* window = ui.windowOf(f);
    window->resize(160, 240);  // narrower than label and field
    settle();
    auto* area = window->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    QScrollBar* v = area->verticalScrollBar();
    QScrollBar* h = area->horizontalScrollBar();
    ASSERT_GT(h->maximum(), 0);

    // A field in view taken by Tab or a click: nothing moves.
    boxes[1].setFocus();
    settle();
    EXPECT_EQ(v->value(), 0);
    EXPECT_EQ(h->value(), 0);
    auto* third = entryWidget<QLineEdit>(f, boxes[2]);
    press(third, QEvent::MouseButtonPress, Qt::LeftButton);
    settle();
    EXPECT_TRUE(boxes[2].hasFocus());
    EXPECT_EQ(v->value(), 0);
    EXPECT_EQ(h->value(), 0);

    // One far below: brought just into view; sideways no further than its own left edge.
    boxes[30].setFocus();
    settle();
    auto* far = entryWidget<QLineEdit>(f, boxes[30]);
    const QPoint at = far->mapTo(area->viewport(), QPoint(0, 0));
    EXPECT_GE(at.y(), 0);
    EXPECT_LE(at.y() + far->height(), area->viewport()->height());
    EXPECT_GT(at.y() + far->height(), area->viewport()->height() - 20);  // at the bottom, not the top
    EXPECT_GE(at.x(), 0);  // its start in view
    EXPECT_LE(h->value(), far->mapTo(area->widget(), QPoint(0, 0)).x());
    f.Unload();
}

TEST(QtEntry, APickListStandsBesideItsFieldInsideTheScreenAndFollowsIt) {
    auto& ui = entryUi();
    Form f("Card", "カード");
    Toolbar bar(f, "SSActiveToolBars1");
    bar.addTool("ID_保存", "保存");
    bar.addBand("ToolBar1", {"ID_保存"});
    ControlArray<TextBox> boxes(f, "ImText1");
    for (int i = 0; i < 40; ++i) {
        boxes.add(i).setMaxLength(20);
        f.row({"項目" + std::to_string(i), &boxes[i]});
    }
    f.setSize(6000, 4500);
    f.Show();
    settle();
    QWidget* window = ui.windowOf(f);

    Form pick("Pick", "マスタ");
    ListBox list(pick, "List1");
    pick.setToolWindow(true);
    pick.setSize(2500, 3000);
    pick.setPosition(0, 0);  // what the screen worked out before its window had a place
    pick.row(std::vector<LayoutItem>{grow(list)}, nullptr, true);
    list.AddItem("千代田区                              13101");
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    auto fieldRect = [&](int i) {
        QWidget* w = entryWidget<QLineEdit>(f, boxes[i]);
        return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    };
    auto* toolBar = window->findChild<QWidget*>(QStringLiteral("SSActiveToolBars1"));
    ASSERT_NE(toolBar, nullptr);
    const int barsBottom = toolBar->mapToGlobal(QPoint(0, toolBar->height())).y();

    for (int i : {0, 6}) {
        boxes[i].setFocus();
        pick.setAnchor(&boxes[i]);
        EXPECT_EQ(pick.anchorName(), "Card.ImText1(" + std::to_string(i) + ")");
        pick.Show();
        settle();
        QWidget* listWindow = ui.windowOf(pick);
        const QRect shown = listWindow->frameGeometry();
        EXPECT_FALSE(shown.intersects(fieldRect(i))) << i;
        EXPECT_TRUE(room.contains(shown)) << i;
        EXPECT_GE(shown.top(), barsBottom) << i;  // off the command bars
        // The rows are whole: the code at the end of the line is in view.
        auto* rows = entryWidget<QListWidget>(pick, list);
        EXPECT_GE(rows->viewport()->width(), rows->sizeHintForColumn(0)) << i;
        pick.Hide();
    }

    // The page scrolls: the list goes with its field.
    boxes[6].setFocus();
    pick.setAnchor(&boxes[6]);
    pick.Show();
    settle();
    auto* area = window->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    const int before = ui.windowOf(pick)->y();
    const int fieldBefore = fieldRect(6).y();
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + 30);
    settle(250);
    const int moved = fieldRect(6).y() - fieldBefore;
    ASSERT_NE(moved, 0);
    EXPECT_EQ(ui.windowOf(pick)->y() - before, moved);
    pick.Unload();
    f.Unload();
}

// Fields that take entry only once the list is up (enabled by what the field's entry started, laid
// out late on a busy machine): the list goes off them, where the place it was put leaves them free.
TEST(QtEntry, APickListGoesOffFieldsThatComeUnderItAfterItWasPlaced) {
    auto& ui = entryUi();
    Form f("Card", "カード");
    ControlArray<TextBox> boxes(f, "ImText1");
    for (int i = 0; i < 12; ++i) {
        boxes.add(i).setMaxLength(20);
        f.row({"項目" + std::to_string(i), &boxes[i]});
    }
    f.setSize(6000, 4500);
    f.setPosition(0, 0);
    f.Show();
    settle();
    for (int i = 1; i < 12; ++i) boxes[i].setEnabled(false);
    Form pick("Pick", "マスタ");
    ListBox list(pick, "List1");
    pick.setToolWindow(true);
    pick.setSize(2500, 2000);
    pick.row(std::vector<LayoutItem>{grow(list)}, nullptr, true);
    list.AddItem("千代田区");
    boxes[0].setFocus();
    pick.setAnchor(&boxes[0]);
    pick.Show();
    settle();
    QWidget* listWindow = ui.windowOf(pick);
    auto under = [&] {
        std::vector<int> covered;
        for (int i = 1; i < 12; ++i) {
            QWidget* w = entryWidget<QLineEdit>(f, boxes[i]);
            if (listWindow->frameGeometry().intersects(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()))) covered.push_back(i);
        }
        return covered;
    };
    ASSERT_FALSE(under().empty()) << "placed over the fields that took no entry then";
    for (int i = 1; i < 12; ++i) boxes[i].setEnabled(true);
    settle(400);
    EXPECT_TRUE(under().empty()) << "the list stays over ImText1(" << under().front() << ")";
    EXPECT_FALSE(listWindow->frameGeometry().intersects(QRect(entryWidget<QLineEdit>(f, boxes[0])->mapToGlobal(QPoint(0, 0)),
                                                             entryWidget<QLineEdit>(f, boxes[0])->size())));
    pick.Unload();
    f.Unload();
}

// A click on a line picks and puts the list away: the second click of a double-click there reaches
// nothing under it, but a click the user aims elsewhere at once, where the list stood, reaches
// what is there (a field the page has brought under it meanwhile).
TEST(QtEntry, OnlyTheSecondClickOfADoubleClickOnAPickedLineIsLetGo) {
    auto& ui = entryUi();
    Form f("Card", "カード");
    TextBox field(f, "ImText1", 0);
    field.setMaxLength(20);
    f.row({"所在", &field});
    f.setSize(9000, 6000);
    f.setPosition(0, 0);
    f.Show();
    settle();
    Form pick("Pick", "マスタ");
    ListBox list(pick, "List1");
    pick.setToolWindow(true);
    pick.setSize(3000, 3000);
    pick.row(std::vector<LayoutItem>{grow(list)}, nullptr, true);
    for (const char* town : {"三軒茶屋", "太子堂", "下馬", "野沢"}) list.AddItem(town);
    int picked = 0;
    list.onClick = [&] {
        ++picked;
        pick.Hide();
    };
    struct Case {
        const char* what;
        QPoint fromLine;  // where the next click comes, from the line picked
        bool reaches;
        bool doubleClick;  // the window system counts the two clicks one double-click
        bool stalled = false;  // the pick keeps the program busy between them
    } cases[] = {{"the second click of a double-click", QPoint(1, 1), false, true},
                 {"a click elsewhere in its place", QPoint(0, 30), true, false},
                 {"a click of its own at the same spot", QPoint(1, 1), true, false},
                 {"the second click of a double-click the program gets to late", QPoint(1, 1), false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        field.setFocus();
        pick.setAnchor(&field);
        pick.Show();
        settle();
        QWidget* listWindow = ui.windowOf(pick);
        auto* rows = entryWidget<QListWidget>(pick, list);
        ASSERT_TRUE(listWindow && rows && rows->count() == 4);
        const QPoint line = rows->viewport()->mapToGlobal(rows->visualItemRect(rows->item(0)).center());
        const QPoint next = line + c.fromLine;
        ASSERT_TRUE(listWindow->frameGeometry().contains(next));
        QTest::mouseClick(listWindow->windowHandle(), Qt::LeftButton, {}, listWindow->windowHandle()->mapFromGlobal(line));
        // The line marked as the list opens again (the one picked the time before) picks as well.
        ASSERT_FALSE(pick.isVisible()) << "the click on the line picked it";
        EXPECT_EQ(picked, &c - cases + 1);
        QWidget* under = QApplication::widgetAt(next);
        ASSERT_NE(under, nullptr);
        int presses = 0;
        struct Count : QObject {
            int& n;
            explicit Count(int& n) : n(n) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) ++n;
                return false;
            }
        } count(presses);
        under->installEventFilter(&count);
        QWindow* window = under->window()->windowHandle();
        if (c.stalled) leapClock(2000);
        if (c.doubleClick) {
            // Stamped by the window system a moment after the first click.
            const QPoint local = window->mapFromGlobal(next);
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                qt_handleMouseEvent(window, local, next, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                    Qt::LeftButton, type, {}, static_cast<int>(QTest::lastMouseTimestamp - 400));
            QApplication::processEvents();
        } else {
            QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(next));
        }
        under->removeEventFilter(&count);
        EXPECT_EQ(presses > 0, c.reaches) << "pressed " << presses << " times";
        settle(600);
    }
    pick.Unload();
    f.Unload();
}

// A code box with a wide address box right under it, next in the Enter order: no place beside
// the code box leaves the address free, so the list goes past the address, and a click meant
// for the address reaches it.
TEST(QtEntry, APickListGoesPastTheNextFieldWhenItCannotStandBesideTheField) {
    auto& ui = entryUi();
    Form f("Land", "標準地");
    Toolbar bar(f, "SSActiveToolBars1");
    bar.addTool("ID_保存", "保存");
    bar.addBand("ToolBar1", {"ID_保存"});
    TextBox code(f, "ImText1", 0), address(f, "ImText1", 1), area(f, "ImText1", 2);
    code.setMaxLength(4);
    address.setMaxLength(80);
    area.setMaxLength(10);
    f.row({"市区町村ｺｰﾄﾞ", &code});
    f.row({"所在及び地番", &address});
    f.row({"地積", &area});
    f.enterOrder = [&](const Control& from) -> Control* { return &from == &code ? &address : nullptr; };
    f.setSize(9000, 6000);
    f.setPosition(0, 0);
    f.Show();
    settle();

    Form pick("Pick", "マスタ");
    ListBox list(pick, "List1");
    pick.setToolWindow(true);
    pick.setSize(3000, 3000);
    pick.row(std::vector<LayoutItem>{grow(list)}, nullptr, true);
    list.AddItem("世田谷区                  112");
    code.setFocus();
    pick.setAnchor(&code);
    pick.Show();
    settle();
    auto rectOf = [&](const Control& c) {
        QWidget* w = entryWidget<QLineEdit>(f, c);
        return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    };
    const QRect shown = ui.windowOf(pick)->frameGeometry();
    EXPECT_FALSE(shown.intersects(rectOf(code)));
    EXPECT_FALSE(shown.intersects(rectOf(address)));
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(shown));
    pick.Unload();
    f.Unload();
}

TEST(QtEntry, CaptionsOnAColouredFormAreReadable) {
    auto& ui = entryUi();
    for (auto [back, text] : {std::pair{rgb(128, 0, 128), QColor(Qt::white)}, std::pair{rgb(0, 0, 192), QColor(Qt::white)},
                              std::pair{rgb(255, 128, 0), QColor(Qt::black)}}) {
        Form f("Menu", "メインメニュー");
        Label caption(f, "LabelKen");
        caption.setCaption("東京都");
        Panel band(f, "SSPanel1");
        Label inBand(f, "Label1");
        inBand.setCaption("評価員");
        inBand.setParent(&band);
        band.setBackColor(back);
        f.row({&caption});
        f.row({&inBand}, &band);
        f.row({&band});
        f.setBackColor(back);
        f.Show();
        settle();
        EXPECT_EQ(entryWidget<QLabel>(f, caption)->palette().color(QPalette::WindowText), text);
        EXPECT_EQ(entryWidget<QLabel>(f, inBand)->palette().color(QPalette::WindowText), text);
        (void)ui;
        f.Unload();
    }
}

// A pick list shown again as the same list keeps the width it had; another list the screen shows
// in the same window (another caption) takes its own size, not that of a wide list before it.
TEST(QtEntry, APickListKeepsItsWidthOnlyForTheSameList) {
    auto& ui = entryUi();
    Form f("Card", "カード");
    TextBox field(f, "ImText1", 0);
    field.setMaxLength(20);
    f.row({"評価員", &field});
    f.setSize(9000, 6000);
    f.setPosition(0, 0);
    f.Show();
    settle();

    Form pick("Pick", "県別マスタ － [MST_004_13]");
    ListBox list(pick, "List1");
    pick.setToolWindow(true);
    pick.row(std::vector<LayoutItem>{grow(list)}, nullptr, true);
    pick.setSize(9000, 3000);
    field.setFocus();
    pick.setAnchor(&field);
    pick.Show();
    settle();
    QWidget* window = ui.windowOf(pick);
    const int wide = window->width();
    pick.Hide();
    settle();

    struct Case { const char* caption; bool keeps; } cases[] = {
        {"県別マスタ － [MST_004_13]", true},  // the same list again
        {"マスタ", false},                     // the factor grid's six conditions
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        pick.setCaption(c.caption);
        pick.setSize(2500, 3000);
        pick.Show();
        settle();
        if (c.keeps) EXPECT_EQ(window->width(), wide);
        else EXPECT_LT(window->width(), wide / 2);
        pick.Hide();
        settle();
    }
    pick.Unload();
    f.Unload();
}

// A grid's list opened as the grid leaves a cell (Enter in the last column opening the condition
// list of the next row) is shown before the grid has moved: it then goes to the cell it serves,
// not where the user was typing.
TEST(QtEntry, AGridsListFollowsTheActiveCellItServes) {
    auto& ui = entryUi();
    Form f("Card", "カード");
    Grid g(f, "vaSpread1");
    g.setMaxCols(5);
    g.setMaxRows(12);
    for (int c = 1; c <= 5; ++c) g.setColWidth(c, c == 3 ? 24 : 8);
    f.row(std::vector<LayoutItem>{LayoutItem{&g}}, nullptr, true);
    f.setSize(9000, 6000);
    f.setPosition(0, 0);
    f.Show();
    settle();
    auto* view = entryWidget<QTableView>(f, g);
    ASSERT_NE(view, nullptr);
    view->setCurrentIndex(view->model()->index(0, 4));  // the rate of row 1
    g.setFocus();
    settle();

    Form pick("Pick", "マスタ");
    ListBox list(pick, "List1");
    pick.setToolWindow(true);
    pick.setSize(1900, 2500);
    pick.row(std::vector<LayoutItem>{grow(list)}, nullptr, true);
    list.AddItem("街路");
    pick.setAnchor(&g);
    pick.Show();  // as LeaveCell opens it, the grid still on the rate cell
    settle();
    view->setCurrentIndex(view->model()->index(1, 0));  // the move arrives: condition of row 2
    settle(300);
    const QRect cell = view->visualRect(view->model()->index(1, 0));
    const QRect target(view->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    const QRect shown = ui.windowOf(pick)->frameGeometry();
    EXPECT_FALSE(shown.intersects(target));
    EXPECT_LT(std::abs(shown.left() - target.left()), 40) << shown.left() << " vs " << target.left();
    pick.Unload();
    f.Unload();
}

// A window narrower than its grid (its rows scroll sideways): the cell Tab and the arrows move to
// is brought into view in the window too, so what is typed goes into a cell the user sees.
TEST(QtEntry, TheActiveCellStaysInViewInAWindowNarrowerThanItsGrid) {
    auto& ui = entryUi();
    Form f("Sheet", "調書");
    // A row of fixed boxes wider than the window (one long box would give way to the window's width).
    std::vector<std::unique_ptr<TextBox>> boxes;
    for (int i = 0; i < 8; ++i) {
        boxes.push_back(std::make_unique<TextBox>(f, "ImText1", i));
        boxes.back()->setMaxLength(4);
        boxes.back()->setSize(2000, 0);
    }
    Grid g(f, "vaSpread1");
    g.setMaxCols(30);
    g.setMaxRows(5);
    for (int c = 1; c <= 30; ++c) g.setColWidth(c, 10);
    std::vector<LayoutItem> wide;
    for (auto& b : boxes) wide.push_back(LayoutItem{b.get()});
    f.row(wide);
    f.row(std::vector<LayoutItem>{LayoutItem{&g}}, nullptr, true);
    f.Show();
    QWidget* window = ui.windowOf(f);
    window->resize(600, 400);
    window->activateWindow();
    settle();
    auto* view = entryWidget<QTableView>(f, g);
    ASSERT_NE(view, nullptr);
    auto* area = window->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    ASSERT_GT(area->horizontalScrollBar()->maximum(), 0) << "the window scrolls sideways";
    g.setFocus();
    g.setActiveCell(1, 1);
    settle();
    view->setFocus();
    for (int i = 0; i < 25; ++i) {
        key(view, Qt::Key_Tab);
        settle();
        const QRect cell = view->visualRect(view->currentIndex());
        const QRect shown(view->viewport()->mapTo(area->viewport(), cell.topLeft()), cell.size());
        ASSERT_TRUE(area->viewport()->rect().intersects(shown)) << "column " << g.ActiveCol();
        EXPECT_GE(shown.left(), 0) << "column " << g.ActiveCol();
        EXPECT_LE(shown.left(), area->viewport()->width() - 20) << "column " << g.ActiveCol();
    }
    EXPECT_EQ(g.ActiveCol(), 26);
    f.Unload();
}

// A list showing no row chosen (a land number typed that no land has) entered by Shift+Tab from
// the box before it chooses no row: nothing is loaded the user did not pick. Down then chooses
// the first row, as a user move does.
TEST(QtEntry, AGridEnteredByTheKeyboardWithNoActiveCellChoosesNone) {
    auto& ui = entryUi();
    Form f("Lands", "標準地登録");
    Grid g(f, "vaSpread1");
    TextBox number(f, "ImText1", 0);
    g.setMaxCols(3);
    g.setMaxRows(4);
    for (int r = 1; r <= 4; ++r) g.SetText(2, r, "住宅地-" + std::to_string(r));
    f.row(std::vector<LayoutItem>{LayoutItem{&g}});
    f.row({"標準地番号", &number});
    g.setTabIndex(0);
    number.setTabIndex(1);
    std::vector<int> movedTo;
    g.onLeaveCell = [&](int, int, int, int newRow, bool&) { movedTo.push_back(newRow); };
    f.Show();
    g.setActiveCell(1, 0);
    QWidget* window = ui.windowOf(f);
    window->activateWindow();
    settle();
    auto* box = entryWidget<QLineEdit>(f, number);
    auto* view = entryWidget<QTableView>(f, g);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(view, nullptr);
    box->setFocus(Qt::MouseFocusReason);
    settle();
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &back);
    settle();
    ASSERT_TRUE(view->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    EXPECT_EQ(g.ActiveRow(), 0);
    EXPECT_TRUE(movedTo.empty());
    key(view, Qt::Key_Down);
    settle();
    EXPECT_EQ(g.ActiveRow(), 1);
    EXPECT_EQ(movedTo, std::vector<int>{1});
    f.Unload();
}

TEST(QtEntry, CtrlZAndEscapeUndoTypingInATextBoxAsInANumberBox) {
    entryUi();
    Figures f;
    f.Name.setText("山田");
    f.Scale.setValue(5.0);
    f.Show();
    settle();
    auto* name = entryWidget<QLineEdit>(f, f.Name);
    auto* scale = entryWidget<QLineEdit>(f, f.Scale);
    ASSERT_TRUE(name && scale);
    struct Case {
        QLineEdit* line;
        Control* box;
        QString held;
        QString typed;
    };
    auto holds = [&](Control* box) {
        return box == &f.Name ? QString::fromStdString(f.Name.text()) : QString::fromStdString(f.Scale.text());
    };
    for (const Case& c : {Case{name, &f.Name, "山田", "abc"}, Case{scale, &f.Scale, "5.00", "77"}}) {
        SCOPED_TRACE(c.box->displayName());
        c.box->setFocus();
        settle();
        c.line->end(false);
        QTest::keyClicks(c.line, c.typed);
        settle();
        EXPECT_EQ(c.line->text(), c.held + c.typed);
        // Ctrl+Z takes the last typing back, in the box and in what it holds.
        QTest::keyClick(c.line, Qt::Key_Z, Qt::ControlModifier);
        settle();
        EXPECT_EQ(c.line->text(), c.held);
        EXPECT_EQ(holds(c.box), c.held);
        // Escape gives up what was typed since the box was entered.
        QTest::keyClicks(c.line, c.typed);
        settle();
        QTest::keyClick(c.line, Qt::Key_Escape);
        settle();
        EXPECT_EQ(c.line->text(), c.held);
        EXPECT_EQ(holds(c.box), c.held);
        EXPECT_TRUE(c.box->hasFocus());
    }
    f.Unload();
}

namespace {

// A form holding one grid, shown: its view.
QTableView* showGrid(Form& f, Grid& g) {
    f.row(std::vector<LayoutItem>{LayoutItem{&g}}, nullptr, true);
    f.Show();
    settle();
    return entryWidget<QTableView>(f, g);
}

}  // namespace

TEST(QtEntry, CtrlAInAGridCellSelectsTheCellsTextNotTheSheet) {
    entryUi();
    Form f("Rates", "時点修正率");
    Grid g(f, "vaSpread1");
    g.setMaxCols(3);
    g.setMaxRows(3);
    g.setCol(-1);
    g.setRow(-1);
    g.setCellType(CellTypeFloat);
    g.SetText(2, 2, "1.5");
    QTableView* view = showGrid(f, g);
    ASSERT_NE(view, nullptr);
    g.setFocus();
    g.setActiveCell(2, 2);
    settle();
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    settle();
    EXPECT_LE(view->selectionModel()->selectedIndexes().size(), 1);
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : view->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->selectedText(), editor->text());
    EXPECT_FALSE(editor->text().isEmpty());
    // Typing replaces the cell's figure.
    QTest::keyClicks(editor, "2.25");
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(g.GetText(2, 2), "2.25");
    f.Unload();
}

// A figure wider than its column is drawn narrower until it stands whole, never cut with "…".
TEST(QtEntry, AGridShowsAFigureWholeInANarrowColumn) {
    entryUi();
    Form f("List", "一覧");
    Grid g(f, "vaSpread1");
    g.setMaxCols(2);
    g.setMaxRows(2);
    g.setColWidth(1, 6);
    g.SetText(1, 1, "985,000.00");
    g.SetText(1, 2, "千代田区一番町一丁目");
    QTableView* view = showGrid(f, g);
    ASSERT_NE(view, nullptr);
    for (int row : {0, 1}) {
        const QModelIndex at = view->model()->index(row, 0);
        QStyleOptionViewItem opt;
        opt.initFrom(view);
        opt.rect = view->visualRect(at);
        opt.font = view->font();
        opt.widget = view;
        const QString text = at.data().toString();
        const QFont shown = qt::GridDelegate::shownFont(opt, text);
        const int room = qt::GridDelegate::textRoom(opt);
        if (row == 0) {
            EXPECT_GT(QFontMetrics(view->font()).horizontalAdvance(text), room) << "the column is narrower than the figure";
            EXPECT_LE(QFontMetrics(shown).horizontalAdvance(text), room);
        } else {
            EXPECT_EQ(shown, view->font()) << "a text keeps its font (it is cut with …)";
        }
    }
    f.Unload();
}
