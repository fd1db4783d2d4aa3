// A user's road through the leasehold pages for one standard land valued by appraisal: page 7's
// conditions, page 8's leasehold cases, page 10's rent difference with page 4's standard price
// fetched, page 11's texts, page 12's leasehold standard price and ratio, page 13's appraised value
// and ratio; everything is there again after the file was closed and opened again. A land of the
// survey-report mode is offered page 14 and not the appraisal pages.
#include <gtest/gtest.h>

#include <filesystem>

#include "caselist/ui/KAN_JireiSelect.h"
#include "support/select_script.h"
#include "cases/transaction_databases.h"
#include "core/common/file_settings.h"
#include "general_pages_fixture.h"
#include "platform/forms/message_box.h"
#include "sheets/SO_09.h"
#include "sheets/SO_10.h"
#include "sheets/SO_11.h"
#include "sheets/SO_13.h"
#include "sheets/SO_14.h"
#include "sheets/SO_15.h"
#include "sheets/SO_16.h"

namespace {

class LeaseholdFlow : public sheet_testing::GeneralPagesFixture {
protected:
    static void enter(forms::NumberBox& box, const std::string& text) {
        box.type(text);
        box.pressEnter();
    }
    void addLeaseholdCase(const std::string& name, double number, double price, double time) {
        const std::string db = folder() + "/SO_T01.MDB";
        if (!std::filesystem::exists(db)) Sou_jirei::CreateT01Database(db);
        dao::Database d = dao::Database::open(db);
        d.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 借地取引価格, 借地事情補正, 借地時点修正, "
                  "借地個別条件, 借地借地条件, 借地推定価格) VALUES (?,?,2,?,100,?,100,100,0)",
                  {name, number, price, time});
    }
};

}  // namespace

TEST_F(LeaseholdFlow, LeaseholdPagesGiveThePriceAndRatioAndKeepThem) {
    auto& o = core::fileSettings().Set01Options;
    o[13] = 1;   // leasehold trial prices to the yen
    o[11] = 1;   // 積小
    o[24] = 1;   // value per ㎡ to three figures
    o[21] = 1;   // totals to three figures
    addLand(1, "借-1", 1, 1);
    addLand(2, "調-1", 1, 2);
    putRow("SO_02", "実数テーブル", "借-1", 1, 1, 200.0);              // 地積
    putHead("SO_06", "借-1");
    putRow("SO_06", "実数テーブル", "借-1", 1, 1, 100000.0);           // page 4's standard price
    putRow("SO_08", "実数テーブル", "借-1", 1, 8, 101000.0);           // page 6's value per ㎡
    putRow("SO_08", "実数テーブル", "借-1", 1, 7, 20200000.0);         // page 6's total
    putRow("SO_12", "実数テーブル", "借-1", 1, 24, 58000.0);           // page 9's leasehold income price
    addLeaseholdCase("借地", 1, 60000, 101);
    addLeaseholdCase("借地", 2, 62000, 100);

    // Page 7: the conditions.
    auto& p7 = open<sheets::SO_09>("SO_09");
    ASSERT_EQ(p7.ImText1[0].text(), "借-1");
    p7.SSOption1[1].click();
    p7.SSOption1[3].click();
    p7.ImNumber1[1].type("1500");
    p7.SSActiveToolBars1.run("ID_戻る");

    // Page 8: two leasehold cases give 60,600 and 62,000; the comparison price 61,000.
    auto& p8 = open<sheets::SO_11>("SO_11");
    testsupport::adoptRows(ui, {1, 2});
    p8.CSCmdBtn2[5].click();
    EXPECT_EQ(p8.ImNumber1[11].value(), 60600);
    EXPECT_EQ(p8.ImNumber1[22].value(), 62000);
    EXPECT_EQ(p8.ImNumber1[34].value(), 61300);
    enter(p8.ImNumber1[35], "61000");
    p8.SSActiveToolBars1.run("ID_戻る");

    // Page 10: page 4's price fetched as the base price, then the chain.
    auto& p10 = open<sheets::SO_13>("SO_13");
    ui.answerMsgBox("全標準地の標準価格を取得しても良いですか？", forms::vbOK);
    ui.answerMsgBox("処理は終了しました。", forms::vbOK);
    p10.SSActiveToolBars1.run("ID_標準価格取得");
    EXPECT_EQ(p10.ImNumber1[1].value(), 100000);
    enter(p10.ImNumber1[2], "4.0");
    enter(p10.ImNumber1[4], "500");
    enter(p10.ImNumber1[6], "1500");
    enter(p10.ImNumber1[9], "2100");
    enter(p10.ImNumber1[10], "5.0");
    enter(p10.ImNumber1[11], "1.5");
    EXPECT_EQ(p10.ImNumber1[7].value(), 3000);
    EXPECT_EQ(p10.ImNumber1[13].value(), 60000);   // 2,100 / 3.5 %
    p10.SSActiveToolBars1.run("ID_戻る");

    // Page 11: the formula of the leasehold's standard price.
    auto& p11 = open<sheets::SO_14>("SO_14");
    p11.ImText1[2].type("比準・収益・賃料差額の三手法で評価した。");
    p11.SSActiveToolBars1.run("ID_戻る");

    // Page 12: the trial prices of pages 8-10 and the leasehold's standard price and ratio.
    auto& p12 = open<sheets::SO_15>("SO_15");
    EXPECT_EQ(p12.ImNumber2[0].value(), 61000);
    EXPECT_EQ(p12.ImNumber2[1].value(), 58000);
    EXPECT_EQ(p12.ImNumber2[2].value(), 60000);
    EXPECT_EQ(p12.ImNumber2[3].value(), 100000);
    enter(p12.ImNumber1[1], "60000");
    EXPECT_EQ(p12.ImNumber1[2].value(), 60.0);
    p12.SSActiveToolBars1.run("ID_戻る");

    // Page 13: 60,000 x 101 % = 60,600 per ㎡, 12,120,000 in total; ratio against page 6's 101,000.
    auto& p13 = open<sheets::SO_16>("SO_16");
    EXPECT_EQ(p13.ImNumber2[3].value(), 60000);
    p13.ImText1[9].setText("街路");
    enter(p13.ImNumber1[1], "1.0");
    EXPECT_EQ(p13.ImNumber1[6].value(), 101.0);
    EXPECT_EQ(p13.ImNumber1[7].value(), 60600);
    EXPECT_EQ(p13.ImNumber2[7].value(), 12100000);
    EXPECT_EQ(p13.ImNumber2[8].value(), 59.9);
    EXPECT_EQ(p13.ImNumber1[8].value(), 60.0);
    EXPECT_FALSE(p13.SSActiveToolBars1.toolEnabled("ID_14.(調)鑑定評価によらなかった理由"));
    p13.SSActiveToolBars1.run("ID_戻る");

    // Closing the file and opening it again: everything is there.
    ASSERT_TRUE(SOU_SOUZO::CloseAllWindows());
    auto& r7 = open<sheets::SO_09>("SO_09");
    EXPECT_TRUE(r7.SSOption1[1].value());
    EXPECT_TRUE(r7.SSOption1[3].value());
    EXPECT_EQ(r7.ImNumber1[1].value(), 1500);
    r7.SSActiveToolBars1.run("ID_戻る");
    auto& r8 = open<sheets::SO_11>("SO_11");
    EXPECT_EQ(r8.ImText1[4].text(), "借地");
    EXPECT_EQ(r8.ImNumber1[35].value(), 61000);
    r8.SSActiveToolBars1.run("ID_戻る");
    auto& r10 = open<sheets::SO_13>("SO_13");
    EXPECT_EQ(r10.ImNumber1[13].value(), 60000);
    r10.SSActiveToolBars1.run("ID_戻る");
    auto& r11 = open<sheets::SO_14>("SO_14");
    EXPECT_EQ(r11.ImText1[2].text(), "比準・収益・賃料差額の三手法で評価した。");
    r11.SSActiveToolBars1.run("ID_戻る");
    auto& r12 = open<sheets::SO_15>("SO_15");
    EXPECT_EQ(r12.ImNumber1[1].value(), 60000);
    EXPECT_EQ(r12.ImNumber1[2].value(), 60.0);
    r12.SSActiveToolBars1.run("ID_戻る");
    auto& r13 = open<sheets::SO_16>("SO_16");
    EXPECT_EQ(r13.ImNumber1[7].value(), 60600);
    EXPECT_EQ(r13.ImNumber1[8].value(), 60.0);
    EXPECT_EQ(r13.ImNumber2[7].value(), 12100000);

    // The survey-report land: page 14 is offered, the appraisal pages are not.
    r13.SSActiveToolBars1.run("ID_戻る");
    auto& r14 = open<sheets::SO_10>("SO_10");
    ASSERT_EQ(r14.ImText1[0].text(), "調-1");
    EXPECT_FALSE(r14.SSActiveToolBars1.toolEnabled("ID_8.(鑑)比準価格"));
    EXPECT_FALSE(r14.SSActiveToolBars1.toolEnabled("ID_13.(鑑)鑑定評価額及び借地権割合決定"));
    EXPECT_FALSE(r14.SSActiveToolBars1.toolEnabled("ID_7.【付表】借地権としての評価条件"));
}
