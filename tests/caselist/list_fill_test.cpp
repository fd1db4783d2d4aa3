/*
 * Writes small case databases, lets the case list load them into the fixture's grid, and checks
 * the cells, row order, hidden rows and messages that result. A fill test makes the file, sets up
 * the grid header for a kind, fills, and then reads the grid by column and row, where columns 2
 * and 3 hold the key. Some answers depend on state that outlives one call, such as the search
 * dialog's last grid and the prefecture names of a running listing, so there the order of calls is
 * part of the check.
 */
#include "caselist_fixture.h"
#include "caselist/list_support.h"
#include "cases/transaction_databases.h"
#include "masters/prefecture_masters.h"
#include "platform/forms/grid.h"

using namespace caselist_test;

namespace {

// A general transaction case: the summary row and, optionally, value rows.
void addCase(dao::Database& db, const std::string& name, double no, const std::string& caseName, double division,
             const std::string& place, const std::string& era, double year, double month, double price) {
    // Writes the summary row alone; card values are added separately, so a test can leave them out
    // and see the summary used instead. The case number is fixed at 1, and the estimated price is
    // twice the traded one: 300 gives 600, which keeps the two price columns apart in the checks.
    db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 土地区分, 所在, 種別, 取引年号, 取引年, 取引月, "
               "土地取引価格, 土地推定価格) VALUES (?, ?, ?, 1, ?, ?, '住宅地', ?, ?, ?, ?, ?)",
               {name, no, caseName, division, place, era, year, month, price, price * 2});
}

}  // namespace

using ListFill = CaseListTest;

// The cases go in as B-2, A-10, A-9 and must come out by name and then by number. Ordering the
// numbers as text would put A-10 before A-9. Row 1 has card values, row 2 only its summary, and
// row 3 a summary with almost nothing filled in.
TEST_F(ListFill, TransactionRowsAreOrderedByKeyAndFilledFromSummaryAndCard) {
    const std::string path = inFile("SO_T01.MDB");
    Sou_jirei::CreateT01Database(path);
    {
        auto db = dao::Database::open(path);
        addCase(db, "B", 2, "事例B", 0, "所在B", "", 0, 0, 100);
        addCase(db, "A", 10, "事例A10", 3, "所在A10", "平成", 5, 3, 200);
        addCase(db, "A", 9, "事例A9", 2, "所在A9", "令和", 5, 4, 300);
        // The spaces around the prefecture must be trimmed before it is joined with the next value
        // to give 東京都中央区1-1 in column 12.
        text(db, "A", 9, "SO_T01_1", 88, " 東京都 ");
        text(db, "A", 9, "SO_T01_1", 59, "中央区1-1");
        text(db, "A", 9, "SO_T01_1", 60, "鑑定　太郎");
        number(db, "A", 9, "SO_T01_1", 6, 1234567);
        number(db, "A", 9, "SO_T01_1", 64, 0);
        // A row that exists but holds NULL is a different input from a missing row and from the
        // stored 0 just above.
        db.execute("INSERT INTO 実数テーブル VALUES ('A', 9, 'SO_T01_1', 23, NULL)");
        number(db, "A", 9, "SO_T01_1", 62, 35.5);
    }
    auto& g = form.list;
    Sou_jirei::SetJireiListHeader(g, "取引事例(一般の標準地)");
    Sou_jirei::FillJireiList(g, "取引事例(一般の標準地)", path, "", 0);
    ASSERT_EQ(keys(), (std::vector<std::string>{"A-9", "A-10", "B-2"}));
    EXPECT_EQ(caselist::listState().JireiListDbPath, path);
    EXPECT_EQ(core::openFile().CurrentMdbPath, path);
    EXPECT_EQ(g.ActiveRow(), 1);

    // the composed location, the month, the division text and the card's values.
    EXPECT_EQ(g.GetText(4, 1), "事例A9");
    EXPECT_EQ(g.GetText(6, 1), "借地権等");
    EXPECT_EQ(g.GetText(7, 1), "鑑定　太郎");
    EXPECT_EQ(g.GetText(12, 1), "東京都中央区1-1");
    // 令和 5 is 2018 + 5 = 2023, with the month padded to two digits. Row 2 goes the same way from
    // 平成: 1988 + 5 = 1993.
    EXPECT_EQ(g.GetText(13, 1), "2023/04");
    EXPECT_EQ(g.GetText(18, 1), "300");
    EXPECT_EQ(g.GetText(14, 1), "600");
    EXPECT_EQ(g.GetText(19, 1), "1234567");
    EXPECT_EQ(g.GetText(39, 1), "35.5");
    EXPECT_EQ(g.GetText(41, 1), "");  // prefecture code 0: no name
    EXPECT_EQ(g.GetText(42, 1), "東京都");
    EXPECT_EQ(g.GetText(55, 1), "");  // 基準容積率 Null shows empty, not 0
    // The location is padded to 60 characters, not bytes: 東京都中央区1-1 counts as 9, so 51 spaces
    // follow.
    const std::string loc = "東京都中央区1-1" + std::string(60 - 9, ' ');
    // Columns 59 to 61 are fixed-width composites of the same parts in different order: the name
    // padded to 40, the number as six digits, three further digits and the location. Column 60
    // starts with the case name padded to 20 (4 + 16) and case number 1 as 000001. The fixed
    // widths let a plain text comparison order numbers correctly, 000009 before 000010.
    EXPECT_EQ(g.GetText(59, 1), "A" + std::string(39, ' ') + "000009000" + loc);
    EXPECT_EQ(g.GetText(60, 1), "事例A9" + std::string(16, ' ') + "000001000" + loc);
    EXPECT_EQ(g.GetText(61, 1), "000" + loc + "A" + std::string(39, ' ') + "000009");

    // no card values: the summary's place, the 平成 month, the mixed division.
    EXPECT_EQ(g.GetText(12, 2), "所在A10");
    EXPECT_EQ(g.GetText(13, 2), "1993/03");
    EXPECT_EQ(g.GetText(6, 2), "更地＋借地権等");
    EXPECT_EQ(g.GetText(19, 2), "");
    // B-2: division 0 and no era leave their cells empty.
    EXPECT_EQ(g.GetText(6, 3), "");
    EXPECT_EQ(g.GetText(13, 3), "");
}

// The quote in the name must reach the query as data, and the match must be on the whole name: O,
// which is where a filter broken at the quote would end, may not be listed.
TEST_F(ListFill, NameFilterWithAQuoteListsExactlyThatCase) {
    const std::string path = inFile("SO_T01.MDB");
    Sou_jirei::CreateT01Database(path);
    {
        auto db = dao::Database::open(path);
        addCase(db, "O'Neil", 1, "", 1, "", "", 0, 0, 0);
        addCase(db, "O'Neil", 2, "", 1, "", "", 0, 0, 0);
        addCase(db, "O", 1, "", 1, "", "", 0, 0, 0);
    }
    Sou_jirei::SetJireiListHeader(form.list, "取引事例(一般の標準地)");
    Sou_jirei::FillJireiList(form.list, "取引事例(一般の標準地)", path, "O'Neil", 0);
    EXPECT_EQ(keys(), (std::vector<std::string>{"O'Neil-1", "O'Neil-2"}));
}

TEST_F(ListFill, MissingFileAndEmptyDatabase) {
    auto& g = form.list;
    Sou_jirei::SetJireiListHeader(g, "取引事例(一般の標準地)");
    // A leftover row is put in first, so that the row count of 0 below proves the fill cleared the
    // grid rather than found it empty.
    g.setMaxRows(3);
    g.SetText(2, 1, "old");
    // No file: the grid is emptied and nothing is said (an unscripted box would throw).
    Sou_jirei::FillJireiList(g, "取引事例(一般の標準地)", inFile("SO_T01.MDB"), "", 0);
    EXPECT_EQ(g.MaxRows(), 0);
    EXPECT_TRUE(ui.messages().empty());

    Sou_jirei::CreateT01Database(inFile("SO_T01.MDB"));
    ui.answerMsgBox("評価対象データがありません！", forms::vbOK);
    // Beeps are counted from here because the counter runs on through the test; only the
    // difference of one belongs to the message for the empty database.
    const int beeps = ui.beeps();
    Sou_jirei::FillJireiList(g, "取引事例(一般の標準地)", inFile("SO_T01.MDB"), "", 0);
    EXPECT_EQ(g.MaxRows(), 0);
    EXPECT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.beeps(), beeps + 1);
    EXPECT_TRUE(ui.pending().empty());
}

// Being listed and being visible are separate steps: a row needs a value at page 1, index 4 to be
// listed at all, and is then hidden if its 事例番号 is filled or that value is not 0. Of the four
// cases, A stays visible, B and C are hidden, and D is left out.
TEST_F(ListFill, PublishedTransactionListsHideNumberedRowsAndNeedTheCaseNumberValue) {
    const std::string path = inFile("KO_T01.MDB");
    {
        auto db = flatDb(path, "取引宅地１", "取引宅地２", "取引宅地３",
                         {Txt("事例番号", 20), Txt("評価員", 20), Txt("所在地番", 60), Txt("地番", 20), Txt("土地の種別", 20),
                          Dbl("規模区分"), Txt("契約日和暦", 4), Txt("取引和暦", 4)});
        for (auto [name, label] : {std::pair{"A", ""}, std::pair{"B", "X"}, std::pair{"C", ""}, std::pair{"D", ""}})
            db.execute("INSERT INTO 取引宅地１ (管理１, 管理２, 事例番号) VALUES (?, 1, ?)", {name, label});
        value(db, "取引宅地２", "A", 1, 1, 4, 0);
        value(db, "取引宅地２", "B", 1, 1, 4, 0);
        value(db, "取引宅地２", "C", 1, 1, 4, 5);
        value(db, "取引宅地２", "D", 1, 1, 2, 13);  // no case-number value: not listed
    }
    auto& g = form.list;
    Sou_jirei::SetJireiListHeader(g, "取引事例(公示)");
    Sou_jirei::FillJireiList(g, "取引事例(公示)", path, "", 0);
    ASSERT_EQ(keys(), (std::vector<std::string>{"A-1", "B-1", "C-1"}));
    EXPECT_FALSE(g.rowHidden(1));
    EXPECT_TRUE(g.rowHidden(2));  // 事例 filled
    EXPECT_TRUE(g.rowHidden(3));  // 番号 not 0
    // The same rows under another label are all shown.
    for (int r = 1; r <= 3; ++r) g.setRowHiddenAt(r, false);
    // The rows were made visible again just before, so they stay visible only if this call hides
    // nothing for the other label.
    Sou_jirei::FlagFilledKeyRows(g, "取引事例(一般の標準地)");
    EXPECT_FALSE(g.rowHidden(2) || g.rowHidden(3));
}

// The last argument of the fill, 1, asks for large-scale cases. The two kinds marked as scaled
// compare it with 一般大規模区分 and list L alone; the other two ignore it and list both G and L.
TEST_F(ListFill, DirectMethodAndDevelopmentListsFollowTheGeneralOrLargeValue) {
    for (auto [label, file, t1, t2, t3, scaled] :
         {std::tuple{"(新書式)純収益算定・直接法", "Qv_SO_S01.MDB", "直接法１", "直接法２", "直接法３", true},
          std::tuple{"直接法(公示)", "KO_S01.MDB", "直接法１", "直接法２", "直接法３", false},
          std::tuple{"造成", "Qv_SO_Z01.MDB", "造成１", "造成２", "造成３", true},
          std::tuple{"造成事例(調査)", "CO_Z01.MDB", "造成１", "造成２", "造成３", false}}) {
        SCOPED_TRACE(label);
        const std::string path = inFile(file);
        {
            auto db = flatDb(path, t1, t2, t3, {Dbl("一般大規模区分"), Dbl("宅地区分"), Txt("事例番号", 20)});
            for (auto [name, kbn] : {std::pair{"G", 0}, std::pair{"L", 1}}) {
                db.execute("INSERT INTO " + std::string(t1) + " (管理１, 管理２, 一般大規模区分) VALUES (?, 1, ?)",
                           {name, kbn});
                value(db, t2, name, 1, 1, 4, 0);
            }
        }
        // The test on position 0 means "starts with": both 造成 labels share one header, while the
        // direct-method labels are used as they are.
        Sou_jirei::SetJireiListHeader(form.list, std::string(label).rfind("造成", 0) == 0 ? "造成" : label);
        Sou_jirei::FillJireiList(form.list, label, path, "", 1);
        const std::vector<std::string> expected =
            scaled ? std::vector<std::string>{"L-1"} : std::vector<std::string>{"G-1", "L-1"};
        EXPECT_EQ(keys(), expected);
        dao::releaseIdleConnections();
    }
}

TEST_F(ListFill, SortDialogKeysOrderTheRowsByColumnTitle) {
    auto& g = form.list;
    Sou_jirei::SetJireiListHeader(g, "(一般)公示地・基準地カード(工業地)");
    g.setMaxRows(4);
    // The rows are tuned to the keys below: price descending puts the two 300s first, and the name
    // settles each tie, giving A-10, B-1 and then A-2, C-5. The title matching no column must be
    // skipped without disturbing the others.
    const char* rows[][3] = {{"A", "2", "100"}, {"B", "1", "300"}, {"A", "10", "300"}, {"C", "5", "100"}};
    for (int r = 1; r <= 4; ++r) {
        g.SetText(2, r, rows[r - 1][0]);
        g.SetText(3, r, rows[r - 1][1]);
        g.SetText(8, r, rows[r - 1][2]);
    }
    Sou_jirei::SortJireiList(g, {{"価格", false}, {"管　理", true}, {"番号", true}, {"無い項目", true}});
    EXPECT_EQ(keys(), (std::vector<std::string>{"A-10", "B-1", "A-2", "C-5"}));
}

TEST_F(ListFill, TheSearchDialogGridOfEachLabel) {
    // Kinds without a grid of their own keep the one shown last (the first one at the start).
    const std::pair<const char*, int> steps[] = {
        {"直接法(公示)", 0}, {"取引事例(ゴルフ場用地)", 2}, {"(一般)収益事例マスタ(間接法)", 2}, {"賃貸事例(調査)", 4},
        {"造成事例(公示)", 4}, {"造成", 5}, {"(ゴルフ場用地)公示地・基準地カード", 6}, {"取引事例(調査)", 7},
        {"(新書式)純収益算定・直接法", 3}, {"取引事例(大規模工場用地)", 1}, {"取引事例(大規模工業用地)", 1}};
    // The steps run in this order because the answer can depend on the call before: the third
    // label keeps the 2 of the golf course, and the fifth keeps the 4 of the rentals.
    for (auto [label, index] : steps) EXPECT_EQ(caselist::ConditionGridIndex(label), index) << label;
}

TEST_F(ListFill, DevelopmentRowsFillWhatTheFileHolds) {
    const std::string path = inFile("Qv_SO_Z01.MDB");
    {
        auto db = flatDb(path, "造成１", "造成２", "造成３",
                         {Dbl("一般大規模区分"), Txt("事例番号", 20), Txt("所在地番", 60), Txt("調査和暦", 4)});
        db.execute("INSERT INTO 造成１ VALUES ('A', 1, 0, 'z1', '北町1', '平成')");
        db.execute("INSERT INTO 造成１ VALUES ('B', 1, 0, 'z2', '南町2', '平成')");
        // Each triple is page, index and value. Page 1, indexes 5 and 6 give the year and month of
        // the survey, so 平成 5 and 3 become 1993/03; index 7, the day, is left out on purpose.
        for (auto [p, i, v] : {std::tuple{1, 3, 101.0}, {1, 4, 0.0}, {1, 5, 5.0}, {1, 6, 3.0}, {5, 0, 12000.0}})
            value(db, "造成２", "A", 1, p, i, v);
        for (auto [p, i, v] : {std::tuple{1, 4, 0.0}, {1, 5, 100.0}, {1, 6, 3.0}}) value(db, "造成２", "B", 1, p, i, v);
        // Both cases get the era's code row, so the empty date of B can only come from its year of
        // 100.
        value(db, "造成３", "A", 1, 1, 5, 1);
        value(db, "造成３", "B", 1, 1, 5, 1);
        // Same page and index as the 101 in 造成２, yet the two land in different columns, 31 and 7:
        // the table is part of a value's address.
        value(db, "造成３", "A", 1, 1, 3, 4711);
    }
    auto& g = form.list;
    Sou_jirei::SetJireiListHeader(g, "造成");
    Sou_jirei::FillJireiList(g, "造成", path, "", 0);
    ASSERT_EQ(keys(), (std::vector<std::string>{"A-1", "B-1"}));
    EXPECT_EQ(g.GetText(4, 1), "z1");
    EXPECT_EQ(g.GetText(7, 1), "101");
    EXPECT_EQ(g.GetText(8, 1), "北町1");
    EXPECT_EQ(g.GetText(10, 1), "1993/03/00");  // no day row: still converted, the day shows 00
    EXPECT_EQ(g.GetText(11, 1), "12000");
    EXPECT_EQ(g.GetText(31, 1), "4711");
    EXPECT_EQ(g.GetText(30, 1), "101北町1" + std::string(57, ' ') + "A" + std::string(39, ' ') + "000001");
    EXPECT_EQ(g.GetText(10, 2), "");  // a survey year of 100 or more gives no date

    // Without the code table the rows still show the values of the other tables.
    dao::releaseIdleConnections();
    {
        auto db = dao::Database::open(path);
        dao::LettingGo go;  // the file without it, as the test makes it
        db.dropTable("造成３");
    }
    Sou_jirei::FillJireiList(g, "造成", path, "", 0);
    ASSERT_EQ(g.MaxRows(), 2);
    EXPECT_EQ(g.GetText(7, 1), "101");
    EXPECT_EQ(g.GetText(11, 1), "12000");
    // The era's code row went with the dropped table, so the date is empty although year and month
    // are still stored.
    EXPECT_EQ(g.GetText(10, 1), "");
    EXPECT_EQ(g.GetText(31, 1), "");
}

TEST_F(ListFill, RentalRowsOfTheOwnAndPublishedListsAreIdentical) {
    const std::string path = inFile("SO_S05.MDB");
    {
        auto db = flatDb(path, "賃貸事例１", "賃貸事例２", "賃貸事例３",
                         {Txt("事例番号", 20), Txt("所在地番", 60), Dbl("事例区分公開"), Txt("調査和暦", 4),
                          Txt("賃貸和暦", 4), Txt("建築和暦", 4)});
        db.execute("INSERT INTO 賃貸事例１ VALUES ('A', 1, 'r1', '中央1', 0, '平成', '未知', '平成')");
        db.execute("INSERT INTO 賃貸事例１ VALUES ('B', 2, 'r2', '北1', 1, '平成', '', '')");
        for (auto [p, i, v] : {std::tuple{1, 3, 101.0}, {1, 4, 7.0}, {1, 5, 5.0}, {1, 6, 3.0}, {1, 7, 1.0},
                               {1, 11, 5.0}, {1, 12, 3.0}, {1, 13, 1.0}, {3, 0, 2500.0}})
            value(db, "賃貸事例２", "A", 1, p, i, v);
        value(db, "賃貸事例３", "A", 1, 1, 5, 2);
        value(db, "賃貸事例３", "A", 1, 1, 17, 9);
        value(db, "賃貸事例２", "B", 2, 1, 4, 0);
        // B has the era text 平成, a year and a month, but no row in 賃貸事例３ for the era, and that
        // alone keeps its date empty.
        for (auto [p, i, v] : {std::tuple{1, 5, 5.0}, {1, 6, 3.0}}) value(db, "賃貸事例２", "B", 2, p, i, v);
    }
    auto& g = form.list;
    Sou_jirei::SetJireiListHeader(g, "賃貸");
    Sou_jirei::FillJireiList(g, "賃貸", path, "", 0);
    ASSERT_EQ(keys(), (std::vector<std::string>{"A-1", "B-2"}));
    EXPECT_EQ(g.GetText(4, 1), "");       // 事例区分公開 0
    EXPECT_EQ(g.GetText(4, 2), "Ｑ");
    EXPECT_EQ(g.GetText(8, 1), "101");
    EXPECT_EQ(g.GetText(11, 1), "1993/03/01");
    EXPECT_EQ(g.GetText(12, 1), "//");    // an era the calendar does not know: only the separators
    EXPECT_EQ(g.GetText(11, 2), "");      // no era picked (no code row): no date
    EXPECT_EQ(g.GetText(13, 1), "2500");
    // The texts are copied out first because the second fill writes into the same grid. Only texts
    // are compared; whether a row is hidden is not looked at.
    std::vector<std::string> own;
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 36; ++c) own.push_back(g.GetText(c, r));
    Sou_jirei::FillJireiList(g, "賃貸事例(公示)", path, "", 0);
    std::vector<std::string> published;
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 36; ++c) published.push_back(g.GetText(c, r));
    EXPECT_EQ(own, published);
}

// The prefecture names of a listing's rows come from one reading of the master: a change the user
// makes to the master meanwhile shows from the next listing on, never halfway down a list.
TEST_F(CaseListTest, AListingReadsThePrefectureMasterOnce) {
    core::folders().CaseMasterFolder = (dir.path() / "MST_KAN").string();
    // Changes the master behind the list's back, through a connection of its own, as an edit
    // during a listing would.
    auto rename = [](const std::string& name) {
        auto db = dao::Database::open(masters::prefectureMasterPath(2));
        db.execute("UPDATE マスタ SET 内容 = ? WHERE コード = 13", {name});
    };
    EXPECT_EQ(caselist::prefectureName(13), "東京都");  // the master is made on first use
    EXPECT_EQ(caselist::prefectureName(0), "");
    {
        // The names hold for as long as this object lives. The rename inside the block therefore
        // stays unseen until the block ends, and the inner object must not trigger a new reading
        // either.
        caselist::ListingNames listing;
        EXPECT_EQ(caselist::prefectureName(13), "東京都");
        rename("東京");
        // A code arrives as a floating-point number; 13.2 is taken as 13.
        EXPECT_EQ(caselist::prefectureName(13.2), "東京都");
        {
            caselist::ListingNames nested;  // a listing inside another shares its names
            EXPECT_EQ(caselist::prefectureName(13), "東京都");
        }
        EXPECT_EQ(caselist::prefectureName(40), "福岡県");
        EXPECT_EQ(caselist::prefectureName(48), "");
    }
    EXPECT_EQ(caselist::prefectureName(13), "東京");
    caselist::ListingNames next;
    EXPECT_EQ(caselist::prefectureName(13), "東京");
}

// The location of a transaction row: the municipality joined by the program's one rule (never twice
// when 所在 already holds it), then 所在, 地番 and その他の地番等 apart from the 地番.
TEST_F(ListFill, TheLocationHoldsTheMunicipalityOnceAndKeepsTheLotsApart) {
    const std::string path = inFile("SO_T01.MDB");
    Sou_jirei::CreateT01Database(path);
    {
        auto db = dao::Database::open(path);
        addCase(db, "C", 1, "事例C", 1, "所在C", "令和", 5, 4, 100);
        // The 所在 below already begins with this municipality, so it may not be put in front again.
        // In the ordering test the 所在 lacked the prefecture, and there it was added.
        text(db, "C", 1, "SO_T01_1", 88, "世田谷区");
        text(db, "C", 1, "SO_T01_1", 59, "世田谷区世田谷四丁目");
        text(db, "C", 1, "SO_T01_1", 94, "18番5");
        db.execute("INSERT INTO メモテーブル VALUES ('C', 1, 'SO_T01_1', 95, '18番6の一部')");
    }
    auto& g = form.list;
    Sou_jirei::SetJireiListHeader(g, "取引事例(一般の標準地)");
    Sou_jirei::FillJireiList(g, "取引事例(一般の標準地)", path, "", 0);
    ASSERT_EQ(g.MaxRows(), 1);
    EXPECT_EQ(g.GetText(12, 1), "世田谷区世田谷四丁目18番5、18番6の一部");
}
