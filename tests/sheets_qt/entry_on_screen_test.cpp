// Entering figures on screen (Qt backend): a page keeps its place while the user works in what is
// in view, page 1 stays put on Enter in 比準価格, a click in a later section of a survey sheet types
// into the field clicked, the print check message list opens wide enough for its rows, and a 0 typed
// over an empty value is stored.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <string>

#include "cases/case_state.h"
#include "output/frm_msg_list.h"
#include "platform/forms/qt/qt_ui.h"
#include "sheets/SO_03.h"
#include "sheets/sheet_page.h"
#include "store/page_entries.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "survey/survey_fixture.h"
#include "support_qt/user.h"

namespace {

class EntryOnScreen : public survey_testing::SurveyFixture {
protected:
    void SetUp() override {
        SurveyFixture::SetUp();
        qt_ = &forms::qt::installQtUi();
        cases::resetCaseState();
        addLand(1, "住-1", 1);
    }

    // The scrolling area a control stands in.
    QScrollArea* areaAround(const forms::Form& f, const forms::Control& c) const {
        for (QWidget* w = qt_->widgetOf(f, c); w; w = w->parentWidget())
            if (auto* a = qobject_cast<QScrollArea*>(w)) return a;
        return nullptr;
    }
    // Whether a control stands wholly inside the visible part of its area.
    bool inView(const forms::Form& f, const forms::Control& c) const {
        QScrollArea* a = areaAround(f, c);
        QWidget* w = qt_->widgetOf(f, c);
        const QRect r(w->mapTo(a->viewport(), QPoint(0, 0)), w->size());
        return a->viewport()->rect().contains(r);
    }
    static void settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }

    forms::qt::QtUi* qt_ = nullptr;
};

}  // namespace

TEST_F(EntryOnScreen, Page1StaysWhereItIsForAFieldInViewAndOnEnterInTheComparativePrice) {
    auto& p = open<SO_03>("SO_03");
    settle();
    forms::NumberBox& price = p.ImNumber1[62];  // 比準価格
    QScrollArea* area = areaAround(p, price);
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "page 1 is taller than the screen";

    // Out of sight: entering the field brings it into view.
    bar->setValue(0);
    settle();
    ASSERT_FALSE(inView(p, price));
    p.ImNumber1[61].focus();
    price.focus();
    settle();
    EXPECT_TRUE(inView(p, price));
    const int at = bar->value();
    EXPECT_GT(at, 0);

    // In view: neither entering it again nor Enter in it moves the page.
    p.ImNumber1[61].focus();
    settle();
    price.focus();
    settle();
    EXPECT_EQ(bar->value(), at);
    price.pressEnter();
    settle();
    EXPECT_EQ(bar->value(), at);
    EXPECT_TRUE(inView(p, price));
    p.SSActiveToolBars1.run("ID_戻る");
}

TEST_F(EntryOnScreen, AClickInALaterSectionOfTheSurveySheetTypesThere) {
    auto& s = openSheet(1);
    settle();
    // A text box of section 2 and the box after it along the walk.
    const auto& walk = s.enterOrder();
    const auto& end1 = s.spec().endOfSection1;
    auto isEnd = [&](const forms::Control* c) {
        return c->name() == (end1.array == 'T' ? "ImText1" : end1.array == 'N' ? "ImNumber1" : "Combo1") &&
               c->index() == end1.index;
    };
    auto it = std::find_if(walk.begin(), walk.end(), isEnd);
    ASSERT_NE(it, walk.end());
    forms::TextBox* field = nullptr;
    for (++it; it != walk.end() && !field; ++it)
        if ((*it)->kind() == forms::ControlKind::TextBox && !static_cast<forms::TextBox*>(*it)->multiLine() &&
            (*it)->visibleOnForm() && (*it)->enabled())
            field = static_cast<forms::TextBox*>(*it);
    ASSERT_NE(field, nullptr);
    QScrollArea* area = areaAround(s, *field);
    ASSERT_NE(area, nullptr);
    area->ensureWidgetVisible(qt_->widgetOf(s, *field));
    settle();
    ASSERT_TRUE(inView(s, *field));
    const int at = area->verticalScrollBar()->value();
    ASSERT_GT(at, 0) << "section 2 lies below the first screen";

    s.ImText1[1].setText("メモ");
    field->mouseClick();
    settle();
    EXPECT_EQ(area->verticalScrollBar()->value(), at) << "the page moved under the click";
    EXPECT_EQ(s.activeControl(), field);
    field->type("60");
    settle();
    EXPECT_EQ(field->text(), "60");
    EXPECT_EQ(s.ImText1[1].text(), "メモ");
    s.HidePickers();
    s.Unload();
}

// The check message list opens wide enough for its title and its longest row, cannot be maximised,
// and opens the second time as it did the first.
TEST_F(EntryOnScreen, TheCheckMessageListOpensWideEnoughForItsRows) {
    const std::string longest =
        "で採用している、世田谷－123456の事例が、取引事例マスタの中に存在しません。確認をしてください！";
    int shownWidth = 0;
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        frmMsgList list;
        list.Load();
        list.AddMessage("住宅地-1", "の表題が入力されていません！");
        list.AddMessage("住宅地-12", longest);
        list.Show(false);
        settle();
        QWidget* window = qt_->widgetOf(list, list.SSErr_Mess)->window();
        ASSERT_NE(window, nullptr);
        const QFontMetrics fm(window->font());
        EXPECT_GE(window->width(), fm.horizontalAdvance(QString::fromStdString("[住宅地-12] " + longest)));
        EXPECT_GE(window->width(), fm.horizontalAdvance(QStringLiteral("印刷チェックメッセージ")) + 100);
        EXPECT_FALSE(window->isMaximized());
        EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
        if (time == 0) shownWidth = window->width();
        else EXPECT_EQ(window->width(), shownWidth);
        list.Unload();
        settle();
    }
}

// The check message list holds the check's findings as found: a line clicked and typed over, a text
// pasted over it, Delete and Backspace on it, and a double click change none of them, and the list's
// own print prints them so.
TEST_F(EntryOnScreen, TheCheckMessageListTakesNoTyping) {
    frmMsgList list;
    list.Load();
    const std::vector<std::string> lines = {"[住宅地-1] の表題が入力されていません！",
                                            "[住宅地-1] S-1-2の市場の特性が入力されていません（空欄で印刷されます）"};
    list.AddMessage("住宅地-1", "の表題が入力されていません！");
    list.AddMessage("住宅地-1", "S-1-2の市場の特性が入力されていません（空欄で印刷されます）");
    list.Show(false);
    settle();
    auto* view = qobject_cast<QAbstractItemView*>(qt_->widgetOf(list, list.SSErr_Mess));
    ASSERT_NE(view, nullptr);
    on_screen::User user;
    auto texts = [&] {
        std::vector<std::string> out;
        for (int r = 1; r <= list.SSErr_Mess.MaxRows(); ++r) out.push_back(list.SSErr_Mess.GetText(1, r));
        return out;
    };
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        user.clickOnCell(view, row, 0);
        user.type("書き換え");
        user.press(Qt::Key_Return);
        EXPECT_EQ(texts(), lines);
        user.clickOnCell(view, row, 0);
        user.paste(QStringLiteral("貼り付けた文"));
        user.press(Qt::Key_Return);
        EXPECT_EQ(texts(), lines);
        user.paste(QStringLiteral("一行目\t\r\n二行目\r\n"));
        EXPECT_EQ(texts(), lines);
        user.clickOnCell(view, row, 0);
        user.press(Qt::Key_Delete);
        user.press(Qt::Key_Backspace);
        user.press(Qt::Key_F2);
        user.type("x");
        user.press(Qt::Key_Return);
        EXPECT_EQ(texts(), lines);
        user.doubleClickAt(view->viewport()->mapToGlobal(view->visualRect(view->model()->index(row, 0)).center()));
        user.type("y");
        user.press(Qt::Key_Return);
        EXPECT_EQ(texts(), lines);
    }
    EXPECT_FALSE(list.SSErr_Mess.takesEntry(1, 1));
    list.Unload();
    settle();
}

// A half-year rate typed 0 on the real box of page 6, after pages 5 and 6 were opened and left once
// (the rates page holds the land's row, its rate empty, which the box shows as 0): the 0 is stored.
TEST_F(EntryOnScreen, ARateTyped0OnAPageOpenedBeforeIsStored) {
    for (const char* page : {"SO_07", "SO_08"}) {
        open<sheets::SheetPage>(page).SSActiveToolBars1.run("ID_戻る");
        settle();
    }
    const auto rate = [] {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_07"));
        return store::StoredFigure(store::loadPage(db, "住-1").values, {1, 25});
    };
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_07"));
        ASSERT_TRUE(store::loadPage(db, "住-1").found);
    }
    ASSERT_EQ(rate(), std::nullopt);
    auto& p = open<sheets::SheetPage>("SO_08");
    settle();
    ASSERT_EQ(p.ImText1[0].text(), "住-1");
    QWidget* box = qt_->widgetOf(p, p.ImNumber1[25]);
    ASSERT_NE(box, nullptr);
    on_screen::User user;
    user.scrollIntoView(box);
    user.clickOn(box);
    user.type("0");
    user.press(Qt::Key_Return);
    p.SSActiveToolBars1.run("ID_戻る");
    settle();
    EXPECT_EQ(rate(), std::optional<double>(0));
}

// A 0 typed on the real box of a line of page 6's breakdown, the row's only entry after the page was
// opened and left once: the box shows the 0 typed (not an empty box) as it is left and when the page
// shows the land again, and the row holds it as an entry.
TEST_F(EntryOnScreen, A0TypedIsShownAsTypedAndTheRowHoldsItAsAnEntry) {
    open<sheets::SheetPage>("SO_08").SSActiveToolBars1.run("ID_戻る");
    settle();
    auto& p = open<sheets::SheetPage>("SO_08");
    settle();
    ASSERT_EQ(p.ImText1[0].text(), "住-1");
    auto* box = qobject_cast<QLineEdit*>(qt_->widgetOf(p, p.ImNumber1[1]));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "");
    on_screen::User user;
    user.scrollIntoView(box);
    user.clickOn(box);
    user.type("0");
    user.press(Qt::Key_Tab);
    settle();
    EXPECT_EQ(box->text(), "0.0");
    p.SSActiveToolBars1.run("ID_戻る");
    settle();
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_08"));
        const store::LoadedPage row = store::loadPage(db, "住-1");
        EXPECT_TRUE(store::HoldsEntries("SO_08", row));
        EXPECT_EQ(store::StoredFigure(row.values, {1, 1}), std::optional<double>(0));
    }
    auto& again = open<sheets::SheetPage>("SO_08");
    settle();
    auto* shown = qobject_cast<QLineEdit*>(qt_->widgetOf(again, again.ImNumber1[1]));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), "0.0");
    again.SSActiveToolBars1.run("ID_戻る");
    settle();
}

// A text typed on the real box, then typed over and given up with Escape: the box holds the text the
// user typed before, which stays the user's entry as it is left and when the page shows the land
// again.
TEST_F(EntryOnScreen, ATypedTextGivenUpWithEscapeStaysTheUsersEntry) {
    auto& p = open<sheets::SheetPage>("SO_08");
    settle();
    ASSERT_EQ(p.ImText1[0].text(), "住-1");
    auto* box = qobject_cast<QLineEdit*>(qt_->widgetOf(p, p.ImText1[1]));
    ASSERT_NE(box, nullptr);
    on_screen::User user;
    user.scrollIntoView(box);
    user.clickOn(box);
    user.type("ab");
    user.press(Qt::Key_Tab);
    settle();
    user.clickOn(box);
    user.press(Qt::Key_End);
    user.type("x");
    ASSERT_EQ(p.ImText1[1].text(), "abx");
    user.press(Qt::Key_Escape);
    settle();
    EXPECT_EQ(p.ImText1[1].text(), "ab");
    EXPECT_TRUE(p.ImText1[1].typedOrChosen());
    p.SSActiveToolBars1.run("ID_戻る");
    settle();
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_08"));
        const store::LoadedPage row = store::loadPage(db, "住-1");
        EXPECT_TRUE(store::EnteredBox("SO_08", row.values, store::BoxKey::text({1, 1})));
    }
    auto& again = open<sheets::SheetPage>("SO_08");
    settle();
    auto* shown = qobject_cast<QLineEdit*>(qt_->widgetOf(again, again.ImText1[1]));
    ASSERT_NE(shown, nullptr);
    user.clickOn(shown);
    user.press(Qt::Key_End);
    user.type("y");
    user.press(Qt::Key_Escape);
    settle();
    EXPECT_EQ(again.ImText1[1].text(), "ab");
    EXPECT_TRUE(again.ImText1[1].typedOrChosen());
    again.SSActiveToolBars1.run("ID_戻る");
    settle();
    dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_08"));
    EXPECT_TRUE(store::EnteredBox("SO_08", store::loadPage(db, "住-1").values, store::BoxKey::text({1, 1})));
}

// A text that is none of the user's (the record says the page put it there), typed over on the real
// box and undone with Ctrl+Z or given up with Escape: it stays none of the user's.
TEST_F(EntryOnScreen, ATextNotTheUsersTypedOverAndUndoneStaysNotTheUsers) {
    {
        dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase("SO_08");
        store::PageValues v;
        v.texts[{1, 1}] = "画地";
        store::EntryUpdate put;
        put.covers = {store::BoxKey::text({1, 1})};
        put.record.shown[store::BoxKey::text({1, 1})] = dao::Variant(std::string("画地"));
        store::savePage(db, "住-1", v, put);
        ASSERT_FALSE(store::EnteredBox("SO_08", store::loadPage(db, "住-1").values, store::BoxKey::text({1, 1})));
    }
    for (const Qt::Key key : {Qt::Key_Z, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_Z ? "Ctrl+Z" : "Escape");
        auto& p = open<sheets::SheetPage>("SO_08");
        settle();
        ASSERT_EQ(p.ImText1[1].text(), "画地");
        EXPECT_FALSE(p.ImText1[1].typedOrChosen());
        auto* box = qobject_cast<QLineEdit*>(qt_->widgetOf(p, p.ImText1[1]));
        ASSERT_NE(box, nullptr);
        on_screen::User user;
        user.scrollIntoView(box);
        user.clickOn(box);
        user.press(Qt::Key_End);
        user.type("x");
        ASSERT_EQ(p.ImText1[1].text(), "画地x");
        user.press(key, key == Qt::Key_Z ? Qt::ControlModifier : Qt::NoModifier);
        settle();
        EXPECT_EQ(p.ImText1[1].text(), "画地");
        EXPECT_FALSE(p.ImText1[1].typedOrChosen());
        user.press(Qt::Key_Tab);
        p.SSActiveToolBars1.run("ID_戻る");
        settle();
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_08"));
        EXPECT_FALSE(store::EnteredBox("SO_08", store::loadPage(db, "住-1").values, store::BoxKey::text({1, 1})));
    }
}
