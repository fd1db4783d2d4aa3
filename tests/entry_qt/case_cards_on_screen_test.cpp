// The large-factory case card on the real widgets, inside the program's frame, typed as a user
// types: keys to whatever holds the focus, clicks where they land, the card's real message boxes
// answered, the activation moving between windows as a desktop moves it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>

#include <memory>
#include <string>

#include "cases/ui/SO_T02_1.h"
#include "cases/ui/SO_T03_1.h"
#include "cases/ui/card_fixture.h"
#include "core/base/context.h"
#include "masters/prefecture_masters.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/forms/qt/qt_ui.h"
#include "program_frame.h"
#include "support_qt/user.h"

namespace {

class FactoryCardOnScreen : public CardFileTest<SO_T02_1> {
protected:
    void SetUp() override {
        CardFileTest<SO_T02_1>::SetUp();
        masters::seedPrefectureMaster();
        core::openFile().DefaultPrefectureCode = "13";
        frame_ = std::make_unique<ProgramFrame>();
        qt_ = &forms::qt::installQtUi(frame_->mdi);
        frame_->show();
        on_screen::settle();
    }
    void TearDown() override {
        CardFileTest<SO_T02_1>::TearDown();
        forms::qt::installQtUi(nullptr);
        frame_.reset();
    }
    QWidget* widget(const forms::Control& c) const { return qt_->widgetOf(*card, c); }
    // The card on screen with the case A-1 taken by its key (a new case: "はい" keeps the card).
    void openCaseByItsKey() {
        card->Show();
        on_screen::settle();
        qt_->windowOf(*card)->activateWindow();
        on_screen::settle();
        boxes.answer({"はい"});
        user.clickOn(widget(card->ImT1[0]));
        user.type("A");
        user.press(Qt::Key_Return);
        user.type("1");
        user.press(Qt::Key_Return);
    }
    // The prefecture list the card opened for 県コード, shown (nullptr when none is).
    QWidget* shownList() const {
        for (forms::Form* f : forms::loadedForms())
            if (f->isToolWindow() && f->isVisible()) return qt_->windowOf(*f);
        return nullptr;
    }
    // The card's body scrolled by its scroll bar until the box is in view.
    void scrollTo(const forms::Control& c) {
        QWidget* w = widget(c);
        QWidget* p = w;
        while (p && !qobject_cast<QScrollArea*>(p)) p = p->parentWidget();
        ASSERT_NE(p, nullptr);
        static_cast<QScrollArea*>(p)->ensureWidgetVisible(w);
        on_screen::settle();
    }
    QPoint middleOf(const forms::Control& c) const {
        QWidget* w = widget(c);
        return w->mapToGlobal(w->rect().center());
    }

    std::unique_ptr<ProgramFrame> frame_;
    forms::qt::QtUi* qt_ = nullptr;
    on_screen::WindowManager windows;
    on_screen::RealBoxes boxes;
    on_screen::User user;
};

}  // namespace

// The case taken by its key puts the focus in 県コード with its list (the card's order); the user
// clicks that list (the window system gives it the activation), scrolls the card down to 土地価格
// and clicks 時点修正: the click lands on 時点修正 (the card coming back does not scroll its body
// back to 県コード first), 101.5 goes there, and Enter moves on to 建付減価. 県コード is untouched.
TEST_F(FactoryCardOnScreen, AClickBackIntoTheCardLandsOnTheBoxAimedAt) {
    openCaseByItsKey();
    ASSERT_EQ(QApplication::focusWidget(), widget(card->ImNumber1[71]));
    QWidget* list = shownList();
    ASSERT_NE(list, nullptr);
    list->activateWindow();
    on_screen::settle();
    ASSERT_FALSE(qt_->windowOf(*card)->isActiveWindow());

    scrollTo(card->ImNumber1[31]);
    const QPoint aim = middleOf(card->ImNumber1[31]);
    user.clickIntoInactiveWindow(aim);
    EXPECT_EQ(QApplication::focusWidget(), widget(card->ImNumber1[31]));
    EXPECT_EQ(middleOf(card->ImNumber1[31]), aim);  // nothing moved under the pointer
    user.type("101.5");
    user.press(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(card->ImNumber1[31].value(), 101.5);
    EXPECT_EQ(QApplication::focusWidget(), widget(card->ImNumber1[32]));
    EXPECT_DOUBLE_EQ(card->ImNumber1[71].value(), 0);
    ASSERT_EQ(boxes.prompts.size(), 1u);  // the new key's question only
}

// The case taken by its key puts the focus in 県コード with its list open; the list stands in the
// card's body, clear of the key row and the section buttons: the click on 土地価格 that follows
// reaches the button, puts the list away and brings the section in view.
TEST_F(FactoryCardOnScreen, TheListAfterTakingACaseLeavesTheSectionButtonsFree) {
    openCaseByItsKey();
    ASSERT_EQ(QApplication::focusWidget(), widget(card->ImNumber1[71]));
    QWidget* list = shownList();
    ASSERT_NE(list, nullptr);
    const forms::Control* uncovered[] = {&card->MenuButton[1], &card->MenuButton[2], &card->ImT1[0], &card->ImN1[0]};
    for (const forms::Control* c : uncovered)
        EXPECT_FALSE(list->frameGeometry().intersects(QRect(widget(*c)->mapToGlobal(QPoint(0, 0)), widget(*c)->size())))
            << c->displayName();
    EXPECT_EQ(user.clickOn(widget(card->MenuButton[2])), widget(card->MenuButton[2]));
    EXPECT_FALSE(list->isVisible());
    QWidget* time = widget(card->ImNumber1[31]);
    EXPECT_FALSE(time->visibleRegion().isEmpty()) << "土地価格 is in view";
    EXPECT_DOUBLE_EQ(card->ImNumber1[71].value(), 0);
}

// 事情補正 and 標準化補正 are worked out by the card (from the circumstance and the factor grid): they
// are grey and read-only, and Enter from 建付減価, the last box of the chain the user types, never
// puts the user in 標準化補正, where typing would go nowhere; it stays in 建付減価.
TEST_F(FactoryCardOnScreen, TheChainsComputedBoxesAreGreyAndEnterPassesThemBy) {
    openCaseByItsKey();
    user.clickOn(widget(card->MenuButton[2]));
    for (const forms::NumberBox* b : {&card->ImNumber1[30], &card->ImNumber1[33]}) {
        auto* line = qobject_cast<QLineEdit*>(widget(*b));
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isReadOnly()) << b->displayName();
        EXPECT_EQ(line->palette().color(QPalette::Base), line->palette().color(QPalette::Window)) << b->displayName();
    }
    user.clickOn(widget(card->ImNumber1[32]));
    user.type("50");
    user.press(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(card->ImNumber1[32].value(), 50);
    EXPECT_EQ(QApplication::focusWidget(), widget(card->ImNumber1[32]));
    // What is typed next is still 建付減価's ("50.0" taken back key by key).
    for (int i = 0; i < 4; ++i) user.press(Qt::Key_Backspace);
    user.type("60");
    user.press(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(card->ImNumber1[32].value(), 60);
    EXPECT_DOUBLE_EQ(card->ImNumber1[33].value(), 100);
}

namespace {

template <class Card>
class CardNoteOnScreen : public CardFileTest<Card> {
protected:
    void SetUp() override {
        CardFileTest<Card>::SetUp();
        qt_ = &forms::qt::installQtUi();
        boxes_ = std::make_shared<on_screen::Boxes>();
        forms::setMessageBoxBackend(boxes_);
    }
    void TearDown() override {
        forms::setMessageBoxBackend(nullptr);
        CardFileTest<Card>::TearDown();
    }
    QWidget* widget(const forms::Control& c) const { return qt_->widgetOf(*this->card, c); }
    // A click on a box once the card's body shows it.
    void clickOnBox(const forms::Control& c) {
        QWidget* w = widget(c);
        user.scrollIntoView(w);
        user.clickOn(w);
    }
    forms::qt::QtUi* qt_ = nullptr;
    std::shared_ptr<on_screen::Boxes> boxes_;
    on_screen::User user;
};
using Cards = ::testing::Types<SO_T01_1, SO_T02_1, SO_T03_1>;
TYPED_TEST_SUITE(CardNoteOnScreen, Cards);

}  // namespace

// Under the rounding setting 「なし」 the card computes no unit price and says so beside the empty
// box; the note comes without moving the card's right column (a click aimed there still lands).
TYPED_TEST(CardNoteOnScreen, TheNoRoundingNoteMovesNothing) {
    auto* card = this->card;
    card->Show();
    on_screen::settle();
    this->qt_->windowOf(*card)->activateWindow();
    on_screen::settle();
    card->ReadCalcSettings();  // 「なし」 for both unit prices
    QWidget* right = this->widget(card->SSCheck1[0]);  // 街路条件's 接面道路なし, in the right column
    ASSERT_NE(right, nullptr);
    const QPoint before = right->mapTo(right->window(), QPoint(0, 0));
    this->clickOnBox(card->ImNumber1[10]);
    this->user.type("200");
    this->user.press(Qt::Key_Tab);
    this->clickOnBox(card->ImNumber1[6]);
    this->user.type("10000000");
    this->user.press(Qt::Key_Tab);
    on_screen::settle();
    ASSERT_TRUE(card->UnitPriceNote[0].visible());
    const QPoint after = right->mapTo(right->window(), QPoint(0, 0));
    EXPECT_EQ(after.x(), before.x());
}
