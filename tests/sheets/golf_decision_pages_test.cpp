// The golf-course report, pages 6, 7 and 8, as a user works them: the published-price cards of SO_K04
// adopted on page 6 and standardised, the individual factors and the appraised value on page 7, the
// half-year rates that both pages show and keep in page 6's database, everything there again when the
// pages are opened anew; the plan outline of page 8; the faults these pages must not have; the rule tables on worked figures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "cases/case_state.h"
#include "cases/published_cases.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "general_pages_fixture.h"
#include "half_year_steps.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "sheets/SO_07_G.h"
#include "sheets/SO_37.h"
#include "sheets/SO_38.h"
#include "sheets/SO_39.h"
#include "sheets/golf_sheets.h"
#include "store/creator.h"
#include "store/navigation.h"
#include "store/page_databases.h"

namespace fs = std::filesystem;
using sheet_testing::GeneralPagesFixture;

namespace {

struct GolfCard {
    std::string name;
    double number;
    double landClass;   // 1 公示地, 2 基準地
    double price;
    double time1 = 0, standard1 = 0, standard2 = 0;
};

class GolfDecisionPages : public GeneralPagesFixture {
protected:
    void SetUp() override {
        GeneralPagesFixture::SetUp();
        sheets::RegisterGolfSheets();
        addLand(1, "G-1", 5, 0);   // 宅地見込地
        addLand(2, "G-2", 6, 0);   // ゴルフ場
        putRow("SO_02", "実数テーブル", "G-1", 1, 1, 1000000.0);  // 地積
        setPriceTime("令和", 8);
    }

    static void enter(forms::NumberBox& box, const std::string& text) {
        box.focus();
        box.type(text);
        box.pressEnter();
    }

    // A golf published-price card of SO_K04.
    void addCard(const GolfCard& c) {
        const std::string path = store::valuationFilePath("SO_K04.MDB");
        if (!fs::exists(path)) Sou_jirei::CreateK04Database(path);
        dao::Database db = dao::Database::open(path);
        db.execute(
            "INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 事例番号２, 土地区分, 公示価格, 時点修正, 個別補正, "
            "時点内訳１, 時点補正１, 個別内訳１, 個別補正１, 個別内訳２, 個別補正２) VALUES (?,?,?,?,?,?,?,100,100,?,?,?,?,?,?)",
            {c.name, c.number, std::string("○○"), 5.0, 1.0, c.landClass, c.price, std::string("変動率"), c.time1,
             std::string("方位"), c.standard1, std::string("形状"), c.standard2});
        db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,?,?,?)",
                   {c.name, c.number, std::string("SO_K04_1"), 60.0, std::string("令和")});
        for (double control : {33.0, 34.0})
            db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,?,?,?)",
                       {c.name, c.number, std::string("SO_K04_1"), control, control == 33 ? 7.0 : 1.0});
    }

    void pickFirstCard() {
        ui.onModal("SO_37_G", [](forms::Form& f) { static_cast<sheets::SO_37_G&>(f).vaSpread1.dblClickCell(1, 1); });
    }

    // The tax-office price list: this year's and last year's price (thousands) and the annual change.
    void putPriceList(const std::string& land, double now, double before, double change) {
        const std::string path = store::valuationFilePath("SO_OPT_03.MDB");
        if (!fs::exists(path)) SOU_SOUZO::CreateDocumentDatabase("SO_OPT_03", path).close();
        dao::Database db = dao::Database::open(path);
        for (auto [value, figure] : std::map<double, double>{{8, now}, {9, before}, {10, change}})
            db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {land, value, figure});
    }

    template <class Page>
    Page& shown() {
        auto* page = dynamic_cast<Page*>(forms::activeForm());
        EXPECT_NE(page, nullptr);
        return *page;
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
        return rs.Eof() ? "<none>" : rs["値"].value().toText();
    }
    // A cell of the regional grading of the published-price rows in SO_34 (columns 19-24; SS番号 6 serves
    // 宅地見込地 and ゴルフ場 alike).
    void putGrading(const std::string& land, int column) {
        const std::string path = SOU_SOUZO::PageDatabasePath("SO_34");
        dao::Database db = fs::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreatePageDatabase("SO_34", path);
        db.execute("INSERT INTO SS実数テーブル (標準地番号, 頁番号, SS番号, 行番号, 列番号, 値) VALUES (?, 2, 6, 1, ?, 1)",
                   {land, double(column)});
    }
    long gradingCells(const std::string& land) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_34"));
        auto rs = db.openRecordset("SELECT COUNT(*) AS n FROM SS実数テーブル WHERE 標準地番号 = ?", {land});
        return static_cast<long>(rs["n"].value().toDouble());
    }
};

// --- the walk through pages 6 and 7 ------------------------------------------------------------------------

TEST_F(GolfDecisionPages, MenuThroughPagesSixAndSevenComputesSavesAndReopens) {
    addCard({"公", 1, 1, 50000, -1.5, 5});
    addCard({"基", 1, 2, 48000});
    putRow("SO_36", "実数テーブル", "G-1", 1, 1, 48900.0);   // 標準価格
    putPriceList("G-1", 51.5, 50.0, 103.0);
    core::fileSettings().Set01Options[24] = 1;                // the value per ㎡ to three figures

    for (const char* w : {"SO_33", "SO_37", "SO_38"}) EXPECT_TRUE(SOU_SOUZO::IsWindowBuilt(w)) << w;

    // Page 6 from the main menu: the periods of the year before the price date.
    auto& p6 = open<sheets::SO_37>("SO_37");
    ASSERT_TRUE(p6.isVisible());
    EXPECT_EQ(p6.ImText1[0].text(), "G-1");
    EXPECT_EQ(p6.ImText1[18].text(), "令和");
    EXPECT_EQ(p6.ImNumber1[24].value(), 7);
    EXPECT_EQ(p6.ImText1[36].text(), "令和");
    EXPECT_EQ(p6.ImNumber1[49].value(), 7);
    for (const char* id : {"ID_1.原価法", "ID_2.開発法から求める手法", "ID_5.標準価格の査定", "ID_7.鑑定評価額の決定"})
        EXPECT_TRUE(p6.SSActiveToolBars1.toolEnabled(id)) << id;
    EXPECT_TRUE(p6.SSActiveToolBars1.toolEnabled("ID_8.土地開発計画の概要"));

    // The 公示地 side: the card copied, the regional row typed: 50,000 x 0.985 / 1.05 / 0.90.
    pickFirstCard();
    p6.CSCmdBtn2[0].click();
    ASSERT_EQ(p6.ImText1[1].text(), "公");
    EXPECT_EQ(p6.ImNumber1[4].value(), 50000);
    EXPECT_EQ(p6.ImText1[3].text(), "変動率");
    EXPECT_EQ(p6.ImText1[37].text(), "令和");
    EXPECT_EQ(p6.ImNumber1[51].value(), 7);
    EXPECT_EQ(p6.ImNumber1[5].value(), 98.5);
    EXPECT_EQ(p6.ImNumber1[6].value(), 105);
    EXPECT_TRUE(p6.ImNumber1[4].locked());
    p6.ImText1[13].setText("街路条件");
    enter(p6.ImNumber1[19], "-10");
    EXPECT_EQ(p6.ImNumber1[7].value(), 90);
    EXPECT_EQ(p6.ImNumber1[8].value(), 52100);   // 52,116.40... to three figures
    // The 基準地 side: a card without rows stands at its price.
    pickFirstCard();
    p6.CSCmdBtn2[1].click();
    ASSERT_EQ(p6.ImText1[19].text(), "基");
    EXPECT_EQ(p6.ImNumber1[33].value(), 48000);
    enter(p6.ImNumber1[25], "1.2");
    p6.SSActiveToolBars1.run("ID_7.鑑定評価額の決定");

    // Page 7: the prices, page 6's rates, the price list and its candidate.
    auto& p7 = shown<sheets::SO_38>();
    EXPECT_EQ(p7.ImText1[0].text(), "G-1");
    EXPECT_EQ(p7.ImNumber2[3].value(), 48900);
    EXPECT_EQ(p7.ImNumber2[4].value(), 1000000);
    EXPECT_EQ(p7.ImNumber1[25].value(), 1.2);
    EXPECT_EQ(p7.ImNumber1[17].value(), 51500);
    EXPECT_EQ(p7.ImNumber1[18].value(), 50000);
    EXPECT_EQ(p7.ImNumber1[19].value(), 3.0);    // 103.0 as an index
    EXPECT_EQ(p7.MsgPanel[2].caption(), "(上期：1.2 下期：1.8)");
    EXPECT_TRUE(p7.MsgPanel[2].visible());
    EXPECT_EQ(p7.ImText1[18].text(), "令和");
    EXPECT_EQ(p7.ImNumber1[24].value(), 7);
    enter(p7.ImNumber1[25], "1.2");
    EXPECT_EQ(p7.ImNumber1[50].value(), 1.8);    // 103 / 101.2 x 100 - 100 = 1.78
    // 街路 +5, 画地 -10 and -5, その他 +2.5: 100 x 1.05 x 0.855 x 1.025 = 92.019...
    const std::pair<const char*, const char*> rows[] = {{"街路", "5"}, {"画地", "-10"}, {"画地", "-5"}, {"その他", "2.5"}};
    for (int k = 0; k < 4; ++k) {
        p7.ImText1[9 + k].setText(rows[k].first);
        enter(p7.ImNumber1[1 + k], rows[k].second);
    }
    EXPECT_EQ(p7.ImNumber1[10].value(), 5.0);
    EXPECT_EQ(p7.ImNumber1[13].value(), -14.5);
    EXPECT_EQ(p7.ImNumber1[15].value(), 2.5);
    EXPECT_EQ(p7.ImNumber1[6].value(), 92.0);
    EXPECT_EQ(p7.ImNumber1[16].value(), -8.0);
    EXPECT_EQ(p7.ImNumber1[8].value(), 45000);   // 44,988 to three figures
    EXPECT_EQ(p7.ImNumber1[7].value(), 45'000'000'000);
    p7.SSActiveToolBars1.run("ID_6.公示（標準）価格からの査定");

    // Page 6 shows what page 7 saved.
    auto& back = shown<sheets::SO_37>();
    EXPECT_EQ(back.ImNumber1[50].value(), 1.8);
    EXPECT_EQ(back.ImNumber1[8].value(), 52100);
    back.SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(stored("SO_37", "G-1", 1, 8), 52100);
    EXPECT_EQ(stored("SO_37", "G-1", 1, 33), 48000);
    EXPECT_EQ(stored("SO_37", "G-1", 1, 50), 1.8);
    EXPECT_EQ(stored("SO_38", "G-1", 1, 6), 92.0);
    EXPECT_EQ(stored("SO_38", "G-1", 1, 8), 45000);

    // Everything is there again when the pages are opened anew.
    ASSERT_TRUE(SOU_SOUZO::CloseAllWindows());
    auto& q7 = open<sheets::SO_38>("SO_38");
    EXPECT_EQ(q7.ImText1[12].text(), "その他");
    EXPECT_EQ(q7.ImNumber1[6].value(), 92.0);
    EXPECT_EQ(q7.ImNumber1[25].value(), 1.2);
    EXPECT_EQ(q7.ImNumber1[50].value(), 1.8);
    q7.SSActiveToolBars1.run("ID_6.公示（標準）価格からの査定");
    auto& q6 = shown<sheets::SO_37>();
    EXPECT_EQ(q6.ImText1[13].text(), "街路条件");
    EXPECT_EQ(q6.ImNumber1[7].value(), 90);
    EXPECT_EQ(q6.ImNumber1[8].value(), 52100);
    EXPECT_EQ(q6.ImText1[19].text(), "基");
    q6.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(ui.pending().empty());
}

// Page 8 from page 7's page menu: figures and descriptions typed, Enter along the figures, all twenty
// values saved with the land's first save and shown again; the area changes no other figure.
TEST_F(GolfDecisionPages, PageEightKeepsThePlanOutline) {
    auto& p7 = open<sheets::SO_38>("SO_38");
    p7.SSActiveToolBars1.run("ID_8.土地開発計画の概要");
    auto& p = shown<sheets::SO_39>();
    ASSERT_EQ(p.ImText1[0].text(), "G-1");
    for (int i = 1; i <= 15; ++i) EXPECT_EQ(p.ImNumber1[i].value(), 0) << i;
    enter(p.ImNumber1[1], "250000");
    EXPECT_TRUE(p.ImNumber1[2].hasFocus());
    for (int i = 2; i <= 15; ++i) EXPECT_EQ(p.ImNumber1[i].value(), 0) << i;
    enter(p.ImNumber1[7], "120");
    enter(p.ImNumber1[12], "68.5");
    EXPECT_TRUE(p.ImNumber1[13].hasFocus());
    enter(p.ImNumber1[13], "1.5");
    EXPECT_TRUE(p.ImNumber1[13].hasFocus());   // the end of the figures
    enter(p.ImNumber1[14], "350");
    EXPECT_TRUE(p.ImNumber1[15].hasFocus());
    enter(p.ImNumber1[15], "420");
    EXPECT_TRUE(p.ImText1[1].hasFocus());  // on to the outline's texts
    p.cmdPage[1].click();
    p.ImText1[2].setText("幅員６ｍの区画道路を整備する。");
    p.ImText1[5].setText("調整池を設ける。");
    p.SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(countRows("SO_39", "実数テーブル", "G-1"), 15);
    EXPECT_EQ(countRows("SO_39", "メモテーブル", "G-1"), 5);
    EXPECT_EQ(stored("SO_39", "G-1", 1, 1), 250000);
    EXPECT_EQ(stored("SO_39", "G-1", 1, 13), 1.5);

    auto& q = open<sheets::SO_39>("SO_39");
    EXPECT_EQ(q.ImNumber1[7].value(), 120);
    EXPECT_EQ(q.ImNumber1[12].value(), 68.5);
    EXPECT_EQ(q.ImNumber1[15].value(), 420);
    EXPECT_EQ(q.ImText1[2].text(), "幅員６ｍの区画道路を整備する。");
    EXPECT_EQ(q.ImText1[5].text(), "調整池を設ける。");
    q.SSActiveToolBars1.run("ID_次の宅地");
    EXPECT_EQ(q.ImText1[0].text(), "G-2");
    EXPECT_EQ(q.ImNumber1[7].value(), 0);
    EXPECT_EQ(q.ImText1[2].text(), "");
    q.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(ui.pending().empty());
}

// --- the rule tables on worked figures ----------------------------------------------------------------------

// Rows +2 and +3, and rows +1.5 and -0.8, under each of the three rules of the standardisation total.
TEST_F(GolfDecisionPages, StandardisationTotalsFollowTheRuleOfTheFile) {
    struct Case {
        int slot;
        const char* rule;
        double a, b, total;
    };
    for (const Case& c : {Case{3, "和", 2, 3, 105}, Case{4, "積整", 2, 3, 105}, Case{5, "積小", 2, 3, 105.1},
                          Case{3, "和", 1.5, -0.8, 100.7}, Case{4, "積整", 1.5, -0.8, 101},
                          Case{5, "積小", 1.5, -0.8, 100.7}}) {
        auto& o = core::fileSettings().Set01Options;
        for (int s : {3, 4, 5}) o[s] = s == c.slot ? 1 : 0;
        auto& p = open<sheets::SO_37>("SO_37");
        EXPECT_EQ(p.Label2[1].caption(), c.rule);
        enter(p.ImNumber1[4], "10000");
        enter(p.ImNumber1[14], std::to_string(c.a));
        enter(p.ImNumber1[15], std::to_string(c.b));
        EXPECT_DOUBLE_EQ(p.ImNumber1[6].value(), c.total) << c.rule << " " << c.a << " " << c.b;
        p.SSActiveToolBars1.run("ID_戻る");
    }
}

// Standard price 48,900 and 個性率 92.0 (44,988): the value per ㎡ by each rule of the file; the
// breakdown rule shown beside the factors changes nothing.
TEST_F(GolfDecisionPages, ValuePerSquareMetreFollowsTheRuleOfTheFile) {
    putRow("SO_36", "実数テーブル", "G-1", 1, 1, 48900.0);
    struct Case {
        int unitSlot, breakdownSlot;
        double unit;
    };
    for (const Case& c : {Case{24, 9, 45000}, Case{25, 10, 44000}, Case{87, 11, 45000}}) {
        auto& o = core::fileSettings().Set01Options;
        for (int s : {24, 25, 26, 66, 87, 9, 10, 11}) o[s] = s == c.unitSlot || s == c.breakdownSlot ? 1 : 0;
        auto& p = open<sheets::SO_38>("SO_38");
        p.ImText1[9].setText("その他");
        enter(p.ImNumber1[1], "-8");
        EXPECT_EQ(p.ImNumber1[6].value(), 92.0) << p.Label2[0].caption();
        EXPECT_EQ(p.ImNumber1[8].value(), c.unit) << p.Label2[2].caption();
        p.SSActiveToolBars1.run("ID_戻る");
    }
}

// --- faults these pages must not have -------------------------------------------------------------------------

// A land without a stored page shows no card date, price or period of the land shown before, and
// saves none of them under its own number.
TEST_F(GolfDecisionPages, AnotherLandWithoutAPageCarriesNothingOver) {
    addCard({"公", 1, 1, 50000, -1.5, 5});
    auto& p = open<sheets::SO_37>("SO_37");
    pickFirstCard();
    p.CSCmdBtn2[0].click();
    ASSERT_EQ(p.ImNumber1[51].value(), 7);
    enter(p.ImNumber1[25], "0.8");
    p.SSActiveToolBars1.run("ID_次の宅地");
    ASSERT_EQ(p.ImText1[0].text(), "G-2");
    EXPECT_EQ(p.ImText1[1].text(), "");
    EXPECT_EQ(p.ImText1[37].text(), "");
    EXPECT_EQ(p.ImNumber1[51].value(), 0);
    EXPECT_EQ(p.ImNumber1[4].value(), 0);
    EXPECT_EQ(p.ImNumber1[25].value(), 0);
    EXPECT_EQ(p.ImNumber1[24].value(), 7);   // the periods come from the title page
    EXPECT_EQ(p.ImNumber1[5].value(), 100);
    p.SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(stored("SO_37", "G-2", 1, 51), 0);
    EXPECT_EQ(stored("SO_37", "G-2", 1, 25), 0);
    EXPECT_EQ(storedText("SO_37", "G-2", 37), "");
    EXPECT_EQ(stored("SO_37", "G-1", 1, 51), 7);
    EXPECT_EQ(stored("SO_37", "G-1", 1, 25), 0.8);
}

// Another card replaces the side and drops that side's grading only; a card gone since the list was
// read leaves the side and its grading as they were, and says so.
TEST_F(GolfDecisionPages, AdoptingAnotherCardDropsItsSidesGradingOnlyWhenTheCardIsThere) {
    addCard({"公", 1, 1, 50000});
    addCard({"公", 2, 1, 60000});
    auto& p = open<sheets::SO_37>("SO_37");
    pickFirstCard();
    p.CSCmdBtn2[0].click();
    ASSERT_EQ(p.ImNumber1[1].value(), 1);
    p.SSActiveToolBars1.run("ID_次の宅地");
    p.SSActiveToolBars1.run("ID_前の宅地");
    ASSERT_EQ(p.ImText1[0].text(), "G-1");
    for (int column : {19, 20, 22}) putGrading("G-1", column);

    // The second card, deleted while the list is open.
    ui.onModal("SO_37_G", [this](forms::Form& f) {
        dao::Database db = dao::Database::open(store::valuationFilePath("SO_K04.MDB"));
        db.execute("DELETE FROM 主テーブル WHERE 管理番号 = 2");
        static_cast<sheets::SO_37_G&>(f).vaSpread1.dblClickCell(1, 2);
    });
    ui.answerMsgBox("選択した公示地・基準地のデータが見つかりません。", forms::vbOK);
    p.CSCmdBtn2[0].click();
    EXPECT_EQ(p.ImNumber1[1].value(), 1);
    EXPECT_EQ(p.ImNumber1[4].value(), 50000);
    EXPECT_EQ(gradingCells("G-1"), 3);

    addCard({"公", 3, 1, 70000});
    ui.onModal("SO_37_G", [](forms::Form& f) { static_cast<sheets::SO_37_G&>(f).vaSpread1.dblClickCell(1, 2); });
    p.CSCmdBtn2[0].click();
    EXPECT_EQ(p.ImNumber1[1].value(), 3);
    EXPECT_EQ(p.ImNumber1[4].value(), 70000);
    EXPECT_EQ(gradingCells("G-1"), 1);   // the 基準地 side's column stays
    p.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(ui.pending().empty());
}

// Page 7 keeps the rates in page 6's database: a write there that fails is said, the page stays with
// its figures, and nothing is lost.
TEST_F(GolfDecisionPages, RatesThatCannotBeWrittenAreSaidAndKept) {
    auto& p = open<sheets::SO_38>("SO_38");
    enter(p.ImNumber1[25], "1.5");
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_37"));
        db.execute("CREATE TRIGGER refuse BEFORE INSERT ON 実数テーブル BEGIN SELECT RAISE(ABORT, 'locked'); END");
    }
    ui.answerMsgBox("ｴﾗｰ番号", forms::vbOK);
    p.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(p.isLoaded());
    EXPECT_EQ(p.ImNumber1[25].value(), 1.5);
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_37"));
        db.execute("DROP TRIGGER refuse");
    }
    p.SSActiveToolBars1.run("ID_戻る");
    EXPECT_FALSE(p.isLoaded());
    EXPECT_EQ(stored("SO_37", "G-1", 1, 25), 1.5);
    EXPECT_TRUE(ui.pending().empty());
}

// Pages 6 and 7 open together on one land: the rates either stores are shown by the other, so its
// next save does not put its older rates back.
TEST_F(GolfDecisionPages, PagesSixAndSevenOpenTogetherKeepEachOthersRates) {
    auto& p6 = open<sheets::SO_37>("SO_37");
    auto& p7 = open<sheets::SO_38>("SO_38");
    ASSERT_TRUE(p6.isLoaded());
    ASSERT_EQ(p6.ImText1[0].text(), p7.ImText1[0].text());
    enter(p7.ImNumber1[25], "2.5");
    ASSERT_TRUE(p7.SaveShownLand());
    EXPECT_EQ(p6.ImNumber1[25].value(), 2.5);
    enter(p6.ImNumber1[50], "0.5");
    ASSERT_TRUE(p6.SaveShownLand());
    EXPECT_EQ(p7.ImNumber1[50].value(), 0.5);
    ASSERT_TRUE(p7.SaveShownLand());
    EXPECT_EQ(stored("SO_37", "G-1", 1, 25), 2.5);
    EXPECT_EQ(stored("SO_37", "G-1", 1, 50), 0.5);
}

// The candidate with a first half of -100 (a fall to nothing) and the price list's index by its setting.
TEST_F(GolfDecisionPages, CandidateRatesStayFiniteAndTheIndexFollowsItsSetting) {
    putPriceList("G-1", 51.5, 50.0, 102.5);
    auto& p = open<sheets::SO_38>("SO_38");
    EXPECT_EQ(p.ImNumber1[19].value(), 2.5);
    enter(p.ImNumber1[25], "-100");
    EXPECT_TRUE(std::isfinite(p.ImNumber1[50].value()));
    EXPECT_EQ(p.ImNumber1[50].value(), 0);
    EXPECT_EQ(p.MsgPanel[2].caption(), "(上期：-100.0 下期：0.0)");
    p.SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(stored("SO_37", "G-1", 1, 50), 0);

    QvGlobal::WriteIni("SO_OPT_03", "Option3", store::valuationFilePath("Kelmar.ini"), "1");
    auto& q = open<sheets::SO_38>("SO_38");
    EXPECT_EQ(q.ImNumber1[19].value(), 102.5);
    q.SSActiveToolBars1.run("ID_戻る");
}


// --- the pages' own cases ---------------------------------------------------------------------------------

// Page 7's breakdown: no rows, an unknown category, no area.
TEST_F(GolfDecisionPages, AppraisedValueCasesOfPageSeven) {
    putRow("SO_36", "実数テーブル", "G-1", 1, 1, 48900.0);
    core::fileSettings().Set01Options[24] = 1;   // the value per ㎡ to three figures
    struct Row {
        const char* what;
        const char* category;
        const char* rate;
        double rateShown, sum, unit;
    } rows[] = {
        {"no rows", "", "0", 100.0, 0.0, 48900},
        {"交通 is no category", "交通", "-5", 100.0, 0.0, 48900},
        {"交通接近", "交通接近", "-5", 95.0, -5.0, 46500},   // 46,455 to three figures
    };
    auto& p = open<sheets::SO_38>("SO_38");
    for (const Row& r : rows) {
        p.ImText1[9].setText(r.category);
        enter(p.ImNumber1[1], r.rate);
        EXPECT_EQ(p.ImNumber1[6].value(), r.rateShown) << r.what;
        EXPECT_EQ(p.ImNumber1[16].value(), r.sum) << r.what;
        EXPECT_EQ(p.ImNumber1[8].value(), r.unit) << r.what;
        EXPECT_EQ(p.ImNumber1[7].value(), r.unit * 1'000'000) << r.what;
    }
    p.SSActiveToolBars1.run("ID_戻る");
    // No area: no appraised value, whatever the rule of the total.
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
        db.execute("UPDATE 実数テーブル SET 値 = 0 WHERE 標準地番号 = 'G-1' AND 頁番号 = 1 AND 値番号 = 1");
    }
    auto& o = core::fileSettings().Set01Options;
    for (int totalSlot : {21, 22, 69}) {
        for (int s : {21, 22, 23, 69}) o[s] = s == totalSlot ? 1 : 0;
        auto& q = open<sheets::SO_38>("SO_38");
        q.KEISAN_SO_38_1();
        EXPECT_EQ(q.ImNumber1[7].value(), 0) << totalSlot;
        q.SSActiveToolBars1.run("ID_戻る");
    }
    for (int s : {21, 22, 23, 69, 24}) o[s] = 0;
}

// Page 7's candidates of the half-year rates, and the page without a price list.
TEST_F(GolfDecisionPages, HalfYearCasesOfPageSeven) {
    struct Row {
        const char* what;
        double change;       // the price list's value 10 (an index to 100)
        const char* first;
        double second;       // what Enter in the first half leaves in the second
        const char* panel;
    } rows[] = {
        {"annual 2.0, first 1.0", 102.0, "1.0", 1.0, "(上期：1.0 下期：1.0)"},   // 102 / 101 x 100 - 100 = 0.99
        {"annual 3.0, first 1.2", 103.0, "1.2", 1.8, "(上期：1.2 下期：1.8)"},
        {"annual 2.0, both empty", 102.0, "0", 2.0, "(上期：0.0 下期：2.0)"},
    };
    for (const Row& r : rows) {
        fs::remove(store::valuationFilePath("SO_OPT_03.MDB"));
        fs::remove(SOU_SOUZO::PageDatabasePath("SO_37"));
        putPriceList("G-1", 51.5, 50.0, r.change);
        auto& p = open<sheets::SO_38>("SO_38");
        enter(p.ImNumber1[25], r.first);
        EXPECT_EQ(p.ImNumber1[50].value(), r.second) << r.what;
        EXPECT_EQ(p.MsgPanel[2].caption(), r.panel) << r.what;
        p.SSActiveToolBars1.run("ID_戻る");
    }
    // Page 7 saved for a land page 6 never saw: page 6's row with its six values.
    EXPECT_EQ(countRows("SO_37", "主テーブル", "G-1"), 1);
    EXPECT_EQ(stored("SO_37", "G-1", 1, 25), 0);
    EXPECT_EQ(stored("SO_37", "G-1", 1, 50), 2.0);
    EXPECT_EQ(stored("SO_37", "G-1", 1, 24), 7);
    EXPECT_EQ(stored("SO_37", "G-1", 1, 49), 7);
    EXPECT_EQ(storedText("SO_37", "G-1", 18), "令和");
    EXPECT_EQ(storedText("SO_37", "G-1", 36), "令和");
    // No price list: prices and annual change 0, the candidate panel hidden.
    fs::remove(store::valuationFilePath("SO_OPT_03.MDB"));
    auto& q = open<sheets::SO_38>("SO_38");
    for (int i : {17, 18, 19}) EXPECT_EQ(q.ImNumber1[i].value(), 0) << i;
    EXPECT_FALSE(q.MsgPanel[2].visible());
    q.SSActiveToolBars1.run("ID_戻る");
}

// The second half-year follows what is typed into the first.
TEST_F(GolfDecisionPages, TheSecondHalfYearFollowsTheFirst) {
    auto& p = open<sheets::SO_37>("SO_37");
    testsupport::walkHalfYearSteps(p, "SO_37");
    p.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(ui.pending().empty());
}

// The pick list hands over 0 for a 管理番号 cell that reads as no number.
TEST_F(GolfDecisionPages, APickedNumberThatIsNoNumberIsZero) {
    addCard({"公", 4, 1, 50000});
    auto& p = open<sheets::SO_37>("SO_37");
    ui.onModal("SO_37_G", [](forms::Form& f) {
        auto& list = static_cast<sheets::SO_37_G&>(f);
        list.vaSpread1.SetText(6, 1, "abc");
        list.vaSpread1.dblClickCell(1, 1);
    });
    ui.answerMsgBox("選択した公示地・基準地のデータが見つかりません。", forms::vbOK);   // no card (公, 0)
    p.CSCmdBtn2[0].click();
    EXPECT_EQ(cases::caseState().CurrentCaseK04.name, "公");
    EXPECT_EQ(cases::caseState().CurrentCaseK04.number, 0);
    p.SSActiveToolBars1.run("ID_戻る");
}

}  // namespace
