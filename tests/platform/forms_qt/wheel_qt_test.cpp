// The mouse wheel on the Qt backend: over a drop-down (of the form, or a grid cell's) the user has
// not clicked into it scrolls the window around it and changes nothing, never taking the focus.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>

#include "platform/forms/forms.h"
#include "platform/forms/qt/qt_ui.h"
#include "support_qt/user.h"

using namespace forms;

namespace {

qt::QtUi& wheelQtUi() {
    static int argc = 1;
    static char name[] = "test_platform_forms_qt";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = QApplication::instance() ? static_cast<QApplication*>(QApplication::instance())
                                                        : new QApplication(argc, argv);
    (void)app;
    return qt::installQtUi();
}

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
    auto& ui = wheelQtUi();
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
    auto& ui = wheelQtUi();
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
    auto& ui = wheelQtUi();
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
    auto& ui = wheelQtUi();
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
