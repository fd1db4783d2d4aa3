// The leasehold page checks: which land gets which steps, and each page worked out again from its
// stored inputs and the other pages' results with the rules the pages themselves apply.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "cases/transaction_databases.h"
#include "core/common/calclib.h"
#include "output/frm_msg_list.h"
#include "print/checks/page_checks.h"
#include "platform/forms/toolbar.h"
#include "sheets/general_sheets.h"
#include "sheets/large_factory_sheets.h"
#include "sheets/page_fixture.h"
#include "store/navigation.h"
#include "store/page_values.h"

namespace {

using Numbers = std::map<int, double>;
using Texts = std::map<int, std::string>;

class LeaseholdCheck : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        SO_KEISAN::StartCheckRun();
    }
    // The land's values of a page replaced by these (group 1 unless given in `second`).
    void put(const std::string& page, const Numbers& n, const Texts& t = {}, const Numbers& second = {},
             std::optional<double> method = std::nullopt, const std::string& land = "L-1") {
        const std::string path = SOU_SOUZO::PageDatabasePath(page);
        dao::Database db = std::filesystem::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreatePageDatabase(page, path);
        db.execute("DELETE FROM 実数テーブル WHERE 標準地番号 = ?", {land});
        db.execute("DELETE FROM 文字テーブル WHERE 標準地番号 = ?", {land});
        store::PageValues v;
        for (auto& [k, x] : n) v.numbers[{1, double(k)}] = x;
        for (auto& [k, x] : second) v.numbers[{2, double(k)}] = x;
        for (auto& [k, x] : t) v.texts[{1, double(k)}] = x;
        if (method) v.head["算定方法"] = *method;
        store::savePage(db, land, v);
    }
    double stored(const std::string& page, int k, int group = 1, const std::string& land = "L-1") {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(page));
        const auto v = store::loadLandValues(db, land);
        const auto it = v.numbers.find({double(group), double(k)});
        return it == v.numbers.end() || !it->second ? 0.0 : *it->second;
    }
    std::vector<std::string> messages() {
        std::vector<std::string> out;
        auto& g = SO_KEISAN::CheckMessages().SSErr_Mess;
        for (int r = 1; r <= g.MaxRows(); ++r) out.push_back(g.GetText(1, r));
        return out;
    }
    void options(const std::vector<int>& on) {
        core::resetFileSettings();
        for (int slot : on) core::fileSettings().Set01Options[slot] = 1;
    }
};

TEST_F(LeaseholdCheck, StepsFollowTheLandsLeaseholdMode) {
    addLand(1, "M-0", 1, 0);
    addLand(2, "M-1", 1, 1);
    addLand(3, "M-2", 1, 2);
    for (const char* land : {"M-0", "M-1", "M-2", "M-9"}) {   // M-9 is not registered: mode 0
        put("SO_06", {{1, 300'000}}, {}, {}, std::nullopt, land);
        put("SO_10", {{1, 7}, {2, 50}}, {}, {}, std::nullopt, land);
        put("SO_15", {{1, 150'000}, {2, 7}}, {}, {}, std::nullopt, land);
    }
    options({82});
    for (const char* land : {"M-0", "M-1", "M-2", "M-9"}) SO_KEISAN::CheckReportIppan(nullptr, land);
    EXPECT_EQ(stored("SO_10", 1, 1, "M-2"), 150'000);   // mode 2: the investigated price
    EXPECT_EQ(stored("SO_15", 2, 1, "M-2"), 7);
    EXPECT_EQ(stored("SO_15", 2, 1, "M-1"), 50);        // mode 1: the appraisal pages
    EXPECT_EQ(stored("SO_10", 1, 1, "M-1"), 7);
    for (const char* land : {"M-0", "M-9"}) {
        EXPECT_EQ(stored("SO_10", 1, 1, land), 7) << land;
        EXPECT_EQ(stored("SO_15", 2, 1, land), 7) << land;
    }
    // The large-factory chain reads the same mode and its own pages.
    put("SO_20", {{1, 300'000}}, {}, {}, std::nullopt, "M-1");
    put("SO_30", {{1, 200'000}}, {}, {}, std::nullopt, "M-1");
    SO_KEISAN::CheckReportDaikibo(nullptr, "M-1");
    EXPECT_DOUBLE_EQ(stored("SO_30", 2, 1, "M-1"), 66.7);
}

TEST_F(LeaseholdCheck, LeaseholdRatioOfTheAdjustmentPage) {
    put("SO_06", {{1, 300'000}});
    struct Row {
        double price;
        std::vector<int> on;
        double want;
    } rows[] = {
        {180'000, {18}, 60.0}, {180'000, {19}, 60},   {180'000, {27}, 60},   {200'000, {18}, 66.7},
        {200'000, {}, 66.7},   {200'000, {19}, 66},   {200'000, {27}, 67},   {0, {18}, 0},
        {200'000, {20}, 12.3},  // 手入力: the entered ratio stays
    };
    for (const Row& r : rows) {
        options(r.on);
        put("SO_15", {{1, r.price}, {2, 12.3}});
        SO_KEISAN::CheckPage_SO_15(nullptr, "L-1");
        EXPECT_DOUBLE_EQ(stored("SO_15", 2), r.want) << r.price;
    }
    // No SO_06 value: ratio 0, no message.
    std::filesystem::remove(SOU_SOUZO::PageDatabasePath("SO_06"));
    options({18});
    put("SO_15", {{1, 200'000}, {2, 12.3}});
    SO_KEISAN::CheckPage_SO_15(nullptr, "L-1");
    EXPECT_EQ(stored("SO_15", 2), 0);
    EXPECT_TRUE(messages().empty());
}

// A ratio beyond the ±999.9 of the page's box (310,000 over 300 is 103,333.3 %) is stored as 0, as the
// page shows it, and the check's list says so; 999.9 itself, and 999.99 cut to 999, are kept.
TEST_F(LeaseholdCheck, ARatioBeyondTheBoxStandsAtZeroAndIsListed) {
    const std::string beyond12 = "[L-1] の試算価格の調整と標準価格の査定の借地権割合が999.9％を超えるため算出できず、0 としました。確認して下さい！";
    struct Row {
        double price, base;
        std::vector<int> on;
        double want;
        bool listed;
    } rows[] = {
        {310'000, 300, {18}, 0, true},   {99'990, 10'000, {18}, 999.9, false}, {99'999, 10'000, {18}, 0, true},
        {99'999, 10'000, {19}, 999, false}, {99'999, 10'000, {27}, 0, true},   {-310'000, 300, {18}, 0, true},
        {310'000, 300, {20}, 12.3, false},   // 手入力: the typed ratio stays, nothing to say
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.price);
        SO_KEISAN::StartCheckRun();
        options(r.on);
        put("SO_06", {{1, r.base}});
        put("SO_15", {{1, r.price}, {2, 12.3}});
        SO_KEISAN::CheckPage_SO_15(nullptr, "L-1");
        EXPECT_DOUBLE_EQ(stored("SO_15", 2), r.want);
        EXPECT_EQ(messages(), r.listed ? std::vector<std::string>{beyond12} : std::vector<std::string>{});
        // The large-factory twin against SO_20.
        SO_KEISAN::StartCheckRun();
        put("SO_20", {{1, r.base}});
        put("SO_30", {{1, r.price}, {2, 12.3}});
        SO_KEISAN::CheckPage_SO_30(nullptr, "L-1");
        EXPECT_DOUBLE_EQ(stored("SO_30", 2), r.want);
        EXPECT_EQ(messages().size(), r.listed ? 1u : 0u);
    }
    // The decision page's ratio against page 6's value per ㎡ of 100: 123,456 × 101.9 % → 125,000.
    SO_KEISAN::StartCheckRun();
    options({11, 25});
    put("SO_15", {{1, 123'456}});
    put("SO_08", {{8, 100}});
    put("SO_16", {{1, 5}, {2, -3}}, {{9, "街路"}, {10, "環境"}});
    SO_KEISAN::CheckPage_SO_16(nullptr, "L-1");
    EXPECT_EQ(stored("SO_16", 7), 125'000);
    EXPECT_EQ(stored("SO_16", 8), 0);
    EXPECT_EQ(messages(), std::vector<std::string>(
                              {"[L-1] の鑑定評価額及び借地権割合の決定の借地権割合が999.9％を超えるため算出できず、0 としました。確認して下さい！"}));
}

TEST_F(LeaseholdCheck, InvestigatedLeaseholdPrice) {
    struct Row {
        double standard, ratio;
        std::vector<int> on;
        double want;
    } rows[] = {
        {123'456, 60, {82}, 74'100},        // 74,073.6 to three figures
        {149'147.2, 50, {83}, 74'000},      // 74,573.6 cut below thousands
        {149'147.2, 50, {88}, 75'000},      // half up to thousands
        {149'147.2, 50, {83, 88}, 74'000},  // the first rule that is set decides
        {123'456, 0, {82}, 0},
        {123'456, 60, {84}, 55'555},        // 手入力: the entered price stays
        {123'456, 60, {}, 55'555},
    };
    for (const Row& r : rows) {
        options(r.on);
        put("SO_06", {{1, r.standard}});
        put("SO_10", {{1, 55'555}, {2, r.ratio}});
        SO_KEISAN::CheckPage_SO_10(nullptr, "L-1");
        EXPECT_EQ(stored("SO_10", 1), r.want) << r.standard << " " << r.ratio;
    }
    // Base "１㎡価格" with page 6 not entered: base 0, price 0.
    options({82});
    core::fileSettings().Set01Texts[1] = "１㎡価格";
    SO_KEISAN::CheckPage_SO_10(nullptr, "L-1");
    EXPECT_EQ(stored("SO_10", 1), 0);
    put("SO_08", {{8, 100'000}});
    SO_KEISAN::CheckPage_SO_10(nullptr, "L-1");
    EXPECT_EQ(stored("SO_10", 1), 60'000);
    // The large-factory twin reads SO_20 and SO_22.
    core::fileSettings().Set01Texts[1] = "";
    put("SO_20", {{1, 123'456}});
    put("SO_25", {{2, 60}});
    SO_KEISAN::CheckPage_SO_25(nullptr, "L-1");
    EXPECT_EQ(stored("SO_25", 1), 74'100);
}

// The check's own steps on a case's block (price, 事情, 時点, a個別, b借地, a地域, b地域, trial price)
// and its two boxes, run through both twins: a factor of 0 is the factor 1 and leaves the factor 0;
// a地域条件 and b借地条件 (regional) of 0 tick their boxes, a value clears them; a case without a price
// has its trial price and both boxes cleared, its factors kept as the page holds them.
TEST_F(LeaseholdCheck, ComparisonCheckStepsOfBothTwins) {
    struct Row {
        const char* what;
        bool toYen;  // Set01Options slot 13
        std::array<double, 8> block;
        std::array<double, 2> boxes;
        std::array<double, 8> want;
        std::array<double, 2> wantBoxes;
    };
    const Row rows[] = {
        // 100,000 × 100/100 × 102.5/100 × 100/95 × 1 × 1 × 100/110 = 98,086.12…
        {"worked example to yen", true, {100'000, 100, 102.5, 95, 0, 0, 110, 1}, {0, 1},
         {100'000, 100, 102.5, 95, 0, 0, 110, 98'086}, {1, 0}},
        {"worked example to three figures", false, {100'000, 100, 102.5, 95, 0, 0, 110, 1}, {0, 1},
         {100'000, 100, 102.5, 95, 0, 0, 110, 98'100}, {1, 0}},
        {"a地域条件 given clears its box", true, {100'000, 100, 100, 100, 100, 80, 100, 0}, {1, 1},
         {100'000, 100, 100, 100, 100, 80, 100, 125'000}, {0, 0}},
        {"b借地条件 (regional) of 0 ticks the second box", true, {100'000, 100, 100, 100, 100, 100, 0, 0}, {0, 0},
         {100'000, 100, 100, 100, 100, 100, 0, 100'000}, {0, 1}},
        {"every factor 0", true, {123'456.7, 0, 0, 0, 0, 0, 0, 0}, {0, 0}, {123'456.7, 0, 0, 0, 0, 0, 0, 123'457}, {1, 1}},
        {"every factor 0 to three figures", false, {123'456.7, 0, 0, 0, 0, 0, 0, 0}, {0, 0},
         {123'456.7, 0, 0, 0, 0, 0, 0, 123'000}, {1, 1}},
        {"事情 and 時点 of 0 are the factor 1", true, {100'000, 0, 0, 80, 125, 100, 100, 0}, {0, 0},
         {100'000, 0, 0, 80, 125, 100, 100, 100'000}, {0, 0}},
        {"no price: the trial price cleared, the factors kept", true, {0, 80, 90, 95, 100, 105, 110, 5}, {1, 1},
         {0, 80, 90, 95, 100, 105, 110, 0}, {0, 0}},
        {"no price, the page's 100s kept", true, {0, 100, 100, 100, 100, 100, 100, 0}, {0, 0},
         {0, 100, 100, 100, 100, 100, 100, 0}, {0, 0}},
    };
    struct Twin {
        const char* page;
        void (*check)(forms::Form*, const std::string&);
    };
    for (const Twin& twin : {Twin{"SO_11", &SO_KEISAN::CheckPage_SO_11}, Twin{"SO_26", &SO_KEISAN::CheckPage_SO_26}}) {
        SCOPED_TRACE(twin.page);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            for (const Row& r : rows) {
                SCOPED_TRACE(r.what);
                options({});
                core::fileSettings().Set01Options[13] = r.toYen ? 1 : 0;
                Numbers n;
                for (int i = 0; i < 8; ++i) n[11 * k + 4 + i] = r.block[i];
                put(twin.page, n, {}, {{2 * k, r.boxes[0]}, {2 * k + 1, r.boxes[1]}});
                twin.check(nullptr, "L-1");
                for (int i = 0; i < 8; ++i) EXPECT_EQ(stored(twin.page, 11 * k + 4 + i), r.want[i]) << i;
                EXPECT_EQ(stored(twin.page, 2 * k, 2), r.wantBoxes[0]);
                EXPECT_EQ(stored(twin.page, 2 * k + 1, 2), r.wantBoxes[1]);
                EXPECT_EQ(stored(twin.page, 34), r.want[7]);
            }
        }
        // The average of the trial prices that are not 0, half up: 98,765 and 101,234 give 99,999.5.
        options({13});
        put(twin.page, {{4, 98'765}, {15, 101'234}, {26, 0}, {27, 80}, {33, 5}});
        twin.check(nullptr, "L-1");
        EXPECT_EQ(stored(twin.page, 34), 100'000);
        EXPECT_EQ(stored(twin.page, 11), 98'765);
        EXPECT_EQ(stored(twin.page, 27), 80);  // the case without a price keeps its factor
        // No case with a price: no average, the factors as they were.
        put(twin.page, {{5, 100}, {16, 100}, {27, 100}, {34, 5}});
        twin.check(nullptr, "L-1");
        for (int v : {5, 16, 27}) EXPECT_EQ(stored(twin.page, v), 100) << v;
        EXPECT_EQ(stored(twin.page, 34), 0);
    }
    // A key with an empty name but a number is looked up.
    put("SO_11", {{12, 5}, {15, 50'000}});
    SO_KEISAN::StartCheckRun();
    SO_KEISAN::CheckPage_SO_11(nullptr, "L-1");
    EXPECT_EQ(messages(), std::vector<std::string>({"[L-1] 取引事例マスタのファイルが存在しません。"}));
}

TEST_F(LeaseholdCheck, ComparisonCasesFromTheMaster) {
    put("SO_11", {{1, 7}, {4, 50'000}, {12, 0}}, {{1, "事例"}, {4, "消えた事例"}});
    SO_KEISAN::CheckPage_SO_11(nullptr, "L-1");
    // Both cases find the master missing: said once.
    EXPECT_EQ(messages(), std::vector<std::string>({"[L-1] 取引事例マスタのファイルが存在しません。"}));
    SO_KEISAN::StartCheckRun();
    const std::string master = folder() + "/SO_T01.MDB";
    Sou_jirei::CreateT01Database(master);
    {
        dao::Database db = dao::Database::open(master);
        db.execute(
            "INSERT INTO 主テーブル (管理名, 管理番号, 所在, 取引年号, 取引年, 取引月, 借地取引価格, 借地事情補正, "
            "借地時点修正, 借地個別条件, 借地借地条件, 借地推定価格) VALUES ('事例', 7, '港区', '令和', 5, 4, 80000, 100, "
            "NULL, 100, 100, 80000)");
    }
    put("SO_11", {{1, 7}, {6, 101}, {4, 50'000}, {12, 0}}, {{1, "事例"}, {4, "消えた事例"}});
    SO_KEISAN::CheckPage_SO_11(nullptr, "L-1");
    // The missing case keeps its key and is named (no digits for number 0); a Null field keeps the
    // page's value.
    EXPECT_EQ(messages(), std::vector<std::string>(
                              {"[L-1] で採用している、消えた事例－の事例が、取引事例マスタの中に存在しません。確認をしてください！"}));
    EXPECT_EQ(stored("SO_11", 4), 80'000);
    EXPECT_EQ(stored("SO_11", 6), 101);
    EXPECT_EQ(stored("SO_11", 11), CALCLIB::RoundByMode(80'000 * 1.01, CALCLIB::ModeThreeFigures, 0));
    dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_11"));
    EXPECT_EQ(store::loadPage(db, "L-1").values.text({1, 4}), "消えた事例");
    EXPECT_EQ(store::loadPage(db, "L-1").values.text({1, 2}), "港区");
    // Named again at the next check, before the next output.
    SO_KEISAN::StartCheckRun();
    SO_KEISAN::CheckPage_SO_11(nullptr, "L-1");
    EXPECT_EQ(messages(), std::vector<std::string>(
                              {"[L-1] で採用している、消えた事例－の事例が、取引事例マスタの中に存在しません。確認をしてください！"}));
}

TEST_F(LeaseholdCheck, RentDifferencePage) {
    // 200,000 × 2.5 % = 5,000; r 4.5 − g 0.5 = 4.0; 1,200 ÷ 4 % = 30,000 before the kind 4 rounding.
    put("SO_13", {{1, 200'000}, {2, 2.5}, {4, 800}, {6, 6'000}, {9, 1'200}, {10, 4.5}, {11, 0.5}});
    SO_KEISAN::CheckPage_SO_13(nullptr, "L-1");
    EXPECT_EQ(stored("SO_13", 3), 5'000);
    EXPECT_EQ(stored("SO_13", 5), 5'800);
    EXPECT_EQ(stored("SO_13", 7), -200);   // the paid rent above the normal rent stays negative
    EXPECT_DOUBLE_EQ(stored("SO_13", 12), 4.0);
    EXPECT_EQ(stored("SO_13", 13), CALCLIB::RoundBySettings(30'000, 4, 0));
    put("SO_13", {{1, 200'000}, {2, 0}, {9, 1'200}, {10, 3}, {11, 3}});
    SO_KEISAN::CheckPage_SO_13(nullptr, "L-1");
    EXPECT_EQ(stored("SO_13", 3), 0);
    EXPECT_EQ(stored("SO_13", 12), 0);
    EXPECT_EQ(stored("SO_13", 13), 0);
    // The large-factory page: the 還元利回り is entered.
    put("SO_28", {{1, 200'000}, {2, 2.5}, {9, 1'200}, {10, 4.0}});
    SO_KEISAN::CheckPage_SO_28(nullptr, "L-1");
    EXPECT_EQ(stored("SO_28", 3), 5'000);
    EXPECT_EQ(stored("SO_28", 11), CALCLIB::RoundBySettings(30'000, 10, 1));
    SO_KEISAN::CheckPage_SO_28(nullptr, "L-2");
    EXPECT_EQ(messages(), std::vector<std::string>({"[L-2] の賃料差額により求める収益価格データが存在しません（11頁）。"}));
}

TEST_F(LeaseholdCheck, LeaseholdDecisionPage) {
    put("SO_15", {{1, 123'456}});
    put("SO_08", {{8, 200'000}});
    put("SO_30", {{1, 123'456}});
    put("SO_22", {{8, 200'000}});
    // 街路 5 and 環境 −3: 100 × 1.05 × 0.97 = 101.85 → 101.9; 123,456 × 101.9 % = 125,801.664. Where
    // several value options are on, the general check takes 66 before 26 before 25 before 24, the
    // large-factory check 24 before 25 before 66 (26 not looked at). A ratio by hand (slot 20): the
    // general check works the rest out, the large-factory check stores the page back as it stands.
    struct Figures {
        double unit, ratio;
    };
    struct Row {
        std::vector<int> on;
        Figures general, factory;
    } rows[] = {
        {{11, 25}, {125'000, 62.5}, {125'000, 62.5}},
        {{11, 24}, {126'000, 63.0}, {126'000, 63.0}},
        {{11, 24, 25}, {125'000, 62.5}, {126'000, 63.0}},
        {{11, 25, 26}, {77'777, 38.9}, {125'000, 62.5}},
        {{11, 24, 19}, {126'000, 63}, {126'000, 63}},
        {{11, 24, 20}, {126'000, 33.3}, {77'777, 33.3}},
        {{11}, {77'777, 38.9}, {77'777, 38.9}},  // the value by hand stays and drives the ratio
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::PrintToString(r.on));
        options(r.on);
        put("SO_16", {{1, 5}, {2, -3}, {7, 77'777}, {8, 33.3}, {10, 9}}, {{9, "街路"}, {10, "環境"}});
        SO_KEISAN::CheckPage_SO_16(nullptr, "L-1");
        EXPECT_DOUBLE_EQ(stored("SO_16", 10), 5.0);
        EXPECT_DOUBLE_EQ(stored("SO_16", 12), -3.0);
        EXPECT_DOUBLE_EQ(stored("SO_16", 6), 101.9);
        EXPECT_DOUBLE_EQ(stored("SO_16", 16), 1.9);
        EXPECT_EQ(stored("SO_16", 7), r.general.unit);
        EXPECT_DOUBLE_EQ(stored("SO_16", 8), r.general.ratio);

        const bool asStored = std::count(r.on.begin(), r.on.end(), 20) > 0;
        put("SO_31", {{1, 77'777}, {2, 33.3}, {3, 5}, {4, -3}, {9, 55.5}, {10, 9}, {16, 7}}, {{8, "街路"}, {9, "環境"}});
        SO_KEISAN::CheckPage_SO_31(nullptr, "L-1");
        EXPECT_DOUBLE_EQ(stored("SO_31", 9), asStored ? 55.5 : 101.9);
        EXPECT_DOUBLE_EQ(stored("SO_31", 10), asStored ? 9.0 : 5.0);
        EXPECT_DOUBLE_EQ(stored("SO_31", 12), asStored ? 0.0 : -3.0);
        EXPECT_DOUBLE_EQ(stored("SO_31", 16), asStored ? 7.0 : 1.9);
        EXPECT_EQ(stored("SO_31", 1), r.factory.unit);
        EXPECT_DOUBLE_EQ(stored("SO_31", 2), r.factory.ratio);
    }
    // The file's breakdown rule (和 by default, 積整, 積小) is shown only: both pages multiply, to one
    // decimal (和 would give 102.0, 積整 102).
    for (const std::vector<int>& rule : {std::vector<int>{25}, {9, 25}, {10, 25}, {11, 25}}) {
        options(rule);
        put("SO_16", {{1, 5}, {2, -3}}, {{9, "街路"}, {10, "環境"}});
        SO_KEISAN::CheckPage_SO_16(nullptr, "L-1");
        EXPECT_DOUBLE_EQ(stored("SO_16", 6), 101.9) << rule.front();
        put("SO_31", {{3, 5}, {4, -3}}, {{8, "街路"}, {9, "環境"}});
        SO_KEISAN::CheckPage_SO_31(nullptr, "L-1");
        EXPECT_DOUBLE_EQ(stored("SO_31", 9), 101.9) << rule.front();
    }
    // 画地 −100 then −10, each check by its page's rule: the general page keeps the product 0 (画地 −100,
    // the rate 0, no value and no ratio); the large-factory page starts it afresh (−10, the rate 90.0,
    // 123,456 × 90 % = 111,110.4 to 111,000, the ratio 55.5).
    options({24});
    put("SO_16", {{1, -100}, {2, -10}}, {{9, "画地"}, {10, "画地"}});
    SO_KEISAN::CheckPage_SO_16(nullptr, "L-1");
    EXPECT_DOUBLE_EQ(stored("SO_16", 13), -100);
    EXPECT_DOUBLE_EQ(stored("SO_16", 6), 0);
    EXPECT_DOUBLE_EQ(stored("SO_16", 16), -100);
    EXPECT_EQ(stored("SO_16", 7), 0);
    EXPECT_EQ(stored("SO_16", 8), 0);
    put("SO_31", {{3, -100}, {4, -10}}, {{8, "画地"}, {9, "画地"}});
    SO_KEISAN::CheckPage_SO_31(nullptr, "L-1");
    EXPECT_DOUBLE_EQ(stored("SO_31", 13), -10);
    EXPECT_DOUBLE_EQ(stored("SO_31", 9), 90);
    EXPECT_DOUBLE_EQ(stored("SO_31", 16), -10);
    EXPECT_EQ(stored("SO_31", 1), 111'000);
    EXPECT_DOUBLE_EQ(stored("SO_31", 2), 55.5);

    // Fee-simple price 0: ratio 0; no page row: one message, nothing written.
    options({24});
    put("SO_08", {{8, 0}});
    put("SO_16", {{1, 5}}, {{9, "街路"}});
    SO_KEISAN::CheckPage_SO_16(nullptr, "L-1");
    EXPECT_EQ(stored("SO_16", 8), 0);
    SO_KEISAN::CheckPage_SO_16(nullptr, "L-3");
    EXPECT_EQ(messages(), std::vector<std::string>({"[L-3] の鑑定評価額及び借地権割合の決定データが存在しません（13頁）。"}));
}

TEST_F(LeaseholdCheck, LandResidualFollowsTheIncomePage) {
    const Numbers figures{{1, 3},   {2, 9'000'000}, {3, 3'000'000}, {5, 2'000'000}, {7, 0.9},
                          {21, 5.0}, {22, 1.0},      {24, 77},        {25, 88}};
    // 算定方法 3 on page 2: the direct-method figures and the price are cleared, method 3 stored.
    put("SO_04", {}, {}, {}, 3.0);
    put("SO_12", figures, {{1, "直接"}}, {{0, 250}}, 1.0);
    SO_KEISAN::CheckPage_SO_12(nullptr, "L-1");
    for (int k : {1, 2, 3, 4, 9, 21, 23, 24, 25}) EXPECT_EQ(stored("SO_12", k), 0) << k;
    EXPECT_EQ(stored("SO_12", 0, 2), 0);
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_12"));
        EXPECT_EQ(store::loadPage(db, "L-1").values.head.at("算定方法").toDouble(), 3);
    }
    // 算定方法 1 without the case master: reported, the page's figures recomputed.
    put("SO_04", {{1, 3}}, {{1, "直接"}}, {}, 1.0);
    put("SO_12", figures, {{1, "直接"}}, {{0, 250}}, 1.0);
    SO_KEISAN::StartCheckRun();
    SO_KEISAN::CheckPage_SO_12(nullptr, "L-1");
    EXPECT_EQ(messages(), std::vector<std::string>({"[L-1] 収益事例マスタ（直接）のファイルが存在しません。"}));
    EXPECT_EQ(stored("SO_12", 4), 6'000'000);
    EXPECT_EQ(stored("SO_12", 6), 4'000'000);
    EXPECT_EQ(stored("SO_12", 8), 3'600'000);
    EXPECT_DOUBLE_EQ(stored("SO_12", 23), 4.0);
    const double total = CALCLIB::RoundBySettings(3'600'000 / 0.04, 6, 0);
    EXPECT_EQ(stored("SO_12", 25), total);
    EXPECT_EQ(stored("SO_12", 24), CALCLIB::RoundBySettings(total / 250, 4, 0));
    // Negative net income of the leasehold: the corrected income and the price become 0, α stays.
    put("SO_12", {{2, 1'000'000}, {3, 500'000}, {5, 900'000}, {7, 0.9}, {21, 5}, {22, 1}}, {}, {{0, 250}}, 1.0);
    put("SO_04", {}, {}, {}, 1.0);
    SO_KEISAN::CheckPage_SO_12(nullptr, "L-1");
    EXPECT_EQ(stored("SO_12", 6), -400'000);
    EXPECT_EQ(stored("SO_12", 7), 0.9);
    for (int k : {8, 9, 24, 25}) EXPECT_EQ(stored("SO_12", k), 0) << k;
    // 算定方法 2 on page 2: the leasehold price keeps what the user entered; 3 makes it 0.
    for (const auto& [method, unit, total] : {std::tuple{2.0, 11'111.0, 2'222'222.0}, std::tuple{3.0, 0.0, 0.0}}) {
        SCOPED_TRACE(method);
        put("SO_04", {}, {}, {}, method);
        put("SO_12", {{2, 1'000'000}, {7, 1}, {21, 5}, {24, 11'111}, {25, 2'222'222}}, {}, {{0, 250}}, 1.0);
        SO_KEISAN::CheckPage_SO_12(nullptr, "L-1");
        EXPECT_EQ(stored("SO_12", 24), unit);
        EXPECT_EQ(stored("SO_12", 25), total);
    }
    put("SO_04", {}, {}, {}, 1.0);
    // The tax-office workbook mode recomputes nothing.
    core::fileSettings().Set01Options[65] = 1;
    put("SO_12", {{2, 1'000}, {3, 400}, {4, 5}}, {}, {}, 1.0);
    SO_KEISAN::CheckPage_SO_12(nullptr, "L-1");
    EXPECT_EQ(stored("SO_12", 4), 5);
}

}  // namespace

// --- the pages show what the check stored ------------------------------------------------------------

#include "sheets/SO_10.h"
#include "sheets/SO_11.h"
#include "sheets/SO_13.h"
#include "sheets/SO_15.h"
#include "sheets/SO_16.h"
#include "sheets/general_pages_fixture.h"

namespace {

class LeaseholdCheckAndPage : public sheet_testing::GeneralPagesFixture {
protected:
    void SetUp() override {
        GeneralPagesFixture::SetUp();
        SO_KEISAN::StartCheckRun();
        addLand(1, "A", 1, 1);
        addLand(2, "I", 1, 2);
    }
    void putNumbers(const std::string& page, const std::string& land, const Numbers& n, const Texts& t = {}) {
        for (const auto& [k, x] : n) putRow(page, "実数テーブル", land, 1, k, x);
        for (const auto& [k, x] : t) putRow(page, "文字テーブル", land, 1, k, x);
        putHead(page, land);
    }
    double stored(const std::string& page, const std::string& land, int k, int group = 1) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(page));
        return store::loadLandValues(db, land).number({double(group), double(k)});
    }
};

TEST_F(LeaseholdCheckAndPage, EveryPageRecomputesToTheFiguresTheCheckStored) {
    for (int slot : {11, 24, 83, 13}) core::fileSettings().Set01Options[slot] = 1;
    putNumbers("SO_06", "A", {{1, 123'456}});
    putNumbers("SO_06", "I", {{1, 149'147.2}});
    putNumbers("SO_08", "A", {{8, 200'000}, {7, 40'000'000}});
    putNumbers("SO_10", "I", {{2, 50}});
    putNumbers("SO_11", "A", {{4, 100'000}, {5, 100}, {6, 102.5}, {7, 95}, {8, 0}, {9, 0}, {10, 110}, {15, 98'000}});
    putNumbers("SO_13", "A", {{1, 200'000}, {2, 2.5}, {4, 800}, {6, 6'000}, {9, 1'200}, {10, 4.5}, {11, 0.5}});
    putNumbers("SO_15", "A", {{1, 98'765}});
    putNumbers("SO_16", "A", {{1, 5}, {2, -3}, {3, 2}}, {{9, "街路"}, {10, "環境"}, {11, "画地"}});
    SO_KEISAN::CheckReportIppan(nullptr, "A");
    SO_KEISAN::CheckReportIppan(nullptr, "I");

    struct Box {
        const char* page;
        const char* land;
        std::vector<int> boxes;
    };
    const auto compare = [&](forms::Form& page, const Box& b, auto& numbers) {
        ASSERT_EQ(page.name(), b.page);
        for (int k : b.boxes) EXPECT_EQ(numbers[k].value(), stored(b.page, b.land, k)) << b.page << " " << k;
    };
    const auto close = [](auto& page) { page.SSActiveToolBars1.run("ID_戻る"); };
    auto& p10 = open<sheets::SO_10>("SO_10");
    compare(p10, {"SO_10", "I", {1, 2}}, p10.ImNumber1);
    EXPECT_EQ(p10.ImNumber1[1].value(), 74'000);
    close(p10);
    auto& p11 = open<sheets::SO_11>("SO_11");
    compare(p11, {"SO_11", "A", {4, 5, 6, 7, 8, 10, 11, 15, 16, 22, 34}}, p11.ImNumber1);
    EXPECT_EQ(p11.ImNumber1[11].value(), 98'086);
    // The one figure the two keep apart: the check keeps an a地域条件 of 0 with its box ticked, the
    // page shows it as 100.
    EXPECT_EQ(stored("SO_11", "A", 9), 0);
    EXPECT_EQ(stored("SO_11", "A", 0, 2), 1);
    EXPECT_EQ(p11.ImNumber1[9].value(), 100);
    close(p11);
    auto& p13 = open<sheets::SO_13>("SO_13");
    compare(p13, {"SO_13", "A", {3, 5, 7, 12, 13}}, p13.ImNumber1);
    close(p13);
    auto& p15 = open<sheets::SO_15>("SO_15");
    compare(p15, {"SO_15", "A", {1, 2}}, p15.ImNumber1);
    EXPECT_DOUBLE_EQ(p15.ImNumber1[2].value(), 80.0);
    close(p15);
    auto& p16 = open<sheets::SO_16>("SO_16");
    compare(p16, {"SO_16", "A", {6, 7, 8, 10, 11, 12, 13, 14, 15, 16}}, p16.ImNumber1);
    EXPECT_EQ(p16.ImNumber1[7].value(), 103'000);   // 98,765 × 103.9 % to three figures
}

}  // namespace

// The leasehold comparison page and its check store the same: the page left as it came up, then
// checked, then left again keeps every value, slots without a price and a b借地条件 of 0 included.
TEST_F(LeaseholdCheck, ThePageAndItsCheckStoreTheSameInBothSeries) {
    sheets::RegisterGeneralSheets();
    sheets::RegisterLargeFactorySheets();
    const struct {
        const char* page;
        int kind;
        void (*check)(forms::Form*, const std::string&);
    } twins[] = {{"SO_11", 1, &SO_KEISAN::CheckPage_SO_11}, {"SO_26", 4, &SO_KEISAN::CheckPage_SO_26}};
    for (const auto& twin : twins) {
        SCOPED_TRACE(twin.page);
        std::filesystem::remove(SOU_SOUZO::RegistryPath());
        addLand(1, "L-1", twin.kind, 1);
        Numbers n{{4, 50'000}};
        for (int k = 0; k < 3; ++k)
            for (int f = 5; f <= 10; ++f) n[11 * k + f] = 100;
        n[10] = 0;   // slot a's b借地条件 (regional): neutral, its box ticked
        put(twin.page, n);
        auto values = [&] {
            dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(twin.page));
            return store::loadLandValues(db, "L-1").numbers;
        };
        auto visit = [&] {
            forms::Form menu("SO_MENU1");
            forms::Form* w = SOU_SOUZO::OpenPageFromMenu(twin.page, menu);
            ASSERT_NE(w, nullptr);
            dynamic_cast<forms::Toolbar*>(w->find("SSActiveToolBars1"))->run("ID_戻る");
        };
        visit();
        const auto shown = values();
        EXPECT_EQ(shown.at({2, 1}), std::optional<double>(1.0));
        twin.check(nullptr, "L-1");
        EXPECT_EQ(values(), shown);
        visit();
        EXPECT_EQ(values(), shown);
    }
}
