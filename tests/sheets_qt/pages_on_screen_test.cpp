// Pages 4, 5 and 6 shown by the Qt backend with a land's figures: each page opens as a window of a
// sensible size, its boxes show their figures, and a picture of it can be taken. With
// MEROVIN_PICTURES set to a folder the pictures are kept there for a look by eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "../sheets/general_pages_fixture.h"
#include "cases/case_state.h"
#include "core/common/file_settings.h"
#include "platform/forms/qt/qt_ui.h"
#include "cases/transaction_databases.h"
#include "sheets/SO_03.h"
#include "sheets/SO_06.h"
#include "sheets/SO_07.h"
#include "sheets/SO_07_G.h"
#include "sheets/SO_08.h"

namespace {

class PagesOnScreen : public sheet_testing::GeneralPagesFixture {
protected:
    void SetUp() override {
        GeneralPagesFixture::SetUp();
        qt_ = &forms::qt::installQtUi();
        cases::resetCaseState();
        sheets::publishedPick() = {};
        auto& o = core::fileSettings().Set01Options;
        for (int slot : {2, 5, 8, 11, 21, 24}) o[slot] = 1;
        setPriceTime("令和", 7);
        addLand(1, "住-1", 1);
        putRow("SO_02", "実数テーブル", "住-1", 1, 1, 165.29);
        putRow("SO_03", "実数テーブル", "住-1", 1, 62, 252000.0);
        putRow("SO_04", "実数テーブル", "住-1", 1, 22, 238000.0);
        putHead("SO_06", "住-1");
        putRow("SO_06", "実数テーブル", "住-1", 1, 1, 250000.0);
        addPoint(1, {"公示", 101, 1, "世田谷", 12, 0, 240000, "変動率", 1.2, "形状", -2.0, "令和", 7, 1});
    }

    // A picture of the shown page; kept in MEROVIN_PICTURES when it is set.
    void picture(forms::Form& page, const std::string& name) {
        QApplication::processEvents();
        const char* keep = std::getenv("MEROVIN_PICTURES");
        const std::string path = keep ? std::string(keep) + "/" + name + ".png" : dir.file(name + ".png");
        const auto size = qt_->captureForm(page, path);
        ASSERT_TRUE(size.has_value()) << name;
        EXPECT_GE(size->width, 400) << name;
        EXPECT_GE(size->height, 300) << name;
        EXPECT_TRUE(std::filesystem::exists(path));
    }

    forms::qt::QtUi* qt_ = nullptr;
};

// The text a box shows on screen.
std::string shownText(forms::qt::QtUi& qt, const forms::Form& f, const forms::Control& c) {
    QWidget* w = qt.widgetOf(f, c);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
    if (w)
        for (auto* e : w->findChildren<QLineEdit*>()) return e->text().toStdString();
    return {};
}

}  // namespace

TEST_F(PagesOnScreen, Pages4To6ShowTheirFigures) {
    auto& p4 = open<sheets::SO_06>("SO_06");
    ASSERT_TRUE(p4.isVisible());
    EXPECT_EQ(shownText(*qt_, p4, p4.ImNumber2[0]), "252,000");
    EXPECT_EQ(shownText(*qt_, p4, p4.ImNumber1[1]), "250,000");
    picture(p4, "page4");
    p4.SSActiveToolBars1.run("ID_戻る");

    auto& p5 = open<sheets::SO_07>("SO_07");
    {
        // The pick list, shown beside the page (not modal here, so the test goes on).
        sheets::publishedPick().PublishedPickKind = 0;
        sheets::SO_07_G list;
        list.Load();
        ASSERT_TRUE(list.Fill());
        list.Show(false);
        EXPECT_EQ(list.vaSpread1.MaxRows(), 1);
        picture(list, "page5_list");
        list.Unload();
    }
    p5.GET_SO_K0(0, "公示", 101);
    p5.KEISAN_SO_07_1();
    p5.LockAdoptedSlots();
    EXPECT_EQ(shownText(*qt_, p5, p5.ImNumber1[4]), "240,000");
    picture(p5, "page5");
    p5.SSActiveToolBars1.run("ID_戻る");

    auto& p6 = open<sheets::SO_08>("SO_08");
    p6.ImText1[9].setText("街路");
    p6.ImText1[1].setText("幅員");
    p6.ImNumber1[1].setValue(2.0);
    EXPECT_EQ(shownText(*qt_, p6, p6.ImNumber2[3]), "250,000");
    picture(p6, "page6");
    p6.SSActiveToolBars1.run("ID_戻る");
}

// Page 1 with a case deleted from the case master after its adoption: its slot keeps the case's key
// in red with its figures, and the page's warning line says which slot it is.
TEST_F(PagesOnScreen, Page1ShowsACaseGoneFromTheMaster) {
    const std::string master = folder() + "/SO_T01.MDB";
    Sou_jirei::CreateT01Database(master);
    {
        dao::Database db = dao::Database::open(master);
        db.execute(
            "INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 所在, 取引年号, 取引年, 取引月, 土地規模, 土地取引価格, "
            "土地事情補正, 土地時点修正, 土地建付減価, 土地建付ハイホン, 土地標準化補正, 土地推定価格) "
            "VALUES ('一般', 1, 1, '世田谷区太子堂', '令和', 6, 4, 165, 250000, 100, 101.5, 100, 0, 98, 0)");
    }
    putHead("SO_03", "住-1");
    for (const auto& [k, name, number] : {std::tuple{1, "一般", 1.0}, std::tuple{4, "一般", 2.0}}) {
        putRow("SO_03", "文字テーブル", "住-1", 1, k, std::string(name));
        putRow("SO_03", "実数テーブル", "住-1", 1, k == 1 ? 1 : 13, number);
    }
    for (const auto& [v, x] : {std::pair{14, 180.0}, std::pair{15, 6.0}, std::pair{16, 2.0}, std::pair{17, 240000.0},
                               std::pair{18, 100.0}, std::pair{19, 102.0}, std::pair{20, 100.0}, std::pair{21, 100.0}})
        putRow("SO_03", "実数テーブル", "住-1", 1, v, x);
    putRow("SO_03", "文字テーブル", "住-1", 1, 5, std::string("世田谷区三軒茶屋"));
    putRow("SO_03", "文字テーブル", "住-1", 1, 6, std::string("令和"));
    auto& p1 = open<SO_03>("SO_03");
    ASSERT_TRUE(p1.isVisible());
    EXPECT_TRUE(p1.caseGone(1));
    EXPECT_EQ(shownText(*qt_, p1, p1.ImText1[4]), "一般");
    EXPECT_TRUE(p1.GoneCaseLine.visible());
    picture(p1, "page1_gone");
    p1.SSActiveToolBars1.run("ID_戻る");
}
