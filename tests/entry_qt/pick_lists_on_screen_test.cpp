// Pick lists on the real widgets (offscreen Qt, QTest keys and clicks): a list opens only where the
// screen asks for it and never on a paste; a click outside it puts it away and reaches the field
// it was aimed at, also when the window system had given the list the activation; keys typed while
// a list is active go to the field it serves; an empty list does not open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cases/ui/card_fixture.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "masters/general_masters.h"
#include "masters/lookups.h"
#include "masters/ui/frmListBox.h"
#include "masters/ui/frmListBox_KAN.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/forms/qt/qt_ui.h"
#include "store/ui/SO_02.h"
#include "support/temp_dir.h"
#include "support_qt/on_screen.h"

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

class RegistryLists : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        auto& f = core::folders();
        f.ProgramFolder = dir.str();
        f.MasterFolder = dir.file("MST");
        f.CaseMasterFolder = dir.file("MST_KAN");
        f.ValuationRootFolder = dir.file("SOUZO");
        core::openFile().CurrentFileNumber = 2;
        fs::create_directories(dir.path() / "SOUZO" / "0002");
        fs::create_directories(dir.path() / "MST");
        qt_ = &forms::qt::installQtUi();
        boxes_ = std::make_shared<Boxes>();
        forms::setMessageBoxBackend(boxes_);
    }
    void TearDown() override {
        if (screen_ && screen_->isLoaded()) screen_->Unload();
        screen_.reset();
        forms::setMessageBoxBackend(nullptr);
        core::resetContext();
    }
    SO_02& openLand() {
        screen_ = std::make_unique<SO_02>();
        SO_02& s = *screen_;
        s.Load();
        s.Show();
        settle();
        qt_->windowOf(s)->activateWindow();
        settle();
        s.ImText1[0].setText("住-1");
        s.ImText1[0].pressEnter();  // a new land: "このまま編集しますか？" answered OK
        settle();
        return s;
    }
    template <class W>
    W* widget(const forms::Form& f, const forms::Control& c) {
        return qobject_cast<W*>(qt_->widgetOf(f, c));
    }

    testing_support::TempDir dir;
    forms::qt::QtUi* qt_ = nullptr;
    std::shared_ptr<Boxes> boxes_;
    std::unique_ptr<SO_02> screen_;
};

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

// Enter moves on to 種別, whose list opens; the window system activates the list: what is typed
// then still goes into 種別 (not lost, not into 混在 after it), and Enter moves on from there.
TEST_F(CardLists, KeysTypedWhileAListIsActiveGoToItsField) {
    masters::writeLinedMaster(136, {"更地", "建付地", "借地権"});
    card->Show();
    settle();
    QWidget* window = qt_->windowOf(*card);
    window->activateWindow();
    settle();
    auto* before = qobject_cast<QLineEdit*>(qt_->widgetOf(*card, card->ImNumber1[63]));
    auto* kind = qobject_cast<QLineEdit*>(qt_->widgetOf(*card, card->ImText1[3]));
    ASSERT_TRUE(before && kind);
    card->ImNumber1[63].setFocus();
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
