// The income-approach page check: the chain from gross income to income price recomputed on the
// stored page, the adopted direct-method case refreshed and copied, a case gone from the master.
#include <gtest/gtest.h>

#include <filesystem>

#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "core/common/calclib.h"
#include "output/frm_msg_list.h"
#include "print/checks/page_checks.h"
#include "sheets/case_store_fixture.h"
#include "sheets/page_fixture.h"
#include "store/page_values.h"

namespace {

using P = std::pair<double, double>;

// Fixture that writes one land's page values to the page database, runs a check on them and reads
// the stored result back. The message list comes from SO_KEISAN and not from the fixture, so SetUp
// starts a new check run after the base set-up; tests that count messages rely on that.
class IncomeCheck : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        SO_KEISAN::StartCheckRun();
        addLand(1, "R-1");
    }
    // Rows of the message grid count from 1, while the returned vector counts from 0.
    std::vector<std::string> rows() {
        auto& g = SO_KEISAN::CheckMessages().SSErr_Mess;
        std::vector<std::string> out;
        for (int r = 1; r <= g.MaxRows(); ++r) out.push_back(g.GetText(1, r));
        return out;
    }
    // Figures in `n` go to group 1 and the area to group 2, key 0. The case key takes key 1 of
    // both the texts and the numbers and is written last, so a figure passed under key 1 would be
    // overwritten by `caseNumber`.
    void putPage(const std::string& page, int method, const std::map<int, double>& n, double area,
                 const std::string& caseName = "", double caseNumber = 0) {
        const std::string path = SOU_SOUZO::PageDatabasePath(page);
        dao::Database db = std::filesystem::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreatePageDatabase(page, path);
        store::PageValues v;
        v.head["算定方法"] = method;
        for (auto& [k, x] : n) v.numbers[{1, double(k)}] = x;
        v.numbers[{2, 0}] = area;
        v.texts[{1, 1}] = caseName;
        v.numbers[{1, 1}] = caseNumber;
        store::savePage(db, "R-1", v);
    }
    store::PageValues stored(const std::string& page) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(page));
        return store::loadLandValues(db, "R-1");
    }
    // A missing entry and a Null both read as 0, so an expected 0 does not tell a cleared figure
    // from one that was never stored.
    static double num(const store::PageValues& v, int k, int group = 1) {
        auto it = v.numbers.find({double(group), double(k)});
        return it == v.numbers.end() || !it->second ? 0.0 : *it->second;
    }
};

TEST_F(IncomeCheck, GeneralChainDirectAndIndirect) {
    // Gross 5,000,000, expenses 1,200,000, building share 1,500,000, α 0.95, 200 ㎡, r 5.0, g 0.5.
    const std::map<int, double> page{{2, 5'000'000}, {3, 1'200'000}, {5, 1'500'000}, {7, 0.95}, {19, 5.0}, {20, 0.5}};
    putPage("SO_04", 1, page, 200);
    SO_KEISAN::CheckReportIppan(nullptr, "R-1");
    auto v = stored("SO_04");
    // 5,000,000 − 1,200,000 = 3,800,000; less 1,500,000 is 2,300,000; × 0.95 is 2,185,000; over
    // 200 ㎡ is 10,925.
    EXPECT_EQ(num(v, 4), 3'800'000);
    EXPECT_EQ(num(v, 6), 2'300'000);
    EXPECT_EQ(num(v, 8), 2'185'000);
    EXPECT_EQ(num(v, 9), 10'925);
    EXPECT_DOUBLE_EQ(num(v, 21), 4.5);
    // 5.0 − 0.5 = 4.5 %, hence the divisor 0.045. The price per ㎡ is taken from the total already
    // rounded, so the order of the two roundings matters.
    const double total = CALCLIB::RoundBySettings(2'185'000 / 0.045, 6, 0);
    EXPECT_EQ(num(v, 23), total);
    EXPECT_EQ(num(v, 22), CALCLIB::RoundBySettings(total / 200, 4, 0));

    // A land share below 0 clears what follows α (α stays as stored); method 2 with r − g 0 prices 0.
    putPage("SO_04", 2, {{2, 1'000'000}, {3, 900'000}, {5, 200'000}, {7, 0.95}, {11, 1000}, {12, 1}, {19, 3}, {20, 3}},
            200);
    SO_KEISAN::CheckPage_SO_04(nullptr, "R-1");
    v = stored("SO_04");
    // 1,000,000 − 900,000 − 200,000 = −100,000: the negative share itself stays stored, only the
    // figures after α become 0.
    EXPECT_EQ(num(v, 6), -100'000);
    EXPECT_EQ(num(v, 7), 0.95);
    EXPECT_EQ(num(v, 8), 0);
    EXPECT_EQ(num(v, 9), 0);
    EXPECT_EQ(num(v, 18), 1000);
    EXPECT_EQ(num(v, 22), 0);
}

TEST_F(IncomeCheck, TaxOfficeModeStoresButDoesNotRecompute) {
    core::fileSettings().Set01Options[65] = 1;
    // The 7 is deliberately wrong: a recomputation would replace it with 5,000,000 − 1,200,000 =
    // 3,800,000.
    putPage("SO_04", 1, {{2, 5'000'000}, {3, 1'200'000}, {4, 7}}, 200);
    SO_KEISAN::CheckPage_SO_04(nullptr, "R-1");
    EXPECT_EQ(num(stored("SO_04"), 4), 7);
}

// A master deleted since its adoption keeps its key and the page's figures, which are worked out
// again, and is named at every check.
TEST_F(IncomeCheck, AdoptedCaseIsCopiedAndAGoneCaseKeepsItsKey) {
    case_store_testing::putDirectMaster(folder(), "A01", 3, 1, "R-1",
                                        {{{1, 17}, 200}, {{3, 106}, 120}, {{3, 109}, 100}, {{3, 110}, 2000},
                                         {{4, 0}, 5}, {{4, 4}, 0.5}, {{4, 5}, 50}, {{6, 8}, 5}});
    // The page starts with no figures and an area of 0, so the area of 200 and the rate 5 − 0.5 =
    // 4.5 expected below can only come from the case.
    putPage("SO_04", 1, {}, 0, "A01", 3);
    SO_KEISAN::CheckPage_SO_04(nullptr, "R-1");
    EXPECT_TRUE(rows().empty());
    dao::Database db = dao::Database::open(folder() + "/Qv_SO_S01.MDB");
    const auto c = cases::readFlatCase(db, cases::directMethodLayout(), {"A01", 3});
    db.close();
    ASSERT_TRUE(c);
    auto v = stored("SO_04");
    // The fallback is −1 because `num` gives 0 for a missing figure; with 0 here, a value absent
    // on both sides would pass.
    EXPECT_EQ(num(v, 2), c->value(6, 0).value_or(-1));
    EXPECT_EQ(num(v, 0, 2), 200);
    EXPECT_DOUBLE_EQ(num(v, 21), 4.5);
    EXPECT_NE(num(v, 23), 0);

    putPage("SO_04", 1, {{2, 100}}, 0, "B02", 9);
    SO_KEISAN::CheckPage_SO_04(nullptr, "R-1");
    // Fatal on failure, since the next line indexes the first row.
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0], "[R-1] で採用している、B02－9の事例が、収益直接事例マスタの中に存在しません。確認をしてください！");
    v = stored("SO_04");
    // The extra parentheses are needed: the comma inside the braces would otherwise split the
    // macro's arguments.
    EXPECT_EQ((v.texts[{1, 1}].value_or("?")), "B02");
    EXPECT_EQ(num(v, 1), 9);
    // Gross 100 with no expenses stored gives 100.
    EXPECT_EQ(num(v, 4), 100);  // the page's figures stay and are recomputed
    // Named again at the next print's run; within one run, once.
    const std::vector<std::string> first = rows();
    SO_KEISAN::CheckPage_SO_04(nullptr, "R-1");
    EXPECT_EQ(rows(), first);
    SO_KEISAN::StartCheckRun();
    SO_KEISAN::CheckPage_SO_04(nullptr, "R-1");
    EXPECT_EQ(rows(), first);
}

TEST_F(IncomeCheck, LargeFactoryLayout) {
    // The same figures as in the general chain under other keys, so the intermediate results must
    // match; the total goes to key 24 and is rounded with the settings 12 and 1 instead of 6 and
    // 0.
    putPage("SO_18", 1, {{4, 5'000'000}, {5, 1'200'000}, {7, 1'500'000}, {20, 0.95}, {22, 5.0}, {23, 0.5}}, 200);
    SO_KEISAN::CheckReportDaikibo(nullptr, "R-1");
    auto v = stored("SO_18");
    EXPECT_EQ(num(v, 6), 3'800'000);
    EXPECT_EQ(num(v, 8), 2'300'000);
    EXPECT_EQ(num(v, 21), 2'185'000);
    EXPECT_DOUBLE_EQ(num(v, 18), 4.5);
    EXPECT_EQ(num(v, 24), CALCLIB::RoundBySettings(2'185'000 / 0.045, 12, 1));
    // A new run, so that the single row expected below belongs to Z-9, a land with no values put
    // on this page.
    SO_KEISAN::StartCheckRun();
    SO_KEISAN::CheckPage_SO_18(nullptr, "Z-9");
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0], "[Z-9] の収益還元法データが存在しません（2頁）。");
}

}  // namespace
