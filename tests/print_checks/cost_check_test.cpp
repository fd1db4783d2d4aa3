// The cost-approach page check: the development case copied again from its master, the replacement
// cost by either regional rule, the maturity factor, and a regional factor of −100 %.
#include <gtest/gtest.h>

#include <filesystem>

#include "cases/flat_layouts.h"
#include "core/common/calclib.h"
#include "output/frm_msg_list.h"
#include "print/checks/page_checks.h"
#include "sheets/case_store_fixture.h"
#include "sheets/page_fixture.h"
#include "store/page_values.h"

namespace {

class CostCheck : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        SO_KEISAN::StartCheckRun();
        // An empty development master: the check recomputes only where it exists.
        case_store_testing::putFlatCase(folder(), "Qv_SO_Z01.MDB", cases::developmentLayout(), "Qv_SO_Z01", "Z", 1,
                                        {{"事例番号", "造-1"}, {"所在地番", "千代田区一番町１２番３"}},
                                        {{{5, 0}, 30000}, {{5, 16}, 60000}, {{1, 4}, 2}});
    }
    void put(const std::map<int, double>& n, const std::string& caseName = "", double caseNumber = 0) {
        const std::string path = SOU_SOUZO::PageDatabasePath("SO_05");
        dao::Database db = std::filesystem::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreatePageDatabase("SO_05", path);
        store::PageValues v;
        for (auto& [k, x] : n) v.numbers[{1, double(k)}] = x;
        v.texts[{1, 1}] = caseName;
        v.numbers[{1, 1}] = caseNumber;
        store::savePage(db, "R-1", v);
    }
    store::PageValues stored() {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_05"));
        return store::loadLandValues(db, "R-1");
    }
    static double num(const store::PageValues& v, int k) {
        const auto it = v.numbers.find({1.0, double(k)});
        return it == v.numbers.end() || !it->second ? 0.0 : *it->second;
    }
};

TEST_F(CostCheck, ReplacementCostByEitherRule) {
    struct Row {
        int slot62;
        std::map<int, double> n;
        double want16, want17;
    } rows[] = {
        {1, {{26, 105.3}, {28, 50000}}, 105.3, 47483},
        {0, {{21, 5}, {22, -2}, {26, 102.9}, {28, 50000}}, 102.9, 48591},
        {1, {{28, 50000.4}}, 0, 50000},                          // no regional difference
        {0, {{21, -100}, {26, 0}, {28, 50000}, {17, 9}}, 0, 0},  // no district to compare with
        // Slot 62: the factor of a −100 % total is 0 and counts as 1; below −100 % there is none.
        {1, {{21, -100}, {26, 0}, {28, 50000}, {17, 9}}, 0, 50000},
        {1, {{21, -150}, {26, -50}, {28, 50000}, {17, 9}}, -50, 0},
        // The check works with the regional factor the page stored, not its subtotals.
        {1, {{21, -150}, {26, 50}, {28, 50000}, {17, 9}}, 50, 100000},
    };
    for (const Row& r : rows) {
        core::fileSettings().Set01Options[62] = r.slot62;
        std::map<int, double> n = r.n;
        for (int k = 21; k <= 26; ++k) n.try_emplace(k, 0);
        put(n);
        SO_KEISAN::CheckPage_SO_05(nullptr, "R-1");
        const auto v = stored();
        EXPECT_DOUBLE_EQ(num(v, 16), r.want16);
        EXPECT_EQ(num(v, 17), r.want17);
        EXPECT_EQ(num(v, 19), CALCLIB::RoundBySettings(r.want17, 3, 0));  // 熟成度 0 counts as 100 %
        // Every value row of the page exists after the check.
        for (int k = 1; k <= 28; ++k) EXPECT_TRUE(v.numbers.count({1.0, double(k)})) << k;
    }
    auto& g = SO_KEISAN::CheckMessages().SSErr_Mess;
    // The rows of −100 % say it, once in the run.
    ASSERT_EQ(g.MaxRows(), 1);
    EXPECT_EQ(g.GetText(1, 1), "[R-1] の原価法で、地域要因の格差が－100％以下の項目があるため、再調達原価を計算できません。");
    // A usable factor says nothing, whatever the subtotals stored beside it.
    SO_KEISAN::StartCheckRun();
    ASSERT_EQ(SO_KEISAN::CheckMessages().SSErr_Mess.MaxRows(), 0);
    core::fileSettings().Set01Options[62] = 1;
    put({{21, -150}, {26, 50}, {28, 50000}});
    SO_KEISAN::CheckPage_SO_05(nullptr, "R-1");
    EXPECT_EQ(SO_KEISAN::CheckMessages().SSErr_Mess.MaxRows(), 0);
}

TEST_F(CostCheck, AdoptedCaseIsCopiedAndTheMaturityApplies) {
    core::fileSettings().Set01Options[62] = 1;
    put({{18, 90}, {26, 100}}, "Z", 1);
    SO_KEISAN::CheckReportIppan(nullptr, "R-1");
    auto v = stored();
    EXPECT_EQ(num(v, 2), 30000);
    EXPECT_EQ(num(v, 20), 2);
    EXPECT_EQ(num(v, 28), 60000);
    EXPECT_EQ((v.texts[{1, 3}].value_or("")), "造-1");
    EXPECT_EQ(num(v, 17), 60000);
    EXPECT_EQ(num(v, 19), CALCLIB::RoundBySettings(54000, 3, 0));
    // A case gone from the master: the stored copy stays and is priced again.
    put({{28, 40000}}, "Y", 7);
    SO_KEISAN::CheckPage_SO_05(nullptr, "R-1");
    v = stored();
    EXPECT_EQ(num(v, 28), 40000);
    EXPECT_EQ(num(v, 17), 40000);
}

}  // namespace
