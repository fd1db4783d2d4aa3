// The pre-print check chain on a valuation file in a fresh folder: the sales comparison page worked
// out again from the case master, the time-adjustment cross-check, the title and registry checks,
// the page value record and the message list.
#include <gtest/gtest.h>

#include <chrono>
#include <unistd.h>
#include <sys/wait.h>
#include <sstream>
#include <thread>

#include <filesystem>
#include <map>
#include <vector>

#include "cases/transaction_databases.h"
#include "output/frm_msg_list.h"
#include "platform/dao/busy_wait.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "print/checks/page_checks.h"
#include "print/checks/page_status.h"
#include "print/checks/sheet_values.h"
#include "sheets/page_fixture.h"
#include "support/temp_dir.h"
#include "sheets/SO_06.h"
#include "sheets/general_sheets.h"
#include "sheets/report_check.h"
#include "store/page_values.h"
#include "store/title_page.h"

namespace fs = std::filesystem;
using namespace SO_KEISAN;

namespace {

struct MasterCase {
    std::string name;
    double number;
    double price;
    double situation = 100, time = 100, building = 100, standard = 100;
    double era_year = 6, month = 3, day = 15, monthlyRate = 0;
};

class PageChecks : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        core::fileSettings().Set01Options[13] = 1;
        StartCheckRun();
    }

    std::string caseDb() const { return folder() + "/SO_T01.MDB"; }
    std::string so03() const { return SOU_SOUZO::PageDatabasePath("SO_03"); }

    void setPriceTime(const std::string& era, double year) {
        const std::string path = SOU_SOUZO::TitlePagePath();
        dao::Database db = fs::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreateSO01Database(path);
        dao::LettingGo go;  // the test lays the file as it wants it
        db.execute("DELETE FROM 主テーブル");
        db.execute("DELETE FROM 実数テーブル");
        db.execute(
            "INSERT INTO 主テーブル (頁番号, 担当部署1, 所在地１, 名称１, 電話番号, ＦＡＸ, 評価員名, 価格和暦) "
            "VALUES (1, '第一部', '千代田区', '鑑定所', '03', '03', '鑑定士', ?)",
            {era});
        db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, ?)", {year});
    }

    void addCase(const MasterCase& c, const char* master = "SO_T01.MDB") {
        const std::string path = folder() + "/" + master;
        if (!fs::exists(path)) {
            if (std::string(master) == "SO_T02.MDB") Sou_jirei::CreateT02Database(path);
            else Sou_jirei::CreateT01Database(path);
        }
        dao::Database db = dao::Database::open(path);
        db.execute(
            "INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 所在, 取引年号, 取引年, 取引月, 土地規模, 土地取引価格, "
            "土地事情補正, 土地時点修正, 土地建付減価, 土地建付ハイホン, 土地標準化補正, 土地推定価格) "
            "VALUES (?,?,1,'千代田区一番町','令和',?,?,200,?,?,?,?,0,?,0)",
            {c.name, c.number, c.era_year, c.month, c.price, c.situation, c.time, c.building, c.standard});
        const std::map<int, double> card{{2, c.era_year}, {3, c.month}, {4, c.day}, {42, c.monthlyRate}};
        for (const auto& [control, value] : card)
            db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,'SO_T01_1',?,?)",
                       {c.name, c.number, double(control), value});
    }

    // Page 1 of a land: the adopted case of each slot (name, number) and the regional factors.
    void putSalesPage(const std::string& land, const std::vector<std::pair<std::string, double>>& adopted,
                      const std::map<int, double>& numbers = {}, const std::string& page = "SO_03") {
        const std::string path = SOU_SOUZO::PageDatabasePath(page);
        dao::Database db = fs::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreatePageDatabase(page, path);
        store::PageValues v;
        for (int i = 1; i <= static_cast<int>(adopted.size()); ++i) {
            v.texts[{1, double(3 * i - 2)}] = adopted[i - 1].first;
            v.numbers[{1, double(12 * i - 11)}] = adopted[i - 1].second;
        }
        for (const auto& [k, x] : numbers) v.numbers[{1, double(k)}] = x;
        store::savePage(db, land, v);
    }

    store::PageValues salesPage(const std::string& land, const std::string& page = "SO_03") {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(page));
        return store::loadPage(db, land).values;
    }

    // One land's step within a run: its sales record loaded, the given figures set and saved; the
    // record as loaded comes back.
    SheetValues changeSalesFigures(const std::string& land, const std::map<int, double>& figures) {
        const CheckLandScope scope;
        SheetValues r;
        RedimSheetValueArrays(r, 3, -1, 6, -1, -1, -1, -1, -1);
        EXPECT_TRUE(LoadSheetValues(so03(), land, r));
        const SheetValues loaded = r;
        for (const auto& [v, x] : figures) r.Num1[v] = x;
        EXPECT_TRUE(SaveSheetValues(so03(), land, r));
        return loaded;
    }

    std::vector<std::string> messages() {
        std::vector<std::string> out;
        auto& grid = CheckMessages().SSErr_Mess;
        for (int r = 1; r <= grid.MaxRows(); ++r) out.push_back(grid.GetText(1, r));
        return out;
    }
    bool anyMessageHas(const std::string& part) {
        for (const auto& m : messages())
            if (m.find(part) != std::string::npos) return true;
        return false;
    }
};

// The worked example of the page: attachment 0 ticks the first dash box; the comparable price follows
// the file's rounding setting; the average counts the cases with a price only.
TEST_F(PageChecks, SalesPageIsWorkedOutAgainFromTheMaster) {
    struct Row {
        double yenSetting;
        double comparable;
    } rows[] = {{1, 996112}, {0, 996000}};
    for (const Row& row : rows) {
        fs::remove(so03());
        fs::remove(caseDb());
        core::fileSettings().Set01Options[13] = row.yenSetting;
        addLand(1, "住宅地-1");
        addCase({"甲", 1, 1000000, 100, 102.5, 0, 105});
        putSalesPage("住宅地-1", {{"甲", 1}}, {{11, 98}, {10, 555555}, {12, 1}});
        CheckReportIppan(nullptr, "住宅地-1");
        const auto page = salesPage("住宅地-1");
        EXPECT_EQ(page.number({1, 10}), 976190);
        EXPECT_EQ(page.number({1, 12}), row.comparable);
        EXPECT_EQ(page.number({1, 61}), row.comparable);
        EXPECT_EQ(page.number({2, 0}), 1);   // no building-attachment correction
        EXPECT_EQ(page.number({2, 1}), 0);   // a regional factor is entered
        EXPECT_EQ(page.text({1, 2}), "千代田区一番町");
        fs::remove(SOU_SOUZO::RegistryPath());
    }
}

TEST_F(PageChecks, AverageRoundsHalfUpOverTheOccupiedSlots) {
    addLand(1, "住宅地-1");
    addCase({"甲", 1, 100000});
    addCase({"乙", 2, 100001});
    putSalesPage("住宅地-1", {{"甲", 1}, {"乙", 2}});
    CheckPage_SO_03(nullptr, "住宅地-1");
    const auto page = salesPage("住宅地-1");
    EXPECT_EQ(page.number({1, 12}), 100000);
    EXPECT_EQ(page.number({1, 24}), 100001);
    EXPECT_EQ(page.number({1, 61}), 100001);
    EXPECT_EQ(page.number({1, 36}), 0);  // empty adopted hold no price
}

// A slot without a price has its prices cleared and keeps the factors the page shows it with (100),
// so a check between two visits of the page stores nothing over them; both twins alike.
TEST_F(PageChecks, AnEmptySlotKeepsTheFactorsThePageHolds) {
    for (const char* page : {"SO_03", "SO_17"}) {
        addLand(1, "住宅地-1");
        addCase({"甲", 1, 100000}, std::string(page) == "SO_03" ? "SO_T01.MDB" : "SO_T02.MDB");
        std::map<int, double> figures;
        for (int slot = 2; slot <= 5; ++slot)
            for (int f : {12 * slot - 6, 12 * slot - 5, 12 * slot - 4, 12 * slot - 3, 12 * slot - 1}) figures[f] = 100;
        figures[22] = 5;   // a stale estimated price of slot b
        putSalesPage("住宅地-1", {{"甲", 1}}, figures, page);
        if (std::string(page) == "SO_03") CheckPage_SO_03(nullptr, "住宅地-1");
        else CheckPage_SO_17(nullptr, "住宅地-1");
        const auto values = salesPage("住宅地-1", page);
        for (const auto& [k, x] : figures)
            EXPECT_EQ(values.number({1, double(k)}), k == 22 ? 0 : x) << page << " value " << k;
        EXPECT_EQ(values.number({1, 24}), 0) << page;
        fs::remove(SOU_SOUZO::PageDatabasePath(page));
        fs::remove(SOU_SOUZO::RegistryPath());
    }
}

// A stored Null reads as 0: a check that leaves it so writes nothing over it, 算定方法 of the
// income page included (its first check would make it 0).
TEST_F(PageChecks, AStoredNullTheCheckLeavesStaysNull) {
    addLand(1, "住宅地-1");
    const std::string path = SOU_SOUZO::PageDatabasePath("SO_04");
    {
        dao::Database db = SOU_SOUZO::CreatePageDatabase("SO_04", path);
        db.execute("INSERT INTO 主テーブル (標準地番号, 算定方法) VALUES ('住宅地-1', NULL)");
        db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('住宅地-1', 1, 22, NULL)");
    }
    CheckPage_SO_04(nullptr, "住宅地-1");
    dao::Database db = dao::Database::open(path);
    EXPECT_TRUE(db.openRecordset("SELECT 算定方法 FROM 主テーブル")[0].isNull());
    EXPECT_TRUE(db.openRecordset("SELECT 値 FROM 実数テーブル WHERE 値番号 = 22")[0].isNull());
}

// A case deleted from the master is named in the list at every check, so before every output; it
// keeps its name, its number and its figures, which still enter the stored average. The general and
// the large-factory check differ only in their master and the message's ending.
TEST_F(PageChecks, DeletedCaseIsNamedAndLeavesTheAverage) {
    struct Twin {
        const char* page;
        const char* master;
        void (*check)(forms::Form*, const std::string&);
        const char* message;
    } twins[] = {
        {"SO_03", "SO_T01.MDB", CheckPage_SO_03,
         "[住宅地-1] で採用している、乙－7の事例が、取引事例マスタの中に存在しません。確認して下さい！"},
        {"SO_17", "SO_T02.MDB", CheckPage_SO_17,
         "[住宅地-1] で採用している、乙－7の事例が、取引事例マスタの中に存在しません。確認をしてください！"},
    };
    addLand(1, "住宅地-1");
    for (const Twin& t : twins) {
        SCOPED_TRACE(t.page);
        addCase({"甲", 1, 100000}, t.master);
        putSalesPage("住宅地-1", {{"甲", 1}, {"乙", 7}}, {{17, 300000}, {24, 300000}}, t.page);
        for (int run = 0; run < 2; ++run) {
            StartCheckRun();
            t.check(nullptr, "住宅地-1");
            const auto page = salesPage("住宅地-1", t.page);
            EXPECT_EQ(page.text({1, 4}), "乙");
            EXPECT_EQ(page.number({1, 13}), 7);
            EXPECT_EQ(page.number({1, 17}), 300000);
            EXPECT_EQ(page.number({1, 24}), 300000);
            EXPECT_EQ(page.number({1, 61}), 200000);   // (100,000 + 300,000) / 2
            EXPECT_EQ(messages(), std::vector<std::string>{t.message});
        }
    }
}

TEST_F(PageChecks, MissingPageAndMissingMasterAreListed) {
    addLand(1, "住宅地-1");
    CheckPage_SO_03(nullptr, "住宅地-1");
    EXPECT_TRUE(fs::exists(so03()));   // created empty, then reported
    EXPECT_TRUE(anyMessageHas("の取引事例比較法データが存在しません（1頁）。"));
    StartCheckRun();
    putSalesPage("住宅地-1", {{"甲", 1}, {"乙", 2}});
    CheckPage_SO_03(nullptr, "住宅地-1");
    EXPECT_EQ(messages().size(), 1u);  // once, though both occupied slots find it
    EXPECT_TRUE(anyMessageHas("取引事例マスタ（宅地・見込地）のファイルが存在しません。"));
}

// A price beyond what the page holds is stored as 0 and said, never kept at the old figure.
TEST_F(PageChecks, UncomputablePriceIsClearedAndSaid) {
    addLand(1, "住宅地-1");
    addCase({"甲", 1, 999999999, 1});  // circumstance 1 %: a hundredfold price
    putSalesPage("住宅地-1", {{"甲", 1}}, {{10, 123456}, {12, 123456}, {61, 123456}});
    CheckPage_SO_03(nullptr, "住宅地-1");
    const auto page = salesPage("住宅地-1");
    EXPECT_EQ(page.number({1, 12}), 0);
    EXPECT_EQ(page.number({1, 61}), 0);
    EXPECT_TRUE(anyMessageHas("事例aの価格が計算できないため"));
}

// Price time 令和7 (valuation 1 January 2025); the case dated 令和6 March, monthly rate -0.25.
TEST_F(PageChecks, TimeAdjustmentRateAgainstTheSetting) {
    struct Row {
        double day, monthlyRate, stored, monthsOnly;
        bool agrees;
    } rows[] = {
        {15, -0.25, 97.5, 0, true},    // ten months
        {16, -0.25, 97.8, 0, true},    // counts from April: 97.75 to one decimal
        {16, -0.25, 97.5, 0, false},
        {16, -0.25, 97.5, 1, true},    // the day is not counted
        {15, -0.255, 97.4, 1, true},   // -0.26 a month
        {15, -0.25, 97.4, 0, false},
    };
    setPriceTime("令和", 7);
    int n = 0;
    for (const Row& r : rows) {
        ++n;
        core::fileSettings().Set01Options[61] = r.monthsOnly;
        addCase({"甲", double(n), 100000, 100, r.stored, 100, 100, 6, 3, r.day, r.monthlyRate});
        dao::Database db = dao::Database::open(caseDb());
        EXPECT_EQ(CheckJitenSyuuseiRitsu(db, "SO_T01_1", false, "甲", n), r.agrees) << "row " << n;
    }
    dao::Database db = dao::Database::open(caseDb());
    EXPECT_TRUE(CheckJitenSyuuseiRitsu(db, "SO_T01_1", false, "無い", 1));
    db.close();

    // The golf card keeps its monthly rate as stored under slot 61: -0.255 over ten months is 97.45,
    // 97.5 to one decimal, where the general card's -0.26 gives 97.4.
    const std::string golf = folder() + "/SO_T03.MDB";
    Sou_jirei::CreateT03Database(golf);
    dao::Database g = dao::Database::open(golf);
    g.execute("INSERT INTO 主テーブル (管理名, 管理番号, 取引年号, 土地時点修正) VALUES ('ゴ', 1, '令和', 97.5)");
    g.execute("INSERT INTO 主テーブル (管理名, 管理番号, 取引年号, 土地時点修正) VALUES ('ゴ', 2, '令和', 97.4)");
    for (double no : {1.0, 2.0})
        for (auto [control, value] : {std::pair{2, 6.0}, {3, 3.0}, {4, 15.0}, {36, -0.255}})
            g.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES ('ゴ', ?, 'SO_T03_1', ?, ?)",
                      {no, double(control), value});
    core::fileSettings().Set01Options[61] = 1;
    EXPECT_TRUE(CheckJitenSyuuseiRitsu(g, "SO_T03_1", false, "ゴ", 1));
    EXPECT_FALSE(CheckJitenSyuuseiRitsu(g, "SO_T03_1", false, "ゴ", 2));
}

// Without a title page the chain lists it once per land and asks nothing (no message box per case).
TEST_F(PageChecks, MissingTitlePageIsListedPerLandWithoutABox) {
    addCase({"甲", 1, 100000, 100, 50});
    for (int i = 1; i <= 3; ++i) {
        const std::string land = "住宅地-" + std::to_string(i);
        addLand(i, land);
        putSalesPage(land, {{"甲", 1}});
        CheckReportIppan(nullptr, land);
    }
    int title = 0;
    for (const auto& m : messages()) title += m.find("の表題データが存在しません。") != std::string::npos;
    EXPECT_EQ(title, 3);
    EXPECT_FALSE(anyMessageHas("時点修正率"));
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(PageChecks, RegistryEntryTests) {
    setPriceTime("令和", 7);
    addLand(1, "住宅地-1");
    CheckPage_SO_01(nullptr, "住宅地-1");
    EXPECT_TRUE(messages().empty());
    CheckPage_SO_02(nullptr, "住宅地-1");
    EXPECT_EQ(messages().size(), 7u);   // everything but the interest description
    StartCheckRun();
    dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
    db.execute("UPDATE 主テーブル SET 利害関係 = 1");
    const std::map<int, std::string> texts{{9, "第"}, {6, "令和"}, {4, "令和"}, {7, "令和"},
                                           {14, "鑑定士"}, {11, "立会人"}, {12, "全部"}, {8, "  "}};
    for (const auto& [v, t] : texts)
        db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('住宅地-1', 1, ?, ?)", {double(v), t});
    for (int v : {5, 6, 7, 2, 3, 4, 9, 10})
        db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('住宅地-1', 1, ?, ?)",
                   {double(v), v == 5 || v == 2 || v == 9 ? 7.0 : 1.0});
    CheckPage_SO_02(nullptr, "住宅地-1");
    EXPECT_EQ(messages(), (std::vector<std::string>{"[住宅地-1] の標準地登録[利害関係の内容]が入力されていません！",
                                                    "[住宅地-1] の標準地登録[実地調査日]が入力されていません！"}));
}

// A stored date of a day that never was (imported, or stored before the boxes refused it) is named by
// the check with what the era holds, the title page's submission and issue dates and the registry's
// three dates alike; a date that exists is not named.
TEST_F(PageChecks, AStoredDateThatNeverWasIsNamed) {
    setPriceTime("令和", 7);
    addLand(1, "住宅地-1");
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::TitlePagePath());
        db.execute("UPDATE 主テーブル SET 提出和暦 = '昭和', 発行和暦 = '平成'");
        const std::map<int, double> dates{{1, 64}, {2, 1}, {3, 8}, {4, 31}, {5, 5}, {6, 1}};
        for (const auto& [v, x] : dates) db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, ?, ?)", {double(v), x});
    }
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
        const std::map<int, std::string> texts{{9, "第"}, {6, "令和"}, {4, "令和"}, {7, "令和"},
                                               {14, "鑑定士"}, {11, "立会人"}, {12, "全部"}};
        for (const auto& [v, t] : texts)
            db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('住宅地-1', 1, ?, ?)", {double(v), t});
        // 発行 令和7年2月3日 exists; 鑑定評価 令和1年4月1日 and 実地調査 令和7年2月30日 do not.
        const std::map<int, double> numbers{{5, 7}, {6, 2}, {7, 3}, {2, 1}, {3, 4}, {4, 1}, {9, 7}, {10, 2}, {11, 30}};
        for (const auto& [v, x] : numbers)
            db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('住宅地-1', 1, ?, ?)", {double(v), x});
    }
    CheckPage_SO_01(nullptr, "住宅地-1");
    CheckPage_SO_02(nullptr, "住宅地-1");
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "[住宅地-1] の表題入力[提出日]が正しくありません！昭和64年1月8日はありません（昭和は元年12月25日から64年1月7日までです）。",
                  "[住宅地-1] の表題入力[発行年月日]が正しくありません！平成31年5月1日はありません（平成は元年1月8日から31年4月30日までです）。",
                  "[住宅地-1] の標準地登録[鑑定評価日]が正しくありません！令和元年4月1日はありません（令和は元年5月1日からです）。",
                  "[住宅地-1] の標準地登録[実地調査日]が正しくありません！令和7年2月30日はありません（令和7年2月は28日までです）。"}));
    EXPECT_TRUE(ui.pending().empty());
}

// An adopted case whose stored transaction date never was (昭和64年1月8日, brought in) is named by the
// page check with what the era holds; a case of a date that exists is not.
TEST_F(PageChecks, AnAdoptedCaseOfADayThatNeverWasIsNamed) {
    setPriceTime("令和", 7);
    addLand(1, "住宅地-1");
    addCase({"甲", 1, 100000});
    addCase({"乙", 2, 100000});
    {
        dao::Database db = dao::Database::open(caseDb());
        db.execute("UPDATE 主テーブル SET 取引年号 = '昭和', 取引年 = 64, 取引月 = 1, 取引日 = 8 WHERE 管理名 = '甲'");
        db.execute("UPDATE 主テーブル SET 取引年号 = '昭和', 取引年 = 64, 取引月 = 1, 取引日 = 7 WHERE 管理名 = '乙'");
    }
    putSalesPage("住宅地-1", {{"甲", 1}, {"乙", 2}});
    CheckReportIppan(nullptr, "住宅地-1");
    int named = 0;
    for (const auto& m : messages()) {
        if (m.find("取引時点が正しくありません") == std::string::npos) continue;
        ++named;
        EXPECT_EQ(m, "[住宅地-1] で採用している、甲－1の取引事例の取引時点が正しくありません！"
                     "昭和64年1月8日はありません（昭和は元年12月25日から64年1月7日までです）。");
    }
    EXPECT_EQ(named, 1);
    EXPECT_TRUE(ui.pending().empty());
}

// Lines a page load left in the list are not the next print run's findings.
TEST_F(PageChecks, PrintRunStartsWithAnEmptyList) {
    CheckReportIppan(nullptr, "住宅地-1");
    EXPECT_FALSE(messages().empty());
    StartCheckRun();
    EXPECT_TRUE(messages().empty());
    CheckReportIppan(nullptr, "");
    EXPECT_TRUE(messages().empty());
}

// Loading a land on the decision page runs the chain first: page 1's stored results are worked out
// again from the master, and what is missing waits in the list.
TEST_F(PageChecks, DecisionPageRunsTheChainOnLoad) {
    sheets::RegisterGeneralSheets();
    InstallSheetLoadCheck();
    addLand(1, "住宅地-1");
    addCase({"甲", 1, 100000});
    putSalesPage("住宅地-1", {{"甲", 1}}, {{12, 5}, {61, 5}});
    forms::Form menu("SO_MENU1");
    ASSERT_NE(SOU_SOUZO::OpenPageFromMenu("SO_06", menu), nullptr);
    EXPECT_EQ(salesPage("住宅地-1").number({1, 61}), 100000);
    EXPECT_TRUE(anyMessageHas("[住宅地-1] の表題データが存在しません。"));
    sheets::SetReportCheck(nullptr);
}

// The record writes back what it loaded and nothing it never had: value 0 of group 1 and elements
// without a value keep what is stored.
TEST_F(PageChecks, SheetValuesRoundTrip) {
    putSalesPage("住宅地-1", {{"甲", 1}}, {{0, 42}, {5, 10}});
    SheetValues r;
    RedimSheetValueArrays(r, 3, -1, 6, 1, -1, -1, -1, -1);
    EXPECT_EQ(SafeUBound(r.Memo), -1);
    EXPECT_EQ(SafeUBound(r.Num1), 6);
    EXPECT_FALSE(LoadSheetValues(so03(), "無い", r));
    EXPECT_FALSE(LoadSheetValues(folder() + "/none.MDB", "住宅地-1", r));
    ASSERT_TRUE(LoadSheetValues(so03(), "住宅地-1", r));
    EXPECT_EQ(r.num1(5), 10);
    EXPECT_EQ(r.text(1), "甲");
    r.Num1[0] = 7;
    r.Num1[5] = 11;
    r.Num1[6].reset();
    EXPECT_TRUE(SaveSheetValues(so03(), "住宅地-1", r));
    const auto page = salesPage("住宅地-1");
    EXPECT_EQ(page.number({1, 0}), 42);
    EXPECT_EQ(page.number({1, 5}), 11);
    EXPECT_FALSE(page.hasNumber({1, 6}));
}

long long commitsSeenBy(dao::Database& watcher) {
    auto rs = watcher.openRecordset("PRAGMA data_version");
    return static_cast<long long>(rs[0].value().toDouble());
}

// Values the page holds already are not written again: an unchanged record costs no commit, a
// changed one writes only what differs (a Null the record reads as 0 stays Null).
TEST_F(PageChecks, SheetValuesWriteOnlyWhatChanged) {
    putSalesPage("住宅地-1", {{"甲", 1}}, {{5, 10}, {6, 20}});
    {
        dao::Database db = dao::Database::open(so03());
        db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('住宅地-1', 1, 7, NULL)");
    }
    dao::Database watcher = dao::Database::open(so03());
    const long long before = commitsSeenBy(watcher);
    SheetValues r;
    RedimSheetValueArrays(r, 3, -1, 6, -1, -1, -1, -1, -1);
    ASSERT_TRUE(LoadSheetValues(so03(), "住宅地-1", r));
    EXPECT_TRUE(SaveSheetValues(so03(), "住宅地-1", r));
    EXPECT_EQ(commitsSeenBy(watcher), before);

    r.Num1[5] = 11;
    EXPECT_TRUE(SaveSheetValues(so03(), "住宅地-1", r));
    EXPECT_NE(commitsSeenBy(watcher), before);
    EXPECT_EQ(salesPage("住宅地-1").number({1, 5}), 11);
    EXPECT_EQ(salesPage("住宅地-1").number({1, 6}), 20);

    SheetValues wide;
    RedimSheetValueArrays(wide, 3, -1, 7, -1, -1, -1, -1, -1);
    ASSERT_TRUE(LoadSheetValues(so03(), "住宅地-1", wide));
    EXPECT_TRUE(SaveSheetValues(so03(), "住宅地-1", wide));
    const auto page = salesPage("住宅地-1");
    ASSERT_TRUE(page.numbers.count({1, 7}));
    EXPECT_EQ(page.numbers.at({1, 7}), std::nullopt);
}

// A land's values of a page as text (numbers, texts, memos and head fields).
std::string pageText(const store::PageValues& v) {
    std::string out;
    for (const auto& [k, x] : v.numbers) out += "n" + std::to_string(k.group) + "," + std::to_string(k.index) + "=" + (x ? std::to_string(*x) : "-") + ";";
    for (const auto& [k, x] : v.texts) out += "t" + std::to_string(k.group) + "," + std::to_string(k.index) + "=" + x.value_or("-") + ";";
    for (const auto& [k, x] : v.memos) out += "m" + std::to_string(k.group) + "," + std::to_string(k.index) + "=" + x.value_or("-") + ";";
    for (const auto& [name, x] : v.head) out += "h" + name + "=" + (x.isNull() ? std::string("-") : x.toText()) + ";";
    return out;
}

// Every value row of every database in the valuation folder, as text, for comparing two runs.
std::map<std::string, std::string> folderRows(const std::string& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path().extension() != ".MDB") continue;
        dao::Database db = dao::Database::open(e.path().string());
        for (const std::string& table : db.tableNames()) {
            std::string rows;
            auto rs = db.openRecordset("SELECT * FROM \"" + table + "\"");
            for (; !rs.Eof(); rs.MoveNext()) {
                for (int i = 0; i < rs.fieldCount(); ++i) {
                    const dao::Variant v = rs[i].value();
                    rows += v.isNull() ? std::string("<null>") : v.toText();
                    rows += '|';
                }
                rows += '\n';
            }
            out[e.path().filename().string() + "/" + table] = rows;
        }
    }
    return out;
}

// Each land's chain run alone, in turn: the answers each leaves, and the folder's rows after them all.
struct LandByLand {
    std::vector<PageStatusArray> statuses;
    std::map<std::string, std::string> rows;
};
LandByLand checkLandByLand(const std::string& folder, const std::vector<std::string>& lands) {
    LandByLand out;
    for (const auto& land : lands) {
        CheckReportIppan(nullptr, land);
        SetPageStatusIppan(land);
        out.statuses.push_back(PageStatusIppan);
    }
    out.rows = folderRows(folder);
    return out;
}

// Every table of the folder holds the rows it held in `expected`.
void expectRows(const std::map<std::string, std::string>& got, const std::map<std::string, std::string>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (const auto& [table, rows] : expected) EXPECT_EQ(got.at(table), rows) << table;
}

// A run over many lands reads each page under one short read transaction and writes each page in
// its own short transaction: another connection sees every write at once, and another writer in
// between is read back by the run.
TEST_F(PageChecks, RunScopeWritesAtOnceAndReadsWhatOthersWrote) {
    putSalesPage("住宅地-1", {{"甲", 1}}, {{5, 10}, {6, 20}});
    putSalesPage("住宅地-2", {{"乙", 2}}, {{5, 30}});
    dao::Database watcher = dao::Database::open(so03());
    const long long before = commitsSeenBy(watcher);
    {
        const CheckRunScope run;
        changeSalesFigures("住宅地-1", {{6, 21}, {4, 7}});  // value 4: one the land did not hold
        EXPECT_NE(commitsSeenBy(watcher), before);  // in the file at once
        EXPECT_EQ(HeldPageWritesAge(), 0.0);         // the land's read transaction ended with it
        EXPECT_EQ(salesPage("住宅地-1").number({1, 6}), 21);
        EXPECT_EQ(salesPage("住宅地-1").number({1, 4}), 7);

        changeSalesFigures("住宅地-2", {{5, 31}});
        putSalesPage("住宅地-2", {}, {{6, 40}});  // another writer
        const SheetValues seen = changeSalesFigures("住宅地-2", {{6, 41}});
        EXPECT_EQ(seen.num1(5), 31);
        EXPECT_EQ(seen.num1(6), 40);
    }
    EXPECT_EQ(salesPage("住宅地-2").number({1, 6}), 41);
    EXPECT_EQ(salesPage("住宅地-2").number({1, 5}), 31);
    EXPECT_EQ(salesPage("住宅地-1").number({1, 5}), 10);
    EXPECT_TRUE(messages().empty());
}

// A write into a page replaced under the run is refused at once (never waited on) and said; the
// page keeps what it held.
TEST_F(PageChecks, RunScopeSaysWhenItsWritesCannotBeCommitted) {
    putSalesPage("住宅地-1", {{"甲", 1}}, {{5, 10}});
    const std::string copy = folder() + "/copy.tmp";
    const auto start = std::chrono::steady_clock::now();
    {
        const CheckRunScope run;
        const CheckLandScope scope;
        SheetValues r;
        RedimSheetValueArrays(r, 3, -1, 6, -1, -1, -1, -1, -1);
        ASSERT_TRUE(LoadSheetValues(so03(), "住宅地-1", r));
        fs::copy_file(so03(), copy);
        fs::rename(copy, so03());
        r.Num1[5] = 11;
        EXPECT_FALSE(SaveSheetValues(so03(), "住宅地-1", r));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_TRUE(anyMessageHas("[SO_03.MDB] にチェック結果を保存できませんでした。"));
    EXPECT_EQ(salesPage("住宅地-1").number({1, 5}), 10);
}

// While the run holds a page file, another program's save into that file waits for it (the
// program's ordinary wait for a locked file) and goes in once the run lets the file go, however long
// past a quarter of a second the run held it: the user of the other program is never told it failed.
TEST_F(PageChecks, AnotherProgramsSaveWaitsOutTheRunsHoldOfThePages) {
    putSalesPage("住宅地-1", {{"甲", 1}}, {{5, 10}});
    putSalesPage("他-1", {}, {{1, 0}});
    dao::releaseIdleConnections();
    int go[2], told[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(told), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        auto save = [&] {
            try {
                dao::Database db = dao::Database::open(so03());
                store::PageValues v;
                v.numbers[{1, 101}] = 1;
                store::saveLandValues(db, "他-1", v);
                return true;
            } catch (const std::exception&) {
                return false;
            }
        };
        char c;
        (void)!::read(go[0], &c, 1);
        // Without a wait the save meets the run's hold: the file is held as the save begins.
        bool held;
        {
            const dao::BusyWait none(0);
            held = !save();
        }
        (void)!::write(told[1], held ? "h" : "f", 1);
        ::_exit(held ? (save() ? 0 : 2) : 3);
    }
    {
        const CheckRunScope run;
        const CheckLandScope scope;
        SheetValues r;
        RedimSheetValueArrays(r, 3, -1, 6, -1, -1, -1, -1, -1);
        ASSERT_TRUE(LoadSheetValues(so03(), "住宅地-1", r));
        EXPECT_GT(HeldPageWritesAge(), 0.0) << "the run holds the land's page";
        (void)!::write(go[1], "g", 1);
        char c = 0;
        (void)!::read(told[0], &c, 1);
        EXPECT_EQ(c, 'h') << "the other program's save did not meet the run's hold";
        // The run goes on holding the file well past what the save waited before.
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other program's save was refused: it did not wait out the run's hold";
    EXPECT_EQ(salesPage("他-1").number({1, 101}), 1);
    EXPECT_TRUE(messages().empty());
}

// Two programs on one valuation file: the check-sheet run over many lands while another program
// saves a page of the same file a thousand times. The run yields (short transactions, writes that
// wait and are tried again): every land is checked through, nothing is listed, no box is shown, and
// every save the other program was told succeeded is in the file. (How many of its saves get in
// depends on how the machine shares its time; that each waits out a hold is the test above.)
TEST_F(PageChecks, TheCheckRunYieldsToAnotherProgramSavingBesideIt) {
    const dao::BusyWait patient(10000);  // the test's own writes between the runs
    setPriceTime("令和", 7);
    addCase({"甲", 1, 100000, 100, 100, 100, 100, 6, 3, 15, 0.5});
    addCase({"乙", 2, 120000, 95, 102, 100, 98});
    std::vector<std::string> lands;
    for (int i = 1; i <= 40; ++i) {
        lands.push_back("住宅地-" + std::to_string(i));
        addLand(i, lands.back(), 1, 0);
        putSalesPage(lands.back(), {{"甲", 1}, {"乙", 2}}, {{5, 10 + i}, {18, 101}});
    }
    putSalesPage("他-1", {}, {{1, 0}});
    dao::releaseIdleConnections();
    const std::string acked = folder() + "/acked.txt";
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // The other program: a thousand page saves, each acknowledged only once committed, with the
        // program's ordinary wait for a locked file; once one of its saves got in, it gives up after
        // a few refusals, each of which waited that long (on a busy machine the first may come late).
        const dao::BusyWait ordinary(dao::kDefaultBusyWaitMs);
        char c;
        (void)!::read(go[0], &c, 1);
        std::string done;
        int refused = 0;
        for (int i = 1; i <= 1000 && (refused < 3 || done.empty()); ++i) {
            try {
                dao::Database db = dao::Database::open(so03());
                store::PageValues v;
                v.numbers[{1, double(100 + i)}] = double(i);
                store::saveLandValues(db, "他-1", v);
                done += std::to_string(i) + "\n";
            } catch (const std::exception&) {
                ++refused;
            }
            ::usleep(2000);  // what a program does between two saves
        }
        testing_support::writeFile(acked, done);
        ::_exit(0);
    }
    (void)!::write(go[1], "g", 1);
    ui.clearMessages();
    int runs = 0, status = 0;
    bool otherEnded = false;
    while (!otherEnded) {
        StartCheckRun();
        // The answers change from run to run, so every run writes (the test's own writes, between
        // the runs, try again while the other program holds the file).
        for (int i = 0; i < 40; i += 3)
            for (int attempt = 0;; ++attempt) {
                try {
                    putSalesPage(lands[i], {}, {{5, double(20 + runs + i)}});
                    break;
                } catch (const dao::DaoError&) {
                    ASSERT_LT(attempt, 100);
                    ::usleep(20000);
                }
            }
        EXPECT_TRUE(CheckLandsIppan(nullptr, lands)) << runs;
        for (const char* refusal : {"保存できませんでした", "終えられませんでした", "読み直せませんでした", "使用している"})
            EXPECT_FALSE(anyMessageHas(refusal)) << refusal << "\n" << [&] {
                std::string all;
                for (const auto& m : messages())
                    if (m.find(refusal) != std::string::npos) all += m + "\n";
                return all;
            }();
        ++runs;
        otherEnded = ::waitpid(other, &status, WNOHANG) == other;
    }
    EXPECT_GE(runs, 1);
    EXPECT_TRUE(ui.messages().empty()) << ui.lastMessage();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const auto stored = salesPage("他-1").numbers;
    std::istringstream in(testing_support::readFile(acked));
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        const int i = std::stoi(line);
        const auto it = stored.find({1, double(100 + i)});
        ASSERT_TRUE(it != stored.end() && it->second == double(i)) << "acknowledged save " << i << " lost";
        ++count;
    }
    EXPECT_GT(count, 0);
    // Every land was checked: its average worked out again from the master.
    for (const auto& land : lands) EXPECT_GT(salesPage(land).number({1, 61}), 0) << land;
}

// A case master another program holds for the whole run: one message for the run naming the file
// and its holder, no box, the run answers that not every land was checked (so the next visit checks
// again), and once the master is free the run goes through.
TEST_F(PageChecks, ACaseMasterHeldByAnotherProgramIsNamedOnceForTheRun) {
    setPriceTime("令和", 7);
    addCase({"甲", 1, 100000, 100, 100, 100, 100, 6, 3, 15, 0.5});
    std::vector<std::string> lands;
    for (int i = 1; i <= 8; ++i) {
        lands.push_back("住宅地-" + std::to_string(i));
        addLand(i, lands.back(), 1, 0);
        putSalesPage(lands.back(), {{"甲", 1}}, {{5, 10}});
    }
    dao::releaseIdleConnections();
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        int rc = 0;
        try {
            dao::Database db = dao::Database::open(caseDb(), {.exclusive = true});
            (void)!::write(ready[1], "r", 1);
            char c;
            (void)!::read(go[0], &c, 1);
        } catch (...) {
            rc = 1;
            (void)!::write(ready[1], "r", 1);
        }
        ::_exit(rc);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ui.clearMessages();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(CheckLandsIppan(nullptr, lands));
    // One wait of some 5 s for the run, not one a land (eight lands would take 40 s): room for a busy machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_TRUE(ui.messages().empty()) << ui.lastMessage();
    int naming = 0;
    for (const auto& m : messages())
        if (m.find("[SO_T01.MDB]") != std::string::npos) {
            ++naming;
            EXPECT_NE(m.find("プロセス番号 " + std::to_string(holder)), std::string::npos) << m;
        }
    EXPECT_EQ(naming, 1);
    (void)!::write(go[1], "g", 1);
    int status = 0;
    ::waitpid(holder, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    StartCheckRun();
    EXPECT_TRUE(CheckLandsIppan(nullptr, lands));
    EXPECT_FALSE(anyMessageHas("[SO_T01.MDB]"));
}

// The chains of many lands run in one run leave every database and message as land-by-land chains
// do, and each land's answers worked out within the run are those read afterwards.
TEST_F(PageChecks, RunOfManyLandsLeavesWhatLandByLandChecksLeave) {
    setPriceTime("令和", 7);
    addCase({"甲", 1, 100000, 100, 100, 100, 100, 6, 3, 15, 0.5});
    addCase({"乙", 2, 120000, 95, 102, 100, 98});
    const std::vector<std::string> lands{"住宅地-1", "住宅地-2", "住宅地-3", "住宅地-4"};
    for (int i = 0; i < 4; ++i) {
        addLand(i + 1, lands[i], 1, i % 3);
        putSalesPage(lands[i], {{"甲", 1}, {"乙", 2}, {"無い", 9}}, {{5, 10}, {18, 101}, {61, 5}});
        for (const char* page : {"SO_04", "SO_05", "SO_06", "SO_07", "SO_08", "SO_10", "SO_11", "SO_12", "SO_13",
                                 "SO_15", "SO_16"}) {
            putHead(page, lands[i]);
            putRow(page, "実数テーブル", lands[i], 1, 1, 1000.0 * (i + 1));
            putRow(page, "実数テーブル", lands[i], 1, 2, 50.0);
        }
    }
    putRow("SO_08", "実数テーブル", lands[1], 1, 7, 3.0);
    const fs::path saved = fs::path(folder()).parent_path() / "saved";
    fs::copy(folder(), saved, fs::copy_options::recursive);

    const LandByLand alone = checkLandByLand(folder(), lands);
    const auto expectedMessages = messages();
    EXPECT_FALSE(expectedMessages.empty());

    fs::remove_all(folder());
    fs::copy(saved, folder(), fs::copy_options::recursive);
    StartCheckRun();
    std::vector<PageStatusArray> inRun;
    const std::vector<std::string> pages{"SO_03", "SO_04", "SO_05", "SO_06", "SO_07", "SO_08",
                                         "SO_10", "SO_11", "SO_12", "SO_13", "SO_15", "SO_16"};
    std::map<std::string, std::string> keptByRun;  // each land's pages as the run holds them after its chain
    {
        const CheckRunScope run;
        for (const auto& land : lands) {
            CheckReportIppan(nullptr, land);
            SetPageStatusIppan(land);
            inRun.push_back(PageStatusIppan);
            for (const auto& page : pages)
                if (const store::LoadedPage* kept = KeptPage(SOU_SOUZO::PageDatabasePath(page), land))
                    keptByRun[page + "/" + land] = pageText(kept->values);
        }
    }
    EXPECT_EQ(messages(), expectedMessages);
    EXPECT_EQ(inRun, alone.statuses);
    for (const auto& [key, text] : keptByRun) {
        const std::string page = key.substr(0, key.find('/'));
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(page));
        EXPECT_EQ(pageText(store::loadPage(db, key.substr(key.find('/') + 1), false).values), text) << key;
    }
    EXPECT_EQ(keptByRun.size(), pages.size() * lands.size());
    ASSERT_NO_FATAL_FAILURE(expectRows(folderRows(folder()), alone.rows));
}

// The check-sheet run commits its writes together, stretch by stretch: once it returns, the files,
// the messages and each land's answers are what land-by-land chains leave. A file that refuses the
// held writes at their commit keeps what it held, is named without a box, and the run answers that
// not every land was checked (the next visit checks again, and stores them).
TEST_F(PageChecks, TheCheckSheetRunCommitsWhatLandByLandChecksWouldAndSaysWhenItCannot) {
    setPriceTime("令和", 7);
    addCase({"甲", 1, 100000, 100, 100, 100, 100, 6, 3, 15, 0.5});
    addCase({"乙", 2, 120000, 95, 102, 100, 98});
    std::vector<std::string> lands;
    for (int i = 1; i <= 12; ++i) {
        lands.push_back("住宅地-" + std::to_string(i));
        addLand(i, lands.back(), 1, i % 3);
        putSalesPage(lands.back(), {{"甲", 1}, {"乙", 2}}, {{5, 10.0 + i}, {18, 101}});
        for (const char* page : {"SO_04", "SO_05", "SO_06", "SO_07", "SO_08"}) {
            putHead(page, lands.back());
            putRow(page, "実数テーブル", lands.back(), 1, 1, 1000.0 * i);
            putRow(page, "実数テーブル", lands.back(), 1, 2, 50.0);
        }
    }
    dao::releaseIdleConnections();
    const fs::path saved = fs::path(folder()).parent_path() / "saved";
    fs::copy(folder(), saved, fs::copy_options::recursive);

    const LandByLand alone = checkLandByLand(folder(), lands);
    const auto expectedMessages = messages();

    const auto restore = [&] {
        dao::releaseIdleConnections();
        fs::remove_all(folder());
        fs::copy(saved, folder(), fs::copy_options::recursive);
        StartCheckRun();
    };
    restore();
    std::vector<PageStatusArray> inRun;
    EXPECT_TRUE(CheckLandsIppan(nullptr, lands, [&](const std::string& land) {
        SetPageStatusIppan(land);
        inRun.push_back(PageStatusIppan);
    }));
    EXPECT_EQ(messages(), expectedMessages);
    EXPECT_EQ(inRun, alone.statuses);
    ASSERT_NO_FATAL_FAILURE(expectRows(folderRows(folder()), alone.rows));

    restore();
    const auto before = folderRows(folder());
    dao::setWriteGuard([](const std::string& path) -> std::string {
        return fs::path(path).filename() == "SO_03.MDB" ? std::string("保存できません。") : std::string();
    });
    const bool checked = CheckLandsIppan(nullptr, lands);
    dao::setWriteGuard(nullptr);
    EXPECT_FALSE(checked);
    EXPECT_TRUE(anyMessageHas("[SO_03.MDB] にチェック結果を保存できませんでした。"));
    EXPECT_TRUE(ui.messages().empty()) << ui.lastMessage();
    const auto refused = folderRows(folder());
    for (const auto& [table, rows] : before)
        if (table.find("SO_03") != std::string::npos) {
            EXPECT_EQ(refused.at(table), rows) << table;
        }
    for (const auto& land : lands) EXPECT_EQ(salesPage(land).numbers.count({1, 61}), 0u) << land;

    StartCheckRun();
    EXPECT_TRUE(CheckLandsIppan(nullptr, lands));
    EXPECT_EQ(folderRows(folder()), alone.rows);
}

// In the check-sheet run's write batch another opening of a page takes the connection the run writes
// through (whose own writes leave the file's version as it was): what it writes is still read back.
TEST_F(PageChecks, AKeptPageSeesWritesThroughTheBatchsSharedConnection) {
    putSalesPage("住宅地-1", {{"甲", 1}}, {{5, 10}});
    const CheckRunScope run;
    dao::WriteBatch batch;
    const CheckLandScope scope;
    SheetValues r;
    RedimSheetValueArrays(r, 3, -1, 6, -1, -1, -1, -1, -1);
    ASSERT_TRUE(LoadSheetValues(so03(), "住宅地-1", r));
    r.Num1[5] = 11;
    ASSERT_TRUE(SaveSheetValues(so03(), "住宅地-1", r));
    {
        dao::Database db = dao::Database::open(so03());
        ASSERT_TRUE(db.inWriteBatch());
        store::PageValues v;
        v.numbers[{1, 5}] = 12.0;
        store::saveLandValues(db, "住宅地-1", v);
    }
    ASSERT_TRUE(LoadSheetValues(so03(), "住宅地-1", r));
    EXPECT_EQ(r.num1(5), 12);
    batch.commit();
    EXPECT_EQ(salesPage("住宅地-1").number({1, 5}), 12);
}

// While a land's chain runs, a page is read once and kept: a later step sees the earlier steps'
// writes, its own and those made through another connection, and every write is in the file at once.
TEST_F(PageChecks, LandScopeSeesEveryWriteToAPage) {
    putSalesPage("住宅地-1", {{"甲", 1}}, {{5, 10}, {6, 20}});
    putSalesPage("住宅地-2", {{"乙", 2}}, {{5, 30}});
    const CheckLandScope scope;
    SheetValues r;
    RedimSheetValueArrays(r, 3, -1, 6, -1, -1, -1, -1, -1);
    ASSERT_TRUE(LoadSheetValues(so03(), "住宅地-1", r));
    r.Num1[6] = 21;
    ASSERT_TRUE(SaveSheetValues(so03(), "住宅地-1", r));
    EXPECT_EQ(salesPage("住宅地-1").number({1, 6}), 21);  // committed, seen by others

    putSalesPage("住宅地-1", {}, {{5, 12}});  // another step, through its own connection
    SheetValues again;
    RedimSheetValueArrays(again, 3, -1, 6, -1, -1, -1, -1, -1);
    ASSERT_TRUE(LoadSheetValues(so03(), "住宅地-1", again));
    EXPECT_EQ(again.num1(5), 12);
    EXPECT_EQ(again.num1(6), 21);
    EXPECT_EQ(again.text(1), "甲");

    // A save of what the other connection replaced writes it back, as without the scope.
    again.Num1[5] = 10;
    ASSERT_TRUE(SaveSheetValues(so03(), "住宅地-1", again));
    EXPECT_EQ(salesPage("住宅地-1").number({1, 5}), 10);

    SheetValues other;
    RedimSheetValueArrays(other, 3, -1, 6, -1, -1, -1, -1, -1);
    ASSERT_TRUE(LoadSheetValues(so03(), "住宅地-2", other));
    EXPECT_EQ(other.num1(5), 30);
    EXPECT_EQ(other.text(1), "乙");
    EXPECT_FALSE(LoadSheetValues(so03(), "無い", other));
}

}  // namespace
