// The general case card on the real widgets, inside the program's frame: a newcomer's first case
// typed with the keys, saved from the menu, its unit price's rounding chosen in 計算設定 afterwards,
// and the card closed by 戻る. What the card shows of the price chain is what the store keeps.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

#include <map>
#include <memory>
#include <string>

#include "cases/ui/SO_T01_1.h"
#include "cases/ui/SO_T01_OPT.h"
#include "cases/ui/card_fixture.h"
#include "platform/dao/database.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/qt/qt_ui.h"
#include "program_frame.h"
#include "support_qt/user.h"

namespace {

class CardSettingsOnScreen : public CardFileTest<SO_T01_1> {
protected:
    void SetUp() override {
        CardFileTest<SO_T01_1>::SetUp();  // the file's rounding stands on 「なし」
        frame_ = std::make_unique<ProgramFrame>();
        qt_ = &forms::qt::installQtUi(frame_->mdi);
        frame_->show();
        on_screen::settle();
        card->Show();
        on_screen::settle();
        qt_->windowOf(*card)->activateWindow();
        on_screen::settle();
    }
    void TearDown() override {
        CardFileTest<SO_T01_1>::TearDown();
        forms::qt::installQtUi(nullptr);
        frame_.reset();
    }
    QWidget* widget(const forms::Control& c) const { return qt_->widgetOf(c.form(), c); }
    QWidget* toolButton(const QString& caption) {
        for (QToolBar* bar : qt_->windowOf(*card)->findChildren<QToolBar*>())
            for (QAction* a : bar->actions())
                if (a->text() == caption) return bar->widgetForAction(a);
        return nullptr;
    }
    // An entry of the card's menu bar, picked with two clicks: on the menu, then on the entry.
    void pickFromMenu(const QString& menu, const QString& entry) {
        QMenuBar* bar = qt_->windowOf(*card)->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        for (QAction* header : bar->actions()) {
            if (header->text() != menu) continue;
            user.clickAt(bar->mapToGlobal(bar->actionGeometry(header).center()));
            auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(shown, nullptr) << menu.toStdString();
            for (QAction* a : shown->actions())
                if (a->text() == entry) {
                    user.clickAt(shown->mapToGlobal(shown->actionGeometry(a).center()));
                    return;
                }
            FAIL() << entry.toStdString();
        }
        FAIL() << menu.toStdString();
    }
    // A new case under its key, as typed in the header ("いいえ": a fresh card).
    void startCase(const char* name) {
        boxes.answer({"いいえ"});
        user.clickOn(widget(card->ImT1[0]));
        user.type(name);
        user.press(Qt::Key_Return);
        user.type("1");
        user.press(Qt::Key_Return);
    }
    // A box clicked and typed into; the keys stay in it.
    void typeInto(const forms::Control& c, const char* figure) {
        user.scrollIntoView(widget(c));
        user.clickOn(widget(c));
        user.selectAll();
        user.type(figure);
    }
    // 計算設定 from the tool bar, the land's rounding chosen with a click and OK clicked.
    void chooseLandRounding(int option) {
        bool chosen = false;
        QTimer wait;
        QObject::connect(&wait, &QTimer::timeout, [&] {
            for (forms::Form* f : forms::loadedForms()) {
                auto* d = dynamic_cast<SO_T01_OPT*>(f);
                QWidget* w = d && d->isVisible() ? qt_->windowOf(*d) : nullptr;
                if (chosen || !w || !w->isActiveWindow()) continue;
                chosen = true;
                user.clickOn(widget(d->Option1[option]));
                user.clickOn(widget(d->Command1[0]));
            }
        });
        wait.start(20);
        user.clickOn(toolButton(QStringLiteral("計算設定")));
        wait.stop();
        ASSERT_TRUE(chosen);
    }
    // The 主テーブル figures of the case as the store keeps them.
    std::map<std::string, double> stored(const char* name) {
        dao::releaseIdleConnections();
        auto db = dao::Database::open(inFile("SO_T01.MDB"));
        auto rs = db.openRecordset("SELECT 土地単価, 土地取引価格, 土地推定価格 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = 1",
                                   {std::string(name)});
        if (rs.Eof()) return {};
        std::map<std::string, double> out;
        for (const char* f : {"土地単価", "土地取引価格", "土地推定価格"}) out[f] = rs[f].value().toDouble();
        return out;
    }
    // What the card shows in 土地単価, ★, (4) 取引価格 and 推定価格 (Ａ).
    std::string chain() const {
        return card->ImNumber1[7].text() + " " + card->ImNumber1[0].text() + " " + card->ImNumber1[29].text() + " " +
               card->ImNumber1[34].text();
    }

    std::unique_ptr<ProgramFrame> frame_;
    forms::qt::QtUi* qt_ = nullptr;
    on_screen::WindowManager windows;
    on_screen::RealBoxes boxes;
    on_screen::User user;
};

}  // namespace

// 規模 100 and 土地 30,012,345 typed under 「なし」 and saved from the menu give no unit price; 計算設定
// → 上3桁四捨五入 then works out 300,000 as 土地単価 and ★, and the chain follows it at once:
// (4) 取引価格 and 推定価格 (Ａ) 300,000. 戻る stores those figures, which the sales-comparison page
// reads (it said 「取引価格がないため計算されません」 while the store kept 0).
TEST_F(CardSettingsOnScreen, ARoundingChosenAfterTheSaveGivesTheCaseItsPriceOnScreenAndInTheStore) {
    startCase("初");
    typeInto(card->ImNumber1[10], "100");
    user.press(Qt::Key_Tab);
    typeInto(card->ImNumber1[6], "30012345");
    user.press(Qt::Key_Tab);
    pickFromMenu(QStringLiteral("ﾌｧｲﾙ(&F)"), QStringLiteral("保存"));
    ASSERT_EQ(stored("初")["土地単価"], 0);

    chooseLandRounding(1);
    EXPECT_EQ(chain(), "300,000 300,000 300,000 300,000");
    user.clickOn(toolButton(QStringLiteral("戻る")));
    EXPECT_FALSE(card->isLoaded());
    const std::map<std::string, double> want{{"土地単価", 300000}, {"土地取引価格", 300000}, {"土地推定価格", 300000}};
    EXPECT_EQ(stored("初"), want);
}

// With a rounding chosen, 土地 typed and 保存 picked from the menu while the keys are still in the
// box: the save takes the figure and what follows from it (the unit price, ★ and the chain), as
// the card shows them, not the chain as it stood before the figure.
TEST_F(CardSettingsOnScreen, APriceTypedAndSavedFromTheMenuIsStoredWithWhatFollowsFromIt) {
    setRounding("1", "1");
    startCase("初");
    typeInto(card->ImNumber1[10], "100");
    user.press(Qt::Key_Tab);
    typeInto(card->ImNumber1[6], "30012345");
    pickFromMenu(QStringLiteral("ﾌｧｲﾙ(&F)"), QStringLiteral("保存"));
    EXPECT_EQ(chain(), "300,000 300,000 300,000 300,000");
    const std::map<std::string, double> want{{"土地単価", 300000}, {"土地取引価格", 300000}, {"土地推定価格", 300000}};
    EXPECT_EQ(stored("初"), want);
}
