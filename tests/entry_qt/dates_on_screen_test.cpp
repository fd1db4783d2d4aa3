// The boxes of a date on the real widgets (the title page's 提出日, the registry's 鑑定評価日), typed
// with the keys and clicked as a user does: a part the other parts leave outside the era waits
// while the user goes to another part of the date to put it right, the keys landing in the part
// clicked; leaving the date says what is wrong and gives the held part the keys back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cases/ui/Qv_SO_T01_SAR.h"
#include "platform/forms/controls.h"
#include "platform/forms/grid.h"
#include "platform/forms/form_registry.h"
#include "store/ui/SO_02.h"
#include "support_qt/on_screen.h"
#include "support_qt/user.h"

#include "land_registry_screen.h"

namespace {

struct DateOnScreen {
    forms::TextBox* era;
    forms::NumberBox *year, *month, *day;
    forms::Control* outside;  // a box of the form that is no part of the date
};

class DatesOnScreen : public LandRegistryScreen {
protected:
    void TearDown() override {
        if (title_ && title_->isLoaded()) title_->Unload();
        title_.reset();
        LandRegistryScreen::TearDown();
    }
    DateOnScreen titleDate() {
        title_ = forms::createForm("SO_01");
        title_->Load();
        title_->Show();
        on_screen::settle();
        qt_->windowOf(*title_)->activateWindow();
        on_screen::settle();
        auto text = [&](int i) { return static_cast<forms::TextBox*>(title_->find("ImText1", i)); };
        auto number = [&](int i) { return static_cast<forms::NumberBox*>(title_->find("ImNumber1", i)); };
        return {text(3), number(1), number(2), number(3), text(0)};
    }
    DateOnScreen registryDate() {
        SO_02& s = openLand();
        return {&s.ImText1[4], &s.ImNumber1[2], &s.ImNumber1[3], &s.ImNumber1[4], &s.ImText1[3]};
    }
    QLineEdit* line(const forms::Control& c) { return widget<QLineEdit>(c.form(), c); }
    std::unique_ptr<forms::Form> title_;
};

std::string shown(const DateOnScreen& d) {
    auto part = [](const forms::NumberBox* n) { return n->isNull() ? std::string("0") : std::to_string(int(n->value())); };
    return d.era->text() + "/" + part(d.year) + "/" + part(d.month) + "/" + part(d.day);
}

}  // namespace

// From 平成31年4月30日: the era made 令和 and the year 1 (令和元年4月30日 never was), a click on the
// month takes the keys there without a word, and 5 typed goes into the month: 令和元年5月30日. Each
// way out of the date with the year still held says so and gives the year the keys back, its 1
// selected for the figure typed next; Escape in another part gives the year up.
TEST_F(DatesOnScreen, APartOutsideTheEraWaitsWhileTheUserPutsAnotherPartRight) {
    const std::string reiwa = "令和元年4月30日はありません（令和は元年5月1日からです）。";
    on_screen::User user;
    struct Case {
        const char* what;
        std::function<void(const DateOnScreen&)> act;
        bool leaves;  // the case leaves the date with the year held: said once
        const char* date;
        int keysIn;  // 0 era, 1 year, 2 month, 3 day, 4 the box outside
    };
    auto intoYear = [&](const DateOnScreen& d) {
        user.clickOn(line(*d.era));
        user.selectAll();
        user.type("令和");
        user.press(Qt::Key_Tab);
        user.type("1");
    };
    const std::vector<Case> cases = {
        {"a click on the month, 5 typed there, Tab",
         [&](const DateOnScreen& d) {
             intoYear(d);
             user.clickOn(line(*d.month));
             user.selectAll();
             user.type("5");
             user.press(Qt::Key_Tab);
         },
         false, "令和/1/5/30", 3},
        {"Enter to the month, 5, Enter",
         [&](const DateOnScreen& d) {
             intoYear(d);
             user.press(Qt::Key_Return);
             user.type("5");
             user.press(Qt::Key_Return);
         },
         false, "令和/1/5/30", 3},
        {"the month clicked, then a box outside the date, 2 typed",
         [&](const DateOnScreen& d) {
             intoYear(d);
             user.clickOn(line(*d.month));
             user.clickOn(line(*d.outside));
             user.type("2");
             user.press(Qt::Key_Tab);
         },
         true, "令和/2/4/30", 2},
        {"Tab through the month and the day, the date left as it is",
         [&](const DateOnScreen& d) {
             intoYear(d);
             user.press(Qt::Key_Tab);
             user.press(Qt::Key_Tab);
             user.press(Qt::Key_Tab);
         },
         true, "令和/31/4/30", 1},
        {"a button of the window clicked",
         [&](const DateOnScreen& d) {
             intoYear(d);
             QWidget* button = nullptr;
             for (forms::Control* c : d.era->form().controls())
                 if (c->kind() == forms::ControlKind::Button && c->enabled() && c->visibleOnForm())
                     if (QWidget* w = qt_->widgetOf(d.era->form(), *c); w && w->isVisible()) {
                         button = w;
                         break;
                     }
             ASSERT_NE(button, nullptr);
             user.scrollIntoView(button);
             user.clickOn(button);
         },
         true, "令和/31/4/30", 1},
        {"the month clicked, Escape there",
         [&](const DateOnScreen& d) {
             intoYear(d);
             user.clickOn(line(*d.month));
             user.press(Qt::Key_Escape);
             user.clickOn(line(*d.outside));
         },
         false, "令和/31/4/30", 4},
    };
    for (const bool registry : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(registry ? "鑑定評価日: " : "提出日: ") + c.what);
            const DateOnScreen d = registry ? registryDate() : titleDate();
            {
                forms::Form::Loading loading(d.era->form());
                d.era->setText("平成");
                d.year->setValue(31);
                d.month->setValue(4);
                d.day->setValue(30);
            }
            boxes_->prompts.clear();
            c.act(d);
            std::vector<std::string> told = boxes_->prompts;
            if (c.leaves) {
                ASSERT_FALSE(told.empty());
                EXPECT_EQ(told.front(), reiwa);
                told.erase(told.begin());
            }
            EXPECT_TRUE(told.empty()) << told.front();
            EXPECT_EQ(shown(d), c.date);
            forms::Control* const parts[] = {d.era, d.year, d.month, d.day, d.outside};
            EXPECT_EQ(QApplication::focusWidget(), line(*parts[c.keysIn])) << "the keys go to the box last clicked or told";
            EXPECT_TRUE(parts[c.keysIn]->hasFocus());
            if (c.keysIn == 1) {
                EXPECT_EQ(line(*d.year)->text(), QStringLiteral("1"));
                EXPECT_EQ(line(*d.year)->selectedText(), QStringLiteral("1")) << "selected for the figure typed next";
                user.press(Qt::Key_Escape);
            }
            for (forms::Control* p : parts) p->giveUpHeldTyping();
            if (registry) {
                screen_->Unload();
                screen_.reset();
            } else {
                title_->Unload();
                title_.reset();
            }
        }
    }
}

namespace {

// 建築年月日 of the allocation sheet (row 16: the era, the year, the month and the day in columns
// 3 to 6), shown on its own as its card opens it.
class GridDateOnScreen : public LandRegistryScreen {
protected:
    void SetUp() override {
        LandRegistryScreen::SetUp();
        sheet_ = std::make_unique<Qv_SO_T01_SAR>();
        sheet_->Load();
        sheet_->Show();
        on_screen::settle();
        qt_->windowOf(*sheet_)->activateWindow();
        on_screen::settle();
        view_ = qobject_cast<QTableView*>(qt_->widgetOf(*sheet_, sheet_->vaSpread1[0]));
    }
    void TearDown() override {
        if (sheet_ && sheet_->isLoaded()) {
            sheet_->vaSpread1[0].giveUpHeldTyping();
            sheet_->Unload();
        }
        sheet_.reset();
        LandRegistryScreen::TearDown();
    }
    forms::Grid& grid() { return sheet_->vaSpread1[0]; }
    void load(const char* era, const char* y, const char* m, const char* d) {
        forms::Form::Loading loading(*sheet_);
        grid().SetText(3, 16, era);
        grid().SetText(4, 16, y);
        grid().SetText(5, 16, m);
        grid().SetText(6, 16, d);
    }
    std::string shown() {
        std::string s;
        for (int col = 3; col <= 6; ++col) {
            s += (col > 3 ? "/" : "") + grid().GetText(col, 16);
            if (const std::string* held = grid().heldText(col, 16)) s += "[" + *held + "]";
        }
        return s;
    }
    // Types into a cell of the date as a user does: a click on it, the text, and the key that leaves it.
    void typeInto(int col, const char* text) {
        user.clickOnCell(view_, 15, col - 1);
        user.type(text);
    }
    // From 平成31年4月30日 the era made 令和 and the year 1 typed and left by Tab: the year held.
    void holdTheYear() {
        load("平成", "31", "4", "30");
        typeInto(3, "令和");
        user.press(Qt::Key_Tab);
        user.type("1");
        user.press(Qt::Key_Tab);
    }
    std::unique_ptr<Qv_SO_T01_SAR> sheet_;
    QTableView* view_ = nullptr;
    on_screen::User user;
};

}  // namespace

// From 平成31年4月30日 in the cells of a date: the era made 令和 and the year 1 (令和元年4月30日 never
// was), a click on the month takes the keys there without a word and 5 typed goes into the month:
// 令和元年5月30日, the year taken as the cells make a day. Leaving the date with the year still held
// (a click on a cell outside it, a command) says so and gives the year's cell the keys back with
// its 1; Escape there gives it up. A part typed first in any order is held the same way: the month
// 5 of 平成31年 waits for the era 令和.
TEST_F(GridDateOnScreen, ACellOutsideTheEraWaitsWhileTheUserPutsAnotherCellRight) {
    ASSERT_NE(view_, nullptr);
    const std::string reiwa = "令和元年4月30日はありません（令和は元年5月1日からです）。";
    // The month clicked after the year: nothing said, the keys in the month.
    load("平成", "31", "4", "30");
    boxes_->prompts.clear();
    typeInto(3, "令和");
    user.press(Qt::Key_Tab);
    user.type("1");
    user.press(Qt::Key_Tab);
    EXPECT_EQ(shown(), "令和/31[1]/4/30");
    EXPECT_TRUE(boxes_->prompts.empty()) << boxes_->prompts.front();
    typeInto(5, "5");
    user.press(Qt::Key_Tab);
    EXPECT_TRUE(boxes_->prompts.empty()) << boxes_->prompts.front();
    EXPECT_EQ(shown(), "令和/1/5/30");

    // Left with the year held: said once, the year's cell open again holding 1.
    holdTheYear();
    boxes_->prompts.clear();
    user.clickOnCell(view_, 16, 3);  // 契約年月日 of the next row
    ASSERT_EQ(boxes_->prompts.size(), 1u);
    EXPECT_EQ(boxes_->prompts.front(), reiwa);
    EXPECT_EQ(grid().ActiveCol(), 4);
    EXPECT_EQ(grid().ActiveRow(), 16);
    auto* editor = qobject_cast<QLineEdit*>(view_->indexWidget(view_->currentIndex()));
    ASSERT_NE(editor, nullptr) << "the year's cell is open for correction";
    EXPECT_EQ(editor->text(), QStringLiteral("1"));
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(grid().GetText(4, 17), "") << "nothing reached the row clicked";
    // A command waits for it too, and says so: クリア clears nothing.
    boxes_->prompts.clear();
    user.clickOn(qt_->widgetOf(*sheet_, sheet_->cmdClear));
    ASSERT_EQ(boxes_->prompts.size(), 1u);
    EXPECT_EQ(boxes_->prompts.front(), reiwa);
    EXPECT_EQ(shown(), "令和/31[1]/4/30");
    editor = qobject_cast<QLineEdit*>(view_->indexWidget(view_->currentIndex()));
    ASSERT_NE(editor, nullptr) << "the year's cell is open for correction";
    EXPECT_EQ(QApplication::focusWidget(), editor);
    boxes_->prompts.clear();
    user.selectAll();
    user.type("2");
    user.press(Qt::Key_Tab);
    EXPECT_EQ(shown(), "令和/2/4/30") << "the figure typed in its place is taken";
    EXPECT_TRUE(boxes_->prompts.empty()) << boxes_->prompts.front();

    // Escape gives the held part up.
    holdTheYear();
    EXPECT_TRUE(sheet_->holdingTyping() != nullptr);
    boxes_->prompts.clear();
    user.clickOnCell(view_, 16, 3);
    user.press(Qt::Key_Escape);
    EXPECT_EQ(shown(), "令和/31/4/30");
    EXPECT_EQ(sheet_->holdingTyping(), nullptr);

    // The month first: 5 under 平成31年 waits, the era 令和 lets it go.
    load("平成", "31", "4", "30");
    boxes_->prompts.clear();
    typeInto(5, "5");
    user.press(Qt::Key_Tab);
    EXPECT_EQ(shown(), "平成/31/4[5]/30");
    typeInto(3, "令和");
    user.press(Qt::Key_Tab);
    EXPECT_EQ(shown(), "令和/31/5/30");
    EXPECT_TRUE(boxes_->prompts.empty()) << boxes_->prompts.front();

    // The held cell given back open and left as it opened keeps its held part.
    holdTheYear();
    user.clickOnCell(view_, 16, 3);
    boxes_->prompts.clear();
    user.press(Qt::Key_Tab);
    EXPECT_EQ(shown(), "令和/31[1]/4/30");
    EXPECT_TRUE(sheet_->holdingTyping() != nullptr);
}
