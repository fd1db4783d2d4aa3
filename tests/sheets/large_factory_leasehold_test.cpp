// The large-factory report, pages 7 to 15, as a user works them: land Ａ (leasehold by appraisal)
// through pages 7 → 14 and land Ｉ (by survey) on page 15, with the worked figures of each page;
// and the faults these pages must not have.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <filesystem>
#include <set>
#include <tuple>

#include "case_store_fixture.h"
#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/common/file_settings.h"
#include "general_pages_fixture.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/report/template.h"
#include "print/SO_Bun_Prev.h"
#include "sheets/SO_23.h"
#include "sheets/SO_24.h"
#include "sheets/SO_25.h"
#include "sheets/SO_11.h"
#include "sheets/SO_26.h"
#include "sheets/SO_27.h"
#include "sheets/SO_28.h"
#include "sheets/SO_29.h"
#include "sheets/SO_30.h"
#include "sheets/SO_31.h"
#include "sheets/golf_sheets.h"
#include "sheets/large_factory_sheets.h"
#include "sheets/leasehold_arithmetic.h"
#include "store/page_databases.h"
#include "support/select_script.h"
#include "support/source_data.h"

namespace fs = std::filesystem;
using sheet_testing::GeneralPagesFixture;

namespace {

using P = std::pair<double, double>;

class FactoryLeasehold : public GeneralPagesFixture {
protected:
    void SetUp() override {
        GeneralPagesFixture::SetUp();
        sheets::RegisterLargeFactorySheets();
        auto& rules = core::fileSettings().RoundingRules;
        rules.Flags[12] = 1;   // the income total to the yen
        rules.Flags[10] = 1;   // the income price per ㎡ to three figures
        addLand(1, "大-1", 4, 1);   // Ａ: leasehold by appraisal
        addLand(2, "大-2", 4, 2);   // Ｉ: by survey
        addLand(3, "大-4", 4, 1);
        putRow("SO_02", "実数テーブル", "大-1", 1, 1, 50000.0);   // 地積
    }

    static void enter(forms::NumberBox& box, const std::string& text) {
        box.focus();
        box.type(text);
        box.pressEnter();
    }
    template <class Page>
    Page& shown() {
        auto* page = dynamic_cast<Page*>(forms::activeForm());
        EXPECT_NE(page, nullptr);
        return *page;
    }
    template <class Page>
    Page& reopen(Page& p, const char* window) {
        p.SSActiveToolBars1.run("ID_戻る");
        return open<Page>(window);
    }

    void addLeaseholdCase(const std::string& name, double number, double price, double time, double individual) {
        const std::string path = folder() + "/SO_T02.MDB";
        if (!fs::exists(path)) Sou_jirei::CreateT02Database(path);
        dao::Database db = dao::Database::open(path);
        db.execute(
            "INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 所在, 取引年号, 取引年, 取引月, 借地取引価格, 借地事情補正, "
            "借地時点修正, 借地個別条件, 借地借地条件, 借地推定価格) VALUES (?,?,3,?,?,6,4,?,100,?,?,100,0)",
            {name, number, std::string("○○市工業町"), std::string("令和"), price, time, individual});
        db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,?,?,?)",
                   {name, number, std::string("SO_T02_1"), 37.0, std::string("工業町") + name});
    }
    void deleteCase(const std::string& name, double number) {
        dao::Database db = dao::Database::open(folder() + "/SO_T02.MDB");
        db.execute("DELETE FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {name, number});
    }
    // Page 2's method and master for a land (as page 2 stores them).
    void putIncomePage(const std::string& land, double method, const std::string& name, double number) {
        putHead("SO_18", land);
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_18"));
        db.execute("UPDATE 主テーブル SET 算定方法 = ? WHERE 標準地番号 = ?", {method, land});
        db.close();
        putRow("SO_18", "実数テーブル", land, 1, 1, number);
        putRow("SO_18", "文字テーブル", land, 1, 1, name);
    }
    double stored(const std::string& page, const std::string& land, int value) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(page));
        auto rs = db.openRecordset("SELECT 値 FROM 実数テーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?",
                                   {land, double(value)});
        return rs.Eof() ? std::nan("") : rs["値"].value().toDouble();
    }
    bool allFinite(const std::string& page) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(page));
        for (auto rs = db.openRecordset("SELECT 値 FROM 実数テーブル"); !rs.Eof(); rs.MoveNext()) {
            const dao::Variant v = rs["値"].value();
            if (!v.isNull() && !std::isfinite(v.toDouble())) return false;
        }
        return true;
    }
    std::string preview(forms::Button& button) {
        std::string text;
        ui.onModal("SO_Bun_Prev", [&](forms::Form& f) {
            auto& v = static_cast<SO_Bun_Prev&>(f);
            text = v.ImText1[0].text();
            v.CmdOK.click();
        });
        button.click();
        return text;
    }
};

}  // namespace

TEST_F(FactoryLeasehold, LandAWalksPagesSevenToFourteenWithTheWorkedFigures) {
    auto& o = core::fileSettings().Set01Options;
    o[24] = 1;   // the leasehold's value per ㎡ to three figures
    addLeaseholdCase("借", 1, 50000, 98.5, 105);
    addLeaseholdCase("借", 2, 51200, 100, 100);
    case_store_testing::putDirectMaster(folder(), "直接", 1, 3, "大-1",
                                        {{P{1, 17}, 20000},     {P{6, 11}, 10'000'000}, {P{6, 12}, 4'000'000},
                                         {P{6, 14}, 2'500'000}, {P{6, 17}, 0.95},       {P{6, 22}, 5.5},
                                         {P{6, 23}, 0.5}},
                                        1);
    putIncomePage("大-1", 1, "直接", 1);
    for (auto [page, value, x] : {std::tuple{"SO_17", 62, 100000.0}, {"SO_18", 19, 90000.0}, {"SO_19", 19, 80000.0},
                                  {"SO_20", 1, 150000.0}, {"SO_22", 8, 46000.0}, {"SO_22", 7, 2'300'000'000.0}})
        putRow(page, "実数テーブル", "大-1", 1, value, x);

    // Page 7: the five prices beside the 50,000 ㎡ price, and its preview.
    auto& p7 = open<sheets::SO_23>("SO_23");
    ASSERT_EQ(p7.ImText1[0].text(), "大-1");
    EXPECT_EQ(p7.ImNumber2[0].value(), 100000);
    EXPECT_EQ(p7.ImNumber2[3].value(), 150000);
    EXPECT_EQ(p7.ImNumber2[4].value(), 46000);
    enter(p7.ImNumber1[1], "52300");
    p7.ImText1[1].setText("５万㎡価格＄Ｎ円、㎡当＄Ｋ円");
    EXPECT_EQ(preview(p7.CSCmdBtn1[1]), "５万㎡価格52,300円、㎡当46,000円");
    p7.SSActiveToolBars1.run("ID_8.【付表】借地権としての評価条件");

    // Page 8: one option per group, Enter moves on.
    auto& p8 = shown<sheets::SO_24>();
    EXPECT_EQ(p8.ImText1[0].text(), "大-1");
    p8.SSOption1[1].click();
    enter(p8.ImNumber1[1], "1200");
    p8.SSActiveToolBars1.run("ID_9.(鑑)比準価格");

    // Page 9: two leasehold cases; 49,373.43… to three figures, the mean, the implied factor.
    auto& p9 = shown<sheets::SO_26>();
    testsupport::adoptRows(ui, {1, 2});
    p9.CSCmdBtn2[5].click();
    EXPECT_EQ(p9.ImText1[11].text(), "工業町借");
    enter(p9.ImNumber1[9], "95");
    EXPECT_EQ(p9.ImNumber1[11].value(), 49400);
    EXPECT_EQ(p9.ImNumber1[22].value(), 51200);
    EXPECT_EQ(p9.ImNumber1[34].value(), 50300);
    o[13] = 1;
    enter(p9.ImNumber1[9], "95");
    EXPECT_EQ(p9.ImNumber1[11].value(), 49373);
    o[13] = 0;
    // A typed trial price: the differential it implies goes into the slot, and the price is the one typed.
    // The 地域格差 typed before is named as the one replaced.
    ui.answerMsgBox("地域格差に入力された 95.0 を、入力された 52,000 から求めた 90.2 に置き換えました。", forms::vbOK);
    enter(p9.ImNumber1[11], "52000");
    EXPECT_EQ(p9.Label2[0].caption(), "地域格差＝90.2");
    EXPECT_EQ(p9.ImNumber1[9].value(), 90.2);
    EXPECT_EQ(p9.ImNumber1[11].value(), 52000);
    enter(p9.ImNumber1[35], "50000");
    p9.SSActiveToolBars1.run("ID_10.(鑑)土地残余法より求める収益価格");

    // Page 10: page 2's master, its leasehold column, 3,325 → 3,330.
    auto& p10 = shown<sheets::SO_27>();
    EXPECT_TRUE(p10.SSOption1[0].value());
    EXPECT_EQ(p10.ImText1[1].text(), "直接");
    EXPECT_EQ(p10.ImNumber1[14].value(), 6'000'000);
    EXPECT_EQ(p10.ImNumber1[16].value(), 3'500'000);
    EXPECT_EQ(p10.ImNumber1[18].value(), 3'325'000);
    EXPECT_EQ(p10.ImNumber1[21].value(), 5.0);
    EXPECT_EQ(p10.ImNumber1[22].value(), 66'500'000);
    EXPECT_EQ(p10.ImNumber1[11].value(), 3330);
    EXPECT_TRUE(p10.ImNumber1[12].locked());
    EXPECT_FALSE(p10.CSCmdBtn1[1].visible());
    p10.SSActiveToolBars1.run("ID_11.(鑑)賃料差額により求める収益価格");

    // Page 11: the rent difference.
    auto& p11 = shown<sheets::SO_28>();
    enter(p11.ImNumber1[1], "100000");
    enter(p11.ImNumber1[2], "4.0");
    enter(p11.ImNumber1[4], "1200");
    enter(p11.ImNumber1[6], "2500");
    EXPECT_EQ(p11.ImNumber1[3].value(), 4000);
    EXPECT_EQ(p11.ImNumber1[5].value(), 5200);
    EXPECT_EQ(p11.ImNumber1[7].value(), 2700);
    enter(p11.ImNumber1[9], "1350");
    enter(p11.ImNumber1[10], "5.0");
    EXPECT_EQ(p11.ImNumber1[11].value(), 27000);
    // The price is worked out, grey: Enter passes it by, back to the first box of the page.
    EXPECT_TRUE(p11.ImNumber1[11].locked());
    EXPECT_EQ(p11.activeControl(), &p11.ImNumber1[1]);
    p11.SSActiveToolBars1.run("ID_12.(鑑)その他の手法により求めた価格");

    // Page 12: its prose with the stored figures of pages 9-11.
    auto& p12 = shown<sheets::SO_29>();
    p12.ImText1[1].setText("比準＄Ｊ、残余＄Ｔ、差額＄Ｃ");
    EXPECT_EQ(preview(p12.CSCmdBtn1[2]), "比準50,000、残余3,330、差額27,000");
    p12.SSActiveToolBars1.run("ID_13.(鑑)試算価格の調整と標準価格の査定");

    // Page 13: the three trial prices and the ratio by the file's rule.
    auto& p13 = shown<sheets::SO_30>();
    EXPECT_EQ(p13.ImNumber2[0].value(), 50000);
    EXPECT_EQ(p13.ImNumber2[1].value(), 3330);
    EXPECT_EQ(p13.ImNumber2[2].value(), 27000);
    EXPECT_EQ(p13.ImNumber2[3].value(), 150000);
    struct Ratio {
        const char* price;
        int slot;
        double ratio;
    };
    for (const Ratio& r : {Ratio{"45500", 18, 30.3}, {"45500", 19, 30}, {"45500", 27, 30}, {"45800", 18, 30.5},
                           {"45800", 19, 30}, {"45800", 27, 31}}) {
        o[18] = o[19] = o[27] = 0;
        o[r.slot] = 1;
        enter(p13.ImNumber1[1], r.price);
        EXPECT_EQ(p13.ImNumber1[2].value(), r.ratio) << r.price << " slot " << r.slot;
    }
    o[19] = o[27] = 0;
    o[18] = 1;
    enter(p13.ImNumber1[1], "30000");
    p13.SSActiveToolBars1.run("ID_14.(鑑)鑑定評価額及び借地権割合決定");

    // Page 14: the breakdown, the leasehold's value, total, share and ratio.
    auto& p14 = shown<sheets::SO_31>();
    EXPECT_EQ(p14.ImNumber2[3].value(), 30000);
    EXPECT_EQ(p14.ImNumber2[6].value(), 50000);
    const std::pair<const char*, const char*> rows[] = {{"街路", "2.0"}, {"画地", "-3.0"}, {"画地", "1.5"}, {"その他", "-1.0"}};
    for (int r = 0; r < 4; ++r) {
        p14.ImText1[8 + r].setText(rows[r].first);
        enter(p14.ImNumber1[3 + r], rows[r].second);
    }
    EXPECT_EQ(p14.ImNumber1[10].value(), 2.0);
    EXPECT_EQ(p14.ImNumber1[13].value(), -1.5);
    EXPECT_EQ(p14.ImNumber1[15].value(), -1.0);
    EXPECT_EQ(p14.ImNumber1[9].value(), 99.5);
    EXPECT_EQ(p14.ImNumber1[16].value(), -0.5);
    EXPECT_EQ(p14.ImNumber1[1].value(), 29900);
    EXPECT_EQ(p14.ImNumber2[7].value(), 1'500'000'000);
    EXPECT_EQ(p14.ImNumber1[2].value(), 65.0);
    EXPECT_EQ(p14.ImNumber2[8].value(), 65.22);
    o[24] = 0;
    o[25] = 1;   // 千切捨
    o[22] = 1;   // totals: the yen below 1,000 cut
    p14.DISP_INIT();
    p14.KEISAN_SO_31_1();
    EXPECT_EQ(p14.ImNumber1[1].value(), 29000);
    EXPECT_EQ(p14.ImNumber2[7].value(), 1'450'000'000);
    o[25] = 0;
    o[24] = 1;
    p14.DISP_INIT();
    p14.KEISAN_SO_31_1();
    EXPECT_EQ(p14.ImNumber2[7].value(), 1'495'000'000);
    p14.SSActiveToolBars1.run("ID_戻る");

    // Everything again after the file was left: the pages read each other's stored results.
    EXPECT_EQ(stored("SO_26", "大-1", 35), 50000);
    EXPECT_EQ(stored("SO_27", "大-1", 11), 3330);
    EXPECT_EQ(stored("SO_28", "大-1", 11), 27000);
    EXPECT_EQ(stored("SO_30", "大-1", 1), 30000);
    EXPECT_EQ(stored("SO_31", "大-1", 1), 29900);
    EXPECT_EQ(stored("SO_31", "大-1", 2), 65.0);
    EXPECT_EQ(stored("SO_23", "大-1", 1), 52300);
}

TEST_F(FactoryLeasehold, LandIOnPageFifteenByTheFilesRule) {
    auto& o = core::fileSettings().Set01Options;
    core::fileSettings().Set01Texts[1] = "１㎡価格";
    putRow("SO_20", "実数テーブル", "大-2", 1, 1, 60000.0);
    putRow("SO_22", "実数テーブル", "大-2", 1, 8, 52300.0);
    putRow("SO_22", "実数テーブル", "大-2", 1, 7, 0.0);   // no total: the share stays 0
    struct Rule {
        int slot;
        double price;
    };
    for (const Rule& r : {Rule{82, 31400}, {83, 31000}, {88, 31000}}) {
        o[82] = o[83] = o[88] = 0;
        o[r.slot] = 1;
        auto& p = open<sheets::SO_25>("SO_25");
        ASSERT_EQ(p.ImText1[0].text(), "大-2");   // the survey land only
        EXPECT_EQ(p.Spd.MaxRows(), 1);
        enter(p.ImNumber1[2], "60.0");
        EXPECT_EQ(p.ImNumber1[1].value(), r.price) << r.slot;
        EXPECT_EQ(p.ImNumber2[3].value(), 0);
        p.ImText1[1].setText("借地権価格＄Ｆ円（＄Ｉ％）");
        EXPECT_EQ(preview(p.CSCmdBtn1[1]), "借地権価格" + std::string(r.price == 31400 ? "31,400" : "31,000") + "円（60.0％）");
        p.SSActiveToolBars1.run("ID_戻る");
    }
    EXPECT_TRUE(allFinite("SO_25"));

    // The conditions replace the grounds only on Yes, No being the default.
    auto& p = open<sheets::SO_25>("SO_25");
    p.ImText1[1].setText("調査の経過");
    ui.answerMsgBox("評価条件を代入しても良いですか", forms::vbNo);
    p.SSActiveToolBars1.run("ID_評価条件代入");
    EXPECT_NE(ui.messages().back().style & forms::vbDefaultButton2, 0);
    EXPECT_EQ(p.ImText1[1].text(), "調査の経過");
    ui.answerMsgBox("評価条件を代入しても良いですか", forms::vbYes);
    p.SSActiveToolBars1.run("ID_評価条件代入");
    EXPECT_EQ(p.ImText1[1].text(), p.BuildLeaseConditionText());
}

// A case deleted from the master keeps its key, shown as gone, and its figures: its trial price stays
// in the mean, on the page and in the stored page.
TEST_F(FactoryLeasehold, ADeletedCaseKeepsItsFiguresInTheMean) {
    addLeaseholdCase("借", 1, 50000, 100, 100);
    addLeaseholdCase("借", 2, 40000, 100, 100);
    auto& p = open<sheets::SO_26>("SO_26");
    testsupport::adoptRows(ui, {1, 2});
    p.CSCmdBtn2[5].click();
    EXPECT_EQ(p.ImNumber1[34].value(), 45000);
    p.SSActiveToolBars1.run("ID_戻る");
    deleteCase("借", 2);
    auto& q = open<sheets::SO_26>("SO_26");
    EXPECT_EQ(q.ImText1[4].text(), "借");
    EXPECT_EQ(q.ImNumber1[12].value(), 2);
    EXPECT_TRUE(q.caseGone(1));
    EXPECT_FALSE(q.caseGone(0));
    EXPECT_EQ(q.ImText1[4].foreColor(), 0x0000FF);
    EXPECT_EQ(q.ImNumber1[15].value(), 40000);
    EXPECT_EQ(q.ImNumber1[22].value(), 40000);
    EXPECT_EQ(q.ImNumber1[34].value(), 45000);
    q.SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(stored("SO_26", "大-1", 34), 45000);
}

// Page 10's 管理番号 is page 2's, taken again at every load: it shows the key and takes no typing, so
// a 58 typed there is not gone at the next showing; the key stored is page 2's (none where page 2
// adopted none).
TEST_F(FactoryLeasehold, PageTensKeyIsPageTwosAndTakesNoTyping) {
    case_store_testing::putDirectMaster(folder(), "直接", 1, 3, "大-1", {{P{1, 17}, 20000}, {P{6, 11}, 10'000'000}}, 1);
    putIncomePage("大-1", 1, "直接", 1);
    auto& p = open<sheets::SO_27>("SO_27");
    ASSERT_EQ(p.ImText1[0].text(), "大-1");
    EXPECT_EQ(p.ImNumber1[1].value(), 1);
    for (forms::Control* key : {static_cast<forms::Control*>(&p.ImText1[1]), static_cast<forms::Control*>(&p.ImNumber1[1])})
        EXPECT_TRUE(key->refusesTyping()) << key->name();
    EXPECT_FALSE(p.ImNumber1[1].type("58"));
    p.SSActiveToolBars1.run("ID_次の宅地");
    ASSERT_EQ(p.ImText1[0].text(), "大-4");
    EXPECT_EQ(p.ImNumber1[1].value(), 0);
    EXPECT_FALSE(p.ImNumber1[1].type("58"));
    p.SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(stored("SO_27", "大-1", 1), 1);
    EXPECT_NE(stored("SO_27", "大-4", 1), 58);
    EXPECT_TRUE(ui.pending().empty());
}

// A master row the card has not written reads 0: no figure of the land shown before stays.
TEST_F(FactoryLeasehold, AMissingMasterRowLeavesNoFigureOfTheLandBefore) {
    case_store_testing::putDirectMaster(folder(), "直接", 1, 3, "大-1",
                                        {{P{1, 17}, 20000}, {P{6, 11}, 10'000'000}, {P{6, 19}, 5.0}}, 1);
    case_store_testing::putDirectMaster(folder(), "直接", 4, 3, "大-4", {{P{1, 17}, 20000}, {P{6, 12}, 1000}}, 1);
    putIncomePage("大-1", 1, "直接", 1);
    putIncomePage("大-4", 1, "直接", 4);
    putRow("SO_27", "実数テーブル", "大-4", 1, 12, 777.0);   // a figure of an earlier copy
    auto& p = open<sheets::SO_27>("SO_27");
    ASSERT_EQ(p.ImText1[0].text(), "大-1");
    EXPECT_EQ(p.ImNumber1[12].value(), 10'000'000);
    p.SSActiveToolBars1.run("ID_次の宅地");
    ASSERT_EQ(p.ImText1[0].text(), "大-4");
    EXPECT_EQ(p.ImNumber1[12].value(), 0);
    EXPECT_EQ(p.ImNumber1[13].value(), 1000);
    EXPECT_EQ(p.ImNumber1[21].value(), 0);
    // A master without a leasehold column: 算定不可能, no key, zeros.
    case_store_testing::putDirectMaster(folder(), "更地", 9, 1, "大-4", {{P{1, 17}, 20000}}, 1);
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_18"));
        db.execute("UPDATE 実数テーブル SET 値 = 9 WHERE 標準地番号 = '大-4'");
        db.execute("UPDATE 文字テーブル SET 値 = '更地' WHERE 標準地番号 = '大-4'");
    }
    p.SSActiveToolBars1.run("ID_前の宅地");
    p.SSActiveToolBars1.run("ID_次の宅地");
    EXPECT_TRUE(p.SSOption1[2].value());
    EXPECT_EQ(p.ImText1[1].text(), "");
    EXPECT_EQ(p.ImNumber1[13].value(), 0);
}

// The run over every land writes all of them or none and says so.
TEST_F(FactoryLeasehold, StandardPricesForEveryLandAreWholeOrNothing) {
    putHead("SO_20", "大-1");
    putRow("SO_20", "実数テーブル", "大-1", 1, 1, 100000.0);
    putHead("SO_20", "大-4");
    putRow("SO_20", "実数テーブル", "大-4", 1, 1, 80000.0);
    putHead("SO_28", "大-4");
    putRow("SO_28", "実数テーブル", "大-4", 1, 2, 4.0);
    auto& p = open<sheets::SO_28>("SO_28");
    ui.answerMsgBox("全標準地の標準価格を取得しても良いですか？", forms::vbOK);
    ui.answerMsgBox("処理は終了しました。", forms::vbOK);
    p.SSActiveToolBars1.run("ID_標準価格取得");
    EXPECT_EQ(stored("SO_28", "大-1", 1), 100000);
    EXPECT_EQ(stored("SO_28", "大-4", 3), 3200);

    // A land that cannot be written: nothing of the run is kept, and no success is said.
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_20"));
        db.execute("UPDATE 実数テーブル SET 値 = 90000 WHERE 標準地番号 = '大-1'");
    }
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_28"));
        db.execute("CREATE TRIGGER refuse BEFORE UPDATE ON 主テーブル WHEN NEW.標準地番号 = '大-4' "
                   "BEGIN SELECT RAISE(ABORT, 'locked'); END");
    }
    ui.answerMsgBox("全標準地の標準価格を取得しても良いですか？", forms::vbOK);
    ui.answerMsgBox("標準価格を取得できませんでした。", forms::vbOK);
    p.SSActiveToolBars1.run("ID_標準価格取得");
    EXPECT_EQ(stored("SO_28", "大-1", 1), 100000);
    EXPECT_TRUE(ui.pending().empty());
}

// A ratio the box cannot hold is not stored cut: it is left out and the page says why.
TEST_F(FactoryLeasehold, ARatioBeyondTheBoxIsNotKeptCut) {
    putRow("SO_20", "実数テーブル", "大-1", 1, 1, 10000.0);
    auto& p = open<sheets::SO_30>("SO_30");
    enter(p.ImNumber1[1], "120000");   // 1,200 %
    EXPECT_EQ(p.ImNumber1[2].value(), 0);
    EXPECT_TRUE(p.RatioNote.visible());
    enter(p.ImNumber1[1], "99990");    // 999.9 %
    EXPECT_EQ(p.ImNumber1[2].value(), 999.9);
    EXPECT_FALSE(p.RatioNote.visible());
    EXPECT_EQ(sheets::LeaseholdRatio(120000, 10000, {}, 0), 0);
}

// Page 6's value, its total or the standard price at 0: no infinite figure, the share and ratio stay 0.
TEST_F(FactoryLeasehold, ZeroLandValuesGiveNoInfiniteFigure) {
    putRow("SO_30", "実数テーブル", "大-1", 1, 1, 30000.0);
    auto& p = open<sheets::SO_31>("SO_31");
    p.ImText1[8].setText("街路");
    enter(p.ImNumber1[3], "2.0");
    EXPECT_EQ(p.ImNumber1[2].value(), 0);
    EXPECT_EQ(p.ImNumber2[8].value(), 0);
    p.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(allFinite("SO_31"));
}

// The large-factory page starts its 画地 product at the first line while it is 0: a line of −100
// shows no 画地 total (the rate 100), a further line of −10 starts the product afresh (−10, 90.0,
// 30,000 × 90 % = 27,000).
TEST_F(FactoryLeasehold, ALotProductOfZeroStartsAfresh) {
    core::fileSettings().Set01Options[24] = 1;   // 上３桁
    putRow("SO_30", "実数テーブル", "大-1", 1, 1, 30000.0);
    auto& p = open<sheets::SO_31>("SO_31");
    p.ImText1[8].setText("画地");
    enter(p.ImNumber1[3], "-100");
    EXPECT_EQ(p.ImNumber1[13].value(), 0);
    EXPECT_EQ(p.ImNumber1[9].value(), 100);
    EXPECT_EQ(p.ImNumber1[1].value(), 30000);
    p.ImText1[9].setText("画地");
    enter(p.ImNumber1[4], "-10");
    EXPECT_EQ(p.ImNumber1[13].value(), -10);
    EXPECT_EQ(p.ImNumber1[9].value(), 90);
    EXPECT_EQ(p.ImNumber1[16].value(), -10);
    EXPECT_EQ(p.ImNumber1[1].value(), 27000);
    p.SSActiveToolBars1.run("ID_戻る");
}

// An older file with both options of one group on shows and saves one of them.
TEST_F(FactoryLeasehold, TwoOptionsOfOneGroupLoadAsOne) {
    putHead("SO_24", "大-1");
    putRow("SO_24", "実数テーブル", "大-1", 2, 0, 1.0);
    putRow("SO_24", "実数テーブル", "大-1", 2, 1, 1.0);
    putRow("SO_24", "実数テーブル", "大-1", 2, 10, 1.0);
    auto& p = open<sheets::SO_24>("SO_24");
    EXPECT_NE(p.SSOption1[0].value(), p.SSOption1[1].value());
    EXPECT_TRUE(p.SSOption1[10].value());
    p.SSActiveToolBars1.run("ID_戻る");
    dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_24"));
    auto rs = db.openRecordset("SELECT Sum(値) AS n FROM 実数テーブル WHERE 標準地番号 = '大-1' AND 頁番号 = 2 AND 値番号 < 2");
    EXPECT_EQ(rs["n"].value().toDouble(), 1);
}

// Page 8's 不明 goes off when a rent of 0 or more is typed; a rent below 0 leaves it on.
TEST_F(FactoryLeasehold, PageEightRentOfZeroOrMoreReplacesUnknown) {
    auto& p = open<sheets::SO_24>("SO_24");
    const struct {
        const char* typed;
        bool unknownAfter;
    } rows[] = {{"-500", true}, {"0", false}, {"1200", false}};
    for (const auto& r : rows) {
        p.SSOption1[10].click();
        ASSERT_TRUE(p.SSOption1[10].value());
        // A rent is never below 0: the box refuses one.
        if (*r.typed == '-') ui.answerMsgBox("この欄に入力できるのは0", forms::vbOK);
        p.ImNumber1[1].type(r.typed);
        if (*r.typed == '-') p.ImNumber1[1].pressKey(forms::vbKeyEscape);
        EXPECT_EQ(p.SSOption1[10].value(), r.unknownAfter) << r.typed;
    }
    p.SSActiveToolBars1.run("ID_戻る");
}

// A jump to an appraisal page in a file without leasehold lands ends on the menu with no row written.
TEST_F(FactoryLeasehold, AppraisalPagesWithoutLandsCloseWithoutARow) {
    dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
    db.execute("UPDATE 主テーブル SET 借地権 = 2");
    db.close();
    for (const char* page : {"SO_26", "SO_27", "SO_28", "SO_29", "SO_30", "SO_31"}) {
        ui.answerMsgBox("対象の宅地が存在しません", forms::vbOK);
        forms::Form menu("SO_MENU1");
        SOU_SOUZO::OpenPageFromMenu(page, menu);
        EXPECT_FALSE(QvGlobal::IsFormLoaded(page)) << page;
        dao::Database pdb = dao::Database::open(SOU_SOUZO::PageDatabasePath(page));
        EXPECT_EQ(pdb.openRecordset("SELECT COUNT(*) AS n FROM 主テーブル")["n"].value().toDouble(), 0) << page;
    }
    EXPECT_TRUE(ui.pending().empty());
}

namespace {

std::vector<std::string> bodyCaptions(const forms::Form& f, const forms::Control* body) {
    std::vector<std::string> out;
    if (const forms::Layout* l = f.findLayout(body))
        for (const auto& row : l->rows)
            for (const auto& item : row.items)
                if (!item.caption.empty()) out.push_back(item.caption);
    return out;
}

}  // namespace

// Page 9 is the general leasehold comparison page with the captions of its own screen: the adopt
// button "抽出", the factors' full names, the regional group and the card's location heading.
TEST_F(FactoryLeasehold, PageNineShowsItsOwnCaptions) {
    sheets::SO_26 p;
    sheets::SO_11 general;
    EXPECT_EQ(p.CSCmdBtn2[5].caption(), "抽出");
    EXPECT_EQ(general.CSCmdBtn2[5].caption(), "事例抽出");
    const auto captions = bodyCaptions(p, &p.sspPage[0]);
    auto count = [&](const std::string& c) { return std::count(captions.begin(), captions.end(), c); };
    for (const char* c : {"借地権価格  (円／㎡)", "事情補正", "時点修正", "個別的要因の標準化補正", "a個別条件", "地　域　格　差",
                          "a地域条件", "試 算 価 格", "事例カード", " 所 在 地"})
        EXPECT_EQ(count(c), 3) << c;   // once in each of the slots a, b, c
    EXPECT_EQ(count("b借地条件"), 6);  // the individual and the regional one
    for (const char* c : {"借地権価格", "事情", "時点", "a個別", "a地域", "試算価格", "所在地"}) EXPECT_EQ(count(c), 0) << c;
    const auto generalCaptions = bodyCaptions(general, &general.sspPage[0]);
    EXPECT_EQ(std::count(generalCaptions.begin(), generalCaptions.end(), "事情"), 3);
    // Each slot's 管理名 takes 40 bytes, the length of the large-factory case names.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(p.ImText1[3 * k + 1].maxLength(), 40) << k;
    // The reasons box under the large font and back (the general page's box is 990 high).
    for (auto [page, value, width, height] : {std::tuple<sheets::SheetPage*, const char*, int, int>{&p, "1", 15240, 1035},
                                              {&p, "0", 11505, 900},
                                              {&general, "1", 15240, 990}}) {
        page->ZpfFont_Cenge(value);
        EXPECT_EQ(page->ImText1[10].geometry().width, width) << page->name() << value;
        EXPECT_EQ(page->ImText1[10].geometry().height, height) << page->name() << value;
        EXPECT_EQ(page->ImText1[10].fontSize(), value == std::string("1") ? 11 : 9) << page->name() << value;
    }
}

// Page 14 heads its figures with its own screen's words: the 50,000 ㎡ standard price of page 13 (its
// legend too) and the two results spaced with full-width blanks; the general page keeps its own.
TEST_F(FactoryLeasehold, PageFourteenShowsItsOwnCaptions) {
    sheets::SO_31 p;
    sheets::SO_16 general;
    const struct {
        const forms::Form* page;
        std::vector<const char*> shown, absent;
    } rows[] = {
        {&p, {"5万㎡標準価格", "鑑　定　評　価　額", "借　地　権　割　合"}, {"標準価格", "鑑 定 評 価 額", "借 地 権 割 合"}},
        {&general, {"標準価格", "鑑 定 評 価 額", "借 地 権 割 合"}, {"5万㎡標準価格"}},
    };
    for (const auto& r : rows) {
        const auto captions = bodyCaptions(*r.page, &static_cast<const sheets::SheetPage*>(r.page)->sspPage[0]);
        auto has = [&](const char* c) { return std::count(captions.begin(), captions.end(), std::string(c)); };
        for (const char* c : r.shown) EXPECT_EQ(has(c), 1) << r.page->name() << " " << c;
        for (const char* c : r.absent) EXPECT_EQ(has(c), 0) << r.page->name() << " " << c;
    }
    const auto legend = bodyCaptions(p, &p.Frame2);
    EXPECT_EQ(std::count(legend.begin(), legend.end(), std::string("5万㎡標準価格→＄H")), 1);
}

// Page 9's slots with the page's own figures: the trial price under both settings, the reset of a
// slot without a price, factors of 0, the check boxes and the mean.
TEST_F(FactoryLeasehold, ComparisonPriceCasesOfPageNine) {
    struct Row {
        const char* what;
        std::array<double, 7> in;    // 借地権価格, 事情, 時点, a個別, b借地, a地域, b借地 (regional)
        std::array<double, 6> factorsShown;
        double trialThree, trialYen;
    } rows[] = {
        // 50,000 x 0.985 x 100/105 x 100/95 = 49,373.43…
        {"worked", {50000, 100, 98.5, 105, 100, 95, 100}, {100, 98.5, 105, 100, 95, 100}, 49400, 49373},
        // no price: the six factors back to 100, no trial price
        {"no price", {0, 90, 98.5, 105, 80, 95, 70}, {100, 100, 100, 100, 100, 100}, 0, 0},
        // a地域条件 0 is written back as 100; b借地条件 0 stays 0 and counts as 100 %
        {"zero regional factors", {50000, 100, 100, 100, 100, 0, 0}, {100, 100, 100, 100, 100, 0}, 50000, 50000},
    };
    auto& o = core::fileSettings().Set01Options;
    auto& p = open<sheets::SO_26>("SO_26");
    for (const Row& r : rows)
        for (bool yen : {false, true}) {
            o[13] = yen ? 1 : 0;
            for (int i = 0; i < 7; ++i) p.ImNumber1[4 + i].setValue(r.in[i]);
            p.KEISAN_SO_26_1();
            for (int i = 0; i < 6; ++i) EXPECT_EQ(p.ImNumber1[5 + i].value(), r.factorsShown[i]) << r.what << " box " << 5 + i;
            EXPECT_EQ(p.ImNumber1[11].value(), yen ? r.trialYen : r.trialThree) << r.what << " yen " << yen;
        }
    o[13] = 0;

    // The mean of the trial prices that are not 0.
    struct Mean {
        std::array<double, 3> prices;   // every factor 100
        double mean;
    } means[] = {{{49400, 51200, 0}, 50300}, {{0, 0, 0}, 0}, {{0, 51200, 0}, 51200}};
    for (const Mean& m : means) {
        for (int k = 0; k < 3; ++k) {
            p.ImNumber1[11 * k + 4].setValue(m.prices[k]);
            for (int i = 5; i <= 10; ++i) p.ImNumber1[11 * k + i].setValue(100.0);
        }
        p.KEISAN_SO_26_1();
        EXPECT_EQ(p.ImNumber1[34].value(), m.mean) << m.prices[0] << " " << m.prices[1];
    }

    // Slot b's check boxes: at a地域条件 the factor returns to 100 and the box stays ticked; at
    // b借地条件 the factor becomes 0 and the box stays ticked while it is, as the check stores it.
    p.ImNumber1[20].setValue(90.0);
    p.ImNumber1[21].setValue(90.0);
    p.SSCheck1[2].click();
    EXPECT_EQ(p.ImNumber1[20].value(), 100);
    EXPECT_TRUE(p.SSCheck1[2].checked());
    p.SSCheck1[3].click();
    EXPECT_EQ(p.ImNumber1[21].value(), 0);
    EXPECT_TRUE(p.SSCheck1[3].checked());
    p.ImNumber1[20].setValue(95.0);
    p.KEISAN_SO_26_1();
    EXPECT_FALSE(p.SSCheck1[2].checked());   // a set factor unticks it
    p.SSActiveToolBars1.run("ID_戻る");

    // The general page keeps them the other way: the a地域条件 box puts 100 back and is unticked at
    // once, the b借地条件 box stays ticked while its factor is 0.
    addLand(9, "住-9", 1, 1);
    auto& g = open<sheets::SO_11>("SO_11");
    ASSERT_EQ(g.ImText1[0].text(), "住-9");
    g.ImNumber1[15].setValue(51200.0);
    g.ImNumber1[20].setValue(90.0);
    g.SSCheck1[2].click();
    EXPECT_EQ(g.ImNumber1[20].value(), 100);
    EXPECT_FALSE(g.SSCheck1[2].checked());
    g.SSCheck1[3].click();
    EXPECT_EQ(g.ImNumber1[21].value(), 0);
    EXPECT_TRUE(g.SSCheck1[3].checked());
    g.SSActiveToolBars1.run("ID_戻る");
}

// Page 11's rent difference with the page's own figures.
TEST_F(FactoryLeasehold, RentDifferenceCasesOfPageEleven) {
    struct Row {
        const char* what;
        double base, yield, charges, paid, adjusted, rate;
        double netRent, total, difference, price;
    } rows[] = {
        // 100,000 x 4.0 % = 4,000; + 1,200 = 5,200; − 2,500 = 2,700; 1,350 / 5.0 % = 27,000
        {"worked", 100000, 4.0, 1200, 2500, 1350, 5.0, 4000, 5200, 2700, 27000},
        // no expected yield: no net rent, 計 is the public charges
        {"yield 0", 100000, 0, 1200, 2500, 1350, 5.0, 0, 1200, -1300, 27000},
        // a paid rent above 計: a negative difference
        {"paid above", 100000, 4.0, 1200, 6000, 0, 5.0, 4000, 5200, -800, 0},
        // no capitalisation rate: no price
        {"rate 0", 100000, 4.0, 1200, 2500, 1350, 0, 4000, 5200, 2700, 0},
    };
    auto& p = open<sheets::SO_28>("SO_28");
    for (const Row& r : rows) {
        for (auto [box, x] : {P{1, r.base}, {2, r.yield}, {4, r.charges}, {6, r.paid}, {9, r.adjusted}, {10, r.rate}})
            p.ImNumber1[static_cast<int>(box)].setValue(x);
        p.KEISAN_SO_28_1();
        EXPECT_EQ(p.ImNumber1[3].value(), r.netRent) << r.what;
        EXPECT_EQ(p.ImNumber1[5].value(), r.total) << r.what;
        EXPECT_EQ(p.ImNumber1[7].value(), r.difference) << r.what;
        EXPECT_EQ(p.ImNumber1[11].value(), r.price) << r.what;
    }
    // 借地人に帰属する純収益 takes no part.
    p.ImNumber1[8].setValue(999.0);
    p.KEISAN_SO_28_1();
    EXPECT_EQ(p.ImNumber1[7].value(), 2700);
    EXPECT_EQ(p.ImNumber1[11].value(), 0);
}

// Page 13's leasehold ratio with the page's own figures: the worked ratios by the three rules, a
// price above the standard price, and no standard price.
TEST_F(FactoryLeasehold, LeaseholdRatioCasesOfPageThirteen) {
    struct Row {
        double standard;   // page 4
        const char* price;
        int slot;          // 18 小１四, 19 整数切, 27 整数四
        double ratio;
    } rows[] = {
        {150000, "45000", 18, 30},    {150000, "45500", 18, 30.3}, {150000, "45500", 19, 30},
        {150000, "45500", 27, 30},    {150000, "45800", 18, 30.5}, {150000, "45800", 19, 30},
        {150000, "45800", 27, 31},
        {150000, "180000", 18, 120},  // above the standard price: shown as computed
        {0, "45000", 18, 0},          // page 4 never saved: no ratio
    };
    auto& o = core::fileSettings().Set01Options;
    for (const Row& r : rows) {
        if (fs::exists(SOU_SOUZO::PageDatabasePath("SO_20"))) {
            dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_20"));
            db.execute("DELETE FROM 実数テーブル WHERE 標準地番号 = '大-1'");
        }
        if (r.standard != 0) putRow("SO_20", "実数テーブル", "大-1", 1, 1, r.standard);
        for (int s : {18, 19, 20, 27}) o[s] = s == r.slot ? 1 : 0;
        auto& p = open<sheets::SO_30>("SO_30");
        enter(p.ImNumber1[1], r.price);
        EXPECT_EQ(p.ImNumber1[2].value(), r.ratio) << r.price << " slot " << r.slot;
        p.SSActiveToolBars1.run("ID_戻る");
    }
    // 手入力: the typed ratio survives Enter and the next load.
    for (int s : {18, 19, 20, 27}) o[s] = s == 20 ? 1 : 0;
    auto& p = open<sheets::SO_30>("SO_30");
    enter(p.ImNumber1[2], "55.5");
    enter(p.ImNumber1[1], "45500");
    EXPECT_EQ(p.ImNumber1[2].value(), 55.5);
    auto& again = reopen(p, "SO_30");
    EXPECT_EQ(again.ImNumber1[2].value(), 55.5);
    again.SSActiveToolBars1.run("ID_戻る");
    o[20] = 0;
}

// Page 14's breakdown with the page's own figures.
TEST_F(FactoryLeasehold, AppraisedLeaseholdCasesOfPageFourteen) {
    putRow("SO_30", "実数テーブル", "大-1", 1, 1, 30000.0);
    putRow("SO_22", "実数テーブル", "大-1", 1, 8, 46000.0);
    putRow("SO_22", "実数テーブル", "大-1", 1, 7, 2'300'000'000.0);
    struct Row {
        const char* what;
        std::array<std::pair<const char*, const char*>, 4> lines;
        double street, site, other, rate, sum, value;
    } rows[] = {
        // 街路 2.0; 画地 0.97 x 1.015 = 0.98455 → −1.5; その他 −1.0; 99.4653 → 99.5; 29,850 → 29,900
        {"worked", {{{"街路", "2.0"}, {"画地", "-3.0"}, {"画地", "1.5"}, {"その他", "-1.0"}}}, 2.0, -1.5, -1.0, 99.5, -0.5, 29900},
        // no rows: 100.0, 0.0, the standard price to three figures
        {"no rows", {{{"", "0"}, {"", "0"}, {"", "0"}, {"", "0"}}}, 0, 0, 0, 100.0, 0, 30000},
        // two rows of one additive name add up; "交通" is no group
        {"same name and 交通", {{{"街路", "2.0"}, {"街路", "1.0"}, {"交通", "-5.0"}, {"", "0"}}}, 3.0, 0, 0, 103.0, 3.0, 30900},
    };
    auto& o = core::fileSettings().Set01Options;
    o[24] = 1;   // the value per ㎡ to three figures
    auto& p = open<sheets::SO_31>("SO_31");
    for (const Row& r : rows) {
        for (int i = 0; i < 4; ++i) {
            p.ImText1[8 + i].setText(r.lines[i].first);
            p.ImNumber1[3 + i].setValue(std::atof(r.lines[i].second));
        }
        p.KEISAN_SO_31_1();
        EXPECT_EQ(p.ImNumber1[10].value(), r.street) << r.what;
        EXPECT_EQ(p.ImNumber1[13].value(), r.site) << r.what;
        EXPECT_EQ(p.ImNumber1[15].value(), r.other) << r.what;
        EXPECT_EQ(p.ImNumber1[9].value(), r.rate) << r.what;
        EXPECT_EQ(p.ImNumber1[16].value(), r.sum) << r.what;
        EXPECT_EQ(p.ImNumber1[1].value(), r.value) << r.what;
    }
    p.SSActiveToolBars1.run("ID_戻る");

    // 手入力 of the value: the typed value stays and drives the total and the ratio.
    o[24] = 0;
    o[26] = 1;
    auto& q = open<sheets::SO_31>("SO_31");
    enter(q.ImNumber1[1], "29900");
    EXPECT_EQ(q.ImNumber1[1].value(), 29900);
    EXPECT_EQ(q.ImNumber2[7].value(), 1'500'000'000);   // 1,495,000,000 to three figures
    EXPECT_EQ(q.ImNumber1[2].value(), 65.0);            // 29,900 / 46,000
    EXPECT_EQ(q.ImNumber2[8].value(), 65.22);           // 1,500,000,000 / 2,300,000,000
    // 手入力 of the ratio: the typed ratio stays, the total and the share are still computed.
    o[20] = 1;
    q.DISP_INIT();
    enter(q.ImNumber1[2], "70.0");
    enter(q.ImNumber1[1], "29900");
    EXPECT_EQ(q.ImNumber1[2].value(), 70.0);
    EXPECT_EQ(q.ImNumber2[8].value(), 65.22);
    // "内訳クリア": No changes nothing; Yes empties the six rows and puts the rate back to 100.0.
    q.ImText1[8].setText("街路");
    enter(q.ImNumber1[3], "2.0");
    const double rate = q.ImNumber1[9].value();
    ASSERT_NE(rate, 100.0);
    ui.answerMsgBox("個性率の内容を、全クリアしても良いですか？", forms::vbNo);
    q.cmdClear.click();
    EXPECT_EQ(q.ImNumber1[9].value(), rate);
    ui.answerMsgBox("個性率の内容を、全クリアしても良いですか？", forms::vbYes);
    q.cmdClear.click();
    EXPECT_EQ(q.ImText1[8].text(), "");
    EXPECT_EQ(q.ImNumber1[3].value(), 0);
    EXPECT_EQ(q.ImNumber1[9].value(), 100.0);
    q.SSActiveToolBars1.run("ID_戻る");
    o[26] = o[20] = 0;
}

// Page 15's leasehold price with the page's own figures: a ratio of 0 under an automatic rule, and the
// candidate of the typed price.
TEST_F(FactoryLeasehold, SurveyLeaseholdCasesOfPageFifteen) {
    auto& o = core::fileSettings().Set01Options;
    core::fileSettings().Set01Texts[1] = "１㎡価格";
    putRow("SO_22", "実数テーブル", "大-2", 1, 8, 52300.0);
    putRow("SO_22", "実数テーブル", "大-2", 1, 7, 2'615'000'000.0);
    for (int s : {82, 83, 84, 88}) o[s] = s == 82 ? 1 : 0;
    auto& p = open<sheets::SO_25>("SO_25");
    ASSERT_EQ(p.ImText1[0].text(), "大-2");
    enter(p.ImNumber1[2], "0");
    EXPECT_EQ(p.ImNumber1[1].value(), 0);   // e = 0
    p.SSActiveToolBars1.run("ID_戻る");
    // 手入力: the typed price stays and is editable; the candidate follows the ratio.
    for (int s : {82, 83, 84, 88}) o[s] = s == 84 ? 1 : 0;
    auto& q = open<sheets::SO_25>("SO_25");
    enter(q.ImNumber1[1], "30000");
    enter(q.ImNumber1[2], "60.0");
    EXPECT_EQ(q.ImNumber1[1].value(), 30000);
    EXPECT_FALSE(q.ImNumber1[1].locked());
    EXPECT_EQ(q.Label2[2].caption(), "31,400");   // 52,300 x 60.0 % = 31,380 to three figures
    enter(q.ImNumber1[2], "0");
    EXPECT_EQ(q.Label2[2].caption(), "0");
    EXPECT_EQ(q.ImNumber1[1].value(), 30000);
    q.SSActiveToolBars1.run("ID_戻る");
    o[84] = 0;
}

// The long texts of the large-factory pages warn past their print's size in Shift-JIS bytes (a
// full-width character two, blanks at the end not counted) and keep the text as typed; a box whose
// maximum length is that size takes no more.
TEST_F(FactoryLeasehold, LongTextsWarnPastTheirBytes) {
    struct Case {
        const char* window;
        int box, panel;
        std::size_t bytes;
        bool boxHoldsNoMore;
    } cases[] = {{"SO_18", 3, 1, 416, false},  {"SO_20", 1, 0, 1650, false}, {"SO_20", 2, 1, 1210, false},
                 {"SO_26", 10, 0, 504, true},  {"SO_29", 1, 0, 1512, true},  {"SO_30", 1, 0, 2268, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " ImText1(" + std::to_string(c.box) + ")");
        forms::Form menu("SO_MENU1");
        auto* page = dynamic_cast<sheets::SheetPage*>(SOU_SOUZO::OpenPageFromMenu(c.window, menu));
        ASSERT_NE(page, nullptr);
        std::string wide;
        for (std::size_t i = 0; i < c.bytes / 2; ++i) wide += "あ";
        if (!c.boxHoldsNoMore) {
            page->ImText1[c.box].setText(wide + "   ");
            EXPECT_FALSE(page->MsgPanel[c.panel].visible());
            page->ImText1[c.box].setText(wide + "x");
            EXPECT_TRUE(page->MsgPanel[c.panel].visible());
            EXPECT_EQ(page->MsgPanel[c.panel].caption(), "文字数がオーバーしています。");
            EXPECT_EQ(page->ImText1[c.box].text(), wide + "x");
        } else {
            page->ImText1[c.box].setText(wide);
            EXPECT_FALSE(page->MsgPanel[c.panel].visible());
            ui.answerMsgBox("入力し直さない限りそのまま保存します。", forms::vbOK);
            page->ImText1[c.box].setText(wide + "x");  // from code (a stored text): held whole, and said
            EXPECT_EQ(page->ImText1[c.box].text(), wide + "x");
            EXPECT_TRUE(page->MsgPanel[c.panel].visible());
            EXPECT_EQ(page->MsgPanel[c.panel].caption(), "文字数がオーバーしています。");
        }
        page->Unload();
    }
}

// Every long text of the three series warns where its print stops keeping it whole: the page counts
// the lines and the full-width characters a line that the box of its print keeps (beyond them a
// prose may be cut where the box ends), so a text cut on paper has been said on the screen.
TEST_F(FactoryLeasehold, EveryLongTextWarnsWhereItsPrintStopsKeepingItWhole) {
    addLand(4, "住-1", 1, 1);   // the general series by appraisal
    addLand(5, "住-2", 1, 2);   // and by survey
    addLand(6, "ゴ-1", 5, 1);   // the golf series
    struct Box {
        const char* window;
        int box;
        const char* templ;
        const char* item;
    } boxes[] = {
        {"SO_03", 16, "Qv_S-2-1", "比準価格決定"},          {"SO_04", 3, "Qv_S-2-2", "収益価格理由"},
        {"SO_06", 1, "Qv_S-1-2", "標準価格の決定の理由"},   {"SO_06", 2, "Qv_S-1-2", "市場の特性"},
        {"SO_08", 6, "Qv_S-1-2", "鑑定評価額決定の理由"},   {"SO_08", 7, "Qv_S-1-2", "個性率文章"},
        {"SO_10", 1, "Qv_S-4-5", "査定根拠"},               {"SO_11", 10, "Qv_S-4-2", "比準価格決定"},
        {"SO_14", 1, "Qv_S-4-3", "その他手法"},             {"SO_14", 2, "Qv_S-4-3", "評価できなかった理由"},
        {"SO_15", 1, "Qv_S-4-3", "標準価格査定"},           {"SO_16", 6, "Qv_S-4-3", "鑑定評価額決定文章"},
        {"SO_18", 3, "Qv_F-2-2", "収益価格理由"},           {"SO_20", 1, "Qv_F-1-2", "標準価格の決定の理由"},
        {"SO_20", 2, "Qv_F-1-2", "市場の特性"},             {"SO_22", 6, "Qv_F-1-2", "鑑定評価額決定の理由"},
        {"SO_22", 7, "Qv_F-1-2", "個性率文章"},             {"SO_25", 1, "Qv_F-4-5", "査定根拠"},
        {"SO_26", 10, "Qv_F-4-2", "比準価格決定"},          {"SO_29", 1, "Qv_F-4-3", "その他手法"},
        {"SO_29", 2, "Qv_F-4-3", "評価できなかった理由"},   {"SO_30", 1, "Qv_F-4-3", "標準価格査定"},
        {"SO_31", 1, "Qv_F-4-3", "鑑定評価額決定文章"},         {"SO_17", 16, "Qv_F-2-1", "比準価格決定"},
        {"SO_36", 1, "Qv_G-1-2", "標準価格の決定の理由"},   {"SO_36", 2, "Qv_G-1-2", "市場の特性"},
        {"SO_38", 6, "Qv_G-1-2", "鑑定評価額決定の理由"},   {"SO_38", 7, "Qv_G-1-2", "個性率文章"},
    };
    // Every page of every series that warns of a long text is in the table.
    sheets::RegisterGolfSheets();
    for (const std::string& name : forms::registeredFormNames()) {
        std::unique_ptr<forms::Form> f = forms::createForm(name);
        auto* page = dynamic_cast<sheets::SheetPage*>(f.get());
        if (!page) continue;
        for (const sheets::LongText& l : page->traits().longTexts)
            EXPECT_TRUE(std::any_of(std::begin(boxes), std::end(boxes), [&](const Box& b) { return b.window == name && b.box == l.box; }))
                << name << " ImText1(" << l.box << ") warns of a long text its print is not tied to here";
    }
    for (const Box& b : boxes) {
        SCOPED_TRACE(std::string(b.window) + " ImText1(" + std::to_string(b.box) + ") " + b.templ + " " + b.item);
        const auto t = report::loadTemplate((sourceDataFolder() / "Cor_V8" / (std::string(b.templ) + ".crf")).string());
        const report::Item* item = t->findItem(b.item);
        ASSERT_NE(item, nullptr);
        forms::Form menu("SO_MENU1");
        auto* page = dynamic_cast<sheets::SheetPage*>(SOU_SOUZO::OpenPageFromMenu(b.window, menu));
        ASSERT_NE(page, nullptr);
        const sheets::LongText* l = nullptr;
        for (const sheets::LongText& x : page->traits().longTexts)
            if (x.box == b.box) l = &x;
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->lineChars, item->screenChars);
        EXPECT_EQ(l->limitBytes / (2 * l->lineChars), item->screenLines);
        EXPECT_EQ(l->limitBytes % (2 * l->lineChars), 0);
        page->Unload();
    }
}

// Page 2 set to 算定不可能: page 10 shows 算定不可能, no key and zeros, and stores 算定方法 3.
TEST_F(FactoryLeasehold, LandResidualPageFollowsPageTwoNotComputable) {
    putIncomePage("大-1", 3, "", 0);
    putRow("SO_27", "実数テーブル", "大-1", 1, 11, 3330.0);
    putRow("SO_27", "実数テーブル", "大-1", 1, 22, 66'500'000.0);
    auto& p = open<sheets::SO_27>("SO_27");
    ASSERT_EQ(p.ImText1[0].text(), "大-1");
    EXPECT_TRUE(p.SSOption1[2].value());
    EXPECT_EQ(p.ImText1[1].text(), "");
    EXPECT_EQ(p.ImNumber1[11].value(), 0);
    EXPECT_EQ(p.ImNumber1[22].value(), 0);
    p.SSActiveToolBars1.run("ID_戻る");
    dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_27"));
    auto rs = db.openRecordset("SELECT 算定方法 FROM 主テーブル WHERE 標準地番号 = '大-1'");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["算定方法"].value().toDouble(), 3);
    EXPECT_EQ(stored("SO_27", "大-1", 11), 0);
}

// Page 7 reads the standard price of page 4 and the value per ㎡ of page 6 where each is stored; a
// missing database or row shows 0, and a land without its own row shows price 0 and no text.
TEST_F(FactoryLeasehold, FiftyThousandSitePricesFromTheirPages) {
    struct Row {
        bool pageFour, pageSix;
        double standard, unit;
    } rows[] = {{true, true, 150000, 46000}, {false, true, 0, 46000}, {true, false, 150000, 0}};
    for (const Row& r : rows) {
        for (const char* page : {"SO_20", "SO_22"}) fs::remove(SOU_SOUZO::PageDatabasePath(page));
        if (r.pageFour) putRow("SO_20", "実数テーブル", "大-1", 1, 1, 150000.0);
        if (r.pageSix) putRow("SO_22", "実数テーブル", "大-1", 1, 8, 46000.0);
        auto& p = open<sheets::SO_23>("SO_23");
        ASSERT_EQ(p.ImText1[0].text(), "大-1");
        EXPECT_EQ(p.ImNumber2[3].value(), r.standard) << r.pageFour << r.pageSix;
        EXPECT_EQ(p.ImNumber2[4].value(), r.unit) << r.pageFour << r.pageSix;
        EXPECT_EQ(p.ImNumber1[1].value(), 0);
        EXPECT_EQ(p.ImText1[1].text(), "");
        // The next land, never saved on pages 4 and 6: both 0.
        p.SSActiveToolBars1.run("ID_次の宅地");
        EXPECT_EQ(p.ImNumber2[3].value(), 0);
        EXPECT_EQ(p.ImNumber2[4].value(), 0);
        p.SSActiveToolBars1.run("ID_戻る");
        for (const char* page : {"SO_23"}) fs::remove(SOU_SOUZO::PageDatabasePath(page));
    }
}
