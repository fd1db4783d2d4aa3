// The large-factory case card on the real widgets, inside the program's frame, typed as a user
// types: keys to whatever holds the focus, clicks where they land, the card's real message boxes
// answered, the activation moving between windows as a desktop moves it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "cases/case_state.h"
#include "cases/transaction_card.h"
#include "cases/ui/Qv_SO_T01_SAR.h"
#include "cases/ui/SO_T01_1.h"
#include "cases/ui/SO_T02_1.h"
#include "cases/ui/SO_T03_1.h"
#include "cases/ui/card_fixture.h"
#include "core/base/context.h"
#include "masters/prefecture_masters.h"
#include "platform/dao/database.h"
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

namespace {

// The boxes of a card's land and leasehold chains where Enter used to stay put.
struct ChainBoxes {
    int circumstance, monthlyRate;  // 事情補正 (worked out) and the 月率変動率 its Enter goes to
    int leaseLevelEra;              // the leasehold price level's era, after 個別条件
    int landLevelTime;              // the land price level's 時点修正率
    int longitude, postalCode, elevation;
};
template <class Card>
ChainBoxes chainBoxes();
template <>
ChainBoxes chainBoxes<SO_T01_1>() { return {30, 42, 103, 84, 63, 98, 71}; }
template <>
ChainBoxes chainBoxes<SO_T02_1>() { return {30, 24, 112, 89, 70, 106, 73}; }

template <class Card>
class CardChainOnScreen : public CardFileTest<Card> {
protected:
    void SetUp() override {
        CardFileTest<Card>::SetUp();
        masters::seedPrefectureMaster();
        core::openFile().DefaultPrefectureCode = "13";
        frame_ = std::make_unique<ProgramFrame>();
        qt_ = &forms::qt::installQtUi(frame_->mdi);
        frame_->show();
        on_screen::settle();
        this->card->Show();
        on_screen::settle();
        qt_->windowOf(*this->card)->activateWindow();
        on_screen::settle();
    }
    void TearDown() override {
        CardFileTest<Card>::TearDown();
        forms::qt::installQtUi(nullptr);
        frame_.reset();
    }
    QWidget* widget(const forms::Control& c) const { return qt_->widgetOf(*this->card, c); }
    void clickOnBox(const forms::Control& c) {
        for (forms::Form* f : forms::loadedForms())
            if (f->isToolWindow() && f->isVisible()) f->Hide();
        user.scrollIntoView(widget(c));
        user.clickOn(widget(c));
    }
    // Where the keys go now: the control whose widget holds the keyboard focus.
    std::string keysIn() const {
        // The nearest control around the focus widget (a panel holds the fields inside it too).
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            for (forms::Control* c : this->card->controls())
                if (widget(*c) == w) return c->displayName();
        return "nothing";
    }
    std::unique_ptr<ProgramFrame> frame_;
    forms::qt::QtUi* qt_ = nullptr;
    on_screen::RealBoxes boxes;
    on_screen::User user;
};
using ChainCards = ::testing::Types<SO_T01_1, SO_T02_1>;
TYPED_TEST_SUITE(CardChainOnScreen, ChainCards);

}  // namespace

// Enter moves on from every box the user types in the chains: from 建付減価 past 標準化補正 and
// 推定価格, which the card works out, to the factor grid; from 個別条件 past 借地条件 (the
// supplement's) to the leasehold price level; from the land price level's 時点修正率, the last of the
// two chains, to the 事例番号. The figure typed stays, and the next key goes where Enter went.
TYPED_TEST(CardChainOnScreen, EnterMovesOnFromEveryBoxOfTheChains) {
    auto* card = this->card;
    const ChainBoxes b = chainBoxes<TypeParam>();
    struct Step {
        forms::Control* from;
        const char* typed;
        double kept;
        forms::Control* to;
    } steps[] = {
        {&card->ImNumber1[32], "50", 50, &card->vaSpread1[0]},
        {&card->ImNumber1[38], "95", 95, &card->ImText1[b.leaseLevelEra]},
        // The land chain comes after the leasehold one here: from its end on to the 事例番号.
        {&card->ImNumber1[b.landLevelTime], "101", 101, &card->ImT1[1]},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.from->displayName());
        this->clickOnBox(*s.from);
        this->user.type(s.typed);
        this->user.press(Qt::Key_Return);
        EXPECT_DOUBLE_EQ(static_cast<forms::NumberBox*>(s.from)->value(), s.kept);
        EXPECT_EQ(this->keysIn(), s.to->displayName());
    }
}

// 事情補正 and 標準化補正 are worked out by the card: grey and read-only. Clicked (to read or copy
// them), they take no figure (the key is refused aloud) and Enter goes on to the next box the user
// types in: 事情補正's to 月率変動率, 標準化補正's to the factor grid.
TYPED_TEST(CardChainOnScreen, TheComputedBoxesAreGreyTakeNoKeysAndEnterGoesOn) {
    auto* card = this->card;
    const ChainBoxes b = chainBoxes<TypeParam>();
    const std::pair<forms::NumberBox*, forms::Control*> cases[] = {
        {&card->ImNumber1[b.circumstance], &card->ImNumber1[b.monthlyRate]},
        {&card->ImNumber1[33], &card->vaSpread1[0]},
    };
    for (const auto& [box, next] : cases) {
        SCOPED_TRACE(box->displayName());
        auto* line = qobject_cast<QLineEdit*>(this->widget(*box));
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isReadOnly());
        EXPECT_EQ(line->palette().color(QPalette::Base), line->palette().color(QPalette::Window));
        const double before = box->value();
        this->clickOnBox(*box);
        this->user.type("5");
        EXPECT_DOUBLE_EQ(box->value(), before);
        this->user.press(Qt::Key_Return);
        EXPECT_EQ(this->keysIn(), next->displayName());
    }
}

// Tab goes where Enter goes, and from 位置情報 through 郵便番号 and 標高 beside it, which no Enter leads
// to, on to 種別; Shift+Tab back the same way.
TYPED_TEST(CardChainOnScreen, TabGoesThroughThePostalCodeAndTheElevation) {
    auto* card = this->card;
    const ChainBoxes b = chainBoxes<TypeParam>();
    this->clickOnBox(card->ImNumber1[b.longitude]);
    const std::string forwards[] = {card->ImText1[b.postalCode].displayName(), card->ImNumber1[b.elevation].displayName(),
                                    card->ImText1[3].displayName()};
    for (const std::string& to : forwards) {
        this->user.press(Qt::Key_Tab);
        EXPECT_EQ(this->keysIn(), to);
    }
    const std::string backwards[] = {card->ImNumber1[b.elevation].displayName(), card->ImText1[b.postalCode].displayName(),
                                     card->ImNumber1[b.longitude].displayName()};
    for (const std::string& to : backwards) {
        this->user.press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(this->keysIn(), to);
    }
    // What is typed there stays there.
    this->user.press(Qt::Key_Tab);
    this->user.type("1000001");
    this->user.press(Qt::Key_Tab);
    this->user.type("12.5");
    this->user.press(Qt::Key_Tab);
    EXPECT_EQ(card->ImText1[b.postalCode].text(), "1000001");
    EXPECT_DOUBLE_EQ(card->ImNumber1[b.elevation].value(), 12.5);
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

namespace {

// The general card on the real widgets with its allocation sheet, opened by its button as a modal
// window: what the user does in it runs once it is shown and active.
class GeneralCardOnScreen : public CardFileTest<SO_T01_1> {
protected:
    void SetUp() override {
        CardFileTest<SO_T01_1>::SetUp();
        qt_ = &forms::qt::installQtUi();
    }
    void TearDown() override {
        CardFileTest<SO_T01_1>::TearDown();
        forms::qt::installQtUi(nullptr);
    }
    void showCard() {
        card->Show();
        on_screen::settle();
        qt_->windowOf(*card)->activateWindow();
        on_screen::settle();
    }
    // The card shown with a new case typed by its key (the question answered: a fresh card).
    void startCase(const char* name) {
        showCard();
        boxes.answer({"いいえ"});
        user.clickOn(widget(card->ImT1[0]));
        user.type(name);
        user.press(Qt::Key_Return);
        user.type("1");
        user.press(Qt::Key_Return);
    }
    // The program started anew: a new card shows the case (number 1) and its sheet from the files.
    void restartOn(const char* name) {
        card->Unload();
        cases::releaseTransactionCards();
        card = &ui.load<SO_T01_1>();
        cases::caseState().CurrentCaseT01 = {name, 1};
        card->Disp(nullptr);
        showCard();
    }
    // The sheet opened by 計算表 beside 総額; `inside` runs while it is in front and must close it.
    void onTheSheet(const std::function<void(Qv_SO_T01_SAR&)>& inside) {
        Qv_SO_T01_SAR& sheet = *card->allocationSheet();
        bool ran = false;
        QTimer wait;
        QObject::connect(&wait, &QTimer::timeout, [&] {
            QWidget* w = qt_->windowOf(sheet);
            if (ran || !sheet.isVisible() || !w || !w->isActiveWindow()) return;
            ran = true;
            wait.stop();
            inside(sheet);
        });
        wait.start(20);
        user.scrollIntoView(widget(card->CSCmdHai[2]));
        user.clickOn(widget(card->CSCmdHai[2]));
        EXPECT_TRUE(ran);
        EXPECT_FALSE(sheet.isVisible());
    }
    QWidget* widget(const forms::Control& c) const { return qt_->widgetOf(c.form(), c); }
    QString remarkShown(Qv_SO_T01_SAR& sheet) const {
        auto* edit = qobject_cast<QPlainTextEdit*>(widget(sheet.ImText1[2]));
        return edit ? edit->toPlainText() : QStringLiteral("(no text box)");
    }
    forms::qt::QtUi* qt_ = nullptr;
    on_screen::RealBoxes boxes;
    on_screen::User user;
};

}  // namespace

// その他特記事項 typed into the sheet with the keys, put into the card with 事例カードへ代入 and
// saved, shows as typed when the sheet opens again, and again after the program starts anew (a new
// card reads the case and its sheet from the files); the 代入 and the save of that opening store it
// again rather than an empty remark.
TEST_F(GeneralCardOnScreen, TheRemarkTypedComesBackAtEveryOpeningAndAfterARestart) {
    startCase("配分");
    const QString typed = QStringLiteral("特記ABC");
    auto putIntoTheCard = [&](Qv_SO_T01_SAR& s) {
        boxes.answer({"OK", "OK"});  // the question, then what the sheet put (nothing)
        user.clickOn(widget(s.CSCmdBtn1[0]));
    };
    onTheSheet([&](Qv_SO_T01_SAR& s) {
        user.clickOn(widget(s.ImText1[2]));
        user.type(typed);
        putIntoTheCard(s);
    });
    ASSERT_TRUE(card->SaveCurrentCase());
    for (const char* when : {"opened again", "after a restart"}) {
        SCOPED_TRACE(when);
        if (std::string(when) == "after a restart") restartOn("配分");
        onTheSheet([&](Qv_SO_T01_SAR& s) {
            EXPECT_EQ(remarkShown(s), typed);
            putIntoTheCard(s);
        });
        ASSERT_TRUE(card->SaveCurrentCase());
        EXPECT_EQ(card->allocationSheet()->sheet().remark, typed.toStdString());
    }
}

// 規模 on the real widgets: 「－５」 typed with the keys or pasted after 200 is refused with the
// box's words, the box keeps 200 (Escape gives the text up), and the save stores 200 as 土地規模 and
// as the allocation sheet's 地積, never −5.
TEST_F(GeneralCardOnScreen, TheAreaTakesNoFigureBelowZeroTypedOrPasted) {
    startCase("負");
    user.scrollIntoView(widget(card->ImNumber1[10]));
    user.clickOn(widget(card->ImNumber1[10]));
    user.type("200");
    user.press(Qt::Key_Tab);
    ASSERT_DOUBLE_EQ(card->ImNumber1[10].value(), 200);
    for (const char* way : {"typed", "pasted"}) {
        SCOPED_TRACE(way);
        boxes.prompts.clear();
        user.clickOn(widget(card->ImNumber1[10]));
        user.selectAll();
        if (std::string(way) == "typed") user.type("－５");
        else user.paste(QStringLiteral("－５"));
        user.press(Qt::Key_Tab);
        ASSERT_FALSE(boxes.prompts.empty());
        EXPECT_NE(boxes.prompts.back().find("この欄に入力できるのは0"), std::string::npos) << boxes.prompts.back();
        EXPECT_DOUBLE_EQ(card->ImNumber1[10].value(), 200);
        user.press(Qt::Key_Escape);
        EXPECT_FALSE(card->ImNumber1[10].heldText());
    }
    ASSERT_TRUE(card->SaveCurrentCase());
    auto db = dao::Database::open(inFile("SO_T01.MDB"));
    auto rs = db.openRecordset("SELECT 土地規模 FROM 主テーブル WHERE 管理名 = '負' AND 管理番号 = 1");
    ASSERT_FALSE(rs.Eof());
    EXPECT_DOUBLE_EQ(rs["土地規模"].value().toDouble(), 200);
    EXPECT_EQ(card->allocationSheet()->sheet().at(3, 2), "200.00");
}

// その他特記事項 under 追加 with figures typed into the grid, typed into with the keys (a line before
// the sheet's lines, Enter after it) and pasted into (two lines after them): each change of a
// figure typed into the grid puts the sheet's lines of the new figures in place of its old ones,
// once, with what was typed and pasted as it stood, at once, after 代入 and a save, and after a
// restart. (The box gives its text back with its line breaks as LF alone once typed into.)
TEST_F(GeneralCardOnScreen, TheRemarkTypedAndPastedStaysAsTheFiguresChange) {
    startCase("配分");
    auto typeFigure = [&](Qv_SO_T01_SAR& s, int row, const char* figure) {
        auto* grid = qobject_cast<QAbstractItemView*>(widget(s.vaSpread1[0]));
        ASSERT_NE(grid, nullptr);
        user.clickOnCell(grid, row - 1, 2);
        user.type(figure);
        user.press(Qt::Key_Return);
    };
    // The typed line first, the sheet's lines of the figures once, the pasted lines last.
    auto kept = [](const QString& shown, const char* price) {
        return shown.startsWith(QStringLiteral("特記ABC\n建付地価格＝")) && shown.count(QStringLiteral("建付地価格＝")) == 1 &&
               shown.contains(QStringLiteral("取引価格") + QString::fromUtf8(price)) &&
               shown.endsWith(QStringLiteral("。\n補足１\n補足２"));
    };
    auto putIntoTheCard = [&](Qv_SO_T01_SAR& s) {
        boxes.answer({"OK"});
        user.clickOn(widget(s.CSCmdBtn1[0]));
    };
    onTheSheet([&](Qv_SO_T01_SAR& s) {
        typeFigure(s, 1, "0");
        typeFigure(s, 9, "105000000");
        typeFigure(s, 13, "20000000");
        typeFigure(s, 43, "10");
        user.clickOn(widget(s.Option1[2]));
        ASSERT_TRUE(remarkShown(s).startsWith(QStringLiteral("建付地価格＝"))) << remarkShown(s).toStdString();
        user.clickOn(widget(s.ImText1[2]));
        user.press(Qt::Key_Home, Qt::ControlModifier);
        user.type("特記ABC");
        user.press(Qt::Key_Return);
        user.press(Qt::Key_End, Qt::ControlModifier);
        user.press(Qt::Key_Return);
        user.paste(QStringLiteral("補足１\r\n補足２"));
        ASSERT_TRUE(kept(remarkShown(s), "１０５百万円")) << remarkShown(s).toStdString();
        typeFigure(s, 9, "126000000");
        EXPECT_TRUE(kept(remarkShown(s), "１２６百万円")) << remarkShown(s).toStdString();
        putIntoTheCard(s);
    });
    ASSERT_TRUE(card->SaveCurrentCase());
    for (const char* when : {"opened again", "after a restart"}) {
        SCOPED_TRACE(when);
        if (std::string(when) == "after a restart") restartOn("配分");
        const bool restarted = std::string(when) == "after a restart";
        onTheSheet([&](Qv_SO_T01_SAR& s) {
            EXPECT_TRUE(kept(remarkShown(s), restarted ? "１０５百万円" : "１２６百万円")) << remarkShown(s).toStdString();
            typeFigure(s, 9, restarted ? "126000000" : "105000000");
            EXPECT_TRUE(kept(remarkShown(s), restarted ? "１２６百万円" : "１０５百万円")) << remarkShown(s).toStdString();
            putIntoTheCard(s);
        });
        ASSERT_TRUE(card->SaveCurrentCase());
    }
    // なし takes out the sheet's lines alone; 上書き puts them back once, after what was typed.
    onTheSheet([&](Qv_SO_T01_SAR& s) {
        user.clickOn(widget(s.Option1[0]));
        const QString none = remarkShown(s);
        EXPECT_FALSE(none.contains(QStringLiteral("建付地価格"))) << none.toStdString();
        EXPECT_TRUE(none.startsWith(QStringLiteral("特記ABC\n")) && none.endsWith(QStringLiteral("\n補足１\n補足２")))
            << none.toStdString();
        user.clickOn(widget(s.Option1[1]));
        const QString again = remarkShown(s);
        EXPECT_TRUE(again.startsWith(none + QStringLiteral("\n建付地価格＝"))) << again.toStdString();
        EXPECT_EQ(again.count(QStringLiteral("建付地価格＝")), 1) << again.toStdString();
        putIntoTheCard(s);
    });
}
