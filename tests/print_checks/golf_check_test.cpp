// The golf-course report's chain on fixture databases: the cost method and the sales comparison with
// their golf cases, the income approach with the registry's area, the published prices of SO_K04 and
// the appraised-value decision.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "cases/published_cases.h"
#include "cases/transaction_databases.h"
#include "core/common/calclib.h"
#include "output/frm_msg_list.h"
#include "print/checks/page_checks.h"
#include "platform/forms/form.h"
#include "platform/forms/toolbar.h"
#include <cmath>
#include "sheets/golf_sheets.h"
#include "store/navigation.h"
#include "sheets/page_fixture.h"
#include "store/creator.h"
#include "store/page_values.h"

namespace {

using Numbers = std::map<int, double>;
using Texts = std::map<int, std::string>;

class GolfCheck : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        SO_KEISAN::StartCheckRun();
    }
    void put(const std::string& page, const Numbers& n, const Texts& t = {}, const Numbers& second = {},
             const std::string& land = "G-1") {
        const std::string path = SOU_SOUZO::PageDatabasePath(page);
        dao::Database db = std::filesystem::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreatePageDatabase(page, path);
        db.execute("DELETE FROM 実数テーブル WHERE 標準地番号 = ?", {land});
        db.execute("DELETE FROM 文字テーブル WHERE 標準地番号 = ?", {land});
        store::PageValues v;
        for (auto& [k, x] : n) v.numbers[{1, double(k)}] = x;
        for (auto& [k, x] : second) v.numbers[{2, double(k)}] = x;
        for (auto& [k, x] : t) v.texts[{1, double(k)}] = x;
        store::savePage(db, land, v);
    }
    double stored(const std::string& page, int k, int group = 1) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(page));
        const auto v = store::loadLandValues(db, "G-1");
        const auto it = v.numbers.find({double(group), double(k)});
        return it == v.numbers.end() || !it->second ? 0.0 : *it->second;
    }
    std::vector<std::string> messages() {
        std::vector<std::string> out;
        auto& g = SO_KEISAN::CheckMessages().SSErr_Mess;
        for (int r = 1; r <= g.MaxRows(); ++r) out.push_back(g.GetText(1, r));
        return out;
    }
    void registerGolfLand(double area) {
        addLand(1, "G-1", 5, 1);
        putRow("SO_02", "実数テーブル", "G-1", 1, 1, area);
    }
};

TEST_F(GolfCheck, CostMethodPage) {
    registerGolfLand(200'000);
    core::fileSettings().Set01Options[13] = 1;
    // Case a: 100,000 × 102 % × 100/95 = 107,368.42…, regional factor 0 with its box ticked (neutral).
    // Case b: 50,000 with a regional factor of 110: 45,454.5… → 45,455. Case c: no price.
    put("SO_32",
        {{5, 100'000}, {6, 0}, {7, 102}, {8, 95}, {9, 0}, {15, 50'000}, {19, 110}, {25, 0}, {26, 90}, {30, 9}, {81, 555},
         {32, 10'000}, {33, 1'000}, {34, 500}, {35, 200}, {84, 100}, {91, 50}, {37, 300}, {94, 800}, {60, 9'000}, {36, 1}},
        {}, {{0, 1}, {1, 1}});
    SO_KEISAN::CheckPage_SO_32(nullptr, "G-1");
    EXPECT_NEAR(stored("SO_32", 79), 107'368.421, 0.001);
    EXPECT_EQ(stored("SO_32", 10), 107'368);
    EXPECT_EQ(stored("SO_32", 0, 2), 1);
    EXPECT_EQ(stored("SO_32", 9), 0);
    EXPECT_EQ(stored("SO_32", 20), 45'455);
    EXPECT_EQ(stored("SO_32", 1, 2), 0);
    EXPECT_EQ(stored("SO_32", 26), 100);   // an empty slot takes factors 100, as on the page …
    EXPECT_EQ(stored("SO_32", 81), 555);   // … but keeps its 推定価格
    EXPECT_EQ(stored("SO_32", 31), 76'412);   // (107,368 + 45,455) ÷ 2 half up
    EXPECT_EQ(stored("SO_32", 36), 1'850);
    EXPECT_EQ(stored("SO_32", 41), 12'150);
    const double cost = CALCLIB::RoundBySettings(12'150 - 800, 15, 2);
    EXPECT_EQ(stored("SO_32", 43), cost);
    const double adopted = CALCLIB::RoundBySettings(CALCLIB::RoundByMode((cost + 9'000) / 2, 1, 0), 15, 2);
    EXPECT_EQ(stored("SO_32", 93), adopted);
    EXPECT_EQ(stored("SO_32", 92), CALCLIB::RoundByMode(adopted * 200'000, 1, 0));

    // Three figures under the other setting.
    core::fileSettings().Set01Options[13] = 0;
    put("SO_32", {{5, 123'456.7}});
    SO_KEISAN::CheckPage_SO_32(nullptr, "G-1");
    EXPECT_EQ(stored("SO_32", 10), 123'000);
}

// A case's 地域格差 of 0 is no regional factor: the check keeps the 0, ticks the case's "-" box and
// applies the factor 1, whether the box was ticked or not; a 地域格差 other than 0 unticks it.
TEST_F(GolfCheck, CostMethodRegionalFactorOfZeroTicksTheDashBox) {
    registerGolfLand(1'000);
    core::fileSettings().Set01Options[13] = 1;
    const struct {
        const char* what;
        double regional, box;          // stored before the check
        double regionalAfter, boxAfter, value;
    } rows[] = {
        {"0, box not ticked", 0, 0, 0, 1, 100'000},
        {"0, box ticked", 0, 1, 0, 1, 100'000},
        {"125, box ticked", 125, 1, 125, 0, 80'000},
        {"125, box not ticked", 125, 0, 125, 0, 80'000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        put("SO_32", {{5, 100'000}, {9, row.regional}}, {}, {{0, row.box}});
        SO_KEISAN::CheckPage_SO_32(nullptr, "G-1");
        EXPECT_EQ(stored("SO_32", 9), row.regionalAfter);
        EXPECT_EQ(stored("SO_32", 0, 2), row.boxAfter);
        EXPECT_EQ(stored("SO_32", 10), row.value);
    }
}

TEST_F(GolfCheck, CostMethodPageIsSavedWhenAStepFails) {
    // The case's figures overflow: its 推定価格 is 0 as on the page (never the old figure, never inf),
    // everything else is worked out and saved.
    put("SO_32", {{5, 1e308}, {6, 0.5}, {79, 7}, {33, 1'000}, {94, 1'000}, {60, 5'000}});
    SO_KEISAN::CheckPage_SO_32(nullptr, "G-1");
    EXPECT_EQ(stored("SO_32", 79), 0);
    EXPECT_EQ(stored("SO_32", 10), 0);
    EXPECT_EQ(stored("SO_32", 36), 1'000);
    EXPECT_EQ(stored("SO_32", 93), CALCLIB::RoundBySettings(5'000, 15, 2));
    EXPECT_EQ(stored("SO_32", 92), 0);   // no registry: no area
    SO_KEISAN::CheckPage_SO_32(nullptr, "G-2");
    EXPECT_EQ(messages(), std::vector<std::string>({"[G-2] の原価法データが存在しません（1頁）。"}));
}

TEST_F(GolfCheck, SalesComparisonPage) {
    const std::string master = folder() + "/SO_T03.MDB";
    Sou_jirei::CreateT03Database(master);
    {
        dao::Database db = dao::Database::open(master);
        db.execute(
            "INSERT INTO 主テーブル (管理名, 管理番号, 所在, 取引年号, 取引年, 取引月, 土地規模, 土地取引価格, 土地事情補正, "
            "土地時点修正, 土地建付減価, 土地建付ハイホン, 土地標準化補正) VALUES ('G', 1, '箱根町', '令和', 5, 4, 900000, "
            "98765, 100, 100, 90, 1, 100)");
        db.execute(
            "INSERT INTO 主テーブル (管理名, 管理番号, 所在, 土地取引価格, 土地建付減価, 土地建付ハイホン) VALUES ('G', 2, "
            "'熱海市', 80000, 0, 0)");
    }
    put("SO_34", {{1, 1}, {10, 100}, {12, 2}, {21, 0}, {27, 0}, {34, 5}}, {{1, "G"}, {4, "G"}, {7, "なし"}},
        {{4, 1}, {5, 1}});
    SO_KEISAN::CheckPage_SO_34(nullptr, "G-1");
    // Case a: the box copied as 1 is cleared, its factor 100/90 applies; three figures: 109,738.9 → 110,000.
    EXPECT_EQ(stored("SO_34", 0, 2), 0);
    EXPECT_NEAR(stored("SO_34", 36), 109'738.889, 0.001);
    EXPECT_EQ(stored("SO_34", 11), 110'000);
    // Case b: 建付減価 0 and 地域格差 0: its "－" box on, both factors 1; 地域格差 shows 100 and the reset
    // box is stored unticked, as on the page.
    EXPECT_EQ(stored("SO_34", 2, 2), 1);
    EXPECT_EQ(stored("SO_34", 3, 2), 0);
    EXPECT_EQ(stored("SO_34", 21), 100);
    EXPECT_EQ(stored("SO_34", 22), 80'000);
    EXPECT_EQ(stored("SO_34", 34), 95'000);
    EXPECT_EQ(stored("SO_34", 4, 2), 0);   // no case c
    EXPECT_EQ(messages(), std::vector<std::string>(
                              {"[G-1] で採用している、なし－の事例が、取引事例マスタの中に存在しません。確認をしてください！"}));
}

TEST_F(GolfCheck, IncomeApproachPage) {
    put("SO_35", {{1, 9'000'000}, {2, 1'000'000}, {3, 6'000'000}, {5, 1'000'000}, {8, 5}}, {}, {{0, 123}});
    SO_KEISAN::CheckPage_SO_35(nullptr, "G-1");
    EXPECT_EQ(messages(), std::vector<std::string>({"[G-1] 標準地登録のファイルが存在しません。"}));
    EXPECT_EQ(stored("SO_35", 0, 2), 0);
    EXPECT_EQ(stored("SO_35", 6), 3'000'000);
    EXPECT_EQ(stored("SO_35", 7), 0);
    EXPECT_EQ(stored("SO_35", 10), 0);

    addLand(1, "Other", 5, 0);
    SO_KEISAN::StartCheckRun();
    put("SO_35", {{1, 9'000'000}, {2, 1'000'000}, {3, 6'000'000}, {5, 1'000'000}, {8, 5}}, {}, {{0, 100'000}});
    SO_KEISAN::CheckPage_SO_35(nullptr, "G-1");
    EXPECT_EQ(messages(), std::vector<std::string>({"[G-1] が標準地登録の中に存在しません。確認をしてください！"}));
    EXPECT_EQ(stored("SO_35", 0, 2), 100'000);   // the page's own area is used
    EXPECT_EQ(stored("SO_35", 7), 30);
    const double total = CALCLIB::RoundBySettings(60'000'000, 18, 2);
    EXPECT_EQ(stored("SO_35", 10), total);
    EXPECT_EQ(stored("SO_35", 9), CALCLIB::RoundBySettings(total / 100'000, 16, 2));

    registerGolfLand(50'000);
    put("SO_35", {{1, 1'000'000}, {3, 2'000'000}, {8, 0}});
    SO_KEISAN::CheckPage_SO_35(nullptr, "G-1");
    EXPECT_EQ(stored("SO_35", 0, 2), 50'000);
    EXPECT_EQ(stored("SO_35", 6), -1'000'000);   // a loss stays negative
    EXPECT_EQ(stored("SO_35", 7), -20);
    EXPECT_EQ(stored("SO_35", 10), 0);           // no yield: no price
}

TEST_F(GolfCheck, PublishedPricePage) {
    put("SO_37", {{1, 3}, {4, 100'000}, {9, 2.5}, {10, -1.0}, {29, 0}}, {{1, "公示"}});
    SO_KEISAN::CheckPage_SO_37(nullptr, "G-1");
    EXPECT_EQ(messages(), std::vector<std::string>({"[G-1] 標準地登録のファイルが存在しません。"}));
    EXPECT_DOUBLE_EQ(stored("SO_37", 5), 101.5);   // worked out on the stored breakdown all the same
    EXPECT_EQ(stored("SO_37", 1), 3);               // the point is not refreshed

    registerGolfLand(1);
    SO_KEISAN::StartCheckRun();
    SO_KEISAN::CheckPage_SO_37(nullptr, "G-1");
    const std::string wrongTime = "[G-1] 公示価格の価格時点が前年１月ではありません！";
    EXPECT_EQ(messages(), std::vector<std::string>({"[G-1] 公示地マスタのファイルが存在しません。", wrongTime}));

    Sou_jirei::CreateK04Database(store::valuationFilePath("SO_K04.MDB"));
    SO_KEISAN::StartCheckRun();
    SO_KEISAN::CheckPage_SO_37(nullptr, "G-1");
    EXPECT_EQ(messages(), std::vector<std::string>(
                              {"[G-1] で採用している、公示－3の事例が、公示地マスタの中に存在しません。確認をしてください！",
                               wrongTime}));
    EXPECT_EQ(stored("SO_37", 1), 3);   // gone since its adoption: kept, and named at every check
}

TEST_F(GolfCheck, DecisionPage) {
    registerGolfLand(1'000);
    put("SO_36", {{1, 10'000}});
    struct Row {
        Numbers rates;
        Texts groups;
        double want10, want13, want6;
    } rows[] = {
        {{{1, 2.0}, {2, -1.5}}, {{9, "街路"}, {10, "街路"}}, 0.5, 0, 100.5},
        {{{1, 10}, {9, -10}}, {{9, "画地"}, {14, "画地"}}, 0, -1.0, 99.0},
        {{{1, 4}}, {{9, "交通"}}, 0, 0, 100.0},
        {{{1, 5}, {3, -3}}, {{9, "街路"}, {11, "環境"}}, 5.0, 0, 101.9},   // always the product
    };
    for (const Row& r : rows) {
        Numbers n = r.rates;
        n[8] = 12'300;
        put("SO_38", n, r.groups);
        SO_KEISAN::CheckPage_SO_38(nullptr, "G-1");
        EXPECT_DOUBLE_EQ(stored("SO_38", 10), r.want10);
        EXPECT_DOUBLE_EQ(stored("SO_38", 13), r.want13);
        EXPECT_DOUBLE_EQ(stored("SO_38", 6), r.want6);
        // The unit value by hand (the default) stays and gives the total.
        EXPECT_EQ(stored("SO_38", 8), 12'300);
        EXPECT_EQ(stored("SO_38", 7), CALCLIB::RoundBySettings(12'300'000, 17, 2));
    }
    core::fileSettings().Set01Options[25] = 1;   // 千切捨: 10,000 × 101.9 % = 10,190
    SO_KEISAN::CheckPage_SO_38(nullptr, "G-1");
    EXPECT_EQ(stored("SO_38", 8), 10'000);
    // 街路 −150 % forms a rate of −50: no value per ㎡ and no total, never a negative one.
    put("SO_38", {{1, -150}, {8, 12'300}, {7, 5}}, {{9, "街路"}});
    SO_KEISAN::CheckPage_SO_38(nullptr, "G-1");
    EXPECT_DOUBLE_EQ(stored("SO_38", 6), -50);
    EXPECT_DOUBLE_EQ(stored("SO_38", 16), -150);
    EXPECT_EQ(stored("SO_38", 8), 0);
    EXPECT_EQ(stored("SO_38", 7), 0);
}

// What the pages store on leaving a land, the check works out again to the same figures: the check
// and the pages share their arithmetic, also where a figure cannot be worked out.
TEST_F(GolfCheck, CheckAndPagesComeToTheSameFigures) {
    sheets::RegisterGolfSheets();
    registerGolfLand(250'000);
    core::fileSettings().Set01Options[13] = 1;
    put("SO_32", {{5, 1e308}, {6, 0.5}, {15, 123'456}, {16, 1e-9}, {17, 105}, {19, 0}, {25, 98'765}, {29, 110},
                  {32, 20'000}, {33, 3'000}, {37, 1'000}, {94, 500}, {44, 9'000}, {45, 0}, {61, 100}, {76, 1e-300}},
        {}, {{1, 1}});
    put("SO_34", {{5, 10'000}, {7, 102}, {8, 0}, {10, 98}, {16, 1e300}, {17, 1e-300}, {35, 12'300}});
    put("SO_35", {{1, 500'000'000}, {3, 380'000'000}, {5, 60'000'000}, {8, 1e-300}});
    forms::Form menu("SO_MENU1");
    for (const char* page : {"SO_32", "SO_34", "SO_35"}) {
        forms::Form* w = SOU_SOUZO::OpenPageFromMenu(page, menu);
        ASSERT_NE(w, nullptr) << page;
        auto* bar = dynamic_cast<forms::Toolbar*>(w->find("SSActiveToolBars1"));
        ASSERT_NE(bar, nullptr);
        bar->run("ID_戻る");   // saved as the page worked it out
    }
    auto all = [&](const std::string& page) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(page));
        return store::loadLandValues(db, "G-1").numbers;
    };
    for (const char* page : {"SO_32", "SO_34", "SO_35"}) {
        const auto before = all(page);
        for (const auto& [key, value] : before)
            if (value) EXPECT_TRUE(std::isfinite(*value)) << page << " " << key.index;
        if (std::string(page) == "SO_32") SO_KEISAN::CheckPage_SO_32(nullptr, "G-1");
        else if (std::string(page) == "SO_34") SO_KEISAN::CheckPage_SO_34(nullptr, "G-1");
        else SO_KEISAN::CheckPage_SO_35(nullptr, "G-1");
        const auto after = all(page);
        for (const auto& [key, value] : after) {
            const auto it = before.find(key);
            ASSERT_NE(it, before.end()) << page << " " << key.group << "/" << key.index;
            EXPECT_EQ(value.value_or(0), it->second.value_or(0)) << page << " " << key.group << "/" << key.index;
        }
    }
}

// The income page and its check take the registry's area alike, so neither undoes the other: a
// registry row (0 too) replaces the area the page kept, no row leaves it.
TEST_F(GolfCheck, PageAndCheckTakeTheRegistrysAreaAlike) {
    sheets::RegisterGolfSheets();
    const struct {
        const char* what;
        std::optional<double> registry;
        double area;
    } rows[] = {{"no registry row", std::nullopt, 100'000}, {"a registry area of 0", 0.0, 0}, {"a registry area", 50'000.0, 50'000}};
    for (const auto& row : rows) {
        std::filesystem::remove(SOU_SOUZO::RegistryPath());
        addLand(1, "G-1", 5, 1);
        if (row.registry) putRow("SO_02", "実数テーブル", "G-1", 1, 1, *row.registry);
        put("SO_35", {{1, 9'000'000}, {3, 6'000'000}, {8, 5}}, {}, {{0, 100'000}});
        forms::Form menu("SO_MENU1");
        forms::Form* w = SOU_SOUZO::OpenPageFromMenu("SO_35", menu);
        ASSERT_NE(w, nullptr);
        dynamic_cast<forms::Toolbar*>(w->find("SSActiveToolBars1"))->run("ID_戻る");
        EXPECT_EQ(stored("SO_35", 0, 2), row.area) << row.what << ": the page";
        SO_KEISAN::CheckPage_SO_35(nullptr, "G-1");
        EXPECT_EQ(stored("SO_35", 0, 2), row.area) << row.what << ": the check";
    }
}

TEST_F(GolfCheck, ChainHasNoLeaseholdSteps) {
    registerGolfLand(1'000);
    put("SO_15", {{1, 150'000}, {2, 7}});
    put("SO_06", {{1, 300'000}});
    put("SO_36", {{1, 10'000}});
    put("SO_38", {{8, 5'000}});
    SO_KEISAN::CheckReportGolf(nullptr, "G-1");
    EXPECT_EQ(stored("SO_15", 2), 7);
    EXPECT_EQ(stored("SO_38", 7), CALCLIB::RoundBySettings(5'000'000, 17, 2));
}

}  // namespace
