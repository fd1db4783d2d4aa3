// The large-factory pages 1 to 6 shown by the Qt backend with a land's figures: each page opens as a
// window of a sensible size, its boxes show their figures, and a picture of it can be taken. With
// MEROVIN_PICTURES set to a folder the pictures are kept there for a look by eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <cstdlib>
#include <filesystem>

#include "../sheets/general_pages_fixture.h"
#include "cases/case_state.h"
#include "core/common/file_settings.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/qt/qt_ui.h"
#include "sheets/SO_17.h"
#include "sheets/SO_18.h"
#include "sheets/SO_19.h"
#include "sheets/SO_20.h"
#include "sheets/SO_21.h"
#include "sheets/SO_22.h"
#include "sheets/SO_23.h"
#include "sheets/SO_25.h"
#include "sheets/large_factory_sheets.h"

namespace {

// Runs the large-factory pages on stored rows for two lands and checks that figures entered for
// one page turn up in the widgets of that page or of a later one. SetUp clears the shared case
// state, sets the price time and stores the rows before a page opens. The tests then move with the
// toolbar from page to page, so each step depends on the page reached by the one before it. Text
// is read through factoryShownText and pictures are taken by picture, both using the backend held
// in qt_.
class LargeFactoryOnScreen : public sheet_testing::GeneralPagesFixture {
protected:
    void SetUp() override {
        GeneralPagesFixture::SetUp();
        sheets::RegisterLargeFactorySheets();
        qt_ = &forms::qt::installQtUi();
        // The case state outlives a single test, so it is reset here to keep an earlier test from
        // influencing this one.
        cases::resetCaseState();
        setPriceTime("令和", 7);
        // The two lands share the kind 4 and differ in the last argument: pages 7 to 14 open on
        // the land with 1, page 15 on the land with 2.
        addLand(1, "大-1", 4, 1);
        addLand(2, "大-2", 4, 2);
        putRow("SO_02", "実数テーブル", "大-1", 1, 1, 52340.5);
        putHead("SO_17", "大-1");
        putRow("SO_17", "実数テーブル", "大-1", 1, 62, 114000.0);
        putRow("SO_17", "文字テーブル", "大-1", 1, 1, std::string("工"));
        putRow("SO_17", "実数テーブル", "大-1", 1, 1, 1.0);
        putRow("SO_17", "実数テーブル", "大-1", 1, 5, 100000.0);
        putHead("SO_18", "大-1");
        putRow("SO_18", "実数テーブル", "大-1", 1, 19, 23750.0);
        putHead("SO_20", "大-1");
        putRow("SO_20", "実数テーブル", "大-1", 1, 1, 100000.0);
        putRow("SO_20", "実数テーブル", "大-1", 1, 2, 123456.0);
    }

    void picture(forms::Form& page, const std::string& name) {
        QApplication::processEvents();
        const char* keep = std::getenv("MEROVIN_PICTURES");
        const std::string path = keep ? std::string(keep) + "/" + name + ".png" : dir.file(name + ".png");
        // The size is optional, and the assertion below has to pass before it is dereferenced.
        const auto size = qt_->captureForm(page, path);
        ASSERT_TRUE(size.has_value()) << name;
        EXPECT_GE(size->width, 400) << name;
        EXPECT_GE(size->height, 300) << name;
        // A returned size alone does not show that a file was written, so its presence is checked
        // too.
        EXPECT_TRUE(std::filesystem::exists(path));
    }

    forms::qt::QtUi* qt_ = nullptr;
};

// Takes the backend as a parameter because it stands outside the fixture and cannot reach qt_. It
// returns the text of the widget itself or of the first line edit inside it, and an empty string
// when neither is found.
std::string factoryShownText(forms::qt::QtUi& qt, const forms::Form& f, const forms::Control& c) {
    QWidget* w = qt.widgetOf(f, c);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
    if (w)
        for (auto* e : w->findChildren<QLineEdit*>()) return e->text().toStdString();
    return {};
}

}  // namespace

TEST_F(LargeFactoryOnScreen, Pages1To6ShowTheirFigures) {
    auto& p1 = open<sheets::SO_17>("SO_17");
    ASSERT_TRUE(p1.isVisible());
    EXPECT_EQ(factoryShownText(*qt_, p1, p1.ImNumber1[62]), "114,000");
    picture(p1, "factory_page1");
    // From here on each page is opened by the toolbar of the one before, so the order of these
    // steps cannot be changed freely.
    p1.SSActiveToolBars1.run("ID_2.収益還元法");
    auto* p2 = dynamic_cast<sheets::SO_18*>(forms::activeForm());
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(factoryShownText(*qt_, *p2, p2->ImNumber1[19]), "23,750");
    picture(*p2, "factory_page2");
    p2->SSActiveToolBars1.run("ID_3.原価法");
    auto* p3 = dynamic_cast<sheets::SO_19*>(forms::activeForm());
    ASSERT_NE(p3, nullptr);
    picture(*p3, "factory_page3");
    p3->SSActiveToolBars1.run("ID_4.標準価格の査定");
    auto* p4 = dynamic_cast<sheets::SO_20*>(forms::activeForm());
    ASSERT_NE(p4, nullptr);
    // The stored rows hold 100,000 and 123,456, so 154,000 is a figure the page has to work out.
    EXPECT_EQ(factoryShownText(*qt_, *p4, p4->ImNumber1[3]), "154,000");
    picture(*p4, "factory_page4");
    p4->SSActiveToolBars1.run("ID_5.公示（標準）価格からの査定");
    auto* p5 = dynamic_cast<sheets::SO_21*>(forms::activeForm());
    ASSERT_NE(p5, nullptr);
    picture(*p5, "factory_page5");
    p5->SSActiveToolBars1.run("ID_6.鑑定評価額の決定");
    auto* p6 = dynamic_cast<sheets::SO_22*>(forms::activeForm());
    ASSERT_NE(p6, nullptr);
    // Row 1 of SO_20, the 100,000 stored for page 4, has to arrive in this box of page 6.
    EXPECT_EQ(factoryShownText(*qt_, *p6, p6->ImNumber2[3]), "100,000");
    picture(*p6, "factory_page6");
    p6->SSActiveToolBars1.run("ID_戻る");
}

// Pages 7 to 14 of a land by appraisal and page 15 of a land by survey, each shown and pictured.
TEST_F(LargeFactoryOnScreen, Pages7To15ShowTheirFigures) {
    // Row 8 of SO_22 gets a different figure for each land, so page 15 showing 46,000 instead of
    // 52,300 would reveal that it read the wrong land.
    putRow("SO_22", "実数テーブル", "大-1", 1, 8, 46000.0);
    putRow("SO_30", "実数テーブル", "大-1", 1, 1, 30000.0);
    putRow("SO_22", "実数テーブル", "大-2", 1, 8, 52300.0);
    auto& p7 = open<sheets::SO_23>("SO_23");
    ASSERT_TRUE(p7.isVisible());
    // The figure is row 62 of SO_17, which page 1 shows in its box 62; page 1 is not opened in
    // this test.
    EXPECT_EQ(factoryShownText(*qt_, p7, p7.ImNumber2[0]), "114,000");
    picture(p7, "factory_page7");
    // The order matters: each command is run on the page that the previous one opened, beginning
    // with page 7.
    const char* const tools[] = {"ID_8.【付表】借地権としての評価条件", "ID_9.(鑑)比準価格",
                                 "ID_10.(鑑)土地残余法より求める収益価格", "ID_11.(鑑)賃料差額により求める収益価格",
                                 "ID_12.(鑑)その他の手法により求めた価格", "ID_13.(鑑)試算価格の調整と標準価格の査定",
                                 "ID_14.(鑑)鑑定評価額及び借地権割合決定"};
    forms::Form* page = &p7;
    for (int i = 0; i < 7; ++i) {
        // The cast is unchecked, so every page in this chain must derive from SheetPage, which
        // supplies the toolbar and ImText1.
        static_cast<sheets::SheetPage*>(page)->SSActiveToolBars1.run(tools[i]);
        page = forms::activeForm();
        ASSERT_NE(page, nullptr) << tools[i];
        // Box 0 carries the name of the land, which must stay the same while moving between the
        // pages.
        EXPECT_EQ(static_cast<sheets::SheetPage*>(page)->ImText1[0].text(), "大-1") << tools[i];
        // The first command leads to page 8, so index 0 gives factory_page8 and index 6 gives
        // factory_page14.
        picture(*page, "factory_page" + std::to_string(8 + i));
    }
    // By now the pointer holds page 14, the last one reached, and that is the page to leave.
    static_cast<sheets::SheetPage*>(page)->SSActiveToolBars1.run("ID_戻る");
    auto& p15 = open<sheets::SO_25>("SO_25");
    EXPECT_EQ(p15.ImText1[0].text(), "大-2");
    EXPECT_EQ(factoryShownText(*qt_, p15, p15.ImNumber2[1]), "52,300");
    picture(p15, "factory_page15");
    p15.SSActiveToolBars1.run("ID_戻る");
}
