// The golf-course pages 1, 3-8 shown by the Qt backend with a land's figures: each page opens
// as a window of a sensible size, its boxes show their figures, and a picture of every section can be
// taken. With MEROVIN_PICTURES set to a folder the pictures are kept there for a look by eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QWidget>

#include <cstdlib>
#include <filesystem>

#include "../sheets/general_pages_fixture.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/qt/qt_ui.h"
#include "sheets/SO_32.h"
#include "sheets/SO_34.h"
#include "sheets/SO_35.h"
#include "sheets/SO_36.h"
#include "sheets/SO_37.h"
#include "sheets/SO_38.h"
#include "sheets/SO_39.h"
#include "sheets/SO_33.h"
#include "sheets/golf_sheets.h"

namespace {

// Stores the rows of a golf-course land, opens its pages through the Qt backend and compares the
// text in the real widgets with the expected figures. SetUp has to finish before a page opens,
// because the pages take their figures from those rows. Two of the tests open one page by name and
// then walk on with the toolbar of the page just reached, taking the next page from
// forms::activeForm(), so a step that fails its check ends the walk. The pointer qt_ is shared by
// picture, which captures a page to a file, and shownText, which reads a box.
class GolfOnScreen : public sheet_testing::GeneralPagesFixture {
protected:
    void SetUp() override {
        // The base fixture has to be set up first: addLand, putHead and putRow below, and the dir
        // used for pictures, are inherited from it.
        GeneralPagesFixture::SetUp();
        sheets::RegisterGolfSheets();
        // Installed before a page opens, so that pages get Qt widgets to read and capture. The
        // call returns a reference, so qt_ points at an object the fixture does not own and must
        // not delete.
        qt_ = &forms::qt::installQtUi();
        addLand(1, "ゴ-1", 6, 0);
        addLand(2, "見-1", 5, 0);
        putRow("SO_02", "実数テーブル", "ゴ-1", 1, 1, 1250000.0);
        putHead("SO_32", "ゴ-1");
        // The first element fixes the type for the whole list as a pair of doubles, so the row
        // number is a double too and is cast back to int for putRow.
        for (auto [v, x] : {std::pair{1.0, 7.0}, {5.0, 1000000.0}, {6.0, 100.0}, {7.0, 102.0}, {8.0, 95.0},
                            {9.0, 110.0}, {32.0, 5000.0}, {33.0, 600.0}, {37.0, 500.0}, {44.0, 4800.0}})
            putRow("SO_32", "実数テーブル", "ゴ-1", 1, static_cast<int>(v), x);
        putRow("SO_32", "文字テーブル", "ゴ-1", 1, 1, std::string("山"));
        putRow("SO_32", "実数テーブル", "ゴ-1", 3, 0, 1.0);
        putHead("SO_34", "ゴ-1");
        putRow("SO_34", "実数テーブル", "ゴ-1", 1, 5, 10288.0);
        putRow("SO_34", "実数テーブル", "ゴ-1", 1, 7, 120.0);
        // Row 35 comes back in box 11 of page 3, so a row number is not always the index of the
        // box that shows it.
        putRow("SO_34", "実数テーブル", "ゴ-1", 1, 35, 12300.0);
        putRow("SO_34", "メモテーブル", "ゴ-1", 1, 10, std::string("ａ事例の試算価格＄Ａを中心に比準価格を＄Ｊと査定した。"));
        putHead("SO_35", "ゴ-1");
        for (auto [v, x] : {std::pair{1.0, 500000000.0}, {2.0, 20000000.0}, {3.0, 380000000.0}, {5.0, 60000000.0},
                            {8.0, 8.0}})
            putRow("SO_35", "実数テーブル", "ゴ-1", 1, static_cast<int>(v), x);
        putHead("SO_36", "ゴ-1");
        putRow("SO_36", "実数テーブル", "ゴ-1", 1, 1, 150000.0);
        putRow("SO_36", "実数テーブル", "ゴ-1", 1, 2, 123456.0);
        // Page 6: the 公示地 side with its longest figures, the 基準地 side, the change rates.
        putHead("SO_37", "ゴ-1");
        putRow("SO_37", "文字テーブル", "ゴ-1", 1, 1, std::string("ゴルフ場公示地管理名"));
        putRow("SO_37", "実数テーブル", "ゴ-1", 1, 1, 123456.0);
        putRow("SO_37", "文字テーブル", "ゴ-1", 1, 2, std::string("千代田"));
        for (auto [v, x] : {std::pair{2.0, 12.0}, {3.0, 1234.0}, {4.0, 123456789.0}, {9.0, -1.5}, {14.0, 5.0},
                            {19.0, -10.0}, {25.0, 1.2}, {50.0, 1.8}, {51.0, 7.0}, {52.0, 1.0}, {29.0, 48000.0}})
            putRow("SO_37", "実数テーブル", "ゴ-1", 1, static_cast<int>(v), x);
        for (auto [v, t] : {std::pair{3, "時点修正率（年率換算）"}, {8, "方位"}, {13, "街路条件"}, {37, "令和"},
                            {19, "ゴルフ場基準地"}, {20, "八王子"}})
            putRow("SO_37", "文字テーブル", "ゴ-1", 1, v, std::string(t));
        // Page 7: four factor rows and the reasons.
        putHead("SO_38", "ゴ-1");
        for (auto [v, t] : {std::pair{9, "街路"}, {10, "画地"}, {11, "画地"}, {12, "その他"}, {1, "幅員"},
                            {2, "形状"}, {3, "規模"}, {4, "法規制"}})
            putRow("SO_38", "文字テーブル", "ゴ-1", 1, v, std::string(t));
        for (auto [v, x] : {std::pair{1.0, 5.0}, {2.0, -10.0}, {3.0, -5.0}, {4.0, 2.5}})
            putRow("SO_38", "実数テーブル", "ゴ-1", 1, static_cast<int>(v), x);
        putRow("SO_38", "メモテーブル", "ゴ-1", 1, 6,
               std::string("標準価格＄Ｈ円／㎡に個性率＄Ｒ％を乗じて鑑定評価額を＄Ｎ円と決定した。"));
    }

    // Returns void because ASSERT_TRUE needs that. A failed assertion leaves this helper but not
    // the calling test, which goes on to its next step.
    void picture(forms::Form& page, const std::string& name) {
        QApplication::processEvents();
        // Without a window manager a page shown maximised keeps its design size: give it the screen, as
        // the desktop does.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        // The new geometry has to be processed before the capture, or the picture could still show
        // the old layout.
        QApplication::processEvents();
        const char* keep = std::getenv("MEROVIN_PICTURES");
        // With the variable unset, getenv gives null and the picture goes to the fixture's own
        // folder instead.
        const std::string path = keep ? std::string(keep) + "/" + name + ".png" : dir.file(name + ".png");
        const auto size = qt_->captureForm(page, path);
        // Stops here when the capture gave no size, since the two checks below dereference it.
        ASSERT_TRUE(size.has_value()) << name;
        EXPECT_GE(size->width, 400) << name;
        EXPECT_GE(size->height, 300) << name;
    }

    // Reads the text from the widget rather than from the control, so the number formatting is
    // tested as well. A box may be a line edit itself or a widget holding one; in the second case
    // the first line edit found inside it is used. A control without a widget gives an empty
    // string, because qobject_cast of null is null.
    std::string shownText(const forms::Form& f, const forms::Control& c) {
        QWidget* w = qt_->widgetOf(f, c);
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
        if (w)
            for (auto* e : w->findChildren<QLineEdit*>()) return e->text().toStdString();
        return {};
    }

    forms::qt::QtUi* qt_ = nullptr;
};

}  // namespace

TEST_F(GolfOnScreen, PagesOneThreeFourFiveShowTheirFigures) {
    auto& p1 = open<sheets::SO_32>("SO_32");
    ASSERT_TRUE(p1.isVisible());
    // No row 43 is stored, so the page has to work this figure out on opening. It equals 5,000 +
    // 600 + 500 from rows 32, 33 and 37.
    EXPECT_EQ(shownText(p1, p1.ImNumber1[43]), "6,100");
    picture(p1, "golf_page1");
    for (int i = 1; i <= 3; ++i) {
        // The button is clicked before the capture so that each section gets its own picture,
        // numbered after the button.
        p1.cmdPage[i].click();
        picture(p1, "golf_page1_" + std::to_string(i));
    }
    p1.SSActiveToolBars1.run("ID_3.取引事例比較法");
    // The cast gives null both when no form is active and when a different page opened, so the
    // assertion below covers both before the pointer is used.
    auto* p3 = dynamic_cast<sheets::SO_34*>(forms::activeForm());
    ASSERT_NE(p3, nullptr);
    EXPECT_EQ(shownText(*p3, p3->ImNumber1[11]), "12,300");
    picture(*p3, "golf_page3");
    p3->cmdPage[1].click();
    picture(*p3, "golf_page3_1");
    p3->SSActiveToolBars1.run("ID_4.収益還元法");
    auto* p4 = dynamic_cast<sheets::SO_35*>(forms::activeForm());
    ASSERT_NE(p4, nullptr);
    // The stored figures agree with this: 500 + 20 - 380 - 60 million leaves 80 million, and 80
    // million at 8 % is 1,000 million.
    EXPECT_EQ(shownText(*p4, p4->ImNumber1[10]), "1,000,000,000");
    picture(*p4, "golf_page4");
    p4->SSActiveToolBars1.run("ID_5.標準価格の査定");
    auto* p5 = dynamic_cast<sheets::SO_36*>(forms::activeForm());
    ASSERT_NE(p5, nullptr);
    // Neither stored figure, 150,000 or 123,456, is 154,000, so this checks a result of the page
    // and not a row read back.
    EXPECT_EQ(shownText(*p5, p5->ImNumber1[3]), "154,000");
    // The same 6,100 that page 1 showed, here in a box of page 5; the two pages have to agree.
    EXPECT_EQ(shownText(*p5, p5->ImNumber2[0]), "6,100");
    picture(*p5, "golf_page5");
    p5->SSActiveToolBars1.run("ID_戻る");
}

TEST_F(GolfOnScreen, PagesSixSevenAndEightShowTheirFigures) {
    auto& p6 = open<sheets::SO_37>("SO_37");
    ASSERT_TRUE(p6.isVisible());
    EXPECT_EQ(shownText(p6, p6.ImNumber1[4]), "123,456,789");
    for (int i = 0; i <= 2; ++i) {
        p6.cmdPage[i].click();
        picture(p6, "golf_page6_" + std::to_string(i));
    }
    p6.SSActiveToolBars1.run("ID_7.鑑定評価額の決定");
    auto* p7 = dynamic_cast<sheets::SO_38*>(forms::activeForm());
    ASSERT_NE(p7, nullptr);
    // This is row 1 of SO_36, stored in SetUp. Page 5 is not opened in this test, so page 7 has to
    // find the figure in the stored rows.
    EXPECT_EQ(shownText(*p7, p7->ImNumber2[3]), "150,000");
    // The four rates +5, -10, -5 and +2.5 are multiplied one by one: 1.05 x 0.90 x 0.95 x 1.025 =
    // 0.9202, shown as 92.0. Adding them would give 92.5, and adding just the two 画地 rates first
    // would give 91.5.
    EXPECT_EQ(shownText(*p7, p7->ImNumber1[6]), "92.0");
    picture(*p7, "golf_page7");
    p7->SSActiveToolBars1.run("ID_8.土地開発計画の概要");
    auto* p8 = dynamic_cast<sheets::SO_39*>(forms::activeForm());
    ASSERT_NE(p8, nullptr);
    // SetUp stores no rows for SO_39, so the boxes are filled by hand before the page is checked
    // and pictured.
    p8->ImNumber1[1].setValue(1234567.89);
    p8->ImNumber1[7].setValue(120);
    p8->ImText1[2].setText("幅員６ｍの区画道路を整備し、既存道路に接続する。");
    EXPECT_EQ(shownText(*p8, p8->ImNumber1[1]), "1,234,567.89");
    picture(*p8, "golf_page8_0");
    p8->cmdPage[1].click();
    picture(*p8, "golf_page8_1");
    p8->SSActiveToolBars1.run("ID_戻る");
}

TEST_F(GolfOnScreen, PageTwoShowsItsCasesCheckAndApproach) {
    // These rows are stored before the page opens because the checks below expect the figures
    // without any further call.
    putHead("SO_33", "ゴ-1");
    putRow("SO_33", "文字テーブル", "ゴ-1", 1, 1, std::string("ゴルフ場事例管理名"));
    putRow("SO_33", "文字テーブル", "ゴ-1", 1, 2, std::string("東京都八王子市大字上恩方町字山林"));
    putRow("SO_33", "文字テーブル", "ゴ-1", 1, 3, std::string("令和"));
    putRow("SO_33", "文字テーブル", "ゴ-1", 1, 16, std::string("大字上恩方町字山林"));
    putRow("SO_33", "文字テーブル", "ゴ-1", 1, 12, std::string("八王子ゴルフ"));
    putRow("SO_33", "メモテーブル", "ゴ-1", 1, 10,
           std::string("ａ事例及び収益事例を比較検討し、転換後造成後の更地を想定した価格を査定した。"));
    for (auto [v, x] : {std::pair{1.0, 123456.0}, {2.0, 1234567.89}, {3.0, 6.0}, {4.0, 12.0}, {5.0, 123456789.0},
                        {6.0, 100.0}, {7.0, 102.5}, {9.0, 98.0}, {10.0, 80.0}, {36.0, 12345.0}, {43.0, 0.05},
                        {48.0, 123456.0}, {49.0, 103.0}, {50.0, 95.0}, {53.0, 30000.0}, {54.0, 5000.0}, {55.0, 1000.0},
                        {57.0, 60.0}, {59.0, 0.05}, {60.0, 1.0}, {65.0, 2.0}, {69.0, 2.0}, {70.0, 0.05}, {73.0, 3.0},
                        {74.0, 0.1}})
        putRow("SO_33", "実数テーブル", "ゴ-1", 1, static_cast<int>(v), x);
    putRow("SO_33", "実数テーブル", "ゴ-1", 3, 0, 1.0);
    auto& p2 = open<sheets::SO_33>("SO_33");
    ASSERT_TRUE(p2.isVisible());
    EXPECT_EQ(shownText(p2, p2.ImNumber1[5]), "123,456,789");
    // No row 76 is stored, so 7,940 has to come from the page's own calculation on opening.
    EXPECT_EQ(shownText(p2, p2.ImNumber1[76]), "7,940");
    for (int i = 0; i <= 2; ++i) {
        p2.cmdPage[i].click();
        picture(p2, "golf_page2_" + std::to_string(i));
    }
    p2.SSActiveToolBars1.run("ID_戻る");
}

