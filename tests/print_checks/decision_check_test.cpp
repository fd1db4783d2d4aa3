// The appraised-value decision page check: group totals, individuality rate, value per ㎡ and total
// worked out again from the stored page, the standard price and the registry's area.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/common/calclib.h"
#include "output/frm_msg_list.h"
#include "print/checks/page_checks.h"
#include "sheets/page_fixture.h"
#include "store/page_values.h"

namespace {

class DecisionCheck : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        SO_KEISAN::StartCheckRun();
        core::fileSettings().Set01Options[11] = 1;  // 積小
    }
    void put(const std::string& page, const std::map<int, double>& n, const std::map<int, std::string>& t = {}) {
        const std::string path = SOU_SOUZO::PageDatabasePath(page);
        dao::Database db = std::filesystem::exists(path) ? dao::Database::open(path)
                           : page == "SO_02"            ? SOU_SOUZO::CreateSO02Database(path)
                                                        : SOU_SOUZO::CreatePageDatabase(page, path);
        store::PageValues v;
        for (auto& [k, x] : n) v.numbers[{1, double(k)}] = x;
        for (auto& [k, x] : t) v.texts[{1, double(k)}] = x;
        store::savePage(db, "R-1", v);
    }
    double stored(int k, const std::string& page = "SO_08") {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(page));
        const auto v = store::loadLandValues(db, "R-1");
        const auto it = v.numbers.find({1.0, double(k)});
        return it == v.numbers.end() || !it->second ? 0.0 : *it->second;
    }
};

TEST_F(DecisionCheck, GroupsRateAndRounding) {
    put("SO_06", {{1, 123'456}});
    put("SO_02", {{1, 200}});
    struct Row {
        std::map<int, double> rates;
        std::map<int, std::string> groups;
        double want10, want13, want6, want16;
    } rows[] = {
        {{{1, 2.0}, {2, -1.5}}, {{9, "街路"}, {10, " 街路 "}}, 0.5, 0, 100.5, 0.5},
        {{{1, 5}, {9, -3}}, {{9, "画地"}, {14, "画地"}}, 0, 1.9, 101.9, 1.9},
        {{}, {}, 0, 0, 100.0, 0.0},
        {{{1, 4.0}}, {{9, "不明"}}, 0, 0, 100.0, 0.0},  // a row of no known group is ignored
        {{{1, 2.0}, {3, -1.0}}, {{9, "街路"}, {11, "環境"}}, 2.0, 0, 101.0, 1.0},
    };
    core::fileSettings().Set01Options[25] = 1;  // 千切捨
    for (const Row& r : rows) {
        std::map<int, double> n = r.rates;
        for (int k : {10, 11, 12, 13, 14, 15, 16}) n[k] = 99;  // stale results
        for (int k : {1, 2, 3, 4, 5, 9}) n.try_emplace(k, 0);
        std::map<int, std::string> groups = r.groups;
        for (int k = 9; k <= 14; ++k) groups.try_emplace(k, "");
        put("SO_08", n, groups);
        SO_KEISAN::CheckReportIppan(nullptr, "R-1");
        EXPECT_DOUBLE_EQ(stored(10), r.want10);
        EXPECT_DOUBLE_EQ(stored(13), r.want13);
        EXPECT_DOUBLE_EQ(stored(6), r.want6);
        EXPECT_DOUBLE_EQ(stored(16), r.want16);
    }
    // 123,456 × 101.0 % = 124,690.56, cut below thousands.
    EXPECT_EQ(stored(8), 124'000);
    EXPECT_EQ(stored(7), CALCLIB::RoundBySettings(124'000.0 * 200, 5, 0));
}

// The file's breakdown rule (和, 積整, 積小) is only shown beside the factors: the general and the
// large-factory check both multiply the group totals, to one decimal.
TEST_F(DecisionCheck, TheBreakdownRuleShownDoesNotChangeTheRate) {
    struct Case {
        std::map<int, double> rates;
        std::map<int, std::string> groups;
        double rate;   // 和 and 積整 would give the figure in the comment
    } cases[] = {
        {{{1, 5}, {2, -3}}, {{9, "街路"}, {10, "環境"}}, 101.9},                            // 102.0, 102
        {{{1, 1.5}, {2, -10}, {3, -5}}, {{9, "街路"}, {10, "画地"}, {11, "画地"}}, 86.8},  // 87.0, 87
    };
    for (const char* page : {"SO_08", "SO_22"}) {
        for (int slot : {0, 9, 10, 11}) {
            core::resetFileSettings();
            if (slot) core::fileSettings().Set01Options[slot] = 1;
            for (const Case& c : cases) {
                std::map<int, double> n = c.rates;
                std::map<int, std::string> groups = c.groups;
                for (int k = 9; k <= 14; ++k) groups.try_emplace(k, "");
                put(page, n, groups);
                if (std::string(page) == "SO_08") SO_KEISAN::CheckPage_SO_08(nullptr, "R-1");
                else SO_KEISAN::CheckPage_SO_22(nullptr, "R-1");
                EXPECT_DOUBLE_EQ(stored(6, page), c.rate) << page << " slot " << slot;
                EXPECT_DOUBLE_EQ(stored(16, page), CALCLIB::RoundByMode(c.rate - 100, 1, -1)) << page << " slot " << slot;
            }
        }
    }
}

// Individual factors beyond -100 % form a negative individuality rate: the rate is shown as formed,
// the value per ㎡ and the total worked out from it are 0, never negative; a typed value stays.
TEST_F(DecisionCheck, ANegativeIndividualityRateLeavesNoValue) {
    put("SO_06", {{1, 100'000}});
    put("SO_20", {{1, 100'000}});
    put("SO_02", {{1, 200}});
    const struct {
        int unitSlot;  // 上３桁, 千切捨, 千四捨; 0: by hand
        double wantUnit;
    } rows[] = {{24, 0}, {25, 0}, {87, 0}, {0, 12'300}};
    const struct {
        const char* page;
        void (*check)(forms::Form*, const std::string&);
        std::int16_t totalKind, column;
    } pages[] = {{"SO_08", SO_KEISAN::CheckPage_SO_08, 5, 0}, {"SO_22", SO_KEISAN::CheckPage_SO_22, 11, 1}};
    for (const auto& p : pages) {
        for (const auto& r : rows) {
            core::resetFileSettings();
            if (r.unitSlot) core::fileSettings().Set01Options[r.unitSlot] = 1;
            put(p.page, {{1, -150}, {8, 12'300}, {7, 5}}, {{9, "街路"}});
            p.check(nullptr, "R-1");
            EXPECT_DOUBLE_EQ(stored(10, p.page), -150) << p.page;
            EXPECT_DOUBLE_EQ(stored(6, p.page), -50) << p.page;
            EXPECT_DOUBLE_EQ(stored(16, p.page), -150) << p.page;
            EXPECT_EQ(stored(8, p.page), r.wantUnit) << p.page << " slot " << r.unitSlot;
            EXPECT_EQ(stored(7, p.page), CALCLIB::RoundBySettings(r.wantUnit * 200, p.totalKind, p.column))
                << p.page << " slot " << r.unitSlot;
        }
    }
}

TEST_F(DecisionCheck, TypedFiguresAndMissingInputs) {
    put("SO_06", {{1, 100'000}});
    // Unit value by hand (no slot): the typed unit is kept and the total follows it; no area: 0.
    put("SO_08", {{8, 98'765}, {7, 5}});
    SO_KEISAN::CheckPage_SO_08(nullptr, "R-1");
    EXPECT_EQ(stored(8), 98'765);
    EXPECT_EQ(stored(7), 0);
    // Total by hand: the typed total stays.
    core::fileSettings().Set01Options[23] = 1;
    put("SO_08", {{7, 12'345'678}});
    SO_KEISAN::CheckPage_SO_08(nullptr, "R-1");
    EXPECT_EQ(stored(7), 12'345'678);

    SO_KEISAN::CheckPage_SO_22(nullptr, "R-1");
    auto& g = SO_KEISAN::CheckMessages().SSErr_Mess;
    ASSERT_EQ(g.MaxRows(), 1);
    EXPECT_EQ(g.GetText(1, 1), "[R-1] の対象標準地の鑑定評価額の決定データが存在しません（6頁）。");
}

// A row holding only the figures of no individual difference and no price (the page opened before
// the standard price was there: 100 / 0 / 0) is that of a land with no individual difference: worked
// out from the standard price now there, 123,456 at 個性率 100.0 to 123,000 under 上３桁 and 200 ㎡ of
// it to 24,600,000, in each series. With no standard price either it holds nothing, is named as a page
// never opened and stays as it was.
TEST_F(DecisionCheck, ARowOfNoIndividualDifferenceIsWorkedFromTheStandardPriceNowThere) {
    put("SO_02", {{1, 200}});
    core::fileSettings().Set01Options[24] = 1;  // 上３桁
    const struct {
        const char* page;
        const char* standardPage;
        void (*check)(forms::Form*, const std::string&);
        const char* missing;
    } pages[] = {
        {"SO_08", "SO_06", SO_KEISAN::CheckPage_SO_08, "[R-1] の対象標準地の鑑定評価額の決定データが存在しません（6頁）。"},
        {"SO_22", "SO_20", SO_KEISAN::CheckPage_SO_22, "[R-1] の対象標準地の鑑定評価額の決定データが存在しません（6頁）。"},
        {"SO_38", "SO_36", SO_KEISAN::CheckPage_SO_38, "[R-1] の対象標準地の鑑定評価額の決定データが存在しません（7頁）。"},
    };
    auto& list = SO_KEISAN::CheckMessages().SSErr_Mess;
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        put(p.page, {{6, 100}, {16, 0}, {7, 0}, {8, 0}});
        SO_KEISAN::StartCheckRun();
        p.check(nullptr, "R-1");
        ASSERT_EQ(list.MaxRows(), 1);
        EXPECT_EQ(list.GetText(1, 1), p.missing);
        EXPECT_EQ(stored(6, p.page), 100);
        EXPECT_EQ(stored(8, p.page), 0);

        put(p.standardPage, {{1, 123'456}});
        SO_KEISAN::StartCheckRun();
        p.check(nullptr, "R-1");
        EXPECT_EQ(list.MaxRows(), 0);
        EXPECT_EQ(stored(6, p.page), 100);
        EXPECT_EQ(stored(16, p.page), 0);
        EXPECT_EQ(stored(8, p.page), 123'000);
        EXPECT_EQ(stored(7, p.page), 24'600'000);
    }
}

}  // namespace
