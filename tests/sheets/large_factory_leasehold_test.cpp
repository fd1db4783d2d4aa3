// The large-factory report, pages 7 to 15, as a user works them: land Ａ (leasehold by appraisal)
// through pages 7 → 14 and land Ｉ (by survey) on page 15, with the worked figures of each page;
// and the faults these pages must not have.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <filesystem>

#include "case_store_fixture.h"
#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/common/file_settings.h"
#include "general_pages_fixture.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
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
#include "sheets/large_factory_sheets.h"
#include "sheets/leasehold_arithmetic.h"
#include "store/page_databases.h"
#include "support/select_script.h"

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
    EXPECT_EQ(p11.activeControl(), &p11.ImNumber1[11]);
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

// A case deleted from the master loses its key, and its trial price leaves the mean (and the print).
TEST_F(FactoryLeasehold, ADeletedCaseLeavesTheMean) {
    addLeaseholdCase("借", 1, 50000, 100, 100);
    addLeaseholdCase("借", 2, 40000, 100, 100);
    auto& p = open<sheets::SO_26>("SO_26");
    testsupport::adoptRows(ui, {1, 2});
    p.CSCmdBtn2[5].click();
    EXPECT_EQ(p.ImNumber1[34].value(), 45000);
    p.SSActiveToolBars1.run("ID_戻る");
    deleteCase("借", 2);
    auto& q = open<sheets::SO_26>("SO_26");
    EXPECT_EQ(q.ImText1[4].text(), "");
    EXPECT_EQ(q.ImNumber1[22].value(), 0);
    EXPECT_EQ(q.ImNumber1[34].value(), 50000);
    q.SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(stored("SO_26", "大-1", 34), 50000);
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
}
