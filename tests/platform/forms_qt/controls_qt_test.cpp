// The list view, shapes, mouse, pop-up menus, pointer and drop-down on the Qt backend.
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
#include <QTimer>
#include <QTreeWidget>

#include "platform/forms/forms.h"
#include "platform/forms/qt/list_view_widget.h"
#include "platform/forms/qt/qt_ui.h"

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

// A box the screen fills itself looks it: the window's grey instead of an entry's white, and back.
TEST(QtControls, ALockedBoxLooksLocked) {
    qtUi();
    Screen f;
    f.Show();
    auto* line = widget<QLineEdit>(f, f.ImText1[0]);
    ASSERT_NE(line, nullptr);
    const QColor entry = line->palette().color(QPalette::Base);
    f.ImText1[0].setLocked(true);
    EXPECT_TRUE(line->isReadOnly());
    EXPECT_EQ(line->palette().color(QPalette::Base), QApplication::palette(line).color(QPalette::Window));
    EXPECT_NE(line->palette().color(QPalette::Base), entry);
    f.ImText1[0].setLocked(false);
    EXPECT_EQ(line->palette().color(QPalette::Base), entry);
    f.Unload();
}
