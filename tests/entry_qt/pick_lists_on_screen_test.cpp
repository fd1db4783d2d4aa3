// Pick lists on the real widgets (offscreen Qt, QTest keys and clicks): a list opens only where the
// screen asks for it and never on a paste; a click outside it puts it away and reaches the field
// it was aimed at, also when the window system had given the list the activation; keys typed while
// a list is active go to the field it serves; an empty list does not open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cases/ui/card_fixture.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "masters/general_masters.h"
#include "masters/lookups.h"
#include "masters/prefecture_masters.h"
#include "platform/dao/database.h"
#include "masters/ui/frmListBox.h"
#include "masters/ui/frmListBox_KAN.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/forms/qt/qt_ui.h"
#include "store/ui/SO_02.h"
#include "support/temp_dir.h"
#include "support_qt/on_screen.h"

#include "land_registry_screen.h"

namespace fs = std::filesystem;

namespace {

using on_screen::Boxes;
using on_screen::settle;
using on_screen::typeText;

// The window system giving a shown list the activation, as some do a moment after it appears.
void activateList(QWidget* list) {
    QTest::qWait(300);  // past the moment in which the owner takes it back by itself
    list->activateWindow();
    settle();
}

class RegistryLists : public LandRegistryScreen {};

// Forty municipalities of prefecture 13, named by `name` and their number.
void seedMunicipalities(const std::function<std::string(int)>& name) {
    masters::seedPrefectureMaster();
    dao::Database cities = dao::Database::open(masters::ensurePrefectureMaster(3, 13));
    for (int i = 1; i <= 40; ++i)
        cities.execute("INSERT INTO マスタ (行番号, コード, 内容, 印刷内容) VALUES (?, ?, ?, ?)",
                       {double(i), double(100 + i), name(i), "区" + std::to_string(i)});
}

// 県ｺｰﾄﾞ entered as a user enters it: clicked, 13 typed, Enter.
void enterPrefecture13(QLineEdit* prefecture) {
    QTest::mouseClick(prefecture, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    settle();
    typeText(prefecture, QStringLiteral("13"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
}

// The pick list in view (nullptr when none).
forms::Form* shownPickList() {
    forms::Form* shown = nullptr;
    for (forms::Form* f : forms::loadedForms())
        if (f->isToolWindow() && f->isVisible()) shown = f;
    return shown;
}

}  // namespace

// 所在及び地番 opens its list as it is entered (the screen's rule); a paste through the field's
// menu neither opens it nor is lost; a click on 地積 puts the list away and the area typed next
// lands in 地積, also when the list had taken the activation from the window.
TEST_F(RegistryLists, APasteOpensNoListAndAClickOutsideReachesTheField) {
    KELMAR::RegisterMasterText(3, "世田谷区三軒茶屋一丁目");
    KELMAR::RegisterMasterText(3, "世田谷区太子堂二丁目");
    SO_02& s = openLand();
    auto* address = widget<QLineEdit>(s, s.ImText1[1]);
    auto* area = widget<QLineEdit>(s, s.ImNumber1[1]);
    ASSERT_TRUE(address && area);
    masters::ui::frmListBox* list = s.pickList();
    ASSERT_NE(list, nullptr);

    // The field's menu (a right press) brings the focus: no list.
    QApplication::clipboard()->setText(QStringLiteral("世田谷区下馬三丁目12番3"));
    QTest::mousePress(address, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(address, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    settle();
    EXPECT_TRUE(s.ImText1[1].hasFocus());
    EXPECT_FALSE(list->isVisible());
    address->paste();  // the menu's 貼り付け
    settle();
    EXPECT_EQ(s.ImText1[1].text(), "世田谷区下馬三丁目12番3");
    EXPECT_FALSE(list->isVisible());

    // Entered again by a left click the list opens, as the screen gives it; the window system
    // hands the list the activation.
    s.ImText1[3].setFocus();
    settle();
    QTest::mouseClick(address, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    settle();
    ASSERT_TRUE(list->isVisible());
    activateList(qt_->windowOf(*list));
    ASSERT_FALSE(qt_->windowOf(s)->isActiveWindow());

    // The click on 地積 puts the list away and takes the focus there; the area typed goes in.
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    settle();
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(s.ImNumber1[1].hasFocus());
    ASSERT_EQ(QApplication::focusWidget(), area);
    QTest::keyClicks(area, "250.5");
    QTest::keyClick(area, Qt::Key_Tab);
    settle();
    EXPECT_DOUBLE_EQ(s.ImNumber1[1].value(), 250.5);
    EXPECT_EQ(s.ImText1[1].text(), "世田谷区下馬三丁目12番3");
}

// On a 1366x768 screen the list 所在及び地番 opens as it is entered stands inside the screen and
// clear of the field itself, of 住居表示 (next) and of 地積 below it: the click aimed at 地積 lands
// there. The address pasted, the area typed and 標準地保存 on the tool bar store the land whole.
TEST_F(RegistryLists, TheAddressListLeavesTheAreaFreeAndTheAreaTypedIsSaved) {
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(room.size(), QSize(1366, 768)) << "the test's screen is set by its CTest case";
    for (const char* town : {"世田谷区三軒茶屋一丁目", "世田谷区三軒茶屋二丁目", "世田谷区太子堂一丁目",
                             "世田谷区太子堂二丁目", "世田谷区下馬一丁目", "世田谷区下馬二丁目", "世田谷区野沢一丁目",
                             "世田谷区野沢二丁目"})
        KELMAR::RegisterMasterText(3, town);
    SO_02& s = openLand();
    auto* address = widget<QLineEdit>(s, s.ImText1[1]);
    auto* dwelling = widget<QLineEdit>(s, s.ImText1[2]);
    auto* area = widget<QLineEdit>(s, s.ImNumber1[1]);
    ASSERT_TRUE(address && dwelling && area);
    auto onScreen = [](QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };

    QTest::mouseClick(address, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    settle();
    masters::ui::frmListBox* list = s.pickList();
    ASSERT_TRUE(list && list->isVisible());
    const QRect listAt = qt_->windowOf(*list)->frameGeometry();
    EXPECT_TRUE(room.contains(listAt)) << listAt.x() << "," << listAt.y() << " " << listAt.width() << "x" << listAt.height();
    const std::pair<QWidget*, const char*> fields[] = {{address, "所在及び地番"}, {dwelling, "住居表示"}, {area, "地積"}};
    for (const auto& [field, name] : fields) EXPECT_FALSE(listAt.intersects(onScreen(field))) << name;

    QApplication::clipboard()->setText(QStringLiteral("世田谷区下馬三丁目12番3"));
    QTest::keyClick(address, Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_EQ(s.ImText1[1].text(), "世田谷区下馬三丁目12番3");

    // The click goes to what stands at 地積's middle on the screen, as a user's does.
    const QPoint aim = area->mapToGlobal(area->rect().center());
    QWidget* hit = QApplication::widgetAt(aim);
    ASSERT_EQ(hit, area) << "the click aimed at 地積 lands on " << (hit ? hit->metaObject()->className() : "nothing");
    QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFromGlobal(aim));
    settle();
    EXPECT_FALSE(list->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), area);
    QTest::keyClicks(area, "250.5");
    QWidget* save = toolButton(s, QStringLiteral("標準地保存"));
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
    settle();
    const store::LoadedPage land = stored("住-1");
    ASSERT_TRUE(land.found);
    EXPECT_DOUBLE_EQ(land.values.number({1, 1}), 250.5);
    EXPECT_EQ(land.values.text({1, 1}), "世田谷区下馬三丁目12番3");
}

// The municipalities of a prefecture typed into 県コード: of forty, the list shows six lines at the
// least (it showed three), within the screen and clear of the field.
TEST_F(RegistryLists, TheMunicipalityListShowsSixLines) {
    seedMunicipalities([](int i) { return "区" + std::to_string(i); });
    SO_02& s = openLand();
    auto* prefecture = widget<QLineEdit>(s, s.ImNumber1[12]);
    ASSERT_NE(prefecture, nullptr);
    enterPrefecture13(prefecture);
    forms::Form* shown = shownPickList();
    ASSERT_NE(shown, nullptr) << "Enter on 県コード opens the municipalities";
    QWidget* window = qt_->windowOf(*shown);
    auto* lines = window->findChild<QListWidget*>();
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->count(), 40);
    EXPECT_TRUE(lines->viewport()->rect().contains(lines->visualItemRect(lines->item(5)))) << "six lines in view";
    const QRect at = window->frameGeometry();
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(at));
    EXPECT_FALSE(at.intersects(QRect(prefecture->mapToGlobal(QPoint(0, 0)), prefecture->size())));
}

// A master with no rows yet (a first start) shows no empty box over the screen.
TEST_F(RegistryLists, AnEmptyListDoesNotOpen) {
    SO_02& s = openLand();
    auto* address = widget<QLineEdit>(s, s.ImText1[1]);
    ASSERT_NE(address, nullptr);
    QTest::mouseClick(address, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    settle();
    EXPECT_TRUE(s.ImText1[1].hasFocus());
    EXPECT_FALSE(s.pickList()->isVisible());
    // A word registered by a double-click fills the master: from then on the list opens.
    typeText(address, QStringLiteral("世田谷区下馬"));
    QTest::mouseDClick(address, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    settle();
    EXPECT_TRUE(s.pickList()->isVisible());
}

namespace {

class CardLists : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        qt_ = &forms::qt::installQtUi();
        boxes_ = std::make_shared<Boxes>();
        forms::setMessageBoxBackend(boxes_);
    }
    void TearDown() override {
        forms::setMessageBoxBackend(nullptr);
        CardTest::TearDown();
    }
    forms::qt::QtUi* qt_ = nullptr;
    std::shared_ptr<Boxes> boxes_;
};

}  // namespace

// Enter moves on from 標高 to 種別, whose list opens; the window system activates the list: what is typed
// then still goes into 種別 (not lost, not into 混在 after it), and Enter moves on from there.
TEST_F(CardLists, KeysTypedWhileAListIsActiveGoToItsField) {
    masters::writeLinedMaster(136, {"更地", "建付地", "借地権"});
    card->Show();
    settle();
    QWidget* window = qt_->windowOf(*card);
    window->activateWindow();
    settle();
    auto* before = qobject_cast<QLineEdit*>(qt_->widgetOf(*card, card->ImNumber1[71]));
    auto* kind = qobject_cast<QLineEdit*>(qt_->widgetOf(*card, card->ImText1[3]));
    ASSERT_TRUE(before && kind);
    card->ImNumber1[71].setFocus();
    settle();
    QTest::keyClick(before, Qt::Key_Return);
    settle();
    ASSERT_TRUE(card->ImText1[3].hasFocus());
    QWidget* list = nullptr;
    for (forms::Form* f : forms::loadedForms())
        if (f->isToolWindow() && f->isVisible()) list = qt_->windowOf(*f);
    ASSERT_NE(list, nullptr) << "種別's list opens as it is entered";
    activateList(list);
    ASSERT_TRUE(list->isActiveWindow());
    typeText(list, QStringLiteral("更地"));
    settle();
    EXPECT_EQ(card->ImText1[3].text(), "更地");
    QWidget* now = QApplication::focusWidget();
    ASSERT_NE(now, nullptr);
    QTest::keyClick(now, Qt::Key_Return);
    settle();
    EXPECT_EQ(card->ImText1[3].text(), "更地");
    EXPECT_EQ(card->ImText1[4].text(), "");
    EXPECT_TRUE(card->ImText1[4].hasFocus());
    EXPECT_TRUE(window->isActiveWindow());
}

// The card's municipality list is as wide as its rows beside its scroll bar: no code at a row's end
// is under the bar.
TEST_F(CardLists, TheMunicipalityListShowsEveryCodeBesideItsScrollBar) {
    seedMunicipalities([](int i) { return i % 2 ? std::string("区") : "中央区" + std::to_string(i); });
    card->Show();
    settle();
    qt_->windowOf(*card)->activateWindow();
    settle();
    // As a user enters it: 県ｺｰﾄﾞ typed, Enter on to 市区町村ｺｰﾄﾞ, whose list opens.
    auto* prefecture = qobject_cast<QLineEdit*>(qt_->widgetOf(*card, card->ImNumber1[64]));
    ASSERT_NE(prefecture, nullptr);
    enterPrefecture13(prefecture);
    ASSERT_TRUE(card->ImNumber1[65].hasFocus());
    forms::Form* shown = shownPickList();
    ASSERT_NE(shown, nullptr) << "市区町村ｺｰﾄﾞ opens its list";
    QWidget* window = qt_->windowOf(*shown);
    auto* lines = window->findChild<QListWidget*>();
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->count(), 40);
    ASSERT_TRUE(lines->verticalScrollBar()->isVisible());
    for (int i = 0; i < lines->count(); ++i) {
        const QString row = lines->item(i)->text();
        const int needs = lines->fontMetrics().horizontalAdvance(row);
        EXPECT_LE(needs, lines->viewport()->width()) << row.toStdString();
    }
}
