// A user's road through the end of the general report for one standard land: pages 1-3 hold their
// trial prices (fixtures), page 4 shows them and takes the standard price, page 5 standardises on a
// 公示地 and a 基準地 point, page 6 gives the appraised value; everything is there again after the
// file was closed and opened again.
#include <gtest/gtest.h>

#include "cases/case_state.h"
#include "core/common/file_settings.h"
#include "general_pages_fixture.h"
#include "platform/forms/form_registry.h"
#include "sheets/SO_06.h"
#include "sheets/SO_07.h"
#include "sheets/SO_07_G.h"
#include "sheets/SO_08.h"

using sheet_testing::GeneralPagesFixture;

namespace {

class GeneralReportFlow : public GeneralPagesFixture {
protected:
    void SetUp() override {
        GeneralPagesFixture::SetUp();
        cases::resetCaseState();
        sheets::publishedPick() = {};
        // The land-price publication style: products to one decimal, three figures for the value.
        auto& o = core::fileSettings().Set01Options;
        for (int slot : {2, 5, 8, 11, 21, 24}) o[slot] = 1;
    }
    static void enter(forms::NumberBox& box, const std::string& text) {
        box.type(text);
        box.pressEnter();
    }
    static void pickRow(forms::Form& f, int row) { static_cast<sheets::SO_07_G&>(f).vaSpread1.dblClickCell(1, row); }

    // Closing the file: every window goes, the program forgets what it held; opening it again.
    void closeAndReopenFile() {
        ASSERT_TRUE(SOU_SOUZO::CloseAllWindows());
        cases::resetCaseState();
        sheets::publishedPick() = {};
    }
};

}  // namespace

TEST_F(GeneralReportFlow, TrialPricesMeetOnPage4AndPages5And6GiveTheAppraisedValue) {
    setPriceTime("令和", 7);
    addLand(1, "住-1", 1);
    putRow("SO_02", "実数テーブル", "住-1", 1, 1, 165.29);        // 地積
    // Pages 1-3 of part one and two: their trial prices.
    putHead("SO_03", "住-1");
    putRow("SO_03", "実数テーブル", "住-1", 1, 62, 252000.0);     // 比準価格
    putHead("SO_04", "住-1");
    putRow("SO_04", "実数テーブル", "住-1", 1, 22, 238000.0);     // 収益価格
    putHead("SO_05", "住-1");
    putRow("SO_05", "実数テーブル", "住-1", 1, 19, 0.0);          // 積算価格 (not applied)
    addPoint(1, {"公示", 101, 1, "世田谷", 12, 0, 240000, "変動率", 1.2, "形状", -2.0, "令和", 7, 1});
    addPoint(1, {"基準", 201, 2, "世田谷", 4, 0, 255000, "変動率", 0.8, "", 0, "令和", 6, 7});

    // Page 4: the three trial prices, the standard price and the route price.
    auto& p4 = open<sheets::SO_06>("SO_06");
    EXPECT_EQ(p4.ImNumber2[0].value(), 252000);
    EXPECT_EQ(p4.ImNumber2[1].value(), 238000);
    EXPECT_EQ(p4.ImNumber2[2].value(), 0);
    enter(p4.ImNumber1[2], "200000");
    enter(p4.ImNumber1[1], "250000");
    EXPECT_EQ(p4.ImNumber1[3].value(), 250000);
    EXPECT_EQ(p4.ImNumber1[4].value(), 100.0);
    p4.ImText1[1].type("比準価格を重視し＄Ｈ円／㎡と査定した。");
    p4.SSActiveToolBars1.run("ID_戻る");

    // Page 5: a 公示地 and a 基準地 point, the regional differential, the half-year rates.
    auto& p5 = open<sheets::SO_07>("SO_07");
    ui.onModal("SO_07_G", [](forms::Form& f) { pickRow(f, 1); });
    p5.CSCmdBtn2[0].click();
    ui.onModal("SO_07_G", [](forms::Form& f) { pickRow(f, 1); });
    p5.CSCmdBtn2[1].click();
    p5.ImText1[13].type("街路条件");
    enter(p5.ImNumber1[19], "-3.0");
    // 240,000 x 1.012 x 100/98 x 100/97 = 255,501.8 -> 256,000
    EXPECT_EQ(p5.ImNumber1[5].value(), 101.2);
    EXPECT_EQ(p5.ImNumber1[6].value(), 98.0);
    EXPECT_EQ(p5.ImNumber1[7].value(), 97.0);
    EXPECT_EQ(p5.ImNumber1[8].value(), 256000);
    // 255,000 x 1.008 = 257,040 -> 257,000
    EXPECT_EQ(p5.ImNumber1[33].value(), 257000);
    EXPECT_EQ(p5.ImText1[18].text(), "令和");
    EXPECT_EQ(p5.ImNumber1[24].value(), 6);
    enter(p5.ImNumber1[25], "1.1");
    enter(p5.ImNumber1[50], "0.9");
    p5.SSActiveToolBars1.run("ID_6.鑑定評価額の決定");

    // Page 6, reached by the page tool: the standard price and the area, the individual factors.
    auto* shown = forms::activeForm();
    ASSERT_NE(dynamic_cast<sheets::SO_08*>(shown), nullptr);
    auto& p6 = static_cast<sheets::SO_08&>(*shown);
    EXPECT_EQ(p6.ImText1[0].text(), "住-1");
    EXPECT_EQ(p6.ImNumber2[3].value(), 250000);
    EXPECT_EQ(p6.ImNumber2[4].value(), 165.29);
    EXPECT_EQ(p6.ImNumber1[25].value(), 1.1);
    EXPECT_EQ(p6.ImNumber1[50].value(), 0.9);
    p6.ImText1[9].setText("街路");
    p6.ImText1[1].type("幅員");
    enter(p6.ImNumber1[1], "2.0");
    p6.ImText1[10].setText("画地");
    p6.ImText1[2].type("不整形");
    enter(p6.ImNumber1[2], "-5.0");
    // 100 x 1.02 x 0.95 = 96.9; 250,000 x 96.9% = 242,250 -> 242,000; x 165.29 = 40,000,180 -> 40,000,000
    EXPECT_EQ(p6.ImNumber1[6].value(), 96.9);
    EXPECT_EQ(p6.ImNumber1[8].value(), 242000);
    EXPECT_EQ(p6.ImNumber1[7].value(), 40000000);
    p6.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(ui.pending().empty());

    closeAndReopenFile();

    auto& q4 = open<sheets::SO_06>("SO_06");
    EXPECT_EQ(q4.ImNumber1[1].value(), 250000);
    EXPECT_EQ(q4.ImNumber1[4].value(), 100.0);
    EXPECT_EQ(q4.ImText1[1].text(), "比準価格を重視し＄Ｈ円／㎡と査定した。");
    q4.SSActiveToolBars1.run("ID_5.公示（標準）価格からの査定");
    auto* q5shown = forms::activeForm();
    ASSERT_NE(dynamic_cast<sheets::SO_07*>(q5shown), nullptr);
    auto& q5 = static_cast<sheets::SO_07&>(*q5shown);
    EXPECT_EQ(q5.ImText1[1].text(), "公示");
    EXPECT_EQ(q5.ImText1[13].text(), "街路条件");
    EXPECT_EQ(q5.ImNumber1[8].value(), 256000);
    EXPECT_EQ(q5.ImNumber1[33].value(), 257000);
    EXPECT_EQ(q5.ImNumber1[25].value(), 1.1);
    q5.SSActiveToolBars1.run("ID_戻る");
    auto& q6 = open<sheets::SO_08>("SO_08");
    EXPECT_EQ(q6.ImText1[9].text(), "街路");
    EXPECT_EQ(q6.ImNumber1[6].value(), 96.9);
    EXPECT_EQ(q6.ImNumber1[8].value(), 242000);
    EXPECT_EQ(q6.ImNumber1[7].value(), 40000000);
    // What pages 13 and 14 read: the value in total and per ㎡.
    q6.SSActiveToolBars1.run("ID_戻る");
    dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_08"));
    auto rs = db.openTable("実数テーブル", "IDX1");
    rs.Seek("=", {"住-1", 1, 7});
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs["値"].toDouble(), 40000000);
}
