// The published-price standardisation page check: each adopted point copied again from its card, its
// price time checked against the file's, the totals by the file's rules and the standardised price.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/common/calclib.h"
#include "output/frm_msg_list.h"
#include "print/checks/page_checks.h"
#include "sheets/general_pages_fixture.h"
#include "store/page_values.h"

namespace {

class PublishedCheck : public sheet_testing::GeneralPagesFixture {
protected:
    void SetUp() override {
        GeneralPagesFixture::SetUp();
        SO_KEISAN::StartCheckRun();
        setPriceTime("令和", 7);  // 2025: points of 2024 are expected
    }
    std::vector<std::string> rows() {
        auto& g = SO_KEISAN::CheckMessages().SSErr_Mess;
        std::vector<std::string> out;
        for (int r = 1; r <= g.MaxRows(); ++r) out.push_back(g.GetText(1, r));
        return out;
    }
    void put(const std::map<int, double>& n, const std::map<int, std::string>& t = {}) {
        const std::string path = SOU_SOUZO::PageDatabasePath("SO_07");
        dao::Database db = std::filesystem::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreatePageDatabase("SO_07", path);
        store::PageValues v;
        for (auto& [k, x] : n) v.numbers[{1, double(k)}] = x;
        for (auto& [k, x] : t) v.texts[{1, double(k)}] = x;
        store::savePage(db, "R-1", v);
    }
    store::PageValues stored() {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_07"));
        return store::loadLandValues(db, "R-1");
    }
    static double num(const store::PageValues& v, int k) {
        const auto it = v.numbers.find({1.0, double(k)});
        return it == v.numbers.end() || !it->second ? 0.0 : *it->second;
    }
};

TEST_F(PublishedCheck, TotalsByTheFilesRules) {
    addLand(1, "R-1", 1);
    auto& o = core::fileSettings().Set01Options;
    struct Row {
        int slot;
        double want;
    } rules[] = {{0, 101.5}, {1, 101}, {2, 101.5}};  // 和, 積整 (101.475), 積小
    for (const Row& r : rules) {
        o[0] = o[1] = o[2] = 0;
        o[r.slot] = 1;
        put({{4, 100000}, {9, 2.5}, {10, -1.0}, {29, 0}});
        SO_KEISAN::CheckReportIppan(nullptr, "R-1");
        const auto v = stored();
        EXPECT_DOUBLE_EQ(num(v, 5), r.want) << r.slot;
        EXPECT_EQ(num(v, 8), CALCLIB::RoundBySettings(100000 * r.want / 100, 1, 0)) << r.slot;
        EXPECT_EQ(num(v, 30), 100);  // no price: the totals as the page shows them
        EXPECT_EQ(num(v, 33), 0);
    }
}

TEST_F(PublishedCheck, CardsAreCopiedAndTheirPriceTimesChecked) {
    addLand(1, "R-1", 1);
    addPoint(1, {"P", 1, 1, "千代田", 5, 1, 300000, "", 0, "", 0, "令和", 6, 1});
    addPoint(1, {"B", 2, 2, "千代田", 3, 0, 280000, "", 0, "", 0, "令和", 6, 1});  // 基準地 of January
    put({{1, 1}, {26, 2}}, {{1, "P"}, {19, "B"}});
    SO_KEISAN::CheckPage_SO_07(nullptr, "R-1");
    auto v = stored();
    EXPECT_EQ(num(v, 4), 300000);
    EXPECT_EQ(num(v, 2), 5);
    EXPECT_EQ(num(v, 29), 280000);
    EXPECT_EQ(num(v, 8), CALCLIB::RoundBySettings(300000, 1, 0));
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0], "[R-1] 基準地の標準価格の価格時点が前年７月ではありません！");

    // A card gone from its database keeps its key and the stored copy (priced again) and says so at
    // every check; the other point is still priced.
    put({{26, 9}}, {{19, "Z"}});
    for (int run = 0; run < 2; ++run) {
        SO_KEISAN::StartCheckRun();
        SO_KEISAN::CheckPage_SO_07(nullptr, "R-1");
        v = stored();
        EXPECT_EQ(num(v, 26), 9);
        EXPECT_EQ((v.texts[{1, 19}].value_or("?")), "Z");
        EXPECT_EQ(num(v, 29), 280000);
        EXPECT_EQ(num(v, 33), CALCLIB::RoundBySettings(280000, 1, 0));
        ASSERT_EQ(rows().size(), 2u);  // and the stored copy's price time again
        EXPECT_EQ(rows()[0], "[R-1] で採用している、Z－9の事例が、基準地マスタの中に存在しません。確認をしてください！");
    }
}

TEST_F(PublishedCheck, UnregisteredLandKindIsALineNotABox) {
    addLand(1, "R-1", 0);
    put({{1, 1}, {4, 100000}, {9, 5}}, {{1, "P"}});
    SO_KEISAN::CheckPage_SO_07(nullptr, "R-1");  // a message box would fail the headless run
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0], "[R-1] の宅地区分が、標準地登録で登録されていません！");
    EXPECT_EQ(num(stored(), 8), CALCLIB::RoundBySettings(105000, 1, 0));
    addLand(2, "R-5", 5);
    SO_KEISAN::CheckPage_SO_07(nullptr, "R-5");
    EXPECT_EQ(rows().size(), 2u);  // no page for R-5
}

}  // namespace
