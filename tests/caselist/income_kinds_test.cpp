// The list object's older income kinds (direct method and indirect method, general and large
// factory), which no card opens: extraction over the list object's database, the list rows with
// their yields and sort keys, and the listing by management name; and the value tables' lookup
// index of the pick lists.
#include "caselist/KAN_JireiIchiran.h"
#include "caselist/list_support.h"
#include "caselist/row_fillers.h"
#include "caselist_fixture.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "store/creator.h"

using namespace caselist_test;

namespace {

using Extract = void (*)(forms::Grid&, forms::Grid&);

// One kind with its file and its search function, so the same rules can be run over all four. cols
// is the width the test gives the list, because no layout function is called for these kinds.
struct IncomeCase {
    const char* caption;
    const char* file;
    Extract extract;
    int cols;
};

// Tests pick entries by position: 0 and 2 are the direct method, 1 and 3 the indirect one, with
// the large factory kinds at 2 and 3. A new entry in between would shift them.
const IncomeCase kKinds[] = {
    {"(一般)純収益算定・直接法", "SO_S01.MDB", &KAN_JireiIchiran::Jirei_Kensaku_S01, 26},
    {"(一般)収益事例マスタ(間接法)", "SO_S02.MDB", &KAN_JireiIchiran::Jirei_Kensaku_S02, 22},
    {"(大規模工業用地)純収益算定・直接法", "SO_S03.MDB", &KAN_JireiIchiran::Jirei_Kensaku_S03, 23},
    {"(大規模工場用地)収益事例マスタ(間接法)", "SO_S04.MDB", &KAN_JireiIchiran::Jirei_Kensaku_S04, 22},
};

}  // namespace

// Each test fills a file through make, selects it with open and then calls the search or the
// listing. The handle from make is held in an inner block, so it is gone before the module opens
// the file itself.
class IncomeKinds : public CaseListTest {
protected:
    void SetUp() override {
        CaseListTest::SetUp();
        KAN_JireiIchiran::state() = {};
    }
    // The three fields follow the management name and number, which gives the order of the plain
    // INSERT statements: name, number, 事例名, 事例番号, 土地区分.
    dao::Database make(const IncomeCase& k) {
        return keyValueDb(inFile(k.file), {Txt("事例名"), Dbl("事例番号"), Dbl("土地区分")});
    }
    // Sets the width and empties the list by hand, in place of a layout function.
    void open(const IncomeCase& k) {
        KAN_JireiIchiran::pu_ReDisp_Ini(inFile(k.file), k.caption, 0);
        form.list.setMaxCols(k.cols);
        form.list.setMaxRows(0);
    }
    // Runs an extraction, answering the empty-result box when one is expected; the boxes shown.
    std::size_t run(Extract extract, bool empty) {
        // Queued before the search, which shows the box while it runs. The messages are cleared
        // afterwards so that the count returned belongs to this search alone.
        if (empty) ui.answerMsgBox("評価対象データがありません！", forms::vbOK);
        ui.clearMessages();
        extract(form.cond, form.list);
        EXPECT_TRUE(ui.pending().empty());
        return ui.messages().size();
    }
};

TEST_F(IncomeKinds, ExtractionRulesOfTheFourKinds) {
    for (const IncomeCase& k : kKinds) {
        SCOPED_TRACE(k.caption);
        // The form names of the entries start with the first six characters of the file name:
        // SO_S01.MDB gives SO_S01, and its first form is SO_S01_1.
        const std::string f = std::string(k.file).substr(0, 6);
        const bool indirect = k.extract == &KAN_JireiIchiran::Jirei_Kensaku_S02 ||
                              k.extract == &KAN_JireiIchiran::Jirei_Kensaku_S04;
        const bool large = std::string(k.file) == "SO_S03.MDB";
        // The text row 2 and a range row of each kind (区域区分 / 所在地; 地積 / 延床面積).
        const int rangeRow = indirect ? 9 : large ? 10 : 11;
        const int rangeCtl = indirect ? 11 : 17;
        const int textCtl = indirect ? 6 : large ? 0 : 5;
        {
            auto db = make(k);
            db.execute("INSERT INTO 主テーブル VALUES ('A', 1, 'a', 1, 1)");
            db.execute("INSERT INTO 主テーブル VALUES ('B', 1, 'b', 2, 2)");
            db.execute("INSERT INTO 主テーブル VALUES ('C', 1, 'c', 3, 3)");
            db.execute("INSERT INTO 主テーブル VALUES ('D', 1, 'd', 4, 0)");  // division 0: never listed
            db.execute("INSERT INTO 主テーブル VALUES ('E', 1, 'e', 5, 7)");  // unknown division: listed, cell empty
            // A's text has blanks around it and B's text begins with A's, so whole-text comparison
            // after trimming finds A and not B.
            text(db, "A", 1, f + "_1", textCtl, " 東京都中央区 ");
            text(db, "B", 1, f + "_1", textCtl, "東京都中央区銀座");
            text(db, "C", 1, f + "_1", textCtl, "ＡＢＣ");
            // The two values lie on either side of the bounds asked for. C and E get none, to show
            // what a range does with a missing value.
            number(db, "A", 1, f + "_1", rangeCtl, 5000);
            number(db, "B", 1, f + "_1", rangeCtl, 4999);
        }
        open(k);
        struct Case {
            // cells are row, column and text; messages is 1 where the empty-result box must
            // appear.
            const char* what;
            std::vector<std::tuple<int, int, std::string>> cells;
            std::vector<std::string> keys;
            int messages;
        };
        // A range condition lets a case without the value pass, so a lower bound of 6000 with an
        // upper one of 10 still lists C and E. ABC does not find the stored ＡＢＣ, although the
        // file's own comparison ignores width, as the last test shows with ｱ and ア.
        const Case cases[] = {
            {"no condition", {}, {"A-1", "B-1", "C-1", "E-1"}, 0},
            {"two divisions", {{1, 2, "更地等"}, {1, 3, "更地＋借地権等"}}, {"A-1", "C-1"}, 0},
            {"a word outside the choices adds none", {{1, 2, "農地"}}, {"A-1", "B-1", "C-1", "E-1"}, 0},
            {"whole text equal, trimmed", {{2, 2, "東京都中央区"}}, {"A-1"}, 0},
            {"part of a location matches nothing", {{2, 2, "中央区"}}, {}, 1},
            {"full-width is not half-width", {{2, 3, "ABC"}}, {}, 1},
            {"lower bound inclusive; a case without the value passes", {{rangeRow, 2, "5000"}}, {"A-1", "C-1", "E-1"}, 0},
            {"upper bound alone", {{rangeRow, 4, "4999"}}, {"B-1", "C-1", "E-1"}, 0},
            {"lower above upper drops every case with the value", {{rangeRow, 2, "6000"}, {rangeRow, 4, "10"}}, {"C-1", "E-1"}, 0},
            {"rows past the kind's last are not tested", {{12, 2, "x"}}, {"A-1", "B-1", "C-1", "E-1"}, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            conditions(12);
            for (const auto& [row, col, t] : c.cells) cond(row, col, t);
            EXPECT_EQ(run(k.extract, c.messages != 0), static_cast<std::size_t>(c.messages));
            EXPECT_EQ(keys(), c.keys);
        }
        // The last entry above lists all four cases, so row 4 is E. Its division 7 has no word and
        // the cell stays empty.
        EXPECT_EQ(form.list.GetText(indirect ? 6 : 4, 4), "");  // E: code 7
        // A missing file: nothing happens, nothing is said, the list stays.
        KAN_JireiIchiran::pu_ReDisp_Ini(inFile("NONE.MDB"), k.caption, 0);
        conditions(12);
        cond(1, 2, "更地等");
        EXPECT_EQ(run(k.extract, false), 0u);
        // Still the four rows of the last successful search: the list is not emptied when the file
        // cannot be found.
        EXPECT_EQ(form.list.MaxRows(), 4);
        dao::releaseIdleConnections();
    }
}

TEST_F(IncomeKinds, RowsWithYieldsDatesAndSortKeys) {
    // Both texts are longer than the sort keys keep: 41 characters against 40 for the management
    // name, and 25 against 20 for the case name. Each kana takes three bytes, so cutting by bytes
    // would show.
    const std::string name41(41, 'N'), label25 = "あいうえおかきくけこさしすせそたちつてとなにぬねの";
    {
        auto db = make(kKinds[0]);
        db.execute("INSERT INTO 主テーブル VALUES (?, 1234567, ?, 0, 1)", {name41, label25});
        // Values grouped by the form they are entered on; each is different, so a column that
        // reads the wrong entry fails its check.
        const std::pair<const char*, std::vector<std::pair<int, double>>> numbers[] = {
            {"SO_S01_6", {{10, 51000}, {20, 32000}, {8, 4.5}, {21, 5.5}}},
            {"SO_S01_2", {{42, 2600}, {43, 2500}}},
            {"SO_S01_1", {{20, 6}, {17, 150.25}}},
            {"SO_S01_4", {{0, 5}, {4, 1.5}, {3, 6}, {7, 0.125}}},
            {"SO_S01_5", {{24, 20}, {25, 30}}}};
        for (const auto& [f, values] : numbers)
            for (auto [ctl, v] : values) number(db, name41, 1234567, f, ctl, v);
        text(db, name41, 1234567, "SO_S01_1", 5, " 事務所 ");
    }
    open(kKinds[0]);
    conditions(11);
    KAN_JireiIchiran::Jirei_Kensaku_S01(form.cond, form.list);
    ASSERT_EQ(form.list.MaxRows(), 1);
    auto& g = form.list;
    const std::pair<int, const char*> expected[] = {{4, "更地等"}, {5, label25.c_str()}, {6, "51000"}, {7, "32000"},
                                                    {8, "2600"},  {9, "2500"},  {10, "事務所"}, {14, "6"},
                                                    {15, "150.25"}, {16, "5"},  {17, "1.5"},  {18, "6"},
                                                    {19, "0.125"}, {20, "4.5"}, {21, "20"},   {22, "5.5"},
                                                    {23, "30"}};
    for (auto [col, t] : expected) EXPECT_EQ(g.GetText(col, 1), t) << "column " << col;
    // A: 40 characters of the name, all seven digits, "000"; B: 20 characters of the case name.
    EXPECT_EQ(g.GetText(24, 1), std::string(40, 'N') + "1234567000");
    EXPECT_EQ(g.GetText(25, 1).substr(0, 3), "000");
    EXPECT_EQ(g.GetText(26, 1), "000" + std::string(40, 'N') + "1234567");

    // Large-factory direct method: 23 columns, its own yields; indirect kinds: the swapped income
    // values and the construction month.
    dao::releaseIdleConnections();
    {
        auto db = make(kKinds[2]);
        db.execute("INSERT INTO 主テーブル VALUES ('L', 2, 'l', 0, 2)");
        // Form, control number and value. The yields come from forms 4 and 5 here, under control
        // numbers other than those of the general kind.
        for (auto [f, ctl, v] : {std::tuple{"SO_S03_5", 13, 7.0}, {"SO_S03_5", 3, 4.0}, {"SO_S03_4", 24, 21.0},
                                 {"SO_S03_5", 15, 8.0}, {"SO_S03_5", 11, 5.0}, {"SO_S03_4", 41, 31.0}})
            number(db, "L", 2, f, ctl, v);
    }
    open(kKinds[2]);
    KAN_JireiIchiran::Jirei_Kensaku_S03(form.cond, form.list);
    ASSERT_EQ(form.list.MaxRows(), 1);
    for (auto [col, t] : {std::pair{4, "借地権等"}, {15, "7"}, {16, "4"}, {17, "21"}, {18, "8"}, {19, "5"}, {20, "31"}})
        EXPECT_EQ(g.GetText(col, 1), t) << "column " << col;
    // A short name is filled with blanks to 40 characters, so the number starts at the same place
    // in every key and names of different length compare properly.
    EXPECT_EQ(g.GetText(21, 1), "L" + std::string(39, ' ') + "000002000");

    for (int i : {1, 3}) {
        const IncomeCase& k = kKinds[i];
        SCOPED_TRACE(k.caption);
        dao::releaseIdleConnections();
        const std::string f = std::string(k.file).substr(0, 6);
        {
            auto db = make(k);
            db.execute("INSERT INTO 主テーブル VALUES ('I', 3, ?, 12, 1)", {label25});
            // The two kinds read these entries the other way round: the general kind shows entry
            // 10 in column 9, the large factory kind entry 22.
            number(db, "I", 3, f + "_6", 10, 111);
            number(db, "I", 3, f + "_6", 22, 222);
            // Era word, year and month are separate entries: 平成 5 is 1988 + 5, shown as 1993/04.
            text(db, "I", 3, f + "_1", 11, "平成");
            number(db, "I", 3, f + "_1", 8, 5);
            number(db, "I", 3, f + "_1", 9, 4);
            text(db, "I", 3, f + "_1", 10, "");
        }
        open(k);
        k.extract(form.cond, form.list);
        ASSERT_EQ(form.list.MaxRows(), 1);
        const bool large = i == 3;
        EXPECT_EQ(g.GetText(9, 1), large ? "222" : "111");
        EXPECT_EQ(g.GetText(10, 1), large ? "111" : "222");
        EXPECT_EQ(g.GetText(8, 1), "1993/04");
        EXPECT_EQ(g.GetText(11, 1), "");
        // 20 characters of the case name are 60 bytes here; then comes the case number 12 as
        // 000012, followed by six zeros.
        EXPECT_EQ(g.GetText(21, 1), "000" + label25.substr(0, 20 * 3) + "000012000000");
        // The income range rows follow the same entries: row 3 is the land income of the kind.
        conditions(11);
        // The bound of 200 is tested against column 9's value: 111 fails in the general kind,
        // which then shows the box, and 222 passes in the large factory kind.
        cond(3, 2, "200");
        run(k.extract, !large);
        EXPECT_EQ(form.list.MaxRows(), large ? 1 : 0);
    }
}

// B-2 is stored before B-1, so the expected order shows that the listing sorts by number and does
// not follow the order of entry.
TEST_F(IncomeKinds, ListingByManagementName) {
    {
        auto db = make(kKinds[1]);
        db.execute("INSERT INTO 主テーブル VALUES ('B', 2, 'b', 1, 1)");
        db.execute("INSERT INTO 主テーブル VALUES ('A', 1, 'a', 1, 0)");
        db.execute("INSERT INTO 主テーブル VALUES ('B', 1, 'b', 1, 2)");
    }
    open(kKinds[1]);
    KAN_JireiIchiran::KanriBangou_Kensaku("B", form.list, 0);
    EXPECT_EQ(keys(), (std::vector<std::string>{"B-1", "B-2"}));
    EXPECT_EQ(form.list.GetText(6, 1), "借地権等");
    KAN_JireiIchiran::KanriBangou_Kensaku("", form.list, 0);
    // A has division 0 and is counted here, although a search leaves that division out.
    EXPECT_EQ(form.list.MaxRows(), 3);
}

// The pick lists of values in use read the value tables through an index made once in the file.
TEST_F(IncomeKinds, ValueTablesGetTheirLookupIndex) {
    // One file of each layout: entries kept by form and control number, and value tables kept by
    // page and value number.
    const std::string kv = inFile("SO_T01.MDB"), flat = inFile("SO_S05.MDB");
    { keyValueDb(kv, {}); }
    { flatDb(flat, "賃貸事例１", "賃貸事例２", "賃貸事例３", {}); }
    dao::releaseIdleConnections();
    for (const std::string& path : {kv, flat}) {
        auto db = dao::Database::open(path);
        // A new file starts without the indexes; once made, they are seen as present, so a caller
        // can ask first and build them only once.
        EXPECT_TRUE(store::lacksValueLookupIndexes(db));
        store::makeValueLookupIndexes(db);
        EXPECT_FALSE(store::lacksValueLookupIndexes(db));
    }
    dao::releaseIdleConnections();
    // Reads the file's own catalogue and returns each index as name and definition. Sorting by
    // name makes the first element predictable.
    auto indexes = [](const std::string& path) {
        auto db = dao::Database::open(path);
        std::vector<std::string> out;
        auto rs = db.openRecordset("SELECT name || ':' || sql FROM sqlite_master WHERE type = 'index' AND name LIKE '%値検索' "
                                   "ORDER BY name");
        for (; !rs.Eof(); rs.MoveNext()) out.push_back(rs[0].value().toText());
        return out;
    };
    const auto a = indexes(kv), b = indexes(flat);
    ASSERT_EQ(a.size(), 3u);  // 文字, 実数 and メモ
    // The value comes last, after the columns that a pick list fixes. All values of one entry then
    // lie together in the index, already in order.
    EXPECT_NE(a[0].find("(\"フォーム名\", \"コントロール番号\", \"値\")"), std::string::npos) << a[0];
    ASSERT_EQ(b.size(), 2u);  // tables 2 and 3
    EXPECT_NE(b[0].find("(\"頁番号\", \"値番号\", \"値\")"), std::string::npos) << b[0];
    // The file stays readable and writable as before.
    auto db = dao::Database::open(kv);
    // Written after the index was made, so the search below also shows that new rows enter it.
    text(db, "A", 1, "SO_T01_1", 23, "ｱ");
    auto rs = db.openRecordset("SELECT 管理名 FROM 文字テーブル WHERE フォーム名 = 'SO_T01_1' AND コントロール番号 = 23 AND 値 = 'ア'");
    EXPECT_FALSE(rs.Eof());  // the index keeps the file's width-blind comparison
}
