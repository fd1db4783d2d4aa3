// A page of each series on the real widgets, inside the program's frame: a figure typed with the
// keys into a box whose figure the page works out further, and taken with the keys still in the box
// by a click on a tool-bar button, by an entry of the window's menu bar, by the window's close box,
// 戻る, or a page of the menu 頁移動. The store keeps the figure with what follows from it, as the
// page shows it when the land is opened again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <functional>
#include <memory>
#include <string>

#include "platform/dao/database.h"
#include "platform/forms/qt/qt_ui.h"
#include "program_frame.h"
#include "sheets/general_pages_fixture.h"
#include "sheets/golf_sheets.h"
#include "sheets/large_factory_sheets.h"
#include "sheets/sheet_page.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "support_qt/user.h"

namespace {

enum class Way { ToolButton, MenuEntry, CloseBox, Back, PageMenu };
constexpr Way kWays[] = {Way::ToolButton, Way::MenuEntry, Way::CloseBox, Way::Back, Way::PageMenu};

const char* wayName(Way w) {
    switch (w) {
    case Way::ToolButton: return "the tool-bar button 次の宅地";
    case Way::MenuEntry: return "ﾌｧｲﾙ(&F) → 前の宅地";
    case Way::CloseBox: return "the close box";
    case Way::Back: return "戻る";
    case Way::PageMenu: return "頁移動(&P) → another page";
    }
    return "";
}

class PagesTypedAndTaken : public sheet_testing::GeneralPagesFixture {
protected:
    void SetUp() override {
        GeneralPagesFixture::SetUp();
        sheets::RegisterLargeFactorySheets();
        sheets::RegisterGolfSheets();
        setPriceTime("令和", 7);
        frame_ = std::make_unique<ProgramFrame>();
        qt_ = &forms::qt::installQtUi(frame_->mdi);
        frame_->show();
        on_screen::settle();
    }
    void TearDown() override {
        GeneralPagesFixture::TearDown();
        forms::qt::installQtUi(nullptr);
        frame_.reset();
    }

    sheets::SheetPage& openOn(const char* window, const std::string& land) {
        forms::Form menu("SO_MENU1");
        auto* page = static_cast<sheets::SheetPage*>(SOU_SOUZO::OpenPageFromMenu(window, menu));
        EXPECT_NE(page, nullptr) << window;
        on_screen::settle();
        for (int step = 0; step < 5 && page->ImText1[0].text() != land; ++step) page->SSActiveToolBars1.run("ID_次の宅地");
        on_screen::settle();
        qt_->windowOf(*page)->activateWindow();
        on_screen::settle();
        EXPECT_EQ(page->ImText1[0].text(), land);
        return *page;
    }
    QWidget* widget(const forms::Form& f, const forms::Control& c) const { return qt_->widgetOf(f, c); }
    QWidget* toolButton(forms::Form& f, const QString& caption) {
        for (QToolBar* bar : qt_->windowOf(f)->findChildren<QToolBar*>())
            for (QAction* a : bar->actions())
                if (a->text() == caption && bar->widgetForAction(a)) return bar->widgetForAction(a);
        return nullptr;
    }
    // An entry of the window's menu bar, picked with two clicks: on the menu, then on the entry.
    void pickFromMenu(forms::Form& f, const QString& menu, const std::function<bool(const QString&)>& entry) {
        QMenuBar* bar = qt_->windowOf(f)->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        for (QAction* header : bar->actions()) {
            if (header->text() != menu) continue;
            user.clickAt(bar->mapToGlobal(bar->actionGeometry(header).center()));
            auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(shown, nullptr) << menu.toStdString();
            for (QAction* a : shown->actions())
                if (a->isEnabled() && entry(a->text())) {
                    user.clickAt(shown->mapToGlobal(shown->actionGeometry(a).center()));
                    return;
                }
            FAIL() << "no entry in " << menu.toStdString();
        }
        FAIL() << menu.toStdString();
    }
    // A box clicked and typed into with the keys; the keys stay in it.
    void typeInto(forms::Form& f, const forms::Control& c, const char* figure) {
        QWidget* w = widget(f, c);
        user.scrollIntoView(w);
        user.clickOn(w);
        user.selectAll();
        user.type(figure);
        ASSERT_TRUE(c.hasFocus());
    }
    void take(sheets::SheetPage& p, Way way) {
        switch (way) {
        case Way::ToolButton:
            user.clickOn(toolButton(p, QStringLiteral("次の宅地")));
            break;
        case Way::MenuEntry:
            pickFromMenu(p, QStringLiteral("ﾌｧｲﾙ(&F)"), [](const QString& t) { return t.startsWith(QStringLiteral("前の宅地")); });
            break;
        case Way::CloseBox: qt_->windowOf(p)->close(); break;
        case Way::Back: user.clickOn(toolButton(p, QStringLiteral("戻る"))); break;
        case Way::PageMenu:
            pickFromMenu(p, QStringLiteral("頁移動(&P)"), [](const QString& t) { return !t.isEmpty(); });
            break;
        }
        on_screen::settle();
        // What the way led to (the menu, another page) is left again.
        for (int k = 0; k < 5 && !forms::loadedForms().empty(); ++k) forms::loadedForms().back()->Unload();
        on_screen::settle();
    }
    double storedFigure(const char* window, const std::string& land, int index) {
        dao::releaseIdleConnections();
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(window));
        auto rs = db.openRecordset("SELECT 値 FROM 実数テーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?",
                                   {land, double(index)});
        return rs.Eof() || rs[0].value().isNull() ? 0 : rs[0].value().toDouble();
    }

    // On `window`, each of the figures typed into box `typedBox` of the land and taken by the ways
    // in turn: the box `follows` is stored as the page shows it on the land opened again, and it
    // moved with the figure.
    void expectEachWayStoresWhatFollows(const char* window, const std::string& land, int typedBox, int follows,
                                        const std::vector<const char*>& figures) {
        double before = 0;
        {
            auto& p = openOn(window, land);
            before = p.ImNumber1[follows].value();
            p.SSActiveToolBars1.run("ID_戻る");
        }
        for (std::size_t i = 0; i < figures.size(); ++i) {
            const Way way = kWays[i % std::size(kWays)];
            SCOPED_TRACE(std::string(window) + " " + figures[i] + " taken by " + wayName(way));
            auto& p = openOn(window, land);
            typeInto(p, p.ImNumber1[typedBox], figures[i]);
            take(p, way);
            const double stored = storedFigure(window, land, follows);
            auto& again = openOn(window, land);
            EXPECT_EQ(again.ImNumber1[typedBox].text(), again.ImNumber1[typedBox].format().format(std::stod(figures[i])));
            EXPECT_EQ(stored, again.ImNumber1[follows].value());
            EXPECT_NE(stored, before) << "the figure typed moved what follows from it";
            before = stored;
            again.SSActiveToolBars1.run("ID_戻る");
            on_screen::settle();
        }
    }

    std::unique_ptr<ProgramFrame> frame_;
    forms::qt::QtUi* qt_ = nullptr;
    on_screen::RealBoxes boxes;
    on_screen::User user;
};

}  // namespace

// General page 1, a case adopted in slot ａ at 100,000 円/㎡: its 地域格差 typed gives the trial price
// (100,000 × 100 / 地域格差, three figures).
TEST_F(PagesTypedAndTaken, GeneralPage1StoresTheTrialPriceOfTheDifferentialTyped) {
    for (const char* land : {"住-1", "住-2", "住-3"}) addLand(double(land[4] - '0'), land, 1, 1);
    putHead("SO_03", "住-2");
    putRow("SO_03", "文字テーブル", "住-2", 1, 1, std::string("住"));
    putRow("SO_03", "実数テーブル", "住-2", 1, 1, 1.0);
    putRow("SO_03", "実数テーブル", "住-2", 1, 5, 100000.0);
    expectEachWayStoresWhatFollows("SO_03", "住-2", 11, 12, {"95", "90", "110", "105", "80"});
}

// Large-factory page 1, the same slot.
TEST_F(PagesTypedAndTaken, LargeFactoryPage1StoresTheTrialPriceOfTheDifferentialTyped) {
    for (const char* land : {"大-1", "大-2", "大-3"}) addLand(double(land[4] - '0'), land, 4, 1);
    putHead("SO_17", "大-2");
    putRow("SO_17", "文字テーブル", "大-2", 1, 1, std::string("工"));
    putRow("SO_17", "実数テーブル", "大-2", 1, 1, 1.0);
    putRow("SO_17", "実数テーブル", "大-2", 1, 5, 100000.0);
    expectEachWayStoresWhatFollows("SO_17", "大-2", 11, 12, {"95", "90", "110", "105", "80"});
}

// Golf page 2, the development approach of a case at 50,000 円/㎡: its first rate typed gives the
// price of the slot.
TEST_F(PagesTypedAndTaken, GolfPage2StoresThePriceOfTheRateTyped) {
    for (const char* land : {"ゴ-1", "ゴ-2", "ゴ-3"}) addLand(double(std::string(land).back() - '0'), land, 6, 1);
    putHead("SO_33", "ゴ-2");
    putRow("SO_33", "実数テーブル", "ゴ-2", 1, 5, 50000.0);
    putRow("SO_33", "実数テーブル", "ゴ-2", 1, 36, 80000.0);
    expectEachWayStoresWhatFollows("SO_33", "ゴ-2", 6, 11, {"98", "95", "103", "101", "90"});
}
