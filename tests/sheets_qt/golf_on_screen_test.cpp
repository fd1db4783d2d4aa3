// The golf-course pages 1, 3, 4 and 5 shown by the Qt backend with a land's figures: each page opens
// as a window of a sensible size, its boxes show their figures, and a picture of every section can be
// taken. With MEROVIN_PICTURES set to a folder the pictures are kept there for a look by eye.
#include <gtest/gtest.h>

#include <QApplication>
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
#include "sheets/golf_sheets.h"

namespace {

class GolfOnScreen : public sheet_testing::GeneralPagesFixture {
protected:
    void SetUp() override {
        GeneralPagesFixture::SetUp();
        sheets::RegisterGolfSheets();
        qt_ = &forms::qt::installQtUi();
        addLand(1, "ゴ-1", 6, 0);
        addLand(2, "見-1", 5, 0);
        putRow("SO_02", "実数テーブル", "ゴ-1", 1, 1, 1250000.0);
        putHead("SO_32", "ゴ-1");
        for (auto [v, x] : {std::pair{1.0, 7.0}, {5.0, 1000000.0}, {6.0, 100.0}, {7.0, 102.0}, {8.0, 95.0},
                            {9.0, 110.0}, {32.0, 5000.0}, {33.0, 600.0}, {37.0, 500.0}, {44.0, 4800.0}})
            putRow("SO_32", "実数テーブル", "ゴ-1", 1, static_cast<int>(v), x);
        putRow("SO_32", "文字テーブル", "ゴ-1", 1, 1, std::string("山"));
        putRow("SO_32", "実数テーブル", "ゴ-1", 3, 0, 1.0);
        putHead("SO_34", "ゴ-1");
        putRow("SO_34", "実数テーブル", "ゴ-1", 1, 5, 10288.0);
        putRow("SO_34", "実数テーブル", "ゴ-1", 1, 7, 120.0);
        putRow("SO_34", "実数テーブル", "ゴ-1", 1, 35, 12300.0);
        putRow("SO_34", "メモテーブル", "ゴ-1", 1, 10, std::string("ａ事例の試算価格＄Ａを中心に比準価格を＄Ｊと査定した。"));
        putHead("SO_35", "ゴ-1");
        for (auto [v, x] : {std::pair{1.0, 500000000.0}, {2.0, 20000000.0}, {3.0, 380000000.0}, {5.0, 60000000.0},
                            {8.0, 8.0}})
            putRow("SO_35", "実数テーブル", "ゴ-1", 1, static_cast<int>(v), x);
        putHead("SO_36", "ゴ-1");
        putRow("SO_36", "実数テーブル", "ゴ-1", 1, 1, 150000.0);
        putRow("SO_36", "実数テーブル", "ゴ-1", 1, 2, 123456.0);
    }

    void picture(forms::Form& page, const std::string& name) {
        QApplication::processEvents();
        const char* keep = std::getenv("MEROVIN_PICTURES");
        const std::string path = keep ? std::string(keep) + "/" + name + ".png" : dir.file(name + ".png");
        const auto size = qt_->captureForm(page, path);
        ASSERT_TRUE(size.has_value()) << name;
        EXPECT_GE(size->width, 400) << name;
        EXPECT_GE(size->height, 300) << name;
    }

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
    EXPECT_EQ(shownText(p1, p1.ImNumber1[43]), "6,100");
    picture(p1, "golf_page1");
    for (int i = 1; i <= 3; ++i) {
        p1.cmdPage[i].click();
        picture(p1, "golf_page1_" + std::to_string(i));
    }
    p1.SSActiveToolBars1.run("ID_3.取引事例比較法");
    auto* p3 = dynamic_cast<sheets::SO_34*>(forms::activeForm());
    ASSERT_NE(p3, nullptr);
    EXPECT_EQ(shownText(*p3, p3->ImNumber1[11]), "12,300");
    picture(*p3, "golf_page3");
    p3->cmdPage[1].click();
    picture(*p3, "golf_page3_1");
    p3->SSActiveToolBars1.run("ID_4.収益還元法");
    auto* p4 = dynamic_cast<sheets::SO_35*>(forms::activeForm());
    ASSERT_NE(p4, nullptr);
    EXPECT_EQ(shownText(*p4, p4->ImNumber1[10]), "1,000,000,000");
    picture(*p4, "golf_page4");
    p4->SSActiveToolBars1.run("ID_5.標準価格の査定");
    auto* p5 = dynamic_cast<sheets::SO_36*>(forms::activeForm());
    ASSERT_NE(p5, nullptr);
    EXPECT_EQ(shownText(*p5, p5->ImNumber1[3]), "154,000");
    EXPECT_EQ(shownText(*p5, p5->ImNumber2[0]), "6,100");
    picture(*p5, "golf_page5");
    p5->SSActiveToolBars1.run("ID_戻る");
}
