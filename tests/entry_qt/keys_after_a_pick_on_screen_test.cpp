// Keys typed right after a pick from a list, on the real widgets, as a user types them (to what
// holds the focus) and clicks (where the point lands): they reach the field the screen moved on
// to, whichever way the line was picked.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>

#include <filesystem>
#include <memory>
#include <string>

#include "cases/case_state.h"
#include "cases/store_cards.h"
#include "cases/ui/Qv_SO_S05.h"
#include "core/base/context.h"
#include "masters/general_masters.h"
#include "masters/lookups.h"
#include "masters/prefecture_masters.h"
#include "platform/dao/database.h"
#include "platform/forms/form_registry.h"
#include "sheets/SO_08.h"
#include "sheets/sheet_page.h"
#include "store/navigation.h"
#include "support/case_folders.h"
#include "support/temp_dir.h"
#include "survey/survey_fixture.h"
#include "masters/ui/frmListBox.h"
#include "support_qt/user.h"

#include "land_registry_screen.h"

namespace {

class KeysAfterAPick : public LandRegistryScreen {
protected:
    // The list window shown beside the registry, and its list of lines.
    QListWidget* shownList(SO_02& s) {
        masters::ui::frmListBox* list = s.pickList();
        if (!list || !list->isVisible()) return nullptr;
        return qobject_cast<QListWidget*>(qt_->widgetOf(*list, list->List1));
    }
    QPoint lineAt(QListWidget* list, const QString& text) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().trimmed() == text) return list->viewport()->mapToGlobal(list->visualItemRect(list->item(i)).center());
        ADD_FAILURE() << "no line " << text.toStdString();
        return {};
    }
    on_screen::User user;
};

}  // namespace

// 鑑定評価日: its era list opens as it is entered; 令和 picked by a double-click, by a click, or by a
// click and OK; then 7, Enter, 12 typed at once replace the year and the month, and nothing else
// takes them.
TEST_F(KeysAfterAPick, TheYearTypedAfterAnEraIsPickedGoesIntoTheYear) {
    masters::writeLinedMaster(2, {"明治", "大正", "昭和", "平成", "令和"});
    enum class How { DoubleClick, Click, ClickAndOk };
    for (How how : {How::DoubleClick, How::Click, How::ClickAndOk}) {
        SCOPED_TRACE(static_cast<int>(how));
        SO_02& s = openLand();
        boxes_->prompts.clear();
        // A date being corrected: what is typed replaces the year and month it held.
        s.ImNumber1[2].setValue(3);
        s.ImNumber1[3].setValue(4);
        auto* era = widget<QLineEdit>(s, s.ImText1[4]);
        ASSERT_NE(era, nullptr);
        const std::string other = s.ImText1[8].text();
        user.clickOn(era);
        QListWidget* list = shownList(s);
        ASSERT_NE(list, nullptr) << "the era list opens as 鑑定評価日 is entered";
        const QPoint reiwa = lineAt(list, QStringLiteral("令和"));
        if (how == How::DoubleClick) {
            user.doubleClickAt(reiwa);
        } else {
            user.clickAt(reiwa);
            if (how == How::ClickAndOk && s.pickList()->isVisible())
                user.clickOn(qt_->widgetOf(*s.pickList(), s.pickList()->cmdOK));
        }
        EXPECT_FALSE(s.pickList()->isVisible());
        EXPECT_EQ(s.ImText1[4].text(), "令和");
        user.type("7");
        user.press(Qt::Key_Return);
        user.type("12");
        user.press(Qt::Key_Return);
        EXPECT_EQ(s.ImNumber1[2].value(), 7);
        EXPECT_EQ(s.ImNumber1[3].value(), 12);
        EXPECT_EQ(s.ImText1[8].text(), other) << "「有」の場合その内容 takes nothing typed";
        EXPECT_TRUE(boxes_->prompts.empty()) << boxes_->prompts.front();
        screen_->Unload();
        screen_.reset();
    }
}

// While the era list is open, Down and Up typed in 鑑定評価日 move the list's marked line, not the
// registry under it; Enter picks the line marked. The list shows its five eras whole each time it
// opens, the first time too.
TEST_F(KeysAfterAPick, TheArrowKeysMoveThroughTheOpenListAndEnterPicks) {
    masters::writeLinedMaster(2, {"明治", "大正", "昭和", "平成", "令和"});
    SO_02& s = openLand();
    auto* era = widget<QLineEdit>(s, s.ImText1[4]);
    ASSERT_NE(era, nullptr);
    QScrollArea* body = nullptr;
    for (QWidget* p = era->parentWidget(); p && !body; p = p->parentWidget()) body = qobject_cast<QScrollArea*>(p);
    ASSERT_NE(body, nullptr);
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        user.clickOn(widget<QLineEdit>(s, s.ImText1[3]));
        user.clickOn(era);
        QListWidget* list = shownList(s);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 5);
        EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(4)))) << "five eras in view";
        const int scrolled = body->verticalScrollBar()->value();
        user.press(Qt::Key_Down);
        user.press(Qt::Key_Down);
        user.press(Qt::Key_Down);
        user.press(Qt::Key_Up);
        EXPECT_EQ(body->verticalScrollBar()->value(), scrolled) << "the registry stays where it is";
        ASSERT_TRUE(s.pickList()->isVisible());
        EXPECT_EQ(list->currentRow(), 1);
        EXPECT_EQ(QApplication::focusWidget(), era);
        user.press(Qt::Key_Return);
        EXPECT_FALSE(s.pickList()->isVisible());
        EXPECT_EQ(s.ImText1[4].text(), "大正");
        EXPECT_TRUE(s.ImNumber1[2].hasFocus());
    }
}

namespace {

// The rental case card on the real widgets over a valuation file of its own, with the prefecture
// and municipality masters of the case-master folder.
class RentalCardPicks : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        cases::resetCaseState();
        testing_support::prepareCaseFolders(dir);
        core::openFile().DefaultPrefectureCode = "13";
        masters::seedPrefectureMaster();
        dao::Database db = dao::Database::open(masters::ensurePrefectureMaster(3, 13));
        db.execute("INSERT INTO マスタ (行番号, コード, 内容, 印刷内容) VALUES (1, 112, '世田谷区', '世田谷区')");
        qt_ = &forms::qt::installQtUi();
        boxes_ = std::make_shared<on_screen::Boxes>(forms::vbYes);
        forms::setMessageBoxBackend(boxes_);
    }
    void TearDown() override {
        if (card.isLoaded()) card.Unload();
        forms::setMessageBoxBackend(nullptr);
        cases::releaseStoreCards();
        core::resetContext();
        cases::resetCaseState();
    }
    testing_support::TempDir dir;
    forms::qt::QtUi* qt_ = nullptr;
    std::shared_ptr<on_screen::Boxes> boxes_;
    cases::ui::Qv_SO_S05 card;
    on_screen::User user;
};

}  // namespace

// 県コード of an empty card opens its list at the installation's prefecture, 東京都 marked: a click
// on that marked line picks it (県コード 13), and 112 typed at once goes into the field the card
// moves on to.
TEST_F(RentalCardPicks, AClickOnTheMarkedLinePicksItAndTheNextKeysFollow) {
    card.Load();
    card.Disp(nullptr, nullptr, 0);
    on_screen::settle();
    qt_->windowOf(card)->activateWindow();
    on_screen::settle();
    // A new case to work on.
    user.clickOn(qt_->widgetOf(card, card.ImT_S05_1[0]));
    user.type("R");
    user.press(Qt::Key_Tab);
    user.type("1");
    user.press(Qt::Key_Return);
    boxes_->prompts.clear();
    QWidget* prefecture = qt_->widgetOf(card, card.ImN_S05_1[2]);
    ASSERT_NE(prefecture, nullptr);
    user.scrollIntoView(prefecture);
    user.clickOn(prefecture);
    forms::Form* list = nullptr;
    for (forms::Form* f : forms::loadedForms())
        if (f->isToolWindow() && f->isVisible()) list = f;
    ASSERT_NE(list, nullptr) << "県コード's list opens as it is entered";
    auto* lines = qt_->windowOf(*list)->findChild<QListWidget*>();
    ASSERT_NE(lines, nullptr);
    ASSERT_TRUE(lines->currentItem());
    EXPECT_NE(lines->currentItem()->text().indexOf(QStringLiteral("東京都")), -1) << lines->currentItem()->text().toStdString();
    user.clickAt(lines->viewport()->mapToGlobal(lines->visualItemRect(lines->currentItem()).center()));
    EXPECT_EQ(card.ImN_S05_1[2].value(), 13);
    forms::Control* next = card.activeControl();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, &card.ImN_S05_1[2]);
    // Gone, or shown again for the field moved on to (its municipalities).
    EXPECT_TRUE(!list->isVisible() || list->servedField() == next);
    user.type("112");
    auto* box = qobject_cast<QLineEdit*>(qt_->widgetOf(card, *next));
    ASSERT_NE(box, nullptr) << next->displayName();
    EXPECT_EQ(box->text(), QStringLiteral("112")) << next->displayName();
}

namespace {

class PagePicks : public survey_testing::SurveyFixture {
protected:
    void SetUp() override {
        SurveyFixture::SetUp();
        qt_ = &forms::qt::installQtUi();
        cases::resetCaseState();
        addLand(1, "住-1", 1);
    }
    forms::qt::QtUi* qt_ = nullptr;
    on_screen::User user;
    forms::Form menu{"SO_MENU1"};
};

}  // namespace

// Page 6, 個性率の内訳: 街路 picked from the group list of the first line, 角地 pasted into its
// content, Tab, 2, Tab: the line holds 街路, 角地 and 2. The list shows its six groups whole.
TEST_F(PagePicks, AGroupPickedThenAPasteAndAFigureAllLand) {
    auto& p = open<sheets::SO_08>("SO_08");
    on_screen::settle();
    qt_->windowOf(p)->activateWindow();
    on_screen::settle();
    QWidget* group = qt_->widgetOf(p, p.ImText1[9]);
    ASSERT_NE(group, nullptr);
    user.scrollIntoView(group);
    user.clickOn(group);
    forms::Form* list = nullptr;
    for (forms::Form* f : forms::loadedForms())
        if (f->isToolWindow() && f->isVisible()) list = f;
    ASSERT_NE(list, nullptr) << "the group list opens as the item is entered";
    auto* lines = qt_->windowOf(*list)->findChild<QListWidget*>();
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->count(), 6);
    const QRect last = lines->visualItemRect(lines->item(5));
    EXPECT_TRUE(lines->viewport()->rect().contains(last)) << "six groups, all in view";
    QListWidgetItem* street = lines->findItems(QStringLiteral("街路"), Qt::MatchStartsWith).value(0);
    ASSERT_NE(street, nullptr);
    user.clickAt(lines->viewport()->mapToGlobal(lines->visualItemRect(street).center()));
    EXPECT_EQ(p.ImText1[9].text(), "街路");
    user.paste(QStringLiteral("角地"));
    user.press(Qt::Key_Tab);
    user.type("2");
    user.press(Qt::Key_Tab);
    EXPECT_EQ(p.ImText1[1].text(), "角地");
    EXPECT_EQ(p.ImNumber1[1].value(), 2);
    p.SSActiveToolBars1.run("ID_戻る");
}

namespace {

// Where a shown pick list stands against a field, on the screen.
QRect onScreen(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

}  // namespace

// The lists of the factor pages stand clear of the fields still to fill after the one they serve
// and show their lines: page 6's groups of both series (all six), and the breakdown items of the
// large-factory page 5 (the regional-factor row below stays free). On a 1366x768 screen.
TEST_F(PagePicks, FactorListsShowTheirLinesClearOfTheFieldsToFill) {
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(room.size(), QSize(1366, 768)) << "the test's screen is set by its CTest case";
    addLand(2, "大-1", 4);
    for (const char* item : {"面積", "形状", "接面道路", "用途", "画地条件", "その他の要因"}) KELMAR::RegisterMasterText(47, item);
    struct Case {
        const char* page;
        const char* land;
        int field;               // the text box whose list opens
        std::vector<int> ahead;  // number boxes (N) and text boxes (T) still to fill, as "N5"
        std::vector<std::string> fields;
    } cases[] = {
        {"SO_08", "住-1", 9, {}, {"T1", "N1", "T10", "T2", "N2"}},
        {"SO_22", "大-1", 9, {}, {"T1", "N1", "T10", "T2", "N2"}},
        {"SO_21", "大-1", 8, {}, {"N14", "T9", "N15", "T13", "N19"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        auto* p = dynamic_cast<sheets::SheetPage*>(SOU_SOUZO::OpenPageFromMenu(c.page, menu));
        ASSERT_NE(p, nullptr);
        if (p->ImText1[0].text() != c.land) p->DATA_GET_SO_02(c.land);
        on_screen::settle();
        qt_->windowOf(*p)->activateWindow();
        on_screen::settle();
        QWidget* field = qt_->widgetOf(*p, p->ImText1[c.field]);
        ASSERT_NE(field, nullptr);
        user.scrollIntoView(field);
        user.clickOn(field);
        forms::Form* list = nullptr;
        for (forms::Form* f : forms::loadedForms())
            if (f->isToolWindow() && f->isVisible()) list = f;
        ASSERT_NE(list, nullptr) << "the list opens as the field is entered";
        QWidget* window = qt_->windowOf(*list);
        auto* lines = window->findChild<QListWidget*>();
        ASSERT_NE(lines, nullptr);
        const int shown = std::min(lines->count(), 6);
        ASSERT_GT(shown, 0);
        EXPECT_TRUE(lines->viewport()->rect().contains(lines->visualItemRect(lines->item(shown - 1))))
            << shown << " lines in view";
        const QRect at = window->frameGeometry();
        EXPECT_TRUE(room.contains(at));
        EXPECT_FALSE(at.intersects(onScreen(field)));
        for (const std::string& f : c.fields) {
            const int index = std::stoi(f.substr(1));
            forms::Control& box = f[0] == 'N' ? static_cast<forms::Control&>(p->ImNumber1[index]) : p->ImText1[index];
            QWidget* w = qt_->widgetOf(*p, box);
            ASSERT_NE(w, nullptr) << f;
            EXPECT_FALSE(at.intersects(onScreen(w).marginsRemoved(QMargins(0, 3, 0, 3)))) << "the list stands over " << f;
        }
        p->SSActiveToolBars1.run("ID_戻る");
        on_screen::settle();
    }
}
