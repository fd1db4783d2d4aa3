// The golf-course report, pages 1, 3, 4 and 5, as a user works them: from the main menu through the
// page tools, raw-land cases and the construction cost on page 1, a case on page 3, the income on
// page 4 and the trial prices met on page 5 with the route price and the two web pages; everything
// there again when the pages are opened anew; the slot commands of page 3 over slots and breakdown
// columns; the faults these pages must not have; and the arithmetic on worked figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "calc/correction/SO_03_H.h"
#include "cases/transaction_databases.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "general_pages_fixture.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "sheets/SO_32.h"
#include "sheets/SO_34.h"
#include "sheets/SO_35.h"
#include "sheets/SO_36.h"
#include "sheets/appraised_value_arithmetic.h"
#include "sheets/golf_arithmetic.h"
#include "sheets/standardisation_arithmetic.h"
#include "sheets/golf_sheets.h"
#include "sheets/survey/survey_sheets.h"
#include "store/navigation.h"
#include "support/select_script.h"
#include "support/store_dump.h"

namespace fs = std::filesystem;
using sheet_testing::GeneralPagesFixture;

namespace {

struct GolfCase {
    std::string name;
    double number;
    double landClass;
    double price;
    double situation = 100, time = 100, building = 100, standard = 100;
};

class GolfPages : public GeneralPagesFixture {
protected:
    void SetUp() override {
        GeneralPagesFixture::SetUp();
        sheets::RegisterGolfSheets();
        addLand(1, "G-1", 5, 0);   // 宅地見込地
        addLand(2, "G-2", 6, 0);   // ゴルフ場
        addLand(3, "住-1", 1, 1);  // a general land: never on these pages
        putRow("SO_02", "実数テーブル", "G-1", 1, 1, 1000000.0);  // 地積
    }

    static void enter(forms::NumberBox& box, const std::string& text) {
        box.focus();
        box.type(text);
        box.pressEnter();
    }

    void addCase(const GolfCase& c) {
        const std::string path = folder() + "/SO_T03.MDB";
        if (!fs::exists(path)) Sou_jirei::CreateT03Database(path);
        dao::Database db = dao::Database::open(path);
        db.execute(
            "INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 所在, 取引年号, 取引年, 取引月, 土地規模, 土地取引価格, "
            "土地事情補正, 土地時点修正, 土地建付減価, 土地建付ハイホン, 土地標準化補正) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,0,?)",
            {c.name, c.number, c.landClass, std::string("○○町字山林"), std::string("令和"), 6.0, 4.0, 250000.0, c.price,
             c.situation, c.time, c.building, c.standard});
        db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,?,?,?)",
                   {c.name, c.number, std::string("SO_T03_1"), 63.0, std::string("山林") + c.name});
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
    bool allFinite(const std::string& page) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(page));
        for (auto rs = db.openRecordset("SELECT 値 FROM 実数テーブル"); !rs.Eof(); rs.MoveNext()) {
            const dao::Variant v = rs["値"].value();
            if (!v.isNull() && !std::isfinite(v.toDouble())) return false;
        }
        return true;
    }
    // A cell of the regional breakdown of SO_34 (column 3g+1 text, 3g+2 and 3g+3 numbers).
    void putBreakdown(const std::string& land, int kind, int column, double value) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_34"));
        const bool text = column % 3 == 1;
        db.execute(std::string("INSERT INTO ") + (text ? "SS文字テーブル" : "SS実数テーブル") +
                       " (標準地番号, 頁番号, SS番号, 行番号, 列番号, 値) VALUES (?, 2, ?, 1, ?, ?)",
                   {land, double(kind), double(column),
                    text ? dao::Variant(std::to_string(static_cast<int>(value))) : dao::Variant(value)});
    }
    // The breakdown columns of a land as (column -> value) over both tables.
    std::map<int, double> breakdown(const std::string& land) {
        std::map<int, double> cells;
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_34"));
        for (const char* table : {"SS実数テーブル", "SS文字テーブル"})
            for (auto rs = db.openRecordset(std::string("SELECT 列番号, 値 FROM ") + table + " WHERE 標準地番号 = ?",
                                            {land});
                 !rs.Eof(); rs.MoveNext())
                cells[static_cast<int>(rs["列番号"].value().toDouble())] = std::atof(rs["値"].value().toText().c_str());
        return cells;
    }
};

// --- the walk through the pages ----------------------------------------------------------------------

TEST_F(GolfPages, MenuThroughPagesOneThreeFourFiveComputesSavesAndReopens) {
    sheet_testing::StandInBrowser browser(dir);
    KELMAR::WriteKelmarIni("Web", "Server", "https://maps.example.jp");
    auto& o = core::fileSettings().Set01Options;
    addCase({"G", 1, 1, 1000000, 100, 102, 100, 95});
    addCase({"G", 2, 4, 10288, 100, 120});
    addCase({"G", 3, 1, 1100001});
    putRow("SO_H5", "実数テーブル", "G-1", 1, 20, 35.6812345);
    putRow("SO_H5", "実数テーブル", "G-1", 1, 21, 139.7671234);

    for (const char* w : {"SO_32", "SO_33", "SO_34", "SO_35", "SO_36"}) EXPECT_TRUE(SOU_SOUZO::IsWindowBuilt(w)) << w;

    // Page 1 from the main menu: the first land of the series, cases a and c adopted.
    auto& p1 = open<sheets::SO_32>("SO_32");
    ASSERT_TRUE(p1.isVisible());
    EXPECT_EQ(p1.Spd.MaxRows(), 2);
    EXPECT_EQ(p1.ImText1[0].text(), "G-1");
    EXPECT_EQ(p1.ImNumber2[1].value(), 1000000);  // the registry's area
    EXPECT_FALSE(p1.SSActiveToolBars1.toolEnabled("ID_1.原価法"));
    for (const char* id : {"ID_2.開発法から求める手法", "ID_3.取引事例比較法", "ID_4.収益還元法", "ID_5.標準価格の査定", "ID_一括不適用"})
        EXPECT_TRUE(p1.SSActiveToolBars1.toolEnabled(id)) << id;
    testsupport::adoptRows(ui, {1, 0, 3});
    p1.CSCmdBtn2[5].click();
    ASSERT_EQ(p1.ImText1[1].text(), "G");
    EXPECT_EQ(p1.ImText1[14].text(), "山林G");
    EXPECT_TRUE(p1.ImNumber1[5].locked());
    enter(p1.ImNumber1[9], "110");
    EXPECT_NEAR(p1.ImNumber1[79].value(), 1073684.2105, 1e-3);
    EXPECT_EQ(p1.ImNumber1[10].value(), 976000);   // three significant figures
    o[13] = 1;
    enter(p1.ImNumber1[9], "110");
    EXPECT_EQ(p1.ImNumber1[10].value(), 976077);   // to the yen
    // A typed figure: the 地域格差 it implies goes into the slot (to one decimal), which gives
    // 1,073,684.7 x 100/119.3 = 899,987.
    // The 地域格差 typed before is named as the one replaced.
    ui.answerMsgBox("地域格差に入力された 110.0 を、入力された 900,000 から求めた 119.3 に置き換えました。", forms::vbOK);
    enter(p1.ImNumber1[10], "900000");
    EXPECT_EQ(p1.Label2[0].caption(), "地域格差＝119.3");
    EXPECT_EQ(p1.ImNumber1[9].value(), 119.3);
    EXPECT_EQ(p1.ImNumber1[10].value(), 899987);
    EXPECT_EQ(p1.ImNumber1[30].value(), 1100001);
    EXPECT_EQ(p1.ImNumber1[31].value(), 999994);  // (899,987 + 1,100,001) / 2
    p1.SSOption1[0].click();
    enter(p1.ImNumber1[32], "5000");
    enter(p1.ImNumber1[33], "600");
    enter(p1.ImNumber1[90], "400");
    enter(p1.ImNumber1[37], "500");
    EXPECT_EQ(p1.ImNumber1[36].value(), 1000);
    EXPECT_EQ(p1.ImNumber1[41].value(), 6500);
    EXPECT_EQ(p1.ImNumber1[43].value(), 6500);
    EXPECT_EQ(p1.ImNumber1[93].value(), 6500);
    EXPECT_EQ(p1.ImNumber1[92].value(), 6'500'000'000);
    o[13] = 0;
    p1.SSActiveToolBars1.run("ID_3.取引事例比較法");

    // Page 3: case G-2 (土地区分 4) into slot a.
    auto& p3 = shown<sheets::SO_34>();
    EXPECT_EQ(p3.ImText1[0].text(), "G-1");
    EXPECT_TRUE(p3.SSActiveToolBars1.hasTool("ID_G-2-2印刷"));
    testsupport::adoptRows(ui, {2});
    p3.CSCmdBtn2[5].click();
    ASSERT_EQ(p3.ImNumber1[1].value(), 2);
    EXPECT_NEAR(p3.ImNumber1[36].value(), 12345.6, 1e-6);
    EXPECT_EQ(p3.ImNumber1[11].value(), 12300);
    o[13] = 1;
    enter(p3.ImNumber1[10], "100");
    EXPECT_EQ(p3.ImNumber1[11].value(), 12346);
    EXPECT_EQ(p3.ImNumber1[34].value(), 12346);
    o[13] = 0;
    enter(p3.ImNumber1[10], "100");
    enter(p3.ImNumber1[35], "12300");
    p3.SSActiveToolBars1.run("ID_4.収益還元法");

    // Page 4: the worked income.
    auto& p4 = shown<sheets::SO_35>();
    EXPECT_EQ(p4.ImNumber2[0].value(), 1000000);
    p4.SSOption1[0].click();
    enter(p4.ImNumber1[1], "500000000");
    enter(p4.ImNumber1[2], "20000000");
    enter(p4.ImNumber1[3], "380000000");
    enter(p4.ImNumber1[5], "60000000");
    enter(p4.ImNumber1[8], "8");
    EXPECT_EQ(p4.ImNumber1[4].value(), 140'000'000);
    EXPECT_EQ(p4.ImNumber1[6].value(), 80'000'000);
    EXPECT_EQ(p4.ImNumber1[7].value(), 80);
    EXPECT_EQ(p4.ImNumber1[10].value(), 1'000'000'000);
    EXPECT_EQ(p4.ImNumber1[9].value(), 1000);
    p4.SSActiveToolBars1.run("ID_5.標準価格の査定");

    // Page 5: the three trial prices, the route price and the two web pages.
    auto& p5 = shown<sheets::SO_36>();
    EXPECT_EQ(p5.ImNumber2[0].value(), 6500);    // 積算価格 of ①直接法
    EXPECT_EQ(p5.ImNumber2[1].value(), 12300);   // 比準価格
    EXPECT_EQ(p5.ImNumber2[2].value(), 1000);    // 収益価格
    enter(p5.ImNumber1[2], "700");
    EXPECT_EQ(p5.ImNumber1[3].value(), 875);
    enter(p5.ImNumber1[2], "123456");
    enter(p5.ImNumber1[1], "150000");
    EXPECT_EQ(p5.ImNumber1[3].value(), 154000);
    EXPECT_EQ(p5.ImNumber1[4].value(), 97.4);
    p5.SSCommand3.click();
    p5.sscRosankaMap.click();
    auto opened = browser.opened(2);
    ASSERT_EQ(opened.size(), 2u);
    std::sort(opened.begin(), opened.end());
    EXPECT_NE(opened[0].find("?lon=139.7671234&lat=35.6812345&wpflg=1"), std::string::npos) << opened[0];
    EXPECT_EQ(opened[1], "https://www.rosenka.nta.go.jp/index.htm");
    const int menus = menuShown;
    p5.SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(menuShown, menus + 1);

    // Everything is there again when the pages are opened anew.
    EXPECT_EQ(stored("SO_36", "G-1", 1, 1), 150000);
    EXPECT_EQ(stored("SO_35", "G-1", 1, 9), 1000);
    EXPECT_EQ(stored("SO_34", "G-1", 1, 35), 12300);
    auto& q1 = open<sheets::SO_32>("SO_32");
    EXPECT_TRUE(q1.SSOption1[0].value());
    EXPECT_EQ(q1.ImNumber1[43].value(), 6500);
    EXPECT_EQ(q1.ImNumber1[9].value(), 119.3);
    EXPECT_EQ(q1.ImText1[7].text(), "G");
    q1.SSActiveToolBars1.run("ID_戻る");
    auto& q4 = open<sheets::SO_35>("SO_35");
    EXPECT_TRUE(q4.SSOption1[0].value());
    EXPECT_EQ(q4.ImNumber1[10].value(), 1'000'000'000);
    q4.SSActiveToolBars1.run("ID_戻る");
    auto& q5 = open<sheets::SO_36>("SO_36");
    EXPECT_EQ(q5.ImNumber1[1].value(), 150000);
    EXPECT_EQ(q5.ImNumber1[4].value(), 97.4);
    EXPECT_TRUE(ui.pending().empty());
}

// 推定価格 (page 1 boxes 79-81, page 3 boxes 36-38) is kept as computed: the box shows its two
// decimals, what it holds, saves and loads again is the whole figure.
TEST_F(GolfPages, EstimatedPricesAreKeptUnroundedAndShownToTwoDecimals) {
    addCase({"G", 1, 1, 1000000, 100, 102, 100, 95});
    const double e = 1000000.0 * 102 / 100 * 100 / 95;   // 1,073,684.2105263...
    struct Page { const char* name; int box; };
    for (const Page& pg : {Page{"SO_32", 79}, Page{"SO_34", 36}}) {
        auto* page = &open<sheets::SheetPage>(pg.name);
        testsupport::adoptRows(ui, {1});
        dynamic_cast<forms::Button*>(page->find("CSCmdBtn2", 5))->click();
        ASSERT_EQ(page->ImText1[1].text(), "G") << pg.name;
        EXPECT_DOUBLE_EQ(page->ImNumber1[pg.box].value(), e) << pg.name;
        EXPECT_EQ(page->ImNumber1[pg.box].text(), "1,073,684.21") << pg.name;
        page->SSActiveToolBars1.run("ID_戻る");
        EXPECT_DOUBLE_EQ(stored(pg.name, "G-1", 1, pg.box), e) << pg.name;
        auto* again = &open<sheets::SheetPage>(pg.name);
        EXPECT_DOUBLE_EQ(again->ImNumber1[pg.box].value(), e) << pg.name;
        again->SSActiveToolBars1.run("ID_戻る");
    }
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(GolfPages, TheSurveySheetsPageMenuReachesTheBuiltPages) {
    survey::RegisterSurveySheets();
    forms::Form menu("SO_MENU1");
    auto* sheet = SOU_SOUZO::OpenPageFromMenu("SO_H5", menu);
    ASSERT_NE(sheet, nullptr);
    auto* bar = dynamic_cast<forms::Toolbar*>(sheet->find("SSActiveToolBars1"));
    ASSERT_NE(bar, nullptr);
    for (const char* id : {"ID_1.原価法", "ID_2.開発法から求める手法", "ID_3.取引事例比較法", "ID_4.収益還元法", "ID_5.標準価格の査定"})
        EXPECT_TRUE(bar->toolEnabled(id)) << id;
    bar->run("ID_4.収益還元法");
    EXPECT_NE(dynamic_cast<sheets::SO_35*>(forms::activeForm()), nullptr);
}

TEST_F(GolfPages, TheCloseBoxGoesBackToTheMenuWhateverTheLastCommand) {
    auto& p1 = open<sheets::SO_32>("SO_32");
    p1.SSActiveToolBars1.run("ID_3.取引事例比較法");
    auto& p3 = shown<sheets::SO_34>();
    p3.SSActiveToolBars1.run("ID_次の宅地");   // leaves a jump pending
    enter(p3.ImNumber1[35], "12000");
    const int menus = menuShown;
    p3.close();
    EXPECT_FALSE(p3.isLoaded());
    EXPECT_EQ(menuShown, menus + 1);
    EXPECT_EQ(forms::activeForm(), nullptr);
    EXPECT_EQ(stored("SO_34", "G-2", 1, 35), 12000);   // saved on the way
}

TEST_F(GolfPages, PageOneClearsEachMethodAndPageFourAsksBeforeItClears) {
    auto& p = open<sheets::SO_32>("SO_32");
    // An empty slot has no card to show.
    ui.answerMsgBox("先に事例を代入してください。", forms::vbOK);
    p.cmdOpen[2].click();
    p.cmdPage[1].click();
    enter(p.ImNumber1[44], "3000");
    enter(p.ImNumber1[45], "50");
    enter(p.ImNumber1[51], "2000");
    EXPECT_EQ(p.ImNumber1[47].value(), 6000);
    EXPECT_EQ(p.ImNumber1[60].value(), 8000);
    p.cmdPage[2].click();
    enter(p.ImNumber1[61], "1000");
    enter(p.ImNumber1[76], "0");
    EXPECT_EQ(p.ImNumber1[78].value(), 1000);   // a regional difference of 0 counts as 1
    EXPECT_EQ(p.ImNumber1[93].value(), 4500);   // (8,000 + 1,000) / 2
    ui.answerMsgBox("②直接法をクリアしますか？", forms::vbCancel);
    p.CSCmdBtn1[4].click();
    EXPECT_EQ(p.ImNumber1[60].value(), 8000);
    ui.answerMsgBox("②直接法をクリアしますか？", forms::vbOK);
    p.CSCmdBtn1[4].click();
    EXPECT_EQ(p.ImNumber1[44].value(), 0);
    EXPECT_EQ(p.ImNumber1[45].value(), 100);
    EXPECT_EQ(p.ImNumber1[60].value(), 0);
    EXPECT_EQ(p.ImNumber1[93].value(), 1000);   // only ③ is left in the summary
    ui.answerMsgBox("③間接法をクリアしますか？", forms::vbOK);
    p.CSCmdBtn1[5].click();
    EXPECT_EQ(p.ImNumber1[76].value(), 100);
    EXPECT_EQ(p.ImNumber1[93].value(), 0);
    EXPECT_EQ(p.ImNumber1[92].value(), 0);
    p.SSActiveToolBars1.run("ID_4.収益還元法");

    auto& q = shown<sheets::SO_35>();
    q.SSOption1[0].click();
    enter(q.ImNumber1[1], "1000000");
    // The land's income is there: 算定不可能 asks first; Cancel puts 直接法 back.
    ui.answerMsgBox("算定不可能に設定されましたので、直接法ﾃﾞｰﾀｸﾘｱします。", forms::vbCancel);
    q.SSOption1[1].click();
    EXPECT_TRUE(q.SSOption1[0].value());
    EXPECT_EQ(q.ImNumber1[6].value(), 1000000);
    ui.answerMsgBox("算定不可能に設定されましたので、直接法ﾃﾞｰﾀｸﾘｱします。", forms::vbOK);
    q.SSOption1[1].click();
    EXPECT_TRUE(q.SSOption1[1].value());
    EXPECT_EQ(q.ImNumber1[1].value(), 0);
    EXPECT_EQ(q.ImNumber1[6].value(), 0);
    q.SSActiveToolBars1.run("ID_戻る");
    dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_35"));
    auto rs = db.openRecordset("SELECT 算定方法 FROM 主テーブル WHERE 標準地番号 = 'G-1'");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["算定方法"].value().toDouble(), 2);
    EXPECT_TRUE(ui.pending().empty());
}

// --- page 3's slot commands over slots and breakdown columns -------------------------------------------

TEST_F(GolfPages, InsertDeleteAndSwapMoveSlotsAndTheirBreakdownTogether) {
    for (int n = 1; n <= 3; ++n) addCase({"G", double(n), 1, 10000.0 * n});
    struct Step {
        const char* what;
        int slot, other;
        std::array<double, 3> numbers;   // the case numbers in a, b, c afterwards
        std::map<int, double> columns;   // the breakdown afterwards (group g: 3g+1 .. 3g+3 hold g)
    };
    // Before each step: cases 1, 2, 3 in a, b, c and the breakdown groups 1, 2, 3 holding 1, 2, 3.
    const Step steps[] = {
        {"delete a", 1, 0, {2, 3, 0}, {{4, 2}, {5, 2}, {6, 2}, {7, 3}, {8, 3}, {9, 3}}},
        {"delete c", 3, 0, {1, 2, 0}, {{4, 1}, {5, 1}, {6, 1}, {7, 2}, {8, 2}, {9, 2}}},
        {"insert a", 1, 0, {0, 1, 2}, {{7, 1}, {8, 1}, {9, 1}, {10, 2}, {11, 2}, {12, 2}}},
        {"insert c", 3, 0, {1, 2, 0}, {{4, 1}, {5, 1}, {6, 1}, {7, 2}, {8, 2}, {9, 2}}},
        {"swap a c", 1, 3, {3, 2, 1}, {{4, 3}, {5, 3}, {6, 3}, {7, 2}, {8, 2}, {9, 2}, {10, 1}, {11, 1}, {12, 1}}},
        {"swap b a", 2, 1, {2, 1, 3}, {{4, 2}, {5, 2}, {6, 2}, {7, 1}, {8, 1}, {9, 1}, {10, 3}, {11, 3}, {12, 3}}},
        // The dialog offers ｄ and ｅ too: such a choice changes nothing at all.
        {"swap a d", 1, 4, {1, 2, 3}, {{4, 1}, {5, 1}, {6, 1}, {7, 2}, {8, 2}, {9, 2}, {10, 3}, {11, 3}, {12, 3}}},
    };
    auto& p = open<sheets::SO_34>("SO_34");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        testsupport::adoptRows(ui, {1, 2, 3});
        p.CSCmdBtn2[5].click();
        p.SSActiveToolBars1.run("ID_次の宅地");   // saved, then back on G-1
        p.SSActiveToolBars1.run("ID_前の宅地");
        {
            dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_34"));
            dao::LettingGo go;  // the test lays the file as it wants it
            db.execute("DELETE FROM SS実数テーブル");
            db.execute("DELETE FROM SS文字テーブル");
        }
        for (int g = 1; g <= 3; ++g)
            for (int c = 3 * g + 1; c <= 3 * g + 3; ++c) putBreakdown("G-1", 6, c, g);   // the series kind of a 宅地見込地 is 6
        if (s.other == 0 && std::string(s.what).rfind("delete", 0) == 0) {
            ui.answerMsgBox("行削除します。", forms::vbOK);
            p.cmdDelete[s.slot].click();
        } else if (s.other == 0) {
            ui.answerMsgBox("行挿入します。", forms::vbOK);
            p.cmdInsert[s.slot].click();
        } else {
            if (s.other > 3) ui.answerMsgBox("[ZpfSetCtlToStr]パラメータエラー nJireiNo = 4", forms::vbOK);
            p.SwapCaseSlots(s.slot, s.other);
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(p.ImNumber1[11 * k + 1].value(), s.numbers[k]) << "slot " << k;
            // The slots are stored with their breakdown at once (one transaction).
            EXPECT_EQ(stored("SO_34", "G-1", 1, 11 * k + 1), s.numbers[k]) << "stored slot " << k;
            EXPECT_EQ(p.ImNumber1[11 * k + 11].value(), 10000.0 * s.numbers[k]) << "trial " << k;
        }
        EXPECT_EQ(breakdown("G-1"), s.columns);
        // A reload shows the same slots.
        p.DATA_CLA(1, 1);
        p.DATA_GET("G-1");
        for (int k = 0; k < 3; ++k) EXPECT_EQ(p.ImNumber1[11 * k + 1].value(), s.numbers[k]);
    }
    EXPECT_TRUE(ui.pending().empty());
}

// Adopting and clearing on page 3: a slot whose case the dialog changes or empties loses its
// breakdown group, the others keep theirs and their typed differentials; a clear keeps the group.
TEST_F(GolfPages, AdoptionAndClearOfPageThreeKeepOrDropTheBreakdown) {
    for (int n = 1; n <= 4; ++n) addCase({"G", double(n), 1, 10000.0 * n});
    struct Step {
        const char* what;
        std::vector<int> rows;   // the dialog's rows for a, b, c (0 empties the slot); empty: clear
        int cleared;             // the slot cleared through its button
        std::array<double, 3> numbers;
        std::map<int, double> columns;
    };
    const std::map<int, double> all = {{4, 1}, {5, 1}, {6, 1}, {7, 2}, {8, 2}, {9, 2}, {10, 3}, {11, 3}, {12, 3}};
    const Step steps[] = {
        {"the same cases again", {1, 2, 3}, 0, {1, 2, 3}, all},
        {"only b changed", {1, 4, 3}, 0, {1, 4, 3}, {{4, 1}, {5, 1}, {6, 1}, {10, 3}, {11, 3}, {12, 3}}},
        {"b emptied", {1, 0, 3}, 0, {1, 0, 3}, {{4, 1}, {5, 1}, {6, 1}, {10, 3}, {11, 3}, {12, 3}}},
        {"b cleared", {}, 2, {1, 0, 3}, all},
    };
    auto& p = open<sheets::SO_34>("SO_34");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        testsupport::adoptRows(ui, {1, 2, 3});
        p.CSCmdBtn2[5].click();
        {
            dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_34"));
            dao::LettingGo go;  // the test lays the file as it wants it
            db.execute("DELETE FROM SS実数テーブル");
            db.execute("DELETE FROM SS文字テーブル");
        }
        for (int g = 1; g <= 3; ++g)
            for (int c = 3 * g + 1; c <= 3 * g + 3; ++c) putBreakdown("G-1", 6, c, g);
        enter(p.ImNumber1[10], "95");   // a's typed differential
        if (s.cleared != 0) {
            ui.answerMsgBox("ｂ事例をクリアしますか？", forms::vbOK);
            p.CSCmdBtn1[s.cleared].click();
        } else {
            testsupport::adoptRows(ui, s.rows);
            p.CSCmdBtn2[5].click();
        }
        for (int k = 0; k < 3; ++k) EXPECT_EQ(p.ImNumber1[11 * k + 1].value(), s.numbers[k]) << "slot " << k;
        EXPECT_EQ(p.ImNumber1[10].value(), 95);
        EXPECT_EQ(p.ImNumber1[21].value(), 100) << "b's differential";
        EXPECT_EQ(breakdown("G-1"), s.columns);
    }
    p.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(GolfPages, PageThreeTakesTheRegionalBreakdownOfSO34H) {
    addCase({"G", 1, 1, 20000, 100, 100, 100, 100});
    auto& p = open<sheets::SO_34>("SO_34");
    testsupport::adoptRows(ui, {1});
    p.CSCmdBtn2[5].click();
    double average = -1, price = -1, regional = -1, trial = -1;
    ui.onModal("SO_34_H", [&](forms::Form& f) {
        auto& h = static_cast<SO_03_H&>(f);
        EXPECT_EQ(h.caption().find("地域要因一覧補正入力（ゴルフ場）"), 0u) << h.caption();
        h.vaSpread1.SetText(11, 1, "95.0");
        h.vaSpread1.SetText(13, 1, "21100");
        h.ImNumber1[1].setValue(21000);
        ui.answerMsgBox("地域格差を評価書へ代入しますか？", forms::vbYes);
        h.SSActiveToolBars1.run("ID_戻る");
        average = h.ImNumber1[0].value();
        price = h.ImNumber1[1].value();
        regional = std::atof(h.vaSpread1.GetText(11, 1).c_str());
        trial = std::atof(h.vaSpread1.GetText(13, 1).c_str());
    });
    p.CSCmdBtn2[4].click();
    ASSERT_GE(price, 0);
    EXPECT_EQ(p.ImNumber1[35].value(), price);
    EXPECT_EQ(p.ImNumber1[34].value(), average);
    EXPECT_EQ(p.ImNumber1[10].value(), regional);
    EXPECT_EQ(p.ImNumber1[11].value(), trial);
    // The next recalculation rebuilds the trial price from the factors with the taken-over 地域格差.
    enter(p.ImNumber1[10], std::to_string(regional));
    EXPECT_EQ(p.ImNumber1[11].value(), sheets::GolfSalesComparisonSlot(20000, 100, 100, 100, 100, regional, false).trial);
    EXPECT_TRUE(ui.pending().empty());
}

// --- faults -------------------------------------------------------------------------------------------

// An adopted case without a price (its card computes no unit price) is named with what to set.
TEST_F(GolfPages, AnAdoptedCaseWithoutAPriceIsNamed) {
    addCase({"G", 1, 1, 0, 100, 102.1});
    addCase({"G", 2, 1, 20000, 100, 102.1});
    auto& p = open<sheets::SO_34>("SO_34");
    testsupport::adoptRows(ui, {1, 2});
    p.CSCmdBtn2[5].click();
    EXPECT_EQ(p.ImNumber1[18].value(), 102.1);
    ASSERT_TRUE(p.NoPriceNote.visible());
    EXPECT_EQ(p.NoPriceNote.caption().rfind("※ａ事例は取引価格がないため", 0), 0u) << p.NoPriceNote.caption();
    EXPECT_TRUE(ui.pending().empty());
}


TEST_F(GolfPages, ANoRegionalDifferenceBoxComesBackTickedWithItsZero) {
    addCase({"G", 1, 1, 100000});
    auto& p = open<sheets::SO_32>("SO_32");
    testsupport::adoptRows(ui, {1});
    p.CSCmdBtn2[5].click();
    p.SSCheck1[0].click();
    EXPECT_EQ(p.ImNumber1[9].value(), 0);
    EXPECT_EQ(p.ImNumber1[10].value(), 100000);
    p.SSActiveToolBars1.run("ID_戻る");
    auto& q = open<sheets::SO_32>("SO_32");
    EXPECT_TRUE(q.SSCheck1[0].checked());
    EXPECT_EQ(q.ImNumber1[9].value(), 0);   // not 100
    q.SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(stored("SO_32", "G-1", 1, 9), 0);
    // Unticked, the next recalculation takes 100 as the differential.
    auto& r = open<sheets::SO_32>("SO_32");
    r.SSCheck1[0].click();
    enter(r.ImNumber1[5], "100000");
    EXPECT_EQ(r.ImNumber1[9].value(), 100);
}

TEST_F(GolfPages, BulkNotApplicableStoresEveryLandOrNone) {
    auto& p = open<sheets::SO_32>("SO_32");
    p.ImText1[13].type("素地の取引事例が得られない");
    // A store that refuses the second land's rows: nothing may be written, and no success is told.
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_32"));
        db.execute("CREATE TRIGGER refuse BEFORE INSERT ON メモテーブル WHEN NEW.標準地番号 = 'G-2' "
                   "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    }
    ui.answerMsgBox("全宅地を一括算定不可能にします。", forms::vbOK);
    ui.answerMsgBox("disk full", forms::vbOK);
    p.SSActiveToolBars1.run("ID_一括不適用");
    EXPECT_EQ(countRows("SO_32", "主テーブル", "G-2"), 0);
    EXPECT_NE(stored("SO_32", "G-1", 3, 3), 1);
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_32"));
        db.execute("DROP TRIGGER refuse");
    }
    ui.answerMsgBox("全宅地を一括算定不可能にします。", forms::vbOK);
    ui.answerMsgBox("処理は終了しました。", forms::vbOK);
    p.SSActiveToolBars1.run("ID_一括不適用");
    for (const char* land : {"G-1", "G-2"}) EXPECT_EQ(stored("SO_32", land, 3, 3), 1) << land;
    EXPECT_EQ(p.ImText1[0].text(), "G-1");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(GolfPages, AResetBoxLeftTickedByTheBreakdownIsStoredUnticked) {
    auto& p = open<sheets::SO_34>("SO_34");
    p.SSCheck1[1].setValue(1);   // as the take-over leaves it
    p.SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(stored("SO_34", "G-1", 2, 1), 0);
}

TEST_F(GolfPages, ZeroRatesAndTinyFactorsLeaveNoInfiniteFigure) {
    addCase({"G", 1, 1, 999999999, 1e-9, 999, 1e-9, 1e-9});
    auto& p = open<sheets::SO_32>("SO_32");
    testsupport::adoptRows(ui, {1});
    p.CSCmdBtn2[5].click();
    enter(p.ImNumber1[94], "999999999");
    for (int i = 1; i <= 94; ++i) EXPECT_TRUE(std::isfinite(p.ImNumber1[i].value())) << i;
    p.SSActiveToolBars1.run("ID_4.収益還元法");
    auto& q = shown<sheets::SO_35>();
    enter(q.ImNumber1[1], "500000000");
    enter(q.ImNumber1[8], "0");
    EXPECT_EQ(q.ImNumber1[10].value(), 0);
    EXPECT_EQ(q.ImNumber1[9].value(), 0);
    q.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(allFinite("SO_32"));
    EXPECT_TRUE(allFinite("SO_35"));
    EXPECT_EQ(stored("SO_35", "G-1", 1, 10), 0);
}

// Page 3's slot with the page's own figures: the worked slot, the reset box, and a price cleared.
TEST_F(GolfPages, SalesComparisonCasesOfPageThree) {
    auto& p = open<sheets::SO_34>("SO_34");
    for (auto [box, x] : std::vector<std::pair<int, double>>{{5, 10000}, {6, 100}, {7, 102}, {8, 0}, {9, 100}, {10, 98}})
        p.ImNumber1[box].setValue(x);
    p.KEISAN_SO_34_1();
    EXPECT_NEAR(p.ImNumber1[36].value(), 10200, 1e-9);
    EXPECT_TRUE(p.SSCheck1[0].checked());
    EXPECT_EQ(p.ImNumber1[11].value(), 10400);   // 10,408.16… to three figures
    // The reset box puts a regional differential of 95 back to 100 and shows unticked again.
    p.ImNumber1[10].setValue(95.0);
    p.SSCheck1[1].click();
    EXPECT_EQ(p.ImNumber1[10].value(), 100);
    EXPECT_FALSE(p.SSCheck1[1].checked());
    EXPECT_EQ(p.ImNumber1[11].value(), 10200);
    // A price cleared to 0: factors 100, no trial price, out of the averages; 推定価格 stays.
    p.Chk[0].setValue(1);
    p.ImNumber1[5].setValue(0.0);
    p.KEISAN_SO_34_1();
    for (int f = 6; f <= 10; ++f) EXPECT_EQ(p.ImNumber1[f].value(), 100) << f;
    EXPECT_EQ(p.ImNumber1[11].value(), 0);
    EXPECT_NEAR(p.ImNumber1[36].value(), 10200, 1e-9);
    EXPECT_EQ(p.ImNumber1[34].value(), 0);
    EXPECT_EQ(p.ImNumber1[39].value(), 0);
    p.SSActiveToolBars1.run("ID_戻る");
}

// --- the arithmetic on worked figures ------------------------------------------------------------------

TEST(GolfArithmetic, CostCasesAverageHintAndSummary) {
    std::vector<double> n(95, 0.0);
    std::array<bool, 3> none{};
    // Case a: 1,000,000 x 102/100 x 100/95 x 100/110; case c: 1,100,001 with factors of 0 (no correction).
    n[5] = 1000000, n[6] = 100, n[7] = 102, n[8] = 95, n[9] = 110;
    n[25] = 1100001;
    sheets::GolfCostDirect1(n, none, true);
    EXPECT_EQ(n[10], 976077);
    EXPECT_EQ(n[30], 1100001);
    EXPECT_EQ(n[29], 100);   // a regional difference of 0 becomes 100 unless its box is ticked
    EXPECT_EQ(n[16], 100);   // the empty slot b: factors 100
    n[25] = 0, n[15] = 1000000;
    for (int f = 16; f <= 19; ++f) n[f] = 100;
    n[30] = 0, n[35] = 0;
    sheets::GolfCostDirect1(n, none, false);
    EXPECT_EQ(n[10], 976000);
    n[10] = 900000;
    EXPECT_EQ(sheets::GolfCostImpliedRegional(n, 10).value(), 119.3);
    n[10] = 0;
    EXPECT_FALSE(sheets::GolfCostImpliedRegional(n, 10).has_value());

    std::array<double, 3> trials{1000000, 0, 1100001};
    EXPECT_EQ(sheets::GolfTrialAverage(trials), 1050001);
    std::array<bool, 3> ticked{false, false, true};
    EXPECT_EQ(sheets::GolfTrialAverage(trials, &ticked), 1100001);

    // Only ③間接法 computed; a regional difference and time factors of 0 count as 1.
    std::vector<double> m(95, 0.0);
    m[61] = 3000, m[68] = 2000, m[72] = 500;
    sheets::GolfCostIndirect(m);
    EXPECT_EQ(m[77], 5500);
    EXPECT_EQ(sheets::GolfCostSummary(m, 10), 5500);
    EXPECT_EQ(m[93], 5500);
    EXPECT_EQ(m[92], 55000);
    // A depreciation above the replacement cost: a negative 積算価格 counts in the average.
    m[32] = 1000, m[94] = 3000;
    sheets::GolfCostDirect1(m, none, true);
    EXPECT_EQ(m[43], -2000);
    EXPECT_EQ(sheets::GolfCostSummary(m, 10), 1750);
    EXPECT_EQ(sheets::GolfCostPriceValue({0, 0, 1, 0}), 78);
    EXPECT_EQ(sheets::GolfCostPriceValue({1, 0, 0, 1}), 0);
    EXPECT_EQ(sheets::GolfCostPriceValue({0, 0, 0, 0}), 0);
}

TEST(GolfArithmetic, SalesSlotsAndIncome) {
    const auto a = sheets::GolfSalesComparisonSlot(10000, 100, 102, 0, 100, 98, false);
    EXPECT_TRUE(a.hyphen);
    EXPECT_NEAR(a.estimated, 10200, 1e-9);
    EXPECT_EQ(a.trial, 10400);
    EXPECT_EQ(sheets::GolfSalesComparisonSlot(10000, 100, 102, 0, 100, 98, true).trial, 10408);
    EXPECT_EQ(sheets::GolfSalesComparisonSlot(10288, 100, 120, 100, 100, 0, false).regionalShown, 100);
    EXPECT_EQ(sheets::GolfSalesImpliedRegional(10000, 100, 102, 0, 100, 98, 10000).value(), 104.1);
    EXPECT_TRUE(sheets::GolfSalesComparisonSlot(0, 1, 1, 1, 1, 1, true).empty);
    EXPECT_EQ(sheets::GolfTrialAverage({10400, 10551, 0}), 10476);

    std::vector<double> n(11, 0.0);
    n[1] = 500'000'000, n[2] = 20'000'000, n[3] = 380'000'000, n[5] = 60'000'000, n[8] = 8;
    sheets::GolfIncome(n, 1'000'000);
    EXPECT_EQ(n[4], 140'000'000);
    EXPECT_EQ(n[6], 80'000'000);
    EXPECT_EQ(n[7], 80);
    EXPECT_EQ(n[10], 1'000'000'000);
    EXPECT_EQ(n[9], 1000);
    n[8] = 0;
    sheets::GolfIncome(n, 1'000'000);
    EXPECT_EQ(n[10], 0);
    n[8] = 1e-300;
    sheets::GolfIncome(n, 1'000'000);
    EXPECT_TRUE(std::isfinite(n[10]) && std::isfinite(n[9]));
    sheets::GolfIncome(n, 0);
    EXPECT_EQ(n[7], 0);
    EXPECT_EQ(n[9], 0);
}


// The golf pages' own cases at their edges.
TEST(GolfArithmetic, ThePagesOwnCasesAtTheEdges) {
    // Sales comparison: the check average over the ticked slots only, 0 with none ticked.
    const std::array<double, 3> trials{10400, 10551, 0};
    const std::array<bool, 3> second{false, true, false}, none{};
    EXPECT_EQ(sheets::GolfTrialAverage(trials, &second), 10551);
    EXPECT_EQ(sheets::GolfTrialAverage(trials, &none), 0);

    // Cost approach: none of the three methods computed leaves the summary, its price and total 0.
    std::vector<double> m(95, 0.0);
    m[93] = 123, m[92] = 456;
    EXPECT_EQ(sheets::GolfCostSummary(m, 10), 0);
    EXPECT_EQ(m[93], 0);
    EXPECT_EQ(m[92], 0);

    // Income: a negative land net income gives a negative income price (printed as "／").
    std::vector<double> n(11, 0.0);
    n[1] = 100'000'000, n[3] = 150'000'000, n[8] = 8;
    sheets::GolfIncome(n, 1'000'000);
    EXPECT_EQ(n[6], -50'000'000);
    EXPECT_EQ(n[10], -625'000'000);
    EXPECT_EQ(n[9], -625);

    // Standardisation: slots 0 and 2 both set show "積小", the later one.
    EXPECT_EQ(sheets::RuleCaption(1, 0, 1), "積小");

    // Appraised value: a negative category total rounds away from zero at the half.
    sheets::AppraisedValueInput in;
    in.lines[0] = {"街路", -14.55};
    EXPECT_DOUBLE_EQ(sheets::ComputeAppraisedValue(in, nullptr).groupTotals[0], -14.6);
}

}  // namespace

// Page 1 whose ②直接法 figures were stored without being worked out (as an import leaves them):
// its boxes clicked into and left, one after another, and the page left by 戻る change nothing it
// stored (what it never held it stores as the page shows it); a figure typed there works the
// section out and stores it.
TEST_F(GolfPages, BoxesOnlyClickedIntoWorkNothingOutAndStoreNothing) {
    putHead("SO_32", "G-1");
    for (const auto& [box, value] : std::vector<std::pair<int, double>>{{44, 500000}, {45, 100}, {46, 100}, {47, 0}, {60, 0}})
        putRow("SO_32", "実数テーブル", "G-1", 1, box, value);
    const auto before = testing_support::dumpStore(folder());
    auto& p = open<sheets::SO_32>("SO_32");
    ASSERT_EQ(p.ImText1[0].text(), "G-1");
    for (int box : {44, 50, 55, 61, 5, 44}) p.ImNumber1[box].focus();
    p.ImNumber1[94].focus();
    p.SSActiveToolBars1.run("ID_戻る");
    const auto changes = testing_support::storeChanges(before, testing_support::dumpStore(folder()));
    EXPECT_TRUE(changes.removed.empty()) << testing_support::describe(changes);
    EXPECT_EQ(stored("SO_32", "G-1", 1, 47), 0);
    EXPECT_EQ(stored("SO_32", "G-1", 1, 60), 0);

    auto& q = open<sheets::SO_32>("SO_32");
    q.ImNumber1[44].focus();
    q.ImNumber1[44].type("600000");
    q.ImNumber1[50].focus();
    q.SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(stored("SO_32", "G-1", 1, 47), 600000);
}

namespace {

// The income page's 地積 is the registry's, taken again at every load: the box takes no typing (a
// figure typed there would be gone at the next visit), Enter and Tab pass it by, and the page works
// the price per ㎡ out of the registry's area.
TEST_F(GolfPages, TheIncomePagesAreaIsTheRegistrysAndTakesNoTyping) {
    auto& p = open<sheets::SO_35>("SO_35");
    ASSERT_EQ(p.ImText1[0].text(), "G-1");
    EXPECT_EQ(p.ImNumber2[0].value(), 1000000);
    EXPECT_TRUE(p.ImNumber2[0].locked());
    EXPECT_FALSE(p.ImNumber2[0].tabStop());
    p.SSOption1[0].click();
    enter(p.ImNumber1[1], "500000000");
    enter(p.ImNumber1[3], "420000000");
    enter(p.ImNumber1[8], "8");
    EXPECT_NE(p.activeControl(), &p.ImNumber2[0]);
    EXPECT_EQ(p.ImNumber1[7].value(), 80);
    EXPECT_EQ(p.ImNumber1[9].value(), 1000);
    p.SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(stored("SO_35", "G-1", 2, 0), 1000000);
    EXPECT_EQ(stored("SO_35", "G-1", 1, 9), 1000);
}

}  // namespace
