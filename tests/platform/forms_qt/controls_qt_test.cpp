// The list view, shapes, mouse, pop-up menus, pointer and drop-down on the Qt backend; the mouse
// wheel over drop-downs, and a text box refusing what was typed.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <functional>

#include "platform/forms/forms.h"
#include "platform/forms/qt/list_view_widget.h"
#include "platform/forms/qt/form_window.h"
#include "platform/forms/qt/qt_ui.h"
#include "support_qt/user.h"

using namespace forms;

namespace {

qt::QtUi& qtUi() {
    static int argc = 1;
    static char name[] = "test_platform_forms_qt";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = QApplication::instance() ? static_cast<QApplication*>(QApplication::instance())
                                                        : new QApplication(argc, argv);
    (void)app;
    return qt::installQtUi();
}

void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers mods = Qt::NoModifier) {
    static ulong stamp = 1;
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), mods);
    e.setTimestamp(++stamp);
    QApplication::sendEvent(w, &e);
}

class Screen : public Form {
public:
    ListView Lve{*this, "Lve"};
    ImageList imgIco{*this, "imgIco"};
    ControlArray<TextBox> ImText1{*this, "ImText1"};
    ComboBox Combo1{*this, "Combo1"};
    Button Command1{*this, "Command1"};
    MenuItem Menu01{*this, "Menu01"};
    ControlArray<MenuItem> Menu01_01{*this, "Menu01_01"};
    std::vector<std::string> log;

    Screen() : Form("Screen", "一覧") {
        Lve.setView(lvwReport);
        Lve.addColumn("項目名", 3000);
        Lve.addColumn("昇順・降順", 1500);
        Lve.setMultiSelect(true);
        Lve.setFullRowSelect(true);
        Lve.setSortOnHeaderClick(true);
        for (const char* t : {"所在地", "地積", "価格"}) Lve.setSubItem(Lve.add(t), 1, "昇順");
        ImText1.addRange(0, 1);
        for (const char* e : {"昭和", "平成", "令和"}) Combo1.AddItem(e);
        Command1.setCaption("閉じる");
        Menu01.setVisible(false);
        Menu01_01.add(1).setCaption("コピー");
        Menu01_01.add(2).setCaption("クリア");
        for (auto& m : Menu01_01) m.setParent(&Menu01);
        Menu01_01.onClick([this](int i) { log.push_back("menu " + std::to_string(i)); });
        ImText1.onMouseUp([this](int i, int b, int s, int, int) {
            log.push_back("up " + std::to_string(i) + " b" + std::to_string(b) + " s" + std::to_string(s));
            if (b == vbRightButton) PopupMenu(Menu01);
        });
        Command1.onMouseEnter = [this] { log.push_back("enter"); };
        Command1.onMouseLeave = [this] { log.push_back("leave"); };
        row(std::vector<LayoutItem>{LayoutItem{&Lve}}, nullptr, true);
        row({ImText1[0], ImText1[1], Combo1, Command1});
    }
};

template <class W>
W* widget(const Form& f, const Control& c) {
    return dynamic_cast<W*>(qtUi().widgetOf(f, c));
}

}  // namespace

TEST(QtControls, ListViewFollowsTheModelAndHandsClicksToIt) {
    qtUi();
    Screen f;
    f.Show();
    auto* box = widget<qt::ListViewWidget>(f, f.Lve);
    ASSERT_NE(box, nullptr);
    QTreeWidget* tree = box->report();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->headerItem()->text(1), "昇順・降順");
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "地積");
    EXPECT_EQ(tree->columnWidth(0), 200);  // 3000 twips

    auto rowPoint = [&](int row) { return tree->visualItemRect(tree->topLevelItem(row)).center(); };
    mouse(tree->viewport(), QEvent::MouseButtonPress, rowPoint(0));
    mouse(tree->viewport(), QEvent::MouseButtonRelease, rowPoint(0));
    mouse(tree->viewport(), QEvent::MouseButtonPress, rowPoint(2), Qt::LeftButton, Qt::ShiftModifier);
    mouse(tree->viewport(), QEvent::MouseButtonRelease, rowPoint(2), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(f.Lve.selectedItems(), (std::vector<int>{1, 2, 3}));
    mouse(tree->viewport(), QEvent::MouseButtonPress, rowPoint(1), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(f.Lve.selectedItems(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(tree->topLevelItem(0)->isSelected());
    EXPECT_FALSE(tree->topLevelItem(1)->isSelected());

    // The header sorts; the widget shows the model's new order and its indicator.
    emit tree->header()->sectionClicked(0);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QString::fromUtf8(f.Lve.item(1).text.c_str()));
    EXPECT_TRUE(tree->header()->isSortIndicatorShown());

    // Changes from code show at once; the icon view takes the image list's icons.
    f.Lve.setItemText(1, "前面道路");
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "前面道路");
    f.imgIco.add("ファイル フォルダ", PictureSource{{}, QDir::tempPath().toStdString()});
    f.Lve.setIcons(&f.imgIco);
    f.Lve.setIcon(2, "ファイル フォルダ");
    f.Lve.setView(lvwIcon);
    EXPECT_EQ(box->currentWidget(), box->icons());
    EXPECT_EQ(box->icons()->viewMode(), QListView::IconMode);
    EXPECT_FALSE(box->icons()->item(1)->icon().isNull());
    f.Lve.setCheckboxes(true);
    box->icons()->item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(f.Lve.checked(1));
    f.Unload();
}

TEST(QtControls, MouseButtonsReachTheControlAndTheRightButtonPopsUpItsMenu) {
    qtUi();
    Screen f;
    f.Show();
    auto* text = widget<QLineEdit>(f, f.ImText1[1]);
    ASSERT_NE(text, nullptr);
    QString offered;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions()) offered += a->text() + ";";
        // The user clicks the second entry.
        const QPoint at = menu->actionGeometry(menu->actions().at(1)).center();
        mouse(menu, QEvent::MouseButtonPress, at);
        mouse(menu, QEvent::MouseButtonRelease, at);
    });
    mouse(text, QEvent::MouseButtonPress, QPoint(3, 3), Qt::RightButton, Qt::ShiftModifier);
    mouse(text, QEvent::MouseButtonRelease, QPoint(3, 3), Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(offered, "コピー;クリア;");
    EXPECT_EQ(f.log, (std::vector<std::string>{"up 1 b2 s1", "menu 2"}));

    // Hover: the first move enters, leaving the widget leaves.
    auto* button = widget<QPushButton>(f, f.Command1);
    mouse(button, QEvent::MouseMove, QPoint(2, 2), Qt::NoButton);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_EQ(f.log.back(), "leave");
    EXPECT_EQ(f.log[f.log.size() - 2], "enter");
    f.Unload();
}

TEST(QtControls, BusyPointerFormColourAndDropDown) {
    qtUi();
    Screen f;
    f.Show();
    {
        BusyPointer busy;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QWidget* window = qtUi().windowOf(f);
    {
        BusyPointer busy(f);
        EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
    }
    EXPECT_NE(window->cursor().shape(), Qt::WaitCursor);

    f.setBackColor(0x0080FF);  // &H0080FF: orange
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(255, 128, 0));

    auto* combo = widget<QComboBox>(f, f.Combo1);
    f.Combo1.focus();
    f.Combo1.pressKey(vbKeyDown, vbAltMask);
    EXPECT_TRUE(combo->view()->isVisible());
    combo->hidePopup();
    EXPECT_FALSE(f.Combo1.droppedDown());
    f.Unload();
}

TEST(QtControls, ShapesAndLinesArePainted) {
    qtUi();
    Form f("Marks", "図形");
    f.setSize(4500, 3000);
    Shape box(f, "shpJirei", 0);
    Line rule(f, "Line1");
    box.setGeometry(300, 300, 1500, 1500);
    box.setShape(vbShapeRectangle);
    box.setFillStyle(vbFSSolid);
    box.setFillColor(0x0000FF);  // red
    box.setBorderColor(0);
    rule.setPoints(300, 2400, 3900, 2400);
    rule.setBorderWidth(3);
    rule.setBorderColor(0xFF0000);  // blue
    f.Show();
    QWidget* window = qtUi().windowOf(f);
    ASSERT_NE(window, nullptr);
    const QImage shot = window->grab().toImage();
    EXPECT_EQ(shot.pixelColor(70, 70), QColor(255, 0, 0));   // inside the box (20..120 px)
    EXPECT_EQ(shot.pixelColor(150, 160), QColor(0, 0, 255));  // on the line at y 160
    EXPECT_NE(shot.pixelColor(150, 140), QColor(0, 0, 255));
    box.setVisible(false);
    EXPECT_NE(window->grab().toImage().pixelColor(70, 70), QColor(255, 0, 0));
    f.Unload();
}

// A box the screen fills itself looks it: a grey a shade darker than the window's instead of an
// entry's white (the window's own grey would hide it in the form), and back.
TEST(QtControls, ALockedBoxLooksLocked) {
    qtUi();
    Screen f;
    f.Show();
    auto* line = widget<QLineEdit>(f, f.ImText1[0]);
    ASSERT_NE(line, nullptr);
    const QColor entry = line->palette().color(QPalette::Base);
    f.ImText1[0].setLocked(true);
    EXPECT_TRUE(line->isReadOnly());
    EXPECT_EQ(line->palette().color(QPalette::Base), forms::qt::lockedBoxColor());
    EXPECT_NE(line->palette().color(QPalette::Base), QApplication::palette(line).color(QPalette::Window));
    EXPECT_NE(line->palette().color(QPalette::Base), entry);
    f.ImText1[0].setLocked(false);
    EXPECT_EQ(line->palette().color(QPalette::Base), entry);
    f.Unload();
}

namespace {

// A page longer than the screen: its body scrolls. A unit drop-down and an editable one among
// the rows, a number box above them, a grid with a drop-down column below.
class LongPage : public Form {
public:
    ControlArray<TextBox> ImText1{*this, "ImText1"};
    NumberBox Distance{*this, "Distance"};
    ComboBox Unit{*this, "Unit"};
    ComboBox Words{*this, "Words"};
    Grid Sheet{*this, "Sheet"};
    LongPage() : Form("LongPage", "調書") {
        setMdiChild(false);
        Distance.setFormat("###,##0");
        for (const char* u : {"m", "接面", "km"}) Unit.AddItem(u);
        Unit.setStyle(2);
        for (const char* w : {"北", "南"}) Words.AddItem(w);
        Sheet.setMaxCols(2);
        Sheet.setMaxRows(40);
        Sheet.setCol(2);
        Sheet.setRow(-1);
        Sheet.setCellType(CellTypeComboBox);
        Sheet.setTypeComboBoxList("普通\t高い\t低い");
        for (int i = 0; i < 30; ++i) row({"項目" + std::to_string(i), ImText1.add(i)});
        row({"最寄駅", Distance, Unit, Words});
        for (int i = 30; i < 60; ++i) row({"項目" + std::to_string(i), ImText1.add(i)});
        row(std::vector<LayoutItem>{LayoutItem{&Sheet}});
    }
};

QScrollBar* wheelBodyBar(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p)) return area->verticalScrollBar();
    return nullptr;
}

QPoint wheelMiddleOf(QWidget* w) { return w->mapToGlobal(w->rect().center()); }

TEST(QtWheel, OverADropDownNotClickedIntoItScrollsTheWindowAndChangesNothing) {
    auto& ui = qtUi();
    LongPage f;
    f.Show();
    on_screen::settle();
    auto* unit = qobject_cast<QComboBox*>(ui.widgetOf(f, f.Unit));
    auto* words = qobject_cast<QComboBox*>(ui.widgetOf(f, f.Words));
    auto* distance = qobject_cast<QLineEdit*>(ui.widgetOf(f, f.Distance));
    ASSERT_TRUE(unit && words && distance);
    QScrollBar* bar = wheelBodyBar(unit);
    ASSERT_NE(bar, nullptr);
    ASSERT_GT(bar->maximum(), 0) << "the page is longer than its window";
    on_screen::User user;
    // The focus in the distance, being typed; by the keys in a drop-down; on a drop-down clicked
    // into and left again.
    enum class Focus { Typing, ByKeys, LeftAfterAClick };
    for (Focus focus : {Focus::Typing, Focus::ByKeys, Focus::LeftAfterAClick}) {
        for (QComboBox* box : {unit, words}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(focus)) + " " + box->objectName().toStdString());
            user.scrollIntoView(box);
            f.Unit.setListIndex(0);
            f.Words.setText("北");
            if (focus == Focus::Typing) {
                user.clickOn(distance);
                user.selectAll();
                user.type("120");
            } else if (focus == Focus::ByKeys) {
                (box == unit ? static_cast<Control&>(f.Unit) : f.Words).setFocus();
                on_screen::settle();
            } else {
                user.clickOn(box, QPoint(box->width() - 6, box->height() / 2));
                box->hidePopup();
                user.clickOn(distance);
            }
            QWidget* keys = QApplication::focusWidget();
            const int was = bar->value();
            for (int notch : {3, -1}) {
                user.wheelAt(wheelMiddleOf(box), notch);
                EXPECT_EQ(f.Unit.ListIndex(), 0);
                EXPECT_EQ(f.Words.text(), "北");
                EXPECT_EQ(QApplication::focusWidget(), keys) << "the wheel took the focus";
            }
            EXPECT_GT(bar->value(), was) << "the window did not scroll";
            if (focus == Focus::Typing) {
                EXPECT_EQ(distance->text(), "120") << "the box being typed keeps what it holds";
                EXPECT_TRUE(f.Distance.isNull() || f.Distance.value() == 120);
            }
        }
    }
    f.Unload();
}

TEST(QtWheel, ADropDownClickedIntoTurnsItsLines) {
    auto& ui = qtUi();
    LongPage f;
    f.Show();
    on_screen::settle();
    auto* unit = qobject_cast<QComboBox*>(ui.widgetOf(f, f.Unit));
    ASSERT_NE(unit, nullptr);
    on_screen::User user;
    user.scrollIntoView(unit);
    f.Unit.setListIndex(0);
    user.clickOn(unit, QPoint(unit->width() - 6, unit->height() / 2));
    unit->hidePopup();
    on_screen::settle();
    ASSERT_TRUE(f.Unit.hasFocus());
    user.wheelAt(wheelMiddleOf(unit), 1);
    EXPECT_EQ(f.Unit.ListIndex(), 1) << "the wheel turns the drop-down the user clicked into";
    f.Unload();
}

// A grid cell's drop-down opened by the keys: the wheel over it scrolls the grid's rows, the cell
// keeps its line.
TEST(QtWheel, OverAGridCellsDropDownItScrollsTheRows) {
    auto& ui = qtUi();
    LongPage f;
    f.Show();
    on_screen::settle();
    auto* view = qobject_cast<QTableView*>(ui.widgetOf(f, f.Sheet));
    ASSERT_NE(view, nullptr);
    on_screen::User user;
    user.scrollIntoView(view);
    f.Sheet.setFocus();
    f.Sheet.setCol(2);
    f.Sheet.setRow(1);
    f.Sheet.Action(ActionActiveCell);
    on_screen::settle();
    user.press(Qt::Key_F2);
    auto* editor = qobject_cast<QComboBox*>(view->indexWidget(view->currentIndex()));
    ASSERT_NE(editor, nullptr) << "F2 opens the cell's drop-down";
    const int was = view->verticalScrollBar()->value();
    user.wheelAt(wheelMiddleOf(editor), 2);
    EXPECT_EQ(f.Sheet.comboSel(2, 1), -1);
    EXPECT_EQ(editor->currentIndex(), -1);
    EXPECT_GT(view->verticalScrollBar()->value(), was) << "the grid's rows did not scroll";
    user.press(Qt::Key_Escape);
    f.Unload();
}

}  // namespace

namespace {

struct WheelToldBoxes : MessageBoxBackend {
    std::vector<std::string> prompts;
    int show(const MessageBoxRequest& r) override {
        prompts.push_back(r.prompt);
        return vbOK;
    }
};

// A text box whose check refuses what was typed keeps the keys on screen as a number box holding
// a figure it cannot keep does: Enter, Tab and a click on another field wait and say why; Escape
// gives the text up for what the box held.
TEST(QtEntryCheck, ATextBoxRefusingWhatWasTypedKeepsTheKeys) {
    auto& ui = qtUi();
    LongPage f;
    f.ImText1[30].setEntryCheck([](const std::string& t) { return t.empty() || t == "令和" ? std::string() : std::string("令和のみ"); });
    f.ImText1[30].setText("令和");
    f.Show();
    on_screen::settle();
    auto told = std::make_shared<WheelToldBoxes>();
    auto before = setMessageBoxBackend(told);
    auto* era = qobject_cast<QLineEdit*>(ui.widgetOf(f, f.ImText1[30]));
    auto* distance = qobject_cast<QLineEdit*>(ui.widgetOf(f, f.Distance));
    ASSERT_TRUE(era && distance);
    on_screen::User user;
    user.scrollIntoView(era);
    user.clickOn(era);
    user.selectAll();
    user.type("3");
    user.press(Qt::Key_Return);
    user.press(Qt::Key_Tab);
    user.scrollIntoView(distance);
    user.clickOn(distance);
    EXPECT_EQ(told->prompts, std::vector<std::string>(3, "令和のみ"));
    EXPECT_TRUE(f.ImText1[30].hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), era);
    EXPECT_EQ(era->text(), "3");
    user.press(Qt::Key_Escape);
    EXPECT_EQ(f.ImText1[30].text(), "令和");
    EXPECT_EQ(era->text(), "令和");
    user.press(Qt::Key_Tab);
    EXPECT_FALSE(f.ImText1[30].hasFocus());
    EXPECT_EQ(told->prompts.size(), 3u);
    setMessageBoxBackend(before);
    f.Unload();
}

}  // namespace

namespace {

// A short list beside a field, as the pages show their lands beside the page: three rows, so the
// grid's frame runs along the strip beside it.
class ShortList : public Form {
public:
    Grid Spd{*this, "Spd"};
    TextBox Name{*this, "Name"};
    std::vector<std::pair<int, int>> downs;
    ShortList() : Form("ShortList", "一覧") {
        setMdiChild(false);
        Spd.setMaxCols(2);
        Spd.setMaxRows(3);
        for (int r = 1; r <= 3; ++r) Spd.SetText(1, r, "世田谷-" + std::to_string(r));
        Spd.onMouseDown = [this](int, int, int x, int y) { downs.push_back({x, y}); };
        row({Spd, Name});
    }
};

}  // namespace

// A press anywhere on a grid, as the window system delivers it to the window: its frame, its
// headers and corner, its cells and the rows past the last. A press on the frame reaches the grid
// itself, outside its cells' viewport; it is heard by the screen there, at a point of the grid,
// and the program goes on.
TEST(QtMouse, APressAnywhereOnAGridIsTakenWhereItFalls) {
    auto& ui = qtUi();
    ShortList f;
    f.Show();
    on_screen::settle();
    auto* view = qobject_cast<QTableView*>(ui.widgetOf(f, f.Spd));
    ASSERT_NE(view, nullptr);
    QWindow* window = view->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const int w = view->width(), h = view->height();
    std::vector<QPoint> points;
    for (int x = 0; x < w; ++x) points.insert(points.end(), {QPoint(x, 0), QPoint(x, h - 1), QPoint(x, h / 2)});
    for (int y = 0; y < h; ++y) points.insert(points.end(), {QPoint(0, y), QPoint(w - 1, y), QPoint(w / 2, y)});
    int onFrame = 0;
    for (const QPoint& p : points) {
        const bool frame = view->childAt(p) == nullptr;
        const std::size_t heard = f.downs.size();
        const QPoint at = window->mapFromGlobal(view->mapToGlobal(p));
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
        if (!frame) continue;
        ++onFrame;
        ASSERT_EQ(f.downs.size(), heard + 1) << "a press on the grid's frame at " << p.x() << "," << p.y();
        EXPECT_GE(f.downs.back().first, 0);
        EXPECT_GE(f.downs.back().second, 0);
    }
    EXPECT_GT(onFrame, 0) << "no point of the outline fell on the grid's frame";
    EXPECT_TRUE(f.isLoaded());
    f.Unload();
}

// A cell's editor still open while the screen changes the sheet under it (a list refilled with
// no rows, a cell's list emptied): what the user then does with the editor (a pick, Enter) is
// dropped, as a click on a greyed control is, and the program goes on; nothing of it is stored.
TEST(QtGrid, AnEditorLeftOverACellTheSheetNoLongerHasIsDropped) {
    auto& ui = qtUi();
    const struct {
        const char* what;
        std::function<void(Grid&)> change;
    } cases[] = {
        {"the sheet emptied", [](Grid& g) { g.setMaxRows(0); }},
        {"the cell's list emptied",
         [](Grid& g) {
             g.setCol(2);
             g.setRow(1);
             g.setTypeComboBoxList("");
         }},
    };
    for (const auto& c : cases) {
        LongPage f;
        f.Show();
        on_screen::settle();
        auto* view = qobject_cast<QTableView*>(ui.widgetOf(f, f.Sheet));
        ASSERT_NE(view, nullptr);
        on_screen::User user;
        user.scrollIntoView(view);
        f.Sheet.setFocus();
        f.Sheet.setCol(2);
        f.Sheet.setRow(1);
        f.Sheet.Action(ActionActiveCell);
        on_screen::settle();
        user.press(Qt::Key_F2);
        ASSERT_NE(qobject_cast<QComboBox*>(view->indexWidget(view->currentIndex())), nullptr) << c.what;
        c.change(f.Sheet);
        EXPECT_NO_THROW({
            user.press(Qt::Key_Down);
            user.press(Qt::Key_Return);
            on_screen::settle();
        }) << c.what;
        EXPECT_TRUE(f.isLoaded()) << c.what;
        if (f.Sheet.MaxRows() >= 1) EXPECT_EQ(f.Sheet.comboSel(2, 1), -1) << c.what;
        f.Unload();
    }
}
