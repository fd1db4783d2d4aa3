/*
 * Checks which cases Sou_jirei::SearchJirei finds for given conditions, and some of the columns it
 * fills, for one kind of case list after another. Each test builds a small database whose cases
 * differ in just the values under test, then passes a table of conditions and expected keys to
 * Searches::run. That method lays out the list for the kind, stores path and scale class in the
 * shared listState, fills the condition grid, searches and compares. The state stays set
 * afterwards, and several tests rely on this to search once more without conditions and read
 * single cells. The last test leaves the path unset to see that nothing happens.
 */
#include "caselist_fixture.h"
#include "cases/published_cases.h"
#include "cases/transaction_databases.h"
#include "platform/forms/grid.h"

using namespace caselist_test;

namespace {

// A cell of the condition grid, row first, whereas the grid's own GetText takes the column first.
struct Cond {
    int row, col;
    const char* text;
};
// One search: cells in different rows must usually all hold, and expected lists the keys in the
// order of the list's rows.
struct SearchCase {
    const char* what;
    std::vector<Cond> cells;
    std::vector<std::string> expected;  // empty: the empty-result box is shown once
};

}  // namespace

class Searches : public CaseListTest {
protected:
    // Runs every case of the table on the list of `label` over the database at `path`.
    void run(const std::string& label, const std::string& path, int rows, int kbn,
             const std::vector<SearchCase>& table, const char* emptyMessage = "評価対象データがありません！") {
        // The layout depends on the label and is set once; each search of the table then refills
        // the same list.
        Sou_jirei::SetJireiListHeader(form.list, label);
        for (const SearchCase& c : table) {
            SCOPED_TRACE(c.what);
            // Path and scale class are set again for every case, so none depends on what an
            // earlier search left in the state.
            caselist::listState().JireiListDbPath = path;
            caselist::listState().JireiDaikiboKbn = kbn;
            conditions(rows);
            for (const Cond& x : c.cells) cond(x.row, x.col, x.text);
            // The answer is queued before the search because the box appears during it. A wrong
            // text in emptyMessage would leave the answer pending and fail the check below.
            if (c.expected.empty()) ui.answerMsgBox(emptyMessage, forms::vbOK);
            ui.clearMessages();
            Sou_jirei::SearchJirei(form.list, label, form.cond);
            EXPECT_EQ(keys(), c.expected);
            // Messages were cleared just before the search, so the count covers this one alone:
            // one box for an empty result, none otherwise.
            EXPECT_EQ(ui.messages().size(), c.expected.empty() ? 1u : 0u);
            EXPECT_TRUE(ui.pending().empty());
            // Holds for an empty result too.
            EXPECT_EQ(form.list.ActiveRow(), 1);
        }
    }
};

// Cases stored as a main row plus texts and numbers per form and control. The table also settles
// what a missing value does, which differs from condition to condition.
TEST_F(Searches, GeneralTransactionCases) {
    const std::string path = inFile("SO_T01.MDB");
    Sou_jirei::CreateT01Database(path);
    {
        auto db = dao::Database::open(path);
        struct C {
            const char *name, *place, *kind, *era;
            double division, year, month, price;
        };
        // Divisions 1, 2 and 3 answer to 更地等, 借地権等 and 更地＋借地権等. D has division 0 and must never
        // appear, although its place contains 中央 and its price of 1 lies between 0 and 1000.
        for (const C& c : {C{"A", "東京都中央区", "住宅地", "令和", 1, 5, 4, 100000},
                           C{"B", "大阪市北区", "商業地", "平成", 2, 5, 3, 300000},
                           C{"C", "中央*区'x", "住宅地", "", 3, 0, 0, 500},
                           C{"D", "中央", "住宅地", "令和", 0, 1, 1, 1}})
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 所在, 種別, 取引年号, 取引年, 取引月, "
                       "土地取引価格) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?)",
                       {c.name, c.division, c.place, c.kind, c.era, c.year, c.month, c.price});
        // The land type is stored a second time here, beside the main table's 種別; the search tests
        // both, so the two must agree for a case to be found.
        text(db, "A", 1, "SO_T01_1", 3, "住宅地");
        text(db, "B", 1, "SO_T01_1", 3, "商業地");
        text(db, "C", 1, "SO_T01_1", 3, "住宅地");
        // C gets no appraiser text, and a missing text fails that condition.
        text(db, "A", 1, "SO_T01_1", 60, "甲");
        text(db, "B", 1, "SO_T01_1", 60, "乙");
        number(db, "A", 1, "SO_T01_1", 64, 13);
        number(db, "B", 1, "SO_T01_1", 64, 27);
        number(db, "A", 1, "SO_T01_1", 65, 101);
        number(db, "B", 1, "SO_T01_1", 65, 102);
        // Only A has a road price. From 60000 upwards A drops out with 50000, while B and C pass
        // because they have none.
        number(db, "A", 1, "SO_T01_1", 81, 50000);
    }
    // 令和 5 is 2023 and 平成 5 is 1993, so "from 2020" keeps A and "to 2000" keeps B. In the last
    // entry 借地権等 fits only B and prefecture 13 only A; the rows are combined with "and", so
    // nothing is left.
    run("取引事例(一般の標準地)", path, 43, 0,
        {{"no condition: every case with a division", {}, {"A-1", "B-1", "C-1"}},
         {"division", {{1, 2, "借地権等"}}, {"B-1"}},
         {"mixed division with a trailing blank", {{1, 3, "更地＋借地権等 "}}, {"C-1"}},
         {"two divisions", {{1, 2, "更地等"}, {1, 4, "借地権等"}}, {"A-1", "B-1"}},
         {"place contains", {{6, 2, "中央"}}, {"A-1", "C-1"}},
         {"place with a quote and an asterisk matches them literally", {{6, 2, "*区'"}}, {"C-1"}},
         {"prefecture", {{2, 2, "13"}}, {"A-1"}},
         {"municipality codes of rows 3 and 4 are alternatives", {{3, 2, "101"}, {4, 3, "102"}}, {"A-1", "B-1"}},
         {"appraiser text: a missing row fails", {{5, 2, "甲"}}, {"A-1"}},
         {"month from", {{7, 2, "2020/01/01"}}, {"A-1"}},
         {"month to: a case without a month (\"/\") lies before it", {{7, 4, "2000/01/01"}}, {"B-1", "C-1"}},
         {"land type in the query and the card", {{8, 2, "住宅地"}}, {"A-1", "C-1"}},
         {"price range", {{13, 2, "0"}, {13, 4, "1000"}}, {"C-1"}},
         {"price from", {{13, 2, "200,000"}}, {"B-1"}},
         {"road price: a missing value passes", {{19, 2, "60000"}}, {"B-1", "C-1"}},
         {"totals are not tested", {{25, 2, "99999999"}, {26, 2, "99999999"}}, {"A-1", "B-1", "C-1"}},
         {"nothing passes", {{1, 2, "借地権等"}, {2, 2, "13"}}, {}}});
}

// Cases spread over a main table and two value tables. The point of most entries is which of
// several dates or areas is tested, and what happens when one is absent.
TEST_F(Searches, PublishedTransactionCases) {
    const std::string path = inFile("KO_T01.MDB");
    {
        auto db = flatDb(path, "取引宅地１", "取引宅地２", "取引宅地３",
                         {Txt("事例番号", 20), Txt("評価員", 20), Txt("所在地番", 60), Txt("地番", 20),
                          Txt("土地の種別", 20), Txt("類型", 12), Txt("現況地目", 16), Txt("区域区分", 18),
                          Txt("主たる用途地域", 6), Txt("最寄り駅", 20), Txt("最寄りバス停", 20), Dbl("規模区分"),
                          Txt("契約日和暦", 4), Txt("取引和暦", 4)});
        // The doubled quote is SQL escaping; the stored place is 中央1'*, which the condition 1'*
        // must match character by character.
        db.execute("INSERT INTO 取引宅地１ (管理１, 管理２, 評価員, 所在地番, 土地の種別, 規模区分, 取引和暦) "
                   "VALUES ('A', 1, '甲', '中央1''*', '宅地', 1, '令和')");
        // B carries two eras: 平成 for the contract date and 令和 for the transaction date, so that
        // the results show which one the search uses.
        db.execute("INSERT INTO 取引宅地１ (管理１, 管理２, 評価員, 所在地番, 土地の種別, 規模区分, 契約日和暦, 取引和暦) "
                   "VALUES ('B', 1, '乙', '北区', '宅地', 2, '平成', '令和')");
        // C shares the appraiser 甲, and below the municipality 101, with A. If the missing
        // prefecture did not exclude it, both of those searches would return it.
        db.execute("INSERT INTO 取引宅地１ (管理１, 管理２, 評価員) VALUES ('C', 1, '甲')");
        for (auto [p, i, v] : {std::tuple{1, 2, 13.0}, {1, 3, 101.0}, {1, 24, 2.0}, {1, 25, 1.0}, {1, 26, 1.0},
                               {1, 12, 500.0}})
            value(db, "取引宅地２", "A", 1, p, i, v);
        // Contract date from (1, 38), (1, 37), (1, 39): 平成 30, month 5, day 6, or 2018/05/06. The
        // transaction date would be 2021/01/01 and would pass "from 2020", but only A is expected
        // there. The area is 150 less 50, which is 100.
        for (auto [p, i, v] : {std::tuple{1, 2, 27.0}, {1, 3, 102.0}, {1, 38, 30.0}, {1, 37, 5.0}, {1, 39, 6.0},
                               {1, 24, 3.0}, {1, 25, 1.0}, {1, 26, 1.0}, {1, 9, 150.0}, {1, 10, 50.0}})
            value(db, "取引宅地２", "B", 1, p, i, v);
        value(db, "取引宅地２", "C", 1, 1, 3, 101);  // no prefecture value: never found by a search
        // D: neither a contract nor a transaction date, nor a survey date.
        db.execute("INSERT INTO 取引宅地１ (管理１, 管理２, 評価員) VALUES ('D', 1, '丙')");
        value(db, "取引宅地２", "D", 1, 1, 2, 13);
    }
    // The lower area bound is inclusive: B has exactly 100 and passes "from 100".
    run("取引事例(公示)", path, 29, 0,
        {{"no condition", {}, {"A-1", "B-1", "D-1"}},
         {"prefecture", {{1, 2, "27"}}, {"B-1"}},
         {"municipality", {{2, 2, "101"}}, {"A-1"}},
         {"appraiser exact", {{3, 3, "甲"}}, {"A-1"}},
         {"place with quote and asterisk", {{4, 2, "1'*"}}, {"A-1"}},
         {"transaction date from", {{5, 2, "2020/01/01"}}, {"A-1"}},
         {"contract date wins over the transaction date", {{5, 4, "2019/12/31"}}, {"B-1"}},
         {"a case without a complete date fails every 取引時点 bound", {{5, 4, "2099/12/31"}}, {"A-1", "B-1"}},
         {"a case without a survey date (0000/00/00) passes an upper bound", {{20, 4, "2000/01/01"}},
          {"A-1", "B-1", "D-1"}},
         {"and fails a lower one", {{20, 2, "0001/01/01"}}, {}},
         {"area by scale class less the deduction", {{17, 2, "100"}}, {"B-1"}},
         {"price row tests (1, 12)", {{6, 2, "400"}, {6, 4, "600"}}, {"A-1"}},
         {"land type", {{11, 2, "宅地見込地"}}, {}}});
    // Clears the conditions and relies on the path and scale class left by run; rows 1 and 2 are
    // then A and B.
    conditions(29);
    Sou_jirei::SearchJirei(form.list, "取引事例(公示)", form.cond);
    // 令和 2 is 2020, from (1, 24) to (1, 26). A has no contract era, so the transaction date is
    // shown.
    EXPECT_EQ(form.list.GetText(12, 1), "2020/01/01");
    EXPECT_EQ(form.list.GetText(12, 2), "2018/05/06");
    EXPECT_EQ(form.list.GetText(24, 2), "100.00");
}

// Cards whose division decides their class: 1 is 公示地 and 2 is 基準地. C has division 0 and stays out
// of every result.
TEST_F(Searches, PublishedLandPriceCards) {
    const std::string path = inFile("SO_K02.MDB");
    {
        Sou_jirei::CreateK02Database(path);
        auto db = dao::Database::open(path);
        const char* insert = "INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 事例名, 事例番号, 事例番号２, 公示価格, 用途地域) "
                             "VALUES (?, 1, ?, ?, ?, ?, ?, ?)";
        db.execute(insert, {"A", 1, "中央", 5, 1, 200000, "商業"});
        // Without a price B passes an upper bound and fails a lower one, just as a price of 0
        // would.
        db.execute(insert, {"B", 2, "北", 6, 2, dao::Null, "住居"});
        db.execute(insert, {"C", 0, "", 0, 0, 100, "商業"});
        text(db, "A", 1, "SO_K02_1", 49, "市街化区域");
        // A decoy on a neighbouring control: a search reading control 46 instead of 49 would miss
        // A in the zoning area entry.
        text(db, "A", 1, "SO_K02_1", 46, "違う");
        text(db, "A", 1, "SO_K02_1", 23, " 東京 ");
    }
    run("(一般)公示地・基準地カード(工業地)", path, 8, 0,
        {{"no condition: every card with a class", {}, {"A-1", "B-1"}},
         {"both classes", {{1, 2, "公示地"}, {1, 3, "基準地"}}, {"A-1", "B-1"}},
         {"one class", {{1, 2, "基準地"}}, {"B-1"}},
         {"price up to 300000 keeps a card without a price", {{2, 4, "300000"}}, {"A-1", "B-1"}},
         {"price from", {{2, 2, "100000"}}, {"A-1"}},
         {"zoning area on control 49, trimmed", {{4, 2, " 市街化区域 "}}, {"A-1"}},
         {"zoning in the query", {{5, 2, "住居"}}, {"B-1"}},
         {"station text", {{6, 2, "東京"}}, {"A-1"}}});
    EXPECT_EQ(form.list.GetText(4, 1), "公示地");
    EXPECT_EQ(form.list.GetText(9, 1), "市街化区域");
    EXPECT_EQ(form.list.GetText(11, 1), "東京");
    // Name filled up with 18 blanks to twenty characters, then the numbers 5 and 1 with six digits
    // each. The zeros make text order follow numeric order: 000005 comes before 000012.
    EXPECT_EQ(form.list.GetText(14, 1), "000中央" + std::string(18, ' ') + "000005000001");
}

// Direct-method cases, where standard-land numbers, price and division follow rules of their own.
// Only the general cases are wanted, since run is given scale class 0.
TEST_F(Searches, NewFormatDirectMethodCases) {
    const std::string path = inFile("Qv_SO_S01.MDB");
    {
        auto db = flatDb(path, "直接法１", "直接法２", "直接法３",
                         {Dbl("一般大規模区分"), Dbl("宅地区分"), Txt("宅地番号", 20), Txt("評価員", 20), Txt("用途１", 24),
                          Txt("用途２", 24), Txt("区域区分", 10), Txt("用途地域", 6)});
        // No column list, so the values must follow the table's order: the two key columns first,
        // then the fields as passed to flatDb.
        db.execute("INSERT INTO 直接法１ VALUES ('A', 1, 0, 2, '中央-3', '甲', '', '事務所', '', '')");
        db.execute("INSERT INTO 直接法１ VALUES ('B', 1, 0, 1, '北-3', '乙', '', '店舗', '', '')");
        db.execute("INSERT INTO 直接法１ VALUES ('C', 1, 1, 1, '', '', '', '', '', '')");
        db.execute("INSERT INTO 直接法１ VALUES ('D', 1, 0, 1, '', '', '', '', '', '')");
        // A is a leasehold case with two prices, 4000 at (6, 10) and 9999 at (6, 21), so the test
        // can tell the price searched from the price shown.
        for (auto [p, i, v] : {std::tuple{1, 2, 13.0}, {1, 3, 101.0}, {1, 4, 3.0}, {1, 5, 7.0}, {6, 10, 4000.0},
                               {6, 21, 9999.0}})
            value(db, "直接法２", "A", 1, p, i, v);
        for (auto [p, i, v] : {std::tuple{1, 2, 13.0}, {1, 3, 102.0}, {1, 4, 3.0}, {1, 5, 8.0}})
            value(db, "直接法２", "B", 1, p, i, v);
        value(db, "直接法２", "C", 1, 1, 2, 13);
        // D has a number but no prefecture and is therefore missing even from the search without
        // conditions.
        value(db, "直接法２", "D", 1, 1, 4, 1);
    }
    // A second number of 0 counts as not given, so 3 and 0 find both 3-7 and 3-8. A price from
    // 5000 finds nothing: A is judged by its 4000, not by 9999, and B counts as 0.
    run("(新書式)純収益算定・直接法", path, 16, 0,
        {{"no condition: the general cases with a prefecture", {}, {"A-1", "B-1"}},
         {"standard-land numbers 3 and 0", {{5, 3, "3"}, {5, 5, "0"}}, {"A-1", "B-1"}},
         {"second number", {{5, 3, "3"}, {5, 5, "8"}}, {"B-1"}},
         {"number text matched as text", {{5, 2, "中央-3"}}, {"A-1"}},
         {"municipality", {{3, 2, "101"}}, {"A-1"}},
         {"income price up to 5000, missing counts 0", {{14, 4, "5000"}}, {"A-1", "B-1"}},
         {"leasehold case tested on (6, 10)", {{14, 2, "5000"}}, {}},
         {"division", {{1, 2, "借地権等"}}, {"A-1"}},
         {"appraiser", {{4, 2, "乙"}}, {"B-1"}},
         {"assumed use", {{8, 2, "事務所"}}, {"A-1"}}},
        "対象データが存在しません！");
    // The leasehold case shows (6, 21) in column 10.
    caselist::listState().JireiDaikiboKbn = 0;
    conditions(16);
    Sou_jirei::SearchJirei(form.list, "(新書式)純収益算定・直接法", form.cond);
    EXPECT_EQ(form.list.GetText(10, 1), "9999");
    EXPECT_EQ(form.list.GetText(4, 1), "借地権等");
}

// Four kinds share one set of conditions and expected keys; they differ in where the land income
// is stored and in which row its condition stands.
TEST_F(Searches, OlderIncomeKindsTestTheLandIncomeOfTheirOwnControls) {
    // The control and form hold the land income; row is its line in the condition grid, 4 for the
    // direct and 3 for the indirect method.
    struct K {
        const char *label, *file, *form;
        int control, row;
    };
    for (const K& k : {K{"(一般)純収益算定・直接法", "SO_S01.MDB", "SO_S01_6", 10, 4},
                       K{"(大規模工業用地)純収益算定・直接法", "SO_S03.MDB", "SO_S03_5", 5, 4},
                       K{"(一般)収益事例マスタ(間接法)", "SO_S02.MDB", "SO_S02_6", 10, 3},
                       K{"(大規模工場用地)収益事例マスタ(間接法)", "SO_S04.MDB", "SO_S04_6", 22, 3}}) {
        SCOPED_TRACE(k.label);
        const std::string path = inFile(k.file);
        {
            auto db = keyValueDb(path, {Txt("事例名"), Dbl("事例番号"), Dbl("土地区分")});
            db.execute("INSERT INTO 主テーブル VALUES ('A', 1, 'a', 1, 1)");
            db.execute("INSERT INTO 主テーブル VALUES ('B', 1, 'b', 2, 2)");
            db.execute("INSERT INTO 主テーブル VALUES ('C', 1, 'c', 3, 3)");
            // Division 0 keeps D out of every result.
            db.execute("INSERT INTO 主テーブル VALUES ('D', 1, 'd', 4, 0)");
            // With a limit of 5000, A passes with 3000 and B fails with 6000. C has no value and
            // passes.
            number(db, "A", 1, k.form, k.control, 3000);
            number(db, "B", 1, k.form, k.control, 6000);
            // The first six characters of the file name give the form: SO_S01.MDB becomes
            // SO_S01_1.
            const std::string f1 = std::string(k.file).substr(0, 6) + "_1";
            // The control of text row 2 varies as well: 0 for SO_S03, 5 for SO_S01 and 6 for the
            // two indirect kinds, which are told apart by their condition row.
            text(db, "A", 1, f1, std::string(k.file) == "SO_S03.MDB" ? 0 : (k.row == 4 ? 5 : 6), "東京");
        }
        run(k.label, path, 11, 0,
            {{"no condition", {}, {"A-1", "B-1", "C-1"}},
             {"two divisions", {{1, 2, "更地等"}, {1, 3, "借地権等"}}, {"A-1", "B-1"}},
             {"land income up to 5000: a case without it passes", {{k.row, 4, "5000"}}, {"A-1", "C-1"}},
             {"text row 2, trimmed", {{2, 2, " 東京 "}}, {"A-1"}}});
        dao::releaseIdleConnections();
    }
}

// Development cases; C belongs to the other scale class and must not appear for class 0.
TEST_F(Searches, DevelopmentCases) {
    const std::string path = inFile("Qv_SO_Z01.MDB");
    {
        auto db = flatDb(path, "造成１", "造成２", "造成３",
                         {Dbl("一般大規模区分"), Txt("事例番号", 20), Txt("評価員", 20), Txt("所在地番", 60),
                          Txt("団体名", 60), Txt("土地の種別", 20), Txt("区域区分", 18), Txt("主たる用途地域", 6),
                          Txt("最寄り駅", 20), Txt("最寄りバス停", 20), Txt("防火地域", 6), Dbl("事例区分公開"),
                          Txt("調査和暦", 4)});
        db.execute("INSERT INTO 造成１ (管理１, 管理２, 一般大規模区分, 所在地番, 事例区分公開, 調査和暦) "
                   "VALUES ('A', 1, 0, '中央区''1', 0, '平成')");
        // The value 9 marks a closed case, which 非公開 has to find; A has 0.
        db.execute("INSERT INTO 造成１ (管理１, 管理２, 一般大規模区分, 所在地番, 事例区分公開) VALUES ('B', 1, 0, '北区', 9)");
        db.execute("INSERT INTO 造成１ (管理１, 管理２, 一般大規模区分) VALUES ('C', 1, 1)");
        for (auto [p, i, v] : {std::tuple{1, 2, 13.0}, {1, 3, 101.0}, {1, 8, 80.0}, {1, 5, 5.0}, {1, 6, 3.0},
                               {1, 7, 1.0}})
            value(db, "造成２", "A", 1, p, i, v);
        value(db, "造成３", "A", 1, 1, 5, 1);
        value(db, "造成２", "B", 1, 1, 2, 13);
        value(db, "造成２", "B", 1, 1, 3, 102);
        value(db, "造成２", "C", 1, 1, 2, 13);
    }
    // A has an area of 80 and B none: both stay under 100, neither reaches 90. The two
    // municipalities stand in one row and are alternatives.
    run("造成", path, 25, 0,
        {{"no condition: the general cases", {}, {"A-1", "B-1"}},
         {"place contains, quote literal", {{4, 2, "区'"}}, {"A-1"}},
         {"closed cases", {{6, 2, "非公開"}}, {"B-1"}},
         {"only column 2 of the class row counts", {{6, 3, "非公開"}}, {"A-1", "B-1"}},
         {"area up to 100 keeps a case without it", {{8, 4, "100"}}, {"A-1", "B-1"}},
         {"area from 90", {{8, 2, "90"}}, {}},
         {"municipality", {{2, 2, "101"}, {2, 3, "102"}}, {"A-1", "B-1"}}},
        "対象データが存在しません！");
    conditions(25);
    Sou_jirei::SearchJirei(form.list, "造成", form.cond);
    // The survey date of A is 平成 5, month 3, day 1, and 1988 + 5 is 1993.
    EXPECT_EQ(form.list.GetText(10, 1), "1993/03/01");
}

// Rental cases: floors are compared as a set, and one layout has a column that the other lacks.
TEST_F(Searches, RentalCases) {
    const std::string path = inFile("SO_S05.MDB");
    {
        auto db = flatDb(path, "賃貸事例１", "賃貸事例２", "賃貸事例３",
                         {Txt("事例番号", 20), Txt("評価員", 20), Txt("所在地番", 60), Txt("ビルアパート名", 40),
                          Txt("土地の種別", 20), Txt("構造", 6), Txt("方位", 4), Txt("間取り", 16), Txt("契約用途", 10),
                          Txt("契約賃貸", 10), Txt("最寄り駅", 20), Txt("最寄りバス停", 20), Dbl("事例区分公開"),
                          Txt("階層１", 4), Txt("階層２", 4), Txt("調査和暦", 4), Txt("賃貸和暦", 4), Txt("建築和暦", 4),
                          Txt("住居表示", 60), Txt("契約用途他", 30)});
        db.execute("INSERT INTO 賃貸事例１ (管理１, 管理２, 事例番号, 所在地番, 事例区分公開, 階層１, 階層２, 建築和暦) "
                   "VALUES ('A', 1, 'r1', '中央', 1, '地上', '', '平成')");
        // B occupies two floors, 3 and 5, while A has only floor 3.
        db.execute("INSERT INTO 賃貸事例１ (管理１, 管理２, 事例番号, 所在地番, 事例区分公開, 階層１, 階層２) "
                   "VALUES ('B', 1, 'r2', '北', 9, '地上', '地上')");
        for (auto [p, i, v] : {std::tuple{1, 2, 13.0}, {1, 3, 101.0}, {1, 8, 3.0}, {3, 0, 2000.0}, {2, 3, 5.0},
                               {2, 4, 3.0}})
            value(db, "賃貸事例２", "A", 1, p, i, v);
        // The index pair (2, 4) means something else in each table: the building month 3 in the
        // second, the era offset here.
        value(db, "賃貸事例３", "A", 1, 2, 4, 1988);  // the era offset of 平成
        for (auto [p, i, v] : {std::tuple{1, 2, 13.0}, {1, 3, 102.0}, {1, 8, 3.0}, {1, 9, 5.0}, {3, 0, 4000.0}})
            value(db, "賃貸事例２", "B", 1, p, i, v);
    }
    // Floor 3 alone does not find B, which has floor 5 as well. With row 10 asking for 3 and 5
    // together, row 9 finds A and row 10 finds B.
    run("賃貸", path, 27, 0,
        {{"no condition", {}, {"A-1", "B-1"}},
         {"floor 3 alone", {{9, 2, "地上"}, {9, 3, "3"}}, {"A-1"}},
         {"floors are alternatives", {{9, 2, "地上"}, {9, 3, "3"}, {10, 2, "地上"}, {10, 3, "3"}, {10, 5, "地上"},
                                     {10, 6, "5"}}, {"A-1", "B-1"}},
         {"effective rent up to 3000", {{13, 4, "3000"}}, {"A-1"}},
         {"closed cases", {{7, 2, "非公開"}}, {"B-1"}},
         {"municipality", {{2, 2, "102"}}, {"B-1"}},
         {"building month from", {{27, 2, "1993/01/01"}}, {"A-1"}}},
        "対象データが存在しません！");
    // The mark column and the construction month.
    conditions(27);
    Sou_jirei::SearchJirei(form.list, "賃貸", form.cond);
    // The mark follows 事例区分公開: 1 gives Ｑ and 9 gives 秘.
    EXPECT_EQ(form.list.GetText(4, 1), "Ｑ");
    EXPECT_EQ(form.list.GetText(4, 2), "秘");
    EXPECT_EQ(form.list.GetText(32, 1), "1993/03");
    // The survey list has no mark column: the case's own number is in column 4.
    Sou_jirei::SetJireiListHeader(form.list, "賃貸事例(調査)");
    // Uses the path and the blank conditions of the search before. Without the mark column
    // everything after it moves one to the left, so the building month is in column 31 instead of
    // 32.
    Sou_jirei::SearchJirei(form.list, "賃貸事例(調査)", form.cond);
    EXPECT_EQ(form.list.GetText(4, 1), "r1");
    EXPECT_EQ(form.list.GetText(31, 1), "1993/03");
}

// Two rows are put into the list beforehand, so a search that cleared or refilled it would show.
TEST_F(Searches, KindsWithoutASearchAndSearchesBeforeAFillChangeNothing) {
    auto& g = form.list;
    Sou_jirei::SetJireiListHeader(g, "直接法(公示)");
    g.setMaxRows(2);
    g.SetText(2, 1, "X");
    conditions(16);
    // The last label has a working search, as tested above; here only the missing path stops it.
    for (const char* label : {"直接法(公示)", "直接法(調査)", "取引事例(大規模工業用地)", "(新書式)純収益算定・直接法"}) {
        Sou_jirei::SearchJirei(g, label, form.cond);  // no fill yet: no database path
        EXPECT_EQ(g.MaxRows(), 2);
        EXPECT_EQ(g.GetText(2, 1), "X");
    }
    // Not even the box for an empty result may appear.
    EXPECT_TRUE(ui.messages().empty());
}
