// The large-factory report, pages 1 to 6, as a user works them: from the main menu through the page
// tools, cases adopted on page 1, a direct-method master on page 2, a development case on page 3, the
// trial prices met on page 4, two published points on page 5 and the appraised value on page 6;
// everything there again after the file was closed; and the faults these pages must not have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

#include "case_store_fixture.h"
#include "cases/case_state.h"
#include "cases/published_cases.h"
#include "cases/published_ui/published_cards.h"
#include "cases/store_cards.h"
#include "cases/transaction_card.h"
#include "cases/ui/SO_T01_OPT.h"
#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "calc/correction/SO_03_H.h"
#include "core/db/kelmar_db.h"
#include "general_pages_fixture.h"
#include "masters/ui/frmListBox.h"
#include "masters/ui/frmListBox_KAN.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "sheets/SO_07_G.h"
#include "sheets/SO_17.h"
#include "sheets/SO_18.h"
#include "sheets/SO_19.h"
#include "sheets/SO_20.h"
#include "sheets/SO_21.h"
#include "sheets/SO_22.h"
#include "sheets/SO_25.h"
#include "sheets/SO_31.h"
#include "sheets/cost_arithmetic.h"
#include "sheets/income_case_lists.h"
#include "sheets/large_factory_sheets.h"
#include "core/base/sheet_handover.h"
#include "support/select_script.h"

namespace fs = std::filesystem;
using sheet_testing::GeneralPagesFixture;

namespace {

using P = std::pair<double, double>;

struct FactoryCase {
    std::string name;
    double number;
    double price;
    double situation = 100, time = 100, building = 100, standard = 100;
};

struct FactoryPoint {
    std::string name;
    double number;
    double landClass;  // 1 公示地, 2 基準地
    std::string label;
    double price;
    double time1 = 0, time2 = 0;
};

class LargeFactoryPages : public GeneralPagesFixture {
protected:
    void TearDown() override {
        cases::releaseStoreCards();
        GeneralPagesFixture::TearDown();
    }
    void SetUp() override {
        GeneralPagesFixture::SetUp();
        sheets::RegisterLargeFactorySheets();
        cases::resetCaseState();
        sheets::publishedPick() = {};
        auto& rules = core::fileSettings().RoundingRules;
        rules.Flags[12] = 1;                 // the income total to the yen
        rules.Flags[10] = 0;                 // the income price per ㎡ by the table: to the yen
        rules.Method[1][4] = "四捨五入";
        for (auto& d : rules.Digits[1][4]) d = 0;
        // The three lands of the series: leasehold by appraisal (Ａ), by survey (Ｉ), neither.
        addLand(1, "大-1", 4, 1);
        addLand(2, "大-2", 4, 2);
        addLand(3, "大-3", 4, 0);
        addLand(4, "住-1", 1, 1);  // a general land: never on these pages
        putRow("SO_02", "実数テーブル", "大-1", 1, 1, 50000.0);  // 地積
    }

    static void enter(forms::NumberBox& box, const std::string& text) {
        box.focus();
        box.type(text);
        box.pressEnter();
    }

    void addCase(const FactoryCase& c) {
        const std::string path = folder() + "/SO_T02.MDB";
        if (!fs::exists(path)) Sou_jirei::CreateT02Database(path);
        dao::Database db = dao::Database::open(path);
        db.execute(
            "INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 所在, 取引年号, 取引年, 取引月, 土地規模, 土地取引価格, "
            "土地事情補正, 土地時点修正, 土地建付減価, 土地建付ハイホン, 土地標準化補正, 土地推定価格) "
            "VALUES (?,?,1,?,?,?,?,?,?,?,?,?,0,?,0)",
            {c.name, c.number, std::string("○○市工業町"), std::string("令和"), 6.0, 4.0, 60000.0, c.price,
             c.situation, c.time, c.building, c.standard});
        db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,?,?,?)",
                   {c.name, c.number, std::string("SO_T02_1"), 37.0, std::string("工業町") + c.name});
    }

    void addPoint(const FactoryPoint& p) {
        const std::string path = store::valuationFilePath("SO_K03.MDB");
        if (!fs::exists(path)) Sou_jirei::CreateK03Database(path);
        dao::Database db = dao::Database::open(path);
        db.execute(
            "INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 事例番号２, 土地区分, 公示価格, 時点修正, 個別補正, "
            "時点内訳１, 時点補正１, 時点内訳２, 時点補正２) VALUES (?,?,?,?,?,?,?,100,100,?,?,?,?)",
            {p.name, p.number, p.label, 5.0, 1.0, p.landClass, p.price, std::string("変動率"), p.time1,
             std::string("変動率"), p.time2});
        db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,?,?,?)",
                   {p.name, p.number, std::string("SO_K03_1"), 60.0, std::string("令和")});
        for (double c : {33.0, 34.0})
            db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,?,?,?)",
                       {p.name, p.number, std::string("SO_K03_1"), c, c == 33 ? 2.0 : 1.0});
    }

    // The large-factory direct-method master of the worked example.
    void addDirectMaster(const std::string& name, double number, const std::string& land) {
        case_store_testing::putDirectMaster(
            folder(), name, number, 1, land,
            {{P{1, 2}, 13},          {P{1, 3}, 101},          {P{1, 4}, 1},           {P{1, 5}, 0},
             {P{1, 17}, 50000},      {P{6, 0}, 100'000'000},  {P{6, 1}, 40'000'000},  {P{6, 3}, 10'000'000},
             {P{6, 6}, 0.95},        {P{4, 0}, 5.0},          {P{4, 4}, 1.0},         {P{6, 9}, 1},
             {P{6, 10}, 1}},
            1);
    }

    // The large-factory development case of the worked example: raw land 50,000 円/㎡, nothing else.
    void addDevelopmentCase(const std::string& name, double number) {
        case_store_testing::putDevelopmentCase(
            folder(), name, number, {{"一般大規模区分", 1}, {"事例番号", "工"}, {"印刷用所在", "○○市工業町"}},
            {{P{1, 4}, 3},   {P{5, 0}, 50000}, {P{5, 1}, 100}, {P{5, 3}, 100}, {P{5, 4}, 50000}, {P{5, 5}, 0},
             {P{5, 6}, 100}, {P{5, 8}, 100},  {P{5, 9}, 0},   {P{5, 10}, 0},  {P{5, 11}, 100}, {P{5, 13}, 100},
             {P{5, 14}, 0},  {P{5, 15}, 100}, {P{5, 16}, 0}});
    }

    template <class Page>
    Page& shown() {
        auto* page = dynamic_cast<Page*>(forms::activeForm());
        EXPECT_NE(page, nullptr);
        return *page;
    }

    // Picks the first line holding `key` of a page's pick list.
    static void choose(forms::ListBox& list, const std::string& key) {
        for (int i = 0; i < list.ListCount(); ++i)
            if (list.List(i).find(key) != std::string::npos) {
                list.choose(i);
                return;
            }
        ADD_FAILURE() << "no line with " << key;
    }

    double stored(const std::string& page, const std::string& land, int group, int value) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(page));
        auto rs = db.openRecordset("SELECT 値 FROM 実数テーブル WHERE 標準地番号 = ? AND 頁番号 = ? AND 値番号 = ?",
                                   {land, double(group), double(value)});
        return rs.Eof() ? std::nan("") : rs["値"].value().toDouble();
    }
    std::string storedText(const std::string& page, const std::string& land, int value) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(page));
        auto rs = db.openRecordset("SELECT 値 FROM 文字テーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?",
                                   {land, double(value)});
        return rs.Eof() ? std::string("<none>") : rs["値"].value().toText();
    }
    // Every number a page database holds is a finite number.
    bool allFinite(const std::string& page) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(page));
        for (const char* table : {"実数テーブル", "SS実数テーブル"})
            for (auto rs = db.openRecordset(std::string("SELECT 値 FROM ") + table); !rs.Eof(); rs.MoveNext()) {
                const dao::Variant v = rs["値"].value();
                if (!v.isNull() && !std::isfinite(v.toDouble())) return false;
            }
        return true;
    }
};

}  // namespace

TEST_F(LargeFactoryPages, MenuThroughPagesOneToSixComputesSavesAndReopens) {
    sheet_testing::StandInBrowser browser(dir);
    KELMAR::WriteKelmarIni("Web", "Server", "https://maps.example.jp");
    setPriceTime("令和", 2);
    auto& o = core::fileSettings().Set01Options;
    o[62] = 1;  // 再調達原価: the price divided by the ratio, times the regional factor
    o[24] = 1;  // the value per ㎡ to three figures
    addCase({"工", 1, 100000, 100, 105, 0, 100});
    addCase({"工", 2, 100000});
    addDirectMaster("直接", 1, "大-1");
    addDevelopmentCase("造成", 7);
    addPoint({"公", 1, 1, "○○", 50000, 1.5, 2.0});
    addPoint({"基", 1, 2, "○○", 48000, 1.0, 0});
    putRow("SO_H4", "実数テーブル", "大-1", 1, 22, 35.6812345);
    putRow("SO_H4", "実数テーブル", "大-1", 1, 23, 139.7671234);
    {
        const std::string path = store::valuationFilePath("SO_OPT_03.MDB");
        SOU_SOUZO::CreateDocumentDatabase("SO_OPT_03", path).close();
        dao::Database db = dao::Database::open(path);
        for (auto [v, x] : {std::pair{8.0, 130.5}, {9.0, 128.0}, {10.0, 102.0}})
            db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('大-1', 1, ?, ?)", {v, x});
    }

    // Page 1 from the main menu: the first land of the series, two cases adopted.
    auto& p1 = open<sheets::SO_17>("SO_17");
    ASSERT_TRUE(p1.isVisible());
    EXPECT_EQ(p1.Spd.MaxRows(), 3);  // the general land is not listed
    EXPECT_EQ(p1.Spd.GetText(5, 1), "Ａ");
    EXPECT_EQ(p1.Spd.GetText(5, 2), "Ｉ");
    EXPECT_EQ(p1.Spd.GetText(5, 3), "");
    EXPECT_EQ(p1.ImText1[0].text(), "大-1");
    EXPECT_TRUE(p1.SSActiveToolBars1.hasTool("ID_F-2-1印刷"));
    EXPECT_FALSE(p1.SSActiveToolBars1.hasTool("ID_S-2-1印刷"));
    testsupport::adoptRows(ui, {1, 2});
    p1.CSCmdBtn2[5].click();
    EXPECT_EQ(p1.ImText1[17].text(), "工業町工");
    EXPECT_EQ(p1.ImNumber1[10].value(), 105000);  // 100,000 x 105/100, no building correction
    EXPECT_TRUE(p1.SSCheck1[0].checked());
    EXPECT_EQ(p1.ImNumber1[11].value(), 100);
    EXPECT_EQ(p1.ImNumber1[12].value(), 105000);
    enter(p1.ImNumber1[23], "81");                  // 100,000 x 100/81 = 123,456.79
    EXPECT_EQ(p1.ImNumber1[24].value(), 123000);   // 上３桁
    o[13] = 1;
    enter(p1.ImNumber1[23], "81");
    EXPECT_EQ(p1.ImNumber1[24].value(), 123457);   // to the yen
    // A typed trial price: its differential goes into the slot, the price is the one typed.
    // The 地域格差 typed before is named as the one replaced.
    ui.answerMsgBox("地域格差に入力された 81.0 を、入力された 80,000 から求めた 125.0 に置き換えました。", forms::vbOK);
    enter(p1.ImNumber1[24], "80000");
    EXPECT_EQ(p1.Label2[1].caption(), "地域格差＝125.0");
    EXPECT_EQ(p1.ImNumber1[23].value(), 125);
    EXPECT_EQ(p1.ImNumber1[24].value(), 80000);
    enter(p1.ImNumber1[62], "114000");
    p1.SSActiveToolBars1.run("ID_2.収益還元法");

    // Page 2: the land's own master adopted from the list.
    auto& p2 = shown<sheets::SO_18>();
    EXPECT_EQ(p2.ImText1[0].text(), "大-1");
    p2.CSCmdBtn2[0].click();
    ASSERT_TRUE(p2.pickList()->isVisible());
    choose(p2.pickList()->List1, "直接");
    EXPECT_TRUE(p2.SSOption1[0].value());
    EXPECT_EQ(p2.ImNumber1[6].value(), 60'000'000);
    EXPECT_EQ(p2.ImNumber1[8].value(), 50'000'000);
    EXPECT_EQ(p2.ImNumber1[21].value(), 47'500'000);
    EXPECT_EQ(p2.ImNumber1[18].value(), 4.0);
    EXPECT_EQ(p2.ImNumber1[24].value(), 1'187'500'000);
    EXPECT_EQ(p2.ImNumber1[19].value(), 23750);
    EXPECT_TRUE(p2.ImNumber1[4].locked());
    p2.SSActiveToolBars1.run("ID_3.原価法");

    // Page 3: the development case and two regional rows.
    auto& p3 = shown<sheets::SO_19>();
    p3.CSCmdBtn1[3].click();
    ASSERT_TRUE(p3.caseList()->isVisible());
    choose(p3.caseList()->List1, "造成");
    EXPECT_TRUE(p3.SSOption1[0].value());
    EXPECT_EQ(p3.ImNumber1[28].value(), 50000);
    EXPECT_EQ(p3.ImNumber1[18].value(), 100);   // 熟成度修正 set with the case
    p3.vaSpread3.SetText(1, 1, "街路");
    p3.vaSpread3.SetText(5, 1, "5.0");
    p3.vaSpread3.SetText(1, 2, "環境");
    p3.vaSpread3.SetText(5, 2, "-3.0");
    p3.KEISAN_SO_19_1();
    EXPECT_EQ(p3.ImNumber1[26].value(), 101.9);
    EXPECT_EQ(p3.ImNumber1[16].value(), 101.9);
    EXPECT_EQ(p3.ImNumber1[17].value(), 49068);   // 50,000 x 100 / 101.9
    o[62] = 0;
    p3.KEISAN_SO_19_1();
    EXPECT_EQ(p3.ImNumber1[17].value(), 49092);   // 50,000 / (1.05 x 0.97)
    const double costPrice = p3.ImNumber1[19].value();
    EXPECT_GT(costPrice, 0);
    p3.SSActiveToolBars1.run("ID_4.標準価格の査定");

    // Page 4: the trial prices as the check leaves them, the standard price, the route price.
    auto& p4 = shown<sheets::SO_20>();
    EXPECT_EQ(p4.ImNumber2[0].value(), 114000);
    EXPECT_EQ(p4.ImNumber2[1].value(), 23750);
    EXPECT_EQ(p4.ImNumber2[2].value(), costPrice);
    enter(p4.ImNumber1[2], "700");
    EXPECT_EQ(p4.ImNumber1[3].value(), 875);
    enter(p4.ImNumber1[2], "123456");
    enter(p4.ImNumber1[1], "150000");
    EXPECT_EQ(p4.ImNumber1[3].value(), 154000);
    EXPECT_EQ(p4.ImNumber1[4].value(), 97.4);
    p4.SSCommand3.click();
    p4.sscRosankaMap.click();
    auto opened = browser.opened(2);
    ASSERT_EQ(opened.size(), 2u);
    // The opener runs in the background: the two may arrive in either order.
    std::sort(opened.begin(), opened.end());
    EXPECT_NE(opened[0].find("rosen.php?lon=139.7671234&lat=35.6812345&wpflg=1"), std::string::npos) << opened[0];
    EXPECT_EQ(opened[1], "https://www.rosenka.nta.go.jp/index.htm");
    enter(p4.ImNumber1[1], "100000");
    p4.SSActiveToolBars1.run("ID_5.公示（標準）価格からの査定");

    // Page 5: the two points and the half-year periods of the year before the price time.
    auto& p5 = shown<sheets::SO_21>();
    EXPECT_EQ(p5.ImText1[18].text(), "平成");
    EXPECT_EQ(p5.ImNumber1[24].value(), 31);
    ui.onModal("SO_21_G", [](forms::Form& f) { static_cast<sheets::SO_21_G&>(f).vaSpread1.dblClickCell(1, 1); });
    p5.CSCmdBtn2[0].click();
    ui.onModal("SO_21_G", [](forms::Form& f) { static_cast<sheets::SO_21_G&>(f).vaSpread1.dblClickCell(1, 1); });
    p5.CSCmdBtn2[1].click();
    EXPECT_EQ(p5.ImText1[1].text(), "公");
    EXPECT_EQ(p5.ImText1[19].text(), "基");
    EXPECT_EQ(p5.ImNumber1[5].value(), 103.5);    // 和: 100 + 1.5 + 2.0
    EXPECT_GT(p5.ImNumber1[8].value(), 0);
    EXPECT_EQ(p5.ImNumber1[30].value(), 101.0);
    p5.SSActiveToolBars1.run("ID_6.鑑定評価額の決定");

    // Page 6: the individual factors, the value, the rates of page 5 and the price list's candidates.
    auto& p6 = shown<sheets::SO_22>();
    EXPECT_EQ(p6.ImNumber2[0].value(), 114000);
    EXPECT_EQ(p6.ImNumber2[3].value(), 100000);
    EXPECT_EQ(p6.ImNumber2[4].value(), 50000);
    EXPECT_EQ(p6.ImText1[18].text(), "平成");
    EXPECT_EQ(p6.ImNumber1[19].value(), 2.0);
    p6.ImText1[9].setText("画地");
    enter(p6.ImNumber1[1], "10");
    p6.ImText1[10].setText("画地");
    enter(p6.ImNumber1[2], "-10");
    EXPECT_EQ(p6.ImNumber1[13].value(), -1.0);
    EXPECT_EQ(p6.ImNumber1[6].value(), 99.0);
    p6.ImText1[11].setText("街路");
    enter(p6.ImNumber1[3], "-4");                 // 0.99 x 0.96 = 95.04 -> 95.0
    EXPECT_EQ(p6.ImNumber1[6].value(), 95.0);
    EXPECT_EQ(p6.ImNumber1[8].value(), 95000);
    EXPECT_EQ(p6.ImNumber1[7].value(), 4'750'000'000);
    enter(p6.ImNumber1[25], "1.0");
    EXPECT_EQ(p6.ImNumber1[50].value(), 1.0);     // (102 / 101) x 100 - 100 = 0.99
    EXPECT_EQ(p6.MsgPanel[2].caption(), "(上期：1.0 下期：1.0)");
    EXPECT_TRUE(p6.MsgPanel[2].visible());
    p6.SSActiveToolBars1.run("ID_戻る");
    EXPECT_GE(menuShown, 1);
    EXPECT_TRUE(ui.pending().empty());

    // The file closed and opened again: every page shows what was left.
    ASSERT_TRUE(SOU_SOUZO::CloseAllWindows());
    cases::resetCaseState();
    auto& q1 = open<sheets::SO_17>("SO_17");
    EXPECT_EQ(q1.ImNumber1[24].value(), 80000);
    EXPECT_EQ(q1.ImNumber1[62].value(), 114000);
    EXPECT_EQ(q1.ImText1[4].text(), "工");
    q1.SSActiveToolBars1.run("ID_2.収益還元法");
    auto& q2 = shown<sheets::SO_18>();
    EXPECT_EQ(q2.ImNumber1[19].value(), 23750);
    EXPECT_EQ(q2.ImText1[1].text(), "直接");
    q2.SSActiveToolBars1.run("ID_3.原価法");
    auto& q3 = shown<sheets::SO_19>();
    EXPECT_EQ(q3.ImNumber1[17].value(), 49092);
    EXPECT_EQ(q3.vaSpread3.GetText(1, 2), "環境");
    q3.SSActiveToolBars1.run("ID_4.標準価格の査定");
    auto& q4 = shown<sheets::SO_20>();
    EXPECT_EQ(q4.ImNumber1[1].value(), 100000);
    EXPECT_EQ(q4.ImNumber1[3].value(), 154000);
    q4.SSActiveToolBars1.run("ID_5.公示（標準）価格からの査定");
    auto& q5 = shown<sheets::SO_21>();
    EXPECT_EQ(q5.ImNumber1[5].value(), 103.5);
    EXPECT_EQ(q5.ImNumber1[25].value(), 1.0);
    EXPECT_EQ(q5.ImNumber1[50].value(), 1.0);
    q5.SSActiveToolBars1.run("ID_6.鑑定評価額の決定");
    auto& q6 = shown<sheets::SO_22>();
    EXPECT_EQ(q6.ImNumber1[6].value(), 95.0);
    EXPECT_EQ(q6.ImNumber1[8].value(), 95000);
    EXPECT_EQ(q6.ImText1[11].text(), "街路");
    q6.SSActiveToolBars1.run("ID_戻る");
    // What pages 7, 14 and 15 read.
    EXPECT_EQ(stored("SO_22", "大-1", 1, 8), 95000);
    EXPECT_EQ(stored("SO_20", "大-1", 1, 1), 100000);
    EXPECT_TRUE(ui.pending().empty());
}

// Page 4's 路線価比 holds the range its table gives (±999,999,999), not the 999.9 its "##0.0" could
// show: standard 150,000 over a route price of 10,000 (÷0.8 = 12,500) is 1,200.0 %, on the page and
// in the store. The other pages built on general ones keep their own formats and ranges too, a
// price's taking nothing below 0.
TEST_F(LargeFactoryPages, BoxesKeepTheirOwnRangesAndAComputedRatioIsNeverCut) {
    auto& p = open<sheets::SO_20>("SO_20");
    for (int i = 0; i <= 2; ++i) EXPECT_EQ(p.ImNumber2[i].value(), 0) << i;   // pages 1 to 3 never entered
    enter(p.ImNumber1[2], "10000");
    enter(p.ImNumber1[1], "150000");
    EXPECT_EQ(p.ImNumber1[3].value(), 12500);
    EXPECT_EQ(p.ImNumber1[4].value(), 1200);
    EXPECT_EQ(p.ImNumber1[4].text(), "1200.0");
    p.SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(stored("SO_20", "大-1", 1, 4), 1200);

    struct Box { std::function<std::unique_ptr<forms::Form>()> make; const char* array; int index; const char* format; double max; bool price; };
    const Box boxes[] = {
        {[] { return std::make_unique<sheets::SO_20>(); }, "ImNumber1", 4, "##0.0", 999999999, false},
        {[] { return std::make_unique<sheets::SO_22>(); }, "ImNumber1", 7, "###,###,###,###,##0", 999999999999999, true},
        {[] { return std::make_unique<sheets::SO_22>(); }, "ImNumber2", 2, "###,###,##0", 999999999, true},
        {[] { return std::make_unique<sheets::SO_22>(); }, "ImNumber2", 3, "###,###,##0", 999999999, true},
        {[] { return std::make_unique<sheets::SO_25>(); }, "ImNumber2", 2, "###,###,###,##0", 999999999999, true},
        {[] { return std::make_unique<sheets::SO_31>(); }, "ImNumber1", 1, "###,###,##0", 999999999, true},
    };
    for (const Box& b : boxes) {
        auto form = b.make();
        auto* box = dynamic_cast<forms::NumberBox*>(form->find(b.array, b.index));
        ASSERT_NE(box, nullptr) << form->name() << " " << b.array << b.index;
        EXPECT_EQ(box->format().pattern(), b.format) << form->name() << " " << b.array << b.index;
        EXPECT_EQ(box->maxValue(), b.max) << form->name() << " " << b.array << b.index;
        EXPECT_EQ(box->minValue(), b.price ? 0 : -b.max) << form->name() << " " << b.array << b.index;
    }
}

TEST_F(LargeFactoryPages, TimeTotalsFollowTheRuleOfTheFile) {
    addPoint({"公", 1, 1, "○○", 50000, 1.5, 2.0});
    struct Rule {
        int slot;
        double total;
    };
    for (const Rule& r : {Rule{0, 103.5}, Rule{1, 104}, Rule{2, 103.5}}) {
        auto& o = core::fileSettings().Set01Options;
        for (int s : {0, 1, 2}) o[s] = s == r.slot ? 1 : 0;
        auto& p = open<sheets::SO_21>("SO_21");
        ui.onModal("SO_21_G", [](forms::Form& f) { static_cast<sheets::SO_21_G&>(f).vaSpread1.dblClickCell(1, 1); });
        p.CSCmdBtn2[0].click();
        EXPECT_EQ(p.ImNumber1[5].value(), r.total) << p.Label2[0].caption();
        p.SSActiveToolBars1.run("ID_戻る");
    }
}

TEST_F(LargeFactoryPages, UnitRulesOfPageSixAndThePriceListsPercentage) {
    putHead("SO_20", "大-1");
    putRow("SO_20", "実数テーブル", "大-1", 1, 1, 130000.0);
    {
        const std::string path = store::valuationFilePath("SO_OPT_03.MDB");
        SOU_SOUZO::CreateDocumentDatabase("SO_OPT_03", path).close();
        dao::Database db = dao::Database::open(path);
        db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('大-1', 1, 10, 102.4)");
    }
    struct Rule {
        int slot;
        double unit;
    };
    // 130,000 x 95.0% = 123,500.
    for (const Rule& r : {Rule{25, 123000}, Rule{87, 124000}}) {
        auto& o = core::fileSettings().Set01Options;
        for (int s : {24, 25, 26, 66, 87}) o[s] = s == r.slot ? 1 : 0;
        auto& p = open<sheets::SO_22>("SO_22");
        EXPECT_EQ(p.ImNumber1[19].value(), 2.4);   // the list shows percentages: 102.4 -> 2.4
        p.ImText1[9].setText("街路");
        enter(p.ImNumber1[1], "-5");
        EXPECT_EQ(p.ImNumber1[8].value(), r.unit) << p.Label2[2].caption();
        p.SSActiveToolBars1.run("ID_戻る");
    }
}

// A page the menu leads to while no land of the series qualifies writes nothing and ends on the menu.
TEST_F(LargeFactoryPages, APageWithoutLandsClosesBeforeItsFirstActivationWithoutARow) {
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
        db.execute("DELETE FROM 主テーブル WHERE 宅地区分 = 4");
    }
    ui.answerMsgBox("対象の宅地が存在しません", forms::vbOK);
    forms::Form menu("SO_MENU1");
    SOU_SOUZO::OpenPageFromMenu("SO_20", menu);
    EXPECT_FALSE(QvGlobal::IsFormLoaded("SO_20"));
    EXPECT_GE(menuShown, 1);
    dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_20"));
    auto rs = db.openRecordset("SELECT COUNT(*) AS n FROM 主テーブル");
    EXPECT_EQ(rs["n"].value().toDouble(), 0);
    EXPECT_TRUE(ui.pending().empty());
}

// Inserting a slot moves the boxes and the breakdown columns in one write: when the write fails,
// neither reaches the page database and the page shows the slots as stored.
TEST_F(LargeFactoryPages, ASlotMoveThatCannotBeStoredLeavesSlotsAndBreakdownTogether) {
    addCase({"工", 1, 100000});
    addCase({"工", 2, 90000});
    auto& p = open<sheets::SO_17>("SO_17");
    testsupport::adoptRows(ui, {1, 2});
    p.CSCmdBtn2[5].click();
    ASSERT_TRUE(p.SaveShownLand());
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_17"));
        db.execute("INSERT INTO SS実数テーブル (標準地番号, 頁番号, SS番号, 行番号, 列番号, 値) VALUES ('大-1',2,4,1,5,1.5)");
        db.execute("CREATE TRIGGER refuse BEFORE UPDATE ON SS実数テーブル BEGIN SELECT RAISE(ABORT, 'locked'); END");
    }
    ui.answerMsgBox("行挿入します。", forms::vbOK);
    ui.answerMsgBox("ｴﾗｰ番号", forms::vbOK);
    p.cmdInsert[1].click();
    EXPECT_EQ(storedText("SO_17", "大-1", 1), "工");
    EXPECT_EQ(stored("SO_17", "大-1", 1, 13), 2);
    EXPECT_EQ(stored("SO_17", "大-1", 1, 1), 1);
    EXPECT_EQ(p.ImNumber1[1].value(), 1);   // the page shows what is stored
    EXPECT_EQ(p.ImNumber1[13].value(), 2);
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_17"));
        db.execute("DROP TRIGGER refuse");
    }
    // Stored as one: the slots and their columns move together.
    ui.answerMsgBox("行挿入します。", forms::vbOK);
    p.cmdInsert[1].click();
    EXPECT_EQ(stored("SO_17", "大-1", 1, 13), 1);
    EXPECT_EQ(stored("SO_17", "大-1", 1, 25), 2);
    dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_17"));
    auto rs = db.openRecordset("SELECT 列番号 FROM SS実数テーブル WHERE 標準地番号 = '大-1'");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["列番号"].value().toDouble(), 8);
    EXPECT_TRUE(ui.pending().empty());
}

// "ID_一括算定不可能" writes every land or none: a land that cannot be written leaves all of them as
// they were and no "処理は終了しました。".
TEST_F(LargeFactoryPages, MarkingAllLandsNotComputableIsWholeOrNothing) {
    auto& p = open<sheets::SO_19>("SO_19");
    p.ImText1[2].setText("造成事例なし");
    ASSERT_TRUE(p.SaveShownLand());
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_19"));
        db.execute("CREATE TRIGGER refuse BEFORE INSERT ON 主テーブル WHEN NEW.標準地番号 = '大-3' "
                   "BEGIN SELECT RAISE(ABORT, 'locked'); END");
    }
    ui.answerMsgBox("全宅地を一括算定不可能にします。", forms::vbOK);
    ui.answerMsgBox("ｴﾗｰ番号", forms::vbOK);
    p.SSActiveToolBars1.run("ID_一括算定不可能");
    EXPECT_EQ(countRows("SO_19", "主テーブル", "大-2"), 0);
    EXPECT_TRUE(ui.pending().empty());
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_19"));
        db.execute("DROP TRIGGER refuse");
    }
    ui.answerMsgBox("全宅地を一括算定不可能にします。", forms::vbOK);
    ui.answerMsgBox("処理は終了しました。", forms::vbOK);
    p.SSActiveToolBars1.run("ID_一括算定不可能");
    for (const char* land : {"大-1", "大-2", "大-3"}) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_19"));
        auto rs = db.openRecordset("SELECT 算定方法 FROM 主テーブル WHERE 標準地番号 = ?", {std::string(land)});
        ASSERT_FALSE(rs.Eof()) << land;
        EXPECT_EQ(rs["算定方法"].value().toDouble(), 3) << land;
    }
    EXPECT_EQ(p.ImText1[0].text(), "大-1");
    EXPECT_TRUE(ui.pending().empty());
}

// A regional total of -100 % on page 3 and a first half-year of -100 % on page 6 put no infinite or
// undefined figure on the screen or into the databases.
TEST_F(LargeFactoryPages, MinusHundredPercentGivesNoInfiniteFigure) {
    core::fileSettings().Set01Options[62] = 1;
    addDevelopmentCase("造成", 7);
    auto& p3 = open<sheets::SO_19>("SO_19");
    p3.CSCmdBtn1[3].click();
    choose(p3.caseList()->List1, "造成");
    p3.vaSpread3.SetText(1, 1, "街路");
    p3.vaSpread3.SetText(5, 1, "-100");
    p3.KEISAN_SO_19_1();
    // A total of −100 % makes the factor 0: with slot 62 it counts as 1, [17] = [28]; with the other
    // setting there is no replacement cost and the page says why.
    EXPECT_EQ(p3.ImNumber1[26].value(), 0);
    EXPECT_EQ(p3.ImNumber1[17].value(), p3.ImNumber1[28].value());
    EXPECT_NE(p3.ImNumber1[17].value(), 0);
    EXPECT_NE(p3.MsgPanelYoin[4].caption(), std::string(sheets::CostRegionalFactorWarning));
    core::fileSettings().Set01Options[62] = 0;
    p3.KEISAN_SO_19_1();
    EXPECT_EQ(p3.ImNumber1[17].value(), 0);
    EXPECT_EQ(p3.ImNumber1[19].value(), 0);
    EXPECT_TRUE(p3.MsgPanelYoin[4].visible());
    EXPECT_EQ(p3.MsgPanelYoin[4].caption(), std::string(sheets::CostRegionalFactorWarning));
    p3.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(allFinite("SO_19"));

    {
        const std::string path = store::valuationFilePath("SO_OPT_03.MDB");
        SOU_SOUZO::CreateDocumentDatabase("SO_OPT_03", path).close();
        dao::Database db = dao::Database::open(path);
        db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('大-1', 1, 10, 102.0)");
    }
    auto& p6 = open<sheets::SO_22>("SO_22");
    enter(p6.ImNumber1[25], "-100");
    EXPECT_TRUE(std::isfinite(p6.ImNumber1[50].value()));
    EXPECT_EQ(p6.MsgPanel[2].caption().find("inf"), std::string::npos);
    EXPECT_EQ(p6.MsgPanel[2].caption().find("nan"), std::string::npos);
    p6.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(allFinite("SO_22"));
    EXPECT_TRUE(allFinite("SO_21"));
}

// A land never stored on page 5 shows the periods of the title page, not those of the land before.
TEST_F(LargeFactoryPages, ALandWithoutAStoredPageKeepsNoPeriodsOfThePreviousLand) {
    auto& p = open<sheets::SO_21>("SO_21");
    p.ImText1[18].setText("昭和");
    enter(p.ImNumber1[24], "60");
    p.SSActiveToolBars1.run("ID_次の宅地");
    EXPECT_EQ(p.ImText1[0].text(), "大-2");
    EXPECT_EQ(p.ImText1[18].text(), "");
    EXPECT_EQ(p.ImNumber1[24].value(), 0);
    p.SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(storedText("SO_21", "大-2", 18), "");
    EXPECT_EQ(storedText("SO_21", "大-1", 18), "昭和");
}

// Page 6 keeps the half-year rates in page 5's database: a second write that fails is said, the page
// stays open with the figures, and nothing is lost.
TEST_F(LargeFactoryPages, RatesThatCannotBeWrittenAreSaidAndKept) {
    auto& p = open<sheets::SO_22>("SO_22");
    enter(p.ImNumber1[25], "1.5");
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_21"));
        db.execute("CREATE TRIGGER refuse BEFORE INSERT ON 実数テーブル BEGIN SELECT RAISE(ABORT, 'locked'); END");
    }
    ui.answerMsgBox("ｴﾗｰ番号", forms::vbOK);
    p.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(p.isLoaded());   // the failure is said and the page stays with its figures
    EXPECT_EQ(p.ImNumber1[25].value(), 1.5);
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_21"));
        db.execute("DROP TRIGGER refuse");
    }
    p.SSActiveToolBars1.run("ID_戻る");
    EXPECT_FALSE(p.isLoaded());
    EXPECT_EQ(stored("SO_21", "大-1", 1, 25), 1.5);
    EXPECT_TRUE(ui.pending().empty());
}

// A master whose 管理名 is longer than the list's column is adopted whole, not as the master whose
// name the cut column happens to spell.
TEST_F(LargeFactoryPages, ALongMasterNameAdoptsThatMaster) {
    const std::string shortName = "工場用地直接法マスタ収益還元法工場用地直接";  // 20 full-width: 40 bytes
    const std::string longName = shortName + "法";                                // 42 bytes
    addDirectMaster(shortName, 1, "大-1");
    addDirectMaster(longName, 1, "大-1");
    auto& p = open<sheets::SO_18>("SO_18");
    p.CSCmdBtn2[0].click();
    ASSERT_TRUE(p.pickList()->isVisible());
    ASSERT_EQ(p.pickList()->List1.ListCount(), 2);
    p.pickList()->List1.choose(1);
    EXPECT_EQ(p.ImText1[1].text(), longName);
    EXPECT_EQ(p.ImNumber1[19].value(), 23750);
    p.SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(storedText("SO_18", "大-1", 1), longName);
}

// Pages 5 and 6 open together on a land: the rates page 6 stores are not put back by page 5's save.
TEST_F(LargeFactoryPages, RatesEditedOnPageSixSurvivePageFiveOpenBeside) {
    auto& p5 = open<sheets::SO_21>("SO_21");
    ASSERT_EQ(p5.ImText1[0].text(), "大-1");
    auto& p6 = open<sheets::SO_22>("SO_22");
    ASSERT_EQ(p6.ImText1[0].text(), "大-1");
    enter(p6.ImNumber1[25], "1.5");
    p6.SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(p5.ImNumber1[25].value(), 1.5);
    p5.SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(stored("SO_21", "大-1", 1, 25), 1.5);
    EXPECT_TRUE(ui.pending().empty());
}

// SO_18_G lists the old indirect income cases of large factory land (土地区分 1 or 3) with values 21 and
// 22 of their card; a double click hands the key over.
TEST_F(LargeFactoryPages, TheIncomeCaseListOfPageTwo) {
    case_store_testing::putOldIncomeCase(folder(), 4, "間接", 1, {{"土地区分", 1}, {"事例名", "工"}, {"事例番号", 12}},
                                         {{{"SO_S04_6", 21}, 1'200'000}, {{"SO_S04_6", 22}, 24'000}});
    case_store_testing::putOldIncomeCase(folder(), 4, "間接", 2, {{"土地区分", 2}, {"事例名", "借"}});
    // No name, number 0 and no card rows 21 and 22: every column empty.
    case_store_testing::putOldIncomeCase(folder(), 4, "間接", 3, {{"土地区分", 3}, {"事例番号", 0}});
    auto& lists = sheets::factoryIncomeLists();
    lists.IncomeListPickKind = 1;
    sheets::SO_18_G list;
    list.Load();
    list.Show(false);
    ASSERT_EQ(list.vaSpread1.MaxRows(), 2);
    EXPECT_EQ(list.vaSpread1.GetText(1, 0), "事例番号");
    EXPECT_EQ(list.vaSpread1.GetText(2, 0), "収益価格(円)");
    EXPECT_EQ(list.vaSpread1.GetText(1, 1), "工－12");
    EXPECT_EQ(list.vaSpread1.GetText(2, 1), "1,200,000");
    EXPECT_EQ(list.vaSpread1.GetText(3, 1), "24,000");
    for (int col = 1; col <= 3; ++col) EXPECT_EQ(list.vaSpread1.GetText(col, 2), "") << col;
    list.vaSpread1.dblClickCell(1, 1);
    EXPECT_EQ(lists.IncomeListPicked, 1);
    EXPECT_EQ(core::caseHandOver().IndirectCaseKey.name, "間接");
    EXPECT_EQ(core::caseHandOver().IndirectCaseKey.number, 1);
    lists = {};
}

// The old direct-method cases of either list keep the grid's own heading of column 1; the indirect
// cases head it 事例番号.
TEST_F(LargeFactoryPages, TheIncomeCaseListsHeadTheirColumnsByKind) {
    case_store_testing::putOldIncomeCase(folder(), 4, "間接", 1, {{"土地区分", 3}, {"事例名", "工"}, {"事例番号", 12}}, {});
    auto& lists = sheets::factoryIncomeLists();
    for (int kind : {0, 1}) {
        lists.IncomeListPickKind = kind;
        sheets::SO_18_G list;
        list.Load();
        list.Show(false);
        EXPECT_EQ(list.vaSpread1.GetText(1, 0), kind == 0 ? "標準地番号" : "事例番号") << kind;
        EXPECT_EQ(list.vaSpread1.GetText(2, 0), "収益価格(円)") << kind;
        list.Unload();
    }
    lists = {};
}

// Page 5's card button opens the large-factory published-price card on the slot's point, the page
// hidden until the card closes.
TEST_F(LargeFactoryPages, PageFiveOpensTheLargeFactoryCardOnTheSlotsPoint) {
    addPoint({"公", 3, 1, "○○", 50000, 1.5, 2.0});
    auto& p = open<sheets::SO_21>("SO_21");
    ui.onModal("SO_21_G", [](forms::Form& f) { static_cast<sheets::SO_21_G&>(f).vaSpread1.dblClickCell(1, 1); });
    p.CSCmdBtn2[0].click();
    p.cmdOpen[1].click();
    EXPECT_FALSE(p.isVisible());
    auto& card = cases::published::publishedCard(3);
    EXPECT_EQ(card.name(), "SO_K03_1");
    EXPECT_TRUE(card.isVisible());
    EXPECT_EQ(card.ImT1[0].text(), "公");
    EXPECT_EQ(card.ImN1[0].value(), 3);
    card.Unload();
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(p.ImText1[1].text(), "公");
    EXPECT_TRUE(ui.pending().empty());
}

// Page 1's card button opens the large-factory transaction card on the slot's case; closing it shows
// the page again, which copies the case afresh.
// 999,999,999 円/㎡ under a 事情補正 of 50 is a 推定価格 of 1,999,999,998, beyond the nine figures of
// its box (###,###,###): 推定価格 and 試算価格 stay empty, the page says so and stores them empty; a
// price the boxes hold (400,000,000 under 50) is worked out again.
TEST_F(LargeFactoryPages, PageOneSaysWhenAPriceIsBeyondItsBox) {
    auto& p = open<sheets::SO_17>("SO_17");
    p.ImNumber1[5].type("999,999,999");
    p.ImNumber1[6].type("50");
    p.ImNumber1[6].pressEnter();
    EXPECT_TRUE(p.ImNumber1[10].isNull());
    EXPECT_TRUE(p.ImNumber1[12].isNull());
    ASSERT_TRUE(p.MsgPanel[1].visible());
    EXPECT_EQ(p.MsgPanel[1].caption(), "※ａ事例は価格が大きすぎて計算できません。推定価格・試算価格は空欄のまま保存されます。");
    p.SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(stored("SO_17", "大-1", 1, 10), 0);
    EXPECT_EQ(stored("SO_17", "大-1", 1, 12), 0);
    auto& q = open<sheets::SO_17>("SO_17");
    EXPECT_TRUE(q.MsgPanel[1].visible());
    q.ImNumber1[5].type("400,000,000");
    q.ImNumber1[5].pressEnter();
    EXPECT_EQ(q.ImNumber1[10].value(), 800000000);
    EXPECT_EQ(q.ImNumber1[12].value(), 800000000);
    EXPECT_FALSE(q.MsgPanel[1].visible());
    q.SSActiveToolBars1.run("ID_戻る");
}

TEST_F(LargeFactoryPages, PageOneOpensTheLargeFactoryCaseCard) {
    addCase({"工", 1, 100000});
    auto& p = open<sheets::SO_17>("SO_17");
    ui.answerMsgBox("先に事例を代入してください。", forms::vbOK);
    p.cmdOpen[1].click();
    EXPECT_TRUE(p.isVisible());
    testsupport::adoptRows(ui, {1});
    p.CSCmdBtn2[5].click();
    // A file without the cards' calculation settings asks for them first.
    ui.onModal("SO_T01_OPT", [](forms::Form& f) { static_cast<SO_T01_OPT&>(f).Command1[1].click(); });
    p.cmdOpen[1].click();
    EXPECT_FALSE(p.isVisible());
    forms::Form& card = cases::transactionCard(2).cardForm();
    EXPECT_EQ(card.name(), "SO_T02_1");
    EXPECT_TRUE(card.isVisible());
    card.Unload();
    EXPECT_TRUE(p.isVisible());
    // The slot holds the case as the card left it in the master.
    EXPECT_EQ(p.ImText1[1].text(), "工");
    EXPECT_EQ(p.ImNumber1[1].value(), 1);
    dao::Database db = dao::Database::open(folder() + "/SO_T02.MDB");
    auto rs = db.openRecordset("SELECT 土地取引価格 FROM 主テーブル WHERE 管理名 = '工' AND 管理番号 = 1");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(p.ImNumber1[5].value(), KELMAR::NullToZero(rs["土地取引価格"].value()).toDouble());
    EXPECT_TRUE(ui.pending().empty());
}

// Page 2: choosing 算定不可能 over an adopted master asks first; the guidance above the reason follows.
TEST_F(LargeFactoryPages, PageTwoNotComputableAsksAndGuides) {
    addDirectMaster("直接", 1, "大-1");
    auto& p = open<sheets::SO_18>("SO_18");
    p.CSCmdBtn2[0].click();
    choose(p.pickList()->List1, "直接");
    ASSERT_EQ(p.ImNumber1[19].value(), 23750);
    ui.answerMsgBox("算定不可能に設定されましたので、直接法ﾃﾞｰﾀｸﾘｱします。", forms::vbCancel);
    p.SSOption1[2].click();
    EXPECT_TRUE(p.SSOption1[0].value());
    EXPECT_EQ(p.ImNumber1[19].value(), 23750);
    ui.answerMsgBox("算定不可能に設定されましたので、直接法ﾃﾞｰﾀｸﾘｱします。", forms::vbOK);
    p.SSOption1[2].click();
    EXPECT_EQ(p.ImText1[1].text(), "");
    EXPECT_EQ(p.ImNumber1[19].value(), 0);
    EXPECT_EQ(p.ImNumber1[24].value(), 0);
    EXPECT_FALSE(p.ImNumber1[4].locked());
    EXPECT_TRUE(p.MsgPanel[0].visible());
    EXPECT_EQ(p.MsgPanel[0].caption(), "↓算定方法が【算定不可能】で文章が未入力です。");
    p.ImText1[3].type("工場の賃貸事例がない。");
    EXPECT_FALSE(p.MsgPanel[0].visible());
    p.SSActiveToolBars1.run("ID_戻る");
    dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_18"));
    auto rs = db.openRecordset("SELECT 算定方法 FROM 主テーブル WHERE 標準地番号 = '大-1'");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["算定方法"].value().toDouble(), 3);
    EXPECT_TRUE(ui.pending().empty());
}

// Page 5 substitutes the differentials of the correction input into both points, whichever button
// opened it: points without graded differences lose their typed regional rows and stand at 100.
TEST_F(LargeFactoryPages, PageFiveTakesBothPointsFromTheCorrectionInput) {
    addPoint({"公", 1, 1, "○○", 50000, 1.5, 2.0});
    addPoint({"基", 1, 2, "○○", 48000, 1.0, 0});
    auto& p = open<sheets::SO_21>("SO_21");
    ui.onModal("SO_21_G", [](forms::Form& f) { static_cast<sheets::SO_21_G&>(f).vaSpread1.dblClickCell(1, 1); });
    p.CSCmdBtn2[0].click();
    ui.onModal("SO_21_G", [](forms::Form& f) { static_cast<sheets::SO_21_G&>(f).vaSpread1.dblClickCell(1, 1); });
    p.CSCmdBtn2[1].click();
    p.ImText1[13].setText("街路条件");
    enter(p.ImNumber1[19], "2.0");
    p.ImText1[31].setText("環境条件");
    enter(p.ImNumber1[44], "3.0");
    ASSERT_EQ(p.ImNumber1[7].value(), 102.0);
    ASSERT_EQ(p.ImNumber1[32].value(), 103.0);
    ui.onModal("SO_17_H", [this](forms::Form& f) {
        auto& h = static_cast<SO_03_H&>(f);
        EXPECT_EQ(h.vaSpread1.GetText(1, 6), "公");
        ui.answerMsgBox("地域格差を評価書へ代入しますか？", forms::vbYes);
        h.SSActiveToolBars1.run("ID_戻る");
    });
    p.CSCmdBtn2[4].click();
    EXPECT_EQ(p.ImText1[13].text(), "");
    EXPECT_EQ(p.ImNumber1[19].value(), 0);
    EXPECT_EQ(p.ImNumber1[7].value(), 100);
    EXPECT_EQ(p.ImText1[31].text(), "");
    EXPECT_EQ(p.ImNumber1[44].value(), 0);
    EXPECT_EQ(p.ImNumber1[32].value(), 100);
    EXPECT_TRUE(ui.pending().empty());
}

// Page 1's slots and averages with the page's own figures, under both settings of the comparable
// price ("上３桁表示" and "1円未満は四捨五入", Set01Options slot 13).
TEST_F(LargeFactoryPages, SalesComparisonCasesOfPageOne) {
    struct Row {
        const char* what;
        double price, situation, time, building, standard, regional;
        double estimated;
        bool hyphen;
        double regionalShown;
        double trialThree, trialYen;
    } rows[] = {
        // no building correction and an empty regional differential: ticked, 100, 105,000
        {"worked", 100000, 100, 105, 0, 100, 0, 105000, true, 100, 105000, 105000},
        // 100,000 x 100/81 = 123,456.79…
        {"regional 81", 100000, 100, 100, 100, 100, 81, 100000, false, 81, 123000, 123457},
        // under 1,000 both settings round to the yen: 800 x 100/81 = 987.65…
        {"under 1000", 800, 100, 100, 100, 100, 81, 800, false, 81, 988, 988},
    };
    auto& o = core::fileSettings().Set01Options;
    auto& p = open<sheets::SO_17>("SO_17");
    for (const Row& r : rows)
        for (bool yen : {false, true}) {
            o[13] = yen ? 1 : 0;
            for (auto [box, x] : {P{5, r.price}, {6, r.situation}, {7, r.time}, {8, r.building}, {9, r.standard},
                                  {11, r.regional}})
                p.ImNumber1[static_cast<int>(box)].setValue(x);
            p.KEISAN_SO_17_1();
            EXPECT_EQ(p.ImNumber1[10].value(), r.estimated) << r.what;
            EXPECT_EQ(p.SSCheck1[0].checked(), r.hyphen) << r.what;
            EXPECT_EQ(p.ImNumber1[11].value(), r.regionalShown) << r.what;
            EXPECT_EQ(p.ImNumber1[12].value(), yen ? r.trialYen : r.trialThree) << r.what << " yen " << yen;
        }
    o[13] = 0;

    // The "( － )" check follows the factor: unticked by hand it comes back while 建付減価 is 0.
    p.ImNumber1[8].setValue(0.0);
    p.KEISAN_SO_17_1();
    ASSERT_TRUE(p.SSCheck1[0].checked());
    p.SSCheck1[0].setValue(0);
    p.KEISAN_SO_17_1();
    EXPECT_TRUE(p.SSCheck1[0].checked());
    EXPECT_EQ(p.ImNumber1[8].value(), 0);
    p.ImNumber1[8].setValue(100.0);
    p.KEISAN_SO_17_1();
    EXPECT_FALSE(p.SSCheck1[0].checked());

    // 平均 leaves out a slot without a price; ﾁｪｯｸ平均 takes only ticked slots with a price.
    struct Avg {
        const char* what;
        std::array<double, 3> prices;        // slots a, b, c, every factor 100
        std::array<bool, 3> ticked;
        double average, checkAverage;
    } avgs[] = {
        {"a and c", {100000, 0, 90000}, {false, false, false}, 95000, 0},
        {"a ticked", {100000, 0, 90000}, {true, false, false}, 95000, 100000},
        {"b ticked without a price", {100000, 0, 90000}, {false, true, true}, 95000, 90000},
        {"none priced", {0, 0, 0}, {true, true, true}, 0, 0},
        {"half up", {100001, 100000, 0}, {true, true, false}, 100001, 100001},   // 100,000.5
    };
    o[13] = 1;
    for (const Avg& a : avgs) {
        for (int k = 0; k < 3; ++k) {
            const int b = 12 * (k + 1) - 7;
            p.ImNumber1[b].setValue(a.prices[k]);
            for (int f : {b + 1, b + 2, b + 3, b + 4, b + 6}) p.ImNumber1[f].setValue(100.0);
            p.Chk[k].setValue(a.ticked[k] ? 1 : 0);
        }
        p.KEISAN_SO_17_1();
        EXPECT_EQ(p.ImNumber1[61].value(), a.average) << a.what;
        EXPECT_EQ(p.ImNumber1[63].value(), a.checkAverage) << a.what;
    }
    o[13] = 0;
}

// Page 5's slot of the published point with the page's own figures: the totals by the file's rule
// and the standardised price (item kind 7 of the large-factory column, here to three figures).
TEST_F(LargeFactoryPages, PublishedPointCasesOfPageFive) {
    core::fileSettings().RoundingRules.Flags[7] = 1;
    struct Row {
        const char* what;
        int ruleSlot;   // Set01Options 0 和, 1 積整, 2 積小
        double price;
        std::array<double, 2> time;
        double regional;
        double times, standard, regionalTotal, result;
    } rows[] = {
        // 50,000 x 1.035 x 100/95 = 54,473.68… to three figures
        {"worked", 0, 50000, {1.5, 2.0}, -5.0, 103.5, 100, 95.0, 54500},
        // 100 x 1.015 x 1.02 = 103.53
        {"whole product", 1, 50000, {1.5, 2.0}, 0, 104, 100, 100, 52000},
        {"one-decimal product", 2, 50000, {1.5, 2.0}, 0, 103.5, 100, 100, 51800},
        // a row of −100 under a product: the total shows 0 and counts as the factor 1
        {"minus 100", 1, 50000, {-100, 0}, 0, 0, 100, 100, 50000},
        // no price: result 0 and the three totals 100 whatever the rows
        {"no price", 0, 0, {1.5, 2.0}, -5.0, 100, 100, 100, 0},
    };
    auto& o = core::fileSettings().Set01Options;
    for (const Row& r : rows) {
        for (int s : {0, 1, 2}) o[s] = s == r.ruleSlot ? 1 : 0;
        auto& p = open<sheets::SO_21>("SO_21");
        p.ImNumber1[4].setValue(r.price);
        p.ImNumber1[9].setValue(r.time[0]);
        p.ImNumber1[10].setValue(r.time[1]);
        p.ImNumber1[19].setValue(r.regional);
        p.KEISAN_SO_21_1();
        EXPECT_EQ(p.ImNumber1[5].value(), r.times) << r.what;
        EXPECT_EQ(p.ImNumber1[6].value(), r.standard) << r.what;
        EXPECT_EQ(p.ImNumber1[7].value(), r.regionalTotal) << r.what;
        EXPECT_EQ(p.ImNumber1[8].value(), r.result) << r.what;
        // A total typed by hand does not survive Enter in its box.
        if (r.price != 0) {
            enter(p.ImNumber1[5], "120");
            EXPECT_EQ(p.ImNumber1[5].value(), r.times) << r.what;
        }
        p.SSActiveToolBars1.run("ID_戻る");
    }
    for (int s : {0, 1, 2}) o[s] = 0;
}

// The half-year periods pages 5 and 6 derive from the title page's price date: page 5 gives both
// periods the era of 1 January of the year before, page 6 the eras of 1 January and 1 July of it.
TEST_F(LargeFactoryPages, HalfYearPeriodsFromThePriceDate) {
    struct Row {
        const char* era;
        double year;
        const char* firstEra;
        double firstYear;
        const char* pageFiveSecondEra;
        double pageFiveSecondYear;
        const char* pageSixSecondEra;
        double pageSixSecondYear;
    } rows[] = {
        // one year before 令和 2 is 1 January 2019 (平成 31); 1 July 2019 is 令和元年
        {"令和", 2, "平成", 31, "平成", 31, "令和", 1},
        // 令和 3: 1 January and 1 July 2020 are both 令和 2
        {"令和", 3, "令和", 2, "令和", 2, "令和", 2},
        // the first year of 平成: the year before lies in 昭和 (63)
        {"平成", 1, "昭和", 63, "昭和", 63, "昭和", 63},
    };
    for (const Row& r : rows) {
        setPriceTime(r.era, r.year);
        auto& p5 = open<sheets::SO_21>("SO_21");
        EXPECT_EQ(p5.ImText1[18].text(), r.firstEra) << r.era << r.year;
        EXPECT_EQ(p5.ImNumber1[24].value(), r.firstYear) << r.era << r.year;
        EXPECT_EQ(p5.ImText1[36].text(), r.pageFiveSecondEra) << r.era << r.year;
        EXPECT_EQ(p5.ImNumber1[49].value(), r.pageFiveSecondYear) << r.era << r.year;
        p5.SSActiveToolBars1.run("ID_戻る");
        auto& p6 = open<sheets::SO_22>("SO_22");
        EXPECT_EQ(p6.ImText1[18].text(), r.firstEra) << r.era << r.year;
        EXPECT_EQ(p6.ImNumber1[24].value(), r.firstYear) << r.era << r.year;
        EXPECT_EQ(p6.ImText1[36].text(), r.pageSixSecondEra) << r.era << r.year;
        EXPECT_EQ(p6.ImNumber1[49].value(), r.pageSixSecondYear) << r.era << r.year;
        p6.SSActiveToolBars1.run("ID_戻る");
    }
}

// Page 6's individual factors, value per ㎡ and total with the page's own figures.
TEST_F(LargeFactoryPages, AppraisedValueCasesOfPageSix) {
    putHead("SO_20", "大-1");
    struct Row {
        const char* what;
        std::array<std::pair<const char*, double>, 3> lines;
        double standard;
        int unitSlot;       // 24 上３桁, 25 千切捨, 87 千四捨
        double groupStreet, groupSite, rate, unit;
    } rows[] = {
        // 画地 +10 and −10 multiply: 1.1 x 0.9 = 0.99
        {"site lines multiply", {{{"画地", 10}, {"画地", -10}, {"", 0}}}, 100000, 24, 0, -1.0, 99.0, 99000},
        // 街路 +10 and −10 add up to 0 and leave the rate at 100
        {"street lines add", {{{"街路", 10}, {"街路", -10}, {"", 0}}}, 100000, 24, 0, 0, 100.0, 100000},
        // an empty or unknown category counts for nothing
        {"unknown category", {{{"交通", -5}, {"", 7}, {"", 0}}}, 100000, 24, 0, 0, 100.0, 100000},
        // 100,000 x 95.0 %
        {"three figures", {{{"その他", -5}, {"", 0}, {"", 0}}}, 100000, 24, 0, 0, 95.0, 95000},
        // 123,456.7: thousands cut and thousands half up
        {"thousands cut", {{{"", 0}, {"", 0}, {"", 0}}}, 123456.7, 25, 0, 0, 100.0, 123000},
        {"thousands half up, below", {{{"", 0}, {"", 0}, {"", 0}}}, 123456.7, 87, 0, 0, 100.0, 123000},
        {"thousands half up, at", {{{"", 0}, {"", 0}, {"", 0}}}, 123500, 87, 0, 0, 100.0, 124000},
    };
    auto& o = core::fileSettings().Set01Options;
    auto setStandard = [this](double x) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_20"));
        db.execute("DELETE FROM 実数テーブル WHERE 標準地番号 = '大-1' AND 頁番号 = 1 AND 値番号 = 1");
        db.close();
        putRow("SO_20", "実数テーブル", "大-1", 1, 1, x);
    };
    auto setArea = [](double x) {
        dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
        db.execute("UPDATE 実数テーブル SET 値 = ? WHERE 標準地番号 = '大-1' AND 頁番号 = 1 AND 値番号 = 1", {x});
    };
    for (const Row& r : rows) {
        setStandard(r.standard);
        for (int s : {24, 25, 26, 66, 87}) o[s] = s == r.unitSlot ? 1 : 0;
        auto& p = open<sheets::SO_22>("SO_22");
        for (int i = 0; i < 3; ++i) {
            p.ImText1[9 + i].setText(r.lines[i].first);
            p.ImNumber1[1 + i].setValue(r.lines[i].second);
        }
        p.KEISAN_SO_22_1();
        EXPECT_EQ(p.ImNumber1[10].value(), r.groupStreet) << r.what;
        EXPECT_EQ(p.ImNumber1[13].value(), r.groupSite) << r.what;
        EXPECT_EQ(p.ImNumber1[6].value(), r.rate) << r.what;
        EXPECT_EQ(p.ImNumber1[8].value(), r.unit) << r.what;
        p.SSActiveToolBars1.run("ID_戻る");
    }
    // No area: no total, whatever its rule, unless the total is typed by hand.
    setArea(0);
    setStandard(100000);
    for (int s : {24, 25, 26, 66, 87}) o[s] = s == 24 ? 1 : 0;
    for (int totalSlot : {21, 22, 69}) {
        for (int s : {21, 22, 23, 69}) o[s] = s == totalSlot ? 1 : 0;
        auto& p = open<sheets::SO_22>("SO_22");
        p.KEISAN_SO_22_1();
        EXPECT_EQ(p.ImNumber1[8].value(), 100000) << totalSlot;
        EXPECT_EQ(p.ImNumber1[7].value(), 0) << totalSlot;
        p.SSActiveToolBars1.run("ID_戻る");
    }
    // The value per ㎡ by hand stays, and the total follows it.
    for (int s : {21, 22, 23, 69}) o[s] = 0;
    for (int s : {24, 25, 26, 66, 87}) o[s] = s == 26 ? 1 : 0;
    setArea(50000);
    auto& p = open<sheets::SO_22>("SO_22");
    enter(p.ImNumber1[8], "97000");
    EXPECT_EQ(p.ImNumber1[8].value(), 97000);
    EXPECT_EQ(p.ImNumber1[7].value(), 4'850'000'000);
    p.SSActiveToolBars1.run("ID_戻る");
    for (int s : {24, 25, 26, 66, 87}) o[s] = 0;
}
