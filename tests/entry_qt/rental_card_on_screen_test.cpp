// The rental case card on the real widgets, typed as a user types: a box takes no more than its
// stored field holds, and 保存 stores what the card shows or says which box it could not store.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QToolBar>

#include <filesystem>
#include <memory>
#include <string>

#include "cases/case_state.h"
#include "cases/store_cards.h"
#include "cases/ui/Qv_SO_S05.h"
#include "cases/ui/rental_handover.h"
#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "platform/forms/qt/qt_ui.h"
#include "support/case_folders.h"
#include "support/temp_dir.h"
#include "support_qt/user.h"

namespace {

using cases::ui::Qv_SO_S05;

class RentalCardOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        testing_support::prepareCaseFolders(dir);
        core::openFile().PriceTimeYear = 2021;
        card = &ui.load<Qv_SO_S05>();
        qt_ = &forms::qt::installQtUi();
    }
    void TearDown() override {
        if (card && card->isLoaded()) card->Unload();
        cases::releaseStoreCards();
        reset();
    }
    static void reset() {
        core::resetContext();
        core::resetFileSettings();
        cases::resetCaseState();
        cases::ui::rentalHandOver() = {};
    }
    QWidget* widget(const forms::Control& c) const { return qt_->widgetOf(*card, c); }
    QWidget* toolButton(const QString& caption) {
        for (QToolBar* bar : qt_->windowOf(*card)->findChildren<QToolBar*>())
            for (QAction* a : bar->actions())
                if (a->text() == caption) return bar->widgetForAction(a);
        return nullptr;
    }
    // The card on screen with the new case R-1 taken by its key ("はい": the card is kept).
    void openNewCase() {
        card->Disp(nullptr, nullptr, 0);
        on_screen::settle();
        qt_->windowOf(*card)->activateWindow();
        on_screen::settle();
        boxes.answer({QStringLiteral("はい")});
        user.clickOn(widget(card->ImT_S05_1[0]));
        user.type("R");
        user.press(Qt::Key_Return);
        user.type("1");
        user.press(Qt::Key_Return);
        ASSERT_EQ(boxes.prompts.size(), 1u);
    }
    std::string stored(const std::string& field) {
        auto db = dao::Database::open(dir.file("0007") + "/SO_S05.MDB");
        auto rs = db.openRecordset("SELECT " + field + " FROM 賃貸事例１ WHERE 管理１ = ?", {std::string("R")});
        return rs.Eof() ? std::string("(no case)") : rs[field].value().toText();
    }

    testing_support::TempDir dir;
    forms::HeadlessUi ui;
    Qv_SO_S05* card = nullptr;
    forms::qt::QtUi* qt_ = nullptr;
    on_screen::WindowManager windows;
    on_screen::RealBoxes boxes;
    on_screen::User user;
};

}  // namespace

// 郵便検索 holds 6 characters: of the twelve typed the first six are kept, the seventh key is
// refused and the box says so once (the keys after it are refused without a word more), and the
// first 保存 of the new case stores the six with the case.
TEST_F(RentalCardOnScreen, APostalSearchTextTakesWhatItsFieldHolds) {
    openNewCase();
    user.clickOn(widget(card->ImT_S05_1[6]));
    ASSERT_EQ(QApplication::focusWidget(), widget(card->ImT_S05_1[6]));
    user.type("ｻﾝｹﾞﾝｼﾞｬﾔﾁｮｳ");
    EXPECT_EQ(card->ImT_S05_1[6].text(), "ｻﾝｹﾞﾝｼ");
    ASSERT_EQ(boxes.prompts.size(), 2u);
    EXPECT_NE(boxes.prompts.back().find("6文字"), std::string::npos) << boxes.prompts.back();
    user.clickOn(toolButton(QStringLiteral("保存")));
    EXPECT_EQ(stored("郵便検索"), "ｻﾝｹﾞﾝｼ");
    EXPECT_EQ(boxes.prompts.size(), 2u) << boxes.prompts.back();
}

// 調査年月日 held for its date (令和 over 平成31年4月30日, the year 1): 保存 stores nothing and says so
// once, the year given the keys back with its 1; the window's close box closes nothing and says
// the same; the year put right (2), 保存 stores 令和2年4月30日.
TEST_F(RentalCardOnScreen, ADateHeldForItsPartsStopsTheSaveAndTheClose) {
    openNewCase();
    const std::string reiwa = "令和元年4月30日はありません（令和は元年5月1日からです）。";
    auto& era = card->ImT_S05_1[5];
    auto& year = card->ImN_S05_1[5];
    // A box of the card clicked where it is seen (the card is scrolled to it first).
    auto click = [&](forms::Control& c) {
        user.scrollIntoView(widget(c));
        user.clickOn(widget(c));
    };
    const std::pair<forms::Control*, const char*> typed[] = {
        {&era, "平成"}, {&year, "31"}, {&card->ImN_S05_1[6], "4"}, {&card->ImN_S05_1[7], "30"}};
    for (const auto& [box, text] : typed) {
        click(*box);
        user.selectAll();
        user.type(text);
    }
    user.clickOn(toolButton(QStringLiteral("保存")));
    ASSERT_EQ(stored("調査和暦"), "平成");
    click(era);
    user.selectAll();
    user.type("令和");
    click(year);
    user.selectAll();
    user.type("1");
    click(card->ImN_S05_1[6]);
    const std::size_t said = boxes.prompts.size();
    auto surveyYear = [&] {
        auto db = dao::Database::open(dir.file("0007") + "/SO_S05.MDB");
        auto rs = db.openRecordset("SELECT 値 FROM 賃貸事例２ WHERE 管理１ = ? AND 頁番号 = 1 AND 値番号 = 5", {std::string("R")});
        return rs.Eof() ? std::string("(none)") : rs["値"].value().toText();
    };
    const std::string before = surveyYear();
    user.clickOn(toolButton(QStringLiteral("保存")));
    ASSERT_EQ(boxes.prompts.size(), said + 1);
    EXPECT_EQ(boxes.prompts.back(), reiwa);
    EXPECT_EQ(surveyYear(), before) << "nothing stored";
    EXPECT_EQ(stored("調査和暦"), "平成");
    EXPECT_EQ(QApplication::focusWidget(), widget(year));
    EXPECT_EQ(static_cast<QLineEdit*>(widget(year))->selectedText(), QStringLiteral("1"));
    qt_->windowOf(*card)->close();
    on_screen::settle();
    ASSERT_EQ(boxes.prompts.size(), said + 2);
    EXPECT_EQ(boxes.prompts.back(), reiwa);
    EXPECT_TRUE(card->isLoaded() && card->isVisible()) << "the card stays";
    user.type("2");
    user.clickOn(toolButton(QStringLiteral("保存")));
    EXPECT_EQ(boxes.prompts.size(), said + 2) << boxes.prompts.back();
    EXPECT_EQ(stored("調査和暦") + surveyYear(), "令和2");
}

// A paste longer than its box keeps what fits and says what it left out, once for the paste:
// 140 half-width kana into 郵便検索 (6 characters), 300 full-width characters into 所在地.
TEST_F(RentalCardOnScreen, APasteLongerThanItsBoxSaysWhatItLeftOut) {
    openNewCase();
    const int limit8 = card->ImT_S05_1[8].maxLength();
    const struct {
        forms::TextBox* box;
        QString pasted;
        QString kept;
    } cases[] = {
        {&card->ImT_S05_1[6], QString(140, QChar(0xFF71)), QString(6, QChar(0xFF71))},   // ｱ
        {&card->ImT_S05_1[8], QString(300, QChar(0x753A)), QString(limit8, QChar(0x753A))},  // 町
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box->displayName());
        user.clickOn(widget(*c.box));
        ASSERT_EQ(QApplication::focusWidget(), widget(*c.box));
        user.selectAll();
        const std::size_t said = boxes.prompts.size();
        user.paste(c.pasted);
        EXPECT_EQ(QString::fromStdString(c.box->text()), c.kept);
        ASSERT_EQ(boxes.prompts.size(), said + 1);
        EXPECT_NE(boxes.prompts.back().find("入りきらない"), std::string::npos) << boxes.prompts.back();
        user.press(Qt::Key_Tab);
    }
    EXPECT_EQ(limit8, 60);
    EXPECT_EQ(card->ImT_S05_1[8].lengthUnit(), forms::LengthUnit::Chars);
}

// Ｘ座標経度 typed and left by Tab (or Enter) goes on to 階層, the card's order, which stands just
// below the position: the cursor moves on down the card, not back up it.
TEST_F(RentalCardOnScreen, FromThePositionTheCursorGoesOnDownToTheFloors) {
    openNewCase();
    for (Qt::Key leave : {Qt::Key_Tab, Qt::Key_Return}) {
        user.clickOn(widget(card->ImN_S05_1[32]));
        ASSERT_EQ(QApplication::focusWidget(), widget(card->ImN_S05_1[32]));
        user.type("139.7");
        user.press(leave);
        EXPECT_DOUBLE_EQ(card->ImN_S05_1[32].value(), 139.7);
        QWidget* floors = widget(card->ImT_S05_1[13]);
        EXPECT_EQ(QApplication::focusWidget(), floors);
        const int below = floors->mapToGlobal(QPoint(0, 0)).y() - widget(card->ImN_S05_1[32])->mapToGlobal(QPoint(0, 0)).y();
        EXPECT_GT(below, 0) << "階層 stands " << -below << " px above the position";
        EXPECT_LT(below, 60);
    }
}

// Over a contract area the amounts per ㎡ are worked out from their totals (55.5 ㎡ and 100,000 円
// give 1,802): grey, and a key typed into one clicked is refused. Without an area they are the
// user's to type.
TEST_F(RentalCardOnScreen, TheAmountsPerSquareMetreAreGreyOverAnArea) {
    openNewCase();
    const auto typeInto = [&](forms::NumberBox& box, const char* text) {
        user.scrollIntoView(widget(box));
        user.clickOn(widget(box));
        user.type(text);
        user.press(Qt::Key_Tab);
    };
    typeInto(card->ImN_S05_1[18], "1500");
    EXPECT_EQ(card->ImN_S05_1[18].value(), 1500);
    typeInto(card->ImN_S05_1[10], "55.5");
    typeInto(card->ImN_S05_1[17], "100000");
    EXPECT_EQ(card->ImN_S05_1[18].value(), 1802);
    for (int i : {18, 20, 22, 24, 28}) {
        auto* box = qobject_cast<QLineEdit*>(widget(card->ImN_S05_1[i]));
        ASSERT_NE(box, nullptr) << i;
        EXPECT_TRUE(box->isReadOnly()) << i;
    }
    boxes.prompts.clear();
    typeInto(card->ImN_S05_1[18], "12");
    EXPECT_EQ(card->ImN_S05_1[18].value(), 1802);
}
