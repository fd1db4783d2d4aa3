// 標準地登録 on the real widgets, typed as a user types: a number no land has, the question
// 「…の標準地は存在しません！このまま編集しますか？」 answered with a click, then the user moves on by a
// click on another land in the list or by 戻る.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QToolBar>

#include <filesystem>
#include <string>

#include "core/base/context.h"
#include "platform/dao/database.h"
#include "platform/forms/qt/qt_ui.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "store/ui/SO_02.h"
#include "support/temp_dir.h"
#include "support/valuation_file.h"
#include "support_qt/user.h"

namespace {

class RegistryQuestionOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::openValuationFileTwo(dir);
        std::filesystem::create_directories(dir.path() / "MST");
        qt_ = &forms::qt::installQtUi();
        screen_ = std::make_unique<SO_02>();
        show();
        // A land registered as the user registers one: its number, OK, its location, 標準地保存.
        typeNumber("住-1", "OK");
        typeInto(s().ImText1[1], "東京都千代田区一番町1");
        user.clickOn(toolButton(QStringLiteral("標準地保存")));
        ASSERT_TRUE(stored("住-1").found);
    }
    void TearDown() override {
        if (screen_ && screen_->isLoaded()) screen_->Unload();
        screen_.reset();
        forms::qt::installQtUi(nullptr);
        core::resetContext();
    }
    // The registry shown and active (a desktop's window manager takes its time to give it the keys).
    void show() {
        screen_->Load();
        screen_->Show();
        on_screen::settle();
        QWidget* w = qt_->windowOf(*screen_);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        on_screen::settle();
    }
    SO_02& s() { return *screen_; }
    QWidget* widget(const forms::Control& c) { return qt_->widgetOf(s(), c); }
    QWidget* toolButton(const QString& caption) {
        for (QToolBar* bar : qt_->windowOf(s())->findChildren<QToolBar*>())
            for (QAction* a : bar->actions())
                if (a->text() == caption) return bar->widgetForAction(a);
        return nullptr;
    }
    void typeInto(const forms::Control& c, const char* text) {
        user.clickOn(widget(c));
        user.selectAll();
        user.type(text);
    }
    // 標準地番号 typed and Enter: the question for a number no land has is answered by `answer`.
    void typeNumber(const char* number, const char* answer) {
        boxes.answer({QString::fromUtf8(answer)});
        typeInto(s().ImText1[0], number);
        user.press(Qt::Key_Return);
    }
    // A click on the list's row of a land (its 所在 column).
    void clickListRow(const std::string& land) {
        auto* grid = qobject_cast<QAbstractItemView*>(widget(s().vaSpread1));
        ASSERT_NE(grid, nullptr);
        for (int r = 1; r <= s().vaSpread1.MaxRows(); ++r)
            if (s().vaSpread1.GetText(3, r) == land) {
                user.clickOnCell(grid, r - 1, 4);
                return;
            }
        FAIL() << land;
    }
    store::LoadedPage stored(const std::string& land) {
        dao::releaseIdleConnections();
        dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
        return store::loadPage(db, land);
    }

    testing_support::TempDir dir;
    forms::qt::QtUi* qt_ = nullptr;
    std::unique_ptr<SO_02> screen_;
    on_screen::WindowManager windows;
    on_screen::RealBoxes boxes;
    on_screen::User user;
};

}  // namespace

// ｷｬﾝｾﾙ empties the panel but the number, as the question's two answers differ in what the new
// land starts from; the land is not registered by itself: a click on another land of the list, or
// 戻る, leaves the registry as it was. Typed into after ｷｬﾝｾﾙ, it is the user's new land and the
// click on another land saves it, as OK and moving on does.
TEST_F(RegistryQuestionOnScreen, CancelRegistersNoLandUntilSomethingIsEnteredIntoIt) {
    typeNumber("住-2", "ｷｬﾝｾﾙ");
    ASSERT_EQ(boxes.prompts.size(), 2u);
    EXPECT_EQ(boxes.prompts.back(), "住-2の標準地は存在しません！このまま編集しますか？");
    EXPECT_EQ(s().ImText1[0].text(), "住-2");
    EXPECT_EQ(s().ImText1[1].text(), "");
    EXPECT_EQ(s().ImNumber1[0].value(), 2);
    clickListRow("住-1");
    EXPECT_EQ(s().LoadedLandNumber(), "住-1");
    EXPECT_FALSE(stored("住-2").found) << "moved on to another land";

    typeNumber("住-3", "ｷｬﾝｾﾙ");
    user.clickOn(toolButton(QStringLiteral("戻る")));
    EXPECT_FALSE(s().isLoaded());
    EXPECT_FALSE(stored("住-3").found) << "戻る";
    show();
    EXPECT_EQ(s().vaSpread1.MaxRows(), 1);

    typeNumber("住-4", "ｷｬﾝｾﾙ");
    typeInto(s().ImText1[1], "東京都港区芝公園4");
    clickListRow("住-1");
    const store::LoadedPage typed = stored("住-4");
    ASSERT_TRUE(typed.found);
    EXPECT_EQ(typed.values.text({1, 1}), "東京都港区芝公園4");

    typeNumber("住-5", "OK");
    EXPECT_EQ(s().ImText1[1].text(), "東京都千代田区一番町1") << "OK keeps what the panel showed";
    clickListRow("住-1");
    EXPECT_TRUE(stored("住-5").found) << "OK: the panel shown is the new land";
}

// 標準地保存 after ｷｬﾝｾﾙ registers the land as it stands, since the user asked for it.
TEST_F(RegistryQuestionOnScreen, SaveAfterCancelRegistersTheEmptiedLand) {
    typeNumber("住-2", "ｷｬﾝｾﾙ");
    user.clickOn(toolButton(QStringLiteral("標準地保存")));
    EXPECT_TRUE(stored("住-2").found);
    EXPECT_EQ(s().vaSpread1.MaxRows(), 2);
}
