// Report pages on the real widgets, typed as a user types (keys to whatever holds the focus,
// clicks where they land): the boxes a page works out itself are grey, take no typing and are
// passed by on Enter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdlib>
#include <memory>

#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "platform/forms/qt/qt_ui.h"
#include "sheets/SO_03.h"
#include "sheets/SO_21.h"
#include "sheets/general_pages_fixture.h"
#include "sheets/large_factory_sheets.h"
#include "sheets/sheet_page.h"
#include "store/registry.h"
#include "support_qt/user.h"

namespace {

class LargeFactoryPageOnScreen : public sheet_testing::GeneralPagesFixture {
protected:
    void SetUp() override {
        GeneralPagesFixture::SetUp();
        sheets::RegisterLargeFactorySheets();
        addLand(1, "大-1", 4, 1);
        qt_ = &forms::qt::installQtUi();
        boxes_ = std::make_shared<on_screen::Boxes>();
        forms::setMessageBoxBackend(boxes_);
    }
    void TearDown() override {
        forms::setMessageBoxBackend(nullptr);
        GeneralPagesFixture::TearDown();
    }
    QLineEdit* line(const forms::Form& f, const forms::Control& c) const {
        return qobject_cast<QLineEdit*>(qt_->widgetOf(f, c));
    }
    // A click on a box where it stands, once its area shows it.
    void clickOn(const forms::Form& f, const forms::Control& c) {
        QWidget* w = qt_->widgetOf(f, c);
        user.scrollIntoView(w);
        user.clickOn(w);
    }
    forms::qt::QtUi* qt_ = nullptr;
    std::shared_ptr<on_screen::Boxes> boxes_;
    on_screen::User user;
};

}  // namespace

// Page 5: 時点修正, 個別的要因の標準化補正 and 地域格差 of both slots are the totals of their rows:
// grey and read-only. Enter from the price date's month passes them by, on to the first row of the
// time breakdown under them (the order ended among them); a regional rate typed with Enter gives
// its total and the price (100,000 / 1.025).
TEST_F(LargeFactoryPageOnScreen, ThePointTotalsAreGreyAndEnterPassesThemBy) {
    auto& p = open<sheets::SO_21>("SO_21");
    on_screen::settle();
    qt_->windowOf(p)->activateWindow();
    on_screen::settle();
    for (int i : {5, 6, 7, 30, 31, 32}) {
        QLineEdit* box = line(p, p.ImNumber1[i]);
        ASSERT_NE(box, nullptr) << i;
        EXPECT_TRUE(box->isReadOnly()) << i;
        EXPECT_EQ(box->palette().color(QPalette::Base), box->palette().color(QPalette::Window)) << i;
    }
    clickOn(p, p.ImNumber1[52]);
    ASSERT_EQ(QApplication::focusWidget(), line(p, p.ImNumber1[52]));
    user.type("4");
    user.press(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(p.ImNumber1[52].value(), 4);
    EXPECT_EQ(QApplication::focusWidget(), qt_->widgetOf(p, p.ImText1[3]));

    clickOn(p, p.ImNumber1[4]);  // a price: the totals count only for a priced point
    user.type("100000");
    user.press(Qt::Key_Return);
    clickOn(p, p.ImNumber1[19]);
    user.type("2.5");
    user.press(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(p.ImNumber1[7].value(), 102.5);
    EXPECT_DOUBLE_EQ(p.ImNumber1[8].value(), 97600);  // rounded by the file's rules
    EXPECT_EQ(QApplication::focusWidget(), qt_->widgetOf(p, p.ImText1[14]));
    EXPECT_TRUE(boxes_->prompts.empty()) << boxes_->prompts.front();
    p.SSActiveToolBars1.run("ID_戻る");
}

// The land-residual page of the large factory works 純収益, the land's share, the corrected income
// and ｒ－ｇ out: grey, and a key typed into one clicked is refused. α typed over a negative share
// stays as typed (only the corrected income is 0).
TEST_F(LargeFactoryPageOnScreen, TheLandResidualKeepsWhatIsTypedAndGreysWhatItWorksOut) {
    auto& p = open<sheets::SheetPage>("SO_27");
    on_screen::settle();
    qt_->windowOf(p)->activateWindow();
    on_screen::settle();
    for (int i : {14, 16, 18, 21}) {
        QLineEdit* box = line(p, p.ImNumber1[i]);
        ASSERT_NE(box, nullptr) << i;
        EXPECT_TRUE(box->isReadOnly()) << i;
        EXPECT_EQ(box->palette().color(QPalette::Base), box->palette().color(QPalette::Window)) << i;
    }
    const auto typeInto = [&](int i, const char* text) {
        clickOn(p, p.ImNumber1[i]);
        user.type(text);
        user.press(Qt::Key_Return);
    };
    typeInto(12, "1000000");
    typeInto(13, "400000");
    typeInto(15, "900000");
    EXPECT_EQ(p.ImNumber1[14].value(), 600000);
    EXPECT_EQ(p.ImNumber1[16].value(), -300000);
    typeInto(17, "0.95");
    EXPECT_DOUBLE_EQ(p.ImNumber1[17].value(), 0.95);
    EXPECT_EQ(p.ImNumber1[18].value(), 0);
    clickOn(p, p.ImNumber1[14]);
    user.type("12");
    EXPECT_EQ(p.ImNumber1[14].value(), 600000);
    boxes_->prompts.clear();
    p.SSActiveToolBars1.run("ID_戻る");
}

namespace {

using SalesPageOnScreen = LargeFactoryPageOnScreen;

// Page 1, slots ａ and ｂ: the factors' last box, then 地域格差, then 試算価格 (which takes typing), then
// the next slot's 管理名, by Enter as the keyboard sends it.
TEST_F(SalesPageOnScreen, EnterFromTheDifferentialGoesToTheTrialPrice) {
    addLand(2, "住-1");
    auto& p = open<SO_03>("SO_03");
    on_screen::settle();
    qt_->windowOf(p)->activateWindow();
    on_screen::settle();
    for (int k : {0, 1}) {
        SCOPED_TRACE("slot " + std::to_string(k + 1));
        const int n = 12 * k;
        clickOn(p, p.ImNumber1[n + 9]);
        user.press(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), line(p, p.ImNumber1[n + 11]));
        user.type("95");
        user.press(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), line(p, p.ImNumber1[n + 12])) << "地域格差 on to 試算価格";
        EXPECT_FALSE(line(p, p.ImNumber1[n + 12])->isReadOnly());
        user.press(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), qt_->widgetOf(p, p.ImText1[3 * k + 4])) << "試算価格 on to the next case";
    }
    EXPECT_TRUE(boxes_->prompts.empty()) << boxes_->prompts.front();
    p.SSActiveToolBars1.run("ID_戻る");
}

// A box the page works out (推定価格 of page 1) is grey, not white as a box to type in, and a shade
// darker than the form around it, so that it stands apart from the form.
TEST_F(SalesPageOnScreen, AWorkedOutBoxStandsApartFromTheFormAndFromAnEntryBox) {
    addLand(2, "住-1");
    auto& p = open<SO_03>("SO_03");
    on_screen::settle();
    QLineEdit* worked = line(p, p.ImNumber1[10]);
    QLineEdit* typed = line(p, p.ImNumber1[11]);
    ASSERT_NE(worked, nullptr);
    ASSERT_NE(typed, nullptr);
    ASSERT_TRUE(worked->isReadOnly());
    const QColor ground = worked->palette().color(QPalette::Base);
    const QColor form = qt_->windowOf(p)->palette().color(QPalette::Window);
    EXPECT_NE(ground, form) << "the worked-out box is the form's own grey";
    EXPECT_NE(ground, typed->palette().color(QPalette::Base)) << "the worked-out box is white as an entry box";
    EXPECT_LT(ground.lightness(), form.lightness());
    EXPECT_GE(std::abs(ground.lightness() - form.lightness()), 12) << "too close to the form's grey to tell apart";
    p.SSActiveToolBars1.run("ID_戻る");
}

class LongLocationOnScreen : public sheet_testing::GeneralPagesFixture {
protected:
    void SetUp() override {
        GeneralPagesFixture::SetUp();
        addLand(1, "住-1", 1, 1);
        // The registry's location at its 255 characters and the user.
        dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
        std::string where;
        for (int i = 0; i < 255; ++i) where += "地";
        db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('住-1', 1, 1, ?)", {where});
        db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('住-1', 1, 3, '世田谷一郎')");
        qt_ = &forms::qt::installQtUi();
        boxes_ = std::make_shared<on_screen::Boxes>();
        forms::setMessageBoxBackend(boxes_);
    }
    void TearDown() override {
        forms::setMessageBoxBackend(nullptr);
        GeneralPagesFixture::TearDown();
    }
    forms::qt::QtUi* qt_ = nullptr;
    std::shared_ptr<on_screen::Boxes> boxes_;
};

}  // namespace

// A land whose location has 255 characters: pages 2 and 3 show it over lines of their header, within
// the window at 1366 wide. The page does not scroll sideways, and the header's button stays in view.
TEST_F(LongLocationOnScreen, TheHeaderWrapsALongLocationWithinTheWindow) {
    for (const char* name : {"SO_04", "SO_05"}) {
        SCOPED_TRACE(name);
        auto& p = open<sheets::SheetPage>(name);
        on_screen::settle();
        QWidget* window = qt_->windowOf(p);
        ASSERT_NE(window, nullptr);
        auto* caption = qobject_cast<QLabel*>(qt_->widgetOf(p, p.LabelTop));
        ASSERT_NE(caption, nullptr);
        ASSERT_NE(caption->text().indexOf(QStringLiteral("地地地")), -1);
        const int right = caption->mapTo(window, QPoint(caption->width(), 0)).x();
        EXPECT_LE(right, window->width());
        QWidget* button = qt_->widgetOf(p, p.cmdHyotaku);
        EXPECT_LE(button->mapTo(window, QPoint(button->width(), 0)).x(), window->width());
        auto* body = qobject_cast<QScrollArea*>(qt_->widgetOf(p, p.SSScrollMain));
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->horizontalScrollBar()->maximum(), 0);
        EXPECT_LE(window->width(), 1366);
        p.Unload();
    }
}

// The opinion and reason boxes are as wide as the line their note allows: a line of 55 full-width
// characters (pages 4 and 6) or 63 (page 13) shows on one line, as it prints.
TEST_F(LongLocationOnScreen, AReasonBoxShowsTheLineItsNoteAllowsOnOneLine) {
    const struct {
        const char* page;
        int box;
        int chars;
    } cases[] = {{"SO_06", 1, 55}, {"SO_06", 2, 55}, {"SO_08", 6, 55}, {"SO_08", 7, 55}, {"SO_16", 6, 63}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " ImText1(" + std::to_string(c.box) + ")");
        auto& p = open<sheets::SheetPage>(c.page);
        on_screen::settle();
        std::string line;
        for (int i = 0; i < c.chars; ++i) line += "評";
        forms::TextBox* box = nullptr;
        for (forms::Control* k : p.controls())
            if (k->name() == "ImText1" && k->index() == c.box) box = static_cast<forms::TextBox*>(k);
        ASSERT_NE(box, nullptr);
        box->setText(line);
        on_screen::settle();
        auto* edit = qobject_cast<QPlainTextEdit*>(qt_->widgetOf(p, *box));
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->document()->firstBlock().layout());
        EXPECT_EQ(edit->document()->firstBlock().layout()->lineCount(), 1);
        p.Unload();
    }
}

