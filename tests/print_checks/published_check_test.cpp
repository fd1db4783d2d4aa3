// The published-price standardisation page check: each adopted point copied again from its card, its
// price time checked against the file's, the totals by the file's rules and the standardised price.
#include <gtest/gtest.h>

#include <filesystem>

#include "cases/case_state.h"
#include "core/common/calclib.h"
#include "output/frm_msg_list.h"
#include "print/checks/page_checks.h"
#include "sheets/SO_07_G.h"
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
        EXPECT_EQ(num(v, 30), 0);  // no price: totals of 0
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

// The check reads each point by its key alone: the key of the case each card window shows and the
// kind page 5 picks from stay as they were, so a card open on another case goes on saving that case,
// never over the point the check handled last.
TEST_F(PublishedCheck, TheCardsKeysAndThePickKindStayAsTheyWere) {
    addLand(1, "R-1", 1);
    addPoint(1, {"P", 1, 1, "千代田", 5, 1, 300000, "", 0, "", 0, "令和", 6, 1});
    addPoint(1, {"B", 2, 2, "千代田", 3, 0, 280000, "", 0, "", 0, "令和", 6, 7});
    put({{1, 1}, {26, 2}}, {{1, "P"}, {19, "B"}});
    auto& st = cases::caseState();
    st.CurrentCaseK01 = {"開いたカード", 7};
    st.CurrentCaseK02 = {};
    sheets::publishedPick().PublishedPickKind = 3;
    SO_KEISAN::CheckPage_SO_07(nullptr, "R-1");
    EXPECT_EQ(num(stored(), 29), 280000);  // the points were read
    EXPECT_EQ(st.CurrentCaseK01, (cases::CaseKey{"開いたカード", 7}));
    EXPECT_EQ(st.CurrentCaseK02, cases::CaseKey{});
    EXPECT_EQ(sheets::publishedPick().PublishedPickKind, 3);
}

// 公示地: 1 January of the year before the file's price year; 基準地: 1 July of that year. Without a
// price time on the title page every point with a price is reported.
TEST_F(PublishedCheck, PriceTimesOfThePoints) {
    addLand(1, "R-1", 1);
    struct Case {
        const char* what;
        double year, month, year2, month2;
        bool titleTime;
        std::vector<std::string> expected;
    } cases[] = {
        {"both as they should be", 6, 1, 6, 7, true, {}},
        {"公示 of the same year", 7, 1, 6, 7, true, {"[R-1] 公示価格の価格時点が前年１月ではありません！"}},
        {"公示 of July", 6, 7, 6, 7, true, {"[R-1] 公示価格の価格時点が前年１月ではありません！"}},
        {"基準地 of the same year", 6, 1, 7, 7, true, {"[R-1] 基準地の標準価格の価格時点が前年７月ではありません！"}},
        {"no price time: every priced point",
         6, 1, 6, 7, false,
         {"[R-1] 公示価格の価格時点が前年１月ではありません！", "[R-1] 基準地の標準価格の価格時点が前年７月ではありません！"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.titleTime) setPriceTime("令和", 7);
        else setPriceTime("", 0);
        SO_KEISAN::StartCheckRun();
        put({{4, 300000}, {51, c.year}, {52, c.month}, {29, 280000}, {53, c.year2}, {54, c.month2}},
            {{37, "令和"}, {38, "令和"}});
        SO_KEISAN::CheckPage_SO_07(nullptr, "R-1");
        EXPECT_EQ(rows(), c.expected);
    }
}

// Each block's steps, run on both blocks of the three twins (general, large factory, golf): the
// totals by the file's rules, a set "－" box over a regional total of exactly 100 that stores 0 and
// stays set (any other total clears it), a total of 0 as the factor 1, and a block without a price
// stored with the price 0 and the totals the page holds (none written when it holds none).
TEST_F(PublishedCheck, BlockStepsOfEveryTwin) {
    addLand(1, "R-1", 1);
    struct Block {
        int price, time, standard, regional, totals, result, box;
    };
    const Block blocks[] = {{4, 9, 14, 19, 5, 8, 0}, {29, 34, 39, 44, 30, 33, 1}};
    struct Twin {
        const char* page;
        std::int16_t kind, column;
        void (*check)(forms::Form*, const std::string&);
    };
    const Twin twins[] = {{"SO_07", 1, 0, &SO_KEISAN::CheckPage_SO_07},
                          {"SO_21", 7, 1, &SO_KEISAN::CheckPage_SO_21},
                          {"SO_37", 13, 2, &SO_KEISAN::CheckPage_SO_37}};
    struct Row {
        const char* what;
        std::vector<int> rules;  // the settings slots that hold 1
        double price;
        std::vector<double> time, standard, regional;
        double boxBefore;
        double t1, t2, t3, boxAfter, factor;  // stored totals and box; the price is price × factor
    };
    const Row rows[] = {
        {"積整: 101.475 to 101", {1}, 100000, {2.5, -1.0}, {}, {}, 0, 101, 100, 100, 0, 1.01},
        {"和: 101.5 unrounded", {0}, 100000, {2.5, -1.0}, {}, {}, 0, 101.5, 100, 100, 0, 1.015},
        {"積小: one decimal", {2}, 100000, {2.5, -1.0}, {}, {}, 0, 101.5, 100, 100, 0, 1.015},
        {"no rule set: 和", {}, 100000, {2.5, -1.0}, {}, {}, 0, 101.5, 100, 100, 0, 1.015},
        {"和 and 積整 set: the later decides", {0, 1}, 100000, {2.5, -1.0}, {}, {}, 0, 101, 100, 100, 0, 1.01},
        {"積整 and 積小 set: the later decides", {1, 2}, 100000, {2.5, -1.0}, {}, {}, 0, 101.5, 100, 100, 0, 1.015},
        {"standardisation divides", {}, 100000, {}, {-5}, {}, 0, 100, 95, 100, 0, 100 / 95.0},
        {"regional divides", {}, 100000, {}, {}, {10}, 0, 100, 100, 110, 0, 100 / 110.0},
        {"a set box over no regional items: 0 stored, the box kept", {}, 100000, {}, {}, {}, 1, 100, 100, 0, 1, 1},
        {"a set box over items that total 100", {}, 100000, {}, {}, {5, -5}, 1, 100, 100, 0, 1, 1},
        {"a set box over a total of 110 is cleared", {}, 100000, {}, {}, {10}, 1, 100, 100, 110, 0, 100 / 110.0},
        {"積整 regional items of 100 × 1.1 × 0.9 = 99 clear the box", {7}, 100000, {}, {}, {10, -10}, 1, 100, 100, 99, 0,
         100 / 99.0},
        {"a time total of 0 is the factor 1", {}, 100000, {-100}, {}, {}, 0, 0, 100, 100, 0, 1},
        {"a standardisation total of 0 is the factor 1", {}, 100000, {5}, {-100}, {}, 0, 105, 0, 100, 0, 1.05},
        {"no price: totals of 0, the price 0", {}, 0, {2.5}, {-5}, {10}, 0, 0, 0, 0, 0, 0},
        {"no price with the box set over 100: the box kept", {}, 0, {}, {}, {}, 1, 0, 0, 0, 1, 0},
        // A total below 0 leaves the point without a price, never a negative one.
        {"a time total below 0 gives no price", {}, 100000, {-150}, {}, {}, 0, -50, 100, 100, 0, 0},
    };
    for (const Twin& twin : twins) {
        SCOPED_TRACE(twin.page);
        for (const Block& b : blocks) {
            SCOPED_TRACE(b.price);
            for (const Row& r : rows) {
                SCOPED_TRACE(r.what);
                auto& o = core::fileSettings().Set01Options;
                for (int slot = 0; slot <= 8; ++slot) o[slot] = 0;
                for (int slot : r.rules) o[slot] = 1;
                const std::string path = SOU_SOUZO::PageDatabasePath(twin.page);
                {
                    dao::Database db = std::filesystem::exists(path) ? dao::Database::open(path)
                                                                     : SOU_SOUZO::CreatePageDatabase(twin.page, path);
                    db.execute("DELETE FROM 実数テーブル WHERE 標準地番号 = 'R-1'");
                    store::PageValues v;
                    v.numbers[{1, double(b.price)}] = r.price;
                    for (std::size_t i = 0; i < r.time.size(); ++i) v.numbers[{1, double(b.time + i)}] = r.time[i];
                    for (std::size_t i = 0; i < r.standard.size(); ++i)
                        v.numbers[{1, double(b.standard + i)}] = r.standard[i];
                    for (std::size_t i = 0; i < r.regional.size(); ++i)
                        v.numbers[{1, double(b.regional + i)}] = r.regional[i];
                    v.numbers[{2, double(b.box)}] = r.boxBefore;
                    store::savePage(db, "R-1", v);
                }
                twin.check(nullptr, "R-1");
                dao::Database db = dao::Database::open(path);
                const auto v = store::loadLandValues(db, "R-1");
                EXPECT_DOUBLE_EQ(num(v, b.totals), r.t1);
                EXPECT_DOUBLE_EQ(num(v, b.totals + 1), r.t2);
                EXPECT_DOUBLE_EQ(num(v, b.totals + 2), r.t3);
                const auto box = v.numbers.find({2.0, double(b.box)});
                EXPECT_EQ(box == v.numbers.end() ? -1.0 : box->second.value_or(-1), r.boxAfter);
                EXPECT_EQ(num(v, b.result), CALCLIB::RoundBySettings(r.price * r.factor, twin.kind, twin.column));
            }
            // The page's totals of 100 for a block without a price stay: the check and the page agree.
            const std::string path = SOU_SOUZO::PageDatabasePath(twin.page);
            {
                dao::Database db = dao::Database::open(path);
                db.execute("DELETE FROM 実数テーブル WHERE 標準地番号 = 'R-1'");
                store::PageValues v;
                v.numbers[{1, double(b.price)}] = 0.0;
                for (int i = 0; i < 3; ++i) v.numbers[{1, double(b.totals + i)}] = 100.0;
                store::savePage(db, "R-1", v);
            }
            twin.check(nullptr, "R-1");
            dao::Database db = dao::Database::open(path);
            const auto v = store::loadLandValues(db, "R-1");
            for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(num(v, b.totals + i), 100) << i;
            EXPECT_EQ(num(v, b.result), 0);
        }
    }
}

// A card field that is Null leaves the page's copy of it as it was, texts and the price time's
// numbers too; a price-time row the card lacks reads as an empty text.
TEST_F(PublishedCheck, NullCardFieldsLeaveThePagesCopy) {
    addLand(1, "R-1", 1);
    addPoint(1, {"P", 1, 1, "千代田", 5, 1, 300000, "地価", 1.5, "形状", -2, "令和", 6, 1});
    {
        dao::Database db = dao::Database::open(store::valuationFilePath("SO_K01.MDB"));
        db.execute("UPDATE 主テーブル SET 事例名 = NULL, 時点内訳１ = NULL, 個別内訳１ = NULL, 事例番号 = NULL");
        dao::LettingGo go;  // the test lays the file as it wants it
        db.execute("DELETE FROM 文字テーブル");       // no era row: the era is ""
        db.execute("UPDATE 実数テーブル SET 値 = NULL");  // year and month Null
    }
    put({{1, 1}, {2, 9}, {51, 6}, {52, 1}}, {{1, "P"}, {2, "ページの地域名"}, {3, "ページの内訳"}, {8, "ページの個別"}, {37, "令和"}});
    SO_KEISAN::CheckPage_SO_07(nullptr, "R-1");
    auto v = stored();
    EXPECT_EQ((v.texts[{1, 2}].value_or("?")), "ページの地域名");
    EXPECT_EQ((v.texts[{1, 3}].value_or("?")), "ページの内訳");
    EXPECT_EQ((v.texts[{1, 8}].value_or("?")), "ページの個別");
    EXPECT_EQ((v.texts[{1, 37}].value_or("?")), "");
    EXPECT_EQ(num(v, 2), 9);
    EXPECT_EQ(num(v, 51), 6);
    EXPECT_EQ(num(v, 52), 1);
    // What the card holds is copied.
    EXPECT_EQ(num(v, 4), 300000);
    EXPECT_EQ(num(v, 9), 1.5);
    EXPECT_EQ(num(v, 14), -2);
}

// The large-factory twin SO_21 rounds its prices by item kind 7 of the large-factory column, the general
// page by kind 1 of the general column: here three figures against cut below hundreds.
TEST_F(PublishedCheck, TheLargeFactoryTwinRoundsByItsOwnKind) {
    auto& rules = core::fileSettings().RoundingRules;
    rules.Flags[7] = 0;
    rules.Method[1][1] = "切り捨て";
    rules.Digits[1][1][5] = 2;
    addLand(1, "R-1", 1);
    addLand(2, "F-1", 4);
    put({{4, 123456}});
    {
        const std::string path = SOU_SOUZO::PageDatabasePath("SO_21");
        dao::Database db = SOU_SOUZO::CreatePageDatabase("SO_21", path);
        store::PageValues v;
        v.numbers[{1, 4}] = 123456;
        v.numbers[{1, 29}] = 98765;
        store::savePage(db, "F-1", v);
    }
    SO_KEISAN::CheckPage_SO_07(nullptr, "R-1");
    SO_KEISAN::CheckPage_SO_21(nullptr, "F-1");
    EXPECT_EQ(num(stored(), 8), 123000);
    dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_21"));
    const auto v = store::loadLandValues(db, "F-1");
    EXPECT_EQ(num(v, 8), 123400);
    EXPECT_EQ(num(v, 33), 98700);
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
